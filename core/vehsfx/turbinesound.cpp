/*
 * Replaces one turbine sound with another when an engine or auxiliary unit changes state.
 * turbineStateChanged() picks the new sound and its offset from the last and the new state, and
 * does the work through a CTurbineTransition that lives for one scope. That object takes the sound
 * lock and notes the old voice's position, then stop() and play() swap the voice, and its
 * destructor finishes the voice and unlocks. Offsets that depend on the old voice have to be
 * worked out before stop(), which clears the handle they are read through.
 */
#include "core/vehsfx/turbinesound.h"

#include <algorithm>
#include <cmath>

namespace {

// stepTurbineVoice() passes the same length as a literal 2.0f, so the two have to be changed
// together.
constexpr float kTurbineRampSeconds = 2.0f;

int turbineLoopStart(std::uint32_t voice) {
    int mode = 0, start = 0, end = 0;
    sfxSound().getSampleInfo(voice, &mode, &start, &end);
    return start;
}

}  // namespace

CSfxEngine* sfxVehicleApu(const CSfxVehicle& vehicle) {
    const CSfxEngine* first = vehicle.engine(1);
    return first ? first->getApu() : nullptr;
}

float sfxApuVolume(float pitch, float low, float high, int viewIndex) {
    if (!(pitch > 0.0f)) return 0.6f;
    const float r = high - low;
    // An empty or inverted range gives no rise rather than a division by zero.
    const float c = r <= 0.0f ? 0.0f : r <= 1.0f ? (pitch - low) / r : std::min(pitch - low, 1.0f);
    return viewIndex == 0 ? (40.0f * c + 60.0f) * 0.01f : (65.0f * c + 35.0f) * 0.01f;
}

STurbineContext turbineContextFor(const CSfxVehicle& vehicle, const SVector& bodyPoint, int viewIndex,
                                  int volumeDivisor) {
    STurbineContext c;
    c.object = vehicle.soundObject();
    c.at = vehicle.positionOfBodyPoint(bodyPoint);
    c.velocity = vehicle.velocity();
    c.viewIndex = viewIndex;
    c.volumeDivisor = volumeDivisor;
    return c;
}

// The position is noted now because stop() clears the handle. Both references have to outlive this
// object, since the destructor still uses them.
CTurbineTransition::CTurbineTransition(STurbineVoice& t, const STurbineContext& c, bool rampSetsTimer)
    : t_(t), c_(c), sound_(sfxSound()), rampSetsTimer_(rampSetsTimer) {
    sound_.lock();
    playing_ = t.voice && sound_.isSoundPlaying(t.voice);
    played_ = playing_ ? sound_.getPlaybackSample(t.voice) : 0;
}

// Acts on whichever voice is held at the end of the scope, so an old voice that no case replaced
// gets the flags and velocity as well. The unlock comes last to keep these calls under the lock.
CTurbineTransition::~CTurbineTransition() {
    if (t_.voice && c_.viewIndex == 0) sound_.addSoundFlags(t_.voice, 0x14);
    sound_.setSoundVelocity(t_.voice, c_.velocity);
    sound_.unlock();
}

int CTurbineTransition::loopStart() const { return turbineLoopStart(t_.voice); }

int CTurbineTransition::loopLength() const {
    int mode = 0, start = 0, end = 0;
    sound_.getSampleInfo(t_.voice, &mode, &start, &end);
    return end - start;
}

void CTurbineTransition::stop() {
    if (t_.voice) sound_.stopSound(t_.voice);
    t_.voice = 0;
}

// Overwrites the handle without stopping the old voice, so stop() has to come first or that voice
// could no longer be reached.
void CTurbineTransition::play(const SfxNamePair& pair, int offset, Pitch pitch, bool volume) {
    t_.voice = sound_.playCategorySoundAt(pair.pick(c_.viewIndex).c_str(), c_.at, c_.object, 1, c_.viewIndex);
    // Resolved only after the new voice has started, because the loop start is a property of the
    // new sample.
    if (offset == kFromLoopStart) offset = turbineLoopStart(t_.voice);
    if (offset != kFromBeginning) sound_.setSampleOffset(t_.voice, static_cast<std::uint32_t>(std::max(offset, 0)));
    if (pitch == kRamp) {
        if (std::isfinite(t_.pitch)) sound_.setSoundPitch(t_.voice, t_.pitch, kTurbineRampSeconds);
        if (rampSetsTimer_) t_.pitchRampTimer = kTurbineRampSeconds;
    } else if (pitch == kSmooth && std::isfinite(t_.pitch)) {
        sound_.setSoundPitchSmooth(t_.voice, t_.pitch);
    }
    // A zero divisor gives infinity or NaN here, and the voice then keeps the volume it started
    // with.
    const float v = t_.volume / static_cast<float>(c_.volumeDivisor);
    if (volume && std::isfinite(v)) sound_.setSoundVolume(t_.voice, v);
}

void CTurbineTransition::preload(const SfxNamePair& pair) { sound_.preloadSound(pair.pick(c_.viewIndex).c_str()); }
void CTurbineTransition::unload(const SfxNamePair& pair) { sound_.unloadSound(pair.pick(c_.viewIndex).c_str(), 0); }

// Pairs of states without a branch leave the voice alone. Starting to running needs none, as the
// run sound carries on into its own loop, and stopping to off lets the spool-down play out.
void turbineStateChanged(STurbineVoice& t, int now, const SfxNamePair& run, const SfxNamePair& down,
                         const STurbineContext& c) {
    using X = CTurbineTransition;
    const bool toOff = now == kSfxEngineOff || now == kSfxEngineStopping;
    {
        X x(t, c, true);
        switch (t.lastState) {
            case kSfxEngineOff:
                x.stop();
                if (now == kSfxEngineRunning) x.play(run, X::kFromLoopStart, X::kRamp, true);
                if (now == kSfxEngineStarting) x.play(run, X::kFromBeginning, X::kRamp, true);
                if (now == kSfxEngineMotoring) {
                    x.preload(run);
                    x.play(run, X::kFromBeginning, X::kNoPitch, true);
                }
                break;
            case kSfxEngineRunning:
                if (toOff) {
                    // Read before stop(). If the loop starts at 40000 and the voice stood at
                    // 52000, the spool-down starts at 12000.
                    const int n = x.intoLoop();
                    x.stop();
                    x.unload(run);
                    x.play(down, n, X::kRamp, true);
                } else if (now == kSfxEngineRunning) {
                    // Running to running occurs when stepTurbineVoice() finds the voice ended and
                    // calls for it again.
                    x.stop();
                    x.play(run, X::kFromLoopStart, X::kSmooth, true);
                } else if (now == kSfxEngineStarting) {
                    x.stop();
                    x.play(run, x.played(), X::kSmooth, true);
                }
                break;
            case kSfxEngineStopping:
                if (now == kSfxEngineRunning || now == kSfxEngineStarting) {
                    // A relight resumes the spool-up as far from its start as the spool-down was from its end.
                    const int n = now == kSfxEngineRunning ? X::kFromLoopStart
                                  : x.playing()            ? x.sound().getSampleLengthBytes(t.voice) - x.played()
                                                           : 0;
                    x.stop();
                    x.unload(down);
                    x.play(run, n, X::kRamp, true);
                } else if (now == kSfxEngineMotoring) {
                    x.stop();
                    x.play(run, X::kFromBeginning);
                }
                break;
            case kSfxEngineStarting:
            case kSfxEngineMotoring:
                if (toOff) {
                    // Before the loop is reached this is 0, so the spool-down starts at its first
                    // sample.
                    const int n = x.intoLoop();
                    x.stop();
                    x.play(down, n);
                }
                break;
            default:
                break;
        }
    }
    t.lastState = now;
}
