/*
 * Draws into small mapped frames and reads back which pixels changed and what they hold. The code
 * under test works on globals such as the clip window, quickMap and redrawFrames, so each test
 * opens a ScopedDrawState, and some also set or restore globals by hand. The full redraw test puts
 * a recorder in place of a renderer entry to count the rectangles marked.
 */
#include "engine/colourdraw.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/renderer.h"
#include "engine/testing/draw_state.h"

namespace {

using LitPoints = std::vector<std::pair<int, int>>;

TEST(ColourDrawTest, FillRectRGBIsExclusiveAndClippedWhileFillRectColorIsInclusiveAndClampedToTheFrame) {
    ScopedDrawState state;
    struct Case {
        bool rgb;
        int x1, y1, x2, y2;
        LitPoints lit;
    };
    // The points are compared in order, so they are listed row by row. The first case has x1 equal
    // to x2 and must light nothing.
    const Case cases[] = {
        {true, 10, 10, 10, 20, {}},
        {true, 1, 1, 3, 2, {{1, 1}, {2, 1}}},
        {true, 6, 0, 12, 1, {{6, 0}}},  // the clip window ends at column 6
        {false, 1, 1, 2, 2, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {false, 7, 4, 20, 9, {{7, 4}}},  // past the clip window, clamped into the 8 x 5 frame
    };
    for (const Case& c : cases) {
        MappedFrame frame(8, 5, 32);
        // The window stops at column 6 of a frame whose last column is 7, so only the fill that
        // ignores the window can reach column 7.
        setClipWindow(0, 0, 6, 4);
        if (c.rgb)
            fillRectRGB(c.x1, c.y1, c.x2, c.y2, 1, 2, 3);
        else
            fillRectColor(c.x1, c.y1, c.x2, c.y2, 0x010203u);
        EXPECT_EQ(frame.lit(), c.lit) << c.rgb << " " << c.x1 << "," << c.y1;
        for (const auto& [x, y] : c.lit) EXPECT_EQ(frame.pixel(x, y), 0x010203u);
    }
}

TEST(ColourDrawTest, AColourWordBecomesThePixelOfEachDepth) {
    ScopedDrawState state;
    {
        MappedFrame frame(2, 1, 16);
        fillRectColor(0, 0, 0, 0, 0xFFFFFFu);
        // The exclusive bounds make this pixel (1, 0) alone, which leaves the white pixel beside
        // it intact for its own check.
        fillRectRGB(1, 0, 2, 1, 0x80, 0x40, 0x20);
        EXPECT_EQ(frame.pixel(0, 0), 0xFFFFu);
        // The parts are 0x8000, 0x0200 and 0x0004, together 0x8204.
        EXPECT_EQ(frame.pixel(1, 0), (0x80u >> 3) << 11 | (0x40u >> 2) << 5 | (0x20u >> 3));
    }
    {
        MappedFrame frame(1, 1, 8);
        // 0x80, 0x40 and 0x20 each lose three bits, which gives the index filled here; 77 can then
        // be traced back to this one entry.
        quickMap[(0x10 << 10) | (0x08 << 5) | 0x04] = 77;
        fillRectColor(0, 0, 0, 0, 0x804020u);
        EXPECT_EQ(frame.pixel(0, 0), 77u);
        quickMap[(0x10 << 10) | (0x08 << 5) | 0x04] = 0;
    }
    {
        // At 32 bits the caller's word is the pixel.
        MappedFrame frame(1, 1, 32);
        // The top byte is set to show that nothing is masked off at this depth.
        fillRectColor(0, 0, 0, 0, 0xFF123456u);
        EXPECT_EQ(frame.pixel(0, 0), 0xFF123456u);
        // Equal channels give the same word in whatever order the three bytes are laid out.
        EXPECT_EQ(colourWordOf(128, 128, 128), 0x808080u);
    }
}

TEST(ColourDrawTest, LinesWriteOnlyInsideTheFrameAndTheBorderIsTwoBlackFrames) {
    ScopedDrawState state;
    MappedFrame frame(6, 6, 32);
    // The line starts two columns left of the frame. Those steps are skipped and the rest land on
    // columns 0 to 2.
    drawLineColor(-2, 0, 2, 0, 0xFFu);
    EXPECT_EQ(frame.lit(), (LitPoints{{0, 0}, {1, 0}, {2, 0}}));
    // Every byte is made non-zero first, so the zero pixels counted below can come only from the
    // border.
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0xFF);
    drawScreenBorder();
    int black = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) black += frame.pixel(x, y) == 0;
    // The outer ring of a 6 x 6 frame has 4 * 6 - 4 = 20 pixels and the ring inside it 4 * 4 - 4 =
    // 12, which leaves the middle 2 x 2 untouched.
    EXPECT_EQ(black, 20 + 12);
    EXPECT_EQ(frame.pixel(2, 2), 0xFFFFFFFFu);
    drawRectColor(-5, -5, 50, 50, 0x00ABCDEFu);
    EXPECT_EQ(frame.pixel(5, 5), 0x00ABCDEFu);
}

TEST(ColourDrawTest, PulsingColorRisesAndFallsInTheNamedChannels) {
    ScopedDrawState state;
    // quickMap is shared, so its contents are put back at the end. EXPECT_EQ does not stop the
    // test, so a mismatch still reaches that copy.
    std::vector<std::uint8_t> savedMap(quickMap, quickMap + sizeof quickMap);
    for (int i = 0; i < 32768; ++i) quickMap[i] = static_cast<std::uint8_t>(i * 7 + 1);
    struct Case {
        int code;
        std::uint32_t ticks;
        int index;
    };
    // Shifting by 12 writes the phase directly. Phases 255 and 256 are the two sides of the peak,
    // both level 31; phase 80 is level 10, in red and blue for code 5.
    const Case cases[] = {
        {7, 100u << 12, 0},
        {0, 100u << 12, 0},
        {4, 0, 0},
        {4, 255u << 12, 31 << 10},
        {2, 256u << 12, 31 << 5},
        {1, 511u << 12, 0},
        {5, 80u << 12, (10 << 10) | 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pulsingColorAt(c.code, c.ticks), quickMap[c.index]) << c.code << " " << (c.ticks >> 12);
    std::copy(savedMap.begin(), savedMap.end(), quickMap);
}

TEST(ColourDrawTest, HistoryPlotRecordsRatiosAndDrawsTheSeriesInTheTopHalf) {
    ScopedDrawState state;
    // 640 columns make each record 2560 / 640 = 4 columns wide; 8 rows put ratio 0 on row 2 and
    // end the plot before row 4.
    MappedFrame frame(640, 8, 8);
    const float values[2] = {3.0f, -1.0f}, divisors[2] = {3.0f, 2.0f};
    plotHistory(values, divisors, 2);
    // A second equal record makes the newest segment of the first series flat, from (0, 0) to (4,
    // 0).
    plotHistory(values, divisors, 2);
    EXPECT_FLOAT_EQ(historyValue(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(historyValue(1, 1), -0.5f);
    // Ratio 1 is the top row, in index 255 for the first series, 4 pixels a step.
    EXPECT_EQ(frame.pixel(4, 0), 255u);
    // The axes in index 31: the left column and the row a quarter down.
    EXPECT_EQ(frame.pixel(0, 3), 31u);
    EXPECT_EQ(frame.pixel(300, 2), 31u);
    // Row 6 is in the lower half, where the plot must leave the frame alone.
    EXPECT_EQ(frame.pixel(300, 6), 0u);
    requestFullRedraw();
    EXPECT_EQ(redrawFrames, 8);
    redrawFrames = 0;
}

// Kept outside the test because the renderer entry is a plain function pointer, which cannot carry
// state of its own.
std::vector<std::vector<int>> dirtyRects;
int recordDirtyRect(int left, int top, int right, int bottom) {
    dirtyRects.push_back({left, top, right, bottom});
    return 1;
}

// A full redraw request is owed for eight frames: each marks the whole screen once, the ninth
// marks nothing, and a request in between starts the count again.
TEST(FullRedraw, EachOwedFrameMarksTheWholeScreenOnce) {
    ScopedDrawState state;
    dirtyRects.clear();
    rendererEntries.APIDLLsetDirtyRect = recordDirtyRect;
    redrawFrames = 0;
    EXPECT_FALSE(redrawWholeFrame(640, 480));
    requestFullRedraw();
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(redrawWholeFrame(640, 480));
    // Five frames are still owed here, and the request must bring the count to 8, not 13.
    requestFullRedraw();
    for (int frame = 0; frame < 8; ++frame) EXPECT_TRUE(redrawWholeFrame(640, 480)) << frame;
    EXPECT_FALSE(redrawWholeFrame(640, 480));
    EXPECT_EQ(redrawFrames, 0);
    // Three marks before the second request and eight after it; the calls that returned false add
    // none.
    ASSERT_EQ(dirtyRects.size(), 11u);
    EXPECT_EQ(dirtyRects.back(), (std::vector<int>{0, 0, 640, 480}));
}

}  // namespace
