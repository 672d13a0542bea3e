/*
 * Tests the gauge through panel text and two simulated values, 'vsi_' for the climb rate and
 * 'apvs' for the marker. Each test builds its gauge with connected(), sets the source values, has
 * the gauge fetch them, and then checks drawn pixels, values sent back or help lines. The knob
 * test changes the global frameStep, which the fixture puts back afterwards.
 */
#include "cockpit/gauges/verticalspeed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/gaugeunits.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/framework/testing/unit_preferences.h"
#include "cockpit/gauges/testing/flight_values.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/framestep.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

namespace verticalspeed_tests {

class VerticalSpeedTest : public ::testing::Test {
protected:
    VerticalSpeedTest() { vehicle.below = {&climb, &selected}; }
    ~VerticalSpeedTest() override { frameStep = savedStep_; }
    // A gauge at (10, 20) whose marker follows 'apvs'.
    template <typename Gauge = CVerticalSpeedGauge>
    std::unique_ptr<Gauge> connected(const std::string& body) {
        auto gauge = std::make_unique<Gauge>();
        // The body goes inside the gauge's object, before the closing tag, so a case can add any
        // tag the gauge reads.
        readPanelObject(*gauge, "<bgno>\n<size>\n10\n20\n40\n40\n<conn>\nvsi_\n<vmsg>\n<bgno>\n<grou>\napvs\n<endo>\n" +
                                    body + "<endo>\n");
        gauge->connect(&vehicle, nullptr);
        return gauge;
    }
    ScopedCockpitWorld world_;
    std::int32_t savedStep_ = frameStep;
    CGaugeTestVehicle vehicle;
    CFlightValueSource climb{"vsi_", 0.0};
    CFlightValueSource selected{"apvs", 0.0};
};

// 360 marker frames of two pixels each: frame k shows k / 100 + 1 and k % 100 + 1.
TEST_F(VerticalSpeedTest, TheMarkerDrawsTheFrameOfItsNeedleAngleAndNoneOutsideTheSet) {
    std::vector<pbmfiles::Rows> frames;
    // The added 1 keeps both pixels nonzero, so a drawn frame differs from an empty screen: frame
    // 0 shows 1 and 1, frame 300 shows 4 and 1.
    for (int k = 0; k < 360; ++k) frames.push_back({{k / 100 + 1, k % 100 + 1}});
    pbmfiles::writePbg("art/vsmark.pbg", frames);
    // The angle is 350 plus a tenth of the value: -500 gives 300, and 100 gives 360, which wraps.
    const char* const kScaled = "<dunt>\n0.1\n<sang>\n350\n";
    const char* const kWhole = "<dunt>\n1\n<sang>\n0\n";
    // A table maps the marker without the angle limits, anywhere.
    const char* const kTable = "<gtbl>\n<bgno>\n<fmt1>\n0 -20\n10 400\n<endf>\n<endo>\n";
    // The table runs from -20 at 0 to 400 at 10, or 42 degrees per unit, so a marker of 1 lands on
    // 22.
    const struct {
        const char* scale;
        double marker;
        int frame;  // -1: no marker
    } cases[] = {
        {kScaled, -500.0, 300}, {kScaled, 100.0, 0},   // 360 wraps to 0
        {kScaled, -495.0, 300},                        // 300.5 draws its whole degree
        {kWhole, 359.0, 359},   {kWhole, -360.0, -1},  // a whole turn down is 360: past the last frame
        {kTable, 0.0, -1},                             // -20
        {kTable, 10.0, -1},                            // 400
        {kTable, 1.0, 22},
    };
    for (const auto& c : cases) {
        const auto gauge = connected(std::string(c.scale) + "<vsbg>\nvsmark.pbg\n2\n3\n");
        ASSERT_EQ(gauge->markerFrames.count, 360);
        selected.values[0] = c.marker;
        gauge->update();  // prepares the table, and the marker's subsystem answers

        ScopedDrawState state;
        MappedFrame frame(48, 48, 8);
        setClipWindow(-1, -1, 48, 48);
        gauge->drawNeedles();
        // The gauge corner (10, 20) plus the marker offset (2, 3) puts the two-pixel frame at (12,
        // 23) and (13, 23).
        const std::vector<std::uint32_t> shown = {frame.pixel(12, 23), frame.pixel(13, 23)};
        const std::vector<std::uint32_t> expected =
            c.frame < 0 ? std::vector<std::uint32_t>{0, 0}
                        : std::vector<std::uint32_t>{static_cast<std::uint32_t>(c.frame / 100 + 1),
                                                     static_cast<std::uint32_t>(c.frame % 100 + 1)};
        EXPECT_EQ(shown, expected) << c.scale << " marker " << c.marker;
        EXPECT_EQ(gauge->markerFrame(), c.frame) << c.scale << " marker " << c.marker;
    }
}

// Without marker art the knob still sets the marker: at once on the first drag after a press,
// then every 1/8 s of holding.
TEST_F(VerticalSpeedTest, TheKnobStepsAtOnceThenEveryEighthOfASecond) {
    // Button value 4 matches neither bit that mouseDrag() tests, so the same value goes out at the
    // same rhythm as a real step.
    const struct {
        int buttons;
        const char* steps;  // per drag: '+', '-', '=' (sent unchanged) or '.' (nothing sent)
    } cases[] = {
        {2, "+....+."},
        {1, "-....-."},
        {4, "=....=."},
    };
    for (const auto& c : cases) {
        // With the gauge at (10, 20) this rectangle holds the point (15, 25) but not (30, 40), the
        // two places the mouse calls use.
        const auto gauge = connected("<vskb>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n");
        selected.values[0] = 500.0;
        selected.sets.clear();
        // Brings 500 into the marker's message, the value the knob steps from.
        gauge->fetchValue();
        // A quarter of the knob interval. After the first step the countdown goes 8192, 6144,
        // 4096, 2048, 0, and only the sixth drag takes it below 0 and steps again.
        frameStep = 2048;
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge->mouseDown(30, 40, c.buttons, &target), 0);
        EXPECT_EQ(gauge->mouseDown(15, 25, c.buttons, &target), 1);
        EXPECT_EQ(target, gauge.get());
        std::string seen;
        double last = selected.values[0];
        for (const char* step = c.steps; *step; ++step) {
            // The number of sends tells '=' from '.', since the value stays the same in both.
            const std::size_t sent = selected.sets.size();
            EXPECT_EQ(gauge->mouseDrag(15, 25, c.buttons), 1);
            if (selected.sets.size() == sent)
                seen += '.';
            else
                seen += selected.values[0] > last ? '+' : selected.values[0] < last ? '-' : '=';
            last = selected.values[0];
        }
        EXPECT_EQ(seen, c.steps) << c.buttons;
        // The seventh drag left 6144 on the countdown, so unless the release cleared it the next
        // drag would send nothing.
        EXPECT_EQ(gauge->mouseUp(15, 25, c.buttons), 0);
        const std::size_t sent = selected.sets.size();
        gauge->mouseDrag(15, 25, c.buttons);  // released: the next press acts at once
        EXPECT_EQ(selected.sets.size(), sent + 1) << c.buttons;
        EXPECT_EQ(gauge->mouseDrag(30, 40, c.buttons), 1);  // off the knob: nothing
        EXPECT_EQ(selected.sets.size(), sent + 1);
    }
}

using VerticalSpeedHelpProbe = CHelpLinesProbe<CVerticalSpeedGauge>;

// Distance code 2 selects metres, which the gauge then shows per minute.
SUnitPreferences verticalSpeedInMetres() {
    SUnitPreferences preferences;
    preferences.distance = 2;
    return preferences;
}

TEST_F(VerticalSpeedTest, HelpShowsTheClimbRateOrTheMarkerInTheUsersUnit) {
    const auto gauge = connected<VerticalSpeedHelpProbe>(
        "<help>\nVertical speed\n<vskb>\n<bgno>\n<rect>\n0\n0\n9\n9\n<help>\nSelected\n<endo>\n");
    // The fraction shows that help truncates: rounding would give -501 ft and, from -152.6, -153
    // m.
    climb.values[0] = -500.7;
    selected.values[0] = 700.0;
    gauge->fetchValue();
    // showHelp() only reads stored values, so both the marker and the climb rate have to be
    // fetched before it.
    gauge->fetchNeedleValue();
    gauge->showHelp(30, 40);
    gauge->showHelp(15, 25);
    {
        // The preference holds only inside these braces, so the two lines before it stay in feet.
        const ScopedUnitPreferences units(verticalSpeedInMetres());
        gauge->showHelp(30, 40);
    }
    EXPECT_EQ(gauge->lines, (std::vector<std::string>{"Vertical speed|-500 ft/min", "Selected|700 ft/min",
                                                      "Vertical speed|-152 m/min"}));
}

}  // namespace verticalspeed_tests
