/*
 * Runs the three controller goals frame by frame against hand-built airplanes and checks what they
 * say, when they say it and how they end. The fixtures wire a CATCSubscription directly to a
 * TestPlane. The timed tests then alternate a goal's update() with advanceTransmissions(), so goal
 * timers and radio traffic move through the same half-second steps. A pilot's answer is a tag put
 * on the subscription's queue, which the goal takes in on a later update. The stream tests write a
 * goal to text, read it into a fresh goal and compare the two.
 */
#include "ui/atc/flightfollowing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/math/position.h"
#include "core/radio/airwaves.h"
#include "core/radio/radiomanager.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/transponder.h"
#include "core/sim/testing/situation_testing.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"

using goaltesting::ScopedSpectrum;

namespace {

// Half a second has an exact binary value, so the loops that add it up run an exact number of
// frames: 35 s is 70 frames.
constexpr float kStep = 0.5f;
constexpr double kPi = 3.14159265358979323846;
const CFreq kFollowingFrequency(124.5, 1);
const SPosition kHome = makePosition(180000.0, -300000.0, 3000.0);

// An airplane whose heading, ground height, AI pilot and transponder the test sets.
class TestPlane : public CAirplane {
public:
    // The manager made by fitTransponder() is deleted here, while transponder_, which it refers
    // to, still exists; members are destroyed after this body. Setting the pointer to null leaves
    // the base destructor nothing to delete again. Without a fitted transponder the delete acts on
    // null and does nothing.
    ~TestPlane() override {
        delete radioManager_;
        radioManager_ = nullptr;
    }
    double trueHeading() const override { return heading; }
    void setAIFlown(bool on) { aiPilotOn_ = on ? 1 : 0; }
    void setGround(double feet) { groundHeight_ = feet; }
    // Call this at most once per plane: the new manager replaces the pointer without deleting an
    // earlier one. The transponder stays a member of the plane, so the returned reference is good
    // for the plane's lifetime.
    CTransponder& fitTransponder() {
        auto* radios = new CRadioManager(this);
        radioManager_ = radios;
        radios->addRadio(&transponder_);
        return transponder_;
    }
    double heading = 0.0;

private:
    CTransponder transponder_;
};

// The position `feet` from `from` on the true course (degrees), at the altitude.
SPosition offset(const SPosition& from, double feet, double courseDegrees, double altitude) {
    SPosition out;
    // Courses outside 0 to 360 come in here too, such as 0 - 90 = -90 from placeSegment(). The
    // altitude is written last so that it holds whatever the course calculation put there.
    out.setFromCourseDistance(from, feet, courseDegrees * kPi / 180.0);
    out.altitude = altitude;
    return out;
}

class FollowingTest : public ::testing::Test {
protected:
    FollowingTest() {
        // This has to equal the step given to advanceTransmissions() in frame(); otherwise the
        // goal's timers and the radio would run at different speeds.
        world_.world().frameSeconds = kStep;
        user_.setPosition(kHome);
        subscription_.subscriber = &user_;
        subscription_.site = &site_;
        subscription_.vfr = 0;
        subscription_.tunedFrequency = kFollowingFrequency;
        subscription_.subscribedRadio = &radio_;
        // The user's own plane is in the world list as well, at distance zero. The counts expected
        // below therefore also show that it is not reported as its own traffic.
        world_.world().airplanes->append(&user_);
    }
    ~FollowingTest() override {
        // The world list holds plain pointers to user_ and to the planes in planes_, so it is
        // emptied before those are destroyed. The subscription lets go of its radio and subscriber
        // for the same reason.
        subscription_.subscribedRadio = nullptr;
        subscription_.subscriber = nullptr;
        world_.world().airplanes->removeAll();
    }
    // The returned reference stays valid when more traffic is added: the vector may move its
    // pointers, but each plane keeps its place on the heap.
    TestPlane& addTraffic(double feet, double courseDegrees, double altitude = 4200.0) {
        planes_.push_back(std::make_unique<TestPlane>());
        planes_.back()->setPosition(offset(kHome, feet, courseDegrees, altitude));
        world_.world().airplanes->append(planes_.back().get());
        return *planes_.back();
    }
    CGoalSendTrafficUpdate* callOut() const { return dynamic_cast<CGoalSendTrafficUpdate*>(following_.subgoal); }
    // One frame; a call-out that starts (still waiting for the channel) is noted by the id of
    // its target, a frame that ends without one is counted.
    void frame() {
        // The look at the call-out must fall between update() and advanceTransmissions(), while a
        // new one still waits for the channel. The id comes from nextTraffic, which therefore has
        // to stay on the target being called until the call-out is over.
        following_.update();
        if (!callOut())
            ++idleFrames;
        else if (callOut()->phase == CGoalTransmitWaitAck::kWaitingForChannel)
            calledIds.push_back(following_.trafficInfo[following_.nextTraffic].id);
        advanceTransmissions(kStep);
    }
    // Runs until the running call-out waits for the pilot, then answers it.
    void answer(const char* tag) {
        // At most 40 frames, or 20 s, go by before the checks. A failing ASSERT leaves just this
        // helper, not the calling test. The last frame() lets the goal take in the queued reply.
        for (int i = 0; i < 40 && callOut() && callOut()->phase != CGoalTransmitWaitAck::kWaitForReadback; ++i)
            frame();
        ASSERT_NE(callOut(), nullptr);
        ASSERT_EQ(callOut()->phase, CGoalTransmitWaitAck::kWaitForReadback);
        goaltesting::queuePilotReply(subscription_, tag);
        frame();
    }
    void runFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) frame();
    }

    // Members are destroyed from the bottom up, so following_ goes before the subscription it
    // points to, and world_ outlives all the airplanes.
    ScopedSpectrum spectrum_;
    ScopedSituation world_;
    goaltesting::ScopedGoalRegistry registry_;
    CATCSite site_;
    CTestRadio radio_;
    TestPlane user_;
    std::vector<std::unique_ptr<TestPlane>> planes_;
    CATCSubscription subscription_;
    CFlightFollowing following_;
    std::vector<std::int32_t> calledIds;
    int idleFrames = 0;
};

}  // namespace

TEST_F(FollowingTest, TrafficIsFoundByClockDistanceAltitudeAndTheAirplanesSerial) {
    user_.heading = 90.0;
    TestPlane& ahead = addTraffic(6076.0, 90.0, 4499.0);
    // Course 265 less heading 90 is 175 degrees. At 30 degrees an hour that makes 5.83, and the
    // expected 5 shows that the hour is cut off, not rounded to 6.
    TestPlane& behind = addTraffic(12000.0, 265.0, 5600.0);
    // The limit of 5 nm is 5 * 6076 = 30380 ft, so this plane is 620 ft too far out.
    addTraffic(31000.0, 0.0);              // beyond 5 nm
    addTraffic(3000.0, 0.0, 40.0);         // on the ground
    addTraffic(3000.0, 180.0, 2000.0).setGround(1960.0);  // 40 ft above its ground
    STrafficRecord found[8];
    ASSERT_EQ(subscription_.collectTraffic(found, 8), 2);
    EXPECT_EQ(found[0].clock, 12);
    EXPECT_FLOAT_EQ(found[0].altitude, 4000.0f);
    EXPECT_NEAR(found[0].distance, 6076, 1);
    EXPECT_EQ(found[0].id, static_cast<std::int32_t>(ahead.serial()));
    EXPECT_EQ(found[1].clock, 5);  // 175 degrees to the right
    EXPECT_FLOAT_EQ(found[1].altitude, 6000.0f);
    EXPECT_EQ(found[1].id, static_cast<std::int32_t>(behind.serial()));
    EXPECT_NE(found[0].id, found[1].id);
    // These three bring the planes within range to five, so the next search has more to report
    // than it may return.
    for (int i = 0; i < 3; ++i) addTraffic(5000.0 + i * 100.0, 45.0);
    EXPECT_EQ(subscription_.collectTraffic(found, 8), 3) << "three records at most";
    EXPECT_EQ(subscription_.collectTraffic(found, 1), 1) << "and never more than asked for";
}

TEST_F(FollowingTest, OnlyAnIFRFlightIsFollowed) {
    // Both values go through the same goal, so the second reset() must also take back the flag
    // that the first one set.
    for (int vfr : {0, 1}) {
        subscription_.vfr = vfr;
        following_.reset(&subscription_);
        EXPECT_EQ(following_.useFlightFollowing, vfr ? 0 : 1);
        EXPECT_FLOAT_EQ(following_.checkTrafficTimer, CFlightFollowing::kFirstSearchTimer);
    }
}

TEST_F(FollowingTest, TheFirstSearchRunsOnTheFirstStepAndTheNextAfterThirtySeconds) {
    const TestPlane& first = addTraffic(6000.0, 0.0);
    following_.reset(&subscription_);
    // reset() puts the timer at 60 s, already past the 30 s between searches, so a single frame is
    // enough. The search then sets the timer to zero.
    frame();
    ASSERT_NE(callOut(), nullptr);
    EXPECT_FLOAT_EQ(following_.checkTrafficTimer, 0.0f);
    EXPECT_EQ(following_.phase, CFlightFollowing::kPhaseTrafficUpdate);
    EXPECT_EQ(calledIds, std::vector<std::int32_t>{static_cast<std::int32_t>(first.serial())});
    EXPECT_EQ(callOut()->transmission.phrases[0].phrase, 5500);
    EXPECT_EQ(subscription_.lastTransmission.phrases[0].phrase, 5500) << "a say-again repeats the advisory";
    answer("tfst");
    EXPECT_EQ(callOut(), nullptr);
    const TestPlane& second = addTraffic(9000.0, 90.0);
    // Only frames without a call-out count toward the next search, the answer's among them.
    float idle = kStep;
    // The count starts at one step because the frame that took in the answer already ended without
    // a call-out. The limits checked after the loop allow the second call-out at 30.5 or 31 s; the
    // bound of 60 s ends the loop if none comes.
    while (!callOut() && idle < 60.0f) {
        frame();
        idle += kStep;
    }
    EXPECT_GT(idle, 30.0f);
    EXPECT_LE(idle, 30.0f + 2 * kStep);
    ASSERT_EQ(calledIds.size(), 2u);
    EXPECT_EQ(calledIds[1], static_cast<std::int32_t>(second.serial()));
}

TEST_F(FollowingTest, AnAnsweredAirplaneIsNotCalledAgainAndADifferentOneIs) {
    const TestPlane& first = addTraffic(6000.0, 0.0);
    following_.reset(&subscription_);
    frame();
    answer("ngcn");
    ASSERT_EQ(following_.knownTrafficCount, 1);
    EXPECT_EQ(following_.knownTraffic[0], static_cast<std::int32_t>(first.serial()));
    EXPECT_EQ(subscription_.returnValue, 0);
    const TestPlane& second = addTraffic(9000.0, 90.0);
    // 35 s covers one search interval of 30 s. The 120 s after the second answer cover several
    // more, in which neither airplane may come up again.
    runFor(35.0f);
    answer("tfst");
    runFor(120.0f);
    const std::vector<std::int32_t> expected{static_cast<std::int32_t>(first.serial()),
                                             static_cast<std::int32_t>(second.serial())};
    EXPECT_EQ(calledIds, expected);
    EXPECT_EQ(callOut(), nullptr);
}

TEST_F(FollowingTest, TheFiftyFirstAnsweredAirplaneIsNoLongerRemembered) {
    following_.reset(&subscription_);
    // The table is filled to 49 of its 50 places. These ids must differ from the serials of the
    // planes added below, or those would count as known and not be called.
    for (int i = 0; i < CFlightFollowing::kMaxKnown - 1; ++i) following_.knownTraffic[i] = 100000 + i;
    following_.knownTrafficCount = CFlightFollowing::kMaxKnown - 1;
    addTraffic(6000.0, 0.0);
    frame();
    answer("tfst");  // the fiftieth
    EXPECT_EQ(following_.knownTrafficCount, CFlightFollowing::kMaxKnown);
    const TestPlane& late = addTraffic(9000.0, 90.0);
    runFor(35.0f);
    answer("tfst");  // the fifty-first
    EXPECT_EQ(following_.knownTrafficCount, CFlightFollowing::kMaxKnown);
    // Clearing the list leaves the calls made after the fifty-first answer. The fiftieth airplane
    // found a place in the table and stays silent; the later one did not, so the next search calls
    // it out again.
    calledIds.clear();
    runFor(35.0f);
    EXPECT_EQ(calledIds, std::vector<std::int32_t>{static_cast<std::int32_t>(late.serial())});
}

TEST_F(FollowingTest, ACallOutFailingWithoutAnAnswerIsRepeatedAtOnce) {
    addTraffic(6000.0, 0.0);
    following_.reset(&subscription_);
    frame();
    // Nobody answers here, so the call-out runs until it fails by itself; 200 frames, or 100 s,
    // bound the wait. The target must not enter the known table, since that would stop the repeat.
    for (int i = 0; i < 200 && calledIds.size() < 2; ++i) frame();
    ASSERT_EQ(calledIds.size(), 2u);
    EXPECT_EQ(idleFrames, 0) << "the next call-out starts in the frame the first one failed";
    EXPECT_EQ(following_.knownTrafficCount, 0);
}

TEST_F(FollowingTest, NoCallOutForAnAIPilotNorWhileTheRadioHoldsInboundMessages) {
    struct Case {
        const char* name;
        bool aiFlown;
        bool inbound;
    } cases[] = {{"AI pilot", true, false}, {"inbound messages", false, true}};
    addTraffic(6000.0, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user_.setAIFlown(c.aiFlown);
        radio_.incomingQueue().clear();
        if (c.inbound) radio_.incomingQueue().push(CRadioTransmission{});
        following_.reset(&subscription_);
        following_.clear();
        calledIds.clear();
        // 90 s is three search intervals. What blocks the call-out must not use up the search:
        // once it is gone, a single frame has to bring the call.
        runFor(90.0f);
        EXPECT_TRUE(calledIds.empty());
        user_.setAIFlown(false);
        radio_.incomingQueue().clear();
        frame();
        EXPECT_EQ(calledIds.size(), 1u) << "the search was due all along";
    }
}

TEST_F(FollowingTest, TheStreamKeepsTheKnownIdsAndTheTargetsStillToCall) {
    following_.reset(&subscription_);
    following_.checkTrafficTimer = 12.5f;
    following_.knownTrafficCount = 2;
    following_.knownTraffic[0] = 41;
    following_.knownTraffic[1] = 42;
    following_.trafficCount = 3;
    following_.nextTraffic = 1;
    // Different values per target make a mixed-up index or field show: target 2 gets id 52, clock
    // 4, 5000 ft and 8998 ft.
    for (int i = 0; i < 3; ++i) {
        following_.trafficInfo[i].id = 50 + i;
        following_.trafficInfo[i].clockPosition = 2 + i;
        following_.trafficInfo[i].altitude = 3000 + 1000 * i;
        following_.trafficInfo[i].distance = 9000 - i;
    }
    const std::string text = writeToText(following_);
    CFlightFollowing back;
    readFromText(back, text);
    // A new goal starts with 0 here, so the 1 must have come from the stream. Writing the goal
    // again at the end also covers fields that are not compared one by one.
    EXPECT_EQ(back.useFlightFollowing, 1);
    EXPECT_FLOAT_EQ(back.checkTrafficTimer, 12.5f);
    ASSERT_EQ(back.knownTrafficCount, 2);
    EXPECT_EQ(back.knownTraffic[1], 42);
    ASSERT_EQ(back.trafficCount, 3);
    ASSERT_EQ(back.nextTraffic, 1);
    EXPECT_EQ(back.trafficInfo[2].id, 52);
    EXPECT_EQ(back.trafficInfo[2].clockPosition, 4);
    EXPECT_EQ(back.trafficInfo[2].altitude, 5000);
    EXPECT_EQ(back.trafficInfo[2].distance, 8998);
    EXPECT_EQ(writeToText(back), text);
}

TEST(FlightFollowingStream, CountsBeyondTheTablesAreRefused) {
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"51 known ids", "<knwn>\n51\n" + [] {
             std::string ids;
             for (int i = 0; i < 51; ++i) ids += std::to_string(i) + "\n";
             return ids;
         }()},
        {"9 targets", "<info>\n9\n8\n<bgno>\n<id__>\n7\n<endo>\n"},
        {"next past count", "<info>\n2\n5\n"},
        {"negative count", "<knwn>\n-3\n"},
        {"a count far past its ids", "<knwn>\n1000\n1\n2\n3\n"},
        {"a count far past its targets", "<info>\n100000\n0\n<bgno>\n<id__>\n7\n<endo>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFlightFollowing back;
        // The refused list sits between two good tags. A reader that trusted a count of 1000 with
        // three ids behind it would run on into <chck>, and the timer would not become 4.0.
        readFromText(back, "<bgno>\n<sFlg>\n1\n" + c.body + "<chck>\n4.0\n<endo>\n");
        EXPECT_EQ(back.knownTrafficCount, 0);
        EXPECT_EQ(back.trafficCount, 0);
        EXPECT_EQ(back.nextTraffic, 0);
        EXPECT_FLOAT_EQ(back.checkTrafficTimer, 4.0f) << "the tags after the refused list are still read";
    }
}

// ---- segment following ----

namespace {

// A subscriber at the speed whose 30-degree banked turn has a radius of one nautical mile.
const double kOneMileTurnSpeed = std::sqrt(6076.0 * 32.0 * std::tan(kPi / 6.0));

class SegmentTest : public ::testing::Test {
protected:
    SegmentTest() {
        // About 335 ft/s: speed squared over 32 * tan 30 gives 6076 ft. With the turn radius held
        // at one nautical mile, the distances in these tests can be fixed numbers; another speed
        // could move the limits.
        user_.setVelocityWorld(SVector{kOneMileTurnSpeed, 0.0, 0.0});
        subscription_.subscriber = &user_;
    }
    ~SegmentTest() override { subscription_.subscriber = nullptr; }
    // A segment on the course, with the aircraft `miles` (statute) to its left (-1) or right (1).
    CSegment placeSegment(double courseDegrees, double miles, int side) {
        // kHome is the middle of a 60000 ft segment, and the aircraft is set at a right angle to
        // it there, so its distance from the line is the given miles. This moves the aircraft too.
        // As a constructor argument the call runs before the goal is built, so the goal already
        // sees the new position.
        const SPosition nearEnd = offset(kHome, 30000.0, courseDegrees + 180.0, 0.0);
        const SPosition farEnd = offset(kHome, 30000.0, courseDegrees, 0.0);
        user_.setPosition(offset(kHome, miles * 5280.0, courseDegrees + 90.0 * side, 3000.0));
        return CSegment(nearEnd, farEnd);
    }
    void moveTo(double miles, int side, double courseDegrees = 0.0) {
        // The course must be that of the segment in use; the default fits a northbound one.
        user_.setPosition(offset(kHome, miles * 5280.0, courseDegrees + 90.0 * side, 3000.0));
    }

    ScopedSituation world_;
    TestPlane user_;
    CATCSubscription subscription_;
};

}  // namespace

TEST_F(SegmentTest, TheInterceptNarrowsWithHysteresisAsTheAircraftCloses) {
    for (int side : {1, -1}) {
        SCOPED_TRACE(side);
        CGoalFollowSegment goal(&subscription_, placeSegment(0.0, 7.0, side));
        EXPECT_EQ(goal.phase, CGoalFollowSegment::kFlyToSegment);
        // Right of a northbound segment the aircraft turns left onto it.
        EXPECT_EQ(goal.interceptAngle, -90 * side);
        struct Step {
            double miles;
            int phase;
            int angle;
        } steps[] = {
            {6.5, CGoalFollowSegment::kFlyToSegment, 90},  {5.9, CGoalFollowSegment::kInterceptSegment, 45},
            {3.0, CGoalFollowSegment::kInterceptSegment, 45}, {0.9, CGoalFollowSegment::kFlyOnSegment, 0},
            {1.4, CGoalFollowSegment::kFlyOnSegment, 0},  {1.6, CGoalFollowSegment::kInterceptSegment, 45},
            {6.9, CGoalFollowSegment::kInterceptSegment, 45}, {7.1, CGoalFollowSegment::kFlyToSegment, 90},
        };
        // The order of the steps matters, because one goal goes through them all and its present
        // phase helps decide the next. At 1.4 miles it stays on the segment since it came from
        // 0.9, and at 6.9 it keeps the 45-degree intercept that it would not have kept at 7.1.
        for (const Step& s : steps) {
            SCOPED_TRACE(s.miles);
            // Cleared before each step, so that a 1 afterwards belongs to this update. Moving from
            // 6.5 to 5.9 miles changes the angle from 90 to 45 and sets it; going on to 3.0
            // changes nothing and leaves 0.
            subscription_.returnValue = 0;
            const int before = goal.interceptAngle;
            moveTo(s.miles, side);
            goal.update();
            EXPECT_EQ(goal.phase, s.phase);
            EXPECT_EQ(goal.interceptAngle, -s.angle * side);
            EXPECT_EQ(subscription_.returnValue, goal.interceptAngle != before ? 1 : 0) << "a new heading is due";
        }
    }
}

TEST_F(SegmentTest, TheStartingPhaseFollowsTheDistance) {
    struct Case {
        double miles;
        int phase;
        int angle;
    } cases[] = {{0.4, CGoalFollowSegment::kFlyOnSegment, 0},
                 {0.6, CGoalFollowSegment::kInterceptSegment, 45},
                 {5.9, CGoalFollowSegment::kInterceptSegment, 45},
                 {6.1, CGoalFollowSegment::kFlyToSegment, 90}};
    // Without an earlier phase the limits are tighter than when closing in: 0.6 miles still starts
    // with an intercept, though an aircraft already intercepting counts as on the segment at 0.9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.miles);
        CGoalFollowSegment goal(&subscription_, placeSegment(0.0, c.miles, -1));
        EXPECT_EQ(goal.phase, c.phase);
        EXPECT_EQ(goal.interceptAngle, c.angle);
        goal.phase = CATCGoal::kPhaseNone;
        goal.update();
        EXPECT_EQ(goal.phase, c.phase) << "phase 0 chooses again";
    }
}

TEST_F(SegmentTest, TheVectorIsMagneticAndWrapsIntoACircle) {
    struct Case {
        double course;
        double miles;
        int side;
        double variation;
        int heading;
    } cases[] = {
        {0.0, 7.0, 1, 0.0, 270},     // right of the segment: turn left
        {0.0, 7.0, -1, 0.0, 90},     // left of it: turn right
        {0.0, 3.0, 1, 10.0, 305},    // 45 degrees in, 10 east variation
        {300.0, 7.0, -1, 0.0, 30},   // 390 wraps
        {10.0, 0.2, 1, 20.0, 350},   // on the segment, -10 wraps
        {180.0, 0.2, 1, -4.6, 185},  // rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        user_.setMagneticVariation(c.variation);
        CGoalFollowSegment goal(&subscription_, placeSegment(c.course, c.miles, c.side));
        // The heading is course plus intercept angle less variation, east being positive. Right of
        // a north course at 3 miles that is 0 - 45 - 10 = -55, which wraps to 305; on the
        // southbound segment 180 + 4.6 = 184.6 rounds to 185.
        EXPECT_EQ(goal.vectorHeading(), c.heading);
    }
}

TEST_F(SegmentTest, TheStreamKeepsTheAngleAndTheSegment) {
    // To the right at 3 miles the angle is -45, unlike the 0 of a new goal, so the comparison
    // after reading cannot pass by default.
    CGoalFollowSegment goal(&subscription_, placeSegment(45.0, 3.0, 1));
    const std::string text = writeToText(goal);
    CGoalFollowSegment back;
    readFromText(back, text);
    EXPECT_EQ(back.interceptAngle, goal.interceptAngle);
    EXPECT_EQ(back.phase, CGoalFollowSegment::kInterceptSegment);
    EXPECT_NEAR(back.segment.polar.heading, goal.segment.polar.heading, 1e-9);
    EXPECT_EQ(writeToText(back), text);
}

// ---- the squawk goal ----

namespace {

class SquawkTest : public ::testing::Test {
protected:
    SquawkTest() {
        world_.world().frameSeconds = kStep;
        user_.setPosition(kHome);
        subscription_.subscriber = &user_;
        subscription_.tunedFrequency = kFollowingFrequency;
        subscription_.vfr = 0;
    }
    ~SquawkTest() override { subscription_.subscriber = nullptr; }
    // Frames, the pilot reading every instruction back; the squawk instructions said.
    int runFor(CGoalSquawkNag& goal, float seconds) {
        int instructions = 0;
        for (float t = 0.0f; t < seconds && goal.status == CATCGoal::kRunning; t += kStep) {
            // The list counts from 1, so the entries this update added are before + 1 up to the
            // new count. They are counted before the radio advances and can change the list.
            const std::uint32_t before = transmissionsInProgress.count();
            goal.update();
            for (std::uint32_t i = before + 1; i <= transmissionsInProgress.count(); ++i)
                if (transmissionsInProgress.at(i)->phrases[0].phrase == 1070) ++instructions;
            auto* waiting = dynamic_cast<CGoalTransmitWaitAck*>(goal.subgoal);
            // A reply is queued just when the goal waits for one and none is pending, so no spare
            // readback is left to answer a later instruction.
            if (waiting && waiting->phase == CGoalTransmitWaitAck::kWaitForReadback &&
                subscription_.pilotQueue.isEmpty())
                goaltesting::queuePilotReply(subscription_, "rdbk");
            advanceTransmissions(kStep);
        }
        return instructions;
    }

    ScopedSpectrum spectrum_;
    ScopedSituation world_;
    TestPlane user_;
    CATCSubscription subscription_;
};

}  // namespace

TEST_F(SquawkTest, RemindersComeEveryTwentySecondsAboveFiveHundredFeetAndTheFifthFails) {
    struct Case {
        double altitude;
        int instructions;
        int status;
    } cases[] = {{450.0, 1, CATCGoal::kRunning}, {3000.0, 5, CATCGoal::kFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altitude);
        SPosition at = kHome;
        at.altitude = c.altitude;
        user_.setPosition(at);
        // With no code held yet, the goal has to assign one, which is the first instruction. At
        // 3000 ft four reminders follow, 1 + 4 = 5, and then the goal fails; at 450 ft the first
        // stays the only one and the goal runs on.
        subscription_.desiredSquawkCode = -1;
        CGoalSquawkNag goal(&subscription_);
        EXPECT_EQ(runFor(goal, 200.0f), c.instructions);
        EXPECT_EQ(goal.status, c.status);
        EXPECT_NE(subscription_.desiredSquawkCode, -1);
        // What is still on the air from this case must not run on into the next one.
        clearFrequencySpectrum();
    }
}

TEST_F(SquawkTest, ACodeThatDoesNotChangeSucceedsWithoutAWord) {
    subscription_.vfr = 1;
    subscription_.desiredSquawkCode = 1200;
    CGoalSquawkNag goal(&subscription_);
    goal.update();
    EXPECT_EQ(goal.status, CATCGoal::kSucceeded);
    EXPECT_EQ(goal.subgoal, nullptr);
    EXPECT_EQ(transmissionsInProgress.count(), 0u);
    EXPECT_TRUE(subscription_.controllerQueue.isEmpty());
}

TEST_F(SquawkTest, AnAIPilotGetsRadarContactOnTheFirstStepOfNagging) {
    user_.setAIFlown(true);
    CGoalSquawkNag goal(&subscription_);
    EXPECT_EQ(goal.phase, CGoalSquawkNag::kAssignCode);
    goal.update();
    ASSERT_NE(goal.subgoal, nullptr) << "the code is given first";
    for (int i = 0; i < 200 && goal.subgoal; ++i) {
        auto* waiting = dynamic_cast<CGoalTransmitWaitAck*>(goal.subgoal);
        if (waiting->phase == CGoalTransmitWaitAck::kWaitForReadback) goaltesting::queuePilotReply(subscription_, "rdbk");
        goal.update();
        advanceTransmissions(kStep);
    }
    // The loop stops as soon as the instruction is gone, with no further update. Success at this
    // point shows that the nagging step ran in that same update, and no transponder was fitted for
    // it to look at.
    EXPECT_EQ(goal.status, CATCGoal::kSucceeded) << "in the step that ended the instruction";
    ASSERT_EQ(subscription_.controllerQueue.count(), 1);
    CRadioTransmission contact;
    subscription_.controllerQueue.pop(contact);
    EXPECT_EQ(contact.phrases[0].phrase, 1140);
}

TEST_F(SquawkTest, RadarContactFollowsOnceTheTransponderRepliesWithTheCode) {
    struct Case {
        std::int32_t mode;
        bool contact;
    } cases[] = {{CTransponder::kOn, true}, {CTransponder::kAltitude, true}, {CTransponder::kStandby, false}};
    CTransponder& transponder = user_.fitTransponder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        subscription_.controllerQueue.clear();
        subscription_.desiredSquawkCode = -1;
        CGoalSquawkNag goal(&subscription_);
        // 5 s is enough for the instruction and its readback, and short of the 20 s that would
        // bring a reminder. The code is known only once the goal has assigned it, so the
        // transponder is set afterwards.
        runFor(goal, 5.0f);
        ASSERT_EQ(goal.phase, CGoalSquawkNag::kNagging);
        transponder.setCode(subscription_.desiredSquawkCode);
        transponder.setOperatingMode(c.mode);
        goal.update();
        // In standby the transponder holds the right code but does not reply, so the goal keeps
        // running and queues nothing.
        EXPECT_EQ(goal.status, c.contact ? CATCGoal::kSucceeded : CATCGoal::kRunning);
        ASSERT_EQ(subscription_.controllerQueue.count(), c.contact ? 1 : 0);
        if (c.contact) {
            CRadioTransmission contact;
            subscription_.controllerQueue.pop(contact);
            EXPECT_EQ(contact.phrases[0].phrase, 1140);
        }
        clearFrequencySpectrum();
    }
}

TEST_F(SquawkTest, ClosingTheWindowFailsTheGoalAndTheStreamKeepsTheNagging) {
    CGoalSquawkNag goal(&subscription_);
    EventMessage other;
    other.setIntValue(2);
    // A message with another value is left unhandled, shown by the 0, and changes nothing; -1 is
    // taken and ends the goal.
    EXPECT_EQ(goal.receiveMessage(0, 0, other), 0);
    EXPECT_EQ(goal.status, CATCGoal::kRunning);
    EventMessage closed;
    closed.setIntValue(-1);
    EXPECT_EQ(goal.receiveMessage(0, 0, closed), 1);
    EXPECT_EQ(goal.status, CATCGoal::kFailed);

    CGoalSquawkNag nagging(&subscription_);
    nagging.phase = CGoalSquawkNag::kNagging;
    nagging.squawkTimer = 7.5f;
    nagging.nagCount = 3;
    const std::string text = writeToText(nagging);
    CGoalSquawkNag back;
    readFromText(back, text);
    EXPECT_EQ(back.phase, CGoalSquawkNag::kNagging);
    EXPECT_FLOAT_EQ(back.squawkTimer, 7.5f);
    EXPECT_EQ(back.nagCount, 3);
}

TEST_F(SquawkTest, BeforeTheCodeIsGivenTheWindowTellsTheCodeAndOffersNothing) {
    goaltesting::copyWindowArt();
    ScopedDesktop screen{640, 480};
    // The code is stored as a plain number, so the window has to pad it to four digits: 123 shows
    // as 0123.
    subscription_.desiredSquawkCode = 123;
    CGoalSquawkNag goal(&subscription_);
    goal.offerChoices();
    auto* window = findDesktopWindow<CATCWindow>(kATCWindowId);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->showsGoal(&goal));
    EXPECT_EQ(textOf(window->findById(makeTag("lab0"))), "(You must tune your transponder to 0123)");
    EXPECT_FALSE(window->findById(makeTag("num0"))->isVisible()) << "a line, not a choice";
    // Adding 1 to the tag names the next line of the window, which must be empty.
    EXPECT_EQ(textOf(window->findById(makeTag("lab0") + 1)), "");
    goal.offerChoices();
    EXPECT_EQ(findDesktopWindow<CATCWindow>(kATCWindowId), window) << "one window at a time";
}
