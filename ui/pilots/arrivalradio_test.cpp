// The arrival goals' calls on a real COM 1 radio: tuning subscribes the aircraft to the
// destination's facilities, and the calls wait in the radio's outbound queue.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/radio/commradio.h"
#include "ui/atc/atcmanager.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/approachgoals.h"
#include "ui/pilots/arrivegoal.h"
#include "ui/pilots/pilotlanding.h"
#include "ui/pilots/pilotradio.h"
#include "ui/pilots/taxigoals.h"
#include "ui/pilots/testing/pilot_testing.h"

namespace {

// The radios reach the program's ATC manager while it lives.
class ScopedArrivalATCLink {
public:
    // setRadioATCLink hands back the link it replaces. The destructor puts that one back, so a
    // test leaves the global link as it found it.
    ScopedArrivalATCLink() : previous_(setRadioATCLink(&link_)) {}
    ~ScopedArrivalATCLink() { setRadioATCLink(previous_); }
    // A copy would restore the previous link a second time, possibly while the original is still
    // in use.
    ScopedArrivalATCLink(const ScopedArrivalATCLink&) = delete;
    ScopedArrivalATCLink& operator=(const ScopedArrivalATCLink&) = delete;

private:
    CATCRadioLink link_;
    CRadioATCLink* previous_;
};

// Gives each test a routed pilot whose flight info is shared by the goals under test. Tests add
// the facilities they need with destinationComm(), run a goal for one or more updates, and compare
// the facility tuned and the phrases queued on COM 1.
class ArrivalRadioTest : public ::testing::Test {
protected:
    ArrivalRadioTest() {
        pilot_ = world_.routedPilot();
        info_ = pilot_->flightInfo;
        // CPilotArrive::init() sets this too, but the landing and approach goals are also run here
        // without an arrival around them.
        info_->currentSite = world_.destinationSite;
        // On XZKR's apron, within radio range of its facilities.
        world_.plane.setPosition(pilottesting::fieldPoint(60.0 * pilottesting::kFeetPerMile + 500.0, -300.0));
    }
    // A comm record of XZKR's, owned by the airport.
    void destinationComm(std::uint32_t type, double mhz) {
        // Handed over as a raw pointer: the airport's list takes it, so nothing here deletes it.
        // It is placed at the airport itself, which keeps it within range of the aircraft on the
        // apron.
        auto* comm = new CComm;
        comm->flags = type;
        comm->airportKey = world_.destination->key;
        comm->frequencies[0].setMHz(mhz);
        comm->position = world_.destination->position();
        world_.destination->comms.append(comm);
    }
    // The first phrase of each call COM 1 has queued, oldest first; the queue is emptied.
    std::vector<int> calls() {
        std::vector<int> ids;
        CRadioTransmission message;
        while (!world_.com1->outgoingQueue().isEmpty()) {
            world_.com1->outgoingQueue().pop(message);
            // A transmission without phrases leaves no trace in the result, though it is still
            // removed from the queue.
            if (message.phraseCount > 0) ids.push_back(message.phrases[0].phrase);
        }
        return ids;
    }
    // Queues a one-phrase transmission as if it had been received. A nonzero `readback` makes the
    // arrival answer through a CPilotTransmitWaitAck sub-goal instead of just dropping the
    // message.
    void controllerSays(const char* tag, int readback) {
        CRadioTransmission message;
        message.phraseCount = 1;
        // Copies exactly four characters and no terminator. The tag must therefore have four
        // characters, and the fresh message must already hold a zero after them, because
        // CPilotArrive::listen compares with strcmp.
        std::memcpy(message.phrases[0].tag, tag, 4);
        message.phrases[0].readbackPhrase = readback;
        world_.com1->incomingQueue().push(message);
    }
    // The type flags of the facility the aircraft is subscribed to, or 0 when there is no
    // subscription or it has no comm record.
    std::uint32_t facility() const {
        return info_->subscription && info_->subscription->commRecord ? info_->subscription->commRecord->flags : 0;
    }

    // Members are destroyed from the bottom up, so the pilot goes before the world it flies in,
    // and the world with its radio before the link and the registry.
    pilottesting::ScopedPilotRegistry registry_;
    ScopedArrivalATCLink link_;  // outlives the radio, which ends its subscription through it
    pilottesting::PilotWorld world_;
    std::unique_ptr<CAIPilot> pilot_;
    CFlightInfo* info_ = nullptr;
};

// The first update tunes ground and asks, leaving the goal in kWaitForReply. The answer sets
// kTaxiToParking, but that phase is saved under the readback sub-goal and resumes once the
// readback is done.
TEST_F(ArrivalRadioTest, LandedItAsksGroundForTheTaxiAndReadsBackTheAnswer) {
    destinationComm(CComm::kGround, 121.7);
    CPilotArrive arrive;
    arrive.init(info_);
    arrive.phase = CPilotArrive::kContactGround;
    arrive.update();
    EXPECT_EQ(facility(), CComm::kGround);
    EXPECT_EQ(arrive.phase, CPilotArrive::kWaitForReply);
    EXPECT_EQ(calls(), std::vector<int>{2040});

    controllerSays("txtp", 2531);
    arrive.update();
    EXPECT_NE(dynamic_cast<CPilotTransmitWaitAck*>(arrive.subgoal), nullptr);
    ASSERT_EQ(arrive.count, 1);
    EXPECT_EQ(arrive.savedPhases[0], CPilotArrive::kTaxiToParking);
    EXPECT_TRUE(world_.com1->incomingQueue().isEmpty());
}

// On multicom nobody is expected to answer, so the report goes out and the phase moves straight to
// the taxi without kWaitForReply.
TEST_F(ArrivalRadioTest, AtAFieldWithMulticomItReportsTheRunwayVacated) {
    destinationComm(CComm::kMulticom, 122.9);
    CPilotArrive arrive;
    arrive.init(info_);
    arrive.phase = CPilotArrive::kContactGround;
    arrive.update();
    EXPECT_EQ(facility(), CComm::kMulticom);
    EXPECT_EQ(arrive.phase, CPilotArrive::kTaxiToParking);
    EXPECT_EQ(calls(), std::vector<int>{8000});
}

TEST_F(ArrivalRadioTest, AnInstructionHeardUnderARunningGoalIsReadBackAndThatGoalResumes) {
    destinationComm(CComm::kGround, 121.7);
    CPilotArrive arrive;
    arrive.init(info_);
    arrive.phase = CPilotArrive::kContactGround;
    arrive.update();
    // Discards the taxi request queued by the first update.
    calls();
    arrive.phase = CPilotArrive::kTaxiToParking;
    auto* taxi = new CPilotTaxiToParking;
    taxi->init(info_);
    arrive.subgoal = taxi;
    controllerSays("cgnd", 1);
    arrive.update();
    // The handoff changes the phase to kContactGround before the readback is pushed. The top of
    // the stack therefore holds that new phase together with the interrupted taxi goal, which
    // comes back after the acknowledgement.
    EXPECT_EQ(arrive.handedToGround, 1);
    EXPECT_NE(dynamic_cast<CPilotTransmitWaitAck*>(arrive.subgoal), nullptr);
    ASSERT_GE(arrive.count, 1);
    EXPECT_EQ(arrive.savedPhases[arrive.count - 1], CPilotArrive::kContactGround);
    EXPECT_EQ(arrive.savedGoals[arrive.count - 1], taxi);
}

// One landing case: the single facility at the field, whether the IFR or the VFR landing runs, and
// the phase and calls expected afterwards.
struct SLandingCall {
    const char* name;
    std::uint32_t type;
    double mhz;
    bool ifr;
    int phase;
    std::vector<int> calls;
};

// ArrivalRadioTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LandingCallTest : public ArrivalRadioTest, public ::testing::WithParamInterface<SLandingCall> {};

TEST_P(LandingCallTest, TheLandingsCallTheTowerOrTuneMulticom) {
    const SLandingCall& c = GetParam();
    destinationComm(c.type, c.mhz);
    std::unique_ptr<CPilotGoal> landing;
    if (c.ifr)
        landing = std::make_unique<CPilotIFRLand>();
    else
        landing = std::make_unique<CPilotVFRLand>();
    landing->init(info_);
    landing->update();
    if (!c.ifr && c.type == CComm::kMulticom) landing->update();  // the pattern is laid out
    EXPECT_EQ(landing->status, CPilotGoal::kRunning);
    EXPECT_EQ(landing->phase, c.phase);
    EXPECT_EQ(facility(), c.type);
    EXPECT_EQ(calls(), c.calls);
}

// Both landings call a tower with the same phrase and wait. The VFR landing on multicom subscribes
// but queues no call, hence the empty list, and goes on to the pattern. The names may contain only
// letters and digits, since googletest makes them part of the test name.
INSTANTIATE_TEST_SUITE_P(
    Facilities, LandingCallTest,
    ::testing::Values(SLandingCall{"IFRTower", CComm::kTower, 118.3, true, CPilotIFRLand::kWaitForClearance, {3000}},
                      SLandingCall{"VFRTower", CComm::kTower, 118.3, false, CPilotVFRLand::kWaitForReply, {3000}},
                      SLandingCall{"VFRMulticom", CComm::kMulticom, 122.9, false, CPilotVFRLand::kFlyToPattern, {}}),
    [](const ::testing::TestParamInfo<SLandingCall>& info) { return std::string(info.param.name); });

// A fresh goal starts in kStart, and a single update both tunes and calls. `vfr` must be 0 on the
// subscription, because that marks the flight as instrument for the controller's side.
TEST_F(ArrivalRadioTest, TheInstrumentApproachCallsApproachControlAsIFR) {
    destinationComm(CComm::kApproach, 124.5);
    CPilotIFRApproach approach;
    approach.init(info_);
    approach.update();
    EXPECT_EQ(facility(), CComm::kApproach);
    EXPECT_EQ(info_->subscription->vfr, 0);
    EXPECT_EQ(approach.phase, CPilotIFRApproach::kWaitForReply);
    EXPECT_EQ(calls(), std::vector<int>{3000});
}

}  // namespace

namespace {

TEST_F(ArrivalRadioTest, InsideTenMilesThePilotsArrivalGoesStraightIntoThePattern) {
    // 9.9 nm west of XZKR, in the air; XZKR has no frequencies.
    world_.plane.onGround = false;
    // 60 - 50.1 leaves 9.9 nm, just under the 10 nm at which CPilotArrive::cruise() skips the
    // approach and goes to kLand.
    world_.plane.setPosition(pilottesting::fieldPoint(50.1 * pilottesting::kFeetPerMile, 0.0, 1500.0));
    pilot_->phase = 12;
    // Arrive, land, call nobody, lay the pattern out, head for it.
    for (int frame = 0; frame < 6; ++frame) world_.frame(*pilot_);
    StringList lines;
    pilot_->describe(lines, 0);
    std::vector<std::string> chain;
    // StringList counts from 1 while the vector counts from 0, so chain[0] is the pilot's own line
    // and chain[1] the arrival's.
    for (std::uint32_t i = 1; i <= lines.count(); ++i) chain.push_back(lines.at(i)->text());
    // Stops the test before the indexing below could run past the end of a shorter chain.
    ASSERT_GE(chain.size(), 4u);
    EXPECT_EQ(chain[1], "(1: Arrive,land) ");
    EXPECT_EQ(chain[2], "(2: VFR Land,Toward Pattern) ");
    EXPECT_NE(chain[3].find("Dead reckon"), std::string::npos) << chain[3];
    EXPECT_EQ(info_->subscription, nullptr);
}

}  // namespace
