/*
 * Draws a line of text with a host font in two steps: the glyphs are rendered as ink into an
 * off-screen surface, black on a key colour, and then each surface pixel that is not the key is
 * written to the frame buffer in the caller's pixel value. Measuring and drawing both go through
 * ensureSurface, which makes the surface on first use and remakes it when the frame's depth
 * changes or it is too small. When it fails, sizes are 0 and nothing is drawn. Screen size, depth
 * and row addresses are the engine's globals, read at each call.
 */
#include "ui/toolkit/winfont.h"

#include <algorithm>
#include <cstring>

#include "engine/framebuffer.h"
#include "platform/codepage.h"
#include "platform/font.h"

namespace {

// The surface's background, never copied: magenta in the surface's depth.
constexpr std::uint16_t kWinFontKey16 = 0x7C1F;
constexpr std::uint32_t kWinFontKey32 = 0x00FF00FFu;

// The surface is always as wide as the screen and this high.
constexpr int kWinFontSurfaceHeight = 100;

// Ink is 0, which differs from the key in both depths. The copy through memcpy lets a pixel be
// written at a byte address without alignment or aliasing trouble.
void putSurfacePixel(std::uint8_t* at, int bytes, bool inked) {
    if (bytes == 2) {
        const std::uint16_t v = inked ? 0 : kWinFontKey16;
        std::memcpy(at, &v, 2);
    } else {
        const std::uint32_t v = inked ? 0 : kWinFontKey32;
        std::memcpy(at, &v, 4);
    }
}

bool isSurfaceKey(const std::uint8_t* at, int bytes) {
    if (bytes == 2) {
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return v == kWinFontKey16;
    }
    std::uint32_t v;
    std::memcpy(&v, at, 4);
    return v == kWinFontKey32;
}

}  // namespace

// If no face could be opened, font is null and ensureSurface refuses, so such an object measures 0
// and draws nothing.
CWinFont::CWinFont(const char* faceName, int size, int top, int bottom)
    : font(platform::openFont(faceName, size)), topMargin(top), bottomMargin(bottom) {}

CWinFont::~CWinFont() {
    releaseSurface();
    platform::closeFont(font);
}

// clear() alone would keep the memory, so shrink_to_fit asks for it back. The zeroed sizes match
// the empty surface.
void CWinFont::releaseSurface() {
    surface.clear();
    surface.shrink_to_fit();
    surfaceWidth = surfaceHeight = surfaceDepth = 0;
}

// A surface of the same depth that is at least as large is reused with its old pixels. A new one
// is filled with the key: 640 by 100 at 16 bits takes 640 * 100 * 2 = 128000 bytes.
bool CWinFont::ensureSurface(int width, int height) {
    if (!surface.empty() && surfaceDepth == bitsPerPixel && surfaceWidth >= width && surfaceHeight >= height)
        return true;
    releaseSurface();
    if (!font || width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    const int bytes = bitsPerPixel / 8;
    surface.resize(static_cast<std::size_t>(width) * height * bytes);
    for (std::size_t i = 0; i < surface.size(); i += bytes) putSurfacePixel(&surface[i], bytes, false);
    surfaceWidth = width;
    surfaceHeight = height;
    surfaceDepth = bitsPerPixel;
    return true;
}

int CWinFont::textWidth(const char* t) {
    if (!ensureSurface(xSize, kWinFontSurfaceHeight)) return 0;
    int width = 0, height = 0;
    return platform::measureText(font, t, width, height) ? width : 0;
}

// The margins count even when measuring fails, but without a surface the result is plain 0.
int CWinFont::textHeight(const char* t) {
    if (!ensureSurface(xSize, kWinFontSurfaceHeight)) return 0;
    int width = 0, height = 0;
    if (!platform::measureText(font, t, width, height)) height = 0;
    return height + bottomMargin + topMargin;
}

int CWinFont::isLeadByte(char c) { return platform::isSystemLeadByte(static_cast<unsigned char>(c)) ? 1 : 0; }

int CWinFont::drawText(const char* t, int x, int y, std::uint32_t pixel, std::int32_t) {
    if (!t || !ensureSurface(xSize, kWinFontSurfaceHeight)) return 0;
    // Longer text is cut to 255 bytes. strncpy adds no terminator when it fills the buffer, so the
    // next line does; measuring and rendering then use this copy.
    std::strncpy(text, t, sizeof text - 1);
    text[sizeof text - 1] = 0;
    textWidthValue = textWidth(text);
    textHeightValue = textHeight(text);
    const int bytes = surfaceDepth / 8;

    // Black text, opaque on the key colour, over the text's own box at the surface's corner;
    // the rows below it (the margins) keep the key colour they were made with.
    const int boxWidth = std::min(textWidthValue, surfaceWidth);
    // The margins hold no glyphs: a height of 30 with margins 7 and 3 leaves a box of 20 rows.
    const int boxHeight = std::min(textHeightValue - topMargin - bottomMargin, surfaceHeight);
    if (boxWidth > 0 && boxHeight > 0) {
        ink_.assign(static_cast<std::size_t>(boxWidth) * boxHeight, 0);
        platform::renderText(font, text, ink_.data(), boxWidth, boxHeight, boxWidth);
        for (int r = 0; r < boxHeight; ++r) {
            std::uint8_t* row = surface.data() + static_cast<std::ptrdiff_t>(r) * surfaceWidth * bytes;
            const std::uint8_t* inkRow = ink_.data() + static_cast<std::ptrdiff_t>(r) * boxWidth;
            // Pixels without ink are written too, as the key, which erases an earlier text inside
            // the box.
            for (int c = 0; c < boxWidth; ++c) putSurfacePixel(row + c * bytes, bytes, inkRow[c] != 0);
        }
    }

    // Every surface pixel that is not the key lands in the pixel value, inside the screen.
    const int columns = std::min({textWidthValue, surfaceWidth, xSize - x});
    const int rows = std::min({textHeightValue, surfaceHeight, ySize - y});
    for (int r = 0; r < rows; ++r) {
        const int row = y + topMargin + r;
        // The row limit above leaves out the top margin, so a row can still fall below the screen:
        // y 25 on 30 rows with margin 7 starts at row 32. Rows above the screen and beyond
        // rowTable are skipped as well.
        if (row < 0 || row >= ySize || row >= kMaxRows) continue;
        const std::uint8_t* src = surface.data() + static_cast<std::ptrdiff_t>(r) * surfaceWidth * bytes;
        std::uint8_t* dst = rowTable[row];
        // For text starting left of the screen, x = -12 begins at column 12, so x + c is never
        // negative.
        for (int c = std::max(0, -x); c < columns; ++c) {
            if (isSurfaceKey(src + c * bytes, bytes)) continue;
            if (bytes == 2) {
                const auto p = static_cast<std::uint16_t>(pixel);
                std::memcpy(dst + static_cast<std::ptrdiff_t>(x + c) * 2, &p, 2);
            } else {
                std::memcpy(dst + static_cast<std::ptrdiff_t>(x + c) * 4, &pixel, 4);
            }
        }
    }
    return 0;
}
