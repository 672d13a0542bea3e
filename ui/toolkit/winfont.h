// An OS font: text drawn with a host font into a surface of the frame's depth, whose inked
// pixels are copied into the frame buffer in the text's colour.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/osfont.h"

namespace platform {
class FontFace;
}

class CWinFont : public COSFont {
public:
    // A face of character height `size` pixels; the margins are rows added above the text
    // (where it lands and in its height) and below it (in its height only).
    CWinFont(const char* faceName, int size, int topMargin, int bottomMargin);
    ~CWinFont() override;

    // Draws one line in the pixel value, cut at the screen's right and bottom edges; the
    // shadow colour is not used. Nothing is drawn without a surface (other than 16 or 32 bpp).
    int drawText(const char* text, int x, int y, std::uint32_t pixel, std::int32_t shadowColour) override;
    int textWidth(const char* text) override;
    int textHeight(const char* text) override;
    // Whether the byte leads a double-byte character in the system's code page.
    int isLeadByte(char c) override;

    platform::FontFace* font = nullptr;
    std::vector<std::uint8_t> surface;  // the text surface's pixels, top-down, in surfaceDepth
    char text[256] = {};                // the last text drawn
    std::int32_t textWidthValue = 0, textHeightValue = 0;
    std::int32_t surfaceWidth = 0, surfaceHeight = 0, surfaceDepth = 0;
    std::int32_t topMargin = 0, bottomMargin = 0;

private:
    bool ensureSurface(int width, int height);
    void releaseSurface();

    std::vector<std::uint8_t> ink_;  // the last text's one-bit glyphs, one byte a pixel
};
