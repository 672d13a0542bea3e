// Frames of a bitmap set drawn at positions summed from panel-file numbers.
#pragma once

#include <algorithm>
#include <cstdint>

#include "cockpit/gauges/screenpoint.h"
#include "engine/packedbitmap.h"

// Frame `index` with its corner at a wide position; nothing without frames or for an index
// outside the set.
inline void drawSetFrame(const CPackedBitmapSet& set, std::int64_t index, std::int64_t x, std::int64_t y) {
    std::int32_t sx = 0, sy = 0;
    if (!set.frames || index < 0 || index >= set.count || !gaugeScreenPoint(x, y, sx, sy)) return;
    set.frames[index].draw(sx, sy);
}

// The same with an index outside the set taken to its nearest frame: a subsystem's value is
// not bounded by the art's frame count.
inline void drawNearestSetFrame(const CPackedBitmapSet& set, std::int64_t index, std::int64_t x, std::int64_t y) {
    if (set.count <= 0) return;
    drawSetFrame(set, std::clamp<std::int64_t>(index, 0, set.count - 1), x, y);
}

// A picture with its corner at a wide position; nothing when it is empty.
inline void drawBitmapAt(const CPackedBitmap& bitmap, std::int64_t x, std::int64_t y) {
    std::int32_t sx = 0, sy = 0;
    if (!bitmap.isEmpty() && gaugeScreenPoint(x, y, sx, sy)) bitmap.draw(sx, sy);
}
