#include "core/vehsfx/jetsfx.h"

#include <algorithm>
#include <cmath>

#include "core/base/stream.h"
#include "support/tag.h"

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

CDualEngineJetSfx::CDualEngineJetSfx(CSfxVehicle& vehicle) : CDualEnginePlaneSfx(vehicle) {
    apuEngine_ = sfxVehicleApu(vehicle);
    apu_.lastState = apuEngine_ ? apuEngine_->getStatus() : -1;
    apu_.pitch = pitchLow_;
}

CDualEngineJetSfx::~CDualEngineJetSfx() { stopVoice(apu_.voice); }

int CDualEngineJetSfx::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("apsi"):
            readSfxNamePair(stream, apuRun_);
            return kHandled;
        case makeTag("apis"):
            readSfxNamePair(stream, apuDown_);
            return kHandled;
        default:
            return CDualEnginePlaneSfx::handleTag(tagText, stream);
    }
}

void CDualEngineJetSfx::afterRead() {
    CDualEnginePlaneSfx::afterRead();
    apuRun_.complete();
    apuDown_.complete();
}

std::uint32_t CDualEngineJetSfx::playVehicleEffect(std::uint32_t tag, int variant) {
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
    return CDualEnginePlaneSfx::playVehicleEffect(tag, variant);
}

void CDualEngineJetSfx::silence() {
    stopVoice(apu_.voice);
    CDualEnginePlaneSfx::silence();
}

void CDualEngineJetSfx::activate() {
    CDualEnginePlaneSfx::activate();
    if (!(flags_ & 1)) return;
    for (const SfxNamePair* pair : {&apuRun_, &apuDown_}) {
        preloadName(pair->interior);
        preloadName(pair->exterior);
    }
}

void CDualEngineJetSfx::listFiles(StringList& list) {
    CDualEnginePlaneSfx::listFiles(list);
    for (const SfxNamePair* pair : {&apuRun_, &apuDown_}) {
        addSoundFileNames(list, pair->interior);
        addSoundFileNames(list, pair->exterior);
    }
}

void CDualEngineJetSfx::updateEnginePitch() {
    const auto pitchOf = [&](const CSfxEngine& e, float current) {
        const float p = static_cast<float>(pitchLow_ + 0.01 * e.getSpoolFactor() * (pitchHigh_ - pitchLow_));
        return std::isfinite(p) ? p : current;
    };
    for (Side& s : sides_)
        if (s.engine) s.pitch = pitchOf(*s.engine, s.pitch);
    if (apuEngine_) apu_.pitch = pitchOf(*apuEngine_, apu_.pitch);
}

void CDualEngineJetSfx::updateEngineVolume() {
    CDualEnginePlaneSfx::updateEngineVolume();
    apu_.volume = sfxApuVolume(apu_.pitch, pitchLow_, pitchHigh_, viewIndex_);
}

STurbineContext CDualEngineJetSfx::turbineContext(const SVector& bodyPoint) const {
    return turbineContextFor(vehicle_, bodyPoint, viewIndex_, volumeDivisor_);
}

void CDualEngineJetSfx::turbineEngineChanged(int index) {
    Side& s = sides_[index];
    if (!s.engine) return;
    const STurbineContext c = turbineContext(s.engine->bodyPosition());
    s.at = c.at;
    updateEngineVolume();
    STurbineVoice t{s.voice, s.lastState, s.pitch, s.volume, s.pitchRampTimer};
    turbineStateChanged(t, s.engine->getStatus(), engineRunning_, engineSpoolDown_, c);
    s.voice = t.voice;
    s.lastState = t.lastState;
    s.pitchRampTimer = t.pitchRampTimer;
}

void CDualEngineJetSfx::apuStateChanged() {
    if (!apuEngine_) return;
    updateEngineVolume();
    turbineStateChanged(apu_, apuEngine_->getStatus(), apuRun_, apuDown_,
                        turbineContext(apuEngine_->bodyPosition()));
}

void CDualEngineJetSfx::update() {
    CDualEnginePlaneSfx::update();
    if (!apuEngine_) return;
    const STurbineContext c = turbineContext(apuEngine_->bodyPosition());
    stepTurbineVoice(
        apu_, apuEngine_->getStatus(), static_cast<float>(vehicle_.frameStep()), c,
        [&] { playVehicleEffect(makeTag("apu_"), 0); }, [&] { updateEngineVolume(); });
}
