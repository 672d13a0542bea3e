// The vector map window and the KLN 89 head in the program's software frame, on the default
// flight in the trainer's cockpit: Shift+M opens the moving map of the user vehicle, which
// draws the sample navaids round Zylvane Valley over its black client area, and Shift+M
// closes it again; a double click on the panel's KLN 89 head opens the GPS window over the
// trainer's receiver, and a second double click raises that window instead of opening another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "cockpit/gauges/kinggps.h"
#include "cockpit/glass/vectorwindow.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "ui/gps/gpswindow.h"
#include "ui/toolkit/component.h"

namespace {

using program_window::panelGauge;
using program_window::SFrame;
using program_window::softwareFrame;

program_window::SWindowRun mapRun;

void checkMap(bool ok, const char* what) { mapRun.check(ok, what); }

void pressShiftM() {
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_M, SDLK_m);
    platform::testing::pushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
}

// The client area's pixels below the menu bar that are not black: what the map drew.
int mapPixels(const CVectorWindow& window) {
    const SFrame frame = softwareFrame(true);
    const int left = window.absX() + window.clientArea.x, top = window.absY() + window.clientArea.y + 20;
    const int right = left + window.clientArea.width, bottom = window.absY() + window.clientArea.y +
                                                               window.clientArea.height;
    int count = 0;
    for (int y = std::max(0, top); y < std::min(frame.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(frame.width, right); ++x) count += (frame.at(x, y) & 0xFFFFFF) != 0;
    return count;
}

enum : int { kOpen = 3, kLook = 8, kClose = 10, kClosed = 14, kDone = 16 };

void onMapShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(mapRun, what, step);
    if (!panel) return;
    CVectorWindow* window = openVectorWindow();
    switch (step) {
        case kOpen:
            checkMap(window == nullptr, "no vector map before Shift+M");
            pressShiftM();
            return;
        case kLook: {
            checkMap(window != nullptr, "Shift+M opened the vector map");
            if (!window) break;
            checkMap(window->owner() == userVehicle(), "for the user vehicle");
            const int drawn = mapPixels(*window);
            std::fprintf(stderr, "map pixels: %d\n", drawn);
            checkMap(drawn > 100, "the map draws the navaids round the trainer");
            pressShiftM();
            return;
        }
        case kClosed:
            checkMap(window == nullptr, "Shift+M again closed it");
            return;
        case kDone:
            break;
        default:
            return;
    }
    quitRequested = 1;
}

program_window::SWindowRun gpsRun;

void checkGps(bool ok, const char* what) { gpsRun.check(ok, what); }

int gpsWindowCount() {
    int count = 0;
    for (CComponent* child : desktop->children()) count += dynamic_cast<CGPSWindow*>(child) != nullptr;
    return count;
}

// Whether the first window stands in front of the second among the desktop's children.
bool frontOf(const CComponent* first, const CComponent* second) {
    if (!first || !second) return false;
    for (CComponent* child : desktop->children()) {
        if (child == first) return true;
        if (child == second) return false;
    }
    return false;
}

// Two clicks in one frame on the head's screen: a double click.
void doubleClickTheScreen(const CGauge& head) {
    const program_window::SRect r = program_window::screenRect(head);
    const int x = r.left + 120, y = r.top + 47;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
    platform::testing::pushClick(x, y);
}

enum : int { kFirst = 4, kOpened = 10, kSecond = 12, kRaised = 18, kEnd = 20 };

void onGpsShell(const char* what) {
    int step = 0;
    CCockpit* panel = program_window::panelOfFlightStep(gpsRun, what, step);
    if (!panel) return;
    auto* head = panelGauge<CBKGPSKLN89Gauge>(*panel, "kl89");
    if (!head) {
        checkGps(false, "the trainer's panel has its KLN 89 head");
        quitRequested = 1;
        return;
    }
    switch (step) {
        case kFirst:
            checkGps(head->radio != nullptr, "the head finds the trainer's receiver");
            checkGps(gpsWindowCount() == 0, "no GPS window before the double click");
            doubleClickTheScreen(*head);
            return;
        case kOpened:
            checkGps(gpsWindowCount() == 1, "the double click opened the GPS window");
            if (CGPSWindow* window = openGPSWindow()) {
                checkGps(window->receiver() == head->radio, "over the head's receiver");
                toggleVectorWindow(false);  // another window in front of it
                checkGps(frontOf(openVectorWindow(), window), "the vector map opens in front of it");
            }
            return;
        case kSecond:
            doubleClickTheScreen(*head);
            return;
        case kRaised:
            checkGps(gpsWindowCount() == 1, "a second double click opens no other window");
            checkGps(frontOf(openGPSWindow(), openVectorWindow()), "and raises the open one");
            return;
        case kEnd:
            break;
        default:
            return;
    }
    quitRequested = 1;
}

int openAndCloseTheMap() {
    if (const int failed = program_window::runInCockpit(mapRun, onMapShell, program_window::resumeDefaultSituation))
        return failed;
    return mapRun.failures;
}

int doubleClickTheHead() {
    if (const int failed = program_window::runInCockpit(gpsRun, onGpsShell, program_window::resumeDefaultSituation))
        return failed;
    return gpsRun.failures;
}

TEST(VectorMapWindow, ShiftMOpensTheMovingMapOfTheSampleNavaidsAndShiftMAgainClosesIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openAndCloseTheMap()), ::testing::ExitedWithCode(0), "");
}

TEST(KLN89HeadWindow, ADoubleClickOnTheHeadOpensTheGpsWindowAndASecondRaisesIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the program's window needs a display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(doubleClickTheHead()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
