// Plug-in scenery of the terrain's sub-tiles: when a sub-tile's scenery is switched on, its
// south-west and north-east corners and its day texture's name go to the plug-ins
// (`CTerrainWorld::generatePluginTileScenery`), which may add objects of their own there.
#pragma once
#include "core/math/position.h"

void generatePluginTileScenery(const SPosition& southWest, const SPosition& northEast, const char* name);
