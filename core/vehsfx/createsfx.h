// Making a vehicle's sound set from the type code of its "sfxd" tag.
#pragma once
#include <cstdint>

#include "core/vehsfx/vehsfx.h"

using SoundSetMaker = CVehicleSfx* (*)(CSfxVehicle& vehicle);

// The set of the code, read by the vehicle afterwards. Airplanes choose by the code; a code
// whose set the airplane's engines do not fit (a twin's code on a single, say), like an
// unknown one, takes the set the engine count gives, and the first such mismatch is logged.
// No engine manager: no set (null). Not an air vehicle: the base set.
CVehicleSfx* createSoundSet(std::uint32_t code, CSfxVehicle& vehicle);
// Sets made elsewhere in the unit ("pdjt", "pdtp", "pstp", "usfx"), and by engine count above
// two. Null restores none.
void setSoundSetMaker(std::uint32_t code, SoundSetMaker maker);
