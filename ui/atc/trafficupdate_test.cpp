/*
 * Steps a traffic advisory goal under a parent goal in half-second frames and checks what is
 * transmitted, how it waits, and how answers or silence end it. The base fixture builds the
 * advisory in the subscription, hands the goal to the parent and records new transmissions while
 * time advances. Pilot replies go through the subscription's queue, and the goal consumes them on
 * its next update. The second fixture adds a desktop and a radio, so that the same goal can offer
 * its answers in a window and transmit the chosen one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/radio/airwaves.h"
#include "core/radio/testing/radio_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "ui/atc/atcgoals.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/atcwindow.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"

using goaltesting::ScopedSpectrum;

namespace {

// Half a second is exact in binary, so the summed time in runFor has no rounding drift:
// runFor(2.0f) makes exactly four updates unless the goal ends earlier.
constexpr float kAdvisoryFrame = 0.5f;
const CFreq kAdvisoryFrequency(125.1, 1);

// One transmission as runFor saw it start. The time counts from the start of that runFor call, so
// times from separate calls can't be compared.
struct SAdvisorySaid {
    float at;
    int phrase;
    int readback;
    std::string tag;
};

// The parent is updated rather than the goal itself, so the tests also see how a finished subgoal
// is removed and what the parent does next.
class TrafficUpdate : public ::testing::Test {
protected:
    TrafficUpdate() {
        world_.world().frameSeconds = kAdvisoryFrame;
        subscription_.tunedFrequency = kAdvisoryFrequency;
        CRadioTransmission& message = subscription_.messageUnderConstruction;
        // The message has to be begun and the advisory spoken into it before the goal is
        // constructed from it below.
        subscription_.beginControllerMessage(message);
        STrafficRecord traffic;
        traffic.clock = 2;
        traffic.altitude = 4000.0f;
        subscription_.sayTrafficAdvisory(traffic);
        goal_ = new CGoalSendTrafficUpdate(&subscription_, message);
        parent_.reset(&subscription_);
        // The pushed phase 3 is what the parent takes up once the subgoal ends. Starting from a
        // different number, 10000, makes that change visible to the time-out test.
        parent_.phase = 10000;
        parent_.push(3, nullptr);
        parent_.subgoal = goal_;
    }
    // A derived fixture's radio is destroyed before this destructor runs, so the subscription must
    // drop its pointer before it is destroyed itself.
    ~TrafficUpdate() override { subscription_.subscribedRadio = nullptr; }
    // Frames until the advisory ends or the time is up, noting what the controller says.
    void runFor(float seconds) {
        for (float t = 0.0f; t < seconds && parent_.subgoal; t += kAdvisoryFrame) {
            // The list counts from 1, so entries from before + 1 up to the new count are those
            // this update added. With one already in progress and one added, only entry 2 is
            // noted.
            const std::uint32_t before = transmissionsInProgress.count();
            parent_.update();
            for (std::uint32_t i = before + 1; i <= transmissionsInProgress.count(); ++i) {
                const SRadioPhrase& first = transmissionsInProgress.at(i)->phrases[0];
                // Exactly four characters are taken, so the tag needs no terminator.
                said.push_back({t, first.phrase, first.readbackPhrase, std::string(first.tag, 4)});
            }
            // Time moves on only after the new transmissions are noted, so one that ends within
            // this frame is still recorded.
            advanceTransmissions(kAdvisoryFrame);
        }
    }
    void reply(const char* tag) { goaltesting::queuePilotReply(subscription_, tag); }

    ScopedSpectrum spectrum_;
    ScopedSituation world_;
    CATCSubscription subscription_;
    CATCGoal parent_;
    CGoalSendTrafficUpdate* goal_ = nullptr;  // owned by the parent
    std::vector<SAdvisorySaid> said;
};

}  // namespace

TEST_F(TrafficUpdate, TheAdvisoryIsTheLastTransmissionAndWaitsEvenWithoutReadbackIds) {
    EXPECT_EQ(subscription_.lastTransmission.phrases[0].phrase, 5500);
    // With -1 as the readback phrase no readback is asked for, yet the goal must still reach the
    // waiting phase.
    subscription_.messageUnderConstruction.phrases[0].readbackPhrase = -1;
    goal_->transmission = subscription_.messageUnderConstruction;
    runFor(2.0f);
    ASSERT_EQ(parent_.subgoal, goal_);
    EXPECT_EQ(goal_->phase, CGoalTransmitWaitAck::kWaitForReadback);
    StringList lines;
    goal_->describe(lines, 0);
    EXPECT_NE(std::string(lines.at(1)->text()).find("wait for response"), std::string::npos);
}

// One goal is reused for all cases. The case that leaves it running has to stay last, because the
// check after the loop expects the parent to keep its subgoal.
TEST_F(TrafficUpdate, ThePilotsAnswerEndsItWithTheReturnValue) {
    struct Case {
        const char* tag;
        bool ends;
        int returnValue;
        int queueLeft;
    } cases[] = {
        {"tfst", true, 1, 0},
        {"ngcn", true, 2, 0},
        {"rdbk", false, 0, 1},  // a readback is no answer to traffic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Reset brings the goal back to its start after the previous case, and the transmission is
        // put back from the subscription's copy of the last one.
        goal_->reset(&subscription_);
        goal_->transmission = subscription_.lastTransmission;
        subscription_.pilotQueue.clear();
        subscription_.returnValue = 0;
        runFor(2.0f);
        ASSERT_EQ(goal_->phase, CGoalTransmitWaitAck::kWaitForReadback);
        reply(c.tag);
        // The goal is updated directly, because the parent would drop it once it succeeded and the
        // next case still needs it.
        goal_->update();
        EXPECT_EQ(goal_->status, c.ends ? CATCGoal::kSucceeded : CATCGoal::kRunning);
        EXPECT_EQ(subscription_.returnValue, c.returnValue);
        EXPECT_EQ(subscription_.pilotQueue.count(), c.queueLeft);
    }
    parent_.update();
    EXPECT_EQ(parent_.subgoal, goal_) << "the unanswered one still runs";
}

TEST_F(TrafficUpdate, WithoutAnswerItAsksOnceMoreAndFailsOnTheSecondTimeOut) {
    // Sixty seconds covers the advisory, the first wait, the question and the second wait. runFor
    // stops by itself when the parent has no subgoal left.
    runFor(60.0f);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].phrase, 5500);
    EXPECT_EQ(said[1].phrase, 1030);
    EXPECT_EQ(said[1].tag, "cpy?");
    EXPECT_EQ(said[1].readback, -1);
    EXPECT_GT(said[1].at - said[0].at, CGoalTransmitWaitAck::kReadbackWaitSeconds);
    EXPECT_EQ(parent_.subgoal, nullptr);
    // The failed goal is gone and the parent has moved to the pushed phase, still running.
    EXPECT_EQ(parent_.phase, 3);
    EXPECT_EQ(parent_.status, CATCGoal::kRunning) << "only a failed instruction fails its parent";
    EXPECT_EQ(subscription_.returnValue, 0);
}

TEST_F(TrafficUpdate, ASayAgainStartsTheAdvisoryAfresh) {
    runFor(12.0f);
    ASSERT_EQ(goal_->repeatCount, 1);
    // Twelve seconds brings the first time-out, but the repeated question may still be waiting or
    // being spoken. Single frames, at most 20 or ten seconds, stop as soon as the goal waits
    // again.
    for (int i = 0; i < 20 && goal_->phase != CGoalTransmitWaitAck::kWaitForReadback; ++i) runFor(kAdvisoryFrame);
    ASSERT_EQ(goal_->transmission.phrases[0].phrase, 1030);
    reply("syag");
    parent_.update();
    // The goal is back to waiting for a free channel with its repeat count cleared, so the
    // advisory gets its full two attempts again.
    EXPECT_EQ(goal_->phase, CGoalTransmitWaitAck::kWaitingForChannel);
    EXPECT_EQ(goal_->repeatCount, 0);
    EXPECT_EQ(goal_->transmission.phrases[0].phrase, 5500);
    EXPECT_TRUE(subscription_.pilotQueue.isEmpty());
}

TEST_F(TrafficUpdate, TheStreamKeepsTheAdvisoryAndItsClock) {
    runFor(4.0f);
    const std::string text = writeToText(*goal_);
    CGoalSendTrafficUpdate back;
    readFromText(back, text);
    EXPECT_EQ(back.phase, goal_->phase);
    EXPECT_FLOAT_EQ(back.timer, goal_->timer);
    EXPECT_EQ(back.transmission.frequency, kAdvisoryFrequency);
    // Writing the copy again and comparing the whole text also covers written fields that have no
    // check of their own here.
    EXPECT_EQ(writeToText(back), text);
    // Five zeroed bytes leave a terminator after the four characters of the tag.
    char tag[5] = {};
    back.classTag(tag);
    EXPECT_STREQ(tag, "traf");
}

namespace {

class TrafficChoices : public TrafficUpdate {
protected:
    TrafficChoices() {
        goaltesting::copyWindowArt();
        radio_.power(true);
        subscription_.subscribedRadio = &radio_;
    }
    CATCWindow* window() const { return findDesktopWindow<CATCWindow>(kATCWindowId); }
    // Delivers a choice straight to the goal as the window would, without needing a window. The
    // result is 1 when the goal took it and 0 when it refused.
    int choose(int value) {
        EventMessage message;
        message.setIntValue(value);
        return goal_->receiveMessage(kATCWindowId, 0, message);
    }

    ScopedDesktop screen_{640, 480};
    CTestRadio radio_;
};

std::string rowText(CATCWindow& window, int k) {
    return textOf(window.findById(makeTag("lab0") + static_cast<std::uint32_t>(k)));
}

}  // namespace

TEST_F(TrafficChoices, TheWindowOffersTheThreeAnswersWhileWaiting) {
    // The goal hasn't been updated yet, so the advisory is unsaid and there is nothing to answer.
    parent_.offerChoices();
    EXPECT_EQ(window(), nullptr) << "nothing before the advisory was said";
    runFor(2.0f);
    parent_.offerChoices();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->showsGoal(goal_));
    EXPECT_EQ(rowText(*window(), 0), "Say again");
    EXPECT_EQ(rowText(*window(), 1), "Traffic in sight");
    EXPECT_EQ(rowText(*window(), 2), "Negative contact");
}

TEST_F(TrafficChoices, EachChoiceIsSaidOnAClearFrequency) {
    struct Case {
        int choice;
        int phrase;
        // Two transmissions are queued before each choice. Asking to say again leaves both, while
        // either real answer removes one.
        int inboundLeft;
    } cases[] = {{1, 1040, 2}, {2, 5030, 1}, {3, 5020, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // The previous case left its own transmission in progress, which would make the frequency
        // busy here.
        clearFrequencySpectrum();
        radio_.incomingQueue().clear();
        radio_.incomingQueue().push(CRadioTransmission{});
        radio_.incomingQueue().push(CRadioTransmission{});
        CRadioTransmission other;
        other.frequency = kAdvisoryFrequency;
        // A transmission on the advisory's frequency blocks the choice. The same choice is
        // accepted once the spectrum is cleared.
        transmit(other);
        EXPECT_EQ(choose(c.choice), 0) << "someone else is talking";
        clearFrequencySpectrum();
        ASSERT_EQ(choose(c.choice), 1);
        ASSERT_EQ(transmissionsInProgress.count(), 1u);
        EXPECT_EQ(transmissionsInProgress.at(1)->phrases[0].phrase, c.phrase);
        EXPECT_EQ(transmissionsInProgress.at(1)->pilotWasSender, 1);
        EXPECT_EQ(radio_.incomingQueue().count(), c.inboundLeft);
    }
    // Cancel, -1, is accepted, while 4 lies beyond the three answers.
    EXPECT_EQ(choose(-1), 1);
    EXPECT_EQ(choose(4), 0);
}
