// The flight planner in the program's real window: chosen from the Navigation menu it shows
// the sample world's airports and the default flight's plan on its map, zooms into the
// valley's chart and back out to the world, names the airport under the pointer and opens the
// nav log from its button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/shell.h"
#include "app/startup.h"
#include "app/testing/program_window.h"
#include "app/uimenu.h"
#include "core/navdb/flightplan.h"
#include "core/sim/flightplanpart.h"
#include "engine/text2d.h"
#include "platform/testing/sdl_input.h"
#include "support/tag.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/flightplanner.h"
#include "ui/windows/navlog.h"
#include "ui/windows/planmanager.h"
#include "wincore/winmain.h"

namespace {

// Walks the planner through one session, driven by frame counts in onPlannerShell. Until the
// planner's caches are filled the script counts from the flight's start; from then on it counts
// from readyFrame, because the time the filling takes is not fixed. Each stage queues input or
// sets a mode, and a later stage checks what came of it. The helpers convert between positions,
// the canvas's picture and the screen, and judge the map by its pixels. Failures gather in
// plannerRun, and scriptDone tells a finished script from one cut short.
program_window::SWindowRun plannerRun;
// While it is -1 the stages after the zoom click cannot run, and once set it keeps that click from
// being sent again.
int readyFrame = -1;  // the caches complete, the detail map asked for
bool scriptDone = false;
CWorldObject* vehicleBefore = nullptr;

constexpr int kPlannerRow = 0;  // the Navigation menu's first item
// Pure red in a 15-bit pixel, five bits a channel with red on top.
constexpr std::uint16_t kLegRed = 0x7C00;

// The menu is found by its id, so its place in the bar may change; -1 means the bar has no such
// menu.
int plannerMenuIndex(const CUIMenu& bar) {
    for (int i = 0; i < bar.menuCount(); ++i)
        if (bar.menuAt(i)->id == makeTag("plan")) return i;
    return -1;
}

// Looked up afresh on each call, because the window is absent before the menu item is chosen and
// again after the flight starts.
CUIFlightPlanner* openPlanner() { return findPlannerWindow(static_cast<std::int32_t>(makeTag("plan")), desktop); }

// Where a position shows in the canvas's picture and on the screen.
void pictureAndScreen(CUILatLonCanvas& canvas, const SPosition& position, int& px, int& py, int& sx, int& sy) {
    canvas.positionToPixel(position, px, py);
    std::int32_t scrollX = 0, scrollY = 0;
    canvas.scrollPosition(scrollX, scrollY);
    // The scroll position is the picture's pixel at the canvas's left edge: with the canvas at 100
    // and scrolled by 450, picture pixel 500 shows at screen 150. Pixel reads need the first pair
    // of results, pointer input the second.
    sx = canvas.absX() + px - scrollX;
    sy = canvas.absY() + py - scrollY;
}

// The picture's pixel at a point with the airport and route layers shown or hidden.
std::uint16_t pixelWith(CUIFlightPlanner& planner, int px, int py, bool symbols) {
    CUIPlannerLayers& layers = planner.plannerLayers();
    const bool airports = layers.layer(kLayerAirport).visible, route = layers.layer(kLayerRoute).visible;
    // The and keeps a layer that was already hidden from being switched on by the probe.
    layers.layer(kLayerAirport).visible = symbols && airports;
    layers.layer(kLayerRoute).visible = symbols && route;
    planner.latLonCanvas()->repaint(true);
    const std::uint16_t pixel = planner.latLonCanvas()->pixelAt(px, py);
    // The flags are put back and the picture is painted again, so later reads, such as the leg's
    // colour in probeMap, see the map as it was.
    layers.layer(kLayerAirport).visible = airports;
    layers.layer(kLayerRoute).visible = route;
    planner.latLonCanvas()->repaint(true);
    return pixel;
}

// Searches a square of three by three pixels, since rounding can put the drawn line a pixel beside
// the computed midpoint. The mask drops the pixel's top bit, which is no part of the colour.
bool redNear(const CUILatLonCanvas& canvas, int px, int py) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((canvas.pixelAt(px + dx, py + dy) & 0x7FFF) == kLegRed) return true;
    return false;
}

// The map's picture reaches every corner of the canvas's visible part, so no background shows.
bool mapFillsView(const CUILatLonCanvas& canvas) {
    std::int32_t left = 0, top = 0, w = 0, h = 0;
    canvas.scrollPosition(left, top);
    canvas.visibleSize(w, h);
    // The corners are in picture coordinates, starting at the scroll position, with the last
    // visible pixel at left + w - 1. A pixel of 0 counts as background.
    for (const std::int32_t x : {left, left + w - 1})
        for (const std::int32_t y : {top, top + h - 1})
            if (canvas.pixelAt(x, y) == 0) return false;
    return w > 0 && h > 0;
}

bool showsMap(CUIFlightPlanner& planner, const char* title) {
    // No current map counts as not showing the title, so callers need not test for it.
    const SPlanningMap* map = planner.plannerMaps()->currentMap;
    return map && std::strcmp(map->title.text(), title) == 0;
}

void clickCanvasMiddle(CUIFlightPlanner& planner) {
    const CUILatLonCanvas& canvas = *planner.latLonCanvas();
    const int x = canvas.absX() + canvas.width / 2, y = canvas.absY() + canvas.height / 2;
    platform::testing::pushMotion(x, y);
    platform::testing::pushClick(x, y);
}

void probeMap(CUIFlightPlanner& planner, CFlightPlan& plan) {
    CUILatLonCanvas& canvas = *planner.latLonCanvas();
    int px = 0, py = 0, sx = 0, sy = 0;
    // The plan's first and last waypoints are its departure and destination airports.
    for (CFPWaypoint* airport : {plan.waypoints.first(), plan.waypoints.last()}) {
        pictureAndScreen(canvas, airport->position, px, py, sx, sy);
        // Checked first, because the comparison below reads the picture at this very pixel.
        plannerRun.check(px >= 0 && py >= 0 && px < canvas.bufferWidth() && py < canvas.bufferHeight(),
                         "the airport lies in the detail map's picture");
        // The same pixel is read with the symbols painted and without; it differs only if
        // something of those layers covers it.
        plannerRun.check(pixelWith(planner, px, py, true) != pixelWith(planner, px, py, false),
                         "a symbol stands where the canvas projects the airport");
    }
    int x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    pictureAndScreen(canvas, plan.waypoints.at(3)->position, x3, y3, sx, sy);
    pictureAndScreen(canvas, plan.waypoints.at(4)->position, x4, y4, sx, sy);
    // Waypoints count from zero, so this is the leg from the fourth to the fifth. Ends at (100,
    // 40) and (160, 80) would be probed around (130, 60).
    plannerRun.check(redNear(canvas, (x3 + x4) / 2, (y3 + y4) / 2), "the leg to come is drawn red between its ends");
}

std::string fieldText(CZylWindow* window, const char* id) {
    char text[128];
    // A missing window or field gives an empty text, so the caller's search fails without a crash.
    // The buffer is read only after getChildText has succeeded.
    return window && window->getChildText(makeTag(id), text, sizeof text) ? text : "";
}

void onPlannerShell(const char* what) {
    if (!plannerRun.followShell(what)) return;
    CUIMenu* bar = currentMenuBar;
    if (!bar || plannerRun.flightFrame < 0) return;
    // The lookups are repeated on each call, and each stage below tests the ones it uses.
    const int menu = plannerMenuIndex(*bar);
    const int step = plannerRun.frame - plannerRun.flightFrame;
    CUIFlightPlanner* planner = openPlanner();
    CFlightPlan* plan = uiPlanManager->getFlightPlan();
    if (step == 3) {
        plannerRun.check(menu >= 0, "the bar has the Navigation menu");
        // Only the title is clicked here; the item follows two frames later, when the menu has had
        // time to open.
        if (menu >= 0) platform::testing::pushClick(bar->titleLeft(menu) + 2, 5);
    } else if (step == 5 && menu >= 0) {
        const int x = bar->titleLeft(menu) + 20;
        const int y = bar->height + bar->menuAt(menu)->itemTop(kPlannerRow) + kGlyphRows / 2;
        platform::testing::pushMotion(x, y);
        platform::testing::pushClick(x, y);
    } else if (step == 8) {
        plannerRun.check(planner != nullptr, "Flight Planner opens the planner");
        // The location palette must be open before the pointer reaches the airport, since the name
        // is read from its field.
        if (planner) planner->showPalette(makeTag("loca"), true);
    } else if (step > 8 && readyFrame < 0 && planner && plan && planner->latLonCanvas()) {
        // The caches fill a few records a frame; then the zoom mode's click at the departure
        // airport goes into the valley's detail map.
        if (planner->airportCache.count() == 0 || planner->plannerLayers().airportsPending) return;
        // The mode is set before the click is queued, because the click's meaning depends on it
        // when it is pumped.
        planner->setModeByTag(makeTag("zoom"));
        int px = 0, py = 0, sx = 0, sy = 0;
        pictureAndScreen(*planner->latLonCanvas(), plan->waypoints.first()->position, px, py, sx, sy);
        platform::testing::pushMotion(sx, sy);
        platform::testing::pushClick(sx, sy);
        readyFrame = plannerRun.frame;
    } else if (readyFrame >= 0 && planner && plan && plannerRun.frame == readyFrame + 3) {
        plannerRun.check(showsMap(*planner, "Zylvane Valley"), "the click zooms into the valley's map");
        plannerRun.check(mapFillsView(*planner->latLonCanvas()), "the valley's map fills the map area");
        // Back to the plain pointer, so that hovering over the destination is not done in zoom
        // mode.
        planner->setModeByTag(makeTag("arow"));
        probeMap(*planner, *plan);
        int px = 0, py = 0, sx = 0, sy = 0;
        // Projected again, because the valley's map places a position at other pixels than the map
        // before it.
        pictureAndScreen(*planner->latLonCanvas(), plan->waypoints.last()->position, px, py, sx, sy);
        platform::testing::pushMotion(sx, sy);
    } else if (readyFrame >= 0 && planner && plannerRun.frame == readyFrame + 5) {
        // The pointer was moved two frames ago without a click; hovering alone has to fill in the
        // name.
        const std::string name = fieldText(planner->locationPalette.get(), "name");
        plannerRun.check(name.find("KESTREL RIDGE") != std::string::npos, "the pointer over XZKR names it");
        CComponent* button = planner->findById(makeTag("navl"));
        plannerRun.check(button != nullptr, "the planner has its Nav Log button");
        if (button) {
            const int x = button->absX() + button->width / 2, y = button->absY() + button->height / 2;
            platform::testing::pushMotion(x, y);
            platform::testing::pushClick(x, y);
        }
    } else if (readyFrame >= 0 && plannerRun.frame == readyFrame + 8) {
        // The planner's button and the nav log's window share this tag: the button is sought
        // inside the planner, the window on the desktop. The cast gives null for anything else
        // found there.
        auto* log = dynamic_cast<CUINavLog*>(desktop->findById(makeTag("navl")));
        plannerRun.check(log != nullptr, "Nav Log opens the nav log");
        CTableList* list = log ? log->table() : nullptr;
        plannerRun.check(list && list->rowCount() == 5, "a row for each of the plan's five waypoints");
        if (list && list->rowCount() == 5)
            plannerRun.check(std::string(list->getCellText(0, 0)) == "X", "the first waypoint is passed");
        // Removed before the zoom-out click is queued, so that it cannot cover the middle of the
        // canvas.
        delete log;
        if (planner) {
            planner->setModeByTag(makeTag("zomo"));
            clickCanvasMiddle(*planner);
        }
    } else if (readyFrame >= 0 && plannerRun.frame == readyFrame + 11) {
        plannerRun.check(planner && showsMap(*planner, "World"), "zooming out goes back to the world map");
        if (planner) {
            plannerRun.check(mapFillsView(*planner->latLonCanvas()), "the world map fills the map area");
            planner->setModeByTag(makeTag("arow"));
        }
        // Start Flight: the alert first, the start on the fourth pass, the planner gone.
        vehicleBefore = situation->getUserVehicle();
        // The current vehicle is noted before the click, since the started flight is recognised by
        // a different one.
        CComponent* start = planner ? planner->findById(makeTag("strt")) : nullptr;
        plannerRun.check(start != nullptr, "the planner has its Start Flight button");
        if (start) {
            const int x = start->absX() + start->width / 2, y = start->absY() + start->height / 2;
            platform::testing::pushMotion(x, y);
            platform::testing::pushClick(x, y);
        }
    } else if (readyFrame >= 0 && plannerRun.frame == readyFrame + 19) {
        // This stage does not ask for a planner in its condition, because its absence is the
        // expected result.
        plannerRun.check(planner == nullptr, "a started flight closes the planner");
        CWorldObject* user = situation->getUserVehicle();
        // The old pointer is only compared, not followed, as its vehicle may no longer exist.
        plannerRun.check(user && user != vehicleBefore, "the flight starts on a fresh vehicle");
        auto* vehicle = dynamic_cast<CVehicle*>(user);
        // The plan is taken from the new vehicle, not from the plan manager, to show that it was
        // handed over.
        CFlightPlan* flown = vehicle ? vehicleFlightPlan(*vehicle) : nullptr;
        plannerRun.check(flown && flown->waypoints.count() == 5, "the fresh vehicle flies the plan");
        if (flown && flown->waypoints.count() == 5)
            plannerRun.check(greatCircleDistance(user->position(), flown->waypoints.first()->position) < 2 * 6076.0,
                             "at the departure airport");
        scriptDone = true;
        quitRequested = 1;
    }
    if (step > 400) {
        // If the planner never opens, readyFrame stays -1 and no later stage runs; this ends such
        // a run after 400 frames.
        plannerRun.check(false, "the script ran");
        quitRequested = 1;
    }
}

int openFlightPlanner() {
    if (const int failed = program_window::runDefaultFlight(onPlannerShell, true)) return failed;
    // A run that quits before the last stage may have no failed check of its own, so reaching the
    // end is checked as well.
    plannerRun.check(scriptDone, "the script ran to its end");
    return plannerRun.failures;
}

TEST(FlightPlannerWindow, TheMenuOpensTheMapWithTheDefaultPlan) {
    // This style starts the test program anew for the child, so the planner's run shares no state
    // with other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(openFlightPlanner()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
