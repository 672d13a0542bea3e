// The situation's own windows in the program's real window: the flight loads behind the
// loading screen, which is gone once it flies; the main window, moved and sized, frames the
// 3D view with its white and black rectangles and lays the view into itself; Ctrl+F opens the
// frame-rate window, whose graph scale covers the rates seen, and closes it, writing
// "rate.txt".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "engine/mini3d.h"
#include "platform/testing/sdl_input.h"
#include "platform/window.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/windows/mainwindow.h"
#include "wincore/winmain.h"

namespace {

// The step function, the checks and the final exit code share this one object: it counts the
// frames, remembers where the flight began and collects the failed checks.
program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

program_window::SPresentedFrame presented;

// Looks into the frame that the last presented.read() fetched, so that call has to come before any
// pixel check of the same step.
std::uint32_t pixelAt(int x, int y) { return presented.at(x, y); }

// Each channel is cut out of 0xRRGGBB and must lie strictly above 200, or below 40 in dark, so
// small colour losses of the screen format do no harm. The marker 0xDEAD is refused outright.
bool bright(std::uint32_t rgb) { return rgb != 0xDEAD && (rgb >> 16) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) > 200; }
bool dark(std::uint32_t rgb) { return rgb != 0xDEAD && (rgb >> 16) < 40 && ((rgb >> 8) & 0xFF) < 40 && (rgb & 0xFF) < 40; }

// The order is that of a real chord: Ctrl has to be down when F goes down, and is let go last. The
// events are only queued here, so the result is looked for some frames later.
void pressControlF() {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKey(SDL_SCANCODE_F, SDLK_f, true);
    platform::testing::pushKey(SDL_SCANCODE_F, SDLK_f, false);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

// Finds the window by its type among the desktop's children. Null means that it is not open, which
// the last step relies on to see it closed.
CFrameRateWindow* frameRateWindow() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CFrameRateWindow*>(child)) return window;
    return nullptr;
}

CMainWindow* mainWindowOf() { return situation ? dynamic_cast<CMainWindow*>(situation->mainWindow) : nullptr; }

// The main window moved to (100, 80) and sized 300 x 200.
constexpr int kLeft = 100, kTop = 80, kWidth = 300, kHeight = 200;

// Runs the script by frame number. Each step checks what the step before it set going, then starts
// the next action; the gaps give the program time to pump the input and draw.
void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    // Frames are counted from the start of the flight, so the time that loading takes does not
    // shift the steps.
    const int f = run.frame - run.flightFrame;
    CMainWindow* main = mainWindowOf();
    if (f == 3) {
        check(main != nullptr, "the situation has its main window");
        if (!main) {
            // Without the main window the later steps have nothing to look at, so the run ends
            // here with the failure already counted.
            quitRequested = 1;
            return;
        }
        check(!main->isPartial(), "the main window covers the screen");
        check(situation->loadingCount > 0, "the load counted its steps on the loading screen");
        check(situation->loadingActive == 0 && situation->loadingColour == nullptr, "the loading screen is gone");
        main->setPosition(kLeft, kTop);
        main->setSize(kWidth, kHeight);
    } else if (f == 5 && main) {
        check(main->isPartial(), "moved and sized, it no longer covers the screen");
        // With the window at (100, 80) and 300 x 200 in size, the viewport must run from (100, 80)
        // to (400, 280): right and bottom are positions, not sizes.
        float l = 0, t = 0, r = 0, b = 0;
        CMini3D::getViewport(&l, &t, &r, &b);
        check(static_cast<int>(l) == kLeft && static_cast<int>(t) == kTop && static_cast<int>(r) == kLeft + kWidth &&
                  static_cast<int>(b) == kTop + kHeight,
              "the 3D view lies in the window");
        check(presented.read(), "the frame reads back");
        // The edges are probed at their middles, here x = 250 and y = 180, away from the corners.
        const int middleY = kTop + kHeight / 2, middleX = kLeft + kWidth / 2;
        // The last column inside the window is 100 + 300 - 1 = 399. The black rectangle is looked
        // for one pixel further in, at x = 101 and y = 81.
        check(bright(pixelAt(kLeft, middleY)) && bright(pixelAt(middleX, kTop)) &&
                  bright(pixelAt(kLeft + kWidth - 1, middleY)),
              "the outer rectangle is white");
        check(dark(pixelAt(kLeft + 1, middleY)) && dark(pixelAt(middleX, kTop + 1)), "the inner rectangle is black");
        // Sets up two things for frame 8: the window covering the screen again, and the frame-rate
        // window open.
        main->zoom(1);
        pressControlF();
    } else if (f == 8 && main) {
        check(!main->isPartial(), "maximised, it covers the screen again");
        CFrameRateWindow* window = frameRateWindow();
        check(window != nullptr, "Ctrl+F opens the frame-rate window");
        if (window && window->graph) {
            // The highest sampled rate is the least the scale may reach, and 30 is its floor: with
            // samples up to 24 the scale must still go to 30, with samples up to 75 it must go to
            // 75.
            float highest = 0;
            for (int i = 0; i < frameRateSamples.count; ++i) highest = std::max(highest, frameRateSamples.rate[i]);
            check(window->graph->gridYMax >= 30.0f && window->graph->gridYMax >= highest,
                  "the graph's scale covers every rate");
        }
        pressControlF();
    } else if (f == 11) {
        check(frameRateWindow() == nullptr, "Ctrl+F again closes it");
        std::ifstream file("rate.txt", std::ios::binary);
        int lines = 0;
        // Counts by getline, so a last line without a line end would count too.
        for (std::string line; std::getline(file, line);) ++lines;
        check(lines == 100, "closing it wrote the 100 rates");
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

// 11 is the frame of the last step in onShell.
int showTheWindows() { return program_window::runFlightScript(run, onShell, 11); }

TEST(MainWindowWindow, LoadingScreenMainWindowFrameAndFrameRateWindowInTheProgramsWindow) {
    // The threadsafe style starts the test binary anew for the child process, so the program's
    // globals are fresh there. The child's exit code is the script's result, and only 0 passes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(showTheWindows()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
