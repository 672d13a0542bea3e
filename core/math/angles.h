// Angle wrapping. Angles are degrees unless radians are named.
#pragma once

double wrap360(double x);    // [0, 360)
float wrap360f(float x);     // [0, 360)
int wrap360i(int x);         // [0, 360)
double wrap180(double x);    // [-180, 180)
float wrap180f(float x);     // [-180, 180)
double wrapPi(double x);     // radians, [-pi, pi]; more than ten turns is fatal
double wrapTwoPi(double x);  // radians, [0, 2 pi]; more than ten turns is fatal
