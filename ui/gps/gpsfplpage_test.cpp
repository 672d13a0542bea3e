/*
 * Checks what the flight plan page draws and how it reacts to the knob, clicks and the direct-to
 * key. Each test builds a bench whose constructor places an aircraft, attaches a plan, binds the
 * receiver and shows the page. A test then changes the plan, the receiver or the page and calls
 * draw(), which paints a fresh frame. Results are read back in two ways: as characters found in
 * the frame's cells and as the page's own state, such as its row fields, scroll offset and the
 * receiver's current page. Plan waypoints count from 1, rows from 0.
 */
#include "ui/gps/gpsfplpage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "support/testing/fatal_testing.h"

namespace {
// An aircraft at the equator with a plan of user waypoints "W1", "W2" ... one nautical mile
// apart going east from it, and its receiver on the large display.
struct PlanBench {
    // The plan is complete, with its current index set, before the receiver is bound, because
    // binding is when the receiver decides whether it has a plan to follow.
    explicit PlanBench(int count) {
        vehicle.setPosition(makePosition(0.0, 0.0, 0.0));
        plan = attachFlightPlan(vehicle);
        for (int n = 1; n <= count; ++n) {
            // Longitude is in arc-seconds and 60 of them make one nautical mile at the equator, so
            // W3 lies at 180, 3 nm east of the aircraft.
            auto* w = new CFPUserWaypoint(makePosition(0.0, 60.0 * n, 0.0));
            w->setName(StringSB(("W" + std::to_string(n)).c_str()));
            plan->waypoints.append(w);
        }
        plan->setCurrentIndex(1);
        gps.CGPSRadio::setOwner(&vehicle);
        gps.setActive(1);
        gps.initialiseUnit();
        gps.showPage(&page());
    }
    CGPSPageFPL& page() { return gps.fplPage; }
    void draw() {
        // The old frame is destroyed before the new one is built; a plain assignment would have
        // both alive for a moment.
        frame.reset();
        frame = std::make_unique<MappedFrame>(322, 78, 32);
        gps.CContainer::updateClip();  // the page's surface on the new frame
        page().draw();
    }
    std::string number(int row) const { return gpsRowText(*frame, row, 8, 3); }
    // Reads the row's field, not the frame, and gives an empty string for a hidden one, so tests
    // can tell "no field" from drawn text.
    std::string identifier(int row) {
        const CGPSAlphaNumSpaceField& field = page().rowFields[row];
        if (!field.isVisible()) return "";
        char out[CGPSPageField::kTextSize];
        field.trimmedText(out);
        return out;
    }

    // The scoped settings are declared before the vehicle and the receiver, so they are in place
    // first and restored last; the receiver is also destroyed before the vehicle it is bound to.
    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedSituation world;
    ScopedGPSBlink blink{0.0f};
    CVehicle vehicle;
    CFlightPlan* plan = nullptr;
    CKLN89GPSRadio gps;
    std::unique_ptr<MappedFrame> frame;
};
}  // namespace

// The bottom row is pinned to the plan's last waypoint: with 10 waypoints at offset 2, rows 0 to 2
// show 3, 4 and 5 and row 3 shows 10.
TEST(GPSFlightPlanPage, ShowsThreeRowsFromTheOffsetAndTheLastWaypointBelow) {
    struct Case {
        int count, offset;
        const char* numbers[4];
        const char* names[4];
    };
    const Case cases[] = {
        {10, 2, {" 3:", " 4:", " 5:", "10:"}, {"W3", "W4", "W5", "W10"}},
        {4, 0, {" 1:", " 2:", " 3:", " 4:"}, {"W1", "W2", "W3", "W4"}},
        {10, 9, {" 7:", " 8:", " 9:", "10:"}, {"W7", "W8", "W9", "W10"}},  // held at count - 4
        {3, 0, {" 1:", " 2:", " 3:", "   "}, {"W1", "W2", "W3", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " at " << c.offset);
        PlanBench bench(c.count);
        bench.page().scrollOffset = c.offset;
        bench.draw();
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(bench.number(r), c.numbers[r]) << "row " << r;
            EXPECT_EQ(bench.identifier(r), c.names[r]) << "row " << r;
        }
        EXPECT_EQ(gpsRowText(*bench.frame, 0, 19, 1), ">");
        EXPECT_TRUE(bench.page().columnField.isVisible());
    }
}

// With 10 waypoints the knob stops at offsets 0 and 6, the same limit that drawing holds to.
TEST(GPSFlightPlanPage, TheKnobScrollsWithinThePlanAndEntryGoesToTheCurrentWaypoint) {
    PlanBench bench(10);
    EXPECT_EQ(bench.gps.navigationMode, CKLN89GPSRadio::kFollowPlan) << "bound with a plan, the receiver follows it";
    CGPSPageFPL& page = bench.page();
    page.scrollOffset = 5;
    page.handleEvent(kGPSEventKnobRight);
    EXPECT_EQ(page.scrollOffset, 6);
    page.handleEvent(kGPSEventKnobRight);
    EXPECT_EQ(page.scrollOffset, 6) << "never past count - 4";
    page.scrollOffset = 0;
    page.handleEvent(kGPSEventKnobLeft);
    EXPECT_EQ(page.scrollOffset, 0);

    struct Entry {
        int current, offset;
    };
    // Entry puts the current waypoint in the top row, at offset current - 1, but goes no further
    // than 7 here: 4 gives 3, while 9 would give 8 and gets 7.
    const Entry entries[] = {{1, 0}, {4, 3}, {9, 7}, {10, 7}};
    for (const Entry& e : entries) {
        bench.plan->setCurrentIndex(e.current);
        page.handleEvent(kGPSEventPageShown);
        EXPECT_EQ(page.scrollOffset, e.offset) << "current waypoint " << e.current;
    }
}

// The question marks are drawn straight into the cells after the row number, so the row's field
// has to be hidden or it would still offer a name.
TEST(GPSFlightPlanPage, AnUnnamedWaypointShowsQuestionMarksAndNoField) {
    PlanBench bench(2);
    bench.plan->waypoints.at(2)->setName(StringSB(""));
    bench.draw();
    EXPECT_EQ(gpsRowText(*bench.frame, 1, 8, 6), " 2:???");
    EXPECT_FALSE(bench.page().rowFields[1].isVisible());
    EXPECT_EQ(bench.identifier(0), "W1");
}

// A plan of one waypoint has no leg to fly, so it counts as none, both for the page and for the
// receiver's guidance.
TEST(GPSFlightPlanPage, WithoutAPlanOfTwoWaypointsItSaysSo) {
    PlanBench bench(1);
    EXPECT_EQ(bench.gps.navigationMode, CKLN89GPSRadio::kNoGuidance);
    bench.draw();
    EXPECT_EQ(gpsRowText(*bench.frame, 1, 8, 14), "No Flight Plan");
    EXPECT_FALSE(bench.page().columnField.isVisible());
    for (int r = 0; r < 4; ++r) EXPECT_EQ(bench.identifier(r), "");
}

TEST(GPSFlightPlanPage, DistanceSumsFromTheWaypointAheadAndTrackShowsEachLeg) {
    PlanBench bench(4);
    bench.plan->setCurrentIndex(2);  // W3 is ahead, 3 nm east of the aircraft
    bench.draw();
    EXPECT_STREQ(bench.page().columnField.text(), "Dis");
    EXPECT_EQ(gpsRowText(*bench.frame, 1, 19, 4), "    ") << "before the waypoint ahead: nothing";
    // The sum starts with the 3 nm from the aircraft to W3; the next row adds the 1 nm leg to W4,
    // giving 4.
    EXPECT_EQ(gpsRowText(*bench.frame, 2, 19, 4), "   3");
    EXPECT_EQ(gpsRowText(*bench.frame, 3, 19, 4), "   4");

    bench.page().columnField.setState(1);
    bench.draw();
    EXPECT_STREQ(bench.page().columnField.text(), "Dtk");
    // The expected text is computed with the receiver's own course function, since the exact
    // degree depends on the local variation; the check after it only pins the course near east.
    char track[8];
    std::snprintf(track, sizeof track, "%3d^",
                  CKLN89GPSRadio::courseBetween(bench.plan->waypoints.at(2)->position, bench.plan->waypoints.at(3)->position));
    EXPECT_EQ(gpsRowText(*bench.frame, 2, 19, 4), track) << "the leg from W2 to W3";
    EXPECT_EQ(gpsRowText(*bench.frame, 1, 19, 4).substr(0, 2), " 8") << "east, less the variation";
}

TEST(GPSFlightPlanPage, MarksTheActiveWaypointAndTheOrigin) {
    struct Case {
        std::int32_t mode;
        const char* marks;  // rows 0 to 3, column 7
    };
    // Following the plan marks both W1 as origin and W2 as active; direct-to marks the active
    // waypoint alone. The escaped backslash fills a single cell.
    const Case cases[] = {{CKLN89GPSRadio::kFollowPlan, "#%  "}, {CKLN89GPSRadio::kDirectTo, " \\  "}};
    for (const Case& c : cases) {
        PlanBench bench(4);
        bench.gps.setNavigationMode(c.mode);
        bench.gps.activeWaypoint.position = bench.plan->waypoints.at(2)->position;
        bench.gps.origin.position = bench.plan->waypoints.at(1)->position;
        bench.draw();
        std::string marks;
        for (int r = 0; r < 4; ++r) marks += gpsCellText(*bench.frame, r, 7);
        EXPECT_EQ(marks, c.marks) << c.mode;
    }
}

TEST(GPSFlightPlanPage, AClickOnARowOpensItsWaypointsPage) {
    PlanBench bench(2);
    // A navaid waypoint named by its record: identifier at 14, name at 19, kind bits at 89.
    auto navaid = [&bench](std::int32_t bits) {
        auto* w = new CFPNavaidWaypoint;
        std::memcpy(w->record + 14, "ZLV", 3);
        std::memcpy(w->record + 19, "ZLV", 3);
        std::memcpy(w->record + 89, &bits, sizeof bits);
        w->position = makePosition(0.0, 600.0, 0.0);
        bench.plan->waypoints.append(w);
    };
    // These become waypoints 3 and 4, in rows 2 and 3: the first has the VOR bit set, the second
    // has no kind at all.
    navaid(1);
    navaid(0);
    bench.gps.setStatus(4);
    bench.draw();
    ASSERT_EQ(bench.identifier(2), "ZLV");
    auto clickRow = [&bench](int row) {
        SMouseNotice click;
        // Aims 3 pixels into column 11, where the identifier starts, on cells 14 wide and 18 high;
        // row 2 gives y = 41.
        click.set(nullptr, kMouseClick, 0.0f, kButtonLeft, 11 * 14 + 3, row * 18 + 5, 1);
        bench.gps.dispatchMouse(click);
    };
    clickRow(0);
    EXPECT_EQ(bench.gps.currentPage, &bench.page()) << "a user waypoint has no page";
    EXPECT_FATAL(clickRow(3), "ERROR: This identifier should have never made it here.");
    // Clicked last because it leaves the flight plan page, after which the other rows could no
    // longer be reached.
    clickRow(2);
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.vorPage);
}

// The key is pressed on the flight plan page, and both the name and the position must arrive on
// the direct-to page.
TEST(GPSFlightPlanPage, DirectToOffersTheActiveWaypoint) {
    PlanBench bench(3);
    bench.gps.setStatus(4);
    bench.gps.activeWaypoint.name = "W2";
    bench.gps.activeWaypoint.position = bench.plan->waypoints.at(2)->position;
    bench.gps.command(CKLN89GPSRadio::kDirectToButton);
    EXPECT_STREQ(bench.gps.offeredName.text(), "W2");
    EXPECT_TRUE(CKLN89GPSRadio::samePlace(bench.gps.offeredPosition, bench.plan->waypoints.at(2)->position));
    EXPECT_EQ(bench.gps.currentPage, &bench.gps.directToPage);
}
