/*
 * Checks what a receiver page does by itself and together with its receiver: distance text, paging
 * through sub-pages, knob events, clicks, returning to another page, and the dots drawn in the
 * left column, divider and group mark. All tests but the first build a PageBench, change public
 * fields of the page or receiver, call one method and read the fields back. The drawing tests map
 * a frame and look at single pixels; on the large display a text cell is 14 pixels wide and 18
 * high, so column * 14 and row * 18 find a cell's corner.
 */
#include "ui/gps/gpspage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/testing/draw_state.h"
#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_testing.h"

namespace {
// A page that counts its re-layouts and keeps the events the receiver hands it.
class CPagingTestPage : public CGPSPage {
public:
    std::int32_t pageType() const override { return 12; }
    // Counts calls only, so a test can tell how often paging asked for a new layout.
    void subPageChanged() override { ++layouts; }
    void handleEvent(std::int32_t code) override {
        events.push_back(code);
        // The base handler does the knob paging, so the override records the code first and then
        // passes it on.
        CGPSPage::handleEvent(code);
    }
    int layouts = 0;
    std::vector<std::int32_t> events;
};

// A receiver with power and a position, showing its NAV page, and a test page bound to it.
struct PageBench {
    // The first sub-page and the count are set before setOwner, because binding puts
    // currentSubPage at firstSubPage. With 1 and 8 the valid sub-pages are 1 to 8.
    PageBench() {
        gps.setState(1);
        gps.initialiseUnit();
        gps.setStatus(4);
        gps.showPage(&gps.navPage);
        page.firstSubPage = 1;
        page.subPageCount = 8;
        page.setOwner(&gps);
        gps.addChild(&page);
    }
    // Members are destroyed in reverse order, so page goes before gps. It has to leave the
    // receiver's children here, or gps would still hold a pointer to a destroyed page.
    ~PageBench() { gps.removeChild(&page); }
    CKLN89GPSRadio gps;
    CPagingTestPage page;
};

SMouseNotice pageClick(CComponent* target, std::uint32_t button) {
    SMouseNotice notice;
    notice.set(target, kMouseClick, 0.0f, button, 0, 0, 1);
    return notice;
}

std::string pageNumberText(const CGPSPage& page) { return page.pageNumberField.text(); }
}  // namespace

TEST(GPSPage, DistanceTextRoundsBelowAHundredAndDashesBeyondTheDisplay) {
    struct Case {
        double distance;
        const char* unit;
        const char* text;
    };
    // Below 100 there is one rounded decimal, so 99.96 reads 100.0; from 100 on the fraction is
    // dropped, so 100.9 reads 100. The number is padded to at least four characters. 9999 is still
    // shown, while 9999.5 already gives dashes.
    const Case cases[] = {
        {99.96, "nm", "100.0nm"}, {100.9, "nm", " 100nm"}, {10000.0, "nm", "--.-nm"}, {9999.0, "km", "9999km"},
        {5.04, "km", " 5.0km"},   {0.0, "", " 0.0"},       {9999.5, "nm", "--.-nm"},  {-0.04, "nm", "-0.0nm"},
    };
    for (const Case& c : cases) {
        char out[32];
        formatGPSDistance(c.distance, c.unit, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.distance;
    }
    // Filled without a terminator, so the comparison holds only if the formatter writes one
    // itself: three characters and the zero fill the four bytes.
    char shortBuffer[4] = {'x', 'x', 'x', 'x'};
    formatGPSDistance(99.96, "nm", shortBuffer, sizeof shortBuffer);
    EXPECT_STREQ(shortBuffer, "100") << "cut to the buffer";
}

TEST(GPSPage, DistanceBetweenPositionsIsInTheReceiversUnit) {
    PageBench bench;
    // makePosition takes arc-seconds, latitude first and then longitude, which is why the
    // distances below are minutes times 60.
    const SPosition here = makePosition(0, 0, 0);
    // One arc-minute of latitude is a nautical mile.
    const SPosition near = makePosition(99.96 * 60.0, 0, 0);
    // 6,000 nm along the equator is 11,112 km.
    const SPosition far = makePosition(0, 6000.0 * 60.0, 0);
    char out[32];
    bench.page.formatDistance(here, near, out, sizeof out);
    EXPECT_STREQ(out, "100.0nm");
    // The number behind the text is not rounded: the text reads 100.0 while the value stays 99.96.
    EXPECT_NEAR(bench.page.distanceInUnits(here, near), 99.96, 1e-6);
    bench.page.formatDistance(here, far, out, sizeof out);
    EXPECT_STREQ(out, "6000nm");
    // Unit 1 is kilometres. The far point fitted as 6000 nm, but its 11,112 km are past four
    // digits, so the limit applies after conversion.
    bench.gps.distanceUnits = 1;
    bench.page.formatDistance(here, near, out, sizeof out);
    EXPECT_STREQ(out, " 185km") << "99.96 nm is 185.1 km";
    bench.page.formatDistance(here, far, out, sizeof out);
    EXPECT_STREQ(out, "--.-km");
}

TEST(GPSPage, PagingWrapsAroundTheSubPagesAndShowsTheNumber) {
    PageBench bench;
    CPagingTestPage& page = bench.page;
    EXPECT_EQ(page.currentSubPage, 1) << "binding starts at the first sub-page";
    EXPECT_FALSE(page.pageNumberField.isVisible());
    page.previousSubPage();
    EXPECT_EQ(page.currentSubPage, 8);
    EXPECT_EQ(pageNumberText(page), " 8");
    page.nextSubPage();
    EXPECT_EQ(page.currentSubPage, 1);
    EXPECT_EQ(pageNumberText(page), " 1");
    // Seven steps lead from 1 to 8 without wrapping; the step after the loop is the one that
    // wraps.
    for (int i = 0; i < 7; ++i) page.nextSubPage();
    EXPECT_EQ(page.currentSubPage, 8);
    page.nextSubPage();
    EXPECT_EQ(page.currentSubPage, 1);
    // One step back, one forward, seven in the loop and one more make ten. Binding the page
    // therefore adds no layout of its own.
    EXPECT_EQ(page.layouts, 10);
}

TEST(GPSPage, KnobEventsClearTheCursorAndPageUnlessPagingIsOff) {
    struct Case {
        std::int32_t start;
        std::int32_t code;
        std::int32_t after;
        bool cursorCleared;
    };
    // A current sub-page of -1 means paging is off: the knob leaves it at -1 but still clears the
    // cursor. Enter and clear touch neither.
    const Case cases[] = {
        {4, kGPSEventKnobRight, 5, true},  {4, kGPSEventKnobLeft, 3, true}, {-1, kGPSEventKnobRight, -1, true},
        {-1, kGPSEventKnobLeft, -1, true}, {4, kGPSEventEnter, 4, false},   {4, kGPSEventClear, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " event " << c.code);
        PageBench bench;
        bench.page.currentSubPage = c.start;
        // Switched on beforehand, so that clearing it can be seen.
        bench.gps.cursorOn = 1;
        // The qualified call goes straight to the base handler, past the recording override.
        bench.page.CGPSPage::handleEvent(c.code);
        EXPECT_EQ(bench.page.currentSubPage, c.after);
        EXPECT_EQ(bench.gps.cursorOn, c.cursorCleared ? 0 : 1);
    }
}

TEST(GPSPage, APageStepTellsTheCurrentPageItsContentChanged) {
    PageBench bench;
    // The page has to be the receiver's current one to be told of the change.
    bench.gps.showPage(&bench.page);
    // Events that came from showing the page are dropped, so the comparison sees just those of the
    // step, and exactly one is expected.
    bench.page.events.clear();
    bench.page.nextSubPage();
    EXPECT_EQ(bench.page.events, std::vector<std::int32_t>{kGPSEventPageChanged});
}

TEST(GPSPage, ClicksOnThePageNumberPageBackAndForward) {
    PageBench bench;
    CPagingTestPage& page = bench.page;
    // Starting at 3 keeps the steps 3 to 2 to 4 away from both ends, so wrapping cannot hide a
    // wrong direction.
    page.currentSubPage = 3;
    SMouseNotice left = pageClick(&page.pageNumberField, kButtonLeft);
    page.mouseNotice(left);
    EXPECT_EQ(page.currentSubPage, 2);
    SMouseNotice right = pageClick(&page.pageNumberField, kButtonRight);
    page.mouseNotice(right);
    // The same notice is delivered again and steps again, so a page step does not use it up.
    page.mouseNotice(right);
    EXPECT_EQ(page.currentSubPage, 4);
    SMouseNotice elsewhere = pageClick(&page, kButtonRight);
    page.mouseNotice(elsewhere);
    EXPECT_EQ(page.currentSubPage, 4) << "a click on the page itself does not page";
}

TEST(GPSPage, ReturningSendsTheEventThatShowsThePageOfTheReturnType) {
    // The range runs past both ends of the types that send an event, and includes the gap at 19.
    for (std::int32_t type = -1; type <= 23; ++type) {
        SCOPED_TRACE(testing::Message() << "return type " << type);
        PageBench bench;
        // CAL is shown first, so a return type that sends nothing must leave CAL as the current
        // page.
        bench.gps.showPage(&bench.gps.calPage);
        bench.gps.calPage.returnPageType = type;
        bench.gps.calPage.returnToPreviousPage();
        const bool sends = (type >= 6 && type <= 18) || (type >= 20 && type <= 22);
        // Type 14 is the CAL page itself, so for that type both branches expect the same page.
        CGPSPage* expected = sends ? bench.gps.pageByType(type) : &bench.gps.calPage;
        EXPECT_EQ(bench.gps.currentPage, expected);
    }
}

namespace {
// Glyph marks that tell the page name ('X'), "*CRSR*" ('*') and the box texts ('W') apart.
std::vector<std::uint8_t> pageMarkedFont() {
    std::vector<std::uint8_t> file(64512, 0);
    // Each glyph gets one mark at its own offset inside the cell. A lit pixel at a cell's corner
    // plus (2, 2), (4, 4) or (6, 6) thus tells which of the three was drawn there.
    file[digitFontOffset('X', 2, 2)] = 255;
    file[digitFontOffset('*', 4, 4)] = 255;
    file[digitFontOffset('W', 6, 6)] = 255;
    return file;
}
}  // namespace

TEST(GPSPage, LeftColumnShowsNameNumberCursorOrTheNoPositionBox) {
    struct Case {
        const char* name;
        bool acquiring, cursorOn, takesCursor;
        bool nameShown, crsrShown, numberShown, boxShown;
    };
    // Having no position wins over the name and the number. With the cursor on, both disappear,
    // and "*CRSR*" replaces them only on a page that takes the cursor.
    const Case cases[] = {
        {"no position yet", true, false, true, false, false, false, true},
        {"plain", false, false, true, true, false, true, false},
        {"cursor on", false, true, true, false, true, false, false},
        {"cursor on, page without cursor", false, true, false, false, false, false, false},
    };
    const ScopedDigitFont font(pageMarkedFont());
    ScopedDrawState state;
    MappedFrame frame(322, 80, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageBench bench;
        CPagingTestPage& page = bench.page;
        // A timer at 0 means the receiver is still searching; a timer at the limit means it has
        // its position.
        bench.gps.acquisitionTimer = c.acquiring ? 0.0f : bench.gps.acquisitionLimit;
        bench.gps.cursorOn = c.cursorOn;
        page.takesCursor = c.takesCursor;
        // The frame outlives the bench, so marks from the case before would otherwise still be
        // lit.
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        page.draw();
        page.drawLeftColumn(page.name.text(), 1, 1);
        // Name and "*CRSR*" share the first cell of row 3, and only the mark's offset tells them
        // apart.
        EXPECT_EQ(frame.pixel(2, 3 * 18 + 2) != 0, c.nameShown);
        EXPECT_EQ(frame.pixel(4, 3 * 18 + 4) != 0, c.crsrShown);
        EXPECT_EQ(page.pageNumberField.isVisible(), c.numberShown);
        // The number text stays ready while the field is hidden; only its visibility changes.
        EXPECT_EQ(pageNumberText(page), " 1");
        EXPECT_EQ(frame.pixel(1, 2 * 18 + 1) != 0, c.boxShown) << "the box's shading";
        if (c.boxShown) {
            // "Wpt" starts in the second cell of row 3, so its W mark lies at 14 + 6 across and
            // must be dark.
            EXPECT_EQ(frame.pixel(14 + 6, 3 * 18 + 6), 0u) << "\"Wpt\" is written in black";
        }
    }
}

TEST(GPSPage, DividerAndGroupMarkSitOnTheDisplaysDotGrid) {
    struct Case {
        std::int32_t display;
        int dividerX, step, lastDividerY;
        int group, markX, markY;
    };
    // The divider runs down the middle of the seventh cell: 6 * 14 + 7 = 91 on the large display,
    // 6 * 7 + 3 = 45 on the small one. A dot step is 2 pixels on the large display and 1 on the
    // small. The mark's two lines of dots sit at the bottom: rows 74 and 76 of 78, or 37 and 38 of
    // 39.
    const Case cases[] = {
        {CKLN89GPSRadio::kLargeDisplay, 6 * 14 + 7, 2, 76, 0, 13, 78 - 4},
        {CKLN89GPSRadio::kLargeDisplay, 6 * 14 + 7, 2, 76, 10, 287, 78 - 4},
        {CKLN89GPSRadio::kSmallDisplay, 6 * 7 + 3, 1, 35, 3, 47, 39 - 2},
        {CKLN89GPSRadio::kSmallDisplay, 6 * 7 + 3, 1, 35, 9, 121, 39 - 2},
    };
    ScopedDrawState state;
    MappedFrame frame(322, 80, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "display " << c.display << " group " << c.group);
        PageBench bench;
        // The size changes after the page was bound, so the drawing has to follow the receiver's
        // present size.
        bench.gps.setDisplaySize(c.display);
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        bench.page.drawDivider();
        EXPECT_NE(frame.pixel(c.dividerX, c.step), 0u);
        EXPECT_EQ(frame.pixel(c.dividerX, 0), 0u);
        EXPECT_NE(frame.pixel(c.dividerX, c.lastDividerY), 0u);
        EXPECT_EQ(frame.pixel(c.dividerX, c.lastDividerY + 1), 0u);
        if (c.step == 2) {
            EXPECT_EQ(frame.pixel(c.dividerX, c.step + 1), 0u) << "dotted";
        }
        // The divider's dots must go, because the lit pixels are counted below.
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        bench.page.drawGroupMark(c.group);
        for (int line = 0; line < 2; ++line)
            for (int i = 0; i < 8; ++i)
                EXPECT_NE(frame.pixel(c.markX + i * c.step, c.markY + line * c.step), 0u) << line << " " << i;
        // Two lines of eight dots make 16, so nothing besides the mark may be lit.
        EXPECT_EQ(frame.lit().size(), 16u);
    }
    // Groups 0 to 10 have a mark; one below, one above and the explicit no-group value must draw
    // nothing.
    for (const int group : {-1, 11, CGPSPage::kNoGroup}) {
        PageBench bench;
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        bench.page.drawGroupMark(group);
        EXPECT_TRUE(frame.lit().empty()) << group;
    }
}

TEST(GPSPage, LeftColumnShowsTheActiveWaypointInAlternateDigitsOrDashesWithoutGuidance) {
    std::vector<std::uint8_t> file(64512, 0);
    // The alternate digits lie 80 codes above the normal ones. The alternate 6 and Z share the
    // offset (2, 2), but the distance is read on row 0 and the identifier on row 1, so they cannot
    // be confused.
    file[digitFontOffset('6' + 80, 2, 2)] = 255;
    file[digitFontOffset('6', 3, 3)] = 255;
    file[digitFontOffset('Z', 2, 2)] = 255;
    file[digitFontOffset('-', 4, 4)] = 255;
    const ScopedDigitFont font(file);
    ScopedDrawState state;
    MappedFrame frame(322, 80, 32);
    PageBench bench;
    CKLN89GPSRadio& gps = bench.gps;
    gps.activeWaypoint.name = "ZLV";
    // 60 * 60 arc-seconds are one degree of latitude, which gives the 60.0 nm expected below.
    gps.activeWaypoint.position = makePosition(60.0 * 60.0, 0, 0);
    gps.makeLeg();
    gps.navigationMode = CKLN89GPSRadio::kDirectTo;
    // The last argument asks for the identifier; the next draw passes 0 and row 1 stays dark.
    bench.page.drawLeftColumn(nullptr, -1, 1);
    EXPECT_NE(frame.pixel(2, 2), 0u) << "\"60.0nm\" starts with the alternate 6";
    EXPECT_EQ(frame.pixel(3, 3), 0u);
    EXPECT_NE(frame.pixel(2, 18 + 2), 0u) << "the identifier on row 1";
    // The flags are shared by all text drawing, so a bit left set here would change digits drawn
    // later.
    EXPECT_EQ(gpsTextFlags & kGPSTextAltDigits, 0) << "the alternate digits are for the distance only";

    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    bench.page.drawLeftColumn(nullptr, -1, 0);
    EXPECT_EQ(frame.pixel(2, 18 + 2), 0u) << "identifier not asked for";

    // A waypoint named longer than the column stops short of the divider's cell.
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    // Seven letters are one more than the six cells left of the divider, which stands in the
    // seventh.
    gps.activeWaypoint.name = "ZZZZZZZ";
    bench.page.drawLeftColumn(nullptr, -1, 1);
    EXPECT_NE(frame.pixel(5 * 14 + 2, 18 + 2), 0u) << "the sixth cell";
    EXPECT_EQ(frame.pixel(6 * 14 + 2, 18 + 2), 0u) << "no seventh";
    gps.activeWaypoint.name = "ZLV";

    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    gps.navigationMode = CKLN89GPSRadio::kNoGuidance;
    bench.page.drawLeftColumn(nullptr, -1, 1);
    EXPECT_NE(frame.pixel(4, 4), 0u) << "\"--.-nm\"";
    // Neither the alternate 6 may show on row 0 once guidance is off.
    EXPECT_EQ(frame.pixel(2, 2), 0u);
    // With no guidance the identifier row is filled with dashes too, one in each of the six cells.
    for (int column = 0; column < 6; ++column) EXPECT_NE(frame.pixel(column * 14 + 4, 18 + 4), 0u) << column;
}
