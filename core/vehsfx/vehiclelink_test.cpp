#include "core/vehsfx/vehiclelink.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/base/stream.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/vehsfx/testing/sfx_testing.h"
#include "core/vehsfx/vehsfx.h"

namespace {

struct ScopedVehicleSfxMaker {
    ScopedVehicleSfxMaker() : previous(vehicleSoundSetMaker()) { setVehicleSoundSetMaker(&makeVehicleSoundSet); }
    ~ScopedVehicleSfxMaker() { setVehicleSoundSetMaker(previous); }
    VehicleSoundSetMaker previous;
};

// A ground vehicle gets the base set, reads what the link gives of it, and plays its
// touchdown through the flight engine's key: the vehicle itself.
TEST(VehicleSfxLink, AVehicleReadingItsDescriptionGetsADrivenSet) {
    ScopedVehicleSfxMaker maker;
    CRecordingSfxSound sound;
    CVehicle vehicle("plan");
    std::string text = "<bgno>\n<sfxd>\nzzzz\nmissing.sfx\n<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 1, CStream::kTextMode);
    vehicle.readFrom(in, 1);
    auto* link = dynamic_cast<CVehicleSfxLink*>(vehicle.soundSet());
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->set(), nullptr);
    EXPECT_FALSE(link->isAirVehicle());
    EXPECT_EQ(link->engineCount(), -1);
    EXPECT_EQ(link->soundObject(), static_cast<const CWorldObject*>(&vehicle));
    CWorldObject* previous = gCurrentObject;
    gCurrentObject = &vehicle;
    EXPECT_TRUE(link->isCurrentObject());
    vehicle.updateSounds();  // no names: nothing plays, nothing breaks
    gCurrentObject = previous;
    EXPECT_TRUE(sound.started.empty());
}

}  // namespace
