/*
 * Drives two needle gauges by feeding them tag text through connectAndRead and then calling their
 * mouse, fetch, draw and help methods directly. The value subsystems in vehicle.below answer the
 * group names in that text: a test sets their value to steer the needle, marker or lamp, and reads
 * their sent list to see what the gauge put out. Clearing vehicle.below before a gauge is
 * connected gives the cases where no subsystem answers. The knob tests set frameStep first,
 * because it is the time each held call adds.
 */
#include "cockpit/gauges/jometers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/base/framestep.h"
#include "support/testing/scoped_value.h"

namespace {

// The group name ties a message to the subsystem built with the same name, so joMessage("mChg",
// "chg_") reaches charge.
std::string joMessage(const char* tag, const char* group) {
    return std::string("<") + tag + ">\n<bgno>\n<grou>\n" + group + "\n<endo>\n";
}

// The ammeter's buttons: LEFT 10..19 x 10..19, RIGHT 30..39 x 10..19 (the gauge at 10, 10).
const std::string kAmmeterBody = "<ca01>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n<ca02>\n<bgno>\n<rect>\n20\n0\n29\n9\n<endo>\n" +
                                 joMessage("mChg", "chg_") + joMessage("mLtM", "ltm_") + joMessage("mLtS", "lts_") +
                                 joMessage("mRtM", "rtm_") + joMessage("mRtS", "rts_");

// Gauges at (10, 10) of 40 x 40 pixels.
class JoMeterTest : public ControlGaugeTest {
protected:
    // The loop takes addresses of members declared further down, which works because a
    // constructor's body runs after all members are built.
    JoMeterTest() : ControlGaugeTest("rhgt", "10\n10\n40\n40\n") {
        for (CValueTestSubsystem* each : {&charge, &leftMeter, &leftSwitch, &rightMeter, &rightSwitch, &decision, &lamp})
            vehicle.below.push_back(each);
    }
    int drawnAt(CGauge& gauge, int px, int py) { return drawnFrame(gauge, px, py); }

    // The starting values 3, 40 and 50 differ, so the needle's value alone tells whether the
    // charge or one of the meters was read.
    CValueTestSubsystem charge{"chg_", 3.0}, leftMeter{"ltm_", 40.0}, leftSwitch{"lts_"}, rightMeter{"rtm_", 50.0},
        rightSwitch{"rts_"}, decision{"dh__"}, lamp{"lamp"};
    ScopedValue<std::int32_t> step{frameStep};
};

}  // namespace

TEST_F(JoMeterTest, TheAmmeterShowsTheHeldSidesLoadAndSelectsItsSwitch) {
    CJoAmpsGauge gauge;
    connectAndRead(gauge, kAmmeterBody);
    gauge.fetchNeedleValue();
    EXPECT_EQ(gauge.value, 3.0);

    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(12, 12, 1, &target), 1);
    EXPECT_EQ(target, &gauge);
    gauge.fetchNeedleValue();
    EXPECT_EQ(gauge.value, 40.0);
    // No mouseUp comes in between: a press on the right takes over from the held left button.
    gauge.mouseDown(32, 12, 1, &target);
    gauge.fetchNeedleValue();
    EXPECT_EQ(gauge.value, 50.0);
    // A press writes both switches, 1 to its own side and 0 to the other.
    EXPECT_EQ(leftSwitch.sent, (std::vector<double>{1, 0}));
    EXPECT_EQ(rightSwitch.sent, (std::vector<double>{0, 1}));

    EXPECT_EQ(gauge.mouseUp(32, 12, 1), 0);
    gauge.fetchNeedleValue();
    EXPECT_EQ(gauge.value, 3.0);
    EXPECT_EQ(rightSwitch.sent.size(), 2u);  // the switches keep their values

    EXPECT_EQ(gauge.mouseDown(25, 30, 1, &target), 0);  // between the buttons
}

TEST_F(JoMeterTest, AnAmmeterWithoutSubsystemsRestsAtZero) {
    vehicle.below.clear();
    CJoAmpsGauge gauge;
    connectAndRead(gauge, kAmmeterBody);
    // Starts away from zero, so that the zero below has to come from fetchNeedleValue.
    gauge.value = 9.0;
    gauge.mouseDown(12, 12, 1, nullptr);
    gauge.fetchNeedleValue();
    EXPECT_EQ(gauge.value, 0.0);
}

namespace {

// Marker degrees 0..1000 to heights 0..10000 ft; the knob at 30..39 x 30..39.
const std::string kKnobBody = joMessage("bMsg", "dh__") +
                              "<rang>\n0\n1000\n<dhbt>\n<bgno>\n<fmt1>\n0 0\n1000 10000\n<endf>\n<endo>\n"
                              "<knob>\n<bgno>\n<rect>\n20\n20\n29\n29\n<endo>\n";

}  // namespace

TEST_F(JoMeterTest, TheDecisionHeightKnobStepsFasterWhileHeldAndSlowlyAgainAfterRelease) {
    // 1/16 s a call: two calls bring the held time to 0x2000, which is not yet past kStepDelay, so
    // the third is the first to step.
    frameStep = 0x1000;
    CJoRadarAltimeterGauge gauge;
    connectAndRead(gauge, kKnobBody);
    for (int call = 0; call < 2; ++call) gauge.mouseDown(33, 33, 2, nullptr);  // the first 1/8 s
    EXPECT_TRUE(decision.sent.empty());
    for (int call = 0; call < 120; ++call) gauge.mouseDown(33, 33, 2, nullptr);
    ASSERT_EQ(decision.sent.size(), 120u);
    double previous = 0.0;
    for (std::size_t k = 0; k < decision.sent.size(); ++k) {
        // The table turns 1 degree into 10 ft, so dividing by 10 gives degrees again. The steps
        // grow by 0.1 up to the cap of 10 at k = 99; their sum, 505 + 200 = 705 degrees, stays
        // inside the range of 1000, so none is cut short.
        const double step = (decision.sent[k] - previous) / 10.0;
        EXPECT_NEAR(step, std::min(0.1 * static_cast<double>(k + 1), 10.0), 1e-6) << k;
        previous = decision.sent[k];
    }
    gauge.mouseUp(33, 33, 2);
    decision.sent.clear();
    // The delay and the step both start over: two calls only wait, the third turns 0.1 degree
    // down, which is 1 ft.
    for (int call = 0; call < 3; ++call) gauge.mouseDown(33, 33, 1, nullptr);
    ASSERT_EQ(decision.sent.size(), 1u);
    EXPECT_NEAR(decision.sent[0], previous - 1.0, 1e-6);
}

TEST_F(JoMeterTest, AtTheRangesStartTheLeftButtonSendsNothing) {
    // One call is already past the delay, so the silence here comes from the range's end and not
    // from waiting.
    frameStep = 0x4000;
    CJoRadarAltimeterGauge gauge;
    connectAndRead(gauge, kKnobBody);
    for (int call = 0; call < 5; ++call) EXPECT_EQ(gauge.mouseDown(33, 33, 1, nullptr), 1);
    EXPECT_TRUE(decision.sent.empty());
    EXPECT_EQ(gauge.mouseDown(5, 5, 1, nullptr), 0);  // off the knob
    gauge.markerAngle = 1000.0;
    gauge.mouseDown(33, 33, 2, nullptr);
    EXPECT_TRUE(decision.sent.empty());
}

TEST_F(JoMeterTest, MarkerAndLampFramesTheSetsDoNotHoldDrawNothing) {
    // Marker frame k shows as pixel 1 + k and lamp frame k as 11 + k, so a pixel names its frame
    // and 0 means nothing was drawn.
    ScopedGaugeArt::writeFramesFrom("dhbug", 3, 4, 1);
    ScopedGaugeArt::writeFramesFrom("dhlamp", 2, 4, 11);
    const struct {
        double height, lampValue;
        int markerPixel, lampPixel;
    } cases[] = {
        {1.0, 0, 2, 11}, {2.5, 1, 3, 12}, {7.0, 2, 0, 0}, {-3.0, -1, 0, 0},  // the angle wraps to 357: past the set
    };
    for (const auto& c : cases) {
        // Without a <dhbt> table the height serves as the angle itself, and its fraction is
        // dropped: 2.5 picks frame 2.
        decision.value = c.height;
        lamp.value = c.lampValue;
        CJoRadarAltimeterGauge gauge;
        connectAndRead(gauge, joMessage("bMsg", "dh__") + joMessage("dhms", "lamp") +
                                  "<rang>\n0\n360\n<bug >\ndhbug.pbg\n0\n0\n<plit>\ndhlamp.pbg\n10\n0\n");
        EXPECT_EQ(drawnAt(gauge, 11, 11), c.markerPixel) << c.height;
        EXPECT_EQ(drawnAt(gauge, 21, 11), c.lampPixel) << c.lampValue;
    }
    vehicle.below.clear();
    CJoRadarAltimeterGauge alone;
    connectAndRead(alone, joMessage("bMsg", "dh__") + "<bug >\ndhbug.pbg\n0\n0\n");
    EXPECT_EQ(drawnAt(alone, 11, 11), 1);  // no subsystem: frame 0
}

TEST_F(JoMeterTest, TheHelpShowsHeightAndMarkerInThePreferredUnitWithItsName) {
    // 1000 ft is 304.8 m and 200 ft is 60.96 m, which "%.0f" prints as 305 and 61.
    ScopedUnitPreferences metres({.distance = 2});
    subsystem.value = 1000.0;
    decision.value = 200.0;
    const struct {
        const char* body;
        int y;
        std::vector<std::string> lines;
    } cases[] = {
        {"<unit>\nFEET\n<dfmt>\n%.0f\n", 12, {"RA", "305 m", "", ""}},
        {"<unit>\nFEET\n<dfmt>\n%.0f\n", 33, {"RA", "305 m", "61 m", ""}},
        {"<unit>\nFEET\n", 12, {"RA", "1000.000000 ft", "", ""}},
        {"<unit>\nFEET\n<dfmt>\n%s\n", 12, {"RA", "1000.000000 ft", "", ""}},     // a format that reads text
        {"<unit>\nFEET\n<dfmt>\n100%%\n", 12, {"RA", "304.800000 m", "", ""}},  // none converts the value
        {"<dfmt>\n%.1f\n", 33, {"RA", "1000.0", "200.0", ""}},
        {"", 33, {"RA", "", "", ""}},
    };
    for (const auto& c : cases) {
        HelpLinesOf<CJoRadarAltimeterGauge> gauge;
        connectAndRead(gauge, std::string("<conn>\nrhgt\n<help>\nRA\n") + joMessage("bMsg", "dh__") +
                                  "<knob>\n<bgno>\n<rect>\n20\n20\n29\n29\n<endo>\n" + c.body);
        gauge.value = 1000.0;
        // y 33 lies on the knob and y 12 above it; the marker's line is expected only over the
        // knob.
        gauge.showHelp(33, c.y);
        EXPECT_EQ(gauge.lines, c.lines) << c.body << c.y;
    }
}
