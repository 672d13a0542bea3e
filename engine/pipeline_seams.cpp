/*
 * Keeps the current table of function pointers for each seam and falls back to a default where
 * none is installed. The setters store the caller's pointer, not a copy, so an installed table
 * must outlive its use.
 */
#include "engine/pipeline_seams.h"

#include "engine/objecttransform.h"
#include "engine/softraster.h"
#include "engine/texturecache.h"

std::int32_t viewMatrix16[9] = {};
std::int32_t inverseViewMatrix16[9] = {};
float overlayDepth = 3.0f;

namespace {
// The result points into the caller's own reference: it is not null, but lives only as long as
// that reference.
void* useNothing(STextureRef& ref, int) { return reinterpret_cast<char*>(&ref) + 24; }
void updateNothing(STextureRef&, const void*, int, int, const void*) {}
void updateNothingBGRA(STextureRef&, const void*, int, int) {}
bool nothingLoaded(STextureRef&) { return false; }
const STextureCache emptyCache = {useNothing, updateNothing, updateNothingBGRA, nothingLoaded};
const STextureCache* currentCache = nullptr;

// Null until a caller installs another: the pipeline's own rasteriser.
const SSoftwareRasterizer* currentRasterizer = nullptr;

// The pipeline's own: the object's place in the world and the projected texture coordinates.
const SObjectTransforms ownTransforms = {computeObjectToWorld, computeProjectedTexCoords};
const SObjectTransforms* currentTransforms = &ownTransforms;
}  // namespace

void setTextureCache(const STextureCache* cache) { currentCache = cache; }
const STextureCache& textureCache() {
    // An installed cache wins even while gTextureCache is set. The choice is made again on each
    // call, so a texture cache made later is picked up without another setTextureCache.
    if (currentCache) return *currentCache;
    return gTextureCache ? textureCacheEntries() : emptyCache;
}
const SSoftwareRasterizer* setSoftwareRasterizer(const SSoftwareRasterizer* rasterizer) {
    const SSoftwareRasterizer* previous = currentRasterizer;
    currentRasterizer = rasterizer;
    return previous;
}
const SSoftwareRasterizer& softwareRasterizer() {
    return currentRasterizer ? *currentRasterizer : softRasterizerEntries();
}
void setObjectTransforms(const SObjectTransforms* transforms) {
    currentTransforms = transforms ? transforms : &ownTransforms;
}
const SObjectTransforms& objectTransforms() { return *currentTransforms; }
