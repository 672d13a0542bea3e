/*
 * Checks a manager that holds several detail levels of one articulated model and picks one by
 * distance or by pixel size. Operations on a named part are applied to each level that has the
 * part, while reads and damage queries go to a single simulation model. The tests build small
 * trees, hand them to a manager, act through it and then inspect the trees directly. The part
 * lookup cache is shared by all trees, so its test looks at it after each lookup.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/models/articmodel.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "support/tag.h"

namespace articmanager_test {

constexpr std::uint32_t kComp = makeTag("comp");

// A body with a gear leg; the two most detailed levels also have a door.
CArticModel* level(bool withDoor) {
    // The gear hangs under the body and the door under the gear. The capital in Gear lets the
    // tests tell lookups that ignore case from the exact match of the cache.
    auto* root = new CArticModel;
    root->setPartName("body");
    auto* gear = new CArticModel;
    gear->setPartName("Gear");
    root->addChild(gear);
    if (withDoor) {
        auto* door = new CArticModel;
        door->setPartName("door");
        gear->addChild(door);
    }
    return root;
}

// Three levels over adjoining distance bands: 0 to 100, 100 to 1000 and 1000 to 10000. The trees
// are handed to the manager, and the pointers stay here for inspection; the struct frees nothing
// itself.
struct SLevels {
    CArticModelManager manager;
    CArticModel* high = level(true);
    CArticModel* middle = level(true);
    CArticModel* low = level(false);
    SLevels() {
        manager.insertDistanceEntry("high.arm", high, kComp, 0.0f, 100.0f);
        manager.insertDistanceEntry("mid.arm", middle, kComp, 100.0f, 1000.0f);
        manager.insertDistanceEntry("low.arm", low, kComp, 1000.0f, 10000.0f);
        manager.selectDefault();
    }
};

TEST(ArticModelManager, NamedPartsMoveInEveryLevelAndReadFromTheSimulationModel) {
    SLevels l;
    ASSERT_EQ(l.manager.simulationModel(), l.high);
    l.manager.setPartPosition("gear", SVector(0, -2, 0));
    l.manager.rotatePartBy("GEAR", SVector(0.1, 0, 0));
    // Rotations add up per angle: 0.1 + 0.1 gives 0.2 in x, and z receives 0.5 from this call
    // alone.
    l.manager.rotatePartBy("gear", SVector(0.1, 0, 0.5));
    for (CArticModel* model : {l.high, l.middle, l.low}) {
        SVector position, angles;
        model->findPart("gear")->getRelativePosition(position);
        model->findPart("gear")->getRelativeOrientation(angles);
        EXPECT_EQ(position.y, -2.0);
        EXPECT_DOUBLE_EQ(angles.x, 0.2);
        EXPECT_EQ(angles.z, 0.5);
    }
    // Moves the gear of the low level behind the manager's back, so that the levels disagree and
    // the read shows which one it used.
    l.low->findPart("gear")->setRelativePosition(0, -9, 0);
    SVector read(7, 7, 7);
    l.manager.getPartPosition("gear", read);
    EXPECT_EQ(read.y, -2.0);  // the simulation model's
    // A missing part sets the result to zero instead of leaving the old value; partToModel() below
    // leaves its output untouched.
    l.manager.getPartPosition("wing", read);
    EXPECT_EQ(read.y, 0.0);

    SVector origin;
    l.manager.partToModel("gear", origin, SVector(0, 0, 0));  // the part's origin
    EXPECT_NEAR(origin.y, -2.0, 1e-12);
    SVector untouched(5, 5, 5);
    l.manager.partToModel("wing", untouched, SVector());
    EXPECT_EQ(untouched.x, 5.0);

    // The low level has no door and is passed over.
    l.manager.hidePart("door");
    EXPECT_EQ(l.high->findPart("door")->hidden(), 1);
    EXPECT_EQ(l.middle->findPart("door")->hidden(), 1);
    l.manager.showPart("door");
    EXPECT_EQ(l.middle->findPart("door")->hidden(), 0);
}

int drawn(void*) { return 1; }

TEST(ArticModelManager, CallbacksCountTheModelsThatHaveThePart) {
    SLevels l;
    int user = 0;
    // The result is the number of levels that took the callback: two have a door, three have a
    // gear, none has a wing.
    EXPECT_EQ(l.manager.addPartCallback("door", &drawn, &user), 2);
    EXPECT_EQ(l.manager.addPartCallback("gear", &drawn, &user), 3);
    EXPECT_EQ(l.manager.addPartCallback("wing", &drawn, &user), 0);
    EXPECT_EQ(l.low->findPart("gear")->callbacks()->count(), 1u);
}

TEST(ArticModelManager, TheLookupCacheMatchesCaseExactlyAndForgetsChangedTrees) {
    SLevels l;
    CArticModel* gear = CArticModelManager::findPartOf(l.high, "Gear");
    ASSERT_EQ(gear, l.high->child(0));
    EXPECT_EQ(articPartCache().part, gear);
    EXPECT_STREQ(articPartCache().name, "Gear");
    // The cached spelling is Gear, so this one misses the cache, is found by the tree search that
    // ignores case, and replaces the entry.
    EXPECT_EQ(CArticModelManager::findPartOf(l.high, "GEAR"), gear);  // searched afresh
    EXPECT_STREQ(articPartCache().name, "GEAR");
    // The name matches the cached one but the tree differs, so the cached gear of the high level
    // must not be returned.
    EXPECT_EQ(CArticModelManager::findPartOf(l.middle, "GEAR"), l.middle->child(0));
    TestModel plain;
    EXPECT_EQ(CArticModelManager::findPartOf(&plain, "GEAR"), nullptr);
    // Dropping the children releases the gear the cache may point to, so the cache has to be
    // emptied with them.
    l.middle->removeAllChildren();
    EXPECT_EQ(articPartCache().part, nullptr);
    EXPECT_EQ(CArticModelManager::findPartOf(l.middle, "GEAR"), nullptr);
}

TEST(ArticModelManager, ADistanceSwapMovesTheCallbacksAndAPixelSwapDoesNot) {
    SLevels l;
    l.manager.selectByDistance(50.0f);
    ASSERT_EQ(l.manager.getCurrentModel(), l.high);
    int user = 0;
    l.high->addPartCallback("gear", &drawn, &user);
    l.manager.selectByDistance(500.0f);
    ASSERT_EQ(l.manager.getCurrentModel(), l.middle);
    // The old node keeps its list object, now empty, which is why the count can be read through
    // the pointer.
    EXPECT_EQ(l.high->findPart("gear")->callbacks()->count(), 0u);
    ASSERT_NE(l.middle->findPart("gear")->callbacks(), nullptr);
    EXPECT_EQ(l.middle->findPart("gear")->callbacks()->count(), 1u);

    CArticModelManager pixels;
    CArticModel* big = level(true);
    CArticModel* small = level(true);
    pixels.insertEntry("big.arm", big, kComp, 400);
    pixels.insertEntry("small.arm", small, kComp, 40);
    pixels.selectDefault();
    ASSERT_EQ(pixels.getCurrentModel(), big);
    big->addPartCallback("gear", &drawn, &user);
    // 45 pixels selects the entry made for 40 rather than the one for 400.
    pixels.selectByPixels(45);
    ASSERT_EQ(pixels.getCurrentModel(), small);
    EXPECT_EQ(big->findPart("gear")->callbacks()->count(), 1u);
    // The list is created when the first callback is added, so a node that got none has a null
    // pointer.
    EXPECT_EQ(small->findPart("gear")->callbacks(), nullptr);
}

TEST(ArticModelManager, DamageRegionsComeFromTheSimulationModelOnly) {
    SLevels l;
    auto* region = new CDamageRegion;
    auto point = std::make_unique<CScrapePoint>(region, SVector(0, -1, 0));
    // collectActiveScrapePoints() passes over points whose collides is 0.
    point->collides = 1;
    region->addScrapePoint(std::move(point));
    l.high->findPart("gear")->addDamageRegion(region);
    EXPECT_TRUE(l.manager.hasDamageRegions());
    CScrapePointList points;
    l.manager.collectActiveScrapePoints(points);
    EXPECT_EQ(points.count(), 1u);

    // A copy whose simulation code names no entry has no simulation model.
    std::string text = "<bgno>\n<simu>\ngear\n<endo>\n";
    // The simulation code gear is read from the text and copied on, but the entry added to the
    // copy is filed under comp. No entry matches, so there is no simulation model.
    CArticModelManager other;
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    other.readFrom(in, 1);
    EXPECT_EQ(other.simulationCode(), makeTag("gear"));
    CArticModelManager copy;
    copy.copyFrom(other);
    copy.insertDistanceEntry("x.arm", level(false), kComp, 0.0f, 10.0f);
    std::unique_ptr<CModelManager> clone(l.manager.clone());
    auto* articClone = dynamic_cast<CArticModelManager*>(clone.get());
    ASSERT_NE(articClone, nullptr);
    EXPECT_TRUE(articClone->hasDamageRegions());
    EXPECT_EQ(copy.simulationModel(), nullptr);
    EXPECT_FALSE(copy.hasDamageRegions());
    CScrapePointList none;
    // Without a simulation model the collecting calls leave the lists empty.
    copy.collectScrapePoints(none);
    copy.collectActiveScrapePoints(none);
    CDamageRegionList regions;
    copy.collectDamageRegions(regions);
    EXPECT_EQ(none.count(), 0u);
    EXPECT_EQ(regions.count(), 0u);

    CMemoryStream out(4096, "none", 1, CStream::kTextMode);
    other.writeBody(out);
    const std::string written(out.getData(), out.tell());
    // rfind() with position 0 matches at the start alone, so this checks that the code comes first
    // in the body.
    EXPECT_EQ(written.rfind("<simu> ---- sim model ----\ngear\n", 0), 0u) << written;
}

}  // namespace articmanager_test
