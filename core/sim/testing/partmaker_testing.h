// Test support: a scope in which vehicles make their parts with the test's own maker.
#pragma once

#include "core/sim/vehicleparts.h"

class ScopedVehiclePartMaker {
public:
    explicit ScopedVehiclePartMaker(VehiclePartMaker maker) : previous_(setVehiclePartMaker(maker)) {}
    ~ScopedVehiclePartMaker() { setVehiclePartMaker(previous_); }
    ScopedVehiclePartMaker(const ScopedVehiclePartMaker&) = delete;
    ScopedVehiclePartMaker& operator=(const ScopedVehiclePartMaker&) = delete;

private:
    VehiclePartMaker previous_;
};
