#include "core/terrain/pluginscenery.h"

namespace {

PluginTileSceneryHook tileSceneryHook = nullptr;

}  // namespace

PluginTileSceneryHook setPluginTileSceneryHook(PluginTileSceneryHook hook) {
    const PluginTileSceneryHook previous = tileSceneryHook;
    tileSceneryHook = hook;
    return previous;
}

void generatePluginTileScenery(const SPosition& southWest, const SPosition& northEast, const char* name) {
    if (tileSceneryHook) tileSceneryHook(southWest, northEast, name);
}
