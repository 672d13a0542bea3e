/*
 * Turns display-list faces, loose polygons and lines into calls on the clipper and the line
 * drawers. A face goes through the plane test and the gathering of its indices, then
 * drawStyledPolygon puts its style into shared globals and routes it. Lines are clipped to the
 * view pyramid on copies, projected through scratch entries at the end of the vertex list, and
 * drawn only when both ends land in the frame. Translucent faces can instead be copied into a
 * batch between beginPolygonBatch and flushPolygonBatch, which sorts and draws them. The drawing
 * state is global, so what one call sets stays in force for the next.
 */
#include "engine/layer3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/fixmatrix.h"
#include "engine/framebuffer.h"
#include "engine/polyclip.h"
#include "engine/polyscan.h"
#include "engine/renderer.h"
#include "engine/spanfill.h"
#include "engine/texturecache.h"
#include "engine/vertexlight.h"

std::int32_t mrglColor = 0;
// Draw colours of 0 or more index this table: 0 gives 255, 3 gives 4, 15 gives 253.
const std::uint8_t colorMap[kColorMapEntries] = {255, 248, 2, 4, 1, 3, 5, 6, 7, 249, 250, 251, 230, 245, 0, 253};
std::int32_t polygonCount = 0;
std::int32_t fogLevel = 0;
int flatShadeFlag = 0;

namespace {

// The two scratch entries of the 3D lines (the overlay's one-pixel lines use the two before).
constexpr int kLineScratchA = kVertexListSize - 2;
constexpr int kLineScratchB = kVertexListSize - 1;

// A face copied whole, vertices included, because its vertex-list entries may be rewritten before
// the flush. Texture, alpha and blend word are kept for the same reason.
struct SBatchRecord {
    std::int32_t count;
    SPolygonVertex vertices[4];
    STextureRef texture;
    std::int32_t alpha;
    std::int32_t destBlend;
    std::int32_t nearestZ;
};

// Only the first count records hold faces; those after them are stale. A closed batch takes no
// faces, and its flush does nothing.
struct STranslucentBatch {
    bool open = false;
    int count = 0;
    SBatchRecord records[kTranslucentBatchSize];
};
STranslucentBatch translucentBatch;

bool isListIndex(std::int32_t index) { return index >= 0 && index < kVertexListSize; }

bool allListIndices(int n, const std::int32_t* indices) {
    for (int i = 0; i < n; ++i)
        if (!isListIndex(indices[i])) return false;
    return true;
}

// The view pyramid's outcode of a vertex's view coordinates.
int pyramidOutcode(const SPolygonVertex& v) {
    // Widened to 64 bits so that -z cannot overflow for the smallest 32-bit z.
    const std::int64_t x = v.x, y = v.y, z = v.z;
    int code = 0;
    if (x > z) code |= 1;
    if (x < -z) code |= 2;
    if (y > z) code |= 4;
    if (y < -z) code |= 8;
    // The apex itself (0, 0, 0) passes all four side tests, so this bit is what rejects it.
    if (z <= 0) code |= 16;
    return code;
}

// Moves one end of a line onto each side plane it lies beyond, toward the other end.
void pullInsidePyramid(SPolygonVertex& end, const SPolygonVertex& other) {
    // The tests run in sequence on the same vertex: each one sees the end where the previous clip
    // left it. The right and top comparisons need no widening because nothing is negated there.
    if (end.x > end.z) intersectClipPlane(EClipPlane::right, other, end, end);
    if (end.x < -static_cast<std::int64_t>(end.z)) intersectClipPlane(EClipPlane::left, other, end, end);
    if (end.y > end.z) intersectClipPlane(EClipPlane::top, other, end, end);
    if (end.y < -static_cast<std::int64_t>(end.z)) intersectClipPlane(EClipPlane::bottom, other, end, end);
}

// Clips a line of two view-space vertices to the pyramid; false when nothing of it is left.
bool clipLineToPyramid(SPolygonVertex& a, SPolygonVertex& b) {
    const int ca = pyramidOutcode(a), cb = pyramidOutcode(b);
    // Both ends beyond one same plane means the whole line is. Ends at x = -3000 and x = -2000
    // with z = 1000 both carry bit 2, so nothing is clipped or drawn.
    if (ca && cb && (ca & cb)) return false;
    // A clip against one plane can leave the end beyond another, and b is first clipped against an
    // a that has not moved yet. The second pass works from the ends the first one produced.
    for (int pass = 0; pass < 2; ++pass) {
        pullInsidePyramid(b, a);
        pullInsidePyramid(a, b);
    }
    // A line that passes the view by without entering it still has an end outside here and is
    // dropped.
    return pyramidOutcode(a) == 0 && pyramidOutcode(b) == 0;
}

// Projects the clipped ends into the scratch entries; false when an end would fall outside
// the frame (a window set wider than the frame), where the unclipped line must not write.
bool projectLineEnds(const SPolygonVertex& a, const SPolygonVertex& b, int (&x)[2], int (&y)[2]) {
    // projectVertex works on vertex-list entries by index, so the ends have to be placed there.
    // They stay there afterwards, and draw3dLine reads their depths from these entries.
    vertexList3D[kLineScratchA] = a;
    vertexList3D[kLineScratchB] = b;
    projectVertex(kLineScratchA);
    projectVertex(kLineScratchB);
    const SPolygonVertex* ends[2] = {&vertexList3D[kLineScratchA], &vertexList3D[kLineScratchB]};
    for (int i = 0; i < 2; ++i) {
        x[i] = ends[i]->rest[kPolySx] >> 16;
        y[i] = ends[i]->rest[kPolySy] >> 16;
        // y is held below kMaxRows as well as ySize because it indexes rowTable next.
        if (x[i] < 0 || x[i] >= xSize || y[i] < 0 || y[i] >= ySize || y[i] >= kMaxRows) return false;
    }
    // The line crosses all rows between its ends, so each of them needs a row pointer, not just
    // the two end rows.
    for (int row = std::min(y[0], y[1]); row <= std::max(y[0], y[1]); ++row)
        if (!rowTable[row]) return false;
    return true;
}

// Larger means nearer in both depth forms. The ends have been clipped to z > 0, so the subtraction
// cannot overflow. In the other form an end closer than 16 takes the nearest value instead of its
// projected one.
std::int32_t lineDepth(const SPolygonVertex& v) {
    if (situationCreatedWord) return v.z == 0 ? 0x7FFFFFFF : static_cast<std::int32_t>(0x7FFFFFFF - v.z);
    return v.z >= 16 ? v.rest[kPolyRhw] : 0x7FFFFFFF;
}

void routePolygon(int n, const std::int32_t* indices, EFaceRoute route) {
    if (route == EFaceRoute::colored)
        drawColoredPolygon(n, indices);
    else
        drawPolygon(n, indices);
}

// Perspective outranks the flags: 0xC5 without it gives kind 1 and 0x01 without it gives 0, while
// any flags with it give 5.
int shadeKindOfFace(std::int32_t flags, int perspective) { return perspective ? 5 : (flags & 0xC0) ? 1 : 0; }

}  // namespace

int gatherFace(const std::int32_t* face, std::int32_t (&indices)[kLayerMaxFaceVertices]) {
    const std::int32_t n = face[1];
    // The count is checked before it drives any read of the record. The 0 returned for a bad face
    // makes drawStyledPolygon drop it, since that needs at least three vertices.
    if (n < 0 || n > kLayerMaxFaceVertices || !allListIndices(n, face + 6)) return 0;
    std::copy(face + 6, face + 6 + n, indices);
    return n;
}

int gatherTexturedFace(const std::int32_t* face, std::int32_t (&indices)[kLayerMaxFaceVertices], std::int32_t lo,
                       std::int32_t hi) {
    const std::int32_t n = face[1];
    if (n < 0 || n > kLayerMaxFaceVertices) return 0;
    const std::int32_t* triple = face + 6;
    for (int i = 0; i < n; ++i, triple += 3)
        if (!isListIndex(triple[0])) return 0;
    // Writing starts only after all indices have passed, so a refused face leaves the u and v of
    // the vertex list untouched. If an entry is named twice, its last triple wins.
    triple = face + 6;
    for (int i = 0; i < n; ++i, triple += 3) {
        indices[i] = triple[0];
        vertexList3D[triple[0]].rest[kPolyU] = std::clamp(triple[1], lo, hi);
        vertexList3D[triple[0]].rest[kPolyV] = std::clamp(triple[2], lo, hi);
    }
    return n;
}

bool isPlaneFacingEye(const std::int32_t plane[4]) {
    // Counted before any return, so culled faces are included.
    ++polygonCount;
    if (polygonLayer.cullMode) return true;
    if (!plane || (plane[0] == 0 && plane[1] == 0 && plane[2] == 0 && plane[3] == 0)) return true;
    // The products' sum wraps in 64 bits, as the layer's registers do.
    const std::uint64_t sum = static_cast<std::uint64_t>(static_cast<std::int64_t>(plane[0]) * eyeOffset[0]) +
                              static_cast<std::uint64_t>(static_cast<std::int64_t>(plane[1]) * eyeOffset[1]) +
                              static_cast<std::uint64_t>(static_cast<std::int64_t>(plane[2]) * eyeOffset[2]);
    // Strictly greater, so an eye exactly on the plane does not see the face. With a = 0x10000 and
    // an x offset of 100 the sum is 6,553,600: a d of that value culls, one less draws.
    return static_cast<std::int64_t>(sum) > plane[3];
}

void setDrawColor(std::int32_t value) { mrglColor = value; }

void refreshDrawColor() {
    if (mrglColor < 0) {
        // Negated as unsigned, which is defined even for the smallest 32-bit value; -7 gives 7.
        colorIndex = 0u - static_cast<std::uint32_t>(mrglColor);
        return;
    }
    // Colours past the map read its last entry rather than whatever follows it.
    colorIndex = colorMap[std::min(mrglColor, kColorMapEntries - 1)];
}

std::uint32_t flatColorWord() {
    // Unlike refreshDrawColor, this does not consult colorMap: a colour of 0 or more gives 255.
    // The index is cut to one byte so that the multiplication repeats it without carries: 7
    // becomes 0x07070707.
    const std::uint32_t index = mrglColor < 0 ? (0u - static_cast<std::uint32_t>(mrglColor)) & 0xFF : 255;
    return index * 0x01010101u;
}

// The shift comes before the clamp: 0x8000 gives 128, 0xFFFF gives 255, and -5 shifts to -1 and
// ends at 0.
void setAlpha(std::int32_t value) { alphaLevel = std::clamp(value >> 8, 0, 255); }

void prepareLayerPolygon() {
    polygonLayer.vertexList = vertexList3D;
    polygonLayer.span = selectSpanFiller();
    // Read again for each polygon or flush, because the same call must go to the renderer outside
    // a locked frame and into the frame inside one.
    polygonLayer.forceSoftware = rendererFrameLocked ? 1 : 0;
}

void drawStyledPolygon(int n, const std::int32_t* indices, const std::int32_t plane[4], const SFaceStyle& style) {
    prepareLayerPolygon();
    // The globals are set before the indices are checked, so a polygon dropped below still changes
    // the flag word, the shading kind and, if the style asks, the colour and face light.
    renderFlagWord = style.flags;
    shadeKind = style.kind;
    polygonLayer.drawMode = style.kind;
    if (style.flatColor) colorIndex = flatColorWord();
    // Without a plane there is no normal to light by, and faceLight keeps its previous value.
    if (style.faceLit && plane) faceLight = computeDiffuseIntensity(plane[0], plane[1], plane[2]);
    if (n < 3 || !allListIndices(n, indices)) return;
    routePolygon(n, indices, style.route);
}

namespace {
// drawFace and drawTexturedFace: the face's own flag word on the coloured route.
void drawFaceRecordColored(const std::int32_t* face, std::int32_t flags, int perspective, bool textured) {
    const std::int32_t* plane = face + 2;
    // Tested before gathering, so a culled textured face does not write its u and v into vertices
    // that other faces may share.
    if (!isPlaneFacingEye(plane)) return;
    std::int32_t indices[kLayerMaxFaceVertices];
    const int n = textured ? gatherTexturedFace(face, indices) : gatherFace(face, indices);
    SFaceStyle style;
    style.flags = flags;
    style.kind = shadeKindOfFace(flags, perspective);
    // Bit 0x10 asks for light from the plane's normal. flatColor stays false, so the face uses
    // whatever colorIndex holds.
    style.faceLit = (flags & 0x10) != 0;
    style.route = EFaceRoute::colored;
    drawStyledPolygon(n, indices, plane, style);
}
}  // namespace

void drawFace(const std::int32_t* face, std::int32_t flags, int perspective) {
    drawFaceRecordColored(face, flags, perspective, false);
}

void drawTexturedFace(const std::int32_t* face, std::int32_t flags, int perspective) {
    drawFaceRecordColored(face, flags, perspective, true);
}

void drawPolygon3D(int count, const std::int32_t plane[4], const std::int32_t* indices) {
    // Comes before the count check, so a polygon refused for its size or indices is still counted.
    if (!isPlaneFacingEye(plane)) return;
    if (count < 3 || count > kLayerMaxFaceVertices || !allListIndices(count, indices)) return;
    // An ambient intensity of 0x8000 gives 2048 + 256 = 2304. The shade is written into the listed
    // vertices themselves and remains there after the draw.
    const std::int32_t shade = (ambientIntensity >> 4) + 256;
    for (int i = 0; i < count; ++i) {
        SPolygonVertex& v = vertexList3D[indices[i]];
        v.rest[kPolyA] = v.rest[kPolyB] = v.rest[kPolyC] = shade;
    }
    drawStyledPolygon(count, indices, plane, SFaceStyle{});
}

bool projectVertexLine(int a, int b, int (&x)[2], int (&y)[2]) {
    if (!isListIndex(a) || !isListIndex(b)) return false;
    // Clipping moves the ends, so it works on copies; the list entries may belong to other lines
    // and faces.
    SPolygonVertex p = vertexList3D[a], q = vertexList3D[b];
    return clipLineToPyramid(p, q) && projectLineEnds(p, q, x, y);
}

void drawVertexLine(int a, int b) {
    int x[2], y[2];
    // The line drawer does no clipping of its own and relies on the checks made by
    // projectVertexLine. colorIndex must already be set, as the strip below does.
    if (projectVertexLine(a, b, x, y)) drawLineUnclipped(x[0], y[0], x[1], y[1]);
}

void drawVertexLineStrip(int count, const std::int32_t* indices) {
    refreshDrawColor();
    // An open strip: n entries give n - 1 lines, and a count of 0 or 1 gives none. A bad index
    // drops only the lines that touch it.
    for (int i = 0; i + 1 < count; ++i) drawVertexLine(indices[i], indices[i + 1]);
}

void draw3dLine(const SPolygonVertex& a, const SPolygonVertex& b) {
    SPolygonVertex p = a, q = b;
    if (!clipLineToPyramid(p, q)) return;
    int x[2], y[2];
    if (!projectLineEnds(p, q, x, y)) return;
    // drawLineZ also works on the depth buffer, so the depth rows are needed in addition to the
    // frame rows already checked.
    for (int row = std::min(y[0], y[1]); row <= std::max(y[0], y[1]); ++row)
        if (!zRowTable[row]) return;
    const SPolygonVertex& s = vertexList3D[kLineScratchA];
    const SPolygonVertex& t = vertexList3D[kLineScratchB];
    drawLineZ(x[0], y[0], lineDepth(s), x[1], y[1], lineDepth(t));
}

void drawThickLine3D(const SPolygonVertex& a, const SPolygonVertex& b, std::int32_t flags) {
    // These four entries include the two scratch entries of the 3D lines, so a thick line
    // overwrites them.
    constexpr int kFirst = kVertexListSize - 4;
    SPolygonVertex p = a, q = b;
    if (!clipLineToPyramid(p, q)) return;
    SPolygonVertex* quad = &vertexList3D[kFirst];
    quad[0] = p;
    // The far end goes into entry 3 so that end, copy, copy, end runs round the quad without
    // crossing itself.
    quad[3] = q;
    projectVertex(kFirst);
    projectVertex(kFirst + 3);
    // The screen direction scaled to one pixel (65,535 in 16.16) and turned a quarter.
    const double dx = static_cast<double>(quad[3].rest[kPolySx]) - quad[0].rest[kPolySx];
    const double dy = static_cast<double>(quad[3].rest[kPolySy]) - quad[0].rest[kPolySy];
    const double length = std::sqrt(dx * dx + dy * dy);
    // A quarter turn takes (dx, dy) to (-dy, dx), so a horizontal line running right is widened by
    // 65,535 in y. When both ends project to one point, the fallback offset in y still gives the
    // quad a width.
    const auto offsetX = static_cast<std::int32_t>(length > 0 ? -dy * 65535.0 / length : 0.0);
    const auto offsetY = static_cast<std::int32_t>(length > 0 ? dx * 65535.0 / length : 65535.0);
    quad[1] = quad[0];
    quad[2] = quad[3];
    for (SPolygonVertex* copy : {&quad[1], &quad[2]}) {
        copy->rest[kPolySx] += offsetX;
        copy->rest[kPolySy] += offsetY;
        // Back into view space from the screen place and depth, so that the polygon's own
        // projection (and its clipper, for a copy off the frame) puts it there.
        const std::int64_t z = copy->z;
        // The product of a 16.16 position and z needs 64 bits. With a scale of 0 there is nothing
        // to divide by, and the copy keeps the coordinate of its end.
        if (projScaleX != 0) copy->x = static_cast<std::int32_t>((copy->rest[kPolySx] - static_cast<std::int64_t>(projCenterX)) * z / projScaleX);
        if (projScaleY != 0) copy->y = static_cast<std::int32_t>((copy->rest[kPolySy] - static_cast<std::int64_t>(projCenterY)) * z / projScaleY);
    }
    setAlpha((flags & 0x20) ? 0x8000 : 0xFFFF);
    // opcode, count, a plane of zeros (no facing test), the four entries
    const std::int32_t face[10] = {0, 4, 0, 0, 0, 0, kFirst, kFirst + 1, kFirst + 2, kFirst + 3};
    // Goes through the ordinary face path, so a thick line also adds one to polygonCount.
    drawFace(face, flags, 0);
}

void beginPolygonBatch() {
    translucentBatch.open = true;
    translucentBatch.count = 0;
}

bool addToPolygonBatch(int n, const std::int32_t* indices) {
    STranslucentBatch& batch = translucentBatch;
    if (!batch.open || n < 3 || n > 4 || batch.count >= kTranslucentBatchSize || !allListIndices(n, indices))
        return false;
    SBatchRecord& r = batch.records[batch.count++];
    r.count = n;
    r.nearestZ = vertexList3D[indices[0]].z;
    for (int i = 0; i < n; ++i) {
        r.vertices[i] = vertexList3D[indices[i]];
        r.nearestZ = std::min(r.nearestZ, r.vertices[i].z);
    }
    // Texture, alpha and blend word are taken as they stand now; the caller may change them for
    // its next face.
    r.texture = *getCurrentTextureRef(0);
    r.alpha = alphaLevel;
    r.destBlend = destBlendWord;
    return true;
}

int polygonBatchCount() { return translucentBatch.count; }

void flushPolygonBatch() {
    STranslucentBatch& batch = translucentBatch;
    if (!batch.open) return;
    SBatchRecord* first = batch.records;
    // Farthest first; faces of equal depth keep the order they came in.
    std::stable_sort(first, first + batch.count,
                     [](const SBatchRecord& a, const SBatchRecord& b) { return a.nearestZ > b.nearestZ; });
    prepareLayerPolygon();
    renderFlagWord = 0x1E7;
    shadeKind = 1;
    polygonLayer.drawMode = 1;
    // The stored vertices may lie outside the view whatever the last vertex list was.
    const std::int32_t clipping = needsClipping;
    needsClipping = 1;
    // Each record is replayed through entries 0 to 3 of the vertex list, so whatever those held is
    // lost after a flush.
    static const std::int32_t kBatchIndices[4] = {0, 1, 2, 3};
    for (int i = 0; i < batch.count; ++i) {
        SBatchRecord& r = batch.records[i];
        for (int k = 0; k < r.count; ++k) {
            vertexList3D[k] = r.vertices[k];
            // Inverted on the list copy just before drawing: 0x1234 becomes 0xEDCB.
            vertexList3D[k].rest[kPolyD] = 0xFFFF - vertexList3D[k].rest[kPolyD];
        }
        textureCache().useTextureRef(r.texture, 0);
        destBlendWord = r.destBlend;
        alphaLevel = r.alpha;
        drawPolygon(r.count, kBatchIndices);
    }
    needsClipping = clipping;
    batch.count = 0;
    batch.open = false;
    // The blend word returns to 0, but alphaLevel keeps the value of the last face drawn, the
    // nearest one.
    destBlendWord = 0;
}

// Leaves flatShadeFlag alone, as it is a setting and not running state.
void resetLayer3DState() {
    mrglColor = 0;
    polygonCount = 0;
    fogLevel = 0;
    translucentBatch.open = false;
    translucentBatch.count = 0;
}
