// The vehicle's world as the program fills it (`CVehicleWorld`: the parts that live above the
// vehicle, engines and systems, made for it by tag; its sound set; the nearest airport's name),
// and the link through which the subsystems reach a vehicle's engines.
#pragma once

// Installs the vehicle world and the vehicle link; the second call puts the defaults back.
void installVehicleParts();
void removeVehicleParts();
