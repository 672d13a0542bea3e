/*
 * Cuts geometry against a plane and splits triangles into smaller ones. Single polygons are
 * clipped with the plane passed as arguments, while indexed lists use the plane stored by
 * setClipPlane, which stays set until the next call. List clipping first packs the kept vertices,
 * then appends cut points as it walks the triangles. Tessellation goes level by level through an
 * edge table that lets neighbouring triangles share midpoints. These routines work on file-wide
 * tables, so calls must not overlap.
 */
#include "engine/polyutil.h"

#include <cstring>
#include <vector>

#include "support/gtfo.h"

namespace {
float planeA, planeB, planeC, planeD;
// Maps an input vertex to its place in the packed output. Entries for dropped vertices are stale
// and must not be read.
std::uint16_t vertexMap[kClipMaxVertices];
// Midpoint vertex made for the edge (i, j), both orders; 0 means none yet.
std::uint32_t edgeTable[kTessellateMaxVertices][kTessellateMaxVertices];
// Kept between calls so its memory can be reused.
std::vector<std::uint16_t> workTriangles;

// Leaves planeD out: callers compare the result with planeD instead of with zero.
float planeValue(const SLitVertex& v) { return planeA * v.x + planeB * v.y + planeC * v.z; }

// Blends the four bytes separately so none carries into the next. The result is truncated: 0 and
// 255 at t = 0.5 give 127.
std::uint32_t mixBytes(std::uint32_t p, std::uint32_t q, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((p >> shift) & 0xFF) / 255.0f;
        const float b = static_cast<float>((q >> shift) & 0xFF) / 255.0f;
        const auto byte = static_cast<std::uint32_t>((a + t * (b - a)) * 255.0f);
        out |= (byte & 0xFF) << shift;
    }
    return out;
}
}  // namespace

void setClipPlane(float a, float b, float c, float d) {
    planeA = a;
    planeB = b;
    planeC = c;
    planeD = d;
}

int clipEdge(const SVertex* p, const SVertex* q, SVertex* out, float a, float b, float c, float d) {
    const float denominator = a * (q->x - p->x) + b * (q->y - p->y) + c * (q->z - p->z);
    if (denominator == 0.0f) GTFO("PolyUtil BAD CLIP");
    // Solves for the point where the plane equation is zero. For x from 0 to 10 with a = 1 and d =
    // -4, t is 4 / 10 and the cut falls at x = 4.
    const float t = -(a * p->x + b * p->y + c * p->z + d) / denominator;
    // Treats the vertex as an array, so SVertex must begin with eight consecutive floats starting
    // at x.
    const float* from = &p->x;
    const float* to = &q->x;
    float* dst = &out->x;
    for (int i = 0; i < 8; ++i) dst[i] = from[i] + t * (to[i] - from[i]);
    return 1;
}

// Walks the outline, keeping inside vertices and adding a cut point wherever an edge changes side.
// A convex polygon can gain one vertex, so out needs room for count + 1 and must not overlap the
// input. Nothing inside gives a count of 0.
void clipPolygonToPlane(const SVertex* vertices, int count, SVertex* out, int* outCount, float a, float b, float c,
                        float d) {
    int n = 0;
    auto outside = [&](const SVertex& v) { return a * v.x + b * v.y + c * v.z + d > 0.0f; };
    for (int i = 0; i < count; ++i) {
        const SVertex& vi = vertices[i];
        const SVertex& vj = vertices[(i + 1) % count];
        const bool oi = outside(vi), oj = outside(vj);
        if (!oi) out[n++] = vi;
        // The inside vertex goes first in both cases, so an edge shared by two polygons is cut at
        // the same point whichever way each one runs along it.
        if (oi && !oj)
            clipEdge(&vj, &vi, &out[n++], a, b, c, d);
        else if (!oi && oj)
            clipEdge(&vi, &vj, &out[n++], a, b, c, d);
    }
    *outCount = n;
}

void clipPolyListToPlane(const SLitVertex* vertices, int vertexCount, const std::uint16_t* triangles, int triangleCount,
                         SLitVertex* outVertices, int* outVertexCount, std::uint16_t* outTriangles,
                         int* outTriangleCount, float a, float b, float c, float d) {
    setClipPlane(a, b, c, d);
    clipPolyList(vertices, vertexCount, triangles, triangleCount, outVertices, outVertexCount, outTriangles,
                 outTriangleCount);
}

// Uses the plane already stored by setClipPlane. A triangle that crosses the plane adds two
// vertices of its own, not shared with its neighbours, so allow up to vertexCount + 2 *
// triangleCount vertices and twice the input triangles. The output arrays must not overlap the
// input.
void clipPolyList(const SLitVertex* vertices, int vertexCount, const std::uint16_t* triangles, int triangleCount,
                  SLitVertex* outVertices, int* outVertexCount, std::uint16_t* outTriangles, int* outTriangleCount) {
    if (vertexCount > kClipMaxVertices)
        GTFO("Hard coded max of %d vertices for clipping polys to a plane", kClipMaxVertices);
    int nv = 0;
    for (int i = 0; i < vertexCount; ++i) {
        if (planeValue(vertices[i]) >= planeD) {
            outVertices[nv] = vertices[i];
            vertexMap[i] = static_cast<std::uint16_t>(nv++);
        }
    }
    int ni = 0;
    for (int t = 0; t < triangleCount; ++t) {
        const std::uint16_t* tri = triangles + t * 3;
        std::uint16_t emitted[4];
        int k = 0;
        for (int e = 0; e < 3; ++e) {
            const int s = tri[e], f = tri[(e + 1) % 3];
            const float ds = planeValue(vertices[s]), df = planeValue(vertices[f]);
            const bool os = ds < planeD, of = df < planeD;
            // The same test filled vertexMap above, so only valid entries are read here.
            if (!os) emitted[k++] = vertexMap[s];
            if (os != of) {
                clipLitEdge(&vertices[s], &vertices[f], ds, df, &outVertices[nv]);
                emitted[k++] = static_cast<std::uint16_t>(nv++);
            }
        }
        // One kept corner gives 3 points and two give 4; a triangle wholly outside gives none.
        // Four points are split into 0, 1, 2 and 2, 3, 0, which preserves the winding.
        if (k == 3 || k == 4) {
            const std::uint16_t order[6] = {emitted[0], emitted[1], emitted[2], emitted[2], emitted[3], emitted[0]};
            const int count = k == 3 ? 3 : 6;
            std::memcpy(outTriangles + ni, order, count * sizeof(std::uint16_t));
            ni += count;
        }
    }
    *outVertexCount = nv;
    *outTriangleCount = ni / 3;
}

// The distances are planeValue results, without planeD. With planeD = 4 and distances 0 and 10, t
// is 0.4. The reserved field comes from p and specular is cleared rather than blended.
void clipLitEdge(const SLitVertex* p, const SLitVertex* q, float distanceP, float distanceQ, SLitVertex* out) {
    if (distanceP == distanceQ) GTFO("PolyUtil BAD CLIP");
    const float t = (planeD - distanceP) / (distanceQ - distanceP);
    out->x = p->x + t * (q->x - p->x);
    out->y = p->y + t * (q->y - p->y);
    out->z = p->z + t * (q->z - p->z);
    out->reserved = p->reserved;
    out->u = p->u + t * (q->u - p->u);
    out->v = p->v + t * (q->v - p->v);
    out->diffuse = mixBytes(p->diffuse, q->diffuse, t);
    out->specular = 0;
}

void litMidpoint(const SLitVertex* p, const SLitVertex* q, SLitVertex* out) {
    out->x = (p->x + q->x) * 0.5f;
    out->y = (p->y + q->y) * 0.5f;
    out->z = (p->z + q->z) * 0.5f;
    out->reserved = p->reserved;
    out->u = (p->u + q->u) * 0.5f;
    out->v = (p->v + q->v) * 0.5f;
    std::uint32_t colour = 0;
    // Each byte pair is summed on its own, so 255 + 255 = 510 halves back to 255 without spilling
    // into the next channel.
    for (int shift = 0; shift < 32; shift += 8)
        colour |= ((((p->diffuse >> shift) & 0xFF) + ((q->diffuse >> shift) & 0xFF)) >> 1) << shift;
    out->diffuse = colour;
    out->specular = 0;
}

// corners[e] must be the vertex numbered indices[e], since the table is keyed by number while the
// midpoint is computed from the corner. The edge table must have been cleared for this mesh, or
// midpoints of an earlier one are picked up.
void subdivideTriangle(const SLitVertex corners[3], const std::uint16_t indices[3], SLitVertex* outVertices,
                       int* vertexCount, std::uint16_t* outTriangles, int* triangleCount) {
    std::uint16_t mid[3];
    int made = 0;
    for (int e = 0; e < 3; ++e) {
        const int i = indices[e], j = indices[(e + 1) % 3];
        std::uint32_t found = edgeTable[i][j];
        if (!found) found = edgeTable[j][i];
        if (!found) {
            // vertexCount is raised only at the end, so midpoints made in this call are counted
            // separately.
            const int next = *vertexCount + made;
            if (next >= kTessellateMaxVertices) GTFO("Too many vertices to tesselate");
            litMidpoint(&corners[e], &corners[(e + 1) % 3], &outVertices[next]);
            edgeTable[i][j] = edgeTable[j][i] = static_cast<std::uint32_t>(next);
            found = static_cast<std::uint32_t>(next);
            ++made;
        }
        mid[e] = static_cast<std::uint16_t>(found);
    }
    const std::uint16_t a = indices[0], b = indices[1], c = indices[2];
    const std::uint16_t ab = mid[0], bc = mid[1], ca = mid[2];
    // Three corner triangles and the middle one, all wound like the original.
    const std::uint16_t out[12] = {a, ab, ca, ab, b, bc, ab, bc, ca, ca, bc, c};
    std::memcpy(outTriangles + *triangleCount * 3, out, sizeof out);
    *vertexCount += made;
    *triangleCount += 4;
}

void tessellate(SLitVertex* vertices, int* vertexCount, std::uint16_t* triangles, int* triangleCount, int levels) {
    // A coarse early test, made even when levels is 0: more than 166 vertices is refused. The
    // exact limit is checked as each midpoint is made.
    if (*vertexCount * 3 > kTessellateMaxVertices) GTFO("Too many vertices to tesselate");
    // Clearing once is enough for all levels, because vertex numbers are not reused and a pair of
    // them keeps the same midpoint. One triangle grows from 3 vertices to 6, then to 15.
    std::memset(edgeTable, 0, sizeof edgeTable);
    if (levels <= 0) return;
    int total = *triangleCount;
    // Each level turns one triangle into four, so 2 triangles at 3 levels need room for 128.
    for (int l = 0; l < levels; ++l) total *= 4;
    workTriangles.assign(static_cast<std::size_t>(total) * 3, 0);
    std::uint16_t* from = triangles;
    std::uint16_t* to = workTriangles.data();
    for (int l = 0; l < levels; ++l) {
        const int count = *triangleCount;
        *triangleCount = 0;
        for (int t = 0; t < count; ++t) {
            const std::uint16_t* tri = from + t * 3;
            // Copies the corners, as new vertices are appended to the same array.
            const SLitVertex corners[3] = {vertices[tri[0]], vertices[tri[1]], vertices[tri[2]]};
            const std::uint16_t indices[3] = {tri[0], tri[1], tri[2]};
            subdivideTriangle(corners, indices, vertices, vertexCount, to, triangleCount);
        }
        // The two buffers trade roles, so from holds the newest list after each level.
        std::swap(from, to);
    }
    // After an odd number of levels the result is in the work buffer and must be copied back; 6
    // bytes are three 16-bit indices.
    if (levels % 2) std::memcpy(triangles, from, static_cast<std::size_t>(*triangleCount) * 6);
}
