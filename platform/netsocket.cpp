/*
 * Wraps IPv4 stream and datagram sockets of the POSIX and Linux calls behind plain integer handles
 * and result codes, and adds host lookups. Addresses pass through in network byte order, while
 * ports are in host order and converted here. A non-blocking connect is started by connectSocketTo
 * and its outcome read with pollSocketHandle; the receive path turns errno into the program's
 * codes.
 */
#include "platform/netsocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Copies ip byte for byte, as it must already be in network order; only the port is swapped.
sockaddr_in inetAddress(std::uint32_t ip, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    std::memcpy(&a.sin_addr.s_addr, &ip, 4);
    return a;
}

// Errors that mean "not yet" rather than failure: no data or room, a connect under way, or a call
// interrupted by a signal.
bool wouldBlock(int e) { return e == EWOULDBLOCK || e == EAGAIN || e == EINPROGRESS || e == EINTR; }

// Makes a deep copy, because the hostent's pointers lead into the caller's work buffer. Addresses
// are taken only when they are 4-byte IPv4 ones; for other types the list stays empty while type
// and length are still set.
void copyEntry(const hostent* h, HostEntry& entry) {
    entry = HostEntry{};
    if (h->h_name) entry.name = h->h_name;
    for (char** a = h->h_aliases; a && *a; ++a) entry.aliases.emplace_back(*a);
    entry.addressType = h->h_addrtype;
    entry.addressLength = h->h_length;
    if (h->h_addrtype == AF_INET && h->h_length == 4) {
        // The list ends with a null pointer. Its entries are plain bytes, hence the memcpy instead
        // of a cast.
        for (char** a = h->h_addr_list; a && *a; ++a) {
            std::uint32_t ip;
            std::memcpy(&ip, *a, 4);
            entry.addresses.push_back(ip);
        }
    }
}

}  // namespace

int openSocket(bool stream) {
    // Close-on-exec keeps the socket from leaking into programs started by this process.
    const int h = ::socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    return h < 0 ? kNoSocket : h;
}

bool closeSocketHandle(int handle) { return handle >= 0 && ::close(handle) == 0; }

// Address 0 binds to all local interfaces. With port 0 the system picks a free one, which
// socketLocalPort then tells.
bool bindSocketPort(int handle, std::uint16_t port) {
    const sockaddr_in a = inetAddress(0, port);
    return ::bind(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

bool bindSocketAddress(int handle, std::uint32_t ip, std::uint16_t port) {
    // Address reuse lets a port be bound again while old connections on it are still timing out.
    // It has to be set before bind to have effect.
    const int on = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = inetAddress(ip, port);
    return ::bind(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

// True means connected or still connecting. On a non-blocking socket the attempt normally goes on
// in the background, and pollSocketHandle later shows 2 for success or 4 for failure.
bool connectSocketTo(int handle, std::uint32_t ip, std::uint16_t port) {
    const sockaddr_in a = inetAddress(ip, port);
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return true;
    return wouldBlock(errno);
}

bool setSocketNonBlocking(int handle, bool nonBlocking) {
    // Reads the flags first so that only O_NONBLOCK changes and the others survive.
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags < 0) return false;
    return ::fcntl(handle, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// Returns at once with a bit set: 1 readable, 2 writable, 4 error. A handle that is not open gives
// 4.
int pollSocketHandle(int handle) {
    pollfd p{handle, POLLIN | POLLOUT, 0};
    if (::poll(&p, 1, 0) < 0 || (p.revents & POLLNVAL)) return 4;
    int result = 0;
    // A hang-up counts as readable, so the caller goes on to receive and finds the end of the
    // stream there.
    if (p.revents & (POLLIN | POLLHUP)) result |= 1;
    if (p.revents & POLLOUT) result |= 2;
    if (p.revents & POLLERR) result |= 4;
    // A failed connect can also show as writable, so the pending error decides. Reading SO_ERROR
    // clears it, so a later poll may no longer report it.
    if (result & 6) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0) {
            result = 4;  // as Windows' exception set shows a failed connect
        }
    }
    return result;
}

// Returns the byte count or one of the negative or special codes. Asking for the sender's address
// or port also changes what an empty read means.
int receiveFrom(int handle, void* buffer, int size, std::uint32_t* fromIp, std::uint16_t* fromPort) {
    if (size <= 0) return kSocketError;
    ssize_t n;
    if (fromIp || fromPort) {
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        n = ::recvfrom(handle, buffer, static_cast<std::size_t>(size), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n >= 0) {
            // The datagram has already been taken from the socket when a sender that is not IPv4
            // is turned down.
            if (from.ss_family != AF_INET) return -3;
            const auto* in = reinterpret_cast<const sockaddr_in*>(&from);
            if (fromIp) std::memcpy(fromIp, &in->sin_addr.s_addr, 4);
            if (fromPort) *fromPort = ntohs(in->sin_port);
        }
    } else {
        n = ::recv(handle, buffer, static_cast<std::size_t>(size), 0);
    }
    if (n > 0) return static_cast<int>(n);
    // With a sender asked for, 0 bytes is an empty datagram and is passed off as nothing to read;
    // otherwise it is the peer's orderly close.
    if (n == 0) return (fromIp || fromPort) ? kSocketWouldBlock : kSocketClosed;
    // ENOTCONN counts as nothing yet, so a stream can be read while its connect is still under
    // way.
    if (wouldBlock(errno) || errno == ENOTCONN) return kSocketWouldBlock;
    return kSocketError;
}

// Sends to the given address only when both pointers are set; otherwise the socket must be
// connected. A stream may take fewer bytes than asked, so the count returned matters.
int sendTo(int handle, const void* data, int length, const std::uint32_t* toIp, const std::uint16_t* toPort) {
    if (length < 0) return kSocketError;
    ssize_t n;
    if (toIp && toPort) {
        const sockaddr_in a = inetAddress(*toIp, *toPort);
        // MSG_NOSIGNAL makes a send to a closed connection fail with an error instead of raising
        // SIGPIPE, which would end the process by default.
        n = ::sendto(handle, data, static_cast<std::size_t>(length), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a),
                     sizeof a);
    } else {
        n = ::send(handle, data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    }
    return n < 0 ? kSocketError : static_cast<int>(n);
}

// 0 means failure or a socket not yet bound.
std::uint16_t socketLocalPort(int handle) {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&a), &length) != 0) return 0;
    return ntohs(a.sin_port);
}

bool listenSocket(int handle, int backlog) {
    return ::listen(handle, backlog) == 0;
}

int acceptSocket(int handle, std::uint32_t* fromIp, std::uint16_t* fromPort) {
    sockaddr_in a{};
    socklen_t length = sizeof a;
    // On Linux the new socket does not inherit O_NONBLOCK from the listener, so it starts out
    // blocking.
    const int h = ::accept4(handle, reinterpret_cast<sockaddr*>(&a), &length, SOCK_CLOEXEC);
    if (h < 0) return kNoSocket;
    if (fromIp) std::memcpy(fromIp, &a.sin_addr.s_addr, 4);
    if (fromPort) *fromPort = ntohs(a.sin_port);
    return h;
}

bool lookupHostByName(const char* name, HostEntry& entry) {
    if (!name) return false;
    hostent h{};
    hostent* result = nullptr;
    std::vector<char> work(8192);
    int error = 0;
    // ERANGE means the work buffer is too small. It doubles from 8 KiB up to 1 MiB, and a lookup
    // that still does not fit leaves result null.
    while (::gethostbyname_r(name, &h, work.data(), work.size(), &result, &error) == ERANGE && work.size() < (1u << 20))
        work.resize(work.size() * 2);
    if (!result) return false;
    // Must run before work goes out of scope, as result points into it.
    copyEntry(result, entry);
    return true;
}

bool lookupHostByAddress(std::uint32_t ip, HostEntry& entry) {
    hostent h{};
    hostent* result = nullptr;
    std::vector<char> work(8192);
    int error = 0;
    // Grows the buffer as lookupHostByName does; ip is handed over as its 4 raw bytes in network
    // order.
    while (::gethostbyaddr_r(&ip, 4, AF_INET, &h, work.data(), work.size(), &result, &error) == ERANGE &&
           work.size() < (1u << 20))
        work.resize(work.size() * 2);
    if (!result) return false;
    copyEntry(result, entry);
    return true;
}

}  // namespace platform
