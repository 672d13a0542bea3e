#include "core/subsystems/weatherradar.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/subsystems/testing/subsystem_testing.h"

namespace {

// A powered radar past its warm-up.
CWeatherRadar& warmRadar(CWeatherRadar& radar) {
    radar.setActive(1);
    float step = 64.0f;
    radar.poll(step);
    return radar;
}

}  // namespace

TEST(WeatherRadar, BrightnessAndTiltStayInTheirLimits) {
    CWeatherRadar radar;
    radar.brightnessUp();
    EXPECT_EQ(radar.brightness, 255);
    radar.brightness = 16;
    radar.brightnessUp();
    EXPECT_EQ(radar.brightness, 25);
    radar.brightness = 30;
    radar.brightnessDown();
    EXPECT_EQ(radar.brightness, 25);
    radar.brightnessDown();
    EXPECT_EQ(radar.brightness, 25);

    for (int i = 0; i < 20; ++i) radar.tiltUp();
    EXPECT_EQ(radar.tilt, 15.0);
    for (int i = 0; i < 40; ++i) radar.tiltDown();
    EXPECT_EQ(radar.tilt, -15.0);
    radar.profileView = 1;
    radar.tiltUp();
    EXPECT_EQ(radar.tilt, -15.0) << "the profile view moves no tilt";
}

TEST(WeatherRadar, TheModeKnobStepsBetweenOffAndTheSecondWeatherMode) {
    CWeatherRadar radar;
    radar.mode = CWeatherRadar::kOff;
    std::vector<std::int32_t> up, down;
    for (int i = 0; i < 5; ++i) {
        radar.modeUp();
        up.push_back(radar.getMode());
    }
    radar.profileView = 1;
    for (int i = 0; i < 5; ++i) {
        radar.modeDown();
        down.push_back(radar.getMode());
        if (radar.getMode() == CWeatherRadar::kTest) {
            EXPECT_EQ(radar.profileView, 0);
        }
    }
    EXPECT_EQ(up, (std::vector<std::int32_t>{1, 2, 3, 4, 4}));
    EXPECT_EQ(down, (std::vector<std::int32_t>{3, 2, 1, 0, 0}));
}

TEST(WeatherRadar, DisplayControlsWaitForTheWarmUp) {
    CWeatherRadar radar;
    radar.setActive(1);
    float step = 63.0f;
    radar.poll(step);
    radar.rangeUp();
    radar.toggleMap();
    EXPECT_EQ(radar.range, 40);
    EXPECT_EQ(radar.groundMap, 0);

    step = 1.0f;
    radar.poll(step);
    std::vector<std::int32_t> ranges;
    for (int i = 0; i < 4; ++i) {
        radar.rangeUp();
        ranges.push_back(radar.range);
    }
    for (int i = 0; i < 5; ++i) {
        radar.rangeDown();
        ranges.push_back(radar.range);
    }
    EXPECT_EQ(ranges, (std::vector<std::int32_t>{80, 160, 240, 240, 160, 80, 40, 20, 20}));
    radar.toggleMap();
    radar.toggleNav();
    radar.toggleWeather();
    EXPECT_EQ(radar.groundMap + radar.navOverlay + radar.wxAlert, 3);

    radar.setActive(0);
    radar.poll(step);  // off: back to the power-on state
    EXPECT_EQ(radar.warmUp, 0.0);
    EXPECT_EQ(radar.range, 40);
    EXPECT_EQ(radar.groundMap + radar.navOverlay + radar.wxAlert, 0);
}

TEST(WeatherRadar, TheProfileViewKeepsTheTiltAndTheTrackCursorStaysInTheScan) {
    CWeatherRadar radar;
    warmRadar(radar);
    radar.tilt = 5.0;
    radar.toggleVerticalProfile();
    EXPECT_EQ(radar.profileView, 1);
    radar.trackPlus();
    EXPECT_EQ(radar.cursor, 0.0) << "no cursor in the profile view";
    radar.tilt = -3.0;
    radar.toggleVerticalProfile();
    EXPECT_EQ(radar.tilt, 5.0);

    for (int i = 0; i < 60; ++i) radar.trackPlus();
    EXPECT_EQ(radar.cursor, -50.0);
    for (int i = 0; i < 120; ++i) radar.trackMinus();
    EXPECT_EQ(radar.cursor, 50.0);
    radar.mode = CWeatherRadar::kTest;
    radar.toggleVerticalProfile();
    radar.rangeUp();
    EXPECT_EQ(radar.profileView, 0);
    EXPECT_EQ(radar.range, 40);
}

TEST(WeatherRadar, AnswersItsModeAndRangeWhenAddressedExactly) {
    CWeatherRadar radar;
    EventMessage get = addressed("wrdr", "rnge", 7);
    ASSERT_EQ(radar.receiveMessage(kMessageGetData, get.group, get), 1);
    EXPECT_EQ(get.intValue(), 40);
    radar.mode = CWeatherRadar::kTest;
    radar.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.intValue(), 80);

    EventMessage set = addressed("wrdr", "mode", 7);
    set.setIntValue(1);
    radar.receiveMessage(kMessageSetData, set.group, set);
    EXPECT_EQ(radar.getMode(), 1);
    EventMessage loose = addressed("wrdr", "mode", 0);
    loose.setIntValue(4);
    radar.receiveMessage(kMessageSetData, loose.group, loose);
    EXPECT_EQ(radar.getMode(), 1) << "a HARDWARE word of 0 is not the radar's";
}
