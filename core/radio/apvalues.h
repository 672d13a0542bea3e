// What the autopilot laws read of their aircraft, in the laws' own terms: angles in radians
// (pitch nose down positive), speeds in ft/s, body axes x lateral, y vertical, z forward.
// The laws test their owner before they call these.
#pragma once

#include "core/flight/airplane.h"
#include "core/math/units.h"
#include "core/math/vector.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/controller.h"

namespace apvalue {

inline double pitch(const CVehicle& v) { return v.getAngularPosition().x; }
inline double heading(const CVehicle& v) { return v.getAngularPosition().y; }
inline double bank(const CVehicle& v) { return v.getAngularPosition().z; }
inline double pitchRate(const CVehicle& v) { return v.angularVelocity().x; }
inline double yawRate(const CVehicle& v) { return v.angularVelocity().y; }
inline double rollRate(const CVehicle& v) { return v.angularVelocity().z; }
inline double forwardSpeed(const CVehicle& v) { return v.velocityBody().z; }
inline double lateralSpeed(const CVehicle& v) { return v.velocityBody().x; }
inline double bodyVerticalSpeed(const CVehicle& v) { return v.velocityBody().y; }
// The magnitude of the world velocity.
inline double speed(const CVehicle& v) { return v.velocityWorld().length(); }
inline double verticalSpeed(const CVehicle& v) { return v.velocityWorld().y; }
inline double altitude(const CVehicle& v) { return v.position().altitude; }
inline double groundElevation(const CVehicle& v) { return v.groundHeight(); }
inline double heightAboveGround(const CVehicle& v) { return altitude(v) - groundElevation(v); }

// The angle of the body velocity, 0 while there is too little forward speed to tell.
inline double angleOfAttack(const CVehicle& v) {
    const SVector& b = v.velocityBody();
    return b.z > 10.0 ? fullAtan2(-b.y, b.z) : 0.0;
}

inline const CAirplane* airplane(const CVehicle& v) { return dynamic_cast<const CAirplane*>(&v); }
// The airplane's figures; 0 for other vehicles.
inline double stallSpeed(const CVehicle& v) {
    const CAirplane* a = airplane(v);
    return a ? a->stallSpeed() : 0.0;
}
inline double approachSpeed(const CVehicle& v) {
    const CAirplane* a = airplane(v);
    return a ? a->getApproachSpeed() : 0.0;
}
inline double cruiseSpeed(const CVehicle& v) {
    const CAirplane* a = airplane(v);
    return a ? a->getCruiseSpeed() : 0.0;
}

// The control's deflection (its position times its scale); 0 without the control.
inline double deflection(CController* c) { return c ? c->getAngle() : 0.0; }

}  // namespace apvalue

// A law's write into one of the manager's outputs; a module not yet linked writes nowhere.
inline void setApOutput(double* out, double value) {
    if (out) *out = value;
}
