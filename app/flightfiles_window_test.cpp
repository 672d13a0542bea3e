// The flight's file and option windows in the program's real window: each menu item chosen
// with SDL input opens its window; a flight loaded and saved again keeps where it was; the
// date and time window turns the day into night.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/sim/vehicle.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/invisiblebutton.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/curwaypoint.h"
#include "ui/windows/datetime.h"
#include "ui/windows/logbook.h"
#include "ui/windows/logbookchooser.h"
#include "ui/windows/situationfiles.h"
#include "ui/windows/zylnow.h"
#include "wincore/winmain.h"

namespace {

// Plays a numbered script of user actions against the running program. The shell's trace calls
// onShell, which tries the current step through runStep and moves on once that answers true, so
// sending input and checking its effect fall in separate steps some frames apart. Steps 0 to 6 are
// fixed: darken the sky, load a flight, save it again. The later ones walk kItems in pairs of a
// click and a check. Failures gather in run and become the exit status the test looks at.
program_window::SWindowRun run;
int step = 0;       // the script's step now
int stepFrame = 0;  // the frame it began at
// Measured in step 0 as the yardstick for step 2, which wants less than half of it.
double dayBrightness = 0;

// The helipad of the helicopter's situation, 47 03'08" N.
constexpr double kPadLatitude = 47 * 3600.0 + 3 * 60 + 8;

// Both clicks are queued in one call, the title's first so that the item is there to be hit. Menu
// and row count from zero, and y is the bar's height plus the item's top plus half a glyph, the
// middle of its text.
void clickItem(const CUIMenu& bar, int menu, int row) {
    platform::testing::pushClick(bar.titleLeft(menu) + 2, 5);
    const int x = bar.titleLeft(menu) + 20, y = bar.height + bar.menuAt(menu)->itemTop(row) + kGlyphRows / 2;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

// A missing child sends no click and records no failure here; it shows when the next step waits in
// vain for the click's effect.
void clickChild(CContainer& window, const char* id) {
    if (const CComponent* c = window.findById(makeTag(id)))
        platform::testing::pushClick(c->absX() + c->width / 2, c->absY() + c->height / 2);
}

// The mean brightness of the scene's upper third, where the sky is.
double skyBrightness() {
    const program_window::SFrame f = program_window::softwareFrame();
    // -1 means there is no picture; step 2 tests for night >= 0 so that a missing frame is not
    // taken for darkness.
    if (f.width == 0) return -1;
    double sum = 0;
    int n = 0;
    for (int y = f.height / 20; y < f.height / 3; ++y)
        for (int x = 0; x < f.width; x += 4) {
            const std::uint32_t p = f.at(x, y);
            // The three channels are added, not averaged, so the result runs from 0 to 765: a grey
            // of 50 in each channel gives 150, just too dark for step 0.
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            ++n;
        }
    return n ? sum / n : -1;
}

using program_window::fileText;

// The latitude and longitude lines of the user object of a situation file.
std::string userPlace(const std::string& text) {
    // Each search starts where the one before ended, which skips any position given ahead of the
    // user object. A failed search hands npos down the chain, so an incomplete file gives an empty
    // string.
    const std::size_t user = text.find("<user>");
    const std::size_t tag = user == std::string::npos ? user : text.find("<geop>", user);
    const std::size_t lines = tag == std::string::npos ? tag : text.find('\n', tag);
    return lines == std::string::npos ? std::string() : text.substr(lines + 1, 40);
}

// A menu item that opens a window of that class: its menu, row and the check.
struct SItemWindow {
    int menu, row;
    const char* what;
    bool (*open)();
};

// Asking also closes the window. Several rows of kItems expect the same class, so a window left
// over from one item would satisfy the check of the next.
template <class T>
bool closeIfOpen() {
    T* window = program_window::windowOnDesktop<T>();
    if (!window) return false;
    delete window;
    return true;
}

// Any of the three classes passes; the first one found is deleted and the others are not looked
// for.
bool logBookShown() {
    return closeIfOpen<CUILogBook>() || closeIfOpen<CUILogBookProxy>() || closeIfOpen<CUINewLogBook>();
}

const SItemWindow kItems[] = {
    {0, 1, "Save Scenario opens the save dialog", &closeIfOpen<CSaveSituation>},
    {2, 1, "Adventures opens the scenario picker", &closeIfOpen<CUIZylNow>},
    {3, 3, "Log Book opens a log book window", &logBookShown},
    {3, 5, "Current Waypoint opens its window", &closeIfOpen<CUICurWaypoint>},
    {4, 4, "Aircraft Details is not yet built", &closeIfOpen<CUIUnderConstruction>},
    {7, 1, "the support site is not yet built", &closeIfOpen<CUIUnderConstruction>},
    {7, 2, "the Qel site is not yet built", &closeIfOpen<CUIUnderConstruction>},
    {7, 3, "the publisher's site is not yet built", &closeIfOpen<CUIUnderConstruction>},
};
// Both runStep and the final check count with this, so a new row in kItems needs no other change.
constexpr int kItemCount = static_cast<int>(std::size(kItems));

// One step of the script, run from its first frame until it answers true (at most 120
// frames); a step waits three frames for the input it sent to be pumped.
bool runStep(CUIMenu& bar, int waited) {
    // Step 0 is exempt because no input was sent before it.
    if (step >= 1 && waited < 3) return false;
    switch (step) {
        case 0:
            dayBrightness = skyBrightness();
            run.check(dayBrightness > 150, "the morning sky is bright");
            clickItem(bar, 1, 10);  // Date & Time
            return true;
        case 1:
            if (CUIDateTime* window = program_window::windowOnDesktop<CUIDateTime>()) {
                CComponent* field = window->findById(makeTag("time"));
                run.check(field != nullptr, "the window has its time field");
                if (field) {
                    // The text is set from code, not typed, so the window is told of the edit with
                    // an explicit notice.
                    field->setText("0:00");
                    window->eventNotice(field, kNoticeTextEdited, 0);
                }
                return true;
            }
            // After 30 frames the failure is recorded and the answer is still true, so one missing
            // window does not stop the rest of the script.
            return waited > 30 && (run.check(false, "Date & Time opens its window"), true);
        case 2: {
            const double night = skyBrightness();
            run.check(night >= 0 && night < dayBrightness * 0.5, "midnight universal time darkens the sky");
            // The window goes before the next menu click is queued; deleting null is harmless if
            // it never opened.
            delete program_window::windowOnDesktop<CUIDateTime>();
            clickItem(bar, 0, 0);  // Load Scenario
            return true;
        }
        case 3:
            if (CLoadSituation* load = program_window::windowOnDesktop<CLoadSituation>()) {
                CTableList* list = dynamic_cast<CTableList*>(load->findById(makeTag("list")));
                // Exactly one row is expected, the flight that flyTheFileWindows copied into the
                // folder before the program ran.
                run.check(list && list->rowCount() == 1 && std::string(list->getCellText(0, 0)) == "Rotor.SIT",
                          "the load dialog lists the saved flights");
                load->findById(makeTag("name"))->setText("Rotor");
                clickChild(*load, "butn");
                return true;
            }
            return waited > 30 && (run.check(false, "Load Scenario opens its dialog"), true);
        case 4: {
            CVehicle* user = userVehicle();
            // Polled until the loaded flight has moved the user: latitudes are in seconds of arc,
            // here 169388 with 2 to spare. The step has no failure of its own, so onShell's limit
            // of 120 frames ends a load that never arrives.
            if (!user || std::abs(user->position().latitude - kPadLatitude) > 2) return false;
            run.check(program_window::windowOnDesktop<CLoadSituation>() == nullptr, "the load dialog is gone");
            clickItem(bar, 0, 2);  // Save Scenario As
            return true;
        }
        case 5:
            if (CSaveSituation* save = program_window::windowOnDesktop<CSaveSituation>()) {
                save->findById(makeTag("name"))->setText("Saved");
                clickChild(*save, "butn");
                return true;
            }
            return waited > 30 && (run.check(false, "Save Scenario As opens its dialog"), true);
        case 6: {
            // The save is awaited in the same way, by the file's appearance under the typed name
            // with .SIT added.
            if (!std::filesystem::exists("Saved Simulations/Saved.SIT")) return false;
            const std::string place = userPlace(fileText("Saved Simulations/Saved.SIT"));
            run.check(place.find("47 03'08") != std::string::npos && place.find("8 09'04") != std::string::npos,
                      "the saved flight holds the helicopter's place");
            return true;
        }
        default: {
            // Steps 7 and 8 give item 0, steps 21 and 22 item 7; step 23 gives 8, which is past
            // the table and ends the run.
            const int item = (step - 7) / 2;
            if (item >= kItemCount) {
                quitRequested = 1;
                return true;
            }
            if ((step - 7) % 2 == 0) {
                clickItem(bar, kItems[item].menu, kItems[item].row);
                return true;
            }
            if (kItems[item].open()) return true;
            return waited > 30 && (run.check(false, kItems[item].what), true);
        }
    }
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    if (run.frame - run.flightFrame < 3 || !currentMenuBar) return;
    // The clock starts here, so step 0 sees a wait of 0 and not the frames flown before it.
    if (run.frame - run.flightFrame == 3) stepFrame = run.frame;
    const int waited = run.frame - stepFrame;
    if (runStep(*currentMenuBar, waited)) {
        ++step;
        stepFrame = run.frame;
    } else if (waited > 120) {
        // Unlike a step's own failure after 30 frames, this one ends the run.
        run.check(false, "a step of the script ended");
        quitRequested = 1;
    }
}

int flyTheFileWindows() {
    program_window::CProgramFolder folder(
        {"data", "system", "art", "world", "UI", "models", "database", "Adventures", "Saved Simulations"});
    // copy_file throws if the target exists, so the folder must not already hold this flight.
    std::filesystem::copy_file("world/zylrotor.sit", "Saved Simulations/Rotor.SIT");
    program_window::resumeDefaultSituation();
    program_window::chooseRendererLibrary(false);
    if (const int failed = program_window::runProgram(onShell, program_window::openSoftwareWindowWithScene)) return failed;
    // The quitting step 23 is itself counted, leaving step at 24; a run that ended sooner stays at
    // 23 or below.
    run.check(step > 7 + 2 * kItemCount, "the script ran to its end");
    return run.failures;
}

TEST(FlightFilesWindow, TheMenusWindowsOpenAndASavedFlightKeepsItsPlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program runs in a child process, whose exit status is the number of failures, so only 0
    // passes.
    EXPECT_EXIT(std::_Exit(flyTheFileWindows()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
