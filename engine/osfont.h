// The OS font queue: texts to be drawn with a font the host rasterises are collected during
// a frame and drawn together at its end, beside the program's bitmap fonts.
#pragma once
#include <cstdint>

constexpr int kOSFontQueueSize = 100;
constexpr int kOSFontTextSize = 256;

// The bitmap fonts' current drawing colour as a pixel value, taken by a negative colour index.
extern std::uint32_t bitFontDrawColour;

class COSFont {
public:
    COSFont() = default;
    virtual ~COSFont() = default;
    COSFont(const COSFont&) = delete;
    COSFont& operator=(const COSFont&) = delete;

    // Draws one text now (pixel value in the drawing depth).
    virtual int drawText(const char* text, int x, int y, std::uint32_t pixel, std::int32_t parameter) = 0;
    virtual int textWidth(const char* text) = 0;
    virtual int textHeight(const char* text) = 0;
    virtual int isLeadByte(char) { return 0; }

    // Appends a text of at most 255 characters; a full queue drops it. Returns 0.
    int queueText(const char* text, int x, int y, int colourIndex, std::int32_t parameter);
    // Draws every queued text in order and empties the queue.
    void flushText();

    std::int32_t count = 0;
    std::int32_t x[kOSFontQueueSize] = {};
    std::int32_t y[kOSFontQueueSize] = {};
    char texts[kOSFontQueueSize][kOSFontTextSize] = {};
    std::uint32_t colours[kOSFontQueueSize] = {};
    std::int32_t parameters[kOSFontQueueSize] = {};
};

// The pixel value of a palette entry in the drawing depth.
std::uint32_t osFontPixel(int colourIndex);
