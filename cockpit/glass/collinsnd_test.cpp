/*
 * Tests the navigation display on a simulated vehicle with real radios, a radar, an autopilot
 * panel and a course selector. Most cases set up stations or a GPS leg, run update() so the
 * display computes its values, and then check those values or draw a frame and look at its pixels.
 * The order matters: drawing shows what the last update left. Pixel checks use a display 200 high,
 * so its middle is row 100, and measure text by the current font instead of fixed sizes.
 */
#include "cockpit/glass/collinsnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cockpit/glass/testing/rose_world.h"
#include "ui/gps/testing/kln89_testing.h"
#include "core/radio/navradio.h"
#include "core/subsystems/weatherradar.h"

namespace {

constexpr double kNdTestNm = 6076.0;

// Adds a radar and three radios to the world that supplies the vehicle, panel, selector, display
// and frame.
class CollinsNdTest : public RoseDisplayWorld<CCollinsND> {
protected:
    // The radar joins the vehicle before connect(), so that the 'wrdr' link has something to find.
    CollinsNdTest() {
        radar.setUnitId(makeTag("wrdr"));
        radar.setOwner(&vehicle);
        vehicle.addReceiver(&radar);
        connect(200, link("ap__", "appl") + link("obs_", "navg") + link("wrdr", "wrdr") + link("gyro", "appl"));
    }
    // Runs before the radar member is destroyed and while the base's vehicle still exists, so the
    // vehicle is not left holding a pointer to a dead radar.
    ~CollinsNdTest() override { vehicle.removeReceiver(&radar); }
    // Clears first, so pixels found afterwards belong to this frame alone.
    void drawFrame() {
        clearFrame();
        display.draw();
    }

    CWeatherRadar radar;
    // These initialisers run before the constructor's body, so the radios are in place when
    // connect() looks them up.
    CNavRadio& nav1 = addRadio<CNavRadio>(1);
    CNavRadio& nav2 = addRadio<CNavRadio>(2);
    CKLN89GPSRadio& gps = addRadio<CKLN89GPSRadio>(1);
};

TEST_F(CollinsNdTest, ConnectKeepsEachLinkOfItsClassAndTellsTheRadarItIsShown) {
    EXPECT_EQ(display.panel(), &panel);
    EXPECT_EQ(display.courseSelector(), &selector);
    EXPECT_EQ(display.radar(), &radar);
    EXPECT_EQ(radar.displayFlag, 1);
    // The gyro link is checked through its message, the other three through their typed accessors.
    EXPECT_NE(display.linkMessage(CHawkerCompassRoseDisplay::kGyroLink), nullptr);
    EXPECT_EQ(display.autopilotPanel(), nullptr) << "'ap__' fills the display's own link";
}

TEST_F(CollinsNdTest, TheArcFormatNarrowsTheViewportAndLowersTheCentre) {
    const struct {
        int width;
        int e;
    } cases[] = {{200, 57}, {210, 59}};
    for (const auto& c : cases) {
        display.surface.setViewport(0, 0, c.width, 200, nullptr);
        display.format = 1;
        drawFrame();
        // Width 200 leaves 143 columns starting at column 28. The rose centre is column 71 within
        // them, hence 99 on the screen.
        const int narrowed = c.width - c.e;
        // Radius and centre row depend on the height alone, 200 in both cases: 200 - 57 = 143 and
        // 200 - 28 = 172.
        EXPECT_EQ(display.roseRadius, 143.0f) << c.width;
        EXPECT_EQ(display.roseX, static_cast<float>(narrowed / 2)) << c.width;
        EXPECT_EQ(display.roseY, 172.0f) << c.width;
        EXPECT_EQ(display.surface.width, c.width) << "the viewport comes back";
        // The range ring (radius 71) in the top rows only; nothing outside the narrowed viewport.
        const int cx = c.e / 2 + narrowed / 2;
        // The topmost point of the ring, row 101, lies above the cut and has to be lit.
        EXPECT_TRUE(litNear(cx, 172 - 71)) << c.width;
        // The ring's leftmost column. Uncut, the ring would pass here about row 172, but its clip
        // ends at row 142.
        for (int y = 150; y < 200; ++y) EXPECT_EQ(frame.pixel(cx - 71, y), 0u) << "ring cut, row " << y;
        // The rose is cut at the viewport's left edge (left of it only texts: the distance and
        // the deviation legend at the top, the source legend in the first column).
        int leftOfArc = 0;
        // Starts below the deviation type legend, which takes font rows 5 to 7, and right of the
        // one-letter source column.
        for (int y = 8 * CDrawSurface::fontHeight(); y < 200; ++y)
            for (int x = CDrawSurface::textWidth("W") + 1; x < c.e / 2; ++x) leftOfArc += frame.pixel(x, y) != 0u;
        EXPECT_EQ(leftOfArc, 0) << c.width;
    }
    // The arc with radar keeps the last geometry.
    display.format = 2;
    display.surface.setViewport(0, 0, 200, 200, nullptr);
    drawFrame();
    EXPECT_EQ(display.roseRadius, 143.0f);
}

TEST_F(CollinsNdTest, FormatsCycleThroughThreeAndTheBugGrowsToSevenPixels) {
    // Three steps pass 1 and 2 and return to 0; one step back from 0 then wraps to 2.
    for (int i = 0; i < 3; ++i) display.cycleFormat();
    EXPECT_EQ(display.format, 0);
    display.cycleFormatBack();
    EXPECT_EQ(display.format, 2);
    const struct {
        float radius;
        int size;
    } bugs[] = {{30.0f, 4}, {48.0f, 6}, {49.0f, 7}, {143.0f, 7}};
    for (const auto& b : bugs) EXPECT_EQ(CCollinsND::headingBugSize(b.radius), b.size) << b.radius;
}

TEST_F(CollinsNdTest, TheCourseSourceMovesThePanelsFcsSwitch) {
    const struct { int source, fcs; } cases[] = {{2, 2}, {3, -1}, {4, 1}, {1, 1}, {5, 1}, {0, 1}};
    for (const auto& c : cases) {
        // 7 is none of the positions the display sets, so a call that failed to move the switch
        // would show.
        panel.setFcsSwitchPosition(7);
        display.setCourseSource(c.source);
        EXPECT_EQ(display.courseSource(), c.source);
        EXPECT_EQ(panel.fcsSwitchPosition(), c.fcs) << c.source;
    }
}

TEST_F(CollinsNdTest, CourseAndHeadingBugLiveOnTheirSources) {
    display.setCourse(275);
    // Read from the selector and the panel themselves, to prove that the display passes the values
    // on and keeps no copy.
    EXPECT_EQ(selector.obsHeading(), 275);
    EXPECT_EQ(display.getCourse(), 275);
    display.setBearing(33);
    EXPECT_EQ(panel.headingBug(), 33);
    headTo(40.0);
    update();
    // Bug 33 less heading 40.
    EXPECT_EQ(display.headingBugAngle, -7);
    EXPECT_EQ(display.headingBugShown, 1);

    // A display with an owner but no links: the setters have nowhere to write, the getters give 0,
    // and an update must still run.
    CCollinsND bare;
    bare.setOwner(&vehicle);
    bare.connect();
    bare.setCourse(100);
    bare.setHeadingBug(100);
    EXPECT_EQ(bare.course(), 0);
    EXPECT_EQ(bare.headingBug(), 0);
    bare.updateTimers();
    EXPECT_EQ(bare.headingBugShown, 0);
}

TEST_F(CollinsNdTest, AVorOnNav1GivesAnAngularDeviationAndTheGlideSlopeFlag) {
    // The station lies 10 miles due north, so course 0 leads to it and course 180 away from it.
    addNavaid("ZV", 113.0, 1, offsetFrom(receiverOrigin(), 0, 10 * kNdTestNm, 1500));
    ASSERT_EQ(nav1.setActiveFrequency(CFreq(113.0)), 113);
    const struct { int course, toFrom; } cases[] = {{0, CCollinsND::kTo}, {180, CCollinsND::kFrom}};
    for (const auto& c : cases) {
        display.setCourse(c.course);
        update();
        EXPECT_TRUE(display.stationIdentifier == "ZV");
        EXPECT_EQ(display.deviationType, CCollinsND::kAngular);
        EXPECT_EQ(display.toFrom, c.toFrom) << c.course;
        // A VOR brings no localizer, so the glide slope is flagged and its scale hidden, while the
        // lateral signal is good.
        EXPECT_EQ(display.glideSlopeFlag, 1);
        EXPECT_EQ(display.glideSlopeShown, 0);
        EXPECT_EQ(display.localizerFlag, 0);
        EXPECT_EQ(display.pointer2.visible, 1);
        EXPECT_NEAR(display.distance / kNdTestNm, 10.0, 0.05);
    }
}

// The course source legend, one letter a row above the middle (the rose's left index mark
// crosses its last row), and the deviation type legend.
TEST_F(CollinsNdTest, TheLegendsNameTheCourseSourceAndTheDeviationType) {
    addNavaid("ZV", 113.0, 1, offsetFrom(receiverOrigin(), 0, 10 * kNdTestNm, 1500));
    const SPosition antenna = offsetFrom(receiverOrigin(), 0, 5 * kNdTestNm, 0);
    addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna);
    // The GPS needs an active waypoint here, or gpsDeviation() returns before it sets the
    // cross-track type and the XTK legend would not appear.
    steerDirectTo(gps, offsetFrom(receiverOrigin(), 0, 20 * kNdTestNm, 0), CKLN89GPSRadio::kPresentPosition, 0.0);
    const struct {
        int source;
        double mhz;
        const char* legend;  // four rows
        const char* type;    // three rows
    } cases[] = {{CCollinsND::kNav1, 113.0, "VOR1", "ANG"},
                 {CCollinsND::kNav1, 110.30, "LOC1", "ANG"},
                 {CCollinsND::kWaypoint, 113.0, "FMS1", "XTK"},
                 {CCollinsND::kMls, 113.0, "MLS1", "LIN"}};
    for (const auto& c : cases) {
        // The frequency alone turns VOR into LOC: both rows use NAV 1, and the legend follows
        // whether an ILS is tuned.
        ASSERT_NE(nav1.setActiveFrequency(CFreq(c.mhz)), 0);
        display.setCourseSource(c.source);
        update();
        drawFrame();
        const int fh = CDrawSurface::fontHeight();
        const int letter = CDrawSurface::textWidth("W");
        const char rows[4][2] = {{c.legend[0], 0}, {c.legend[1], 0}, {c.legend[2], 0}, {c.legend[3], 0}};
        EXPECT_TRUE(holdsTexts(0, 100 - 4 * fh, letter, 98,
                               {{0, 100 - 4 * fh, rows[0], 0},
                                {0, 100 - 3 * fh, rows[1], 0},
                                {0, 100 - 2 * fh, rows[2], 0},
                                {0, 100 - fh, rows[3], 0}}))
            << c.legend;
        drawFrame();
        const int x = CDrawSurface::textWidth("XXX");
        const char type[3][2] = {{c.type[0], 0}, {c.type[1], 0}, {c.type[2], 0}};
        // The type legend stands three letter widths from the left, one letter a row from font row
        // 5.
        EXPECT_TRUE(holdsTexts(x, 5 * fh, x + letter - 1, 8 * fh - 1,
                               {{x, 5 * fh, type[0], 0}, {x, 6 * fh, type[1], 0}, {x, 7 * fh, type[2], 0}}))
            << c.type;
    }
}

TEST_F(CollinsNdTest, AVorWithoutAGlideSlopeRaisesTheGsFlag) {
    addNavaid("ZV", 113.0, 1, offsetFrom(receiverOrigin(), 0, 10 * kNdTestNm, 1500));
    ASSERT_EQ(nav1.setActiveFrequency(CFreq(113.0)), 113);
    update();
    drawFrame();
    const int fh = CDrawSurface::fontHeight();
    // The letters are right-aligned to column 197, three in from the width of 200.
    const int left = 197 - CDrawSurface::textWidth("W");
    EXPECT_TRUE(holdsTexts(left, 100 + 2 * fh, 199, 100 + 4 * fh - 1,
                           {{197, 100 + 2 * fh, "G", 1}, {197, 100 + 3 * fh, "S", 1}}));
}

// In the arc, where the rose's top mark stays clear of the readout.
TEST_F(CollinsNdTest, TheMagneticHeadingReadsAtTheTopInYellow) {
    display.format = 1;
    headTo(93.7);
    // A variation of -2 raises the magnetic heading to 93.7 + 2 = 95.7, which is cut to 95.
    vehicle.setMagneticVariation(-2.0);
    update();
    EXPECT_EQ(display.magneticHeading, 95);
    drawFrame();
    const int fh = CDrawSurface::fontHeight();
    const int x = 100 - CDrawSurface::textWidth("XX");
    const std::uint32_t yellow = pixelOf(255, 255, 0);
    // Counts the colour by itself, next to the comparison of the text's shape and place below.
    int yellowInk = 0;
    for (int y = 0; y < fh; ++y)
        for (int col = x; col < x + CDrawSurface::textWidth("MAG 95"); ++col)
            yellowInk += frame.pixel(col, y) == yellow;
    EXPECT_GT(yellowInk, 0);
    EXPECT_TRUE(holdsTexts(x, 0, x + CDrawSurface::textWidth("MAG 95"), fh - 1, {{x, 0, "MAG 95", 0}}));
}

TEST_F(CollinsNdTest, TheRadarPictureIsSizedToTheDisplayOnlyInTheArcsWithTheOverlayOn) {
    const struct {
        int format, overlay;
        bool sized;
    } cases[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}, {2, 1, true}};
    for (const auto& c : cases) {
        // Put back to a size the display does not use, so 200 by 200 can only come from this
        // frame's draw().
        radar.setScreenSize(10, 10);
        display.format = c.format;
        // The accessor returns a reference, so this writes the overlay setting itself.
        display.weatherShown() = c.overlay;
        drawFrame();
        EXPECT_EQ(radar.width == 200 && radar.height == 200, c.sized) << c.format << " " << c.overlay;
    }
}

TEST_F(CollinsNdTest, ALocalizerOnNav1SetsTheCourseToItsOwn) {
    const SPosition antenna = offsetFrom(receiverOrigin(), 0, 5 * kNdTestNm, 0);
    CILS& localizer = addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna);
    // 244 less 2.5 is 241.5, cut to 241.
    localizer.localizerCourse = 244.0;
    localizer.magneticVariation = 2.5f;
    addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, antenna);
    ASSERT_NE(nav1.setActiveFrequency(CFreq(110.30)), 0);
    ASSERT_NE(nav1.tunedILS(), nullptr);
    // Starts from another course, so the result has to come from the localizer.
    display.setCourse(90);
    update();
    EXPECT_EQ(display.course(), 241);
}

TEST_F(CollinsNdTest, AGpsLegGivesCrossTrackPeggedAtFiveMiles) {
    display.setCourseSource(CCollinsND::kWaypoint);
    const struct {
        double east;  // feet the leg lies east of the vehicle
        // The leg's offset over 5 miles with the sign turned: 2.5 miles east gives -0.5. At 6
        // miles it would be -1.2, so it is held at -1 and flagged.
        double deviation;
        int flagged;
    } cases[] = {{0.0, 0.0, 0}, {2.5 * kNdTestNm, -0.5, 0}, {-2.5 * kNdTestNm, 0.5, 0}, {6.0 * kNdTestNm, -1.0, 1}};
    for (const auto& c : cases) {
        steerDirectTo(gps, offsetFrom(receiverOrigin(), c.east, 20 * kNdTestNm, 0), CKLN89GPSRadio::kPresentPosition, 0.0);
        update();
        EXPECT_EQ(display.deviationType, CCollinsND::kCrossTrack);
        EXPECT_EQ(display.courseColorKind, 1);
        EXPECT_NEAR(display.courseDeviation, c.deviation, 0.01) << c.east;
        EXPECT_EQ(display.pointer2.flagged, c.flagged) << c.east;
        // The leg runs due north with no variation set, so the selected course is 0 in each case.
        EXPECT_EQ(display.course(), 0);
    }
}

TEST_F(CollinsNdTest, AWaypointBearingWithoutAPlanStaysWhereItWas) {
    display.setBearingSource(CCollinsND::kWaypoint);
    // An arbitrary bearing that no computation here would give; with no flight plan, update() has
    // to leave it alone while the pointer stays visible.
    display.pointer1.bearing = 1.25f;
    update();
    EXPECT_EQ(display.pointer1.visible, 1);
    EXPECT_EQ(display.pointer1.bearing, 1.25f);
    // Due east of the vehicle, so the bearing should be a quarter turn, in radians.
    addNavaid("ZV", 113.0, 1, offsetFrom(receiverOrigin(), 10 * kNdTestNm, 0, 1500));
    ASSERT_EQ(nav2.setActiveFrequency(CFreq(113.0)), 113);
    display.setBearingSource(CCollinsND::kNav2);
    update();
    EXPECT_NEAR(display.pointer1.bearing, 3.1415926535898 / 2.0, 0.01) << "east";
    // Switching the radio off with the station still tuned separates loss of power, which zeroes
    // the pointer, from the missing waypoint above.
    nav2.setActive(0);
    update();
    EXPECT_EQ(display.pointer1.bearing, 0.0f) << "an unpowered radio";
    display.setBearingSource(CCollinsND::kNoSource);
    update();
    EXPECT_EQ(display.pointer1.visible, 0);
}

TEST_F(CollinsNdTest, WithoutACourseSourceThePointerHidesAndTheFlagsKeepTheirState) {
    // The default source is NAV 1 with nothing tuned, which raises both flags before the source is
    // taken away.
    update();
    EXPECT_EQ(display.localizerFlag, 1) << "NAV 1 without a station";
    EXPECT_EQ(display.pointer2.flagged, 1);
    display.setCourseSource(CCollinsND::kNoSource);
    update();
    EXPECT_EQ(display.pointer2.visible, 0);
    // Without a source the update skips the deviation code, so nothing touches the flags.
    EXPECT_EQ(display.localizerFlag, 1);
    EXPECT_EQ(display.glideSlopeFlag, 1);
}

TEST_F(CollinsNdTest, ACopyKeepsItsSourcesAndFormatButFindsItsLinksAgain) {
    display.format = 2;
    display.setCourseSource(CCollinsND::kNav2);
    display.setBearingSource(CCollinsND::kAdf);
    std::unique_ptr<CDependent> cloned(display.clone());
    auto* copy = dynamic_cast<CCollinsND*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->classInfo(), &CCollinsND::classRecord);
    EXPECT_EQ(copy->format, 2);
    EXPECT_EQ(copy->courseSource(), CCollinsND::kNav2);
    EXPECT_EQ(copy->bearingSource(), CCollinsND::kAdf);
    // The copy starts without links; the radar is found after it gets an owner and connects for
    // itself.
    EXPECT_EQ(copy->panel(), nullptr);
    copy->setOwner(&vehicle);
    copy->connect();
    EXPECT_EQ(copy->radar(), &radar);
}

}  // namespace

TEST_F(CollinsNdTest, TheGlideSlopePointerStandsBelowCentreAboveThePathAndAboveItBelow) {
    // The antenna 5 nm ahead on the ground: the 3-degree path passes 1592 ft over the vehicle.
    const SPosition antenna = offsetFrom(receiverOrigin(), 0, 5 * kNdTestNm, 0);
    addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna).localizerCourse = 0.0;
    addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, antenna);
    ASSERT_NE(nav1.setActiveFrequency(CFreq(110.30)), 0);
    // The pointer's back at x 198 spans 4 rows either side of its place; the scale's centre is
    // row 100 and full scale 50 rows away.
    const struct {
        double altitude;
        // At 3000 feet the deviation is full, 50 rows below the centre. At 1000 feet the pointer
        // stands 39 rows above it, about -0.78 of full scale, and at 1592 feet it is centred.
        int row;
    } cases[] = {{3000.0, 150}, {1000.0, 61}, {1592.0, 100}};
    for (const auto& c : cases) {
        moveTo(offsetFrom(receiverOrigin(), 0, 0, c.altitude));
        update();
        drawFrame();
        ASSERT_EQ(display.glideSlopeShown, 1) << c.altitude;
        // Within the scale's rows the rose's picture crosses that column on row 100 only, and
        // goes on to x 199; the pointer does not.
        int first = -1, last = -1;
        // The rows scanned reach past both ends of the pointer's travel, 50 to 150, by more than
        // its half height of 4.
        for (int y = 40; y < 160; ++y)
            if (frame.pixel(198, y) != 0u && frame.pixel(199, y) == 0u) {
                if (first < 0) first = y;
                last = y;
            }
        // The middle of the lit rows gives the pointer's place, with one row allowed for cutting
        // to whole pixels.
        EXPECT_NEAR((first + last) / 2, c.row, 1) << c.altitude;
        // Nine rows, 4 either side of the middle one; another count would mean that something else
        // was lit in the column.
        EXPECT_EQ(last - first, 8) << c.altitude;
    }
}
