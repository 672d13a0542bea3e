// Vehicles make their sound sets through the sets' unit. Installing it makes the trainer
// audible from its first frame (its engine loop plays while it runs), so start-up installs it
// together with the program sound test that expects that.
#pragma once

void installVehicleSoundSetSeams();
