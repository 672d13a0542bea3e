// The slew object: the stand-in user object that carries a model object while the user
// moves it freely. The situation creates one at start and never removes it.
#pragma once

#include "core/sim/modelobject.h"

class CSlewObject : public CModelObject {
public:
    CSlewObject();

    // Takes the object (releasing the previous one).
    virtual void attachTo(CModelObject* object);
    virtual void detach();
    CModelObject* target() const { return target_; }

private:
    CModelObject* target_ = nullptr;
};
