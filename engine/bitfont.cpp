/*
 * Cuts 8-bit font bitmaps into glyphs, then measures, wraps and draws text with them on the
 * framebuffer's rows. A description file gives the bitmap, its size and the first code; marker
 * pixels inside the bitmap give each glyph's place and width. Text goes from the wrapping and
 * alignment methods through the width sums to single characters, which are clipped and stored at
 * the current pixel depth. An OS font can take over measuring and drawing. The fonts share a table
 * and two text colours, and the converted colours hold for one depth: palette and true colour must
 * be set again when it changes.
 */
#include "engine/bitfont.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/framebuffer.h"
#include "engine/osfont.h"
#include "engine/packedbitmap.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

// The table does not own its fonts. Entries stay packed at the front in order of entry; clear()
// takes a font out, so a destroyed font leaves no pointer behind.
CBitFont* fontTable[kMaxFonts] = {};
int fontCount = 0;

namespace {

constexpr int kFreshSpaceWidth = 8;
constexpr int kFormatBufferSize = 4096;

// The current true colour (colour code -2) and the raw text pixel (colour code -3), shared
// by every font.
struct STrueColour {
    int red = 0, green = 0, blue = 0;
    // Each set converts the colour for the depth in force at that moment and leaves the other
    // value as it was.
    std::uint32_t pixel16 = 0, pixel32 = 0;
} trueColour;
std::uint32_t rawTextPixel = 0;

// Positions and widths come from files and callers; sums are taken in 64 bits and brought
// back the way 32-bit arithmetic wraps.
int fontWrap32(long long v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(v))); }

// Keeps at most kFontNameSize - 1 characters and ends the name with a zero; a null name becomes an
// empty one. The cast to unsigned char is needed because toupper is undefined for negative values.
void copyUpperCased(char (&out)[kFontNameSize], const char* name) {
    std::size_t i = 0;
    for (; name && name[i] && i < kFontNameSize - 1; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    out[i] = 0;
}

// The size of art\name as openPodFileStream would open it (a name holding a folder is taken
// as it stands); -1 when it is not found.
std::int32_t artFileSize(const char* name) {
    char joined[256];
    const int n = std::strchr(name, '\\') ? std::snprintf(joined, sizeof joined, "%s", name)
                                          : std::snprintf(joined, sizeof joined, "art\\%s", name);
    // snprintf returns the length it needed, so a joined name that was cut is refused here and not
    // looked up in its shortened form.
    if (n < 0 || n >= static_cast<int>(sizeof joined)) return -1;
    return getFileSize("", joined);
}

// The palette beside a bitmap: its name with the extension "act".
std::string paletteNameOf(const char* rawName) {
    std::string name = rawName;
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("\\/");
    // A dot counts as the start of an extension only after the last folder separator: "a.b\font"
    // becomes "a.b\font.act", while "font.raw" becomes "font.act".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + ".act";
}

// Each channel drops its low bits and moves to its place. With a red loss of 3 and a shift of 11,
// red 255 becomes 31 and then 0xF800. Only the low 8 bits of each argument count, so a value out
// of range cannot spill into another channel.
std::uint32_t pixel16Of(int red, int green, int blue) {
    const SChannelLayout& c = displayChannels16;
    const auto part = [](int v, int loss, int shift) {
        return (static_cast<std::uint32_t>(v & 0xFF) >> loss) << shift;
    };
    return (part(blue, c.blueLoss, c.blueShift) | part(green, c.greenLoss, c.greenShift) |
            part(red, c.redLoss, c.redShift)) &
           0xFFFFu;
}

std::uint32_t pixel32Of(int red, int green, int blue) {
    const SChannelLayout& c = displayChannels32;
    return (static_cast<std::uint32_t>(blue & 0xFF) << c.blueShift) |
           (static_cast<std::uint32_t>(green & 0xFF) << c.greenShift) |
           (static_cast<std::uint32_t>(red & 0xFF) << c.redShift);
}

// The description reader: the conversions of fscanf over the text, each value bounded.
class FontDescriptionReader {
public:
    // The file stays the caller's to close. A value read successfully leaves the reader at the
    // next character that is not white space, normally the start of the next label. A value that
    // cannot be read keeps what the variable held before.
    explicit FontDescriptionReader(std::FILE* file) : file_(file) {}

    // The label's wording is not looked at: the order of the lines alone decides which value is
    // which.
    void skipLabel() {
        int c;
        while ((c = std::getc(file_)) != EOF && c != '\n') {
        }
    }
    // "%s\n": one word, of which at most size - 1 characters are kept; the rest of a longer
    // word is passed over.
    bool word(char* out, std::size_t size) {
        skipSpace();
        std::size_t n = 0;
        int c;
        while ((c = std::getc(file_)) != EOF && !std::isspace(c))
            if (n + 1 < size) out[n++] = static_cast<char>(c);
        unget(c);
        out[n] = 0;
        if (n == 0) return false;
        skipSpace();
        return true;
    }
    // "%d\n"
    bool number(std::int32_t& value) {
        if (!integer(value)) return false;
        skipSpace();
        return true;
    }
    // "%d,%d\n"
    bool pair(std::int32_t& first, std::int32_t& second) {
        if (!integer(first)) return false;
        // The comma must follow the first number directly, though white space may stand after it.
        // When the comma or the second number is missing, the first has already been stored.
        const int c = std::getc(file_);
        if (c != ',') {
            unget(c);
            return false;
        }
        if (!integer(second)) return false;
        skipSpace();
        return true;
    }

private:
    void unget(int c) {
        // One character of push-back is all the C library guarantees; each caller gives back a
        // single character before reading again.
        if (c != EOF) std::ungetc(c, file_);
    }
    void skipSpace() {
        int c;
        while ((c = std::getc(file_)) != EOF && std::isspace(c)) {
        }
        unget(c);
    }
    // A decimal integer after white space; values beyond 32 bits are held at the limit.
    bool integer(std::int32_t& value) {
        skipSpace();
        int c = std::getc(file_);
        bool negative = false;
        if (c == '-' || c == '+') {
            negative = c == '-';
            c = std::getc(file_);
        }
        if (c == EOF || !std::isdigit(c)) {
            unget(c);
            return false;
        }
        long long v = 0;
        // The cap at 2^32 keeps the next multiplication far from overflow while the remaining
        // digits are still consumed. "99999999999" stops at 4294967296 and is then clamped to
        // 2147483647; with a minus sign it ends at -2147483648.
        for (; c != EOF && std::isdigit(c); c = std::getc(file_)) v = std::min(v * 10 + (c - '0'), 1LL << 32);
        unget(c);
        if (negative) v = -v;
        value = static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        return true;
    }

    std::FILE* file_;
};

// The newline counts as a blank here; wrapLine tests it separately where it has to end a line.
bool isWrapBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Writes the opaque pixels of a glyph's rectangle: one value for all of them, or each
// pixel's own entry of the bitmap's table (its index itself at 8 bits per pixel). Every
// pixel of the rectangle is stored, the background ones unchanged: a choice of value
// instead of a branch that ink and background make unpredictable.
template <class Pixel, bool kOwnColours>
void blitFontGlyph(const std::uint8_t* source, std::ptrdiff_t stride, int left, int top, int columns, int rows,
                   int transparent, Pixel value, const std::uint32_t* table) {
    for (int r = 0; r < rows; ++r) {
        std::uint8_t* row = rowTable[top + r];
        // A row without memory is passed over. The rectangle has to be clipped before this point,
        // since neither the row number nor the columns are checked here.
        if (!row) continue;
        Pixel* out = reinterpret_cast<Pixel*>(row) + left;
        const std::uint8_t* in = source + r * stride;
        for (int c = 0; c < columns; ++c) {
            const int index = in[c];
            Pixel ink = value;
            if constexpr (kOwnColours) ink = table ? static_cast<Pixel>(table[index]) : static_cast<Pixel>(index);
            out[c] = index == transparent ? out[c] : ink;
        }
    }
}

// The choice between own colours and one value is made once per glyph, which keeps it out of the
// pixel loop.
template <class Pixel>
void blitFontGlyphIn(int colour, const std::uint8_t* source, std::ptrdiff_t stride, int left, int top, int columns,
                     int rows, int transparent, Pixel value, const std::uint32_t* table) {
    if (colour == -1)
        blitFontGlyph<Pixel, true>(source, stride, left, top, columns, rows, transparent, 0, table);
    else
        blitFontGlyph<Pixel, false>(source, stride, left, top, columns, rows, transparent, value, nullptr);
}

}  // namespace

CBitFont::CBitFont() { glyphWidths[32] = kFreshSpaceWidth; }

CBitFont::~CBitFont() {
    // clear() sets this pointer to null without deleting the object, so the deletion has to come
    // first.
    delete osFont;
    osFont = nullptr;
    clear();
}

void CBitFont::clear() {
    // Closes the gap this font leaves and keeps the order of the others: clearing B in A, B, C
    // leaves A, C, null and a count of 2. A font that was not entered changes nothing.
    int kept = 0;
    for (int i = 0; i < fontCount; ++i)
        if (fontTable[i] != this) fontTable[kept++] = fontTable[i];
    for (int i = kept; i < fontCount; ++i) fontTable[i] = nullptr;
    fontCount = kept;
    for (std::uint8_t*& pixels : bitmapPixels) {
        delete[] pixels;
        pixels = nullptr;
    }
    bitmapCount = 0;
    std::memset(bitmapNames, 0, sizeof bitmapNames);
    std::memset(fontFileName, 0, sizeof fontFileName);
    std::memset(bitmapWidths, 0, sizeof bitmapWidths);
    std::memset(bitmapPalettes, 0, sizeof bitmapPalettes);
    std::memset(bitmapPixelTables, 0, sizeof bitmapPixelTables);
    // Glyph pointers lead into the bitmaps just freed, so they must go with them.
    std::fill(std::begin(glyphs), std::end(glyphs), nullptr);
    std::memset(glyphBitmaps, 0, sizeof glyphBitmaps);
    std::memset(glyphWidths, 0, sizeof glyphWidths);
    std::memset(glyphHeights, 0, sizeof glyphHeights);
    std::memset(glyphTops, 0, sizeof glyphTops);
    glyphWidths[32] = kFreshSpaceWidth;
    widestGlyph = tallestGlyph = lineHeight = 0;
    charSpacing = 1;
    lineSpacing = 2;
    shadowX = 2;
    shadowY = 1;
    partialClipping = 0;
    transparentIndex = 0;
    useOSFont = 0;
    osFont = nullptr;
}

namespace {

// Callers run clear() first, which removes an earlier entry; a font loaded twice therefore stands
// in the table once.
void enterFontTable(CBitFont* font) {
    if (fontCount >= kMaxFonts) {
        // The table stays as it is: the font draws but is not flushed with the others.
        GTFO("Too many fonts");
        return;
    }
    fontTable[fontCount++] = font;
}

}  // namespace

// Returns false only when the description cannot be opened; the old glyphs then remain, under the
// new name. A bitmap that addBitmap refuses still gives true, with a font that has no glyphs.
bool CBitFont::loadFont(const char* fntName) {
    copyUpperCased(fontFileName, fntName);
    std::FILE* file = fntName ? openPodFileStream("art", fntName, "rb") : nullptr;
    if (!file) return false;
    // One byte more than a name holds: a longer name arrives too long and is refused.
    char bitmap[kFontNameSize + 1] = {};
    // These values stand for whatever the description lacks. A missing size stays 0 by 0, which
    // addBitmap refuses; the space and shadow values equal those clear() sets.
    std::int32_t width = 0, height = 0, first = 0, last = 0, transparent = 0;
    std::int32_t spaceWidth = kFreshSpaceWidth, offsetX = 2, offsetY = 1;
    {
        FontDescriptionReader in(file);
        in.skipLabel();
        in.word(bitmap, sizeof bitmap);
        in.skipLabel();
        in.pair(width, height);
        in.skipLabel();
        in.pair(first, last);
        in.skipLabel();
        in.number(transparent);
        in.skipLabel();
        in.number(spaceWidth);
        in.skipLabel();
        in.pair(offsetX, offsetY);
    }
    closePodFileStream(file);

    // The whole description has been read by now. Everything clear() resets, the file name
    // included, has to be set after it.
    clear();
    copyUpperCased(fontFileName, fntName);
    // Must precede addBitmap, which tells background from markers by this index. The last code
    // serves only to recognise the range 32 to 255, where the first marker run becomes code 33;
    // otherwise the number of runs decides how many glyphs there are.
    transparentIndex = transparent;
    // The whole 8-bit range leaves the space without a glyph.
    addBitmap(bitmap, width, height, first == 32 && last == 255 ? 33 : first);
    enterFontTable(this);
    shadowX = offsetX;
    shadowY = offsetY;
    // A glyph marked for the space at another width would be drawn across its neighbours'
    // pixels, or past the bitmap's end: the space is then a blank of its width.
    if (glyphs[32] && glyphWidths[32] != spaceWidth) {
        glyphs[32] = nullptr;
        glyphHeights[32] = 0;
        glyphBitmaps[32] = 0;
    }
    glyphWidths[32] = spaceWidth;
    return true;
}

// Builds a font without a description: the shadow offsets stay at 2 and 1, and the space is 8 wide
// unless the bitmap has a glyph for code 32. The unnamed parameter has no effect.
void CBitFont::addFont(const char* rawName, int width, int height, int firstCode, int, int transparent) {
    clear();
    transparentIndex = transparent;
    addBitmap(rawName, width, height, firstCode);
    enterFontTable(this);
}

// Adds one bitmap and points glyph codes into it. Every early return comes before the first glyph
// is entered and before bitmapCount grows, so a refused bitmap leaves existing glyphs alone and
// its slot is used again by the next one.
void CBitFont::addBitmap(const char* rawName, int width, int height, int firstCode) {
    if (bitmapCount >= kMaxFontBitmaps) {
        GTFO("Too many bitmaps");
        return;
    }
    if (!rawName) rawName = "";
    const int slot = bitmapCount;
    char(&name)[kFontNameSize] = bitmapNames[slot];
    copyUpperCased(name, rawName);
    bitmapWidths[slot] = width;

    // The size is checked before anything is allocated or read: a file shorter than the
    // bitmap, a size of no pixels or one past 2 GB, and a name that does not fit all stop here.
    const long long area = static_cast<long long>(width) * height;
    // Tests the name as given, since the copy in the slot has already been cut to fit.
    const bool nameFits = std::strlen(rawName) < kFontNameSize;
    const std::int32_t fileSize = nameFits ? artFileSize(rawName) : -1;
    if (width <= 0 || height <= 0 || area > (1LL << 31) || fileSize < 0 || fileSize < area) {
        GTFO("Invalid font file size (%s).", name);
        return;
    }
    const auto bytes = static_cast<std::size_t>(area);
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[bytes]);
    if (!pixels) {
        GTFO("Unable to allocate memory for font bitmap (%s).", name);
        return;
    }
    if (!readArtBitmapFile(name, pixels.get(), static_cast<std::uint32_t>(bytes))) return;

    const std::string paletteName = paletteNameOf(name);
    std::FILE* palette = openPodFileStream("art", paletteName.c_str(), "rb");
    if (!palette) {
        GTFO("CBitFont::addBitmap - File not found : %s", paletteName.c_str());
        return;
    }
    // A palette file shorter than the table leaves its remaining entries black.
    std::memset(bitmapPalettes[slot], 0, sizeof bitmapPalettes[slot]);
    std::fread(bitmapPalettes[slot], 1, sizeof bitmapPalettes[slot], palette);
    closePodFileStream(palette);

    // The marker colour: the first pixel that is not the background.
    const std::uint8_t* p = pixels.get();
    std::size_t first = 0;
    while (first < bytes && p[first] == transparentIndex) ++first;
    if (first == bytes) {
        GTFO("No character markers found in font file (%s).", name);
        return;
    }
    const std::uint8_t marker = p[first];
    std::unique_ptr<int[]> markerRows(new (std::nothrow) int[static_cast<std::size_t>(height)]);
    if (!markerRows) {
        GTFO("Out of memory");
        return;
    }
    int markerRowCount = 0;
    // Rows above the first marker are pure background and are skipped: at width 32, pixel 70 lies
    // in row 2. One marker pixel anywhere makes a row a marker row, so glyph images must not use
    // that index.
    for (int y = static_cast<int>(first / static_cast<std::size_t>(width)); y < height; ++y)
        if (std::memchr(p + static_cast<std::size_t>(y) * width, marker, static_cast<std::size_t>(width)))
            markerRows[markerRowCount++] = y;

    int code = firstCode;
    bool full = false;
    // Each band of glyphs lies between two marker rows, and each run of marker pixels in the upper
    // one spans one glyph's width. The last marker row only closes the band above it, so a bitmap
    // with a single marker row yields no glyphs. With first code 65, runs at columns 0 to 4 and 6
    // to 8 give code 65 a width of 5 and code 66 a width of 3.
    for (int band = 0; band + 1 < markerRowCount && !full; ++band) {
        const int markerRow = markerRows[band], nextMarkerRow = markerRows[band + 1];
        const std::uint8_t* row = p + static_cast<std::size_t>(markerRow) * width;
        int runStart = -1;
        // Goes one step past the last column so that a run touching the right edge is closed as
        // well; the width test comes first, so no pixel is read there.
        for (int x = 0; x <= width; ++x) {
            const bool onMarker = x < width && row[x] == marker;
            if (onMarker && runStart < 0) {
                // Tested where a run starts, so the glyph arrays are not indexed past 255. The
                // glyphs found so far stay and the bitmap is still kept.
                if (code > 255) {
                    GTFO("Too many chars: fontfile %s, chars %d", name, code);
                    full = true;
                    break;
                }
                runStart = x;
            } else if (!onMarker && runStart >= 0) {
                const int glyphWidth = x - runStart;
                const std::uint8_t* glyph = row + width + runStart;
                int glyphHeight = 0;
                // Searches upward for the lowest row with ink. With marker rows 0 and 12 and the
                // last ink in row 9, the height is 9, for rows 1 to 9. A glyph without ink gets
                // height 0: it draws nothing but still advances the pen.
                for (int y = nextMarkerRow - 1; y > markerRow && !glyphHeight; --y) {
                    const std::uint8_t* cells = p + static_cast<std::size_t>(y) * width + runStart;
                    for (int i = 0; i < glyphWidth; ++i)
                        if (cells[i] != transparentIndex) {
                            glyphHeight = y - markerRow;
                            break;
                        }
                }
                widestGlyph = std::max(widestGlyph, glyphWidth);
                tallestGlyph = std::max(tallestGlyph, glyphHeight);
                // A first code below 0 leaves the runs before code 0 without a glyph.
                if (code >= 0) {
                    glyphs[code] = glyph;
                    glyphBitmaps[code] = slot;
                    glyphWidths[code] = glyphWidth;
                    glyphHeights[code] = glyphHeight;
                    glyphTops[code] = 0;
                }
                ++code;
                runStart = -1;
            }
        }
    }
    lineHeight = tallestGlyph;
    // Ownership passes to the font, because the glyphs point into these pixels. The count must
    // grow before remapPalette, which converts only the bitmaps counted.
    bitmapPixels[slot] = pixels.release();
    ++bitmapCount;
    remapPalette();
}

// Converts each bitmap's palette for the current depth, for drawing in a glyph's own colours. It
// has to run again after a change of depth or channel layout. At 8 bits the indices are written as
// they are, so no table is needed.
void CBitFont::remapPalette() {
    if (bitsPerPixel == 8) return;
    if (bitsPerPixel != 16 && bitsPerPixel != 32) {
        GTFO("CBitFont::remapPalette - Invalid bitsPerPixel");
        return;
    }
    for (int b = 0; b < bitmapCount; ++b)
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t* rgb = bitmapPalettes[b][i];
            bitmapPixelTables[b][i] =
                bitsPerPixel == 16 ? pixel16Of(rgb[0], rgb[1], rgb[2]) : pixel32Of(rgb[0], rgb[1], rgb[2]);
        }
}

// ---- measuring ----

int CBitFont::charWidth(int code) const { return code < 0 || code > 255 ? 0 : glyphWidths[code]; }

// Measured from the pen's line down to the glyph's last row, so an offset at the top counts too.
int CBitFont::charHeight(int code) const {
    return code < 0 || code > 255 ? 0 : fontWrap32(static_cast<long long>(glyphTops[code]) + glyphHeights[code]);
}

int CBitFont::charTop(int code) const { return code < 0 || code > 255 ? 0 : glyphTops[code]; }

// Gives the width of the widest line. Spacing counts between characters but not after the last:
// widths 5 and 6 with a spacing of 1 give 6 + 7 - 1 = 12.
int CBitFont::textWidth(const char* text) const {
    if (!text) return 0;
    if (useOSFont && osFont) {
        int widest = 0;
        for (const char* line = text;;) {
            const char* end = std::strchr(line, '\n');
            const std::string piece = end ? std::string(line, end) : std::string(line);
            widest = std::max(widest, osFont->textWidth(piece.c_str()));
            if (!end) break;
            line = end + 1;
        }
        return widest;
    }
    long long widest = 0, sum = 0;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text);; ++p) {
        if (*p == '\n' || *p == 0) {
            // An empty line has a sum of 0 and must not have the spacing taken off.
            widest = std::max(widest, sum > 0 ? sum - charSpacing : sum);
            sum = 0;
            if (*p == 0) break;
            continue;
        }
        sum += static_cast<long long>(charSpacing) + glyphWidths[*p];
    }
    return fontWrap32(widest);
}

// A single line is as tall as its tallest character, but with a newline present each line counts
// in full. With a line height of 10 and a spacing of 2, "a" and "b" on two lines give 10 + 12 =
// 22.
int CBitFont::textHeight(const char* text) const {
    if (!text) return 0;
    long long newlines = 0;
    for (const char* p = text; *p; ++p) newlines += *p == '\n';
    if (newlines == 0) {
        if (useOSFont && osFont) return osFont->textHeight(text);
        int tallest = 0;
        for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            tallest = std::max(tallest, charHeight(*p));
        return tallest;
    }
    return fontWrap32(lineHeight + newlines * (static_cast<long long>(lineHeight) + lineSpacing));
}

// ---- drawing ----

int CBitFont::drawChar(int code, int x, int y, int colour, int shadowColour) {
    // The advance is returned even when the glyph is missing, clipped or blank, so the rest of a
    // line keeps its place. Codes outside 0 to 255 do not move the pen.
    if (code < 0 || code > 255) return 0;
    const int advance = fontWrap32(static_cast<long long>(charSpacing) + glyphWidths[code]);
    if (!glyphs[code] || !rowTable[0]) return advance;
    // The shadow goes first so that the glyph covers it. Passing -1 as the inner call's shadow
    // ends the recursion after one level.
    if (shadowColour != -1)
        drawChar(code, fontWrap32(static_cast<long long>(x) + shadowX), fontWrap32(static_cast<long long>(y) + shadowY),
                 shadowColour, -1);

    const std::uint8_t* source = glyphs[code];
    const std::ptrdiff_t stride = bitmapWidths[glyphBitmaps[code]];
    long long left = x, top = static_cast<long long>(y) + glyphTops[code];
    long long right = left + glyphWidths[code] - 1, bottom = top + glyphHeights[code] - 1;
    if (right < left || bottom < top) return advance;
    // The clip window, kept inside the row table.
    const long long clipL = std::max(clipLeft, 0), clipT = std::max(clipTop, 0);
    const long long clipR = clipRight, clipB = std::min(clipBottom, kMaxRows - 1);
    // Without partial clipping, a glyph that crosses an edge is dropped whole. With it, the source
    // moves along with the cut: a glyph 6 wide at x 8 against a left edge of 10 skips 2 source
    // columns and draws 4. The right edge is not compared with the row's length, so the clip
    // window must fit the surface.
    if (!partialClipping) {
        if (left < clipL || right > clipR || top < clipT || bottom > clipB) return advance;
    } else {
        if (right < clipL || left > clipR || bottom < clipT || top > clipB) return advance;
        if (left < clipL) {
            source += clipL - left;
            left = clipL;
        }
        if (top < clipT) {
            source += (clipT - top) * stride;
            top = clipT;
        }
        right = std::min(right, clipR);
        bottom = std::min(bottom, clipB);
    }
    const int l = static_cast<int>(left), t = static_cast<int>(top);
    const int columns = static_cast<int>(right - left + 1), rows = static_cast<int>(bottom - top + 1);
    const int transparent = transparentIndex;
    const std::uint32_t* own = bitmapPixelTables[glyphBitmaps[code]];
    // Codes 0 to 255 index the colour tables, -1 takes the bitmap's own colours, -2 the true
    // colour and -3 the raw pixel. Others must stop here, before a table is indexed.
    if (colour < -3 || colour > 255) return advance;
    switch (bitsPerPixel) {
        case 8: {
            // No true colour value exists at this depth: code -2 writes index 0.
            const auto value = static_cast<std::uint8_t>(colour >= 0 ? colour : colour == -3 ? rawTextPixel : 0);
            blitFontGlyphIn<std::uint8_t>(colour, source, stride, l, t, columns, rows, transparent, value, nullptr);
            break;
        }
        case 16: {
            const auto value = static_cast<std::uint16_t>(colour >= 0    ? colorTable16[colour]
                                                          : colour == -2 ? trueColour.pixel16
                                                                         : rawTextPixel);
            blitFontGlyphIn<std::uint16_t>(colour, source, stride, l, t, columns, rows, transparent, value, own);
            break;
        }
        case 32: {
            const std::uint32_t value = colour >= 0    ? colorTable32[colour]
                                        : colour == -2 ? trueColour.pixel32
                                                       : rawTextPixel;
            blitFontGlyphIn<std::uint32_t>(colour, source, stride, l, t, columns, rows, transparent, value, own);
            break;
        }
        default:
            break;
    }
    return advance;
}

// Returns how far the pen moved on the last line, with the spacing after its final character
// included, so one more than textWidth for a plain line at a spacing of 1. The OS font path
// returns 0.
int CBitFont::drawText(const char* text, int x, int y, int colour, int shadowColour) {
    if (!text) return 0;
    const long long step = static_cast<long long>(lineHeight) + lineSpacing;
    if (useOSFont && osFont) {
        long long lineY = y;
        for (const char* line = text;;) {
            const char* end = std::strchr(line, '\n');
            char piece[kOSFontTextSize];
            // Each line is copied because the OS font takes text ending in zero; a line longer
            // than the buffer is cut.
            const std::size_t length =
                std::min<std::size_t>(end ? static_cast<std::size_t>(end - line) : std::strlen(line), sizeof piece - 1);
            std::memcpy(piece, line, length);
            piece[length] = 0;
            osFont->queueText(piece, x, fontWrap32(lineY), colour, shadowColour);
            osFont->flushText();
            if (!end) break;
            line = end + 1;
            lineY += step;
        }
        return 0;
    }
    long long penX = x, penY = y;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n') {
            penX = x;
            penY += step;
            continue;
        }
        penX += drawChar(*p, fontWrap32(penX), fontWrap32(penY), colour, shadowColour);
    }
    return fontWrap32(penX - x);
}

void CBitFont::drawTextLeft(int x, int y, int colour, int shadowColour, const char* text) {
    drawText(text, x, y, colour, shadowColour);
}

void CBitFont::drawTextRight(int x, int y, int colour, int shadowColour, const char* text) {
    // The last column of the widest line falls on x itself: at x 100 and width 12 the text covers
    // 89 to 100.
    drawText(text, fontWrap32(static_cast<long long>(x) - textWidth(text) + 1), y, colour, shadowColour);
}

void CBitFont::drawTextCenteredAt(int x, int y, int colour, int shadowColour, const char* text) {
    drawText(text, fontWrap32(static_cast<long long>(x) - textWidth(text) / 2), y, colour, shadowColour);
}

// Both edges are inclusive: between 0 and 99, a width of 20 starts at 40 and leaves 40 columns on
// either side. Text of several lines is centred as a block by its widest line, and its lines all
// start at the same x.
void CBitFont::drawTextCentered(int left, int right, int y, int colour, int shadowColour, const char* text) {
    drawText(text, fontWrap32((static_cast<long long>(left) + right - textWidth(text) + 1) / 2), y, colour,
             shadowColour);
}

void CBitFont::drawTextCenteredF(int left, int right, int y, int colour, int shadowColour, const char* format, ...) {
    char text[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    // Text beyond 4095 characters is cut, still ending in zero.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    drawTextCentered(left, right, y, colour, shadowColour, text);
}

void CBitFont::drawTextCenteredInClip(int y, int colour, int shadowColour, const char* text) {
    drawTextCentered(clipLeft, clipRight, y, colour, shadowColour, text);
}

void CBitFont::drawTextCenteredInClipF(int y, int colour, int shadowColour, const char* format, ...) {
    char text[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    drawTextCentered(clipLeft, clipRight, y, colour, shadowColour, text);
}

// ---- line breaking ----

int CBitFont::wrapLine(const char* text, char* out, int outSize, int maxWidth, int flags, int* consumed) const {
    // Flags: 0x01 skips blanks at the start, 0x02 trims them at the end, 0x04 skips them after a
    // break for lack of room, 0x08 lets a newline end the line, 0x10 breaks anywhere, 0x20 breaks
    // inside a word when no break point was passed, 0x40 appends to what out holds. Results: 0 for
    // the end of the text, 1 for a full buffer or none, 2 for too wide, 3 for a newline.
    if (!text) text = "";
    if (consumed) *consumed = 0;
    if (!out || outSize < 1) return 1;
    const bool newlineEnds = flags & 0x08;
    const auto skipBlanks = [&](int at) {
        while (text[at] && isWrapBlank(static_cast<unsigned char>(text[at])) && !(newlineEnds && text[at] == '\n'))
            ++at;
        return at;
    };
    int length = flags & 0x40 ? static_cast<int>(strnlen(out, static_cast<std::size_t>(outSize - 1))) : 0;
    out[length] = 0;
    int at = flags & 0x01 ? skipBlanks(0) : 0;
    // The last break point: what out held and where the text stood.
    int breakLength = length, breakAt = at;
    bool passedBreak = false;
    int result = 0;
    for (;;) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == 0) break;
        if (c == '\n' && newlineEnds) {
            ++at;
            result = 3;
            break;
        }
        // Not stored in out, but the text may be broken here.
        if (c == '\n' || c == '\r') {
            ++at;
            breakLength = length;
            breakAt = at;
            passedBreak = true;
            continue;
        }
        bool fits = length < outSize - 1;
        if (fits) {
            // The character is tried in place, so that the whole line including appended text is
            // measured, and is taken out again until it is known to fit.
            out[length] = static_cast<char>(c);
            out[length + 1] = 0;
            fits = textWidth(out) <= maxWidth;
            out[length] = 0;
        }
        if (!fits) {
            result = length < outSize - 1 ? 2 : 1;
            // With room for 8 equal characters, "hello world" overflows at the "r", goes back to
            // "hello " and continues from "world". A blank that overflows ends the line where it
            // stands. A long word without 0x10 or 0x20 goes back to the line's start, so a caller
            // must expect no progress.
            if (!(isWrapBlank(c) || (flags & 0x10) || ((flags & 0x20) && !passedBreak))) {
                length = breakLength;
                out[length] = 0;
                at = breakAt;
            }
            if (flags & 0x04) at = skipBlanks(at);
            break;
        }
        out[length++] = static_cast<char>(c);
        out[length] = 0;
        ++at;
        if (isWrapBlank(c)) {
            breakLength = length;
            breakAt = at;
            passedBreak = true;
        }
    }
    if (flags & 0x02)
        while (length > 0 && isWrapBlank(static_cast<unsigned char>(out[length - 1]))) out[--length] = 0;
    if (consumed) *consumed = at;
    return result;
}

// Fills buffer as maxLines rows of lineSize bytes and returns the rows used; text left after the
// last row is dropped. The flags 0x2F are all of wrapLine's except breaking anywhere and
// appending.
int CBitFont::wrapText(const char* text, char* buffer, int maxLines, int lineSize, int maxWidth) const {
    if (!buffer || maxLines <= 0 || lineSize <= 0) return 0;
    std::memset(buffer, 0, static_cast<std::size_t>(maxLines) * static_cast<std::size_t>(lineSize));
    if (!text || !*text) return 0;
    int lines = 0;
    for (int i = 0; i < maxLines; ++i) {
        char* line = buffer + static_cast<std::size_t>(i) * static_cast<std::size_t>(lineSize);
        int used = 0;
        const int result = wrapLine(text, line, lineSize, maxWidth, 0x2F, &used);
        text += used;
        if (result == 0) {
            // An empty remainder is not a line: text ending in a newline gets no extra row,
            // whereas empty lines between newlines are counted.
            if (line[0]) ++lines;
            break;
        }
        ++lines;
    }
    return lines;
}

// ---- colours ----

void CBitFont::setTrueColor(std::uint32_t packed) {
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699 gives 0x33, 0x66 and
    // 0x99.
    setTrueColor(static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                 static_cast<int>(packed & 0xFF));
}

// At 8 bits only the components are kept; neither the pixel values nor the OS fonts' colour
// change.
void CBitFont::setTrueColor(int red, int green, int blue) {
    trueColour.red = red & 0xFF;
    trueColour.green = green & 0xFF;
    trueColour.blue = blue & 0xFF;
    switch (bitsPerPixel) {
        case 8:
            return;
        case 16:
            trueColour.pixel16 = pixel16Of(red, green, blue);
            break;
        case 32:
            trueColour.pixel32 = pixel32Of(red, green, blue);
            break;
        default:
            GTFO("Invalid bitsPerPixel in CBitFont::setTrueColor");
            return;
    }
    // The OS fonts take the same colour for a negative colour code.
    bitFontDrawColour = fontTextPixel();
}

std::uint32_t fontTextPixel() { return bitsPerPixel == 16 ? trueColour.pixel16 : trueColour.pixel32; }

// Stored without conversion, so the caller supplies a value already in the surface's format.
// Drawing keeps its low 8 or 16 bits at those depths.
void setFontTextPixel(std::uint32_t value) { rawTextPixel = value; }

std::uint32_t fontRawTextPixel() { return rawTextPixel; }

// Reaches only fonts in the table that have their OS font switched on, in the order they were
// entered.
void flushAllFonts() {
    for (int i = 0; i < fontCount; ++i)
        if (fontTable[i] && fontTable[i]->useOSFont && fontTable[i]->osFont) fontTable[i]->osFont->flushText();
}
