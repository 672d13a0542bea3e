// The sample script zylinfo.py in the program's window: Ctrl+Shift+I, typed as SDL input,
// opens its "Flight data" window from the template zylinfo.win, drawn in the theme's colours
// at its place, its altitude label the user airplane's height above sea level rounded to the
// foot and kept up to date; the window's Close button closes it, and Ctrl+Shift+I again opens
// it once more.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "engine/framebuffer.h"
#include "platform/testing/sdl_input.h"
#include "platform/window.h"
#include "sdk/sdkwindow.h"
#include "support/tag.h"
#include "ui/toolkit/uiobject.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;
void check(bool ok, const char* what) { run.check(ok, what); }

program_window::SPresentedFrame presented;

std::uint32_t pixelAt(int x, int y) { return presented.at(x, y); }

// Pixels of the component in the theme's client colour.
int clientColoured(const CComponent& c) {
    int count = 0;
    for (int y = c.absY(); y < c.absY() + c.height; ++y)
        for (int x = c.absX(); x < c.absX() + c.width; ++x) count += pixelAt(x, y) == 0xCED4C8u;
    return count;
}

CZylSDKWindow* flightData() { return findSDKWindow(makeTag("zinf")); }

std::string labelText(CZylSDKWindow& window, const char* id) {
    auto* label = dynamic_cast<CZylLabel*>(window.findById(makeTag(id)));
    char text[64] = {};
    return label ? label->getText(text, sizeof text) : "";
}

void pressControlShiftI() {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_I, SDLK_i);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

// The frames of the flight at which the run acts, counted from its start.
enum : int { kOpen = 3, kLook = 45, kClose = 48, kClosed = 52, kAgain = 55, kDone = 60 };

void onShell(const char* what) {
    if (!run.followShell(what) || run.flightFrame < 0) return;
    switch (run.frame - run.flightFrame) {
        case kOpen:
            check(flightData() == nullptr, "no flight data window before the key");
            pressControlShiftI();
            break;
        case kLook: {
            // More than half a second after the key: the script's Main has refreshed the labels.
            CZylSDKWindow* window = flightData();
            check(window != nullptr, "Ctrl+Shift+I opens the flight data window");
            if (!window) break;
            const CVehicle* user = userVehicle();
            const std::string altitude = labelText(*window, "alti");
            std::fprintf(stderr, "altitude label \"%s\", the airplane at %.2f ft\n", altitude.c_str(),
                         user ? user->position().altitude : 0.0);
            check(user && altitude == std::to_string(std::lround(user->position().altitude)),
                  "its altitude label is the airplane's altitude rounded to the foot");
            check(!labelText(*window, "hdng").empty() && !labelText(*window, "sped").empty() &&
                      !labelText(*window, "vspd").empty(),
                  "heading, airspeed and vertical speed are shown");
            check(presented.read(),
                  "the frame reads back");
            check(clientColoured(*window) > window->width * window->height / 4,
                  "the window is drawn at its place in the theme's client colour");
            break;
        }
        case kClose:
            if (CZylSDKWindow* window = flightData())
                if (const CComponent* close = window->findById(makeTag("clos")))
                    platform::testing::pushClick(close->absX() + close->width / 2, close->absY() + close->height / 2);
            break;
        case kClosed:
            check(flightData() == nullptr, "its Close button closes it");
            pressControlShiftI();
            break;
        case kAgain:
            check(flightData() != nullptr, "Ctrl+Shift+I opens it again");
            break;
        case kDone:
            quitRequested = 1;
            break;
        default:
            break;
    }
}

int showFlightData() {
    program_window::CProgramFolder folder({"data", "system", "art", "world", "UI", "models", "database", "modules"});
    if (const int failed = program_window::openSoftwareWindow()) return failed;
    startUp(0, nullptr);
    setShellTrace(onShell);
    shellLoop();
    shutDown();
    check(run.flightFrame >= 0 && run.frame - run.flightFrame >= kDone, "the flight ran to its end");
    return run.failures;
}

TEST(FlightDataWindow, ControlShiftIShowsTheAirplanesAltitudeAndItsCloseButtonClosesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(showFlightData()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
