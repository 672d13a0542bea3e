/*
 * Drives the N1 and angle-of-attack dials through mouse calls on their knobs and checks the
 * subsystem value, the knob's frame and the help lines. A dial is built from tag text, then
 * connected to a test vehicle and updated; one test leaves out the connection to show the knob
 * without a subsystem. A hold is mouseDown, a run of mouseDrag calls and mouseUp, one drag to a
 * frame. At 65536 / 60 = 1092 units a frame, an eighth of a second (8192) takes eight frames.
 */
#include "cockpit/gauges/knobneedles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/framestep.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/monitors.h"
#include "support/testing/scoped_value.h"

namespace {

// The dial at (10, 10), 60 x 60, its knob (40, 40)-(59, 59) of it with a 4-frame set.
std::string n1DialBody(const std::string& extra = "") {
    ScopedGaugeArt::writeFramesFrom("n1kn", 4, 4, 1);
    return "<size>\n10\n10\n60\n60\n<knob>\n<bgno>\n<rect>\n40\n40\n59\n59\n<bmap>\nn1kn.pbg\n<help>\nN1 "
           "set\n<endo>\n" +
           extra;
}
// Serves as both x and y, in panel coordinates: the dial's origin 10 plus the knob's 40 to 59
// gives 50 to 69, and 60 lies inside.
constexpr int kN1Knob = 60;

// Keeps its value within a ceiling: a value above it is refused (the old one comes back).
class CCeilingValue : public CValueTestSubsystem {
public:
    CCeilingValue() : CValueTestSubsystem("n1__", 80.0) {}
    // The base class takes the new value first and the old one is put back after. The answer code
    // is the base's either way, so a refusal shows in the value and not in the return.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        const double before = value;
        const int answered = CValueTestSubsystem::receiveMessage(id, group, message);
        if (id == kMessageSetData && value > ceiling) value = before;
        return answered;
    }
    double ceiling = 1000.0;
};

class N1KnobTest : public ::testing::Test {
protected:
    N1KnobTest() {
        vehicle.below = {&n1};
        dial->connect(&vehicle, nullptr);
        dial->update();
    }
    // Holds the button on the knob for `frames` frames of 1/60 s.
    void hold(int buttons, int frames) {
        dial->mouseDown(kN1Knob, kN1Knob, buttons, nullptr);
        for (int i = 0; i < frames; ++i) dial->mouseDrag(kN1Knob, kN1Knob, buttons);
        dial->mouseUp(kN1Knob, kN1Knob, buttons);
    }

    // The world and the frame step come before the dial because its initializer already writes art
    // and reads the gauge. Declared last, the dial is destroyed before the subsystem and vehicle
    // it is connected to.
    ScopedCockpitWorld world;
    ScopedValue<std::int32_t> step{frameStep, 65536 / 60};
    CCeilingValue n1;
    CGaugeTestVehicle vehicle;
    std::unique_ptr<HelpLinesOf<CN1NeedleGauge>> dial =
        gaugeFromBody<HelpLinesOf<CN1NeedleGauge>>(n1DialBody("<mesg>\n<bgno>\n<grou>\n'n1__'\n<endo>\n"));
};

// Sixty frames of 1092 units are 65520, just under eight eighths; with a step on the first frame
// that makes eight or nine steps up from 80.
TEST_F(N1KnobTest, HoldingTheRightButtonForOneSecondRaisesTheValueByEightOrNine) {
    hold(2, 60);
    EXPECT_GE(n1.value, 88.0);
    EXPECT_LE(n1.value, 89.0);
    EXPECT_EQ(dial->knob.frame, static_cast<int>(n1.value - 80.0) % 4);
    const double raised = n1.value;
    hold(1, 1);
    EXPECT_EQ(n1.value, raised - 1.0) << "the first step comes with the first frame";
}

// The refused steps leave the value at 80 and the frame at 0, so the one accepted step down gives
// 79 and frame 3. The last press, at (5, 5), lies outside the dial itself.
TEST_F(N1KnobTest, ARefusedValueLeavesTheKnobFrameAndALeftStepWrapsIt) {
    n1.ceiling = 80.0;
    hold(2, 20);
    EXPECT_EQ(n1.value, 80.0);
    EXPECT_EQ(dial->knob.frame, 0);
    hold(1, 1);
    EXPECT_EQ(dial->knob.frame, 3) << "back past the first frame to the last";
    dial->mouseDown(5, 5, 2, nullptr);
    dial->mouseDrag(5, 5, 2);
    EXPECT_EQ(n1.value, 79.0) << "a press beside the knob is not taken";
}

TEST_F(N1KnobTest, TheKnobsHelpLineIsTheWholeValueInPercent) {
    n1.value = 87.9;
    dial->update();
    dial->showHelp(kN1Knob, kN1Knob);
    ASSERT_GE(dial->lines.size(), 2u);
    EXPECT_EQ(dial->lines[0], "N1 set");
    EXPECT_EQ(dial->lines[1], "87% rpm");
}

// A frame here lasts 0x2000, a full kStepTime. The clone is made while the button is still down;
// the copy constructor leaves pressedArea null, so a copy does not inherit a hold.
TEST(N1Knob, WithoutASubsystemTheKnobNeitherStepsNorMoves) {
    ScopedCockpitWorld world;
    ScopedValue<std::int32_t> step{frameStep, 0x2000};
    auto dial = gaugeFromBody<CN1NeedleGauge>(n1DialBody());
    CEventHandler* target = nullptr;
    EXPECT_EQ(dial->mouseDown(kN1Knob, kN1Knob, 2, &target), 1);
    EXPECT_EQ(target, dial.get());
    for (int i = 0; i < 8; ++i) dial->mouseDrag(kN1Knob, kN1Knob, 2);
    EXPECT_EQ(dial->knob.frame, 0);
    std::unique_ptr<CGauge> copy(dial->clone());
    auto* copied = dynamic_cast<CN1NeedleGauge*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->pressedArea, nullptr);
    EXPECT_EQ(copied->knob.left, 40);
}

// A dial whose message `message` the vehicle's only subsystem `answering` answers, connected
// and brought up to date.
template <class Dial>
std::unique_ptr<Dial> dialAnsweredBy(CGaugeTestVehicle& vehicle, CEventHandler& answering,
                                     const std::string& message) {
    vehicle.below = {&answering};
    auto dial = gaugeFromBody<Dial>(n1DialBody("<mesg>\n<bgno>\n" + message + "<endo>\n"));
    dial->connect(&vehicle, nullptr);
    dial->update();
    return dial;
}

// On an N1 gauge the knob steps the speed setting, a real value, up to the setting's maximum:
// the steps refused there leave the knob's frame.
TEST(N1Knob, StepsAnN1GaugesSpeedSettingUpToItsMaximum) {
    ScopedCockpitWorld world;
    ScopedValue<std::int32_t> step{frameStep, 65536 / 60};
    CN1Tachometer n1;
    CGaugeTestVehicle vehicle;
    auto dial = dialAnsweredBy<CN1NeedleGauge>(vehicle, n1, "<grou>\n'_N1_'\n<dtag>\n'refr'\n<type>\nREAL\n");
    ASSERT_EQ(n1.referenceSetting(), 98.0f);
    dial->mouseDown(kN1Knob, kN1Knob, 2, nullptr);
    for (int i = 0; i < 240; ++i) dial->mouseDrag(kN1Knob, kN1Knob, 2);  // 4 s: 30 steps asked
    dial->mouseUp(kN1Knob, kN1Knob, 2);
    EXPECT_EQ(n1.referenceSetting(), n1.referenceMax());
    EXPECT_EQ(dial->knob.frame, 22 % 4) << "22 steps taken from 98 to 120";
    dial->mouseDown(kN1Knob, kN1Knob, 1, nullptr);
    dial->mouseDrag(kN1Knob, kN1Knob, 1);
    EXPECT_EQ(n1.referenceSetting(), 119.0f);
    EXPECT_EQ(dial->knob.frame, 1);
}

// A fast/slow meter answering the dial's message.
class CAnsweringMeter : public CFastSlowMeter {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // The reply names this meter as the one answering, and the test expects the dial to keep
        // it in `meter`.
        if (id != kMessageGetData || message.group != makeTag("fsm_")) return 0;
        message.replyDouble(this, 0.0);
        return 1;
    }
};

// The cases run on from one another. Six frames are 6552 units, under 8192, so nothing moves;
// eighteen hold two steps of 0.025, from 1.4 to 1.35 with the left button and back with the right.
// A hundred frames would add 0.3 or more, but the ratio is expected to stop at 1.5. The drags at
// (5, 5) are off the knob and still count.
TEST(AOAKnob, TheReferenceMovesByAFortiethOnceMoreThanAnEighthIsHeld) {
    ScopedCockpitWorld world;
    ScopedValue<std::int32_t> step{frameStep, 65536 / 60};
    CAnsweringMeter meter;
    CGaugeTestVehicle vehicle;
    auto dial = dialAnsweredBy<HelpLinesOf<CAOANeedleGauge>>(vehicle, meter, "<grou>\n'fsm_'\n");
    ASSERT_EQ(dial->meter, &meter);
    const struct {
        int buttons, frames;
        float ratio;
    } cases[] = {{1, 6, 1.4f}, {1, 18, 1.35f}, {2, 18, 1.4f}, {2, 100, 1.5f}};
    meter.setSpeedRatio(1.4f);
    for (const auto& c : cases) {
        dial->mouseDown(kN1Knob, kN1Knob, c.buttons, nullptr);
        for (int i = 0; i < c.frames; ++i) dial->mouseDrag(5, 5, c.buttons);
        dial->mouseUp(5, 5, c.buttons);
        EXPECT_NEAR(meter.getSpeedRatio(), c.ratio, 1e-5) << c.frames << " frames, buttons " << c.buttons;
    }
    // The help line reports the first needle's value, not the reference the knob moved.
    dial->needle1.value = 1.3;
    dial->showHelp(kN1Knob, kN1Knob);
    ASSERT_GE(dial->lines.size(), 2u);
    EXPECT_EQ(dial->lines[1], "1.30 V/Vs");
}

}  // namespace
