/*
 * Runs radio chats, which follow one radio's active frequency into a channel, and private chats
 * with one network node. The user's actions enter through eventNotice, a retuned radio through
 * receiveNotice, and chat lines from the manager through messageAdded. Selecting a radio
 * subscribes to it and lets updateRadio tune the channel before refillMessages rebuilds the list.
 * The window doesn't own its radio, so later uses go through liveRadio. The openers at the end
 * search the manager's clients for a window on the same node before they create one.
 */
#include "ui/windows/chatwindows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/navdb/freq.h"
#include "core/net/network.h"
#include "core/radio/audiopanel.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/translate.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/textfields.h"
#include "ui/windows/mpdialogs.h"

namespace {

constexpr int kNamesWidth = 100;
constexpr std::uint32_t kTunableBit = 1;

// The list is looked up on each call instead of being kept, so it follows the user's current
// vehicle. The result is null when no radio manager is found, and callers must test it.
const CRadioList* userRadios() {
    auto* vehicle = situation ? dynamic_cast<CVehicle*>(situation->getUserVehicle()) : nullptr;
    const CRadioManager* manager = radioManagerOf(vehicle);
    return manager ? &manager->radios() : nullptr;
}

// The audio panel only routes the others' audio: no radio to chat on. (The GPS receivers and the
// autopilot panel have no tunable frequency, so the menu passes over them anyway.)
bool isSelectable(const CRadio& radio) { return !dynamic_cast<const CAudioPanelRadio*>(&radio); }

CComponentMenu* menuOf(CContainer* window, const char* id) {
    auto* bar = dynamic_cast<CMenuBar*>(window->findById(makeTag("mbar")));
    return bar ? bar->findMenu(static_cast<std::int32_t>(makeTag(id))) : nullptr;
}

}  // namespace

// Adds one part for each kind bit that is set, so a radio with several functions gets a joined
// name.
StringSB formatRadioName(const CRadio& radio) {
    struct SPart {
        std::uint32_t bit;
        const char* text;
        bool slash;  // preceded by a backslash after another part
        bool unit;
    };
    // The order of this table, not the value of the bits, sets the order in the name. With unit 1,
    // kind 3 matches NAV and then COM and gives "NAV1\COM1"; kind 1 alone gives "COM1", since the
    // backslash needs an earlier part.
    static constexpr SPart kParts[] = {
        {2, "NAV", false, true},        {1, "COM", true, true},   {4, "DME", true, true},
        {8, "Transponder ", false, true}, {16, "Autopilot ", false, true}, {32, "GPS", false, false},
        {64, "ADF", false, true},       {128, "Audio", false, false},
    };
    StringSB name;
    std::string text;
    for (const SPart& p : kParts) {
        if (!(radio.kind() & p.bit)) continue;
        if (p.slash && !text.empty()) text += '\\';
        text += translateText(p.text);
        if (p.unit) text += std::to_string(radio.getUnitNumber());
    }
    name = text.c_str();
    return name;
}

// ---- the chat window ----

CUIChat::CUIChat() : CZylWindow("chat.win") {
    // The list has to exist before showNames sets its column width and before selectRadio fills it
    // with lines.
    buildList(true);
    showNames(true);
    fillRadioMenu();
    selectRadio(1);
    active = true;
    updateSendButton();
}

CUIChat::CUIChat(std::uint32_t ip, std::uint16_t port, const char* nick, bool sendRequest)
    : CZylWindow("chatprv.win") {
    // The peer's identity is set before refillMessages, which hands this window to the manager to
    // find its lines. Lines that arrived before the window opened are then listed too.
    isPrivate = true;
    peerIp = ip;
    peerPort = port;
    buildList(false);
    showChild(makeTag("freq"), false);
    showChild(makeTag("frql"), false);
    showNames(false);
    refillMessages();
    StringSB title(translateText("Private Chat (<<1>>)"));
    title.fillText(nick ? nick : "");
    setText(title.text());
    // Sending stays off until setActive(true) is called, even when there is text in the field.
    active = false;
    updateSendButton();
    // Control words pass false as the last argument; sendTyped passes true for text the user
    // wrote.
    if (sendRequest && chatManager) chatManager->sendPrivateMessage(ip, port, "PRIVATECHAT_REQUEST", false);
}

CUIChat::~CUIChat() {
    leaveChannel();
    if (isPrivate && chatManager) chatManager->sendPrivateMessage(peerIp, peerPort, "PRIVATECHAT_END", false);
}

// Both columns are made in either kind of window, so messageAdded can fill cells 0 and 1 without
// asking which kind it is in.
void CUIChat::buildList(bool withNames) {
    list = dynamic_cast<CTableList*>(findById(makeTag("list")));
    if (!list) return;
    list->addColumn(withNames ? kNamesWidth : 0, "");
    list->addColumn(-1, "");
}

int CUIChat::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CZylWindow::eventNotice(source, event, data);
    // The test on `source` matters because menuOf returns null for a missing menu, and a null
    // source would otherwise match it.
    if (event == kNoticeSelect && source && source == menuOf(this, "prvy")) {
        if (data == static_cast<std::intptr_t>(makeTag("show"))) showNames(!namesShown);
    } else if (event == kNoticeSelect && source && source == menuOf(this, "radi")) {
        // Every other item carries a position in the radio list, as fillRadioMenu gave it, so the
        // value can go straight to selectRadio.
        if (data == static_cast<std::intptr_t>(makeTag("newc")))
            new CUIChat;
        else
            selectRadio(static_cast<int>(data));
    } else if (event == kNoticeTextEntered && isOwnControl(this, source, "freq")) {
        setFrequencyFromField();
    } else if (event == kNoticeTextEdited && isOwnControl(this, source, "text")) {
        updateSendButton();
    } else if (event == kNoticeAction && isOwnControl(this, source, "send")) {
        sendTyped();
    }
    return 1;
}

// Hiding sets the column to width 0 and leaves the names in their cells, so showing it again needs
// no refill.
void CUIChat::showNames(bool flag) {
    if (list) list->setColumnWidth(0, flag ? kNamesWidth : 0);
    namesShown = flag;
    if (CComponentMenu* menu = menuOf(this, "prvy")) menu->setItemChecked(static_cast<std::int32_t>(makeTag("show")), flag);
}

// An item's id is the radio's position in the whole list, and skipped radios leave gaps. With
// COM1, a transponder and COM2 the ids are 1 and 3, which selectRadio can look up unchanged.
void CUIChat::fillRadioMenu() {
    const CRadioList* radios = userRadios();
    CComponentMenu* menu = menuOf(this, "radi");
    if (!radios || !menu) return;
    for (std::uint32_t k = 1; k <= radios->count(); ++k) {
        const CRadio* r = radios->at(k);
        if (!r || !isSelectable(*r) || !(r->kind() & kTunableBit)) continue;
        menu->addItem(formatRadioName(*r).text(), static_cast<std::int32_t>(k), 255);
    }
}

// Searches the sender list for the stored pointer, where index 0 means not found. `radio` is not
// cleared when its entry goes, so callers must use this result and test it for null.
CRadio* CUIChat::liveRadio() const {
    const CSenderList* heard = CReceiver::senders();
    if (!radio || !heard) return nullptr;
    return heard->findIndex(static_cast<CSender*>(radio)) ? radio : nullptr;
}

void CUIChat::selectRadio(int k) {
    const CRadioList* radios = userRadios();
    if (!radios || k < 1 || static_cast<std::uint32_t>(k) > radios->count()) return;
    CRadio* chosen = radios->at(static_cast<std::uint32_t>(k));
    if (!chosen) return;
    CComponentMenu* menu = menuOf(this, "radi");
    // The old radio is unchecked and unsubscribed before the new one is set up. Choosing the same
    // radio again therefore ends with its item checked and the window subscribed; in the reverse
    // order both would be lost.
    if (CRadio* previous = liveRadio()) {
        if (menu) menu->setItemChecked(static_cast<std::int32_t>(radios->findIndex(previous)), false);
        static_cast<CSender*>(previous)->unsubscribe(this);
    }
    if (menu) menu->setItemChecked(k, true);
    radio = chosen;
    static_cast<CSender*>(radio)->subscribe(this);
    updateRadio();
    // Tuning comes first because the lines are collected for the channel the window is on by then.
    refillMessages();
}

void CUIChat::idle() {
    CZylWindow::idle();
    // updateRadio records the power state it saw, so this runs it once per change. Without that
    // record the window would leave and rejoin its channel every frame.
    if (CRadio* r = liveRadio(); r && r->isPowered() != radioWasOn_) updateRadio();
}

void CUIChat::updateRadio() {
    CRadio* r = liveRadio();
    if (!r) return;
    radioWasOn_ = r->isPowered();
    if (!radioWasOn_) {
        setText(translateText("Chat (radio is off)"));
        return;
    }
    // A radio with no tunable frequency has none to name a channel after: 0.000.
    const CFreq f = (r->kind() & kTunableBit) ? r->activeCopy() : CFreq();
    char text[32];
    // Three decimals are kept even when they are zeros: 119.45 becomes "119.450" in both the field
    // and the title.
    std::snprintf(text, sizeof text, "%.3f", f.toMHz());
    setChildText(makeTag("freq"), text);
    tuneToRadio(f);
    // The first fillText replaces <<1>> with the frequency and the second <<2>> with the name,
    // giving "Chat (COM1 @ 119.450)".
    StringSB title(translateText("Chat (<<2>> @ <<1>>)"));
    title.fillText(text);
    title.fillText(formatRadioName(*r).text());
    setText(title.text());
}

// Only the radio is changed here. Its "tune" notice comes back through receiveNotice, and
// updateRadio then moves the title and the channel, just as when the radio is tuned elsewhere.
void CUIChat::setFrequencyFromField() {
    CRadio* r = liveRadio();
    if (!r) return;
    char text[32] = "";
    getChildText(makeTag("freq"), text, sizeof text);
    char* end = nullptr;
    // strtod stops at the first character that doesn't fit, so "118.025 x" still reads as 118.025.
    const double mhz = std::strtod(text, &end);
    if (end == text) return;  // no number: the radio keeps its frequency
    r->setActiveFrequency(CFreq(mhz, 1));
}

void CUIChat::receiveNotice(std::uint32_t event, std::uint32_t, void* datum) {
    if (event == makeTag("tune") && datum && datum == static_cast<void*>(liveRadio())) updateRadio();
}

void CUIChat::sendTyped() {
    char text[1024] = "";
    getChildText(makeTag("text"), text, sizeof text);
    // The text is already copied, so the field can be cleared whether or not the line finds a
    // destination.
    setChildText(makeTag("text"), "");
    // An empty line, or a radio chat outside every channel, has nowhere to go.
    if (text[0] && chatManager) {
        if (isPrivate)
            chatManager->sendPrivateMessage(peerIp, peerPort, text, true);
        else if (!channel.isEmpty())
            chatManager->sendChannelMessage(channel.text(), text, true);
    }
    enableChild(makeTag("send"), false);
}

void CUIChat::messageAdded(SChatMessage& message) {
    if (!list) return;
    // The oldest line goes once the list holds its most.
    if (list->rowCount() >= CChatManager::kMaxClientLines)
        list->removeRows(0, list->rowCount() - CChatManager::kMaxClientLines + 1);
    const int row = list->addRow(-1);
    list->setCellText(row, 0, message.nick.text());
    list->setCellText(row, 1, message.text.text());
    list->updateScrollBars();
    list->setVerticalScroll(row);
}

void CUIChat::setActive(bool flag) {
    // The base call comes first because updateSendButton reads `active`.
    CChatClient::setActive(flag);
    updateSendButton();
}

void CUIChat::updateSendButton() {
    // Four bytes are enough, since only the first character is tested.
    char text[4] = "";
    getChildText(makeTag("text"), text, sizeof text);
    enableChild(makeTag("send"), text[0] != '\0' && active);
}

void CUIChat::refillMessages() {
    if (!list) return;
    list->removeAllRows();
    if (!chatManager) return;
    CChatMessageList found;
    chatManager->collectForClient(found, *this);
    // Only the newest lines the list keeps are worth adding.
    const std::uint32_t n = found.count();
    const std::uint32_t kept = static_cast<std::uint32_t>(CChatManager::kMaxClientLines);
    // Positions count from 1. With 1005 lines found and 1000 kept, the loop runs from 6 to 1005.
    // The comparison also stops the unsigned subtraction from wrapping when there are fewer lines.
    for (std::uint32_t i = n > kept ? n - kept + 1 : 1; i <= n; ++i) messageAdded(*found.at(i));
}

// ---- the request ----

CUIChatRequest::CUIChatRequest(std::uint32_t ip, std::uint16_t port, const char* text) : COKCancel("", true) {
    nick = text ? text : "";
    // These fields let openChatRequest find this dialog when the same peer asks again, and tell
    // the destructor where to send the answer.
    isPrivate = true;
    peerIp = ip;
    peerPort = port;
    StringSB title(translateText("Private Chat Requested by <<1>>"));
    title.fillText(nick.text());
    setText(title.text());
    StringSB question(translateText("Would you like to chat with <<1>>?"));
    question.fillText(nick.text());
    setMessage(question.text());
    setPersistent(false);
}

// The answer is sent from the destructor, so Yes, No and plain closing all pass through here and
// give one reply each.
CUIChatRequest::~CUIChatRequest() {
    if (!chatManager) return;
    if (resultId == makeTag("butn")) {
        // The accepting side hears no acceptance of its own: its window may send at once.
        auto* chat = new CUIChat(peerIp, peerPort, nick.text(), false);
        chat->setActive(true);
        // The window is opened before the acceptance goes out, so it is already there when the
        // peer starts to write.
        chatManager->sendPrivateMessage(peerIp, peerPort, "PRIVATECHAT_ACCEPT", false);
    } else {
        chatManager->sendPrivateMessage(peerIp, peerPort, "PRIVATECHAT_DENY", false);
    }
}

// ---- the openers ----

void openChatRequest(std::uint32_t ip, std::uint16_t port, const char* nick) {
    if (!chatManager) return;
    CChatClientList peers;
    chatManager->collectPrivateClients(ip, port, peers);
    // The cast picks out request dialogs only; a chat window open with the same peer is passed
    // over.
    for (std::uint32_t i = 1; i <= peers.count(); ++i)
        if (auto* open = dynamic_cast<CUIChatRequest*>(peers.at(i))) {
            if (CContainer* holder = open->getParent()) holder->bringToFront(open);
            return;
        }
    new CUIChatRequest(ip, port, nick);
}

void openPrivateChat(const SNetAddress& node, const char* nick) {
    if (chatManager) {
        CChatClientList peers;
        chatManager->collectPrivateClients(node.ip, node.port, peers);
        for (std::uint32_t i = 1; i <= peers.count(); ++i)
            if (auto* open = dynamic_cast<CUIChat*>(peers.at(i))) {
                if (CContainer* holder = open->getParent()) holder->bringToFront(open);
                return;
            }
    }
    // Without a manager the window still opens, but its constructor then sends no request.
    new CUIChat(node.ip, node.port, nick, true);
}
