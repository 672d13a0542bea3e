/*
 * Draws boxes, line strips, axes and billboards in the 3D view, and measures and copies MRGL
 * lists. Boxes and axes first transform their points into numbered slots of vertexList3D, then
 * draw lines by slot number and read the same slots back to place labels. drawIndexedLineStrip
 * relies on slots filled beforehand. The slots are shared, so drawing a box or the axes overwrites
 * what was there.
 */
#include "engine/debugdraw.h"

#include <cstdlib>
#include <cstring>

#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/mrgl.h"
#include "engine/vertex.h"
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
    // Dividing by 65536 drops the fraction: 6553600 is column 100.
    drawString(text, v.rest[1] / 65536, v.rest[2] / 65536);
}

}  // namespace

// Fills slots 0 to 7, which stay valid for labels afterwards. The six strips and the last edge
// make 19 lines for 12 edges, so some edges are drawn twice.
void drawVertexBox(const std::int32_t low[3], const std::int32_t high[3]) {
    for (int i = 0; i < 8; ++i) {
        // Vertices 0-3 on the low z face, 4-7 above them on the high one, each face round
        // from the low x, low y corner.
        const bool highX = i % 4 == 1 || i % 4 == 2, highY = i % 4 >= 2, highZ = i >= 4;
        // Vertex 0 takes all three low values. Vertex 6 has i % 4 == 2 and i >= 4, so it takes all
        // three high ones, which is why those two carry the labels.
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
        a[k] = feetToFixed(low[k]);
        b[k] = feetToFixed(high[k]);
    }
    // A colour of -1 keeps the current drawing colour.
    if (colour != -1) setDrawColor(colour);
    // Must come before the labels, which read the positions it leaves in the slots.
    drawVertexBox(a, b);
    labelVertex(0, "min");
    labelVertex(6, "max");
}

// Reads the count from element[1] and the slot numbers from element[2] on, and returns the address
// just past them. A count of 3 draws two edges and returns element + 5; a count of 0 or less draws
// none and returns element + 2.
const std::int32_t* drawIndexedLineStrip(const std::int32_t* element) {
    const std::int32_t n = element[1];
    const std::int32_t* indices = element + 2;
    refreshDrawColor();
    for (int i = 0; i + 1 < n; ++i) boxEdge(indices[i], indices[i + 1]);
    return indices + (n > 0 ? n : 0);
}

void drawDebugAxes() {
    const std::int32_t origin[3] = {0, 0, 0};
    transformVertex(0, origin);
    static constexpr const char* kLabels[3] = {"x", "y", "z"};
    const std::int32_t strip[2] = {0, 1};
    for (int axis = 0; axis < 3; ++axis) {
        std::int32_t end[3] = {0, 0, 0};
        end[axis] = 2560;
        // Slot 1 is reused for the end of each axis, so the line and label must be finished before
        // the next one; slot 0 keeps the origin throughout.
        transformVertex(1, end);
        // The x axis asks for red, y for green and z for blue.
        const int index = nearestPaletteIndex(axis == 0 ? 255 : 0, axis == 1 ? 255 : 0, axis == 2 ? 255 : 0, 0, 255);
        setDrawColor(-index);
        drawVertexLineStrip(2, strip);
        const SPolygonVertex& v = vertexList3D[1];
        if (v.rest[1] >= 0) drawText(kLabels[axis], v.rest[1] / 65536, v.rest[2] / 65536);
    }
}

// Counts the closing zero word too: records of 8 and 12 bytes give 24. The list must end in a zero
// word or a refused record, as nothing else stops the walk.
std::int64_t sizeOfMRGLList(const std::int32_t* list) {
    std::int64_t bytes = 0;
    const std::int32_t* at = list;
    while (*at != 0) {
        const std::int64_t size = mrglRecordSize(at);
        // A record the list walker refuses ends the list here.
        if (size <= 0) break;
        bytes += size;
        // Sizes are in bytes but the pointer steps in four-byte words.
        at += size / 4;
    }
    return bytes + 4;
}

// The caller owns the copy and releases it with std::free; the result is null when the allocation
// fails.
std::int32_t* copyMRGLList(const std::int32_t* list) {
    const std::int64_t bytes = sizeOfMRGLList(list);
    auto* copy = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(bytes)));
    if (!copy) return nullptr;
    std::memcpy(copy, list, static_cast<std::size_t>(bytes - 4));
    // The end mark is written, not copied, because a list cut short at a refused record has a
    // non-zero word there. For 24 bytes, 20 are copied and word 5 is set to 0.
    copy[(bytes - 4) / 4] = 0;
    return copy;
}

void pushMini3DMatrixDouble(double a0, double a1, double a2, double x, double y, double z) {
    // The second and third angles change places here, and pushMini3DRotation gets the same
    // exchange by going through this function.
    pushMini3DMatrix(a0, a2, a1, x, y, z);
}

void pushMini3DRotation(double a0, double a1, double a2) { pushMini3DMatrixDouble(a0, a1, a2, 0.0, 0.0, 0.0); }

void pushMini3DTranslationTo(double x, double y, double z) { pushMini3DTranslation(x, y, z); }

void drawBillboard(const double centre[3], float halfSize, float textureSize, float opacity) {
    static constexpr std::uint16_t kBillboardIndices[6] = {0, 3, 2, 0, 2, 1};
    // One static buffer serves all calls, so each call overwrites the corners of the last.
    static SLitVertex corners[4];
    const float* inverse = CMini3D::getInverseMatrix();
    // Taking the view's right and up directions from the inverse matrix keeps the square facing
    // the viewer however the view is turned.
    const double right[3] = {inverse[0], inverse[4], inverse[8]};
    const double up[3] = {inverse[1], inverse[5], inverse[9]};
    const double h = halfSize;
    // Pulls the texture coordinates in by two texels on each side: size 64 gives 0.03125 to
    // 0.96875. The size must not be 0.
    const double t = 2.0 / textureSize;
    // C, D, A, B: the corners round from lower left.
    const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const double uv[4][2] = {{t, 1 - t}, {1 - t, 1 - t}, {1 - t, t}, {t, t}};
    // Opacity is expected from 0 to 1, as nothing clamps it: 0.5 gives 127.
    const auto alpha = static_cast<std::uint32_t>(static_cast<std::int32_t>(opacity * 255.0f));
    for (int i = 0; i < 4; ++i) {
        SLitVertex& v = corners[i];
        float* position[3] = {&v.x, &v.y, &v.z};
        for (int k = 0; k < 3; ++k)
            *position[k] = static_cast<float>(centre[k] + h * (signs[i][0] * right[k] + signs[i][1] * up[k]));
        v.diffuse = alpha << 24 | 0x7F7F7Fu;
        v.specular = 0;
        v.u = static_cast<float>(uv[i][0]);
        v.v = static_cast<float>(uv[i][1]);
    }
    CMini3D::drawPolyListD3DL(corners, 4, kBillboardIndices, 2);
}
