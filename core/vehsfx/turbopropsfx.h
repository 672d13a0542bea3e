// The sound sets of turboprop airplanes, one engine or two: a turbine core whose start, running,
// spool-down and stop sounds each start where the one they replace stood, a propeller sound per
// engine that fades in over three seconds while the engine runs and out while it stops, and the
// auxiliary power unit's turbine sound.
#pragma once

#include <cstdint>

#include "core/vehsfx/apusfx.h"
#include "core/vehsfx/pistonsfx.h"
#include "core/vehsfx/turbinesound.h"

// The propeller names a turboprop set adds to its base's.
struct STurbopropNames {
    SfxNamePair propRunning, propSpoolDown;

    bool read(std::uint32_t tag, CStream& stream);
    void complete();
    template <class Each>
    void forEach(Each&& each) const {
        for (const SfxNamePair* p : {&propRunning, &propSpoolDown}) {
            if (!p->interior.empty()) each(p->interior);
            if (!p->exterior.empty()) each(p->exterior);
        }
    }
};

struct SPropellerVoice : STurbineVoice {
    float spoolLevel = 0.0f;  // seconds, 0 to 3
};

class CSingleEngineTurboPropSfx : public CApuSoundSfx<CSingleEnginePlaneSfx> {
public:
    explicit CSingleEngineTurboPropSfx(CSfxVehicle& vehicle);
    ~CSingleEngineTurboPropSfx() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void afterRead() override;
    std::uint32_t playVehicleEffect(std::uint32_t tag, int variant) override;
    void silence() override;
    void update() override;
    void activate() override;
    void listFiles(StringList& list) override;
    void engineStateChanged() override;
    virtual void propStateChanged();
    virtual void updatePropPitch();
    virtual void updateTurbinePitch();

    const SPropellerVoice& propeller() const { return prop_; }

protected:

    SPropellerVoice prop_;
    STurbopropNames names_;
};

class CDualEngineTurboPropSfx : public CApuSoundSfx<CDualEnginePlaneSfx> {
public:
    explicit CDualEngineTurboPropSfx(CSfxVehicle& vehicle);
    ~CDualEngineTurboPropSfx() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void afterRead() override;
    std::uint32_t playVehicleEffect(std::uint32_t tag, int variant) override;
    void silence() override;
    void update() override;
    void activate() override;
    void listFiles(StringList& list) override;
    void updateEnginePitch() override;
    void engine1StateChanged() override { coreChanged(0); }
    void engine2StateChanged() override { coreChanged(1); }
    virtual void prop1StateChanged() { propChanged(0); }
    virtual void prop2StateChanged();
    virtual void updatePropPitch();

    const SPropellerVoice& propeller(int index) const { return props_[index]; }

protected:
    void coreChanged(int index);
    void propChanged(int index);
    void stepPropeller(int index, float seconds);

    SPropellerVoice props_[2];
    STurbopropNames names_;
};
