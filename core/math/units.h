// The simulator's conversion constants and the guarded math functions that never fail on
// arguments just outside their domain.
//
// Pi here is the literal 3.1415926535898, not the full double: every value derived from it
// carries that rounding, and stored data and tuned constants depend on it. Only fullAtan2,
// safeAcos and safeAsin answer with the library's full-precision pi.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/math/units_distance.h"

inline constexpr double UNITS_PI = 3.1415926535898;

inline constexpr double TWO_PI = UNITS_PI + UNITS_PI;
inline constexpr double RADIANS_PER_DEGREE = UNITS_PI * (1.0 / 180.0);
inline constexpr double DEGREES_PER_RADIAN = 180.0 / UNITS_PI;
inline constexpr double DEGREES_PER_ARCSEC = 1.0 / 3600.0;
inline constexpr double RADIANS_PER_ARCSEC = RADIANS_PER_DEGREE * DEGREES_PER_ARCSEC;
inline constexpr double ARCSEC_PER_RADIAN = 3600.0 * DEGREES_PER_RADIAN;
inline constexpr double FEET_PER_METER = 1.0 / 0.3048;
inline constexpr double KM_PER_FOOT = 0.3048 * 0.001;
inline constexpr double FEET_PER_KM = 1.0 / KM_PER_FOOT;
inline constexpr double KNOTS_PER_FPS = 1.0 / 1.689;  // 1.689 ft/s per knot, not 6076/3600
inline constexpr double MINUTES_PER_SECOND = 1.0 / 60.0;
inline constexpr double SIX_TENTHS = 60.0 * 0.01;
inline constexpr double ONE_OVER_TWO_PI = 1.0 / TWO_PI;
inline constexpr double MPH_PER_FPS = 1.0 / 1.4666666666666666;
inline constexpr double RADIANS_PER_FOOT = RADIANS_PER_DEGREE * (1.0 / 60.0) * (1.0 / 6076.0);
inline constexpr double EARTH_RADIUS_FEET = 6076.0 * 60.0 * DEGREES_PER_RADIAN;
inline constexpr double PSF_PER_INHG = 1.0 / 0.01414;
inline constexpr double ONE_144TH = 1.0 / 144.0;
inline constexpr double PSI_PER_INHG = ONE_144TH * PSF_PER_INHG;
inline constexpr double INHG_PER_PSI = 0.01414 * 144.0;
inline constexpr double BTU_PER_FOOT_POUND = 1.0 / 778.3;
inline constexpr double KMH_PER_FPS = KM_PER_FOOT * 3600.0;
inline constexpr double FPS_PER_KMH = 1.0 / KMH_PER_FPS;
inline constexpr double INHG_PER_HPA = 1.0 / 33.88;
inline constexpr double HPA_PER_INHG = 33.88;
inline constexpr double NM_PER_MILE = 5280.0 / 6076.0;
inline constexpr double MILES_PER_NM = 1.0 / NM_PER_MILE;
// Radians to and from the 16-bit angles of the drawing layers (65536 to the turn).
inline constexpr int ANGLE16_PER_RADIAN = static_cast<int>(32768.0 / UNITS_PI);
inline constexpr double RADIANS_PER_ANGLE16 = UNITS_PI * (1.0 / 32768.0);

inline double safeSqrt(double x) {
    if (!(x > 0.0)) return 0.0;
    return std::sqrt(x);
}

// atan2 with the axis cases pinned, so a zero vector or a value that is not a number still
// gives a definite angle.
inline double fullAtan2(double y, double x) {
    if (y == 0.0) {
        if (x < 0.0 || std::isnan(x)) return 4.0 * std::atan(1.0);
        return 0.0;
    }
    if (x == 0.0) {
        if (y > 0.0) return 2.0 * std::atan(1.0);
        if (y < 0.0) return -2.0 * std::atan(1.0);
    }
    return std::atan2(y, x);
}

inline double mathAtan(double x) { return std::atan(x); }

inline double safeAcos(double x) {
    if (x > 1.0) return std::acos(1.0);
    if (x < -1.0 || std::isnan(x)) return std::acos(-1.0);
    return std::acos(x);
}

inline double safeAsin(double x) {
    if (x > 1.0) return std::asin(1.0);
    if (x < -1.0 || std::isnan(x)) return std::asin(-1.0);
    return std::asin(x);
}

// Truncation toward zero into a 32-bit integer; values beyond the range saturate and a value
// that is not a number gives 0, where a bare cast would be undefined.
inline std::int32_t truncToInt32(double x) {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(x);
}
