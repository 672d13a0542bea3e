// The plug-in host's place in the program: the manager made and scanned with the world's
// services (with the global scripts offered to it), its frame calls inside the locked frame,
// and the seams below that reach it (objects the registry has no class for, keys, the EPIC
// card, plug-in controls; the terrain's and the weather's worlds call the tile scenery and the
// METAR filter here).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct SPosition;

// Installs the seams into the lower layers; their answers are silent while no manager exists.
void installPluginSeams();
void removePluginSeams();

// The world's services: makes, scans and offers the global scripts to a manager when none
// exists; deletes it with every library.
void createPluginManager();
void destroyPluginManager();

// The situation's frame calls: the frame is locked before the first and unlocked after the
// second.
void pluginsBeginFrame();
void pluginsIdle(float seconds);

// A sub-tile's scenery switched on: its corners and day texture's name go to the plug-ins.
void pluginTileScenery(const SPosition& southWest, const SPosition& northEast, const char* name);
// The plug-ins rewrite a METAR file and its name within the capacity the interface promises
// them; the caller's text gets what fits its own. Nothing without a manager.
void pluginMetarFilter(char* fileName, std::size_t capacity);

// The base names of "modules\scripts\global\*.py?", sorted, without repeats.
std::vector<std::string> globalScriptNames();
