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
    CWinFont(const char* faceName, int size, int topMargin, int bottomMargin);
    ~CWinFont() override;

    int drawText(const char* text, int x, int y, std::uint32_t pixel, std::int32_t shadowColour) override;
    int textWidth(const char* text) override;
    int textHeight(const char* text) override;
    int isLeadByte(char c) override;

    platform::FontFace* font = nullptr;
    std::vector<std::uint8_t> surface;  // the text surface's pixels, top-down
    char text[256] = {};
    std::int32_t textWidthValue = 0, textHeightValue = 0;
    std::int32_t surfaceWidth = 0, surfaceHeight = 0, surfaceDepth = 0;
    std::int32_t topMargin = 0, bottomMargin = 0;

private:
    bool ensureSurface(int width, int height);
    void releaseSurface();
};
