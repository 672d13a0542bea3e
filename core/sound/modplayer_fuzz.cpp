// Feeds arbitrary bytes to the module reader, and plays what it accepts for a few hundred
// ticks, looping (the first through the voice renderer), so every cell and effect the file holds meets the tick player.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/sound/modplayer.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("modplayer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzztesting::writeWholeFile("in.mod", data, size);
    std::FILE* file = std::fopen("in.mod", "rb");
    if (!file) std::abort();
    JEXA::ModSong song;
    const bool ok = JEXA::readModule(file, song);
    std::fclose(file);
    if (!ok) return 0;
    if (song.channels < 4 || song.channels > 32 || song.orderCount < 1 || song.orderCount > 128 ||
        song.patternCount > 128 || song.instrumentCount > 31)
        std::abort();
    for (int i = 0; i < song.instrumentCount; ++i) {
        const SAMPLE& ins = song.instruments[i];
        if (ins.loopMode &&
            (ins.loopStarts[0] < 0 || ins.loopEnds[0] >= ins.length || ins.loopStarts[0] >= ins.loopEnds[0]))
            std::abort();
    }
    JEXA::SongPlayback play;
    play.song = &song;
    play.loop = true;
    JEXA::resetSong(play);
    // A few blocks through the voice renderer, with each channel's panning.
    static float block[2 * 2048];
    JEXA::SongMix mix;
    mix.gains = VoiceGains{1.0f, 1.0f, 1.0f};
    mix.channelPanning = true;
    for (int b = 0; b < 4; ++b)
        if (!JEXA::renderSong(play, block, 2048, mix)) std::abort();
    for (int t = 0; t < 2000; ++t) {
        if (!JEXA::songTick(play)) std::abort();  // a looping song never ends
        for (const JEXA::ModChannel& ch : play.channels) {
            if (ch.outputVolume < 0 || ch.outputVolume > 64) std::abort();
            const SAMPLE_VOICE& v = ch.voice;
            if (v.playState && (v.positionWhole < 0 || v.positionWhole >= v.sample->length)) std::abort();
        }
    }
    return 0;
}
