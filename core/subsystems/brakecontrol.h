// The wheel brakes as controls, gauges and scripts see them (both sides or one side, the
// parking brake, the computer pilot's lock and a partial failure), and the air brake lever
// with its automatic retraction and its interlock with the flap dump gate.
#pragma once

#include <cstdint>

#include "core/subsystems/controller.h"

class CBrakeMover;
class CFlapControl;

class CBrakeControl : public CController {
public:
    static const SClassInfo classRecord;
    CBrakeControl();
    CBrakeControl(const CBrakeControl& other) : CBrakeControl() { *this = other; }
    CBrakeControl& operator=(const CBrakeControl& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CBrakeControl* clone() const override;
    // Binds the vehicle's wheels (else its struts) and takes their parking brake over; fatal
    // when the vehicle has neither.
    void connect() override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // The autopilot's offset brakes every wheel, parked or locked alike.
    void setAutopilotInput(double v) override;
    void lockUserOut() override { locked_ = 1; }
    void releaseUserLockout() override { locked_ = 0; }
    int isBipolar() override { return 0; }
    int isUserLockedOut() override { return locked_; }

    // Channel 0 is every braked wheel, -1 the left ones, 1 the right ones.
    virtual void rampBrakes(std::int32_t channel);
    virtual void toggleParkingBrake() { setParkingBrake(getParkingBrake() ? 0 : 1); }
    virtual std::int32_t getParkingBrake();
    // Only on the ground; in the air the parking brake is released instead.
    virtual void setParkingBrake(std::int32_t on);
    // Nothing while parked or locked.
    virtual void applyBrake(double value, std::int32_t channel);
    // Percent of braking lost, held to 0..100.
    virtual void setBrakeFailure(std::int32_t percent);
    // Stores the value and announces it with `chan`; 0 when it was already so.
    virtual std::int32_t changeParkingBrake(std::int32_t on);

private:
    CBrakeMover* mover() const;
    // The vehicle's parking-brake key toggles the wheels without this control, so the hold
    // they report is taken over before it is read or changed here.
    void takeOverParkingBrake();
    void brakeAll(double effective, std::int32_t channel);
    double effective(double value) const { return (100 - failure_) * value * 0.01; }

    CBrakeMover* wheels_ = nullptr;
    CBrakeMover* struts_ = nullptr;
    std::int32_t parking_ = 0;
    std::int32_t failure_ = 0;
    std::int32_t locked_ = 0;
};

class CAirBrakeControl : public CController {
public:
    static const SClassInfo classRecord;
    CAirBrakeControl();
    ~CAirBrakeControl() override;
    CAirBrakeControl(const CAirBrakeControl& other) : CAirBrakeControl() { *this = other; }
    CAirBrakeControl& operator=(const CAirBrakeControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAirBrakeControl* clone() const override;
    void connect() override;
    void poll(float& elapsed) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    double getAngle() override { return scale_ * position_; }
    double getPosition() override { return getBrakePosition(); }
    double getScale() override { return scale_; }
    int isBipolar() override { return 0; }
    void fullPositive() override { setBrakePosition(1.0); }
    void fullNegative() override { setBrakePosition(-1.0); }
    double getStep() override { return step_; }
    // Held to 0.001..0.25.
    void setStep(double v) override;

    // Held to 0..1; cancels a retraction.
    virtual void setBrakePosition(double x);
    virtual void setAngle(double a) { setBrakePosition(a / scale_); }
    virtual double getBrakePosition() { return position_; }
    virtual double getIndicatedDeflection() { return scale_ * indication_; }
    virtual double getIndicatedPosition() { return indication_; }
    virtual void stepOut() { setBrakePosition(position_ + step_); }
    virtual void stepIn() { setBrakePosition(position_ - step_); }
    virtual void requestRetraction() { retraction_ = 1; }
    virtual void cancelRetraction() { retraction_ = 0; }

    std::int32_t retraction() const { return retraction_; }
    CFlapControl* flapControl() const { return flap_; }

private:
    float position_ = 0.0f;
    float scale_ = 1.0f;
    float step_ = 0.05f;
    // 0 idle, 1 requested, -1 retracting.
    std::int32_t retraction_ = 1;
    EventMessage* flapMessage_ = nullptr;  // owned
    CFlapControl* flap_ = nullptr;
};
