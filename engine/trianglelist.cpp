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
    vertexSlots_ = 0;
    clear();
}

void STriangleList::growVertices(std::size_t need) {
    std::size_t grown = vertices.size() + vertices.size() / 2 + 16;
    if (vertices.empty() && vertexRoom > 0) grown = static_cast<std::size_t>(vertexRoom);
    if (grown < need) grown = need;
    vertices.resize(grown);
    places.resize(grown);
    tags.resize(grown, -1);
    vertexSlots_ = grown;
}

void STriangleList::growFor(int n, int t) {
    const std::size_t need = static_cast<std::size_t>(vertexCount) + static_cast<std::size_t>(n > 0 ? n : 0);
    if (need > vertexSlots_) growVertices(need);
    const std::size_t indexNeed =
        3 * (static_cast<std::size_t>(triangleCount) + static_cast<std::size_t>(t > 0 ? t : 0));
    while (indexNeed > indices.size()) growTriangles();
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
    takeMean(vertices.data(), m, b, c);
    addTriangle(a, b, m);
    addTriangle(a, m, c);
}

void STriangleList::addFan(int a, int b, int m1, int m2, int m3, int c) {
    takeMean(vertices.data(), m2, b, c);
    takeMean(vertices.data(), m1, b, m2);
    takeMean(vertices.data(), m3, m2, c);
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
