/*
 * Drives a course deviation indicator through panel text, mouse, keys and polls, and checks the
 * pixels it draws, the courses it sends and its help lines. The fixture writes one-colour art and
 * puts a course store in the vehicle; readCdi then reads, connects and polls a gauge. Radios and
 * sources therefore have to be in place before readCdi for the first poll to see them. Time is the
 * global frameStep, set by hand, so held knobs and key timeouts run without a clock. Two plain
 * tests cover the frame choice and the group that finds gauges by id.
 */
#include "cockpit/gauges/navigationgauge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/heldknob.h"
#include "cockpit/gauges/testing/attitude_art.h"
#include "cockpit/gauges/testing/course_testing.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/base/framestep.h"
#include "core/input/controls.h"
#include "core/input/testing/input_testing.h"
#include "ui/gps/testing/kln89_testing.h"
#include "core/radio/navradio.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

namespace {

// Button values as mouseDown and mouseDrag take them: the right button raises the course, the left
// one lowers it.
constexpr int kNavRight = 2, kNavLeft = 1;
// The palette indices of the flags' one-pixel pictures.
constexpr std::uint32_t kWarnIndex = 100, kToIndex = 101, kFromIndex = 102;

// The expected frames fit (deviation + 1) / 2 * (count - 1), clamped and cut to a whole number:
// 0.55 with 21 frames gives 15.5, so 15, and an even count of 20 centres on 9.5, so 9. No frames
// gives -1, which stays apart from frame 0; NaN gives 0, still a valid index.
TEST(NavNeedleFrame, TheMiddleFrameIsCentredAndFullDeflectionHoldsTheEnds) {
    struct Case {
        std::int32_t count;
        double deviation;
        std::int32_t frame;
    };
    for (const Case& c : {Case{21, 0.0, 10}, Case{21, -1.0, 0}, Case{21, 1.0, 20}, Case{21, -3.0, 0}, Case{21, 2.5, 20},
                          Case{21, 0.55, 15}, Case{21, -0.55, 4}, Case{20, 0.0, 9}, Case{1, 0.7, 0}, Case{0, 0.0, -1},
                          Case{21, std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(navNeedleFrame(c.count, c.deviation), c.frame) << c.count << " " << c.deviation;
}

// A CDI at (10, 10), 100 pixels, on a 120-pixel 8-bit frame: its localizer needle (21
// one-pixel frames) at (30, 30), its flag at (50, 50), the glide-slope flag at (70, 70), the
// OBS knob on (80, 80)-(89, 89), its course kept by the unit "nav1".
class NavigationGaugeTest : public ::testing::Test, public CourseInstrumentWorld {
protected:
    // The flag colours 100 to 102 lie above the indices 1 to 21 of the localizer frames, so a
    // pixel tells which picture was drawn there.
    void SetUp() override {
        attitude_art::writeNumberedFrames("loc21.pbg", 21);
        attitude_art::writeNumberedFrames("obsknob.pbg", 4);
        pbmfiles::writePbm("art/warn.pbm", pbmfiles::solid(1, 1, kWarnIndex));
        pbmfiles::writePbm("art/to.pbm", pbmfiles::solid(1, 1, kToIndex));
        pbmfiles::writePbm("art/from.pbm", pbmfiles::solid(1, 1, kFromIndex));
        // frameStep is global, so TearDown puts this value back for tests that run later in the
        // same program.
        savedStep_ = frameStep;
        frameStep = 0x2000;  // 1/8 s: the first drag after a press acts
        vehicle.below = {&course};
    }
    void TearDown() override { frameStep = savedStep_; }

    // Positions in the text are relative to the gauge at (10, 10), so the needle's 20, 20 shows at
    // pixel (30, 30). Tags in `extra` go in before the closing tag. The poll at the end fills
    // `obs`, so a test can act without drawing first.
    void readCdi(CNavigationGauge& gauge, const std::string& extra) {
        readPanelObject(gauge,
                        "<bgno>\n<size>\n10\n10\n100\n100\n<lndl>\nloc21.pbg\n20\n20\n<wtab>\nwarn.pbm\n"
                        "<ttab>\nto.pbm\n<ftab>\nfrom.pbm\n<ntpl>\n40\n40\n<gspl>\n60\n60\n"
                        "<obs_>\nobsknob.pbg\n70\n70\n79\n79\nnav1\n" +
                            extra + "<endo>\n");
        gauge.connect(&vehicle, nullptr);
        gauge.fetchValue();
    }
    void draw(CNavigationGauge& gauge) {
        // Clearing first keeps a pixel of an earlier case from passing as this one's; index 0 then
        // means nothing was drawn there.
        frame.bytes().assign(frame.bytes().size(), 0);
        gauge.drawNeedles();
    }
    // A GPS receiver steering to a waypoint ten miles north (100 ft west) on the given course.
    CKLN89GPSRadio& steeringGps(std::int32_t selectedCourse) {
        CKLN89GPSRadio& gps = addRadio<CKLN89GPSRadio>(1);
        steerDirectTo(gps, courseOffset(-100, 60760), CKLN89GPSRadio::kPresentPosition, 0.0);
        // Set after the steering call, so the test's course stands whatever that call leaves in
        // the receiver.
        gps.selectedCourse = selectedCourse;
        return gps;
    }
    // One press and one drag of the knob held long enough for steps of `step`.
    void turnKnob(CNavigationGauge& gauge, int buttons, int step) {
        // The hold time is written into the gauge after the press, so one drag acts as if the
        // button had been down for `step` step times. A failed ASSERT leaves only this helper, not
        // the calling test.
        CEventHandler* target = nullptr;
        ASSERT_EQ(gauge.mouseDown(85, 85, buttons, &target), 1);
        EXPECT_EQ(target, &gauge);
        gauge.knobHold = step * kHeldKnobStepTime;
        gauge.mouseDrag(85, 85, buttons);
    }

    ScopedKeyManager keys_;
    ScopedControlState controls_;
    CControlEventManager events_;
    ScopedDrawState drawState;
    MappedFrame frame{120, 120, 8};
    // `courses` lists the commanded courses in order; setObsHeading presets the heading without
    // adding to that list.
    CCourseStore course{"nav1", 45};
    std::int32_t savedStep_ = 0;
};

TEST_F(NavigationGaugeTest, TheLocalizerFrameAndFlagFollowTheGpsCourse) {
    steeringGps(0);
    struct Case {
        std::int32_t course;
        std::int32_t needle;
        std::uint32_t flag;
    };
    // The waypoint lies 0.094 degrees west of north: 20 degrees off is full scale either way
    // (the last frame when the vehicle is right of the course), and FROM measures off the
    // reciprocal; abeam the needle lies at full scale under the warning flag.
    for (const Case& c : {Case{0, 10, kToIndex}, Case{20, 20, kToIndex}, Case{340, 0, kToIndex},
                          Case{185, 4, kFromIndex}, Case{90, 20, kWarnIndex}}) {
        CNavigationGauge gauge;
        readCdi(gauge, "<radi>\ngpsr\n1\n");
        ASSERT_NE(gauge.gpsRadio(), nullptr);
        // The course changes after the gauge's first poll, so the picture has to come from the
        // receiver's course at drawing time.
        gauge.gpsRadio()->selectedCourse = c.course;
        draw(gauge);
        // Frame n is painted in index n + 1; an undrawn needle would read 0 and give -1, which no
        // case expects.
        EXPECT_EQ(static_cast<std::int32_t>(frame.pixel(30, 30)) - 1, c.needle) << c.course;
        EXPECT_EQ(frame.pixel(50, 50), c.flag) << c.course;
        // The store still holds 45, so a match shows that the receiver's course is the one used.
        EXPECT_EQ(gauge.obs, c.course);
    }
}

TEST_F(NavigationGaugeTest, WithoutAStationTheWarningFlagsShowAndTheNeedlesStayCentred) {
    attitude_art::writeNumberedFrames("gs11.pbg", 11);
    addRadio<CNavRadio>(1);
    CNavigationGauge gauge;
    // The glide-slope needle at 80, 20 in the gauge appears at pixel (90, 30). The one warning
    // picture serves both flags, the second for the glide slope.
    readCdi(gauge, "<radi>\nnavi\n1\n<gndl>\ngs11.pbg\n80\n20\n");
    ASSERT_NE(gauge.radio, nullptr);
    draw(gauge);
    EXPECT_EQ(frame.pixel(30, 30), 11u);  // localizer frame 10 of 21
    EXPECT_EQ(frame.pixel(90, 30), 6u);   // glide-slope frame 5 of 11
    EXPECT_EQ(frame.pixel(50, 50), kWarnIndex);
    EXPECT_EQ(frame.pixel(70, 70), kWarnIndex);
}

TEST_F(NavigationGaugeTest, TypedDigitsReplaceHundredsTensAndUnitsInTurn) {
    CNavigationGauge gauge;
    readCdi(gauge, "");
    ASSERT_EQ(gauge.obs, 45);
    gauge.startHold();
    // From 45, 2 sets the hundreds (245), 7 the tens (275) and 0 the units (270); then 1 starts
    // over at the hundreds (170). '/' is the character just before '0' and tests the lower edge of
    // the accepted range. digitPosition counts down from 2, so 1 means the tens come next.
    for (char typed : {'2', '7', '0', '1', 'a', '/'}) gauge.obsDigit(typed);
    EXPECT_EQ(course.courses, (std::vector<std::int32_t>{245, 275, 270, 170}));
    EXPECT_EQ(gauge.digitPosition, 1);
}

TEST_F(NavigationGaugeTest, HoldKeysTypeAndStepTheCourseUntilFiveSecondsAfterTheLastKey) {
    CNavigationGauge gauge;
    readCdi(gauge, "");
    EXPECT_EQ(events_.dispatchKey(0x08, '7'), 0);  // not held: the keys are not bound yet
    gauge.startHold();
    EXPECT_EQ(events_.dispatchKey(0x03, '2'), 1);
    // One 'ival' or 'dval' key moves the course three degrees, and each degree goes out as its own
    // command.
    EXPECT_EQ(events_.dispatchKeyId(makeTag("ival")), 1);
    EXPECT_EQ(events_.dispatchKeyId(makeTag("dval")), 1);
    EXPECT_EQ(course.courses, (std::vector<std::int32_t>{245, 246, 247, 248, 247, 246, 245}));
    // 80 frames of 1/16 s make the five seconds exactly.
    frameStep = 0x1000;
    // The loop only draws: the countdown runs in drawNeedles, one frameStep per call, so 79 calls
    // fall one step short of kKeyTimeout.
    for (int i = 0; i < 79; ++i) gauge.drawNeedles();
    EXPECT_TRUE(gauge.isHolding());
    gauge.drawNeedles();
    EXPECT_FALSE(gauge.isHolding());
    EXPECT_EQ(events_.dispatchKeyId(makeTag("ival")), 0);
}

TEST_F(NavigationGaugeTest, TheKnobSendsOneCommandPerDegreeAndTurnsItsArt) {
    course.setObsHeading(10);
    CNavigationGauge gauge;
    readCdi(gauge, "");
    // Three steps arrive as three commands, not as one jump to 13, while the knob picture moves a
    // single frame for the whole drag.
    turnKnob(gauge, kNavRight, 3);
    EXPECT_EQ(course.courses, (std::vector<std::int32_t>{11, 12, 13}));
    EXPECT_EQ(gauge.obsKnob.frame, 1);
    turnKnob(gauge, kNavLeft, 1);
    EXPECT_EQ(course.obsHeading(), 12);
    EXPECT_EQ(gauge.obsKnob.frame, 0);
    CEventHandler* target = nullptr;
    // A press off the knob returns 0 and leaves the target null, so the gauge doesn't claim the
    // drag.
    EXPECT_EQ(gauge.mouseDown(50, 50, kNavRight, &target), 0);
    EXPECT_EQ(target, nullptr);
}

TEST_F(NavigationGaugeTest, TheKnobFirstActsAnEighthOfASecondAfterThePress) {
    course.setObsHeading(10);
    CNavigationGauge gauge;
    readCdi(gauge, "");
    // At 1/16 s per frame the first drag falls short of the 1/8 s wait and sends nothing; the
    // second completes it and turns one degree.
    frameStep = 0x1000;
    CEventHandler* target = nullptr;
    gauge.mouseDown(85, 85, kNavRight, &target);
    gauge.mouseDrag(85, 85, kNavRight);
    EXPECT_TRUE(course.courses.empty());
    gauge.mouseDrag(85, 85, kNavRight);
    EXPECT_EQ(course.courses, std::vector<std::int32_t>{11});
}

TEST_F(NavigationGaugeTest, AGpsCourseTurnedAcrossNorthKeepsTheRestOfTheStep) {
    CKLN89GPSRadio& gps = steeringGps(0);
    struct Case {
        std::int32_t from;
        int buttons, step;
        std::int32_t to;
    };
    // The receiver's course stays within 0 to 359: 355 up 6 is 361, so 1, and 3 down 5 is -2, so
    // 358. Stopping at north would lose the rest of the step.
    for (const Case& c : {Case{355, kNavRight, 6, 1}, Case{3, kNavLeft, 5, 358}, Case{359, kNavRight, 1, 0},
                          Case{0, kNavLeft, 1, 359}, Case{100, kNavRight, 12, 112}}) {
        gps.selectedCourse = c.from;
        CNavigationGauge gauge;
        readCdi(gauge, "<radi>\ngpsr\n1\n");
        turnKnob(gauge, c.buttons, c.step);
        EXPECT_EQ(gps.selectedCourse, c.to) << c.from << " by " << c.step;
    }
    EXPECT_TRUE(course.courses.empty());
}

TEST_F(NavigationGaugeTest, TheSourceSelectorPicksTheRadioAndCarriesTheCourseAcrossGps) {
    CNavRadio& nav1 = addRadio<CNavRadio>(1);
    CNavRadio& nav2 = addRadio<CNavRadio>(2);
    CKLN89GPSRadio& gps = steeringGps(200);
    CIntegerStore source("fcs_", 1);
    // Pushed before readCdi, whose first poll already asks for the source: its value 1 overrides
    // the unit 2 named in the description.
    vehicle.below.push_back(&source);
    CNavigationGauge gauge;
    readCdi(gauge, "<radi>\nnavi\n2\n<fcs_>\n<bgno>\n<grou>\n'fcs_'\n<endo>\n");
    EXPECT_EQ(gauge.radio, &nav1);

    source.value = 2;  // NAV to NAV: nothing copied
    gauge.pollValue(0);
    EXPECT_EQ(gauge.radio, &nav2);
    EXPECT_EQ(gps.selectedCourse, 200);

    source.value = -1;  // NAV to GPS: the receiver takes the subsystem's course
    gauge.pollValue(0);
    EXPECT_EQ(gauge.radio, &gps);
    EXPECT_EQ(gps.selectedCourse, 45);

    gps.selectedCourse = 300;  // GPS to NAV: the GPS course shows until the next poll
    source.value = 1;
    gauge.pollValue(0);
    EXPECT_EQ(gauge.radio, &nav1);
    EXPECT_EQ(gauge.obs, 300);
    gauge.pollValue(0);
    EXPECT_EQ(gauge.obs, 45);
    // None of the switches sends a command to the store.
    EXPECT_TRUE(course.courses.empty());
}

TEST_F(NavigationGaugeTest, TheHelpShowsTheCourseAndTheFlagState) {
    steeringGps(0);
    struct Case {
        std::int32_t course;
        const char* line;
    };
    for (const Case& c :
         {Case{0, "0\xAF [TO] (OBS)"}, Case{180, "180\xAF [FR] (OBS)"}, Case{90, "90\xAF [OFF] (OBS)"}}) {
        HelpLinesOf<CNavigationGauge> gauge;
        readCdi(gauge, "<radi>\ngpsr\n1\n<help>\nNAV 1\n");
        gauge.gpsRadio()->selectedCourse = c.course;
        // Nothing is drawn or polled since the course change, so showHelp has to work out course
        // and flag itself. Course 0 leads to the waypoint, 180 leads away from it and 90 passes it
        // abeam.
        gauge.showHelp(50, 50);
        EXPECT_EQ(gauge.lines, (std::vector<std::string>{"NAV 1", c.line, "", ""}));
    }
}

TEST_F(NavigationGaugeTest, TheKnobMovesWithTheGaugeAndKeepsItsPlaceInACopy) {
    CNavigationGauge gauge;
    readCdi(gauge, "");
    // The gauge moves by +100, +200 from (10, 10), and the knob with it: left 80 becomes 180,
    // bottom 89 becomes 289.
    gauge.setPosition(110, 210);
    EXPECT_EQ(gauge.obsKnob.left, 180);
    EXPECT_EQ(gauge.obsKnob.bottom, 289);
    const std::unique_ptr<CGauge> copy(gauge.clone());
    auto* cdi = dynamic_cast<CNavigationGauge*>(copy.get());
    ASSERT_NE(cdi, nullptr);
    EXPECT_EQ(cdi->obsKnob.left, 180);
    EXPECT_EQ(cdi->obsKnob.top, 280);
    // The copy's message has to name the copy: the source gauge may be deleted first.
    EXPECT_EQ(cdi->obsMessage.receiver, cdi);
    EXPECT_EQ(cdi->needleFlags, CNavigationGauge::kLocalizerNeedle);
    // Far past any screen the knob stops rather than wrapping around.
    gauge.setPosition(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    gauge.setPosition(0, 0);
    EXPECT_LE(gauge.obsKnob.left, gauge.obsKnob.right);
}

TEST(NavGaugeGroup, LooksUpItsTwoGaugesByUniqueIdEveryFrame) {
    ScopedCockpitWorld world;
    // What every panel loads.
    for (const char* name :
         {"divileft.pbm", "divirght.pbm", "arrowul.pbm", "arrowll.pbm", "arrowur.pbm", "arrowlr.pbm"})
        pbmfiles::writePbm(std::string("art/") + name, pbmfiles::solid(6, 8, 3));
    CCockpit panel;
    auto* first = new CNavigationGauge;
    readPanelObject(*first, "<bgno>\n<unid>\nCDI1\n<endo>\n");
    auto* plain = new CNavigationGauge;  // no unique id
    // This gauge comes first, so the search has to pass it to reach CDI1. Its missing id must not
    // match the group's second id either, which is still empty at the first update.
    panel.gauges.append(plain);
    panel.gauges.append(first);
    CNavGaugeGroup group;
    readPanelObject(group, "<bgno>\n<nav1>\nCDI1\n<endo>\n");
    group.connect(nullptr, &panel);
    group.update();
    EXPECT_EQ(group.first, first);
    EXPECT_EQ(group.second, nullptr);
    // Reading again sets the second id on the same group. No gauge of the panel is called CDI9, so
    // the lookup ends in null.
    readPanelObject(group, "<bgno>\n<nav2>\nCDI9\n<endo>\n");
    group.update();
    EXPECT_EQ(group.second, nullptr);
}

}  // namespace
