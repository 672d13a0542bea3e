#include "core/subsystems/turncompass.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

constexpr double kTurnTestRadians = 0.017453292519943295;

// A vehicle whose motion the test sets directly; headings, latitudes and angles in degrees.
class MotionTestVehicle : public CVehicle {
public:
    MotionTestVehicle() { setPhysicsMode(); }
    void attitude(double pitch, double heading, double bank) {
        setOrientation(SVector(pitch * kTurnTestRadians, heading * kTurnTestRadians, bank * kTurnTestRadians));
    }
    void latitude(double degrees) {
        SPosition p = position();
        p.latitude = degrees * 3600.0;
        setPosition(p);
    }
    void bodyAcceleration(const SVector& a) { accelerationBody_ = a; }
    void lateralWeight(double weight, double mass) {
        gravityForce_.x = weight;
        totalMass_ = mass;
    }
    void rates(const SVector& w) { angularVelocity_ = w; }
};

double instrumentAnswer(CSubsystem& s, const char* unitId, const char* dataTag) {
    EventMessage m = addressed(unitId, dataTag);
    m.setRealValue(0.0);
    EXPECT_EQ(s.receiveMessage(kMessageGetData, m.group, m), 1) << dataTag;
    return m.realValue();
}

TEST(TurnCoordinater, TheNeedleCountsStandardRateTurnsUpToFive) {
    const struct {
        double yawRate;  // degrees per second about the vertical axis
        double bank;
        double speed;
        double needle;
    } cases[] = {
        {3.0, 0.0, 100.0, 1.0},    {-3.0, 0.0, 100.0, -1.0}, {20.0, 0.0, 100.0, 5.0},
        {-16.0, 0.0, 100.0, -5.0}, {3.0, 0.0, 0.5, 0.0},  // at rest the needle stays at 0
        {0.0, 90.0, 100.0, 0.0},                          // rolled on its side, a yaw rate is no turn
    };
    for (const auto& c : cases) {
        ScopedTestVehicleLink link;
        MotionTestVehicle vehicle;
        CTurnCoordinater turn;
        turn.setOwner(&vehicle);
        vehicle.attitude(0.0, 0.0, c.bank);
        vehicle.setVelocityWorld(SVector(0.0, 0.0, c.speed));
        vehicle.rates(SVector(0.0, c.yawRate * kTurnTestRadians, 0.0));
        float step = 0.1f;
        turn.poll(step);
        EXPECT_NEAR(turn.turnRate(), c.needle, 1e-4) << c.yawRate << ' ' << c.bank << ' ' << c.speed;
        EXPECT_NEAR(instrumentAnswer(turn, "TURN", "turn"), c.needle, 1e-4);
    }
}

TEST(TurnCoordinater, TheNeedleLagsAndTheBallFollowsTheSideForceWithinItsLimit) {
    ScopedTestVehicleLink link;
    MotionTestVehicle vehicle;
    CTurnCoordinater turn;
    readText(turn, "<tilt>\n1\n<balF>\n0.1\n<balL>\n0.4\n<bLoc>\n0,0.05,0\n<endo>\n");
    turn.setOwner(&vehicle);
    vehicle.setVelocityWorld(SVector(0.0, 0.0, 100.0));
    vehicle.rates(SVector(0.0, 3.0 * kTurnTestRadians, 0.0));
    vehicle.lateralWeight(500.0, 100.0);                // 5 ft/s^2 of weight to the right
    vehicle.bodyAcceleration(SVector(1.0, 0.0, 20.0));  // 20 ft/s^2 forward at 0.05 ft up: 1 more
    float step = 0.5f;
    turn.poll(step);
    EXPECT_NEAR(turn.turnRate(), 0.5, 1e-4);        // half way at a lag rate of 1 over half a second
    EXPECT_NEAR(turn.getIndication(), -0.4, 1e-6);  // -(5 - 1 + 1) x 0.1, held at the limit
    readText(turn, "<balL>\n1\n<endo>\n");
    turn.poll(step);
    EXPECT_NEAR(instrumentAnswer(turn, "TURN", "ball"), -0.5, 1e-6);
    vehicle.lateralWeight(500.0, 0.0);  // a body without mass has no weight term
    turn.poll(step);
    EXPECT_FLOAT_EQ(turn.getIndication(), 0.0f);  // -(0 - 1 + 1) x 0.1

    const std::string description = bodyText(turn);
    EXPECT_NE(description.find("<tilt>"), std::string::npos);
    EXPECT_EQ(description.find("<balF>"), std::string::npos);
    CTurnCoordinater* copy = turn.clone();
    EXPECT_FLOAT_EQ(copy->ballGain(), 0.1f);
    EXPECT_DOUBLE_EQ(copy->ballLocation().y, 0.05);
    delete copy;
}

// A compass on a vehicle that follows at once (no lags), one step at the given motion.
struct CompassCase {
    double latitude;
    double heading;
    double bank;
    double forwardAcceleration;
    double speed;
    double card;
};

TEST(MagneticCompass, AccelerationAndTurningErrorsGrowWithLatitude) {
    const CompassCase cases[] = {
        {0.0, 90.0, 0.0, 10.0, 100.0, 90.0},   // at the equator there is no error
        {45.0, 90.0, 0.0, 10.0, 100.0, 45.0},  // full acceleration on 090 at 45 degrees
        {-45.0, 90.0, 0.0, 5.0, 100.0, 67.5},  // half of it, south
        {45.0, 270.0, 0.0, 10.0, 100.0, 315.0},
        {45.0, 0.0, 30.0, 0.0, 100.0, 45.0},  // full bank on north
        {45.0, 180.0, -15.0, 0.0, 100.0, 202.5},
        {45.0, 90.0, 30.0, 10.0, 0.5, 90.0},  // at rest: the magnetic heading alone
    };
    for (const CompassCase& c : cases) {
        ScopedTestVehicleLink link;
        MotionTestVehicle vehicle;
        vehicle.setMagneticVariation(0.0);
        CMagneticCompass compass;
        readText(compass, "<tkXL>\n1000\n<endo>\n");
        compass.setOwner(&vehicle);
        vehicle.latitude(c.latitude);
        vehicle.attitude(0.0, c.heading, c.bank);
        vehicle.bodyAcceleration(SVector(0.0, 0.0, c.forwardAcceleration));
        vehicle.setVelocityWorld(SVector(0.0, 0.0, c.speed));
        compass.subStep();
        EXPECT_NEAR(compass.getIndication(), c.card, 1e-3) << c.latitude << ' ' << c.heading << ' ' << c.bank;
        EXPECT_NEAR(instrumentAnswer(compass, "mcmp", "anyt"), c.card, 1e-3);
    }
}

TEST(MagneticCompass, TheCardCrossesNorthTheShortWayInEverySubStep) {
    ScopedTestVehicleLink link;
    link.step = 0.25;
    MotionTestVehicle vehicle;
    vehicle.setMagneticVariation(0.0);
    CMagneticCompass compass;
    readText(compass, "<timK>\n2\n<endo>\n");
    compass.setOwner(&vehicle);
    EXPECT_EQ(compass.subStepFlag(), 1);  // on the container's sub-step list
    vehicle.attitude(0.0, 350.0, 0.0);
    for (int i = 0; i < 24; ++i) compass.subStep();  // settled, the first step already the short way
    EXPECT_NEAR(compass.getIndication(), 350.0, 1e-3);
    vehicle.attitude(0.0, 10.0, 0.0);
    compass.subStep();  // half way at a lag rate of 2 over a quarter second: through north
    EXPECT_NEAR(compass.getIndication(), 0.0, 1e-3);
    compass.subStep();
    EXPECT_NEAR(compass.getIndication(), 5.0, 1e-3);
    vehicle.attitude(0.0, 340.0, 0.0);
    compass.subStep();
    EXPECT_NEAR(compass.getIndication(), 352.5, 1e-3);
}

// The card reads the owner it has now: a vehicle's variation counts, a plain object has none,
// through new owners and copies alike.
TEST(MagneticCompass, TheCardFollowsEachNewOwnersKind) {
    ScopedTestVehicleLink link;
    MotionTestVehicle vehicle;
    vehicle.setMagneticVariation(20.0);
    vehicle.attitude(0.0, 100.0, 0.0);
    CSimulatedObject plain;
    plain.setPhysicsMode();
    plain.setOrientation(SVector(0.0, 100.0 * kTurnTestRadians, 0.0));
    CMagneticCompass compass;
    readText(compass, "<tkXL>\n1000\n<endo>\n");
    const auto settled = [](CMagneticCompass& c) {
        for (int i = 0; i < 200; ++i) c.subStep();
        return c.getIndication();
    };
    compass.setOwner(&vehicle);
    EXPECT_NEAR(settled(compass), 80.0, 1e-3);
    compass.setOwner(&plain);
    EXPECT_NEAR(settled(compass), 100.0, 1e-3);
    compass.setOwner(&vehicle);
    EXPECT_NEAR(settled(compass), 80.0, 1e-3);
    CMagneticCompass copy;
    readText(copy, "<tkXL>\n1000\n<endo>\n");
    copy.setOwner(&plain);
    EXPECT_NEAR(settled(copy), 100.0, 1e-3);
    copy = compass;  // the vehicle's now
    EXPECT_NEAR(settled(copy), 80.0, 1e-3);
    // A vehicle made where a plain object was, handed over as the new owner.
    alignas(MotionTestVehicle) unsigned char place[sizeof(MotionTestVehicle)];
    auto* first = new (place) CSimulatedObject;
    first->setPhysicsMode();
    first->setOrientation(SVector(0.0, 100.0 * kTurnTestRadians, 0.0));
    compass.setOwner(first);
    EXPECT_NEAR(settled(compass), 100.0, 1e-3);
    compass.setOwner(nullptr);
    first->~CSimulatedObject();
    auto* second = new (place) MotionTestVehicle;
    second->setMagneticVariation(20.0);
    second->attitude(0.0, 100.0, 0.0);
    compass.setOwner(second);
    EXPECT_NEAR(settled(compass), 80.0, 1e-3);
    compass.setOwner(nullptr);
    second->~MotionTestVehicle();
}

TEST(MagneticCompass, TheRollFaderIsWrittenInDegreesAndFadersOfZeroAddNoError) {
    CMagneticCompass compass;
    readText(compass, "<roll>\n30\n<acel>\n8\n<endo>\n");
    EXPECT_NEAR(compass.rollFader(), 30.0 * kTurnTestRadians, 1e-7);
    CMagneticCompass copy;
    readText(copy, bodyText(compass) + "<endo>\n");
    EXPECT_NEAR(copy.rollFader(), compass.rollFader(), 1e-7);
    EXPECT_FLOAT_EQ(copy.accelFader(), 8.0f);

    ScopedTestVehicleLink link;
    MotionTestVehicle vehicle;
    vehicle.setMagneticVariation(0.0);
    CMagneticCompass faded;
    readText(faded, "<roll>\n0\n<acel>\n0\n<tkXL>\n1000\n<endo>\n");
    faded.setOwner(&vehicle);
    vehicle.latitude(60.0);
    vehicle.attitude(0.0, 45.0, 20.0);
    vehicle.bodyAcceleration(SVector(0.0, 0.0, 3.0));
    vehicle.setVelocityWorld(SVector(0.0, 0.0, 100.0));
    faded.subStep();
    EXPECT_NEAR(faded.getIndication(), 45.0, 1e-3);
}

}  // namespace
