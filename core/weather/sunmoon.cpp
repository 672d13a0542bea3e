// The sun and the moon: their places for the clock and the eye (the low-precision solar
// theory and an abridged lunar theory), the moon's phase, both bodies drawn on the dome,
// and the day's sunrise and sunset.
#include <algorithm>
#include <cmath>

#include "core/math/units.h"
#include "core/math/viewpoint.h"
#include "core/weather/domesky.h"
#include "engine/mini3d.h"

namespace {

// Turns a clock time and the eye's position into places for the sun and moon, draws both and
// answers hit tests on them. The Julian date gives powers of the century count and the sidereal
// angle; these give ecliptic coordinates, then right ascension and declination, then azimuth and
// elevation, which orient the quads. The sun has to be worked out before the moon, whose phase
// needs the sun's coordinates and distance. Hit tests use the rectangles left by the last drawing.
// Sunrise and sunset share the solar theory and sidereal time but touch no state of the dome.
constexpr double kObliquity = 0.4090928154124478;  // 23.4392911 degrees
// The same angle as kObliquity, so the two must change together.
constexpr double kObliquityDegrees = 23.4392911;
constexpr double kKilometresPerAstronomicalUnit = 149597900.0;
// Radians. Ties in with the factor 9 in sunLightFactorAt, which stretches ten degrees to a quarter
// turn.
constexpr double kTenDegrees = 0.17453293;

double reduceDegrees(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
    return r < 0.0 ? r + 360.0 : r;
}

double sinDegrees(double d) { return std::sin(d * RADIANS_PER_DEGREE); }
double cosDegrees(double d) { return std::cos(d * RADIANS_PER_DEGREE); }

// The sun's mean anomaly and equation of centre (degrees) for centuries since J2000.0.
struct SSolarTheory {
    double anomaly = 0.0;
    double centre = 0.0;
    double longitude = 0.0;  // apparent, degrees 0..360
    explicit SSolarTheory(double t) {
        const double t2 = t * t;
        anomaly = 357.5291 + 35999.0503 * t - 0.0001559 * t2 - 0.00000048 * t2 * t;
        const double m = anomaly * RADIANS_PER_DEGREE;
        // The centre is what the elliptical orbit adds to uniform motion, under two degrees. At t
        // = 0 the anomaly is 357.5291, the centre about -0.084, and the longitude 280.46645 -
        // 0.084 = 280.38 degrees.
        centre = (1.9146 - 0.004817 * t - 0.000014 * t2) * std::sin(m) + (0.019993 - 0.000101 * t) * std::sin(2.0 * m) +
                 0.00029 * std::sin(3.0 * m);
        longitude = reduceDegrees(280.46645 + 36000.76983 * t + 0.0003032 * t2 + centre);
    }
};

// Right ascension and declination (radians) of an ecliptic longitude with no latitude.
void solarEquatorial(double longitude, double& alpha, double& delta) {
    // atan2 keeps the quadrant, with alpha in -pi..pi. A longitude of 90 degrees gives alpha 90
    // and delta 23.44 degrees, the obliquity itself.
    alpha = std::atan2(std::cos(kObliquity) * std::sin(longitude), std::cos(longitude));
    delta = std::asin(std::sin(kObliquity) * std::sin(longitude));
}

// Azimuth from north through east and elevation of a body at the eye.
void horizontal(double hourAngle, double delta, double latitude, double& azimuth, double& elevation) {
    // The arctangent counts from south towards west; adding pi makes it count from north. With
    // hour angle 0, declination 0 and latitude 45 degrees it is 0, so the azimuth is pi, due
    // south, and the elevation 45 degrees.
    azimuth = std::atan2(std::sin(hourAngle),
                         std::cos(hourAngle) * std::sin(latitude) - std::tan(delta) * std::cos(latitude)) +
              UNITS_PI;
    elevation =
        std::asin(std::sin(latitude) * std::sin(delta) + std::cos(latitude) * std::cos(delta) * std::cos(hourAngle));
}

// The first rows of the lunar periodic terms: multipliers of D, M, M', F and the sums'
// coefficients (longitude 1e-6 degree, distance 1e-3 km; latitude 1e-6 degree).
struct SLunarTerm {
    int d, m, mPrime, f;
    double first, second;
};
constexpr SLunarTerm kLongitudeTerms[14] = {
    {0, 0, 1, 0, 6288774, -20905355}, {2, 0, -1, 0, 1274027, -3699111}, {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},    {0, 1, 0, 0, -185116, 48888},     {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},     {2, -1, -1, 0, 57066, -152138},   {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},    {0, 1, -1, 0, -40923, -129620},   {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},     {2, 0, 0, -2, 15327, 10321},
};
constexpr SLunarTerm kLatitudeTerms[14] = {
    {0, 0, 0, 1, 5128122, 0}, {0, 0, 1, 1, 280602, 0},  {0, 0, 1, -1, 277693, 0}, {2, 0, 0, -1, 173237, 0},
    {2, 0, -1, 1, 55413, 0},  {2, 0, -1, -1, 46271, 0}, {2, 0, 0, 1, 32573, 0},   {0, 0, 2, 1, 17198, 0},
    {2, 0, 1, -1, 9266, 0},   {0, 0, 2, -1, 8822, 0},   {2, -1, 0, -1, 8216, 0},  {2, 0, -2, -1, 4324, 0},
    {2, 0, 1, 1, 4200, 0},    {2, 1, 0, -1, -3359, 0},
};

// The first rows of the nutation series: multipliers of D, M, M', F, Omega, then the
// longitude's coefficient and its rate per century (0.0001 arc-second).
struct SNutationTerm {
    int d, m, mPrime, f, omega;
    double psi, psiRate;
};
constexpr SNutationTerm kNutationTerms[14] = {
    {0, 0, 0, 0, 1, -171996, -174.2}, {-2, 0, 0, 2, 2, -13187, -1.6}, {0, 0, 0, 2, 2, -2274, -0.2},
    {0, 0, 0, 0, 2, 2062, 0.2},       {0, 1, 0, 0, 0, 1426, -3.4},    {0, 0, 1, 0, 0, 712, 0.1},
    {-2, 1, 0, 2, 2, -517, 1.2},      {0, 0, 0, 2, 1, -386, -0.4},    {0, 0, 1, 2, 2, -301, 0.0},
    {-2, -1, 0, 2, 2, 217, -0.5},     {-2, 0, 1, 0, 0, -158, 0.0},    {-2, 0, 0, 2, 1, 129, 0.1},
    {0, 0, -1, 2, 2, 123, 0.0},       {2, 0, 0, 0, 0, 63, 0.0},
};

// The nutation in longitude, arc-seconds.
double nutationInLongitude(double t) {
    const double t2 = t * t, t3 = t2 * t;
    const double d = 297.85036 + 445267.111480 * t - 0.0019142 * t2 + t3 / 189474.0;
    const double m = 357.52772 + 35999.050340 * t - 0.0001603 * t2 - t3 / 300000.0;
    const double mPrime = 134.96298 + 477198.867398 * t + 0.0086972 * t2 + t3 / 56250.0;
    const double f = 93.27191 + 483202.017538 * t - 0.0036825 * t2 + t3 / 327270.0;
    const double omega = 125.04452 - 1934.136261 * t + 0.0020708 * t2 + t3 / 450000.0;
    double sum = 0.0;
    for (const SNutationTerm& n : kNutationTerms)
        sum += (n.psi + n.psiRate * t) * sinDegrees(n.d * d + n.m * m + n.mPrime * mPrime + n.f * f + n.omega * omega);
    // The table counts in 0.0001 arc-second: the leading coefficient -171996 stands for about
    // -17.2 arc-seconds.
    return sum * 0.0001;
}

}  // namespace

double meanSiderealDegrees(double julianDate) {
    const double t = (julianDate - 2451545.0) / 36525.0;
    // Degrees, not radians. At 2451545.0 the result is 280.46; a day later it is 281.45, because
    // the sky gains nearly one degree on the clock each day.
    return reduceDegrees(280.46061837 + 360.98564736629 * (julianDate - 2451545.0) + 0.000387933 * t * t -
                         t * t * t / 38710000.0);
}

float sunLightFactorAt(double elevation) {
    if (elevation >= kTenDegrees) return 1.0f;
    if (elevation < -kTenDegrees) return 0.0f;
    // Maps -10..10 degrees onto -90..90, so the curve meets both cut-offs without a jump: 0 at the
    // bottom, 0.5 on the horizon, 1 at the top. At 5 degrees x is pi/4 and the factor about 0.91.
    const double x = 9.0 * elevation;
    return static_cast<float>(1.0 - ((UNITS_PI / 2.0 - std::sin(x) * std::cos(x)) - x) / UNITS_PI);
}

int moonPhaseImage(double k, double brightLimb) {
    // Image 0 is the full disc and 8 the dark one, whichever side is lit. The other results are
    // 1..7 and 10..16; 9 is never returned, yet the picture table must reach index 16.
    if (k >= 0.9) return 0;
    if (k <= 0.01) return 8;
    // A positive limb angle means the sun lies west of the moon, so the moon is waxing. The limits
    // fall, and a thinner moon gets a higher index: k = 0.5 first exceeds 0.4 and gives 3.
    if (brightLimb > 0.0) {
        const double limits[6] = {0.7, 0.55, 0.4, 0.22, 0.1, 0.035};
        for (int i = 0; i < 6; ++i)
            if (k > limits[i]) return 1 + i;
        return 7;
    }
    // The waning side, which also takes an angle of exactly 0. Here the limits rise with the
    // index: k = 0.5 is not below 0.5 but is below 0.7, giving 15.
    const double limits[6] = {0.02, 0.035, 0.125, 0.3, 0.5, 0.7};
    for (int i = 0; i < 6; ++i)
        if (k < limits[i]) return 10 + i;
    return 16;
}

// ---- places ----

void CDomeSky::reset() {
    time_ = CQelTime();
    // Forces the next setTime to compute, even if it brings the same time and eye as before.
    placed_ = false;
}

void CDomeSky::setTime(const CQelTime& time) {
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

void CDomeSky::readEye() {
    SPosition eye;
    SViewPoint::getEye(eye);
    eyeLatitude_ = eye.latitude * RADIANS_PER_ARCSEC;
    // The formulas below take longitude positive to the west, in radians: 10 degrees east becomes
    // 350 degrees west.
    eyeWestLongitude_ = TWO_PI - eye.longitude.value * RADIANS_PER_ARCSEC;
}

void CDomeSky::setJulianDate(double julianDate) {
    julianDate_ = julianDate;
    const double t = (julianDate - 2451545.0) / 36525.0;
    // Powers one to four of the centuries since 2451545.0, kept for the polynomials of updateSun
    // and updateMoon. The index is one less than the power.
    centuries_[0] = t;
    centuries_[1] = t * t;
    centuries_[2] = centuries_[1] * t;
    centuries_[3] = centuries_[2] * t;
    siderealAngle_ = meanSiderealDegrees(julianDate) * RADIANS_PER_DEGREE;
    readEye();
    // The colatitude and local sidereal angle are refreshed here and not in updatePositions, so
    // they belong to the eye as it stood at the last setJulianDate.
    eyeColatitude_ = UNITS_PI / 2.0 - eyeLatitude_;
    localSiderealAngle_ = siderealAngle_ - eyeWestLongitude_;
}

void CDomeSky::updatePositions() {
    readEye();
    // The sun goes first: updateMoon reads its right ascension, declination and distance to find
    // the moon's phase.
    updateSun();
    updateMoon();
}

void CDomeSky::updateSun() {
    const double t = centuries_[0], t2 = centuries_[1];
    const SSolarTheory sun(t);
    sunLongitude_ = sun.longitude * RADIANS_PER_DEGREE;
    solarEquatorial(sunLongitude_, sunRightAscension_, sunDeclination_);
    // The hour angle is not reduced to one turn; it goes into sines and cosines alone, where whole
    // turns make no difference.
    const double h = siderealAngle_ - eyeWestLongitude_ - sunRightAscension_;
    horizontal(h, sunDeclination_, eyeLatitude_, sunAzimuth_, sunElevation_);
    const double cosElevation = std::cos(sunElevation_);
    // Points from the sun towards the eye, the way its light travels, hence the minus signs. A sun
    // on the northern horizon gives (0, 0, -1).
    sunDirection_ =
        SVector(-std::sin(sunAzimuth_) * cosElevation, -std::sin(sunElevation_), -std::cos(sunAzimuth_) * cosElevation);
    sunLightFactor_ = sunLightFactorAt(sunElevation_);
    const double e = 0.016708617 - 0.000042037 * t - 0.0000001236 * t2;
    const double trueAnomaly = (sun.anomaly + sun.centre) * RADIANS_PER_DEGREE;
    // Distance on the ellipse, in kilometres. At t = 0 and a true anomaly of 0 it is about 0.9833
    // astronomical units, or 147.1 million kilometres.
    sunDistance_ = 1.000001018 * (1.0 - e * e) / (1.0 + e * std::cos(trueAnomaly)) * kKilometresPerAstronomicalUnit;
    // Comes last, when the sun's angles, direction and light factor agree; setSun keeps the same
    // order.
    computeZenith();
}

void CDomeSky::updateMoon() {
    const double t = centuries_[0], t2 = centuries_[1], t3 = centuries_[2], t4 = centuries_[3];
    // Five mean angles in degrees: the moon's longitude, its elongation from the sun, the sun's
    // anomaly, the moon's anomaly and the moon's distance from its node. The last four are the
    // arguments that the term tables multiply.
    const double lPrime =
        reduceDegrees(218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841.0 - t4 / 65194000.0);
    const double d =
        reduceDegrees(297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868.0 - t4 / 113065000.0);
    const double m = reduceDegrees(357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000.0);
    const double mPrime =
        reduceDegrees(134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699.0 - t4 / 14712000.0);
    const double f =
        reduceDegrees(93.2720950 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000.0 + t4 / 863310000.0);
    double sumL = 0.0, sumR = 0.0, sumB = 0.0;
    // One argument serves both sums: longitude goes with the sine and distance with the cosine of
    // the same angle.
    for (const SLunarTerm& term : kLongitudeTerms) {
        const double argument = (term.d * d + term.m * m + term.mPrime * mPrime + term.f * f) * RADIANS_PER_DEGREE;
        sumL += term.first * std::sin(argument);
        sumR += term.second * std::cos(argument);
    }
    for (const SLunarTerm& term : kLatitudeTerms)
        sumB += term.first * sinDegrees(term.d * d + term.m * m + term.mPrime * mPrime + term.f * f);
    moonLongitude_ = (lPrime + sumL * 1e-6) * RADIANS_PER_DEGREE;
    moonLatitude_ = sumB * 1e-6 * RADIANS_PER_DEGREE;
    // Metres, while sunDistance_ is in kilometres. The largest term alone, at its cosine of 1,
    // takes 20905 km off the mean 385000.56 km.
    moonDistance_ = (385000.56 + sumR / 1000.0) * 1000.0;

    const double lambda = moonLongitude_, beta = moonLatitude_;
    // The moon can stand about five degrees off the ecliptic, so latitude enters here; with beta =
    // 0 both formulas reduce to solarEquatorial.
    moonRightAscension_ =
        std::atan2(std::sin(lambda) * std::cos(kObliquity) - std::tan(beta) * std::sin(kObliquity), std::cos(lambda));
    moonDeclination_ =
        std::asin(std::sin(beta) * std::cos(kObliquity) + std::cos(beta) * std::sin(kObliquity) * std::sin(lambda));
    const double alpha = moonRightAscension_, delta = moonDeclination_;
    const double h = siderealAngle_ - eyeWestLongitude_ - alpha;
    horizontal(h, delta, eyeLatitude_, moonAzimuth_, moonElevation_);
    // The tilt between the moon's celestial north and the eye's vertical, which drawMoon uses to
    // roll the picture.
    moonParallactic_ =
        std::atan2(std::sin(h), std::tan(eyeLatitude_) * std::cos(delta) - std::sin(delta) * std::cos(h));

    const double alphaSun = sunRightAscension_, deltaSun = sunDeclination_;
    // The sign is turned so that a waxing moon gives a positive angle, the convention
    // moonPhaseImage tests for.
    moonBrightLimb_ = -std::atan2(
        std::cos(deltaSun) * std::sin(alphaSun - alpha),
        std::sin(deltaSun) * std::cos(delta) - std::cos(deltaSun) * std::sin(delta) * std::cos(alphaSun - alpha));
    // Rounding can carry the cosine slightly past 1 or -1, where acos would return NaN and spoil
    // the phase.
    const double elongation = std::acos(std::clamp(
        std::sin(deltaSun) * std::sin(delta) + std::cos(deltaSun) * std::cos(delta) * std::cos(alphaSun - alpha), -1.0,
        1.0));
    // Both distances must be in kilometres here. Opposite the sun the elongation is pi, the phase
    // angle 0 and the lit share 1; in line with the sun the second argument is negative, the angle
    // pi and the share 0.
    const double phaseAngle =
        std::atan2(sunDistance_ * std::sin(elongation), moonDistance_ / 1000.0 - sunDistance_ * std::cos(elongation));
    moonIlluminated_ = (1.0 + std::cos(phaseAngle)) / 2.0;
}

void CDomeSky::setSun(double elevation, double azimuth) {
    // Replaces the horizontal place and what follows from it. Right ascension, declination and
    // distance keep their values, so the moon's phase does not follow a sun placed by hand.
    sunElevation_ = elevation;
    sunAzimuth_ = azimuth;
    const double cosElevation = std::cos(elevation);
    sunDirection_ = SVector(-std::sin(azimuth) * cosElevation, -std::sin(elevation), -std::cos(azimuth) * cosElevation);
    sunLightFactor_ = sunLightFactorAt(elevation);
    computeZenith();
}

void CDomeSky::setMoon(double elevation, double azimuth) {
    // Phase, tilt and distance stay as updateMoon last left them.
    moonElevation_ = elevation;
    moonAzimuth_ = azimuth;
}

int CDomeSky::moonPhase() const { return moonPhaseImage(moonIlluminated_, moonBrightLimb_); }

bool CDomeSky::hitSun(int x, int y, double& distance) const {
    // Tests the rectangle of the last drawSun, so a hit reflects the view of that drawing. The
    // distance is in kilometres, and 0 on a miss.
    if (!sunRect_.contains(x, y)) {
        distance = 0.0;
        return false;
    }
    distance = sunDistance_;
    return true;
}

bool CDomeSky::hitMoon(int x, int y, double& distance) const {
    if (!moonRect_.contains(x, y)) {
        distance = 0.0;
        return false;
    }
    // Converted from metres, so that both hit tests report kilometres.
    distance = moonDistance_ / 1000.0;
    return true;
}

// ---- drawing ----

SScreenRect CDomeSky::projectedRect(float depth) {
    // Goes through the matrices current at the call, so the caller must push the body's
    // orientation first.
    const float corners[4][3] = {{-64, -64, depth}, {64, -64, depth}, {64, 64, depth}, {-64, 64, depth}};
    SClipVertex projected[4];
    int common = 0xFF;
    for (int k = 0; k < 4; ++k) common &= CMini3D::transformToEye(corners[k], projected[k]);
    SScreenRect r;
    // A bit left in common means all four corners lie beyond the same clipping plane and nothing
    // can show.
    if (common & 0xFF) return r;
    // Starts inside out, each edge at the opposite side of the viewport, so that the first corner
    // replaces it.
    float left = CMini3D::viewportRight, right = CMini3D::viewportLeft;
    float top = CMini3D::viewportBottom, bottom = CMini3D::viewportTop;
    for (const SClipVertex& p : projected) {
        if (p.outcode == 0) {
            const auto x = static_cast<float>(static_cast<int>(p.sx)), y = static_cast<float>(static_cast<int>(p.sy));
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            continue;
        }
        // A corner outside the view stretches the rectangle to the viewport's edge instead of
        // using its screen position. With two corners at x = 600 and two beyond the right edge of
        // a 0..639 view, the rectangle runs from 600 to 639.
        if (p.outcode & 1) right = std::max(right, CMini3D::viewportRight);
        if (p.outcode & 2) left = std::min(left, CMini3D::viewportLeft);
        if (p.outcode & 4) top = std::min(top, CMini3D::viewportTop);
        if (p.outcode & 8) bottom = std::max(bottom, CMini3D::viewportBottom);
    }
    r.x1 = static_cast<std::int32_t>(left);
    r.x2 = static_cast<std::int32_t>(right);
    r.y1 = static_cast<std::int32_t>(top);
    r.y2 = static_cast<std::int32_t>(bottom);
    // A body whose corners all truncate to one pixel column or row has no area and does not count
    // as visible.
    r.valid = static_cast<double>(r.x2 - r.x1) * (r.y2 - r.y1) > 0.0;
    return r;
}

namespace {

// A square of corners (+-64, +-64) at depth with the texture's square u0..u1, v0..v1.
void drawBodyQuad(float depth, float u0, float u1) {
    // The one range u0..u1 serves both texture axes, with the vertical one reversed: y = -64 takes
    // u1 and y = 64 takes u0.
    SLitVertex v[4] = {
        {-64, -64, depth, 0, 0xFF7F7F7Fu, 0, u0, u1},
        {64, -64, depth, 0, 0xFF7F7F7Fu, 0, u1, u1},
        {64, 64, depth, 0, 0xFF7F7F7Fu, 0, u1, u0},
        {-64, 64, depth, 0, 0xFF7F7F7Fu, 0, u0, u0},
    };
    static const std::uint16_t triangles[6] = {0, 2, 1, 0, 3, 2};
    CMini3D::drawPolyListD3DL(v, 4, triangles, 2);
}

}  // namespace

void CDomeSky::drawSun() {
    pushMini3DMatrix(0.0, sunAzimuth_, 0.0, 0.0, 0.0, 0.0);
    pushMini3DMatrix(-sunElevation_, 0.0, 0.0, 0.0, 0.0, 0.0);
    // Measured at depth 768 while the quad is drawn at 256, so the rectangle that hitSun tests
    // spans a third of the picture's width and height, around its centre.
    sunRect_ = projectedRect(8.0f * 96.0f);
    CMini3D::useTexture(sunTexture_, 0);
    CMini3D::setZBufferMode(0);
    CMini3D::enableBlending();
    CMini3D::disableFog();
    setMini3DDestBlend(1);
    drawBodyQuad(8.0f * 32.0f, 1.0f / 64.0f, 31.0f / 64.0f);
    popMini3DMatrix();
    popMini3DMatrix();
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
}

void CDomeSky::drawMoon() {
    pushMini3DMatrix(-moonElevation_, moonAzimuth_, 0.0, 0.0, 0.0, 0.0);
    // A second matrix rolls the picture about the line of sight after the first has turned it to
    // the moon's place. Each exit has to pop both.
    pushMini3DMatrix(0.0, 0.0, -moonParallactic_, 0.0, 0.0, 0.0);
    constexpr float depth = 40.0f * 64.0f;
    const SScreenRect rect = projectedRect(depth);
    // Stored before the early return, so that hitMoon does not keep the rectangle of an earlier
    // frame.
    moonRect_ = rect;
    if (!rect.valid) {
        popMini3DMatrix();
        popMini3DMatrix();
        return;
    }
    CMini3D::setZBufferMode(0);
    CMini3D::enableBlending();
    CMini3D::disableFog();
    // Against a dark sky a dark disc keeps the stars from shining through the moon's night side.
    if (skyLuminance(moonElevation_, moonAzimuth_) < 0.05) {
        setMini3DDestBlend(0);
        CMini3D::useTexture(moonBackground_, 0);
        drawBodyQuad(depth, 1.0f / 64.0f, 63.0f / 64.0f);
    }
    // The phase picture has the same depth and corners as the dark disc and lies exactly over it,
    // so the disc must be drawn first.
    setMini3DDestBlend(1);
    CMini3D::useTexture(moonPhases_[moonPhase()], 0);
    drawBodyQuad(depth, 1.0f / 64.0f, 63.0f / 64.0f);
    popMini3DMatrix();
    popMini3DMatrix();
    setMini3DDestBlend(0);
    CMini3D::disableBlending();
    CMini3D::setZBufferMode(192);
}

// ---- sunrise and sunset ----

namespace {

// Meeus's interpolation from three tabulated values at n (-1..1 around the middle one).
double interpolate3(double y1, double y2, double y3, double n) {
    const double a = y2 - y1, b = y3 - y2, c = b - a;
    // A parabola through the three values: n = -1, 0 and 1 return y1, y2 and y3. For 1, 4, 9 and n
    // = 0.5 it gives 4 + 0.25 * (8 + 1) = 6.25.
    return y2 + n / 2.0 * (a + b + n * c);
}

double intoUnit(double m) {
    m = std::fmod(m, 1.0);
    return m < 0.0 ? m + 1.0 : m;
}

// The time of the day (fraction 0..1, UT) the sun rises (rising true) or sets; false when
// it does neither.
bool sunEvent(const CQelTime& date, const SPosition& position, bool rising, CQelTime& out) {
    const double phi = position.latitude * RADIANS_PER_ARCSEC;
    const double westDegrees = (TWO_PI - position.longitude.value * RADIANS_PER_ARCSEC) / RADIANS_PER_DEGREE;
    CQelTime midnight = date;
    midnight.setTime(0, 0, 0, 0);
    const double jd0 = midnight.julianDay();
    const double t0 = (jd0 - 2451545.0) / 36525.0;
    // Sidereal time at 0h of the date, in degrees. The nutation is divided by 3600 because it
    // comes in arc-seconds; it moves the result by a few thousandths of a degree, about a second
    // of time.
    const double apparentSidereal =
        meanSiderealDegrees(jd0) + nutationInLongitude(t0) / 3600.0 * cosDegrees(kObliquityDegrees);
    double alpha[3], delta[3];
    // The sun at 0h of the day before, the day itself and the day after; index 1 is the day
    // itself.
    for (int k = 0; k < 3; ++k) {
        const SSolarTheory sun((jd0 - 1.0 + k - 2451545.0) / 36525.0);
        double a = 0.0, d = 0.0;
        solarEquatorial(sun.longitude * RADIANS_PER_DEGREE, a, d);
        alpha[k] = reduceDegrees(a / RADIANS_PER_DEGREE);
        delta[k] = d / RADIANS_PER_DEGREE;
    }
    // The interpolation needs the three right ascensions on one side of 0h.
    for (int k : {0, 2}) {
        // Near the March equinox the values might be 359.1, 0.0 and 0.9; the first becomes -0.9,
        // so the interpolation does not sweep through a whole turn.
        if (alpha[k] - alpha[1] > 180.0) alpha[k] -= 360.0;
        if (alpha[k] - alpha[1] < -180.0) alpha[k] += 360.0;
    }
    // Degrees for the sun's centre when its upper edge appears on the horizon: refraction and the
    // sun's half-width together lower it by 50 arc-minutes.
    constexpr double h0 = -0.8333;
    const double cosH0 =
        (sinDegrees(h0) - std::sin(phi) * sinDegrees(delta[1])) / (std::cos(phi) * cosDegrees(delta[1]));
    // Above 1 the sun stays below h0 all day, under -1 it stays above. The negated test also
    // catches NaN, and out is left untouched.
    if (!(cosH0 >= -1.0 && cosH0 <= 1.0)) return false;
    const double hourAngle0 = std::acos(cosH0) / RADIANS_PER_DEGREE;
    const double transit = (alpha[1] + westDegrees - apparentSidereal) / 360.0;
    // First estimate: the transit less or plus the half-day arc. An arc of 90 degrees puts the
    // event a quarter of a day from the transit.
    double m = intoUnit(rising ? transit - hourAngle0 / 360.0 : transit + hourAngle0 / 360.0);
    const double jd = jd0 - 2382148.0;
    // Seconds between the uniform time of the solar tables and the clock's time. For jd0 =
    // 2451544.5 it is about 102, moving n by 0.0012 day.
    const double deltaT = -15.0 + jd * jd / 41048480.0;
    const double n = m + deltaT / 86400.0;
    const double a = interpolate3(alpha[0], alpha[1], alpha[2], n);
    const double d = interpolate3(delta[0], delta[1], delta[2], n);
    const double hourAngle = apparentSidereal + 360.985647 * m - westDegrees - a;
    const double h = std::asin(std::sin(phi) * sinDegrees(d) + std::cos(phi) * cosDegrees(d) * cosDegrees(hourAngle)) /
                     RADIANS_PER_DEGREE;
    // One correction step: the altitude's miss divided by its rate of change. The result is not
    // wrapped again, so m may fall just outside 0..1 and the event on the neighbouring date.
    m += (h - h0) / (360.0 * cosDegrees(d) * std::cos(phi) * sinDegrees(hourAngle));
    out = midnight;
    const auto milliseconds = static_cast<std::int64_t>(std::llround(m * 86400000.0));
    SDuration step;
    step.seconds = static_cast<std::int32_t>(milliseconds / 1000);
    step.ms = static_cast<std::int32_t>(milliseconds % 1000);
    // Division truncates towards zero, so -1500 ms splits into -1 s and -500 ms; this turns it
    // into -2 s and +500 ms, keeping ms in 0..999.
    if (step.ms < 0) {
        step.ms += 1000;
        --step.seconds;
    }
    if (step.seconds >= 0) {
        out.addDuration(step);
    } else {
        SDuration back;
        // Negates the pair for the subtraction: -2 s and 500 ms become 1 s and 500 ms, again 1.5
        // seconds.
        back.seconds = -step.seconds - (step.ms ? 1 : 0);
        back.ms = step.ms ? 1000 - step.ms : 0;
        out.subtractDuration(back);
    }
    return true;
}

}  // namespace

bool sunriseTime(const CQelTime& date, const SPosition& position, CQelTime& out) {
    // Any time of day within the date gives the same answer, since sunEvent starts from its
    // midnight.
    return sunEvent(date, position, true, out);
}

bool sunsetTime(const CQelTime& date, const SPosition& position, CQelTime& out) {
    return sunEvent(date, position, false, out);
}
