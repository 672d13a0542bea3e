/*
 * Keeps one pointer to the installed terrain world, swapped without taking ownership; while it is
 * null, terrainWorld answers with a default object whose ramp uses exact lengths.
 */
#include "core/terrain/terrainworld.h"

CTerrainWorld* installedTerrainWorld = nullptr;

namespace {
CTerrainWorld defaultTerrainWorld;
}  // namespace

CTerrainWorld* setTerrainWorld(CTerrainWorld* world) {
    CTerrainWorld* const previous = installedTerrainWorld;
    installedTerrainWorld = world;
    return previous;
}

CTerrainWorld& terrainWorld() { return installedTerrainWorld ? *installedTerrainWorld : defaultTerrainWorld; }

float CTerrainWorld::lengthRamp(float x, float y, float near, float far) { return exactLengthRamp(x, y, near, far); }
