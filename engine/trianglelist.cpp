#include "engine/trianglelist.h"

#include <algorithm>
#include <cstring>

#include "engine/mini3d.h"
#include "support/gtfo.h"

void STriangleList::init(int maxVertices, int maxTriangles) {
    release();
    vertexRoom = std::clamp(maxVertices, 0, kTriangleListMaxVertices);
    triangleRoom = maxTriangles > 0 ? maxTriangles : 0;
}

void STriangleList::release() {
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
    std::size_t grown = vertices.size() + vertices.size() / 2 + 16;
    if (vertices.empty() && vertexRoom > 0) grown = static_cast<std::size_t>(vertexRoom);
    if (grown < need) grown = need;
    grown = std::min(grown, static_cast<std::size_t>(kTriangleListMaxVertices));
    vertices.resize(grown);
    places.resize(grown);
    tags.resize(grown, -1);
    vertexSlots_ = grown;
}

void STriangleList::growTriangles() {
    const std::size_t grown = indices.size() + indices.size() / 2 + 48;
    indices.resize(indices.empty() && triangleRoom > 0 ? 3 * static_cast<std::size_t>(triangleRoom) : grown);
}

int STriangleList::addVertices(const SLitVertex* render, const SListPlace* placesIn, int n) {
    const int first = reserveVertices(n);
    for (int k = 0; k < n; ++k) {
        vertices[first + k] = render[k];
        places[first + k] = placesIn[k];
    }
    return first;
}

void STriangleList::addSplitPair(int a, int b, int m, int c) {
    takeMean(m, b, c);
    addTriangle(a, b, m);
    addTriangle(a, m, c);
}

void STriangleList::addFan(int a, int b, int m1, int m2, int m3, int c) {
    takeMean(m2, b, c);
    takeMean(m1, b, m2);
    takeMean(m3, m2, c);
    addTriangle(a, b, m1);
    addTriangle(a, m1, m2);
    addTriangle(a, m2, m3);
    addTriangle(a, m3, c);
}

void STriangleList::addFanOf8(int apex, const int (&e)[9]) {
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
    if (dl > 648000.0) dl -= 1296000.0;
    if (dl < -648000.0) dl += 1296000.0;
    double longitude = pa.longitude + 0.5 * dl;
    if (longitude < 0.0) longitude += 1296000.0;
    if (longitude >= 1296000.0) longitude -= 1296000.0;
    const int m = reserveVertices(1);
    places[m] = {0.5 * (pa.latitude + pb.latitude), longitude, 0.5 * (pa.altitude + pb.altitude)};
    vertices[m].u = u;
    vertices[m].v = v;
    tags[m] = 40;
    return m;
}

void STriangleList::append(const STriangleList& other) {
    if (&other == this) {
        const STriangleList copy = other;
        append(copy);
        return;
    }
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
    if (&other == this) return;
    vertexCount = triangleCount = 0;
    append(other);
    owner = other.owner;
    planeFlag = other.planeFlag;
    std::memcpy(plane, other.plane, sizeof plane);
}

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

constexpr int kClipMaxVertices = 2000;

std::uint32_t lerpBytes(std::uint32_t p, std::uint32_t q, float t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 255u), b = static_cast<int>((q >> shift) & 255u);
        const int v = a + static_cast<int>(t * static_cast<float>(b - a));
        out |= (static_cast<std::uint32_t>(v) & 255u) << shift;
    }
    return out;
}

}  // namespace

void STriangleList::clipToPlane(float a, float b, float c, float d) {
    if (vertexCount > kClipMaxVertices)
        GTFO("Hard coded max of %d vertices for clipping triangleList to a plane", kClipMaxVertices);
    STriangleList out;
    out.init(vertexRoom, triangleRoom);
    out.plane[0] = a;
    out.plane[1] = b;
    out.plane[2] = c;
    out.plane[3] = d;
    out.planeFlag = 1;
    float value[kClipMaxVertices];
    int newIndex[kClipMaxVertices];
    for (int i = 0; i < vertexCount; ++i) {
        const SLitVertex& v = vertices[i];
        value[i] = a * v.x + b * v.y + c * v.z + d;
        newIndex[i] = -1;
        if (value[i] <= 0) {
            newIndex[i] = out.reserveVertices(1);
            out.vertices[newIndex[i]] = v;
            out.places[newIndex[i]] = places[i];
            out.tags[newIndex[i]] = tags[i];
        }
    }
    const auto cut = [&](int p, int q) {
        const SLitVertex& vp = vertices[p];
        const SLitVertex& vq = vertices[q];
        const float denominator = a * (vq.x - vp.x) + b * (vq.y - vp.y) + c * (vq.z - vp.z);
        if (denominator == 0) GTFO("Bad clip!");
        const float t = -value[p] / denominator;
        const int m = out.reserveVertices(1);
        SLitVertex& vm = out.vertices[m];
        vm = SLitVertex{};
        vm.x = vp.x + t * (vq.x - vp.x);
        vm.y = vp.y + t * (vq.y - vp.y);
        vm.z = vp.z + t * (vq.z - vp.z);
        vm.u = vp.u + t * (vq.u - vp.u);
        vm.v = vp.v + t * (vq.v - vp.v);
        vm.diffuse = lerpBytes(vp.diffuse, vq.diffuse, t);
        out.places[m] = SListPlace{};
        out.tags[m] = 0;
        return m;
    };
    for (int t = 0; t < triangleCount; ++t) {
        int emitted[4];
        int n = 0;
        for (int e = 0; e < 3; ++e) {
            const int p = indices[3 * t + e], q = indices[3 * t + (e + 1) % 3];
            const bool pIn = value[p] <= 0, qIn = value[q] <= 0;
            if (pIn && qIn) {
                emitted[n++] = newIndex[p];
            } else if (!pIn && qIn) {
                emitted[n++] = cut(p, q);
            } else if (pIn && !qIn) {
                emitted[n++] = newIndex[p];
                emitted[n++] = cut(p, q);
            }
        }
        if (n >= 3) out.addTriangle(emitted[0], emitted[1], emitted[2]);
        if (n == 4) out.addTriangle(emitted[2], emitted[3], emitted[0]);
    }
    copyFrom(out);
}
