// IPv4 addresses, address-and-port pairs and non-blocking TCP and UDP sockets whose results
// are small integers a frame-driven caller can poll.
#pragma once
#include <cstdint>

// Four bytes a, b, c, d in this order (network order as a 32-bit word).
struct SIPAddress {
    std::uint8_t a = 0, b = 0, c = 0, d = 0;

    std::uint32_t raw() const;  // the bytes as they lie in memory
    static SIPAddress fromRaw(std::uint32_t raw);
    bool operator==(const SIPAddress& o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }

    static const SIPAddress anyAddress;        // 0.0.0.0
    static const SIPAddress broadcastAddress;  // 255.255.255.255
};
static_assert(sizeof(SIPAddress) == 4);

struct SSocketAddress {
    SIPAddress address;
    std::uint16_t port = 0;  // host order
};

struct SSocket {
    int handle = -1;  // -1 when no socket is held
};

void formatDottedAddress(const SIPAddress& address, char* text);  // "%u.%u.%u.%u"; 16 bytes
bool parseDottedAddress(SIPAddress& address, const char* text);    // unchanged on failure
bool setAddressBytes(SIPAddress& address, int a, int b, int c, int d);
void getAddressBytes(const SIPAddress& address, int* a, int* b, int* c, int* d);
std::uint32_t addressValue(const SIPAddress& address);  // host order
void initSocketAddress(SSocketAddress& socketAddress, const SIPAddress& address, std::uint16_t port);
void formatSocketAddress(const SSocketAddress& socketAddress, char* text);  // 22 bytes
bool parseSocketAddress(SSocketAddress& socketAddress, const char* text);

void initSocket(SSocket& s);
void closeSocket(SSocket& s);
bool closeSocketChecked(SSocket& s);
bool isSocketOpen(const SSocket& s);
bool openTcpSocket(SSocket& s);
bool openUdpSocket(SSocket& s);
bool bindSocket(SSocket& s, std::uint16_t port);
// One interface only, the port reusable at once (for servers).
bool bindSocketTo(SSocket& s, const SSocketAddress& at);
bool connectSocket(SSocket& s, const SSocketAddress& to);
bool setSocketBlocking(SSocket& s, bool blocking);
int pollSocket(const SSocket& s);  // 1 readable, 2 writable, 4 error; 4 without a handle
// Stream receive without a sender, datagram receive with one: the byte count; -2 when the
// peer closed; 0 when nothing waits or not connected; -1 on other errors.
int receiveSocket(SSocket& s, void* buffer, int size, SSocketAddress* sender);
int sendSocket(SSocket& s, const void* data, int length, const SSocketAddress* receiver);
std::uint16_t socketPort(const SSocket& s);  // the bound local port; 0 when none
// For the test servers and the multiplayer server.
bool listenOnSocket(SSocket& s, int backlog);
bool acceptSocketConnection(SSocket& listener, SSocket& accepted, SSocketAddress* from);

int initSockets();
int killSockets();
