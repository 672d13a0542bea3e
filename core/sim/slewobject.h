// The slew object: the stand-in user object that carries a model object while the user
// moves it freely. The situation creates one at start and never removes it.
#pragma once

#include "core/sim/modelobject.h"

class CSlewObject : public CModelObject {
public:
    CSlewObject();

    // Never drawn.
    bool isVisible() override { return false; }
    void bindKeys() override;
    // 'cock': the carried vehicle's cockpit view.
    virtual void cockpitView();

    // Takes the object (releasing the previous one): the slew object starts where the object
    // is, becomes the current object, holds the object still and answers the slew keys itself.
    virtual void attachTo(CModelObject* object);
    // Gives the object back as the current object, stopped where the slewing left it.
    virtual void detach();
    CModelObject* target() const { return target_; }
    // Every move of the slew object moves the carried object with it.
    void angularPositionChanged() override;

private:
    CModelObject* target_ = nullptr;
};
