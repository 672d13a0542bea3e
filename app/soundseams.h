// What the flight sound engine reaches above it: where a world object is, which object is
// current, whether it is viewed from outside and whether the simulation runs.
#pragma once

void installFlightSoundSeams();
