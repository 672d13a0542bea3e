/*
 * Draws real text through CWinFont into a MappedFrame and scans the frame for the pixel value that
 * was used, giving a count and a bounding box. Glyph shapes depend on the host's fonts, so the
 * checks are bounds and comparisons, not exact pictures. ScopedDrawState stands before the frame
 * in the drawing tests and so outlives it. Depth, clipping, margins, the lead-byte test and the
 * text queue are each covered on their own.
 */
#include "ui/toolkit/winfont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/draw_state.h"
#include "platform/codepage.h"

namespace {

// Inked pixels of a frame: where the text's colour landed.
struct SInk {
    // The start values lie outside any frame, so the first inked pixel sets all four edges.
    // Without ink, count is 0 and right stays below left.
    int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
// The area scanned is the caller's, so a test can look at the visible screen alone when the frame
// has more rows.
SInk inkOf(const MappedFrame& frame, int width, int height, std::uint32_t pixel) {
    SInk ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (frame.pixel(x, y) == pixel) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST(WinFont, DrawsTheTextsInkInItsColourAndLeavesTheRest) {
    for (int bits : {16, 32}) {
        SCOPED_TRACE(bits);
        ScopedDrawState state;
        MappedFrame frame(200, 60, bits);
        CWinFont font("Arial", 20, 0, 0);
        // The frame is compared with this exact value, so at 16 bits it has to fit in two bytes.
        const std::uint32_t pixel = bits == 16 ? 0xF800u : 0x00FF0000u;
        EXPECT_EQ(font.drawText("Hello", 10, 5, pixel, 0), 0);
        const SInk ink = inkOf(frame, 200, 60, pixel);
        EXPECT_GT(ink.count, 40);
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.right, 10 + font.textWidth("Hello"));
        EXPECT_GE(ink.top, 5);
        EXPECT_LE(ink.bottom, 5 + font.textHeight("Hello"));
        EXPECT_EQ(frame.pixel(0, 0), 0u);  // the key colour is never copied
        EXPECT_EQ(font.surfaceDepth, bits);
    }
}

// The frame's buffer is larger than the screen: 16 spare pixels after each row and 20 spare
// rows below the last, where text that was not cut would land.
TEST(WinFont, TextIsCutAtTheScreensLastRowAndRightEdgeAndLeftOfIt) {
    constexpr int kWidth = 60, kHeight = 30, kRows = 50, kSpare = 16;
    struct Case {
        const char* what;
        // With 30 screen rows, 25 puts the text's top at row 5 and 6 puts it at row 24.
        int x, yFromBottom;  // yFromBottom: the text's top as rows above the bottom edge
        bool reachesRight, reachesBottom, reachesLeft;
    } cases[] = {
        {"past the right edge", 35, 25, true, false, false},
        {"past the last row", 2, 6, false, true, false},
        {"past both", 40, 5, true, true, false},
        {"left of the screen", -12, 25, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedDrawState state;
        MappedFrame frame(kWidth, kRows, 32, kSpare * 4);
        // Lowered after the frame is made: the buffer still has 50 rows, but drawing must stop
        // after row 29.
        ySize = kHeight;
        CWinFont font("Arial", 20, 0, 0);
        // The text has to be taller than the 5 or 6 rows left to it, or the cases at the bottom
        // edge would cut nothing.
        ASSERT_GT(font.textHeight("WWWW"), 12);
        font.drawText("WWWW", c.x, kHeight - c.yFromBottom, 0xFFFFFFu, 0);
        const SInk ink = inkOf(frame, kWidth, kHeight, 0xFFFFFFu);
        ASSERT_GT(ink.count, 0);
        if (c.reachesRight) {
            // A few columns of slack, since a gap in or between letters may fall on the edge
            // itself.
            EXPECT_GE(ink.right, kWidth - 4);
        }
        if (c.reachesBottom) {
            EXPECT_EQ(ink.bottom, kHeight - 1);
        }
        if (c.reachesLeft) {
            EXPECT_LE(ink.left, 2);
        }
        // Nothing in the spare columns or rows.
        const std::vector<std::uint8_t>& bytes = frame.bytes();
        // Bytes from one row to the next: (60 + 16) * 4 = 304.
        const std::size_t stride = (kWidth + kSpare) * 4;
        int spareInked = 0;
        // On screen rows only the bytes from 240 on are spare; in rows 30 to 49 all 304 are.
        for (int y = 0; y < kRows; ++y)
            for (std::size_t i = y < kHeight ? kWidth * 4 : 0; i < stride; ++i)
                spareInked += bytes[y * stride + i] != 0;
        EXPECT_EQ(spareInked, 0);
    }
}

// Glyphs are one bit a pixel: thin stems and dots at small sizes keep their pixels.
TEST(WinFont, ThinStrokesAtSmallSizesAreInked) {
    for (int size : {7, 8}) {
        for (const char* text : {"i", "l", "|", "."}) {
            SCOPED_TRACE(std::to_string(size) + " " + text);
            ScopedDrawState state;
            MappedFrame frame(40, 30, 32);
            CWinFont font("Arial", size, 0, 0);
            font.drawText(text, 5, 5, 0xFFFFFFu, 0);
            const SInk ink = inkOf(frame, 40, 30, 0xFFFFFFu);
            // One pixel is enough, as a dot at this size may be no larger.
            EXPECT_GT(ink.count, 0);
            EXPECT_GE(ink.top, 5);
            EXPECT_LT(ink.bottom, 5 + font.textHeight(text));
        }
    }
}

TEST(WinFont, MarginsAddToTheHeightAndMoveTheRows) {
    ScopedDrawState state;
    MappedFrame frame(100, 60, 32);
    CWinFont plain("Arial", 16, 0, 0), margins("Arial", 16, 7, 3);
    // Both margins count in the height, 7 + 3 = 10, while only the top one moves the ink, by 7
    // rows.
    EXPECT_EQ(margins.textHeight("Ag"), plain.textHeight("Ag") + 10);
    EXPECT_EQ(margins.textWidth("Ag"), plain.textWidth("Ag"));
    // The pixel values 1 and 2 tell the two texts apart in one frame.
    plain.drawText("Ag", 0, 0, 1, 0);
    margins.drawText("Ag", 50, 0, 2, 0);
    EXPECT_EQ(inkOf(frame, 100, 60, 2).top, inkOf(frame, 100, 60, 1).top + 7);
}

TEST(WinFont, WithoutASurfaceNothingIsDrawnOrMeasured) {
    ScopedDrawState state;
    MappedFrame frame(40, 30, 8);  // no surface at 8 bits
    CWinFont font("Arial", 16, 2, 2);
    EXPECT_EQ(font.textWidth("abc"), 0);
    // Plain 0, not the margins' 2 + 2, because the surface is checked before they are added.
    EXPECT_EQ(font.textHeight("abc"), 0);
    font.drawText("abc", 0, 0, 7, 0);
    EXPECT_EQ(inkOf(frame, 40, 30, 7).count, 0);
}

TEST(WinFont, LeadBytesFollowTheSystemsCodePage) {
    struct Case {
        int codePage;
        // One character for each byte, X for a lead byte: 932 takes 0x81, 0x9F, 0xE0 and 0xFC but
        // not 0xA0 or 0xDF between them.
        const char* leads;  // for the bytes 0x41, 0x80, 0x81, 0x9F, 0xA0, 0xDF, 0xE0, 0xFC, 0xFD, 0xFE, 0xFF
    } cases[] = {
        {1252, "..........."}, {932, "..XX..XX..."}, {936, "..XXXXXXXX."}, {949, "..XXXXXXXX."}, {950, "..XXXXXXXX."},
    };
    const unsigned char bytes[] = {0x41, 0x80, 0x81, 0x9F, 0xA0, 0xDF, 0xE0, 0xFC, 0xFD, 0xFE, 0xFF};
    // The code page outlasts the test, so the value found here is put back at the end.
    const int saved = platform::systemCodePage();
    CWinFont font("Arial", 12, 0, 0);
    for (const Case& c : cases) {
        platform::setSystemCodePage(c.codePage);
        std::string leads;
        // Where char is signed, bytes from 0x80 up arrive negative; isLeadByte has to turn them
        // back to unsigned.
        for (unsigned char b : bytes) leads += font.isLeadByte(static_cast<char>(b)) ? 'X' : '.';
        EXPECT_EQ(leads, c.leads) << c.codePage;
    }
    platform::setSystemCodePage(saved);
}

TEST(WinFont, QueuedTextsAreDrawnAtTheFlush) {
    ScopedDrawState state;
    MappedFrame frame(100, 30, 32);
    CWinFont font("Courier New", 14, 0, 0);
    font.queueText("one", 0, 0, -1, 0);
    // 100 * 30 = 3000 matches mean the whole frame still holds this single value.
    EXPECT_EQ(inkOf(frame, 100, 30, bitFontDrawColour).count, 100 * 30);  // nothing yet
    const std::uint32_t saved = bitFontDrawColour;
    bitFontDrawColour = 0x00ABCDEF;
    // Queued while the colour is changed and flushed after it is restored, so the text must carry
    // the colour of the moment it was queued.
    font.queueText("two", 40, 0, -1, 0);
    bitFontDrawColour = saved;
    font.flushText();
    EXPECT_GT(inkOf(frame, 100, 30, 0x00ABCDEFu).count, 10);
    EXPECT_EQ(font.count, 0);
}

}  // namespace
