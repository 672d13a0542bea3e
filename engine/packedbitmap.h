// Packed bitmaps: 8-bit palette images stored as runs of opaque pixels per row, with their own
// 256-colour palette from the .ACT file beside them.
#pragma once
#include <cstddef>
#include <cstdint>

class CPackedBitmap {
public:
    CPackedBitmap() = default;
    CPackedBitmap(const CPackedBitmap&) = delete;
    CPackedBitmap& operator=(const CPackedBitmap&) = delete;
    ~CPackedBitmap();

    // Opens the PBM by folder `art` and name through the file lookup (fatal when it does not
    // open), then its palette when that exists. A file that breaks the format leaves the
    // bitmap empty.
    void loadPBM(const char* name);
    // Reads a PBM image held in memory; false (and empty) when it breaks the format.
    bool readPBM(const std::uint8_t* data, std::size_t size);
    void freePackedBitmap();
    bool isEmpty() const { return !runData || !rowOffset || width == 0 || height == 0; }
    // The palette index at (x, y); -1 outside every run.
    int getPixel(int x, int y) const;
    // The whole bitmap with its top-left corner at (x, y); the caller keeps it on the frame.
    void draw(int x, int y) const;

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
};

inline constexpr std::uint32_t kPbmMagic = 0x1A4D4250;
