/*
 * Keeps the pool of sound voices, hands out handles to them, and turns each voice's settings into
 * gains, pitch and mixed samples block by block. createEffectVoice takes a record from the pool,
 * ties a sample to it and returns a handle; the setters look that handle up again under the lock
 * and change the voice. For each block updateVoice has to run before renderVoice, since it works
 * out the gains and pitch for the render. A voice ends through stopVoice, which gives back the
 * sample and the record. Nested calls take the lock again, so it has to be recursive.
 */
#include "core/sound/soundobjects.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/sound/samplecache.h"

// Each vector is the set value plus, if there is a source, the source's three doubles as they are
// now: set 2 with source 10 gives 12. The source is read anew on each call, so its owner must keep
// it alive until the voice ends or the source is replaced.
void POS_DIR_VEL::recompute() {
    for (int i = 0; i < 3; ++i) {
        position[i] = positionSet[i] + (positionSource ? positionSource[i] : 0.0);
        direction[i] = directionSet[i] + (directionSource ? directionSource[i] : 0.0);
        velocity[i] = velocitySet[i] + (velocitySource ? velocitySource[i] : 0.0);
    }
}

int SOUND_SFX::render(float* out, int frames, int silent) {
    VoicePitch pitch;
    pitch.blockStart = blockPitchStart;
    pitch.blockEnd = blockPitchEnd;
    pitch.glideTime = blockGlide;
    const JEXA::State& st = JEXA::state();
    return channel.render(out, frames, VoiceGains{gains[0], gains[1], gains[2]}, silent, pitch,
                          MixOutput{st.outRate, st.speakerCfg});
}

// Lets renderVoice play the same stretch again for each echo tap. restoreMixState must put back
// the same set of fields, or an echo would move the direct sound on.
void SOUND_SFX::saveMixState(SoundChannelState& state) {
    state.sample = channel.sample;
    state.positionWhole = channel.positionWhole;
    state.positionFraction = channel.positionFraction;
    state.loopState = channel.playState;
    state.segment = channel.segment;
    state.sampleRate = channel.sampleRate;
}

void SOUND_SFX::restoreMixState(const SoundChannelState& state) {
    channel.sample = state.sample;
    channel.positionWhole = state.positionWhole;
    channel.positionFraction = state.positionFraction;
    channel.playState = state.loopState;
    channel.segment = state.segment;
    channel.sampleRate = state.sampleRate;
}

// Gives back the sample that createEffectVoice claimed with useSample. Clearing the channel drops
// the pointer to it, so sampleVolume then falls back to 1.
void SOUND_SFX::release() {
    JEXA::releaseSample(channel.sample);
    channel = SAMPLE_VOICE{};
}

float SOUND_SFX::sampleVolume() { return channel.sample ? channel.sample->volume : 1.0f; }

namespace JEXA {
namespace {

// A handle carries its slot in the low 8 bits, so kVoiceSlots can't go above 256 without breaking
// voiceOf.
struct VoicePool {
    alignas(std::max_align_t) unsigned char records[kVoiceSlots][kVoiceRecordBytes];
    SOUND* live[kVoiceSlots] = {};  // the object built in each record, null while free
    // A stack of which the first freeCount entries count; the slot freed last is taken next.
    int freeSlots[kVoiceSlots] = {};
    int freeCount = 0;
    // Keeps a slot from being pushed twice, which would hand one record to two voices.
    bool onFreeList[kVoiceSlots] = {};
    // Head of the list linked through next, newest voice first. A voice is on it from linkNewVoice
    // on, before its own active flag is set.
    SOUND* active = nullptr;
    bool ready = false;
    float (*frameTime)() = nullptr;
};

VoicePool& pool() {
    static VoicePool p;
    return p;
}

void pushFreeSlot(int slot) {
    VoicePool& p = pool();
    if (p.onFreeList[slot]) return;
    p.onFreeList[slot] = true;
    p.freeSlots[p.freeCount++] = slot;
}

// Walks with a pointer to the link itself, so the head needs no case of its own. A voice that
// isn't on the list leaves it unchanged.
void unlinkActive(SOUND* voice) {
    VoicePool& p = pool();
    for (SOUND** at = &p.active; *at; at = &(*at)->next) {
        if (*at == voice) {
            *at = voice->next;
            voice->next = nullptr;
            return;
        }
    }
}

// The three gains a voice starts from: the effects or the music triple of the core.
void volumeTripleOf(const SOUND& voice, float triple[3]) {
    const State& st = state();
    triple[0] = voice.musicTriple ? st.musicLGain : st.sfxLGain;
    triple[1] = voice.musicTriple ? st.musicRGain : st.sfxRGain;
    triple[2] = voice.musicTriple ? st.musicMonoGain : st.sfxMonoGain;
}

// Runs `action` on the voice a handle names, under the lock; 0 for a stale handle.
template <typename Action>
int withVoice(std::uint32_t handle, Action action) {
    Lock guard;
    SOUND* voice = voiceOf(handle);
    if (!voice) return 0;
    action(*voice);
    return 1;
}

// Goes by the kind tag, which createEffectVoice sets only after the sample has loaded; any other
// kind gives null.
SOUND_SFX* effectOf(SOUND& voice) { return voice.kind == SOUND::kEffect ? static_cast<SOUND_SFX*>(&voice) : nullptr; }

void setGroupVector(double* set, const double** source, double x, double y, double z, const double* from) {
    set[0] = x;
    set[1] = y;
    set[2] = z;
    *source = from;
}

// The ramp rule of volume and pitch: move towards the target by the share of the ramp that
// this block covers; a ramp that ends within it lands on the target. True when it landed.
bool stepRamp(float& value, float target, float& ramp, float t) {
    // A negative ramp means that none is running. With value 0, target 1, ramp 0.5 and t 0.1 the
    // step is 0.2 and the ramp shrinks to 0.4; the next step is 0.8 * 0.1 / 0.4, again 0.2, so the
    // path is a straight line. A ramp of 0 lands in the first step.
    if (ramp < 0.0f) return false;
    if (ramp > t) {
        value += (target - value) * t / ramp;
        ramp -= t;
        return false;
    }
    value = target;
    ramp = -1.0f;
    return true;
}

// Multiplies a row vector by the matrix, so out[0] comes from elements 0, 3 and 6. updateVoice
// takes a positive out[0] as right and a positive out[2] as behind.
void toListener(const float* m, const double* v, double* out) {
    out[0] = v[0] * m[0] + v[1] * m[3] + v[2] * m[6];
    out[1] = v[0] * m[1] + v[1] * m[4] + v[2] * m[7];
    out[2] = v[0] * m[2] + v[1] * m[5] + v[2] * m[8];
}

// stopVoice frees the voice, so following its next pointer afterwards would read a dead record.
// The scan starts again from the head until a full pass finds no match; voices that a callback
// starts meanwhile are tested too.
template <typename Match>
int stopVoicesWhere(Match match) {
    Lock guard;
    int stopped = 0;
    for (bool again = true; again;) {
        again = false;
        for (SOUND* v = pool().active; v; v = v->next) {
            if (v->active && match(*v)) {
                stopVoice(v);
                ++stopped;
                again = true;  // a stop callback may have changed the list
                break;
            }
        }
    }
    return stopped;
}

// Searches by slot number and not along the active list, which gives findNextVoice a fixed order
// to go on in. Only the bits in mask are compared.
std::uint32_t findVoiceFrom(int slot, std::uint32_t value, std::uint32_t mask, bool byGroup) {
    Lock guard;
    for (; slot < kVoiceSlots; ++slot) {
        SOUND* v = pool().live[slot];
        if (!v || !v->active) continue;
        const std::uint32_t word = byGroup ? v->group : v->userData;
        if ((word & mask) == (value & mask)) return v->handle();
    }
    return 0;
}

}  // namespace

void initVoicePool() {
    Lock guard;
    VoicePool& p = pool();
    if (p.ready) return;
    p.ready = true;
    p.freeCount = 0;
    // Pushed from the top down, so that slot 0 comes off the stack first.
    for (int slot = kVoiceSlots - 1; slot >= 0; --slot) pushFreeSlot(slot);
}

// Returns zeroed raw memory, or null when no slot is free. The slot leaves the free stack here, so
// the caller must build a voice in it and pass it to linkNewVoice, holding the lock throughout.
void* takeVoiceRecord() {
    initVoicePool();
    VoicePool& p = pool();
    if (p.freeCount == 0) return nullptr;
    const int slot = p.freeSlots[--p.freeCount];
    p.onFreeList[slot] = false;
    std::memset(p.records[slot], 0, kVoiceRecordBytes);
    return p.records[slot];
}

SOUND* linkNewVoice(SOUND* voice) {
    VoicePool& p = pool();
    // The slot follows from the address, so the voice must lie in one of the pool's records: three
    // records past the first gives slot 3.
    voice->slot = static_cast<int>((reinterpret_cast<unsigned char*>(voice) - p.records[0]) / kVoiceRecordBytes);
    p.live[voice->slot] = voice;
    voice->next = p.active;
    p.active = voice;
    // A fresh serial for each voice lets voiceOf tell an old handle from a new one on the same
    // slot.
    voice->serial = static_cast<int>(nextSoundHandle());
    voice->priority = kDefaultVoicePriority;
    return voice;
}

// Takes the voice off the list and gives its slot back without calling release() or the stop
// callback, so a voice that holds a sample has to go through stopVoice.
void freeVoice(SOUND* voice) {
    if (!voice) return;
    Lock guard;
    VoicePool& p = pool();
    voice->active = 0;
    unlinkActive(voice);
    const int slot = voice->slot;
    if (slot < 0 || slot >= kVoiceSlots) return;
    if (p.live[slot] == voice) {
        p.live[slot] = nullptr;
        voice->~SOUND();
    }
    pushFreeSlot(slot);
}

void stopVoice(SOUND* voice) {
    if (!voice) return;
    Lock guard;
    const bool wasActive = voice->active != 0;
    // Callback, user data and group are copied first, since the voice is gone when the callback
    // runs. A voice that never became active gets no callback.
    const SoundCallback callback = wasActive ? voice->stopCallback : nullptr;
    const std::uint32_t userData = voice->userData, group = voice->group;
    voice->active = 0;
    voice->serial = 0;
    voice->release();
    freeVoice(voice);
    // The handle passed is 0 because the voice no longer exists. The lock is still held, and the
    // callback may start a new sound in the freed slot.
    if (callback) callback(0, userData, group);
}

SOUND* voiceAt(int slot) { return slot >= 0 && slot < kVoiceSlots ? pool().live[slot] : nullptr; }

SOUND* activeVoices() { return pool().active; }

// The slot is the low byte and the serial the bits above it: 0x503 names slot 3 with serial 5.
// Once that slot has been given serial 9, the old handle yields null. A handle with the top bit
// set is never valid.
SOUND* voiceOf(std::uint32_t handle) {
    if (handle == 0 || (handle & 0x80000000u)) return nullptr;
    SOUND* voice = voiceAt(static_cast<int>(handle & 0xFF));
    if (!voice || voice->kind == SOUND::kFree || voice->serial == 0) return nullptr;
    return static_cast<std::uint32_t>(voice->serial) == (handle >> 8) ? voice : nullptr;
}

// Returns 0, with no extra lock held, when sound is muted, the device is closed, the category or
// music is off, the pool is full or the sample fails to load. With locked set, a successful call
// keeps the lock, and the caller must release it with unlockSound.
std::uint32_t createEffectVoice(const char* name, double x, double y, double z, const double* positionSource,
                                unsigned flags, int locked) {
    Lock guard;
    State& st = state();
    if (st.mute || !st.deviceOpen) return 0;
    // Music skips this mask. Category 3, for example, needs bit 0x8 of sfxMask.
    if (!(flags & kSoundMusic) && !(st.sfxMask & (1u << (st.soundCategory & 15)))) return 0;
    if ((flags & kSoundMusic) && !st.useModMusic) return 0;
    SOUND_SFX* voice = newVoice<SOUND_SFX>();
    if (!voice) return 0;
    SAMPLE* sample = loadSample(name, 0);
    if (!sample) {
        // No sample is claimed yet, so freeVoice is enough here.
        freeVoice(voice);
        return 0;
    }
    useSample(sample);
    voice->kind = SOUND::kEffect;
    voice->category = st.soundCategory & 15;
    setGroupVector(voice->positionSet, &voice->positionSource, x, y, z, positionSource);
    voice->flags = flags;
    voice->musicTriple = (flags & kSoundMusic) ? 1 : 0;
    voice->channel.sample = sample;
    voice->channel.sampleRate = static_cast<float>(sample->rate);
    voice->channel.playState = sample->loopMode == 0   ? SAMPLE_VOICE::kPlayOnce
                               : sample->loopMode == 1 ? SAMPLE_VOICE::kLoopForward
                                                       : SAMPLE_VOICE::kPingPongForward;
    // The caller sets its parameters before the mixer sees the voice, and then unlocks.
    if (locked) lock();
    // Set last, because the searches, stopVoicesWhere and renderVoice pass over a voice until it
    // is.
    voice->active = 1;
    return voice->handle();
}

std::uint32_t playSoundAt(const char* name, double x, double y, double z) {
    return createEffectVoice(name, x, y, z, nullptr, 0, 0);
}

std::uint32_t playSound(const char* name) { return createEffectVoice(name, 0, 0, 0, nullptr, kSoundNonPositional, 0); }

int setSoundLocation(std::uint32_t handle, double x, double y, double z, const double* source) {
    return withVoice(handle, [&](SOUND& v) { setGroupVector(v.positionSet, &v.positionSource, x, y, z, source); });
}
int setSoundDirection(std::uint32_t handle, double x, double y, double z, const double* source) {
    return withVoice(handle, [&](SOUND& v) { setGroupVector(v.directionSet, &v.directionSource, x, y, z, source); });
}
int setSoundVelocity(std::uint32_t handle, double x, double y, double z, const double* source) {
    return withVoice(handle, [&](SOUND& v) { setGroupVector(v.velocitySet, &v.velocitySource, x, y, z, source); });
}
// Leaves a running fade alone: the next block goes on from this volume towards the fade's target.
int setSoundVolume(std::uint32_t handle, float volume) {
    return withVoice(handle, [&](SOUND& v) { v.volume = volume; });
}
// Only stores the fade; updateVoice moves the volume, and renderVoice calls done after the block
// in which it lands. A time of 0 lands in one step, and a negative one starts no fade.
int fadeVoiceVolume(std::uint32_t handle, float target, float seconds, SoundCallback done) {
    return withVoice(handle, [&](SOUND& v) {
        v.volumeTarget = target;
        v.volumeRamp = seconds;
        v.fadeDone = done;
    });
}
int setSoundPitch(std::uint32_t handle, float target, float seconds) {
    return withVoice(handle, [&](SOUND& v) {
        v.pitchTarget = target;
        v.pitchRamp = seconds;
    });
}
void setFrameTimeSource(float (*source)()) { pool().frameTime = source; }
// Glides over the time that the frame time source reports, so a pitch set once a frame doesn't
// jump. Without a source the time is 0 and the pitch lands in one step.
int setSoundPitchSmooth(std::uint32_t handle, float target) {
    const float seconds = pool().frameTime ? pool().frameTime() : 0.0f;
    return setSoundPitch(handle, target, seconds);
}
int setDistanceScale(std::uint32_t handle, double scale) {
    return withVoice(handle, [&](SOUND& v) { v.distanceScale = static_cast<float>(scale); });
}
int setDucking(std::uint32_t handle, float factor) {
    return withVoice(handle, [&](SOUND& v) { v.ducking = factor; });
}
int setStopCallback(std::uint32_t handle, SoundCallback callback) {
    return withVoice(handle, [&](SOUND& v) { v.stopCallback = callback; });
}
int setStartDelay(std::uint32_t handle, float seconds) {
    return withVoice(handle, [&](SOUND& v) { v.startDelay = std::max(seconds, 0.0f); });
}
int setUserDataAndGroup(std::uint32_t handle, std::uint32_t userData, std::uint32_t group) {
    return withVoice(handle, [&](SOUND& v) {
        v.userData = userData;
        v.group = group;
    });
}
int setUserData(std::uint32_t handle, std::uint32_t userData) {
    return withVoice(handle, [&](SOUND& v) { v.userData = userData; });
}
int setGroup(std::uint32_t handle, std::uint32_t group) {
    return withVoice(handle, [&](SOUND& v) { v.group = group; });
}
int getUserDataAndGroup(std::uint32_t handle, std::uint32_t* userData, std::uint32_t* group) {
    return withVoice(handle, [&](SOUND& v) {
        if (userData) *userData = v.userData;
        if (group) *group = v.group;
    });
}
int addSoundFlags(std::uint32_t handle, unsigned bits) {
    return withVoice(handle, [&](SOUND& v) { v.flags |= bits; });
}
int clearSoundFlags(std::uint32_t handle, unsigned bits) {
    return withVoice(handle, [&](SOUND& v) { v.flags &= ~bits; });
}
// The result tells only whether the handle is valid: a voice that isn't an effect is left
// unchanged and still gives 1.
int setSampleOffset(std::uint32_t handle, int sample) {
    return withVoice(handle, [&](SOUND& v) {
        if (SOUND_SFX* e = effectOf(v)) {
            e->channel.positionWhole = sample;
            e->channel.positionFraction = 0;
        }
    });
}

double getPlaybackSample(std::uint32_t handle) {
    Lock guard;
    SOUND* v = voiceOf(handle);
    SOUND_SFX* e = v ? effectOf(*v) : nullptr;
    if (!e) return -1.0;
    // The fraction counts in 1/2^32 of a sample: whole 100 with fraction 0x40000000 gives 100.25.
    return e->channel.positionWhole + e->channel.positionFraction / 4294967296.0;
}

double getPlaybackTime(std::uint32_t handle) {
    Lock guard;
    SOUND* v = voiceOf(handle);
    SOUND_SFX* e = v ? effectOf(*v) : nullptr;
    // The negated test turns away a NaN rate as well as zero, before the division.
    if (!e || !(e->channel.sampleRate > 0.0f)) return -1.0;
    return getPlaybackSample(handle) / e->channel.sampleRate;
}

int getSampleInfo(std::uint32_t handle, SoundSampleInfo& info) {
    Lock guard;
    SOUND* v = voiceOf(handle);
    SOUND_SFX* e = v ? effectOf(*v) : nullptr;
    if (!e || !e->channel.sample) return 0;
    const SAMPLE& s = *e->channel.sample;
    // Held in range because it indexes the loop arrays below.
    const int segment = std::clamp(e->channel.segment, 0, kMaxLoopSegments - 1);
    info.bits = s.bits;
    info.length = s.length;
    info.lengthBytes = s.lengthBytes;
    info.rate = s.rate;
    info.loopMode = s.loopMode;
    info.loopStart = s.loopStarts[segment];
    info.loopEnd = s.loopEnds[segment];
    return 1;
}

int isSoundFilePlaying(const char* name) {
    Lock guard;
    if (!name) return 0;
    for (SOUND* v = pool().active; v; v = v->next) {
        SOUND_SFX* e = effectOf(*v);
        if (e && e->active && e->channel.sample && strcasecmp(e->channel.sample->fileName, name) == 0) return 1;
    }
    return 0;
}

int isSoundPlaying(std::uint32_t handle) {
    Lock guard;
    SOUND* v = voiceOf(handle);
    return v && v->active ? 1 : 0;
}

// On success the lock stays held until unlockSound, so no other thread can end the voice in
// between. Null means that the lock has already been released, and unlockSound must not be called.
SOUND* lockSound(std::uint32_t handle) {
    lock();
    SOUND* v = voiceOf(handle);
    if (!v) unlock();
    return v;
}

void unlockSound(std::uint32_t) {
    // The voice may have ended since it was locked; the lock is released all the same.
    unlock();
}

std::uint32_t findFirstVoice(std::uint32_t value, std::uint32_t mask, bool byGroup) {
    return findVoiceFrom(0, value, mask, byGroup);
}

// Starts at the slot after the one in the handle: after 0x503 it looks from slot 4 on. The old
// voice isn't looked up, so it may have ended meanwhile.
std::uint32_t findNextVoice(std::uint32_t afterHandle, std::uint32_t value, std::uint32_t mask, bool byGroup) {
    return findVoiceFrom(static_cast<int>(afterHandle & 0xFF) + 1, value, mask, byGroup);
}

int stopSound(std::uint32_t handle) {
    Lock guard;
    SOUND* v = voiceOf(handle);
    if (!v) return 0;
    stopVoice(v);
    return 1;
}

int stopSoundsByUserData(std::uint32_t userData) {
    return stopVoicesWhere([&](const SOUND& v) { return v.userData == userData; });
}
int stopSoundsByGroup(std::uint32_t group) {
    return stopVoicesWhere([&](const SOUND& v) { return v.group == group; });
}
int stopAllSounds() {
    return stopVoicesWhere([](const SOUND& v) { return !(v.flags & kSoundMusic); });
}
int stopEverything() {
    return stopVoicesWhere([](const SOUND&) { return true; });
}
int stopDisabledCategories() {
    const std::uint32_t mask = state().sfxMask;
    return stopVoicesWhere(
        [&](const SOUND& v) { return !(v.flags & kSoundMusic) && !(mask & (1u << (v.category & 15))); });
}
int stopVoicesPlaying(const SAMPLE* sample) {
    return stopVoicesWhere([&](SOUND& v) {
        const SOUND_SFX* e = effectOf(v);
        return e && e->channel.sample == sample;
    });
}

// Holds the lock across the whole walk, so that no other thread ends a voice between finding and
// setting it.
int setVolumeByUserData(std::uint32_t userData, float volume) {
    Lock guard;
    int n = 0;
    for (std::uint32_t h = findFirstVoice(userData, 0xFFFFFFFFu); h; h = findNextVoice(h, userData, 0xFFFFFFFFu))
        n += setSoundVolume(h, volume);
    return n;
}

int setVolumeByGroup(std::uint32_t group, float volume) {
    Lock guard;
    int n = 0;
    for (std::uint32_t h = findFirstVoice(group, 0xFFFFFFFFu, true); h; h = findNextVoice(h, group, 0xFFFFFFFFu, true))
        n += setSoundVolume(h, volume);
    return n;
}

void updateVoice(SOUND& v, float blockSeconds, float duckingGain, const VoiceListener& listener) {
    const State& st = state();
    // The voice doesn't start within this block, so its ramps stand still. The delay is only read
    // here; renderVoice counts it down.
    if (v.startDelay >= blockSeconds) {
        v.audibility = 1;
        return;
    }
    const float t = blockSeconds - v.startDelay;
    if (stepRamp(v.volume, v.volumeTarget, v.volumeRamp, t)) v.fadeDoneMarker = 1;

    v.blockPitchStart = v.pitch;
    // Must be worked out before stepRamp, which shortens or ends the ramp. With t 0.05, a ramp of
    // 0.02 glides for 0.02 and one of 0.2 for the whole block.
    v.blockGlide = v.pitchRamp > t ? t : (v.pitchRamp > 0.0f ? v.pitchRamp : 0.0f);
    stepRamp(v.pitch, v.pitchTarget, v.pitchRamp, t);
    v.blockPitchEnd = v.pitch;

    v.recompute();
    float triple[3];
    volumeTripleOf(v, triple);
    double g = static_cast<double>(v.sampleVolume()) * v.volume;
    // The voice's own factor divides the ducking: a gain of 0.5 with factor 0.5 leaves the level
    // unchanged, with factor 1 it halves it. A factor of 0 silences the voice instead of dividing
    // by zero.
    if (!(v.flags & kSoundNoDucking)) g = v.ducking != 0.0f ? g * duckingGain / v.ducking : 0.0;

    // Every bit of the mask must be set; a voice with only some of them takes the positional
    // branch, where each flag switches off its own step.
    if ((v.flags & kSoundNonPositional) == kSoundNonPositional) {
        v.gains[0] = static_cast<float>(triple[0] * g);
        v.gains[1] = static_cast<float>(triple[1] * g);
        v.gains[2] = (v.gains[0] + v.gains[1]) * 0.5f;
    } else {
        double d[3] = {v.position[0] - listener.position[0], v.position[1] - listener.position[1],
                       v.position[2] - listener.position[2]};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        double u[3] = {0.0, 0.0, 0.0};
        // A voice exactly at the listener has no direction; u stays zero, which puts it in the
        // middle.
        if (length > 0.0)
            for (int i = 0; i < 3; ++i) u[i] = d[i] / length;
        double a = 0.0, f = 1.0;
        if (!(v.flags & kSoundNoDistance)) {
            const double maxDistance = st.distanceScale;
            if (length * length >= maxDistance * maxDistance) {
                g = 0.0;
            } else {
                a = std::sqrt(length);
                // Falls with the square root of the distance. With a limit of 10000 and a voice
                // scale of 1, a distance of 100 gives 1 - 10/100 = 0.9 and 2500 gives 0.5.
                f = 1.0 - a / (v.distanceScale * std::sqrt(maxDistance));
                g *= f;
            }
        }
        const double dirLength = std::sqrt(v.direction[0] * v.direction[0] + v.direction[1] * v.direction[1] +
                                           v.direction[2] * v.direction[2]);
        if (!(v.flags & kSoundNoCone) && dirLength > 0.0) {
            // u points from the listener to the voice, so facing is 1 when the voice points away
            // and -1 when it points at the listener. Pointing at the listener keeps the full gain;
            // pointing away leaves o, which grows from 0.1 at f = 1 to 0.55 at f = 0, so direction
            // matters less far off.
            const double facing = (u[0] * v.direction[0] + u[1] * v.direction[1] + u[2] * v.direction[2]) / dirLength;
            const double o = (1.0 - f) * 0.9 * 0.5 + 0.1;
            g *= o + (1.0 - facing) * (1.0 - o) * 0.5;
        }
        if (!(v.flags & kSoundNoDoppler)) {
            const double closing = (listener.velocity[0] - v.velocity[0]) * u[0] +
                                   (listener.velocity[1] - v.velocity[1]) * u[1] +
                                   (listener.velocity[2] - v.velocity[2]) * u[2];
            // A closing speed of 111.64 gives 1.1. The factor goes into the block's pitches and
            // not into v.pitch, or it would build up from block to block.
            const double k = std::clamp((closing + 1116.4) / 1116.4, 0.25, 4.0);
            v.blockPitchStart = static_cast<float>(v.blockPitchStart * k);
            v.blockPitchEnd = static_cast<float>(v.blockPitchEnd * k);
        }
        if (g > 0.0 && st.speakerCfg != MONO) {
            double inListener[3];
            toListener(listener.matrix, u, inListener);
            double sideL = 0.67, sideR = 0.67;
            // The least gain the far side keeps: 0.4 close by, 0.1 at distance 16, where a is 4.
            const double near = (v.flags & kSoundNoDistance) ? 0.0 : (a > 1.0 ? 0.4 / a : 0.4);
            const double span = 0.67 - near;
            if (!(v.flags & kSoundNoPan)) {
                double x = inListener[0];
                if (!(v.flags & kSoundFixedSeparation)) x *= st.stereoSeparation;
                // Both sides meet at 0.67 for x = 0, so a voice crossing the middle makes no jump.
                // With near at 0.1, x = 1 gives left 0.1 and right 1.0.
                if (x > 0.0) {
                    sideL = near + span * (1.0 - x);
                    sideR = x * 0.33 + 0.67;
                } else {
                    sideR = near + span * (x + 1.0);
                    sideL = 0.67 - x * 0.33;
                }
            }
            if (st.speakerCfg == STEREO) {
                v.gains[0] = static_cast<float>(triple[0] * sideL * g);
                v.gains[1] = static_cast<float>(triple[1] * sideR * g);
                v.gains[2] = (v.gains[0] + v.gains[1]) * 0.5f;
            } else if (v.flags & kSoundSurroundPan) {
                v.gains[0] = static_cast<float>(triple[0] * sideL * g);
                v.gains[1] = static_cast<float>(triple[1] * sideR * g);
                v.gains[2] = v.musicTriple ? 0.0f : (v.gains[0] + v.gains[1]) * 0.5f;
            } else {
                const double z = inListener[2];
                double front, rear;
                // The same curve from front to back, again meeting at 0.67. With near at 0.1, z =
                // 1 gives front 0.1 and rear 1.0, while z = -1 gives front 1.0 and rear 0.3, so a
                // voice ahead keeps more of the rear.
                if (z > 0.0) {
                    front = near + span * (1.0 - z);
                    rear = z * 0.33 + 0.67;
                } else {
                    front = 0.67 - z * 0.33;
                    rear = near + 0.2 + (0.67 - near - 0.2) * (z + 1.0);
                }
                v.gains[0] = static_cast<float>(front * sideL * triple[0] * g);
                v.gains[1] = static_cast<float>(front * sideR * triple[1] * g);
                v.gains[2] = static_cast<float>(rear * triple[2] * g * 0.5);
            }
        } else {
            // Mono output and voices without gain get one value for all three, taken from the
            // triple's third gain.
            const float all = static_cast<float>(g * triple[2] * 0.67);
            v.gains[0] = v.gains[1] = v.gains[2] = all;
        }
    }
    const float floor = st.audibleFloor;
    const bool audible = v.gains[0] >= floor || v.gains[1] >= floor || v.gains[2] >= floor;
    // One gain at the floor is enough to be audible: 1 stands for inaudible, 2 for audible and 3
    // for audible at top priority.
    v.audibility = !audible ? 1 : (v.priority >= kTopVoicePriority ? 3 : 2);
    v.blockPitchStart = std::clamp(v.blockPitchStart, 0.05f, 20.0f);
    v.blockPitchEnd = std::clamp(v.blockPitchEnd, 0.05f, 20.0f);
}

namespace {

// Renders `frames` frames of the voice starting `offset` frames into the ring, crossing into the
// wrap part when the first is used up; what lies past both is dropped. The voice's answer.
int renderInto(SOUND& v, int frames, int offset, float* block, int framesToEnd, float* wrap, int wrapFrames,
               int silent) {
    const int channels = state().mixChannels > 0 ? state().mixChannels : 1;
    int goesOn = 1;
    // With 300 frames to the end, 100 frames at offset 250 put 50 at the end of block and 50 at
    // the start of wrap; at offset 350 all go into wrap from its frame 50. A voice that ends in
    // the first part isn't rendered again.
    if (offset < framesToEnd) {
        const int first = std::min(frames, framesToEnd - offset);
        goesOn = v.render(block + static_cast<std::ptrdiff_t>(offset) * channels, first, silent);
        frames -= first;
        offset = framesToEnd;
    }
    if (goesOn && frames > 0 && wrap) {
        const int at = offset - framesToEnd;
        const int second = std::min(frames, wrapFrames - at);
        if (second > 0) goesOn = v.render(wrap + static_cast<std::ptrdiff_t>(at) * channels, second, silent);
    }
    return goesOn;
}

}  // namespace

void renderVoice(SOUND& v, int frames, float* block, int framesToEnd, float* wrap, int wrapFrames, int silent) {
    if (v.kind == SOUND::kFree || !v.active || frames < 1) return;
    const State& st = state();
    const float rate = static_cast<float>(st.outRate);
    const float dt = frames / rate;
    int skip = 0;
    if (v.startDelay > 0.0f) {
        // A delay that covers the whole block only counts down. One that ends within it leaves its
        // frames untouched: 0.01 s at 44100 Hz skips 441 frames.
        if (v.startDelay >= dt) {
            v.startDelay -= dt;
            return;
        }
        skip = static_cast<int>(std::lround(v.startDelay * rate));
        v.startDelay = 0.0f;
    }
    const int toMix = frames - skip;
    if (!silent && !(v.flags & kSoundNoEcho)) {
        // Echoes come before the direct sound, because that pass moves the voice on and may free
        // it. Each tap starts from the same saved state, with its gains scaled for this pass only;
        // whether the voice ended in an echo is ignored.
        for (int i = 0; i < 4; ++i) {
            const SoundEchoTap tap = v.echoTaps[i];
            if (!(tap.delay >= 0.0f && tap.delay <= 3.0f && tap.gain > 0.0f)) continue;
            SoundChannelState saved;
            v.saveMixState(saved);
            const float kept[3] = {v.gains[0], v.gains[1], v.gains[2]};
            for (float& gain : v.gains) gain = std::clamp(gain * tap.gain, 0.0f, 1.0f);
            const float floor = st.audibleFloor;
            if (v.gains[0] >= floor || v.gains[1] >= floor || v.gains[2] >= floor) {
                // The echo lands further ahead in the ring: a delay of 0.5 s at 44100 Hz is 22050
                // frames.
                const int later = skip + static_cast<int>(std::lround(tap.delay * rate));
                renderInto(v, toMix, later, block, framesToEnd, wrap, wrapFrames, 0);
            }
            v.restoreMixState(saved);
            std::copy(kept, kept + 3, v.gains);
        }
    }
    if (!renderInto(v, toMix, skip, block, framesToEnd, wrap, wrapFrames, silent)) {
        // This destroys v, so nothing may touch it afterwards, and a fade that landed in the same
        // block doesn't call fadeDone.
        stopVoice(&v);
        return;
    }
    if (v.fadeDoneMarker && v.fadeDone) {
        // Cleared first, so that one landing gives one call. The callback may stop the voice
        // through its handle, so v must not be used after it.
        v.fadeDoneMarker = 0;
        v.fadeDone(v.handle(), v.userData, v.group);
    }
}

void installSoundObjectHooks() {
    Lock guard;
    EngineHooks& hooks = state().hooks;
    hooks.stopAllVoices = [] { stopEverything(); };
    hooks.stopDisabledCategories = [] { stopDisabledCategories(); };
    hooks.startObjects = [](int poolArgument) {
        initVoicePool();
        return createSampleCache(static_cast<std::size_t>(poolArgument > 0 ? poolArgument : 0));
    };
    hooks.stopObjects = [] {
        // The voices go first, since stopping them hands their samples back while the cache still
        // exists.
        stopEverything();
        destroySampleCache();
    };
}

}  // namespace JEXA
