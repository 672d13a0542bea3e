// An 8-bit image: its bytes and row pitch. The radio transmission code draws into these,
// and the packed bitmaps read them as masks.
#pragma once
#include <cstdint>

struct SByteImage {
    std::uint8_t* bytes = nullptr;
    std::int32_t pitch = 0;  // bytes a row
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The address of byte (x, y) of an SByteImage; null outside it or without an image.
const std::uint8_t* byteImageAddress(const void* image, int x, int y);

// A raw 8-bit picture of a known size read from the art folder with its 256-colour palette:
// a gauge's mask or background. Rows are unpadded, so it is also an SByteImage of its pixels.
struct SPaletteImage : SByteImage {
    SPaletteImage() = default;
    // Loads at once; `bytes` stays null when the file could not be read.
    SPaletteImage(const char* name, std::int32_t imageWidth, std::int32_t imageHeight);
    ~SPaletteImage();
    SPaletteImage(const SPaletteImage&) = delete;
    SPaletteImage& operator=(const SPaletteImage&) = delete;

    // Reads width x height bytes of the file in "ART", then the palette from the same name with
    // ".ACT" for its extension (the image itself when the name has no point). False, and no
    // pixels, when the file does not open, the size is not positive or too large, or the file
    // is shorter than the image.
    bool load(const char* name, std::int32_t imageWidth, std::int32_t imageHeight);
    // No bounds check: the caller keeps (x, y) inside the image.
    std::uint8_t* pixelAt(std::int32_t x, std::int32_t y) const { return bytes + y * width + x; }

    std::uint8_t palette[768] = {};
    std::uint16_t displayColors[256] = {};  // filled on a 16-bit display only
};
