#include "core/math/viewpoint.h"
#include "editor/sceneryeditor.h"
#include "engine/mini3d.h"
#include "engine/vertex.h"

namespace {

SLitVertex lineVertex(const SVector& at, std::uint32_t colour) {
    SLitVertex v{};
    v.x = static_cast<float>(at.x);
    v.y = static_cast<float>(at.y);
    v.z = static_cast<float>(at.z);
    v.diffuse = 0xFF000000u | (colour & 0xFFFFFFu);
    return v;
}

// Lines from the model origin, pairs of ends in feet, each drawn alone (the pipeline joins
// the vertices it is given one after the other).
void drawSegments(const SVector* ends, int count, std::uint32_t colour) {
    CMini3D::setZBufferMode(0);
    for (int i = 0; i + 1 < count; i += 2) {
        SLitVertex pair[2] = {lineVertex(ends[i], colour), lineVertex(ends[i + 1], colour)};
        CMini3D::drawLineList(pair, 2);
    }
}

}  // namespace

void drawWorldLine(const SPosition& from, const SPosition& to, std::uint32_t colour) {
    SViewPoint::setModelOrigin(from);
    const SVector ends[2] = {SVector(), subtractPosition(to, from)};
    drawSegments(ends, 2, colour);
}

void drawWorldMarker(const SPosition& position, float size, int style, int flag) {
    (void)flag;
    SViewPoint::setModelOrigin(position);
    const double s = size;
    switch (style) {
        case 1: {  // a flat box, yellow: the current point
            const SVector ends[8] = {{-s, 0, -s}, {s, 0, -s}, {s, 0, -s}, {s, 0, s},
                                     {s, 0, s},   {-s, 0, s}, {-s, 0, s}, {-s, 0, -s}};
            drawSegments(ends, 8, 0xFFFF00);
            break;
        }
        case 2: {  // a flat cross, white
            const SVector ends[4] = {{-s, 0, 0}, {s, 0, 0}, {0, 0, -s}, {0, 0, s}};
            drawSegments(ends, 4, 0xFFFFFF);
            break;
        }
        default: {  // an upright cross, red
            const SVector ends[6] = {{-s, 0, 0}, {s, 0, 0}, {0, 0, -s}, {0, 0, s}, {0, 0, 0}, {0, s, 0}};
            drawSegments(ends, 6, 0xFF0000);
            break;
        }
    }
}
