// The sound set of twin-jet airplanes: both engines and the auxiliary power unit run the
// turbine sound (spool-up into the running loop, spool-down), pitched by turbine speed.
#pragma once

#include <cstdint>

#include "core/vehsfx/pistonsfx.h"
#include "core/vehsfx/turbinesound.h"

// The vehicle's first auxiliary power unit, or none.
CSfxEngine* sfxVehicleApu(const CSfxVehicle& vehicle);
// APU loudness for a pitch, as the engines'.
float sfxApuVolume(float pitch, float low, float high, int viewIndex);

class CDualEngineJetSfx : public CDualEnginePlaneSfx {
public:
    explicit CDualEngineJetSfx(CSfxVehicle& vehicle);
    ~CDualEngineJetSfx() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void afterRead() override;
    std::uint32_t playVehicleEffect(std::uint32_t tag, int variant) override;
    void silence() override;
    void update() override;
    void activate() override;
    void listFiles(StringList& list) override;
    void updateEngineVolume() override;
    void updateEnginePitch() override;
    void engine1StateChanged() override { turbineEngineChanged(0); }
    void engine2StateChanged() override { turbineEngineChanged(1); }
    virtual void apuStateChanged();

    const STurbineVoice& apuVoice() const { return apu_; }

protected:
    void turbineEngineChanged(int index);
    STurbineContext turbineContext(const SVector& bodyPoint) const;

    CSfxEngine* apuEngine_ = nullptr;
    STurbineVoice apu_;
    SfxNamePair apuRun_, apuDown_;
};
