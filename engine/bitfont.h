// Bitmap fonts: up to four 8-bit palette bitmaps (".raw" with a ".act" palette beside) in
// which a marker colour fences off each character, described by a ".fnt" text. Draws
// straight into the frame buffer at 8, 16 and 32 bpp, clipped to the 2D layer's clip window.
// Colour codes: 0..255 a palette index, -1 the glyph's own colours, -2 the current true
// colour, -3 the raw text pixel; as a shadow colour -1 means none.
#pragma once
#include <cstddef>
#include <cstdint>

class COSFont;

constexpr int kMaxFontBitmaps = 4;
constexpr int kMaxFonts = 40;
constexpr int kFontNameSize = 80;

class CBitFont {
public:
    CBitFont();
    ~CBitFont();
    CBitFont(const CBitFont&) = delete;
    CBitFont& operator=(const CBitFont&) = delete;

    // Reads the description from the "art" folder; false, nothing changed but the name,
    // when it does not open.
    bool loadFont(const char* fntName);
    void addFont(const char* rawName, int width, int height, int firstCode, int lastCode, int transparentIndex);
    void addBitmap(const char* rawName, int width, int height, int firstCode);
    void remapPalette();
    // Leaves the font table and makes the font fresh; an attached OS font is detached, not deleted.
    void clear();

    int charWidth(int code) const;
    int charHeight(int code) const;
    int charTop(int code) const;
    int textWidth(const char* text) const;
    int textHeight(const char* text) const;

    int drawChar(int code, int x, int y, int colour, int shadowColour);
    int drawText(const char* text, int x, int y, int colour, int shadowColour);
    void drawTextLeft(int x, int y, int colour, int shadowColour, const char* text);
    void drawTextRight(int x, int y, int colour, int shadowColour, const char* text);
    void drawTextCenteredAt(int x, int y, int colour, int shadowColour, const char* text);
    void drawTextCentered(int left, int right, int y, int colour, int shadowColour, const char* text);
    void drawTextCenteredF(int left, int right, int y, int colour, int shadowColour, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    void drawTextCenteredInClip(int y, int colour, int shadowColour, const char* text);
    void drawTextCenteredInClipF(int y, int colour, int shadowColour, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

    // 0 at the text's end, 1 out full, 2 width exceeded, 3 at a newline under flag 8.
    int wrapLine(const char* text, char* out, int outSize, int maxWidth, int flags, int* consumed) const;
    int wrapText(const char* text, char* buffer, int maxLines, int lineSize, int maxWidth) const;

    static void setTrueColor(std::uint32_t packed);
    static void setTrueColor(int red, int green, int blue);

    std::int32_t bitmapCount = 0;
    char bitmapNames[kMaxFontBitmaps][kFontNameSize] = {};
    char fontFileName[kFontNameSize] = {};
    std::uint8_t* bitmapPixels[kMaxFontBitmaps] = {};
    std::int32_t bitmapWidths[kMaxFontBitmaps] = {};
    std::uint8_t bitmapPalettes[kMaxFontBitmaps][256][3] = {};
    std::uint32_t bitmapPixelTables[kMaxFontBitmaps][256] = {};
    const std::uint8_t* glyphs[256] = {};
    std::int32_t glyphBitmaps[256] = {};
    std::int32_t glyphWidths[256] = {};
    std::int32_t glyphHeights[256] = {};
    std::int32_t glyphTops[256] = {};
    std::int32_t widestGlyph = 0;
    std::int32_t tallestGlyph = 0;
    std::int32_t lineHeight = 0;
    std::int32_t charSpacing = 1;
    std::int32_t lineSpacing = 2;
    std::int32_t shadowX = 2;
    std::int32_t shadowY = 1;
    std::int32_t partialClipping = 0;
    std::int32_t transparentIndex = 0;
    std::int32_t useOSFont = 0;
    COSFont* osFont = nullptr;
};

// Puts fonts in partial-clipping mode (glyphs cut at the clip window rather than dropped) for
// a scope and back afterwards. Null entries are skipped; a font named twice comes back as it
// was, as the flags are put back in reverse order.
template <std::size_t N>
class CPartialClippingScope {
public:
    explicit CPartialClippingScope(CBitFont* const (&fonts)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            fonts_[i] = fonts[i];
            if (!fonts_[i]) continue;
            saved_[i] = fonts_[i]->partialClipping;
            fonts_[i]->partialClipping = 1;
        }
    }
    ~CPartialClippingScope() {
        for (std::size_t i = N; i-- > 0;)
            if (fonts_[i]) fonts_[i]->partialClipping = saved_[i];
    }
    CPartialClippingScope(const CPartialClippingScope&) = delete;
    CPartialClippingScope& operator=(const CPartialClippingScope&) = delete;

private:
    CBitFont* fonts_[N] = {};
    std::int32_t saved_[N] = {};
};

// The fonts that loaded a bitmap, at most kMaxFonts.
extern CBitFont* fontTable[kMaxFonts];
extern int fontCount;

// The current true colour's pixel value (colour code -2).
std::uint32_t fontTextPixel();
// The raw text pixel (colour code -3).
void setFontTextPixel(std::uint32_t value);
std::uint32_t fontRawTextPixel();
// Tells every font drawing through its OS font to draw its queued texts.
void flushAllFonts();
