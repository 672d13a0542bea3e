// The vehicle's parts that live above it (engines, systems), made for it by tag, and the link
// through which the subsystems reach a vehicle's engines.
#pragma once

// Installs the part maker and the vehicle link; the second call puts the defaults back.
void installVehicleParts();
void removeVehicleParts();
