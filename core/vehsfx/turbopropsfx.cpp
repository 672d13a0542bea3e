/*
 * Plays the core, propeller and auxiliary unit sounds of turboprops with one or two engines. Both
 * classes extend CApuSoundSfx and share the three helper functions below: one for core state
 * changes, one for propeller state changes and one for a propeller's frame. update() runs the base
 * step, compares each engine's status with the propeller's last state, and sends a change through
 * playVehicleEffect(), which calls the matching handler. The handlers compute the volume first,
 * then let a helper swap the voice and record the new state. A propeller voice found to have ended
 * goes through the same route again, which is how a running loop is restarted.
 */
#include "core/vehsfx/turbopropsfx.h"

#include <algorithm>
#include <cmath>

#include "core/base/stream.h"
#include "support/tag.h"

namespace {

constexpr float kTurbopropRampSeconds = 2.0f;
// A propeller's spoolLevel is kept in seconds between 0 and this length, and divided by it to give
// the fade fraction.
constexpr float kPropellerFadeSeconds = 3.0f;

bool turbopropStopped(int state) { return state == kSfxEngineOff || state == kSfxEngineStopping; }

// Low + (ratio - 1) x (high - low); a non-finite result keeps the old pitch.
float turbopropPitch(double ratio, float low, float high, float current) {
    // With low 0.8 and high 1.2, a ratio of 1.5 gives 0.8 + 0.5 x 0.4 = 1.0. Nothing is clamped: a
    // ratio of 0 gives 0.4, below the low pitch, and the result can reach zero or less, which is
    // why the frame code tests for a positive pitch.
    const double p = low + (ratio - 1.0) * (high - low);
    return std::isfinite(p) ? static_cast<float>(p) : current;
}

// Holds references to the set's own name pairs, so it is built in place for one call and not kept.
struct STurbopropCore {
    const SfxNamePair& start;
    const SfxNamePair& running;
    const SfxNamePair& spoolDown;
    const SfxNamePair& stop;
    bool spoolDownFromPlayback;  // engine 2 of the twin; else the loop's length
    bool rampSetsTimer;
    std::uint32_t endGroup;  // 'ste1' or 'ste2'
    std::uint32_t callbackKey;
};

// Unlike turbineStateChanged(), the start sound and the running loop are separate sounds here.
// Motoring plays the start sound; starting and running both play the running one.
void turbopropCoreChanged(STurbineVoice& t, int now, const STurbopropCore& n, const STurbineContext& c) {
    using X = CTurbineTransition;
    const bool toRunning = now == kSfxEngineRunning || now == kSfxEngineStarting;
    {
        X x(t, c, n.rampSetsTimer);
        // The start sound hands over to the running loop through the set's trigger when it ends.
        const auto playStart = [&](bool volume) {
            x.play(n.start, X::kFromBeginning, X::kNoPitch, volume);
            int mode = 0, start = 0, end = 0;
            x.sound().getSampleInfo(t.voice, &mode, &start, &end);
            if (t.voice && mode == 0) {
                // The user data and the group are in place before the callback is attached, so the
                // end of the sound finds both set.
                x.sound().setUserData(t.voice, n.callbackKey);
                x.sound().setGroup(t.voice, n.endGroup);
                x.sound().setStopCallback(t.voice, soundEndCallback);
            }
        };
        switch (t.lastState) {
            case kSfxEngineOff:
                x.stop();
                if (toRunning) {
                    // An engine that is already starting or running when first seen skips the
                    // start sound and goes straight into the loop.
                    x.play(n.running, X::kFromLoopStart, X::kRamp, true);
                } else if (now == kSfxEngineMotoring) {
                    // The running sound is loaded along with the start sound because it is the
                    // next one needed.
                    x.preload(n.start);
                    x.preload(n.running);
                    playStart(true);
                }
                break;
            case kSfxEngineRunning:
                if (turbopropStopped(now)) {
                    // Has to be read before stop(), as loopLength() asks about the current voice.
                    // For a loop from 40000 to 100000 with the voice at 52000, engine 2 of the
                    // twin starts its spool-down at 52000 and the others at 60000. A voice that no
                    // longer plays gives 0.
                    const int offset = !x.playing() ? 0 : n.spoolDownFromPlayback ? x.played() : x.loopLength();
                    x.stop();
                    x.unload(n.running);
                    x.play(n.spoolDown, offset, X::kRamp, true);
                } else if (toRunning) {
                    // Reached when a running engine's handler is called again; the loop starts
                    // over, with a smooth pitch change instead of a ramp.
                    x.stop();
                    x.play(n.running, X::kFromLoopStart, X::kSmooth, true);
                }
                break;
            case kSfxEngineStopping:
                if (now == kSfxEngineMotoring) {
                    x.stop();
                    // No volume is set in this case, so the start sound keeps the one it begins
                    // with.
                    playStart(false);
                } else if (toRunning) {
                    x.stop();
                    x.unload(n.start);
                    x.play(n.running, X::kFromLoopStart, X::kRamp, true);
                }
                break;
            case kSfxEngineStarting:
            case kSfxEngineMotoring:
                if (turbopropStopped(now)) {
                    // The stop sound begins where the interrupted sound stood: a start sound cut
                    // off at 20000 gives a stop sound from 20000. The position is 0 if nothing was
                    // playing.
                    const int offset = x.played();
                    x.stop();
                    x.play(n.stop, offset);
                } else if (toRunning && t.lastState == kSfxEngineMotoring) {
                    // Only motoring is replaced here, and the running sound takes over at the
                    // start sound's position. Going on from starting to running changes just the
                    // recorded state, because the running sound was already chosen on entry to
                    // starting.
                    const int offset = x.played();
                    x.stop();
                    x.unload(n.start);
                    x.play(n.running, offset, X::kRamp, true);
                }
                break;
            default:
                break;
        }
    }
    // Recorded for transitions that play nothing too, so the next change is judged from the state
    // the engine was really in.
    t.lastState = now;
}

// The propeller has no start sound: starting leaves it silent, with the running sound at most
// preloaded, until the engine reports running. Stopping to off has no branch, so the spool-down
// sound plays to its end.
void turbopropPropChanged(SPropellerVoice& p, int now, const STurbopropNames& n, const STurbineContext& c) {
    using X = CTurbineTransition;
    {
        X x(p, c, true);
        switch (p.lastState) {
            case kSfxEngineOff:
                x.stop();
                if (now == kSfxEngineRunning) x.play(n.propRunning, X::kFromLoopStart, X::kRamp, true);
                if (now == kSfxEngineStopping || now == kSfxEngineStarting) x.preload(n.propRunning);
                break;
            case kSfxEngineRunning:
                if (turbopropStopped(now)) {
                    // This is the position in the whole sound, not the distance into the loop that
                    // turbineStateChanged() uses for its spool-down.
                    const int offset = x.played();
                    x.stop();
                    x.unload(n.propRunning);
                    x.play(n.propSpoolDown, offset, X::kRamp, true);
                } else if (now == kSfxEngineRunning) {
                    x.stop();
                    x.play(n.propRunning, X::kFromLoopStart, X::kSmooth, true);
                }
                break;
            case kSfxEngineStopping:
            case kSfxEngineStarting:
                if (now == kSfxEngineRunning) {
                    x.stop();
                    // After a spool-down the propeller rejoins the loop, while after a start it
                    // plays the running sound from its first sample.
                    x.play(n.propRunning, p.lastState == kSfxEngineStopping ? X::kFromLoopStart : X::kFromBeginning,
                           X::kRamp, true);
                } else if (p.lastState == kSfxEngineStarting && turbopropStopped(now)) {
                    const int offset = x.played();
                    x.stop();
                    x.play(n.propSpoolDown, offset);
                }
                break;
            // Motoring ends up here, so a change from motoring to running plays nothing by itself.
            // The frame step then finds no voice and reports it as ended, and the second call, now
            // running to running, starts the loop.
            default:
                break;
        }
    }
    p.lastState = now;
}

// One frame of a propeller voice: the fade follows the engine, volume from the engine's.
void turbopropPropellerFrame(SPropellerVoice& p, int engineLastState, float engineVolume, float seconds,
                             const STurbineContext& c, bool& ended) {
    CSfxSound& sound = sfxSound();
    ended = false;
    // A missing or finished voice is only reported; the caller decides about a restart. The fade
    // level and the ramp timer stand still for that frame.
    if (!(p.voice && sound.isSoundPlaying(p.voice))) {
        p.voice = 0;
        ended = true;
        return;
    }
    const auto fadeVolume = [&] {
        // At level 1.5 the fraction is 0.5, so an engine volume of 0.8 gives 0.4, or 0.2 with a
        // divisor of 2.
        const float v = p.spoolLevel * (1.0f / kPropellerFadeSeconds) * engineVolume / static_cast<float>(c.volumeDivisor);
        if (std::isfinite(v)) sound.setSoundVolume(p.voice, v);
    };
    if (p.lastState == kSfxEngineRunning) {
        // The level and the timer advance even while the pitch is not positive, but pitch and
        // volume are then left as they are.
        p.spoolLevel = std::min(p.spoolLevel + seconds, kPropellerFadeSeconds);
        p.pitchRampTimer = std::max(p.pitchRampTimer - seconds, 0.0f);
        if (p.pitch > 0.0f) {
            // While the timer runs, the ramp is ordered again each frame, so it follows a pitch
            // that is still changing.
            if (p.pitchRampTimer != 0.0f)
                sound.setSoundPitch(p.voice, p.pitch, kTurbopropRampSeconds);
            else
                sound.setSoundPitchSmooth(p.voice, p.pitch);
            fadeVolume();
        }
    } else if (engineLastState == kSfxEngineStopping && p.spoolLevel > 0.0f) {
        // The fade-out depends on the core's last state, not the propeller's, and needs a level
        // above 0. The frame that reaches 0 still sets the volume, so the voice ends up silent;
        // later frames skip this branch.
        p.spoolLevel = std::max(p.spoolLevel - seconds, 0.0f);
        fadeVolume();
    }
    sound.setSoundLocation(p.voice, c.at);
    sound.setSoundVelocity(p.voice, c.velocity);
}

}  // namespace

// Returns false without touching the stream for a tag that is not its own, so the caller can hand
// the same tag to the base class.
bool STurbopropNames::read(std::uint32_t tag, CStream& stream) {
    SfxNamePair* pair = tag == makeTag("prsi") ? &propRunning : tag == makeTag("pris") ? &propSpoolDown : nullptr;
    if (!pair) return false;
    readSfxNamePair(stream, *pair);
    return true;
}

void STurbopropNames::complete() {
    for (SfxNamePair* p : {&propRunning, &propSpoolDown}) p->complete();
}

// ---- one engine ----

CSingleEngineTurboPropSfx::CSingleEngineTurboPropSfx(CSfxVehicle& vehicle) : CApuSoundSfx(vehicle) {
    // The propeller starts from the state the base class holds for the engine, so the first
    // update() compares against that. With pitch 0 the frame step leaves pitch and volume alone
    // until updatePropPitch() finds a positive value.
    prop_.lastState = lastEngineState_;
    prop_.pitch = 0.0f;
}

CSingleEngineTurboPropSfx::~CSingleEngineTurboPropSfx() {
    stopVoice(prop_.voice);
}

int CSingleEngineTurboPropSfx::handleTag(const char* tagText, CStream& stream) {
    // The propeller names are tried first; any other tag goes to the base class with the stream
    // still unread.
    return names_.read(makeTag(tagText), stream) ? kHandled : CApuSoundSfx::handleTag(tagText, stream);
}

void CSingleEngineTurboPropSfx::afterRead() {
    CApuSoundSfx::afterRead();
    names_.complete();
}

// The engine, propeller and auxiliary tags return 0 because their voices are kept in members, not
// handed to the caller.
std::uint32_t CSingleEngineTurboPropSfx::playVehicleEffect(std::uint32_t tag, int variant) {
    if (tag != makeTag("engn") && tag != makeTag("prp1") && tag != makeTag("apu_"))
        return CApuSoundSfx::playVehicleEffect(tag, variant);
    // With engine sounds off the handlers do not run, so the last states stay as they were and the
    // pending change is made once the sounds are back on.
    if (!sfxSound().isEngineSoundEnabled()) return 0;
    if (tag == makeTag("engn"))
        engineStateChanged();
    else if (tag == makeTag("prp1"))
        propStateChanged();
    else
        apuStateChanged();
    return 0;
}

void CSingleEngineTurboPropSfx::silence() {
    CApuSoundSfx::silence();
    stopVoice(prop_.voice);
}

void CSingleEngineTurboPropSfx::activate() {
    CApuSoundSfx::activate();
    if (flags_ & 1) names_.forEach([](const std::string& name) { preloadName(name); });
}

void CSingleEngineTurboPropSfx::listFiles(StringList& list) {
    CApuSoundSfx::listFiles(list);
    names_.forEach([&](const std::string& name) { addSoundFileNames(list, name); });
}

void CSingleEngineTurboPropSfx::updatePropPitch() {
    // The propeller follows getRpmFactorAlt() and the core getSpoolFactor(), both mapped onto the
    // same pitch range. engine_ has to be set by now, as it is not tested for null.
    prop_.pitch = turbopropPitch(engine_->getRpmFactorAlt(), pitchLow_, pitchHigh_, prop_.pitch);
}

void CSingleEngineTurboPropSfx::updateTurbinePitch() {
    enginePitch_ = turbopropPitch(engine_->getSpoolFactor(), pitchLow_, pitchHigh_, static_cast<float>(enginePitch_));
    // The auxiliary unit is optional, hence the test that engine_ does not get.
    if (apuEngine_) apu_.pitch = turbopropPitch(apuEngine_->getSpoolFactor(), pitchLow_, pitchHigh_, apu_.pitch);
}

void CSingleEngineTurboPropSfx::engineStateChanged() {
    const STurbineContext c = contextAt(engine_->bodyPosition());
    updateEngineVolume();
    // The core's state lives in separate base class members, so it is copied into a temporary
    // voice for the helper. updateEngineVolume() runs before the copy so that the new volume is
    // taken. The ramp timer is a plain 0, as this set passes false for rampSetsTimer and nothing
    // would change it.
    STurbineVoice t{engineVoice_, lastEngineState_, static_cast<float>(enginePitch_), static_cast<float>(engineVolume_),
                    0.0f};
    turbopropCoreChanged(t, engine_->getStatus(),
                         {engineStart_, engineRunning_, engineSpoolDown_, engineStop_, false, false, makeTag("ste1"),
                          callbackKey()},
                         c);
    // The handle and the state have to be copied back; otherwise the new voice could not be
    // stopped and the same change would be seen again.
    engineVoice_ = t.voice;
    lastEngineState_ = t.lastState;
}

void CSingleEngineTurboPropSfx::propStateChanged() {
    const STurbineContext c = contextAt(engine_->bodyPosition());
    updateEngineVolume();
    // The propeller has no volume of its own: it starts from the engine's, and the frame step then
    // scales that by the fade.
    prop_.volume = static_cast<float>(engineVolume_);
    turbopropPropChanged(prop_, engine_->getStatus(), names_, c);
}

void CSingleEngineTurboPropSfx::update() {
    CSfxSound& sound = sfxSound();
    const float seconds = static_cast<float>(vehicle_.frameStep());
    CApuSoundSfx::update();
    // The core follows turbine speed, as the twin's does.
    updateTurbinePitch();
    // Only the running state is followed here. The start, stop and spool-down sounds keep the
    // pitch and volume they were given at the change.
    if (lastEngineState_ == kSfxEngineRunning && engineVoice_ && sound.isSoundPlaying(engineVoice_) &&
        enginePitch_ > 0.0) {
        updateEngineVolume();
        sound.setSoundPitchSmooth(engineVoice_, static_cast<float>(enginePitch_));
        sound.setSoundVolume(engineVoice_, static_cast<float>(engineVolume_ / volumeDivisor_));
    }

    const STurbineContext c = contextAt(engine_->bodyPosition());
    // The propeller keeps its own last state, apart from the core's, so each voice makes its
    // change independently. With engine sounds off the voice is stopped but the state is not
    // recorded, so this branch is taken again each frame until they are on.
    if (engine_->getStatus() != prop_.lastState) {
        if (sound.isEngineSoundEnabled())
            playVehicleEffect(makeTag("prp1"), 0);
        else
            stopVoice(prop_.voice);
    }
    // Comes after the state change, so a newly started voice begins with the pitch of the frame
    // before and the frame step below brings it up to date.
    updatePropPitch();
    bool ended = false;
    turbopropPropellerFrame(prop_, lastEngineState_, static_cast<float>(engineVolume_), seconds, c, ended);
    // The state has normally been recorded by now, so the handler sees the same state twice:
    // running starts the loop again, while off, starting and stopping play nothing.
    if (ended && sound.isEngineSoundEnabled()) playVehicleEffect(makeTag("prp1"), 0);

    updateApu(seconds);
}

// ---- two engines ----

CDualEngineTurboPropSfx::CDualEngineTurboPropSfx(CSfxVehicle& vehicle) : CApuSoundSfx(vehicle) {
    // Each propeller starts in its own engine's state, paired by index; index 0 is engine 1.
    for (int i = 0; i < 2; ++i) {
        props_[i].lastState = sides_[i].lastState;
        props_[i].pitch = 0.0f;
    }
}

CDualEngineTurboPropSfx::~CDualEngineTurboPropSfx() {
    for (SPropellerVoice& p : props_) stopVoice(p.voice);
}

int CDualEngineTurboPropSfx::handleTag(const char* tagText, CStream& stream) {
    return names_.read(makeTag(tagText), stream) ? kHandled : CApuSoundSfx::handleTag(tagText, stream);
}

void CDualEngineTurboPropSfx::afterRead() {
    CApuSoundSfx::afterRead();
    names_.complete();
}

std::uint32_t CDualEngineTurboPropSfx::playVehicleEffect(std::uint32_t tag, int variant) {
    // The chain below refers to these codes by position, with the auxiliary unit as the remaining
    // case, so the order here and the chain have to change together.
    static constexpr std::uint32_t kCodes[] = {makeTag("eng1"), makeTag("eng2"), makeTag("prp1"), makeTag("prp2"),
                                               makeTag("apu_")};
    if (std::find(std::begin(kCodes), std::end(kCodes), tag) == std::end(kCodes))
        return CApuSoundSfx::playVehicleEffect(tag, variant);
    if (!sfxSound().isEngineSoundEnabled()) return 0;
    if (tag == kCodes[0])
        engine1StateChanged();
    else if (tag == kCodes[1])
        engine2StateChanged();
    else if (tag == kCodes[2])
        prop1StateChanged();
    else if (tag == kCodes[3])
        prop2StateChanged();
    else
        apuStateChanged();
    return 0;
}

void CDualEngineTurboPropSfx::silence() {
    CApuSoundSfx::silence();
    for (SPropellerVoice& p : props_) stopVoice(p.voice);
}

void CDualEngineTurboPropSfx::activate() {
    CApuSoundSfx::activate();
    if (flags_ & 1) names_.forEach([](const std::string& name) { preloadName(name); });
}

void CDualEngineTurboPropSfx::listFiles(StringList& list) {
    CApuSoundSfx::listFiles(list);
    names_.forEach([&](const std::string& name) { addSoundFileNames(list, name); });
}

void CDualEngineTurboPropSfx::updateEnginePitch() {
    for (Side& s : sides_) s.pitch = turbopropPitch(s.engine->getSpoolFactor(), pitchLow_, pitchHigh_, s.pitch);
    if (apuEngine_) apu_.pitch = turbopropPitch(apuEngine_->getSpoolFactor(), pitchLow_, pitchHigh_, apu_.pitch);
}

void CDualEngineTurboPropSfx::updatePropPitch() {
    for (int i = 0; i < 2; ++i)
        props_[i].pitch = turbopropPitch(sides_[i].engine->getRpmFactorAlt(), pitchLow_, pitchHigh_, props_[i].pitch);
}

// Works on a copy of the side's voice, as the single engine does, but here the ramp timer goes in
// and comes back too, because this set lets a ramp start it. The index also chooses the end group,
// 'ste1' or 'ste2', which tells the two start sounds apart, and the way the spool-down offset is
// found.
void CDualEngineTurboPropSfx::coreChanged(int index) {
    Side& s = sides_[index];
    const STurbineContext c = contextAt(s.engine->bodyPosition());
    updateEngineVolume();
    STurbineVoice t{s.voice, s.lastState, s.pitch, s.volume, s.pitchRampTimer};
    turbopropCoreChanged(t, s.engine->getStatus(),
                         {engineStart_, engineRunning_, engineSpoolDown_, engineStop_, index == 1, true,
                          index == 0 ? makeTag("ste1") : makeTag("ste2"), callbackKey()},
                         c);
    s.voice = t.voice;
    s.lastState = t.lastState;
    s.pitchRampTimer = t.pitchRampTimer;
}

void CDualEngineTurboPropSfx::propChanged(int index) {
    const Side& s = sides_[index];
    const STurbineContext c = contextAt(s.engine->bodyPosition());
    updateEngineVolume();
    // Taken after updateEngineVolume(), so that the propeller starts from the volume of this
    // moment.
    props_[index].volume = s.volume;
    turbopropPropChanged(props_[index], s.engine->getStatus(), names_, c);
}

void CDualEngineTurboPropSfx::prop2StateChanged() {
    // Both states are read before propChanged(1), which overwrites the propeller's last state with
    // the new one.
    const int now = sides_[1].engine->getStatus();
    const int last = props_[1].lastState;
    if (now == kSfxEngineOff &&
        (last == kSfxEngineRunning || last == kSfxEngineStopping || last == kSfxEngineStarting))
        props_[0].spoolLevel = props_[1].spoolLevel = 0.0f;
    propChanged(1);
}

void CDualEngineTurboPropSfx::stepPropeller(int index, float seconds) {
    bool ended = false;
    const Side& s = sides_[index];
    // Passes the core's last state, which decides the fade-out, and the side's volume, which the
    // fade scales.
    turbopropPropellerFrame(props_[index], s.lastState, s.volume, seconds, contextAt(s.engine->bodyPosition()), ended);
    if (ended && sfxSound().isEngineSoundEnabled()) playVehicleEffect(index == 0 ? makeTag("prp1") : makeTag("prp2"), 0);
}

void CDualEngineTurboPropSfx::update() {
    CSfxSound& sound = sfxSound();
    const float seconds = static_cast<float>(vehicle_.frameStep());
    CApuSoundSfx::update();
    for (int i = 0; i < 2; ++i) {
        if (sides_[i].engine->getStatus() != props_[i].lastState) {
            if (sound.isEngineSoundEnabled())
                playVehicleEffect(i == 0 ? makeTag("prp1") : makeTag("prp2"), 0);
            else
                stopVoice(props_[i].voice);
        }
        // Updates both propellers at once, so it runs in the first pass only. It falls between the
        // two state checks: a voice started for the second propeller already has this frame's
        // pitch, one for the first still has the last frame's.
        if (i == 0) updatePropPitch();
        stepPropeller(i, seconds);
    }
    updateApu(seconds);
}
