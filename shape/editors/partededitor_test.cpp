/*
 * Drives the part editor through typed command lines, key presses, placed mouse clicks and its
 * full run loop, then checks the part's geometry and the editor's fields. The selection, the last
 * scale, the wire frame switch, the zoom, the key table and the click latches are globals that the
 * editor and the tests both read and write. A test therefore sets the selection and mode first,
 * issues one input, and reads the result back from the same globals or from the part. The saved
 * state has to be built before the editor and outlive it, so that whatever the editor changes up
 * to its destruction is undone.
 */
#include "shape/editors/partededitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/models/articpart.h"
#include "shape/editors/testing/editor_screen.h"
#include "shape/editors/testing/editor_view.h"
#include "core/models/testing/artic_testing.h"
#include "core/models/testing/fake_model_tools.h"
#include "engine/fixmatrix.h"
#include "shape/testing/cad_testing.h"
#include "shape/testing/scripted_toolkit.h"
#include "support/testing/scoped_value.h"
#include "wincore/winmain.h"

namespace partededitor_test {

using namespace artictesting;

// The part module's shared values and the model editor's switches, put back after a test.
struct SPartEditorState {
    // The member initializers take the copies as the object is built, so it must be declared
    // before anything that changes these values. Nothing is reset here except the key table, so a
    // test that depends on a selection sets it itself.
    SPartSelection selection = partSelection;
    float scale = lastScale;
    std::int32_t frame = wireframe;
    std::int32_t zoom = viewZoom;
    SPartEditorState() { std::memset(keyDown, 0, sizeof keyDown); }
    ~SPartEditorState() {
        partSelection = selection;
        lastScale = scale;
        wireframe = frame;
        viewZoom = zoom;
        std::memset(keyDown, 0, sizeof keyDown);
    }
};

// Two triangles over the unit square, sharing the edge 0-2, and a lone triangle at z = 1.
void squareAndTriangle(CArticPart& part) {
    // Vertices 0 and 2 serve two polygons, 1 and 3 one each, and 4 to 6 only the lone triangle.
    // The vertex counts expected after unsharing or deleting follow from this. The extent is 1 on
    // each axis, so a fit to length 4 scales by 4.
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
             {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}});
}

// Returns the pointer so that the part can be filled inside the editor's own initializer, which
// means the editor's constructor already sees the geometry.
CArticPart* filled(CArticPart& part) {
    squareAndTriangle(part);
    return &part;
}

// An editor on the square and triangle, the shared values put back afterwards.
struct SPartBench {
    // The member order matters: the state is saved first and restored last, after the editor is
    // destroyed, and the part outlives the editor that borrows it.
    SPartEditorState state;
    CArticPart part;
    CArticPartEditor editor{filled(part)};
};

TEST(ArticPartEditor, StartsBorrowedWithAFitAndClearsTheSelectionWhenDone) {
    SPartEditorState state;
    CArticPart part;
    fillPart(part, {{0, 0, 0}, {3, 4, 0}, {3, 0, 0}}, {{0, 1, 2}});
    partSelection.vertex = 2;
    partSelection.polygon = 0;
    {
        // The editor lives in an inner block so that its destructor has run before the selection
        // and the caller's part are checked below.
        CArticPartEditor editor(&part);
        EXPECT_STREQ(editor.prompt.text(), "part> ");
        EXPECT_EQ(editor.borrowed, 1);
        EXPECT_EQ(editor.fitRequested, 1);
        EXPECT_EQ(editor.fitRadius, 5 * 256);  // the extent's diagonal
        EXPECT_EQ(editor.selectMode, CArticPartEditor::kSelectVertex);
        EXPECT_EQ(cadErrorOf(editor, "load other.mdl"), "Can't replace existing part");
        // R resets the view and fits the diagonal unscaled.
        keyDown[19] = 1;
        editor.handleInput();
        EXPECT_EQ(editor.fitRadius, 5);
        EXPECT_EQ(editor.z, -262144);
    }
    EXPECT_EQ(partSelection.vertex, -1);
    EXPECT_EQ(partSelection.polygon, -1);
    EXPECT_EQ(part.vertexCount(), 3);  // still the caller's
}

// The expected counts follow from sharing. Unsharing vertex 0 adds one copy, 7 to 8; polygon 1 has
// corners 0, 2 and 3, of which two are shared, so it adds two, 7 to 9. Deleting polygon 2 drops
// its three private vertices, 7 to 4, while deleting polygon 0 drops only vertex 1, 7 to 6.
// Centring moves x from 0..1 to -0.5..0.5, which puts vertex 1 at 0.5.
TEST(ArticPartEditor, CommandLines) {
    struct Case {
        const char* line;
        int selectMode, vertex, polygon;
        const char* error;
        int vertices, faces;
        float x1;  // vertex 1's x afterwards
    } const cases[] = {
        // Unsharing: the selected vertex (used by two polygons) or the selected polygon's.
        {"dup", 0, 0, -1, "", 8, 3, 1},
        {"duplicate", 1, -1, 1, "", 9, 3, 1},
        {"dup", 2, 0, 1, "", 7, 3, 1},  // point mode does nothing
        {"dup", 0, -1, -1, "", 7, 3, 1},
        // The rest of a line goes on to the model editor and the base.
        {"center zoom", 0, -1, -1, "zoom: Usage zoom (in | out)", 7, 3, 0.5f},
        {"delete polygon", 1, -1, 2, "", 4, 2, 1},  // the last: only the count falls
        {"delete polygon", 1, -1, 0, "", 6, 2, 1},
        {"delete polygon", 1, -1, -1, "", 7, 3, 1},
        {"delete vertex", 1, -1, 0, "Unknown command", 7, 3, 1},
        {"set origin", 2, -1, -1, "Unknown command", 7, 3, 1},  // no point picked
        {"show nothing", 0, -1, -1, "Unknown command", 7, 3, 1},
        {"scale 2 wireframe", 0, -1, -1, "", 7, 3, 2},  // scale takes the rest of the line
        {"scale tofit x 4", 0, -1, -1, "", 7, 3, 4},
        {"scale tofit w 4", 0, -1, -1, "scale tofit: Unrecognized axes w", 7, 3, 1},
        {"reduce edges 3", 0, -1, -1, "reduce: syntax error at token (edges)", 7, 3, 1},
        {"load part", 0, -1, -1, "Can't replace existing part", 7, 3, 1},
        {"test", 0, -1, -1, "", 7, 3, 1},
        {"save wing", 0, -1, -1, "Filename needs extension", 7, 3, 1},
        {"bogus", 0, -1, -1, "Unknown command", 7, 3, 1},
    };
    for (const Case& c : cases) {
        // A new bench for each line, because the commands change the part and the shared values
        // and the expected numbers assume the untouched seven vertices.
        SPartBench bench;
        auto& [state, part, editor] = bench;
        editor.selectMode = c.selectMode;
        partSelection.vertex = c.vertex;
        partSelection.polygon = c.polygon;
        EXPECT_EQ(cadErrorOf(editor, c.line), c.error) << c.line;
        EXPECT_EQ(part.vertexCount(), c.vertices) << c.line;
        EXPECT_EQ(part.faceCount(), c.faces) << c.line;
        EXPECT_FLOAT_EQ(part.vertex(1).x, c.x1) << c.line;
        // In "scale 2 wireframe" the last word must not reach the command that flips this switch,
        // so it has to equal the value saved when the bench was built.
        EXPECT_EQ(wireframe, state.frame) << c.line;
    }
}

TEST(ArticPartEditor, DeletingAPolygonClearsTheSelectionAndMovesTheRestDown) {
    SPartBench bench;
    auto& [state, part, editor] = bench;
    editor.selectMode = CArticPartEditor::kSelectPolygon;
    partSelection.polygon = 0;
    editor.doCommand("delete polygon");
    EXPECT_EQ(partSelection.polygon, -1);
    ASSERT_EQ(part.faceCount(), 2);
    // Polygon 2 moved down to index 1. Its first reference fell from 4 to 3 because just one lower
    // vertex went: 0 and 2 are still used by the other half of the square.
    EXPECT_EQ(part.polygon(1).refs[0], 3);  // the lone triangle, its vertices renumbered past vertex 1
}

// Shading 1 becomes 2 and every other value tried, even 5, becomes 1. Only the selected polygon
// gives up the default facet; its neighbour keeps the flag.
TEST(ArticPartEditor, ShadingFlipsAndLeavesTheDefaultFacet) {
    struct Case {
        int before, after;
    } const cases[] = {{0, 1}, {1, 2}, {2, 1}, {5, 1}};
    for (const Case& c : cases) {
        SPartBench bench;
        auto& [state, part, editor] = bench;
        editor.selectMode = CArticPartEditor::kSelectPolygon;
        partSelection.polygon = 1;
        part.polygon(1).shading = c.before;
        editor.doCommand("shading");
        EXPECT_EQ(part.polygon(1).shading, c.after) << c.before;
        EXPECT_EQ(part.polygon(1).useDefaultFacet, 0);
        EXPECT_EQ(part.polygon(0).useDefaultFacet, 1);
    }
}

// The steps build on one another: each scale works on the size the previous one left, so their
// order can't be changed without new expected numbers.
TEST(ArticPartEditor, SettingsClipAndScaleValues) {
    SPartBench bench;
    auto& [state, part, editor] = bench;
    editor.doCommand("set defaultfacet 50");
    EXPECT_EQ(partSelection.defaultFacet, 50);
    editor.doCommand("clip 1 2.5 -3 0.01");
    EXPECT_EQ(partSelection.clip, 1);
    // The values are stored in 1/256 units and rounded, not cut off: 2.5 gives 640, and 0.01 gives
    // 2.56, which is kept as 3.
    EXPECT_EQ(std::vector<std::int32_t>(partSelection.clipValues, partSelection.clipValues + 4),
              (std::vector<std::int32_t>{256, 640, -768, 3}));
    editor.doCommand("scale 0.5");
    EXPECT_EQ(lastScale, 0.5f);
    editor.doCommand("scale tofit z 3");  // the extent is now 0.5
    // The z extent is 1 * 0.5 = 0.5, so fitting it to 3 needs a factor of 6, and vertex 4 goes
    // from z 0.5 to 3.
    EXPECT_EQ(lastScale, 6.0f);
    EXPECT_FLOAT_EQ(part.vertex(4).z, 3.0f);
    editor.doCommand("show angle");
    EXPECT_EQ(editor.angleTool, 1);
    EXPECT_EQ(editor.angleStep, 0);
    // A picked point becomes the origin.
    editor.pointValid = 1;
    editor.point[0] = 1;
    editor.point[1] = 0.5;
    editor.point[2] = 0;
    editor.doCommand("set origin");
    // Vertex 0 lay at the origin, which scaling leaves in place, so it ends at the negated picked
    // point.
    EXPECT_FLOAT_EQ(part.vertex(0).x, -1.0f);
    EXPECT_FLOAT_EQ(part.vertex(0).y, -0.5f);
}

TEST(ArticPartEditor, KeysSelectToggleAndRunTheirCommands) {
    SPartBench bench;
    auto& [state, part, editor] = bench;
    // One press is one frame of input; the key must be cleared by the frame that handled it, or
    // the command would run again in the next.
    auto press = [&bench](int key) {
        keyDown[key] = 1;
        bench.editor.handleInput();
        EXPECT_EQ(keyDown[key], 0) << key;
    };
    press(31);  // S
    EXPECT_EQ(editor.selectMode, CArticPartEditor::kSelectPolygon);
    press(31);
    press(31);
    EXPECT_EQ(editor.selectMode, CArticPartEditor::kSelectVertex);
    // The modes cycle vertex, polygon, point and back to vertex, so this fourth press leaves
    // polygon mode on for the deletion below.
    press(31);
    partSelection.polygon = 2;
    press(20);  // T
    EXPECT_EQ(part.polygon(2).transparent, 1);
    press(38);  // L: shading
    EXPECT_EQ(part.polygon(2).shading, 1);
    press(17);  // W: the wire frame switch
    EXPECT_EQ(wireframe, !state.frame);
    press(32);  // D: delete polygon
    EXPECT_EQ(part.faceCount(), 2);
    // Only the first key of the list is taken in a frame.
    keyDown[31] = keyDown[20] = 1;
    editor.handleInput();
    // T stays down for a later frame, since S was taken first.
    EXPECT_EQ(keyDown[20], 1);
}

TEST(ArticPartEditor, PolygonsShareAnEdgeWhenTwoCornersFollowEachOther) {
    CArticPart part;
    squareAndTriangle(part);
    // Polygon 0 has corners 0, 1, 2, so its edge 2-0 runs from the last corner back to the first:
    // the closing edge counts too, and the direction doesn't matter.
    EXPECT_TRUE(polygonsShareEdge(part, 0, 1));
    EXPECT_FALSE(polygonsShareEdge(part, 0, 2));
    // A polygon is not its own neighbour, and an index past the last polygon answers false.
    EXPECT_FALSE(polygonsShareEdge(part, 1, 1));
    EXPECT_FALSE(polygonsShareEdge(part, 0, 7));
}

// The designer loads only the models it is given, as one triangle.
struct SRunwayTools : FakeModelTools {
    std::vector<std::string> present, asked;
    bool loadDesignerModel(const char* fileName) override {
        // The name is noted before the lookup, so the list also holds the files that failed to
        // load. The match is exact, including case.
        asked.emplace_back(fileName);
        bool found = false;
        for (const std::string& name : present) found |= name == fileName;
        if (!found) return false;
        holdOneTriangle("tar.raw");
        return true;
    }
};

TEST(ArticPartEditor, RunwayWritesTheBinaryModelsOfTheMarkingsThatLoad) {
    SPartEditorState state;
    SScratchFolder folder;
    SRunwayTools tools;
    tools.present = {"rwy5.mdl"};
    CArticPart part;
    squareAndTriangle(part);
    CArticPartEditor editor(&part);
    editor.doCommand("runway");
    EXPECT_EQ(partSelection.defaultFacet, 62);
    // Every marking is tried even though only one loads: a missing model is passed over and
    // doesn't end the command.
    ASSERT_EQ(tools.asked.size(), 14u);
    EXPECT_EQ(tools.asked.front(), "rwy1.mdl");
    EXPECT_EQ(tools.asked.back(), "rwy1b.mdl");
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.folder / std::string("models")))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"rwy5.bin"});
    EXPECT_EQ(part.faceCount(), 3);  // the part under edit stays
}

TEST(ArticPartEditor, SaveWritesThePartByItsExtensionOrAsAFlatShadow) {
    SScratchFolder folder;
    SPartBench bench;
    bench.editor.doCommand("save wing.bin");
    // The words "save shade.bin as shadow" belong to the command, and "axes" is then run as a
    // command of its own, leaving the axes off.
    bench.editor.doCommand("save shade.bin as shadow axes");  // four words used, "axes" goes on
    EXPECT_FALSE(folder.read("models/wing.bin").empty());
    EXPECT_FALSE(folder.read("models/shade.bin").empty());
    EXPECT_EQ(bench.editor.showAxes, 0);
}

TEST(ArticPartEditor, AnOwnedPartIsReplacedByALoadedModel) {
    SPartEditorState state;
    SRunwayTools tools;
    tools.present = {"hull.S3D"};
    // Allocated on the heap and never deleted by the test, because ownership passes to the editor
    // once its borrowed flag is 0.
    auto* owned = new CArticPart;
    squareAndTriangle(*owned);
    CArticPartEditor editor(owned);
    editor.borrowed = 0;  // the editor's own: it may replace it
    EXPECT_EQ(cadErrorOf(editor, "load hull"), "No extension");
    EXPECT_EQ(cadErrorOf(editor, "load hull.txt"), "");
    EXPECT_EQ(cadErrorOf(editor, "load gone.mdl"), "");
    EXPECT_EQ(editor.part, owned);  // neither loads
    EXPECT_EQ(cadErrorOf(editor, "load hull.S3D"), "");
    ASSERT_NE(editor.part, owned);
    EXPECT_EQ(editor.part->faceCount(), 1);
    // The names without an extension or with .txt never got as far as the designer loader;
    // gone.mdl did, and its failure left the old part in place.
    EXPECT_EQ(tools.asked, (std::vector<std::string>{"gone.mdl", "hull.S3D"}));
}

}  // namespace partededitor_test

namespace partededitor_screen_test {

using partededitor_test::SPartBench;

using PartEditorScreen = SEditorScreen;

TEST_F(PartEditorScreen, TheStatusShowsTheSelectionsAndATypedErrorLeavesThePartAsItWas) {
    SPartBench bench;
    const int bottom = kBottom;
    std::vector<int> polygonRow, vertexRow;
    std::vector<std::string> titles;
    const char* typed = nullptr;
    // Runs at each presented frame and acts as the user. Pass 2 measures the status rows with
    // nothing selected and then selects, so pass 4 finds them lit. Pass 6 presses C for the
    // command box, a later frame types the bad line, a space closes the error, and Esc ends the
    // loop after pass 8.
    screen.onPresent = [&](int pass) {
        const std::string title = topTitle();
        titles.push_back(title);
        if (title == "Error") {
            type(" ");
        } else if (typed) {
            type(typed);
            // Cleared so that the line is typed once and not again in the next frame.
            typed = nullptr;
        } else if (pass == 2 || pass == 4) {
            polygonRow.push_back(litRow(bottom - 22));
            vertexRow.push_back(litRow(bottom - 33));
            partSelection.polygon = 1;
            partSelection.vertex = 2;
        } else if (pass == 6) {
            typed = "Bogus Line\r";
            keyDown[kCadKeyC] = 1;
        } else if (pass > 8) {
            keyDown[kCadKeyEsc] = 1;
        }
        quitAfter(40, pass);
    };
    bench.editor.run();
    ASSERT_EQ(polygonRow.size(), 2u);
    EXPECT_EQ(polygonRow[0], 0);
    EXPECT_GT(polygonRow[1], 0) << "selected poly: 1";
    EXPECT_EQ(vertexRow[0], 0);
    EXPECT_GT(vertexRow[1], 0) << "selected vertex: 2";
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Error"), titles.end()) << "the error is shown, not fatal";
    EXPECT_EQ(bench.part.faceCount(), 3);
    EXPECT_EQ(bench.editor.exitRequested, 1);
}

}  // namespace partededitor_screen_test

namespace partededitor_mouse_test {

using artictesting::fillPart;
using partededitor_test::SPartBench;
using partededitor_test::SPartEditorState;

TEST(ArticPartEditorMouse, ClicksPickPointsPolygonsAndTheAngleToolsTwoPolygons) {
    SEditorView view;
    view.look(0, 0, 32768, 20.0);  // from +z, where the faces look
    SPartBench bench;
    auto& [state, part, editor] = bench;
    editor.selectMode = CArticPartEditor::kSelectPoint;
    ASSERT_TRUE(view.mouseAt(SVector(0.9, 0.3, 0)));
    editor.handleClicks();
    EXPECT_EQ(cadShared.leftLatch, 0);
    ASSERT_EQ(editor.pointValid, 1);
    EXPECT_NEAR(editor.point[0], 0.9, 0.05);
    EXPECT_NEAR(editor.point[1], 0.3, 0.05);
    editor.doCommand("set origin");
    // The origin moved to about x = 0.9, so vertex 1 drops from 1 to about 0.1.
    EXPECT_NEAR(part.vertex(1).x, 0.1, 0.05);

    // A second bench, because the first part has just been shifted and the points below assume the
    // square at its original place.
    SPartBench fresh;
    auto& [freshState, square, squareEditor] = fresh;
    squareEditor.selectMode = CArticPartEditor::kSelectPolygon;
    view.mouseAt(SVector(0.2, 0.2, 1));
    squareEditor.handleClicks();
    EXPECT_EQ(partSelection.polygon, 2) << "the lone triangle lies nearest";
    // Here x + y = 1.2, beyond the lone triangle's slanted edge, so the square behind it shows; y
    // below x picks polygon 0, and the mirrored point (0.3, 0.9) picks polygon 1.
    view.mouseAt(SVector(0.9, 0.3, 0));
    squareEditor.handleClicks();
    EXPECT_EQ(partSelection.polygon, 0);
    cadShared.rightLatch = 1;  // on the selected polygon itself: nothing
    squareEditor.handleClicks();
    EXPECT_EQ(square.faceCount(), 3);
    view.mouseAt(SVector(0.3, 0.9, 0), false);
    cadShared.rightLatch = 1;  // two triangles would make a square: the part keeps them
    squareEditor.handleClicks();
    // The click is used up even when the merge is turned down; otherwise it would be tried again
    // in the next frame.
    EXPECT_EQ(cadShared.rightLatch, 0);
    EXPECT_EQ(square.faceCount(), 3);

    // The angle tool takes two polygons, then only counts clicks.
    squareEditor.doCommand("show angle");
    view.mouseAt(SVector(0.2, 0.2, 1));
    squareEditor.afterDraw();
    // The first pick is kept in the editor and the second in the shared selection. The third click
    // hits no polygon at all, yet the step still advances.
    EXPECT_EQ(squareEditor.firstPolygon, 2);
    EXPECT_EQ(squareEditor.angleStep, 1);
    view.mouseAt(SVector(0.3, 0.9, 0));
    squareEditor.afterDraw();
    EXPECT_EQ(partSelection.polygon, 1);
    EXPECT_EQ(squareEditor.angleStep, 2);
    view.mouseAt(SVector(5, 5, 0));
    squareEditor.afterDraw();
    EXPECT_EQ(squareEditor.angleStep, 3);
}

TEST(ArticPartEditorMouse, ARightClickMergesANeighbourOfTheSameTextureIntoTheSelection) {
    SEditorView view;
    view.look(0, 0, 32768, 20.0);
    SPartEditorState state;
    // A square and, to its right, a triangle whose corner on the square's edge lines up.
    CArticPart part;
    // The shared edge is 1-2. Merged, the outline is 0, 1, 4, 2, 3, and vertex 1 at (1, 0) lies on
    // the straight line from (0, 0) to (2, 0), so four corners and four vertices remain.
    fillPart(part, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}}, {{0, 1, 2, 3}, {1, 4, 2}});
    CArticPart other;
    fillPart(other, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}}, {{0, 1, 2, 3}});
    // An empty vertex list adds just the polygon, which refers to the vertices already there, so
    // the two parts differ only in the triangle's texture.
    fillPart(other, {}, {{1, 4, 2}}, "paint.raw");
    for (CArticPart* each : {&other, &part}) {
        CArticPartEditor editor(each);
        editor.selectMode = CArticPartEditor::kSelectPolygon;
        view.mouseAt(SVector(0.5, 0.5, 0));
        editor.handleClicks();
        ASSERT_EQ(partSelection.polygon, 0);
        // Placed without a left click, so the square stays selected and the right click acts on
        // the triangle beside it.
        view.mouseAt(SVector(1.3, 0.3, 0), false);
        cadShared.rightLatch = 1;
        editor.handleClicks();
    }
    EXPECT_EQ(other.faceCount(), 2) << "another texture is not merged";
    ASSERT_EQ(part.faceCount(), 1);
    EXPECT_EQ(part.polygon(0).vertexCount, 4) << "the corner on the line is dropped";
    EXPECT_EQ(part.vertexCount(), 4) << "and its vertex removed";
}

}  // namespace partededitor_mouse_test
