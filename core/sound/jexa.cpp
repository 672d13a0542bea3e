/*
 * Holds the sound engine's shared state and settings record and drives the output device through
 * them. Settings are read from named keys into the record, openFromSettings applies them, opens a
 * device and fixes a format, and startOutput fills the blocks and starts the driver;
 * snapshotSettings turns the live state back into a record for saving. A mixer thread repeatedly
 * takes the engine mutex and services the driver. Volume, mask, mute and music switches end in
 * recomputed gains or in refreshOutput, which decides whether output should run. Hooks in the
 * state link to voices, songs and CD music.
 */
#include "core/sound/jexa.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/sound/jexadriver.h"
#include "support/filelookup.h"
#include "support/translate.h"

namespace JEXA {

namespace {

State* gJexaState = new State;  // lives for the whole run: the mixer thread may outlast statics
SoundSettings gJexaSettings;
// Stays set until waitMixerGone has joined the thread, which can be later than mixerRunning
// turning 0.
std::thread* gMixerThread = nullptr;

using Millis = std::chrono::milliseconds;

template <class F>
void callHook(const F& hook) {
    if (hook) hook();
}

int wholePart(double v) { return static_cast<int>(v); }

// Null counts as empty text. At most size - 1 characters are copied, so 128 bytes take 127 and the
// terminator; size must be at least 1.
void copyText(char* out, std::size_t size, const char* text) {
    std::snprintf(out, size, "%.*s", static_cast<int>(size - 1), text ? text : "");
}

enum class KeyKind { number, flag, speakers, text };

struct SettingKey {
    const char* name;
    KeyKind kind;
    long lowest;
    long highest;
};

// In the order they are read and written.
constexpr SettingKey kSoundKeys[] = {
    {"OutBits", KeyKind::number, 8, 16},
    {"OutRate", KeyKind::number, 8192, 44100},
    {"SpeakerCfg", KeyKind::speakers, 0, 0},
    {"UseModMusic", KeyKind::flag, 0, 0},
    {"SfxEnabled", KeyKind::number, 0, 65535},
    {"MasterLVol", KeyKind::number, 0, 100},
    {"MasterRVol", KeyKind::number, 0, 100},
    {"SfxVol", KeyKind::number, 0, 100},
    {"ModGameMusicVol", KeyKind::number, 0, 100},
    {"MasterStereoSeperation", KeyKind::number, -100, 100},
    {"ModSeperation", KeyKind::number, -100, 100},
    {"WideStereo", KeyKind::number, 0, 2},
    {"Mute", KeyKind::flag, 0, 0},
    {"FullDuplexFlag", KeyKind::flag, 0, 0},
    {"DeviceName", KeyKind::text, 0, 0},
    {"DSoundCheese", KeyKind::flag, 0, 0},
    {"WarnEmulDriver", KeyKind::flag, 0, 0},
    {"UseRedBook", KeyKind::flag, 0, 0},
    {"WavOutNumBlocks", KeyKind::number, 2, 64},
    {"WavOutBlockSize", KeyKind::number, 256, 65536},
};

// The record's field of a key and the value it takes when the key is missing or wrong.
int* settingField(SoundSettings& s, int key) {
    // Same order as kSoundKeys, so a key added there needs its place here and in settingDefault.
    // DeviceName has no int field and gives null; callers handle text keys before they come here.
    int* fields[] = {&s.outBits,       &s.outRate,        &s.speakerCfg, &s.useModMusic,     &s.sfxEnabled,
                     &s.masterLVol,    &s.masterRVol,     &s.sfxVol,     &s.modGameMusicVol, &s.masterStereoSeperation,
                     &s.modSeperation, &s.wideStereo,     &s.mute,       &s.fullDuplex,      nullptr,
                     &s.dsoundCheese,  &s.warnEmulDriver, &s.useRedBook, &s.wavOutNumBlocks, &s.wavOutBlockSize};
    return fields[key];
}

int settingDefault(int key) {
    const State& st = state();
    // The first three entries are placeholders, as the switch takes those values from
    // defaultFormat. SfxEnabled's -1 lies outside its readable range and becomes 0xFFFF, all
    // sixteen categories, when applyRecord masks it.
    constexpr int kFixedDefaults[] = {0, 0, 0, 1, -1, 67, 67, 75, 50, 100, 70, 0, 0, 0, 0, 0, 1, 1, 3, 3072};
    switch (key) {
        case 0:
            return st.defaultFormat.bits;
        case 1:
            return st.defaultFormat.rate;
        case 2:
            return st.defaultFormat.speakers;
        default:
            return kFixedDefaults[key];
    }
}

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Only the leading letters are compared, ignoring case: "stereo2" still reads as STEREO.
int parseSpeakers(const char* text, int defaultValue) {
    const char* p = skipBlanks(text);
    if (strncasecmp(p, "MONO", 4) == 0) return MONO;
    if (strncasecmp(p, "STEREO", 6) == 0) return STEREO;
    if (strncasecmp(p, "SURROUND", 8) == 0) return SURROUND;
    return defaultValue;
}

const char* speakersText(int speakers) {
    return speakers == MONO ? "MONO" : speakers == SURROUND ? "SURROUND" : "STEREO";
}

// Rounds because percentages pass through float: 29 * 0.01f lies just under 0.29, and cutting off
// would save 28 instead of 29.
int percentOf(float value) { return static_cast<int>(std::lround(value * 100.0)); }

bool sameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Frees the ring and zeroes its counters.
void freeRing() {
    State& st = state();
    st.ringMemory.reset();
    st.ring = nullptr;
    st.ringHistory = st.ringPastBlocks = st.ringFutureFrames = st.ringBlocks = st.ringWrite = 0;
    st.ringFloats = 0;
}

// Sizes the ring in whole blocks: room for past sound, three seconds and a block ahead, and one
// spare block. In stereo at 22050 Hz with 1024 frames a block, history is 551 + 1102 = 1653
// frames, or 2 blocks; 67174 future frames take 66 blocks; 69 blocks and the history make 144618
// floats. Mono needs no history.
int buildRing() {
    State& st = state();
    const int frames = st.framesPerBlock;
    if (frames <= 0) return 0;
    const int history = st.mixChannels == 1 ? 0 : wholePart(0.025 * st.outRate) + st.outRate / 20;
    const int past = (history + frames - 1) / frames;
    const int future = 3 * st.outRate + frames;
    const int blocks = past + (future + frames - 1) / frames + 1;
    const std::size_t floats = (static_cast<std::size_t>(blocks) * frames + history) * st.mixChannels;
    std::unique_ptr<float[]> memory(new (std::nothrow) float[floats]);
    // State is changed only after the allocation has succeeded; nothrow gives null instead of an
    // exception.
    if (!memory) return 0;
    std::fill_n(memory.get(), floats, 0.0f);
    st.ringMemory = std::move(memory);
    // Stereo keeps the wide-stereo history in front of the ring proper.
    st.ring = st.ringMemory.get() + (st.mixChannels == 1 ? 0 : wholePart(0.025 * st.outRate) * 2);
    st.ringHistory = history;
    st.ringPastBlocks = past;
    st.ringFutureFrames = future;
    st.ringBlocks = blocks;
    st.ringWrite = 0;
    st.ringFloats = floats;
    return 1;
}

void mixerThreadBody() {
    State& st = state();
    st.mixerRunning = 1;
    auto& mutex = engineMutex();
    while (!st.mixerStop) {
        // Waits for the engine in short slices so a stop request is seen at once.
        bool locked = false;
        for (int waited = 0; waited < mixerThreadWaitMs && !st.mixerStop; waited += 10) {
            if (mutex.try_lock_for(Millis(10))) {
                locked = true;
                break;
            }
        }
        if (!locked) continue;
        // The mutex was taken directly, not through lock(), so the depth is kept by hand.
        ++st.lockDepth;
        // A stop may have been asked for while this thread waited for the mutex, so the flag is
        // read again before the driver is touched.
        if (!st.mixerStop) serviceDriver();
        const int sleepMs = st.mixerSleepMs;
        --st.lockDepth;
        mutex.unlock();
        std::this_thread::sleep_for(Millis(sleepMs));
    }
    st.mixerRunning = 0;
}

// Waits up to about a second for the mixer thread to leave.
bool waitMixerGone() {
    // The wait can end even when the caller holds the engine mutex, because the thread looks at
    // mixerStop between its 10 ms tries. On failure the thread pointer is kept, so a later call
    // can still join it.
    State& st = state();
    std::this_thread::yield();
    for (int i = 0; i < 100 && st.mixerRunning; ++i) std::this_thread::sleep_for(Millis(10));
    if (st.mixerRunning) return false;
    if (gMixerThread) {
        gMixerThread->join();
        delete gMixerThread;
        gMixerThread = nullptr;
    }
    return true;
}

// Applies steps 2 to 8 of opening from a record: CD, volumes, separations, music, mask,
// mute, driver settings.
void applyRecord(const SoundSettings& record) {
    State& st = state();
    st.useRedBook = record.useRedBook ? 1 : 0;
    if (st.hooks.setCdAllowed) st.hooks.setCdAllowed(st.useRedBook);
    {
        Lock guard;
        st.musicVol = std::clamp(record.modGameMusicVol * 0.01f, 0.0f, 1.0f);
        st.sfxVol = std::clamp(record.sfxVol * 0.01f, 0.0f, 1.0f);
        st.masterLVol = record.masterLVol * 0.01f;
        st.masterRVol = record.masterRVol * 0.01f;
        st.stereoSeparation = std::clamp(record.masterStereoSeperation * 0.01f, -1.0f, 1.0f);
        // The record counts hundredths of a second: 2 gives 0.02 s. The cap of 0.025 matches the
        // wide-stereo room buildRing reserves.
        st.wideStereoDelay = std::clamp(record.wideStereo * 0.01f, 0.0f, 0.025f);
        st.modSeparation = std::clamp(record.modSeperation, -100, 100);
    }
    setUseModMusic(record.useModMusic);
    callHook(st.hooks.resumeRememberedSong);
    {
        Lock guard;
        // The mask is stored first, since the hook that follows has to see the new categories.
        st.sfxMask = static_cast<std::uint32_t>(record.sfxEnabled) & 0xFFFF;
        recomputeGains();
        callHook(st.hooks.stopDisabledCategories);
    }
    refreshOutput();
    setMute(record.mute);
    // Block count and size take effect only in setOutputFormat, so running wave output is stopped
    // and started again when either differs. The comparison has to come before the new values are
    // stored.
    const bool restartWaveOut = st.running && st.waveOutDevice >= 0;
    const int blocks = std::clamp(record.wavOutNumBlocks, 2, maxWaveOutBlocks);
    const bool changed = blocks != st.waveOutBlocks || record.wavOutBlockSize != st.waveOutBlockFrames;
    st.cooperative = record.dsoundCheese ? 1 : 0;
    st.warnEmulDriver = record.warnEmulDriver ? 1 : 0;
    st.waveOutBlocks = blocks;
    st.waveOutBlockFrames = record.wavOutBlockSize;
    if (restartWaveOut && changed) {
        stopOutput(0);
        // Without this, setOutputFormat would find the same format ready and return early with the
        // old blocks.
        st.formatReady = 0;
        startOutput();
    }
}

int openByRecord(SoundSettings& record) {
    State& st = state();
    if ((record.fullDuplex ? 1 : 0) != st.fullDuplex) {
        st.fullDuplex = record.fullDuplex ? 1 : 0;
        closeDevice();
        // The second pass finds the flag equal, so this recurses only once.
        return openByRecord(record);
    }
    if (st.deviceOpen && !sameName(st.deviceName, record.deviceName)) closeDevice();
    int opened = st.deviceOpen;
    if (!opened) opened = record.deviceName[0] ? openDeviceEntry(record.deviceName) : openDefaultDevice();
    int formatted = 0;
    if (opened) formatted = setOutputFormat(record.outBits, record.outRate, record.speakerCfg);
    callHook(st.hooks.resumeRememberedSong);
    return opened && formatted;
}

}  // namespace

State& state() { return *gJexaState; }

// Recursive because functions that hold it call others that lock again, as setSfxVolume does with
// recomputeGains; timed so that waits can give up. It is never destroyed, so a late mixer thread
// can still use it.
std::recursive_timed_mutex& engineMutex() {
    static auto* mutex = new std::recursive_timed_mutex;
    return *mutex;
}

SoundSettings& settings() { return gJexaSettings; }

// The device is closed and the thread stopped before the state is destroyed and built anew in
// place. Its address stays the same, so references obtained from state() remain usable.
void resetState() {
    closeDevice();
    stopMixerThread();
    State& st = state();
    st.~State();
    new (&st) State;
    gJexaSettings = SoundSettings{};
    forgetDeviceTable();
}

// The first letter decides, except that a word in o needs its second: "YEP" gives 1, "NOPE" 0,
// "off" 0, and "o" alone the default.
int parseSwitch(const char* text, int defaultValue) {
    const char* p = skipBlanks(text);
    switch (*p) {
        case '0':
        case 'n':
        case 'N':
            return 0;
        case '1':
        case 'y':
        case 'Y':
            return 1;
        case 'o':
        case 'O':
            if (p[1] == 'n' || p[1] == 'N') return 1;
            if (p[1] == 'f' || p[1] == 'F') return 0;
            return defaultValue;
        default:
            return defaultValue;
    }
}

// The borders lie midway between the three rates: 16536 gives 11025, 16537 and 33074 give 22050,
// 33075 gives 44100.
int snapRate(int rate) {
    if (rate < 16537) return 11025;
    if (rate > 33074) return 44100;
    return 22050;
}

int readSettings(const KeyReader& reader) {
    SoundSettings& s = settings();
    for (int key = 0; key < static_cast<int>(std::size(kSoundKeys)); ++key) {
        const SettingKey& k = kSoundKeys[key];
        char buffer[128] = {};
        const bool found = reader && reader(k.name, buffer);
        // Ends the text even if the reader filled all 128 bytes.
        buffer[127] = 0;
        if (k.kind == KeyKind::text) {
            copyText(s.deviceName, sizeof s.deviceName, found ? buffer : "");
            continue;
        }
        const int fallback = settingDefault(key);
        int value = fallback;
        if (found) {
            if (k.kind == KeyKind::flag) {
                value = parseSwitch(buffer, fallback);
            } else if (k.kind == KeyKind::speakers) {
                value = parseSpeakers(buffer, fallback);
            } else {
                // An out-of-range number is not clamped but dropped for the default: MasterLVol
                // 150 reads as 67.
                long number = 0;
                if (std::sscanf(buffer, "%ld", &number) == 1 && number >= k.lowest && number <= k.highest)
                    value = static_cast<int>(number);
            }
        }
        *settingField(s, key) = value;
    }
    // Blocks writeSettings until openFromSettings has applied the record; a save before that would
    // overwrite these values with the live ones.
    state().settingsApplied = 0;
    return 1;
}

int writeSettings(const KeyWriter& writer) {
    if (!state().settingsApplied || !writer) return 0;
    SoundSettings& s = settings();
    snapshotSettings(s);
    for (int key = 0; key < static_cast<int>(std::size(kSoundKeys)); ++key) {
        const SettingKey& k = kSoundKeys[key];
        char text[160];
        if (k.kind == KeyKind::text) {
            copyText(text, sizeof text, s.deviceName);
        } else if (k.kind == KeyKind::flag) {
            copyText(text, sizeof text, *settingField(s, key) ? "YEP" : "NOPE");
        } else if (k.kind == KeyKind::speakers) {
            copyText(text, sizeof text, speakersText(s.speakerCfg));
        } else {
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(*settingField(s, key)));
        }
        writer(k.name, text);
    }
    return 1;
}

int snapshotSettings(SoundSettings& record) {
    State& st = state();
    Lock guard;
    copyText(record.deviceName, sizeof record.deviceName, st.deviceName);
    record.warnEmulDriver = st.warnEmulDriver;
    record.dsoundCheese = st.cooperative;
    record.wavOutNumBlocks = st.waveOutBlocks;
    record.wavOutBlockSize = st.waveOutBlockFrames;
    record.outBits = st.currentFormat.bits;
    record.outRate = st.currentFormat.rate;
    record.speakerCfg = st.currentFormat.speakers;
    record.useModMusic = st.useModMusic;
    record.sfxEnabled = static_cast<int>(st.sfxMask & 0xFFFF);
    record.masterLVol = percentOf(st.masterLVol);
    record.masterRVol = percentOf(st.masterRVol);
    record.sfxVol = percentOf(st.sfxVol);
    record.modGameMusicVol = percentOf(st.musicVol);
    // The live values, so a save keeps what the user set.
    record.masterStereoSeperation = percentOf(st.stereoSeparation);
    record.modSeperation = st.modSeparation;
    record.wideStereo = percentOf(st.wideStereoDelay);
    record.mute = st.mute;
    record.fullDuplex = st.fullDuplex;
    record.useRedBook = st.useRedBook;
    return 1;
}

void recomputeGains() {
    State& st = state();
    Lock guard;
    // With the defaults 75 and 67 the effects gain is 0.75 * 0.67 = 0.5025 on each side; mono
    // takes the mean of both.
    st.sfxLGain = st.sfxVol * st.masterLVol;
    st.sfxRGain = st.sfxVol * st.masterRVol;
    st.musicLGain = st.musicVol * st.masterLVol;
    st.musicRGain = st.musicVol * st.masterRVol;
    st.sfxMonoGain = (st.sfxLGain + st.sfxRGain) * 0.5f;
    st.musicMonoGain = (st.musicLGain + st.musicRGain) * 0.5f;
    st.audibleFloor = audibilityFloor;
}

int lock() {
    // After a 0 the mutex is not held, and unlock must not be called.
    if (!engineMutex().try_lock_for(Millis(mainThreadWaitMs))) return 0;
    ++state().lockDepth;
    return 1;
}

int unlock() {
    // The depth is guarded by the mutex, so it drops before the release.
    --state().lockDepth;
    engineMutex().unlock();
    return 1;
}

std::uint32_t nextSoundHandle() {
    State& st = state();
    // Starts over at 1, never 0, which the playing functions return for no sound.
    st.handleCounter = st.handleCounter >= lastSoundHandle ? 1 : st.handleCounter + 1;
    return st.handleCounter;
}

std::FILE* openSoundFile(const char* name, const char* folder) { return openFileInFolder(folder, name, "rb"); }

int setMusicVolume(float volume) {
    Lock guard;
    state().musicVol = std::clamp(volume, 0.0f, 1.0f);
    recomputeGains();
    return 1;
}

int setSfxVolume(float volume) {
    Lock guard;
    state().sfxVol = std::clamp(volume, 0.0f, 1.0f);
    recomputeGains();
    return 1;
}

int setMasterVolume(float left, float right) {
    Lock guard;
    state().masterLVol = left;
    state().masterRVol = right;
    recomputeGains();
    return 1;
}

int setDistanceScale(double scale) {
    Lock guard;
    State& st = state();
    // The floor keeps the scale positive: 0 becomes 0.01, with root 0.1 and square 0.0001.
    st.distanceScale = std::max(scale, 0.01);
    st.distanceScaleRoot = std::sqrt(st.distanceScale);
    st.distanceScaleSquare = st.distanceScale * st.distanceScale;
    return 1;
}

int setMute(int flag) {
    state().mute = flag ? 1 : 0;
    return refreshOutput();
}

int setUseModMusic(int flag) {
    State& st = state();
    st.useModMusic = flag ? 1 : 0;
    if (!st.useModMusic) callHook(st.hooks.stopFileMusic);
    return refreshOutput();
}

int setSfxMask(std::uint32_t mask) {
    {
        Lock guard;
        state().sfxMask = mask & 0xFFFF;
        callHook(state().hooks.stopDisabledCategories);
    }
    return refreshOutput();
}

int setSfxCategoryEnabled(int category, int flag) {
    if (category < 0 || category > 15) return 0;
    const std::uint32_t bit = 1u << category;
    const std::uint32_t mask = state().sfxMask;
    // Clearing category 3 in 0xFFFF leaves 0xFFF7.
    return setSfxMask(flag ? mask | bit : mask & ~bit);
}

// Brings the output in line with the switches: mute stops voices, songs and output; no effects
// category and no music stops output only; otherwise an open device is started. With no device
// open, the last case still returns 1.
int refreshOutput() {
    State& st = state();
    if (st.mute) {
        Lock guard;
        callHook(st.hooks.stopAllVoices);
        callHook(st.hooks.stopAllSongs);
        stopOutput(0);
        return 1;
    }
    if ((st.sfxMask & 0xFFFF) == 0 && !st.useModMusic) {
        stopOutput(0);
        callHook(st.hooks.resumeRememberedSong);
        return 1;
    }
    if (st.deviceOpen) {
        if (!startOutput()) return 0;
        callHook(st.hooks.resumeRememberedSong);
    }
    return 1;
}

int getOutputFormat(int* bits, int* rate, int* speakers) {
    const State& st = state();
    if (bits) *bits = st.currentFormat.bits;
    if (rate) *rate = st.currentFormat.rate;
    if (speakers) *speakers = st.currentFormat.speakers;
    return 1;
}

int setOutputFormat(int bits, int rate, int speakers) {
    State& st = state();
    if (st.snapRates) rate = snapRate(rate);
    // A kind the device does not offer has the range 0 to 0, which pulls the rate to 0 and fails
    // the test below.
    const RateRange& range = st.ranges[rangeKind(bits, speakers)];
    if (rate > range.highest)
        rate = range.highest;
    else if (rate < range.lowest)
        rate = range.lowest;
    if ((bits != 8 && bits != 16) || rate < 8192 || rate > 44100 || speakers < MONO || speakers > SURROUND) return 0;
    const int channels = speakers == MONO ? 1 : 2;

    Lock guard;
    if (st.formatReady && bits == st.outBits && rate == st.outRate && speakers == st.speakerCfg) return 1;
    const bool wasRunning = st.running;
    if (wasRunning) {
        // Stereo and surround both mix two channels, so switching between them needs neither new
        // buffers nor a restart.
        if (bits == st.outBits && rate == st.outRate && channels == st.mixChannels) {
            st.speakerCfg = speakers;
            st.currentFormat.speakers = speakers;
            st.formatReady = 1;
            return 1;
        }
        if (!stopOutput(1)) return 0;
    }
    freeRing();
    st.formatReady = 0;
    st.speakerCfg = speakers;
    st.mixChannels = channels;
    st.outBits = bits;
    st.outRate = rate;
    st.bytesPerFrame = bits / 8 * channels;
    st.currentFormat = {bits, rate, speakers};
    st.blockCount = 4;
    if (st.cooperative) {
        st.blockCount = 8;
        st.blockDivisor = 1.0f;
        st.bufferSeconds = 0.3f;
    }
    // Cooperative at 44100 Hz: min(44100, 44100 * 0.3 / 8) gives 1653 frames. A wave output device
    // replaces the result with its own block settings.
    st.framesPerBlock = std::min(wholePart(rate / st.blockDivisor), wholePart(rate * st.bufferSeconds / st.blockCount));
    if (st.waveOutDevice >= 0) {
        st.blockCount = st.waveOutBlocks;
        st.framesPerBlock = st.waveOutBlockFrames;
    }
    st.bytesPerBlock = st.framesPerBlock * st.bytesPerFrame;
    if (!createBuffers()) return 0;
    // The ring has to match the driver's blocks, so frames are worked out again from bytesPerBlock
    // after createBuffers, which may have altered it.
    st.framesPerBlock = st.bytesPerBlock / st.bytesPerFrame;
    if (!wasRunning && st.deviceOpen) {
        if (!buildRing()) return 0;
        st.formatReady = 1;
        st.blocksPerSecond = static_cast<float>(rate) / st.framesPerBlock;
        st.secondsPerBlock = static_cast<float>(st.framesPerBlock) / rate;
    } else if (wasRunning) {
        if (!buildRing()) return 0;
        st.formatReady = 1;
        st.blocksPerSecond = static_cast<float>(rate) / st.framesPerBlock;
        st.secondsPerBlock = static_cast<float>(st.framesPerBlock) / rate;
        // startOutput calls this function again, but formatReady is now 1 and the early return
        // ends the round.
        return startOutput();
    }
    return st.formatReady;
}

int startOutput() {
    State& st = state();
    Lock guard;
    if (!st.deviceOpen) return 0;
    if (st.running) return 1;
    if (!setOutputFormat(st.currentFormat.bits, st.currentFormat.rate, st.currentFormat.speakers)) {
        OutputFormat fallback{};
        if (!chooseFallbackFormat(fallback) || !setOutputFormat(fallback.bits, fallback.rate, fallback.speakers))
            return 0;
    }
    st.nextBlock = 0;
    st.ringWrite = 0;
    // Set before the blocks are filled and taken back if filling or the driver fails; each block
    // is filled before the driver starts.
    st.running = 1;
    recomputeGains();
    if (st.ringMemory) std::fill_n(st.ringMemory.get(), st.ringFloats, 0.0f);
    for (int block = 0; block < st.blockCount; ++block) {
        if (!fillBlock(block * st.bytesPerBlock)) {
            stopOutput(0);
            return 0;
        }
    }
    if (!startDriver()) {
        st.running = 0;
        return 0;
    }
    return st.mixerRunning ? 1 : 0;
}

int stopOutput(int drain) {
    State& st = state();
    Lock guard;
    if (!st.running) return 1;
    // Waits up to 500 ms for the play position to reach the next block to be written; wave output
    // is not waited for.
    if (drain && st.waveOutDevice < 0) {
        for (int waited = 0; waited < 500 && playBlock() != st.nextBlock; waited += 5)
            std::this_thread::sleep_for(Millis(5));
    }
    const int stopped = stopDriver();
    st.running = 0;
    recomputeGains();
    return stopped;
}

// Works from the users of the device down: voices, capture, output, driver, ring. It is also
// called with no device open, so each step has to put up with that.
int closeDevice() {
    State& st = state();
    Lock guard;
    callHook(st.hooks.stopAllVoices);
    stopCapture();
    stopOutput(0);
    closeDriver();
    freeRing();
    st.deviceOpen = 0;
    st.running = 0;
    st.formatReady = 0;
    return 1;
}

int chooseFallbackFormat(OutputFormat& format) {
    const State& st = state();
    if (st.ranges[range16Stereo].highest)
        format = {16, st.ranges[range16Stereo].highest, STEREO};
    else if (st.ranges[range8Stereo].highest)
        format = {8, st.ranges[range8Stereo].highest, STEREO};
    else if (st.ranges[range16Mono].highest)
        format = {16, st.ranges[range16Mono].highest, MONO};
    else
        format = {16, 44100, STEREO};
    // Each refusal lowers one thing, so the loop ends. From 16 bits, 44100, stereo it tries 22050,
    // then mono, 8 bits, 11025 and 8192, and then gives up.
    for (;;) {
        const int accepted = probeRate(format.bits, format.rate, format.speakers == MONO ? 1 : 2);
        if (accepted) {
            format.rate = accepted;
            return 1;
        }
        if (format.rate > 22050)
            format.rate = format.rate > 44100 ? 44100 : 22050;
        else if (format.speakers != MONO)
            format.speakers = MONO;
        else if (format.bits == 16)
            format.bits = 8;
        else if (format.rate > 11025)
            format.rate = 11025;
        else if (format.rate > 8192)
            format.rate = 8192;
        else
            return 0;
    }
}

int deviceOpened(const char* name) {
    State& st = state();
    bool any = false;
    for (int kind = 0; kind < 4; ++kind) {
        // Kinds pair up as mono then stereo: the low bit picks the channels, the upper half is
        // 16-bit.
        const int bits = kind >= range16Mono ? 16 : 8;
        const int channels = (kind & 1) ? 2 : 1;
        RateRange range;
        // Probes upwards for the lowest rate and then downwards for the highest, in steps of 2048.
        // The rate the probe returns is kept, not the one asked for, and 8192 itself does not
        // count.
        for (int rate = 8192; rate <= 44100; rate += 2048) {
            const int actual = probeRate(bits, rate, channels);
            if (actual > 8192) {
                range.lowest = range.highest = actual;
                break;
            }
        }
        if (range.lowest) {
            for (int rate = 44100; rate >= 8192; rate -= 2048) {
                const int actual = probeRate(bits, rate, channels);
                if (actual > 8192) {
                    range.highest = actual;
                    break;
                }
            }
        }
        st.ranges[kind] = range;
        any = any || range.lowest != 0;
    }
    OutputFormat fallback{};
    if (!any || !chooseFallbackFormat(fallback)) {
        closeDevice();
        return 0;
    }
    copyText(st.deviceName, sizeof st.deviceName, name);
    st.formatReady = 0;
    st.outBits = fallback.bits;
    st.outRate = fallback.rate;
    st.speakerCfg = fallback.speakers;
    st.mixChannels = fallback.speakers == MONO ? 1 : 2;
    st.bytesPerFrame = fallback.bits / 8 * st.mixChannels;
    return 1;
}

int openDeviceByName(const char* name) {
    State& st = state();
    Lock guard;
    if (st.deviceOpen) closeDevice();
    if (!openDeviceEntry(name)) return 0;
    return refreshOutput();
}

int openDeviceByIndex(int index) {
    char name[128];
    if (!getDeviceName(index, name, sizeof name)) return 0;
    return openDeviceByName(name);
}

int openFromSettings(SoundSettings& record) {
    State& st = state();
    closeDevice();
    applyRecord(record);
    // Set even if no device opens afterwards, so the settings can be saved.
    st.settingsApplied = 1;
    int opened = 0;
    if (sameName(record.deviceName, st.noneText)) {
        copyText(st.deviceName, sizeof st.deviceName, st.noneText);
    } else {
        // The second attempt swaps in the default format and the default device. The caller's
        // record is changed by this, and snapshotSettings then writes back what is really in use.
        for (int attempt = 0; attempt < 2 && !opened; ++attempt) {
            if (attempt == 1) {
                record.outBits = st.defaultFormat.bits;
                record.outRate = st.defaultFormat.rate;
                record.speakerCfg = st.defaultFormat.speakers;
                record.deviceName[0] = 0;
            }
            if (openByRecord(record)) {
                st.currentFormat = {st.outBits, st.outRate, st.speakerCfg};
                if (startOutput())
                    opened = 1;
                else
                    closeDevice();
            }
        }
    }
    snapshotSettings(record);
    if (st.mute) {
        Lock guard;
        callHook(st.hooks.stopAllVoices);
        callHook(st.hooks.stopAllSongs);
        return stopOutput(0);
    }
    const int refreshed = refreshOutput();
    // Choosing the none entry counts as success without a device.
    return (opened || sameName(st.deviceName, st.noneText)) && refreshed;
}

int reopenDevice() {
    State& st = state();
    SoundSettings record;
    snapshotSettings(record);
    applyRecord(record);
    // Read after applyRecord, whose refreshOutput may itself have started or stopped the output.
    const bool wasRunning = st.running;
    const int opened = openByRecord(record);
    if (wasRunning && !st.mute) {
        if ((st.sfxMask & 0xFFFF) == 0 && !st.useModMusic)
            stopOutput(0);
        else if (st.deviceOpen)
            startOutput();
    }
    callHook(st.hooks.resumeRememberedSong);
    return opened;
}

int startMixerThread() {
    State& st = state();
    if (st.mixerRunning || gMixerThread) {
        st.mixerStop = 1;
        if (!waitMixerGone()) return 0;
    }
    st.mixerStop = 0;
    // A fifth of a block's duration, at least 1 ms: 1653 frames at 44100 Hz last 37 ms, giving 7.
    st.mixerSleepMs = std::max(1, (st.framesPerBlock * 1000 / std::max(st.outRate, 1)) / 5);
    gMixerThread = new std::thread(mixerThreadBody);
    // mixerRunning is set by the new thread itself, so up to about a second is allowed for it to
    // appear.
    for (int i = 0; i < 100 && !st.mixerRunning; ++i) std::this_thread::sleep_for(Millis(10));
    return st.mixerRunning ? 1 : 0;
}

int stopMixerThread() {
    State& st = state();
    if (!gMixerThread) return 1;
    // When the thread stops itself, the flag stays 1 and the thread pointer stays set; the next
    // startMixerThread joins the old thread and clears the flag.
    st.mixerStop = 1;
    // A pass that failed stops output from the mixer thread itself: it leaves on its own.
    if (gMixerThread->get_id() == std::this_thread::get_id()) return 1;
    const bool gone = waitMixerGone();
    if (gone) st.mixerStop = 0;
    return gone ? 1 : 0;
}

int initEngine(int poolArgument, float masterVolume) {
    State& st = state();
    copyText(st.noneText, sizeof st.noneText, translateText("(none)"));
    st.masterLVol = st.masterRVol = masterVolume;
    callHook(st.hooks.openCdAudio);
    engineMutex();
    if (st.hooks.startObjects) return st.hooks.startObjects(poolArgument);
    return 1;
}

int shutdownEngine() {
    State& st = state();
    // Output ends before the objects behind it are taken down.
    closeDevice();
    callHook(st.hooks.stopObjects);
    return 1;
}

}  // namespace JEXA
