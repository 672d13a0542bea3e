#include "ui/pilots/pilotflying.h"

#include <cmath>

#include "core/airport/runway.h"
#include "core/flight/airplane.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/radio.h"
#include "core/radio/transmission.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/subsystems/vehiclelink.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/pilotgoal.h"

CAirplane* pilotAirplane(CVehicle* vehicle) { return dynamic_cast<CAirplane*>(vehicle); }

CAirplaneControl* pilotControl(CVehicle* vehicle) {
    CAirplane* plane = pilotAirplane(vehicle);
    return plane ? dynamic_cast<CAirplaneControl*>(plane->airplaneControl()) : nullptr;
}

double pilotCruiseSpeed(CVehicle* vehicle) {
    CAirplane* plane = pilotAirplane(vehicle);
    return plane ? plane->getCruiseSpeed() : 0.0;
}

double pilotApproachSpeed(CVehicle* vehicle) {
    CAirplane* plane = pilotAirplane(vehicle);
    return plane ? plane->getApproachSpeed() : 0.0;
}

void pilotConfigure(CVehicle* vehicle, int preset) {
    if (CAirplane* plane = pilotAirplane(vehicle)) plane->configure(preset);
}

float pilotFrameSeconds() { return situation ? situation->getFrameSeconds() : 0.0f; }

double pilotNmBetween(const SPosition& a, const SPosition& b) { return greatCircleDistance(a, b) / kPilotFeetPerNm; }

std::uint32_t pilotClassification(const CVehicle* vehicle) {
    return vehicle && vehicle->vehicleInfo() ? vehicle->vehicleInfo()->classification() : 0;
}

void pilotSetParkingBrake(CVehicle* vehicle, int on) {
    if (!vehicle) return;
    // The wheels hold the brake when the vehicle has them, else its suspension.
    auto* brakes = dynamic_cast<CBrakeMover*>(vehicle->wheelManager());
    if (!brakes) brakes = dynamic_cast<CBrakeMover*>(vehicle->suspensionManager());
    if (brakes) brakes->setParkingBrake(on, 0);
}

CRadioTransmission* pilotInbound(CFlightInfo* info) {
    if (!info || !info->subscription || !info->comRadio) return nullptr;
    CRadioTransmissionQueue& inbound = info->comRadio->incomingQueue();
    return inbound.isEmpty() ? nullptr : &inbound.front();
}

void pilotSendMessage(CFlightInfo* info) {
    if (!info || !info->subscription || !info->comRadio) return;
    info->comRadio->outgoingQueue().push(info->subscription->messageUnderConstruction);
}

double approachFixDistance(double glidePathDegrees) {
    const double angle = glidePathDegrees == 0.0 ? 3.0 : glidePathDegrees;
    return 1000.0 / std::sin(angle * RADIANS_PER_DEGREE);
}

CSegment straightInFinal(const CRunwayEndData& end) {
    SPosition fix;
    fix.setFromCourseDistance(end.pos, approachFixDistance(end.glidePathAngle), wrapTwoPi(end.trueHeading * RADIANS_PER_DEGREE + UNITS_PI));
    fix.altitude = end.pos.altitude + 1000.0;
    CSegment final(fix, end.pos);
    final.type = 7;
    return final;
}
