// The flight planner's alert and cursor in the program's window: zoom clicks over the world
// map where no detail map lies show one "No detail maps" alert, whole, however often the user
// clicks; closing the planner takes the alert and the magnifier cursor with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "engine/drawsurface.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/windows/flightplanner.h"
#include "wincore/winmain.h"

namespace {

program_window::SWindowRun alertRun;
// The frame of the first click on the map, or -1 before it; the later steps are timed from it.
int clickedFrame = -1;
// Set only by the last step, so that a script that quit early is not taken for a finished one.
bool alertScriptDone = false;
// A copy of the text, since the desktop's cursor changes while the planner is open.
std::string cursorBefore;

constexpr const char* kNoDetailMaps = "No detail maps cover the requested area.";
constexpr const char* kZoomInCursor = "UI\\Cursors\\cursor_zoom_in.PBM";

// Looked up afresh on each call, so no pointer to a closed planner is kept; null when none is
// open.
CUIFlightPlanner* plannerWindow() { return findPlannerWindow(static_cast<std::int32_t>(makeTag("plan")), desktop); }

// Gives the menu's position in the bar, or -1 when no menu has the id.
int menuIndexOf(const CUIMenu& bar, const char* id) {
    for (int i = 0; i < bar.menuCount(); ++i)
        if (bar.menuAt(i)->id == makeTag(id)) return i;
    return -1;
}

// The desktop's open "No detail maps" alerts, and the last of them.
int mapAlerts(CAlert** last) {
    int count = 0;
    for (CComponent* child : desktop->children()) {
        auto* alert = dynamic_cast<CAlert*>(child);
        char text[256] = {};
        if (!alert || !alert->getChildText(makeTag("mesg"), text, sizeof text)) continue;
        // Only the opening sentence is compared, so an alert whose message goes on after it still
        // counts.
        if (std::strncmp(text, kNoDetailMaps, std::strlen(kNoDetailMaps)) != 0) continue;
        ++count;
        if (last) *last = alert;
    }
    return count;
}

// Every line the message wraps into lies inside its label, none cut off at the bottom.
bool messageFits(CAlert& alert) {
    auto* label = dynamic_cast<CLabel*>(alert.findById(makeTag("mesg")));
    if (!label) return false;
    // The font is selected first because fontHeight measures the current one. Two line breaks make
    // three lines, so at a font height of 12 the label must be at least 36 high.
    setDrawFont(label->font);
    return (label->lineBreakCount + 1) * CDrawSurface::fontHeight() <= label->height;
}

// A zoom-in click near the canvas's top-left corner, on the world map far from the valley's.
void clickEmptyWorld(CUIFlightPlanner& planner) {
    // The canvas must exist; step 8 makes sure of that before the first click.
    const CUILatLonCanvas& canvas = *planner.latLonCanvas();
    const int x = canvas.absX() + 12, y = canvas.absY() + 12;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

// Plays the script one step per matching frame, leaving a few frames between steps for the pushed
// input to take effect. If the flight begins at frame 100, the menu is clicked at 103, its first
// item at 105 and the map at 108; the checks and further clicks follow at 111, 114, 117 and 120.
void onAlertShell(const char* what) {
    if (!alertRun.followShell(what)) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar || alertRun.flightFrame < 0) return;
    const int menu = menuIndexOf(*bar, "plan");
    const int step = alertRun.frame - alertRun.flightFrame;
    CUIFlightPlanner* planner = plannerWindow();
    if (step == 3) {
        alertRun.check(menu >= 0, "the bar has the Navigation menu");
        // Taken before the planner opens, to be compared again after it closes.
        cursorBefore = desktop->cursor.name;
        if (menu >= 0) platform::testing::pushClick(bar->titleLeft(menu) + 2, 5);
    } else if (step == 5 && menu >= 0) {
        const int x = bar->titleLeft(menu) + 20;
        // The middle of the first item's row: below the bar, down to the item's top, then half a
        // glyph's height.
        const int y = bar->height + bar->menuAt(menu)->itemTop(0) + kGlyphRows / 2;
        platform::testing::pushMotion(x, y);
        platform::testing::pushClick(x, y);
    } else if (step == 8) {
        alertRun.check(planner && planner->latLonCanvas(), "Flight Planner opens the planner with its map");
        if (!planner || !planner->latLonCanvas()) {
            // Quitting here leaves alertScriptDone false, so the closing check in zoomWhereNoMapIs
            // fails as well.
            quitRequested = 1;
            return;
        }
        alertRun.check(planner->plannerMaps() && planner->plannerMaps()->currentMap, "the planner shows a map");
        // Has to precede the click, which zooms only in this mode.
        planner->setModeByTag(makeTag("zoom"));
        clickEmptyWorld(*planner);
        clickedFrame = alertRun.frame;
    } else if (clickedFrame >= 0 && alertRun.frame == clickedFrame + 3) {
        CAlert* alert = nullptr;
        alertRun.check(mapAlerts(&alert) == 1, "the click shows the alert");
        if (alert) alertRun.check(messageFits(*alert), "the alert shows its whole message");
        // The alert, in front, is moved aside so that the next clicks reach the map.
        if (alert) alert->setPosition(0, desktop->height - alert->height);
        if (planner) clickEmptyWorld(*planner);
    } else if (clickedFrame >= 0 && alertRun.frame == clickedFrame + 6) {
        if (planner) clickEmptyWorld(*planner);
    } else if (clickedFrame >= 0 && alertRun.frame == clickedFrame + 9) {
        // By now three clicks have landed on the map, at +0, +3 and +6, and still one alert is
        // expected.
        alertRun.check(mapAlerts(nullptr) == 1, "more clicks there keep one alert");
        alertRun.check(std::strcmp(desktop->cursor.name, kZoomInCursor) == 0, "the zoom mode shows the magnifier");
        CComponent* close = planner ? planner->closeButton : nullptr;
        alertRun.check(close != nullptr, "the planner has its close box");
        if (close) {
            const int x = close->absX() + close->width / 2, y = close->absY() + close->height / 2;
            platform::testing::pushMotion(x, y);
            platform::testing::pushClick(x, y);
        }
    } else if (clickedFrame >= 0 && alertRun.frame == clickedFrame + 12) {
        // `planner` was looked up at the top of this call, after the close click was handled, so
        // null shows the window is gone.
        alertRun.check(planner == nullptr, "the close box closes the planner");
        alertRun.check(mapAlerts(nullptr) == 0, "the alert goes with the planner");
        alertRun.check(cursorBefore == desktop->cursor.name, "the flight's cursor comes back");
        alertScriptDone = true;
        quitRequested = 1;
    }
    // Steps match exact frame numbers, so one that is missed never comes again; this limit ends
    // the run instead of leaving the shell looping.
    if (step > 400) {
        alertRun.check(false, "the script ran");
        quitRequested = 1;
    }
}

// A nonzero result from the launch is returned at once; otherwise the number of failed checks
// becomes the exit code, 0 meaning success.
int zoomWhereNoMapIs() {
    if (const int failed = program_window::runDefaultFlight(onAlertShell, true)) return failed;
    alertRun.check(alertScriptDone, "the script ran to its end");
    return alertRun.failures;
}

// The program runs in a child process, which keeps its global state out of the other tests. The
// threadsafe style starts the test binary anew for it, and _Exit ends it without running static
// destructors.
TEST(PlannerAlertsWindow, ZoomingWhereNoDetailMapIsShowsOneWholeAlertThatClosesWithThePlanner) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(zoomWhereNoMapIs()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
