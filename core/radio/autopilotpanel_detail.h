// What the autopilot panel's files share among themselves.
#pragma once
#include <cstdint>

#include "core/math/units.h"

inline constexpr double kPanelFpsPerKnot = 1.689;
// The panel's display, capture and alerter timers all run for this long.
inline constexpr float kPanelTargetHoldSeconds = 2.0f;

inline double panelRadians(double degrees) { return degrees * RADIANS_PER_DEGREE; }

// Truncated toward zero to a multiple of `step`.
inline std::int32_t panelTruncateTo(std::int32_t value, std::int32_t step) { return value / step * step; }
