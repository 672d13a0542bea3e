// Test support: the start-up fonts as fonts whose every printable character is one pixel,
// advancing two: a text of n characters lights n pixels in a row from its corner, so where a
// gauge puts a text is read back from the frame. The fonts the program had come back after.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/bitfont.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/uifonts.h"

class ScopedPixelFonts {
public:
    ScopedPixelFonts() : kept_{uiFontDigi, uiFontTiny, uiFontMicr} {
        for (CBitFont* font : {&digits, &tiny, &micro}) {
            for (int code = 32; code < 127; ++code) {
                font->glyphs[code] = &pixel_;
                font->glyphWidths[code] = 1;
                font->glyphHeights[code] = 1;
            }
            font->bitmapWidths[0] = 1;
            font->lineHeight = 1;
        }
        digits.widestGlyph = 4;
        digits.tallestGlyph = 9;
        tiny.widestGlyph = 3;
        tiny.tallestGlyph = 6;
        uiFontDigi = &digits;
        uiFontTiny = &tiny;
        uiFontMicr = &micro;
    }
    ~ScopedPixelFonts() {
        uiFontDigi = kept_[0];
        uiFontTiny = kept_[1];
        uiFontMicr = kept_[2];
    }
    ScopedPixelFonts(const ScopedPixelFonts&) = delete;
    ScopedPixelFonts& operator=(const ScopedPixelFonts&) = delete;

    // The columns lit in one row from x on, as the texts they start: {x, characters}.
    static std::vector<std::pair<int, int>> textsInRow(const MappedFrame& frame, int row, int width) {
        std::vector<std::pair<int, int>> texts;
        for (int x = 0; x < width; ++x) {
            if (!frame.pixel(x, row)) continue;
            if (!texts.empty() && texts.back().first + 2 * texts.back().second == x)
                ++texts.back().second;
            else
                texts.emplace_back(x, 1);
        }
        return texts;
    }

    CBitFont digits, tiny, micro;

private:
    std::uint8_t pixel_ = 1;
    CBitFont* kept_[3];
};
