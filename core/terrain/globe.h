// The globe as the world objects ask it: the ground under a position. So far the terrain
// is flat at sea level; the tiles, draw lists and latitude limits come with the terrain.
#pragma once

#include "core/math/position.h"
#include "core/math/vector.h"

struct SSegmentHit;

class CGlobe {
public:
    virtual ~CGlobe() = default;
    // Terrain elevation in feet under a position.
    virtual double groundAltitudeAt(const SPosition& position) const;
    // The unit terrain normal in world axes.
    virtual SVector groundNormalAt(const SPosition& position) const;

    // The terrain on a segment: keeps the hit in the record when it is nearer than the one
    // held (t from 0 at `from` to 1 at `to`); true when it did.
    virtual bool intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) const;
    // Once a frame: the eye's tiles (`updateEye`) and the globe's own work (`update`).
    virtual void updateEye() {}
    virtual void update() {}
    virtual void setViewPosition(const SPosition& eye) { copyPosition(eye_, eye); }
    const SPosition& viewPosition() const { return eye_; }

    // State flags 1, 2, 4 and 32.
    void setStateFlags(unsigned flags) { stateFlags_ |= flags; }
    void clearStateFlags(unsigned flags) { stateFlags_ &= ~flags; }
    unsigned stateFlags() const { return stateFlags_; }

    // The draw lists: the globe calls back with the object when it draws that place.
    using DrawCallback = void (*)(void* object);
    // A plain object: callback, object, position and its size in whole feet. Not kept so far.
    virtual void addDrawEntry(DrawCallback callback, void* object, const SPosition& position, int size);

private:
    SPosition eye_;
    unsigned stateFlags_ = 0;
};

// The program's globe; null outside a flight.
extern CGlobe* globe;

// The terrain elevation under a position: the globe's, 0 ft without one.
double groundAltitudeAt(const SPosition& position);
