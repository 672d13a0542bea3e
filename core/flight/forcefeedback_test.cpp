// The air vehicle's stick effects: touchdown bump, ground rumble and the stall shakes, read
// from the effects' parameter records through fake device effects.
#include <gtest/gtest.h>

#include <vector>

#include "core/flight/airvehicle.h"
#include "core/flight/suspension.h"
#include "core/sim/vehicleparts.h"
#include "wincore/forceeffect.h"

namespace {

// Struts whose contact and touchdowns the test sets.
class FakeStruts : public CSuspensionManager {
public:
    int contactState() const override { return state; }
    int touchdownCount() const override { return touchdowns; }
    int state = 0;
    int touchdowns = 0;
};

class NullDevice : public CDIEffectObject {
public:
    bool setParameters(const SDIEffect&, std::uint32_t) override { return true; }
    bool start(std::uint32_t, std::uint32_t) override { return true; }
    bool stop() override { return true; }
};

class Flyer : public CAirVehicle {
public:
    Flyer() { subStep_ = 0.2; }
    void addStruts() {
        struts = new FakeStruts;
        suspensionManager_ = struts;  // the vehicle deletes it
    }
    // The first frame after preparing makes the effects; each gets a device so it takes values.
    void makeEffects() {
        relinkControls_ = 1;
        readControls();
        for (int i = 0; i < kForceEffectCount; ++i)
            static_cast<CDIForceEffect*>(forceEffect(i))->attachEffect(new NullDevice);
    }
    CDIForceEffect& effect(int i) const { return *static_cast<CDIForceEffect*>(forceEffect(i)); }
    bool getStallMargin(double& out) const override {
        out = margin;
        return margin >= 0.0;
    }
    void setGravity(const SVector& g) { gravityForce_ = g; }
    void setSink(double fps) { airVelocityWorld_ = SVector(0.0, -fps, 0.0); }
    void setGroundRun(double fps, int ground) {
        airVelocityBody_ = SVector(0.0, 0.0, fps);
        groundType_ = ground;
    }
    FakeStruts* struts = nullptr;
    double margin = -1.0;  // no value
};

TEST(ForceFeedback, AFrameAfterPreparingMakesTheSevenEffectsOnTheirAxesAndKinds) {
    Flyer plane;
    plane.makeEffects();
    const int axes[] = {0, 1, 0, 1, 0, 1, 1};
    const int kinds[] = {0, 0, 7, 7, 3, 3, 2};
    for (int i = 0; i < CAirVehicle::kForceEffectCount; ++i) {
        ASSERT_NE(plane.forceEffect(i), nullptr);
        EXPECT_EQ(plane.effect(i).axis, axes[i]) << i;
        EXPECT_EQ(plane.effect(i).type, kinds[i]) << i;
    }
    CForceEffect* first = plane.forceEffect(0);
    plane.readControls();
    EXPECT_EQ(plane.forceEffect(0), first) << "made again only after the next preparation";
}

// The bump points along the level part of gravity with 0.1 x the sink rate (at most 10 ft/s)
// and stands for 0.5 s of steps, then clears.
TEST(ForceFeedback, ATouchdownJoltsAlongLevelGravityForHalfASecond) {
    Flyer plane;
    plane.addStruts();
    plane.makeEffects();
    plane.setGravity(SVector(3.0, -100.0, 4.0));
    plane.setSink(20.0);
    plane.struts->touchdowns = 1;
    EXPECT_TRUE(plane.updateBump());
    EXPECT_NEAR(plane.bumpVector().x, 0.6, 1e-12);
    EXPECT_NEAR(plane.bumpVector().z, 0.8, 1e-12);
    EXPECT_EQ(plane.bumpVector().y, 0.0);
    EXPECT_EQ(plane.effect(0).constantForce.magnitude, 6000);
    EXPECT_EQ(plane.effect(1).constantForce.magnitude, 8000);

    plane.struts->touchdowns = 0;
    plane.setSink(2.0);
    for (int step = 0; step < 2; ++step) EXPECT_TRUE(plane.updateBump()) << step;  // 0.3 s, 0.1 s left
    EXPECT_FALSE(plane.updateBump()) << "the step past 0 clears the bump";
    EXPECT_EQ(plane.bumpTimer(), 0.0f);
    EXPECT_EQ(plane.effect(0).constantForce.magnitude, 0);
    EXPECT_EQ(plane.effect(1).constantForce.magnitude, 0);

    plane.struts->touchdowns = 2;
    EXPECT_TRUE(plane.updateBump());
    EXPECT_NEAR(plane.bumpVector().length(), 0.2, 1e-12) << "a slow touchdown bumps softly";
}

TEST(ForceFeedback, RumbleFollowsGroundSpeedAndSurfaceOnlyWithAllStrutsDown) {
    struct Case {
        int state;
        double speed;
        int ground;
        int x, y;              // magnitudes x 10,000
        std::uint32_t period;  // microseconds
    };
    const Case cases[] = {
        {2, 30.0, 0, 8333, 0, 200000},   // hard surface: 25 / 30
        {2, -50.0, 1, 5000, 0, 200000},  // rolling back counts its size
        {2, 50.0, 5, 1250, 1000, 100000},
        {2, 25.0, 0, 10000, 0, 0},  // 25 ft/s is not above 25
    };
    for (const Case& c : cases) {
        Flyer plane;
        plane.addStruts();
        plane.makeEffects();
        plane.struts->state = c.state;
        plane.setGroundRun(c.speed, c.ground);
        EXPECT_TRUE(plane.updateRumble()) << c.speed;
        EXPECT_EQ(static_cast<int>(plane.effect(4).periodic.magnitude), c.x) << c.speed;
        EXPECT_EQ(static_cast<int>(plane.effect(5).periodic.magnitude), c.y) << c.speed;
        EXPECT_EQ(plane.effect(4).periodic.period, c.period) << c.speed;
    }
    // Off full contact the standing rumble stops.
    Flyer plane;
    plane.addStruts();
    plane.makeEffects();
    plane.struts->state = 2;
    plane.setGroundRun(40.0, 0);
    ASSERT_TRUE(plane.updateRumble());
    plane.struts->state = 3;
    EXPECT_FALSE(plane.updateRumble());
    EXPECT_EQ(plane.rumblePhase(), 0.0f);
    EXPECT_EQ(plane.effect(4).periodic.magnitude, 0u);
    EXPECT_TRUE(plane.hasGroundContact());
    plane.struts->state = 0;
    EXPECT_FALSE(plane.hasGroundContact());
}

// A wheel manager answers for the contact when there is one: the rumble follows it.
TEST(ForceFeedback, TheWheelsContactDrivesTheRumbleAndNeverABump) {
    struct FakeWheels : CVehiclePart {
        int groundState() const override { return 2; }
    };
    struct Rolling : Flyer {
        void addWheels() { wheelManager_ = new FakeWheels; }  // the vehicle deletes it
    } plane;
    plane.addWheels();
    plane.makeEffects();
    plane.setGroundRun(50.0, 0);
    EXPECT_TRUE(plane.hasGroundContact());
    EXPECT_TRUE(plane.updateRumble());
    EXPECT_EQ(plane.effect(4).periodic.magnitude, 5000u);
    EXPECT_FALSE(plane.updateBump()) << "touchdowns come from struts only";
}

TEST(ForceFeedback, WithoutStrutsNoBumpRumbleOrContact) {
    Flyer plane;
    plane.makeEffects();
    EXPECT_FALSE(plane.updateBump());
    EXPECT_FALSE(plane.updateRumble());
    EXPECT_FALSE(plane.hasGroundContact());
}

// The shaker wins over the buffet, which wins over the stall shake; with no margin (every
// class of this system) the frame ends in a still shake.
TEST(ForceFeedback, TheStallEffectsTakeTurnsByWhatIsEnabled) {
    struct Case {
        double margin;
        int buffet, shaker;
        int shake;             // x 10,000
        std::uint32_t period;  // microseconds
        int jolt;              // y axis x 10,000
    };
    const Case cases[] = {
        {-1.0, 1, 1, 0, 0, 0},         // no value: a still shake
        {0.2, 0, 0, 4000, 50000, 0},   // stall shake: (1 - 0.2) x 0.5, period 0.2 x 0.25
        {0.8, 0, 0, 1000, 200000, 0},  // at least 0.1
        {0.5, 1, 0, 5000, 500000, 0},  // buffet
        {0.95, 1, 1, 0, 0, 10000},     // the shaker acts: the shake is left as it was
    };
    for (const Case& c : cases) {
        Flyer plane;
        plane.makeEffects();
        plane.margin = c.margin;
        plane.setStallBuffet(c.buffet);
        plane.setStallShaker(c.shaker);
        plane.readControls();
        EXPECT_EQ(static_cast<int>(plane.effect(6).periodic.magnitude), c.shake) << c.margin;
        EXPECT_EQ(plane.effect(6).periodic.period, c.period) << c.margin;
        EXPECT_EQ(plane.effect(1).constantForce.magnitude, c.jolt) << c.margin;
    }
}

// After the margin falls the shaker holds full for a second, half for another, then stops.
TEST(ForceFeedback, TheShakerRunsDownOverTwoSeconds) {
    Flyer plane;
    plane.makeEffects();
    plane.setStallShaker(1);
    plane.margin = 0.95;
    EXPECT_TRUE(plane.updateShaker());
    plane.margin = -1.0;
    std::vector<int> jolts;
    for (int step = 0; step < 11; ++step) {
        plane.updateShaker();
        jolts.push_back(plane.effect(1).constantForce.magnitude);
    }
    EXPECT_EQ(jolts.front(), 10000);  // 1.8 s left
    EXPECT_EQ(jolts[3], 10000);       // 1.2 s left
    EXPECT_EQ(jolts[5], 5000);        // 0.8 s left
    EXPECT_EQ(jolts.back(), 0);
    EXPECT_FALSE(plane.updateShaker());
}

}  // namespace
