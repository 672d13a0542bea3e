// The terrain's triangle list: pre-lit 32-byte vertices and 16-bit index triangles. Storage
// only: sized by init (taken on the first addition, so the many lists never filled cost
// nothing), emptied by clear (keeping its storage), freed by release, and grown in steps when
// filled past its size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/vertex.h"

struct STriangleList {
    std::vector<SLitVertex> vertices;
    std::vector<std::uint16_t> indices;  // three a triangle
    int vertexCount = 0;
    int triangleCount = 0;
    int vertexRoom = 0;  // what init asked for
    int triangleRoom = 0;

    void init(int maxVertices, int maxTriangles);
    void clear() { vertexCount = triangleCount = 0; }
    void release();
    bool isEmpty() const { return triangleCount == 0; }
    // Index of the new vertex; the storage grows by half again when full.
    int addVertex(const SLitVertex& vertex);
    void addTriangle(int a, int b, int c);
};
