/*
 * Tests the cabin altitude and rate knobs and the three-needle dial against a real
 * CPressurization, checking what they write to it and what they draw. A test builds its gauge from
 * a tag body and gives it a responder, from which fetchValue or update picks up the controller.
 * Presses run as mouseDown, mouseDrag and mouseUp with a fixed frame time, so a count of drags
 * stands for a known time. Drawn frames are read back as the colour index of one pixel.
 */
#include "cockpit/gauges/cabinpressure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/framestep.h"
#include "core/subsystems/pressurization.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/testing/scoped_value.h"

namespace {

// The knob at (10, 10), 60 x 40: the altitude knob's area its left half, the rate knob's its
// right half, each with a 4-frame set; the altitude set of `frames` frames sits at (6, 6).
std::string cabinKnobBody(int frames, bool altitudeArea = true) {
    // The last number is the colour index of a set's first frame, so a pixel names both set and
    // frame: from 1 for the altitude set, 40 to 43 for the rate knob.
    ScopedGaugeArt::writeFramesFrom("calt", frames, 4, 1);
    ScopedGaugeArt::writeFramesFrom("crat", 4, 4, 40);
    ScopedGaugeArt::writeFramesFrom("ckno", 4, 4, 60);
    // Here <rate> gives the rate limits, while <knob> holds the rate knob's area and <cabn> the
    // altitude knob's. Rectangles count from the gauge's corner, so the rate area's left edge 30
    // lies at screen x 40.
    std::string body =
        "<size>\n10\n10\n60\n40\n<alti>\n0\n10000\n<rate>\n100\n2000\n<spac>\n250\n"
        "<bmap>\ncalt.pbg\n<ofxy>\n6\n6\n"
        "<knob>\n<bgno>\n<rect>\n30\n0\n59\n39\n<bmap>\ncrat.pbg\n<help>\nCabin rate\n<endo>\n";
    if (altitudeArea)
        body += "<cabn>\n<bgno>\n<rect>\n0\n0\n29\n39\n<bmap>\nckno.pbg\n<help>\nCabin altitude\n<endo>\n";
    return body;
}

// Screen points inside the areas: x 20 falls in 10 to 39 for altitude, and x 55 in 40 to 69 for
// rate.
constexpr int kAltitudeX = 20, kRateX = 55, kMiddleY = 30;

class CabinKnobTest : public ::testing::Test {
protected:
    std::unique_ptr<HelpLinesOf<CCabinPressureRateKnobGauge>> make(int frames, bool altitudeArea = true) {
        auto gauge = gaugeFromBody<HelpLinesOf<CCabinPressureRateKnobGauge>>(cabinKnobBody(frames, altitudeArea));
        // Setting the responder by hand replaces a vehicle's answer; it must come before
        // fetchValue, which takes the controller from it.
        gauge->message.responder = &cabin;
        gauge->fetchValue();
        return gauge;
    }
    // Holds the button at the point for `drags` frames of 1/16 s.
    static void hold(CGauge& gauge, int px, int py, int buttons, int drags) {
        gauge.mouseDown(px, py, buttons, nullptr);
        for (int i = 0; i < drags; ++i) gauge.mouseDrag(px, py, buttons);
        gauge.mouseUp(px, py, buttons);
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    // 4096 units of 1/65536 s make 1/16 s a drag, half of kStepTime.
    ScopedValue<std::int32_t> step{frameStep, 0x1000};
    CPressurization cabin;
};

// The step is the altitude range divided by the gaps between frames: 10000 / 10 is 1000 and 10000
// / 4 is 2500. One frame leaves no gap, so the step is 0 and the altitude stays put, though the
// knob's own picture still turns. The body's <spac> of 250 has no effect.
TEST_F(CabinKnobTest, TheAltitudeSetsFramesFixTheStepWhateverTheFileSays) {
    const struct {
        int frames;
        std::int32_t step;
    } cases[] = {{11, 1000}, {5, 2500}, {1, 0}};
    for (const auto& c : cases) {
        auto knob = make(c.frames);
        EXPECT_EQ(knob->altitudeStep, c.step) << c.frames << " frames";
        cabin.setSelectedCabinAltitude(3000);
        hold(*knob, kAltitudeX, kMiddleY, 2, 1);
        EXPECT_EQ(cabin.selectedCabinAltitude(), 3000 + c.step) << c.frames << " frames";
        EXPECT_EQ(knob->altitudeArea.frame, 1) << "the knob's own picture turns a stop";
        // Four drags make two steps, on the first and the fourth, so the four-frame picture goes
        // 1, 0, 3.
        hold(*knob, kAltitudeX, kMiddleY, 1, 4);
        EXPECT_EQ(knob->altitudeArea.frame, 3) << "and back past its first";
    }
}

TEST_F(CabinKnobTest, HoldingTheRateKnobRaisesTheRateEveryEighthUpToItsMaximum) {
    auto knob = make(11);
    cabin.setSelectedCabinRate(1700);
    knob->mouseDown(kRateX, kMiddleY, 2, nullptr);
    // After a step, two drags of 4096 use up the 8192 wait exactly and the third goes past it, so
    // steps fall on drags 1, 4 and 7. Drag 10 is due another, but 2000 is the limit.
    const std::int32_t expected[] = {1800, 1800, 1800, 1900, 1900, 1900, 2000, 2000, 2000, 2000};
    for (std::int32_t rate : expected) {
        knob->mouseDrag(kRateX, kMiddleY, 2);
        EXPECT_EQ(cabin.selectedCabinRate(), rate);
    }
    knob->mouseUp(kRateX, kMiddleY, 2);
    // From 2000 to 100 is 19 steps; a hundred drags allow 34, so the rest push against the lower
    // limit.
    hold(*knob, kRateX, kMiddleY, 1, 100);
    EXPECT_EQ(cabin.selectedCabinRate(), 100) << "down to the minimum";
    EXPECT_EQ(cabin.selectedCabinAltitude(), 0) << "the altitude knob did not move";
}

TEST_F(CabinKnobTest, TheAltitudeFrameFollowsTheSelectedAltitudeFromFirstToLast) {
    auto knob = make(11);
    MappedFrame frame(80, 60, 8);
    setClipWindow(0, 0, 79, 59);
    const struct {
        std::int32_t feet;
        std::uint32_t index;
    } cases[] = {{0, 1}, {10000, 11}, {4999, 5}, {5000, 6}};
    // The frame number is rounded down: 4999 ft over 10 gaps gives 4.999, so frame 4 and index 5.
    for (const auto& c : cases) {
        cabin.setSelectedCabinAltitude(c.feet);
        knob->drawNeedles();
        EXPECT_EQ(frame.pixel(17, 17), c.index) << c.feet << " ft";
    }
}

TEST_F(CabinKnobTest, TheRateKnobShowsItsFrameOverTheRateRange) {
    auto knob = make(11);
    MappedFrame frame(80, 60, 8);
    setClipWindow(0, 0, 79, 59);
    const struct {
        std::int32_t rate;
        std::uint32_t index;
    } cases[] = {{100, 40}, {2000, 43}, {1050, 41}};
    // The range starts at 100, not 0: 1050 is 950 / 1900 of the way, 1.5 of 3 gaps, so frame 1 and
    // index 41.
    for (const auto& c : cases) {
        cabin.setSelectedCabinRate(c.rate);
        knob->drawOverlay();
        EXPECT_EQ(frame.pixel(41, 11), c.index) << c.rate << " fpm";
    }
}

TEST_F(CabinKnobTest, WithoutTheAltitudeAreaAPressAnywhereStepsTheAltitude) {
    auto bare = make(11, false);
    cabin.setSelectedCabinAltitude(9500);
    hold(*bare, kAltitudeX, kMiddleY, 2, 1);
    EXPECT_EQ(cabin.selectedCabinAltitude(), 10000) << "held to the maximum";
    hold(*bare, kAltitudeX, kMiddleY, 1, 4);
    EXPECT_EQ(cabin.selectedCabinAltitude(), 8000);
    bare->showHelp(kAltitudeX, kMiddleY);
    ASSERT_FALSE(bare->lines.empty());
    EXPECT_EQ(bare->lines[1], "8000 ft");

    auto knob = make(11);
    // y 5 is above the gauge's top edge at 10, so neither area is hit although x lies within the
    // rate area's span.
    knob->mouseDown(kRateX, 5, 2, nullptr);
    knob->mouseUp(kRateX, 5, 2);
    EXPECT_EQ(knob->mouseDown(5, 5, 2, nullptr), 1) << "a press on the gauge is always taken";
    knob->mouseDrag(kRateX + 100, kMiddleY, 2);
    EXPECT_EQ(cabin.selectedCabinAltitude(), 8000) << "off both areas";
    knob->showHelp(kRateX, kMiddleY);
    EXPECT_EQ(knob->lines[0], "Cabin rate");
    EXPECT_EQ(knob->lines[1], "500 fpm");
}

TEST_F(CabinKnobTest, WithoutAControllerTheKnobsShowTheirFirstFramesAndPressesChangeNothing) {
    auto knob = make(11);
    knob->message.responder = nullptr;
    knob->fetchValue();
    cabin.setSelectedCabinAltitude(6000);
    MappedFrame frame(80, 60, 8);
    setClipWindow(0, 0, 79, 59);
    knob->drawNeedles();
    knob->drawOverlay();
    EXPECT_EQ(frame.pixel(17, 17), 1u);
    EXPECT_EQ(frame.pixel(41, 11), 40u);
    hold(*knob, kAltitudeX, kMiddleY, 2, 8);
    EXPECT_EQ(cabin.selectedCabinAltitude(), 6000);
}

TEST_F(CabinKnobTest, BothGaugesFindTheControllerThatAnswersTheirMessage) {
    CGaugeTestVehicle vehicle;
    CValueTestSubsystem other("pzat");
    const std::string message = "<mesg>\n<bgno>\n<grou>\n'pzat'\n<dtag>\n'altS'\n<endo>\n";
    // Both subsystems answer 'pzat', but the gauges keep the responder only if it is a
    // CPressurization, so the second leaves their pointers null.
    for (CEventHandler* answering : {static_cast<CEventHandler*>(&cabin), static_cast<CEventHandler*>(&other)}) {
        vehicle.below = {answering};
        auto knob = gaugeFromBody<CCabinPressureRateKnobGauge>(cabinKnobBody(11) + message);
        auto dial = gaugeFromBody<CCabinPressureGauge>("<size>\n0\n0\n40\n40\n" + message);
        for (CGauge* gauge : {static_cast<CGauge*>(knob.get()), static_cast<CGauge*>(dial.get())}) {
            gauge->connect(&vehicle, nullptr);
            gauge->update();
        }
        CPressurization* expected = answering == &cabin ? &cabin : nullptr;
        EXPECT_EQ(knob->pressurization, expected);
        EXPECT_EQ(dial->pressurization, expected) << "a subsystem of another class is no controller";
    }
}

TEST(CabinPressureGauge, TheThreeNeedlesTakeTheControllersValuesAndKeepThemWithoutIt) {
    ScopedCockpitWorld world;
    auto dial = gaugeFromBody<CCabinPressureGauge>(
        "<size>\n10\n20\n100\n100\n<alti>\n<bgno>\n<endo>\n<rate>\n<bgno>\n<endo>\n<diff>\n<bgno>\n<endo>\n");
    CPressurization cabin;
    cabin.setCabinPressure(10.1f);
    dial->message.responder = &cabin;
    dial->update();
    dial->drawNeedles();
    // Kept in variables because the pressure changes below, and the altitude needle must then
    // still match the old figure.
    const double altitude = cabin.getCabinAltitude(), differential = cabin.getDifferentialPressure();
    EXPECT_GT(altitude, 8000.0);
    EXPECT_DOUBLE_EQ(dial->altitudeNeedle.value, altitude);
    EXPECT_DOUBLE_EQ(dial->rateNeedle.value, cabin.cabinClimbRate());
    EXPECT_DOUBLE_EQ(dial->differentialNeedle.value, differential);

    dial->message.responder = nullptr;
    dial->update();
    cabin.setCabinPressure(14.0f);
    dial->drawNeedles();
    EXPECT_DOUBLE_EQ(dial->altitudeNeedle.value, altitude);

    dial->setPosition(30, 25);
    EXPECT_EQ(dial->rateNeedle.x, 30);
    EXPECT_EQ(dial->differentialNeedle.y, 25);
    EXPECT_EQ(dial->altitudeNeedle.width, 100) << "each needle takes the dial's rectangle";
}

}  // namespace
