// The mixing pass at 44.1 kHz stereo, timed side by side with a baseline pass: 16 audible
// voices with 124 inaudible ones that only advance against the 16 alone, and the 16 with
// four echo taps each against the 16 without. The voices are effect voices of the pool
// looping a 16-bit sample. Each iteration refills the pool with the baseline's voices, mixes,
// then with ours, mixes; only the passes are timed. "allocs" counts allocations over our
// passes (none expected).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "core/sound/jexa.h"
#include "core/sound/jexadriver.h"
#include "core/sound/mixpass.h"
#include "core/sound/soundobjects.h"
#include "core/sound/voices.h"
#include "platform/audio.h"

namespace soundmix_bench {

struct LoopedSample {
    std::vector<std::int16_t> data;
    SAMPLE sample;
    LoopedSample() : data(44100) {
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / 44100));
        sample.bits = 16;
        sample.length = static_cast<int>(data.size());
        sample.lengthBytes = sample.length * 2;
        sample.data = data.data();
        sample.loopMode = 1;
        sample.loopSegmentCount = 1;
        sample.loopStarts[0] = 0;
        sample.loopEnds[0] = sample.length - 1;
        sample.rate = 44100;
    }
};

// Effect voices of the pool looping the sample, heard alike from everywhere: `audible` of
// them at half volume, `silent` at none, each with `taps` echo taps 0.67 s apart.
class Voices {
public:
    Voices(const LoopedSample& s, int audible, int silent, int taps)
        : sample_(s), audible_(audible), silent_(silent), taps_(taps) {}

    // Puts this set's voices into the pool (taking out any other set's).
    void make() {
        JEXA::stopEverything();
        for (int i = 0; i < audible_ + silent_; ++i) {
            auto* v = JEXA::newVoice<SOUND_SFX>();
            if (!v) return;
            v->kind = SOUND::kEffect;
            v->active = 1;
            v->flags = kSoundNonPositional;
            v->priority = JEXA::kDefaultVoicePriority;
            v->volume = v->volumeTarget = i < audible_ ? 0.5f : 0.0f;
            v->channel.sample = const_cast<SAMPLE*>(&sample_.sample);
            v->channel.playState = SAMPLE_VOICE::kLoopForward;
            v->channel.sampleRate = 44100.0f;
            v->channel.positionWhole = i * 97;
            for (int t = 0; t < taps_; ++t) v->ownTaps[t] = {0.67f * (t + 1), 0.5f};
        }
    }

private:
    const LoopedSample& sample_;
    int audible_, silent_, taps_;
};

// The engine open at 44.1 kHz stereo on a capture host, output not running: the benchmark
// calls the pass itself. Put back as found when it ends.
class OpenEngine {
public:
    OpenEngine() {
        JEXA::resetState();
        platform::setAudioHost(&host_);
        JEXA::forgetDeviceTable();
        ok = JEXA::openDefaultDevice() && JEXA::setOutputFormat(16, 44100, JEXA::STEREO);
        block.assign(static_cast<std::size_t>(JEXA::state().bytesPerBlock), 0);
    }
    ~OpenEngine() {
        JEXA::stopEverything();
        JEXA::resetState();
        platform::setAudioHost(nullptr);
        JEXA::forgetDeviceTable();
    }
    bool ok = false;
    std::vector<std::uint8_t> block;

private:
    platform::CaptureAudioHost host_;
};

void runPair(benchmark::State& state, Voices& baseline, Voices& ours) {
    OpenEngine engine;
    if (!engine.ok) {
        state.SkipWithError("no engine");
        return;
    }
    using Clock = std::chrono::steady_clock;
    long long allocs = 0;
    double base = 0, mine = 0;
    for (auto _ : state) {
        baseline.make();
        const auto t0 = Clock::now();
        JEXA::mixBlock(engine.block.data());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(engine.block.data());
        ours.make();
        const long long before = allocationCount.load();
        const auto t2 = Clock::now();
        JEXA::mixBlock(engine.block.data());
        const auto t3 = Clock::now();
        allocs += allocationCount.load() - before;
        benchmark::DoNotOptimize(engine.block.data());
        base += std::chrono::duration<double>(t1 - t0).count();
        const double m = std::chrono::duration<double>(t3 - t2).count();
        mine += m;
        state.SetIterationTime(m);
    }
    state.counters["ratio"] = base > 0 ? mine / base : 0;
    state.counters["allocs"] = static_cast<double>(allocs);
}

void BM_MixBlockWithSilentVoices(benchmark::State& state) {
    static const LoopedSample sample;
    Voices alone(sample, 16, 0, 0);
    Voices crowded(sample, 16, 124, 0);
    runPair(state, alone, crowded);
}
BENCHMARK(BM_MixBlockWithSilentVoices)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MixBlockWithEchoTaps(benchmark::State& state) {
    static const LoopedSample sample;
    Voices plain(sample, 16, 0, 0);
    Voices echoed(sample, 16, 0, 4);
    runPair(state, plain, echoed);
}
BENCHMARK(BM_MixBlockWithEchoTaps)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace soundmix_bench
