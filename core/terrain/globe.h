// The globe as the world objects ask it: the ground under a position. So far the terrain
// is flat at sea level; the tiles, draw lists and latitude limits come with the terrain.
#pragma once

#include "core/math/position.h"
#include "core/math/vector.h"

class CGlobe {
public:
    virtual ~CGlobe() = default;
    // Terrain elevation in feet under a position.
    virtual double groundAltitudeAt(const SPosition& position) const;
    // The unit terrain normal in world axes.
    virtual SVector groundNormalAt(const SPosition& position) const;

    // The draw lists: the globe calls back with the object when it draws that place.
    using DrawCallback = void (*)(void* object);
    // A plain object: callback, object, position and its size in whole feet. Not kept so far.
    virtual void addDrawEntry(DrawCallback callback, void* object, const SPosition& position, int size);
};

// The program's globe; null outside a flight.
extern CGlobe* globe;

// The terrain elevation under a position: the globe's, 0 ft without one.
double groundAltitudeAt(const SPosition& position);
