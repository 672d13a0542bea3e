// A triangle list of 32-byte pre-lit vertices that grows by a fixed step: the shadows, the
// sky dome, the airports' lights and meshes and the scenery editor gather their triangles
// in it.
#pragma once
#include <cstdint>

#include "engine/vertex.h"

struct SGrowableTriangleList {
    SLitVertex* vertices = nullptr;  // from the pipeline's aligned allocator
    int vertexCount = 0;
    std::uint16_t* triangles = nullptr;  // three indices a triangle
    int triangleCount = 0;
    int vertexCapacity = 0;
    int triangleCapacity = 0;
    int growthStep = 100;

    void growVertList(int capacity);
    void growPolyList(int capacity);
    void release();
    int addVertex(const SLitVertex& v) {
        if (vertexCount + 1 >= vertexCapacity) growVertList(vertexCapacity + growthStep);
        vertices[vertexCount] = v;
        return vertexCount++;
    }
    void addTriangle(int a, int b, int c) {
        if (triangleCapacity < triangleCount + 1) growPolyList(triangleCapacity + growthStep);
        std::uint16_t* t = triangles + 3 * triangleCount++;
        t[0] = static_cast<std::uint16_t>(a);
        t[1] = static_cast<std::uint16_t>(b);
        t[2] = static_cast<std::uint16_t>(c);
    }
};
