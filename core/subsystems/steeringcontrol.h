// Nose-wheel steering, optionally slaved to another control (the rudder, typically) and
// restricted by a failure share, and the thrust vector's pitch control.
#pragma once

#include <cstdint>

#include "core/subsystems/controller.h"

class CBrakeMover;

// The command steer_ and the inherited indication are separate values: the setters change the
// command at once, and updateForcePass() later works out the indication from it, less the
// restriction. With 25 percent lost, a command of 1.0 shows as 0.75 while getPosition() still
// returns 1.0.
class CSteeringControl : public CController {
public:
    static const SClassInfo classRecord;
    CSteeringControl();
    ~CSteeringControl() override;
    // Delegating to the default constructor gives the members their initial values first, so the
    // assignment never meets an indeterminate masterMessage_ pointer.
    CSteeringControl(const CSteeringControl& other) : CSteeringControl() { *this = other; }
    CSteeringControl& operator=(const CSteeringControl& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    CSteeringControl* clone() const override;
    // Binds the vehicle's wheels, when it has a wheel manager, and the master control when one
    // is named; fatal without a vehicle.
    void connect() override;
    void updateForcePass(float step) override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    double getPosition() override { return steer_; }
    // Pilot, autopilot and direct sets share one field, so the last caller wins.
    void setPosition(double v) override { steer_ = clampUnit(v); }
    void setAutopilotInput(double v) override { steer_ = clampUnit(v); }
    void setJoystickInput(double v) override { steer_ = clampUnit(v); }
    int isBipolar() override { return 1; }
    // The sum is clamped, not the step: 0.995 + 0.01 stops at 1.0.
    void increment() override { steer_ = clampUnit(steer_ + step_); }
    void decrement() override { steer_ = clampUnit(steer_ - step_); }
    void center() override { steer_ = 0.0f; }
    double getStep() override { return step_; }
    void setStep(double v) override { step_ = static_cast<float>(v); }

    CController* master() const { return master_; }
    std::int32_t restriction() const { return restriction_; }

private:
    // The limits are applied in double, before narrowing, so a value beyond the range of float
    // also ends at 1 or -1.
    static float clampUnit(double v) { return static_cast<float>(v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v)); }

    CBrakeMover* wheels_ = nullptr;
    // Not owned, and null in a copy until connect() looks the master up again.
    CController* master_ = nullptr;
    EventMessage* masterMessage_ = nullptr;  // owned
    std::int32_t restriction_ = 0;           // percent of authority lost
    float steer_ = 0.0f;
    std::int32_t slave_ = 0;
    float step_ = 0.01f;
    // When 0, the indication still moves but the wheels keep their last steer.
    std::int32_t direct_ = 1;
};

class CThrustPitchControl : public CController {
public:
    static const SClassInfo classRecord;
    CThrustPitchControl();
    CThrustPitchControl(const CThrustPitchControl& other) : CThrustPitchControl() { *this = other; }
    CThrustPitchControl& operator=(const CThrustPitchControl& other);

    const SClassInfo* classInfo() const override { return &classRecord; }
    CThrustPitchControl* clone() const override;
    void updateForcePass(float step) override;

    // The angle follows the indication and not the command: at an indication of 0.5 and a maximum
    // of 20 it is 10.
    double getAngle() override { return maxDeflection_ * indication_; }
    double getPosition() override { return indication_; }
    double getScale() override { return maxDeflection_; }
    // Stores only the command; the indication catches up in updateForcePass().
    void setPosition(double v) override { value_ = static_cast<float>(v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v)); }
    void lockUserOut() override { computerPilot_ = 1; }
    void releaseUserLockout() override { computerPilot_ = 0; }
    int isBipolar() override { return 1; }
    // A key step moves from where the pitch shows, not from where it was commanded.
    void increment() override { setPosition(indication_ + step_); }
    void decrement() override { setPosition(indication_ - step_); }
    void center() override { setPosition(0.0); }
    double getStep() override { return step_; }
    void setStep(double v) override { step_ = static_cast<float>(v); }

    float value() const { return value_; }

private:
    float value_ = 0.0f;
    float maxDeflection_ = 0.0f;
    // With a step of 0, a key press still sets the command to the present indication, which halts
    // a movement under way.
    float step_ = 0.0f;
    std::int32_t computerPilot_ = 0;
    std::int32_t restriction_ = 0;
};
