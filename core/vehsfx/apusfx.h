// The auxiliary power unit's turbine sound, added to an airplane set: its names ("apsi" spool-up
// into the running loop, "apis" spool-down), its voice and the per-frame step. The turboprop and
// twin-jet sets put it over their piston base.
#pragma once

#include <cstdint>

#include "core/base/stream.h"
#include "core/vehsfx/turbinesound.h"
#include "support/tag.h"

// Wraps any sound set that offers the voice, name and volume helpers used here. Those members
// belong to a dependent base, so they must be reached through this->, or the compiler will not
// find them.
template <class Base>
class CApuSoundSfx : public Base {
public:
    // Takes the unit's present status as the last known one, or -1 when the vehicle has no unit.
    // The pitch starts at the low end of the range.
    explicit CApuSoundSfx(CSfxVehicle& vehicle) : Base(vehicle), apuEngine_(sfxVehicleApu(vehicle)) {
        apu_.lastState = apuEngine_ ? apuEngine_->getStatus() : -1;
        apu_.pitch = this->pitchLow_;
    }
    // Runs before the base destructor, so the base's voice helper is still usable.
    ~CApuSoundSfx() override { this->stopVoice(apu_.voice); }

    int handleTag(const char* tagText, CStream& stream) override {
        switch (makeTag(tagText)) {
            case makeTag("apsi"):
                readSfxNamePair(stream, apuRun_);
                return CStreamableObject::kHandled;
            case makeTag("apis"):
                readSfxNamePair(stream, apuDown_);
                return CStreamableObject::kHandled;
            default:
                return Base::handleTag(tagText, stream);
        }
    }
    void afterRead() override {
        Base::afterRead();
        apuRun_.complete();
        apuDown_.complete();
    }
    // Preloads the names only when bit 1 of flags_ is set; the base is activated either way.
    void activate() override {
        Base::activate();
        if (!(this->flags_ & 1)) return;
        for (const SfxNamePair* pair : {&apuRun_, &apuDown_}) {
            this->preloadName(pair->interior);
            this->preloadName(pair->exterior);
        }
    }
    void listFiles(StringList& list) override {
        Base::listFiles(list);
        for (const SfxNamePair* pair : {&apuRun_, &apuDown_}) {
            this->addSoundFileNames(list, pair->interior);
            this->addSoundFileNames(list, pair->exterior);
        }
    }
    void silence() override {
        this->stopVoice(apu_.voice);
        Base::silence();
    }
    // Derives the volume from the current pitch, so it must be called again whenever the pitch or
    // view changes.
    void updateEngineVolume() override {
        Base::updateEngineVolume();
        apu_.volume = sfxApuVolume(apu_.pitch, this->pitchLow_, this->pitchHigh_, this->viewIndex_);
    }
    // Refreshes the volume first, so the state change works with the current value. Without a unit
    // it does nothing.
    virtual void apuStateChanged() {
        if (!apuEngine_) return;
        updateEngineVolume();
        turbineStateChanged(apu_, apuEngine_->getStatus(), apuRun_, apuDown_, contextAt(apuEngine_->bodyPosition()));
    }

    const STurbineVoice& apuVoice() const { return apu_; }

protected:
    // Built afresh for each call, so it reflects the current view and position.
    STurbineContext contextAt(const SVector& bodyPoint) const {
        return turbineContextFor(this->vehicle_, bodyPoint, this->viewIndex_, this->volumeDivisor_);
    }
    // The unit's frame, after the base's.
    void updateApu(float seconds) {
        if (!apuEngine_) return;
        stepTurbineVoice(
            apu_, apuEngine_->getStatus(), seconds, contextAt(apuEngine_->bodyPosition()),
            [&] { this->playVehicleEffect(makeTag("apu_"), 0); }, [&] { updateEngineVolume(); });
    }

    // Null when the vehicle has no unit, so check it before use; the destructor does not delete
    // it.
    CSfxEngine* apuEngine_;
    STurbineVoice apu_;
    SfxNamePair apuRun_, apuDown_;
};
