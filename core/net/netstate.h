// The class-wide state of the network client, shared by its source files.
#pragma once
#include <string>

#include "core/net/network.h"

struct SNetClientState {
    int internetState = 0;
    char internetStatus[256] = "";
    int serverState = 0;
    char serverStatus[256] = "";

    char masterUrls[kMaxMasterUrls][128] = {};
    int masterUrlCount = 0;
    bool masterTried[8] = {};
    bool downloading = false;
    std::string masterStream;

    char serverNets[kMaxServerNets][64] = {};
    int serverNetCount = 0;
    SNetServer servers[kMaxServers] = {};
    int serverCount = 0;

    SNetHook hooks[kMaxNetHooks] = {};
    int hookCount = 0;
    int dispatchDepth = 0;

    char nick[20] = "";
    char messageText[2048] = "";

    // The server connection.
    int currentServer = -1;
    int logonPhase = 0;
    SNetAddress serverAddress;
    SNetAddress nodeAddress;
    SNetAddress serverUdpAddress;
    SNetAddress udpAddress;
    std::uint32_t passCode = 0;
    float passInterval = 0.3f;
    NetworkStamp lastPass = 0;
    NetworkStamp lastReceive = 0;
    NetworkStamp lastSend = 0;
    NetworkStamp lastPing = 0;
    char receiveBuffer[kNetReceiveBufferSize + 16] = {};  // the line readers read up to sixteen bytes ahead
    int receiveLength = 0;
};

extern SNetClientState netState;

// Calls each hook whose mask holds the event. The count is read again after every call: a hook
// added meanwhile is called too. Inline, so the received lines' events, several a line, cost
// no call of their own.
inline void fireNetHooks(int event, void* eventData) {
    ++netState.dispatchDepth;
    for (int i = 0; i < netState.hookCount; ++i) {
        const SNetHook h = netState.hooks[i];
        if (!h.removed && (h.mask & event) && h.callback) h.callback(event, h.userData, eventData);
    }
    --netState.dispatchDepth;
}

// Sets a status text from a translated format, e.g. "Contacting server %s..." with the host.
void setNetStatus(char (&status)[256], const char* format, const char* argument = nullptr);
// The protocol state of the server connection back to none (batches, queries, MOTD).
void resetProtocolState();
