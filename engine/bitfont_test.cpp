#include "engine/bitfont.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/osfont.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

// The background doubles as the transparent index in writeFont. The ink's palette entry (100, 200,
// 44) has three different components, so a swapped channel shows up in the expected pixel values.
constexpr std::uint8_t kBack = 255, kMarker = 2, kInk = 100;

// A bitmap drawn in text: '.' the background, 'M' the marker, '#' ink (index 100), a digit
// that palette index.
struct Picture {
    // The rows must be equally long and there must be at least one: width() measures only the
    // first, and the loader compares width times height with the size of the file that bytes()
    // makes.
    std::vector<std::string> rows;
    std::uint8_t background = kBack;
    int width() const { return static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
    std::string bytes() const {
        std::string out;
        for (const std::string& r : rows)
            for (char c : r)
                out += static_cast<char>(c == '.' ? background : c == 'M' ? kMarker : c == '#' ? kInk : c - '0');
        return out;
    }
};

// Entry i is (i, 2i, 3i) cut to bytes: index 100 is (100, 200, 44).
std::string paletteBytes() {
    std::string out;
    for (int i = 0; i < 256; ++i)
        for (int k = 1; k <= 3; ++k) out += static_cast<char>(i * k);
    return out;
}

// Each value stands on the line after its label. The size and the transparent index are free
// arguments, so a test can describe a bitmap that does not match the file on disk.
std::string description(const std::string& raw, int width, int height, int first, int last, int transparent, int space,
                        int shadowX, int shadowY, const char* eol = "\r\n") {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Bitmap file%s%s%sWidth, height%s%d,%d%sFirst, last character%s%d,%d%sTransparent index%s%d%s"
                  "Space width%s%d%sShadow offset%s%d,%d%s",
                  eol, raw.c_str(), eol, eol, width, height, eol, eol, first, last, eol, eol, transparent, eol, eol,
                  space, eol, eol, shadowX, shadowY, eol);
    return text;
}

// A folder of its own, current while the object lives, for art\<stem>.raw, .act and .fnt.
class FontFolder {
public:
    FontFolder() : here_(folder_.path()) { std::filesystem::create_directories("art"); }

    void writeBitmap(const std::string& stem, const Picture& p) const {
        folder_.write("art/" + stem + ".raw", p.bytes());
        folder_.write("art/" + stem + ".act", paletteBytes());
    }
    // Size and transparent index are taken from the picture itself, so the description agrees with
    // the bitmap; only the code range, the space width and the shadow offsets are the caller's
    // choice.
    void writeFont(const std::string& stem, const Picture& p, int first, int last, int space = 3, int shadowX = 1,
                   int shadowY = 1) const {
        writeBitmap(stem, p);
        write(stem + ".fnt",
              description(stem + ".raw", p.width(), p.height(), first, last, p.background, space, shadowX, shadowY));
    }
    void write(const std::string& artName, const std::string& bytes) const { folder_.write("art/" + artName, bytes); }

private:
    // The order of these two members matters: here_ is built from folder_'s path, and being
    // destroyed first it leaves the folder before folder_ goes away.
    TempFolder folder_;
    ScopedCurrentFolder here_;
};

// Two glyphs under one band: a 3 x 3 cross and a 2 x 2 corner.
const Picture kTwoGlyphs{{
    "MMM.MM..",
    "#.#.#...",
    ".#..##..",
    "#.#.....",
    "MMMMMMMM",
}};
// The cross's ink, relative to its top-left corner.
const std::set<std::pair<int, int>> kCross = {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};

std::set<std::pair<int, int>> crossAt(int x, int y) {
    std::set<std::pair<int, int>> out;
    for (auto [cx, cy] : kCross) out.insert({x + cx, y + cy});
    return out;
}

// Compared as a set, the result does not depend on the order in which lit() lists the pixels.
std::set<std::pair<int, int>> litSet(const MappedFrame& frame) {
    const auto lit = frame.lit();
    return {lit.begin(), lit.end()};
}

// Loads kTwoGlyphs as codes first and first + 1 with space width 3 and shadow offsets 1, 1.
void loadTwoGlyphs(const FontFolder& files, CBitFont& font, int first = 65) {
    files.writeFont("two", kTwoGlyphs, first, first + 1);
    // A failed ASSERT returns from this helper only; the calling test goes on with whatever the
    // font then holds.
    ASSERT_TRUE(font.loadFont("two.fnt"));
}

// The true colour and the OS fonts' colour are shared by every font; tests put them back.
class ScopedFontColours {
public:
    ScopedFontColours() : raw_(fontRawTextPixel()), draw_(bitFontDrawColour) {}
    ~ScopedFontColours() {
        // setTrueColor works on the depth in force, so the destructor has to switch bitsPerPixel
        // for each value it resets and put the caller's depth back afterwards.
        const int bits = bitsPerPixel;
        // Only these two depths keep a pixel value of the true colour; at 8 bpp setTrueColor
        // stores the components alone.
        for (int b : {16, 32}) {
            bitsPerPixel = b;
            CBitFont::setTrueColor(0u);
        }
        bitsPerPixel = bits;
        setFontTextPixel(raw_);
        // This comes after the loop because setTrueColor also writes bitFontDrawColour; restored
        // earlier, it would end up holding the reset colour.
        bitFontDrawColour = draw_;
    }
    ScopedFontColours(const ScopedFontColours&) = delete;
    ScopedFontColours& operator=(const ScopedFontColours&) = delete;

private:
    std::uint32_t raw_, draw_;
};

struct SQueuedDraw {
    // The text is held as a copy, so a record stays valid after the caller's buffer has changed or
    // gone.
    std::string text;
    int x, y;
    std::uint32_t pixel;
};

// An OS font that measures 10 pixels a character and 7 a line and records what it draws.
class CRecordingOSFont : public COSFont {
public:
    // The list is borrowed, so it has to exist for as long as something may still be drawn through
    // this object.
    explicit CRecordingOSFont(std::vector<SQueuedDraw>* drawn) : drawn_(drawn) {}
    int drawText(const char* text, int x, int y, std::uint32_t pixel, std::int32_t) override {
        drawn_->push_back({text, x, y, pixel});
        return 0;
    }
    // There is no spacing between characters here: "ABAA" measures 40. That differs clearly from
    // the bitmap font's widths, so a test can tell which of the two did the measuring.
    int textWidth(const char* text) override { return 10 * static_cast<int>(std::string(text).size()); }
    int textHeight(const char*) override { return 7; }

private:
    std::vector<SQueuedDraw>* drawn_;
};

// The number of glyphs comes from the marker runs, two in this picture, and not from the last
// code. With 32 to 255 the cross goes to 33 and the corner to 34; with 32 to 254 they go to 32 and
// 33. The entries just before and after the pair must stay null.
TEST(BitFont, TheFirstMarkedGlyphTakesCode33OnlyForTheWholeRange32To255) {
    const struct {
        int first, last, firstGlyph;
    } cases[] = {{32, 255, 33}, {33, 126, 33}, {48, 57, 48}, {32, 126, 32}, {32, 254, 32}, {30, 255, 30}};
    FontFolder files;
    for (const auto& c : cases) {
        files.writeFont("two", kTwoGlyphs, c.first, c.last);
        CBitFont font;
        ASSERT_TRUE(font.loadFont("two.fnt"));
        // The cross starts on row 1, column 0, the corner on column 4.
        EXPECT_EQ(font.glyphs[c.firstGlyph - 1], nullptr) << c.first << "-" << c.last;
        // Glyph pointers lead into the bitmap itself: row 1 of an 8 pixel wide bitmap starts at
        // offset 8, and the corner's column 4 makes 12.
        EXPECT_EQ(font.glyphs[c.firstGlyph], font.bitmapPixels[0] + 8) << c.first << "-" << c.last;
        EXPECT_EQ(font.glyphs[c.firstGlyph + 1], font.bitmapPixels[0] + 12) << c.first << "-" << c.last;
        EXPECT_EQ(font.glyphs[c.firstGlyph + 2], nullptr) << c.first << "-" << c.last;
    }
}

TEST(BitFont, LoadingTakesTheDescriptionsValuesAndUpperCasesTheNames) {
    FontFolder files;
    files.writeFont("two", kTwoGlyphs, 65, 66, 5, -1, 3);
    CBitFont font;
    ASSERT_TRUE(font.loadFont("two.fnt"));
    EXPECT_STREQ(font.fontFileName, "TWO.FNT");
    EXPECT_STREQ(font.bitmapNames[0], "TWO.RAW");
    EXPECT_EQ(font.bitmapCount, 1);
    EXPECT_EQ(font.bitmapWidths[0], 8);
    EXPECT_EQ(font.transparentIndex, 255);
    EXPECT_EQ(font.charWidth(' '), 5);
    EXPECT_EQ(font.shadowX, -1);
    EXPECT_EQ(font.shadowY, 3);
    // Component 1 of entry i is 2i, so 200 for the ink shows that the palette file is read as
    // three bytes an entry in file order.
    EXPECT_EQ(font.bitmapPalettes[0][kInk][1], 200);
    // Plain line ends and blank lines after a value read the same.
    files.write("lf.fnt", description("two.raw", 8, 5, 65, 66, 255, 6, 2, 2, "\n\n"));
    CBitFont lf;
    ASSERT_TRUE(lf.loadFont("lf.fnt"));
    EXPECT_EQ(lf.charWidth('A'), 3);
    EXPECT_EQ(lf.charWidth(' '), 6);
    EXPECT_EQ(lf.shadowX, 2);
}

TEST(BitFont, AMissingDescriptionChangesNothingButTheName) {
    FontFolder files;
    CBitFont font;
    loadTwoGlyphs(files, font);
    // A flag set by hand shows that the failed load did not make the font fresh, which would have
    // put it back to 0.
    font.partialClipping = 1;
    EXPECT_FALSE(font.loadFont("none.fnt"));
    EXPECT_STREQ(font.fontFileName, "NONE.FNT");
    EXPECT_EQ(font.charWidth('A'), 3);
    EXPECT_EQ(font.partialClipping, 1);
    EXPECT_EQ(fontTable[fontCount - 1], &font);
}

TEST(BitFont, TheClippingScopeRaisesTheFlagsAndPutsEachBackEvenForAFontNamedTwice) {
    CBitFont plain, raised;
    // The starting value 2 differs from both the default 0 and the raised 1, so only a true
    // restore brings it back.
    raised.partialClipping = 2;
    {
        CBitFont* const fonts[4] = {&plain, nullptr, &raised, &plain};
        // The first entry saves 0 for plain and the fourth saves the already raised 1. Restoring
        // from the back writes 1 and then 0; restoring from the front would leave plain at 1.
        const CPartialClippingScope clipped(fonts);
        EXPECT_EQ(plain.partialClipping, 1);
        EXPECT_EQ(raised.partialClipping, 1);
    }
    EXPECT_EQ(plain.partialClipping, 0);
    EXPECT_EQ(raised.partialClipping, 2);
}

TEST(BitFont, MarkerRunsCutGlyphsBandByBand) {
    // The marker is the first pixel off the background, wherever it lies; a run reaching the
    // row's end ends there; the runs of the last marker row define nothing.
    const Picture picture{{
        "......",
        "..MM.M",
        "..#..#",
        "..#...",
        "......",
        "MMM.MM",
        "....##",
        "MMMMMM",
        "......",
    }};
    FontFolder files;
    files.writeBitmap("bands", picture);
    CBitFont font;
    // The last code is passed as 0 although the runs produce codes 100 to 103: codes are handed
    // out by counting runs from the first code, and the last code does not limit them.
    font.addFont("bands.raw", 6, 9, 100, 0, kBack);
    const struct {
        int code, width, height;
        std::ptrdiff_t offset;  // of the glyph's first pixel in the bitmap
    } glyphs[] = {
        {100, 2, 2, 2 * 6 + 2},
        {101, 1, 1, 2 * 6 + 5},
        {102, 3, 0, 6 * 6 + 0},  // nothing below its run
        {103, 2, 1, 6 * 6 + 4},
    };
    for (const auto& g : glyphs) {
        ASSERT_NE(font.glyphs[g.code], nullptr) << g.code;
        EXPECT_EQ(font.glyphs[g.code] - font.bitmapPixels[0], g.offset) << g.code;
        EXPECT_EQ(font.charWidth(g.code), g.width) << g.code;
        EXPECT_EQ(font.charHeight(g.code), g.height) << g.code;
        EXPECT_EQ(font.charTop(g.code), 0) << g.code;
    }
    // The six pixel run of row 7 would be code 104 if the last marker row defined glyphs; it only
    // closes the band above it.
    EXPECT_EQ(font.glyphs[104], nullptr);
    EXPECT_EQ(font.widestGlyph, 3);
    EXPECT_EQ(font.tallestGlyph, 2);
    EXPECT_EQ(font.lineHeight, 2);
    EXPECT_EQ(font.textWidth("ff"), 3 + 1 + 3);  // the glyph without height still advances

    files.writeBitmap("single", Picture{{"MM.M", "#..#"}});
    // A second addFont on the same font starts over, so codes 100 to 103 disappear too. With its
    // only marker row also being the last one, this bitmap defines no glyph, and that is not an
    // error.
    font.addFont("single.raw", 4, 2, 65, 0, kBack);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(font.glyphs[code], nullptr) << code;
}

TEST(BitFont, ALaterBitmapAddsCodesAndReplacesOnes) {
    FontFolder files;
    CBitFont font;
    loadTwoGlyphs(files, font);
    files.writeBitmap("more", Picture{{
                                  "MMMM.M.",
                                  "####.#.",
                                  "......#",
                                  ".....#.",
                                  "MMMMMMM",
                              }});
    // addBitmap takes no transparent index and works with the one the font already holds. Its
    // first run is code 66, which takes over B from the first bitmap, while A stays with bitmap 0.
    font.addBitmap("more.raw", 7, 5, 66);
    EXPECT_EQ(font.bitmapCount, 2);
    EXPECT_STREQ(font.bitmapNames[1], "MORE.RAW");
    EXPECT_EQ(font.charWidth('A'), 3);
    EXPECT_EQ(font.glyphBitmaps[int{'A'}], 0);
    EXPECT_EQ(font.charWidth('B'), 4);
    EXPECT_EQ(font.glyphBitmaps[int{'B'}], 1);
    EXPECT_EQ(font.charHeight('C'), 3);
    EXPECT_EQ(font.lineHeight, 3);
    // The second bitmap's rows are its own width apart.
    ScopedDrawState state;
    MappedFrame frame(12, 6, 8);
    font.drawChar('C', 1, 1, 9, -1);
    // C has ink on rows 1 and 3 of column 5 and none between. The ink in column 6 of row 2 belongs
    // to no run; stepping by the first bitmap's width, from offset 12 to 20, would hit it and
    // light (1, 2).
    EXPECT_EQ(litSet(frame), (std::set<std::pair<int, int>>{{1, 1}, {1, 3}}));
}

TEST(BitFont, FileFaultsAreFatalWithTheirMessages) {
    FontFolder files;
    files.writeBitmap("two", kTwoGlyphs);
    // The bitmap is announced as 8 by 5, or 40 bytes, so 39 is one short. Its palette exists,
    // which leaves the size as the only thing to complain about.
    files.write("short.raw", std::string(39, '\xff'));
    files.write("short.act", paletteBytes());
    files.write("noact.raw", kTwoGlyphs.bytes());
    files.writeBitmap("blank", Picture{{"....", "...."}});
    // The messages name the bitmap in upper case, and the palette's name is that stem with a lower
    // case extension. In the last case two runs starting at 255 would need code 256, the number
    // the message reports.
    const struct {
        const char* raw;
        int width, height, first;
        const char* message;
    } cases[] = {
        {"none.raw", 8, 5, 65, "Invalid font file size (NONE.RAW)."},
        {"short.raw", 8, 5, 65, "Invalid font file size (SHORT.RAW)."},
        {"noact.raw", 8, 5, 65, "CBitFont::addBitmap - File not found : NOACT.act"},
        {"blank.raw", 4, 2, 65, "No character markers found in font file (BLANK.RAW)."},
        {"two.raw", 8, 5, 255, "Too many chars: fontfile TWO.RAW, chars 256"},
    };
    for (const auto& c : cases) {
        CBitFont font;
        EXPECT_FATAL(font.addFont(c.raw, c.width, c.height, c.first, 0, kBack), c.message);
    }
    CBitFont font;
    // addBitmap is called without addFont here, so the transparent index has to be put in the
    // field by hand.
    font.transparentIndex = kBack;
    // Steps of two give each bitmap its own pair of codes, 65 and 66 up to 71 and 72, so the four
    // do not replace one another's glyphs.
    for (int i = 0; i < kMaxFontBitmaps; ++i) font.addBitmap("two.raw", 8, 5, 65 + 2 * i);
    EXPECT_FATAL(font.addBitmap("two.raw", 8, 5, 80), "Too many bitmaps");
    EXPECT_EQ(font.bitmapCount, kMaxFontBitmaps);
}

TEST(BitFont, ASizeWithoutPixelsOrPast2GBStopsAsAShortFileDoes) {
    FontFolder files;
    files.writeBitmap("two", kTwoGlyphs);
    files.write("big.raw", std::string(65536, '\x02'));
    files.write("big.act", paletteBytes());
    // The size -8 by -5 multiplies to 40, exactly the length of the file, so a test of the product
    // alone would accept it; each side has to be positive as well.
    const struct {
        const char* raw;
        int width, height;
    } cases[] = {{"two.raw", 0, 5},
                 {"two.raw", 8, 0},
                 {"two.raw", -8, -5},
                 {"two.raw", -1, 5},
                 // 65536 x 32769 wraps to 65536 in 32 bits, the size of the file
                 {"big.raw", 65536, 32769}};
    for (const auto& c : cases) {
        CBitFont font;
        std::string upper = c.raw;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_FATAL(font.addFont(c.raw, c.width, c.height, 65, 0, kBack), "Invalid font file size (" + upper + ").");
        // The count must still be 0: a refused bitmap may not occupy a slot.
        EXPECT_EQ(font.bitmapCount, 0) << c.width << "x" << c.height;
    }
}

TEST(BitFont, ABitmapNameLongerThanTheFieldIsRefusedUncut) {
    FontFolder files;
    // Cut to the field, the name would be that of a file that exists.
    const std::string stem(75, 'n');
    files.writeBitmap(stem, kTwoGlyphs);
    // The name is 75 + 9 = 84 characters long, while the field takes 79 and a terminator. The
    // first 79 characters spell the bitmap written just above, which must not be loaded in its
    // place.
    files.write("long.fnt", description(stem + ".rawextra", 8, 5, 65, 66, 255, 3, 1, 1));
    CBitFont font;
    // The message shows the name as the field holds it, cut after 79 characters and in upper case.
    std::string cut = stem + ".RAW";
    for (char& ch : cut) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_FATAL(font.loadFont("long.fnt"), "Invalid font file size (" + cut + ").");
    EXPECT_EQ(font.bitmapCount, 0);
    // A name that fits loads.
    files.write("fits.fnt", description(stem + ".raw", 8, 5, 65, 66, 255, 3, 1, 1));
    ASSERT_TRUE(font.loadFont("fits.fnt"));
    EXPECT_EQ(font.charWidth('A'), 3);
}

TEST(BitFont, CodesBelowZeroGetNoGlyph) {
    FontFolder files;
    // Two runs counted from -1 give the cross code -1, which is dropped, and the corner code 0.
    files.writeFont("two", kTwoGlyphs, -1, 126);
    CBitFont font;
    ASSERT_TRUE(font.loadFont("two.fnt"));
    EXPECT_EQ(font.charWidth(0), 2);
    EXPECT_EQ(font.charHeight(0), 2);
    // The integer arrays follow one another in the font, so a write to glyphWidths[-1] would land
    // in glyphBitmaps[255], and one to glyphHeights[-1] in glyphWidths[255]. These checks would
    // find the cross's 3 there.
    EXPECT_EQ(font.glyphBitmaps[255], 0);
    EXPECT_EQ(font.charWidth(255), 0);
    EXPECT_EQ(font.charHeight(255), 0);
    EXPECT_EQ(font.glyphs[1], nullptr);
}

TEST(BitFont, ASpaceGlyphOfAnotherWidthThanTheSpaceIsNotDrawn) {
    // The space's run is one pixel at the end of its row: drawn three wide it would take
    // the marker pixels of the next row.
    const Picture picture{{
        "...M",
        "...#",
        "MMMM",
    }};
    const struct {
        int space;
        std::size_t lit;
    } cases[] = {{3, 0}, {1, 1}};
    ScopedDrawState state;
    FontFolder files;
    for (const auto& c : cases) {
        // The range 32 to 126 gives the first run, one pixel wide, to the space. The description's
        // space width decides the advance; the glyph is drawn only when its run has that same
        // width.
        files.writeFont("space", picture, 32, 126, c.space);
        CBitFont font;
        ASSERT_TRUE(font.loadFont("space.fnt"));
        MappedFrame frame(8, 4, 8);
        EXPECT_EQ(font.drawChar(' ', 1, 0, 9, -1), c.space + 1);
        EXPECT_EQ(frame.lit().size(), c.lit) << c.space;
        EXPECT_EQ(font.textWidth(" "), c.space);
    }
}

TEST(BitFont, MeasuresWidthsAndHeightsOfLines) {
    FontFolder files;
    CBitFont font;  // A is 3 x 3, B 2 x 2, the space 3 wide; line height 3, spacing 1 and 2
    loadTwoGlyphs(files, font);
    // Spacing stands only between characters: "A B" is 3 + 1 + 3 + 1 + 2 = 10. Without a newline
    // the height is that of the tallest glyph, 2 for "B". With newlines, each adds line height and
    // line spacing, 5, to one full line height, so a B after a newline gives 8, not 7.
    const struct {
        const char* text;
        int width, height;
    } cases[] = {
        {"", 0, 0},         {"A", 3, 3},           {"B", 2, 2},    {"AB", 6, 3},           {"A B", 10, 3},
        {"AB\nABA", 10, 8}, {"A\n", 3, 3 + 3 + 2}, {"A\nB", 3, 8}, {"\n\n", 0, 3 + 2 * 5}, {"\nB", 2, 8},
        {nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font.textWidth(c.text), c.width) << (c.text ? c.text : "null");
        EXPECT_EQ(font.textHeight(c.text), c.height) << (c.text ? c.text : "null");
    }
    // These are the first codes outside the 256 entries on either side; they measure 0 instead of
    // reading past the arrays.
    for (int code : {-1, 256}) {
        EXPECT_EQ(font.charWidth(code), 0);
        EXPECT_EQ(font.charHeight(code), 0);
        EXPECT_EQ(font.charTop(code), 0);
    }
    CBitFont fresh;
    EXPECT_EQ(fresh.charWidth(' '), 8);
    // The default space of 8 counts twice, with one pixel of spacing between: 8 + 1 + 8.
    EXPECT_EQ(fresh.textWidth("  "), 17);
}

TEST(BitFont, DrawsEachColourCodeAtEachDepth) {
    ScopedDrawState state;
    ScopedFontColours colours;
    FontFolder files;
    CBitFont font;
    loadTwoGlyphs(files, font, 254);  // codes 128 to 255 draw like any other
    setFontTextPixel(0xABCDEF12u);
    // The entries carry their own index in the low byte under a mark for the depth, so 0x4009 can
    // only be entry 9 of the 16-bit table.
    for (int i = 0; i < 256; ++i) {
        colorTable16[i] = static_cast<std::uint16_t>(0x4000 + i);
        colorTable32[i] = 0x01000000u + static_cast<std::uint32_t>(i);
    }
    // At 16 bpp a colour is packed 5-6-5. The ink (100, 200, 44) becomes 12, 50 and 5, or 0x6645,
    // and the true colour 0x102030 becomes 2, 8 and 6, or 0x1106. The raw pixel is simply cut to
    // the depth, 0xEF12 or 0x12.
    const struct {
        int bits, colour;
        std::uint32_t ink;
    } cases[] = {
        {8, 9, 9},           {8, -1, kInk},        {8, -2, 0},           {8, -3, 0x12},
        {16, 9, 0x4009},     {16, -1, 0x6645},     {16, -2, 0x1106},     {16, -3, 0xEF12},
        {32, 9, 0x01000009}, {32, -1, 0x0064C82C}, {32, -2, 0x00102030}, {32, -3, 0xABCDEF12},
    };
    for (const auto& c : cases) {
        MappedFrame frame(12, 6, c.bits);
        // The frame is filled with something other than 0 because one case draws ink of value 0,
        // which could not be told from an untouched pixel in an empty frame.
        std::memset(frame.bytes().data(), 0x77, frame.bytes().size());
        const std::uint32_t before = frame.pixel(0, 0);
        // Both calls depend on the depth of the new frame: each depth has its own true colour
        // value, and the glyphs' own colours are kept as pixel values.
        CBitFont::setTrueColor(0x102030u);
        font.remapPalette();
        EXPECT_EQ(font.drawChar(254, 2, 1, c.colour, -1), 4);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(frame.pixel(x, y), crossAt(2, 1).count({x, y}) ? c.ink : before)
                    << c.bits << " bpp, colour " << c.colour << " at " << x << "," << y;
    }
}

TEST(BitFont, TheTrueColourIsKeptPerDepthAndSharedWithTheOSFonts) {
    ScopedDrawState state;
    ScopedFontColours colours;
    bitsPerPixel = 32;
    CBitFont::setTrueColor(0x10, 0x20, 0x30);
    EXPECT_EQ(fontTextPixel(), 0x00102030u);
    EXPECT_EQ(bitFontDrawColour, 0x00102030u);
    bitsPerPixel = 8;
    CBitFont::setTrueColor(0xFFFFFFu);  // only the components at this depth
    bitsPerPixel = 16;
    CBitFont::setTrueColor(0xFF, 0xFF, 0xFF);
    EXPECT_EQ(fontTextPixel(), 0xFFFFu);
    bitsPerPixel = 32;
    // The white set at 8 and 16 bpp in between has not touched the value kept for 32 bpp.
    EXPECT_EQ(fontTextPixel(), 0x00102030u);
    setFontTextPixel(77);
    EXPECT_EQ(fontRawTextPixel(), 77u);
    bitsPerPixel = 24;
    EXPECT_FATAL(CBitFont::setTrueColor(1, 2, 3), "Invalid bitsPerPixel in CBitFont::setTrueColor");
    CBitFont font;
    EXPECT_FATAL(font.remapPalette(), "CBitFont::remapPalette - Invalid bitsPerPixel");
}

TEST(BitFont, OwnColoursKeepTheOldDepthsValuesUntilRemapped) {
    ScopedDrawState state;
    FontFolder files;
    CBitFont font;
    {
        // The load happens while this frame is in force, so the palette is turned into 32-bit
        // pixel values; the inner block ends before the 16-bit frame is made.
        MappedFrame frame(8, 4, 32);
        loadTwoGlyphs(files, font);
    }
    MappedFrame frame(8, 4, 16);
    font.drawChar('A', 0, 0, -1, -1);
    EXPECT_EQ(frame.pixel(0, 0), 0xC82Cu);  // the 32-bit value cut to 16 bits
    font.remapPalette();
    font.drawChar('A', 0, 0, -1, -1);
    EXPECT_EQ(frame.pixel(0, 0), 0x6645u);
}

TEST(BitFont, AGlyphAcrossTheClipEdgeIsSkippedOrCutWithPartialClipping) {
    ScopedDrawState state;
    FontFolder files;
    CBitFont font;
    loadTwoGlyphs(files, font);
    const auto inside = [](const std::set<std::pair<int, int>>& s) {
        std::set<std::pair<int, int>> out;
        for (auto p : s)
            if (p.first >= 5 && p.first <= 9 && p.second >= 2 && p.second <= 6) out.insert(p);
        return out;
    };
    // The cross covers x to x + 2 and y to y + 2. In order it crosses the left, right, top and
    // bottom edge, lies wholly inside, lies wholly outside, and last ends in column 4, just short
    // of the window.
    const struct { int x, y; } cases[] = {{4, 2}, {8, 3}, {6, 1}, {5, 5}, {6, 3}, {0, 0}, {2, 3}};
    for (int partial : {0, 1}) {
        font.partialClipping = partial;
        for (const auto& c : cases) {
            MappedFrame frame(14, 10, 8);
            // The window's edges are inclusive: columns 5 to 9 and rows 2 to 6 may be drawn.
            setClipWindow(5, 2, 9, 6);
            // The advance is the glyph's width plus spacing, 3 + 1, even when nothing is drawn, so
            // clipping does not move the characters that follow.
            EXPECT_EQ(font.drawChar('A', c.x, c.y, 9, -1), 4);
            const auto cross = crossAt(c.x, c.y);
            const bool whole = c.x >= 5 && c.x + 2 <= 9 && c.y >= 2 && c.y + 2 <= 6;
            const auto expected = partial ? inside(cross) : whole ? cross : std::set<std::pair<int, int>>{};
            EXPECT_EQ(litSet(frame), expected) << "partial " << partial << " at " << c.x << "," << c.y;
        }
    }
    // Without a frame nothing is drawn, and the advance stays.
    std::memset(rowTable, 0, sizeof rowTable);
    EXPECT_EQ(font.drawChar('A', 6, 3, 9, -1), 4);
}

TEST(BitFont, TheShadowIsDrawnFirstAndMinusOneDrawsNone) {
    ScopedDrawState state;
    FontFolder files;
    CBitFont font;
    loadTwoGlyphs(files, font);
    for (int shadow : {5, -1}) {
        MappedFrame frame(10, 8, 8);
        font.drawChar('A', 2, 2, 9, shadow);
        std::set<std::pair<int, int>> expected = crossAt(2, 2);
        if (shadow >= 0) {
            const auto s = crossAt(3, 3);
            expected.insert(s.begin(), s.end());
        }
        EXPECT_EQ(litSet(frame), expected) << shadow;
        // The cross's centre, (2, 2) + (1, 1), is also the top-left ink of the shadow at (3, 3).
        // Drawn in the other order, the shadow's 5 would stand here.
        EXPECT_EQ(frame.pixel(3, 3), 9u);  // in both: the character covers its shadow
        if (shadow >= 0) {
            EXPECT_EQ(frame.pixel(5, 3), 5u);
        }
    }
}

TEST(BitFont, TextLinesStartAtTheStartXOneLineLower) {
    ScopedDrawState state;
    FontFolder files;
    CBitFont font;
    loadTwoGlyphs(files, font, 12);  // the carriage return (13) has a glyph, and is still skipped
    MappedFrame frame(16, 14, 8);
    // The result 8 is two advances of 4 on the second line; the first line's 4 is not added. The
    // new line starts at y 1 + 3 + 2 = 6.
    EXPECT_EQ(font.drawText("\x0c\r\n\x0c\x0c", 1, 1, 9, -1), 8);
    auto expected = crossAt(1, 1);
    for (auto p : crossAt(1, 6)) expected.insert(p);
    for (auto p : crossAt(5, 6)) expected.insert(p);
    EXPECT_EQ(litSet(frame), expected);
    EXPECT_EQ(font.drawText(nullptr, 1, 1, 9, -1), 0);
}

TEST(BitFont, AlignedTextsStartWhereTheirWidthPutsThem) {
    ScopedDrawState state;
    FontFolder files;
    CBitFont font;  // "AA" is 7 wide
    loadTwoGlyphs(files, font);
    // Without this the centred text that starts at -2 would lose its first glyph whole, and the
    // first lit column would be 2 instead of 0.
    font.partialClipping = 1;
    // Right edges are inclusive: a text ending at 15 starts at 15 - 7 + 1 = 9. Centring halves
    // left + right - width + 1, so 2 to 17 gives 13 / 2 = 6. In the negative case rounding down
    // would start at -3, and the first lit column would be 1.
    const struct {
        const char* name;
        void (*draw)(CBitFont&);
        int clipLeft, clipRight, firstColumn;
    } cases[] = {
        {"left", [](CBitFont& f) { f.drawTextLeft(3, 0, 9, -1, "AA"); }, 0, 23, 3},
        {"right", [](CBitFont& f) { f.drawTextRight(15, 0, 9, -1, "AA"); }, 0, 23, 9},
        {"centred at", [](CBitFont& f) { f.drawTextCenteredAt(10, 0, 9, -1, "AA"); }, 0, 23, 7},
        {"centred", [](CBitFont& f) { f.drawTextCentered(2, 17, 0, 9, -1, "AA"); }, 0, 23, 6},
        {"centred, formatted", [](CBitFont& f) { f.drawTextCenteredF(2, 17, 0, 9, -1, "%c%s", 'A', "A"); }, 0, 23, 6},
        {"in clip", [](CBitFont& f) { f.drawTextCenteredInClip(0, 9, -1, "AA"); }, 4, 19, 8},
        {"in clip, formatted", [](CBitFont& f) { f.drawTextCenteredInClipF(0, 9, -1, "A%c", 'A'); }, 4, 19, 8},
        // (-5 + 6 - 7 + 1) / 2 is -2 toward zero: the first cross's last column lands on 0
        {"centred, negative", [](CBitFont& f) { f.drawTextCentered(-5, 6, 0, 9, -1, "AA"); }, 0, 23, 0},
    };
    for (const auto& c : cases) {
        MappedFrame frame(24, 4, 8);
        setClipWindow(c.clipLeft, 0, c.clipRight, 3);
        c.draw(font);
        const auto lit = frame.lit();
        ASSERT_FALSE(lit.empty()) << c.name;
        int first = 99;
        for (auto [x, y] : lit) first = std::min(first, x);
        EXPECT_EQ(first, c.firstColumn) << c.name;
    }
}

// A font whose every glyph from '!' to '~' and the space is 1 pixel wide: a text of n
// characters is 2n - 1 wide, so 9 pixels hold five.
class NarrowFont : public ::testing::Test {
protected:
    NarrowFont() {
        Picture p;
        std::string markers, ink;
        // There are 94 codes from 33 to 126, so 94 one-pixel runs, each followed by a background
        // pixel that keeps it apart from the next.
        for (int i = 0; i < 94; ++i) {
            markers += "M.";
            ink += "#.";
        }
        // The third row repeats the markers only to close the band; as the last marker row it
        // defines no glyphs.
        p.rows = {markers, ink, markers};
        files.writeBitmap("narrow", p);
        font.addFont("narrow.raw", p.width(), 3, 33, 126, kBack);
        // addFont has no argument for the space width, and the default of 8 would break the rule
        // that n characters measure 2n - 1.
        font.glyphWidths[32] = 1;
    }
    FontFolder files;
    CBitFont font;
};

// With "abc def" the five characters "abc d" fill the 9 pixels and e would need 11, so the line
// goes back to the blank and consumes 4. The consumed count refers to the source text, not to out:
// trimmed blanks, carriage returns and passed newlines count although they are not copied. An
// outSize of 4 leaves room for three characters and the terminator.
TEST_F(NarrowFont, WrapLineBreaksAsItsFlagsSay) {
    const struct {
        const char* text;
        int flags, outSize;
        const char* before;  // what out holds before the call
        const char* out;
        int consumed, result;
    } cases[] = {
        {"abc def", 0x00, 32, "", "abc ", 4, 2},     // back to the last break point
        {"abc def", 0x02, 32, "", "abc", 4, 2},      // trailing blanks trimmed
        {"abcde fg", 0x00, 32, "", "abcde", 5, 2},   // the blank that does not fit stays in the text
        {"abcde  fg", 0x04, 32, "", "abcde", 7, 2},  // ... unless blanks after the break are skipped
        {"abc defgh", 0x10, 32, "", "abc d", 5, 2},  // break anywhere
        {"abcdefgh", 0x00, 32, "", "", 0, 2},        // no break point: nothing fits
        {"abcdefgh", 0x20, 32, "", "abcde", 5, 2},   // a long word may be cut
        {"ab cdefgh", 0x20, 32, "", "ab ", 3, 2},    // ... only when no break point came before
        {"abc", 0x00, 32, "", "abc", 3, 0},          // the end of the text
        {nullptr, 0x00, 32, "", "", 0, 0},          {"ab\ncd", 0x08, 32, "", "ab", 3, 3},  // a newline ends the line
        {"ab\ncd", 0x00, 32, "", "abcd", 5, 0},                                            // ... or is passed over
        {"ab\ncdefg", 0x00, 32, "", "ab", 3, 2},                                           // ... as a break point
        {"a\rb", 0x08, 32, "", "ab", 3, 0},         // a carriage return is never copied
        {"  ab", 0x01, 32, "", "ab", 4, 0},         // leading blanks skipped
        {" \nab", 0x09, 32, "", "", 2, 3},          // ... up to a newline that ends the line
        {"abcdef", 0x20, 4, "", "abc", 3, 1},       // out full
        {"a bcdef", 0x00, 4, "", "a ", 2, 1},       // out full, back to the break point
        {"abcdef", 0x60, 32, "xy", "xyabc", 3, 2},  // appended and measured whole
    };
    for (const auto& c : cases) {
        char out[32];
        std::snprintf(out, sizeof out, "%s", c.before);
        // The start value -1 is no valid count, so a call that forgets to set it is noticed.
        int consumed = -1;
        const int result = font.wrapLine(c.text, out, c.outSize, 9, c.flags, &consumed);
        const std::string label = std::string(c.text ? c.text : "null") + " flags " + std::to_string(c.flags);
        EXPECT_STREQ(out, c.out) << label;
        EXPECT_EQ(consumed, c.consumed) << label;
        EXPECT_EQ(result, c.result) << label;
    }
}

TEST_F(NarrowFont, WrapTextFillsLinesUpToTheLimit) {
    const char* text = "ab cd efgh ij\nk";
    const struct {
        // maxLines is the limit given and lines the number filled. At the limit the rest of the
        // text is left out, and unused lines come back empty.
        int maxLines, lines;
        std::vector<std::string> expected;
    } cases[] = {
        {8, 4, {"ab cd", "efgh", "ij", "k", "", "", "", ""}},
        {2, 2, {"ab cd", "efgh"}},
    };
    for (const auto& c : cases) {
        // The buffer is one block of maxLines slots of 16 bytes. It starts out full of x, so a
        // slot without a terminator cannot pass as an empty line.
        std::vector<char> buffer(static_cast<std::size_t>(c.maxLines) * 16, 'x');
        EXPECT_EQ(font.wrapText(text, buffer.data(), c.maxLines, 16, 9), c.lines);
        for (int i = 0; i < c.maxLines; ++i) {
            EXPECT_EQ(std::string(&buffer[static_cast<std::size_t>(i) * 16]), c.expected[i]) << i;
            EXPECT_EQ(buffer[static_cast<std::size_t>(i) * 16 + 15], 0) << i;
        }
    }
    std::vector<char> buffer(32, 'x');
    EXPECT_EQ(font.wrapText("", buffer.data(), 2, 16, 9), 0);
    EXPECT_EQ(buffer, std::vector<char>(32, 0));
}

int returningReports = 0;
// This handler returns to its caller, so the code after the fatal report in addFont carries on,
// which EXPECT_FATAL does not show.
void countReturningReport(const char*, const char*, int) {
    ++returningReports;
    resetGtfoForTests();
}

TEST(BitFont, LoadedFontsEnterTheTableOnceAndLeaveItWhenCleared) {
    FontFolder files;
    files.writeFont("two", kTwoGlyphs, 65, 66);
    const int before = fontCount;
    auto a = std::make_unique<CBitFont>();
    auto b = std::make_unique<CBitFont>();
    ASSERT_TRUE(a->loadFont("two.fnt"));
    b->addFont("two.raw", 8, 5, 65, 66, kBack);
    ASSERT_TRUE(a->loadFont("two.fnt"));  // a reload leaves the table and enters it again
    ASSERT_EQ(fontCount, before + 2);
    // The table held a and then b; the reload took a out, moved b down and put a at the end.
    EXPECT_EQ(fontTable[before], b.get());
    EXPECT_EQ(fontTable[before + 1], a.get());
    b->clear();
    ASSERT_EQ(fontCount, before + 1);
    EXPECT_EQ(fontTable[before], a.get());
    EXPECT_EQ(b->charWidth('A'), 0);
    EXPECT_EQ(b->charWidth(' '), 8);
    a.reset();
    EXPECT_EQ(fontCount, before);

    // The table holds 40: the next font is fatal and the table stays whole.
    std::vector<std::unique_ptr<CBitFont>> fonts;
    // Filling starts from the current count, so the test does not depend on the table being empty
    // when it begins.
    while (fontCount < kMaxFonts) {
        fonts.push_back(std::make_unique<CBitFont>());
        fonts.back()->addFont("two.raw", 8, 5, 65, 66, kBack);
    }
    const std::vector<CBitFont*> full(fontTable, fontTable + kMaxFonts);
    CBitFont extra;
    EXPECT_FATAL(extra.addFont("two.raw", 8, 5, 65, 66, kBack), "Too many fonts");
    EXPECT_EQ(fontCount, kMaxFonts);
    EXPECT_EQ(std::vector<CBitFont*>(fontTable, fontTable + kMaxFonts), full);
    // Where the report returns, as when a debugger lets the program go on, the font stays out.
    const FatalHandler previous = useFatalHandler(&countReturningReport);
    returningReports = 0;
    extra.addFont("two.raw", 8, 5, 65, 66, kBack);
    useFatalHandler(previous);
    resetGtfoForTests();
    EXPECT_EQ(returningReports, 1);
    EXPECT_EQ(fontCount, kMaxFonts);
    EXPECT_EQ(std::vector<CBitFont*>(fontTable, fontTable + kMaxFonts), full);
    // The font is loaded and usable although it has no place in the table.
    EXPECT_EQ(extra.charWidth('A'), 3);
    fonts.clear();
    // Each destroyed font takes itself out of the table. The extra font is still alive here but
    // was never entered, so the count is back where it began.
    EXPECT_EQ(fontCount, before);
}

TEST(BitFont, WholeTextsGoToTheOSFontWhileItIsInUse) {
    ScopedDrawState state;
    ScopedFontColours colours;
    FontFolder files;
    CBitFont font;
    loadTwoGlyphs(files, font);
    std::vector<SQueuedDraw> drawn;
    font.osFont = new CRecordingOSFont(&drawn);  // the font owns it
    font.useOSFont = 1;
    MappedFrame frame(16, 12, 32);
    CBitFont::setTrueColor(0x102030u);

    // The widest line counts, "ABAA" with four characters of 10; the newline belongs to neither
    // line.
    EXPECT_EQ(font.textWidth("AB\nABAA"), 40);
    EXPECT_EQ(font.textHeight("AB"), 7);
    // Once there is a newline, the height comes from the bitmap font's line height and spacing, 3
    // + 2 + 3, and not from the OS font's 7.
    EXPECT_EQ(font.textHeight("A\nB"), 8);  // lines are the bitmap font's
    EXPECT_EQ(font.drawText("AB\nBA", 3, 4, -2, -1), 0);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "AB");
    EXPECT_EQ(drawn[1].text, "BA");
    EXPECT_EQ(drawn[0].x, 3);
    EXPECT_EQ(drawn[1].x, 3);
    EXPECT_EQ(drawn[0].y, 4);
    EXPECT_EQ(drawn[1].y, 4 + 3 + 2);
    EXPECT_EQ(drawn[0].pixel, 0x00102030u);
    EXPECT_TRUE(frame.lit().empty());
    // Single characters are always the bitmap font's.
    font.drawChar('A', 0, 0, -1, -1);
    EXPECT_FALSE(frame.lit().empty());

    // The flag alone switches back to the bitmap glyphs; the OS font stays attached and must not
    // be called.
    font.useOSFont = 0;
    drawn.clear();
    EXPECT_EQ(font.textWidth("AB"), 6);
    EXPECT_EQ(font.drawText("A", 6, 6, 9, -1), 4);
    EXPECT_TRUE(drawn.empty());
}

TEST(BitFont, FlushingDrawsTheQueuesOfTheFontsUsingTheirOSFont) {
    FontFolder files;
    // The list is declared before the fonts and so destroyed after them, as it must be with the
    // fonts owning the objects that write to it.
    std::vector<SQueuedDraw> drawn;
    CBitFont inUse, notInUse;
    loadTwoGlyphs(files, inUse);
    loadTwoGlyphs(files, notInUse);
    for (CBitFont* f : {&inUse, &notInUse}) {
        f->osFont = new CRecordingOSFont(&drawn);
        f->osFont->queueText(f == &inUse ? "in use" : "not in use", 0, 0, 0, 0);
    }
    inUse.useOSFont = 1;
    flushAllFonts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "in use");
    // The text queued on the font that does not use its OS font is neither drawn nor thrown away.
    EXPECT_EQ(notInUse.osFont->count, 1);
}

// The fonts the program ships, as they lie in the data folder.
TEST(BitFont, EverySampleFontLoadsWithAGlyphForEveryCodeOfItsRange) {
    namespace fs = std::filesystem;
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    const fs::path data = ZYL_SOURCE_DATA;
    fs::create_directories("art");
    for (const auto& entry : fs::directory_iterator(data / "art")) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can only match at the start, which makes this a test for a prefix.
        if (name.rfind("ft", 0) == 0 || name.rfind("boldarial10", 0) == 0) fs::copy_file(entry.path(), "art/" + name);
    }
    fs::create_directories("UI");
    // One description names its bitmap in a folder outside art, so that folder has to be copied to
    // the same relative place.
    fs::copy(data / "UI" / "fonts", "UI/fonts", fs::copy_options::recursive);
    const struct {
        const char* fnt;
        const char* bitmap;
        const char* disk;
        int width, height, first, last, transparent, shadowX, shadowY, space;
    } fonts[] = {
        {"ftmno14b.fnt", "FTMNO14B.RAW", "art/ftmno14b.raw", 193, 97, 33, 126, 255, 1, 1, 11},
        {"ftmono12.fnt", "FTMONO12.RAW", "art/ftmono12.raw", 222, 79, 33, 126, 255, 1, 1, 6},
        {"ftasci10.fnt", "FTASCI10.RAW", "art/ftasci10.raw", 272, 188, 33, 255, 255, 1, 1, 4},
        {"ftmicro5.fnt", "FTMICRO5.RAW", "art/ftmicro5.raw", 100, 100, 33, 126, 255, 0, 0, 1},
        {"fttiny7.fnt", "FTTINY7.RAW", "art/fttiny7.raw", 126, 68, 33, 126, 255, 0, 0, 2},
        {"ftdigi9.fnt", "FTDIGI9.RAW", "art/ftdigi9.raw", 72, 110, 33, 133, 255, 0, 0, 5},
        {"ftdigi13.fnt", "FTDIGI13.RAW", "art/ftdigi13.raw", 97, 130, 33, 133, 255, 0, 0, 7},
        {"ftthin24.fnt", "FTTHIN24.RAW", "art/ftthin24.raw", 215, 151, 33, 126, 255, 1, 1, 4},
        {"boldarial10.fnt", "UI\\FONTS\\BOLDARIAL10.RAW", "UI/fonts/boldarial10.raw", 250, 575, 33, 126, 0, 1, 1, 4},
    };
    ScopedDrawState state;
    for (const auto& f : fonts) {
        CBitFont font;
        ASSERT_TRUE(font.loadFont(f.fnt)) << f.fnt;
        EXPECT_STREQ(font.bitmapNames[0], f.bitmap);
        EXPECT_EQ(font.bitmapWidths[0], f.width) << f.fnt;
        // A bitmap is one byte a pixel without a header: 193 by 97 means a file of 18721 bytes.
        EXPECT_EQ(fs::file_size(f.disk), static_cast<std::uintmax_t>(f.width) * f.height) << f.fnt;
        EXPECT_EQ(font.transparentIndex, f.transparent) << f.fnt;
        EXPECT_EQ(font.shadowX, f.shadowX) << f.fnt;
        EXPECT_EQ(font.shadowY, f.shadowY) << f.fnt;
        EXPECT_EQ(font.charWidth(' '), f.space) << f.fnt;
        EXPECT_EQ(font.glyphs[f.first - 1], nullptr) << f.fnt;
        // With a last code of 255 there is no following entry to look at, since the table has 256.
        if (f.last < 255) {
            EXPECT_EQ(font.glyphs[f.last + 1], nullptr) << f.fnt;
        }
        std::string all;
        for (int code = f.first; code <= f.last; ++code) {
            EXPECT_NE(font.glyphs[code], nullptr) << f.fnt << " code " << code;
            EXPECT_GT(font.charWidth(code), 0) << f.fnt << " code " << code;
            EXPECT_GT(font.charHeight(code), 0) << f.fnt << " code " << code;
            // The codes start at 33, so the string holds no terminator or line break and is drawn
            // as one line; codes above 127 go in as plain bytes.
            all += static_cast<char>(code);
        }
        EXPECT_GT(font.lineHeight, 0) << f.fnt;
        // Every glyph draws ink of its own colours.
        MappedFrame frame(font.textWidth(all.c_str()) + 1, font.lineHeight, 8);
        // The frame is as wide as the text and one line high, so no glyph crosses the clip edge
        // and is dropped. The check is on the total: at least as many lit pixels as characters.
        font.drawText(all.c_str(), 0, 0, -1, -1);
        EXPECT_GE(frame.lit().size(), all.size()) << f.fnt;
    }
}

}  // namespace
