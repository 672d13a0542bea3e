// Angle wrapping. Angles are degrees unless radians are named.
#pragma once

#include <cmath>

int wrap360i(int x);              // [0, 360)
double wrap180(double x);         // [-180, 180)
float wrap180f(float x);          // [-180, 180)
double wrapPi(double x);          // radians, [-pi, pi]; more than ten turns is fatal
double wrapTwoPi(double x);       // radians, [0, 2 pi]; more than ten turns is fatal

// Inline: a frame wraps a few headings, each for a handful of instructions.
template <class T>
inline T wrapTo360(T x) {
    const T turn = 360;
    if (x > turn) {
        x = x - std::trunc(x / turn) * turn;
    } else if (x < 0) {
        x = x - std::trunc(x / turn) * turn + turn;
    }
    return x == turn ? T(0) : x;
}
inline double wrap360(double x) { return wrapTo360(x); }  // [0, 360)
inline float wrap360f(float x) { return wrapTo360(x); }    // [0, 360)
