/*
 * Builds and reshapes an indexed triangle list: it grows the storage, subdivides edges, joins and
 * copies lists, clips to a plane and hands the result to the renderer. The counts say how much of
 * the storage is in use, and the vertex, place and tag arrays keep one common size, so one index
 * serves all three. Triangles refer to vertices by index, so joining lists shifts the indices and
 * clipping builds a second list that replaces this one at the end. An addition may move the
 * storage, so references into it must not be held across one.
 */
#include "engine/trianglelist.h"

#include <algorithm>
#include <cstring>

#include "engine/mini3d.h"
#include "support/gtfo.h"

// The sizes are stored after release, which sets them to 0. They are only noted here; the first
// growth allocates them.
void STriangleList::init(int maxVertices, int maxTriangles) {
    release();
    vertexRoom = std::clamp(maxVertices, 0, kTriangleListMaxVertices);
    triangleRoom = maxTriangles > 0 ? maxTriangles : 0;
}

void STriangleList::release() {
    // Swapping with an empty temporary gives the memory back, which clearing a vector would not
    // do.
    std::vector<SLitVertex>().swap(vertices);
    std::vector<std::uint16_t>().swap(indices);
    std::vector<SListPlace>().swap(places);
    std::vector<std::int32_t>().swap(tags);
    vertexRoom = triangleRoom = 0;
    vertexSlots_ = 0;
    clear();
}

void STriangleList::growVertices(std::size_t need) {
    // A further vertex would wrap its 16-bit index onto vertex 0.
    if (need > static_cast<std::size_t>(kTriangleListMaxVertices))
        GTFO("Triangle list vertex %zu past the 16-bit index limit of %d", need, kTriangleListMaxVertices);
    // Without a size from init the steps are 16, 40, 76. After init with 100 vertices the first
    // step takes exactly 100 and the next 166.
    std::size_t grown = vertices.size() + vertices.size() / 2 + 16;
    if (vertices.empty() && vertexRoom > 0) grown = static_cast<std::size_t>(vertexRoom);
    if (grown < need) grown = need;
    grown = std::min(grown, static_cast<std::size_t>(kTriangleListMaxVertices));
    vertices.resize(grown);
    places.resize(grown);
    // Only newly made slots get -1; a slot reused after clear keeps its tag until an addition sets
    // it.
    tags.resize(grown, -1);
    vertexSlots_ = grown;
}

// Reached from reserveMore when either array is too small. Negative requests count as 0. Indices
// grow in steps, so several may be needed: from an unsized empty list, 50 triangles need 150
// indices and take the steps 48, 120, 228.
void STriangleList::growFor(int n, int t) {
    const std::size_t need = static_cast<std::size_t>(vertexCount) + static_cast<std::size_t>(n > 0 ? n : 0);
    if (need > vertexSlots_) growVertices(need);
    const std::size_t indexNeed =
        3 * (static_cast<std::size_t>(triangleCount) + static_cast<std::size_t>(t > 0 ? t : 0));
    while (indexNeed > indices.size()) growTriangles();
}

void STriangleList::growTriangles() {
    // Any step adds room for at least one triangle, which addTriangle relies on, as it calls this
    // once without checking again.
    const std::size_t grown = indices.size() + indices.size() / 2 + 48;
    indices.resize(indices.empty() && triangleRoom > 0 ? 3 * static_cast<std::size_t>(triangleRoom) : grown);
}

// Replaces triangle (a, b, c) by two with the same winding. The vertex m must already be in the
// list; its position and colour other than alpha are left alone.
void STriangleList::addSplitPair(int a, int b, int m, int c) {
    takeMean(vertices.data(), m, b, c);
    addTriangle(a, b, m);
    addTriangle(a, m, c);
}

void STriangleList::addFan(int a, int b, int m1, int m2, int m3, int c) {
    // The middle comes first because the two quarter points are averaged from it: with u 0 at b
    // and 1 at c, m2 gets 0.5, then m1 0.25 and m3 0.75.
    takeMean(vertices.data(), m2, b, c);
    takeMean(vertices.data(), m1, b, m2);
    takeMean(vertices.data(), m3, m2, c);
    addTriangle(a, b, m1);
    addTriangle(a, m1, m2);
    addTriangle(a, m2, m3);
    addTriangle(a, m3, c);
}

void STriangleList::addFanOf8(int apex, const int (&e)[9]) {
    // Unlike takeMean this leaves alpha as it is. Each call needs both its neighbours finished,
    // hence the order: with u 0 at e[0] and 8 at e[8], e[4] gets 4, e[2] gets 2 and e[1] gets 1.
    const auto mean = [this](int m, int b, int c) {
        vertices[m].u = 0.5f * (vertices[b].u + vertices[c].u);
        vertices[m].v = 0.5f * (vertices[b].v + vertices[c].v);
    };
    mean(e[4], e[0], e[8]);
    mean(e[2], e[0], e[4]);
    mean(e[1], e[0], e[2]);
    mean(e[3], e[2], e[4]);
    mean(e[6], e[4], e[8]);
    mean(e[5], e[4], e[6]);
    mean(e[7], e[6], e[8]);
    for (int k = 0; k < 8; ++k) addTriangle(apex, e[k], e[k + 1]);
}

int STriangleList::addCentreVertex(int a, int b) {
    const SListPlace pa = places[a], pb = places[b];  // copies: the storage may grow
    const float u = 0.5f * (vertices[a].u + vertices[b].u), v = 0.5f * (vertices[a].v + vertices[b].v);
    // Longitudes halfway the short way round, kept in 0..1,296,000.
    double dl = pb.longitude - pa.longitude;
    // A full circle is 1,296,000 arc-seconds. From 1,295,000 to 1,000 the difference is
    // -1,294,000, corrected to 2,000; half of it added gives 1,296,000, which wraps to 0 below.
    if (dl > 648000.0) dl -= 1296000.0;
    if (dl < -648000.0) dl += 1296000.0;
    double longitude = pa.longitude + 0.5 * dl;
    if (longitude < 0.0) longitude += 1296000.0;
    if (longitude >= 1296000.0) longitude -= 1296000.0;
    // Only place, u, v and tag are set afterwards; the render position and colour keep what the
    // slot held, so the caller must fill them.
    const int m = reserveVertices(1);
    places[m] = {0.5 * (pa.latitude + pb.latitude), longitude, 0.5 * (pa.altitude + pb.altitude)};
    vertices[m].u = u;
    vertices[m].v = v;
    tags[m] = 40;
    return m;
}

void STriangleList::append(const STriangleList& other) {
    if (&other == this) {
        // The loops below are bounded by the other list's counts. If that were this list, each
        // added triangle would raise the bound and the loop would not end, so a copy is appended
        // instead.
        const STriangleList copy = other;
        append(copy);
        return;
    }
    // The other list's vertex 0 lands at base, so every index moves by it: with 10 vertices
    // already here, triangle (0, 1, 2) becomes (10, 11, 12).
    const int base = reserveVertices(other.vertexCount);
    for (int i = 0; i < other.vertexCount; ++i) {
        vertices[base + i] = other.vertices[i];
        places[base + i] = other.places[i];
        tags[base + i] = other.tags[i];
    }
    for (int t = 0; t < other.triangleCount; ++t)
        addTriangle(base + other.indices[3 * t], base + other.indices[3 * t + 1], base + other.indices[3 * t + 2]);
}

void STriangleList::copyFrom(const STriangleList& other) {
    // Must come before the counts are zeroed, or copying a list onto itself would empty it.
    if (&other == this) return;
    vertexCount = triangleCount = 0;
    append(other);
    owner = other.owner;
    hasClipPlane = other.hasClipPlane;
    std::memcpy(clipPlane, other.clipPlane, sizeof clipPlane);
}

// The caller provides room for vertexCount vertices and three indices a triangle, so 4 triangles
// need 12. Places and tags are not handed out.
void STriangleList::copyOut(SLitVertex* verticesOut, int& vertexCountOut, std::uint16_t* trianglesOut,
                            int& triangleCountOut) const {
    std::copy_n(vertices.data(), vertexCount, verticesOut);
    std::copy_n(indices.data(), 3 * static_cast<std::size_t>(triangleCount), trianglesOut);
    vertexCountOut = vertexCount;
    triangleCountOut = triangleCount;
}

void STriangleList::draw() {
    if (vertexCount > 0 && triangleCount > 0)
        CMini3D::drawPolyListD3DL(vertices.data(), vertexCount, indices.data(), triangleCount);
}

namespace {

constexpr int kMaxClipVertices = 2000;

}  // namespace

// Works on a separate list and replaces this one only at the end, so both fatal paths leave the
// list as it was.
void STriangleList::clipToPlane(float a, float b, float c, float d) {
    if (vertexCount > kMaxClipVertices) {
        GTFO("Hard coded max of %d vertices for clipping triangleList to a plane", kMaxClipVertices);
        return;
    }
    const auto side = [&](const SLitVertex& v) { return a * v.x + b * v.y + c * v.z + d; };
    STriangleList out;
    out.init(vertexRoom, triangleRoom);
    out.hasClipPlane = 1;
    out.clipPlane[0] = a;
    out.clipPlane[1] = b;
    out.clipPlane[2] = c;
    out.clipPlane[3] = d;
    // Maps each old vertex index to its index in the new list, -1 for those outside the plane.
    std::vector<int> kept(static_cast<std::size_t>(vertexCount), -1);
    const auto addBare = [&out](const SLitVertex& v) {
        const int i = out.reserveVertices(1);
        out.vertices[i] = v;
        out.places[i] = SListPlace{};
        out.tags[i] = 0;
        return i;
    };
    // A vertex exactly on the plane counts as inside. The triangle loop must split the same way,
    // since it looks up the new index of each inside corner.
    for (int i = 0; i < vertexCount; ++i)
        if (side(vertices[i]) <= 0.0f) kept[i] = addBare(vertices[i]);
    // Adds the point where an edge meets the plane and returns its index, or -1 on failure. With
    // side values -1 and 3 the denominator is 4 and t is 0.25. An edge shared by two triangles is
    // cut once for each, giving two vertices.
    const auto cut = [&](int from, int to) {
        const SLitVertex& p = vertices[from];
        const SLitVertex& q = vertices[to];
        const float denominator = a * (q.x - p.x) + b * (q.y - p.y) + c * (q.z - p.z);
        if (denominator == 0.0f) {
            GTFO("Bad clip!");
            return -1;
        }
        const float t = -side(p) / denominator;
        SLitVertex m{};
        m.x = p.x + t * (q.x - p.x);
        m.y = p.y + t * (q.y - p.y);
        m.z = p.z + t * (q.z - p.z);
        m.u = p.u + t * (q.u - p.u);
        m.v = p.v + t * (q.v - p.v);
        for (int shift = 0; shift < 32; shift += 8) {
            // Signed values, because a channel may fall along the edge: from 200 to 100 at t 0.25
            // gives 175. Fractions are cut off.
            const int pb = static_cast<int>((p.diffuse >> shift) & 0xFFu),
                      qb = static_cast<int>((q.diffuse >> shift) & 0xFFu);
            const auto byte =
                static_cast<std::uint32_t>(static_cast<int>(static_cast<float>(pb) + t * static_cast<float>(qb - pb)));
            m.diffuse |= (byte & 0xFFu) << shift;
        }
        return addBare(m);
    };
    for (int k = 0; k < triangleCount; ++k) {
        const std::uint16_t* corner = &indices[3 * static_cast<std::size_t>(k)];
        int emitted[4];
        int n = 0;
        // Walks the edges in order, emitting each inside corner and each crossing, which preserves
        // the winding. One corner inside gives it and two cuts; two inside give both and two cuts,
        // so four entries suffice. A triangle wholly outside emits nothing.
        for (int e = 0; e < 3; ++e) {
            const int from = corner[e], to = corner[(e + 1) % 3];
            const bool fromOut = side(vertices[from]) > 0.0f, toOut = side(vertices[to]) > 0.0f;
            if (!fromOut) emitted[n++] = kept[from];
            if (fromOut != toOut) {
                const int m = cut(from, to);
                if (m < 0) return;
                emitted[n++] = m;
            }
        }
        if (n == 3) out.addTriangle(emitted[0], emitted[1], emitted[2]);
        // Two corners left make a quadrilateral, split along the diagonal from emitted[0] to
        // emitted[2].
        if (n == 4) {
            out.addTriangle(emitted[0], emitted[1], emitted[2]);
            out.addTriangle(emitted[2], emitted[3], emitted[0]);
        }
    }
    *this = std::move(out);
}
