// The program's airport window for the sample world's airport, over the real navigation
// database: its title, its frequencies and runways, and a tuned frequency in the user's COM 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "core/navdb/freq.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/waypointdetails.h"
#include "wincore/winmain.h"

namespace {

// Drives a flight through a callback that counts frames from the flight's start: the airport
// window is requested at frame 4, and at frame 6 it is examined, one frequency is tuned and the
// run is told to quit. The shared run follows the shell's steps and takes the result of every
// check. The script's return value becomes the exit code of a child process, and the test passes
// only when that code is 0.
program_window::SWindowRun airportRun;

void checkAirport(bool ok, const char* what) { airportRun.check(ok, what); }

CUIAirportDetail* airportWindow() {
    if (!desktop) return nullptr;
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CUIAirportDetail*>(child)) return window;
    return nullptr;
}

// The first row whose cell in that column reads the text, or -1.
int rowReading(CTableList* list, int column, const char* text) {
    // A control that is missing or of another class arrives here as null and reads as "no such
    // row", so the caller's check fails instead of the program crashing.
    if (!list) return -1;
    for (int r = 0; r < list->rowCount(); ++r) {
        const char* cell = list->getCellText(r, column);
        // The null test must come first, as a std::string cannot be built from a null pointer. The
        // match is exact, so "119.450" would not count as "119.45".
        if (cell && std::string(cell) == text) return r;
    }
    return -1;
}

void onAirportShell(const char* what) {
    if (!airportRun.followShell(what) || !airportRun.flightBegun()) return;
    const int f = airportRun.frame - airportRun.flightFrame;
    if (f == 4) {
        checkAirport(airportWindow() == nullptr, "no airport window before the request");
        openAirportDetail("XZVA");
    }
    if (f == 6) {
        CUIAirportDetail* window = airportWindow();
        checkAirport(window != nullptr, "the request opened the airport window");
        if (window) {
            // An airport waypoint names itself by its FAA identifier first.
            checkAirport(std::string(window->getTitleText()) == "ZYLVANE VALLEY (ZVA)", "its title");
            auto* frequencies = dynamic_cast<CTableList*>(window->findById(makeTag("freq")));
            auto* runways = dynamic_cast<CTableList*>(window->findById(makeTag("runs")));
            const int tower = rowReading(frequencies, 1, "119.45");
            checkAirport(tower >= 0, "the tower's frequency is listed");
            checkAirport(rowReading(runways, 0, "06-24") >= 0, "runway 06-24 is listed");
            // The row is selected before the notice because the notice itself carries no
            // frequency.
            if (tower >= 0) {
                frequencies->selectRow(tower, false, false);
                window->eventNotice(window->findById(makeTag("tune")), makeTag("actn"), 0);
                CRadio* com1 = findRadioByKind(userVehicle(), radiokind::kCom, 1);
                // 119.45 has no exact binary form, hence the tolerance of 1e-6 MHz, which is 1 Hz.
                checkAirport(com1 && std::fabs(com1->activeCopy().toMHz() - 119.45) < 1e-6, "Tune sets COM 1");
            }
        }
        // Outside the window test, so the run also ends here when no window opened.
        quitRequested = 1;
    }
    if (f > 60) quitRequested = 1;  // a safety net
}

int openTheValleyAirport() { return program_window::runFlightScript(airportRun, onAirportShell, 6); }

TEST(AirportDetailWindow, TheValleyAirportListsItsTowerAndRunwayAndTunesComOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openTheValleyAirport()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
