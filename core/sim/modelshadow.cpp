#include "core/sim/modelshadow.h"

#include <cmath>

#include "core/terrain/globe.h"

int CShadow::shadowSizeFor(double radius) const { return static_cast<int>(std::lround(radius)); }

bool CShadow::followObject(const SPosition& objectPosition) {
    position_ = objectPosition;
    position_.altitude = groundAltitudeAt(objectPosition);
    return objectPosition.altitude - position_.altitude < kMaxHeight;
}
