// Plug-in scenery of the terrain's sub-tiles: when a sub-tile's scenery is switched on, its
// south-west and north-east corners and its day texture's name go to the plug-ins, which may
// add objects of their own there. The plug-in host installs the hook; until then nothing is
// asked.
#pragma once
#include "core/math/position.h"

using PluginTileSceneryHook = void (*)(const SPosition& southWest, const SPosition& northEast, const char* name);
PluginTileSceneryHook setPluginTileSceneryHook(PluginTileSceneryHook hook);  // returns the previous one
void generatePluginTileScenery(const SPosition& southWest, const SPosition& northEast, const char* name);
