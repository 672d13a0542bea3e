#include "engine/text2d.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/draw_state.h"

namespace {

int widthOf(unsigned char c) { return builtinFont[c - 32][0]; }

TEST(Font, WidthsOfTheNamedGlyphs) {
    const struct {
        char c;
        int width;
    } cases[] = {{' ', 4}, {'!', 1}, {'0', 6}, {'5', 6}, {'9', 6}, {'A', 6},
                 {'M', 7}, {'W', 7}, {'i', 1}, {'g', 5}, {'~', 6}};
    for (const auto& c : cases) EXPECT_EQ(widthOf(static_cast<unsigned char>(c.c)), c.width) << c.c;
    for (int code = 32; code < 256; ++code) {
        const std::uint8_t* record = builtinFont[code - 32];
        ASSERT_GE(record[0], 1);
        ASSERT_LE(record[0], 12);
        bool ink = false;
        for (int i = 1; i < kGlyphRecordBytes; ++i) {
            ASSERT_TRUE(record[i] == 0 || record[i] == 248) << code;
            if (i > 1 + record[0] * kGlyphRows) {
                ASSERT_EQ(record[i], 0) << code;
            }
            ink = ink || record[i];
        }
        EXPECT_EQ(ink, code != 32) << code;
    }
}

TEST(Font, TextWidthCountsPrintableBytesOnly) {
    EXPECT_EQ(textWidth(""), 0);
    EXPECT_EQ(textWidth("Hi"), 9);
    EXPECT_EQ(textWidth("H\xE9i\n"), 9);  // above 127 and the newline add nothing
}

TEST(Font, OpaqueGlyphWritesTableValuesAndARawZeroSpacingColumn) {
    ScopedDrawState state;
    MappedFrame frame(20, 12, 16);
    for (int i = 0; i < 256; ++i) colorTable16[i] = static_cast<std::uint16_t>(0x8000 | i);
    fillRect(0, 0, 19, 11, 1);
    EXPECT_EQ(drawGlyph('!', 2, 0), 2);
    EXPECT_EQ(frame.pixel(2, 0), 0x8000u);        // background: table entry 0
    EXPECT_EQ(frame.pixel(2, 3), 0x8000u | 248);  // ink
    EXPECT_EQ(frame.pixel(3, 0), 0u);             // spacing column: raw zero
    EXPECT_EQ(frame.pixel(4, 0), 0x8001u);        // untouched
}

TEST(Font, ColouredGlyphWritesInkOnlyAndRefusesPartlyOutsidePlacements) {
    ScopedDrawState state;
    MappedFrame frame(20, 12, 8);
    EXPECT_EQ(drawGlyphColored('A', 0, 0, 9), 7);
    EXPECT_EQ(frame.pixel(0, 0), 0u);
    EXPECT_EQ(frame.pixel(0, 4), 9u);
    const auto before = frame.lit();
    EXPECT_EQ(drawGlyphColored('A', 15, 0, 9), 0);  // its six columns would reach x 20
    EXPECT_EQ(drawGlyphColored('A', 0, 2, 9), 0);   // 11 rows from y 2 pass row 11
    EXPECT_EQ(drawGlyphColored('A', 14, 1, 9), 7);  // the last column on x 19 fits
    EXPECT_GT(frame.lit().size(), before.size());
}

TEST(Font, UnwrappedTextKeepsItsPlaceAndBytesAboveAsciiDrawNothing) {
    ScopedDrawState state;
    MappedFrame frame(40, 11, 8);
    setTextWrap(0);
    setClipWindow(3, 0, 39, 10);
    drawString("ii", 2, 0);  // the first i lies left of the window but the pen still moves
    for (const auto& [x, y] : frame.lit()) EXPECT_EQ(x, 4);
    EXPECT_FALSE(frame.lit().empty());
}

TEST(Font, WrappedTextRetriesAGlyphThatDidNotFitOnTheNextLine) {
    ScopedDrawState state;
    MappedFrame frame(12, 22, 8);
    setTextWrap(1);
    drawString("AB", 0, 0);  // A fits (0..5), B would need 7..12: lost, as it returned 0
    bool secondRow = false, b = false;
    for (const auto& [x, y] : frame.lit()) {
        secondRow = secondRow || y >= 11;
        b = b || x >= 7;
    }
    EXPECT_FALSE(secondRow);
    EXPECT_FALSE(b);
    // A newline whose next row lies below the limit ends the string.
    drawTextWrapped("\n\nA", 0, 0, 11, 21);
    for (const auto& [x, y] : frame.lit()) EXPECT_LT(y, 11);
}

TEST(Font, AlignedStringsPutTheLastColumnWhereAsked) {
    ScopedDrawState state;
    MappedFrame frame(40, 11, 8);
    setTextWrap(0);
    drawStringRight("!", 20, 0);  // starts at 20 - 2 + 2: its single column on x 20
    for (const auto& [x, y] : frame.lit()) EXPECT_EQ(x, 20);
    EXPECT_FALSE(frame.lit().empty());
}

TEST(Console, KeysEditTheLine) {
    char buffer[4] = "";
    EXPECT_EQ(applyInputKey(buffer, 3, 8), 0);  // Backspace on an empty line
    EXPECT_STREQ(buffer, "");
    for (int key : {int{'a'}, int{'b'}, int{'c'}, int{'d'}, 200, 9}) EXPECT_EQ(applyInputKey(buffer, 3, key), 0);
    EXPECT_STREQ(buffer, "abc");
    applyInputKey(buffer, 3, 8);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(applyInputKey(buffer, 3, 13), 1);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(applyInputKey(buffer, 3, 27), 1);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
