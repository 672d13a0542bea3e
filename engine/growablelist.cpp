/*
 * Moves the vertex and index arrays of a triangle list into larger blocks when the header's add
 * methods run out of room, and gives both back at the end.
 */
#include "engine/growablelist.h"

#include <cstdlib>
#include <cstring>

#include "engine/mini3d.h"
#include "support/gtfo.h"

// capacity counts vertices, not bytes. With the step of 100, addVertex already grows to 200 for
// the 100th vertex, since 99 + 1 >= 100.
void SGrowableTriangleList::growVertList(int capacity) {
    auto* grown = static_cast<SLitVertex*>(CMini3D::alloc32(capacity));
    if (!grown) GTFO("No memory to reallocate vertList");
    if (vertices) {
        std::memcpy(grown, vertices, sizeof(SLitVertex) * static_cast<std::size_t>(vertexCount));
        CMini3D::free32(vertices);
    }
    vertices = grown;
    vertexCapacity = capacity;
}

// Three 16-bit indices make 6 bytes a triangle.
void SGrowableTriangleList::growPolyList(int capacity) {
    auto* grown = static_cast<std::uint16_t*>(std::malloc(6 * static_cast<std::size_t>(capacity)));
    if (!grown) GTFO("No memory to reallocate polyList");
    if (triangles) {
        std::memcpy(grown, triangles, 6 * static_cast<std::size_t>(triangleCount));
        std::free(triangles);
    }
    triangles = grown;
    triangleCapacity = capacity;
}

// growthStep survives, so the list can be filled again.
void SGrowableTriangleList::release() {
    if (vertices) CMini3D::free32(vertices);
    std::free(triangles);
    vertices = nullptr;
    triangles = nullptr;
    vertexCount = triangleCount = vertexCapacity = triangleCapacity = 0;
}
