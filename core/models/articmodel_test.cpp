#include "core/models/articmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/models/articpart.h"
#include "core/models/testing/artic_testing.h"
#include "core/models/testing/fake_model_tools.h"
#include "core/models/testing/model_testing.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"

namespace articmodel_test {

using namespace artictesting;

constexpr double kHalfTurn = 3.14159265358979323846;

CArticModel* node(const char* name, CArticModel* parent = nullptr) {
    auto* made = new CArticModel;
    made->setPartName(name);
    if (parent) parent->addChild(made);
    return made;
}

TestModel* boxModel(CArticModel& at, SVector low, SVector high) {
    auto* model = new TestModel;
    model->setSize(low, high);
    at.setLoadedModel(model);
    return model;
}

// Draws with the pipeline's own state, the renderer counting the lists it is given.
class ArticDraw : public ::testing::Test {
protected:
    ArticDraw() {
        CMini3D::resetState();
        rendererEntries.APIDLLpolyList = &FakeRenderer::polyList;
        rendererActive = 1;
    }
    ScopedDrawState state_;
    FakeRenderer fake_;
};

TEST(ArticModel, LinkingTakes44ChildrenAndRefusesThe45th) {
    std::vector<CArticModel*> nodes;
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
    delete root;
}

int countCall(void* user) {
    ++*static_cast<int*>(user);
    return 1;
}

TEST(ArticModel, CallbacksGoToTheNamedPartUpToFifty) {
    CArticModel root;
    root.setPartName("body");
    CArticModel* gear = node("Gear", &root);
    int calls = 0;
    EXPECT_EQ(root.addPartCallback("wheel", &countCall, &calls), 0);
    EXPECT_EQ(root.callbacks(), nullptr);
    EXPECT_EQ(gear->callbacks(), nullptr);
    for (int i = 0; i < CArticModel::kMaxCallbacks; ++i) ASSERT_EQ(root.addPartCallback("GEAR", &countCall, &calls), 1);
    EXPECT_EQ(gear->callbacks()->count(), 50u);
    EXPECT_EQ(root.callbacks(), nullptr);
    EXPECT_EQ(fatalMessage([&] { root.addPartCallback("gear", &countCall, &calls); }),
              "Reasonable number of callbacks exceeded for model");
    root.removeAllCallbacks();
    EXPECT_EQ(gear->callbacks()->count(), 0u);
}

int depthSeen = 0;
int recordDepth(void*) {
    depthSeen = CMini3D::matrixDepth;
    return 1;
}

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

int answer(void* user) { return *static_cast<int*>(user); }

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

TEST(ArticModel, AlignToMovesByHalfTheRoundedBoxDifferences) {
    struct Case {
        double otherLow, otherHigh, moved;
    } const cases[] = {{3, 14, 3}, {-3, 6, -3}, {0, 10, 0}, {0.4, 10.6, 0}, {2.6, 12.6, 3}, {-5, 4, -5}};
    for (const Case& c : cases) {
        CArticModel mine, other;
        boxModel(mine, {0, 0, 0}, {10, 10, 10});
        boxModel(other, {c.otherLow, 0, 0}, {c.otherHigh, 10, 10});
        mine.ComputeBoundingBox();
        other.ComputeBoundingBox();
        mine.alignTo(other);
        EXPECT_EQ(mine.basePosition().x, c.moved) << c.otherLow << " " << c.otherHigh;
        EXPECT_EQ(mine.basePosition().y, 0.0);
        EXPECT_EQ(mine.nodeTransform().translation[0], -c.moved);
    }
}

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
    EXPECT_NE(flapCopy->loadedModel(), flap->loadedModel());
    EXPECT_EQ(flapCopy->getDamageRegionCount(), 1);
    EXPECT_NE(flapCopy->getDamageRegion(0), flap->getDamageRegion(0));
    ASSERT_NE(flapCopy->callbacks(), nullptr);
    EXPECT_EQ(flapCopy->callbacks()->count(), 1u);

    CArticModel withPart;
    withPart.setPart(new CArticPart);
    EXPECT_EQ(fatalMessage([&] { withPart.assign(root); }), "Illegal call of operator = ");
}

// A square in the x-y plane at z = 0 on a node below the root; the root is placed too.
struct SHitTree {
    CArticModel root;
    CArticModel* panel;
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
    const SVector corner = drawn.transformPoint(SVector(1, 1, 0));
    EXPECT_FALSE(tree.hitAt(0.5, 0.5, at));
    SModelHit hit;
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
    CMini3D::setEyePosition(5.5, 0.5, -20.0);
    EXPECT_EQ(tree.root.pickNode(cx, cy), -1);
    EXPECT_FALSE(tree.root.pickPoint(cx, cy, at, 1));
}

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
    EXPECT_EQ(all.at(1)->location.y, -5.0);
    EXPECT_EQ(all.at(1)->location.x, 1.0);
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
    CArticModel* site = node("site_gun", gear);
    site->setBasePlacement(SVector(0, 0.5, 0), SVector(3, 0, 0));
    root.collectSites(sites);
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_FLOAT_EQ(sites[0].x, 3.0f);
    EXPECT_FLOAT_EQ(sites[0].y, -3.0f);
    EXPECT_FLOAT_EQ(sites[0].second, 0.5f);
}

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
    EXPECT_EQ(tools.polygons[1].corners, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(tools.vertexCount, 7);
    EXPECT_EQ(tools.designerVertices[6][2], 6.0f);  // in the model frame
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
