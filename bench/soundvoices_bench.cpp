// The mixer's inner loops and output converters against a plain float add of the same block
// ("speed" is the add's time over the loop's: 1 is as fast as the add), and the sample cache
// loading a 10 MB sample into an arena scattered with idle samples against loading it into an
// empty arena ("ratio" is the scattered load's time over the empty one's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "core/sound/jexa.h"
#include "core/sound/samplecache.h"
#include "core/sound/testing/wave_files.h"
#include "core/sound/voices.h"

namespace soundvoices_bench {

constexpr int kFrames = 2048;

struct MixCase {
    const char* name;
    JEXA::MixLoop loop;
    int floatsPerFrame;
};
const MixCase kMixCases[] = {
    {"8-bit mono", JEXA::mix8Mono, 1},
    {"16-bit mono", JEXA::mix16Mono, 1},
    {"8-bit stereo", JEXA::mix8Stereo, 2},
    {"16-bit stereo", JEXA::mix16Stereo, 2},
    {"8-bit surround", JEXA::mix8Surround, 2},
    {"16-bit surround", JEXA::mix16Surround, 2},
    {"16-bit mono glide", JEXA::mix16MonoGlide, 1},
    {"16-bit stereo glide", JEXA::mix16StereoGlide, 2},
    {"16-bit surround glide", JEXA::mix16SurroundGlide, 2},
    {"silent glide", JEXA::silentGlideAdvance, 2},
};

// The baseline: every float of the block gets a scaled float added, as the simplest mixer would.
void plainAdd(float* destination, const float* source, int floats, float gain) {
    for (int i = 0; i < floats; ++i) destination[i] += source[i] * gain;
    benchmark::ClobberMemory();
}

void BM_MixLoop(benchmark::State& state) {
    const MixCase& c = kMixCases[state.range(0)];
    state.SetLabel(c.name);
    const int floats = kFrames * c.floatsPerFrame;
    std::vector<std::int16_t> words(2 * kFrames + 16, 1234);
    std::vector<float> source(floats, 0.25f), addInto(floats, 0.0f), mixInto(floats, 0.0f);
    const std::int64_t step = JEXA::fixedFromValue(0.98);
    const std::int64_t change = JEXA::fixedFromValue(1e-5);
    const double seconds = sideBySide(
        state, [&] { plainAdd(addInto.data(), source.data(), floats, 0.5f); },
        [&] {
            JEXA::MixDescriptor d;
            d.destination = mixInto.data();
            d.stepWhole = JEXA::fixedWhole(step);
            d.stepFraction = JEXA::fixedFraction(step);
            d.changeWhole = JEXA::fixedWhole(change);
            d.changeFraction = JEXA::fixedFraction(change);
            d.frames = kFrames;
            d.data = words.data();
            d.left = 0.5f;
            d.right = 0.25f;
            d.mono = 0.75f;
            c.loop(d);
            benchmark::ClobberMemory();
        });
    benchmark::DoNotOptimize(seconds);
    state.counters["speed"] = state.counters["ratio"] > 0 ? 1.0 / state.counters["ratio"] : 0;
}
BENCHMARK(BM_MixLoop)->DenseRange(0, sizeof kMixCases / sizeof kMixCases[0] - 1)->UseManualTime();

void BM_OutputConverter(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    const JEXA::OutputConverter convert = JEXA::chooseOutputConverter(bits, channels);
    const int floats = kFrames * channels;
    const int history = 2 * 200;  // the wide-stereo delay reads before the block
    std::vector<float> source(history + floats), addInto(floats, 0.0f);
    for (int i = 0; i < history + floats; ++i) source[i] = static_cast<float>((i * 37) % 300 - 150) / 100.0f;
    std::vector<std::int16_t> out(floats);
    sideBySide(
        state, [&] { plainAdd(addInto.data(), source.data() + history, floats, 0.5f); },
        [&] {
            convert({out.data(), source.data() + history, kFrames, channels == 2 ? 200 : 0});
            benchmark::ClobberMemory();
        });
    state.counters["speed"] = state.counters["ratio"] > 0 ? 1.0 / state.counters["ratio"] : 0;
}
BENCHMARK(BM_OutputConverter)->ArgsProduct({{8, 16}, {1, 2}})->ArgNames({"bits", "channels"})->UseManualTime();

// Sound files written once into the benchmark's folder.
void writeSampleFiles() {
    static bool written = false;
    if (written) return;
    written = true;
    using namespace wavetesting;
    auto wave = [](std::size_t bytes) {
        return riff(chunk("fmt ", formatContent(1, 1, 22050, 44100, 16)) + chunk("data", std::string(bytes, '\x11')));
    };
    writeFile("sound/big.wav", wave(10u << 20));
    for (int i = 0; i < 100; ++i) writeFile("sound/small" + std::to_string(i) + ".wav", wave(100u << 10));
}

// A hundred idle samples of 100 KB, every third one unloaded again: holes among idle samples.
void scatterTheArena() {
    JEXA::createSampleCache(16u << 20);
    for (int i = 0; i < 100; ++i) JEXA::loadSample(("small" + std::to_string(i) + ".wav").c_str(), 0);
    for (int i = 0; i < 100; i += 3) JEXA::unloadSample(("small" + std::to_string(i) + ".wav").c_str(), 0);
}

void BM_LoadSampleScattered(benchmark::State& state) {
    writeSampleFiles();
    using Clock = std::chrono::steady_clock;
    double empty = 0, scattered = 0;
    for (auto _ : state) {
        JEXA::createSampleCache(16u << 20);
        const auto t0 = Clock::now();
        const bool loadedEmpty = JEXA::loadSample("big.wav", 0) != nullptr;
        const auto t1 = Clock::now();
        scatterTheArena();
        const auto t2 = Clock::now();
        const bool loaded = JEXA::loadSample("big.wav", 0) != nullptr;
        const auto t3 = Clock::now();
        if (!loaded || !loadedEmpty) state.SkipWithError("the sample did not load");
        empty += std::chrono::duration<double>(t1 - t0).count();
        const double ours = std::chrono::duration<double>(t3 - t2).count();
        scattered += ours;
        state.SetIterationTime(ours);
    }
    JEXA::destroySampleCache();
    state.counters["ratio"] = empty > 0 ? scattered / empty : 0;
}
BENCHMARK(BM_LoadSampleScattered)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace soundvoices_bench
