/*
 * Builds polar offsets from vectors or position pairs, and reverses them.
 */
#include "core/math/polar.h"

#include "core/math/position.h"
#include "core/math/simutil.h"

SPolar::SPolar(const SPosition& from, const SPosition& to) { *this = from.polarTo(to); }

void SPolar::setFromVector(const SVector& v) {
    radius = v.length();
    // Without this early return a zero vector would divide 0 by 0.
    if (radius == 0.0) {
        pitch = 0.0;
        heading = 0.0;
        return;
    }
    heading = fullAtan2(v.x, v.z);
    pitch = -safeAsin(v.y / radius);
}

SPolar SPolar::reversed() const { return {radius, -pitch, wrapPi(heading + UNITS_PI)}; }
