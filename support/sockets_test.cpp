/*
 * Checks the address text functions, then real sockets over the loopback address. The tests that
 * connect or send bind port 0, so the system picks a free port, and read it back with socketPort
 * to aim the other socket at it. Sockets that must not stall are switched to non-blocking, and
 * testwait::waitFor repeats the call until its result changes, since a loopback event may show up
 * only after the call that caused it has returned.
 */
#include "support/sockets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/testing/wait_for.h"

namespace {

const SIPAddress kLoopback{127, 0, 0, 1};

TEST(Sockets, DottedAddressesParseOnlyWhenWhole) {
    SIPAddress a{9, 9, 9, 9};
    ASSERT_TRUE(parseDottedAddress(a, "192.168.0.1"));
    int b0, b1, b2, b3;
    getAddressBytes(a, &b0, &b1, &b2, &b3);
    EXPECT_EQ((std::to_string(b0) + "," + std::to_string(b1) + "," + std::to_string(b2) + "," + std::to_string(b3)),
              "192,168,0,1");
    EXPECT_EQ(addressValue(a), 0xC0A80001u);
    for (const char* bad : {"1.2.3.256", "1.2.3", "-1.2.3.4", "a.b.c.d", ""}) {
        EXPECT_FALSE(parseDottedAddress(a, bad)) << bad;
        EXPECT_EQ(a, (SIPAddress{192, 168, 0, 1})) << bad;
    }
    char text[16];
    formatDottedAddress(SIPAddress::broadcastAddress, text);
    EXPECT_STREQ(text, "255.255.255.255");
}

TEST(Sockets, SocketAddressesKeepPortsInRange) {
    SSocketAddress s;
    ASSERT_TRUE(parseSocketAddress(s, "1.2.3.4:80"));
    EXPECT_EQ(s.port, 80);
    // Room for the longest form: 15 characters of address, a colon, 5 digits of port and the
    // terminator make 22, which the last case here fills exactly.
    char text[22];
    formatSocketAddress(s, text);
    EXPECT_STREQ(text, "1.2.3.4:80");
    for (const char* bad : {"1.2.3.4:65536", "1.2.3.4:-1", "1.2.3.4", "1.2.3.400:80"})
        EXPECT_FALSE(parseSocketAddress(s, bad)) << bad;
    ASSERT_TRUE(parseSocketAddress(s, "255.255.255.255:65535"));
    formatSocketAddress(s, text);
    EXPECT_STREQ(text, "255.255.255.255:65535");
}

TEST(Sockets, ClosedSocketsAnswerWithoutAHandle) {
    SSocket s;
    initSocket(s);
    EXPECT_FALSE(isSocketOpen(s));
    EXPECT_EQ(pollSocket(s), 4);
    EXPECT_TRUE(closeSocketChecked(s));
    ASSERT_TRUE(openUdpSocket(s));
    EXPECT_TRUE(closeSocketChecked(s));
    // A second close finds no handle and still reports success.
    EXPECT_TRUE(closeSocketChecked(s));
}

TEST(Sockets, StreamReceiveTellsNothingWaitingFromAPeerThatClosed) {
    SSocket listener, client, server;
    ASSERT_TRUE(openTcpSocket(listener));
    ASSERT_TRUE(bindSocket(listener, 0));
    ASSERT_TRUE(listenOnSocket(listener, 1));
    SSocketAddress to;
    initSocketAddress(to, kLoopback, socketPort(listener));
    ASSERT_TRUE(openTcpSocket(client));
    // Without blocking, connectSocket may return true while the connection is still being made;
    // the wait for bit 2 below shows that it finished.
    ASSERT_TRUE(setSocketBlocking(client, false));
    ASSERT_TRUE(connectSocket(client, to));
    ASSERT_TRUE(testwait::waitFor([&] { return acceptSocketConnection(listener, server, nullptr); }));
    ASSERT_TRUE(testwait::waitFor([&] { return (pollSocket(client) & 2) != 0; }));

    char buffer[16];
    EXPECT_EQ(receiveSocket(client, buffer, sizeof buffer, nullptr), 0);
    ASSERT_EQ(sendSocket(server, "hello", 5, nullptr), 5);
    ASSERT_TRUE(testwait::waitFor([&] { return (pollSocket(client) & 1) != 0; }));
    EXPECT_EQ(receiveSocket(client, buffer, sizeof buffer, nullptr), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    closeSocket(server);
    int got = 0;
    // Zero only means that the close has not arrived yet, so the wait goes on until the result is
    // something else.
    ASSERT_TRUE(testwait::waitFor([&] { return (got = receiveSocket(client, buffer, sizeof buffer, nullptr)) != 0; }));
    EXPECT_EQ(got, -2);
    closeSocket(client);
    closeSocket(listener);
}

TEST(Sockets, RefusedNonBlockingConnectPollsAsAnError) {
    // A port that was just bound and released has no listener.
    SSocket probe;
    ASSERT_TRUE(openTcpSocket(probe));
    ASSERT_TRUE(bindSocket(probe, 0));
    SSocketAddress to;
    initSocketAddress(to, kLoopback, socketPort(probe));
    closeSocket(probe);

    SSocket client;
    ASSERT_TRUE(openTcpSocket(client));
    ASSERT_TRUE(setSocketBlocking(client, false));
    ASSERT_TRUE(connectSocket(client, to));
    int ready = 0;
    ASSERT_TRUE(testwait::waitFor([&] { return (ready = pollSocket(client)) != 0; }));
    // Exactly 4: a refused connection must not also report itself as writable, or a caller testing
    // bit 2 would take it for a finished one.
    EXPECT_EQ(ready, 4);
    closeSocket(client);
}

TEST(Sockets, DatagramsNameTheirSender) {
    SSocket a, b;
    ASSERT_TRUE(openUdpSocket(a));
    ASSERT_TRUE(openUdpSocket(b));
    ASSERT_TRUE(bindSocket(a, 0));
    ASSERT_TRUE(bindSocket(b, 0));
    ASSERT_TRUE(setSocketBlocking(b, false));
    SSocketAddress toB;
    initSocketAddress(toB, kLoopback, socketPort(b));
    char buffer[16];
    SSocketAddress from;
    EXPECT_EQ(receiveSocket(b, buffer, sizeof buffer, &from), 0);
    ASSERT_EQ(sendSocket(a, "ping", 4, &toB), 4);
    int got = 0;
    ASSERT_TRUE(testwait::waitFor([&] { return (got = receiveSocket(b, buffer, sizeof buffer, &from)) != 0; }));
    EXPECT_EQ(got, 4);
    EXPECT_EQ(from.address, kLoopback);
    EXPECT_EQ(from.port, socketPort(a));
    closeSocket(a);
    closeSocket(b);
}

}  // namespace
