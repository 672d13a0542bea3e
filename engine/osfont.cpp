#include "engine/osfont.h"

#include <cstring>

#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "wincore/video.h"

std::uint32_t bitFontDrawColour = 0;

std::uint32_t osFontPixel(int colourIndex) {
    if (colourIndex < 0) return bitFontDrawColour;
    const int i = colourIndex & 255;
    const std::uint32_t r = vgaPalette[i * 3], g = vgaPalette[i * 3 + 1], b = vgaPalette[i * 3 + 2];
    const SVideoChannels& c = videoChannels();
    // A divisor of 0 leaves the channel out, as a shift by 32 would.
    auto part = [](std::uint32_t v, const SVideoChannel& ch) {
        return ch.divisor ? (v / static_cast<std::uint32_t>(ch.divisor)) << ch.shift : 0u;
    };
    if (bitsPerPixel == 16) return (part(r, c.red) | part(g, c.green) | part(b, c.blue)) & 0xFFFFu;
    if (bitsPerPixel == 32) return (r << c.red.shift) | (g << c.green.shift) | (b << c.blue.shift);
    return r * 65536 + g * 256 + b;
}

int COSFont::queueText(const char* text, int xPos, int yPos, int colourIndex, std::int32_t parameter) {
    if (count >= kOSFontQueueSize) return 0;
    // Cut to the buffer; a longer text would run over the next one.
    const std::size_t length = text ? strnlen(text, kOSFontTextSize - 1) : 0;
    if (length) std::memcpy(texts[count], text, length);
    texts[count][length] = 0;
    x[count] = static_cast<std::int32_t>(static_cast<float>(xPos) * resolutionFactor);
    y[count] = static_cast<std::int32_t>(static_cast<float>(yPos) * resolutionFactor);
    colours[count] = osFontPixel(colourIndex);
    parameters[count] = parameter;
    ++count;
    return 0;
}

void COSFont::flushText() {
    if (count == 0) return;
    // The renderer offers no entry to draw pixels with, so its frame is locked around the texts.
    const bool locked = rendererActive && CMini3D::lockFrame();
    for (int i = 0; i < count; ++i) drawText(texts[i], x[i], y[i], colours[i], parameters[i]);
    if (locked) CMini3D::unlockFrame();
    count = 0;
}
