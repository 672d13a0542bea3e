#include "core/sim/vehicleparts.h"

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
