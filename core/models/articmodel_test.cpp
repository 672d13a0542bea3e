/*
 * Tests the articulated model tree by building small trees by hand, running one operation on them
 * and comparing the result with figures worked out from the placements. Children, parts, loaded
 * models and damage regions are handed to their node as raw pointers and not deleted here; a test
 * keeps such a pointer only to look at the object later. The first namespace covers linking,
 * callbacks, placement, bounds, hit tests and copying; the second covers text, debug drawings and
 * file work. Drawing tests need a fixture or scoped frame set up before the first draw, and tests
 * of the designer need a tools object alive during the call.
 */
#include "core/models/articmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/models/articpart.h"
#include "core/models/testing/artic_testing.h"
#include "core/models/testing/fake_model_tools.h"
#include "core/models/testing/model_testing.h"
#include "engine/fixmatrix.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "engine/testing/layer3d_state.h"

namespace articmodel_test {

using namespace artictesting;

// Pi, because the angles here are in radians; kHalfTurn / 2 is the quarter turn used as a pitch
// below.
constexpr double kHalfTurn = 3.14159265358979323846;

// With a parent the new node belongs to the tree and the returned pointer is only for looking at
// it. Without one the caller holds the node and must delete it or attach it.
CArticModel* node(const char* name, CArticModel* parent = nullptr) {
    auto* made = new CArticModel;
    made->setPartName(name);
    if (parent) parent->addChild(made);
    return made;
}

// Gives the node a loaded model with a known box. The returned pointer lets a test read the
// model's draw counter; it stays usable only as long as the node keeps that model.
TestModel* boxModel(CArticModel& at, SVector low, SVector high) {
    auto* model = new TestModel;
    model->setSize(low, high);
    at.setLoadedModel(model);
    return model;
}

// Draws with the pipeline's own state, the renderer counting the lists it is given.
class ArticDraw : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the state reset and the renderer entry set
    // here are laid over whatever state_ and fake_ have set up.
    ArticDraw() {
        CMini3D::resetState();
        rendererEntries.APIDLLpolyList = &FakeRenderer::polyList;
        rendererActive = 1;
    }
    // Declared before fake_, so it is constructed first and destroyed last.
    ScopedDrawState state_;
    FakeRenderer fake_;
};

TEST(ArticModel, LinkingTakes44ChildrenAndRefusesThe45th) {
    std::vector<CArticModel*> nodes;
    // Makes 46 nodes, 0 to 45. Node 0 is the root with parent index -1 and the others name it as
    // parent. linkTree is given the first 45, a root and 44 children, which leaves nodes[45] as
    // the child too many.
    for (int i = 0; i <= CArticModel::kMaxChildren + 1; ++i) {
        nodes.push_back(new CArticModel);
        nodes.back()->setParentIndex(i == 0 ? -1 : 0);
    }
    CArticModel* root = nullptr;
    EXPECT_EQ(fatalMessage([&] { root = CArticModel::linkTree(nodes.data(), CArticModel::kMaxChildren + 1); }), "");
    ASSERT_EQ(root, nodes[0]);
    EXPECT_EQ(root->childCount(), 44);
    EXPECT_EQ(root->child(43)->parent(), root);
    EXPECT_EQ(fatalMessage([&] { root->addChild(nodes.back()); }), "Too many children per parent");
    EXPECT_EQ(root->childCount(), 44);  // the refused child is gone
    // Deleting the root is the only clean-up: the linked children go with their tree, and the 46th
    // node is already gone after its refusal, so deleting the entries of nodes one by one would
    // free them twice.
    delete root;
}

// Returns 1, the answer that lets a node's own model draw. The count goes through the user
// pointer, so the int it points to must outlive the registration.
int countCall(void* user) {
    ++*static_cast<int*>(user);
    return 1;
}

// Part names match without regard to case: "GEAR" and "gear" both reach the node "Gear". The
// result is 0 when no part has the name and 1 when the callback was added. A node has no callback
// list until its first registration; after removeAllCallbacks the list is still there with a count
// of 0, so a null check and a count check are not the same test.
TEST(ArticModel, CallbacksGoToTheNamedPartUpToFifty) {
    CArticModel root;
    root.setPartName("body");
    CArticModel* gear = node("Gear", &root);
    int calls = 0;
    EXPECT_EQ(root.addPartCallback("wheel", &countCall, &calls), 0);
    EXPECT_EQ(root.callbacks(), nullptr);
    EXPECT_EQ(gear->callbacks(), nullptr);
    // Fills the node to its limit of 50, so the next registration is the 51st and ends in the
    // fatal report.
    for (int i = 0; i < CArticModel::kMaxCallbacks; ++i) ASSERT_EQ(root.addPartCallback("GEAR", &countCall, &calls), 1);
    EXPECT_EQ(gear->callbacks()->count(), 50u);
    EXPECT_EQ(root.callbacks(), nullptr);
    EXPECT_EQ(fatalMessage([&] { root.addPartCallback("gear", &countCall, &calls); }),
              "Reasonable number of callbacks exceeded for model");
    root.removeAllCallbacks();
    EXPECT_EQ(gear->callbacks()->count(), 0u);
}

// Written by recordDepth in the middle of a draw and read straight after it. It keeps its value
// between cases, so each draw must reach the callback for the comparison to mean anything.
int depthSeen = 0;
int recordDepth(void*) {
    depthSeen = CMini3D::matrixDepth;
    return 1;
}

// A node pushes once for its base placement and once more when any relative coordinate or angle
// differs from zero, negative ones included. For an offset of (0, 0.5, 0) the callback sees the
// depth at 1 for the root plus 2 for the leg, 3 above the start. The depth must be back at its
// starting value after the draw, or the pushes would pile up from frame to frame.
TEST_F(ArticDraw, ANodePushesItsRelativePlacementOnlyWhenItIsNotZero) {
    struct Case {
        SVector position, orientation;
        int pushes;
    } const cases[] = {{{0, 0, 0}, {0, 0, 0}, 1}, {{0, 0.5, 0}, {0, 0, 0}, 2}, {{0, 0, 0}, {0, 0, -0.1}, 2},
                       {{1, 2, 3}, {0.1, 0.2, 0.3}, 2}};
    for (const Case& c : cases) {
        CArticModel root;
        CArticModel* leg = node("leg", &root);
        leg->setRelativePosition(c.position.x, c.position.y, c.position.z);
        leg->setRelativeOrientation(c.orientation.x, c.orientation.y, c.orientation.z);
        root.addPartCallback("leg", &recordDepth, nullptr);
        const int before = CMini3D::matrixDepth;
        root.draw();
        EXPECT_EQ(depthSeen - before, 1 + c.pushes);  // the root's own push, then the leg's
        EXPECT_EQ(CMini3D::matrixDepth, before);
    }
}

// The answer is read through the pointer when the callback runs, not when it is registered, so the
// int must stay alive for every later draw.
int answer(void* user) { return *static_cast<int*>(user); }

// The first draw has no callbacks: the door's part gives one list and each loaded model draws
// once. With callbacks the door's part is left out even though the answer is yes, and the hinge's
// own model needs a yes from all its callbacks, so yes and no leave it at 1. Children are not
// bound by those answers, which takes the handle and the lamp to 2.
TEST_F(ArticDraw, CallbacksDecideTheNodesOwnModelAndNeverDrawItsPart) {
    CArticModel root;
    CArticModel* door = node("door", &root);
    auto* part = new CArticPart;
    unitSquare(*part);
    door->setPart(part);
    CArticModel* handle = node("handle", door);
    TestModel* handleModel = boxModel(*handle, {0, 0, 0}, {1, 1, 1});
    CArticModel* hinge = node("hinge", &root);
    TestModel* hingeModel = boxModel(*hinge, {0, 0, 0}, {1, 1, 1});
    CArticModel* lamp = node("lamp", hinge);
    TestModel* lampModel = boxModel(*lamp, {0, 0, 0}, {1, 1, 1});

    root.draw();
    EXPECT_EQ(FakeRenderer::lists.size(), 1u);  // the door's part
    int yes = 1, no = 0;
    root.addPartCallback("door", &answer, &yes);
    root.addPartCallback("hinge", &answer, &yes);
    root.addPartCallback("hinge", &answer, &no);
    FakeRenderer::lists.clear();
    root.draw();
    EXPECT_TRUE(FakeRenderer::lists.empty());
    EXPECT_EQ(handleModel->draws, 2);
    EXPECT_EQ(hingeModel->draws, 1);  // one callback said no this time
    EXPECT_EQ(lampModel->draws, 2);   // its children still draw

    door->setHidden(1);
    root.draw();
    EXPECT_EQ(handleModel->draws, 2);  // a hidden node hides its children
    EXPECT_EQ(lampModel->draws, 3);
}

// The move is the sum of the rounded low and high differences, halved and cut toward zero. For 3
// to 14 against 0 to 10 it is (3 + 4) / 2 = 3; for -3 to 6 it is (-3 - 4) / 2 = -3, where rounding
// down would give -4. For 0.4 to 10.6 the differences round to 0 and 1, and 1 / 2 leaves the node
// where it was.
TEST(ArticModel, AlignToMovesByHalfTheRoundedBoxDifferences) {
    struct Case {
        double otherLow, otherHigh, moved;
    } const cases[] = {{3, 14, 3}, {-3, 6, -3}, {0, 10, 0}, {0.4, 10.6, 0}, {2.6, 12.6, 3}, {-5, 4, -5}};
    for (const Case& c : cases) {
        CArticModel mine, other;
        boxModel(mine, {0, 0, 0}, {10, 10, 10});
        boxModel(other, {c.otherLow, 0, 0}, {c.otherHigh, 10, 10});
        // Both boxes are computed first because the alignment is worked out from them.
        mine.ComputeBoundingBox();
        other.ComputeBoundingBox();
        mine.alignTo(other);
        EXPECT_EQ(mine.basePosition().x, c.moved) << c.otherLow << " " << c.otherHigh;
        EXPECT_EQ(mine.basePosition().y, 0.0);
        // The node transform leads from the parent's frame into the node's, so it holds the
        // opposite of the base position: a move of 3 appears as -3. When the move is 0 the
        // comparison is with -0.0, which equals 0.0.
        EXPECT_EQ(mine.nodeTransform().translation[0], -c.moved);
    }
}

// The name is the base, the index in two digits, a letter for the level and the extension: index 7
// at level 1 gives "07" and "m". Levels 0, 1 and 2 give h, m and l, and 3 is fatal. The extension
// may come with or without its dot, but a dot in the base name is fatal.
TEST(ArticModel, DetailFileNamesCarryTheNodeAndLevel) {
    CArticModel wing;
    wing.setIndex(7);
    EXPECT_EQ(wing.makeDetailFileName("wing", "bin", 1), "wing07m.bin");
    EXPECT_EQ(wing.makeDetailFileName("wing", ".bin", 1), "wing07m.bin");
    EXPECT_EQ(wing.makeDetailFileName("wing", "mdl", 0), "wing07h.mdl");
    EXPECT_EQ(wing.makeDetailFileName("w", "bin", 2), "w07l.bin");
    EXPECT_EQ(fatalMessage([&] { wing.makeDetailFileName("wing.x", "bin", 0); }),
              "base name already contains extension");
    EXPECT_EQ(fatalMessage([&] { wing.makeDetailFileName("wing", "bin", 3); }), "Illegal detail level");
}

TEST(ArticModel, AClonedTreeHasNoPartsButItsPlacementsCallbacksAndRegions) {
    CArticModel root;
    root.setPartName("body");
    auto* part = new CArticPart;
    unitSquare(*part);
    root.setPart(part);
    CArticModel* flap = node("flap", &root);
    flap->setBasePlacement(SVector(0.1, 0, 0), SVector(1, 2, 3));
    flap->setRelativeOrientation(0, 0.5, 0);
    boxModel(*flap, {0, 0, 0}, {2, 1, 1});
    flap->addDamageRegion(new CDamageRegion);
    int calls = 0;
    root.addPartCallback("flap", &countCall, &calls);
    root.setTransparent(1);

    // clone returns the base class pointer, hence the cast; the caller owns the whole copied tree,
    // and the unique_ptr releases it.
    std::unique_ptr<CArticModel> copy(static_cast<CArticModel*>(root.clone()));
    EXPECT_EQ(copy->part(), nullptr);
    EXPECT_EQ(copy->transparent(), 1);
    ASSERT_EQ(copy->childCount(), 1);
    const CArticModel* flapCopy = copy->child(0);
    EXPECT_EQ(flapCopy->parent(), copy.get());
    EXPECT_STREQ(flapCopy->partName(), "flap");
    EXPECT_EQ(flapCopy->basePosition().z, 3.0);
    SVector turned;
    flapCopy->getRelativeOrientation(turned);
    EXPECT_EQ(turned.y, 0.5);
    ASSERT_NE(flapCopy->loadedModel(), nullptr);
    // The loaded model, like the damage region below, must be a separate object: with a shared
    // one, the two trees would both hold the same pointer when they are destroyed.
    EXPECT_NE(flapCopy->loadedModel(), flap->loadedModel());
    EXPECT_EQ(flapCopy->getDamageRegionCount(), 1);
    EXPECT_NE(flapCopy->getDamageRegion(0), flap->getDamageRegion(0));
    ASSERT_NE(flapCopy->callbacks(), nullptr);
    EXPECT_EQ(flapCopy->callbacks()->count(), 1u);

    // The target of this assignment already holds a part, and the call ends in the fatal report
    // instead of replacing it.
    CArticModel withPart;
    withPart.setPart(new CArticPart);
    EXPECT_EQ(fatalMessage([&] { withPart.assign(root); }), "Illegal call of operator = ");
}

// A square in the x-y plane at z = 0 on a node below the root; the root is placed too.
struct SHitTree {
    CArticModel root;
    CArticModel* panel;
    // The root stands at z = -1 and the panel has no offset of its own, so an untouched panel is
    // hit at z = -1. The box is computed last, once the part is attached, so that it takes in the
    // panel.
    SHitTree() {
        root.setBasePlacement(SVector(), SVector(0, 0, -1));
        panel = node("panel", &root);
        auto* part = new CArticPart;
        unitSquare(*part);
        panel->setPart(part);
        root.ComputeBoundingBox();
    }
    // Where a vertical segment through (x, y) meets the panel, in the root's parent frame.
    bool hitAt(double x, double y, SVector& point) {
        // The segment runs from z = 10 down to z = -10 and so crosses the panel's plane. On a miss
        // point keeps its old value, so callers must check the result first.
        SModelHit hit;
        if (!root.segmentHitNearest(SVector(x, y, 10), SVector(x, y, -10), hit)) return false;
        point = hit.point;
        return true;
    }
};

TEST(ArticModel, RelativePlacementMovesTheHitRegionAsTheDrawMovesTheGeometry) {
    SHitTree tree;
    SVector at;
    ASSERT_TRUE(tree.hitAt(0.5, 0.5, at));
    EXPECT_NEAR(at.z, -1.0, 1e-12);  // the root's base position
    tree.panel->setRelativePosition(10, 0, 0);
    EXPECT_FALSE(tree.hitAt(0.5, 0.5, at));
    ASSERT_TRUE(tree.hitAt(10.5, 0.5, at));
    EXPECT_NEAR(at.x, 10.5, 1e-12);
    EXPECT_NEAR(at.z, -1.0, 1e-12);

    // Pitched a quarter turn the panel stands upright: the draw's object transform of the
    // same angles takes its corner (1, 1, 0) where the hit test finds it.
    tree.panel->setRelativePosition(0, 0, 0);
    tree.panel->setRelativeOrientation(kHalfTurn / 2, 0, 0);
    SAffineTransform drawn;
    drawn.set(kHalfTurn / 2, 0, 0, 0, 0, 0, true);
    // The corner is taken through the draw's own transform, so the test follows whichever way that
    // transform turns and does not fix a sign itself.
    const SVector corner = drawn.transformPoint(SVector(1, 1, 0));
    // The upright panel lies in the plane y = 0, so a vertical segment at y = 0.5 runs alongside
    // it and misses.
    EXPECT_FALSE(tree.hitAt(0.5, 0.5, at));
    SModelHit hit;
    // Starts 5 in front of the upright panel, level with its middle: half the turned corner's
    // height, lowered by 1 for the root's base position. The corner's y is practically 0, so the
    // segment runs from y = -5 to 5 and meets the panel at y = 0.
    const SVector through(0.5, corner.y * 0.5 - 5.0, corner.z * 0.5 - 1.0);
    ASSERT_TRUE(tree.root.segmentHitNearest(through, through + SVector(0, 10, 0), hit));
    EXPECT_NEAR(hit.point.y, 0.0, 1e-9);
    EXPECT_NEAR(hit.point.z, corner.z * 0.5 - 1.0, 1e-9);
    EXPECT_NE(corner.z, 0.0);
}

TEST_F(ArticDraw, APickFindsTheNodeUnderTheScreenPoint) {
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    float left, top, right, bottom;
    CMini3D::getViewport(&left, &top, &right, &bottom);
    // The centre is worked out from the viewport as the pipeline reports it. With an unturned view
    // the line through it runs straight along +z from the eye, so the eye's x and y alone decide
    // what is picked.
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    SHitTree tree;
    tree.panel->setIndex(1);
    // Looking along +z at the panel's middle, which stands at z = -1.
    CMini3D::setEyePosition(0.5, 0.5, -20.0);
    EXPECT_EQ(tree.root.pickNode(cx, cy), 1);
    SVector at;
    ASSERT_TRUE(tree.root.pickPoint(cx, cy, at, 1));
    EXPECT_NEAR(at.z, -1.0, 1e-9);
    EXPECT_NEAR(at.x, 0.5, 1e-6);
    // The line now runs at x = 5.5, while the panel spans x from 0 to 1, so the pick finds nothing
    // and returns -1.
    CMini3D::setEyePosition(5.5, 0.5, -20.0);
    EXPECT_EQ(tree.root.pickNode(cx, cy), -1);
    EXPECT_FALSE(tree.root.pickPoint(cx, cy, at, 1));
}

// The arm spans x 5 to 7. The hand hangs on the arm and is raised by 3, so it spans x 5 to 6 and y
// 3 to 4. Merged with the root's -1 to 1 this gives x -1 to 7, y -1 to 4 and z -1 to 1, hence the
// sizes 8, 5 and 2. The hand's relative offset counts as well as the base placements.
TEST(ArticModel, BoundsMergeEveryChildWhereItIsPlaced) {
    CArticModel root;
    boxModel(root, {-1, -1, -1}, {1, 1, 1});
    CArticModel* arm = node("arm", &root);
    boxModel(*arm, {0, 0, 0}, {2, 1, 1});
    arm->setBasePlacement(SVector(), SVector(5, 0, 0));
    CArticModel* hand = node("hand", arm);
    boxModel(*hand, {0, 0, 0}, {1, 1, 1});
    hand->setRelativePosition(0, 3, 0);
    root.ComputeBoundingBox();
    SVector low, high;
    root.subtreeBox(low, high);
    EXPECT_EQ(low.x, -1.0);
    EXPECT_EQ(high.x, 7.0);
    EXPECT_EQ(high.y, 4.0);
    double dx, dy, dz;
    root.getSize(dx, dy, dz);
    EXPECT_EQ(dx, 8.0);
    EXPECT_EQ(dy, 5.0);
    EXPECT_EQ(dz, 2.0);
    hand->setRelativePosition(0, 9, 0);  // moving a node makes its ancestors' boxes stale
    SModelHit hit;
    // The hit itself is not looked at; the call is here because the boxes must be up to date after
    // a hit test. The hand's top is then 9 + 1 = 10.
    root.segmentHitNearest(SVector(), SVector(1, 0, 0), hit);
    root.subtreeBox(low, high);
    EXPECT_EQ(high.y, 10.0);
}

TEST(ArticModel, ScaleToMatchEqualBoxesScalesByOne) {
    CArticModel mine, other;
    auto* part = new CArticPart;
    fillPart(*part, {{-1, -2, -3}, {4, 5, 6}}, {});
    mine.setPart(part);
    auto* theirs = new CArticPart;
    fillPart(*theirs, {{-1, -2, -3}, {4, 5, 6}}, {});
    other.setPart(theirs);
    mine.ComputeBoundingBox();
    other.ComputeBoundingBox();
    mine.scaleToMatch(other);
    EXPECT_EQ(part->vertex(1).z, 6.0f);
    auto* bigger = new CArticPart;
    fillPart(*bigger, {{-2, -4, -6}, {8, 10, 13}}, {});
    CArticModel large;
    large.setPart(bigger);
    large.ComputeBoundingBox();
    // Every bound of the larger box is twice its counterpart except the high z, 13 against 6. The
    // factor taken from minimum x is -2 / -1 = 2, so the vertex at x = 4 goes to 8; the factor
    // from high z would put it near 8.67.
    mine.scaleToMatch(large);  // minimum x is the first of the equally close coordinates
    EXPECT_EQ(part->vertex(1).x, 8.0f);
}

TEST(ArticModel, ScrapePointsAndSitesComeInTheModelFrame) {
    CArticModel root;
    root.setPartName("body");
    CArticModel* gear = node("gear", &root);
    gear->setBasePlacement(SVector(), SVector(0, -5, 0));
    auto* region = new CDamageRegion;
    region->addScrapePoint(std::make_unique<CScrapePoint>(region, SVector(1, 0, 0)));
    auto active = std::make_unique<CScrapePoint>(region, SVector(0, -1, 0));
    active->collides = 1;
    region->addScrapePoint(std::move(active));
    gear->addDamageRegion(region);
    gear->setRelativePosition(0, 2, 0);  // the animated travel counts only for the active points
    EXPECT_TRUE(root.hasDamageRegions());

    CScrapePointList all;
    root.collectScrapePoints(all);
    ASSERT_EQ(all.count(), 2u);
    // The list counts from 1, whereas the region's getScrapePoint counts from 0. Only the base
    // placement is applied here: y is 0 - 5 = -5, without the travel of 2.
    EXPECT_EQ(all.at(1)->location.y, -5.0);
    EXPECT_EQ(all.at(1)->location.x, 1.0);
    // Collected twice to show that the region's own points are not moved. The active point comes
    // to -1 + 2 - 5 = -4; if the first pass had changed the stored location, the second would give
    // -7.
    for (int pass = 0; pass < 2; ++pass) {
        CScrapePointList touching;
        root.collectActiveScrapePoints(touching);
        ASSERT_EQ(touching.count(), 1u) << pass;
        EXPECT_DOUBLE_EQ(touching.at(1)->location.y, -4.0) << pass;
    }
    EXPECT_EQ(region->getScrapePoint(1)->location.y, -1.0);

    std::vector<SArticSite> sites;
    root.collectSites(sites);
    EXPECT_TRUE(sites.empty());
    // The name makes this node a site; body and gear gave none just before. Its y is -5 + 2 = -3,
    // so sites follow the animated travel, unlike the full list of scrape points. The field second
    // carries the second base angle, 0.5.
    CArticModel* site = node("site_gun", gear);
    site->setBasePlacement(SVector(0, 0.5, 0), SVector(3, 0, 0));
    root.collectSites(sites);
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_FLOAT_EQ(sites[0].x, 3.0f);
    EXPECT_FLOAT_EQ(sites[0].y, -3.0f);
    EXPECT_FLOAT_EQ(sites[0].second, 0.5f);
}

// Nodes are paired by part name without regard to case, so "gear" hands its record to "GEAR". The
// source lists are emptied in either case but remain allocated, which is why their counts can
// still be read.
TEST(ArticModel, CallbacksMoveToTheSameNamedNodesOrGo) {
    CArticModel from, to;
    node("gear", &from);
    node("lamp", &from);
    CArticModel* gear = node("GEAR", &to);
    int calls = 0;
    from.addPartCallback("gear", &countCall, &calls);
    from.addPartCallback("lamp", &countCall, &calls);  // no lamp in the other: the record is freed
    from.moveCallbacksTo(to);
    EXPECT_EQ(from.child(0)->callbacks()->count(), 0u);
    EXPECT_EQ(from.child(1)->callbacks()->count(), 0u);
    ASSERT_NE(gear->callbacks(), nullptr);
    EXPECT_EQ(gear->callbacks()->count(), 1u);
}

TEST(ArticModel, PartsGoToTheDesignerOutOfTheirImportFramesAndComeBack) {
    // Never passed to the tree: constructing it is enough for the export and import to reach it,
    // so it must live until both are done.
    FakeModelTools tools;
    CArticModel root;
    root.setFileName("body.bin");
    auto* body = new CArticPart;
    unitSquare(*body);
    root.setPart(body);
    CArticModel* fin = node("fin", &root);
    fin->setIndex(1);
    fin->setFileName("fin.bin");
    auto* finPart = new CArticPart;
    fillPart(*finPart, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, {{0, 1, 2}}, "XFIN.RAW");
    fin->setPart(finPart);
    fin->importTransform().set(0, 0, 0, 0, 0, 5, false);  // the fin's frame stands 5 ft back

    tools.polygons.push_back({});  // what the designer held before goes
    root.exportPartsToDesigner();
    ASSERT_EQ(tools.polygons.size(), 2u);
    EXPECT_EQ(tools.polygons[0].part, 0);
    EXPECT_EQ(tools.polygons[1].part, 1);
    // Corners index one vertex list shared by all parts. The body's four vertices take 0 to 3, so
    // the fin's three become 4, 5 and 6 and the total is 7.
    EXPECT_EQ(tools.polygons[1].corners, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(tools.vertexCount, 7);
    // The fin's last vertex has z = 1 in its own frame and 1 + 5 = 6 in the designer. The import
    // must take the same 5 off again, or each round trip would shift the part.
    EXPECT_EQ(tools.designerVertices[6][2], 6.0f);  // in the model frame
    // These come from the file names without their extension; the root was never given a part
    // name.
    EXPECT_EQ(tools.partNames, (std::vector<std::string>{"body", "fin"}));

    root.importPartsFromDesigner();
    EXPECT_STREQ(fin->fileName(), "fin.mdl");
    ASSERT_EQ(finPart->vertexCount(), 3);
    EXPECT_EQ(finPart->vertex(2).z, 1.0f);
    EXPECT_EQ(finPart->polygon(0).transparent, 1);
    EXPECT_EQ(body->faceCount(), 1);
    EXPECT_EQ(body->polygon(0).vertexCount, 4);
}

}  // namespace articmodel_test

namespace articmodel_view_test {

using namespace artictesting;

CArticModel* named(const char* part, const char* file, CArticModel* parent) {
    auto* made = new CArticModel;
    made->setPartName(part);
    made->setFileName(file);
    if (parent) parent->addChild(made);
    return made;
}

// body (0) with wing (1) and its flap (2), then tail (3).
struct STree {
    CArticModel root;
    CArticModel *wing, *flap, *tail;
    STree() {
        root.setPartName("body");
        root.setFileName("body.bin");
        wing = named("wing", "wing.bin", &root);
        flap = named("flap", "flap.bin", wing);
        tail = named("tail", "tail.bin", &root);
        // Must follow the last addChild. Numbers are given depth first, a node before its children
        // and a whole branch before the next sibling, so the flap is 2 and the tail 3.
        root.renumber();
    }
};

// Counts lit pixels in a rectangle whose four edges all belong to it: x 7 to 20 and y 22 to 30 is
// 14 by 9 pixels.
int litIn(const MappedFrame& frame, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (const auto& p : frame.lit()) n += p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1;
    return n;
}

TEST(ArticModelText, PrintTreeIndentsEachLevelAfterTheNumber) {
    STree tree;
    SScratchFolder here;
    std::FILE* file = std::fopen("tree.txt", "w");
    ASSERT_NE(file, nullptr);
    tree.root.printTree(file, 0);
    // The file must be closed before it is read back, since buffered text may not have reached it
    // yet.
    std::fclose(file);
    EXPECT_EQ(here.read("tree.txt"), "0: body\n1: \twing\n2: \t\tflap\n3: \ttail\n");
}

// Each row is 11 pixels high, so node 2 starts at y = 22 and node 3 at y = 33. Part names start at
// x = 150 and move 21 further in per level: 150 for the body, 171 for the tail and 192 for the
// flap.
TEST(ArticModelText, TreeTextPutsEachNodeOnItsRowWithNamesADepthFurtherIn) {
    STree tree;
    ScopedLayerFrame f(32, 320, 64);
    tree.root.drawTreeText(0);
    // The flap's row (index 2, y 22): its number at 7, file name at 62, part name at 192.
    EXPECT_GT(litIn(f.frame, 7, 22, 20, 30), 0);
    EXPECT_GT(litIn(f.frame, 62, 22, 90, 30), 0);
    EXPECT_GT(litIn(f.frame, 192, 22, 220, 30), 0);
    EXPECT_EQ(litIn(f.frame, 130, 22, 191, 30), 0) << "the file name ends well before the part name";
    EXPECT_EQ(litIn(f.frame, 21, 22, 61, 30), 0);
    // The body's part name at 150 on row 0, the tail's (depth 1) at 171 on row 33.
    EXPECT_GT(litIn(f.frame, 150, 0, 170, 8), 0);
    EXPECT_EQ(litIn(f.frame, 150, 33, 170, 41), 0);
    EXPECT_GT(litIn(f.frame, 171, 33, 190, 41), 0);
}

TEST(ArticModelText, NamesAreCentredOnEachNodesProjectedOrigin) {
    ScopedLayerFrame f(32, 128, 128);
    CArticModel root;
    root.setPartName("");
    CArticModel* ahead = named("wing", "", &root);
    ahead->setBasePlacement(SVector(), SVector(0, 0, 10));
    CArticModel* behind = named("tail", "", &root);
    behind->setBasePlacement(SVector(), SVector(0, 0, -10));
    root.drawNames();
    const double at[3] = {0, 0, 10};
    // Projects the expected origin into the last entry of the vertex list, away from the low
    // entries. The screen coordinates are held in 65536ths of a pixel, so the division gives whole
    // pixels.
    transformVertexDouble(kVertexListSize - 1, at);
    const int x = vertexList3D[kVertexListSize - 1].rest[1] / 65536,
              y = vertexList3D[kVertexListSize - 1].rest[2] / 65536;
    const int all = static_cast<int>(f.frame.lit().size());
    EXPECT_GT(all, 0);
    EXPECT_EQ(litIn(f.frame, x - 14, y, x + 14, y + 10), all) << "only the wing's name, round its origin";
    // The text must light pixels on both sides of the origin; a name that merely started or ended
    // there would fail one of these two checks.
    EXPECT_GT(litIn(f.frame, x - 14, y, x - 1, y + 10), 0);
    EXPECT_GT(litIn(f.frame, x, y, x + 14, y + 10), 0);
}

// The root's box about (0, 0, 6), a child's part about its origin placed at (3, 0, 8).
struct SPlacedPair {
    CArticModel root;
    CArticModel* child;
    // In the root's frame the wheel spans x 2.5 to 3.5, y -0.5 to 0.5 and z 7.5 to 8.5. With the
    // body the tree spans x -1 to 3.5, y -1 to 1 and z 5 to 8.5. The expected corners of the view
    // tests come from these figures, so a change here must be carried over there.
    SPlacedPair() {
        auto* body = new CArticPart;
        fillPart(*body, {{-1, -1, 5}, {-1, 1, 5}, {1, 1, 7}, {1, -1, 7}}, {{0, 1, 2, 3}});
        root.setPart(body);
        child = named("wheel", "wheel.bin", &root);
        auto* wheel = new CArticPart;
        fillPart(*wheel, {{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}},
                 {{0, 1, 2, 3}});
        child->setPart(wheel);
        child->setBasePlacement(SVector(), SVector(3, 0, 8));
        root.renumber();
        root.ComputeBoundingBox();
    }
};

struct SScreenAt {
    int x, y;
};
// Uses the view in force at the time of the call, so a frame must be set up first, and overwrites
// the last entry of the vertex list.
SScreenAt screenAt(double x, double y, double z) {
    const double at[3] = {x, y, z};
    transformVertexDouble(kVertexListSize - 1, at);
    return {vertexList3D[kVertexListSize - 1].rest[1] / 65536, vertexList3D[kVertexListSize - 1].rest[2] / 65536};
}

TEST(ArticModelView, EachDebugDrawingStandsWhereItsNodeIsPlacedAndOnlyForItsNumber) {
    const struct {
        const char* what;
        void (*draw)(CArticModel&, int);
        int index;
        int vertex;    // the list entry the drawing leaves at a known point
        double at[3];  // that point, in the root's frame
    } cases[] = {
        {"own box", [](CArticModel& m, int i) { m.drawSelectedNodeBox(i); }, 1, 2, {3.5, 0.5, 7.5}},
        {"subtree box", [](CArticModel& m, int i) { m.drawNodeBox(i); }, 0, 6, {3.5, 1.0, 8.5}},
        {"axes", [](CArticModel& m, int i) { m.drawAxesOfNode(i); }, 1, 0, {3, 0, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block ends this frame before the next one is made, so the check for an
            // unknown number starts on a frame of its own.
            ScopedLayerFrame f(32, 128, 128);
            SPlacedPair pair;
            c.draw(pair.root, c.index);
            // Read before screenAt runs, because that call writes to the same vertex list.
            const SScreenAt drawn{vertexList3D[c.vertex].rest[1] / 65536, vertexList3D[c.vertex].rest[2] / 65536};
            const SScreenAt expected = screenAt(c.at[0], c.at[1], c.at[2]);
            EXPECT_EQ(drawn.x, expected.x);
            EXPECT_EQ(drawn.y, expected.y);
            EXPECT_GT(litIn(f.frame, drawn.x - 1, drawn.y - 1, drawn.x + 1, drawn.y + 1), 0);
        }
        ScopedLayerFrame g(32, 128, 128);
        SPlacedPair pair;
        c.draw(pair.root, 7);
        EXPECT_TRUE(g.frame.lit().empty()) << "no node 7";
    }
}

TEST(ArticModelView, NormalsOfEveryPartAndRegionsTheSelectedOneApart) {
    {
        ScopedLayerFrame f(32, 128, 128);
        SPlacedPair pair;
        pair.root.drawNormals();
        int normals = 0;
        for (const auto& p : f.frame.lit()) normals += f.frame.pixel(p.first, p.second) == 0xFAFAFAu;
        EXPECT_GT(normals, 0);
    }
    const struct {
        const char* what;
        bool selectFirst;
        int selectedPixels;  // of colour 1
    } cases[] = {{"one selected", true, 1}, {"none selected", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLayerFrame f(32, 128, 128);
        SPlacedPair pair;
        auto* first = new CDamageRegion;
        // Boxes are in the wheel's frame. Placed at x = 3, this one spans x 2.5 to 3.5 and the
        // second 1 to 2, so they stand apart and each leaves pixels of its own colour.
        first->setBox(SVector(-0.5, -0.5, -0.5), SVector(0.5, 0.5, 0.5));
        auto* second = new CDamageRegion;
        second->setBox(SVector(-2, -1, -1), SVector(-1, 1, 1));
        pair.child->addDamageRegion(first);
        pair.child->addDamageRegion(second);
        pair.root.drawDamageRegions(c.selectFirst ? first : nullptr);
        int selected = 0, others = 0;
        for (const auto& p : f.frame.lit()) {
            selected += f.frame.pixel(p.first, p.second) == 0x010101u;
            others += f.frame.pixel(p.first, p.second) == 0xFFFFFFu;
        }
        // Only the presence of the selected colour is compared; selectedPixels is not an exact
        // number of pixels.
        EXPECT_EQ(selected > 0, c.selectedPixels > 0);
        EXPECT_GT(others, 0);
    }
}

// Loads a triangle for "body.bin" only; saves record the name and the part name held.
struct DesignerFiles : FakeModelTools {
    std::vector<std::string> loads, saves;
    int waits = 0;
    bool loadDesignerModel(const char* fileName) override {
        loads.emplace_back(fileName);
        if (std::string(fileName) != "body.bin") return false;
        holdOneTriangle("skin.raw");
        return true;
    }
    bool saveDesignerModel(const char* fileName) override {
        // Records the file name together with the designer's first part name at the moment of
        // saving, so one string shows both which file was written and what was in it.
        saves.push_back(std::string(fileName) + " " + designerPartName(0));
        return true;
    }
    void presentAndWaitForKey() override { ++waits; }
};

// Only two loads are expected, none for the pivot, yet all three nodes end with a part. The
// pivot's has no faces, and the failed load of "gone.bin" leaves a part without vertices instead
// of a null pointer. The pointers old and loaded must not be used after the reload, so the test
// asks each node again.
TEST(ArticModelFiles, ReloadMakesEveryPartAfreshFromItsFileAndReleasesLoadedModels) {
    DesignerFiles tools;
    CArticModel root;
    root.setFileName("body.bin");
    auto* old = new CArticPart;
    unitSquare(*old);
    root.setPart(old);
    CArticModel* pivot = named("pivot", "", &root);
    auto* loaded = new TestModel;
    pivot->setLoadedModel(loaded);
    CArticModel* gone = named("gone", "gone.bin", &root);
    root.reloadParts();
    EXPECT_EQ(tools.loads, (std::vector<std::string>{"body.bin", "gone.bin"}));
    ASSERT_NE(root.part(), nullptr);
    EXPECT_EQ(root.part()->faceCount(), 1);
    EXPECT_EQ(root.part()->polygon(0).vertexCount, 3);
    EXPECT_EQ(pivot->loadedModel(), nullptr);
    ASSERT_NE(pivot->part(), nullptr);
    EXPECT_EQ(pivot->part()->faceCount(), 0);
    ASSERT_NE(gone->part(), nullptr);
    EXPECT_EQ(gone->part()->vertexCount(), 0);
}

TEST(ArticModelFiles, RenamedDetailLevelsAreSavedUnderTheNodesFileNames) {
    DesignerFiles tools;
    CArticModel root;
    root.setFileName("body.mdl");
    auto* body = new CArticPart;
    unitSquare(*body);
    root.setPart(body);
    named("pivot", "", &root);  // no part: skipped
    CArticModel* fin = named("fin", "fin.mdl", &root);
    auto* finPart = new CArticPart;
    unitSquare(*finPart);
    fin->setPart(finPart);
    root.renumber();
    root.renameDetailLevel("zyla", 1);
    // The number in the name is the node's index in the whole tree, not a count of saved parts:
    // the pivot takes 1 although it is skipped, so the fin becomes 02.
    EXPECT_EQ(tools.saves, (std::vector<std::string>{"body.mdl zyla00m", "fin.mdl zyla02m"}));
    EXPECT_STREQ(finPart->name(), "zyla02m.mdl");
    EXPECT_EQ(finPart->faceCount(), 1);
    EXPECT_EQ(fatalMessage([&] { root.renameDetailLevel("zy.a", 0); }), "base name already contains extension");
}

TEST(ArticModelFiles, TextureCheckListsEachMissingOrBadlySizedNameOnceAndWaits) {
    SScratchFolder here;
    here.write("art/good.raw", std::string(1024, 'a'));
    here.write("art/odd.raw", std::string(1000, 'a'));
    // The same 1000 bytes are a wrong size for the .raw file but accepted as .TGA, where the check
    // only needs the file to exist; even the 7 bytes of good.TGA will do.
    here.write("art/odd.TGA", std::string(1000, 'a'));
    here.write("art/good.TGA", std::string(7, 'a'));
    const struct {
        const char* what;
        std::vector<const char*> textures;
        int mode, problems, waits;
    } cases[] = {
        {"all art of a valid size", {"good.raw", "good.raw"}, 0, 0, 0},
        {"wrong size, missing, unmapped, each once", {"good.raw", "odd.raw", "gone.raw", "", "odd.raw"}, 0, 3, 1},
        {"targa files of any size", {"good.raw", "odd.raw", "gone.raw"}, 1, 1, 1},
        {"another mode", {"gone.raw"}, 2, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerFiles tools;
        ScopedLayerFrame f(32, 320, 128);
        CArticModel root;
        auto* part = new CArticPart;
        // Adds one triangle per name to the same part, so a repeated name gives several polygons
        // with one texture, and the check must still list it once.
        for (const char* texture : c.textures) fillPart(*part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}}, texture);
        root.setPart(part);
        // In the second case odd.raw appears twice but counts once, which leaves 3 problems. An
        // unknown mode returns -1, distinct from 0 for no problems, and neither result waits for a
        // key.
        EXPECT_EQ(root.checkTextures("art", c.mode), c.problems);
        EXPECT_EQ(tools.waits, c.waits);
        // The lines after the title: y = 22 + 11 x line.
        if (c.problems > 0) {
            // Looks at the row of the last problem: with 3 problems that is y = 55 to 63, which is
            // lit only if the earlier ones took the rows above.
            EXPECT_GT(litIn(f.frame, 7, 22 + 11 * c.problems, 100, 30 + 11 * c.problems), 0);
        }
    }
}

}  // namespace articmodel_view_test
