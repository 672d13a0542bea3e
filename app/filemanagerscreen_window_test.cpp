// The pod file manager's screen in the program's window drawn by the renderer library, as a
// user starts it: the intro's File Manager shows the menu's white lines on black, not a black
// screen, and Esc goes back to the intro. Then Ctrl with Shape Designer opens the object
// editor, whose C key shows its "object> " line over the picture; "EXIT" typed leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "shape/cad.h"
#include "shape/edtools.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun screenRun;
bool menuLooked = false, backAtIntro = false;
int introsSeen = 0;

// White pixels in the band of one of the menu's text rows, across its left 320 pixels.
int whiteInRow(const program_window::SFrame& frame, int row, int lineHeight) {
    int count = 0;
    for (int y = row * lineHeight; y < (row + 1) * lineHeight && y < frame.height; ++y)
        for (int x = 0; x < 320 && x < frame.width; ++x) count += (frame.at(x, y) & 0xF0F0F0) == 0xF0F0F0;
    return count;
}

// What the renderer shows now: its frame read back through a lock.
program_window::SFrame shownFrame() {
    if (!rendererActive || !rendererEntries.APIDLLlockFrame || rendererEntries.APIDLLlockFrame() != 1) return {};
    program_window::SFrame frame = program_window::rowsFrame();
    rendererEntries.APIDLLunlockFrame(0);
    return frame;
}

int waits = 0;

// ---- the object editor ----
bool editorPhase = false, editorLooked = false, editorLeft = false;
int editorWaits = 0;

// Lit pixels in a band of the frame.
int litIn(const program_window::SFrame& frame, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = std::max(y0, 0); y < y1 && y < frame.height; ++y)
        for (int x = std::max(x0, 0); x < x1 && x < frame.width; ++x) count += (frame.at(x, y) & 0xF0F0F0) != 0;
    return count;
}

// The editor's command line waits for its keys: after some frames of waiting its prompt is on
// the screen, over black.
void typeIntoTheEditor() {
    if (editorLooked || ++editorWaits < 4) return;
    editorLooked = true;
    const program_window::SFrame frame = shownFrame();
    screenRun.check(!frame.rgb.empty(), "the editor's frame reads back");
    if (!frame.rgb.empty()) {
        const int row = frame.height - 1 - 44;
        screenRun.check(litIn(frame, 21, row, 21 + 60, row + 11) > 20, "the \"object> \" prompt is drawn");
        screenRun.check(litIn(frame, 0, 60, 100, 80) == 0, "the editor's screen is black where nothing is drawn");
    }
    for (const char* key = "EXIT\r"; *key; ++key) pushKey(*key);
}
// ---- end of the object editor ----

// While the menu waits for its key: after some frames of waiting the screen is looked at,
// then Esc leaves.
void lookThenLeave() {
    if (keyboardEnabled) return;  // the intro's keys
    if (editorPhase) return typeIntoTheEditor();
    if (backAtIntro) return;  // the menu is over
    if (++waits < 6) return;
    if (!menuLooked) {
        menuLooked = true;
        const program_window::SFrame frame = shownFrame();
        screenRun.check(!frame.rgb.empty(), "the renderer's frame reads back");
        if (!frame.rgb.empty() && gEdTools) {
            const int lineHeight = gEdTools->lineHeight();
            // "ZYLVANE FILE MANAGER", "POD OPTION LIST" and "A. Build a scenery texture .POD".
            for (const int row : {0, 3, 5})
                screenRun.check(whiteInRow(frame, row, lineHeight) > 20, "a line of the menu is drawn in white");
            screenRun.check(whiteInRow(frame, 1, lineHeight) == 0, "the rows between stay black");
        }
    }
    pushKey(27);
}

void clickButton(std::uint32_t id, const char* what) {
    const bool clicked = clickIntroButton(id);
    screenRun.check(clicked, what);
    if (!clicked) quitRequested = 1;
}

void onScreenShell(const char* what) {
    if (std::strcmp(what, "choice shap") == 0) {
        keyDown[kCadKeyCtrl] = 1;  // held with the click
        keyDown[kCadKeyC] = 1;     // the editor's first frame opens its command line
        return;
    }
    if (std::strcmp(what, "intro") != 0) return;
    if (++introsSeen == 1) {
        clickButton(makeTag("fman"), "the intro has its File Manager button");
        return;
    }
    if (introsSeen == 2) {
        backAtIntro = true;
        editorPhase = true;
        clickButton(makeTag("shap"), "the intro has its Shape Designer button");
        return;
    }
    editorLeft = true;
    quitRequested = 1;
}

int showTheMenu() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models"});
    program_window::chooseRendererLibrary(true);
    if (const int failed = program_window::openProgramWindow()) return failed;
    const KeyFeed previousFeed = setKeyFeed(lookThenLeave);
    startUp(0, nullptr);
    screenRun.check(rendererActive != 0, "the renderer library draws the program");
    showIntroDialog = 1;
    setShellTrace(onScreenShell);
    shellLoop();
    shutDown();
    setKeyFeed(previousFeed);
    screenRun.check(menuLooked, "the file manager's menu waited for a key");
    screenRun.check(backAtIntro, "Esc went back to the intro");
    screenRun.check(editorLooked, "Ctrl with Shape Designer opened the object editor's command line");
    screenRun.check(editorLeft, "\"EXIT\" went back to the intro");
    return screenRun.failures;
}

TEST(FileManagerScreenWindow, TheMenuIsDrawnThroughTheRendererLibrary) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the renderer library needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(showTheMenu()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
