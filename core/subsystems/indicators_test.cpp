#include "core/subsystems/indicators.h"

#include <gtest/gtest.h>

#include "support/tag.h"

TEST(EngineMonitorDisplay, LightsFollowTheWatchesAndPagesTheirTags) {
    CEngineMonitor monitor;
    monitor.alarm[9] = 1;
    const struct {
        int k;
        std::int32_t green, red;
    } lights[] = {{1, 1, 0}, {4, 1, 0}, {5, 0, 0}, {10, 0, 1}, {0, 0, 0}, {11, 0, 0}};
    for (const auto& l : lights) {
        EXPECT_EQ(monitor.firstLight(l.k), l.green) << l.k;
        EXPECT_EQ(monitor.secondLight(l.k), l.red) << l.k;
    }
    monitor.selectGauge(makeTag("gOT_"), 1);
    EXPECT_EQ(monitor.page, 4);
    monitor.selectGauge(makeTag("mOT_"), 1);
    EXPECT_EQ(monitor.page, 4) << "not a page tag";
    StringSB value("x"), label("y");
    monitor.getField(2, 2, value, label);
    EXPECT_STREQ(value.text(), "");
    EXPECT_STREQ(label.text(), "");
}

TEST(DigitalClockOAT, TemperatureInCelsiusForUnitEightElseFahrenheit) {
    CDigitalClockOATSystem clock;
    clock.outsideAirF = 31.1f;
    EXPECT_NEAR(clock.temperature(8), -0.5f, 1e-5f);
    EXPECT_EQ(clock.temperature(7), 31.1f);
    EXPECT_EQ(clock.temperature(0), 31.1f);
}
