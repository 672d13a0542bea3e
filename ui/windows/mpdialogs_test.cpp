/*
 * Checks how the multiplayer dialogs react to the state of the client. The tests write netState or
 * the server table directly, run a frame through idle, idleHooked or idleDesktop, and then look at
 * the controls, the alerts and the open windows. Dialogs that may delete themselves are held in a
 * SafePtr, which tests false once the object is gone. The logon tests begin with startLogon, which
 * leaves the client in state 2, and then set the outcome by hand.
 */
#include "ui/windows/mpdialogs.h"

#include <gtest/gtest.h>

#include "support/safeptr.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/mpmotd.h"
#include "ui/windows/testing/mp_windows.h"

namespace {

using MpDialogs = MultiplayerWindowTest;

TEST(MpServerStatus, TextFollowsTheEntryStateAndPingTime) {
    struct Case {
        int state;
        float ping;
        const char* text;
    };
    const Case cases[] = {{3, 0.0234f, "23ms"}, {3, 0.150f, "150ms"}, {3, 0.0f, "0ms"}, {3, -1.0f, "??ms"},
                          {-2, 0.1f, "not available"}, {-1, -1.0f, "not available"}, {0, -1.0f, "checking"},
                          {1, -1.0f, "checking"}, {2, -1.0f, "checking"}, {7, 0.1f, "????"}};
    for (const Case& c : cases) {
        char text[64];
        EXPECT_STREQ(serverStatusText(c.state, c.ping, text, sizeof text), c.text) << c.state << " " << c.ping;
    }
}

TEST_F(MpDialogs, TheNicknameEnablesTheStartButtonAndReachesTheClientAtOnce) {
    SafePtr<CComponent> start(new CMP_Start);
    auto* dialog = dynamic_cast<CMP_Start*>(start.get());
    CComponent* field = dialog->findById(makeTag("name"));
    CComponent* button = dialog->findById(makeTag("butn"));
    ASSERT_TRUE(field && button);
    EXPECT_FALSE(button->isEnabled());
    // 23 characters are typed, and getNick returns the first 19 of them.
    field->setText("AVeryLongNicknameIndeed");
    dialog->eventNotice(field, kNoticeTextEdited, 0);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_STREQ(CNetwork::getNick(), "AVeryLongNicknameIn");  // the client keeps 19
    field->setText("");
    dialog->eventNotice(field, kNoticeTextEdited, 0);
    EXPECT_FALSE(button->isEnabled());
    // An empty field disables the button but does not reach the client, which keeps the last
    // nickname that was not empty.
    EXPECT_STREQ(CNetwork::getNick(), "AVeryLongNicknameIn");
    delete dialog;
}

TEST_F(MpDialogs, StartingWhileLoggedOnShowsAnAlertAndNoDialog) {
    netState.serverState = 3;
    SafePtr<CComponent> start(new CMP_Start);
    // The dialog goes away in a frame of the desktop, not in its constructor, so the result can be
    // read only after this call and only through the SafePtr.
    idleDesktop();
    EXPECT_FALSE(start);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"You are already connected to a multiplayer session."});
}

TEST_F(MpDialogs, TheServerTableFollowsAGrowingTableInTheNextFrameAndSelectsTheFirstAnswer) {
    netState.internetState = 3;
    SafePtr<CComponent> window(new CMP_Connect);
    auto* dialog = dynamic_cast<CMP_Connect*>(window.get());
    ASSERT_NE(dialog->serverList, nullptr);
    EXPECT_EQ(dialog->serverList->rowCount(), 0);
    std::vector<SServerRow> rows;
    // Rows 0 to 3 are in state 1 and rows 4 to 11 in state 3; row 5 alone has a ping time. Row 4
    // is therefore the first that answers, and it is selected although its own time is still
    // negative.
    for (int i = 0; i < 12; ++i) rows.push_back({"srv", i < 4 ? 1 : 3, i == 5 ? 0.0234f : -1.0f});
    setServers(rows);
    dialog->idle();
    ASSERT_EQ(dialog->serverList->rowCount(), 12);
    EXPECT_EQ(dialog->serverList->selectedRow(0), 4);
    EXPECT_STREQ(dialog->serverList->getCellText(0, 2), "checking");
    EXPECT_STREQ(dialog->serverList->getCellText(4, 2), "??ms");
    EXPECT_STREQ(dialog->serverList->getCellText(5, 2), "23ms");
    EXPECT_STREQ(dialog->serverList->getCellText(5, 1), "srv.example");

    // The user's choice stays; a shrinking table loses its surplus rows.
    dialog->serverList->selectRow(1, false, false);
    // The three rows left are all in state 1, so the selection of row 1 survives both the
    // shrinking and the lack of an answer.
    rows.resize(3);
    setServers(rows);
    dialog->idle();
    EXPECT_EQ(dialog->serverList->rowCount(), 3);
    EXPECT_EQ(dialog->serverList->selectedRow(0), 1);
    delete dialog;
}

TEST_F(MpDialogs, TheConnectButtonNeedsASelectedServerThatAnswers) {
    netState.internetState = 3;
    setServers({{"a", 1, -1.0f}, {"b", 3, 0.1f}});
    auto* dialog = new CMP_Connect;
    CComponent* button = dialog->findById(makeTag("butn"));
    for (const auto& [row, enabled] : {std::pair{0, false}, std::pair{1, true}}) {
        dialog->serverList->selectRow(row, false, false);
        // The notice is handed to the dialog directly, so the check does not depend on selectRow
        // sending one.
        dialog->eventNotice(dialog->serverList, kNoticeSelect, 0);
        EXPECT_EQ(button->isEnabled(), enabled) << row;
    }
    delete dialog;
}

class MpLogon : public MultiplayerWindowTest {
protected:
    // A connect dialog logging on to the one server of the configuration.
    SafePtr<CComponent> startLogon() {
        // The address of alpha.example has to be known to the transport before the configuration
        // that names this host is loaded.
        client.transport.hosts["alpha.example"] = makeNetAddress(10, 0, 0, 1, 0).ip;
        client.connectWith("serverNet: Zylvane\nserver: alpha.example:4000 4001 \"Alpha Server\"\n");
        networkObject->service();
        return SafePtr<CComponent>(new CMP_ConnectProgress(0));
    }
};

TEST_F(MpLogon, TheEndOfTheLogonOpensTheMessageOfTheDayOrTheSuccessAlert) {
    struct Case {
        int autoShow;
        int finalState;
        std::vector<std::string> alerts;
        std::size_t motdWindows;
    };
    // The setting matters only after a successful logon: state 3 gives either the alert or the
    // message window, never both. State -1 gives the failure alert even with autoShow at 1.
    const Case cases[] = {{0, 3, {"Connected succesfully."}, 0}, {1, 3, {}, 1}, {1, -1, {"Connection Failed!"}, 0}};
    for (const Case& c : cases) {
        autoShow = c.autoShow;
        SafePtr<CComponent> progress = startLogon();
        char text[256];
        ASSERT_EQ(CNetwork::getServerStatus(text), 2);
        progress->idleHooked();
        EXPECT_TRUE(progress);  // still logging on
        netState.serverState = c.finalState;
        // This call deletes the dialog, so from here on progress may only be tested, not
        // dereferenced.
        progress->idleHooked();
        EXPECT_FALSE(progress);
        EXPECT_EQ(alertTexts(), c.alerts) << c.autoShow << " " << c.finalState;
        EXPECT_EQ(windows<CMP_MOTD>().size(), c.motdWindows);
        // Alerts and message windows of this case must go, or the next case would count them as
        // its own.
        for (CComponent* child : desktop->children()) delete child;
        CNetwork::resetState();
    }
}

TEST_F(MpLogon, ClosingTheProgressDialogDuringTheLogonLogsOff) {
    SafePtr<CComponent> progress = startLogon();
    // Deleting the dialog is enough to end the logon: the state falls below the 2 that startLogon
    // reached, with no further frame.
    delete progress.get();
    char text[256];
    EXPECT_LT(CNetwork::getServerStatus(text), 2);
}

TEST_F(MpDialogs, DisconnectingAsksFirstAndOnlyYesEndsTheServerConnection) {
    for (const char* answer : {"canc", "butn"}) {
        netState.serverState = 3;
        netState.currentServer = 0;
        setServers({{"a", 3, 0.1f}});
        auto* dialog = new CMP_Disconnect;
        dialog->end(makeTag(answer));
        char text[256];
        // The first letter tells the answers apart: "canc" must leave the connection in state 3,
        // "butn" must end it.
        EXPECT_EQ(CNetwork::getServerStatus(text) == 3, answer[0] == 'c') << answer;
        EXPECT_TRUE(windows<CMP_Disconnect>().empty());
    }
}

TEST_F(MpDialogs, DisconnectWhileOfflineAlertsAndAnOpenQuestionGoesWithTheConnection) {
    SafePtr<CComponent> offline(new CMP_Disconnect);
    idleDesktop();
    EXPECT_FALSE(offline);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"You are not currently connected to a multiplayer session."});

    netState.serverState = 3;
    SafePtr<CComponent> open(new CMP_Disconnect);
    // While the connection lasts, a frame leaves the question open; only the change of state below
    // closes it.
    open->idleHooked();
    EXPECT_TRUE(open);
    netState.serverState = 0;  // the server dropped us
    open->idleHooked();
    EXPECT_FALSE(open);
}

}  // namespace
