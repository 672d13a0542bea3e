#include "engine/debugdraw.h"

#include "engine/fixmatrix.h"
#include "engine/layer3d.h"
#include "engine/text2d.h"

namespace {

// Each face's open strip of three edges, then the one edge no strip closes.
constexpr int kBoxFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {3, 7, 4, 0}, {0, 1, 5, 4}};

void boxEdge(int a, int b) { draw3dLine(vertexList3D[a], vertexList3D[b]); }

// A vertex inside the view carries its 16.16 screen position; one outside, its outcode with
// the top bit set. The label's glyphs only, in the text colour: the edges show between them.
void labelVertex(int index, const char* text) {
    const SPolygonVertex& v = vertexList3D[index];
    if (v.rest[1] < 0) return;
    drawString(text, v.rest[1] / 65536, v.rest[2] / 65536);
}

}  // namespace

void drawVertexBox(const std::int32_t low[3], const std::int32_t high[3]) {
    for (int i = 0; i < 8; ++i) {
        // Vertices 0-3 on the low z face, 4-7 above them on the high one, each face round
        // from the low x, low y corner.
        const bool highX = i % 4 == 1 || i % 4 == 2, highY = i % 4 >= 2, highZ = i >= 4;
        const std::int32_t corner[3] = {highX ? high[0] : low[0], highY ? high[1] : low[1], highZ ? high[2] : low[2]};
        transformVertex(i, corner);
    }
    for (const auto& face : kBoxFaces) {
        refreshDrawColor();
        for (int k = 0; k < 3; ++k) boxEdge(face[k], face[k + 1]);
    }
    refreshDrawColor();
    boxEdge(3, 0);
}

void drawDebugBox(const double low[3], const double high[3], std::int32_t colour) {
    std::int32_t a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = roundToFixedWord(low[k] * 256.0);
        b[k] = roundToFixedWord(high[k] * 256.0);
    }
    if (colour != -1) setDrawColor(colour);
    drawVertexBox(a, b);
    labelVertex(0, "min");
    labelVertex(6, "max");
}
