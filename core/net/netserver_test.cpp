// The client against the multiplayer server on this machine: it fetches the configuration,
// has its ping answered, logs on and announces an object the server gives an identifier.
#include <gtest/gtest.h>

#include <string>

#include "core/net/mpserver/mpserver.h"
#include "core/net/netlines.h"
#include "platform/testing/wait_for.h"
#include "support/tag.h"

namespace {

std::uint32_t answeredRequest = 0;
std::uint32_t answeredObject = 0;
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
    options.httpPort = options.tcpPort = options.udpPort = 0;
    options.contentFolder = ZYL_MPSERVER_CONTENT;
    ASSERT_TRUE(server.start(options));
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
    ASSERT_TRUE(stepBoth([] { return CNetwork::getServerCount() > 0 && CNetwork::getServerList(0)->state == 3; }));
    EXPECT_GE(CNetwork::getServerList(0)->pingTime, 0.0f);

    CNetwork::connectToServer(0);
    ASSERT_TRUE(stepBoth([&] { return CNetwork::getServerStatus(nullptr) == 3 && server.loggedOnCount() == 1; }));

    answeredRequest = answeredObject = 0;
    CNetwork::addEventHook(kNetEventNewObject, &keepAnswer, nullptr);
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

}  // namespace
