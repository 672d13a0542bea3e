// Places on the spherical earth: latitude and longitude in arc-seconds (1,296,000 to the
// turn), altitude in feet. One nautical mile is 6076 ft and one arc-minute of a great circle.
// A vector added to or taken from a position is in feet in the position's local frame
// (x east, y up, z north).
#pragma once
#include <cstdint>

#include "core/math/polar.h"
#include "core/math/units_distance.h"
#include "core/math/vector.h"

class CQelTime;
class StringSB;

// A longitude that keeps itself in [0, 1,296,000] on every store. Beyond 180 turns, or not a
// number, it becomes 222: a recognisable value rather than a silent 0.
struct SLongitude {
    double value = 0.0;

    SLongitude() = default;
    SLongitude(double arcsec) { *this = arcsec; }
    inline SLongitude& operator=(double arcsec);
    operator double() const { return value; }

    SLongitude add(const SLongitude& other) const { return SLongitude(value + other.value); }
    SLongitude subtract(const SLongitude& other) const { return SLongitude(value - other.value); }
    void normalize() { *this = value; }
};

// The wraps of values outside the ranges they keep as they are.
double wrapFarLongitudeArcsec(double value);
double wrapFarLongitude(double value);
// The store rule.
inline double wrapLongitudeArcsec(double value) {
    return value >= 0.0 && value <= 1296000.0 ? value : wrapFarLongitudeArcsec(value);
}
// A signed difference into [-648,000, 648,000].
inline double wrapLongitude(double value) {
    return value >= -648000.0 && value <= 648000.0 ? value : wrapFarLongitude(value);
}
inline SLongitude& SLongitude::operator=(double arcsec) {
    value = wrapLongitudeArcsec(arcsec);
    return *this;
}
double wrapLongitudeArcsecPositive(double value);  // into [0, 1,296,000], without the 222 guard

struct SPosition {
    double latitude = 0.0;  // arc-seconds, north positive; never wrapped
    SLongitude longitude;   // arc-seconds east
    double altitude = 0.0;  // feet
    std::int32_t reserved = 0;

    void setFromTile(unsigned column, unsigned row);
    void setFromText(const StringSB& latitudeText, const StringSB& longitudeText, double altitudeFeet);
    bool equals(const SPosition& o) const {
        return latitude == o.latitude && longitude.value == o.longitude.value && altitude == o.altitude;
    }
    bool differs(const SPosition& o) const { return !equals(o); }
    bool isSet() const { return latitude != 0.0 || longitude.value != 0.0; }
    double magneticVariation() const;  // from the installed magnetic model

    // Initial true course in (0, 2 pi] and angular distance in radians; due north gives 2 pi.
    // From the north pole the course is pi, from the south pole 0.
    void courseAndDistance(const SPosition& other, double& course, double& angularDistance) const;
    double courseTo(const SPosition& other) const;
    void setFromCourseDistance(const SPosition& origin, double distanceFeet, double course);
    void setFromPolar(const SPosition& origin, const SPolar& polar);
    SPolar polarTo(const SPosition& other) const;
    SPosition subtractVector(const SVector& v) const;
    bool isNear(const SPosition& other, double rangeArcsec) const;
};
static_assert(sizeof(SPosition) == 32);

SPosition makePosition(double latitude, double longitude, double altitude);
// Copies latitude, longitude and altitude; the target's reserved word stays.
inline void copyPosition(SPosition& target, const SPosition& source) {
    target.latitude = source.latitude;
    target.longitude.value = source.longitude.value;
    target.altitude = source.altitude;
}

double greatCircleDistance(const SPosition& a, const SPosition& b);  // feet
// greatCircleDistance(a, b) < feet, without the trigonometry where the two places' arc-second
// offsets alone show them nearer.
bool isWithinGreatCircleDistance(const SPosition& a, const SPosition& b, double feet);
// cos(|latitude|) of a latitude in arc-seconds: the east-west scale of a foot there. The last
// few latitudes asked for are remembered (an airframe's points share the centre's).
double latitudeCosine(double latitude);
SVector subtractPosition(const SPosition& a, const SPosition& b);    // from b to a, in b's frame
// Inline: the flight model places a point from its vehicle's centre several times a sub-step.
inline SPosition addVector(const SPosition& p, const SVector& v) {
    SPosition r;
    r.latitude = p.latitude + v.z * 3600.0 * LATITUDE_DEGREES_PER_FOOT;
    const SLongitude offset = LONGITUDE_DEGREES_PER_FOOT * (v.x / latitudeCosine(p.latitude)) * 3600.0;
    r.longitude = p.longitude.value + offset.value;
    r.altitude = p.altitude + v.y;
    r.reserved = 0;
    return r;
}
bool isInsideBox(const SPosition& p, const SPosition& southWest, const SPosition& northEast);
bool isRectangleInsideBox(const SPosition& a, const SPosition& b, const SPosition& southWest,
                          const SPosition& northEast);

// 45 30'15.25"N (long) or  45 30'15N (short); every part truncated, never rounded.
void formatLatitude(const SPosition& position, StringSB& out, bool shortForm);
void formatLongitude(const SPosition& position, StringSB& out, bool shortForm);
double parseLatitude(const char* text);
double parseLongitude(const char* text);
// Tokens: degrees, minutes, decimal seconds and an optional "S" or "W".
double parseArcSeconds(const StringSB& text);

// What the positions' magnetic variation reaches above the math: the navigation database's
// magnetic model, which SPosition::magneticVariation forwards to, and the date the model is
// evaluated on, the situation's. The program fills it; this default knows neither: the
// variation is 0 and there is no date (the model keeps its own epoch).
class CNavigationWorld {
public:
    virtual ~CNavigationWorld() = default;
    // Degrees east positive.
    virtual double magneticVariation(const SPosition& position) {
        (void)position;
        return 0.0;
    }
    // False without a date.
    virtual bool magneticDate(CQelTime& date) {
        (void)date;
        return false;
    }
};
// Returns the previous world; null puts the default back.
CNavigationWorld* setNavigationWorld(CNavigationWorld* world);
CNavigationWorld& navigationWorld();
