// The sound set of twin-jet airplanes: both engines and the auxiliary power unit run the
// turbine sound (spool-up into the running loop, spool-down), pitched by turbine speed.
#pragma once

#include <cstdint>

#include "core/vehsfx/apusfx.h"
#include "core/vehsfx/pistonsfx.h"

class CDualEngineJetSfx : public CApuSoundSfx<CDualEnginePlaneSfx> {
public:
    explicit CDualEngineJetSfx(CSfxVehicle& vehicle) : CApuSoundSfx(vehicle) {}

    std::uint32_t playVehicleEffect(std::uint32_t tag, int variant) override;
    void update() override;
    void updateEnginePitch() override;
    void engine1StateChanged() override { turbineEngineChanged(0); }
    void engine2StateChanged() override { turbineEngineChanged(1); }

protected:
    void turbineEngineChanged(int index);
};
