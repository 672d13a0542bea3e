#include "app/vehsfxseams.h"

#include "core/sim/vehiclesoundset.h"
#include "core/vehsfx/vehiclelink.h"

void installVehicleSoundSetSeams() { setVehicleSoundSetMaker(&makeVehicleSoundSet); }
