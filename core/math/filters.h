// Per-step filters and rate limiters; time steps are seconds.
#pragma once

// Per-step filters: each updates *value and returns it.
float lagFilter(float target, float rate, float* value, float dt);
double lagFilterDouble(double target, double rate, double* value, double dt);
double lagFilterAngle(double target, double rate, double* value, double dt);  // turns the shorter way
// The step of these two is dt * max(rate, dt).
float rateLimit(float target, float rate, float* value, float dt);
double rateLimitDouble(double target, double rate, double* value, double dt);
// The step of these two is rate * dt.
float rateLimitPlain(float target, float rate, float* value, float dt);
double rateLimitPlainDouble(double target, double rate, double* value, double dt);
