#include "engine/texturecache.h"

#include <cmath>
#include <new>

#include "support/gtfo.h"

std::int32_t sinTable[kSinTableSize] = {};
std::int32_t cosTable[kSinTableSize] = {};
unsigned char* textureCacheMemory = nullptr;
std::size_t textureCacheBytes = 0;

void buildSinCosTables() {
    for (int i = 0; i < kSinTableSize; ++i) {
        const double angle = 2.0 * 3.14159265358979323846 * i / kSinTableSize;
        sinTable[i] = static_cast<std::int32_t>(std::lround(std::sin(angle) * 65536.0));
        cosTable[i] = static_cast<std::int32_t>(std::lround(std::cos(angle) * 65536.0));
    }
}

void initTexture(int cacheSize) {
    freeTextureCache();
    const std::size_t bytes = cacheSize > 0 ? static_cast<std::size_t>(cacheSize) : 0;
    textureCacheMemory = new (std::nothrow) unsigned char[bytes ? bytes : 1];
    if (!textureCacheMemory) GTFO("initTexture - out of memory!");
    textureCacheBytes = bytes;
}

void freeTextureCache() {
    delete[] textureCacheMemory;
    textureCacheMemory = nullptr;
    textureCacheBytes = 0;
}
