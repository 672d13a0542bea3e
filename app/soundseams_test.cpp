/*
 * Questions the program's sound world through its interface: a model object without a camera
 * stands in for position, current object and view, and a recording vehicle catches the named
 * effects.
 */
#include "app/soundseams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/math/position.h"
#include "core/sim/modelobject.h"
#include "core/sim/vehicle.h"
#include "core/sim/worldobject.h"
#include "core/sound/soundengine.h"
#include "support/tag.h"

namespace {

// A vehicle that keeps the effects its sound set is asked to start and stop.
class CEffectVehicle : public CVehicle {
public:
    CEffectVehicle() : CVehicle("plan") {}
    void playVehicleEffect(std::uint32_t tag) override { played.push_back(tag); }
    void stopVehicleEffect(std::uint32_t tag) override { stopped.push_back(tag); }
    std::vector<std::uint32_t> played, stopped;
};

TEST(FlightSoundSeams, TheEngineSeesTheCurrentObjectWhereItIsAndACameralessObjectFromInside) {
    CFlightSoundWorld& s = programFlightSoundWorld();
    CModelObject object;
    object.setPosition(makePosition(1000.0, -2000.0, 350.0));
    CWorldObject* const previousCurrent = gCurrentObject;
    // The object is a local, so the global is put back before the ASSERT below can leave the test
    // early with the pointer dangling.
    gCurrentObject = &object;
    EXPECT_EQ(s.currentObject(), &object);
    gCurrentObject = previousCurrent;
    SPosition at;
    ASSERT_TRUE(s.objectPosition(&object, at));
    EXPECT_TRUE(at.equals(makePosition(1000.0, -2000.0, 350.0)));
    EXPECT_FALSE(s.viewedFromOutside(&object)) << "without a camera nothing views it from outside";
    CWorldObject plain;
    // This object fails the cast to a model object, a different path to the same answer as the
    // cameraless model above.
    EXPECT_FALSE(s.viewedFromOutside(&plain));
    // The audio panel's marker tones go to the vehicle by name.
    CEffectVehicle vehicle;
    s.playVehicleEffect(&vehicle, "outr", 0);
    s.stopVehicleEffect(&vehicle, "outr");
    // Whole vectors are compared, so a repeated or extra tag fails too.
    EXPECT_EQ(vehicle.played, std::vector<std::uint32_t>{makeTag("outr")});
    EXPECT_EQ(vehicle.stopped, std::vector<std::uint32_t>{makeTag("outr")});
}

}  // namespace
