// The texture cache: texture names to pixels held in a fixed table of slots, bound on a
// texture stage of the renderer or published to the software rasteriser. Once every slot of
// the capacity has been handed out, the least recently bound one is reused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/pipeline_seams.h"

constexpr int kTextureSlotCount = 512;
constexpr int kTextureStageCount = 8;

struct STextureSlot {
    std::int32_t size = 0;
    char name[64] = {};
    std::unique_ptr<std::uint8_t[]> pixels;     // size x size palette indices
    std::unique_ptr<std::uint8_t[]> opacity;    // size x size alpha bytes, or none
    std::unique_ptr<std::uint8_t[]> palette;    // 768 bytes of red, green, blue
    std::unique_ptr<std::uint32_t[]> pixels32;  // blue, green, red, alpha in memory
    std::uint32_t lastBound = 0;
    std::int32_t translucent = 0;
    std::int32_t statisticsPeriod = 0;
};

class CTextureCache {
public:
    explicit CTextureCache(int capacity);
    CTextureCache(const CTextureCache&) = delete;
    CTextureCache& operator=(const CTextureCache&) = delete;

    // The slot number, or -1 with the reason in textureErrorText.
    int load(const char* name);
    int findFreeSlot();
    void bindSlot(STextureRef& ref, int newImage, int stage);
    void clear();
    // The slot holding this name (hint first, then the used slots), or -1.
    int find(const STextureRef& ref) const;
    void setSlotImage(int slot, int size, std::uint8_t* pixels, std::uint8_t* palette, std::uint8_t* opacity);
    void setSlotImageBGRA(int slot, int size, std::uint32_t* pixels32, int translucent);
    // Writes the three statistics lines into text, zeroes the bind counters and returns the
    // new period number.
    int formatStatistics(char* text);

    std::int32_t capacity;
    std::int32_t wrapped = 0;
    STextureSlot slots[kTextureSlotCount];
    std::int32_t used = 0;
    std::uint32_t useClock = 0;
};

extern CTextureCache* gTextureCache;
extern int stageSlots[kTextureStageCount];
extern char textureErrorText[512];
extern int textureStatisticsPeriod;

// The current texture of the software rasteriser, set by every bind.
extern const std::uint8_t* currentTexturePixels;
extern const std::uint8_t* currentTextureOpacity;
extern const std::uint8_t* currentTexturePalette;
extern const std::uint32_t* currentTexturePixels32;
extern int currentTextureIs32;
// Edge s = 2^k, k, 24 - k, 24 - 2k, s - 1 and (s - 1) * s of the bound texture.
extern std::int32_t textureSizeWords[6];
// The bound palette in the frame's pixel formats, for the software rasteriser.
extern std::uint16_t textureColorTable16[256];
extern std::uint32_t textureColorTable32[256];

// An image the reader made of a file; the buffers pass to whoever takes them.
struct STextureImage {
    int width = 0, height = 0, bitsPerPixel = 0;
    std::unique_ptr<std::uint8_t[]> pixels;  // indices, or blue, green, red, alpha bytes
    std::unique_ptr<std::uint8_t[]> opacity;
    std::unique_ptr<std::uint8_t[]> palette;
};
// The textures are read and listed through the engine world (`CEngineWorld`), whose silent
// reader knows .raw art alone.

// A capacity outside 1..512 is taken as the nearest end.
void initTexture(int capacity);
void shutdownTexture();
void flushTextureCache();
// The Graphics setting textureCacheSize: the capacity the reset recreates the cache with.
extern int textureCacheSize;
void resetTextureCache();
// Binds the reference on the stage; returns the address past its 24-byte display-list record.
void* useTextureRef(STextureRef& ref, int stage = 0);
// The same bind for a name from a file the user works on: a texture that cannot be loaded (or
// a name the cache cannot hold) is reported by false instead of ending the program.
bool useTextureRefIfLoadable(STextureRef& ref, int stage = 0);
int isTextureCached(STextureRef& ref);
void setTextureImage(STextureRef& ref, int size, std::uint8_t* pixels, std::uint8_t* palette, std::uint8_t* opacity);
void setTextureImageBGRA(STextureRef& ref, int size, std::uint32_t* pixels32, int translucent);
STextureRef* getCurrentTextureRef(int stage);
int getTextureCacheStatistics(char* text);
void reloadTextureCache();
void listTextureFiles(const char* name, std::FILE* file);
// The cache as the 3D pipeline reaches it.
const STextureCache& textureCacheEntries();
