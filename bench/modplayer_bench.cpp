// A 32-channel module at tempo 255 (a tick every 9.8 ms, with vibrato, slides and volume
// changes every row) against 32 plain voice channels playing the same samples at the same
// rates into the same 44.1 kHz stereo block. "ratio" is the module's time over the voices'.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "core/sound/modplayer.h"
#include "core/sound/testing/mod_files.h"

namespace modplayer_bench {

constexpr int kChannels = 32;
constexpr int kBlockFrames = 1024;

std::string thirtyTwoChannelModule() {
    modtesting::Module m;
    m.signature = "32CN";
    m.channels = kChannels;
    for (int i = 0; i < 4; ++i) m.instruments.push_back(modtesting::Instrument{4000, 0, 64, 0, 4000});
    const std::uint32_t periods[] = {428, 381, 339, 320, 285, 254, 226, 214};
    for (int row = 0; row < 64; ++row)
        for (int c = 0; c < kChannels; ++c) {
            modtesting::Cell& cell = m.at(0, row, c);
            if (row % 16 == 0) cell = {periods[(c + row / 16) % 8], static_cast<std::uint32_t>(1 + c % 4)};
            const std::uint32_t effects[][2] = {{0x4, 0x46}, {0xA, 0x01}, {0x1, 0x01}, {0x0, 0x00}};
            if (row % 16 != 0) cell = {0, 0, effects[c % 4][0], effects[c % 4][1]};
        }
    m.at(0, 0, 0).effect = 0xF;
    m.at(0, 0, 0).parameter = 255;
    m.at(0, 0, 1).effect = 0xF;
    m.at(0, 0, 1).parameter = 1;  // one tick a row: a new row every 9.8 ms
    return m.bytes();
}

struct ModBench {
    JEXA::ModSong song;
    JEXA::SongPlayback play;
    JEXA::SongMix mix;
    std::vector<SAMPLE_VOICE> voices;
    std::vector<float> block = std::vector<float>(2 * kBlockFrames, 0.0f);

    ModBench() {
        const std::string bytes = thirtyTwoChannelModule();
        std::FILE* f = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::rewind(f);
        if (!JEXA::readModule(f, song)) std::abort();
        std::fclose(f);
        play.song = &song;
        play.loop = true;
        JEXA::resetSong(play);
        mix.gains = VoiceGains{0.5f, 0.5f, 0.5f};
        mix.channelPanning = true;
        mix.output = MixOutput{44100, JEXA::STEREO};
        // Past the first row, so every channel plays; the plain voices take their samples and rates.
        for (int i = 0; i < 4; ++i) JEXA::renderSong(play, block.data(), kBlockFrames, mix);
        for (const JEXA::ModChannel& ch : play.channels) {
            if (ch.voice.playState != SAMPLE_VOICE::kLoopForward) std::abort();
            voices.push_back(ch.voice);
        }
    }

    void plainVoices() {
        const VoicePitch pitch;
        const VoiceGains gains{0.25f, 0.25f, 0.5f};
        for (SAMPLE_VOICE& v : voices) v.render(block.data(), kBlockFrames, gains, 0, pitch, mix.output);
        benchmark::DoNotOptimize(block.data());
    }
    void module() {
        if (!JEXA::renderSong(play, block.data(), kBlockFrames, mix)) std::abort();
        benchmark::DoNotOptimize(block.data());
    }
};

void BM_ModThirtyTwoChannels(benchmark::State& state) {
    ModBench b;
    sideBySide(
        state, [&b] { b.plainVoices(); }, [&b] { b.module(); });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBlockFrames);
}
BENCHMARK(BM_ModThirtyTwoChannels)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace modplayer_bench
