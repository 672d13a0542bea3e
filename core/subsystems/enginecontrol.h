// The engine levers: throttle, mixture, idle (condition) lever, propeller lever with its
// governor, primer and carburettor heat. Each is bound to one engine; the engine manager's keys
// and axes move them through the engine-control interface. Throttle, mixture and anti-ice keep
// their value in the engine; the others keep their own and act on the engine every update.
// Each kind has an abstract base holding what it does; both generations of lever (the tags
// `THRO` ... here, `thro` ... in enginecontrolv1.h) are made on those bases.
#pragma once

#include <cstdint>

#include "core/subsystems/enginesubsystem.h"

// The automatic mixture's air-fuel ratio (0 off), from the settings.
extern int autoMixture;
// Brings a positive setting to the ratios it may take: 1 is 15 (best power), the rest 11 to 19.
void normaliseAutoMixture();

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

protected:
    // The lever's own data tag, answered when the address matches.
    virtual bool ownsDataTag(std::uint32_t dataTag) const {
        (void)dataTag;
        return false;
    }
    // The reply to the lever's own getd and setd.
    virtual void answerOwn(bool set, EventMessage& message) {
        (void)set;
        (void)message;
    }
    virtual bool checksUnit() const { return true; }

    float step_ = 0.05f;
    std::int32_t autoMode_ = 0;
    std::int32_t userLockout_ = 0;
};

class CThrottleControlBase : public CEngineControl {
public:
    explicit CThrottleControlBase(std::uint32_t classTag) : CEngineControl(classTag) {}
    Kind controlKind() const override { return kThrottle; }
    float position() const override { return static_cast<float>(getThrottle()); }
    void increment() override { setValue(static_cast<float>(getThrottle() + step_)); }
    void decrement() override { setValue(static_cast<float>(getThrottle() - step_)); }
    void setValue(float v) override {
        if (!userLockout_) applyThrottle(v);
    }
    void setThrottleDirect(float v) override { applyThrottle(v); }
    virtual void applyThrottle(double v);
};

class CMixtureControlBase : public CEngineControl {
public:
    explicit CMixtureControlBase(std::uint32_t classTag) : CEngineControl(classTag) {}
    CMixtureControlBase& operator=(const CMixtureControlBase& other);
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
    // The flow the fuel supply gives the primer now (lb/s).
    virtual double getTapFlow() const { return tapFlow_; }
    // Asks the fuel supply for the priming flow (lb/s).
    virtual void drawPrimeFuel(double flow, double dt);

    std::int32_t injected() const { return injected_; }
    float primeRate() const { return primeRate_; }
    float primeFlow() const { return primeFlow_; }

protected:
    // Automatic mixture: holds the air-fuel ratio at the setting while the engine turns, full
    // mixture for starting.
    void holdAutoMixture();

    CEngineFuelTap* fuelTap_ = nullptr;
    std::int32_t injected_ = 0;
    float primeRate_ = 0.0f;
    float primeFlow_ = 0.0f;  // lb/s; described per hour
    float primeLimit_ = 0.0f;
    double tapFlow_ = 0.0;

private:
    void takeAutoSetting();
};

class CIdleControlBase : public CEngineControl {
public:
    explicit CIdleControlBase(std::uint32_t classTag) : CEngineControl(classTag) { rpmOption_ = 2; }
    CIdleControlBase& operator=(const CIdleControlBase& other);
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void poll(float& elapsed) override;
    Kind controlKind() const override { return kIdle; }

protected:
    bool ownsDataTag(std::uint32_t) const override { return true; }
    void answerOwn(bool set, EventMessage& message) override;
    bool checksUnit() const override { return false; }

private:
    std::int32_t igniterMode_ = 0;  // 0 none, 1 manual, 2 automatic
    float igniterRpm_ = 0.0f;
};

class CPropellerControlBase : public CEngineControl {
public:
    explicit CPropellerControlBase(std::uint32_t classTag) : CEngineControl(classTag) {}
    CPropellerControlBase& operator=(const CPropellerControlBase& other);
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

private:
    float minGovernedRpm_ = 0.0f;
    float maxGovernedRpm_ = 0.0f;
    float lever_ = 1.0f;
    std::int32_t autoFeather_ = 0;
    float governorGain_ = 0.001f;
    float maxRpmError_ = 100.0f;
};

class CPrimeControlBase : public CEngineControl {
public:
    // The plunger (the indication) starts out.
    explicit CPrimeControlBase(std::uint32_t classTag) : CEngineControl(classTag) { indication_ = 1.0f; }
    CPrimeControlBase& operator=(const CPrimeControlBase& other);
    void poll(float& elapsed) override;
    Kind controlKind() const override { return kPrime; }
    void addPrimeStrokes(int n) override;

    std::int32_t strokesPending() const { return strokesPending_; }
    std::int32_t strokePhase() const { return strokePhase_; }

private:
    std::int32_t strokePhase_ = 0;  // 0 idle, 1 going in, 2 coming out, 3 stroke done
    std::int32_t strokesPending_ = 0;
};

class CEngineAntiIceBase : public CEngineControl {
public:
    explicit CEngineAntiIceBase(std::uint32_t classTag) : CEngineControl(classTag) {}
    Kind controlKind() const override { return kAntiIce; }
    float position() const override { return static_cast<float>(getAntiIce()); }
    void increment() override { applyAntiIce(getAntiIce() + step_); }
    void decrement() override { applyAntiIce(getAntiIce() - step_); }
    void setValue(float v) override { applyAntiIce(v); }
    virtual void applyAntiIce(double v);
};

class CThrottleControl : public CThrottleControlBase {
public:
    static const SClassInfo classRecord;
    CThrottleControl();
    CThrottleControl(const CThrottleControl& other) : CThrottleControl() { *this = other; }
    CThrottleControl& operator=(const CThrottleControl&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CThrottleControl* clone() const override;

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;
};

class CMixtureControl : public CMixtureControlBase {
public:
    static const SClassInfo classRecord;
    CMixtureControl();
    CMixtureControl(const CMixtureControl& other) : CMixtureControl() { *this = other; }
    CMixtureControl& operator=(const CMixtureControl&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CMixtureControl* clone() const override;

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;
};

class CIdleControl : public CIdleControlBase {
public:
    static const SClassInfo classRecord;
    CIdleControl();
    CIdleControl(const CIdleControl& other) : CIdleControl() { *this = other; }
    CIdleControl& operator=(const CIdleControl&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CIdleControl* clone() const override;
};

class CPropellerControl : public CPropellerControlBase {
public:
    static const SClassInfo classRecord;
    CPropellerControl();
    CPropellerControl(const CPropellerControl& other) : CPropellerControl() { *this = other; }
    CPropellerControl& operator=(const CPropellerControl&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPropellerControl* clone() const override;

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;
};

class CPrimeControl : public CPrimeControlBase {
public:
    static const SClassInfo classRecord;
    CPrimeControl();
    CPrimeControl(const CPrimeControl& other) : CPrimeControl() { *this = other; }
    CPrimeControl& operator=(const CPrimeControl&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CPrimeControl* clone() const override;

protected:
    bool ownsDataTag(std::uint32_t dataTag) const override;
    void answerOwn(bool set, EventMessage& message) override;
};

class CEngineAntiIce : public CEngineAntiIceBase {
public:
    static const SClassInfo classRecord;
    CEngineAntiIce();
    CEngineAntiIce(const CEngineAntiIce& other) : CEngineAntiIce() { *this = other; }
    CEngineAntiIce& operator=(const CEngineAntiIce&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CEngineAntiIce* clone() const override;
    // The carburettor heat key: off goes full on, anything else off.
    void toggleAntiIce() override { applyAntiIce(getAntiIce() == 0.0 ? 1.0 : 0.0); }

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
