/*
 * Checks the geometry of the straight-in final, then drives the instrument and visual approach
 * goals through their phases on an ArrivalRig, which supplies the flight info, aircraft, radio and
 * subscription. A typical case puts the goal straight into a phase, feeds it controller tags with
 * hear() or lets time pass with run(), calls update() and then looks at the phase, status, spoken
 * phrase numbers and commanded heading, speed or altitude. Many steps take one update each, so the
 * number of update() calls is part of what is tested.
 */
#include "ui/pilots/approachgoals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/testing/streamtext.h"
#include "core/math/angles.h"
#include "ui/pilots/landonactive.h"
#include "ui/pilots/pilotflying.h"
#include "ui/pilots/testing/arrival_rig.h"

using arrivaltesting::ArrivalRig;
using arrivaltesting::kElevation;

namespace {

TEST(StraightInFinal, FixLiesOnTheExtendedCentrelineAtTheGlidePathDistance) {
    // The fix lies 1000 ft above the threshold, so its distance is 1000 / sin(glide): sin 4° is
    // 0.069756, which gives 14336 ft. An angle of 0 counts as not given and falls back to 3°,
    // which gives 19107 ft.
    const struct {
        double glide;
        double feet;
    } cases[] = {{0.0, 19107.0}, {3.0, 19107.0}, {4.0, 14336.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glide);
        CRunwayEndData end;
        end.pos = makePosition(36000.0, 0.0, 500.0);
        end.trueHeading = 90.0;
        end.glidePathAngle = static_cast<float>(c.glide);
        const CSegment final = straightInFinal(end);
        EXPECT_NEAR(greatCircleDistance(final.nearEnd, end.pos), c.feet, 2.0);
        // Threshold altitude 500 plus the 1000 ft the final climbs back from it.
        EXPECT_DOUBLE_EQ(final.nearEnd.altitude, 1500.0);
        EXPECT_TRUE(final.farEnd.equals(end.pos));
        // Flown toward the threshold, which faces east.
        EXPECT_NEAR(wrapPi(final.polar.heading - UNITS_PI / 2.0), 0.0, 1e-3);
        EXPECT_EQ(final.type, 7);
    }
}

// The approach frequency is added before init(), so every test on this fixture has a controller to
// call. The goal keeps working on rig_.info, so rig_ is declared first and outlives it.
class IFRApproachTest : public ::testing::Test {
protected:
    IFRApproachTest() {
        rig_.addComm(CComm::kApproach, 124.5);
        goal_.init(&rig_.info);
    }
    ArrivalRig rig_;
    CPilotIFRApproach goal_;
};

// No update() runs here: init() alone must leave the final both in the flight info's segments and
// in the goal's own copy.
TEST_F(IFRApproachTest, StartBuildsTheStraightInSegmentAndKeepsIt) {
    ASSERT_EQ(rig_.info.segments.count(), 1u);
    const CSegment* built = rig_.info.segments.current();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->type, 7);
    EXPECT_NEAR(greatCircleDistance(built->nearEnd, rig_.threshold), 19107.0, 2.0);
    EXPECT_TRUE(goal_.approachSegment.nearEnd.equals(built->nearEnd));
}

// The limit is passed, not reached: after 180 s the goal still follows its last vector, and the
// next update tips it into kRequestVector. The call itself goes out one update later and sets the
// timer back to 0.
TEST_F(IFRApproachTest, WithoutAHeadingFor180SecondsItAsksForAVectorAgain) {
    goal_.phase = CPilotIFRApproach::kFollowVectors;
    rig_.run(goal_, 180);
    EXPECT_EQ(goal_.phase, CPilotIFRApproach::kFollowVectors);
    goal_.update();
    EXPECT_EQ(goal_.phase, CPilotIFRApproach::kRequestVector);
    goal_.update();
    EXPECT_EQ(goal_.phase, CPilotIFRApproach::kWaitForReply);
    EXPECT_EQ(rig_.said(), std::vector<int>{9000});
    EXPECT_FLOAT_EQ(goal_.vectorTimer, 0.0f);
}

TEST_F(IFRApproachTest, AHeadingRestartsTheVectorTimerAndAnAltitudeIsHeld) {
    // The controller assigns magnetic headings and the goal flies true ones: 270 with a variation
    // of -5 becomes 265. desiredHeading holds degrees, while the aircraft's control takes radians.
    rig_.plane.setMagneticVariation(-5.0);
    rig_.subscription.desiredMagneticHeading = 270.0f;
    rig_.subscription.desiredAltitude = 4000.0f;
    goal_.phase = CPilotIFRApproach::kWaitForReply;
    goal_.vectorTimer = 100.0f;
    rig_.hear({"vcwy", "desc"});
    goal_.update();
    EXPECT_FLOAT_EQ(goal_.desiredHeading, 265.0f);
    EXPECT_NEAR(*rig_.plane.control->heading, 265.0 * RADIANS_PER_DEGREE, 1e-6);
    EXPECT_FLOAT_EQ(goal_.desiredAltitude, 4000.0f);
    EXPECT_EQ(rig_.plane.control->altitude, 4000.0);
    EXPECT_EQ(goal_.phase, CPilotIFRApproach::kFollowVectors);
    // A bound instead of zero, since the update that hears the heading may also add its own frame
    // time. It is enough to show that the earlier 100 s are gone.
    EXPECT_LT(goal_.vectorTimer, 2.0f);
}

// The two heights straddle the limit: 3100 ft asks for nothing, 2900 ft asks for configuration 5.
// The request is repeated on each update below the limit, hence two entries after two updates.
TEST_F(IFRApproachTest, BelowThreeThousandFeetAboveTheRunwayItSlowsDownEveryUpdate) {
    goal_.phase = CPilotIFRApproach::kFollowVectors;
    rig_.placeAt(12.0, 0.0, kElevation + 3100.0);
    goal_.update();
    EXPECT_TRUE(rig_.plane.configurations.empty());
    rig_.placeAt(12.0, 0.0, kElevation + 2900.0);
    goal_.update();
    goal_.update();
    EXPECT_EQ(rig_.plane.configurations, (std::vector<int>{5, 5}));
}

// The clearance starts the landing as a sub-goal with kDone saved beneath it. The tower handoff
// then removes that sub-goal and brings kDone back, and it takes one more update for kDone to turn
// into success.
TEST_F(IFRApproachTest, ClearedForTheILSItLandsUntilTheTowerTakesOver) {
    goal_.phase = CPilotIFRApproach::kFollowVectors;
    rig_.hear({"iils"});
    goal_.update();
    // The goal takes the clearance off the queue itself, so the landing sub-goal does not meet it
    // again.
    EXPECT_TRUE(rig_.radio.incomingQueue().isEmpty());
    EXPECT_EQ(goal_.phase, CPilotIFRApproach::kOnLocalizer);
    auto* landing = dynamic_cast<CPilotLandOnActive*>(goal_.subgoal);
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->landingOption, 0);
    EXPECT_FLOAT_EQ(landing->approachSpeed, 110.0f);
    EXPECT_FLOAT_EQ(landing->approachAltitude, static_cast<float>(kElevation + 1000.0));
    ASSERT_EQ(goal_.count, 1);
    EXPECT_EQ(goal_.savedPhases[0], CPilotIFRApproach::kDone);

    rig_.hear({"ctwr"});
    goal_.update();
    EXPECT_EQ(goal_.subgoal, nullptr);
    EXPECT_EQ(goal_.count, 0);
    goal_.update();
    EXPECT_EQ(goal_.status, CPilotGoal::kSucceeded);
}

// Exactly 60 s of silence is still tolerated; the update after that fails the goal.
TEST_F(IFRApproachTest, SilenceForSixtySecondsAfterACallFails) {
    goal_.phase = CPilotIFRApproach::kWaitForReply;
    rig_.run(goal_, 60);
    EXPECT_EQ(goal_.status, CPilotGoal::kRunning);
    goal_.update();
    EXPECT_EQ(goal_.status, CPilotGoal::kFailed);
}

// Built without the fixture because that one adds an approach frequency. With nobody to call, the
// phase stays at kStart while the same 60 s reply limit runs out.
TEST(IFRApproachAlone, WithoutApproachControlItWaitsAndFailsAfterAMinute) {
    ArrivalRig rig;
    CPilotIFRApproach goal;
    goal.init(&rig.info);
    rig.run(goal, 60);
    EXPECT_EQ(goal.phase, CPilotIFRApproach::kStart);
    EXPECT_EQ(goal.status, CPilotGoal::kRunning);
    goal.update();
    EXPECT_EQ(goal.status, CPilotGoal::kFailed);
}

TEST(IFRApproachAlone, ItsTimersAndAssignmentsComeBackFromTheStream) {
    ArrivalRig rig;
    CPilotIFRApproach goal;
    goal.init(&rig.info);
    // The three values differ from the 0 the fields default to, so a field left out of the stream
    // would show.
    goal.desiredHeading = 123.5f;
    goal.desiredAltitude = 4500.0f;
    goal.vectorTimer = 42.25f;
    CPilotIFRApproach back;
    back.init(&rig.info);
    readFromText(back, writeToText(goal));
    EXPECT_FLOAT_EQ(back.desiredHeading, 123.5f);
    EXPECT_FLOAT_EQ(back.desiredAltitude, 4500.0f);
    EXPECT_FLOAT_EQ(back.vectorTimer, 42.25f);
}

// Unlike the IFR fixture this one adds no approach frequency, which the first test below depends
// on.
class VFRApproachTest : public ::testing::Test {
protected:
    VFRApproachTest() { goal_.init(&rig_.info); }
    ArrivalRig rig_;
    CPilotVFRApproach goal_;
};

// A visual approach does not need a controller. The first update drops the subscription and moves
// on, and the second succeeds, where the instrument approach would wait and fail.
TEST_F(VFRApproachTest, WithoutApproachControlItGoesOnAlone) {
    rig_.plane.setSpeeds(80.0, 110.0, 500.0);
    goal_.update();
    EXPECT_EQ(rig_.info.subscription, nullptr);
    EXPECT_EQ(goal_.phase, CPilotVFRApproach::kFollowVector);
    EXPECT_EQ(rig_.plane.control->speed, kPilotSpeedLimit);
    goal_.update();
    EXPECT_EQ(goal_.status, CPilotGoal::kSucceeded);
}

// The ceiling is measured above the airport's elevation and steps with distance: 5000 ft under 15
// nm, 12000 under 30, 15000 under 60. At 10 nm an assigned 9000 ft is cut to elevation + 5000,
// while at 45 nm the same 9000 is already below the ceiling and stays. An assignment of 0 means
// none, so nothing is commanded.
TEST_F(VFRApproachTest, TheDescentCeilingOnlyLowersAnAssignedAltitude) {
    const struct {
        const char* name;
        double nm;
        float assigned;
        float expected;
        bool commanded;
    } cases[] = {
        {"nothing assigned", 10.0, 0.0f, 0.0f, false},
        {"under 15 nm", 10.0, 9000.0f, static_cast<float>(kElevation) + 5000.0f, true},
        {"under 30 nm", 20.0, 14000.0f, static_cast<float>(kElevation) + 12000.0f, true},
        {"under 60 nm", 45.0, 16000.0f, static_cast<float>(kElevation) + 15000.0f, true},
        {"below the ceiling", 45.0, 9000.0f, 9000.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a value found afterwards was commanded by this update and
        // not by an earlier one.
        rig_.plane.control->altitude.reset();
        rig_.placeAt(c.nm, 0.0, 9000.0);
        goal_.phase = CPilotVFRApproach::kFollowVector;
        goal_.desiredAltitude = c.assigned;
        goal_.update();
        EXPECT_FLOAT_EQ(goal_.desiredAltitude, c.expected);
        EXPECT_EQ(rig_.plane.control->altitude.has_value(), c.commanded);
    }
    // The bands exclude their upper end: exactly 60 nm already falls in the outermost one.
    EXPECT_EQ(vfrDescentCeiling(60.0), 20000.0f);
}

TEST_F(VFRApproachTest, ApproachAsksForAVectorAndTheTowerHandoffEndsIt) {
    goal_.phase = CPilotVFRApproach::kFollowVector;
    rig_.hear({"appr"});
    goal_.update();
    EXPECT_EQ(rig_.said(), std::vector<int>{3020});
    EXPECT_EQ(goal_.phase, CPilotVFRApproach::kWaitForReply);
    // Emptied by hand so that the next update hears just the new transmission. said() has likewise
    // drained the 3020, which is why it can be expected empty below.
    rig_.radio.incomingQueue().clear();

    // The IFR-only instructions mean nothing here.
    rig_.hear({"altv", "iils"});
    goal_.update();
    EXPECT_EQ(goal_.phase, CPilotVFRApproach::kWaitForReply);
    EXPECT_TRUE(rig_.said().empty());
    rig_.radio.incomingQueue().clear();
    rig_.hear({"ctwr"});
    goal_.update();
    EXPECT_EQ(goal_.status, CPilotGoal::kSucceeded);
}

}  // namespace

namespace {

// The 500 ft floor is measured above the ground and applies to an aircraft in animated mode; under
// physics 300 ft stays 300. It holds even in kDone, where the goal has nothing left to fly.
TEST_F(IFRApproachTest, AnAnimatedAircraftNeverGoesBelowFiveHundredFeet) {
    const struct {
        bool animated;
        double height;
        double after;
    } cases[] = {{true, 300.0, 500.0}, {true, 700.0, 700.0}, {false, 300.0, 300.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        if (c.animated)
            rig_.plane.setAnimatedMode();
        else
            rig_.plane.setPhysicsMode();
        rig_.plane.setAltitudes(kElevation + c.height, kElevation);
        goal_.phase = CPilotIFRApproach::kDone;
        goal_.update();
        EXPECT_NEAR(rig_.plane.position().altitude - kElevation, c.after, 1e-6);
    }
}

}  // namespace
