#include "core/sound/mixpass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/sound/jexa.h"
#include "core/sound/testing/jexa_testing.h"

namespace {

// A voice that adds a constant into its block and notes how it was mixed.
struct ConstantVoice : JEXA::MixVoice {
    bool active = true;
    float delay = 0.0f;
    float duck = 1.0f;
    int priority = 1000;
    float loudness = 1.0f;
    int poolIndex = 0;
    int kind = 1;
    std::uintptr_t sampleKey = 0;
    float value = 0.0f;
    bool audible = true;
    int heard = 0;
    int advanced = 0;
    JEXA::RingSpan lastSpan;

    bool mixActive() const override { return active; }
    float mixStartDelay() const override { return delay; }
    float mixDuckFactor() const override { return duck; }
    int mixPriority() const override { return priority; }
    bool mixUpdate(float, float) override { return audible; }
    float mixLoudness() const override { return loudness; }
    int mixPoolIndex() const override { return poolIndex; }
    int mixKind() const override { return kind; }
    std::uintptr_t mixSampleKey() const override { return sampleKey; }
    void mixRender(const JEXA::RingSpan& span, bool silent) override {
        lastSpan = span;
        if (silent) {
            ++advanced;
            return;
        }
        ++heard;
        const int floats = span.frames * JEXA::state().mixChannels;
        for (int i = 0; i < floats; ++i) span.block[i] += value;
    }
};

std::vector<ConstantVoice>* gListedVoices = nullptr;

int listTestVoices(JEXA::MixVoice** out, int max) {
    int n = 0;
    for (auto& v : *gListedVoices)
        if (n < max) out[n++] = &v;
    return n;
}

class MixPass : public ::testing::Test {
protected:
    void SetUp() override {
        gListedVoices = &voices;
        JEXA::setVoiceLister(listTestVoices);
    }
    void TearDown() override { gListedVoices = nullptr; }

    void open(int bits, int rate, int speakers) {
        ASSERT_EQ(1, JEXA::openDefaultDevice());
        ASSERT_EQ(1, JEXA::setOutputFormat(bits, rate, speakers));
        output.assign(static_cast<std::size_t>(JEXA::state().bytesPerBlock), 0x55);
    }
    const std::int16_t* samples16() const { return reinterpret_cast<const std::int16_t*>(output.data()); }

    ScopedJexaEngine engine;
    std::vector<ConstantVoice> voices;
    std::vector<std::uint8_t> output;
};

}  // namespace

TEST_F(MixPass, WithoutVoicesABlockIsSilenceAndDuckingReturnsToFull) {
    for (int bits : {8, 16}) {
        open(bits, 22050, JEXA::STEREO);
        voices.assign(1, ConstantVoice{});
        voices[0].duck = 0.25f;
        JEXA::mixBlock(output.data());
        EXPECT_FLOAT_EQ(0.25f, JEXA::listener().ducking);
        voices.clear();
        JEXA::mixBlock(output.data());
        EXPECT_FLOAT_EQ(1.0f, JEXA::listener().ducking);
        for (std::uint8_t b : output) ASSERT_EQ(bits == 8 ? 0x80 : 0, b) << bits;
        JEXA::closeDevice();
    }
}

TEST_F(MixPass, TheSixteenLoudestOfTwentyAreHeardAndTheRestOnlyAdvance) {
    open(16, 22050, JEXA::STEREO);
    voices.resize(20);
    for (int i = 0; i < 20; ++i) {
        voices[i].poolIndex = i;
        voices[i].loudness = static_cast<float>((i * 7) % 20);  // every loudness once, shuffled
        voices[i].value = 1.0f / 32768;
    }
    JEXA::mixBlock(output.data());
    int heard = 0;
    for (const auto& v : voices) {
        EXPECT_EQ(1, v.heard + v.advanced);
        EXPECT_EQ(v.loudness >= 4.0f, v.heard == 1) << v.loudness;
        heard += v.heard;
    }
    EXPECT_EQ(16, heard);
    EXPECT_EQ(16, samples16()[0]);
    EXPECT_EQ(16, samples16()[1]);
}

TEST_F(MixPass, TheTopPriorityIsMixedFirstHoweverQuiet) {
    open(16, 22050, JEXA::STEREO);
    voices.resize(17);
    for (int i = 0; i < 17; ++i) {
        voices[i].poolIndex = i;
        voices[i].loudness = 2.0f;
    }
    voices[5].priority = JEXA::topPriority;
    voices[5].loudness = 0.01f;
    voices[9].priority = 999;  // a lower number goes before the default's
    voices[9].loudness = 0.02f;
    JEXA::MixVoice* chosen[JEXA::maxMixVoices];
    ASSERT_EQ(16, JEXA::collectVoices(chosen));
    // Chosen: the top priority, the lower number, then the loudest by place in the pool.
    std::vector<int> kept;
    for (int i = 0; i < 16; ++i) kept.push_back(static_cast<ConstantVoice*>(chosen[i])->poolIndex);
    EXPECT_EQ(3, voices[5].mixClass);
    EXPECT_NE(std::find(kept.begin(), kept.end(), 5), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), 9), kept.end());
    EXPECT_EQ(std::find(kept.begin(), kept.end(), 16), kept.end()) << "the last in the pool drops out";
}

TEST_F(MixPass, VoicesStartingLaterOrInaudibleOnlyAdvanceAndDoNotDuck) {
    open(16, 22050, JEXA::MONO);
    voices.resize(3);
    voices[0].delay = 1.0f;
    voices[0].duck = 0.1f;
    voices[1].audible = false;
    voices[2].active = false;
    JEXA::mixBlock(output.data());
    EXPECT_EQ(1, voices[0].advanced);
    EXPECT_EQ(1, voices[1].advanced);
    EXPECT_EQ(0, voices[2].heard + voices[2].advanced);
    EXPECT_FLOAT_EQ(1.0f, JEXA::listener().ducking);
}

TEST_F(MixPass, KeptVoicesOfOneSampleMixOneAfterAnother) {
    open(16, 22050, JEXA::STEREO);
    voices.resize(5);
    const std::uintptr_t keys[5] = {30, 10, 30, 20, 10};
    for (int i = 0; i < 5; ++i) {
        voices[i].poolIndex = i;
        voices[i].sampleKey = keys[i];
        voices[i].loudness = 5.0f - i;
    }
    voices[4].kind = 0;
    JEXA::MixVoice* chosen[JEXA::maxMixVoices];
    ASSERT_EQ(5, JEXA::collectVoices(chosen));
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) order.push_back(static_cast<ConstantVoice*>(chosen[i])->poolIndex);
    EXPECT_EQ((std::vector<int>{4, 1, 3, 0, 2}), order);
}

TEST_F(MixPass, VoicesWriteAheadAcrossTheRingEnd) {
    open(16, 22050, JEXA::STEREO);
    voices.resize(1);
    const JEXA::State& st = JEXA::state();
    const int frames = st.framesPerBlock;
    const int ahead = 3 * 22050 + frames;
    for (int pass = 1; pass <= st.ringBlocks; ++pass) {
        JEXA::mixBlock(output.data());
        const JEXA::RingSpan& span = voices[0].lastSpan;
        const int write = pass % st.ringBlocks;
        EXPECT_EQ(st.ring + static_cast<std::size_t>(write) * frames * 2, span.block);
        EXPECT_EQ(frames * (st.ringBlocks - write), span.framesToEnd);
        if (span.framesToEnd < ahead) {
            EXPECT_EQ(st.ring, span.wrap) << pass;
            EXPECT_EQ(ahead - span.framesToEnd, span.wrapFrames);
        } else {
            EXPECT_EQ(nullptr, span.wrap) << pass;
        }
    }
}

TEST_F(MixPass, TheWideStereoDelayCarriesTheRightChannelAcrossBlocksAndTheRingEnd) {
    open(16, 22050, JEXA::STEREO);
    JEXA::state().wideStereoDelay = 0.02f;
    const int delay = 441;
    voices.resize(1);
    const JEXA::State& st = JEXA::state();
    std::int16_t previous = 0;
    for (int pass = 1; pass <= st.ringBlocks + 2; ++pass) {
        // Each pass adds a new level; the ring's earlier blocks are cleared as they recycle.
        voices[0].value = static_cast<float>(pass % 100) / 128.0f;
        JEXA::mixBlock(output.data());
        const std::int16_t level = static_cast<std::int16_t>((pass % 100) * 256);
        ASSERT_EQ(level, samples16()[0]) << pass;
        ASSERT_EQ(previous, samples16()[1]) << "right of frame 0 is " << delay << " frames old, pass " << pass;
        ASSERT_EQ(level, samples16()[2 * delay + 1]) << pass;
        previous = level;
    }
}

TEST_F(MixPass, MonoIgnoresTheWideStereoDelay) {
    open(16, 22050, JEXA::MONO);
    JEXA::state().wideStereoDelay = 0.02f;
    voices.resize(1);
    voices[0].value = 0.5f;
    JEXA::mixBlock(output.data());
    for (int i = 0; i < JEXA::state().framesPerBlock; ++i) ASSERT_EQ(16384, samples16()[i]) << i;
}

TEST_F(MixPass, TheListenerFollowsItsBaseAndTurnsVectorsIntoItsFrame) {
    double origin[3] = {100, 200, 300};
    JEXA::setListenerPosition(origin, 1, 2, 3);
    JEXA::setListenerOrientation(nullptr, 0, M_PI / 2, 0);
    voices.resize(1);
    JEXA::MixVoice* chosen[JEXA::maxMixVoices];
    JEXA::collectVoices(chosen);
    EXPECT_DOUBLE_EQ(101, JEXA::listener().position.value[0]);
    origin[2] = 1000;
    JEXA::collectVoices(chosen);
    EXPECT_DOUBLE_EQ(1003, JEXA::listener().position.value[2]);

    const struct {
        double v[3];
        double expected[3];
    } cases[] = {
        {{1, 0, 0}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}},
        {{0, 0, 1}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        double out[3];
        JEXA::toListenerSpace(c.v, out);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.expected[i], out[i], 1e-6) << i;
    }
    float m[9];
    JEXA::buildListenerMatrix(0.3, -0.7, 1.1, m);
    // A rotation: rows of unit length and at right angles.
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(1.0, m[r * 3] * m[r * 3] + m[r * 3 + 1] * m[r * 3 + 1] + m[r * 3 + 2] * m[r * 3 + 2], 1e-6);
        const int s = (r + 1) % 3;
        EXPECT_NEAR(0.0, m[r * 3] * m[s * 3] + m[r * 3 + 1] * m[s * 3 + 1] + m[r * 3 + 2] * m[s * 3 + 2], 1e-6);
    }
}

TEST_F(MixPass, PlayedOutputCarriesTheMixedVoices) {
    open(16, 22050, JEXA::STEREO);
    voices.resize(1);
    voices[0].value = 0.25f;
    ASSERT_EQ(1, JEXA::startOutput());
    const int frames = JEXA::state().framesPerBlock;
    engine.host.advance(frames * 6);
    const auto bytes = engine.host.captured();
    ASSERT_EQ(static_cast<std::size_t>(frames) * 6 * 4, bytes.size());
    const auto* played = reinterpret_cast<const std::int16_t*>(bytes.data());
    // The prefilled blocks play at once; later ones once the mixer thread filled them.
    for (int i = 0; i < frames * 4 * 2; ++i) ASSERT_EQ(8192, played[i]) << i;
}
