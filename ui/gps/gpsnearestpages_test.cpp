/*
 * Exercises the nearest menu on a real receiver, with airports and navaids placed due north of the
 * aircraft at chosen distances. The fixture puts its own data manager in the global cache, and the
 * tests add records, click a choice and check the current page, its search text or the pixels
 * drawn. Clicks go straight to the menu page, so they also reach choices that are not its
 * children.
 */
#include "ui/gps/gpsnearestpages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/navdb/navaid.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"

namespace {

// Coordinates are in seconds of arc, so 47 degrees becomes 169200.
const SPosition kNrstHere = makePosition(47.0 * 3600.0, 8.0 * 3600.0, 0.0);

SPosition nrstNorth(double feet) {
    SPosition p;
    // A full turn is the same course as zero, due north, so only the distance varies between test
    // waypoints.
    p.setFromCourseDistance(kNrstHere, feet, 2 * M_PI);
    return p;
}

// A powered receiver on a vehicle over a navigation set held in memory.
class GPSNearestPageTest : public ::testing::Test {
protected:
    // The cache is swapped before the receiver is initialised, and the vehicle is placed before it
    // becomes the receiver's owner, so searches start from kNrstHere.
    GPSNearestPageTest() {
        previous_ = gDBCache;
        gDBCache = &manager;
        vehicle.setPosition(kNrstHere);
        gps.setActive(1);
        gps.initialiseUnit();
        gps.CGPSRadio::setOwner(&vehicle);
        gps.setStatus(4);
        gps.showPage(&gps.nrstPage);
    }
    // Runs before the members are destroyed, so the global never points at a dead manager.
    ~GPSNearestPageTest() override { gDBCache = previous_; }

    void addAirport(const char* icao, double feetNorth, float length, std::int32_t surface) {
        auto* a = new CAirport;
        a->key = icao;
        a->icaoId = icao;
        // Skips the first letter: "XZGR" gives the facility "ZGR".
        a->facilityId = icao + 1;
        a->setPosition(nrstNorth(feetNorth));
        auto* r = new CRunway(a);
        r->length = length;
        r->width = 100;
        r->surfaceType = surface;
        a->addRunway(r);
        // The only runway is both best and longest, and both are set before Prepare runs.
        a->bestRunway = a->longestRunway = r;
        a->Prepare();
        manager.airports.append(a);
    }
    // The tests use type 1 for a VOR and 8 for an NDB. The key is the identifier plus "K", so
    // "NDA" is stored under "NDAK".
    void addNavaid(const char* id, std::int32_t type, double feetNorth) {
        const SPosition p = nrstNorth(feetNorth);
        const DBRecord r = NavDBTest::navaid(std::string(id) + "K", id, id, type, p.latitude, p.longitude.value);
        manager.navaids.append(new CNavaid(r.data()));
    }
    void click(CGPSBlinkField& choice) {
        SMouseNotice notice = gpsClickOn(&choice);
        gps.nrstPage.mouseNotice(notice);
    }
    // The shaded message box under the left column's third row.
    bool boxShown() {
        // Called for its drawing alone; the returned text is ignored. The pixel tested next is at
        // y = 2 * 18 + 1 = 37, just inside the third row of 18-pixel rows.
        drawn(gps.nrstPage, 0, 0, 1);
        return frame->pixel(1, 2 * 18 + 1) != 0u;
    }
    std::string drawn(CGPSPage& page, int row, int column, int count) {
        // The old frame goes before the new one is built, so two never exist together and nothing
        // from an earlier draw can satisfy a check.
        frame.reset();
        frame = std::make_unique<MappedFrame>(322, 78, 32);
        gps.CContainer::updateClip();
        page.draw();
        return gpsRowText(*frame, row, column, count);
    }

    // Members are destroyed in reverse order, so the receiver goes before the vehicle and the
    // manager it was using.
    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedSituation world;
    ScopedGPSBlink blink{0.0f};
    CNavDataManager manager;
    CVehicle vehicle;
    CKLN89GPSRadio gps;
    std::unique_ptr<MappedFrame> frame;

private:
    CNavDataManager* previous_ = nullptr;
};

}  // namespace

TEST_F(GPSNearestPageTest, TheAirportChoiceMeetsTheSetPagesRunwayCriteria) {
    addAirport("XZGR", 3000, 5000, 0);  // grass
    addAirport("XZSH", 6000, 4900, 2);  // paved, short
    addAirport("XZVA", 9000, 5000, 2);
    struct Case {
        int length;
        int surface;  // 0 "HRD", 1 "ANY"
        const char* expected;
    };
    // At 5000 feet hard, the grass strip and the 4900-foot runway both drop out, leaving the
    // farthest airport. Accepting any surface brings back the grass strip at 3000 feet. The 4900
    // case shows that a runway exactly as long as the minimum qualifies.
    const Case cases[] = {{5000, 0, "XZVA"}, {5000, 1, "XZGR"}, {4900, 0, "XZSH"}, {1000, 1, "XZGR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The previous case left the airport page showing, so the menu has to be reopened.
        gps.showPage(&gps.nrstPage);
        gps.setPage.minimumRunwayLength.setValue(c.length);
        gps.setPage.runwaySurface.setState(c.surface);
        click(gps.nrstPage.airportChoice);
        EXPECT_EQ(gps.currentPage, &gps.aptPage);
        EXPECT_STREQ(gps.aptPage.searchText.text(), c.expected);
        EXPECT_EQ(gps.aptPage.nearestView, 1);
    }
}

TEST_F(GPSNearestPageTest, VorAndNdbChoicesOpenTheirPagesOnTheNearestOfTheirKind) {
    // The NDB is the closest navaid of all, so the VOR choice passes only if it filters by kind
    // before comparing distance; the VOR at 9000 feet checks the distance part.
    addNavaid("NDA", 8, 2000);
    addNavaid("ZLV", 1, 5000);
    addNavaid("FAR", 1, 9000);
    click(gps.nrstPage.vorChoice);
    EXPECT_EQ(gps.currentPage, &gps.vorPage);
    EXPECT_STREQ(gps.vorPage.searchText.text(), "ZLV");
    EXPECT_EQ(gps.vorPage.nearestView, 1);
    gps.showPage(&gps.nrstPage);
    click(gps.nrstPage.ndbChoice);
    EXPECT_EQ(gps.currentPage, &gps.ndbPage);
    EXPECT_STREQ(gps.ndbPage.searchText.text(), "NDA");
}

TEST_F(GPSNearestPageTest, NothingFoundShowsTheBoxForFiveSecondsAndStaysOnThePage) {
    // An NDB alone leaves the VOR search with nothing to return.
    addNavaid("NDA", 8, 2000);
    EXPECT_FALSE(boxShown()) << "no box at first";
    click(gps.nrstPage.vorChoice);
    EXPECT_EQ(gps.currentPage, &gps.nrstPage);
    EXPECT_TRUE(boxShown());
    // The timer reaches 4.9, still under 5, and the next step takes it to 5.1.
    gps.nrstPage.update(4.9f);
    EXPECT_TRUE(boxShown());
    gps.nrstPage.update(0.2f);
    EXPECT_FALSE(boxShown()) << "gone after five seconds";

    click(gps.nrstPage.airportChoice);  // no airport at all
    EXPECT_TRUE(boxShown());
    gps.nrstPage.handleEvent(kGPSEventPageChanged);
    EXPECT_FALSE(boxShown()) << "leaving the page clears it";
}

TEST_F(GPSNearestPageTest, OnlyTheThreeChoicesAreShownAndClickable) {
    EXPECT_EQ(drawn(gps.nrstPage, 0, 10, 7), "NEAREST");
    struct Choice {
        CGPSBlinkField* field;
        const char* text;
        int row, column;
        bool shown;
    };
    const Choice choices[] = {{&gps.nrstPage.airportChoice, "APT?", 1, 7, true},
                              {&gps.nrstPage.vorChoice, "VOR?", 1, 12, true},
                              {&gps.nrstPage.ndbChoice, "NDB?", 1, 17, true},
                              {&gps.nrstPage.userChoice, "USR?", 2, 7, false},
                              {&gps.nrstPage.centerChoice, "CTR?", 2, 12, false}};
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(c.field->text(), c.text);
        EXPECT_EQ(c.field->row, c.row);
        EXPECT_EQ(c.field->column, c.column);
        EXPECT_EQ(c.field->getParent() == &gps.nrstPage, c.shown);
    }
    // Nine cells from column 7 run to column 15, covering both undrawn choices, at 7 to 10 and 12
    // to 15.
    EXPECT_EQ(drawn(gps.nrstPage, 2, 7, 9), "         ");
}

TEST_F(GPSNearestPageTest, TheCentreChoiceFillsThePlaceholderCentre) {
    // Works although the choice has no parent, because click calls the page directly.
    click(gps.nrstPage.centerChoice);
    EXPECT_EQ(gps.currentPage, &gps.ctrPage);
    EXPECT_EQ(drawn(gps.ctrPage, 1, 13, 6), "  0.00");
    EXPECT_EQ(drawn(gps.ctrPage, 2, 13, 6), "100.00");
    EXPECT_EQ(drawn(gps.ctrPage, 3, 13, 6), "200.00");
    EXPECT_FALSE(gps.ctrPage.pageNumberField.isVisible());
    // The fifth frequency is filled but not drawn, so it is checked in the array: 4 * 100 MHz is
    // 400000 kHz.
    EXPECT_EQ(gps.ctrPage.centerFrequencies[4].toKHz(), 400000);
}
