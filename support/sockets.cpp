/*
 * Wraps the platform's socket calls around a handle and converts IPv4 addresses between four
 * bytes, a raw 32-bit word and text. Calls that need an open socket test the handle first and
 * return a failure value without reaching the platform. Opening closes what the socket held
 * before, and closing resets the handle, so a second close does nothing.
 */
#include "support/sockets.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/netsocket.h"
#include "platform/system.h"
#include "support/gtfo.h"

const SIPAddress SIPAddress::anyAddress{0, 0, 0, 0};
const SIPAddress SIPAddress::broadcastAddress{255, 255, 255, 255};

std::uint32_t SIPAddress::raw() const { return std::bit_cast<std::uint32_t>(*this); }

SIPAddress SIPAddress::fromRaw(std::uint32_t raw) { return std::bit_cast<SIPAddress>(raw); }

void formatDottedAddress(const SIPAddress& address, char* text) {
    std::snprintf(text, 16, "%u.%u.%u.%u", address.a, address.b, address.c, address.d);
}

bool parseDottedAddress(SIPAddress& address, const char* text) {
    int a, b, c, d;
    // Four characters for each number cannot overflow an int, yet let a value such as 256 be read
    // whole and then refused by setAddressBytes.
    if (!text || std::sscanf(text, "%4d.%4d.%4d.%4d", &a, &b, &c, &d) != 4) return false;
    return setAddressBytes(address, a, b, c, d);
}

// All four values are checked before the address is written, so a refusal leaves it as it was.
bool setAddressBytes(SIPAddress& address, int a, int b, int c, int d) {
    for (int v : {a, b, c, d})
        if (v < 0 || v > 255) return false;
    address = SIPAddress{std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d)};
    return true;
}

// A null pointer skips that byte.
void getAddressBytes(const SIPAddress& address, int* a, int* b, int* c, int* d) {
    if (a) *a = address.a;
    if (b) *b = address.b;
    if (c) *c = address.c;
    if (d) *d = address.d;
}

std::uint32_t addressValue(const SIPAddress& address) {
    return std::uint32_t(address.a) << 24 | std::uint32_t(address.b) << 16 | std::uint32_t(address.c) << 8 | address.d;
}

void initSocketAddress(SSocketAddress& socketAddress, const SIPAddress& address, std::uint16_t port) {
    socketAddress.address = address;
    socketAddress.port = port;
}

void formatSocketAddress(const SSocketAddress& socketAddress, char* text) {
    const SIPAddress& a = socketAddress.address;
    std::snprintf(text, 22, "%u.%u.%u.%u:%d", a.a, a.b, a.c, a.d, socketAddress.port);
}

// The result is written only after the port and all four bytes have passed, so a failure leaves it
// unchanged.
bool parseSocketAddress(SSocketAddress& socketAddress, const char* text) {
    int a, b, c, d, port;
    if (!text || std::sscanf(text, "%4d.%4d.%4d.%4d:%6d", &a, &b, &c, &d, &port) != 5) return false;
    if (port < 0 || port > 65535) return false;
    SIPAddress address;
    if (!setAddressBytes(address, a, b, c, d)) return false;
    initSocketAddress(socketAddress, address, static_cast<std::uint16_t>(port));
    return true;
}

void initSocket(SSocket& s) { s.handle = platform::kNoSocket; }

void closeSocket(SSocket& s) { closeSocketChecked(s); }

bool closeSocketChecked(SSocket& s) {
    if (s.handle == platform::kNoSocket) return true;
    const bool ok = platform::closeSocketHandle(s.handle);
    // The handle is forgotten even when the platform reports a failure, so it cannot be closed
    // twice. A socket that was not open counts as closed well.
    s.handle = platform::kNoSocket;
    return ok;
}

bool isSocketOpen(const SSocket& s) { return s.handle != platform::kNoSocket; }

bool openTcpSocket(SSocket& s) {
    // Without this the handle from an earlier open would be lost while still open.
    closeSocket(s);
    s.handle = platform::openSocket(true);
    return isSocketOpen(s);
}

bool openUdpSocket(SSocket& s) {
    closeSocket(s);
    s.handle = platform::openSocket(false);
    return isSocketOpen(s);
}

bool bindSocket(SSocket& s, std::uint16_t port) { return isSocketOpen(s) && platform::bindSocketPort(s.handle, port); }

bool bindSocketTo(SSocket& s, const SSocketAddress& at) {
    return isSocketOpen(s) && platform::bindSocketAddress(s.handle, at.address.raw(), at.port);
}

bool connectSocket(SSocket& s, const SSocketAddress& to) {
    return isSocketOpen(s) && platform::connectSocketTo(s.handle, to.address.raw(), to.port);
}

bool setSocketBlocking(SSocket& s, bool blocking) {
    // The platform call takes the opposite sense, non-blocking, hence the negation.
    return isSocketOpen(s) && platform::setSocketNonBlocking(s.handle, !blocking);
}

int pollSocket(const SSocket& s) { return isSocketOpen(s) ? platform::pollSocketHandle(s.handle) : 4; }

int receiveSocket(SSocket& s, void* buffer, int size, SSocketAddress* sender) {
    if (!isSocketOpen(s)) return -1;
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    const int n = sender ? platform::receiveFrom(s.handle, buffer, size, &ip, &port)
                         : platform::receiveFrom(s.handle, buffer, size, nullptr, nullptr);
    if (n == -3) GTFO("sockaddr is not of AF_INET family!");
    // The sender is filled in only when data arrived; on zero or an error it keeps its old value.
    if (sender && n > 0) initSocketAddress(*sender, SIPAddress::fromRaw(ip), port);
    return n;
}

int sendSocket(SSocket& s, const void* data, int length, const SSocketAddress* receiver) {
    if (!isSocketOpen(s)) return -1;
    // Without a receiver no address is passed, which suits a socket that is already connected.
    if (!receiver) return platform::sendTo(s.handle, data, length, nullptr, nullptr);
    const std::uint32_t ip = receiver->address.raw();
    return platform::sendTo(s.handle, data, length, &ip, &receiver->port);
}

std::uint16_t socketPort(const SSocket& s) { return isSocketOpen(s) ? platform::socketLocalPort(s.handle) : 0; }

bool listenOnSocket(SSocket& s, int backlog) { return isSocketOpen(s) && platform::listenSocket(s.handle, backlog); }

bool acceptSocketConnection(SSocket& listener, SSocket& accepted, SSocketAddress* from) {
    if (!isSocketOpen(listener)) return false;
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    const int h = platform::acceptSocket(listener.handle, &ip, &port);
    if (h == platform::kNoSocket) return false;
    // The old connection is closed only once a new one is in hand, so a failed accept leaves
    // accepted as it was.
    closeSocket(accepted);
    accepted.handle = h;
    if (from) initSocketAddress(*from, SIPAddress::fromRaw(ip), port);
    return true;
}

// Linux needs no start of its socket layer; the calls stay for the debugger trace.
int initSockets() {
    platform::debugOutput("initSockets\n");
    return 0;
}

int killSockets() {
    platform::debugOutput("killSockets\n");
    return 0;
}
