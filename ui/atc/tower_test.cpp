/*
 * Drives a CGoalTower through requests, landings, handoffs and reminders, and checks the phrases
 * it says, the phase it goes on with and the state it leaves in the site and the subscription. A
 * shared fixture wires one airplane, one runway and one subscription together by raw pointers.
 * Tests queue a pilot request by its tag, run the tower for a frame and read the transmission goal
 * on top of its stack. Landings are stand-alone goals here, replaced by a scripted one that ends
 * on command. Derived fixtures add a transponder for the code reminders and a desktop for the
 * request menu.
 */
#include "ui/atc/tower.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/navdb/comm.h"
#include "core/radio/airwaves.h"
#include "core/radio/radiomanager.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/landinggoals.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"

namespace {

// Half a second serves both as the world's frame time and as the step of the radio transmissions,
// so the tower's timers and the spoken messages advance together. Times measured in the reminder
// tests are multiples of it.
constexpr float kTowerFrame = 0.5f;
const CFreq kTowerFreq(118.3, 1);

// An airplane whose AI pilot the test switches.
class TowerPlane : public CAirplane {
public:
    void setAIFlown(bool on) { aiPilotOn_ = on ? 1 : 0; }
};

// The site's list holds addresses of subscriptions that the tests own as members or locals. The
// fixture's subscription is destroyed before the site, so the list is emptied here, ahead of the
// base destructor.
class TowerSite : public CATCSite {
public:
    ~TowerSite() override { subscriptions.clear(); }
};

// A landing sequence that ends when the test says, with the result it is given.
class CScriptedLanding : public CATCGoal {
public:
    // Five bytes hold the four characters of the tag and the terminator, so the caller's buffer
    // needs at least that much room.
    void classTag(char* text) const override { std::snprintf(text, 5, "%s", "land"); }
    StringSB goalName() const override { return StringSB("Landing"); }
    // The result goes into the subscription before the status changes, because the tower reads
    // returnValue once the landing has succeeded. A negative finishWith keeps the landing running
    // frame after frame.
    void update() override {
        CATCGoal::update();
        if (finishWith < 0 || !subscription) return;
        subscription->returnValue = finishWith;
        status = kSucceeded;
    }
    // Static because the tower creates the landing through the registry, so a test holds no object
    // on which to set the result. The value outlives each landing and therefore has to be put back
    // to -1 after use.
    static int finishWith;
};
int CScriptedLanding::finishWith = -1;

// The transmission goal, and scripted landings under both landing tags.
class ScopedTowerRegistry {
public:
    // Swaps the global class registry for one with three goals and remembers the former one for
    // the destructor. Both landing tags give the same scripted class, so the tower's phase, not
    // the class, tells a VFR landing from an IFR one. Resetting finishWith keeps a result set in
    // one test from ending a landing in the next.
    ScopedTowerRegistry() : previous_(gZylInstance) {
        registry_.registerClass(category::goal, makeTag("tack"), &newObjectAs<CATCGoal, CGoalTransmitWaitAck>);
        registry_.registerClass(category::goal, makeTag("vfrl"), &newObjectAs<CATCGoal, CScriptedLanding>);
        registry_.registerClass(category::goal, makeTag("ifrl"), &newObjectAs<CATCGoal, CScriptedLanding>);
        gZylInstance = &registry_;
        CScriptedLanding::finishWith = -1;
    }
    ~ScopedTowerRegistry() { gZylInstance = previous_; }
    ScopedTowerRegistry(const ScopedTowerRegistry&) = delete;
    ScopedTowerRegistry& operator=(const ScopedTowerRegistry&) = delete;

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

// The number and tag of one spoken phrase, in a form that vectors can compare.
struct SPhrase {
    int id;
    std::string tag;
    bool operator==(const SPhrase& other) const { return id == other.id && tag == other.tag; }
};

// Lets a failed comparison print the phrases as number and tag instead of raw bytes. It sits in
// the same namespace as SPhrase, so the test framework finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const SPhrase& p) { return out << p.id << " '" << p.tag << "'"; }

// Copies just the first phraseCount entries, as the slots after them are not part of the message.
std::vector<SPhrase> phrasesOf(const CRadioTransmission& message) {
    std::vector<SPhrase> out;
    for (int i = 0; i < message.phraseCount; ++i) out.push_back({message.phrases[i].phrase, message.phrases[i].tag});
    return out;
}

// A north-pointing runway 4000 ft by 100 ft whose active end is its south one; the approach
// comes from the south. The ground is at sea level.
class TowerTest : public ::testing::Test {
protected:
    TowerTest() {
        world_.world().frameSeconds = kTowerFrame;

        runway_.base.pos = makePosition(36000.0, 0.0, 0.0);
        runway_.recip.pos = addVector(runway_.base.pos, SVector(0.0, 0.0, 4000.0));
        runway_.alongVector = SVector(0.0, 0.0, 1.0);
        runway_.acrossUnit = SVector(1.0, 0.0, 0.0);
        runway_.length = 4000.0f;
        runway_.width = 100.0f;
        site_.airport = new CAirport;
        site_.airport->facilityId = "XZVA";
        site_.activeRunway = &runway_;
        site_.activeEnd = &runway_.base;
        // The site's axis points from the active threshold back out along the approach, against
        // alongVector. An aircraft on approach therefore has a negative offset in placePlane but a
        // positive distance along this axis.
        site_.runwayAxis[2] = -1.0;
        site_.crossAxis[0] = 1.0;

        comm_->flags = CComm::kTower;
        subscription_.commRecord = comm_;
        subscription_.tunedFrequency = kTowerFreq;
        subscription_.site = &site_;
        subscription_.subscriber = &plane_;
        site_.subscriptions.push_back(&subscription_);
        plane_.setAircraftId("N123AB");
        placePlane(0.0, 0.0, 0.0);
    }
    // Cuts the links between members before they are destroyed in reverse order: the tower first,
    // then the subscription, the plane and later the site. Several tests leave runwayUser pointing
    // at a local airplane that no longer exists by now, so it is cleared as well.
    ~TowerTest() override {
        tower_.reset(nullptr);
        site_.runwayUser = nullptr;
        subscription_.subscriber = nullptr;
        subscription_.site = nullptr;
    }

    void addComm(std::uint32_t flags, double mhz) {
        auto* comm = new CComm;
        comm->flags = flags;
        comm->frequencies[0].setMHz(mhz);
        site_.airport->comms.append(comm);
    }
    // The list counts from 1. Each record is released while the list can still reach it, and then
    // the list is emptied. Tests with several cases call this first so that one case's frequencies
    // don't carry over into the next.
    void clearComms() {
        CCommList& comms = site_.airport->comms;
        for (std::uint32_t i = 1; i <= comms.count(); ++i) comms.at(i)->release();
        comms.removeAll();
    }
    // Feet beside, up and along the runway from the active threshold.
    void placePlane(double across, double up, double along) {
        plane_.setPosition(addVector(runway_.base.pos, SVector(across, up, along)));
    }
    // Gives a case a fresh tower on the same subscription. The tower takes its serviceFlags from
    // the comm record during reset, so a test that changes comm_->flags has to do so before this
    // call, while a phase set by hand has to follow it.
    void start() {
        tower_.clear();
        subscription_.controllerQueue.clear();
        tower_.reset(&subscription_);
    }
    void request(const char* tag) { goaltesting::queuePilotReply(subscription_, tag); }
    // The running transmission goal, or null when the tower has no subgoal or runs another kind,
    // such as a landing.
    CGoalTransmitWaitAck* waiting() const { return dynamic_cast<CGoalTransmitWaitAck*>(tower_.subgoal); }
    // What the tower says and waits for; nothing when it waits for nothing.
    std::vector<SPhrase> said() const { return waiting() ? phrasesOf(waiting()->transmission) : std::vector<SPhrase>{}; }
    // The phase the tower goes on with once its transmission is read back.
    int nextPhase() const { return tower_.phase == CATCGoal::kPhaseTransmit ? tower_.phases[tower_.count - 1] : tower_.phase; }
    // Runs frames, reading every instruction back, until the tower waits for nothing.
    void readBack(int frames = 40) {
        for (int i = 0; i < frames && waiting(); ++i) {
            if (waiting()->phase == CGoalTransmitWaitAck::kWaitForReadback && subscription_.pilotQueue.isEmpty())
                request("rdbk");
            frame();
        }
    }
    // One frame of the program: the tower acts first, then the radio time moves on. Tests that
    // call tower_.update() alone leave the radio clock standing, so a message just started stays
    // at its beginning.
    void frame() {
        tower_.update();
        advanceTransmissions(kTowerFrame);
    }

    goaltesting::ScopedSpectrum spectrum_;
    goaltesting::ScopedATCVoices voices_;
    ScopedSituation world_;
    // Declared ahead of tower_, so the goal classes are registered before the tower exists and
    // stay so until it is destroyed.
    ScopedTowerRegistry registry_;
    CRunway runway_{nullptr};
    TowerSite site_;
    CComm* comm_ = new CComm;  // released by the subscription
    TowerPlane plane_;
    CATCSubscription subscription_;
    CGoalTower tower_;
};

}  // namespace

// The runway is 100 ft wide, so its edge lies 50 ft from the centerline: 0 across is on it and 150
// across is beside it. At 600 across and 2000 along the aircraft is nowhere near the threshold, so
// it goes to ground. Holding short is silent, while an aircraft already on an occupied runway is
// refused aloud.
TEST_F(TowerTest, TakeoffRequestsClearHoldOrHandTheAircraftOver) {
    TowerPlane other;
    struct Case {
        const char* name;
        double across, along;
        bool runwayTaken;
        std::vector<SPhrase> words;
        int phase;
    } cases[] = {
        {"on the runway", 0.0, 300.0, false, {{3500, "gtto"}}, CGoalTower::kTakeoff},
        {"on the runway, held by another", 0.0, 300.0, true, {{1080, "ngtv"}, {2540, "txca"}}, CGoalTower::kIdle},
        {"short of the runway", 150.0, -50.0, false, {{3500, "gtto"}}, CGoalTower::kTakeoff},
        {"short of the runway, held by another", 150.0, -50.0, true, {}, CGoalTower::kHoldShort},
        {"far from its start", 600.0, 2000.0, false, {}, CGoalTower::kHandoffGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        site_.runwayUser = c.runwayTaken ? &other : nullptr;
        placePlane(c.across, 0.0, c.along);
        request("tkof");
        tower_.update();
        EXPECT_TRUE(subscription_.pilotQueue.isEmpty());
        EXPECT_EQ(said(), c.words);
        EXPECT_EQ(nextPhase(), c.phase);
        // A clearance takes the runway for the aircraft in the same update. Every other answer
        // leaves the holder as it was, whether that is another airplane or nobody.
        EXPECT_EQ(site_.runwayUser, c.runwayTaken ? &other : (c.phase == CGoalTower::kTakeoff ? &plane_ : nullptr));
    }
    // The handoff to ground follows in the next frame.
    tower_.update();
    // The airport has no ground record here, so the words end the service without naming a
    // frequency to contact.
    EXPECT_EQ(said(), (std::vector<SPhrase>{{1000, "trmd"}, {1060, "gddy"}}));
}

TEST_F(TowerTest, RequestsRepeatedWhileTheTowerWaitsStayQueuedOnceItsStackIsFull) {
    TowerPlane other;
    start();
    site_.runwayUser = &other;
    placePlane(0.0, 0.0, 300.0);
    // Each refusal puts one more message on the goal stack. As the radio clock stands still, none
    // of them finishes, so the stack fills after kCapacity requests and the remaining two stay in
    // the pilot queue instead of being lost.
    for (int i = 0; i < CGoalStack::kCapacity + 2; ++i) {
        request("tkof");
        tower_.update();
    }
    EXPECT_EQ(tower_.count, CGoalStack::kCapacity);
    EXPECT_EQ(subscription_.pilotQueue.count(), 2) << "the requests with no room left wait";
}

TEST_F(TowerTest, AnAircraftHeldShortIsClearedOnceTheRunwayIsFree) {
    TowerPlane other;
    start();
    site_.runwayUser = &other;
    placePlane(150.0, 0.0, -50.0);
    request("tkof");
    // Five frames show that the hold lasts and stays silent while the runway is taken. Once it is
    // free, the clearance comes from the waiting phase itself, without a second request from the
    // pilot.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(tower_.phase, CGoalTower::kHoldShort);
    EXPECT_EQ(waiting(), nullptr);
    site_.runwayUser = nullptr;
    frame();
    EXPECT_EQ(said(), (std::vector<SPhrase>{{3500, "gtto"}}));
    EXPECT_EQ(nextPhase(), CGoalTower::kTakeoff);
    EXPECT_EQ(site_.runwayUser, &plane_);
}

// The ground is at sea level, so the position's height is also the height above ground: 900 ft
// keeps the takeoff phase and 1100 ft ends it. The first frame above the limit just changes the
// phase, and the next one speaks. An AI-flown airplane isn't sent to departure even where a
// departure frequency exists.
TEST_F(TowerTest, ADepartureAboveAThousandFeetIsHandedToDeparture) {
    struct Case {
        const char* name;
        bool aiFlown, departure;
        std::vector<SPhrase> words;
    } cases[] = {
        {"with departure control", false, true, {{2510, "cdep"}, {1060, "gddy"}}},
        {"without departure control", false, false, {{1000, "trmd"}, {1060, "gddy"}}},
        {"AI-flown", true, true, {{1000, "trmd"}, {7520, "rown"}, {1060, "gddy"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearComms();
        if (c.departure) addComm(CComm::kDeparture, 124.5);
        plane_.setAIFlown(c.aiFlown);
        start();
        tower_.phase = CGoalTower::kTakeoff;
        placePlane(0.0, 900.0, 6000.0);
        plane_.setVelocityWorld(SVector(0.0, 10.0, 150.0));
        frame();
        EXPECT_EQ(tower_.phase, CGoalTower::kTakeoff) << "not yet";
        placePlane(0.0, 1100.0, 7000.0);
        frame();
        EXPECT_EQ(tower_.phase, CGoalTower::kHandoffTakeoff);
        frame();
        EXPECT_EQ(said(), c.words);
        EXPECT_EQ(nextPhase(), CGoalTower::kIdle);
    }
}

TEST_F(TowerTest, ALandedAircraftIsHandedToGroundUnlessTheTowerIsGroundToo) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        bool groundRecord;
        std::vector<SPhrase> words;
    } cases[] = {
        {"ground on the tower's frequency", CComm::kTower | CComm::kGround, true, {}},
        {"with a ground frequency", CComm::kTower, true, {{2510, "cgnd"}, {1060, "gddy"}}},
        {"without one", CComm::kTower, false, {{1000, "trmd"}, {1060, "gddy"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearComms();
        if (c.groundRecord) addComm(CComm::kGround, 121.85);
        comm_->flags = c.flags;
        start();
        EXPECT_EQ(tower_.serviceFlags, c.flags);
        tower_.phase = CGoalTower::kHandoffGround;
        // When the tower's own record carries the ground bit there is nobody else to contact, so
        // the phase goes straight to kIdle without a word, even though the airport lists a ground
        // frequency.
        frame();
        EXPECT_EQ(said(), c.words);
        EXPECT_EQ(nextPhase(), CGoalTower::kIdle);
        EXPECT_TRUE(subscription_.controllerQueue.isEmpty());
    }
}

// The middle of the 4000 ft runway is 2000 ft from the threshold. At 2500 along and 200 across, a
// speed of 5 ends the roll, while 1500 along or a speed of 20 does not. Passing the far end at
// 4100 frees the runway but keeps the takeoff phase, since the aircraft may still be climbing out.
TEST_F(TowerTest, TheTakeoffRollEndsOnTheGroundOffTheRunwayPastItsMiddle) {
    struct Case {
        double across, along, speed;
        int phase;
        bool runwayHeld;
    } cases[] = {
        {0.0, 2500.0, 5.0, CGoalTower::kTakeoff, true},          // still on the runway
        {200.0, 2500.0, 5.0, CGoalTower::kHandoffGround, true},  // turned off past the middle
        {200.0, 1500.0, 5.0, CGoalTower::kTakeoff, true},        // off before the middle
        {200.0, 2500.0, 20.0, CGoalTower::kTakeoff, true},       // still rolling
        {0.0, 4100.0, 100.0, CGoalTower::kTakeoff, false},       // past the end: the runway is free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.across) + " " + std::to_string(c.along) + " " + std::to_string(c.speed));
        start();
        site_.runwayUser = &plane_;
        tower_.phase = CGoalTower::kTakeoff;
        placePlane(c.across, 0.0, c.along);
        plane_.setVelocityWorld(SVector(0.0, 0.0, c.speed));
        tower_.update();
        EXPECT_EQ(tower_.phase, c.phase);
        EXPECT_EQ(site_.runwayUser == &plane_, c.runwayHeld);
    }
}

TEST_F(TowerTest, ATransitGetsAUniqueTransponderCode) {
    CATCSubscription other;
    site_.subscriptions.push_back(&other);
    other.desiredSquawkCode = 4523;
    // Both subscriptions start with 4523, so the new code has to differ from the aircraft's old
    // one and from the one the other aircraft holds. Repeating the request gives a clash twenty
    // chances to show.
    for (int i = 0; i < 20; ++i) {
        start();
        subscription_.desiredSquawkCode = 4523;
        request("rqto");
        tower_.update();
        ASSERT_EQ(said(), (std::vector<SPhrase>{{3520, "thru"}}));
        EXPECT_EQ(nextPhase(), CGoalTower::kIdle);
        EXPECT_NE(subscription_.desiredSquawkCode, 4523);
        EXPECT_FALSE(subscription_.squawkIsInvalid(subscription_.desiredSquawkCode));
    }
    // The other subscription is a local that ends with this function, so its address has to come
    // off the site's list here.
    site_.subscriptions.pop_back();
}

// The landing goal isn't started on its own: the approach instruction runs first, with the landing
// phase waiting beneath it on the stack. Reading the instruction back uncovers the landing. The
// runway's pattern letter decides the second phrase, here the one for 'R'.
TEST_F(TowerTest, AVFRLandingRequestStartsTheVFRLandingUnderTheApproachInstruction) {
    subscription_.vfr = 1;
    runway_.pattern = 'R';
    start();
    placePlane(2000.0, 1500.0, -20000.0);
    request("tapp");
    tower_.update();
    EXPECT_EQ(said(), (std::vector<SPhrase>{{3530, "appr"}, {3080, "rtpt"}}));
    EXPECT_EQ(nextPhase(), CGoalTower::kVFRLanding);
    readBack();
    EXPECT_EQ(tower_.phase, CGoalTower::kVFRLanding);
    EXPECT_NE(dynamic_cast<CScriptedLanding*>(tower_.subgoal), nullptr);
}

TEST_F(TowerTest, TheProgramsLandingSequencesStartFromTheirFirstPhase) {
    // Takes the place of the fixture's registry for this test, so the landing tags create the
    // program's own sequences instead of the scripted one.
    goaltesting::ScopedGoalRegistry program;
    struct Case {
        int vfr;
        double across, up, along;
        int towerPhase, landingPhase;
    } cases[] = {
        {1, 2000.0, 1500.0, -20000.0, CGoalTower::kVFRLanding, CGoalVFRLanding::kFlyToEntry},
        {0, 0.0, 1500.0, -20000.0, CGoalTower::kIFRLanding, CGoalIFRLanding::kOnFinal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vfr);
        subscription_.vfr = c.vfr;
        start();
        placePlane(c.across, c.up, c.along);
        request("tapp");
        tower_.update();
        readBack();
        EXPECT_EQ(tower_.phase, c.towerPhase);
        ASSERT_NE(tower_.subgoal, nullptr);
        EXPECT_EQ(tower_.subgoal->phase, c.landingPhase);
        EXPECT_EQ(tower_.subgoal->subscription, &subscription_);
        if (c.vfr) {
            EXPECT_NE(dynamic_cast<CGoalVFRLanding*>(tower_.subgoal), nullptr);
        } else {
            auto* ifr = dynamic_cast<CGoalIFRLanding*>(tower_.subgoal);
            ASSERT_NE(ifr, nullptr);
            // The approach instruction is not a landing clearance, so the IFR sequence starts
            // uncleared.
            EXPECT_EQ(ifr->clearedToLand, 0);
        }
    }
}

// Distances are in nautical miles and turned into feet, with the along distance negated so that a
// positive number lies out on the approach. The allowed angle off the runway axis falls between 19
// and 21 degrees: 3 nm times the tangent of 21 degrees is 1.1516 nm, and of 19 degrees 1.0330 nm.
// Less than a mile out, or beyond the threshold, the request is refused even when lined up.
TEST_F(TowerTest, IFRLandingRequestsOutsideTheFinalApproachAreSentAround) {
    constexpr double kNm = 6076.0;
    struct Case {
        const char* name;
        double acrossNm, alongNm;
        bool approachRecord;
        std::vector<SPhrase> words;
        int phase;
    } cases[] = {
        {"on final", 0.5, 3.0, false, {{3530, "appr"}}, CGoalTower::kIFRLanding},
        {"inside a mile", 0.0, 0.9, false, {{3590, "miss"}}, CGoalTower::kIdle},
        {"over the threshold", 0.0, 0.0, false, {{3590, "miss"}}, CGoalTower::kIdle},
        {"beyond the runway", 0.0, -3.0, false, {{3590, "miss"}}, CGoalTower::kIdle},
        {"21 degrees off", 1.1516, 3.0, false, {{3590, "miss"}}, CGoalTower::kIdle},
        {"19 degrees off", 1.0330, 3.0, false, {{3530, "appr"}}, CGoalTower::kIFRLanding},
        {"inside a mile with approach control", 0.0, 0.5, true, {{3590, "miss"}, {2510, "capp"}, {1060, "gddy"}},
         CGoalTower::kIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearComms();
        if (c.approachRecord) addComm(CComm::kApproach, 125.0);
        subscription_.vfr = 0;
        start();
        placePlane(c.acrossNm * kNm, 2000.0, -c.alongNm * kNm);
        request("tapp");
        tower_.update();
        EXPECT_EQ(said(), c.words);
        EXPECT_EQ(nextPhase(), c.phase);
        readBack();
        if (c.phase == CGoalTower::kIFRLanding)
            EXPECT_NE(dynamic_cast<CScriptedLanding*>(tower_.subgoal), nullptr);
        else
            EXPECT_EQ(tower_.subgoal, nullptr) << "no landing starts";
    }
}

// Result 1 means landed: the handoff is spoken in the same update and the ATIS letter is taken
// from the hour, so 14:30 gives 'A' + 14, which is 'O'. Result 2 returns the tower to idle
// silently and leaves the ATIS code at 0. Either way returnValue is cleared, so the result isn't
// read twice.
TEST_F(TowerTest, TheLandingsResultDecidesWhatFollows) {
    struct Case {
        int result;
        std::vector<SPhrase> words;  // a landed aircraft goes to ground at once
        char atis;
    } cases[] = {{1, {{1000, "trmd"}, {1060, "gddy"}}, 'A' + 14}, {2, {}, 0}};
    world_.world().situationTime.setTime(14, 30, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        subscription_.atisCode = 0;
        subscription_.vfr = 1;
        start();
        placePlane(2000.0, 1500.0, -20000.0);
        request("tapp");
        tower_.update();
        readBack();
        ASSERT_EQ(tower_.phase, CGoalTower::kVFRLanding);
        CScriptedLanding::finishWith = c.result;
        tower_.update();
        CScriptedLanding::finishWith = -1;
        EXPECT_EQ(said(), c.words);
        EXPECT_EQ(nextPhase(), CGoalTower::kIdle);
        EXPECT_EQ(subscription_.atisCode, c.atis);
        EXPECT_EQ(subscription_.returnValue, 0);
    }
}

// Traffic still waiting to be called out must not take the landing's result for its answer.
TEST_F(TowerTest, ALandingsResultIsNotTakenForATrafficAnswer) {
    world_.world().situationTime.setTime(9, 0, 0, 0);
    subscription_.vfr = 0;
    start();
    // Without flight following the tower would have no traffic question to confuse with the
    // result, and the checks below would prove nothing.
    ASSERT_EQ(tower_.useFlightFollowing, 1);
    placePlane(2000.0, 1500.0, -20000.0);
    tower_.checkTrafficTimer = 0.0f;
    tower_.trafficCount = 1;
    tower_.nextTraffic = 0;
    tower_.trafficInfo[0].id = 7;
    // Builds by hand the stack a landing request leaves behind: kIdle to return to, the landing
    // phase on top and a running landing goal. This skips the approach instruction, whose frames
    // could use up the traffic prepared above.
    tower_.push(CGoalTower::kIdle, nullptr);
    tower_.phase = CGoalTower::kIFRLanding;
    tower_.subgoal = makeGoal(makeTag("ifrl"));
    tower_.subgoal->reset(&subscription_);
    CScriptedLanding::finishWith = 1;
    tower_.update();
    CScriptedLanding::finishWith = -1;
    // The letter for nine o'clock, 'J', proves that the tower read the result as a landing. The
    // two traffic counters still at 0 show that the advisory didn't take the same value as its
    // answer.
    EXPECT_EQ(subscription_.atisCode, 'A' + 9);
    EXPECT_EQ(tower_.knownTrafficCount, 0);
    EXPECT_EQ(tower_.nextTraffic, 0);
}

// returnValue is shared by the goals on the subscription, so the tower may consume it just while a
// landing of its own is running. In kIdle the value has to stay for its real reader.
TEST_F(TowerTest, AnAnswerOutsideALandingIsLeftToWhoeverAskedForIt) {
    start();
    subscription_.returnValue = 1;
    tower_.update();
    EXPECT_EQ(tower_.phase, CGoalTower::kIdle);
    EXPECT_EQ(subscription_.returnValue, 1);
}

// With no subgoal the tower is the last one that could understand a request, so an unknown one is
// taken off the queue and dropped. While a subgoal runs, the request stays, because the subgoal
// may be the one it is meant for.
TEST_F(TowerTest, UnknownRequestsWaitWhileASubGoalRunsAndGoOtherwise) {
    start();
    request("zzzz");
    tower_.update();
    EXPECT_TRUE(subscription_.pilotQueue.isEmpty());
    placePlane(0.0, 0.0, 300.0);
    request("tkof");
    tower_.update();  // the clearance waits for its readback
    ASSERT_NE(waiting(), nullptr);
    request("zzzz");
    tower_.update();
    EXPECT_EQ(subscription_.pilotQueue.count(), 1);
}

namespace {

// The test's vehicle gets a radio manager with a transponder on unit 1.
class TowerSquawkTest : public TowerTest {
protected:
    TowerSquawkTest() {
        // Reading the plane's text creates its parts through this maker, so the maker has to exist
        // before the read. The radio manager comes into being there, and the transponder can be
        // added to it just afterwards.
        ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle& v) -> CVehiclePart* {
            return tag == makeTag("rdmn") ? makeRadioManagerPart(tag, v) : nullptr;
        });
        readFromText(plane_, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        readFromText(transponder_, "<bgno>\n<uNum>\n1\n<endo>\n", "sveh");
        transponder_.setActive(1);
        transponder_.setOperatingMode(CTransponder::kAltitude);
        transponder_.setCode(1200);
        radioManagerOf(&plane_)->addRadio(&transponder_);
        subscription_.desiredSquawkCode = 4521;
    }
    // Seconds of each reminder within the time given.
    std::vector<float> remindersOver(float seconds) {
        std::vector<float> at;
        for (float t = 0.0f; t < seconds; t += kTowerFrame) {
            const bool before = waiting() != nullptr;
            tower_.update();
            if (!before && waiting() && waiting()->transmission.phrases[0].phrase == 1070) at.push_back(t);
            if (waiting() && waiting()->phase == CGoalTransmitWaitAck::kWaitForReadback &&
                subscription_.pilotQueue.isEmpty())
                request("rdbk");
            advanceTransmissions(kTowerFrame);
        }
        return at;
    }

    CTransponder transponder_;
};

}  // namespace

TEST_F(TowerSquawkTest, AWrongCodeAboveFiveHundredFeetIsRemindedFourTimesThenRadarContact) {
    ASSERT_EQ(subscription_.transponderCode(), 1200);
    start();
    placePlane(0.0, 600.0, -20000.0);
    // Four reminders about 20 seconds apart fit well inside 150 seconds with room for more, so a
    // count of four shows the limit at work and not the end of the time.
    const std::vector<float> at = remindersOver(150.0f);
    ASSERT_EQ(at.size(), 4u);
    for (std::size_t i = 1; i < at.size(); ++i) {
        // Times are multiples of 0.5, and the gap has to be above 20 and below 21 seconds, so 20.5
        // is the one value that passes: the first frame after the interval has run out.
        EXPECT_GT(at[i] - at[i - 1], CGoalTower::kSquawkNagSeconds);
        EXPECT_LT(at[i] - at[i - 1], CGoalTower::kSquawkNagSeconds + 2 * kTowerFrame);
    }
    EXPECT_EQ(tower_.squawkNagging, 4);
    tower_.update();
    EXPECT_TRUE(subscription_.controllerQueue.isEmpty()) << "no contact while the code is wrong";
    transponder_.setCode(4521);
    tower_.update();
    ASSERT_FALSE(subscription_.controllerQueue.isEmpty());
    EXPECT_EQ(subscription_.controllerQueue.front().phrases[0].phrase, 1140);
    EXPECT_EQ(tower_.squawkNagging, 0);
}

TEST_F(TowerSquawkTest, AnAIPilotTakingOverEndsTheRemindersWithRadarContact) {
    start();
    placePlane(0.0, 3000.0, -20000.0);
    // With 20.5 seconds between reminders, one at the very start would leave time for a second
    // within 25 seconds. A single one therefore also shows that the first isn't given at once.
    ASSERT_EQ(remindersOver(25.0f).size(), 1u);
    plane_.setAIFlown(true);
    tower_.update();
    ASSERT_FALSE(subscription_.controllerQueue.isEmpty());
    EXPECT_STREQ(subscription_.controllerQueue.front().phrases[0].tag, "radr");
    EXPECT_EQ(tower_.squawkNagging, 0);
}

// Each case differs from a reminding one in a single condition, with -1 standing for no assigned
// code. Sixty seconds would hold at least two reminders. The empty controller queue shows that
// radar contact isn't announced either when no reminder came before it.
TEST_F(TowerSquawkTest, NoRemindersLowOrWithTheRightCodeOrWithoutAnAssignedOne) {
    struct Case {
        const char* name;
        double height;
        int code, assigned;
        bool aiFlown;
    } cases[] = {
        {"below 500 ft", 450.0, 1200, 4521, false},
        {"right code", 3000.0, 4521, 4521, false},
        {"no code assigned", 3000.0, 1200, -1, false},
        {"AI-flown", 3000.0, 1200, 4521, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transponder_.setCode(c.code);
        subscription_.desiredSquawkCode = c.assigned;
        plane_.setAIFlown(c.aiFlown);
        start();
        placePlane(0.0, c.height, -20000.0);
        EXPECT_TRUE(remindersOver(60.0f).empty());
        EXPECT_TRUE(subscription_.controllerQueue.isEmpty());
    }
}

namespace {

class TowerWindowTest : public TowerTest {
protected:
    TowerWindowTest() { goaltesting::copyWindowArt(); }
    // Saves the global setting and puts it back after the test, as the tests below change it.
    const ScopedValue<int> serviceNames_{showServiceNames};
    CATCWindow* window() const { return findDesktopWindow<CATCWindow>(kATCWindowId); }
    // Reads the labels lab0 to lab7 and leaves out the blank ones, so the result is the visible
    // lines from top to bottom.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int i = 0; i < 8; ++i) {
            char id[5];
            std::snprintf(id, sizeof id, "lab%d", i);
            const std::string text = textOf(window()->findById(makeTag(id)));
            if (!text.empty()) out.push_back(text);
        }
        return out;
    }
    // Sends the tower what the window would send for a chosen line. Lines count from 1, and -1
    // closes the menu without a request. The return value tells whether the choice was taken.
    int choose(int value) {
        EventMessage message;
        message.setIntValue(value);
        return tower_.receiveMessage(kATCWindowId, 0, message);
    }

    ScopedDesktop screen_{640, 480};
};

}  // namespace

TEST_F(TowerWindowTest, TheRequestsDependOnTheHeightAndTheGroundBit) {
    showServiceNames = 0;
    struct Case {
        const char* name;
        double height;
        std::uint32_t flags;
        std::vector<std::string> rows;
        std::vector<std::string> tags;
    } cases[] = {
        {"airborne", 100.0, CComm::kTower | CComm::kGround,
         {"Request cross through airspace", "Request approach for landing"}, {"rqto", "tapp"}},
        {"on the ground with ground service", 99.0, CComm::kTower | CComm::kGround,
         {"At the terminal.  Request taxi to runway", "At the runway.  Request taxi to terminal", "Radio check",
          "Altimeter setting", "Request takeoff clearance."},
         {"rxir", "rxtt", "rdck", "ralt", "tkof"}},
        {"on the ground", 99.0, CComm::kTower, {"Request takeoff clearance."}, {"tkof"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comm_->flags = c.flags;
        start();
        placePlane(0.0, c.height, -5000.0);
        tower_.offerChoices();
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(choose(static_cast<int>(c.tags.size()) + 1), 0) << "a line the menu lacks";
        for (std::size_t i = 0; i < c.tags.size(); ++i) {
            // The previous choice is still being transmitted and would make the frequency busy, so
            // the next one would be refused.
            clearFrequencySpectrum();
            ASSERT_EQ(choose(static_cast<int>(i) + 1), 1);
            ASSERT_EQ(transmissionsInProgress.count(), 1u);
            const CRadioTransmission& sent = *transmissionsInProgress.at(1);
            EXPECT_EQ(sent.pilotWasSender, 1);
            EXPECT_STREQ(sent.phrases[0].tag, c.tags[i].c_str());
        }
        EXPECT_EQ(choose(-1), 1);
        // The tower keeps a window that is already open, so the next case needs this one gone to
        // get a menu of its own.
        delete window();
    }
}

TEST_F(TowerWindowTest, ABusyFrequencyKeepsTheRequestAndTheWindow) {
    start();
    tower_.offerChoices();
    ASSERT_NE(window(), nullptr);
    // Sent on the tower's frequency from the plane's own position, so the pilot is sure to hear it
    // and the frequency counts as busy. The refused choice must not add a second transmission.
    CRadioTransmission other;
    other.frequency = kTowerFreq;
    other.position = plane_.position();
    transmit(other);
    EXPECT_EQ(choose(1), 0);
    EXPECT_EQ(transmissionsInProgress.count(), 1u);
    tower_.offerChoices();
    EXPECT_NE(window(), nullptr) << "one window at a time";
    delete window();
}

TEST_F(TowerWindowTest, TheSiteNameHeadsTheRequestsWhileTheSettingIsOn) {
    for (const int on : {1, 0}) {
        SCOPED_TRACE(on);
        showServiceNames = on;
        start();
        tower_.offerChoices();
        ASSERT_NE(window(), nullptr);
        const std::vector<std::string> expected =
            on ? std::vector<std::string>{"XZVA Tower", "Request takeoff clearance."}
               : std::vector<std::string>{"Request takeoff clearance."};
        EXPECT_EQ(rows(), expected);
        delete window();
    }
}

// While a subgoal runs, offerChoices passes to it. The transmission goal opens a window once its
// message is out and a readback is due, and that window belongs to the goal and not to the tower.
TEST_F(TowerWindowTest, ARunningSubGoalOffersItsOwnChoices) {
    start();
    placePlane(0.0, 0.0, 300.0);
    request("tkof");
    tower_.update();
    ASSERT_NE(waiting(), nullptr);
    tower_.offerChoices();
    EXPECT_EQ(window(), nullptr) << "the clearance is not said yet";
    // No readback is queued here, so the goal can't finish and waiting() stays non-null throughout
    // the loop.
    for (int i = 0; i < 20 && waiting()->phase != CGoalTransmitWaitAck::kWaitForReadback; ++i) frame();
    tower_.offerChoices();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->showsGoal(waiting()));
    delete window();
}

TEST_F(TowerTest, TheStreamKeepsTheTowersFields) {
    start();
    tower_.phase = CGoalTower::kHoldShort;
    tower_.squawkTimer = 12.5f;
    tower_.squawkNagging = 3;
    tower_.serviceFlags = CComm::kTower | CComm::kGround;
    const std::string text = writeToText(tower_);
    for (const char* tag : {"<timr>", "<nagn>", "<srvc>"}) EXPECT_NE(text.find(tag), std::string::npos) << tag;
    CGoalTower back;
    readFromText(back, text);
    EXPECT_EQ(back.phase, CGoalTower::kHoldShort);
    EXPECT_FLOAT_EQ(back.squawkTimer, 12.5f);
    EXPECT_EQ(back.squawkNagging, 3);
    EXPECT_EQ(back.serviceFlags, CComm::kTower | CComm::kGround);
    // Writing the restored tower again must give the same text, which also covers the inherited
    // fields that aren't compared one by one.
    EXPECT_EQ(writeToText(back), text);
}

TEST_F(TowerTest, TheDescriptionNamesTheTowersPhasesAndMarksOthers) {
    struct Case {
        int phase;
        std::vector<std::string> lines;
    } cases[] = {
        {CGoalTower::kHoldShort, {"(1: Tower,Hold short of active) "}},
        {CGoalTower::kIFRLanding, {"(1: Tower,?\?\?) ", ""}},
        {CGoalTower::kGoodDay, {"(1: Tower,goodday) "}},
    };
    for (const Case& c : cases) {
        tower_.phase = c.phase;
        StringList list;
        tower_.describe(list, 1);
        std::vector<std::string> lines;
        for (std::uint32_t i = 1; i <= list.count(); ++i) lines.push_back(list.at(i)->text());
        EXPECT_EQ(lines, c.lines) << c.phase;
    }
}
