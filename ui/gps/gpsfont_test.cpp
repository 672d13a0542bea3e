/*
 * Checks the font from loading to pixels on the frame. The tests build a font image in memory with
 * a few marked pixels, load it through a scoped helper, and then look either into the glyph
 * surfaces or at what drawing left on a mapped frame. Marks are placed so that a wrong glyph, row
 * order or offset would show up at another position.
 */
#include "ui/gps/gpsfont.h"

#include <gtest/gtest.h>

#include "ui/gps/testing/gps_testing.h"
#include "engine/drawsurface.h"
#include "engine/surface.h"
#include "engine/testing/draw_state.h"
#include "platform/random.h"

namespace {
// The full 256 * 14 * 18 bytes are needed, because the loader takes a shorter file as missing.
std::vector<std::uint8_t> blankFont() { return std::vector<std::uint8_t>(64512, 0); }

// Finds the pixel from the plain layout of 252 bytes a glyph, so it checks the loader's storage
// without using its own helpers.
std::uint8_t largePixel(int g, int x, int y) {
    const CSurface& s = gpsLargeGlyphs();
    return s.buffer[static_cast<std::size_t>(g) * 14 * 18 + static_cast<std::size_t>(y) * 14 + x];
}
// The same with 63 bytes a glyph.
std::uint8_t smallPixel(int g, int x, int y) {
    const CSurface& s = gpsSmallGlyphs();
    return s.buffer[static_cast<std::size_t>(g) * 7 * 9 + static_cast<std::size_t>(y) * 7 + x];
}

// Pixels of the frame that differ from black.
int inkCount(const MappedFrame& frame, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += frame.pixel(x, y) != 0;
    return n;
}
}  // namespace

TEST(GPSDigitFont, TheFileIsReadRowByRowAcrossAllGlyphsAndOnlyFullInkStays) {
    std::vector<std::uint8_t> file = blankFont();
    file[digitFontOffset(0, 0, 0)] = 255;
    // In the file's order this is byte 27. A loader reading glyph by glyph would put it in row 1
    // of glyph 0.
    file[digitFontOffset(1, 13, 0)] = 255;    // glyph 1's last column of row 0
    file[digitFontOffset(255, 3, 17)] = 255;  // the last glyph's last row
    file[digitFontOffset(7, 5, 5)] = 254;     // not full ink: background
    const ScopedDigitFont font(file);
    ASSERT_TRUE(digitFontLoaded());
    EXPECT_EQ(largePixel(0, 0, 0), 255);
    EXPECT_EQ(largePixel(1, 13, 0), 255);
    EXPECT_EQ(largePixel(1, 0, 1), 0) << "a glyph's row is 14 bytes of the file's row";
    EXPECT_EQ(largePixel(255, 3, 17), 255);
    EXPECT_EQ(largePixel(7, 5, 5), 0);
}

TEST(GPSDigitFont, SmallGlyphsKeepTheOddPixelsOfTheLargeOnes) {
    std::vector<std::uint8_t> file = blankFont();
    // The small glyph samples large rows 1, 3, up to 15, so ink on the even rows must vanish
    // completely.
    for (int y = 0; y < 18; y += 2)
        for (int x = 0; x < 14; ++x) file[digitFontOffset(65, x, y)] = 255;  // even rows only
    // Large (1, 1) becomes small (1, 1), and large (11, 15) becomes small (6, 8), the first and
    // last pixels sampled.
    file[digitFontOffset(66, 1, 1)] = 255;
    file[digitFontOffset(66, 11, 15)] = 255;
    file[digitFontOffset(66, 0, 0)] = 255;  // row and column 0 never reach the small glyph
    const ScopedDigitFont font(file);
    int ink65 = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x) ink65 += smallPixel(65, x, y) != 0;
    EXPECT_EQ(ink65, 0);
    EXPECT_EQ(smallPixel(66, 1, 1), 255);
    EXPECT_EQ(smallPixel(66, 6, 8), 255);
    EXPECT_EQ(smallPixel(66, 0, 0), 0);
}

TEST(GPSDigitFont, AMissingOrShortFileGivesBlankOrSolidGlyphs) {
    for (const bool shortFile : {false, true}) {
        SCOPED_TRACE(shortFile ? "short file" : "no file");
        // Glyphs without a file are filled from the random generator, so a fixed seed keeps the
        // result the same on each run.
        platform::seedRandom(5);
        // The short file is all ink. If its 100 bytes were used, the first glyphs would get a
        // partly filled top and fail the check for one even value.
        const ScopedDigitFont font(
            shortFile ? std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(100, 255)) : std::nullopt);
        ASSERT_TRUE(digitFontLoaded());
        for (int g = 0; g < 256; ++g) {
            const std::uint8_t first = largePixel(g, 0, 0);
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 14; ++x) ASSERT_EQ(largePixel(g, x, y), first) << g;
            // Random bytes other than 255 are cleared by the loader, which leaves these two
            // values.
            ASSERT_TRUE(first == 0 || first == 255);
        }
    }
}

TEST(GPSDigitFont, TextAdvancesOneGlyphAndAlternativeDigitsUseGlyphsFrom128) {
    std::vector<std::uint8_t> file = blankFont();
    // '7' and glyph 135 are marked at different pixels, so the frame tells which of them was
    // drawn.
    file[digitFontOffset('7', 0, 0)] = 255;
    file[digitFontOffset(135, 1, 1)] = 255;
    file[digitFontOffset('A', 2, 1)] = 255;
    file[digitFontOffset('A', 3, 3)] = 255;  // the small glyph's (2, 2)
    const ScopedDigitFont font(file);
    ScopedDrawState state;
    MappedFrame frame(120, 60, 32);
    const CDrawSurface screen;
    CDrawSurface::setColor(255, 255, 255);
    // Row 1, column 2 puts "A" at (28, 18) and "7" one cell on at x = 42.
    gpsDigitTextDraw(screen, 1, 2, "A7");
    EXPECT_NE(frame.pixel(2 * 14 + 2, 18 + 1), 0u);
    EXPECT_NE(frame.pixel(3 * 14, 18), 0u) << "the next character one glyph width on";
    // The flag is added to the others, so the size stays large.
    gpsTextFlags |= kGPSTextAltDigits;
    gpsDigitTextDrawAt(screen, 60, 0, "7A");
    EXPECT_NE(frame.pixel(61, 1), 0u) << "\"7\" drawn with glyph 135";
    // The mark of the plain '7' would be here, so a black pixel shows that its glyph was replaced
    // and not drawn as well.
    EXPECT_EQ(frame.pixel(60, 0), 0u);
    EXPECT_NE(frame.pixel(60 + 14 + 2, 1), 0u) << "letters keep their glyphs";

    gpsTextFlags = kGPSTextAttributes | kGPSTextSmall;
    gpsDigitTextDrawAt(screen, 0, 40, "AA");
    EXPECT_NE(frame.pixel(2, 42), 0u);
    EXPECT_NE(frame.pixel(9, 42), 0u) << "small glyphs advance 7 pixels";
    gpsTextFlags = kGPSTextAttributes;
    gpsDigitTextDrawAt(screen, 0, 50, "AA");
    EXPECT_EQ(inkCount(frame, 0, 50, 30, 60), 0) << "neither size: nothing";
}

TEST(GPSDigitFont, InverseVideoFillsTheCellAmberAndLeavesBlack) {
    struct Case {
        std::uint8_t size;
        int cellWidth, cellHeight;
        int amber;  // background plots
    };
    // Both sizes plot 7 by 9 points: every second pixel of the large cell, each pixel of the small
    // one.
    const Case cases[] = {{kGPSTextLarge, 14, 18, 63}, {kGPSTextSmall, 7, 9, 63}};
    std::vector<std::uint8_t> file = blankFont();
    // A blank font has no ink, so all amber pixels counted come from the background.
    const ScopedDigitFont font(file);
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(40, 40, 32);
        const CDrawSurface screen;
        CDrawSurface::setColor(255, 134, 45);
        const std::uint32_t amber = CDrawSurface::currentPixel();
        // Another colour is set on purpose, so the amber must come from the glyph call itself.
        CDrawSurface::setColor(1, 2, 3);
        gpsTextFlags = kGPSTextAttributes | kGPSTextInverse | c.size;
        drawDigitGlyph(screen, 10, 10, ' ');
        int amberCount = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) amberCount += frame.pixel(x, y) == amber;
        EXPECT_EQ(amberCount, c.amber);
        EXPECT_EQ(frame.pixel(10, 10), 0u) << "the background starts one pixel right and down";
        EXPECT_EQ(frame.pixel(11, 11), amber);
        // Pixel (12, 11) is the second of the background's first row: a gap when large, filled
        // when small.
        EXPECT_EQ(frame.pixel(12, 11), c.size == kGPSTextLarge ? 0u : amber) << "chequered only when large";
        CDrawSurface::setColor(0, 0, 0);
        const std::uint32_t black = CDrawSurface::currentPixel();
        // The colour is changed once more, so finding black afterwards proves that the call set
        // it.
        CDrawSurface::setColor(1, 2, 3);
        drawDigitGlyph(screen, 0, 0, ' ');
        EXPECT_EQ(CDrawSurface::currentPixel(), black) << "black stays the colour";
    }
}
