#include "core/sim/slewobject.h"

CSlewObject::CSlewObject() { setType("slew"); }

void CSlewObject::attachTo(CModelObject* object) {
    if (target_ && target_ != object) detach();
    target_ = object;
}

void CSlewObject::detach() { target_ = nullptr; }
