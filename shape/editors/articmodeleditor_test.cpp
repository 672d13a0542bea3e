/*
 * Drives the articulated model editor with command lines, pressed keys, mouse tool steps and
 * streams, then checks the model tree, the shared globals, the written files or the lit pixels.
 * Most tests start from SEditor, which builds a known five-node tree and gives it to an editor,
 * while the SEditorState inside it saves globals the editor changes and restores them, so one case
 * does not leak into the next. Lines run through cadErrorOf yield the error text, and an empty
 * string means that the line ended without one. Mouse tools are often started halfway, by setting
 * toolStep and the picked parts by hand. The designer and the keyboard are replaced by recorders
 * and key feeds that have to stay alive while a command runs.
 */
#include "shape/editors/articmodeleditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/input/mouse.h"
#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "core/models/damageregion.h"
#include "core/models/testing/artic_testing.h"
#include "core/models/testing/fake_model_tools.h"
#include "core/models/testing/model_testing.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/testing/layer3d_state.h"
#include "shape/editors/testing/editor_screen.h"
#include "shape/testing/cad_testing.h"
#include "shape/testing/scripted_toolkit.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace articmodeleditor_test {

using namespace artictesting;

// The editors' shared values, put back after a test.
struct SEditorState {
    // These initializers run before the constructor body, so they capture the values from before
    // the test, not the ones the body sets. keyDown is the exception: it is not saved, only
    // cleared at both ends.
    float scale = lastScale;
    // wireframe, showNormals and xSize are saved but not given a starting value, so a test sees
    // whatever stood before it. Putting them back after each case is what lets the next row of a
    // table expect the same switches again.
    std::int32_t frame = wireframe, normals = showNormals, zoom = viewZoom, width = xSize;
    SCadShared shared = cadShared;
    SEditorState() {
        std::memset(keyDown, 0, sizeof keyDown);
        // Zero stands for "no scale given yet": a bare "scale" then leaves the vertices alone,
        // while with 3 here it triples them.
        lastScale = 0.0f;
        // The zoom checks count on this start: one "zoom in" halves 4096 to 2048, and 4096
        // afterwards shows that no zoom word ran.
        viewZoom = 4096;
    }
    ~SEditorState() {
        lastScale = scale;
        wireframe = frame;
        showNormals = normals;
        viewZoom = zoom;
        xSize = width;
        cadShared = shared;
        std::memset(keyDown, 0, sizeof keyDown);
    }
};

// Makes one node and hangs it under parent, or returns it loose as a root when parent is null.
// With geometry the part is a single four-cornered face whose box runs 0..1 in x, 0..1 in y and
// 0..2 in z; the uneven z tells the axes apart. Without geometry part() stays null, so such a node
// must not be passed to vertexX or corners.
CArticModel* addNode(CArticModel* parent, const char* part, const char* file, SVector at, bool geometry) {
    auto* node = new CArticModel;
    node->setPartName(part);
    node->setFileName(file);
    if (geometry) {
        auto* mesh = new CArticPart;
        fillPart(*mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}}, {{0, 1, 2, 3}});
        node->setPart(mesh);
    }
    // The first vector is the orientation and the second the position. Both have to be set through
    // this one call, so a test that moves a node also states its turn.
    node->setBasePlacement(SVector(), at);
    if (parent) parent->addChild(node);
    return node;
}

// body (0) with wing (1) and its flap (2), then rudder (3), then a pivot without geometry (4).
struct SEditor {
    // Has to stay the first member: it is built before the editor, which then sees the cleared
    // keys and zoom, and is destroyed after it, so that nothing the editor does on its way out
    // survives the restore.
    SEditorState state;
    CArticModelEditor editor;
    CArticModel* root;
    SEditor() {
        root = addNode(nullptr, "body", "body.bin", SVector(), true);
        CArticModel* wing = addNode(root, "wing", "wing.bin", SVector(5, 0, 0), true);
        addNode(wing, "flap", "flap.bin", SVector(2, 0, 0), true);
        addNode(root, "rudder", "rudder.bin", SVector(0, 3, -4), true);
        addNode(root, "pivot", "", SVector(0, 0, 1), false);
        // Numbers the finished tree depth first, giving body 0, wing 1, flap 2, rudder 3 and pivot
        // 4. node(i) and the commands that take a part number rely on these, so nodes have to be
        // added before this line.
        root->renumber();
        root->ComputeBoundingBox();
        // The tree is hooked up by hand in two places that must agree, the editor's own pointer
        // and the one in editModel. countParts then brings partCount to 5, which the
        // index-stepping keys use as their limit.
        editor.model = root;
        editor.editModel.model = root;
        editor.countParts();
    }
    // Looks the node up by its current number and dereferences it unchecked, so i must exist.
    // After a command that removes nodes the same number can mean another node, or none.
    CArticModel& node(int i) { return *root->findPartByIndex(i); }
    // Gives the message of the command error that ended the line, or an empty string when it ran
    // through. The editor stays usable afterwards, so several lines can be run on one SEditor.
    std::string error(const char* line) { return cadErrorOf(editor, line); }
};

// Reads the x of a corner in the part's own frame. A move of the node's placement does not show
// here, only a change to the geometry itself.
float vertexX(CArticModel& node, int i) { return node.part()->vertex(i).x; }

TEST(ArticModelEditor, StartsEmptyOrOnABorrowedModel) {
    SEditorState state;
    {
        CArticModelEditor empty;
        EXPECT_STREQ(empty.prompt.text(), "articulated> ");
        EXPECT_EQ(empty.model, nullptr);
        EXPECT_EQ(empty.displaySecondModel, 1);
        EXPECT_EQ(empty.borrowed, 0);
        EXPECT_EQ(empty.tool, CArticModelEditor::kPick);
    }
    CArticModel* root = addNode(nullptr, "body", "body.bin", SVector(), true);
    addNode(root, "fin", "fin.bin", SVector(0, 2, 0), true);
    root->renumber();
    {
        // The inner block destroys this editor before the nodes are counted below. The count of 2
        // and the delete that follows are therefore only valid because borrowed keeps the editor
        // from freeing the tree.
        CArticModelEditor on(root);
        EXPECT_EQ(on.borrowed, 1);
        EXPECT_EQ(on.editModel.partCount, 2);
        EXPECT_EQ(on.fitRequested, 1);
        EXPECT_EQ(on.fitRadius, static_cast<std::int32_t>(std::lround(root->getRadius())));
    }
    EXPECT_EQ(root->countNodes(), 2) << "a borrowed model stays the caller's";
    delete root;
}

// Each row gets a new SEditor, runs before, then the line, then compares the error and runs check,
// also after a line that failed. A row can therefore test both the message and what the line had
// changed before it stopped.
TEST(ArticModelEditor, CommandLines) {
    struct Case {
        const char* line;
        const char* error;
        std::function<void(SEditor&)> before;
        std::function<void(SEditor&)> check;
    };
    // Fills the unused before and check slots. Both are called without a test for emptiness, and
    // calling an empty std::function throws std::bad_function_call.
    auto none = [](SEditor&) {};
    const Case cases[] = {
        {"current 2", "", none, [](SEditor& s) { EXPECT_EQ(s.editor.editModel.currentPartIndex, 2); }},
        {"select rudder", "", none, [](SEditor& s) { EXPECT_EQ(s.editor.editModel.currentPartIndex, 3); }},
        {"current 99", "Illegal selection.  Part 99", none, none},
        {"select nose", "Illegal selection.  Part nose", none, none},
        // "scale" drops the rest of its line; "center" hands it on to the model editor's words.
        {"scale 2 wireframe", "", none,
         [](SEditor& s) {
             EXPECT_EQ(vertexX(s.node(1), 1), 2.0f);
             // The shared switch is 1 when a case begins, so 1 here means that the trailing word
             // was never run. In the "center" row below, the same word is run and flips it to 0.
             EXPECT_EQ(wireframe, 1);
         }},
        {"center wireframe", "", [](SEditor& s) { s.root->setBasePlacement(SVector(), SVector(4, 4, 4)); },
         [](SEditor& s) {
             EXPECT_EQ(s.root->basePosition().x, 0.0);
             EXPECT_EQ(wireframe, 0);
         }},
        {"show names zoom in", "", none,
         [](SEditor& s) {
             // Two commands on one line: "show" takes "names", and the words left over are run
             // next, halving the zoom from 4096 to 2048.
             EXPECT_EQ(s.editor.editModel.modelNameFlag, 1);
             EXPECT_EQ(viewZoom, 2048);
         }},
        {"hide display model", "", none, [](SEditor& s) { EXPECT_EQ(s.editor.displaySecondModel, 0); }},
        {"show damage", "", none, [](SEditor& s) { EXPECT_EQ(s.editor.editModel.showDamageRegionsFlag, 1); }},
        {"show normals", "", none, [](SEditor&) { EXPECT_EQ(showNormals, 1); }},
        {"set basename zylhawk", "", none, [](SEditor& s) { EXPECT_STREQ(s.editor.editModel.baseName, "zylh"); }},
        {"set detail medium", "", none, [](SEditor& s) { EXPECT_EQ(s.editor.editModel.levelOfDetail, 1); }},
        {"set detail frob", "", none, [](SEditor& s) { EXPECT_EQ(s.editor.editModel.levelOfDetail, 0); }},
        {"set frob", "Syntax error at token frob", none, none},
        {"set name", "Usage: set name <name>", none, none},
        {"set name fin", "", [](SEditor& s) { s.editor.editModel.currentPartIndex = 3; },
         [](SEditor& s) { EXPECT_STREQ(s.node(3).partName(), "fin"); }},
        {"set model fin.bin", "Part 9 could not be found", [](SEditor& s) { s.editor.editModel.currentPartIndex = 9; },
         none},
        {"save as fed", "base name already contains extension",
         [](SEditor& s) { s.editor.editModel.setBaseName("a.b"); }, none},
        {"save as fed", "Illegal detail level", [](SEditor& s) { s.editor.editModel.levelOfDetail = 3; }, none},
        {"translate -1 0 0", "", [](SEditor& s) { s.editor.editModel.currentPartIndex = 3; },
         [](SEditor& s) {
             // The numbers move the origin, so the corners go the other way: with -1 the x values
             // 0 and 1 become 1 and 2. Part 3 is used as it is the current one.
             EXPECT_EQ(vertexX(s.node(3), 0), 1.0f);
             EXPECT_EQ(vertexX(s.node(3), 1), 2.0f);
         }},
        {"create site 3 from 1", "", none,
         [](SEditor& s) {
             // Node 1, the wing, is turned into the site: it is renamed from the number given, and
             // loses its geometry, its file name and its children. Five nodes less the flap leave
             // four.
             CArticModel* site = s.root->findPart("site3");
             ASSERT_NE(site, nullptr);
             EXPECT_EQ(site->childCount(), 0);
             EXPECT_EQ(site->part(), nullptr);
             EXPECT_STREQ(site->fileName(), "");
             EXPECT_EQ(s.editor.editModel.partCount, 4) << "the flap went with it";
         }},
        {"create gear", "", [](SEditor& s) { s.editor.editModel.currentPartIndex = 3; },
         [](SEditor& s) { EXPECT_STREQ(s.node(3).partName(), "site255"); }},
        {"create site 1 from 9", "Part 9 could not be found", none, none},
        {"create shadow a.bin", "Usage: create shadow <filename> <texture.raw>", none, none},
        {"create frob", "Syntax error at token frob", none, none},
        {"reduce frob", "reduce: syntax error at token (frob)", none, none},
        {"run editor frob", "run editor damage: syntax error at token (frob)", none, none},
        {"run editor lights", "", none, none},
        {"run editor damage nose", "edit: child name not found", none, none},
        {"run editor part", "edit: target not found", [](SEditor& s) { s.editor.editModel.currentPartIndex = 9; },
         none},
        {"convert mrgl", "Must cram texture first", none, none},
        {"convert frob", "convert : syntax error at token frob", none, none},
        {"scale tofit q", "scale tofit: Unrecognized axes q", none, none},
        {"scale tofit model", "No second model", none, none},
        {"scale tofit x 20", "", none,
         [](SEditor& s) {
             // The size is taken over the whole tree from the root, not over the current part. It
             // is compared with a tolerance because the fit multiplies coordinates by a computed
             // factor.
             double x, y, z;
             s.root->getSize(x, y, z);
             EXPECT_NEAR(x, 20.0, 1e-9);
         }},
        {"scale", "", none, [](SEditor& s) { EXPECT_EQ(vertexX(s.node(1), 1), 1.0f) << "no last scale yet"; }},
        {"scale", "", [](SEditor&) { lastScale = 3.0f; }, [](SEditor& s) { EXPECT_EQ(vertexX(s.node(1), 1), 3.0f); }},
        {"load body", "No extension", none, none},
        {"frobnicate", "Unknown command", none, none},
        {"measure rotation y", "", none,
         [](SEditor& s) {
             // The axis letter becomes an index, so y gives 1. The word only arms the tool;
             // nothing turns until mouseTool runs.
             EXPECT_EQ(s.editor.tool, CArticModelEditor::kRotation);
             EXPECT_EQ(s.editor.rotationAxis, 1);
         }},
        {"add rear tires", "", none, [](SEditor& s) { EXPECT_EQ(s.editor.tool, CArticModelEditor::kRearTires); }},
        {"add lights", "", none, [](SEditor& s) { EXPECT_EQ(s.editor.tool, CArticModelEditor::kLights); }},
        {"wireframe", "", none,
         [](SEditor& s) {
             // There are two wireframe switches. As the first word, "wireframe" reaches this
             // editor's own switch in editModel and leaves the shared global at 1; after "center"
             // it is the global that flips.
             EXPECT_EQ(s.editor.editModel.wireframe, 0);
             EXPECT_EQ(wireframe, 1) << "the model editor's own switch stays";
         }},
        {"crammed", "", none,
         [](SEditor& s) {
             // One word changes two settings: showing the crammed texture also ends the wireframe
             // view, as both decide how the same faces are drawn.
             EXPECT_EQ(s.editor.editModel.cramTextured, 1);
             EXPECT_EQ(s.editor.editModel.wireframe, 0);
         }},
        {"transparent", "", none, [](SEditor& s) { EXPECT_EQ(s.root->transparent(), 1); }},
        {"zero", "", [](SEditor& s) { s.root->setBasePlacement(SVector(0, 0, 0.5), SVector(7, 8, 9)); },
         [](SEditor& s) {
             // Only the position is cleared. The orientation of 0.5 was set beforehand to prove
             // that it is kept.
             EXPECT_NEAR(s.root->basePosition().length(), 0.0, 1e-9);
             EXPECT_NEAR(s.root->baseOrientation().z, 0.5, 1e-9);
         }},
        {"swap", "", none,
         [](SEditor& s) {
             // The second slot was empty, so the exchange leaves the main one null. s.root still
             // points to the tree, now reached through secondModel.
             EXPECT_EQ(s.editor.model, nullptr);
             EXPECT_EQ(s.editor.secondModel.model, s.root);
         }},
        // The numbers are the reduction's own: nothing is left for the base words.
        {"reduce vertex 0.5", "", none, none},
        {"reduce polygon 2 zoom in", "", none, [](SEditor&) { EXPECT_EQ(viewZoom, 2048); }},
        {"save current as ../up.arm", "Could not save file (../up.arm)", none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Built inside the loop so that its destructor restores the globals before the next row.
        // Otherwise a row such as "show normals" would change what later rows start from.
        SEditor s;
        c.before(s);
        EXPECT_EQ(s.error(c.line), c.error);
        c.check(s);
    }
}

// One editor serves all rows, since none of these lines gives it a model. The rows with an empty
// message are commands that quietly do nothing, while the others must stop with their own wording
// and not touch the null pointer.
TEST(ArticModelEditor, WithoutAModelTheCommandsThatNeedOneSaySo) {
    SEditorState state;
    CArticModelEditor editor;
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"center", "No model"},
        {"current 1", "No model"},
        {"save as fed", "No model"},
        {"set basename x", "No model"},
        {"scale 2", "No model to scale"},
        {"reorient", "No model to reorient"},
        {"cram", "No model"},
        {"convert mrgl", "convert: no model"},
        {"hull", "No model"},
        {"filelist out.txt", ""},
        {"zero", ""},
        {"align", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(cadErrorOf(editor, c.line), c.error);
    }
}

// Where the part's corners end up after a turn, in its own frame.
std::vector<float> corners(CArticModel& node) {
    // Flattens the corners into x, y, z triples, 12 numbers for one of these four-cornered parts.
    // Rounding to a thousandth hides the small noise of sines and cosines, so that vectors from
    // different routes can be compared with ==; a rounded -0 still equals 0. The node must have
    // geometry.
    std::vector<float> out;
    for (int i = 0; i < node.part()->vertexCount(); ++i) {
        const CPartVertex& v = node.part()->vertex(i);
        out.insert(out.end(),
                   {std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000, std::round(v.z * 1000) / 1000});
    }
    return out;
}

TEST(ArticModelEditor, RotateAxisIsTheQuarterTurnOfCtrlP) {
    // Two fixtures live at once here. The second saves what the first has set, and they are
    // destroyed in reverse order, so the values from before the test still come back last.
    SEditor byWord, byKey;
    byWord.editor.editModel.currentPartIndex = 1;
    EXPECT_EQ(byWord.error("rotate axis 90 0 0"), "");
    // The key acts on the part whose origin is shown, the typed word on the current part. Each
    // index is set to 1 so that both turn the wing.
    byKey.editor.editModel.showOriginIndex = 1;
    keyDown[kCadKeyCtrl] = 1;
    keyDown[kCadKeyP] = 1;
    byKey.editor.handleInput();
    // handleInput clears a key it has acted on. Without that, a key held down would turn the part
    // again on the next frame.
    EXPECT_EQ(keyDown[kCadKeyP], 0);
    EXPECT_EQ(corners(byWord.node(1)), corners(byKey.node(1)));
    // The temporary fixture lives until the end of the statement and corners returns a copy, so
    // the untouched wing can be read this way without dangling.
    EXPECT_NE(corners(byWord.node(1)), corners(SEditor().node(1))) << "it did turn";
    EXPECT_EQ(corners(byWord.node(2)), corners(SEditor().node(2))) << "the child keeps its geometry";

    SEditor noPart;
    noPart.editor.editModel.currentPartIndex = 9;
    EXPECT_EQ(noPart.error("rotate axis 90 0 0"), "Invalid current part.  Use 'set current (x)'");
    EXPECT_EQ(noPart.error("rotate h 90"), "") << "only \"axis\" turns anything";
}

TEST(ArticModelEditor, ReorientRoundsTheViewToQuarterTurnsTurnsTheModelAndClearsTheView) {
    SEditor s;
    // The view words count 65536 units to a turn, so a quarter is 16384. 20000 is 3616 past one
    // quarter and rounds to it, while a pitch of 100 rounds to none. The pitch is still cleared,
    // and the heading matches the third number of the spelled-out form.
    s.editor.heading = 20000;
    s.editor.pitch = 100;
    const std::vector<float> before = corners(s.node(0));
    EXPECT_EQ(s.error("reorient"), "");
    EXPECT_EQ(s.editor.heading, 0);
    EXPECT_EQ(s.editor.pitch, 0);
    SEditor quarter;
    EXPECT_EQ(quarter.error("reorient 0 0 90"), "");
    EXPECT_EQ(corners(s.node(0)), corners(quarter.node(0))) << "20,000 rounds to a quarter turn";
    EXPECT_NE(corners(s.node(0)), before);
}

TEST(ArticModelEditor, ReorientTakesAViewTurnedToTheEndOfItsWordAsNoTurn) {
    SEditor s;
    // The turn words wrap: half a turn of the word, then one degree back, stands at its end.
    EXPECT_EQ(s.error("rot h 11796480"), "");
    EXPECT_EQ(s.error("rot h -1"), "");
    // 11796480 degrees are 32768 turns of 65536 units, or 2^31, which wraps to INT32_MIN. One
    // degree back takes off 182 units and wraps again, to 2^31 - 182. Rounding that to the nearest
    // quarter reaches 2^31, one more than the word can hold, and 131072 quarters are whole turns,
    // so the corners must not move.
    ASSERT_EQ(s.editor.heading, INT32_MAX - 181);
    const std::vector<float> before = corners(s.node(0));
    EXPECT_EQ(s.error("reorient"), "");
    EXPECT_EQ(s.editor.heading, 0);
    EXPECT_EQ(corners(s.node(0)), before);
}

TEST(ArticModelEditor, KeysStepSwitchesAndIndexes) {
    SEditor s;
    ASSERT_EQ(s.editor.editModel.partCount, 5);
    std::vector<int> boxes;
    for (int i = 0; i < 6; ++i) {
        // Recorded before each press, so the six entries are the start and the results of five
        // presses: 0 to 4, then back to 0 once the index would reach partCount.
        boxes.push_back(s.editor.editModel.showBoxIndex);
        // Both keys are written again on every round, as the editor clears the keys it takes.
        keyDown[kCadKeyLeftShift] = 1;
        keyDown[kCadKeyB] = 1;
        s.editor.handleInput();
    }
    EXPECT_EQ(boxes, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    // Shift has to be up for the later part of the test, where B alone toggles the box instead of
    // stepping its index.
    keyDown[kCadKeyLeftShift] = 0;

    // H without Ctrl does nothing but is taken; N still works on the next frame.
    const std::vector<float> body = corners(s.node(0));
    keyDown[35] = 1;
    s.editor.handleInput();
    EXPECT_EQ(keyDown[35], 0);
    EXPECT_EQ(corners(s.node(0)), body);
    keyDown[49] = 1;
    s.editor.handleInput();
    EXPECT_EQ(s.editor.editModel.modelNameFlag, 1);

    keyDown[kCadKeyB] = 1;  // B alone toggles the box
    s.editor.handleInput();
    EXPECT_EQ(s.editor.editModel.showBoxFlag, 1);
    keyDown[31] = 1;  // S reads the size in 1/256 ft
    s.editor.handleInput();
    EXPECT_EQ(s.editor.editModel.showSizeFlag, 1);
    double x, y, z;
    s.root->getSize(x, y, z);
    // The size is kept in 1/256 units, so an extent of 8 would be stored as 2048.
    EXPECT_EQ(s.editor.modelSize[0], x * 256.0);

    keyDown[kCadKeyEsc] = 1;  // no tool: the base's Esc ends the editor
    s.editor.handleInput();
    EXPECT_EQ(s.editor.exitRequested, 1);
}

TEST(ArticModelEditor, RearTireRegionsMirrorTheLeftBoxAndEscRemovesBoth) {
    SEditor s;
    s.editor.doCommand(StringSB("add rear tires"));
    s.editor.leftTire = &s.node(1);   // the wing stands at x 5
    s.editor.rightTire = &s.node(3);  // the rudder at (0, 3, -4)
    // Step 2 is the state after both tires have been picked. Setting it together with the two
    // pointers skips the picking, which would need a rendered view and a mouse ray.
    s.editor.toolStep = 2;
    s.editor.mouseTool();
    EXPECT_EQ(s.editor.toolStep, 3);
    ASSERT_EQ(s.node(1).getDamageRegionCount(), 1);
    ASSERT_EQ(s.node(3).getDamageRegionCount(), 1);
    // These refer into the regions the tool has just added. The Esc below takes the regions out
    // again, so neither reference may be read after that point.
    const CDamageRegion& left = *s.node(1).getDamageRegion(0);
    const CDamageRegion& right = *s.node(3).getDamageRegion(0);
    EXPECT_STREQ(left.name.text(), "gleft");
    EXPECT_STREQ(right.name.text(), "gright");
    EXPECT_EQ(left.minimum.x, 0.0);
    EXPECT_EQ(left.maximum.z, 2.0);
    // The left box spans x 5..6 in the model: mirrored, -6..-5, in the rudder's frame.
    EXPECT_NEAR(right.minimum.x, -6.0, 1e-9);
    EXPECT_NEAR(right.maximum.x, -5.0, 1e-9);
    // The left box is y 0..1 and z 0..2 in the model. Taking off the rudder's place (0, 3, -4)
    // gives y from 0 - 3 = -3 and z from 0 + 4 = 4; only x is mirrored first.
    EXPECT_NEAR(right.minimum.y, -3.0, 1e-9);
    EXPECT_NEAR(right.minimum.z, 4.0, 1e-9);

    // A running tool takes Esc before the base editor sees it, and clearing the key keeps the same
    // press from also ending the editor.
    keyDown[kCadKeyEsc] = 1;
    s.editor.handleInput();
    EXPECT_EQ(keyDown[kCadKeyEsc], 0);
    EXPECT_EQ(s.editor.exitRequested, 0) << "Esc only cancelled the tool";
    EXPECT_EQ(s.editor.tool, CArticModelEditor::kPick);
    EXPECT_EQ(s.node(1).getDamageRegionCount(), 0);
    EXPECT_EQ(s.node(3).getDamageRegionCount(), 0);
}

TEST(ArticModelEditor, FrontTireRegionReachesAcrossTheCentrePlane) {
    SEditor s;
    s.editor.doCommand(StringSB("add front tire"));
    s.editor.frontTire = &s.node(1);
    // Step 1 with frontTire set is the state after the pick, so the next mouseTool call builds the
    // region.
    s.editor.toolStep = 1;
    s.editor.mouseTool();
    ASSERT_EQ(s.node(1).getDamageRegionCount(), 1);
    const CDamageRegion& front = *s.node(1).getDamageRegion(0);
    EXPECT_STREQ(front.name.text(), "gfront");
    // x 5..6 in the model becomes 5..-5, ordered: -10..0 in the wing's frame.
    EXPECT_NEAR(front.minimum.x, -10.0, 1e-9);
    EXPECT_NEAR(front.maximum.x, 0.0, 1e-9);
    // A set latch is one left click. It ends the tool and leaves the region in place, where Esc
    // would remove it.
    cadShared.leftLatch = 1;
    s.editor.mouseTool();
    EXPECT_EQ(s.editor.tool, CArticModelEditor::kPick);
    EXPECT_EQ(s.node(1).getDamageRegionCount(), 1) << "a click keeps it";
}

TEST(ArticModelEditor, TheRotationToolFollowsTheMouseAndALeftClickForgetsIt) {
    SEditor s;
    // Fixed so that a mouseX of 640 is the right edge whatever width an earlier test left;
    // SEditorState puts the old width back.
    xSize = 640;
    s.editor.editModel.currentPartIndex = 1;
    s.node(1).setRelativeOrientation(0.25, 0.5, 0.75);
    s.editor.doCommand(StringSB("measure rotation z"));
    s.editor.mouseTool();  // step 0 keeps the articulation
    EXPECT_EQ(s.editor.toolStep, 1);
    cadShared.mouseX = 640;  // the right edge
    s.editor.mouseTool();
    EXPECT_NEAR(s.editor.rotationOffset, 0.00545415, 1e-8);
    // While the tool runs, the part shows only the measured axis: x and y drop to 0 and z is the
    // kept 0.75 plus the offset. The click writes back all three kept values, so measuring leaves
    // no trace in the model.
    SVector shown;
    s.node(1).getRelativeOrientation(shown);
    EXPECT_EQ(shown.x, 0.0);
    EXPECT_EQ(shown.y, 0.0);
    EXPECT_NEAR(shown.z, 0.75 + 0.00545415, 1e-8);
    cadShared.leftLatch = 1;
    s.editor.mouseTool();
    EXPECT_EQ(s.editor.tool, CArticModelEditor::kPick);
    SVector back;
    s.node(1).getRelativeOrientation(back);
    EXPECT_EQ(back.x, 0.25);
    EXPECT_EQ(back.y, 0.5);
    EXPECT_EQ(back.z, 0.75);
}

TEST(ArticModelEditor, FileWordsWriteTheTreeAndTheFileListInTheWorkingFolder) {
    SScratchFolder here;
    SEditor s;
    EXPECT_EQ(s.error("print names tree.txt"), "");
    // One tab for each level of depth follows the number, so the flap under the wing has two. The
    // file list below has four lines for five nodes, because the pivot has no file name.
    EXPECT_EQ(here.read("tree.txt"), "0: body\n1: \twing\n2: \t\tflap\n3: \trudder\n4: \tpivot\n");
    EXPECT_EQ(s.error("filelist"), "Usage: filelist outputFileName");
    EXPECT_EQ(s.error("filelist files.txt"), "");
    EXPECT_EQ(here.read("files.txt"), "models\\body.bin\nmodels\\wing.bin\nmodels\\flap.bin\nmodels\\rudder.bin\n");
    // A path that leaves the folder ends in the fatal handler and not in a command error, so it is
    // caught with fatalMessage and not with s.error.
    EXPECT_EQ(fatalMessage([&] { s.editor.doCommand(StringSB("print names ../tree.txt")); }),
              "Can't open file for writing");
}

// Records the designer calls the words make.
struct SDesignerCalls : FakeModelTools {
    // One text for each call, in order. std::to_string prints a double with six decimals, which is
    // why 0.5 is expected as 0.500000.
    std::vector<std::string> calls;
    // Set to false to have the cram refused with a message, which the command must pass on as its
    // own error.
    bool cramOk = true;
    void weldDesignerVertices(double a, double b) override {
        calls.push_back("weld " + std::to_string(a) + " " + std::to_string(b));
    }
    void mergeDesignerPolygons(double angle) override { calls.push_back("merge " + std::to_string(angle)); }
    bool saveDesignerModel(const char* name) override {
        calls.push_back(std::string("save ") + name);
        return true;
    }
    // Records the request before deciding the outcome, so a refused cram is listed too. The words
    // are base name, fill, after-fill, levels and page width, with a final "i" for an interactive
    // run.
    bool cramDesignerModel(const SDesignerCramRequest& r, char* errorText) override {
        calls.push_back("cram " + r.baseName + " " + std::to_string(r.fillPercent) + " " + std::to_string(r.afterFill) +
                        " " + std::to_string(r.levels) + " " + std::to_string(r.pageWidth) +
                        (r.interactive ? " i" : ""));
        if (!cramOk) std::snprintf(errorText, 256, "Pages too small");
        return cramOk;
    }
};

TEST(ArticModelEditor, ReduceExportAndCramGoThroughTheDesigner) {
    SScratchFolder here;  // the parts' textures, checked before a cram
    // The size matters: 1024 bytes pass the texture check, while the 1000 bytes written at the end
    // make "cram" stop before any processing.
    here.write("art/skin.raw", std::string(1024, 'a'));
    const struct {
        const char* line;
        std::vector<std::string> calls;
        const char* error;
    } cases[] = {
        {"reduce vertex 0.5",
         {"weld 0.500000 -1.000000", "weld 0.500000 -1.000000", "weld 0.500000 -1.000000", "weld 0.500000 -1.000000"},
         ""},
        {"reduce polygon 2", {"merge 2.000000", "merge 2.000000", "merge 2.000000", "merge 2.000000"}, ""},
        {"export", {"save export.mdl"}, ""},
        {"cram", {"cram zyl 80 0 2 256"}, ""},
        {"cram 70 1 3 64", {"cram zyl 70 1 3 64"}, ""},
        {"cram i", {"cram zyl 80 0 2 256 i"}, ""},
        {"cram 70 1 3 100", {}, "cram: Texture map width must be 256, 128, 64, or 32."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Nothing passes the recorder to the editor, so it has to exist before the line runs and
        // outlive it. A new one for each row keeps calls to that row alone. The expected lists
        // show one call for each of the four parts with geometry, defaults of 80, 0, 2 and 256 for
        // a bare "cram", and no call at all for a bad page width.
        SDesignerCalls tools;
        SEditor s;
        s.editor.editModel.setBaseName("zyl");
        EXPECT_EQ(s.error(c.line), c.error);
        EXPECT_EQ(tools.calls, c.calls);
    }
    SDesignerCalls tools;
    SEditor s;
    EXPECT_EQ(s.error("cram"), "");
    EXPECT_EQ(s.editor.editModel.cramTextured, 1);
    EXPECT_EQ(s.editor.editModel.wireframe, 0);
    EXPECT_STREQ(s.node(1).fileName(), "wing.mdl") << "the parts came back from the designer";
    EXPECT_EQ(s.node(1).part()->faceCount(), 1);

    // Made while the recorder above is still alive; the later one answers, as the refused message
    // shows.
    SDesignerCalls refusing;
    refusing.cramOk = false;
    SEditor kept;
    EXPECT_EQ(kept.error("cram"), "Pages too small");
    EXPECT_EQ(kept.editor.editModel.cramTextured, 0);
    EXPECT_EQ(kept.node(1).part()->faceCount(), 1) << "a cram that failed takes nothing back";

    here.write("art/skin.raw", std::string(1000, 'a'));
    SEditor unfit;
    EXPECT_EQ(unfit.error("cram"), "All files are necessary for processing");
}

TEST(ArticModelEditor, SavedFilesLoadBackWithTheirSettings) {
    ScopedModelRegistry registry;
    // Lets the reader rebuild objects stored under this tag. It has to be registered before the
    // "load" lines below.
    registry.add(category::modl, makeTag("3dmd"), [] { return static_cast<CStreamableObject*>(new TestModel); });
    SScratchFolder here;
    SEditor s;
    s.editor.editModel.setBaseName("zyla");
    s.editor.editModel.currentPartIndex = 3;
    EXPECT_EQ(s.error("save as fed"), "");
    // The file name is the base name plus a letter for the detail level: "zyla" at level 0 gives
    // "zylah". The extension picks the format.
    EXPECT_FALSE(here.read("models/zylah.fed").empty());
    EXPECT_EQ(s.error("save as arm"), "");
    EXPECT_FALSE(here.read("models/zylah.arm").empty());

    // A plain editor, so that everything found after the load can only come from the file. The
    // globals are still looked after by s.
    CArticModelEditor fresh;
    // The mode word is always read after a ".fed" name, whatever it is: "in" is left alone.
    EXPECT_EQ(cadErrorOf(fresh, "load zylah.fed zoom in"), "Unknown command");
    EXPECT_EQ(viewZoom, 4096);
    // The error comes from the word after the mode, once loading is done, so the model and its
    // settings are in place although the line failed.
    ASSERT_NE(fresh.model, nullptr);
    EXPECT_EQ(fresh.editModel.partCount, 5);
    EXPECT_EQ(fresh.editModel.currentPartIndex, 3);
    EXPECT_STREQ(fresh.editModel.baseName, "zyla");
    EXPECT_EQ(fresh.fitRequested, 1);
    ASSERT_NE(fresh.model->findPart("rudder"), nullptr);
    EXPECT_EQ(fresh.model->findPart("rudder")->part()->vertexCount(), 4);

    CArticModelEditor armed;
    armed.doCommand(StringSB("load zylah.arm"));
    ASSERT_NE(armed.model, nullptr);
    EXPECT_EQ(armed.editModel.partCount, 5);
    EXPECT_EQ(armed.editModel.cramTextured, 1);
    EXPECT_STREQ(armed.editModel.baseName, "zyla");
}

TEST(ArticModelEditor, ALightRecordHoldsThePickedPointInThePartsFrame) {
    SScratchFolder here;
    SEditorState state;
    ScopedLayerFrame frame(32, 128, 128);
    CMini3D::resetState();
    CMini3D::setViewport(0, 0, 128, 128);  // the middle on a whole pixel
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    float left, top, right, bottom;
    CMini3D::getViewport(&left, &top, &right, &bottom);
    // A panel at z -3 facing the eye, which looks along +z at (1, 2.5) from z -20.
    CArticModel* root = new CArticModel;
    root->setPartName("body");
    auto* panel = new CArticPart;
    fillPart(*panel, {{0, 2, -3}, {0, 3, -3}, {2, 3, -3}, {2, 2, -3}}, {{0, 1, 2, 3}});
    root->setPart(panel);
    root->ComputeBoundingBox();
    CArticModelEditor editor;
    editor.model = root;
    editor.editModel.model = root;
    editor.countParts();
    // From (1, 2.5, -20) the ray through the middle of the view meets the panel at z -3, in its
    // centre. The root has no placement, so these are also the part's own coordinates, as written
    // in the file.
    CMini3D::setEyePosition(1.0, 2.5, -20.0);
    // A mouse that never moves, there because the editor reads the device through cadShared. It is
    // a local, so the pointer is set back to null once the tool is done.
    struct SStillMouse : CMouseInputDevice {
        unsigned doubleClickTime() const override { return 500; }
    } mouse;
    cadShared.mouse = &mouse;
    cadShared.mouseX = static_cast<std::int32_t>((left + right) / 2);
    cadShared.mouseY = static_cast<std::int32_t>((top + bottom) / 2);

    editor.doCommand(StringSB("add lights"));
    editor.mouseTool();  // opens the file
    ASSERT_EQ(editor.toolStep, 1);
    // The name is typed while the entry waits, the window active.
    const int active = appActive, inactive = appInactive, wait = waitWhileInactive;
    appActive = 1;
    appInactive = 0;
    waitWhileInactive = 0;
    // The feed is called when no keys are waiting, and supplies the name with Enter. It has to be
    // in place before mouseTool, which does not return until the name is entered.
    const KeyFeed previous = setKeyFeed([] {
        for (const char* c = "nav\r"; *c; ++c) pushKey(*c);
    });
    cadShared.leftLatch = 1;
    editor.mouseTool();
    setKeyFeed(previous);
    appActive = active, appInactive = inactive, waitWhileInactive = wait;
    EXPECT_EQ(cadShared.leftLatch, 0);
    // The file is read back only after Esc has closed it, since buffered text need not have
    // reached the disk before.
    keyDown[kCadKeyEsc] = 1;  // ends the tool and closes the file
    editor.handleInput();
    EXPECT_EQ(editor.lightsFile, nullptr);
    cadShared.mouse = nullptr;
    EXPECT_EQ(here.read("lights.txt"), "<floc> - location of nav\n1.00\n2.50\n-3.00\n<part> - part name\nbody\n");
}

TEST(ArticModelEditor, AsAStreamObjectItCarriesItsModelUnderAred) {
    SEditor s;
    CMemoryStream out(1u << 20, "ared", 0, CStream::kTextMode);
    s.editor.writeTo(out, nullptr, nullptr);
    // The stream's position is used as the length, because the buffer is larger than what was
    // written.
    const std::string text(out.getData(), out.tell());
    EXPECT_NE(text.find("<ared>"), std::string::npos);
    CArticModelEditor read;
    readText(read, text, "ared");
    // The model writes its tree only into model files and editor files: here it is a node.
    ASSERT_NE(read.model, nullptr);
    EXPECT_EQ(read.editModel.model, read.model);
    EXPECT_EQ(read.editModel.partCount, 1);
    EXPECT_EQ(read.borrowed, 0);

    CMemoryStream other(1u << 16, "levl", 0, CStream::kTextMode);
    // The stream's category decides: under any name but "ared" the editor writes nothing and
    // raises nothing. Under "ared" it needs a model, and an empty editor ends in the fatal
    // handler.
    s.editor.writeTo(other, nullptr, nullptr);
    EXPECT_EQ(std::string(other.getData(), other.tell()).find("ared"), std::string::npos) << "other streams: nothing";
    CArticModelEditor empty;
    CMemoryStream none(1u << 16, "ared", 0, CStream::kTextMode);
    EXPECT_EQ(fatalMessage([&] { empty.writeTo(none, nullptr, nullptr); }), "No model to save");
}

// Counts the lit pixels in a rectangle whose four edges all belong to it. Each comparison adds 0
// or 1.
int litIn(const MappedFrame& frame, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (const auto& p : frame.lit()) n += p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1;
    return n;
}

TEST(ArticModelEditor, StatusNamesTheModelAndTheToolsStep) {
    const struct {
        const char* what;
        int tool, step, cram;
        bool prompt;      // a line at (7, bottom - 44)
        bool notCrammed;  // "Not cram textured" on top + 22
    } cases[] = {
        {"resting", CArticModelEditor::kPick, 0, 0, false, true},
        {"crammed", CArticModelEditor::kPick, 0, 1, false, false},
        {"left rear tire", CArticModelEditor::kRearTires, 0, 1, true, false},
        {"front tire kept", CArticModelEditor::kFrontTire, 2, 1, true, false},
        {"front tire building", CArticModelEditor::kFrontTire, 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SEditor s;
        ScopedLayerFrame f(32, 320, 240);
        // Tool and step are set directly, without running the command, so only the drawing is
        // tested. In a frame 240 high the last row is 239, which puts the prompt line at 195.
        s.editor.tool = c.tool;
        s.editor.toolStep = c.step;
        s.editor.editModel.cramTextured = c.cram;
        s.editor.editModel.currentPartIndex = 9;  // no part: nothing at x 210
        s.editor.drawStatus();
        // "No filename" centred on the top row, "High Detail Model" below it.
        EXPECT_GT(litIn(f.frame, 125, 0, 195, 8), 0);
        // Dark pixels at the left of the same row show that the name is centred and does not start
        // at the edge.
        EXPECT_EQ(litIn(f.frame, 0, 0, 110, 8), 0);
        EXPECT_GT(litIn(f.frame, 105, 11, 215, 19), 0);
        EXPECT_EQ(litIn(f.frame, 100, 22, 220, 30) > 0, c.notCrammed);
        EXPECT_EQ(litIn(f.frame, 7, 239 - 44, 150, 239 - 36) > 0, c.prompt);
    }
}

// A command error is shown in the toolkit's box, and what follows it is not run: neither the
// rest of its line nor the rest of the macro that ran it.
struct ArticEditorErrors : edtesting::ScriptedToolkit {
    std::vector<std::string> titles;
    ArticEditorErrors() {
        // Runs each time the screen is presented. It notes the title of the top box and types a
        // space to close an error box, which would otherwise wait for good; the limit of 20 passes
        // ends a loop that fails to finish.
        screen.onPresent = [this](int pass) {
            titles.push_back(topTitle());
            if (titles.back() == "Error") type(" ");
            quitAfter(20, pass);
        };
    }
};

TEST_F(ArticEditorErrors, AnErrorShowsItsBoxAndAbandonsTheRestOfTheLineAndTheMacro) {
    SEditor s;
    s.editor.enterCommand(StringSB("CURRENT 99 ZOOM IN"));  // typed: lower-cased
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "Error");
    // Unchanged at 4096: the zoom words came after the failing "current 99" and were dropped with
    // the rest of the line.
    EXPECT_EQ(viewZoom, 4096);

    SScratchFolder here;
    // The first line succeeds and its effect stays, so part 3 is current; the second fails and the
    // third must not run.
    here.write("macros/t.mac", "select rudder\ncurrent 99\nset detail low\n");
    titles.clear();
    s.editor.enterCommand(StringSB("run macro t.mac"));
    EXPECT_EQ(s.editor.editModel.currentPartIndex, 3);
    EXPECT_EQ(s.editor.editModel.levelOfDetail, 0) << "the line after the error did not run";
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "Error");
}

}  // namespace articmodeleditor_test

namespace articmodeleditor_screen_test {

using articmodeleditor_test::SEditor;

// The lines typed while a command waits: a whole line each time the key ring runs dry, and a
// quit once they are used up, so a command that asks for more cannot hang.
std::vector<std::string> lines;
// Kept at namespace scope because the feed is a plain function and cannot carry a state of its
// own.
std::size_t linesTyped = 0;
void typeLine() {
    if (linesTyped >= lines.size()) {
        quitRequested = 1;
        return;
    }
    for (const char c : lines[linesTyped++]) pushKey(static_cast<unsigned char>(c));
}

// The commands draw outside the editor's loop, which would load the palette: this one does.
struct ArticEditorScreen : SEditorScreen {
    // Installs the feed and keeps the previous one in a single step; the destructor puts that one
    // back, so later tests do not draw from this script.
    KeyFeed previousFeed = setKeyFeed(typeLine);
    ArticEditorScreen() {
        loadVgaPalette("designer.act");
        setColorTable16();
    }
    ~ArticEditorScreen() override { setKeyFeed(previousFeed); }
    // Runs the command with the lines to type; true when it took them all and asked no more.
    static bool typed(CCad& editor, const char* command, std::vector<std::string> script) {
        lines = std::move(script);
        linesTyped = 0;
        quitRequested = 0;
        const std::string error = cadErrorOf(editor, command);
        // Three conditions in one: no error, every line used, and no request beyond the last,
        // since typeLine sets quitRequested when it is asked for more. The flag is then cleared,
        // or the next command would see a quit.
        const bool exact = error.empty() && linesTyped == lines.size() && !quitRequested;
        quitRequested = 0;
        return exact;
    }
};

TEST_F(ArticEditorScreen, PrintShowsTheTreeOneRowANodeUntilAKey) {
    SEditor s;
    const int depths[] = {0, 1, 2, 1, 1};  // body, wing, flap, rudder, pivot
    std::vector<int> numbers, nameStarts, beforeNames;
    screen.onPresent = [&](int) {
        // Only the first presented picture is measured, as later passes would append to the same
        // vectors.
        if (!numbers.empty()) return;
        for (int node = 0; node <= 5; ++node) {
            numbers.push_back(litRow(node * 11, 7, 19));
            if (node == 5) break;
            // Names are indented by 21 pixels a level: the flap, at depth 2, starts at 150 + 42 =
            // 192 on row 22. The strip just left of it has to be dark, which a missing indent
            // would not leave.
            const int nameX = 150 + 21 * depths[node];
            nameStarts.push_back(litRow(node * 11, nameX, nameX + 4));
            beforeNames.push_back(litRow(node * 11, nameX - 10, nameX));
        }
    };
    EXPECT_TRUE(typed(s.editor, "print", {" "})) << "it waited for the one key";
    ASSERT_EQ(numbers.size(), 6u);
    for (int node = 0; node < 5; ++node) {
        SCOPED_TRACE(node);
        EXPECT_GT(numbers[node], 0) << "the number at x 7 on row node x 11";
        EXPECT_GT(nameStarts[node], 0) << "the part name at x 150, indented by depth";
        EXPECT_EQ(beforeNames[node], 0);
    }
    EXPECT_EQ(numbers[5], 0) << "no row past the last node";

    CArticModelEditor empty;
    EXPECT_EQ(cadErrorOf(empty, "print"), "No model");
}

TEST_F(ArticEditorScreen, AssignAsksANameForEveryNodeDepthFirstAndAnEmptyAnswerKeepsIt) {
    SEditor s;
    std::vector<int> question;
    screen.onPresent = [&](int) {
        if (!question.empty()) return;
        for (int up : {66, 55, 44, 33}) question.push_back(litRow(kBottom - up, 210, 400));
    };
    // One answer for each of the five nodes, in number order. Enter alone keeps "wing", and Esc
    // drops the typed "mast" and still ends the entry. "Nose" keeps its capital, unlike a typed
    // command, which is lower-cased.
    EXPECT_TRUE(typed(s.editor, "assign", {"Nose\r", "\r", "aileron\r", "fin\r", "mast\x1b"}));
    EXPECT_STREQ(s.node(0).partName(), "Nose");
    EXPECT_STREQ(s.node(1).partName(), "wing");
    EXPECT_STREQ(s.node(2).partName(), "aileron");
    EXPECT_STREQ(s.node(3).partName(), "fin");
    EXPECT_STREQ(s.node(4).partName(), "pivot") << "Esc cleared what was typed";
    ASSERT_EQ(question.size(), 4u);
    for (int lit : question) EXPECT_GT(lit, 0) << "the question's three lines and the entry line";

    CArticModelEditor empty;
    // With an empty script, the first request for a key would set quitRequested and make this
    // false.
    EXPECT_TRUE(typed(empty, "assign", {})) << "without a model nothing is asked";
}

}  // namespace articmodeleditor_screen_test
