/*
 * Drives the directional gyro gauge through its mouse, help, copy and heading calls, and reads the
 * results from small recording handlers. The fixture writes numbered art, puts a marker store and
 * a command log below a test vehicle, and builds a gauge from panel text; connecting and then
 * fetching brings the marker's heading into the gauge. Knob turns go the other way: a press and
 * its drags leave the gauge as messages that the handlers keep. The global frameStep sets how much
 * time each drag counts for, so the timing tests change it and the fixture puts it back.
 */
#include "cockpit/gauges/directionalgyro.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/attitude_art.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/framestep.h"
#include "core/math/angles.h"

namespace {

// The autopilot's heading marker as the gyro reaches it: 'AXIS', hardware 7, '_Bug'; it
// keeps what it is given.
class CGyroMarkerStore : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // Group, hardware and data tag must all match; any other message gets 0, which reports it
        // as not handled.
        if (message.group != makeTag("AXIS") || message.addressPart(kAddressHardware) != 7 ||
            message.addressPart(kAddressDataTag) != static_cast<std::int32_t>(makeTag("_Bug")))
            return 0;
        // The store comes before the answer, so a set is answered with the heading it has just
        // written, and every other id is answered as a plain read.
        if (id == kMessageSetData) heading = message.intValue();
        message.answerInt(this, heading);
        return 1;
    }
    std::int32_t heading = 0;
};

// The gyro's knob commands: every 'setd' of its group, with its value and DATATAG.
class CGyroCommandLog : public CEventHandler {
public:
    explicit CGyroCommandLog(const char* group) : group(makeTag(group)) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // Only the group is compared, not the data tag, so the log catches a bias command whether
        // it travels as the value or as the tag. Both vectors grow together: index i of each
        // belongs to the same message.
        if (id != kMessageSetData || message.group != group) return 0;
        values.push_back(message.intValue());
        dataTags.push_back(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)));
        message.setResponder(this);
        return 1;
    }
    std::uint32_t group;
    std::vector<std::int32_t> values;
    std::vector<std::uint32_t> dataTags;
};

// The help box's lines.
class CGyroHelpProbe : public CDirectionalGyroGauge {
public:
    int drawHelpBox(const char* l1, const char* l2, const char* l3, const char* l4, int) override {
        lines.clear();
        // Null lines are dropped, so the expected lists name just the lines the gauge passed; an
        // empty string would still count as a line.
        for (const char* l : {l1, l2, l3, l4})
            if (l) lines.emplace_back(l);
        return 1;
    }
    std::vector<std::string> lines;
};

// Button values for mouseDown and mouseDrag: right raises the heading, left lowers it.
constexpr int kGyroRight = 2, kGyroLeft = 1;

// A gyro at (10, 20): the autopilot knob on (0, 0)-(9, 9) of it, the bias knob on
// (20, 0)-(29, 9), a marker of 8 frames.
class DirectionalGyroTest : public ::testing::Test {
protected:
    void SetUp() override {
        attitude_art::writeNumberedFrames("marker.pbg", 8);
        attitude_art::writeNumberedFrames("knob.pbg", 4);
        // frameStep outlives the fixture, so its value is saved here and restored in TearDown;
        // otherwise later tests would run at 1/8 s a frame.
        savedStep_ = frameStep;
        frameStep = 0x2000;  // 1/8 s: the first drag after a press acts
        vehicle.below = {&marker, &gyroCommands};
    }
    void TearDown() override { frameStep = savedStep_; }

    void readGyro(CDirectionalGyroGauge& gauge, const std::string& extra = "") {
        // The knob rectangles are relative to the gauge. At (10, 20) the autopilot knob covers x
        // 10 to 19 and the bias knob x 30 to 39, both on y 20 to 29, which is why the tests press
        // at x 15 or 35 and y 25.
        readPanelObject(gauge,
                        "<bgno>\n<size>\n10\n20\n60\n60\n<conn>\nGYRO\n<help>\nHeading\n"
                        "<apbg>\nmarker.pbg\n0\n0\nHDG \n<apkb>\nknob.pbg\n0\n0\n9\n9\n"
                        "<knob>\nknob.pbg\n20\n0\n29\n9\n" +
                            extra + "<endo>\n");
        // The gauge picks up the marker here, so a test that wants a starting heading sets
        // marker.heading before it calls readGyro.
        gauge.connect(&vehicle, nullptr);
        gauge.fetchValue();
    }
    // One press and one drag of a knob held long enough for steps of `step`.
    void turnKnob(CDirectionalGyroGauge& gauge, int px, int buttons, int step) {
        CEventHandler* target = nullptr;
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_EQ(gauge.mouseDown(px, 25, buttons, &target), 1);
        EXPECT_EQ(target, &gauge);
        // Written between the press and the drag, so that a single drag turns by `step` and the
        // test needs no long run of frames.
        gauge.knobHold = step * CDirectionalGyroGauge::kStepTime;
        gauge.mouseDrag(px, 25, buttons);
    }

    ScopedCockpitWorld world;
    CGaugeTestVehicle vehicle;
    CGyroMarkerStore marker;
    CGyroCommandLog gyroCommands{"GYRO"};
    std::int32_t savedStep_ = 0;
};

TEST_F(DirectionalGyroTest, TheAutopilotKnobStepsTheMarkerAcrossNorthKeepingTheRest) {
    struct Case {
        std::int32_t from;
        int buttons, step;
        std::int32_t to;
    };
    // Both directions wrap at north: 358 + 3 = 361 becomes 1, and 1 - 3 = -2 becomes 358. The
    // cases around 100 show that plain steps of 12 and 5 are not disturbed by the wrap.
    for (const Case& c : {Case{359, kGyroRight, 1, 0}, Case{358, kGyroRight, 3, 1}, Case{1, kGyroLeft, 3, 358},
                          Case{0, kGyroLeft, 1, 359}, Case{100, kGyroRight, 12, 112}, Case{100, kGyroLeft, 5, 95}}) {
        marker.heading = c.from;
        // A new gauge for each case, so no hold time or heading is carried over from the one
        // before.
        CDirectionalGyroGauge gauge;
        readGyro(gauge);
        ASSERT_EQ(gauge.markerHeading, c.from);
        turnKnob(gauge, 15, c.buttons, c.step);
        EXPECT_EQ(marker.heading, c.to) << c.from << " by " << c.step;
        EXPECT_EQ(gauge.markerHeading, c.to);
    }
}

TEST_F(DirectionalGyroTest, TheBiasKnobSendsOneCommandPerStepAsAnIntegerToItsTarget) {
    CGyroCommandLog target("DGYR");
    vehicle.below.push_back(&target);
    CDirectionalGyroGauge gauge;
    readGyro(gauge, "<bias>\nDGYR\n");
    turnKnob(gauge, 35, kGyroRight, 4);
    // Four equal 'incr' values are expected, one for each step, not one command with an amount of
    // 4. The log for GYRO must stay empty because <bias> names another group.
    EXPECT_EQ(target.values, std::vector<std::int32_t>(4, static_cast<std::int32_t>(makeTag("incr"))));
    EXPECT_TRUE(gyroCommands.values.empty());
    turnKnob(gauge, 35, kGyroLeft, 1);
    // The log still holds the first turn: 4 + 1 = 5.
    ASSERT_EQ(target.values.size(), 5u);
    EXPECT_EQ(target.values.back(), static_cast<std::int32_t>(makeTag("decr")));
}

TEST_F(DirectionalGyroTest, WithoutATargetTheBiasCommandIsTheDataTagOfTheGaugesOwnMessage) {
    CDirectionalGyroGauge gauge;
    // With no <bias> tag the command goes out in the gauge's own message, so the test looks at the
    // data tags and not at the values.
    readGyro(gauge, "<mesg>\n<bgno>\n<grou>\nGYRO\n<endo>\n");
    turnKnob(gauge, 35, kGyroLeft, 2);
    EXPECT_EQ(gyroCommands.dataTags, std::vector<std::uint32_t>(2, makeTag("decr")));
}

TEST_F(DirectionalGyroTest, TheKnobsFirstActAnEighthOfASecondAfterThePress) {
    marker.heading = 10;
    CDirectionalGyroGauge gauge;
    readGyro(gauge);
    // 0x1000 is 1/16 s, half the fixture's step: the first drag brings the hold to 1/16 s and
    // nothing moves, the second brings it to 1/8 s and the marker steps to 11.
    frameStep = 0x1000;
    CEventHandler* target = nullptr;
    gauge.mouseDown(15, 25, kGyroRight, &target);
    gauge.mouseDrag(15, 25, kGyroRight);
    EXPECT_EQ(marker.heading, 10);
    gauge.mouseDrag(15, 25, kGyroRight);
    EXPECT_EQ(marker.heading, 11);
}

// Held at 60 frames a second: the steps come faster and grow while the button stays down.
TEST_F(DirectionalGyroTest, AKnobHeldDownTurnsTheMarkerFasterTheLongerItIsHeld) {
    struct Case {
        int frames, buttons;
        std::int32_t to;
    };
    // Six frames are 0.1 s, still short of the first step. One second moves the marker by 5, two
    // seconds by 25 and four by 109; the left button mirrors this, 100 - 25 = 75.
    for (const Case& c : {Case{6, kGyroRight, 100}, Case{30, kGyroRight, 101}, Case{60, kGyroRight, 105},
                          Case{120, kGyroRight, 125}, Case{240, kGyroRight, 209}, Case{120, kGyroLeft, 75}}) {
        // A second is 65536 units, and 65536 / 60 rounds down to 1092.
        frameStep = 1092;
        marker.heading = 100;
        CDirectionalGyroGauge gauge;
        readGyro(gauge);
        CEventHandler* target = nullptr;
        ASSERT_EQ(gauge.mouseDown(15, 25, c.buttons, &target), 1);
        for (int i = 0; i < c.frames; ++i) gauge.mouseDrag(15, 25, c.buttons);
        EXPECT_EQ(marker.heading, c.to) << c.frames << " frames";
    }
}

TEST_F(DirectionalGyroTest, TheHelpShowsTheMarkerOverItsKnobTheCardOverTheBiasAndBothElsewhere) {
    marker.heading = 90;
    CGyroHelpProbe gauge;
    readGyro(gauge);
    // Set after readGyro, whose fetch could otherwise replace it. The card line drops the
    // fraction, so 271.8 reads 271.
    gauge.message.setRealValue(271.8);
    // The space after \xAF ends the hex escape; a hex digit in that place would be taken into the
    // same character.
    const std::string markerLine = "90\xAF (Autopilot)", cardLine = "271\xAF (Gyro)";
    struct Case {
        int px;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{15, {"Heading", markerLine}}, Case{35, {"Heading", cardLine}},
                          Case{60, {"Heading", markerLine, cardLine}}}) {
        gauge.showHelp(c.px, 25);
        EXPECT_EQ(gauge.lines, c.lines) << c.px;
    }
}

TEST_F(DirectionalGyroTest, KnobAreasMoveWithTheGaugeAndKeepTheirPlacesInACopy) {
    CDirectionalGyroGauge gauge;
    readGyro(gauge);
    gauge.setPosition(110, 220);
    // The gauge moves by (100, 200) and the areas follow: left 10 + 100 = 110, and the bias knob's
    // bottom 29 + 200 = 229.
    EXPECT_EQ(gauge.autopilotKnob.left, 110);
    EXPECT_EQ(gauge.biasKnob.bottom, 229);
    const std::unique_ptr<CGauge> copy(gauge.clone());
    auto* gyro = dynamic_cast<CDirectionalGyroGauge*>(copy.get());
    ASSERT_NE(gyro, nullptr);
    EXPECT_EQ(gyro->autopilotKnob.left, 110);
    EXPECT_EQ(gyro->autopilotKnob.top, 220);
    // 110 + 20: the copy has the moved place once, where a second shift would put it further
    // right.
    EXPECT_EQ(gyro->biasKnob.left, 130);
    EXPECT_EQ(gyro->biasKnob.right, 139);
}

TEST_F(DirectionalGyroTest, TheCardShowsTheHeadingLessTheVariationOnlyForVehiclesThatUseIt) {
    vehicle.setMagneticVariation(10.0);
    vehicle.clearGestalt(CDirectionalGyroGauge::kUsesMagneticVariation);
    CDirectionalGyroGauge gauge;
    readGyro(gauge, "<gmin>\n0\n<gmax>\n360\n");
    gauge.setHeading(5.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(gauge.value), 5.0f);
    // The same gauge then gets the same heading, so the gestalt bit alone explains the change: 5 -
    // 10 = -5, shown as 355.
    vehicle.setGestalt(CDirectionalGyroGauge::kUsesMagneticVariation);
    gauge.setHeading(5.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(gauge.value), 355.0f);
}

}  // namespace
