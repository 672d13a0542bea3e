/*
 * Checks the mixing pass with voices of a constant level: a test opens a format, adds voices, runs
 * mixBlock or collectVoices, and compares exact samples or the chosen order. A voice adds value
 * times gain, so at full gain a 16-bit sample is value * 32768, such as 16384 for 0.5. Each voice
 * counts its heard and its silent renders apart, which shows how the pass treated it. TearDown
 * empties the pool so that one test's voices do not reach the next.
 */
#include "core/sound/mixpass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/sound/jexa.h"
#include "core/sound/soundobjects.h"
#include "core/sound/testing/jexa_testing.h"

namespace {

// An effect voice that adds a constant at its gains (the echo taps' too) and counts how it
// was mixed.
struct ConstantSound : SOUND_SFX {
    float value = 0.0f;
    int heard = 0;
    int advanced = 0;

    // Adds to the block instead of assigning, because other voices and echoes share it. It returns
    // 1 on both paths, so the voice does not report an end by itself.
    int render(float* out, int frames, int silent) override {
        if (silent) {
            ++advanced;
            return 1;
        }
        ++heard;
        if (JEXA::state().mixChannels == 1) {
            for (int k = 0; k < frames; ++k) out[k] += value * gains[2];
        } else {
            for (int k = 0; k < frames; ++k) {
                out[2 * k] += value * gains[0];
                out[2 * k + 1] += value * gains[1];
            }
        }
        return 1;
    }
    void saveMixState(SoundChannelState&) override {}
    void restoreMixState(const SoundChannelState&) override {}
    void release() override {}
};

class MixPass : public ::testing::Test {
protected:
    // Every voice a test made goes back to the pool, idle ones too.
    void TearDown() override {
        for (SOUND* v = JEXA::activeVoices(); v; v = v->next) v->active = 1;
        JEXA::stopEverything();
    }

    void open(int bits, int rate, int speakers) {
        ASSERT_EQ(1, JEXA::openDefaultDevice());
        ASSERT_EQ(1, JEXA::setOutputFormat(bits, rate, speakers));
        // The fill byte is neither the 8-bit nor the 16-bit silence, so a block that was not
        // written would show.
        output.assign(static_cast<std::size_t>(JEXA::state().bytesPerBlock), 0x55);
    }
    // A voice heard alike from everywhere at `volume`, of the default priority.
    ConstantSound* addVoice(float value, float volume = 1.0f) {
        auto* v = JEXA::newVoice<ConstantSound>();
        EXPECT_NE(nullptr, v);
        v->kind = SOUND::kEffect;
        v->active = 1;
        v->flags = kSoundNonPositional;
        v->priority = JEXA::kDefaultVoicePriority;
        v->value = value;
        v->volume = v->volumeTarget = volume;
        return v;
    }
    const std::int16_t* samples16() const { return reinterpret_cast<const std::int16_t*>(output.data()); }

    ScopedJexaEngine engine;
    std::vector<std::uint8_t> output;
};

}  // namespace

TEST_F(MixPass, WithoutVoicesABlockIsSilenceAndDuckingReturnsToFull) {
    for (int bits : {8, 16}) {
        open(bits, 22050, JEXA::STEREO);
        ConstantSound* v = addVoice(0.0f);
        v->ducking = 0.25f;
        JEXA::mixBlock(output.data());
        // With the default rate of 1 the level covers the whole distance in one pass: 1 + 1 *
        // (0.25 - 1) = 0.25.
        EXPECT_FLOAT_EQ(0.25f, JEXA::listener().ducking);
        JEXA::stopEverything();
        JEXA::mixBlock(output.data());
        EXPECT_FLOAT_EQ(1.0f, JEXA::listener().ducking);
        // Unsigned 8-bit samples rest at 0x80, signed 16-bit ones at 0.
        for (std::uint8_t b : output) ASSERT_EQ(bits == 8 ? 0x80 : 0, b) << bits;
        JEXA::closeDevice();
    }
}

TEST_F(MixPass, TheSixteenLoudestOfTwentyAreHeardAndTheRestOnlyAdvance) {
    open(16, 22050, JEXA::STEREO);
    std::vector<ConstantSound*> voices;
    // 7 and 20 share no factor, so (i * 7) % 20 takes each value from 0 to 19 once. The volumes
    // run from 0.05 to 0.24 in shuffled order, which keeps creation order from passing for
    // loudness.
    for (int i = 0; i < 20; ++i) voices.push_back(addVoice(1.0f / 32768, 0.05f + 0.01f * ((i * 7) % 20)));
    JEXA::mixBlock(output.data());
    int heard = 0;
    for (const ConstantSound* v : voices) {
        // Each voice is rendered exactly once per pass, either heard or silent.
        EXPECT_EQ(1, v->heard + v->advanced);
        // The four quietest, 0.05 to 0.08, miss the limit of sixteen. The bound lies between 0.08
        // and 0.09, so float rounding cannot move a voice across it.
        EXPECT_EQ(v->volume >= 0.089f, v->heard == 1) << v->volume;
        heard += v->heard;
    }
    EXPECT_EQ(16, heard);
    // The quiet four resume once louder ones end.
    for (ConstantSound* v : voices)
        if (v->volume > 0.185f) JEXA::stopVoice(v);
    // The six voices from 0.19 to 0.24 are gone; the fourteen left all fit within the limit.
    JEXA::mixBlock(output.data());
    for (const ConstantSound* v : voices)
        if (v->volume < 0.089f) {
            // The count was still 0 after the first pass, so this 1 comes from the second.
            EXPECT_EQ(1, v->heard) << v->volume;
        }
}

TEST_F(MixPass, TheTopPriorityIsMixedFirstHoweverQuiet) {
    open(16, 22050, JEXA::STEREO);
    std::vector<ConstantSound*> voices;
    // Seventeen voices compete for sixteen places, so exactly one has to drop out.
    for (int i = 0; i < 17; ++i) voices.push_back(addVoice(0.0f, 0.5f));
    voices[5]->priority = JEXA::topPriority;
    voices[5]->volume = voices[5]->volumeTarget = 0.01f;
    voices[9]->priority = 999;  // a lower number goes before the default's
    voices[9]->volume = voices[9]->volumeTarget = 0.02f;
    SOUND* chosen[JEXA::maxMixVoices];
    ASSERT_EQ(16, JEXA::collectVoices(chosen));
    EXPECT_EQ(3, voices[5]->audibility);
    // The other fifteen voices match in priority and loudness, and fourteen places remain for
    // them. The pool slot therefore decides, and the highest slot loses.
    ConstantSound* lastInPool = nullptr;
    for (ConstantSound* v : voices)
        if (v != voices[5] && v != voices[9] && (!lastInPool || v->slot > lastInPool->slot)) lastInPool = v;
    EXPECT_EQ(chosen + 16, std::find(chosen, chosen + 16, lastInPool)) << "of equals, the last in the pool drops out";
    EXPECT_NE(chosen + 16, std::find(chosen, chosen + 16, voices[5]));
    EXPECT_NE(chosen + 16, std::find(chosen, chosen + 16, voices[9]));
}

TEST_F(MixPass, VoicesStartingLaterOrInaudibleOnlyAdvanceAndDoNotDuck) {
    open(16, 22050, JEXA::MONO);
    ConstantSound* later = addVoice(0.1f);
    // A delay of one second reaches past the block. The voice gets audibility 1, and its ducking
    // factor of 0.1 stays out of the target.
    later->startDelay = 1.0f;
    later->ducking = 0.1f;
    ConstantSound* inaudible = addVoice(0.1f, 0.0f);
    ConstantSound* idle = addVoice(0.1f);
    // An inactive voice is not collected at all, so unlike the other two it is not even advanced.
    idle->active = 0;
    JEXA::mixBlock(output.data());
    EXPECT_EQ(0, later->heard);
    EXPECT_EQ(1, inaudible->advanced);
    EXPECT_EQ(0, idle->heard + idle->advanced);
    EXPECT_FLOAT_EQ(1.0f, JEXA::listener().ducking);
    EXPECT_NEAR(1.0f - JEXA::state().secondsPerBlock, later->startDelay, 1e-6) << "the delay runs down";
    for (int i = 0; i < JEXA::state().framesPerBlock; ++i) ASSERT_EQ(0, samples16()[i]);
}

TEST_F(MixPass, AHalfBlockDelayStartsInTheMiddleOfTheBlock) {
    open(16, 22050, JEXA::MONO);
    ConstantSound* v = addVoice(0.5f);
    const int frames = JEXA::state().framesPerBlock;
    // The delay ends inside the block, so the voice counts as starting now and is heard; the
    // frames before the start must stay silent.
    v->startDelay = 0.5f * JEXA::state().secondsPerBlock;
    JEXA::mixBlock(output.data());
    const int half = frames / 2;
    for (int i = 0; i < frames; ++i) ASSERT_EQ(i < half ? 0 : 16384, samples16()[i]) << i;
}

TEST_F(MixPass, KeptVoicesOfOneSampleMixOneAfterAnother) {
    open(16, 22050, JEXA::STEREO);
    SAMPLE samples[3];
    std::vector<ConstantSound*> voices;
    const int sampleOf[5] = {2, 0, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        // The falling volumes order the voices 0 to 4 before grouping. The samples lie in one
        // array, so their addresses rise with the index and the grouped order can be predicted.
        voices.push_back(addVoice(0.0f, 0.9f - 0.1f * i));
        voices.back()->channel.sample = &samples[sampleOf[i]];
    }
    SOUND* chosen[JEXA::maxMixVoices];
    ASSERT_EQ(5, JEXA::collectVoices(chosen));
    // Grouped by sample; within one sample the louder first.
    EXPECT_EQ((std::vector<SOUND*>{voices[1], voices[4], voices[3], voices[0], voices[2]}),
              std::vector<SOUND*>(chosen, chosen + 5));
}

TEST_F(MixPass, EchoesThreeSecondsAheadComeBackAcrossTheRingEnd) {
    open(16, 22050, JEXA::STEREO);
    ConstantSound* v = addVoice(0.25f);
    // One echo after three seconds at half gain, the farthest reach that mixBlock makes room for.
    // It adds 0.25 * 0.5 * 32768 = 4096 to the direct 8192.
    v->ownTaps[0] = {3.0f, 0.5f};
    const JEXA::State& st = JEXA::state();
    // Frame 66150 is the first one that carries the echo as well.
    const int echoAt = 3 * 22050;
    // Enough passes that the echoes written past the ring's end come round again.
    for (int pass = 0; pass < 2 * st.ringBlocks; ++pass) {
        JEXA::mixBlock(output.data());
        const int firstFrame = pass * st.framesPerBlock;
        for (int f : {0, st.framesPerBlock - 1}) {
            const int expected = firstFrame + f >= echoAt ? 8192 + 4096 : 8192;
            ASSERT_EQ(expected, samples16()[2 * f]) << "pass " << pass << " frame " << f;
        }
    }
}

TEST_F(MixPass, TheWideStereoDelayCarriesTheRightChannelAcrossBlocksAndTheRingEnd) {
    open(16, 22050, JEXA::STEREO);
    JEXA::state().wideStereoDelay = 0.02f;
    // 0.02 seconds at 22050 frames per second.
    const int delay = 441;
    ConstantSound* v = addVoice(0.0f);
    const JEXA::State& st = JEXA::state();
    std::int16_t previous = 0;
    // Running past the ring's length brings the write position through block 0, where the right
    // channel's history has to come from the ring's end.
    for (int pass = 1; pass <= st.ringBlocks + 2; ++pass) {
        // Each pass adds a new level; the ring's earlier blocks are cleared as they recycle.
        v->value = static_cast<float>(pass % 100) / 128.0f;
        JEXA::mixBlock(output.data());
        // value * 32768 is (pass % 100) * 256. The modulo holds it to 99 * 256 = 25344, which fits
        // 16 bits.
        const std::int16_t level = static_cast<std::int16_t>((pass % 100) * 256);
        ASSERT_EQ(level, samples16()[0]) << pass;
        ASSERT_EQ(previous, samples16()[1]) << "right of frame 0 is " << delay << " frames old, pass " << pass;
        // From frame 441 on, the right channel has caught up with the start of this same block.
        ASSERT_EQ(level, samples16()[2 * delay + 1]) << pass;
        previous = level;
    }
}

TEST_F(MixPass, MonoIgnoresTheWideStereoDelay) {
    open(16, 22050, JEXA::MONO);
    JEXA::state().wideStereoDelay = 0.02f;
    addVoice(0.5f);
    JEXA::mixBlock(output.data());
    // Even the first frames carry the full level, as mixBlock takes the delay as 0 for one
    // channel.
    for (int i = 0; i < JEXA::state().framesPerBlock; ++i) ASSERT_EQ(16384, samples16()[i]) << i;
}

TEST_F(MixPass, TheListenerFollowsItsBaseAndTurnsVectorsIntoItsFrame) {
    double origin[3] = {100, 200, 300};
    JEXA::setListenerPosition(origin, 1, 2, 3);
    JEXA::setListenerOrientation(nullptr, 0, M_PI / 2, 0);
    // collectVoices returns before it builds the matrix when there is no voice, so the test needs
    // one even though its level is 0.
    addVoice(0.0f);
    SOUND* chosen[JEXA::maxMixVoices];
    JEXA::collectVoices(chosen);
    EXPECT_DOUBLE_EQ(101, JEXA::listener().position.value[0]);
    // The listener holds the address of origin, so the next pass sees the change without another
    // set call: 1000 + 3 = 1003.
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
        // The angles are all nonzero, so every term of the matrix takes part.
        EXPECT_NEAR(1.0, m[r * 3] * m[r * 3] + m[r * 3 + 1] * m[r * 3 + 1] + m[r * 3 + 2] * m[r * 3 + 2], 1e-6);
        const int s = (r + 1) % 3;
        EXPECT_NEAR(0.0, m[r * 3] * m[s * 3] + m[r * 3 + 1] * m[s * 3 + 1] + m[r * 3 + 2] * m[s * 3 + 2], 1e-6);
    }
}

TEST_F(MixPass, PlayedOutputCarriesTheMixedVoices) {
    open(16, 22050, JEXA::STEREO);
    addVoice(0.25f);
    ASSERT_EQ(1, JEXA::startOutput());
    const int frames = JEXA::state().framesPerBlock;
    engine.host.advance(frames * 6);
    const auto bytes = engine.host.captured();
    // Six blocks of four-byte frames: two channels of 16 bits. Just the first four blocks are
    // compared below.
    ASSERT_EQ(static_cast<std::size_t>(frames) * 6 * 4, bytes.size());
    const auto* played = reinterpret_cast<const std::int16_t*>(bytes.data());
    // The prefilled blocks play at once; later ones once the mixer thread filled them.
    for (int i = 0; i < frames * 4 * 2; ++i) ASSERT_EQ(8192, played[i]) << i;
}
