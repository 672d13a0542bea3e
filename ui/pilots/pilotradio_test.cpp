/*
 * Exercises tuning, readbacks and the transmit goal against a small simulated world with one
 * routed pilot and a COM 1 radio. The fixture hands the pilot's flightInfo to a scripted goal,
 * which stands as the parent whose phase and sub-goal are set aside. The queue tests tune first,
 * because the readback is built from the subscription that tuning leaves in flightInfo. The
 * transmit goal is also driven alone, with its phase, timer and frame length set by hand, so that
 * the frame counts come out exact.
 */
#include "ui/pilots/pilotradio.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/radio/airwaves.h"
#include "support/stringsb.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/testing/pilot_testing.h"

namespace {

using pilottesting::CScriptedPilotGoal;
using pilottesting::PilotWorld;

// Builds a one-phrase message. Exactly four characters of `tag` are copied, so a shorter tag would
// read past its end. A wave name is set only along with a readback text.
CRadioTransmission messageTagged(const char* tag, const char* readback = "") {
    CRadioTransmission message;
    message.phraseCount = 1;
    std::memcpy(message.phrases[0].tag, tag, 4);
    message.readbackText = readback;
    message.readbackWaves = *readback ? "rb.wav" : "";
    return message;
}

class PilotRadioTest : public ::testing::Test {
protected:
    PilotRadioTest() : pilot(world.routedPilot()) { goal.init(pilot->flightInfo); }

    // A comm record of XZKR's.
    CComm& destinationComm(std::uint32_t type, double mhz) {
        auto* comm = new CComm;
        comm->flags = type;
        comm->airportKey = world.destination->key;
        comm->frequencies[0].setMHz(mhz);
        world.destination->comms.append(comm);
        return *comm;
    }

    // The order of these members matters: the constructor gets the pilot from the world, so the
    // world must be built before it. Destruction runs the other way, goal first and world last.
    PilotWorld world;
    std::unique_ptr<CAIPilot> pilot;
    CScriptedPilotGoal goal;
};

TEST_F(PilotRadioTest, TuningSubscribesComOneToTheFacilitysSite) {
    CComm& ground = world.addComm(CComm::kGround, 121.85);
    ASSERT_TRUE(goal.tuneToFacility(ground, world.departureSite));
    CATCSubscription* subscription = pilot->flightInfo->subscription;
    ASSERT_NE(subscription, nullptr);
    // Compared with the radio's own pointer, to show that flightInfo holds that very subscription.
    EXPECT_EQ(subscription, world.com1->subscription());
    EXPECT_EQ(subscription->site, world.departureSite);
    EXPECT_EQ(subscription->commRecord, &ground);
    EXPECT_EQ(pilot->flightInfo->currentSite, world.departureSite);
    EXPECT_EQ(world.com1->activeCopy(), CFreq(121.85));
}

// A subscription to the same kind of facility stays, even another airport's; another kind
// retunes.
TEST_F(PilotRadioTest, ASameTypeSubscriptionIsKeptWhateverItsSite) {
    CComm& otherTower = destinationComm(CComm::kTower, 118.3);
    ASSERT_TRUE(goal.tuneToFacility(otherTower, world.destinationSite));
    CATCSubscription* held = pilot->flightInfo->subscription;
    CComm& tower = world.addComm(CComm::kTower, 119.45);
    // Cleared so that the check below proves the second call fills the site in again, even though
    // it does not retune.
    pilot->flightInfo->currentSite = nullptr;
    ASSERT_TRUE(goal.tuneToFacility(tower, world.departureSite));
    EXPECT_EQ(pilot->flightInfo->subscription, held);
    EXPECT_EQ(pilot->flightInfo->currentSite, world.destinationSite);
    // Still the first tower's frequency: 119.45 was asked for, but the held subscription is also a
    // tower's, so the radio was left alone.
    EXPECT_EQ(world.com1->activeCopy(), CFreq(118.3));
    CComm& ground = world.addComm(CComm::kGround, 121.85);
    ASSERT_TRUE(goal.tuneToFacility(ground, world.departureSite));
    EXPECT_EQ(pilot->flightInfo->subscription->commRecord, &ground);
    EXPECT_EQ(pilot->flightInfo->currentSite, world.departureSite);
}

TEST_F(PilotRadioTest, ARadioThatTakesNoSubscriptionEndsThePilotWithALogLine) {
    CComm& unicom = world.addComm(0x400, 122.8);  // no ATC service answers it
    testing::internal::CaptureStderr();
    EXPECT_FALSE(goal.tuneToFacility(unicom, world.departureSite));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Failed to tune XZVA ??? at freq 122.800"), std::string::npos) << log;
    EXPECT_TRUE(pilot->flightInfo->abandoned);
    // Abandoning shows at once in flightInfo; the pilot's own status is checked only after a frame
    // has run.
    world.frame(*pilot);
    EXPECT_EQ(pilot->status, CPilotGoal::kFailed);
}

TEST(PilotRadioWords, EachFacilityTypeHasItsWord) {
    // The value 3 checks that combined types are not taken for their first bit, and 256 that the
    // value after the last known one has no word.
    const std::pair<std::uint32_t, const char*> words[] = {
        {1, "tower"},     {2, "clearance"}, {4, "ground"}, {8, "approach"}, {16, "departure"},
        {32, "fss"},      {64, "center"},   {128, "atis"}, {3, "???"},      {256, "???"}};
    for (const auto& [type, word] : words) EXPECT_STREQ(facilityWord(type), word) << type;
}

TEST_F(PilotRadioTest, WithNothingReceivedTheTransmitGoalCarriesAnEmptyTransmission) {
    // An arbitrary phase, chosen to be recognised again in savedPhases.
    goal.phase = 7;
    auto* running = new CScriptedPilotGoal;
    goal.subgoal = running;
    // A null subscription skips the acknowledging altogether, yet the goal must still be pushed.
    goal.transmitAndWait(nullptr);
    EXPECT_EQ(goal.phase, CPilotGoal::kPhaseTransmit);
    ASSERT_EQ(goal.count, 1);
    EXPECT_EQ(goal.savedPhases[0], 7);
    EXPECT_EQ(goal.savedGoals[0], running);
    auto* transmit = dynamic_cast<CPilotTransmitWaitAck*>(goal.subgoal);
    ASSERT_NE(transmit, nullptr);
    EXPECT_EQ(transmit->transmission.phraseCount, 0);
    EXPECT_EQ(transmit->flightInfo, pilot->flightInfo);
    EXPECT_EQ(transmit->phase, 0);
}

TEST_F(PilotRadioTest, TheReadbackAnswersTheOldestInstructionAndTakesItsCopies) {
    ASSERT_TRUE(goal.tuneToFacility(world.addComm(CComm::kGround, 121.85), world.departureSite));
    CATCSubscription* subscription = pilot->flightInfo->subscription;
    CRadioTransmissionQueue& inbound = world.com1->incomingQueue();
    inbound.push(messageTagged("taxi", "TAXI RUNWAY 09 ZYL2"));
    inbound.push(messageTagged("cpy?"));
    inbound.push(messageTagged("cpy?"));
    // A message that is no copy ends the clearing of the queue, so it must still be there after
    // the call.
    inbound.push(messageTagged("hold"));
    goal.transmitAndWait(subscription);
    auto* transmit = dynamic_cast<CPilotTransmitWaitAck*>(goal.subgoal);
    ASSERT_NE(transmit, nullptr);
    const CRadioTransmission& said = transmit->transmission;
    ASSERT_EQ(said.phraseCount, 1);
    EXPECT_STREQ(said.phrases[0].tag, "rogr");
    // The numbers are zero because the readback's phrase is reset before its tag is written;
    // nothing of the taxi phrase carries over.
    EXPECT_EQ(said.phrases[0].phrase, 0);
    EXPECT_EQ(said.phrases[0].readbackPhrase, 0);
    EXPECT_STREQ(said.text.text(), "TAXI RUNWAY 09 ZYL2");
    EXPECT_STREQ(said.waves.text(), "rb.wav");
    // These two fields are not set by the readback code itself but come from the subscription's
    // beginPilotMessage.
    EXPECT_EQ(said.pilotWasSender, 1);
    EXPECT_EQ(said.frequency, CFreq(121.85));
    ASSERT_EQ(inbound.count(), 1);
    EXPECT_STREQ(inbound.peekTag(), "hold");
}

TEST_F(PilotRadioTest, NoRoomToSendLeavesTheInstructionWaiting) {
    ASSERT_TRUE(goal.tuneToFacility(world.addComm(CComm::kGround, 121.85), world.departureSite));
    CRadioTransmissionQueue& outbound = world.com1->outgoingQueue();
    while (!outbound.isFull()) outbound.push(CRadioTransmission());
    world.com1->incomingQueue().push(messageTagged("taxi", "TAXI"));
    goal.transmitAndWait(pilot->flightInfo->subscription);
    auto* transmit = dynamic_cast<CPilotTransmitWaitAck*>(goal.subgoal);
    ASSERT_NE(transmit, nullptr);
    // No phrase means the readback was never started, so the transmission is the blank one; the
    // queue count below shows that the instruction was not popped either.
    EXPECT_EQ(transmit->transmission.phraseCount, 0);
    EXPECT_EQ(world.com1->incomingQueue().count(), 1);
}

// Each waiting instruction gets its readback on the outbound queue, its copies taken with it,
// until the outbound queue is full; what is left waits.
TEST_F(PilotRadioTest, EveryWaitingInstructionIsAnsweredWhileThereIsRoom) {
    ASSERT_TRUE(goal.tuneToFacility(world.addComm(CComm::kGround, 121.85), world.departureSite));
    CATCSubscription* subscription = pilot->flightInfo->subscription;
    CRadioTransmissionQueue& inbound = world.com1->incomingQueue();
    CRadioTransmissionQueue& outbound = world.com1->outgoingQueue();
    acknowledgeTransmissions(*subscription, *world.com1);  // nothing received: nothing sent
    EXPECT_TRUE(outbound.isEmpty());

    inbound.push(messageTagged("taxi", "TAXI RUNWAY 09"));
    inbound.push(messageTagged("cpy?"));
    inbound.push(messageTagged("hold", "HOLD SHORT"));
    acknowledgeTransmissions(*subscription, *world.com1);
    EXPECT_TRUE(inbound.isEmpty());
    // Three messages came in but two readbacks go out: the cpy? is taken together with the taxi
    // message before it.
    ASSERT_EQ(outbound.count(), 2);
    std::vector<std::string> said;
    while (!outbound.isEmpty()) {
        CRadioTransmission reply;
        outbound.pop(reply);
        EXPECT_STREQ(reply.phrases[0].tag, "rogr");
        said.emplace_back(reply.text.text());
    }
    // Popping gives the replies in the order the instructions arrived.
    EXPECT_EQ(said, (std::vector<std::string>{"TAXI RUNWAY 09", "HOLD SHORT"}));

    while (!outbound.isFull()) outbound.push(CRadioTransmission());
    // pop needs an object to write into, so a temporary takes the unwanted message and is gone at
    // the end of the statement.
    outbound.pop(*std::make_unique<CRadioTransmission>());  // room for one
    inbound.push(messageTagged("taxi", "ONE"));
    inbound.push(messageTagged("hold", "TWO"));
    acknowledgeTransmissions(*subscription, *world.com1);
    EXPECT_TRUE(outbound.isFull());
    ASSERT_EQ(inbound.count(), 1);
    // ONE took the only free place. The next round sees a full queue before it pops, so the hold
    // message is still first in line.
    EXPECT_STREQ(inbound.peekTag(), "hold");
}

// ---- the transmit goal ----

TEST_F(PilotRadioTest, ABusyFrequencyHoldsTheGoalUntilItClearsThenItTransmits) {
    CRadioTransmission message = messageTagged("rogr");
    message.frequency = CFreq(121.85);
    message.position = world.plane.position();
    message.text = "ROGER ZYL2";
    CRadioTransmission other = message;
    other.text = "SOMEONE ELSE TALKS FOR A WHILE ON THIS FREQUENCY";
    // Another speaker on the same frequency and at the same position keeps the channel busy.
    transmit(other);
    CPilotTransmitWaitAck says(pilot->flightInfo, message);
    for (int i = 0; i < 3; ++i) {
        world.situation().frameSeconds = 0.0f;
        says.update();
        EXPECT_EQ(says.phase, CPilotTransmitWaitAck::kWaitForChannel) << i;
    }
    // Enough time for the other transmission to run out. The goal has no part in this; it merely
    // asks again at its next update.
    advanceTransmissions(60.0f);
    says.update();
    EXPECT_EQ(says.phase, CPilotTransmitWaitAck::kHaveChannel);
    // The update that finds the channel clear transmits nothing, so the frequency is still free
    // here and is taken only by the update after it.
    EXPECT_TRUE(isFrequencyClear(message.frequency, message.position)) << "not said yet";
    says.update();
    EXPECT_EQ(says.phase, CPilotTransmitWaitAck::kSayMessage);
    EXPECT_FALSE(isFrequencyClear(message.frequency, message.position)) << "on the air";
    EXPECT_FLOAT_EQ(says.transmissionTime, message.computeDuration());
    EXPECT_EQ(says.status, CPilotGoal::kRunning);
}

// A 3-s transmission ends on the first frame whose summed time exceeds 3 s, not at 3 s.
TEST_F(PilotRadioTest, TheGoalSucceedsOnceTheSummedFrameTimeExceedsTheTransmission) {
    struct Case {
        float frame;
        int framesToEnd;
    };
    // With 0.75-s frames the sum is exactly 3.0 after four, which is not yet more than 3, so the
    // fifth ends it at 3.75. These frame lengths add up exactly in floating point, so the counts
    // do not hang on rounding.
    for (const Case& c : {Case{1.0f, 4}, Case{0.75f, 5}, Case{3.5f, 1}, Case{0.5f, 7}}) {
        SCOPED_TRACE(c.frame);
        CPilotTransmitWaitAck says(pilot->flightInfo, CRadioTransmission());
        says.phase = CPilotTransmitWaitAck::kSayMessage;
        says.transmissionTime = 3.0f;
        world.situation().frameSeconds = c.frame;
        int frames = 0;
        // The limit of 20 makes a goal that never ends fail the count check instead of hanging the
        // test.
        while (says.status == CPilotGoal::kRunning && frames < 20) {
            says.update();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToEnd);
        EXPECT_EQ(says.status, CPilotGoal::kSucceeded);
        // The timer is set back to zero by the same update that reports success.
        EXPECT_EQ(says.sayTimer, 0.0f);
    }
}

TEST_F(PilotRadioTest, TheGoalListsItsPhaseWordsInItsOwnListingOnly) {
    struct Case {
        std::int32_t phase;
        const char* state;
        const char* described;
    };
    // The plain listing uses the base goal's words, which know 0 as "none" but have only "?" for 1
    // and 2. Phase 1001 is outside the goal's own range, so both listings agree on it.
    const Case cases[] = {{0, "(Transmit Wait Ack,waiting for channel) ", "(0: Transmit Wait Ack,none) "},
                          {1, "(Transmit Wait Ack,have channel) ", "(0: Transmit Wait Ack,?) "},
                          {2, "(Transmit Wait Ack,say message) ", "(0: Transmit Wait Ack,?) "},
                          {1001, "(0: Transmit Wait Ack,success) ", "(0: Transmit Wait Ack,success) "}};
    for (const Case& c : cases) {
        CPilotTransmitWaitAck says(pilot->flightInfo, CRadioTransmission());
        says.phase = c.phase;
        StringList state, described;
        says.describeState(state, 0);
        says.describe(described, 0);
        ASSERT_EQ(state.count(), 1u);
        ASSERT_EQ(described.count(), 1u);
        // The list counts from 1, so this is its only line.
        EXPECT_STREQ(state.at(1)->text(), c.state);
        EXPECT_STREQ(described.at(1)->text(), c.described);
    }
}

// The transmit goal is written into a pilot's tree and made again by its tag.
TEST_F(PilotRadioTest, AWaitingTransmitGoalRoundTripsInsideItsParent) {
    CRadioTransmission message = messageTagged("rogr");
    message.text = "ROGER ZYL2";
    goal.phase = 31;
    goal.transmitAndWait(nullptr);
    auto* says = static_cast<CPilotTransmitWaitAck*>(goal.subgoal);
    // The goal was made with a blank transmission; these values replace it, so that each saved
    // field has something to lose.
    says->transmission = message;
    says->phase = CPilotTransmitWaitAck::kSayMessage;
    says->sayTimer = 1.25f;
    says->transmissionTime = 2.5f;
    const std::string text = writeToText(goal);
    CScriptedPilotGoal back;
    back.init(pilot->flightInfo);
    readFromText(back, text);
    // Writing the copy again and comparing the whole text also covers the fields that are not
    // checked one by one below.
    EXPECT_EQ(writeToText(back), text);
    auto* read = dynamic_cast<CPilotTransmitWaitAck*>(back.subgoal);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(back.phase, CPilotGoal::kPhaseTransmit);
    EXPECT_EQ(back.savedPhases[0], 31);
    EXPECT_STREQ(read->transmission.text.text(), "ROGER ZYL2");
    EXPECT_FLOAT_EQ(read->sayTimer, 1.25f);
    EXPECT_FLOAT_EQ(read->transmissionTime, 2.5f);
    // The sub-goal is made during the read, so this shows that it was given the parent's
    // flightInfo as well.
    EXPECT_EQ(read->flightInfo, pilot->flightInfo);
}

}  // namespace
