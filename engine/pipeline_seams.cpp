#include "engine/pipeline_seams.h"

std::int32_t viewMatrix16[9] = {};
std::int32_t inverseViewMatrix16[9] = {};
float overlayDepth = 3.0f;

namespace {
void* useNothing(STextureRef& ref, int) { return reinterpret_cast<char*>(&ref) + 24; }
void updateNothing(STextureRef&, const void*, int, int, const void*) {}
void updateNothingBGRA(STextureRef&, const void*, int, int) {}
bool nothingLoaded(STextureRef&) { return false; }
const STextureCache emptyCache = {useNothing, updateNothing, updateNothingBGRA, nothingLoaded};
const STextureCache* currentCache = &emptyCache;

void noTriangle(const SClipVertex&, const SClipVertex&, const SClipVertex&) {}
void noPolygon(const SClipVertex*, int) {}
void noMemoryList(EMemoryList, const void*, int, const std::uint16_t*, int) {}
const SSoftwareRasterizer emptyRasterizer = {noTriangle, noPolygon, noMemoryList};
const SSoftwareRasterizer* currentRasterizer = &emptyRasterizer;

void noObjectToWorld(int) {}
void noProjection(SClipVertex*, int) {}
const SObjectTransforms emptyTransforms = {noObjectToWorld, noProjection};
const SObjectTransforms* currentTransforms = &emptyTransforms;
}  // namespace

void setTextureCache(const STextureCache* cache) { currentCache = cache ? cache : &emptyCache; }
const STextureCache& textureCache() { return *currentCache; }
void setSoftwareRasterizer(const SSoftwareRasterizer* rasterizer) {
    currentRasterizer = rasterizer ? rasterizer : &emptyRasterizer;
}
const SSoftwareRasterizer& softwareRasterizer() { return *currentRasterizer; }
void setObjectTransforms(const SObjectTransforms* transforms) {
    currentTransforms = transforms ? transforms : &emptyTransforms;
}
const SObjectTransforms& objectTransforms() { return *currentTransforms; }
