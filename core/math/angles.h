// Angle wrapping. Angles are degrees unless radians are named.
#pragma once

#include <cmath>

inline double wrap360(double x);  // [0, 360)
inline float wrap360f(float x);   // [0, 360)
int wrap360i(int x);              // [0, 360)
double wrap180(double x);         // [-180, 180)
float wrap180f(float x);          // [-180, 180)
double wrapPi(double x);          // radians, [-pi, pi]; more than ten turns is fatal
double wrapTwoPi(double x);       // radians, [0, 2 pi]; more than ten turns is fatal

// Inline: a frame wraps a few headings, each for a handful of instructions.
inline double wrap360(double x) {
    if (x > 360.0) {
        x = x - std::trunc(x / 360.0) * 360.0;
    } else if (x < 0.0) {
        x = x - std::trunc(x / 360.0) * 360.0 + 360.0;
    }
    return x == 360.0 ? 0.0 : x;
}

inline float wrap360f(float x) {
    if (x > 360.0f) {
        x = x - std::trunc(x / 360.0f) * 360.0f;
    } else if (x < 0.0f) {
        x = x - std::trunc(x / 360.0f) * 360.0f + 360.0f;
    }
    return x == 360.0f ? 0.0f : x;
}
