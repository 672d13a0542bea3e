// Another pilot's trainer made from the program's own description: the lighter traffic form
// keeps no cockpit, fuel or subsystems but one comm radio, so preparing it asks for no wing.
#include <gtest/gtest.h>

#include "app/testing/program_data_testing.h"
#include "core/flight/airplane.h"
#include "core/radio/commradio.h"
#include "core/radio/radiomanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

class RemoteVehicle : public DefaultFlightWithParts {};

TEST_F(RemoteVehicle, AnotherPilotsTrainerJoinsWithOneCommRadioAndNothingElse) {
    ScopedFatalCatcher fatal;
    CWorldObject* made = nullptr;
    ASSERT_NO_THROW(made = situation->createRemoteVehicle(nullptr, 0x2A, "world\\zylhawk.nfo", 0));
    auto* airplane = dynamic_cast<CAirplane*>(made);
    ASSERT_NE(airplane, nullptr);
    EXPECT_TRUE(airplane->isRemote());
    EXPECT_EQ(airplane->getAeroModel(), nullptr);
    EXPECT_EQ(airplane->cockpitManager(), nullptr);
    EXPECT_EQ(airplane->fuelManager(), nullptr);
    EXPECT_EQ(airplane->portManager(), nullptr);
    EXPECT_EQ(airplane->blackBoxRecorder(), nullptr);
    auto* radios = dynamic_cast<CRadioManager*>(airplane->radioManager());
    ASSERT_NE(radios, nullptr);
    ASSERT_EQ(radios->radios().count(), 1u);
    EXPECT_NE(dynamic_cast<CCommRadio*>(radios->radios().first()), nullptr);

    // The user's own trainer keeps everything.
    auto* own = dynamic_cast<CAirplane*>(userVehicle());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->getAeroModel(), nullptr);
    EXPECT_NE(own->cockpitManager(), nullptr);

    // It steps with the world and goes with it.
    ASSERT_NO_THROW(for (int i = 0; i < 5; ++i) situation->simulate());
    situation->removeObject(airplane, 1);
}

}  // namespace
