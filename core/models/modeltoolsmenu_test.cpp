// The simple model editor: its menu, the vertex edits, the scale and save questions, and the
// batch list's lines.
#include "core/models/modeltoolsmenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/models/multipartmodel.h"
#include "core/models/simplepart.h"
#include "core/models/testing/fake_model_tools.h"
#include "platform/testing/temp_folder.h"
#include "wincore/winmain.h"

namespace {

// Each question takes the front answer of its own queue, and an empty queue cancels, so an
// unscripted question can't block a test. What was asked is recorded for the checks, including
// cancelled questions.
struct EditorTools : FakeModelTools {
    std::deque<std::string> fileNames;  // chooser and save answers in turn; none cancels
    std::deque<std::vector<double>> vectors;
    std::deque<int> keys;  // menu keys in turn; Esc when none
    std::vector<std::string> titles, errors, statuses;
    std::vector<std::vector<std::string>> menus;

    // The title is recorded before the queue is looked at, so a cancelled question still shows up
    // in titles. The answer is cut to 255 characters and a closing zero, so the caller's buffer
    // must hold 256 bytes.
    bool answerName(const char* title, char* name) {
        titles.emplace_back(title);
        if (fileNames.empty()) return false;
        std::snprintf(name, 256, "%s", fileNames.front().c_str());
        fileNames.pop_front();
        return true;
    }
    bool chooseFile(const char* title, const char*, const char*, char* name) override {
        return answerName(title, name);
    }
    bool askFileName(const char* title, const char*, const char*, char* name) override {
        // Taken before answerName writes over the same buffer; afterwards the editor's own
        // proposal would be lost.
        proposedName = name;
        return answerName(title, name);
    }
    bool inputVector(const char* prompt, double v[3]) override {
        prompts.emplace_back(prompt);
        if (vectors.empty()) return false;
        // The loop reads indices 0 to 2 unchecked, so a scripted vector needs three values.
        for (int k = 0; k < 3; ++k) v[k] = vectors.front()[static_cast<std::size_t>(k)];
        vectors.pop_front();
        return true;
    }
    void showError(const char* text) override { errors.emplace_back(text); }
    void showStatus(const char* text) override { statuses.emplace_back(text); }
    int menuKey(const std::vector<std::string>& lines) override {
        menus.push_back(lines);
        // Esc ends run() only when it is accepted: over a changed model a test must also queue an
        // answer to the save question, or the loop would keep getting Esc and refusing it.
        if (keys.empty()) return 27;
        const int key = keys.front();
        keys.pop_front();
        return key;
    }
    std::string proposedName;
};

// A two-part model: a triangle spanning x 0..4, y 1..3, z 0..2 over two frames (the second
// moved by +10 in x), and one spanning x -2..0, y 1..2.
const char* const kModel =
    "C3DModel\n4\n2\n0,50\nwing\n1\n"
    "1\n3,2,1,0\nv1\n1,1,32,0,0,wing.raw\n\"\"\n"
    "0,1,0,0,0,1,0,0\n4,1,0,0,0,1,1,0\n0,3,2,0,0,1,0,1\n"
    "10,1,0,0,0,1,0,0\n14,1,0,0,0,1,1,0\n10,3,2,0,0,1,0,1\n0,1,2\n"
    "tail\n1\n"
    "1\n3,1,1,0\nv1\n1,1,32,0,0,wing.raw\n\"\"\n"
    "-2,1,0,0,0,1,0,0\n0,1,0,0,0,1,1,0\n-2,2,0,0,0,1,0,1\n0,1,2\n";

// Each test starts with the two-part model loaded through the menu's own key 1, from a temporary
// folder made current. Member order matters: current needs the folder's path, and the editor keeps
// a pointer to model, so both come after what they use and are destroyed before it.
class SimpleEditor : public ::testing::Test {
protected:
    SimpleEditor() : current(folder.path()) {
        folder.write("models/plane.smf", kModel);
        // The name has to be queued before the key, since the load question takes its answer from
        // this queue and would otherwise be cancelled.
        tools.fileNames.push_back("plane.smf");
        editor.handleKey('1');
    }
    // The cast is unchecked, so this works only for parts that really are CSimpleModelPart.
    CSimpleModel& part(int i) { return static_cast<CSimpleModelPart*>(editor.model().part(i))->model; }
    TempFolder folder;
    ScopedCurrentFolder current;
    EditorTools tools;
    C3DModel model;
    CSimpleModelEditor editor{model};
};

TEST_F(SimpleEditor, TheMenuShowsTheEditingEntriesOnlyWithParts) {
    C3DModel none;
    CSimpleModelEditor empty(none);
    const std::vector<std::string> bare = {"Simple model editor", "Current model : None", "1. Load model",
                                           "3. Import S3D", "Z. Batch import"};
    EXPECT_EQ(empty.menuLines(), bare);
    ASSERT_EQ(editor.model().partCount(), 2);
    const std::vector<std::string> lines = editor.menuLines();
    // Ten more lines than the five of an editor without parts.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[1], "Current model : plane.smf");
    EXPECT_EQ(lines[3], "2. Save model");
    EXPECT_EQ(lines[13], "R. Re-process model vertices");
    EXPECT_FALSE(editor.changed()) << "a load clears the changed flag";
}

TEST_F(SimpleEditor, VertexEditsReachEveryFrameOfEveryPart) {
    SVector minimum, maximum;
    editor.modelBounds(minimum, maximum);
    // The low end comes from the tail part (-2), the high end from the wing's second frame (4 + 10
    // = 14), so missing either a part or a frame would fail here.
    EXPECT_EQ(minimum.x, -2.0);
    EXPECT_EQ(maximum.x, 14.0) << "the bounds include every frame";

    tools.statuses.clear();
    // The box is x -2..14, y 1..3, z 0..2 with its middle at 6, 2, 1. Taking that off each vertex
    // gives x -8..8, y -1..1 and z -1..1.
    editor.handleKey('C');
    EXPECT_EQ(tools.statuses, std::vector<std::string>{"Centering model..."});
    editor.modelBounds(minimum, maximum);
    EXPECT_EQ(minimum.x, -8.0);
    EXPECT_EQ(maximum.x, 8.0);
    EXPECT_EQ(minimum.y, -1.0);
    EXPECT_EQ(maximum.z, 1.0);
    EXPECT_TRUE(editor.changed());

    // Centring left the lowest y at -1, so the whole model rises by 1 and y becomes 0..2.
    editor.handleKey('G');
    editor.modelBounds(minimum, maximum);
    EXPECT_EQ(minimum.y, 0.0);
    EXPECT_EQ(maximum.y, 2.0);

    // The bias adds to what the earlier steps left: x starts at -8 + 1 = -7 and y at 0 + 2 = 2.
    tools.vectors.push_back({1.0, 2.0, 3.0});
    editor.handleKey('B');
    EXPECT_EQ(tools.prompts.back(), "Enter bias value x,y,z");
    editor.modelBounds(minimum, maximum);
    EXPECT_EQ(minimum.x, -7.0);
    EXPECT_EQ(minimum.y, 2.0);
    // Frame 1 moved as well, and each part's own bounds follow.
    EXPECT_EQ(part(0).getVertexList(1)[0].x, 10.0f - 6.0f + 1.0f);
    // The part's stored box is read directly, not through modelBounds, to show that the edits
    // renew it.
    EXPECT_EQ(part(1).boundsMin[0], -2.0 - 6.0 + 1.0);
    EXPECT_EQ(part(0).meshState, 0u);
}

TEST_F(SimpleEditor, TheScaleDialogScalesToASizeAnAxisOrByFactors) {
    struct Case {
        int row;
        std::vector<double> answer;  // a number, or a vector for the last row
        SVector extent;              // of the whole model after scaling (16 x 2 x 2 before)
        std::string prompt;
    };
    // From 16 x 2 x 2: width 32 is factor 2 on all axes (32, 4, 4), height 1 on row 4 halves y
    // alone (16, 1, 2), 0.5 halves everything (8, 1, 1), and 1, 2, 3 multiply each axis by its own
    // factor (16, 4, 6).
    const Case cases[] = {
        {0, {32.0}, {32, 4, 4}, "Enter desired object width:"},
        {4, {1.0}, {16, 1, 2}, "Enter desired object height:"},
        {6, {0.5}, {8, 1, 1}, "Enter uniform scale factor:"},
        {7, {1.0, 2.0, 3.0}, {16, 4, 6}, "Enter x,y,z scale factors:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A new model and editor for each case keep one scaling from adding to the next and start
        // the remembered row at 7 again.
        C3DModel freshModel;
        CSimpleModelEditor fresh(freshModel);
        tools.fileNames.push_back("plane.smf");
        fresh.handleKey('1');
        tools.shown.clear();
        tools.picks.push_back(c.row);
        // Of these cases only row 7 asks for a vector. An answer in the wrong queue would leave
        // the question cancelled and the model unscaled.
        if (c.row == 7)
            tools.vectors.push_back(c.answer);
        else
            tools.numbers.push_back(c.answer[0]);
        fresh.handleKey('S');
        ASSERT_EQ(tools.shown.size(), 1u);
        EXPECT_EQ(tools.shown[0].startRow, 7) << "the cursor starts on the last choice";
        // Searching backwards from position 0 can match only at the start, so this checks the
        // title's beginning and leaves the rest free.
        EXPECT_EQ(tools.shown[0].title.rfind("Current dimensions (includes all frames)\nX:  -2.00 ...  14.00 = 16 (width)\n", 0),
                  0u)
            << tools.shown[0].title;
        const std::string& prompt = tools.prompts.back();
        // Only the end of the prompt is compared, so text in front of it may differ.
        EXPECT_EQ(prompt.substr(prompt.size() - c.prompt.size()), c.prompt);
        SVector minimum, maximum;
        fresh.modelBounds(minimum, maximum);
        EXPECT_NEAR(maximum.x - minimum.x, c.extent.x, 1e-5);
        EXPECT_NEAR(maximum.y - minimum.y, c.extent.y, 1e-5);
        EXPECT_NEAR(maximum.z - minimum.z, c.extent.z, 1e-5);
    }
}

TEST(ScaleDialog, AFlatModelCannotBeScaledToASizeAndACancelKeepsTheChoice) {
    EditorTools tools;
    SVector scale(1, 1, 1);
    int last = 7;
    // Row 1 works on y, which runs from 1 to 1: an extent of 0 has no factor that would make it 5.
    tools.picks.push_back(1);
    tools.numbers.push_back(5.0);
    EXPECT_FALSE(askScale(SVector(0, 1, 0), SVector(3, 1, 2), scale, last));
    EXPECT_EQ(tools.errors, std::vector<std::string>{"Nothing to scale, or model is flat!"});
    EXPECT_EQ(tools.proposed.back(), 0.0) << "the current extent is proposed";
    EXPECT_FALSE(askScale(SVector(0, 1, 0), SVector(3, 1, 2), scale, last)) << "cancelled";
    // The row stays from the first call, although that call failed, and the cancelled second call
    // leaves it alone.
    EXPECT_EQ(last, 1);
}

TEST_F(SimpleEditor, EscapeWithChangesAsksAndCancellingKeepsTheEditorOpen) {
    // The lowest y is 1, so the ground bias moves the model down by 1 and sets the changed flag.
    editor.handleKey('G');
    ASSERT_TRUE(editor.changed());
    EXPECT_TRUE(editor.handleKey(27)) << "the question was cancelled";
    ASSERT_FALSE(tools.shown.empty());
    EXPECT_EQ(tools.shown.back().title, "Save changes to\nplane.smf?");
    EXPECT_EQ(tools.shown.back().rows, (std::vector<std::string>{"Yes, save it first", "No, don't save it"}));

    // Yes: the save question proposes the name as .smf and writes the model.
    tools.picks.push_back(0);
    tools.fileNames.push_back("moved.smf");
    EXPECT_FALSE(editor.handleKey(27));
    EXPECT_EQ(tools.proposedName, "plane.smf");
    EXPECT_EQ(editor.fileName(), "moved.smf");
    EXPECT_FALSE(editor.changed());
    EXPECT_TRUE(std::filesystem::exists("models/moved.smf"));

    // A second model reads the file back, so the check covers what was written and not what the
    // editor still holds.
    C3DModel reread;
    reread.load("moved.smf");
    SVector minimum, maximum;
    reread.getBounds(minimum, maximum);
    EXPECT_EQ(minimum.y, 0.0) << "the ground bias was saved";

    // Without changes Esc leaves at once; "No" leaves without saving.
    EXPECT_FALSE(editor.handleKey(27));
    editor.handleKey('G');
    // Without a file name the question uses its other wording, which has no name to put in.
    editor.setFileName("");
    tools.picks.push_back(1);
    EXPECT_FALSE(editor.handleKey(27));
    EXPECT_EQ(tools.shown.back().title, "You have made changes to this model.  Save it first?");
}

TEST_F(SimpleEditor, PartSwitchesAndTheRunLoop) {
    // Row 1 switches the tail off, row 1 again switches it on, and -1 closes the list. The list is
    // shown anew after each toggle, hence at least three entries in shown.
    tools.picks = {1, 1, -1};
    editor.handleKey('9');
    ASSERT_GE(tools.shown.size(), 3u);
    EXPECT_EQ(tools.shown[0].rows, (std::vector<std::string>{"wing\tOn", "tail\tOn"}));
    EXPECT_EQ(tools.shown[1].rows[1], "tail\tOff");
    EXPECT_TRUE(editor.model().isEnabled(1)) << "toggled twice";

    // The loop draws the menu, takes keys upper-cased and ends on an accepted Esc.
    tools.menus.clear();
    // The lower-case c reaches the centring only if run() upper-cases it. Centring changes the
    // model, so Esc needs the pick queued below, row 1, to leave without saving.
    tools.keys = {'c', 27};
    tools.picks = {1};
    editor.run();
    EXPECT_EQ(tools.menus.size(), 2u);
    EXPECT_EQ(tools.statuses.back(), "Centering model...");
}

TEST(BatchList, LinesGiveNameCramAndHeight) {
    struct Case {
        const char* line;
        bool ok;
        const char* name;
        int cram;
        float height;
    };
    // The third line covers two rules: the blank after the name is trimmed, and the dot in the
    // folder name is not taken for an extension, so .s3d is still added. A negative cram size is
    // accepted, while a missing field or a word in place of a number refuses the line.
    const Case cases[] = {
        {"plane\t0\t30", true, "plane.s3d", 0, 30.0f},
        {"C:\\models\\jet.s3d\t256\t12.5", true, "C:\\models\\jet.s3d", 256, 12.5f},
        {"dir.v2\\tree \t-1\t0", true, "dir.v2\\tree.s3d", -1, 0.0f},
        {"plane\t0", false, "", 0, 0.0f},
        {"plane", false, "", 0, 0.0f},
        {"plane\tbig\t3", false, "", 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SBatchLine line;
        ASSERT_EQ(parseBatchLine(c.line, line), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.cramSize, c.cram);
        EXPECT_EQ(line.height, c.height);
    }
    // A 600-character name makes the whole line refused, even though its two numbers are good.
    SBatchLine tooLong;
    EXPECT_FALSE(parseBatchLine((std::string(600, 'a') + "\t0\t1").c_str(), tooLong));
}

}  // namespace

namespace {

// The viewer's keys, pressed into the key table as the window would.
struct ViewerKeys : SimpleEditor {
    // keyDown is shared by the whole program, so a key left down here would act in the next test.
    ~ViewerKeys() override {
        for (int code : used) keyDown[code] = 0;
    }
    // Keys add to those already down. Each code is remembered so that release and the destructor
    // can lift it.
    void press(std::initializer_list<int> codes) {
        for (int code : codes) {
            keyDown[code] = 1;
            used.push_back(code);
        }
    }
    void release() {
        for (int code : used) keyDown[code] = 0;
    }
    std::vector<int> used;
};

TEST_F(ViewerKeys, FramesStayWithinPartZerosFramesAndEscapeLeaves) {
    SViewerState s;
    // Part 0 has two frames: '.' steps to frame 1 and no further; ',' back to 0 and no further.
    for (int i = 0; i < 3; ++i) {
        // The key is set again on each pass because viewerKeys clears a single-step key when it
        // acts on it.
        press({52});
        ASSERT_TRUE(editor.viewerKeys(s, 0.0));
    }
    EXPECT_EQ(s.frame, 1);
    for (int i = 0; i < 3; ++i) {
        press({51});
        editor.viewerKeys(s, 0.0);
    }
    EXPECT_EQ(s.frame, 0);
    // A one-frame model keeps frame 0 whatever is pressed.
    folder.write("models/one.smf",
                 "C3DModel\n4\n1\n0,50\ntail\n1\n1\n3,1,1,0\nv1\n1,1,32,0,0,wing.raw\n\"\"\n"
                 "-2,1,0,0,0,1,0,0\n0,1,0,0,0,1,1,0\n-2,2,0,0,0,1,0,1\n0,1,2\n");
    C3DModel oneModel;
    CSimpleModelEditor single(oneModel);
    tools.fileNames.push_back("one.smf");
    single.handleKey('1');
    ASSERT_EQ(single.model().partCount(), 1);
    SViewerState one;
    // With one frame both limits are 0, so neither key can move the index.
    press({52});
    single.viewerKeys(one, 0.0);
    press({51});
    single.viewerKeys(one, 0.0);
    EXPECT_EQ(one.frame, 0);

    press({38, 2});
    editor.viewerKeys(s, 0.0);
    EXPECT_TRUE(s.lightBox);
    EXPECT_TRUE(s.tripod);
    // Esc is looked at before the other keys, so it ends the pass whatever else is down.
    press({1});
    EXPECT_FALSE(editor.viewerKeys(s, 0.0));
}

TEST_F(ViewerKeys, CtrlMovesAndTurnsTheModelAndShowsTheTripod) {
    SViewerState s;
    SVector before, after, unused;
    editor.modelBounds(before, unused);
    press({29, 77});  // Ctrl + Right for half a second: 2.5 units
    editor.viewerKeys(s, 0.5);
    release();
    editor.modelBounds(after, unused);
    EXPECT_NEAR(after.x - before.x, 2.5, 1e-5);
    EXPECT_TRUE(s.tripod);
    EXPECT_TRUE(editor.changed());
    // 5 units a second, times 5 for Shift, times 0.1 seconds is 2.5 again. The first move was
    // along x only, so the y in before is still the right start.
    press({29, 42, 16});  // with Shift five times as fast, up
    editor.viewerKeys(s, 0.1);
    release();
    editor.modelBounds(after, unused);
    EXPECT_NEAR(after.y - before.y, 2.5, 1e-5);

    // Ctrl + Del turns the model a quarter about y: its x extent becomes its z extent.
    SVector low, high;
    editor.modelBounds(low, high);
    const double width = high.x - low.x;
    press({29, 83});
    // Zero seconds still gives the full quarter turn: turns count presses, moves count time.
    editor.viewerKeys(s, 0.0);
    release();
    editor.modelBounds(low, high);
    EXPECT_NEAR(high.z - low.z, width, 1e-4);
    // While Ctrl is held the viewing keys do nothing.
    press({29, 52});
    // The Ctrl branch returns before the frame keys are read.
    editor.viewerKeys(s, 0.0);
    EXPECT_EQ(s.frame, 0);
}

// The viewer returns before its first drawing call, so this needs no window.
TEST(ModelViewer, NothingToSpinWithoutParts) {
    EditorTools tools;
    C3DModel empty;
    empty.viewer();
    EXPECT_EQ(tools.errors, std::vector<std::string>{"Nothing to spin!"});
}

}  // namespace
