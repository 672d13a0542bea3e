/*
 * Keeps the chat history and hands each new message to the chat clients it concerns. Lines from
 * the network enter through an event hook, pass receiveChat, which picks out the private-chat
 * keywords, and end in postMessage, which stores them and notifies clients; messages sent from
 * here go straight to postMessage when echoed. Clients register themselves with the global manager
 * when constructed, so the manager must exist before them, and it deletes those still registered
 * when it goes. Lists count from 1, and loops that call into clients run over a copy of the list.
 */
#include "core/net/chatmanager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/navdb/freq.h"
#include "core/net/netlines.h"
#include "core/net/network.h"
#include "core/net/networld.h"
#include "support/translate.h"

CChatManager* chatManager = nullptr;
// While this is false, posting, clearing, and adding or removing clients do nothing.
bool chatManagerAlive = false;

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

SNetAddress addressOf(std::uint32_t ip, std::uint16_t port) {
    SNetAddress a;
    a.ip = ip;
    a.port = port;
    return a;
}

struct SKeyword {
    const char* keyword;
    const char* notice;  // null: no message is posted
    // Passed to setActive on the private clients of the sender. The request entry has no notice
    // and returns earlier, so its value is not read.
    bool activates;
};
constexpr SKeyword kKeywords[] = {
    {"PRIVATECHAT_REQUEST", nullptr, false},
    {"PRIVATECHAT_ACCEPT", "<<1>> has accepted your offer to chat.", true},
    {"PRIVATECHAT_DENY", "<<1>> has declined your offer to chat.", false},
    {"PRIVATECHAT_END", "<<1>> has closed the chat.", false},
};

// A copy of the registered clients: a client's reaction may open or close windows.
void snapshotClients(const CChatClientList& from, CChatClientList& into) {
    into.array()->setCapacity(from.count());
    for (std::uint32_t i = 1; i <= from.count(); ++i) into.append(from.at(i));
}

bool stillRegistered(const CChatClientList& clients, CChatClient* client) {
    // findIndex answers 0 for a client that is not in the list. Loops over a copy ask this before
    // each call, because an earlier client's reaction may have removed a later one.
    return clients.findIndex(client) != 0;
}

}  // namespace

void CZylNetwork::formatVoiceChannel(double mhz, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    // Half a thousandth turns the floors below into rounding. 118.3 is stored slightly under its
    // value and would give 299 thousandths; with the addition it gives "#VHF118.300". Adding it
    // before the whole part is taken also lets a carry through: 121.9996 becomes 122.000.
    const double f = mhz + 0.0005;
    const double whole = std::floor(f);
    const double thousandths = std::floor((f - whole) * 1000.0);
    // A frequency no radio tunes (not a number, negative, huge) names no channel.
    if (!(whole >= 0.0 && whole <= 999999.0)) {
        // Comparisons with not-a-number are false, so the negated test above catches it too. An
        // empty name makes joinChannel leave the old channel and join none.
        buffer[0] = '\0';
        return;
    }
    std::snprintf(buffer, size, "#VHF%03d.%03d", static_cast<int>(whole), static_cast<int>(thousandths));
}

// ---- the client ----

CChatClient::CChatClient() {
    if (chatManager) chatManager->addClient(this);
}

CChatClient::~CChatClient() {
    if (chatManager) chatManager->removeClient(this);
}

void CChatClient::joinChannel(const char* name) {
    // The old channel is left first, even when the new name is the same or empty, so a client is
    // in one channel at most.
    if (!channel.isEmpty()) leaveChannel();
    if (name && name[0]) CNetwork::joinChannel(name);
    channel = orEmpty(name);
}

void CChatClient::leaveChannel() {
    if (!channel.isEmpty()) CNetwork::partChannel(channel.text());
    channel = "";
}

void CChatClient::tuneToRadio(const CFreq& frequency) {
    char name[32];
    CZylNetwork::formatVoiceChannel(frequency.toMHz(), name, sizeof name);
    joinChannel(name);
}

// ---- the manager ----

CChatManager::CChatManager() {
    chatManager = this;
    chatManagerAlive = true;
    messages.array()->setGrowStep(1024);
    // The hook is a static function; the manager travels as user data and must be given again to
    // remove it.
    CNetwork::addEventHook(kNetEventChat | kNetEventServerEnded, &onNetEvent, this);
}

CChatManager::~CChatManager() {
    // Unhooked first, so that no event reaches a manager that is being taken apart.
    CNetwork::removeEventHook(&onNetEvent, this);
    if (chatManager == this) chatManager = nullptr;
    chatManagerAlive = false;
    deleteMessages();
    // The clients' own destructors find no manager to unregister from.
    CChatClientList left;
    snapshotClients(clients, left);
    clients.removeAll();
    for (std::uint32_t i = 1; i <= left.count(); ++i) delete left.at(i);
}

int CChatManager::onNetEvent(int event, void* userData, void* eventData) {
    auto* self = static_cast<CChatManager*>(userData);
    if (event == kNetEventChat && eventData) {
        const auto* chat = static_cast<const SNetChatLine*>(eventData);
        const SNetLine* line = chat->line;
        // An event may come without a line. It then counts as sent from address 0, port 0, with no
        // nick or channel, and receiveChat posts it without looking for keywords.
        const SNetAddress sender = line ? line->sender : SNetAddress{};
        self->receiveChat(orEmpty(chat->text), sender.ip, sender.port, line ? orEmpty(line->nick) : "",
                          line ? orEmpty(line->channel) : "");
    } else if (event == kNetEventServerEnded) {
        CChatClientList all;
        snapshotClients(self->clients, all);
        for (std::uint32_t i = 1; i <= all.count(); ++i)
            if (stillRegistered(self->clients, all.at(i))) all.at(i)->setActive(false);
    }
    return 0;
}

void CChatManager::sendChannelMessage(const char* channel, const char* text, bool echo) {
    if (echo) postMessage(text, 0, 0, CNetwork::getNick(), channel);
    CNetwork::sendChannelChat(orEmpty(channel), orEmpty(text));
    netWorld().companionChat(orEmpty(text));
}

void CChatManager::sendPrivateMessage(std::uint32_t ip, std::uint16_t port, const char* text, bool echo) {
    // The echo carries the peer's address, not our own, so that it shows in the private client for
    // that peer and is found again by collectByAddress. It skips receiveChat, so a keyword sent
    // from here is not acted on locally.
    if (echo) postMessage(text, ip, port, CNetwork::getNick(), "");
    CNetwork::sendPrivateChat(addressOf(ip, port), orEmpty(text));
    netWorld().companionChat(orEmpty(text));
}

// With no channel and a zero address, this reaches the non-private clients that are in no channel.
void CChatManager::postSystemMessage(const char* text) { postMessage(text, 0, 0, "", ""); }

void CChatManager::receiveChat(const char* text, std::uint32_t ip, std::uint16_t port, const char* nick,
                               const char* channel) {
    text = orEmpty(text);
    nick = orEmpty(nick);
    channel = orEmpty(channel);
    // Keywords count only in private lines from a named sender. The same words in a channel are
    // ordinary text.
    if (channel[0] || !nick[0]) {
        postMessage(text, ip, port, nick, channel);
        return;
    }
    for (const SKeyword& k : kKeywords) {
        if (std::strcmp(text, k.keyword) != 0) continue;
        if (!k.notice) {
            netWorld().openChatRequest(ip, port, nick);
            return;
        }
        StringSB notice(translateText(k.notice));
        notice.fillText(nick);
        // Posted under the sender's address so that the private clients for that peer show it, and
        // before their active state changes.
        postMessage(notice.text(), ip, port, nick, channel);
        CChatClientList peers;
        collectPrivateClients(ip, port, peers);
        for (std::uint32_t i = 1; i <= peers.count(); ++i)
            if (stillRegistered(clients, peers.at(i))) peers.at(i)->setActive(k.activates);
        return;
    }
    postMessage(text, ip, port, nick, channel);
}

void CChatManager::postMessage(const char* text, std::uint32_t ip, std::uint16_t port, const char* nick,
                               const char* channel) {
    if (!chatManagerAlive) return;
    auto* m = new SChatMessage;
    m->text = orEmpty(text);
    m->senderIp = ip;
    m->senderPort = port;
    m->nick = orEmpty(nick);
    m->channel = orEmpty(channel);
    // The manager owns stored messages. One that the list could not take is deleted here and no
    // client hears of it.
    if (!messages.append(m)) {
        delete m;
        return;
    }
    CChatClientList all;
    snapshotClients(clients, all);
    for (std::uint32_t i = 1; i <= all.count(); ++i) {
        CChatClient* c = all.at(i);
        if (!stillRegistered(clients, c)) continue;
        // Private clients match by address and port alone, others by channel name alone.
        const bool shows = c->isPrivate ? c->peerIp == ip && c->peerPort == port : c->channel == m->channel;
        if (shows) c->messageAdded(*m);
    }
}

// A name matches either the channel or the sender's nick. The target receives the manager's own
// pointers, not copies, and they dangle once the messages are cleared.
void CChatManager::collectByName(CChatMessageList& target, const char* name) {
    name = orEmpty(name);
    for (std::uint32_t i = 1; i <= messages.count(); ++i) {
        SChatMessage* m = messages.at(i);
        if (m->channel == name || m->nick == name) target.append(m);
    }
}

void CChatManager::collectByAddress(CChatMessageList& target, std::uint32_t ip, std::uint16_t port) {
    for (std::uint32_t i = 1; i <= messages.count(); ++i) {
        SChatMessage* m = messages.at(i);
        if (m->senderIp == ip && m->senderPort == port) target.append(m);
    }
}

void CChatManager::collectForClient(CChatMessageList& target, const CChatClient& client) {
    if (client.isPrivate)
        collectByAddress(target, client.peerIp, client.peerPort);
    else
        collectByName(target, client.channel.text());
}

void CChatManager::collectAll(CChatMessageList& target) {
    for (std::uint32_t i = 1; i <= messages.count(); ++i) target.append(messages.at(i));
}

void CChatManager::addClient(CChatClient* client) {
    // A client already in the list is not added twice, so it gets each message once.
    if (!chatManagerAlive || !client || clients.findIndex(client)) return;
    clients.append(client);
}

void CChatManager::removeClient(CChatClient* client) {
    if (!chatManagerAlive || !client) return;
    clients.remove(client);
}

void CChatManager::clearMessages() {
    if (chatManagerAlive) deleteMessages();
}

void CChatManager::deleteMessages() {
    while (messages.count()) delete messages.removeAt(messages.count());
}

// Collects all matches, since more than one private client may have the same peer.
void CChatManager::collectPrivateClients(std::uint32_t ip, std::uint16_t port, CChatClientList& target) {
    for (std::uint32_t i = 1; i <= clients.count(); ++i) {
        CChatClient* c = clients.at(i);
        if (c->isPrivate && c->peerIp == ip && c->peerPort == port) target.append(c);
    }
}

void startChatManager() {
    // The constructor stores the new manager in chatManager itself, so the result is not kept
    // here. A second call does nothing.
    if (!chatManager) new CChatManager;
}

// The destructor resets chatManager, so stopping twice does no harm and a later start creates a
// new manager.
void stopChatManager() { delete chatManager; }
