/*
 * Tests the receiver's start pages by setting the page time, drawing a page on a fresh frame and
 * reading back its text or counting inked pixels. The bench holds a complete receiver, so an event
 * sent by a page really changes the current page, and the tests follow the sequence from power-on
 * to the first normal page. Sounds go to a recorder in place of the sound engine, and the blink
 * phase is fixed so that blinking text is either lit or dark by choice. On the large display a
 * cell is 14 by 18 pixels.
 */
#include "ui/gps/gpsstartpages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ui/gps/gpsunits.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundhandles.h"

namespace {
// Keeps the names of the sounds started.
class CStartSounds : public CSoundHandleEngine {
public:
    // Installs itself as the sound engine for its lifetime and puts the former one back when
    // destroyed, so recorders have to be destroyed in the reverse order of their making.
    CStartSounds() : previous_(soundHandleEngine()) { setSoundHandleEngine(this); }
    ~CStartSounds() override { setSoundHandleEngine(previous_); }
    std::int32_t playSound(const char* name, CWorldObject*, int, int) override {
        played.emplace_back(name);
        return 1;
    }
    void addSoundFlags(std::int32_t, std::int32_t) override {}
    int isSoundPlaying(std::int32_t) override { return 0; }
    void stopSound(std::int32_t) override {}
    std::vector<std::string> played;

private:
    CSoundHandleEngine* previous_;
};

// A receiver bound and started on the large display, drawing into a frame of its size.
struct StartBench {
    StartBench() {
        gps.setActive(1);  // the radio has power
        gps.initialiseUnit();
    }
    // Shows the page at the page time and draws it on a fresh frame.
    void drawAt(CGPSPage& page, float seconds) {
        // A page already current is not shown again, so several draws in a row belong to one
        // showing and cannot mark a second ping.
        if (gps.currentPage != &page) gps.showPage(&page);
        // Set after showPage, so that nothing done while showing the page can change the time
        // under test.
        gps.pageTime = seconds;
        // Lets the old frame go before the new one exists; the assignment alone would destroy it
        // after the new one was built.
        frame.reset();
        // 322 pixels are the 23 columns of 14 pixels each.
        frame = std::make_unique<MappedFrame>(322, 78, 32);
        gps.CContainer::updateClip();  // the page's surface on the new frame
        page.draw();
    }
    std::string row(int r, int column, int count) const { return gpsRowText(*frame, r, column, count); }
    // Inked pixels on the top line of the page in one cell column.
    int bandInk(int column) const { return gpsInkCount(*frame, column * 14, 0, column * 14 + 14, 18); }

    // The receiver is declared after the font, draw state, world, blink and sounds, so it is
    // destroyed before them.
    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedSituation world;
    ScopedGPSBlink blink{0.0f};
    CStartSounds sounds;
    CKLN89GPSRadio gps;
    std::unique_ptr<MappedFrame> frame;
};
}  // namespace

TEST(GPSPowerOnPage, BandsSpreadOutwardsAndTheLettersGrowFromTheCentre) {
    struct Case {
        float seconds;
        std::vector<int> bands;
    };
    // The times sit on both sides of the phase changes at 0.25 and 0.5 s. At 1.0 s k is 1, giving
    // columns 8 to 10 and 12 to 14, and 1.1 s still gives the same; at 3.0 s k is 9 and the groups
    // are at the edges.
    const Case cases[] = {
        {0.1f, {11}},
        {0.3f, {10, 11, 12}},
        {0.6f, {9, 10, 11, 12, 13}},  // k = 0: the two groups share column 11
        {1.0f, {8, 9, 10, 12, 13, 14}},
        {1.1f, {8, 9, 10, 12, 13, 14}},
        {3.0f, {0, 1, 2, 20, 21, 22}},
    };
    StartBench bench;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        bench.drawAt(bench.gps.powerOnPage, c.seconds);
        for (int column = 0; column < 23; ++column) {
            const bool band = std::find(c.bands.begin(), c.bands.end(), column) != c.bands.end();
            // On the large display a band inks every second pixel: 7 across the cell and 9 down
            // its 18 lines. Only the top row is counted, which the letters in rows 1 to 3 never
            // touch.
            EXPECT_EQ(bench.bandInk(column), band ? 7 * 9 : 0) << "column " << column;
        }
    }

    // Column 11 can be read at these times because the bands have just left it. At exactly 1.0 s
    // the first letters are not due yet, as the page time must be past the mark.
    bench.drawAt(bench.gps.powerOnPage, 1.0f);
    EXPECT_EQ(bench.row(1, 11, 1), " ");
    EXPECT_EQ(bench.row(2, 11, 1), " ");
    bench.drawAt(bench.gps.powerOnPage, 1.1f);
    EXPECT_EQ(bench.row(1, 11, 1), "D");
    EXPECT_EQ(bench.row(2, 11, 1), "L");
    bench.drawAt(bench.gps.powerOnPage, 3.0f);
    EXPECT_EQ(bench.row(1, 8, 11), "BENDIX/KING");
    EXPECT_EQ(bench.row(2, 8, 8), "  KLN 89");
    EXPECT_EQ(bench.row(3, 8, 7), "    GPS");
}

TEST(GPSPowerOnPage, OnTheSmallDisplayBandsAreSolidAndStopTwoPixelsAboveTheBottom) {
    StartBench bench;
    bench.gps.setDisplaySize(CKLN89GPSRadio::kSmallDisplay);
    bench.drawAt(bench.gps.powerOnPage, 0.1f);
    // Small cells are 7 pixels wide and the bands have no gaps, so the count is the full area: 7
    // by 39 - 2 = 37 lines.
    EXPECT_EQ(gpsInkCount(*bench.frame, 11 * 7, 0, 12 * 7, 39), 7 * 37);
    // These two counts cover the rest of the frame's height on either side of the band, so ink
    // outside the small display's area would show up too.
    EXPECT_EQ(gpsInkCount(*bench.frame, 0, 0, 11 * 7, 78), 0);
    EXPECT_EQ(gpsInkCount(*bench.frame, 12 * 7, 0, 322, 78), 0);
}

TEST(GPSPowerOnPage, PingsOnceAndMovesToTheSelfTestAtTheEndOrOnEnter) {
    StartBench bench;
    bench.gps.showPage(&bench.gps.powerOnPage);
    bench.drawAt(bench.gps.powerOnPage, 0.0f);
    // The second draw belongs to the same showing and must not start the sound again.
    bench.drawAt(bench.gps.powerOnPage, 0.1f);
    EXPECT_EQ(bench.sounds.played, std::vector<std::string>{"gpsping.wav"});

    bench.drawAt(bench.gps.powerOnPage, 16.9f);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.powerOnPage);
    bench.drawAt(bench.gps.powerOnPage, 17.0f);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.selfTestPage);
    EXPECT_EQ(bench.gps.pageTime, 0.0f);
    EXPECT_EQ(bench.gps.powerOnPage.done, 0) << "the next power-on plays again";

    // This showing is left by enter before anything is drawn, so its ping never starts. That is
    // why the count at the end is two and not three.
    bench.gps.showPage(&bench.gps.powerOnPage);
    bench.gps.pageTime = 2.0f;
    bench.gps.command(CKLN89GPSRadio::kEnterButton);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.selfTestPage);
    EXPECT_EQ(bench.gps.status, 1);

    // Two presses switch the unit off and on again, which brings back the power-on page.
    bench.gps.command(CKLN89GPSRadio::kPowerSwitch);
    bench.gps.command(CKLN89GPSRadio::kPowerSwitch);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.powerOnPage);
    bench.drawAt(bench.gps.powerOnPage, 0.1f);
    EXPECT_EQ(bench.bandInk(11), 7 * 9) << "the animation starts again";
    EXPECT_EQ(bench.sounds.played.size(), 2u);
}

TEST(GPSSelfTestPage, LeavesAtSevenSecondsOrOnEnterBefore) {
    StartBench bench;
    CGPSPageSelfTest& page = bench.gps.selfTestPage;
    bench.drawAt(page, 2.0f);
    EXPECT_EQ(bench.row(0, 0, 23), "KLN 89    GPS    ORS 02");
    EXPECT_EQ(bench.row(1, 1, 21), "Self-Test in Progress");
    // Five seconds of notice and two of test put 6.99 s just inside the second phase and 7.0 s at
    // its end.
    bench.drawAt(page, 6.99f);
    EXPECT_EQ(bench.row(1, 0, 23), "Baro:30.12^  Alt 1560ft");
    EXPECT_EQ(bench.row(2, 0, 21), "RMI 130^     OBS 210^");
    EXPECT_EQ(bench.row(0, 0, 6), "34.5nm");
    // The deviation display starts at column 11 of the top row. Its exact shape is not checked,
    // only that something was drawn there.
    EXPECT_GT(gpsInkCount(*bench.frame, 11 * 14, 0, 22 * 14, 18), 0) << "the course deviation display";
    EXPECT_EQ(bench.gps.currentPage, &page);
    bench.drawAt(page, 7.0f);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.initializationPage);

    bench.gps.showPage(&page);
    // Written after showPage so that enter arrives at 6.9 s, just before the page would leave by
    // itself.
    bench.gps.pageTime = 6.9f;
    bench.gps.command(CKLN89GPSRadio::kEnterButton);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.initializationPage);
}

TEST(GPSSelfTestPage, TheDistanceFollowsTheUnitsAndTheNoticeBlinks) {
    StartBench bench;
    bench.gps.distanceUnits = 1;
    bench.drawAt(bench.gps.selfTestPage, 6.0f);
    // 34.5 nautical miles times 1.852 is 63.89 kilometres, shown with one decimal.
    EXPECT_EQ(bench.row(0, 0, 6), "63.9km");
    // Overrides the bench's lit phase until the end of the test. In the dark phase the progress
    // line is blank while the heading above it stays.
    const ScopedGPSBlink dark(1.1f);
    bench.drawAt(bench.gps.selfTestPage, 1.0f);
    EXPECT_EQ(bench.row(1, 1, 21), std::string(21, ' '));
    EXPECT_EQ(bench.row(0, 0, 6), "KLN 89");
}

TEST(GPSStartPages, EnterLeadsThroughTheSequenceAndTheFuelPageEndsIt) {
    StartBench bench;
    struct Case {
        CGPSPage* page;
        CGPSPage* next;
    };
    const Case cases[] = {
        {&bench.gps.powerOnPage, &bench.gps.selfTestPage},
        {&bench.gps.selfTestPage, &bench.gps.initializationPage},
        {&bench.gps.initializationPage, &bench.gps.databasePage},
        {&bench.gps.databasePage, &bench.gps.fuelOnBoardPage},
    };
    for (const Case& c : cases) {
        bench.gps.showPage(c.page);
        // Tried on each page before enter, because a page key must leave both the page and the
        // sequence alone while the status is still 1.
        bench.gps.command(CKLN89GPSRadio::kFirstPageKey + 1);
        EXPECT_EQ(bench.gps.currentPage, c.page) << "page keys wait for the sequence";
        bench.gps.command(CKLN89GPSRadio::kEnterButton);
        EXPECT_EQ(bench.gps.currentPage, c.next);
        EXPECT_EQ(bench.gps.status, 1);
    }
    // The loop ends with the fuel page current, so this enter is the one that finishes the
    // sequence.
    bench.gps.command(CKLN89GPSRadio::kEnterButton);
    EXPECT_EQ(bench.gps.status, 4);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.aptPage);
    bench.gps.command(CKLN89GPSRadio::kFirstPageKey + 1);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.vorPage) << "page keys work from then on";
}

TEST(GPSInitializationPage, ShowsDateTimeAndPositionAndDashesWithoutADatabase) {
    StartBench bench;
    // The month comes first in setDate, while the page shows the day first.
    bench.world.world().situationTime.setDate(12, 15, 2002);
    bench.world.world().situationTime.setTime(22, 7, 0, 0);
    bench.gps.cursorOn = 0;
    CGPSPageInitialization& page = bench.gps.initializationPage;
    // Binds the page again so that its waypoint and reference are looked up under this test's
    // conditions.
    page.setOwner(&bench.gps);
    EXPECT_EQ(page.referenceAirport(), nullptr);
    bench.drawAt(page, 0.0f);
    EXPECT_EQ(bench.row(0, 0, 20), "15 DEC 2002 2207 UTC");
    EXPECT_EQ(bench.row(1, 0, 21), "WPT: -----   Ref ----");
    EXPECT_EQ(bench.row(2, 0, 21), "N  0^00.00'    ---^Fr");
    // The parts of the row meet closely: the longitude ends at column 10, the prompt takes 12 to
    // 14, the distance starts at 15 and its unit at 18.
    EXPECT_EQ(bench.row(3, 0, 20), "E  0^00.00' Ok?0  nm");
}

TEST(GPSInitializationPage, TakesTheNearestAirportAsItsReference) {
    StartBench bench;
    CNavDataManager manager;
    CNavDataManager* const previous = gDBCache;
    gDBCache = &manager;
    // Positions are given in seconds of arc, hence the factor 3600. The airport lies 0.1 degree
    // further north, which is six minutes of latitude or six nautical miles.
    const SPosition here = makePosition(47.0 * 3600.0, 8.0 * 3600.0, 0.0);
    auto* near = new CAirport;
    near->key = "XZVA";
    near->facilityId = "XZV";
    near->icaoId = "KXZV";
    near->setPosition(makePosition(47.1 * 3600.0, 8.0 * 3600.0, 0.0));  // six miles north
    near->Prepare();
    manager.airports.append(near);
    CVehicle vehicle;
    vehicle.setPosition(here);
    // The vehicle gives the receiver the position from which it searches for the nearest airport.
    bench.gps.CGPSRadio::setOwner(&vehicle);
    CGPSPageInitialization& page = bench.gps.initializationPage;
    page.setOwner(&bench.gps);
    EXPECT_EQ(page.referenceAirport(), near);
    // Binding twice with the same airport releases the old reference while the new one is held, so
    // the airport has to survive.
    page.setOwner(&bench.gps);
    EXPECT_EQ(page.referenceAirport(), near) << "the old reference let go, the new one taken";
    bench.drawAt(page, 0.0f);
    EXPECT_EQ(bench.row(1, 13, 8), "Ref KXZV") << "by its ICAO identifier";
    EXPECT_EQ(bench.row(2, 0, 11), "N 47^00.00'");
    EXPECT_EQ(bench.row(3, 0, 11), "E  8^00.00'");
    char radial[16];
    // The expected text repeats the page's own calculation, so the check of the first digit below
    // adds an independent one: from an airport due north the aircraft is on a radial near 180.
    std::snprintf(radial, sizeof radial, "%d^Fr", static_cast<int>(bench.gps.radialFrom(near->position())));
    EXPECT_EQ(bench.row(2, 15, static_cast<int>(std::strlen(radial))), radial);
    EXPECT_EQ(radial[0], '1') << "the aircraft south of its reference";
    page.setOwner(&bench.gps);
    // The manager and the vehicle are destroyed before the bench, so the receiver must let go of
    // the vehicle first. Binding once more then finds no airport, which makes the page drop its
    // reference as well.
    bench.gps.CGPSRadio::setOwner(nullptr);
    page.setOwner(&bench.gps);
    EXPECT_EQ(page.referenceAirport(), nullptr);
    // The global pointer must not outlive the local manager it points to.
    gDBCache = previous;
}

TEST(GPSStartPages, OkBlinksOverItsUnderlineWhileTheCursorIsOn) {
    struct Case {
        // A function picks the page, since each case builds its own bench and the page does not
        // exist until then.
        CGPSPage* (*page)(CKLN89GPSRadio&);
        int column, cells;
    };
    const Case cases[] = {
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.fuelOnBoardPage; }, 15, 2},
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.initializationPage; }, 12, 3},
        {[](CKLN89GPSRadio& g) -> CGPSPage* { return &g.selfTestPage; }, 19, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        StartBench bench;
        CGPSPage& page = *c.page(bench.gps);
        // The self-test page shows its prompt only between 5 and 7 s; the other two show theirs at
        // once.
        const float t = &page == &bench.gps.selfTestPage ? 6.0f : 0.0f;
        const int left = c.column * 14, y = 4 * 18;
        bench.gps.cursorOn = 0;
        bench.drawAt(page, t);
        EXPECT_EQ(bench.row(3, c.column, 3), "Ok?");
        EXPECT_EQ(gpsInkCount(*bench.frame, left, y, left + 3 * 14, y + 1), 0);
        bench.gps.cursorOn = 1;
        {
            // Drawing in the dark phase leaves the underline alone, and the frame keeps it after
            // the phase is restored at the end of the block.
            const ScopedGPSBlink dark(1.1f);
            bench.drawAt(page, t);
            EXPECT_EQ(bench.row(3, c.column, 3), "   ");
        }
        const int underline = gpsInkCount(*bench.frame, left, y, left + 3 * 14, y + 1);
        EXPECT_GT(underline, 0);
        // For the fuel page this covers the third cell, under the question mark, which must stay
        // without a line. For the three-cell prompts the range is empty and the count is 0 anyway.
        EXPECT_EQ(gpsInkCount(*bench.frame, left + c.cells * 14, y, left + 3 * 14, y + 1), 0)
            << c.cells << " cells underlined";
    }
}

TEST(GPSFuelOnBoardPage, ShowsTheFuelInTheReceiversUnitsWithItsUnitsField) {
    StartBench bench;
    CGPSPageFuelOnBoard& page = bench.gps.fuelOnBoardPage;
    EXPECT_EQ(page.fuelUnitsField.getParent(), &page);
    EXPECT_EQ(page.fuelUnitsField.row, 1);
    // Directly after the four digits, which take columns 9 to 12 of the same row.
    EXPECT_EQ(page.fuelUnitsField.column, 13);
    bench.gps.cursorOn = 0;
    bench.drawAt(page, 0.0f);
    EXPECT_EQ(bench.row(0, 5, 13), "Total Fuel OB");
    EXPECT_EQ(bench.row(1, 9, 4), "0000") << "no fuel computer: 0";
    EXPECT_EQ(bench.row(2, 5, 5), "Full?");
}
