#include "core/subsystems/steeringcontrol.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// The control is declared last and therefore destroyed first, while the vehicle and wheels it may
// point to still exist.
class SteeringTest : public ::testing::Test {
protected:
    // The wheels are put in the link before any connect(); a test that wants none clears the
    // pointer before it calls bind().
    SteeringTest() {
        link.wheelBrakeMover = &wheels;
        steering.setOwner(&vehicle);
    }
    // Reading comes before connecting because the text holds the master's address, which connect()
    // needs for its search.
    void bind(const std::string& text) {
        readText(steering, text);
        steering.connect();
    }
    // Returns what the control left in the message, so a set reports the value actually stored:
    // sending 3.0 as the steer gives back 1.0.
    double message(std::uint32_t id, const char* dataTag, double value) {
        EventMessage m = addressed("ster", dataTag);
        m.setRealValue(value);
        EXPECT_EQ(steering.receiveMessage(id, m.group, m), 1) << dataTag;
        return m.realValue();
    }
    ScopedTestVehicleLink link;
    ScopedFlightEvents events;
    CTestBrakes wheels;
    CTestVehicle vehicle;
    CSteeringControl steering;
};

TEST_F(SteeringTest, ARestrictionTakesItsShareOfTheSteerAndTheWheelsFollowTheIndication) {
    // A restriction of 25 leaves 75 percent: 1.0 becomes 0.75 here, and -0.4 becomes -0.3 further
    // down.
    bind("<fail>\n25\n<endo>\n");
    steering.setJoystickInput(1.0);
    steering.updateForcePass(0.1f);
    EXPECT_FLOAT_EQ(steering.getIndication(), 0.75f);
    EXPECT_DOUBLE_EQ(wheels.steering, 0.75);
    EXPECT_DOUBLE_EQ(steering.getPosition(), 1.0);

    // with direct control off the indication still moves but the wheels stay
    EXPECT_EQ(message(kMessageSetData, "drct", 0.0), 0.0);
    steering.setPosition(-0.4);
    steering.updateForcePass(0.1f);
    EXPECT_FLOAT_EQ(steering.getIndication(), -0.3f);
    // This is still the value from the first pass; the second one did not reach the wheels.
    EXPECT_DOUBLE_EQ(wheels.steering, 0.75);
}

TEST_F(SteeringTest, KeyStepsAndSetsStayWithinFullLock) {
    bind("<endo>\n");
    struct Case {
        double start;
        int direction;
        double after;
    };
    // No step is given in the text, so the default of 0.01 applies. The first two cases would pass
    // full lock by 0.005, and the third shows an ordinary step that needs no clamping.
    for (const Case& c : {Case{0.995, 1, 1.0}, Case{-0.995, -1, -1.0}, Case{0.5, 1, 0.51}}) {
        steering.setPosition(c.start);
        if (c.direction > 0)
            steering.increment();
        else
            steering.decrement();
        EXPECT_FLOAT_EQ(static_cast<float>(steering.getPosition()), static_cast<float>(c.after)) << c.start;
    }
    EXPECT_DOUBLE_EQ(message(kMessageSetData, "ster", 3.0), 1.0);
    EXPECT_DOUBLE_EQ(steering.getPosition(), 1.0);
    EXPECT_DOUBLE_EQ(message(kMessageGetData, "ster", 0.0), 1.0);
    steering.setAutopilotInput(-7.0);
    EXPECT_DOUBLE_EQ(steering.getPosition(), -1.0);
    steering.center();
    EXPECT_DOUBLE_EQ(steering.getPosition(), 0.0);
    EXPECT_NEAR(message(kMessageSetData, "step", 0.5), 0.5, 1e-7);  // unclamped
    EXPECT_EQ(steering.isBipolar(), 1);
}

TEST_F(SteeringTest, ASlaveFollowsItsMasterInTheSameUpdate) {
    CRudderControl rudder;
    rudder.setOwner(&vehicle);
    readText(rudder, "<endo>\n");
    vehicle.addReceiver(&rudder);
    bind("<slav>\n1\n<_mr_>\n<bgno>\n<grou>\n'rudr'\n<endo>\n<endo>\n");
    // The rudder is a local that dies before the vehicle, so it must leave the receiver list. This
    // happens ahead of the ASSERT, which returns from the test on failure and would skip the
    // removal.
    vehicle.removeReceiver(&rudder);
    ASSERT_EQ(steering.master(), &rudder);
    rudder.setPosition(0.5);
    // Moves the rudder before the steering pass, so that there is a deflection to follow.
    rudder.follow(1.0f);
    steering.setJoystickInput(-1.0);  // the master overrides the pilot's own steer
    steering.updateForcePass(0.1f);
    EXPECT_FLOAT_EQ(steering.getIndication(), static_cast<float>(rudder.getPosition()));
    // Rules out a match that holds merely because both controls stayed at zero.
    EXPECT_NE(rudder.getPosition(), 0.0);
    EXPECT_DOUBLE_EQ(wheels.steering, steering.getIndication());
}

TEST_F(SteeringTest, TheDescriptionWritesEveryFieldInOrderAndReadsBack) {
    bind("<ster>\n0.25\n<fail>\n10\n<slav>\n1\n<step>\n0.02\n<drct>\n0\n<endo>\n");
    const std::string text = bodyText(steering, "levl");
    const char* const order[] = {"-- Initial Steer (%) --", "-- Initial Restriction --", "-- Slave (0|1) --",
                                 "-- Step --", "-- Direct Control (0|1) --"};
    // Each search starts at the previous match, so a heading that is present but out of order
    // fails too.
    std::size_t at = 0;
    for (const char* line : order) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << text;
        at = found;
    }
    CSteeringControl copy;
    // The body text comes without its closing tag, which the reader needs, so it is added here.
    readText(copy, text + "<endo>\n");
    EXPECT_DOUBLE_EQ(copy.getPosition(), 0.25);
    EXPECT_EQ(copy.restriction(), 10);
    EXPECT_NEAR(copy.getStep(), 0.02, 1e-7);
}

TEST_F(SteeringTest, ACopyKeepsItsSettingsButStartsCentredWithoutAMaster) {
    CRudderControl rudder;
    rudder.setOwner(&vehicle);
    vehicle.addReceiver(&rudder);
    bind("<ster>\n0.25\n<fail>\n10\n<slav>\n1\n<step>\n0.02\n<drct>\n0\n<_mr_>\n<bgno>\n<grou>\n'rudr'\n<endo>\n<endo>\n");
    vehicle.removeReceiver(&rudder);
    ASSERT_EQ(steering.master(), &rudder);
    const std::unique_ptr<CSteeringControl> copy(steering.clone());
    EXPECT_DOUBLE_EQ(copy->getPosition(), 0.0);
    EXPECT_EQ(copy->master(), nullptr);
    EXPECT_EQ(copy->restriction(), 10);
    EXPECT_NEAR(copy->getStep(), 0.02, 1e-7);
    // The copy dropped only the resolved pointer. It still has the master's address to write, and
    // can use it in its own connect().
    EXPECT_NE(bodyText(*copy).find("-- Master Control --"), std::string::npos);
}

TEST_F(SteeringTest, AWrittenDescriptionKeepsItsMaster) {
    CRudderControl rudder;
    rudder.setOwner(&vehicle);
    vehicle.addReceiver(&rudder);
    CSteeringControl written;
    // This control is never connected, so the master text written below comes from the description
    // alone and not from a found rudder.
    readText(written, "<slav>\n1\n<_mr_>\n<bgno>\n<grou>\n'rudr'\n<endo>\n<endo>\n");
    const std::string text = bodyText(written);
    EXPECT_NE(text.find("-- Master Control --"), std::string::npos) << text;
    EXPECT_EQ(bodyText(written, "levl").find("_mr_"), std::string::npos);  // not running state
    bind(text + "<endo>\n");
    vehicle.removeReceiver(&rudder);
    EXPECT_EQ(steering.master(), &rudder);
}

TEST_F(SteeringTest, WithoutWheelsItStillMovesAndWithoutAVehicleItStops) {
    // Must precede bind(), as connect() picks the wheels up from the link.
    link.wheelBrakeMover = nullptr;
    bind("<endo>\n");
    steering.setPosition(0.5);
    steering.updateForcePass(0.1f);
    EXPECT_FLOAT_EQ(steering.getIndication(), 0.5f);
    EXPECT_EQ(wheels.steerings, 0);
    // No owner has been set, so there is no vehicle to search.
    CSteeringControl alone;
    EXPECT_FATAL(alone.connect(), "SteeringControl: No Wheels");
}

TEST(ThrustPitch, AKeyStepStartsFromTheIndicationNotTheCommand) {
    CThrustPitchControl pitch;
    readText(pitch, "<timK>\n1\n<endo>\n");
    pitch.setStep(0.1);
    pitch.setPosition(1.0);
    // The lag rate of 1 over a step of 0.5 closes half the gap: 0 + (1.0 - 0) * 0.5 = 0.5.
    pitch.updateForcePass(0.5f);  // half way
    EXPECT_FLOAT_EQ(pitch.getIndication(), 0.5f);
    pitch.increment();
    // 0.5 + 0.1; a step from the command would have been clamped at 1.0.
    EXPECT_FLOAT_EQ(pitch.value(), 0.6f);
    pitch.setPosition(-5.0);
    EXPECT_FLOAT_EQ(pitch.value(), -1.0f);
    EXPECT_EQ(pitch.isBipolar(), 1);
    EXPECT_EQ(pitch.forcePassFlag(), 1);
}

}  // namespace
