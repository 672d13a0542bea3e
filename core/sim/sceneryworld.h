// The scenery manager's view of the world: the world objects and the running situation,
// which the terrain layer below cannot name. Start-up installs it (setSceneryWorld).
#pragma once

#include "core/terrain/scenerymanager.h"

// The one instance: objects are world objects, the world is the running situation (none
// while there is no situation).
CSceneryWorld& situationSceneryWorld();
