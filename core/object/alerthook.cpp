/*
 * Hands alert text to the object world held in a slot that setObjectWorld fills, turning null text
 * into an empty string on the way.
 */
#include "core/object/alerthook.h"

#include <cstdio>

#include "core/object/objectworld.h"
#include "support/seamslot.h"

namespace {
SeamSlot<CObjectWorld> objectWorldSlot;
}  // namespace

void CObjectWorld::showAlert(const char* text) { std::fprintf(stderr, "%s\n", text); }

CObjectWorld* setObjectWorld(CObjectWorld* world) { return objectWorldSlot.install(world); }

CObjectWorld& objectWorld() { return objectWorldSlot.get(); }

void showAlert(const char* text) { objectWorld().showAlert(text ? text : ""); }
