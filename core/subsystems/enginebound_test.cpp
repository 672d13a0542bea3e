/*
 * Drives the thrust reverser and the fire system against test engines and a vehicle whose ground
 * contact can be switched. Each fixture links its engine manager, sets the owner, reads a short
 * text body, prepares messages and connects, in that order. The tests then call methods, send
 * addressed messages or poll with chosen time steps, and check both the subsystem and the values
 * it left on the engines. Element 0 of the engines array is engine 1.
 */
#include "core/subsystems/enginebound.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

// Used by both fixtures, since deploying the reverser and re-arming a fire bottle both ask the
// owner whether it is on the ground.
class ReverserVehicle : public CTestVehicle {
public:
    bool isOnGround() const override { return ground; }
    bool ground = true;
};

class ReverserTest : public ::testing::Test {
protected:
    // Runs after all members are constructed, so the link may point at engines although it is
    // declared earlier. The reverser, declared last, is destroyed first, while its vehicle and
    // engines still exist.
    ReverserTest() {
        link.engines = &engines;
        reverser.setOwner(&vehicle);
    }
    void bind(const std::string& text) {
        readText(reverser, text);
        reverser.prepareMessages();
        reverser.connect();
    }
    CTestEngine& engine() { return engines.engines[0]; }
    // The message is passed by reference and the reply overwrites its value, so the result is the
    // subsystem's answer and not the number sent.
    std::int32_t send(std::uint32_t id, const char* dataTag, std::int32_t value) {
        EventMessage m = addressed("trev", dataTag);
        m.setIntValue(value);
        EXPECT_EQ(reverser.receiveMessage(id, m.group, m), 1) << dataTag;
        return m.intValue();
    }
    ScopedTestVehicleLink link;
    ScopedFlightEvents events;
    CTestEngineManager engines{1};
    ReverserVehicle vehicle;
    CThrustReverseControl reverser;
};

TEST_F(ReverserTest, OnlyAnIdleThrottleDeploys) {
    bind("<dTim>\n2\n<endo>\n");
    ASSERT_EQ(engine().attached.size(), 1u);  // the engine keeps it as its reverser
    struct Case {
        double throttle;
        std::int32_t deploys;
    };
    // The two throttles sit on either side of the idle limit: 0.05 itself is refused, because the
    // test is strictly less than. A new reverser for each case keeps the state of one from
    // affecting the other.
    for (const Case& c : {Case{0.05, 0}, Case{0.049, 1}}) {
        CThrustReverseControl r;
        r.setOwner(&vehicle);
        readText(r, "<dTim>\n2\n<endo>\n");
        r.connect();
        engine().throttle = c.throttle;
        r.setArmed(1);
        EXPECT_EQ(r.deploy(), c.deploys) << c.throttle;
        EXPECT_EQ(r.isDeploying(), c.deploys) << c.throttle;
    }
}

TEST_F(ReverserTest, DeploysOverItsPeriodAndDrivesTheEngineReverser) {
    bind("<dTim>\n2\n<endo>\n");
    EXPECT_EQ(reverser.deploy(), 0);  // not armed
    // The toggle arms by itself, which is why it succeeds right after the unarmed deploy was
    // refused.
    EXPECT_TRUE(reverser.toggleReversers());
    EXPECT_EQ(reverser.isArmed(), 1);
    EXPECT_EQ(engine().reverser, -1.0);  // moving
    // Steps of 0.5 s over a 2 s period. The fourth leaves exactly 0 s, so it shows 1.0 while still
    // deploying; the fifth goes to -0.5 s and completes the movement, hence 1.0 twice.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        float dt = 0.5f;
        reverser.poll(dt);
        EXPECT_FLOAT_EQ(reverser.getIndication(), expected[i]) << i;
        EXPECT_EQ(reverser.isDeployed(), i == 4 ? 1 : 0) << i;
        EXPECT_EQ(engine().reverser, i == 4 ? 1.0 : -1.0) << i;
    }
    EXPECT_EQ(send(kMessageGetData, "Rvrs", 0), 1);
    EXPECT_EQ(send(kMessageGetData, "Unlk", 0), 1);
    EXPECT_EQ(reverser.toggle(), 1);  // stows
    EXPECT_EQ(engine().reverser, -1.0);
    EXPECT_EQ(reverser.toggle(), 0);  // in transit
    // One step longer than the whole period, 2 - 5 = -3 s, finishes the stowing at once and leaves
    // the deployment at 0, not below it.
    float dt = 5.0f;
    reverser.poll(dt);
    EXPECT_EQ(reverser.isStowed(), 1);
    EXPECT_FLOAT_EQ(reverser.getIndication(), 0.0f);
    EXPECT_EQ(engine().reverser, 0.0);
}

TEST_F(ReverserTest, OnTheGroundOnlyUnlessAllowedInTheAirButStowingIsAllowedAnywhere) {
    vehicle.ground = false;
    bind("<endo>\n");
    reverser.setArmed(1);
    EXPECT_EQ(reverser.deploy(), 0);

    CThrustReverseControl airborne;
    airborne.setOwner(&vehicle);
    readText(airborne, "<_Air>\n<endo>\n");
    airborne.connect();
    airborne.setArmed(1);
    ASSERT_EQ(airborne.deploy(), 1);
    float dt = 0.1f;  // a period of 0 ends at the first step
    airborne.poll(dt);
    EXPECT_EQ(airborne.isDeployed(), 1);
    EXPECT_EQ(airborne.position(), 1.0f);

    // This reverser was armed above and has a period of 0, so a single 0.1 s poll deploys it. Back
    // in the air it must still stow.
    vehicle.ground = true;
    reverser.deploy();
    reverser.poll(dt);
    vehicle.ground = false;
    EXPECT_EQ(reverser.stow(), 1);
}

TEST_F(ReverserTest, MessagesReachTheArmingAndTheDesiredPositionNotTheEngine) {
    bind("<endo>\n");
    engine().throttle = 0.7;
    // "thro" is not a tag the reverser names, so it falls to the desired position. The throttle of
    // 0.7 is there to show up if the message reached the engine's values.
    EventMessage m = addressed("trev", "thro");
    m.setRealValue(0.0);
    ASSERT_EQ(reverser.receiveMessage(kMessageGetData, m.group, m), 1);
    EXPECT_DOUBLE_EQ(m.realValue(), 0.0);  // the desired position, not the throttle
    m.setRealValue(1.5);
    ASSERT_EQ(reverser.receiveMessage(kMessageSetData, m.group, m), 1);
    EXPECT_DOUBLE_EQ(m.realValue(), 1.0);
    EXPECT_EQ(send(kMessageSetData, "_Arm", 1), 1);
    EXPECT_EQ(send(kMessageSetData, "_Arm", 0), 0);
    // The 5 sent with a get must not be stored; the reply is the 0 set just before.
    EXPECT_EQ(send(kMessageGetData, "_Arm", 5), 0);
}

TEST_F(ReverserTest, TheSituationKeepsThePositionAndTheVehicleTheConfiguration) {
    // The position is non-zero because a 0 would be left out of both texts, and the check on the
    // saved one would then fail.
    bind("<dTim>\n1.5\n<_Air>\n<posn>\n0.5\n<endo>\n");
    const std::string vehicleText = bodyText(reverser);
    EXPECT_NE(vehicleText.find("-- Deployment Period (sec) --"), std::string::npos);
    EXPECT_NE(vehicleText.find("-- Deployable in the air --"), std::string::npos);
    EXPECT_EQ(vehicleText.find("posn"), std::string::npos);
    const std::string saved = bodyText(reverser, "levl");
    EXPECT_NE(saved.find("-- Desired Deflection (nd) --"), std::string::npos);
    EXPECT_EQ(saved.find("dTim"), std::string::npos);
}

}  // namespace

// ---- fire system ----

namespace {

class FireSystemTest : public ::testing::Test {
protected:
    FireSystemTest() {
        link.engines = &engines;
        fire.setOwner(&vehicle);
        // Binds the system to engine 1 of the two, so engine 2 can serve as the other engine in
        // the tests.
        readText(fire, "<eNum>\n1\n<endo>\n");
        fire.prepareMessages();
        fire.connect();
    }
    std::int32_t send(std::uint32_t id, const char* dataTag, std::int32_t value, std::int32_t engine = 0) {
        EventMessage m = addressed("fire", dataTag);
        if (engine) m.setAddressPart(kAddressEngine, engine);
        m.setIntValue(value);
        EXPECT_EQ(fire.receiveMessage(id, m.group, m), 1) << dataTag;
        return m.intValue();
    }
    ScopedTestVehicleLink link;
    ScopedFlightEvents events;
    CTestEngineManager engines{2};
    ReverserVehicle vehicle;
    CFireSystem fire;
};

}  // namespace

TEST_F(FireSystemTest, ItReportsEachEnginesFireAndBottle) {
    engines.engines[1].fire = 1;
    engines.engines[0].bottle = 1;
    const struct {
        std::int32_t engine;
        bool fire;
        std::int32_t bottle;
    } cases[] = {{1, false, 1}, {2, true, 0}, {0, false, 0}, {3, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(fire.isFireOnEngine(c.engine), c.fire) << c.engine;
        EXPECT_EQ(fire.isBottleAvailable(c.engine), c.bottle) << c.engine;
    }
}

TEST_F(FireSystemTest, ADischargeUsesTheNamedEnginesBottleOrItsOwnForAnyOther) {
    const struct {
        std::int32_t engine;
        std::int32_t bottle1, bottle2;      // before
        std::int32_t after1, after2;        // after
        std::int32_t extinguishing;         // on the own engine
    } cases[] = {
        {2, 1, 1, 1, 0, 1}, {1, 1, 1, 0, 1, 1}, {0, 1, 1, 0, 1, 1}, {7, 1, 1, 0, 1, 1},
        {2, 1, 0, 1, 0, 0}, {0, 0, 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        engines.engines[0].bottle = c.bottle1;
        engines.engines[1].bottle = c.bottle2;
        engines.engines[0].extinguishing = 0;
        fire.extinguish(c.engine);
        EXPECT_EQ(engines.engines[0].bottle, c.after1) << c.engine;
        EXPECT_EQ(engines.engines[1].bottle, c.after2) << c.engine;
        EXPECT_EQ(engines.engines[0].extinguishing, c.extinguishing) << c.engine;
        EXPECT_EQ(engines.engines[1].extinguishing, 0) << c.engine;
    }
}

TEST_F(FireSystemTest, TheWarningFollowsTheFireAndItsSilencingEndsWithIt) {
    EXPECT_EQ(engines.engines[0].bottle, 1) << "armed at connect";
    float elapsed = 0.1f;
    fire.poll(elapsed);
    EXPECT_EQ(fire.fireState(), 0);
    engines.engines[0].fire = 1;
    fire.poll(elapsed);
    EXPECT_EQ(fire.fireState(), 1);
    fire.setQuiet(1);
    fire.poll(elapsed);
    EXPECT_EQ(fire.isQuiet(), 1) << "silenced while the fire lasts";
    engines.engines[0].fire = 0;
    fire.poll(elapsed);
    EXPECT_EQ(fire.fireState(), 0);
    EXPECT_EQ(fire.isQuiet(), 0);
    // The engine's fire is out by now, so the warning can come only from the test value.
    fire.working[2] = 1;  // the test switch
    fire.poll(elapsed);
    EXPECT_EQ(fire.fireState(), 1);
}

TEST_F(FireSystemTest, MessagesSetTheFireSilenceTestAndDischargeTheBottles) {
    float elapsed = 0.1f;
    EXPECT_EQ(send(kMessageSetData, "fire", 1), 0) << "the warning rises at the next poll";
    fire.poll(elapsed);
    EXPECT_EQ(fire.fireState(), 1);
    EXPECT_EQ(engines.engines[0].alarm, 1);
    EXPECT_EQ(fire.announcer.getValue(), 1);
    EXPECT_EQ(send(kMessageSetData, "qiet", 1), 1);
    EXPECT_EQ(engines.engines[0].alarm, 0);
    EXPECT_EQ(send(kMessageGetData, "qiet", 7), 1);
    fire.poll(elapsed);
    EXPECT_EQ(send(kMessageGetData, "fire", 0), 1) << "the warning lasts while the engine burns";
    engines.engines[0].fire = 0;
    fire.poll(elapsed);
    EXPECT_EQ(send(kMessageGetData, "fire", 0), 0);
    EXPECT_EQ(fire.announcer.getValue(), 0);

    EXPECT_EQ(send(kMessageSetData, "test", 1), 1);
    fire.poll(elapsed);
    EXPECT_EQ(fire.fireState(), 1) << "the test warns without a fire";
    send(kMessageSetData, "test", 0);

    // Engine number 0 is outside the engines and so selects the own bottle; the reply 0 shows that
    // it is now used.
    EXPECT_EQ(send(kMessageSetData, "xtig", 0), 0) << "its own bottle";
    EXPECT_EQ(engines.engines[0].extinguishing, 1);
    EXPECT_EQ(send(kMessageGetData, "shot", 0), 0);
    EXPECT_EQ(send(kMessageSetData, "shot", 0), 1) << "re-armed";
    engines.engines[0].extinguishing = 0;
    engines.engines[1].bottle = 1;
    EXPECT_EQ(send(kMessageSetData, "xtig", 2), 1) << "engine 2's bottle, its own kept";
    EXPECT_EQ(engines.engines[1].bottle, 0);
    EXPECT_EQ(engines.engines[0].extinguishing, 1);
    EXPECT_EQ(engines.engines[1].extinguishing, 0);

    // The handler's result is not checked, since a message for another engine goes on to the base
    // class; what matters is that engine 2's fire flag stays 0.
    EventMessage other = addressed("fire", "fire");
    other.setAddressPart(kAddressEngine, 2);
    other.setIntValue(1);
    fire.receiveMessage(kMessageSetData, other.group, other);
    EXPECT_EQ(engines.engines[1].fire, 0) << "a message for engine 2's system is not this one's";
}

TEST_F(FireSystemTest, ABottleIsArmedAgainOnlyOnTheGroundWithItsEngineOff) {
    const struct {
        bool ground;
        std::int32_t state;
        std::int32_t armed;
    } cases[] = {{true, CEngineLink::kOff, 1}, {false, CEngineLink::kOff, 0}, {true, CEngineLink::kRunning, 0}};
    // Both bottles are empty, so extinguish(2) has nothing to discharge and comes to the re-arming
    // test. Only the first case, on the ground with engine 1 off, fills bottle 1.
    for (const auto& c : cases) {
        vehicle.ground = c.ground;
        engines.engines[0].state = c.state;
        engines.engines[0].bottle = 0;
        engines.engines[1].bottle = 0;
        fire.extinguish(2);
        EXPECT_EQ(engines.engines[0].bottle, c.armed) << c.ground << " " << c.state;
        EXPECT_EQ(engines.engines[0].extinguishing, 0);
    }
}
