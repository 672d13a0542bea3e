#include "ui/toolkit/winfont.h"

#include <algorithm>
#include <cstring>

#include "engine/framebuffer.h"
#include "platform/codepage.h"
#include "platform/font.h"

namespace {

// The key colour of the surface: magenta in the frame's depth.
constexpr std::uint16_t kKey16 = 0x7C1F;
constexpr std::uint32_t kKey32 = 0x00FF00FFu;

}  // namespace

CWinFont::CWinFont(const char* faceName, int size, int top, int bottom)
    : font(platform::openFont(faceName, size)), topMargin(top), bottomMargin(bottom) {}

CWinFont::~CWinFont() {
    releaseSurface();
    platform::closeFont(font);
}

void CWinFont::releaseSurface() {
    surface.clear();
    surface.shrink_to_fit();
    surfaceWidth = surfaceHeight = surfaceDepth = 0;
}

bool CWinFont::ensureSurface(int width, int height) {
    if (!surface.empty() && surfaceDepth == bitsPerPixel && surfaceWidth >= width && surfaceHeight >= height)
        return true;
    releaseSurface();
    if (!font || width <= 0 || height <= 0 || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    surface.assign(static_cast<std::size_t>(width) * height * (bitsPerPixel / 8), 0);
    surfaceWidth = width;
    surfaceHeight = height;
    surfaceDepth = bitsPerPixel;
    return true;
}

int CWinFont::textWidth(const char* t) {
    if (!ensureSurface(xSize, 100)) return 0;
    int width = 0, height = 0;
    return platform::measureText(font, t, width, height) ? width : 0;
}

int CWinFont::textHeight(const char* t) {
    if (!ensureSurface(xSize, 100)) return 0;
    int width = 0, height = 0;
    if (!platform::measureText(font, t, width, height)) height = 0;
    return height + bottomMargin + topMargin;
}

int CWinFont::isLeadByte(char c) { return platform::isSystemLeadByte(static_cast<unsigned char>(c)) ? 1 : 0; }

int CWinFont::drawText(const char* t, int x, int y, std::uint32_t pixel, std::int32_t) {
    if (!t || !ensureSurface(xSize, 100)) return 0;
    std::strncpy(text, t, sizeof text - 1);
    text[sizeof text - 1] = 0;
    textWidthValue = textWidth(text);
    textHeightValue = textHeight(text);
    // Black text on the key colour: a pixel is inked where the glyph covers at least half.
    const int w = surfaceWidth, h = surfaceHeight;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) * h, 0);
    platform::renderText(font, text, coverage.data(), w, h, w);
    const int bytes = surfaceDepth / 8;
    for (int i = 0; i < w * h; ++i) {
        const bool ink = coverage[i] >= 128;
        if (bytes == 2) {
            const std::uint16_t v = ink ? 0 : kKey16;
            std::memcpy(&surface[static_cast<std::size_t>(i) * 2], &v, 2);
        } else {
            const std::uint32_t v = ink ? 0 : kKey32;
            std::memcpy(&surface[static_cast<std::size_t>(i) * 4], &v, 4);
        }
    }
    const int columns = std::min({textWidthValue, surfaceWidth, xSize - x});
    const int rows = std::min({textHeightValue, surfaceHeight, ySize - y});
    for (int r = 0; r < rows; ++r) {
        const int row = y + topMargin + r;
        if (row < 0 || row >= ySize || row >= kMaxRows) continue;
        const std::uint8_t* src = surface.data() + static_cast<std::ptrdiff_t>(r) * w * bytes;
        std::uint8_t* dst = rowTable[row];
        for (int c = 0; c < columns; ++c) {
            if (x + c < 0) continue;
            if (bytes == 2) {
                std::uint16_t v;
                std::memcpy(&v, src + c * 2, 2);
                if (v == kKey16) continue;
                const auto p = static_cast<std::uint16_t>(pixel);
                std::memcpy(dst + static_cast<std::ptrdiff_t>(x + c) * 2, &p, 2);
            } else {
                std::uint32_t v;
                std::memcpy(&v, src + c * 4, 4);
                if (v == kKey32) continue;
                std::memcpy(dst + static_cast<std::ptrdiff_t>(x + c) * 4, &pixel, 4);
            }
        }
    }
    return 0;
}
