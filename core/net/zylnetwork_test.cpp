// The program's client over the fake transport and a fake world: the user's vehicle announced
// and updated, other pilots' vehicles made, moved and removed, and the METAR download.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/net/netlines.h"
#include "core/net/testing/fake_world.h"

namespace {

// Filled by keepHeardMessage, which SetUp hooks in after the logon; since SetUp then clears the
// list, a test sees just the messages of its own steps.
std::vector<std::string> heardMessages;
// The event's data points to a char pointer, not to the characters, so it is dereferenced once;
// the text is copied because it is looked up long after the call.
int keepHeardMessage(int, void*, void* data) {
    heardMessages.emplace_back(*static_cast<char**>(data));
    return 0;
}
bool heardMessage(const std::string& text) {
    for (const std::string& m : heardMessages)
        if (m == text) return true;
    return false;
}

std::string encodedNode(const SNetAddress& a) {
    char text[9];
    encodeNetAddress(a, text);
    return text;
}

// The lines of a sent stream that start with the word.
std::vector<std::string> linesStarting(const std::string& sent, const std::string& word) {
    // A line counts once its newline has been found, so an unfinished tail is left out: "A 1\nB
    // 2\nA 3" searched for "A" gives "A 1" alone. The word must stand at the very start of the
    // line.
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t end; (end = sent.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = sent.substr(at, end - at);
        if (line.rfind(word, 0) == 0) out.push_back(line);
    }
    return out;
}

class ZylNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        zyl.world.hasUser = false;  // logged on before the vehicle is there
        client.logOn();
        zyl.world.hasUser = true;
        CNetwork::addEventHook(kNetEventMessage, &keepHeardMessage, nullptr);
        heardMessages.clear();
    }
    // Taking the stream empties it, so each call returns what went out since the one before. Tests
    // also call it just to throw away output they don't check.
    std::string sent() { return client.transport.takeTcpSent(); }
    void service() { networkObject->service(); }
    // The server's answer to our request.
    void answer(int requestId, std::uint32_t objectId) {
        // The object id comes first and the request number second: answer(1, 0x42) sends "NEWOBJ
        // 61766568 00000042 00000001", followed by an empty value list.
        char line[64];
        std::snprintf(line, sizeof line, "NEWOBJ 61766568 %08X %08X\nOBJVAL end\n", static_cast<unsigned>(objectId),
                      static_cast<unsigned>(requestId));
        client.receive(line);
    }
    // Another pilot's object, as the server relays it.
    void announce(const SNetAddress& owner, std::uint32_t id, const std::string& values) {
        // Unlike an answer, a relayed announcement begins with the sender's encoded address and
        // the pilot's name, and it carries no request number. The values follow on a line of their
        // own, closed by "end".
        char line[64];
        std::snprintf(line, sizeof line, " =Ann NEWOBJ 61766568 %08X\n", static_cast<unsigned>(id));
        client.receive("<" + encodedNode(owner) + line + "OBJVAL " + values + " end\n");
    }
    // The sender is a parameter of its own and need not be the owner, which lets a test try to
    // change somebody else's vehicle.
    void change(const SNetAddress& from, std::uint32_t id, const std::string& values) {
        char line[32];
        std::snprintf(line, sizeof line, " OBJCHG %08X\n", static_cast<unsigned>(id));
        client.receive("<" + encodedNode(from) + line + "OBJVAL " + values + " end\n");
    }
    // What went out with and after the answer.
    std::string loggedOnWithId(std::uint32_t id) {
        // Works for the first announcement of a test, because it answers request number 1. The
        // middle sent() drops the announcement itself, so the returned text starts with the
        // answer's effects.
        service();
        sent();
        answer(1, id);
        return sent();
    }

    ScopedNetClient client;
    ScopedZylNetwork zyl;
    const SNetAddress server = makeNetAddress(10, 0, 0, 1, 4000);
    const SNetAddress peer = makeNetAddress(10, 9, 8, 7, 1234);
    const SNetAddress stranger = makeNetAddress(10, 6, 6, 6, 1234);
};

TEST_F(ZylNetworkTest, OneAnnouncementAfterLogonAndNoChangeBeforeItsAnswer) {
    service();
    const std::string first = sent();
    ASSERT_EQ(linesStarting(first, "NEWOBJ").size(), 1u) << first;
    EXPECT_EQ(linesStarting(first, "NEWOBJ")[0], "NEWOBJ aveh 00000001");
    // The expected texts are made with the encoders themselves, so this test checks which values
    // are sent and in what order, not how a position or an angle is encoded.
    char posi[29], orie[7];
    encodeNetPosition(zyl.world.user.position, posi);
    encodeNetAngles(0.0, 1.5, 0.0, orie);
    std::string values;
    // The announcement's values may be spread over several OBJVAL lines. Cutting the six letters
    // of the word leaves the space after it, so the joined text begins with a space and can be
    // compared whole. The 1 added to the size counts the newline within the limit of 134.
    for (const std::string& l : linesStarting(first, "OBJVAL")) {
        EXPECT_LE(l.size() + 1, 134u);
        values += l.substr(6);
    }
    EXPECT_EQ(values, std::string(" tail N172ZV vehf trainer.nfo vtyp 1 posi ") + posi + " orie " + orie +
                          " bvel 0,0,120 end");

    // Until the answer: nothing more, however the vehicle moves.
    for (int i = 0; i < 5; ++i) {
        // Each round brings more time, distance and turning than the update test below needs for a
        // change to be sent (0.5 seconds, 0.6 feet or 0.011 radians), so the silence can come only
        // from the open request.
        client.advance(1.0);
        zyl.world.moveUser(100.0, 0.5);
        service();
    }
    EXPECT_EQ(sent(), "");

    answer(1, 0x00ABCDEF);
    EXPECT_EQ(zyl.world.user.networkId, 0x00ABCDEFu);
    EXPECT_TRUE(heardMessage("RX our object is assigned network object ID 00ABCDEF"));
    // The update may leave with the answer or with this service; the sent() after it collects
    // both, as the stream was last emptied before the answer.
    service();
    const std::string update = sent();
    EXPECT_EQ(linesStarting(update, "OBJCHG"), std::vector<std::string>{"OBJCHG 00ABCDEF"});
    EXPECT_TRUE(linesStarting(update, "NEWOBJ").empty());
}

TEST_F(ZylNetworkTest, UpdatesWaitForTimeAndForMovementOrTurning) {
    // The first goes out at once, in the service that brought the answer.
    ASSERT_EQ(linesStarting(loggedOnWithId(0x42), "OBJCHG").size(), 1u);
    struct Case {
        const char* name;
        double seconds, feet, radians;
        bool sends;
    };
    // The rows close in on the limits from both sides: 0.4 and 0.6 feet, 0.009 and 0.011 radians,
    // 0.2 and 0.5 seconds. They run in order on one vehicle, and a row that sends nothing adds its
    // time to the next: "moved" comes 1.5 seconds after the first update. Reordering them changes
    // what they test.
    const Case cases[] = {
        {"parked", 0.5, 0.0, 0.0, false},
        {"crept", 0.5, 0.4, 0.009, false},
        {"moved", 0.5, 0.6, 0.0, true},
        {"turned", 0.5, 0.0, 0.011, true},
        {"turned back", 0.5, 0.0, -0.011, true},
        {"too soon though moved", 0.2, 10.0, 0.0, false},
    };
    for (const Case& c : cases) {
        client.advance(c.seconds);
        zyl.world.moveUser(c.feet, c.radians);
        service();
        EXPECT_EQ(linesStarting(sent(), "OBJCHG").size(), c.sends ? 1u : 0u) << c.name;
    }
    // Another vehicle with the same id is sent at once, however soon.
    ++zyl.world.userSerial;
    service();
    EXPECT_EQ(linesStarting(sent(), "OBJCHG").size(), 1u);
}

TEST_F(ZylNetworkTest, AVehicleChangeWhilePendingDeletesTheLateObjectAndAnnouncesAgain) {
    service();
    sent();
    CZylNetwork::userVehicleChanged(0);  // the new vehicle has no object yet
    ++zyl.world.userSerial;
    // Id 0 means there is no object to withdraw, so nothing is sent yet; the new announcement
    // waits for the next service and takes request number 2 while request 1 is still open.
    EXPECT_EQ(sent(), "");
    service();
    EXPECT_EQ(linesStarting(sent(), "NEWOBJ"), std::vector<std::string>{"NEWOBJ aveh 00000002"});

    // Answers are told apart by their request number. The one to request 1 comes too late, so its
    // object is deleted and the vehicle keeps id 0; the one to request 2 gives it 0x52.
    answer(1, 0x51);  // the old vehicle's
    EXPECT_EQ(sent(), "DELOBJ 00000051\n");
    EXPECT_TRUE(heardMessage("Received notification of our object being created, but we have changed already"));
    EXPECT_TRUE(heardMessage("  Requesting to delete object 00000051"));
    EXPECT_EQ(zyl.world.user.networkId, 0u);
    answer(2, 0x52);
    EXPECT_EQ(zyl.world.user.networkId, 0x52u);

    // A change of a vehicle that has its object withdraws it first.
    sent();
    CZylNetwork::userVehicleChanged(0x52);
    // The test plays the replacement vehicle, which starts without an id. The deletion names 0x52
    // because that id was passed to the call, not because the world still holds it.
    zyl.world.user.networkId = 0;
    EXPECT_EQ(sent(), "DELOBJ 00000052\n");
    EXPECT_TRUE(heardMessage("Chaning our object, so deleting the old object"));
    service();
    EXPECT_EQ(linesStarting(sent(), "NEWOBJ"), std::vector<std::string>{"NEWOBJ aveh 00000003"});
}

TEST_F(ZylNetworkTest, AnAnswerWithNoUserVehicleIsDeletedWithoutAWord) {
    service();
    sent();
    // The vehicle goes away between the request and its answer. Nothing is left to take the id,
    // yet the server has made the object, so it must still be deleted.
    zyl.world.hasUser = false;
    answer(1, 0x60);
    EXPECT_EQ(sent(), "DELOBJ 00000060\n");
    EXPECT_FALSE(heardMessage("  Requesting to delete object 00000060"));
}

TEST_F(ZylNetworkTest, OtherPilotsVehiclesAreMadeMovedAndRemovedOnlyByTheirOwner) {
    loggedOnWithId(0x10);
    char far[29], near[29], other[29];
    // Three different latitudes show whose message took effect: 3600 is the announcement, 7200 the
    // owner's change, and -7200 would be one of the attempts that must be refused.
    SPosition p;
    p.latitude = 3600.0;
    encodeNetPosition(p, far);
    p.latitude = 7200.0;
    encodeNetPosition(p, near);
    p.latitude = -7200.0;
    encodeNetPosition(p, other);

    announce(peer, 0x20, std::string("tail N9 vehf jet.nfo vtyp 12 posi ") + far);
    ASSERT_EQ(zyl.world.remotes.count(0x20), 1u);
    // This reference is still read after the owner's DELOBJ. That works because the removal marks
    // the fake vehicle and leaves its entry in the table.
    const SFakeNetVehicle& v = zyl.world.remotes[0x20];
    EXPECT_EQ(v.fileName, "jet.nfo");
    EXPECT_EQ(v.classification, 12u);
    EXPECT_DOUBLE_EQ(v.position.latitude, 3600.0);
    SNetAddress owner;
    char pilot[20];
    ASSERT_TRUE(CZylNetwork::remoteVehicleOwner(0x20, &owner, pilot));
    EXPECT_EQ(owner, peer);
    EXPECT_STREQ(pilot, "Ann");

    change(peer, 0x20, std::string("posi ") + near);
    EXPECT_DOUBLE_EQ(v.position.latitude, 7200.0);
    // Nobody else moves or removes it, and no peer reaches the user's vehicle.
    const SPosition userBefore = zyl.world.user.position;
    // Five attempts follow: a stranger's change, a change with no sender in front, a peer's change
    // of the user's own object 0x10, and a deletion of each of the two objects by somebody who
    // doesn't own it.
    change(stranger, 0x20, std::string("posi ") + other);
    client.receive(std::string("OBJCHG 00000020\nOBJVAL posi ") + other + " end\n");  // from the server
    change(peer, 0x10, std::string("posi ") + other);
    client.receive("<" + encodedNode(stranger) + " DELOBJ 00000020\n<" + encodedNode(peer) + " DELOBJ 00000010\n");
    EXPECT_DOUBLE_EQ(v.position.latitude, 7200.0);
    // The single change counted is the owner's move to 7200, so the refused ones did not even
    // reach the world.
    EXPECT_EQ(v.changes, 1);
    EXPECT_FALSE(v.marked);
    EXPECT_TRUE(zyl.world.user.position.equals(userBefore));
    EXPECT_EQ(zyl.world.user.networkId, 0x10u);

    client.receive("<" + encodedNode(peer) + " DELOBJ 00000020\n");
    EXPECT_TRUE(v.marked);
    // The client forgets the vehicle as soon as its owner deletes it, though the fake world still
    // has the entry; the owner's own later change is then reported as one for an unknown object.
    EXPECT_FALSE(CZylNetwork::remoteVehicleOwner(0x20, nullptr, nullptr));
    change(peer, 0x20, std::string("posi ") + other);
    EXPECT_TRUE(heardMessage("Received state update for unknown object 00000020"));
}

TEST_F(ZylNetworkTest, AnnouncementsWithoutDescriptionOrNumberAndTheBoundOfVehicles) {
    // Neither a missing file name nor a type that is no number stops the vehicle from being made:
    // the name stays empty and the classification becomes 0.
    announce(peer, 0x30, "vtyp many");
    ASSERT_EQ(zyl.world.remotes.count(0x30), 1u);
    EXPECT_EQ(zyl.world.remotes[0x30].fileName, "");
    EXPECT_EQ(zyl.world.remotes[0x30].classification, 0u);

    // An id already held is not made again; a vehicle the world cannot make is not held.
    announce(stranger, 0x30, "vehf other.nfo");
    EXPECT_EQ(zyl.world.remotes[0x30].fileName, "");
    zyl.world.refuseToCreate = true;
    announce(peer, 0x31, "vehf x.nfo");
    EXPECT_EQ(CZylNetwork::remoteVehicleCount(), 1);
    zyl.world.refuseToCreate = false;

    // Vehicle 0x30 already holds one place, so the loop fills the other kMaxRemoteVehicles - 1.
    // The last id accepted is 0x100 + kMaxRemoteVehicles - 2; the next one, checked below, is the
    // first of six turned away.
    for (std::uint32_t id = 0x100; id < 0x100 + kMaxRemoteVehicles + 5; ++id) announce(peer, id, "vtyp 1");
    EXPECT_EQ(CZylNetwork::remoteVehicleCount(), kMaxRemoteVehicles);
    EXPECT_EQ(zyl.world.remotes.count(0x100 + kMaxRemoteVehicles - 1), 0u);
    // A removed vehicle frees its place.
    CZylNetwork::remoteVehicleRemoved(0x30);
    announce(peer, 0x200, "vtyp 1");
    EXPECT_EQ(zyl.world.remotes.count(0x200), 1u);
}

TEST_F(ZylNetworkTest, ADropRemovesOtherPilotsVehiclesAndTheNextLogonAnnouncesAgain) {
    loggedOnWithId(0x10);
    announce(peer, 0x20, "vtyp 1");
    // The transport only raises the flag; it is the next service that notices the drop and clears
    // up. The user's vehicle loses its id too, so that it is announced again after the next logon.
    client.transport.tcpClosedByPeer = true;
    service();
    EXPECT_EQ(zyl.world.removals, 1);
    EXPECT_TRUE(zyl.world.remotes.empty());
    EXPECT_EQ(zyl.world.user.networkId, 0u);
    EXPECT_EQ(CZylNetwork::remoteVehicleCount(), 0);

    client.transport.tcpClosedByPeer = false;
    zyl.world.hasUser = false;
    client.logOn();
    zyl.world.hasUser = true;
    service();
    // Request numbers run on across logons, so this is 2 and not 1. For that reason loggedOnWithId
    // cannot be used a second time in one test.
    EXPECT_EQ(linesStarting(sent(), "NEWOBJ"), std::vector<std::string>{"NEWOBJ aveh 00000002"});
}

TEST_F(ZylNetworkTest, MetarServersFromTheConfigurationAreBounded) {
    const std::string longUrl(200, 'u');
    CZylNetwork::parseMasterConfig("serverNet: x\n", 13);
    for (const std::string& url : {longUrl, std::string("b"), std::string("c"), std::string("d"), std::string("e")})
        networkObject->handleConfigLine("METARURL", url.c_str());
    EXPECT_TRUE(CZylNetwork::isMetarAvailable());
    // Every download fails, so the client goes through its whole list and the started addresses
    // reveal it: four of the five servers, the first cut from 200 to 127 characters. Five failures
    // are prepared so that a fifth server would show up.
    client.transport.fileDownloads.assign(5, {-3, ""});
    CZylNetwork::startMetarDownload();
    EXPECT_EQ(client.transport.fileDownloadsStarted,
              (std::vector<std::string>{longUrl.substr(0, 127), "b", "c", "d"}));
}

// ---------------------------------------------------------------- METAR download

TEST(MetarAddress, TheHourIsThatOfTheUtcTime45MinutesEarlier) {
    struct Case {
        const char* address;
        int hour, minute;
        const char* expected;
    };
    // Traced: 0:30 less 45 minutes is 23:45 of the day before, giving 23; 0:45 gives exactly 0:00,
    // so 00; 10:00 gives 9:15, so 09 with its leading zero. An unknown %Y stays as it is, and in
    // "%%Z" the first percent sign stays while %Z is replaced.
    const Case cases[] = {
        {"h/metar%Z.txt", 0, 30, "h/metar23.txt"},
        {"h/metar%z.txt", 0, 45, "h/metar00.txt"},
        {"h/%Z/%z", 13, 50, "h/13/13"},
        {"h/%Y%%Z", 10, 0, "h/%Y%09"},
        {"h/plain", 5, 0, "h/plain"},
    };
    // A whole number of days since the epoch, so that the row's hour and minute are the UTC time
    // of day.
    const long long day = 20000LL * 86400;
    for (const Case& c : cases) {
        char out[64];
        ASSERT_TRUE(expandMetarAddress(c.address, day + c.hour * 3600 + c.minute * 60, out, sizeof out));
        EXPECT_STREQ(out, c.expected) << c.address;
    }
    // The expanded address has nine characters and needs ten bytes with its terminator, so eight
    // are too few and the call reports failure.
    char small[8];
    EXPECT_FALSE(expandMetarAddress("h/metar%Z", day, small, sizeof small));
}

class MetarDownloadTest : public ZylNetworkTest {
protected:
    void SetUp() override {
        ZylNetworkTest::SetUp();
        // A file left by an earlier run would make fileExists() true before this test has
        // downloaded anything.
        std::remove(kMetarDownloadFile);
    }
    void useServers(int count) {
        std::string config = "serverNet: x\n";
        for (int i = 0; i < count; ++i) config += "metarUrl: m" + std::to_string(i) + "/current.txt\n";
        CZylNetwork::parseMasterConfig(config.data(), config.size());
    }
    std::string status() {
        char text[256];
        CZylNetwork::getMetarStatus(text);
        return text;
    }
    static bool fileExists() { return std::ifstream(kMetarDownloadFile).good(); }
};

TEST_F(MetarDownloadTest, ServersAreTriedInTurnUntilOneDelivers) {
    useServers(3);
    // Each pair is the result a transfer reports and the text it delivers. Negative results are
    // failures and move the client on to the next server; 5 completes the download. All of it
    // happens within startMetarDownload, with no service between.
    client.transport.fileDownloads = {{-3, ""}, {-5, ""}, {5, "XZVA 201150Z 27010KT 9999 FEW030 15/08 Q1015\n"}};
    CZylNetwork::startMetarDownload();
    EXPECT_EQ(CZylNetwork::getMetarStatus(nullptr), 2);
    EXPECT_EQ(status(), "Downloaded METAR data OK");
    EXPECT_EQ(client.transport.fileDownloadsStarted.size(), 3u);
    EXPECT_EQ(zyl.world.metarFilesLoaded, std::vector<std::string>{"XZVA 201150Z 27010KT 9999 FEW030 15/08 Q1015\n"});
}

TEST_F(MetarDownloadTest, FailingServersEndWithTheirStatus) {
    struct Case {
        int servers;
        const char* status;
    };
    const Case cases[] = {
        // The servers add up: a configuration appends to those held.
        {0, "METAR download is not available."},
        {1, "Downloading"},  // the request's own text
        {3, "METAR download failed on all servers."},
    };
    // The servers held grow from 0 to 1 to 4 over the rows. The code is -2 in each, even with no
    // server at all; only the text tells the cases apart.
    for (const Case& c : cases) {
        useServers(c.servers);
        client.transport.fileDownloads.assign(3, {-3, ""});
        CZylNetwork::startMetarDownload();
        EXPECT_EQ(CZylNetwork::getMetarStatus(nullptr), -2) << c.servers;
        EXPECT_EQ(status(), c.status) << c.servers;
        EXPECT_FALSE(fileExists()) << c.servers;
        EXPECT_TRUE(zyl.world.metarFilesLoaded.empty());
    }
}

TEST_F(MetarDownloadTest, ACancelStopsTheDownloadAndRemovesItsFile) {
    useServers(2);
    // Result 3 leaves the transfer running: the status stays 1 across a service and the partly
    // written file exists. The cancel then gives -1, which differs from the -2 of a failure.
    client.transport.fileDownloads = {{3, ""}};
    CZylNetwork::startMetarDownload();
    EXPECT_EQ(CZylNetwork::getMetarStatus(nullptr), 1);
    EXPECT_TRUE(fileExists());
    client.advance(1.0);
    service();
    EXPECT_EQ(CZylNetwork::getMetarStatus(nullptr), 1);

    // The end of the Internet connection cancels it.
    networkObject->shutdown();
    EXPECT_EQ(CZylNetwork::getMetarStatus(nullptr), -1);
    EXPECT_EQ(status(), "Download canceled.");
    EXPECT_FALSE(fileExists());
    EXPECT_FALSE(client.transport.fileDownloadActive);
}

TEST_F(MetarDownloadTest, AutomaticDownloadsComeAtOnceThenEveryInterval) {
    useServers(1);
    EXPECT_EQ(CZylNetwork::secondsToNextMetar(), -1.0f);
    client.transport.fileDownloads.assign(3, {5, "XZKR 201150Z 00000KT CAVOK 20/10 Q1020\n"});
    CZylNetwork::setAutoMetar(true);
    EXPECT_EQ(CZylNetwork::getMetarInterval(), 15);
    // The first service after switching on downloads at once and starts the interval: 15 minutes
    // are 900 seconds. At 899 nothing happens yet; two seconds later, at 901, the second download
    // comes.
    service();
    ASSERT_EQ(zyl.world.metarFilesLoaded.size(), 1u);
    EXPECT_FLOAT_EQ(CZylNetwork::secondsToNextMetar(), 900.0f);
    client.advance(899.0);
    service();
    EXPECT_EQ(zyl.world.metarFilesLoaded.size(), 1u);
    EXPECT_NEAR(CZylNetwork::secondsToNextMetar(), 1.0f, 0.01f);
    client.advance(2.0);
    service();
    EXPECT_EQ(zyl.world.metarFilesLoaded.size(), 2u);

    // A download that cannot start waits its interval too.
    CZylNetwork::setMetarInterval(0);
    EXPECT_EQ(CZylNetwork::getMetarInterval(), 1);
    client.transport.fileDownloads.clear();
    client.advance(61.0);
    service();
    service();
    EXPECT_EQ(client.transport.fileDownloadsStarted.size(), 3u);
}

}  // namespace
