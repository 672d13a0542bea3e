// Tracker modules ("MOD" files of the "music" folder): reading one into a song record that
// every voice playing the file shares, and stepping its rows and effects tick by tick.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/sound/soundobjects.h"
#include "core/sound/voices.h"

namespace JEXA {

constexpr int kModRows = 64;
constexpr int kModMaxChannels = 32;
constexpr int kModMaxPatterns = 128;

// A module as read: shared by all voices that play the same file.
struct ModSong {
    char fileName[260] = {};
    char title[32] = {};
    char description[64] = {};
    std::uint8_t orders[256] = {};
    std::int32_t channels = 0;
    std::int32_t orderCount = 0;
    std::int32_t patternCount = 0;
    std::int32_t initialSpeed = 6;
    float initialTickDuration = 0.02f;
    std::int32_t instrumentCount = 0;
    // Signed 8-bit samples with at most one forward loop; the song owns their data.
    SAMPLE instruments[64];
    std::unique_ptr<std::int8_t[]> instrumentData[64];
    std::int32_t instrumentVolumes[64] = {};  // 0..64
    // patternCount x 64 rows x channels cells: note, instrument, effect, parameter.
    std::vector<std::uint8_t> patterns;
    std::int32_t references = 0;
    ModSong* next = nullptr;

    const std::uint8_t* cell(int pattern, int row, int channel) const {
        return &patterns[((static_cast<std::size_t>(pattern) * kModRows + row) * channels + channel) * 4];
    }
};

// Reads a module from the file's current position into an empty record; false (and the
// record emptied again) when the file is no usable module or is cut short.
bool readModule(std::FILE* file, ModSong& song);

// The song of a file of the "music" folder with one more reference: the loaded one of that
// name (case ignored) or a newly read one; null when it cannot be read.
ModSong* loadSong(const char* fileName);
// Drops one reference; the last frees the song.
void releaseSong(ModSong* song);
// Frees every loaded song (engine shutdown).
void freeAllSongs();
// The head of the loaded songs (newest first), for inspection.
const ModSong* loadedSongs();

// One module channel: where its instrument plays, and the effect memories of the player.
struct ModChannel {
    // What plays: its sample is set when a note starts, so choosing another instrument
    // mid-note never moves the play position into a shorter sample.
    SAMPLE_VOICE voice;
    std::int32_t lastNote = 0;
    std::int32_t outputVolume = 0;  // 0..64, the volume with the tremolo
    std::int32_t retriggerCounter = 0;
    std::int32_t portamentoTarget = 0;
    std::int32_t portamentoSpeed = 0;
    std::int32_t panning = 0;
    std::int32_t offsetMemory = 0;
    std::int32_t period = 0;  // Amiga period x 4
    std::int32_t volume = 0;
    std::int32_t vibratoPosition = 0, vibratoSpeed = 0, vibratoDepth = 0;
    std::int32_t tremoloPosition = 0, tremoloSpeed = 0, tremoloDepth = 0;
    std::int32_t slideMemory = 0;
    std::int32_t vibratoWaveform = 0, tremoloWaveform = 0;
    std::int32_t instrumentNumber = 0;
    SAMPLE* instrument = nullptr;  // chosen by the cells, starts with the next note
};

// Where a song voice stands in its module.
struct SongPlayback {
    ModSong* song = nullptr;
    std::int32_t orderPosition = 0;
    std::int32_t pattern = 0;
    std::int32_t row = 0;
    std::int32_t tick = 0;
    std::int32_t ticksPerRow = 6;
    std::vector<ModChannel> channels;
    float tickDuration = 0.02f;  // seconds
    float tickLeft = 0.0f;       // part of the current tick still to mix
    float tempoScale = 1.0f;
    float separation = 1.0f;
    bool loop = false;
    std::int32_t patternDelayRows = 0;
    std::int32_t pendingPatternDelay = 0;
    bool inPatternDelay = false;
    bool jumpPending = false;
    std::int32_t jumpRow = 0;
    std::int32_t jumpOrder = 0;
    std::int32_t loopOrder = 0;
    std::int32_t loopRow = 0;
    std::int32_t loopCounter = 0;
};

// Back to the top: order 0, the first row plays at the next tick, channels cleared (their
// channel array sized to the song's channels).
void resetSong(SongPlayback& play);
// Runs one tick: the next row when the row's ticks are done, then every channel's notes and
// effects. False when the song has ended (the order list ran out without the loop flag).
bool songTick(SongPlayback& play);

// What a song voice hands its channels: its gains, its pitch and the output.
struct SongMix {
    VoiceGains gains;               // the voice's left, right and centre gains
    bool channelPanning = false;    // voice flag 0x800: each channel's panning spreads it
    bool silent = false;            // only advance: the mixing pass has no room for the voice
    float stereoSeparation = 1.0f;  // the engine's setting, -1..1
    float pitch = 1.0f;
    MixOutput output;
};

// Adds `frames` frames of the song into the mix block, running ticks as their time comes;
// false when the song has ended (its end without the loop flag, or ticks under 10 frames).
bool renderSong(SongPlayback& play, float* destination, int frames, const SongMix& mix);

// Playing period x 4 of a note number of a pattern cell for an instrument's middle-C rate.
std::int32_t modNotePeriod(int note, std::int32_t middleCRate);

}  // namespace JEXA

// A voice that plays a module: the song and where it stands, mixed like any other voice.
struct SOUND_SONG : SOUND {
    JEXA::SongPlayback play;

    int render(float* out, int frames, int silent) override;
    // A song has no single channel to save: echo taps (which song voices do without) would
    // replay its ticks, so there is nothing to save or restore.
    void saveMixState(SoundChannelState&) override {}
    void restoreMixState(const SoundChannelState&) override {}
    // Frees the channel states and drops the song.
    void release() override;
};
static_assert(sizeof(SOUND_SONG) <= JEXA::kVoiceRecordBytes);

namespace JEXA {

// A voice playing a module of the "music" folder; 0 under the same conditions as an effect
// voice, or when the module cannot be read. `locked` keeps the engine lock held until
// `unlockSound`.
std::uint32_t createSongVoice(const char* fileName, int loop, double x, double y, double z, unsigned flags, int locked);

}  // namespace JEXA
