// The texture cache's memory and the 3D layer's fixed-point sine and cosine tables, made at
// start-up. The cache holds no textures until the texture loader joins.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kSinTableSize = 4096;  // a full turn
extern std::int32_t sinTable[kSinTableSize];
extern std::int32_t cosTable[kSinTableSize];
// 16.16 values of the sine and cosine of i / 4096 of a turn.
void buildSinCosTables();

extern unsigned char* textureCacheMemory;
extern std::size_t textureCacheBytes;
// Allocates the cache; fatal "initTexture - out of memory!" when it cannot.
void initTexture(int cacheSize);
void freeTextureCache();
