// Test support: a receiver steering direct to a waypoint, as its direct-to pages leave it.
#pragma once

#include "core/math/units.h"
#include "core/navdb/segment.h"
#include "ui/gps/kln89gps.h"

// Direct to `waypoint` from the point one nautical mile before it on the true course (degrees).
inline void steerDirectTo(CKLN89GPSRadio& gps, const SPosition& waypoint, std::int32_t kind, double courseDegrees) {
    const CSegment leg(waypoint, SPolar(6076.0, 0.0, courseDegrees * RADIANS_PER_DEGREE), 1);
    gps.setNavigationMode(CKLN89GPSRadio::kDirectTo);
    gps.origin.position = leg.nearEnd;
    gps.origin.kind = CKLN89GPSRadio::kPresentPosition;
    gps.activeWaypoint.position = waypoint;
    gps.activeWaypoint.kind = kind;
    gps.makeLeg();
}
