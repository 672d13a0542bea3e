/*
 * Answers the pilots' questions about an aircraft and its runway. Calls for airplane figures go
 * through airplaneOf(), so a null vehicle or one that is no airplane gives 0 or does nothing, and
 * callers need no check of their own. The runway helpers work on the site's active runway and end.
 */
#include "ui/pilots/pilotaircraft.h"

#include <algorithm>
#include <cmath>

#include "core/airport/runway.h"
#include "core/flight/airplane.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/segment.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "ui/atc/atcsite.h"
#include "ui/pilots/aircraftstate.h"

namespace pilotaircraft {

// dynamic_cast turns a null pointer into null, so callers may pass either.
CAirplane* airplaneOf(CVehicle* vehicle) { return dynamic_cast<CAirplane*>(vehicle); }

void setConfiguration(CVehicle* vehicle, int code) {
    if (CAirplane* plane = airplaneOf(vehicle)) plane->configure(code);
}

void releaseParkingBrake(CVehicle* vehicle) {
    if (!vehicle) return;
    // The part offers a toggle, not a release, so it is asked first: toggling a brake that is off
    // would set it.
    for (CVehiclePart* part : {vehicle->wheelManager(), vehicle->suspensionManager()})
        if (part && part->anyParkingBrake()) part->toggleParkingBrake();
}

double approachSpeed(CVehicle* vehicle) {
    const CAirplane* plane = airplaneOf(vehicle);
    return plane ? plane->getApproachSpeed() : 0.0;
}

double cruiseSpeed(CVehicle* vehicle) {
    const CAirplane* plane = airplaneOf(vehicle);
    return plane ? plane->getCruiseSpeed() : 0.0;
}

double stallSpeed(CVehicle* vehicle) {
    const CAirplane* plane = airplaneOf(vehicle);
    return plane ? plane->stallSpeed() : 0.0;
}

double bestClimbRate(CVehicle* vehicle) {
    const CAirplane* plane = airplaneOf(vehicle);
    return plane ? plane->getBestClimbRate() : 0.0;
}

double landingAngleOfAttack(CVehicle* vehicle) {
    const CAirplane* plane = airplaneOf(vehicle);
    return plane ? plane->getLandingAoa() : 0.0;
}

double indicatedAirspeed(CVehicle* vehicle) { return vehicle ? vehicle->calibratedAirspeed(vehicle->airspeed()) : 0.0; }

CRunwayEndData* otherEnd(CRunway& runway, const CRunwayEndData& end) {
    // Ends are told apart by address, so a copy of an end matches neither.
    if (&end == &runway.base) return &runway.recip;
    if (&end == &runway.recip) return &runway.base;
    return nullptr;
}

CSegment* newActiveRunwaySegment(const CATCSite* site) {
    if (!site || !site->getActiveRunway() || !site->getActiveEnd()) return nullptr;
    CRunwayEndData* far = otherEnd(*site->getActiveRunway(), *site->getActiveEnd());
    if (!far) return nullptr;
    return new CSegment(site->getActiveEnd()->pos, far->pos);
}

// A 12 ft wide runway counts as 20 and gives 10 ft; a 100 ft one gives 50.
double lineUpHalfWidth(double runwayWidth) { return std::max(runwayWidth, 20.0) * 0.5; }

bool isLinedUp(const CVehicle& vehicle, const CSegment& runway, double runwayWidth) {
    // Wrapping keeps courses on both sides of north close: 359 and 1 degrees differ by 2, not 358.
    const double headingError = std::fabs(wrapPi(runway.polar.heading - pilotstate::heading(vehicle)));
    return headingError < 15.0 * RADIANS_PER_DEGREE &&
           runway.absCrossTrackDistance(vehicle.position()) < lineUpHalfWidth(runwayWidth);
}

}  // namespace pilotaircraft
