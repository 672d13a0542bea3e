/*
 * Exercises the engines that solve a gas cycle: the turbofan, the turboprop and the auxiliary
 * power unit, along with the spool, governor and oil behaviour they have in common. Some tests
 * call one piece, such as solveCycle, updateShaft or updateTt4Governor, on fields set by hand;
 * others run the whole engine through stepEngine from starter to run-down. Spool fields are
 * fractions while getN1 gives percent, and tt4 is in deg R while itt is in deg F. Fuel reaches an
 * engine through a tap or, for the auxiliary unit, a fuel source subsystem, and one test connects
 * that whole chain up to the tank group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/math/simutil.h"
#include "core/propulsion/propeller.h"
#include "core/propulsion/testing/fakevehicle.h"
#include "core/propulsion/testing/turbinefixtures.h"
#include "core/propulsion/turbineapu.h"
#include "core/propulsion/turbofan.h"
#include "core/propulsion/turboprop.h"
#include "core/propulsion/enginemanager.h"
#include "core/subsystems/fuelsubsystems.h"
#include "core/subsystems/testing/fuel_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A turbofan lit and running at the given throttle, settled for a while.
void runTurbofan(CTurbofanEngine& e, float throttle, double seconds) {
    // The idle lever is opened first because the fixture starts with the fuel cut off, and a lit
    // engine without fuel would not keep running.
    e.setIdle(1.0);
    e.quickStart();
    e.throttle = throttle;
    stepEngine(e, seconds);
}

TEST(JetEngine, Tt4GovernorStaysBetweenAmbientAndDesignPlus500) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    const double ambient = e.getAirTemperature();
    struct Case {
        int status;
        float n1;        // fraction, what the governor compares with
        float tt4Start;  // deg R
        float gain;
        double expected;
    } cases[] = {
        {CEngine::OFF, 0.5f, 2500.0f, 40.0f, ambient},              // off: ambient at once
        {CEngine::RUNNING, 0.0f, 3490.0f, 1000.0f, 3000.0 + 500.0},  // far below command: capped
        {CEngine::RUNNING, 2.0f, 600.0f, 1000.0f, ambient},         // far above: floored
        {CEngine::RUNNING, 0.0f, 2000.0f, 0.0f, 2000.0},            // no gain: unchanged
    };
    for (const Case& c : cases) {
        // Each row sets the state by hand and makes one governor call of 0.02 s. In the second row
        // N1 is far below the command and the gain is large, so 3490 would jump well past the
        // limit and has to stop at 3000 + 500.
        e.status = c.status;
        e.n1Target = c.n1;
        e.tt4 = c.tt4Start;
        e.governorGain = c.gain;
        e.timeStep = 0.02f;
        const float lever = 1.0f, idle = 25.0f, top = 100.0f;
        e.updateTt4Governor(lever, idle, top);
        EXPECT_NEAR(e.tt4, c.expected, 0.01) << c.status << " " << c.tt4Start;
    }
}

TEST(JetEngine, SpoolSpeedsArePercentOutsideAndTheSpoolFactorKeepsItsSecondHundred) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);  // maxL 100
    e.setN1(50.0);
    EXPECT_NEAR(e.getN1(), 50.0, 1e-4);
    // Setting a spool moves the target along with the actual speed; otherwise the lag would pull
    // it back on the next step.
    EXPECT_EQ(e.n1Actual, e.n1Target);
    EXPECT_NEAR(e.n1Actual, 0.5, 1e-6);
    EXPECT_NEAR(e.getSpoolFactor(), 50.0 * 100.0 / 100.0 + 1.0, 1e-3);
    // The factor divides by this maximum, so with 0 it must fall back to 1.
    e.maxN1 = 0.0f;
    EXPECT_EQ(e.getSpoolFactor(), 1.0);
}

TEST(JetEngine, RpmFractionComparesTheN2FractionWithIdleAndMaximum) {
    CTurbofanEngine e;
    float out = 0.0f;
    // The return value tells whether out was filled in, so callers must test it before using out.
    EXPECT_FALSE(e.getRpmFraction(out));  // no idle or maximum: nothing to divide by
    e.idleRpm = 0.5f;
    e.maxRpm = 1.0f;
    e.n2Actual = 0.8f;
    ASSERT_TRUE(e.getRpmFraction(out));
    EXPECT_NEAR(out, 0.8, 1e-6);
    e.n2Actual = 0.25f;
    ASSERT_TRUE(e.getRpmFraction(out));
    // Below idle the fraction turns negative: 0.25 is half of the idle 0.5 and reads as -0.5.
    // Above idle it is the share of the maximum, 0.8 of 1.0.
    EXPECT_NEAR(out, -0.5, 1e-6);
}

TEST(JetEngine, NegativeOilTableTargetCountsAsZero) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    readFromText(e, turbineFixture("turbofan.ngn"));
    // A second read replaces the fixture's oil pressure table with one that gives -20 at both
    // ends.
    readFromText(e, "<bgno>\n<oilp>\n<bgno>\n<fmt1>\n0 -20\n1 -20\n<endf>\n<endo>\n<endo>\n");
    e.setVehicle(&v);
    e.prepare();
    e.oilPressure = 10.0f;
    e.timeStep = 100.0f;  // the lag reaches its target
    e.updateOilPressure(0.5);
    // Without the floor on the target, the pressure would have gone from 10 to -20.
    EXPECT_EQ(e.oilPressure, 0.0f);
}

TEST(Turbofan, DesignPointSolvesToFullSpeedOnBothSpools) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    // Mach 0, 518.67 deg R and 14.696 psi are standard sea-level air, and 3000 is the fixture's
    // design Tt4.
    e.solveCycle(0.0, 518.67, 14.696, 3000.0);
    // The design ratios take the low-pressure turbine's exponent from the compressor's
    // efficiency, so the design point comes back within a few percent, not exactly.
    EXPECT_NEAR(e.n1Target, 1.0, 0.03);
    EXPECT_NEAR(e.n2Target, 1.0, 0.03);
    EXPECT_NEAR(e.bypassRatio, 5.0, 0.25);
    EXPECT_NEAR(e.airFlow, 600.0, 30.0);
    EXPECT_GT(e.thrust, 10000.0f);
    EXPECT_LT(e.thrust, 60000.0f);
    EXPECT_NEAR(e.fuelFlow, e.thrust * e.tsfc, 1e-3);
    // Less fire, less of everything.
    const float fullThrust = e.thrust;
    // The solver starts from values left by the last solution, such as currentPiTL, so prepare is
    // run again before the cooler case.
    e.prepare();
    e.solveCycle(0.0, 518.67, 14.696, 2200.0);
    EXPECT_LT(e.thrust, fullThrust);
    EXPECT_LT(e.n1Target, 1.0f);
}

TEST(Turbofan, InletRecoveryFallsOnlyAboveMachOne) {
    const struct {
        // Mach 1 itself still has full recovery; the loss begins above it and reaches 7.5 percent
        // at Mach 2.
        double mach, recovery;
    } cases[] = {{0.0, 1.0}, {0.9, 1.0}, {1.0, 1.0}, {2.0, 0.925}};
    for (const auto& c : cases) EXPECT_NEAR(CTurbofanEngine::inletRecovery(c.mach), c.recovery, 1e-12) << c.mach;
}

TEST(Turbofan, InnerLoopStopsAfterTwentyFiveIterationsWithBothNozzlesChoked) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    e.currentPiTL = 1e-6f;  // far from the solution: the relaxation needs far more than 25 steps
    e.solveCycle(0.0, 518.67, 14.696, 3000.0);
    // The counter goes one past the limit as the loop ends, so 26 stands for 25 iterations.
    EXPECT_EQ(e.iterationCount, 26);
    EXPECT_TRUE(e.fanNozzleChoked);
    EXPECT_TRUE(e.coreNozzleChoked);
}

TEST(Turbofan, IncompleteDesignPointIsRefusedWhenRead) {
    const std::string full = turbineFixture("turbofan.ngn");
    // One tag is taken out at a time, so each one alone must be enough to have the description
    // refused.
    for (const char* tag : {"<Tt4D>", "<_T0D>", "<_P0D>", "<amfD>", "<_PfD>", "<cSHR>", "<cshp>", "<TtHD>"}) {
        std::string text = full;
        const auto at = text.find(tag);
        ASSERT_NE(at, std::string::npos) << tag;
        // The inner find gives the end of the tag's line and the outer one the end of the line
        // after it, so the erase takes the tag together with its value.
        const auto lineEnd = text.find('\n', text.find('\n', at) + 1);
        text.erase(at, lineEnd + 1 - at);  // the tag line and its value
        CTurbofanEngine e;
        SCOPED_TRACE(tag);
        EXPECT_FATAL(readFromText(e, text), "Turbofan: incomplete design point");
    }
    // Present but unsound: a gas-generator turbine taking more than the whole expansion
    // leaves the power turbine nothing (1 - its design ratio would be a zero divisor).
    for (const char* fixture : {"turboprop.ngn", "apu.ngn"}) {
        std::string text = turbineFixture(fixture);
        const auto at = text.find("<TtHD>");
        const auto value = text.find('\n', at) + 1;
        // Only the value line is replaced and the tag stays, so what is refused here is the number
        // and not a missing entry.
        text.replace(value, text.find('\n', value) - value, "\t0.5");
        SCOPED_TRACE(fixture);
        if (std::string(fixture) == "apu.ngn") {
            CTurbineAPU apu;
            EXPECT_FATAL(readFromText(apu, text), "APU: incomplete design point");
        } else {
            CTurbopropEngine prop;
            EXPECT_FATAL(readFromText(prop, text), "Turboprop: incomplete design point");
        }
    }
    // The unchanged text is read last, to show that the refusals come from the edits and not from
    // the fixture.
    CTurbofanEngine whole;
    readFromText(whole, full);  // the full one reads
    // Saved state names no design data and is not refused.
    readFromText(whole, "<bgno>\n<_n1_>\n0.5\n<endo>\n", "levl");
    EXPECT_NEAR(whole.n1Actual, 0.5, 1e-6);
}

TEST(Turbofan, WithoutCutoffTagTheIdleLeverMustOpenBeforeItStarts) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    ASSERT_EQ(e.fuelCutoff, 1);
    e.starterOn = 1;
    e.igniters = 3;
    stepEngine(e, 60.0);
    EXPECT_EQ(e.status, CEngine::MOTORING);  // turns on the starter, never lights
    EXPECT_EQ(e.ignitionOn, 0);
    e.setIdle(0.1);  // at the threshold: still cut off
    // The threshold itself counts as closed. getIdle on this engine reports a switch, 0 or 1, and
    // not the lever position that was set.
    EXPECT_EQ(e.getIdle(), 0.0);
    e.setIdle(0.11);
    EXPECT_EQ(e.getIdle(), 1.0);
    // Starter and igniters have been on all along, so opening the lever is what lets it light.
    stepEngine(e, 30.0);
    EXPECT_EQ(e.ignitionOn, 1);
    e.starterOn = 0;
    stepEngine(e, 60.0);
    EXPECT_EQ(e.status, CEngine::RUNNING);
    EXPECT_NEAR(e.getN1(), e.idleN1, 2.0);  // governed to idle at zero throttle
    EXPECT_GE(e.tt4, e.getAirTemperature());
    EXPECT_LE(e.tt4, e.designTt4 + 500.0f);
}

TEST(Turbofan, LowThrottleScalesTheCycleThrust) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    runTurbofan(e, 0.05f, 20.0);
    const float shown = e.thrust;
    // solveCycle overwrites thrust with the unscaled cycle value, which is why the stepped figure
    // was put aside in shown.
    e.solveCycle(0.0, e.getAirTemperature(), e.getAirPressure() / 144.0, e.tt4);
    ASSERT_GT(e.thrust, 0.0f);
    // With no gain the governor leaves tt4 where it is, so the step and the two direct solutions
    // all work from the same temperature.
    e.governorGain = 0.0f;  // hold Tt4 for one more step
    const float tt4 = e.tt4;
    e.setTimeStep(0.02f);
    e.updateModel();
    ASSERT_EQ(e.tt4, tt4);
    EXPECT_NEAR(shown, e.thrust, 1.0f);
    // At this throttle the shown thrust is 0.05 of the cycle's, so dividing by 0.05 should give
    // back what the next solveCycle finds.
    const float cycle = e.thrust / 0.05f;
    e.solveCycle(0.0, e.getAirTemperature(), e.getAirPressure() / 144.0, e.tt4);
    EXPECT_NEAR(cycle, e.thrust, e.thrust * 1e-4);
    EXPECT_NEAR(e.getForce().z, 0.05 * e.thrust, e.thrust * 1e-4);
}

TEST(Turbofan, ReverseFactorIsStoredNegativeAndTurnsTheForce) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    // Reading flips the sign, so the force in reverse is simply the factor times thrust, and the
    // thrust field stays positive.
    EXPECT_FLOAT_EQ(e.reverserFactor, -0.4f);  // written as 0.4
    runTurbofan(e, 0.8f, 10.0);
    const double forward = e.getForce().z;
    ASSERT_GT(forward, 0.0);
    e.reverser = 1.0f;
    stepEngine(e, 0.02);
    EXPECT_NEAR(e.getForce().z, -0.4 * e.thrust, 1.0);
    EXPECT_LT(e.getForce().z, 0.0);
    EXPECT_NEAR(e.getMoment().y, crossProduct(e.bodyPosition, e.getForce()).y, 1e-6);
}

TEST(Turbofan, CrashContactStatesPutTheFlameOut) {
    for (int contact : {0, 1, 2, 3, 4}) {
        FakeEngineVehicle v;
        CTurbofanEngine e;
        loadTurbine(e, "turbofan.ngn", &v);
        runTurbofan(e, 0.5f, 1.0);
        v.groundContact = contact;
        stepEngine(e, 0.02);
        // Of the five contact states only 1 and 4 put the flame out. The others leave the engine
        // running, so ground contact by itself is not the test.
        const bool killed = contact == 1 || contact == 4;
        EXPECT_EQ(e.ignitionOn, killed ? 0 : 1) << contact;
        // The spools still turn one step after the flame is gone, so the status is STOPPING and
        // not yet OFF.
        EXPECT_EQ(e.status, killed ? CEngine::STOPPING : CEngine::RUNNING) << contact;
    }
}

TEST(Turbofan, BurnsFuelWithoutIgnitionAndMotorsOnATraceOfFuel) {
    FakeEngineVehicle v;
    RecordingFuelTap tap;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    e.attachFuelTap(&tap);
    e.setIdle(1.0);
    e.starterOn = 1;
    // Half a second is too short to light, so what the tap records is the flow of an engine that
    // is only motoring.
    stepEngine(e, 0.5);
    ASSERT_EQ(e.status, CEngine::MOTORING);
    EXPECT_EQ(e.ignitionOn, 0);
    // A tiny flow that is not 0, so a motoring engine still reports a draw on the tap.
    EXPECT_FLOAT_EQ(static_cast<float>(tap.lastFlow), 1e-8f);
}

TEST(Turbofan, OffEngineSitsAtAmbientAndRunsDown) {
    FakeEngineVehicle v;
    // Ambient at 20000 ft is well below the sea-level value, so a Tt4 that settled at a fixed
    // temperature would fail.
    v.air.setAltitude(20000.0);
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    runTurbofan(e, 1.0f, 5.0);
    e.setIdle(0.0);  // fuel cut
    stepEngine(e, 120.0);
    EXPECT_EQ(e.status, CEngine::OFF);
    EXPECT_NEAR(e.tt4, e.getAirTemperature(), 1e-3);
    EXPECT_EQ(e.getThrust(), 0.0);
    EXPECT_LT(e.n1Actual, 0.01f);
}

TEST(Turbofan, SavedFlightKeepsSpoolsTt4AndCutoff) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    runTurbofan(e, 0.7f, 10.0);
    const std::string saved = writeToText(e, "levl");
    // The drpm tag may be absent, in which case its place counts as 0 and the check passes; when
    // present it must come before the spool tags.
    EXPECT_LT(saved.find("<drpm>") == std::string::npos ? 0 : saved.find("<drpm>"), saved.find("<_n1_>"));
    EXPECT_LT(saved.find("<_n1_>"), saved.find("<_n2_>"));
    EXPECT_LT(saved.find("<_n2_>"), saved.find("<cTt4>"));
    EXPECT_LT(saved.find("<cTt4>"), saved.find("<cOff>"));
    // The sveh form must not contain the spool speeds; they belong to the levl form.
    EXPECT_EQ(writeToText(e, "sveh").find("<_n1_>"), std::string::npos);
    CTurbofanEngine back;
    loadTurbine(back, "turbofan.ngn", &v);
    readFromText(back, saved, "levl");
    EXPECT_FLOAT_EQ(back.n1Actual, e.n1Actual);
    // The target comes back equal to the saved actual speed, so the spool does not start off by
    // chasing some other value.
    EXPECT_FLOAT_EQ(back.n1Target, e.n1Actual);
    EXPECT_FLOAT_EQ(back.n2Actual, e.n2Actual);
    EXPECT_FLOAT_EQ(back.tt4, e.tt4);
    EXPECT_EQ(back.fuelCutoff, 0);
}

TEST(Turbofan, CloneCopiesDesignAndTables) {
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    std::unique_ptr<CEngine> copy(e.clone());
    auto* fan = dynamic_cast<CTurbofanEngine*>(copy.get());
    ASSERT_NE(fan, nullptr);
    EXPECT_STREQ(fan->getTypeTag(), "Tfan");
    EXPECT_EQ(fan->designBypassRatio, 5.0f);
    EXPECT_EQ(fan->reverserFactor, e.reverserFactor);
    ASSERT_NE(fan->oilPressureTable, nullptr);
    // The copy needs a table of its own; with a shared pointer, one engine's table would vanish or
    // change along with the other's.
    EXPECT_NE(fan->oilPressureTable, e.oilPressureTable);
}

TEST(Turbofan, DebugTextNamesTheModelThenTheCycle) {
    struct Text : CDebugTextTarget {
        std::string all;
        void appendText(const char* line) override { all += line; all += '\n'; }
    } text;
    FakeEngineVehicle v;
    CTurbofanEngine e;
    loadTurbine(e, "turbofan.ngn", &v);
    // 2999 / 3000 is 0.9997, or 99.97 percent. The text must show 99, so the figure is cut and not
    // rounded to 100.
    e.tt4 = 2999.0f;  // 99.97 % of design, truncated
    e.printDebugInfo(text);
    // rfind with a start of 0 can match only at the very beginning, so this checks that the text
    // opens with the model's name.
    EXPECT_EQ(text.all.rfind("Turbofan\n", 0), 0u) << text.all;
    EXPECT_NE(text.all.find("Tt4/Tt4D:  99\n"), std::string::npos) << text.all;
    EXPECT_LT(text.all.find("N2: "), text.all.find("bpr: "));
    EXPECT_NE(text.all.find("bprD: 5.000000"), std::string::npos);
}

// ---- turboprop ----

TEST(Turboprop, ConditionLeverChoosesCutoffLowAndHighIdle) {
    struct Case {
        float lever;
        int state;
        float idleN1;  // what the governor settles to at zero throttle
    } cases[] = {{0.05f, 0, 0.0f}, {0.3f, 1, 50.0f}, {0.9f, 2, 70.0f}};
    for (const Case& c : cases) {
        FakeEngineVehicle v;
        CTurbopropEngine e;
        loadTurbine(e, "turboprop.ngn", &v);
        e.quickStart();
        // The lever is moved after quickStart, so the cutoff case must put out an engine that has
        // already been lit.
        e.setIdle(c.lever);
        e.throttle = 0.2f;  // the beta boundary: alpha's bottom, zero power lever
        stepEngine(e, 60.0);
        EXPECT_EQ(e.conditionerState, c.state) << c.lever;
        if (c.state == 0)
            EXPECT_NE(e.status, CEngine::RUNNING);
        else
            EXPECT_NEAR(e.getN1(), c.idleN1, 2.0) << c.lever;
    }
}

TEST(Turboprop, ReverseNeedsGroundContactAndBetaEndsAbove100Feet) {
    FakeEngineVehicle v;
    CTurbopropEngine e;
    loadTurbine(e, "turboprop.ngn", &v);
    e.reverser = 1.0f;
    e.throttle = 0.1f;
    e.updateThrottleRange();
    EXPECT_EQ(e.throttleRange, 1);  // in the air: beta, not reverse
    // The beta boundary is at 0.2, so a throttle of 0.1 lies halfway through the range.
    EXPECT_NEAR(e.rangeLever, 0.5, 1e-6);
    v.groundContact = 2;
    e.updateThrottleRange();
    EXPECT_EQ(e.throttleRange, 2);
    v.groundContact = 0;
    e.reverser = 0.0f;
    v.heightAboveGround = 150.0;
    e.updateThrottleRange();
    // At 150 ft the call clears betaActive, and the same throttle that was in beta before now
    // falls in range 0.
    EXPECT_EQ(e.betaActive, 0);
    EXPECT_EQ(e.throttleRange, 0);  // below the boundary, but beta is locked out
    v.heightAboveGround = 0.0;
    e.updateThrottleRange();
    EXPECT_EQ(e.betaActive, 0);  // only the reverser brings it back
}

TEST(Turboprop, StarterHoldsTheShaftAndAStoppedShaftLosesFiftyHorsepower) {
    FakeEngineVehicle v;
    CTurbopropEngine e;
    loadTurbine(e, "turboprop.ngn", &v);
    e.rpm = 1000.0f;
    e.starterOn = 1;
    // Set directly because updateShaft is called on its own here, without stepEngine to supply the
    // step.
    e.timeStep = 0.02f;
    e.updateShaft();
    EXPECT_EQ(e.rpm, 1000.0f);
    e.starterOn = 0;
    e.status = CEngine::OFF;
    e.shaftHorsepower = 0.0f;
    e.updateShaft();
    // The loss is at least 50 * 0.02 = 1 rpm in this step, so the shaft can be at 999 at most; the
    // last term allows for float rounding.
    EXPECT_LE(e.rpm, 1000.0f - 50.0f * 0.02f + 1e-3f);
    for (int i = 0; i < 2000; ++i) e.updateShaft();
    // Another 2000 steps, or 40 s, must end at exactly 0 and not run on into negative rpm.
    EXPECT_EQ(e.rpm, 0.0f);
}

TEST(Turboprop, RunsUpItsPropellerAndMakesThrust) {
    FakeEngineVehicle v;
    CTurbopropEngine e;
    loadTurbine(e, "turboprop.ngn", &v);
    ASSERT_NE(e.getPropeller(), nullptr);
    e.setIdle(0.3);
    e.starterOn = 1;
    e.igniters = 3;
    stepEngine(e, 20.0);
    EXPECT_EQ(e.ignitionOn, 1);
    e.starterOn = 0;
    e.throttle = 1.0f;
    stepEngine(e, 30.0);
    EXPECT_EQ(e.status, CEngine::RUNNING);
    EXPECT_GT(e.shaftHorsepower, 100.0f);
    EXPECT_GT(e.rpm, 500.0f);
    EXPECT_GT(e.getForce().z, 0.0);
    // This engine keeps itt in deg F, unlike the table-driven jets, so the air temperature is
    // converted before the comparison.
    EXPECT_GE(e.itt, e.getAirTemperature() - 459.67);
}

TEST(Turboprop, SavedN1TakesEffectAndTheConditionerIsKept) {
    FakeEngineVehicle v;
    CTurbopropEngine e;
    loadTurbine(e, "turboprop.ngn", &v);
    e.setIdle(0.45);
    // The field is a fraction, so 0.8 has to come back as 80 through getN1.
    e.n1Actual = 0.8f;
    const std::string saved = writeToText(e, "levl");
    EXPECT_NE(saved.find("<pCon>"), std::string::npos);
    CTurbopropEngine back;
    loadTurbine(back, "turboprop.ngn", &v);
    readFromText(back, saved, "levl");
    // The lever position itself is saved, not just the idle state it selects, so 0.45 returns as
    // it was.
    EXPECT_FLOAT_EQ(back.powerConditioner, 0.45f);
    EXPECT_NEAR(back.getN1(), 80.0, 1e-4);
}

// ---- auxiliary power unit ----

class FakeApuSource : public CAPUFuelSource {
public:
    int hasFuel() const override {
        ++asked;
        return fuel ? 1 : 0;
    }
    void setApuDemand(double flow) override {
        demand = flow;
        ++told;
    }
    bool fuel = true;
    // Mutable because hasFuel is const and still has to count its calls.
    mutable int asked = 0;
    int told = 0;
    // Starts at a value no engine asks for, so a demand that was never set can be told from a
    // demand of 0.
    double demand = -1.0;
};

TEST(TurbineApu, FuelComesFromTheTapBeforeTheSourceAndIsAssumedWithoutEither) {
    FakeEngineVehicle v;
    CTurbineAPU apu;
    loadTurbine(apu, "apu.ngn", &v);
    EXPECT_EQ(apu.purpose, CEngine::UTILITY);
    EXPECT_EQ(apu.isApu(), 1);
    // With neither tap nor source attached the unit must still be able to run, so fuel is taken as
    // present.
    EXPECT_TRUE(apu.hasFuel());
    FakeApuSource source;
    apu.attachSubsystem(&source);
    ASSERT_EQ(apu.apuFuelSource, static_cast<CAPUFuelSource*>(&source));
    source.fuel = false;
    EXPECT_FALSE(apu.hasFuel());
    RecordingFuelTap tap;
    apu.attachFuelTap(&tap);
    // The hasFuel check above has already asked the source, so the count starts afresh before the
    // tap is tested.
    source.asked = 0;
    apu.starterOn = 1;
    stepEngine(apu, 1.0);
    // The source says it is empty but is never consulted: once a tap is attached, both the fuel
    // question and the flow go to the tap alone.
    EXPECT_EQ(source.asked, 0);
    EXPECT_EQ(source.told, 0);
    EXPECT_GT(tap.calls, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(tap.lastFlow), 1e-9f);  // motoring
}

// The systems bind the APU to its fuel source as they connect: the source attaches itself to the
// engine its number names, and the APU's burn becomes the tank group's auxiliary demand.
TEST(TurbineApu, ItsFuelSourceSubsystemBindsAtConnectAndCarriesItsBurn) {
    ScopedFuelVehicleLink link;
    CTestFuelModel model{2};
    CEngineManager engines;
    link.model = &model;
    link.engines = &engines;
    FakeEngineVehicle v;
    auto* apu = new CTurbineAPU;
    loadTurbine(*apu, "apu.ngn", &v);
    // The engine was made with new and the test never deletes it; from here on it belongs to the
    // manager.
    engines.addEngine(apu);

    CTestVehicle vehicle;
    CFuelSource source;
    CAPUFuelSource apuSource;
    // The two sources are of different classes, and the braced list needs a single element type,
    // hence the casts to the common base.
    for (CFuelSubsystem* s : {static_cast<CFuelSubsystem*>(&source), static_cast<CFuelSubsystem*>(&apuSource)}) {
        s->setOwner(&vehicle);
        s->addReceiver(&vehicle);
    }
    vehicle.addReceiver(&source);
    readText(source, "<eNum>\n2\n<endo>\n");  // a main engine's source, which the APU asks
    // Number 1 is the auxiliary unit, the first engine added to the manager; this is how the
    // source knows which engine to attach itself to.
    readText(apuSource, "<eNum>\n1\n<mFS_>\n<bgno>\n<grou>\n'fsrc'\n<endo>\n<endo>\n");
    for (CFuelSubsystem* s : {static_cast<CFuelSubsystem*>(&source), static_cast<CFuelSubsystem*>(&apuSource)}) {
        s->prepareMessages();
        s->connect();
    }
    ASSERT_EQ(apu->apuFuelSource, &apuSource);
    EXPECT_EQ(apu->fuelSource, nullptr);  // the APU source is no engine's own fuel source

    apu->starterOn = 1;
    stepEngine(*apu, 30.0);
    apu->starterOn = 0;
    stepEngine(*apu, 5.0);
    ASSERT_EQ(apu->status, CEngine::RUNNING);
    EXPECT_GT(apu->fuelFlow, 1e-6f);
    // The burn is followed link by link: from the engine to its source, on to the main source as
    // auxiliary demand, and then to the tank group's flow.
    EXPECT_DOUBLE_EQ(source.auxiliaryDemand(), apu->fuelFlow);
    EXPECT_DOUBLE_EQ(model.groups[1].flow, apu->fuelFlow);

    model.groups[1].hasFuel = 0;  // the tanks run dry: the APU winds down
    stepEngine(*apu, 1.0);
    EXPECT_NE(apu->status, CEngine::RUNNING);
    // The vehicle was declared before source and outlives it, so the receiver is taken off before
    // source is destroyed.
    vehicle.removeReceiver(&source);
}

TEST(TurbineApu, StarterAloneStartsItAndItSettlesAtNinetyPercentOfTheSpan) {
    FakeEngineVehicle v;
    CTurbineAPU apu;
    loadTurbine(apu, "apu.ngn", &v);
    apu.starterOn = 1;
    // No igniter switch is touched: on this engine the starter alone has to bring about the
    // light-off.
    stepEngine(apu, 30.0);
    EXPECT_EQ(apu.ignitionOn, 1);
    apu.starterOn = 0;
    stepEngine(apu, 120.0);
    EXPECT_EQ(apu.status, CEngine::RUNNING);
    // Idle is 50 and the maximum 100, so 90 percent of the span puts it at 50 + 0.9 * 50 = 95.
    EXPECT_NEAR(apu.getN1(), 50.0 + 0.9 * (100.0 - 50.0), 0.5);
    EXPECT_EQ(apu.getThrust(), 0.0);
    EXPECT_GT(apu.fuelFlow, 0.0f);
    // itt is simply Tt4 changed from deg R to deg F, with no lag between them.
    EXPECT_NEAR(apu.itt, apu.tt4 - 459.67, 1e-3);
}

TEST(TurbineApu, EveryCycleEngineHasItsOwnClassWhenCloned) {
    FakeEngineVehicle v;
    CTurbineAPU apu;
    loadTurbine(apu, "apu.ngn", &v);
    std::unique_ptr<CEngine> copy(apu.clone());
    ASSERT_NE(dynamic_cast<CTurbineAPU*>(copy.get()), nullptr);
    EXPECT_EQ(copy->purpose, CEngine::UTILITY);
    CTurbopropEngine prop;
    loadTurbine(prop, "turboprop.ngn", &v);
    std::unique_ptr<CEngine> propCopy(prop.clone());
    auto* tp = dynamic_cast<CTurbopropEngine*>(propCopy.get());
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->betaPowerCut, 100.0f);
    // The propeller is an object of its own, so a clone that copied only the plain fields would
    // come back without one.
    ASSERT_NE(tp->getPropeller(), nullptr);
}

}  // namespace
