// Test support: the displays' four fonts as fonts whose every character from ' ' to '_' is
// one column of seven pixels, its code less 32 in the top six (bit 0 at the top) and the
// seventh always lit, advancing two. A text drawn with them reads back from the frame as text, at the place and in
// the colour it was drawn. Line heights stay those of the real fonts (5, 7, 10, 24), so the
// displays place their texts as they would. Make the fonts before the display: a display
// takes its fonts when it is built. The surfaces' current font comes back afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bitfont.h"
#include "engine/drawsurface.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/uifonts.h"

class ScopedCodeFonts {
public:
    struct SText {
        int x, y;
        std::string text;
        std::uint32_t pixel;
    };

    ScopedCodeFonts() : kept_{uiFontMicr, uiFontTiny, uiFontSmal, uiFontTall}, surfaceFont_(CDrawSurface::font()) {
        for (int code = 32; code < 96; ++code) {
            for (int bit = 0; bit < 6; ++bit) columns_[code * 7 + bit] = ((code - 32) >> bit) & 1;
            columns_[code * 7 + 6] = 1;
        }
        const int heights[4] = {5, 7, 10, 24};
        for (int i = 0; i < 4; ++i) {
            CBitFont& font = fonts[i];
            for (int code = 33; code < 96; ++code) {
                font.glyphs[code] = &columns_[code * 7];
                font.glyphWidths[code] = 1;
                font.glyphHeights[code] = 7;
            }
            font.glyphWidths[static_cast<int>(' ')] = 1;
            font.bitmapWidths[0] = 1;
            font.lineHeight = heights[i];
            font.widestGlyph = 1;
            font.tallestGlyph = 7;
        }
        uiFontMicr = &fonts[0];
        uiFontTiny = &fonts[1];
        uiFontSmal = &fonts[2];
        uiFontTall = &fonts[3];
    }
    ~ScopedCodeFonts() {
        uiFontMicr = kept_[0];
        uiFontTiny = kept_[1];
        uiFontSmal = kept_[2];
        uiFontTall = kept_[3];
        CDrawSurface::setFont(surfaceFont_);
    }
    ScopedCodeFonts(const ScopedCodeFonts&) = delete;
    ScopedCodeFonts& operator=(const ScopedCodeFonts&) = delete;

    // The character whose column starts at (x, y), 0 where none does.
    static char charAt(const MappedFrame& frame, int x, int y, int width, int height) {
        if (x < 0 || y < 0 || x >= width || y + 6 >= height) return 0;
        const std::uint32_t ink = frame.pixel(x, y + 6);
        if (!ink) return 0;
        int code = 32;
        for (int bit = 0; bit < 6; ++bit) {
            const std::uint32_t p = frame.pixel(x, y + bit);
            if (p && p != ink) return 0;
            if (p) code += 1 << bit;
        }
        return code > 32 ? static_cast<char>(code) : 0;
    }

    // Every text in the frame: runs of characters two pixels apart in one colour, each from
    // the first character that has none before it.
    static std::vector<SText> texts(const MappedFrame& frame, int width, int height) {
        std::vector<SText> found;
        for (int y = 0; y + 6 < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const char first = charAt(frame, x, y, width, height);
                if (!first ||
                    (charAt(frame, x - 2, y, width, height) && frame.pixel(x - 2, y + 6) == frame.pixel(x, y + 6)))
                    continue;
                SText t{x, y, std::string(1, first), frame.pixel(x, y + 6)};
                for (int at = x + 2;; at += 2) {
                    const char c = charAt(frame, at, y, width, height);
                    if (!c || frame.pixel(at, y + 6) != t.pixel) break;
                    t.text += c;
                }
                found.push_back(t);
            }
        }
        return found;
    }

    // The texts that read exactly `text`.
    static std::vector<SText> find(const MappedFrame& frame, int width, int height, const std::string& text) {
        std::vector<SText> out;
        for (const SText& t : texts(frame, width, height))
            if (t.text == text) out.push_back(t);
        return out;
    }

    CBitFont fonts[4];

private:
    std::uint8_t columns_[96 * 7] = {};
    CBitFont* kept_[4];
    CBitFont* surfaceFont_;
};
