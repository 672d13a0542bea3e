// Test support for the voice pool and the sample cache: an engine state that plays to an open
// (pretend) stereo device at 8,000 Hz, a fresh cache, and sound files written into a temporary
// program folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/sound/jexa.h"
#include "core/sound/samplecache.h"
#include "core/sound/soundobjects.h"
#include "core/sound/testing/wave_files.h"
#include "platform/testing/temp_folder.h"

namespace soundobjectstesting {

// A mono 16-bit file of the given samples.
inline std::string wave16(std::uint32_t rate, const std::vector<std::int16_t>& samples) {
    using namespace wavetesting;
    std::string data;
    for (std::int16_t s : samples) putWord(data, static_cast<std::uint16_t>(s));
    return riff(chunk("fmt ", formatContent(1, 1, rate, rate * 2, 16)) + chunk("data", data));
}

inline std::string steadyWave(std::uint32_t rate, int samples, std::int16_t value = 16384) {
    return wave16(rate, std::vector<std::int16_t>(samples, value));
}

class SoundObjectsTest : public ::testing::Test {
protected:
    static constexpr int kRate = 8000;

    void SetUp() override {
        JEXA::resetState();
        JEXA::State& st = JEXA::state();
        st.deviceOpen = 1;
        st.outRate = kRate;
        st.outBits = 16;
        st.speakerCfg = JEXA::STEREO;
        st.mixChannels = 2;
        JEXA::initVoicePool();
        ASSERT_EQ(JEXA::createSampleCache(kArena), 1);
    }

    void TearDown() override {
        JEXA::stopEverything();
        JEXA::setSampleCacheGrowthLimit(0);
        JEXA::destroySampleCache();
        JEXA::state().deviceOpen = 0;
        JEXA::resetState();
    }

    void writeSound(const std::string& name, const std::string& bytes) const { folder.write("sound/" + name, bytes); }

    static constexpr std::size_t kArena = 1 << 20;
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
};

}  // namespace soundobjectstesting
