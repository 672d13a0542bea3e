/*
 * Steps the goals frame by frame against a simulated spectrum and checks which messages go out,
 * when they do and how the goals end. Time moves only when a test calls update() and advances the
 * transmissions, so a busy frequency can be held for as long as a case needs. One fixture drives a
 * single transmission below a plain parent goal, the others a top goal with a comm record. Pilot
 * replies are put straight into the subscription's queue, and window choices are passed to the
 * goal by hand.
 */
#include "ui/atc/atcgoals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/navdb/comm.h"
#include "core/radio/airwaves.h"
#include "core/radio/testing/radio_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "ui/atc/atcwindow.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/atc/testing/service_testing.h"
#include "ui/atc/tower.h"

using goaltesting::ScopedSpectrum;

namespace {

// Half a second is exact in binary, so sums of frames carry no rounding error and strict time
// limits fall on a predictable frame.
constexpr float kFrame = 0.5f;
// Shared by the subscription and the foreign transmissions, which is what makes those block the
// goals.
const CFreq kTowerFrequency(118.3, 1);

// An instruction with one read-back phrase.
void composeInstruction(CATCSubscription& subscription) {
    CRadioTransmission& message = subscription.messageUnderConstruction;
    subscription.beginControllerMessage(message);
    subscription.addPhraseTo(message, 6000, "hdng", 6001);
}

// The time counts from the start of the runFor() call that noted the message, so only entries of
// the same call can be compared.
struct SSaid {
    float at;
    int firstPhrase;
};

class TransmitGoal : public ::testing::Test {
protected:
    TransmitGoal() {
        world_.world().frameSeconds = kFrame;
        subscription_.tunedFrequency = kTowerFrequency;
        parent_.reset(&subscription_);
        // An arbitrary phase set before the transmission begins; the tests look for 7 again to see
        // that the parent returns to where it was.
        parent_.phase = 7;
        // Must come before transmitAndWait(), which sends the message under construction.
        composeInstruction(subscription_);
        parent_.transmitAndWait();
    }
    // Runs frames until the parent's transmission ends or the time is up, noting every
    // message the controller starts.
    void runFor(float seconds) {
        for (float t = 0.0f; t < seconds && parent_.phase == CATCGoal::kPhaseTransmit; t += kFrame) {
            // The list counts from 1, so messages started in this frame are before + 1 up to the
            // new count. They are read before the spectrum advances and can remove them.
            const std::uint32_t before = transmissionsInProgress.count();
            parent_.update();
            for (std::uint32_t i = before + 1; i <= transmissionsInProgress.count(); ++i)
                said.push_back({t, transmissionsInProgress.at(i)->phrases[0].phrase});
            advanceTransmissions(kFrame);
        }
    }
    // Null when the parent has no subgoal or one of another kind.
    CGoalTransmitWaitAck* waiting() { return dynamic_cast<CGoalTransmitWaitAck*>(parent_.subgoal); }
    void reply(const char* tag) {
        CRadioTransmission answer;
        answer.phraseCount = 1;
        std::memcpy(answer.phrases[0].tag, tag, 4);
        subscription_.pilotQueue.push(answer);
    }

    ScopedSpectrum spectrum_;
    ScopedSituation world_;
    CATCSubscription subscription_;
    CATCGoal parent_;
    std::vector<SSaid> said;
};

}  // namespace

TEST_F(TransmitGoal, WithoutReplyAsksTwiceTenSecondsApartThenFailsItsParent) {
    ASSERT_NE(waiting(), nullptr);
    runFor(60.0f);
    // The instruction and two questions; the third expiry fails the goal without saying anything.
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said[0].firstPhrase, 6000);
    EXPECT_EQ(said[1].firstPhrase, 1030);
    EXPECT_EQ(said[2].firstPhrase, 1030);
    for (int i = 1; i < 3; ++i) {
        const float gap = said[i].at - said[i - 1].at;
        // A gap holds the airing of a message and the wait after it. The wait alone must exceed 10
        // s, and the four extra frames put the upper limit at 12 s.
        EXPECT_GT(gap, CGoalTransmitWaitAck::kReadbackWaitSeconds);
        EXPECT_LT(gap, CGoalTransmitWaitAck::kReadbackWaitSeconds + 4 * kFrame);
    }
    EXPECT_EQ(parent_.status, CATCGoal::kFailed);
    // Even a failed transmission returns the parent to its earlier phase and removes the subgoal;
    // only the status tells the difference.
    EXPECT_EQ(parent_.phase, 7);
    EXPECT_EQ(parent_.subgoal, nullptr);
}

TEST_F(TransmitGoal, TimeOnABusyFrequencyDoesNotCount) {
    runFor(2.0f);  // said, now waiting for the readback
    ASSERT_EQ(waiting()->phase, CGoalTransmitWaitAck::kWaitForReadback);
    const float waited = waiting()->timer;
    CRadioTransmission other;
    other.frequency = kTowerFrequency;
    transmit(other);  // in progress until the spectrum advances
    // 40 frames of 0.5 s are 20 s, twice the wait limit, so a clock that ran on the busy frequency
    // would have asked by now.
    for (int i = 0; i < 40; ++i) parent_.update();
    EXPECT_EQ(waiting()->repeatCount, 0);
    EXPECT_FLOAT_EQ(waiting()->timer, waited);
}

TEST_F(TransmitGoal, PilotRepliesEndOrRestartTheWait) {
    struct Case {
        const char* tag;
        bool finished;
        int phase;
        // Replies left in the pilot queue: "tfst" answers only a traffic advisory, so this goal
        // must leave it there.
        int queueLeft;
    } cases[] = {
        {"rdbk", true, 0, 0},
        {"rogr", true, 0, 0},
        {"syag", false, CGoalTransmitWaitAck::kWaitingForChannel, 0},
        {"tfst", false, CGoalTransmitWaitAck::kWaitForReadback, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case starts afresh, because the fixture or an unfinished case leaves a waiting
        // subgoal behind. The pointer is nulled right after the delete so that nothing reaches the
        // freed goal.
        subscription_.pilotQueue.clear();
        composeInstruction(subscription_);
        parent_.phase = 7;
        parent_.status = CATCGoal::kRunning;
        if (parent_.subgoal) {
            delete parent_.subgoal;
            parent_.subgoal = nullptr;
            parent_.clear();
        }
        parent_.transmitAndWait();
        runFor(2.0f);
        ASSERT_NE(waiting(), nullptr);
        ASSERT_EQ(waiting()->phase, CGoalTransmitWaitAck::kWaitForReadback);
        // Made nonzero so that the return to 0 after "syag" shows.
        waiting()->repeatCount = 1;
        reply(c.tag);
        parent_.update();
        EXPECT_EQ(subscription_.pilotQueue.count(), c.queueLeft);
        if (c.finished) {
            // The first update ends the subgoal; this one gives the parent its turn to clear it
            // away and resume.
            parent_.update();
            EXPECT_EQ(parent_.subgoal, nullptr);
            EXPECT_EQ(parent_.phase, 7);
            EXPECT_EQ(parent_.status, CATCGoal::kRunning);
        } else {
            ASSERT_NE(waiting(), nullptr);
            EXPECT_EQ(waiting()->phase, c.phase);
            if (c.phase == CGoalTransmitWaitAck::kWaitingForChannel) {
                EXPECT_EQ(waiting()->repeatCount, 0);
                EXPECT_EQ(waiting()->transmission.phrases[0].phrase, 6000) << "the instruction's first wording";
            }
        }
    }
}

TEST_F(TransmitGoal, AMessageWithoutReadbackSucceedsOnceSaid) {
    // Throws away the transmission begun by the fixture, whose instruction does want a readback.
    delete parent_.subgoal;
    parent_.subgoal = nullptr;
    parent_.clear();
    CRadioTransmission& message = subscription_.messageUnderConstruction;
    subscription_.beginControllerMessage(message);
    // Read-back id -1 asks for no reply, so the goal succeeds when the message has been heard out.
    subscription_.addPhraseTo(message, 6100, "wind", -1);
    parent_.phase = 7;
    parent_.transmitAndWait();
    // Three seconds are too short for any question, so it is the vanished subgoal that proves
    // there was no wait.
    runFor(3.0f);
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(parent_.subgoal, nullptr);
    EXPECT_EQ(parent_.phase, 7);
    EXPECT_EQ(parent_.status, CATCGoal::kRunning);
}

namespace {

class TopGoal : public ::testing::Test {
protected:
    explicit TopGoal(std::uint32_t serviceType = CComm::kTower) {
        goaltesting::copyWindowArt();
        world_.world().frameSeconds = kFrame;
        comm_->flags = serviceType;
        subscription_.commRecord = comm_;
        subscription_.tunedFrequency = kTowerFrequency;
        // openChoiceWindow() does nothing while the radio is off.
        radio_.power(true);
        subscription_.subscribedRadio = &radio_;
    }
    ~TopGoal() override {
        top_.reset(nullptr);
        // The radio belongs to the fixture, so the subscription lets go of it before its own
        // destructor runs.
        subscription_.subscribedRadio = nullptr;
    }
    CATCWindow* window() const { return findDesktopWindow<CATCWindow>(kATCWindowId); }
    // Plays the part of the window: hands the choice straight to the goal, with -1 for a closed
    // window.
    int choose(int value) {
        EventMessage message;
        message.setIntValue(value);
        return top_.receiveMessage(kATCWindowId, 0, message);
    }

    ScopedSpectrum spectrum_;
    goaltesting::ScopedATCVoices voices_;
    ScopedSituation world_;
    goaltesting::ScopedGoalRegistry registry_;
    ScopedDesktop screen_{640, 480};
    CComm* comm_ = new CComm;  // released by the subscription
    CTestRadio radio_;
    CATCSubscription subscription_;
    // Declared last and so destroyed first, while the subscription it points to still exists.
    CGoalATCTop top_;
};

class TowerAndGround : public TopGoal {
protected:
    // Two bits together match no single service, so the top goal has to wait for a choice.
    TowerAndGround() : TopGoal(CComm::kTower | CComm::kGround) {}
};

}  // namespace

TEST_F(TopGoal, ATowerFrequencyStartsTheTowerAtOnceAndAgainWhenItFails) {
    top_.reset(&subscription_);
    top_.update();
    auto* tower = dynamic_cast<CGoalTower*>(top_.subgoal);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(top_.phase, CGoalATCTop::kUseService);
    EXPECT_EQ(tower->subscription, &subscription_);
    EXPECT_EQ(tower->serviceFlags, CComm::kTower);
    // A transit clearance nobody reads back fails the tower.
    goaltesting::queuePilotReply(subscription_, "rqto");
    top_.update();
    ASSERT_EQ(tower->phase, CATCGoal::kPhaseTransmit);
    int frames = 0;
    // The limit of 200 frames, or 100 s, only keeps a goal that never ends from hanging the test.
    for (; frames < 200 && top_.subgoal && top_.subgoal->phase == CATCGoal::kPhaseTransmit; ++frames) {
        top_.update();
        advanceTransmissions(kFrame);
    }
    // Two waits of 10 s at 0.5 s per frame make 40 frames, so a tower that failed before its
    // second question would fall short.
    EXPECT_GT(frames, 2 * CGoalTransmitWaitAck::kReadbackWaitSeconds / kFrame) << "after asking twice";
    EXPECT_EQ(top_.phase, CGoalATCTop::kUseService);
    EXPECT_NE(dynamic_cast<CGoalTower*>(top_.subgoal), nullptr) << "a new tower goal, the same update";
    // The stack holds one entry after the restart too; it must not grow with each new service.
    EXPECT_EQ(top_.count, 1);
}

TEST_F(TowerAndGround, WaitsThenOffersOnlyTheTowerAndStartsIt) {
    top_.reset(&subscription_);
    top_.update();
    EXPECT_EQ(top_.phase, CGoalATCTop::kWaitForActivation);
    EXPECT_EQ(top_.subgoal, nullptr);
    top_.update();
    EXPECT_EQ(window(), nullptr) << "nothing opens before the user asks";

    top_.offerChoices();
    top_.update();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(textOf(window()->findById(makeTag("lab0"))), "Tower");
    // The record also carries the ground bit, but it gets no line.
    EXPECT_EQ(textOf(window()->findById(makeTag("lab1"))), "");
    EXPECT_EQ(top_.offeredCount, 1);

    // Only one service was offered, so 2 is beyond offeredCount and the phase stays open for the
    // valid choice that follows.
    EXPECT_EQ(choose(2), 0) << "no second line";
    EXPECT_EQ(choose(1), 1);
    EXPECT_EQ(comm_->flags, CComm::kTower);
    top_.update();
    EXPECT_NE(dynamic_cast<CGoalTower*>(top_.subgoal), nullptr);
}

TEST_F(TowerAndGround, ClosingTheChoiceWindowWaitsAgain) {
    top_.reset(&subscription_);
    top_.update();
    top_.offerChoices();
    EXPECT_EQ(top_.phase, CGoalATCTop::kChooseService);
    // No update ran since offerChoices(), so no window exists; the goal's phase alone decides that
    // the message is accepted.
    EXPECT_EQ(choose(-1), 1);
    EXPECT_EQ(top_.phase, CGoalATCTop::kWaitForActivation);
}

TEST_F(TowerAndGround, NoChoiceWindowWithTheRadioOff) {
    top_.reset(&subscription_);
    top_.update();
    // Switched off only after the top goal is waiting, so the missing window is due to the radio.
    radio_.power(false);
    top_.offerChoices();
    top_.update();
    EXPECT_EQ(window(), nullptr);
}

TEST_F(TopGoal, RadioAndAltimeterChecksAreAnsweredOnlyWithRoomInTheQueue) {
    top_.reset(&subscription_);
    top_.update();  // the tower runs
    struct Case {
        const char* tag;
        int answer;
    } cases[] = {{"rdck", 1010}, {"ralt", 1020}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        subscription_.controllerQueue.clear();
        subscription_.pilotQueue.clear();
        // kSlots - 1 messages already fill the queue.
        for (int i = 0; i < CRadioTransmissionQueue::kSlots - 1; ++i) subscription_.controllerQueue.push(CRadioTransmission());
        goaltesting::queuePilotReply(subscription_, c.tag);
        CRadioTransmission other;
        other.frequency = kTowerFrequency;
        transmit(other);  // the frequency is busy: nothing leaves the queue
        top_.update();
        EXPECT_EQ(subscription_.pilotQueue.count(), 1) << "a full queue leaves the request";
        subscription_.controllerQueue.clear();
        top_.update();
        EXPECT_EQ(subscription_.pilotQueue.count(), 0);
        ASSERT_EQ(subscription_.controllerQueue.count(), 1);
        EXPECT_EQ(subscription_.controllerQueue.front().phrases[0].phrase, c.answer);
        // Ends the foreign transmission so that the next case starts with a clear frequency.
        clearFrequencySpectrum();
    }
}

namespace {

class TopGoalServices : public servicetesting::ServiceFixture {
protected:
    TopGoalServices() : ServiceFixture(CComm::kTower) {}
    // The goal lets go of the subscription here, since the base fixture that holds it is destroyed
    // after this class.
    ~TopGoalServices() override { top_.reset(nullptr); }
    CGoalATCTop top_;
};

}  // namespace

TEST_F(TopGoalServices, EachServiceTypeStartsItsGoal) {
    struct Case {
        std::uint32_t type;
        int vfr;
        const char* tag;
    } cases[] = {
        {CComm::kTower, 1, "towr"},      {CComm::kClearance, 1, "cler"}, {CComm::kGround, 1, "gndc"},
        {CComm::kApproach, 1, "vfra"},   {CComm::kApproach, 0, "ifra"},  {CComm::kDeparture, 1, "dprt"},
        {CComm::kFSS, 1, "fss_"},        {CComm::kCenter, 1, "cntr"},    {CComm::kATIS, 1, "atis"},
        {CComm::kMulticom, 1, "mult"},   {CComm::kCTAF, 1, nullptr},     {CComm::kTower | CComm::kATIS, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag ? c.tag : "none");
        comm_->flags = c.type;
        subscription_.vfr = c.vfr;
        // Drops the service of the previous case, so the goal found below is the one this type
        // started.
        top_.clear();
        top_.reset(&subscription_);
        top_.update();
        if (!c.tag) {
            EXPECT_EQ(top_.subgoal, nullptr);
            EXPECT_EQ(top_.phase, CGoalATCTop::kWaitForActivation);
            continue;
        }
        ASSERT_NE(top_.subgoal, nullptr);
        // Four characters and the terminator, the size classTag() writes.
        char tag[5] = {};
        top_.subgoal->classTag(tag);
        EXPECT_STREQ(tag, c.tag);
        EXPECT_EQ(top_.phase, CGoalATCTop::kUseService);
    }
}
