/*
 * Holds the current radar map world in one file-local slot that both functions share.
 */
#include "core/subsystems/radarmap.h"

#include "support/seamslot.h"

namespace {

SeamSlot<CRadarMapWorld> radarMapSlot;

}  // namespace

CRadarMapWorld* setRadarMapWorld(CRadarMapWorld* world) { return radarMapSlot.install(world); }

CRadarMapWorld& radarMapWorld() { return radarMapSlot.get(); }
