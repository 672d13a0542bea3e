/*
 * Reads uncompressed 24-bit BMP data into 1-5-5-5 pixels and hands the finished buffer to the base
 * surface. loadFile, load and decode differ in where the stream comes from and how a refusal is
 * reported, but all go through readImage, which throws a message text. Each change of the buffer
 * ends in mirror, which copies the base's format and sizes into this class's own fields.
 */
#include "ui/toolkit/uibitmap.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "support/filelookup.h"

namespace {

constexpr const char* kBmpNotBmp = "The map image file is not of the correct format.";
constexpr const char* kBmpNot24 = "The map image is not in 24-bit format.";
constexpr const char* kBmpCompressed = "The map image file is compressed.  Compression is not supported..";
constexpr const char* kBmpNoCache = "Cannot create a cache for the image.";
// A map picture is at most this many pixels a side; larger ones are refused before anything
// is allocated.
constexpr std::int64_t kBmpMaxSide = 16384;
// This is 67108864 pixels, as in 8192 x 8192. A picture of 16384 x 16384 passes the side limit but
// is refused by this one.
constexpr std::int64_t kBmpMaxPixels = std::int64_t{1} << 26;

// The bytes are put together lowest first, as BMP stores them, so the result does not depend on
// the machine's byte order or on alignment.
std::uint32_t bmpWord32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t bmpWord16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool bmpRead(std::FILE* file, void* into, std::size_t bytes) { return std::fread(into, 1, bytes, file) == bytes; }

}  // namespace

// During construction the virtual call reaches this class's readImage, even when a derived class
// overrides it.
GUIBitmap::GUIBitmap(const CUICoordinateSystem* system, std::FILE* image) : GUISurface(system) { readImage(image); }

// The base counts a row in bytes, the stride in pixels: 4 bytes each for ARGB, 2 otherwise, so a
// 1555 row of 6 bytes has a stride of 3.
void GUIBitmap::mirror() {
    format = pixelFormat;
    width = bufferWidth();
    height = bufferHeight();
    stride = pixelFormat == kPixelFormatARGB ? static_cast<std::int32_t>(rowBytes / 4) : static_cast<std::int32_t>(rowBytes / 2);
}

void GUIBitmap::setPixels1555(void* buffer, std::int32_t w, std::int32_t h, std::uint32_t bytesPerRow, bool owns) {
    CUISurface::setPixels1555(buffer, w, h, bytesPerRow, owns);
    mirror();
}

void GUIBitmap::setPixelsARGB(void* buffer, std::int32_t w, std::int32_t h, std::uint32_t bytesPerRow, bool owns) {
    CUISurface::setPixelsARGB(buffer, w, h, bytesPerRow, owns);
    mirror();
}

void GUIBitmap::destroyPixels() {
    CUISurface::destroyPixels();
    mirror();
}

void GUIBitmap::adjustRect(const CUISurface&, SUIRect& rect, const SUIRect&) {
    if (!centred) return;
    // The top must move first, as the bottom is taken from it. With a height of 32, a top of 100
    // becomes 84 and the bottom 116.
    rect.top -= bufferHeight() / 2;
    rect.bottom = rect.top + bufferHeight();
    rect.left -= bufferWidth() / 2;
    rect.right = rect.left + bufferWidth();
}

void GUIBitmap::loadFile(const char* name) {
    if (!name || !*name) {
        destroyPixels();
        return;
    }
    std::FILE* file = openPodFileStream("", name, "rb");
    // The stream is closed on both ways out; a refusal is passed on to the caller after that.
    try {
        readImage(file);
    } catch (...) {
        if (file) closePodFileStream(file);
        throw;
    }
    if (file) closePodFileStream(file);
}

void GUIBitmap::readImage(std::FILE* file) {
    // The old pixels go before anything is read, so every throw below leaves the bitmap empty.
    destroyPixels();
    if (!file) return;
    std::uint8_t header[54];
    // A file shorter than its headers is no map image.
    if (!bmpRead(file, header, 2) || header[0] != 'B' || header[1] != 'M') throw kBmpNotBmp;
    if (!bmpRead(file, header + 2, 52)) throw kBmpNotBmp;
    const std::uint32_t dataOffset = bmpWord32(header + 10);
    const std::uint32_t headerSize = bmpWord32(header + 14);
    const auto w = static_cast<std::int32_t>(bmpWord32(header + 18));
    const auto h = static_cast<std::int32_t>(bmpWord32(header + 22));
    const std::uint16_t bits = bmpWord16(header + 28);
    const std::uint32_t compression = bmpWord32(header + 30);
    // Compression is tested before the bit depth, so a compressed 8-bit file is reported as
    // compressed.
    if (compression != 0) throw kBmpCompressed;
    // The height is widened before its sign is changed, because the most negative 32-bit value has
    // no positive counterpart in 32 bits.
    const std::int64_t rows = h < 0 ? -std::int64_t{h} : std::int64_t{h};
    if (bits != 24) throw kBmpNot24;
    // The header must be a known size and the pixels must lie after it.
    if (headerSize < 40 || headerSize > 124 || dataOffset < 14 + headerSize) throw kBmpNotBmp;
    if (w < 1 || rows < 1 || w > kBmpMaxSide || rows > kBmpMaxSide || std::int64_t{w} * rows > kBmpMaxPixels) throw kBmpNotBmp;
    if (dataOffset > 54) {
        if (std::fseek(file, static_cast<long>(dataOffset), SEEK_SET) != 0) throw kBmpNotBmp;
    }
    // Rows are padded to a multiple of 4 bytes: 2 pixels take 6 bytes and are stored as 8, 3
    // pixels take 9 and are stored as 12.
    const std::size_t rowBytesInFile = ((24 * static_cast<std::size_t>(w) + 31) / 8) & ~std::size_t{3};
    // A file too short for its rows is refused before the picture is allocated.
    const long here = std::ftell(file);
    // A stream that cannot tell its position or seek to its end skips this test; a short row is
    // then caught by the read in the loop.
    if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (std::fseek(file, here, SEEK_SET) != 0) throw kBmpNotBmp;
        if (end >= here && static_cast<std::uint64_t>(end - here) < rowBytesInFile * static_cast<std::uint64_t>(rows))
            throw kBmpNotBmp;
    }
    std::unique_ptr<std::uint8_t[]> picture(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(w) * rows * 2]);
    if (!picture) throw kBmpNoCache;
    std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[rowBytesInFile]);
    if (!row) throw kBmpNotBmp;
    auto* out = reinterpret_cast<std::uint16_t*>(picture.get());
    for (std::int64_t y = 0; y < rows; ++y) {
        if (!bmpRead(file, row.get(), rowBytesInFile)) throw kBmpNotBmp;
        std::uint16_t* line = out + static_cast<std::size_t>(h > 0 ? rows - 1 - y : y) * w;
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint8_t* bgr = row.get() + 3 * static_cast<std::size_t>(x);
            // The file stores blue, green, red. Dropping the low 3 bits of each turns 255 into 31,
            // and the top bit of the pixel stays 0.
            line[x] = static_cast<std::uint16_t>(((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3));
        }
    }
    // The buffer is released to the surface once all rows are in; until then a throw frees it.
    setPixels1555(picture.release(), w, static_cast<std::int32_t>(rows), static_cast<std::uint32_t>(w) * 2, true);
}

bool GUIBitmap::load(const char* name) {
    try {
        loadFile(name);
    } catch (const char*) {
        // readImage has cleared the pixels before it throws, so this repeats the clearing for any
        // refusal.
        destroyPixels();
    }
    return !isEmpty();
}

bool GUIBitmap::decode(const std::uint8_t* bytes, std::size_t size) {
    destroyPixels();
    if (!bytes || !size) return false;
    // The cast is needed for the signature; the stream is opened for reading and the bytes are not
    // written.
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(bytes), size, "rb");
    if (!file) return false;
    try {
        readImage(file);
    } catch (const char*) {
        destroyPixels();
    }
    std::fclose(file);
    return !isEmpty();
}
