#include "core/vehsfx/turbinesound.h"

#include <algorithm>
#include <cmath>

namespace {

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

void turbineStateChanged(STurbineVoice& t, int now, const SfxNamePair& run, const SfxNamePair& down,
                         const STurbineContext& c) {
    CSfxSound& sound = sfxSound();
    const int last = t.lastState;
    const bool playing = t.voice && sound.isSoundPlaying(t.voice);
    const int played = playing ? sound.getPlaybackSample(t.voice) : 0;
    const auto stop = [&] {
        if (t.voice) sound.stopSound(t.voice);
        t.voice = 0;
    };
    const auto start = [&](const SfxNamePair& pair) {
        t.voice = sound.playCategorySoundAt(pair.pick(c.viewIndex).c_str(), c.at, c.object, 1, c.viewIndex);
    };
    const auto at = [&](int offset) { sound.setSampleOffset(t.voice, static_cast<std::uint32_t>(std::max(offset, 0))); };
    const auto atLoopStart = [&] { at(turbineLoopStart(t.voice)); };
    const auto ramp = [&] {
        if (!std::isfinite(t.pitch)) return;
        sound.setSoundPitch(t.voice, t.pitch, kTurbineRampSeconds);
        t.pitchRampTimer = kTurbineRampSeconds;
    };
    const auto smooth = [&] {
        if (std::isfinite(t.pitch)) sound.setSoundPitchSmooth(t.voice, t.pitch);
    };
    const auto volume = [&] {
        const float v = t.volume / static_cast<float>(c.volumeDivisor);
        if (std::isfinite(v)) sound.setSoundVolume(t.voice, v);
    };
    // Where the running loop stood, counted from its loop start.
    const auto intoLoop = [&] { return playing ? std::max(0, played - turbineLoopStart(t.voice)) : 0; };
    const bool toOff = now == kSfxEngineOff || now == kSfxEngineStopping;

    sound.lock();
    switch (last) {
        case kSfxEngineOff:
            if (now == kSfxEngineRunning) {
                stop();
                start(run);
                atLoopStart();
                ramp();
                volume();
            } else if (now == kSfxEngineStarting) {
                stop();
                start(run);
                ramp();
                volume();
            } else if (now == kSfxEngineMotoring) {
                stop();
                sound.preloadSound(run.pick(c.viewIndex).c_str());
                start(run);
                volume();
            } else if (toOff) {
                stop();
            }
            break;
        case kSfxEngineRunning:
            if (toOff) {
                const int n = intoLoop();
                stop();
                sound.unloadSound(run.pick(c.viewIndex).c_str(), 0);
                start(down);
                at(n);
                ramp();
                volume();
            } else if (now == kSfxEngineRunning) {
                stop();
                start(run);
                atLoopStart();
                smooth();
                volume();
            } else if (now == kSfxEngineStarting) {
                stop();
                start(run);
                at(played);
                smooth();
                volume();
            }
            break;
        case kSfxEngineStopping:
            if (now == kSfxEngineRunning) {
                stop();
                sound.unloadSound(down.pick(c.viewIndex).c_str(), 0);
                start(run);
                atLoopStart();
                ramp();
                volume();
            } else if (now == kSfxEngineStarting) {
                // The spool-up resumes as far from its start as the spool-down was from its end.
                const int n = playing ? sound.getSampleLengthBytes(t.voice) - played : 0;
                stop();
                sound.unloadSound(down.pick(c.viewIndex).c_str(), 0);
                start(run);
                at(n);
                ramp();
                volume();
            } else if (now == kSfxEngineMotoring) {
                stop();
                start(run);
            }
            break;
        case kSfxEngineStarting:
        case kSfxEngineMotoring:
            if (toOff) {
                const int n = intoLoop();
                stop();
                start(down);
                at(n);
            }
            break;
        default:
            break;
    }
    if (t.voice && c.viewIndex == 0) sound.addSoundFlags(t.voice, 0x14);
    t.lastState = now;
    sound.setSoundVelocity(t.voice, c.velocity);
    sound.unlock();
}
