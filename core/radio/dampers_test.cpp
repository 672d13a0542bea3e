/*
 * Runs the damper and trim modules against a simulated airplane and checks the commands they
 * produce. Most cases add modules to a rig, set the airplane's motion or controls, engage a module
 * through the manager, call its update and read the result from the manager's outputs. The order
 * of adding modules matters, because they share those outputs and a later one can overwrite an
 * earlier one. The pitch trim is tested without a manager: it gets an owner and an output pointer
 * directly, and its command call does the work.
 */
#include "core/radio/dampers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/units.h"
#include "core/radio/testing/ap_airplane.h"
#include "core/radio/testing/ap_rig.h"
#include "support/tag.h"

namespace {

using DamperRig = ApTestRig<>;

// Both modules are engaged in both cases and just their order in the list differs. The second
// engage returns 4 | 256, so the damper keeps the elevator while the trim takes its own role.
TEST(Dampers, TheElevatorTrimClearsTheElevatorOfModulesListedBeforeIt) {
    struct Case {
        bool damperFirst;
        double elevator;
    };
    // The damper alone gives -(0.5 x 1.0) = -0.5. Listed first, it has its elevator command
    // cleared to 0 by the trim; listed second, it writes after the clearing and -0.5 survives.
    for (const Case& c : {Case{true, 0.0}, Case{false, -0.5}}) {
        DamperRig rig;
        CAPitchDamper* damper = nullptr;
        if (c.damperFirst) damper = rig.add<CAPitchDamper>();
        rig.add<CAElevatorTrim>();
        if (!c.damperFirst) damper = rig.add<CAPitchDamper>();
        damper->proportionalGain = 0.5;
        rig.plane.setRates(1.0, 0.0, 0.0);
        EXPECT_EQ(rig.manager.engage(makeTag("pdmp"), 0.0), 4);
        EXPECT_EQ(rig.manager.engage(makeTag("etrm"), 0.0), 4 | 256);
        rig.manager.update();
        EXPECT_DOUBLE_EQ(rig.manager.outputs.elevator, c.elevator) << "damper first: " << c.damperFirst;
    }
}

TEST(Dampers, AnEngagedYawDamperDrivesTheRudderWithItsIntegratedCommand) {
    DamperRig rig;
    CAYawDamper* damper = rig.add<CAYawDamper>();
    damper->integralGain = 2.0;
    rig.plane.flyLevel(200.0);
    rig.plane.setRates(0.0, -0.01, 0.0);  // yawing left, wings level: the law wants no yaw
    rig.manager.engageYawDamper(0.0);
    rig.manager.update();
    // e = 0 - (-0.01) = 0.01 rad/s, within the 2 degree limit; 0.05 s x 2 x 0.01.
    EXPECT_NEAR(damper->integrator, 0.001, 1e-12);
    EXPECT_DOUBLE_EQ(rig.manager.outputs.rudder, damper->integrator);
    // A second step with the same error adds another 0.001, which shows that the command
    // accumulates rather than being recomputed from the error.
    rig.manager.update();
    EXPECT_NEAR(rig.manager.outputs.rudder, 0.002, 1e-12);
}

TEST(Dampers, TheYawDamperAsksACoordinatedRateOnlyAboveTenFeetPerSecond) {
    struct Case {
        double forward;
        double expectedError;
    };
    const double bank = 30.0 * RADIANS_PER_DEGREE;
    // At 5 ft/s the expected rate is zero, which keeps the division by forward speed away from
    // very small values. At 200 ft/s and 30 degrees of bank it is 32.174 x -0.5 / 200, about
    // -0.080 rad/s, and with no yaw rate set the error equals that rate.
    for (const Case& c : {Case{5.0, 0.0}, Case{200.0, 32.174 * std::sin(-bank) / 200.0}}) {
        DamperRig rig;
        CAYawDamper* damper = rig.add<CAYawDamper>();
        rig.plane.flyLevel(c.forward);
        rig.manager.engageYawDamper(bank);
        rig.manager.update();
        EXPECT_NEAR(damper->error, c.expectedError, 1e-12) << c.forward;
    }
}

TEST(Dampers, TheCoordinatedRudderMovesByTheSameAmountWhateverTheStep) {
    for (double step : {0.01, 0.2}) {
        DamperRig rig;
        CACoordinatedRudder* rudder = rig.add<CACoordinatedRudder>();
        rudder->integralGain = 0.01;
        rig.plane.setStep(step);
        rig.plane.flyLevel(100.0);
        rig.plane.setRates(0.0, 0.02, 0.0);            // 2 ft/s^2 of turn
        rig.plane.setBodyAcceleration(SVector(20.0, 0.0, 0.0));  // -18, limited to -10
        rig.manager.engage(makeTag("cord"), 0.0);
        rig.manager.update();
        // The limited error of -10 times the gain of 0.01 gives -0.1 per update, with no factor
        // for the step. Both step lengths must therefore agree, and the second update doubles the
        // value.
        EXPECT_NEAR(rig.manager.outputs.rudder, -0.1, 1e-12) << step;
        rig.manager.update();
        EXPECT_NEAR(rig.manager.outputs.rudder, -0.2, 1e-12) << step;
    }
}

// A trim moves by dt x the surface deflection (limited to rateLimit) from where it stands, in
// units of its travel; the elevator trim alone stays within one travel.
TEST(Dampers, TrimsFollowTheirSurfaceAtMostAtTheirRateLimit) {
    struct Case {
        const char* tag;
        int trimRole;
        int surfaceRole;
        double rateLimit;
        // A pointer to member lets one loop read whichever output the case's trim writes.
        double SApOutputs::*output;
        double expected;
    };
    using R = CAeroControlAccess;
    const Case cases[] = {
        {"etrm", R::kElevatorTrim, R::kElevator, 0.0, &SApOutputs::elevatorTrim, 0.4},    // holds where it is
        {"etrm", R::kElevatorTrim, R::kElevator, 3.0, &SApOutputs::elevatorTrim, 0.45},   // (0.1 x 1 + 0.8) / 2
        {"atrm", R::kAileronTrim, R::kAileron, 0.5, &SApOutputs::aileronTrim, 0.425},     // (0.1 x 0.5 + 0.8) / 2
        {"rtrm", R::kRudderTrim, R::kRudder, 30.0, &SApOutputs::rudderTrim, 2.5},         // unclamped: (0.1 x 20 + 3) / 2
        {"etrm", R::kElevatorTrim, R::kElevator, 30.0, &SApOutputs::elevatorTrim, 1.0},   // clamped to one travel
    };
    for (const Case& c : cases) {
        DamperRig rig;
        rig.add<CAElevatorTrim>();
        rig.add<CAAileronTrim>();
        rig.add<CARudderTrim>();
        // All three trims get the same limit, but the case's tag engages just one of them.
        for (int i = 0; i < 3; ++i) rig.manager.moduleAt(i + 1)->rateLimit = c.rateLimit;
        const bool big = c.rateLimit == 30.0;
        // The arguments are the present value and the full travel, so the ordinary trim stands at
        // 0.8 / 2 = 0.4. The big case starts at 3.0 of 2.0, already past its travel, and its limit
        // of 30 lets the whole deflection of 20 through. That separates the clamped elevator trim
        // from the unclamped rudder trim.
        CApTestControl trim(big ? 3.0 : 0.8, 2.0);
        CApTestControl surface(big ? 20.0 : 1.0, 10.0);
        rig.plane.setStep(0.1);
        rig.plane.setControl(c.trimRole, &trim);
        rig.plane.setControl(c.surfaceRole, &surface);
        rig.manager.engage(makeTag(c.tag), 0.0);
        rig.manager.update();
        EXPECT_NEAR(rig.manager.outputs.*c.output, c.expected, 1e-12) << c.tag << " " << c.rateLimit;
    }
}

// The elevator is deflected and the rate limit is not zero, so a trim control would have produced
// movement. The zero comes from the absent control alone.
TEST(Dampers, ATrimWithoutATrimControlWritesZero) {
    DamperRig rig;
    rig.add<CAElevatorTrim>()->rateLimit = 1.0;
    CApTestControl elevator(1.0, 10.0);
    rig.plane.setControl(CAeroControlAccess::kElevator, &elevator);
    rig.manager.engageElevatorTrim();
    rig.manager.update();
    EXPECT_EQ(rig.manager.outputs.elevatorTrim, 0.0);
}

TEST(PitchTrim, StartsFromThePresentTrimAndMovesOnlyInTheAirWhileEnabled) {
    struct Case {
        double integralGain;
        bool enabled;
        bool onGround;
        double expected;
    };
    // Trim at 0.5 of its travel; target 0.02 rad, gain 10, dt 0.05: +0.01.
    const Case cases[] = {
        {0.0, true, false, 0.0},   // no gain: nothing written
        {10.0, true, true, 0.5},   // on the ground: holds
        {10.0, false, false, 0.5}, // released: holds
        {10.0, true, false, 0.51},
    };
    for (const Case& c : cases) {
        CApTestAirplane plane;
        plane.onGround = c.onGround;
        CApTestControl trimControl(1.0, 2.0);
        plane.setControl(CAeroControlAccess::kElevatorTrim, &trimControl);
        CAPitchTrim trim;
        trim.setOwner(&plane);
        // Zero differs from the present trim of 1.0 / 2.0 = 0.5, so an output left unwritten can
        // be told from one that holds its position.
        double out = 0.0;
        trim.elevatorTrimOut = &out;
        trim.integralGain = c.integralGain;
        trim.enableTrim();
        // Release comes after enableTrim because the flag starts at 0; the other order would not
        // show that release switches the trimming off.
        if (!c.enabled) trim.release();
        trim.command(0.02);
        EXPECT_NEAR(out, c.expected, 1e-12) << c.integralGain << c.enabled << c.onGround;
    }
}

}  // namespace
