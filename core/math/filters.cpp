/*
 * Moves an angle in degrees a fraction rate * dt of the way to its target, across north if
 * shorter.
 */
#include "core/math/filters.h"

#include <cmath>

#include "core/math/angles.h"

// From 350 toward 10 with rate * dt of 0.5, the difference wraps to 20 and the value becomes 360,
// stored as 0.
double lagFilterAngle(double target, double rate, double* value, double dt) {
    if (rate * dt >= 1.0 || rate <= 0.0) {
        *value = wrap360(target);
    } else {
        *value = wrap360(*value + dt * rate * wrap180(target - *value));
    }
    return *value;
}
