#include "core/models/modelworld.h"

#include "platform/system.h"

namespace {
CModelWorld silentModelWorld;
CModelWorld* currentModelWorld = nullptr;
}  // namespace

void CModelWorld::warnSimpleModel(const char* text) { platform::debugOutput(text); }

CModelWorld* setModelWorld(CModelWorld* world) {
    CModelWorld* const previous = currentModelWorld;
    currentModelWorld = world;
    return previous;
}

CModelWorld& modelWorld() { return currentModelWorld ? *currentModelWorld : silentModelWorld; }
