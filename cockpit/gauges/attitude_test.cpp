/*
 * Checks the angle conversion, the horizon's face fill and the dial's labels by reading pixels
 * back from small test frames. The gauges are read from panel text, as a panel would give them.
 */
#include "cockpit/gauges/attitude.h"

#include <gtest/gtest.h>

#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "engine/testing/layer3d_state.h"

namespace {

TEST(AttitudeGauge, AnglesTakeHalfATurnFor180DegreesKeptToSixteenBits) {
    struct Case {
        double degrees;
        std::int32_t angle;
    };
    // 45.7 degrees make 8319.4 and show the cut to a whole number; -0.01 makes -1.8, cut to -1 and
    // kept as 0xFFFF.
    for (const Case& c : {Case{0.0, 0}, Case{180.0, 0x8000}, Case{-180.0, 0x8000}, Case{-90.0, 0xC000},
                          Case{90.0, 0x4000}, Case{45.7, 8319}, Case{-0.01, 0xFFFF}, Case{540.0, 0x8000}})
        EXPECT_EQ(attitudeAngle(c.degrees), c.angle) << c.degrees;
}

TEST(AttitudeGauge, TheFaceFillsInsideAOnePixelBorderAndLeavesTheColourAsItWas) {
    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    MappedFrame frame(20, 20, 8);
    CAttitudeGauge gauge;
    // Position 2, 3 and size 10 by 8 leave an inside of 8 by 6 pixels, from (3, 4) to (10, 9),
    // both corners filled.
    readPanelObject(gauge, "<bgno>\n<size>\n2\n3\n10\n8\n<endo>\n");
    colorIndex = 9;
    gauge.drawNeedles();
    EXPECT_EQ(colorIndex, 9u);
    const auto lit = frame.lit();
    ASSERT_EQ(lit.size(), 8u * 6u);
    EXPECT_EQ(lit.front(), std::make_pair(3, 4));
    EXPECT_EQ(lit.back(), std::make_pair(10, 9));
    EXPECT_EQ(frame.pixel(3, 4), 4u);
}

// A ghost dial of five ticks from -135 degrees, 54 degrees apart, in a 120-pixel frame of
// the software layer; its labels are the only pixels of palette 255 (white in the layer's
// grey palette).
int ghostLabelPixels(const char* divisor) {
    ScopedCockpitWorld world;
    ScopedLayerFrame f(32, 120, 120);
    CGhostGauge gauge;
    readPanelObject(gauge, std::string("<bgno>\n<size>\n10\n10\n100\n100\n<radi>\n40\n<sang>\n-135\n<dunt>\n0.054\n"
                                       "<ghst>\n1000\n5\n") +
                               divisor + "\n<endo>\n");
    // Taken before the draw: the dial must leave both stacks as deep as it found them.
    const int depth = matrixStackDepth, windows = windowStackDepth;
    gauge.drawModel();
    EXPECT_EQ(matrixStackDepth, depth);
    EXPECT_EQ(windowStackDepth, windows);
    int white = 0;
    // The top byte is masked off, so that only the three colour bytes count.
    for (const auto& [x, y] : f.frame.lit()) white += (f.frame.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return white;
}

TEST(GhostGauge, TicksCarryLabelsOnlyWithADivisor) {
    EXPECT_GT(ghostLabelPixels("1000"), 0);
    EXPECT_EQ(ghostLabelPixels("0"), 0);
}

}  // namespace
