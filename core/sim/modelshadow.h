// The shadow a model object casts on the ground: where it lies and how large it is. The
// model object registers it with the globe and draws it as a projection of its model.
#pragma once

#include "core/math/position.h"
#include "core/math/vector.h"

class CModelManager;

class CShadow {
public:
    // Farther above the ground than this a following shadow is not drawn.
    static constexpr double kMaxHeight = 2000.0;

    CShadow() = default;
    virtual ~CShadow() = default;
    CShadow(const CShadow&) = default;
    CShadow& operator=(const CShadow&) = default;

    // The size in whole feet of the shadow of an object of that radius.
    virtual int shadowSizeFor(double radius) const;
    // A shadow that stays where it is put (placed scenery).
    virtual void placeAt(const SPosition& position) { position_ = position; }
    // Lies under the object on the ground; answers whether it is to be drawn.
    virtual bool followObject(const SPosition& objectPosition);
    // The shadow the ground itself shows under the user vehicle; the terrain's texture
    // shadow, nothing more here.
    virtual void drawGroundShadow(CModelManager* manager, const SPosition& position, const SVector& angles) {
        (void)manager;
        (void)position;
        (void)angles;
    }
    virtual CShadow* clone() const { return new CShadow(*this); }

    const SPosition& position() const { return position_; }
    int size() const { return size_; }
    void setSize(int size) { size_ = size; }

private:
    SPosition position_;
    int size_ = 0;
};
