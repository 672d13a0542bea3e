/*
 * Drives a brake control and an air brake control through messages, text descriptions and direct
 * calls, then checks what reaches the mover, the change listener or the flap control. In the brake
 * half, a recording mover hangs on the test vehicle link, and connect() picks it up, so each test
 * binds before it sends anything. In the air brake half, setting a position takes effect at once,
 * while the indication, a requested retraction and the flap dump gate are checked after poll()
 * with an elapsed time. Fixture members are shared within one test, so recorded calls accumulate
 * unless the test clears them.
 */
#include "core/subsystems/brakecontrol.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// Wheels that remember what the brake control asked of them.
class RecordingWheels : public CBrakeMover {
public:
    // Serves both brake and parking requests; for parking, the on/off integer is stored as a
    // double.
    struct Call {
        double value;
        int channel;
    };
    void setBrakes(double value, int channel) override { brakes.push_back({value, channel}); }
    void rampBrakes(int channel) override { ramps.push_back(channel); }
    // Keeps the state as well as the call, so isParkingBrakeSet() gives back what was last
    // requested, as a real mover would.
    void setParkingBrake(int on, int channel) override {
        parked = on != 0;
        parkCalls.push_back({static_cast<double>(on), channel});
    }
    bool isParkingBrakeSet() const override { return parked; }
    void setSteering(double x) override { steering = x; }

    std::vector<Call> brakes;
    std::vector<int> ramps;
    std::vector<Call> parkCalls;
    // Public so that a test can park the wheels directly, without the control taking part.
    bool parked = false;
    double steering = 0.0;
};

class GroundVehicle : public CTestVehicle {
public:
    bool isOnGround() const override { return ground; }
    bool ground = true;
};

class BrakeControlTest : public ::testing::Test {
protected:
    // The mover is on the link before any test connects, and the listener is registered before the
    // first message, so no change notice is missed.
    BrakeControlTest() {
        link.wheelBrakeMover = &wheels;
        brakes.setOwner(&vehicle);
        brakes.addReceiver(&listener);
    }
    // The description holds just the end tag, so the control connects with its default settings.
    void bind() {
        readText(brakes, "<endo>\n");
        brakes.connect();
    }
    // A `setd` to the brakes; the integer answer to an integer value.
    std::int32_t setd(const char* dataTag, double value, bool asInt = false) {
        // Every message from this helper is addressed to "brak"; the data tag alone selects what
        // is set.
        EventMessage m = addressed("brak", dataTag);
        if (asInt)
            m.setIntValue(static_cast<std::int32_t>(value));
        else
            m.setRealValue(value);
        EXPECT_EQ(brakes.receiveMessage(kMessageSetData, m.group, m), 1) << dataTag;
        // No test expects -99, so an answer that was not written shows up as a mismatch.
        std::int32_t answer = -99;
        m.getIntConverted(answer);
        return answer;
    }
    std::int32_t getd(const char* dataTag) {
        EventMessage m = addressed("brak", dataTag);
        // Starting from -1 tells a real answer of 0 apart from a message nobody filled in.
        m.setIntValue(-1);
        EXPECT_EQ(brakes.receiveMessage(kMessageGetData, m.group, m), 1) << dataTag;
        return m.intValue();
    }

    // The link, wheels and vehicle are declared before the control, so they are destroyed after it
    // and the pointers it was given stay valid for its lifetime.
    ScopedTestVehicleLink link;
    RecordingWheels wheels;
    GroundVehicle vehicle;
    CBrakeControl brakes;
    CChangeNoticeRecorder listener;
};

TEST_F(BrakeControlTest, ASetBrakesItsChannelLessTheFailedShare) {
    bind();
    struct Case {
        std::int32_t failure;  // as sent
        const char* dataTag;
        double value;
        std::int32_t storedFailure;
        double applied;
        int channel;
    };
    // The failure is a percentage taken off the demand: 25 turns 0.8 into 0.8 × 0.75 = 0.6, and 50
    // turns 0.5 into 0.25. It is held to 0..100 when stored, so -20 becomes 0 and the full 0.5
    // arrives. The data tag picks the channel: "left" is -1, "brak" is 0 and "righ" is 1.
    const Case cases[] = {
        {25, "brak", 0.8, 25, 0.6, 0},    {0, "left", 1.0, 0, 1.0, -1}, {50, "righ", 0.5, 50, 0.25, 1},
        {150, "brak", 0.8, 100, 0.0, 0},  // more than all braking lost still brakes nothing, never backwards
        {-20, "brak", 0.5, 0, 0.5, 0},
    };
    for (const Case& c : cases) {
        // Without this, the size check below would count the calls of earlier cases too.
        wheels.brakes.clear();
        EXPECT_EQ(setd("fail", c.failure, true), c.storedFailure) << c.failure;
        EXPECT_EQ(getd("fail"), c.storedFailure);
        setd(c.dataTag, c.value);
        ASSERT_EQ(wheels.brakes.size(), 1u) << c.dataTag;
        EXPECT_NEAR(wheels.brakes[0].value, c.applied, 1e-12) << c.failure << " " << c.dataTag;
        EXPECT_EQ(wheels.brakes[0].channel, c.channel);
    }
}

TEST_F(BrakeControlTest, TheParkingBrakeSetsOnlyOnTheGroundAndAnnouncesEachChange) {
    bind();
    vehicle.ground = false;
    // In the air the request is still handled, but the answer is the unchanged state 0, and
    // neither the wheels nor the listener hear of it.
    EXPECT_EQ(setd("park", 1, true), 0);
    EXPECT_FALSE(wheels.parked);
    EXPECT_TRUE(listener.values.empty());

    vehicle.ground = true;
    EXPECT_EQ(setd("park", 1, true), 1);
    // Repeating the request answers 1 again, yet the listener below holds a single 1: notices
    // follow changes, not requests.
    EXPECT_EQ(setd("park", 1, true), 1);
    EXPECT_TRUE(wheels.parked);
    EXPECT_EQ(listener.values, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(getd("park"), 1);

    // parked: the toe brakes do nothing, the autopilot's offset still brakes
    setd("left", 1.0);
    EXPECT_TRUE(wheels.brakes.empty());
    brakes.setAutopilotInput(0.4);
    ASSERT_EQ(wheels.brakes.size(), 1u);
    EXPECT_DOUBLE_EQ(wheels.brakes[0].value, 0.4);
    EXPECT_EQ(wheels.brakes[0].channel, 0);

    // a held brake key lets the parking brake off first, then ramps
    brakes.rampBrakes(-1);
    EXPECT_FALSE(wheels.parked);
    // The release made by the ramp is announced like any other change, so the listener now holds
    // both edges in order.
    EXPECT_EQ(listener.values, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(wheels.ramps, (std::vector<int>{-1}));
}

TEST_F(BrakeControlTest, TheComputerPilotsLockKeepsTheToeBrakesOut) {
    bind();
    EXPECT_EQ(setd("lock", 1, true), 1);
    EXPECT_EQ(brakes.isUserLockedOut(), 1);
    setd("brak", 1.0);
    EXPECT_TRUE(wheels.brakes.empty());
    // The lock covers the toe brakes alone; the autopilot's demand still reaches the wheels and is
    // the first recorded call.
    brakes.setAutopilotInput(1.0);
    EXPECT_EQ(wheels.brakes.size(), 1u);
    EXPECT_EQ(setd("lock", 0, true), 0);
    setd("righ", 1.0);
    // The count is cumulative: one call from the autopilot and one from the right toe brake after
    // unlocking.
    EXPECT_EQ(wheels.brakes.size(), 2u);
}

TEST_F(BrakeControlTest, AParkingBrakeTheVehicleKeySetIsReleasedByTheControl) {
    bind();
    wheels.parked = true;  // the vehicle's own key holds the wheels
    // The control was not told about this parking brake, so an answer of 1 means it asks the mover
    // instead of trusting a state of its own.
    EXPECT_EQ(getd("park"), 1);
    // The release must reach the mover exactly once and be announced, even though the control did
    // not set the brake.
    EXPECT_EQ(setd("park", 0, true), 0);
    EXPECT_FALSE(wheels.parked);
    ASSERT_EQ(wheels.parkCalls.size(), 1u);
    EXPECT_EQ(listener.values, (std::vector<std::int32_t>{0}));
}

TEST_F(BrakeControlTest, ConnectTakesTheParkingBrakeFromTheWheelsOverTheStruts) {
    RecordingWheels struts;
    struts.parked = true;
    // Both movers are on offer when bind() connects. The struts are parked and the wheels are not,
    // so the 0 read below shows which of them was asked.
    link.strutBrakeMover = &struts;
    bind();
    EXPECT_EQ(brakes.getParkingBrake(), 0);
    // the wheels are used; the struts only without them
    setd("brak", 1.0);
    EXPECT_EQ(wheels.brakes.size(), 1u);
    EXPECT_TRUE(struts.brakes.empty());

    // The mover is chosen in connect(), so the link is changed first and a fresh control is
    // connected to fall back on the struts. It takes over their parked state, hence the 1.
    link.wheelBrakeMover = nullptr;
    CBrakeControl strutsOnly;
    strutsOnly.setOwner(&vehicle);
    strutsOnly.connect();
    EXPECT_EQ(strutsOnly.getParkingBrake(), 1);
    strutsOnly.setAutopilotInput(0.5);
    EXPECT_EQ(struts.brakes.size(), 1u);
    // Two controls have connected by now, and the link lists two associations.
    EXPECT_EQ(link.associated.size(), 2u);

    // With neither mover there is nothing to brake, and connecting is a fatal error instead of a
    // silent no-op.
    link.strutBrakeMover = nullptr;
    CBrakeControl none;
    none.setOwner(&vehicle);
    EXPECT_FATAL(none.connect(), "BrakeControl: No Suspension");
}

TEST_F(BrakeControlTest, GetsOfOtherTagsAnswerZeroAndOtherAddressesPassBy) {
    bind();
    // An unknown tag under the right address is still claimed and answered with 0, not left at the
    // -1 that getd() put in.
    EXPECT_EQ(getd("xyzw"), 0);
    // Here the address differs, not the tag: the message must stay unclaimed, with no responder,
    // so that another receiver could take it.
    EventMessage m = addressed("brk2", "fail");
    EXPECT_NE(brakes.receiveMessage(kMessageGetData, m.group, m), 1);
    EXPECT_EQ(m.responder, nullptr);
    EXPECT_EQ(brakes.isBipolar(), 0);
}

// ---- air brake ----

class AirBrakeTest : public ::testing::Test {
protected:
    AirBrakeTest() { airBrake.setOwner(&vehicle); }
    // Works for gets and sets alike, because a set is answered too; the return value is whatever
    // the control wrote back into the message.
    double send(std::uint32_t id, const char* dataTag, double value) {
        EventMessage m = addressed("abrk", dataTag);
        m.setRealValue(value);
        EXPECT_EQ(airBrake.receiveMessage(id, m.group, m), 1);
        return m.realValue();
    }
    ScopedTestVehicleLink link;
    ScopedFlightEvents events;
    GroundVehicle vehicle;
    CAirBrakeControl airBrake;
};

TEST_F(AirBrakeTest, AnglesAreScaledPositions) {
    readText(airBrake, "<scal>\n60\n<endo>\n");
    // With a scale of 60, an angle of 30 is stored as position 30 / 60 = 0.5, and reading the
    // angle multiplies it back.
    EXPECT_DOUBLE_EQ(send(kMessageSetData, "angl", 30.0), 30.0);
    EXPECT_DOUBLE_EQ(airBrake.getBrakePosition(), 0.5);
    EXPECT_DOUBLE_EQ(send(kMessageGetData, "posn", 0.0), 0.5);
    EXPECT_DOUBLE_EQ(send(kMessageGetData, "angl", 0.0), 30.0);
    // A set under an unrecognised tag is still answered, and the 3.0 comes back as 1.0.
    EXPECT_DOUBLE_EQ(send(kMessageSetData, "xxxx", 3.0), 1.0);
    airBrake.fullNegative();
    EXPECT_DOUBLE_EQ(airBrake.getBrakePosition(), 0.0);
}

TEST_F(AirBrakeTest, KeyStepsAreHeldToTheirRangeButTheDescriptionIsTakenAsWritten) {
    struct Case {
        double asked, stored;
    };
    // setStep() holds the step to 0.001..0.25: 0.5 is cut to 0.25, 0.0 is raised to 0.001 and 0.1
    // passes unchanged. The comparison is made in float, which allows for a step kept in single
    // precision.
    for (const Case& c : {Case{0.5, 0.25}, Case{0.0, 0.001}, Case{0.1, 0.1}}) {
        airBrake.setStep(c.asked);
        EXPECT_FLOAT_EQ(static_cast<float>(airBrake.getStep()), static_cast<float>(c.stored)) << c.asked;
    }
    readText(airBrake, "<step>\n0.5\n<endo>\n");
    EXPECT_DOUBLE_EQ(airBrake.getStep(), 0.5);
}

TEST_F(AirBrakeTest, ARetractionStartsAtTheNextUpdateAndRunsAtTheLagRate) {
    readText(airBrake, "<timK>\n2\n<endo>\n");
    airBrake.setBrakePosition(1.0);
    EXPECT_EQ(airBrake.retraction(), 0);
    airBrake.requestRetraction();
    float dt = 0.1f;
    // This poll merely turns the request into a running retraction (-1); the position is still 1.0
    // afterwards.
    airBrake.poll(dt);
    EXPECT_EQ(airBrake.retraction(), -1);
    EXPECT_DOUBLE_EQ(airBrake.getBrakePosition(), 1.0);
    airBrake.poll(dt);
    // One poll of 0.1 s at a rate of 2 per second takes off 0.2, so 1.0 becomes 0.8.
    EXPECT_NEAR(airBrake.getBrakePosition(), 0.8, 1e-6);
    airBrake.stepOut();  // any position set stops it
    EXPECT_EQ(airBrake.retraction(), 0);
    airBrake.poll(dt);
    // The step out added 0.05 to 0.8, and a further poll leaves it there because the retraction
    // has ended.
    EXPECT_NEAR(airBrake.getBrakePosition(), 0.85, 1e-6);
}

TEST_F(AirBrakeTest, OutPastNinetyFivePercentTheFlapDumpGateOpens) {
    CFlapControl flaps;
    flaps.setOwner(&vehicle);
    readText(flaps, "<flpP>\n4\n0\n10\n20\n30\n<dump>\n3\n<endo>\n");
    flaps.connect();
    flaps.updateActivity();
    flaps.setDetent(2);
    // The air brake finds the flaps through the vehicle by the address 'flap', so they must be
    // registered before airBrake.connect().
    vehicle.addReceiver(&flaps);
    readText(airBrake, "<mFlp>\n<bgno>\n<grou>\n'flap'\n<endo>\n<endo>\n");
    airBrake.connect();
    ASSERT_EQ(airBrake.flapControl(), &flaps);

    float dt = 1.0f;  // no lag: the indication follows at once
    airBrake.setBrakePosition(0.96);
    airBrake.poll(dt);
    EXPECT_EQ(flaps.isDumpGateOpen(), 1);
    EXPECT_EQ(flaps.selectedDetent(), 3);
    // Exactly 0.95 no longer counts as past the limit: the gate closes and the flaps return to
    // detent 2, which was selected before the dump.
    airBrake.setBrakePosition(0.95);
    airBrake.poll(dt);
    EXPECT_EQ(flaps.isDumpGateOpen(), 0);
    EXPECT_EQ(flaps.selectedDetent(), 2);
    // The flaps are local and die before the fixture's vehicle, so they must leave its receiver
    // list first.
    vehicle.removeReceiver(&flaps);
}

TEST_F(AirBrakeTest, WithoutAFlapControlItWorksAloneAndSaysSoInTheLog) {
    CTestSystems systems;
    // The container supplies the log that the failed connection is written to.
    airBrake.setContainer(&systems);
    readText(airBrake, "<mFlp>\n<bgno>\n<grou>\n'flap'\n<endo>\n<endo>\n");
    airBrake.connect();
    EXPECT_EQ(airBrake.flapControl(), nullptr);
    const std::string log = systems.logText();
    EXPECT_NE(log.find("\nUnable to contact FlapControl Subsystem\n"), std::string::npos) << log;
    EXPECT_NE(log.find("FlapControl Subsystem Info\n"), std::string::npos);
    airBrake.setBrakePosition(1.0);
    float dt = 1.0f;
    airBrake.poll(dt);
    EXPECT_FLOAT_EQ(airBrake.getIndication(), 1.0f);
}

TEST_F(AirBrakeTest, TheDescriptionReadsBackAndTheSituationKeepsOnlyThePosition) {
    readText(airBrake, "<scal>\n40\n<step>\n0.1\n<mFlp>\n<bgno>\n<grou>\n'flap'\n<endo>\n<posn>\n0.25\n<endo>\n");
    const std::string vehicleText = bodyText(airBrake);
    EXPECT_NE(vehicleText.find("-- Max Deflection --"), std::string::npos);
    EXPECT_NE(vehicleText.find("-- Flap System --"), std::string::npos);
    EXPECT_EQ(vehicleText.find("posn"), std::string::npos);
    CAirBrakeControl copy;
    // The body text carries no end tag, so one is added before it is read back.
    readText(copy, vehicleText + "<endo>\n");
    EXPECT_DOUBLE_EQ(copy.getScale(), 40.0);
    EXPECT_NEAR(copy.getStep(), 0.1, 1e-7);
    // For the caller "levl" the choice is reversed: the position is written and the scale is left
    // out.
    const std::string saved = bodyText(airBrake, "levl");
    EXPECT_NE(saved.find("-- Desired Deflection (nd) --"), std::string::npos);
    EXPECT_EQ(saved.find("scal"), std::string::npos);
}

TEST_F(AirBrakeTest, ACopyKeepsTheLeverButFindsItsOwnFlapControl) {
    CFlapControl flaps;
    flaps.setOwner(&vehicle);
    vehicle.addReceiver(&flaps);
    readText(airBrake, "<scal>\n40\n<step>\n0.1\n<mFlp>\n<bgno>\n<grou>\n'flap'\n<endo>\n<posn>\n0.25\n<endo>\n");
    airBrake.connect();
    ASSERT_EQ(airBrake.flapControl(), &flaps);
    // Cloned after connecting, so the original holds a flap pointer. The copy starts without one
    // but keeps the address, as its text shows, and can look the flaps up with its own connect().
    const std::unique_ptr<CAirBrakeControl> copy(airBrake.clone());
    EXPECT_DOUBLE_EQ(copy->getBrakePosition(), 0.25);
    EXPECT_DOUBLE_EQ(copy->getScale(), 40.0);
    EXPECT_NEAR(copy->getStep(), 0.1, 1e-7);
    EXPECT_EQ(copy->retraction(), 0);
    EXPECT_EQ(copy->flapControl(), nullptr);
    EXPECT_NE(bodyText(*copy).find("-- Flap System --"), std::string::npos);
    vehicle.removeReceiver(&flaps);
}

}  // namespace
