#include "ui/atc/atcwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/deferred.h"
#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "support/stringsb.h"
#include "ui/atc/testing/goal_testing.h"
#include "ui/toolkit/labels.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"
#include "wincore/testing/window_state.h"

using goaltesting::CScriptedGoal;

namespace {

// A list that owns its strings, as offering goals build them.
struct Lines {
    explicit Lines(std::initializer_list<const char*> texts) {
        for (const char* text : texts) list.append(new StringSB(text));
    }
    StringList list;
};

CComponent* row(CATCWindow& window, const char* first, int k) {
    return window.findById(makeTag(first) + static_cast<std::uint32_t>(k));
}

class ATCWindowKeys : public ::testing::Test {
protected:
    ATCWindowKeys() {
        controlEventManager = &manager_;
        keyboardToUi = 0;
        goaltesting::copyWindowArt();
    }
    // A digit key as the keyboard control offers it; whether a binding kept it.
    static int press(char digit) { return controlEventManager->dispatchKey(0x02, digit); }

    ScopedWindowState window_;
    ScopedKeyManager keys_{true};
    ScopedControlState state_;
    CControlEventManager manager_;
    ScopedDesktop screen_{640, 480};
};

}  // namespace

TEST_F(ATCWindowKeys, HeadingsComeFirstAndTheRequestsAreNumberedFromOne) {
    Lines headings{"Tower", "Ground"};
    Lines requests{"Request takeoff", "Radio check", "Altimeter check"};
    CScriptedGoal goal;
    auto* window = new CATCWindow(&headings.list, &requests.list, &goal);
    const char* texts[] = {"Tower", "Ground", "Request takeoff", "Radio check", "Altimeter check"};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(textOf(row(*window, "lab0", k)), texts[k]);
        auto* digit = dynamic_cast<CPicture*>(row(*window, "num0", k));
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->isVisible(), k >= 2);
        ASSERT_NE(digit->frames, nullptr) << "the digit art loads";
        if (k >= 2) {
            EXPECT_EQ(digit->bitmap, &digit->frames->frames[k - 2]) << "shows the number " << k - 1;
        }
    }
    EXPECT_EQ(window->clientArea.height, row(*window, "lab0", 5)->y - 1) << "only the used rows show";
    EXPECT_EQ(findDesktopWindow<CATCWindow>(kATCWindowId), window);
    delete window;
}

TEST_F(ATCWindowKeys, DigitKeysGoToTheReceiverAndAnAcceptedChoiceClosesTheWindow) {
    Lines requests{"Say again", "Readback"};
    CScriptedGoal goal;
    goal.acceptChoice = 2;
    auto* window = new CATCWindow(&requests.list, &goal);
    EXPECT_EQ(press('0'), 1);
    EXPECT_EQ(press('5'), 1);
    EXPECT_FALSE(window->closeQueued()) << "numbers nobody offered keep the window";
    EXPECT_EQ(press('2'), 1);
    EXPECT_EQ(goal.choices, std::vector<int>({0, 5, 2}));
    EXPECT_TRUE(window->closeQueued());
    delete window;
}

TEST_F(ATCWindowKeys, TheMenuKeyAndTheCloseBoxCancelThroughTheReceiver) {
    Lines requests{"Request taxi"};
    struct Case {
        int accept;
        int closeAnswer;
        bool queued;
    } cases[] = {{-1, 3, true}, {-100, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept);
        CScriptedGoal goal;
        goal.acceptChoice = c.accept;
        auto* window = new CATCWindow(&requests.list, &goal);
        EXPECT_EQ(window->onMenuKey(), c.closeAnswer);
        EXPECT_EQ(window->closeQueued(), c.queued);
        EXPECT_EQ(goal.choices, std::vector<int>({-1}));
        delete window;
    }
    auto* orphan = new CATCWindow(&requests.list, nullptr);
    EXPECT_EQ(orphan->closeMode(), 0);
    EXPECT_EQ(orphan->onChoiceKey(), 0);
    delete orphan;
}

TEST_F(ATCWindowKeys, DeletingTheGoalItShowsClosesTheWindowAndNoOther) {
    Lines requests{"Say again"};
    auto* shown = new CScriptedGoal;
    auto* other = new CScriptedGoal;
    new CATCWindow(&requests.list, shown);
    delete other;
    EXPECT_NE(findDesktopWindow<CATCWindow>(kATCWindowId), nullptr);
    delete shown;
    EXPECT_EQ(findDesktopWindow<CATCWindow>(kATCWindowId), nullptr);
}

TEST_F(ATCWindowKeys, ReplacingTheGoalMovesTheChoicesToTheNewOne) {
    Lines requests{"Say again"};
    CScriptedGoal first, second;
    second.acceptChoice = 1;
    auto* window = new CATCWindow(&requests.list, &first);
    window->replaceGoal(&second, &first);  // not the one it shows: nothing changes
    EXPECT_TRUE(window->showsGoal(&first));
    window->replaceGoal(&first, &second);
    EXPECT_TRUE(window->showsGoal(&second));
    EXPECT_EQ(press('1'), 1);
    EXPECT_TRUE(first.choices.empty());
    EXPECT_EQ(second.choices, std::vector<int>({1}));
    delete window;
}

TEST_F(ATCWindowKeys, AnAcceptedChoiceClosesTheWindowAfterTheFrame) {
    CDeferredTaskManager tasks;
    CDeferredTaskManager* const previous = deferredTaskManager;
    deferredTaskManager = &tasks;
    Lines requests{"Say again", "Readback"};
    CScriptedGoal goal;
    goal.acceptChoice = 1;
    new CATCWindow(&requests.list, &goal);
    EXPECT_EQ(press('1'), 1);
    EXPECT_NE(findDesktopWindow<CATCWindow>(kATCWindowId), nullptr) << "still there during the frame";
    tasks.runTasks();
    EXPECT_EQ(findDesktopWindow<CATCWindow>(kATCWindowId), nullptr);

    // A window deleted before its turn takes its queued close with it.
    auto* early = new CATCWindow(&requests.list, &goal);
    EXPECT_EQ(press('1'), 1);
    delete early;
    EXPECT_FALSE(tasks.hasOwnerTask(early));
    tasks.runTasks();
    deferredTaskManager = previous;
}

TEST_F(ATCWindowKeys, ItsRequestsArePhrasesWhileItIsShownAndAHeardOneIsSent) {
    CSpeechRecognitionManager speech;  // the current manager while the test runs
    Lines headings{"Ground"};
    Lines requests{"Request taxi", "Radio check"};
    CScriptedGoal goal;
    goal.acceptChoice = 2;
    auto* window = new CATCWindow(&headings.list, &requests.list, &goal);
    const CSpeechRecognitionClient* const asClient = window;
    CSpeechRecognitionManager::SClientData* record = speech.findClient(asClient);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->phrases.count(), 2u) << "headings are not requests";
    EXPECT_STREQ(record->phrases.at(1)->text.text(), "Request taxi");
    EXPECT_EQ(record->phrases.at(1)->value, 1);
    EXPECT_STREQ(record->phrases.at(2)->text.text(), "Radio check");
    EXPECT_EQ(record->phrases.at(2)->value, 2);

    speech.reportPhrase(record, record->phrases.at(1));
    EXPECT_FALSE(window->closeQueued()) << "a request the receiver refuses keeps the window";
    speech.reportPhrase(record, record->phrases.at(2));
    EXPECT_EQ(goal.choices, std::vector<int>({1, 2}));
    EXPECT_TRUE(window->closeQueued());
    speech.reportPhrase(record, record->phrases.at(2));
    EXPECT_EQ(goal.choices.size(), 2u) << "nothing more once it is going";

    delete window;
    EXPECT_EQ(speech.findClient(asClient), nullptr);
    EXPECT_EQ(speech.clients().count(), 0u);
}
