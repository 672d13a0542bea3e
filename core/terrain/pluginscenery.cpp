/*
 * Forwards both corners and the name unchanged to the object terrainWorld() returns.
 */
#include "core/terrain/pluginscenery.h"

#include "core/terrain/terrainworld.h"

void generatePluginTileScenery(const SPosition& southWest, const SPosition& northEast, const char* name) {
    terrainWorld().generatePluginTileScenery(southWest, northEast, name);
}
