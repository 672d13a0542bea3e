/*
 * Takes polygons as indices into the 3D layer's vertex list and drops them, passes them on whole,
 * or cuts them against the right, left, top and bottom planes in turn. The screen-x word decides
 * first, since a negative value there is an outcode; the cutting passes then take their new
 * vertices from one small pool restarted for each polygon. The plain route passes pointers along
 * and leaves its result in clipOutput, while the coloured route copies whole records and draws the
 * result itself. Pool, stages and output are globals, so one polygon must be finished before the
 * next begins.
 */
#include "engine/polyclip.h"

#include <algorithm>
#include <limits>

#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "support/gtfo.h"

std::int32_t needsClipping = 0;
SPolygonVertex clipOutput[kClipOutputSize];
int clipOutputCount = 0;

namespace {

// Shared by all four passes. A convex polygon is cut at most twice by each plane, eight times in
// all, so it takes a folded outline to use up twelve.
constexpr int kClipPoolSize = 12;

// Vertices made by the passes of one polygon.
SPolygonVertex clipPool[kClipPoolSize];
int clipPoolUsed = 0;

// The coloured route's input copy and the output of each of its passes.
SPolygonVertex coloredStages[5][kClipOutputSize];

// Unsigned subtraction makes the lowest 32-bit value wrap to itself, where a signed minus would be
// undefined.
std::int32_t negated(std::int32_t v) { return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)); }

// Distance inside the plane: positive inside, zero or below outside.
std::int64_t insideDistance(EClipPlane plane, const SPolygonVertex& v) {
    // Widened first, because the sum or difference of two 32-bit values can need 33 bits.
    const std::int64_t z = v.z;
    switch (plane) {
        case EClipPlane::right:
            return z - v.x;
        case EClipPlane::left:
            return z + v.x;
        case EClipPlane::top:
            return z - v.y;
        default:
            return z + v.y;
    }
}

// A vertex exactly on the plane, distance 0, counts as outside, so the inside end of a cut edge
// has a distance of at least 1.
bool isOutside(EClipPlane plane, const SPolygonVertex& v) { return insideDistance(plane, v) <= 0; }

// s_a / (s_a - s_b) in 1.31, saturated where it would not fit.
std::int32_t clipFraction(std::int64_t sa, std::int64_t sb) {
    const std::int64_t d = sa - sb;
    // These two tests also keep the division from meeting d = 0: a zero d satisfies the first when
    // sa is zero or more and the second otherwise. With the outside end on the plane, sa = 100 and
    // sb = 0 give d = 100, and the fraction stops just below 1.0.
    if (sa >= d) return std::numeric_limits<std::int32_t>::max();
    if (sa <= -d) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>((static_cast<__int128>(sa) << 31) / d);
}

std::int32_t mixed(std::int32_t a, std::int32_t b, std::int32_t t) {
    const std::int64_t difference = static_cast<std::int64_t>(b) - a;
    // The shift rounds down, so the two directions differ: at the largest t a difference of
    // 0x10000 yields 0xFFFF, while -10 yields the full -10.
    return static_cast<std::int32_t>(a + ((static_cast<std::int64_t>(t) * difference) >> 31));
}

// Null once the pool is spent: the report may return, and the polygon is then dropped.
SPolygonVertex* newClipVertex() {
    if (clipPoolUsed >= kClipPoolSize) {
        GTFO("Ran out of clipped verts!");
        return nullptr;
    }
    return &clipPool[clipPoolUsed++];
}

bool rendererTakesPolygons() { return rendererActive && !polygonLayer.forceSoftware; }

// Hands a wholly visible polygon to the renderer unless its winding culls it.
void handToRenderer(SPolygonVertex** v, int n) {
    if (polygonLayer.cullMode) {
        bool kept = false;
        if (n < 4) {
            kept = isFrontFacing(v[0], v[1], v[2]);
        } else {
            // One front-facing triangle of the fan around v[0] is enough to keep the whole
            // polygon.
            for (int i = 1; i + 1 < n && !kept; ++i) kept = isFrontFacing(v[0], v[i], v[i + 1]);
        }
        if (!kept) return;
    }
    CMini3D::trianglesDrawn += n - 2;
    rendererDrawPolygon2(v, n, renderFlagWord);
}

// The vertices of the indices; false when one lies past the vertex list.
bool gather(int n, const std::int32_t* indices, SPolygonVertex** out) {
    SPolygonVertex* list = polygonLayer.vertexList;
    if (!list) return false;
    for (int i = 0; i < n; ++i) {
        if (indices[i] < 0 || indices[i] >= kClipVertexListSize) return false;
        // Points into the shared vertex list, so later steps must copy a vertex before changing
        // it.
        out[i] = &list[indices[i]];
    }
    return true;
}

// Every vertex outside one common plane: nothing to draw.
bool triviallyRejected(SPolygonVertex* const* v, int n) {
    // Starting from 0xFF leaves out the sign bit, which every outcode has set and which would
    // otherwise pass for a shared plane. Codes 1 and 5 leave 1, a drop; codes 1 and 2 leave 0.
    std::int32_t common = 0xFF;
    for (int i = 0; i < n; ++i) {
        const std::int32_t word = v[i]->rest[kPolySx];
        if (word >= 0) return false;
        common &= word;
    }
    return common != 0;
}

// Reads the sign of the stored word and no coordinates, so a polygon that merely touches a plane
// stays uncut unless a stored word marks one of its vertices as outside.
bool anyOutside(SPolygonVertex* const* v, int n) {
    for (int i = 0; i < n; ++i)
        if (v[i]->rest[kPolySx] < 0) return true;
    return false;
}

void checkInputCount(int n) {
    if (n < 0 || n > kClipMaxInput) GTFO("Too many poly verticies : %d", n);
}

// Clipped vertices on the eye plane move onto the axis one unit ahead; the others are held
// inside the pyramid, y only when x needed no holding.
void snapClipped(SPolygonVertex* v, int n) {
    for (int i = 0; i < n; ++i) {
        SPolygonVertex& p = v[i];
        // A cut can round to z = 0, and a perspective projection divides by z.
        if (p.z == 0) {
            p.x = p.y = 0;
            p.z = 1;
            continue;
        }
        const std::int32_t lo = negated(p.z), hi = p.z;
        if (p.x < lo) {
            p.x = lo;
        } else if (p.x > hi) {
            p.x = hi;
        } else if (p.y < lo) {
            p.y = lo;
        } else if (p.y > hi) {
            p.y = hi;
        }
    }
}

// One pass of the plain route: each vertex with its predecessor; -1 when the pool ran out.
int plainPass(SPolygonVertex* const* in, int count, SPolygonVertex** out, EClipPlane plane) {
    int m = 0;
    for (int i = 0; i < count; ++i) {
        // A step emits the start of its edge, so the result begins with the last vertex but keeps
        // the winding. With only B outside, A B C becomes C, A, cut AB, cut BC.
        SPolygonVertex* p = in[(i + count - 1) % count];
        SPolygonVertex* v = in[i];
        const bool pIn = !isOutside(plane, *p), vIn = !isOutside(plane, *v);
        if (pIn && vIn) {
            out[m++] = p;
        } else if (vIn) {
            SPolygonVertex* made = newClipVertex();
            if (!made) return -1;
            // The inside vertex goes first whichever way the edge is walked, so two polygons
            // sharing the edge compute the same cut.
            intersectClipPlane(plane, *v, *p, *made);
            out[m++] = made;
        } else if (pIn) {
            out[m++] = p;
            SPolygonVertex* made = newClipVertex();
            if (!made) return -1;
            intersectClipPlane(plane, *p, *v, *made);
            out[m++] = made;
        }
    }
    return m;
}

// One pass of the coloured route: each vertex with its successor, into records; -1 when the
// pool ran out.
int coloredPass(const SPolygonVertex* in, int count, SPolygonVertex* out, EClipPlane plane) {
    int m = 0;
    for (int i = 0; i < count; ++i) {
        const SPolygonVertex& v = in[i];
        // Emitting the current vertex keeps the starting point: with only B outside, A B C becomes
        // A, cut AB, cut BC, C.
        const SPolygonVertex& q = in[(i + 1) % count];
        const bool vIn = !isOutside(plane, v), qIn = !isOutside(plane, q);
        if (vIn && qIn) {
            out[m++] = v;
        } else if (qIn) {
            // The cut is copied straight into the output, so the pool serves here mainly to apply
            // the same limit of twelve.
            SPolygonVertex* made = newClipVertex();
            if (!made) return -1;
            intersectClipPlane(plane, q, v, *made, true);
            out[m++] = *made;
        } else if (vIn) {
            out[m++] = v;
            SPolygonVertex* made = newClipVertex();
            if (!made) return -1;
            intersectClipPlane(plane, v, q, *made, true);
            out[m++] = *made;
        }
    }
    return m;
}

// Each pass works on the result of the one before, cuts included. The coloured route's pass count
// and number of stages must match the length of this list.
constexpr EClipPlane kClipPlanes[] = {EClipPlane::right, EClipPlane::left, EClipPlane::top, EClipPlane::bottom};

}  // namespace

void intersectClipPlane(EClipPlane plane, const SPolygonVertex& inside, const SPolygonVertex& outside,
                        SPolygonVertex& out, bool colored) {
    const std::int32_t t = clipFraction(insideDistance(plane, inside), insideDistance(plane, outside));
    // Words not mixed below keep the inside vertex's values, as kPolyB and kPolyC do on the plain
    // route. Building in a local copy also lets out be the same object as either end.
    SPolygonVertex made = inside;
    made.z = mixed(inside.z, outside.z, t);
    switch (plane) {
        case EClipPlane::right:
        case EClipPlane::left:
            // Taken from the new z rather than mixed, so rounding cannot put the cut beside its
            // plane.
            made.x = plane == EClipPlane::right ? made.z : negated(made.z);
            made.y = mixed(inside.y, outside.y, t);
            break;
        case EClipPlane::top:
        case EClipPlane::bottom:
            made.y = plane == EClipPlane::top ? made.z : negated(made.z);
            made.x = mixed(inside.x, outside.x, t);
            break;
    }
    for (const int w : {int(kPolyU), int(kPolyV), int(kPolyA), int(kPolyD)})
        made.rest[w] = mixed(inside.rest[w], outside.rest[w], t);
    if (colored)
        for (const int w : {int(kPolyB), int(kPolyC)}) made.rest[w] = mixed(inside.rest[w], outside.rest[w], t);
    made.rest[kPolySx] = -1;  // not projected yet
    out = made;
}

int clipPolygon(int n, const std::int32_t* indices) {
    checkInputCount(n);
    // Cleared before the first exit, so every nonzero return leaves a count of 0.
    clipOutputCount = 0;
    SPolygonVertex* v[kClipMaxInput];
    if (n < 3 || !gather(n, indices, v)) return 1;
    if (triviallyRejected(v, n)) return 1;
    if (!anyOutside(v, n)) {
        if (rendererTakesPolygons()) {
            handToRenderer(v, n);
            return 1;
        }
        for (int i = 0; i < n; ++i) clipOutput[i] = *v[i];
        clipOutputCount = n;
        return 0;
    }
    // Restarted once per polygon and not between passes, because the lists still point at cuts
    // from earlier passes.
    clipPoolUsed = 0;
    // Two lists swap roles, since a pass can write faster than it reads. Up to 16 vertices plus 12
    // cuts fill at most 28 of the 32 entries.
    SPolygonVertex* lists[2][kClipOutputSize];
    std::copy(v, v + n, lists[0]);
    int count = n, current = 0;
    for (const EClipPlane plane : kClipPlanes) {
        count = plainPass(lists[current], count, lists[1 - current], plane);
        current = 1 - current;
        // Also catches the -1 of a spent pool.
        if (count <= 2) return 1;
    }
    // Copied before snapping, because surviving entries still point into the vertex list.
    for (int i = 0; i < count; ++i) clipOutput[i] = *lists[current][i];
    snapClipped(clipOutput, count);
    clipOutputCount = count;
    return 0;
}

void drawPolygon(int n, const std::int32_t* indices) {
    if (!needsClipping) {
        drawPolygonIndexed(indices, n);
        return;
    }
    if (clipPolygon(n, indices) == 0 && clipOutputCount >= 3) drawPolygonVerts(clipOutput, clipOutputCount);
}

void drawColoredPolygon(int n, const std::int32_t* indices) {
    if (!needsClipping) {
        drawPolygonIndexed2(indices, n);
        return;
    }
    // The coloured route keeps to the plain route's limits.
    checkInputCount(n);
    clipOutputCount = 0;
    SPolygonVertex* v[kClipMaxInput];
    if (n < 3 || !gather(n, indices, v)) return;
    if (triviallyRejected(v, n)) return;
    if (!anyOutside(v, n)) {
        if (rendererTakesPolygons()) {
            handToRenderer(v, n);
            return;
        }
        for (int i = 0; i < n; ++i) clipOutput[i] = *v[i];
        clipOutputCount = n;
        drawPolygonVerts2(clipOutput, n);
        return;
    }
    clipPoolUsed = 0;
    for (int i = 0; i < n; ++i) coloredStages[0][i] = *v[i];
    int count = n;
    // Each pass reads one stage and writes the next, so stage 4 holds the result.
    for (int pass = 0; pass < 4; ++pass) {
        count = coloredPass(coloredStages[pass], count, coloredStages[pass + 1], kClipPlanes[pass]);
        if (count <= 2) return;
    }
    std::copy(coloredStages[4], coloredStages[4] + count, clipOutput);
    snapClipped(clipOutput, count);
    clipOutputCount = count;
    drawPolygonVerts2(clipOutput, count);
}
