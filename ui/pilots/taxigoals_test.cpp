#include "ui/pilots/taxigoals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/airport/runway.h"
#include "core/base/testing/streamtext.h"
#include "core/math/angles.h"
#include "core/sim/testing/flightevents_testing.h"
#include "support/stringsb.h"
#include "ui/atc/atcsite.h"
#include "ui/pilots/cruisegoals.h"
#include "ui/pilots/testing/pilot_testing.h"
#include "ui/pilots/testing/steering_rig.h"

namespace {

using steeringrig::CRigPlane;
using steeringrig::radians;
using namespace taxispeed;

// x east and z north in feet from the field's origin.
const SPosition kTaxiOrigin = makePosition(36000.0, 0.0, 0.0);
SPosition at(double east, double north) { return addVector(kTaxiOrigin, SVector(east, 0.0, north)); }

double bearingDegrees(const SPosition& from, const SPosition& to) {
    return wrap360(from.courseTo(to) * 180.0 / steeringrig::kPi);
}

class TaxiTest : public ::testing::Test {
protected:
    TaxiTest() {
        info.vehicle = &plane;
        plane.setPhysicsMode();
    }
    // A segment north from the origin, `length` long, turning by `turnDegrees` at its end.
    static CSegment northbound(double length, double turnDegrees) {
        CSegment segment(at(0.0, 0.0), at(0.0, length));
        segment.turnAngle = radians(turnDegrees);
        return segment;
    }
    double heldKnots() const { return plane.recorder->speed / kFpsPerKnot; }

    CRigPlane plane;
    CFlightInfo info;
};

TEST_F(TaxiTest, OnCourseTheFastTaxiSlowsBeforeATurnOfMoreThanTwentyDegrees) {
    struct Case {
        double turn;
        double toEnd;
        double size;
        double knots;
    } cases[] = {
        {30.0, 500.0, 0.0, 30.0},  {30.0, 390.0, 0.0, 20.0},  {30.0, 210.0, 0.0, 20.0}, {30.0, 190.0, 0.0, 15.0},
        {30.0, 99.0, 0.0, 10.0},   {-30.0, 300.0, 0.0, 20.0}, {20.0, 90.0, 0.0, 30.0},  {-20.0, 90.0, 0.0, 30.0},
        {0.0, 900.0, 0.0, 10.0},   {30.0, 430.0, 40.0, 20.0}, {30.0, 430.0, 0.0, 30.0}, {30.0, 440.0, 120.0, 20.0},
        {30.0, 460.0, 120.0, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << c.turn << ", " << c.toEnd << " ft left, size " << c.size);
        plane.size = c.size;
        plane.place(at(10.0, 2000.0 - c.toEnd), 2.0);
        CPilotTaxiOnCourse goal;
        goal.setup(&info, northbound(2000.0, c.turn));
        goal.update();
        EXPECT_NEAR(heldKnots(), c.knots, 1e-9);
    }
}

TEST_F(TaxiTest, OffTheLineOrPointingAwayTheTaxiIsSlow) {
    struct Case {
        double east;
        double heading;
        double airspeedKnots;
        double knots;
    } cases[] = {
        {60.0, 0.0, 20.0, 10.0},  // 60 ft off the line
        {0.0, 20.0, 20.0, 10.0},  // 20 degrees off the course
        {0.0, 60.0, 7.0, 7.0},    // pointing away: the present speed between 5 and 10 kt
        {0.0, 60.0, 2.0, 5.0},
        {0.0, 300.0, 25.0, 10.0},
    };
    for (const Case& c : cases) {
        plane.place(at(c.east, 500.0), c.heading);
        plane.setTrueAirspeed(c.airspeedKnots * kFpsPerKnot);
        CPilotTaxiOnCourse goal;
        goal.setup(&info, northbound(2000.0, 90.0));
        goal.update();
        EXPECT_NEAR(heldKnots(), c.knots, 1e-9) << c.east << " ft east, heading " << c.heading;
    }
}

TEST_F(TaxiTest, OnCourseInterceptsTheLineOnceAndNeverReturnsToTheIntercept) {
    plane.place(at(30.0, 200.0), 0.0);
    CPilotTaxiOnCourse goal;
    goal.setup(&info, northbound(2000.0, 0.0));
    goal.update();
    EXPECT_EQ(plane.recorder->segmentEngagements, 1);
    EXPECT_EQ(plane.recorder->guidance[0], 0.0);
    EXPECT_EQ(plane.recorder->guidance[1], 100.0);
    EXPECT_EQ(plane.recorder->guidance[2], 200.0);
    EXPECT_EQ(goal.phase, CPilotTaxiOnCourse::kPhaseIntercept);
    goal.update();  // 30 ft off the line
    EXPECT_EQ(goal.phase, CPilotTaxiOnCourse::kPhaseIntercept);
    plane.place(at(15.0, 300.0), 40.0);
    goal.update();
    EXPECT_EQ(goal.phase, CPilotTaxiOnCourse::kPhaseOnCourse);
    plane.place(at(300.0, 400.0), 90.0);
    goal.update();
    EXPECT_EQ(goal.phase, CPilotTaxiOnCourse::kPhaseOnCourse);
    EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    EXPECT_EQ(plane.recorder->segmentEngagements, 1);
}

TEST_F(TaxiTest, InTheAirTheInterceptLooksAtTheTrackOnTheGroundAtTheHeading) {
    struct Case {
        double height;
        bool intercepted;
    } cases[] = {{0.0, false}, {9.0, false}, {10.0, true}};
    for (const Case& c : cases) {
        SPosition where = at(5.0, 300.0);
        where.altitude = c.height;
        plane.place(where, 90.0);
        plane.moveToward(5.0, 30.0);
        CPilotTaxiOnCourse goal;
        goal.setup(&info, northbound(2000.0, 0.0));
        goal.update();
        goal.update();
        EXPECT_EQ(goal.phase == CPilotTaxiOnCourse::kPhaseOnCourse, c.intercepted) << c.height << " ft up";
    }
}

TEST_F(TaxiTest, OnCourseEndsFiftyFeetShortOfTheEndOrOnceTheEndIsPassed) {
    plane.place(at(0.0, 1000.0), 0.0);
    CPilotTaxiOnCourse goal;
    goal.setup(&info, northbound(2000.0, 0.0));
    goal.update();
    goal.update();
    ASSERT_EQ(goal.phase, CPilotTaxiOnCourse::kPhaseOnCourse);
    plane.place(at(0.0, 1900.0), 0.0);
    goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    plane.place(at(0.0, 1951.0), 0.0);
    goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kSucceeded);

    // Wide of the end: the distance never falls to 50 ft, but it grows once the end is behind.
    CPilotTaxiOnCourse wide;
    plane.place(at(15.0, 1700.0), 0.0);
    wide.setup(&info, northbound(2000.0, 0.0));
    wide.update();
    wide.update();
    ASSERT_EQ(wide.phase, CPilotTaxiOnCourse::kPhaseOnCourse);
    for (double north : {1800.0, 1950.0}) {
        plane.place(at(80.0, north), 0.0);
        wide.update();
        EXPECT_EQ(wide.status, CPilotGoal::kRunning) << north;
    }
    plane.place(at(80.0, 2050.0), 0.0);
    wide.update();
    plane.place(at(80.0, 2100.0), 0.0);
    wide.update();
    EXPECT_EQ(wide.status, CPilotGoal::kSucceeded);
}

TEST_F(TaxiTest, ToCourseSlowsWithTheDistanceAndCrawlsWhenPointingAway) {
    struct Case {
        double south;  // of the segment's start, feet
        double heading;
        double knots;
    } cases[] = {{500.0, 0.0, 30.0}, {400.0, 0.0, 30.0}, {399.0, 0.0, 20.0}, {250.0, 0.0, 20.0},
                 {199.0, 0.0, 15.0}, {150.0, 0.0, 15.0}, {500.0, 50.0, 5.0}, {500.0, 40.0, 30.0}};
    for (const Case& c : cases) {
        plane.place(at(0.0, -c.south), c.heading);
        CPilotTaxiToCourse goal;
        goal.setup(&info, northbound(2000.0, 0.0), 0);
        goal.update();
        EXPECT_NEAR(heldKnots(), c.knots, 1e-9) << c.south << " ft out, heading " << c.heading;
        EXPECT_NEAR(plane.recorder->groundHeading, radians(360.0), 1e-4);
        EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    }
}

TEST_F(TaxiTest, ToCourseEndsAtOnceWithinAHundredFeetPlusTheAircraftsSize) {
    struct Case {
        double distance;
        double size;
        int end;
        bool ends;
    } cases[] = {{99.0, 0.0, 1, true},    {101.0, 0.0, 1, false}, {125.0, 30.0, 0, true},
                 {135.0, 30.0, 1, false}, {99.0, 0.0, 2, true},    {101.0, 0.0, 2, false}};
    for (const Case& c : cases) {
        plane.size = c.size;
        plane.place(at(0.0, (c.end == 2 ? 2000.0 : 0.0) - c.distance), 0.0);
        CPilotTaxiToCourse goal;
        goal.setup(&info, northbound(2000.0, 0.0), c.end);
        goal.update();
        EXPECT_EQ(goal.status, c.ends ? CPilotGoal::kSucceeded : CPilotGoal::kRunning)
            << c.distance << " ft, size " << c.size << ", end " << c.end;
    }
}

TEST_F(TaxiTest, ToCourseFartherOutEndsOnceTheSegmentsEndPassesWhilePointingAtTheTarget) {
    // South of the start and rolling away from the segment's end.
    plane.place(at(0.0, -300.0), 180.0);
    CPilotTaxiToCourse goal;
    goal.setup(&info, northbound(2000.0, 0.0), 1);
    goal.update();
    plane.place(at(0.0, -320.0), 180.0);
    goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kRunning);  // pointing away from the target
    CPilotTaxiToCourse facing;
    plane.place(at(0.0, 2300.0), 180.0);
    facing.setup(&info, northbound(2000.0, 0.0), 1);
    facing.update();
    EXPECT_EQ(facing.status, CPilotGoal::kRunning);
    plane.place(at(0.0, 2350.0), 180.0);
    facing.update();
    EXPECT_EQ(facing.status, CPilotGoal::kSucceeded);
}

// ---- routes ----

class RouteTest : public TaxiTest {
protected:
    // Runway 09/27 from the origin 4000 ft east, 100 ft wide, 27 active; no taxiway graph.
    RouteTest() {
        site.airport = new CAirport;
        runway = new CRunway(site.airport);
        runway->base.id = "09";
        runway->recip.id = "27";
        runway->base.pos = at(0.0, 0.0);
        runway->recip.pos = at(4000.0, 0.0);
        runway->base.trueHeading = 90.0;
        runway->recip.trueHeading = 270.0;
        runway->alongVector = subtractPosition(runway->recip.pos, runway->base.pos);
        runway->length = 4000.0f;
        runway->width = 100.0f;
        site.airport->addRunway(runway);
        site.activeRunway = runway;
        site.activeEnd = &runway->recip;
        site.taxiGraph.origin = kTaxiOrigin;
        info.currentSite = &site;
    }
    ~RouteTest() override { info.currentSite = nullptr; }
    CSegmentManager& segments() { return info.segments; }
    // Updates until the goal ends, moving the aircraft before each update to where the goal
    // steering it is headed: the start of the segment while it is being reached, else its end.
    // The number of updates, or -1.
    int driveToEnd(CPilotGoal& goal, int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            CPilotGoal* leaf = &goal;
            for (;;) {
                auto* takeoff = dynamic_cast<CPilotTaxiToTakeoff*>(leaf);
                if (takeoff && takeoff->segmentFollower)
                    leaf = takeoff->segmentFollower;
                else if (leaf->subgoal)
                    leaf = leaf->subgoal;
                else
                    break;
            }
            if (const CSegment* s = segments().current()) {
                const bool reaching = dynamic_cast<CPilotTaxiToCourse*>(leaf) != nullptr;
                plane.place(reaching ? s->nearEnd : s->farEnd, s->polar.heading * 180.0 / steeringrig::kPi);
            }
            goal.update();
            if (goal.status != CPilotGoal::kRunning) return n;
        }
        return -1;
    }

    CATCSite site;
    CRunway* runway = nullptr;
    ScopedFlightEvents events;
};

TEST_F(RouteTest, WithoutAGraphTheRouteToTheThresholdDependsOnWhereTheAircraftStands) {
    const SPosition threshold = runway->recip.pos;
    struct Case {
        double bearing;  // from the threshold to the aircraft, degrees true
        int count;
        double firstFeet;
        double firstBearing;
    } cases[] = {
        {90.0, 1, 50.0, 90.0},     // behind the threshold on the centreline
        {130.0, 1, 50.0, 130.0},   // behind, 40 degrees off it
        {46.0, 1, 50.0, 46.0},
        {160.0, 1, 100.0, 135.0},  // 110 degrees left of the runway heading
        {20.0, 1, 100.0, 45.0},    // 110 degrees right
        {315.0, 2, 200.0, 0.0},    // abeam on the right: in at right angles from the right
        {200.0, 2, 200.0, 180.0},  // abeam on the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        SPosition aircraft;
        aircraft.setFromCourseDistance(threshold, 3000.0, radians(c.bearing));
        segments().clear();
        layOutThresholdRoute(segments(), aircraft, threshold, 100.0, 270.0);
        ASSERT_EQ(segments().count(), static_cast<std::uint32_t>(c.count));
        const CSegment& first = *segments().at(1);
        EXPECT_NEAR(greatCircleDistance(first.nearEnd, threshold), c.firstFeet, 0.5);
        EXPECT_NEAR(wrap180(bearingDegrees(threshold, first.nearEnd) - c.firstBearing), 0.0, 0.05);
        const CSegment& last = *segments().at(segments().count());
        EXPECT_LT(greatCircleDistance(last.farEnd, threshold), 0.5);
        if (c.count == 2) {
            EXPECT_NEAR(greatCircleDistance(first.farEnd, threshold), 50.0, 0.5);
            EXPECT_LT(greatCircleDistance(first.farEnd, segments().at(2)->nearEnd), 0.01);
        }
    }
}

TEST_F(RouteTest, TheTakeoffTaxiWithoutAGraphTellsOfItFollowsItsOwnRouteAndEndsAligned) {
    plane.place(at(5000.0, 100.0), 270.0);
    CPilotTaxiToTakeoff goal;
    goal.init(&info);
    goal.update();
    EXPECT_EQ(events.count("taxi"), 1);
    EXPECT_EQ(events.texts().front(), "No path via Taxiway.");
    EXPECT_EQ(goal.phase, CPilotTaxiToTakeoff::kPhaseTaxi);
    ASSERT_NE(goal.segmentFollower, nullptr);
    EXPECT_EQ(goal.subgoal, nullptr);
    ASSERT_EQ(segments().count(), 1u);
    EXPECT_NEAR(greatCircleDistance(segments().at(1)->nearEnd, runway->recip.pos), 50.0, 0.5);
    const int updates = driveToEnd(goal);
    EXPECT_GT(updates, 0);
    EXPECT_EQ(goal.segmentFollower, nullptr);
    EXPECT_EQ(segments().count(), 0u);
}

TEST_F(RouteTest, ATakeoffTaxiReadBackMidRouteAsksForItsRouteAgain) {
    plane.place(at(5000.0, 100.0), 270.0);
    CPilotTaxiToTakeoff goal;
    goal.init(&info);
    goal.phase = CPilotTaxiToTakeoff::kPhaseTaxi;  // as read back: no follower, no segments
    goal.update();
    ASSERT_NE(goal.segmentFollower, nullptr);
    EXPECT_EQ(segments().count(), 1u);
    EXPECT_GT(driveToEnd(goal), 0);
}

TEST_F(RouteTest, TheParkingFallbackTurnsOneHundredFiftyFeetLeftThenRunsHalfTheRunway) {
    // Landed on 27, rolling west: left is south.
    plane.place(at(1500.0, 0.0), 270.0);
    CPilotTaxiToParking goal;
    goal.init(&info);
    goal.update();
    EXPECT_EQ(events.count("taxi"), 0);
    ASSERT_EQ(segments().count(), 2u);
    const CSegment& turnOff = *segments().at(1);
    const CSegment& along = *segments().at(2);
    EXPECT_LT(greatCircleDistance(turnOff.nearEnd, at(1500.0, 0.0)), 0.5);
    EXPECT_LT(greatCircleDistance(turnOff.farEnd, at(1500.0, -150.0)), 0.5);
    EXPECT_LT(greatCircleDistance(along.farEnd, at(-500.0, -150.0)), 0.5);
    EXPECT_EQ(goal.phase, CPilotTaxiToParking::kPhaseTaxi);
    ASSERT_NE(goal.subgoal, nullptr);
    EXPECT_EQ(goal.subgoal->getTag(), makeTag("txsg"));
    EXPECT_GT(driveToEnd(goal), 0);
    EXPECT_EQ(segments().count(), 0u);
}

TEST_F(RouteTest, TheParkingRouteFollowsTheGraphToTheNodeNearestTheAircraft) {
    auto node = [this](double east, double north) {
        auto* n = new CTaxiwayNode;
        n->location = SVector(east, 0.0, north);
        site.taxiGraph.nodes.append(n);
        return n;
    };
    site.taxiGraph.connect(node(1600.0, -300.0), node(1600.0, -800.0), 50.0f, 1);
    plane.place(at(1500.0, -350.0), 270.0);
    CPilotTaxiToParking goal;
    goal.init(&info);
    goal.update();
    EXPECT_LT(greatCircleDistance(goal.taxiDestination, at(1600.0, -300.0)), 0.5);
    ASSERT_EQ(segments().count(), 1u);
    EXPECT_LT(greatCircleDistance(segments().at(1)->farEnd, goal.taxiDestination), 0.5);
}

TEST_F(RouteTest, AParkingTaxiReadBackWithoutItsFollowerEndsOnTheSecondUpdate) {
    plane.place(at(1500.0, 0.0), 270.0);
    CPilotTaxiToParking goal;
    goal.init(&info);
    goal.phase = CPilotTaxiToParking::kPhaseTaxi;
    goal.readFinished();
    goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kSucceeded);
    EXPECT_EQ(segments().count(), 0u);
}

TEST_F(RouteTest, AParkingTaxiReadBackWithItsFollowerLaysTheRouteOutAgain) {
    plane.place(at(1500.0, 0.0), 270.0);
    CPilotTaxiToParking goal;
    goal.init(&info);
    goal.update();
    segments().clear();  // the segments are never saved
    goal.readFinished();
    goal.update();
    EXPECT_EQ(segments().count(), 2u);
    EXPECT_GT(driveToEnd(goal), 0);
}

TEST_F(RouteTest, ATaxiSavedMidRouteIsReadBackAndGoesOnToItsEnd) {
    pilottesting::ScopedPilotRegistry registry;
    plane.place(at(1500.0, 0.0), 270.0);
    CPilotTaxiToParking parking;
    parking.init(&info);
    for (int i = 0; i < 3; ++i) parking.update();  // the follower steers toward the first segment
    ASSERT_NE(parking.subgoal, nullptr);
    ASSERT_NE(parking.subgoal->subgoal, nullptr);
    CPilotTaxiToTakeoff takeoff;
    takeoff.init(&info);
    takeoff.update();
    ASSERT_NE(takeoff.segmentFollower, nullptr);
    for (CPilotGoal* goal : {static_cast<CPilotGoal*>(&parking), static_cast<CPilotGoal*>(&takeoff)}) {
        SCOPED_TRACE(goal->getName());
        const std::string text = writeToText(*goal, "levl");
        segments().clear();  // the flight info's segments are not saved
        std::unique_ptr<CPilotGoal> back(makePilotGoal(goal->getTag()));
        ASSERT_NE(back, nullptr);
        readFromText(*back, text, "levl");
        EXPECT_EQ(back->phase, goal->phase);
        back->flightInfo = &info;
        back->update();
        EXPECT_GT(segments().count(), 0u);
        EXPECT_GT(driveToEnd(*back), 0);
        EXPECT_EQ(back->status, CPilotGoal::kSucceeded);
    }
}

TEST_F(RouteTest, TheParkingDestinationComesBackFromTheSavedGoal) {
    CPilotTaxiToParking goal;
    goal.taxiDestination = at(1600.0, -300.0);
    const std::string text = writeToText(goal, "levl");
    EXPECT_NE(text.find("---- taxiDestination ----"), std::string::npos);
    CPilotTaxiToParking back;
    readFromText(back, text, "levl");
    EXPECT_LT(greatCircleDistance(back.taxiDestination, goal.taxiDestination), 0.01);
}

// ---- the follower ----

TEST_F(RouteTest, TheFollowerReachesTheFirstSegmentThenFollowsEachAndConsumesThem) {
    segments().appendCopy(CSegment(at(0.0, 0.0), at(0.0, 1000.0)));
    segments().appendCopy(CSegment(at(0.0, 1000.0), at(1000.0, 1000.0)));
    plane.place(at(0.0, -50.0), 0.0);
    CPilotTaxiViaSegments follower;
    follower.init(&info);
    follower.update();
    EXPECT_EQ(plane.recorder->releases, 1);
    EXPECT_EQ(follower.phase, CPilotTaxiViaSegments::kPhaseFirst);
    EXPECT_EQ(segments().currentType(), 3);
    EXPECT_NEAR(segments().currentTurnAngle(), radians(90.0), 1e-4);
    follower.update();
    ASSERT_NE(follower.subgoal, nullptr);
    EXPECT_EQ(follower.subgoal->getTag(), makeTag("txtc"));
    follower.update();  // 50 ft from the start: reached, and the segment is intercepted
    ASSERT_NE(follower.subgoal, nullptr);
    EXPECT_EQ(follower.subgoal->getTag(), makeTag("txoc"));
    EXPECT_NEAR(static_cast<CPilotTaxiOnCourse*>(follower.subgoal)->course.turnAngle, radians(90.0), 1e-4);
    plane.place(at(0.0, 960.0), 0.0);
    for (int i = 0; i < 3 && segments().count() == 2; ++i) follower.update();
    // Between segments: stopped and steered onto the next course.
    ASSERT_EQ(segments().count(), 1u);
    EXPECT_EQ(plane.recorder->speed, 0.0);
    EXPECT_NEAR(plane.recorder->groundHeading, radians(90.0), 1e-4);
    EXPECT_EQ(follower.phase, CPilotTaxiViaSegments::kPhaseFollow);
    EXPECT_EQ(segments().currentType(), 3);
    EXPECT_EQ(segments().currentTurnAngle(), 0.0);
    follower.update();
    ASSERT_NE(follower.subgoal, nullptr);
    EXPECT_EQ(follower.subgoal->getTag(), makeTag("txoc"));
    plane.place(at(970.0, 1000.0), 90.0);
    for (int i = 0; i < 4 && follower.status == CPilotGoal::kRunning; ++i) follower.update();
    EXPECT_EQ(follower.status, CPilotGoal::kSucceeded);
    EXPECT_EQ(segments().count(), 0u);
    EXPECT_EQ(follower.subgoal, nullptr);
}

TEST_F(RouteTest, AFollowerWithoutSegmentsWaitsUntilSomeAppear) {
    plane.place(at(0.0, -50.0), 0.0);
    CPilotTaxiViaSegments follower;
    follower.init(&info);
    for (int i = 0; i < 3; ++i) follower.update();
    EXPECT_EQ(follower.status, CPilotGoal::kRunning);
    EXPECT_EQ(follower.subgoal, nullptr);
    EXPECT_EQ(follower.phase, CPilotGoal::kPhaseNone);
    segments().appendCopy(CSegment(at(0.0, 0.0), at(0.0, 1000.0)));
    EXPECT_GT(driveToEnd(follower), 0);
    EXPECT_EQ(follower.status, CPilotGoal::kSucceeded);
}

TEST_F(RouteTest, AFollowerReadBackDropsItsCourselessSteeringAndStartsOverOnTheSegments) {
    segments().appendCopy(CSegment(at(0.0, 0.0), at(0.0, 1000.0)));
    plane.place(at(0.0, -50.0), 0.0);
    CPilotTaxiViaSegments follower;
    follower.init(&info);
    follower.update();
    follower.update();
    follower.update();
    ASSERT_NE(follower.subgoal, nullptr);
    static_cast<CPilotTaxiOnCourse*>(follower.subgoal)->course = CSegment();  // as read back
    follower.readFinished();
    follower.update();
    EXPECT_EQ(follower.phase, CPilotTaxiViaSegments::kPhaseFirst);
    EXPECT_EQ(follower.subgoal, nullptr);
    EXPECT_GT(driveToEnd(follower), 0);
}

// ---- the debug lines ----

TEST(PilotGoalLines, EachGoalNamesItsPhasesInTheDebugLines) {
    CPilotTaxiToCourse toCourse;
    CPilotTaxiOnCourse onCourse;
    CPilotTaxiViaSegments follower;
    CPilotTaxiToTakeoff takeoff;
    CPilotTaxiToParking parking;
    CPilotDeadReckon reckon;
    CPilotFlyTo flyTo;
    struct Case {
        CPilotGoal* goal;
        int phase;
        const char* line;
    } cases[] = {
        {&toCourse, 0, "(0: Taxi To Course,Taxiing) "},
        {&toCourse, 1001, "(0: Taxi To Course,success) "},
        {&onCourse, 0, "(0: Taxi On Course,none) "},
        {&onCourse, 12, "(0: Taxi On Course,On Course) "},
        {&onCourse, 13, "(0: Taxi On Course,Segment Intercept) "},
        {&follower, 0, "(0: Taxi Via Segments,none) "},
        {&follower, 10, "(0: Taxi Via Segments,Initializing path) "},
        {&follower, 11, "(0: Taxi Via Segments,?) "},
        {&follower, 12, "(0: Taxi Via Segments,Follow Segment) "},
        {&follower, 13, "(0: Taxi Via Segments,Next Segment) "},
        {&takeoff, 100, "(0: Taxi To Takeoff,Taxi to takeoff) "},
        {&takeoff, 101, "(0: Taxi To Takeoff,Align) "},
        {&parking, 10, "(0: Taxi To Parking,Taxi to parking) "},
        {&parking, 11, "(0: Taxi To Parking,?) "},
        {&reckon, 10, "(0: Dead reckon,Turn toward dest) "},
        {&reckon, 11, "(0: Dead reckon,Range) "},
        {&reckon, 12, "(0: Dead reckon,Time) "},
        {&reckon, 13, "(0: Dead reckon,?) "},
        {&flyTo, 0, "(0: Fly To,none) "},
    };
    for (const Case& c : cases) {
        c.goal->phase = c.phase;
        StringList lines;
        c.goal->describe(lines, 0);
        ASSERT_EQ(lines.count(), 1u);
        EXPECT_STREQ(lines.at(1)->text(), c.line);
    }
}

}  // namespace
