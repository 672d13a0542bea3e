// What a course instrument shows for the radio it follows: the vehicle's deviation from a
// selected course to a VOR, a localizer and glide slope, or a GPS waypoint, and the radio a
// navigation-source selector names. The instruments draw; these only compute.
#pragma once

#include <cstdint>

class CBasicNavaid;
class CILS;
class CRadio;
class CVehicle;
struct SPosition;

// The TO/FROM state of an indication.
namespace navstate {
inline constexpr std::int32_t kNone = -1;
inline constexpr std::int32_t kFrom = 0;
inline constexpr std::int32_t kTo = 1;
inline constexpr std::int32_t kLocalizer = 2;
}  // namespace navstate

// Deviations lie in -1..1. A positive lateral deviation means the vehicle is right of the
// course (the course lies to its left, where the needle points); a positive glide-slope
// deviation that the glide path lies above (fly up).
struct SNavIndication {
    double distance = 0.0;  // feet
    double bearing = 0.0;   // radians, magnetic, to the station
    double radial = 0.0;    // radians, magnetic, from the station
    std::int32_t toFrom = navstate::kNone;
    double glideSlopeDeviation = 0.0;
    std::int32_t glideSlopeHidden = 1;
    double lateralDeviation = 0.0;
    // 0 while the lateral deviation is valid; -1 for a VOR abeam or a localizer out of range,
    // 1 for a localizer off its course.
    std::int32_t lateralFlag = 1;
};

// The receivers a course instrument may follow: 1 and 2 the navigation radios, -1 and -2 the
// GPS receivers of those unit numbers; none for any other selector.
CRadio* findRadioBySelector(const CVehicle* vehicle, std::int32_t selector);

// The indication for a course (whole degrees, magnetic by the navaid's own variation). Without
// a navaid nothing is computed. From a VOR: TO within 82.5 degrees of the course, FROM beyond
// 97.5, none in between, 10 degrees full scale. With a localizer: the angle off its course
// (front or back), 5 degrees full scale, within 45 degrees and 22 nm. A glide slope shows
// only with the localizer received, ahead along the localizer course and within 10 degrees
// of its path, 1.4 degrees full scale.
void computeNavIndication(const CVehicle& vehicle, CBasicNavaid* navaid, CILS* localizer, CBasicNavaid* glideSlope,
                          std::int32_t course, SNavIndication& out);

// The indication toward a waypoint. With a scale of 0 the course error decides as for a VOR;
// with a positive scale (feet) the deviation is the distance off the leg through the waypoint
// at the leg angle (degrees) over the scale.
void computeGpsIndication(const CVehicle& vehicle, const SPosition& waypoint, double legAngle, std::int32_t course,
                          double scale, SNavIndication& out);
