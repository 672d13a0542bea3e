// Test support: a digit font in which every glyph is one ink pixel at its own place, so the
// text drawn on a mapped frame reads back cell by cell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/gps/testing/gps_testing.h"
#include "engine/testing/draw_state.h"

// Glyph g inks its pixel (g % 14, g / 14); glyphs below 28 would sit on the top line, where
// underlines fall, and stay blank, as does the space.
inline std::vector<std::uint8_t> identityDigitFont() {
    std::vector<std::uint8_t> file(64512, 0);
    for (int g = 28; g < 14 * 18; ++g)
        if (g != ' ') file[digitFontOffset(g, g % 14, g / 14)] = 255;
    return file;
}

// The character of a large-display cell of a page drawn at the frame's corner: ' ' without ink
// below the cell's top line, 1 for more than one inked pixel there.
inline char gpsCellText(const MappedFrame& frame, int row, int column) {
    int found = -1, inked = 0;
    for (int y = 1; y < kGPSLargeGlyphHeight; ++y)
        for (int x = 0; x < kGPSLargeGlyphWidth; ++x)
            if (frame.pixel(column * kGPSLargeGlyphWidth + x, row * kGPSLargeGlyphHeight + y) != 0) {
                ++inked;
                found = y * kGPSLargeGlyphWidth + x;
            }
    if (inked == 0) return ' ';
    return inked == 1 ? static_cast<char>(found) : '\x01';
}

inline std::string gpsRowText(const MappedFrame& frame, int row, int column, int count) {
    std::string text;
    for (int j = 0; j < count; ++j) text += gpsCellText(frame, row, column + j);
    return text;
}

// Inked pixels in the rectangle.
inline int gpsInkCount(const MappedFrame& frame, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += frame.pixel(x, y) != 0;
    return n;
}
