/*
 * Drives the simplified modules through an autopilot manager and checks what they write. EzRig
 * puts the manager in simplified mode and its test airplane in animated mode; the table tests
 * build a fresh rig per row, so no integrator or engaged hold carries over. A row sets the
 * airplane's state, engages a hold, updates, and compares attitudeStep, velocityStep or the target
 * handed to an inner hold. The two description tests need no airplane: they write a module to text
 * and read it into another.
 */
#include "core/radio/simplemodules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/math/units.h"
#include "core/radio/headinghold.h"
#include "core/radio/testing/ap_airplane.h"
#include "core/radio/testing/ap_rig.h"
#include "support/tag.h"

namespace {

constexpr double kEzDeg = RADIANS_PER_DEGREE;

struct EzRig : ApTestRig<> {
    EzRig() {
        manager.setSimplifiedMode();
        plane.setAnimatedMode();
    }
    // Sets the limit after construction, so it replaces the module's default; holds nested inside
    // the module keep their own.
    template <class T>
    T* add(double rateLimit) {
        T* module = ApTestRig<>::add<T>();
        module->rateLimit = rateLimit;
        return module;
    }
};

// dt 0.05 and rateLimit 2: one step is at most 0.1.
TEST(SimplifiedModules, AttitudeStepsMoveAtMostRateLimitPerSecond) {
    struct Case {
        // The first word also picks the hold to engage, so a new row must start with pitch, bank
        // or ground.
        const char* name;
        double forward;
        bool onGround;
        double pitch, heading, bank;
        double target;
        SVector step;  // pitch, heading, bank
    };
    // A coordinated turn changes heading by g tan(bank) / speed per second. A bank of 0.2 at 100
    // ft/s gives 0.05 x 32.174 x -0.2027 / 100 = -0.0033 rad; positive bank lowers the heading
    // value, hence the minus inside the tangent.
    const double turn = 0.05 * 32.174 * std::tan(-0.2) / 100.0;
    const double groundTurn = 0.05 * 32.174 * std::tan(-0.3) / 20.0;
    // The first row flies at 40 ft/s, about 24 kt, so its target 0.5 is ignored: going level from
    // -0.3 asks for 0.3 and gets 0.1. The second asks for -0.02 and gets it whole. Ground steering
    // fades out toward 50 kt: 42.225 ft/s is 25 kt, which halves the step to 0.05.
    const Case cases[] = {
        {"pitch hold levels below 30 kt", 40.0, false, -0.3, 0.0, 0.0, 0.5, {0.1, 0.0, 0.0}},
        {"pitch hold flies its target", 100.0, false, -0.3, 0.0, 0.0, -0.32, {-0.02, 0.0, 0.0}},
        {"bank hold on the ground rolls level", 20.0, true, 0.0, 0.0, 0.3, 0.5, {0.0, groundTurn, -0.1}},
        {"bank hold turns at its present bank", 100.0, false, 0.0, 0.0, 0.2, 0.25, {0.0, turn, 0.05}},
        {"ground steering turns slower with speed", 42.225, true, 0.0, 0.0, 0.0, 1.0, {0.0, 0.05, 0.0}},
        {"ground steering stops turning at 50 kt", 100.0, true, 0.0, 0.0, 0.0, 1.0, {0.0, 0.0, 0.0}},
        {"ground steering stops below 1 ft/s", 0.5, true, 0.0, 0.0, 0.0, 1.0, {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        EzRig rig;
        rig.add<CAEzPitchHold>(2.0);
        rig.add<CAEzBankHold>(2.0);
        rig.add<CAEzGroundSteering>(2.0);
        rig.plane.flyLevel(c.forward);
        rig.plane.onGround = c.onGround;
        rig.plane.setAngles(c.pitch, c.heading, c.bank);
        const std::string name = c.name;
        if (name.rfind("pitch", 0) == 0) rig.manager.engagePitchHold(c.target);
        if (name.rfind("bank", 0) == 0) rig.manager.engageBankHold(c.target);
        if (name.rfind("ground", 0) == 0) rig.manager.engageGroundSteering(c.target);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.attitudeStep.x, c.step.x, 1e-12) << c.name;
        EXPECT_NEAR(rig.manager.attitudeStep.y, c.step.y, 1e-12) << c.name;
        EXPECT_NEAR(rig.manager.attitudeStep.z, c.step.z, 1e-12) << c.name;
    }
}

TEST(SimplifiedModules, TheHeadingHoldBanksThroughItsBankHoldWithinItsLimit) {
    struct Case {
        double headingError;
        double gain;
        double bank;
    };
    // The rows fit an error held to 45 degrees before the gain and a bank held to 30 after it: 60
    // at gain 1 becomes 45, then 30; 60 at gain 0.5 becomes 22.5.
    const Case cases[] = {{60.0, 1.0, 30.0}, {60.0, 0.5, 22.5}, {10.0, 1.0, 10.0}, {-90.0, 0.5, -22.5}};
    for (const Case& c : cases) {
        EzRig rig;
        auto* hold = rig.add<CAEzHeadingHold>(1.0);
        hold->proportionalGain = c.gain;
        rig.plane.flyLevel(200.0);
        rig.manager.engageHeadingHold(c.headingError * kEzDeg);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.bankCommand(), c.bank * kEzDeg, 1e-12) << c.headingError << " " << c.gain;
    }
}

TEST(SimplifiedModules, SpeedAndAngleOfAttackHoldsStepTheBodyVelocity) {
    // Stall 100, approach 130 ft/s; rateLimit 5 and dt 0.05: at most 0.25 ft/s per step.
    struct Case {
        const char* tag;
        double target;
        double forward;
        SVector step;  // lateral, vertical, forward
    };
    // The sideways speed of 3 ft/s is driven toward 0, cut to -0.25 per step. Forward, 50 ft/s too
    // slow is cut to 0.25, while 0.1 too fast passes whole. The angle of attack rows also step the
    // vertical speed by minus the target in radians, -0.087 for 5 degrees.
    const Case cases[] = {
        {"zspd", 200.0, 150.0, {-0.25, 0.0, 0.25}},
        {"zspd", 150.0, 150.1, {-0.25, 0.0, -0.1}},
        {"zaoa", 5.0 * kEzDeg, 100.1, {-0.25, -5.0 * kEzDeg, -0.1}},  // 5 degrees: the stall speed
        {"zaoa", 0.0, 129.9, {-0.25, 0.0, 0.1}},           // 0: the approach speed
    };
    for (const Case& c : cases) {
        EzRig rig;
        rig.add<CAEzSpeedHold>(5.0);
        rig.add<CAEzAOAHold>(5.0);
        rig.plane.setSpeeds(100.0, 130.0, 300.0);
        rig.plane.setBodyVelocity(SVector(3.0, 0.0, c.forward));
        rig.plane.setWorldVelocity(SVector(0.0, 0.0, c.forward));
        rig.manager.engage(makeTag(c.tag), c.target);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.velocityStep.x, c.step.x, 1e-12) << c.tag << " " << c.forward;
        EXPECT_NEAR(rig.manager.velocityStep.y, c.step.y, 1e-12) << c.tag << " " << c.forward;
        EXPECT_NEAR(rig.manager.velocityStep.z, c.step.z, 1e-12) << c.tag << " " << c.forward;
    }
}

// The commanded rate is the altitude error times the gain, held between the two limits: 100 ft
// below at 0.1 gives 10 ft/s, 500 ft asks for 50 and gets 16.7, and 500 ft above asks for -50 and
// gets -10.
TEST(SimplifiedModules, TheAltitudeHoldCommandsARateByItsBands) {
    struct Case {
        double below;  // feet below the target
        double rateGain;
        double rate;  // ft/s commanded
    };
    // Climb limit 16.7 ft/s, descent limit -10 ft/s.
    const Case cases[] = {
        {1000.0, 0.1, 16.7}, {100.0, 0.1, 10.0}, {500.0, 0.1, 16.7}, {-50.0, 0.1, -5.0},
        {-500.0, 0.1, -10.0}, {-2000.0, 0.1, -10.0}, {100.0, 0.01, 1.0},
    };
    for (const Case& c : cases) {
        EzRig rig;
        // This hold reads rateLimit as its gain, so the value passed here is no step limit.
        auto* hold = rig.add<CAEzAltitudeHold>(c.rateGain);
        hold->climbRateLimit = 16.7;
        hold->descentRateLimit = -10.0;
        rig.plane.setAltitudes(4000.0 - c.below, 0.0);
        rig.manager.engageAltitudeHold(4000.0);
        rig.manager.update();
        EXPECT_NEAR(hold->verticalRate.target, c.rate, 1e-9) << c.below;
    }
}

TEST(SimplifiedModules, TheAGLHoldAddsTheGroundElevation) {
    EzRig rig;
    auto* hold = rig.add<CAEzAGLHold>(1.0);
    rig.plane.setAltitudes(1500.0, 1200.0);
    rig.manager.engageAGLHold(500.0);
    rig.manager.update();
    EXPECT_DOUBLE_EQ(hold->altitudeHold.target, 1700.0);
}

TEST(SimplifiedModules, TheVerticalRateHoldIntegratesIntoItsPitchHold) {
    EzRig rig;
    auto* hold = rig.add<CAEzVerticalRateHold>(1.0);
    hold->integralGain = 0.01;
    hold->pitch.rateLimit = 1.0;
    rig.plane.flyLevel(150.0);
    rig.manager.engageVerticalRateHold(10.0);
    rig.manager.update();
    // A rate error of 10 ft/s x gain 0.01 x 0.05 s adds 0.005 rad per step.
    EXPECT_NEAR(hold->pitch.target, 0.005, 1e-12);
    EXPECT_NEAR(rig.manager.attitudeStep.x, 0.005, 1e-12);
    for (int i = 0; i < 1000; ++i) rig.manager.update();
    // Without a bound the 1001 steps would add up to about 5 rad; the integral stops at 10
    // degrees, reached after some 35 steps.
    EXPECT_NEAR(hold->pitch.target, 10.0 * kEzDeg, 1e-12);
}

// The inner pitch hold is read from the description, so it is written back with it.
TEST(SimplifiedModules, DescriptionsKeepInnerModulesAndUnits) {
    CAEzAltitudeHold hold;
    hold.climbRateLimit = 1500.0 / 60.0;
    hold.descentRateLimit = -1200.0 / 60.0;
    hold.altitudeErrorLimit = 300.0;
    hold.verticalRate.aoaLimit = 6.0 * kEzDeg;
    hold.verticalRate.pitch.rateLimit = 0.7;
    const std::string text = writeToText(hold);
    EXPECT_NE(text.find("1500"), std::string::npos);
    EXPECT_NE(text.find("-- Descent Rate Limit (fps) --"), std::string::npos);
    CAEzAltitudeHold back;
    readFromText(back, text);
    EXPECT_DOUBLE_EQ(back.climbRateLimit, 25.0);
    EXPECT_DOUBLE_EQ(back.descentRateLimit, -20.0);
    EXPECT_DOUBLE_EQ(back.altitudeErrorLimit, 300.0);
    EXPECT_NEAR(back.verticalRate.aoaLimit, 6.0 * kEzDeg, 1e-12);
    EXPECT_DOUBLE_EQ(back.verticalRate.pitch.rateLimit, 0.7);
}

// Both heading holds keep their bank hold and bank limit in one form: either reads the other's.
TEST(SimplifiedModules, BothHeadingHoldsDescribeTheirBankHoldAndLimitAlike) {
    CAEzHeadingHold simple;
    simple.bankLimit_ = 20.0 * kEzDeg;
    simple.bank.rateLimit = 4.0;
    CAHeadingHold full;
    readFromText(full, writeToText(simple));
    EXPECT_NEAR(full.bankLimit(), 20.0 * kEzDeg, 1e-12);
    EXPECT_EQ(full.bank.rateLimit, 4.0);

    full.bankLimit_ = 35.0 * kEzDeg;
    full.bank.integralGain = 0.25;
    CAEzHeadingHold back;
    readFromText(back, writeToText(full));
    EXPECT_NEAR(back.bankLimit(), 35.0 * kEzDeg, 1e-12);
    EXPECT_EQ(back.bank.integralGain, 0.25);
    // Not set again on the full hold: the 4.0 it carries came from the first reading, so this
    // checks a trip in both directions.
    EXPECT_EQ(back.bank.rateLimit, 4.0);

    // Nothing goes out of the vehicle-description context.
    EXPECT_EQ(writeToText(simple, "sitn").find("-- bank limit --"), std::string::npos);
}

TEST(SimplifiedModules, TheLateralBeamCutsInByTurnRadiusZones) {
    // At 200 ft/s and a 30 degree limit the turn radius is about 2153 ft.
    struct Case {
        double feetRight;
        double command;  // degrees from the course
    };
    // The cut depends on the distance in turn radii: 5000 ft is about 2.3 radii and is flown at a
    // right angle to the course, 3000 ft is about 1.4 and gets 45 degrees. Right of the line the
    // command is negative, back toward it.
    const Case cases[] = {{5000.0, -90.0}, {-5000.0, 90.0}, {3000.0, -45.0}, {-3000.0, 45.0}, {0.0, 0.0}};
    // One minute of latitude is about 6076 ft; this near the equator, longitude measures almost
    // the same.
    constexpr double feetPerArcsec = 6076.0 / 60.0;
    for (const Case& c : cases) {
        EzRig rig;
        auto* beam = rig.add<CAEzLateralBeamSteering>(1.0);
        rig.plane.setPlace(makePosition(1800.0, c.feetRight / feetPerArcsec, 0.0));
        rig.plane.flyLevel(200.0);
        EXPECT_NEAR(beam->turnRadius(), 2153.0, 1.0);
        // Ten degrees due north along a meridian: the course is 0, so the heading target is the
        // cut itself.
        CSegment path(makePosition(0.0, 0.0, 0.0), makePosition(36000.0, 0.0, 0.0));
        rig.manager.engageLateralBeam(path);
        rig.manager.update();
        EXPECT_NEAR(beam->heading.target, c.command * kEzDeg, 1e-6) << c.feetRight;
    }
}

TEST(SimplifiedModules, TheVerticalBeamStaysWithinTwiceThePathRateAndTenUp) {
    struct Case {
        double feetBelow;  // below the path at the point
        double gain;
        double rate;
        double ground = -10000.0;
    };
    // A 3 degree path at 200 ft/s: Vref = -10.47 ft/s.
    const double vref = std::sin(-3.0 * kEzDeg) * 200.0;
    // With gain 0 the path error has no effect and the bare path rate remains. With gain 1 an
    // error of 1000 ft runs into the limits, -20.9 and 10 ft/s.
    const Case cases[] = {
        {0.0, 0.0, vref},
        {-1000.0, 1.0, 2.0 * vref},  // far above: no steeper than twice the path
        {1000.0, 1.0, 10.0},         // far below: no climb above 10 ft/s
        {0.0, 0.0, vref, 10000.0},   // below the ground's elevation without a flare height
    };
    constexpr double feetPerArcsec = 6076.0 / 60.0;
    for (const Case& c : cases) {
        EzRig rig;
        auto* beam = rig.add<CAEzVerticalBeamSteering>(1.0);
        beam->proportionalGain = c.gain;
        // The far end 10,000 ft north at 0 ft; the aircraft on the 3 degree path plus the offset.
        const double distance = 10000.0;
        const SPosition far = makePosition(distance / feetPerArcsec, 0.0, 0.0);
        const double onPath = std::tan(3.0 * kEzDeg) * distance;
        rig.plane.setPlace(makePosition(0.0, 0.0, onPath - c.feetBelow));
        rig.plane.setAltitudes(onPath - c.feetBelow, c.ground);
        rig.plane.flyLevel(200.0);
        rig.plane.setWorldVelocity(SVector(0.0, 0.0, 200.0));
        // The near end lies 100,000 ft behind the airplane at 11 times its on-path height of 524
        // ft, so the slope over the whole 110,000 ft is again 3 degrees.
        CSegment path(makePosition(-10.0 * distance / feetPerArcsec, 0.0, 11.0 * onPath), far);
        rig.manager.engageVerticalBeam(path);
        rig.manager.update();
        EXPECT_NEAR(beam->verticalRate.target, c.rate, 0.05) << c.feetBelow;
    }
}

}  // namespace
