#include "core/sim/vehicleparts.h"

#include "core/sim/vehicle.h"

namespace {
VehiclePartMaker currentMaker = nullptr;
}

VehiclePartMaker setVehiclePartMaker(VehiclePartMaker maker) {
    const VehiclePartMaker previous = currentMaker;
    currentMaker = maker;
    return previous;
}

CVehiclePart* makeVehiclePart(std::uint32_t tag, CVehicle& vehicle) {
    return currentMaker ? currentMaker(tag, vehicle) : nullptr;
}

// ---- the vehicle's wheel and gear queries ----

namespace {
CVehiclePart* brakePart(CVehiclePart* wheels, CVehiclePart* struts) { return wheels ? wheels : struts; }
}  // namespace

bool CVehicle::areBrakesOn() const {
    const CVehiclePart* part = brakePart(wheelManager_, suspensionManager_);
    return part && part->anyBraking();
}

bool CVehicle::isGearDown() const { return !gearManager_ || gearManager_->allExtended(); }

bool CVehicle::isGearUp() const { return !gearManager_ || gearManager_->allRetracted(); }

bool CVehicle::isParkingBrakeSet() const {
    const CVehiclePart* part = brakePart(wheelManager_, suspensionManager_);
    return part && part->anyParkingBrake();
}

bool CVehicle::takeBrakeChanged() {
    CVehiclePart* part = brakePart(wheelManager_, suspensionManager_);
    return part && part->takeBrakeChanged();
}
