/*
 * Drives the NAV and ACT pages against a small simulated world and checks their state, their text
 * lines and the pixels they draw. NavBench binds a separate NAV page to a receiver and calls its
 * methods directly; NavScreen and MapScreen start the receiver's own page and draw it on a mapped
 * frame. The usual order is to set the world and receiver, run an update so that the page picks up
 * the plan, reference and map bitmap, then read the result. Latitudes and longitudes are in arc
 * seconds, so 60 units of latitude are one nautical mile.
 */
#include "ui/gps/gpsnavpages.h"

#include <gtest/gtest.h>

#include <cstring>

#include <memory>
#include <string>
#include <vector>

#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navaid.h"
#include "core/navdb/navdata.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "ui/gps/kln89gps.h"
#include "ui/gps/testing/gps_screen.h"
#include "ui/gps/testing/kln89_testing.h"

namespace {
// Builds the notice without sending it. A test hands it to the field, to the page or to both,
// depending on which handler it wants to exercise.
SMouseNotice gpsnavClick(std::uint32_t buttons, CComponent* target) {
    SMouseNotice notice;
    notice.set(target, kMouseClick, 0.0f, buttons, 0, 0, 1);
    return notice;
}

// A VOR in the situation's navigation data.
void gpsnavAddVOR(const char* id, const SPosition& at) {
    // The navaid goes into the global cache, not into a bench, so a bench or screen with its
    // ScopedSituation has to exist before this is called. Type 1 marks a VOR, which is what makes
    // the navaid a candidate for the NAV page's reference.
    auto* navaid = new CNavaid;
    navaid->identifier = id;
    navaid->type = 1;
    navaid->position = at;
    gDBCache->navaids.append(navaid);
}

// The receiver switched on aboard a vehicle at the equator, showing the NAV page.
void startOnNavPage(CKLN89GPSRadio& gps, CVehicle& vehicle) {
    vehicle.setPosition(makePosition(0.0, 0.0, 0.0));
    // The qualified call runs the base class's binding even where the KLN89 class overrides
    // setOwner. The owner is bound before the receiver is switched on and initialised, and the
    // page is shown last.
    gps.CGPSRadio::setOwner(&vehicle);
    gps.setActive(1);
    gps.initialiseUnit();
    gps.status = 4;
    gps.showPage(&gps.navPage);
}

// A receiver on a vehicle with a NAV page bound to it.
struct NavBench {
    // Members are built in declaration order and destroyed in reverse: the situation comes first
    // and goes last, and the page goes before the receiver it is bound to. Keep that order when
    // adding members. The page here is not the receiver's own navPage, so it changes only when a
    // test calls it.
    NavBench() {
        vehicle.setPosition(makePosition(0.0, 0.0, 0.0));
        gps.setOwner(&vehicle);
        page.setOwner(&gps);
    }
    CFPWaypoint& addWaypoint(double latitude, double longitude) {
        auto* waypoint = new CFPUserWaypoint(makePosition(latitude, longitude, 0.0));
        // Calling attachFlightPlan again for the same vehicle has to hand back the plan it already
        // has. Waypoints added one by one, and the tests that fetch the plan afterwards, depend on
        // it.
        attachFlightPlan(vehicle)->waypoints.append(waypoint);
        return *waypoint;
    }
    // Takes a pointer to one of the page's const text methods, so a single helper serves them all.
    // The data field's line is not const and does not fit this signature.
    std::string text(void (CGPSPageNAV::*line)(char*, std::size_t) const) const {
        char out[48];
        (page.*line)(out, sizeof out);
        return out;
    }
    ScopedSituation world;
    CVehicle vehicle;
    CKLN89GPSRadio gps;
    CGPSPageNAV page;
};
}  // namespace

// With one waypoint, index 1 points past the end of the plan, so there is no leg. The second
// waypoint makes index 1 valid: waypoint 0 becomes the origin and waypoint 1 the active end, all
// within the next update.
TEST(GPSPageNAV, ASecondPlanWaypointStartsFollowingThePlanInOneFrame) {
    NavBench bench;
    bench.addWaypoint(0.0, 0.0);
    attachFlightPlan(bench.vehicle)->setCurrentIndex(1);
    bench.page.update(0.1f);
    EXPECT_EQ(bench.gps.navigationMode, CKLN89GPSRadio::kNoGuidance) << "one waypoint is no leg";

    bench.addWaypoint(3600.0, 0.0);
    bench.page.update(0.1f);
    EXPECT_EQ(bench.gps.navigationMode, CKLN89GPSRadio::kFollowPlan);
    EXPECT_EQ(bench.gps.origin.position.latitude, 0.0);
    EXPECT_EQ(bench.gps.activeWaypoint.position.latitude, 3600.0);
    ASSERT_NE(bench.gps.heldLeg(), nullptr);
    EXPECT_EQ(bench.gps.heldLeg()->farEnd.latitude, 3600.0);
}

// A leg needs a waypoint behind the current one, and index 0 has none. The first update only moves
// the index to 1; the second finds a usable index and starts guidance. Code that expects guidance
// right after loading a plan has to allow for that extra frame.
TEST(GPSPageNAV, APlanAtIndexZeroIsSetToOneAndWaitsAFrame) {
    NavBench bench;
    bench.addWaypoint(0.0, 0.0);
    bench.addWaypoint(3600.0, 0.0);
    CFlightPlan& plan = *attachFlightPlan(bench.vehicle);
    plan.setCurrentIndex(0);
    bench.page.update(0.1f);
    EXPECT_EQ(plan.getCurrentIndex(), 1);
    EXPECT_EQ(bench.gps.navigationMode, CKLN89GPSRadio::kNoGuidance);
    bench.page.update(0.1f);
    EXPECT_EQ(bench.gps.navigationMode, CKLN89GPSRadio::kFollowPlan);
}

// The plan's index is the sole input here: moving it from 1 to 2 shifts the leg from 0-3600 to
// 3600-7200 on the next update. The receiver reads the index and leaves it alone.
TEST(GPSPageNAV, TheLegFollowsThePlanAsItsOwnerAdvancesIt) {
    NavBench bench;
    bench.addWaypoint(0.0, 0.0);
    bench.addWaypoint(3600.0, 0.0);
    bench.addWaypoint(7200.0, 0.0);
    CFlightPlan& plan = *attachFlightPlan(bench.vehicle);
    plan.setCurrentIndex(1);
    bench.page.update(0.1f);
    EXPECT_EQ(bench.gps.activeWaypoint.position.latitude, 3600.0);
    plan.setCurrentIndex(2);
    bench.page.update(0.1f);
    EXPECT_EQ(bench.gps.origin.position.latitude, 3600.0);
    EXPECT_EQ(bench.gps.activeWaypoint.position.latitude, 7200.0);
    ASSERT_NE(bench.gps.heldLeg(), nullptr);
    EXPECT_EQ(bench.gps.heldLeg()->nearEnd.latitude, 3600.0);
    EXPECT_EQ(plan.getCurrentIndex(), 2) << "the receiver never advances the plan";

    // Index 3 is one past the last of three waypoints, so the plan is flown out and guidance is
    // dropped instead of the last leg being held.
    plan.setCurrentIndex(3);
    bench.page.update(0.1f);
    EXPECT_EQ(bench.gps.navigationMode, CKLN89GPSRadio::kNoGuidance) << "nothing ahead";
}

// The date counts as well as the clock: 23:30 on day 1 to 01:10 on day 2 is 1:40, not a negative
// time. Twelve hours are cut to 9:00, minutes included, which keeps the hour to one digit. A
// receiver that is not moving shows dashes even though both times are set.
TEST(GPSPageNAV, FlightTimeShowsAtMostNineHours) {
    struct Case {
        int departedDay, departedHour, departedMinute, nowDay, nowHour, nowMinute;
        std::int32_t moving;
        const char* text;
    } cases[] = {
        {1, 10, 0, 1, 10, 45, 1, "Flight     0:45"}, {1, 0, 0, 1, 12, 0, 1, "Flight     9:00"},
        {1, 23, 30, 2, 1, 10, 1, "Flight     1:40"}, {1, 8, 0, 1, 9, 0, 0, "Flight     -:--"},
    };
    for (const Case& c : cases) {
        NavBench bench;
        bench.gps.moving = c.moving;
        bench.gps.departureTime.setDate(6, c.departedDay, 2026);
        bench.gps.departureTime.setTime(c.departedHour, c.departedMinute, 0, 0);
        bench.world.world().situationTime.setDate(6, c.nowDay, 2026);
        bench.world.world().situationTime.setTime(c.nowHour, c.nowMinute, 0, 0);
        EXPECT_EQ(bench.text(&CGPSPageNAV::flightTimeText), c.text);
    }
}

TEST(GPSPageNAV, ClockAndDepartureTimeInTheChosenZone) {
    NavBench bench;
    bench.world.world().situationTime.setTime(2, 5, 0, 0);
    bench.gps.departureTime.setTime(23, 50, 0, 0);
    // The departure line depends on guidance, not on whether a departure time is stored: the time
    // was set just above and the line still shows dashes.
    EXPECT_EQ(bench.text(&CGPSPageNAV::departureText), "Depart     ----") << "without guidance";
    bench.gps.setNavigationMode(CKLN89GPSRadio::kDirectTo);
    for (int zone = 0; zone < CGPSTimeZoneField::kTimeZoneStates; ++zone) {
        bench.page.timeZoneField.setState(zone);
        const int shift = bench.page.timeZoneField.utcOffset();
        // The remainder of a negative number is negative in C++, so a day is added and the
        // remainder taken again. With a shift of -5 hours, 02:05 is 125 - 300 = -175 minutes,
        // which becomes 1265, or 21:05 the evening before.
        const int now = ((2 * 60 + 5 + shift * 60) % 1440 + 1440) % 1440;
        // The same wrap at the other end of the day: a shift of +1 hour takes 23:50 to 1490
        // minutes, which becomes 50, or 00:50.
        const int left = ((23 * 60 + 50 + shift * 60) % 1440 + 1440) % 1440;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%02d%02d", now / 60, now % 60);
        EXPECT_EQ(bench.text(&CGPSPageNAV::clockText), expected) << zone;
        std::snprintf(expected, sizeof expected, "Depart     %02d%02d", left / 60, left % 60);
        EXPECT_EQ(bench.text(&CGPSPageNAV::departureText), expected) << zone;
    }
}

// The stored choice is an index, and only the shown number depends on the units. Kilometres are
// cut down, not rounded: 7 nm is nearly 13 km and shows 12. The initial choice, 12, is 40 nm.
TEST(GPSPageNAV, RangeChoicesInMilesAndKilometres) {
    const int miles[] = {1, 2, 3, 5, 7, 10, 12, 15, 17, 20, 25, 30, 40, 60, 80, 100, 120, 160, 240, 320, 500};
    const int kilometres[] = {1, 3, 5, 9, 12, 18, 22, 27, 31, 37, 46, 55, 74, 111, 148, 185, 222, 296, 444, 592, 925};
    NavBench bench;
    EXPECT_EQ(bench.page.rangeField.state, CGPSPageNAV::kInitialRange);
    for (int choice = 0; choice < CGPSPageNAV::kRangeCount; ++choice) {
        bench.gps.distanceUnits = 0;
        EXPECT_EQ(bench.page.shownRange(choice), miles[choice]);
        bench.gps.distanceUnits = 1;
        EXPECT_EQ(bench.page.shownRange(choice), kilometres[choice]) << choice;
    }
}

TEST(GPSPageNAV, RightClickStepsAStateFieldForwardLeftBack) {
    NavBench bench;
    // Setting the sub-page number alone is not enough; subPageChanged has to follow so that the
    // fields of the new sub-page are set up.
    bench.page.currentSubPage = 4;
    bench.page.subPageChanged();
    struct Step {
        std::uint32_t button;
        std::int32_t range;
    } steps[] = {{kButtonRight, 13}, {kButtonRight, 14}, {kButtonLeft, 13}};
    for (const Step& step : steps) {
        SMouseNotice click = gpsnavClick(step.button, &bench.page.rangeField);
        // The field gets the notice first and the page second, and the pair together must move the
        // choice by exactly one: 12 to 13, 14, then back to 13.
        bench.page.rangeField.mouseNotice(click);
        bench.page.mouseNotice(click);
        EXPECT_EQ(bench.page.rangeField.state, step.range);
    }
    // Drawing brings the field's text into line with its state. Choice 13 is 60 nm, padded with
    // blanks to four characters.
    bench.page.draw();
    EXPECT_STREQ(bench.page.rangeField.text(), "60  ") << "the text follows the choice";
}

// The VORs lie 10 and 100 nm north of the aircraft. Typing changes the field's text, and the click
// marks the reference as edited, which starts the minute during which the nearest VOR may not
// overwrite it.
TEST(GPSPageNAV, TheNearestVORIsTheReferenceUntilTheUserTypesOneForAMinute) {
    NavBench bench;
    gpsnavAddVOR("NEAR", makePosition(600.0, 0.0, 0.0));
    gpsnavAddVOR("FAR", makePosition(6000.0, 0.0, 0.0));
    bench.page.update(0.1f);
    EXPECT_EQ(std::string(bench.page.referenceText), "NEAR") << "the first frame chooses";

    bench.page.currentSubPage = 2;
    bench.page.subPageChanged();
    bench.page.referenceField.setFieldText("USER");
    SMouseNotice click = gpsnavClick(kButtonRight, &bench.page.referenceField);
    bench.page.mouseNotice(click);
    EXPECT_EQ(bench.page.referenceEdited, 1);
    bench.page.update(30.0f);
    EXPECT_STREQ(bench.page.referenceField.text(), "USER ") << "a typed reference lasts";
    // The two updates add up to 60.5 seconds, just over the minute, so the page drops the edit and
    // puts its stored reference back into the field.
    bench.page.update(30.5f);
    EXPECT_STREQ(bench.page.referenceField.text(), "NEAR ") << "until the minute runs out";
    EXPECT_EQ(bench.page.referenceEdited, 0);
}

// The button acts on the scale only when the field is in its scale text mode. In any other mode
// the press must leave the scale alone; from 5.0 the next scale is 0.3.
TEST(GPSPageNAV, ClearStepsTheCDIScaleOnlyWhileTheScaleIsShown) {
    NavBench bench;
    bench.page.handleEvent(CKLN89GPSRadio::kClearButton);
    EXPECT_EQ(bench.page.cdiField.scale, 5.0);
    bench.page.cdiField.mode = CGPSCDIField::kScaleText;
    bench.page.handleEvent(CKLN89GPSRadio::kClearButton);
    EXPECT_EQ(bench.page.cdiField.scale, 0.3);
}

// The receiver starts on the large display, yet the bitmap must get the small display's measures:
// 161 pixels less seven columns of 7 is 112 wide, and 39 high. The update switches the display to
// measure it, so both display and text size must be restored or the next draw would come out in
// the wrong size.
TEST(GPSPageNAV, TheMapBitmapIsSizedOnTheSmallDisplay) {
    NavBench bench;
    EXPECT_EQ(bench.gps.displaySize(), CKLN89GPSRadio::kLargeDisplay);
    bench.page.update(0.1f);
    EXPECT_EQ(bench.page.mapBitmap.width, 161 - 7 * 7);
    EXPECT_EQ(bench.page.mapBitmap.height, 39);
    EXPECT_EQ(bench.gps.displaySize(), CKLN89GPSRadio::kLargeDisplay) << "the display is put back";
    EXPECT_EQ(bench.gps.textSize(), 1);
}

// Covers the three states of the page: empty, no data, and showing a waypoint. Showing a waypoint
// clears the no data mark and makes the ACT page the parent of the embedded page; clearing drops
// that page and returns to sub-page 0.
TEST(GPSPageACT, EmptyUntilAnActiveWaypointAndNoDataForOtherNavaids) {
    NavBench bench;
    CGPSPageACT act;
    act.setOwner(&bench.gps);
    EXPECT_EQ(act.waypointPage, nullptr);
    act.clearNoData();
    EXPECT_EQ(act.noData, 1);
    act.showVOR("ZLV", makePosition(100.0, 100.0, 0.0));
    ASSERT_NE(act.waypointPage, nullptr);
    EXPECT_EQ(act.waypointPage->pageType(), 7);
    EXPECT_EQ(act.waypointPage->getParent(), &act);
    EXPECT_EQ(act.noData, 0);
    act.clear();
    EXPECT_EQ(act.waypointPage, nullptr);
    EXPECT_EQ(act.currentSubPage, 0);
}

TEST(GPSPageACT, ANewActiveWaypointPicksThePageOfItsKind) {
    struct Case {
        std::int32_t kind;
        std::int32_t pageType;  // 0: none
        std::int32_t noData;
    } cases[] = {{1, 6, 0}, {2, 7, 0}, {3, 8, 0}, {5, 0, 1}, {0, 0, 0}, {6, 0, 0}};
    // Kinds 1, 2 and 3 have a page each. Kind 5 has none and reports no data, while kinds 0 and 6
    // leave the page plainly empty.
    for (const Case& c : cases) {
        NavBench bench;
        CGPSPageACT act;
        act.setOwner(&bench.gps);
        // An old waypoint is shown first, so the kinds without a page also prove that refresh
        // removes what was there.
        act.showVOR("OLD", makePosition(0.0, 0.0, 0.0));
        bench.gps.activeWaypoint.kind = c.kind;
        bench.gps.activeWaypoint.name = "ZLV";
        act.refresh();
        EXPECT_EQ(act.waypointPage ? act.waypointPage->pageType() : 0, c.pageType) << c.kind;
        EXPECT_EQ(act.noData, c.noData) << c.kind;
    }
}

// From the equator SOUTH is 600 away and NORTH 700. After the move to 120 the distances are 720
// and 580, and the reference changes.
TEST(GPSPageNAV, ThePositionPageFollowsTheNearestVORAsTheAircraftMovesOrNavaidsLoad) {
    NavBench bench;
    gpsnavAddVOR("SOUTH", makePosition(-600.0, 0.0, 0.0));
    bench.page.currentSubPage = 2;
    bench.page.subPageChanged();
    bench.page.update(0.05f);
    EXPECT_STREQ(bench.page.referenceText, "SOUTH");
    gpsnavAddVOR("NORTH", makePosition(700.0, 0.0, 0.0));
    bench.page.update(0.05f);
    EXPECT_STREQ(bench.page.referenceText, "SOUTH") << "still the nearer";
    bench.vehicle.setPosition(makePosition(120.0, 0.0, 0.0));  // 2 nm north: now nearer NORTH
    bench.page.update(0.05f);
    EXPECT_STREQ(bench.page.referenceText, "NORTH");
    // The aircraft stays put for this step, so the new navaid alone has to trigger another search.
    // A search repeated only after movement would keep NORTH here.
    gpsnavAddVOR("HERE", makePosition(130.0, 0.0, 0.0));
    bench.page.update(0.05f);
    EXPECT_STREQ(bench.page.referenceText, "HERE") << "a newly loaded VOR counts at once";
}

namespace {
// The receiver started on a vehicle at the equator, showing the NAV page, drawn on a frame of
// its own with the identity font so the cells read back.
struct NavScreen {
    // Unlike NavBench, this uses the receiver's own navPage, so updates and draws go through the
    // receiver as they do in use.
    NavScreen() {
        startOnNavPage(gps, vehicle);
    }
    void show(int subPage) {
        gps.navPage.currentSubPage = subPage;
        gps.navPage.subPageChanged();
        gps.update(0.05f);
    }
    void draw() {
        // The old frame is destroyed before the new one is made. Assigning alone would build the
        // new frame first, leaving two alive at once and the old one's destructor to run last.
        frame.reset();
        // The large display fills this frame exactly: 23 columns of 14 pixels are 322, and 78 is
        // twice the small display's 39 rows.
        frame = std::make_unique<MappedFrame>(322, 78, 32);
        gps.drawAt(0, 0);
    }
    std::string row(int r, int column, int count) const { return gpsRowText(*frame, r, column, count); }
    // Any non-zero pixel counts as ink, so this relies on the display's background being drawn as
    // zero.
    bool inked(int x, int y) const { return frame->pixel(x, y) != 0; }

    ScopedDigitFont font{identityDigitFont()};
    ScopedDrawState drawState;
    ScopedSituation world;
    ScopedGPSBlink blink{0.0f};
    CVehicle vehicle;
    CKLN89GPSRadio gps;
    std::unique_ptr<MappedFrame> frame;
};
}  // namespace

TEST(GPSPageNAV, TheCourseSubPageShowsDashesWithoutGuidance) {
    NavScreen screen;
    screen.show(1);
    for (std::int32_t units : {0, 1}) {
        // The units change only the ground speed's suffix; the dashes for the missing tracks and
        // time must be the same in both.
        screen.gps.distanceUnits = units;
        screen.draw();
        EXPECT_EQ(screen.row(2, 7, 8), "DTK ---^");
        EXPECT_EQ(screen.row(2, 16, 7), "TK ---^");
        EXPECT_EQ(screen.row(3, 19, 4), "-:--");
        char speed[16];
        screen.gps.navPage.groundSpeedText(speed, sizeof speed);
        EXPECT_STREQ(speed, units ? "000;<" : "000kt");
    }
}

// The left column gives way to what the sub-page puts there: the ground speed on the course
// sub-page's second row, the data field on the map sub-page's last row; the others carry the
// active waypoint and the page name.
TEST(GPSPageNAV, TheLeftColumnLeavesTheGroundSpeedAndTheDataFieldTheirRows) {
    NavScreen screen;
    screen.gps.setNavigationMode(CKLN89GPSRadio::kDirectTo);
    screen.gps.activeWaypoint.name = "ZLV";
    // The waypoint is filled in by hand after the mode is set, and makeLeg then builds the leg
    // from it. No flight plan is involved.
    screen.gps.activeWaypoint.position = makePosition(600.0, 0.0, 0.0);
    screen.gps.makeLeg();
    struct Case {
        int subPage;
        const char* row1;
        const char* row3;
    } cases[] = {{1, " 000kt", "NAV 1"}, {2, "ZLV   ", "NAV 2"}, {4, "ZLV   ", ">"}};
    for (const Case& c : cases) {
        screen.show(c.subPage);
        screen.draw();
        EXPECT_EQ(screen.row(1, 0, 6), c.row1) << c.subPage;
        // The length of the expected text decides how many cells are read. For the map sub-page
        // that is one, the mark that opens the data field, so the test does not depend on what the
        // field shows after it.
        EXPECT_EQ(screen.row(3, 0, static_cast<int>(std::strlen(c.row3))), c.row3) << c.subPage;
    }
}

// At 10 nm over 56 pixels a mile is 5.6 pixels, so a VOR 2 nm north lies 11 rows above centre row
// 19, on row 8. The map starts after seven text columns and a one pixel margin: x = 99 on the
// large display, 50 on the small.
TEST(GPSPageNAV, TheMapPlotsItsBitmapOnePixelApartOnTheSmallDisplayTwoOnTheLarge) {
    NavScreen screen;
    gpsnavAddVOR("NTH", makePosition(120.0, 0.0, 0.0));  // 2 nm north
    screen.show(4);
    screen.gps.navPage.rangeField.state = 5;  // 10 nm over 56 bitmap pixels
    struct Case {
        std::int32_t display;
        int step, left;
    } cases[] = {{CKLN89GPSRadio::kLargeDisplay, 2, 7 * 14 + 1}, {CKLN89GPSRadio::kSmallDisplay, 1, 7 * 7 + 1}};
    for (const Case& c : cases) {
        screen.gps.setDisplaySize(c.display);
        screen.draw();
        // The VOR's hollow square is centred on bitmap pixel (56, 8): 11 pixels above the centre.
        EXPECT_TRUE(screen.inked(c.left + 55 * c.step, 1 + 7 * c.step)) << c.display;
        // Two opposite corners inked and the centre blank identify the hollow square. On the large
        // display the corners fall at (209, 15) and (213, 19).
        EXPECT_TRUE(screen.inked(c.left + 57 * c.step, 1 + 9 * c.step)) << c.display;
        EXPECT_FALSE(screen.inked(c.left + 56 * c.step, 1 + 8 * c.step)) << c.display;
        if (c.step == 2) {
            EXPECT_FALSE(screen.inked(c.left + 55 * c.step + 1, 1 + 7 * c.step)) << "every second pixel";
        }
    }
}

// 60 nm at 120 knots take 30 minutes, so 10:50 becomes 11:20; at 240 knots 15 minutes give 11:05.
// Below 30 knots the name is dashed out along with the time.
TEST(GPSPageNAV, ArrivalClockFromTheGroundSpeedFromThirtyKnots) {
    struct Case {
        double knots;
        const char* text;
    } cases[] = {{120.0, "ETA ZLV    1120"}, {240.0, "ETA ZLV    1105"}, {29.0, "ETA ------ ----"}};
    for (const Case& c : cases) {
        NavBench bench;
        bench.world.world().situationTime.setTime(10, 50, 0, 0);
        bench.gps.setNavigationMode(CKLN89GPSRadio::kDirectTo);
        bench.gps.activeWaypoint.name = "ZLV";
        // The extra second of latitude keeps the flight time just above the whole minute, so a
        // tiny rounding error cannot turn 11:20 into 11:19.
        bench.gps.activeWaypoint.position = makePosition(3601.0, 0.0, 0.0);  // just over 60 nm north
        // World velocity is in feet per second with north along the third axis; 6076 feet to the
        // mile makes 120 knots about 202.5.
        bench.vehicle.setVelocityWorld(SVector(0.0, 0.0, c.knots * 6076.0 / 3600.0));
        EXPECT_EQ(bench.text(&CGPSPageNAV::arrivalText), c.text) << c.knots;
    }
}

// The test sets cursorOn itself because the event goes straight to the page; the page reads the
// flag to decide whether to open or close the menu. Turning the cursor off must hide the switches
// as well as the menu.
TEST(GPSPageNAV, TheMapMenuOpensOnCursorAndGivesWayToTheSwitchesWhenClicked) {
    NavBench bench;
    CGPSPageNAV& page = bench.page;
    page.currentSubPage = 4;
    page.subPageChanged();
    EXPECT_FALSE(page.menuField.isVisible());
    bench.gps.cursorOn = 1;
    page.handleEvent(CKLN89GPSRadio::kCursorButton);
    EXPECT_TRUE(page.menuField.isVisible());
    SMouseNotice click = gpsnavClick(kButtonLeft, &page.menuField);
    page.mouseNotice(click);
    EXPECT_FALSE(page.menuField.isVisible());
    EXPECT_TRUE(page.vorSwitch.isVisible());
    EXPECT_TRUE(page.aptSwitch.isVisible());
    bench.gps.cursorOn = 0;
    page.handleEvent(CKLN89GPSRadio::kCursorButton);
    EXPECT_FALSE(page.vorSwitch.isVisible());
    EXPECT_FALSE(page.aptSwitch.isVisible());

    // A click on the orientation field shows its choice until the next notice.
    page.orientationField.state = CGPSPageNAV::kTrackUp;
    click = gpsnavClick(kButtonRight, &page.orientationField);
    page.mouseNotice(click);
    char text[16];
    page.orientationText(text, sizeof text);
    EXPECT_STREQ(text, "TK!");
    // A default notice, aimed at nothing, is enough to end the brief display of the chosen
    // orientation.
    SMouseNotice move;
    page.mouseNotice(move);
    page.orientationText(text, sizeof text);
    EXPECT_STREQ(text, "---^") << "the desired track again, none without guidance";
}

TEST(GPSPageACT, ReadsNoActiveWaypointsOrNoDataForTheActiveOne) {
    NavScreen screen;
    screen.gps.showPage(&screen.gps.actPage);
    screen.draw();
    EXPECT_EQ(screen.row(1, 10, 9), "No active");
    EXPECT_EQ(screen.row(2, 10, 9), "waypoints");
    // Guidance has to be on before the no data text can appear, since without it the page says
    // there are no active waypoints, whatever else is set.
    screen.gps.setNavigationMode(CKLN89GPSRadio::kDirectTo);
    screen.gps.actPage.clearNoData();
    screen.draw();
    EXPECT_EQ(screen.row(1, 8, 11), "No data for");
    EXPECT_EQ(screen.row(2, 8, 15), "active waypoint");
    screen.gps.setNavigationMode(CKLN89GPSRadio::kNoGuidance);
    screen.draw();
    EXPECT_EQ(screen.row(1, 10, 9), "No active") << "no guidance clears the page";
}

namespace {
// The map sub-page over a spread of VORs, NDBs and airports, steering to a waypoint to the
// north-east, with glyphs of scattered 2 by 2 dots so the texts ink many pixels.
struct MapScreen {
    MapScreen() {
        // A fixed seed makes the scatter the same in each run. One generator places the navaids
        // and then the airports, so adding, removing or reordering any of them moves those that
        // follow and changes the pinned sums.
        std::uint32_t seed = 7;
        const auto next = [&seed] {
            // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on.
            // The upper 24 bits divided by 2^24 give 0 up to just under 1, stretched here to -1 up
            // to just under 1.
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0 * 2.0 - 1.0;
        };
        for (int i = 0; i < 120; ++i) {
            auto* navaid = new CNavaid;
            navaid->identifier = i % 2 ? "VOR" : "NDB";
            navaid->type = i % 2 ? 1u : 8u;
            // The spread is 1500 arc seconds, or 25 nm, each way. With the map range at 20 nm,
            // some symbols fall near or beyond the map's edge and exercise the clipping.
            navaid->position = makePosition(next() * 1500.0, next() * 1500.0, 0.0);
            gDBCache->navaids.append(navaid);
        }
        for (int i = 0; i < 60; ++i) {
            auto* airport = new CAirport;
            airport->icaoId = "XMAP";
            airport->key = "XMAP";
            airport->setPosition(makePosition(next() * 1500.0, next() * 1500.0, 0.0));
            gDBCache->airports.append(airport);
        }
        startOnNavPage(gps, vehicle);
        gps.navPage.currentSubPage = 4;
        gps.navPage.subPageChanged();
        gps.navPage.rangeField.state = 9;  // 20 nm
        // The waypoint bears roughly 30 degrees, so the desired track up map is visibly turned
        // against the north up one and the two cannot share a sum.
        steerDirectTo(gps, makePosition(700.0, 400.0, 0.0), 1, 30.0);
        gps.update(0.05f);
    }
    static std::vector<std::uint8_t> dottedFont() {
        std::vector<std::uint8_t> file(64512, 0);
        std::uint32_t seed = 11;
        for (int g = 0; g < 256; ++g)
            for (int dy = 0; dy < 7; ++dy)
                for (int dx = 0; dx < 5; ++dx) {
                    // The generator advances before the test, so blank dots use up a step too. Two
                    // of five remainders leave ink, about 40 percent of the dots.
                    seed = seed * 1664525u + 1013904223u;
                    if ((seed >> 24) % 5 >= 2) continue;
                    // p runs through the four pixels of a dot: p % 2 is the column and p / 2 the
                    // row. Dot (4, 6), the last of a glyph, covers columns 9 and 10 and rows 13
                    // and 14.
                    for (int p = 0; p < 4; ++p) file[digitFontOffset(g, 1 + 2 * dx + p % 2, 1 + 2 * dy + p / 2)] = 255;
                }
        return file;
    }
    // FNV-1a over the whole frame after a draw at (x, y).
    std::uint64_t frameSum(int x, int y) {
        gps.drawAt(x, y);
        std::uint64_t sum = 1469598103934665603ull;
        for (int row = 0; row < 110; ++row)
            for (int column = 0; column < 400; ++column) {
                const std::uint32_t pixel = frame.pixel(column, row);
                // Each byte is mixed in by xor and then multiplied, lowest byte first. Shifting
                // the bytes out of the pixel value keeps the sum independent of the machine's byte
                // order, and the order of rows and columns is part of the result.
                for (int b = 0; b < 4; ++b) sum = (sum ^ ((pixel >> (8 * b)) & 0xff)) * 1099511628211ull;
            }
        return sum;
    }

    ScopedDigitFont font{dottedFont()};
    ScopedDrawState drawState;
    ScopedSituation world;
    ScopedGPSBlink blink{0.0f};
    MappedFrame frame{400, 110, 32};
    CVehicle vehicle;
    CKLN89GPSRadio gps;
};
}  // namespace

// Whole frames of the map sub-page, pinned to the pixel: each display, north and desired track
// up, drawn inside the frame and across its corner.
TEST(GPSPageNAV, TheMapSubPageDrawsTheSameFrames) {
    struct Case {
        std::int32_t display, orientation;
        int x, y;
        std::uint64_t sum;
    } cases[] = {
        {CKLN89GPSRadio::kLargeDisplay, CGPSPageNAV::kNorthUp, 20, 10, 15728419820986998333ull},
        {CKLN89GPSRadio::kLargeDisplay, CGPSPageNAV::kDesiredTrackUp, 20, 10, 10434024871779856603ull},
        {CKLN89GPSRadio::kLargeDisplay, CGPSPageNAV::kNorthUp, 150, 50, 10276273273167579495ull},
        {CKLN89GPSRadio::kSmallDisplay, CGPSPageNAV::kNorthUp, 20, 10, 14211504328050338055ull},
        {CKLN89GPSRadio::kSmallDisplay, CGPSPageNAV::kDesiredTrackUp, 20, 10, 13581298478991822395ull},
        {CKLN89GPSRadio::kSmallDisplay, CGPSPageNAV::kNorthUp, 250, 80, 16124026185613216235ull},
    };
    for (const Case& c : cases) {
        // Each case needs a new screen: frameSum draws over whatever the frame holds, and pixels
        // left from an earlier position would enter the sum.
        MapScreen screen;
        screen.gps.setDisplaySize(c.display);
        screen.gps.navPage.orientationField.state = c.orientation;
        EXPECT_EQ(screen.frameSum(c.x, c.y), c.sum) << c.display << " " << c.orientation << " at " << c.x << "," << c.y;
    }
}
