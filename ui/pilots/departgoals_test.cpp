/*
 * Drives the engine start, departure and takeoff goals one update at a time and checks the phase,
 * the subgoal, the holds left on the airplane's control and who holds the runway. Most departure
 * tests set a phase by hand and place the aircraft, so that a single step can be seen alone. The
 * others run several updates and follow a goal from one phase to the next. The plain fixture works
 * with a simple flying world, while the radio fixture adds a routed pilot and COM 1, so that the
 * calls themselves can be read from the outgoing queue. Goals are also written to text and read
 * back, to show what has to be rebuilt afterwards.
 */
#include "ui/pilots/departgoals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base/testing/streamtext.h"
#include "ui/pilots/pilotradio.h"
#include "ui/pilots/taxigoals.h"
#include "ui/pilots/testing/flying_testing.h"
#include "ui/pilots/testing/pilot_testing.h"

namespace {

using flyingtesting::CRecordingSystems;
using flyingtesting::CTestEngines;
using flyingtesting::FlyingWorld;

// Feet per second in one knot: the taxi speed of 5 knots is 5 * 1.689 = 8.445 in the control's
// units.
constexpr double kKnot = 1.689;

// The goal is initialised against the world once here; tests that loop over cases call init again
// to start each case afresh.
class DepartTest : public ::testing::Test {
protected:
    DepartTest() { depart_.init(&w_.info); }
    // The top of the saved phase stack, which is the phase the goal resumes when its current
    // subgoal ends; -1 when nothing is saved.
    int savedPhase() const { return depart_.count > 0 ? depart_.savedPhases[depart_.count - 1] : -1; }

    FlyingWorld w_;
    CPilotDepart depart_;
};

}  // namespace

// A subscription is set beforehand so that the test can see the goal drop it. The aircraft stands
// 800 ft to one side and 600 ft back, 1000 ft in a straight line, which is far enough to need a
// taxi goal.
TEST_F(DepartTest, WithoutGroundFrequencyAFreeRunwayIsClaimedAndTaxiedToWithoutACall) {
    w_.info.subscription = &w_.subscription;
    w_.placeAt(800.0, 0.0, -600.0, 90.0);

    depart_.update();
    EXPECT_EQ(depart_.phase, CPilotDepart::kTaxiToRunway);
    EXPECT_EQ(w_.site.runwayUser, &w_.plane);
    EXPECT_EQ(w_.info.subscription, nullptr) << "no facility, no subscription";
    EXPECT_EQ(w_.plane.configurations, std::vector<int>{3});

    // Claiming the runway and starting the taxi take separate updates. The phase saved under the
    // taxi goal is already the next one, so the end of the taxi leads to kBesideRunway and not to
    // a second taxi.
    depart_.update();
    EXPECT_NE(dynamic_cast<CPilotTaxiToTakeoff*>(depart_.subgoal), nullptr);
    EXPECT_EQ(savedPhase(), CPilotDepart::kBesideRunway);
    EXPECT_TRUE(w_.radio.outgoingQueue().isEmpty()) << "nothing was said";
}

// A runway in use is no failure: the goal stays in its first phase, still running, and tries again
// on the next update.
TEST_F(DepartTest, ARunwayHeldByAnotherAirplaneKeepsTheGoalAtItsStart) {
    flyingtesting::CFlyingPlane other;
    w_.site.runwayUser = &other;
    for (int i = 0; i < 3; ++i) depart_.update();
    EXPECT_EQ(depart_.phase, CPilotDepart::kCallGround);
    EXPECT_EQ(depart_.subgoal, nullptr);
    EXPECT_EQ(depart_.status, CPilotGoal::kRunning);
}

// Walks the whole departure without a radio: phases 0, 14, 15, 20 and 16, then the takeoff
// subgoal, then 17 and 19. Each update is checked by itself because the goal makes one of these
// steps at a time.
TEST_F(DepartTest, WithoutAnyFacilityTheAircraftLinesUpAndHandsOverToTheTakeoff) {
    // Within one runway width of the threshold: no taxi goal, then straight to the line-up.
    w_.placeAt(60.0, 0.0, -60.0, 30.0);
    depart_.update();  // 0 -> 14
    depart_.update();  // 14 -> 15
    EXPECT_EQ(depart_.phase, CPilotDepart::kBesideRunway);
    EXPECT_EQ(depart_.subgoal, nullptr);
    depart_.update();  // 15 -> 20
    EXPECT_EQ(depart_.phase, CPilotDepart::kContactTower);
    depart_.update();  // no tower: the runway, still ours, is claimed again
    EXPECT_EQ(depart_.phase, CPilotDepart::kAlign);

    // At 30 degrees off the goal stays in kAlign and creeps at 5 knots, steering for the runway
    // course of 0 rather than for the aircraft's own heading.
    depart_.update();
    EXPECT_EQ(depart_.phase, CPilotDepart::kAlign) << "30 degrees off the runway";
    EXPECT_NEAR(w_.plane.control->speed, 5.0 * kKnot, 1e-9);
    EXPECT_NEAR(w_.plane.control->taxiCourse, 0.0, 1e-6);

    // Now 2 ft off the line and 5 degrees off the course, inside both line-up limits, so the same
    // phase starts the takeoff.
    w_.placeAt(2.0, 0.0, 10.0, 5.0);
    depart_.update();
    auto* takeoff = dynamic_cast<CPilotTakeoff*>(depart_.subgoal);
    ASSERT_NE(takeoff, nullptr);
    EXPECT_EQ(takeoff->phase, CPilotTakeoff::kAlign);
    // Both goals point at one segment: the departure owns it and the takeoff only borrows it, so
    // the departure must outlive its subgoal.
    EXPECT_EQ(takeoff->runwaySegment, depart_.runwaySegment);
    EXPECT_EQ(savedPhase(), CPilotDepart::kTakeoffEnded);

    // The takeoff ends: no subscription, so the departure is done and lets go of the runway.
    takeoff->status = CPilotGoal::kSucceeded;
    // A single update takes the finished takeoff away, restores kTakeoffEnded and acts on it,
    // which gives kDone. Success and the release of the runway follow one update later.
    depart_.update();
    EXPECT_EQ(depart_.phase, CPilotDepart::kDone);
    depart_.update();
    EXPECT_EQ(depart_.status, CPilotGoal::kSucceeded);
    EXPECT_EQ(w_.site.runwayUser, nullptr);
    EXPECT_EQ(w_.plane.configurations.back(), 0);
}

// The corridor reaches half the runway's width to either side but no less than 10 ft. A 100 ft
// runway allows 50 ft, so 49 passes and 51 fails; a 10 ft runway would allow only 5, yet 9 passes
// and 11 fails. The heading limit is the same to both sides.
TEST_F(DepartTest, LineUpNeedsFifteenDegreesAndAtLeastATwentyFootCorridor) {
    struct Case {
        const char* name;
        float width;
        double east, heading;
        bool linedUp;
    } cases[] = {
        {"on the line, 14 degrees off", 100.0f, 0.0, 14.0, true},
        {"on the line, 16 degrees off", 100.0f, 0.0, 16.0, false},
        {"on the line, 14 degrees the other way", 100.0f, 0.0, -14.0, true},
        {"49 ft off a 100 ft runway", 100.0f, 49.0, 0.0, true},
        {"51 ft off a 100 ft runway", 100.0f, 51.0, 0.0, false},
        {"9 ft off a 10 ft runway", 10.0f, 9.0, 0.0, true},
        {"11 ft off a 10 ft runway", 10.0f, -11.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w_.runway.width = c.width;
        depart_.init(&w_.info);
        // Set after init, which would otherwise be free to put the goal back at its start.
        depart_.phase = CPilotDepart::kAlign;
        w_.placeAt(c.east, 0.0, 200.0, c.heading);
        depart_.update();
        EXPECT_EQ(dynamic_cast<CPilotTakeoff*>(depart_.subgoal) != nullptr, c.linedUp);
        // Removes the takeoff a passing case has started, so that the next case's cast can't find
        // it.
        depart_.clearSubgoals();
    }
}

// The aircraft is 60 ft up, over the 50 ft of kAirborneHeight. Failing must also give the runway
// back, or other airplanes would keep waiting for it.
TEST_F(DepartTest, AnAircraftInTheAirWhileItShouldTaxiFailsAndIsHeldDown) {
    // Claimed by hand because the test skips the phase that does it; without this the null check
    // at the end would prove nothing.
    w_.site.runwayUser = &w_.plane;
    depart_.phase = CPilotDepart::kTaxiToRunway;
    w_.placeAt(0.0, 60.0, -3000.0, 0.0);
    depart_.update();
    EXPECT_EQ(depart_.status, CPilotGoal::kFailed);
    EXPECT_EQ(w_.plane.struts->holds, std::vector<int>{1});
    EXPECT_EQ(w_.site.runwayUser, nullptr);
}

// The limit itself still counts as waiting: 120 frames of 0.5 s make 60 s and the goal is running,
// and the next frame fails it.
TEST_F(DepartTest, NoReplyWithinSixtySecondsFails) {
    depart_.phase = CPilotDepart::kWaitForReply;
    for (int i = 0; i < 120; ++i) depart_.update();  // 60 s of half-second frames
    EXPECT_EQ(depart_.status, CPilotGoal::kRunning);
    depart_.update();
    EXPECT_EQ(depart_.status, CPilotGoal::kFailed);
}

// Each case puts one instruction in COM 1's queue and runs one update. The last row shows that a
// tag which moves nothing is still taken from the queue; left there, it would block the
// instructions behind it.
TEST_F(DepartTest, ControllerInstructionsMoveTheDeparture) {
    struct Case {
        const char* tag;
        int from;
        int phase;     // after the update that heard it
        double speed;  // the speed hold it left, -1 for none
    } cases[] = {
        {"hldp", CPilotDepart::kWaitForReply, CPilotDepart::kHoldPosition, -1.0},
        {"xitr", CPilotDepart::kHoldPosition, CPilotDepart::kTaxiToRunway, 5.0 * kKnot},
        {"gtto", CPilotDepart::kWaitForHandoff, CPilotDepart::kAlign, 5.0 * kKnot},
        {"cdep", CPilotDepart::kWaitForHandoff, CPilotDepart::kDone, -1.0},
        {"trmd", CPilotDepart::kWaitForHandoff, CPilotDepart::kDone, -1.0},
        {"rogr", CPilotDepart::kWaitForHandoff, CPilotDepart::kWaitForHandoff, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        depart_.init(&w_.info);
        w_.info.subscription = &w_.subscription;
        // A value no hold would ask for, so that -1 afterwards means the update set no speed.
        w_.plane.control->speed = -1.0;
        // 3000 ft short of the runway and 90 degrees off its course, so the "gtto" case can't go
        // on to a takeoff and is seen in kAlign.
        w_.placeAt(0.0, 0.0, -3000.0, 90.0);
        depart_.phase = c.from;
        // Not zero, so that the reset on entering kHoldPosition can be told from a timer that
        // never ran.
        depart_.timer = 12.0f;
        w_.hear({c.tag});
        depart_.update();
        EXPECT_EQ(depart_.phase, c.phase);
        EXPECT_NEAR(w_.plane.control->speed, c.speed, 1e-9);
        if (c.phase == CPilotDepart::kHoldPosition) {
            EXPECT_EQ(depart_.timer, 0.0f);
        }
        EXPECT_TRUE(w_.radio.incomingQueue().isEmpty()) << "acted on, it leaves the queue";
        depart_.clearSubgoals();
    }
}

// The instruction is heard although a subgoal is active, so the departure has to look at the radio
// before it leaves the update to the taxi goal.
TEST_F(DepartTest, TheTowerCallWhileTaxiingEndsTheTaxiAtOnce) {
    w_.addComm(CComm::kGround, 121.7);
    w_.info.subscription = &w_.subscription;
    depart_.phase = CPilotDepart::kTaxiToRunway;
    w_.placeAt(800.0, 0.0, -600.0, 90.0);
    depart_.update();
    ASSERT_NE(dynamic_cast<CPilotTaxiToTakeoff*>(depart_.subgoal), nullptr);

    w_.hear({"ctwr"});
    depart_.update();
    EXPECT_EQ(depart_.count, 0) << "the taxi goal and its saved pair are gone";
    // Lining up asks for 5 knots, so a hold of 0 shows that the goal has stopped the aircraft and
    // entered kAlign without running that phase yet.
    EXPECT_EQ(w_.plane.control->speed, 0.0);
    // No tower at the site: the runway is claimed and the aircraft lines up.
    EXPECT_EQ(depart_.phase, CPilotDepart::kAlign);
    EXPECT_EQ(depart_.subgoal, nullptr);
}

// The first update starts the engines and the later ones wait, which is why the limits are one
// frame higher than for a reply: 121 updates are still running and the 122nd fails. Engines that
// catch just before the 122nd succeed, so they are checked before the timeout. Engines already
// running succeed without a start procedure.
TEST(PilotStartEngines, StartsOnceAndWaitsAtMostSixtySeconds) {
    struct Case {
        const char* name;
        bool systems, runningAtStart;
        int runningAfterFrames;  // -1 never
        int frames;
        int status;
        int procedures;
    } cases[] = {
        {"no systems", false, false, -1, 1, CPilotGoal::kFailed, 0},
        {"engines catch", true, false, 10, 12, CPilotGoal::kSucceeded, 1},
        {"already running", true, true, 0, 2, CPilotGoal::kSucceeded, 0},
        {"never start", true, false, -1, 122, CPilotGoal::kFailed, 1},
        {"catch as time runs out", true, false, 121, 122, CPilotGoal::kSucceeded, 1},
        {"still waiting at 60 s", true, false, -1, 121, CPilotGoal::kRunning, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlyingWorld w;
        auto* systems = new CRecordingSystems;
        auto* engines = new CTestEngines;
        // The airplane takes ownership of the systems it is given; in the case without systems
        // they have to be freed here.
        if (c.systems)
            w.plane.giveSystems(systems);
        else
            delete systems;
        w.plane.giveEngines(engines);
        engines->running = c.runningAtStart;
        CPilotStartEngines start;
        start.init(&w.info);
        // Stops at the first result, so that further updates can't change the status under test.
        for (int i = 0; i < c.frames && start.status == CPilotGoal::kRunning; ++i) {
            if (i == c.runningAfterFrames) engines->running = true;
            start.update();
        }
        EXPECT_EQ(start.status, c.status);
        // Without c.systems the object has been deleted above and must not be read.
        if (c.systems) {
            EXPECT_EQ(static_cast<int>(systems->procedures.size()), c.procedures);
        }
        if (c.procedures) {
            EXPECT_EQ(systems->procedures.front(), "EngineStart");
        }
    }
}

// The waiting time is saved with the goal, so a reload doesn't grant the engines another full 60
// seconds. 42.5 has an exact float value and can be compared without a tolerance.
TEST(PilotStartEngines, TheTimeoutTimerTravelsWithTheGoal) {
    CPilotStartEngines start;
    start.timeoutTimer = 42.5f;
    const std::string text = writeToText(start);
    EXPECT_NE(text.find("<timr> ---- timeout timer ----"), std::string::npos) << text;
    CPilotStartEngines back;
    readFromText(back, text);
    EXPECT_EQ(back.timeoutTimer, 42.5f);
}

namespace {

// The fixture plays the departure's part and owns the segment the takeoff borrows. runway_ is
// declared before takeoff_, so it is destroyed after it.
class TakeoffTest : public ::testing::Test {
protected:
    TakeoffTest() {
        runway_.reset(new CSegment(w_.runway.base.pos, w_.runway.recip.pos));
        takeoff_.reset(new CPilotTakeoff(&w_.info, runway_.get()));
        w_.plane.setAnimatedMode();
    }
    FlyingWorld w_;
    std::unique_ptr<CSegment> runway_;
    std::unique_ptr<CPilotTakeoff> takeoff_;
};

}  // namespace

// With a stall at 48 knots (81.07 ft/s) the goal rotates above 58 knots (97.96) and lifts off
// above 68 (114.85). The steps share one goal and lie 0.01 either side of each limit, so their
// order matters.
TEST_F(TakeoffTest, RotatesTenKnotsAndLiftsOffTwentyKnotsAboveTheStall) {
    const double stall = 48.0 * kKnot;
    w_.placeAt(0.0, 0.0, 50.0, 2.0);
    takeoff_->update();
    EXPECT_EQ(takeoff_->phase, CPilotTakeoff::kAccelerate);
    EXPECT_EQ(w_.plane.configurations, std::vector<int>{1});

    struct Step {
        double speed;
        int phase;
    } steps[] = {
        {stall + 10.0 * kKnot - 0.01, CPilotTakeoff::kAccelerate},
        {stall + 10.0 * kKnot + 0.01, CPilotTakeoff::kRotate},
        {stall + 20.0 * kKnot - 0.01, CPilotTakeoff::kRotate},
        {stall + 20.0 * kKnot + 0.01, CPilotTakeoff::kLiftOff},
    };
    for (const Step& s : steps) {
        w_.plane.setAirspeed(s.speed);
        takeoff_->update();
        EXPECT_EQ(takeoff_->phase, s.phase) << s.speed;
    }
    EXPECT_EQ(w_.plane.struts->holds, std::vector<int>{0}) << "released when it lifts off";
    EXPECT_NEAR(w_.plane.control->speed, 122.0 * kKnot, 1e-9);
    EXPECT_NEAR(w_.plane.control->heading, 0.0, 1e-6);

    // Off the ground the goal holds a climb rate and the runway's course until it is above
    // kClimbOutHeight: 999 ft is still running, 1001 ft has succeeded.
    w_.plane.onGround = false;
    w_.placeAt(0.0, 999.0, 6000.0, 0.0);
    takeoff_->update();
    EXPECT_EQ(takeoff_->status, CPilotGoal::kRunning);
    EXPECT_NEAR(w_.plane.control->verticalRate, 12.0, 1e-9);
    EXPECT_NEAR(w_.plane.control->lateralCourse, 0.0, 1e-6);
    w_.placeAt(0.0, 1001.0, 6000.0, 0.0);
    takeoff_->update();
    EXPECT_EQ(takeoff_->status, CPilotGoal::kSucceeded);
}

// The near end of the new segment must be the active end's position; built from the opposite end,
// it would steer the roll the wrong way.
TEST_F(TakeoffTest, AGoalWithoutItsRunwayLaysItFromTheActiveEnd) {
    // As read back from a file: the runway is not saved with the goal.
    CPilotTakeoff reloaded;
    reloaded.init(&w_.info);
    reloaded.phase = CPilotTakeoff::kAccelerate;
    w_.placeAt(0.0, 0.0, 300.0, 0.0);
    reloaded.update();
    ASSERT_NE(reloaded.runwaySegment, nullptr);
    EXPECT_NEAR(reloaded.runwaySegment->nearEnd.latitude, w_.runway.base.pos.latitude, 1e-9);
    EXPECT_TRUE(w_.plane.control->asked("taxi"));
    EXPECT_NEAR(w_.plane.control->taxiCourse, 0.0, 1e-6);
}

namespace {

// The departure talking to XZVA's controllers through COM 1.
class DepartOnTheRadio : public ::testing::Test {
protected:
    // The departure is given the routed pilot's own flight info, so its subscription can be read
    // through pilot_.
    DepartOnTheRadio() {
        pilot_ = world_.routedPilot();
        depart_.init(pilot_->flightInfo);
    }
    // The oldest transmission waiting on COM 1, or null when nothing was said. It points into the
    // queue and is good only while the entry stays there.
    const CRadioTransmission* said() {
        CRadioTransmissionQueue& out = world_.com1->outgoingQueue();
        return out.isEmpty() ? nullptr : &out.front();
    }
    // The radios reach the sites through the program's link; it outlives the world's radio.
    struct ScopedATCLink {
        // link is declared before previous, so it is already built when its address is installed.
        ScopedATCLink() : previous(setRadioATCLink(&link)) {}
        ~ScopedATCLink() { setRadioATCLink(previous); }
        CATCRadioLink link;
        CRadioATCLink* previous;
    } link_;
    pilottesting::ScopedPilotRegistry registry_;
    pilottesting::PilotWorld world_;
    std::unique_ptr<CAIPilot> pilot_;
    // Declared last and so destroyed first, while the pilot whose flight info it was given still
    // exists.
    CPilotDepart depart_;
};

}  // namespace

// Tuning, speaking and the move to kWaitForReply all happen in one update. After that only the
// goal is updated and not the world, so the wait runs out.
TEST_F(DepartOnTheRadio, TheGroundCallWaitsSixtySecondsForAnAnswer) {
    world_.addComm(CComm::kGround, 121.7);
    depart_.update();
    ASSERT_NE(pilot_->flightInfo->subscription, nullptr) << "COM 1 is on ground";
    EXPECT_NEAR(world_.com1->comFrequency(0).toMHz(), 121.7, 1e-6);
    const CRadioTransmission* call = said();
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->phraseCount, 1);
    EXPECT_EQ(call->phrases[0].phrase, 2030);
    EXPECT_STREQ(call->phrases[0].tag, "rxir");
    EXPECT_EQ(depart_.phase, CPilotDepart::kWaitForReply);

    for (int i = 0; i < 120; ++i) depart_.update();
    EXPECT_EQ(depart_.status, CPilotGoal::kRunning);
    depart_.update();
    EXPECT_EQ(depart_.status, CPilotGoal::kFailed);
}

// The counterpart of the line-up without facilities: with a tower at the site, kContactTower makes
// a call and waits in kWaitForReply, the phase the ground call uses too, instead of claiming the
// runway itself.
TEST_F(DepartOnTheRadio, BesideTheRunwayWithoutGroundTheTowerIsAskedForTakeoff) {
    world_.addComm(CComm::kTower, 118.3);
    world_.plane.setPosition(pilottesting::fieldPoint(-40.0, 30.0));
    depart_.update();  // no ground: the runway is claimed
    EXPECT_EQ(depart_.phase, CPilotDepart::kTaxiToRunway);
    depart_.update();  // within a width of the threshold
    EXPECT_EQ(depart_.subgoal, nullptr) << "within a width of the threshold: no taxi";
    depart_.update();  // no subscription yet: the tower
    EXPECT_EQ(depart_.phase, CPilotDepart::kContactTower);
    depart_.update();
    const CRadioTransmission* call = said();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->phrases[0].phrase, 3005);
    EXPECT_STREQ(call->phrases[0].tag, "tkof");
    EXPECT_EQ(depart_.phase, CPilotDepart::kWaitForReply);
}

// The instruction is acted on first and the reply is pushed second, so the phase saved under the
// reply is the new one. The other way round, the goal would return to kHoldPosition and forget its
// permission.
TEST_F(DepartTest, AnInstructionWantingAReadbackIsAnsweredBeforeTheGoalGoesOn) {
    w_.info.subscription = &w_.subscription;
    depart_.phase = CPilotDepart::kHoldPosition;
    w_.hear({"xitr"}, true);
    depart_.update();
    EXPECT_NE(dynamic_cast<CPilotTransmitWaitAck*>(depart_.subgoal), nullptr);
    EXPECT_EQ(depart_.phase, CPilotGoal::kPhaseTransmit);
    EXPECT_EQ(savedPhase(), CPilotDepart::kTaxiToRunway) << "the taxi starts once it is read back";
    EXPECT_TRUE(w_.radio.incomingQueue().isEmpty());
}

TEST_F(DepartTest, AReloadedDepartureTakesOffAlongTheActiveRunway) {
    pilottesting::ScopedPilotRegistry registry;
    depart_.phase = CPilotDepart::kAlign;
    w_.placeAt(0.0, 0.0, 300.0, 0.0);
    depart_.update();
    ASSERT_NE(dynamic_cast<CPilotTakeoff*>(depart_.subgoal), nullptr);

    CPilotDepart back;
    // Initialised before the text is read, so that init can't wipe what was read.
    back.init(&w_.info);
    readFromText(back, writeToText(depart_));
    auto* takeoff = dynamic_cast<CPilotTakeoff*>(back.subgoal);
    ASSERT_NE(takeoff, nullptr);
    EXPECT_EQ(takeoff->runwaySegment, nullptr) << "the runway is not saved";
    // Both departures steer the same airplane; clearing the record makes sure that the "taxi" hold
    // found below comes from the reloaded one.
    w_.plane.control->holds.clear();
    back.update();  // lined up: accelerate
    back.update();
    EXPECT_EQ(takeoff->phase, CPilotTakeoff::kAccelerate);
    ASSERT_TRUE(w_.plane.control->asked("taxi"));
    EXPECT_NEAR(w_.plane.control->taxiCourse, 0.0, 1e-6);
    EXPECT_NEAR(w_.plane.control->speed, 122.0 * kKnot, 1e-9);
}

// kDone and kRotate have no word of their own and show as "?". The goals are never initialised
// here, so describing one must not need its flight info.
TEST(DepartureGoalWords, EachGoalNamesItsOwnPhases) {
    struct Case {
        CPilotGoal* goal;
        int phase;
        const char* line;
    };
    CPilotStartEngines start;
    CPilotDepart depart;
    CPilotTakeoff takeoff;
    const Case cases[] = {
        {&start, 0, "(0: Start engine(s),none) "},
        {&start, 10, "(0: Start engine(s),Waiting for engine(s) to start) "},
        {&depart, 0, "(0: Depart,none) "},
        {&depart, 12, "(0: Depart,wait for reply) "},
        {&depart, 13, "(0: Depart,wait for taxi permission) "},
        {&depart, 14, "(0: Depart,taxi to runway) "},
        {&depart, 15, "(0: Depart,beside runway) "},
        {&depart, 16, "(0: Depart,align) "},
        {&depart, 17, "(0: Depart,takeoff) "},
        {&depart, 18, "(0: Depart,wait for handoff) "},
        {&depart, 19, "(0: Depart,?) "},
        {&depart, 20, "(0: Depart,contact tower) "},
        {&takeoff, 101, "(0: Takeoff,align) "},
        {&takeoff, 102, "(0: Takeoff,accelerate) "},
        {&takeoff, 103, "(0: Takeoff,?) "},
        {&takeoff, 104, "(0: Takeoff,lift off) "},
        {&takeoff, 1001, "(0: Takeoff,success) "},
    };
    for (const Case& c : cases) {
        c.goal->phase = c.phase;
        StringList lines;
        c.goal->describe(lines, 0);
        ASSERT_EQ(lines.count(), 1u);
        // The list counts from 1, so this is its only line.
        EXPECT_STREQ(lines.at(1)->text(), c.line);
    }
}

// The same silent departure as in the first test, but reached through the pilot: its frames create
// the departure, which in turn creates the taxi goal, giving a chain of three goals.
TEST_F(DepartOnTheRadio, ANewPilotAtAFieldWithoutFrequenciesTaxisOutWithoutACall) {
    for (int i = 0; i < 8; ++i) world_.frame(*pilot_);
    EXPECT_EQ(pilot_->phase, 10);
    auto* depart = dynamic_cast<CPilotDepart*>(pilot_->subgoal);
    ASSERT_NE(depart, nullptr);
    EXPECT_NE(dynamic_cast<CPilotTaxiToTakeoff*>(depart->subgoal), nullptr);
    EXPECT_EQ(world_.departureSite->runwayUser, &world_.plane);
    EXPECT_TRUE(world_.com1->outgoingQueue().isEmpty());
    EXPECT_EQ(pilot_->flightInfo->subscription, nullptr);
}
