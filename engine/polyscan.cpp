/*
 * Takes a polygon from vertices to screen rows. An entry point checks the vertex count, projects,
 * culls by winding, then either passes the polygon to the renderer or rewrites depth and texture
 * words for the draw mode and walks the edges, calling polygonLayer.span row by row. The settings
 * live in the global polygonLayer and the projection globals, so they must be in place before a
 * draw. Order matters: culling reads the screen words projection writes, and the scan interpolates
 * what the prepare step leaves.
 */
#include "engine/polyscan.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/framebuffer.h"
#include "engine/renderer.h"

SPolygonLayerState polygonLayer;
// Rises by count - 2 for a polygon sent to the renderer, but by one for a polygon scanned here.
std::int32_t polygonCounter = 0;

namespace {
// Bounds the stack arrays below. scan() does not test count itself, so its callers must refuse
// larger polygons first.
constexpr int kMaxPolygonVertices = 64;

std::int32_t& word(SPolygonVertex& v, int w) { return v.rest[w]; }
std::int32_t word(const SPolygonVertex& v, int w) { return v.rest[w]; }

// A negative screen x marks a vertex as not yet projected, so a shared vertex is normally
// projected once. Code that moves a vertex must make that word negative again, or the old position
// stays. With x = 10, z = 50, a scale of 100 << 16 and a centre of 160 << 16, screen x becomes 180
// << 16, pixel 180 in 16.16.
void project(SPolygonVertex& v) {
    if (word(v, kPolySx) >= 0) return;
    const std::int64_t z = v.z ? v.z : 1;  // a vertex on the eye plane would divide by zero
    word(v, kPolyRhw) = static_cast<std::int32_t>(0x7FFFFFFF / z);
    word(v, kPolySx) = static_cast<std::int32_t>(static_cast<std::int64_t>(v.x) * projScaleX / z + projCenterX);
    word(v, kPolySy) = static_cast<std::int32_t>(static_cast<std::int64_t>(v.y) * projScaleY / z + projCenterY);
}

// Twice the signed area of the corner, in 64 bits because products of 16.16 differences outgrow
// 32. In pixels, (0,0), (10,0), (0,10) gives 10 * 10 - (-10) * 0 = 100; the reverse order gives
// -100.
std::int64_t cross(const SPolygonVertex& a, const SPolygonVertex& b, const SPolygonVertex& c) {
    const std::int64_t xa = word(a, kPolySx), ya = word(a, kPolySy);
    const std::int64_t xb = word(b, kPolySx), yb = word(b, kPolySy);
    const std::int64_t xc = word(c, kPolySx), yc = word(c, kPolySy);
    return (xb - xa) * (yc - yb) - (xc - xb) * (yb - ya);
}

// A corner of zero area fails in both modes. Mode 0 would be treated like mode 2 here, so callers
// test for it beforehand.
bool cornerKept(const SPolygonVertex& a, const SPolygonVertex& b, const SPolygonVertex& c) {
    const std::int64_t k = cross(a, b, c);
    return polygonLayer.cullMode == 1 ? k > 0 : k < 0;
}

bool visible(SPolygonVertex* const* v, int count) {
    if (polygonLayer.cullMode == 0 || count < 3) return true;
    if (count == 3) return cornerKept(*v[0], *v[1], *v[2]);
    // Tests the fan of triangles around vertex 0; one kept triangle is enough, so a degenerate
    // first corner does not lose the whole polygon.
    for (int i = 1; i + 1 < count; ++i)
        if (cornerKept(*v[0], *v[i], *v[i + 1])) return true;
    return false;
}

void prepare(SPolygonVertex* v, int count) {
    switch (polygonLayer.drawMode) {
        case 1:
            prepareDepthBuffer(v, count);
            break;
        case 2:
        case 5:
            prepareRelativePerspective(v, count);
            break;
        case 3:
            preparePerspective(v, count);
            break;
        case 6:
            prepareReciprocalDepth(v, count);
            break;
        // Other modes, 4 among them, scan the words just as projection or the caller left them.
        default:
            break;
    }
}

std::int32_t quantity(const SPolygonVertex& v, int q) {
    switch (q) {
        case kEdgeX:
            return word(v, kPolySx);
        case kEdgeA:
            return word(v, kPolyA);
        case kEdgeU:
            return word(v, kPolyU);
        case kEdgeV:
            return word(v, kPolyV);
        case kEdgeDepth:
            return word(v, kPolyRhw);
        case kEdgeD:
            return word(v, kPolyD);
        case kEdgeB:
            return word(v, kPolyB);
        default:
            return word(v, kPolyC);
    }
}

// Builds the edge table and walks it, calling the span routine for each row.
void scan(const SPolygonVertex* v, int count, bool familyTwo) {
    // Only the edges a polygon has are made: zeroing the whole table cost more than the fill
    // of a small polygon.
    alignas(SPolygonEdge) unsigned char edgeStore[sizeof(SPolygonEdge) * kMaxPolygonVertices];
    // Raw storage: a record exists only once the loop below constructs it, so nothing may read
    // past edgeCount.
    auto* const edges = reinterpret_cast<SPolygonEdge*>(edgeStore);
    int edgeCount = 0;
    const int quantities = familyTwo ? kEdgeCount : kEdgeD + 1;
    // Family one starts from kMaxRows, so a polygon whose edges all begin below that row finds no
    // starting pair and draws nothing.
    std::int32_t minTop = familyTwo ? 0x7FFFFFFF : kMaxRows;
    std::int32_t maxBottom = -0x7FFFFFFF;
    for (int i = 0; i < count; ++i) {
        const SPolygonVertex* p = &v[i];
        const SPolygonVertex* q = &v[(i + 1) % count];
        // An edge within one pixel row has no row to step through. Its two ends share that row, so
        // the edge following it still starts where the previous one stopped.
        if ((word(*p, kPolySy) >> 16) == (word(*q, kPolySy) >> 16)) continue;
        if (word(*p, kPolySy) > word(*q, kPolySy)) std::swap(p, q);
        SPolygonEdge& e = *new (&edges[edgeCount++]) SPolygonEdge{};
        const std::int32_t topY = word(*p, kPolySy), bottomY = word(*q, kPolySy);
        // The top row is included and the bottom row is not, so polygons meeting at a row do not
        // both draw it.
        e.topRow = topY >> 16;
        e.bottomRow = bottomY >> 16;
        // Unsigned, since an edge may be taller than a signed word holds: 40000 rows is 2621440000
        // in 16.16.
        const std::uint32_t height = static_cast<std::uint32_t>(bottomY) - static_cast<std::uint32_t>(topY);
        // Rows inverted in 16.16: a height of 10 rows gives 6553, and a 10 pixel difference then
        // steps by 65530, just under one pixel. An edge less than a full row high gets step 0 and
        // keeps its top values.
        const std::int64_t reciprocal = height >= 0x10000 ? 0xFFFFFFFFu / height : 0;
        // Moves the start value down to the end of the first row; a top exactly on a row boundary
        // advances by almost a whole step.
        const std::int64_t prestep = 0xFFFF - (topY & 0xFFFF);
        for (int k = 0; k < quantities; ++k) {
            const std::int64_t diff = static_cast<std::int64_t>(quantity(*q, k)) - quantity(*p, k);
            e.step[k] = static_cast<std::int32_t>((diff * reciprocal) >> 16);
            e.value[k] = static_cast<std::int32_t>(quantity(*p, k) + ((prestep * e.step[k]) >> 16));
        }
        if (e.topRow < minTop) minTop = e.topRow;
        if (e.bottomRow > maxBottom) maxBottom = e.bottomRow;
    }
    // Left and right are merely the first two edges in table order that start on the top row.
    // Their x values may be the other way round, so the span routine must cope with either order.
    int left = -1, right = -1;
    for (int i = 0; i < edgeCount; ++i) {
        if (edges[i].topRow != minTop) continue;
        if (left < 0)
            left = i;
        else if (right < 0)
            right = i;
    }
    if (left < 0 || right < 0 || !polygonLayer.span) return;
    // Finds the edge that continues a finished side. The other side's edge is excluded so both
    // sides never hold the same record; -1 means the polygon has ended.
    auto next = [&](int row, int other) {
        for (int i = 0; i < edgeCount; ++i)
            if (i != other && edges[i].topRow == row && edges[i].bottomRow > row) return i;
        return -1;
    };
    for (int row = minTop;; ++row) {
        if (row >= edges[left].bottomRow) left = next(row, right);
        if (left < 0) break;
        if (row >= edges[right].bottomRow) right = next(row, left);
        if (right < 0) break;
        // Family two is not stopped here, so its span routine also receives rows below clipBottom.
        // Rows above the clip window reach the routine in both families.
        if (!familyTwo && row > clipBottom) break;
        polygonLayer.span(row, &edges[left], &edges[right]);
        // 32-bit steps that wrap, as the layer's registers do.
        auto stepEdge = [quantities](SPolygonEdge& e) {
            for (int k = 0; k < quantities; ++k)
                e.value[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.value[k]) +
                                                       static_cast<std::uint32_t>(e.step[k]));
        };
        stepEdge(edges[left]);
        stepEdge(edges[right]);
    }
}

bool rendererPath() { return rendererActive && !polygonLayer.forceSoftware; }

// Returns 1 once the polygon passes the count and winding tests, even if no row results. On the
// software path prepare() writes into the caller's own vertices.
int draw(SPolygonVertex* vertices, int count, bool familyTwo) {
    if (count < 3 || count > kMaxPolygonVertices) return 0;
    SPolygonVertex* refs[kMaxPolygonVertices];
    for (int i = 0; i < count; ++i) refs[i] = &vertices[i];
    if (polygonLayer.projectOnDraw)
        for (int i = 0; i < count; ++i) project(vertices[i]);
    if (!visible(refs, count)) return 0;
    if (rendererPath()) {
        polygonCounter += count - 2;
        rendererDrawPolygon(vertices, count, renderFlagWord);
        return 1;
    }
    ++polygonCounter;
    prepare(vertices, count);
    scan(vertices, count, familyTwo);
    return 1;
}

// Projects regardless of projectOnDraw, writing into the shared list so that neighbouring polygons
// can reuse the result. The indices must lie within the list.
int drawIndexed(const std::int32_t* indices, int count, bool familyTwo) {
    if (count < 3 || count > kMaxPolygonVertices || !polygonLayer.vertexList) return 0;
    SPolygonVertex* refs[kMaxPolygonVertices];
    for (int i = 0; i < count; ++i) refs[i] = &polygonLayer.vertexList[indices[i]];
    for (int i = 0; i < count; ++i) project(*refs[i]);
    if (!visible(refs, count)) return 0;
    if (rendererPath()) {
        polygonCounter += count - 2;
        rendererDrawPolygon2(refs, count, renderFlagWord);
        return 1;
    }
    ++polygonCounter;
    // The list's vertices are shared with the polygon's neighbours: prepare a copy.
    SPolygonVertex local[kMaxPolygonVertices];
    for (int i = 0; i < count; ++i) local[i] = *refs[i];
    prepare(local, count);
    scan(local, count, familyTwo);
    return 1;
}
}  // namespace

int drawPolygonVerts(SPolygonVertex* vertices, int count) { return draw(vertices, count, false); }
int drawPolygonVerts2(SPolygonVertex* vertices, int count) { return draw(vertices, count, true); }
int drawPolygonIndexed(const std::int32_t* indices, int count) { return drawIndexed(indices, count, false); }
int drawPolygonIndexed2(const std::int32_t* indices, int count) { return drawIndexed(indices, count, true); }

// Reads the screen words without projecting, so the three vertices must already be projected
// unless cullMode is 0.
bool isFrontFacing(const SPolygonVertex* a, const SPolygonVertex* b, const SPolygonVertex* c) {
    return polygonLayer.cullMode == 0 || cornerKept(*a, *b, *c);
}

// With situationCreatedWord set, depth falls linearly as z grows; otherwise the existing word
// stays, except that z below 16 gets the largest value.
void prepareDepthBuffer(SPolygonVertex* v, int count) {
    for (int i = 0; i < count; ++i) {
        if (situationCreatedWord)
            word(v[i], kPolyRhw) = v[i].z ? 0x7FFFFFFF - v[i].z : 0x7FFFFFFF;
        else if (v[i].z < 16)
            word(v[i], kPolyRhw) = 0x7FFFFFFF;
    }
}

// Scales by the smallest z, so the nearest vertex keeps its u and v and gets depth 1 << 24. With z
// of 100 and 200, u = 1000 at the farther vertex becomes 500. Needs at least one vertex.
void prepareRelativePerspective(SPolygonVertex* v, int count) {
    std::int64_t a = v[0].z;
    for (int i = 1; i < count; ++i)
        if (v[i].z < a) a = v[i].z;
    for (int i = 0; i < count; ++i) {
        const std::int64_t z = v[i].z;
        if (!z) continue;
        word(v[i], kPolyU) = static_cast<std::int32_t>(word(v[i], kPolyU) * a / z);
        word(v[i], kPolyV) = static_cast<std::int32_t>(a * word(v[i], kPolyV) / z);
        word(v[i], kPolyRhw) = static_cast<std::int32_t>((a << 24) / z);
    }
}

void preparePerspective(SPolygonVertex* v, int count) {
    for (int i = 0; i < count; ++i) {
        // The bound keeps z >> 4 from being zero or negative. For z = 4096 the divisor is 256 and
        // c is 8388607; u = 65536 then becomes (256 * 8388607) >> 16 = 32767.
        const std::int64_t c = v[i].z < 257 ? 0x7FFFFFFF : 0x7FFFFFFF / (v[i].z >> 4);
        word(v[i], kPolyU) = static_cast<std::int32_t>(((word(v[i], kPolyU) >> 8) * c) >> 16);
        word(v[i], kPolyV) = static_cast<std::int32_t>(((word(v[i], kPolyV) >> 8) * c) >> 16);
        word(v[i], kPolyRhw) = static_cast<std::int32_t>(c);
    }
}

// Touches only vertices with z 0; the rest keep the reciprocal that project() stored.
void prepareReciprocalDepth(SPolygonVertex* v, int count) {
    for (int i = 0; i < count; ++i)
        if (!v[i].z) word(v[i], kPolyRhw) = 0x7FFFFFFF;
}
