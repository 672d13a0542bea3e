// The plug-in host's place in the program: the manager made and scanned with the world's
// services (with the global scripts offered to it), its frame calls inside the locked frame,
// and the seams below that reach it (objects the registry has no class for, keys, the EPIC
// card, plug-in controls).
#pragma once
#include <string>
#include <vector>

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

// The base names of "modules\scripts\global\*.py?", sorted, without repeats.
std::vector<std::string> globalScriptNames();
