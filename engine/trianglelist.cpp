#include "engine/trianglelist.h"

void STriangleList::init(int maxVertices, int maxTriangles) {
    vertices.resize(maxVertices > 0 ? maxVertices : 0);
    indices.resize(maxTriangles > 0 ? 3 * static_cast<std::size_t>(maxTriangles) : 0);
    clear();
}

void STriangleList::release() {
    std::vector<SLitVertex>().swap(vertices);
    std::vector<std::uint16_t>().swap(indices);
    clear();
}

int STriangleList::addVertex(const SLitVertex& vertex) {
    if (vertexCount >= static_cast<int>(vertices.size())) vertices.resize(vertices.size() + vertices.size() / 2 + 16);
    vertices[vertexCount] = vertex;
    return vertexCount++;
}

void STriangleList::addTriangle(int a, int b, int c) {
    const std::size_t at = 3 * static_cast<std::size_t>(triangleCount);
    if (at + 3 > indices.size()) indices.resize(indices.size() + indices.size() / 2 + 48);
    indices[at] = static_cast<std::uint16_t>(a);
    indices[at + 1] = static_cast<std::uint16_t>(b);
    indices[at + 2] = static_cast<std::uint16_t>(c);
    ++triangleCount;
}
