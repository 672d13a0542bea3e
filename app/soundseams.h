// What the flight sound engine reaches above it: where a world object is, which object is
// current, whether it is viewed from outside, whether the simulation runs, and the vehicles'
// named effects.
#pragma once

class CFlightSoundWorld;

// The program's world, for tests that play with it.
CFlightSoundWorld& programFlightSoundWorld();
void installFlightSoundSeams();
void removeFlightSoundSeams();
