/*
 * Checks the throttle, brake, flap and pitch holds by running each law through a manager on a
 * simulated airplane and comparing the resulting outputs with hand-computed numbers. A control
 * test builds a rig, adds a module, sets its gains, gives the airplane a motion and engages the
 * hold. Time then moves only when the test calls the manager's update, by 0.05 s a call, so
 * integrals and rates can be predicted exactly. The airplane does not react to the outputs: its
 * speed and acceleration stay as set until the test changes them. The storage test needs no rig
 * and sends a hold through text and back.
 */
#include "core/radio/speedholds.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/testing/streamtext.h"
#include "core/math/units.h"
#include "core/radio/testing/ap_airplane.h"
#include "core/radio/testing/ap_rig.h"
#include "support/tag.h"

namespace {

using SpeedRig = ApTestRig<>;

// Without weather the indicated speed is the true forward speed.
TEST(SpeedHold, ThrottleAndBrakesFollowTheSpeedError) {
    struct Case {
        double target;
        double forward;
        double throttle;
        double brakeTarget;  // NaN: the brakes are released
        std::int32_t stopMode;
    };
    // NaN can't collide with a real brake target, but it compares unequal even to itself, so the
    // loop has to pick the branch with isnan.
    const double released = std::nan("");
    const Case cases[] = {
        {110.0, 100.0, 1.0, released, 0},   // too slow: full throttle, clamped
        {100.0, 101.5, 0.0, released, 0},   // 1.5 ft/s too fast is within the 2 ft/s band
        {100.0, 130.0, 0.0, -20.0, 0},      // 30 ft/s too fast: -20 ft/s², the limit
        {100.0, 105.0, 0.0, -5.0, 0},
        {0.0, 30.0, 0.0, -20.0, 1},         // a target below 1 ft/s brakes to a stop
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps integrators and engaged modes from carrying over. The
        // manager takes the added module, so the returned pointer is used only while the rig
        // lives.
        SpeedRig rig;
        CASpeedHold* hold = rig.add<CASpeedHold>();
        hold->proportionalGain = 0.2;
        hold->brake.proportionalGain = 1.0;
        // Starts away from zero so that the released cases prove the integrator is cleared, not
        // merely left untouched.
        hold->brake.integrator = 0.5;
        rig.plane.flyLevel(c.forward);
        rig.manager.engageSpeedHold(c.target);
        rig.manager.update();
        EXPECT_DOUBLE_EQ(rig.manager.outputs.throttle, c.throttle) << c.target << " " << c.forward;
        if (std::isnan(c.brakeTarget)) {
            EXPECT_EQ(hold->brake.integrator, 0.0);
            EXPECT_EQ(rig.manager.outputs.brakes, 0.0);
        } else {
            EXPECT_DOUBLE_EQ(hold->brake.target, c.brakeTarget);
            EXPECT_EQ(hold->brake.stopMode, c.stopMode);
            // With the gain of 1 the integrator moves down from 0.5: the -5 ft/s² case adds -5 x 1
            // x 0.05 = -0.25 and leaves 0.25.
            EXPECT_DOUBLE_EQ(rig.manager.outputs.brakes, hold->brake.integrator);
        }
    }
}

TEST(SpeedHold, StopModeIntegratesMinusTenEveryStep) {
    SpeedRig rig;
    CASpeedHold* hold = rig.add<CASpeedHold>();
    hold->brake.proportionalGain = -0.5;  // a negative gain brakes harder on a negative error
    rig.plane.flyLevel(30.0);
    // If this were used, the error would be -20 + 50 = 30, limited to 10, and the negative gain
    // would hold the brakes at 0 instead of applying them.
    rig.plane.setBodyAcceleration(SVector(0.0, 0.0, -50.0));  // ignored in stop mode
    rig.manager.engageSpeedHold(0.0);
    // Each step adds -10 x -0.5 x 0.05 = 0.25; the fifth value shows the integrator stopping at 1.
    for (double expected : {0.25, 0.5, 0.75, 1.0, 1.0}) {
        rig.manager.update();
        EXPECT_NEAR(rig.manager.outputs.brakes, expected, 1e-12);
    }
}

TEST(SpeedHold, TheBrakeHoldIntegratesTheAccelerationErrorWithinZeroAndOne) {
    struct Case {
        double acceleration;
        double expected;
    };
    // Target -20 ft/s², gain -1, dt 0.05: the error is limited to ±10.
    for (const Case& c : {Case{0.0, 0.5}, Case{-15.0, 0.25}, Case{-40.0, 0.0}}) {
        SpeedRig rig;
        CABrakeHold* brake = rig.add<CABrakeHold>();
        brake->proportionalGain = -1.0;
        rig.plane.setBodyAcceleration(SVector(0.0, 0.0, c.acceleration));
        rig.manager.engageBrakeHold(-20.0);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.outputs.brakes, c.expected, 1e-12) << c.acceleration;
    }
}

TEST(SpeedHold, TheInnerBrakeHoldTravelsInTheVehicleDescription) {
    CASpeedHold hold;
    hold.proportionalGain = 0.05;
    hold.brake.proportionalGain = -0.3;
    const std::string text = writeToText(hold);
    EXPECT_NE(text.find("-- auto brake --"), std::string::npos);
    CASpeedHold back;
    readFromText(back, text);
    EXPECT_DOUBLE_EQ(back.proportionalGain, 0.05);
    // The test never sets this limit, so 1.0 is what a newly built hold carries through the text.
    EXPECT_DOUBLE_EQ(back.rateLimit, 1.0);
    EXPECT_DOUBLE_EQ(back.brake.proportionalGain, -0.3);
    // Written with "levl", the text leaves the inner brake hold out altogether.
    EXPECT_EQ(writeToText(hold, "levl").find("brak"), std::string::npos);
}

TEST(AOAHold, ThrottleIsTheClampedSumOfItsTerms) {
    struct Case {
        double target;
        double verticalAcceleration;
        double throttle;
    };
    // Level at 100 ft/s: angle of attack 0. P 10, D -0.1, no integral.
    const Case cases[] = {
        {0.02, 0.0, 0.2},
        {0.02, 1.0, 0.1},
        {0.5, 0.0, 1.0},
        {-0.02, 0.0, 0.0},
    };
    // The second case gives 10 x 0.02 - 0.1 x 1 = 0.1: climbing acceleration takes throttle off.
    // The last two reach 5 and -0.2 before the clamp to 0..1.
    for (const Case& c : cases) {
        SpeedRig rig;
        CAAOAHold* hold = rig.add<CAAOAHold>();
        hold->proportionalGain = 10.0;
        hold->derivativeGain = -0.1;
        rig.plane.flyLevel(100.0);
        rig.plane.setWorldAcceleration(SVector(0.0, c.verticalAcceleration, 0.0));
        rig.manager.engageAOAHold(c.target);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.outputs.throttle, c.throttle, 1e-12) << c.target;
    }
}

TEST(FlapHold, EngagingTakesTheFlapChannelAndChangesNothingElse) {
    SpeedRig rig;
    rig.add<CAFlapHold>();
    CAAOAHold* aoa = rig.add<CAAOAHold>();
    aoa->proportionalGain = 10.0;
    rig.plane.flyLevel(100.0);
    rig.manager.engageAOAHold(0.02);
    // The returned mask holds the channels now engaged: throttle (8), still held by the angle of
    // attack hold, plus flaps (16).
    EXPECT_EQ(rig.manager.engage(makeTag("aflp"), 0.0), 8 | 16);
    rig.manager.update();
    EXPECT_NEAR(rig.manager.outputs.throttle, 0.2, 1e-12);
    EXPECT_EQ(rig.manager.outputs.flaps, 0.0);
}

}  // namespace

namespace {

TEST(PitchSpeedHold, PitchesNoseDownWhenSlowWithinSixtyDegreesAndNoRateAtFirst) {
    SpeedRig rig;
    CAPitchSpeedHold* hold = rig.add<CAPitchSpeedHold>();
    hold->proportionalGain = 2.0;
    hold->derivativeGain = 0.5;
    rig.plane.flyLevel(150.0);
    rig.manager.engagePitchSpeedHold(160.0);  // 10 ft/s too slow
    rig.manager.update();
    // The first update has no earlier error to compare with. Differencing against zero would give
    // 10 / 0.05 = 200 ft/s² and a kick through the derivative gain.
    EXPECT_EQ(hold->errorRate, 0.0);
    // (2 x 10 x pi / 180) x 0.05
    EXPECT_NEAR(hold->pitch.target, 2.0 * 10.0 * UNITS_PI / 180.0 * 0.05, 1e-12);
    EXPECT_GT(rig.manager.pitchCommand(), 0.0);
    rig.plane.flyLevel(152.0);
    rig.manager.update();
    // The error falls from 10 to 8 ft/s in one step, so the rate is -2 / 0.05 = -40.
    EXPECT_NEAR(hold->errorRate, -2.0 / 0.05, 1e-9);
    // A steady 8 ft/s error over 100 simulated seconds would wind the integral far past the limit,
    // so the command settles at 60 degrees, nose down being positive.
    for (int i = 0; i < 2000; ++i) rig.manager.update();
    EXPECT_NEAR(rig.manager.pitchCommand(), 60.0 * RADIANS_PER_DEGREE, 1e-12);
    rig.plane.flyLevel(400.0);
    // Now 240 ft/s too fast, the command has to swing 120 degrees, from one limit to the other.
    for (int i = 0; i < 4000; ++i) rig.manager.update();
    EXPECT_NEAR(rig.manager.pitchCommand(), -60.0 * RADIANS_PER_DEGREE, 1e-12);
}

TEST(MachHold, CommandsTheIndicatedSpeedOfItsMachAndRunsItsInnerHoldAsListed) {
    SpeedRig rig;
    CAMachHold* hold = rig.add<CAMachHold>();
    hold->pitchSpeed.derivativeGain = 1.0;
    rig.plane.flyLevel(500.0);
    rig.manager.engage(makeTag("mach"), 0.5);
    rig.manager.update();
    // Without weather: 1116.39 ft/s and no compressibility correction.
    EXPECT_NEAR(hold->pitchSpeed.target, 0.5 * 1116.39, 1e-9);
    // Zero here means the inner hold also treats its first update as having no previous error,
    // even though the outer hold sets its target.
    EXPECT_EQ(hold->pitchSpeed.errorRate, 0.0);
    rig.plane.flyLevel(510.0);
    rig.manager.update();
    // The second step has its rate term.
    EXPECT_NEAR(hold->pitchSpeed.errorRate, -10.0 / 0.05, 1e-9);
}

TEST(PitchAOAHold, ThrottleFollowsTheVerticalAcceleration) {
    struct Case {
        double up;
        double throttle;
    };
    // The cases agree with a throttle of 1.1 - up, kept between 0.8 and 1.0: 0.2 ft/s² gives 0.9,
    // while -1.0 and 2.0 land on the limits.
    for (const Case& c : {Case{0.0, 1.0}, Case{0.3, 0.8}, Case{0.2, 0.9}, Case{-1.0, 1.0}, Case{2.0, 0.8}}) {
        SpeedRig rig;
        CAPitchAOAHold* hold = rig.add<CAPitchAOAHold>();
        rig.plane.flyLevel(150.0);
        rig.plane.setWorldAcceleration(SVector(0.0, c.up, 0.0));
        rig.manager.engage(makeTag("paoa"), 4.0 * RADIANS_PER_DEGREE);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.outputs.throttle, c.throttle, 1e-12) << c.up;
        // Wanting more angle of attack raises the nose: a negative pitch command.
        EXPECT_LT(hold->pitch.target, 0.0);
    }
}

}  // namespace
