/*
 * Draws the widgets on a test screen under a small theme written for the purpose and reads pixels
 * back by palette index. The fixture writes the theme's bitmaps, loads it and sets up a holder; a
 * test adds a widget to it, moves the test clock and redraws. Since the widgets draw first and
 * move afterwards, several tests redraw twice to see a new position. The animation tests reuse the
 * fixture with one more theme section that carries the frame rate.
 */
#include "ui/toolkit/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/packedbitmap.h"
#include "engine/testing/pbm_files.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"

namespace {

// Text and bars in navy (palette 20) on white (21). The progress bar of "Tiled" has a LEFT
// edge 4 wide (110), a TOP 2 high (111) and an ALTBACK tile 3 x 12 (112); "Animated" three
// INDBACK frames 8 x 12 (100..102) and the FRAMERATE its test writes.
class ProgressTest : public ::testing::Test {
protected:
    static constexpr int kProgressNavy = 20, kProgressWhite = 21;

    explicit ProgressTest(const std::string& extra = "")
        : theme_(
              "WIDGET Marquee\nCOLOR TEXT 0 0 128\nWIDGETEND\n"
              "WIDGET HorizMarquee\nCOLOR TEXT 0 0 128\nWIDGETEND\n"
              "WIDGET Progress\nIGNORE_BITMAP_BACKGROUND\nCOLOR LINE 0 0 128\nWIDGETEND\n"
              "WIDGET Tiled\nIGNORE_BITMAP_BACKGROUND\nBITMAP LEFT UI\\Themes\\p\\pl.PBM\n"
              "BITMAP TOP UI\\Themes\\p\\pt.PBM\nBITMAP ALTBACK UI\\Themes\\p\\pa.PBM\nWIDGETEND\n" +
              extra) {
        // The piece files are written before load(), which has to find them.
        ScopedWidgetTheme::piece("pl.PBM", 4, 1, {110});
        ScopedWidgetTheme::piece("pt.PBM", 1, 2, {111});
        ScopedWidgetTheme::piece("pa.PBM", 3, 12, {112});
        ScopedWidgetTheme::piece("ia.PBG", 8, 12, {100, 101, 102});
        EXPECT_TRUE(theme_.load());
        // These are the colours the theme text names, so text and bars can be found on screen by
        // index.
        ScopedWidgetTheme::ink(kProgressNavy, 0, 0, 128);
        ScopedWidgetTheme::ink(kProgressWhite, 255, 255, 255);
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setBounds(0, 0, 300, 200);
    }

    template <class T>
    T* add(T* component, int left, int top, int w, int h) {
        holder_.addChild(component);
        component->setBounds(left, top, left + w, top + h);
        return component;
    }
    // The screen columns between left and right (excluded) of the row that show the index.
    std::vector<int> columnsOf(int index, int row, int left, int right) const {
        // Returned in ascending order, so front() and back() are the outermost columns.
        std::vector<int> found;
        for (int px = left; px < right; ++px)
            if (static_cast<int>(theme_.pixel(px, row)) == index) found.push_back(px);
        return found;
    }
    int countIn(int index, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int row = top; row < bottom; ++row) n += static_cast<int>(columnsOf(index, row, left, right).size());
        return n;
    }
    // Clears the screen first, so the pixels counted come from this one drawing.
    void redrawAlone(CComponent* c) {
        theme_.clear();
        c->redraw();
    }

    // The holder is declared last and so destroyed first, while the theme and the clock still
    // exist.
    ScopedWidgetTheme theme_;
    uitesting::ScopedTestClock clock_;
    CContainer holder_;
};

// The filled share is (value - minimum) / range of 100 pixels: 20..70 at 45 gives 25 / 50, or 50
// columns, and -30..10 at 0 gives 30 / 40, or 75.
TEST_F(ProgressTest, ADeterminateBarFillsItsShareOfTheWidth) {
    struct Case {
        int minimum, maximum, value;
        int filled;
    };
    // An empty range fills nothing.
    for (const Case& c : {Case{20, 70, 45, 50}, Case{0, 100, 100, 100}, Case{0, 100, 0, 0}, Case{50, 50, 50, 0},
                          Case{-30, 10, 0, 75}}) {
        auto* bar = add(new CProgressIndicator, 10, 20, 100, 12);
        bar->setMaximum(c.maximum);
        bar->setMinimum(c.minimum);
        bar->setProgress(c.value);
        redrawAlone(bar);
        std::vector<int> expected;
        for (int px = 0; px < c.filled; ++px) expected.push_back(10 + px);
        // Row 11 is the last of the bar's 12, so this also shows that the fill reaches the bottom.
        EXPECT_EQ(columnsOf(kProgressNavy, 20 + 11, 0, 300), expected)
            << c.minimum << ".." << c.maximum << " at " << c.value;
        EXPECT_EQ(static_cast<int>(columnsOf(kProgressWhite, 20 + 6, 0, 300).size()), 100 - c.filled) << "white behind";
        delete bar;
    }
}

// At 50 the filled width is half of 92, 46, so the tile covers columns 4 to 50, which is 47
// columns because both ends count. The rows run from 2, the height of the TOP piece, to 12 - 2 =
// 10; rows 1 and 11 are checked to be clear.
TEST_F(ProgressTest, ATiledBarEndsAtItsLeftEdgePlusTheFilledWidth) {
    struct Case {
        int value;
        int lastColumn;  // in the bar; -1 for none
    };
    // 100 wide with a 4-px LEFT edge: 92 pixels between the edges. Tiles cover their area's
    // right column and bottom row, so a full bar reaches W - left as the animation does.
    for (const Case& c : {Case{100, 96}, Case{50, 4 + 46}, Case{0, -1}}) {
        auto* bar = add(new CProgressIndicator("Tiled"), 10, 20, 100, 16);
        bar->setProgress(c.value);
        redrawAlone(bar);
        // The tile runs from below the TOP piece down to its own height less the top.
        const std::vector<int> row = columnsOf(112, 20 + 5, 0, 300);
        if (c.lastColumn < 0) {
            EXPECT_TRUE(row.empty()) << c.value;
        } else {
            ASSERT_FALSE(row.empty()) << c.value;
            EXPECT_EQ(row.front(), 10 + 4) << c.value;
            EXPECT_EQ(row.back(), 10 + c.lastColumn) << c.value;
            EXPECT_EQ(static_cast<int>(row.size()), c.lastColumn - 4 + 1) << c.value;
        }
        EXPECT_TRUE(columnsOf(112, 20 + 1, 0, 300).empty()) << "the TOP piece's rows stay clear";
        EXPECT_EQ(columnsOf(112, 20 + 10, 0, 300), row) << "down to the tile's height less the top";
        EXPECT_TRUE(columnsOf(112, 20 + 11, 0, 300).empty()) << "below the tile's height less the top";
        delete bar;
    }
}

TEST_F(ProgressTest, TheSettersKeepTheValueInTheRange) {
    CProgressIndicator bar;
    bar.setMaximum(50);
    bar.setProgress(40);
    // The minimum is cut to the maximum, 50, and the value of 40 is lifted to it, so all three
    // meet at 50.
    bar.setMinimum(80);
    EXPECT_EQ(std::vector<int>({bar.minimum, bar.maximum, bar.value}), std::vector<int>({50, 50, 50}));
    bar.setMaximum(20);
    EXPECT_EQ(bar.maximum, 50) << "never below the minimum";
    bar.setMaximum(90);
    bar.setProgress(200);
    EXPECT_EQ(bar.value, 90);
    // Below the minimum, which is still 50 from the call above.
    bar.setProgress(-5);
    EXPECT_EQ(bar.value, 50);
}

// The offset starts at -10, so the first drawing shows the stripe at 10 as its leftmost and the
// second starts at -8.
TEST_F(ProgressTest, StripesMoveTwoPixelsRightEachFrameThroughATwentyPixelCycle) {
    auto* bar = add(new CProgressIndicator, 10, 20, 100, 12);
    bar->setIndeterminate(true);
    // Stripes 10 wide starting at each offset, seen inside the bar.
    auto stripes = [](std::initializer_list<int> starts) {
        std::vector<int> cols;
        for (int px = 0; px < 100; ++px)
            for (int s : starts)
                if (px >= s && px < s + 10) cols.push_back(10 + px);
        return cols;
    };
    redrawAlone(bar);
    EXPECT_EQ(columnsOf(kProgressNavy, 25, 0, 300), stripes({-10, 10, 30, 50, 70, 90}));
    redrawAlone(bar);
    EXPECT_EQ(columnsOf(kProgressNavy, 25, 0, 300), stripes({-8, 12, 32, 52, 72, 92}));
    // Two drawings have brought the offset to -6; eight more add 16 and reach 10, the last value
    // kept. The next step would give 12 and so goes back to -10.
    for (int i = 0; i < 8; ++i) bar->draw();
    EXPECT_EQ(bar->animPos, 10);
    bar->draw();
    EXPECT_EQ(bar->animPos, -10) << "past 10 the cycle starts again";
}

// The text travels from 200 to -120, 320 pixels at 25 a second, which takes 12.8 s. The test looks
// at the start, half way and the end.
TEST_F(ProgressTest, AMarqueeScrollsAcrossOnceAndRestsOutOfSight) {
    auto* marquee = add(new CMarquee, 20, 40, 200, 20);
    marquee->setFont(&theme_.font);
    // CDrawSurface::textWidth() measures in the selected font, so the sample font must be chosen
    // before the search below.
    setDrawFont(&theme_.font);
    // A text 120 pixels wide in the sample font: runs of a wide and a narrow letter.
    std::string text;
    // For each pair, tries 0 to 39 wide letters and fills up with narrow ones until the text is at
    // least 120 wide. Both loops stop at exactly 120, the width the offsets below are worked out
    // from.
    for (const char* pair : {"Hi", "Mi", "Wl", "ml", "H.", "M.", "AI"}) {
        for (int wide = 0; wide < 40 && CDrawSurface::textWidth(text.c_str()) != 120; ++wide) {
            text = std::string(wide, pair[0]);
            while (CDrawSurface::textWidth(text.c_str()) < 120) text += pair[1];
        }
        if (CDrawSurface::textWidth(text.c_str()) == 120) break;
    }
    ASSERT_EQ(CDrawSurface::textWidth(text.c_str()), 120) << "no text of 120 pixels in the sample font";
    marquee->setLabel(text.c_str());
    auto inkInside = [&] { return countIn(kProgressNavy, 20, 40, 220, 60); };
    redrawAlone(marquee);
    EXPECT_EQ(inkInside(), 0) << "it starts just right of the marquee";
    clock_.advance(6.4);
    // The first drawing still uses the old offset and then moves the text by the 6.4 s; the second
    // shows it there.
    redrawAlone(marquee);
    redrawAlone(marquee);
    EXPECT_GT(inkInside(), 0) << "half way";
    int leftmost = 300;
    for (int row = 40; row < 60; ++row)
        for (int px : columnsOf(kProgressNavy, row, 20, 220)) leftmost = std::min(leftmost, px);
    // The offset is 200 - 160 = 40, counted from the marquee's left side at 20. Four pixels are
    // allowed for the first ink.
    EXPECT_GE(leftmost, 20 + 40) << "at x 40 after 160 pixels";
    EXPECT_LT(leftmost, 20 + 44);
    // A hair more: 12.8 s of whole clock ticks fall a fraction of a pixel short.
    clock_.advance(6.401);
    redrawAlone(marquee);
    redrawAlone(marquee);
    EXPECT_EQ(inkInside(), 0) << "gone after 12.8 s";
    clock_.advance(30);
    redrawAlone(marquee);
    // Another 30 s would be 750 pixels more, but the offset is held at minus the text's width.
    EXPECT_EQ(marquee->xOffset, -120.0f) << "it stays at the end";
    marquee->setText(text.c_str());
    EXPECT_EQ(marquee->xOffset, 200.0f) << "a new text starts again";
}

// Follows two messages through the ticker, one that repeats and one that does not. Positions in
// the list count from 1.
TEST_F(ProgressTest, TickerMessagesQueueBehindEachOtherAndRepeatOrGo) {
    auto* ticker = add(new CHorizMarquee, 0, 100, 300, 16);
    ticker->setFont(&theme_.font);
    setDrawFont(&theme_.font);
    const int wide = CDrawSurface::textWidth("alpha beta");
    ticker->addMessage("alpha beta", true);
    ticker->addMessage("x", false);
    ASSERT_EQ(ticker->messages.count(), 2u);
    EXPECT_EQ(ticker->messages.at(1)->x, 300);
    // The gap of 25 is the ticker's default speed.
    EXPECT_EQ(ticker->messages.at(2)->x, 300 + wide + 25);
    redrawAlone(ticker);
    EXPECT_EQ(countIn(kProgressNavy, 0, 100, 300, 116), 0) << "both start at the right edge";
    // A second a frame: 25 pixels.
    int frames = 0;
    // Ends when the first message has left its place at the head of the list.
    for (; frames < 100 && ticker->messages.at(1)->text == "alpha beta"; ++frames) {
        clock_.advance(1);
        redrawAlone(ticker);
    }
    // The right end starts at 300 + wide and loses 25 a frame. The message goes in the first frame
    // that brings it below 0, so an exact 0 takes one frame more, hence the + 1.
    EXPECT_EQ(frames, (300 + wide) / 25 + 1) << "it leaves once its right end is past the left edge";
    ASSERT_EQ(ticker->messages.count(), 2u);
    const auto* second = ticker->messages.at(1);
    const auto* first = ticker->messages.at(2);
    EXPECT_EQ(first->text, "alpha beta") << "queued again behind the other";
    // Behind the other but inside no more than the right edge, then moved on once more.
    EXPECT_EQ(first->x, std::max(second->x + 25 + second->width + 25, 300) - 25);
    EXPECT_GT(countIn(kProgressNavy, 0, 100, 300, 116), 0);
    for (frames = 0; frames < 100 && ticker->messages.count() == 2; ++frames) {
        clock_.advance(1);
        redrawAlone(ticker);
    }
    ASSERT_EQ(ticker->messages.count(), 1u) << "a message without repeat is gone";
    EXPECT_EQ(ticker->messages.at(1)->text, "alpha beta");
    // After a long pause the repeating message could leave again at once: drawing still ends.
    clock_.advance(1000);
    redrawAlone(ticker);
    EXPECT_EQ(ticker->messages.count(), 1u);
}

// "later" was queued behind the full first message, beyond 300, and keeps that place when the
// first is moved, so it is dropped.
TEST_F(ProgressTest, TrimmingDropsWhatLiesBeyondAndCutsTheMessageAcrossTheEdge) {
    auto* ticker = add(new CHorizMarquee, 0, 100, 300, 16);
    ticker->setFont(&theme_.font);
    setDrawFont(&theme_.font);
    ticker->addMessage("one two three four five six seven", false);
    ticker->addMessage("later", false);
    auto* crossing = ticker->messages.at(1);
    // Makes "one two" end at 298, just short of the edge. The space after it is therefore passed
    // over, and the cut falls at the next one, after "three".
    crossing->x = 300 - CDrawSurface::textWidth("one two") - 2;
    ticker->trimToWidth();
    ASSERT_EQ(ticker->messages.count(), 1u) << "the message right of the ticker is gone";
    EXPECT_EQ(crossing->text, "one two three") << "cut at the first space past the edge";
    // The stored width must follow the cut, since queueing and leaving are worked out from it.
    EXPECT_EQ(crossing->width, CDrawSurface::textWidth("one two three"));
}

TEST_F(ProgressTest, AGaugeShowsThePlaceholder) {
    // The bitmap is shared and loads only when empty, so an icon from an earlier drawing would
    // hide the file written here.
    placeholderBitmap.freePackedBitmap();
    pbmfiles::writePbm("ui/icons/plachold.pbm", pbmfiles::solid(6, 5, 95));
    auto* gauge = add(new CPBGGauge, 30, 30, 20, 20);
    redrawAlone(gauge);
    // The icon is 6 x 5, drawn once and not stretched to the 20 x 20 gauge.
    EXPECT_EQ(countIn(95, 0, 0, 300, 200), 30);
    EXPECT_EQ(theme_.pixel(30, 30), 95u);
    // Emptied again so that later drawings do not show this test's icon.
    placeholderBitmap.freePackedBitmap();
}

// The animation's frame shown at each draw, 0.03 s apart, for a theme's FRAMERATE.
class ProgressAnimationTest : public ProgressTest,
                              public ::testing::WithParamInterface<std::pair<const char*, std::vector<int>>> {
protected:
    // A null rate leaves the FRAMERATE line out, which tests the default. The parameter is already
    // set when the fixture is constructed, so it can shape the theme text.
    ProgressAnimationTest()
        : ProgressTest(
              std::string("WIDGET Animated\nIGNORE_BITMAP_BACKGROUND\nBITMAP INDBACK UI\\Themes\\p\\ia.PBG\n") +
              (GetParam().first ? std::string("FRAMERATE ") + GetParam().first + "\n" : "") + "WIDGETEND\n") {}
};

TEST_P(ProgressAnimationTest, FramesAdvanceAtTheThemesRate) {
    auto* bar = add(new CProgressIndicator("Animated"), 10, 20, 100, 12);
    bar->setIndeterminate(true);
    // The field starts at 0; without this the first drawing could measure a long gap and step at
    // once.
    bar->lastTicks = static_cast<std::int32_t>(readTicks());
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        redrawAlone(bar);
        // The frames are filled with 100, 101 and 102, so one pixel inside the bar tells which is
        // shown.
        frames.push_back(static_cast<int>(theme_.pixel(10 + 3, 20 + 3)) - 100);
        clock_.advance(0.03);
    }
    EXPECT_EQ(frames, GetParam().second);
}

// Past the last frame the first comes again. A rate of 0 or less, or none, counts as 10 a second.
INSTANTIATE_TEST_SUITE_P(Rates, ProgressAnimationTest,
                         ::testing::Values(std::make_pair("20", std::vector<int>{0, 0, 0, 1, 1, 2}),
                                           std::make_pair("40", std::vector<int>{0, 0, 1, 2, 0, 1}),
                                           std::make_pair(nullptr, std::vector<int>{0, 0, 0, 0, 0, 1}),
                                           std::make_pair("0", std::vector<int>{0, 0, 0, 0, 0, 1}),
                                           std::make_pair("-4", std::vector<int>{0, 0, 0, 0, 0, 1})));

}  // namespace
