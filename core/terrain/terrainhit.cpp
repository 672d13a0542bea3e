#include "core/math/intersect.h"
#include "core/terrain/globe.h"

// The terrain is flat at 0 ft: a segment meets it where its altitude passes 0 going down
// (a start on the ground counts).
bool CGlobe::intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) const {
    const double a = from.altitude - groundAltitudeAt(from);
    const double b = to.altitude - groundAltitudeAt(to);
    if (a < 0.0 || b >= 0.0) return false;
    const double t = a / (a - b);
    if (t >= hit.nearest) return false;
    hit.hasHit = 1;
    hit.nearest = t;
    hit.normal = groundNormalAt(from);
    copyPosition(hit.position, from);
    hit.position.latitude = from.latitude + (to.latitude - from.latitude) * t;
    hit.position.longitude = from.longitude + wrapLongitude(to.longitude - from.longitude) * t;
    hit.position.altitude = groundAltitudeAt(hit.position);
    hit.object = nullptr;
    return true;
}
