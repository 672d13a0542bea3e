/*
 * Lets the two engines and the auxiliary unit of a jet share one turbine state change. Tags and
 * triggers lead to turbineEngineChanged, which lends a side's state to turbineStateChanged and
 * takes the result back.
 */
#include "core/vehsfx/jetsfx.h"

#include <algorithm>
#include <cmath>

#include "core/base/stream.h"
#include "support/tag.h"


std::uint32_t CDualEngineJetSfx::playVehicleEffect(std::uint32_t tag, int variant) {
    // These tags end here even with engine sound off, and give 0 because the voice is kept in the
    // set.
    if (tag == makeTag("apu_") || tag == makeTag("eng1") || tag == makeTag("eng2")) {
        if (!sfxSound().isEngineSoundEnabled()) return 0;
        if (tag == makeTag("apu_"))
            apuStateChanged();
        else if (tag == makeTag("eng1"))
            engine1StateChanged();
        else
            engine2StateChanged();
        return 0;
    }
    return CApuSoundSfx::playVehicleEffect(tag, variant);
}

void CDualEngineJetSfx::updateEnginePitch() {
    const auto pitchOf = [&](const CSfxEngine& e, float current) {
        // A spool factor of 55 over a range of 1 to 2 gives 1.55; a result that is not finite
        // keeps the earlier pitch.
        const float p = static_cast<float>(pitchLow_ + 0.01 * e.getSpoolFactor() * (pitchHigh_ - pitchLow_));
        return std::isfinite(p) ? p : current;
    };
    for (Side& s : sides_)
        if (s.engine) s.pitch = pitchOf(*s.engine, s.pitch);
    if (apuEngine_) apu_.pitch = pitchOf(*apuEngine_, apu_.pitch);
}

void CDualEngineJetSfx::turbineEngineChanged(int index) {
    Side& s = sides_[index];
    if (!s.engine) return;
    const STurbineContext c = contextAt(s.engine->bodyPosition());
    s.at = c.at;
    updateEngineVolume();
    // Filled after updateEngineVolume so it carries the new loudness; pitch and volume are not
    // copied back.
    STurbineVoice t{s.voice, s.lastState, s.pitch, s.volume, s.pitchRampTimer};
    turbineStateChanged(t, s.engine->getStatus(), engineRunning_, engineSpoolDown_, c);
    s.voice = t.voice;
    s.lastState = t.lastState;
    s.pitchRampTimer = t.pitchRampTimer;
}

void CDualEngineJetSfx::update() {
    CApuSoundSfx::update();
    updateApu(static_cast<float>(vehicle_.frameStep()));
}
