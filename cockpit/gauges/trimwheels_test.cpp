/*
 * Drives the trim wheel and indicator gauges with made-up pictures and checks which frame they
 * show and which commands they send. A fake subsystem hung under the test vehicle answers each
 * question with a settable position and records the "incr" and "decr" commands it receives. Mouse
 * tests press, drag and release a gauge while frameStep sets how much time each drag adds. Picture
 * tests set a position, draw into a fresh 8-bit frame and read back one pixel, whose palette index
 * is the frame number plus one.
 */
#include "cockpit/gauges/trimwheels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/framestep.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"

namespace {

// A trim subsystem: answers its position to 'unit' and keeps the commands it is sent.
class TrimSubsystem : public CEventHandler {
public:
    // Both commands and plain questions end in the same reply, so a gauge that sends a command
    // also learns the position. A command is kept when the message is a set-data one with the data
    // tag 'incr' or 'decr'; a message for another group returns 0 and is left to others.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != makeTag("trim")) return 0;
        const auto word = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (id == kMessageSetData && (word == makeTag("incr") || word == makeTag("decr")))
            commands.push_back(word == makeTag("incr") ? "incr" : "decr");
        message.replyDouble(this, position);
        return 1;
    }
    double position = 0.0;
    std::vector<std::string> commands;
};

// Frames k of 4 x 4 pixels of palette index k + 1.
void writeTrimFrames(const char* name, int count) {
    // Index 0 is left free to mean an untouched pixel, which is why frame 0 is painted with 1.
    std::vector<pbmfiles::Rows> frames;
    for (int k = 0; k < count; ++k) frames.push_back(pbmfiles::solid(4, 4, k + 1));
    pbmfiles::writePbg(std::string("art/") + name, frames);
}

const std::string kTrimMessage = "<mesg>\n<bgno>\n<grou>\n'trim'\n<dtag>\n'unit'\n<endo>\n";
// Areas: up the gauge's upper half, down its lower one, the gauge at (10, 10), 4 x 8.
const std::string kAreas =
    "<up  >\n<bgno>\n<rect>\n0\n0\n3\n3\n<endo>\n<down>\n<bgno>\n<rect>\n0\n4\n3\n7\n<endo>\n";
// With the gauge's top at y 10, row 11 falls in the upper area (rows 10 to 13) and row 15 in the
// lower one (rows 14 to 17).
constexpr int kUpY = 11, kDownY = 15;

class TrimTest : public ::testing::Test {
protected:
    TrimTest() {
        writeTrimFrames("wheel.pbg", 4);
        writeTrimFrames("ind5.pbg", 5);
        // The vehicle holds a bare pointer to trim, which is declared before it and so outlives
        // it.
        vehicle.below.push_back(&trim);
    }
    template <class Gauge>
    std::unique_ptr<Gauge> make(const std::string& body) {
        // The size comes first in the body, giving x, y, width and height; tests then count pixels
        // from (10, 10).
        auto gauge = gaugeFromBody<Gauge>("<size>\n10\n10\n4\n8\n" + body);
        gauge->connect(&vehicle, nullptr);
        gauge->update();
        return gauge;
    }
    // The palette index drawn at (x, y), 0 for nothing.
    template <class Gauge>
    int drawnAt(Gauge& gauge, int px, int py) {
        MappedFrame frame(32, 32, 8);
        setClipWindow(0, 0, 31, 31);
        gauge.drawNeedles();
        return static_cast<int>(frame.pixel(px, py));
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    // 0x600 is below a sixteenth of 65536 (0x1000), so several drags are needed before a wheel
    // sends a command.
    ScopedValue<std::int32_t> step{frameStep, 0x600};
    TrimSubsystem trim;
    CGaugeTestVehicle vehicle;
};

// Three drags inside the lower area add up to 0x600, 0xC00 and 0x1200, and the third is the first
// to pass 0x1000. The drag over the upper area in between must neither add time nor clear what has
// been gathered, or the command would come at another drag.
TEST_F(TrimTest, HeldDownTheWheelCommandsOnTheDragThatPassesASixteenthAndNotOutsideTheArea) {
    auto wheel = make<CTrimWheelGauge>("<bmap>\nwheel.pbg\n" + kTrimMessage + kAreas);
    ASSERT_EQ(wheel->mouseDown(11, kDownY, 1, nullptr), 1);
    wheel->mouseDrag(11, kDownY, 1);
    wheel->mouseDrag(11, kDownY, 1);  // 0xC00: not yet
    EXPECT_TRUE(trim.commands.empty());
    wheel->mouseDrag(11, kUpY, 1);  // outside the held area: adds nothing
    EXPECT_TRUE(trim.commands.empty());
    wheel->mouseDrag(11, kDownY, 1);  // 0x1200
    EXPECT_EQ(trim.commands, std::vector<std::string>{"incr"});
    EXPECT_EQ(wheel->wheelFrame, 3) << "down steps back, wrapping to the last frame";
    // Three more drags would pass 0x1000 again if the release had not ended the hold.
    wheel->mouseUp(11, kDownY, 1);
    wheel->mouseDrag(11, kDownY, 1);
    wheel->mouseDrag(11, kDownY, 1);
    wheel->mouseDrag(11, kDownY, 1);
    EXPECT_EQ(trim.commands.size(), 1u) << "released";
}

// The four-frame wheel runs through 0, 1 and 2 when going up and never reaches frame 3, hence 1,
// 2, 0, 1. A step of 0x1001 makes each single drag long enough for one command.
TEST_F(TrimTest, GoingUpCyclesAllButTheLastFrameAndTheEndStopHoldsThePicture) {
    auto wheel = make<CTrimWheelGauge>("<bmap>\nwheel.pbg\n" + kTrimMessage + kAreas);
    const ScopedValue<std::int32_t> longStep{frameStep, 0x1001};
    wheel->mouseDown(11, kUpY, 1, nullptr);
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        wheel->mouseDrag(11, kUpY, 1);
        frames.push_back(wheel->wheelFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(trim.commands, (std::vector<std::string>{"decr", "decr", "decr", "decr"}));
    trim.position = -1.0;
    wheel->mouseDrag(11, kUpY, 1);
    EXPECT_EQ(wheel->wheelFrame, 1);
    EXPECT_EQ(trim.commands.size(), 5u) << "the command is still sent at the stop";
}

// The position is cut to whole thousandths before a direction is chosen: 0.0004 gives 0 and reads
// Neutral, while 0.002 gives 2 and reads Down although its percentage is still 0. Positive means
// down or right, and the 'LDIR' tag switches to the left and right wording.
TEST_F(TrimTest, TheHelpGivesThePercentAndTheDirectionFromThousandths) {
    const struct {
        double position;
        bool vertical;
        const char* line;
    } cases[] = {
        {0.0004, true, "0% (Neutral)"}, {0.002, true, "0% (Down)"}, {0.002, false, "0% (Right)"},
        {-0.5, true, "50% (Up)"},       {-0.5, false, "50% (Left)"},
    };
    const std::string helped =
        "<up  >\n<bgno>\n<rect>\n0\n0\n3\n3\n<help>\nTrim\n<endo>\n<down>\n<bgno>\n<rect>\n0\n4\n3\n7\n<endo>\n";
    for (const auto& c : cases) {
        trim.position = c.position;
        auto wheel = make<HelpLinesOf<CTrimWheelGauge>>(kTrimMessage + (c.vertical ? "" : "<LDIR>\n") + helped);
        wheel->drawNeedles();
        wheel->showHelp(11, kUpY);
        ASSERT_EQ(wheel->lines.size(), 4u);
        EXPECT_EQ(wheel->lines[0], "Trim");
        EXPECT_EQ(wheel->lines[1], c.line) << c.position << " " << c.vertical;
    }
}

// Two drags of 0x1001 make 0x2002, just past an eighth of 65536 (0x2000), so the first sends
// nothing. The lower area sends "decr" here, where the plain wheel sends "incr".
TEST_F(TrimTest, TheIndicatorWheelCommandsEveryEighthTheOtherWayAndShowsThePosition) {
    auto wheel = make<CTrimWheelIndicatorGauge>("<bmap>\nind5.pbg\n" + kTrimMessage + kAreas);
    const ScopedValue<std::int32_t> longStep{frameStep, 0x1001};
    wheel->mouseDown(11, kDownY, 1, nullptr);
    wheel->mouseDrag(11, kDownY, 1);
    EXPECT_TRUE(trim.commands.empty());
    wheel->mouseDrag(11, kDownY, 1);
    EXPECT_EQ(trim.commands, std::vector<std::string>{"decr"});
    // Five frames cover -1 to 1, cut down to a whole frame: 0.999 lands at 3.998 and shows 3, and
    // the last frame needs exactly 1.0.
    for (const auto& [p, frame] : std::vector<std::pair<double, int>>{{-1.0, 0}, {0.0, 2}, {0.999, 3}, {1.0, 4}}) {
        trim.position = p;
        EXPECT_EQ(drawnAt(*wheel, 11, 11), frame + 1) << p;
    }
}

// The scale runs backwards here, so -1 gives frame 4 and 1 gives frame 0. The indicator lies 10
// pixels right of the gauge's corner, so x 21 samples it and x 11 samples the wheel.
TEST_F(TrimTest, TheElevatorTrimShowsTheLastIndicatorFrameNoseDownAndTheFirstNoseUp) {
    auto trimGauge =
        make<CZylhawkElevatorTrim>("<trmw>\nwheel.pbg\n0\n0\n<trmi>\nind5.pbg\n10\n0\n" + kTrimMessage + kAreas);
    for (const auto& [p, frame] : std::vector<std::pair<double, int>>{{-1.0, 4}, {0.0, 2}, {1.0, 0}}) {
        trim.position = p;
        EXPECT_EQ(drawnAt(*trimGauge, 21, 11), frame + 1) << p;
        EXPECT_EQ(drawnAt(*trimGauge, 11, 11), 1) << "the wheel, not turned";
    }
}

// Values beyond the limits are held to them, so 7.0 shows frame 4 as 1.0 does. The value is set
// before each gauge is made, and a frameStep of 0 lets no time pass between update and draw.
TEST_F(TrimTest, TheIndicatorPicksTheFrameOfTheValueHeldToTheSet) {
    const ScopedValue<std::int32_t> none{frameStep, 0};
    CValueTestSubsystem flaps("flap");
    vehicle.below.insert(vehicle.below.begin(), &flaps);
    const std::string message = "<mesg>\n<bgno>\n<grou>\n'flap'\n<endo>\n";
    const struct {
        const char* limits;
        double value;
        int frame;
    } cases[] = {
        {"", -1.0, 0}, {"", 0.0, 2}, {"", 0.99, 3}, {"", 1.0, 4}, {"", 7.0, 4}, {"", -3.0, 0},
        {"<lval>\n2\n<hval>\n2\n", 5.0, 0},  // equal limits: the first frame
    };
    for (const auto& c : cases) {
        flaps.value = c.value;
        auto gauge = make<CIndicatorGauge>("<bmap>\nind5.pbg\n" + message + c.limits);
        EXPECT_EQ(drawnAt(*gauge, 11, 11), c.frame + 1) << c.value << " " << c.limits;
    }
}

// Answers an integer.
class IntFlaps : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != makeTag("flap")) return 0;
        message.replyInt(this, 7);
        return 1;
    }
};

// The answer 7 is taken as a frame number, not as a place on a scale, and held to the last of five
// frames: frame 4, palette index 5.
TEST_F(TrimTest, TheFlapsIndicatorTakesAnIntegerAnswerAsTheFrameHeldToTheSet) {
    IntFlaps flaps;
    vehicle.below.insert(vehicle.below.begin(), &flaps);
    auto gauge = make<CFlapsIndicatorGauge>("<bmap>\nind5.pbg\n<mesg>\n<bgno>\n<grou>\n'flap'\n<endo>\n");
    EXPECT_EQ(drawnAt(*gauge, 11, 11), 5);
}

}  // namespace
