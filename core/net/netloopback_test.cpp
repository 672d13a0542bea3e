// The client over the program's own sockets, logging on to a small server on this machine
// (ephemeral ports, the client connecting to 127.0.0.1).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/net/netlines.h"
#include "core/net/netstate.h"
#include "core/net/nettransport.h"
#include "platform/testing/wait_for.h"
#include "support/sockets.h"

namespace {

// The server has no thread of its own. It moves only while a test calls readLine, send or the
// socket functions, and readLine services the client in the same loop, so neither side can block
// waiting for the other.
class LoopbackServer {
public:
    LoopbackServer() {
        initSockets();
        openTcpSocket(listener);
        // Port 0 lets the system pick a free port; the tests read the chosen one back with
        // socketPort and write it into the configuration.
        bindSocket(listener, 0);
        listenOnSocket(listener, 1);
        // A blocking accept in readLine would stop the very loop that services the client, so the
        // client could never connect.
        setSocketBlocking(listener, false);
        openUdpSocket(udp);
        setSocketBlocking(udp, false);
        bindSocket(udp, 0);
    }
    ~LoopbackServer() {
        closeSocket(peer);
        closeSocket(listener);
        closeSocket(udp);
        killSockets();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Services the client until the server holds a whole line from it, and returns it.
    std::string readLine() {
        std::string line;
        testwait::waitFor([&] {
            networkObject->service();
            if (!isSocketOpen(peer)) {
                // The round that accepts reads nothing and returns false. The peer stays open
                // between calls, so later calls go straight to receiving.
                if (acceptSocketConnection(listener, peer, &from)) setSocketBlocking(peer, false);
                return false;
            }
            char c[256];
            const int n = receiveSocket(peer, c, sizeof c, nullptr);
            if (n > 0) received.append(c, static_cast<std::size_t>(n));
            // TCP keeps no line boundaries: one receive may bring half a line or several. With
            // "PONG\nquit\n" held, this call returns "PONG\n" and the next finds "quit\n" still in
            // received, even if nothing new arrives.
            const std::size_t lf = received.find('\n');
            if (lf == std::string::npos) return false;
            line = received.substr(0, lf + 1);
            received.erase(0, lf + 1);
            return true;
        });
        // Empty if the wait ran out, so the caller's comparison fails.
        return line;
    }
    // Needs the connection that readLine accepts, so a test must read a line before it first
    // sends.
    void send(const std::string& text) { sendSocket(peer, text.data(), static_cast<int>(text.size()), nullptr); }

    SSocket listener, peer, udp;
    SSocketAddress from;
    std::string received;
};

TEST(NetLoopback, TheClientLogsOnOverItsOwnSockets) {
    CNetwork::resetState();
    networkObject->init();
    CNetwork::setNick("Loop Pilot");
    LoopbackServer server;
    const std::string config = "serverNet: Local\nserver: 127.0.0.1:" + std::to_string(socketPort(server.listener)) +
                               " " + std::to_string(socketPort(server.udp)) + " \"Local\"\n";
    CNetwork::parseMasterConfig(config.data(), config.size());
    CNetwork::connectToInternet();  // the client's UDP socket
    SIPAddress loopback;
    parseDottedAddress(loopback, "127.0.0.1");
    // Entry 0 gets its address by hand before connectToServer is called on it.
    CNetwork::getServerList(0)->ip = loopback.raw();
    CNetwork::connectToServer(0);
    EXPECT_EQ(server.readLine(), "=Loop_Pilot USER Zyl2-pc-english-1\n");

    // The node is the client's TCP address as the server sees it.
    const SNetAddress node{server.from.address.raw(), server.from.port};
    // Room for eight characters and the terminator.
    char nodeText[9];
    encodeNetAddress(node, nodeText);
    server.send("AUTH 00C0FFEE " + std::string(nodeText) + " " + std::to_string(socketPort(server.udp)) + "\r\n");
    unsigned char datagram[64];
    SSocketAddress udpFrom;
    int n = 0;
    ASSERT_TRUE(testwait::waitFor([&] {
        networkObject->service();
        n = receiveSocket(server.udp, datagram, sizeof datagram, &udpFrom);
        return n > 0;
    }));
    ASSERT_EQ(n, 18);
    // The second byte is the datagram's length, 0x12 being 18.
    EXPECT_EQ(std::memcmp(datagram, "\x80\x12pass", 6), 0);
    std::uint32_t code = 0;
    // The code fills the last four bytes, 14 to 17, lowest first, so the loop starts at the
    // highest: 78 56 34 12 would give 0x12345678.
    for (int i = 3; i >= 0; --i) code = code << 8 | datagram[14 + i];
    // The code is computed from the nick with its space, though the logon line carried it as
    // "Loop_Pilot".
    EXPECT_EQ(code, CNetwork::passCode(node, 0x00C0FFEE, "Loop Pilot"));

    char udpText[32];
    formatSocketAddress(udpFrom, udpText);
    // Two lines in one send, ended by a bare "\n" where AUTH had "\r\n". The PONG shows that the
    // client has got past USRUDP, so its status and UDP port can be checked without another wait.
    server.send(std::string("USRUDP ") + udpText + "\nPING\n");
    EXPECT_EQ(server.readLine(), "PONG\n");
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 3);
    EXPECT_EQ(CNetwork::getUdpAddress().port, udpFrom.port);

    CNetwork::logOffServer();
    EXPECT_EQ(server.readLine(), "quit\n");
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 0);
    networkObject->shutdown();
    CNetwork::resetState();
}

TEST(NetLoopback, TheConfigurationComesOverHttpAndTheServerAnswersItsPing) {
    CNetwork::resetState();
    networkObject->init();
    LoopbackServer server;
    const std::string address = "127.0.0.1:" + std::to_string(socketPort(server.listener)) + "/zyl2-pc-english-backend.txt";
    CNetwork::addMasterUrl(address.c_str());
    CNetwork::connectToInternet();
    // The request is one line ending in an empty one; the answer ends with the connection.
    std::string request;
    ASSERT_TRUE(testwait::waitFor([&] {
        request += server.readLine();
        // Each round adds one line, so the match comes when the empty line "\r\n" follows a line
        // that itself ended in "\r\n".
        return request.find("\r\n\r\n") != std::string::npos;
    }));
    EXPECT_EQ(request.rfind("GET /zyl2-pc-english-backend.txt", 0), 0u) << request;
    // This test never logs on, so only the second port, the UDP one, has to lead to a socket.
    server.send("HTTP/1.0 200 OK\r\n\r\nserverNet: Local\r\nserver: 127.0.0.1:1 " +
                std::to_string(socketPort(server.udp)) + " \"Local\"\r\n");
    closeSocket(server.peer);
    ASSERT_TRUE(testwait::waitFor([] {
        networkObject->service();
        return CNetwork::getInternetStatus(nullptr) == 3;
    }));
    ASSERT_EQ(CNetwork::getServerCount(), 1);

    unsigned char datagram[64];
    SSocketAddress from;
    int n = 0;
    ASSERT_TRUE(testwait::waitFor([&] {
        networkObject->service();
        n = receiveSocket(server.udp, datagram, sizeof datagram, &from);
        return n > 0;
    }));
    ASSERT_EQ(n, 14);
    // Compared by length because zero bytes follow the 1, where a string comparison would stop.
    EXPECT_EQ(std::memcmp(datagram, "\x80\x0Esprq\x01\0\0\0", 10), 0);
    // The reply echoes the stamp and reports 3 players.
    unsigned char reply[26] = {0x80, 26, 's', 'p', 'r', 'p'};
    // The stamp is bytes 10 to 13 of the request and goes into bytes 6 to 9 of the reply.
    std::memcpy(reply + 6, datagram + 10, 4);
    reply[18] = 3;
    sendSocket(server.udp, reply, sizeof reply, &from);
    ASSERT_TRUE(testwait::waitFor([] {
        networkObject->service();
        return CNetwork::getServerList(0)->state == 3;
    }));
    EXPECT_EQ(CNetwork::getServerList(0)->players, 3);
    // Zero is allowed, since an answer on the same machine may come within one tick of the clock.
    EXPECT_GE(CNetwork::getServerList(0)->pingTime, 0.0f);
    networkObject->shutdown();
    CNetwork::resetState();
}

}  // namespace
