// The multiplayer client's world over a real situation: other pilots' vehicles placed and
// removed, the user's vehicle withdrawn when the situation takes it out.
#include "app/netseams.h"

#include <gtest/gtest.h>

#include <string>

#include "core/flight/airvehicle.h"
#include "core/net/netlines.h"
#include "core/net/networld.h"
#include "core/net/testing/fake_transport.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "app/windowseams.h"
#include "support/tag.h"
#include "ui/windows/windowsworld.h"

namespace {

// Runs each test over a real situation and a logged-on client with a fake transport. The client is
// a member, so it exists before SetUp and outlives TearDown.
class NetSeamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        startSituation();
        // A fatal failure here skips the test body, which uses the situation without checking it.
        ASSERT_NE(situation, nullptr);
        client.logOn();
        installNetworkSeams();
    }
    void TearDown() override {
        // The seams come out first, while the situation they read still exists.
        removeNetworkSeams();
        stopSituation();
    }
    // A vehicle another pilot flies, as the client's world made it.
    CModelObject* addRemote(std::uint32_t id) {
        // The id and the remote flag are set before the object joins the situation, and the tests
        // never delete it themselves.
        auto* object = new CModelObject;
        object->setRemoteId(id);
        object->setRemote(true);
        situation->addObject(object);
        return object;
    }

    ScopedNetClient client;
};

TEST_F(NetSeamsTest, ValuesPlaceAndTurnOnlyAVehicleOfAnotherPilot) {
    CModelObject* remote = addRemote(0x20);
    auto* local = new CModelObject;
    local->setRemoteId(0x21);  // the user's kind: an id, not remote
    situation->addObject(local);

    // The values below only point at these buffers, so they must last until the final
    // applyToRemote call.
    char posi[29], orie[7];
    SPosition p;
    p.latitude = 120000.0;
    p.altitude = 900.0;
    encodeNetPosition(p, posi);
    encodeNetAngles(0.0, 1.5, 0.0, orie);
    SNetValue values[3];
    values[0].tag = static_cast<std::int32_t>(makeTag("posi"));
    values[0].text = posi;
    values[1].tag = static_cast<std::int32_t>(makeTag("orie"));
    values[1].text = orie;
    // applyValues has no decoder for this tag; it is here to show that such a value does not stop
    // the other two from being applied.
    values[2].tag = static_cast<std::int32_t>(makeTag("bvel"));
    values[2].text = const_cast<char*>("1,2,3");
    ASSERT_TRUE(netWorld().applyToRemote(0x20, 3, values, false));
    EXPECT_DOUBLE_EQ(remote->position().latitude, 120000.0);
    // The angle has passed through a short text form, so it comes back only nearly equal.
    EXPECT_NEAR(remote->getAngularPosition().y, 1.5, 0.002);
    // The id 0x21 is in the world, but findRemote also asks for the remote flag, so nothing is
    // applied and the position stays unset.
    EXPECT_FALSE(netWorld().applyToRemote(0x21, 3, values, false));
    EXPECT_FALSE(local->position().isSet());

    // The object is still in the situation here; the mark alone makes findRemote refuse it.
    remote->markForDeletion();
    EXPECT_FALSE(netWorld().applyToRemote(0x20, 3, values, false)) << "on its way out";
}

TEST_F(NetSeamsTest, RemovingNetworkedObjectsKeepsOnlyTheirUsersVehicle) {
    CModelObject* a = addRemote(0x20);
    CModelObject* b = addRemote(0x30);
    // With id 0 and the remote flag cleared, this one is an ordinary object that must survive.
    CModelObject* plain = addRemote(0);
    plain->setRemote(false);
    const std::int32_t before = situation->objectCount();
    netWorld().removeNetworkedObjects();
    // Two fewer: a and b go, plain stays.
    EXPECT_EQ(situation->objectCount(), before - 2);
    EXPECT_FALSE(situation->containsObject(a));
    EXPECT_FALSE(situation->containsObject(b));
    EXPECT_TRUE(situation->containsObject(plain));
}

TEST_F(NetSeamsTest, TheUsersVehicleLeavingWithdrawsItsObject) {
    // Nothing here makes this the current user vehicle. Having an id without being remote is
    // enough for dropNetworkObject to treat it as the user's.
    auto* user = new CModelObject;
    user->setRemoteId(0x44);
    situation->addObject(user);
    dropNetworkObject(user);
    // The id goes out as eight hexadecimal digits, so 0x44 becomes 00000044.
    EXPECT_EQ(client.transport.takeTcpSent(), "DELOBJ 00000044\n");
    EXPECT_EQ(user->remoteId(), 0u);
    // Another pilot's vehicle leaving sends nothing.
    dropNetworkObject(addRemote(0x45));
    EXPECT_EQ(client.transport.takeTcpSent(), "");
}

TEST_F(NetSeamsTest, OnlyAnAirVehicleOfTheUserIsAnnounced) {
    // Puts the global back on every way out, including the early return of a failed ASSERT_TRUE,
    // so no later test sees this one's objects.
    struct PutBack {
        CWorldObject* previous = gCurrentObject;
        ~PutBack() { gCurrentObject = previous; }
    } putBack;
    auto* vehicle = new CAirVehicle;
    vehicle->setAircraftId("N5ZV");
    vehicle->setPosition(makePosition(120000.0, -300000.0, 1500.0));
    vehicle->setAngularPosition(SVector(0.1, 1.5, -0.2));
    situation->addObject(vehicle);
    CModelObject other;
    SNetVehicleState state;
    // A CModelObject that is no CAirVehicle fails the cast in userAirVehicle, so no state is
    // reported.
    gCurrentObject = &other;
    EXPECT_FALSE(netWorld().userVehicle(&state)) << "not an air vehicle";
    gCurrentObject = vehicle;
    ASSERT_TRUE(netWorld().userVehicle(&state));
    EXPECT_EQ(state.identity, vehicle);
    EXPECT_STREQ(state.tailNumber, "N5ZV");
    EXPECT_STREQ(state.fileName, "") << "no description";
    EXPECT_TRUE(state.position.equals(makePosition(120000.0, -300000.0, 1500.0)));
    // The state is copied without a text form in between, so the angle is exact here.
    EXPECT_DOUBLE_EQ(state.orientation[1], 1.5);
    EXPECT_EQ(state.networkId, 0u);
    netWorld().setUserNetworkId(0x77);
    EXPECT_EQ(vehicle->remoteId(), 0x77u);
}

TEST_F(NetSeamsTest, TheWindowsReadTheProgramsClient) {
    // The status window's reader is the object's own id.
    CWindowsWorld& windows = programWindowsWorld();
    CModelObject object;
    object.setRemoteId(0x1234);
    EXPECT_EQ(windows.networkObjectId(&object), 0x1234u);
    EXPECT_EQ(windows.networkObjectId(nullptr), 0u);
    // The METAR panel drives the client's download.
    const int savedInterval = CZylNetwork::getMetarInterval();
    // The interval belongs to the client as a whole, not to this test, so the old value is saved
    // above and restored below. The checks between are EXPECTs, which do not return early.
    windows.setMetarInterval(7);
    EXPECT_EQ(CZylNetwork::getMetarInterval(), 7);
    EXPECT_EQ(windows.getMetarInterval(), 7);
    CZylNetwork::setMetarInterval(savedInterval);
    EXPECT_EQ(windows.isMetarAvailable(), CZylNetwork::isMetarAvailable());
    EXPECT_EQ(windows.secondsToNextMetar(), CZylNetwork::secondsToNextMetar());
}

}  // namespace
