/*
 * Checks how labels wrap, load and place their text, and how the other passive widgets size and
 * draw themselves. The fixture loads a small theme with a font and provides a container 200 by 100
 * for the widgets that are drawn. Wrapping and measuring are checked through the widgets' fields.
 * Drawing is checked by clearing the frame, redrawing one widget and reading pixels relative to
 * its absolute position, while line placement is recorded by a label that draws no text.
 */
#include "ui/toolkit/labels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ui/toolkit/testing/widget_theme.h"

namespace {

class LabelsTest : public ::testing::Test {
protected:
    LabelsTest()
        : theme_("WIDGET Label\nWIDGETEND\nWIDGET Picture\nBITMAP BACK UI\\Themes\\p\\pic.PBM\nWIDGETEND\n"
                 "WIDGET Groupbox\nCOLOR BORDER 64 64 64\nCOLOR BACK 192 192 192\nIGNORE_BITMAP_BACKGROUND\n"
                 "WIDGETEND\n") {
        // Written before the load because the theme names this file. The picture test relies on
        // its size of 4 by 3 and its colour 9.
        ScopedWidgetTheme::piece("pic.PBM", 4, 3, {9});
        EXPECT_TRUE(theme_.load());
        holder_.addTo(nullptr, makeTag("hold"));
        holder_.setBounds(0, 0, 200, 100);
    }
    // Breaks of the text wrapped at the width.
    std::vector<int> breaksOf(const std::string& text, int width) {
        CLabel label;
        label.setFont(&theme_.font);
        // Wrapping has to be on before the calls below, since setting the field does not wrap by
        // itself; the breaks returned are those made by setLabel.
        label.wrap = 1;
        label.setSize(width, 20);
        label.setLabel(text.c_str());
        return std::vector<int>(label.lineBreaks, label.lineBreaks + label.lineBreakCount);
    }
    int widthOf(const char* text) {
        // Text is measured with the current drawing font, so the theme's font is selected first.
        setDrawFont(&theme_.font);
        return CDrawSurface::textWidth(text);
    }

    // Declared before the container, so it is destroyed after it and the theme outlives the
    // container.
    ScopedWidgetTheme theme_;
    CContainer holder_;
};

TEST_F(LabelsTest, WrappingBreaksAtSpacesLineEndsAndOverlongWords) {
    ASSERT_GT(widthOf("abc"), 0) << "the sample font did not load";
    // Far more line ends than a label keeps breaks for; the final x makes the last newline one
    // that would be examined.
    const std::string many = std::string(3000, '\n') + "x";
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::vector<int> breaks;
    };
    // The widths come from the font itself, so the cases do not depend on particular glyph sizes.
    // In the first, the text before offset 4 is exactly as wide as the label, which already counts
    // as full, and the break falls after the space.
    const Case cases[] = {
        {"two words at the width of the first and its space", "abc def", widthOf("abc "), {4}},
        {"one character never wraps", "W", 1, {}},
        {"a newline then a carriage return make one break", "ab\n\rcd", 1000, {2}},
        {"a carriage return alone breaks at it", "ab\rcd", 1000, {2}},
        {"the last character is never examined", "ab\n", 1000, {}},
        {"an overlong word keeps the character that made it too wide", "aaaaaaaa", widthOf("aa") + 1, {3, 6}},
        {"a character wider than the label still gets a line", "WWWW", 1, {1, 2}},
        {"a break at 0 moves to 1", "abc", 0, {1}},
        {"wrapping stops at 1024 breaks", many, 1000, std::vector<int>(1024)},
    };
    for (const Case& c : cases) {
        std::vector<int> expected = c.breaks;
        // One break falls on each newline, so the expected offsets count up from 0.
        if (c.text == many)
            for (int i = 0; i < 1024; ++i) expected[i] = i;
        EXPECT_EQ(breaksOf(c.text, c.width), expected) << c.what;
    }
}

TEST_F(LabelsTest, ALabelKeepsNoBreaksWithoutWrapAndRewrapsOnEveryChange) {
    CLabel label;
    label.setFont(&theme_.font);
    label.setSize(widthOf("abc "), 20);
    label.setLabel("abc def");
    EXPECT_EQ(label.lineBreakCount, 0) << "wrap is off";
    label.wrap = 1;
    // One pixel more than "abc " lets the space fit. The line becomes too wide with the d, and the
    // break goes back to just after the space.
    label.setSize(widthOf("abc ") + 1, 20);
    EXPECT_EQ(label.lineBreakCount, 1) << "a new size wraps again";
    label.setSize(1000, 20);
    EXPECT_EQ(label.lineBreakCount, 0);
    EXPECT_EQ(textOf(&label), "abc def");
    EXPECT_STREQ(label.getName(), "Label");
}

TEST_F(LabelsTest, LabelFilesDropTheEndMarkAndAnUnfinishedLastLineAndStopAtTheirBuffer) {
    struct Case {
        const char* what;
        std::string file;
        std::string text;
    };
    // A line with its newline is 1000 characters, one full read. After 127 of them 1000 bytes of
    // the buffer are left, and the last read takes 999 characters and the terminator, for 127999
    // in all.
    const std::string longLine(999, 'y');
    std::string huge;
    while (huge.size() < 200000) huge += longLine + "\n";
    // The case with a NUL gives its length of 18, because a plain C string would end at that byte.
    const Case cases[] = {
        {"an unfinished last line is lost", "one\ntwo", "one\n"},
        {"every finished line is kept", "one\ntwo\n", "one\ntwo\n"},
        {"[END] and what follows are not shown", "one\n[END] of text\nthree\n", "one\n"},
        {"a NUL byte is skipped and its line keeps its end", std::string("one\n[EN\0xx\nD] two\n", 18),
         "one\n[ENxx\nD] two\n"},
        {"a file longer than the buffer stops at it", huge,
         huge.substr(0, CLabel::kTextFileBuffer - 1)},
    };
    for (const Case& c : cases) {
        // Binary mode writes the line ends and the NUL exactly as they are listed.
        std::ofstream("words.txt", std::ios::binary) << c.file;
        CLabel label;
        label.loadTextFile("words.txt");
        EXPECT_EQ(std::string(label.text), c.text) << c.what;
    }
    CLabel missing;
    missing.setLabel("before");
    missing.loadTextFile("nowhere.txt");
    EXPECT_EQ(std::string(missing.text), "") << "a file that does not open leaves the label empty";
}

TEST_F(LabelsTest, ALineSpansItsContainerAndABoxKeepsItsSize) {
    auto* line = new CLine;
    auto* box = new CBox;
    // Sized before it is added, so a container that changed the size would show up below.
    box->setSize(30, 20);
    holder_.addChild(line);
    holder_.addChild(box);
    int w = 0, h = 0;
    line->getSize(w, h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({200, 1}));
    box->getSize(w, h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({30, 20}));
}

TEST_F(LabelsTest, APictureShowsTheFrameOfItsSetAndIgnoresFramesItLacks) {
    auto* picture = new CPicture;
    holder_.addChild(picture);
    picture->setPosition(10, 10);
    int w = 0, h = 0;
    picture->getSize(w, h);
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({4, 3})) << "sized to the theme's picture";
    // Clears the frame first, so the value read can come from this redraw alone, and reads one
    // pixel in from the corner.
    auto shown = [&] {
        theme_.clear();
        picture->redraw();
        return static_cast<int>(theme_.pixel(picture->absX() + 1, picture->absY() + 1));
    };
    EXPECT_EQ(shown(), 9) << "the theme's art before a load";
    // Each frame is one solid colour, so a single pixel tells which frame is shown. The mixed case
    // of the extension exercises the comparison that ignores case.
    pbmfiles::writePbg("art/frames.pBg", {pbmfiles::solid(4, 3, 30), pbmfiles::solid(4, 3, 31), pbmfiles::solid(4, 3, 32)});
    picture->load("frames.pBg");
    EXPECT_EQ(shown(), 30) << "a set in any case of its extension shows frame 0";
    picture->setFrame(2);
    EXPECT_EQ(shown(), 32);
    picture->setFrame(3);
    EXPECT_EQ(shown(), 32) << "a frame past the set's count is ignored";
    picture->setFrame(-1);
    EXPECT_EQ(shown(), 32);
}

TEST_F(LabelsTest, AGroupBoxTitleKeepsSixtyThreeCharactersAndAnEmptyOneClosesTheFrame) {
    CGroupBox box;
    // Longer than the title's 64 bytes, so it has to be cut to leave room for the terminator.
    const std::string title(100, 't');
    box.setTitle(title.c_str());
    EXPECT_EQ(textOf(&box), title.substr(0, 63));
    box.setText("Speed");
    EXPECT_EQ(textOf(&box), "Speed");

    // Entries 11 and 12 get the BORDER and BACK colours of the fixture's theme, so the two can be
    // told apart by pixel value.
    theme_.ink(11, 64, 64, 64);
    theme_.ink(12, 192, 192, 192);
    auto* group = new CGroupBox;
    holder_.addChild(group);
    group->setBounds(20, 20, 60, 50);
    theme_.clear();
    group->redraw();
    // The bounds run from 20, 20 to 60, 50, so the box is 40 by 30: its right edge is at x 39 and
    // its bottom edge at y 29.
    const int left = group->absX(), top = group->absY();
    const int border = 11, back = 12;
    EXPECT_EQ(static_cast<int>(theme_.pixel(left + 20, top)), border) << "the top edge at y 0";
    EXPECT_EQ(static_cast<int>(theme_.pixel(left, top + 15)), border);
    EXPECT_EQ(static_cast<int>(theme_.pixel(left + 39, top + 15)), border);
    EXPECT_EQ(static_cast<int>(theme_.pixel(left + 20, top + 29)), border);
    EXPECT_EQ(static_cast<int>(theme_.pixel(left + 20, top + 15)), back);
}

// A label that notes where each line goes instead of drawing it.
class LineNotingLabel : public CLabel {
public:
    // The line is copied into a string at once, since draw puts the character under the terminator
    // back as soon as this returns.
    void drawLineAligned(const char* line, int atY) override { lines.push_back({line, atY}); }
    std::vector<std::pair<std::string, int>> lines;
};

TEST_F(LabelsTest, LinesAreDrawnFromTheBreaksInABlockPlacedByTheAlignment) {
    using Lines = std::vector<std::pair<std::string, int>>;
    setDrawFont(&theme_.font);
    const int l = CDrawSurface::fontHeight();
    struct Case {
        const char* what;
        const char* text;
        std::uint32_t align;
        Lines lines;
    };
    // The expected positions are built from the font height l in a label 100 high. The carriage
    // return stays at the head of its line, while the newline is dropped.
    const Case cases[] = {
        {"at the top", "ab\ncd", 1, {{"ab", 0}, {"cd", l}}},
        {"centred: a block of 2 lines around the middle", "ab\ncd", 0x40, {{"ab", 50 - l}, {"cd", 50}}},
        {"at the bottom", "ab\ncd", 0x20, {{"ab", 100 - 2 * l}, {"cd", 100 - l}}},
        {"a line after a lone carriage return starts with it", "ab\rcd", 1, {{"ab", 0}, {"\rcd", l}}},
        {"a newline and a carriage return end one line", "ab\n\rcd", 1, {{"ab", 0}, {"\rcd", l}}},
    };
    for (const Case& c : cases) {
        LineNotingLabel label;
        label.setFont(&theme_.font);
        label.wrap = 1;
        label.align = c.align;
        // Wide enough that the lines break at line ends and not at the width.
        label.setSize(150, 100);
        label.setLabel(c.text);
        label.redraw();
        EXPECT_EQ(label.lines, c.lines) << c.what;
    }
}

TEST_F(LabelsTest, ABorderAreaMeasuresItsLabelWithRoomAround) {
    setDrawFont(&theme_.font);
    const int fuel = CDrawSurface::textWidth("Fuel");
    CBorderArea area("Label");
    area.setFont(&theme_.font);
    struct Case {
        const char* label;
        bool measure;
        int width;
    };
    const Case cases[] = {{"Fuel", true, fuel + 8}, {"", true, 0}, {"Fuel", false, 0}, {nullptr, true, 0}};
    for (const Case& c : cases) {
        // Reset for each case, so one that does not measure shows 0 and not the width left by the
        // case before.
        area.setLabelWidth(0);
        area.setLabel(c.label, c.measure);
        EXPECT_EQ(area.labelWidth, c.width) << (c.label ? c.label : "null") << " " << c.measure;
    }
    EXPECT_EQ(area.label, nullptr) << "a null or empty text leaves no label";
    // Set without measuring, so the width checked below can come only from setFont.
    area.setLabel("Fuel", false);
    area.setFont(&theme_.font);
    EXPECT_EQ(area.labelWidth, fuel + 8) << "a new font measures the label again";
}

TEST_F(LabelsTest, ALineWithoutArtIsStrokedAlongItsDirectionAsThickAsSet) {
    theme_.ink(11, 64, 64, 64);
    auto* line = new CLine;
    holder_.addChild(line);
    // Set after the line joins the container, which makes it 200 by 1; the diagonals need a square
    // to cross.
    line->setSize(10, 10);
    line->setPosition(20, 20);
    // Matches the colour given to entry 11 above, so the stroke can be found by that value.
    line->borderColour[0] = line->borderColour[1] = line->borderColour[2] = 64;
    struct Case {
        int direction, thickness;
        std::vector<std::pair<int, int>> inked, clear;
    };
    // The clear points lie just beside the stroke: a vertical line of thickness 2 fills columns 0
    // and 1 and must leave column 2 alone.
    const Case cases[] = {
        {0, 1, {{0, 0}, {9, 0}}, {{0, 1}}},
        {1, 2, {{0, 0}, {1, 9}}, {{2, 5}}},
        {2, 1, {{0, 0}, {5, 5}}, {{0, 5}, {6, 5}}},
        {3, 1, {{0, 9}, {9, 0}}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        line->direction = c.direction;
        line->thickness = c.thickness;
        theme_.clear();
        line->redraw();
        for (auto [x, y] : c.inked)
            EXPECT_EQ(static_cast<int>(theme_.pixel(line->absX() + x, line->absY() + y)), 11)
                << c.direction << " at " << x << "," << y;
        for (auto [x, y] : c.clear)
            EXPECT_NE(static_cast<int>(theme_.pixel(line->absX() + x, line->absY() + y)), 11)
                << c.direction << " at " << x << "," << y;
    }
}

}  // namespace
