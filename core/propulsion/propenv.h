// What engines and propellers reach outside themselves: the SIM settings that switch their
// terms and the vehicle that carries them.
#pragma once

#include "core/math/position.h"
#include "core/math/vector.h"

class CAir;
class CModelManager;

// The SIM switches of the engines and propellers; "on" is non-zero. The propellers also read
// noPfactor and noPropTorque (core/subsystems/aerocontrol.h) and enableIcingMessage
// (core/systems/ports.h). rotorVisualMethod 0 turns the propellers' and rotors' parts with the
// true blade position.
extern int ignoreEngineDamage;
extern int ignoreFuelGrade;
extern int ignorePropIce;
extern int ignorePropDamage;
extern int rotorVisualMethod;

// Truncation toward zero that stays defined for values from data out of the int range:
// NaN gives 0, the ends of the range hold.
inline long long truncSaturated(double v) {
    if (!(v == v)) return 0;
    if (v >= 9.2e18) return 9200000000000000000LL;
    if (v <= -9.2e18) return -9200000000000000000LL;
    return static_cast<long long>(v);
}
inline int truncSaturatedInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The vehicle as its engines see it. Body axes: x right, y up, z forward.
class CEngineVehicle {
public:
    virtual ~CEngineVehicle() = default;
    virtual const CAir* getAir() const { return nullptr; }
    virtual CModelManager* getModelManager() const { return nullptr; }
    virtual bool isAnimated() const { return false; }
    virtual double getStepTime() const { return 0.0; }
    virtual double getAltitude() const { return 0.0; }
    virtual double getSpeed() const { return 0.0; }
    virtual double getForwardSpeed() const { return 0.0; }
    // The air-relative velocity of a body point, in body axes.
    virtual SVector getPointVelocity(const SVector& /*bodyPoint*/) const { return {}; }
    virtual double getNormalLoadFactor() const { return 1.0; }
    // 0 airborne; the gear's contact states otherwise (1 and 4 are the crashed ones).
    virtual int getGroundContact() const { return 0; }
    virtual double getHeightAboveGround() const { return 0.0; }
    virtual SPosition getPosition() const { return {}; }
    virtual SVector getWorldVelocity() const { return {}; }
    virtual SVector getOrientation() const { return {}; }
    virtual SVector bodyToWorld(const SVector& v) const { return v; }
};
