/*
 * Drives the DIRECT TO, duplicate-list and message pages of one receiver over a small navigation
 * database and checks which page comes up, what is drawn and which waypoint becomes active. A test
 * shows a page, sends it events through the page's own handler or the receiver's command, then
 * reads the state left behind. Typed identifiers lead to a confirming page, the duplicate list or
 * a no-match box, while an offered waypoint can go direct at once. Tests that read pixels set up a
 * digit font, a draw state and a mapped frame before drawing, and count in cells of 14 by 18
 * pixels.
 */
#include "ui/gps/gpsdirectpages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/navdb/testing/navdb_fixture.h"
#include "engine/testing/draw_state.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_testing.h"

namespace {
const SPosition kDirectXZVA = makePosition(36000.0, -360000.0, 0);
const SPosition kDirectZLV1 = makePosition(36600.0, -360000.0, 0);
// The two ZLV positions must differ, as a position is all that tells the tests which of the two
// VORs was chosen.
const SPosition kDirectZLV2 = makePosition(37200.0, -361000.0, 0);
const SPosition kDirectABCAirport = makePosition(38000.0, -362000.0, 0);
const SPosition kDirectABCVor = makePosition(39000.0, -362000.0, 0);

// The type decides which search finds the record: 1 is used for the VORs here and 8 for the NDB.
DBRecord directNavaid(const char* key, const char* id, const char* name, std::int32_t type, const SPosition& p) {
    return NavDBTest::navaid(key, id, name, type, p.latitude, p.longitude.value);
}

// An airport has two identifier fields, and the tests fill one and leave the other empty: XZVA is
// found by its aica text and ABC by its afaa text, so both lookups are exercised.
DBRecord directAirport(const char* key, const char* faa, const char* icao, const char* name, const SPosition& p) {
    const SDBSchema& s = airportSchema();
    DBRecord r = NavDBTest::airport(key, "USA", p.latitude, p.longitude.value);
    setRecordText(s, r, "afaa", faa);
    setRecordText(s, r, "aica", icao);
    setRecordText(s, r, "anam", name);
    return r;
}

// A powered receiver showing its NAV page, over a database where "ABC" is an airport and a
// VOR, "ZLV" two VORs and "NDQ" an NDB.
class GPSDirectPages : public NavDBTest {
protected:
    // The records are written before the receiver is initialised, so they are in place for
    // whatever it looks up. The NAV page is shown last and is therefore the page that a later page
    // was reached from.
    GPSDirectPages() {
        writeDb(airportSchema(), {directAirport("A1", "", "XZVA", "XENIA VALLEY", kDirectXZVA),
                                  directAirport("A2", "ABC", "", "ABBOTT CITY", kDirectABCAirport)});
        writeDb(navaidSchema(), {directNavaid("N1", "ZLV", "ZELVA ONE", 1, kDirectZLV1),
                                 directNavaid("N2", "ZLV", "ZELTA TWO", 1, kDirectZLV2),
                                 directNavaid("N3", "ABC", "ABC VOR", 1, kDirectABCVor),
                                 directNavaid("N4", "NDQ", "NODQ", 8, kDirectZLV1)});
        gps.setState(1);
        gps.initialiseUnit();
        gps.setStatus(4);
        gps.showPage(&gps.navPage);
    }

    // The DIRECT TO page with a typed identifier, as if reached from the NAV page.
    void typeIdentifier(const char* identifier) {
        // The clear follows the showing, so a waypoint the page may have taken over on opening is
        // dropped and the text counts as typed, not as offered. Turned round, a test could go
        // direct where it expects a confirming page.
        gps.showPage(&direct());
        direct().clearDirectTo();
        direct().identifierField.setFieldText(identifier);
    }

    CGPSPageDIRECTTO& direct() { return gps.directToPage; }
    // The field pads its text with spaces to its full length, so the padding is trimmed before
    // comparing. The buffer has the field's full text size because trimmedText copies all of it.
    std::string directIdentifier() {
        char text[CGPSPageField::kTextSize];
        direct().identifierField.trimmedText(text);
        return text;
    }
    CKLN89GPSRadio gps;
};
}  // namespace

// ABC is both an airport and a VOR and must open the airport page, which fixes the search order.
// The lower-case row shows that case does not matter for a match.
TEST_F(GPSDirectPages, AnIdentifierResolvesToTheFirstKindThatHasIt) {
    struct Case {
        const char* identifier;
        CGPSPage* (*page)(CKLN89GPSRadio&);
    };
    const Case cases[] = {
        {"ABC", [](CKLN89GPSRadio& g) -> CGPSPage* { return &g.aptPage; }},
        {"XZVA", [](CKLN89GPSRadio& g) -> CGPSPage* { return &g.aptPage; }},
        {"NDQ", [](CKLN89GPSRadio& g) -> CGPSPage* { return &g.ndbPage; }},
        {"abc", [](CKLN89GPSRadio& g) -> CGPSPage* { return &g.aptPage; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        typeIdentifier(c.identifier);
        direct().handleEvent(kGPSEventEnter);
        EXPECT_EQ(gps.currentPage, c.page(gps));
    }
}

// Follows ZLV from the typed identifier through the list to the VOR page. The last check compares
// positions because both VORs have the same identifier.
TEST_F(GPSDirectPages, TwoVORsWithOneIdentifierOpenTheDuplicateList) {
    typeIdentifier("ZLV");
    direct().handleEvent(kGPSEventEnter);
    CGPSPageDUP& dup = gps.dupPage;
    ASSERT_EQ(gps.currentPage, &dup);
    EXPECT_EQ(dup.entryCount, 2);
    EXPECT_EQ(dup.pageType(), 19) << "it stands in for the DIRECT TO page";
    // The list's own kind is 1 for VORs, while fillDuplicates takes 7 for the same kind; the two
    // numberings must not be mixed.
    EXPECT_EQ(dup.kind, 1);

    const ScopedDigitFont font(std::vector<std::uint8_t>(64512, 0));
    ScopedDrawState state;
    MappedFrame frame(322, 80, 32);
    // The line texts are checked after a draw. Names are cut to 5 characters, so "ZELVA ONE" reads
    // ZELVA, and with two entries the third line is hidden.
    dup.draw();
    EXPECT_EQ(gps.cursorOn, 1);
    EXPECT_STREQ(dup.lineFields[0].text(), " 1 VOR ZELVA?");
    EXPECT_STREQ(dup.lineFields[1].text(), " 2 VOR ZELTA?");
    EXPECT_TRUE(dup.lineFields[1].isVisible());
    EXPECT_FALSE(dup.lineFields[2].isVisible());

    SMouseNotice click;
    click.set(&dup.lineFields[1], kMouseClick, 0.0f, kButtonLeft, 0, 0, 1);
    dup.mouseNotice(click);
    EXPECT_EQ(gps.currentPage, &gps.vorPage);
    ASSERT_NE(gps.vorPage.shown(), nullptr);
    EXPECT_TRUE(gps.vorPage.shown()->position.equals(kDirectZLV2)) << "the second VOR";
}

// Runs four searches on one page without resetting it, so results left from an earlier search
// would show up in a later count. ABC exists as a VOR too, yet the airport search must count 1,
// and a search without a match must leave the entry list empty.
TEST_F(GPSDirectPages, ADuplicateSearchForAirportsAfterVORsCountsOnlyAirports) {
    CGPSPageDUP& dup = gps.dupPage;
    dup.fillDuplicates("ABC", 7);
    EXPECT_EQ(dup.entryCount, 1);
    dup.fillDuplicates("ZLV", 7);
    EXPECT_EQ(dup.entryCount, 2);
    dup.fillDuplicates("ABC", 6);
    EXPECT_EQ(dup.entryCount, 1);
    EXPECT_EQ(dup.kind, 0);
    ASSERT_NE(dup.entries.first(), nullptr);
    EXPECT_STREQ(dup.entries.first()->shortName.text(), "ABBOT");
    dup.fillDuplicates("QQQ", 8);
    EXPECT_EQ(dup.entryCount, 0);
    EXPECT_EQ(dup.entries.count(), 0u);
}

// Compares two offered waypoints: ABC, which an airport shares, still asks for confirmation, while
// ZLV, which no airport has, goes direct without passing through the duplicate list although two
// VORs have it.
TEST_F(GPSDirectPages, TheOfferedWaypointGoesDirectFromItsOwnPage) {
    gps.showPage(&gps.vorPage);
    gps.vorPage.showWaypoint("ABC", kDirectABCVor, 0);
    gps.showPage(&direct());
    direct().presetDirectTo("ABC", kDirectABCVor);
    direct().returnPageType = 7;
    EXPECT_EQ(directIdentifier(), "ABC");
    // Presetting does not count as editing; the field is filled but edited stays 0.
    EXPECT_EQ(direct().edited, 0);
    // An airport has the identifier too, but the VOR page offered its VOR: that one is taken
    // only once the airports have none, so the APT page opens for confirmation.
    direct().handleEvent(kGPSEventEnter);
    EXPECT_EQ(gps.currentPage, &gps.aptPage);

    gps.showPage(&gps.vorPage);
    gps.vorPage.showWaypoint("ZLV", kDirectZLV2, 0);
    gps.showPage(&direct());
    direct().presetDirectTo("ZLV", kDirectZLV2);
    direct().handleEvent(kGPSEventEnter);
    EXPECT_EQ(gps.currentPage, &gps.navPage);
    EXPECT_STREQ(gps.activeWaypoint.name.text(), "ZLV");
    // The offered position picks the VOR here: the second ZLV is flown to, not the first one in
    // the database.
    EXPECT_TRUE(gps.activeWaypoint.position.equals(kDirectZLV2));
}

// Goes through the receiver's command instead of calling presetDirectTo, so the hand-over of the
// waypoint from the APT page is tested as well.
TEST_F(GPSDirectPages, TheDirectToButtonThenEnterOnTheAPTPageGoesDirectAtOnce) {
    gps.showPage(&gps.aptPage);
    gps.aptPage.showWaypoint("XZVA", kDirectXZVA, 0);
    gps.command(kGPSEventDirectTo);
    ASSERT_EQ(gps.currentPage, &direct());
    EXPECT_EQ(directIdentifier(), "XZVA");
    gps.command(kGPSEventEnter);
    EXPECT_EQ(gps.currentPage, &gps.navPage);
    EXPECT_STREQ(gps.activeWaypoint.name.text(), "XZVA");

    // Typed on a cleared page, the same identifier asks the APT page to confirm.
    typeIdentifier("XZVA");
    direct().handleEvent(kGPSEventEnter);
    EXPECT_EQ(gps.currentPage, &gps.aptPage);
}

// Enter on the page that confirms the typed waypoint flies direct to it from the present
// position: the receiver leaves "no guidance" for direct-to, with a leg to steer, and the NAV
// and ACT pages show the waypoint.
TEST_F(GPSDirectPages, ConfirmingATypedWaypointFliesDirectToItFromThePresentPosition) {
    struct Case {
        const char* identifier;
        CGPSPage* (*page)(CKLN89GPSRadio&);
        // This is the active waypoint's numbering, 1 for an airport and 3 for an NDB, which
        // differs from both numberings of the duplicate page.
        std::int32_t kind;
        SPosition position;
    };
    const Case cases[] = {
        {"XZVA", [](CKLN89GPSRadio& g) -> CGPSPage* { return &g.aptPage; }, 1, kDirectXZVA},
        {"NDQ", [](CKLN89GPSRadio& g) -> CGPSPage* { return &g.ndbPage; }, 3, kDirectZLV1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // The mode and sub-page are set to other values in each round, because the round before
        // leaves direct-to and sub-page 1 behind and the checks below would pass without any
        // change.
        gps.setNavigationMode(CKLN89GPSRadio::kNoGuidance);
        gps.navPage.currentSubPage = 3;
        typeIdentifier(c.identifier);
        direct().handleEvent(kGPSEventEnter);
        ASSERT_EQ(gps.currentPage, c.page(gps)) << "the waypoint's page asks for confirmation";
        gps.command(kGPSEventEnter);
        EXPECT_EQ(gps.currentPage, &gps.navPage);
        EXPECT_EQ(gps.navPage.currentSubPage, 1);
        EXPECT_EQ(gps.navigationMode, CKLN89GPSRadio::kDirectTo);
        EXPECT_STREQ(gps.activeWaypoint.name.text(), c.identifier);
        EXPECT_EQ(gps.activeWaypoint.kind, c.kind);
        EXPECT_TRUE(gps.activeWaypoint.position.equals(c.position));
        EXPECT_EQ(gps.origin.kind, CKLN89GPSRadio::kPresentPosition);
        ASSERT_NE(gps.activeLeg(), nullptr) << "a leg to steer";

        const ScopedDigitFont font(std::vector<std::uint8_t>(64512, 0));
        ScopedDrawState state;
        MappedFrame frame(322, 80, 32);
        gps.showPage(&gps.actPage);
        gps.actPage.draw();
        EXPECT_NE(gps.actPage.waypointPage, nullptr) << "the ACT page shows the active waypoint";
    }
}

// The timer counts up from 0 after a failed search and the box shows while it is below
// failureShowTime. After 3.9 s the box is still there; 0.2 s more makes 4.1 and it is gone.
TEST_F(GPSDirectPages, AnUnknownIdentifierShowsTheBoxForFourSeconds) {
    typeIdentifier("QQQQ");
    direct().handleEvent(kGPSEventPageShown);
    // Before any failure the timer must already be at or past its limit, or the box would show on
    // a page that was just opened.
    EXPECT_GE(direct().failureTime, direct().failureShowTime);
    direct().handleEvent(kGPSEventEnter);
    EXPECT_EQ(gps.currentPage, &direct());
    EXPECT_EQ(direct().failureTime, 0.0f);
    const ScopedDigitFont font(std::vector<std::uint8_t>(64512, 0));
    ScopedDrawState state;
    MappedFrame frame(322, 80, 32);
    direct().update(3.9f);
    gps.drawAt(0, 0);
    EXPECT_NE(frame.pixel(1, 2 * 18 + 1), 0u) << "the NoSuch Wpt box";
    direct().update(0.2f);
    // The frame is wiped so that pixels from the first draw can't be taken for a box drawn by the
    // second.
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    gps.drawAt(0, 0);
    EXPECT_EQ(frame.pixel(1, 2 * 18 + 1) & 0xffffffu, 0u) << "gone after 4 s";
}

// One event does two things depending on the field: with text it blanks the identifier and marks
// it edited, and on a blank field it goes back to the page shown before, here the CAL page.
TEST_F(GPSDirectPages, ClearEmptiesTheIdentifierThenReturns) {
    gps.showPage(&gps.calPage);
    gps.showPage(&direct());
    direct().presetDirectTo("XZVA", kDirectXZVA);
    direct().handleEvent(kGPSEventClear);
    EXPECT_TRUE(direct().identifierField.isBlank());
    EXPECT_EQ(direct().edited, 1);
    EXPECT_EQ(gps.currentPage, &direct());
    direct().handleEvent(kGPSEventClear);
    EXPECT_EQ(gps.currentPage, &gps.calPage);
}

TEST_F(GPSDirectPages, EnterOnABlankIdentifierShowsTheNAVPage) {
    typeIdentifier("");
    direct().handleEvent(kGPSEventEnter);
    EXPECT_EQ(gps.currentPage, &gps.navPage);
    EXPECT_EQ(gps.navPage.currentSubPage, 1);
    EXPECT_EQ(gps.navigationMode, CKLN89GPSRadio::kNoGuidance) << "no flight plan";
}

// The list shows three lines, so the last start is the count less 3: 10 entries stop at 7, where
// entries 7 to 9 fill the screen. Lists of 2 or 0 entries stay at 0 instead of going negative.
TEST_F(GPSDirectPages, TheDuplicateListScrollsWithinItsEntries) {
    struct Case {
        std::int32_t count, first, code, after;
    };
    const Case cases[] = {
        {10, 0, kGPSEventKnobRight, 1}, {10, 6, kGPSEventKnobRight, 7}, {10, 7, kGPSEventKnobRight, 7},
        {5, 0, kGPSEventKnobRight, 2},  {2, 0, kGPSEventKnobRight, 0},  {0, 0, kGPSEventKnobRight, 0},
        {10, 1, kGPSEventKnobLeft, 0},  {10, 0, kGPSEventKnobLeft, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " entries from " << c.first << " event " << c.code);
        // Only the count and the start are set, without real entries, since the knob events are
        // judged by these two numbers alone.
        gps.dupPage.entryCount = c.count;
        gps.dupPage.firstShownEntry = c.first;
        gps.dupPage.handleEvent(c.code);
        EXPECT_EQ(gps.dupPage.firstShownEntry, c.after);
    }
}

// The identifier must not come back with the page, or Enter would lead straight into the same list
// again.
TEST_F(GPSDirectPages, ClearOnTheDuplicateListGoesBackToAnEmptyDirectTo) {
    typeIdentifier("ZLV");
    direct().handleEvent(kGPSEventEnter);
    ASSERT_EQ(gps.currentPage, &gps.dupPage);
    gps.dupPage.handleEvent(kGPSEventClear);
    EXPECT_EQ(gps.currentPage, &direct());
    EXPECT_TRUE(direct().identifierField.isBlank());
}

TEST_F(GPSDirectPages, ANewReceiverHasNoMessages) {
    CGPSPageMSG& msg = gps.msgPage;
    gps.showPage(&gps.calPage);
    gps.showPage(&msg);
    EXPECT_EQ(msg.messages.count(), 0u);
    EXPECT_EQ(msg.selectedMessage, -1);
    EXPECT_EQ(gps.messagePending(), 0);
    std::vector<std::uint8_t> file(64512, 0);
    // In a font that is otherwise zero, one lit point in the N glyph makes the pixel check below
    // answer a single question: is there an N at row 1, column 7?
    file[digitFontOffset('N', 2, 2)] = 255;
    const ScopedDigitFont font(file);
    ScopedDrawState state;
    MappedFrame frame(322, 80, 32);
    gps.drawAt(0, 0);
    EXPECT_NE(frame.pixel(7 * 14 + 2, 18 + 2), 0u) << "\"No Message\" at row 1, column 7";

    msg.handleEvent(kGPSEventMessage);
    EXPECT_EQ(gps.currentPage, &gps.calPage) << "the MSG button leaves an empty message page";
    // With one message in the list the same button no longer leaves the page, so the exit depends
    // on the list being empty.
    msg.messages.append(new CGPSMessage{"A", "B", "C", "D"});
    gps.showPage(&msg);
    msg.handleEvent(kGPSEventMessage);
    EXPECT_EQ(gps.currentPage, &msg);
}

// Follows the identifier through three looks: flashing inverse while preset, marked as edited
// after a click, and underscores without the arrow once cleared.
TEST_F(GPSDirectPages, APresetIdentifierFlashesUntilItIsEdited) {
    std::vector<std::uint8_t> file(64512, 0);
    // The arrow and underscore glyphs get lit points at different offsets, (2, 2) and (3, 3), so
    // that one can't be mistaken for the other.
    file[digitFontOffset('{', 2, 2)] = 255;
    file[digitFontOffset('_', 3, 3)] = 255;
    const ScopedDigitFont font(file);
    ScopedDrawState state;
    MappedFrame frame(322, 80, 32);
    gps.showPage(&direct());
    direct().presetDirectTo("XZVA", kDirectXZVA);
    for (const bool lit : {true, false}) {
        SCOPED_TRACE(lit ? "blink on" : "blink off");
        // The blink is lit below 1.0 s of its 1.2 s cycle, so 0.2 falls in the lit part and 1.1 in
        // the dark part.
        const ScopedGPSBlink blink(lit ? 0.2f : 1.1f);
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        gps.drawAt(0, 0);
        EXPECT_EQ(direct().identifierField.inverse, lit ? 1 : 0);
        EXPECT_EQ(direct().identifierField.blinkAll, lit ? 1 : 0);
        EXPECT_EQ(frame.pixel(2, 2 * 18 + 2) != 0, lit) << "\"{|\" blinks at row 2";
    }
    SMouseNotice click;
    click.set(&direct().identifierField, kMouseClick, 0.0f, kButtonLeft, 0, 0, 1);
    direct().mouseNotice(click);
    EXPECT_EQ(direct().edited, 1) << "a click on the identifier starts an edit";
    direct().clearDirectTo();
    // The blink is set to its lit part again, so a missing arrow below is due to the blank
    // identifier and not to the dark phase.
    const ScopedGPSBlink blink(0.2f);
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    gps.drawAt(0, 0);
    EXPECT_EQ(direct().identifierField.inverse, 0);
    EXPECT_NE(frame.pixel(11 * 14 + 3, 2 * 18 + 3), 0u) << "an empty identifier shows underscores";
    EXPECT_EQ(frame.pixel(2, 2 * 18 + 2), 0u) << "no arrow without an identifier";
}
