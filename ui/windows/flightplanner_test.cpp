/*
 * Drives the planner through the entry points a user's actions reach (canvas clicks and moves,
 * check box notices, menu selections, idle passes) and reads back the plan, the alerts on the
 * desktop, the layers and the palettes. The mode and palette rules are tested as plain functions
 * and the position index against a small database; the remaining tests share a fixture with a real
 * planner window. Held keys, palette settings and overlay states are globals, so scoped objects
 * hold them for one test and put them back. Settings that decide what opens with the planner must
 * be written before open(), which builds the window and runs its first idle pass.
 */
#include "ui/windows/flightplanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/situation.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/bmp_files.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/waypointdir.h"
#include "ui/windows/weatheroptions.h"
#include "ui/windows/testing/plan_window.h"
#include "ui/windows/testing/planner_settings.h"

namespace {

// At file scope because PlannerKeyReader is a plain function pointer and cannot carry the state of
// a fixture.
SPlannerKeys heldKeys;
SPlannerKeys readHeldKeys() { return heldKeys; }

// The keys the planner reads, held by the test, and the program's reader back afterwards.
class ScopedPlannerKeys {
public:
    // Installing the reader returns the one it replaces, so a single call both saves and swaps.
    // The keys are cleared as well, so a test starts with none held.
    ScopedPlannerKeys() : previous_(setPlannerKeyReader(&readHeldKeys)) { heldKeys = {}; }
    ~ScopedPlannerKeys() {
        setPlannerKeyReader(previous_);
        heldKeys = {};
    }
    // A copy would put the old reader back as soon as it died, while the first object still
    // counted on the test's reader.
    ScopedPlannerKeys(const ScopedPlannerKeys&) = delete;
    ScopedPlannerKeys& operator=(const ScopedPlannerKeys&) = delete;

private:
    PlannerKeyReader previous_;
};

// S, C, A and M stand for Shift, Control, Alt and Meta. Order and repeats do not matter, other
// letters are ignored, and "" means no key held: "MS" sets meta and shift only.
SPlannerKeys keysOf(const char* held) {
    SPlannerKeys keys;
    for (const char* c = held; *c; ++c) {
        if (*c == 'S') keys.shift = true;
        if (*c == 'C') keys.control = true;
        if (*c == 'A') keys.alt = true;
        if (*c == 'M') keys.meta = true;
    }
    return keys;
}

// A bitmap at the place a file name of the program names, its folders made.
void writeIcon(const char* programName) {
    std::string path = programName;
    // The program's names use backslashes, which are ordinary characters in a path on some
    // platforms; without the change no folder would be split off there.
    std::replace(path.begin(), path.end(), '\\', '/');
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    bmpfiles::writeFile(path, bmpfiles::bmp24(std::vector<std::vector<std::uint32_t>>(9, std::vector<std::uint32_t>(9, 0xFFFFFF))));
}

// Takes degrees, while positions are held in arc seconds: 47 becomes 47 * 3600 = 169200. The
// caller owns the result until a plan takes it.
CFPWaypoint* userWaypoint(const char* name, double latitudeDegrees, double longitudeDegrees) {
    auto* w = new CFPUserWaypoint(makePosition(latitudeDegrees * 3600, longitudeDegrees * 3600, 0));
    w->setName(StringSB(name));
    return w;
}

CFPAirportWaypoint* airportWaypoint(const char* name, double latitudeDegrees, double longitudeDegrees) {
    auto* w = new CFPAirportWaypoint;
    // The name goes straight into the raw record, from which names() later gets it back through
    // getName(). strncpy fills what is left of the 69 bytes with zeros, so a name has to be
    // shorter than 69 characters to end within them.
    std::strncpy(reinterpret_cast<char*>(w->airportRecord + 23), name, 69);
    w->position = makePosition(latitudeDegrees * 3600, longitudeDegrees * 3600, 0);
    return w;
}

// A planner on an 800 x 600 desktop with the user vehicle's plan; the first idle pass has
// built its map. Points are given as positions and clicked where the canvas shows them.
class FlightPlanner : public PlanWindowTest {
protected:
    FlightPlanner() : PlanWindowTest("fpln") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        // Created before the two layers are switched on, so that both writes fall within its
        // lifetime. A test that needs another layer sets it in overlayState_ before open().
        overlays_ = std::make_unique<ScopedPlannerOverlaySettings>();
        overlayState_[kLayerRoute] = 1;
        overlayState_[kLayerBackground] = 1;
        plan = uiPlanManager->getFlightPlan();
    }
    void TearDown() override {
        // The window goes first, because it owns a map symbol that was selected without being in
        // the plan. The plan manager still points at that symbol, so its pointer is cleared right
        // after. When a test never opened a planner this deletes null, which does nothing.
        delete planner.get();
        uiPlanManager->selected = nullptr;
        overlays_.reset();
        PlanWindowTest::TearDown();
    }
    void open() {
        // Display size and palette settings have to be in place by now. The canvas is known only
        // after the first idle pass, hence the call before the check. A failed ASSERT in a helper
        // ends only the helper, and the test itself runs on.
        planner = new CUIFlightPlanner;
        planner->idle();
        ASSERT_NE(planner->latLonCanvas(), nullptr);
    }
    void addToPlan(std::initializer_list<CFPWaypoint*> waypoints) {
        for (CFPWaypoint* w : waypoints) {
            // Both forms of the icon are on disk before the plan announces its change, so whatever
            // is drawn in answer finds its file.
            writeIcon(w->getIconName(false, true, false));
            writeIcon(w->getIconName(true, true, false));
            plan->waypoints.append(w);
        }
        // One update for the whole list, once all the waypoints are in it.
        plan->updateTimesAndNotify();
    }
    // The canvas point (in the control) where a position shows.
    void controlPoint(const SPosition& position, std::int32_t& x, std::int32_t& y) {
        // positionToPixel answers in pixels of the whole map, while clicks and moves are given
        // within the visible control, so the scroll offset comes off: map x 900 with the map
        // scrolled by 250 gives 650. The planner must be open, and a place scrolled out of view
        // yields a point outside the control.
        CUILatLonCanvas* canvas = planner->latLonCanvas();
        std::int32_t sx = 0, sy = 0;
        canvas->positionToPixel(position, x, y);
        canvas->scrollPosition(sx, sy);
        x -= sx;
        y -= sy;
    }
    // The point is worked out at the zoom of the moment, so the same position can be clicked again
    // after a zoom. The keys are set after the chosen mode, and updateEffectiveMode then combines
    // the two, as the click acts in the effective mode. The keys stay held afterwards, until the
    // next clickAt or an explicit reset.
    void clickAt(const SPosition& position, int chosenMode, const char* keys) {
        std::int32_t x = 0, y = 0;
        controlPoint(position, x, y);
        planner->setMode(chosenMode, true);
        heldKeys = keysOf(keys);
        planner->updateEffectiveMode(false);
        planner->onCanvasClick(x, y);
    }
    std::string names() const {
        std::string out;
        // The waypoint list counts from 1, so the last valid index is count() itself. An empty
        // plan gives "".
        for (std::uint32_t i = 1; i <= plan->waypoints.count(); ++i) {
            if (i > 1) out += " ";
            out += plan->waypoints.at(i)->getName().text();
        }
        return out;
    }
    // The messages of the alerts open on the desktop.
    static std::vector<std::string> alerts() {
        // Listed in the order of the desktop's children. An alert without a text under "mesg"
        // still adds an empty entry, so the size is the number of open alerts.
        std::vector<std::string> out;
        for (int i = 0; i < desktop->childCount(); ++i)
            if (auto* alert = dynamic_cast<CAlert*>(desktop->childAt(i))) {
                char text[256];
                out.emplace_back(alert->getChildText(makeTag("mesg"), text, sizeof text) ? text : "");
            }
        return out;
    }
    static void closeAlerts() {
        // Runs from the last child down, because deleting an alert takes it off the desktop and
        // moves the later children up; going forward would skip the one that follows.
        for (int i = desktop->childCount(); i-- > 0;)
            if (auto* alert = dynamic_cast<CAlert*>(desktop->childAt(i))) delete alert;
    }

    // Outlives TearDown, so the planner being deleted there still reads the test's keys and not
    // the program's.
    ScopedPlannerKeys keys_;
    std::uint8_t (&overlayState_)[kLayerCount] = overlayState;
    // Behind a pointer so that TearDown can end it before the base fixture's own TearDown; a plain
    // member would last until the fixture is destroyed.
    std::unique_ptr<ScopedPlannerOverlaySettings> overlays_;
    // With all three at 0 no palette opens by itself. A test that wants one writes 1 or -1 through
    // the references below before open().
    const ScopedValue<int> modePalette_{showModePalette, 0}, overlayPalette_{showOverlayPalette, 0},
        infoPalette_{showInfoPalette, 0};
    int &showMode_ = showModePalette, &showOverlay_ = showOverlayPalette, &showInfo_ = showInfoPalette;
    CFlightPlan* plan = nullptr;
    // Becomes null when the window is deleted, whoever deletes it, so a test can ask whether the
    // planner is still there.
    SafePtr<CUIFlightPlanner> planner;
};

// From select, Meta outranks Alt and Alt outranks Control: "CAM" zooms in, "CA" adds. Control in
// add or delete leads back to select, and Shift reverses zooming in. Rain and snow follow the
// precipitation kind whichever was chosen, so rain with 0x4000 acts as snow and snow with 0x2000
// as rain. Wind takes no notice of the keys.
TEST(FlightPlannerModes, KeysTurnTheChosenModeIntoTheOneAClickActsIn) {
    struct SCase {
        int chosen;
        const char* keys;
        std::int32_t kind;
        int effective;
    } cases[] = {
        {kModeSelect, "", 0x2000, kModeSelect},       {kModeSelect, "C", 0x2000, kModeDelete},
        {kModeSelect, "A", 0x2000, kModeAdd},         {kModeSelect, "M", 0x2000, kModeZoomIn},
        {kModeSelect, "MS", 0x2000, kModeZoomOut},    {kModeSelect, "CA", 0x2000, kModeAdd},
        {kModeSelect, "CAM", 0x2000, kModeZoomIn},    {kModeAdd, "C", 0x2000, kModeSelect},
        {kModeAdd, "A", 0x2000, kModeAdd},            {kModeDelete, "C", 0x2000, kModeSelect},
        {kModeZoomIn, "S", 0x2000, kModeZoomOut},     {kModeZoomIn, "C", 0x2000, kModeZoomIn},
        {kModeZoomOut, "", 0x2000, kModeZoomOut},     {kModeRain, "", 0x4000, kModeSnow},
        {kModeRain, "", 0x2000, kModeRain},           {kModeSnow, "", 0x2000, kModeRain},
        {kModeSnow, "", 0x4000, kModeSnow},           {kModeWind, "CS", 0x2000, kModeWind},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(effectiveModeFor(c.chosen, keysOf(c.keys), c.kind), c.effective)
            << "mode " << c.chosen << " keys " << c.keys;
}

TEST(FlightPlannerModes, APaletteSettingOfMinusOneOpensOnlyOnAWideDisplay) {
    struct SCase {
        // The limit is inclusive, 799 against 800. The settings 1 and 0 ignore the width, which is
        // why they are paired with a narrow and a wide display.
        int setting, width;
        bool opens;
    } cases[] = {{-1, 640, false}, {-1, 799, false}, {-1, 800, true}, {1, 640, true}, {0, 1024, false}};
    for (const SCase& c : cases) EXPECT_EQ(paletteSettingOpens(c.setting, c.width), c.opens) << c.setting << " " << c.width;
}

class PlannerPositionIndex : public NavDBTest {
protected:
    // The cache keeps its file under "system" and the folder has to exist before it is opened.
    PlannerPositionIndex() { std::filesystem::create_directories(dir / "system"); }
};

TEST_F(PlannerPositionIndex, AHitFindsTheFirstRecordOfItsPlaceWithoutReadingTheCache) {
    std::vector<DBRecord> records;
    for (int i = 0; i < 600; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "A%05d", i);
        // Records 300 on repeat the places of 0 to 299.
        records.push_back(airport(key, "", 1000.0 + i % 300, -2.0 * (i % 300)));
    }
    writeDb(airportSchema(), records);
    SDisplayCache cache(EDisplayCacheKind::kAirport);
    cache.open("airport", "system\\airports.dat");
    CDisplayPositionIndex index;
    // One step leaves the cache partly filled, with 25 of the 600 records. The first update must
    // take in just those, and the second, after loading, the other 575.
    cache.idleStep();
    index.update(cache);
    EXPECT_EQ(index.indexed(), 25u) << "the records held so far";
    // The cache lets go of its database when everything is read. The upper bound turns a load that
    // never finishes into a failed count instead of a hang.
    for (int i = 0; i < 100000 && cache.database; ++i) cache.idleStep();
    ASSERT_EQ(cache.count(), 600u);
    index.update(cache);
    // Taken after the update, which may itself read the cache; only the lookups have to do without
    // reading.
    const std::uint64_t reads = cache.fileReads();
    // Record 299 lies at 1000 + 299 = 1299 and -2 * 299 = -598. Record 599 lies there too, and the
    // lower number wins. Longitude -201 misses record 100 by one second and finds nothing, so a
    // match has to be exact.
    struct SCase {
        double latitude, longitude;
        std::int64_t record;
    } cases[] = {{1000, 0, 0}, {1299, -598, 299}, {1100, -200, 100}, {1100, -201, -1}, {5000, 0, -1}};
    for (const SCase& c : cases)
        EXPECT_EQ(index.recordAt(cache, makePosition(c.latitude, c.longitude, 0)), c.record) << c.latitude;
    EXPECT_EQ(cache.fileReads(), reads) << "no record was read to find them";
}

TEST_F(FlightPlanner, HeldKeysTurnASelectClickIntoADeleteAnAddOrAZoom) {
    // Symbols are hit where they are drawn, centred: far enough apart not to overlap.
    addToPlan({userWaypoint("A", 47, 2), userWaypoint("B", 46, 9), userWaypoint("C", 45, 16)});
    open();
    // A copy, because the first click deletes B and the place is needed again for the zoom.
    const SPosition b = plan->waypoints.at(2)->position;

    clickAt(b, kModeSelect, "C");
    EXPECT_EQ(names(), "A C") << "Control: delete";

    clickAt(makePosition(46.5 * 3600, 12 * 3600, 0), kModeSelect, "A");
    EXPECT_EQ(plan->waypoints.count(), 3u) << "Alt: add";

    const std::int32_t width = planner->latLonCanvas()->getWorldRect().width();
    clickAt(b, kModeSelect, "M");
    EXPECT_EQ(planner->latLonCanvas()->getWorldRect().width(), 2 * width) << "Meta: zoom in";
    EXPECT_EQ(plan->waypoints.count(), 3u);

    // Only the keys change here. The chosen mode was select all along, so releasing them is enough
    // to return to it.
    heldKeys = {};
    planner->updateEffectiveMode(false);
    EXPECT_EQ(planner->effectiveMode, kModeSelect) << "released, the next frame selects again";
}

TEST_F(FlightPlanner, AnAltClickInAWeatherModeOpensItsToolsOptionsOnce) {
    open();
    const SPosition here = makePosition(46.5 * 3600, 12 * 3600, 0);
    struct SCase {
        int mode;
        const char* window;
    } cases[] = {{kModeRain, "rano"}, {kModeClouds, "cldo"}, {kModeTemperature, "tmpo"}, {kModeWind, "wino"}};
    for (const SCase& c : cases) {
        clickAt(here, c.mode, "A");
        CFPWeatherOptions* options = findWeatherOptionsWindow(makeTag(c.window));
        ASSERT_NE(options, nullptr) << c.window;
        clickAt(here, c.mode, "A");
        EXPECT_EQ(findWeatherOptionsWindow(makeTag(c.window)), options) << "not a second one";
        // The comparison above would hold even with a second window of that id behind the first,
        // so the desktop's children are counted too.
        int count = 0;
        for (CComponent* child : desktop->children()) count += child->id == makeTag(c.window) ? 1 : 0;
        EXPECT_EQ(count, 1) << c.window;
        delete options;
    }
}

TEST_F(FlightPlanner, ControlZoomsByFourInsteadOfTwo) {
    open();
    CUILatLonCanvas* canvas = planner->latLonCanvas();
    const SPosition centre = makePosition(20 * 3600, 180 * 3600, 0);
    const std::int32_t world = canvas->getWorldRect().width();
    clickAt(centre, kModeZoomIn, "M");
    const std::int32_t byTwo = canvas->getWorldRect().width();
    EXPECT_EQ(byTwo, 2 * world);
    // Control on top of Meta still zooms in, but by four. It starts from the doubled map, so the
    // width ends at 2 * 4 = 8 times the first one.
    clickAt(centre, kModeZoomIn, "MC");
    EXPECT_EQ(canvas->getWorldRect().width(), 4 * byTwo);
}

TEST_F(FlightPlanner, AnAddedWaypointGoesBeforeTheArrivalOrNextToTheCurrentOne) {
    // Indices count from 1. Without a current waypoint the new one goes before the arrival, so
    // ALPHA BRAVO gets it at 2, with or without Shift. With MID current at 2 it goes after MID, at
    // 3, or with Shift before it, at 2. A lone departure is followed by the new waypoint.
    struct SCase {
        int waypoints;
        int current;  // 0 none
        const char* keys;
        int index;
    } cases[] = {{2, 0, "", 2}, {2, 0, "S", 2}, {3, 2, "", 3}, {3, 2, "S", 2}, {1, 0, "", 2}};
    for (const SCase& c : cases) {
        // Deselected before the plan is cleared, so that the manager is not left pointing at a
        // waypoint of the previous round.
        uiPlanManager->selectWaypoint(nullptr);
        plan->clear();
        if (c.waypoints == 1) {
            addToPlan({airportWaypoint("ALPHA", 47, 8)});
        } else {
            addToPlan({airportWaypoint("ALPHA", 47, 8)});
            if (c.waypoints == 3) addToPlan({userWaypoint("MID", 46.5, 8.5)});
            addToPlan({airportWaypoint("BRAVO", 46, 9)});
        }
        // The planner is built in the first round and reused; rebuilding the route layer brings it
        // to this round's plan before a click is tested against its symbols.
        if (!planner) open();
        planner->plannerLayers().buildRouteLayer();
        if (c.current) uiPlanManager->selectWaypoint(plan->waypoints.at(static_cast<std::uint32_t>(c.current)));
        // Far from all the symbols, so the click hits nothing and a user waypoint is made.
        clickAt(makePosition(30 * 3600, 100 * 3600, 0), kModeAdd, c.keys);
        ASSERT_EQ(plan->waypoints.count(), static_cast<std::uint32_t>(c.waypoints + 1));
        // The type alone does not settle the place, since MID is a user waypoint as well: put in
        // at 2 instead of 3, the new one would leave MID at 3. The selection check below tells
        // them apart.
        const CFPWaypoint* added = plan->waypoints.at(static_cast<std::uint32_t>(c.index));
        EXPECT_NE(dynamic_cast<const CFPUserWaypoint*>(added), nullptr)
            << c.waypoints << " waypoints, current " << c.current << " keys " << c.keys << ": " << names();
        EXPECT_EQ(uiPlanManager->getSelectedWaypoint(), added) << "the new waypoint is selected";
    }
}

// The click hits ALPHA's own symbol. The new waypoint takes the airport and its position but is an
// object of its own, put before the arrival like any other addition.
TEST_F(FlightPlanner, ClickingAnAirportOfThePlanAddsASecondWaypointForIt) {
    addToPlan({airportWaypoint("ALPHA", 47, 8), airportWaypoint("BRAVO", 30, 60)});
    open();
    CFPWaypoint* alpha = plan->waypoints.at(1);
    clickAt(alpha->position, kModeAdd, "");
    ASSERT_EQ(plan->waypoints.count(), 3u);
    EXPECT_EQ(names(), "ALPHA ALPHA BRAVO");
    EXPECT_NE(plan->waypoints.at(2), alpha) << "a separate waypoint";
    EXPECT_NE(dynamic_cast<CFPAirportWaypoint*>(plan->waypoints.at(2)), nullptr);
    EXPECT_TRUE(plan->waypoints.at(2)->position.equals(alpha->position));
}

TEST_F(FlightPlanner, DeletingWaypointThreeOfFiveRemovesItOrTruncatesEitherWayOrClearsAll) {
    // C is the one clicked. Alt drops what follows it and Alt with Shift what comes before it; C
    // itself stays in both cases.
    struct SCase {
        const char* keys;
        const char* left;
    } cases[] = {{"", "A B D E"}, {"A", "A B C"}, {"AS", "C D E"}, {"M", ""}};
    for (const SCase& c : cases) {
        // Each round gets a new window, closed before its plan is cleared. In the first round
        // there is none yet and null is deleted.
        delete planner.get();
        plan->clear();
        addToPlan({userWaypoint("A", 50, 0), userWaypoint("B", 40, 20), userWaypoint("C", 30, 40),
                   userWaypoint("D", 20, 60), userWaypoint("E", 10, 80)});
        open();
        clickAt(plan->waypoints.at(3)->position, kModeDelete, c.keys);
        EXPECT_EQ(names(), c.left) << "keys " << c.keys;
        EXPECT_EQ(alerts().size(), 0u) << "Meta clears without asking";
    }
}

TEST_F(FlightPlanner, ADeleteClickBesideThePlanChangesNothing) {
    addToPlan({userWaypoint("A", 50, 0), userWaypoint("B", 40, 20)});
    open();
    // Alt makes a wrong hit visible: truncating at A would leave just "A".
    clickAt(makePosition(-40 * 3600, 200 * 3600, 0), kModeDelete, "A");
    EXPECT_EQ(names(), "A B");
}

TEST_F(FlightPlanner, GeneratingARouteNeedsTwoDifferentAirportsAtTheEnds) {
    // The departure is checked before the arrival, so an empty plan complains about the departure
    // alone. "as" holds one airport twice and is refused as the same; "aa" holds two objects with
    // equal name and position, passes that check and fails only when a path is looked for.
    struct SCase {
        const char* plan;  // a airport, u user waypoint, s the first airport again
        const char* alert;
    } cases[] = {
        {"", "Cannot generate route.  You must select a departure airport."},
        {"ua", "Cannot generate route.  You must select a departure airport."},
        {"au", "Cannot generate route.  You must select an arrival airport."},
        {"as", "Cannot generate route.  You must select different arrival and departure airports."},
        {"aa", "Cannot generate route. A path between the departure and arrival points could not be determined."},
    };
    open();
    for (const SCase& c : cases) {
        plan->waypoints.removeAll();
        // The waypoints stay the test's own, as removeAll empties the list without deleting them.
        // With 's' the plan holds one pointer twice, and this list names it once, so each is
        // deleted once.
        std::vector<CFPWaypoint*> owned;
        for (const char* k = c.plan; *k; ++k) {
            if (*k == 's') {
                plan->waypoints.append(plan->waypoints.first());
                continue;
            }
            owned.push_back(*k == 'a' ? static_cast<CFPWaypoint*>(airportWaypoint("AIRPORT", 47, 8))
                                      : userWaypoint("USER", 46, 9));
            plan->waypoints.append(owned.back());
        }
        planner->askGenerateRoute();
        EXPECT_EQ(alerts(), std::vector<std::string>{c.alert}) << c.plan;
        EXPECT_EQ(plan->waypoints.count(), std::strlen(c.plan)) << "a failed generation leaves the plan";
        closeAlerts();
        plan->waypoints.removeAll();
        for (CFPWaypoint* w : owned) delete w;
    }
}

TEST_F(FlightPlanner, OnlyAPlanOfMoreThanTwoWaypointsIsAskedAboutBeforeGenerating) {
    addToPlan({airportWaypoint("ALPHA", 47, 8), airportWaypoint("BRAVO", 46, 9)});
    open();
    planner->askGenerateRoute();
    EXPECT_EQ(planner->generateQuestion.get(), nullptr);
    // With two waypoints the generation ran at once and left its alert behind.
    closeAlerts();
    // Index 2 counts from 1, so MID lands between the airports and the plan now has three
    // waypoints.
    plan->waypoints.insertAt(2, userWaypoint("MID", 46.5, 8.5));
    planner->askGenerateRoute();
    ASSERT_NE(planner->generateQuestion.get(), nullptr);
    auto* question = dynamic_cast<COKCancel*>(planner->generateQuestion.get());
    ASSERT_NE(question, nullptr);
    question->cancel();
    EXPECT_EQ(planner->generateQuestion.get(), nullptr);
    EXPECT_EQ(names(), "ALPHA MID BRAVO");
}

TEST_F(FlightPlanner, TheModePaletteOpensWithThePlannerOnlyOnADisplayOf800Pixels) {
    showMode_ = -1;
    desktop->setBounds(0, 0, 640, 480);
    open();
    EXPECT_EQ(planner->modePalette.get(), nullptr);
    delete planner.get();
    desktop->setBounds(0, 0, 800, 600);
    open();
    ASSERT_NE(planner->modePalette.get(), nullptr);
    EXPECT_EQ(planner->modePalette->getChildValue(makeTag("arow")), 1) << "the chosen mode's box";
}

TEST_F(FlightPlanner, TheModePaletteReachesEveryModeAndClosingItKeepsItShut) {
    showMode_ = 1;
    open();
    CZylWindow* palette = planner->modePalette.get();
    ASSERT_NE(palette, nullptr);
    planner->id = makeTag("plan");
    // Goes down from the last mode so that select, already chosen at the start, is tried after
    // another mode was in force and its check means something.
    for (int mode = kModeCount; mode-- > 0;) {
        CComponent* box = palette->findById(makeTag(kPlannerModes[mode].tag));
        ASSERT_NE(box, nullptr) << kPlannerModes[mode].tag;
        box->notice(box, makeTag("chek"), 0);
        EXPECT_EQ(planner->chosenMode, mode);
    }
    // What a closing by the user goes through; it sets the setting to 0, so the next planner does
    // not open the palette.
    palette->closeMode();
    EXPECT_EQ(showMode_, 0);
}

TEST_F(FlightPlanner, TheOverlayPaletteShowsAndSwitchesTheLayers) {
    showOverlay_ = 1;
    open();
    CZylWindow* palette = planner->overlayPalette.get();
    ASSERT_NE(palette, nullptr);
    for (int i = 0; i < kLayerCount; ++i)
        EXPECT_EQ(palette->getChildValue(makeTag(kOverlayTags[i])), planner->plannerLayers().layer(i).visible ? 1 : 0)
            << kOverlayTags[i];
    CComponent* grid = palette->findById(makeTag("grid"));
    ASSERT_NE(grid, nullptr);
    // The box sends the notice itself, as if the user had ticked it; "uchk" is the reverse.
    grid->notice(grid, makeTag("chek"), 0);
    EXPECT_TRUE(planner->plannerLayers().layer(kLayerGrid).visible);
    grid->notice(grid, makeTag("uchk"), 0);
    EXPECT_FALSE(planner->plannerLayers().layer(kLayerGrid).visible);
    // The other direction: the layer is off at this point, switched without the box, and the box
    // has to show 1 afterwards.
    planner->toggleOverlay(makeTag("grid"));
    EXPECT_EQ(palette->getChildValue(makeTag("grid")), 1) << "the box follows the layer";
}

TEST_F(FlightPlanner, ThePointerFillsTheLocationPaletteAndEmptiesItWhenItLeaves) {
    addToPlan({userWaypoint("ALPHA", 47, 8), userWaypoint("BRAVO", 30, 60)});
    showInfo_ = 1;
    open();
    auto* palette = dynamic_cast<CFPLocation*>(planner->locationPalette.get());
    ASSERT_NE(palette, nullptr);
    auto field = [&](const char* id) {
        char text[128];
        // A field that gives no text reads as "", the same as an emptied one.
        return std::string(palette->getChildText(makeTag(id), text, sizeof text) ? text : "");
    };
    std::int32_t x = 0, y = 0;
    controlPoint(plan->waypoints.at(2)->position, x, y);
    planner->onCanvasMove(x, y);
    EXPECT_EQ(field("name"), "BRAVO");
    EXPECT_FALSE(field("llat").empty());
    EXPECT_EQ(field("dist"), "") << "no current waypoint";

    uiPlanManager->selectWaypoint(plan->waypoints.at(2));
    // One pixel on is a new point but still within BRAVO's symbol. The distance is 0.00 all the
    // same, so it is measured to the symbol hit and not to the pointer's own place.
    planner->onCanvasMove(x + 1, y);
    EXPECT_EQ(field("dist"), "0.00 NM");

    // A point of -1, -1 stands for a pointer that has left the canvas.
    planner->onCanvasMove(-1, -1);
    for (const char* id : {"llat", "llon", "name", "dist"}) EXPECT_EQ(field(id), "") << id;
}

// A directory whose selection is the waypoint the test gives it.
class ChosenDirectory : public CUIWaypointDirectory {
public:
    explicit ChosenDirectory(CFPWaypoint* chosen) : chosen_(chosen) {}
    ~ChosenDirectory() override { delete chosen_; }
    // With take set the waypoint passes to the caller and is forgotten here, so the destructor
    // then deletes null. Without it the directory keeps ownership and the caller may only look.
    CFPWaypoint* getSelectedWaypoint(bool take) override {
        CFPWaypoint* w = chosen_;
        if (take) chosen_ = nullptr;
        return w;
    }

private:
    CFPWaypoint* chosen_;
};

TEST_F(FlightPlanner, TheDirectoriesChooseTheAirportsAtEitherEndAndRefuseOtherWaypoints) {
    struct SCase {
        bool arrival;
        char kind;  // a airport, n navaid
        const char* plan;
        const char* alert;
    } cases[] = {
        {true, 'a', "ALPHA MID NEW", ""},
        {false, 'a', "NEW MID BRAVO", ""},
        {true, 'n', "ALPHA MID BRAVO", "You must select an airport for both the arrival and departure points."},
        {false, 'n', "ALPHA MID BRAVO", "You must select an airport for both the arrival and departure points."},
    };
    open();
    for (const SCase& c : cases) {
        plan->clear();
        addToPlan({airportWaypoint("ALPHA", 47, 8), userWaypoint("MID", 46.5, 8.5), airportWaypoint("BRAVO", 46, 9)});
        CFPWaypoint* chosen = c.kind == 'a' ? static_cast<CFPWaypoint*>(airportWaypoint("NEW", 45, 7))
                                            : new CFPNavaidWaypoint("NEW");
        auto* directory = new ChosenDirectory(chosen);
        // The directory is set as the planner's own for that end, because the notice carries only
        // the directory and not which airport it is for.
        SafePtr<CComponent> alive(directory);
        (c.arrival ? planner->arrivalDirectory : planner->departureDirectory) = directory;
        planner->notify(makeTag("wsel"), makeTag("selw"), directory);
        EXPECT_EQ(names(), c.plan) << (c.arrival ? "arrival " : "departure ") << c.kind;
        // An empty alert text in the case means that no alert at all may be open.
        EXPECT_EQ(alerts(), *c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
        if (c.kind == 'a') {
            EXPECT_EQ((c.arrival ? planner->arrivalDirectory : planner->departureDirectory).get(), nullptr)
                << "the directory is forgotten";
            char text[128];
            EXPECT_STREQ(planner->getChildText(makeTag(c.arrival ? "larv" : "ldep"), text, sizeof text), "NEW");
        }
        closeAlerts();
        // On success the planner drops its pointer without deleting the directory, so the test
        // deletes it in every round, along with a waypoint that was never taken.
        delete directory;
    }
}

TEST_F(FlightPlanner, MenuItemsOpenPalettesSwitchOverlaysAndChooseModes) {
    open();
    // A menu choice arrives as a select notice with the item's tag as its data; one handler covers
    // palettes, overlays, modes and commands.
    planner->eventNotice(planner, kNoticeSelect, static_cast<std::intptr_t>(makeTag("loca")));
    EXPECT_NE(planner->locationPalette.get(), nullptr);
    EXPECT_EQ(showInfo_, 1) << "the palette opens with the planner from now on";
    const bool grid = planner->plannerLayers().layer(kLayerGrid).visible;
    planner->eventNotice(planner, kNoticeSelect, static_cast<std::intptr_t>(makeTag("grid")));
    EXPECT_NE(planner->plannerLayers().layer(kLayerGrid).visible, grid);
    planner->eventNotice(planner, kNoticeSelect, static_cast<std::intptr_t>(makeTag("wndm")));
    EXPECT_EQ(planner->chosenMode, kModeWind);
    EXPECT_TRUE(planner->plannerLayers().layer(kLayerWind).visible) << "painting wind shows the winds";
    planner->eventNotice(planner, kNoticeSelect, static_cast<std::intptr_t>(makeTag("cfpl")));
    EXPECT_NE(planner->clearQuestion.get(), nullptr) << "clearing asks first";
}

TEST_F(FlightPlanner, AnAirportOfTheMapIsSelectedAndNamedUnderThePointer) {
    // The database is written and read relative to the working directory.
    std::filesystem::create_directories("database");
    std::filesystem::create_directories("system");
    const SDBSchema& schema = airportSchema();
    std::vector<DBRecord> records;
    for (const auto& [key, name, icao, latitude] :
         {std::tuple{"K1", "FIRST FIELD", "XAAA", 40.0}, std::tuple{"K2", "SECOND FIELD", "XBBB", -20.0}}) {
        DBRecord r = newRecord(schema);
        setRecordText(schema, r, "akey", key);
        setRecordText(schema, r, "anam", name);
        setRecordText(schema, r, "aica", icao);
        setRecordDouble(schema, r, "alat", latitude * 3600);
        setRecordDouble(schema, r, "alon", 30 * 3600.0);
        records.push_back(std::move(r));
    }
    ASSERT_TRUE(writeDatabase("database", schema, records, 1));
    // Icons for all 25 rows, selected and not, so that the symbol is there whichever row the
    // records lead to.
    for (int row = 0; row < 25; ++row)
        for (bool selected : {false, true}) writeIcon(CFPWaypoint::airportIconName(row, selected, false, false));
    overlayState_[kLayerAirport] = 1;
    showInfo_ = 1;
    open();
    // Airports arrive over many idle passes: first the cache reads its records, then the layer
    // makes its symbols. Both have to be done before anything can be hit, and the bound of 100
    // keeps a stuck load from hanging.
    for (int pass = 0; pass < 100 && (planner->airportCache.database || planner->plannerLayers().airportsPending);
         ++pass)
        planner->idle();
    ASSERT_EQ(planner->airportCache.count(), 2u);

    std::int32_t x = 0, y = 0;
    controlPoint(makePosition(40 * 3600.0, 30 * 3600.0, 0), x, y);
    planner->onCanvasMove(x, y);
    char text[128];
    EXPECT_STREQ(planner->locationPalette->getChildText(makeTag("name"), text, sizeof text), "FIRST FIELD (XAAA)");

    clickAt(makePosition(40 * 3600.0, 30 * 3600.0, 0), kModeSelect, "");
    CFPWaypoint* first = uiPlanManager->getSelectedWaypoint();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->getName().text(), "FIRST FIELD");
    // The list counts from 1, so 0 means not found. The planner itself holds a waypoint selected
    // this way.
    EXPECT_EQ(plan->waypoints.findIndex(first), 0u) << "not added to the plan";
    EXPECT_EQ(planner->plannerLayers().layer(kLayerSelection).memberCount(), 1u) << "marked";

    clickAt(makePosition(-20 * 3600.0, 30 * 3600.0, 0), kModeSelect, "");
    ASSERT_NE(uiPlanManager->getSelectedWaypoint(), nullptr);
    EXPECT_STREQ(uiPlanManager->getSelectedWaypoint()->getName().text(), "SECOND FIELD");
    clickAt(makePosition(-60 * 3600.0, 100 * 3600.0, 0), kModeSelect, "");
    EXPECT_EQ(uiPlanManager->getSelectedWaypoint(), nullptr) << "empty map clears the selection";
    EXPECT_EQ(planner->plannerLayers().layer(kLayerSelection).memberCount(), 0u);
}

TEST_F(FlightPlanner, StartingWithoutAUserVehicleAlertsAndFails) {
    // The current object is cleared before the vehicle leaves the situation, so that the lookup
    // checked below finds none by either way.
    gCurrentObject = nullptr;
    situation->removeObject(vehicle, 1);
    ASSERT_EQ(CUIPlanManager::getUserVehicle(), nullptr);
    EXPECT_FALSE(startFlightPlan());
    EXPECT_EQ(alerts(), std::vector<std::string>{"Cannot start flight plan.  No flight plan to start."});
}

TEST_F(FlightPlanner, StartingAnEmptyPlanAlertsAndKeepsTheWindow) {
    open();
    planner->beginStartFlightPlan();
    // beginStartFlightPlan only puts up a notice and starts a countdown. Three passes leave the
    // notice on screen; the fourth takes it down and tries the start, which fails here for want of
    // waypoints.
    for (int pass = 0; pass < 3; ++pass) planner->idle();
    ASSERT_NE(planner.get(), nullptr);
    EXPECT_NE(planner->startAlert.get(), nullptr) << "the alert shows for three passes";
    planner->idle();
    ASSERT_NE(planner.get(), nullptr) << "a failed start keeps the planner";
    EXPECT_EQ(planner->startAlert.get(), nullptr);
    EXPECT_EQ(alerts(), std::vector<std::string>{"Cannot start flight plan.  No waypoints specified."});
}

}  // namespace
