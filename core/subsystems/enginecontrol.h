// The engine levers: throttle, mixture, idle (condition) lever, propeller lever with its
// governor, primer and carburettor heat. Each is bound to one engine; the engine manager's keys
// and axes move them through the engine-control interface. Throttle, mixture and anti-ice keep
// their value in the engine; the others keep their own and act on the engine every update.
#pragma once

#include <cstdint>

#include "core/subsystems/enginesubsystem.h"

// The automatic mixture's air-fuel ratio (0 off), from the settings.
extern int autoMixture;

class CEngineControl : public CEngineSubsystem, public CEngineControlLink {
public:
    explicit CEngineControl(std::uint32_t classTag);
    CEngineControl(const CEngineControl&) = delete;
    CEngineControl& operator=(const CEngineControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    void setFull() override { setValue(1.0f); }
    void setZero() override { setValue(0.0f); }
    virtual void setAuto() { autoMode_ = 1; }
    virtual void clearAuto() { autoMode_ = 0; }
    void lockUserOut() override { userLockout_ = 1; }
    void releaseUserLockout() override { userLockout_ = 0; }
    float position() const override { return indication_; }

    float step() const { return step_; }
    std::int32_t autoMode() const { return autoMode_; }
    std::int32_t userLockout() const { return userLockout_; }

protected:
    // The lever's own data tag, answered when the address matches; 0 when it answers any.
    virtual bool ownsDataTag(std::uint32_t dataTag) const = 0;
    // The reply to the lever's own getd and setd.
    virtual void answerOwn(bool set, EventMessage& message) = 0;
    virtual bool checksUnit() const { return true; }

    float step_ = 0.05f;
    std::int32_t autoMode_ = 0;
    std::int32_t userLockout_ = 0;
};

class CThrottleControl : public CEngineControl {
public:
    static const SClassInfo classRecord;
    CThrottleControl();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CThrottleControl* clone() const override;
    Kind controlKind() const override { return kThrottle; }
    float position() const override { return static_cast<float>(getThrottle()); }
    void increment() override { setValue(static_cast<float>(getThrottle() + step_)); }
    void decrement() override { setValue(static_cast<float>(getThrottle() - step_)); }
    void setValue(float v) override {
        if (!userLockout_) applyThrottle(v);
    }
    void setThrottleDirect(float v) override { applyThrottle(v); }
    virtual void applyThrottle(double v);

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;
};

class CMixtureControl : public CEngineControl {
public:
    static const SClassInfo classRecord;
    CMixtureControl();
    CMixtureControl& operator=(const CMixtureControl& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CMixtureControl* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void prepareMessages() override;
    void poll(float& elapsed) override;
    Kind controlKind() const override { return kMixture; }
    float position() const override { return static_cast<float>(getMixture()); }
    void giveFuelTap(CEngineFuelTap* tap) override { fuelTap_ = tap; }
    void increment() override { setValue(static_cast<float>(getMixture() + step_)); }
    void decrement() override { setValue(static_cast<float>(getMixture() - step_)); }
    void setValue(float v) override { applyMixture(v); }
    virtual void applyMixture(double v);
    // The flow the tap gives the primer now (lb/s).
    virtual double getTapFlow() const { return tapFlow_; }
    virtual void drawPrimeFuel(double flow, double dt);

    std::int32_t injected() const { return injected_; }
    float primeFlow() const { return primeFlow_; }

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;

private:
    void takeAutoSetting();

    CEngineFuelTap* fuelTap_ = nullptr;
    std::int32_t injected_ = 0;
    float primeRate_ = 0.0f;
    float primeFlow_ = 0.0f;
    float primeLimit_ = 0.0f;
    double tapFlow_ = 0.0;
};

class CIdleControl : public CEngineControl {
public:
    static const SClassInfo classRecord;
    CIdleControl();
    CIdleControl& operator=(const CIdleControl& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CIdleControl* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void poll(float& elapsed) override;
    Kind controlKind() const override { return kIdle; }

protected:
    bool ownsDataTag(std::uint32_t) const override { return true; }
    void answerOwn(bool set, EventMessage& message) override;
    bool checksUnit() const override { return false; }

private:
    std::int32_t igniterMode_ = 0;
    float igniterRpm_ = 0.0f;
};

class CPropellerControl : public CEngineControl {
public:
    static const SClassInfo classRecord;
    CPropellerControl();
    CPropellerControl& operator=(const CPropellerControl& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPropellerControl* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void poll(float& elapsed) override;
    Kind controlKind() const override { return kPropeller; }
    float position() const override { return lever_; }
    void increment() override { setValue(lever_ + step_); }
    void decrement() override { setValue(lever_ - step_); }
    void setValue(float v) override { setLever(v); }
    virtual void setLever(double v);
    // The RPM the governor holds at the lever's setting.
    double governedRpm() const;

    float lever() const { return lever_; }

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;

private:
    float minGovernedRpm_ = 0.0f;
    float maxGovernedRpm_ = 0.0f;
    float lever_ = 1.0f;
    std::int32_t autoFeather_ = 0;
    float governorGain_ = 0.001f;
    float maxRpmError_ = 100.0f;
};

class CPrimeControl : public CEngineControl {
public:
    static const SClassInfo classRecord;
    CPrimeControl();
    CPrimeControl& operator=(const CPrimeControl& other);
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPrimeControl* clone() const override;
    void poll(float& elapsed) override;
    Kind controlKind() const override { return kPrime; }
    void addPrimeStrokes(int n) override;

    std::int32_t strokesPending() const { return strokesPending_; }
    std::int32_t strokePhase() const { return strokePhase_; }

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;

private:
    std::int32_t strokePhase_ = 0;
    std::int32_t strokesPending_ = 0;
};

class CEngineAntiIce : public CEngineControl {
public:
    static const SClassInfo classRecord;
    CEngineAntiIce();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CEngineAntiIce* clone() const override;
    Kind controlKind() const override { return kAntiIce; }
    float position() const override { return static_cast<float>(getAntiIce()); }
    void increment() override { applyAntiIce(getAntiIce() + step_); }
    void decrement() override { applyAntiIce(getAntiIce() - step_); }
    void setValue(float v) override { applyAntiIce(v); }
    // The carburettor heat key: off goes full on, anything else off.
    void toggleAntiIce() override { applyAntiIce(getAntiIce() == 0.0 ? 1.0 : 0.0); }
    virtual void applyAntiIce(double v);

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;
};

extern const SClassInfo kEngineControlRecord;
extern const SClassInfo kIdleControlBaseRecord;
extern const SClassInfo kEngineAntiIceBaseRecord;
extern const SClassInfo kPrimeControlBaseRecord;
extern const SClassInfo kPropellerControlBaseRecord;
extern const SClassInfo kMixtureControlBaseRecord;
extern const SClassInfo kThrottleControlBaseRecord;
