/*
 * Draws scroll bars, sliders and a scroll area with a small made-up theme and reads the pixels
 * back, so that position, state and value can be checked together. The theme's frames are filled
 * with different palette indices, so the index of a pixel tells which piece and which frame stands
 * there. The components sit in one container whose listener records the value notices. Pointer
 * events come from the uitesting calls, and a held arrow advances with the container's idle calls.
 * A separate test at the end loads the program's own theme and checks that it has the frames these
 * widgets need.
 */
#include "ui/toolkit/scrollbars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/packedbitmap.h"
#include "engine/testing/pbm_files.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/toolkit/testing/widget_theme.h"

namespace {

// Counts 'valu' from each component.
struct ScrollValueLog : CEventNotice {
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t) override {
        if (event == kNoticeValue) from.push_back(component);
        return 1;
    }
    // Holds pointers it does not own. Several tests delete their bars inside a loop, so the
    // entries may only be compared or counted, not followed.
    std::vector<CComponent*> from;
};

// What a slider's value label was given.
struct ScrollValueProbe : CComponent {
    void setText(const char* t) override { text = t ? t : ""; }
    void setValue(int n) override { number = n; }
    std::string text;
    // Starts at -1 so that a label that was given only a text, and no number, is told apart from
    // one that got a value.
    int number = -1;
};

// Arrows 16 x 16 (LEFT 60.., RIGHT 63.., TOP 70.., BOTTOM 73..: normal, held, disabled),
// tracks BACK 4 x 16 (66, 67) and ALTBACK 16 x 4 (76, 77), thumbs HTHUMB 10 x 12 (80..82)
// and VTHUMB 12 x 10 (83..85). The slider: its thumbs, BACK 4 x 4 (87, 88), large ticks
// 1 x 4 (90) and small ticks 1 x 2 (91). The scroll area: a LEFT edge of 3 x 1 (93).
class ScrollBarsTest : public ::testing::Test {
protected:
    // The theme text names a bitmap for each piece, and the body makes those bitmaps before load()
    // is called and before a test builds its first component.
    ScrollBarsTest()
        : theme_(
              "WIDGET Scrollbar\nBITMAP LEFT UI\\Themes\\p\\l.PBG\nBITMAP RIGHT UI\\Themes\\p\\r.PBG\n"
              "BITMAP BACK UI\\Themes\\p\\b.PBG\nBITMAP TOP UI\\Themes\\p\\t.PBG\n"
              "BITMAP BOTTOM UI\\Themes\\p\\bo.PBG\nBITMAP ALTBACK UI\\Themes\\p\\ab.PBG\n"
              "BITMAP HTHUMB UI\\Themes\\p\\ht.PBG\nBITMAP VTHUMB UI\\Themes\\p\\vt.PBG\nWIDGETEND\n"
              "WIDGET Slider\nBITMAP HTHUMB UI\\Themes\\p\\ht.PBG\nBITMAP BACK UI\\Themes\\p\\sb.PBG\n"
              "BITMAP HLTICK UI\\Themes\\p\\lt.PBM\nBITMAP HSTICK UI\\Themes\\p\\st.PBM\nWIDGETEND\n"
              "WIDGET ScrollArea\nBITMAP LEFT UI\\Themes\\p\\al.PBM\nWIDGETEND\n") {
        ScopedWidgetTheme::piece("l.PBG", 16, 16, {60, 61, 62});
        ScopedWidgetTheme::piece("r.PBG", 16, 16, {63, 64, 65});
        ScopedWidgetTheme::piece("b.PBG", 4, 16, {66, 67});
        ScopedWidgetTheme::piece("t.PBG", 16, 16, {70, 71, 72});
        ScopedWidgetTheme::piece("bo.PBG", 16, 16, {73, 74, 75});
        ScopedWidgetTheme::piece("ab.PBG", 16, 4, {76, 77});
        ScopedWidgetTheme::piece("ht.PBG", 10, 12, {80, 81, 82});
        ScopedWidgetTheme::piece("vt.PBG", 12, 10, {83, 84, 85});
        ScopedWidgetTheme::piece("sb.PBG", 4, 4, {87, 88});
        ScopedWidgetTheme::piece("lt.PBM", 1, 4, {90});
        ScopedWidgetTheme::piece("st.PBM", 1, 2, {91});
        ScopedWidgetTheme::piece("al.PBM", 3, 1, {93});
        EXPECT_TRUE(theme_.load());
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setBounds(0, 0, 300, 200);
        // The listener hangs on the container, not on the bars: a child's value notice arrives
        // here as well, with the child as its component.
        holder_.addEventNotice(&log_);
    }
    // Members are destroyed in reverse order, so log_ goes before holder_. Without this call the
    // container would still list a dead listener while it is being destroyed.
    ~ScrollBarsTest() override { holder_.removeEventNotice(&log_); }

    // Takes a size where setBounds takes the right and bottom edges: a bar at 20 with width 100
    // gets 20 and 120. Positions are in the coordinates of the holder, which itself stands at 0,
    // 0.
    template <class T>
    T* add(T* component, int left, int top, int w, int h) {
        holder_.addChild(component);
        component->setBounds(left, top, left + w, top + h);
        return component;
    }
    CScrollBar* bar(int left, int top, int w, int h) { return add(new CScrollBar, left, top, w, h); }
    // The palette index drawn at (x, y) of the component, after drawing it alone.
    int shown(CComponent* c, int atX, int atY) {
        // Clearing first keeps pixels of an earlier drawing from being read as the component's
        // own.
        theme_.clear();
        c->redraw();
        return static_cast<int>(theme_.pixel(c->absX() + atX, c->absY() + atY));
    }
    // The columns of the screen row between left and right (excluded) that show the index.
    std::vector<int> columnsOf(int index, int row, int left, int right) const {
        // Reads only what is already on the surface, so the caller must clear and redraw first.
        // The range may reach past the component, which is how a thumb that sticks out at the ends
        // is found.
        std::vector<int> found;
        for (int px = left; px < right; ++px)
            if (static_cast<int>(theme_.pixel(px, row)) == index) found.push_back(px);
        return found;
    }

    // Declared first, so it is built before the container and destroyed after it: the components
    // never outlive the theme they were drawn with.
    ScopedWidgetTheme theme_;
    uitesting::ScopedTestClock clock_;
    CContainer holder_;
    ScrollValueLog log_;
};

TEST_F(ScrollBarsTest, TheThumbTravelsBetweenTheArrowsLessHalfItsLength) {
    // 100 long, 16-px arrows, a 10-px thumb: the centre runs from 21 over 58 pixels.
    struct Case {
        float value;
        int thumbLeft;
    };
    // Value 50 puts the centre at 21 + 58 / 2 = 50, so the 10-px thumb starts at 45. Values 0 and
    // 100 put it at 21 and 79, which gives 16 and 74, flush with the arrows.
    for (const Case& c : {Case{0, 16}, Case{50, 45}, Case{100, 74}}) {
        CScrollBar* h = bar(20, 30, 100, 16);
        CScrollBar* v = bar(200, 30, 16, 100);
        // Written straight into the field, which bypasses setValue with its clamping and notice;
        // only the drawing is under test.
        h->value = v->value = c.value;
        theme_.clear();
        h->redraw();
        v->redraw();
        // Row 5 crosses the 12-high thumb, which covers rows 2 to 13 of the 16-high bar.
        const std::vector<int> thumb = columnsOf(80, 30 + 5, 20, 120);
        ASSERT_EQ(thumb.size(), 10u) << c.value;
        EXPECT_EQ(thumb.front(), 20 + c.thumbLeft) << c.value;
        EXPECT_EQ(theme_.pixel(20 + c.thumbLeft, 30 + 2), 80u) << "the thumb stands 2 below the top";
        EXPECT_EQ(theme_.pixel(200 + 5, 30 + c.thumbLeft), 83u) << "vertically the same down the bar";
        delete h;
        delete v;
    }
}

TEST_F(ScrollBarsTest, ArrowsAndTrackShowTheirStateAndAnEmptyRangeHasNoThumb) {
    struct Case {
        const char* what;
        bool enabled;
        float minimum, maximum;
        int decArrow, incArrow, track;  // indices drawn; -1 for the thumb's absence
        bool thumb;
    };
    // A range without any extent is drawn with the same disabled frames as a disabled bar, even
    // though the component itself is still enabled. An upside-down range (50 to 10) counts as
    // empty too.
    const Case cases[] = {
        {"normal", true, 0, 100, 60, 63, 66, true},
        {"disabled", false, 0, 100, 62, 65, 67, false},
        {"an empty range", true, 40, 40, 62, 65, 67, false},
        {"a range upside down", true, 50, 10, 62, 65, 67, false},
    };
    for (const Case& c : cases) {
        CScrollBar* b = bar(20, 30, 100, 16);
        b->minimum = c.minimum;
        b->maximum = c.maximum;
        b->setEnabled(c.enabled);
        theme_.clear();
        b->redraw();
        EXPECT_EQ(theme_.pixel(20 + 3, 30 + 8), static_cast<std::uint32_t>(c.decArrow)) << c.what;
        // Column 99 is the last one of the bar, so this also proves that the increasing arrow ends
        // exactly at the right edge.
        EXPECT_EQ(theme_.pixel(20 + 99, 30 + 8), static_cast<std::uint32_t>(c.incArrow)) << c.what;
        // Row 0 lies above the thumb, which starts at row 2, so the track shows here whether or
        // not there is a thumb.
        EXPECT_EQ(theme_.pixel(20 + 30, 30 + 0), static_cast<std::uint32_t>(c.track)) << c.what;
        EXPECT_EQ(columnsOf(80, 30 + 5, 20, 120).empty(), !c.thumb) << c.what;
        delete b;
    }
}

TEST_F(ScrollBarsTest, SetValueClampsAndTellsOnlyAChange) {
    CScrollBar* b = bar(20, 30, 100, 16);
    // A fresh bar runs from 0 to 100 and stands at 50, so 150 is held to 100 and counts as one
    // change.
    b->setValue(150);
    EXPECT_EQ(b->value, 100.0f);
    EXPECT_EQ(log_.from, std::vector<CComponent*>({b}));
    b->setValue(100);
    // 300 is clamped before it is compared: it becomes 100, which the bar already has, and no
    // notice follows.
    b->setValue(300);
    EXPECT_EQ(log_.from.size(), 1u) << "no change, no 'valu'";
    b->setValue(-20);
    EXPECT_EQ(b->value, 0.0f);
    EXPECT_EQ(log_.from.size(), 2u);
    b->value = 49.9f;
    EXPECT_EQ(b->getValue(), 49);
    // -0.5 separates truncation from rounding down, which would give -1.
    b->value = -0.5f;
    EXPECT_EQ(b->getValue(), 0) << "toward zero";
}

TEST_F(ScrollBarsTest, ASizeIsRaisedToTheArrowsAndTheThumbAlongTheBar) {
    struct Case {
        int w, h;
        int expectW, expectH;
    };
    // The longer side decides the direction, and a square counts as vertical. Along the bar the
    // least length is 16 + 16 + 10 = 42, across it 16: 30 x 5 becomes 42 x 16, while 5 x 5 becomes
    // 16 x 42.
    for (const Case& c : {Case{30, 5, 42, 16}, Case{5, 5, 16, 42}, Case{200, 20, 200, 20}, Case{8, 30, 16, 42}}) {
        CScrollBar b;
        b.setSize(c.w, c.h);
        int w = 0, h = 0;
        b.getSize(w, h);
        EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({c.expectW, c.expectH})) << c.w << " x " << c.h;
    }
}

TEST_F(ScrollBarsTest, AHeldArrowStepsEveryFrameUntilTheButtonGoesUp) {
    CScrollBar* b = bar(20, 30, 100, 16);
    // The pointer is moved before the press. Column 10 of the bar lies in the decreasing arrow,
    // which covers columns 0 to 15.
    uitesting::move(20 + 10, 35);
    uitesting::press(20 + 10, 35);
    EXPECT_EQ(shown(b, 3, 8), 61) << "the decreasing arrow shows it is held";
    // Each idle call is one frame and one step of 1, so three of them take the value from 50 to
    // 47, with a notice for each step.
    for (int i = 0; i < 3; ++i) holder_.idle();
    EXPECT_EQ(b->value, 47.0f);
    EXPECT_EQ(log_.from.size(), 3u);
    uitesting::release(20 + 10, 35);
    // One more frame after the release shows that the stepping has really stopped.
    holder_.idle();
    EXPECT_EQ(b->value, 47.0f);
    EXPECT_EQ(shown(b, 3, 8), 60);

    uitesting::press(20 + 95, 35);
    holder_.idle();
    EXPECT_EQ(b->value, 48.0f) << "the increasing arrow";
    EXPECT_EQ(shown(b, 99, 8), 64);
    // Released over a disabled component, which hears nothing: the arrow lets go all the same.
    CScrollBar* off = bar(20, 100, 100, 16);
    off->setEnabled(false);
    uitesting::move(50, 105);
    uitesting::release(50, 105);
    // Two frames would bring the value to 50 if the arrow were still held.
    holder_.idle();
    holder_.idle();
    EXPECT_EQ(b->value, 48.0f);
}

TEST_F(ScrollBarsTest, ATrackClickPagesOrJumpsAndTheThumbDrags) {
    struct Case {
        const char* what;
        float pageStep;
        int q;       // along the bar
        int dragTo;  // -1: no drag
        float expected;
    };
    // The thumb covers columns 45 to 54 at value 50. With a page step a click beside it moves by
    // that step; with a step of 0 the value is taken from the pointer, (q - 21) / 58 of the range.
    // A drag keeps the distance to the centre: pressed at 53, 3 right of the centre, and moved to
    // 40, the centre goes to 37, which is 16 / 58 of the range.
    const Case cases[] = {
        {"page right of the thumb", 10, 70, -1, 60},
        {"page left of the thumb", 10, 30, -1, 40},
        {"jump to the pointer", 0, 79, -1, 100},
        {"jump near the end of the travel", 0, 78, -1, 100.0f * 57 / 58},
        {"jump to the start of the travel", 0, 21, -1, 0},
        {"drag the thumb by its centre", 0, 50, 79, 100},
        {"drag the thumb off centre", 0, 53, 40, 0 + 100.0f * (40 - 3 - 21) / 58},
    };
    for (const Case& c : cases) {
        log_.from.clear();
        CScrollBar* b = bar(20, 30, 100, 16);
        b->pageStep = c.pageStep;
        uitesting::move(20 + c.q, 35);
        uitesting::press(20 + c.q, 35);
        if (c.dragTo >= 0) {
            // The look at the surface comes between press and move, while the thumb is held but
            // has not yet left column 50.
            EXPECT_EQ(shown(b, 50, 5), 81) << c.what << ": the thumb shows the drag";
            uitesting::move(20 + c.dragTo, 35);
        }
        uitesting::release(20 + (c.dragTo >= 0 ? c.dragTo : c.q), 35);
        EXPECT_FLOAT_EQ(b->value, c.expected) << c.what;
        EXPECT_EQ(b->dragging, 0) << c.what;
        delete b;
    }
}

TEST_F(ScrollBarsTest, ASliderMapsItsWholeLengthWithHalfTheThumbOutsideAtTheEnds) {
    struct Case {
        float minimum, maximum, value;
        int thumbLeft;  // in the slider; the thumb is 10 wide
    };
    // An empty range puts the thumb at the start.
    for (const Case& c : {Case{0, 100, 0, -5}, Case{0, 100, 50, 95}, Case{0, 100, 100, 195}, Case{30, 30, 30, -5}}) {
        CSlider* s = add(new CSlider, 40, 20, 200, 16);
        s->minimum = c.minimum;
        s->maximum = c.maximum;
        s->value = c.value;
        theme_.clear();
        s->redraw();
        // The whole width of the holder is searched, because the thumb may begin at column 35,
        // left of the slider's own edge at 40.
        const std::vector<int> thumb = columnsOf(80, 20 + 6, 0, 300);
        ASSERT_EQ(thumb.size(), 10u) << c.value;
        EXPECT_EQ(thumb.front(), 40 + c.thumbLeft) << c.value;
        // The 4-high track in the middle of the 12-high thumb covers rows 4 to 7. Column 150 is
        // clear of the thumb in all the cases.
        EXPECT_EQ(theme_.pixel(40 + 150, 20 + 5), 87u) << "the track is centred on the thumb's height";
        delete s;
    }
}

TEST_F(ScrollBarsTest, SliderTicksStandBelowTheThumbAtTheirIntervals) {
    CSlider* s = add(new CSlider, 40, 20, 200, 16);
    // The range of 100 over 200 pixels gives 2 pixels a unit: large ticks stand 20 pixels apart
    // and small ones 10.
    s->largeInterval = 10;
    s->smallInterval = 5;
    s->showLargeTicks = s->showSmallTicks = 1;
    theme_.clear();
    s->redraw();
    std::vector<int> large, small;
    // Large ticks include the one at the far end (t = 200); the small ones stop before it, so the
    // two loops end differently.
    for (int t = 0; t <= 200; t += 20) large.push_back(40 + t);
    for (int t = 0; t < 200; t += 10) small.push_back(40 + t);
    // Ticks start below the 12-high thumb; the small ones (2 high) are drawn over the large.
    EXPECT_EQ(columnsOf(90, 20 + 12 + 3, 0, 300), large);
    EXPECT_EQ(columnsOf(91, 20 + 12, 0, 300), small);
    s->largeInterval = 200;
    s->showSmallTicks = 0;
    theme_.clear();
    s->redraw();
    EXPECT_TRUE(columnsOf(90, 20 + 12 + 3, 0, 300).empty()) << "a range smaller than the interval has none";
    s->largeInterval = 1;
    // Over a range of a billion an interval of 1 would mean a billion ticks on 200 pixels.
    s->maximum = 1e9f;
    theme_.clear();
    s->redraw();
    EXPECT_TRUE(columnsOf(90, 20 + 12 + 3, 0, 300).empty()) << "ticks closer than a pixel: none";
}

TEST_F(ScrollBarsTest, SnappingTruncatesTowardZero) {
    struct Case {
        float value, snapped;
    };
    // The results are multiples of 5, reached as if half a step were added and the sum cut toward
    // zero: 12.5 gives 15 / 5 = 3 and so 15, while -8 gives -5.5 / 5 = -1.1 and so -5, although
    // -10 is nearer.
    for (const Case& c : {Case{12.4f, 10}, Case{12.5f, 15}, Case{-3, 0}, Case{-8, -5}, Case{100, 100}}) {
        CSlider s;
        s.minimum = -50;
        s.maximum = 100;
        s.snap = 1;
        s.value = c.value;
        // The field was set directly, so valueChanged is called by hand; it is what applies the
        // snapping.
        s.valueChanged();
        EXPECT_EQ(s.value, c.snapped) << c.value;
    }
}

TEST_F(ScrollBarsTest, TheValueLabelShowsTheValueThroughAUsableFormatOnly) {
    const std::string longText(300, 'x');
    struct Case {
        const char* format;
        std::string text;
    };
    // A format may use up to three plain floating conversions, which receive the value, the
    // maximum and the minimum in that order. Anything else (other types, a star or positional
    // width, a fourth conversion, a lone percent sign) falls back to the whole number.
    const Case cases[] = {
        {nullptr, "50"},
        {"", "50"},
        {"%.1f of %.0f from %.0f", "50.3 of 100 from -10"},
        {"%%%.0f%%", "%50%"},
        {"%-6.2lf|", "50.30 |"},
        {"%s", "50"},
        {"%d", "50"},
        {"%n", "50"},
        {"%*f", "50"},
        {"%1$f", "50"},
        {"%Lf", "50"},
        {"%f %f %f %f", "50"},
        {"%.1000f", "50"},
        {"%", "50"},
        {"100%", "50"},
    };
    for (const Case& c : cases) {
        CSlider s;
        s.minimum = -10;
        s.value = 50.3f;
        ScrollValueProbe probe;
        // Here the format comes before the label, so attaching the label must fill it at once. The
        // slider after the loop does it the other way round, and setText must refresh the label.
        s.setText(c.format);
        s.setValueLabel(&probe);
        EXPECT_EQ(probe.text, c.text) << (c.format ? c.format : "null");
        EXPECT_EQ(probe.number, 50);
        EXPECT_EQ(textOf(&s), c.format ? c.format : "") << "the format is kept as given";
    }
    CSlider s;
    ScrollValueProbe probe;
    s.setValueLabel(&probe);
    s.setText((longText + "%.0f").c_str());
    EXPECT_EQ(probe.text, std::string(255, 'x')) << "cut to the buffer";
}

TEST_F(ScrollBarsTest, ASliderForgetsAValueLabelThatIsGone) {
    CSlider* s = add(new CSlider, 40, 20, 200, 16);
    auto* probe = new ScrollValueProbe;
    s->setValueLabel(probe);
    delete probe;
    s->setValue(20);
    EXPECT_EQ(s->valueLabel.get(), nullptr);
    // The log is not emptied on the way, so the count covers attaching the label as well as
    // setting the value.
    EXPECT_EQ(log_.from.size(), 2u);
}

// A template may name the slider itself, or a slider that shows this one, as its value label.
TEST_F(ScrollBarsTest, ASliderShowingItselfOrItsOwnLabelStopsAfterOneRound) {
    CSlider* self = add(new CSlider, 40, 20, 200, 16);
    self->setValueLabel(self);
    self->setValue(30);
    self->setText("%.1f");
    EXPECT_EQ(self->getValue(), 30);
    CSlider* a = add(new CSlider, 40, 40, 200, 16);
    CSlider* b = add(new CSlider, 40, 60, 200, 16);
    a->setValueLabel(b);
    b->setValueLabel(a);
    // Nothing is asserted for this pair: the test passes by coming back from the call instead of
    // going round the two labels for ever.
    a->setValue(40);  // ends: each slider updates its label once
}

TEST_F(ScrollBarsTest, AScrollAreaShowsThePlaceholderUnderItsArtwork) {
    // The placeholder is shared by the whole program. It is freed first so that the area has to
    // load the file written here, and again at the end so that later tests do not meet this
    // picture.
    placeholderBitmap.freePackedBitmap();
    pbmfiles::writePbm("ui/icons/plachold.pbm", pbmfiles::solid(6, 5, 95));
    CScrollArea* area = add(new CScrollArea, 50, 60, 40, 30);
    theme_.clear();
    area->redraw();
    EXPECT_EQ(theme_.pixel(50 + 1, 60 + 0), 93u) << "the artwork over it";
    EXPECT_EQ(theme_.pixel(50 + 4, 60 + 2), 95u);
    // Column 6 is the first one to the right of the 6-wide placeholder, so the bare surface shows.
    EXPECT_EQ(theme_.pixel(50 + 6, 60 + 2), static_cast<std::uint32_t>(kInkOther));
    placeholderBitmap.freePackedBitmap();
}

// The program's own theme gives the bars, sliders and progress bars their frames.
TEST(ScrollBarsSampleTheme, TheDefaultThemeHasEveryFrameOfTheBarsAndTheirIcon) {
    ScopedWidgetTheme theme("");
    ASSERT_TRUE(theme.loadProgramTheme());
    // The call returns the pieces that lack frames, so comparing with an empty list makes a
    // failure name them.
    EXPECT_EQ(ScopedWidgetTheme::piecesLackingFrames({
                  {"Scrollbar", "LEFT", 3},
                  {"Scrollbar", "RIGHT", 3},
                  {"Scrollbar", "TOP", 3},
                  {"Scrollbar", "BOTTOM", 3},
                  {"Scrollbar", "HTHUMB", 3},
                  {"Scrollbar", "VTHUMB", 3},
                  {"Scrollbar", "BACK", 2},
                  {"Scrollbar", "ALTBACK", 2},
                  {"Slider", "HTHUMB", 3},
                  {"Slider", "VTHUMB", 3},
                  {"Slider", "BACK", 2},
                  {"Slider", "ALTBACK", 2},
                  {"Slider", "HLTICK", 1},
                  {"Slider", "HSTICK", 1},
                  {"Slider", "VLTICK", 1},
                  {"Slider", "VSTICK", 1},
                  {"Progress", "ALTBACK", 1},
                  {"Progress", "INDBACK", 4},
              }),
              std::vector<std::string>());
    for (const char* widget : {"ScrollArea", "Gauge", "Marquee", "HorizMarquee"}) {
        CComponent component;
        component.applyTheme(widget, CThemeManager::kDefaultTheme);
        EXPECT_NE(component.themeData, nullptr) << widget;
    }
    CScrollBar smallest;
    // A square wish makes the bar vertical, so the length of 44 is 16 + 16 + 12 down the bar.
    smallest.setSize(1, 1);
    EXPECT_EQ(std::vector<int>({smallest.width, smallest.height}), std::vector<int>({16, 44}))
        << "two 16-px arrows and a 12-px thumb";
    CProgressIndicator progress;
    EXPECT_EQ(progress.frameRate, 10);
    EXPECT_NE(progress.barFrame, nullptr);
    placeholderBitmap.freePackedBitmap();
    CPBGGauge gauge;
    gauge.redraw();
    // The placeholder was freed just before, so its size can only come from the gauge's redraw.
    EXPECT_EQ(std::vector<int>({placeholderBitmap.width, placeholderBitmap.height}), std::vector<int>({32, 32}));
    placeholderBitmap.freePackedBitmap();
}

}  // namespace
