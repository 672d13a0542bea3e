/*
 * Flies a cabin through pressure changes in 0.1 s polls and checks its rate limit, target, warning
 * and messages, then moves a cowl flap in the same manner. Each fixture puts its test engines into
 * the vehicle link and sets the owner before the object is read, prepared and connected. The
 * cabin's outside pressure comes from the test vehicle, so a test changes altitude by changing one
 * number.
 */
#include "core/subsystems/pressurization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/object/eventmsg.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/subsystems/cowlflap.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

// Static pressure in inches of mercury at a few altitudes of the standard day.
double standardInHg(double feet) {
    // Divides by the factor the cabin multiplies by, so a vehicle at 8000 ft has the same outside
    // pressure as a cabin selected to 8000 ft.
    CAir air;
    air.setAltitude(feet);
    return air.getPressure() / 144.0 / 0.491120541;
}

class CabinVehicle : public CTestVehicle {
public:
    double staticPressure() const override { return inHg; }
    bool isOnGround() const override { return ground; }
    double inHg = 29.92;
    bool ground = false;
};

class PressurizationTest : public ::testing::Test {
protected:
    PressurizationTest() {
        link.engines = &engines;
        engines.criticalRunning = true;
        cabin.setOwner(&vehicle);
    }
    void bind(const std::string& description) {
        // Reading comes first because prepareMessages derives the warning pressure from it. That
        // call also sets the cabin to the outside pressure, so a test that wants another start
        // sets it after bind.
        readText(cabin, description + "<endo>\n");
        cabin.prepareMessages();
        cabin.connect();
    }
    void flyAt(double feet, int seconds) {
        vehicle.inHg = standardInHg(feet);
        // The outside jumps to the new altitude at once and only the cabin moves gradually.
        // largestStep runs over all flights of a test.
        for (int i = 0; i < seconds * 10; ++i) {
            float dt = 0.1f;
            const float before = cabin.cabinPressure();
            cabin.poll(dt);
            largestStep = std::fmax(largestStep, std::fabs(cabin.cabinPressure() - before));
        }
    }

    ScopedTestVehicleLink link;
    CTestEngineManager engines{1};
    CabinVehicle vehicle;
    CPressurization cabin;
    double largestStep = 0.0;
};

TEST_F(PressurizationTest, SelectedRateLimitsTheCabinChange) {
    bind("<swCP>\n<swPC>\n<cAlt>\n8000\n");
    vehicle.inHg = standardInHg(0.0);
    cabin.setCabinPressure(static_cast<float>(standardInHg(0.0) * 0.491120541));
    // The target of 10.92 psi is some 3.8 psi away, while 60 s allow only 0.25 psi, so the rate
    // limit holds throughout.
    flyAt(4000.0, 60);
    // 500 ft/min: at most 0.0041667 psi per second, 0.00041667 per 0.1 s step.
    EXPECT_LE(largestStep, 0.0041667 * 0.1 + 1e-6);
    EXPECT_GT(largestStep, 0.0041667 * 0.1 * 0.9);
    EXPECT_NEAR(cabin.cabinClimbRate(), 500.0, 25.0);  // climbing cabin
}

TEST_F(PressurizationTest, CabinHoldsItsAltitudeThenTheLargestDifferential) {
    bind("<swCP>\n<swPC>\n<cAlt>\n8000\n<rate>\n60000\n");
    const double selectedPsi = standardInHg(8000.0) * 0.491120541;
    // 60000 ft/min allows 0.5 psi per second, enough to settle in each 10 s stage. Up to 8000 ft
    // the cabin goes with the outside, then stays at 10.92 psi; at 20000 ft the differential is
    // about 4.2, still under the limit.
    for (double feet = 1000.0; feet <= 20000.0; feet += 1000.0) flyAt(feet, 10);  // a climb
    EXPECT_NEAR(cabin.cabinPressure(), selectedPsi, 1e-3);
    EXPECT_NEAR(cabin.getCabinAltitude(), 8000.0, 30.0);
    flyAt(41000.0, 30);
    EXPECT_NEAR(cabin.getDifferentialPressure(), 5.5, 1e-3);
    flyAt(2000.0, 30);  // below the selected altitude: the outside pressure, never below it
    EXPECT_NEAR(cabin.getDifferentialPressure(), 0.0, 1e-3);
}

TEST_F(PressurizationTest, WithoutPressurizingTheCabinOnlyLosesPressure) {
    bind("<swCP>\n<cAlt>\n8000\n<rate>\n60000\n");  // not enabled
    cabin.setCabinPressure(10.0f);
    flyAt(0.0, 10);  // outside higher: stays
    EXPECT_FLOAT_EQ(cabin.cabinPressure(), 10.0f);
    // Outside falls to about 4.36 psi, so the limit allows 9.86 and only 0.14 psi is lost; the
    // later descent must not bring it back.
    flyAt(30000.0, 30);  // falls, down to the largest differential
    EXPECT_NEAR(cabin.cabinPressure(), standardInHg(30000.0) * 0.491120541 + 5.5, 1e-3);
    flyAt(1000.0, 30);
    EXPECT_NEAR(cabin.cabinPressure(), standardInHg(30000.0) * 0.491120541 + 5.5, 1e-3);
}

TEST_F(PressurizationTest, WarningIsPostedOncePerCrossing) {
    ScopedFlightEvents events;
    bind("<swPC>\n<rate>\n60000\n");  // press switch off: the cabin follows the outside
    auto pressSwitch = [this](int norm) {
        EventMessage m = addressed("pzat", "swCP");
        m.setIntValue(norm);
        cabin.receiveMessage(kMessageSetData, m.group, m);
    };
    flyAt(5000.0, 60);
    flyAt(15000.0, 60);
    // Another 10 s below the warning pressure must add no event, so the final count of 2 stands
    // for two crossings.
    flyAt(15000.0, 10);
    EXPECT_EQ(cabin.warningAnnouncer().getValue(), 1);
    events.expireAll();
    pressSwitch(1);  // pressurized again: the cabin comes down to sea level less the limit
    flyAt(5000.0, 60);
    EXPECT_EQ(cabin.warningAnnouncer().getValue(), 0);
    pressSwitch(0);
    // With the switch off the cabin loses 0.0833 psi per second, so from 14.7 psi it passes 10.11
    // after about 55 of these 60 s.
    flyAt(15000.0, 60);
    EXPECT_EQ(events.logBook.count("hcaw"), 2);
}

TEST_F(PressurizationTest, SelectionsAndFiguresByMessage) {
    bind("");
    EventMessage set = addressed("pzat", "altS");
    set.setIntValue(6000);
    ASSERT_EQ(cabin.receiveMessage(kMessageSetData, set.group, set), 1);
    EXPECT_EQ(set.intValue(), 6000);
    const std::string state = bodyText(cabin, "levl");
    EXPECT_NE(state.find("<cAlt> -- Selected Cabin Altitude --\n6000"), std::string::npos) << state;
    EXPECT_EQ(bodyText(cabin, "sveh").find("difP"), std::string::npos);
    EventMessage altitude = addressed("pzat", "cAlt");
    altitude.setRealValue(0.0);
    ASSERT_EQ(cabin.receiveMessage(kMessageGetData, altitude.group, altitude), 1);
    EXPECT_NEAR(altitude.realValue(), 0.0, 50.0);  // the cabin starts at the outside pressure
}

TEST_F(PressurizationTest, AZeroStepChangesNothing) {
    bind("<swCP>\n<swPC>\n");
    const float before = cabin.cabinPressure();
    float dt = 0.0f;
    // Without poll's early return this step would divide by zero.
    cabin.poll(dt);
    EXPECT_EQ(cabin.cabinPressure(), before);
    EXPECT_FALSE(std::isnan(cabin.cabinClimbRate()));
}

class CowlFlapTest : public ::testing::Test {
protected:
    CowlFlapTest() {
        link.engines = &engines;
        cowl.setOwner(&vehicle);
        readText(cowl, "<ratK>\n0.5\n<timK>\n0.5\n<endo>\n");
        cowl.prepareMessages();
        cowl.connect();
    }
    void toggle(int value) {
        EventMessage m = addressed("cowl", "togl");
        m.setIntValue(value);
        cowl.receiveMessage(kMessageSetData, m.group, m);
    }
    void run(float seconds) {
        // The small margin keeps rounding in the summed time from adding a step: 1 s is ten steps.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            float dt = 0.1f;
            cowl.poll(dt);
        }
    }

    ScopedTestVehicleLink link;
    CTestEngineManager engines{1};
    CTestVehicle vehicle;
    CCowlFlap cowl;
};

TEST_F(CowlFlapTest, TogglesAlternateAndZeroStops) {
    toggle(1);
    EXPECT_EQ(cowl.moveDirection(), 1);
    run(1.0f);  // half open at 0.5 per second
    EXPECT_NEAR(cowl.getCowlPosition(), 0.5f, 1e-4f);
    toggle(0);
    run(1.0f);
    EXPECT_NEAR(cowl.getCowlPosition(), 0.5f, 1e-4f);
    toggle(1);
    EXPECT_EQ(cowl.moveDirection(), -1);
    // Closing from 0.5 takes 1 s; the other second shows that the position stops at 0.
    run(2.0f);
    EXPECT_EQ(cowl.getCowlPosition(), 0.0f);
    toggle(1);
    EXPECT_EQ(cowl.moveDirection(), 1);
}

TEST_F(CowlFlapTest, UnpoweredFlapsStayAndASetPositionReachesTheEngine) {
    toggle(1);
    cowl.setActive(0);
    run(1.0f);
    EXPECT_EQ(cowl.getCowlPosition(), 0.0f);
    EventMessage set = addressed("cowl", "flap");
    // 1.7 is cut to 1, the reply carries the cut value, and the set works although the flap is
    // inactive.
    set.setRealValue(1.7);
    cowl.receiveMessage(kMessageSetData, set.group, set);
    EXPECT_EQ(set.realValue(), 1.0);
    EXPECT_EQ(cowl.getCowlPosition(), 1.0f);
}

}  // namespace
