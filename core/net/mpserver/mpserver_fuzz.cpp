// What peers send the multiplayer server: the first byte picks a TCP line run from a logged-on
// pilot (even) or a UDP datagram (odd); the rest is sent as it is. A second logged-on pilot
// receives whatever is relayed. The server must stay up, bounded and answering a ping.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "core/net/mpserver/mpserver.h"
#include "core/net/passcode.h"
#include "support/testing/fuzz_testing.h"

namespace {

const SIPAddress kHere{127, 0, 0, 1};

struct Pilot {
    SSocket tcp, udp;
    std::string input;

    ~Pilot() {
        closeSocket(tcp);
        closeSocket(udp);
    }
    bool drain() {
        char buffer[4096];
        int n;
        while ((n = receiveSocket(tcp, buffer, sizeof buffer, nullptr)) > 0) {
            input.append(buffer, static_cast<std::size_t>(n));
            if (input.size() > 1 << 16) input.erase(0, input.size() - 4096);
        }
        return n == 0;
    }
};

CMpServer* server = nullptr;
std::unique_ptr<Pilot> sender, listener;

void steps(int n) {
    for (int i = 0; i < n; ++i) {
        server->step();
        if (sender) sender->drain();
        if (listener) listener->drain();
    }
}

std::unique_ptr<Pilot> logOn(const char* nick) {
    auto p = std::make_unique<Pilot>();
    SSocketAddress to;
    initSocketAddress(to, kHere, server->tcpPort());
    if (!openTcpSocket(p->tcp) || !connectSocket(p->tcp, to) || !setSocketBlocking(p->tcp, false)) std::abort();
    if (!openUdpSocket(p->udp) || !bindSocket(p->udp, 0) || !setSocketBlocking(p->udp, false)) std::abort();
    const std::string user = std::string("=") + nick + " USER Zyl2-pc-english-1\n";
    sendSocket(p->tcp, user.data(), static_cast<int>(user.size()), nullptr);
    for (int i = 0; i < 5000 && p->input.find('\n') == std::string::npos; ++i) {
        server->step();
        p->drain();
    }
    char challenge[16], node[16];
    if (std::sscanf(p->input.c_str(), "AUTH %15s %15s", challenge, node) != 2) std::abort();
    SNetAddress address;
    if (!decodeNetAddress(node, &address)) std::abort();
    unsigned char packet[netpass::kPassPacketSize];
    buildPassPacket(address, computePassCode(address, std::strtoul(challenge, nullptr, 16), nick), packet);
    initSocketAddress(to, kHere, server->udpPort());
    sendSocket(p->udp, packet, sizeof packet, &to);
    for (int i = 0; i < 5000 && p->input.find("USRUDP") == std::string::npos; ++i) {
        server->step();
        p->drain();
    }
    if (p->input.find("USRUDP") == std::string::npos) std::abort();
    p->input.clear();
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("mpserver_fuzz");
    server = new CMpServer;
    CMpServer::Options o;
    o.httpPort = o.tcpPort = o.udpPort = 0;
    if (!server->start(o)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192) return 0;
    // A new nickname each time: the server refuses one that a pilot has, and the other pilot
    // may have changed to it.
    static int logons = 0;
    if (!sender || !sender->drain()) sender = logOn(("FuzzA" + std::to_string(++logons)).c_str());
    if (!listener || !listener->drain()) listener = logOn(("FuzzB" + std::to_string(++logons)).c_str());
    SSocketAddress to;
    if (data[0] & 1) {
        initSocketAddress(to, kHere, server->udpPort());
        sendSocket(sender->udp, data + 1, static_cast<int>(size - 1), &to);
    } else {
        std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
        bytes += '\n';
        sendSocket(sender->tcp, bytes.data(), static_cast<int>(bytes.size()), nullptr);
    }
    steps(20);
    if (server->objectCount() > 2 * 16) std::abort();  // each pilot keeps at most 16
    // Still answering: a ping comes back.
    const unsigned char ping[14] = {0x80, 14, 's', 'p', 'r', 'q', 1, 0, 0, 0, 1, 2, 3, 4};
    initSocketAddress(to, kHere, server->udpPort());
    sendSocket(listener->udp, ping, sizeof ping, &to);
    unsigned char reply[64];
    int n = 0;
    for (int i = 0; i < 5000 && n <= 0; ++i) {
        server->step();
        n = receiveSocket(listener->udp, reply, sizeof reply, nullptr);
    }
    if (n != 32) std::abort();
    return 0;
}
