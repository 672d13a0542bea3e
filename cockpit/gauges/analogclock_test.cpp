/*
 * Checks the angles as a pure function of the time, then through a clock read from panel text and
 * drawn in a test world.
 */
#include "cockpit/gauges/analogclock.h"

#include <gtest/gtest.h>

#include "cockpit/framework/testing/cockpit_world.h"

// 6:15:45 gives (6 * 60 + 15) / 720 * 360 = 187.5 and (15 * 60 + 45) / 3600 * 360 = 94.5 degrees.
TEST(AnalogClock, TheHandsTurnWithTheTimeOfDayInDegrees) {
    const struct {
        int h, m, s;
        double hour, minute;
    } cases[] = {
        {13, 30, 0, 45.0, 180.0}, {0, 0, 0, 0.0, 0.0},      {12, 0, 0, 0.0, 0.0},
        {23, 59, 30, 359.5, 357.0}, {6, 15, 45, 187.5, 94.5},
    };
    for (const auto& c : cases) {
        const SClockHands hands = analogClockHands(c.h, c.m, c.s);
        EXPECT_DOUBLE_EQ(hands.hour, c.hour) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_DOUBLE_EQ(hands.minute, c.minute) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST(AnalogClock, NeedleOneIsTheMinuteHandAndNeedleTwoTheHourHand) {
    ScopedCockpitWorld world;
    world.world().situationTime.setTime(13, 30, 0, 0);
    CAnalogClockGauge clock;
    // Ranges of 0 to 360 let the needles take the angles unclamped; neither has art, and
    // drawNeedles() sets their values all the same.
    readPanelObject(clock,
                    "<bgno>\n<size>\n0\n0\n40\n40\n"
                    "<ndl1>\n<bgno>\n<gmin>\n0\n<gmax>\n360\n<endo>\n"
                    "<ndl2>\n<bgno>\n<gmin>\n0\n<gmax>\n360\n<endo>\n<endo>\n");
    clock.drawNeedles();
    EXPECT_DOUBLE_EQ(clock.needle2.value, 45.0);
    EXPECT_DOUBLE_EQ(clock.needle1.value, 180.0);
}
