/*
 * Exercises the receiver without an owner vehicle: its identity and defaults, the power control,
 * the screen size, and the active leg as seen by the course instruments, by activeLeg and by a
 * clone. The leg tests switch the power on first, because activeLeg also gives nothing while the
 * unit is off.
 */
#include "core/radio/kln89gps.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/math/angles.h"
#include "core/math/units.h"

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
    // Both knob directions, the first and last button, and the first and last page key.
    for (int control : {0, 1, 2, 9, 15, 25}) gps.pressControl(control);
    EXPECT_FALSE(gps.isPowerOn());
    gps.pressControl(CKLN89GPSRadio::kPowerSwitch);
    EXPECT_TRUE(gps.isPowerOn());
    gps.pressControl(CKLN89GPSRadio::kPowerSwitch);
    EXPECT_FALSE(gps.isPowerOn());
}

TEST(KLN89GPSRadio, ScreenSizeFollowsTheScreenMode) {
    // Modes 2 and -1 lie on either side of the two known scales and must give a size of 0 by 0.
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
    ASSERT_NE(copy->activeLeg(), nullptr);
    // The path keeps its heading in radians, so it is converted and wrapped before the comparison
    // with 37.5 degrees.
    EXPECT_NEAR(wrap360(copy->activeLeg()->polar.heading * DEGREES_PER_RADIAN), 37.5, 1e-9);
}

// The leg the autopilot is offered and the one the course instruments read are the same leg.
TEST(KLN89GPSRadio, OffersItsActiveLegAsAPathEndingAtTheActiveWaypoint) {
    CKLN89GPSRadio gps;
    // With the power on, the null below can only come from the missing leg.
    gps.pressControl(CKLN89GPSRadio::kPowerSwitch);
    EXPECT_EQ(gps.activeLeg(), nullptr) << "no leg yet";
    const SPosition from = makePosition(169200.0, 28800.0, 3000.0);
    // Less latitude at the same longitude, so the course must come out as 180 degrees.
    const SPosition to = makePosition(169200.0 - 600.0, 28800.0, 3000.0);  // due south
    gps.setActiveLeg(from, to, 1, "ZYRAN");
    const CSegment* leg = gps.activeLeg();
    ASSERT_NE(leg, nullptr);
    EXPECT_TRUE(leg->nearEnd.equals(from));
    EXPECT_TRUE(leg->farEnd.equals(to));
    EXPECT_TRUE(gps.activeWaypointPosition().equals(to));
    EXPECT_NEAR(gps.legAngle(), 180.0, 1e-4);
    EXPECT_EQ(gps.activeWaypointName(), "ZYRAN");

    std::unique_ptr<CKLN89GPSRadio> copy(gps.clone());
    ASSERT_NE(copy->activeLeg(), nullptr);
    EXPECT_NE(copy->activeLeg(), leg) << "a copy owns its own leg";
    EXPECT_TRUE(copy->activeLeg()->farEnd.equals(to));
    EXPECT_EQ(copy->activeWaypointName(), "ZYRAN");

    // The waypoint kind is still 1 here, so the null comes from the base's activeLeg and not from
    // the kind test.
    gps.pressControl(CKLN89GPSRadio::kPowerSwitch);
    EXPECT_EQ(gps.activeLeg(), nullptr) << "switched off";
    // Power returns before the clear, so that the next null is due to clearActiveLeg alone.
    gps.pressControl(CKLN89GPSRadio::kPowerSwitch);
    gps.clearActiveLeg();
    EXPECT_EQ(gps.activeLeg(), nullptr);
    EXPECT_EQ(gps.activeWaypointKind(), CKLN89GPSRadio::kNoWaypoint);
}
