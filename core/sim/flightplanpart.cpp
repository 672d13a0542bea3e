/*
 * Connects a flight plan to its vehicle as a vehicle part: tags are passed on to the plan, and
 * postStep gives it the vehicle's position and speed. Without a vehicle nothing is sequenced.
 */
#include "core/sim/flightplanpart.h"

#include <cmath>

#include "core/sim/vehicle.h"
#include "support/tag.h"

int CFlightPlanPart::handleTag(const char* tagText, CStream& stream) {
    const int result = plan.handleTag(tagText, stream);
    return result;
}

void CFlightPlanPart::readFinished() {
    plan.refresh();
    plan.refresh();
    plan.notifyChanged();
}

void CFlightPlanPart::postStep(double) {
    if (!vehicle_) return;
    const SVector& v = vehicle_->velocityWorld();
    // Horizontal speed only: y, the vertical component, is left out, so climbing or sinking
    // doesn't change when the plan moves on.
    const double speed = std::sqrt(v.x * v.x + v.z * v.z);
    plan.sequence(vehicle_->position(), static_cast<float>(speed));
}

CVehiclePart* makeFlightPlanPart(std::uint32_t tag, CVehicle& vehicle) {
    if (tag != makeTag("plan") && tag != makeTag("fplf")) return nullptr;
    auto* part = new CFlightPlanPart;
    part->setVehicle(&vehicle);
    return part;
}

CFlightPlan* vehicleFlightPlan(const CVehicle& vehicle) {
    auto* part = dynamic_cast<CFlightPlanPart*>(vehicle.flightPlanPart());
    return part ? &part->plan : nullptr;
}

CFlightPlan* attachFlightPlan(CVehicle& vehicle) {
    if (CFlightPlan* plan = vehicleFlightPlan(vehicle)) return plan;
    auto* part = new CFlightPlanPart;
    vehicle.setFlightPlanPart(part);
    return &part->plan;
}
