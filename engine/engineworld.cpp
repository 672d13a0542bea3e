#include "engine/engineworld.h"

SEngineFrame engineFrame;

namespace {
CEngineWorld silentEngineWorld;
CEngineWorld* currentEngineWorld = nullptr;
}  // namespace

CEngineWorld* setEngineWorld(CEngineWorld* world) {
    CEngineWorld* const previous = currentEngineWorld;
    currentEngineWorld = world;
    return previous;
}

CEngineWorld& engineWorld() { return currentEngineWorld ? *currentEngineWorld : silentEngineWorld; }
