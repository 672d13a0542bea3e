/*
 * Checks the cache against a small world of probes placed at set distances to the north. The near
 * test asks a probe for its proximity bit once, so the probe's counter shows which objects a pass
 * re-tested. Probes must be added before the first entryFor, because that call fills the entry.
 * The clock is set by hand or driven with fixed steps, so that ageing, wrapping and eviction
 * happen at exact values.
 */
#include "core/sim/objectcache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/sim/modelobject.h"

namespace {

// A world object that counts the near tests made on it (each asks its proximity bit).
class Probe : public CWorldObject {
public:
    explicit Probe(double northFeet, std::uint32_t bits = gestalt::proximity) {
        setGestalt(bits);
        SPosition p;
        p.latitude = northFeet / 6076.0 * 60.0;
        setPosition(p);
    }
    std::uint32_t testGestalt(std::uint32_t mask) const override {
        // Only the exact proximity mask counts; the hasModel question that isNear asks later
        // leaves the counter alone.
        if (mask == gestalt::proximity) ++tests;
        return CWorldObject::testGestalt(mask);
    }
    // The distance is absolute, not a step: moveNorth(200.0) on a probe at 5,000 ft puts it at 200
    // ft.
    void moveNorth(double feet) {
        SPosition p = position();
        p.latitude = feet / 6076.0 * 60.0;
        setPosition(p);
    }
    mutable int tests = 0;
};

class ModelObjectCacheTest : public ::testing::Test {
protected:
    // The list outlives each test but the probes do not, so it is emptied on both sides to leave
    // no pointers to destroyed probes.
    void SetUp() override { visibleObjects().removeAll(); }
    void TearDown() override { visibleObjects().removeAll(); }

    Probe* add(double northFeet, std::uint32_t bits = gestalt::proximity) {
        probes.push_back(std::make_unique<Probe>(northFeet, bits));
        visibleObjects().append(probes.back().get());
        return probes.back().get();
    }
    // The running total is kept in counted, so a call whose result is ignored drops the tests made
    // while the entry was filled.
    int testsSinceLastCall() {
        int total = 0;
        for (auto& p : probes) total += p->tests;
        const int result = total - counted;
        counted = total;
        return result;
    }

    SModelObjectCache cache;
    CModelObject owner;
    std::vector<std::unique_ptr<Probe>> probes;
    int counted = 0;
};

TEST_F(ModelObjectCacheTest, NearNeedsTheProximityBit) {
    // Only 10 ft away, yet without the bit it lands in the far list rather than being left out.
    Probe* close = add(10.0, 0);
    Probe* near = add(999.0);
    Probe* far = add(1001.0);
    CWorldObjectList* list = cache.entryFor(&owner);
    EXPECT_EQ(list->count(), 1u);
    EXPECT_EQ(list->first(), near);
    EXPECT_EQ(cache.entry(0).farList.count(), 2u);
    EXPECT_EQ(cache.entry(0).farList.first(), close);
    EXPECT_EQ(cache.entry(0).farList.last(), far);
}

TEST_F(ModelObjectCacheTest, QuarterSecondPassesRetestAQuarterOfTheList) {
    for (int i = 0; i < 40; ++i) add(100.0 + i);
    cache.entryFor(&owner);
    testsSinceLastCall();
    cache.update(0.25f);
    EXPECT_EQ(testsSinceLastCall(), 10);
    // The fill made the first test and the pass the second; probe 10 has only the first.
    EXPECT_EQ(probes[9]->tests, 2);
    EXPECT_EQ(probes[10]->tests, 1);
    cache.update(0.25f);  // continues where the last pass stopped
    EXPECT_EQ(testsSinceLastCall(), 10);
    EXPECT_EQ(probes[19]->tests, 2);
    EXPECT_EQ(probes[20]->tests, 1);
    EXPECT_EQ(cache.clock(), 2u * 16384u);
}

TEST_F(ModelObjectCacheTest, ShortListsAreRetestedWhole) {
    for (int i = 0; i < 3; ++i) add(100.0);
    cache.entryFor(&owner);
    testsSinceLastCall();
    cache.update(0.25f);
    EXPECT_EQ(testsSinceLastCall(), 3);
    cache.update(0.0f);  // no time passed: nothing
    EXPECT_EQ(testsSinceLastCall(), 0);
    EXPECT_EQ(cache.clock(), 16384u);
    cache.update(5.0f);  // counts as one second
    EXPECT_EQ(cache.clock(), 16384u + 65536u);
}

TEST_F(ModelObjectCacheTest, ObjectsMoveBetweenTheLists) {
    Probe* a = add(100.0);
    Probe* b = add(5000.0);
    CWorldObjectList* list = cache.entryFor(&owner);
    a->moveNorth(3000.0);
    b->moveNorth(200.0);
    // A full second covers both lists whole. The near list goes first, so a has already joined the
    // far list when that one is counted.
    cache.update(1.0f);
    ASSERT_EQ(list->count(), 1u);
    EXPECT_EQ(list->first(), b);
    EXPECT_EQ(cache.entry(0).farList.first(), a);
}

TEST_F(ModelObjectCacheTest, ModelRadiiCountOnlyWithAModel) {
    Probe* p = add(1500.0, gestalt::proximity | gestalt::hasModel);  // radius 1 from the base
    EXPECT_FALSE(SModelObjectCache::isNear(&owner, p));
    // The model adds its radius of 1 ft, for a reach of 1,001 ft; r below, equally far but without
    // a model, has a reach of 1,000 ft and misses.
    Probe* q = add(1000.5, gestalt::proximity | gestalt::hasModel);
    EXPECT_TRUE(SModelObjectCache::isNear(&owner, q));
    Probe* r = add(1000.5, gestalt::proximity);
    EXPECT_FALSE(SModelObjectCache::isNear(&owner, r));
}

TEST_F(ModelObjectCacheTest, UnaskedEntriesAgeOutInTheEleventhSecond) {
    add(100.0);
    cache.entryFor(&owner);
    // Ten passes bring the age to 10 * 65536 = 0xA0000, equal to the limit and so still kept; the
    // eleventh goes over it.
    for (int pass = 1; pass <= 10; ++pass) {
        cache.update(1.0f);
        EXPECT_EQ(cache.entry(0).owner, &owner) << pass;
    }
    cache.update(1.0f);
    EXPECT_EQ(cache.entry(0).owner, nullptr);
    EXPECT_EQ(cache.entry(0).nearList.count(), 0u);

    // asking again renews the stamp
    cache.entryFor(&owner);
    for (int pass = 0; pass < 8; ++pass) cache.update(1.0f);
    cache.entryFor(&owner);
    // Sixteen passes in all, but only eight since the last ask.
    for (int pass = 0; pass < 8; ++pass) cache.update(1.0f);
    EXPECT_EQ(cache.entry(0).owner, &owner);
}

TEST_F(ModelObjectCacheTest, AgeingSurvivesTheClockWrapping) {
    add(100.0);
    cache.setClock(0xFFFF0000u);
    cache.entryFor(&owner);
    // The first pass wraps the clock to 0 and the tenth leaves it at 0x90000, which less the stamp
    // 0xFFFF0000 is again 0xA0000.
    for (int pass = 0; pass < 10; ++pass) cache.update(1.0f);
    EXPECT_LT(cache.clock(), 0x10000000u);
    EXPECT_EQ(cache.entry(0).owner, &owner);
    cache.update(1.0f);
    EXPECT_EQ(cache.entry(0).owner, nullptr);
}

TEST_F(ModelObjectCacheTest, ASixtyFifthOwnerEvictsTheLeastRecentlyUsed) {
    add(100.0);
    std::vector<std::unique_ptr<CModelObject>> owners;
    for (int i = 0; i < 65; ++i) owners.push_back(std::make_unique<CModelObject>());
    // Stamps run from 1000 to 1063 in entry order, since takeEntry gives out the first free entry.
    for (int i = 0; i < 64; ++i) {
        cache.setClock(1000u + static_cast<std::uint32_t>(i));
        cache.entryFor(owners[i].get());
    }
    cache.setClock(5000u);
    cache.entryFor(owners[0].get());  // renewed: owner 1 is now the oldest
    cache.entryFor(owners[64].get());
    EXPECT_EQ(cache.entry(1).owner, owners[64].get());
    EXPECT_EQ(cache.entry(1).stamp, 5000u);
    EXPECT_EQ(cache.entry(1).nearList.count(), 1u);  // built from scratch
    EXPECT_EQ(cache.entry(0).owner, owners[0].get());
}

TEST_F(ModelObjectCacheTest, EvictionComparesSignedStampsAndTakesTheLastOfEqualOnes) {
    std::vector<std::unique_ptr<CModelObject>> owners;
    for (int i = 0; i < 66; ++i) owners.push_back(std::make_unique<CModelObject>());
    for (int i = 0; i < 64; ++i) {
        // a stamp past 2^31 counts as negative, older than every other
        cache.setClock(i == 7 ? 0x80000000u : i == 3 || i == 9 ? 10u : 20u);
        cache.entryFor(owners[i].get());
    }
    // Takes entry 7 and is stamped 20, the clock's last value, so the next eviction finds the tie
    // at 10.
    cache.entryFor(owners[64].get());
    EXPECT_EQ(cache.entry(7).owner, owners[64].get());
    cache.entryFor(owners[65].get());  // 3 and 9 tie at 10: the last one goes
    EXPECT_EQ(cache.entry(9).owner, owners[65].get());
    EXPECT_EQ(cache.entry(3).owner, owners[3].get());
}

TEST_F(ModelObjectCacheTest, ReleaseFreesOwnersAndForgetsOthers) {
    Probe* a = add(100.0);
    Probe* b = add(5000.0);
    CModelObject other;
    cache.entryFor(&owner);
    cache.entryFor(&other);
    // Both entries hold a in the near list and b in the far list, so release has to look in each.
    cache.release(a);
    cache.release(b);
    EXPECT_EQ(cache.entry(0).nearList.count() + cache.entry(0).farList.count(), 0u);
    cache.release(&other);
    EXPECT_EQ(cache.entry(1).owner, nullptr);
    EXPECT_EQ(cache.entry(0).owner, &owner);
    cache.clear();
    EXPECT_EQ(cache.entry(0).owner, nullptr);
    EXPECT_EQ(cache.clock(), 0u);
}

TEST_F(ModelObjectCacheTest, AskingAgainGivesTheSameList) {
    add(100.0);
    cache.setClock(77u);
    CWorldObjectList* first = cache.entryFor(&owner);
    cache.setClock(99u);
    // The found entry is restamped and its list returned without a refill.
    EXPECT_EQ(cache.entryFor(&owner), first);
    EXPECT_EQ(cache.entry(0).stamp, 99u);
    EXPECT_EQ(cache.entry(1).owner, nullptr);
}

}  // namespace
