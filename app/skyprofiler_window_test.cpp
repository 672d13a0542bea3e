// The profiler and the sky tweaker in the program's real window: Shift+7, typed as SDL input,
// shows the profiler window saying the profiler is disabled; with allowSkyTweaker set, Alt+7
// opens the sky tweak window and Alt+7 again closes it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/testing/program_window.h"
#include "core/sim/situationkeys.h"
#include "core/weather/domesky.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/profiler.h"
#include "ui/windows/skytweak.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

// The modifier goes down before the 7 and comes up after it, so the 7 arrives while it is held.
// Without the release, Shift from the first press would still be down when Alt+7 is typed.
void pressWith(SDL_Scancode modifierCode, SDL_Keycode modifier) {
    platform::testing::pushKey(modifierCode, modifier, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_7, SDLK_7);
    platform::testing::pushKey(modifierCode, modifier, false);
}

// The frames of the flight at which the run acts, counted from its start.
enum : int { kProfiler = 3, kTweaker = 5, kTweakerAgain = 7, kClosed = 9 };

void lookAtProfiler() {
    CZylProfiler* const window = CZylProfiler::instance;
    check(window != nullptr && window->isVisible(), "Shift+7 shows the profiler window");
    // A failed check does not stop the function, so this return keeps the null pointer from being
    // read below. It also skips the Alt+7, and the tweaker is then not asked for.
    if (!window) return;
    char text[64] = {};
    check(window->statusLabel && std::string(window->statusLabel->getText(text, sizeof text)) == "Profiler disabled",
          "it says \"Profiler disabled\"");
    check(window->startButton && !window->startButton->isEnabled() && window->loopBox && !window->loopBox->isEnabled(),
          "its controls are greyed out");
    // Set before the key is queued and not cleared here, so it also covers the second Alt+7.
    allowSkyTweaker = 1;
    pressWith(SDL_SCANCODE_LALT, SDLK_LALT);
}

void lookAtTweaker() {
    CDomeSkyTweakDlg* const window = CDomeSkyTweakDlg::open;
    check(window != nullptr, "Alt+7 opens the sky tweaker");
    check(skyBlend().tweakWindowOpen, "the sky models stand still while it is open");
    if (window) {
        char text[32] = {};
        const CComponent* turbidity = window->findById(makeTag("turb"));
        check(turbidity && turbidity->getText(text, sizeof text) && text[0] == '+', "it shows the turbidity");
    }
    pressWith(SDL_SCANCODE_LALT, SDLK_LALT);
}

// Each key's effect is looked at two frames after it is queued: Shift+7 from step 1 at step 3, the
// first Alt+7 from 3 at 5, the second from 5 at 7. A flight that begins at frame 40 is thus left
// at frame 49.
void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int step = run.frame - run.flightFrame;
    if (step == 1) {
        check(CZylProfiler::instance == nullptr && CDomeSkyTweakDlg::open == nullptr, "neither window before the keys");
        pressWith(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    }
    if (step == kProfiler) lookAtProfiler();
    if (step == kTweaker) lookAtTweaker();
    if (step == kTweakerAgain) {
        check(CDomeSkyTweakDlg::open == nullptr && !skyBlend().tweakWindowOpen, "Alt+7 again closes it");
    }
    if (step == kClosed) quitRequested = 1;
}

int openSkyAndProfiler() { return program_window::runFlightScript(run, onShell, kClosed); }

TEST(SkyProfilerWindow, ShiftSevenShowsTheProfilerAndAltSevenTogglesTheSkyTweaker) {
    // The threadsafe style runs the test binary afresh for the child, so the globals above start
    // unset there. The script's result becomes the exit code, and only 0 passes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openSkyAndProfiler()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
