#include "engine/trianglelist.h"

void STriangleList::init(int maxVertices, int maxTriangles) {
    release();
    vertexRoom = maxVertices > 0 ? maxVertices : 0;
    triangleRoom = maxTriangles > 0 ? maxTriangles : 0;
}

void STriangleList::release() {
    std::vector<SLitVertex>().swap(vertices);
    std::vector<std::uint16_t>().swap(indices);
    std::vector<SListPlace>().swap(places);
    std::vector<std::int32_t>().swap(tags);
    vertexRoom = triangleRoom = 0;
    clear();
}

int STriangleList::reserveVertices(int n) {
    const std::size_t need = static_cast<std::size_t>(vertexCount) + static_cast<std::size_t>(n);
    if (need > vertices.size()) {
        std::size_t grown = vertices.size() + vertices.size() / 2 + 16;
        if (vertices.empty() && vertexRoom > 0) grown = static_cast<std::size_t>(vertexRoom);
        if (grown < need) grown = need;
        vertices.resize(grown);
    }
    if (places.size() < vertices.size()) places.resize(vertices.size());
    if (tags.size() < vertices.size()) tags.resize(vertices.size(), -1);
    const int first = vertexCount;
    vertexCount += n;
    return first;
}

int STriangleList::addVertex(const SLitVertex& vertex) {
    const int i = reserveVertices(1);
    vertices[i] = vertex;
    return i;
}

int STriangleList::addVertices(const SLitVertex* render, const SListPlace* placesIn, int n) {
    const int first = reserveVertices(n);
    for (int k = 0; k < n; ++k) {
        vertices[first + k] = render[k];
        places[first + k] = placesIn[k];
    }
    return first;
}

int STriangleList::addVertexUV(const SListPlace& place, float u, float v) {
    const int i = reserveVertices(1);
    places[i] = place;
    vertices[i].u = u;
    vertices[i].v = v;
    tags[i] = -1;
    return i;
}

int STriangleList::addVertexWithId(const SListPlace& place, std::int32_t tag) {
    const int i = reserveVertices(1);
    places[i] = place;
    tags[i] = tag;
    return i;
}

void STriangleList::takeMean(int m, int b, int c) {
    SLitVertex& vm = vertices[m];
    const SLitVertex& vb = vertices[b];
    const SLitVertex& vc = vertices[c];
    vm.u = 0.5f * (vb.u + vc.u);
    vm.v = 0.5f * (vb.v + vc.v);
    const std::uint32_t alpha = ((vb.diffuse >> 24) + (vc.diffuse >> 24)) / 2;
    vm.diffuse = (vm.diffuse & 0x00FFFFFFu) | (alpha << 24);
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

void STriangleList::addTriangle(int a, int b, int c) {
    const std::size_t at = 3 * static_cast<std::size_t>(triangleCount);
    if (at + 3 > indices.size()) {
        const std::size_t grown = indices.size() + indices.size() / 2 + 48;
        indices.resize(indices.empty() && triangleRoom > 0 ? 3 * static_cast<std::size_t>(triangleRoom) : grown);
    }
    indices[at] = static_cast<std::uint16_t>(a);
    indices[at + 1] = static_cast<std::uint16_t>(b);
    indices[at + 2] = static_cast<std::uint16_t>(c);
    ++triangleCount;
}
