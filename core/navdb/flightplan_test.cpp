/*
 * These tests run flight plans made of user waypoints laid northward along one meridian, under a
 * clock that stands still, and check start times, leg figures, the current index, streaming, leg
 * segments and sequencing. The fixture swaps the program-wide plan services before each test and
 * puts the old ones back afterwards. Waypoints go straight into the plan's list, so a test must
 * call computeTimes, buildLegSegments or activate itself before it looks at derived values.
 * Indices are one-based throughout: at(1) is the first waypoint, and 0 means there is no current
 * one.
 */
#include "core/navdb/flightplan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/navdb/segment.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/tag.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The 17 seconds and 250 ms are there so that a start time with zero seconds and milliseconds
// proves they were cleared.
CQelTime clockAt(int hour, int minute) {
    CQelTime t;
    t.setDate(6, 1, 2025);
    t.setTime(hour, minute, 17, 250);
    return t;
}

// A global, because the service is a plain function pointer and cannot capture a test's own time.
CQelTime fixedNow = clockAt(10, 5);
CQelTime fixedClock() { return fixedNow; }

// The plan's services for one test: a fixed clock and the given anticipation period.
class PlanTest : public ::testing::Test {
protected:
    // Only the clock is set. The other services stay null, so speeds and altitudes have no default
    // and the anticipation period is 25 seconds.
    void SetUp() override {
        previous = getFlightPlanServices();
        fixedNow = clockAt(10, 5);
        SFlightPlanServices services;
        services.utcNow = &fixedClock;
        setFlightPlanServices(services);
    }
    void TearDown() override { setFlightPlanServices(previous); }

    // User waypoints every 0.1 degree north of 47 N 8 E.
    static void fill(CFlightPlan& plan, int count) {
        for (int i = 0; i < count; ++i) {
            auto* w = new CFPUserWaypoint;
            // makePosition is given arc seconds: 47 degrees is 169,200, and each further waypoint
            // adds 360.
            w->position = makePosition((47.0 + 0.1 * i) * 3600, 8.0 * 3600, 0);
            plan.waypoints.append(w);
        }
    }

    SFlightPlanServices previous;
};

struct Counter : CReceiver {
    std::vector<std::uint32_t> events;
    void notify(std::uint32_t event, std::uint32_t subject, void*) override {
        if (subject == makeTag("plan")) events.push_back(event);
    }
};

TEST_F(PlanTest, StartTimesGoHalfAnHourOnToAHalfOrWholeHour) {
    struct Case {
        int hour, minute, startHour, startMinute;
    };
    // Half an hour on gives 10:35, 11:15, 10:30 and 00:20. The first falls back to 10:30 and the
    // others go up to the next whole hour, even the one that lands exactly on the half hour. The
    // last also crosses midnight.
    for (const Case& c : {Case{10, 5, 10, 30}, Case{10, 45, 12, 0}, Case{10, 0, 11, 0}, Case{23, 50, 1, 0}}) {
        SCOPED_TRACE(c.minute);
        fixedNow = clockAt(c.hour, c.minute);
        CFlightPlan plan;
        fill(plan, 2);
        plan.computeTimes();
        int h = 0, m = 0, s = 0, ms = 0;
        plan.getFirstWaypoint()->departureTime.getTimeOfDayMs(h, m, s, ms);
        EXPECT_EQ(h, c.startHour);
        EXPECT_EQ(m, c.startMinute);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(ms, 0);
    }
}

TEST_F(PlanTest, LegsFillUnsetSpeedsAndAltitudesAndTimeOnlyMovingLegs) {
    CFlightPlan plan;
    fill(plan, 3);
    // Only the first waypoint gets a speed and an altitude; the later ones must inherit them as
    // effective values.
    plan.waypoints.at(1)->speed = 150.0;
    plan.waypoints.at(1)->altitude = 5000.0;
    plan.waypoints.at(3)->arrivalExtension.minutes = 4;
    plan.computeTimes();
    const CFPWaypoint* second = plan.waypoints.at(2);
    EXPECT_EQ(second->effectiveSpeed, 150.0);
    EXPECT_EQ(second->effectiveAltitude, 5000.0);
    const CFPWaypoint* first = plan.waypoints.at(1);
    // A tenth of a degree is six nautical miles, roughly 6 x 6,080 ft.
    EXPECT_NEAR(first->legDistance, 36480.0, 200.0);  // a tenth of a degree of latitude
    // Due north is reported as a full turn here, not as 0.
    EXPECT_NEAR(first->legCourse, 2 * kPi, 1e-6);     // due north
    // About 36,480 / 150 = 243 whole seconds. The field holds the entire time and is not carried
    // over into minutes.
    EXPECT_EQ(first->legTime.seconds, static_cast<int>(first->legDistance / 150.0));
    EXPECT_EQ(plan.waypoints.at(3)->legDistance, 0.0);

    // Without any speed the legs take no time: arrival is the departure plus the extension.
    CFlightPlan still;
    fill(still, 3);
    still.waypoints.at(3)->arrivalExtension.minutes = 4;
    still.computeTimes();
    EXPECT_EQ(still.waypoints.at(1)->legTime.seconds, 0);
    const SDuration gap = still.waypoints.at(3)->arrivalTime.difference(still.waypoints.at(2)->departureTime);
    EXPECT_EQ(gap.hours * 60 + gap.minutes, 4);
}

TEST_F(PlanTest, ActivateReverseAndTheWaypointsAround) {
    CFlightPlan plan;
    Counter counter;
    plan.subscribe(&counter);
    plan.activate(false);  // empty: only notifies
    EXPECT_EQ(plan.getCurrentIndex(), 0);
    fill(plan, 5);
    plan.setCurrentIndex(4);
    plan.activate(false);
    EXPECT_EQ(plan.getCurrentIndex(), 4);
    plan.activate(true);
    EXPECT_EQ(plan.getCurrentIndex(), 1);
    // Four calls so far, two of them on an unchanged index, and four notifications. Filling the
    // list directly adds none.
    EXPECT_EQ(plan.changeCount, 4);
    EXPECT_EQ(counter.events.size(), 4u);

    plan.setCurrentIndex(3);
    EXPECT_EQ(plan.getWaypointAfterNext(), plan.waypoints.at(5));
    plan.setCurrentIndex(4);
    EXPECT_EQ(plan.getWaypointAfterNext(), nullptr);
    plan.setCurrentIndex(2);
    CFPWaypoint* current = plan.getCurrentWaypoint();
    plan.reverse();
    // Among five waypoints, number 2 becomes 5 + 1 - 2 = 4, so the same object stays current.
    EXPECT_EQ(plan.getCurrentIndex(), 4);
    EXPECT_EQ(plan.getCurrentWaypoint(), current);
    plan.unsubscribe(&counter);
}

TEST_F(PlanTest, ReadsItsWaypointsThroughTheRegistryWithTheIndex) {
    CZylInstance* before = gZylInstance;
    CZylInstance registry;
    registry.registerClass(category::sway, makeTag("usrw"), &newObject<CFPUserWaypoint>);
    gZylInstance = &registry;
    CFlightPlan written;
    fill(written, 5);
    written.setCurrentIndex(3);
    const std::string text = writeToText(written, "levl");
    EXPECT_NE(text.find("<indx> ---- current waypoint index (one based) ----"), std::string::npos);
    CFlightPlan plan;
    readFromText(plan, text, "levl");
    // Restored before the first ASSERT, which returns from the test on failure and would leave the
    // global pointing at a destroyed local registry.
    gZylInstance = before;
    ASSERT_EQ(plan.waypoints.count(), 5u);
    EXPECT_EQ(plan.getCurrentIndex(), 3);
    EXPECT_EQ(plan.getNextWaypoint(), plan.waypoints.at(4));
    EXPECT_STREQ(plan.waypoints.at(2)->type, "usrw");
    ASSERT_NE(plan.waypoints.at(1)->routeData.legSegment, nullptr);  // refreshed after reading
    EXPECT_EQ(plan.waypoints.at(5)->routeData.legSegment, nullptr);
}

TEST_F(PlanTest, ACourseToLegEndsAtItsWaypointAndIsOneNauticalMile) {
    CFlightPlan plan;
    fill(plan, 2);
    // Path type 2 is "CourseTo" in CRouteData::kPathTypeNames.
    plan.waypoints.at(1)->routeData.pathType = 2;
    plan.waypoints.at(1)->routeData.courseRadial = 90.0f;
    plan.buildLegSegments();
    const CSegment* leg = plan.waypoints.at(1)->routeData.legSegment;
    ASSERT_NE(leg, nullptr);
    EXPECT_TRUE(leg->farEnd.equals(plan.waypoints.at(1)->position));
    EXPECT_NEAR(leg->polar.radius, 6076.0, 1e-6);
    EXPECT_NEAR(leg->polar.heading, kPi / 2, 1e-9);
}

TEST_F(PlanTest, SequencingByTimeToGoOrByDistancePast) {
    struct Case {
        const char* name;
        double feetShort;  // before the next waypoint; negative: beyond it
        float speed;
        int index;
    };
    // At 150 ft/s, 1,000 ft take 6.7 seconds, inside the 25 second period, while 20,000 ft take
    // 133. Without speed there is no time to go, so only passing the waypoint moves the plan on.
    for (const Case& c : {Case{"1,000 ft short at 150 ft/s", 1000, 150.0f, 2}, Case{"far at 150", 20000, 150.0f, 1},
                          Case{"short, no speed", 1000, 0.0f, 1}, Case{"beyond, no speed", -500, 0.0f, 2}}) {
        SCOPED_TRACE(c.name);
        CFlightPlan plan;
        fill(plan, 3);
        plan.activate(true);
        SPosition at;
        // The plan flies north, so course pi puts the vehicle south of the waypoint, short of it,
        // and course 0 puts it beyond.
        at.setFromCourseDistance(plan.waypoints.at(2)->position, std::fabs(c.feetShort), c.feetShort < 0 ? 0.0 : kPi);
        at.altitude = 3000.0;
        EXPECT_EQ(plan.sequence(at, c.speed), 0);
        EXPECT_EQ(plan.getCurrentIndex(), c.index);
    }
}

TEST_F(PlanTest, WarpGatesAndCoincidentWaypoints) {
    CFlightPlan plan;
    fill(plan, 3);
    // The first leg now has no length, so a vehicle standing on it has neither a distance nor a
    // direction to judge by.
    plan.waypoints.at(2)->position = plan.waypoints.at(1)->position;
    plan.activate(true);
    EXPECT_EQ(plan.sequence(plan.waypoints.at(1)->position, 0.0f), 0);  // zero over zero
    EXPECT_EQ(plan.getCurrentIndex(), 1);
    SPosition elsewhere = plan.waypoints.at(1)->position;
    elsewhere.latitude += 1.0;
    plan.sequence(elsewhere, 0.0f);
    EXPECT_EQ(plan.getCurrentIndex(), 2);
    plan.waypoints.at(2)->warpGate = true;
    // The vehicle has not moved since the last call; the gate alone carries the plan to the third
    // waypoint, and the result 1 reports it.
    EXPECT_EQ(plan.sequence(elsewhere, 0.0f), 1);
    EXPECT_EQ(plan.getCurrentIndex(), 3);
    // Two tenths of a degree, 12 x 6,080 ft.
    EXPECT_NEAR(plan.warpDistance, 72960.0, 400.0);  // from the second (moved) to the third
    EXPECT_EQ(plan.sequence(elsewhere, 0.0f), 0);    // at the last waypoint
}

}  // namespace
