// The engine sound of piston airplanes, one engine or two: a start sound, a running loop whose
// pitch follows the engine's speed, a spool-down on shutdown and a stop sound when a start is
// abandoned. Each new sound starts where the one it replaces stood.
#pragma once
#include <cstdint>

#include "core/vehsfx/planesfx.h"

// Engine pitch: low + (r - 1) x (high - low) for the engine speed ratio r.
double sfxEnginePitch(double rpmRatio, double low, double high);
// Engine loudness for a pitch, 0.6 at pitch 0 or below; a range of 0 or less counts as no
// rise (c = 0).
double sfxEngineVolume(double pitch, double low, double high, int viewIndex);

class CSingleEnginePlaneSfx : public CPlaneSfx {
public:
    explicit CSingleEnginePlaneSfx(CSfxVehicle& vehicle);
    ~CSingleEnginePlaneSfx() override;

    std::uint32_t playVehicleEffect(std::uint32_t tag, int variant) override;
    void silence() override;
    void update() override;
    void updateEngineVolume() override;
    void queueTrigger(std::uint32_t sender, std::uint32_t code) override;
    void runTrigger(std::uint32_t code) override;
    virtual void engineStateChanged();

    std::uint32_t engineVoice() const { return engineVoice_; }
    double engineVolume() const { return engineVolume_; }

protected:
    void startRunningLoop();

    CSfxEngine* engine_ = nullptr;
    std::uint32_t engineVoice_ = 0;
    int lastEngineState_ = kSfxEngineOff;
    double enginePitch_ = 1.0;
    double engineVolume_ = 1.0;
};

class CDualEnginePlaneSfx : public CPlaneSfx {
public:
    explicit CDualEnginePlaneSfx(CSfxVehicle& vehicle);
    ~CDualEnginePlaneSfx() override;

    std::uint32_t playVehicleEffect(std::uint32_t tag, int variant) override;
    void silence() override;
    void update() override;
    void updateEngineVolume() override;
    void queueTrigger(std::uint32_t sender, std::uint32_t code) override;
    void runTrigger(std::uint32_t code) override;
    virtual void engine1StateChanged() { engineStateChanged(0); }
    virtual void engine2StateChanged() { engineStateChanged(1); }
    virtual void updateEnginePitch();

    struct Side {
        CSfxEngine* engine = nullptr;
        std::uint32_t voice = 0;
        int lastState = kSfxEngineOff;
        float pitch = 1.0f;
        float volume = 1.0f;
        float pitchRampTimer = 0.0f;
        SPosition at;
    };
    const Side& side(int index) const { return sides_[index]; }

protected:
    void engineStateChanged(int index);
    void startRunningLoop(int index);
    std::uint32_t startEngineSound(int index, const SfxNamePair& pair);

    Side sides_[2];
};
