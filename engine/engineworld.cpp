/*
 * Keeps the one installed engine world in a slot and defines the shared animation frame.
 */
#include "engine/engineworld.h"

#include "support/seamslot.h"

SEngineFrame engineFrame;

namespace {
SeamSlot<CEngineWorld> engineWorldSlot;
}  // namespace

CEngineWorld* setEngineWorld(CEngineWorld* world) { return engineWorldSlot.install(world); }

CEngineWorld& engineWorld() { return engineWorldSlot.get(); }
