/*
 * Checks how CSurface lays out its layers, which layer indices it accepts and who owns the buffer
 * after a free or a clear.
 */
#include "engine/surface.h"

#include <gtest/gtest.h>

#include "support/testing/fatal_testing.h"

namespace {

TEST(CSurface, FillWritesOnlyTheCurrentLayer) {
    CSurface s;
    s.create(3, 2, 0, 2);
    EXPECT_EQ(s.pitch, 3);
    EXPECT_EQ(s.halfWidth, 1);
    EXPECT_EQ(s.halfHeight, 1);
    s.fill(0x100);  // the low byte only
    const float one = 1.0f;
    s.setIndex(&one);
    s.fill(0x1AB);
    // One layer is 3 * 2 = 6 bytes, so bytes 0 to 5 belong to layer 0 and 6 to 11 to layer 1.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.buffer[i], 0) << i;
    for (int i = 6; i < 12; ++i) EXPECT_EQ(s.buffer[i], 0xAB) << i;
    EXPECT_EQ(s.freePixels(), 0);
}

TEST(CSurface, IndexIsTruncatedAndCheckedAgainstTheLayerCount) {
    CSurface s;
    s.create(4, 4, 0, 2);
    const float almostTwo = 1.9f, two = 2.0f, negative = -0.5f;
    s.setIndex(&almostTwo);
    // 1.9 truncates to layer 1, which starts 1 * 4 * 4 = 16 bytes in.
    EXPECT_EQ(s.layer, s.buffer + 16);
    EXPECT_FATAL(s.setIndex(&two), "ERROR: Trying to set invalid index on CSurface.");
    EXPECT_FATAL(s.setIndex(&negative), "ERROR: Trying to set invalid index on CSurface.");
    EXPECT_EQ(s.layer, s.buffer + 16) << "a refused index moves nothing";
    s.freePixels();
}

TEST(CSurface, FreeTwiceFreesOnceAndClearKeepsOwnership) {
    CSurface s;
    s.create(2, 2, 0, 1);
    s.freePixels();
    EXPECT_EQ(s.buffer, nullptr);
    EXPECT_EQ(s.ownsMemory, 0);
    s.freePixels();  // under the address sanitiser a second free would be reported
    // Set by hand because the free has zeroed it; the buffer is already null.
    s.ownsMemory = 1;
    s.clear();
    EXPECT_EQ(s.ownsMemory, 1);
    EXPECT_EQ(s.width, 0);
}

}  // namespace
