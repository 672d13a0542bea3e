// 'x407' C407DigitalIndicators: the engine and drive-train indicator unit of the Bell 407. A
// subsystem, not a gauge: every frame it reads sixteen values from the subsystems that answer
// its source messages, watches each for caution and warning after time at or above a limit,
// keeps the peak seen in warning, and tells the cockpit's gauges and lights the value to show
// (blinking, a display test, an instrument check) under the value's own data tag.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CEngineLink;

struct S407Indicator {
    enum Kind : std::int32_t { kScale = 0, kDigital = 1 };
    enum State : std::int32_t { kNormal = 0, kCaution = 1, kWarning = 2 };
    enum Mode : std::int32_t { kNormalMode = 0, kInstrumentCheck = 1, kDisplayTest = 2 };

    std::int32_t kind = kScale;
    std::int32_t state = kNormal;  // changed only in normal mode
    std::int32_t mode = kNormalMode;
    float shownValue = 0.0f;
    float digitalTestValue = 0.0f;
    float scaleTestValue = 0.0f;
    float cautionLevel = 0.0f;
    float cautionDelay = 0.0f;  // s
    float cautionImmediate = 0.0f;
    float warningDelay = 0.0f;  // s
    float warningImmediate = 0.0f;
    float cautionTimer = 0.0f;  // s at or above the caution level
    float warningTimer = 0.0f;  // s in caution
    float blinkPeriod = 0.5f;
    float blinkTimer = 0.0f;
    float testTimer = 8.0f;
    std::int32_t blinkOn = 0;
    std::int32_t testPhase = 1;
    float peakValue = 0.0f;         // the highest value seen in warning; never reset
    EventMessage* source = nullptr;  // owned

    // One step of the exceedance monitor; the state it reaches.
    std::int32_t evaluate(float v, float dt);
    // One frame: the monitor, then the value shown for the mode.
    void update(float v, float dt);
    void setLimits(float level, float delay, float immediate, float warnDelay, float warnImmediate);
    float testValue() const { return kind == kDigital ? digitalTestValue : scaleTestValue; }
    // Everything but the source.
    void copyFigures(const S407Indicator& other);
};

class C407DigitalIndicators : public CDependent {
public:
    static const SClassInfo classRecord;
    static constexpr int kIndicatorCount = 16;
    static constexpr std::int32_t kGaugeHardware = 6;
    static constexpr float kTestSeconds = 8.0f;

    C407DigitalIndicators();
    ~C407DigitalIndicators() override;
    C407DigitalIndicators(const C407DigitalIndicators&) = delete;
    C407DigitalIndicators& operator=(const C407DigitalIndicators&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    // The dependent part only: the sources are not written back.
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void prepareMessages() override;
    // Runs whether or not the unit is active.
    void poll(float& elapsed) override;
    // Fatal without a vehicle, an engine manager or engine 1.
    void connect() override;
    C407DigitalIndicators* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // The index of a data tag among the sixteen; -1 for none.
    static int indicatorOf(std::uint32_t dataTag);
    // The starting or the running limits of the two gas temperature readouts.
    void setTemperatureLimits(bool starting);

    S407Indicator indicators[kIndicatorCount];
    CEngineLink* engine1 = nullptr;  // the vehicle's, not owned

private:
    // The source's answering subsystem's indication; 0 without one.
    static float sourceValue(const S407Indicator& indicator);
    void setAllModes(std::int32_t mode);
};
