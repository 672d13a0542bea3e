/*
 * Holds the single slot through which the screen code reaches the installed world; setScreenWorld
 * swaps it.
 */
#include "core/sim/screen/screenworld.h"

#include "support/seamslot.h"

namespace {

SeamSlot<CScreenWorld> screenWorldSlot;

}  // namespace

CScreenWorld* setScreenWorld(CScreenWorld* world) { return screenWorldSlot.install(world); }

CScreenWorld& screenWorld() { return screenWorldSlot.get(); }
