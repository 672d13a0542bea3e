/*
 * Drives both landing goals frame by frame against a small hand-built site with one runway, one
 * subscribed aircraft and a second aircraft that can block the runway. The shared fixture places
 * the aircraft by nautical miles from the threshold, feeds pilot tags straight into the queue and
 * reads the phrase numbers of the instruction a goal is waiting on. Tests that go past an
 * instruction call readBack first, because the goal stays in the transmit phase until then.
 * Derived fixtures add the IFR or VFR goal; the last tests use the base fixture to cover both.
 */
#include "ui/atc/landinggoals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/base/testing/streamtext.h"
#include "core/navdb/comm.h"
#include "core/object/eventmsg.h"
#include "core/radio/airwaves.h"
#include "core/sim/airport.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"

using goaltesting::ScopedSpectrum;

namespace {

// Seconds per frame, given to the world and to the radio alike so that goal timers and
// transmissions advance together.
constexpr float kLandingFrame = 0.5f;
const CFreq kLandingTower(118.3, 1);
const CFreq kLandingApproach(124.5, 1);
constexpr double kFeetPerNm = 6076.0;

class LandingSite : public CATCSite {
public:
    // The list points at subscription_, which is declared after site_ in the fixture and so is
    // already destroyed by now. Emptying it keeps the base destructor from meeting that pointer.
    ~LandingSite() override { subscriptions.clear(); }
};

// A skin that touches the ground as the test says.
class TouchingSkin : public CBoundingSurfaceManager {
public:
    int getContactState() const override { return touching ? 2 : 0; }
    bool touching = false;
};

// An aircraft whose ground contact, speed and pilot the test sets.
class LandingPlane : public CVehicle {
public:
    // Both pointers name the same skin: the aircraft uses it through the base member, while skin_
    // keeps the derived type so that touch() can reach the flag.
    LandingPlane() { boundingSurfaces_ = skin_ = new TouchingSkin; }
    void touch(bool on) { skin_->touching = on; }
    void setAIFlown(bool on) { aiPilotOn_ = on ? 1 : 0; }
    // The whole speed is put on one axis, so the magnitude of the velocity equals the value passed
    // in for values of zero or more.
    void setSpeed(double feetPerSecond) { setVelocityWorld(SVector(feetPerSecond, 0.0, 0.0)); }

private:
    TouchingSkin* skin_;
};

class LandingTest : public ::testing::Test {
protected:
    // Builds a site whose threshold lies in the middle of a small airport box. A position on the
    // threshold is therefore on the airport, while one 10 nm out is not.
    LandingTest() {
        world_.world().frameSeconds = kLandingFrame;
        end_.pos = makePosition(36000.0, 0.0, 0.0);
        end_.id = "36";
        site_.activeEnd = &end_;
        // The final approach lies north of the threshold; across is to the west.
        site_.runwayAxis[2] = 1.0;
        site_.crossAxis[0] = -1.0;
        auto* airport = new CAirport;  // released by the site
        airport->southWest = makePosition(35900.0, -100.0, 0.0);
        airport->northEast = makePosition(36100.0, 100.0, 0.0);
        site_.airport = airport;
        // The link is made in both directions: the subscription knows its site, and the site lists
        // the subscription.
        subscription_.site = &site_;
        subscription_.subscriber = &plane_;
        subscription_.tunedFrequency = kLandingTower;
        site_.subscriptions.push_back(&subscription_);
        // Tests start 3 nm out on the centreline, inside the stretch where an IFR arrival is
        // judged.
        placeAt(3.0, 0.0);
    }
    // The plane is a fixture member, so it is detached before the subscription is destroyed.
    ~LandingTest() override { subscription_.subscriber = nullptr; }

    // Nautical miles along and across the active runway from its threshold.
    void placeAt(double along, double across) {
        // The factor 6076/5280 turns nautical miles into the unit pointFromThreshold takes: 3 nm
        // becomes about 3.452.
        SPosition at = subscription_.pointFromThreshold(along * kFeetPerNm / 5280.0, across * kFeetPerNm / 5280.0);
        // The height keeps the aircraft off the ground by default; the landing test sets it back
        // to zero afterwards.
        at.altitude = 1000.0;
        plane_.setPosition(at);
    }
    void addApproachFrequency() {
        auto* comm = new CComm;
        comm->flags = CComm::kApproach;
        comm->frequencies[0] = kLandingApproach;
        site_.airport->comms.append(comm);
    }
    // With another aircraft as the user, a claim for plane_ is refused.
    void occupyRunway() { site_.runwayUser = &other_; }
    // The phrases of the instruction the goal waits on; empty when it waits on none.
    static std::vector<int> instruction(const CATCGoal& goal) {
        std::vector<int> ids;
        // The cast yields null for a missing subgoal and for one of another type, so both give an
        // empty list.
        const auto* waiting = dynamic_cast<const CGoalTransmitWaitAck*>(goal.subgoal);
        if (!waiting) return ids;
        for (int i = 0; i < waiting->transmission.phraseCount; ++i) ids.push_back(waiting->transmission.phrases[i].phrase);
        return ids;
    }
    // The pilot reads the instruction back; frames run until the goal stops waiting.
    void readBack(CATCGoal& goal) {
        pilotSays("rdbk");
        // The cap of 40 frames, 20 seconds of simulated time, stops a goal that never resumes from
        // hanging the test. The status is watched too, because a missed approach ends in failure.
        for (int frame = 0; frame < 40 && goal.phase == CATCGoal::kPhaseTransmit && goal.status == CATCGoal::kRunning;
             ++frame) {
            goal.update();
            advanceTransmissions(kLandingFrame);
        }
        // A failed ASSERT returns only from this helper, so the calling test carries on with its
        // own checks.
        ASSERT_NE(goal.phase, CATCGoal::kPhaseTransmit);
    }
    // Puts a one-phrase request directly into the pilot queue, bypassing the radio, so no
    // transmission has to finish before the goal can see it.
    void pilotSays(const char* tag) {
        CRadioTransmission request;
        request.phraseCount = 1;
        std::memcpy(request.phrases[0].tag, tag, 4);
        subscription_.pilotQueue.push(request);
    }
    // The lines the goal's window offers (the desktop is the test's), the window closed again.
    static std::vector<std::string> offeredLines(CATCGoal& goal) {
        std::vector<std::string> lines;
        goal.offerChoices();
        auto* window = findDesktopWindow<CATCWindow>(kATCWindowId);
        if (!window) return lines;
        for (char row = '0'; row <= '7'; ++row) {
            // The rows are found by the tags "lab0" to "lab7"; the fifth character is the
            // terminating null of the string handed to makeTag.
            const char label[5] = {'l', 'a', 'b', row, 0};
            const std::string text = textOf(window->findById(makeTag(label)));
            if (!text.empty()) lines.push_back(text);
        }
        // Deleting the window leaves the desktop without it, so a later call cannot pick up the
        // lines of this one.
        delete window;
        return lines;
    }
    // Sends a foreign transmission on the tower frequency from the aircraft's own position, which
    // makes pilotMayTalk refuse.
    void busyFrequency() {
        CRadioTransmission other;
        other.frequency = kLandingTower;
        other.position = plane_.position();
        transmit(other);
    }

    // Members are built from top to bottom and destroyed in reverse, so the spectrum, world and
    // registry outlive the site, the planes and the subscription.
    ScopedSpectrum spectrum_;
    ScopedSituation world_;
    goaltesting::ScopedGoalRegistry registry_;
    CRunwayEndData end_;
    LandingSite site_;
    LandingPlane plane_;
    LandingPlane other_;
    CATCSubscription subscription_;
};

}  // namespace

// ---- IFR on final ----

namespace {

class IFRLanding : public LandingTest {
protected:
    // The base fixture is complete before goal_ is built, so the goal attaches to a subscription
    // that is already wired up.
    IFRLanding() : goal_(&subscription_) {}
    CGoalIFRLanding goal_;
};

}  // namespace

// Covers both ends of the judged stretch and both sides of the course limit. The ends are
// exclusive, so at exactly 0.5 nm or 8 nm nothing is decided, even far off the course.
TEST_F(IFRLanding, FinalIsJudgedBetweenHalfAMileAndEightMilesAndPastTheThreshold) {
    const double tan20 = std::tan(20.0 * 3.14159265358979 / 180.0);
    const double tan14 = std::tan(14.0 * 3.14159265358979 / 180.0);
    struct Case {
        const char* what;
        double along, across;
        bool occupied;
        int phase;  // after one frame
    } cases[] = {
        {"0.5 nm on the centreline", 0.5, 0.0, false, CGoalIFRLanding::kOnFinal},
        {"0.5 nm far off the course", 0.5, 0.4, false, CGoalIFRLanding::kOnFinal},
        {"2 nm on the centreline", 2.0, 0.0, false, CATCGoal::kPhaseTransmit},
        {"2 nm 14 degrees off", 2.0, 2.0 * tan14, false, CATCGoal::kPhaseTransmit},
        {"2 nm 20 degrees off", 2.0, -2.0 * tan20, false, CGoalIFRLanding::kMissedApproach},
        {"2 nm, the runway occupied", 2.0, 0.0, true, CGoalIFRLanding::kMissedApproach},
        {"8 nm out", 8.0, 0.0, false, CGoalIFRLanding::kOnFinal},
        {"past the threshold 300 ft off", -0.1, 300.0 / kFeetPerNm, false, CGoalIFRLanding::kMissedApproach},
        {"past the threshold 100 ft off", -0.1, -100.0 / kFeetPerNm, false, CGoalIFRLanding::kOnFinal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The goal and the runway are set back for each case, since a clearance in one case would
        // leave the flag set and the runway claimed for the next.
        goal_.reset(&subscription_);
        site_.runwayUser = nullptr;
        if (c.occupied) occupyRunway();
        placeAt(c.along, c.across);
        goal_.update();
        EXPECT_EQ(goal_.phase, c.phase);
        // The flag must agree with the outcome: set where the clearance was given, zero where the
        // goal stayed on final or missed.
        EXPECT_EQ(goal_.clearedToLand, c.phase == CATCGoal::kPhaseTransmit ? 1 : 0);
        if (c.phase == CATCGoal::kPhaseTransmit) {
            EXPECT_EQ(instruction(goal_), std::vector<int>{3560});
            EXPECT_EQ(site_.runwayUser, &plane_);
        }
    }
}

TEST_F(IFRLanding, TheClearanceIsGivenOnce) {
    placeAt(2.0, 0.0);
    goal_.update();
    // Stops the test if no clearance is waiting, because the next line uses the subgoal without a
    // null check.
    ASSERT_EQ(instruction(goal_), std::vector<int>{3560});
    EXPECT_STREQ(dynamic_cast<CGoalTransmitWaitAck*>(goal_.subgoal)->transmission.phrases[0].tag, "clnd");
    readBack(goal_);
    EXPECT_EQ(goal_.phase, CGoalIFRLanding::kOnFinal);
    placeAt(1.5, 0.0);
    goal_.update();
    // Still inside the judged stretch and on course, the goal has nothing to say, as the clearance
    // flag is already set.
    EXPECT_EQ(goal_.subgoal, nullptr);
    EXPECT_EQ(goal_.status, CATCGoal::kRunning);
}

TEST_F(IFRLanding, AMissedApproachHandsToApproachWhereThereIsOneAndFailsOnceReadBack) {
    // The case without a frequency must run first, because the one added for the second pass stays
    // with the airport.
    for (bool approach : {false, true}) {
        SCOPED_TRACE(approach ? "with approach" : "without approach");
        if (approach) addApproachFrequency();
        goal_.reset(&subscription_);
        site_.runwayUser = nullptr;
        placeAt(2.0, 0.8);  // more than 20 degrees off
        goal_.update();
        ASSERT_EQ(goal_.phase, CGoalIFRLanding::kMissedApproach);
        // The first update only moves the phase; the instruction is spoken in this second one.
        goal_.update();
        const std::vector<int> expected = approach ? std::vector<int>{3590, 2510, 1060} : std::vector<int>{3590};
        EXPECT_EQ(instruction(goal_), expected);
        if (approach) {
            const auto* waiting = dynamic_cast<CGoalTransmitWaitAck*>(goal_.subgoal);
            EXPECT_STREQ(waiting->transmission.phrases[1].tag, "capp");
            EXPECT_STREQ(waiting->transmission.phrases[2].tag, "gddy");
        }
        EXPECT_EQ(goal_.status, CATCGoal::kRunning) << "not before the readback";
        // The failing phase was saved under the instruction, so the readback is what brings it
        // into effect.
        readBack(goal_);
        EXPECT_EQ(goal_.status, CATCGoal::kFailed);
    }
}

TEST_F(IFRLanding, CancellingTheApproachSendsItAround) {
    goaltesting::copyWindowArt();
    ScopedDesktop screen{640, 480};
    EXPECT_EQ(offeredLines(goal_), std::vector<std::string>{"Cancel landing"});
    EventMessage choice;
    struct Case {
        int line;
        bool busy;
        int answer;
    } cases[] = {{-1, true, 1}, {1, true, 0}, {2, false, 0}, {1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        clearFrequencySpectrum();
        if (c.busy) busyFrequency();
        choice.setIntValue(c.line);
        EXPECT_EQ(goal_.receiveMessage(kATCWindowId, 0, choice), c.answer);
    }
    ASSERT_EQ(transmissionsInProgress.count(), 1u);
    EXPECT_EQ(transmissionsInProgress.at(1)->phrases[0].phrase, 3060);
    // Choosing the line only transmits, so the tag is put into the queue by hand. One update then
    // both reads it and gives the missed approach.
    pilotSays("cnap");
    goal_.update();
    EXPECT_EQ(instruction(goal_), std::vector<int>{3590});
    EXPECT_EQ(subscription_.pilotQueue.count(), 0);
    readBack(goal_);
    EXPECT_EQ(goal_.status, CATCGoal::kFailed);
}

// ---- VFR through the pattern ----

namespace {

class VFRLanding : public LandingTest {
protected:
    VFRLanding() : goal_(&subscription_) {}
    CGoalVFRLanding goal_;
};

}  // namespace

// Three reports move the phase, an unrelated tag is dropped without effect, and "tapp" has to stay
// queued for the tower.
TEST_F(VFRLanding, OnlyPatternReportsMoveThePhase) {
    struct Case {
        const char* tag;
        int phase;
        int left;  // requests still queued
    } cases[] = {
        {"trbs", CGoalVFRLanding::kDownwind, 0}, {"trdw", CGoalVFRLanding::kBase, 0},
        {"trfn", CGoalVFRLanding::kFinal, 0},    {"tkof", CGoalVFRLanding::kFlyToEntry, 0},
        {"tapp", CGoalVFRLanding::kFlyToEntry, 1},
    };
    // Holding the runway already lets the claim on final succeed, and with the clearance flag set
    // no instruction can hide the phase under test.
    site_.runwayUser = &plane_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        goal_.reset(&subscription_);
        goal_.clearedToLand = 1;  // nothing more to say on final
        subscription_.pilotQueue.clear();
        placeAt(-0.2, 0.0);  // over the runway: no phase has anything to say here
        goal_.update();
        EXPECT_EQ(goal_.phase, CGoalVFRLanding::kFlyToEntry);
        pilotSays(c.tag);
        goal_.update();
        EXPECT_EQ(goal_.phase, c.phase);
        EXPECT_EQ(subscription_.pilotQueue.count(), c.left);
    }
}

TEST_F(VFRLanding, DownwindIsClearedPastAbeamTheThresholdWhenTheRunwayIsFree) {
    goal_.phase = CGoalVFRLanding::kDownwind;
    // Downwind runs opposite the landing direction: abeam the runway first, then out past
    // abeam the threshold on the approach side.
    placeAt(-0.3, 0.8);
    goal_.update();
    EXPECT_EQ(goal_.subgoal, nullptr) << "still abeam the runway";
    // At 0.1 nm out the distance into the runway is about -608 ft, so the aircraft has passed
    // abeam the threshold and the runway is claimed.
    placeAt(0.1, 0.8);
    goal_.update();
    EXPECT_EQ(instruction(goal_), std::vector<int>{3560});
    EXPECT_EQ(goal_.clearedToLand, 1);
    readBack(goal_);
    EXPECT_EQ(goal_.phase, CGoalVFRLanding::kBase);
}

TEST_F(VFRLanding, AnOccupiedRunwayExtendsTheDownwindAndSendsAroundAfterAMinute) {
    occupyRunway();
    goal_.phase = CGoalVFRLanding::kDownwind;
    placeAt(0.1, 0.8);
    goal_.update();
    EXPECT_EQ(instruction(goal_), std::vector<int>{3570});
    readBack(goal_);
    ASSERT_EQ(goal_.phase, CGoalVFRLanding::kExtendedDownwind);
    // The frame that ended the readback may already have counted toward the timer, so it is zeroed
    // to give the measurement a known start.
    goal_.extendDownwindTimer = 0.0f;
    float flown = 0.0f;
    // The go-around puts the goal into the transmit phase, which ends the loop. With half-second
    // frames that is after 60.5 seconds; the 120-second limit guards against a timer that never
    // fires.
    while (goal_.phase == CGoalVFRLanding::kExtendedDownwind && flown < 120.0f) {
        goal_.update();
        flown += kLandingFrame;
    }
    EXPECT_GT(flown, CGoalVFRLanding::kExtendedDownwindSeconds);
    EXPECT_LE(flown, CGoalVFRLanding::kExtendedDownwindSeconds + 2 * kLandingFrame);
    EXPECT_EQ(instruction(goal_), std::vector<int>{3540});
    readBack(goal_);
    EXPECT_EQ(goal_.phase, CGoalVFRLanding::kFlyToEntry);
    EXPECT_EQ(goal_.clearedToLand, 0);
}

// Walks final through three states of one goal: cleared and holding the runway, not yet cleared,
// and facing a runway held by the other aircraft.
TEST_F(VFRLanding, OnFinalAClearedAircraftHearsNothingAndAnOccupiedRunwaySendsItAround) {
    placeAt(1.0, 0.0);
    goal_.phase = CGoalVFRLanding::kFinal;
    goal_.clearedToLand = 1;
    site_.runwayUser = &plane_;
    goal_.update();
    EXPECT_EQ(goal_.subgoal, nullptr);
    EXPECT_EQ(goal_.phase, CGoalVFRLanding::kFinal);

    goal_.clearedToLand = 0;
    goal_.update();
    EXPECT_EQ(instruction(goal_), std::vector<int>{3560});
    readBack(goal_);
    EXPECT_EQ(goal_.phase, CGoalVFRLanding::kFinal);

    site_.runwayUser = &other_;
    goal_.clearedToLand = 0;
    goal_.update();
    EXPECT_EQ(instruction(goal_), std::vector<int>{3540});
    // After the readback the goal is back at the entry point, so the pilot has to report through
    // the pattern again.
    readBack(goal_);
    EXPECT_EQ(goal_.phase, CGoalVFRLanding::kFlyToEntry);
}

TEST_F(VFRLanding, AReportDuringAReadbackTakesEffectAfterIt) {
    goal_.phase = CGoalVFRLanding::kDownwind;
    placeAt(0.1, 0.8);
    goal_.update();
    ASSERT_EQ(goal_.phase, CATCGoal::kPhaseTransmit);
    // The report comes in while the clearance is still being said.
    pilotSays("trfn");
    goal_.update();
    // The report is taken from the queue while the goal is still waiting, but it only replaces the
    // saved phase, so kFinal appears after the readback in place of kBase.
    EXPECT_EQ(subscription_.pilotQueue.count(), 0);
    readBack(goal_);
    EXPECT_EQ(goal_.phase, CGoalVFRLanding::kFinal);
    EXPECT_EQ(goal_.status, CATCGoal::kRunning);
}

TEST_F(VFRLanding, AVectorRequestIsAnsweredWithTheHeadingToTheAirport) {
    placeAt(5.0, 3.0);
    pilotSays("rvta");
    goal_.update();
    const std::vector<int> said = instruction(goal_);
    // The size is asserted first because the next line reads phrase 0 of the subgoal directly.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_STREQ(dynamic_cast<CGoalTransmitWaitAck*>(goal_.subgoal)->transmission.phrases[0].tag, "vcwy");
    EXPECT_EQ(subscription_.pilotQueue.count(), 0);
    readBack(goal_);
    // The vector changes nothing in the sequence: the phase saved under the instruction is the one
    // that comes back.
    EXPECT_EQ(goal_.phase, CGoalVFRLanding::kFlyToEntry);
}

TEST_F(VFRLanding, TheWindowOffersFiveLinesAndCancelNeedsNoClearFrequency) {
    goaltesting::copyWindowArt();
    ScopedDesktop screen{640, 480};
    const std::vector<std::string> lines = {"Report entering downwind", "Report entering base", "Report entering final",
                                            "Request vector to airport", "Cancel landing"};
    EXPECT_EQ(offeredLines(goal_), lines);

    EventMessage choice;
    struct Case {
        int line;
        int phrase;  // what the pilot says on a clear frequency
    } cases[] = {{1, 3030}, {2, 3040}, {3, 3050}, {4, 3020}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        clearFrequencySpectrum();
        // Each line is tried twice, first refused on a busy frequency and then accepted on a clear
        // one, so the refusal is shown to depend on the frequency.
        busyFrequency();
        choice.setIntValue(c.line);
        EXPECT_EQ(goal_.receiveMessage(kATCWindowId, 0, choice), 0);
        clearFrequencySpectrum();
        EXPECT_EQ(goal_.receiveMessage(kATCWindowId, 0, choice), 1);
        // The spectrum was cleared just before, so the single transmission is the pilot's own; the
        // list counts from 1.
        ASSERT_EQ(transmissionsInProgress.count(), 1u);
        EXPECT_EQ(transmissionsInProgress.at(1)->phrases[0].phrase, c.phrase);
    }
    choice.setIntValue(6);
    EXPECT_EQ(goal_.receiveMessage(kATCWindowId, 0, choice), 0);
    clearFrequencySpectrum();
    busyFrequency();
    choice.setIntValue(5);
    EXPECT_EQ(goal_.receiveMessage(kATCWindowId, 0, choice), 1);
    EXPECT_EQ(goal_.status, CATCGoal::kFailed);
    // The one transmission left is the one that made the frequency busy.
    EXPECT_EQ(transmissionsInProgress.count(), 1u) << "cancelling says nothing";
}

// ---- the landing itself, both services ----

TEST_F(LandingTest, ALandingIsContactBelowThirtyKnotsAndOnlyTheAirportCounts) {
    // The speeds sit on either side of 50.67 ft/s: 51 is too fast and 50 counts. The AI row
    // repeats the off-airport landing and expects no message and no result.
    struct Case {
        const char* what;
        bool touching;
        double speed;
        bool onAirport, aiFlown;
        int status, returnValue;
        bool terminated;
    } cases[] = {
        {"airborne and slow", false, 20.0, true, false, CATCGoal::kRunning, 0, false},
        {"touching faster than 30 kt", true, 51.0, true, false, CATCGoal::kRunning, 0, false},
        {"slowed on the airport", true, 50.0, true, false, CATCGoal::kSucceeded, 1, false},
        {"slowed off the airport", true, 10.0, false, false, CATCGoal::kFailed, 2, true},
        {"an AI pilot off the airport", true, 10.0, false, true, CATCGoal::kRunning, 0, false},
    };
    for (const Case& c : cases)
        for (bool vfr : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (vfr ? " VFR" : " IFR"));
            std::unique_ptr<CATCGoal> goal(vfr ? static_cast<CATCGoal*>(new CGoalVFRLanding(&subscription_))
                                               : new CGoalIFRLanding(&subscription_));
            // The subscription is shared by the ten runs, so the result and the queue of the
            // previous goal are cleared first.
            subscription_.returnValue = 0;
            subscription_.controllerQueue.clear();
            plane_.touch(c.touching);
            plane_.setSpeed(c.speed);
            plane_.setAIFlown(c.aiFlown);
            // On the threshold, or 10 nm out: no clearance or go-around either way.
            placeAt(c.onAirport ? 0.0 : 10.0, 0.0);
            SPosition at = plane_.position();
            at.altitude = 0.0;
            plane_.setPosition(at);
            goal->update();
            EXPECT_EQ(goal->status, c.status);
            EXPECT_EQ(subscription_.returnValue, c.returnValue);
            // The count is asserted before front() is used, which needs a message in the queue.
            ASSERT_EQ(subscription_.controllerQueue.count(), c.terminated ? 1 : 0);
            if (c.terminated) {
                EXPECT_EQ(subscription_.controllerQueue.front().phrases[0].phrase, 1000);
            }
        }
}

// Saves one goal in the middle of an instruction and one between instructions, so the saved phase
// stack and the subgoal are covered as well as the plain fields.
TEST_F(LandingTest, TheGoalsSaveTheirFieldsAndDescribeTheirPhases) {
    CGoalVFRLanding vfr(&subscription_);
    vfr.phase = CGoalVFRLanding::kExtendedDownwind;
    vfr.extendDownwindTimer = 12.5f;
    vfr.clearedToLand = 1;
    subscription_.beginControllerMessageHere();
    subscription_.sayExtendDownwind();
    // This pushes the extended downwind phase onto the saved phases and creates the subgoal, which
    // is why count is expected to be 1 after loading.
    vfr.transmitAndWait();
    CGoalIFRLanding ifr(&subscription_);
    ifr.phase = CGoalIFRLanding::kMissedApproach;
    ifr.clearedToLand = 1;

    const std::string vfrText = writeToText(vfr, "goal");
    CGoalVFRLanding vfrBack;
    readFromText(vfrBack, vfrText, "goal");
    EXPECT_FLOAT_EQ(vfrBack.extendDownwindTimer, 12.5f);
    EXPECT_EQ(vfrBack.clearedToLand, 1);
    EXPECT_EQ(vfrBack.count, 1);
    EXPECT_EQ(vfrBack.phases[0], CGoalVFRLanding::kExtendedDownwind);
    ASSERT_NE(dynamic_cast<CGoalTransmitWaitAck*>(vfrBack.subgoal), nullptr);
    // Writing the loaded goal again must give identical text, which also catches a difference in
    // fields that are not compared one by one.
    EXPECT_EQ(writeToText(vfrBack, "goal"), vfrText);
    EXPECT_NE(vfrText.find("---- extendDownwindTimer ----"), std::string::npos);

    const std::string ifrText = writeToText(ifr, "goal");
    CGoalIFRLanding ifrBack;
    readFromText(ifrBack, ifrText, "goal");
    EXPECT_EQ(ifrBack.phase, CGoalIFRLanding::kMissedApproach);
    EXPECT_EQ(ifrBack.clearedToLand, 1);
    EXPECT_EQ(writeToText(ifrBack, "goal"), ifrText);

    StringList lines;
    vfr.describe(lines, 1);
    ifr.describe(lines, 0);
    std::vector<std::string> texts;
    // Four lines are expected: the VFR goal, its empty line, its subgoal one level deeper, and the
    // IFR goal.
    for (std::uint32_t i = 1; i <= lines.count(); ++i) texts.push_back(lines.at(i)->text());
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "(1: VFR Landing,transmit) ");
    EXPECT_EQ(texts[1], "") << "a phase of the base is followed by an empty line";
    // A match at position 0 means the line starts with this text; the rest of the subgoal's line
    // is left unchecked.
    EXPECT_EQ(texts[2].rfind("(2: Transmit Wait Ack,", 0), 0u);
    EXPECT_EQ(texts[3], "(0: IFR Landing,missed approach) ");
}
