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

    // Takes the object (releasing the previous one): the slew object becomes the current
    // object, holds the object still and turns the slew keys into its slew handlers.
    virtual void attachTo(CModelObject* object);
    // Gives the object back as the current object, stopped where the slewing left it.
    virtual void detach();
    CModelObject* target() const { return target_; }
    // One slew step of the carried object, once a frame.
    void stepSlew() override;

private:
    CModelObject* target_ = nullptr;
};
