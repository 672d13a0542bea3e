// The base of the control subsystems (aileron, elevator, rudder, trims, flaps, cyclics,
// collective): the controller block through which key commands, joystick axes, the autopilot
// and the flight model move and read any control alike, and the answer to a mixer.
#pragma once

#include <cstdint>

#include "core/input/mixer.h"
#include "core/subsystems/dependent.h"

class CController : public CDependent, public CMixerControlSource {
public:
    explicit CController(std::uint32_t classTag) : CDependent(classTag) {}

    // A `getd` addressed to this unit is answered with the normal value, so a mixer's
    // message finds the controller as its responder.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    // The mixer reads the deflection and the position.
    double scaledValue() override { return getAngle(); }
    double normalValue() override { return getPosition(); }

    // The controller block; a control keeps the defaults it does not need.
    virtual double getAngle() { return 0.0; }
    virtual double getPosition() { return 0.0; }
    virtual double getScale() { return 0.0; }
    virtual double getPilotInput() { return 0.0; }
    virtual void setPositionLinear(double) {}
    virtual void setPosition(double) {}
    virtual void setAutopilotInput(double) {}
    virtual void setJoystickInput(double) {}
    virtual void clearJoystickInput() {}
    virtual void lockUserOut() {}
    virtual void releaseUserLockout() {}
    // 1 for -1..1, 0 for 0..1, -1 when the control does not say.
    int isBipolar() override { return -1; }
    virtual void increment() {}
    virtual void decrement() {}
    virtual void center() {}
    virtual void fullPositive() {}
    virtual void fullNegative() {}
    virtual double getStep() { return 0.0; }
    virtual void setStep(double) {}
    virtual double getBlend() { return 0.0; }
    virtual void setBlend(double) {}
    virtual int isUserLockedOut() { return 0; }
};
