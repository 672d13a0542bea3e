// Test support: a class registry of the test's own that makes plain vehicles of type "plan",
// the program's put back when the scope ends.
#pragma once

#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

class ScopedVehicleRegistry {
public:
    ScopedVehicleRegistry() : previous_(gZylInstance) {
        gZylInstance = new CZylInstance;
        gZylInstance->registerClass(
            category::wobj, makeTag("plan"), +[]() -> CStreamableObject* { return new CVehicle("plan"); });
    }
    ~ScopedVehicleRegistry() {
        delete gZylInstance;
        gZylInstance = previous_;
    }
    ScopedVehicleRegistry(const ScopedVehicleRegistry&) = delete;
    ScopedVehicleRegistry& operator=(const ScopedVehicleRegistry&) = delete;

private:
    CZylInstance* previous_;
};
