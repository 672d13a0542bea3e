/*
 * Drives the base editor through small derived editors and compares its public fields and the
 * shared words with worked numbers. Plain command tests call doCommand or cadErrorOf directly;
 * macro tests first write files that runMacro reads back; screen tests run on a scripted toolkit
 * whose present hook feeds keys while a modal loop is running. The zoom and cadShared are global,
 * so the fixtures give each test its own starting values before an editor is built.
 */
#include "shape/cad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/input/mouse.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "shape/modeleditor.h"
#include "shape/testing/scripted_toolkit.h"
#include "shape/testing/cad_testing.h"
#include "support/testing/scoped_value.h"
#include "wincore/winmain.h"

namespace {

// The smallest editor: it counts its draws and the lines it is handed.
class CTestCad : public CCad {
public:
    void drawObject() override { ++draws; }
    // The line is stored before the base interprets it, so a line that ends in a command error is
    // recorded too.
    void doCommand(StringSB line) override {
        lines.emplace_back(line.text());
        CCad::doCommand(line);
    }
    int draws = 0;
    std::vector<std::string> lines;
};



struct CadCommands : ::testing::Test {
    // The editor is declared last on purpose: it is built after both globals have their starting
    // values and destroyed before either guard goes, so its destructor still works on this test's
    // cadShared.
    ScopedValue<std::int32_t> zoom{viewZoom, 32768};
    ScopedValue<SCadShared> shared{cadShared, SCadShared{}};
    CTestCad cad;
};

TEST_F(CadCommands, ViewWordsConvertAsTheInterpreterTruncates) {
    struct Case {
        const char* line;
        std::int32_t startZoom;
        std::int32_t zoom, pitch, bank, heading, x, y, z;
    };
    // Halving 300 gives 150, which stops at 256; 1001 halves to 500; doubling 10,000,000 stops at
    // 16,777,216. Fractions go before scaling: 90.9 becomes 90 and then 16384, -3.9 becomes -3 and
    // then -768. Ten degrees are 1820.4 units, cut to 1820. 23,592,960 degrees are 65,536 whole
    // turns, exactly 2^32 units, so the angle wraps to 0; a double as large as 1e300 is also a
    // multiple of 2^32.
    const Case cases[] = {
        {"zoom in", 300, 256, 0, 0, 0, 0, 0, 0},
        {"zoom in", 1001, 500, 0, 0, 0, 0, 0, 0},
        {"zoom out", 10000000, 16777216, 0, 0, 0, 0, 0, 0},
        {"rotate h 90", 1000, 1000, 0, 0, 16384, 0, 0, 0},
        {"rotate heading 90.9", 1000, 1000, 0, 0, 16384, 0, 0, 0},
        {"rot h 10", 1000, 1000, 0, 0, 1820, 0, 0, 0},
        {"rot h -1", 1000, 1000, 0, 0, -182, 0, 0, 0},
        {"rot p 45", 1000, 1000, 8192, 0, 0, 0, 0, 0},
        {"rot bank -90", 1000, 1000, 0, -16384, 0, 0, 0, 0},
        {"move z 2.5", 1000, 1000, 0, 0, 0, 0, 0, 512},
        {"move x -3.9", 1000, 1000, 0, 0, 0, -768, 0, 0},
        {"move y 1 extra words", 1000, 1000, 0, 0, 0, 0, 256, 0},
        {"// x", 1000, 1000, 0, 0, 0, 0, 0, 0},
        // Numbers past the words: angles wrap, positions stop at the ends; no number is 0.
        {"rot h 23592960", 1000, 1000, 0, 0, 0, 0, 0, 0},
        {"rot h 1e300", 1000, 1000, 0, 0, 0, 0, 0, 0},
        {"move x 1e30", 1000, 1000, 0, 0, 0, 2147483647, 0, 0},
        {"move y nan", 1000, 1000, 0, 0, 0, 0, 0, 0},
        {"", 1000, 1000, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The rotate and move words add to the view, so each row needs its own editor to start
        // from zero. The zoom is global and has to be set again for each row.
        CTestCad fresh;
        viewZoom = c.startZoom;
        fresh.doCommand(c.line);
        EXPECT_EQ(viewZoom, c.zoom) << c.line;
        EXPECT_EQ(fresh.pitch, c.pitch) << c.line;
        EXPECT_EQ(fresh.bank, c.bank) << c.line;
        EXPECT_EQ(fresh.heading, c.heading) << c.line;
        EXPECT_EQ(fresh.x, c.x) << c.line;
        EXPECT_EQ(fresh.y, c.y) << c.line;
        EXPECT_EQ(fresh.z, c.z) << c.line;
    }
}

TEST_F(CadCommands, ErrorsCarryTheirMessagesWithTheOffendingToken) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The second word is checked separately from the first, so a missing one and a wrong one give
    // the same zoom message. "//x" is a single token and therefore no comment, unlike "// x" in
    // the table above. Upper case fails because doCommand compares words as they come; only typed
    // lines are lower-cased beforehand.
    const Case cases[] = {
        {"zoom sideways", "zoom: Usage zoom (in | out)"},
        {"zoom", "zoom: Usage zoom (in | out)"},
        {"rotate roll 5", "rotate: syntax error at token (roll)"},
        {"move w 1", "move: unknown axis (w)"},
        {"palette", "Usage: palette filename.act"},
        {"//x", "Unknown command"},
        {"ZOOM IN", "Unknown command"},
        {"frobnicate", "Unknown command"},
        {"run macro", "Could not open macro file "},
        {"run macro missing.mac", "Could not open macro file missing.mac"},
    };
    for (const Case& c : cases) EXPECT_EQ(cadErrorOf(cad, c.line), c.message) << c.line;
    // Second words the table does not name are ignored.
    for (const char* quiet : {"run editor", "use keyboard", "return keyboard", "return mouse"})
        EXPECT_EQ(cadErrorOf(cad, quiet), "") << quiet;
}

TEST_F(CadCommands, SwitchesAndExit) {
    cad.doCommand("axes");
    EXPECT_EQ(cad.showAxes, 0);
    cad.doCommand("axes");
    EXPECT_EQ(cad.showAxes, 1);
    EXPECT_EQ(cad.exitRequested, 0);
    cad.doCommand("exit");
    EXPECT_EQ(cad.exitRequested, 1);
}

TEST_F(CadCommands, AResetViewSavesTheZoomAndStandsBack) {
    viewZoom = 4444;
    // Nonzero values show that the reset clears the fields rather than finding them at zero. The
    // distance it sets, -262144, is 1024 units of 256 behind the origin.
    cad.heading = cad.x = 7;
    cad.resetView();
    EXPECT_EQ(cad.savedZoom, 4444);
    EXPECT_EQ(viewZoom, 32768);
    EXPECT_EQ(cad.z, -262144);
    EXPECT_EQ(cad.heading, 0);
    EXPECT_EQ(cad.x, 0);
}

TEST_F(CadCommands, AViewFitRaisesTheRadiusTo2560) {
    ScopedDrawState drawState;
    ySize = 480;
    setClipWindow(0, 0, 639, 479);
    // Fits a new editor to the radius and returns the z it ends at. It also checks that the
    // request and its radius are used up, so that a later frame does not fit the view a second
    // time.
    auto fitted = [&](std::int32_t radius) {
        CTestCad fresh;
        fresh.requestViewFit(radius);
        EXPECT_EQ(fresh.fitRequested, 1);
        fresh.applyViewFit();
        EXPECT_EQ(fresh.fitRequested, 0);
        EXPECT_EQ(fresh.fitRadius, 0);
        return fresh.z;
    };
    // 240 is half of the 480-line screen. Radii 100 and 2560 must land on the same distance
    // because the first is raised to the second, while 5120 lies above that floor and keeps its
    // own distance.
    EXPECT_EQ(fitted(100), -perspectiveY(240, 2560));
    EXPECT_EQ(fitted(2560), fitted(100));
    EXPECT_EQ(fitted(5120), -perspectiveY(240, 5120));
    EXPECT_NE(fitted(5120), fitted(2560));
    CTestCad none;
    none.requestViewFit(0);
    none.applyViewFit();
    EXPECT_EQ(none.z, 0) << "a zero radius fits nothing";
}

TEST_F(CadCommands, TheModelEditorPassesWhatItDoesNotUseToTheBase) {
    struct Editor : CModelEditor {
        void drawObject() override {}
    } editor;
    // Each switch starts at the opposite of what the first line that touches it leaves behind, so
    // an ignored word would show up as an unchanged value.
    ScopedValue<std::int32_t> normals(showNormals, 0), white(whiteFaces, 0), wire(wireframe, 1), size(normalSize, 256);
    viewZoom = 1000;
    // One line carries words for both interpreters: the model editor uses "show normals" and the
    // base gets "zoom in", which halves 1000 to 500.
    editor.doCommand("show normals zoom in");
    EXPECT_EQ(showNormals, 1);
    EXPECT_EQ(viewZoom, 500);
    EXPECT_EQ(cadErrorOf(editor, "hide normals x"), "Unknown command");
    EXPECT_EQ(showNormals, 0) << "the switch is set before the rest fails";
    editor.doCommand("show white");
    EXPECT_EQ(whiteFaces, 1);
    // 2.7 is cut to 2 and scaled by 256 to 512; the leftover "axes" then reaches the base and
    // switches the axes from 1 to 0.
    editor.doCommand("set normalsize 2.7 axes");
    EXPECT_EQ(normalSize, 512);
    EXPECT_EQ(editor.showAxes, 0);
    editor.doCommand("wireframe");
    EXPECT_EQ(wireframe, 0);
    EXPECT_EQ(cadErrorOf(editor, "show sideways"), "Unknown command") << "show with another word uses nothing";
}

// ---- macros ----

struct CadMacros : CadCommands {};

TEST_F(CadMacros, EveryLineRunsOnceAndMacroLinesKeepTheirCase) {
    writeCadFile("macros/two.mac", "zoom in\n// a comment\n\nrotate h 90\n");
    viewZoom = 4000;
    cad.runMacro("two.mac", 0);
    // Comment and blank lines go through doCommand like the others, and the newline at the end of
    // the file does not produce a fifth, empty line.
    EXPECT_EQ(cad.lines, (std::vector<std::string>{"zoom in", "// a comment", "", "rotate h 90"}));
    EXPECT_EQ(viewZoom, 2000);
    EXPECT_EQ(cad.heading, 16384);
    EXPECT_TRUE(std::filesystem::exists("macros/error.log"));

    writeCadFile("macros/empty.mac", "");
    cad.lines.clear();
    cad.runMacro("empty.mac", 0);
    EXPECT_TRUE(cad.lines.empty());

    // enterCommand lower-cases what is typed, but runMacro passes its lines on as they stand, so
    // an upper-case word in a macro is unknown.
    writeCadFile("macros/upper.mac", "ZOOM IN\n");
    EXPECT_EQ(cadErrorOf(cad, "run macro upper.mac"), "Unknown command");
}

TEST_F(CadMacros, AnErrorAbandonsTheRestOfTheMacroAndTheMacrosThatRanIt) {
    writeCadFile("macros/inner.mac", "zoom in\nbogus\nzoom in\n");
    // The outer macro's own "zoom in" must not run: the error passes through both runMacro calls.
    // Of three possible halvings of 8000 only the first happens, and the depth count has to unwind
    // on the way out.
    writeCadFile("macros/outer.mac", "run macro inner.mac\nzoom in\n");
    viewZoom = 8000;
    EXPECT_EQ(cadErrorOf(cad, "run macro outer.mac"), "Unknown command");
    EXPECT_EQ(viewZoom, 4000) << "only the line before the error ran";
    EXPECT_EQ(cadShared.macroDepth, 0);
}

TEST_F(CadMacros, AMacroThatRunsItselfIsRefusedPastSixteenDeep) {
    writeCadFile("macros/self.mac", "move x 1\nrun macro self.mac\n");
    EXPECT_EQ(cadErrorOf(cad, "run macro self.mac"), "Could not open macro file self.mac");
    // Every level moves x by one unit before it runs itself, so x counts the levels that ran: 16 x
    // 256 = 4096. The next level is refused with the message that a missing file gives.
    EXPECT_EQ(cad.x, 256 * kCadMaxMacroDepth);
    EXPECT_EQ(cadShared.macroDepth, 0);
}

TEST_F(CadMacros, ALongLineIsReadAs254CharactersAndTheRestAsTheNextLine) {
    // Three characters of "// " and 251 of filler make exactly 254, so the reader's limit falls
    // right before "zoom in". Had the two been joined, the comment would have swallowed the
    // command and the zoom would have stayed at 1000.
    const std::string comment = "// " + std::string(kCadMacroLineLength - 3, 'c');
    writeCadFile("macros/long.mac", comment + "zoom in\n");
    viewZoom = 1000;
    cad.runMacro("long.mac", 0);
    ASSERT_EQ(cad.lines.size(), 2u);
    EXPECT_EQ(cad.lines[0], comment);
    EXPECT_EQ(viewZoom, 500);
}

// ---- the mouse ----

class CFakeMouse : public CMouseInputDevice {
public:
    unsigned doubleClickTime() const override { return 500; }
    void getState(std::int32_t& outX, std::int32_t& outY, std::int32_t& outButtons) override {
        // The fixed, nonzero position shows that pollMouse asked the device, because the shared
        // position starts at 0.
        outX = 100;
        outY = 50;
        outButtons = buttons;
    }
};

TEST_F(CadCommands, TheMouseLatchesStayUntilClearedOrSeenReleased) {
    CFakeMouse mouse;
    // "use mouse" takes the device found in currentMouseDevice, so this has to be set first. The
    // fake is declared before the editor and outlives it, which the editor's destructor needs when
    // it hands the device back.
    ScopedValue<CMouseInputDevice*> current(currentMouseDevice, &mouse);
    {
        CTestCad editor;
        editor.doCommand("use mouse");
        EXPECT_EQ(cadShared.mouse, &mouse);
        EXPECT_EQ(mouse.feedsDesktop, 0);
        mouse.addEvent(kMouseLeft, 1);
        editor.pollMouse();
        EXPECT_EQ(cadShared.mouseX, 100);
        EXPECT_EQ(editor.isLeftButtonDown(), 1);
        EXPECT_EQ(editor.isRightButtonDown(), 0);
        editor.clearLeftButton();
        editor.pollMouse();
        EXPECT_EQ(editor.isLeftButtonDown(), 0) << "held, unchanged: the cleared latch stays clear";
        // Three events arrive between two polls and leave both buttons up. The right button was
        // pressed in between, yet its latch ends clear because the release came last.
        mouse.addEvent(kMouseRight, 1);
        mouse.addEvent(kMouseLeft, 0);
        mouse.addEvent(kMouseRight, 0);
        editor.pollMouse();
        EXPECT_EQ(editor.isRightButtonDown(), 0) << "seen pressed, then released";
        mouse.addEvent(kMouseRight, 1);
        editor.pollMouse();
        EXPECT_EQ(editor.isRightButtonDown(), 1);
        editor.doCommand("use mouse");  // already in use: nothing
        EXPECT_EQ(cadShared.mouse, &mouse);
    }
    EXPECT_EQ(cadShared.mouse, nullptr) << "the editor gives the mouse back when it goes";
    EXPECT_EQ(mouse.feedsDesktop, 1);
}

// ---- the screen ----

struct CadScreen : edtesting::ScriptedToolkit {
    ScopedValue<std::int32_t> zoom{viewZoom, 32768};
    ScopedValue<SCadShared> shared{cadShared, SCadShared{}};
    CadScreen() {
        std::string palette;
        // Entry i is the grey (i, i, i), so the 256 entries differ and entry 248, used for the
        // overlay text, is far from black.
        for (int i = 0; i < 256; ++i) palette += std::string(3, static_cast<char>(i));
        palette[3] = 0, palette[4] = 8, palette[5] = 0;  // entry 1: the first green
        writeCadFile("art/designer.act", palette);
        std::filesystem::create_directories("fog");
    }
};

TEST_F(CadScreen, TheCrossHairPulsesGreenInStepsOfEight) {
    CTestCad cad;
    std::vector<std::int32_t> levels;
    // Draw 31 reaches 248. Draw 32 would reach 256, so it is held at 255 and the step turns to -8;
    // draw 33 gives 247. The index uses level / 8, which stays within 0 to 31.
    for (int i = 0; i < 34; ++i) {
        cad.drawCursor();
        levels.push_back(cadShared.crossLevel);
        EXPECT_EQ(colorIndex, quickMap[(cadShared.crossLevel / 8) * 32]);
    }
    EXPECT_EQ(levels[0], 8);
    EXPECT_EQ(levels[30], 248);
    EXPECT_EQ(levels[31], 255) << "held at the top";
    EXPECT_EQ(levels[32], 247) << "then down by eight";
    EXPECT_EQ(cadShared.crossStep, -8);
}

TEST_F(CadScreen, KeysMoveTheViewAndClearSpin) {
    CTestCad cad;
    cad.frameTime = 100;
    struct Case {
        int key;
        bool shift;
        std::int32_t CCad::*field;
        std::int32_t change;
    };
    // With a frame time of 100 a move is the full 100 and a turn is half of it, 50; left shift
    // chooses the turn for the keypad keys.
    const Case cases[] = {
        {kCadKeyPad4, false, &CCad::x, -100},  {kCadKeyPad6, false, &CCad::x, 100},
        {kCadKeyPad4, true, &CCad::heading, -50}, {kCadKeyPad6, true, &CCad::heading, 50},
        {kCadKeyPad8, false, &CCad::z, 100},   {kCadKeyPad2, false, &CCad::z, -100},
        {kCadKeyPad8, true, &CCad::pitch, 50}, {kCadKeyPad2, true, &CCad::pitch, -50},
        {kCadKeyQ, false, &CCad::y, 100},      {kCadKeyA, false, &CCad::y, -100},
        {kCadKeyPad7, true, &CCad::bank, -50}, {kCadKeyPad9, true, &CCad::bank, 50},
    };
    for (const Case& c : cases) {
        cad.spin = 1;
        // The same editor serves all rows and its fields keep adding up, so the change is measured
        // from the value just before the key.
        const std::int32_t before = cad.*c.field;
        keyDown[c.key] = 1;
        keyDown[kCadKeyLeftShift] = c.shift ? 1 : 0;
        cad.handleInput();
        EXPECT_EQ(cad.*c.field - before, c.change) << c.key << (c.shift ? " shifted" : "");
        EXPECT_EQ(cad.spin, 0) << c.key;
        EXPECT_EQ(keyDown[c.key], 1) << "a held key stays down";
        keyDown[c.key] = 0;
    }
    keyDown[kCadKeyLeftShift] = 1;
    keyDown[kCadKeyQ] = 1;
    cad.spin = 1;
    cad.handleInput();
    EXPECT_EQ(cad.spin, 1) << "Q does nothing shifted";
    keyDown[kCadKeyQ] = keyDown[kCadKeyLeftShift] = 0;

    viewZoom = 1000;
    // Equals and minus act once per press: their entry in the key table is cleared when read,
    // otherwise a held key would halve the zoom on each frame. The keypad keys above stay set.
    keyDown[kCadKeyEquals] = 1;
    cad.handleInput();
    EXPECT_EQ(viewZoom, 500);
    EXPECT_EQ(keyDown[kCadKeyEquals], 0) << "an edge key is taken";
    keyDown[kCadKeyMinus] = 1;
    cad.handleInput();
    EXPECT_EQ(viewZoom, 1000);
    keyDown[kCadKeyEsc] = 1;
    cad.handleInput();
    EXPECT_EQ(cad.exitRequested, 1);
}

TEST_F(CadScreen, ATypedLineIsLowerCasedAndAnErrorShowsInTheErrorBox) {
    CTestCad cad;
    viewZoom = 1000;
    std::vector<std::string> titles;
    const char* typed = "ZOOM IN\r";
    // handleInput does not return until the line has been entered, so the typing has to come from
    // this hook. The pointer is nulled after one use to keep later passes from typing the line
    // again, and a space closes the error box.
    screen.onPresent = [&](int pass) {
        const std::string title = topTitle();
        titles.push_back(title);
        if (title == "Error")
            type(" ");
        else if (typed) {
            type(typed);
            typed = nullptr;
        }
        quitAfter(40, pass);
    };
    keyDown[kCadKeyC] = 1;
    cad.handleInput();
    EXPECT_EQ(viewZoom, 500);
    ASSERT_EQ(cad.lines.size(), 1u);
    EXPECT_EQ(cad.lines[0], "zoom in");

    // "zoom in" ignores what follows it, so this line raises nothing and takes 500 to 250, which
    // stops at 256. The error box comes from the second line, which leaves the zoom alone.
    typed = "Zoom In Bogus\r";
    keyDown[kCadKeyC] = 1;
    titles.clear();
    cad.handleInput();  // "zoom in" ignores its rest; then a bad word alone
    typed = "Bogus\r";
    keyDown[kCadKeyC] = 1;
    cad.handleInput();
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Error"), titles.end()) << "the error is shown, not fatal";
    EXPECT_EQ(viewZoom, 256);
    EXPECT_EQ(cad.exitRequested, 0);
}

TEST_F(CadScreen, TheLoopDrawsEachFrameAndPutsTheZoomBackOnEsc) {
    CTestCad cad;
    viewZoom = 12345;
    // A marker in the program's palette shows whether run puts that palette back. The editor's own
    // palette can only be seen from inside the hook, since it is gone once run returns.
    ScopedValue<std::uint8_t> red(vgaPalette[3], 77);
    std::uint8_t shownGreen = 0;
    screen.onPresent = [&](int pass) {
        shownGreen = vgaPalette[4];
        // Esc goes down while the third frame is being presented. The fourth frame draws before it
        // reads the keys, hence four draws.
        if (pass == 3) keyDown[kCadKeyEsc] = 1;
        quitAfter(30, pass);
    };
    cad.run();
    EXPECT_EQ(shownGreen, 8) << "the editor's screen has the designer palette";
    EXPECT_EQ(vgaPalette[3], 77) << "and the program's palette comes back";
    EXPECT_EQ(cad.draws, 4) << "the frame after the press sees it";
    EXPECT_EQ(viewZoom, 12345);
    EXPECT_GE(cad.frameTime, 0);
    // The status overlay: "PC : 0" at (7, 22) in the palette's colour 248.
    int lit = 0;
    for (int y = 22; y < 34; ++y)
        for (int x = 7; x < 60; ++x) lit += screen.rgb(x, y) != 0;
    EXPECT_GT(lit, 0);
}

}  // namespace
