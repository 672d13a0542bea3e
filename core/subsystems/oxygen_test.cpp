/*
 * Checks the bottle's use over time and the locator's reaction to speed changes, along with the
 * messages and saved text of both. The bottle is polled through its update period, as a caller
 * with a timer would do, while the locator is polled directly with a chosen step. A test vehicle
 * with a settable airspeed stands in as the locator's owner. Several tests carry state from one
 * step or table row to the next, so their order matters.
 */
#include "core/subsystems/oxygen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

// A vehicle whose true airspeed the test sets.
class COxygenTestVehicle : public CTestVehicle {
public:
    void setSpeed(double feetPerSecond) { airspeed_ = feetPerSecond; }
};

// Polls only if the period has run out, and returns the step used so that a test can see whether a
// poll took place.
float pollOxygenFor(CSubsystem& subsystem, float seconds) {
    float step = subsystem.periodStep(seconds);
    if (step > 0.0f) subsystem.poll(step);
    return step;
}

TEST(Oxygen, ANewBottleIsFullAndUpdatesOnceAMinuteAndItsCopyTakesNoFlowRange) {
    COxygen oxygen;
    EXPECT_FLOAT_EQ(oxygen.supply(), 20.0f);
    EXPECT_FLOAT_EQ(oxygen.remaining(), 20.0f);
    EXPECT_FLOAT_EQ(oxygen.fullPressure(), 1850.0f);
    EXPECT_FLOAT_EQ(oxygen.updatePeriod(), 60.0f);
    EXPECT_FLOAT_EQ(oxygen.updateCountdown(), 60.0f);
    EXPECT_EQ(oxygen.getHardware(), hardware::GAUGE);
    EXPECT_EQ(oxygen.getState(), 1);

    // Each value differs from its default, so the copy shows which ones were carried over. The
    // range 1..5 must not be: the copy keeps 0..10 from its own construction.
    readText(oxygen, "<minr>\n1\n<maxr>\n5\n<rate>\n2\n<full>\n40\n<fill>\n30\n<pres>\n2000\n<open>\n<endo>\n");
    const std::unique_ptr<COxygen> copy(oxygen.clone());
    EXPECT_FLOAT_EQ(copy->minimumRate(), 0.0f);
    EXPECT_FLOAT_EQ(copy->maximumRate(), 10.0f);
    EXPECT_FLOAT_EQ(copy->flowRate(), 2.0f);
    EXPECT_FLOAT_EQ(copy->supply(), 40.0f);
    EXPECT_FLOAT_EQ(copy->remaining(), 30.0f);
    EXPECT_FLOAT_EQ(copy->fullPressure(), 2000.0f);
    EXPECT_EQ(copy->valveOpen(), 1);
}

TEST(Oxygen, AnHourWithTheValveOpenUsesTheFlowAndThePressureFollows) {
    COxygen oxygen;
    readText(oxygen, "<open>\n<endo>\n");
    oxygen.prepareMessages();
    // Sixty polls of 0.075 cu.ft use 4.5 of the 20 cu.ft, which leaves 15.5. The assertion also
    // proves that each minute really led to a poll.
    for (int minute = 0; minute < 60; ++minute) ASSERT_FLOAT_EQ(pollOxygenFor(oxygen, 60.0f), 60.0f);
    EXPECT_NEAR(oxygen.remaining(), 15.5f, 1e-4f);
    // 1850 * 15.5 / 20 = 1433.75. The target falls by about 6.9 psi a minute, so this tolerance
    // also requires the lagged indication to have caught up.
    EXPECT_NEAR(oxygen.getIndication(), 1433.75f, 0.01f);

    // Off, the supply stays and the gauge drops to its off value; closed, nothing is used.
    oxygen.setState(0);
    // The valve is still open here, so it is the inactive state alone that stops the use.
    pollOxygenFor(oxygen, 60.0f);
    EXPECT_NEAR(oxygen.remaining(), 15.5f, 1e-4f);
    EXPECT_FLOAT_EQ(oxygen.getIndication(), 0.0f);
    oxygen.setState(1);
    EventMessage close = addressed("oxyg", "valv");
    close.setIntValue(0);
    ASSERT_EQ(oxygen.receiveMessage(kMessageSetData, close.group, close), 1);
    // Now the reverse: active again, but with the valve closed.
    pollOxygenFor(oxygen, 60.0f);
    EXPECT_NEAR(oxygen.remaining(), 15.5f, 1e-4f);
    // An empty bottle stays at 0.
    oxygen.refill();
    EXPECT_EQ(oxygen.hasOxygen(), 1);
    // At this rate one minute would use about 1667 cu.ft, far more than the 20 in the bottle. The
    // tag also reopens the valve closed above.
    readText(oxygen, "<rate>\n100000\n<open>\n<endo>\n");
    pollOxygenFor(oxygen, 60.0f);
    EXPECT_FLOAT_EQ(oxygen.remaining(), 0.0f);
    EXPECT_EQ(oxygen.hasOxygen(), 0);
}

TEST(Oxygen, MessagesReadAndSetTheFlowWithinItsRange) {
    COxygen oxygen;
    // 5 of 20 cu.ft makes the 'pcnt' answer 0.25.
    readText(oxygen, "<fill>\n5\n<endo>\n");
    using Case = SRealMessageCase;
    // The rows share one bottle. Setting 'pctr' to 0.25 answers the rate 2.5, and the question
    // after it answers the fraction 0.25 again. 'flow' takes and answers the rate itself. The last
    // row has an unknown tag and gets the state, 1.
    const Case cases[] = {
        {kMessageSetData, "pctr", 1.5, 10.0},  {kMessageSetData, "pctr", -1.0, 0.0},
        {kMessageSetData, "pctr", 0.25, 2.5},  {kMessageGetData, "pctr", 0.0, 0.25},
        {kMessageSetData, "flow", 7.0, 7.0},   {kMessageGetData, "flow", 0.0, 7.0},
        {kMessageGetData, "pcnt", 0.0, 0.25},  {kMessageSetData, "valv", 1.0, 1.0},
        {kMessageGetData, "valv", 0.0, 1.0},   {kMessageGetData, "xxxx", 0.0, 1.0},  // the state
    };
    for (const Case& c : cases) {
        EventMessage m = addressed("oxyg", c.dataTag);
        m.setRealValue(c.value);
        ASSERT_EQ(oxygen.receiveMessage(c.id, m.group, m), 1) << c.dataTag;
        EXPECT_NEAR(m.realValue(), c.answer, 1e-6) << c.dataTag << " " << c.value;
    }
    // Any other set is taken and changes nothing.
    EventMessage other = addressed("oxyg", "xxxx");
    // 0 differs from the state of 1, so a set that reached the state would show.
    other.setIntValue(0);
    EXPECT_EQ(oxygen.receiveMessage(kMessageSetData, other.group, other), 1);
    EXPECT_EQ(oxygen.getState(), 1);
    // Taken without a reply: nobody is entered as responder.
    EXPECT_EQ(other.responder, nullptr);
}

TEST(Oxygen, TheSituationKeepsTheSupplyAndValveAndTheVehicleTheBottle) {
    COxygen oxygen;
    // 12.5 differs from the default of 20, so the value read back further down must come from the
    // saved text.
    readText(oxygen, "<fill>\n12.5\n<open>\n<endo>\n");
    const std::string saved = bodyText(oxygen, "levl");
    EXPECT_NE(saved.find("-- Oxygen Supply Remaining (cu.ft) --"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<open>"), std::string::npos);
    // The rate belongs to the vehicle and must stay out of a situation.
    EXPECT_EQ(saved.find("<rate>"), std::string::npos);
    COxygen back;
    readText(back, saved + "<endo>\n", "levl");
    EXPECT_FLOAT_EQ(back.remaining(), 12.5f);
    EXPECT_EQ(back.valveOpen(), 1);
    const std::string vehicle = bodyText(oxygen, "sveh");
    for (const char* comment : {"-- Oxygen Supply Rate (cu.ft/hr) --", "-- Oxygen Supply (cu.ft) --",
                                "-- Oxygen Supply Pressure (psi) --"})
        EXPECT_NE(vehicle.find(comment), std::string::npos) << comment;
    EXPECT_EQ(vehicle.find("<fill>"), std::string::npos);
}

// ---- emergency locator ----

class EmergencyLocatorTest : public ::testing::Test {
protected:
    // Poll takes the airspeed from the owner; without one it would see 0 throughout.
    EmergencyLocatorTest() { elt.setOwner(&vehicle); }
    // Polls once after the speed changed by `drop` ft/s over dt.
    void decelerate(double from, double drop, float dt) {
        vehicle.setSpeed(from);
        float step = dt;
        // This first poll stores `from` as the speed to compare with; the second one judges the
        // drop.
        elt.poll(step);
        vehicle.setSpeed(from - drop);
        elt.poll(step);
    }
    // Hardware 0 is enough for most calls, since the locator matches by unit and looks at the
    // hardware only for a question with neither of its own tags. The answer comes back in the same
    // message.
    std::int32_t send(std::uint32_t id, const char* tag, std::int32_t value, std::int32_t hardware = 0) {
        EventMessage m = addressed("elts", tag, hardware);
        m.setIntValue(value);
        EXPECT_EQ(elt.receiveMessage(id, m.group, m), 1) << tag;
        return m.intValue();
    }
    // Declared before the locator, so it is destroyed after it and the locator's owner outlives
    // it.
    COxygenTestVehicle vehicle;
    CEmergencyLocator elt;
};

TEST_F(EmergencyLocatorTest, ANewLocatorIsInAutoAndOff) {
    EXPECT_EQ(elt.switchPosition(), CEmergencyLocator::kAuto);
    EXPECT_EQ(elt.isTriggered(), 0);
    EXPECT_EQ(elt.getState(), 0);
    EXPECT_EQ(elt.getHardware(), hardware::SWITCH);
    EXPECT_EQ(elt.silentState(), 0);
    EXPECT_FLOAT_EQ(elt.decelerationLimit(), 1.0f);
}

TEST_F(EmergencyLocatorTest, InAutoADecelerationBeyondTheLimitSetsItOff) {
    struct Case {
        const char* description;
        double drop;  // ft/s in 0.1 s
        std::int32_t triggered;
    };
    // The drops lie just below and just above each limit. With 3 g the limit is 3 * 32.174 =
    // 96.522 ft/s², between 9.6 / 0.1 = 96 and 9.7 / 0.1 = 97. The last drop is 500 ft/s² and
    // would set it off in AUTO.
    const Case cases[] = {
        {"", 0.09, 0},                 // 0.9 ft/s²
        {"", 0.11, 1},                 // 1.1 ft/s²: above the default limit
        {"<gLim>\n3\n", 9.6, 0},       // 96 ft/s² below 96.522
        {"<gLim>\n3\n", 9.7, 1},       // 97 ft/s²
        {"<gLim>\n3\n<eltS>\n0\n", 50.0, 0},  // ON: the poll judges nothing
    };
    for (const Case& c : cases) {
        // A new locator for each case, because a flag once set would stay set for the cases after
        // it.
        CEmergencyLocator fresh;
        fresh.setOwner(&vehicle);
        readText(fresh, std::string(c.description) + "<endo>\n");
        vehicle.setSpeed(200.0);
        float step = 0.1f;
        // Going from the initial 0 to 200 is a gain in speed, so this poll sets nothing off and
        // only stores 200.
        fresh.poll(step);
        vehicle.setSpeed(200.0 - c.drop);
        fresh.poll(step);
        EXPECT_EQ(fresh.isTriggered(), c.triggered) << c.description << c.drop;
    }
    readText(elt, "<gLim>\n3\n<endo>\n");
    EXPECT_NEAR(elt.decelerationLimit(), 96.522f, 1e-3f);
}

TEST_F(EmergencyLocatorTest, AStepOfNoTimeIsSkipped) {
    vehicle.setSpeed(200.0);
    float none = 0.0f;
    elt.poll(none);  // no division: nothing judged, the speed not taken
    vehicle.setSpeed(0.0);
    elt.poll(none);
    EXPECT_EQ(elt.isTriggered(), 0);
    float step = 1.0f;
    elt.poll(step);  // the first speed taken is 0: from 0 to 0 is no deceleration
    EXPECT_EQ(elt.isTriggered(), 0);
    // The rise from 0 to 100 does nothing; the drop of 50 ft/s² then exceeds the default limit of
    // 1. This shows that the skipped steps did not stop the detection.
    decelerate(100.0, 50.0, 1.0f);
    EXPECT_EQ(elt.isTriggered(), 1);
}

TEST_F(EmergencyLocatorTest, TheLightTagMovesOnlyTheFlagAndTheSwitchTagMovesTheSwitch) {
    // The steps build on each other. RESET sets the flag, which the next lines clear and set again
    // through '_lt_' without moving the switch.
    EXPECT_EQ(send(kMessageSetData, "_sw_", 2), CEmergencyLocator::kReset);
    EXPECT_EQ(elt.isActivated(), 1);
    EXPECT_EQ(send(kMessageSetData, "_lt_", 0), 0);
    EXPECT_EQ(elt.switchPosition(), CEmergencyLocator::kReset);
    EXPECT_EQ(send(kMessageSetData, "_lt_", 1), 1);
    EXPECT_EQ(send(kMessageSetData, "_sw_", 1), CEmergencyLocator::kAuto);
    EXPECT_EQ(elt.isActivated(), 1);  // AUTO leaves the flag
    // A tag other than '_lt_' moves the switch on a set, but 7 is no position, so the answer is
    // the AUTO set before.
    EXPECT_EQ(send(kMessageSetData, "xxxx", 7), CEmergencyLocator::kAuto);  // no such position
    // The same tag with a valid position does move it, and ON clears the flag.
    EXPECT_EQ(send(kMessageSetData, "xxxx", 0), CEmergencyLocator::kOn);
    EXPECT_EQ(elt.isActivated(), 0);
    // Flag 1 and switch 0 now differ, so the answers below show which of the two was read.
    elt.setActivated(1);
    EXPECT_EQ(send(kMessageGetData, "_lt_", 0), 1);
    EXPECT_EQ(send(kMessageGetData, "_sw_", 0), CEmergencyLocator::kOn);
    // Other tags answer by the hardware word.
    EXPECT_EQ(send(kMessageGetData, "xxxx", 0, hardware::SWITCH), CEmergencyLocator::kOn);
    // Same tag as the line above; only the hardware changes the answer from the switch to the
    // flag.
    EXPECT_EQ(send(kMessageGetData, "xxxx", 0, hardware::LIGHT), 1);
}

TEST_F(EmergencyLocatorTest, TheSituationKeepsTheSwitchAndTheVehicleTheLimitInG) {
    readText(elt, "<gLim>\n3\n<eltS>\n2\n<endo>\n");
    const std::string saved = bodyText(elt, "levl");
    EXPECT_NE(saved.find("-- ELT Switch State (0=On|1=Auto|2=Reset) --"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("gLim"), std::string::npos);
    const std::string vehicleText = bodyText(elt, "sveh");
    EXPECT_NE(vehicleText.find("-- G Limit --"), std::string::npos);
    CEmergencyLocator back;
    // The limit goes from g to ft/s², out as g and in again, so both factors have to agree for
    // 96.522 to return.
    readText(back, vehicleText + "<endo>\n");
    EXPECT_NEAR(back.decelerationLimit(), 96.522f, 1e-3f);
    const std::unique_ptr<CEmergencyLocator> copy(elt.clone());
    // RESET is not the default position, so it can only have come from the source.
    EXPECT_EQ(copy->switchPosition(), CEmergencyLocator::kReset);
    EXPECT_NEAR(copy->decelerationLimit(), 96.522f, 1e-3f);
}

}  // namespace
