#include "core/sim/vehicle.h"

CVehicle::~CVehicle() = default;
void CVehicle::applyOptions() {}

// No situation builds a user vehicle yet.
CVehicle* userVehicle() { return nullptr; }
