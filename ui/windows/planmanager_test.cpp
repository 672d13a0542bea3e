/*
 * Runs a plan manager against a live situation with one plain vehicle, and checks both the
 * selection it ends with and the notices its receivers hear. The fixture subscribes a recording
 * listener, and planWith fills the user's plan and then wipes the recording, so a test that starts
 * from it sees just the notices of its own steps. Order matters as much as content: a selection is
 * heard as will and then done, and a lost selection is heard before the plan's own notice.
 */
#include "ui/windows/planmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "core/weather/objweather.h"
#include "core/weather/weather.h"
#include "support/tag.h"
#include "ui/windows/environment.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// A window's receiver: what it heard, and optionally a selection it asks for while hearing.
class Listener : public CReceiver {
public:
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override {
        heard.push_back(tagText(event) + "/" + tagText(subject));
        data.push_back(datum);
        // Asks for none from inside the notice, which the manager must ignore while it is
        // announcing.
        if (reenter) reenter->selectWaypoint(nullptr);
    }
    static std::string tagText(std::uint32_t tag) {
        // Four characters of the tag and the terminator.
        char text[5];
        tagToString(tag, text);
        return text;
    }
    // Runs parallel to data: entry i of both comes from the same notice.
    std::vector<std::string> heard;
    std::vector<void*> data;
    CUIPlanManager* reenter = nullptr;
};

// A running situation whose user object is a plain vehicle; the manager is the test's own.
class PlanManager : public ::testing::Test {
protected:
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    void SetUp() override {
        startSituation();
        // Asserted rather than expected, since the next lines dereference the situation.
        ASSERT_NE(situation, nullptr);
        vehicle = new CVehicle("plan");
        situation->addObject(vehicle);
        gCurrentObject = vehicle;
        manager.subscribe(&listener);
    }
    void TearDown() override {
        gCurrentObject = nullptr;
        stopSituation();
    }
    // The user's plan with n waypoints, current at `current`.
    CFlightPlan* planWith(int n, int current = 0) {
        // The first call attaches the plan and subscribes the manager to it, so later notices
        // reach the listener.
        CFlightPlan* plan = manager.getFlightPlan();
        // Latitudes go up by 60 arc-seconds from 47 degrees, so a waypoint can be told by its
        // latitude: the third lies at 47 * 3600 + 120.
        for (int i = 0; i < n; ++i)
            plan->waypoints.append(new CFPUserWaypoint(makePosition(47.0 * 3600 + 60 * i, 8.0 * 3600, 0)));
        plan->setCurrentIndex(current);
        // Whatever was heard while the plan was set up must not count in the test's own totals.
        listener.heard.clear();
        listener.data.clear();
        return plan;
    }

    CVehicle* vehicle = nullptr;
    CUIPlanManager manager;
    Listener listener;
};

TEST_F(PlanManager, AttachesAnEmptyPlanAndRelaysItsNoticesAcrossPlans) {
    ASSERT_EQ(vehicleFlightPlan(*vehicle), nullptr);
    CFlightPlan* plan = manager.getFlightPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan, vehicleFlightPlan(*vehicle));
    EXPECT_EQ(manager.getWaypointCount(), 0);
    plan->notifyChanged();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"mckd/plan"}));

    vehicle->setFlightPlanPart(nullptr);  // the plan goes
    EXPECT_EQ(listener.heard.back(), "gone/plan");
    // The flag has to fall with the old plan, or getFlightPlan would not subscribe to the next one
    // and its notices would be lost.
    EXPECT_EQ(manager.subscribed, 0);
    CFlightPlan* next = manager.getFlightPlan();
    ASSERT_NE(next, nullptr);
    next->notifyChanged();
    EXPECT_EQ(listener.heard.back(), "mckd/plan");
    // One change of the first plan, its going, and one change of the second.
    EXPECT_EQ(listener.heard.size(), 3u);
}

TEST_F(PlanManager, NextAndPreviousWrapAndStartFromTheCurrentWaypoint) {
    // Current at 3 with nothing selected: the first step lands on waypoint 3 itself, the second
    // wraps to 1, and stepping back wraps to 3 again.
    CFlightPlan* plan = planWith(3, 3);
    CFPWaypointList& w = plan->waypoints;
    struct Step {
        bool next;
        CFPWaypoint* expected;
    } steps[] = {{true, w.at(3)}, {true, w.at(1)}, {false, w.at(3)}, {false, w.at(2)}, {true, w.at(3)}};
    for (const Step& step : steps) {
        if (step.next)
            manager.selectNextWaypoint();
        else
            manager.selectPreviousWaypoint();
        EXPECT_EQ(manager.getSelectedWaypoint(), step.expected);
    }
    // Five steps with a will and a done for each.
    EXPECT_EQ(listener.heard.size(), 10u);
    EXPECT_EQ(listener.heard[0], "will/wayp");
    EXPECT_EQ(listener.heard[1], "done/wayp");
    EXPECT_EQ(listener.data[1], w.at(3));

    SPosition at;
    EXPECT_EQ(manager.getSelectedPosition(at), w.at(3));
    EXPECT_EQ(at.latitude, 47.0 * 3600 + 120);
}

TEST_F(PlanManager, ClearingDropsTheSelectionAndEmptiesThePlan) {
    planWith(2);
    manager.selectNextWaypoint();  // no current waypoint: the first
    ASSERT_NE(manager.getSelectedWaypoint(), nullptr);
    listener.heard.clear();
    manager.clearPlan();
    EXPECT_EQ(manager.getSelectedWaypoint(), nullptr);
    EXPECT_EQ(manager.getWaypointCount(), 0);
    // The selection is dropped before the plan is emptied, so its two notices come first.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"will/wayp", "done/wayp", "mckd/plan"}));

    // Nothing selected: the user's own position.
    SPosition at;
    EXPECT_EQ(manager.getSelectedPosition(at), nullptr);
    EXPECT_EQ(at.latitude, vehicle->position().latitude);
    // Next on an empty plan announces none.
    listener.heard.clear();
    // An empty list has no first waypoint to wrap to, yet the selection of none is still announced
    // with both notices.
    manager.selectNextWaypoint();
    EXPECT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(manager.getSelectedWaypoint(), nullptr);
}

TEST_F(PlanManager, ASelectionAskedForWhileOneIsAnnouncedChangesNothing) {
    CFlightPlan* plan = planWith(2);
    // Without the guard in selectWaypoint, the listener's request would announce again, be heard
    // again and recurse without end.
    listener.reenter = &manager;
    manager.selectWaypoint(plan->waypoints.at(2));
    EXPECT_EQ(manager.getSelectedWaypoint(), plan->waypoints.at(2));
    EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(PlanManager, NextWithoutASelectionStartsAtTheCurrentWaypointOrTheFirst) {
    struct Case {
        int waypoints, current;
        // With three waypoints, a current index of 0 or 4 names none of them, so the step falls
        // back to the first.
        int expected;  // 1-based, 0 none
    } cases[] = {{3, 3, 3}, {3, 0, 1}, {3, 4, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        // Set directly so that clearPlan has no selection to announce and the next step starts
        // from none.
        manager.selected = nullptr;
        // The plan stays attached between cases and planWith appends, so it must be emptied first.
        manager.clearPlan();
        CFlightPlan* plan = planWith(c.waypoints, c.current);
        manager.selectNextWaypoint();
        EXPECT_EQ(manager.getSelectedWaypoint(), c.expected ? plan->waypoints.at(c.expected) : nullptr)
            << c.waypoints << " waypoints, current " << c.current;
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"will/wayp", "done/wayp"}));
    }
}

TEST_F(PlanManager, OneWaypointIsSelectedAgainEitherWay) {
    // With a single waypoint both directions wrap back to it.
    CFlightPlan* plan = planWith(1);
    manager.selectWaypoint(plan->waypoints.at(1));
    for (bool next : {true, false}) {
        listener.heard.clear();
        next ? manager.selectNextWaypoint() : manager.selectPreviousWaypoint();
        EXPECT_EQ(manager.getSelectedWaypoint(), plan->waypoints.at(1));
        EXPECT_EQ(listener.heard.size(), 2u) << "announced again";
    }
}

TEST_F(PlanManager, SelectingAWaypointMovesTheSelectedPointsWeather) {
    ASSERT_NE(weather, nullptr);
    CFlightPlan* plan = planWith(3);
    for (std::uint32_t i : {1u, 3u}) {
        manager.selectWaypoint(plan->waypoints.at(i));
        EXPECT_EQ(selectedPointWeather().position.latitude, plan->waypoints.at(i)->position.latitude) << i;
        EXPECT_EQ(selectedPointWeather().attachedTo, weather->serial());
    }
    // selectWaypoint subscribes the weather point just for a real waypoint, so the position of
    // waypoint 3 remains.
    manager.selectWaypoint(nullptr);  // none moves nothing
    EXPECT_EQ(selectedPointWeather().position.latitude, plan->waypoints.at(3)->position.latitude);
}

// A selected waypoint that leaves the plan is freed with it: the windows must hear of none
// before they hear of the plan, never be handed the freed one.
TEST_F(PlanManager, ASelectionThePlanLetGoIsClearedBeforeThePlanIsHeard) {
    CFlightPlan* plan = planWith(3);
    manager.selectWaypoint(plan->waypoints.at(2));
    listener.heard.clear();
    listener.data.clear();
    // The test takes the waypoint out and frees it itself, then sends the notice from which the
    // manager learns of the loss.
    delete plan->waypoints.removeAt(2);
    plan->notifyChanged();
    EXPECT_EQ(manager.getSelectedWaypoint(), nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"will/wayp", "done/wayp", "mckd/plan"}));
    // The done notice carries none, not the address of the freed waypoint.
    EXPECT_EQ(listener.data[1], nullptr);

    // A change that keeps the selection keeps it, unannounced.
    manager.selectWaypoint(plan->waypoints.at(2));
    listener.heard.clear();
    plan->notifyChanged();
    EXPECT_EQ(manager.getSelectedWaypoint(), plan->waypoints.at(2));
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"mckd/plan"}));

    // The plan goes with its waypoints.
    listener.heard.clear();
    vehicle->setFlightPlanPart(nullptr);
    EXPECT_EQ(manager.getSelectedWaypoint(), nullptr);
    // The will and done of the dropped selection, then the plan's going.
    ASSERT_EQ(listener.heard.size(), 3u);
    EXPECT_EQ(listener.heard[1], "done/wayp");
    EXPECT_EQ(listener.heard[2], "gone/plan");
}

TEST_F(PlanManager, AWaypointOutsideThePlanStaysSelectedThroughItsChanges) {
    CFlightPlan* plan = planWith(2);
    // Lives on the stack and never enters the plan, so selectedInPlan stays 0 and neither a change
    // nor the loss of the plan clears it.
    CFPUserWaypoint outside(makePosition(46.0 * 3600, 7.0 * 3600, 0));
    manager.selectWaypoint(&outside);
    plan->notifyChanged();
    EXPECT_EQ(manager.getSelectedWaypoint(), &outside);
    // Added to the plan later, it is the plan's once the plan is heard.
    plan->waypoints.append(new CFPUserWaypoint(makePosition(45.0 * 3600, 7.0 * 3600, 0)));
    manager.selectWaypoint(plan->waypoints.at(3));
    delete plan->waypoints.removeAt(3);
    plan->notifyChanged();
    EXPECT_EQ(manager.getSelectedWaypoint(), nullptr);
    manager.selectWaypoint(&outside);
    vehicle->setFlightPlanPart(nullptr);
    EXPECT_EQ(manager.getSelectedWaypoint(), &outside);
    // Deselected before the local waypoint ends, so the manager is not left pointing at it.
    manager.selectWaypoint(nullptr);
}

}  // namespace
