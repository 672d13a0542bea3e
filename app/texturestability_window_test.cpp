// XZVA's runway at the start of the default flight, seen in the program's real window through
// the transforming renderer, before and after six camera changes and a menu opened and closed:
// both bring other textures into the renderer's small pools of the sample render.ini, and the
// runway's markings and pavement must still draw with their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/testing/takeoff_script.h"
#include "app/uimenu.h"
#include "core/input/controls.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"

namespace {

using program_window::SFrame;
using program_window::showAirports;

constexpr int kCameraChanges = 6;
constexpr int kFramesPerStep = 3;  // frames drawn between two steps, so the input is pumped
constexpr int kDrawingsAgain = 8;

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

// The start frame: from 30 ft above the airplane on runway 24's threshold, down the runway,
// the airplane left out; with or without the airports.
SPosition startEye;
SFrame startFrame(bool airports) {
    showAirports(airports);
    SFrame f = program_window::frameFromEye(startEye, -0.15, 242.0 * 3.14159265358979323846 / 180.0);
    showAirports(true);
    return f;
}

SFrame first, firstWithoutAirports;

int largestChannelDifference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
    return most;
}

// The runway's pixels (where the airports clearly change the first frame) are the same, but
// for a thousandth, in each of a few drawings of the start frame: the pools replace textures at random, so which texture
// a drawing loads anew between two uses of another varies from one drawing to the next.
void checkStartFrameAgain() {
    if (first.width < 64 || firstWithoutAirports.width != first.width)
        return check(false, "the renderer's frame can be read back");
    int runway = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            runway += largestChannelDifference(first.at(x, y), firstWithoutAirports.at(x, y)) > 16;
    check(runway > first.width * first.height / 20, "XZVA's runway shows in the start frame");
    for (int drawing = 0; drawing < kDrawingsAgain; ++drawing) {
        const SFrame again = startFrame(true);
        if (again.width != first.width) return check(false, "the renderer's frame can be read back");
        int changed = 0;
        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < first.width; ++x)
                changed += largestChannelDifference(first.at(x, y), firstWithoutAirports.at(x, y)) > 16 &&
                           first.at(x, y) != again.at(x, y);
        std::fprintf(stderr, "drawing %d again: %d of %d runway pixels changed\n", drawing, changed, runway);
        // A texture drawn from another's pixels changes thousands of them; the apron's truck
        // and the beacon move on through the steps and can cross a pixel or two of the runway.
        check(changed * 1000 <= runway, "the runway's pixels are the same after the camera changes and the menu");
    }
}

bool menuOpen() {
    const CUIMenu* bar = currentMenuBar;
    return bar && bar->openMenu && bar->openMenu->isVisible();
}

int step = 0;

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int n = run.frame - run.flightFrame;
    if (n == 3) {
        startEye = userVehicle()->position();
        startEye.altitude += 30.0;
        first = startFrame(true);
        firstWithoutAirports = startFrame(false);
    }
    if (n <= 3 || n % kFramesPerStep) return;
    CUIMenu* bar = currentMenuBar;
    if (step < kCameraChanges) {
        CTakeoffScript::pressKey(*controlEventManager, "camn");
    } else if (step == kCameraChanges) {
        check(bar && bar->isShown(), "the menu bar shows");
        if (bar) platform::testing::pushClick(bar->titleLeft(0) + 2, 5);
    } else if (step == kCameraChanges + 1) {
        check(menuOpen(), "a click on the title opens its menu");
        // Past the toolkit's start-up no key reaches the menu: a press off it closes it.
        platform::testing::pushClick(600, 4);
    } else {
        check(!menuOpen(), "a press on the bar's empty end closes the menu");
        checkStartFrameAgain();
        quitRequested = 1;
    }
    ++step;
}

int changeCamerasAndLook() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database"});
    if (const int failed = program_window::openProgramWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(step > kCameraChanges + 2, "the script ran to its end");
    return run.failures;
}

TEST(TextureStabilityWindow, RunwayPixelsAreTheSameAfterSixCameraChangesAndAMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the transforming renderer needs a GL display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(changeCamerasAndLook()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
