/*
 * Loads raw 8-bit pictures with their palettes and gives out addresses of single pixels.
 * SPaletteImage::load does the work for the constructor too: it reads the pixels first, then the
 * palette, and last derives the 16-bit display colours from that palette. A null `bytes` is the
 * sign of an image without pixels, and byteImageAddress relies on it.
 */
#include "core/radio/byteimage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/framebuffer.h"
#include "support/filelookup.h"

const std::uint8_t* byteImageAddress(const void* image, int x, int y) {
    const auto* i = static_cast<const SByteImage*>(image);
    // The limit is the width, not the pitch, so padding bytes at the end of a row count as
    // outside.
    if (!i || !i->bytes || x < 0 || y < 0 || x >= i->width || y >= i->height) return nullptr;
    return i->bytes + static_cast<std::ptrdiff_t>(y) * i->pitch + x;
}

SPaletteImage::SPaletteImage(const char* name, std::int32_t imageWidth, std::int32_t imageHeight) {
    load(name, imageWidth, imageHeight);
}

SPaletteImage::~SPaletteImage() { delete[] bytes; }

namespace {

// Leaves the stream at its start, so the caller's read begins at byte 0. The -1 of a failed seek
// is below any accepted area and therefore refuses the file.
long rawFileLength(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    std::rewind(file);
    return length;
}

}  // namespace

bool SPaletteImage::load(const char* name, std::int32_t imageWidth, std::int32_t imageHeight) {
    // The old pixels go before any check, so a failed reload leaves no image, though width, height
    // and pitch keep their earlier values.
    delete[] bytes;
    bytes = nullptr;
    if (!name || !*name) return false;
    // A size from a panel file: nothing to read for an empty or negative area, and an area
    // beyond 32-bit addressing is refused before anything is allocated.
    const std::int64_t area = static_cast<std::int64_t>(imageWidth) * imageHeight;
    // The signs are tested apart from the area because two negative sides give a positive product:
    // -3 x -2 is 6.
    if (imageWidth <= 0 || imageHeight <= 0 || area > INT32_MAX) return false;

    std::FILE* file = openPodFileStream("ART", name, "rb");
    if (!file) return false;
    if (rawFileLength(file) < area) {
        closePodFileStream(file);
        return false;
    }
    bytes = new std::uint8_t[static_cast<std::size_t>(area)];
    const std::size_t got = std::fread(bytes, 1, static_cast<std::size_t>(area), file);
    closePodFileStream(file);
    if (got != static_cast<std::size_t>(area)) {
        delete[] bytes;
        bytes = nullptr;
        return false;
    }
    width = imageWidth;
    height = imageHeight;
    pitch = imageWidth;

    std::string paletteName = name;
    const std::size_t dot = paletteName.rfind('.');
    if (dot != std::string::npos) paletteName.replace(dot, std::string::npos, ".ACT");
    // The palette is optional: without the file the load still succeeds and `palette` stays as it
    // was. A short file replaces only the bytes it has.
    if (std::FILE* act = openPodFileStream("ART", paletteName.c_str(), "rb")) {
        std::uint8_t read[768];
        const std::size_t n = std::fread(read, 1, sizeof read, act);
        std::memcpy(palette, read, n);
        closePodFileStream(act);
    }

    if (bitsPerPixel == 16) {
        // The display's channel layout, as the 2D layer's own 16-bit colour table is made.
        const SChannelLayout& c = displayChannels16;
        for (int i = 0; i < 256; ++i) {
            // With losses 3, 2, 3 and shifts 11, 5, 0 the colour (255, 128, 0) becomes 31 << 11 |
            // 32 << 5 | 0 = 0xFC00.
            const std::uint32_t r = palette[i * 3], g = palette[i * 3 + 1], b = palette[i * 3 + 2];
            displayColors[i] = static_cast<std::uint16_t>(((r >> c.redLoss) << c.redShift) |
                                                          ((g >> c.greenLoss) << c.greenShift) |
                                                          ((b >> c.blueLoss) << c.blueShift));
        }
    }
    return true;
}
