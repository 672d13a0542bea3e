/*
 * Checks the goal stack, the frame update of nested goals, message sending, streaming and the
 * spoken side of a goal. Most tests drive a scripted goal whose next status the test sets and
 * whose calls it records. Sending tests look at the shared list of transmissions in progress and
 * move time on by hand, and stream tests write a tree to text, sometimes damage it, and read it
 * back. The voice tests load small phrase and speaker files and point the global dictionary at
 * them for one test.
 */
#include "ui/atc/atcgoal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>

#include "core/atc/testing/phrase_files.h"
#include "core/atc/zylphrases.h"
#include "core/base/testing/streamtext.h"
#include "core/radio/airwaves.h"
#include "support/stringsb.h"
#include "support/testing/fatal_testing.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/testing/goal_testing.h"

using goaltesting::CScriptedGoal;
using goaltesting::ScopedGoalRegistry;
using goaltesting::ScopedSpectrum;

namespace {

const CFreq kTower(119.45, 1);

// The number comes back as atcId, which is how idsInProgress tells the messages apart.
CRadioTransmission messageNumbered(int number, const CFreq& frequency) {
    CRadioTransmission message;
    message.frequency = frequency;
    message.atcId = number;
    message.sender = 1000 + number;
    return message;
}

// The words of a rendered text, in order.
std::vector<std::string> wordsOf(const char* text) {
    std::vector<std::string> words;
    std::string word;
    // The loop has no end condition, so the terminating NUL also passes through the code that
    // stores a finished word; a last word right at the end of the text is kept. Null text gives no
    // words.
    for (const char* at = text ? text : ""; ; ++at) {
        if (*at && std::isalpha(static_cast<unsigned char>(*at))) {
            word += *at;
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
        if (!*at) break;
    }
    return words;
}

// The ids of the messages in progress, oldest first.
std::vector<int> idsInProgress() {
    std::vector<int> ids;
    // Positions in this list start at 1, so the loop runs up to and including the count.
    for (std::uint32_t i = 1; i <= transmissionsInProgress.count(); ++i) ids.push_back(transmissionsInProgress.at(i)->atcId);
    return ids;
}

}  // namespace

TEST(GoalStack, PushesAndPopsPairsAndRefusesOverflowAndUnderflow) {
    CGoalStack stack;
    auto* saved = new CScriptedGoal;
    stack.push(7, saved);
    // Seven more pairs fill the eight slots, so the next push is the first that must be refused.
    for (int i = 1; i < CGoalStack::kCapacity; ++i) stack.push(i, nullptr);
    EXPECT_FATAL(stack.push(99, nullptr), "Push: ATC goal stack is full");
    int phase = 0;
    CATCGoal* goal = nullptr;
    for (int i = CGoalStack::kCapacity - 1; i >= 1; --i) {
        stack.pop(phase, goal);
        EXPECT_EQ(phase, i);
        EXPECT_EQ(goal, nullptr);
    }
    stack.pop(phase, goal);
    EXPECT_EQ(phase, 7);
    EXPECT_EQ(goal, saved);
    EXPECT_FATAL(stack.pop(phase, goal), "Pop: ATC goal stack is empty");
    // The pop handed the goal back, so the stack no longer deletes it.
    delete saved;
}

// A finished sub-goal is retired and the saved pair comes back; only a failure while the
// parent waits on a transmission fails the parent, and on that same frame.
TEST(ATCGoal, RetiresFinishedSubgoalsAndFailsOnlyOnAFailedTransmission) {
    // A row gives the parent's phase and the status its child ends with, then the status the
    // parent must have after one update.
    struct Case {
        int parentPhase;
        int childStatus;
        int parentStatus;
    } cases[] = {
        {CATCGoal::kPhaseTransmit, CATCGoal::kFailed, CATCGoal::kFailed},
        {CATCGoal::kPhaseTransmit, CATCGoal::kSucceeded, CATCGoal::kRunning},
        {5, CATCGoal::kFailed, CATCGoal::kRunning},
        {5, CATCGoal::kSucceeded, CATCGoal::kRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.parentPhase << ", child status " << c.childStatus);
        CScriptedGoal parent;
        auto* saved = new CScriptedGoal;
        parent.push(3, saved);
        parent.phase = c.parentPhase;
        auto* child = new CScriptedGoal;
        child->nextStatus = c.childStatus;
        parent.subgoal = child;
        parent.update();
        EXPECT_EQ(parent.status, c.parentStatus);
        // The saved phase is back even in the row where the parent fails: a failure sets the
        // status but does not stop the pop.
        EXPECT_EQ(parent.phase, 3);
        // The parent has deleted the child and owns the saved goal again, so the test deletes
        // neither.
        EXPECT_EQ(parent.subgoal, saved);
        EXPECT_EQ(parent.count, 0);
    }
}

TEST(ATCGoal, RunningSubgoalAndNoSubgoalLeaveTheStackAlone) {
    CScriptedGoal parent;
    // A pair waits on the stack with no sub-goal running; an update must not pop it, since a pop
    // belongs to the end of a sub-goal.
    parent.push(4, nullptr);
    parent.phase = 2;
    parent.update();
    EXPECT_EQ(parent.count, 1);
    EXPECT_EQ(parent.phase, 2);

    auto* child = new CScriptedGoal;
    parent.subgoal = child;
    parent.update();
    EXPECT_EQ(child->updates, 1);
    EXPECT_EQ(parent.subgoal, child);
    EXPECT_EQ(parent.count, 1);
}

TEST(ATCGoal, SharedPhasesEndTheGoal) {
    CScriptedGoal goal;
    goal.phase = CATCGoal::kPhaseSuccess;
    goal.update();
    EXPECT_EQ(goal.status, CATCGoal::kSucceeded);
    // Set back by hand, because update does not return a finished goal to running.
    goal.status = CATCGoal::kRunning;
    goal.phase = CATCGoal::kPhaseFail;
    goal.update();
    EXPECT_EQ(goal.status, CATCGoal::kFailed);
}

TEST(ATCGoal, QueuedMessageWaitsForTheFrequencyThenOneLeavesOnTheFirstClearFrame) {
    ScopedSpectrum spectrum;
    CATCSubscription subscription;
    subscription.tunedFrequency = kTower;
    subscription.controllerQueue.push(messageNumbered(1, kTower));
    subscription.controllerQueue.push(messageNumbered(2, kTower));
    CScriptedGoal goal;
    goal.reset(&subscription);

    transmit(messageNumbered(50, kTower));  // someone else talks near the site
    goal.update();
    // A second busy frame shows that waiting neither drops a message nor sends one late in the
    // same frame.
    goal.update();
    EXPECT_EQ(subscription.controllerQueue.count(), 2);
    EXPECT_EQ(idsInProgress(), std::vector<int>({50}));

    // One second is enough to end message 50, which clears the frequency for the next update.
    advanceTransmissions(1.0f);
    goal.update();
    EXPECT_EQ(subscription.controllerQueue.count(), 1);
    EXPECT_EQ(idsInProgress(), std::vector<int>({1}));
    goal.update();  // our own message now holds the frequency
    EXPECT_EQ(subscription.controllerQueue.count(), 1);
}

TEST(ATCGoal, SendingOnAFullControllerQueueHoldsTheMessagesInOrder) {
    ScopedSpectrum spectrum;
    CATCSubscription subscription;
    subscription.tunedFrequency = kTower;
    CScriptedGoal goal;
    goal.reset(&subscription);
    // More messages than the queue has slots, so the last ones have to go through the held list.
    const int sent = CRadioTransmissionQueue::kSlots + 2;
    for (int i = 0; i < sent; ++i) {
        subscription.messageUnderConstruction = messageNumbered(i, kTower);
        goal.sendMessage();
    }
    EXPECT_TRUE(subscription.controllerQueue.isFull());

    std::vector<int> said;
    // A frame sends one message, notes it and lets it run out. The two spare frames would reveal a
    // message sent twice, and an id still on the air in the next frame would be noted again and
    // break the comparison.
    for (int frame = 0; frame < sent + 2; ++frame) {
        goal.update();
        for (int id : idsInProgress()) said.push_back(id);
        advanceTransmissions(1.0f);
    }
    std::vector<int> expected;
    for (int i = 0; i < sent; ++i) expected.push_back(i);
    EXPECT_EQ(said, expected);
}

TEST(ATCGoal, TreeReadsBackWithEverySavedPair) {
    // Reading creates the nested goals through the registry, so it must know the scripted class
    // before readFromText runs.
    ScopedGoalRegistry registry;
    CScriptedGoal top;
    auto* saved = new CScriptedGoal;
    saved->phase = 4;
    top.push(3, saved);
    // One saved pair has a goal and one has none, so both forms are written and read.
    top.push(5, nullptr);
    auto* running = new CScriptedGoal;
    running->phase = 6;
    running->push(9, nullptr);
    top.subgoal = running;
    top.phase = CATCGoal::kPhaseTransmit;
    top.status = CATCGoal::kRunning;

    const std::string text = writeToText(top);
    EXPECT_NE(text.find("-subgoal: Scripted"), std::string::npos);
    CScriptedGoal back;
    readFromText(back, text);
    // Stops the test on a wrong count, since the checks below use both slots and dereference the
    // first.
    ASSERT_EQ(back.count, 2);
    EXPECT_EQ(back.phases[0], 3);
    EXPECT_EQ(back.phases[1], 5);
    ASSERT_NE(dynamic_cast<CScriptedGoal*>(back.goals[0]), nullptr);
    EXPECT_EQ(back.goals[0]->phase, 4);
    EXPECT_EQ(back.goals[1], nullptr);
    ASSERT_NE(dynamic_cast<CScriptedGoal*>(back.subgoal), nullptr);
    EXPECT_EQ(back.subgoal->phase, 6);
    EXPECT_EQ(back.subgoal->count, 1);
    EXPECT_EQ(back.phase, CATCGoal::kPhaseTransmit);
    // Writing the copy again also covers the fields that are not compared one by one above.
    EXPECT_EQ(writeToText(back), text);
}

// A stream the goals cannot trust restarts the goal that held the damage; its neighbours
// after it in the stream are still read.
TEST(ATCGoal, DamagedStreamRestartsTheGoalThatHeldIt) {
    ScopedGoalRegistry registry;
    CScriptedGoal top;
    top.push(3, new CScriptedGoal);
    auto* running = new CScriptedGoal;
    running->phase = 6;
    top.subgoal = running;
    top.phase = 7;
    const std::string text = writeToText(top);

    // A row names the damage and gives a pattern with its replacement. In the last one "$01" is
    // group 1 with two digits, so the 9 after it stays a plain character and replaces the count 1;
    // eight empty pairs are then put before the original one, which makes nine for a stack of
    // eight.
    struct Case {
        const char* what;
        std::regex pattern;
        const char* replacement;
    } cases[] = {
        {"unknown sub-goal tag", std::regex("(<goal>[^\\n]*\\n\\s*)scrp"), "$1zzzz"},
        {"unknown saved goal tag", std::regex("(<subs>[^\\n]*\\n\\s*3\\n\\s*)scrp"), "$1zzzz"},
        {"more pairs than the stack holds", std::regex("(<cont>[^\\n]*\\n\\s*)1(\\n\\s*<subs>[^\\n]*\\n)"),
         "$019$2\t2\n\tnull\n\t2\n\tnull\n\t2\n\tnull\n\t2\n\tnull\n\t2\n\tnull\n\t2\n\tnull\n\t2\n\tnull\n\t2\n\tnull\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damaged = std::regex_replace(text, c.pattern, c.replacement);
        // Makes sure the pattern still matches: after a change of the text format the case would
        // otherwise read an undamaged tree.
        ASSERT_NE(damaged, text);
        CScriptedGoal back;
        readFromText(back, damaged);
        // The written phase was 7, so kPhaseNone shows a restart and not a value that was read.
        EXPECT_EQ(back.phase, CATCGoal::kPhaseNone);
        EXPECT_EQ(back.status, CATCGoal::kRunning);
        EXPECT_EQ(back.subgoal, nullptr);
        EXPECT_EQ(back.count, 0);
    }
}

TEST(ATCGoal, DescribesTheTreeTopDown) {
    CScriptedGoal top;
    top.phase = CATCGoal::kPhaseTransmit;
    auto* child = new CScriptedGoal;
    child->phase = 42;
    top.subgoal = child;
    StringList lines;
    top.describe(lines, 0);
    ASSERT_EQ(lines.count(), 2u);
    EXPECT_STREQ(lines.at(1)->text(), "(0: Scripted,transmit) ");
    // The backslashes keep the question marks and the bracket after them from forming a trigraph.
    EXPECT_STREQ(lines.at(2)->text(), "(1: Scripted,?\?\?) ");
}

TEST(ATCGoal, ChoicesGoDownToTheRunningSubgoal) {
    CATCGoal top;
    auto* child = new CScriptedGoal;
    child->acceptChoice = 2;
    top.subgoal = child;
    EventMessage message;
    message.setIntValue(2);
    // The top goal is a plain CATCGoal that handles nothing itself, so the 1 comes from the child.
    // Without a sub-goal the same call gives 0.
    EXPECT_EQ(top.receiveMessage(0, 0, message), 1);
    EXPECT_EQ(child->choices, std::vector<int>({2}));
    CATCGoal alone;
    EXPECT_EQ(alone.receiveMessage(0, 0, message), 0);
}

namespace {

// Three controller voices and one pilot voice over the spoken words, with the phrases the
// readbacks use: 1160 says "zero", 6001 "one", the instruction repeats "two".
class GoalVoices : public ::testing::Test {
protected:
    // The files are written in the body, after folder_ exists, and before loadSpeakers reads them.
    // The old dictionary pointer is kept so that it can be put back.
    GoalVoices() : previous_(phraseDictionary) {
        namespace pt = phrasetesting;
        pt::writeDataFile("atcgram.txt", "1160 \"zero \"\n6001 \"one \"\n6510 \"two \"\n6520 \"two \"\n7511 \"two \"\neof\n");
        for (const char* file : {"c1.txt", "c2.txt", "c3.txt", "p1.txt"})
            pt::writeDataFile(file, pt::fragmentFileText(pt::spokenWords()));
        pt::writeDataFile("speakers.txt",
                          pt::speakerFileText({{"atc", "c1.txt"}, {"atc", "c2.txt"}, {"atc", "c3.txt"}, {"pilot", "p1.txt"}}));
        phrases_.loadSpeakers("speakers.txt", 1);
        phraseDictionary = &phrases_;
        goal_.reset(&subscription_);
    }
    // Restores the global pointer before phrases_ is destroyed; otherwise it would point at a dead
    // object.
    ~GoalVoices() override { phraseDictionary = previous_; }

    phrasetesting::ScopedDataFolder folder_;
    phrasetesting::ScopedPhraseGlobals globals_;
    CZylPhrases phrases_;
    CZylPhrases* previous_;
    CATCSubscription subscription_;
    // Declared after the subscription it points to, so it is destroyed first.
    CScriptedGoal goal_;
};

}  // namespace

TEST_F(GoalVoices, ReadbacksStartWithRogerUnlessTheyRepeatTheInstruction) {
    // Each row is the readback of the first phrase and the words expected; the second phrase
    // always reads back "one". With 6001 the answer is roger and two readbacks, "zero one one";
    // with 6510 the roger is left out. With -1 the first phrase adds nothing, but the roger stays.
    struct Case {
        int firstReadback;
        std::vector<std::string> words;
    } cases[] = {
        {6001, {"zero", "one", "one"}},
        {6510, {"two", "one"}},
        {6520, {"two", "one"}},
        {7511, {"two", "one"}},
        {-1, {"zero", "one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstReadback);
        CRadioTransmission message;
        subscription_.beginControllerMessage(message);
        subscription_.addPhraseTo(message, 100, "frst", c.firstReadback);
        subscription_.addPhraseTo(message, 101, "scnd", 6001);
        goal_.prepareReadback(message);
        EXPECT_EQ(wordsOf(message.readbackText.text()), c.words);
    }
    CRadioTransmission noReadback;
    subscription_.beginControllerMessage(noReadback);
    subscription_.addPhraseTo(noReadback, 100, "wind", -1);
    // With no phrase to read back the function returns early, so not even a lone roger is stored.
    goal_.prepareReadback(noReadback);
    EXPECT_TRUE(wordsOf(noReadback.readbackText.text()).empty());
}

TEST_F(GoalVoices, VoicesFollowTheServiceBitAndAMissingTypeIsFatal) {
    // The site name does not shift the result here, so the voice is the bit modulo the three
    // controller voices: 4 % 3 = 1, 8 % 3 = 2, 32 % 3 = 2. Bit 64 skips the sum and takes the
    // first voice.
    struct Case {
        int bit;
        int voice;
    } cases[] = {{64, 0}, {1, 1}, {2, 2}, {4, 1}, {8, 2}, {32, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        goal_.chooseVoice(CSpeaker::kController, c.bit);
        EXPECT_EQ(subscription_.atcSpeakerNumber, c.voice);
    }
    // The speaker file has controller and pilot voices but none of this type, so the search finds
    // nothing.
    EXPECT_FATAL(goal_.chooseVoice(CSpeaker::kATIS, 128), "No ATC voices to chose from");
}
