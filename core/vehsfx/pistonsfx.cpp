/*
 * Turns engine status into sound for airplanes with one or two engines. Each update compares the
 * status with the last one handled and sends a change through playVehicleEffect to
 * engineStateChanged, which chooses the next sound from the old and new state; the live voice then
 * gets its pitch, volume and place. A start sound also carries a stop callback and a group code,
 * and runTrigger answers that same code by starting the running loop. Volume is worked out from
 * pitch, so pitch has to be set first.
 */
#include "core/vehsfx/pistonsfx.h"

#include <algorithm>
#include <cmath>

#include "support/gtfo.h"

namespace {

// Also the start value of a side's pitchRampTimer, so that the timer and the ramp last equally
// long.
constexpr float kPitchRampSeconds = 2.0f;

// The two engine set passes true and so treats motoring as starting; the one engine set compares
// with the starting state directly.
bool startsLikeStarting(int state, bool motoringStarts) {
    return state == kSfxEngineStarting || (motoringStarts && state == kSfxEngineMotoring);
}

// A NaN or infinite value never reaches the mix.
void setPitchIfFinite(std::uint32_t voice, double pitch, float ramp) {
    // Voice 0 means no sound. A ramp above 0 is passed on as a duration, while 0 takes the smooth
    // call.
    if (!voice || !std::isfinite(pitch)) return;
    if (ramp > 0.0f)
        sfxSound().setSoundPitch(voice, static_cast<float>(pitch), ramp);
    else
        sfxSound().setSoundPitchSmooth(voice, static_cast<float>(pitch));
}

void setVolumeIfFinite(std::uint32_t voice, double volume) {
    if (voice && std::isfinite(volume)) sfxSound().setSoundVolume(voice, static_cast<float>(volume));
}

int loopStartOf(std::uint32_t voice) {
    // The zeros are the answer if getSampleInfo writes nothing; setOffset then ignores a voice of
    // 0.
    int mode = 0, start = 0, end = 0;
    sfxSound().getSampleInfo(voice, &mode, &start, &end);
    return start;
}

int loopLengthOf(std::uint32_t voice) {
    int mode = 0, start = 0, end = 0;
    sfxSound().getSampleInfo(voice, &mode, &start, &end);
    // A loop from 100 to 4000 gives 3900.
    return end - start;
}

int loopModeOf(std::uint32_t voice) {
    int mode = 0, start = 0, end = 0;
    sfxSound().getSampleInfo(voice, &mode, &start, &end);
    return mode;
}

int playPositionOf(std::uint32_t voice) {
    // Must be read before the voice is stopped. A silent voice gives 0, so the next sound starts
    // at its beginning.
    return voice && sfxSound().isSoundPlaying(voice) ? sfxSound().getPlaybackSample(voice) : 0;
}

void setOffset(std::uint32_t voice, int sample) {
    // A negative sample would become a huge offset in the unsigned cast.
    if (voice) sfxSound().setSampleOffset(voice, static_cast<std::uint32_t>(std::max(sample, 0)));
}

}  // namespace

// Ratio 1 gives low and ratio 2 gives high. Nothing is clamped here: 0.5 over 1 to 2 gives 0.5.
double sfxEnginePitch(double rpmRatio, double low, double high) { return low + (rpmRatio - 1.0) * (high - low); }

double sfxEngineVolume(double pitch, double low, double high, int viewIndex) {
    // Written as a negated test so that a NaN pitch also ends here.
    if (!(pitch > 0.0)) return 0.6;
    const double range = high - low;
    double c = 0.0;
    // A range up to 1 wide is scaled to its width. A wider one rises over its first unit only:
    // over 1 to 4, pitch 1.5 gives 0.5 and pitch 2 or more gives 1.
    if (range > 0.0) c = range <= 1.0 ? (pitch - low) / range : std::min(pitch - low, 1.0);
    // View 0 runs from 0.6 to 1.0 and other views from 0.35 to 1.0. For c = 0.5 that is 0.8 and
    // 0.675.
    return viewIndex == 0 ? (60.0 + 40.0 * c) * 0.01 : (35.0 + 65.0 * c) * 0.01;
}

// ---- one engine ----

CSingleEnginePlaneSfx::CSingleEnginePlaneSfx(CSfxVehicle& vehicle) : CPlaneSfx(vehicle) {
    engine_ = vehicle.engine(1);
    // The methods below use engine_ without a null check, so a missing engine has to be caught
    // here. lastEngineState_ stays off, so an engine already running is handled as off to running
    // on the first update.
    if (!engine_) gtfo("CSingleEnginePlaneSfx: No engines defined");
    enginePitch_ = pitchLow_;
}

CSingleEnginePlaneSfx::~CSingleEnginePlaneSfx() { stopVoice(engineVoice_); }

std::uint32_t CSingleEnginePlaneSfx::playVehicleEffect(std::uint32_t tag, int variant) {
    // The tag is consumed even with engine sound off. It gives 0, as the voice is kept in
    // engineVoice_.
    if (tag == makeTag("engn")) {
        if (sfxSound().isEngineSoundEnabled()) engineStateChanged();
        return 0;
    }
    return playEffect(tag, vehicle_.position(), variant);
}

void CSingleEnginePlaneSfx::silence() {
    CPlaneSfx::silence();
    // lastEngineState_ is kept, so a later update with engine sound on finds no playing voice and
    // starts a running engine's loop again.
    stopVoice(engineVoice_);
}

void CSingleEnginePlaneSfx::updateEngineVolume() {
    engineVolume_ = sfxEngineVolume(enginePitch_, pitchLow_, pitchHigh_, viewIndex_);
}

void CSingleEnginePlaneSfx::queueTrigger(std::uint32_t, std::uint32_t code) {
    // Other codes are dropped, and the sender plays no part.
    if (code == makeTag("engn") || code == makeTag("ste1") || code == makeTag("gyro")) storeTrigger(code);
}

void CSingleEnginePlaneSfx::runTrigger(std::uint32_t code) {
    if (code == makeTag("engn"))
        engineStateChanged();
    else if (code == makeTag("ste1"))
        startRunningLoop();
    else if (code == makeTag("gyro"))
        playVehicleEffect(makeTag("gyrl"), 0);
    clearTrigger();
}

// Leaves lastEngineState_ alone. When the status later turns from starting to running,
// engineStateChanged replaces this loop with a new one at the same sample.
void CSingleEnginePlaneSfx::startRunningLoop() {
    CSfxSound& sound = sfxSound();
    if (engineVoice_ && sound.isSoundPlaying(engineVoice_)) sound.stopSound(engineVoice_);
    engineVoice_ = 0;
    sound.unloadSound(engineStart_.pick(viewIndex_).c_str(), 0);
    sound.lock();
    engineVoice_ = sound.playObjectSound(engineRunning_.pick(viewIndex_).c_str(), vehicle_.soundObject(), 1, viewIndex_);
    // Skips the part of the sample that lies before the loop.
    setOffset(engineVoice_, loopStartOf(engineVoice_));
    setPitchIfFinite(engineVoice_, enginePitch_, kPitchRampSeconds);
    setVolumeIfFinite(engineVoice_, engineVolume_ / volumeDivisor_);
    sound.unlock();
}

void CSingleEnginePlaneSfx::engineStateChanged() {
    CSfxSound& sound = sfxSound();
    // Comes first because the volume used by the branches below is taken from engineVolume_.
    updateEngineVolume();
    // The single unlock is at the end, so no branch may return early.
    sound.lock();
    const int last = lastEngineState_;
    const int now = engine_->getStatus();
    const void* object = vehicle_.soundObject();
    // Overwrites engineVoice_, so the old voice must be stopped before this is called or its
    // handle is lost.
    auto start = [&](const SfxNamePair& pair) {
        engineVoice_ = sound.playObjectSound(pair.pick(viewIndex_).c_str(), object, 1, viewIndex_);
        return engineVoice_;
    };
    const double volume = engineVolume_ / volumeDivisor_;
    // The engine was already running when first seen, so the start sound is skipped.
    if (last == kSfxEngineOff && now == kSfxEngineRunning) {
        stopVoice(engineVoice_);
        start(engineRunning_);
        setOffset(engineVoice_, loopStartOf(engineVoice_));
        setPitchIfFinite(engineVoice_, enginePitch_, kPitchRampSeconds);
        setVolumeIfFinite(engineVoice_, volume);
    } else if (last == kSfxEngineOff && now == kSfxEngineStarting) {
        stopVoice(engineVoice_);
        sound.preloadSound(engineStart_.pick(viewIndex_).c_str());
        // Loaded along with the start sound so that the loop is ready when the start ends.
        sound.preloadSound(engineRunning_.pick(viewIndex_).c_str());
        start(engineStart_);
        setVolumeIfFinite(engineVoice_, volume);
        // Only a start sound with loop mode 0 hands over to the loop by callback; with another
        // mode it waits for a change of status.
        if (engineVoice_ && loopModeOf(engineVoice_) == 0) {
            sound.setUserData(engineVoice_, callbackKey());
            // The same code that queueTrigger accepts and runTrigger turns into startRunningLoop.
            sound.setGroup(engineVoice_, makeTag("ste1"));
            sound.setStopCallback(engineVoice_, soundEndCallback);
        }
    } else if (last == kSfxEngineOff) {
        // Off to off, stopping or motoring: there is nothing to play.
        stopVoice(engineVoice_);
    } else if (last == kSfxEngineStarting && now == kSfxEngineRunning) {
        // If the start sound has already given way to the loop, this is the position in the loop.
        const int at = playPositionOf(engineVoice_);
        stopVoice(engineVoice_);
        sound.unloadSound(engineStart_.pick(viewIndex_).c_str(), 0);
        start(engineRunning_);
        setOffset(engineVoice_, at);
        setPitchIfFinite(engineVoice_, enginePitch_, kPitchRampSeconds);
        setVolumeIfFinite(engineVoice_, volume);
    } else if (last == kSfxEngineStarting && (now == kSfxEngineOff || now == kSfxEngineStopping)) {
        const int at = playPositionOf(engineVoice_);
        stopVoice(engineVoice_);
        // The start was abandoned, so the stop sound enters at the sample the start had reached.
        start(engineStop_);
        setOffset(engineVoice_, at);
    } else if (last == kSfxEngineRunning && now == kSfxEngineRunning) {
        // No change of status: the loop had ended or been silenced. It comes back at the current
        // pitch without a ramp.
        stopVoice(engineVoice_);
        start(engineRunning_);
        setOffset(engineVoice_, loopStartOf(engineVoice_));
        setPitchIfFinite(engineVoice_, enginePitch_, 0.0f);
        setVolumeIfFinite(engineVoice_, volume);
    } else if (last == kSfxEngineRunning && (now == kSfxEngineOff || now == kSfxEngineStopping)) {
        // The spool-down starts at the length of the loop, not at the play position: a loop from
        // 100 to 4000 gives 3900. With nothing playing it starts at 0.
        const int loop = engineVoice_ && sound.isSoundPlaying(engineVoice_) ? loopLengthOf(engineVoice_) : 0;
        stopVoice(engineVoice_);
        start(engineSpoolDown_);
        setOffset(engineVoice_, loop);
        setPitchIfFinite(engineVoice_, enginePitch_, kPitchRampSeconds);
        setVolumeIfFinite(engineVoice_, volume);
    } else if (last == kSfxEngineStopping && now == kSfxEngineRunning) {
        // Stopping to off matches no branch, so a spool-down plays on to its end.
        stopVoice(engineVoice_);
        start(engineRunning_);
        setOffset(engineVoice_, loopStartOf(engineVoice_));
        setPitchIfFinite(engineVoice_, enginePitch_, kPitchRampSeconds);
        setVolumeIfFinite(engineVoice_, volume);
    }
    if (engineVoice_ && viewIndex_ == 0) sound.addSoundFlags(engineVoice_, 31);
    // Stores the status read at the top, so a change made since then is still noticed by the next
    // update.
    lastEngineState_ = now;
    if (engineVoice_) sound.setSoundVelocity(engineVoice_, vehicle_.velocity());
    sound.unlock();
}

void CSingleEnginePlaneSfx::update() {
    CSfxSound& sound = sfxSound();
    const SPosition at = vehicle_.position();
    const SVector velocity = vehicle_.velocity();
    CPlaneSfx::update();
    if (engine_->getStatus() != lastEngineState_) {
        // With engine sound off, lastEngineState_ is not moved on, so the change is still handled
        // once sound is back.
        if (sound.isEngineSoundEnabled())
            playVehicleEffect(makeTag("engn"), 0);
        else
            stopVoice(engineVoice_);
    }
    if (engineVoice_ && sound.isSoundPlaying(engineVoice_)) {
        if (lastEngineState_ == kSfxEngineRunning) {
            // Held at the high end: a ratio of 2.5 over 1 to 2 gives 2.0.
            enginePitch_ = std::min<double>(sfxEnginePitch(engine_->getRpmFactor(), pitchLow_, pitchHigh_), pitchHigh_);
            // Zero, negative or NaN leaves the voice with its previous pitch and volume.
            if (enginePitch_ > 0.0) {
                updateEngineVolume();
                setPitchIfFinite(engineVoice_, enginePitch_, 0.0f);
                setVolumeIfFinite(engineVoice_, engineVolume_ / volumeDivisor_);
            }
        }
        sound.setSoundLocation(engineVoice_, at);
        sound.setSoundVelocity(engineVoice_, velocity);
    } else {
        // The sound has ended or never began. Asking again restarts the loop of a running engine,
        // while an unchanged starting or stopping state matches no branch and stays silent.
        engineVoice_ = 0;
        if (sound.isEngineSoundEnabled()) playVehicleEffect(makeTag("engn"), 0);
    }
}

// ---- two engines ----

CDualEnginePlaneSfx::CDualEnginePlaneSfx(CSfxVehicle& vehicle) : CPlaneSfx(vehicle) {
    // Engine numbers 1 and 2 become side indexes 0 and 1.
    sides_[0].engine = vehicle.engine(1);
    if (!sides_[0].engine) gtfo("CDualEnginePlaneSfx: No. 1 Engine undefined");
    sides_[1].engine = vehicle.engine(2);
    if (!sides_[1].engine) gtfo("CDualEnginePlaneSfx: No. 2 Engine undefined");
    for (Side& s : sides_) {
        // Taken from the engine, so the first update sees no change. A running engine then enters
        // its loop as running to running, without a ramp.
        s.lastState = s.engine->getStatus();
        s.pitch = pitchLow_;
    }
}

CDualEnginePlaneSfx::~CDualEnginePlaneSfx() {
    for (Side& s : sides_) stopVoice(s.voice);
}

std::uint32_t CDualEnginePlaneSfx::playVehicleEffect(std::uint32_t tag, int variant) {
    if (tag == makeTag("eng1") || tag == makeTag("eng2")) {
        // Calls engineStateChanged directly, not the virtual engine1StateChanged and
        // engine2StateChanged that runTrigger uses. A subclass that replaces those must override
        // this method too, as the jet set does.
        if (sfxSound().isEngineSoundEnabled()) engineStateChanged(tag == makeTag("eng1") ? 0 : 1);
        return 0;
    }
    return playEffect(tag, vehicle_.position(), variant);
}

void CDualEnginePlaneSfx::silence() {
    CPlaneSfx::silence();
    for (Side& s : sides_) stopVoice(s.voice);
}

void CDualEnginePlaneSfx::updateEnginePitch() {
    // No cap at pitchHigh_ here: a ratio of 2.5 over 1 to 2 gives 2.5.
    for (Side& s : sides_) s.pitch = static_cast<float>(sfxEnginePitch(s.engine->getRpmFactor(), pitchLow_, pitchHigh_));
}

void CDualEnginePlaneSfx::updateEngineVolume() {
    for (Side& s : sides_) s.volume = static_cast<float>(sfxEngineVolume(s.pitch, pitchLow_, pitchHigh_, viewIndex_));
}

void CDualEnginePlaneSfx::queueTrigger(std::uint32_t, std::uint32_t code) {
    if (code == makeTag("eng1") || code == makeTag("eng2") || code == makeTag("ste1") || code == makeTag("ste2") ||
        code == makeTag("gyro"))
        storeTrigger(code);
}

void CDualEnginePlaneSfx::runTrigger(std::uint32_t code) {
    if (code == makeTag("eng1"))
        engine1StateChanged();
    else if (code == makeTag("eng2"))
        engine2StateChanged();
    else if (code == makeTag("ste1"))
        startRunningLoop(0);
    else if (code == makeTag("ste2"))
        startRunningLoop(1);
    else if (code == makeTag("gyro"))
        playVehicleEffect(makeTag("gyrl"), 0);
    clearTrigger();
}

std::uint32_t CDualEnginePlaneSfx::startEngineSound(int index, const SfxNamePair& pair) {
    Side& s = sides_[index];
    // Places the voice at s.at, which update must have refreshed, and overwrites s.voice, so the
    // old voice has to be stopped before.
    s.voice = sfxSound().playCategorySoundAt(pair.pick(viewIndex_).c_str(), s.at, vehicle_.soundObject(), 1, viewIndex_);
    return s.voice;
}

void CDualEnginePlaneSfx::startRunningLoop(int index) {
    CSfxSound& sound = sfxSound();
    Side& s = sides_[index];
    if (s.voice && sound.isSoundPlaying(s.voice)) sound.stopSound(s.voice);
    // Cleared so that a failed start does not leave the old handle behind.
    s.voice = 0;
    sound.unloadSound(engineStart_.pick(viewIndex_).c_str(), 0);
    sound.lock();
    startEngineSound(index, engineRunning_);
    setOffset(s.voice, loopStartOf(s.voice));
    setPitchIfFinite(s.voice, s.pitch, kPitchRampSeconds);
    setVolumeIfFinite(s.voice, s.volume / volumeDivisor_);
    sound.unlock();
}

void CDualEnginePlaneSfx::engineStateChanged(int index) {
    CSfxSound& sound = sfxSound();
    Side& s = sides_[index];
    updateEngineVolume();
    sound.lock();
    const int last = s.lastState;
    const int now = s.engine->getStatus();
    // With motoring counted as starting, going from one to the other matches no branch and the
    // start sound plays on unbroken.
    const bool lastStarting = startsLikeStarting(last, true);
    const bool nowStarting = startsLikeStarting(now, true);
    const double volume = s.volume / volumeDivisor_;
    auto rampPitch = [&] {
        setPitchIfFinite(s.voice, s.pitch, kPitchRampSeconds);
        // Without the timer the next update would set the pitch with no ramp and cut this one
        // short.
        s.pitchRampTimer = kPitchRampSeconds;
    };
    if (last == kSfxEngineOff && now == kSfxEngineRunning) {
        stopVoice(s.voice);
        startEngineSound(index, engineRunning_);
        setOffset(s.voice, loopStartOf(s.voice));
        rampPitch();
        setVolumeIfFinite(s.voice, volume);
    } else if (last == kSfxEngineOff && nowStarting) {
        stopVoice(s.voice);
        sound.preloadSound(engineStart_.pick(viewIndex_).c_str());
        sound.preloadSound(engineRunning_.pick(viewIndex_).c_str());
        startEngineSound(index, engineStart_);
        setVolumeIfFinite(s.voice, volume);
        if (s.voice && loopModeOf(s.voice) == 0) {
            sound.setUserData(s.voice, callbackKey());
            // The code tells runTrigger which side's start sound has ended.
            sound.setGroup(s.voice, index == 0 ? makeTag("ste1") : makeTag("ste2"));
            sound.setStopCallback(s.voice, soundEndCallback);
        }
    } else if (last == kSfxEngineOff) {
        stopVoice(s.voice);
    } else if (lastStarting && now == kSfxEngineRunning) {
        // A side that was already starting when the set was built has no voice, so this is 0 and
        // the loop begins at its first sample.
        const int at = playPositionOf(s.voice);
        stopVoice(s.voice);
        sound.unloadSound(engineStart_.pick(viewIndex_).c_str(), 0);
        startEngineSound(index, engineRunning_);
        setOffset(s.voice, at);
        rampPitch();
        setVolumeIfFinite(s.voice, volume);
    } else if (lastStarting && (now == kSfxEngineOff || now == kSfxEngineStopping)) {
        const int at = playPositionOf(s.voice);
        stopVoice(s.voice);
        startEngineSound(index, engineStop_);
        setOffset(s.voice, at);
    } else if (last == kSfxEngineRunning && now == kSfxEngineRunning) {
        stopVoice(s.voice);
        startEngineSound(index, engineRunning_);
        setOffset(s.voice, loopStartOf(s.voice));
        setPitchIfFinite(s.voice, s.pitch, 0.0f);
        setVolumeIfFinite(s.voice, volume);
    } else if (last == kSfxEngineRunning && (now == kSfxEngineOff || now == kSfxEngineStopping)) {
        // Read while the old voice still exists; after stopVoice the length could no longer be
        // asked for.
        const int loop = s.voice && sound.isSoundPlaying(s.voice) ? loopLengthOf(s.voice) : 0;
        stopVoice(s.voice);
        sound.unloadSound(engineRunning_.pick(viewIndex_).c_str(), 0);
        startEngineSound(index, engineSpoolDown_);
        setOffset(s.voice, loop);
        rampPitch();
        setVolumeIfFinite(s.voice, volume);
    } else if (last == kSfxEngineStopping && now == kSfxEngineRunning) {
        stopVoice(s.voice);
        startEngineSound(index, engineRunning_);
        setOffset(s.voice, loopStartOf(s.voice));
        rampPitch();
        setVolumeIfFinite(s.voice, volume);
    }
    // 20: no distance attenuation and no Doppler, so each engine keeps its side in the cockpit.
    if (s.voice && viewIndex_ == 0) sound.addSoundFlags(s.voice, 20);
    s.lastState = now;
    if (s.voice) sound.setSoundVelocity(s.voice, vehicle_.velocity());
    sound.unlock();
}

void CDualEnginePlaneSfx::update() {
    CSfxSound& sound = sfxSound();
    const SVector velocity = vehicle_.velocity();
    // Done first because startEngineSound puts a new voice at s.at.
    for (Side& s : sides_) s.at = vehicle_.positionOfBodyPoint(s.engine->bodyPosition());
    CPlaneSfx::update();
    // Virtual, so a jet set supplies turbine pitch here. The volume in the next step depends on
    // it.
    updateEnginePitch();
    updateEngineVolume();
    const float step = static_cast<float>(vehicle_.frameStep());
    for (int i = 0; i < 2; ++i) {
        Side& s = sides_[i];
        const std::uint32_t tag = i == 0 ? makeTag("eng1") : makeTag("eng2");
        if (s.engine->getStatus() != s.lastState) {
            if (sound.isEngineSoundEnabled())
                playVehicleEffect(tag, 0);
            else
                stopVoice(s.voice);
        }
        if (s.voice && sound.isSoundPlaying(s.voice)) {
            // Pitch follows the engine during starting and motoring too. A spool-down keeps the
            // pitch it was given when it began.
            if (s.lastState == kSfxEngineRunning || s.lastState == kSfxEngineStarting ||
                s.lastState == kSfxEngineMotoring) {
                // With a step of 0.5 the timer goes from 2 to 0 in four updates; until then the
                // pitch is sent with the ramp.
                s.pitchRampTimer = std::max(0.0f, s.pitchRampTimer - step);
                if (s.pitch > 0.0f) {
                    setPitchIfFinite(s.voice, s.pitch, s.pitchRampTimer != 0.0f ? kPitchRampSeconds : 0.0f);
                    setVolumeIfFinite(s.voice, s.volume / volumeDivisor_);
                }
            }
            sound.setSoundLocation(s.voice, s.at);
            sound.setSoundVelocity(s.voice, velocity);
        } else {
            // Each side is retried on its own, so one silent engine does not disturb the other's
            // voice.
            s.voice = 0;
            if (sound.isEngineSoundEnabled()) playVehicleEffect(tag, 0);
        }
    }
}
