// The shape designer in the program's window: the shell's Shape Designer choice shows the
// designer's banner and menu, keys from the window load a model, scale it, save it as .MDL and
// write it as a .BIN display list, and Esc goes back to the intro with its palette.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "engine/framebuffer.h"
#include "platform/testing/sdl_input.h"
#include "platform/window.h"
#include "shape/designer.h"
#include "support/tag.h"
#include "ui/windows/shellwindows.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

// Collects the failed checks; their number becomes the child process's exit code.
program_window::SWindowRun run;

program_window::CRecordingDisplay display;

// One step a key: '^' and a letter is Ctrl held with it; Esc once the script is done.
const char* const kScript = "^Lcube\r "       // load models\cube.mdl, a key for the texture check
                            "72\r"            // scale it by 2
                            "^Sbarbox\r"      // models\barbox.MDL
                            "^Bbarbox\rN5N";  // input.lst and models\barbox.BIN, unscaled
// Index of the next script character. It equals the script's length only once every key has been
// typed, which is checked at the end.
std::size_t scriptAt = 0;
bool menuSeen = false, left = false;
int introCount = 0;

// Takes the bottom right pixel as the background and looks for any other colour in the left half
// of the row. The top byte of each pixel is masked off, so only the colour counts.
bool rowHasText(int top) {
    for (int y = top; y < top + kDesignerRowHeight && y < display.height; ++y)
        for (int x = 0; x < display.width / 2; ++x)
            if ((display.last[static_cast<std::size_t>(y) * display.width + x] & 0xFFFFFF) !=
                (display.last[static_cast<std::size_t>(display.height - 1) * display.width + display.width - 1] &
                 0xFFFFFF))
                return true;
    return false;
}

// Expects a capital letter. SDL numbers its letters in order, so 'L' is 11 past 'A' for the
// scancode and the key symbol alike.
void pushCtrlKey(char letter) {
    const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'A'));
    const SDL_Keycode sym = SDLK_a + (letter - 'A');
    const auto push = [](SDL_Scancode sc, SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = platform::testing::firstWindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = key;
        e.key.keysym.mod = KMOD_LCTRL;
        SDL_PushEvent(&e);
    };
    // Ctrl goes down first and up last, so code that reads a table of held keys sees it as well as
    // code that reads the event's modifiers.
    push(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    push(scancode, sym, true);
    push(scancode, sym, false);
    push(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

void typeCharacter(char c) {
    if (c == '\r') {
        platform::testing::pushTypedKey(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr);
        return;
    }
    if (c == 27) {
        platform::testing::pushTypedKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, nullptr);
        return;
    }
    // The text keeps the character's case while scancode and key symbol come from the lower case:
    // 'N' is sent as key n with the text "N".
    const char text[2] = {c, 0};
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    if (lower >= 'a' && lower <= 'z') scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
    // SDL places 0 after 9, so the run starts at 1 and '5' is 4 past it. Other characters, such as
    // the space, keep the unknown scancode and rely on their text.
    if (lower >= '1' && lower <= '9') scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (lower - '1'));
    platform::testing::pushTypedKey(scancode, static_cast<SDL_Keycode>(lower), text);
}

// Types the script's next key while the designer waits for one.
void typeNext() {
    // The shell sets keyboardEnabled to 0 only while a full-screen tool runs.
    if (keyboardEnabled || left) return;  // the intro's, or the designer is over
    // At the first wait for a key the menu is already drawn, so the picture is checked here,
    // before any key changes it.
    if (!menuSeen) {
        menuSeen = true;
        run.check(rowHasText(0), "the banner is drawn on row 0");
        run.check(rowHasText(kDesignerMenuTop), "the first entry is drawn below it");
        run.check(!rowHasText(kDesignerMenuTop + 10 * kDesignerRowHeight), "the row of B stays empty");
    }
    const char c = kScript[scriptAt];
    // The index stays on the terminator, so each further call sends Esc again until the designer
    // is left.
    if (!c) {
        typeCharacter(27);
        return;
    }
    ++scriptAt;
    if (c == '^') {
        // Takes the letter in the same step, so '^' must always have a character after it.
        pushCtrlKey(kScript[scriptAt++]);
        return;
    }
    typeCharacter(c);
}

CUIIntroDialog* shapeIntro() {
    auto* dialog = new (std::nothrow) CUIIntroDialog;
    // The shell traces "intro" before it asks for the dialog, so the count is already 1 for the
    // first one. With the choice set beforehand the intro ends without waiting for input.
    if (dialog && introCount == 1) dialog->choice = makeTag("shap");  // the intro's Shape Designer
    return dialog;
}

void onShell(const char* what) {
    if (std::strcmp(what, "intro") != 0) return;
    if (++introCount == 1) return;
    left = true;  // back at the intro: the designer was left
    quitRequested = 1;
}

using program_window::fileText;

int designThroughTheMenu() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "help"});
    // The stream closes with the statement, so the model is on disk before the designer loads it.
    std::ofstream("models/cube.mdl", std::ios::binary)
        << "3\r\n1,0,0\r\n0,1,0\r\n0,0,1\r\n1\r\n1,3,x\r\n0,0,0\r\n1,0,0\r\n2,0,0\r\n0\r\n0\r\n4\r\n";
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    setVideoDisplay(&display);
    // The hooks are in place before start-up; the previous ones are kept and put back after
    // shutdown.
    const KeyFeed previousFeed = setKeyFeed(typeNext);
    const IntroDialogMaker previousMaker = setIntroDialogMaker(shapeIntro);
    startUp(0, nullptr);
    // The shell's first choice copies this into introFlag, which brings up the intro instead of
    // the default flight.
    showIntroDialog = 1;
    setShellTrace(onShell);
    std::uint8_t introPalette[sizeof vgaPalette];
    // Taken after start-up and compared before shutdown, so that only the shell's run lies between
    // the two.
    std::memcpy(introPalette, vgaPalette, sizeof vgaPalette);
    shellLoop();
    run.check(std::memcmp(introPalette, vgaPalette, sizeof vgaPalette) == 0, "the intro gets its palette back");
    shutDown();
    setIntroDialogMaker(previousMaker);
    setKeyFeed(previousFeed);
    setVideoDisplay(nullptr);
    run.check(menuSeen, "the designer's menu opened");
    run.check(left, "Esc went back to the intro");
    run.check(scriptAt == std::strlen(kScript), "every key was taken");

    const std::string model = fileText("models/barbox.MDL");
    // rfind from position 0 tests the beginning of the text: the first vertex 1,0,0 must have
    // become 2,0,0.
    run.check(model.rfind("3\r\n2.000000,0.000000,0.000000\r\n", 0) == 0, "the saved model is scaled by 2");
    run.check(model.find("1,3,x\r\n") != std::string::npos, "its flat triangle is kept");
    run.check(std::filesystem::exists("models/input.lst"), "Ctrl+B writes input.lst");
    const std::string bin = fileText("models/barbox.BIN");
    // Reads the i-th little-endian 32-bit word. The bytes go through unsigned char so that values
    // from 128 up are not sign-extended.
    const auto word = [&](std::size_t i) {
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bin[4 * i + k])) << (8 * k);
        return static_cast<std::int32_t>(u);
    };
    // 26 words of 4 bytes, 104 in all.
    run.check(bin.size() == 4 * (2 + 3 + 9 + 2 + 9 + 1), "the display list holds MAGNIFY, VLIST, COLOR, a facet, end");
    // The highest word read below is 5, which needs 6 * 4 = 24 bytes.
    if (bin.size() >= 24) {
        run.check(word(0) == 20 && word(1) == 65536, "MAGNIFY 1 without scaling");
        // Word 5 is the first vertex's x: 2 ft at 256 units a foot gives 512.
        run.check(word(2) == 2 && word(4) == 3 && word(5) == 512, "three vertices of 2 ft");
    }
    return run.failures;
}

TEST(ShapeDesignerWindow, TheShapeDesignerSavesAndWritesAModelFromTheWindowsKeysAndReturns) {
    // In this style the child starts the test program afresh, so the shell runs on globals no
    // other test has touched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit skips static destructors and exit handlers, so the code seen is the number of failed
    // checks.
    EXPECT_EXIT(std::_Exit(designThroughTheMenu()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
