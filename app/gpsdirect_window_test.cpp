// A direct-to on the GPS in the program's real window on the default flight: with the master
// on, N opens the receiver and enter leads through its start-up pages; the direct-to button,
// the identifier XZKR and enter show Kestrel Ridge on the APT page for confirmation, and enter
// there flies direct to it: the NAV page follows the leg to XZKR with its distance, and the ACT
// page shows XZKR as the active waypoint. The buttons are clicked as SDL input; the identifier
// is put in the field as the knob would spell it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/gps_face.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "ui/gps/gpsdirectpages.h"
#include "ui/gps/gpsnavpages.h"
#include "ui/gps/gpswindow.h"
#include "ui/gps/kln89gps.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

program_window::CGPSScript script(run);
program_window::CGPSFaceClicks& face = script.face;

enum EPhase { kOpening, kDirectTo, kTyped, kConfirming, kDirect, kOnAct, kDone };
EPhase phase = kOpening;
int phaseFrame = 0;

void next(EPhase to) {
    phase = to;
    phaseFrame = run.frame;
}

void onShell(const char* what) {
    CGPSWindow* window = nullptr;
    if (script.navigatingFrame(what, window) < 0) return;
    const int since = run.frame - phaseFrame;
    CKLN89GPSRadio* gps = window->receiver();
    switch (phase) {
        case kOpening:
            face.directTo(*window);
            next(kDirectTo);
            return;
        case kDirectTo:
            if (since != 6) return;
            check(gps->currentPage == &gps->directToPage, "the direct-to button shows the DIRECT TO page");
            gps->directToPage.clearDirectTo();
            gps->directToPage.identifierField.setFieldText("XZKR");
            next(kTyped);
            return;
        case kTyped:
            if (!face.clickedLongAgo()) return;
            face.enter(*window);
            next(kConfirming);
            return;
        case kConfirming:
            if (since == 6)
                check(gps->currentPage == &gps->aptPage, "enter shows Kestrel Ridge on the APT page to confirm");
            if (since < 6 || !face.clickedLongAgo()) return;
            face.enter(*window);
            next(kDirect);
            return;
        case kDirect: {
            if (since != 6) return;
            const std::string active = gps->activeWaypoint.name.text() ? gps->activeWaypoint.name.text() : "";
            std::fprintf(stderr, "direct to %s, mode %d\n", active.c_str(), gps->navigationMode);
            check(gps->currentPage == &gps->navPage, "enter on the APT page shows the NAV page");
            check(active == "XZKR", "XZKR is the active waypoint");
            check(gps->navigationMode == CKLN89GPSRadio::kDirectTo, "the receiver flies direct to it");
            // Guided along a leg, the pages' left column gives the distance, not "--.-nm".
            check(gps->activeLeg() != nullptr, "with a leg to steer, whose distance the NAV page gives");
            face.pageKey(*window, 5);
            next(kOnAct);
            return;
        }
        case kOnAct:
            if (since != 6) return;
            check(gps->currentPage == &gps->actPage, "the ACT page key shows the ACT page");
            check(gps->actPage.waypointPage != nullptr && gps->actPage.noData == 0,
                  "the ACT page shows the active waypoint, not \"No active waypoints\"");
            next(kDone);
            quitRequested = 1;
            return;
        case kDone:
            return;
    }
}

int flyDirect() { return program_window::runFlightScript(run, onShell, 50, program_window::openOnTheDefaultFlight); }

TEST(GPSDirectWindow, ADirectToXZKRConfirmedWithEnterBecomesTheActiveWaypoint) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(flyDirect()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
