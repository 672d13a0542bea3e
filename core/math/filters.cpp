#include "core/math/filters.h"

#include <cmath>

#include "core/math/angles.h"
#include "core/math/minmax.h"

namespace {

template <typename T>
T rateLimitStep(T target, T rate, T* value, T step) {
    if (rate <= T(0)) {
        *value = target;
        return *value;
    }
    const T diff = target - *value;
    const T limit = std::fabs(step);
    if (std::fabs(diff) < limit) {
        *value = target;
    } else if (diff > limit) {
        *value += limit;
    } else if (diff < -limit) {
        *value -= limit;
    } else {
        *value += diff;
    }
    return *value;
}

template <typename T>
T lagStep(T target, T rate, T* value, T dt) {
    if (rate * dt >= T(1) || rate <= T(0)) {
        *value = target;
    } else {
        *value += dt * rate * (target - *value);
    }
    return *value;
}

}  // namespace

float lagFilter(float target, float rate, float* value, float dt) { return lagStep(target, rate, value, dt); }

double lagFilterDouble(double target, double rate, double* value, double dt) {
    return lagStep(target, rate, value, dt);
}

double lagFilterAngle(double target, double rate, double* value, double dt) {
    if (rate * dt >= 1.0 || rate <= 0.0) {
        *value = wrap360(target);
    } else {
        *value = wrap360(*value + dt * rate * wrap180(target - *value));
    }
    return *value;
}

float rateLimit(float target, float rate, float* value, float dt) {
    return rateLimitStep(target, rate, value, dt * maxOf(rate, dt));
}

double rateLimitDouble(double target, double rate, double* value, double dt) {
    return rateLimitStep(target, rate, value, dt * maxOf(rate, dt));
}

float rateLimitPlain(float target, float rate, float* value, float dt) {
    return rateLimitStep(target, rate, value, rate * dt);
}

double rateLimitPlainDouble(double target, double rate, double* value, double dt) {
    return rateLimitStep(target, rate, value, rate * dt);
}
