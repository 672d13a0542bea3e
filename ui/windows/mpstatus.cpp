/*
 * Shows the state of the network connection in a window and writes its messages to a log. The
 * status window works by polling: refresh reads CNetwork, the situation and windowsWorld() anew in
 * every frame and after each button press, and keeps no copy of the state. The buttons act on
 * CNetwork, whose states decide both their captions and what a press does. The log window works
 * the other way round: a hook registered for its lifetime passes each message to it, and it adds a
 * row.
 */
#include "ui/windows/mpstatus.h"

#include <cstdio>
#include <cstring>

#include "core/net/network.h"
#include "core/sim/situation.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/windowsworld.h"

namespace {

int debugLogHook(int event, void* userData, void* eventData) {
    if (event == kNetEventMessage && eventData)
        static_cast<CMP_DebugLog*>(userData)->netEvent(*static_cast<const char* const*>(eventData));
    return 0;
}

void dottedAddress(std::uint32_t ip, char* buffer, std::size_t size) {
    if (ip == 0) {
        std::snprintf(buffer, size, "?.?.?.?");
        return;
    }
    unsigned char octets[4];
    std::memcpy(octets, &ip, 4);
    std::snprintf(buffer, size, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
}

void ownAddressText(const SNetAddress& address, char* buffer, std::size_t size) {
    // An address is shown only when complete: if either the IP or the port is 0, both parts become
    // question marks.
    if (address.ip == 0 || address.port == 0) {
        std::snprintf(buffer, size, "?.?.?.?:?");
        return;
    }
    char dotted[32];
    dottedAddress(address.ip, dotted, sizeof dotted);
    std::snprintf(buffer, size, "%s:%u", dotted, static_cast<unsigned>(address.port));
}

// The captions match the actions in eventNotice: below 2 a press connects, from 2 on it cancels or
// disconnects.
const char* buttonText(int state) { return translateText(state == 2 ? "Cancel" : state == 3 ? "Disconnect" : "Connect"); }

}  // namespace

const char* serverPingText(int state, float pingTime, char* buffer, std::size_t size) {
    switch (state) {
        case -2: std::snprintf(buffer, size, "%s", translateText("Can't find server")); break;
        case 0: std::snprintf(buffer, size, "%s", ""); break;
        case 1: std::snprintf(buffer, size, "%s", translateText("Looking up...")); break;
        case 2: std::snprintf(buffer, size, "%s", translateText("Pinging...")); break;
        case 3:
            if (pingTime >= 0)
                std::snprintf(buffer, size, translateText("%dms"), static_cast<int>(pingTime * 1000.0f));
            else
                std::snprintf(buffer, size, "%s", translateText("??ms"));
            break;
        default: std::snprintf(buffer, size, "%s", translateText("Can't contact server")); break;
    }
    return buffer;
}

// ---- status window ----

CMultiplayerWindow::CMultiplayerWindow() : CZylWindow("netplay.win") {
    internetStatus = dynamic_cast<CZylLabel*>(findById(makeTag("ists")));
    internetButton = dynamic_cast<CZylButton*>(findById(makeTag("icon")));
    serverStatus = dynamic_cast<CZylLabel*>(findById(makeTag("ssts")));
    serverList = dynamic_cast<CZylList*>(findById(makeTag("slst")));
    serverButton = dynamic_cast<CZylButton*>(findById(makeTag("scon")));
    nick = dynamic_cast<CZylTextField*>(findById(makeTag("nick")));
    serverTcp = dynamic_cast<CZylLabel*>(findById(makeTag("stcp")));
    serverUdp = dynamic_cast<CZylLabel*>(findById(makeTag("sudp")));
    localTcp = dynamic_cast<CZylLabel*>(findById(makeTag("ltcp")));
    localUdp = dynamic_cast<CZylLabel*>(findById(makeTag("ludp")));
    nodeId = dynamic_cast<CZylLabel*>(findById(makeTag("lnid")));
    objectId = dynamic_cast<CZylLabel*>(findById(makeTag("loid")));
    // The columns must exist before the refresh at the end of the constructor, which fills cells 0
    // to 3.
    if (serverList) {
        serverList->addColumn(200, translateText("Server"), 1, 1);
        serverList->addColumn(200, translateText("Address"), 1, 1);
        serverList->addColumn(50, translateText("Players"), 1, 1);
        serverList->addColumn(150, translateText("Ping/Status"), 1, 1);
    }
    // The nickname is filled in once, here. Refresh only reads the field, so it does not overwrite
    // what the user is typing.
    if (nick) nick->setText(CNetwork::getNick());
    refresh();
}

void CMultiplayerWindow::idle() {
    CZylWindow::idle();
    refresh();
}

void CMultiplayerWindow::refresh() {
    // A template without its twelve controls is our own fault: nothing to show.
    if (!internetStatus || !internetButton || !serverStatus || !serverList || !serverButton || !nick || !serverTcp ||
        !serverUdp || !localTcp || !localUdp || !nodeId || !objectId)
        return;
    // One buffer serves several texts in turn, so each has to be handed to its control before the
    // next is written.
    char text[256];
    const int inet = CNetwork::getInternetStatus(text);
    internetStatus->setText(text);
    const int srv = CNetwork::getServerStatus(text);
    serverStatus->setText(text);
    char nickText[256] = "";
    nick->getText(nickText, sizeof nickText);
    if (inet == 3) {
        // The choice of a server is open only while no logon is running or complete, that is with
        // a state of 0 or less; the nickname field below follows the same rule.
        serverList->setEnabled(srv <= 0);
        const int n = CNetwork::getServerCount();
        // The rows are rebuilt only when their number changes. Doing it in every frame would throw
        // the user's selection back to row 0.
        if (serverList->rowCount() != n) {
            serverList->removeAllRows();
            serverList->addRows(n, -1);
            if (n > 0) serverList->selectRow(0, false, false);
        }
        for (int i = 0; i < n; ++i) {
            const SNetServer* e = CNetwork::getServerList(i);
            serverList->setCellText(i, 0, e->name);
            serverList->setCellText(i, 1, e->host);
            if (e->players >= 1) {
                std::snprintf(text, sizeof text, "%d", e->players);
                serverList->setCellText(i, 2, text);
            }
            serverList->setCellText(i, 3, serverPingText(e->state, e->pingTime, text, sizeof text));
        }
        const int current = CNetwork::getCurrentServerIndex();
        // From state 1 on, the selection is held on the server in use; the range check covers an
        // index that no longer fits the table.
        if (srv >= 1 && current >= 0 && current < n) serverList->selectRow(current, false, false);
        const int row = serverList->selectedRow(0);
        // The order of the tests matters: a row of -1 must be ruled out before the server is
        // looked up. The button needs a nickname and a server in state 3.
        serverButton->setEnabled(nickText[0] && row >= 0 && CNetwork::getServerList(row)->state == 3);
    } else {
        // With no rows left, selectedRow finds no server for the address fields below. Once the
        // state is 3 again, the differing count has the table rebuilt.
        serverList->removeAllRows();
        serverList->setEnabled(false);
        serverButton->setEnabled(false);
    }
    serverButton->setText(buttonText(srv));
    internetButton->setText(buttonText(inet));
    nick->setEnabled(srv <= 0);

    char tcpText[64] = "", udpText[64] = "";
    int index = CNetwork::getCurrentServerIndex();
    // The addresses belong to the current server or, if there is none, to the selected one. If
    // neither index fits the table, both texts stay empty.
    if (index == -1) index = serverList->selectedRow(0);
    if (index >= 0 && index < CNetwork::getServerCount()) {
        const SNetServer* e = CNetwork::getServerList(index);
        char dotted[32];
        dottedAddress(e->ip, dotted, sizeof dotted);
        std::snprintf(tcpText, sizeof tcpText, "%s:%d", dotted, static_cast<int>(e->tcpPort));
        std::snprintf(udpText, sizeof udpText, "%s:%d", dotted, static_cast<int>(e->udpPort));
    }
    char ownTcp[64] = "", ownUdp[64] = "", node[16] = "";
    // The client's own ID and addresses are shown from state 2 on; before that the three texts
    // stay empty.
    if (srv >= 2) {
        CNetwork::getNodeIdText(node);
        ownAddressText(CNetwork::getNodeAddress(), ownTcp, sizeof ownTcp);
        ownAddressText(CNetwork::getUdpAddress(), ownUdp, sizeof ownUdp);
    }
    char object[32];
    // There may be no situation at all, which is shown just like a situation without a user
    // vehicle. An ID of 0 means that none has been assigned; others print as eight hex digits, so
    // 255 gives 000000FF.
    CWorldObject* vehicle = situation ? situation->getUserVehicle() : nullptr;
    if (!vehicle)
        std::snprintf(object, sizeof object, "%s", translateText("No object"));
    else if (const std::uint32_t id = windowsWorld().networkObjectId(vehicle); id == 0)
        std::snprintf(object, sizeof object, "%s", translateText("No ID assigned"));
    else
        std::snprintf(object, sizeof object, "%08X", static_cast<unsigned>(id));
    serverTcp->setText(tcpText);
    serverUdp->setText(udpText);
    localTcp->setText(ownTcp);
    localUdp->setText(ownUdp);
    nodeId->setText(node);
    objectId->setText(object);
}

int CMultiplayerWindow::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // Only actions from controls inside this window go on. The null test also covers the use of
    // source->id further down.
    if (event != kNoticeAction || !source || !isOrContains(source)) return 1;
    char text[256];
    if (source == internetButton) {
        if (CNetwork::getInternetStatus(text) < 2)
            CNetwork::connectToInternet();
        else
            CNetwork::disconnectFromInternet();
    } else if (source == serverButton) {
        if (CNetwork::getServerStatus(text) >= 2) {
            CNetwork::logOffServer();
        } else if (nick && serverList) {
            char nickText[256] = "";
            nick->getText(nickText, sizeof nickText);
            const int row = serverList->selectedRow(0);
            // Everything is checked again, because the button was enabled by an earlier refresh
            // and the table or the field may have changed since.
            if (nickText[0] && row >= 0 && row < CNetwork::getServerCount() && CNetwork::getServerList(row)->state == 3) {
                // The nickname is set before connecting, so that the logon begins with the name in
                // the field.
                CNetwork::setNick(nickText);
                CNetwork::connectToServer(row);
            }
        }
    }
    // The captions and fields show the effect of the press at once instead of in the next frame.
    refresh();
    if (source->id == makeTag("slog")) {
        // One log window is enough: if it is already open, it is brought to the front and keeps
        // its rows.
        if (CMP_DebugLog* log = findDesktopWindow<CMP_DebugLog>(makeTag("slog"))) {
            if (CContainer* holder = log->getParent()) holder->bringToFront(log);
        } else {
            new CMP_DebugLog;
        }
    }
    return 1;
}

// ---- network log ----

CMP_DebugLog::CMP_DebugLog() : CDialog("mp_debuglog.win") {
    list = dynamic_cast<CTableList*>(findById(makeTag("list")));
    if (list) list->addColumn(-1, "");
    // The list is looked up before the hook is registered, so a message finds the window ready.
    CNetwork::addEventHook(kNetEventMessage, &debugLogHook, this);
}

CMP_DebugLog::~CMP_DebugLog() { CNetwork::removeEventHook(&debugLogHook, this); }

void CMP_DebugLog::netEvent(const char* message) {
    // Without the list control, messages are dropped and the window stays empty.
    if (!list) return;
    const int row = list->addRow(-1);
    list->setCellText(row, 0, message ? message : "");
    // The bar holds the top row within the rows that fit: the new last row comes into view.
    if (list->selectedRow(0) == -1) list->setVerticalScroll(row);
}
