/*
 * Computes where the sun stands, how much light it gives and how far away it is, from a clock time
 * and the eye's place on the globe. setTime drives the work: setJulianDate first derives the
 * powers of T and the sidereal angle, then updatePositions runs updateSun, which reads both.
 * Angles are held in radians, while the series are summed in degrees and converted.
 */
#include "core/weather/sky.h"

#include <cmath>

#include "core/math/units.h"
#include "core/math/viewpoint.h"

CSkyDome skyDome;

namespace {

constexpr double kObliquity = 0.4090928154124478;  // 23.4392911 degrees
constexpr double kKilometresPerAstronomicalUnit = 149597900.0;

// Degrees brought into 0..360.
double reduceDegrees(double degrees) {
    // std::fmod keeps the sign of its argument, so -30 stays -30 here and becomes 330 in the next
    // line.
    const double r = std::fmod(degrees, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

}  // namespace

void CSkyDome::reset() {
    time_ = CQelTime();
    // Clearing the flag makes the next setTime compute everything, even if it brings the same time
    // and eye as before.
    placed_ = false;
}

void CSkyDome::setTime(const CQelTime& time) {
    SPosition eye;
    SViewPoint::getEye(eye);
    // The bodies move with the clock and the eye only: with neither changed they stay where
    // they stand (a paused flight, or where a caller placed them).
    if (placed_ && !time.isBefore(time_) && !time.isAfter(time_) && eye.equals(placedEye_)) return;
    time_ = time;
    placedEye_ = eye;
    placed_ = true;
    setJulianDate(time.julianDay());
    updatePositions();
}

void CSkyDome::readEye() {
    SPosition eye;
    SViewPoint::getEye(eye);
    eyeLatitude_ = eye.latitude * RADIANS_PER_ARCSEC;
    // West longitude runs the other way round the circle: 10 degrees east becomes 350 degrees.
    eyeWestLongitude_ = TWO_PI - eye.longitude.value * RADIANS_PER_ARCSEC;
}

void CSkyDome::setJulianDate(double julianDate) {
    julianDate_ = julianDate;
    // T counts Julian centuries of 36525 days from J2000.0, so it is 0 at 2451545.0 and negative
    // earlier.
    const double t = (julianDate - 2451545.0) / 36525.0;
    centuries_[0] = t;
    centuries_[1] = t * t;
    centuries_[2] = centuries_[1] * t;
    centuries_[3] = centuries_[2] * t;
    const double theta0 = 280.46061837 + 360.98564736629 * (julianDate - 2451545.0) + 0.000387933 * centuries_[1] -
                          centuries_[2] / 38710000.0;
    siderealAngle_ = reduceDegrees(theta0) * RADIANS_PER_DEGREE;
    readEye();
    eyeColatitude_ = UNITS_PI / 2.0 - eyeLatitude_;
    localSiderealAngle_ = siderealAngle_ - eyeWestLongitude_;
}

void CSkyDome::updatePositions() {
    readEye();
    updateSun();
    // The moon's place comes with the rest of the sky.
}

// The low-precision solar theory: the sun's apparent place, then its elevation and azimuth at
// the eye.
void CSkyDome::updateSun() {
    const double t = centuries_[0], t2 = centuries_[1], t3 = centuries_[2];
    const double m = (357.5291 + 35999.0503 * t - 0.0001559 * t2 - 0.00000048 * t3) * RADIANS_PER_DEGREE;
    const double centre = (1.9146 - 0.004817 * t - 0.000014 * t2) * std::sin(m) +
                          (0.019993 - 0.000101 * t) * std::sin(2.0 * m) + 0.00029 * std::sin(3.0 * m);
    const double lambda = reduceDegrees(280.46645 + 36000.76983 * t + 0.0003032 * t2 + centre) * RADIANS_PER_DEGREE;
    sunLongitude_ = lambda;
    // atan2 takes both parts to keep the quadrant; the result lies in -pi..pi, not 0..2 pi.
    sunRightAscension_ = std::atan2(std::cos(kObliquity) * std::sin(lambda), std::cos(lambda));
    sunDeclination_ = std::asin(std::sin(kObliquity) * std::sin(lambda));

    const double phi = eyeLatitude_, delta = sunDeclination_;
    const double h = siderealAngle_ - eyeWestLongitude_ - sunRightAscension_;
    // The atan2 angle is measured from south, and adding pi turns it to north. With h = 0 and the
    // sun south of the zenith it gives 0 + pi, due south.
    sunAzimuth_ = std::atan2(std::sin(h), std::cos(h) * std::sin(phi) - std::tan(delta) * std::cos(phi)) + UNITS_PI;
    sunElevation_ = std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(h));
    const double cosElevation = std::cos(sunElevation_);
    sunDirection_ = SVector(-std::sin(sunAzimuth_) * cosElevation, -std::sin(sunElevation_),
                            -std::cos(sunAzimuth_) * cosElevation);

    constexpr double kTenDegrees = 0.17453293;
    if (sunElevation_ >= kTenDegrees) {
        sunLightFactor_ = 1.0;
    } else if (sunElevation_ < -kTenDegrees) {
        sunLightFactor_ = 0.0;
    } else {
        // Nine times ten degrees is a quarter turn, so x runs from -pi/2 to pi/2 and the curve
        // meets 0 and 1 without a step. At 5 degrees x is pi/4 and the factor about 0.91.
        const double x = 9.0 * sunElevation_;
        sunLightFactor_ = 1.0 - ((UNITS_PI / 2.0 - std::sin(x) * std::cos(x)) - x) / UNITS_PI;
    }

    const double e = 0.016708617 - 0.000042037 * t - 0.0000001236 * t2;
    // The centre is still in degrees here, unlike m, and must be converted before the two are
    // added.
    const double trueAnomaly = m + centre * RADIANS_PER_DEGREE;
    sunDistance_ = 1.000001018 * (1.0 - e * e) / (1.0 + e * std::cos(trueAnomaly)) * kKilometresPerAstronomicalUnit;
}

void CSkyDome::setSun(double elevation, double azimuth) {
    sunElevation_ = elevation;
    sunAzimuth_ = azimuth;
}

void CSkyDome::setMoon(double elevation, double azimuth) {
    moonElevation_ = elevation;
    moonAzimuth_ = azimuth;
}
