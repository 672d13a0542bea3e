#include "engine/trianglelist.h"

void STriangleList::init(int maxVertices, int maxTriangles) {
    release();
    vertexRoom = maxVertices > 0 ? maxVertices : 0;
    triangleRoom = maxTriangles > 0 ? maxTriangles : 0;
}

void STriangleList::release() {
    std::vector<SLitVertex>().swap(vertices);
    std::vector<std::uint16_t>().swap(indices);
    vertexRoom = triangleRoom = 0;
    clear();
}

int STriangleList::addVertex(const SLitVertex& vertex) {
    if (vertexCount >= static_cast<int>(vertices.size())) {
        const std::size_t grown = vertices.size() + vertices.size() / 2 + 16;
        vertices.resize(vertices.empty() && vertexRoom > 0 ? static_cast<std::size_t>(vertexRoom) : grown);
    }
    vertices[vertexCount] = vertex;
    return vertexCount++;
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
