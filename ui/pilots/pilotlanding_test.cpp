/*
 * Drives the VFR and IFR landing goals through an ArrivalRig, which supplies the plane, radio,
 * site and flight info they work on. A test usually writes a phase straight into the goal, places
 * the plane, queues controller tags if needed, calls update() and then checks the phase, status,
 * subgoal or plane controls. Tests that depend on the VFR legs first run one update in
 * kInitFlyToPattern so that the pattern exists before a later phase is forced. Time passes only
 * through updates, so the timeout tests count frames with run(). The stream tests write one goal
 * to text and read it into a second goal attached to the same flight info.
 */
#include "ui/pilots/pilotlanding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/testing/streamtext.h"
#include "core/math/angles.h"
#include "ui/pilots/cruisegoals.h"
#include "ui/pilots/landonactive.h"
#include "ui/pilots/pilotflying.h"
#include "ui/pilots/testing/arrival_rig.h"

using arrivaltesting::ArrivalRig;
using arrivaltesting::kElevation;
using arrivaltesting::kNm;

namespace {

// The lead is radius / tan((180 - turn) / 2) plus one second of flight. At 150 ft/s and 90 degrees
// the tangent is 1, so 1211 + 150 = 1361 ft. At 45 degrees it is tan(67.5) = 2.414, so about 502 +
// 150 = 652 ft.
TEST(BaseTurnLead, TurnRadiusAtThirtyDegreesOfBankPlusOneSecond) {
    const double radius = 150.0 * 150.0 / (std::tan(30.0 * RADIANS_PER_DEGREE) * 32.174);
    EXPECT_NEAR(radius, 1211.0, 1.0);
    const struct {
        const char* name;
        double degrees;
        double lead;
    } cases[] = {
        {"right 90", 90.0, 1361.0},
        {"left 90", -90.0, 1361.0},
        {"beyond 90 is limited", 135.0, 1361.0},
        {"below 5 gives none", 4.0, 0.0},
        {"45", 45.0, radius / std::tan((UNITS_PI - UNITS_PI / 4.0) / 2.0) + 150.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(baseTurnLead(150.0, c.degrees * RADIANS_PER_DEGREE), c.lead, 1.0);
    }
}

// The default setup for the VFR tests: a goal attached to the rig but not yet updated, with left
// traffic and a 1000 ft pattern unless a test changes them.
class VFRLandTest : public ::testing::Test {
protected:
    VFRLandTest() { goal_.init(&rig_.info); }
    // Feet east of the runway's centreline (the runway runs north from the threshold).
    double eastOfRunway(const SPosition& p) const {
        // Longitudes are in arcseconds from 0 to 1296000, a full circle. Values above half of that
        // lie west and are made negative, so a point one arcsecond west reads -1, not 1295999. The
        // cosine shrinks the east-west distance for 10 degrees of latitude.
        return (p.longitude.value > 648000.0 ? p.longitude.value - 1296000.0 : p.longitude.value) *
               arrivaltesting::kFeetPerArcsecond * std::cos(10.0 * RADIANS_PER_DEGREE);
    }
    // Declared before the goal so that it is built first and destroyed last; the goal keeps using
    // the rig's flight info after init().
    ArrivalRig rig_;
    CPilotVFRLand goal_;
};

TEST_F(VFRLandTest, PatternLiesOnTheSideItIsToldWithTheFinalToTheThreshold) {
    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        goal_.leftPattern = left;
        CSegmentManager legs;
        goal_.buildPattern(legs);
        ASSERT_EQ(legs.count(), 3u);
        // Positions in the list count from 1, so at(1) is the first leg appended, the downwind.
        const CSegment* downwind = legs.at(1);
        const CSegment* final = legs.at(2);
        const CSegment* runway = legs.at(3);
        EXPECT_EQ(downwind->type, 11);
        EXPECT_EQ(final->type, 7);
        EXPECT_EQ(runway->type, 1);
        // 9114 ft is 1.5 nautical miles of 6076 ft. West is negative, and with a northbound runway
        // left traffic flies west of it.
        const double side = left ? -9114.0 : 9114.0;
        EXPECT_NEAR(eastOfRunway(downwind->nearEnd), side, 5.0);
        EXPECT_NEAR(eastOfRunway(downwind->farEnd), side, 5.0);
        // From abeam the far end back to abeam the approach fix, 1000 ft higher.
        EXPECT_NEAR(downwind->polar.radius, std::hypot(arrivaltesting::kRunwayLength + 19107.0, 1000.0), 10.0);
        // The downwind runs south, opposite to the runway. Wrapping the difference makes headings
        // of pi and -pi compare as equal.
        EXPECT_NEAR(std::fabs(wrapPi(downwind->polar.heading - UNITS_PI)), 0.0, 1e-3);
        // The altitude falls along this leg's ends: the far end is at pattern altitude and the
        // near end at field elevation.
        EXPECT_DOUBLE_EQ(downwind->farEnd.altitude, kElevation + 1000.0);
        EXPECT_DOUBLE_EQ(downwind->nearEnd.altitude, kElevation);
        // The sign gives the side of the turn onto final: negative for left traffic and positive
        // for right.
        EXPECT_NEAR(final->turnAngle, left ? -UNITS_PI / 2.0 : UNITS_PI / 2.0, 1e-9);
        EXPECT_NEAR(greatCircleDistance(final->nearEnd, rig_.threshold), 19107.0, 2.0);
        EXPECT_TRUE(final->farEnd.equals(rig_.threshold));
        EXPECT_TRUE(runway->nearEnd.equals(rig_.threshold));
    }
}

// The limit lies between 1400 and 1600 ft above pattern altitude. Pattern altitude is itself 1000
// ft above the field, so the spiralling row is placed 2600 ft above it.
TEST_F(VFRLandTest, TooHighAtThePatternItSpiralsDownElseJoinsDownwind) {
    const struct {
        const char* name;
        double above;
        int phase;
        std::vector<int> configurations;
    } cases[] = {
        {"1600 ft above spirals", 1600.0, CPilotVFRLand::kSpiralDown, {}},
        {"1400 ft above joins downwind", 1400.0, CPilotVFRLand::kDownwind, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Configurations pile up on the plane, so the list is emptied for each row; otherwise the
        // exact comparison would include settings from an earlier one.
        rig_.plane.configurations.clear();
        goal_.phase = CPilotVFRLand::kInitFlyToPattern;
        goal_.update();
        // The arguments are nautical miles south and east of the threshold, then altitude. -1.0
        // and -1.5 put the plane one mile north and 1.5 miles west, on the line of the left
        // downwind.
        rig_.placeAt(-1.0, -1.5, kElevation + 1000.0 + c.above);
        goal_.phase = CPilotVFRLand::kEnterPattern;
        goal_.update();
        EXPECT_EQ(goal_.phase, c.phase);
        EXPECT_EQ(rig_.plane.configurations, c.configurations);
    }
}

TEST_F(VFRLandTest, SpiralDescendsAtTwentyFeetASecondTurningToItsSide) {
    goal_.phase = CPilotVFRLand::kInitFlyToPattern;
    goal_.update();
    rig_.placeAt(-1.0, -1.5, kElevation + 2600.0);
    rig_.plane.setAngles(0.0, 0.0, 0.0);  // north, against the downwind
    rig_.plane.setTrueAirspeed(150.0);
    goal_.phase = CPilotVFRLand::kEnterPattern;
    goal_.update();
    ASSERT_EQ(goal_.phase, CPilotVFRLand::kSpiralDown);
    // The default is 1, so -1 shows that entering the spiral chose the side itself.
    EXPECT_EQ(goal_.spiralDirection, -1);
    // The update that enters the spiral only selects the phase and side; this next one is checked
    // for the commands it gives.
    goal_.update();
    EXPECT_EQ(rig_.plane.control->verticalRate, -20.0);
    // The commanded heading is 90 degrees from the current one, toward the spiral's side: 0 - 90
    // wraps to 270 degrees, due west.
    EXPECT_NEAR(*rig_.plane.control->heading, wrapTwoPi(-UNITS_PI / 2.0), 1e-9);
    EXPECT_EQ(rig_.plane.control->speed, 110.0);
}

TEST_F(VFRLandTest, FarFromThePatternItDeadReckonsTowardIt) {
    // With 10 degrees of variation a true heading of north becomes 350 magnetic, so a goal that
    // passed on the true heading would be caught.
    rig_.plane.setMagneticVariation(10.0);
    goal_.phase = CPilotVFRLand::kInitFlyToPattern;
    goal_.update();
    ASSERT_EQ(goal_.phase, CPilotVFRLand::kFlyToPattern);
    const struct {
        const char* name;
        double southNm;
        double above;
        int phase;
    } cases[] = {
        {"high", 10.0, 1200.0, CPilotVFRLand::kEnterPattern},
        {"far", 10.0, 0.0, CPilotVFRLand::kTowardPattern},
        {"near", -3.0, 0.0, CPilotVFRLand::kParallelPattern},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the dead reckoning of the previous row, so that the count of saved phases checked
        // below is that of this row alone.
        goal_.clearSubgoals();
        goal_.phase = CPilotVFRLand::kFlyToPattern;
        // A negative distance south is north of the threshold, so the "near" row starts three
        // miles north, abeam or beyond the runway.
        rig_.placeAt(c.southNm, -1.5, kElevation + 1000.0 + c.above);
        goal_.update();
        EXPECT_EQ(goal_.phase, c.phase);
        auto* reckon = dynamic_cast<CPilotDeadReckon*>(goal_.subgoal);
        ASSERT_NE(reckon, nullptr);
        // The altitude to fly is the same for every row, whatever the plane's own height.
        EXPECT_FLOAT_EQ(reckon->desiredAltitude, static_cast<float>(kElevation + 2050.0));
        // North toward the downwind's end (or along the runway), as a magnetic heading.
        EXPECT_NEAR(reckon->desiredHeading, 350.0f, 0.5f);
        ASSERT_EQ(goal_.count, 1);
        // The phase chosen here is also the one saved beneath the subgoal, to be resumed when the
        // dead reckoning is over.
        EXPECT_EQ(goal_.savedPhases[0], c.phase);
    }
}

// Right traffic and the ground handoff change only their flags and leave the goal waiting, while
// the other tags move it to a new phase. The row with both cgnd and trmd must end in success with
// the handoff flag still 0, all in one update.
TEST_F(VFRLandTest, ControllerInstructionsSteerThePattern) {
    const struct {
        const char* name;
        std::initializer_list<const char*> tags;
        int phase;  // after the update that heard it
        int left;
        int handoff;
        int status;
    } cases[] = {
        {"cleared", {"appr"}, CPilotVFRLand::kFlyToPattern, 1, 0, CPilotGoal::kRunning},
        {"right traffic", {"rtpt"}, CPilotVFRLand::kWaitForReply, 0, 0, CPilotGoal::kRunning},
        {"extend downwind", {"extd"}, CPilotVFRLand::kDownwind, 1, 0, CPilotGoal::kRunning},
        {"turn base", {"tbas"}, CPilotVFRLand::kBase, 1, 0, CPilotGoal::kRunning},
        {"go around", {"gord"}, CPilotVFRLand::kFlyToPattern, 1, 0, CPilotGoal::kRunning},
        {"contact ground", {"cgnd"}, CPilotVFRLand::kWaitForReply, 1, 1, CPilotGoal::kRunning},
        {"terminated", {"cgnd", "trmd"}, CPilotVFRLand::kEnd, 1, 0, CPilotGoal::kSucceeded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig_.radio.incomingQueue().clear();
        // Each row needs the defaults back: "right traffic" leaves leftPattern at 0, yet the next
        // row expects 1.
        goal_.init(&rig_.info);
        goal_.phase = CPilotVFRLand::kInitFlyToPattern;
        goal_.update();
        goal_.phase = CPilotVFRLand::kWaitForReply;
        // Beside the final, heading north: neither leg is done here.
        rig_.placeAt(20.0, 2.0, kElevation + 1000.0);
        rig_.hear(c.tags);
        goal_.update();
        EXPECT_EQ(goal_.phase, c.phase);
        EXPECT_EQ(goal_.status, c.status);
        EXPECT_EQ(goal_.leftPattern, c.left);
        EXPECT_EQ(goal_.gotHandoff, c.handoff);
    }
}

// Having nobody to talk to counts as clearance: the subscription is dropped, the flag is set and
// the goal goes on to the pattern in the same update.
TEST_F(VFRLandTest, WithoutTowerOrMulticomItFliesThePatternUnannounced) {
    goal_.update();
    EXPECT_EQ(rig_.info.subscription, nullptr);
    EXPECT_EQ(goal_.clearedForApproach, 1);
    EXPECT_EQ(goal_.phase, CPilotVFRLand::kInitFlyToPattern);
    EXPECT_EQ(rig_.plane.control->speed, 200.0);
}

TEST_F(VFRLandTest, TowerSilenceForTwoMinutesFails) {
    goal_.phase = CPilotVFRLand::kWaitForReply;
    // The limit has to be exceeded: after 120 updates the goal is still running, and the next one
    // fails it.
    rig_.run(goal_, 120);
    EXPECT_EQ(goal_.status, CPilotGoal::kRunning);
    goal_.update();
    EXPECT_EQ(goal_.status, CPilotGoal::kFailed);
}

// At 150 ft/s the 90 degree turn onto final has a lead of 1361 ft. At 1400 ft west of the
// centreline the goal stays on base; at 1300 ft it is inside the lead and changes to final.
TEST_F(VFRLandTest, OnBaseItTurnsFinalAtTheLeadAndReports) {
    goal_.phase = CPilotVFRLand::kInitFlyToPattern;
    goal_.update();
    rig_.plane.setTrueAirspeed(150.0);
    rig_.subscription.commRecord = new CComm;  // released by the subscription
    rig_.subscription.commRecord->flags = CComm::kTower;
    const struct {
        double eastFeet;
        int phase;
    } cases[] = {{-1400.0, CPilotVFRLand::kBase}, {-1300.0, CPilotVFRLand::kFinal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eastFeet);
        goal_.phase = CPilotVFRLand::kBase;
        rig_.placeAt(3.0, c.eastFeet / kNm, kElevation + 1000.0);
        goal_.update();
        EXPECT_EQ(goal_.phase, c.phase);
        // Left traffic: base is flown east toward the final.
        EXPECT_NEAR(*rig_.plane.control->heading, UNITS_PI / 2.0, 1e-6);
    }
    // Both rows share the radio, so a single message shows that the report is made on turning
    // final and not on the earlier base frame.
    EXPECT_EQ(rig_.said(), std::vector<int>{3050});
}

TEST_F(VFRLandTest, FinalHandsTheTouchdownToTheLandingGoal) {
    goal_.phase = CPilotVFRLand::kInitFlyToPattern;
    goal_.update();
    goal_.phase = CPilotVFRLand::kFinal;
    goal_.update();
    auto* landing = dynamic_cast<CPilotLandOnActive*>(goal_.subgoal);
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->phase, 10);
    EXPECT_FLOAT_EQ(landing->approachSpeed, 110.0f);
    // Runway elevation + 1000 ft is used here, being larger than the ground under the point + 100
    // ft.
    EXPECT_FLOAT_EQ(landing->approachAltitude, static_cast<float>(kElevation + 1000.0));
    ASSERT_EQ(goal_.count, 1);
    // The goal flies no touchdown of its own; when the landing subgoal is done it resumes at
    // kLanded.
    EXPECT_EQ(goal_.savedPhases[0], CPilotVFRLand::kLanded);
}

TEST_F(VFRLandTest, AfterLandingItWaitsAMinuteForTheHandoff) {
    goal_.phase = CPilotVFRLand::kLanded;
    goal_.update();
    EXPECT_EQ(goal_.phase, CPilotVFRLand::kWaitForHandoff);
    rig_.run(goal_, 60);
    EXPECT_EQ(goal_.phase, CPilotVFRLand::kWaitForHandoff);
    goal_.update();
    EXPECT_EQ(goal_.phase, CPilotVFRLand::kEnd);

    // With no subscription there is no handoff to wait for, so one update goes from kLanded to
    // success and sets the ground hold.
    rig_.info.subscription = nullptr;
    goal_.phase = CPilotVFRLand::kLanded;
    goal_.update();
    EXPECT_EQ(goal_.status, CPilotGoal::kSucceeded);
    EXPECT_EQ(rig_.plane.groundHold, 1);
}

TEST_F(VFRLandTest, ReloadedBeforeItsSiteIsKnownItLaysThePatternOutOnTheNextFrame) {
    goal_.phase = CPilotVFRLand::kBase;
    goal_.leftPattern = 0;
    const std::string text = writeToText(goal_);
    // Without a site there is no runway to lay the legs along, so reading back must leave them
    // unset and not fail.
    rig_.info.currentSite = nullptr;
    CPilotVFRLand back;
    // init() comes before reading because the rebuilt legs go into the flight info it hands over.
    back.init(&rig_.info);
    readFromText(back, text);
    EXPECT_EQ(back.downwindLeg, nullptr);
    rig_.info.currentSite = &rig_.site;
    rig_.placeAt(3.0, 2.0, kElevation + 1000.0);
    back.update();
    EXPECT_EQ(back.status, CPilotGoal::kRunning);
    ASSERT_EQ(rig_.info.segments.count(), 3u);
    EXPECT_EQ(rig_.info.segments.currentType(), 7) << "flying base, the final is the current leg";
    // The right-hand downwind lies at +9114 ft and the default left one at -9114, so this shows
    // that the streamed side was used for the layout.
    EXPECT_GT(eastOfRunway(rig_.info.segments.at(1)->nearEnd), 9000.0);
}

TEST_F(VFRLandTest, ReadBackFromTheStreamItRebuildsThePattern) {
    // Each value set here differs from its default, so a field left out of the stream would show
    // up after reading.
    goal_.leftPattern = 0;
    goal_.patternAltitudeAGL = 1500.0f;
    goal_.clearedForApproach = 1;
    goal_.gotHandoff = 1;
    goal_.spiralDirection = -1;
    const std::string text = writeToText(goal_);
    CPilotVFRLand back;
    back.init(&rig_.info);
    readFromText(back, text);
    EXPECT_EQ(back.leftPattern, 0);
    EXPECT_FLOAT_EQ(back.patternAltitudeAGL, 1500.0f);
    EXPECT_EQ(back.clearedForApproach, 1);
    EXPECT_EQ(back.gotHandoff, 1);
    EXPECT_EQ(back.spiralDirection, -1);
    ASSERT_EQ(rig_.info.segments.count(), 3u);
    EXPECT_NE(back.downwindLeg, nullptr);
    EXPECT_GT(eastOfRunway(rig_.info.segments.at(1)->nearEnd), 9000.0);
}

class IFRLandTest : public ::testing::Test {
protected:
    IFRLandTest() { goal_.init(&rig_.info); }
    ArrivalRig rig_;
    CPilotIFRLand goal_;
};

// The final is laid out before the missing tower ends the goal, so the segment is there even on
// failure.
TEST_F(IFRLandTest, WithoutATowerItFailsAtOnceWithTheFinalBuilt) {
    goal_.update();
    EXPECT_EQ(goal_.status, CPilotGoal::kFailed);
    ASSERT_EQ(rig_.info.segments.count(), 1u);
    EXPECT_NEAR(greatCircleDistance(rig_.info.segments.current()->nearEnd, rig_.threshold), 19107.0, 2.0);
    EXPECT_DOUBLE_EQ(rig_.info.segments.current()->nearEnd.altitude, kElevation + 1000.0);
}

TEST_F(IFRLandTest, WithoutAnAnswerItLandsAfterAMinute) {
    // Starting at kWaitForClearance skips the earlier phases, so the final has to be built by
    // hand.
    goal_.buildFinalSegment();
    goal_.phase = CPilotIFRLand::kWaitForClearance;
    // As with the other waits, 60 updates are not enough. The 61st only changes the phase to
    // kFinal, and the one after it creates the landing.
    rig_.run(goal_, 60);
    EXPECT_EQ(goal_.subgoal, nullptr);
    goal_.update();
    EXPECT_EQ(goal_.phase, CPilotIFRLand::kFinal);
    goal_.update();
    auto* landing = dynamic_cast<CPilotLandOnActive*>(goal_.subgoal);
    ASSERT_NE(landing, nullptr);
    EXPECT_FLOAT_EQ(landing->approachAltitude, static_cast<float>(kElevation + 1000.0));
    ASSERT_EQ(goal_.count, 1);
    EXPECT_EQ(goal_.savedPhases[0], CPilotIFRLand::kLanded);
}

// All tags of a row are heard in one update and taken in order: "clnd" then "miss" ends in
// failure, though the clearance alone would have led to the final.
TEST_F(IFRLandTest, TheLaterOfClearanceAndCancellationDecides) {
    const struct {
        const char* name;
        std::initializer_list<const char*> tags;
        int phase;
    } cases[] = {
        {"cleared then missed", {"clnd", "miss"}, CPilotGoal::kPhaseFail},
        {"approach then cleared", {"capp", "clnd"}, CPilotIFRLand::kFinal},
        {"terminated", {"trmd"}, CPilotGoal::kPhaseFail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        goal_.init(&rig_.info);
        goal_.phase = CPilotIFRLand::kWaitForClearance;
        // A running landing keeps the phase from acting.
        auto* landing = new CPilotLandOnActive;
        landing->init(&rig_.info);
        goal_.subgoal = landing;
        rig_.radio.incomingQueue().clear();
        rig_.hear(c.tags);
        goal_.update();
        EXPECT_EQ(goal_.phase, c.phase);
        goal_.clearSubgoals();
    }
}

// One update does all of this: the landing is dropped, the handoff noted, the speed set to 0 and
// the phase moved to the end. Success is reported only on the following update.
TEST_F(IFRLandTest, SentToGroundDuringTheLandingItStopsAndEnds) {
    goal_.buildFinalSegment();
    goal_.phase = CPilotIFRLand::kFinal;
    goal_.update();
    ASSERT_NE(goal_.subgoal, nullptr);
    rig_.hear({"cgnd"});
    goal_.update();
    EXPECT_EQ(goal_.subgoal, nullptr);
    EXPECT_EQ(goal_.gotHandoff, 1);
    EXPECT_EQ(rig_.plane.control->speed, 0.0);
    EXPECT_EQ(goal_.phase, CPilotIFRLand::kEnd);  // landed, handed off: on to the end at once
    EXPECT_EQ(rig_.plane.groundHold, 1);
    rig_.radio.incomingQueue().clear();  // the arrival takes it off
    goal_.update();
    EXPECT_EQ(goal_.status, CPilotGoal::kSucceeded);
}

TEST_F(IFRLandTest, HandoffComesBackFromTheStream) {
    goal_.gotHandoff = 1;
    const std::string text = writeToText(goal_);
    // Pins the exact text form, with the tag and name on one line and the value after a tab on the
    // next, since reading back alone would not notice a changed format.
    EXPECT_NE(text.find("<hand> ---- gotHandoff ----\n\t1\n"), std::string::npos);
    CPilotIFRLand back;
    back.init(&rig_.info);
    readFromText(back, text);
    EXPECT_EQ(back.gotHandoff, 1);
}

}  // namespace

namespace {

// Every row starts 150 ft above the ground. An animated plane is lifted to 200 ft unless it is on
// the final leg and close in: 3000 ft out it is left alone, 5000 ft out it is lifted.
TEST_F(VFRLandTest, AnimatedItKeepsTwoHundredFeetExceptOnShortFinal) {
    goal_.phase = CPilotVFRLand::kInitFlyToPattern;
    goal_.update();
    const struct {
        const char* name;
        int leg;         // 0 downwind, 1 final
        double feetOut;  // south of the threshold
        bool animated;
        double height;   // above the ground afterwards
    } cases[] = {
        {"short final", 1, 3000.0, true, 150.0},
        {"final farther out", 1, 5000.0, true, 200.0},
        {"downwind", 0, 3000.0, true, 200.0},
        {"flown by physics", 1, 5000.0, false, 150.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.animated)
            rig_.plane.setAnimatedMode();
        else
            rig_.plane.setPhysicsMode();
        // This index counts from 0, unlike at(), so 1 selects the final.
        rig_.info.segments.setIndex(c.leg);
        rig_.placeAt(c.feetOut / kNm, 0.0, 0.0);
        // Must follow placeAt(), whose own altitude of 0 would otherwise replace the 150 ft above
        // ground.
        rig_.plane.setAltitudes(kElevation + 150.0, kElevation);
        goal_.phase = CPilotVFRLand::kWaitForReply;
        // Restarts the wait for a reply so that the rows do not add up toward its timeout.
        goal_.timer = 0.0f;
        goal_.update();
        EXPECT_NEAR(rig_.plane.position().altitude - kElevation, c.height, 1e-6);
    }
}

// The floor here is 100 ft, so a plane 60 ft above the ground is raised by 40 ft.
TEST_F(IFRLandTest, AnimatedItKeepsAHundredFeet) {
    rig_.plane.setAnimatedMode();
    goal_.phase = CPilotIFRLand::kWaitForClearance;
    rig_.plane.setAltitudes(kElevation + 60.0, kElevation);
    goal_.update();
    EXPECT_NEAR(rig_.plane.position().altitude, kElevation + 100.0, 1e-6);
}

// The leading 2 is the depth passed to describe(). The timer is set for every row but printed only
// while waiting for the handoff, and a phase without a word of its own, such as kLanded, shows as
// "?".
TEST_F(VFRLandTest, DescribeNamesThePhaseAndTheHandoffWait) {
    const struct {
        int phase;
        const char* line;
    } cases[] = {
        {CPilotVFRLand::kTowardPattern, "(2: VFR Land,Toward Pattern) "},
        {CPilotVFRLand::kSpiralDown, "(2: VFR Land,spiral down) "},
        {CPilotVFRLand::kWaitForHandoff, "(2: VFR Land,wait for handoff 12.5) "},
        {CPilotVFRLand::kLanded, "(2: VFR Land,?) "},
    };
    for (const auto& c : cases) {
        goal_.phase = c.phase;
        goal_.timer = 12.5f;
        StringList lines;
        goal_.describe(lines, 2);
        ASSERT_GE(lines.count(), 1u);
        EXPECT_STREQ(lines.at(1)->text(), c.line);
    }
}

}  // namespace
