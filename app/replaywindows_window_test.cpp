// The axis and replay keys in the program's real window: X opens the axis indicator on the
// trainer and closes it again, I opens the instant replay (the trainer's recorder paused at its
// end) and closes it, recording afresh; both left open go with the program's end. The keys go
// in as SDL input.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/testing/program_window.h"
#include "core/sim/recorder.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/axiswindow.h"
#include "ui/windows/replaywindow.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

CAxisWindow* axisWindow() { return findDesktopWindow<CAxisWindow>(kAxisWindowId); }
CReplayWindow* replayWindow() { return findDesktopWindow<CReplayWindow>(kReplayWindowId); }

CBlackBoxRecorder* userRecorder() {
    CVehicle* user = userVehicle();
    return user ? user->blackBoxRecorder() : nullptr;
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    if (f == 3) {
        check(axisWindow() == nullptr, "no axis window at the start");
        platform::testing::pushKeyPress(SDL_SCANCODE_X, SDLK_x);
    } else if (f == 6) {
        CAxisWindow* window = axisWindow();
        check(window != nullptr, "X opens the axis window");
        check(window && !window->isHelicopter && window->findById(makeTag("elvr")),
              "the trainer's window shows the airplane's controls");
        platform::testing::pushKeyPress(SDL_SCANCODE_X, SDLK_x);
    } else if (f == 9) {
        check(axisWindow() == nullptr, "X again closes it");
        check(userRecorder() && userRecorder()->isRecording(), "the trainer's flight is recorded");
        platform::testing::pushKeyPress(SDL_SCANCODE_I, SDLK_i);
    } else if (f == 12) {
        check(replayWindow() != nullptr, "I opens the instant replay");
        check(userRecorder() && userRecorder()->isPaused(), "the recording waits at its end");
        platform::testing::pushKeyPress(SDL_SCANCODE_I, SDLK_i);
    } else if (f == 15) {
        check(replayWindow() == nullptr, "I again closes it");
        check(userRecorder() && userRecorder()->isRecording(), "closing records afresh");
        platform::testing::pushKeyPress(SDL_SCANCODE_X, SDLK_x);
        platform::testing::pushKeyPress(SDL_SCANCODE_I, SDLK_i);
    } else if (f == 18) {
        // Both stay open through the shut-down, which takes the vehicle before the windows.
        check(axisWindow() && replayWindow(), "X and I open both windows together");
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

int replayKeys() { return program_window::runFlightScript(run, onShell, 18); }

TEST(ReplayWindows, XTogglesTheAxisWindowAndITheInstantReplay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(replayKeys()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
