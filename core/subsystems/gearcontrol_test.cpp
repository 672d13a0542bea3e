/*
 * Tests the gear handle against a fake wheel manager, a fake vehicle and a test engine manager,
 * all reached through a scoped vehicle link. Each test loads tags as text, connects, changes the
 * fakes' public fields and then checks where the wheels ended up. Wheel position has to be set
 * before connect, because that is when the control reads it.
 */
#include "core/subsystems/gearcontrol.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// Moves at once and never enters transit by itself; a test sets transit by hand to imitate
// travelling gear.
class FakeWheels : public CGearMover {
public:
    bool isGearInTransit() const override { return transit; }
    bool isGearExtended() const override { return down; }
    void extendGear() override { down = true; }
    void retractGear() override { down = false; }
    bool transit = false;
    bool down = true;
};

class FlyingVehicle : public CTestVehicle {
public:
    bool isOnGround() const override { return ground; }
    double heightAboveGround() override { return height; }
    void setAiPilot(int on) { aiPilotOn_ = on; }
    bool ground = false;
    double height = 1000.0;
};

class GearControlTest : public ::testing::Test {
protected:
    GearControlTest() {
        link.engines = &single;
        link.wheels = &wheels;
        gear.setOwner(&vehicle);
    }
    void bind(const std::string& text = "<endo>\n") {
        readText(gear, text);
        gear.prepareMessages();
        gear.connect();
    }
    ScopedTestVehicleLink link;
    CTestEngineManager single{1};
    FakeWheels wheels;
    FlyingVehicle vehicle;
    // Declared last so that it is destroyed first, before the vehicle, wheels and engine manager
    // it points to.
    CGearControl gear;
};

TEST_F(GearControlTest, AutomaticGearFollowsHeightAndClimb) {
    struct Case {
        double height;
        double fpm;
        bool downBefore;
        bool downAfter;
    };
    // The first row climbs, so it raises the gear below 200; the second sinks, so it lowers it
    // above 200. The next two are level flight on either side of 200, and the last two sit exactly
    // on it, where either position is kept.
    const Case cases[] = {
        {150.0, 400.0, true, false}, {800.0, -500.0, false, true}, {300.0, 0.0, true, false},
        {100.0, 0.0, false, true},   {200.0, 0.0, true, true},     {200.0, 0.0, false, false},
    };
    for (const Case& c : cases) {
        wheels.down = c.downBefore;
        // A fresh control per row lets connect pick up downBefore as the starting handle.
        CGearControl control;
        control.setOwner(&vehicle);
        readText(control, "<auto>\n<endo>\n");
        control.connect();
        vehicle.setAiPilot(1);
        vehicle.height = c.height;
        // Divides by 60 because poll multiplies by 60 again.
        vehicle.setVelocityWorld(SVector(0.0, c.fpm / 60.0, 0.0));
        float step = 0.1f;
        control.poll(step);
        EXPECT_EQ(wheels.down, c.downAfter) << c.height << " ft " << c.fpm << " fpm";
    }
}

TEST_F(GearControlTest, AutomaticGearIsOffWithoutTheAiPilot) {
    bind("<auto>\n<endo>\n");
    vehicle.setAiPilot(0);
    // High enough that automatic control would raise the gear if it were still on.
    vehicle.height = 5000.0;
    float step = 0.1f;
    gear.poll(step);
    EXPECT_TRUE(wheels.down);
    EXPECT_EQ(gear.autoControl(), 0);
}

TEST_F(GearControlTest, AHydraulicGearWaitsForACriticalEngine) {
    bind("<hydr>\n<endo>\n");
    gear.gearUp();
    EXPECT_TRUE(wheels.down);  // no critical engine
    // The handle has moved although the wheels have not; this gap is what the later poll closes.
    EXPECT_EQ(gear.handle(), 0);
    single.criticalRunning = true;
    float step = 0.1f;
    gear.poll(step);
    EXPECT_FALSE(wheels.down);
    single.criticalRunning = false;
    // The critical engine is off again, so only the forced flag can lower the wheels here.
    gear.emergencyGearDown();
    EXPECT_TRUE(wheels.down);
    EXPECT_EQ(link.sounds.back(), makeTag("gerd"));
}

TEST_F(GearControlTest, TheHandleIsRefusedInTransitAndOnTheGroundWithTheLock) {
    bind("<lock>\n<endo>\n");
    wheels.transit = true;
    // The handle starts at 1, so the toggle asks for 0 and is refused because of transit alone;
    // the vehicle is still airborne.
    gear.toggleGear();
    EXPECT_EQ(gear.handle(), 1);
    wheels.transit = false;
    vehicle.ground = true;
    gear.gearUp();
    EXPECT_EQ(gear.handle(), 1);
    vehicle.ground = false;
    gear.gearUp();
    EXPECT_EQ(gear.handle(), 0);
    EXPECT_FALSE(wheels.down);
    EventMessage get = addressed("gear", "xxxx");
    get.setRealValue(0.0);
    gear.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.realValue(), 0.0);
}

TEST_F(GearControlTest, WithoutWheelsOrGearTheConnectIsFatal) {
    ScopedFatalCatcher fatal;
    // The engine manager stays in place, so connect gets past its engine check and fails at the
    // mover check.
    link.wheels = nullptr;
    readText(gear, "<endo>\n");
    EXPECT_THROW(gear.connect(), FatalError);
}

}  // namespace
