// What the cruise and taxi goals read of their aircraft beyond its position: heading and track
// in true radians, height above the ground, the frame time, and its autopilot command set.
#pragma once
#include "core/flight/airplane.h"
#include "core/radio/airplanecontrol.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"

namespace pilotstate {

inline double heading(const CVehicle& vehicle) { return vehicle.getAngularPosition().y; }

// The direction of motion over the ground; a vehicle that reports none is taken at its heading.
inline double track(const CVehicle& vehicle) {
    if (const auto* plane = dynamic_cast<const CAirplane*>(&vehicle)) return plane->trackHeading();
    return heading(vehicle);
}

inline double heightAboveGround(CVehicle& vehicle) { return vehicle.position().altitude - vehicle.groundElevation(); }

inline double frameSeconds() { return situation ? situation->getFrameSeconds() : 0.0; }

// The set the goals steer with; null when the vehicle has none (the goal then only watches).
inline CAirplaneControl* control(CVehicle* vehicle) { return vehicle ? airplaneControlOf(vehicle) : nullptr; }

}  // namespace pilotstate
