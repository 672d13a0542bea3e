// Force-feedback effects: device-independent effects that collect parameter changes and
// mark themselves dirty, and the shell's apply of one dirty effect a frame. An effect drives
// a device effect attached from outside; without one it is inert and answers false.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/joystick.h"

class CForceEffect {
public:
    CForceEffect(std::int32_t axis, std::int32_t type);
    virtual ~CForceEffect();
    CForceEffect(const CForceEffect&) = delete;
    CForceEffect& operator=(const CForceEffect&) = delete;

    virtual bool start() { return false; }
    virtual bool stop() { return false; }
    virtual bool pause();
    virtual bool resume();
    virtual bool setDirection(std::int32_t) { return false; }
    virtual bool setMagnitude(float) { return false; }
    virtual bool setDuration(std::int32_t) { return false; }
    virtual bool setEnvelope(float, std::int32_t, float, float) { return false; }
    virtual bool clearEnvelope() { return false; }
    virtual bool setGain(float) { return false; }
    virtual bool setSamplePeriod(std::int32_t) { return false; }
    virtual bool setRamp(std::int32_t, std::int32_t) { return false; }
    virtual bool setPeriodic(float, std::int32_t, std::int32_t, std::int32_t) { return false; }
    virtual bool setCondition(float, float, float, float) { return false; }
    virtual void apply() {}
    virtual void releaseEffect() {}

    std::uint8_t started = 0;
    std::uint8_t paused = 0;
    std::uint8_t dirty = 0;
    std::int32_t axis = 0;
    std::int32_t type = 0;
};

// The effect list in creation order and the one iterator over it, made with the first effect
// and deleted with the last.
class CForceEffectList {
public:
    std::vector<CForceEffect*> effects;
};
class CForceEffectIter {
public:
    std::size_t position = 0;
};
extern CForceEffectList* forceEffectList;
extern CForceEffectIter* forceEffectIter;

// Applies the next dirty effect in list order, at most one a call; called after each frame.
void applyNextEffect();

// ---- the DirectInput form ----

constexpr std::uint32_t kDiepDuration = 0x1;
constexpr std::uint32_t kDiepSamplePeriod = 0x2;
constexpr std::uint32_t kDiepGain = 0x4;
constexpr std::uint32_t kDiepAxes = 0x10;
constexpr std::uint32_t kDiepDirection = 0x40;
constexpr std::uint32_t kDiepEnvelope = 0x80;
constexpr std::uint32_t kDiepTypeSpecific = 0x100;
constexpr std::uint32_t kDieffObjectOffsets = 0x2;
constexpr std::uint32_t kDieffCartesian = 0x10;
constexpr std::uint32_t kDiInfinite = 0xFFFFFFFFu;

struct SDIEnvelope {
    std::uint32_t size = 0;
    std::uint32_t attackLevel = 0;
    std::uint32_t attackTime = 0;
    std::uint32_t fadeLevel = 0;
    std::uint32_t fadeTime = 0;
};
struct SDIConstantForce {
    std::int32_t magnitude = 0;
};
struct SDIRampForce {
    std::int32_t start = 0;
    std::int32_t end = 0;
};
struct SDIPeriodic {
    std::uint32_t magnitude = 0;
    std::int32_t offset = 0;
    std::uint32_t phase = 0;
    std::uint32_t period = 0;
};
struct SDICondition {
    std::int32_t offset = 0;
    std::int32_t positiveCoefficient = 0;
    std::int32_t negativeCoefficient = 0;
    std::uint32_t positiveSaturation = 0;
    std::uint32_t negativeSaturation = 0;
    std::int32_t deadBand = 0;
};
// The parameter record handed to the device effect.
struct SDIEffect {
    std::uint32_t size = 56;
    std::uint32_t flags = 0;
    std::uint32_t duration = 0;
    std::uint32_t samplePeriod = 0;
    std::uint32_t gain = 0;
    std::uint32_t triggerButton = 0;
    std::uint32_t triggerRepeatInterval = 0;
    std::uint32_t axisCount = 0;
    const std::uint32_t* axes = nullptr;
    const std::int32_t* direction = nullptr;
    const SDIEnvelope* envelope = nullptr;
    std::uint32_t typeSpecificSize = 0;
    const void* typeSpecific = nullptr;
    std::uint32_t startDelay = 0;
};

// The device effect an effect drives; tests attach a fake, the host layer a haptic one.
class CDIEffectObject {
public:
    virtual ~CDIEffectObject() = default;
    virtual bool setParameters(const SDIEffect& parameters, std::uint32_t flags) = 0;
    virtual bool start(std::uint32_t iterations, std::uint32_t flags) = 0;
    virtual bool stop() = 0;
};

class CDIForceEffect : public CForceEffect {
public:
    CDIForceEffect(std::int32_t axis, std::int32_t type);
    ~CDIForceEffect() override;

    // Takes ownership of the device effect; null leaves the effect inert.
    void attachEffect(CDIEffectObject* object);

    bool start() override;
    bool stop() override;
    bool setDirection(std::int32_t value) override;
    bool setMagnitude(float f) override;
    bool setDuration(std::int32_t value) override;
    bool setEnvelope(float attackLevel, std::int32_t attackTime, float fadeLevel, float fadeTime) override;
    bool clearEnvelope() override;
    bool setGain(float f) override;
    bool setSamplePeriod(std::int32_t value) override;
    bool setRamp(std::int32_t start, std::int32_t end) override;
    bool setPeriodic(float magnitude, std::int32_t offset, std::int32_t phase, std::int32_t period) override;
    bool setCondition(float offset, float positive, float negative, float deadBand) override;
    void apply() override;
    void releaseEffect() override;

    CDIEffectObject* effect = nullptr;
    SDIEffect parameters;
    std::uint32_t changed = 0;
    std::uint32_t axisCount = 1;
    std::int32_t direction = 1;
    std::uint32_t axisOffset = 0;
    SDIEnvelope envelope;
    SDIConstantForce constantForce;
    SDIRampForce ramp;
    SDIPeriodic periodic;
    SDICondition conditions[2];

private:
    bool changedBy(std::uint32_t flags);
    void clearRecord();
};

// A device effect over a host haptic effect: the record's changes are kept and uploaded whole.
class CHapticEffectObject : public CDIEffectObject {
public:
    CHapticEffectObject(platform::HapticEffect* effect, std::int32_t axis, std::int32_t type);
    const platform::HapticEffectData& data() const { return data_; }
    ~CHapticEffectObject() override;
    bool setParameters(const SDIEffect& parameters, std::uint32_t flags) override;
    bool start(std::uint32_t iterations, std::uint32_t flags) override;
    bool stop() override;

private:
    platform::HapticEffect* effect_;
    platform::HapticEffectData data_;
};

// Attaches a haptic effect of the device to every effect of the list that has none; false
// for a device without force feedback, where the effects stay inert.
bool attachHapticEffects(platform::JoystickDevice& device);

// The force-feedback joystick the effects play on: effects made later attach to it at once.
// Setting another (or null) first releases every effect's device effect.
void setForceFeedbackDevice(platform::JoystickDevice* device);
platform::JoystickDevice* forceFeedbackDevice();
