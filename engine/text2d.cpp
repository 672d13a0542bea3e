/*
 * Draws text from a built-in bitmap font straight into the frame's rows at 8, 16 or 32 bits per
 * pixel, and reads a typed line from the keyboard. Most string calls set a starting point and go
 * through one loop that moves a pen and draws glyph by glyph; each glyph is drawn whole or not at
 * all, by the current clip rectangle. The wrap switch and text colour are shared state, read at
 * the time of each call. Typed input redraws its line, shows the screen and waits for a key until
 * the entry ends.
 */
#include "engine/text2d.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/draw2d.h"
#include "engine/framebuffer.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

// One record for each code from 32 to 255: a width byte, then width x kGlyphRows palette indices,
// row by row.
const std::uint8_t builtinFont[224][kGlyphRecordBytes] = {
#include "engine/font2d_glyphs.inc"
};

std::int32_t textWrap = 1;
std::int32_t textColor = 248;

namespace {

// Signed bytes work too: -1 gives -33 & 0xFF = 223, the record of code 255. Codes 0 to 31 would
// land past the table, so callers must keep them out.
const std::uint8_t* glyphOf(int code) { return builtinFont[(code - 32) & 0xFF]; }

// The clip edges are inclusive: with clipRight 639 a glyph 6 wide may start at 634 at the latest.
bool fits(int width, int x, int y) {
    return !(x < clipLeft || y < clipTop || x > clipRight - width + 1 || y > clipBottom - (kGlyphRows - 1));
}

// Opaque copies the whole cell, zeros included, and so erases what was there; otherwise only
// nonzero pixels are written, in the one colour. A null table means the index is itself the pixel
// value.
template <class Pixel>
void writeGlyph(const std::uint8_t* bits, int width, int x, int y, const Pixel* table, int colour, bool opaque) {
    for (int row = 0; row < kGlyphRows; ++row) {
        auto* out = reinterpret_cast<Pixel*>(rowTable[y + row]) + x;
        const std::uint8_t* in = bits + row * width;
        for (int col = 0; col < width; ++col) {
            if (opaque) {
                out[col] = table ? table[in[col]] : static_cast<Pixel>(in[col]);
            } else if (in[col]) {
                out[col] = table ? table[colour & 0xFF] : static_cast<Pixel>(colour);
            }
        }
        if (opaque) out[width] = 0;  // spacing column: a raw zero, not a table value
    }
}

// Returns the pen advance, or 0 when the glyph did not fit and nothing was drawn.
int glyphAt(int code, int x, int y, int colour, bool opaque) {
    const std::uint8_t* record = glyphOf(code);
    const int width = record[0];
    if (!fits(width, x, y)) return 0;
    switch (bitsPerPixel) {
        case 8:
            writeGlyph<std::uint8_t>(record + 1, width, x, y, nullptr, colour, opaque);
            break;
        case 16:
            writeGlyph<std::uint16_t>(record + 1, width, x, y, colorTable16, colour, opaque);
            break;
        default:
            writeGlyph<std::uint32_t>(record + 1, width, x, y, colorTable32, colour, opaque);
            break;
    }
    return width + 1;
}

// Bytes 32..127 draw; the text is compared as signed bytes, so 128..255 count as below 32.
bool printable(signed char c) { return c >= 32; }

int drawOne(signed char c, int x, int y, bool opaque, int colour) {
    return opaque ? drawGlyph(c, x, y) : drawGlyphColored(c, x, y, colour);
}

// Wrapping breaks after any character, not between words, and the pen goes back to the starting x.
// Drawing stops once a new line would start below bottom.
void drawLines(const char* text, int x, int y, bool opaque, int colour, bool wrap, int right, int bottom) {
    int penX = x, penY = y;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<signed char>(*p);
        if (c == '\n') {
            penX = x;
            penY += kGlyphRows;
            if (penY > bottom) return;
            continue;
        }
        if (!printable(c)) continue;
        const int advance = drawOne(c, penX, penY, opaque, colour);
        if (!wrap) {
            penX += glyphOf(c)[0] + 1;  // the pen moves whether or not the glyph fitted
            continue;
        }
        penX += advance;
        if (penX > right) {
            penX = x;
            penY += kGlyphRows;
            if (penY > bottom) return;
        }
    }
}

void drawLinesAsSwitched(const char* text, int x, int y, bool opaque, int colour) {
    drawLines(text, x, y, opaque, colour, textWrap != 0, clipRight, clipBottom);
}

}  // namespace

int drawGlyph(int code, int x, int y) { return glyphAt(code, x, y, 0, true); }
int drawGlyphColored(int code, int x, int y, int colour) { return glyphAt(code, x, y, colour, false); }

// Counts the spacing column after each glyph, the last included: widths 5 and 6 give 13. A newline
// adds nothing and does not start a new count.
int textWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<signed char>(*p);
        if (printable(c)) width += glyphOf(c)[0] + 1;
    }
    return width;
}

void drawText(const char* text, int x, int y) { drawLinesAsSwitched(text, x, y, true, 0); }

void drawString(const char* text, int x, int y) { drawLinesAsSwitched(text, x, y, false, textColor); }
// The + 2 puts the last glyph's final column on x: a width of 13 at x = 100 starts at 89 and ends
// at 100.
void drawStringRight(const char* text, int x, int y) { drawString(text, x - textWidth(text) + 2, y); }
void drawStringCentered(const char* text, int x, int y) { drawString(text, x - (textWidth(text) - 1) / 2, y); }
// Leaves out the trailing spacing column: 0 to 99 with a width of 13 starts at 44 and ends at 55,
// 44 pixels clear on both sides.
void drawStringCenteredIn(const char* text, int x1, int x2, int y) {
    drawString(text, (x1 + x2 - textWidth(text) + 2) / 2, y);
}

// Neither wraps nor breaks lines, and a glyph that does not fit leaves the pen where it is.
void drawStringRun(const char* text, int x, int y, int colour) {
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<signed char>(*p);
        if (printable(c)) x += drawGlyphColored(c, x, y, colour);
    }
}

void drawTextWrapped(const char* text, int x, int y, int right, int bottom) {
    drawLines(text, x, y, true, 0, true, right, bottom);
}

void setTextWrap(int value) { textWrap = value; }
int getTextColor() { return textColor; }
void setTextColor(int index) { textColor = index; }

// Returns 1 when the entry ends: Enter keeps the text, Escape empties it. The buffer needs maximum
// + 1 bytes, as the NUL can land at index maximum.
int applyInputKey(char* buffer, int maximum, int key) {
    if (key == 13) return 1;
    if (key == 27) {
        buffer[0] = 0;
        return 1;
    }
    const auto length = static_cast<int>(std::strlen(buffer));
    if (key == 8) {
        if (length > 0) buffer[length - 1] = 0;
    } else if (key >= 32 && key <= 127 && length < maximum) {
        buffer[length] = static_cast<char>(key);
        buffer[length + 1] = 0;
    }
    return 0;
}

// Returns the last key, which tells Enter (13) from Escape (27).
int inputString(char* buffer, int maximum, int x, int y, const char* prompt) {
    buffer[0] = 0;
    flushKeyboard();
    int key = 0;
    for (;;) {
        // Bounded: a long prompt or line is cut rather than run past the 256 bytes.
        char line[256];
        // The trailing blanks are drawn opaque, so they wipe the old cursor and last character
        // when Backspace shortens the line.
        std::snprintf(line, sizeof line, "%s%s_    ", prompt ? prompt : "", buffer);
        drawText(line, x, y);
        showScreen();
        key = waitKey();
        if (applyInputKey(buffer, maximum, key)) break;
        if (quitRequested) break;  // the window is closing: no key will come
    }
    showScreen();
    flushKeyboard();
    return key;
}
