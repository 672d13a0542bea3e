// What the engine plays: the voice records, the fixed pool of 140 voices and the handles that
// name them, the per-voice operations, the per-block step that turns a voice's place in the world
// into channel gains and pitch, and the per-block render with start delay and echo taps. Every
// operation runs under the engine lock.
#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>

#include "core/sound/voices.h"

// Position, direction and velocity: each a current vector, recomputed once a block as the set
// vector plus the vector at the source pointer (the set vector alone without one).
struct POS_DIR_VEL {
    double position[3] = {};
    const double* positionSource = nullptr;
    double positionSet[3] = {};
    double direction[3] = {};
    const double* directionSource = nullptr;
    double directionSet[3] = {};
    double velocity[3] = {};
    const double* velocitySource = nullptr;
    double velocitySet[3] = {};

    void recompute();
};

// A voice's saved channel: what an echo tap renders from and restores.
struct SoundChannelState {
    SAMPLE* sample = nullptr;
    std::int32_t positionWhole = 0;
    std::uint32_t positionFraction = 0;
    int loopState = 0;  // 1 play once, 2 loop, 3 ping-pong
    int segment = 0;
    float sampleRate = 0.0f;
};

struct SoundEchoTap {
    float delay = 0.0f;  // seconds
    float gain = 0.0f;
};

// Called with (handle, user data, group); a stop callback gets handle 0.
using SoundCallback = void (*)(std::uint32_t handle, std::uint32_t userData, std::uint32_t group);

// Voice flags.
enum : unsigned {
    kSoundNoPan = 0x01,
    kSoundSurroundPan = 0x02,
    kSoundNoDistance = 0x04,
    kSoundNoCone = 0x08,
    kSoundNoDoppler = 0x10,
    kSoundNonPositional = 0x1F,
    kSoundNoEcho = 0x200,
    kSoundMusic = 0x400,
    kSoundFixedSeparation = 0x800,
    kSoundNoDucking = 0x1000,
};

struct SOUND : POS_DIR_VEL {
    enum Kind { kFree = 0, kEffect = 1, kSong = 2 };

    int kind = kFree;
    int category = 0;
    int active = 0;
    int priority = 0;
    int serial = 0;
    float startDelay = 0.0f;
    float volume = 1.0f;
    unsigned flags = 0;
    std::uint32_t userData = 0;
    std::uint32_t group = 0;
    float ducking = 1.0f;
    SoundEchoTap* echoTaps = ownTaps;
    SoundCallback fadeDone = nullptr;
    int musicTriple = 0;  // gains from the music triple instead of the effects triple
    float gains[3] = {};  // left, right, centre
    float pitch = 1.0f;
    float pitchTarget = 1.0f;
    float pitchRamp = 0.0f;  // seconds; negative: no ramp running
    float blockPitchStart = 1.0f;
    float blockPitchEnd = 1.0f;
    float blockGlide = 0.0f;  // seconds of this block over which the pitch moves
    float distanceScale = 1.0f;
    float volumeTarget = 1.0f;
    float volumeRamp = -1.0f;
    int fadeDoneMarker = 0;
    int audibility = 1;  // 1 not audible, 2 audible, 3 audible at the top priority
    SoundCallback stopCallback = nullptr;
    SOUND* next = nullptr;
    int slot = -1;
    SoundEchoTap ownTaps[4] = {};

    SOUND() = default;
    SOUND(const SOUND&) = delete;
    SOUND& operator=(const SOUND&) = delete;
    virtual ~SOUND() = default;

    // Adds `frames` frames at `out`; non-zero while the voice goes on.
    virtual int render(float* out, int frames, int silent) = 0;
    virtual void saveMixState(SoundChannelState& state) = 0;
    virtual void restoreMixState(const SoundChannelState& state) = 0;
    // The voice has stopped.
    virtual void release() = 0;
    virtual float sampleVolume() { return 1.0f; }

    std::uint32_t handle() const { return static_cast<std::uint32_t>(serial) << 8 | static_cast<std::uint32_t>(slot); }
};

struct SOUND_SFX : SOUND {
    SAMPLE_VOICE channel;

    int render(float* out, int frames, int silent) override;
    void saveMixState(SoundChannelState& state) override;
    void restoreMixState(const SoundChannelState& state) override;
    void release() override;
    float sampleVolume() override;
};

namespace JEXA {

constexpr int kVoiceSlots = 140;
// Room of every pool record: the largest voice record must fit.
constexpr std::size_t kVoiceRecordBytes = 4096;
constexpr int kDefaultVoicePriority = 1000;
constexpr int kTopVoicePriority = INT_MAX;
constexpr int kVoiceSerialLimit = 0xFFFFF;
static_assert(sizeof(SOUND_SFX) <= kVoiceRecordBytes);

// The pool: all records on the free list after the first call. Done once.
void initVoicePool();
// A zeroed record of the pool, constructed as T, linked at the head of the active list and given
// the next serial; null when none is free.
void* takeVoiceRecord();
SOUND* linkNewVoice(SOUND* voice);
template <typename T>
T* newVoice() {
    Lock guard;
    void* record = takeVoiceRecord();
    if (!record) return nullptr;
    return static_cast<T*>(linkNewVoice(new (record) T()));
}
void freeVoice(SOUND* voice);
// Ends the voice: its stop callback runs last, with (0, user data, group).
void stopVoice(SOUND* voice);

SOUND* voiceAt(int slot);
SOUND* activeVoices();  // newest first, linked by `next`
// The voice a handle names, or null (handle 0, a slot past the pool, a stale serial).
SOUND* voiceOf(std::uint32_t handle);

// A voice playing the named sample from the "sound" folder; 0 when the engine is muted, the
// category or music is off, no device is open, no record is free or the sample cannot be loaded.
// `locked` keeps the engine lock held until `unlockSound`.
std::uint32_t createEffectVoice(const char* name, double x, double y, double z, const double* positionSource,
                                unsigned flags, int locked);
std::uint32_t playSoundAt(const char* name, double x, double y, double z);
std::uint32_t playSound(const char* name);

int setSoundLocation(std::uint32_t handle, double x, double y, double z, const double* source = nullptr);
int setSoundDirection(std::uint32_t handle, double x, double y, double z, const double* source = nullptr);
int setSoundVelocity(std::uint32_t handle, double x, double y, double z, const double* source = nullptr);
int setSoundVolume(std::uint32_t handle, float volume);
int fadeVoiceVolume(std::uint32_t handle, float target, float seconds, SoundCallback done);
int setSoundPitch(std::uint32_t handle, float target, float seconds);
int setSoundPitchSmooth(std::uint32_t handle, float target);
// The simulation's last frame time in seconds (0 while it does not run), for smooth pitch.
void setFrameTimeSource(float (*source)());
int setDistanceScale(std::uint32_t handle, double scale);
int setDucking(std::uint32_t handle, float factor);
int setStopCallback(std::uint32_t handle, SoundCallback callback);
int setStartDelay(std::uint32_t handle, float seconds);
int setUserDataAndGroup(std::uint32_t handle, std::uint32_t userData, std::uint32_t group);
int setUserData(std::uint32_t handle, std::uint32_t userData);
int setGroup(std::uint32_t handle, std::uint32_t group);
int getUserDataAndGroup(std::uint32_t handle, std::uint32_t* userData, std::uint32_t* group);
int addSoundFlags(std::uint32_t handle, unsigned bits);
int clearSoundFlags(std::uint32_t handle, unsigned bits);
int setSampleOffset(std::uint32_t handle, int sample);
double getPlaybackTime(std::uint32_t handle);    // seconds; -1 for another kind or a stale handle
double getPlaybackSample(std::uint32_t handle);  // samples; the same
struct SoundSampleInfo {
    int bits = 0, length = 0, lengthBytes = 0, rate = 0, loopMode = 0, loopStart = 0, loopEnd = 0;
};
int getSampleInfo(std::uint32_t handle, SoundSampleInfo& info);
int isSoundFilePlaying(const char* name);
int isSoundPlaying(std::uint32_t handle);
// The voice with the engine lock held (null, and no lock, for a stale handle); `unlockSound`
// always releases it, whether or not the voice still plays.
SOUND* lockSound(std::uint32_t handle);
void unlockSound(std::uint32_t handle);

std::uint32_t findFirstVoice(std::uint32_t value, std::uint32_t mask, bool byGroup = false);
std::uint32_t findNextVoice(std::uint32_t afterHandle, std::uint32_t value, std::uint32_t mask, bool byGroup = false);
int stopSound(std::uint32_t handle);
int stopSoundsByUserData(std::uint32_t userData);
int stopSoundsByGroup(std::uint32_t group);
int stopAllSounds();  // all but music voices
int stopEverything();
int stopDisabledCategories();
int stopVoicesPlaying(const SAMPLE* sample);
int setVolumeByUserData(std::uint32_t userData, float volume);
int setVolumeByGroup(std::uint32_t group, float volume);

// The listener as the mixing pass sees it for one block.
struct VoiceListener {
    double position[3] = {};
    double velocity[3] = {};
    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // world to listener: (x m0 + y m3 + z m6, ...)
};
// Gains, pitch and audibility of one voice for a block of `blockSeconds`.
void updateVoice(SOUND& voice, float blockSeconds, float duckingGain, const VoiceListener& listener);
// Mixes one block of `frames` frames of the voice into the ring: from `block` for up to
// `framesToEnd` frames, then on from `wrap` for up to `wrapFrames` frames. Echo taps land later.
void renderVoice(SOUND& voice, int frames, float* block, int framesToEnd, float* wrap, int wrapFrames, int silent);

// Wires the pool and the cache into the engine core's start-up, shut-down and stop requests.
void installSoundObjectHooks();

}  // namespace JEXA
