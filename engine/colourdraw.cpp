/*
 * Draws filled rectangles, lines and outlines straight into the frame from a colour word. The word
 * becomes a pixel of the current depth once per fill or line, and storeColourPixel then writes it
 * through rowTable. The history plot works differently: it draws with drawLineUnclipped and the
 * shared colorIndex, from a ring that each plotHistory call advances. The redraw countdown is
 * separate state, set by requestFullRedraw and spent by redrawWholeFrame.
 */
#include "engine/colourdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/framebuffer.h"
#include "engine/linestep.h"
#include "engine/renderer.h"
#include "wincore/clock.h"

int redrawFrames = 0;

namespace {

struct SHistoryRing {
    float entries[kHistoryEntries][kHistorySeries] = {};
    // Slot the next record goes into, so the newest record sits one slot before it, wrapping at
    // the start.
    int next = 0;
};
SHistoryRing historyRing;

// Five bits per channel with red highest: (0x80, 0x40, 0x20) gives 16 << 10 | 8 << 5 | 4 = 16644.
int colourQuickMapIndex(int r, int g, int b) { return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3); }

void storeColourPixel(int x, int y, std::uint32_t pixel) {
    switch (bitsPerPixel) {
        case 8:
            rowTable[y][x] = static_cast<std::uint8_t>(pixel);
            break;
        case 16: {
            const auto value = static_cast<std::uint16_t>(pixel);
            // The row is addressed in bytes, so x is scaled by the pixel size. The copy puts no
            // alignment demand on the address.
            std::memcpy(rowTable[y] + 2 * x, &value, sizeof value);
            break;
        }
        default:
            std::memcpy(rowTable[y] + 4 * x, &pixel, sizeof pixel);
            break;
    }
}

void fillColourPixels(int x1, int y1, int x2, int y2, std::uint32_t pixel) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) storeColourPixel(x, y, pixel);
}

bool colourPixelInFrame(int x, int y) { return x >= 0 && y >= 0 && x < xSize && y < ySize; }

}  // namespace

std::uint32_t colourWordPixel(std::uint32_t colour) {
    const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    if (bitsPerPixel == 8) return quickMap[colourQuickMapIndex(r, g, b)];
    if (bitsPerPixel == 16) {
        const SChannelLayout& c = displayChannels16;
        // Each channel drops its low bits and moves into place: with losses 3, 2, 3 and shifts 11,
        // 5, 0 the word 0x804020 becomes 0x8204.
        return static_cast<std::uint32_t>((r >> c.redLoss) << c.redShift | (g >> c.greenLoss) << c.greenShift |
                                          (b >> c.blueLoss) << c.blueShift);
    }
    return colour;
}

std::uint32_t colourWordOf(int r, int g, int b) {
    if (bitsPerPixel == 32 || bitsPerPixel == 24) {
        const SChannelLayout& c = displayChannels32;
        return static_cast<std::uint32_t>(r) << c.redShift | static_cast<std::uint32_t>(g) << c.greenShift |
               static_cast<std::uint32_t>(b) << c.blueShift;
    }
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

void fillRectRGB(int x1, int y1, int x2, int y2, int r, int g, int b) {
    x1 = std::max(x1, static_cast<int>(clipLeft));
    y1 = std::max(y1, static_cast<int>(clipTop));
    // clipRight and clipBottom are inclusive but x2 and y2 are exclusive, hence the + 1: with
    // clipRight 6, columns 6 to 12 shrink to column 6 alone. The frame size is not checked here,
    // so the clip window must lie within the frame.
    x2 = std::min(x2, clipRight + 1);
    y2 = std::min(y2, clipBottom + 1);
    if (x2 <= x1 || y2 <= y1) return;
    fillColourPixels(x1, y1, x2 - 1, y2 - 1, colourWordPixel(colourWordOf(r, g, b)));
}

void fillRectColor(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    // std::clamp needs its lower bound not above its upper one, and an empty frame would make the
    // upper one -1.
    if (xSize <= 0 || ySize <= 0) return;
    x1 = std::clamp(x1, 0, xSize - 1);
    x2 = std::clamp(x2, 0, xSize - 1);
    y1 = std::clamp(y1, 0, ySize - 1);
    y2 = std::clamp(y2, 0, ySize - 1);
    fillColourPixels(x1, y1, x2, y2, colourWordPixel(colour));
}

void drawLineColor(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    const std::uint32_t pixel = colourWordPixel(colour);
    stepLine(x1, y1, x2, y2, [pixel](int x, int y) {
        // Testing each pixel, rather than moving the ends, keeps the line's slope when an end lies
        // outside.
        if (colourPixelInFrame(x, y)) storeColourPixel(x, y, pixel);
    });
}

void drawRectColor(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (xSize <= 0 || ySize <= 0) return;
    x1 = std::clamp(x1, 0, xSize - 1);
    x2 = std::clamp(x2, 0, xSize - 1);
    y1 = std::clamp(y1, 0, ySize - 1);
    y2 = std::clamp(y2, 0, ySize - 1);
    drawLineColor(x1, y1, x2, y1, colour);
    drawLineColor(x1, y2, x2, y2, colour);
    drawLineColor(x1, y1, x1, y2, colour);
    drawLineColor(x2, y1, x2, y2, colour);
}

void drawScreenBorder() {
    drawRectColor(0, 0, xSize - 1, ySize - 1, 0);
    drawRectColor(1, 1, xSize - 2, ySize - 2, 0);
}

float historyValue(int back, int series) {
    // The remainder of a negative number is negative in C++, so the ring size is added before a
    // second remainder: next 0 and back 0 give -1, then 127.
    const int at = ((historyRing.next - 1 - back) % kHistoryEntries + kHistoryEntries) % kHistoryEntries;
    return historyRing.entries[at][series];
}

void plotHistory(const float* values, const float* divisors, int n) {
    n = std::clamp(n, 0, kHistorySeries);
    for (int i = 0; i < n; ++i) historyRing.entries[historyRing.next][i] = values[i] / divisors[i];
    historyRing.next = (historyRing.next + 1) % kHistoryEntries;
    // The record is already stored by now, so the history keeps advancing while there is no frame
    // to plot on.
    if (xSize <= 0 || ySize <= 0) return;
    const int step = 2560 / xSize;
    const auto rowOf = [](float ratio) {
        // Ratio 0 lands a quarter of the way down and ratio 1 on the top row. With 480 rows, ratio
        // 0.5 gives 120 - 60 = row 60.
        return static_cast<int>(std::lround(ySize / 4 - static_cast<double>(ySize) * ratio / 4));
    };
    const auto plottable = [](int x, int y) { return x >= 0 && x < xSize && y >= 0 && y < ySize / 2; };
    const std::uint32_t saved = colorIndex;
    for (int k = 0; k < kHistoryEntries - 1; ++k) {
        const int x1 = k * 2560 / xSize, x2 = x1 + step;
        for (int i = 0; i < n; ++i) {
            const int y1 = rowOf(historyValue(k, i)), y2 = rowOf(historyValue(k + 1, i));
            // A segment with either end outside the plot is dropped whole, not cut, so only ends
            // inside the frame reach drawLineUnclipped.
            if (!plottable(x1, y1) || !plottable(x2, y2)) continue;
            // Series 0 gives -1, which the mask turns into 255; series 1 gives 15 and series 2
            // gives 31.
            colorIndex = static_cast<std::uint32_t>((256 * i) / 16 - 1) & 0xFF;
            drawLineUnclipped(x1, y1, x2, y2);
        }
    }
    // The axes come after the series and cover them where they cross.
    colorIndex = 31;
    drawLineUnclipped(0, 0, 0, std::min(ySize / 2, ySize - 1));
    drawLineUnclipped(0, ySize / 4, xSize - 1, ySize / 4);
    colorIndex = saved;
}

int pulsingColorAt(int code, std::uint32_t ticks) {
    const int phase = static_cast<int>((ticks >> 12) & 511);
    // The phase moves one step per 4096 ticks and is folded into a triangle: 80 gives 10, 255 and
    // 256 both give 31, 511 gives 0. Dividing by 8 keeps the level within the five bits a channel
    // has in the quick-map index.
    const int level = (phase < 256 ? phase : 511 - phase) / 8;
    const int r = (code & 4) ? level : 0, g = (code & 2) ? level : 0, b = (code & 1) ? level : 0;
    if ((code & 7) == 0 || (code & 7) == 7) return quickMap[0];
    return quickMap[(r << 10) | (g << 5) | b];
}

int pulsingColor(int code) { return pulsingColorAt(code, readTicks()); }

// Sets the count rather than adding to it, so repeated requests never owe more than eight frames.
void requestFullRedraw() { redrawFrames = 8; }

bool redrawWholeFrame(int width, int height) {
    if (redrawFrames <= 0) return false;
    --redrawFrames;
    rendererSetDirtyRect(0, 0, width, height);
    return true;
}
