// Test support: a globe whose ground is a plane at sea level for segment tests, put in place of
// the global one for the test's life.
#pragma once

#include "core/math/intersect.h"
#include "core/math/position.h"
#include "core/terrain/globe.h"

class FlatGlobe : public CGlobe {
public:
    bool intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) const override {
        if (from.altitude < 0.0 || to.altitude > 0.0 || from.altitude == to.altitude) return false;
        const double t = from.altitude / (from.altitude - to.altitude);
        if (t >= hit.nearest) return false;
        hit.position = addVector(from, subtractPosition(to, from) * t);
        hit.position.altitude = 0.0;
        hit.normal = SVector(0.0, 1.0, 0.0);
        hit.nearest = t;
        hit.hasHit = 1;
        return true;
    }
    double terrainCeiling() const override { return 0.0; }
};

class ScopedFlatGlobe {
public:
    ScopedFlatGlobe() : previous_(globe) { globe = &flat_; }
    ~ScopedFlatGlobe() { globe = previous_; }
    ScopedFlatGlobe(const ScopedFlatGlobe&) = delete;
    ScopedFlatGlobe& operator=(const ScopedFlatGlobe&) = delete;
    FlatGlobe& flat() { return flat_; }

private:
    CGlobe* previous_;
    FlatGlobe flat_;
};
