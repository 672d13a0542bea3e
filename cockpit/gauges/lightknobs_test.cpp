/*
 * Checks the double knob and its light-dimming variant against test subsystems, with presses and
 * drags called directly. In the double knob's tests the frame step is 0x1000, half of kStepTime,
 * so two drags make one step, and the subsystems record the values sent to them. The last test
 * uses a panel that records light levels instead of applying them.
 */
#include "cockpit/gauges/lightknobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/framestep.h"
#include "engine/testing/pbm_files.h"
#include "support/testing/scoped_value.h"

namespace {

// The knob at (10, 10), 20 x 20: the inner ring its middle, the outer ring the whole.
const std::string kKnob =
    "<size>\n10\n10\n20\n20\n"
    "<inca>\n<bgno>\n<rect>\n5\n5\n14\n14\n<help>\nPanel lights\n<endo>\n"
    "<ouca>\n<bgno>\n<rect>\n0\n0\n19\n19\n<help>\nRadio lights\n<endo>\n"
    "<igrp>\nflod\n<ogrp>\nrlit\n";
// Used as x and y alike. With the knob's origin 10 the inner ring covers 15 to 24 and the outer 10
// to 29, so 20 falls in both, where the inner one wins, and 11 in the outer alone.
constexpr int kInner = 20, kOuter = 11;

class DualKnobTest : public ::testing::Test {
protected:
    DualKnobTest() {
        vehicle.below = {&inner, &outer};
        knob->connect(&vehicle, nullptr);
        knob->update();
    }
    // Holds the button over the point for `frames` frames of 1/16 s.
    void hold(int px, int py, int buttons, int frames) {
        knob->mouseDown(px, py, buttons, nullptr);
        for (int i = 0; i < frames; ++i) knob->mouseDrag(px, py, buttons);
        knob->mouseUp(px, py, buttons);
    }

    ScopedCockpitWorld world;
    ScopedValue<std::int32_t> step{frameStep, 0x1000};
    CValueTestSubsystem inner{"flod", 0.97};
    CValueTestSubsystem outer{"rlit", 0.5};
    CGaugeTestVehicle vehicle;
    std::unique_ptr<HelpLinesOf<CDualKnob>> knob = gaugeFromBody<HelpLinesOf<CDualKnob>>(kKnob);
};

// Four frames are two steps: 0.97 + 0.05 is cut to 1, and the second step sends 1 again.
TEST_F(DualKnobTest, TheRightButtonRaisesTheInnerRingToOneAndHoldsItThere) {
    hold(kInner, kInner, 2, 4);
    EXPECT_EQ(inner.sent, (std::vector<double>{1.0, 1.0}));
    EXPECT_TRUE(outer.sent.empty());
}

// Six frames are three steps of 0.05: 0.07 goes to 0.02, then would be -0.03 and is held at 0.
TEST_F(DualKnobTest, TheLeftButtonLowersTheOuterRingEveryEighthDownToZero) {
    outer.value = 0.07;
    hold(kOuter, kOuter, 1, 6);
    ASSERT_EQ(outer.sent.size(), 3u);
    EXPECT_NEAR(outer.sent[0], 0.02, 1e-12);
    EXPECT_EQ(outer.sent[1], 0.0);
    EXPECT_EQ(outer.sent[2], 0.0);
}

// Two half-step presses in a row would reach a full step if mouseUp did not clear the held time.
TEST_F(DualKnobTest, APressShorterThanAnEighthChangesNothing) {
    hold(kInner, kInner, 2, 1);
    hold(kOuter, kOuter, 1, 1);
    EXPECT_TRUE(inner.sent.empty());
    EXPECT_TRUE(outer.sent.empty());
    EXPECT_EQ(knob->mouseDown(5, 5, 1, nullptr), 0) << "outside both rings";
}

TEST_F(DualKnobTest, TheHelpOverARingShowsItsValueInWholePercent) {
    outer.value = 0.499;
    // Help shows the last answer, so the changed value has to be fetched first.
    knob->update();
    knob->showHelp(kOuter, kOuter);
    ASSERT_EQ(knob->lines.size(), 4u);
    EXPECT_EQ(knob->lines[0], "Radio lights");
    EXPECT_EQ(knob->lines[1], "49%");
    knob->showHelp(kInner, kInner);
    EXPECT_EQ(knob->lines[0], "Panel lights");
    EXPECT_EQ(knob->lines[1], "97%");
}

// A panel that keeps the light levels it is given.
class LevelPanel : public CCockpit {
public:
    void setLightLevel(const char* lightTag, float level) override { levels.emplace_back(lightTag, level); }
    std::vector<std::pair<std::string, float>> levels;
};

TEST(ZylhawkLightKnob, TheLevelGoesToThePanelLightOfItsGroupOnlyWhenItChanges) {
    ScopedCockpitWorld world;
    for (const char* name : {"divileft.pbm", "divirght.pbm"}) pbmfiles::writePbm(std::string("art/") + name, pbmfiles::solid(4, 4, 1));
    for (const char* group : {"ambi", "flod"}) {
        CValueTestSubsystem level(group, 0.8);
        CGaugeTestVehicle vehicle;
        vehicle.below = {&level};
        LevelPanel panel;
        auto knob = gaugeFromBody<CZylhawkLightKnob>(kKnob + "<mesg>\n<bgno>\n<grou>\n'" + group + "'\n<endo>\n");
        knob->connect(&vehicle, &panel);
        // The knob was connected but not updated, so this first draw has to find the subsystem
        // itself. It passes on 0.8, the second draw finds no change, and the two after the new
        // value add just one 0.6.
        knob->drawNeedles();
        knob->drawNeedles();
        level.value = 0.6;
        knob->drawNeedles();
        knob->drawNeedles();
        ASSERT_EQ(panel.levels.size(), 2u) << group;
        EXPECT_EQ(panel.levels[0].first, group);
        EXPECT_FLOAT_EQ(panel.levels[0].second, 0.8f);
        EXPECT_FLOAT_EQ(panel.levels[1].second, 0.6f);
    }
}

}  // namespace
