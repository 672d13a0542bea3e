#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/math/intersect.h"
#include "core/sim/modelobject.h"
#include "core/sim/objectcache.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr double kFeetPerArcsec = 6076.0 / 60.0;

SPosition north(double feet, double altitude = 0.0) {
    SPosition p;
    p.latitude = feet / kFeetPerArcsec;
    p.altitude = altitude;
    return p;
}

// A model object of a given radius whose exact test counts its calls and hits at `t`.
class Target : public CModelObject {
public:
    Target(double northFeet, double radius, std::uint32_t extraBits = 0) : radius_(radius) {
        setGestalt(gestalt::modelObject | extraBits);
        setPosition(north(northFeet));
    }
    double getRadius() override { return radius_; }
    int intersectSegment(const SPosition&, const SPosition&, SSegmentHit& hit) override {
        ++tests;
        if (t < 0.0) return 0;
        if (t < hit.nearest) {
            hit.nearest = t;
            hit.hasHit = 1;
        }
        return 1;
    }
    int tests = 0;
    double t = 0.5;

private:
    double radius_;
};

class SegmentQuery : public ::testing::Test {
protected:
    Target* add(double northFeet, double radius, std::uint32_t bits = 0) {
        auto* target = new Target(northFeet, radius, bits);
        world.allObjects->append(target);  // the situation deletes its objects
        return target;
    }
    CSituation world;
    SSegmentHit hit;
    void SetUp() override { clearSegmentHit(hit); }
};

TEST_F(SegmentQuery, ThePreTestMeasuresFromTheStartByRadiusPlusLength) {
    struct Case {
        double at, radius;
        bool tested;
    };
    // The segment runs 100 ft north from 0; the pre-test is distance(start) < radius + 100.
    const Case cases[] = {
        {0.0, 5.0, true},      // the start inside the sphere
        {150.0, 60.0, true},   // 150 < 160
        {150.0, 50.0, false},  // exactly radius + length is not closer
        {-150.0, 60.0, true},  // behind the start, yet within reach: the test is by distance only
        {400.0, 60.0, false},
    };
    for (const Case& c : cases) {
        clearSegmentHit(hit);
        Target* target = add(c.at, c.radius);
        target->t = -1.0;
        world.intersectSegment(north(0.0), north(100.0), 2, hit, nullptr, 0);
        EXPECT_EQ(target->tests, c.tested ? 1 : 0) << c.at << " " << c.radius;
        world.allObjects->remove(target);
        delete target;
    }
}

TEST_F(SegmentQuery, TheWalkTestsExactlyTheObjectsThePlainDistanceTestPicks) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> spread(-3000.0, 3000.0), radius(1.0, 400.0);
    const SPosition from = makePosition(180000.0 + 7.0, 300000.0, 50.0);
    SPosition to = from;
    to.altitude -= 80.0;
    to.latitude += 1.5;
    std::vector<Target*> targets;
    for (int i = 0; i < 400; ++i) {
        Target* t = add(0.0, radius(random));
        t->setPosition(makePosition(from.latitude + spread(random) / kFeetPerArcsec,
                                    from.longitude.value + spread(random) / kFeetPerArcsec, spread(random) * 0.05));
        t->t = -1.0;
        targets.push_back(t);
    }
    world.intersectSegment(from, to, 2, hit, nullptr, 0);
    const double length = subtractPosition(to, from).length();
    int tested = 0;
    for (Target* t : targets) {
        const double reach = t->getRadius() + length;
        const bool near = subtractPosition(t->position(), from).lengthSquared() < reach * reach;
        EXPECT_EQ(t->tests, near ? 1 : 0);
        tested += t->tests;
    }
    EXPECT_GT(tested, 0);
    EXPECT_LT(tested, 400);
}

TEST_F(SegmentQuery, KindsChooseObjectsByGestaltBit2048AndTheNearestHitWins) {
    Target* plain = add(50.0, 30.0);
    Target* marked = add(60.0, 30.0, gestalt::hitKind4);
    plain->t = 0.6;
    marked->t = 0.4;
    EXPECT_TRUE(world.intersectSegment(north(0.0), north(100.0), 2, hit, nullptr, 0));
    EXPECT_EQ(plain->tests, 1);
    EXPECT_EQ(marked->tests, 0) << "kind 2 never tests an object with bit 2048";
    EXPECT_EQ(hit.object, plain);

    clearSegmentHit(hit);
    EXPECT_TRUE(world.intersectSegment(north(0.0), north(100.0), 6, hit, nullptr, 0));
    EXPECT_EQ(hit.object, marked);
    EXPECT_DOUBLE_EQ(hit.nearest, 0.4);

    // An excluded object without the near-only flag: every other object is tested.
    clearSegmentHit(hit);
    EXPECT_TRUE(world.intersectSegment(north(0.0), north(100.0), 6, hit, marked, 0));
    EXPECT_EQ(hit.object, plain);
    // With the near-only flag, an object that is not the user's has no near list.
    clearSegmentHit(hit);
    EXPECT_FALSE(world.intersectSegment(north(0.0), north(100.0), 6, hit, marked, 1));
    EXPECT_FALSE(world.intersectSegmentList(north(0.0), north(100.0), 6, nullptr, hit));
}

TEST_F(SegmentQuery, SphereContainmentAndTheNearOnlyWalkUseTheUsersNearList) {
    ScopedAttentionObjects attention;
    visibleObjects().removeAll();
    Target* user = add(0.0, 10.0, gestalt::proximity);
    Target* marked = add(100.0, 50.0, gestalt::proximity | gestalt::hitKind4);
    Target* plain = add(100.0, 50.0, gestalt::proximity);
    Target* far = add(50000.0, 50.0, gestalt::proximity | gestalt::hitKind4);
    for (Target* t : {user, marked, plain, far}) visibleObjects().append(t);
    gCurrentObject = user;
    EXPECT_TRUE(world.isInsideObjectSphere(north(120.0), user));
    EXPECT_FALSE(world.isInsideObjectSphere(north(200.0), user));
    EXPECT_FALSE(world.isInsideObjectSphere(north(50000.0), user)) << "a far object is not on the near list";
    EXPECT_FALSE(world.isInsideObjectSphere(north(120.0), plain)) << "only the user has a near list";
    EXPECT_TRUE(world.intersectSegment(north(0.0), north(100.0), 6, hit, user, 1));
    EXPECT_EQ(marked->tests, 1);
    EXPECT_EQ(plain->tests, 1);
    EXPECT_EQ(far->tests, 0);
    visibleObjects().removeAll();
}

TEST_F(SegmentQuery, DuplicateIdentifiersAreFatal) {
    Target* a = add(0.0, 1.0);
    a->setIdentifier("NO-ID");
    EXPECT_NO_THROW(world.checkDuplicateIds()) << "one object never fails";
    Target* b = add(10.0, 1.0);
    b->setIdentifier("OTHER");
    EXPECT_NO_THROW(world.checkDuplicateIds());
    b->setIdentifier("NO-ID");
    EXPECT_FATAL(world.checkDuplicateIds(), "Duplicate ID");
    EXPECT_EQ(world.objectCount(), 2);
}

}  // namespace
