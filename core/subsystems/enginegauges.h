// The engine gauges: engine subsystems that turn one quantity of their engine into an
// indication the cockpit's gauges and the engine monitor read, and the two hour meters.
#pragma once

#include <cstdint>

#include "core/subsystems/announce.h"
#include "core/subsystems/enginesubsystem.h"

// The RPM gauges' common base: an engine-bound gauge with no tags of its own.
class CTachometerBase : public CEngineSubsystem {
public:
    // classInfo() hands out the address of the record of the class that overrides it, so a derived
    // class needs its own record and its own override. Without them its objects report the base's
    // record.
    static const SClassInfo classRecord;
    explicit CTachometerBase(std::uint32_t classTag);
    const SClassInfo* classInfo() const override { return &classRecord; }
};

// Each gauge's step is its own (the dependent's poll is not run): the engine quantity, or the
// off value while unpowered, through the indication's lag or rate limit.
class CTachometer : public CTachometerBase {
public:
    static const SClassInfo classRecord;
    CTachometer();
    // Runs the default constructor first and then assigns, so what construction sets up is in
    // place before the source's values go over it. The defaulted assignment leaves the work to the
    // base classes, since this class has no fields.
    CTachometer(const CTachometer& other) : CTachometer() { *this = other; }
    CTachometer& operator=(const CTachometer&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // The copy is a new object that the caller owns.
    CTachometer* clone() const override;
    // Moves the indication toward the engine's speed for a step of elapsed seconds. With a lag
    // factor of 0.5 and 2100 RPM, an indication of 0 goes to 1050 after one second; without a lag
    // it reaches 2100 in one step.
    void poll(float& elapsed) override;
    // Returns 0 for a message it does not answer. An engine word of 0 fits any engine, another
    // must match the gauge's engine number, and the unit word is compared too. It answers rpmn,
    // and rpm followed by its own engine number, with the engine's speed; another engine's number
    // falls through to the base handling, which reports the state.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

// Besides indicating N1, keeps a reference percentage that messages can set and that is saved with
// the gauge. The reference does not enter the indication: an N1 of 92 shows as 92 with the
// reference at 98.
class CN1Tachometer : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    CN1Tachometer();
    CN1Tachometer(const CN1Tachometer& other) : CN1Tachometer() { *this = other; }
    // Written out rather than defaulted, so a field added to this class is not copied until the
    // definition handles it. The copy constructor relies on it as well.
    CN1Tachometer& operator=(const CN1Tachometer& other);
    // Reads back the tags that writeBody() saves; the two have to stay in step or a saved
    // reference is lost on loading.
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CN1Tachometer* clone() const override;
    void poll(float& elapsed) override;
    // Setting refr clamps the value between the two limits and puts the stored value in the reply:
    // 130 becomes 120 and 5 becomes 10. Asking for true gives the engine's N1 directly, so it can
    // differ from a lagging indication.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    float referenceSetting() const { return referenceSetting_; }
    float referenceMax() const { return referenceMax_; }

private:
    // Clamped when it is set, not when a limit changes: with 95.5 stored, lowering the maximum to
    // 90 leaves 95.5. Code reading it cannot count on it lying within the limits.
    float referenceSetting_ = 98.0f;  // percent
    float referenceMin_ = 10.0f;
    float referenceMax_ = 120.0f;
};

class CN2Tachometer : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    CN2Tachometer();
    CN2Tachometer(const CN2Tachometer& other) : CN2Tachometer() { *this = other; }
    CN2Tachometer& operator=(const CN2Tachometer&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CN2Tachometer* clone() const override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

class CTorqueMeter : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    CTorqueMeter();
    CTorqueMeter(const CTorqueMeter& other) : CTorqueMeter() { *this = other; }
    CTorqueMeter& operator=(const CTorqueMeter&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CTorqueMeter* clone() const override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
};

// Oil pressure, with an announcer that is on while the indication is below the limit.
class COilPressureGage : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    COilPressureGage();
    COilPressureGage(const COilPressureGage& other) : COilPressureGage() { *this = other; }
    COilPressureGage& operator=(const COilPressureGage& other);
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    COilPressureGage* clone() const override;
    void prepareMessages() override;
    // Updates the indication before comparing it with the limit, so the announcer changes in the
    // step that crosses it. It follows the indication and not the engine: after a sudden loss of
    // pressure the warning waits until the lag has brought the indication down.
    void poll(float& elapsed) override;
    // Compares the engine word but not the unit word, unlike CTachometer. The tag loOP is answered
    // with the announcer's value as an integer.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // Refers to a member, so it is valid as long as the gauge lives.
    CAnnouncer& lowPressureAnnouncer() { return lowPressureAnnouncer_; }

private:
    // 0 means no warning, since an indication of 0 is not below 0. A limit of 0 is left out of the
    // saved text, and loading then keeps this default.
    std::int32_t lowPressureLimit_ = 0;  // psi
    CAnnouncer lowPressureAnnouncer_;
};

// The temperature gauges and the manifold pressure gauge: one engine quantity each, the
// temperatures shown in Fahrenheit or Celsius.
class CEngineGage : public CEngineSubsystem {
public:
    static const SClassInfo classRecord;
    explicit CEngineGage(std::uint32_t classTag);
    // Copying is left to the derived classes, which construct themselves with their own tag and
    // then assign through the operator below.
    CEngineGage(const CEngineGage&) = delete;
    CEngineGage& operator=(const CEngineGage& other);
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // Shared by the derived gauges, which supply readEngine() and, where needed, isTemperature().
    // The conversion to Celsius belongs to this step, so readEngine() must hand over Fahrenheit:
    // 212 shows as (212 - 32) * 5 / 9 = 100, and a value converted earlier would be converted
    // twice.
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // The engine's quantity as it reports it (temperatures in Fahrenheit).
    virtual double readEngine() const = 0;
    // Decides whether celsius_ has any effect. A gauge returning false ignores it, so a manifold
    // pressure of 24 stays 24 even with degC in its description.
    virtual bool isTemperature() const { return true; }

    std::int32_t celsius() const { return celsius_; }

protected:
    // Nonzero shows Celsius. The degC tag sets it by its presence and carries no value.
    std::int32_t celsius_ = 0;
};

class COilTemperatureGage : public CEngineGage {
public:
    static const SClassInfo classRecord;
    COilTemperatureGage();
    // CEngineGage's copy constructor is deleted, so a defaulted one here would be deleted too;
    // default construction followed by assignment takes its place.
    COilTemperatureGage(const COilTemperatureGage& other) : COilTemperatureGage() { *this = other; }
    COilTemperatureGage& operator=(const COilTemperatureGage&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    COilTemperatureGage* clone() const override;
    double readEngine() const override;
};

class CExhaustGasTemperatureGage : public CEngineGage {
public:
    static const SClassInfo classRecord;
    CExhaustGasTemperatureGage();
    CExhaustGasTemperatureGage(const CExhaustGasTemperatureGage& other) : CExhaustGasTemperatureGage() {
        *this = other;
    }
    CExhaustGasTemperatureGage& operator=(const CExhaustGasTemperatureGage&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CExhaustGasTemperatureGage* clone() const override;
    double readEngine() const override;
};

class CCylinderHeadTemperatureGage : public CEngineGage {
public:
    static const SClassInfo classRecord;
    CCylinderHeadTemperatureGage();
    CCylinderHeadTemperatureGage(const CCylinderHeadTemperatureGage& other) : CCylinderHeadTemperatureGage() {
        *this = other;
    }
    CCylinderHeadTemperatureGage& operator=(const CCylinderHeadTemperatureGage&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CCylinderHeadTemperatureGage* clone() const override;
    double readEngine() const override;
};

class CInterturbineTemperatureGage : public CEngineGage {
public:
    static const SClassInfo classRecord;
    CInterturbineTemperatureGage();
    CInterturbineTemperatureGage(const CInterturbineTemperatureGage& other) : CInterturbineTemperatureGage() {
        *this = other;
    }
    CInterturbineTemperatureGage& operator=(const CInterturbineTemperatureGage&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CInterturbineTemperatureGage* clone() const override;
    double readEngine() const override;
};

class CManifoldPressureGage : public CEngineGage {
public:
    static const SClassInfo classRecord;
    CManifoldPressureGage();
    CManifoldPressureGage(const CManifoldPressureGage& other) : CManifoldPressureGage() { *this = other; }
    CManifoldPressureGage& operator=(const CManifoldPressureGage&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CManifoldPressureGage* clone() const override;
    double readEngine() const override;
    bool isTemperature() const override { return false; }
};

// The hour meters, stepped once a minute with the time since their last step.
class CHourMeter : public CEngineSubsystem {
public:
    explicit CHourMeter(std::uint32_t classTag);
    CHourMeter(const CHourMeter&) = delete;
    CHourMeter& operator=(const CHourMeter& other);
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Compares neither the unit nor the engine word, but the hardware word still counts. The data
    // tag does not matter when hours are set: anyt stores a value just as hour does.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // 0 for a negative value.
    virtual void setHours(float hours) { hours_ = hours < 0.0f ? 0.0f : hours; }
    virtual float getHours() const { return hours_; }
    // Goes through setHours(), so the clamp at 0 and an override of it apply here too. A 60 second
    // step adds about 0.0167 hours. Near 10000 hours neighbouring floats are about 0.001 apart, so
    // steps under roughly 1.7 seconds would round away to nothing; the one minute period stays
    // well above that.
    virtual void addRunTime(float seconds) { setHours(hours_ + seconds / 3600.0f); }

protected:
    float hours_ = 0.0f;
};

// Counts the time the engine turns.
class CHobbsMeter : public CHourMeter {
public:
    static const SClassInfo classRecord;
    CHobbsMeter();
    CHobbsMeter(const CHobbsMeter& other) : CHobbsMeter() { *this = other; }
    CHobbsMeter& operator=(const CHobbsMeter&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CHobbsMeter* clone() const override;
    // Counts at full rate whatever the speed once the engine turns: an hour at 700 RPM adds one
    // hour, while 1 RPM does not count as turning.
    void poll(float& elapsed) override;
};

// Runs at clock speed at rpmScale RPM, slower below and faster above.
class CTachTimer : public CHourMeter {
public:
    static const SClassInfo classRecord;
    CTachTimer();
    CTachTimer(const CTachTimer& other) : CTachTimer() { *this = other; }
    CTachTimer& operator=(const CTachTimer& other);
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CTachTimer* clone() const override;
    // Adds the elapsed time multiplied by RPM / rpmScale_: an hour at 1200 RPM with the scale at
    // 2400 adds half an hour. At 1 RPM it adds nothing, although the ratio alone would give a
    // little.
    void poll(float& elapsed) override;

private:
    // Divisor of the rate, so it must not become 0: an rpmK of 0 in a description is ignored and
    // the value here stays.
    float rpmScale_ = 2400.0f;
};
