#include "core/vehsfx/sfxports.h"

#include <gtest/gtest.h>

#include "core/sound/testing/flight_sound_testing.h"

namespace {

// The forwarding port asks the flight engine's own switches, not the core's category bits.
TEST(SfxSoundPort, SwitchesAreTheFlightEnginesOwn) {
    CScopedFlightSoundEngine engine;
    engine.cockpitSounds = 0;
    engine.environmentSounds = 1;
    EXPECT_FALSE(sfxSound().isCockpitSoundEnabled());
    EXPECT_TRUE(sfxSound().isEnvironmentSoundEnabled());
    engine.cockpitSounds = 1;
    engine.environmentSounds = 0;
    EXPECT_TRUE(sfxSound().isCockpitSoundEnabled());
    EXPECT_FALSE(sfxSound().isEnvironmentSoundEnabled());
    // Nothing plays without a name.
    EXPECT_EQ(sfxSound().playObjectSound("", nullptr, 3, 0), 0u);
}

}  // namespace
