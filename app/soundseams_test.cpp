#include "app/soundseams.h"

#include <gtest/gtest.h>

#include "core/math/position.h"
#include "core/sim/modelobject.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundengine.h"

namespace {

class ScopedFlightSoundSeams {
public:
    ScopedFlightSoundSeams() : previous_(flightSoundServices()) { installFlightSoundSeams(); }
    ~ScopedFlightSoundSeams() { setFlightSoundServices(previous_); }
    ScopedFlightSoundSeams(const ScopedFlightSoundSeams&) = delete;
    ScopedFlightSoundSeams& operator=(const ScopedFlightSoundSeams&) = delete;

private:
    SFlightSoundServices previous_;
};

TEST(FlightSoundSeams, TheEngineSeesTheCurrentObjectWhereItIsAndACameralessObjectFromInside) {
    ScopedFlightSoundSeams seams;
    const SFlightSoundServices& s = flightSoundServices();
    CModelObject object;
    object.setPosition(makePosition(1000.0, -2000.0, 350.0));
    CWorldObject* const previousCurrent = gCurrentObject;
    gCurrentObject = &object;
    EXPECT_EQ(s.currentObject(), &object);
    gCurrentObject = previousCurrent;
    SPosition at;
    ASSERT_TRUE(s.objectPosition(&object, at));
    EXPECT_TRUE(at.equals(makePosition(1000.0, -2000.0, 350.0)));
    EXPECT_FALSE(s.viewedFromOutside(&object)) << "without a camera nothing views it from outside";
    CWorldObject plain;
    EXPECT_FALSE(s.viewedFromOutside(&plain));
    // The audio panel's marker tones go to the vehicle by name.
    EXPECT_EQ(s.playVehicleEffect, &playVehicleEffectNamed);
    EXPECT_EQ(s.stopVehicleEffect, &stopVehicleEffectNamed);
}

}  // namespace
