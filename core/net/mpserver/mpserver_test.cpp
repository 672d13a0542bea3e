#include "core/net/mpserver/mpserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/net/mpserver/testing/test_client.h"
#include "core/net/passcode.h"
#include "platform/testing/wait_for.h"
#include "support/httpfetch.h"
#include "support/charstream.h"

namespace {

class MpServer : public ::testing::Test {
protected:
    void SetUp() override {
        CMpServer::Options o;
        o.httpPort = o.tcpPort = o.udpPort = 0;
        o.contentFolder = ZYL_MPSERVER_CONTENT;
        ASSERT_TRUE(server.start(o));
    }
    CMpServer server;
};

TEST_F(MpServer, PassCodeOfAnotherNickLeavesTheClientLoggedOff) {
    TestClient a(server, "Pilot_A");
    a.connect();
    a.send("=Pilot_A USER Zyl2-pc-english-1");
    const std::string auth = a.waitFor("AUTH ");
    ASSERT_NE(auth, "<none>");
    char challenge[16], nodeText[16];
    ASSERT_EQ(std::sscanf(auth.c_str(), "AUTH %15s %15s", challenge, nodeText), 2);
    decodeNetAddress(nodeText, &a.node);
    unsigned char packet[netpass::kPassPacketSize];
    buildPassPacket(a.node, computePassCode(a.node, static_cast<std::uint32_t>(std::stoul(challenge, nullptr, 16)), "Pilot B"),
                    packet);
    SSocketAddress to;
    initSocketAddress(to, kLoopback, server.udpPort());
    sendSocket(a.udp_, packet, sizeof packet, &to);
    for (int i = 0; i < 50; ++i) a.pump();
    EXPECT_EQ(server.loggedOnCount(), 0);
}

TEST_F(MpServer, ObjectsReachOtherPilotsAndOnlyTheirOwnerChangesThem) {
    TestClient a(server, "Pilot_A"), b(server, "Pilot_B");
    a.logOn();
    b.logOn();
    ASSERT_EQ(server.loggedOnCount(), 2);

    a.send("NEWOBJ aveh 00000001");
    a.send("OBJVAL tail N1234 vehf trainer.nfo vtyp 1");
    a.send("OBJVAL posi 033300000S001000000W+0001000 end");
    const std::string answer = a.waitFor("NEWOBJ ");
    char id[16];
    ASSERT_EQ(std::sscanf(answer.c_str(), "NEWOBJ aveh %8s 00000001", id), 1) << answer;
    EXPECT_EQ(a.waitFor("OBJVAL"), "OBJVAL end");

    EXPECT_EQ(b.waitFor("<"), "<" + a.nodeText() + " =Pilot_A NEWOBJ aveh " + id);
    EXPECT_EQ(b.waitFor("OBJVAL"), "OBJVAL tail N1234 vehf trainer.nfo vtyp 1 posi 033300000S001000000W+0001000 end");

    // B cannot move or delete A's object; A can.
    b.send(std::string("OBJCHG ") + id);
    b.send("OBJVAL posi 000000000N000000000E+0000000 end");
    b.send(std::string("DELOBJ ") + id);
    a.send(std::string("OBJCHG ") + id);
    a.send("OBJVAL posi 033300000S001000000W+0002000 end");
    EXPECT_EQ(b.waitFor("<"), "<" + a.nodeText() + " =Pilot_A OBJCHG " + id);
    EXPECT_EQ(b.waitFor("OBJVAL"), "OBJVAL posi 033300000S001000000W+0002000 end");
    EXPECT_EQ(server.objectCount(), 1);

    // A pilot who logs on later hears of the object with its latest values.
    TestClient c(server, "Pilot_C");
    c.logOn();
    EXPECT_EQ(c.waitFor("<"), "<" + a.nodeText() + " =Pilot_A NEWOBJ aveh " + id);
    EXPECT_EQ(c.waitFor("OBJVAL"), "OBJVAL tail N1234 vehf trainer.nfo vtyp 1 posi 033300000S001000000W+0002000 end");

    // Sixteen objects a pilot, no more.
    for (int k = 0; k < 20; ++k) {
        a.send("NEWOBJ aveh 00000002");
        a.send("OBJVAL end");
    }
    for (int i = 0; i < 200; ++i) a.pump();
    EXPECT_EQ(server.objectCount(), 16);

    // A leaving takes its objects with it.
    a.send("quit");
    const std::string deleted = "<" + a.nodeText() + " =Pilot_A DELOBJ " + id;
    EXPECT_EQ(b.waitFor(deleted), deleted);
    EXPECT_EQ(server.objectCount(), 0);
}

TEST_F(MpServer, ChatGoesToTheChannelAndNodeLinesToTheirNode) {
    TestClient a(server, "Pilot_A"), b(server, "Pilot_B"), c(server, "Pilot_C");
    a.logOn();
    b.logOn();
    c.logOn();
    b.send("JOIN #VHF119.450");
    c.send("JOIN #VHF122.800");
    for (int i = 0; i < 20; ++i) a.pump();
    a.send(">#VHF119.450 CHAT hello_valley");
    EXPECT_EQ(b.waitFor("<"), "<" + a.nodeText() + " =Pilot_A >#VHF119.450 CHAT hello_valley");
    a.send(">" + c.nodeText() + " PING");
    EXPECT_EQ(c.waitFor("<"), "<" + a.nodeText() + " =Pilot_A >" + c.nodeText() + " PING");
    // C never heard the channel it is not on.
    EXPECT_TRUE(c.lines.empty()) << c.lines.front();
    a.send("ping");
    EXPECT_EQ(a.waitFor("PONG"), "PONG");
}

TEST_F(MpServer, MessageOfTheDayAndQueries) {
    TestClient a(server, "Pilot_A");
    a.logOn();
    a.send("MOTD");
    EXPECT_EQ(a.waitFor("MOTD "), "MOTD 3 1");
    EXPECT_EQ(a.waitFor("MOTD "), "MOTD Welcome_to_the_Zylvane_Valley_local_server.");
    a.send("QUERY 0000002A 0 25 addr,nick,tail");
    EXPECT_EQ(a.waitFor("QRBEG"), "QRBEG 0000002A 0 addr,nick,tail");
    EXPECT_EQ(a.waitFor("QR "), "QR " + a.nodeText() + " Pilot_A %00");
    EXPECT_EQ(a.waitFor("QREND"), "QREND 1");
}

TEST_F(MpServer, PingIsAnsweredWithTheServersNodeAndTheStamp) {
    SSocket u;
    ASSERT_TRUE(openUdpSocket(u));
    ASSERT_TRUE(bindSocket(u, 0));
    ASSERT_TRUE(setSocketBlocking(u, false));
    const unsigned char ping[14] = {0x80, 14, 's', 'p', 'r', 'q', 1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    SSocketAddress to;
    initSocketAddress(to, kLoopback, server.udpPort());
    ASSERT_EQ(sendSocket(u, ping, sizeof ping, &to), 14);
    unsigned char reply[64];
    int n = 0;
    for (int i = 0; i < 2000 && n <= 0; ++i) {
        server.step();
        n = receiveSocket(u, reply, sizeof reply, nullptr);
        if (n <= 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(n, 32);
    EXPECT_EQ(reply[0], 0xC0);
    EXPECT_EQ(std::memcmp(reply + 2, "sprp", 4), 0);
    EXPECT_EQ(std::memcmp(reply + 6, "\x7f\x00\x00\x01", 4), 0);
    EXPECT_EQ(reply[10] | reply[11] << 8, server.udpPort());
    EXPECT_EQ(std::memcmp(reply + 12, "\x78\x56\x34\x12", 4), 0);
    closeSocket(u);
}

TEST_F(MpServer, MasterConfigurationAndMetarsOverHttp) {
    struct Case {
        const char* path;
        int state;
    } cases[] = {{"/zyl2-pc-english-backend.txt", 5}, {"/metar/current11.txt", 5}, {"/other.txt", -5}};
    for (const Case& c : cases) {
        SHttpRequest request;
        COutStreamMemory out;
        const std::string url = "http://127.0.0.1:" + std::to_string(server.httpPort()) + c.path;
        startHttpRequest(request, url.c_str(), &out);
        char status[768];
        int state = 1;
        for (int i = 0; i < 5000 && state > 0 && state < 5; ++i) {
            server.step();
            state = httpGet(request, status);
        }
        ASSERT_EQ(state, c.state) << c.path << " " << status;
        const std::string body(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(out.highWater()));
        if (std::strstr(c.path, "backend")) {
            EXPECT_NE(body.find("serverNet: Zylvane Local\n"), std::string::npos);
            EXPECT_NE(body.find("server: 127.0.0.1:" + std::to_string(server.tcpPort()) + " " +
                                std::to_string(server.udpPort()) + " \"Zylvane Valley local server\""),
                      std::string::npos);
            EXPECT_NE(body.find("metarUrl: http://127.0.0.1:" + std::to_string(server.httpPort()) + "/metar/current%Z.txt"),
                      std::string::npos);
        } else if (c.state == 5) {
            EXPECT_NE(body.find("\nXZVA "), std::string::npos) << body;
            EXPECT_NE(body.find("\nXZKR "), std::string::npos) << body;
            EXPECT_EQ(body.find('{'), std::string::npos) << body;
        }
    }
}

}  // namespace

namespace {

TEST_F(MpServer, UnfinishedRequestsGiveWayToNewOnes) {
    std::vector<SSocket> idle(40);
    SSocketAddress to;
    initSocketAddress(to, kLoopback, server.httpPort());
    for (SSocket& s : idle) {
        ASSERT_TRUE(openTcpSocket(s));
        ASSERT_TRUE(setSocketBlocking(s, false));
        ASSERT_TRUE(connectSocket(s, to));
        for (int i = 0; i < 1000 && !(pollSocket(s) & 2); ++i) {
            server.step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_EQ(sendSocket(s, "GET /zyl2", 9, nullptr), 9);
        server.step();
    }
    SHttpRequest request;
    COutStreamMemory out;
    startHttpRequest(request, ("http://127.0.0.1:" + std::to_string(server.httpPort()) + "/zyl2-pc-english-backend.txt").c_str(),
                     &out);
    char status[768];
    int state = 1;
    for (int i = 0; i < 5000 && state > 0 && state < 5; ++i) {
        server.step();
        state = httpGet(request, status);
    }
    EXPECT_EQ(state, 5) << status;
    // The first of the idle ones was closed to make room.
    char buffer[8];
    int got = 0;
    for (int i = 0; i < 1000 && got == 0; ++i) {
        got = receiveSocket(idle[0], buffer, sizeof buffer, nullptr);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_EQ(got, -2);
    for (SSocket& s : idle) closeSocket(s);
}

}  // namespace

namespace {

// The server as zylmpserver runs it, on a thread of its own, until told to stop (20 s at most).
class ServerThread {
public:
    explicit ServerThread(CMpServer& server)
        : thread_([this, &server] {
              const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
              while (!stop_ && std::chrono::steady_clock::now() < end) {
                  server.step();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~ServerThread() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A raw connection that sends short lines as fast as the server takes them, for `seconds`
// or until told to stop, without ever logging on.
class Flood {
public:
    Flood(std::uint16_t port, int seconds)
        : thread_([this, port, seconds] {
              SSocket s;
              SSocketAddress to;
              initSocketAddress(to, kLoopback, port);
              if (!openTcpSocket(s) || !connectSocket(s, to) || !setSocketBlocking(s, false)) {
                  running = false;
                  return;
              }
              std::string lines;
              for (int i = 0; i < 1024; ++i) lines += "ping\n";
              const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
              while (!stop_ && std::chrono::steady_clock::now() < end) {
                  const int n = sendSocket(s, lines.data(), static_cast<int>(lines.size()), nullptr);
                  if (n > 0) sent += n;
                  else std::this_thread::sleep_for(std::chrono::microseconds(50));
              }
              closeSocket(s);
              running = false;
          }) {}
    ~Flood() {
        stop_ = true;
        thread_.join();
    }

    std::atomic<long> sent{0};
    std::atomic<bool> running{true};

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(MpServer, AConnectionThatFloodsLinesHoldsUpNeitherPilotsNorRequests) {
    TestClient a(server, "Pilot_A");
    a.logOn();
    ASSERT_EQ(server.loggedOnCount(), 1);
    const std::uint16_t httpPort = server.httpPort();
    ServerThread serving(server);
    Flood flood(server.tcpPort(), 6);
    ASSERT_TRUE(testwait::waitFor([&] { return flood.sent > 1 << 20; }, 3000));

    using Clock = std::chrono::steady_clock;
    Clock::duration slowest{};
    for (int k = 0; k < 3; ++k) {
        const auto sent = Clock::now();
        a.send("ping");
        ASSERT_EQ(a.waitWhileServed("PONG", std::chrono::seconds(10)), "PONG");
        slowest = std::max(slowest, Clock::now() - sent);
    }
    EXPECT_LT(slowest, std::chrono::seconds(1));

    SHttpRequest request;
    COutStreamMemory out;
    startHttpRequest(request, ("http://127.0.0.1:" + std::to_string(httpPort) + "/zyl2-pc-english-backend.txt").c_str(), &out);
    char status[768];
    int state = 1;
    const auto asked = Clock::now();
    while (state > 0 && state < 5 && Clock::now() - asked < std::chrono::seconds(10)) {
        state = httpGet(request, status);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(state, 5) << status;
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(1));
    // The flood was still on when the pilot and the request were served.
    EXPECT_TRUE(flood.running);
}

}  // namespace

namespace {

SSocket connectRaw(std::uint16_t port) {
    SSocket s;
    SSocketAddress to;
    initSocketAddress(to, kLoopback, port);
    if (openTcpSocket(s) && connectSocket(s, to)) setSocketBlocking(s, false);
    return s;
}

// Steps the server until the peer sees the connection closed (true) or `steps` ran out.
bool closedByServer(CMpServer& server, SSocket& s, int steps = 200) {
    char buffer[256];
    for (int i = 0; i < steps; ++i) {
        server.step();
        const int n = receiveSocket(s, buffer, sizeof buffer, nullptr);
        if (n < 0) return true;
        if (n == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

TEST_F(MpServer, IdleConnectionsGiveWayAndCannotCrowdOutPilots) {
    CMpServer::Options o;
    o.httpPort = o.tcpPort = o.udpPort = 0;
    o.contentFolder = ZYL_MPSERVER_CONTENT;
    o.maxConnections = 4;
    o.maxPendingConnections = 2;
    ASSERT_TRUE(server.start(o));
    std::vector<SSocket> idle;
    for (int i = 0; i < 5; ++i) {
        idle.push_back(connectRaw(server.tcpPort()));
        for (int k = 0; k < 20; ++k) server.step();
    }
    // The oldest that have not logged on went; the newest two wait.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(closedByServer(server, idle[i])) << i;
    for (int i = 3; i < 5; ++i) EXPECT_FALSE(closedByServer(server, idle[i], 50)) << i;

    // Pilots still log on, up to the limit, pushing out the idle ones.
    TestClient a(server, "Pilot_A"), b(server, "Pilot_B"), c(server, "Pilot_C"), d(server, "Pilot_D");
    for (TestClient* p : {&a, &b, &c, &d}) p->logOn();
    EXPECT_EQ(server.loggedOnCount(), 4);
    for (int i = 3; i < 5; ++i) EXPECT_TRUE(closedByServer(server, idle[i])) << i;

    // Full of pilots: a newcomer is turned away and the pilots stay.
    SSocket late = connectRaw(server.tcpPort());
    EXPECT_TRUE(closedByServer(server, late));
    a.send("ping");
    EXPECT_EQ(a.waitFor("PONG"), "PONG");
    EXPECT_EQ(server.loggedOnCount(), 4);
    closeSocket(late);
    for (SSocket& s : idle) closeSocket(s);
}

TEST_F(MpServer, AConnectionThatDoesNotLogOnInTimeIsClosed) {
    CMpServer::Options o;
    o.httpPort = o.tcpPort = o.udpPort = 0;
    o.contentFolder = ZYL_MPSERVER_CONTENT;
    o.logonMilliseconds = 1000;
    ASSERT_TRUE(server.start(o));
    TestClient a(server, "Pilot_A");
    a.logOn();
    SSocket silent = connectRaw(server.tcpPort());
    const auto opened = std::chrono::steady_clock::now();
    SSocket asking = connectRaw(server.tcpPort());  // asks for its challenge and never answers it
    const std::string user = "=Pilot_B USER Zyl2-pc-english-1\n";
    ASSERT_EQ(sendSocket(asking, user.data(), static_cast<int>(user.size()), nullptr), static_cast<int>(user.size()));
    EXPECT_TRUE(closedByServer(server, silent, 20000));
    EXPECT_GE(std::chrono::steady_clock::now() - opened, std::chrono::milliseconds(900));
    EXPECT_TRUE(closedByServer(server, asking));
    // The pilot who logged on stays, silent as it was.
    a.send("ping");
    EXPECT_EQ(a.waitFor("PONG"), "PONG");
    EXPECT_EQ(server.loggedOnCount(), 1);
    closeSocket(silent);
    closeSocket(asking);
}

}  // namespace

namespace {

TEST_F(MpServer, ValuesTooLongToRelayAreRefusedAndAllPilotsTogetherHaveABudget) {
    CMpServer::Options o;
    o.httpPort = o.tcpPort = o.udpPort = 0;
    o.contentFolder = ZYL_MPSERVER_CONTENT;
    o.maxStoredBytes = 1000;
    ASSERT_TRUE(server.start(o));
    TestClient a(server, "Pilot_A"), b(server, "Pilot_B");
    a.logOn();
    b.logOn();

    // A value no line could carry is refused; the rest of its object stays.
    a.send("NEWOBJ aveh 00000001");
    a.send("OBJVAL tail N1 note " + std::string(600, 'x') + " end");
    const std::string answer = a.waitFor("NEWOBJ ");
    char id[16];
    ASSERT_EQ(std::sscanf(answer.c_str(), "NEWOBJ aveh %8s 00000001", id), 1) << answer;
    ASSERT_NE(b.waitFor("<"), "<none>");
    EXPECT_EQ(b.waitFor("OBJVAL"), "OBJVAL tail N1 end");
    EXPECT_EQ(server.storedBytes(), 6u);

    // Past the budget, a new object is not made and a change not kept or relayed.
    const std::string half = std::string(300, 'y');
    struct Case {
        const char* request;
        std::string values;
        bool made;
    } cases[] = {{"00000002", "OBJVAL aaaa " + half + " bbbb " + half + " end", true},
                 {"00000003", "OBJVAL cccc " + half + " dddd " + half + " end", false},
                 {"00000004", "OBJVAL tail N4 end", true}};
    for (const Case& c : cases) {
        a.send(std::string("NEWOBJ aveh ") + c.request);
        a.send(c.values);
    }
    for (const Case& c : cases) {
        if (!c.made) continue;
        const std::string made = a.waitFor("NEWOBJ ");
        EXPECT_EQ(made.substr(made.size() - 8), c.request) << made;
    }
    EXPECT_EQ(server.objectCount(), 3);
    EXPECT_EQ(server.storedBytes(), 6u + 608u + 6u);
    a.send(std::string("OBJCHG ") + id);
    a.send("OBJVAL posi " + std::string(400, 'z') + " end");
    a.send(std::string("OBJCHG ") + id);
    a.send("OBJVAL tail N5 end");
    EXPECT_EQ(b.waitFor("<" + a.nodeText() + " =Pilot_A OBJCHG"), "<" + a.nodeText() + " =Pilot_A OBJCHG " + id);
    EXPECT_EQ(b.waitFor("OBJVAL"), "OBJVAL tail N5 end");
    EXPECT_EQ(server.storedBytes(), 6u + 608u + 6u);

    a.send("quit");
    for (int i = 0; i < 50 && server.objectCount() > 0; ++i) a.pump();
    EXPECT_EQ(server.storedBytes(), 0u);
}

}  // namespace

namespace {

TEST_F(MpServer, APilotListensOnSixteenChannelsAtMost) {
    TestClient a(server, "Pilot_A"), b(server, "Pilot_B");
    a.logOn();
    b.logOn();
    for (int k = 1; k <= 17; ++k) b.send("JOIN #CH" + std::to_string(k));
    b.send("JOIN #" + std::string(80, 'L'));
    b.send("ping");  // answered once the server has taken the lines before it
    ASSERT_EQ(b.waitFor("PONG"), "PONG");
    a.send(">#CH17 CHAT not_heard");
    a.send(">#" + std::string(80, 'L') + " CHAT not_heard");
    a.send(">#CH16 CHAT heard");
    EXPECT_EQ(b.waitFor("<"), "<" + a.nodeText() + " =Pilot_A >#CH16 CHAT heard");
    EXPECT_TRUE(b.lines.empty()) << b.lines.front();
}

}  // namespace

namespace {

// The pass packet that answers an AUTH line for `nick`; the node it names goes to `node`.
std::vector<unsigned char> passFor(const std::string& auth, const char* nick, SNetAddress* node, bool right = true) {
    char challenge[16], nodeText[16];
    if (std::sscanf(auth.c_str(), "AUTH %15s %15s", challenge, nodeText) != 2 || !decodeNetAddress(nodeText, node)) return {};
    char name[64];
    int budget = sizeof name;
    if (!parseNetToken(nick, name, &budget)) return {};  // as it reads: "Pilot_A" is "Pilot A"
    const std::uint32_t code = computePassCode(*node, static_cast<std::uint32_t>(std::stoul(challenge, nullptr, 16)), name);
    std::vector<unsigned char> packet(netpass::kPassPacketSize);
    buildPassPacket(*node, right ? code : code ^ 0x5A5A, packet.data());
    return packet;
}

SSocket udpAt(const SIPAddress& address) {
    SSocket u;
    SSocketAddress at;
    initSocketAddress(at, address, 0);
    if (openUdpSocket(u) && bindSocketTo(u, at)) setSocketBlocking(u, false);
    return u;
}

TEST_F(MpServer, ANicknameInUseIsRefusedHoweverItIsWritten) {
    TestClient a(server, "Pilot_A");
    a.logOn();
    TestClient b(server, "pilot_a");
    b.connect();
    b.send("=pilot_a USER Zyl2-pc-english-1");
    EXPECT_EQ(b.waitFor("ERR"), "ERRNICK Nickname_in_use");
    for (int i = 0; i < 200 && !b.closed; ++i) b.pump();
    EXPECT_TRUE(b.closed);
    EXPECT_TRUE(b.lines.empty()) << b.lines.front();

    // Nor can a pilot who is on change to it.
    TestClient c(server, "Pilot_C");
    c.logOn();
    c.send("=PILOT_A NICK");
    EXPECT_EQ(c.waitFor("ERR"), "ERRNICK Nickname_in_use");
    c.send("QUERY 00000001 0 5 addr,nick");
    c.waitFor("QRBEG");
    EXPECT_EQ(c.waitFor("QR "), "QR " + a.nodeText() + " Pilot_A");
    EXPECT_EQ(c.waitFor("QR "), "QR " + c.nodeText() + " Pilot_C");

    // Two asking for one nickname: the first to log on has it, the other is turned away.
    TestClient d(server, "Pilot_D"), e(server, "Pilot_D");
    d.connect();
    e.connect();
    d.send("=Pilot_D USER Zyl2-pc-english-1");
    e.send("=Pilot_D USER Zyl2-pc-english-1");
    const std::string authD = d.waitFor("AUTH "), authE = e.waitFor("AUTH ");
    SSocketAddress to;
    initSocketAddress(to, kLoopback, server.udpPort());
    for (auto [client, auth] : {std::pair{&d, authD}, std::pair{&e, authE}}) {
        const std::vector<unsigned char> packet = passFor(auth, "Pilot_D", &client->node);
        ASSERT_FALSE(packet.empty()) << auth;
        sendSocket(client->udp_, packet.data(), static_cast<int>(packet.size()), &to);
        for (int i = 0; i < 20; ++i) client->pump();
    }
    EXPECT_NE(d.waitFor("USRUDP "), "<none>");
    EXPECT_EQ(e.waitFor("ERR"), "ERRNICK Nickname_in_use");
    EXPECT_EQ(server.loggedOnCount(), 3);
}

TEST_F(MpServer, WrongPassCodesAreLimitedForTheAddressThatSendsThem) {
    CMpServer::Options o;
    o.httpPort = o.tcpPort = o.udpPort = 0;
    o.contentFolder = ZYL_MPSERVER_CONTENT;
    o.wrongPassMilliseconds = 1000;
    ASSERT_TRUE(server.start(o));
    SSocket guesser = udpAt(kLoopback), other = udpAt(SIPAddress{127, 0, 0, 2});
    ASSERT_TRUE(isSocketOpen(guesser));
    ASSERT_TRUE(isSocketOpen(other));
    SSocketAddress to;
    initSocketAddress(to, kLoopback, server.udpPort());
    const auto send = [&](SSocket& from, const std::vector<unsigned char>& packet) {
        ASSERT_EQ(sendSocket(from, packet.data(), static_cast<int>(packet.size()), &to), static_cast<int>(packet.size()));
        for (int i = 0; i < 5; ++i) server.step();
    };

    TestClient a(server, "Pilot_A");
    a.connect();
    a.send("=Pilot_A USER Zyl2-pc-english-1");
    const std::string auth = a.waitFor("AUTH ");
    const auto firstWrong = std::chrono::steady_clock::now();
    for (int k = 0; k < o.maxWrongPasses; ++k) send(guesser, passFor(auth, "Pilot_A", &a.node, false));
    // Past its wrong guesses, even the right code from that address is not taken...
    send(guesser, passFor(auth, "Pilot_A", &a.node));
    for (int i = 0; i < 20; ++i) a.pump();
    EXPECT_EQ(server.loggedOnCount(), 0);
    EXPECT_TRUE(a.lines.empty()) << a.lines.front();
    EXPECT_LT(std::chrono::steady_clock::now() - firstWrong, std::chrono::milliseconds(1000));
    // ...while another address is heard as before,
    send(other, passFor(auth, "Pilot_A", &a.node));
    EXPECT_EQ(a.waitFor("USRUDP "), "USRUDP 127.0.0.2:" + std::to_string(socketPort(other)));

    // ...and the first is heard again once its time has run.
    TestClient b(server, "Pilot_B");
    b.connect();
    b.send("=Pilot_B USER Zyl2-pc-english-1");
    const std::string authB = b.waitFor("AUTH ");
    std::this_thread::sleep_until(firstWrong + std::chrono::milliseconds(1100));
    send(guesser, passFor(authB, "Pilot_B", &b.node));
    EXPECT_EQ(b.waitFor("USRUDP "), "USRUDP 127.0.0.1:" + std::to_string(socketPort(guesser)));
    closeSocket(guesser);
    closeSocket(other);
}

// Replies to the pings that came to `from` within a few steps of sending `count` of them.
int pingReplies(CMpServer& server, SSocket& from, int count) {
    const unsigned char ping[14] = {0x80, 14, 's', 'p', 'r', 'q', 1, 0, 0, 0, 1, 2, 3, 4};
    SSocketAddress to;
    initSocketAddress(to, kLoopback, server.udpPort());
    for (int k = 0; k < count; ++k) sendSocket(from, ping, sizeof ping, &to);
    int replies = 0;
    unsigned char reply[64];
    for (int i = 0; i < 100; ++i) {
        server.step();
        while (receiveSocket(from, reply, sizeof reply, nullptr) == 32) ++replies;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return replies;
}

TEST_F(MpServer, PingsAreAnsweredInFullToPilotsAndSparinglyToOthers) {
    TestClient a(server, "Pilot_A");
    a.logOn();
    SSocket stranger = udpAt(kLoopback);
    const int replies = pingReplies(server, stranger, 40);
    EXPECT_GE(replies, 1);
    EXPECT_LE(replies, 2 * CMpServer::Options{}.pingRepliesPerSecond);
    EXPECT_EQ(pingReplies(server, a.udp_, 40), 40);
    closeSocket(stranger);
}

}  // namespace

namespace {

TEST(MpServerHttp, ARequestIsReadOnceItsHeadIsComplete) {
    struct Case {
        const char* request;
        bool complete;
        const char* path;
    } cases[] = {
        {"GET /zyl2-pc-english-backend.txt HTTP/1.0\r\nHost: a\r\n\r\n", true, "/zyl2-pc-english-backend.txt"},
        {"GET /metar/current11.txt HTTP/1.1\n\n", true, "/metar/current11.txt"},
        {"GET /zyl2-pc-english-backend.txt HTTP/1.0\r\nHost: a\r\n", false, ""},
        {"POST /zyl2-pc-english-backend.txt HTTP/1.0\r\n\r\n", true, ""},
        {"GET\r\n\r\n", true, ""},
        {"\r\n\r\nGET /x HTTP/1.0", true, ""},
    };
    for (const Case& c : cases) {
        std::string path = "unchanged";
        EXPECT_EQ(readHttpRequest(c.request, &path), c.complete) << c.request;
        if (c.complete) {
            EXPECT_EQ(path, c.path) << c.request;
        }
    }
}

}  // namespace
