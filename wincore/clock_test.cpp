#include "wincore/clock.h"

#include <gtest/gtest.h>

#include "platform/system.h"

namespace {

TEST(Clock, CounterTicksNeverGoBackAndRunAtTheNominalRate) {
    platform::setCounterAvailable(true);
    initTimer();
    const std::uint32_t start = readTicks();
    std::uint32_t last = start;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = readTicks();
        EXPECT_GE(static_cast<std::uint32_t>(now - start), static_cast<std::uint32_t>(last - start));
        last = now;
    }
    platform::sleepMilliseconds(50);
    const double seconds = static_cast<double>(readTicks() - start) / kTicksPerSecond;
    EXPECT_GE(seconds, 0.049);
    EXPECT_LT(seconds, 5.0);
}

TEST(Clock, WithoutACounterTheMillisecondTimerGives1180TicksEach) {
    platform::setCounterAvailable(false);
    initTimer();
    // Retry until no millisecond boundary falls between the readings.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint32_t before = platform::milliseconds();
        const std::uint32_t ticks = readTicks();
        if (platform::milliseconds() != before) continue;
        EXPECT_EQ(ticks, before * 1180u);  // 32-bit arithmetic, wrapping as the clock does
        break;
    }
    endTimerPeriod();
    platform::setCounterAvailable(true);
    initTimer();
}

}  // namespace
