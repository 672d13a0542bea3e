// Packed bitmaps: 8-bit palette images stored as runs of opaque pixels per row, with their own
// 256-colour palette from the .ACT file beside them and a brightness that darkens it; and
// bitmap sets, strips of such images read from one .PBG file sharing one palette.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/blit.h"

// Packed bitmaps reach the cockpit and radio code above the engine through the engine world
// (`CEngineWorld`): the art reader, the edges and the masks.
// The art reader of the silent world, which the cockpit's own reader is too.
std::uint8_t* readArtBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size);

class CPackedBitmap {
public:
    CPackedBitmap() = default;
    CPackedBitmap(const CPackedBitmap&) = delete;
    CPackedBitmap& operator=(const CPackedBitmap&) = delete;
    ~CPackedBitmap();

    // Opens the PBM by folder `art` and name through the file lookup (fatal when it does not
    // open or breaks the format), then its palette when that exists.
    void loadPBM(const char* name);
    // Reads a PBM image held in memory; false (and empty) when it breaks the format.
    bool readPBM(const std::uint8_t* data, std::size_t size);
    // Packs an 8-bit image (rows of stride bytes, width when 0); pixels equal to transparent
    // are left out (-1 keeps every pixel).
    void load(const std::uint8_t* pixels, int width, int height, int transparent, int stride);
    void loadScaled(const char* name, int sourceWidth, int sourceHeight, int width, int height, int transparent,
                    const char* paletteName);
    void freePackedBitmap();
    bool isEmpty() const { return !runData || !rowOffset || width == 0 || height == 0; }
    // The palette index at (x, y); -1 outside every run.
    int getPixel(int x, int y) const;
    void getPalette(std::uint8_t* out) const;
    void setBrightness(float factor);
    // The whole bitmap with its top-left corner at (x, y), unclipped; the frame's edges still
    // hold it.
    void draw(int x, int y) const;
    void drawRegion(int x, int y, int left, int top, int right, int bottom) const;
    void drawRegionInclusive(int x, int y, int left, int top, int right, int bottom) const;
    void drawInRect(int x, int y, int rectLeft, int rectTop, int rectRight, int rectBottom) const;
    void drawMasked(int x, int y, int left, int top, const void* mask, int dx, int dy, int inclusive) const;
    void drawEdgeList(const std::int16_t* edges, int count, int x, int y) const;
    void extractRegion(const CPackedBitmap& source, int x0, int y0, int x1, int y1);

    char name[64] = {};
    char paletteName[64] = {};
    std::uint8_t* runData = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t* rowOffset = nullptr;
    std::uint8_t* palette = nullptr;
    std::uint8_t* scaledPalette = nullptr;
    std::uint32_t flags = 0;  // bit 0: the palettes are owned
    float brightness = 1.0f;

private:
    friend class CPackedBitmapSet;
    // A large bitmap's pixels in 32-bit colours, each at its index byte's offset in the runs,
    // made through the colour table they were last drawn with: drawn again through the same
    // table, its runs are copied instead of looked up pixel by pixel.
    struct SColourRuns {
        std::vector<std::uint32_t> colours;
        std::uint32_t table[256] = {};
    };
    // The kept colours for a draw through `span`, made or remade for the current table; none
    // where the span is not the 32-bit expansion or the bitmap is small.
    const std::uint32_t* colourRuns(BlitRoutine span) const;
    void freeRuns();
    void ownPalettes();
    void readPalette(const char* actName);
    void drawClipped(int x, int y, int left, int top, int right, int bottom, bool inclusive) const;
    mutable std::unique_ptr<SColourRuns> colourRuns_;
};

class CPackedBitmapSet {
public:
    CPackedBitmapSet() = default;
    CPackedBitmapSet(const CPackedBitmapSet&) = delete;
    CPackedBitmapSet& operator=(const CPackedBitmapSet&) = delete;
    ~CPackedBitmapSet() { free(); }

    void free();
    void alloc(int n);
    // Keeps every step-th frame of the PBG in the art folder (the first of each group).
    void load(const char* name, int reserved, int step);
    void loadNumbered(const char* format, int first, int last);
    void setBrightness(float factor);
    void getPalette(std::uint8_t* out) const;

    std::int32_t count = 0;
    CPackedBitmap* frames = nullptr;
    char name[64] = {};
    std::int32_t commonWidth = 0, commonHeight = 0;
    std::int32_t frameStep = 0;
    std::uint8_t palette[768] = {};
    std::uint8_t scaledPalette[768] = {};
    float brightness = 1.0f;

private:
    void computeCommonSize();
};

inline constexpr std::uint32_t kPbmMagic = 0x1A4D4250;
inline constexpr std::uint32_t kPbgMagic = 0x1A474250;
