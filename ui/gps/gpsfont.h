// The receiver's bitmap font: 256 glyphs of 14 by 18 pixels for the large display and their
// 7 by 9 halves for the small one, drawn pixel by pixel under the program-wide text flags.
#pragma once
#include <cstdint>

class CDrawSurface;
class CSurface;

enum : std::uint8_t {
    kGPSTextAttributes = 2,
    kGPSTextLarge = 4,
    kGPSTextSmall = 8,
    kGPSTextInverse = 16,
    kGPSTextAltDigits = 32,
};
constexpr int kGPSLargeGlyphWidth = 14, kGPSLargeGlyphHeight = 18;
constexpr int kGPSSmallGlyphWidth = 7, kGPSSmallGlyphHeight = 9;
// The font's direct-to mark, a glyph no character names.
constexpr int kGPSDirectToGlyph = 138;

// Chooses the size and attributes of everything drawn until it changes; 6 at program start.
extern std::uint8_t gpsTextFlags;

// Reads "art\digittxt.raw" once; later calls do nothing.
void loadDigitFont();
bool digitFontLoaded();
// Frees both glyph sets so the next load reads the file again (program exit and tests).
void unloadDigitFont();
// The glyph sets, one layer a glyph.
const CSurface& gpsLargeGlyphs();
const CSurface& gpsSmallGlyphs();

void gpsDigitTextDraw(const CDrawSurface& surface, int row, int column, const char* text);
void gpsDigitCharDraw(const CDrawSurface& surface, int row, int column, int code);
void gpsDigitTextDrawAt(const CDrawSurface& surface, int x, int y, const char* text);
void drawDigitGlyph(const CDrawSurface& surface, int x, int y, int code);
