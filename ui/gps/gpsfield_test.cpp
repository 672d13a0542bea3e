/*
 * Checks how the text and blink fields of a receiver page edit their characters, lay themselves
 * out, answer the mouse, send events and draw. A test makes a field and then usually a bench,
 * which gives it a recording receiver, a parent page and a simulated world with a pointer. The
 * cell that gets edited follows the world's pointer, while presses, drags and clicks come in as
 * notices, so mouse tests set both. Drawing tests mark single ink pixels in a made-up font and
 * read them back from a mapped frame.
 */
#include "ui/gps/gpsfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ui/gps/testing/gps_testing.h"
#include "ui/gps/kln89gps.h"
#include "core/sim/testing/situation_testing.h"
#include "engine/testing/draw_state.h"
#include "support/testing/fatal_testing.h"

namespace {
// A receiver that keeps the events its fields send.
class CRecordingGPS : public CKLN89GPSRadio {
public:
    // Keeps the codes in the order of arrival, so a test can check both that an event came and how
    // many did.
    void command(std::int32_t control) override { events.push_back(control); }
    std::vector<std::int32_t> events;
};

SMouseNotice mouseAt(std::uint32_t event, std::uint32_t buttons, int px, int py, int clicks = 0) {
    SMouseNotice notice;
    notice.set(nullptr, event, 0.0f, buttons, px, py, clicks);
    return notice;
}

// A field of three cells on the large display at cell (1, 2) of a page at the screen's corner.
struct FieldBench {
    // The field belongs to the test and has to be made before the bench, which keeps a reference
    // to it. On the large display cell (1, 2) puts it at x = 2 * 14 = 28 and y = 18.
    explicit FieldBench(CGPSPageField& f) : field(f) {
        page.setOwner(&gps);
        page.setPosition(0, 0);
        page.setSize(322, 78);
        field.setOwner(&gps);
        field.setLength(3);
        field.setCell(1, 2);
        page.addChild(&field);
    }
    // The bench goes before the field does, so the page has to let go of the field here while both
    // still exist.
    ~FieldBench() { page.removeChild(&field); }
    // Cells are 14 pixels wide here, so this suits the large display. Cell 1 gives an offset of
    // 19, inside that cell's 14 to 27.
    void pointAt(int cell) {
        world.world().mouseX = field.absX() + cell * 14 + 5;
        world.world().mouseY = field.absY() + 4;
    }
    CRecordingGPS gps;
    ScopedSituation world;
    CGPSContainerField page;
    CGPSPageField& field;
};
}  // namespace

TEST(GPSPageField, StepsTheCharacterUnderThePointerThroughItsSet) {
    struct Case {
        int kind;
        char before;
        bool forward;
        char after;
    };
    // Read together, the cases fix the order of each set and its wrap. Kind 3 runs through the
    // digits and goes from '9' back to '0'. Kind 2 joins letters and digits, 'Z' to '0' and '9' to
    // 'A'. Kind 0 puts a space and then '-' between '9' and 'A', and kind 1 has '.' in the place
    // of '-'.
    const Case cases[] = {
        {2, 'Z', true, '0'},  {0, 'A', false, '-'}, {3, '9', true, '0'},  {0, '9', true, ' '},
        {1, '9', true, ' '},  {2, '9', true, 'A'},  {0, '-', true, 'A'},  {1, '.', true, 'A'},
        {1, '.', false, ' '}, {3, '0', false, '9'}, {2, 'B', false, 'A'}, {0, ' ', true, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " '" << c.before << "'");
        CGPSStringField field;
        FieldBench bench(field);
        field.kind = c.kind;
        // The 'X' in front shows that a step leaves the neighbouring cell alone.
        const char start[] = {'X', c.before, 'X', 0};
        field.setText(start);
        bench.pointAt(1);
        if (c.forward)
            field.nextCharacter();
        else
            field.previousCharacter();
        EXPECT_EQ(field.text()[1], c.after);
        EXPECT_EQ(field.text()[0], 'X');
        EXPECT_EQ(field.cursor, 1);
        EXPECT_EQ(field.hover, 1);
    }
}

TEST(GPSPageField, NoStepWithoutACharacterUnderThePointer) {
    CGPSStringField field;
    FieldBench bench(field);
    field.setText("ABC");
    // One pixel left of the field is already outside, so the step must change nothing and the
    // cursor must take its outside value.
    bench.world.world().mouseX = field.absX() - 1;
    field.nextCharacter();
    EXPECT_STREQ(field.text(), "ABC");
    EXPECT_EQ(field.cursor, CGPSPageField::kCursorOutside);
    EXPECT_EQ(field.hover, 0);
}

TEST(GPSPageField, TextIsCutToTheLengthAndMarkedAsSetByTheProgram) {
    CGPSStringField field;
    FieldBench bench(field);
    // The result is the number of characters kept, here 3 of 7.
    EXPECT_EQ(field.setFieldText("ABCDEFG"), 3);
    EXPECT_STREQ(field.text(), "ABC");
    EXPECT_EQ(field.cursor, CGPSPageField::kCursorSetByProgram);
    // A shorter text is padded with spaces to the field's length, but the result still counts just
    // the one character given.
    EXPECT_EQ(field.setFieldText("Q"), 1);
    EXPECT_STREQ(field.text(), "Q  ");
    // Lengths above the maximum are cut to it. The 20 characters given next then leave 15.
    field.setLength(40);
    EXPECT_EQ(field.length, CGPSPageField::kMaxLength);
    EXPECT_EQ(field.setFieldText("0123456789ABCDEFGHIJ"), 15);
    EXPECT_EQ(std::strlen(field.text()), 15u);
}

TEST(GPSPageField, LaysItselfOutOnTheCellsOfTheDisplay) {
    struct Case {
        std::int32_t mode;
        int x, y, width, height, endX;
    };
    // Cell (1, 2) is row 1, column 2. With 14 by 18 cells that gives x = 28, y = 18, width 3 * 14
    // = 42 and end 28 + 42 = 70. The small display's 7 by 9 cells halve all of these.
    const Case cases[] = {{CKLN89GPSRadio::kLargeDisplay, 28, 18, 42, 18, 70},
                          {CKLN89GPSRadio::kSmallDisplay, 14, 9, 21, 9, 35}};
    for (const Case& c : cases) {
        CGPSStringField field;
        CKLN89GPSRadio gps;
        // The size is chosen before the field meets its receiver, so the layout has to come from
        // the receiver's mode.
        gps.setDisplaySize(c.mode);
        field.setOwner(&gps);
        field.setLength(3);
        field.setCell(1, 2);
        int width = 0, height = 0;
        field.getSize(width, height);
        EXPECT_EQ(field.x, c.x);
        EXPECT_EQ(field.y, c.y);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(field.endX(), c.endX);
    }
}

TEST(GPSPageField, ANullReceiverIsFatal) {
    CGPSStringField field;
    CGPSBlinkField blink;
    CGPSContainerField group;
    // All three field classes must stop with the same message.
    EXPECT_FATAL(field.setOwner(nullptr), "ERROR: CKLN89GPSRadio *owner == NULL");
    EXPECT_FATAL(blink.setOwner(nullptr), "ERROR: CKLN89GPSRadio *owner == NULL");
    EXPECT_FATAL(group.setOwner(nullptr), "ERROR: CKLN89GPSRadio *owner == NULL");
}

TEST(GPSStringField, ButtonsStepAndAClickTellsTheReceiverEvenWhenDisabled) {
    CGPSAlphaNumField field;
    FieldBench bench(field);
    field.setText("MMM");
    bench.pointAt(2);
    // An x of 30 within the field falls in cell 2 (28 to 41), the same cell the world's pointer is
    // on.
    SMouseNotice right = mouseAt(kMouseButtonDown, kButtonRight, field.x + 30, field.y + 4);
    field.mouseNotice(right);
    SMouseNotice left = mouseAt(kMouseButtonDown, kButtonLeft, field.x + 30, field.y + 4);
    field.mouseNotice(left);
    field.mouseNotice(left);
    // A right press steps forward and a left press back: M to N, then M, then L. Presses alone
    // send no event.
    EXPECT_STREQ(field.text(), "MML");
    EXPECT_TRUE(bench.gps.events.empty());

    SMouseNotice click = mouseAt(kMouseClick, kButtonLeft, field.x + 30, field.y + 4, 1);
    field.mouseNotice(click);
    EXPECT_EQ(bench.gps.events, std::vector<std::int32_t>{kGPSFieldClick});
    // Disabling stops the editing but not the reporting: the click still adds a second event, and
    // the last notice is still stored.
    field.setEnabled(false);
    field.mouseNotice(click);
    field.mouseNotice(right);
    EXPECT_EQ(bench.gps.events.size(), 2u);
    EXPECT_STREQ(field.text(), "MML") << "a disabled field changes nothing";
    EXPECT_EQ(field.lastMouse.event, kMouseButtonDown);
}

// Held with drags arriving every 10 ms: one step at the press, one after 1.0 s, then every
// 0.4 s; once seven repeats are counted the interval halves at each repeat.
TEST(GPSStringField, AHeldButtonRepeatsAfterOneSecondThenEveryFourTenths) {
    CGPSStringField field;
    FieldBench bench(field);
    // With digits alone each step gives a different character, even across the wrap from '9' to
    // '0', so comparing with the last one catches every step.
    field.kind = 3;
    field.setText("000");
    bench.pointAt(0);
    // Each drag notice counts as one frame of this length, so 100 drags make a second.
    bench.world.world().frameSeconds = 0.01f;
    int steps = 0;
    char last = field.text()[0];
    std::vector<double> stepTimes;
    SMouseNotice down = mouseAt(kMouseButtonDown, kButtonRight, field.x + 3, field.y + 3);
    field.mouseNotice(down);
    EXPECT_EQ(field.text()[0], '1');
    last = field.text()[0];
    // The tenth repeat is due at 1.0 + 7 * 0.4 + 0.2 + 0.1 = 4.1 s, or frame 410. The limit of 500
    // ends the loop if repeats fail to come.
    for (int frame = 1; frame <= 500 && stepTimes.size() < 10; ++frame) {
        SMouseNotice drag = mouseAt(kMouseDrag, kButtonRight, field.x + 3, field.y + 3);
        field.mouseNotice(drag);
        if (field.text()[0] != last) {
            stepTimes.push_back(frame * 0.01);
            last = field.text()[0];
            ++steps;
        }
    }
    ASSERT_EQ(stepTimes.size(), 10u);
    EXPECT_NEAR(stepTimes[0], 1.0, 0.015);
    // The tolerance is one and a half frames, since a step can only be seen on a whole frame.
    for (int i = 1; i < 8; ++i) EXPECT_NEAR(stepTimes[i] - stepTimes[i - 1], 0.4, 0.015) << i;
    EXPECT_NEAR(stepTimes[8] - stepTimes[7], 0.2, 0.015) << "halved after the seventh repeat";
    EXPECT_NEAR(stepTimes[9] - stepTimes[8], 0.1, 0.015);

    // The world's pointer stays on cell 0, so it is the notice's own position, left of the field,
    // that has to stop the repeat. The 200 drags are worth 2 s.
    SMouseNotice outside = mouseAt(kMouseDrag, kButtonRight, field.x - 5, field.y + 3);
    for (int frame = 0; frame < 200; ++frame) field.mouseNotice(outside);
    EXPECT_EQ(field.text()[0], last) << "drags off the field gather no time";
}

TEST(GPSStringField, TextOperationsOfTypedIdentifiers) {
    CGPSAlphaNumSpaceHyphenField field;
    FieldBench bench(field);
    field.setLength(5);
    EXPECT_TRUE(field.isBlank());
    field.fillWithHyphens();
    EXPECT_TRUE(field.isAllHyphens());
    EXPECT_FALSE(field.isBlank());
    field.setText("K-FWX");
    // Tracking the mouse moves the cursor to cell 2 without changing a character.
    bench.pointAt(2);
    field.trackMouse();
    char out[CGPSPageField::kTextSize];
    // The cursor's own cell is included and a hyphen comes out as a space, so "K-FWX" gives "K F".
    field.textUpToCursor(out);
    EXPECT_STREQ(out, "K F");
    // The field keeps its length of 5: the cells after the cursor turn into spaces, which the
    // trimmed copy then drops, while the hyphen stays.
    field.blankAfterCursor();
    EXPECT_STREQ(field.text(), "K-F  ");
    field.trimmedText(out);
    EXPECT_STREQ(out, "K-F");
    EXPECT_FALSE(field.isAllHyphens());
}

TEST(GPSBlinkField, APressIsKeptUntilTheNextDraw) {
    CGPSBlinkField field;
    FieldBench bench(field);
    // The notice is at (0, 0), outside the field at (28, 18), and the press still counts.
    SMouseNotice down = mouseAt(kMouseButtonDown, kButtonLeft, 0, 0);
    field.mouseNotice(down);
    EXPECT_EQ(field.pressed, 1);
    // A click with the right button sends the same event as one with the left does in a text
    // field.
    SMouseNotice click = mouseAt(kMouseClick, kButtonRight, 0, 0, 1);
    field.mouseNotice(click);
    EXPECT_EQ(bench.gps.events, std::vector<std::int32_t>{kGPSFieldClick});
    field.draw();
    EXPECT_EQ(field.pressed, 0);
}

TEST(GPSBlink, OneCycleOfOnePointTwoSecondsLitForTheFirstSecond) {
    const ScopedGPSBlink blink(0.0f);
    EXPECT_TRUE(gpsBlinkOn());
    // The time runs 0.95, 1.05, 1.25. The last passes the end of the 1.2 s cycle and wraps to
    // 0.05, keeping the remainder.
    advanceGPSBlink(0.95f);
    EXPECT_TRUE(gpsBlinkOn());
    advanceGPSBlink(0.1f);
    EXPECT_FALSE(gpsBlinkOn());
    advanceGPSBlink(0.2f);
    EXPECT_TRUE(gpsBlinkOn()) << "the cycle starts again";
    EXPECT_NEAR(gpsBlinkTime(), 0.05f, 1e-5);
}

namespace {
// A font whose '_' and 'A' glyphs have one ink pixel each, at (3, 16) and (3, 3).
std::vector<std::uint8_t> markedFont() {
    // The size is 256 glyphs of 14 * 18 = 252 bytes; a shorter file would be treated as missing.
    std::vector<std::uint8_t> file(64512, 0);
    file[digitFontOffset('_', 3, 16)] = 255;
    file[digitFontOffset('A', 3, 3)] = 255;
    return file;
}
}  // namespace

TEST(GPSStringField, DrawsUnderscoresWhenBlankAndBlinksTheCursorCharacter) {
    const ScopedDigitFont font(markedFont());
    ScopedDrawState state;
    MappedFrame frame(140, 80, 32);
    CGPSStringField field;
    FieldBench bench(field);
    CDrawSurface::setColor(255, 167, 102);
    // The pixel value is read back after setting the colour, so the checks hold for the frame's
    // own format.
    const std::uint32_t bright = CDrawSurface::currentPixel();
    const int x0 = 2 * 14, y0 = 18;

    field.draw();
    for (int j = 0; j < 3; ++j) EXPECT_EQ(frame.pixel(x0 + j * 14 + 3, y0 + 16), bright) << j;

    field.setEnabled(false);
    // The frame is cleared so that the underscores of the first draw cannot be taken for those of
    // the second.
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    field.draw();
    for (int j = 0; j < 3; ++j) EXPECT_EQ(frame.pixel(x0 + j * 14 + 3, y0 + 16), 0u) << "spaces show nothing";

    field.setEnabled(true);
    field.setText("AAA");
    bench.pointAt(1);
    field.trackMouse();
    for (const bool lit : {true, false}) {
        SCOPED_TRACE(lit ? "blink on" : "blink off");
        // 0.2 s lies in the lit first second of the cycle and 1.1 s in its dark rest.
        const ScopedGPSBlink blink(lit ? 0.2f : 1.1f);
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        const MappedFrame& shown = frame;
        field.draw();
        EXPECT_EQ(shown.pixel(x0 + 3, y0 + 3), bright) << "other cells steady";
        EXPECT_EQ(shown.pixel(x0 + 14 + 3, y0 + 3) != 0, lit);
        // Row 18 is the first one below the 18-pixel cell. The underline is there in both blink
        // phases, with ink at column 1 and a gap at column 2.
        EXPECT_NE(shown.pixel(x0 + 14 + 1, y0 + 18), 0u) << "the cursor cell is underlined";
        EXPECT_EQ(shown.pixel(x0 + 14 + 2, y0 + 18), 0u) << "the underline is dotted on the large display";
    }
}

TEST(GPSBlinkField, BlinksWhenHoveredOrWholeAndShowsSteadyOtherwise) {
    struct Case {
        const char* name;
        bool enabled, pointerOver, blinkAll, blinkOn;
        bool shown, underlined;
    };
    // Hovering blinks the text and underlines it, and the underline stays in the dark phase. The
    // blink-all flag blinks without an underline. A disabled field ignores the pointer and shows
    // steady text.
    const Case cases[] = {
        {"plain", true, false, false, false, true, false},
        {"hovered, lit", true, true, false, true, true, true},
        {"hovered, dark", true, true, false, false, false, true},
        {"blink all, dark", true, false, true, false, false, false},
        {"blink all, lit", true, false, true, true, true, false},
        {"disabled, hovered, dark", false, true, false, false, true, false},
    };
    const ScopedDigitFont font(markedFont());
    ScopedDrawState state;
    MappedFrame frame(140, 80, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGPSBlinkField field;
        FieldBench bench(field);
        field.setText("AAA");
        field.setEnabled(c.enabled);
        field.blinkAll = c.blinkAll;
        // Without hovering the pointer goes to x = 300, far right of the field's end at 70.
        if (c.pointerOver)
            bench.pointAt(0);
        else
            bench.world.world().mouseX = 300;
        const ScopedGPSBlink blink(c.blinkOn ? 0.5f : 1.15f);
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        field.draw();
        EXPECT_EQ(frame.pixel(2 * 14 + 3, 18 + 3) != 0, c.shown);
        // The pixel tested is under the third cell while the pointer is on the first, so the
        // underline must run along the whole field.
        EXPECT_EQ(frame.pixel(2 * 14 + 14 * 2 + 1, 2 * 18) != 0, c.underlined);
    }
}
