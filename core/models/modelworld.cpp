/*
 * Holds the installed CModelWorld in one slot that modelWorld() reads, and sends simple-model
 * warnings to the debug output.
 */
#include "core/models/modelworld.h"

#include "platform/system.h"
#include "support/seamslot.h"

namespace {
SeamSlot<CModelWorld> modelWorldSlot;
}  // namespace

void CModelWorld::warnSimpleModel(const char* text) { platform::debugOutput(text); }

CModelWorld* setModelWorld(CModelWorld* world) { return modelWorldSlot.install(world); }

CModelWorld& modelWorld() { return modelWorldSlot.get(); }
