#include "core/terrain/terrainworld.h"

#include <cmath>

namespace {
CTerrainWorld defaultTerrainWorld;
CTerrainWorld* installedTerrainWorld = nullptr;
}  // namespace

CTerrainWorld* setTerrainWorld(CTerrainWorld* world) {
    CTerrainWorld* const previous = installedTerrainWorld;
    installedTerrainWorld = world;
    return previous;
}

CTerrainWorld& terrainWorld() { return installedTerrainWorld ? *installedTerrainWorld : defaultTerrainWorld; }

float CTerrainWorld::lengthRamp(float x, float y, float near, float far) {
    const float length = std::sqrt(x * x + y * y);
    if (length < near) return 0.0f;
    if (length > far) return 1.0f;
    if (near == far) return 0.0f;
    return (length - near) / (far - near);
}
