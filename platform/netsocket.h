// POSIX sockets for IPv4 in the shape the program's socket layer expects: handles are ints
// (-1 for none), every call is non-blocking-friendly and never raises SIGPIPE, and the
// answers are mapped to the few outcomes callers poll for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr int kNoSocket = -1;

// Outcomes of receiveFrom / sendTo beyond a byte count.
constexpr int kSocketWouldBlock = 0;   // nothing waiting, or not connected
constexpr int kSocketClosed = -2;      // the peer closed the stream
constexpr int kSocketError = -1;

int openSocket(bool stream);  // AF_INET; kNoSocket on failure
bool closeSocketHandle(int handle);
bool bindSocketPort(int handle, std::uint16_t port);  // every local interface
bool bindSocketAddress(int handle, std::uint32_t ip, std::uint16_t port);
// ip as the four octets in memory order; a connection in progress counts as success.
bool connectSocketTo(int handle, std::uint32_t ip, std::uint16_t port);
bool setSocketNonBlocking(int handle, bool nonBlocking);
// Bit 1 readable, bit 2 writable, bit 4 error. A failed non-blocking connect shows as
// writable on Linux: its SO_ERROR makes it an error.
int pollSocketHandle(int handle);
// With from, a datagram receive that fills the sender (returns -3 for a sender of another
// family); else a stream receive.
int receiveFrom(int handle, void* buffer, int size, std::uint32_t* fromIp, std::uint16_t* fromPort);
int sendTo(int handle, const void* data, int length, const std::uint32_t* toIp, const std::uint16_t* toPort);
// The port the system chose for a bound socket; 0 when unknown.
std::uint16_t socketLocalPort(int handle);
// For servers: reuse of a recently used port, listen and accept (kNoSocket when none waits).
bool listenSocket(int handle, int backlog);
int acceptSocket(int handle, std::uint32_t* fromIp, std::uint16_t* fromPort);

// A host entry as the system resolver gives it.
struct HostEntry {
    std::string name;
    std::vector<std::string> aliases;
    int addressType = 0;  // AF_INET for IPv4
    int addressLength = 0;
    std::vector<std::uint32_t> addresses;  // octets in memory order
};
constexpr int kAddressTypeInet = 2;  // AF_INET
// Blocking look-ups; safe to call from any thread. False when the name is unknown.
bool lookupHostByName(const char* name, HostEntry& entry);
bool lookupHostByAddress(std::uint32_t ip, HostEntry& entry);

}  // namespace platform
