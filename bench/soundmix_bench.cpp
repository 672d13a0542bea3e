// The mixing pass at 44.1 kHz stereo, timed side by side with a baseline pass: 16 audible
// voices with 124 inaudible ones that only advance against the 16 alone, and the 16 with
// four echo taps each against the 16 without. Voices loop a 16-bit sample through the
// channel renderer. "allocs" counts allocations over the timed passes (none expected).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "core/sound/jexa.h"
#include "core/sound/jexadriver.h"
#include "core/sound/mixpass.h"
#include "core/sound/voices.h"
#include "platform/audio.h"
#include "side_by_side.h"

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

struct BenchVoice : JEXA::MixVoice {
    SAMPLE_VOICE channel;
    bool audible = true;
    int taps = 0;
    int index = 0;

    bool mixActive() const override { return true; }
    float mixStartDelay() const override { return 0.0f; }
    float mixDuckFactor() const override { return 1.0f; }
    int mixPriority() const override { return 1000; }
    bool mixUpdate(float, float) override { return audible; }
    float mixLoudness() const override { return 1.0f; }
    int mixPoolIndex() const override { return index; }
    int mixKind() const override { return 1; }
    std::uintptr_t mixSampleKey() const override { return reinterpret_cast<std::uintptr_t>(channel.sample); }

    // Renders the block `offset` frames into the span, continuing at the wrap.
    void renderAt(const JEXA::RingSpan& span, int offset, bool silent) {
        const VoiceGains gains{0.5f, 0.5f, 0.5f};
        const VoicePitch pitch{};
        const MixOutput out{44100, JEXA::kSpeakersStereo};
        int frames = span.frames;
        if (offset < span.framesToEnd) {
            const int first = std::min(frames, span.framesToEnd - offset);
            channel.render(span.block + 2 * offset, first, gains, silent, pitch, out);
            frames -= first;
            offset = 0;
        } else {
            offset -= span.framesToEnd;
        }
        if (frames > 0 && span.wrap) channel.render(span.wrap + 2 * offset, frames, gains, silent, pitch, out);
    }

    void mixRender(const JEXA::RingSpan& span, bool silent) override {
        if (!silent) {
            for (int t = 0; t < taps; ++t) {
                const SAMPLE_VOICE saved = channel;
                renderAt(span, (t + 1) * 44100 * 2 / 3, false);  // 0.67 s apart, within 3 s
                channel = saved;
            }
        }
        renderAt(span, 0, silent);
    }
};

struct Voices {
    std::vector<BenchVoice> list;
    Voices(const LoopedSample& s, int audible, int silent, int taps) : list(audible + silent) {
        for (int i = 0; i < audible + silent; ++i) {
            BenchVoice& v = list[i];
            v.channel.sample = const_cast<SAMPLE*>(&s.sample);
            v.channel.playState = SAMPLE_VOICE::kLoopForward;
            v.channel.sampleRate = 44100.0f;
            v.channel.positionWhole = i * 97;
            v.audible = i < audible;
            v.taps = taps;
            v.index = i;
        }
    }
};

Voices* gBenchVoices = nullptr;

int listBenchVoices(JEXA::MixVoice** out, int max) {
    int n = 0;
    for (auto& v : gBenchVoices->list)
        if (n < max) out[n++] = &v;
    return n;
}

// The engine open at 44.1 kHz stereo on a capture host, output not running: the benchmark
// calls the pass itself. Put back as found when it ends.
class OpenEngine {
public:
    OpenEngine() {
        JEXA::resetState();
        platform::setAudioHost(&host_);
        JEXA::forgetDeviceTable();
        ok = JEXA::openDefaultDevice() && JEXA::setOutputFormat(16, 44100, JEXA::STEREO);
        JEXA::setVoiceLister(listBenchVoices);
        block.assign(static_cast<std::size_t>(JEXA::state().bytesPerBlock), 0);
    }
    ~OpenEngine() {
        JEXA::setVoiceLister(nullptr);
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
    long long allocs = 0;
    sideBySide(
        state,
        [&] {
            gBenchVoices = &baseline;
            JEXA::mixBlock(engine.block.data());
            benchmark::DoNotOptimize(engine.block.data());
        },
        [&] {
            gBenchVoices = &ours;
            const long long before = allocationCount.load();
            JEXA::mixBlock(engine.block.data());
            allocs += allocationCount.load() - before;
            benchmark::DoNotOptimize(engine.block.data());
        });
    gBenchVoices = nullptr;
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
