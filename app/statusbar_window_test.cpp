// The overlay in the program's real window: Tab, pressed once from the start (the debug
// statistics are off), shows the debug page, with the trainer's position in the upper left;
// once more the flight-data bar along the bottom of the view with the running engine's rpm,
// and once more hides it; P shows the pause prompt in the status bar with the pause key's name;
// Space hides and shows the menu bar; Ctrl+1 brings the cockpit camera and C the next one.
// The keys go in as SDL input through the window procedure and the key sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/models/camera.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

void pressKey(SDL_Scancode scancode, SDL_Keycode sym) { platform::testing::pushKeyPress(scancode, sym); }

bool isGrey(std::uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16 & 255), g = static_cast<int>(rgb >> 8 & 255),
              b = static_cast<int>(rgb & 255);
    return r == g && g == b && r > 64 && r < 192;
}

// Pixels that differ between two frames in the rows and columns given.
int changedPixels(const program_window::SFrame& a, const program_window::SFrame& b, int x0, int x1, int y0, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) changed += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return changed;
}

bool hasLine(const char* prefix) {
    for (const SStatusLine& line : situation->statusLines)
        if (std::string(line.text.text()).rfind(prefix, 0) == 0) return true;
    return false;
}

program_window::SFrame before;
bool menuWasVisible = false;

// The type of the camera the view is seen through.
std::uint32_t viewCamera() {
    auto* seen = situation ? dynamic_cast<CModelObject*>(situation->viewObject()) : nullptr;
    CCamera* camera = seen ? seen->currentCamera() : nullptr;
    return camera ? camera->getType() : 0;
}

bool menuChecked(const char* id) {
    const CComponentMenu::SItem* item = currentMenuBar ? currentMenuBar->findItem(makeTag(id)) : nullptr;
    return item && item->checked;
}

// Frames as the shell runs them, undrawn: the window's messages (the keys pressed before),
// then the situation's step and the simulation.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        pumpMessages();
        run.runUndrawnFrame();
    }
}

void menuAndCameraKeys() {
    menuWasVisible = currentMenuBar && currentMenuBar->isVisible();
    pressKey(SDL_SCANCODE_SPACE, SDLK_SPACE);
    frames(3);
    check(currentMenuBar && currentMenuBar->isVisible() != menuWasVisible, "Space shows or hides the menu bar");
    pressKey(SDL_SCANCODE_SPACE, SDLK_SPACE);
    frames(3);
    check(currentMenuBar && currentMenuBar->isVisible() == menuWasVisible, "Space again brings it back as it was");
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    pressKey(SDL_SCANCODE_1, SDLK_1);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
    frames(3);
    check(viewCamera() == makeTag("cock"), "Ctrl+1 brings the cockpit camera");
    pressKey(SDL_SCANCODE_C, SDLK_c);
    frames(3);
    check(viewCamera() != makeTag("cock") && viewCamera() != 0, "C moves on to the next camera");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 1) {
        // The engine running from the start, so the bar has an rpm to show.
        CVehicle* user = userVehicle();
        if (auto* engines = user ? dynamic_cast<CEngineManager*>(user->engineManager()) : nullptr)
            engines->startAllAtOnce();
    } else if (f == 3) {
        check(statusOverlayMode == 0, "the status display starts off");
        check(situation->flightDataBarText.length() == 0, "no flight-data bar at the start");
        check(situation->statusLines.empty(), "no debug page at the start");
        before = program_window::rowsFrame();
        pressKey(SDL_SCANCODE_TAB, SDLK_TAB);
    } else if (f == 6) {
        check(statusOverlayMode == 2, "Tab skips the statistics without debug information");
        check(hasLine("Lat:") && hasLine("Lon:") && hasLine("Alt:") && hasLine("Zoom:") && hasLine("Time:"),
              "the debug page names the trainer's position, the zoom and the time");
        check(!hasLine("FPS: "), "no statistics without debug information");
        const program_window::SFrame page = program_window::rowsFrame();
        if (page.width < 640 || page.width != before.width) {
            check(false, "the frames can be read");
        } else {
            const int h = 3 * 14;
            std::fprintf(stderr, "changed: text %d, clear %d\n", changedPixels(before, page, 0, 200, 0, h),
                         changedPixels(before, page, 450, 750, 0, h));
            check(changedPixels(before, page, 0, 200, 0, h) > 50, "the position lines are drawn in the upper left");
            check(changedPixels(before, page, 450, 750, 0, h) < 10, "between them and the time nothing changes");
        }
        pressKey(SDL_SCANCODE_TAB, SDLK_TAB);
    } else if (f == 9) {
        check(statusOverlayMode == 3, "Tab again: the flight-data bar");
        check(situation->statusLines.empty(), "the debug page is gone");
        const std::string text = situation->flightDataBarText.text();
        std::fprintf(stderr, "bar: %s\n", text.c_str());
        check(text.find("Mag Hdg: ") != std::string::npos, "the bar shows the magnetic heading");
        const std::size_t rpm = text.find("RPM: ");
        check(rpm != std::string::npos && std::atoi(text.c_str() + rpm + 5) > 300, "the bar shows the engine's rpm");
        const program_window::SFrame frame = program_window::rowsFrame();
        check(!frame.rgb.empty() && isGrey(frame.at(2, frame.height - 2)), "the bar is drawn grey along the bottom");
        pressKey(SDL_SCANCODE_TAB, SDLK_TAB);
    } else if (f == 12) {
        check(statusOverlayMode == 0, "a third Tab ends the status display");
        check(situation->flightDataBarText.length() == 0, "the bar is gone");
        pressKey(SDL_SCANCODE_P, SDLK_p);
    } else if (f == 15) {
        check(situation->isPaused(), "P pauses");
        check(menuChecked("paus") && menuChecked("mute"), "the menu checks the pause and the mute it brings");
        std::fprintf(stderr, "status: %s\n", situation->statusWord.text());
        check(std::string(situation->statusWord.text()) == "Pause - Press 'P' To Resume",
              "the status bar names the pause key");
        pressKey(SDL_SCANCODE_P, SDLK_p);
    } else if (f == 18) {
        check(!situation->isPaused(), "P again resumes");
        check(!menuChecked("paus") && !menuChecked("mute"), "resuming takes both checks off");
        check(situation->statusWord.length() == 0 || std::string(situation->statusWord.text()).rfind("Pause", 0) != 0,
              "the pause prompt goes");
        // Nothing more is read from the frame: the rest runs undrawn.
        menuAndCameraKeys();
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

int tabAndPause() { return program_window::runFlightScript(run, onShell, 18); }

TEST(StatusBarWindow, TabShowsTheFlightDataBarAndPauseNamesItsKeyInTheStatusBar) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(tabAndPause()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
