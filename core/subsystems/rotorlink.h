// A helicopter's rotors as the rotor subsystem reads and moves them. The rotor models sit above
// the subsystems, so the rotor manager derives from this base and the vehicle link hands it
// out. Rotors are 1-based; a number outside the list reads 0 and ignores writes.
#pragma once

#include "core/math/vector.h"

class CRotorManagerLink {
public:
    // Angular speed (rad/s), rated speed (rpm), brake (0..1), thrust, torque (ft·lbf), blade
    // angle of attack (radians), collective input, the four cyclic channels' inputs, 1 when
    // the cyclic is centred, induced velocity, and the lengths of the normal and tangential
    // forces.
    enum EValue {
        kSpeed,
        kRatedRpm,
        kBrake,
        kThrust,
        kTorque,
        kBladeAngleOfAttack,
        kBladePitch,
        kCyclicPitch,
        kPitchTrim,
        kCyclicRoll,
        kRollTrim,
        kCentred,
        kInducedVelocity,
        kNormalForce,
        kTangentialForce
    };

    virtual ~CRotorManagerLink() = default;
    virtual int rotorCount() const = 0;
    // The rotors' torque summed through their gears at the last update.
    virtual double summedTorque() const = 0;
    bool hasRotor(int number) const { return number >= 1 && number <= rotorCount(); }
    virtual double rotorValue(int number, EValue which) const = 0;
    // Speed, brake, thrust and torque take the value; the others ignore it.
    virtual void setRotorValue(int number, EValue which, double value) = 0;
    virtual SVector rotorAxis(int number) const = 0;
    virtual void setRotorAxis(int number, const SVector& axis) = 0;
};
