/*
 * Checks the window's name line, captions and buttons against a plan of three waypoints, and once
 * with no vehicle at all. Button presses and directory choices are sent straight to eventNotice()
 * and notify(), so no directory window has to be operated. The texts then change through the plan
 * manager's notices, as they do in use.
 */
#include "ui/windows/curwaypoint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/flightplanpart.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/testing/plan_window.h"
#include "ui/windows/waypointdir.h"

namespace {

// Writes the name and identifier straight into the raw airport record, at offsets 23 and 14. The
// limits are 69 and 4 characters; a full four, as in "ZV01", is copied without a closing zero. The
// caller owns the result.
CFPAirportWaypoint* airportWaypoint(const char* name, const char* id) {
    auto* w = new CFPAirportWaypoint;
    std::strncpy(reinterpret_cast<char*>(w->airportRecord + 23), name, 69);
    std::strncpy(reinterpret_cast<char*>(w->airportRecord + 14), id, 4);
    return w;
}

// A directory whose choice is an airport that no plan holds.
class ChosenAirport : public CUIWaypointDirectory {
public:
    // Makes a new waypoint on each call, as the window takes ownership of what it gets.
    CFPWaypoint* getSelectedWaypoint(bool) override { return airportWaypoint("Zylvane Valley", "ZV01"); }
};

std::string nameOf(CUICurWaypoint& window) { return textOf(window.findById(makeTag("name"))); }
std::string captionOf(CUICurWaypoint& window, const char* id) { return textOf(window.findById(makeTag(id))); }
// The child must exist, since the result of findById() is used unchecked.
bool enabled(CUICurWaypoint& window, const char* id) { return window.findById(makeTag(id))->isEnabled(); }

TEST(CurrentWaypointAlone, WithoutAVehicleThereIsNoPlanToStepThrough) {
    ScopedTempCurrentFolder folder;
    ScopedDesktop screen(640, 480);
    // This test does without the plan fixture, so it puts the one template it needs into the
    // temporary folder itself.
    std::filesystem::create_directories("UI/Templates");
    std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "curwpt.win",
                               "UI/Templates/curwpt.win");
    CUICurWaypoint window;
    EXPECT_EQ(window.id, makeTag("curw"));
    EXPECT_EQ(nameOf(window), "no waypoint selected  [no flight plan available]");
    EXPECT_FALSE(enabled(window, "next"));
    EXPECT_FALSE(enabled(window, "prev"));
}

class CurrentWaypoint : public PlanWindowTest {
protected:
    CurrentWaypoint() : PlanWindowTest("cwpt") {}
    void SetUp() override {
        PlanWindowTest::SetUp();
        plan = uiPlanManager->getFlightPlan();
        for (int i = 0; i < 3; ++i) {
            // Positions are in arc seconds: 47 degrees north, each waypoint 60 seconds, or one
            // minute of latitude, beyond the last.
            auto* w = new CFPUserWaypoint(makePosition(47.0 * 3600 + 60 * i, 8.0 * 3600, 0));
            // Names run from WP1 to WP3, matching the list's positions, which start at 1.
            w->setName(StringSB("WP").plusInt(i + 1));
            plan->waypoints.append(w);
        }
        plan->notifyChanged();
    }
    void TearDown() override {
        // Clears the selection before the base class tears down, so the manager is not left
        // pointing at a waypoint of this test.
        uiPlanManager->selectWaypoint(nullptr);
        PlanWindowTest::TearDown();
    }
    static void press(CUICurWaypoint& window, const char* id) {
        window.eventNotice(window.findById(makeTag(id)), kNoticeAction, 0);
    }
    CFlightPlan* plan = nullptr;
};

TEST_F(CurrentWaypoint, StepsThroughThePlanAndNamesTheSelection) {
    CUICurWaypoint window;
    EXPECT_EQ(nameOf(window), "no waypoint selected");
    EXPECT_TRUE(enabled(window, "next"));
    EXPECT_EQ(captionOf(window, "next"), "First Waypoint");
    EXPECT_EQ(captionOf(window, "prev"), "Last Waypoint");
    press(window, "next");
    // With nothing selected, next starts at the first waypoint, position 1.
    EXPECT_EQ(uiPlanManager->getSelectedWaypoint(), plan->waypoints.at(1));
    EXPECT_EQ(nameOf(window), "WP1") << "a plain waypoint shows its name alone";
    EXPECT_EQ(captionOf(window, "next"), "Next Waypoint");
    EXPECT_EQ(captionOf(window, "prev"), "Previous Waypoint");

    // The selected waypoint leaves the plan: the captions change at the plan's notice.
    CFPWaypoint* removed = plan->waypoints.removeAt(1);
    plan->notifyChanged();
    EXPECT_EQ(captionOf(window, "next"), "First Waypoint");
    EXPECT_EQ(captionOf(window, "prev"), "Last Waypoint");
    // Once out of the list the waypoint belongs to the test, which deletes it after the captions
    // are compared.
    delete removed;
}

TEST_F(CurrentWaypoint, AnAirportFromTheDirectoryOutsideThePlanIsMarkedSo) {
    CUICurWaypoint window;
    auto* directory = new ChosenAirport;
    // Sends the notice a directory gives on a choice, with the directory itself as data.
    window.notify(makeTag("wsel"), makeTag("selw"), directory);
    EXPECT_EQ(nameOf(window), "Zylvane Valley (ZV01)  [not in flight plan]");
    EXPECT_EQ(captionOf(window, "next"), "First Waypoint");
    EXPECT_EQ(captionOf(window, "prev"), "Last Waypoint");
    // The text stays the same, but the window now holds a second object and has to give up the
    // first while switching.
    window.notify(makeTag("wsel"), makeTag("selw"), directory);  // a second choice replaces the first
    EXPECT_EQ(nameOf(window), "Zylvane Valley (ZV01)  [not in flight plan]");
    press(window, "prev");
    EXPECT_EQ(nameOf(window), "WP3") << "from outside the plan, previous starts at its end";
    // The window only reads from the directory, so the test deletes it.
    delete directory;
}

}  // namespace
