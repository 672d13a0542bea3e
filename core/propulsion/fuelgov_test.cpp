/*
 * Pins down the governor's arithmetic with hand-worked numbers, then its saved state and the
 * lookup of fuel grades. The step tests set the public fields directly and follow flow from one
 * call to the next, so the order of the calls is part of each check. Tables and grades are read
 * from text, as in a description.
 */
#include "core/propulsion/fuelgov.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/base/testing/streamtext.h"
#include "core/math/simutil.h"

namespace {

TEST(FuelGovernor, ErrorLimitClampsTheProportionalTermOnly) {
    CFuelGovernor g;
    g.errorLimit = 50.0;
    g.proportionalGain = 1.0;
    g.derivativeGain = 0.5;
    g.maxFlow = 1e6;
    g.command = 200.0;
    g.minFlow = -1e6;
    g.step(1.0, 0.1);
    // P: 0.1 x 50; D: 0.5 x (0 - 200), the full change of the error
    EXPECT_DOUBLE_EQ(g.flow, 0.1 * 50.0 + 0.5 * -200.0);
    EXPECT_DOUBLE_EQ(g.lastError, 200.0);
    // Clears flow and drops the derivative to leave the clamped term alone: 0.1 x 50 = 5, and then
    // gain 2 adds 10 to make 15.
    g.flow = 0.0;
    g.derivativeGain = 0.0;
    g.step(1.0, 0.1);
    EXPECT_DOUBLE_EQ(g.flow, 5.0);  // the flow integrates the clamped error
    g.step(2.0, 0.1);
    EXPECT_DOUBLE_EQ(g.flow, 15.0);
}

// Each step wants far more than the limits allow. The first adds 1000 and is cut to 0, since both
// limits are still 0; the next stops at 300, and reserve lifts that to 400. The negative command
// then asks for 400 - 10000 and ends on the high idle limit of 80.
TEST(FuelGovernor, FlowStaysWithinTheSchedulesAndIsZeroWithoutThem) {
    CFuelGovernor g;
    g.proportionalGain = 10.0;
    g.command = 100.0;
    g.step(1.0, 1.0);
    EXPECT_DOUBLE_EQ(g.flow, 0.0);
    g.minFlow = 50.0;
    g.minFlowHigh = 80.0;
    g.maxFlow = 300.0;
    g.maxFlowReserve = 400.0;
    g.step(1.0, 1.0);
    EXPECT_DOUBLE_EQ(g.flow, 300.0);
    g.reserve = 1;
    g.step(1.0, 1.0);
    EXPECT_DOUBLE_EQ(g.flow, 400.0);
    g.command = -1000.0;
    std::memcpy(g.idleSchedule, "_HI_", 5);
    g.step(1.0, 1.0);
    EXPECT_DOUBLE_EQ(g.flow, 80.0);
    EXPECT_DOUBLE_EQ(g.getFlow(0), 80.0 / 3600.0);
}

TEST(FuelGovernor, ThrottleScheduleCommandsAndGainScales) {
    CFuelGovernor g;
    readFromText(g,
                 "<bgno>\n<gain>\n2\n0\n<mnff>\n0\n0\n<mxff>\n1000\n1000\n"
                 "<tblT>\n<bgno>\n<fmt1>\n0 100\n1 500\n<endf>\n<endo>\n"
                 "<tblG>\n<bgno>\n<fmt1>\n0 1\n1 3\n<endf>\n<endo>\n<endo>\n");
    g.prepare();
    // Halfway between the table points the command is 100 + 0.5 x 400 = 300 and the gain 1 + 0.5 x
    // 2 = 2. The error is 300 - 250 = 50, so flow becomes 100, well below its limit of 1000.
    g.throttleInput = 0.5;
    g.feedback = 250.0;
    g.stepFromThrottle(0.5);
    EXPECT_DOUBLE_EQ(g.command, 300.0);
    EXPECT_DOUBLE_EQ(g.flow, 0.5 * 2.0 * (2.0 * 50.0));
    CFuelGovernor none;
    none.stepFromThrottle(1.0);
    EXPECT_DOUBLE_EQ(none.flow, 0.0);
}

// The first trip proves that an absent tag leaves reserve at its default of 0; the second, that a
// present one sets it along with the idle code.
TEST(FuelGovernor, SavedStateRoundTripsAndWritesNoReserveWhileOff) {
    CFuelGovernor g;
    g.flow = 120.5;
    g.throttleInput = 0.25;
    g.feedback = 33.0;
    const std::string off = writeToText(g, "levl");
    EXPECT_EQ(off.find("rsrv"), std::string::npos);
    EXPECT_NE(off.find("<idle> -- Idle Mode --"), std::string::npos);
    CFuelGovernor back;
    readFromText(back, off, "levl");
    EXPECT_EQ(back.reserve, 0);
    EXPECT_DOUBLE_EQ(back.flow, 120.5);
    EXPECT_DOUBLE_EQ(back.throttleInput, 0.25);
    EXPECT_STREQ(back.idleSchedule, "_LO_");
    g.reserve = 1;
    std::memcpy(g.idleSchedule, "_HI_", 5);
    CFuelGovernor on;
    readFromText(on, writeToText(g, "levl"), "levl");
    EXPECT_EQ(on.reserve, 1);
    EXPECT_STREQ(on.idleSchedule, "_HI_");
}

TEST(EngineFuelData, FindsGradesAndRemembersTheLastOne) {
    CEngineFuelDataSet set;
    readFromText(set,
                 "<bgno>\n<data>\n<bgno>\n<grad>\nAVGAS_100LL\n<powf>\n1\n<wear>\n1\n<endo>\n"
                 "<data>\n<bgno>\n<grad>\nAUTOMOTIVE\n<powf>\n0.9\n<wear>\n1.5\n<endo>\n<endo>\n");
    ASSERT_EQ(set.count(), 2u);
    const CEngineFuelData* e = set.findGrade(parseFuelGrade("AUTOMOTIVE"));
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->powerFactor, 0.9f);
    EXPECT_EQ(set.findGrade(parseFuelGrade("AUTOMOTIVE")), e);
    // Two lookups of one grade count one walk, as the second is answered from memory.
    EXPECT_EQ(set.searches, 1);
    // Leaves the set with nothing remembered; the copy must still hold both entries.
    EXPECT_EQ(set.findGrade(parseFuelGrade("JET_A")), nullptr);
    std::unique_ptr<CEngineFuelDataSet> copy(set.clone());
    EXPECT_EQ(copy->count(), 2u);
}

}  // namespace
