/*
 * Tests the nav log window and its delete question against a real plan in a running situation.
 * Waypoints have one-letter names, so the order of a plan reads as a string such as "ABC". Most
 * tests change the plan or press a control and then compare the plan's order with what the table
 * shows. Windows that close themselves are watched through a SafePtr, which turns false once the
 * window is deleted.
 */
#include "ui/windows/navlog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/testing/plan_window.h"
#include "ui/windows/waypointdir.h"
#include "wincore/testing/joystick_manager.h"
#include "support/testing/scoped_seam.h"
#include "ui/windows/windowsworld.h"

namespace {

CFPUserWaypoint* namedWaypoint(const char* name, double latitudeMinutes) {
    // Latitude is given in seconds of arc, so a step of 10 minutes adds 600 to the 47 degrees
    // north; the longitude is the same for all, which puts the waypoints on one meridian.
    auto* w = new CFPUserWaypoint(makePosition(47.0 * 3600 + 60 * latitudeMinutes, 8.0 * 3600, 0));
    w->setName(StringSB(name));
    return w;
}

// A running situation whose user vehicle flies a plan of waypoints named A, B, C, ...
class NavLog : public PlanWindowTest {
protected:
    NavLog() : PlanWindowTest("navl") {}
    void TearDown() override {
        // The layout flag and the selected waypoint are global state. Left set, they would give
        // the next test the small layout or a pointer into a plan that is gone.
        navLogCompact = 0;
        uiPlanManager->selected = nullptr;
        PlanWindowTest::TearDown();
    }
    // Appends to whatever the plan already holds, so a test that wants a fresh "ABC" clears the
    // plan first. The notice at the end updates windows that are already open.
    CFlightPlan* planOf(int n) {
        CFlightPlan* plan = uiPlanManager->getFlightPlan();
        for (int i = 0; i < n; ++i) plan->waypoints.append(namedWaypoint(std::string(1, char('A' + i)).c_str(), 10 * i));
        plan->updateTimesAndNotify();
        return plan;
    }
    static std::string names(CFlightPlan* plan) {
        std::string out;
        for (std::uint32_t i = 1; i <= plan->waypoints.count(); ++i) out += plan->waypoints.at(i)->getName().text();
        return out;
    }
    static void act(CZylWindow* window, const char* id) {
        CComponent* control = window->findById(makeTag(id));
        ASSERT_NE(control, nullptr) << id;
        // Sends the notice from the control itself, so it takes the normal way up to the window's
        // eventNotice. The window may be deleted by the time this returns, so nothing is used
        // afterwards.
        control->notice(control, kNoticeAction, 0);
    }
    static bool enabled(CZylWindow* window, const char* id) { return window->findById(makeTag(id))->isEnabled(); }
    static std::string childText(CZylWindow* window, const char* id) {
        char text[128];
        return window->getChildText(makeTag(id), text, sizeof text) ? text : "";
    }

};

TEST_F(NavLog, RowsShowTheLegsTruncated) {
    CFlightPlan* plan = planOf(3);
    // The current index counts from 1: waypoints 1 and 2 are marked, the third is not.
    plan->setCurrentIndex(2);
    CFPWaypointList& w = plan->waypoints;
    // 12.9 nautical miles in feet, which must show as 12 and not 13.
    w.at(1)->legDistance = 6076.0 * 12.9;
    w.at(1)->effectiveSpeed = 200.0;
    w.at(1)->effectiveAltitude = 4500.7;
    w.at(1)->magneticVariation = -3.7f;
    w.at(2)->magneticVariation = 12.9f;
    // An unset speed or altitude must leave its cell empty instead of printing the marker value.
    w.at(3)->effectiveSpeed = CFPWaypoint::kSpeedUnset;
    w.at(3)->effectiveAltitude = CFPWaypoint::kAltitudeUnset;
    auto* log = new CUINavLog;
    SafePtr<CComponent> alive(log);
    CTableList* list = log->table();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 9);
    ASSERT_EQ(list->rowCount(), 3);
    struct Cell {
        int row, column;
        const char* text;
    } cells[] = {{0, 0, "X"},  {1, 0, "X"},   {2, 0, ""},   {0, 1, "A"},  {2, 1, "C"},    {0, 3, "12"},
                 {2, 4, ""},    {0, 5, "3W"}, {1, 5, "12E"}, {2, 5, "0E"},  {0, 7, "118"},
                 {0, 8, "4500"}, {2, 7, ""}, {2, 8, ""}};
    for (const Cell& cell : cells)
        EXPECT_STREQ(list->getCellText(cell.row, cell.column), cell.text) << cell.row << "," << cell.column;
    EXPECT_STRNE(list->getCellText(0, 4), "");
    // Due north: with 3.7 W the magnetic course is 3.
    w.at(1)->legCourse = 0.0;
    // Setting a field on a waypoint sends no notice, so the table has to be refilled by hand. The
    // course is 0 + 3.7, cut to 3.
    log->updateFromPlan();
    EXPECT_STREQ(list->getCellText(0, 6), "3");
    delete log;
}

TEST_F(NavLog, KnotsAndVariationTruncateTowardZero) {
    struct Speed {
        double feetPerSecond;
        // The second speed is 99.99 knots, which rounding would turn into 100.
        int knots;
    } speeds[] = {{200.0, 118}, {6076.0 / 3600.0 * 99.99, 99}, {0.0, 0}};
    for (const Speed& s : speeds) EXPECT_EQ(navLogKnots(s.feetPerSecond), s.knots) << s.feetPerSecond;
    struct Variation {
        float degrees;
        // -0.4 has no whole degree left but must keep its west letter.
        const char* text;
    } variations[] = {{-3.7f, "3W"}, {12.9f, "12E"}, {0.0f, "0E"}, {-0.4f, "0W"}};
    for (const Variation& v : variations) EXPECT_STREQ(navLogVariationText(v.degrees).text(), v.text) << v.degrees;
}

TEST_F(NavLog, FilingStatusTicksAndTellsTheTimes) {
    CFlightPlan* plan = planOf(1);
    auto* log = new CUINavLog;
    struct Case {
        int status;
        int opened, closed;
        const char* openText;
        const char* closeText;
    } cases[] = {{0, 0, 0, "Flight Plan Not Opened", "Flight Plan Not Closed"},
                 {1, 1, 0, "Flight Plan Opened (", "Flight Plan Not Closed"},
                 {2, 1, 1, "Flight Plan Opened (", "Flight Plan Closed ("}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        plan->filingStatus = c.status;
        // The notice alone must bring the open window up to date; the window is not rebuilt
        // between cases.
        plan->notifyChanged();
        EXPECT_EQ(log->getChildValue(makeTag("open")), c.opened);
        EXPECT_EQ(log->getChildValue(makeTag("clos")), c.closed);
        // Position 0 from rfind with a start of 0 means the text begins with the expected words.
        // The time that follows is left open here and checked once after the loop, where the
        // status is still 2.
        EXPECT_EQ(childText(log, "open").rfind(c.openText, 0), 0u) << childText(log, "open");
        EXPECT_EQ(childText(log, "clos").rfind(c.closeText, 0), 0u) << childText(log, "clos");
    }
    EXPECT_EQ(childText(log, "open"), "Flight Plan Opened (" + std::string(plan->getOpenedTime().formatTime().text()) + ")");
    delete log;
}

TEST_F(NavLog, MovesKeepTheEndsAndFollowTheSelection) {
    CFlightPlan* plan = planOf(3);
    auto* log = new CUINavLog;
    struct Move {
        int row;
        const char* button;
        const char* order;
        // The first two moves run into an end of the list and must change neither order nor
        // selection; the last two move B each way and the selection goes with it.
        int selected;
    } moves[] = {{0, "mvup", "ABC", 0}, {2, "mvdn", "ABC", 2}, {1, "mvup", "BAC", 0}, {1, "mvdn", "ACB", 2}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.button + std::to_string(m.row));
        log->table()->selectRow(m.row, false, false);
        act(log, m.button);
        EXPECT_EQ(names(plan), m.order);
        EXPECT_EQ(log->selectedRow(), m.selected);
        EXPECT_STREQ(log->table()->getCellText(m.selected, 1), std::string(1, names(plan)[m.selected]).c_str());
        // Each move starts from "ABC" again. The same plan object is refilled, so the pointer
        // taken at the top stays good.
        uiPlanManager->clearPlan();
        planOf(3);
    }
    delete log;
}

TEST_F(NavLog, NewWaypointsGoAfterTheSelectionUnlessItIsTheLast) {
    CFlightPlan* plan = planOf(3);
    auto* log = new CUINavLog;
    struct Case {
        int row;  // -1: none selected
        const char* order;
    } cases[] = {{0, "AXBC"}, {1, "ABXC"}, {2, "ABCX"}, {-1, "ABCX"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        if (c.row < 0)
            log->table()->clearSelection();
        else
            log->table()->selectRow(c.row, false, false);
        CFPWaypoint* added = namedWaypoint("X", 99);
        ASSERT_TRUE(log->insertWaypoint(added));
        EXPECT_EQ(names(plan), c.order);
        // Four rows show that insertWaypoint itself sent the notice; the test has not refreshed
        // the table.
        EXPECT_EQ(log->table()->rowCount(), 4);
        // Once removed, the waypoint belongs to the test again and is deleted here. The notice
        // then brings the table back to three rows, so that the next case selects a row of "ABC".
        plan->waypoints.remove(added);
        delete added;
        plan->updateTimesAndNotify();
    }
    delete log;
}

// A directory that hands out a waypoint of its own when asked.
class OfferingDirectory : public CUIWaypointDirectory {
public:
    // Taking empties the offer, so a null offer afterwards shows that the log asked for ownership
    // and not just for a look.
    CFPWaypoint* getSelectedWaypoint(bool take) override {
        CFPWaypoint* w = offered;
        if (take) offered = nullptr;
        return w;
    }
    CFPWaypoint* offered = namedWaypoint("D", 50);
};

TEST_F(NavLog, TheDirectorysChoiceJoinsThePlanOnlyWhenThereIsOne) {
    CFlightPlan* plan = planOf(2);
    auto* log = new CUINavLog;
    OfferingDirectory directory;
    directory.subscribe(log);
    directory.broadcast(makeTag("wsel"), makeTag("selw"), &directory);
    // Nothing was selected in the table, so D goes to the end.
    EXPECT_EQ(names(plan), "ABD");
    EXPECT_EQ(directory.offered, nullptr);
    delete log;

    // Without a user vehicle the waypoint is not kept (the sanitizers see a leak otherwise).
    gCurrentObject = nullptr;
    auto* orphan = new CUINavLog;
    EXPECT_FALSE(orphan->table()->isEnabled());
    EXPECT_EQ(orphan->table()->rowCount(), 0);
    for (const char* id : {"addw", "delw", "info", "mvup", "mvdn"}) EXPECT_FALSE(enabled(orphan, id)) << id;
    directory.offered = namedWaypoint("E", 60);
    directory.subscribe(orphan);
    directory.broadcast(makeTag("wsel"), makeTag("selw"), &directory);
    // The waypoint was taken although there is no plan to put it in, which leaves the log to
    // delete it.
    EXPECT_EQ(directory.offered, nullptr);
    delete orphan;
}

TEST_F(NavLog, SelectionButtonsFollowTheTableAndThePlanGoingClosesTheWindow) {
    planOf(2);
    auto* log = new CUINavLog;
    SafePtr<CComponent> alive(log);
    // A new window has no selection, so the buttons that need one start disabled, while adding
    // only needs a plan.
    for (const char* id : {"info", "mvup", "mvdn"}) EXPECT_FALSE(enabled(log, id)) << id;
    EXPECT_TRUE(enabled(log, "addw"));
    // Selecting a row makes the table send a select notice, and that is what enables the buttons.
    log->table()->selectRow(1, false, false);
    for (const char* id : {"info", "mvup", "mvdn"}) EXPECT_TRUE(enabled(log, id)) << id;
    vehicle->setFlightPlanPart(nullptr);
    // The window deletes itself on the plan's "gone" notice, so there is no delete at the end of
    // this test.
    EXPECT_FALSE(alive);
}

TEST_F(NavLog, DetailsShowACopyOfTheSelectedWaypoint) {
    // Static because a member function of a local struct cannot use the automatic variables around
    // it; cleared so that a repeated run starts empty.
    static std::vector<std::string> opened;
    opened.clear();
    struct Details : CWindowsWorld {
        void openWaypointDetail(CFPWaypoint* w, int, CFPWaypoint*, CFPWaypoint*) override {
            opened.emplace_back(w->getName().text());
            // The receiver owns the waypoint it is given. Were it the plan's own and not a copy,
            // this would free a waypoint still in the list.
            delete w;
        }
    } details;
    const ScopedSeam<CWindowsWorld> seam(setWindowsWorld, &details);
    CFlightPlan* plan = planOf(2);
    auto* log = new CUINavLog;
    // Pressed without a selection this must open nothing, so only the two later presses are
    // recorded.
    act(log, "info");  // nothing selected
    log->table()->selectRow(1, false, false);
    act(log, "info");
    act(log, "list");
    EXPECT_EQ(opened, (std::vector<std::string>{"B", "B"}));
    EXPECT_EQ(names(plan), "AB");
    delete log;
}

TEST_F(NavLog, ZoomReplacesTheWindowAtItsPlaceWithTheOtherLayout) {
    planOf(1);
    auto* log = new CUINavLog;
    SafePtr<CComponent> alive(log);
    log->setPosition(33, 44);
    act(log, "ZOOM");
    EXPECT_FALSE(alive);
    EXPECT_EQ(navLogCompact, 1);
    // The replacement has the same tag as the window it replaced and is found through the desktop;
    // nothing else holds a pointer to it, so the test deletes it.
    auto* small = dynamic_cast<CUINavLog*>(desktop->findById(makeTag("navl")));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->compact, 1);
    EXPECT_EQ(small->x, 33);
    EXPECT_EQ(small->y, 44);
    EXPECT_EQ(small->table()->rowCount(), 1);
    delete small;
}

TEST_F(NavLog, TheChecklistButtonRunsTheMenuCommand) {
    static std::vector<std::uint32_t> chosen;
    chosen.clear();
    auto* bar = new CZylMenuBar(desktop);
    bar->id = makeTag("MBar");
    CComponentMenu* menu = bar->addMenu(1, "Navigation");
    const auto item = static_cast<std::int32_t>(makeTag("fpck"));
    menu->addItem("FP CheckList...", item, 0);
    // The callback captures nothing, so what it records goes into the static vector. The item's id
    // is the command's tag, which is what must arrive.
    menu->setItemCallback(item, [](std::int32_t, std::int32_t id) { chosen.push_back(static_cast<std::uint32_t>(id)); });
    auto* log = new CUINavLog;
    act(log, "chek");
    EXPECT_EQ(chosen, (std::vector<std::uint32_t>{makeTag("fpck")}));
    delete log;
    delete bar;
}

// The delete question: OK removes the waypoint; one that leaves the plan meanwhile cancels it.
TEST_F(NavLog, DeletingAsksFirstAndAnotherDeletionClosesTheQuestion) {
    CFlightPlan* plan = planOf(3);
    auto* log = new CUINavLog;
    log->table()->selectRow(1, false, false);
    act(log, "delw");
    auto* check = dynamic_cast<CUIWaypointDeleteCheck*>(desktop->findById(makeTag("okcn")));
    ASSERT_NE(check, nullptr);
    // Row 1 of the table is waypoint 2 of the plan.
    EXPECT_EQ(check->waypoint, plan->waypoints.at(2));
    EXPECT_EQ(childText(check, "mesg"), "Are you sure that you want to delete the waypoint B?");
    SafePtr<CComponent> alive(check);
    // The dialog must go away even though its own handler answers the OK notice and does not pass
    // it on to the base class.
    check->ok();
    EXPECT_FALSE(alive);
    EXPECT_EQ(names(plan), "AC");
    EXPECT_EQ(log->table()->rowCount(), 2);

    // The plan loses the waypoint elsewhere: the question goes and deletes nothing.
    auto* second = new CUIWaypointDeleteCheck(plan->waypoints.at(1));
    SafePtr<CComponent> stillAsking(second);
    plan->notifyChanged();  // the waypoint is still there
    EXPECT_TRUE(stillAsking);
    // removeAt hands the waypoint back without deleting it. It must outlive the notice and the
    // closing of the dialog, and the test frees it at the end.
    CFPWaypoint* gone = plan->waypoints.removeAt(1);
    plan->updateTimesAndNotify();
    EXPECT_FALSE(stillAsking);
    EXPECT_EQ(names(plan), "C");
    delete gone;

    // Cancel keeps it.
    auto* third = new CUIWaypointDeleteCheck(plan->waypoints.at(1));
    third->cancel();
    EXPECT_EQ(names(plan), "C");
    delete log;
}

}  // namespace
