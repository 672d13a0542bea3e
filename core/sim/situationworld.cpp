/*
 * Holds the situation world in one slot, which the setter fills and the getter reads.
 */
#include "core/sim/situationworld.h"

#include "support/seamslot.h"

namespace {
SeamSlot<CSituationWorld> situationWorldSlot;
}  // namespace

CSituationWorld* setSituationWorld(CSituationWorld* world) { return situationWorldSlot.install(world); }

CSituationWorld& situationWorld() { return situationWorldSlot.get(); }
