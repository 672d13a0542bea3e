// The GPS's NRST button in the program's real window on the default flight, the trainer parked
// at XZVA with its brake set: with the master on, N opens the receiver and enter leads through
// its start-up pages; NRST shows the menu of nearest kinds, "APT?" opens XZVA itself on the APT
// page and "VOR?" the ZLV VOR a few miles off. Moved to XZKR, whose runway is shorter than the
// 5,000 ft the SET page asks for at start, "APT?" finds XZVA again, some 40 miles away. The
// buttons and the choices are clicked as SDL input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/gps_face.h"
#include "app/testing/panel_window.h"
#include "app/testing/program_window.h"
#include "core/navdb/navaid.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "platform/testing/sdl_input.h"
#include "ui/gps/gpsnearestpages.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/gpswindow.h"
#include "ui/gps/kln89gps.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

program_window::CGPSScript script(run);
program_window::CGPSFaceClicks& face = script.face;

enum EPhase { kOpening, kMenu, kAirport, kVorMenu, kVor, kMoved, kFarMenu, kFarAirport, kDone };
EPhase phase = kOpening;
int phaseFrame = 0;

void next(EPhase to) {
    phase = to;
    phaseFrame = run.frame;
}

void nearestButton(const CGPSWindow& window) { face.click(window, 260, 141); }

// A click on a choice of the NRST page where the window shows it.
void clickChoice(const CGPSBlinkField& choice) {
    const int x = choice.absX() + 6, y = choice.absY() + 8;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

double milesTo(const CVehicle& vehicle, const SPosition& p) {
    return CKLN89GPSRadio::distanceBetween(vehicle.position(), p) / 6076.0;
}

CAirport* sampleAirport(const char* key) {
    if (!gDBCache) return nullptr;
    for (std::uint32_t i = 1; i <= gDBCache->airports.count(); ++i)
        if (std::string(gDBCache->airports.at(i)->key.text()) == key) return gDBCache->airports.at(i);
    return nullptr;
}

bool menuShown(const CKLN89GPSRadio& gps) {
    const CGPSPageNRST& page = gps.nrstPage;
    return gps.currentPage == &page && page.airportChoice.getParent() == &page &&
           std::string(page.airportChoice.text()) == "APT?" && std::string(page.vorChoice.text()) == "VOR?" &&
           std::string(page.ndbChoice.text()) == "NDB?" && page.userChoice.getParent() == nullptr &&
           page.centerChoice.getParent() == nullptr;
}

// The airport the APT page shows, its identifier and miles from the aircraft.
bool shownAirport(const CKLN89GPSRadio& gps, const CVehicle& vehicle, std::string& key, double& miles) {
    if (gps.currentPage != &gps.aptPage || !gps.aptPage.airport) return false;
    key = gps.aptPage.airport->key.text();
    miles = milesTo(vehicle, gps.aptPage.airport->position());
    return true;
}

void onShell(const char* what) {
    CGPSWindow* window = nullptr;
    if (script.navigatingFrame(what, window) < 0) return;
    const int since = run.frame - phaseFrame;
    CKLN89GPSRadio* gps = window->receiver();
    CVehicle* vehicle = userVehicle();
    if (!vehicle) {
        check(false, "the trainer flies");
        quitRequested = 1;
        return;
    }
    std::string key;
    double miles = 0.0;
    switch (phase) {
        case kOpening:
            if (!face.clickedLongAgo()) return;
            nearestButton(*window);
            next(kMenu);
            return;
        case kMenu:
            if (since != 6) return;
            check(menuShown(*gps), "NRST shows NEAREST with APT?, VOR? and NDB? only");
            clickChoice(gps->nrstPage.airportChoice);
            next(kAirport);
            return;
        case kAirport:
            if (since != 6) return;
            check(shownAirport(*gps, *vehicle, key, miles), "APT? shows an airport on the APT page");
            std::fprintf(stderr, "nearest airport %s at %.2f nm\n", key.c_str(), miles);
            check(key == "XZVA" && miles < 2.0, "the nearest airport is XZVA, under 2 nm away");
            nearestButton(*window);
            next(kVorMenu);
            return;
        case kVorMenu:
            if (since < 6 || !face.clickedLongAgo()) return;
            check(menuShown(*gps), "NRST shows its menu again");
            clickChoice(gps->nrstPage.vorChoice);
            next(kVor);
            return;
        case kVor: {
            if (since != 6) return;
            const CNavaid* vor = gps->vorPage.shown();
            check(gps->currentPage == &gps->vorPage && vor != nullptr, "VOR? shows a VOR on the VOR page");
            if (vor) {
                miles = milesTo(*vehicle, vor->position);
                std::fprintf(stderr, "nearest VOR %s at %.2f nm\n", vor->identifier.text(), miles);
                check(std::string(vor->identifier.text()) == "ZLV" && miles >= 5.0 && miles <= 11.0,
                      "the nearest VOR is ZLV, 5 to 11 nm away");
            }
            CAirport* kestrel = sampleAirport("XZKR");
            check(kestrel != nullptr, "the sample world has XZKR");
            if (!kestrel) {
                quitRequested = 1;
                return;
            }
            vehicle->setPosition(kestrel->position());
            next(kMoved);
            return;
        }
        case kMoved:
            if (since < 60 || !face.clickedLongAgo()) return;
            nearestButton(*window);
            next(kFarMenu);
            return;
        case kFarMenu:
            if (since != 6) return;
            check(menuShown(*gps), "NRST shows its menu at XZKR");
            clickChoice(gps->nrstPage.airportChoice);
            next(kFarAirport);
            return;
        case kFarAirport:
            if (since != 6) return;
            check(shownAirport(*gps, *vehicle, key, miles), "APT? at XZKR shows an airport");
            std::fprintf(stderr, "nearest airport from XZKR: %s at %.2f nm\n", key.c_str(), miles);
            check(key == "XZVA" && miles >= 38.0 && miles <= 45.0,
                  "XZKR's short runway misses the criteria: XZVA, 38 to 45 nm away");
            next(kDone);
            quitRequested = 1;
            return;
        case kDone:
            return;
    }
}

int findNearest() {
    return program_window::runFlightScript(run, onShell, 50, program_window::openOnTheDefaultFlight);
}

TEST(GPSNearestWindow, NrstFindsTheNearestAirportAndVorByTheSetPagesCriteria) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(findNearest()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
