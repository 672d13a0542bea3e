/*
 * Drives the client from repeated calls to service(): one state machine brings up the Internet
 * side, a second logs on to a chosen server, and each pass then drains the TCP and UDP sockets. A
 * downloaded master configuration fills the server table, which is pinged while no server
 * connection is up; connectToServer() then takes an index into it. Both machines, the table, the
 * hooks and the receive buffer live in netState. States above 0 are live and 0 or below are ended.
 * Code that ends a connection relies on setting the state before calling dropServerConnection() or
 * firing an event. Hooks hear of each change through fireEvent().
 */
#include "core/net/network.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/net/netstate.h"
#include "core/net/passcode.h"
#include "core/net/nettransport.h"
#include "platform/system.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

SNetClientState netState;
// Constant-initialised, so it is already null when the constructor of plainNetwork runs during
// start-up and claims it.
CNetwork* networkObject = nullptr;
CZylNetwork* zylNetwork = nullptr;
char masterHost[128] = "127.0.0.1:7781";

namespace {

// The plain client the program starts with; a CZylNetwork takes the network object over.
CNetwork plainNetwork;

// Cuts to size - 1 characters and terminates the result; null copies as an empty string. The size
// must be at least 1.
void copyText(char* to, std::size_t size, const char* from) {
    std::snprintf(to, size, "%.*s", static_cast<int>(size - 1), from ? from : "");
}

bool equalsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        // tolower is defined for unsigned char values and EOF, so a negative char has to be
        // converted first.
        const auto x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x != y && std::tolower(x) != std::tolower(y)) return false;
    }
    // The loop stops at the end of the shorter string, so this is true only when both ended:
    // "server" against "serverNet" compares 0 with 'N'.
    return *a == *b;
}

// Works in place: the result points into the given buffer, whose trailing blanks are overwritten
// with zeros. Text of blanks alone gives an empty string.
char* trim(char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
    std::size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' || text[n - 1] == '\n'))
        text[--n] = 0;
    return text;
}

// Written byte by byte, so neither the machine's byte order nor the alignment of p matters.
void putLE32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t getLE32(const std::uint8_t* p) {
    return p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// The UDP packet being received, kept out of the stack for its 4 KiB payload.
SNetPacket receivedPacket;

// The first LF of the held bytes, or null. Lines are short, so sixteen bytes are searched at a
// time without a call; up to fifteen bytes past the held ones are read, which the receive
// buffer has room for.
const char* findLineFeed(const char* start, int held) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (int at = 0; at < held; at += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + at));
        unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)));
        // The last block may reach past the held bytes, and a line feed left there must not count.
        // With 20 held bytes the second block has 4 valid ones, so the mask is 15.
        if (held - at < 16) hits &= (1u << (held - at)) - 1;
        // Bit 0 stands for the first byte of the block, so the lowest set bit is the earliest line
        // feed.
        if (hits) return start + at + std::countr_zero(hits);
    }
    return nullptr;
#else
    return static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(held)));
#endif
}

// Raised by dropServerConnection, so the line loop sees a connection ended by a handler.
unsigned connectionSerial = 0;

}  // namespace

// The format is translated before it is filled in, so a translation has to keep the %s where there
// is one. A null argument prints as nothing.
void setNetStatus(char (&status)[256], const char* format, const char* argument) {
    std::snprintf(status, sizeof status, translateFormat(format), argument ? argument : "");
}

// ---------------------------------------------------------------- the network object

CNetwork::CNetwork() {
    if (!networkObject) networkObject = this;
}

CNetwork::~CNetwork() {
    if (networkObject == this) networkObject = nullptr;
}

void startNetworkClient() {
    if (!zylNetwork) zylNetwork = new CZylNetwork;
    zylNetwork->init();
}

void stopNetworkClient() {
    if (!zylNetwork) return;
    // Shut down before the delete, because ending the connections still fires events through this
    // object.
    zylNetwork->shutdown();
    delete zylNetwork;
    zylNetwork = nullptr;
    networkObject = &plainNetwork;  // the plain client takes the network object back
}

void CNetwork::resetState() {
    // Destroyed and built again in place: the address stays the same, but the hooks, server table
    // and statuses held in it are all given up. Pointers into the old contents must not be used
    // afterwards.
    netState.~SNetClientState();
    new (&netState) SNetClientState;
    resetProtocolState();
}

void CNetwork::init() {
    netTransport().startup();
    setNetStatus(netState.internetStatus, "Not connected to the Internet.");
    setNetStatus(netState.serverStatus, "Not connected to a server.");
    netState.masterUrlCount = 0;
    std::string name = platform::userName();
    // The nick falls back to the computer's name when the user has none; either is cut to 19
    // characters.
    if (name.empty()) name = platform::computerName();
    char cut[20];
    copyText(cut, sizeof cut, name.c_str());
    setNick(cut);
}

// Ends both connections at once; a connected Internet state announces its end.
void CNetwork::endConnections() {
    // The server goes first, so hooks hear of its end before that of the Internet connection. The
    // Internet state is lowered before its event, so a hook sees the connection as already ended.
    dropServerConnection();
    if (netState.internetState > 0) {
        netState.internetState = -1;
        setNetStatus(netState.internetStatus, "Disconnected from Internet");
        fireEvent(kNetEventInternetEnded, nullptr);
    }
    closeUdp();
}

void CNetwork::shutdown() {
    endConnections();
    netTransport().cancelLookups();
    netTransport().cleanup();
}

// ---------------------------------------------------------------- master configuration

void CNetwork::addMasterUrl(const char* address) {
    // The table has five entries; a sixth address is not kept.
    if (netState.masterUrlCount >= kMaxMasterUrls) return;
    copyText(netState.masterUrls[netState.masterUrlCount++], 128, address);
}

void CNetwork::handleConfigLine(const char* key, const char* value) {
    // Order matters in the configuration: a server belongs to the last serverNet kept before it,
    // and one that comes before any serverNet is dropped.
    if (equalsNoCase(key, "serverNet")) {
        if (netState.serverNetCount < kMaxServerNets)
            copyText(netState.serverNets[netState.serverNetCount++], 64, value);
    } else if (equalsNoCase(key, "server")) {
        char host[256], name[256];
        int tcpPort = 0, udpPort = 0;
        if (std::strlen(value) > 255) return;
        // The value alpha.example:4000 4001 "Alpha" gives the host, TCP port 4000, UDP port 4001
        // and the name. All four must convert, so an empty name between the quotes rejects the
        // line. The widths leave room for the terminator in the 256-byte buffers.
        if (std::sscanf(value, "%255[^:]:%d %d \"%255[^\"]\"", host, &tcpPort, &udpPort, name) != 4) return;
        if (netState.serverCount >= kMaxServers || netState.serverNetCount == 0) return;
        SNetServer& s = netState.servers[netState.serverCount++];
        s = SNetServer{};
        copyText(s.host, sizeof s.host, host);
        copyText(s.name, sizeof s.name, name);
        s.tcpPort = static_cast<std::uint16_t>(tcpPort);
        s.udpPort = static_cast<std::uint16_t>(udpPort);
        s.state = 0;
        s.pingTime = -1.0f;
        NetworkStamp now = 0;
        // Dated ten minutes back, which is far beyond the one-second ping interval, so the first
        // ping goes out as soon as the host name has resolved.
        networkTimeMinusSeconds(networkTime(now), 600.0f, s.lastReply);
        s.lastPing = s.lastReply;
        s.pingInterval = 1.0f;
        s.network = netState.serverNetCount - 1;
    }
}

void CNetwork::parseMasterConfig(const char* text, std::size_t length) {
    // The new configuration replaces the old table, so server indexes and pointers obtained
    // earlier no longer name the same entries.
    netState.serverNetCount = 0;
    netState.serverCount = 0;
    std::size_t at = 0;
    char line[257];
    while (at < length) {
        // Lines of up to 256 characters; the rest of a longer line is dropped.
        std::size_t n = 0;
        while (at < length && text[at] != '\n' && text[at] != '\r') {
            if (n < sizeof line - 1) line[n++] = text[at];
            ++at;
        }
        while (at < length && (text[at] == '\n' || text[at] == '\r')) ++at;
        line[n] = 0;
        if (n == 0) continue;
        // Split at the first colon, so later ones stay in the value, as in "server:
        // alpha.example:4000 4001".
        char* colon = static_cast<char*>(std::memchr(line, ':', n));
        if (!colon) continue;
        *colon = 0;
        if (networkObject) networkObject->handleConfigLine(trim(line), trim(colon + 1));
    }
}

// ---------------------------------------------------------------- the Internet connection

void CNetwork::closeUdp() { netTransport().closeUdp(); }

void CNetwork::failInternet(const char* status) {
    // The state is lowered before anything else, so hooks called while the server connection is
    // dropped already see the Internet side as ended.
    netState.internetState = -1;
    setNetStatus(netState.internetStatus, status);
    dropServerConnection();
    closeUdp();
    fireEvent(kNetEventInternetEnded, nullptr);
}

void CNetwork::connectToInternet() {
    endConnections();
    // Each connection attempt may try all the addresses again. The server table is not cleared
    // here: if an earlier configuration left a serverNet, internetStep() connects without a
    // download.
    for (bool& tried : netState.masterTried) tried = false;
    netState.internetState = 2;
    setNetStatus(netState.internetStatus, "Connecting...");
    if (netTransport().openUdp()) {
        netMessage("Created UDP socket OK");
    } else {
        setNetStatus(netState.internetStatus, "Cannot create UDP socket");
        netState.internetState = -1;
        dropServerConnection();
        closeUdp();
    }
}

void CNetwork::disconnectFromInternet() {
    if (netState.internetState > 0) {
        // The disconnect is only requested here and service() completes it. A live server
        // connection is put into state 1 as well, so that it can send its quit line first.
        netState.internetState = 1;
        setNetStatus(netState.internetStatus, "Disconnecting...");
        if (netState.serverState > 0) {
            netState.serverState = 1;
            setNetStatus(netState.serverStatus, "Disconnecting...");
            netMessage("Beginning disconnect from server.");
        } else {
            dropServerConnection();
        }
    } else {
        dropServerConnection();
        closeUdp();
    }
}

void CNetwork::internetStep() {
    CNetTransport& t = netTransport();
    if (netState.internetState == 1) {
        // The server's logout comes first. In one service() call this returns and completeLogout()
        // runs; in the next the server state is 0, so the UDP socket is closed and the end
        // announced.
        if (netState.serverState > 0) {
            setNetStatus(netState.internetStatus, "Disconnecting from server");
            return;
        }
        netState.internetState = 0;
        setNetStatus(netState.internetStatus, "Disconnected from Internet OK");
        dropServerConnection();
        closeUdp();
        fireEvent(kNetEventInternetEnded, nullptr);
        return;
    }
    if (netState.internetState != 2) return;
    if (netState.downloading) {
        const int result = t.pollDownload(netState.internetStatus, sizeof netState.internetStatus);
        // A host that is not found ends the whole attempt. Other failures just end this download,
        // and the next call goes on to an address not yet tried.
        if (result == -2) {
            t.endDownload();
            netState.downloading = false;
            failInternet("Error connecting to the Internet: DNS error");
        } else if (result <= 0) {
            t.endDownload();
            netState.downloading = false;
            netState.masterStream.clear();
        } else if (result == 5) {
            // The text is fetched before endDownload() ends the request it belongs to. The state
            // stays 2 here: the next call finds a serverNet in the table and moves to 3, or tries
            // another address if the configuration had none.
            netState.masterStream = t.downloadedText();
            t.endDownload();
            netState.downloading = false;
            parseMasterConfig(netState.masterStream.data(), netState.masterStream.size());
            netMessage("Parsed master config OK");
            fireEvent(kNetEventConfig, nullptr);
        }
        return;
    }
    netState.masterStream.clear();
    if (netState.serverNetCount > 0) {
        netState.internetState = 3;
        setNetStatus(netState.internetStatus, "Connected to the Internet");
        fireEvent(kNetEventConfig, nullptr);
        return;
    }
    for (int i = 0; i < netState.masterUrlCount; ++i) {
        if (netState.masterTried[i]) continue;
        netMessage("Downloading master config at %s", netState.masterUrls[i]);
        // Marked before the request starts, so a failing address is not asked again until
        // connectToInternet() clears the marks.
        netState.masterTried[i] = true;
        if (!t.startDownload(netState.masterUrls[i])) break;
        netState.downloading = true;
        return;
    }
    failInternet("Error contacting master server network");
}

// The buffer must hold 256 bytes, the size of the status text. Null asks for the state alone.
int CNetwork::getInternetStatus(char* buffer) {
    if (buffer) std::strcpy(buffer, netState.internetStatus);
    return netState.internetState;
}

int CNetwork::getServerStatus(char* buffer) {
    if (buffer) std::strcpy(buffer, netState.serverStatus);
    return netState.serverState;
}

int CNetwork::getServerCount() { return netState.serverCount; }

SNetServer* CNetwork::getServerList(int index) {
    if (index < 0 || index >= netState.serverCount)
        gtfo("getServerList - invalid index %d, count is %d", index, netState.serverCount);
    // Points into the live table, whose entries the next parsed configuration overwrites.
    return &netState.servers[index];
}

// ---------------------------------------------------------------- pings and UDP packets

void CNetwork::sendUdpPacket(const SNetAddress& to, int tag, const void* payload, int length) {
    // The size counts the 6-byte header and is split into 4 high and 8 low bits; the tag follows,
    // highest byte first. A payload of 300 bytes gives 306, sent as 0x81 0x32. A packet that is
    // too long is dropped without notice.
    const int size = length + 6;
    if (length < 0 || size > kMaxUdpSend) return;
    std::uint8_t datagram[kMaxUdpSend];
    datagram[0] = static_cast<std::uint8_t>(0x80 | ((size >> 8) & 0x0F));
    datagram[1] = static_cast<std::uint8_t>(size & 0xFF);
    datagram[2] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(tag) >> 24);
    datagram[3] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(tag) >> 16);
    datagram[4] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(tag) >> 8);
    datagram[5] = static_cast<std::uint8_t>(tag);
    if (length > 0) std::memcpy(datagram + 6, payload, static_cast<std::size_t>(length));
    netTransport().sendUdp(to, datagram, size);
}

void CNetwork::sendPing(SNetServer& server) {
    std::uint8_t payload[8];
    putLE32(payload, 1);
    NetworkStamp now = 0;
    networkTime(now);
    // The send time travels in the packet. receiveUdp() takes the stamp at the start of the reply
    // as this one and works out the round trip from it, so no table of outstanding pings is kept.
    putLE32(payload + 4, now);
    sendUdpPacket(SNetAddress{server.ip, server.udpPort}, static_cast<int>(makeTag("sprq")), payload, 8);
    server.lastPing = now;
    // Unanswered pings thin out: from 1 second the interval goes to 1.5, 2.25, 3.375 and on up to
    // 10. A reply sets it back to 1.
    server.pingInterval = std::min(server.pingInterval * 1.5f, 10.0f);
}

void CNetwork::pingPass() {
    CNetTransport& t = netTransport();
    // Look-ups run one at a time in table order: a pending one holds back the servers after it
    // that are still in state 0. State 1 is looking up, 2 is pinging without an answer, 3 has
    // answered, and -2 is a failed look-up, which is not repeated.
    bool lookupBusy = false;
    for (int i = 0; i < netState.serverCount; ++i) {
        SNetServer& s = netState.servers[i];
        switch (s.state) {
        case 0:
            if (!lookupBusy) {
                t.startLookup(s.host);
                s.state = 1;
                lookupBusy = true;
            }
            break;
        case 1: {
            std::uint32_t ip = 0;
            const int r = t.lookupResult(s.host, ip);
            if (r == CNetTransport::kLookupResolved) {
                s.ip = ip;
                s.state = 2;
            } else if (r == CNetTransport::kLookupPending) {
                lookupBusy = true;
            } else {
                s.state = -2;
            }
            break;
        }
        case 2:
            if (secondsSinceNetworkTime(s.lastPing) > s.pingInterval) sendPing(s);
            break;
        case 3:
            // A server that answered is left alone for 300 seconds and then pinged again. If no
            // reply comes by 320 seconds it loses its ping time and returns to state 2, so the 20
            // seconds between leave room for several pings.
            if (secondsSinceNetworkTime(s.lastReply) > 300.0f && secondsSinceNetworkTime(s.lastPing) > s.pingInterval) sendPing(s);
            if (secondsSinceNetworkTime(s.lastReply) > 320.0f) {
                s.pingTime = -1.0f;
                s.state = 2;
            }
            break;
        default:
            break;
        }
    }
}

void CNetwork::receiveUdp() {
    CNetTransport& t = netTransport();
    std::uint8_t data[kMaxUdpReceive];
    // The socket is checked again for each datagram, because a hook may have closed it.
    while (t.udpOpen()) {
        SNetAddress from;
        const int n = t.receiveUdp(from, data, sizeof data);
        if (n <= 0) break;
        // The top bit marks a packet, 0x40 announces a node address, and the two bits of 0x30 must
        // be clear.
        if (n < 2 || !(data[0] & 0x80) || (data[0] & 0x30)) continue;
        const int size = (data[0] & 0x0F) * 256 + data[1];
        // The stated size may be smaller than the datagram, and the surplus is ignored. It may not
        // be larger, which keeps the copy below within the bytes received.
        if (size < 6 || size > n) continue;
        const bool hasNode = (data[0] & 0x40) != 0;
        // A node address adds 4 bytes of IP and 2 of port to the header, making 12. A packet of
        // size 14 then carries 2 bytes of payload.
        if (hasNode && size < 12) continue;
        SNetUdpEvent event;
        event.from = from;
        event.node = from;
        int header = 6;
        if (hasNode) {
            std::memcpy(&event.node.ip, data + 6, 4);
            event.node.port = static_cast<std::uint16_t>(data[10] | (data[11] << 8));
            header = 12;
        }
        receivedPacket.length = size - header;
        receivedPacket.tag = static_cast<int>(
            (std::uint32_t{data[2]} << 24) | (std::uint32_t{data[3]} << 16) | (std::uint32_t{data[4]} << 8) | data[5]);
        std::memcpy(receivedPacket.payload, data + header, static_cast<std::size_t>(receivedPacket.length));
        networkTime(event.receivedAt);
        // All datagrams share this one packet, so a hook that wants to keep its contents must copy
        // them before returning.
        event.packet = &receivedPacket;
        fireEvent(kNetEventUdp, &event);
        if (static_cast<std::uint32_t>(receivedPacket.tag) != makeTag("sprp") || receivedPacket.length < 4) continue;
        // The server is known by where the reply comes from: the node a packet names is
        // anybody's to write.
        for (int i = 0; i < netState.serverCount; ++i) {
            SNetServer& s = netState.servers[i];
            if (s.ip != from.ip || s.udpPort != from.port) continue;
            s.pingTime = secondsSinceNetworkTime(static_cast<NetworkStamp>(getLE32(receivedPacket.payload)));
            s.lastReply = event.receivedAt;
            s.pingInterval = 1.0f;
            // A short reply carries no counts.
            s.players = receivedPacket.length >= 16 ? static_cast<int>(getLE32(receivedPacket.payload + 12)) : 0;
            s.reported2 = receivedPacket.length >= 20 ? static_cast<int>(getLE32(receivedPacket.payload + 16)) : 0;
            if (s.state == 2) s.state = 3;
            break;
        }
    }
}

// ---------------------------------------------------------------- hooks and messages

void CNetwork::addEventHook(int mask, NetEventCallback callback, void* userData) {
    // Hooks marked as removed still take up places until service() clears them out.
    if (netState.hookCount >= kMaxNetHooks) gtfo("Too many net event hooks");
    netState.hooks[netState.hookCount++] = SNetHook{mask, callback, userData, false};
}

void CNetwork::removeEventHook(NetEventCallback callback, void* userData) {
    for (int i = 0; i < netState.hookCount; ++i) {
        SNetHook& h = netState.hooks[i];
        // Only marked, so the other entries keep their positions while events are being
        // dispatched. Every registration with this callback and user data is marked.
        if (h.callback == callback && h.userData == userData) h.removed = true;
    }
}

void CNetwork::fireEvent(int event, void* eventData) { fireNetHooks(event, eventData); }

void CNetwork::netMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A longer message is cut at 2,047 characters.
    std::vsnprintf(netState.messageText, sizeof netState.messageText, format, args);
    va_end(args);
    char* text = netState.messageText;
    // Hooks receive the address of a pointer to the shared text buffer, which the next message
    // overwrites.
    fireEvent(kNetEventMessage, &text);
    // The 8 extra bytes cover the 5-character prefix and the line feed, so the longest message
    // still fits.
    static char line[sizeof netState.messageText + 8];
    std::snprintf(line, sizeof line, "NET: %s\n", netState.messageText);
    platform::debugOutput(line);
}

// ---------------------------------------------------------------- the user

char* CNetwork::getNick() { return netState.nick; }

void CNetwork::setNick(const char* text) {
    // This also catches the stored nick being passed back in, which would otherwise be copied onto
    // itself.
    if (!text || std::strcmp(text, netState.nick) == 0) return;
    copyText(netState.nick, sizeof netState.nick, text);
    // The server needs telling only once logged on; before that, the USER line of the logon
    // carries the current nick.
    if (netState.serverState == 3) sendLine("=%s NICK", netState.nick);
}

// ---------------------------------------------------------------- the service

void CNetwork::service() {
    // A hook that calls service() gets no nested pass. Besides preventing recursion, this makes it
    // possible to close the gaps in the hook table below, as no dispatch is going through it.
    if (netState.dispatchDepth != 0) return;
    int kept = 0;
    for (int i = 0; i < netState.hookCount; ++i)
        if (!netState.hooks[i].removed) netState.hooks[kept++] = netState.hooks[i];
    netState.hookCount = kept;

    internetStep();
    if (netState.serverState > 0) {
        if (netState.serverState == 1)
            completeLogout();
        else if (netState.serverState == 2)
            logonStep();
    } else if (netState.internetState == 3) {
        // Pings stop while a server connection is being made or is up, but receiveUdp() still
        // takes in late replies.
        pingPass();
    }
    receiveTcp();
    receiveUdp();
}

// ---------------------------------------------------------------- the server connection

void CNetwork::connectToServer(int index) {
    dropServerConnection();
    if (index < 0 || index >= netState.serverCount)
        gtfo("getServerList - invalid index %d, count is %d", index, netState.serverCount);
    netState.currentServer = index;
    netState.serverState = 2;
    const SNetServer& s = netState.servers[index];
    netState.serverAddress = SNetAddress{s.ip, s.tcpPort};
    const char* failure = nullptr;
    switch (netTransport().openTcp(netState.serverAddress)) {
    case CNetTransport::kTcpOpened:
        netMessage("Created TCP socket OK");
        break;
    case CNetTransport::kTcpNoSocket:
        failure = "Cannot create TCP socket";
        break;
    case CNetTransport::kTcpNoNonBlocking:
        failure = "Cannot set TCP socket non-blocking mode";
        break;
    case CNetTransport::kTcpConnectFailed:
        netMessage("Created TCP socket OK");
        failure = "Cannot connect TCP socket to server";
        break;
    }
    if (failure) {
        setNetStatus(netState.serverStatus, failure);
        // Lowered before the drop, which would otherwise replace the failure text with its own and
        // fire the ended event a second time.
        netState.serverState = -1;
        dropServerConnection();
        fireEvent(kNetEventServerEnded, nullptr);
        return;
    }
    netState.logonPhase = 1;
    netMessage("Initiated connection attempt with server at %s", s.host);
    NetworkStamp now = 0;
    networkTime(now);
    // The silence timeout starts counting now. The send and ping times are put far into the past,
    // so neither holds back the first line or keep-alive.
    netState.lastReceive = now;
    networkTimeMinusSeconds(now, 10000.0f, netState.lastSend);
    netState.lastPing = netState.lastSend;
    setNetStatus(netState.serverStatus, "Contacting server %s...", s.host);
}

void CNetwork::logOffServer() {
    if (netState.serverState > 0) {
        // Left to the next service() call, where completeLogout() sends the quit line while the
        // socket is still open.
        netState.serverState = 1;
        setNetStatus(netState.serverStatus, "Disconnecting...");
        netMessage("Beginning disconnect from server.");
    } else {
        dropServerConnection();
    }
}

void CNetwork::completeLogout() {
    sendLine("quit");
    netMessage("Tx QUIT message");
    // State 0 before the drop keeps the "Logged out" text and leaves the ended event to be fired
    // once, below.
    netState.serverState = 0;
    setNetStatus(netState.serverStatus, "Logged out from server OK.");
    dropServerConnection();
    fireEvent(kNetEventServerEnded, nullptr);
}

void CNetwork::dropServerConnection() {
    // Raised even when nothing was connected, because the buffer position is reset below in any
    // case and receiveTcp() must notice.
    ++connectionSerial;
    if (netState.serverState > 0) {
        // Lowered before the message and the event, so a hook that calls back into here does not
        // announce the end twice. The socket and the current server index are cleared after the
        // event, so hooks can still ask which server it was.
        netState.serverState = -1;
        setNetStatus(netState.serverStatus, "Disconnected from server");
        netMessage("Disconnected from server.");
        fireEvent(kNetEventServerEnded, nullptr);
    }
    netTransport().closeTcp();
    netState.currentServer = -1;
    netState.serverAddress = netState.serverUdpAddress = netState.nodeAddress = netState.udpAddress = SNetAddress{};
    netState.logonPhase = 0;
    netState.receiveLength = 0;
    resetProtocolState();
}

int CNetwork::getCurrentServerIndex() { return netState.currentServer; }
SNetAddress CNetwork::getNodeAddress() { return netState.nodeAddress; }
SNetAddress CNetwork::getUdpAddress() { return netState.udpAddress; }

void CNetwork::logonStep() {
    // Phase 1 waits for the TCP connection, 2 has sent the USER line and needs nothing done here,
    // 3 repeats the pass packet, and 4, set by handleUsrUdp(), is logged on.
    switch (netState.logonPhase) {
    case 1: {
        const int poll = netTransport().pollTcp();
        // Tested before writable, since a failed connect can report both. The status is written
        // after the drop, which sets a text of its own.
        if (poll & CNetTransport::kPollError) {
            dropServerConnection();
            copyText(netState.serverStatus, sizeof netState.serverStatus, "Cannot connect TCP socket to server");
        } else if (poll & CNetTransport::kPollWritable) {
            const SNetServer& s = netState.servers[netState.currentServer];
            setNetStatus(netState.serverStatus, "Logging on to server %s...", s.host);
            netMessage("TCP connected to server.  Sending USER message");
            netState.logonPhase = 2;
            sendLine("=%s USER Zyl2-pc-english-1", netState.nick);
        }
        break;
    }
    case 3:
        if (secondsSinceNetworkTime(netState.lastPass) > netState.passInterval) {
            sendPassPacket();
            networkTime(netState.lastPass);
            // UDP may lose the packet, so it is repeated until the phase changes, at growing
            // intervals: 2.0 seconds becomes 2.4, then 2.88, then stays at 3.
            netState.passInterval = std::min(netState.passInterval * 1.2f, 3.0f);
        }
        break;
    default:
        break;
    }
}

void CNetwork::sendPassPacket() {
    netMessage("Sending pass packet");
    // The node's IP takes bytes 0 to 3 and its port 4 and 5, low byte first; 6 and 7 stay zero,
    // and the pass code fills 8 to 11.
    std::uint8_t payload[12] = {};
    std::memcpy(payload, &netState.nodeAddress.ip, 4);
    payload[4] = static_cast<std::uint8_t>(netState.nodeAddress.port);
    payload[5] = static_cast<std::uint8_t>(netState.nodeAddress.port >> 8);
    putLE32(payload + 8, netState.passCode);
    sendUdpPacket(netState.serverUdpAddress, static_cast<int>(makeTag("pass")), payload, 12);
}

std::uint32_t CNetwork::passCode(const SNetAddress& node, std::uint32_t challenge, const char* nick) {
    return computePassCode(node, challenge, nick);
}

void CNetwork::receiveTcp() {
    CNetTransport& t = netTransport();
    while (t.tcpOpen()) {
        // A full buffer without a line end is discarded.
        if (netState.receiveLength >= kNetReceiveBufferSize) netState.receiveLength = 0;
        char* buffer = netState.receiveBuffer;
        const int n = t.receiveTcp(buffer + netState.receiveLength, kNetReceiveBufferSize - netState.receiveLength);
        if (n < 0) {
            dropServerConnection();
            copyText(netState.serverStatus, sizeof netState.serverStatus, "Connection closed by server");
            return;
        }
        if (n == 0) break;
        // The lines of one read arrived together: they share its time.
        NetworkStamp receivedAt = 0;
        networkTime(receivedAt);
        netState.lastReceive = receivedAt;
        netState.receiveLength += n;
        int at = 0;
        // CR is rare: where the next one lies is found once and kept until a line passes it.
        int nextCr = -1;
        // The server state alone would not do: a handler may drop this connection and open
        // another, leaving the state above 0 while the buffer and position are no longer those of
        // this loop.
        const unsigned serial = connectionSerial;
        while (at < netState.receiveLength && netState.serverState > 0) {
            const int held = netState.receiveLength - at;
            char* start = buffer + at;
            // A set top bit starts a binary packet, with its size packed as in UDP. It is skipped
            // whole; if part is still to come, the loop stops and keeps what it has.
            if (static_cast<unsigned char>(start[0]) & 0x80) {
                if (held < 2) break;
                const int size = (start[0] & 0x0F) * 256 + static_cast<unsigned char>(start[1]);
                // Smaller than its own header. A size of 0 would also leave the position where it
                // is and loop forever.
                if (size < 6) {
                    dropServerConnection();
                    copyText(netState.serverStatus, sizeof netState.serverStatus, "Binary packet has invalid size");
                    return;
                }
                if (size > held) break;
                at += size;
                continue;
            }
            // Most lines are read as their end is found.
            if (const int used = handleHeldLine(start, held, receivedAt)) {
                at += used;
                if (serial != connectionSerial) return;
                continue;
            }
            // The first CR or LF.
            const char* lf = findLineFeed(start, held);
            const int span = lf ? static_cast<int>(lf - start) : held;
            if (nextCr < at) {
                const auto* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(held)));
                // Without a CR this is set to the end of the data, so the rest of this read is not
                // searched again.
                nextCr = cr ? at + static_cast<int>(cr - start) : netState.receiveLength;
            }
            const int end = std::min(span, nextCr - at);
            // Neither end was found, so the partial line waits for more data. From "ab", CR, LF,
            // "cd" the first pass hands on "ab" and moves by 4; "cd" is then moved to the front of
            // the buffer.
            if (end == held) break;
            // When the CR is the last byte held, its LF arrives with a later read and forms an
            // empty line, which is not handed on.
            const bool crlf = end == nextCr - at && end + 1 < held && start[end + 1] == '\n';
            at += end + (crlf ? 2 : 1);
            if (end > 0) handleLine(start, end, receivedAt);
            // A handler that ended the connection emptied the buffer.
            if (serial != connectionSerial) return;
        }
        if (netState.serverState <= 0) {
            netState.receiveLength = 0;
        } else if (at > 0) {
            // The ranges can overlap, so memcpy would not do.
            std::memmove(buffer, buffer + at, static_cast<std::size_t>(netState.receiveLength - at));
            netState.receiveLength -= at;
        }
    }
    if (!t.tcpOpen()) return;
    // After 30 seconds of silence a ping asks for a sign of life, repeated no sooner than 20
    // seconds later, so about two go out before the connection is given up at 60.
    if (secondsSinceNetworkTime(netState.lastReceive) > 60.0f) {
        dropServerConnection();
        copyText(netState.serverStatus, sizeof netState.serverStatus, "Lost connection with server (ping timeout)");
    } else if (secondsSinceNetworkTime(netState.lastReceive) > 30.0f && secondsSinceNetworkTime(netState.lastPing) > 20.0f) {
        sendLine("ping");
        networkTime(netState.lastPing);
    }
}

void CNetwork::handleUsrUdp(int count, char** params) {
    netMessage("Rx USRUDP");
    // Accepted only while pass packets are being sent. A repeated message finds phase 4 and
    // changes nothing.
    if (netState.logonPhase != 3 || count < 1) return;
    int a = -1, b = -1, c = -1, d = -1, port = -1;
    // The widths keep the numbers far from overflowing an int, and the range check below refuses
    // what still fits them, such as 1234 or -5.
    if (std::sscanf(params[0], "%4d.%4d.%4d.%4d:%6d", &a, &b, &c, &d, &port) != 5) return;
    if (a < 0 || a > 255 || b < 0 || b > 255 || c < 0 || c > 255 || d < 0 || d > 255 || port < 0 || port > 65535) return;
    const std::uint8_t octets[4] = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                    static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)};
    std::memcpy(&netState.udpAddress.ip, octets, 4);
    netState.udpAddress.port = static_cast<std::uint16_t>(port);
    // Phase 4 stops the pass packets. The event comes last, so hooks find the address, the state
    // and the status already set.
    netState.logonPhase = 4;
    netState.serverState = 3;
    setNetStatus(netState.serverStatus, "Logged on to server %s OK.", netState.servers[netState.currentServer].host);
    netMessage("Logged on successfully, our UDP address to the outside world is %s", params[0]);
    fireEvent(kNetEventLoggedOn, nullptr);
}
