#include "core/sim/situationworld.h"

namespace {
CSituationWorld silentSituationWorld;
CSituationWorld* currentSituationWorld = nullptr;
}  // namespace

CSituationWorld* setSituationWorld(CSituationWorld* world) {
    CSituationWorld* const previous = currentSituationWorld;
    currentSituationWorld = world;
    return previous;
}

CSituationWorld& situationWorld() { return currentSituationWorld ? *currentSituationWorld : silentSituationWorld; }
