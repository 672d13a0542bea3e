#include "core/models/modelworld.h"

#include "platform/system.h"

namespace {
CModelWorld silentWorld;
CModelWorld* currentWorld = nullptr;
}  // namespace

void CModelWorld::warnSimpleModel(const char* text) { platform::debugOutput(text); }

CModelWorld* setModelWorld(CModelWorld* world) {
    CModelWorld* const previous = currentWorld;
    currentWorld = world;
    return previous;
}

CModelWorld& modelWorld() { return currentWorld ? *currentWorld : silentWorld; }
