// What the terrain reaches above it, as the program fills it: the navigation data around the
// eye and its half tiles, the situation's registry, airports, smoke puffs and line test, the
// scenery editor's pass, the plug-ins' tile scenery, the toolkit's distance ramp, and the file
// manager's windows for the coastline jobs; with them the scenery manager's world (the
// situation's objects) and the traffic's (`app/trafficseams.*`).
#pragma once

class CTerrainWorld;

// The program's world, for tests that run with it.
CTerrainWorld& programTerrainWorld();
void installTerrainSeams();
void removeTerrainSeams();
