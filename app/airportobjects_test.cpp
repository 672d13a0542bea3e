// The default situation's airport objects on the program's own data: the beacon, the windsock
// by runway 24 and the radio tower a mile out, each with the models our scripts make.
#include <gtest/gtest.h>

#include "app/testing/program_data_testing.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/models/modelmanager.h"
#include "core/sim/airportbeacon.h"
#include "core/sim/antenna.h"
#include "core/sim/windsock.h"
#include "support/tag.h"

namespace {

// Flies the default situation over three of the program's data folders, finds one object of each
// of three classes in the world, and checks their weather, models and size before measuring how
// far apart they stand. Each pointer is asserted before use, so a missing object ends the test
// there.
class DefaultAirportObjects : public ProgramDataFlight {
protected:
    DefaultAirportObjects() : ProgramDataFlight({"world", "models", "art"}) {}
};

TEST_F(DefaultAirportObjects, BeaconWindsockAndTowerStandAtZylvaneValley) {
    flyDefaultSituation();
    auto* beacon = findWorldObject<CAirportBeacon>();
    auto* sock = findWorldObject<CWindsock>();
    auto* tower = findWorldObject<CAntennaObject>();
    ASSERT_NE(beacon, nullptr);
    ASSERT_NE(sock, nullptr);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(beacon->getLensSequence(), 2);
    EXPECT_NE(beacon->weatherData(), nullptr);
    EXPECT_NE(sock->weatherData(), nullptr);

    CModelManager* socks = sock->dayModelManager();
    ASSERT_NE(socks, nullptr);
    for (const char* part : {"pole", "sck1", "sck2", "sck3", "sck4"}) {
        const int at = socks->findEntry(makeTag(part), 0);
        // Has to stop the test, since a negative index cast to unsigned below would become a huge
        // entry number.
        ASSERT_GE(at, 0) << part;
        EXPECT_NE(socks->entry(static_cast<std::uint32_t>(at))->model, nullptr) << part;
    }
    EXPECT_NEAR(sock->altitudeAboveGround(), 0.0, 0.5) << "the pole stands on the ground";
    SVector low, high;
    tower->getBoundingBox(low, high);
    EXPECT_NEAR(high.y - low.y, 500.0, 1.0) << "the lights spread over the tower's height";
    EXPECT_EQ(tower->flashNumber(), 3);

    const double out = greatCircleDistance(beacon->position(), tower->position());
    EXPECT_GT(out, 5000.0);
    EXPECT_LT(out, 7500.0);
    // The limit equals the tower's lower bound above, so passing both means the windsock is nearer
    // the beacon than the tower is.
    EXPECT_LT(greatCircleDistance(beacon->position(), sock->position()), 5000.0);
}

}  // namespace
