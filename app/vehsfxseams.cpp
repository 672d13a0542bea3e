/*
 * Registers the turbine sets first, then installs the maker that vehicles use.
 */
#include "app/vehsfxseams.h"

#include "core/sim/vehiclesoundset.h"
#include "core/vehsfx/unifiedsfx.h"
#include "core/vehsfx/vehiclelink.h"

void installVehicleSoundSetSeams() {
    registerTurbineSoundSets();
    setVehicleSoundSetMaker(&makeVehicleSoundSet);
}
