#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/math/intersect.h"
#include "core/sim/airport.h"
#include "core/sim/modelobject.h"
#include "core/sim/objectcache.h"
#include "core/sim/objectindex.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

constexpr double kFeetPerArcsec = 6076.0 / 60.0;

SPosition northOf(double feet, double altitude = 0.0) {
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
        setPosition(northOf(northFeet));
    }
    double getRadius() override { return radius_; }
    void setRadius(double r) { radius_ = r; }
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
        world.intersectSegment(northOf(0.0), northOf(100.0), 2, hit, nullptr, 0);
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
    EXPECT_TRUE(world.intersectSegment(northOf(0.0), northOf(100.0), 2, hit, nullptr, 0));
    EXPECT_EQ(plain->tests, 1);
    EXPECT_EQ(marked->tests, 0) << "kind 2 never tests an object with bit 2048";
    EXPECT_EQ(hit.object, plain);

    clearSegmentHit(hit);
    EXPECT_TRUE(world.intersectSegment(northOf(0.0), northOf(100.0), 6, hit, nullptr, 0));
    EXPECT_EQ(hit.object, marked);
    EXPECT_DOUBLE_EQ(hit.nearest, 0.4);

    // An excluded object without the near-only flag: every other object is tested.
    clearSegmentHit(hit);
    EXPECT_TRUE(world.intersectSegment(northOf(0.0), northOf(100.0), 6, hit, marked, 0));
    EXPECT_EQ(hit.object, plain);
    // With the near-only flag, an object that is not the user's has no near list.
    clearSegmentHit(hit);
    EXPECT_FALSE(world.intersectSegment(northOf(0.0), northOf(100.0), 6, hit, marked, 1));
    EXPECT_FALSE(world.intersectSegmentList(northOf(0.0), northOf(100.0), 6, nullptr, hit));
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
    EXPECT_TRUE(world.isInsideObjectSphere(northOf(120.0), user));
    EXPECT_FALSE(world.isInsideObjectSphere(northOf(200.0), user));
    EXPECT_FALSE(world.isInsideObjectSphere(northOf(50000.0), user)) << "a far object is not on the near list";
    EXPECT_FALSE(world.isInsideObjectSphere(northOf(120.0), plain)) << "only the user has a near list";
    EXPECT_TRUE(world.intersectSegment(northOf(0.0), northOf(100.0), 6, hit, user, 1));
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

// Puts the index setting back.
class ScopedObjectIndex {
public:
    explicit ScopedObjectIndex(bool on) : previous_(setObjectIndexEnabled(on)) {}
    ~ScopedObjectIndex() { setObjectIndexEnabled(previous_); }
    ScopedObjectIndex(const ScopedObjectIndex&) = delete;
    ScopedObjectIndex& operator=(const ScopedObjectIndex&) = delete;

private:
    bool previous_;
};

struct SAnswer {
    bool any = false;
    SSegmentHit hit;
    std::vector<int> tests;
};

SAnswer ask(CSituation& world, const std::vector<Target*>& targets, const SPosition& from, const SPosition& to,
            int kinds, CWorldObject* excluded, bool indexed) {
    ScopedObjectIndex setting(indexed);
    for (Target* t : targets) t->tests = 0;
    SAnswer answer;
    clearSegmentHit(answer.hit);
    answer.any = world.intersectSegment(from, to, kinds, answer.hit, excluded, 0);
    for (Target* t : targets) answer.tests.push_back(t->tests);
    return answer;
}

void expectSame(const SAnswer& indexed, const SAnswer& walked, int query) {
    EXPECT_EQ(indexed.any, walked.any) << query;
    EXPECT_EQ(indexed.hit.object, walked.hit.object) << query;
    EXPECT_EQ(indexed.hit.hasHit, walked.hit.hasHit) << query;
    EXPECT_EQ(indexed.hit.nearest, walked.hit.nearest) << query;
    EXPECT_EQ(indexed.tests, walked.tests) << query;
}

// Random worlds in clusters (a cell border, the date line, far north, the pole) with small,
// large and moving objects and tied hit distances: the index answers as the plain walk.
TEST_F(SegmentQuery, TheIndexAnswersExactlyAsThePlainWalkOnRandomWorlds) {
    struct Cluster {
        double latitude, longitude, spreadFeet;
    };
    const Cluster clusters[] = {
        {180000.0 + 0.01, 300030.0, 20000.0},  // on a cell corner
        {-120000.0, 1295990.0, 8000.0},        // across longitude 0
        {300000.0, 10.0, 5000.0},              // 83 degrees north
        {323990.0, 648000.0, 3000.0},          // by the pole: too wide for cells
    };
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Target*> targets;
    for (const Cluster& c : clusters)
        for (int i = 0; i < 300; ++i) {
            const double roll = unit(random);
            const double radius = roll < 0.02 ? 2500.0 + 3000.0 * unit(random) : 1.0 + 300.0 * unit(random);
            std::uint32_t bits = unit(random) < 0.3 ? gestalt::hitKind4 : 0;
            if (unit(random) < 0.05) bits |= gestalt::simulated;
            Target* t = add(0.0, radius, bits);
            const double northOf = (unit(random) - 0.5) * 2.0 * c.spreadFeet / kFeetPerArcsec;
            const double east = (unit(random) - 0.5) * 2.0 * c.spreadFeet / kFeetPerArcsec;
            t->setPosition(makePosition(c.latitude + northOf, c.longitude + east, (unit(random) - 0.5) * 200.0));
            // A few distances repeat, so the first object tested must win a tie.
            t->t = unit(random) < 0.2 ? -1.0 : std::floor(unit(random) * 4.0) / 4.0;
            targets.push_back(t);
        }
    for (int query = 0; query < 400; ++query) {
        const Cluster& c = clusters[query % 4];
        const double northOf = (unit(random) - 0.5) * 2.2 * c.spreadFeet / kFeetPerArcsec;
        const double east = (unit(random) - 0.5) * 2.2 * c.spreadFeet / kFeetPerArcsec;
        const SPosition from = makePosition(c.latitude + northOf, c.longitude + east, (unit(random) - 0.5) * 100.0);
        const double reach = query % 7 == 0 ? 3000.0 : 200.0;
        const SPosition to = makePosition(from.latitude + (unit(random) - 0.5) * reach / kFeetPerArcsec,
                                          from.longitude.value + (unit(random) - 0.5) * reach / kFeetPerArcsec,
                                          from.altitude - unit(random) * 50.0);
        const int kinds = query % 3 == 0 ? 2 : 6;
        CWorldObject* excluded = query % 5 == 0 ? targets[query] : nullptr;
        expectSame(ask(world, targets, from, to, kinds, excluded, true),
                   ask(world, targets, from, to, kinds, excluded, false), query);
    }
}

// The index's answer: after a change the first queries may walk the list while the index
// waits to be rebuilt; the last of these goes through the index again.
bool askSettled(CSituation& world, const SPosition& from, const SPosition& to, SSegmentHit& hit) {
    bool any = false;
    for (int i = 0; i < CObjectIndex::kQueriesPerRebuild; ++i) {
        clearSegmentHit(hit);
        any = world.intersectSegment(from, to, 2, hit, nullptr, 0);
    }
    return any;
}

// Between queries of one frame an object is placed elsewhere, another is added and one is
// taken out: each answer sees the world as it is now, through the walk or the index.
TEST_F(SegmentQuery, TheIndexFollowsObjectsPlacedAddedAndRemovedBetweenQueries) {
    ScopedObjectIndex setting(true);
    Target* moved = add(50000.0, 30.0);
    add(60000.0, 30.0);
    const SPosition from = northOf(0.0), to = northOf(100.0);
    EXPECT_FALSE(askSettled(world, from, to, hit));
    moved->setPosition(northOf(50.0));
    clearSegmentHit(hit);
    EXPECT_TRUE(world.intersectSegment(from, to, 2, hit, nullptr, 0)) << "at once";
    EXPECT_TRUE(askSettled(world, from, to, hit));
    EXPECT_EQ(hit.object, moved);

    Target* added = add(40.0, 30.0);
    added->t = 0.25;
    clearSegmentHit(hit);
    EXPECT_TRUE(world.intersectSegment(from, to, 2, hit, nullptr, 0));
    EXPECT_EQ(hit.object, added) << "at once";
    EXPECT_TRUE(askSettled(world, from, to, hit));
    EXPECT_EQ(hit.object, added);

    world.allObjects->remove(added);
    delete added;
    moved->setPosition(northOf(70000.0));
    clearSegmentHit(hit);
    EXPECT_FALSE(world.intersectSegment(from, to, 2, hit, nullptr, 0)) << "at once";
    EXPECT_FALSE(askSettled(world, from, to, hit));
}

// A wheel's probes creep north over a cell border in short vertical steps, most of them over
// the same cells as the one before; among them probes just inside and just outside the reach
// of objects on both sides of the border, and between two probes over the same cells an
// object is placed near and another grows: every answer is the plain walk's.
TEST_F(SegmentQuery, ProbesOverTheSameCellsAnswerAsThePlainWalk) {
    const double border = 20.0 * CObjectIndex::kCellArcsec * kFeetPerArcsec;  // feet north
    // 30 ft of radius and a probe 20 ft long: reached from within 50 ft of the probe's start.
    std::vector<Target*> targets = {add(border - 300.0, 30.0), add(border + 300.0, 30.0)};
    Target* placed = add(border + 5000.0, 30.0);
    Target* grows = add(border - 600.0, 10.0);
    targets.push_back(placed);
    targets.push_back(grows);
    std::vector<double> probes;
    for (double north = border - 400.0; north <= border + 400.0; north += 2.5) probes.push_back(north);
    for (const double edge : {border - 350.0, border - 250.0, border + 250.0, border + 350.0})
        for (const double off : {-0.01, 0.01, -0.01}) probes.push_back(edge + off);
    {
        ScopedObjectIndex setting(true);
        askSettled(world, northOf(probes[0], 10.0), northOf(probes[0], -10.0), hit);
    }
    int hits = 0, misses = 0;
    for (std::size_t query = 0; query < probes.size(); ++query) {
        const SPosition from = northOf(probes[query], 10.0), to = northOf(probes[query], -10.0);
        if (query == 40) placed->setPosition(northOf(probes[query] + 40.0));
        if (query == 80) {
            grows->setRadius(900.0);
            ++world.frameCount;
        }
        const SAnswer indexed = ask(world, targets, from, to, 2, nullptr, true);
        expectSame(indexed, ask(world, targets, from, to, 2, nullptr, false), static_cast<int>(query));
        ++(indexed.any ? hits : misses);
    }
    EXPECT_GT(hits, 10);
    EXPECT_GT(misses, 10);
}

// Probes creep north toward a cell border, the last in hundredths of a foot, with an object
// just beyond the border that the last of them reach; each step alternates with a probe the
// same distance west of longitude 0, beside an object of its own. An answer kept for an
// earlier probe (wider than its reach) serves a later one only while that one's reach stays
// within the answer's cells: every answer is the plain walk's, the first touch included.
TEST_F(SegmentQuery, KeptAnswersServeOnlyProbesWithinTheirCells) {
    const double border = 20.0 * CObjectIndex::kCellArcsec * kFeetPerArcsec;  // feet north
    const double east = 10.0, west = 1296000.0 - 10.0;                      // arc-seconds
    std::vector<Target*> targets = {add(border + 1.0, 30.0), add(border + 1.0, 30.0)};
    targets[0]->setPosition(makePosition(northOf(border + 1.0).latitude, east, 0.0));
    targets[1]->setPosition(makePosition(northOf(border + 1.0).latitude, west, 0.0));
    // Probes 20 ft long from 10 ft up: a sphere of 30 ft is touched from 48.99 ft south of it.
    std::vector<double> probes;
    for (double north = border - 260.0; north < border - 52.0; north += 10.0) probes.push_back(north);
    for (double north = border - 52.0; north < border - 45.0; north += 0.01) probes.push_back(north);
    {
        ScopedObjectIndex setting(true);
        askSettled(world, northOf(probes[0], 10.0), northOf(probes[0], -10.0), hit);
    }
    int hits[2] = {}, misses[2] = {};
    for (std::size_t query = 0; query < 2 * probes.size(); ++query) {
        const int side = static_cast<int>(query % 2);
        const double latitude = northOf(probes[query / 2]).latitude;
        const SPosition from = makePosition(latitude, side == 0 ? east : west, 10.0);
        const SPosition to = makePosition(latitude, side == 0 ? east : west, -10.0);
        const SAnswer indexed = ask(world, targets, from, to, 2, nullptr, true);
        expectSame(indexed, ask(world, targets, from, to, 2, nullptr, false), static_cast<int>(query));
        ++(indexed.any ? hits : misses)[side];
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_GT(hits[side], 100) << side;
        EXPECT_GT(misses[side], 100) << side;
    }
}

// Radii follow the models, which change with the time of day: each frame reads them again.
// The segment starts mid-cell and the object lies in the next cell, out of reach of the
// radii the index was made with.
TEST_F(SegmentQuery, TheIndexReadsGrownRadiiInTheNextFrame) {
    ScopedObjectIndex setting(true);
    const double start = 15.0 * kFeetPerArcsec;
    Target* grows = add(start + 2026.0, 30.0);
    const SPosition from = northOf(start), to = northOf(start + 100.0);
    EXPECT_FALSE(askSettled(world, from, to, hit));
    grows->setRadius(1990.0);
    ++world.frameCount;
    grows->tests = 0;
    clearSegmentHit(hit);
    EXPECT_TRUE(world.intersectSegment(from, to, 2, hit, nullptr, 0));
    EXPECT_EQ(grows->tests, 1);
}

// An object whose own test asks the world again (as a model's parts might) leaves the outer
// query's walk whole: every near object is still tested once.
TEST_F(SegmentQuery, AnObjectAskingTheWorldInsideItsTestLeavesTheOuterWalkWhole) {
    struct Asking : Target {
        Asking(CSituation& w) : Target(10.0, 30.0), world(w) {}
        int intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) override {
            SSegmentHit inner;
            clearSegmentHit(inner);
            world.intersectSegment(northOf(5000.0), northOf(5100.0), 2, inner, this, 0);
            return Target::intersectSegment(from, to, hit);
        }
        CSituation& world;
    };
    ScopedObjectIndex setting(true);
    auto* asking = new Asking(world);
    world.allObjects->append(asking);
    std::vector<Target*> near;
    for (int i = 0; i < 5; ++i) near.push_back(add(20.0 + i, 30.0));
    for (int i = 0; i < 5; ++i) add(5050.0 + i, 30.0);
    askSettled(world, northOf(0.0), northOf(100.0), hit);
    for (Target* t : near) t->tests = 0;
    clearSegmentHit(hit);
    EXPECT_TRUE(world.intersectSegment(northOf(0.0), northOf(100.0), 2, hit, nullptr, 0));
    for (Target* t : near) EXPECT_EQ(t->tests, 1);
}

// Local objects carry 0, so asking for 0 finds the first local object; the first match wins.
TEST_F(SegmentQuery, ObjectsAreFoundByTheirRemoteIdentifierTheFirstWins) {
    EXPECT_EQ(world.findObjectByRemoteId(0), nullptr) << "no objects";
    Target* local = add(0.0, 1.0);
    Target* first = add(10.0, 1.0);
    Target* second = add(20.0, 1.0);
    first->setRemoteId(0x1234);
    second->setRemoteId(0x1234);
    EXPECT_EQ(world.findObjectByRemoteId(0x1234), first);
    EXPECT_EQ(world.findObjectByRemoteId(0), local);
    EXPECT_EQ(world.findObjectByRemoteId(0x1235), nullptr);
}

// Only the first airport owning the runway gets the timer (minutes in 1/65,536 s) and level.
TEST_F(SegmentQuery, RunwayLightsStartAtTheAirportOwningTheRunway) {
    auto* first = new CAirport;
    auto* second = new CAirport;
    auto* runway = new CRunway(second);
    first->addRunway(new CRunway(first));
    second->addRunway(runway);
    world.addAirport(first);  // the situation releases them
    world.addAirport(second);
    world.activateRunwayLights(runway, 15, 3);
    EXPECT_EQ(first->pilotLightTimer, 0);
    EXPECT_EQ(second->pilotLightTimer, 15 * 60 * 65536);
    EXPECT_EQ(second->pilotLightLevel, 3);
    CRunway stray(nullptr);
    world.activateRunwayLights(&stray, 5, 1);
    EXPECT_EQ(first->pilotLightTimer, 0);
    EXPECT_EQ(second->pilotLightLevel, 3);
}

// By airport key: the first airport with the key gets the lights; an unknown key changes none.
TEST_F(SegmentQuery, PilotLightingByKeyStartsTheFirstAirportWithThatKey) {
    auto* other = new CAirport;
    auto* first = new CAirport;
    auto* twin = new CAirport;
    other->key = "XZKR0";
    first->key = "XZKR";
    twin->key = "XZKR";
    world.addAirport(other);
    world.addAirport(first);
    world.addAirport(twin);
    world.requestPilotLighting("ZZZZ", 15, 3);
    world.requestPilotLighting(nullptr, 15, 3);
    for (CAirport* airport : {other, first, twin}) EXPECT_EQ(airport->pilotLightTimer, 0);
    world.requestPilotLighting("XZKR", 15, 2);
    EXPECT_EQ(other->pilotLightTimer, 0);
    EXPECT_EQ(first->pilotLightTimer, 15 * 60 * 65536);
    EXPECT_EQ(first->pilotLightLevel, 2);
    EXPECT_EQ(twin->pilotLightTimer, 0);
}

}  // namespace
