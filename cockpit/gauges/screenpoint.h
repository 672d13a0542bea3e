// Gauge art is placed by sums of panel-file numbers (position, draw offset, picture offset,
// pivot), each of which may be anything an int holds. The sums are made wide, and a point this
// far from any frame buffer draws nothing, so the drawing routines never see one that could
// overflow their own arithmetic.
#pragma once

#include <cstdint>

inline constexpr std::int64_t kGaugeScreenReach = std::int64_t{1} << 24;

// True, with the point narrowed into (px, py), when it lies within reach of the screen.
inline bool gaugeScreenPoint(std::int64_t x, std::int64_t y, std::int32_t& px, std::int32_t& py) {
    if (x <= -kGaugeScreenReach || x >= kGaugeScreenReach || y <= -kGaugeScreenReach || y >= kGaugeScreenReach)
        return false;
    px = static_cast<std::int32_t>(x);
    py = static_cast<std::int32_t>(y);
    return true;
}
