/*
 * Carries the network client's UDP, TCP, name lookups and HTTP downloads over the support layer's
 * sockets, resolver and fetch. One static object holds a UDP socket, a TCP socket, a single lookup
 * and two independent downloads, one gathered in memory and one written to the caller's stream.
 * The sockets are non-blocking, so callers start an operation and then poll for its outcome.
 * Callers reach the transport through netTransport(), which gives this object unless another has
 * been set. startup() has to come before the sockets and lookups are used.
 */
#include "core/net/nettransport.h"

#include <cstdio>
#include <cstring>

#include "support/charstream.h"
#include "support/httpfetch.h"
#include "support/resolver.h"
#include "support/sockets.h"

namespace {

// Receives the downloaded configuration. A body past 256 KiB is refused, which fails the
// download, so a server cannot fill the memory.
class CDownloadText final : public COutStream {
public:
    // Goes through write so that the limit holds for single characters too; success is 0, not the
    // character.
    int putc(int c) override {
        const char ch = static_cast<char>(c);
        return write(&ch, 1) == 1 ? 0 : -2;
    }
    std::int32_t write(const void* data, std::int32_t count) override {
        // A write that would pass the limit is refused whole. With 262,140 bytes held, 4 more fit
        // exactly and 5 add nothing. The negative test comes first, as the cast would turn a
        // negative count into a huge one.
        if (count < 0 || text.size() + static_cast<std::size_t>(count) > kLimit) return -2;
        text.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
        return count;
    }
    static constexpr std::size_t kLimit = 256 * 1024;
    std::string text;
};

SSocketAddress socketAddress(const SNetAddress& a) {
    SSocketAddress s;
    initSocketAddress(s, SIPAddress::fromRaw(a.ip), a.port);
    return s;
}

// The program's transport over the socket layer, the resolver and the HTTP fetch.
class CSocketTransport final : public CNetTransport {
public:
    void startup() override {
        initSockets();
        createDnsMutex();
    }
    void cleanup() override {
        // Both downloads end before the socket layer they run on is shut down.
        endDownload();
        endFileDownload();
        killSockets();
    }

    bool openUdp() override {
        closeUdp();
        // The steps stop at the first failure, and the socket is then closed, so udpOpen() does
        // not report a half-prepared one.
        if (!openUdpSocket(udp_) || !setSocketBlocking(udp_, false) || !bindSocket(udp_, 0)) {
            closeSocket(udp_);
            return false;
        }
        return true;
    }
    void closeUdp() override { closeSocket(udp_); }
    bool udpOpen() const override { return isSocketOpen(udp_); }
    void sendUdp(const SNetAddress& to, const void* data, int length) override {
        const SSocketAddress a = socketAddress(to);
        sendSocket(udp_, data, length, &a);
    }
    int receiveUdp(SNetAddress& from, void* buffer, int size) override {
        SSocketAddress sender;
        const int n = receiveSocket(udp_, buffer, size, &sender);
        // The sender is written only when data arrived; otherwise the caller's value is left as it
        // was.
        if (n > 0) from = SNetAddress{sender.address.raw(), sender.port};
        return n;
    }

    TcpOpenResult openTcp(const SNetAddress& to) override {
        closeTcp();
        if (!openTcpSocket(tcp_)) return kTcpNoSocket;
        // Set before connecting, so the connect does not hold up the caller. kTcpOpened therefore
        // means begun, and pollTcp tells when the socket becomes writable.
        if (!setSocketBlocking(tcp_, false)) return kTcpNoNonBlocking;
        if (!connectSocket(tcp_, socketAddress(to))) return kTcpConnectFailed;
        return kTcpOpened;
    }
    void closeTcp() override { closeSocket(tcp_); }
    bool tcpOpen() const override { return isSocketOpen(tcp_); }
    int pollTcp() override {
        const int p = pollSocket(tcp_);
        // Translates the socket layer's bits: 6 gives both flags, 1 gives none.
        return (p & 4 ? kPollError : 0) | (p & 2 ? kPollWritable : 0);
    }
    int sendTcp(const void* data, int length) override { return sendSocket(tcp_, data, length, nullptr); }
    int receiveTcp(void* buffer, int size) override {
        const int n = receiveSocket(tcp_, buffer, size, nullptr);
        return n < 0 ? -1 : n;
    }

    void startLookup(const char* host) override { dnsLookup(dns_, host); }
    // The host is ignored because only one lookup is held; the result belongs to the last
    // startLookup. A finished lookup without an address counts as failed, and ip is written only
    // on success.
    int lookupResult(const char*, std::uint32_t& ip) override {
        SHostRecord record;
        const int state = dnsResult(dns_, record);
        if (state == SDnsRequest::kPending) return kLookupPending;
        if (state != SDnsRequest::kDone || record.addressCount < 1) return kLookupFailed;
        ip = record.addresses[0].raw();
        return kLookupResolved;
    }
    void cancelLookups() override {
        dnsCancel(dns_);
        dnsShutdown();
    }

    bool startDownload(const char* address) override {
        // The old request writes into body_, so it must be gone before the text is cleared.
        endDownload();
        body_.text.clear();
        request_ = startRequest(address, &body_);
        return true;
    }
    int pollDownload(char* status, std::size_t size) override { return pollRequest(request_, status, size); }
    std::string downloadedText() override { return body_.text; }
    // Leaves the text in place until the next startDownload. The null pointer makes a second call
    // harmless and a later poll return -1.
    void endDownload() override {
        delete request_;
        request_ = nullptr;
    }

    // The stream stays the caller's and must live until endFileDownload. A failure shows in
    // pollFileDownload, as the return is always true.
    bool startFileDownload(const char* address, COutStream* output) override {
        endFileDownload();
        fileRequest_ = startRequest(address, output);
        return true;
    }
    int pollFileDownload(char* status, std::size_t size) override { return pollRequest(fileRequest_, status, size); }
    void endFileDownload() override {
        delete fileRequest_;
        fileRequest_ = nullptr;
    }

private:
    static SHttpRequest* startRequest(const char* address, COutStream* output) {
        auto* request = new SHttpRequest;
        initHttpRequest(*request);
        startHttpRequest(*request, address, output);
        return request;
    }
    static int pollRequest(SHttpRequest* request, char* status, std::size_t size) {
        if (!request) return -1;
        char text[768] = "";
        const int state = httpGet(*request, text);
        // Cuts the text to the caller's size; the "%s" keeps percent signs in it from being read
        // as a format.
        std::snprintf(status, size, "%s", text);
        return state;
    }

    SSocket udp_;
    SSocket tcp_;
    SDnsRequest dns_;
    SHttpRequest* request_ = nullptr;
    CDownloadText body_;
    SHttpRequest* fileRequest_ = nullptr;
};

CSocketTransport socketTransport;
CNetTransport* currentTransport = nullptr;

}  // namespace

// Null brings the socket transport back. The pointer is not owned, so the object must outlive its
// use here.
void setNetTransport(CNetTransport* transport) { currentTransport = transport; }

// Chosen anew at each call, so a change takes effect with the next one.
CNetTransport& netTransport() { return currentTransport ? *currentTransport : socketTransport; }
