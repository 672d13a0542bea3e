// The program's chat hub: it sends chat lines, keeps every message of the run and hands each
// one to the chat clients (the chat windows) that show it. Private chat is negotiated with
// four keyword texts sent as ordinary private lines. Main thread only.
#pragma once

#include <cstdint>

#include "support/dslist.h"
#include "support/stringsb.h"

class CFreq;

struct SChatMessage {
    StringSB text;
    std::uint32_t senderIp = 0;  // 0 for the user's own channel messages and system messages
    std::uint16_t senderPort = 0;
    StringSB nick;     // empty for system messages
    StringSB channel;  // empty for private and system messages
};

// References unless told otherwise: only the manager's own list owns its messages.
class CChatMessageList : public DSTypedList<SChatMessage> {
public:
    explicit CChatMessageList(bool referencesOnly = true) : DSTypedList(referencesOnly) {}
};

// A chat window's side of the hub: in one channel (or none), or bound to one peer.
class CChatClient {
public:
    // Registers with the manager, when there is one.
    CChatClient();
    CChatClient(const CChatClient&) = delete;
    CChatClient& operator=(const CChatClient&) = delete;
    virtual ~CChatClient();

    virtual void messageAdded(SChatMessage& message) { (void)message; }
    virtual void setActive(bool flag) { active = flag; }
    // Leaves the channel it is in, joins the new one (JOIN goes out only when logged on and the
    // name begins with '#'); the channel becomes the name either way.
    virtual void joinChannel(const char* name);
    virtual void tuneToRadio(const CFreq& frequency);
    virtual void leaveChannel();

    bool active = true;
    bool isPrivate = false;
    StringSB channel;
    std::uint32_t peerIp = 0;
    std::uint16_t peerPort = 0;
};

class CChatClientList : public DSTypedList<CChatClient> {
public:
    CChatClientList() : DSTypedList(true) {}
};

class CChatManager {
public:
    // The most messages a client is handed when it fills its list again: the newest ones.
    static constexpr int kMaxClientLines = 1000;

    CChatManager();
    CChatManager(const CChatManager&) = delete;
    CChatManager& operator=(const CChatManager&) = delete;
    // Deletes every message and every client still registered.
    virtual ~CChatManager();

    virtual void sendChannelMessage(const char* channel, const char* text, bool echo);
    virtual void sendPrivateMessage(std::uint32_t ip, std::uint16_t port, const char* text, bool echo);
    virtual void postSystemMessage(const char* text);
    virtual void receiveChat(const char* text, std::uint32_t ip, std::uint16_t port, const char* nick,
                             const char* channel);
    // The collectors append references: the manager keeps owning the messages.
    virtual void collectByName(CChatMessageList& target, const char* name);
    virtual void collectByAddress(CChatMessageList& target, std::uint32_t ip, std::uint16_t port);
    virtual void collectForClient(CChatMessageList& target, const CChatClient& client);
    virtual void collectAll(CChatMessageList& target);
    virtual void addClient(CChatClient* client);
    virtual void removeClient(CChatClient* client);
    virtual void clearMessages();
    virtual void collectPrivateClients(std::uint32_t ip, std::uint16_t port, CChatClientList& target);
    virtual void postMessage(const char* text, std::uint32_t ip, std::uint16_t port, const char* nick,
                             const char* channel);

    const CChatClientList& clientList() const { return clients; }
    const CChatMessageList& messageList() const { return messages; }

private:
    static int onNetEvent(int event, void* userData, void* eventData);
    void deleteMessages();

    CChatClientList clients;
    CChatMessageList messages{false};
};

// The program's manager while it exists, else null; `chatManagerAlive` is on as long.
extern CChatManager* chatManager;
extern bool chatManagerAlive;

// The manager is made with the network client and goes before it.
void startChatManager();
void stopChatManager();
