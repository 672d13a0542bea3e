// The overlay in the program's real window: Tab, pressed twice from the start (the debug
// statistics are off), shows the flight-data bar along the bottom of the view and once more
// hides it; P shows the pause prompt in the status bar with the pause key's name. The keys go
// in as SDL input through the window procedure and the key sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/testing/program_window.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "platform/testing/sdl_input.h"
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

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        check(statusOverlayMode == 0, "the status display starts off");
        check(situation->flightDataBarText.length() == 0, "no flight-data bar at the start");
        pressKey(SDL_SCANCODE_TAB, SDLK_TAB);
    } else if (f == 6) {
        check(statusOverlayMode == 2, "Tab skips the statistics without debug information");
        pressKey(SDL_SCANCODE_TAB, SDLK_TAB);
    } else if (f == 9) {
        check(statusOverlayMode == 3, "Tab again: the flight-data bar");
        const std::string text = situation->flightDataBarText.text();
        std::fprintf(stderr, "bar: %s\n", text.c_str());
        check(text.rfind("Mag Hdg: ", 0) == 0, "the bar shows the magnetic heading");
        const program_window::SFrame frame = program_window::rowsFrame();
        check(!frame.rgb.empty() && isGrey(frame.at(2, frame.height - 2)), "the bar is drawn grey along the bottom");
        pressKey(SDL_SCANCODE_TAB, SDLK_TAB);
    } else if (f == 12) {
        check(statusOverlayMode == 0, "a third Tab ends the status display");
        check(situation->flightDataBarText.length() == 0, "the bar is gone");
        pressKey(SDL_SCANCODE_P, SDLK_p);
    } else if (f == 15) {
        check(situation->isPaused(), "P pauses");
        std::fprintf(stderr, "status: %s\n", situation->statusWord.text());
        check(std::string(situation->statusWord.text()) == "Pause - Press 'P' To Resume",
              "the status bar names the pause key");
        pressKey(SDL_SCANCODE_P, SDLK_p);
    } else if (f == 18) {
        check(!situation->isPaused(), "P again resumes");
        check(situation->statusWord.length() == 0 || std::string(situation->statusWord.text()).rfind("Pause", 0) != 0,
              "the pause prompt goes");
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
