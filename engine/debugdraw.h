// Debug drawing in the software 3D layer: the wireframe of an axis-aligned box of the current
// model frame, through the layer's vertex list and its depth-tested lines.
#pragma once
#include <cstdint>

// The twelve edges of the box between two corners in model units (1/256 ft), in the current
// line colour; the corners become vertices 0 to 7 of the vertex list (0 the low corner, 6 the
// high one).
void drawVertexBox(const std::int32_t low[3], const std::int32_t high[3]);

// The box between two corners in feet, its edges in the colour (-1 keeps the current one),
// the low corner labelled "min" and the high one "max" where they lie in the view.
void drawDebugBox(const double low[3], const double high[3], std::int32_t colour);
