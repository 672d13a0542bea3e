#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/flight/airplane.h"
#include "core/sim/simobject.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/brakecontrol.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/gearcontrol.h"
#include "support/tag.h"

namespace {

// The airplane's keys at a steady 60 frames a second.
class AirplaneKeys : public ::testing::Test {
protected:
    std::int32_t previousStep_ = frameStep;
    CAirplane plane_;
    void SetUp() override { frameStep = 65536 / 60; }
    void TearDown() override { frameStep = previousStep_; }
    void key(const char* tag) { plane_.airplaneKey(makeTag(tag)); }
    // The frame's control pass, which moves the key repeat's clock on by the frame step.
    void endFrame() { plane_.readControls(); }
};

TEST_F(AirplaneKeys, AHeldElevatorKeyStepsAfterAnEighthOfASecondAndThenEveryEighth) {
    CElevatorControl elevator;
    plane_.associateSubsystem(&elevator);
    std::vector<int> stepsAt;
    double last = elevator.getPilotInput();
    for (int call = 1; call <= 24; ++call) {
        key("adel");
        endFrame();
        if (elevator.getPilotInput() != last) stepsAt.push_back(call);
        last = elevator.getPilotInput();
    }
    // 8 frames of 1092/65536 s are the first sum above 8192.
    EXPECT_EQ(stepsAt, (std::vector<int>{8, 16, 24}));
    EXPECT_GT(elevator.getPilotInput(), 0.0);
    key("auel");  // same group: it carries on from the elevator's sum, which was reset
    EXPECT_DOUBLE_EQ(elevator.getPilotInput(), last);
}

TEST_F(AirplaneKeys, AileronTrimLeftAndRightHeldTogetherStepIndependently) {
    CAileronTrimControl trim;
    plane_.associateSubsystem(&trim);
    int changes = 0;
    double last = trim.position();
    for (int frame = 1; frame <= 8; ++frame) {
        key("atal");
        key("atar");
        endFrame();
        if (trim.position() != last) ++changes;
        last = trim.position();
    }
    // Sharing one sum they would each have stepped after four frames; apart, both step on the
    // eighth, and cancel.
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(trim.position(), 0.0);
    for (int frame = 1; frame <= 8; ++frame) {
        key("atar");
        endFrame();
    }
    EXPECT_GT(trim.position(), 0.0);
}

// The keyboard repeats a held key 25 times a second whatever the frame rate: two seconds of
// holding step the elevator about 14 times at 15, 30 and 60 frames a second alike. Counting a
// frame step per repeat stepped it to its stop (20 times), 12 and 6 times.
TEST_F(AirplaneKeys, AHeldKeyStepsEightTimesASecondWhateverTheFrameRate) {
    for (const int rate : {15, 30, 60}) {
        CAirplane plane;
        CElevatorControl elevator;
        plane.associateSubsystem(&elevator);
        frameStep = 65536 / rate;
        int steps = 0, presses = 0;
        double last = elevator.getPilotInput();
        for (int frame = 0; frame < 2 * rate; ++frame) {
            // The repeats that came in since the last frame, every 1/25 s.
            for (; presses * rate < (frame + 1) * 25; ++presses) plane.airplaneKey(makeTag("adel"));
            plane.readControls();
            if (elevator.getPilotInput() != last) ++steps;
            last = elevator.getPilotInput();
        }
        EXPECT_GE(steps, 13) << rate << " frames a second";
        EXPECT_LE(steps, 16) << rate << " frames a second";
    }
}

TEST_F(AirplaneKeys, WheelBrakesStepTheAirBrakeOnlyAboveThirtyKnots) {
    CAirBrakeControl airBrake;
    plane_.associateSubsystem(&airBrake);
    const int previous = coupleAirbrakeToBrake;
    struct Case {
        double speed;
        int coupled;
        double expected;
    } cases[] = {{50.0, 1, 0.0}, {51.0, 1, 0.05}, {51.0, 0, 0.0}};
    for (const Case& c : cases) {
        for (const char* tag : {"abrk", "lbrk", "rbrk"}) {
            airBrake.setBrakePosition(0.0);
            coupleAirbrakeToBrake = c.coupled;
            plane_.setAirVelocityBody(SVector(0.0, 0.0, c.speed));
            if (std::string(tag) == "abrk")
                plane_.keyBrake();
            else
                key(tag);
            EXPECT_NEAR(airBrake.getBrakePosition(), c.expected, 1e-6) << tag << " " << c.speed << " " << c.coupled;
        }
    }
    coupleAirbrakeToBrake = previous;
}

TEST_F(AirplaneKeys, TheSimulationRateStepsToAHundredThenBackToTheDefault) {
    ScopedFlightEvents events;
    const int previous = minFrameRate;
    plane_.setMaxStep(1.0 / 50.0);
    minFrameRate = 95;
    key("vsfr");
    EXPECT_EQ(minFrameRate, 100);
    key("vsfr");
    EXPECT_EQ(minFrameRate, 0);
    EXPECT_EQ(events.texts(), (std::vector<std::string>{"Sim Frame Rate: 100", "Sim Frame Rate: 50 (default)"}));
    minFrameRate = previous;
}

TEST_F(AirplaneKeys, TheMixtureKeySwitchesBetweenBestPowerAndBestEconomy) {
    ScopedFlightEvents events;
    const int previous = autoMixture;
    autoMixture = 15;
    key("amix");
    EXPECT_EQ(autoMixture, 18);
    key("amix");
    EXPECT_EQ(autoMixture, 15);
    EXPECT_EQ(events.texts(),
              (std::vector<std::string>{"Auto Mixture (Best Economy)", "Auto Mixture (Best Power)"}));
    autoMixture = previous;
}

TEST_F(AirplaneKeys, KeysOfControlsTheAirplaneLacksDoNothing) {
    // The fixed-gear trainer has no gear control: the gear keys find nothing to move.
    for (const char* tag : {"agtg", "agfd", "affd", "pbrk", "aabk", "aabm", "acfg", "allt", "anlt", "actr", "acta"})
        EXPECT_TRUE(plane_.airplaneKey(makeTag(tag))) << tag;
    EXPECT_FALSE(plane_.airplaneKey(makeTag("zzzz")));
}

// A retractable gear: the toggle selects the other position each press; the forced extension
// always selects down.
TEST_F(AirplaneKeys, TheGearKeyTogglesARetractableGearsSelection) {
    CGearControl gear;
    plane_.associateSubsystem(&gear);
    ASSERT_EQ(gear.handle(), 1);
    key("agtg");
    EXPECT_EQ(gear.handle(), 0);
    key("agtg");
    EXPECT_EQ(gear.handle(), 1);
    key("agtg");
    key("agfd");
    EXPECT_EQ(gear.handle(), 1);
}

}  // namespace
