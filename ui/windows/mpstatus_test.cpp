/*
 * Exercises the multiplayer status window, its ping text helper and the network log against a fake
 * client. The window copies client state into its controls when it is built and again on each
 * idle(), so the tests change netState, call idle() and then read the controls back. Button
 * presses are simulated by handing eventNotice an action notice with the button as source.
 */
#include "ui/windows/mpstatus.h"

#include <gtest/gtest.h>

#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/testing/mp_windows.h"

namespace {

using MpStatus = MultiplayerWindowTest;

TEST(MpPingText, ColumnThreeFollowsTheEntryState) {
    struct Case {
        int state;
        float ping;
        const char* text;
    };
    const Case cases[] = {{3, 0.150f, "150ms"}, {3, -1.0f, "??ms"},          {-2, 0, "Can't find server"},
                          {-1, 0, "Can't contact server"}, {0, 0, ""}, {1, 0, "Looking up..."},
                          {2, 0, "Pinging..."}, {9, 0, "Can't contact server"}};
    for (const Case& c : cases) {
        char text[64];
        EXPECT_STREQ(serverPingText(c.state, c.ping, text, sizeof text), c.text) << c.state;
    }
}

TEST_F(MpStatus, OfflineTheTableIsEmptyAndBothButtonsConnect) {
    auto* window = new CMultiplayerWindow;
    ASSERT_NE(window->serverList, nullptr);
    EXPECT_EQ(window->serverList->rowCount(), 0);
    EXPECT_FALSE(window->serverList->isEnabled());
    EXPECT_EQ(textOf(window->internetButton), "Connect");
    EXPECT_EQ(textOf(window->serverButton), "Connect");
    EXPECT_EQ(textOf(window->serverTcp), "");
    EXPECT_EQ(textOf(window->objectId), "No ID assigned");
    delete window;
}

TEST_F(MpStatus, LoggedOnTheCurrentServerStaysSelectedAndItsAddressesShow) {
    // The client has to be logged on before the window is built, because the first fill already
    // shows the logged-on state.
    client.logOn();
    netState.servers[0].state = 3;
    netState.servers[0].players = 0;
    netState.servers[0].pingTime = 0.150f;
    auto* window = new CMultiplayerWindow;
    ASSERT_EQ(window->serverList->rowCount(), 1);
    EXPECT_STREQ(window->serverList->getCellText(0, 3), "150ms");
    EXPECT_STREQ(window->serverList->getCellText(0, 2), "");
    // A count of 0 leaves the Players cell as it was.
    netState.servers[0].players = 5;
    window->idle();
    netState.servers[0].players = 0;
    window->idle();
    EXPECT_STREQ(window->serverList->getCellText(0, 2), "5");
    EXPECT_FALSE(window->serverList->isEnabled());
    EXPECT_FALSE(window->nick->isEnabled());
    EXPECT_EQ(textOf(window->serverButton), "Disconnect");
    EXPECT_EQ(textOf(window->internetButton), "Disconnect");
    EXPECT_EQ(textOf(window->serverTcp), "10.0.0.1:4000");
    EXPECT_EQ(textOf(window->serverUdp), "10.0.0.1:4001");
    EXPECT_EQ(textOf(window->localTcp), "192.168.1.2:4000");
    EXPECT_EQ(textOf(window->localUdp), "192.168.1.2:5000");
    EXPECT_EQ(textOf(window->nodeId).size(), 8u);
    // While logged on, the selection belongs to the current server: the next idle() must put row 0
    // back after it was cleared.
    window->serverList->clearSelection();
    window->idle();
    EXPECT_EQ(window->serverList->selectedRow(0), 0);
    // The server button logs off.
    window->eventNotice(window->serverButton, kNoticeAction, 0);
    char text[256];
    EXPECT_LT(CNetwork::getServerStatus(text), 2);
    delete window;
}

TEST_F(MpStatus, TheNetworkLogListsMessagesAndOpensOnce) {
    auto* window = new CMultiplayerWindow;
    CComponent* logButton = window->findById(makeTag("slog"));
    ASSERT_NE(logButton, nullptr);
    window->eventNotice(logButton, kNoticeAction, 0);
    // The second press must find the open log rather than create another one.
    window->eventNotice(logButton, kNoticeAction, 0);
    ASSERT_EQ(windows<CMP_DebugLog>().size(), 1u);
    CMP_DebugLog* log = windows<CMP_DebugLog>()[0];
    ASSERT_NE(log->list, nullptr);
    CNetwork::netMessage("line %d", 1);
    CNetwork::netMessage("line %d", 2);
    ASSERT_EQ(log->list->rowCount(), 2);
    EXPECT_STREQ(log->list->getCellText(1, 0), "line 2");
    delete log;
    // Sent with no log left, this message must not reach the deleted dialog.
    CNetwork::netMessage("after");  // the hook went with the log
    delete window;
}

}  // namespace
