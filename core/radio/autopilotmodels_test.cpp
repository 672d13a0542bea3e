/*
 * Runs the five autopilot panel models against a simulated vehicle and checks their mode words,
 * lamps and timers. A fixture gives the panel and its manager the same vehicle and switches the
 * panel on; the tests then press buttons through the setters and move time on with runModelFrames,
 * which polls the panel in small steps. applyOutputs is not part of those frames, so a test that
 * needs it calls it itself. Navigation tests use a KAP 140 subclass whose paths and deviations are
 * set by hand.
 */
#include "core/radio/autopilotmodels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/navdb/segment.h"
#include "core/radio/testing/airplaneap_testing.h"

namespace {

// Altitude (feet) and vertical speed (feet per second) of the test vehicle.
void placeModelVehicle(CTestApVehicle& vehicle, double altitude, double verticalSpeed) {
    // The y component of the world velocity is the vertical one, so a vertical speed of 10.0 is a
    // climb of 600 ft per minute.
    SPosition p;
    p.altitude = altitude;
    vehicle.setPosition(p);
    vehicle.setVelocityWorld(SVector(0.0, verticalSpeed, 0.0));
}

// Polls at step, 2 * step and so on up to seconds, and calls each after the poll with the time
// just reached. 8.0 s at 0.25 s makes 32 frames.
void runModelFrames(CAutopilotPanel& panel, double seconds, double step, const std::function<void(double)>& each = {}) {
    // The 1e-6 keeps the last frame when repeated additions of a step such as 0.1 have drifted
    // slightly above the end time.
    for (double t = step; t <= seconds + 1e-6; t += step) {
        float elapsed = static_cast<float>(step);
        panel.poll(elapsed);
        if (each) each(t);
    }
}

// The panel type is the only thing that varies between models. vehicle is declared before panel,
// so it is destroyed after it and the panel's owner stays valid for the panel's whole life.
template <class Panel>
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel.setOwner(&vehicle);
        // The manager has an owner of its own. connect would pass it on, but these tests do not
        // call connect.
        panel.manager().setOwner(&vehicle);
        panel.setActive(1);
        placeModelVehicle(vehicle, 3000.0, 0.0);
    }
    CTestApVehicle vehicle;
    Panel panel;
};

// A KAP 140 whose radio source always gives a path, at a chosen deviation.
class CPathKap140 : public CKAP140Panel {
public:
    // A source that always has a path, whatever radios the test vehicle carries.
    void dropNavSource() override {
        // The panel owns the new segments, so those of an earlier call are cleared first.
        clearPaths();
        lateralPath_ = new CSegment;
        if (glideSlope) verticalPath_ = new CSegment;
    }
    // Tests move the aircraft relative to the path by writing the fields below; a
    // glideSlopeDeviation of -500.0 means 500 ft below.
    double lateralDeviation() override { return deviation; }
    double verticalDeviation() override { return glideSlopeDeviation; }
    double deviation = 0.0;
    bool glideSlope = false;
    double glideSlopeDeviation = 0.0;
};

using Kap140Test = ModelTest<CKAP140Panel>;
using Kap140PathTest = ModelTest<CPathKap140>;
using Kfc200Test = ModelTest<CKFC200Panel>;
using Kfc150Test = ModelTest<CKFC150Panel>;
using Afcs85Test = ModelTest<CAFCS85Panel>;
using Afcs65Test = ModelTest<CAFCS65Panel>;

TEST(AutopilotModels, EachModelAnswersItsOwnTagAndKeepsItsClassThroughACopy) {
    struct Case {
        std::function<CAutopilotPanel*()> make;
        const char* tag;
        const char* name;
        std::int32_t fdConfig;
        std::int32_t verticalModes;
        std::int32_t bugIsIntercept;
    };
    const Case cases[] = {
        {[] { return new CKAP140Panel; }, "K140", "CKAP140Panel", 3, 0, 0},
        {[] { return new CKFC200Panel; }, "K200", "CKFC200Panel", 3, 1, 1},
        {[] { return new CKFC150Panel; }, "K150", "CKFC150Panel", 0, 1, 1},
        {[] { return new CAFCS85Panel; }, "C085", "CAFCS85Panel", 0, 1, 1},
        {[] { return new CAFCS65Panel; }, "C065", "CAFCS65Panel", 0, 1, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CAutopilotPanel> original(c.make());
        original->setFdConfig(1);
        std::unique_ptr<CAutopilotPanel> copy(original->clone());
        // The clone gets the same checks, so a model whose clone fell back to the base class would
        // fail on its tag and class record.
        for (const CAutopilotPanel* panel : {original.get(), copy.get()}) {
            char signature[5];
            panel->classSignature(signature);
            EXPECT_STREQ(signature, c.tag);
            EXPECT_EQ(panel->classTag(), makeTag(c.tag)) << "what the subsystem factory checks";
            EXPECT_EQ(panel->unitId(), makeTag(c.tag));
            EXPECT_STREQ(panel->classInfo()->name.text(), c.name);
            EXPECT_EQ(panel->classInfo()->parent, &CAutopilotPanel::classRecord) << c.tag;
            EXPECT_EQ(panel->verticalModeEnabled(), c.verticalModes) << c.tag;
            EXPECT_EQ(panel->headingModeEnabled(), 1) << c.tag;
            EXPECT_EQ(panel->bugIsInterceptHeading(), c.bugIsIntercept) << c.tag;
        }
    }
}

TEST(AutopilotModels, TheAfcs85ClimbsOnItsOwnSchedule) {
    CAFCS85Panel panel;
    // Rows 0, 1 and 2 are the ones that the description tags clbL, clbM and clbH can replace.
    const double expected[3][2] = {{230.0, 0.63}, {250.0, 0.63}, {260.0, 0.65}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(panel.climbSchedule(i)[0], expected[i][0]);
        EXPECT_DOUBLE_EQ(panel.climbSchedule(i)[1], expected[i][1]);
    }
}

TEST_F(Kap140Test, PoweredUpItCountsSevenDownToOneThenReevaluates) {
    panel.setActive(0);
    // After one frame without power a test is pending with the value 1; the countdown runs once
    // power is back.
    runModelFrames(panel, 0.1, 0.1);
    EXPECT_EQ(panel.testPending(), 1);
    panel.setActive(1);
    std::vector<std::int32_t> shown;
    runModelFrames(panel, 8.0, 0.25, [&](double) {
        // Only changes are recorded, which turns the 32 frames into the eight values expected
        // below.
        if (shown.empty() || shown.back() != panel.testPending()) shown.push_back(panel.testPending());
    });
    EXPECT_EQ(shown, (std::vector<std::int32_t>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(panel.armTimer(), 0.0f);
}

TEST_F(Kap140Test, EngagesWithoutAFlightDirectorWhoseButtonDoesNothing) {
    panel.setFlightDirector(1);
    EXPECT_EQ(panel.flightDirector(), 0);
    panel.setAutopilotEngaged(1);
    EXPECT_EQ(panel.autopilotEngaged(), 1);
    panel.setActive(0);
    // Without power a request to engage ends with the word at 0, although it was 1 before.
    panel.setAutopilotEngaged(1);
    EXPECT_EQ(panel.autopilotEngaged(), 0);
}

TEST_F(Kap140Test, CapturesAPreselectedAltitudeOnceTheTargetHoldHasRunOut) {
    panel.setAutopilotEngaged(1);
    placeModelVehicle(vehicle, 3000.0, 10.0);
    // Dialling disarms altitude select and starts the target hold timer, so the select button has
    // to be pressed afterwards. The 3.0 s of frames let the timer run out.
    panel.setAltitudePreselect(3100.0);
    panel.setAltitudeSelect(1);
    runModelFrames(panel, 3.0, 0.1);
    placeModelVehicle(vehicle, 3060.0, 10.0);
    // With 40 ft to go the capture happens in applyOutputs, and the hold takes the dialled 3100
    // ft, not the present 3060 ft.
    panel.applyOutputs();
    EXPECT_EQ(panel.altitudeHold(), 1);
    EXPECT_EQ(panel.heldAltitude(), 3100.0);
}

TEST_F(Kap140PathTest, NavBlinksTheArmLampFiveSecondsBeforeTheInterceptCanCapture) {
    panel.setAutopilotEngaged(1);
    panel.setNavHold(1);
    // The word is 2 and not 1 because heading hold was off when the button was pressed.
    ASSERT_EQ(panel.navHold(), 2);
    EXPECT_EQ(panel.interceptActive(), 1);
    EXPECT_EQ(panel.armBlink(), 1);
    std::vector<std::int32_t> blinks;
    runModelFrames(panel, 4.9, 0.1, [&](double) {
        blinks.push_back(panel.armBlink());
        EXPECT_EQ(panel.lateralCoupled(), 0);
    });
    EXPECT_NE(std::find(blinks.begin(), blinks.end(), 0), blinks.end());
    EXPECT_NE(std::find(blinks.begin(), blinks.end(), 1), blinks.end());
    // 4.9 s plus 0.3 s passes the five-second mark; the deviation of zero then allows the capture.
    runModelFrames(panel, 0.3, 0.1);
    EXPECT_EQ(panel.armBlink(), 0);
    EXPECT_EQ(panel.lateralCoupled(), 1);
}

TEST_F(Kap140PathTest, CapturesOnlyStrictlyInsideTheCaptureDistance) {
    panel.setAutopilotEngaged(1);
    panel.setNavHold(1);
    panel.deviation = -12152.0;
    // Six seconds outlast the arming time, so only the distance holds the capture back. Once the
    // deviation is 0.1 ft smaller, a single frame is enough.
    runModelFrames(panel, 6.0, 0.1);
    EXPECT_EQ(panel.lateralCoupled(), 0);
    EXPECT_EQ(panel.interceptActive(), 1);
    panel.deviation = -12151.9;
    runModelFrames(panel, 0.1, 0.1);
    EXPECT_EQ(panel.lateralCoupled(), 1);
}

// Once on the localizer, the glide slope is captured when it comes within 100 ft.
TEST_F(Kap140PathTest, AnApproachCapturesTheGlideSlopeOnceTheLocalizerIsCoupled) {
    // Set before the approach button, because dropNavSource makes the vertical path only if the
    // flag is already set when it runs.
    panel.glideSlope = true;
    panel.glideSlopeDeviation = -500.0;
    panel.setAutopilotEngaged(1);
    panel.setApproach(1);
    ASSERT_TRUE(panel.hasVerticalPath());
    runModelFrames(panel, 5.5, 0.1);
    ASSERT_EQ(panel.lateralCoupled(), 1);
    EXPECT_EQ(panel.verticalCoupled(), 0) << "500 ft below";
    panel.glideSlopeDeviation = -99.0;
    runModelFrames(panel, 0.1, 0.1);
    EXPECT_EQ(panel.verticalCoupled(), 1);
}

TEST_F(Kap140PathTest, ALostPathStartsTheCaptureWindowInsteadOfDroppingTheMode) {
    panel.setAutopilotEngaged(1);
    panel.setNavHold(1);
    // The base panel's version clears the navigation words; this model keeps nav hold at 2 and
    // starts a 5 s window.
    panel.dropLateralModes();
    EXPECT_EQ(panel.interceptActive(), 0);
    EXPECT_EQ(panel.navHold(), 2);
    EXPECT_EQ(panel.captureWindowTimer(), 5.0f);
}

// Seconds from the test's start at which a lamp was first and last seen lit.
struct SLitSpan {
    // A value of -1.0 means never lit. A lamp seen lit only at 2.5 and 5.5 gives first 2.5 and
    // last 5.5, although it was dark in between.
    double first = -1.0;
    double last = -1.0;
    void see(bool lit, double t) {
        if (!lit) return;
        if (first < 0.0) first = t;
        last = t;
    }
};

template <class Panel>
void runStagedTestOf(Panel& panel, double seconds, SLitSpan& trim, SLitSpan& autopilot) {
    panel.setBuiltInTest(1);
    runModelFrames(panel, seconds, 0.05, [&](double t) {
        trim.see(panel.trimAnnunciator() != 0, t);
        // During the test the autopilot lamp flashes through the engaged word, so that word is
        // sampled.
        autopilot.see(panel.autopilotEngaged() != 0, t);
    });
}

TEST_F(Kfc200Test, TheTestFlashesTrimFourSecondsThenTheAutopilotFourSecondsAfterATwoSecondPause) {
    SLitSpan trim, autopilot;
    runStagedTestOf(panel, 12.0, trim, autopilot);
    // The stages are a pause to 2 s, trim to 6 s and autopilot to 10 s. The margins of up to 0.6 s
    // leave room for the dark part of a flash at either end.
    EXPECT_GT(trim.first, 2.0);
    EXPECT_LT(trim.first, 2.6);
    EXPECT_GT(trim.last, 5.4);
    EXPECT_LE(trim.last, 6.0);
    EXPECT_GT(autopilot.first, 6.0);
    EXPECT_LT(autopilot.first, 6.6);
    EXPECT_GT(autopilot.last, 9.4);
    EXPECT_LE(autopilot.last, 10.0);
    EXPECT_EQ(panel.testStage(), 1);
    EXPECT_EQ(panel.testPending(), 0);
    EXPECT_EQ(panel.trimAnnunciator(), 0);
    EXPECT_EQ(panel.autopilotEngaged(), 0);
}

TEST_F(Kfc150Test, TheTestFlashesTheAutopilotTwelveSeconds) {
    SLitSpan trim, autopilot;
    runStagedTestOf(panel, 20.0, trim, autopilot);
    // The flashing lasts from 6 to 18 s; the run goes on to 20 s so that its end is seen too.
    EXPECT_GT(autopilot.first, 6.0);
    EXPECT_LT(autopilot.first, 6.6);
    EXPECT_GT(autopilot.last, 17.4);
    EXPECT_LE(autopilot.last, 18.0);
    EXPECT_EQ(panel.testStage(), 1);
}

TEST_F(Kfc150Test, AfterPowerLossTheAutopilotStaysOffUntilATestHasRun) {
    panel.setActive(0);
    runModelFrames(panel, 0.1, 0.1);
    EXPECT_EQ(panel.trimAnnunciator(), 1);
    panel.setActive(1);
    // The flight director is pressed first, so that its absence cannot be what refuses the
    // autopilot.
    panel.setFlightDirector(1);
    panel.setAutopilotEngaged(1);
    runModelFrames(panel, 0.1, 0.1);
    EXPECT_EQ(panel.autopilotEngaged(), 0);
    panel.setBuiltInTest(1);
    runModelFrames(panel, 20.0, 0.1);
    EXPECT_EQ(panel.trimAnnunciator(), 0);
    panel.setFlightDirector(1);
    panel.setAutopilotEngaged(1);
    runModelFrames(panel, 1.0, 0.1);
    EXPECT_EQ(panel.autopilotEngaged(), 1);
}

TEST_F(Kfc150Test, EngagingNeedsTheFlightDirector) {
    // The test is completed first, which leaves the missing flight director as the reason for the
    // refusal.
    panel.setBuiltInTest(1);
    runModelFrames(panel, 20.0, 0.1);
    panel.setAutopilotEngaged(1);
    EXPECT_EQ(panel.autopilotEngaged(), 0);
}

TEST_F(Afcs85Test, DiallingArmsAltitudeSelectOnlyWellAheadInTheDirectionOfFlight) {
    struct Case {
        double verticalSpeed;
        double preselect;
        std::int32_t armed;
    };
    // From 3000 ft a target 300 ft ahead arms and one 200 ft ahead does not, climbing or
    // descending. A target behind the movement does not arm, nor does one dialled in level flight.
    const Case cases[] = {
        {10.0, 3300.0, 1}, {10.0, 3200.0, 0}, {10.0, 2700.0, 0},
        {-10.0, 2700.0, 1}, {-10.0, 2800.0, 0}, {0.0, 3300.0, 0},
    };
    for (const Case& c : cases) {
        placeModelVehicle(vehicle, 3000.0, c.verticalSpeed);
        panel.setAltitudePreselect(c.preselect);
        EXPECT_EQ(panel.altitudeSelectArmed(), c.armed) << c.verticalSpeed << " fps to " << c.preselect;
    }
}

TEST_F(Afcs85Test, EveryVerticalSpeedCommandEngagesVerticalSpeedHold) {
    panel.setFlightDirector(1);
    panel.setAltitudeHold(1);
    ASSERT_EQ(panel.altitudeHold(), 1);
    EXPECT_EQ(panel.verticalSpeedCommand(), 0.0);
    // The command alone changes the mode; the vertical speed button is not pressed.
    panel.setVerticalSpeedCommand(-700.0);
    EXPECT_EQ(panel.verticalSpeedHold(), 1);
    EXPECT_EQ(panel.altitudeHold(), 0);
    EXPECT_EQ(panel.verticalSpeedCommand(), -700.0);
}

TEST_F(Afcs85Test, NavigationButtonsAlwaysArmAndTheBasicVerticalModeHoldsTheClimbRate) {
    panel.setNavHold(1);
    // The base panel would store 2 here, since heading hold is off.
    EXPECT_EQ(panel.navHold(), 1);
    placeModelVehicle(vehicle, 3000.0, 12.0);
    panel.applyPitchHold();
    EXPECT_EQ(panel.pitchHold(), 0);
    EXPECT_EQ(panel.verticalSpeedHold(), 1);
    // 12 ft per second times 60 is 720 ft per minute, kept as it is and not cut to a multiple of
    // 100.
    EXPECT_EQ(panel.verticalSpeedCommand(), 720.0);
}

TEST_F(Afcs65Test, TheFlightDirectorButtonKeepsTheModesWhileEngaged) {
    panel.setActive(0);
    runModelFrames(panel, 0.1, 0.1);
    panel.setActive(1);
    panel.setFlightDirector(1);
    panel.setAutopilotEngaged(1);
    ASSERT_EQ(panel.autopilotEngaged(), 1);
    panel.setHeadingHold(1);
    // Pressed while the autopilot is engaged, the button leaves heading hold alone; the same press
    // after disengaging clears it.
    panel.setFlightDirector(1);
    EXPECT_EQ(panel.headingHold(), 1);
    panel.setAutopilotEngaged(0);
    panel.setFlightDirector(1);
    EXPECT_EQ(panel.headingHold(), 0);
}

}  // namespace
