/*
 * Creates the undrawn debug object, giving null when memory runs out.
 */
#include "core/sim/collisiondebug.h"

#include <new>

CStreamableObject* newCollisionDebug() {
    auto* object = new (std::nothrow) CCollisionDebug;
    if (object != nullptr) object->setGestalt(gestalt::selectable);
    return object;
}
