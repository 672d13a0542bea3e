#include "shape/pointeditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shape/designer.h"
#include "shape/faceteditor.h"
#include "shape/testing/designer_model.h"
#include "wincore/winmain.h"

namespace {

using designertesting::corners;
using designertesting::addPolygon;
using designertesting::vertex;
using namespace designerkeys;

struct PointEditorTest : designertesting::DesignerScreenTest {
    SPointView view;
    ~PointEditorTest() override { mouseX = mouseY = mouseButtons = 0; }
    bool press(int key) {
        keyDown[key] = 1;
        const bool stays = servePointEditorKeys(view);
        std::memset(keyDown, 0, sizeof keyDown);
        return stays;
    }
    // One frame with the left button down at (x, y), then one with it up.
    void click(int x, int y) {
        mouseX = x, mouseY = y, mouseButtons = 1;
        drawPointEditorFrame(view);
        servePointEditorClick(view);
        mouseButtons = 0;
        servePointEditorClick(view);
    }
    static void expectVertex(int index, float x, float y, float z) {
        const DesignerVertex& v = designerModel.vertices[index];
        EXPECT_FLOAT_EQ(v.x, x) << index;
        EXPECT_FLOAT_EQ(v.y, y) << index;
        EXPECT_FLOAT_EQ(v.z, z) << index;
    }
};

TEST_F(PointEditorTest, DeletingAPointRenumbersCornersWithoutNamingAMissingVertex) {
    struct Case {
        int deleted;
        std::vector<int> before, after;
    } const cases[] = {
        {2, {1, 2, 3}, {1, 1, 2}},
        {0, {0, 1, 2}, {0, 0, 1}},  // vertex 0's corner names the new vertex 0, not -1
        {3, {0, 1, 2}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        designertesting::emptyDesigner();
        for (int i = 0; i < 5; ++i) vertex(static_cast<float>(i), 0, 0);
        addPolygon({c.before[0], c.before[1], c.before[2]});
        ASSERT_TRUE(removeVertex(c.deleted));
        EXPECT_EQ(designerModel.vertexCount, 4);
        EXPECT_EQ(corners(0), c.after) << c.deleted;
        EXPECT_FLOAT_EQ(designerModel.vertices[c.deleted].x, static_cast<float>(c.deleted + 1));
    }
    EXPECT_FALSE(removeVertex(4));
    EXPECT_FALSE(removeVertex(-1));
    designertesting::emptyDesigner();
    vertex(0, 0, 0);
    addPolygon({0, 0, 0});
    ASSERT_TRUE(removeVertex(0));
    EXPECT_EQ(designerModel.polygonCount, 0);
}

TEST_F(PointEditorTest, KeysChangeTheViewZoomAndDeleteThroughThePrompt) {
    for (int i = 0; i < 4; ++i) vertex(static_cast<float>(i), 0, 0);
    addPolygon({1, 2, 3});
    press(kI), press(kI), press(kI);
    EXPECT_EQ(view.view, 0);
    press(kI);
    EXPECT_EQ(view.view, 1);
    view.zoom = 2048;
    press(kEquals), press(kEquals);
    EXPECT_EQ(view.zoom, 1024);
    press(kMinus);
    EXPECT_EQ(view.zoom, 2048);
    ASSERT_TRUE(typed("2\r", [this] { press(kD); }));
    EXPECT_EQ(corners(0), (std::vector<int>{1, 1, 2}));
    ASSERT_TRUE(typed("9\r", [this] { press(kD); }));  // past the last: nothing
    ASSERT_TRUE(typed("\r", [this] { press(kD); }));
    EXPECT_EQ(designerModel.vertexCount, 3);
    ASSERT_TRUE(typed("1\r", [this] { press(kM); }));
    EXPECT_EQ(view.mode, 1);
    EXPECT_EQ(view.point, 1);
    EXPECT_FALSE(press(kEsc));
}

// On the 640 x 480 frame at zoom 65536 the front view's edges lie 256 feet from the centre.
TEST_F(PointEditorTest, AClickInsertsAVertexAtTheCursorOncePerPress) {
    view.view = 2;
    view.cursor[2] = 3;  // the depth the strip set
    click(480, 120);
    ASSERT_EQ(designerModel.vertexCount, 1);
    expectVertex(0, 128, 128, 3);
    mouseButtons = 1;  // held over two frames: still one vertex
    servePointEditorClick(view);
    servePointEditorClick(view);
    EXPECT_EQ(designerModel.vertexCount, 2);
    mouseButtons = 0;
    servePointEditorClick(view);
    click(3, 300);  // in the depth strip: the cursor moves, nothing is inserted
    EXPECT_EQ(designerModel.vertexCount, 2);
    EXPECT_NEAR(view.cursor[2], -64, 1e-3);
    view.view = 0;  // top: x across, z up, y the depth
    click(160, 360);
    ASSERT_EQ(designerModel.vertexCount, 3);
    expectVertex(2, -128, view.cursor[1], -128);
}

TEST_F(PointEditorTest, AFullVertexTableRefusesTheInsertWithAMessage) {
    designerModel.vertexCount = kDesignerMaxVertices;
    ASSERT_TRUE(typed(" ", [this] { click(320, 240); }));
    EXPECT_TRUE(shown("Too many vertices (max is 30000).  Hit a key..."));
    EXPECT_EQ(designerModel.vertexCount, kDesignerMaxVertices);
}

TEST_F(PointEditorTest, MovingAPointPutsItAtTheCursorAndRedoesItsPolygonsPlanes) {
    vertex(0, 0, 0), vertex(10, 0, 0), vertex(0, 10, 0), vertex(5, 5, 5);
    addPolygon({0, 2, 1});
    addPolygon({0, 3, 2});
    const DesignerPolygon untouched = designerModel.polygons[1];
    view.view = 2;
    ASSERT_TRUE(typed("1\r", [this] { press(kM); }));
    drawPointEditorFrame(view);
    EXPECT_TRUE(shown("Move point : 1"));
    EXPECT_TRUE(shown("from 10.000000,0.000000,0.000000"));
    view.cursor[2] = -20;
    click(480, 240);  // x 128, y 0
    EXPECT_EQ(designerModel.vertexCount, 4);
    expectVertex(1, 128, 0, -20);
    // The moved triangle leans over toward -x; the other one keeps its plane.
    const DesignerPolygon& moved = designerModel.polygons[0];
    EXPECT_LT(moved.normalX, -0.1f);
    EXPECT_NEAR(moved.normalX * 128 + moved.normalZ * -20, moved.planeD, 1e-3);
    EXPECT_FLOAT_EQ(designerModel.polygons[1].normalX, untouched.normalX);
    EXPECT_FLOAT_EQ(designerModel.polygons[1].planeD, untouched.planeD);
    // The move is done: the next click inserts.
    EXPECT_EQ(view.mode, 0);
    click(320, 240);
    EXPECT_EQ(designerModel.vertexCount, 5);
    expectVertex(1, 128, 0, -20);
}

TEST_F(PointEditorTest, TheCursorFollowsTheMouseOnTheViewsPlane) {
    view.view = 2;  // front: x across, y up
    mouseX = 640, mouseY = 0;
    drawPointEditorFrame(view);
    EXPECT_NEAR(view.cursor[0], 640.0 * 3 / 480 * 0.25 * 256, 1e-3);
    EXPECT_NEAR(view.cursor[1], 256, 1e-3);
    EXPECT_TRUE(shown("Insert at end"));
    mouseX = mouseY = 0;
}

}  // namespace
