// A client as the simulator is one, over real loopback sockets, driven step by step with the
// server in the test's thread: it logs on, sends lines and waits for the lines it expects.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/net/mpserver/mpserver.h"
#include "core/net/netcodec.h"
#include "core/net/passcode.h"
#include "support/sockets.h"

inline const SIPAddress kLoopback{127, 0, 0, 1};

class TestClient {
public:
    TestClient(CMpServer& server, const char* nick) : server_(server), nick_(nick) {}
    ~TestClient() {
        closeSocket(tcp_);
        closeSocket(udp_);
    }

    void connect() {
        ASSERT_TRUE(openTcpSocket(tcp_));
        SSocketAddress to;
        initSocketAddress(to, kLoopback, server_.tcpPort());
        ASSERT_TRUE(connectSocket(tcp_, to));
        ASSERT_TRUE(setSocketBlocking(tcp_, false));
        ASSERT_TRUE(openUdpSocket(udp_));
        ASSERT_TRUE(bindSocket(udp_, 0));
        ASSERT_TRUE(setSocketBlocking(udp_, false));
    }
    void send(const std::string& line) {
        const std::string out = line + "\n";
        ASSERT_EQ(sendSocket(tcp_, out.data(), static_cast<int>(out.size()), nullptr), static_cast<int>(out.size()));
    }
    // Steps the server until a line starting with `start` arrives; the lines before it stay.
    std::string waitFor(const std::string& start) {
        for (int i = 0; i < 2000; ++i) {
            for (std::size_t k = 0; k < lines.size(); ++k) {
                if (lines[k].rfind(start, 0) == 0) {
                    std::string line = lines[k];
                    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                    return line;
                }
            }
            pump();
        }
        return "<none>";
    }
    // The same while the server runs on a thread of its own: reads only, up to `limit`.
    std::string waitWhileServed(const std::string& start, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            for (std::size_t k = 0; k < lines.size(); ++k) {
                if (lines[k].rfind(start, 0) == 0) {
                    std::string line = lines[k];
                    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                    return line;
                }
            }
            receive();
        } while (std::chrono::steady_clock::now() < end);
        return "<none>";
    }
    void pump() {
        server_.step();
        if (alsoStep) alsoStep();
        receive();
    }
    void receive() {
        char buffer[2048];
        const int n = receiveSocket(tcp_, buffer, sizeof buffer, nullptr);
        if (n > 0) input_.append(buffer, static_cast<std::size_t>(n));
        if (n < 0) closed = true;
        for (std::size_t end; (end = input_.find('\n')) != std::string::npos; input_.erase(0, end + 1))
            lines.push_back(input_.substr(0, end));
        if (n <= 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    void logOn() {
        connect();
        send(std::string("=") + nick_ + " USER Zyl2-pc-english-1");
        const std::string auth = waitFor("AUTH ");
        char challenge[16], nodeText[16];
        int udpPort = 0;
        ASSERT_EQ(std::sscanf(auth.c_str(), "AUTH %15s %15s %d", challenge, nodeText, &udpPort), 3) << auth;
        ASSERT_TRUE(decodeNetAddress(nodeText, &node));
        EXPECT_EQ(udpPort, server_.udpPort());
        char nick[64];
        int budget = sizeof nick;
        parseNetToken(nick_, nick, &budget);
        unsigned char packet[netpass::kPassPacketSize];
        buildPassPacket(node, computePassCode(node, static_cast<std::uint32_t>(std::stoul(challenge, nullptr, 16)), nick),
                        packet);
        SSocketAddress to;
        initSocketAddress(to, kLoopback, static_cast<std::uint16_t>(udpPort));
        ASSERT_EQ(sendSocket(udp_, packet, sizeof packet, &to), static_cast<int>(sizeof packet));
        const std::string usrudp = waitFor("USRUDP ");
        char expected[32];
        std::snprintf(expected, sizeof expected, "USRUDP 127.0.0.1:%u", socketPort(udp_));
        EXPECT_EQ(usrudp, expected);
    }
    std::string nodeText() const {
        char text[9];
        encodeNetAddress(node, text);
        return text;
    }

    std::vector<std::string> lines;
    bool closed = false;  // the server closed the connection
    SNetAddress node;
    void (*alsoStep)() = nullptr;  // whatever else runs with the server, such as our client
    SSocket udp_;

private:
    CMpServer& server_;
    const char* nick_;
    SSocket tcp_;
    std::string input_;
};

