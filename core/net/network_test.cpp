/*
 * Drives the multiplayer client through a scripted transport and a clock that tests move by hand.
 * A test queues downloads, host addresses, datagrams or TCP bytes in `t`, steps the client with
 * `service`, then compares the statuses, the fired events and the bytes sent. The client's state
 * is class-wide and the hooks are plain functions, so both outlive a fixture object: `SetUp`
 * clears the recorded events, and tests that change other globals put them back. Many expectations
 * depend on the exact number of services, because connection work is spread over successive calls.
 */
#include "core/net/network.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/net/passcode.h"
#include "core/net/testing/fake_transport.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

SNetAddress makeAddress(int a, int b, int c, int d, int port) { return makeNetAddress(a, b, c, d, port); }

// Lowest byte first, the order in which the datagrams carry stamps and counts: 7 becomes 07 00 00
// 00.
std::vector<std::uint8_t> le32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// A hook is a bare function pointer, so what it records has to live outside the fixture. It keeps
// growing until someone clears it.
std::vector<int> seenEvents;
int recordEvent(int event, void*, void*) {
    seenEvents.push_back(event);
    return 0;
}

int countOf(int event) {
    int n = 0;
    for (int e : seenEvents) n += e == event;
    return n;
}

// The serverNet line has to come first, since a server line before any serverNet is dropped. 4000
// is the TCP port and 4001 the UDP port.
const char* const kOneServerConfig =
    "serverNet: Zylvane\n"
    "server: alpha.example:4000 4001 \"Alpha Server\"\n";

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        seenEvents.clear();
        // -1 has every mask bit set; taking out 16384 leaves a recorder that hears all events but
        // the messages.
        CNetwork::addEventHook(-1 & ~kNetEventMessage, &recordEvent, nullptr);
    }
    void service() { networkObject->service(); }

    void connectWith(const std::string& config) { client.connectWith(config); }
    // Forgets the events of the logon itself, so a test's counts start from the logged-on state.
    void logOn() {
        client.logOn();
        seenEvents.clear();
    }

    // Has to stay above `t`, which is a reference into it: members are initialised in the order
    // they are declared.
    ScopedNetClient client;
    CFakeTransport& t = client.transport;
};

// A line beyond a full table is dropped and reading goes on. With 21 serverNet lines the server
// after them is still kept, and its `network` is 19, the last entry that fitted.
TEST_F(NetworkTest, MasterConfigurationKeepsServersAfterAServerNetAndWithinTheTables) {
    struct Case {
        const char* name;
        std::string config;
        int serverNets;
        int servers;
    };
    // The server list opens with a serverNet line; without it none of the 51 servers would be
    // taken and the limit of 50 would go untested.
    std::string manyNets, manyServers = "serverNet: A\n";
    for (int i = 0; i < 21; ++i) manyNets += "serverNet: net" + std::to_string(i) + "\n";
    for (int i = 0; i < 51; ++i) manyServers += "server: h" + std::to_string(i) + ":1 2 \"S\"\n";
    const Case cases[] = {
        {"server before serverNet", "server: a:1 2 \"A\"\nserverNet: N\nserver: b:3 4 \"B\"\n", 1, 1},
        {"21 serverNet lines", manyNets + "server: a:1 2 \"A\"\n", 20, 1},
        {"51 server lines", manyServers, 1, 50},
        {"malformed lines skipped", "serverNet: N\nno colon here\nserver: a:1 2 B\nserver: a:x 2 \"B\"\n\n", 1, 0},
        {"keys in any case, CR LF", "SERVERNET : N\r\nSeRvEr:  a:1 2 \"A\"  \r\n", 1, 1},
    };
    for (const Case& c : cases) {
        // Each parse starts by emptying the tables, so the counts of one case do not add to the
        // next.
        CNetwork::parseMasterConfig(c.config.data(), c.config.size());
        EXPECT_EQ(CNetwork::getServerCount(), c.servers) << c.name;
        // With no server kept the index would be -1, which is not a valid entry.
        if (c.servers > 0) {
            EXPECT_EQ(CNetwork::getServerList(c.servers - 1)->network, c.serverNets - 1) << c.name;
        }
    }
    const std::string config = "serverNet: A\nserverNet: B\nserver: host.example:4000 4001 \"Two Words\"\n";
    CNetwork::parseMasterConfig(config.data(), config.size());
    ASSERT_EQ(CNetwork::getServerCount(), 1);
    const SNetServer& s = *CNetwork::getServerList(0);
    EXPECT_STREQ(s.host, "host.example");
    EXPECT_STREQ(s.name, "Two Words");
    EXPECT_EQ(s.tcpPort, 4000);
    EXPECT_EQ(s.udpPort, 4001);
    EXPECT_EQ(s.network, 1);
    EXPECT_EQ(s.state, 0);
    // -1 marks that no reply is held; a time of 0 would read as an instant answer.
    EXPECT_EQ(s.pingTime, -1.0f);
    EXPECT_EQ(s.pingInterval, 1.0f);
}

// Both fields are 64 characters, so 63 are kept and the last holds the terminator. An overlong
// value shortens the entry instead of rejecting the line.
TEST_F(NetworkTest, LongHostAndNameAreCutTo63Characters) {
    const std::string host(100, 'h'), name(100, 'n');
    const std::string config = "serverNet: A\nserver: " + host + ":1 2 \"" + name + "\"\n";
    CNetwork::parseMasterConfig(config.data(), config.size());
    ASSERT_EQ(CNetwork::getServerCount(), 1);
    EXPECT_EQ(std::string(CNetwork::getServerList(0)->host), host.substr(0, 63));
    EXPECT_EQ(std::string(CNetwork::getServerList(0)->name), name.substr(0, 63));
}

// Connecting again while connected ends the first connection with event 2, then needs one service
// and no second download, because the server table is still filled.
TEST_F(NetworkTest, ASuccessfulConnectionFiresEventOneTwiceAndTheTablesSurviveAReconnect) {
    connectWith(kOneServerConfig);
    char status[256];
    EXPECT_EQ(CNetwork::getInternetStatus(status), 3);
    EXPECT_STREQ(status, "Connected to the Internet");
    EXPECT_EQ(countOf(kNetEventConfig), 2);
    EXPECT_EQ(t.downloadsStarted.size(), 1u);

    CNetwork::connectToInternet();  // while connected: event 2, then straight to 3
    EXPECT_EQ(countOf(kNetEventInternetEnded), 1);
    service();
    EXPECT_EQ(CNetwork::getInternetStatus(nullptr), 3);
    EXPECT_EQ(t.downloadsStarted.size(), 1u);
    EXPECT_EQ(CNetwork::getServerCount(), 1);
}

// The first file arrives but its only server has no serverNet before it, so it counts as unusable
// and the second master is tried. When that fails too, the list is exhausted and the UDP socket is
// closed.
TEST_F(NetworkTest, AConfigurationWithoutServerNetLeadsToTheNextMasterThenFails) {
    CNetwork::addMasterUrl("first.example/a.txt");
    CNetwork::addMasterUrl("second.example/b.txt");
    t.downloads.push_back({5, "server: a:1 2 \"A\"\n"});
    t.downloads.push_back({-5, ""});
    CNetwork::connectToInternet();
    for (int i = 0; i < 6; ++i) service();
    EXPECT_EQ(t.downloadsStarted, (std::vector<std::string>{"first.example/a.txt", "second.example/b.txt"}));
    char status[256];
    EXPECT_EQ(CNetwork::getInternetStatus(status), -1);
    EXPECT_STREQ(status, "Error contacting master server network");
    EXPECT_EQ(countOf(kNetEventInternetEnded), 1);
    EXPECT_FALSE(t.udpIsOpen);
}

// A failed name lookup (-2) ends the attempt without trying the second master, unlike the -5 of
// the other tests, which moves on to the next address.
TEST_F(NetworkTest, AMasterHostNotFoundFailsAtOnce) {
    CNetwork::addMasterUrl("first.example/a.txt");
    CNetwork::addMasterUrl("second.example/b.txt");
    t.downloads.push_back({-2, ""});
    CNetwork::connectToInternet();
    for (int i = 0; i < 3; ++i) service();
    char status[256];
    EXPECT_EQ(CNetwork::getInternetStatus(status), -1);
    EXPECT_STREQ(status, "Error connecting to the Internet: DNS error");
    EXPECT_EQ(t.downloadsStarted.size(), 1u);
}

// Six results are queued but only five downloads start: the table holds `kMaxMasterUrls` addresses
// and the sixth is dropped without an error. Twelve services leave room for two per address.
TEST_F(NetworkTest, ASixthMasterAddressIsNotKept) {
    for (int i = 0; i < 6; ++i) {
        CNetwork::addMasterUrl(("m" + std::to_string(i)).c_str());
        t.downloads.push_back({-5, ""});
    }
    CNetwork::connectToInternet();
    for (int i = 0; i < 12; ++i) service();
    EXPECT_EQ(t.downloadsStarted.size(), 5u);
    EXPECT_EQ(CNetwork::getInternetStatus(nullptr), -1);
}

// The socket is opened inside `connectToInternet` itself, so the failure shows without a service,
// and no ended event follows as nothing had begun.
TEST_F(NetworkTest, NoUdpSocketFailsWithoutAnEvent) {
    t.udpCanOpen = false;
    CNetwork::connectToInternet();
    char status[256];
    EXPECT_EQ(CNetwork::getInternetStatus(status), -1);
    EXPECT_STREQ(status, "Cannot create UDP socket");
    EXPECT_EQ(countOf(kNetEventInternetEnded), 0);
}

// One lookup runs at a time: "one" starts on connecting, and each later service can finish one and
// start the next. A server is pinged in the service after the one that resolved it.
TEST_F(NetworkTest, ServersAreLookedUpOneAtATimeAndPingedWithTheClockStamp) {
    const std::string config = "serverNet: A\nserver: one:1 11 \"1\"\nserver: two:2 22 \"2\"\nserver: bad:3 33 \"3\"\n";
    connectWith(config);
    EXPECT_EQ(t.lookupsStarted, std::vector<std::string>{"one"});
    t.hosts["one"] = makeAddress(10, 0, 0, 1, 0).ip;
    service();  // one resolved; two started
    t.hosts["two"] = makeAddress(10, 0, 0, 2, 0).ip;
    // An address of 0 is the transport's answer for a host that does not exist, and puts the
    // server in state -2.
    t.hosts["bad"] = 0;
    service();  // one pinged, two resolved, bad started
    service();
    EXPECT_EQ(t.lookupsStarted, (std::vector<std::string>{"one", "two", "bad"}));
    EXPECT_EQ(CNetwork::getServerList(2)->state, -2);
    ASSERT_FALSE(t.udpSent.empty());
    const SFakeDatagram& ping = t.udpSent.front();
    EXPECT_EQ(ping.address, makeAddress(10, 0, 0, 1, 11));
    // The first two bytes are the 0x80 flag with the size, high part first: 0x0E is 14, made of 2
    // header bytes, 4 tag characters and two 4-byte values.
    std::vector<std::uint8_t> expected = {0x80, 0x0E, 's', 'p', 'r', 'q'};
    for (auto b : le32(1)) expected.push_back(b);
    // Holds because the test has not moved the clock since the ping left, so the current stamp
    // equals the one sent.
    for (auto b : le32(networkNow())) expected.push_back(b);
    EXPECT_EQ(ping.bytes, expected);
}

TEST_F(NetworkTest, AnAnsweringServerIsPingedAgainAfter300SecondsAndLosesItsTimeAfter320) {
    t.hosts["alpha.example"] = makeAddress(10, 0, 0, 1, 0).ip;
    connectWith(kOneServerConfig);
    // The first service resolves the host and the second sends the ping.
    service();
    service();
    ASSERT_EQ(t.udpSent.size(), 1u);
    const NetworkStamp pingStamp = networkNow();
    client.advance(0.25);
    // The reply: stamp, 8 bytes, then players 7 and a second value 9.
    std::vector<std::uint8_t> reply = {0x80, 26, 's', 'p', 'r', 'p'};
    for (auto b : le32(pingStamp)) reply.push_back(b);
    // Header, tag and stamp take 10 bytes; zeros up to 18 stand for the 8 bytes that are not
    // checked here. The two values then sit at 18 and 22, which gives the stated size of 26.
    reply.resize(18, 0);
    for (auto b : le32(7)) reply.push_back(b);
    for (auto b : le32(9)) reply.push_back(b);
    t.udpIncoming.push_back({makeAddress(10, 0, 0, 1, 4001), reply});
    service();
    SNetServer& s = *CNetwork::getServerList(0);
    EXPECT_EQ(s.state, 3);
    EXPECT_NEAR(s.pingTime, 0.25f, 0.001f);
    EXPECT_EQ(s.players, 7);
    EXPECT_EQ(s.reported2, 9);
    t.udpSent.clear();
    // 299 s after the reply no ping is due. Two more seconds pass the 300 s interval and one goes
    // out, while the entry stays in state 3 and keeps its time.
    client.advance(299.0);
    service();
    EXPECT_TRUE(t.udpSent.empty());
    client.advance(2.0);
    service();
    EXPECT_EQ(t.udpSent.size(), 1u);
    EXPECT_EQ(s.state, 3);
    // The second ping has now gone unanswered for 20 s, so the server falls back from answering to
    // pinged and its time is cleared.
    client.advance(20.0);
    service();
    EXPECT_EQ(s.state, 2);
    EXPECT_EQ(s.pingTime, -1.0f);
}

TEST_F(NetworkTest, ReceivedDatagramsAreCheckedBeforeTheHooksSeeThem) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool delivered;
    };
    // The size counts the two header bytes and the four tag characters, so 6 is the least. A size
    // smaller than the datagram is accepted and the rest ignored; a larger one is refused. With
    // bit 6 set, six node bytes must follow the tag: size 10 leaves only four.
    const Case cases[] = {
        {"plain packet", {0x80, 8, 'a', 'b', 'c', 'd', 1, 2}, true},
        {"bytes after the packet ignored", {0x80, 6, 'a', 'b', 'c', 'd', 9, 9}, true},
        {"bit 7 clear", {0x00, 6, 'a', 'b', 'c', 'd'}, false},
        {"size below 6", {0x80, 5, 'a', 'b', 'c', 'd'}, false},
        {"size beyond the datagram", {0x80, 9, 'a', 'b', 'c', 'd'}, false},
        {"bit 4 set", {0x90, 6, 'a', 'b', 'c', 'd'}, false},
        {"bit 5 set", {0xA0, 6, 'a', 'b', 'c', 'd'}, false},
        {"node address cut short", {0xC0, 10, 'a', 'b', 'c', 'd', 1, 2, 3, 4}, false},
    };
    // Datagrams are received as soon as the socket is open. Holding the download unfinished shows
    // that delivery does not wait for the configuration.
    CNetwork::addMasterUrl("slow.example/a.txt");
    t.downloads.push_back({1, ""});  // the download stays in progress
    CNetwork::connectToInternet();
    for (const Case& c : cases) {
        seenEvents.clear();
        t.udpIncoming.push_back({makeAddress(1, 2, 3, 4, 5), c.bytes});
        service();
        EXPECT_EQ(countOf(kNetEventUdp), c.delivered ? 1 : 0) << c.name;
    }
}

SNetUdpEvent lastUdp;
int lastUdpLength = 0;
int keepUdp(int, void*, void* data) {
    lastUdp = *static_cast<SNetUdpEvent*>(data);
    // The length is read while the hook runs, as the event holds only a pointer to the packet.
    lastUdpLength = lastUdp.packet->length;
    return 0;
}

TEST_F(NetworkTest, APacketWithANodeAddressNamesThatNodeAndOnlyTheServersOwnReplyCounts) {
    t.hosts["alpha.example"] = makeAddress(10, 0, 0, 1, 0).ip;
    connectWith(kOneServerConfig);
    CNetwork::addEventHook(kNetEventUdp, &keepUdp, nullptr);
    SNetServer& s = *CNetwork::getServerList(0);
    // Sent from elsewhere, the reply names the server's ping address inside the packet: the
    // hooks hear of it, the server's entry does not change.
    std::vector<std::uint8_t> bytes = {0xC0, 16, 's', 'p', 'r', 'p', 10, 0, 0, 1, 0xA1, 0x0F};
    // Completes the stated size of 16: 2 header bytes, 4 for the tag, 6 for the node (port low
    // byte first, A1 0F being 4001) and 4 for the stamp. The payload the hook sees is only those
    // last 4.
    for (auto b : le32(networkNow())) bytes.push_back(b);
    t.udpIncoming.push_back({makeAddress(7, 7, 7, 7, 7), bytes});
    service();
    EXPECT_EQ(lastUdp.from, makeAddress(7, 7, 7, 7, 7));
    EXPECT_EQ(lastUdp.node, makeAddress(10, 0, 0, 1, 4001));
    EXPECT_EQ(lastUdpLength, 4);
    EXPECT_NE(s.state, 3);
    EXPECT_EQ(s.pingTime, -1.0f);

    // From the server's ping address, whatever node it names, the reply counts.
    bytes[6] = 9;
    t.udpIncoming.push_back({makeAddress(10, 0, 0, 1, 4001), bytes});
    service();
    EXPECT_EQ(lastUdp.node, makeAddress(9, 0, 0, 1, 4001));
    EXPECT_EQ(s.state, 3);
    const NetworkStamp replied = s.lastReply;

    seenEvents.clear();
    // Moves the clock so that a reply wrongly counted would leave a different `lastReply`.
    client.advance(1.0);
    std::vector<std::uint8_t> stray = {0x80, 10, 's', 'p', 'r', 'p'};
    for (auto b : le32(networkNow())) stray.push_back(b);
    // Same host, other port: the sender must match the server's address and UDP port together, or
    // the entry is left alone.
    t.udpIncoming.push_back({makeAddress(10, 0, 0, 1, 4002), stray});
    service();
    EXPECT_EQ(countOf(kNetEventUdp), 1);
    EXPECT_EQ(s.lastReply, replied);
}

// The limit covers the whole datagram: 506 payload bytes and 6 of header and tag make exactly 512
// and leave, while 507 make 513 and are dropped silently.
TEST_F(NetworkTest, PacketsOver512BytesAreNotSent) {
    CNetwork::connectToInternet();
    std::uint8_t payload[507] = {};
    CNetwork::sendUdpPacket(makeAddress(1, 1, 1, 1, 1), int(makeTag("test")), payload, 506);
    CNetwork::sendUdpPacket(makeAddress(1, 1, 1, 1, 1), int(makeTag("test")), payload, 507);
    ASSERT_EQ(t.udpSent.size(), 1u);
    EXPECT_EQ(t.udpSent[0].bytes.size(), 512u);
    // 512 is 0x200, so its high part 0x02 joins the 0x80 flag in the first byte and the second
    // byte is 0.
    EXPECT_EQ(t.udpSent[0].bytes[0], 0x82);
    EXPECT_EQ(t.udpSent[0].bytes[1], 0x00);
}

int selfRemovingCalls = 0;
// A hook is found by callback and user data together, so it passes on the same `user` it was
// registered with.
int removeSelf(int, void* user, void*) {
    ++selfRemovingCalls;
    CNetwork::removeEventHook(&removeSelf, user);
    return 0;
}

int addedCalls = 0;
int addedHook(int, void*, void*) {
    ++addedCalls;
    return 0;
}
int addOther(int, void*, void*) {
    CNetwork::addEventHook(-1, &addedHook, nullptr);
    CNetwork::removeEventHook(&addOther, nullptr);
    return 0;
}

// A removed hook is not called again, but it keeps its slot until a service clears the marked
// ones. Freeing the slot inside a dispatch would shift the table under the loop that walks it.
TEST_F(NetworkTest, HookRemovalOnlyMarksUntilTheNextServiceOutsideADispatch) {
    // These counters are globals and would keep the values of an earlier run in the same process.
    selfRemovingCalls = addedCalls = 0;
    CNetwork::addEventHook(-1, &removeSelf, nullptr);
    CNetwork::addEventHook(-1, &addOther, nullptr);
    CNetwork::fireEvent(kNetEventConfig, nullptr);
    CNetwork::fireEvent(kNetEventConfig, nullptr);
    EXPECT_EQ(selfRemovingCalls, 1);
    EXPECT_EQ(addedCalls, 2);  // called in the dispatch that added it
    // The two marked hooks leave at the next service; then eight more fit, not nine.
    service();
    // The recorder and `addedHook` hold two of the ten slots, so eight more fill the table and the
    // next is fatal. A mask of 0 hears no event but still takes a slot.
    for (int i = 0; i < 8; ++i) CNetwork::addEventHook(0, &addedHook, nullptr);
    ScopedFatalCatcher fatal;
    EXPECT_THROW(CNetwork::addEventHook(0, &addedHook, nullptr), FatalError);
}

TEST_F(NetworkTest, AnInvalidServerIndexIsFatal) {
    {
        // While this object lives a fatal error is thrown as `FatalError` instead of ending the
        // program. The inner block ends it before the second one is made.
        ScopedFatalCatcher fatal;
        try {
            CNetwork::getServerList(0);
            FAIL();
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "getServerList - invalid index 0, count is 0");
        }
    }
    ScopedFatalCatcher fatal;
    EXPECT_THROW(CNetwork::connectToServer(-1), FatalError);
}

TEST_F(NetworkTest, TheNickComesFromTheUserNameAndIsSentOnlyWhenLoggedOn) {
    networkObject->init();
    std::string expected = platform::userName();
    // The computer name stands in when the system gives no user name; either is cut to 19
    // characters.
    if (expected.empty()) expected = platform::computerName();
    EXPECT_EQ(std::string(CNetwork::getNick()), expected.substr(0, 19));
    CNetwork::setNick("a very long nickname indeed");
    EXPECT_STREQ(CNetwork::getNick(), "a very long nicknam");
    logOn();
    CNetwork::setNick("Pilot Two");
    // Spaces become underscores in the line sent, since a space separates the parameters there.
    // Setting the same nick again sends nothing.
    EXPECT_EQ(t.takeTcpSent(), "=Pilot_Two NICK\n");
    CNetwork::setNick("Pilot Two");
    EXPECT_EQ(t.takeTcpSent(), "");
    networkObject->shutdown();
}

TEST_F(NetworkTest, ClockStampsCompareAcrossTheWrap) {
    // Two seconds before the 32-bit stamp wraps.
    const SNetworkClock saved = networkClockState();
    networkNow();
    networkClockState().count = INT32_MAX - 2 * kNetworkUnitsPerSecond;
    const NetworkStamp before = networkNow();
    NetworkStamp earlier = 0;
    // Gives the stamp 10 s before `before`. After a 5 s advance, 3 s of it past the wrap, the two
    // ages must read 5 and 15 s, which a plain comparison of stamps would get wrong.
    networkTimeMinusSeconds(before, 10.0f, earlier);
    client.advance(5.0);
    EXPECT_LT(networkNow(), before);  // wrapped
    EXPECT_NEAR(secondsSinceNetworkTime(before), 5.0f, 0.01f);
    EXPECT_NEAR(secondsSinceNetworkTime(earlier), 15.0f, 0.01f);
    // A stamp ahead of the clock gives 0, not a negative age.
    EXPECT_EQ(secondsSinceNetworkTime(networkNow() + 100), 0.0f);  // a stamp in the future
    networkClockState() = saved;
}

TEST_F(NetworkTest, TheProgramsClientTakesTheNetworkObjectAndDownloadsFromTheMasterHost) {
    CNetwork* const previous = networkObject;
    char saved[sizeof masterHost];
    std::memcpy(saved, masterHost, sizeof saved);
    EXPECT_STREQ(masterHost, "127.0.0.1:7781");
    // Set before the client is made, so that the master address it adds is built from this host
    // and `kMasterConfigPath`.
    std::snprintf(masterHost, sizeof masterHost, "%s", "10.1.2.3:8080");
    {
        CZylNetwork program;
        EXPECT_EQ(networkObject, &program);
        program.init();
        t.downloads.push_back({1, ""});
        CNetwork::connectToInternet();
        program.service();
        EXPECT_EQ(t.downloadsStarted, std::vector<std::string>{"10.1.2.3:8080/zyl2-pc-english-backend.txt"});
        program.shutdown();
    }
    // The destructor leaves the global null instead of restoring the earlier object, so the test
    // puts that back for those that follow.
    EXPECT_EQ(networkObject, nullptr);
    networkObject = previous;
    std::memcpy(masterHost, saved, sizeof saved);
}

// ---------------------------------------------------------------- logon

TEST_F(NetworkTest, TheLogonSendsUserThenPassPacketsUntilUsrUdp) {
    t.hosts["alpha.example"] = makeAddress(10, 0, 0, 1, 0).ip;
    connectWith(kOneServerConfig);
    // Finishes the lookup, so the connection has an address to combine with the TCP port.
    service();
    CNetwork::setNick("Ann Lee");
    CNetwork::connectToServer(0);
    EXPECT_EQ(t.tcpPeer, makeAddress(10, 0, 0, 1, 4000));
    char status[256];
    EXPECT_EQ(CNetwork::getServerStatus(status), 2);
    EXPECT_STREQ(status, "Contacting server alpha.example...");
    service();
    EXPECT_EQ(t.takeTcpSent(), "");
    // A connection in progress shows as complete when the socket becomes writable; until then
    // nothing is sent, not even USER.
    t.tcpPoll = CFakeTransport::kPollWritable;
    service();
    EXPECT_EQ(t.takeTcpSent(), "=Ann_Lee USER Zyl2-pc-english-1\n");

    const SNetAddress node = makeAddress(192, 168, 1, 2, 4000);
    char nodeText[9];
    encodeNetAddress(node, nodeText);
    t.udpSent.clear();
    // AUTH carries the challenge in hexadecimal, the node address the client is given and the UDP
    // port that expects the pass packets, 6000 here and not the 4001 of the configuration.
    t.tcpIncoming.push_back(std::string("AUTH 1234abcd ") + nodeText + " 6000\n");
    service();  // AUTH handled after this service's logon step
    EXPECT_TRUE(t.udpSent.empty());
    service();
    ASSERT_EQ(t.udpSent.size(), 1u);
    EXPECT_EQ(t.udpSent[0].address, makeAddress(10, 0, 0, 1, 6000));
    // 0x12 is 18 bytes: header 2, tag 4, node 6, two zeros and the 4-byte code. The code is
    // computed from the nick with its space, not from the underscored form sent in USER.
    std::vector<std::uint8_t> expected = {0x80, 0x12, 'p', 'a', 's', 's', 192, 168, 1, 2, 0xA0, 0x0F, 0, 0};
    for (auto b : le32(CNetwork::passCode(node, 0x1234ABCD, "Ann Lee"))) expected.push_back(b);
    EXPECT_EQ(t.udpSent[0].bytes, expected);
    unsigned char serverForm[netpass::kPassPacketSize];  // the packet as the server reads it
    buildPassPacket(node, CNetwork::passCode(node, 0x1234ABCD, "Ann Lee"), serverForm);
    EXPECT_EQ(t.udpSent[0].bytes, std::vector<std::uint8_t>(serverForm, serverForm + sizeof serverForm));
    char id[9];
    CNetwork::getNodeIdText(id);
    EXPECT_STREQ(id, nodeText);

    // The next packets leave 0.36, 0.432 and 0.518 s apart, at most one per service.
    const double gaps[] = {0.36, 0.432, 0.5184};
    for (double gap : gaps) {
        const std::size_t before = t.udpSent.size();
        // Each gap is 1.2 times the one before. Just short of it nothing leaves; just past it the
        // first service sends one packet and the second, at the same time, sends none.
        client.advance(gap - 0.003);
        service();
        EXPECT_EQ(t.udpSent.size(), before) << gap;
        client.advance(0.003 + 0.0005);
        service();
        service();
        EXPECT_EQ(t.udpSent.size(), before + 1) << gap;
    }

    t.tcpIncoming.push_back("USRUDP 81.2.3.4:5555\n");
    service();
    EXPECT_EQ(CNetwork::getServerStatus(status), 3);
    EXPECT_STREQ(status, "Logged on to server alpha.example OK.");
    EXPECT_EQ(CNetwork::getUdpAddress(), makeAddress(81, 2, 3, 4, 5555));
    EXPECT_EQ(countOf(kNetEventLoggedOn), 1);
}

TEST_F(NetworkTest, PassIntervalsGrowToThreeSeconds) {
    logOn();
    // Not logged on yet in this variant: restart the handshake at AUTH.
    CNetwork::dropServerConnection();
    CNetwork::connectToServer(0);
    service();
    char node[9];
    encodeNetAddress(makeAddress(192, 168, 1, 2, 4000), node);
    t.tcpIncoming.push_back(std::string("AUTH 1 ") + node + " 6000\n");
    service();
    t.udpSent.clear();
    std::vector<int> sentAt;
    // 500 steps of 0.1 s cover 50 s, ample for the growth: 0.36 s times 1.2 eleven times is about
    // 2.7 s, and the next step would pass 3. A gap of 3 s is 30 steps, or 31 when rounding falls
    // just short.
    for (int step = 0; step < 500; ++step) {
        client.advance(0.1);
        const std::size_t before = t.udpSent.size();
        service();
        if (t.udpSent.size() > before) sentAt.push_back(step);
    }
    ASSERT_GE(sentAt.size(), 3u);
    // After 50 s the gap has stopped growing at 3 s (the first service past it).
    const int last = sentAt.back() - sentAt[sentAt.size() - 2];
    const int before = sentAt[sentAt.size() - 2] - sentAt[sentAt.size() - 3];
    EXPECT_GE(last, 30);
    EXPECT_LE(last, 31);
    EXPECT_EQ(last, before);
}

TEST_F(NetworkTest, UsrUdpBeforeAuthIsIgnoredAndABadAuthPortKeepsTheNode) {
    t.hosts["alpha.example"] = makeAddress(10, 0, 0, 1, 0).ip;
    connectWith(kOneServerConfig);
    service();
    CNetwork::connectToServer(0);
    t.tcpPoll = CFakeTransport::kPollWritable;
    service();
    t.tcpIncoming.push_back("USRUDP 81.2.3.4:5555\n");
    service();
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 2);
    EXPECT_EQ(CNetwork::getUdpAddress(), SNetAddress{});

    char node[9];
    encodeNetAddress(makeAddress(192, 168, 1, 2, 4000), node);
    // The port is not a number, so the node address is taken but the handshake does not go on: no
    // pass packets leave, and a later USRUDP is ignored as before AUTH.
    t.tcpIncoming.push_back(std::string("AUTH 1234ABCD ") + node + " port\n");
    service();
    EXPECT_EQ(CNetwork::getNodeAddress(), makeAddress(192, 168, 1, 2, 4000));
    client.advance(5.0);
    service();
    // Server pings may be in the list too. Byte 2 is the first tag character, 'p' for a pass
    // packet and 's' for a ping.
    EXPECT_TRUE(t.udpSent.empty() || t.udpSent.back().bytes[2] != 'p');
    t.tcpIncoming.push_back("USRUDP 81.2.3.4:5555\n");
    service();
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 2);
}

TEST_F(NetworkTest, LogOffSendsQuitOnlyWhenLoggedOn) {
    CNetwork::logOffServer();
    EXPECT_EQ(t.takeTcpSent(), "");
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 0);

    logOn();
    // Only marks the logout, shown as status 1; the quit line, the closing of the socket and the
    // ended event come with the next service.
    CNetwork::logOffServer();
    char status[256];
    EXPECT_EQ(CNetwork::getServerStatus(status), 1);
    EXPECT_EQ(t.takeTcpSent(), "");
    service();
    EXPECT_EQ(t.takeTcpSent(), "quit\n");
    EXPECT_EQ(CNetwork::getServerStatus(status), 0);
    EXPECT_STREQ(status, "Logged out from server OK.");
    EXPECT_EQ(countOf(kNetEventServerEnded), 1);
    EXPECT_FALSE(t.tcpIsOpen);
}

TEST_F(NetworkTest, DisconnectFromInternetLogsOutFirst) {
    logOn();
    // The server connection has to end first: one service sends quit, and the following one closes
    // the UDP socket and reports the Internet connection ended.
    CNetwork::disconnectFromInternet();
    EXPECT_EQ(CNetwork::getInternetStatus(nullptr), 1);
    service();
    EXPECT_EQ(t.takeTcpSent(), "quit\n");
    service();
    char status[256];
    EXPECT_EQ(CNetwork::getInternetStatus(status), 0);
    EXPECT_STREQ(status, "Disconnected from Internet OK");
    EXPECT_EQ(countOf(kNetEventInternetEnded), 1);
    EXPECT_FALSE(t.udpIsOpen);
}

TEST_F(NetworkTest, ConnectFailuresEndTheConnectionWithTheirText) {
    struct Case {
        CNetTransport::TcpOpenResult result;
        const char* status;
    };
    const Case cases[] = {
        {CNetTransport::kTcpNoSocket, "Cannot create TCP socket"},
        {CNetTransport::kTcpNoNonBlocking, "Cannot set TCP socket non-blocking mode"},
        {CNetTransport::kTcpConnectFailed, "Cannot connect TCP socket to server"},
    };
    connectWith(kOneServerConfig);
    for (const Case& c : cases) {
        seenEvents.clear();
        t.tcpOpenResult = c.result;
        // These failures show on return from the call, with no service in between, and a
        // connection that has failed can be tried again at once.
        CNetwork::connectToServer(0);
        char status[256];
        EXPECT_EQ(CNetwork::getServerStatus(status), -1);
        EXPECT_STREQ(status, c.status);
        EXPECT_EQ(countOf(kNetEventServerEnded), 1);
    }
    t.tcpOpenResult = CNetTransport::kTcpOpened;
    CNetwork::connectToServer(0);
    // The socket opened but the connection failed later; this is found by polling in a service and
    // gives the same text as an immediate failure.
    t.tcpPoll = CFakeTransport::kPollError;
    service();
    char status[256];
    EXPECT_EQ(CNetwork::getServerStatus(status), -1);
    EXPECT_STREQ(status, "Cannot connect TCP socket to server");
}

// ---------------------------------------------------------------- the TCP stream

TEST_F(NetworkTest, TheStreamSplitsAtEveryLineEndAndSkipsBinaryPackets) {
    logOn();
    // Every PING answered shows one line read; a binary packet in between is consumed.
    t.tcpIncoming.push_back("PING a\r\nPING b\nPING c\rPING d\r\n\nPI");
    // "PI" and "NG e" form one line across two reads. At the start of a line a byte with bit 7 set
    // begins a binary packet, whose size of 8 includes its two header bytes, so the six bytes
    // after them are skipped.
    t.tcpIncoming.push_back(std::string("NG e\n\x80\x08xyzw12", 13) + "PING f\n");
    service();
    EXPECT_EQ(t.takeTcpSent(), "PONG a\nPONG b\nPONG c\nPONG d\nPONG e\nPONG f\n");
}

TEST_F(NetworkTest, StreamFaultsDropTheConnectionWithTheirText) {
    struct Case {
        const char* name;
        std::string bytes;
        bool peerCloses;
        const char* status;
    };
    const Case cases[] = {
        {"binary size below 6", std::string("\x80\x05", 2), false, "Binary packet has invalid size"},
        {"peer closes", "STATS\n", true, "Connection closed by server"},
    };
    for (const Case& c : cases) {
        // Each fault drops the connection, so every case logs on afresh, which also clears the
        // event count.
        logOn();
        t.tcpIncoming.push_back(c.bytes);
        t.tcpClosedByPeer = c.peerCloses;
        service();
        char status[256];
        EXPECT_EQ(CNetwork::getServerStatus(status), -1) << c.name;
        EXPECT_STREQ(status, c.status) << c.name;
        EXPECT_EQ(countOf(kNetEventServerEnded), 1) << c.name;
        t.tcpClosedByPeer = false;
        t.tcpIncoming.clear();
    }
}

// 4096 bytes fill the receive buffer with no line end in it. The run is thrown away to make room,
// the connection stays up, and the next line is read from its own start.
TEST_F(NetworkTest, A4096ByteRunWithoutALineEndIsDiscarded) {
    logOn();
    t.tcpIncoming.push_back(std::string(4096, 'x'));
    t.tcpIncoming.push_back("PING after\n");
    service();
    EXPECT_EQ(t.takeTcpSent(), "PONG after\n");
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 3);
}

TEST_F(NetworkTest, KeepAlivePingsAfter30SilentSecondsAndDropsAfter60) {
    logOn();
    t.takeTcpSent();
    client.advance(29.0);
    service();
    EXPECT_EQ(t.takeTcpSent(), "");
    client.advance(2.0);
    service();
    EXPECT_EQ(t.takeTcpSent(), "ping\n");
    client.advance(10.0);
    service();
    EXPECT_EQ(t.takeTcpSent(), "");  // not again within 20 s
    // Any line received restarts the silence. From here 59 s brings a ping but no drop, and 61 s
    // passes the limit of 60.
    t.tcpIncoming.push_back("STATS\n");
    service();
    client.advance(59.0);
    service();
    EXPECT_EQ(t.takeTcpSent(), "ping\n");
    EXPECT_EQ(CNetwork::getServerStatus(nullptr), 3);
    client.advance(2.0);
    service();
    char status[256];
    EXPECT_EQ(CNetwork::getServerStatus(status), -1);
    EXPECT_STREQ(status, "Lost connection with server (ping timeout)");
}

}  // namespace

namespace {

// The program's client takes the network object over while it runs; stopped, it gives the
// object back to the plain client, so a later start or a caller of the object finds one.
TEST(NetworkObject, TheStoppedClientGivesTheObjectBackToThePlainOne) {
    // The plain client exists before the program's client starts, and it is the one that must be
    // back in place afterwards.
    CNetwork* const plain = networkObject;
    ASSERT_NE(plain, nullptr);
    ScopedNetClient client;
    startNetworkClient();
    EXPECT_NE(networkObject, plain);
    EXPECT_EQ(networkObject, static_cast<CNetwork*>(zylNetwork));
    // Deleting the client alone would leave the global null; stopping it also hands the global
    // back, so calls through `networkObject` still find an object.
    stopNetworkClient();
    EXPECT_EQ(networkObject, plain);
}

}  // namespace
