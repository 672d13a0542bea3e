#include "core/radio/navindication.h"

#include <algorithm>
#include <cmath>

#include "core/math/angles.h"
#include "core/math/position.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"

namespace {

constexpr double kNavDegreesPerRadian = 180.0 / M_PI;
constexpr double kIlsRangeFeet = 22.0 * 6076.0;

// The course error decides TO and FROM with a dead band abeam; FROM measures the error off
// the reciprocal, so that the needle keeps pointing at the course.
void courseIndication(double bearingDegrees, std::int32_t course, SNavIndication& out) {
    const double error = wrap180(course - bearingDegrees);
    if (std::fabs(error) > 97.5) {
        out.toFrom = navstate::kFrom;
        out.lateralDeviation = std::clamp(wrap180(bearingDegrees + 180.0 - course), -10.0, 10.0) * 0.1;
    } else if (std::fabs(error) < 82.5) {
        out.toFrom = navstate::kTo;
        out.lateralDeviation = std::clamp(error, -10.0, 10.0) * 0.1;
    } else {
        return;
    }
    out.lateralFlag = 0;
}

// Magnetic degrees and the distance from the vehicle to a place.
double bearingTo(const CVehicle& vehicle, const SPosition& to, SNavIndication& out) {
    const SPolar polar = vehicle.position().polarTo(to);
    const double bearing = wrap360(polar.heading * kNavDegreesPerRadian - vehicle.getMagneticVariation());
    out.distance = greatCircleDistance(vehicle.position(), to);
    out.bearing = bearing / kNavDegreesPerRadian;
    out.radial = wrap360(bearing + 180.0) / kNavDegreesPerRadian;
    return bearing;
}

void localizerIndication(const CVehicle& vehicle, const CILS& localizer, SNavIndication& out) {
    if (greatCircleDistance(vehicle.position(), localizer.position) >= kIlsRangeFeet) return;
    const double bearing = vehicle.position().polarTo(localizer.position).heading * kNavDegreesPerRadian;
    const double error = wrap180(localizer.localizerCourse - bearing);
    if (std::fabs(error) > 45.0) return;
    out.toFrom = navstate::kLocalizer;
    out.lateralDeviation = std::clamp(error, -5.0, 5.0) * 0.2;
    out.lateralFlag = 0;
}

void glideSlopeIndication(const CVehicle& vehicle, const CBasicNavaid& glideSlope, SNavIndication& out) {
    const double ground = greatCircleDistance(vehicle.position(), glideSlope.position);
    if (ground >= kIlsRangeFeet) return;
    const auto* ils = dynamic_cast<const CILS*>(&glideSlope);
    const double path = ils && ils->glideSlopeAngle > 0.0 ? ils->glideSlopeAngle : 3.0;
    const double above = vehicle.position().altitude - glideSlope.position.altitude;
    const double angle = std::atan2(above, ground) * kNavDegreesPerRadian;
    out.glideSlopeDeviation = std::clamp((path - angle) / 1.4, -1.0, 1.0);
    out.glideSlopeHidden = 0;
}

}  // namespace

CRadio* findRadioBySelector(const CVehicle* vehicle, std::int32_t selector) {
    switch (selector) {
        case 1:
        case 2:
            return findRadioByKind(vehicle, radiokind::kNav, selector);
        case -1:
        case -2:
            return findRadioByKind(vehicle, radiokind::kGPS, -selector);
        default:
            return nullptr;
    }
}

void computeNavIndication(const CVehicle& vehicle, CBasicNavaid* navaid, CILS* localizer, CBasicNavaid* glideSlope,
                          std::int32_t course, SNavIndication& out) {
    out = SNavIndication{};
    if (!navaid) return;
    const double bearing = bearingTo(vehicle, navaid->position, out);
    if (localizer)
        localizerIndication(vehicle, *localizer, out);
    else
        courseIndication(bearing, course, out);
    if (glideSlope) glideSlopeIndication(vehicle, *glideSlope, out);
}

void computeGpsIndication(const CVehicle& vehicle, const SPosition& waypoint, double legAngle, std::int32_t course,
                          double scale, SNavIndication& out) {
    out = SNavIndication{};
    const double bearing = bearingTo(vehicle, waypoint, out);
    if (!(scale > 0.0)) {
        courseIndication(bearing, course, out);
        return;
    }
    // Right of the leg (looking along it) is a positive deviation.
    const double radial = out.radial * kNavDegreesPerRadian;
    const double crossTrack = out.distance * std::sin((radial - legAngle) / kNavDegreesPerRadian);
    out.toFrom = std::fabs(wrap180(bearing - course)) <= 90.0 ? navstate::kTo : navstate::kFrom;
    out.lateralDeviation = std::clamp(crossTrack / scale, -1.0, 1.0);
    out.lateralFlag = 0;
}
