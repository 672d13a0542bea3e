#include "core/sound/soundengine.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(SoundEngine, SoundsFromMemoryNeedANameSamplesAWidthAndARate) {
    const std::int16_t samples[4] = {};
    const struct {
        const char* label;
        const char* name;
        const void* data;
        std::int32_t count;
        int bits;
        std::int32_t rate;
        bool accepted;
    } cases[] = {
        {"16 bits", "radio1.wav", samples, 4, 16, 22050, true},
        {"8 bits at the lowest rate", "radio1.wav", samples, 4, 8, 4000, true},
        {"the highest rate", "radio1.wav", samples, 4, 16, 60000, true},
        {"12 bits", "radio1.wav", samples, 4, 12, 22050, false},
        {"rate too low", "radio1.wav", samples, 4, 16, 3999, false},
        {"rate too high", "radio1.wav", samples, 4, 16, 60001, false},
        {"no samples", "radio1.wav", samples, 0, 16, 22050, false},
        {"no data", "radio1.wav", nullptr, 4, 16, 22050, false},
        {"no name", "", samples, 4, 16, 22050, false},
    };
    CSoundEngine silent;
    for (const auto& c : cases)
        EXPECT_EQ(silent.registerSoundFromMemory(c.name, c.data, c.count, c.bits, c.rate, 0, 0, 0), c.accepted)
            << c.label;
    // The silent engine plays nothing, so no voice ever sounds.
    EXPECT_EQ(silent.playSoundByName("radio1.wav"), 0);
    EXPECT_FALSE(silent.isVoiceSounding(0));
    CFlightSoundEngine flight;
    EXPECT_FALSE(flight.atcVoicesOn());
}
