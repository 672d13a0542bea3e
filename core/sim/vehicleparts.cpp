/*
 * Forwards the vehicle's part creation and its brake and gear questions to code that sits above
 * it. One replaceable world sits in a slot, and makeVehiclePart asks it for the part a tag names.
 * The brake and gear queries go through the base part pointers, so each must cope with a missing
 * manager.
 */
#include "core/sim/vehicleparts.h"

#include "core/sim/vehicle.h"
#include "core/sim/vehicleworld.h"
#include "support/seamslot.h"

namespace {
SeamSlot<CVehicleWorld> vehicleWorldSlot;
}  // namespace

CVehicleWorld* setVehicleWorld(CVehicleWorld* world) { return vehicleWorldSlot.install(world); }

CVehicleWorld& vehicleWorld() { return vehicleWorldSlot.get(); }

CVehiclePart* makeVehiclePart(std::uint32_t tag, CVehicle& vehicle) { return vehicleWorld().makePart(tag, vehicle); }

// ---- the vehicle's wheel and gear queries ----

namespace {
// Wheels win when both exist; null with neither, which callers read as no brakes.
CVehiclePart* brakePart(CVehiclePart* wheels, CVehiclePart* struts) { return wheels ? wheels : struts; }
}  // namespace

bool CVehicle::areBrakesOn() const {
    const CVehiclePart* part = brakePart(wheelManager_, suspensionManager_);
    return part && part->anyBraking();
}

// Without a gear manager the vehicle counts as both down and up.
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
