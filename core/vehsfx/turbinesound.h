// The turbine sound of jets, turboprop cores' auxiliary power units and jet engines: a spool-up
// sound that ends in a running loop and a spool-down sound, each started where the sound it
// replaces stood, so a relight or a shutdown never jumps.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/vehsfx/vehsfx.h"

struct STurbineVoice {
    std::uint32_t voice = 0;
    int lastState = kSfxEngineOff;
    float pitch = 1.0f;
    float volume = 1.0f;
    float pitchRampTimer = 0.0f;
};

// What one transition needs to know of the set that runs it.
struct STurbineContext {
    const void* object = nullptr;
    SPosition at;
    SVector velocity;
    int viewIndex = 0;
    int volumeDivisor = 1;
};

// The vehicle's first auxiliary power unit, or none.
CSfxEngine* sfxVehicleApu(const CSfxVehicle& vehicle);
// An auxiliary unit's loudness for a pitch: 60 % to 100 % inside, 35 % to 100 % outside.
float sfxApuVolume(float pitch, float low, float high, int viewIndex);

// The context of a sound at a point of the vehicle's body.
STurbineContext turbineContextFor(const CSfxVehicle& vehicle, const SVector& bodyPoint, int viewIndex,
                                  int volumeDivisor);

// The voice operations of one transition, between the common steps: the sound lock is held
// from construction; at the end the voice gets flags 0x14 inside, and the velocity.
class CTurbineTransition {
public:
    enum Pitch { kNoPitch, kRamp, kSmooth };
    static constexpr int kFromBeginning = -1;
    static constexpr int kFromLoopStart = -2;

    CTurbineTransition(STurbineVoice& t, const STurbineContext& c, bool rampSetsTimer);
    ~CTurbineTransition();
    CTurbineTransition(const CTurbineTransition&) = delete;
    CTurbineTransition& operator=(const CTurbineTransition&) = delete;

    // The replaced voice's play position (0 when it did not play), and its loop start.
    int played() const { return played_; }
    bool playing() const { return playing_; }
    int loopStart() const;
    int loopLength() const;
    // Where the running loop stood, counted from its loop start.
    int intoLoop() const { return playing_ ? std::max(0, played_ - loopStart()) : 0; }
    void stop();
    // Starts a sound in place of the voice at an offset (or kFromBeginning, kFromLoopStart),
    // then its pitch and, when asked, its volume.
    void play(const SfxNamePair& pair, int offset, Pitch pitch = kNoPitch, bool volume = false);
    void preload(const SfxNamePair& pair);
    void unload(const SfxNamePair& pair);
    CSfxSound& sound() { return sound_; }

private:
    STurbineVoice& t_;
    const STurbineContext& c_;
    CSfxSound& sound_;
    bool rampSetsTimer_;
    bool playing_ = false;
    int played_ = 0;
};

// Moves the voice from its last state to `now`: running name `run`, spool-down name `down`.
// Holds the sound lock while the new voice is set up; leaves `now` as the last state.
void turbineStateChanged(STurbineVoice& t, int now, const SfxNamePair& run, const SfxNamePair& down,
                         const STurbineContext& context);

// The per-frame step of an auxiliary power unit's voice: a state change runs `changed` (when
// engine sounds are on; else the voice stops), a playing voice follows pitch, volume and place,
// and a voice that ended is started again through `changed`. `refreshVolume` recomputes the
// volume before it is applied.
template <class Changed, class RefreshVolume>
void stepTurbineVoice(STurbineVoice& t, int now, float seconds, const STurbineContext& c, Changed&& changed,
                      RefreshVolume&& refreshVolume) {
    CSfxSound& sound = sfxSound();
    if (now != t.lastState) {
        if (sound.isEngineSoundEnabled()) {
            changed();
        } else if (t.voice) {
            sound.stopSound(t.voice);
            t.voice = 0;
        }
    }
    if (t.voice && sound.isSoundPlaying(t.voice)) {
        if (t.lastState == kSfxEngineStarting || t.lastState == kSfxEngineRunning) {
            t.pitchRampTimer = t.pitchRampTimer - seconds > 0.0f ? t.pitchRampTimer - seconds : 0.0f;
            if (t.pitch > 0.0f) {
                refreshVolume();
                if (t.pitchRampTimer != 0.0f)
                    sound.setSoundPitch(t.voice, t.pitch, 2.0f);
                else
                    sound.setSoundPitchSmooth(t.voice, t.pitch);
                sound.setSoundVolume(t.voice, t.volume / static_cast<float>(c.volumeDivisor));
            }
        }
        sound.setSoundLocation(t.voice, c.at);
        sound.setSoundVelocity(t.voice, c.velocity);
    } else {
        t.voice = 0;
        if (sound.isEngineSoundEnabled()) changed();
    }
}
