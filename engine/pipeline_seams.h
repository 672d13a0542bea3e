// What the 3D pipeline reaches of the parts of the graphics core that have not joined yet:
// the texture cache, the object-to-world and projected-texture transforms, and the
// fixed-point view words of the software 3D layer. Each is a seam that draws nothing until
// its owner installs the real thing. The software rasteriser and memory target are a seam
// too, so tests can watch what reaches them; their default is the pipeline's own.
#pragma once
#include <cstdint>

#include "engine/vertex.h"

// A texture reference: its record kind (13 in display lists), the cache slot it was last
// bound in (only a hint: the name decides) and the texture's file name.
struct STextureRef {
    std::int32_t kind = 13;
    std::int32_t hint = 0;
    char name[64] = {};
};

struct STextureCache {
    void* (*useTextureRef)(STextureRef& ref, int stage);
    void (*updateTextureRef)(STextureRef& ref, const void* pixels, int width, int height, const void* palette);
    void (*updateTextureRefBGRA)(STextureRef& ref, const void* pixels, int width, int height);
    bool (*isTextureRefLoaded)(STextureRef& ref);
};
// The pipeline binds through the texture cache while one is made (initTexture), else through
// the cache that loads nothing; tests put one of their own in place, null takes it out.
void setTextureCache(const STextureCache* cache);
const STextureCache& textureCache();

// The list kinds the memory target fills flat.
enum class EMemoryList { vertex, lit, color, transformed };

struct SSoftwareRasterizer {
    void (*rasterizeTriangle)(const SClipVertex& a, const SClipVertex& b, const SClipVertex& c);
    void (*rasterizePolygon)(const SClipVertex* vertices, int count);
    void (*rasterizeMemoryList)(EMemoryList kind, const void* vertices, int n, const std::uint16_t* indices,
                                int triangles);
};
// Null restores the pipeline's own rasteriser (softraster.h); returns the one it replaces
// (null for the pipeline's own).
const SSoftwareRasterizer* setSoftwareRasterizer(const SSoftwareRasterizer* rasterizer);
const SSoftwareRasterizer& softwareRasterizer();

struct SObjectTransforms {
    void (*computeObjectToWorld)(int force);
    void (*computeProjectedTexCoords)(SClipVertex* vertices, int n);
};
void setObjectTransforms(const SObjectTransforms* transforms);
const SObjectTransforms& objectTransforms();

// The fixed-point view of the software 3D layer, kept in step with the pipeline's view.
extern std::int32_t viewMatrix16[9];
extern std::int32_t inverseViewMatrix16[9];
// The depth of the next overlay rectangle, reset every present.
extern float overlayDepth;
