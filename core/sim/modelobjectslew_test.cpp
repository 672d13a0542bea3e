// Moving model objects by hand: the slew handlers, the slew step and the latitude limit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/base/framestep.h"
#include "core/math/angles.h"
#include "core/math/position.h"
#include "core/sim/modelobject.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/terrain/globe.h"
#include "core/terrain/tiling.h"

namespace {

constexpr double kSlewPi = std::numbers::pi;
constexpr double kSlewDegree = kSlewPi / 180.0;

// Frame steps of a quarter second (t = 0.25) while alive; no situation, so the view heads
// north, the rotation rate is 15 degrees a second and the scenery editor is closed.
class SlewTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedStep_ = frameStep;
        frameStep = 0x4000;
    }
    void TearDown() override { frameStep = savedStep_; }
    static constexpr double t = 0.25;
    CModelObject object;

private:
    std::int32_t savedStep_ = 0;
};

// Counts the hook the slew handlers call after every change of angle or place.
class Watched : public CModelObject {
public:
    void angularPositionChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(SlewTest, DownFromRestGrowsTheRateAndCountsDown) {
    object.slewDown();
    object.slewDown();
    EXPECT_EQ(object.slewDirection().y, -2.0);
    EXPECT_DOUBLE_EQ(object.slewRates().y, 2 * t);
    // Up while the count is below zero still adds; down while above zero takes away.
    object.slewUp();
    EXPECT_EQ(object.slewDirection().y, -1.0);
    EXPECT_DOUBLE_EQ(object.slewRates().y, 3 * t);
    object.slewUp();
    object.slewUp();
    object.slewDown();
    EXPECT_EQ(object.slewDirection().y, 0.0);
    EXPECT_DOUBLE_EQ(object.slewRates().y, 4 * t);
}

TEST_F(SlewTest, ForwardPressesSmoothTheDirectionTowardTheHeading) {
    object.slewForward();  // heading north: a = 0
    EXPECT_DOUBLE_EQ(object.slewRates().z, 50 * t);
    EXPECT_DOUBLE_EQ(object.slewDirection().z, 0.5);
    object.slewForward();
    EXPECT_DOUBLE_EQ(object.slewRates().z, 100 * t);
    EXPECT_DOUBLE_EQ(object.slewDirection().z, 0.75);
    // East stays at sin 0 = 0: a zero rate that stays zero does not grow.
    EXPECT_DOUBLE_EQ(object.slewDirection().x, 0.0);
}

TEST_F(SlewTest, ZeroCountsAsPositiveWhenSmoothing) {
    // Backward from rest: the north rate goes from 0 (positive) to negative, so the
    // direction keeps its old value; right from rest grows east from 0 and smooths.
    object.slewBackward();
    EXPECT_DOUBLE_EQ(object.slewRates().z, -50 * t);
    EXPECT_EQ(object.slewDirection().z, 0.0);
    object.slewBackward();  // now the same sign and larger
    EXPECT_DOUBLE_EQ(object.slewDirection().z, -0.5);
    object.slewRight();
    EXPECT_NEAR(object.slewRates().x, 50 * t, 1e-12);
    EXPECT_NEAR(object.slewDirection().x, 0.5, 1e-12);
}

TEST_F(SlewTest, TurnsWrapAndRecomputeTheOrientation) {
    struct Case {
        void (CModelObject::*handler)();
        int axis;  // 0 pitch, 1 heading, 2 bank
        double radians;
    } const cases[] = {
        // Outside the scenery editor the heading turns five times the rotation rate.
        {&CModelObject::slewRotateLeft, 1, -t * 15 * 5 * kSlewDegree},
        {&CModelObject::slewRotateRight, 1, t * 15 * 5 * kSlewDegree},
        {&CModelObject::slewBankLeft, 2, -2.5 * t * 15 * kSlewDegree},
        {&CModelObject::slewBankRight, 2, 2.5 * t * 15 * kSlewDegree},
        {&CModelObject::slewPitchUp, 0, 2.5 * t * 15 * kSlewDegree},
        {&CModelObject::slewPitchDown, 0, -2.5 * t * 15 * kSlewDegree},
    };
    for (const Case& c : cases) {
        Watched watched;
        (watched.*c.handler)();
        const SVector a = watched.getAngularPosition();
        const double angles[3] = {a.x, a.y, a.z};
        EXPECT_NEAR(angles[c.axis], wrapTwoPi(c.radians), 1e-12) << c.axis << " " << c.radians;
        EXPECT_EQ(watched.changes, 1);
        SMatrix3x3 expected;
        expected.setFromAngles(a);
        const SVector nose = watched.orientation().transform(SVector(0.0, 0.0, 1.0));
        EXPECT_EQ(nose.x, expected.transform(SVector(0.0, 0.0, 1.0)).x);
        EXPECT_EQ(nose.y, expected.transform(SVector(0.0, 0.0, 1.0)).y);
    }
}

TEST_F(SlewTest, FortyFiveDegreeTurnsNeedTheSceneryEditor) {
    Watched watched;
    watched.setAngularPosition(SVector(0.0, 1.0, 0.0));
    watched.changes = 0;
    watched.slewRotateLeft45();
    watched.slewRotateRight45();
    EXPECT_EQ(watched.getAngularPosition().y, 1.0);
    EXPECT_EQ(watched.changes, 2) << "the orientation is still recomputed";
}

TEST_F(SlewTest, ReorientAndStopClearAnglesRatesAndDirection) {
    object.setAngularPosition(SVector(0.1, 0.2, 0.3));
    object.slewForward();
    object.slewUp();
    object.slewReorient();
    EXPECT_EQ(object.getAngularPosition().length(), 0.0);
    object.slewStop();
    EXPECT_EQ(object.slewRates().length(), 0.0);
    EXPECT_EQ(object.slewDirection().length(), 0.0);
}

TEST_F(SlewTest, TheStepMovesByTheDirectionTimesTheRates) {
    object.setPosition(makePosition(0.0, 0.0, 500.0));
    object.setSlewRates(SVector(-4.0, 2.0, 10.0));
    object.slewForward();  // direction north 0.5; the rate grows to 22.5
    object.slewUp();       // count 1
    const SPosition before = object.position();
    object.stepSlew();
    const SVector moved = subtractPosition(object.position(), before);
    EXPECT_NEAR(moved.z, 0.5 * 22.5, 1e-6);
    EXPECT_NEAR(moved.y, 1.0 * (2.0 + t), 1e-9);
    EXPECT_NEAR(moved.x, 0.0, 1e-9);
}

TEST_F(SlewTest, TheStepStopsAtTheGroundAndAtTheCeiling) {
    struct Case {
        double altitude;
        double verticalRate;
        double count;
        double expected;
    } const cases[] = {
        {99990.0, 50.0, 1.0, 100000.0},  // up through 100,000 ft
        {10.0, 50.0, -1.0, 0.0},         // down through the ground (flat at 0 ft here)
    };
    for (const Case& c : cases) {
        CModelObject o;
        o.setPosition(makePosition(0.0, 0.0, c.altitude));
        o.setSlewRates(SVector(0.0, c.verticalRate, 0.0));
        if (c.count > 0)
            o.slewUp();
        else
            o.slewDown();
        o.setSlewRates(SVector(0.0, c.verticalRate, 0.0));
        o.stepSlew();
        EXPECT_DOUBLE_EQ(o.getAltitude(), c.expected) << c.altitude;
        EXPECT_EQ(o.slewRates().y, 0.0);
        EXPECT_EQ(o.slewDirection().y, 0.0);
    }
}

// A globe of the test's own while alive (no tiles: the ground is flat at 0 ft).
class ScopedGlobe {
public:
    ScopedGlobe() : previous_(globe) { globe = &globe_; }
    ~ScopedGlobe() { globe = previous_; }
    ScopedGlobe(const ScopedGlobe&) = delete;
    ScopedGlobe& operator=(const ScopedGlobe&) = delete;

private:
    CGlobe globe_;
    CGlobe* previous_;
};

TEST_F(SlewTest, PastTheNorthernLimitTheObjectComesBackTurnedAround) {
    ScopedGlobe world;
    ScopedFlightEvents events;
    Watched user;
    user.setGestalt(gestalt::user);
    const double beyond = latitudeBandEdges[kLatitudeBands] + 3600.0;
    user.setPosition(makePosition(beyond, 1000000.0, 3000.0));
    user.setAngularPosition(SVector(0.0, 0.5, 0.0));
    user.setSlewRates(SVector(0.0, 0.0, 10.0));
    user.slewForward();
    user.changes = 0;

    user.stepSlew();
    EXPECT_EQ(user.position().latitude, latitudeBandEdges[kLatitudeBands - 2]);
    EXPECT_DOUBLE_EQ(user.position().longitude.value, wrapLongitudeArcsecPositive(1000000.0 + 648000.0));
    EXPECT_NEAR(user.getAngularPosition().y, 0.5 + kSlewPi, 1e-12);
    EXPECT_EQ(user.slewRates().length(), 0.0);
    EXPECT_EQ(user.slewDirection().length(), 0.0);
    EXPECT_EQ(user.changes, 1);
    ASSERT_EQ(events.texts().size(), 1u);
    EXPECT_EQ(events.texts()[0], "You have reached a latitude limit and have been relocated.");

    // Anything but the user vehicle moves back in silence; at the edge it was put back to it
    // is not turned around again.
    Watched other;
    other.setPosition(makePosition(-beyond, 0.0, 0.0));
    EXPECT_TRUE(other.checkLatitudeLimit());
    EXPECT_FALSE(other.checkLatitudeLimit());
    EXPECT_EQ(events.texts().size(), 1u);
}

}  // namespace
