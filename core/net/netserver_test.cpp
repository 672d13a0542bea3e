// The client against the multiplayer server on this machine: it fetches the configuration,
// has its ping answered, logs on and announces an object the server gives an identifier; the
// program's client flies with another pilot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/net/mpserver/mpserver.h"
#include "core/net/mpserver/testing/test_client.h"
#include "core/net/netlines.h"
#include "core/net/testing/fake_world.h"
#include "platform/testing/wait_for.h"
#include "support/testing/scoped_seam.h"
#include "support/tag.h"

namespace {

std::uint32_t answeredRequest = 0;
std::uint32_t answeredObject = 0;
// Works as a plain function pointer, so it leaves its result in the two variables above. The cast
// holds only for kNetEventNewObject, the one event it is hooked to.
int keepAnswer(int, void*, void* data) {
    const auto* o = static_cast<SNetNewObject*>(data);
    answeredRequest = o->requestId;
    answeredObject = o->objectId;
    return 0;
}

TEST(NetWithServer, TheClientLogsOnToOurServerAndHasItsObjectCreated) {
    CNetwork::resetState();
    networkObject->init();
    CNetwork::setNick("Server Test");
    CMpServer server;
    CMpServer::Options options;
    // The real ports are known only after start, which is why the address below asks
    // server.httpPort().
    options.httpPort = options.tcpPort = options.udpPort = 0;
    options.contentFolder = ZYL_MPSERVER_CONTENT;
    ASSERT_TRUE(server.start(options));
    // Steps the server and the client in turn until done() holds or the wait runs out. Both live
    // on this thread, so a wait that stepped only one of them would never see an answer.
    const auto stepBoth = [&server](const auto& done) {
        return testwait::waitFor([&] {
            server.step();
            networkObject->service();
            return done();
        });
    };
    const std::string address = "127.0.0.1:" + std::to_string(server.httpPort()) + "/zyl2-pc-english-backend.txt";
    CNetwork::addMasterUrl(address.c_str());
    CNetwork::connectToInternet();
    // The count is tested first, so entry 0 is looked at only once it exists.
    ASSERT_TRUE(stepBoth([] { return CNetwork::getServerCount() > 0 && CNetwork::getServerList(0)->state == 3; }));
    EXPECT_GE(CNetwork::getServerList(0)->pingTime, 0.0f);

    CNetwork::connectToServer(0);
    // Checks both ends: the client's own status and the server's count of those logged on.
    ASSERT_TRUE(stepBoth([&] { return CNetwork::getServerStatus(nullptr) == 3 && server.loggedOnCount() == 1; }));

    // Cleared first, so that an answer left from an earlier run in the same process cannot satisfy
    // the wait.
    answeredRequest = answeredObject = 0;
    CNetwork::addEventHook(kNetEventNewObject, &keepAnswer, nullptr);
    // The announcement is built in three calls: the object, its values, the end. The 5 is the
    // client's own request number; the answer repeats it beside the identifier chosen by the
    // server.
    CNetwork::sendNewObject(makeTag("airv"), 5);
    CNetwork::addObjectText(makeTag("tail"), "N123");
    CNetwork::endObjectValues();
    ASSERT_TRUE(stepBoth([] { return answeredRequest == 5; }));
    EXPECT_NE(answeredObject, 0u);
    EXPECT_EQ(server.objectCount(), 1);

    CNetwork::logOffServer();
    ASSERT_TRUE(stepBoth([&] { return CNetwork::getServerStatus(nullptr) == 0 && server.loggedOnCount() == 0; }));
    networkObject->shutdown();
    server.stop();
    CNetwork::resetState();
}

// Given to the test client as alsoStep, so B is serviced while A waits. It reads networkObject at
// each call and so reaches the client current at that time.
void serviceClient() { networkObject->service(); }

// The program's client as pilot B, with a world of its own, and pilot A a plain client of the
// server: B downloads the METARs, each pilot sees the other's vehicle, and B's copy of A's
// follows A.
TEST(NetWithServer, TwoPilotsSeeEachOthersVehiclesAndTheirMovesAndTheMetarsArrive) {
    CMpServer server;
    CMpServer::Options options;
    options.httpPort = options.tcpPort = options.udpPort = 0;
    options.contentFolder = ZYL_MPSERVER_CONTENT;
    ASSERT_TRUE(server.start(options));
    char savedHost[sizeof masterHost];
    std::memcpy(savedHost, masterHost, sizeof masterHost);
    // No master URL is added in this test: the client is led to the local server by masterHost,
    // which must be set before client.init(). The saved bytes go back at the end.
    std::snprintf(masterHost, sizeof masterHost, "127.0.0.1:%u", server.httpPort());
    CNetwork::resetState();
    CNetwork* const savedNetwork = networkObject;
    // Declared before the seam and the client, so it is destroyed after both.
    CFakeNetWorld world;
    const ScopedSeam<CNetWorld> worldSeam(setNetWorld, &world);
    {
        CZylNetwork client;
        client.init();
        CNetwork::setNick("Pilot B");
        TestClient a(server, "Pilot_A");
        a.alsoStep = &serviceClient;
        // Gives up after 4000 pumps of A. The condition is evaluated once more for the result, so
        // it must be one that stays true.
        const auto until = [&a](const auto& done) {
            for (int i = 0; i < 4000 && !done(); ++i) a.pump();
            return done();
        };
        CNetwork::connectToInternet();
        ASSERT_TRUE(until([] { return CNetwork::getServerCount() > 0 && CNetwork::getServerList(0)->state == 3; }));
        // The METARs come over HTTP into the file the weather reads.
        ASSERT_TRUE(CZylNetwork::isMetarAvailable());
        CZylNetwork::startMetarDownload();
        // Waits for the end of state 1, not for state 2, so a failed download ends the wait at
        // once and shows in the next check.
        ASSERT_TRUE(until([] { return CZylNetwork::getMetarStatus(nullptr) != 1; }));
        EXPECT_EQ(CZylNetwork::getMetarStatus(nullptr), 2);
        ASSERT_EQ(world.metarFilesLoaded.size(), 1u);
        EXPECT_NE(world.metarFilesLoaded[0].find("XZVA"), std::string::npos);
        EXPECT_NE(world.metarFilesLoaded[0].find("XZKR"), std::string::npos);
        CNetwork::connectToServer(0);
        // A nonzero identifier means that the server has answered the announcement of B's vehicle.
        ASSERT_TRUE(until([&world] { return world.user.networkId != 0; }));

        // A hears of B's vehicle with its values.
        a.logOn();
        char id[9], posi[29];
        std::snprintf(id, sizeof id, "%08X", static_cast<unsigned>(world.user.networkId));
        encodeNetPosition(world.user.position, posi);
        std::string announced = a.waitFor("<");
        EXPECT_NE(announced.find(std::string("NEWOBJ aveh ") + id), std::string::npos) << announced;
        const std::string values = a.waitFor("OBJVAL");
        // Matches the start of the line only; more values may follow the position.
        EXPECT_EQ(values.rfind("OBJVAL tail N172ZV vehf trainer.nfo vtyp 1 posi " + std::string(posi), 0), 0u) << values;

        // B's world makes A's vehicle and moves it when A moves.
        SPosition p;
        p.latitude = 120000.0;
        p.longitude.value = -300100.0;
        p.altitude = 1000.0;
        encodeNetPosition(p, posi);
        // The 00000001 is A's request number. The server's answer brings the identifier that both
        // pilots use from then on, read as hexadecimal: "0000001A" would be 26.
        a.send("NEWOBJ aveh 00000001");
        a.send(std::string("OBJVAL tail N1A vehf trainer.nfo vtyp 1 posi ") + posi + " end");
        const std::string answer = a.waitFor("NEWOBJ ");
        char remote[9];
        ASSERT_EQ(std::sscanf(answer.c_str(), "NEWOBJ aveh %8s", remote), 1) << answer;
        const std::uint32_t remoteId = static_cast<std::uint32_t>(std::stoul(remote, nullptr, 16));
        // Uses count because indexing with [] would itself create the entry being waited for.
        ASSERT_TRUE(until([&] { return world.remotes.count(remoteId) == 1; }));
        EXPECT_EQ(world.remotes[remoteId].fileName, "trainer.nfo");
        EXPECT_LT(greatCircleDistance(world.remotes[remoteId].position, p), 1.0);

        p.latitude += 1.0;
        p.altitude = 1100.0;
        encodeNetPosition(p, posi);
        // OBJCHG names the object and the next line carries only the changed value; the tail and
        // file name are not repeated.
        a.send(std::string("OBJCHG ") + remote);
        a.send(std::string("OBJVAL posi ") + posi + " end");
        ASSERT_TRUE(until([&] { return world.remotes[remoteId].changes == 1; }));
        // The limit is about 0.01 of latitude, since 1 / 101.27 is 0.0099. A copy still at the old
        // place would be off by 1.0, giving 101.27.
        EXPECT_LT(std::fabs(world.remotes[remoteId].position.latitude - p.latitude) * 101.27, 1.0);
        EXPECT_NEAR(world.remotes[remoteId].position.altitude, 1100.0, 1.0);

        // B's move reaches A; A's leaving removes its vehicle from B's world.
        world.moveUser(50.0);
        char nodeB[9];
        encodeNetAddress(CNetwork::getNodeAddress(), nodeB);
        EXPECT_EQ(a.waitFor("<"), std::string("<") + nodeB + " =Pilot_B OBJCHG " + id);
        a.send("quit");
        // The entry stays in the fake world with its mark set, so it can still be looked up.
        ASSERT_TRUE(until([&] { return world.remotes[remoteId].marked; }));

        // Logging off needs the server and A still running, because until() drives the exchange
        // through A's pump.
        CNetwork::logOffServer();
        until([] { return CNetwork::getServerStatus(nullptr) == 0; });
        client.shutdown();
        CZylNetwork::resetZylState();
    }
    // Put back only after the block has destroyed the client.
    networkObject = savedNetwork;
    std::memcpy(masterHost, savedHost, sizeof masterHost);
    server.stop();
    CNetwork::resetState();
}

}  // namespace
