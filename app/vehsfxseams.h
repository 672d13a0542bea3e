// Vehicles make their sound sets through the sets' unit: start-up installs the maker, with
// every set code registered, so the trainer is heard from its first frame (its engine loop
// plays while its engine runs).
#pragma once

void installVehicleSoundSetSeams();
