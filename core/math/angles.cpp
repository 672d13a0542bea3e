#include "core/math/angles.h"

#include <cmath>

#include "core/math/units.h"
#include "support/gtfo.h"

int wrap360i(int x) {
    if (x > 360) {
        x %= 360;
    } else if (x < 0) {
        x = x % 360 + 360;
    }
    return x == 360 ? 0 : x;
}

double wrap180(double x) { return wrap360(x + 180.0) - 180.0; }

float wrap180f(float x) { return wrap360f(x + 180.0f) - 180.0f; }

namespace {

// Steps of one turn into [0, 2 pi]; an angle beyond ten turns means something upstream is
// broken, and stepping it down would take ages.
double wrapShifted(double a) {
    if (std::fabs(a) > 10.0 * TWO_PI) {
        GTFO("Angle %f is too big!", a);
        return std::isfinite(a) ? std::fmod(a, TWO_PI) + (a < 0.0 ? TWO_PI : 0.0) : 0.0;
    }
    while (a > TWO_PI) a -= TWO_PI;
    while (a < 0.0) a += TWO_PI;
    return a;
}

}  // namespace

double wrapPi(double x) { return wrapShifted(x + UNITS_PI) - UNITS_PI; }

double wrapTwoPi(double x) { return wrapShifted(x); }
