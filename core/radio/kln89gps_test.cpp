#include "core/radio/kln89gps.h"

#include <gtest/gtest.h>

#include <memory>

TEST(KLN89GPSRadio, IsFoundAsAGpsWithoutGuidanceUntilItHasALeg) {
    CKLN89GPSRadio gps;
    char signature[5] = {};
    gps.classSignature(signature);
    EXPECT_STREQ(signature, "gpsr");
    EXPECT_TRUE(gps.isKind(radiokind::kGPS));
    EXPECT_FALSE(gps.isKind(radiokind::kNav));
    EXPECT_EQ(gps.navigationMode(), CKLN89GPSRadio::kNoGuidance);
    EXPECT_EQ(gps.activeWaypointKind(), CKLN89GPSRadio::kNoWaypoint);
}

TEST(KLN89GPSRadio, ThePowerControlTogglesThePowerSwitchAndNoOtherControlDoes) {
    CKLN89GPSRadio gps;
    for (int control : {0, 1, 2, 9, 15, 25}) gps.pressControl(control);
    EXPECT_FALSE(gps.isPowerOn());
    gps.pressControl(CKLN89GPSRadio::kPowerSwitch);
    EXPECT_TRUE(gps.isPowerOn());
    gps.pressControl(CKLN89GPSRadio::kPowerSwitch);
    EXPECT_FALSE(gps.isPowerOn());
}

TEST(KLN89GPSRadio, ScreenSizeFollowsTheScreenMode) {
    struct {
        int mode, width, height;
    } cases[] = {{0, 322, 78}, {1, 161, 39}, {2, 0, 0}, {-1, 0, 0}};
    CKLN89GPSRadio gps;
    for (const auto& c : cases) {
        gps.setScreenMode(c.mode);
        EXPECT_EQ(gps.screenWidth(), c.width) << c.mode;
        EXPECT_EQ(gps.screenHeight(), c.height) << c.mode;
    }
}

TEST(KLN89GPSRadio, ACloneKeepsPowerCourseAndLeg) {
    CKLN89GPSRadio gps;
    gps.pressControl(CKLN89GPSRadio::kPowerSwitch);
    gps.setSelectedCourse(245);
    gps.setNavigationMode(0);
    gps.setActiveLeg(makePosition(3600.0, -7200.0, 0.0), 1, 37.5);
    std::unique_ptr<CKLN89GPSRadio> copy(gps.clone());
    EXPECT_TRUE(copy->isPowerOn());
    EXPECT_TRUE(copy->isKind(radiokind::kGPS));
    EXPECT_EQ(copy->selectedCourse(), 245);
    EXPECT_EQ(copy->navigationMode(), 0);
    EXPECT_EQ(copy->activeWaypointKind(), 1);
    EXPECT_DOUBLE_EQ(copy->activeWaypointPosition().latitude, 3600.0);
    EXPECT_DOUBLE_EQ(copy->legAngle(), 37.5);
}
