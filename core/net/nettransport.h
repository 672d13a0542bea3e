// What the network client asks of the machine: its UDP and TCP sockets, host-name look-ups
// and the HTTP download of the master configuration. All calls return at once. The program's
// transport goes over the socket layer; tests put a fake of their own in its place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/net/netcodec.h"

class COutStream;

class CNetTransport {
public:
    virtual ~CNetTransport() = default;

    // The socket layer and the resolver, for the client's lifetime.
    virtual void startup() {}
    virtual void cleanup() {}

    // UDP: a non-blocking socket bound to a port the system chooses.
    virtual bool openUdp() = 0;
    virtual void closeUdp() = 0;
    virtual bool udpOpen() const = 0;
    virtual void sendUdp(const SNetAddress& to, const void* data, int length) = 0;
    // Bytes received (one datagram), 0 when nothing waits, negative on an error.
    virtual int receiveUdp(SNetAddress& from, void* buffer, int size) = 0;

    // TCP: a non-blocking connect to the address.
    enum TcpOpenResult { kTcpOpened, kTcpNoSocket, kTcpNoNonBlocking, kTcpConnectFailed };
    virtual TcpOpenResult openTcp(const SNetAddress& to) = 0;
    virtual void closeTcp() = 0;
    virtual bool tcpOpen() const = 0;
    enum { kPollWritable = 1, kPollError = 2 };
    virtual int pollTcp() = 0;
    virtual int sendTcp(const void* data, int length) = 0;
    // Bytes received, 0 when nothing waits, negative when the connection closed or failed.
    virtual int receiveTcp(void* buffer, int size) = 0;

    // Host-name look-ups, one at a time per host; a dotted address resolves at once.
    virtual void startLookup(const char* host) = 0;
    enum { kLookupFailed = -1, kLookupPending = 0, kLookupResolved = 1 };
    virtual int lookupResult(const char* host, std::uint32_t& ip) = 0;
    virtual void cancelLookups() = 0;

    // The HTTP download: false when the request cannot be made. The poll gives -2 when the
    // host is not found, another value of at most 0 on failure, 1 to 4 in progress, 5 when
    // the body is complete, writing its progress text into the status buffer.
    virtual bool startDownload(const char* address) = 0;
    virtual int pollDownload(char* status, std::size_t statusSize) = 0;
    virtual std::string downloadedText() = 0;
    virtual void endDownload() = 0;

    // The METAR download, beside the configuration's: the body goes into the caller's
    // stream, which outlives the download. Results as pollDownload gives them.
    virtual bool startFileDownload(const char* address, COutStream* output) {
        (void)address, (void)output;
        return false;
    }
    virtual int pollFileDownload(char* status, std::size_t statusSize) {
        (void)status, (void)statusSize;
        return -1;
    }
    virtual void endFileDownload() {}
};

// The transport the client uses; null puts the program's own back.
void setNetTransport(CNetTransport* transport);
CNetTransport& netTransport();
