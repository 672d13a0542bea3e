/*
 * Drives an altitude preselect gauge through mouse and drawing calls, then checks which altitudes
 * reach a test autopilot panel and which pixels land in a frame buffer. The fixture puts the panel
 * below the vehicle, and read() connects the gauge, feeds it panel text and fetches its value.
 * Held presses go through hold(), which returns the altitudes written. A fixed frame step turns
 * counts of polls into exact durations. The drum arithmetic is checked apart, without a gauge.
 */
#include "cockpit/gauges/altpreselect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "core/base/framestep.h"
#include "core/base/testing/framestep_testing.h"
#include "core/radio/autopilotpanel.h"

namespace {

// Answers a read of group 'appl' and returns 0 to other messages. A set altitude is stored as well
// as logged, because the gauge takes its next step from the altitude the panel reports.
class CPreselectTestPanel : public CAutopilotPanel {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != makeTag("appl")) return 0;
        message.replyDouble(this, feet);
        return 1;
    }
    double altitudePreselect() const override { return feet; }
    void setAltitudePreselect(double value) override {
        feet = value;
        set.push_back(value);
    }
    std::int32_t alerter() const override { return alert; }
    double feet = 0.0;
    std::int32_t alert = 0;
    // The altitudes set, in order and with repeats, so a step held at a limit shows as the same
    // value again.
    std::vector<double> set;
};

// The gauge at (0, 0), 60 x 40: the knob over (40..59, 20..39), the alert lamp over
// (40..49, 20..29), inside the knob.
class AltPreselectTest : public ControlGaugeTest {
protected:
    AltPreselectTest() : ControlGaugeTest("none", "0\n0\n60\n40\n") {
        // Both the panel and the lamp picture have to be in place before read() looks for them.
        vehicle.below.push_back(&panel);
        ScopedGaugeArt::writeFramesFrom("lamp", 1, 10, 40);
    }
    void read(CAnalogAltPreselectGauge& gauge, const std::string& extra = "") {
        connectAndRead(gauge,
                       "<conn>\nappl\n<knob>\n<bgno>\n<rect>\n40\n20\n59\n39\n<endo>\n"
                       "<aler>\n<bgno>\n<rect>\n40\n20\n49\n29\n<bmap>\nlamp.pbg\n<endo>\n" +
                           extra);
        gauge.fetchValue();
    }
    // The values set while the button is held for `polls` polls after the press at the knob.
    std::vector<double> hold(CAnalogAltPreselectGauge& gauge, int buttons, int polls) {
        // Drops what an earlier hold logged, so a second call returns its own values only.
        panel.set.clear();
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge.mouseDown(55, 35, buttons, &target), 1);
        // One drag more than `polls`: the press alone sets no altitude, the first drag does. With
        // polls = 6 there are 7 drags, and drags 1, 3, 5 and 7 make a step.
        for (int i = 0; i <= polls; ++i) gauge.mouseDrag(55, 35, buttons);
        // The release puts the step back to 10 ft; without it a later hold would start with the
        // grown step.
        gauge.mouseUp(55, 35, buttons);
        return panel.set;
    }
    ScopedFrameStep frames{8192};  // an eighth of a second a poll
    CPreselectTestPanel panel;
};

}  // namespace

// A drum rolls only while the drum to its right stands in its last cell. At 19950 the hundreds
// stand at 9 + 50/100 = 9.5, and both higher drums share that half: 9.5 and 1.5. At 12345 the
// hundreds are at 3, so the thousands rest at 2.0.
TEST(AltPreselectDrums, TheAltitudeSplitsIntoDrumsThatRollBeforeTheyChange) {
    // Fractions of a foot are dropped: 9999.9 counts as 99 ones and stands at 9.99 cells, not
    // 9.999.
    const struct {
        double feet;
        std::int32_t d, t, h, ones;
        double tenThousandsCells, thousandsCells, hundredsCells;
    } cases[] = {
        {12345, 1, 2000, 300, 45, 1.0, 2.0, 3.45},
        {19950, 1, 9000, 900, 50, 1.5, 9.5, 9.5},
        {8950, 0, 8000, 900, 50, 0.0, 8.5, 9.5},
        {9999.9, 0, 9000, 900, 99, 0.99, 9.99, 9.99},
        {0, 0, 0, 0, 0, 0.0, 0.0, 0.0},
        {40000, 4, 0, 0, 0, 4.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto d = CAnalogAltPreselectGauge::drumsFor(c.feet);
        EXPECT_EQ(d.tenThousands, c.d) << c.feet;
        EXPECT_EQ(d.thousands, c.t) << c.feet;
        EXPECT_EQ(d.hundreds, c.h) << c.feet;
        EXPECT_EQ(d.ones, c.ones) << c.feet;
        EXPECT_NEAR(d.tenThousandsCells, c.tenThousandsCells, 1e-9) << c.feet;
        EXPECT_NEAR(d.thousandsCells, c.thousandsCells, 1e-9) << c.feet;
        EXPECT_NEAR(d.hundredsCells, c.hundredsCells, 1e-9) << c.feet;
    }
}

// From 30 ft the fourth step would reach -10; it is held at 0 and still sent, hence the second 0.
TEST_F(AltPreselectTest, HoldingLeftStepsDownEveryEighthAndStopsAtZero) {
    panel.feet = 30;
    CAnalogAltPreselectGauge gauge;
    read(gauge);
    // At the press, then once the countdown of an eighth has run out (every second poll here).
    EXPECT_EQ(hold(gauge, 1, 6), (std::vector<double>{20, 10, 0, 0}));
}

TEST_F(AltPreselectTest, TheStepDoublesEachSecondHeldUpToAThousandAndStopsAtTheCeiling) {
    panel.feet = 0;
    CAnalogAltPreselectGauge gauge;
    read(gauge, "<ceil>\n40000\n");
    // Nine seconds at 8 polls a second. With a step every second poll that is 37 steps of at most
    // 1000 ft, so the ceiling of 40000 cannot cut one short here.
    const std::vector<double> set = hold(gauge, 2, 8 * 9);
    std::vector<double> steps;
    // Keeps each run of equal steps once: 10, 10, 20 becomes 10, 20. After 640 the doubled 1280 is
    // capped at 1000.
    for (std::size_t i = 1; i < set.size(); ++i) {
        const double step = set[i] - set[i - 1];
        if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<double>{10, 20, 40, 80, 160, 320, 640, 1000}));
    // No new read() is needed, as the gauge starts from the altitude the panel holds at that
    // moment.
    panel.feet = 39500;
    const std::vector<double> top = hold(gauge, 2, 80);
    EXPECT_EQ(top.front(), 39510) << "back to 10 ft after the release";
    EXPECT_EQ(top.back(), 40000);
    EXPECT_EQ(*std::max_element(top.begin(), top.end()), 40000);
}

TEST_F(AltPreselectTest, OnlyTheKnobOutsideTheLampIsCapturedAndMovesTheAltitude) {
    panel.feet = 1000;
    CAnalogAltPreselectGauge gauge;
    read(gauge);
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(45, 25, 2, &target), 0) << "in the lamp and the knob";
    EXPECT_EQ(gauge.mouseDown(5, 5, 2, &target), 0) << "outside the knob";
    EXPECT_EQ(gauge.mouseDown(55, 35, 2, &target), 1);
    EXPECT_EQ(target, &gauge);
    // The press was captured, yet a drag outside the knob must not step.
    gauge.mouseDrag(5, 5, 2);
    EXPECT_TRUE(panel.set.empty()) << "the pointer left the knob";
}

TEST_F(AltPreselectTest, WithoutAnAutopilotPanelTheKnobCapturesAndChangesNothing) {
    // Has to come before read(), which would otherwise find the panel.
    vehicle.below.clear();
    CAnalogAltPreselectGauge gauge;
    read(gauge);
    EXPECT_EQ(gauge.autopilotPanel, nullptr);
    EXPECT_EQ(hold(gauge, 2, 3), (std::vector<double>{}));
}

// The drums are strips of 11 cells of 3 rows; cell k is palette index 10 + k.
TEST_F(AltPreselectTest, TheDrumsShowTheirCellsAndTheLampLightsWithTheAlerter) {
    const auto drum = [](const char* name, int width) {
        pbmfiles::Rows rows;
        for (int k = 0; k < 11; ++k)
            for (int r = 0; r < 3; ++r) rows.push_back(std::vector<int>(width, 10 + k));
        pbmfiles::writePbm(std::string("art/") + name, rows);
    };
    drum("digits.pbm", 2);
    drum("zeros.pbm", 2);
    drum("tens.pbm", 2);
    panel.feet = 12345;
    CAnalogAltPreselectGauge gauge;
    read(gauge, "<digi>\ndigits.pbm\n<zero>\nzeros.pbm\n<fdig>\ntens.pbm\n<thou>\n2\n2\n<hund>\n12\n2\n<ones>\n22\n2\n"
                "<dspc>\n1\n<zspc>\n1\n");
    ASSERT_EQ(gauge.digitCellHeight, 3);
    MappedFrame frame(64, 40, 8);
    setClipWindow(0, 0, 63, 39);
    gauge.drawNeedles();
    // Ten thousands at 2, thousands at 2 + 1 + 2, hundreds at 12, zeros at 22 and 25: the top
    // row shows the cell each stands at (3.45 cells of 3 rows: row 10, cell 3).
    EXPECT_EQ(frame.pixel(2, 2), 11u);
    EXPECT_EQ(frame.pixel(5, 2), 12u);
    EXPECT_EQ(frame.pixel(12, 2), 13u);
    // Both zeros show the same cell as the hundreds drum.
    EXPECT_EQ(frame.pixel(22, 2), 13u);
    EXPECT_EQ(frame.pixel(25, 2), 13u);
    EXPECT_EQ(frame.pixel(2, 4), 0u) << "two rows of a cell";
    EXPECT_EQ(frame.pixel(45, 25), 0u) << "the lamp is dark";
    // No fetchValue() between the two draws: the alerter is asked at drawing time.
    panel.alert = 1;
    gauge.drawNeedles();
    EXPECT_EQ(frame.pixel(45, 25), 40u);
}
