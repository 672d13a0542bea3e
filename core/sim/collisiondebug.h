// A model object for looking at collisions: placed from a scenery or situation file, it has
// everything a model object has (models, cameras, keys, collision data) and can be made the
// current object, but its models are never drawn.
#pragma once

#include "core/sim/modelobject.h"

class CCollisionDebug : public CModelObject {
public:
    CCollisionDebug() = default;

    void classSignature(char (&out)[5]) const override { tagToString(makeTag("cldb"), out); }
    void drawDetail() override {}
    // A copy stays undrawn.
    CWorldObject* clone() override {
        auto* copy = new CCollisionDebug;
        copy->assignFrom(*this);
        return copy;
    }
};

// The registry's creator: selectable as the current object on top of a model object's start.
CStreamableObject* newCollisionDebug();
