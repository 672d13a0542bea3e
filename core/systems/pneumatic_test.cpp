// The vacuum pumps, the suction gauge and indicator and the de-ice switches of both
// generations, in a vehicle's systems container.
#include "core/subsystems/pneumatic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "core/object/eventmsg.h"
#include "core/systems/testing/vacuum_rig.h"
#include "support/testing/fatal_testing.h"

namespace {

class VacuumPumpTest : public ::testing::Test {
protected:
    // Built anew for each test, so engine speeds and pump settings do not carry over.
    CVacuumRig rig;
};

TEST_F(VacuumPumpTest, BothPumpGenerationsFollowTheEngineSpeedBetweenTheirLimits) {
    rig.load(CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<eNum>\n1\n<endo>\n") +
             CVacuumRig::entry("pnup", "pmp1"));
    auto* gauge = rig.find<CSuctionGage>("suct");
    auto* pump = rig.find<CPneuPump>("pmp1");
    ASSERT_TRUE(gauge && pump);
    ASSERT_EQ(gauge->pumps().size(), 1u);
    // The older pump is no subsystem of its own. It is reached through the gauge that read it,
    // while the newer one is found by its unit id.
    CPneumaticPump* older = gauge->pumps()[0];
    struct Case {
        double rpm;
        float output;
        int olderInoperative;
        int newerInoperative;  // the newer pump also at exactly the least rpm
    };
    // Output runs in a straight line from 2 at 500 rpm to 5 at 1500 rpm: 1000 rpm gives 2 + 3 *
    // 0.5 = 3.5. Above 1500 it stays at 5, but below 500 the line goes on, so 250 rpm gives 2 - 3
    // * 0.25 = 1.25.
    const Case cases[] = {{1000, 3.5f, 0, 0}, {500, 2.0f, 0, 1}, {2500, 5.0f, 0, 0}, {250, 1.25f, 1, 1}};
    for (const Case& c : cases) {
        rig.rpm(1, c.rpm);
        // The older pump works out its pressure in an update, so the new engine speed needs a step
        // before it shows.
        rig.run(0.05);
        EXPECT_FLOAT_EQ(older->getPressure(), c.output) << c.rpm;
        EXPECT_EQ(older->isInoperative(), c.olderInoperative) << c.rpm;
        EXPECT_FLOAT_EQ(rig.ask(kMessageGetData, "pmp1", "suct").realValue(), c.output) << c.rpm;
        EXPECT_EQ(pump->isInoperative(), c.newerInoperative) << c.rpm;
        EventMessage first = addressed("suct", "inop");
        first.setAddressPart(kAddressTank, 1);  // the gauge's first pump
        rig.systems.receiveMessage(kMessageGetData, first.group, first);
        EXPECT_EQ(first.intValue(), c.olderInoperative) << "through the gauge";
    }
}

TEST_F(VacuumPumpTest, DeiceRaisesTheTargetToTheDeicePressure) {
    rig.load(CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<endo>\n"));
    CPneumaticPump* pump = rig.find<CSuctionGage>("suct")->pumps()[0];
    pump->deiceOn();
    // The line now ends at 18 instead of 5, so 1000 rpm gives 2 + 16 * 0.5 = 10. The pump reports
    // de-ice pressure only once the full 18 is there.
    for (auto [rpm, output, atDeice] : {std::tuple{1500.0, 18.0f, 1}, std::tuple{1000.0, 10.0f, 0}}) {
        rig.rpm(1, rpm);
        rig.run(0.05);
        EXPECT_FLOAT_EQ(pump->getPressure(), output);
        EXPECT_EQ(pump->atDeicePressure(), atDeice);
        EXPECT_EQ(pump->deiceAnnouncer().getValue(), atDeice);
    }
    // The speed is still 1000 rpm from the last case, hence 3.5 and not 5.
    pump->deiceOff();
    rig.run(0.05);
    EXPECT_FLOAT_EQ(pump->getPressure(), 3.5f);
}

TEST_F(VacuumPumpTest, AFailedNewerPumpGivesTheLeastPressureAndCountsAsInoperative) {
    rig.load(CVacuumRig::entry("pnup", "pmp1") + CVacuumRig::entry("vaci", "vaci", CVacuumRig::pumpMessage("pmp1")));
    // At this speed a working pump would give the full 5, so the 2 below is due to the failure
    // alone.
    rig.rpm(1, 2000);
    EXPECT_EQ(rig.ask(kMessageSetData, "pmp1", "fail", 1, false).intValue(), 1);
    EXPECT_FLOAT_EQ(rig.ask(kMessageGetData, "pmp1", "suct").realValue(), 2.0f);
    EXPECT_EQ(rig.ask(kMessageGetData, "pmp1", "inop").intValue(), 1);
    auto* indicator = rig.find<CVacuumIndicator>("vaci");
    // The indicator judges the suction when it is updated, so it needs a step after the failure.
    rig.run(0.05);
    EXPECT_EQ(indicator->suctionAvailable(), 0) << "2 is not above 2";
    EXPECT_EQ(rig.ask(kMessageGetData, "vaci", "inop").intValue(), 1);
}

TEST_F(VacuumPumpTest, ANewerPumpTakesAnotherTargetPressure) {
    rig.load(CVacuumRig::entry("pnup", "pmp1"));
    rig.rpm(1, 1500);
    // No update is run in this test: the newer pump answers with the new target as soon as it is
    // asked. At 1500 rpm the output equals the target.
    EXPECT_FLOAT_EQ(rig.ask(kMessageSetData, "pmp1", "suct", 4, false).realValue(), 4.0f);
    EXPECT_FLOAT_EQ(rig.ask(kMessageGetData, "pmp1", "suct").realValue(), 4.0f);
}

TEST_F(VacuumPumpTest, AVersionOnePumpNeedsAnEngineManager) {
    // Has to come before the load, because the engine manager is missed while the pump is being
    // set up.
    rig.link.engines = nullptr;
    EXPECT_FATAL(rig.load(CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<endo>\n")), "PneumaticPump: No Engine");
}

TEST_F(VacuumPumpTest, TheGaugeShowsItsHighestPumpAndJudgesTheSuction) {
    // Two pumps at 3.5 and 5 without lag: 5 at once.
    rig.load(
        CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<eNum>\n1\n<endo>\n<pump>\n<bgno>\n<eNum>\n2\n<endo>\n"));
    auto* gauge = rig.find<CSuctionGage>("suct");
    // Until a poll has taken place there is no suction to judge, and the state starts out as low.
    EXPECT_EQ(gauge->suctionState(), CSuctionGage::kLow) << "before the first poll";
    rig.rpm(1, 1000);
    rig.rpm(2, 1500);
    rig.run(0.05);
    EXPECT_FLOAT_EQ(gauge->getSuction(), 5.0f);
    EXPECT_EQ(gauge->suctionState(), CSuctionGage::kNormal);
    EXPECT_FLOAT_EQ(rig.ask(kMessageGetData, "suct", "what").realValue(), 5.0f);

    // Switched off: the needle lags to 0, the pumps keep their last output.
    rig.ask(kMessageSetData, "suct", "timK", 1.0);
    // One step of 0.05 s with timK at 1 closes 5 % of the gap to 0, so the needle goes from 5 to
    // 4.75.
    gauge->setState(0);
    rig.run(0.05);
    EXPECT_NEAR(gauge->getSuction(), 5.0f * 0.95f, 1e-5f);
    rig.run(20.0);
    EXPECT_LT(gauge->getSuction(), 0.01f);
    EXPECT_EQ(gauge->suctionState(), CSuctionGage::kLow);
    // The second pump, on engine 2, still holds the 5 from before the switch-off: turning the
    // gauge off must not reset its pumps.
    EXPECT_FLOAT_EQ(gauge->pumps()[1]->getPressure(), 5.0f);
}

TEST(SuctionStates, SixIsNormalAboveIsHighBelowFourIsLow) {
    struct Case {
        int suction;  // the pump's target at full suction
        std::int32_t state;
    };
    // The limits themselves count as normal: 4 and 6 pass, 3 is low and 7 is high.
    for (const Case& c : {Case{6, CSuctionGage::kNormal}, Case{7, CSuctionGage::kHigh}, Case{4, CSuctionGage::kNormal},
                          Case{3, CSuctionGage::kLow}}) {
        // A new rig for each case, since the target is part of the description that is loaded.
        CVacuumRig rig;
        rig.load(
            CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<suct>\n" + std::to_string(c.suction) + "\n<endo>\n"));
        // Above 1500 rpm the output equals the target, so the gauge reads exactly the number of
        // the case.
        rig.rpm(1, 2000);
        rig.run(0.05);
        EXPECT_EQ(rig.find<CSuctionGage>("suct")->suctionState(), c.state) << c.suction;
    }
}

TEST_F(VacuumPumpTest, TheGaugeWritesItsPumpsIntoTheDescriptionAndReadsThemBack) {
    // The three values differ from the engine 1, pressure 18 and 1500 rpm that the other tests
    // rely on without naming them. A value lost in reading would thus fall back and change the
    // second text.
    rig.load(CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<eNum>\n2\n<dIce>\n16\n<Hrpm>\n1800\n<endo>\n"));
    const std::string text = bodyText(*rig.find<CSuctionGage>("suct"));
    EXPECT_NE(text.find("<pump> -- Pump Info --"), std::string::npos) << text;
    EXPECT_NE(text.find("-- RPM at 100% suction --"), std::string::npos) << text;
    CSuctionGage copy;
    readText(copy, "<bgno>\n" + text + "<endo>\n");
    ASSERT_EQ(copy.pumps().size(), 1u);
    EXPECT_EQ(bodyText(copy), text);
    CSuctionGage saved;
    // Read as a saved situation, the same text must add no pumps.
    readText(saved, "<bgno>\n" + text + "<endo>\n", "levl");
    EXPECT_TRUE(saved.pumps().empty()) << "pumps come only from a vehicle description";
}

// ---- the de-ice switches ----

class SurfaceDeiceTest : public ::testing::Test {
protected:
    void load(const std::string& deice) {
        // A gauge with one pump on engine 1, which turns at 1500 rpm: the pump gives its full 5 in
        // normal use and 18 while de-icing.
        rig.load(CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<endo>\n") +
                 CVacuumRig::entry("sdic", "sdic", deice));
        rig.rpm(1, 1500);
        // Both pointers belong to units inside the rig and hold only as long as those stay loaded.
        deiceSwitch = rig.find<CSurfaceDeice>("sdic");
        pump = rig.find<CSuctionGage>("suct")->pumps()[0];
    }
    CVacuumRig rig;
    CSurfaceDeice* deiceSwitch = nullptr;
    CPneumaticPump* pump = nullptr;
};

TEST_F(SurfaceDeiceTest, ACycleCountsTheMinutesLeftAndEndsWithThePumpsBackAtSuction) {
    rig.link.step = 0.1;
    load("<st8t>\n0\n");
    EXPECT_EQ(deiceSwitch->suctionGauge(), rig.find<CSuctionGage>("suct"));
    rig.ask(kMessageSetData, "sdic", "st8t", 1, false);
    rig.run(0.1);
    // The state is the minutes left, rounded so that it drops to 0 when less than 6 s remain: 29.9
    // / 60 + 0.9 is about 1.4, cut to 1.
    EXPECT_EQ(deiceSwitch->getState(), 1) << "trunc(29.9 / 60 + 0.9)";
    EXPECT_FLOAT_EQ(pump->getPressure(), 18.0f);
    EXPECT_EQ(rig.airframe.flag, 1) << "de-iced while the gauge reads high";
    // About 6.9 s are left now, and 6.9 / 60 + 0.9 is just above 1.
    rig.run(23.0);
    EXPECT_EQ(deiceSwitch->getState(), 1) << "more than 6 s left";
    // About 4.9 s are left, which gives 0.98 and so 0. A state of 0 therefore does not mean that
    // the cycle is over.
    rig.run(2.0);
    EXPECT_EQ(deiceSwitch->getState(), 0) << "less than 6 s left";
    // Runs past the end of the cycle; only then are the pump's 5 and the cleared airframe flag
    // expected.
    rig.run(5.0);
    EXPECT_EQ(deiceSwitch->getState(), 0);
    EXPECT_FLOAT_EQ(pump->getPressure(), 5.0f);
    EXPECT_EQ(rig.airframe.flag, 0);
}

TEST_F(SurfaceDeiceTest, ACycleThatRunsOutExactlyAtZeroStillEnds) {
    // Steps of 0.5 add up without rounding, unlike steps of 0.1. The time left is then exactly 0
    // and not a little below it, which a check for negative time alone would miss.
    rig.link.step = 0.5;  // 60 steps reach 0 exactly
    load("<st8t>\n0\n");
    rig.ask(kMessageSetData, "sdic", "st8t", 1, false);
    rig.run(30.0);
    // More steps after zero, to show that the finished cycle stays finished.
    rig.run(1.0);
    EXPECT_FLOAT_EQ(pump->getPressure(), 5.0f);
    EXPECT_EQ(rig.airframe.flag, 0);
    EXPECT_EQ(deiceSwitch->remainingTime(), 0.0f);
}

TEST_F(SurfaceDeiceTest, SettingTheTimeRestartsARunningCycleButStartsNoneWhenOff) {
    load("<st8t>\n0\n");
    // The message counts in minutes and the switch stores seconds: 2 becomes 120.
    rig.ask(kMessageSetData, "sdic", "time", 2, false);
    EXPECT_EQ(deiceSwitch->cycleTime(), 120);
    EXPECT_EQ(deiceSwitch->getState(), 0);
    EXPECT_EQ(deiceSwitch->remainingTime(), 0.0f) << "an unwired switch that is off starts no cycle";

    rig.ask(kMessageSetData, "sdic", "st8t", 1, false);
    rig.run(1.0);
    // One second of the cycle is already gone, so 120 rather than 119 shows a restart.
    rig.ask(kMessageSetData, "sdic", "time", 2, false);
    EXPECT_EQ(deiceSwitch->remainingTime(), 120.0f);
    EXPECT_EQ(rig.ask(kMessageGetData, "sdic", "time").intValue(), 2);
    rig.ask(kMessageSetData, "sdic", "time", 0.5);
    EXPECT_EQ(deiceSwitch->cycleTime(), 30) << "a real number of minutes";
    // 1e12 minutes are far beyond a 32-bit number of seconds, so the time has to be limited before
    // it is converted.
    rig.ask(kMessageSetData, "sdic", "time", 1e12);
    EXPECT_EQ(deiceSwitch->cycleTime(), INT32_MAX) << "kept within the seconds it can store";
}

TEST(SurfaceDeice, ADripSystemNeedsNoSuctionGauge) {
    CVacuumRig rig;
    rig.load(CVacuumRig::entry("sdic", "sdic", "<drip>\n<st8t>\n0\n"));
    // The flag is expected without any update: with no pressure to wait for, switching on is
    // enough.
    rig.ask(kMessageSetData, "sdic", "st8t", 1, false);
    EXPECT_EQ(rig.airframe.flag, 1);
    EXPECT_EQ(rig.find<CSurfaceDeice>("sdic")->remainingTime(), 30.0f);
}

class NewerVacuumTest : public ::testing::Test {
protected:
    CVacuumRig rig;
};

TEST_F(NewerVacuumTest, TheIndicatorShowsTheHigherPumpAndLagsToItsOffValueWhenOff) {
    // At 1000 and 2000 rpm the pumps give 3.5 and 5, and the indicator has to follow the higher
    // one.
    rig.load(CVacuumRig::entry("pnup", "pmp1", "<eNum>\n1\n") + CVacuumRig::entry("pnup", "pmp2", "<eNum>\n2\n") +
             CVacuumRig::entry(
                 "vaci", "suct",
                 "<timK>\n2\n<offV>\n1\n" + CVacuumRig::pumpMessage("pmp1") + CVacuumRig::pumpMessage("pmp2")));
    rig.rpm(1, 1000);
    rig.rpm(2, 2000);
    rig.run(10.0);
    auto* indicator = rig.find<CVacuumIndicator>("suct");
    EXPECT_NEAR(indicator->getIndication(), 5.0f, 1e-4f);
    EXPECT_EQ(indicator->suctionState(), CPneumaticSystem::kNormal);
    EXPECT_NEAR(rig.ask(kMessageGetData, "suct", "suct").realValue(), 5.0, 1e-4);
    EXPECT_EQ(rig.ask(kMessageGetData, "suct", "gage").intValue(), 1);
    // Off, the needle moves to the offV value of 1 and not to 0. That is under the lower limit of
    // 4, so the state is low.
    rig.ask(kMessageSetData, "suct", "st8t", 0, false);
    rig.run(10.0);
    EXPECT_NEAR(indicator->getIndication(), 1.0f, 1e-4f);
    EXPECT_EQ(indicator->suctionState(), CPneumaticSystem::kLow);
}

TEST_F(NewerVacuumTest, AConsumerWithoutPumpsGoesByItsOwnActivity) {
    rig.load(CVacuumRig::entry("vaci", "vaci"));
    auto* indicator = rig.find<CVacuumIndicator>("vaci");
    EXPECT_EQ(indicator->suctionState(), CPneumaticSystem::kLow) << "before the first poll";
    // With no pump to ask, suction counts as available because the unit itself is active, even
    // though the pump suction is 0.
    EXPECT_EQ(indicator->suctionAvailable(), 1);
    EXPECT_EQ(indicator->isSuctionNormal(), 1);
    EXPECT_EQ(indicator->pumpSuction(), 0.0f);
    EXPECT_EQ(rig.ask(kMessageGetData, "vaci", "inop").intValue(), 1);
}

TEST_F(NewerVacuumTest, APumpMessageMustBeAnsweredByAPump) {
    const std::string lamp = CVacuumRig::entry("dpnd", "lamp");
    // One message names a unit that does not exist, the other a lamp that exists but is no pump.
    // Both have to end in the same error.
    for (const std::string& pumps : {CVacuumRig::pumpMessage("none"), CVacuumRig::pumpMessage("lamp")}) {
        CVacuumRig fresh;
        EXPECT_FATAL(fresh.load(lamp + CVacuumRig::entry("vaci", "vaci", pumps)),
                     "PneumaticSystem: Unanswered Pump Message");
        // The test goes on after the fatal error, so the indicator can be checked: without a
        // responder it must give 0.
        auto* indicator = fresh.find<CVacuumIndicator>("vaci");
        ASSERT_TRUE(indicator);
        EXPECT_EQ(indicator->pumpMessages()[0]->responder, nullptr) << "no other subsystem is driven as a pump";
        EXPECT_EQ(indicator->pumpSuction(), 0.0f);
    }
}

TEST_F(NewerVacuumTest, TheWingDeiceSwitchRunsCyclesOnAnAirVehicleOnly) {
    rig.load(CVacuumRig::entry("pnup", "pmp1") +
             CVacuumRig::entry("wdic", "wdic", "<st8t>\n0\n" + CVacuumRig::pumpMessage("pmp1")));
    rig.rpm(1, 1500);
    auto* deice = rig.find<CWingDeice>("wdic");
    rig.ask(kMessageSetData, "wdic", "time", 1, false);
    EXPECT_EQ(deice->cycleTime(), 60);
    EXPECT_EQ(deice->remainingTime(), 0.0f) << "off: only the cycle time changes";
    // Switching on starts the cycle at once, but the pump learns of it only when the switch is
    // next updated.
    rig.ask(kMessageSetData, "wdic", "st8t", 1, false);
    EXPECT_EQ(deice->remainingTime(), 60.0f);
    EXPECT_EQ(rig.ask(kMessageGetData, "pmp1", "dIce").intValue(), 0) << "not before the pump is asked again";
    rig.run(0.05);
    EXPECT_EQ(rig.ask(kMessageGetData, "pmp1", "dIce").intValue(), 1);
    rig.run(2.0);
    EXPECT_EQ(rig.airframe.flag, 1);
    // With the steps before, this makes a little over 62 s, past the 60 s of the cycle.
    rig.run(60.0);
    EXPECT_EQ(deice->getState(), 0);
    EXPECT_EQ(rig.airframe.flag, 0);
    EXPECT_FLOAT_EQ(rig.ask(kMessageGetData, "pmp1", "suct").realValue(), 5.0f);

    CVacuumRig ground;
    // Set before the load, because loading is when the kind of vehicle is checked.
    ground.airframe.aircraft = false;
    EXPECT_FATAL(ground.load(CVacuumRig::entry("wdic", "wdic")), "WingDeice: Only for aircraft");
}

TEST(VersionOneNotice, AReadVersionOneSubsystemAsksToBeReplacedWhenTheSettingSaysSo) {
    // Static, because the notice function below captures nothing and could not reach a local
    // variable.
    static std::string shown;
    const VersionOneNotice previous = setVersionOneNotice([](const char* text) { shown = text; });
    const int setting = logEventMessageErrors;
    for (int bits : {0, 4}) {
        shown.clear();
        logEventMessageErrors = bits;
        CSuctionGage gauge;
        readText(gauge, "<bgno>\n<unId>\nvac1\n<endo>\n");
        EXPECT_EQ(shown, bits ? "CSuctionGage: Replace this Subsystem (Id:vac1)" : "");
    }
    // Both settings are global and would otherwise stay changed for later tests.
    logEventMessageErrors = setting;
    setVersionOneNotice(previous);
}

}  // namespace
