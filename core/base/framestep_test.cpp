/*
 * Checks the frame time worked out from two tick readings, one table row per case.
 */
#include "core/base/framestep.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStep, TickDifferenceOverEighteenClampedToAQuarterSecond) {
    struct Case {
        std::uint32_t from, to;
        std::int32_t step;
    };
    // A step is the tick difference over 18: 1800 ticks give 100, while 18 * 0x4001 would give
    // 0x4001, one past the limit.
    const Case cases[] = {
        {1000, 1000 + 18 * 100, 100},
        {0xFFFFFF00u, 0xFFFFFF00u + 18 * 50, 50},  // across the clock's wrap
        {5, 5, kMaxFrameStep},                     // nothing elapsed
        {0, 18 * 0x4001, kMaxFrameStep},           // a stall
        {0, 18 * 0x4000, 0x4000},
    };
    for (const Case& c : cases) {
        measureFrameStep(c.from, c.to);
        EXPECT_EQ(frameStep, c.step) << c.from << " -> " << c.to;
    }
}

}  // namespace
