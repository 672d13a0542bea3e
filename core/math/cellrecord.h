// One tile of a ground grid with its geometry, as the segment tests read it.
#pragma once
#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"

struct SCellRecord {
    std::int32_t column = 0;
    std::int32_t row = 0;  // (column ^ row) & 1 chooses the diagonal that splits the tile
    SPosition southWest;   // c0
    SPosition southEast;   // c1: differs from c0 in longitude
    SPosition northWest;   // c2: differs from c0 in latitude
    SPosition northEast;   // c3: the far corner
    SVector firstNormal;   // unit normals of the two triangles
    SVector secondNormal;
};
