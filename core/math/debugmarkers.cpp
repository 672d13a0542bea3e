/*
 * Draws a marker cross or a line by placing the model origin at a world position, transforming
 * ends into vertex entries 0 and 1 and drawing that pair. The colour is set before the pair is
 * drawn, and the model origin is left at the last position used.
 */
#include "core/math/debugmarkers.h"

#include <cmath>

#include "core/math/position.h"
#include "core/math/viewpoint.h"
#include "engine/colourdraw.h"
#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/layer3d.h"
#include "engine/renderer.h"

namespace {

void drawMarkerPair() {
    if (rendererActive) {
        drawThickLine3D(vertexList3D[0], vertexList3D[1], 0xB0);
    } else {
        refreshDrawColor();
        drawVertexLine(0, 1);
    }
}

}  // namespace

void drawMarker3D(const SPosition& position, float size, int colour, bool pulse) {
    SViewPoint::setModelOrigin(position);
    const int index = pulse ? pulsingColor(colour & 0xFF) : colour;
    setDrawColor(-index);
    // The vertices are in 1/256 ft, so a size of 2 gives arms of 512 units each way.
    const auto s = static_cast<std::int32_t>(std::lround(size * 256.0));
    const std::int32_t ends[2][2][3] = {{{0, 0, -s}, {0, 0, s}}, {{-s, 0, 0}, {s, 0, 0}}};
    for (const auto& pair : ends) {
        transformVertex(0, pair[0]);
        transformVertex(1, pair[1]);
        drawMarkerPair();
    }
}

void drawLine3D(const SPosition& a, const SPosition& b, std::uint32_t colour) {
    const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, bl = colour & 0xFF;
    // quickMap is indexed by five bits each of red, green and blue; white gives 31, 31, 31, or
    // entry 32767.
    setDrawColor(-static_cast<int>(quickMap[((r >> 3) << 10) | ((g >> 3) << 5) | (bl >> 3)]));
    const std::int32_t origin[3] = {0, 0, 0};
    // Each end is the local origin under its own model origin, so the origin must be moved between
    // the two transforms.
    SViewPoint::setModelOrigin(a);
    transformVertex(0, origin);
    SViewPoint::setModelOrigin(b);
    transformVertex(1, origin);
    drawMarkerPair();
}
