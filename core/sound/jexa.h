// The software mixer's control layer: one global engine state, its settings, the output
// format and block geometry, starting and stopping output, the mixer thread and the engine
// mutex. Operations answer 1 for success and 0 for failure and show no message, except the
// warning about an emulated output driver.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The settings record exchanged with the adapter and the options window.
struct SoundSettings {
    char deviceName[128] = {};  // empty: the default device; the "(none)" text: no device
    int warnEmulDriver = 1;
    int dsoundCheese = 0;  // cooperative looping-buffer mode: 8 blocks over 0.3 s
    int wavOutNumBlocks = 3;
    int wavOutBlockSize = 3072;
    int outBits = 8;
    int outRate = 11025;
    int speakerCfg = 1;
    int useModMusic = 1;
    int sfxEnabled = -1;
    int masterLVol = 67;
    int masterRVol = 67;
    int sfxVol = 75;
    int modGameMusicVol = 50;
    int masterStereoSeperation = 100;
    int modSeperation = 70;
    int wideStereo = 0;  // hundredths of a second
    int mute = 0;
    int fullDuplex = 0;
    int useRedBook = 1;
};

namespace JEXA {

enum SpeakerConfig { MONO = 1, STEREO = 2, SURROUND = 3 };

struct OutputFormat {
    int bits;
    int rate;
    int speakers;
};

// Lowest and highest rate a device accepted for one kind of output (0 and 0: none).
struct RateRange {
    int lowest = 0;
    int highest = 0;
};
// Index into the probed ranges.
enum RangeKind { range8Mono, range8Stereo, range16Mono, range16Stereo };
inline int rangeKind(int bits, int speakers) { return (bits == 16 ? 2 : 0) + (speakers == MONO ? 0 : 1); }

constexpr float audibilityFloor = 1.0f / 256.0f;
constexpr std::uint32_t lastSoundHandle = 0xFFFFF;
constexpr int mainThreadWaitMs = 999999;
constexpr int mixerThreadWaitMs = 400;

// What the other sound modules do when the core asks them; each may be left empty.
struct EngineHooks {
    std::function<void()> stopAllVoices;
    std::function<void()> stopDisabledCategories;  // voices of categories the mask turned off
    // Stops the previous song slot, and the current one when it holds a file song.
    std::function<void()> stopFileMusic;
    std::function<void()> stopAllSongs;
    std::function<void()> resumeRememberedSong;
    std::function<void(int allowed)> setCdAllowed;
    std::function<void()> openCdAudio;
    std::function<int(int poolArgument)> startObjects;
    std::function<void()> stopObjects;
};

struct State {
    // Volumes 0..1 and the gains derived from them.
    float masterLVol = 1.0f, masterRVol = 1.0f, musicVol = 1.0f, sfxVol = 1.0f;
    float sfxLGain = 1.0f, sfxRGain = 1.0f, sfxMonoGain = 1.0f;
    float musicLGain = 1.0f, musicRGain = 1.0f, musicMonoGain = 1.0f;
    float audibleFloor = audibilityFloor;
    float stereoSeparation = 1.0f;  // -1..1
    float wideStereoDelay = 0.0f;   // seconds, 0..0.025
    int modSeparation = 70;         // percent, kept so the settings write back what was set

    std::uint32_t sfxMask = 0xFFFF;
    int soundCategory = 0;
    int useModMusic = 1;
    int mute = 0;
    int useRedBook = 1;

    double distanceScale = 1000.0, distanceScaleRoot = 0.0, distanceScaleSquare = 0.0;

    OutputFormat defaultFormat{8, 11025, MONO};
    OutputFormat currentFormat{8, 11025, MONO};

    // The output format in use.
    int outBits = 0, outRate = 0, speakerCfg = 0, mixChannels = 0, bytesPerFrame = 0;

    // Block geometry.
    int blockCount = 4;
    int framesPerBlock = 0;
    int bytesPerBlock = 0;
    float blocksPerSecond = 0.0f, secondsPerBlock = 0.0f;
    float blockDivisor = 20.0f;
    float bufferSeconds = 0.25f;

    RateRange ranges[4];
    int snapRates = 1;

    int cooperative = 0;  // the DSoundCheese setting
    int warnEmulDriver = 1;
    int fullDuplex = 0;
    int waveOutBlocks = 3;  // 2..8
    int waveOutBlockFrames = 3072;

    int deviceOpen = 0;
    int running = 0;
    int formatReady = 0;
    int nextBlock = 0;
    int waveOutDevice = -1;
    char deviceName[100] = {};
    char noneText[128] = "(none)";
    int settingsApplied = 0;

    // The float mix ring: (ringBlocks x framesPerBlock + history) x mixChannels floats. The
    // ring proper starts after `history` frames; the first `pastBlocks` blocks are the past.
    std::unique_ptr<float[]> ringMemory;
    float* ring = nullptr;
    int ringHistory = 0;
    int ringPastBlocks = 0;
    int ringFutureFrames = 0;
    int ringBlocks = 0;
    int ringWrite = 0;
    std::size_t ringFloats = 0;

    int lockDepth = 0;
    std::atomic<int> mixerRunning{0};
    std::atomic<int> mixerStop{0};
    int mixerSleepMs = 1;

    std::uint32_t handleCounter = 0;

    EngineHooks hooks;
};

// The engine state; guarded by the engine mutex.
State& state();
std::recursive_timed_mutex& engineMutex();

// The whole state back to its values at program start, hooks included (closing any
// device first).
void resetState();

// Settings: the reader fills a 128-character buffer and answers nonzero when the key exists.
using KeyReader = std::function<int(const char* key, char* buffer)>;
using KeyWriter = std::function<void(const char* key, const char* text)>;
SoundSettings& settings();
int readSettings(const KeyReader& reader);
int writeSettings(const KeyWriter& writer);
// Parses a switch value: 0 or N off, 1 or Y on, ON on, OF off; anything else the default.
int parseSwitch(const char* text, int defaultValue);
// A rate snapped to 11025, 22050 or 44100.
int snapRate(int rate);

int initEngine(int poolArgument, float masterVolume);
int shutdownEngine();
int openFromSettings(SoundSettings& record);
int reopenDevice();
int snapshotSettings(SoundSettings& record);
int openDeviceByName(const char* name);
int openDeviceByIndex(int index);
int closeDevice();
int getOutputFormat(int* bits, int* rate, int* speakers);
int setOutputFormat(int bits, int rate, int speakers);
int startOutput();
int stopOutput(int drain);
int refreshOutput();
int setMute(int flag);
int setUseModMusic(int flag);
int setSfxMask(std::uint32_t mask);
int setSfxCategoryEnabled(int category, int flag);
int setMusicVolume(float volume);
int setSfxVolume(float volume);
int setMasterVolume(float left, float right);
int setDistanceScale(double scale);
void recomputeGains();
int lock();
int unlock();
std::uint32_t nextSoundHandle();
std::FILE* openSoundFile(const char* name, const char* folder);

// Called by the drivers once one is open: probes the rates and chooses a fallback format.
int deviceOpened(const char* name);
// The fallback format of the open device; 0 when none is accepted.
int chooseFallbackFormat(OutputFormat& format);

// The mixer thread: started and stopped by the driver.
int startMixerThread();
int stopMixerThread();

// Takes the engine mutex for a scope, with the main thread's wait.
class Lock {
public:
    Lock() { locked_ = lock(); }
    ~Lock() {
        if (locked_) unlock();
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int locked_ = 0;
};

}  // namespace JEXA
