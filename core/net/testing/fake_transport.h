// Test support: a transport that records what the client sends and hands it what the test
// queues, with a clock the test moves. ScopedNetClient installs both and a fresh client
// state, and puts the program's back when it goes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/net/netstate.h"
#include "core/net/nettransport.h"
#include "core/terrain/networkclock.h"
#include "platform/system.h"
#include "support/charstream.h"
#include "wincore/clock.h"

struct SFakeDatagram {
    SNetAddress address;
    std::vector<std::uint8_t> bytes;
};

class CFakeTransport : public CNetTransport {
public:
    // UDP
    bool udpCanOpen = true;
    bool udpIsOpen = false;
    std::vector<SFakeDatagram> udpSent;
    std::deque<SFakeDatagram> udpIncoming;
    // TCP
    TcpOpenResult tcpOpenResult = kTcpOpened;
    bool tcpIsOpen = false;
    int tcpPoll = 0;
    SNetAddress tcpPeer;
    std::string tcpSent;
    std::deque<std::string> tcpIncoming;
    bool tcpClosedByPeer = false;
    // Look-ups: absent hosts stay pending; 0 fails.
    std::map<std::string, std::uint32_t> hosts;
    std::vector<std::string> lookupsStarted;
    // Downloads: each started download takes the next result and body.
    struct SDownload {
        int result;
        std::string body;
    };
    std::deque<SDownload> downloads;
    std::vector<std::string> downloadsStarted;
    bool downloadActive = false;
    SDownload current{};

    bool openUdp() override { return udpIsOpen = udpCanOpen; }
    void closeUdp() override { udpIsOpen = false; }
    bool udpOpen() const override { return udpIsOpen; }
    void sendUdp(const SNetAddress& to, const void* data, int length) override {
        const auto* p = static_cast<const std::uint8_t*>(data);
        udpSent.push_back({to, std::vector<std::uint8_t>(p, p + length)});
    }
    int receiveUdp(SNetAddress& from, void* buffer, int size) override {
        if (udpIncoming.empty()) return 0;
        SFakeDatagram d = udpIncoming.front();
        udpIncoming.pop_front();
        from = d.address;
        const int n = std::min<int>(size, static_cast<int>(d.bytes.size()));
        std::copy(d.bytes.begin(), d.bytes.begin() + n, static_cast<std::uint8_t*>(buffer));
        return n;
    }
    TcpOpenResult openTcp(const SNetAddress& to) override {
        tcpPeer = to;
        tcpIsOpen = tcpOpenResult == kTcpOpened || tcpOpenResult == kTcpConnectFailed;
        return tcpOpenResult;
    }
    void closeTcp() override { tcpIsOpen = false; }
    bool tcpOpen() const override { return tcpIsOpen; }
    int pollTcp() override { return tcpPoll; }
    int sendTcp(const void* data, int length) override {
        tcpSent.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
        return length;
    }
    int receiveTcp(void* buffer, int size) override {
        if (tcpIncoming.empty()) return tcpClosedByPeer ? -1 : 0;
        std::string& chunk = tcpIncoming.front();
        const int n = std::min<int>(size, static_cast<int>(chunk.size()));
        chunk.copy(static_cast<char*>(buffer), static_cast<std::size_t>(n));
        chunk.erase(0, static_cast<std::size_t>(n));
        if (chunk.empty()) tcpIncoming.pop_front();
        return n;
    }
    void startLookup(const char* host) override { lookupsStarted.emplace_back(host); }
    int lookupResult(const char* host, std::uint32_t& ip) override {
        const auto it = hosts.find(host);
        if (it == hosts.end()) return kLookupPending;
        if (it->second == 0) return kLookupFailed;
        ip = it->second;
        return kLookupResolved;
    }
    void cancelLookups() override {}
    bool startDownload(const char* address) override {
        downloadsStarted.emplace_back(address);
        if (downloads.empty()) return false;
        current = downloads.front();
        downloads.pop_front();
        downloadActive = true;
        return true;
    }
    int pollDownload(char* status, std::size_t size) override {
        std::snprintf(status, size, "%s", "Downloading");
        return current.result;
    }
    std::string downloadedText() override { return current.body; }
    void endDownload() override { downloadActive = false; }

    // File downloads: each started one takes the next result and body, the body written
    // out when the result is 5.
    std::deque<SDownload> fileDownloads;
    std::vector<std::string> fileDownloadsStarted;
    bool fileDownloadActive = false;
    SDownload currentFile{};
    COutStream* fileOutput = nullptr;
    bool startFileDownload(const char* address, COutStream* output) override {
        fileDownloadsStarted.emplace_back(address);
        if (fileDownloads.empty()) return false;
        currentFile = fileDownloads.front();
        fileDownloads.pop_front();
        fileOutput = output;
        fileDownloadActive = true;
        return true;
    }
    int pollFileDownload(char* status, std::size_t size) override {
        std::snprintf(status, size, "%s", currentFile.result == 5 ? "Done" : "Downloading");
        if (currentFile.result == 5 && fileOutput) {
            fileOutput->write(currentFile.body.data(), static_cast<std::int32_t>(currentFile.body.size()));
            fileOutput = nullptr;
        }
        return currentFile.result;
    }
    void endFileDownload() override {
        fileDownloadActive = false;
        fileOutput = nullptr;
    }

    // What the client sent on TCP since the last call.
    std::string takeTcpSent() {
        std::string s;
        s.swap(tcpSent);
        return s;
    }
};

inline SNetAddress makeNetAddress(int a, int b, int c, int d, int port) {
    SNetAddress address;
    const std::uint8_t octets[4] = {std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), std::uint8_t(d)};
    std::memcpy(&address.ip, octets, 4);
    address.port = static_cast<std::uint16_t>(port);
    return address;
}

// The network clock now.
inline NetworkStamp networkNow() {
    NetworkStamp stamp = 0;
    return networkTime(stamp);
}

// The clock the client reads, in nanoseconds, while a ScopedNetClient lives.
inline std::uint64_t& fakeNetClockNanoseconds() {
    static std::uint64_t ns = 0;
    return ns;
}

class ScopedNetClient {
public:
    ScopedNetClient() {
        fakeNetClockNanoseconds() = 1000000000000ull;  // far from 0, so stamps before it stay positive
        platform::setCounterSource([] { return fakeNetClockNanoseconds(); });
        initTimer();  // the running clock, and the network clock with it, follow the fake
        setNetTransport(&transport);
        CNetwork::resetState();
    }
    ~ScopedNetClient() {
        CNetwork::resetState();
        setNetTransport(nullptr);
        platform::setCounterSource(nullptr);
        initTimer();
    }
    ScopedNetClient(const ScopedNetClient&) = delete;
    ScopedNetClient& operator=(const ScopedNetClient&) = delete;

    void advance(double seconds) { fakeNetClockNanoseconds() += static_cast<std::uint64_t>(seconds * 1e9); }

    // Connects through one master address serving the configuration.
    void connectWith(const std::string& config) {
        CNetwork::addMasterUrl("master.example/zyl2-pc-english-backend.txt");
        transport.downloads.push_back({5, config});
        CNetwork::connectToInternet();
        for (int i = 0; i < 3; ++i) networkObject->service();
    }

    // Logs on to server 0 (alpha.example at 10.0.0.1, TCP 4000, the first of the
    // configuration), the server answering AUTH
    // with the node 192.168.1.2:4000 and UDP port 6000. What was sent is cleared.
    void logOn(const std::string& config = "serverNet: Zylvane\nserver: alpha.example:4000 4001 \"Alpha Server\"\n") {
        transport.hosts["alpha.example"] = makeNetAddress(10, 0, 0, 1, 0).ip;
        connectWith(config);
        networkObject->service();  // resolved
        CNetwork::connectToServer(0);
        transport.tcpPoll = CFakeTransport::kPollWritable;
        networkObject->service();
        char node[9];
        encodeNetAddress(makeNetAddress(192, 168, 1, 2, 4000), node);
        transport.tcpIncoming.push_back(std::string("AUTH 1234ABCD ") + node + " 6000\r\n");
        networkObject->service();
        transport.tcpIncoming.push_back("USRUDP 192.168.1.2:5000\n");
        networkObject->service();
        transport.udpSent.clear();
        transport.takeTcpSent();
    }

    // Hands the client received bytes and services it once.
    void receive(const std::string& bytes) {
        transport.tcpIncoming.push_back(bytes);
        networkObject->service();
    }

    CFakeTransport transport;
};
