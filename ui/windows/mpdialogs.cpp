/*
 * Runs the multiplayer dialogs as a chain: nickname, server list download, server table, logon,
 * and the question before leaving. No dialog waits for the network: each polls the client's state
 * in idle() and acts once it changes. State 2 means a step is under way and 3 that it succeeded. A
 * dialog opens its successor first and then deletes itself, so nothing may touch its members after
 * that. Destructors cancel a step still under way, which covers a window closed early.
 */
#include "ui/windows/mpdialogs.h"

#include <cstdio>
#include <string>

#include "core/net/network.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/mpmotd.h"
#include "wincore/clock.h"

int autoShowMOTD = 1;

namespace {

// The call also writes a status text, which is not needed here; the buffer only gives it a place
// to go.
int internetState() {
    char text[256];
    return CNetwork::getInternetStatus(text);
}

int serverState() {
    char text[256];
    return CNetwork::getServerStatus(text);
}

}  // namespace

// The alert is handed back so that the caller can still change it, as the logon does with its
// icon.
CAlert* openMultiplayerAlert(const char* text) {
    auto* alert = new CAlert(translateText(text), 0, false);
    alert->setText(translateText("Multiplayer"));
    return alert;
}

const char* serverStatusText(int state, float pingTime, char* buffer, std::size_t size) {
    const char* text = "????";
    if (state == -2 || state == -1)
        text = "not available";
    else if (state >= 0 && state <= 2)
        text = "checking";
    else if (state == 3 && pingTime < 0)
        text = "??ms";
    if (state == 3 && pingTime >= 0) {
        // The template's <<1>> takes the milliseconds, truncated.
        const char* pattern = translateText("<<1>>ms");
        // The ping is in seconds: 0.0456 becomes 45.6 and shows as 45ms.
        const int ms = static_cast<int>(pingTime * 1000.0f);
        std::string out(pattern);
        // Five is the length of the mark. A translation without the mark is shown as it stands.
        if (const std::size_t at = out.find("<<1>>"); at != std::string::npos) out.replace(at, 5, std::to_string(ms));
        std::snprintf(buffer, size, "%s", out.c_str());
        return buffer;
    }
    std::snprintf(buffer, size, "%s", translateText(text));
    return buffer;
}

// ---- start ----

CMP_Start::CMP_Start() : CDialog("mp_start.win") {
    // An object cannot delete itself while it is being constructed, so the dialog hides and leaves
    // its deletion to the first idle pass.
    if (serverState() == 3) {
        new CAlert(translateText("You are already connected to a multiplayer session."), 0, false);
        closing_ = true;
        setVisible(false);
        return;
    }
    const char* nick = CNetwork::getNick();
    if (nick && *nick) setChildText(makeTag("name"), nick);
    // A null nickname and an empty one both leave the start button off until something is typed.
    enableChild(makeTag("butn"), nick && *nick);
}

void CMP_Start::idle() {
    CDialog::idle();
    if (closing_) delete this;
}

// Each edit passes the name to the client at once, so the button has nothing left to save. An
// emptied field only turns the button off; the client keeps the last name that was not empty.
int CMP_Start::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (event == kNoticeTextEdited) {
        char text[256] = "";
        getChildText(makeTag("name"), text, sizeof text);
        enableChild(makeTag("butn"), text[0] != 0);
        if (text[0]) CNetwork::setNick(text);
        return 1;
    }
    if (event == kNoticeAction && source && source->id == makeTag("butn") && isOrContains(source)) {
        new CMP_ServerProgress;
        delete this;
        return 1;
    }
    return CDialog::eventNotice(source, event, data);
}

// ---- server list ----

CMP_ServerProgress::CMP_ServerProgress() : CDialog("mp_pr_server.win") { CNetwork::connectToInternet(); }

// Also runs when idle() ends the dialog, but the state is no longer 2 then, so a finished download
// keeps its connection.
CMP_ServerProgress::~CMP_ServerProgress() {
    // Closed while the list still downloads.
    if (internetState() == 2) CNetwork::disconnectFromInternet();
}

void CMP_ServerProgress::idle() {
    CDialog::idle();
    // Read once, so that both decisions below rest on the same state.
    const int state = internetState();
    if (state == 2) return;
    if (state == 3)
        new CMP_Connect;
    else
        openMultiplayerAlert("Could not get server list.  Please verify your network connections.");
    delete this;
}

// ---- the server table ----

CMP_Connect::CMP_Connect() : CDialog("mp_connect.win") {
    // The timer paces the refresh of the status column in idle().
    armed = 1;
    lastFired = 0;
    period = 5.0f;
    // Null when the window has no such control or it is not a table; the other methods check for
    // that.
    serverList = dynamic_cast<CTableList*>(findById(makeTag("list")));
    if (serverList) {
        serverList->addColumns(3, -1, 1, 1);
        serverList->setColumnWidth(1, -100);
        serverList->setColumnWidth(2, 75);
    }
    enableChild(makeTag("butn"), false);
    fillServerList();
}

// Row i always shows server i, which lets eventNotice pass a row as a server index. Existing rows
// are rewritten in place, missing ones added and surplus ones removed: with 5 rows and 3 servers,
// rows 0 to 2 are rewritten and 2 rows removed from row 3 on.
void CMP_Connect::fillServerList() {
    if (!serverList) return;
    const int rowsBefore = serverList->rowCount();
    const int n = CNetwork::getServerCount();
    bool selected = serverList->selectedRow(0) != -1;
    for (int i = 0; i < n; ++i) {
        const SNetServer* e = CNetwork::getServerList(i);
        char status[64];
        serverStatusText(e->state, e->pingTime, status, sizeof status);
        const int row = i < rowsBefore ? i : serverList->addRow(-1);
        serverList->setCellText(row, 0, e->name);
        serverList->setCellText(row, 1, e->host);
        serverList->setCellText(row, 2, status);
        // With nothing selected, the first server that has answered is chosen, and later ones
        // leave it alone.
        if (!selected && e->state == 3) {
            serverList->selectRow(row, false, false);
            selected = true;
        }
    }
    if (n < rowsBefore) serverList->removeRows(n, rowsBefore - n);
}

void CMP_Connect::idle() {
    CDialog::idle();
    if (!serverList) return;
    // A changed number of servers is shown at once. A changed state or ping leaves the count as it
    // is, so those wait for the timer.
    if (serverList->rowCount() != CNetwork::getServerCount()) {
        fillServerList();
        return;
    }
    const std::uint32_t now = readTicks();
    if (isDue(now)) {
        fire(now);
        fillServerList();
    }
}

int CMP_Connect::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    const std::uint32_t id = source ? source->id : 0;
    const int row = serverList ? serverList->selectedRow(0) : -1;
    if (event == kNoticeSelect && serverList && source == serverList) {
        const SNetServer* e = row != -1 ? CNetwork::getServerList(row) : nullptr;
        enableChild(makeTag("butn"), e && e->state == 3);
        return 1;
    }
    if (event == kNoticeAction && source && isOrContains(source)) {
        if ((id == makeTag("butn") || id == makeTag("list")) && row >= 0) {
            new CMP_ConnectProgress(row);
            delete this;
            return 1;
        }
        if (id == makeTag("canc")) {
            // Only cancelling drops the connection; going on to the logon keeps it, as the next
            // dialog needs the server table.
            CNetwork::disconnectFromInternet();
            delete this;
            return 1;
        }
    }
    return CDialog::eventNotice(source, event, data);
}

// ---- logon ----

CMP_ConnectProgress::CMP_ConnectProgress(int serverIndex) : CDialog("mp_pr_connect.win") {
    CNetwork::connectToServer(serverIndex);
}

// Logs off only when closed in the middle of the logon; after success the state is 3 and the
// session stays.
CMP_ConnectProgress::~CMP_ConnectProgress() {
    if (serverState() == 2) CNetwork::logOffServer();
}

// Any state but 2 ends the dialog: 3 leads to the message of the day or a plain success alert, the
// rest to the failure alert.
void CMP_ConnectProgress::idle() {
    CDialog::idle();
    const int state = serverState();
    if (state == 2) return;
    if (state == 3) {
        if (autoShowMOTD != 0)
            new CMP_MOTD;
        else
            openMultiplayerAlert("Connected succesfully.")->setIcon(2);
    } else {
        openMultiplayerAlert("Connection Failed!");
    }
    delete this;
}

// ---- leaving ----

CMP_Disconnect::CMP_Disconnect()
    : COKCancel(translateText("Are you sure that you want to disconnect from the mutliplayer session?"), true) {
    // States 2 and 3 both count as something to leave, so a logon still under way can be broken
    // off here too.
    if (serverState() > 1) {
        setPersistent(false);
        setText(translateText("Multiplayer"));
        return;
    }
    new CAlert(translateText("You are not currently connected to a multiplayer session."), 0, false);
    closing_ = true;
    setVisible(false);
}

// The answer is acted on here, not in an event handler: the log-off happens only if the dialog
// ended with its "butn" button and there is still a session to leave.
CMP_Disconnect::~CMP_Disconnect() {
    const int state = serverState();
    if (resultId == makeTag("butn") && (state == 2 || state == 3)) CNetwork::logOffServer();
}

void CMP_Disconnect::idle() {
    COKCancel::idle();
    // The question also goes away when the session ends by itself; the destructor then finds a
    // state below 2 and does not log off.
    if (closing_ || serverState() < 2) delete this;
}
