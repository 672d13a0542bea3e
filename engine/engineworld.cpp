#include "engine/engineworld.h"

SEngineFrame engineFrame;

namespace {
CEngineWorld silentWorld;
CEngineWorld* currentWorld = nullptr;
}  // namespace

CEngineWorld* setEngineWorld(CEngineWorld* world) {
    CEngineWorld* const previous = currentWorld;
    currentWorld = world;
    return previous;
}

CEngineWorld& engineWorld() { return currentWorld ? *currentWorld : silentWorld; }
