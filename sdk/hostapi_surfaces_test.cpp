/*
 * Exercises the drawing entries the way a plug-in does, through the filled function table and
 * casts back to each signature. The fixtures build surfaces, fonts and art files, and the tests
 * then read pixels from a mapped frame, from a surface's buffer or from a plain vector that stands
 * for the screen. Channel layouts, the current frame, the font variables and the bitmap palette
 * are globals shared with the engine, so tests that change a layout or a font slot put the old
 * value back. Tests of the drawing bracket attach their screen without mapping it, because a
 * mapped frame keeps the bracket inactive.
 */
#include "sdk/hostapi_surfaces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "core/sim/testing/object_testing.h"
#include "engine/bitfont.h"
#include "engine/blit.h"
#include "engine/packedbitmap.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/surface_font.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/wrappers.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

namespace {

using CreateSurfaceFn = SSurface* (*)(std::int32_t, std::int32_t);
using PluginSurfaceFn = void (*)(SSurface*);
using BlitSurfaceRectFn = void (*)(SSurface*, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
using BlitSurfaceKeyFn = void (*)(SSurface*, std::uint32_t);
using PluginLoadFontFn = std::int32_t (*)(SFont*);
using PluginDrawTextFn = void (*)(SSurface*, SFont*, std::int32_t, std::int32_t, std::int32_t, const char*);
using PluginFontTextFn = std::int32_t (*)(SFont*, const char*);
using PluginFontCharFn = std::int32_t (*)(SFont*, std::int32_t);
using PluginFontFn = std::int32_t (*)(SFont*);
using PluginBitmapFn = std::int32_t (*)(SBitmap*);
using DrawBitmapFn = void (*)(SSurface*, SBitmap*, std::int32_t, std::int32_t, std::int32_t);
using DrawBitmapInRectFn = void (*)(SSurface*, SBitmap*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                    std::int32_t, std::int32_t, std::int32_t);
using BitmapSizeFn = void (*)(SBitmap*, std::int32_t*, std::int32_t*);
using FreeBitmapFn = void (*)(SBitmap*);

class SurfaceEntriesTest : public ::testing::Test {
protected:
    // The whole table is filled, not just the surface entries, so a test also notices an entry
    // that ends up under the wrong index.
    SurfaceEntriesTest() { fillHostApi(table_); }

    template <class Entry>
    Entry entry(int index) const {
        // The table has lost the signature, so the Entry type named by a test must match the
        // function exactly; nothing checks it when compiling.
        return reinterpret_cast<Entry>(table_[index]);
    }
    // A surface whose pixel (x, y) is 0x00010000 × (y + 1) + x + 1: never 0, so an unwritten
    // frame pixel tells itself.
    SSurface* numberedSurface(std::int32_t width, std::int32_t height) {
        // Rows are stepped by pitch and not by width, since a width of 5 has rows of 8 pixels. The
        // padding pixels are not written. The size must be one that gets a buffer.
        SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(width, height);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                surface->buffer[y * surface->pitch + x] = 0x10000u * static_cast<std::uint32_t>(y + 1) + x + 1;
        return surface;
    }
    // Gives the value expected for a source pixel: (5, 0) is 0x00010006 and (2, 1) is 0x00020003.
    // Row and column sit in separate halves, so a wrong value shows which of the two was off.
    static std::uint32_t numbered(int x, int y) { return 0x10000u * static_cast<std::uint32_t>(y + 1) + x + 1; }
    void freeSurface(SSurface* surface) { entry<PluginSurfaceFn>(kHostFreeSurface)(surface); }

    ScopedDrawState draw_;
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
};

TEST_F(SurfaceEntriesTest, SurfaceRowsAreTheWidthRoundedUpToFourAndSizesOutOfRangeGetNoBuffer) {
    struct Case {
        std::int32_t width, height, pitch;
        std::size_t bytes;
    };
    // A width of 10 rounds up to 12, and 12 × 3 rows × 4 bytes make 144. 16384 is still accepted
    // and 16385 is not, in either direction. The largest 32-bit sizes check that the byte count
    // does not wrap round to something small.
    const Case cases[] = {{10, 3, 12, 144}, {16, 1, 16, 64},      {0, 5, 0, 0},        {-1, 5, 0, 0},
                          {5, 0, 8, 0},     {16385, 1, 16388, 0}, {5, 16385, 8, 0},    {0x7FFFFFFF, 0x7FFFFFFF, 0, 0},
                          {16384, 1, 16384, 65536}};
    for (const Case& c : cases) {
        SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(c.width, c.height);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->width, c.width);
        EXPECT_EQ(surface->height, c.height);
        // The pitch is compared only for surfaces that get pixels; for the refused sizes the
        // table's pitch is not tested.
        if (c.bytes) {
            EXPECT_EQ(surface->pitch, c.pitch) << c.width;
        }
        EXPECT_EQ(surface->x, 0);
        EXPECT_EQ(surface->y, 0);
        EXPECT_EQ(surface->buffer != nullptr, c.bytes != 0) << c.width << " x " << c.height;
        // the sanitizer reports a buffer shorter than pitch × height × 4
        if (surface->buffer) reinterpret_cast<unsigned char*>(surface->buffer)[c.bytes - 1] = 0xFF;
        // the drawing entries leave a surface without a buffer alone
        entry<PluginSurfaceFn>(kHostBlitSurface)(surface);
        freeSurface(surface);
    }
    // Freeing null has to be a no-op.
    freeSurface(nullptr);
}

TEST_F(SurfaceEntriesTest, CopyLandsAtTheSurfacesPlaceCutToTheSurfaceTheClipAndTheFrame) {
    struct Pixel {
        int x, y;
        std::uint32_t value;  // 0: not written
    };
    struct Case {
        const char* what;
        int surfaceX, surfaceY;
        bool whole;
        int left, top, right, bottom;
        std::vector<Pixel> expect;
    };
    // The surface is 8 by 2 and the frame 16 by 4. At x = -5 only source columns 5 to 7 show, in
    // frame columns 0 to 2. At x = 9 the oversized rectangle is cut to the surface and then to the
    // frame, so column 15 gets source column 6. At (12, 3) four columns of one row remain.
    const Case cases[] = {
        {"left of the frame: source column 5 first", -5, 1, true, 0, 0, 0, 0,
         {{0, 1, numbered(5, 0)}, {2, 1, numbered(7, 0)}, {3, 1, 0}, {0, 2, numbered(5, 1)}, {0, 0, 0}}},
        {"a part of it at its own place", 0, 0, false, 2, 0, 4, 1,
         {{1, 0, 0}, {2, 0, numbered(2, 0)}, {3, 0, numbered(3, 0)}, {4, 0, 0}, {2, 1, 0}}},
        {"a rectangle beyond the surface reads only the surface", 9, 1, false, -3, -3, 100, 100,
         {{8, 1, 0}, {9, 1, numbered(0, 0)}, {15, 2, numbered(6, 1)}, {9, 3, 0}}},
        {"past the frame's right and bottom", 12, 3, true, 0, 0, 0, 0,
         {{12, 3, numbered(0, 0)}, {15, 3, numbered(3, 0)}}},
    };
    for (const Case& c : cases) {
        // Each case gets a new frame, so pixels from the case before can't pass for this one's,
        // and 0 can stand for "not written".
        const MappedFrame frame(16, 4, 32);
        SSurface* surface = numberedSurface(8, 2);
        surface->x = c.surfaceX;
        surface->y = c.surfaceY;
        if (c.whole)
            entry<PluginSurfaceFn>(kHostBlitSurface)(surface);
        else
            entry<BlitSurfaceRectFn>(kHostBlitSurfaceRect)(surface, c.left, c.top, c.right, c.bottom);
        for (const Pixel& p : c.expect) EXPECT_EQ(frame.pixel(p.x, p.y), p.value) << c.what << " at " << p.x;
        freeSurface(surface);
    }
}

TEST_F(SurfaceEntriesTest, CopyKeepsInsideTheClipWindowWithItsLastColumnAndRow) {
    const MappedFrame frame(16, 4, 32);
    // The window's edges are inclusive: columns 2 to 5 and rows 1 to 2 may be written. The checks
    // below look at the pixels on the last column and row and at those just outside.
    setClipWindow(2, 1, 5, 2);
    SSurface* surface = numberedSurface(8, 4);
    entry<PluginSurfaceFn>(kHostBlitSurface)(surface);
    EXPECT_EQ(frame.pixel(1, 1), 0u);
    EXPECT_EQ(frame.pixel(2, 1), numbered(2, 1));
    EXPECT_EQ(frame.pixel(5, 2), numbered(5, 2));
    EXPECT_EQ(frame.pixel(6, 2), 0u);
    EXPECT_EQ(frame.pixel(5, 3), 0u);
    EXPECT_EQ(frame.pixel(2, 0), 0u);
    freeSurface(surface);
}

TEST_F(SurfaceEntriesTest, TransparentCopySkipsTheKeyColourAsAWholeWord) {
    MappedFrame frame(4, 1, 32);
    // The last source pixel is 0, so the frame is filled with 0xAA to tell a written 0 from a
    // pixel left alone.
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0xAA);
    SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(4, 1);
    // The second pixel differs from the key only in its top byte and must be copied: the
    // comparison takes all 32 bits, not the colour alone.
    const std::uint32_t row[] = {0x00FF00FF, 0x01FF00FF, 0x00FF00FF, 0x00000000};
    std::memcpy(surface->buffer, row, sizeof row);
    entry<BlitSurfaceKeyFn>(kHostBlitSurfaceTransparent)(surface, 0x00FF00FF);
    EXPECT_EQ(frame.pixel(0, 0), 0xAAAAAAAAu);
    EXPECT_EQ(frame.pixel(1, 0), 0x01FF00FFu);
    EXPECT_EQ(frame.pixel(2, 0), 0xAAAAAAAAu);
    EXPECT_EQ(frame.pixel(3, 0), 0u);
    freeSurface(surface);
}

TEST_F(SurfaceEntriesTest, SixteenBitFrameKeepsTheTopBitsOfEachChannelInItsFormat) {
    const SChannelLayout saved = displayChannels16;
    struct Case {
        const char* what;
        SChannelLayout layout;
        std::uint32_t pixels[4];
        std::uint16_t expect[4];
    };
    // In 5-6-5, 0x00C3A5E7 gives 24 << 11 | 41 << 5 | 28, which is 0xC53C, and 0x00070307 has only
    // bits that are dropped, so it becomes 0. Values such as 0xFFFF and 0xF800 have the top bit
    // set, which a signed pack would spoil. With blue on top the shared shift can't be used, so
    // that case checks the pixel loop.
    const Case cases[] = {
        {"5-6-5",
         {11, 5, 0, 3, 2, 3},
         {0x00FFFFFF, 0x00C3A5E7, 0x00070307, 0x00F80000},
         {0xFFFF, (0xC3 >> 3) << 11 | (0xA5 >> 2) << 5 | (0xE7 >> 3), 0x0000, 0xF800}},
        {"5-5-5", {10, 5, 0, 3, 3, 3}, {0x00FFFFFF, 0x00F80000, 0x0000F800, 0x000000F8}, {0x7FFF, 0x7C00, 0x03E0, 0x001F}},
        {"blue on top", {0, 5, 11, 3, 2, 3}, {0x00FFFFFF, 0x00F80000, 0x0000FC00, 0x000000F8}, {0xFFFF, 0x001F, 0x07E0, 0xF800}},
    };
    for (const Case& c : cases) {
        // The layout is read when the copy is made, so it has to be in place before the blit.
        displayChannels16 = c.layout;
        // eleven pixels: rows are converted eight at a time and the rest one by one
        const MappedFrame frame(11, 1, 16);
        SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(11, 1);
        // The four colours repeat along the row, so pixels 8 to 10, past the group of eight, show
        // the first three again and both loops are compared with the same values.
        for (int x = 0; x < 11; ++x) surface->buffer[x] = c.pixels[x % 4];
        entry<PluginSurfaceFn>(kHostBlitSurface)(surface);
        for (int x = 0; x < 11; ++x) EXPECT_EQ(frame.pixel(x, 0), c.expect[x % 4]) << c.what << " at " << x;
        freeSurface(surface);
    }
    // The layout is a global, and later tests would convert with the last case's format if it
    // stayed.
    displayChannels16 = saved;
}

TEST_F(SurfaceEntriesTest, EightBitFrameGetsNothing) {
    MappedFrame frame(4, 1, 8);
    SSurface* surface = numberedSurface(4, 1);
    entry<PluginSurfaceFn>(kHostBlitSurface)(surface);
    EXPECT_TRUE(frame.lit().empty());
    freeSurface(surface);
}

TEST_F(SurfaceEntriesTest, DrawingBracketMapsTheSurfaceInRedGreenBlueAndPutsTheFrameBack) {
    const SChannelLayout saved = displayChannels32;
    // Red and blue are swapped against the surface's own format; with the same layout on both
    // sides, a bracket that forgot to change or restore it would pass.
    displayChannels32 = SChannelLayout{0, 8, 16, 0, 0, 0};
    // the screen as the video layer hands it over, not mapped
    std::vector<std::uint32_t> screen(64 * 48);
    attachScreenBuffer(screen.data(), 64, 48, 32, 64 * 4, nullptr);
    std::uint8_t* const screenRow = rowTable[0];
    const int screenWidth = xSize;
    // A width of 13 has a pitch of 16, so the row distance checked below tells pitch from width.
    SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(13, 3);
    {
        const CSurfaceDrawScope scope(*surface);
        ASSERT_TRUE(scope.active());
        EXPECT_EQ(xSize, 13);
        EXPECT_EQ(rowTable[0], reinterpret_cast<std::uint8_t*>(surface->buffer));
        EXPECT_EQ(rowTable[1] - rowTable[0], 16 * 4) << "rows of pitch × 4 bytes";
        CBitFont::setTrueColor(0x12, 0x34, 0x56);
        // The pixel is made from the channel layout in force, so 0x00123456 shows that the
        // bracket's layout and not the screen's was used; the latter would give 0x00563412.
        EXPECT_EQ(fontTextPixel(), 0x00123456u);
    }
    // The scope has ended here, so the row table, the width and the channel layout must all be the
    // screen's again.
    EXPECT_EQ(rowTable[0], screenRow);
    EXPECT_EQ(xSize, screenWidth);
    EXPECT_EQ(displayChannels32.redShift, 0);
    EXPECT_EQ(displayChannels32.blueShift, 16);
    {
        // a frame mapped already stays: nothing is drawn instead
        const MappedFrame other(4, 4, 32);
        // The frame mapped just above makes this scope inactive, and the width must stay 4, both
        // now and after the scope's destructor.
        const CSurfaceDrawScope scope(*surface);
        EXPECT_FALSE(scope.active());
        EXPECT_EQ(xSize, 4);
    }
    displayChannels32 = saved;
    freeSurface(surface);
}

// A gauge that notes where its art would be drawn.
class ArtProbeGauge : public CDLLGauge {
public:
    void drawBackgroundAt(std::int32_t sx, std::int32_t sy) override {
        // The frame's width and first row are noted during the call, because the bracket is gone
        // by the time the entry returns and the globals then describe the screen again.
        ++calls;
        at = {sx, sy};
        frameWidth = xSize;
        firstRow = rowTable[0];
    }
    int calls = 0;
    std::pair<int, int> at{-1, -1};
    int frameWidth = 0;
    std::uint8_t* firstRow = nullptr;
};

TEST_F(SurfaceEntriesTest, GaugeArtIsDrawnIntoTheSurfaceOnlyForAListedGaugeRecord) {
    using DrawGaugeArtFn = void (*)(SSurface*, SDLLObject*);
    std::vector<std::uint32_t> screen(64 * 48);
    attachScreenBuffer(screen.data(), 64, 48, 32, 64 * 4, nullptr);
    CDLLFile library("modules\\pc\\absent.so");
    SDLLObject* record = newDLLObjectRecord(&library);
    ArtProbeGauge gauge;
    // The pointer is converted to the CStreamableObject base before it becomes an integer, since
    // the entry reads it back as that type. Storing the gauge's own address would be wrong
    // wherever the base lies at another offset.
    record->object = reinterpret_cast<std::intptr_t>(static_cast<CStreamableObject*>(&gauge));
    SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(20, 10);
    const auto drawGaugeArt = entry<DrawGaugeArtFn>(kHostDrawGaugeArt);

    // The three calls change one thing at a time: first the wrong tag on a listed record, then the
    // right tag on a record outside the list, then both right. Only the last may reach the gauge.
    record->familyTag = static_cast<std::int32_t>(makeTag("wind"));
    drawGaugeArt(surface, record);
    EXPECT_EQ(gauge.calls, 0) << "not a gauge's record";
    record->familyTag = static_cast<std::int32_t>(makeTag("gage"));
    // The copy has the same tag and object as the listed record but another address, and the list
    // is searched by address.
    SDLLObject copy = *record;
    drawGaugeArt(surface, &copy);
    EXPECT_EQ(gauge.calls, 0) << "a record the host did not make";
    drawGaugeArt(surface, record);
    EXPECT_EQ(gauge.calls, 1);
    EXPECT_EQ(gauge.at, std::make_pair(0, 0));
    EXPECT_EQ(gauge.frameWidth, 20);
    EXPECT_EQ(gauge.firstRow, reinterpret_cast<std::uint8_t*>(surface->buffer));
    EXPECT_EQ(xSize, 64) << "the screen is the frame again";
    freeSurface(surface);
    freeDLLObjectRecord(record);
}

// The plug-in manager's font list, empty, for one test.
class FontEntriesTest : public SurfaceEntriesTest {
protected:
    // The old manager is noted before the global is replaced, which the order of the members
    // guarantees: previous_ is declared ahead of manager_.
    FontEntriesTest() : previous_(dllManager), manager_(std::make_unique<CDLLManager>()) { dllManager = manager_.get(); }
    ~FontEntriesTest() override {
        // The global is put back in the destructor's body, before manager_ is destroyed with the
        // other members, so it does not point to a deleted manager.
        dllManager = previous_;
        uiFontMo12 = savedMo12_;
    }

    ScopedTempCurrentFolder folder_;
    CDLLManager* previous_;
    std::unique_ptr<CDLLManager> manager_;
    // Read while the fixture is built, before a test body can put its own font in the slot.
    // Without the restore the slot would keep the address of a local that is gone.
    CBitFont* savedMo12_ = uiFontMo12;
};

TEST_F(FontEntriesTest, BuiltInNamesMatchExactlyOthersAreUpperCasedAndLoadedOnce) {
    CBitFont builtIn;
    // A local font in the slot gives the test a known address to compare, with no font files
    // needed.
    uiFontMo12 = &builtIn;
    const auto loadFont = entry<PluginLoadFontFn>(kHostLoadFont);
    SFont exact{"FTMONO12.RAW", nullptr};
    EXPECT_EQ(loadFont(&exact), 1);
    EXPECT_EQ(exact.font, &builtIn);
    // A built-in font is handed out without being listed, so the manager's list stays empty.
    EXPECT_EQ(dllManager->fonts.count(), 0u);

    // The same name in lower case misses the exact match and is loaded as a file under its
    // upper-case name, as a separate object from the built-in font.
    SFont lower{"ftmono12.raw", nullptr};
    EXPECT_EQ(loadFont(&lower), 1) << "a file that does not open still answers 1";
    ASSERT_NE(lower.font, nullptr);
    EXPECT_NE(lower.font, &builtIn);
    EXPECT_STREQ(static_cast<CBitFont*>(lower.font)->fontFileName, "FTMONO12.RAW");
    EXPECT_EQ(dllManager->fonts.count(), 1u);

    // Mixed case comes to the same upper-case name, so the listed font is found and the count
    // stays at 1.
    SFont again{"FtMono12.Raw", nullptr};
    loadFont(&again);
    EXPECT_EQ(again.font, lower.font);
    EXPECT_EQ(dllManager->fonts.count(), 1u);
}

TEST_F(FontEntriesTest, FontQuestionsAndTextAnswerNothingWithoutAHostFont) {
    // The name is a built-in one, but no load was asked for: the entries go by the font pointer
    // alone and must answer 0.
    SFont none{"FTMONO12.RAW", nullptr};
    EXPECT_EQ(entry<PluginFontTextFn>(kHostGetTextHeight)(&none, "A"), 0);
    EXPECT_EQ(entry<PluginFontTextFn>(kHostGetTextWidth)(&none, "A"), 0);
    EXPECT_EQ(entry<PluginFontCharFn>(kHostGetCharHeight)(&none, 'A'), 0);
    EXPECT_EQ(entry<PluginFontCharFn>(kHostGetCharWidth)(nullptr, 'A'), 0);
    EXPECT_EQ(entry<PluginFontFn>(kHostGetFontHeight)(&none), 0);
    EXPECT_EQ(entry<PluginFontFn>(kHostGetFontWidth)(&none), 0);
    SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(8, 8);
    std::memset(surface->buffer, 0, 8 * 8 * 4);
    entry<PluginDrawTextFn>(kHostDrawText)(surface, &none, 0, 0, 0xFFFFFF, "A");
    for (int i = 0; i < 64; ++i) EXPECT_EQ(surface->buffer[i], 0u);

    // The metrics are set by hand, so the answers can be checked without a font file. The height
    // of 'A' is 2 + 7 = 9, and the tallest glyph, 11, is a separate field and not worked out from
    // the glyphs.
    CBitFont font;
    const unsigned char a = 'A';
    font.glyphWidths[a] = 6;
    font.glyphTops[a] = 2;
    font.glyphHeights[a] = 7;
    font.widestGlyph = 9;
    font.tallestGlyph = 11;
    SFont some{"X.FNT", &font};
    EXPECT_EQ(entry<PluginFontCharFn>(kHostGetCharHeight)(&some, 'A'), 9) << "top offset plus height";
    // The code 256 is one past the last value of a byte and must answer 0, not read beyond the
    // glyph tables.
    EXPECT_EQ(entry<PluginFontCharFn>(kHostGetCharHeight)(&some, 256), 0);
    EXPECT_EQ(entry<PluginFontCharFn>(kHostGetCharWidth)(&some, 'A'), 6);
    EXPECT_EQ(entry<PluginFontFn>(kHostGetFontHeight)(&some), 11);
    EXPECT_EQ(entry<PluginFontFn>(kHostGetFontWidth)(&some), 9);
    freeSurface(surface);
}

TEST_F(SurfaceEntriesTest, TextIsDrawnIntoTheSurfaceInTheColourGiven) {
    std::vector<std::uint32_t> screen(64 * 48);
    attachScreenBuffer(screen.data(), 64, 48, 32, 64 * 4, nullptr);
    // 'A' is a 3 by 3 cross under its marker row, 'B' a 2 by 2 corner
    const char* rows[] = {"MMM.MM..", "#.#.#...", ".#..##..", "#.#.....", "MMMMMMMM"};
    // The drawing becomes one byte per cell, 8 columns by 5 rows: 255 for a dot, 2 for an M and
    // 100 for the ink. The same 8 and 5 are passed to the font helper below and must change with
    // the drawing.
    std::string raw;
    for (const char* row : rows)
        for (const char* c = row; *c; ++c) raw += static_cast<char>(*c == '.' ? 255 : *c == 'M' ? 2 : 100);
    const ScopedSurfaceFont files("plugfont", raw, 8, 5, 'A', 'B', 1);
    ASSERT_TRUE(files.loaded);
    // The record keeps a plain pointer, so the const of the helper's font has to be cast away. The
    // font stays owned by the helper, which must outlive the calls.
    SFont font{"PLUGFONT.FNT", const_cast<CBitFont*>(&files.font)};
    EXPECT_EQ(entry<PluginFontTextFn>(kHostGetTextWidth)(&font, "A"), files.font.textWidth("A"));
    EXPECT_GT(entry<PluginFontTextFn>(kHostGetTextHeight)(&font, "A\nA"), entry<PluginFontTextFn>(kHostGetTextHeight)(&font, "A"));

    SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(16, 8);
    std::memset(surface->buffer, 0, 16 * 8 * 4);
    entry<PluginDrawTextFn>(kHostDrawText)(surface, &font, 2, 1, 0x123456, "A");
    // Every lit pixel is collected, not just the expected ones looked up, so stray ink fails the
    // comparison too.
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            if (const std::uint32_t p = surface->buffer[y * surface->pitch + x]) {
                EXPECT_EQ(p, 0x00123456u) << x << "," << y;
                lit.insert({x, y});
            }
    // The glyph's own top offset is added to y = 1. The cross then has columns 0 and 2, column 1,
    // and columns 0 and 2 again, each moved right by x = 2.
    const int top = files.font.charTop('A');
    EXPECT_EQ(lit, (std::set<std::pair<int, int>>{{2, 1 + top}, {4, 1 + top}, {3, 2 + top}, {2, 3 + top}, {4, 3 + top}}));
    EXPECT_EQ(screen[2 + 64], 0u) << "nothing reaches the screen";
    freeSurface(surface);
}

// A bitmap and its palette in the folder's art files: "small" is 5 by 2 with a run of palette
// indexes 7, 8, 9 from column 1 of its top row.
class BitmapEntriesTest : public SurfaceEntriesTest {
protected:
    // The members are built before this body runs, so folder_ already exists when the relative art
    // paths are created.
    BitmapEntriesTest() {
        std::filesystem::create_directories("art");
        std::filesystem::copy_file(ZYL_SOURCE_DIR "/engine/packedbitmap_fuzz_corpus/small", "art/plug.pbm");
        // the set's seed starts with the frame step its reader takes
        std::ifstream set(ZYL_SOURCE_DIR "/engine/packedbitmapset_fuzz_corpus/three_frames_step1", std::ios::binary);
        set.get();
        std::ofstream("art/plug.pbg", std::ios::binary) << set.rdbuf();
        // The palette is 256 entries of three bytes, red first, so index 7 starts at byte 21. Only
        // 7 and 8 get a colour; 9 stays black.
        std::string palette(768, '\0');
        palette[7 * 3] = 0x12;
        palette[7 * 3 + 1] = 0x34;
        palette[7 * 3 + 2] = 0x56;
        palette[8 * 3] = static_cast<char>(0xAB);
        palette[8 * 3 + 1] = static_cast<char>(0xCD);
        palette[8 * 3 + 2] = static_cast<char>(0xEF);
        std::ofstream("art/plug.act", std::ios::binary) << palette;
    }

    ScopedTempCurrentFolder folder_;
};

TEST_F(BitmapEntriesTest, LoadsByTheExtensionAndAnswersZeroForAnythingElse) {
    struct Case {
        const char* name;
        std::int32_t answer;
        const char* kind;
        std::int32_t frames;
    };
    // Upper and lower case don't matter in the extension. The .act file exists but is no bitmap,
    // "plug" has no extension, and "absent.pbm" has the right one but no file; all three must
    // answer 0 and leave an empty record.
    const Case cases[] = {
        {"plug.pbm", 1, "pbm ", 1}, {"PLUG.PbM", 1, "pbm ", 1}, {"plug.pbg", 1, "pbg ", 3},
        {"plug.act", 0, "    ", 0}, {"plug", 0, "    ", 0},     {"absent.pbm", 0, "    ", 0},
    };
    for (const Case& c : cases) {
        SBitmap bitmap{};
        std::snprintf(bitmap.fileName, sizeof bitmap.fileName, "%s", c.name);
        // Points at something that is no bitmap, so a loader that failed without clearing it would
        // leave the later entries to use it as one.
        bitmap.bitmap = &bitmap;  // cleared whatever it held
        EXPECT_EQ(entry<PluginBitmapFn>(kHostLoadBitmap)(&bitmap), c.answer) << c.name;
        EXPECT_EQ(bitmap.kind, static_cast<std::int32_t>(makeTag(c.kind))) << c.name;
        EXPECT_EQ(bitmap.bitmap != nullptr, c.answer == 1) << c.name;
        EXPECT_EQ(entry<PluginBitmapFn>(kHostGetBitmapFrameCount)(&bitmap), c.frames) << c.name;
        // Starting from -1 shows that the size entry writes 0 for an empty record and does not
        // merely leave the values alone.
        std::int32_t width = -1, height = -1;
        entry<BitmapSizeFn>(kHostGetBitmapSize)(&bitmap, &width, &height);
        EXPECT_EQ(width != 0, c.answer == 1) << c.name;
        // Refused records are freed as well: with no kind to match, nothing is deleted.
        entry<FreeBitmapFn>(kHostFreeBitmap)(&bitmap);
        EXPECT_EQ(bitmap.bitmap, nullptr);
        EXPECT_EQ(bitmap.kind, static_cast<std::int32_t>(makeTag("    ")));
    }
}

TEST_F(BitmapEntriesTest, DrawnBitmapIsCutToTheSurfaceAndColouredInItsFormat) {
    SBitmap bitmap{"plug.pbm", nullptr, 0};
    ASSERT_EQ(entry<PluginBitmapFn>(kHostLoadBitmap)(&bitmap), 1);
    std::int32_t width = 0, height = 0;
    entry<BitmapSizeFn>(kHostGetBitmapSize)(&bitmap, &width, &height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 2);
    // The surface is 4 wide, so its pitch is 4 too and row × 4 + column finds a pixel directly.
    SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(4, 4);
    std::memset(surface->buffer, 0, 4 * 4 * 4);
    // At x = 2 the run of indexes 7, 8 and 9 would take columns 3, 4 and 5. Only the first fits;
    // the others, if not cut, would land at the start of the next row.
    entry<DrawBitmapFn>(kHostDrawBitmap)(surface, &bitmap, 2, 0, 0);
    EXPECT_EQ(surface->buffer[3], 0x00123456u) << "index 7 at column 1 of the bitmap";
    // a run cut at the surface's right edge does not reach into the next row
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(surface->buffer[row * 4 + 0], 0u) << row;
        EXPECT_EQ(surface->buffer[row * 4 + 1], 0u) << row;
    }
    std::memset(surface->buffer, 0, 4 * 4 * 4);
    entry<DrawBitmapInRectFn>(kHostDrawBitmapInRect)(surface, &bitmap, -1, 0, 1, 0, 1, 0, 0);
    // columns 0, 1 and 2 would take indexes 7, 8 and 9: the rectangle keeps column 1 only
    EXPECT_EQ(surface->buffer[0], 0u);
    EXPECT_EQ(surface->buffer[1], 0x00ABCDEFu);
    EXPECT_EQ(surface->buffer[2], 0u);
    // the rectangle reaches the surface's own edges
    std::memset(surface->buffer, 0, 4 * 4 * 4);
    // The last column and row of a draw rectangle are included, so 0 to 3 is the whole surface.
    // Column 0 must be drawn, which fails if the clip window's left edge stays at 0, as only its
    // interior counts.
    entry<DrawBitmapInRectFn>(kHostDrawBitmapInRect)(surface, &bitmap, -1, 0, 0, 0, 3, 3, 0);
    EXPECT_EQ(surface->buffer[0], 0x00123456u);
    EXPECT_EQ(surface->buffer[1], 0x00ABCDEFu);
    entry<FreeBitmapFn>(kHostFreeBitmap)(&bitmap);
    freeSurface(surface);
}

TEST_F(BitmapEntriesTest, ScreenKeepsItsBitmapColoursAfterADrawIntoASurface) {
    const SChannelLayout saved = displayChannels32;
    // With red lowest and blue at bit 16 the screen's pixel for palette entry 12 34 56 is
    // 0x00563412, where the surface's is 0x00123456. The two tables can't be mistaken for each
    // other.
    displayChannels32 = SChannelLayout{0, 8, 16, 0, 0, 0};
    SBitmap bitmap{"plug.pbm", nullptr, 0};
    ASSERT_EQ(entry<PluginBitmapFn>(kHostLoadBitmap)(&bitmap), 1);
    const auto* packed = static_cast<const CPackedBitmap*>(bitmap.bitmap);
    // Makes the screen's table for the very palette the entry will use, so a table kept from the
    // surface draw would be found by palette and would carry the wrong format.
    setBitmapPalette(packed->scaledPalette);
    EXPECT_EQ(bitmapColorTable32[7], 0x00563412u);
    SSurface* surface = entry<CreateSurfaceFn>(kHostCreateSurface)(8, 2);
    entry<DrawBitmapFn>(kHostDrawBitmap)(surface, &bitmap, 0, 0, 0);
    EXPECT_EQ(surface->buffer[1], 0x00123456u);
    // the screen's next draw of the same palette finds its own colours
    EXPECT_EQ(bitmapColorTable32[7], 0x00563412u);
    entry<FreeBitmapFn>(kHostFreeBitmap)(&bitmap);
    freeSurface(surface);
    displayChannels32 = saved;
}

}  // namespace
