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
constexpr double kGlideSlopeFullScale = 1.4;  // degrees

// The TO/FROM state of a course error A (degrees, -180..180), and A measured off the reciprocal
// once the station lies behind the course, so that the needle keeps pointing at the course.
// Between 82.5 and 97.5 degrees neither TO nor FROM shows.
double resolveToFrom(double error, SNavIndication& out) {
    if (std::fabs(error) > 90.0) {
        if (std::fabs(error) - 90.0 > 7.5) out.toFrom = navstate::kFrom;
        return -wrap180(error + 180.0);
    }
    if (std::fabs(error) < 82.5) out.toFrom = navstate::kTo;
    return error;
}

// A VOR-style deviation, 10 degrees full scale. Abeam the needle still shows the error, at
// full scale, under the warning flag.
void courseIndication(double error, SNavIndication& out) {
    const double a = resolveToFrom(wrap180(error), out);
    out.lateralDeviation = std::clamp(a, -10.0, 10.0) * 0.1;
    out.lateralFlag = out.toFrom == navstate::kNone ? -1 : 0;
}

// The distance to a place, and the true course to it (degrees) with the magnetic bearing and
// radial of the vehicle's own variation.
double courseTo(const CVehicle& vehicle, const SPosition& to, SNavIndication& out) {
    const double course = wrap360(vehicle.position().polarTo(to).heading * kNavDegreesPerRadian);
    const double bearing = wrap360(course - vehicle.getMagneticVariation());
    out.distance = greatCircleDistance(vehicle.position(), to);
    out.bearing = bearing / kNavDegreesPerRadian;
    out.radial = wrap360(bearing + 180.0) / kNavDegreesPerRadian;
    return course;
}

// A localizer, 5 degrees full scale, within 45 degrees of its course (front or back) and 22 nm.
void localizerIndication(const CVehicle& vehicle, const CILS& localizer, double course, SNavIndication& out) {
    const double a = resolveToFrom(wrap180(localizer.localizerCourse - course), out);
    if (greatCircleDistance(vehicle.position(), localizer.position) >= kIlsRangeFeet) {
        out.lateralFlag = -1;
        return;
    }
    if (std::fabs(a) > 45.0) {
        out.toFrom = navstate::kNone;
        out.lateralFlag = 1;
        return;
    }
    out.lateralDeviation = std::clamp(a, -5.0, 5.0) * 0.2;
    out.toFrom = navstate::kLocalizer;
    out.lateralFlag = 0;
}

// Only on the front course of a received localizer, within 10 degrees of the path: above it a
// negative deviation (the path lies below), below it a positive one.
void glideSlopeIndication(const CVehicle& vehicle, const CILS& localizer, const CBasicNavaid& glideSlope,
                          SNavIndication& out) {
    if (out.lateralFlag != 0) return;
    const SPolar offset = vehicle.position().polarTo(glideSlope.position);
    if (std::fabs(wrap180(offset.heading * kNavDegreesPerRadian - localizer.localizerCourse)) >= 90.0) return;
    const auto* ils = dynamic_cast<const CILS*>(&glideSlope);
    const double path = ils && ils->glideSlopeAngle > 0.0 ? ils->glideSlopeAngle : 3.0;
    const double e = wrap180(offset.pitch * kNavDegreesPerRadian - path);
    if (std::fabs(e) > 10.0) return;
    out.glideSlopeHidden = 0;
    out.glideSlopeDeviation = e < -kGlideSlopeFullScale ? 1.0 : -std::min(e, kGlideSlopeFullScale) / kGlideSlopeFullScale;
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
    const double toNavaid = courseTo(vehicle, navaid->position, out);
    if (!localizer) {
        courseIndication(course - toNavaid + navaid->magneticVariation, out);
        return;
    }
    localizerIndication(vehicle, *localizer, toNavaid, out);
    if (glideSlope) glideSlopeIndication(vehicle, *localizer, *glideSlope, out);
}

void computeGpsIndication(const CVehicle& vehicle, const SPosition& waypoint, double legAngle, std::int32_t course,
                          double scale, SNavIndication& out) {
    out = SNavIndication{};
    const double bearing = wrap360(courseTo(vehicle, waypoint, out) - vehicle.getMagneticVariation());
    if (!(scale > 0.0)) {
        courseIndication(course - bearing, out);
        return;
    }
    // Right of the leg (looking along it) is a positive deviation.
    const double radial = out.radial * kNavDegreesPerRadian;
    const double crossTrack = out.distance * std::sin((radial - legAngle) / kNavDegreesPerRadian);
    out.toFrom = std::fabs(wrap180(bearing - course)) <= 90.0 ? navstate::kTo : navstate::kFrom;
    out.lateralDeviation = std::clamp(crossTrack / scale, -1.0, 1.0);
    out.lateralFlag = 0;
}
