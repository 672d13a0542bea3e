// An axis set: a fixed number of analogue axes that a vehicle reads every frame, each with
// the joystick element mapped to it and its current value. 10000.0 means no device
// provides the axis.
#pragma once

namespace Joystick {
struct SElement;
}

constexpr float kAxisAbsent = 10000.0f;

struct SAxisAccess {
    virtual ~SAxisAccess() = default;
    virtual int count() const = 0;
    virtual Joystick::SElement* element(int index) const = 0;
    virtual void setElement(int index, Joystick::SElement* element) = 0;
    virtual void clearElements() = 0;
    virtual float* values() = 0;
    virtual bool isBipolar(int index) const = 0;
};
