#include "shape/faceteditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/framebuffer.h"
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
