// The flight controls: elevator, aileron and rudder of an airplane; cyclics, tail rotor and
// collective of a helicopter. Each mixes the pilot's keys or axis, a joystick and the autopilot
// into a desired deflection, shapes it, and follows it with the subsystem's lag every sub-step.
// The trims hold a plain position that follows at the regular update.
#pragma once

#include <cstdint>

#include "core/subsystems/controller.h"

// The SIM settings that zero a read aileron or rudder trim.
extern int noPfactor;
extern int noPropTorque;

// What a flight control and its trim share: the travel, the key step, the autopilot and
// joystick inputs, the user lockout, the failure share and the data messages.
class CAeroControlBase : public CController {
public:
    explicit CAeroControlBase(std::uint32_t classTag) : CController(classTag) {}
    CAeroControlBase(const CAeroControlBase&) = delete;
    CAeroControlBase& operator=(const CAeroControlBase& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    double getAngle() override { return scale_ * indication_; }
    double getPosition() override { return indication_; }
    double getScale() override { return scale_; }
    void clearJoystickInput() override { joystickInput_ = 0.0f; }
    void releaseUserLockout() override { userLockout_ = 0; }
    int isBipolar() override { return 1; }
    void center() override { setPosition(0.0); }
    void fullPositive() override;
    void fullNegative() override;
    double getStep() override { return step_; }
    int isUserLockedOut() override { return userLockout_; }

    virtual void setAngle(double angle) { setPosition(angle / scale_); }
    virtual double getJoystickInput() { return joystickInput_; }
    virtual double getAutopilotInput() { return autopilotInput_; }
    virtual void announceComputerPilot();

    std::int32_t failure() const { return failure_; }

protected:
    // Moves to v unless the user is locked out, when the computer pilot is announced instead.
    void moveUnlessLockedOut(double v);
    // The reading a get addressed to the control's own type answers, by hardware number.
    virtual double typeReading(std::int32_t hardware) { return hardware == 101 ? indication_ : getAngle(); }

    float scale_ = 1.0f;
    float step_ = 0.05f;
    float joystickInput_ = 0.0f;
    float autopilotInput_ = 0.0f;
    std::int32_t userLockout_ = 0;
    std::int32_t failure_ = 0;
};

class CAeroControl : public CAeroControlBase {
public:
    explicit CAeroControl(std::uint32_t classTag);
    CAeroControl(const CAeroControl&) = delete;
    CAeroControl& operator=(const CAeroControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void subStep() override;

    double getPilotInput() override { return pilotInput_; }
    void setPositionLinear(double v) override;
    void setPosition(double v) override;
    void setAutopilotInput(double v) override;
    void setJoystickInput(double v) override;
    void lockUserOut() override;
    void increment() override;
    void decrement() override;
    double getBlend() override { return blend_; }
    void setBlend(double v) override;

    virtual void engageAutopilotFlight() { autopilotFlight_ = 1; }
    virtual void disengageAutopilotFlight() { autopilotFlight_ = 0; }
    virtual int isAutopilotFlightEngaged() { return autopilotFlight_; }
    // The steady surface position for a time step: the lag of the command after failure.
    void follow(float seconds);

    float desired() const { return desired_; }

protected:
    // sign(x) (|x| (1 - a) + a x²).
    static double responseCurve(double a, double x);
    // The joystick value a control takes from an axis value.
    virtual double joystickValue(double v) const;
    double typeReading(std::int32_t hardware) override;

    float desired_ = 0.0f;
    float blend_ = 1.0f;
    float pilotInput_ = 0.0f;
    std::int32_t autopilotFlight_ = 0;
};

// A control or trim that is its parent under its own name and tag.
#define ZYL_PLAIN_CONTROL(Name, Parent)                                       \
    class Name : public Parent {                                              \
    public:                                                                   \
        static const SClassInfo classRecord;                                  \
        Name();                                                               \
        Name(const Name& other) : Name() { *this = other; }                   \
        Name& operator=(const Name&) = default;                               \
        const SClassInfo* classInfo() const override { return &classRecord; } \
        Name* clone() const override;                                         \
    };
ZYL_PLAIN_CONTROL(CElevatorControl, CAeroControl)
ZYL_PLAIN_CONTROL(CAileronControl, CAeroControl)
ZYL_PLAIN_CONTROL(CLonCyclicControl, CAeroControl)
ZYL_PLAIN_CONTROL(CLatCyclicControl, CAeroControl)

class CRudderControl : public CAeroControl {
public:
    static const SClassInfo classRecord;
    CRudderControl();
    ~CRudderControl() override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CRudderControl* clone() const override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void connect() override;

    CAileronControl* aileronControl() const { return aileron_; }

private:
    EventMessage* aileronMessage_ = nullptr;  // owned
    CAileronControl* aileron_ = nullptr;
    float groundGain_ = -1.0f;
    float airGain_ = -0.5f;
};

class CTailRotorControl : public CAeroControl {
public:
    static const SClassInfo classRecord;
    CTailRotorControl();
    CTailRotorControl(const CTailRotorControl& other) : CTailRotorControl() { *this = other; }
    CTailRotorControl& operator=(const CTailRotorControl&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CTailRotorControl* clone() const override;
    int isBipolar() override { return 0; }
    void center() override { setPosition(0.5); }

protected:
    double joystickValue(double v) const override;
};

class CCollectiveControl : public CAeroControl {
public:
    static const SClassInfo classRecord;
    CCollectiveControl();
    CCollectiveControl(const CCollectiveControl& other) : CCollectiveControl() { *this = other; }
    CCollectiveControl& operator=(const CCollectiveControl&) = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CCollectiveControl* clone() const override;
    int isBipolar() override { return 0; }
    void center() override { setPosition(0.5); }
    void fullPositive() override { setPosition(1.0); }
    void fullNegative() override { setPosition(0.0); }
};

// ---- trims ----

class CAeroTrimControl : public CAeroControlBase {
public:
    explicit CAeroTrimControl(std::uint32_t classTag) : CAeroControlBase(classTag) {}
    CAeroTrimControl(const CAeroTrimControl&) = delete;
    CAeroTrimControl& operator=(const CAeroTrimControl& other);

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void poll(float& elapsed) override;

    void setPosition(double v) override;
    void setAutopilotInput(double v) override;
    void setJoystickInput(double v) override;
    void lockUserOut() override;
    void increment() override;
    void decrement() override;
    void setStep(double v) override;

    float position() const { return position_; }

protected:
    float position_ = 0.0f;
};

ZYL_PLAIN_CONTROL(CElevatorTrimControl, CAeroTrimControl)
ZYL_PLAIN_CONTROL(CAileronTrimControl, CAeroTrimControl)
ZYL_PLAIN_CONTROL(CRudderTrimControl, CAeroTrimControl)
ZYL_PLAIN_CONTROL(CLonCyclicTrimControl, CAeroTrimControl)
ZYL_PLAIN_CONTROL(CLatCyclicTrimControl, CAeroTrimControl)
ZYL_PLAIN_CONTROL(CTailRotorTrimControl, CAeroTrimControl)
ZYL_PLAIN_CONTROL(CCollectiveTrimControl, CAeroTrimControl)
#undef ZYL_PLAIN_CONTROL

// The parents of the controls, for the catalogue.
extern const SClassInfo kControllerRecord;
extern const SClassInfo kAeroControlRecord;
extern const SClassInfo kAeroTrimControlRecord;
