/*
 * Exercises the display on a simulated vehicle and checks both the fields it fills and the pixels
 * it paints. A test sets a format, tunes radios or places stations, and calls update() before it
 * reads fields or draws, because drawing shows only what the last update stored. Some tests write
 * the fields directly to check a page by itself. The pixel positions follow from the 200-pixel
 * surface.
 */
#include "cockpit/glass/collinsmnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cockpit/glass/testing/rose_world.h"
#include "core/radio/adf.h"
#include "core/radio/navradio.h"
#include "core/sim/frameclock.h"

namespace {

// The same feet per mile as the display divides by, so distances given in miles come back as those
// miles.
constexpr double kMndTestNm = 6076.0;

// A 200-pixel display (rose radius 80 around (100, 100)) with NAV 1 and NAV 2 on the vehicle.
class CollinsMndTest : public RoseDisplayWorld<CCollinsMND> {
protected:
    // The radios declared below are members, so they are already on the vehicle when this body
    // runs and connect() can find them.
    CollinsMndTest() { connect(200); }
    void drawFrame() {
        // Without the clearing, pixels of an earlier draw would satisfy or spoil the checks.
        clearFrame();
        display.draw();
    }

    // The argument is the unit number by which connect() tells NAV 1 from NAV 2.
    CNavRadio& nav1 = addRadio<CNavRadio>(1);
    CNavRadio& nav2 = addRadio<CNavRadio>(2);
};

// The fixture adds no ADF, so that receiver must come back null rather than fail the connection.
TEST_F(CollinsMndTest, ConnectFindsItsOwnLinksAndTheReceivers) {
    EXPECT_EQ(display.panel(), &panel);
    EXPECT_EQ(display.courseSelector(), &selector);
    EXPECT_EQ(display.autopilotPanel(), nullptr) << "'ap__' fills the display's own link";
    EXPECT_EQ(display.receiver(CCollinsMND::kNav1), &nav1);
    EXPECT_EQ(display.receiver(CCollinsMND::kNav2), &nav2);
    EXPECT_EQ(display.receiver(CCollinsMND::kAdf1), nullptr);
    EXPECT_EQ(display.ready(), 1);
}

// Crosses the seam between the last format and the first in both directions: 3 to 0, then back to
// 3.
TEST_F(CollinsMndTest, FormatsWrapBothWays) {
    EXPECT_EQ(display.format, CCollinsMND::kDmeData) << "a new display shows the DME page";
    display.nextFormat();
    EXPECT_EQ(display.format, CCollinsMND::kHsiNav1);
    display.previousFormat();
    EXPECT_EQ(display.format, CCollinsMND::kDmeData);
}

// Covers the wrap at north in both directions, the source toggles, and a format outside the
// enumeration, where a knob must change nothing and answer 0.
TEST_F(CollinsMndTest, KnobsStepTheHsiValuesAndToggleThePageSources) {
    enum Knob { kHeadingUp, kHeadingDown, kCourseUp, kCourseDown };
    // Each row sets the moved value to from, turns the knob by step and expects to. On format 2
    // the heading knob takes 0 to 2, NAV 1 to ADF 1, and the course knob 1 to 3, NAV 2 to ADF 2.
    const struct {
        int format;
        Knob knob;
        int step, from, to, answer;
    } cases[] = {
        {0, kCourseUp, 15, 350, 5, 1},     {1, kCourseDown, 5, 3, 358, 1}, {0, kHeadingUp, 10, 355, 5, 1},
        {1, kHeadingDown, 20, 10, 350, 1}, {2, kHeadingUp, 1, 0, 2, 0},    {2, kHeadingDown, 1, 2, 0, 0},
        {2, kCourseUp, 1, 1, 3, 0},        {2, kCourseDown, 1, 3, 1, 0},   {3, kHeadingUp, 1, 0, 1, 0},
        {3, kCourseDown, 1, 1, 0, 0},      {4, kCourseUp, 1, 7, 7, 0},     {4, kHeadingUp, 1, 7, 7, 0},
    };
    for (const auto& c : cases) {
        display.format = c.format;
        // The heading knob on an HSI format moves the panel's bug and no field of the display, so
        // value is null there and the panel is set and read instead.
        const bool heading = c.knob == kHeadingUp || c.knob == kHeadingDown;
        // What the knob moves in each format.
        std::int32_t* value = c.format <= 1   ? (heading ? nullptr : &display.selectedCourse)
                              : c.format == 2 ? (heading ? &display.pointer2Source : &display.pointer1Source)
                              : c.format == 3 ? (heading ? &display.dmeLeftSource : &display.dmeRightSource)
                                              : &display.selectedCourse;
        if (value)
            *value = c.from;
        else
            panel.setHeadingBug(c.from);
        int answer = 0;
        switch (c.knob) {
            case kHeadingUp:
                answer = display.headingUp(c.step);
                break;
            case kHeadingDown:
                answer = display.headingDown(c.step);
                break;
            case kCourseUp:
                answer = display.courseUp(c.step);
                break;
            case kCourseDown:
                answer = display.courseDown(c.step);
                break;
        }
        EXPECT_EQ(value ? *value : panel.headingBug(), c.to) << "format " << c.format << " knob " << c.knob;
        EXPECT_EQ(answer, c.answer) << "format " << c.format << " knob " << c.knob;
    }
}

// This display gets an owner but no panel link, so the knob has nothing to move; the answer
// depends on the format alone.
TEST_F(CollinsMndTest, TheHeadingKnobWithoutAPanelStillAsksToRepeat) {
    CCollinsMND bare;
    bare.setOwner(&vehicle);
    bare.connect();
    bare.format = CCollinsMND::kHsiNav1;
    EXPECT_EQ(bare.headingUp(5), 1);
}

// The bug: the panel's heading bug less the heading, drawn outside the ring (radius 80, bug
// size 11, at radius 91); the readout between "HDG" and "CRS" shows the bug.
TEST_F(CollinsMndTest, TheHeadingReadoutAndBugFollowThePanelsBug) {
    display.format = CCollinsMND::kHsiNav1;
    display.setBrightness(0.5f);  // the bug alone stays at full green
    const std::uint32_t green = pixelOf(0, 255, 0);
    // With the centre at (100, 100) and the bug at radius 91, a bug 90 degrees right of the
    // heading stands at x 191, one straight ahead at y 9, and one behind at y 191.
    const struct {
        double heading;
        int bug;
        int x, y;  // the bug's reference point
    } cases[] = {{0.0, 90, 191, 100}, {90.0, 90, 100, 9}, {0.0, 180, 100, 191}};
    for (const auto& c : cases) {
        headTo(c.heading);
        panel.setHeadingBug(c.bug);
        update();
        EXPECT_EQ(display.headingValue, c.bug);
        EXPECT_EQ(display.headingBugShown, 1);
        drawFrame();
        // Searches one pixel around the expected point, to allow for the rounding of the outline.
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) found = found || frame.pixel(c.x + dx, c.y + dy) == green;
        EXPECT_TRUE(found) << "heading " << c.heading << " bug " << c.bug;
        const int fh = CDrawSurface::fontHeight();
        const std::string readout = std::to_string(c.bug);
        EXPECT_TRUE(holdsTexts(80, 200 - fh - 2, 120, 197, {{100, 200 - fh - 2, readout.c_str(), 2}}))
            << "the readout shows " << c.bug;
    }
}

// Flying east toward a VOR ten miles east on course 090: the course pointer points up, and so
// does the TO triangle, its apex 12 pixels above the centre and its base across the centre.
TEST_F(CollinsMndTest, TheToFromTriangleTurnsWithTheCoursePointer) {
    // The station lies due east of the receiver, so heading, course and bearing agree and the rose
    // has to turn the whole picture to point up.
    addNavaid("ZV", 113.0, 1, offsetFrom(receiverOrigin(), 10 * kMndTestNm, 0, 1500));
    ASSERT_EQ(nav1.setActiveFrequency(CFreq(113.0)), 113);
    headTo(90.0);
    display.format = CCollinsMND::kHsiNav1;
    display.selectedCourse = 90;
    update();
    ASSERT_EQ(display.deviationValid, 1);
    ASSERT_EQ(display.toFlag, 1);
    drawFrame();
    // The page sets the pointer styles after the rose is drawn, so only the second frame is
    // painted with them.
    drawFrame();
    // The apex is at (100, 88) and the base 13 rows lower with a half width of 11, so its ends
    // fall near (89, 101) and (111, 101).
    EXPECT_TRUE(litNear(90, 100)) << "the base's left end";
    EXPECT_TRUE(litNear(110, 100)) << "the base's right end";
    EXPECT_TRUE(litNear(95, 94)) << "a side toward the apex";
    // Turned by course 090 without taking off the heading, the triangle would have its apex near
    // (112, 100) and a side running through this point.
    EXPECT_FALSE(litNear(106, 105)) << "nothing turned by the course alone";
}

TEST_F(CollinsMndTest, AnIlsOnNav1TurnsTheHsiToTheLocalizerWithItsGlideSlope) {
    const SPosition antenna = offsetFrom(receiverOrigin(), 0, 5 * kMndTestNm, 0);
    // The localizer and the glide slope share one frequency, so tuning NAV 1 once serves both.
    addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna).localizerCourse = 0.0;
    addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, antenna);
    display.format = CCollinsMND::kHsiNav1;
    update();
    // Before tuning, the page is a plain VOR page; this shows that the change below comes from the
    // ILS.
    EXPECT_EQ(display.hsiSource, CCollinsMND::kVor1);
    ASSERT_NE(nav1.setActiveFrequency(CFreq(110.30)), 0);
    ASSERT_NE(nav1.tunedILS(), nullptr);
    update();
    EXPECT_EQ(display.hsiSource, CCollinsMND::kLocalizer);
    drawFrame();
    EXPECT_EQ(display.glideSlopeScaleShown, 1);
    const int fh = CDrawSurface::fontHeight();
    // The scale's dots at x 195, 20 and 40 rows either side of row 99.
    for (int y : {59, 79, 119, 139}) EXPECT_NE(frame.pixel(195, y), 0u) << "dot at row " << y;
    EXPECT_TRUE(holdsTexts(15, 2, 15 + CDrawSurface::textWidth("LOC1"), 1 + fh, {{15, 2, "LOC1", 0}}));
    display.format = CCollinsMND::kHsiNav2;
    // The source changes only in an update; a draw alone would still show the localizer page.
    update();
    drawFrame();
    EXPECT_EQ(display.hsiSource, CCollinsMND::kVor2);
    EXPECT_EQ(display.glideSlopeScaleShown, 0);
    EXPECT_EQ(frame.pixel(195, 59), 0u);
}

TEST_F(CollinsMndTest, BearingPointersShowOnlyForAPoweredReceiverWithAStation) {
    addNavaid("ZV", 113.0, 1 | 16, offsetFrom(receiverOrigin(), 0, 12 * kMndTestNm, 1500));
    ASSERT_EQ(nav1.setActiveFrequency(CFreq(113.0)), 113);
    display.format = CCollinsMND::kBearings;
    update();
    EXPECT_EQ(display.pointer2.visible, 1);
    // The pointer's bearing is counted from north, not from the vehicle's heading.
    EXPECT_NEAR(display.pointer2.bearing, 0.0, 0.01) << "north";
    EXPECT_TRUE(display.identifier[0] == "ZV");
    EXPECT_EQ(display.hasDme[0], 1);
    EXPECT_NEAR(display.distance[0] / kMndTestNm, 12.0, 0.1);
    EXPECT_EQ(display.pointer1.visible, 0) << "NAV 2 has no station";
    EXPECT_TRUE(display.identifier[1] == "");
    // Losing power has to clear the side as well as hide the pointer, so the distance must return
    // to exactly zero.
    nav1.setActive(0);
    update();
    EXPECT_EQ(display.pointer2.visible, 0) << "unpowered";
    EXPECT_EQ(display.distance[0], 0.0f);
    // Picks a receiver the vehicle does not have, which goes through the same path as one without
    // a station.
    display.pointer1Source = CCollinsMND::kAdf2;
    update();
    EXPECT_EQ(display.pointer1.visible, 0) << "no ADF 2 on the vehicle";
}

// The format is left at its default, the DME page, so update() fills both sides from the DME
// sources.
TEST_F(CollinsMndTest, TheDmePageFollowsItsOwnSources) {
    addNavaid("ZV", 113.0, 1 | 16, offsetFrom(receiverOrigin(), 0, 12 * kMndTestNm, 1500));
    ASSERT_EQ(nav2.setActiveFrequency(CFreq(113.0)), 113);
    update();
    EXPECT_TRUE(display.identifier[0] == "");
    EXPECT_TRUE(display.identifier[1] == "ZV") << "the right side is NAV 2";
    display.dmeRightSource = 1;
    update();
    EXPECT_TRUE(display.identifier[1] == "") << "ADF 2, missing";
    // The DME update passes no pointer, so visibility stays at its initial value even though NAV 2
    // had a station.
    EXPECT_EQ(display.pointer1.visible, 0) << "the page leaves the pointers alone";
}

// Each side's distance under its identifier, on a black box: a tenth below 9.9 nm, whole miles
// above, 799.9 at most. Drawn inside the running frame loop, the page shows the values set here.
TEST_F(CollinsMndTest, TheDmePageShowsEachSidesDistanceByItsSize) {
    // The flag is shared beyond this test and is put back at the end; the checks in between are
    // EXPECTs, which carry on after a failure, so the restoring line is still reached.
    const std::int32_t savedInFrame = inFrame;
    inFrame = 1;
    world().setPaused(false);
    const struct {
        double nm;
        const char* text;
    } cases[] = {{5.04, "5.0"}, {9.95, "  9"}, {50.0, " 50"}, {150.0, "150"}, {900.0, "799"}};
    // 9.95 is past the limit for tenths, so it is cut to 9 and padded to three places, while 900
    // is held at 799.9 and cut to 799.
    for (const auto& c : cases) {
        for (int side = 0; side < 2; ++side) {
            display.identifier[side] = "ZV";
            display.hasDme[side] = 1;
            display.distance[side] = static_cast<float>(c.nm * kMndTestNm);
        }
        drawFrame();
        const int fh = CDrawSurface::fontHeight();
        // The same row as the page computes, with half the height of 200 put in.
        const int y = static_cast<int>(100 + 2.5 * fh - 4);
        const int width = CDrawSurface::textWidth(c.text);
        // The two columns lie 14 pixels either side of the centre.
        for (const int x : {86, 114}) {
            const int left = x - width / 2, top = y - fh / 2;
            EXPECT_TRUE(holdsTexts(left, top, left + width - 1, top + fh - 1, {{x, y, c.text, 3}}))
                << c.nm << " nm at x " << x;
            drawFrame();
        }
    }
    // Two different reasons for a missing distance: the right side has an identifier but no DME,
    // the left has DME but no identifier.
    display.hasDme[1] = 0;
    display.identifier[0] = "";
    drawFrame();
    const int fh = CDrawSurface::fontHeight();
    const int y = static_cast<int>(100 + 2.5 * fh - 4);
    for (const int x : {86, 114}) EXPECT_FALSE(litNear(x, y)) << "no distance at x " << x;
    inFrame = savedInFrame;
}

// A display that was given a surface but never activated must leave the frame black, and so must
// an activated one after switching off.
TEST_F(CollinsMndTest, NothingIsDrawnBeforeActivationOrWhileOff) {
    CCollinsMND idle;
    idle.surface.setViewport(0, 0, 200, 200, nullptr);
    idle.draw();
    EXPECT_TRUE(frame.lit().empty()) << "not activated";
    float step = 0.1f;
    display.setActive(0);
    // The switch is followed by a poll before drawing, both when turning off and when turning on
    // again.
    display.poll(step);
    display.draw();
    EXPECT_TRUE(frame.lit().empty()) << "switched off";
    display.setActive(1);
    display.poll(step);
    display.draw();
    EXPECT_FALSE(frame.lit().empty());
}

// The original is already connected, so this shows that a copy takes the settings but not the
// resolved pointers.
TEST_F(CollinsMndTest, ACopyKeepsItsSettingsAndReadsItsLinksAgain) {
    display.format = CCollinsMND::kBearings;
    display.selectedCourse = 123;
    display.pointer1Source = CCollinsMND::kAdf2;
    std::unique_ptr<CDependent> cloned(display.clone());
    auto* copy = dynamic_cast<CCollinsMND*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->classInfo(), &CCollinsMND::classRecord);
    EXPECT_EQ(copy->format, CCollinsMND::kBearings);
    EXPECT_EQ(copy->selectedCourse, 123);
    EXPECT_EQ(copy->pointer1Source, CCollinsMND::kAdf2);
    EXPECT_EQ(copy->panel(), nullptr);
    // The owner has to be set before connect(), which searches that vehicle for the radios.
    copy->setOwner(&vehicle);
    copy->connect();
    EXPECT_EQ(copy->panel(), &panel);
    EXPECT_EQ(copy->receiver(CCollinsMND::kNav2), &nav2);
}

}  // namespace

TEST_F(CollinsMndTest, TheGlideSlopePointerStandsBelowCentreAboveThePathAndAboveItBelow) {
    // The antenna 5 nm ahead on the ground: the 3-degree path passes 1592 ft over the vehicle.
    const SPosition antenna = offsetFrom(receiverOrigin(), 0, 5 * kMndTestNm, 0);
    addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna).localizerCourse = 0.0;
    addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, antenna);
    display.format = CCollinsMND::kHsiNav1;
    ASSERT_NE(nav1.setActiveFrequency(CFreq(110.30)), 0);
    // The pointer's bar at x 199 spans 5 rows either side of its place; the scale's centre is
    // row 99 and full scale 40 rows away.
    const struct {
        double altitude;
        int row;
    } cases[] = {{3000.0, 139}, {1000.0, 68}, {1592.0, 99}};
    for (const auto& c : cases) {
        // The altitude is counted from the same origin as the antenna, so the distance to it stays
        // 5 nm and only the height changes.
        moveTo(offsetFrom(receiverOrigin(), 0, 0, c.altitude));
        update();
        drawFrame();
        ASSERT_EQ(display.glideSlopeScaleShown, 1) << c.altitude;
        // Column 199 holds only the pointer's bar, since its head begins one column to the left;
        // the first and last lit rows therefore give its middle and its length.
        int first = -1, last = -1;
        for (int y = 0; y < 200; ++y)
            if (frame.pixel(199, y) != 0u) {
                if (first < 0) first = y;
                last = y;
            }
        EXPECT_NEAR((first + last) / 2, c.row, 1) << c.altitude;
        // Five rows either side of the middle make eleven lit rows, so the ends are 10 apart; a
        // bar cut off by the edge of the frame would fail here.
        EXPECT_EQ(last - first, 10) << c.altitude;
    }
}
