/*
 * Checks the mixer bottom up: first the fixed-point conversion, then the inner loops on
 * hand-filled descriptors, then SAMPLE_VOICE::render, which has to pick loops, cross loop
 * boundaries and glide, and last the output converters. The render tests mostly use a sample whose
 * values encode their own index, so the mixed floats can be turned back into the list of positions
 * read. The loop and converter tests instead recompute each result with plain arithmetic, or
 * compare one long run with many runs of one frame. Buffers are sized or given history frames to
 * fit exactly what a case reads, so changing a length, step or delay means rechecking those sizes.
 */
#include "core/sound/voices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A 16-bit sample whose value at index i is i + 1, so a mono add at gain 1 tells which sample
// was read; the data sits alone on the heap so that a read past it is caught.
struct CountingSample {
    // Owns the values that sample.data points at, so this object has to outlive each voice that
    // plays the sample.
    std::unique_ptr<std::int16_t[]> data;
    SAMPLE sample;
    // Values start at 1, not 0, so that a read of index 0 differs from a frame where nothing was
    // added. The 16-bit cast keeps them distinct up to a length of 32767; the tests use 1000 at
    // most.
    explicit CountingSample(int length) : data(new std::int16_t[length]) {
        for (int i = 0; i < length; ++i) data[i] = static_cast<std::int16_t>(i + 1);
        sample.bits = 16;
        sample.length = length;
        sample.data = data.get();
    }
    // The end is exclusive for forward play: with loop(10, 20) the last index read on the way up
    // is 19. Only the segment is set here; whether the voice loops at all comes from the play
    // state given to voiceOn.
    void loop(int start, int end) {
        sample.loopSegmentCount = 1;
        sample.loopStarts[0] = start;
        sample.loopEnds[0] = end;
    }
};

// The rate equals the sampleRate that voiceOn sets, so at pitch 1.0 a voice advances exactly one
// sample a frame and index lists can be written as plain ranges.
const MixOutput kMonoOut{22050, JEXA::MONO};
const VoiceGains kFullMono{0.0f, 0.0f, 1.0f};

// Puts a channel directly into a given state, at a whole position with fraction 0 and in segment
// 0. It keeps a pointer to the sample, not a copy, so a test may still change the sample
// afterwards.
SAMPLE_VOICE voiceOn(SAMPLE& s, int state, int position) {
    SAMPLE_VOICE v;
    v.sample = &s;
    v.playState = state;
    v.positionWhole = position;
    v.sampleRate = 22050.0f;
    return v;
}

// The sample indexes a mono render read, frame by frame (-1 where nothing was added).
std::vector<int> indexesRead(SAMPLE_VOICE& v, int frames, int* result = nullptr) {
    // The block starts at zero because render adds to it; a frame the voice never reaches
    // therefore stays at 0.
    std::vector<float> mix(frames, 0.0f);
    const int r = v.render(mix.data(), frames, kFullMono, 0, VoicePitch{}, kMonoOut);
    if (result) *result = r;
    std::vector<int> read;
    // Undoes the mixing scale: index 24 holds 25 and is mixed as 25/32768, which becomes 25 again
    // and then 24. An untouched 0.0 becomes -1.
    for (float x : mix) read.push_back(static_cast<int>(std::lround(x * 32768.0f)) - 1);
    return read;
}

// The end test comes after the push, so from == to gives one element, and range(20, 11) gives the
// ten values 20 down to 11.
std::vector<int> range(int from, int to) {  // both ends included, either direction
    std::vector<int> r;
    for (int i = from;; i += from <= to ? 1 : -1) {
        r.push_back(i);
        if (i == to) break;
    }
    return r;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

// A negative value is stored as its floor plus a positive fraction: -1.5 is -2 + 0.5, hence
// fraction 0x80000000, and -0.25 is -1 + 0.75, hence 0xC0000000. A negative whole number such as
// -2.0 must not be lowered by one.
TEST(VoiceFixedPoint, ValuesTakeTheirTwosComplementForm) {
    const struct {
        double value;
        std::int32_t whole;
        std::uint32_t fraction;
    } cases[] = {
        {2.25, 2, 0x40000000u}, {-1.5, -2, 0x80000000u}, {-2.0, -2, 0u}, {0.0, 0, 0u}, {-0.25, -1, 0xC0000000u},
    };
    for (const auto& c : cases) {
        const std::int64_t f = JEXA::fixedFromValue(c.value);
        EXPECT_EQ(JEXA::fixedWhole(f), c.whole) << c.value;
        EXPECT_EQ(JEXA::fixedFraction(f), c.fraction) << c.value;
    }
}

// Every loop, for frame counts that exercise the peeled frames and the groups, adds what the
// table of the mixer says and leaves the position where the steps take it.
TEST(MixLoops, AddTheScaledSampleOfEachFrame) {
    std::int8_t bytes[64];
    std::int16_t words[64];
    for (int i = 0; i < 64; ++i) {
        // Both patterns leave their type's range and wrap in the cast (the first byte, -200,
        // becomes 56). That does no harm, as the expected values are read from these same arrays.
        bytes[i] = static_cast<std::int8_t>(i * 7 - 200);
        words[i] = static_cast<std::int16_t>(i * 1031 - 30000);
    }
    const struct {
        JEXA::MixLoop loop;
        int bits, speakers;
        bool glide;
    } loops[] = {
        {JEXA::mix8Mono, 8, 1, false},         {JEXA::mix16Mono, 16, 1, false},
        {JEXA::mix8Stereo, 8, 2, false},       {JEXA::mix16Stereo, 16, 2, false},
        {JEXA::mix8Surround, 8, 3, false},     {JEXA::mix16Surround, 16, 3, false},
        {JEXA::mix8MonoGlide, 8, 1, true},     {JEXA::mix16MonoGlide, 16, 1, true},
        {JEXA::mix8StereoGlide, 8, 2, true},   {JEXA::mix16StereoGlide, 16, 2, true},
        {JEXA::mix8SurroundGlide, 8, 3, true}, {JEXA::mix16SurroundGlide, 16, 3, true},
    };
    const float left = 0.75f, right = 0.25f, mono = 0.5f;
    for (const auto& l : loops) {
        // Compares function addresses, so the chooser must return this very loop and not merely
        // one with equal output.
        EXPECT_EQ(JEXA::chooseMixLoop(l.bits, l.speakers, l.glide, false), l.loop);
        const int floats = l.speakers == 1 ? 1 : 2;
        for (int frames = 1; frames <= 9; ++frames) {
            // A block that is not zero beforehand tells adding from overwriting: a loop that
            // stored its result would miss the 0.125.
            std::vector<float> mix(frames * floats, 0.125f);
            JEXA::MixDescriptor d;
            d.destination = mix.data();
            d.positionWhole = 3;
            // Start, step and change are all sums of powers of two, so the double arithmetic below
            // stays exact and the final position can be compared for equality. The furthest read,
            // frame 8 of a gliding run, is at 3.5 + 14 + 3.5 = 21, well inside the 64 values.
            d.positionFraction = 0x80000000u;  // 3.5
            const std::int64_t step0 = JEXA::fixedFromValue(1.75);
            const std::int64_t change = l.glide ? JEXA::fixedFromValue(0.125) : 0;
            d.stepWhole = JEXA::fixedWhole(step0);
            d.stepFraction = JEXA::fixedFraction(step0);
            d.changeWhole = JEXA::fixedWhole(change);
            d.changeFraction = JEXA::fixedFraction(change);
            d.frames = frames;
            // The cast gives both branches a common type; pointers to 8-bit and 16-bit values have
            // none of their own.
            d.data = l.bits == 8 ? static_cast<const void*>(bytes) : words;
            d.left = left;
            d.right = right;
            d.mono = mono;
            l.loop(d);

            double pos = 3.5, step = 1.75;
            for (int k = 0; k < frames; ++k) {
                const int i = static_cast<int>(pos);
                // An 8-bit value counts as the upper byte of a 16-bit one, so both widths share
                // the scale of 1/32768.
                const double s = l.bits == 8 ? bytes[i] * 256.0 : words[i];
                double a, b = 0.0;
                if (l.speakers == 1) {
                    a = s * mono / 32768.0;
                } else if (l.speakers == 2) {
                    a = s * left / 32768.0;
                    b = s * right / 32768.0;
                } else {
                    // Surround puts half the mono gain on both sides and takes the right gain off
                    // the second one with its sign reversed. With the gains used here the first
                    // factor is (0.25 + 0.75)/32768 and the second (0.25 - 0.25)/32768, so the
                    // second float stays at 0.125.
                    a = s * (mono / 65536.0 + left / 32768.0);
                    b = s * (mono / 65536.0 - right / 32768.0);
                }
                EXPECT_NEAR(mix[k * floats], 0.125 + a, 1e-6) << l.bits << "/" << l.speakers << " frame " << k;
                if (floats == 2) {
                    EXPECT_NEAR(mix[k * floats + 1], 0.125 + b, 1e-6);
                }
                // The position moves by the current step before the step itself changes. Two
                // gliding frames thus end at 3.5 + 1.75 + 1.875 = 7.125; the other order would
                // give 7.25.
                pos += step;
                if (l.glide) step += 0.125;
            }
            EXPECT_EQ(JEXA::fixedFrom(d.positionWhole, d.positionFraction), JEXA::fixedFromValue(pos))
                << l.bits << "/" << l.speakers << " after " << frames;
        }
    }
    EXPECT_EQ(JEXA::chooseMixLoop(24, 2, false, false), nullptr);
    EXPECT_EQ(JEXA::chooseMixLoop(16, 4, false, false), nullptr);
}

// A long run mixes as the same frames mixed one call at a time, to the bit, whatever way the
// loop takes its frames: steps below and above one, gliding up or down and backwards, and runs
// whose last frame reads the sample's very last value (the sample ends where its block does).
TEST(MixLoops, ALongRunMixesAsFrameByFrame) {
    // The order of these two tables carries meaning: below, an even index means 8-bit data and the
    // first two entries mean one float a frame. A reordered or inserted entry would get the wrong
    // block size or float count.
    const JEXA::MixLoop plain[] = {JEXA::mix8Mono,   JEXA::mix16Mono,     JEXA::mix8Stereo,
                                   JEXA::mix16Stereo, JEXA::mix8Surround, JEXA::mix16Surround};
    const JEXA::MixLoop gliding[] = {JEXA::mix8MonoGlide,   JEXA::mix16MonoGlide,     JEXA::mix8StereoGlide,
                                     JEXA::mix16StereoGlide, JEXA::mix8SurroundGlide, JEXA::mix16SurroundGlide};
    const struct {
        double start, step, change;
        int frames;
    } runs[] = {
        {3.5, 0.98, 0.0, 203},    {0.0, 0.25, 0.0, 64},    {7.25, 1.75, 0.0, 97},   {1.0, 3.0, 0.0, 40},
        {2.0, 0.5, 0.004, 150},   {2.0, 1.5, -0.005, 120}, {0.0, 0.999, 0.0, 16},  {500.0, -0.98, 0.0, 203},
        {300.0, 0.9, -0.01, 180},
    };
    for (int k = 0; k < 12; ++k) {
        const bool glide = k >= 6;
        const JEXA::MixLoop loop = glide ? gliding[k % 6] : plain[k % 6];
        const bool bytes = k % 2 == 0;
        const int floats = k % 6 < 2 ? 1 : 2;
        for (const auto& r : runs) {
            // The plain loops cannot change their step, so they skip the gliding runs; the gliding
            // loops take every run, those with a change of 0 included.
            if (!glide && r.change != 0.0) continue;
            const std::int64_t start = JEXA::fixedFromValue(r.start), step = JEXA::fixedFromValue(r.step);
            const std::int64_t change = glide ? JEXA::fixedFromValue(r.change) : 0;
            // The sample ends with the highest value the run reads.
            std::int64_t highest = 0, at = start, s = step;
            // Replays the run in fixed point to find the highest index it touches. For start 0,
            // step 0.25 and 64 frames the last position is 15.75, so the index is 15 and the
            // length 16. For a backward run the highest index is the start itself.
            for (int f = 0; f < r.frames; ++f, at += s, s += change) highest = std::max(highest, at >> 32);
            const std::size_t length = static_cast<std::size_t>(highest) + 1;
            // Allocated at the exact size so that a memory checker can notice a loop reading even
            // one value too far. Array new aligns the bytes well enough for 16-bit values.
            auto block = std::make_unique<std::uint8_t[]>(length * (bytes ? 1 : 2));
            for (std::size_t i = 0; i < length * (bytes ? 1 : 2); ++i) block[i] = static_cast<std::uint8_t>(i * 37 + 11);
            auto describe = [&](float* into, std::int64_t position, std::int64_t stepNow, int frames) {
                JEXA::MixDescriptor d;
                d.destination = into;
                d.positionWhole = JEXA::fixedWhole(position);
                d.positionFraction = JEXA::fixedFraction(position);
                d.stepWhole = JEXA::fixedWhole(stepNow);
                d.stepFraction = JEXA::fixedFraction(stepNow);
                d.changeWhole = JEXA::fixedWhole(change);
                d.changeFraction = JEXA::fixedFraction(change);
                d.frames = frames;
                d.data = block.get();
                // 0.3 and 0.45 have no exact float form, so products round, and a long run that
                // multiplied or added in another order could differ in the last bit.
                d.left = 0.75f;
                d.right = 0.3f;
                d.mono = 0.45f;
                return d;
            };
            std::vector<float> whole(static_cast<std::size_t>(r.frames * floats), 0.125f), single = whole;
            JEXA::MixDescriptor all = describe(whole.data(), start, step, r.frames);
            loop(all);
            // The single-frame runs carry the position over from what each call writes back, while
            // the step is advanced here by the test. The step grows after the call, matching the
            // order inside a gliding loop.
            std::int64_t position = start, stepNow = step;
            for (int f = 0; f < r.frames; ++f, stepNow += change) {
                JEXA::MixDescriptor one = describe(single.data() + f * floats, position, stepNow, 1);
                loop(one);
                position = JEXA::fixedFrom(one.positionWhole, one.positionFraction);
            }
            for (std::size_t i = 0; i < whole.size(); ++i)
                ASSERT_EQ(whole[i], single[i]) << "loop " << k << ", step " << r.step << ", float " << i;
            EXPECT_EQ(JEXA::fixedFrom(all.positionWhole, all.positionFraction), position) << "loop " << k;
        }
    }
}

TEST(SampleVoice, StepsTwiceTheRateThroughTheBlock) {
    CountingSample s(100);
    s.loop(0, 100);
    SAMPLE_VOICE v = voiceOn(s.sample, SAMPLE_VOICE::kLoopForward, 10);
    VoicePitch doubled;
    // Equal start and end pitch with no glide time gives a constant step of 2: eight frames from
    // position 10 end at 26, and the last frame read index 10 + 7 * 2 = 24.
    doubled.blockStart = doubled.blockEnd = 2.0f;
    float mix[8] = {};
    EXPECT_EQ(v.render(mix, 8, kFullMono, 0, doubled, kMonoOut), 1);
    EXPECT_EQ(v.positionWhole, 26);
    EXPECT_EQ(v.positionFraction, 0u);
    EXPECT_FLOAT_EQ(mix[7], 25.0f / 32768.0f);  // index 24
}

TEST(SampleVoice, OneShotPlaysToItsLastButOneSampleThenStops) {
    CountingSample s(100);
    SAMPLE_VOICE v = voiceOn(s.sample, SAMPLE_VOICE::kPlayOnce, 0);
    int result = -1;
    const std::vector<int> read = indexesRead(v, 200, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(v.playState, SAMPLE_VOICE::kStopped);
    // With 100 samples, indexes 0 to 98 are heard in 99 frames and index 99 is not. The other 101
    // of the 200 frames must be left untouched, not filled with a repeated last value.
    EXPECT_EQ(std::vector<int>(read.begin(), read.begin() + 99), range(0, 98));
    EXPECT_EQ(std::vector<int>(read.begin() + 99, read.end()), std::vector<int>(101, -1));
}

TEST(SampleVoice, PingPongTurnsAtTheSegmentEndsAndInsideTheSample) {
    const struct {
        const char* label;
        int length, start, end;
        std::vector<int> expected;
    } cases[] = {
        {"inside", 40, 10, 20, join({range(10, 19), range(20, 11), range(10, 19), range(20, 11)})},
        // The segment ends with the sample: the way back starts at its last sample.
        {"ending the sample", 30, 10, 30, join({range(10, 29), range(29, 11), range(10, 29)})},
    };
    for (const auto& c : cases) {
        CountingSample s(c.length);
        s.loop(c.start, c.end);
        // Starts at the segment start going up. In the first case each leg has ten frames: up over
        // 10 to 19, then down from 20, the end index itself, to 11, so that 10 is heard once, as
        // the first of the next way up. In the second case index 30 does not exist, so the way
        // down starts at 29 and has only nineteen frames.
        SAMPLE_VOICE v = voiceOn(s.sample, SAMPLE_VOICE::kPingPongForward, c.start);
        int result = 0;
        EXPECT_EQ(indexesRead(v, static_cast<int>(c.expected.size()), &result), c.expected) << c.label;
        EXPECT_EQ(result, 1) << c.label;
    }
}

TEST(SampleVoice, SegmentsFollowTheirOrder) {
    CountingSample s(400);
    s.sample.loopSegmentCount = 2;
    // At the end of a segment the position jumps to that segment's start.
    s.sample.loopEnds[0] = 3;
    // A segment's start is the target of the jump made at its own end, after which the next
    // segment's end applies. So the voice plays 0 to 2, reaches end 3, jumps to 100, plays 100 and
    // 101, reaches end 102, and jumps to 0.
    s.sample.loopStarts[0] = 100;
    s.sample.loopEnds[1] = 102;
    s.sample.loopStarts[1] = 0;
    const struct {
        int order;
        std::vector<int> expected;
        int result;
    } cases[] = {
        {0, {0, 1, 2, 100, 101, 0, 1, 2, 100, 101}, 1},
        {2, {0, 1, 2, -1, -1, -1, -1, -1, -1, -1}, 0},  // stops looping at the first boundary
    };
    for (const auto& c : cases) {
        // The sample is shared by both cases, so the order is set before each new voice starts.
        s.sample.segmentOrder = c.order;
        SAMPLE_VOICE v = voiceOn(s.sample, SAMPLE_VOICE::kLoopForward, 0);
        int result = -1;
        EXPECT_EQ(indexesRead(v, 10, &result), c.expected) << c.order;
        EXPECT_EQ(result, c.result) << c.order;
    }
}

TEST(SampleVoice, AnEmptyLoopStopsAfterThreeFailedAttempts) {
    CountingSample s(100);
    // Start and end coincide, so a jump back to the start lands on the end again and no frame can
    // ever be produced. Render has to give up and report 0 instead of trying for ever.
    s.loop(50, 50);
    SAMPLE_VOICE v = voiceOn(s.sample, SAMPLE_VOICE::kLoopForward, 50);
    int result = -1;
    EXPECT_EQ(indexesRead(v, 64, &result), std::vector<int>(64, -1));
    EXPECT_EQ(result, 0);
}

TEST(SampleVoice, ASilentChannelMovesAsAnAudibleOne) {
    const struct {
        int speakers;
        VoiceGains quiet, loud;
    } cases[] = {
        {JEXA::MONO, {1.0f, 1.0f, 0.00009f}, {0.0f, 0.0f, 1.0f}},
        {JEXA::STEREO, {0.00009f, 0.00009f, 1.0f}, {1.0f, 0.0f, 0.0f}},
        {JEXA::SURROUND, {0.00009f, 0.00009f, 0.00009f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        // Only the gains that the speaker configuration uses are tiny in the quiet set: mono
        // ignores left and right, stereo ignores mono, and surround needs all three to be tiny.
        // The large unused gains make sure that they do not count as audible.
        CountingSample s(1000);
        s.loop(100, 700);
        VoicePitch pitch;
        pitch.blockStart = 0.7f;
        pitch.blockEnd = 1.9f;
        // At 22050 Hz this is about 220 of the 512 frames, so each block has a gliding part and a
        // steady part. A block covers roughly 840 samples, more than the 600 of the loop, so it
        // also crosses the loop end.
        pitch.glideTime = 0.01f;
        const MixOutput out{22050, c.speakers};
        SAMPLE_VOICE quiet = voiceOn(s.sample, SAMPLE_VOICE::kLoopForward, 3);
        // Copied before anything is rendered, so both voices start from the same position, state
        // and segment.
        SAMPLE_VOICE loud = quiet;
        for (int block = 0; block < 6; ++block) {
            // Sized for two floats a frame in each case; mono fills only the first half, and the
            // rest stays zero.
            std::vector<float> silent(2 * 512, 0.0f), heard(2 * 512, 0.0f);
            EXPECT_EQ(quiet.render(silent.data(), 512, c.quiet, 0, pitch, out), 1);
            EXPECT_EQ(loud.render(heard.data(), 512, c.loud, 0, pitch, out), 1);
            EXPECT_EQ(silent, std::vector<float>(2 * 512, 0.0f)) << c.speakers;
            EXPECT_NE(heard, std::vector<float>(2 * 512, 0.0f)) << c.speakers;
            // Compared after every block, fraction included, since a small drift on the silent
            // path would make a channel jump when its gain rises again.
            EXPECT_EQ(quiet.positionWhole, loud.positionWhole) << c.speakers << " block " << block;
            EXPECT_EQ(quiet.positionFraction, loud.positionFraction) << c.speakers << " block " << block;
            EXPECT_EQ(quiet.segment, loud.segment);
        }
    }
}

TEST(SampleVoice, AGlideReachesTheEndRateAfterItsTime) {
    // From 1.0 to 3.0 times the sample rate over 8 frames of a 16-frame block: the step grows by
    // 2/8 a frame, then stays at 3.
    CountingSample s(1000);
    s.loop(0, 1000);
    SAMPLE_VOICE v = voiceOn(s.sample, SAMPLE_VOICE::kLoopForward, 0);
    // A power of two, like the glide time, so that 8192 / 1024 is exactly 8 frames and the steps
    // of 0.25 are exact.
    v.sampleRate = 8192.0f;
    VoicePitch pitch;
    pitch.blockStart = 1.0f;
    pitch.blockEnd = 3.0f;
    pitch.glideTime = 1.0f / 1024;  // 8 frames
    const MixOutput out{8192, JEXA::MONO};
    std::vector<float> mix(16, 0.0f);
    ASSERT_EQ(v.render(mix.data(), 16, kFullMono, 0, pitch, out), 1);
    double pos = 0.0, step = 1.0;
    std::vector<int> expected;
    for (int k = 0; k < 16; ++k) {
        expected.push_back(static_cast<int>(pos));
        pos += step;
        // Frames 0 to 7 use steps 1.0 to 2.75, which add up to 15; from frame 8 on the step is the
        // end rate itself. Eight more frames of 3 bring the final position to 39, against 48
        // without a glide.
        step = k + 1 < 8 ? step + 0.25 : 3.0;
    }
    std::vector<int> read;
    for (float x : mix) read.push_back(static_cast<int>(std::lround(x * 32768.0f)) - 1);
    EXPECT_EQ(read, expected);
    EXPECT_NEAR(v.positionWhole + v.positionFraction / 4294967296.0, pos, 1e-6);

    // The same change of rate taken slowly (below 1000 Hz a second) is no glide: the end rate.
    SAMPLE_VOICE slow = voiceOn(s.sample, SAMPLE_VOICE::kLoopForward, 0);
    slow.sampleRate = 8192.0f;
    // The rate changes by 2 * 8192 = 16384 Hz, over 20 seconds about 819 Hz a second. The glide is
    // dropped and all 16 frames step by 3, which gives 48.
    pitch.glideTime = 20.0f;
    std::vector<float> flat(16, 0.0f);
    ASSERT_EQ(slow.render(flat.data(), 16, kFullMono, 0, pitch, out), 1);
    EXPECT_EQ(slow.positionWhole, 48);
    // With the flag set the same slow change does glide: the step starts at 1 and hardly grows
    // within 16 frames, so the position stays far below 48. The mix block is reused uncleared
    // because only the position is checked.
    pitch.slowGlide = true;
    slow.positionWhole = 0;
    ASSERT_EQ(slow.render(flat.data(), 16, kFullMono, 0, pitch, out), 1);
    EXPECT_LT(slow.positionWhole, 48);
}

TEST(SampleVoice, NothingToRenderFails) {
    CountingSample s(100);
    SAMPLE_VOICE v = voiceOn(s.sample, SAMPLE_VOICE::kPlayOnce, 0);
    float mix[16] = {};
    // Zero frames, a speaker configuration without a mix loop, and a missing sample each give 0,
    // the same result as a channel that has stopped, so a caller cannot tell these cases apart by
    // the return value.
    EXPECT_EQ(v.render(mix, 0, kFullMono, 0, VoicePitch{}, kMonoOut), 0);
    EXPECT_EQ(v.render(mix, 8, kFullMono, 0, VoicePitch{}, MixOutput{22050, 4}), 0);
    v.sample = nullptr;
    EXPECT_EQ(v.render(mix, 8, kFullMono, 0, VoicePitch{}, kMonoOut), 0);
}

TEST(OutputConverters, RoundTiesToEvenAndClip) {
    // Ties go to the even neighbour: 1.5/32768 and 2.5/32768 both become 2 in 16 bits. In 8 bits
    // the rounded value is shifted by 128, so 1.5/128 gives 2 + 128 = 130 and -1.5/128 gives 126,
    // while 1.5 clips at 255.
    const struct {
        float x;
        int out16, out8;
    } cases[] = {
        {1.5f, 32767, 255},     {-1.5f, -32768, 0},       {0.0f, 0, 128},           {0.5f / 32768, 0, 128},
        {1.5f / 32768, 2, 128}, {2.5f / 32768, 2, 128},   {-2.5f / 32768, -2, 128}, {0.5f / 128, 128, 128},
        {1.5f / 128, 384, 130}, {-0.5f / 128, -128, 128}, {-1.5f / 128, -384, 126}, {127.0f / 128, 32512, 255},
        {-1.0f, -32768, 0},
    };
    for (const auto& c : cases) {
        const float five[5] = {c.x, c.x, c.x, c.x, c.x};  // a group of four and one more
        std::int16_t words[5];
        std::uint8_t bytes[5];
        JEXA::convert16Mono({words, five, 5, 0});
        JEXA::convert8Mono({bytes, five, 5, 0});
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(words[i], c.out16) << c.x;
            EXPECT_EQ(bytes[i], c.out8) << c.x;
        }
    }
}

// Long blocks go through the converters' wide groups and their tails alike: every value comes
// out as one converted alone, clipping, ties, infinities and a NaN (silence) included.
TEST(OutputConverters, LongBlocksConvertEachValueAsAlone) {
    const float special[] = {1.5f / 32768,  2.5f / 32768, -2.5f / 32768, 0.5f / 128,  -1.5f / 128, 1.0f, -1.0f,
                             5.0f,          -5.0f,        1e9f,          -1e9f,       HUGE_VALF,   -HUGE_VALF,
                             std::nanf(""), 0.0f,         127.0f / 128,  -32767.5f / 32768};
    auto expected16 = [](float x) -> int {
        // Tested first because clamping does not remove a NaN, and converting one to int is
        // undefined.
        if (std::isnan(x)) return 0;
        // The clamp to 4 only makes infinities and huge values finite; it lies far outside full
        // scale, so the clip below gives the same result. nearbyint follows the current rounding
        // mode, which by default sends ties to even.
        const double v = std::nearbyint(std::clamp(static_cast<double>(x), -4.0, 4.0) * 32768.0);
        return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
    };
    auto expected8 = [](float x) -> int {
        if (std::isnan(x)) return 0;
        const double v = std::nearbyint(std::clamp(static_cast<double>(x), -4.0, 4.0) * 128.0) + 128.0;
        return static_cast<int>(std::clamp(v, 0.0, 255.0));
    };
    // Ten floats are five stereo frames, just what a delay of 5 reads before the block. The 74
    // floats after them serve as 37 stereo frames or 74 mono ones; longer runs need a larger
    // buffer.
    constexpr int kHistory = 2 * 5, kFrames = 37;
    std::vector<float> floats(kHistory + 2 * kFrames);
    for (std::size_t i = 0; i < floats.size(); ++i)
        floats[i] = i % 3 == 0 ? special[i / 3 % (sizeof special / sizeof special[0])]
                               : static_cast<float>(static_cast<int>(i * 37 % 301) - 150) / 97.0f;
    const float* block = floats.data() + kHistory;
    // Lengths that take the groups of thirty-two values, of sixteen, and the lone values, in
    // each mix (as mono, the block is twice as many frames).
    for (int frames : {5, kFrames, 53, 2 * kFrames}) {
        // The lengths split as 5 lone values, 32 + 5, 32 + 16 + 5, and 2 * 32 + 10.
        std::vector<std::int16_t> words(static_cast<std::size_t>(frames));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames));
        JEXA::convert16Mono({words.data(), block, frames, 0});
        JEXA::convert8Mono({bytes.data(), block, frames, 0});
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(words[i], expected16(block[i])) << i << " of " << frames << ": " << block[i];
            EXPECT_EQ(bytes[i], expected8(block[i])) << i << " of " << frames << ": " << block[i];
        }
    }
    for (int frames : {7, 29, kFrames})
        for (int delay : {0, 5}) {
            std::vector<std::int16_t> words(2 * frames);
            std::vector<std::uint8_t> bytes(2 * frames);
            JEXA::convert16Stereo({words.data(), block, frames, delay});
            JEXA::convert8Stereo({bytes.data(), block, frames, delay});
            for (int f = 0; f < frames; ++f)
                for (int side = 0; side < 2; ++side) {
                    // Only side 1 is shifted. With delay 5, the right value of frame 0 is
                    // block[-9], which lies in the history.
                    const float x = block[2 * (f - side * delay) + side];
                    EXPECT_EQ(words[2 * f + side], expected16(x))
                        << f << " of " << frames << " side " << side << " delay " << delay;
                    EXPECT_EQ(bytes[2 * f + side], expected8(x))
                        << f << " of " << frames << " side " << side << " delay " << delay;
                }
        }
}

TEST(OutputConverters, TheRightChannelLagsByTheDelay) {
    // Three frames of history before the block: the right channel of frame 0 comes from them.
    const float frames[2 * 6] = {0.0f, -0.1f, 0.0f, -0.2f, 0.0f, -0.3f, 0.5f, 0.1f, 0.25f, 0.2f, -0.25f, 0.3f};
    const float* block = frames + 2 * 3;
    for (int delay : {0, 3}) {
        std::int16_t words[6];
        std::uint8_t bytes[6];
        JEXA::chooseOutputConverter(16, 2)({words, block, 3, delay});
        JEXA::chooseOutputConverter(8, 2)({bytes, block, 3, delay});
        for (int f = 0; f < 3; ++f) {
            // With delay 3 the right channel becomes -0.1, -0.2, -0.3, all from the history; with
            // delay 0 it is 0.1, 0.2, 0.3. The left channel is the same in both cases.
            const float right = block[2 * (f - delay) + 1];
            // lround sends ties away from zero, unlike the converters, which is fine only while no
            // value here scales to a tie. Keep that in mind when adding values.
            EXPECT_EQ(words[2 * f], std::lround(block[2 * f] * 32768.0f)) << delay;
            EXPECT_EQ(words[2 * f + 1], std::lround(right * 32768.0f)) << delay;
            EXPECT_EQ(bytes[2 * f], std::lround(block[2 * f] * 128.0f) + 128) << delay;
            EXPECT_EQ(bytes[2 * f + 1], std::lround(right * 128.0f) + 128) << delay;
        }
    }
    EXPECT_EQ(JEXA::chooseOutputConverter(16, 1), JEXA::convert16Mono);
    EXPECT_EQ(JEXA::chooseOutputConverter(8, 1), JEXA::convert8Mono);
    EXPECT_EQ(JEXA::chooseOutputConverter(24, 2), nullptr);
}
