/*
 * Checks how the panel builds, captures and drops paths by placing stations and legs around a
 * fixed origin and flying a simulated vehicle among them. A test tunes the radio or hands over a
 * leg, sets the FCS switch, then presses a mode, because the press is what builds the path. It
 * next calls a check or update directly and reads the mode flags, the path and the engaged
 * autopilot modules. The panel under test can be given a GPS leg or an exact cross-track distance,
 * and a second fixture adds a descending leg for the window and VNAV tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/segment.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/testing/gps_testing.h"
#include "core/radio/navradio.h"
#include "core/radio/testing/airplaneap_testing.h"
#include "core/radio/testing/receiver_testing.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/subsystems/navigationgage.h"

namespace {

constexpr double kNavTestNm = 6076.0;

// A panel whose GPS source offers the leg the test sets (the receiver's own without one), and
// whose cross-track distance the test may set to an exact value.
class CLegPanel : public CAutopilotPanel {
public:
    // Falls back to the real lookup when no leg is set, so the same panel also serves the test
    // that steers the receiver itself.
    const CSegment* gpsActiveLeg(CRadio* radio) const override {
        return leg ? leg.get() : CAutopilotPanel::gpsActiveLeg(radio);
    }
    // A pointer rather than a number, so that null can mean "measure it" and every value, zero
    // included, can be forced.
    double lateralDeviation() override { return forcedLateral ? *forcedLateral : CAutopilotPanel::lateralDeviation(); }
    // May be replaced at any time: the panel flies its own copy, so the old leg can go while its
    // path is still in use.
    std::unique_ptr<CSegment> leg;
    // Not owned. It points into a test's case table and has to be reset to null before that table
    // goes.
    const double* forcedLateral = nullptr;
};

class AutopilotPanelNavTest : public ReceiverWorld {
protected:
    AutopilotPanelNavTest() {
        panel.setOwner(&vehicle);
        panel.manager().setOwner(&vehicle);
        panel.setActive(1);
        for (const char* tag : {"ahdg", "albs", "avbs", "aalt", "apit", "avrh"})
            panel.manager().addModule(new CTestApModule(tag));
        readFromText(panel, "<bgno>\n<hMod>\n<vMod>\n<endo>\n");
        panel.setFlightDirector(1);
        panel.setAutopilotEngaged(1);
    }
    // An ILS of the runway 24 whose localizer stands 5 nm north of the origin, course 0 true.
    void addRunwayIls() {
        // Both parts share one antenna and one frequency, so a single tuning finds both. The
        // origin lies due south on the course line, where the lateral deviation is about zero.
        const SPosition antenna = offsetFrom(receiverOrigin(), 0, 5 * kNavTestNm, 0);
        CILS& localizer = addILS("IZVA-LOC", ilscomponent::kLocalizer, 110.30, antenna);
        localizer.localizerCourse = 0.0;
        addILS("IZVA-GS", ilscomponent::kGlideSlope, 110.30, antenna);
    }
    double pathCourse(const CSegment* path) const { return wrap360(path->polar.heading * DEGREES_PER_RADIAN); }

    ScopedFlightEvents events;
    // Radio number 1, the one that switch position 1 looks up.
    CNavRadio& nav = addRadio<CNavRadio>(1);
    // Declared last and so destroyed first, before the radios and the vehicle it points to.
    CLegPanel panel;
};

TEST_F(AutopilotPanelNavTest, NavOnAVorBuildsThePathOnTheSelectedCoursePlusTheStationsVariation) {
    CNavaid& vor = addNavaid("ZLV", 114.85, 1, offsetFrom(receiverOrigin(), 0, 20 * kNavTestNm, 1500));
    ASSERT_EQ(nav.setActiveFrequency(CFreq(114.85)), 114);
    panel.setFcsSwitchPosition(1);
    struct Case {
        float variation;
        double course;
    };
    // The variation counts in whole degrees, rounded either side of north.
    for (const Case& c : {Case{3.6f, 354.0}, Case{3.4f, 353.0}, Case{-3.6f, 346.0}, Case{-3.4f, 347.0}}) {
        // Changed before each press, since the path takes the variation when it is built; 3.4
        // rounds to 3 and gives 353.
        vor.magneticVariation = c.variation;
        panel.setSelectedCourse(350.0);
        panel.setNavHold(1);
        ASSERT_NE(panel.lateralPath(), nullptr);
        EXPECT_EQ(panel.navSourceRadio(), &nav);
        EXPECT_EQ(panel.lateralPathIsVor(), 1);
        EXPECT_NEAR(pathCourse(panel.lateralPath()), c.course, 1e-9) << c.variation;
        // The word keeps the course as selected, without the variation, because the watch compares
        // it with the selected course.
        EXPECT_EQ(panel.lateralPath()->userWord, 350);
        EXPECT_NEAR(panel.lateralPath()->frequency, 114.85, 1e-9);
        EXPECT_TRUE(panel.lateralPath()->farEnd.equals(vor.position)) << "the path runs through the station";
        // Only a localizer can ask for a glide slope.
        EXPECT_EQ(panel.hasVerticalPath(), 0);
        EXPECT_EQ(panel.interceptActive(), 1);
    }
}

TEST_F(AutopilotPanelNavTest, WithoutASignalNavSwitchesOffAndTheMessageIsPostedOnce) {
    nav.setActiveFrequency(CFreq(112.0));
    ASSERT_EQ(nav.tunedStation(), nullptr);
    panel.setFcsSwitchPosition(1);
    // The second press fails just like the first but must not add a second text.
    for (int press = 0; press < 2; ++press) {
        panel.setNavHold(1);
        EXPECT_EQ(panel.navHold(), 0);
        EXPECT_EQ(panel.lateralPath(), nullptr);
    }
    ASSERT_EQ(events.texts().size(), 1u);
    EXPECT_EQ(events.texts()[0], "Nav Radio: Low Signal Strength");
    EXPECT_EQ(events.count("tune"), 1);
}

TEST_F(AutopilotPanelNavTest, OnALocalizerBackCourseTurnsTheCourseAndOnlyApproachWithVerticalModesWantsTheGlideSlope) {
    addRunwayIls();
    ASSERT_EQ(nav.setActiveFrequency(CFreq(110.30)), 110);
    panel.setFcsSwitchPosition(1);
    struct Case {
        const char* button;
        bool verticalModes;
        double course;
        // True only where approach and vertical modes meet: back course never asks for the slope,
        // and nav alone lacks approach.
        bool glideSlope;
    };
    for (const Case& c : {Case{"__BC", true, 180.0, false}, Case{"_Apr", false, 0.0, false},
                          Case{"_Apr", true, 0.0, true}, Case{"_Nav", true, 0.0, false}}) {
        readFromText(panel, c.verticalModes ? "<bgno>\n<vMod>\n<endo>\n" : "<bgno>\n<endo>\n");
        EventMessage m;
        m.id = kMessageSetData;
        m.group = makeTag("appl");
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("vMod")));
        m.setIntValue(c.verticalModes ? 1 : 0);
        // Sent before the button, because whether a glide slope is wanted is decided while the
        // button's press builds the path.
        panel.receiveMessage(kMessageSetData, m.group, m);
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(c.button)));
        // The same message is reused with another data tag, so the mode is switched as a button
        // would do it, not through the setters.
        m.setIntValue(1);
        panel.receiveMessage(kMessageSetData, m.group, m);
        ASSERT_NE(panel.lateralPath(), nullptr) << c.button;
        EXPECT_EQ(panel.lateralPathIsLocalizer(), 1);
        EXPECT_NEAR(pathCourse(panel.lateralPath()), c.course, 1e-9) << c.button;
        EXPECT_EQ(panel.hasVerticalPath(), c.glideSlope ? 1 : 0) << c.button << " " << c.verticalModes;
        if (c.glideSlope) {
            EXPECT_NEAR(panel.verticalPath()->polar.pitch, 3.0 * RADIANS_PER_DEGREE, 1e-9);
        }
    }
}

TEST_F(AutopilotPanelNavTest, TheLateralPathIsCapturedInsideTwoMilesNotAtThemAndThenTheGlideSlopeUnder100Feet) {
    addRunwayIls();
    ASSERT_EQ(nav.setActiveFrequency(CFreq(110.30)), 110);
    panel.setFcsSwitchPosition(1);
    panel.setApproach(1);
    ASSERT_NE(panel.lateralPath(), nullptr);
    struct Lateral {
        double feet;
        bool captured;
    };
    // The limit itself fails on both sides, and a tenth of a foot inside it captures. The
    // capturing case comes last because the glide slope part below needs the coupled state.
    for (const Lateral& c : {Lateral{12152.0, false}, Lateral{-12152.0, false}, Lateral{-12151.9, true}}) {
        // Pressed again to arm the intercept afresh for this case.
        panel.setApproach(1);
        ASSERT_EQ(panel.interceptActive(), 1);
        panel.forcedLateral = &c.feet;
        panel.checkLateralCapture();
        // Back to the measured distance before the case's value is left behind.
        panel.forcedLateral = nullptr;
        EXPECT_EQ(panel.lateralCoupled(), c.captured ? 1 : 0) << c.feet;
        EXPECT_EQ(panel.interceptActive(), c.captured ? 0 : 1);
        EXPECT_EQ(panel.manager().isEngagedByTag(makeTag("albs")), c.captured ? 1 : 0);
    }
    // 3 degrees at 5 nm is 1,592 ft above the antenna.
    struct Case {
        double height;
        bool captured;
    };
    for (const Case& c : {Case{1800.0, false}, Case{1650.0, true}}) {
        // At 1800 feet the vehicle is about 208 above the slope and stays uncaptured; at 1650 it
        // is about 58 above and captures.
        moveTo(offsetFrom(receiverOrigin(), 0, 0, c.height));
        ASSERT_EQ(panel.lateralCoupled(), 1);
        ASSERT_TRUE(panel.hasVerticalPath());
        panel.checkVerticalCapture();
        EXPECT_EQ(panel.verticalCoupled(), c.captured ? 1 : 0) << c.height << " off " << panel.verticalDeviation();
        EXPECT_EQ(panel.manager().isEngagedByTag(makeTag("avbs")), c.captured ? 1 : 0);
    }
}

TEST_F(AutopilotPanelNavTest, ATunedFrequencyOrCourseThatNoLongerMatchesThePathDropsNav) {
    addNavaid("ZLV", 114.85, 1, offsetFrom(receiverOrigin(), 0, 20 * kNavTestNm, 1500));
    addNavaid("ZLW", 115.20, 1, offsetFrom(receiverOrigin(), 0, 25 * kNavTestNm, 1500));
    panel.setFcsSwitchPosition(1);
    panel.setSelectedCourse(10.0);
    // Restores both the frequency and the course, so each mismatch below is tested on its own.
    const auto armed = [this] {
        nav.setActiveFrequency(CFreq(114.85));
        panel.setSelectedCourse(10.0);
        panel.setNavHold(1);
        EXPECT_NE(panel.lateralPath(), nullptr);
    };
    armed();
    panel.checkNavSource();
    EXPECT_NE(panel.navHold(), 0) << "a path that still agrees stays";
    // A real station answers on this frequency, so the drop comes from the mismatch and not from a
    // missing signal.
    nav.setActiveFrequency(CFreq(115.20));
    panel.checkNavSource();
    EXPECT_EQ(panel.navHold(), 0) << "another frequency";
    armed();
    // One degree is enough: the path's word is 10 and the selected course now 11.
    panel.setSelectedCourse(11.0);
    panel.checkNavSource();
    EXPECT_EQ(panel.navHold(), 0) << "another course";
}

// The path ends at a waypoint 10 nm north; the GPS moves on to a leg starting there, or
// starting elsewhere.
TEST_F(AutopilotPanelNavTest, AGpsLegContinuingThePathSetsA45DegreeInterceptAndAJumpDropsTheModes) {
    // The receiver has to exist even though the test supplies the leg, because without a GPS radio
    // the panel has no source and builds no path.
    addRadio<CTestGPSRadio>(1);
    const SPosition waypoint = offsetFrom(receiverOrigin(), 0, 10 * kNavTestNm, 3000);
    panel.leg = std::make_unique<CSegment>(receiverOrigin(), waypoint);
    panel.setFcsSwitchPosition(-1);
    panel.setNavHold(1);
    ASSERT_NE(panel.lateralPath(), nullptr);
    // The leg is still the one that was copied, so its heading is equal and nothing happens.
    panel.checkNavSource();
    EXPECT_NE(panel.navHold(), 0);

    struct Case {
        double startEast;  // feet east of the waypoint where the next leg starts
        double legCourse;
        bool kept;
        // From heading 0, a leg of 300 lies 60 degrees to the left, so the bug is 300 plus 45, or
        // 345.
        std::int32_t bug;
    };
    // 10 arc-seconds of longitude at 47 N are about 690 ft.
    for (const Case& c : {Case{300.0, 90.0, true, 45}, Case{300.0, 300.0, true, 345}, Case{2000.0, 90.0, false, 0}}) {
        // Each case starts again from the northbound leg, since a kept case has moved the path to
        // its new leg.
        panel.leg = std::make_unique<CSegment>(receiverOrigin(), waypoint);
        panel.setHeadingBug(0);
        panel.setNavHold(1);
        ASSERT_NE(panel.lateralPath(), nullptr);
        const SPosition start = offsetFrom(waypoint, c.startEast, 0, 3000);
        // The closing 0 makes the given position the leg's start, the point that is compared with
        // the old path's end.
        panel.leg = std::make_unique<CSegment>(start, SPolar(10 * kNavTestNm, 0.0, c.legCourse * RADIANS_PER_DEGREE), 0);
        panel.checkNavSource();
        EXPECT_EQ(panel.navHold() != 0, c.kept) << c.startEast << " " << c.legCourse;
        if (!c.kept) continue;
        EXPECT_EQ(panel.headingBug(), c.bug) << c.legCourse;
        ASSERT_NE(panel.lateralPath(), nullptr);
        EXPECT_NEAR(pathCourse(panel.lateralPath()), c.legCourse, 1e-6) << "the path follows the new leg";
    }
    // With the test's leg gone the lookup falls back to the receiver, which was never given one.
    panel.leg.reset();
    panel.checkNavSource();
    EXPECT_EQ(panel.navHold(), 0) << "no leg";
}

// The GPS positions of the FCS switch fly the receiver's own active leg while it is switched
// on and has one.
TEST_F(AutopilotPanelNavTest, TheGpsPositionsFlyTheReceiversActiveLegWhileItIsOnAndHasOne) {
    CTestGPSRadio& gps = addRadio<CTestGPSRadio>(1);
    const SPosition from = offsetFrom(receiverOrigin(), 0, 0, 3000);
    const SPosition to = offsetFrom(receiverOrigin(), 5 * kNavTestNm, 5 * kNavTestNm, 3000);
    gps.steer(from, to);
    // Flipped rather than set: the receiver starts switched off, and this turns it on.
    gps.switchedOn = !gps.switchedOn;
    panel.setFcsSwitchPosition(-1);
    panel.setNavHold(1);
    ASSERT_NE(panel.lateralPath(), nullptr);
    // Equal distances east and north give 45 degrees; the tolerance allows for the curved earth.
    EXPECT_NEAR(pathCourse(panel.lateralPath()), 45.0, 0.5);
    EXPECT_TRUE(panel.lateralPath()->farEnd.equals(to));
    panel.checkNavSource();
    EXPECT_NE(panel.navHold(), 0) << "the same leg";

    gps.switchedOn = !gps.switchedOn;
    panel.checkNavSource();
    EXPECT_EQ(panel.navHold(), 0) << "switched off";
    panel.setNavHold(1);
    EXPECT_EQ(panel.navHold(), 0) << "a dark receiver offers no leg";

    gps.switchedOn = !gps.switchedOn;
    // Position -2 asks for GPS number 2, and only number 1 was added.
    panel.setFcsSwitchPosition(-2);
    panel.setNavHold(1);
    EXPECT_EQ(panel.navHold(), 0) << "no second receiver";
    panel.setFcsSwitchPosition(-1);
    gps.clearActiveLegPath();
    panel.setNavHold(1);
    EXPECT_EQ(panel.navHold(), 0) << "no leg";
}

TEST_F(AutopilotPanelNavTest, TheAuxiliarySourceFliesACopyOfTheLegItWasHandedWithItsCourseWord) {
    panel.setFcsSwitchPosition(0);
    {
        // The leg dies with this block, before nav is pressed, so the path can only come from the
        // panel's own copy.
        CSegment leg(receiverOrigin(), offsetFrom(receiverOrigin(), 6076.0, 0, 3000));
        // Deliberately not the leg's course of 90, so the word must have been copied and not
        // worked out again.
        leg.userWord = 91;
        leg.type = 4;
        panel.setAuxiliaryLateralPath(leg);
    }
    panel.setNavHold(1);
    ASSERT_NE(panel.lateralPath(), nullptr);
    EXPECT_EQ(panel.lateralPath()->userWord, 91);
    EXPECT_NEAR(pathCourse(panel.lateralPath()), 90.0, 0.01);
    std::unique_ptr<CAutopilotPanel> copy(panel.clone());
    panel.setNavHold(0);
    copy->setFcsSwitchPosition(0);
    copy->setOwner(&vehicle);
    copy->setActive(1);
    // Builds the clone's path from the leg it saved, once its switch, owner and active state are
    // set.
    copy->dropNavSource();
    ASSERT_NE(copy->lateralPath(), nullptr);
    EXPECT_EQ(copy->lateralPath()->userWord, 91) << "a copied panel keeps the whole leg";
}

TEST_F(AutopilotPanelNavTest, TheSelectedCourseIsTheLinkedGaugesOrElseThePanelsOwn) {
    CNavigationGage gauge;
    gauge.setUnitId(makeTag("nav1"));
    panel.addReceiver(&gauge);
    readFromText(panel,
                 "<bgno>\n<nav1>\n<bgno>\n<id__>\n'getd'\n<grou>\n'nav1'\n<type>\nVOID\n<user>\nUNIT,1\n<endo>\n<endo>\n");
    panel.connect();
    panel.setFcsSwitchPosition(1);
    gauge.setObsHeading(123);
    EXPECT_EQ(panel.selectedCourse(), 123.0);
    // Cut to 365, which the gauge shows as 5.
    panel.setSelectedCourse(365.7);
    EXPECT_EQ(gauge.obsHeading(), 5);
    vehicle.setMagneticVariation(-10.0);
    // Course 5 with a variation of -10 is -5, wrapped to 355.
    EXPECT_EQ(panel.selectedCourseTrue(), 355.0);
    panel.setSelectedCourseFromTrue(100.0);
    EXPECT_EQ(gauge.obsHeading(), 110);
    panel.setFcsSwitchPosition(2);
    panel.setSelectedCourse(42.0);
    EXPECT_EQ(panel.selectedCourse(), 42.0) << "no second gauge: the panel keeps it";
    EXPECT_EQ(gauge.obsHeading(), 110);
    // The gauge is local to this test and the panel outlives it, so the link has to be cut here.
    panel.removeReceiver(&gauge);
}

// A leg handed over for the auxiliary source, 3 degrees down to its end 10 nm north of the
// origin at 0 ft: over the origin the path is 3,184 ft high.
class AutopilotPanelLegTest : public AutopilotPanelNavTest {
protected:
    void flyHandedLeg() {
        const SPosition end = offsetFrom(receiverOrigin(), 0, 10 * kNavTestNm, 0);
        // Built backward from its end: the pitch of 3 degrees raises the start, so the leg
        // descends northward. The temporary may go at once because the panel copies it.
        panel.setAuxiliaryLateralPath(CSegment(end, SPolar(6076.0, 3.0 * RADIANS_PER_DEGREE, 0.0), 1));
        panel.setFcsSwitchPosition(0);
        panel.setNavHold(1);
        ASSERT_NE(panel.lateralPath(), nullptr);
    }
    static constexpr double kPathFeet = 3184.0;
};

TEST_F(AutopilotPanelLegTest, TheCaptureWindowBlinksOnOddSecondsAndDropsTheModesWhenItEnds) {
    flyHandedLeg();
    // Capturing ends the intercept, without which the window would not count down.
    panel.captureLateralPath();
    panel.startCaptureWindow();
    struct Step {
        double seconds;
        std::int32_t blink;
        bool navKept;
    };
    // The steps add up, to 1, 1.5, 2.5 and 5.5 seconds, and the last runs past the end of the
    // window.
    for (const Step& s : {Step{1.0, 0, true}, Step{0.5, 1, true}, Step{1.0, 0, true}, Step{3.0, 0, false}}) {
        double dt = s.seconds;
        panel.updateArmWindow(&dt);
        EXPECT_EQ(panel.armWindowBlink(), s.blink) << s.seconds;
        EXPECT_EQ(panel.navHold() != 0, s.navKept) << s.seconds;
    }
    // While intercepting the window waits.
    flyHandedLeg();
    ASSERT_EQ(panel.interceptActive(), 1);
    panel.startCaptureWindow();
    // Longer than the whole run above, so the modes would have dropped if the timer had moved.
    double dt = 10.0;
    panel.updateArmWindow(&dt);
    EXPECT_NE(panel.navHold(), 0);
}

TEST_F(AutopilotPanelLegTest, VnavFollowsTheLegsDescentPath) {
    flyHandedLeg();
    panel.setVnav(1);
    ASSERT_EQ(panel.altitudeCaptureActive(), 1);
    // 500 feet above the path, so altitude minus deviation gives the path's own height.
    moveTo(receiverOrigin(kPathFeet + 500.0));
    panel.updateVnav();
    EXPECT_NEAR(panel.altitudePreselect(), kPathFeet, 3.0) << "while capturing, the preselect is the path";

    // Flying at the preselect lets the capture finish; until then updateVnav would only move the
    // preselect and never reach the other two branches.
    moveTo(receiverOrigin(panel.altitudePreselect()));
    double dt = 5.0;
    panel.updateCaptureHold(&dt);
    ASSERT_EQ(panel.altitudeCaptureActive(), 0);
    moveTo(receiverOrigin(kPathFeet + 2000.0));
    panel.updateVnav();
    EXPECT_EQ(panel.verticalSpeedCommand(), -1000.0) << "far above: down at most 1,000 fpm";
    EXPECT_NEAR(panel.manager().findModule(makeTag("avrh"))->target, -1000.0 / 60.0, 1e-9);

    // Within 1000 feet, so VNAV changes from a commanded rate to altitude hold.
    moveTo(receiverOrigin(kPathFeet + 400.0));
    vehicle.setVelocityWorld(SVector(0.0, -10.0, 0.0));
    panel.updateVnav();
    EXPECT_NEAR(panel.heldAltitude(), kPathFeet, 3.0) << "near it: hold the path's altitude";
    EXPECT_EQ(panel.altitudePreselect(), panel.heldAltitude());
    // Ten feet per second down is -600 a minute; adding 0.5 and truncating toward zero leaves
    // -599.
    EXPECT_EQ(panel.verticalSpeedCommand(), -599.0);
    EXPECT_NEAR(panel.manager().altitudeTarget(), panel.heldAltitude(), 1e-9);
}

}  // namespace
