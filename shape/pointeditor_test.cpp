#include "shape/pointeditor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/cpuid.h"
#include "engine/framebuffer.h"
#include "engine/testing/filler_state.h"
#include "engine/testing/fixed_view.h"
#include "engine/testing/layer3d_state.h"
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
    ScopedFixedView fixedView;
    ScopedFillerState fillers;
    ScopedLayer3DState layer;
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
    view.zoom = kPointZoomMaximum;  // the eye's distance stays within its word
    press(kMinus);
    EXPECT_EQ(view.zoom, kPointZoomMaximum);
    view.zoom = 2048;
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

// On the 640 x 480 frame at zoom 65536 the front view's top edge lies 256 feet from the centre,
// and a pixel is as wide as it is high: 120 pixels are 128 feet either way.
TEST_F(PointEditorTest, AClickInsertsAVertexAtTheCursorOncePerPress) {
    view.view = 2;
    view.cursor[2] = 3;  // the depth the strip set
    click(440, 120);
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
    click(200, 360);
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
    click(440, 240);  // x 128, y 0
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
    EXPECT_NEAR(view.cursor[0], 640.0 / 480 * 256, 1e-3);
    EXPECT_NEAR(view.cursor[1], 256, 1e-3);
    EXPECT_TRUE(shown("Insert at end"));
    mouseX = mouseY = 0;
}

// The model drawn through the 3D layer, lit, in a green colour 5 on a black frame.
struct PointDrawingTest : PointEditorTest {
    PointDrawingTest() {
        mmxAvailable = 1;  // the lighting span filler
        for (int i = 1; i < 8; ++i) colorTable32[i] = 0;
        colorTable32[5] = 0x00FF00;
        for (int i = 8; i < 256; ++i) colorTable32[i] = 0xFFFFFF;  // the cross and the texts
    }
    static std::uint32_t pixel(int x, int y) {
        std::uint32_t p;
        std::memcpy(&p, rowTable[y] + x * 4, 4);
        return p & 0xFFFFFF;
    }
    static int green(int x, int y) { return static_cast<int>((pixel(x, y) >> 8) & 0xFF); }
    // A polygon of the corners in colour 5, named so it is drawn in its colour.
    static int coloured(std::initializer_list<int> cornerList) {
        const int index = addPolygon(cornerList);
        DesignerPolygon& p = designerModel.polygons[index];
        p.colour = p.colour2 = 5;
        std::snprintf(p.textureName, sizeof p.textureName, "%s", "skin.raw");
        return index;
    }
    // The screen point of feet (across, up) on the view's plane through the origin: the layer
    // shows the cursor's height in feet, and square pixels.
    static void screenAt(double across, double up, int& x, int& y) {
        x = static_cast<int>(320 + across / 256 * 240);
        y = static_cast<int>(240 - up / 256 * 240);
    }
};

// A square from 64 to 128 feet along both of the view's axes, both sides of it, is filled
// where the view's eye and turn put it, its corner's number beside it.
TEST_F(PointDrawingTest, EachViewDrawsTheModelThroughTheLayerOnItsAxes) {
    struct Case {
        int view, across, up;
    } const cases[] = {{0, 0, 2}, {1, 2, 1}, {2, 0, 1}};
    for (const Case& c : cases) {
        designertesting::emptyDesigner();
        int corner[4];
        const float at[4][2] = {{64, 64}, {64, 128}, {128, 128}, {128, 64}};
        for (int k = 0; k < 4; ++k) {
            float p[3] = {0, 0, 0};
            p[c.across] = at[k][0], p[c.up] = at[k][1];
            corner[k] = vertex(p[0], p[1], p[2]);
        }
        coloured({corner[0], corner[1], corner[2], corner[3]});
        coloured({corner[3], corner[2], corner[1], corner[0]});
        view.view = c.view;
        int x, y;
        screenAt(96, 96, x, y);
        mouseX = x, mouseY = y;
        drawPointEditorFrame(view);
        EXPECT_EQ(pixel(x, y) & 0xFF00FF, 0u) << c.view;
        EXPECT_GT(green(x, y), 0) << c.view;
        EXPECT_NEAR(view.cursor[c.up], 96, 0.5) << c.view;
        EXPECT_NEAR(view.cursor[c.across], 96, 0.5) << c.view;  // the cursor reads what is drawn under it
        // Not mirrored on either axis, nor turned.
        for (const auto& [across, up] : {std::pair{-96, 96}, std::pair{96, -96}, std::pair{-96, -96}}) {
            screenAt(across, up, x, y);
            EXPECT_EQ(pixel(x, y), 0u) << c.view << " " << across << " " << up;
        }
        // Corner 2 at (128, 128): its number starts there, outside the square.
        screenAt(128, 128, x, y);
        int lit = 0;
        for (int dy = 1; dy < 9; ++dy)
            for (int dx = 1; dx < 8; ++dx) lit += pixel(x + dx, y + dy) == 0xFFFFFF;
        EXPECT_GT(lit, 4) << c.view;
    }
}

// A roof folded along the x axis faces the eye of the front view; the light falls on its upper
// half from above. G in the point editor smooths the shade from the vertex normals and back.
TEST_F(PointDrawingTest, GAndZToggleTheDrawnModelsShadingAndDepthBuffer) {
    const int left = vertex(-64, 0, 0), right = vertex(64, 0, 0);
    const int topLeft = vertex(-64, 128, 64), topRight = vertex(64, 128, 64);
    const int bottomLeft = vertex(-64, -128, 64), bottomRight = vertex(64, -128, 64);
    coloured({left, topLeft, topRight, right});
    coloured({bottomLeft, left, right, bottomRight});
    view.view = 2;
    int x, top, fold;
    screenAt(0, 112, x, top);
    screenAt(0, 16, x, fold);
    drawPointEditorFrame(view);
    EXPECT_GT(green(x, top), 0);
    EXPECT_EQ(green(x, top), green(x, fold));
    keyDown[kG] = 1;
    drawPointEditorFrame(view);
    EXPECT_EQ(keyDown[kG], 0);
    EXPECT_EQ(designerModel.gouraud, 1);
    // The fold's vertex normal is the mean of both halves': darker than the upper half's own.
    EXPECT_GT(green(x, top), green(x, fold) + 4);
    keyDown[kG] = 1;
    drawPointEditorFrame(view);
    EXPECT_EQ(designerModel.gouraud, 0);
    EXPECT_EQ(green(x, top), green(x, fold));
    // Z: the model drawn through the depth buffer.
    keyDown[kZ] = 1;
    drawPointEditorFrame(view);
    EXPECT_EQ(view.model.depthBuffer, 1);
    EXPECT_GT(green(x, top), 0);
}

}  // namespace
