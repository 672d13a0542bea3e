// The sound sets of turboprop airplanes, one engine or two: a turbine core whose start, running,
// spool-down and stop sounds each start where the one they replace stood, a propeller sound per
// engine that fades in over three seconds while the engine runs and out while it stops, and the
// auxiliary power unit's turbine sound.
#pragma once

#include <cstdint>

#include "core/vehsfx/jetsfx.h"
#include "core/vehsfx/pistonsfx.h"
#include "core/vehsfx/turbinesound.h"

// The names a turboprop set adds to its base's.
struct STurbopropNames {
    SfxNamePair propRunning, propSpoolDown, apuRunning, apuSpoolDown;

    bool read(std::uint32_t tag, CStream& stream);
    void complete();
    template <class Each>
    void forEach(Each&& each) const {
        for (const SfxNamePair* p : {&propRunning, &propSpoolDown, &apuRunning, &apuSpoolDown}) {
            if (!p->interior.empty()) each(p->interior);
            if (!p->exterior.empty()) each(p->exterior);
        }
    }
};

struct SPropellerVoice : STurbineVoice {
    float spoolLevel = 0.0f;  // seconds, 0 to 3
};

class CSingleEngineTurboPropSfx : public CSingleEnginePlaneSfx {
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
    void updateEngineVolume() override;
    void engineStateChanged() override;
    virtual void propStateChanged();
    virtual void apuStateChanged();
    virtual void updatePropPitch();
    virtual void updateTurbinePitch();

    const SPropellerVoice& propeller() const { return prop_; }
    const STurbineVoice& apuVoice() const { return apu_; }

protected:
    STurbineContext contextAt(const SVector& bodyPoint) const;

    SPropellerVoice prop_;
    CSfxEngine* apuEngine_ = nullptr;
    STurbineVoice apu_;
    STurbopropNames names_;
};

class CDualEngineTurboPropSfx : public CDualEnginePlaneSfx {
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
    void updateEngineVolume() override;
    void updateEnginePitch() override;
    void engine1StateChanged() override { coreChanged(0); }
    void engine2StateChanged() override { coreChanged(1); }
    virtual void prop1StateChanged() { propChanged(0); }
    virtual void prop2StateChanged();
    virtual void apuStateChanged();
    virtual void updatePropPitch();

    const SPropellerVoice& propeller(int index) const { return props_[index]; }
    const STurbineVoice& apuVoice() const { return apu_; }

protected:
    void coreChanged(int index);
    void propChanged(int index);
    void stepPropeller(int index, float seconds);
    STurbineContext contextAt(const SVector& bodyPoint) const;

    SPropellerVoice props_[2];
    CSfxEngine* apuEngine_ = nullptr;
    STurbineVoice apu_;
    STurbopropNames names_;
};
