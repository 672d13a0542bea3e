/*
 * Runs both cruise goals against a rig aircraft whose recorder keeps what the control was told to
 * hold. CruiseTest fixes the destination airport and places aircraft due north of it, so the
 * course is 180 degrees and distances read directly in nautical miles. DeadReckonTest reuses that
 * set-up and adds a magnetic variation. The tests place the aircraft, call update by hand where a
 * step is needed, and then compare the goal's fields, phase and status or the recorded targets.
 */
#include "ui/pilots/cruisegoals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/testing/streamtext.h"
#include "core/navdb/flightplan.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/testing/situation_testing.h"
#include "ui/pilots/testing/steering_rig.h"

namespace {

using steeringrig::CRigPlane;
using steeringrig::radians;

constexpr double kFeetPerNm = 6076.0;
// One nautical mile north is one arc minute of latitude.
SPosition north(double nm, double altitude) { return makePosition(36000.0 + nm * 60.0, 3600.0, altitude); }

class CruiseTest : public ::testing::Test {
protected:
    CruiseTest() {
        info.vehicle = &plane;
        // These defaults keep the sums round: 120 knots is 2 nm a minute, so a descent at 1000 ft
        // a minute takes 2 nm for each 1000 ft.
        plane.setCeiling(12000.0f);
        plane.setCruiseSpeed(120.0 * 1.689);
        plane.setPhysicsMode();
        destination = steeringrig::makeAirport(north(0.0, 0.0), 0);
        info.destinationAirport = destination;
    }
    ~CruiseTest() override {
        // The body of this destructor runs before info and plane are destroyed, so the pointer is
        // cleared first and info is not left pointing at a released airport.
        info.destinationAirport = nullptr;
        destination->release();
    }
    // The aircraft `nm` north of the destination at `altitude`, heading south.
    void placeNorth(double nm, double altitude) { plane.place(north(nm, altitude), 180.0); }
    // Waypoints are appended, so a test has to add them in flying order.
    CFPWaypoint* addWaypoint(double nm, double altitude, double speed) {
        auto* waypoint = new CFPUserWaypoint;
        waypoint->position = north(nm, altitude);
        waypoint->altitude = altitude;
        waypoint->speed = speed;
        attachFlightPlan(plane)->waypoints.append(waypoint);
        return waypoint;
    }

    CRigPlane plane;
    CFlightInfo info;
    CAirport* destination = nullptr;
};

// Headings 0, 179.9 and 180 pin both edges of the even half. The row with no ceiling shows that
// zero counts as even and is not raised.
TEST_F(CruiseTest, TheCruiseAltitudeTakesEightTenthsOfTheCeilingWithTheParityOfTheHeading) {
    struct Case {
        float ceiling;
        double heading;
        float altitude;
    } cases[] = {{12000, 90, 10000},  {12000, 270, 11000}, {12000, 0, 10000},   {12000, 180, 11000},
                 {12000, 179.9, 10000}, {14000, 90, 12000}, {14000, 300, 11000}, {0, 45, 0}};
    for (const Case& c : cases) {
        // Ceiling and heading must be set before the goal is built, because its constructor
        // already picks the altitude.
        plane.setCeiling(c.ceiling);
        plane.place(north(50.0, 3000.0), c.heading);
        CPilotFlyTo goal(&info);
        EXPECT_EQ(goal.desiredAltitude, c.altitude) << c.ceiling << " ft heading " << c.heading;
    }
}

TEST_F(CruiseTest, StartingTakesTheCruiseSpeedHeadsForTheDestinationAndMakesItsSiteCurrent) {
    CATCSite* destinationSite = reinterpret_cast<CATCSite*>(&info);  // compared, never used
    info.destinationSite = destinationSite;
    placeNorth(50.0, 3000.0);
    CPilotFlyTo goal;
    // Timer and status are given wrong values first, so the checks below show that init resets
    // them and do not merely see the defaults.
    goal.elevationTimer = 7.0f;
    goal.status = CPilotGoal::kSucceeded;
    goal.init(&info);
    EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    EXPECT_EQ(goal.elevationTimer, 0.0f);
    EXPECT_NEAR(goal.desiredSpeed, 120.0 * 1.689, 1e-3);
    EXPECT_NEAR(goal.desiredHeading, radians(180.0), 1e-3);
    EXPECT_EQ(info.currentSite, destinationSite);
    // Both site pointers really hold the address of info, so they are cleared before the fixture
    // is torn down.
    info.destinationSite = nullptr;
    info.currentSite = nullptr;
}

// Miles needed are feet to lose / 1000 * knots / 60. From 6000 ft to a field at 1000 ft at 120
// knots that is 5 * 2 = 10 nm, so the goal ends at 9 nm but not at exactly 10.
TEST_F(CruiseTest, TheGoalEndsWhereADescentAtAThousandFeetAMinuteReachesTheField) {
    struct Case {
        double nm;
        double altitude;
        int elevation;
        double knots;
        bool ends;
    } cases[] = {
        {19.0, 10000.0, 0, 120.0, true},     // 10000 ft at 120 kt takes 20 nm
        {21.0, 10000.0, 0, 120.0, false},
        {10.0, 6000.0, 1000, 120.0, false},  // 5000 ft to lose: 10 nm, not more
        {9.0, 6000.0, 1000, 120.0, true},
        {210.0, 50000.0, 0, 300.0, false},   // 250 nm by the rate, but never beyond 200
        {0.5, 500.0, 1000, 120.0, false},    // below the field: no descent at all
    };
    for (const Case& c : cases) {
        destination->elevation = c.elevation;
        // The goal works in ft/s, so the knots of the table are converted with the factor that
        // update divides by.
        plane.setCruiseSpeed(c.knots * 1.689);
        placeNorth(c.nm, c.altitude);
        CPilotFlyTo goal(&info);
        goal.update();
        EXPECT_EQ(goal.status == CPilotGoal::kSucceeded, c.ends) << c.nm << " nm at " << c.altitude << " ft";
    }
}

// 90000 ft at 600 knots would need 90 * 10 = 900 nm, far more than the 201 left, so only the 200
// nm limit keeps the goal running.
TEST_F(CruiseTest, BeyondTwoHundredMilesTheFlyToNeverEnds) {
    plane.setCruiseSpeed(600.0 * 1.689);
    placeNorth(201.0, 90000.0);
    CPilotFlyTo goal(&info);
    for (int i = 0; i < 5; ++i) goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    EXPECT_NEAR(plane.recorder->heading, radians(180.0), 1e-3);
    // At this height neither of the low-altitude overrides applies, so the recorder holds the
    // goal's own target.
    EXPECT_EQ(plane.recorder->altitude, goal.desiredAltitude);
}

// The 45 nm row lies before the start waypoint and must stay at its 4000 ft. At 25 nm a quarter of
// the leg is left, which gives 4000 + 4000 * 0.75 = 7000 ft.
TEST_F(CruiseTest, InsideALegTheAltitudeRunsLinearlyFromTheStartWaypointToTheEnd) {
    // Start 40 nm out at 4000 ft, end 20 nm out at 8000 ft and 150 ft/s, last at the field.
    addWaypoint(40.0, 4000.0, 100.0);
    addWaypoint(20.0, 8000.0, 150.0);
    // A third waypoint is needed because update drops the plan's last one as a leg end; without it
    // the waypoint at 20 nm would not be steered to.
    addWaypoint(0.0, 0.0, 90.0);
    // Indexes count from 1, so the leg runs from the first waypoint to the second.
    attachFlightPlan(plane)->setCurrentIndex(1);
    struct Case {
        double nm;
        double altitude;
    } cases[] = {{35.0, 5000.0}, {25.0, 7000.0}, {45.0, 4000.0}, {20.0, 8000.0}};
    for (const Case& c : cases) {
        placeNorth(c.nm, 3000.0);
        CPilotFlyTo goal(&info);
        goal.update();
        // The tolerance leaves room for small differences in the computed distances.
        EXPECT_NEAR(goal.desiredAltitude, c.altitude, 5.0) << c.nm << " nm out";
        EXPECT_EQ(goal.desiredSpeed, 150.0f);
        EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    }
}

// The last waypoint is moved 600 arc seconds of longitude to the east, so a goal that steered to
// it instead of the airport would not hold 180 degrees.
TEST_F(CruiseTest, OnTheLastLegTheGoalHeadsForTheAirportAtTheStartWaypointsAltitude) {
    addWaypoint(40.0, 4000.0, 100.0);
    auto* last = addWaypoint(0.0, 0.0, 90.0);
    last->position = makePosition(36000.0, 3600.0 + 600.0, 0.0);  // off to the east of the field
    attachFlightPlan(plane)->setCurrentIndex(1);
    plane.place(makePosition(36000.0 + 30.0 * 60.0, 3600.0, 3000.0), 180.0);
    CPilotFlyTo goal(&info);
    // Kept from before the update, to show that the last waypoint's 90 ft/s is not taken over.
    const float cruiseSpeed = goal.desiredSpeed;
    goal.update();
    EXPECT_NEAR(goal.desiredHeading, radians(180.0), 1e-3);
    EXPECT_EQ(goal.desiredAltitude, 4000.0f);
    EXPECT_EQ(goal.desiredSpeed, cruiseSpeed);
}

// The ground is at 0 ft here. The rows cover the climb below 900 ft, the floor of 1000 ft lifting
// a planned 800 ft, and a planned 4000 ft that the floor leaves alone.
TEST_F(CruiseTest, AnIntegratedAircraftLowOverTheGroundClimbsAThousandFeetAboveWhereItIs) {
    struct Case {
        double height;
        double planned;  // the leg's altitude
        double held;
    } cases[] = {{500.0, 4000.0, 1500.0}, {950.0, 800.0, 1000.0}, {950.0, 4000.0, 4000.0}};
    addWaypoint(80.0, 4000.0, 100.0);
    addWaypoint(60.0, 4000.0, 100.0);
    addWaypoint(0.0, 0.0, 90.0);
    attachFlightPlan(plane)->setCurrentIndex(1);
    for (const Case& c : cases) {
        // Both ends of the leg get the same altitude, so the interpolation gives that figure
        // wherever the aircraft is on it.
        for (std::uint32_t i = 1; i <= 2; ++i) attachFlightPlan(plane)->waypoints.at(i)->altitude = c.planned;
        placeNorth(70.0, c.height);
        CPilotFlyTo goal(&info);
        goal.update();
        // Update may call holdAltitude twice; the recorder shows the later call, which is the one
        // that counts.
        EXPECT_EQ(plane.recorder->altitude, c.held) << c.height << " ft over the ground";
    }
}

TEST_F(CruiseTest, TheCruiseFiguresComeBackFromTheSavedGoal) {
    placeNorth(50.0, 3000.0);
    CPilotFlyTo goal(&info);
    goal.elevationTimer = 2.5f;
    // These figures differ from what init picks for this aircraft, so finding them again proves
    // that they came from the text.
    goal.desiredHeading = 1.25f;
    goal.desiredSpeed = 180.0f;
    goal.desiredAltitude = 7000.0f;
    const std::string text = writeToText(goal, "levl");
    EXPECT_NE(text.find("---- desiredAltitude ----"), std::string::npos);
    // Built without flight info, so init does not run and cannot fill in the targets.
    CPilotFlyTo back;
    readFromText(back, text, "levl");
    EXPECT_EQ(back.elevationTimer, 2.5f);
    EXPECT_EQ(back.desiredHeading, 1.25f);
    EXPECT_EQ(back.desiredSpeed, 180.0f);
    EXPECT_EQ(back.desiredAltitude, 7000.0f);
}

// ---- dead reckoning ----

class DeadReckonTest : public CruiseTest {
protected:
    DeadReckonTest() { plane.setMagneticVariation(10.0); }
    // Heading 80 magnetic, 90 true: the aircraft flies east.
    void setUpLeg(int mode, double range, float altitude) { goal.setup(&info, mode, range, 80.0f, altitude, 150.0f); }

    // One goal serves several cases in a loop, which works because setup puts the phase back to
    // 10.
    CPilotDeadReckon goal;
};

// 500 ft above the target still uses the altitude hold and 501 ft uses the fixed rate. The last
// row climbs 3000 ft, which is left to the altitude hold whatever the difference.
TEST_F(DeadReckonTest, TheLegHoldsTheTrueHeadingAndDescendsFastAtTwentyFeetASecondDownToTheLast500) {
    struct Case {
        double altitude;
        float target;
        bool rate;
    } cases[] = {{5000.0, 4000.0f, true}, {5000.0, 4500.0f, false}, {5000.0, 4499.0f, true}, {3000.0, 6000.0f, false}};
    for (const Case& c : cases) {
        plane.place(north(30.0, c.altitude), 0.0);
        setUpLeg(CPilotDeadReckon::kEndByRange, 6000.0, c.target);
        goal.update();
        EXPECT_NEAR(plane.recorder->heading, radians(90.0), 1e-9);
        EXPECT_EQ(plane.recorder->speed, 150.0);
        if (c.rate) {
            EXPECT_EQ(plane.recorder->verticalRate, -20.0) << c.altitude << " to " << c.target;
        } else {
            EXPECT_EQ(plane.recorder->altitude, c.target) << c.altitude << " to " << c.target;
        }
    }
}

// The second placement is higher but still under 500 ft, so the target has to move from 800 to 950
// ft and not stay at its first value.
TEST_F(DeadReckonTest, UnderFiveHundredFeetTheTargetIsRaisedAboveThePresentAltitudeEveryUpdate) {
    plane.place(north(30.0, 300.0), 90.0);
    setUpLeg(CPilotDeadReckon::kEndByRange, 6000.0, 200.0f);
    goal.update();
    EXPECT_EQ(goal.desiredAltitude, 800.0f);
    plane.place(north(30.0, 450.0), 90.0);
    goal.update();
    EXPECT_EQ(goal.desiredAltitude, 950.0f);
    EXPECT_EQ(plane.recorder->altitude, 950.0);
}

TEST_F(DeadReckonTest, TheRangeCountsFromWhereTheTrackCameWithinThreeDegrees) {
    plane.place(north(30.0, 3000.0), 90.0);
    // The nose already points along the leg while the track is 4 degrees off, so the turn must not
    // count as done; the later 88 degrees is only 2 off.
    plane.moveToward(86.0, 150.0);
    setUpLeg(CPilotDeadReckon::kEndByRange, 6000.0, 3000.0f);
    goal.update();
    EXPECT_EQ(goal.phase, 10);
    plane.moveToward(88.0, 150.0);
    goal.update();
    ASSERT_EQ(goal.phase, 11);
    const SPosition start = goal.startPosition;
    SPosition at;
    // The points are laid out from the recorded start, 10 ft short of the 6000 ft range and then
    // 10 ft past it.
    at.setFromCourseDistance(start, 5990.0, radians(90.0));
    plane.place(at, 90.0);
    goal.update();
    EXPECT_EQ(goal.phase, 11);
    at.setFromCourseDistance(start, 6010.0, radians(90.0));
    plane.place(at, 90.0);
    goal.update();
    EXPECT_EQ(goal.phase, 13);
    // Reaching phase 13 does not yet end the goal; that takes one more update.
    EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kSucceeded);
}

// Modes 3 and 0 stay in phase 10 although the track is already right. The range row stops at 11
// because the aircraft is not moved.
TEST_F(DeadReckonTest, OnlyTheDistanceAndTimeModesLeaveTheTurn) {
    struct Case {
        int mode;
        int phase;
    } cases[] = {{CPilotDeadReckon::kEndByRange, 11}, {CPilotDeadReckon::kEndByTime, 12}, {3, 10}, {0, 10}};
    for (const Case& c : cases) {
        plane.place(north(30.0, 3000.0), 90.0);
        plane.moveToward(90.0, 150.0);
        setUpLeg(c.mode, 6000.0, 3000.0f);
        for (int i = 0; i < 3; ++i) goal.update();
        EXPECT_EQ(goal.phase, c.phase) << "mode " << c.mode;
        EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    }
}

TEST_F(DeadReckonTest, ATimedLegWithNoTimeGivenEndsOnceTheTurnIsDoneAndAFrameHasRun) {
    ScopedSituation world;
    plane.place(north(30.0, 3000.0), 90.0);
    plane.moveToward(90.0, 150.0);
    setUpLeg(CPilotDeadReckon::kEndByTime, 0.0, 3000.0f);
    // setup leaves the time at 0, and the check asks for less than 0, so frames of no length
    // cannot end the leg, but one of 1/60 s does.
    world.world().frameSeconds = 0.0f;
    for (int i = 0; i < 3; ++i) goal.update();
    EXPECT_EQ(goal.phase, 12);  // no time has passed
    world.world().frameSeconds = 1.0f / 60.0f;
    goal.update();
    EXPECT_EQ(goal.phase, 13);
    goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kSucceeded);
}

}  // namespace
