/*
 * Loads the receiver's bitmap font, derives the small glyphs from the large ones, and draws text
 * with either set. Loading reduces the pixels to full ink or nothing and then packs each glyph row
 * into a bit mask, which is what drawing uses. Row and column calls turn cells into pixels and
 * pass through the pixel text call to the single glyph call. The global text flags choose size,
 * inverse video and alternative digits, so a caller sets them before drawing. Until the font is
 * loaded, drawing does nothing.
 */
#include "ui/gps/gpsfont.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/drawsurface.h"
#include "engine/surface.h"
#include "platform/random.h"
#include "support/filelookup.h"

std::uint8_t gpsTextFlags = kGPSTextAttributes | kGPSTextLarge;

namespace {
constexpr int kGlyphCount = 256;
constexpr std::size_t kLargeGlyphBytes = kGPSLargeGlyphWidth * kGPSLargeGlyphHeight;
constexpr std::size_t kSmallGlyphBytes = kGPSSmallGlyphWidth * kGPSSmallGlyphHeight;
// This is 14 * 18 * 256 = 64512 bytes, one byte a pixel.
constexpr long kFontFileBytes = static_cast<long>(kLargeGlyphBytes) * kGlyphCount;

CSurface largeGlyphs;
CSurface smallGlyphs;
// The glyphs' ink as bits a row, made at loading: drawing touches only the ink.
std::uint32_t largeInk[kGlyphCount][kGPSLargeGlyphHeight];
// One word a row, with bit 0 for the leftmost pixel, as in the large table.
std::uint32_t smallInk[kGlyphCount][kGPSSmallGlyphHeight];
bool fontLoaded = false;

// Ink in columns 1 and 3 gives 2 | 8 = 10. The width must not pass 32, the bits of a row's word.
void makeInkRows(const std::uint8_t* glyph, int width, int height, std::uint32_t* rows) {
    for (int row = 0; row < height; ++row) {
        rows[row] = 0;
        for (int column = 0; column < width; ++column)
            if (glyph[row * width + column]) rows[row] |= 1u << column;
    }
}

// Glyphs lie one after the other in the buffer, so large glyph 2 begins at byte 504. The surface
// must have been created first.
std::uint8_t* largeGlyph(int g) { return largeGlyphs.buffer + static_cast<std::size_t>(g) * kLargeGlyphBytes; }
std::uint8_t* smallGlyph(int g) { return smallGlyphs.buffer + static_cast<std::size_t>(g) * kSmallGlyphBytes; }

// A file shorter than the whole image counts as missing: half a font would draw garbage.
std::FILE* openFontFile() {
    std::FILE* file = openPodFileStream("art", "digittxt.raw", "rb");
    if (!file) return nullptr;
    // A failed ftell gives -1, which also fails this comparison.
    bool whole = std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) >= kFontFileBytes;
    if (whole) whole = std::fseek(file, 0, SEEK_SET) == 0;
    // The stream is back at its start and now belongs to the caller, who has to close it.
    if (whole) return file;
    closePodFileStream(file);
    return nullptr;
}

}  // namespace

void loadDigitFont() {
    if (fontLoaded) return;
    // Loading drops all the flags, including the size, so text drawn afterwards shows nothing
    // until a caller sets a size again.
    gpsTextFlags = 0;
    largeGlyphs.create(kGPSLargeGlyphWidth, kGPSLargeGlyphHeight, 0, kGlyphCount);
    std::FILE* file = openFontFile();
    // The file holds row 0 of all 256 glyphs, then row 1 of all, like one wide picture. Rows must
    // therefore be the outer loop: bytes 14 to 27 are the top row of glyph 1, not the second row
    // of glyph 0.
    for (int row = 0; row < kGPSLargeGlyphHeight; ++row) {
        for (int g = 0; g < kGlyphCount; ++g) {
            std::uint8_t* line = largeGlyph(g) + row * kGPSLargeGlyphWidth;
            if (file) {
                // A row that cannot be read in full is blanked, so no part of it is left over.
                if (std::fread(line, 1, kGPSLargeGlyphWidth, file) != kGPSLargeGlyphWidth)
                    std::memset(line, 0, kGPSLargeGlyphWidth);
            } else {
                // Without a file the whole glyph gets one random byte, again at each of the 18
                // rows, so the last one stands. The clean-up below then makes the glyph solid if
                // that byte was 255 and blank otherwise.
                std::memset(largeGlyph(g), platform::nextRandom() & 0xFF, kLargeGlyphBytes);
            }
        }
    }
    if (file) closePodFileStream(file);
    // This has to come before the small glyphs and the ink rows are made, since the ink rows take
    // any nonzero byte as ink.
    for (std::size_t i = 0; i < kLargeGlyphBytes * kGlyphCount; ++i)
        if (largeGlyphs.buffer[i] != 255) largeGlyphs.buffer[i] = 0;

    smallGlyphs.create(kGPSSmallGlyphWidth, kGPSSmallGlyphHeight, 0, kGlyphCount);
    for (int g = 0; g < kGlyphCount; ++g) {
        std::uint8_t* small = smallGlyph(g);
        const std::uint8_t* large = largeGlyph(g);
        std::memset(small, 0, kSmallGlyphBytes);
        // Small pixel (i, j) copies large pixel (2i - 1, 2j - 1), so (6, 8) comes from (11, 15).
        // Starting at 1 avoids index -1 and leaves row and column 0 blank as spacing.
        for (int i = 1; i < kGPSSmallGlyphWidth; ++i)
            for (int j = 1; j < kGPSSmallGlyphHeight; ++j)
                if (large[(2 * j - 1) * kGPSLargeGlyphWidth + (2 * i - 1)] == 255)
                    small[j * kGPSSmallGlyphWidth + i] = 255;
    }
    for (int g = 0; g < kGlyphCount; ++g) {
        makeInkRows(largeGlyph(g), kGPSLargeGlyphWidth, kGPSLargeGlyphHeight, largeInk[g]);
        makeInkRows(smallGlyph(g), kGPSSmallGlyphWidth, kGPSSmallGlyphHeight, smallInk[g]);
    }
    fontLoaded = true;
}

bool digitFontLoaded() { return fontLoaded; }

void unloadDigitFont() {
    for (CSurface* glyphs : {&largeGlyphs, &smallGlyphs}) {
        // Memory is freed just when the surface owns it, and before clear() is called. The ink
        // tables keep their old bits, but drawing checks the loaded flag first.
        if (glyphs->ownsMemory) std::free(glyphs->buffer);
        glyphs->clear();
        glyphs->ownsMemory = 0;
    }
    fontLoaded = false;
}

const CSurface& gpsLargeGlyphs() { return largeGlyphs; }
const CSurface& gpsSmallGlyphs() { return smallGlyphs; }

void drawDigitGlyph(const CDrawSurface& surface, int x, int y, int code) {
    if (!fontLoaded || !(gpsTextFlags & (kGPSTextLarge | kGPSTextSmall))) return;
    // Masking keeps the code within the 256 entries of the ink tables, also for negative values.
    code &= 0xFF;
    // '7' is 55 and becomes glyph 135.
    if ((gpsTextFlags & kGPSTextAltDigits) && code >= '0' && code <= '9') code += 80;
    // Large wins if both size bits are set.
    const bool large = (gpsTextFlags & kGPSTextLarge) != 0;
    const int height = large ? kGPSLargeGlyphHeight : kGPSSmallGlyphHeight;
    if ((gpsTextFlags & kGPSTextAttributes) && (gpsTextFlags & kGPSTextInverse)) {
        CDrawSurface::setColor(255, 134, 45);
        // Every second pixel on the large display keeps the cost of the background down.
        if (large) {
            // Seven columns by nine rows give 63 plots, as many as the solid background of the
            // small cell.
            for (int e = 1; e <= 17; e += 2)
                for (int f = 1; f <= 13; f += 2) surface.plot(x + f, y + e);
        } else {
            for (int e = 1; e <= 9; ++e)
                for (int f = 1; f <= 7; ++f) surface.plot(x + f, y + e);
        }
        // The glyph is drawn in black over the background, and black remains the current colour
        // afterwards. A caller that wants another colour has to set it again.
        CDrawSurface::setColor(0, 0, 0);
    }
    surface.plotRowBits(x, y, height, large ? largeInk[code] : smallInk[code]);
}

void gpsDigitTextDrawAt(const CDrawSurface& surface, int x, int y, const char* text) {
    if (!text || !fontLoaded) return;
    if (!(gpsTextFlags & (kGPSTextLarge | kGPSTextSmall))) return;
    const int advance = (gpsTextFlags & kGPSTextLarge) ? kGPSLargeGlyphWidth : kGPSSmallGlyphWidth;
    // Each character moves x by one cell. There is no line break or check against the surface's
    // edge here.
    for (const char* c = text; *c; ++c, x += advance) drawDigitGlyph(surface, x, y, static_cast<unsigned char>(*c));
}

void gpsDigitTextDraw(const CDrawSurface& surface, int row, int column, const char* text) {
    const bool large = (gpsTextFlags & kGPSTextLarge) != 0;
    const int width = large ? kGPSLargeGlyphWidth : kGPSSmallGlyphWidth;
    const int height = large ? kGPSLargeGlyphHeight : kGPSSmallGlyphHeight;
    // Row comes before column in the arguments: row 1, column 2 is pixel (28, 18) when large and
    // (14, 9) when small.
    gpsDigitTextDrawAt(surface, column * width, row * height, text);
}

void gpsDigitCharDraw(const CDrawSurface& surface, int row, int column, int code) {
    const char text[2] = {static_cast<char>(code), 0};
    // Code 0 would end the text at once, so glyph 0 can be drawn through drawDigitGlyph but not
    // here.
    if (code == 0) return;
    gpsDigitTextDraw(surface, row, column, text);
}
