#include "core/object/alerthook.h"

#include <cstdio>

#include "core/object/objectworld.h"

namespace {
CObjectWorld silentObjectWorld;
CObjectWorld* currentObjectWorld = nullptr;
}  // namespace

void CObjectWorld::showAlert(const char* text) { std::fprintf(stderr, "%s\n", text); }

CObjectWorld* setObjectWorld(CObjectWorld* world) {
    CObjectWorld* const previous = currentObjectWorld;
    currentObjectWorld = world;
    return previous;
}

CObjectWorld& objectWorld() { return currentObjectWorld ? *currentObjectWorld : silentObjectWorld; }

void showAlert(const char* text) { objectWorld().showAlert(text ? text : ""); }
