#include "core/math/position.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/math/simutil.h"
#include "support/stringsb.h"

namespace {
constexpr double kTurn = 1296000.0;
constexpr double kHalfTurn = 648000.0;
constexpr double kStoreLimit = 233280000.0;  // 180 turns

// Brings a huge or non-finite value near the range first, so the stepping loops end quickly.
double reduceForStepping(double value) {
    if (std::fabs(value) > kStoreLimit) return std::fmod(value, kTurn);  // NaN for infinities
    return value;
}
}  // namespace

double wrapFarLongitudeArcsec(double value) {
    if (value > kStoreLimit || value < -kStoreLimit || std::isnan(value)) return 222.0;
    while (value > kTurn) value -= kTurn;
    while (value < 0.0) value += kTurn;
    return value;
}

double wrapFarLongitude(double value) {
    value = reduceForStepping(value);
    while (value > kHalfTurn) value -= kTurn;
    while (value < -kHalfTurn) value += kTurn;
    return value;
}

double wrapLongitudeArcsecPositive(double value) {
    value = reduceForStepping(value);
    while (value > kTurn) value -= kTurn;
    while (value < 0.0) value += kTurn;
    return value;
}

SPosition makePosition(double latitude, double longitude, double altitude) {
    SPosition p;
    p.latitude = latitude;
    p.longitude = longitude;
    p.altitude = altitude;
    p.reserved = 0;
    return p;
}

void SPosition::setFromTile(unsigned column, unsigned row) {
    latitude = (90.0 - row * 0.703125) * 3600.0;
    longitude = column * 3600.0 * 1.40625;
    altitude = 0.0;
}

void SPosition::setFromText(const StringSB& latitudeText, const StringSB& longitudeText, double altitudeFeet) {
    latitude = parseArcSeconds(latitudeText);
    longitude = parseArcSeconds(longitudeText);
    altitude = altitudeFeet;
}

namespace {
CNavigationWorld defaultNavigationWorld;
CNavigationWorld* installedNavigationWorld = nullptr;
}  // namespace

CNavigationWorld* setNavigationWorld(CNavigationWorld* world) {
    CNavigationWorld* const previous = installedNavigationWorld;
    installedNavigationWorld = world;
    return previous;
}

CNavigationWorld& navigationWorld() {
    return installedNavigationWorld ? *installedNavigationWorld : defaultNavigationWorld;
}

double SPosition::magneticVariation() const { return navigationWorld().magneticVariation(*this); }

double greatCircleDistance(const SPosition& a, const SPosition& b) {
    if (a.equals(b)) return 0.0;
    const double latA = a.latitude * RADIANS_PER_ARCSEC;
    const double latB = b.latitude * RADIANS_PER_ARCSEC;
    // The stored longitudes, unwrapped: the half-angle sine squared does not need it.
    const double dLon = (a.longitude.value - b.longitude.value) * RADIANS_PER_ARCSEC;
    const double sLat = std::sin((latA - latB) * 0.5);
    const double sLon = std::sin(dLon * 0.5);
    const double h = sLat * sLat + std::cos(latA) * std::cos(latB) * sLon * sLon;
    return 2.0 * safeAsin(safeSqrt(h)) * EARTH_RADIUS_FEET;
}

bool isWithinGreatCircleDistance(const SPosition& a, const SPosition& b, double feet) {
    // The half-angle sines are no larger than their angles and the cosines no larger than 1,
    // so sqrt(h) <= s = (|dLat| + |dLon|) / 2; for s below 0.1 the arc sine stays within 0.2 %
    // of s. One per cent over that bound still below the limit leaves the rounding far behind.
    const double sum =
        (std::fabs(a.latitude - b.latitude) + std::fabs(a.longitude.value - b.longitude.value)) * RADIANS_PER_ARCSEC;
    if (sum < 0.2 && sum * EARTH_RADIUS_FEET * 1.01 < feet) return true;
    return greatCircleDistance(a, b) < feet;
}

namespace {

constexpr double kPoleArcsec = 324000.0;

// Steps 3 and 4 of the course: the course for an angular distance d that is above 0.
double courseForDistance(const SPosition& from, const SPosition& to, double d) {
    // From a pole every way is south (north from the south pole). The ratio below would
    // divide rounding noise by a cosine that is almost 0 and give an arbitrary course.
    if (from.latitude >= kPoleArcsec) return safeAcos(-1.0);
    if (from.latitude <= -kPoleArcsec) return 0.0;
    const double latA = from.latitude * RADIANS_PER_ARCSEC;
    const double latB = to.latitude * RADIANS_PER_ARCSEC;
    const double w = (std::sin(latB) - std::sin(latA) * std::cos(d)) / (std::cos(latA) * std::sin(d));
    const double dLon = (to.longitude.value - from.longitude.value) * RADIANS_PER_ARCSEC;
    if (std::sin(dLon) > 0.0) return safeAcos(w);
    return TWO_PI - safeAcos(w);
}

}  // namespace

void SPosition::courseAndDistance(const SPosition& other, double& course, double& angularDistance) const {
    course = 0.0;
    angularDistance = 0.0;
    if (equals(other)) return;
    const double d = greatCircleDistance(*this, other) * RADIANS_PER_FOOT;
    if (!(d > 0.0)) return;
    course = courseForDistance(*this, other, d);
    angularDistance = d;
}

double SPosition::courseTo(const SPosition& other) const {
    double course, distance;
    courseAndDistance(other, course, distance);
    return course;
}

void SPosition::setFromCourseDistance(const SPosition& origin, double distanceFeet, double course) {
    if (!(distanceFeet > 0.0)) {
        copyPosition(*this, origin);
        return;
    }
    const double d = distanceFeet * RADIANS_PER_FOOT;
    const double lat1 = origin.latitude * RADIANS_PER_ARCSEC;
    const double lon1 = origin.longitude.value * RADIANS_PER_ARCSEC;
    const double sinD = std::sin(d), cosD = std::cos(d);
    const double sinLat1 = std::sin(lat1), cosLat1 = std::cos(lat1);
    const double sinC = std::sin(course), cosC = std::cos(course);
    const double lat2 = safeAsin(sinLat1 * cosD + cosLat1 * sinD * cosC);
    // The longitude change from its east and north parts (both scaled by the cosine of the
    // origin's latitude, which is left out): an arc sine of the east part alone cannot tell
    // whether the path has passed the top of its great circle, nor does it know a pole.
    const double lon2 = wrapPi(lon1 + fullAtan2(sinC * sinD, cosLat1 * cosD - sinLat1 * sinD * cosC));
    latitude = lat2 * ARCSEC_PER_RADIAN;
    longitude = lon2 * ARCSEC_PER_RADIAN;
    altitude = origin.altitude;
}

void SPosition::setFromPolar(const SPosition& origin, const SPolar& polar) {
    const double originAltitude = origin.altitude;
    setFromCourseDistance(origin, polar.radius, polar.heading);
    altitude = originAltitude - std::sin(polar.pitch) * polar.radius;
}

SPolar SPosition::polarTo(const SPosition& other) const {
    if (equals(other)) return {};
    const double g = greatCircleDistance(*this, other);
    if (!(g > 0.0)) return {};
    const double d = g * RADIANS_PER_FOOT;
    const double dh = other.altitude - altitude;
    return {safeSqrt(dh * dh + g * g), -mathAtan(dh / g), courseForDistance(*this, other, d)};
}

double latitudeCosine(double latitude) {
    struct Entry {
        double latitude, cosine;
    };
    // The last latitude asked first: a vehicle's points are placed from its CG one after another.
    thread_local Entry last = {std::numeric_limits<double>::quiet_NaN(), 0.0};
    if (last.latitude == latitude) return last.cosine;
    thread_local Entry cache[64] = {};
    thread_local bool filled = false;
    if (!filled) {
        for (Entry& e : cache) e.latitude = std::numeric_limits<double>::quiet_NaN();  // matches nothing
        filled = true;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &latitude, sizeof bits);
    Entry& e = cache[(bits ^ (bits >> 17) ^ (bits >> 31)) & 63];
    if (e.latitude != latitude) {
        e.latitude = latitude;
        e.cosine = std::cos(std::fabs(latitude) * RADIANS_PER_ARCSEC);
    }
    last = e;
    return e.cosine;
}

SVector subtractPosition(const SPosition& a, const SPosition& b) {
    SVector v;
    v.z = (a.latitude - b.latitude) * FEET_PER_LATITUDE_DEGREE / 3600.0;
    v.x = wrapLongitude(a.longitude.value - b.longitude.value) * FEET_PER_LONGITUDE_DEGREE / 3600.0 *
          latitudeCosine(b.latitude);
    v.y = a.altitude - b.altitude;
    return v;
}

SPosition SPosition::subtractVector(const SVector& v) const {
    SPosition r;
    r.latitude = latitude - v.z * 3600.0 * LATITUDE_DEGREES_PER_FOOT;
    r.longitude = longitude.value -
                  LONGITUDE_DEGREES_PER_FOOT * (v.x / latitudeCosine(latitude)) * 3600.0;
    r.altitude = altitude - v.y;
    r.reserved = 0;
    return r;
}

bool SPosition::isNear(const SPosition& other, double range) const {
    const double dLat = std::fabs(latitude - other.latitude);
    const double dLon = std::fabs(wrapLongitude(longitude.value - other.longitude.value));
    // Written so that a difference that is not a number counts as near.
    return !(dLat >= range) && !(dLon >= range);
}

bool isInsideBox(const SPosition& p, const SPosition& sw, const SPosition& ne) {
    return sw.latitude <= p.latitude && p.latitude <= ne.latitude &&
           wrapLongitude(p.longitude.value - sw.longitude.value) >= 0.0 &&
           wrapLongitude(ne.longitude.value - p.longitude.value) >= 0.0;
}

bool isRectangleInsideBox(const SPosition& a, const SPosition& b, const SPosition& sw, const SPosition& ne) {
    const SPosition corners[4] = {
        makePosition(a.latitude, a.longitude.value, 0.0), makePosition(a.latitude, b.longitude.value, 0.0),
        makePosition(b.latitude, b.longitude.value, 0.0), makePosition(b.latitude, a.longitude.value, 0.0)};
    for (const SPosition& c : corners)
        if (!isInsideBox(c, sw, ne)) return false;
    return true;
}

namespace {

// Degrees, minutes and decimal seconds, with or without the hemisphere letter: "45 30'15.5N"
// or "45-30-15.5N". Without the letter for the positive hemisphere the value is negative.
double parseAngleText(const char* text, char positiveLetter) {
    if (text == nullptr) return 0.0;
    char work[32];  // longer texts are cut: no coordinate text needs more
    std::snprintf(work, sizeof work, "%s", text);
    char* rest = work;
    while (*rest == ' ') ++rest;
    double result = 0.0;
    char* cut = std::strchr(rest, '-');
    if (cut == nullptr) cut = std::strchr(rest, ' ');
    if (cut != nullptr) {
        *cut = '\0';
        result = std::atoi(rest) * 3600.0;
        rest = cut + 1;
    }
    cut = std::strchr(rest, '-');
    if (cut == nullptr) cut = std::strchr(rest, '\'');
    if (cut != nullptr) {
        *cut = '\0';
        result += std::atoi(rest) * 60.0;
        rest = cut + 1;
    }
    std::size_t len = std::strlen(rest);
    if (len == 0) return result;
    const char letter = rest[len - 1];
    while (len > 0 && (rest[len - 1] < '0' || rest[len - 1] > '9')) rest[--len] = '\0';
    result += std::strtod(rest, nullptr);
    return letter == positiveLetter ? result : -result;
}

}  // namespace

double parseLatitude(const char* text) { return parseAngleText(text, 'N'); }

double parseLongitude(const char* text) { return parseAngleText(text, 'E'); }

double parseArcSeconds(const StringSB& text) {
    StringList tokens;
    text.splitInto(tokens);
    const std::uint32_t n = tokens.count();
    double result = 0.0;
    if (n >= 1) {
        result = tokens.at(1)->toInt() * 3600.0;
        if (n >= 2) {
            result += tokens.at(2)->toInt() * 60.0;
            if (n >= 3) result += tokens.at(3)->toDouble();
        }
    }
    if (n >= 4 && (*tokens.at(4) == "S" || *tokens.at(4) == "W")) result = -result;
    return result;
}

namespace {

void writeAngle(StringSB& out, int degrees, int minutes, int seconds, int hundredths, char hemisphere, bool shortForm,
                bool wideDegrees) {
    char text[64];
    if (shortForm) {
        std::snprintf(text, sizeof text, "%3d %02d'%02d%c", degrees, minutes, seconds, hemisphere);
    } else if (wideDegrees) {
        std::snprintf(text, sizeof text, "%3d %02d'%02d.%02d\"%c", degrees, minutes, seconds, hundredths, hemisphere);
    } else {
        std::snprintf(text, sizeof text, "%2d %02d'%02d.%02d\"%c", degrees, minutes, seconds, hundredths, hemisphere);
    }
    out.assignText(text);
}

}  // namespace

void formatLatitude(const SPosition& position, StringSB& out, bool shortForm) {
    double v = std::fabs(position.latitude) / 3600.0;
    // A latitude read from a file may be anything: keep the degrees within an int.
    if (!(v < 2147483647.0)) v = v == v ? 2147483647.0 : 0.0;
    const int degrees = static_cast<int>(v);
    const double m = (v - degrees) * 60.0;
    const int minutes = static_cast<int>(m);
    const double s = (m - minutes) * 60.0;
    const int seconds = static_cast<int>(s);
    const int hundredths = static_cast<int>((s - seconds) * 100.0);
    writeAngle(out, degrees, minutes, seconds, hundredths, position.latitude >= 0.0 ? 'N' : 'S', shortForm, false);
}

void formatLongitude(const SPosition& position, StringSB& out, bool shortForm) {
    double v = position.longitude.value / 3600.0;
    char hemisphere = 'E';  // 180 itself is east
    if (v > 180.0) {
        hemisphere = 'W';
        v = 360.0 - v;
    }
    const int degrees = static_cast<int>(v);
    const double m = (v - degrees) * 60.0;
    const int minutes = static_cast<int>(m);
    const float s = static_cast<float>((m - minutes) * 60.0);  // the seconds are carried in single precision
    const int seconds = static_cast<int>(s);
    const int hundredths = static_cast<int>((s - static_cast<float>(seconds)) * 100.0f);
    writeAngle(out, degrees, minutes, seconds, hundredths, hemisphere, shortForm, true);
}
