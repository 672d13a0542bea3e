#include "ui/toolkit/uibitmap.h"

#include <cstdio>

#include "support/filelookup.h"

namespace {

// Larger pictures are no icon or UI piece: refused before anything is allocated.
constexpr std::int32_t kUiBitmapMaxSide = 4096;

std::uint32_t bmpWord32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t bmpWord16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

void GUIBitmap::clear() {
    format = 0;
    width = height = stride = 0;
    pixels.clear();
}

bool GUIBitmap::load(const char* name) {
    clear();
    if (!name || !*name) return false;
    std::FILE* file = openPodFileStream("", name, "rb");
    if (!file) return false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[16384];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    closePodFileStream(file);
    return decode(bytes.data(), bytes.size());
}

bool GUIBitmap::decode(const std::uint8_t* bytes, std::size_t size) {
    clear();
    if (!bytes || size < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::uint32_t dataOffset = bmpWord32(bytes + 10);
    const std::uint32_t headerSize = bmpWord32(bytes + 14);
    const auto w = static_cast<std::int32_t>(bmpWord32(bytes + 18));
    const auto h = static_cast<std::int32_t>(bmpWord32(bytes + 22));
    const std::uint16_t bits = bmpWord16(bytes + 28);
    const std::uint32_t compression = bmpWord32(bytes + 30);
    if (headerSize < 40 || bits != 24 || compression != 0) return false;
    if (w < 1 || w > kUiBitmapMaxSide || h == 0 || h < -kUiBitmapMaxSide || h > kUiBitmapMaxSide) return false;
    const bool bottomUp = h > 0;
    const std::int32_t rows = bottomUp ? h : -h;
    const std::size_t rowBytes = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    if (dataOffset < 54 || dataOffset > size || (size - dataOffset) / rowBytes < static_cast<std::size_t>(rows))
        return false;
    pixels.resize(static_cast<std::size_t>(w) * rows);
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = bytes + dataOffset + rowBytes * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
        std::uint16_t* out = pixels.data() + static_cast<std::size_t>(y) * w;
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint8_t* bgr = row + 3 * x;
            out[x] = static_cast<std::uint16_t>(((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3));
        }
    }
    width = w;
    height = rows;
    stride = w;
    format = kPixelFormat1555;
    return true;
}

void GUIBitmap::drawInRect(CUIGOSurface& surface, const SUIRect& rect) { surface.drawBitmap(*this, rect); }
