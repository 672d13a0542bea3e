/*
 * Tests the editor on a small wing part through its commands, its key handling and its mouse
 * handling, then runs it once on a screen. Most tests build a fresh wing and editor, send input
 * and compare the wing's own regions with the expected numbers, since the editor changes them in
 * place. The helpers for keys and for the wing are shared with the screen and mouse tests further
 * down. Keys, mouse and view are global state, so each test has to set up what it relies on.
 */
#include "shape/editors/damageregioneditor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "core/models/damageregion.h"
#include "shape/editors/testing/editor_screen.h"
#include "shape/editors/testing/editor_view.h"
#include "core/models/testing/artic_testing.h"
#include "shape/testing/cad_testing.h"
#include "shape/testing/scripted_toolkit.h"
#include "support/testing/scoped_value.h"
#include "engine/fixmatrix.h"
#include "wincore/winmain.h"

namespace damageregioneditor_test {

using namespace artictesting;

// Indices into keyDown, where press marks a key as held.
constexpr int kKeyEsc = 1, kKeyShift = 42, kKeyH = 35, kKeyF = 33, kKeyG = 34, kKeyT = 20, kKeyB = 48, kKeyM = 50,
              kKeyD = 32, kKeyS = 31, kKeyA = 30;

// Keys pressed for one call of handleInput; the table is empty again afterwards.
struct SKeys {
    // Kept because the base's key handling also runs on each press, and a zoom it changed would
    // otherwise carry over into later tests.
    std::int32_t zoom = viewZoom;
    SKeys() { std::memset(keyDown, 0, sizeof keyDown); }
    ~SKeys() {
        std::memset(keyDown, 0, sizeof keyDown);
        viewZoom = zoom;
    }
    // Holds all the given keys down for a single handleInput and then clears the whole table, so
    // Left Shift counts only for the press that names it.
    void press(CDamageRegionEditor& editor, std::initializer_list<int> keys) {
        for (int k : keys) keyDown[k] = 1;
        editor.handleInput();
        std::memset(keyDown, 0, sizeof keyDown);
    }
};

// Builds a region whose scrape points lie at x 0, 1, 2 and so on, which lets a test tell by x
// which point was removed. The node takes the region over; the returned pointer is good only while
// the node keeps it.
CDamageRegion* addRegion(CArticModel& node, const char* name, SVector low, SVector high, int points) {
    auto region = std::make_unique<CDamageRegion>();
    region->name = name;
    region->setBox(low, high);
    for (int i = 0; i < points; ++i)
        region->addScrapePoint(std::make_unique<CScrapePoint>(region.get(), SVector(i, 0, 0)));
    CDamageRegion* kept = region.get();
    node.addDamageRegion(region.release());
    return kept;
}

// A wing node: a part from (-2, -1, 0) to (4, 1, 0.5) and, unless bare, two regions, the
// first with three scrape points.
struct SWing {
    CArticModel node;
    CDamageRegion* first = nullptr;
    CDamageRegion* second = nullptr;
    explicit SWing(bool bare = false) {
        node.setPartName("wing");
        auto* part = new CArticPart;
        fillPart(*part, {{-2, -1, 0}, {4, -1, 0}, {4, 1, 0.5f}, {-2, 1, 0.5f}}, {{0, 1, 2, 3}});
        node.setPart(part);
        node.ComputeBoundingBox();
        // Three different angles, none of them zero, so a test can see both that the editor zeroes
        // them and that each comes back in its own place.
        node.setRelativeOrientation(0.25, 0.5, 0.75);
        // A bare wing keeps its shape but has no regions, so first and second stay null.
        if (bare) return;
        first = addRegion(node, "root", {-1, -1, -1}, {1, 1, 1}, 3);
        second = addRegion(node, "tip", {2, -1, 0}, {4, 1, 1}, 0);
    }
};

// Makes a vector comparable as one string, so a failure shows all three values. %g keeps six
// significant digits, which hides tiny rounding differences.
std::string xyz(const SVector& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g", v.x, v.y, v.z);
    return text;
}

// The editor lives in an inner block so that its destructor has run before the last checks read
// the angles again.
TEST(DamageRegionEditor, StartsUprightOnRegionZeroAndPutsTheOrientationBack) {
    SWing wing;
    {
        CDamageRegionEditor editor(wing.node);
        SVector angles;
        wing.node.getRelativeOrientation(angles);
        EXPECT_EQ(angles.x, 0.0);
        EXPECT_EQ(angles.z, 0.0);
        EXPECT_STREQ(editor.prompt.text(), "damageRegion> ");
        EXPECT_EQ(editor.showAxes, 1);
        EXPECT_EQ(editor.region(), wing.first);
        EXPECT_EQ(editor.scrapePoint(), wing.first->getScrapePoint(0));
        EXPECT_EQ(editor.editMode(), CDamageRegionEditor::kSelectVertex);
        EXPECT_EQ(editor.increment(), 60.0);
        // The length is the text without its end mark: three lines of six characters and a line
        // break, 3 * 7 = 21.
        CMemoryStream in(const_cast<char*>("<bgno>\n<dame>\n<endo>\n"), 21, "fedf", 0, CStream::kTextMode);
        editor.readFrom(in, 0);  // the editor's own tag is taken and ignored
    }
    SVector angles;
    wing.node.getRelativeOrientation(angles);
    EXPECT_DOUBLE_EQ(angles.x, 0.25);
    EXPECT_DOUBLE_EQ(angles.y, 0.5);
    EXPECT_DOUBLE_EQ(angles.z, 0.75);
}

// An empty expected text means the command passes without an error. On a bare wing "next region"
// is such a case, because it returns when there is nothing to step over, while "next scrape"
// insists on a region first.
TEST(DamageRegionEditor, CommandErrorsAreRaisedWithTheirMessages) {
    struct Case {
        bool bare;
        const char* line;
        const char* error;
    } const cases[] = {
        {false, "new thing", "new: syntax error at token thing"},
        {false, "set increment", "Usage: set increment <value in feet>"},
        {false, "set colour 3", "set: syntax error at token colour"},
        {false, "next thing", "next: syntax error at token thing"},
        {false, "prev", "prev: syntax error at token "},
        {false, "remove all", "remove: syntax error at token all"},
        {false, "force gravity", "Unknown command"},
        {false, "NEW region", "Unknown command"},  // words compare exactly
        {true, "new scrape", "Need an active damage region"},
        {true, "set hp 4", "No current damage region"},
        {true, "set name flap", "No current damage region"},
        {true, "next scrape", "Need active damage region"},
        {true, "prev scrape", "Need active damage region"},
        {true, "remove region", "Need an active damage region"},
        {true, "remove scrape", "Need an active damage region"},
        {true, "collision", "Need active damage region"},
        {true, "next region", ""},  // nothing to step over
        {true, "click collision", ""},
        {false, "force symmetry", ""},
        {false, "axes", ""},  // the base's words
    };
    for (const Case& c : cases) {
        // A new wing and editor for each line, so no command can affect the next.
        SWing wing(c.bare);
        CDamageRegionEditor editor(wing.node);
        EXPECT_EQ(cadErrorOf(editor, c.line), c.error) << c.line;
    }
}

// The increment loses its fraction towards zero, for negative values too, and a name ends at the
// first space.
TEST(DamageRegionEditor, SettingsTakeTheirValues) {
    SWing wing;
    CDamageRegionEditor editor(wing.node);
    EXPECT_EQ(cadErrorOf(editor, "set increment 2.9"), "");
    EXPECT_EQ(editor.increment(), 2.0);
    EXPECT_EQ(cadErrorOf(editor, "set increment -7.5"), "");
    EXPECT_EQ(editor.increment(), -7.0);
    EXPECT_EQ(cadErrorOf(editor, "set hp 25"), "");
    EXPECT_EQ(cadErrorOf(editor, "set name aileron extra"), "");
    EXPECT_EQ(wing.first->hitPoints, 25);
    EXPECT_STREQ(wing.first->name.text(), "aileron");
}

// Walks one editor through the steps in order, so each row starts from the row before. The mode
// begins at 3, and "next mode" gives (3 + 1) % 4 = 0. With three points "prev scrape" goes from 0
// to 2, and with two regions "prev region" goes from 0 to 1.
TEST(DamageRegionEditor, ModesRegionsAndScrapePointsWrap) {
    SWing wing;
    CDamageRegionEditor editor(wing.node);
    struct Step {
        const char* line;
        int mode, region, scrape;
    } const steps[] = {
        {"next mode", 0, 0, 0},   {"prev mode", 3, 0, 0},     {"prev mode", 2, 0, 0},
        {"prev scrape", 2, 0, 2}, {"prev scrape", 2, 0, 1},   {"prev scrape", 2, 0, 0},
        {"next scrape", 2, 0, 1}, {"prev region", 2, 1, 1},   // the scrape index stays
        {"next region", 2, 0, 0}, {"next region", 2, 1, 0},   {"next region", 2, 0, 0},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(cadErrorOf(editor, s.line), "") << s.line;
        EXPECT_EQ(editor.editMode(), s.mode) << s.line;
        EXPECT_EQ(editor.regionIndex(), s.region) << s.line;
        EXPECT_EQ(editor.scrapeIndex(), s.scrape) << s.line;
        EXPECT_EQ(editor.region(), wing.node.getDamageRegion(s.region)) << s.line;
    }
    EXPECT_EQ(editor.scrapePoint(), wing.first->getScrapePoint(0));
    // The keys step the same way, Left Shift backwards.
    SKeys keys;
    // The commands left the mode at 2, so M gives 3 and two presses with Left Shift bring it to 1.
    keys.press(editor, {kKeyM});
    EXPECT_EQ(editor.editMode(), 3);
    keys.press(editor, {kKeyM, kKeyShift});
    keys.press(editor, {kKeyM, kKeyShift});
    EXPECT_EQ(editor.editMode(), 1);
    // One step back from point 0 of the root's three wraps to 2.
    keys.press(editor, {kKeyS, kKeyShift});
    EXPECT_EQ(editor.scrapeIndex(), 2);
    keys.press(editor, {kKeyD});
    EXPECT_EQ(editor.region(), wing.second);
    EXPECT_EQ(editor.scrapePoint(), nullptr);  // the tip has none
}

// Checks the first region's box and its first scrape point after one press in each mode, at the
// starting increment of 60. In the location mode B and G take 60 from z and y of both corners, so
// -1 and 1 become -61 and -59. H with F adds up to no step at all.
TEST(DamageRegionEditor, EditingKeysMoveTheBoxOrThePointByMode) {
    struct Case {
        int mode;
        std::initializer_list<int> keys;
        SVector low, high, point;
    } const cases[] = {
        // Size: each side by half the step; H at 60 widens x by 30 a side.
        {0, {kKeyH}, {-31, -1, -1}, {31, 1, 1}, {0, 0, 0}},
        {0, {kKeyG, kKeyShift, kKeyT}, {-1, -31, -31}, {1, 31, 31}, {0, 0, 0}},
        // Shrinking past nothing leaves a flat box at the maximum.
        {0, {kKeyF}, {-29, -1, -1}, {-29, 1, 1}, {0, 0, 0}},
        // Location: both corners move.
        {1, {kKeyB, kKeyG}, {-1, -61, -61}, {1, -59, -59}, {0, 0, 0}},
        {1, {kKeyH, kKeyF}, {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}},
        // Scrape point: the point moves, the box stays.
        {2, {kKeyT, kKeyF}, {-1, -1, -1}, {1, 1, 1}, {-60, 0, 60}},
        // Select vertex: nothing moves.
        {3, {kKeyH, kKeyT}, {-1, -1, -1}, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SWing wing;
        CDamageRegionEditor editor(wing.node);
        // The editor starts in mode 3, so one step reaches mode 0 and c.mode + 1 steps reach
        // c.mode; mode 3 takes the full round of four.
        for (int i = 0; i <= c.mode; ++i) editor.doCommand("next mode");
        ASSERT_EQ(editor.editMode(), c.mode);
        SKeys keys;
        keys.press(editor, c.keys);
        const SVector& low = wing.first->minimum;
        const SVector& high = wing.first->maximum;
        const SVector& p = wing.first->getScrapePoint(0)->location;
        EXPECT_EQ(xyz(low), xyz(c.low)) << c.mode;
        EXPECT_EQ(xyz(high), xyz(c.high)) << c.mode;
        EXPECT_EQ(xyz(p), xyz(c.point)) << c.mode;
    }
}

TEST(DamageRegionEditor, NewAndRemovedRegionsAndPoints) {
    SWing wing;
    CDamageRegionEditor editor(wing.node);
    editor.doCommand("new region");
    ASSERT_EQ(wing.node.getDamageRegionCount(), 3);
    CDamageRegion* made = wing.node.getDamageRegion(2);
    // The new region is current at once, at index 2 behind the wing's own two.
    EXPECT_EQ(editor.region(), made);
    EXPECT_EQ(editor.regionIndex(), 2);
    EXPECT_STREQ(made->name.text(), "noname");
    EXPECT_EQ(made->hitPoints, 1);
    // The part's box in its own frame (the part stands upright), corners in order.
    EXPECT_NEAR(made->minimum.x, -2, 1e-9);
    EXPECT_NEAR(made->maximum.x, 4, 1e-9);
    EXPECT_NEAR(made->minimum.z, 0, 1e-9);
    EXPECT_NEAR(made->maximum.z, 0.5, 1e-9);

    editor.doCommand("new scrape");
    ASSERT_EQ(made->getScrapePointCount(), 1u);
    EXPECT_EQ(editor.scrapePoint(), made->getScrapePoint(0));
    EXPECT_EQ(made->getScrapePoint(0)->collides, 0);
    // The flag flips on each call, so the second one brings back 0.
    editor.doCommand("collision");
    EXPECT_EQ(made->getScrapePoint(0)->collides, 1);
    editor.doCommand("collision");
    EXPECT_EQ(made->getScrapePoint(0)->collides, 0);

    // Two steps back from index 2 pass the tip and reach the root.
    editor.doCommand("prev region");
    editor.doCommand("prev region");  // the root, its scrape index still 0
    editor.doCommand("next scrape");
    // The index is 1 when point 1 is removed. Two points remain, the old 0 and 2, and (1 + 1) % 2
    // selects the first of them. The old point 2, with x 2, has moved up to index 1.
    editor.doCommand("remove scrape");  // point 1 goes; the next one is current
    ASSERT_EQ(wing.first->getScrapePointCount(), 2u);
    EXPECT_EQ(wing.first->getScrapePoint(1)->location.x, 2.0);
    EXPECT_EQ(editor.scrapePoint(), wing.first->getScrapePoint(0));  // index 2 wraps to 0

    // Removing index 0 of three leaves the tip at 0 and the new region at 1, and (0 + 1) % 2
    // selects the latter.
    editor.doCommand("remove region");  // the root goes, then the next region
    ASSERT_EQ(wing.node.getDamageRegionCount(), 2);
    EXPECT_EQ(editor.regionIndex(), 1);
    EXPECT_EQ(editor.region(), made);
    // The new region goes first, and (1 + 1) % 1 = 0 selects the tip. Removing that empties the
    // list, so no step follows and both pointers have to be null.
    editor.doCommand("remove region");
    editor.doCommand("remove region");
    EXPECT_EQ(wing.node.getDamageRegionCount(), 0);
    EXPECT_EQ(editor.region(), nullptr);
    EXPECT_EQ(editor.scrapePoint(), nullptr);
}

// Covers what the click modes set up before any click, and what Esc undoes in each of them.
TEST(DamageRegionEditor, ClickModesStartEmptyAndEscTakesThemBack) {
    SWing wing;
    CDamageRegionEditor editor(wing.node);
    // Starting from region 1 shows that Esc returns to the region that was current before, and not
    // just to the first one.
    editor.doCommand("next region");
    editor.doCommand("click region");
    ASSERT_EQ(wing.node.getDamageRegionCount(), 3);
    EXPECT_EQ(editor.clickMode(), CDamageRegionEditor::kClickRegion);
    CDamageRegion* clicked = editor.region();
    EXPECT_EQ(clicked, wing.node.getDamageRegion(2));
    EXPECT_EQ(xyz(clicked->minimum), xyz(SVector(0, 0, 0)));
    EXPECT_EQ(xyz(clicked->maximum), xyz(SVector(0, 0, 0)));
    clicked->extendBox(3, -2, 5);  // the first point becomes both corners
    EXPECT_EQ(xyz(clicked->minimum), xyz(SVector(3, -2, 5)));
    EXPECT_EQ(xyz(clicked->maximum), xyz(SVector(3, -2, 5)));
    SKeys keys;
    keys.press(editor, {kKeyEsc});
    EXPECT_EQ(editor.exitRequested, 0);  // Esc ended the click mode, not the editor
    EXPECT_EQ(editor.clickMode(), CDamageRegionEditor::kNoClick);
    EXPECT_EQ(wing.node.getDamageRegionCount(), 2);
    EXPECT_EQ(editor.region(), wing.second);

    // Esc made index 1 current again, so one step back reaches the root with its three points.
    editor.doCommand("prev region");
    editor.doCommand("click collision");
    EXPECT_EQ(editor.clickMode(), CDamageRegionEditor::kClickCollision);
    ASSERT_NE(editor.scrapePoint(), nullptr);
    EXPECT_EQ(editor.scrapePoint()->collides, 1);
    EXPECT_EQ(wing.first->getScrapePointCount(), 3u);  // not added until placed
    keys.press(editor, {kKeyEsc});
    EXPECT_EQ(editor.scrapePoint(), wing.first->getScrapePoint(0));
    // No click mode is left to end, so the editor does not take this Esc and the base asks to
    // exit.
    keys.press(editor, {kKeyEsc});
    EXPECT_EQ(editor.exitRequested, 1);  // outside a click mode Esc leaves
}

// The A key has two meanings: with a vertex selected it grows the region's box, otherwise the base
// moves the view. The view's y shows which of the two took the key.
TEST(DamageRegionEditor, ASelectedVertexExtendsTheBox) {
    SWing wing;
    CDamageRegionEditor editor(wing.node);
    SKeys keys;
    // Sets how far the base moves the view on one press: y goes from 0 to -64.
    editor.frameTime = 64;
    keys.press(editor, {kKeyA});  // no vertex selected: the base moves the view down
    EXPECT_EQ(xyz(wing.first->maximum), xyz(SVector(1, 1, 1)));
    EXPECT_EQ(editor.y, -64);
    // Vertex 1 is (4, -1, 0). Only its x lies outside the root's box, so the maximum x grows from
    // 1 to 4 and the other sides stay.
    editor.selectVertex(1);
    keys.press(editor, {kKeyA});
    EXPECT_EQ(editor.y, -64) << "taken by the editor";
    EXPECT_EQ(xyz(wing.first->minimum), xyz(SVector(-1, -1, -1)));
    EXPECT_EQ(xyz(wing.first->maximum), xyz(SVector(4, 1, 1)));
}

// Compares both regions as written text, which catches a change in whatever they write, and also
// the editor's own selection.
TEST(DamageRegionEditor, ForceSymmetryChangesNothing) {
    SWing wing;
    CDamageRegionEditor editor(wing.node);
    // Moves the scrape index off 0, so that a reset to the start would show.
    editor.doCommand("next scrape");
    const std::string before = writeText(*wing.first, "fedf") + writeText(*wing.second, "fedf");
    const int mode = editor.editMode(), index = editor.scrapeIndex();
    editor.doCommand("force symmetry");
    EXPECT_EQ(writeText(*wing.first, "fedf") + writeText(*wing.second, "fedf"), before);
    EXPECT_EQ(editor.editMode(), mode);
    EXPECT_EQ(editor.scrapeIndex(), index);
    EXPECT_EQ(editor.region(), wing.first);
}

}  // namespace damageregioneditor_test

namespace damageregioneditor_screen_test {

using damageregioneditor_test::SWing;

using DamageRegionScreen = SEditorScreen;

// Runs the editor's real loop and looks at the rows where drawStatus puts its text. Input is given
// from the present callback, since run does not return until the editor ends.
TEST_F(DamageRegionScreen, TheStatusShowsTheEditModeOrWhatTheClickModeWants) {
    SWing wing;
    CDamageRegionEditor editor(wing.node);
    const int bottom = kBottom;
    // A row that was never read stays -1 and fails both kinds of check below, so a run that ends
    // too early cannot pass.
    int modeRow = -1, clickRow = -1, clickingModeRow = -1, clickingRow = -1, countRow = -1;
    screen.onPresent = [&](int pass) {
        // The rows are read before the command is given, so they show the frame drawn outside the
        // click mode. Its effect is looked at in pass 4, once newer frames have been drawn.
        if (pass == 2) {
            modeRow = litRow(bottom - 22);
            clickRow = litRow(bottom - 44);
            countRow = litRow(bottom - 55);
            editor.doCommand("click region");
        } else if (pass == 4) {
            clickingModeRow = litRow(bottom - 22);
            clickingRow = litRow(bottom - 44);
            keyDown[kCadKeyEsc] = 1;  // ends the click mode
        } else if (pass == 6) {
            keyDown[kCadKeyEsc] = 1;  // ends the editor
        }
        quitAfter(30, pass);
    };
    editor.run();
    EXPECT_GT(modeRow, 0) << "the edit mode's name";
    EXPECT_EQ(clickRow, 0);
    EXPECT_GT(countRow, 0) << "the count of regions";
    EXPECT_EQ(clickingModeRow, 0);
    EXPECT_GT(clickingRow, 0) << "what to click";
    // "click region" had added a third region, so a count of 2 shows that Esc removed it.
    EXPECT_EQ(wing.node.getDamageRegionCount(), 2) << "Esc took the clicked region back";
    EXPECT_EQ(editor.exitRequested, 1);
}

}  // namespace damageregioneditor_screen_test

namespace damageregioneditor_mouse_test {

using damageregioneditor_test::SWing;
using damageregioneditor_test::xyz;

// Calls handleMouse directly, without drawing, on points chosen to lie on the wing's face. The
// face rises by 0.25 for each unit of y, so z is 0.25 + 0.25 * y: at y 0.6 that is 0.4, and at y
// -0.5 it is 0.125.
TEST(DamageRegionEditorMouse, ClicksOnThePartGrowTheRegionAndPlaceTheCollisionPoint) {
    SEditorView view;
    view.look(0, 0, 32768, 20.0);  // from +z, where the part's face looks
    SWing wing;  // its face rises from z 0 at y -1 to z 0.5 at y 1
    CDamageRegionEditor editor(wing.node);
    editor.doCommand("click region");
    CDamageRegion* clicked = editor.region();
    ASSERT_TRUE(view.mouseAt(SVector(1, 0, 0.25)));
    // The first hit becomes both corners of the empty box; the second one, at x 3, then stretches
    // it.
    editor.handleMouse();
    EXPECT_EQ(cadShared.leftLatch, 0) << "the click is taken";
    EXPECT_NEAR(clicked->minimum.x, 1, 0.1);
    EXPECT_NEAR(clicked->maximum.z, 0.25, 0.1);
    ASSERT_TRUE(view.mouseAt(SVector(3, 0.6, 0.4)));
    editor.handleMouse();
    EXPECT_NEAR(clicked->minimum.x, 1, 0.1);
    EXPECT_NEAR(clicked->maximum.x, 3, 0.1);
    EXPECT_NEAR(clicked->maximum.y, 0.6, 0.1);
    // This point is on the part but left of the box, so the minimum x would drop from 1 to about 0
    // if ending the mode also added a point.
    view.mouseAt(SVector(0, 0, 0.25), false);
    cadShared.rightLatch = 1;
    editor.handleMouse();
    EXPECT_EQ(editor.clickMode(), CDamageRegionEditor::kNoClick);
    EXPECT_NEAR(clicked->minimum.x, 1, 0.1) << "the right click only ends the mode";

    // The region built by the clicks is still current, so the collision point will belong to it.
    editor.doCommand("click collision");
    ASSERT_TRUE(view.mouseAt(SVector(1, 3, 0)));  // beside the part: the mode stays
    editor.handleMouse();
    EXPECT_EQ(editor.clickMode(), CDamageRegionEditor::kClickCollision);
    EXPECT_EQ(clicked->getScrapePointCount(), 0u);
    ASSERT_TRUE(view.mouseAt(SVector(-1, -0.5, 0.125)));
    editor.handleMouse();
    EXPECT_EQ(editor.clickMode(), CDamageRegionEditor::kNoClick);
    ASSERT_EQ(clicked->getScrapePointCount(), 1u);
    const CScrapePoint* placed = clicked->getScrapePoint(0);
    // The editor's pointer was set when the mode began, and it has to name the same object now
    // that the region holds it.
    EXPECT_EQ(editor.scrapePoint(), placed);
    EXPECT_EQ(placed->collides, 1);
    EXPECT_NEAR(placed->location.x, -1, 0.1) << xyz(placed->location);
    EXPECT_NEAR(placed->location.y, -0.5, 0.1);

    // Outside a click mode a click picks the vertex under the mouse.
    ASSERT_TRUE(view.mouseAt(SVector(4, 1, 0.5)));
    // The mouse is over the corner (4, 1, 0.5), the third one given to fillPart and therefore
    // vertex 2.
    editor.handleMouse();
    EXPECT_EQ(editor.selectedVertex(), 2);
}

}  // namespace damageregioneditor_mouse_test
