// The rates of one derivative evaluation of a simulated object, also kept as a saved state
// by the midpoint scheme.
#pragma once

#include "core/math/position.h"
#include "core/math/quaternion.h"
#include "core/math/vector.h"

class CSimulatedObject;

class CStateVector {
public:
    CStateVector() = default;
    CStateVector(const CStateVector& other) { copyFrom(other); }
    CStateVector& operator=(const CStateVector& other) {
        if (this != &other) copyFrom(other);
        return *this;
    }
    virtual ~CStateVector() = default;

    // The object's centre-of-gravity position, quaternion, air velocity (world axes into the
    // linear-acceleration slot, body axes into the spare one) and angular velocity.
    virtual void setFromObject(const CSimulatedObject& object);
    void copyFrom(const CStateVector& other);

    SQuaternion orientation;     // the orientation rate, or the saved quaternion; gain 10
    SVector positionRate;        // ft/s, world axes
    SVector linearAcceleration;  // ft/s^2, world axes
    SVector spare;
    SVector angularAcceleration;  // rad/s^2, body axes
    SPosition position;
};
