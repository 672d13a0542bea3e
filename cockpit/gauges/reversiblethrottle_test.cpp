/*
 * Drives the lever through panel text, clicks, drawing and help, against a reverser whose state
 * each case sets. The fixture puts that reverser below the vehicle, where the lever's own message
 * reaches it, and connectLever reads the panel body before it fetches. What the lever sent is then
 * read from the subsystem's list, which cases clear between levers.
 */
#include "cockpit/gauges/reversiblethrottle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/subsystems/enginebound.h"
#include "support/tag.h"

namespace {

// A reverser that answers its state to the lever's reverser message.
class CLeverTestReverser : public CThrustReverseControl {
public:
    // Any other group or request gets 0, so the lever's main message passes this object by. The
    // reply carries this object, as the lever casts its message's responder to find the reverser.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != makeTag("rvsr") || id != kMessageGetData) return 0;
        message.replyInt(this, state);
        return 1;
    }
};

const char* const kReverserMessage = "<rvsr>\n<bgno>\n<grou>\nrvsr\n<endo>\n";

// Levers at (10, 10) of 4 x 100 pixels; the reverser range 10..110 unless a case moves it.
class ReversibleThrottleTest : public ControlGaugeTest {
protected:
    ReversibleThrottleTest() : ControlGaugeTest("thro", "10\n10\n4\n100\n") {
        // The reverser must be in the vehicle's list before a lever fetches its value, and it
        // stands deployed unless a case changes it.
        vehicle.below.push_back(&reverser);
        reverser.state = CThrustReverseControl::kDeployed;
    }
    // The fetch comes after the reading, because the reading fills the reverser message that the
    // fetch sends.
    void connectLever(CGauge& gauge, const std::string& body) {
        connectAndRead(gauge, "<conn>\nthro\n" + std::string(kReverserMessage) + body);
        gauge.fetchValue();
    }

    CLeverTestReverser reverser;
};

}  // namespace

TEST_F(ReversibleThrottleTest, TheReverserRangeSetsTheValueFromLowAtItsTop) {
    // The plain range is 10 to 110, so y 60 is halfway and 5 and 200 are held at the ends. A low
    // value of 0.2 makes halfway 0.2 + 0.5 * 0.8 = 0.6. Limits of 20 and 60 move down by the
    // gauge's y to 30 and 70, so y 50 is halfway again.
    const struct {
        const char* limits;
        int y;
        double sent;
    } cases[] = {
        {"", 60, 0.5}, {"", 5, 0.0}, {"", 200, 1.0}, {"", 10, 0.0}, {"", 110, 1.0},
        {"<lowv>\n0.2\n", 60, 0.6},
        {"<rtop>\n20\n<rbtm>\n60\n", 50, 0.5},
    };
    for (const auto& c : cases) {
        subsystem.sent.clear();
        CReversibleThrottleKnob gauge;
        connectLever(gauge, c.limits);
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge.mouseDown(11, c.y, 1, &target), 1);
        EXPECT_EQ(target, &gauge);
        ASSERT_EQ(subsystem.sent.size(), 1u) << c.limits << c.y;
        EXPECT_NEAR(subsystem.sent[0], c.sent, 1e-6) << c.limits << c.y;
    }
}

TEST_F(ReversibleThrottleTest, OnlyADeployingOrDeployedReverserTakesTheLever) {
    const struct {
        std::int32_t state;
        double sent;
    } cases[] = {
        {CThrustReverseControl::kStowed, 0.4},  // the push-pull knob: high at the top line
        {CThrustReverseControl::kStowing, 0.4},
        {CThrustReverseControl::kDeploying, 0.6},
        {CThrustReverseControl::kDeployed, 0.6},
    };
    for (const auto& c : cases) {
        reverser.state = c.state;
        subsystem.sent.clear();
        CReversibleThrottleKnob gauge;
        // The knob's range and the reverser's cover the same pixels but run in opposite
        // directions: y 70 is 60 of 100 down, which is 0.6 for the reverser and 1 - 0.6 = 0.4 for
        // the knob.
        connectLever(gauge, "<ytop>\n0\n<ybtm>\n100\n");
        gauge.mouseDown(11, 70, 1, nullptr);
        ASSERT_EQ(subsystem.sent.size(), 1u);
        EXPECT_NEAR(subsystem.sent[0], c.sent, 1e-6) << c.state;
    }
    // The fixture's constructor put the reverser in this list last, so the pop removes it.
    vehicle.below.pop_back();  // no reverser answers: a push-pull knob
    CReversibleThrottleKnob alone;
    connectLever(alone, "<ytop>\n0\n<ybtm>\n100\n");
    EXPECT_FALSE(alone.reverserActive());
}

TEST_F(ReversibleThrottleTest, ARightButtonDragLeavesTheLinks) {
    CValueTestSubsystem linked("thrL");
    vehicle.below.push_back(&linked);
    CReversibleThrottleKnob gauge;
    connectLever(gauge, "<lnk1>\n<bgno>\n<grou>\nthrL\n<endo>\n");
    // The left button at y 60 sends 0.5 to the subsystem and the link; the right one at y 85 sends
    // 0.75 to the subsystem alone.
    gauge.mouseDown(11, 60, 1, nullptr);
    gauge.mouseDown(11, 85, 2, nullptr);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{0.5, 0.75}));
    EXPECT_EQ(linked.sent, std::vector<double>{0.5});
}

TEST_F(ReversibleThrottleTest, TheReverserPictureShowsTheFrameOfTheKnobPosition) {
    ScopedGaugeArt::writeNeedleFrames("rev", 4, 4);
    ScopedGaugeArt::writeNeedleFrames("knob", 2, 4);
    // Expected numbers are one above the frame's index. With four reverser frames 0.5 gives index
    // 1, 7.0 is held at 3 and -1.0 at 0; the stowed lever draws the last of the knob's two. The
    // poll tag makes the drawing fetch the value.
    const struct {
        double value;
        std::int32_t state;
        int frame;
    } cases[] = {
        {0.5, CThrustReverseControl::kDeployed, 1 + 1},
        {1.0, CThrustReverseControl::kDeployed, 3 + 1},
        {7.0, CThrustReverseControl::kDeployed, 3 + 1},
        {-1.0, CThrustReverseControl::kDeploying, 0 + 1},
        {1.0, CThrustReverseControl::kStowed, 1 + 1},  // the knob's own set
    };
    for (const auto& c : cases) {
        subsystem.value = c.value;
        reverser.state = c.state;
        CReversibleThrottleKnob gauge;
        connectLever(gauge, "<bmap>\nknob.pbg\n<rbmp>\nrev.pbg\n<poll>\n");
        EXPECT_EQ(drawnFrame(gauge), c.frame) << c.value << "," << c.state;
    }
}

// The third body gives the lever a value band, which leaves the second help line empty even with
// the reverser deployed.
TEST_F(ReversibleThrottleTest, TheHelpNamesTheReverserOnlyOnAPercentLever) {
    const struct {
        const char* body;
        std::int32_t state;
        const char* line;
    } cases[] = {
        {"", CThrustReverseControl::kDeployed, "75% (Reverser)"},
        {"", CThrustReverseControl::kStowed, "75%"},
        {"<valu>\n1\n0\n50\n0.75\nHalf\n", CThrustReverseControl::kDeployed, ""},
    };
    for (const auto& c : cases) {
        subsystem.value = 0.75;
        reverser.state = c.state;
        HelpLinesOf<CReversibleThrottleKnob> gauge;
        connectLever(gauge, std::string("<help>\nThrottle\n") + c.body);
        gauge.showHelp(11, 11);
        EXPECT_EQ(gauge.lines, (std::vector<std::string>{"Throttle", c.line, "", ""})) << c.body;
    }
}
