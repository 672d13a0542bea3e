// The full textures of half globe tiles: composed from their cells' ground-type art at 16
// texels a cell, coastline cells cut to water by their ground areas.
#pragma once
#include <cstdint>
#include <functional>

// Where a cell's row line, from its west edge (0) to its east edge (1), crosses the coastline:
// the fractions in ascending order with 1.0 last, into out (room entries); their count.
using CellRowCrossings = std::function<int(double height, float* out, int room)>;

// Cells of 16 x 16 texels and their rows' height in the cell's own units (arc-seconds).
constexpr int kFullTextureCell = 16;
constexpr double kCellUnits = 79.10144;

// Water over the cell outside the coastline: on each row, bottom up, the spans [0, c1),
// [c2, c3), ... of the crossings. Both buffers are 16 x 16 ARGB at their strides.
void cutCellToWater(std::uint32_t* cell, int stride, const std::uint32_t* water, int waterStride,
                    const CellRowCrossings& crossings);
