/*
 * Sets inputs on flight controls and trims directly and checks the command they work out from
 * keys, stick and autopilot. For the main controls a test reads desired(), which changes with the
 * input, while the surface only follows in subStep, so tests of position or angle call that first.
 * Settings go in as text through readText or as messages, and bodyText gives the written form back
 * for comparison. Several cases set the blend to 0, which leaves the input unshaped, so the
 * expected number equals the one put in.
 */
#include "core/subsystems/aerocontrol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// Googletest builds a new fixture for each test, so the announcements counted by events and the
// associations recorded by link belong to one test alone. The vehicle is the owner where a test
// needs one.
class AeroControlTest : public ::testing::Test {
protected:
    ScopedTestVehicleLink link;
    ScopedFlightEvents events;
    CTestVehicle vehicle;
};

TEST_F(AeroControlTest, AUnipolarControlClampsKeysButTakesTheJoystickAsItIs) {
    CCollectiveControl collective;
    collective.setPosition(-1.0);
    EXPECT_EQ(collective.desired(), 0.0f);
    EXPECT_EQ(collective.getPilotInput(), 0.0);
    collective.setJoystickInput(-0.4);
    // The key path stopped -1 at 0, but an axis value below 0 is kept, so a change that clamps
    // both inputs alike fails here.
    EXPECT_FLOAT_EQ(static_cast<float>(collective.getPilotInput()), -0.4f);
    collective.fullPositive();
    EXPECT_FLOAT_EQ(static_cast<float>(collective.getPilotInput()), -0.4f);  // the stick still overrides
}

TEST_F(AeroControlTest, TheResponseCurveShapesOnlyBipolarControls) {
    struct Case {
        double blend;
        double input;
        float desired;
    };
    // The last row traces the mix: half of 0.5 taken straight is 0.25, half of 0.5 squared is
    // 0.125, together 0.375. The third row shows that the square keeps the sign of the input.
    const Case cases[] = {{1.0, 0.5, 0.25f}, {0.0, 0.5, 0.5f}, {1.0, -0.5, -0.25f}, {0.5, 0.5, 0.375f}};
    for (const Case& c : cases) {
        CElevatorControl elevator;
        elevator.setBlend(c.blend);
        elevator.setPosition(c.input);
        EXPECT_FLOAT_EQ(elevator.desired(), c.desired) << c.blend << " " << c.input;
    }
    // These controls keep the default blend of 1, under which a shaped 0.5 would come out as 0.25.
    // Reading 0.5 proves that the curve was left out.
    CTailRotorControl tail;
    tail.setPosition(0.5);
    EXPECT_FLOAT_EQ(tail.desired(), 0.5f);
    CCollectiveControl collective;
    collective.setPosition(0.5);
    EXPECT_FLOAT_EQ(collective.desired(), 0.5f);
    CRudderControl rudder;
    // The rudder is bipolar and also has blend 1, so only the linear call explains an unshaped
    // 0.5. The blend must be back at 1 afterwards, or later key moves would lose their curve.
    rudder.setPositionLinear(0.5);
    EXPECT_FLOAT_EQ(rudder.desired(), 0.5f);
    EXPECT_EQ(rudder.getBlend(), 1.0);  // restored
}

TEST_F(AeroControlTest, TheTailRotorPedalsMapOntoZeroToOneAndTheCollectiveBottomsAtZero) {
    CTailRotorControl tail;
    EXPECT_FLOAT_EQ(tail.desired(), 0.5f);  // made centred
    struct Step {
        double axis;
        float desired;
    };
    // The axis range -1 to 1 is moved and halved: (1 + 1) / 2 = 1, (0 + 1) / 2 = 0.5 and (-1 + 1)
    // / 2 = 0.
    for (const Step& s : {Step{1.0, 1.0f}, Step{0.0, 0.5f}, Step{-1.0, 0.0f}}) {
        tail.setJoystickInput(s.axis);
        EXPECT_FLOAT_EQ(tail.desired(), s.desired) << s.axis;
    }
    CCollectiveControl collective;
    // Going to the top first makes the 0 below the result of a move and not a value the control
    // may have started with.
    collective.fullPositive();
    collective.fullNegative();
    EXPECT_FLOAT_EQ(collective.desired(), 0.0f);
}

TEST_F(AeroControlTest, AZeroAutopilotCommandKeepsTheOldShareUntilTheNextPosition) {
    CAileronControl aileron;
    aileron.setBlend(0.0);
    aileron.setAutopilotInput(0.3);
    EXPECT_FLOAT_EQ(aileron.desired(), 0.3f);
    // A command of 0 does not recompute the sum, so 0.3 stays. The setPosition that follows does
    // recompute it, now with an autopilot share of 0.
    aileron.setAutopilotInput(0.0);
    EXPECT_FLOAT_EQ(aileron.desired(), 0.3f);
    aileron.setPosition(0.0);
    EXPECT_FLOAT_EQ(aileron.desired(), 0.0f);
}

TEST_F(AeroControlTest, ReleasingTheStickDropsTheKeyboardCommand) {
    CElevatorControl elevator;
    elevator.setBlend(0.0);
    elevator.setPosition(0.4);
    elevator.setJoystickInput(0.2);
    EXPECT_FLOAT_EQ(elevator.desired(), 0.2f);
    elevator.increment();  // the stick overrides the key
    EXPECT_FLOAT_EQ(elevator.desired(), 0.2f);
    // The earlier key position of 0.4 must not come back once the stick is centred; the command
    // falls to 0 instead.
    elevator.setJoystickInput(0.0);
    EXPECT_EQ(elevator.desired(), 0.0f);
}

TEST_F(AeroControlTest, ALockedOutUserIsRefusedWithOneAnnouncement) {
    CElevatorControl elevator;
    elevator.setOwner(&vehicle);
    elevator.setPosition(0.5);
    elevator.lockUserOut();
    // Taken after the lock, so the comparison covers the four refused inputs and not what locking
    // itself does to the command.
    const float before = elevator.desired();
    elevator.increment();
    elevator.decrement();
    elevator.setJoystickInput(0.7);
    elevator.fullNegative();
    EXPECT_EQ(elevator.desired(), before);
    EXPECT_EQ(events.count("aiOn"), 1);
    // The autopilot still drives it.
    elevator.setAutopilotInput(-0.2);
    // The blend is still 1 here, and the curve would turn -0.2 into -0.04. The exact -0.2 shows
    // that the autopilot's value is neither shaped nor added to the pilot's earlier 0.5.
    EXPECT_FLOAT_EQ(elevator.desired(), -0.2f);
}

TEST_F(AeroControlTest, AutopilotFlightIgnoresThePilot) {
    CRudderControl rudder;
    // The flag is a bare tag with no value line. With it set, a full key deflection and an
    // opposite full stick both leave the autopilot's 0.1 alone.
    readText(rudder, "<fly_>\n<endo>\n");
    rudder.setAutopilotInput(0.1);
    rudder.setPosition(1.0);
    rudder.setJoystickInput(-1.0);
    EXPECT_FLOAT_EQ(rudder.desired(), 0.1f);
}

TEST_F(AeroControlTest, TheSurfaceFollowsWithLagAndFailure) {
    struct Case {
        const char* extra;
        std::int32_t failure;
        float after;
    };
    // The surface reaches command x (1 - failure / 100), so 50 gives 0.5. Without the clamp 250
    // would give -1.5. In the last row the lag closes 5 x 0.1 = 0.5 of the gap from 0 to 1.
    const Case cases[] = {
        {"", 0, 1.0f},           // no lag: at once
        {"", 50, 0.5f},          // half the travel
        {"", 100, 0.0f},         // frozen at 0
        {"", 250, 0.0f},         // clamped: never reversed
        {"<timK>\n5\n", 0, 0.5f},  // a lag of 5/s over 0.1 s
    };
    for (const Case& c : cases) {
        CElevatorControl elevator;
        // A scale of 20 makes the angle 20 times the position, and a bend of 0 keeps the command
        // of 1 linear.
        readText(elevator, std::string("<scal>\n20\n<bend>\n0\n") + c.extra + "<endo>\n");
        elevator.setOwner(&vehicle);
        EventMessage fail = addressed("elvr", "fail");
        fail.setIntValue(c.failure);
        // The failure has to be stored before subStep, which is where it takes effect; a result of
        // 1 means the control accepted the message.
        ASSERT_EQ(elevator.receiveMessage(kMessageSetData, fail.group, fail), 1);
        elevator.setPosition(1.0);
        elevator.subStep();
        EXPECT_FLOAT_EQ(static_cast<float>(elevator.getPosition()), c.after) << c.failure << c.extra;
        EXPECT_FLOAT_EQ(static_cast<float>(elevator.getAngle()), 20.0f * c.after);
        EXPECT_GE(elevator.failure(), 0);
        EXPECT_LE(elevator.failure(), 100);
    }
}

TEST_F(AeroControlTest, MessagesAddressTheControlsValues) {
    CElevatorControl elevator;
    elevator.setTypeTag(makeTag("elvr"));
    readText(elevator, "<scal>\n10\n<bend>\n0\n<endo>\n");
    // An angle of 5 at scale 10 is a position of 0.5, which the readings further down build on.
    EventMessage angle = addressed("elvr", "angl");
    angle.setRealValue(5.0);
    elevator.receiveMessage(kMessageSetData, angle.group, angle);
    elevator.subStep();
    EXPECT_DOUBLE_EQ(angle.realValue(), 0.0);  // answered before the surface moved
    EXPECT_FLOAT_EQ(static_cast<float>(elevator.getAngle()), 5.0f);

    struct Case {
        std::int32_t hardware;
        double answer;
    };
    // The hardware number picks the reading: 101 and 102 answer 0.5, 103 the scale, and 0 the
    // angle, 0.5 x 10 = 5.
    for (const Case& c : {Case{101, 0.5}, Case{102, 0.5}, Case{103, 10.0}, Case{0, 5.0}}) {
        EventMessage get = addressed("elvr", "xxxx", c.hardware);
        // Cleared first, so the value checked below can only come from the control's answer.
        get.setRealValue(0.0);
        ASSERT_EQ(elevator.receiveMessage(kMessageGetData, get.group, get), 1);
        EXPECT_DOUBLE_EQ(get.realValue(), c.answer) << c.hardware;
    }
    EventMessage incr = addressed("elvr", "xxxx");
    // The integer carries a tag that acts as a key press: one default step of 0.05 takes the pilot
    // input from 0.5 to 0.55.
    incr.setIntValue(static_cast<std::int32_t>(makeTag("incr")));
    elevator.receiveMessage(kMessageSetData, incr.group, incr);
    EXPECT_FLOAT_EQ(static_cast<float>(elevator.getPilotInput()), 0.55f);
}

TEST_F(AeroControlTest, TheRudderWritesItsGainsAndFindsTheAileron) {
    CRudderControl rudder;
    readText(rudder, "<gndG>\n0.8\n<airG>\n1.0\n<endo>\n");
    const std::string text = bodyText(rudder);
    EXPECT_NE(text.find("<gndG>"), std::string::npos);
    // An air gain of 1 is left out of the text, while the constructor's -0.5 is written, as the
    // defaults object below shows.
    EXPECT_EQ(text.find("<airG>"), std::string::npos);
    CRudderControl defaults;
    EXPECT_NE(bodyText(defaults).find("<airG>"), std::string::npos);

    CAileronControl aileron;
    // The aileron must be among the vehicle's receivers before connect, because the rudder finds
    // it by sending a message through its owner.
    vehicle.addReceiver(&aileron);
    rudder.setOwner(&vehicle);
    aileron.setOwner(&vehicle);
    rudder.connect();
    EXPECT_EQ(rudder.aileronControl(), &aileron);
    ASSERT_EQ(link.associated.size(), 1u);
}

// The aileron message is written as the object it is read as, so a saved vehicle with a rudder
// reads back: the one read from the description and the one connecting makes alike.
TEST_F(AeroControlTest, TheRudderWritesItsAileronMessageAsAnObjectThatReadsBack) {
    CRudderControl described;
    // The inner endo closes the message and the outer one closes the rudder; with only one, the
    // rudder's own text would have no end.
    readText(described, "<mAil>\n<bgno>\n<grou>\n'ailr'\n<user>\nUNIT,2\n<endo>\n<endo>\n");
    CRudderControl connected;
    connected.setOwner(&vehicle);
    connected.connect();
    for (CRudderControl* rudder : {&described, &connected}) {
        const std::string text = bodyText(*rudder);
        ASSERT_NE(text.find("<mAil>"), std::string::npos) << text;
        CRudderControl back;
        {
            ScopedFatalCatcher fatal;
            ASSERT_NO_THROW(readText(back, text + "<endo>\n")) << text;
        }
        // Comparing the second writing with the first catches a field lost or changed on the way,
        // without listing the fields here.
        EXPECT_EQ(bodyText(back), text);
    }
}

TEST_F(AeroControlTest, SavedStateKeepsTheCommandAndFlags) {
    CAileronControl aileron;
    aileron.setBlend(0.0);
    aileron.setPosition(0.25);
    aileron.engageAutopilotFlight();
    aileron.lockUserOut();
    const std::string state = bodyText(aileron, "levl");
    CAileronControl back;
    // With the default blend of 1, passing 0.25 through the curve would give 0.0625, so the
    // reading control is made linear like the first.
    back.setBlend(0.0);
    readText(back, state + "<endo>\n", "levl");
    EXPECT_FLOAT_EQ(back.desired(), 0.25f);
    EXPECT_EQ(back.isAutopilotFlightEngaged(), 1);
    EXPECT_EQ(back.isUserLockedOut(), 1);
    // The clone is a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<CAileronControl> copy(aileron.clone());
    EXPECT_EQ(copy->desired(), aileron.desired());
    EXPECT_EQ(copy->isUserLockedOut(), 1);
}

// ---- trims ----

TEST_F(AeroControlTest, TrimStepIsClamped) {
    CElevatorTrimControl trim;
    struct Case {
        double in;
        double stored;
    };
    // The step is held between 0.001 and 0.25. The lower bound matters for 0, since a step of 0
    // would make the trim keys do nothing.
    for (const Case& c : {Case{0.5, 0.25}, Case{0.0, 0.001}, Case{0.1, 0.1}}) {
        trim.setStep(c.in);
        EXPECT_FLOAT_EQ(static_cast<float>(trim.getStep()), static_cast<float>(c.stored));
    }
}

TEST_F(AeroControlTest, TrimsZeroedByTheTorqueSettings) {
    struct Case {
        const char* tag;
        int torque;
        int pfactor;
        float position;
    };
    // These settings are globals shared by the whole process, so they are put back after the loop.
    const int savedTorque = noPropTorque;
    const int savedPfactor = noPfactor;
    // The torque setting zeroes only the aileron trim and the P-factor setting only the rudder
    // trim. The elevator trim keeps its 0.1 with both on.
    const Case cases[] = {{"atrm", 1, 0, 0.0f}, {"atrm", 0, 1, 0.1f}, {"rtrm", 0, 1, 0.0f}, {"rtrm", 1, 0, 0.1f},
                          {"etrm", 1, 1, 0.1f}};
    for (const Case& c : cases) {
        noPropTorque = c.torque;
        noPfactor = c.pfactor;
        std::unique_ptr<CAeroTrimControl> trim;
        if (c.tag[0] == 'a') trim = std::make_unique<CAileronTrimControl>();
        if (c.tag[0] == 'r') trim = std::make_unique<CRudderTrimControl>();
        if (c.tag[0] == 'e') trim = std::make_unique<CElevatorTrimControl>();
        trim->setTypeTag(makeTag(c.tag));
        readText(*trim, "<posn>\n0.1\n<endo>\n");
        EXPECT_FLOAT_EQ(trim->position(), c.position) << c.tag;
    }
    noPropTorque = savedTorque;
    noPfactor = savedPfactor;
}

TEST_F(AeroControlTest, TrimAutopilotZeroIsACommandAndFailureIsClamped) {
    CElevatorTrimControl trim;
    trim.setAutopilotInput(0.3);
    // Unlike the main controls, where 0 keeps the old share, a trim takes 0 as a position to go
    // to.
    trim.setAutopilotInput(0.0);
    EXPECT_EQ(trim.position(), 0.0f);
    trim.setPosition(0.8);
    EventMessage fail = addressed("etrm", "fail");
    // Taken as it stands, 180 would give a share of 1 - 1.8 = -0.8 and drive the trim backwards;
    // it is stored as 100.
    fail.setIntValue(180);
    trim.receiveMessage(kMessageSetData, fail.group, fail);
    // poll takes the elapsed time by reference, so it needs a variable and not a literal.
    float step = 1.0f;
    trim.poll(step);
    EXPECT_GE(trim.getPosition(), 0.0);
    EXPECT_EQ(trim.failure(), 100);
}

TEST_F(AeroControlTest, TrimWritesTheDefaultStep) {
    CElevatorTrimControl trim;
    const std::string text = bodyText(trim);
    EXPECT_NE(text.find("<step>"), std::string::npos);
    EXPECT_EQ(text.find("<scal>"), std::string::npos);
}

}  // namespace
