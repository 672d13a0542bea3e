#include "shape/faceteditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cpuid.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/texturecache.h"
#include "engine/vertexlight.h"
#include "platform/messages.h"
#include "engine/testing/filler_state.h"
#include "engine/testing/fixed_view.h"
#include "engine/testing/layer3d_state.h"
#include "shape/designer.h"
#include "shape/designergeometry.h"
#include "shape/testing/designer_model.h"
#include "wincore/winmain.h"

namespace {

using designertesting::corners;
using designertesting::addPolygon;
using designertesting::vertex;
using namespace designerkeys;

// The editor's keys pressed into the key table for one pass of its key handling.
struct FacetEditorTest : designertesting::DesignerScreenTest {
    CFacetPartEditor editor;
    ScopedFixedView fixedView;
    ScopedFillerState fillers;
    ScopedLayer3DState layer;

    FacetEditorTest() {
        editor.resetView();
        buildReciprocalTable();
        for (int i = 0; i < kDesignerColourCount; ++i) designerModel.backgroundColours[i] = i;
        designerModel.colourCount = kDesignerColourCount;
    }
    bool press(std::initializer_list<int> keys) {
        for (const int k : keys) keyDown[k] = 1;
        const bool stays = editor.serveKeys();
        std::memset(keyDown, 0, sizeof keyDown);
        return stays;
    }
    static std::uint32_t pixel(int x, int y) {
        std::uint32_t p;
        std::memcpy(&p, rowTable[y] + x * 4, 4);
        return p & 0xFFFFFF;
    }
    // A square facing the eye (which looks along +z from z = -1), at depth z, x from x0 to x1.
    static void square(float x0, float x1, float z, int colour) {
        const int a = vertex(x0, -1, z), b = vertex(x1, -1, z), c = vertex(x1, 1, z), d = vertex(x0, 1, z);
        const int index = addPolygon({a, d, c, b});
        DesignerPolygon& p = designerModel.polygons[index];
        p.colour = p.colour2 = colour;
        std::snprintf(p.textureName, sizeof p.textureName, "%s", "skin.raw");
    }
};

TEST_F(FacetEditorTest, FilteringAdjustmentMapsCoordinatesIntoTheInnerTexels) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0);
    addPolygon({0, 1, 2});
    DesignerPolygon& p = designerModel.polygons[0];
    const float before[3] = {0, 255, 256}, after[3] = {4, 251.03125f, 252};
    for (int k = 0; k < 3; ++k) p.u[k] = p.v[k] = before[k];
    EXPECT_TRUE(press({kA}));  // without Ctrl the eye goes down
    EXPECT_FLOAT_EQ(p.u[0], 0);
    EXPECT_LT(editor.view.eyeY, 0);
    EXPECT_TRUE(press({kCtrl, kA}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(p.u[k], after[k]) << before[k];
        EXPECT_FLOAT_EQ(p.v[k], after[k]) << before[k];
    }
}

TEST_F(FacetEditorTest, ZoomStaysWithinItsRangeAndResetRestoresTheView) {
    struct Case {
        int from, key, to;
    } const cases[] = {{65536, kEquals, 61440}, {4096, kEquals, 4096},   {65536, kMinus, 69632},
                       {16777216, kMinus, 16777216}, {8000, kEquals, 4096}};
    for (const Case& c : cases) {
        editor.view.zoom = c.from;
        press({c.key});
        EXPECT_EQ(editor.view.zoom, c.to) << c.from;
    }
    editor.view.eyeX = 5, editor.view.heading = 77;
    press({kR});
    EXPECT_EQ(editor.view.zoom, 65536);
    EXPECT_EQ(editor.view.eyeX, 0);
    EXPECT_EQ(editor.view.eyeZ, -65536);
    EXPECT_EQ(editor.view.heading, 0);
    EXPECT_FALSE(press({kEsc}));
}

TEST_F(FacetEditorTest, SelectionStepsAndDeletingKeepsTheIndex) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0);
    for (int part = 0; part < 5; ++part) addPolygon({0, 1, 2}, "", part);
    designerModel.selectedPolygon = 4;
    press({kPeriod});
    EXPECT_EQ(designerModel.selectedPolygon, -1);
    press({kPeriod});
    EXPECT_EQ(designerModel.selectedPolygon, 0);
    designerModel.selectedPolygon = -1;
    press({kCtrl, kPeriod});
    EXPECT_EQ(designerModel.selectedPolygon, 4);
    designerModel.selectedPolygon = 3;
    press({kD});
    ASSERT_EQ(designerModel.polygonCount, 4);
    EXPECT_EQ(designerModel.selectedPolygon, 3);
    EXPECT_EQ(designerModel.polygons[3].part, 4);  // the one that was number 4
    press({kD});
    EXPECT_EQ(designerModel.selectedPolygon, -1);  // it was the last
}

TEST_F(FacetEditorTest, OtherSideCurrentColourAndPartsFollowTheirKeys) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0);
    addPolygon({0, 1, 2});
    press({kN});  // nothing selected: nothing happens
    EXPECT_EQ(designerModel.polygonCount, 1);
    designerModel.selectedPolygon = 0;
    press({kN});
    ASSERT_EQ(designerModel.polygonCount, 2);
    EXPECT_EQ(corners(1), (std::vector<int>{2, 1, 0}));
    EXPECT_FLOAT_EQ(designerModel.polygons[1].u[0], 20);
    EXPECT_FLOAT_EQ(-designerModel.polygons[1].normalZ, designerModel.polygons[0].normalZ);

    std::snprintf(designerModel.partNames[0], 32, "%s", "BODY");
    designerModel.partCount = 1;
    ASSERT_TRUE(typed("WING\r", [this] { press({kP}); }));
    EXPECT_EQ(designerModel.partCount, 2);
    EXPECT_EQ(designerModel.partNumber, 1);
    ASSERT_TRUE(typed("BODY\r", [this] { press({kP}); }));
    EXPECT_EQ(designerModel.partCount, 2);
    EXPECT_EQ(designerModel.partNumber, 0);
    press({kC}), press({kC});
    press({kU});
    EXPECT_EQ(designerModel.polygons[0].colour, 2);
    EXPECT_EQ(designerModel.polygons[0].colour2, 2);
    designerModel.partNumber = -1;
    press({kB});  // without a current part no box is asked for
    EXPECT_EQ(designerModel.vertexCount, 3);
}

TEST_F(FacetEditorTest, TheNearerPolygonCoversTheFartherWhateverTheirTableOrder) {
    for (const bool nearFirst : {true, false}) {
        designertesting::emptyDesigner();
        colorTable32[5] = 0x00FF00, colorTable32[6] = 0x0000FF;
        if (nearFirst) square(-1, 1, 2, 5), square(-2, 2, 4, 6);
        if (!nearFirst) square(-2, 2, 4, 6), square(-1, 1, 2, 5);
        editor.view.blink = 0;
        drawDesignerModel(editor.view);
        EXPECT_EQ(pixel(320, 240), 0x00FF00u) << nearFirst;
        // The farther square shows around the nearer one (80 and 96 pixels half wide).
        EXPECT_EQ(pixel(320 + 88, 240), 0x0000FFu) << nearFirst;
    }
    // Seen from behind, the squares are not drawn.
    std::memset(rowTable[240], 0, 640 * 4);
    editor.view.heading = 32768;
    editor.view.eyeZ = -10 * 65536;
    drawDesignerModel(editor.view);
    EXPECT_EQ(pixel(320, 240), 0u);
}

// The drawing through the lighting span filler, the editor's light on, a white colour 7 and
// the frame black.
struct FacetDrawingTest : FacetEditorTest {
    FacetDrawingTest() {
        mmxAvailable = 1;
        setLightVector16(0, -46333, 46333);
        for (int i = 1; i < 8; ++i) colorTable32[i] = 0;
        colorTable32[5] = 0x00FF00, colorTable32[6] = 0x0000FF, colorTable32[7] = 0xFFFFFF;
        vgaPalette[7 * 3] = vgaPalette[7 * 3 + 1] = vgaPalette[7 * 3 + 2] = 255;
        editor.view.blink = 0;
        clearFrameBuffer();
    }
    // The model over a cleared frame and depth buffer.
    void drawFrameModel() {
        clearFrameBuffer();
        clearDepthRows();
        drawDesignerModel(editor.view);
    }
    static int green(int x, int y) { return static_cast<int>((pixel(x, y) >> 8) & 0xFF); }
    // Which of red (4), green (2) and blue (1) the pixel holds.
    static int channels(int x, int y) {
        const std::uint32_t p = pixel(x, y);
        return ((p >> 16) & 0xFF ? 4 : 0) | ((p >> 8) & 0xFF ? 2 : 0) | (p & 0xFF ? 1 : 0);
    }
    // A quad of the four corners (clockwise seen from the eye) in the colour.
    static int quad(const float (&c)[4][3], int colour) {
        int v[4];
        for (int k = 0; k < 4; ++k) v[k] = vertex(c[k][0], c[k][1], c[k][2]);
        const int index = addPolygon({v[0], v[1], v[2], v[3]});
        designerModel.polygons[index].colour = colour;
        std::snprintf(designerModel.polygons[index].textureName, kDesignerNameLength, "%s", "skin.raw");
        return index;
    }
};

// The square of half width 1 at z = 2 spans x 240..400 on the frame.
TEST_F(FacetDrawingTest, FlatPolygonsTakeTheirPlanesLightAndGouraudTheirCornersLight) {
    square(-1, 1, 2, 5);  // vertices: left bottom, right bottom, right top, left top
    drawDesignerModel(editor.view);
    EXPECT_GT(green(250, 240), 0);
    EXPECT_LT(green(250, 240), 255);  // lit, not the bare colour
    EXPECT_EQ(green(250, 240), green(390, 240));
    // The left corners face the light, the right ones turn their back to it.
    const float toLight[3] = {0, 0.7071f, -0.7071f};
    for (int i = 0; i < 4; ++i) {
        const float side = i == 0 || i == 3 ? 1.0f : -1.0f;
        designerModel.normals[i] = DesignerVertex{toLight[0], side * toLight[1], side * toLight[2], 0, 0};
    }
    designerModel.gouraud = 1;
    drawDesignerModel(editor.view);
    EXPECT_GT(green(250, 240), green(320, 240));
    EXPECT_GT(green(320, 240), green(390, 240));
    EXPECT_GT(green(390, 240), 0);  // the ambient light still shows it
}

TEST_F(FacetDrawingTest, TexturedPolygonsShowTheirMapInTheTextureModesOnly) {
    struct ScopedCache {
        ScopedCache() { initTexture(4); }
        ~ScopedCache() { shutdownTexture(); }
    } cache;
    // A 64-texel map, red on its left half and blue on its right.
    auto* texels = new std::uint8_t[64 * 64];
    for (int i = 0; i < 64 * 64; ++i) texels[i] = i % 64 < 32 ? 1 : 2;
    auto* palette = new std::uint8_t[768]();
    palette[3] = 255, palette[8] = 255;
    STextureRef ref;
    std::snprintf(ref.name, sizeof ref.name, "%s", "skin.raw");
    setTextureImage(ref, 64, texels, palette, nullptr);
    square(-1, 1, 2, 5);
    DesignerPolygon& p = designerModel.polygons[0];
    p.kind = 2;
    const float u[4] = {0, 0, 256, 256};
    for (int k = 0; k < 4; ++k) p.u[k] = u[k], p.v[k] = 0;
    struct Case {
        int renderer;
        int at270, at370;  // u 48 and 208 of the 256-texel span: the map's texels 12 and 52
    } const cases[] = {{0, 4, 1}, {1, 4, 1}, {2, 2, 2}, {3, 2, 2}};
    for (const Case& c : cases) {
        editor.view.renderer = c.renderer;
        drawFrameModel();
        EXPECT_EQ(channels(270, 240), c.at270) << c.renderer;
        EXPECT_EQ(channels(370, 240), c.at370) << c.renderer;
    }
    // Smooth texturing needs the depth buffer: the left corners lit, the right ones not.
    for (int i = 0; i < 4; ++i)
        designerModel.normals[i] = i == 0 || i == 3 ? DesignerVertex{0, 0.7071f, -0.7071f, 0, 0}
                                                    : DesignerVertex{0, -0.7071f, 0.7071f, 0, 0};
    designerModel.gouraud = 1;
    editor.view.renderer = 0;
    auto red = [](int x) { return (pixel(x, 240) >> 16) & 0xFF; };
    for (const int depth : {0, 1}) {
        editor.view.depthBuffer = depth;
        drawFrameModel();
        EXPECT_EQ(red(250) > red(310), depth == 1) << depth;
        EXPECT_GT(red(310), 0u) << depth;
    }
    designerModel.gouraud = 0;
    editor.view.depthBuffer = 0;
    // A texture that is not there: the polygon shows its own colour and the program goes on.
    std::snprintf(p.textureName, sizeof p.textureName, "%s", "nothere.raw");
    for (int frame = 0; frame < 2; ++frame) {
        drawFrameModel();
        EXPECT_EQ(channels(270, 240), 2) << frame;
    }
    p.textureName[0] = 0;  // no texture: the missing-texture colour
    editor.view.renderer = 0;
    editor.view.missingColour = 6;
    drawDesignerModel(editor.view);
    EXPECT_EQ(channels(270, 240), 1);
}

// A slope that runs from under the eye to far behind a small square covers the screen's centre
// and is sorted as the nearer (its nearest corner is); the depth buffer keeps the square.
TEST_F(FacetDrawingTest, TheDepthBufferKeepsTheNearerSurfaceWhereTheSortCannot) {
    ASSERT_NE(zRowTable[240], nullptr);
    quad({{-0.4f, -0.4f, 3}, {-0.4f, 0.4f, 3}, {0.4f, 0.4f, 3}, {0.4f, -0.4f, 3}}, 5);
    quad({{-50, -3, 1}, {-50, 3, 30}, {50, 3, 30}, {50, -3, 1}}, 6);
    for (const int depth : {0, 1, 1}) {  // twice on: each frame starts from a cleared buffer
        editor.view.depthBuffer = depth;
        editor.drawFrame();
        EXPECT_EQ(channels(320, 240), depth ? 2 : 1) << depth;
        EXPECT_EQ(channels(320, 300), 1) << depth;  // the slope below the square
    }
}

TEST_F(FacetDrawingTest, OutlinesAreDrawnOverTheFillAndSmoothedWhenAsked) {
    designerModel.outlineIndex = 7;
    designerModel.backgroundColours[7] = 7;
    square(-1, 1, 2, 5);
    quad({{-0.5f, -0.9f, 1.9f}, {-0.5f, 0.9f, 1.9f}, {0.9f, 0.6f, 1.9f}, {0.9f, -0.6f, 1.9f}}, 5);
    // Around the model: white or black alone, or also greys beside the slanted edges.
    auto greys = [] {
        int count = 0;
        for (int y = 100; y < 380; ++y)
            for (int x = 100; x < 540; ++x) count += pixel(x, y) != 0 && pixel(x, y) != 0xFFFFFF;
        return count;
    };
    editor.view.renderer = 4;  // outlines alone
    drawDesignerModel(editor.view);
    EXPECT_EQ(pixel(240, 240), 0xFFFFFFu);  // the square's left edge
    EXPECT_EQ(pixel(300, 260), 0u);         // no fill
    EXPECT_EQ(greys(), 0);
    clearFrameBuffer();
    editor.view.antialias = 1;
    drawDesignerModel(editor.view);
    EXPECT_GT(greys(), 20);
    clearFrameBuffer();
    editor.view.antialias = 0;
    editor.view.renderer = 3;  // flat fill with outlines over every polygon
    drawDesignerModel(editor.view);
    EXPECT_EQ(channels(300, 260), 2);
    EXPECT_EQ(pixel(240, 240), 0xFFFFFFu);
    editor.view.renderer = 2;
    drawDesignerModel(editor.view);
    EXPECT_EQ(channels(240, 240), 2);
}

TEST_F(FacetEditorTest, TheKeypadStepsTheDetailLevelWhichShowsBelowFull) {
    press({kPadMinus});
    EXPECT_EQ(detailLevel3D, 0xEFFF);
    editor.drawFrame();
    EXPECT_TRUE(shown("Detail : efff / 61439"));
    press({kPadPlus}), press({kPadPlus});
    EXPECT_EQ(detailLevel3D, kFullDetailLevel);
    designertesting::texts.clear();
    editor.drawFrame();
    for (const std::string& t : designertesting::texts) EXPECT_EQ(t.find("Detail"), std::string::npos) << t;
    for (int i = 0; i < 20; ++i) press({kPadMinus});
    EXPECT_EQ(detailLevel3D, 0);
}

TEST_F(FacetEditorTest, MousePicksTheNearestPolygonCentreFacingTheEye) {
    square(-1.5f, -0.5f, 2, 5);
    square(0.5f, 1.5f, 2, 6);
    EXPECT_EQ(pickPolygonAtMouse(editor.view, 100, 240), 0);
    EXPECT_EQ(pickPolygonAtMouse(editor.view, 600, 240), 1);
    editor.view.heading = 32768;  // turned away from an eye farther back
    editor.view.eyeZ = -10 * 65536;
    EXPECT_EQ(pickPolygonAtMouse(editor.view, 100, 240), -1);
}

TEST_F(FacetEditorTest, ListingShowsEachPolygonsCornersPartAndColour) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0);
    std::snprintf(designerModel.partNames[0], 32, "%s", "BODY");
    designerModel.partCount = 1;
    addPolygon({0, 1, 2});
    designerModel.polygons[0].colour = 3;
    ASSERT_TRUE(typed(" ", [] { listPolygons(false); }));
    EXPECT_TRUE(shown("Poly 0 : 0 1 2 Part : BODY Color : 3"));
    ASSERT_TRUE(typed("\x1b", showFacetEditorKeys));  // Esc leaves the help on its first page
    EXPECT_TRUE(shown("Ctrl+A      Adjust for 64x64 filtering"));
    EXPECT_FALSE(shown("Keypad +    Increment detail level"));
}

// The editor's own loop: keys come as the window's messages, one step a presented frame.
TEST_F(FacetEditorTest, TheEditorLoopTakesKeysFromTheWindowUntilEsc) {
    vertex(0, 0, 0), vertex(1, 0, 0), vertex(0, 1, 0);
    addPolygon({0, 1, 2});
    designerModel.polygons[0].u[1] = 255;
    using platform::keyLParam;
    namespace msg = platform::msg;
    screen.onPresent = [](int present) {
        auto key = [](std::uint32_t message, int scan) {
            windowProc(mainWindow, message, 0, keyLParam(static_cast<std::uint32_t>(scan), false, message == msg::keyUp));
        };
        if (present == 2) key(msg::keyDown, kCtrl), key(msg::keyDown, kA);
        if (present == 3) key(msg::keyUp, kCtrl), key(msg::keyUp, kA);
        if (present == 4) key(msg::keyDown, kPeriod);
        if (present == 5) key(msg::keyUp, kPeriod), key(msg::keyDown, kEsc);
        if (present > 8) quitRequested = 1;  // the editor did not leave
    };
    const KeyFeed typist = setKeyFeed(nullptr);  // the keys come from the window alone
    runFacetPartEditor();
    setKeyFeed(typist);
    screen.onPresent = nullptr;
    EXPECT_EQ(quitRequested, 0);
    EXPECT_FLOAT_EQ(designerModel.polygons[0].u[1], 251.03125f);
    EXPECT_EQ(designerModel.selectedPolygon, 0);
    EXPECT_TRUE(shown("Renderer : Texture map"));
    EXPECT_TRUE(shown("Selected polygon : 0"));
    EXPECT_TRUE(shown("No model loaded"));
}

}  // namespace
