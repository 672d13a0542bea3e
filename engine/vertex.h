// The vertex records of the 3D pipeline and of the renderer's display interface. Their
// layouts cross to renderer libraries, so sizes and field order are fixed.
#pragma once
#include <cstdint>

// Position, normal and texture coordinates in model coordinates.
struct SVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(SVertex) == 32);

// Pre-lit, untransformed.
struct SLitVertex {
    float x, y, z;
    std::uint32_t reserved;
    std::uint32_t diffuse;  // 0xAARRGGBB
    std::uint32_t specular;
    float u, v;
};
static_assert(sizeof(SLitVertex) == 32);

// Four float colour channels in blue, green, red, alpha order.
struct SColorVertex {
    float x, y, z;
    float blue, green, red, alpha;
    float u, v;
};
static_assert(sizeof(SColorVertex) == 36);

// Transformed and lit: screen position, view depth and its reciprocal.
struct SD3DTLVertex {
    float sx, sy, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;
};
static_assert(sizeof(SD3DTLVertex) == 32);

// The software path's working vertex; also what the renderer's pre-transformed list takes.
struct alignas(64) SClipVertex {
    float x, y, z;  // view space, projection scales folded in
    float rhw;
    std::int32_t outcode;
    float sx, sy;  // screen pixels
    float u, v;
    float blue, green, red, alpha;
    float fog;
    float w;  // projected-texture w
    float reserved;
};
static_assert(sizeof(SClipVertex) == 64);

// Per-vertex texture directions for bump and environment effects.
struct SUVBasisVectors {
    float s[3];
    float t[3];
    float unused[2];
};
static_assert(sizeof(SUVBasisVectors) == 32);

// A vertex of the renderer's flat polygon entry: 16.16 screen position and depth.
struct SPolygonVertex {
    std::int32_t x, y;
    std::int32_t z;
    std::int32_t rest[9];
};
static_assert(sizeof(SPolygonVertex) == 48);
