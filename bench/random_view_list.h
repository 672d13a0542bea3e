// The 10,000-vertex list the 3D pipeline's benchmarks draw: random triangles spread across an
// identity view, 10 to 100 feet ahead, always the same ones.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/mini3d.h"
#include "platform/random.h"

// The pipeline looking straight down +z from the origin at unit scale.
inline void lookDownZ() {
    CMini3D::resetState();
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::translateTo(0, 0, 0);
}

// With halfOutside every other triangle crosses the view's right side.
inline void randomViewTriangles(bool halfOutside, std::vector<SVertex>& vertices, std::vector<std::uint16_t>& indices) {
    constexpr int n = kMini3DVertexCount;
    vertices.assign(n, SVertex{});
    platform::seedRandom(5);
    auto unit = [] { return static_cast<float>(platform::nextRandom()) / 32767.0f; };
    for (int i = 0; i < n; ++i) {
        const float z = 10 + 90 * unit();
        float x = (unit() - 0.5f) * z, y = (unit() - 0.5f) * z;
        if (halfOutside && (i / 3) % 2) x += 1.2f * z;
        vertices[i] = {x, y, z, 0, 0, -1, unit(), unit()};
    }
    indices.resize(n / 3 * 3);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint16_t>(i);
}
