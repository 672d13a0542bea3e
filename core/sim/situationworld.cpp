#include "core/sim/situationworld.h"

namespace {
CSituationWorld silentWorld;
CSituationWorld* currentWorld = nullptr;
}  // namespace

CSituationWorld* setSituationWorld(CSituationWorld* world) {
    CSituationWorld* const previous = currentWorld;
    currentWorld = world;
    return previous;
}

CSituationWorld& situationWorld() { return currentWorld ? *currentWorld : silentWorld; }
