/*
 * Checks the companion file parsers on tables of texts, then the cache through files the fixture
 * writes and loads by name. The placement tests replace the arena with one of three or four equal
 * blocks, so that each load forces a known choice between evicting, compacting and growing.
 * Samples filled with distinct ramps show whether data survived a move. The remaining tests cover
 * data sizes larger than the file, unloading while a voice plays, and samples over caller memory.
 */
#include "core/sound/samplecache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/sound/testing/sound_objects_testing.h"

using soundobjectstesting::SoundObjectsTest;
using soundobjectstesting::steadyWave;
using soundobjectstesting::wave16;

namespace {

// 800 16-bit samples: 1,600 bytes, a whole number of 16-byte units.
constexpr int kSamples = 800;
// loadSample's rounding to 16 bytes leaves 1600 as it is, so an arena of n such blocks is filled
// exactly by n samples.
constexpr std::size_t kBlock = 2 * kSamples;

// Callers start their ramps 1000 apart and each spans 800 values, so two files share no value and
// data from the wrong block is noticed.
std::vector<std::int16_t> ramp(int first) {
    std::vector<std::int16_t> v(kSamples);
    for (int i = 0; i < kSamples; ++i) v[i] = static_cast<std::int16_t>(first + i);
    return v;
}

// The sample holds the values the file of `ramp(first)` holds.
bool holdsRamp(const SAMPLE* s, int first) {
    if (!s || s->bits != 16 || s->length != kSamples) return false;
    const auto expected = ramp(first);
    return std::memcmp(s->data, expected.data(), kBlock) == 0;
}

}  // namespace

TEST(SampleLoopFile, SegmentsAndModes) {
    const struct {
        const char* text;
        int ok;
        // `end0` and `start0` describe the first segment only. They are listed end first, as in
        // the text of modes 3 to 6; modes 1 and 2 write the start first.
        int loopMode, count, order, end0, start0;
    } cases[] = {
        {"0", 1, 0, 0, 0, 0, 0},
        {"1 100 400", 1, 1, 1, 0, 400, 100},
        {" 2\n100\t400 ", 1, 2, 1, 0, 400, 100},
        {"1 0 0", 1, 1, 1, 0, 1000, 0},  // an end below 1 is the sample's end
        {"3 2 500 0 900 100", 1, 1, 2, 0, 500, 0},
        {"4 2 500 0 900 100", 1, 1, 2, 1, 500, 0},
        {"5 1 -1 700", 1, 2, 1, 0, 1000, 700},
        {"6 2 300 0 990 980", 1, 2, 2, 1, 300, 0},
        {"7 0 500", 0, 0, 0, 0, 0, 0},
        {"-1", 0, 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0},
        {"1 100", 0, 0, 0, 0, 0, 0},
        {"1 0 199", 0, 0, 0, 0, 0, 0},  // one segment shorter than 200 samples
        {"3 1 50 0", 0, 0, 0, 0, 0, 0},
        {"1 -5 300", 0, 0, 0, 0, 0, 0},
        {"1 0 1001", 0, 0, 0, 0, 0, 0},
        {"2 1001 0", 0, 0, 0, 0, 0, 0},
        {"3 0", 0, 0, 0, 0, 0, 0},
        {"3 21", 0, 0, 0, 0, 0, 0},
        {"3 2 500 0", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SAMPLE s;
        // applyLoopFile checks segments against the length and uses it for ends below 1, so it has
        // to be set before the call.
        s.length = 1000;
        EXPECT_EQ(JEXA::applyLoopFile(c.text, std::strlen(c.text), s), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(s.loopMode, c.loopMode) << c.text;
        EXPECT_EQ(s.loopSegmentCount, c.count) << c.text;
        EXPECT_EQ(s.segmentOrder, c.order) << c.text;
        EXPECT_EQ(s.loopEnds[0], c.end0) << c.text;
        EXPECT_EQ(s.loopStarts[0], c.start0) << c.text;
    }
}

// "loud" and the empty text fail because no number can be read, "-10" because it is negative;
// surrounding white space does no harm.
TEST(SampleVolumeFile, IsAPercentage) {
    const struct {
        const char* text;
        int ok;
        float factor;
    } cases[] = {{"50", 1, 0.5f},  {" 150\n", 1, 1.5f}, {"0", 1, 0.0f},
                 {"-10", 0, 0.0f}, {"loud", 0, 0.0f},   {"", 0, 0.0f}};
    for (const auto& c : cases) {
        float factor = 1.0f;
        EXPECT_EQ(JEXA::parseVolumeFile(c.text, std::strlen(c.text), factor), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(factor, c.factor) << c.text;
        }
    }
}

TEST_F(SoundObjectsTest, CompanionFilesShapeTheSample) {
    writeSound("plain.wav", steadyWave(kRate, 1000));
    writeSound("looped.wav", steadyWave(kRate, 1000));
    folder.write("sound/looped.klp", "2 100 0");
    writeSound("badloop.wav", steadyWave(kRate, 1000));
    folder.write("sound/badloop.klp", "7 0 500");
    writeSound("half.wav", steadyWave(kRate, 1000));
    folder.write("sound/half.vol", "50");
    writeSound("negative.wav", steadyWave(kRate, 1000));
    folder.write("sound/negative.vol", "-1");
    folder.write("bare.wav", steadyWave(kRate, 1000));  // found under its bare name

    const SAMPLE* looped = JEXA::loadSample("looped.wav", 0);
    ASSERT_NE(looped, nullptr);
    EXPECT_EQ(looped->loopMode, 2);
    // The text "2 100 0" has an end of 0, which stands for the sample's 1000.
    EXPECT_EQ(looped->loopEnds[0], 1000);
    // The WAV itself is good in both cases. A companion file that is present but rejected fails
    // the whole load, while a missing one is no error.
    EXPECT_EQ(JEXA::loadSample("badloop.wav", 0), nullptr);
    EXPECT_EQ(JEXA::loadSample("negative.wav", 0), nullptr);
    EXPECT_NE(JEXA::loadSample("bare.wav", 0), nullptr);

    // A volume file of 50 plays the sample at half the volume of one without.
    float left[2];
    const char* names[] = {"plain.wav", "half.wav"};
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t h = JEXA::playSound(names[i]);
        ASSERT_NE(h, 0u) << names[i];
        SOUND& v = *JEXA::voiceOf(h);
        JEXA::updateVoice(v, 0.1f, 1.0f, JEXA::VoiceListener{});
        left[i] = v.gains[0];
    }
    // Exact equality is fair here, because multiplying a binary float by 0.5 loses no digits.
    EXPECT_EQ(left[1], left[0] * 0.5f);
    // A looping sample gives a looping voice.
    const std::uint32_t h = JEXA::playSound("looped.wav");
    EXPECT_EQ(static_cast<SOUND_SFX*>(JEXA::voiceOf(h))->channel.playState, SAMPLE_VOICE::kPingPongForward);
    JEXA::SoundSampleInfo info;
    ASSERT_EQ(JEXA::getSampleInfo(h, info), 1);
    EXPECT_EQ(info.bits, 16);
    EXPECT_EQ(info.length, 1000);
    EXPECT_EQ(info.lengthBytes, 2000);
    EXPECT_EQ(info.rate, kRate);
    EXPECT_EQ(info.loopMode, 2);
    EXPECT_EQ(info.loopStart, 100);
    EXPECT_EQ(info.loopEnd, 1000);
    ASSERT_EQ(JEXA::setSampleOffset(h, 400), 1);
    EXPECT_EQ(JEXA::getPlaybackSample(h), 400.0);
    EXPECT_EQ(JEXA::getPlaybackTime(h), 400.0 / kRate);
}

// After "a" is used again the order is a, c, b, with costs of 1600/10, 1600/11 and 1600/12. "b" at
// about 133 is cheapest and stays below the compaction limit of 4800/30 = 160, so "d" takes its
// block directly.
TEST_F(SoundObjectsTest, TheCheapestSampleToLoseMakesRoom) {
    JEXA::createSampleCache(3 * kBlock);
    const char* names[] = {"a.wav", "b.wav", "c.wav", "d.wav"};
    for (int i = 0; i < 4; ++i) writeSound(names[i], wave16(kRate, ramp(1000 * i)));
    for (int i = 0; i < 3; ++i) ASSERT_NE(JEXA::loadSample(names[i], 0), nullptr);
    // Used again, "a" is the most recent: "b" is now the oldest, so the cheapest to lose.
    ASSERT_NE(JEXA::loadSample("a.wav", 0), nullptr);
    EXPECT_TRUE(holdsRamp(JEXA::loadSample("d.wav", 0), 3000));
    EXPECT_EQ(JEXA::findResidentSample("b.wav"), nullptr);
    // findResidentSample leaves the recency order and the files alone, so these checks see what
    // the load left behind.
    EXPECT_TRUE(holdsRamp(JEXA::findResidentSample("a.wav"), 0));
    EXPECT_TRUE(holdsRamp(JEXA::findResidentSample("c.wav"), 2000));
    const JEXA::CacheStatistics st = JEXA::getCacheStatistics();
    EXPECT_EQ(st.bytes, 3 * kBlock);
    EXPECT_EQ(st.idleEntries, 3);
    EXPECT_EQ(st.freeBytes, 0u);
}

TEST_F(SoundObjectsTest, ScatteredFreeSpaceIsGatheredBeforeTheArenaGrows) {
    JEXA::createSampleCache(4 * kBlock);
    const char* names[] = {"a.wav", "b.wav", "c.wav", "d.wav"};
    for (int i = 0; i < 4; ++i) {
        writeSound(names[i], wave16(kRate, ramp(1000 * i)));
        // Pinning "a" and "c" keeps them from being evicted, so the only room for a larger sample
        // is what "b" and "d" leave.
        ASSERT_NE(JEXA::loadSample(names[i], i % 2 == 0), nullptr);  // "a" and "c" pinned
    }
    ASSERT_TRUE(JEXA::unloadSample("b.wav", 0));
    ASSERT_TRUE(JEXA::unloadSample("d.wav", 0));
    // Two free blocks of 1,600 bytes on either side of "c": twice as much as one holds.
    std::vector<std::int16_t> twice = ramp(5000);
    const std::vector<std::int16_t> more = ramp(5000 + kSamples);
    twice.insert(twice.end(), more.begin(), more.end());
    writeSound("e.wav", wave16(kRate, twice));
    // The request is 3200 bytes and no run reaches it past the pinned "c", but the free total
    // does. placeBlock therefore compacts without evicting: "c" moves from offset 3200 to 1600 and
    // the two holes become one block at the end.
    const SAMPLE* e = JEXA::loadSample("e.wav", 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::memcmp(e->data, twice.data(), 2 * kBlock), 0);
    EXPECT_EQ(JEXA::getCacheStatistics().bytes, 4 * kBlock) << "no growth";
    // The moved samples moved with their data.
    EXPECT_TRUE(holdsRamp(JEXA::findResidentSample("a.wav"), 0));
    EXPECT_TRUE(holdsRamp(JEXA::findResidentSample("c.wav"), 2000));
}

// All three blocks are busy, two by pins and one by a voice, so nothing can be evicted for "d" and
// only growth can help. The second pass forbids that and expects the load to fail with the busy
// samples still in place.
TEST_F(SoundObjectsTest, TheArenaGrowsUnlessBusySamplesPinItAndItCannot) {
    for (bool limited : {false, true}) {
        JEXA::createSampleCache(3 * kBlock);
        // createSampleCache does not touch the growth limit, so each pass sets its own.
        JEXA::setSampleCacheGrowthLimit(limited ? 3 * kBlock : 0);
        const char* names[] = {"a.wav", "b.wav", "c.wav", "d.wav"};
        for (int i = 0; i < 4; ++i) writeSound(names[i], wave16(kRate, ramp(1000 * i)));
        ASSERT_NE(JEXA::loadSample("a.wav", 1), nullptr);  // pinned
        ASSERT_NE(JEXA::playSound("b.wav"), 0u);           // in use
        ASSERT_NE(JEXA::loadSample("c.wav", 1), nullptr);
        const SAMPLE* d = JEXA::loadSample("d.wav", 0);
        if (limited) {
            EXPECT_EQ(d, nullptr);
            EXPECT_EQ(JEXA::getCacheStatistics().busyEntries, 3);
        } else {
            EXPECT_TRUE(holdsRamp(d, 3000));
            const JEXA::CacheStatistics st = JEXA::getCacheStatistics();
            // The new size is the request, the busy samples and the slack: 1600 + 4800 + 131072 =
            // 137472 bytes.
            EXPECT_EQ(st.bytes, kBlock + 3 * kBlock + JEXA::kArenaGrowthSlack);
            EXPECT_EQ(st.busyEntries, 3);
            EXPECT_TRUE(holdsRamp(JEXA::findResidentSample("a.wav"), 0));
        }
        // The voice on "b.wav" is stopped before the next pass replaces the arena.
        JEXA::stopEverything();
    }
}

TEST_F(SoundObjectsTest, ADataSizePastTheFileLoadsWhatTheFileHolds) {
    // The data chunk claims 8 MB; the file holds 1,000 bytes of it.
    std::string file = wave16(kRate, std::vector<std::int16_t>(500, 7));
    const std::uint32_t claimed = 8u << 20;
    // The size field is the four bytes just before the 1000 bytes of data. The value is copied as
    // it lies in memory, which matches the WAV format on a little-endian machine.
    file.replace(file.size() - 1000 - 4, 4, reinterpret_cast<const char*>(&claimed), 4);
    writeSound("liar.wav", file);
    const SAMPLE* s = JEXA::loadSample("liar.wav", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->length, 500);
    EXPECT_EQ(static_cast<const std::int16_t*>(s->data)[499], 7);
    // Only 1008 bytes, 1000 rounded up to 16, are asked of the arena instead of the claimed 8 MB.
    EXPECT_EQ(JEXA::getCacheStatistics().bytes, kArena) << "the arena did not grow";
}

TEST_F(SoundObjectsTest, UnloadingWaitsForTheVoicesUnlessToldToStopThem) {
    writeSound("hum.wav", steadyWave(kRate, 1000));
    const std::uint32_t h = JEXA::playSound("hum.wav");
    ASSERT_NE(h, 0u);
    // The refused unload must leave the voice playing and the sample resident, or the next calls
    // would have nothing to act on.
    EXPECT_FALSE(JEXA::unloadSample("hum.wav", 0));
    EXPECT_EQ(JEXA::isSoundPlaying(h), 1);
    EXPECT_TRUE(JEXA::unloadSample("hum.wav", 1));
    EXPECT_EQ(JEXA::isSoundPlaying(h), 0);
    EXPECT_EQ(JEXA::findResidentSample("hum.wav"), nullptr);
    // It was the only sample, so its block going free makes the whole arena free again.
    EXPECT_EQ(JEXA::getCacheStatistics().freeBytes, kArena);
    EXPECT_FALSE(JEXA::unloadSample("hum.wav", 1));
}

TEST_F(SoundObjectsTest, MemorySamplesPlayTheCallersData) {
    // The alignment makes the address one byte further on certainly odd, as the "odd address" case
    // needs.
    alignas(2) static std::int16_t words[1000];
    for (int i = 0; i < 1000; ++i) words[i] = 8192;
    const struct {
        const char* label;
        void* data;
        int length, bits, rate, kind, start, end;
        bool ok;
    } cases[] = {
        {"looping", words, 1000, 16, 8000, 1, 10, 900, true},
        {"one-shot", words, 1000, 16, 60000, 0, 0, 0, true},
        {"rate too low", words, 1000, 16, 3999, 0, 0, 0, false},
        {"rate too high", words, 1000, 16, 60001, 0, 0, 0, false},
        {"loop reversed", words, 1000, 16, 8000, 2, 900, 10, false},
        {"loop past the end", words, 1000, 16, 8000, 1, 10, 1001, false},
        {"odd address", reinterpret_cast<char*>(words) + 1, 100, 16, 8000, 0, 0, 0, false},
        {"24 bits", words, 1000, 24, 8000, 0, 0, 0, false},
        {"loop kind 3", words, 1000, 16, 8000, 3, 10, 900, false},
    };
    for (const auto& c : cases) {
        // Every case uses the same name, so each accepted sample after the first also replaces the
        // one before it.
        const SAMPLE* s = JEXA::createMemorySample("voice", c.data, c.length, c.bits, c.rate, c.kind, c.start, c.end);
        EXPECT_EQ(s != nullptr, c.ok) << c.label;
        if (!s) continue;
        EXPECT_EQ(s->data, c.data);
        // The upper-case name has to find the same record, since names are compared without regard
        // to case.
        EXPECT_EQ(JEXA::findResidentSample("VOICE"), s);
    }
    // A voice plays from the caller's data; a new sample of the name replaces it and stops it.
    ASSERT_NE(JEXA::createMemorySample("voice", words, 1000, 16, 8000, 1, 10, 900), nullptr);
    const std::uint32_t h = JEXA::playSound("voice");
    ASSERT_NE(h, 0u);
    SOUND& v = *JEXA::voiceOf(h);
    JEXA::updateVoice(v, 0.01f, 1.0f, JEXA::VoiceListener{});
    std::vector<float> ring(2 * 80, 0.0f);
    JEXA::renderVoice(v, 80, ring.data(), 80, nullptr, 0, 0);
    // 8192 is a quarter of the 16-bit full scale of 32768, so the first rendered value is 0.25.
    EXPECT_EQ(ring[0], 0.25f);
    ASSERT_NE(JEXA::createMemorySample("voice", words, 500, 16, 8000, 0, 0, 0), nullptr);
    // The old sample is unloaded with its voices stopped, so the handle is dead although the new
    // sample has the same name and data.
    EXPECT_EQ(JEXA::isSoundPlaying(h), 0);
    EXPECT_EQ(JEXA::getCacheStatistics().freeBytes, kArena) << "caller memory takes no arena";
}
