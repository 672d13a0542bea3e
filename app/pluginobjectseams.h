// What the plug-in host hands its libraries: the host API table, and the host objects that
// stand for their objects (made by class tag, dropped when a forced unload frees their records).
#pragma once

void installPluginObjectSeams();
void removePluginObjectSeams();
