// A UI bitmap read from an image file: its pixels in one of the toolkit's formats, tagged by
// four characters, with a width, a height and a row stride. Uncompressed 24-bit BMP files are
// read into the 16-bit '1555' format (top bit unused, then five bits each of red, green, blue).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/toolkit/graphicobjects.h"

class GUIBitmap : public CUIGraphicObject {
public:
    GUIBitmap() = default;
    ~GUIBitmap() override = default;
    GUIBitmap(const GUIBitmap&) = delete;
    GUIBitmap& operator=(const GUIBitmap&) = delete;

    // The file by its name through the file lookup. A file that does not open, is not an
    // uncompressed 24-bit BMP or holds fewer bytes than its header promises leaves the bitmap
    // empty (format 0): a short file counts as missing, never as unread pixels.
    bool load(const char* name);
    bool decode(const std::uint8_t* bytes, std::size_t size);
    void clear();
    // Drawn as a graphic object: stretched over its rectangle.
    void drawInRect(CUIGOSurface& surface, const SUIRect& rect) override;

    bool isEmpty() const { return format == 0; }
    // Row-major from the top row; stride in pixels.
    std::uint16_t pixelAt(int x, int y) const { return pixels[static_cast<std::size_t>(y) * stride + x]; }

    std::uint32_t format = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    std::vector<std::uint16_t> pixels;
};

// The tag of the 16-bit format with five bits per colour.
inline constexpr std::uint32_t kPixelFormat1555 =
    (std::uint32_t('1') << 24) | (std::uint32_t('5') << 16) | (std::uint32_t('5') << 8) | std::uint32_t('5');
