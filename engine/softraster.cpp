/*
 * Turns projected triangles and polygons into horizontal spans. Each shape is first tested for
 * culling, then its sides go into one shared edge table, and walkRows steps two active edges down
 * the rows and hands them to a callback for each visible row. The frame route interpolates all
 * vertex values and calls the selected span filler, while the memory route interpolates only x and
 * writes pixels itself. Because the edge table and the projected point list are file-wide state, a
 * shape must be finished before the next begins, and drawing cannot run on two threads at once.
 */
#include "engine/softraster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "engine/spanfill.h"
#include "support/gtfo.h"

namespace {

// Room for the edges of every polygon the pipeline's clipper can leave.
constexpr int kRasterEdgeLimit = 32;
// Marks an edge that has been used up (rows above the frame must not match it).
constexpr std::int32_t kEdgeUsed = std::numeric_limits<std::int32_t>::min();
// Rows and columns far outside any frame are held here, so row arithmetic cannot overflow.
constexpr double kFarRow = 1 << 30;

// An empty table has top at kMaxRows and bottom at 0, so the first edge added replaces both
// through min and max. Rows run from top up to, but not including, bottom.
struct SEdgeTable {
    SRasterEdge edges[kRasterEdgeLimit];
    int count = 0;
    std::int32_t top = kMaxRows, bottom = 0;
} rasterEdgeTable;

// Truncated toward zero; out of range saturates and a value that is not a number is 0.
std::int32_t truncated(double v) {
    // Only NaN differs from itself. These tests come before the cast because converting a double
    // outside the integer's range is undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t rowOf(float sy) { return truncated(std::clamp(static_cast<double>(sy), -kFarRow, kFarRow)); }

// Adds in unsigned arithmetic, where overflow wraps; a signed overflow would be undefined, and
// steps of far-off edges can reach it.
std::int32_t wrappingAdd(std::int32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + b);
}

// Compares the two halves of a cross product, whose difference gives the winding. For (10,10),
// (30,10), (10,30) m is 0 and o is 400, so mode 0 keeps the triangle and mode 1 drops it. Zero
// area makes them equal and is dropped by both; other modes drop nothing.
bool culledOnScreen(const SClipVertex& a, const SClipVertex& b, const SClipVertex& c) {
    const float m = (b.sy - a.sy) * (c.sx - b.sx);
    const float o = (b.sx - a.sx) * (c.sy - b.sy);
    if (CMini3D::cullMode == 0) return m >= o;
    if (CMini3D::cullMode == 1) return m <= o;
    return false;
}

void resetEdgeTable() {
    rasterEdgeTable.count = 0;
    rasterEdgeTable.top = kMaxRows;
    rasterEdgeTable.bottom = 0;
}

// The values an edge interpolates, in the fillers' order, with their scales.
constexpr double kEdgeScales[kRasterEdgeCount] = {65536.0, 65535.0, 16777216.0, 16777216.0, 2147483648.0,
                                                  65535.0, 65535.0, 65535.0,    65535.0};

// Each slot written here is multiplied by the entry of kEdgeScales at the same index, so the two
// must change together. A depth of 0.25 times 2^31 becomes 0x20000000.
void edgeValues(const SClipVertex& p, double* out) {
    out[kEdgeX] = p.sx;
    out[kEdgeA] = p.red;
    out[kEdgeU] = p.u;
    out[kEdgeV] = p.v;
    out[kEdgeDepth] = p.rhw;
    out[kEdgeD] = p.fog;
    out[kEdgeB] = p.green;
    out[kEdgeC] = p.blue;
    out[kEdgeAlpha] = p.alpha;
}

// Adds the edge from p to q, the first count values interpolated; the x start holds the
// half pixel that rounds the spans.
void addEdge(const SClipVertex* p, const SClipVertex* q, int count) {
    // From here p is the upper end, so the height is not negative and the caller may give the ends
    // in either order.
    if (p->sy > q->sy) std::swap(p, q);
    const std::int32_t top = rowOf(p->sy), bottom = rowOf(q->sy);
    // An edge that starts and ends in the same row crosses no row boundary and adds nothing.
    // Dropping it also guarantees bottomRow > topRow, which walkRows relies on to move forward.
    // Edges beyond the table's room are left out.
    if (top == bottom || rasterEdgeTable.count == kRasterEdgeLimit) return;
    rasterEdgeTable.top = std::min(rasterEdgeTable.top, top);
    rasterEdgeTable.bottom = std::max(rasterEdgeTable.bottom, bottom);
    SRasterEdge& e = rasterEdgeTable.edges[rasterEdgeTable.count++];
    e.topRow = top;
    e.bottomRow = bottom;
    const double height = static_cast<double>(q->sy) - p->sy;
    // An edge shorter than one row that still crosses a boundary keeps its upper end's values and
    // has zero steps, which avoids a huge slope.
    const double s = height >= 1 ? 1 / height : 0;
    // The fraction of the edge between p and the lower side of its first row. With sy at 10.25 and
    // a height of 20 it is 0.75 / 20, so the values of row 10 are those at y = 11.
    const double first = s * (1 - (static_cast<double>(p->sy) - top));
    double vp[kRasterEdgeCount], vq[kRasterEdgeCount];
    edgeValues(*p, vp);
    edgeValues(*q, vq);
    for (int k = 0; k < count; ++k) {
        const double difference = vq[k] - vp[k];
        const double half = k == kEdgeX ? 0x8000 : 0;
        e.value[k] = truncated((vp[k] + difference * first) * kEdgeScales[k] + half);
        e.step[k] = truncated(difference * s * kEdgeScales[k]);
    }
}

// Takes the first match in table order. The edge passed as other is skipped because it may start
// at the same row, and one edge must not serve as both sides.
SRasterEdge* edgeStartingAt(std::int32_t row, const SRasterEdge* other) {
    for (int i = 0; i < rasterEdgeTable.count; ++i) {
        SRasterEdge& e = rasterEdgeTable.edges[i];
        if (e.topRow == row && &e != other) return &e;
    }
    return nullptr;
}

// Multiplication and addition both wrap modulo 2^32, so one stride of many rows gives exactly the
// values that single steps would.
void stepEdge(SRasterEdge& e, int count, std::uint32_t rows) {
    for (int k = 0; k < count; ++k) e.value[k] = wrappingAdd(e.value[k], static_cast<std::uint32_t>(e.step[k]) * rows);
}

// Walks the table's rows between its two active edges, calling draw for the rows from
// firstRow up to, not including, endRow; rows above are passed over in one stride.
template <class Draw>
void walkRows(int count, std::int32_t firstRow, std::int32_t endRow, Draw draw) {
    std::int32_t row = rasterEdgeTable.top;
    SRasterEdge* a = edgeStartingAt(row, nullptr);
    SRasterEdge* b = a ? edgeStartingAt(row, a) : nullptr;
    // A shape needs two edges starting at its top row. An empty table fails here too, since no
    // edge starts at kMaxRows.
    if (!b) return;
    endRow = std::min(endRow, rasterEdgeTable.bottom);
    while (row < endRow) {
        // A finished edge is replaced by one that starts on this very row, such as the next side
        // of a polygon. If there is none, the shape ends here.
        for (SRasterEdge** e : {&a, &b}) {
            if (row < (*e)->bottomRow) continue;
            (*e)->topRow = kEdgeUsed;
            *e = edgeStartingAt(row, *e == a ? b : a);
            if (!*e) return;
        }
        if (row < firstRow) {
            // The stride stops at the first edge end, because that edge has to be replaced there
            // before stepping on. All three values are greater than row, so the loop always
            // advances.
            const std::int32_t next = std::min({a->bottomRow, b->bottomRow, firstRow});
            const auto rows = static_cast<std::uint32_t>(next - row);
            stepEdge(*a, count, rows);
            stepEdge(*b, count, rows);
            row = next;
            continue;
        }
        // The two edges come in the order they were found, not sorted left and right.
        draw(row, *a, *b);
        stepEdge(*a, count, 1);
        stepEdge(*b, count, 1);
        ++row;
    }
}

void fillEdgeTable(const SClipVertex* v, int count) {
    resetEdgeTable();
    // The modulo joins the last vertex back to the first and so closes the outline.
    for (int i = 0; i < count; ++i) addEdge(&v[i], &v[(i + 1) % count], kRasterEdgeCount);
    const VertexColorSpan span = selectVertexColorFiller();
    // The end is held to both the frame height and kMaxRows, so no span is asked for outside them.
    walkRows(kRasterEdgeCount, 0, std::min<std::int32_t>(ySize, kMaxRows),
             [span](int row, const SRasterEdge& l, const SRasterEdge& r) { span(row, &l, &r); });
}

// Rounds to the nearest, halves away from zero, unlike the edge values, which are cut: 0.5 * 65535
// = 32767.5 gives 32768 here.
std::int32_t rounded(double v) { return truncated(std::round(v)); }

SPolygonVertex polygonRecord(const SClipVertex& p) {
    SPolygonVertex r{};
    r.x = rounded(p.x * 256.0);
    r.y = rounded(p.y * 256.0);
    r.z = rounded(p.z * 256.0);
    r.rest[0] = rounded(p.rhw * 8388607.0);
    r.rest[1] = rounded(p.sx * 65536.0);
    r.rest[2] = rounded(p.sy * 65536.0);
    r.rest[3] = rounded(p.u * 16777216.0);
    r.rest[4] = rounded(p.v * 16777216.0);
    r.rest[5] = rounded(p.red * 65535.0);
    r.rest[6] = rounded(p.green * 65535.0);
    r.rest[7] = rounded(p.blue * 65535.0);
    r.rest[8] = rounded(((CMini3D::depthFlags & 0x08) ? p.fog : p.alpha) * 65535.0);
    return r;
}

// ---- the memory target ----

struct SMemoryClip {
    // Rows are whole numbers with endRow excluded, already held within 0 and kMaxRows by the
    // caller.
    std::int32_t firstRow, endRow;
    std::int32_t left, right;  // 16.16, right excluded
    std::int32_t lastShadedColumn;
};

// A pixel partly covered keeps f / 256 of its colour.
void shadePixel(std::uint32_t& pixel, std::uint32_t f) {
    // The top byte is scaled by a fixed 255 / 256, so 0xFF becomes 0xFE, while colours use f: 0xFF
    // with f = 0x80 becomes 0x7F.
    std::uint32_t out = ((pixel >> 24) * 255 / 256) << 24;
    for (int k = 0; k < 3; ++k) out |= (((pixel >> (8 * k)) & 0xFF) * f / 256) << (8 * k);
    pixel = out;
}

void fillMemoryRow(int row, std::int32_t a, std::int32_t b, const SMemoryClip& clip) {
    std::int32_t xl = std::min(a, b), xr = std::max(a, b);
    // Spans wholly outside the clip have to leave before the clamping below, which would turn them
    // into an empty span at the border and still shade pixels there.
    if (xr < clip.left || xl >= clip.right || !rowTable[row]) return;
    xl = std::max(xl, clip.left);
    xr = std::min(xr, clip.right);
    auto* pixels = reinterpret_cast<std::uint32_t*>(rowTable[row]);
    const int first = xl >> 16, end = xr >> 16;
    // The fraction of the left end shades the pixel before the span. An end of 10.5 fills from
    // column 10 and leaves column 9 with 0x80 / 256 of its colour.
    if (first > 0) shadePixel(pixels[first - 1], (static_cast<std::uint32_t>(xl) >> 8) & 0xFF);
    std::fill(pixels + std::max(first, 0), pixels + std::max(end, 0), 0xFF000000u);
    if (end < clip.lastShadedColumn && end >= 0)
        shadePixel(pixels[end], 255 - ((static_cast<std::uint32_t>(xr) >> 8) & 0xFF));
}

struct SScreenPoint {
    float sx, sy;
};

void fillTriangleToMemory(const SScreenPoint& p0, const SScreenPoint& p1, const SScreenPoint& p2,
                          const SMemoryClip& clip) {
    SClipVertex v[3] = {};
    const SScreenPoint* points[3] = {&p0, &p1, &p2};
    for (int i = 0; i < 3; ++i) {
        v[i].sx = points[i]->sx;
        v[i].sy = points[i]->sy;
    }
    if (culledOnScreen(v[0], v[1], v[2])) return;
    resetEdgeTable();
    // With a count of 1 only the first slot is computed and stepped, which works because kEdgeX is
    // that slot.
    for (int i = 0; i < 3; ++i) addEdge(&v[i], &v[(i + 1) % 3], 1);
    walkRows(1, clip.firstRow, clip.endRow, [&clip](int row, const SRasterEdge& l, const SRasterEdge& r) {
        fillMemoryRow(row, l.value[kEdgeX], r.value[kEdgeX], clip);
    });
}

std::size_t strideOf(EMemoryList kind) {
    switch (kind) {
        case EMemoryList::vertex:
            return sizeof(SVertex);
        case EMemoryList::lit:
            return sizeof(SLitVertex);
        case EMemoryList::color:
            return sizeof(SColorVertex);
        default:
            return sizeof(SD3DTLVertex);
    }
}

// Projected points of the current list, kept between calls. Its fixed size is why longer lists are
// refused before anything is stored.
SScreenPoint memoryScreen[kMini3DVertexCount];

void skipTriangle(const SClipVertex&, const SClipVertex&, const SClipVertex&) {}
void skipPolygon(const SClipVertex*, int) {}
void skipMemoryList(EMemoryList, const void*, int, const std::uint16_t*, int) {}

}  // namespace

void rasterizeTriangle(const SClipVertex& a, const SClipVertex& b, const SClipVertex& c) {
    if (culledOnScreen(a, b, c)) return;
    if (rendererActive) {
        SPolygonVertex records[3] = {polygonRecord(a), polygonRecord(b), polygonRecord(c)};
        rendererDrawPolygon(records, 3, renderFlagWord);
        return;
    }
    const SClipVertex v[3] = {a, b, c};
    fillEdgeTable(v, 3);
}

void rasterizePolygon(const SClipVertex* vertices, int count) {
    // The first three vertices decide the culling for the whole polygon, which holds only for a
    // convex one.
    if (count < 3 || culledOnScreen(vertices[0], vertices[1], vertices[2])) return;
    fillEdgeTable(vertices, std::min(count, kRasterEdgeLimit));
}

void drawPolyListToMemory(EMemoryList kind, const void* vertices, int n, const std::uint16_t* indices, int triangles) {
    if (n > kMini3DVertexCount) GTFO("CMini3D::polyList - Too many verticies : %d", n);
    if (n <= 0 || triangles <= 0) return;
    const std::size_t stride = strideOf(kind);
    for (int i = 0; i < n; ++i) {
        // Reads the position as the leading floats of the vertex, so every layout in strideOf must
        // begin with it.
        const auto* position =
            reinterpret_cast<const float*>(static_cast<const char*>(vertices) + static_cast<std::size_t>(i) * stride);
        SClipVertex eye;
        CMini3D::transformToEye(position, eye);
        SScreenPoint& s = memoryScreen[i];
        if (CMini3D::orthographic) {
            s.sx = CMini3D::viewportCenterX + eye.x;
            s.sy = CMini3D::viewportCenterY - eye.y;
            continue;
        }
        // A vertex at the eye or behind it abandons the list.
        if (!(eye.z > 1)) return;
        // All vertices are projected before any triangle is drawn, so an abandoned list leaves the
        // target untouched instead of half drawn.
        s.sx = eye.x / eye.z * CMini3D::viewportHalfWidth + CMini3D::viewportCenterX;
        s.sy = eye.y / eye.z * CMini3D::viewportNegHalfHeight + CMini3D::viewportCenterY;
    }
    SMemoryClip clip;
    clip.firstRow = std::max(rowOf(CMini3D::viewportTop), 0);
    clip.endRow = std::min(rowOf(CMini3D::viewportBottom), kMaxRows);
    clip.left = truncated(CMini3D::viewportLeft * 65536.0);
    clip.right = truncated(CMini3D::viewportRight * 65536.0);
    clip.lastShadedColumn = rowOf(CMini3D::viewportRight);
    for (int t = 0; t < triangles; ++t) {
        const std::uint16_t* tri = indices + static_cast<std::ptrdiff_t>(t) * 3;
        // An index of n or more would pick up a point left by an earlier list, so that triangle is
        // skipped.
        if (tri[0] >= n || tri[1] >= n || tri[2] >= n) continue;
        fillTriangleToMemory(memoryScreen[tri[0]], memoryScreen[tri[1]], memoryScreen[tri[2]], clip);
    }
}

const SSoftwareRasterizer& softRasterizerEntries() {
    static const SSoftwareRasterizer entries = {rasterizeTriangle, rasterizePolygon, drawPolyListToMemory};
    return entries;
}

// The same set of entries with empty functions, so callers need no special case when nothing is to
// be filled.
const SSoftwareRasterizer& unseenRasterizerEntries() {
    static const SSoftwareRasterizer entries = {skipTriangle, skipPolygon, skipMemoryList};
    return entries;
}
