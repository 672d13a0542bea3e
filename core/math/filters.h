// Per-step filters and rate limiters; time steps are seconds.
#pragma once

#include <cmath>

#include "core/math/minmax.h"

namespace filterparts {

template <typename T>
inline T rateLimitStep(T target, T rate, T* value, T step) {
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
inline T lagStep(T target, T rate, T* value, T dt) {
    if (rate * dt >= T(1) || rate <= T(0)) {
        *value = target;
    } else {
        *value += dt * rate * (target - *value);
    }
    return *value;
}

}  // namespace filterparts

// Inline: a frame's parts call these some dozens of times, for a few instructions each.
// Per-step filters: each updates *value and returns it.
inline float lagFilter(float target, float rate, float* value, float dt) {
    return filterparts::lagStep(target, rate, value, dt);
}
inline double lagFilterDouble(double target, double rate, double* value, double dt) {
    return filterparts::lagStep(target, rate, value, dt);
}
double lagFilterAngle(double target, double rate, double* value, double dt);  // turns the shorter way
// The step of these two is dt * max(rate, dt).
inline float rateLimit(float target, float rate, float* value, float dt) {
    return filterparts::rateLimitStep(target, rate, value, dt * maxOf(rate, dt));
}
inline double rateLimitDouble(double target, double rate, double* value, double dt) {
    return filterparts::rateLimitStep(target, rate, value, dt * maxOf(rate, dt));
}
// The step of these two is rate * dt.
inline float rateLimitPlain(float target, float rate, float* value, float dt) {
    return filterparts::rateLimitStep(target, rate, value, rate * dt);
}
inline double rateLimitPlainDouble(double target, double rate, double* value, double dt) {
    return filterparts::rateLimitStep(target, rate, value, rate * dt);
}
