#include "cockpit/gauges/hsi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/heldknob.h"
#include "cockpit/gauges/testing/attitude_art.h"
#include "cockpit/gauges/testing/course_testing.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/base/framestep.h"
#include "ui/gps/testing/kln89_testing.h"
#include "core/radio/navradio.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

namespace {

// Button bits as mouseDrag reads them: right turns up, left turns down.
constexpr int kHsiRight = 2, kHsiLeft = 1;

// art/<name>: `count` one-pixel frames, frame k in palette index k % 200 + 1.
void writeDegreeFrames(const std::string& name, int count) {
    std::vector<pbmfiles::Rows> frames;
    // Colours stay within 1 to 200, which leaves 0 for the empty frame and 250 for the glide-slope
    // picture. Frame 315 gets colour 116, the same as frame 115.
    for (int k = 0; k < count; ++k) frames.push_back(pbmfiles::solid(1, 1, k % 200 + 1));
    pbmfiles::writePbg("art/" + name, frames);
}

// Gives -1 where nothing was drawn. Frames 200 apart look alike, so expected values above 199 are
// compared modulo 200.
std::int32_t frameAt(const MappedFrame& frame, int x, int y) {
    return static_cast<std::int32_t>(frame.pixel(x, y)) - 1;
}

// An indicator at (10, 10), 100 pixels, on a 200-pixel 8-bit frame: the card at (30, 30), the
// deviation scale at (50, 30), the course pointer at (70, 30), the marker (8 frames) at
// (90, 30), the TO flag at (30, 70), the FROM flag at (50, 70), the deviation bar at
// (110, 110), the glide-slope pointer at (70, 110); the course knob on (20, 90)-(29, 99) and
// the marker knob on (40, 90)-(49, 99) of the gauge. Its heading comes from 'HDG ', its course
// from "crs1", its marker from 'AXIS'.
class HsiTest : public ::testing::Test, public CourseInstrumentWorld {
protected:
    void SetUp() override {
        for (const char* name : {"card.pbg", "scale.pbg", "pointer.pbg", "to.pbg", "from.pbg", "bar.pbg"})
            writeDegreeFrames(name, 360);
        writeDegreeFrames("marker.pbg", 8);
        writeDegreeFrames("card8.pbg", 8);
        writeDegreeFrames("hsiknob.pbg", 4);
        pbmfiles::writePbm("art/glide.pbm", pbmfiles::solid(1, 1, 250));
        // frameStep is global, so it is saved here and put back in TearDown; otherwise later tests
        // would run with this step.
        savedStep_ = frameStep;
        frameStep = 0x2000;  // 1/8 s: the first drag after a press acts
        vehicle.below = {&heading, &course, &marker};
    }
    void TearDown() override { frameStep = savedStep_; }

    void readHsi(CHorizontalSituationGauge& gauge, const std::string& extra, const char* cardArt = "card.pbg") {
        // Item places are relative to the gauge at (10, 10), so the card given at 20, 20 shows at
        // 30, 30. The extra text goes in before the closing tag, as further tags of the same
        // gauge.
        readPanelObject(gauge, std::string("<bgno>\n<size>\n10\n10\n100\n100\n<conn>\nHDG \n<help>\nHSI\n") +
                                   "<comp>\n" + cardArt + "\n20\n20\n<devb>\nscale.pbg\n40\n20\n" +
                                   "<cour>\npointer.pbg\n60\n20\n<apbg>\nmarker.pbg\n80\n20\n<to__>\nto.pbg\n20\n60\n" +
                                   "<from>\nfrom.pbg\n40\n60\n<devi>\nbar.pbg\n100\n100\n<glid>\nglide.pbm\n60\n100\n" +
                                   "<knob>\n<bgno>\n<rect>\n20\n90\n29\n99\n<bmap>\nhsiknob.pbg\n<endo>\n" +
                                   "<apkb>\n<bgno>\n<rect>\n40\n90\n49\n99\n<endo>\n" + extra + "<endo>\n");
        // The vehicle has to be connected before fetchValue, which searches it for the subsystems
        // and the radio.
        gauge.connect(&vehicle, nullptr);
        gauge.fetchValue();
    }
    // Left out by tests that need the gauge without a course or marker subsystem.
    static std::string courseAndMarker() {
        return "<obsm>\n<bgno>\n<grou>\n'crs1'\n<dtag>\n'obs_'\n<endo>\n<bugm>\n<bgno>\n<grou>\n'AXIS'\n<endo>\n";
    }
    void draw(CHorizontalSituationGauge& gauge) {
        // Cleared first, so a pixel from an earlier draw can't pass for one of this draw.
        frame.bytes().assign(frame.bytes().size(), 0);
        gauge.drawNeedles();
        gauge.drawOverlay();
    }
    // A GPS receiver steering to a waypoint ten miles north (100 ft west) on the given course.
    CKLN89GPSRadio& steeringGps(std::int32_t selectedCourse) {
        CKLN89GPSRadio& gps = addRadio<CKLN89GPSRadio>(1);
        steerDirectTo(gps, courseOffset(-100, 60760), CKLN89GPSRadio::kPresentPosition, 0.0);
        // Set last, so this course stands whatever the steering call did to it.
        gps.selectedCourse = selectedCourse;
        return gps;
    }
    void holdKnob(CHorizontalSituationGauge& gauge, int px, int buttons, int step) {
        CEventHandler* target = nullptr;
        // A height of 105 falls inside both knobs, which span 100 to 109 on the screen; px picks
        // the knob.
        ASSERT_EQ(gauge.mouseDown(px, 105, buttons, &target), 1);
        EXPECT_EQ(target, &gauge);
        // Sets the held time by hand, so that the single drag below is worth exactly this many
        // degrees.
        gauge.knobHold = step * kHeldKnobStepTime;
        gauge.mouseDrag(px, 105, buttons);
    }

    ScopedDrawState drawState;
    MappedFrame frame{200, 200, 8};
    CValueTestSubsystem heading{"HDG "};
    CCourseStore course{"crs1"};
    CIntegerStore marker{"AXIS", 0};
    std::int32_t savedStep_ = 0;
};

TEST_F(HsiTest, TheCardShowsTheHeadingAndTheCourseArtTheCourseRelativeToIt) {
    struct Case {
        double heading;
        std::int32_t course;
        std::int32_t card, relative;
    };
    // In the second case 10 - 350.7 wraps to 19.3, so frame 19. In the last, 45 - 90 wraps to 315.
    // A course of 360 has to draw as 359, not 0.
    for (const Case& c :
         {Case{30, 50, 30, 20}, Case{350.7, 10, 350, 19}, Case{0, 360, 0, 359}, Case{90, 45, 90, 315}}) {
        heading.value = c.heading;
        course.setObsHeading(c.course);
        CHorizontalSituationGauge gauge;
        readHsi(gauge, courseAndMarker());
        if (c.course == 360) {
            // The subsystem keeps 0..359; a radio may answer 360.
            CIntegerStore radioCourse("crs1", 360);
            vehicle.below = {&heading, &radioCourse};
            // Run again so that the course message finds the replacement store.
            gauge.fetchValue();
            draw(gauge);
            // The local store goes out of scope here, so the list must stop pointing at it before
            // the next case.
            vehicle.below = {&heading, &course, &marker};
        } else {
            draw(gauge);
        }
        EXPECT_EQ(frameAt(frame, 30, 30), c.card % 200) << c.heading << " " << c.course;
        EXPECT_EQ(frameAt(frame, 50, 30), c.relative % 200) << c.heading << " " << c.course;
        EXPECT_EQ(frameAt(frame, 70, 30), c.relative % 200) << c.heading << " " << c.course;
    }
}

TEST_F(HsiTest, WithoutACourseMessageTheCourseIsTheHeadingAndTheBarKeepsItsDeviation) {
    // The fraction matters: the course truncates to 123, and subtracting 123.9 would give frame
    // 359 if the gauge didn't treat this case apart.
    heading.value = 123.9;
    CHorizontalSituationGauge gauge;
    readHsi(gauge, "");
    draw(gauge);
    EXPECT_EQ(frameAt(frame, 50, 30), 0);
    // The deviation starts at zero and no radio changes it, so the bar is at its unshifted place.
    // With no radio there is no TO or FROM state either, so both flag pixels stay empty.
    EXPECT_EQ(frameAt(frame, 110, 110), 0);
    EXPECT_EQ(frameAt(frame, 90, 30), 0);  // the marker without its message
    EXPECT_EQ(frame.pixel(30, 70), 0u);
    EXPECT_EQ(frame.pixel(50, 70), 0u);
}

TEST_F(HsiTest, TheMarkerFrameSpreadsItsSetOverATurnFromTheHeading) {
    struct Case {
        double heading;
        std::int32_t bug, frame;
    };
    // The frame is 7 times the part of a turn: 90 gives 1.75 and frame 1, 359 gives 6.98 and frame
    // 6. In the last case -50 wraps to 310, which gives 6.03 and frame 6.
    for (const Case& c : {Case{0, 90, 1}, Case{0, 359, 6}, Case{100, 100, 0}, Case{100, 50, 6}}) {
        heading.value = c.heading;
        marker.value = c.bug;
        CHorizontalSituationGauge gauge;
        readHsi(gauge, courseAndMarker());
        draw(gauge);
        EXPECT_EQ(frameAt(frame, 90, 30), c.frame) << c.heading << " " << c.bug;
    }
}

TEST_F(HsiTest, TheFlagsAndTheBarFollowTheGpsIndication) {
    steeringGps(0);
    struct Case {
        std::int32_t course;
        int flagX;
        int barDx, barDy;
    };
    // Right of a course of 20 by full scale the bar moves 23 pixels toward the course line,
    // across the pointer turned 20 degrees; left of 185 by half scale, the other way.
    for (const Case& c : {Case{0, 30, 0, 0}, Case{20, 30, -21, -7}, Case{185, 50, -11, -1}}) {
        CHorizontalSituationGauge gauge;
        readHsi(gauge, "<radi>\ngpsr\n1\n");
        // The gauge holds a pointer to the receiver, so a course set after reading shows in the
        // next draw.
        gauge.gpsRadio()->selectedCourse = c.course;
        draw(gauge);
        EXPECT_EQ(frameAt(frame, c.flagX, 70), c.course % 200) << c.course;
        // The flags sit at 30 and 50, so 80 minus one is the other, which must be dark.
        EXPECT_EQ(frameAt(frame, 80 - c.flagX, 70), -1) << c.course;
        // For 185 the deviation is -0.5, so the shift is 11.5. Its parts are -11.46 and -1.002,
        // truncated to -11 and -1.
        EXPECT_EQ(frameAt(frame, 110 + c.barDx, 110 + c.barDy), c.course % 200) << c.course;
    }
}

TEST_F(HsiTest, TheGlideSlopePointerShowsOnlyWhenReceivedAndMovesUpWhenThePathIsAbove) {
    CHorizontalSituationGauge gauge;
    readHsi(gauge, "<gsdf>\n20\n");
    // Can be set by hand because, with no radio, computeIndication returns before writing any
    // deviation.
    gauge.glideSlopeDeviation = 0.5;
    draw(gauge);
    const auto pointerShown = [this] {
        // No other art uses colour 250, so the search finds the pointer wherever it was drawn.
        for (const auto& [px, py] : frame.lit())
            if (frame.pixel(px, py) == 250u) return py;
        return -1;
    };
    EXPECT_EQ(pointerShown(), -1);  // hidden from the start
    gauge.glideSlopeHidden = 0;
    draw(gauge);
    // 110 less 20 * 0.5 is 100.
    EXPECT_EQ(pointerShown(), 100);  // 10 pixels above its place
    EXPECT_EQ(frame.pixel(70, 100), 250u);
    gauge.glideSlopeDeviation = std::numeric_limits<double>::infinity();
    draw(gauge);  // no place to draw at: nothing
    EXPECT_EQ(pointerShown(), -1);
}

TEST_F(HsiTest, AFrameBeyondTheSetDrawsNothing) {
    CHorizontalSituationGauge gauge;
    readHsi(gauge, "", "card8.pbg");
    // 7.5 truncates to the last frame of eight, and 8.0 is the first value outside the set. NaN
    // becomes -1, which is outside it too.
    for (double h : {7.5, 8.0, 400.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        heading.value = h;
        gauge.fetchValue();
        draw(gauge);
        EXPECT_EQ(frameAt(frame, 30, 30), h == 7.5 ? 7 : -1) << h;
    }
}

TEST_F(HsiTest, TheCourseKnobSendsOneCommandPerDegree) {
    course.setObsHeading(10);
    CHorizontalSituationGauge gauge;
    readHsi(gauge, courseAndMarker());
    holdKnob(gauge, 35, kHsiRight, 3);
    // Three separate commands, not one jump to 13.
    EXPECT_EQ(course.courses, (std::vector<std::int32_t>{11, 12, 13}));
    // The knob picture moved one frame, although the course moved three degrees.
    EXPECT_EQ(gauge.courseKnob.frame, 1);
    holdKnob(gauge, 35, kHsiLeft, 1);
    EXPECT_EQ(course.obsHeading(), 12);
    EXPECT_EQ(gauge.courseKnob.frame, 0);
    CEventHandler* target = nullptr;
    // The point is inside the gauge but on neither knob, so the press isn't taken.
    EXPECT_EQ(gauge.mouseDown(80, 50, kHsiRight, &target), 0);
}

TEST_F(HsiTest, KnobsTurnedAcrossNorthKeepTheRestOfTheStep) {
    CKLN89GPSRadio& gps = steeringGps(0);
    struct Case {
        int px;  // the course knob (a GPS course) or the marker knob
        std::int32_t from;
        int buttons, step;
        std::int32_t to;
    };
    for (const Case& c :
         {Case{35, 355, kHsiRight, 6, 1}, Case{35, 3, kHsiLeft, 5, 358}, Case{55, 358, kHsiRight, 3, 1},
          Case{55, 0, kHsiLeft, 1, 359}, Case{55, 359, kHsiRight, 1, 0}, Case{55, 100, kHsiLeft, 12, 88}}) {
        // Both values are set, so each case can turn either knob. This comes before readHsi, whose
        // fetchValue picks up the marker the knob starts from.
        gps.selectedCourse = c.from;
        marker.value = c.from;
        CHorizontalSituationGauge gauge;
        readHsi(gauge, courseAndMarker() + "<radi>\ngpsr\n1\n");
        holdKnob(gauge, c.px, c.buttons, c.step);
        // 355 + 6 = 361 must come out as 1, and 3 - 5 = -2 as 358. The course knob is judged by
        // the receiver, the marker knob by its subsystem.
        EXPECT_EQ(c.px == 35 ? gps.selectedCourse : marker.value, c.to) << c.px << " " << c.from;
    }
}

TEST_F(HsiTest, TheFirstKnobStepComesAnEighthOfASecondAfterThePress) {
    marker.value = 10;
    CHorizontalSituationGauge gauge;
    readHsi(gauge, courseAndMarker());
    // A sixteenth of a second per frame, so the first drag is still too early and the second
    // reaches the eighth.
    frameStep = 0x1000;
    CEventHandler* target = nullptr;
    gauge.mouseDown(55, 105, kHsiRight, &target);
    gauge.mouseDrag(55, 105, kHsiRight);
    EXPECT_EQ(marker.value, 10);
    gauge.mouseDrag(55, 105, kHsiRight);
    EXPECT_EQ(marker.value, 11);
}

TEST_F(HsiTest, SwitchingTheSourceCarriesTheCourseBetweenGpsAndNav) {
    CNavRadio& nav1 = addRadio<CNavRadio>(1);
    addRadio<CNavRadio>(2);
    CKLN89GPSRadio& gps = steeringGps(200);
    // In this setup -1 selects the GPS receiver, and 1 and 2 the navigation radios of those units.
    CIntegerStore source("fcs_", -1);
    vehicle.below.push_back(&source);
    course.setObsHeading(45);
    CHorizontalSituationGauge gauge;
    readHsi(gauge, courseAndMarker() + "<fcs_>\n<bgno>\n<grou>\n'fcs_'\n<endo>\n");
    EXPECT_EQ(gauge.radio, &gps);

    source.value = 1;  // GPS to NAV: the course message takes the GPS course
    gauge.pollValue(0);
    EXPECT_EQ(gauge.radio, &nav1);
    // Exactly one entry: the GPS course was sent once, as a value.
    EXPECT_EQ(course.courses, std::vector<std::int32_t>{200});

    source.value = 2;  // NAV to NAV: nothing
    gauge.pollValue(0);
    // Changed in the subsystem only. The receiver can get 77 below only because pollValue polls
    // the course before carrying it over.
    course.setObsHeading(77);
    source.value = -1;  // NAV to GPS: the receiver takes the course
    gauge.pollValue(0);
    EXPECT_EQ(gps.selectedCourse, 77);
    // Still the single entry from the first switch: going to GPS writes into the receiver and
    // sends nothing to the course subsystem.
    EXPECT_EQ(course.courses, std::vector<std::int32_t>{200});
}

TEST_F(HsiTest, TheHelpShowsTheCourseOverItsKnobAndTheMarkerOverItsOwn) {
    steeringGps(20);
    marker.value = 90;
    HelpLinesOf<CHorizontalSituationGauge> gauge;
    readHsi(gauge, courseAndMarker() + "<radi>\ngpsr\n1\n");
    // The course shown is the receiver's 20, not the one held by the course subsystem.
    gauge.showHelp(35, 105);
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"HSI", "20\xAF [TO] (OBS)", "", ""}));
    gauge.showHelp(55, 105);
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"HSI", "90\xAF (AP Course)", "", ""}));
}

TEST_F(HsiTest, ACopyKeepsItsArtKnobsAndMessages) {
    CHorizontalSituationGauge gauge;
    readHsi(gauge, courseAndMarker() + "<lcdf>\n12.5\n");
    gauge.lateralDeviation = 0.25;
    // clone hands over a new object, which the caller has to delete.
    const std::unique_ptr<CGauge> copy(gauge.clone());
    auto* hsi = dynamic_cast<CHorizontalSituationGauge*>(copy.get());
    ASSERT_NE(hsi, nullptr);
    // The copy shares the loaded frame set and doesn't own one of its own.
    EXPECT_EQ(hsi->card.frames, gauge.card.frames);
    EXPECT_TRUE(hsi->courseKnob.contains(35, 105));
    // Each message must name the copy, or it would still point at the gauge it was copied from.
    EXPECT_EQ(hsi->courseMessage.receiver, hsi);
    EXPECT_EQ(hsi->markerMessage.receiver, hsi);
    EXPECT_FLOAT_EQ(hsi->lateralScale, 12.5f);
    EXPECT_EQ(hsi->lateralDeviation, 0.25);
}

}  // namespace
