/*
 * Flies the landing goal frame by frame against a simulated airplane, runway and site, and reads
 * the outcome from the goal's phase and status and from what the airplane's control was asked to
 * hold. The fixture starts airborne; a test either lets update() walk the phases from the start or
 * sets a phase by hand to begin partway down the approach. Positions are feet south of the
 * threshold and feet up, so a negative south lies beyond the threshold. The free functions for the
 * segment, the climb speed and the angle of attack are checked without a goal.
 */
#include "ui/pilots/landonactive.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/units.h"
#include "core/sim/testing/flightevents_testing.h"
#include "ui/pilots/testing/flying_testing.h"

namespace {

using flyingtesting::FlyingWorld;

// Feet per second in one knot: the 65 kt approach used below is 109.785 ft/s.
constexpr double kLandKnot = 1.689;

class LandTest : public ::testing::Test {
protected:
    // init() comes before the setters because it puts the goal back to having no approach speed or
    // altitude.
    LandTest() {
        w_.plane.onGround = false;
        land_.init(&w_.info);
        land_.setApproachSpeed(static_cast<float>(65.0 * kLandKnot));
        land_.setApproachAltitude(2000.0f);
    }
    // Feet south of the threshold on the centreline, up above it, heading north.
    void onFinal(double south, double up) { w_.placeAt(0.0, up, -south, 0.0); }
    // Height of the glide path `south` feet short of the threshold.
    static double pathHeight(double south) { return south * std::tan(3.0 * RADIANS_PER_DEGREE); }

    // Declared before land_ so that the goal, which was given the address of w_.info, is destroyed
    // first.
    FlyingWorld w_;
    CPilotLandOnActive land_;
};

}  // namespace

// The expected distances are slant lengths, 1000 / sin(angle): 19107 ft at 3 degrees and 9567 ft
// at 6. The angle of 0 has to give the same fix as 3.
TEST(FinalApproachSegment, TheFixLiesAThousandFeetUpOnTheCentreline) {
    FlyingWorld w;
    struct Case {
        float angle;
        double fixDistance;
    } cases[] = {{0.0f, 19107.0}, {3.0f, 19107.0}, {6.0f, 9567.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        w.runway.base.glidePathAngle = c.angle;
        std::unique_ptr<CSegment> final(newFinalApproachSegment(w.runway, w.runway.base));
        ASSERT_NE(final, nullptr);
        EXPECT_EQ(final->type, 7);
        EXPECT_NEAR(final->nearEnd.altitude - w.runway.base.pos.altitude, 1000.0, 0.5);
        EXPECT_NEAR(final->polar.radius, c.fixDistance, 1.0);
        // The distance over the ground is the other leg of the triangle: for a slant of 19107 ft
        // and a height of 1000 ft it is about 19081 ft.
        EXPECT_NEAR(final->flatDistanceToEnd(w.runway.base.pos, 1),
                    c.fixDistance * std::cos(std::asin(1000.0 / c.fixDistance)), 60.0);
        EXPECT_NEAR(final->farEnd.latitude, w.runway.base.pos.latitude, 1e-9) << "it ends at the threshold";
        EXPECT_LT(final->nearEnd.latitude, w.runway.base.pos.latitude) << "the fix is short of it, to the south";
        EXPECT_NEAR(final->polar.heading, 0.0, 1e-6) << "flown along the runway";
    }
    // From the other end the approach comes from the north.
    std::unique_ptr<CSegment> reverse(newFinalApproachSegment(w.runway, w.runway.recip));
    // A southerly course may come out as plus or minus pi, so its size is compared without the
    // sign.
    EXPECT_NEAR(std::fabs(reverse->polar.heading), UNITS_PI, 1e-6);
    // An end object that is neither the runway's base nor its recip.
    CRunwayEndData stranger;
    EXPECT_EQ(newFinalApproachSegment(w.runway, stranger), nullptr);
}

// Fixes the sign that the descent phases depend on: above the path is positive, below it negative.
TEST(FinalApproachSegment, PositiveDeviationMeansAboveThePath) {
    FlyingWorld w;
    std::unique_ptr<CSegment> final(newFinalApproachSegment(w.runway, w.runway.base));
    const double south = 6000.0;
    // The vector's second component is height and its third is north. 6000 ft short of the
    // threshold a 3 degree path is about 314 ft up.
    const SPosition onPath =
        addVector(w.runway.base.pos, SVector(0.0, south * std::tan(3.0 * RADIANS_PER_DEGREE), -south));
    EXPECT_NEAR(final->verticalDeviation(onPath), 0.0, 1.0);
    EXPECT_NEAR(final->verticalDeviation(addVector(onPath, SVector(0.0, 200.0, 0.0))), 200.0, 2.0);
    EXPECT_NEAR(final->verticalDeviation(addVector(onPath, SVector(0.0, -200.0, 0.0))), -200.0, 2.0);
}

TEST(LandOnActiveFigures, TheClimbToTheApproachAltitudeNeverFliesSlowerThanTheApproach) {
    struct Case {
        double approach, below, speed;
    } cases[] = {
        {109.8, 300.0, 109.8},        // 15 kt would be under the stall
        {109.8, 5000.0, 109.8},       // 50 kt at most: still the approach speed
        {10.0, 400.0, 20.0 * 1.689},  // 5% of the difference in knots
        {10.0, 2000.0, 50.0 * 1.689},
    };
    for (const Case& c : cases) EXPECT_NEAR(interceptClimbSpeed(c.approach, c.below), c.speed, 1e-9) << c.below;
}

// Between the two limits the factor is (50 + deviation) / 40, so -30 gives 20 / 40 = 0.5. At -90
// the same line would give -1, so this case shows that the angle stops at zero and does not turn
// negative.
TEST(LandOnActiveFigures, TheAngleOfAttackFadesFromTenToFiftyFeetUnderThePath) {
    const double a = 8.0 * RADIANS_PER_DEGREE;
    struct Case {
        double deviation, factor;
    } cases[] = {{-10.0, 1.0}, {-30.0, 0.5}, {-50.0, 0.0}, {-90.0, 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(glidePathAngleOfAttack(a, c.deviation), a * c.factor, 1e-12) << c.deviation;
}

// One update is enough to fail, and no heading may have been asked for by then.
TEST_F(LandTest, WithoutAnActiveEndTheLandingFailsAtOnce) {
    w_.site.activeEnd = nullptr;
    land_.update();
    EXPECT_EQ(land_.status, CPilotGoal::kFailed);
    EXPECT_FALSE(w_.plane.control->asked("heading"));
}

TEST_F(LandTest, BelowThePathItFliesLevelAtTheApproachAltitudeUntilThePathComesDown) {
    onFinal(30000.0, 1500.0);  // the path is 1572 ft up there
    land_.update();
    ASSERT_NE(land_.finalSegment, nullptr);
    EXPECT_EQ(land_.phase, CPilotLandOnActive::kInterceptGlidePath);
    // The first update laid the segment and changed phase; the holds are checked after this second
    // one, with the airplane still under the path.
    land_.update();
    EXPECT_EQ(land_.phase, CPilotLandOnActive::kInterceptGlidePath);
    EXPECT_NEAR(w_.plane.control->altitude, 2000.0, 1e-9);
    // 500 ft below gives 5% or 25 kt, about 42 ft/s, so the approach speed of 109.8 ft/s wins.
    EXPECT_NEAR(w_.plane.control->speed, 65.0 * kLandKnot, 1e-4) << "500 ft below: never under the approach speed";
    EXPECT_NEAR(w_.plane.control->lateralCourse, 0.0, 1e-6);

    // At 20,000 ft the path is down to about 1048 ft, so the unchanged height of 1500 ft ends the
    // intercept.
    onFinal(20000.0, 1500.0);  // now above the path
    land_.update();
    EXPECT_EQ(land_.phase, CPilotLandOnActive::kSlowAndDescend);
}

// One step takes 450 to 950 ft. The third update shows that the raise is not repeated frame after
// frame once there is room enough.
TEST_F(LandTest, AnApproachAltitudeCloseAboveLowGroundIsRaisedInFiveHundredFootSteps) {
    land_.setApproachAltitude(450.0f);
    onFinal(30000.0, 400.0);
    land_.update();
    land_.update();
    EXPECT_EQ(land_.approachAltitude, 950.0f);
    land_.update();
    EXPECT_EQ(land_.approachAltitude, 950.0f) << "550 ft above it now: no more steps";
}

// At 19,000 ft the path is about 996 ft up and the fix is some 80 ft behind the airplane. Being
// 800 ft high there starts the circle, and 400 ft high ends it, so the height that decides lies
// between the two.
TEST_F(LandTest, FarTooHighNearTheFixItCirclesLeftDownToThePath) {
    onFinal(19000.0, pathHeight(19000.0) + 800.0);
    land_.update();  // 10 -> 11
    land_.update();  // above the path: 11 -> 12
    land_.update();  // 800 ft high within 2 nm of the fix
    EXPECT_EQ(land_.phase, CPilotLandOnActive::kCirclingDescent);
    land_.update();
    // The airplane was heading north, so -90 degrees is a turn to the left; the negative rate is a
    // descent.
    EXPECT_NEAR(w_.plane.control->heading, -90.0 * RADIANS_PER_DEGREE, 1e-6);
    EXPECT_NEAR(w_.plane.control->verticalRate, -20.0, 1e-9);
    onFinal(19000.0, pathHeight(19000.0) + 400.0);
    land_.update();
    EXPECT_EQ(land_.phase, CPilotLandOnActive::kSetLandingConfig);
    // Setting the landing configuration takes a single frame before the descent goes on.
    land_.update();
    EXPECT_EQ(land_.phase, CPilotLandOnActive::kAoaAndDescend);
}

// Covers three bands under the same phase: on the path the full landing angle, 30 ft under it (50
// - 30) / 40 = half of it, and 150 ft under it no angle of attack but a climb.
TEST_F(LandTest, OnThePathItHoldsTheLandingAngleAndUnderItClimbsBack) {
    struct Case {
        double offset;  // feet above the path
        bool aoa;
        double angleFactor;
    } cases[] = {{0.0, true, 1.0}, {-30.0, true, 0.5}, {-150.0, false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Starts each case afresh. Speed and segment must be given again after init(), and the
        // phase is set last so that the descent is entered directly.
        land_.init(&w_.info);
        land_.setApproachSpeed(static_cast<float>(65.0 * kLandKnot));
        land_.buildFinalSegment();
        land_.phase = CPilotLandOnActive::kAoaAndDescend;
        // The last case expects that no angle of attack was asked for, so the holds left by the
        // cases before it have to go.
        w_.plane.control->holds.clear();
        onFinal(8000.0, pathHeight(8000.0) + c.offset);
        land_.update();
        EXPECT_EQ(w_.plane.control->asked("aoa"), c.aoa);
        if (c.aoa) {
            EXPECT_NEAR(w_.plane.control->angleOfAttack, 8.0 * RADIANS_PER_DEGREE * c.angleFactor, 1e-3);
        }
        if (!c.aoa) {
            // The altitude asked for is that of the path at this distance, about 419 ft, not the
            // approach altitude.
            EXPECT_NEAR(w_.plane.control->altitude, pathHeight(8000.0), 2.0) << "back up to the path";
            // The climb back adds 33.78 ft/s, which is 20 kt, to the approach speed.
            EXPECT_NEAR(w_.plane.control->speed, 65.0 * kLandKnot + 33.78, 1e-4);
        }
        EXPECT_EQ(w_.plane.configurations.back(), 2) << "within 3 nm of the fix: landing configuration";
    }
}

// The frame counts allow one update for each phase passed and one more to end. The rollout speed
// of 50.67 ft/s lies between the two full-stop cases: at 60 the goal still runs after ten frames,
// at 50 it ends.
TEST_F(LandTest, TouchAndGoEndsAtTouchdownAFullStopBelowThirtyKnots) {
    struct Case {
        int touchAndGo;
        double speed;
        int frames;
        int status;
    } cases[] = {
        {1, 100.0, 4, CPilotGoal::kSucceeded},  // touchdown, touch and go, complete, ended
        {0, 60.0, 10, CPilotGoal::kRunning},    // still rolling at 35 kt
        {0, 50.0, 5, CPilotGoal::kSucceeded},   // touchdown, rollout, complete, ended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        land_.init(&w_.info);
        land_.buildFinalSegment();
        land_.setTouchAndGo(c.touchAndGo);
        land_.phase = CPilotLandOnActive::kAoaAndDescend;
        w_.plane.onGround = true;
        w_.plane.setAirspeed(c.speed);
        // 500 ft beyond the threshold at its height, so the airplane stands on the runway.
        onFinal(-500.0, 0.0);
        for (int i = 0; i < c.frames; ++i) land_.update();
        EXPECT_EQ(land_.status, c.status);
        EXPECT_EQ(land_.finalSegment, nullptr) << "the segment ends at touchdown";
        EXPECT_EQ(w_.plane.control->speed, 0.0);
        EXPECT_EQ(w_.plane.control->verticalRate, 0.0);
    }
}

// The setters are not called after init(), so the goal has to find its figures itself: the speed
// from the airplane and the altitude from the fix. The phases start in mid-approach, where the
// segment would otherwise have been laid already.
TEST_F(LandTest, AGoalReadBackOnFinalLaysItsSegmentAgainAndFliesTheAirplanesFigures) {
    struct Case {
        int phase;
        const char* hold;
    } cases[] = {
        {CPilotLandOnActive::kInterceptGlidePath, "lateral"},
        {CPilotLandOnActive::kSlowAndDescend, "beam"},
        {CPilotLandOnActive::kAoaAndDescend, "beam"},
        {CPilotLandOnActive::kCirclingDescent, "beam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        land_.init(&w_.info);  // as read: no segment, speed or altitude
        land_.phase = c.phase;
        w_.plane.control->holds.clear();
        onFinal(8000.0, pathHeight(8000.0) - 300.0);
        land_.update();
        ASSERT_NE(land_.finalSegment, nullptr);
        EXPECT_TRUE(w_.plane.control->asked(c.hold));
        EXPECT_EQ(land_.status, CPilotGoal::kRunning);
        EXPECT_NEAR(land_.approachSpeed, 65.0 * kLandKnot, 1e-4);
        EXPECT_NEAR(land_.approachAltitude, 1000.0, 0.5) << "the fix's height";
    }
}

TEST_F(LandTest, AnUnknownPhaseFails) {
    // The landing phases run from 10 to 19, so 42 matches none of them.
    land_.phase = 42;
    land_.update();
    EXPECT_EQ(land_.status, CPilotGoal::kFailed);
}

// Passing the threshold shows only in the change between two frames, so the first update must
// leave the goal running and the second one aborts.
TEST_F(LandTest, PassingTheThresholdHighAndAlignedAbortsTheLanding) {
    ScopedFlightEvents events;
    land_.buildFinalSegment();
    w_.info.segments.appendCopyAsCurrent(*land_.finalSegment);
    land_.phase = CPilotLandOnActive::kAoaAndDescend;
    // 200 ft beyond the threshold and 120 ft up.
    onFinal(-200.0, 120.0);
    land_.update();
    EXPECT_EQ(land_.status, CPilotGoal::kRunning) << "one look cannot tell it passed";
    onFinal(-400.0, 120.0);
    land_.update();
    EXPECT_EQ(land_.status, CPilotGoal::kFailed);
    EXPECT_EQ(events.count("abrt"), 1);
    // Preset 0 is the clean configuration.
    EXPECT_EQ(w_.plane.configurations.back(), 0);
    EXPECT_NEAR(w_.plane.control->altitude, w_.plane.position().altitude + 1000.0, 1e-6);
    // The climb away is flown at 122 kt, about 206 ft/s.
    EXPECT_NEAR(w_.plane.control->speed, 122.0 * kLandKnot, 1e-9);
    EXPECT_NEAR(w_.plane.control->heading, 0.0, 1e-6);
    EXPECT_EQ(land_.finalSegment, nullptr);
}

// The same two frames as in the abort, but 40 and 30 ft up instead of 120: height alone makes the
// difference.
TEST_F(LandTest, LowOverTheThresholdItLandsInsteadOfAborting) {
    ScopedFlightEvents events;
    land_.buildFinalSegment();
    w_.info.segments.appendCopyAsCurrent(*land_.finalSegment);
    land_.phase = CPilotLandOnActive::kAoaAndDescend;
    onFinal(-200.0, 40.0);
    land_.update();
    onFinal(-400.0, 30.0);
    land_.update();
    EXPECT_EQ(land_.status, CPilotGoal::kRunning);
    EXPECT_EQ(events.count("abrt"), 0);
}

// The table is indexed by phase - 10, so its order must follow the enum's values.
TEST(LandOnActiveWords, EveryPhaseHasItsWord) {
    const char* words[] = {"Init",
                           "Intercept GS",
                           "Slow and Descend",
                           "Set Landing Config",
                           "AOA and Descend",
                           "Landing Complete",
                           "Circling Descent",
                           "Touchdown",
                           "Touch N Go",
                           "Rollout"};
    // Needs no init(): describing reads the phase, the name and the subgoal, and without a subgoal
    // there is one line.
    CPilotLandOnActive land;
    for (int phase = 10; phase <= 19; ++phase) {
        land.phase = phase;
        StringList lines;
        land.describe(lines, 2);
        ASSERT_EQ(lines.count(), 1u);
        // The list counts from 1. The line has no space after the comma and ends in one, as
        // describeLine() prints it.
        EXPECT_EQ(std::string(lines.at(1)->text()), std::string("(2: Land on active,") + words[phase - 10] + ") ");
    }
}
