/*
 * Checks both switches by the messages their subsystems receive, the sounds started and single
 * pixels of a 40 x 40 frame. The gauges are built from panel text, and make connects each one to a
 * test vehicle and updates it before any press or draw, so that its messages can find their
 * responders. Each frame of the test art has its own colour index, so one pixel tells which frame
 * was drawn.
 */
#include "cockpit/gauges/switchsets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/subsystems/sets.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

// A light selector: 'setd' of 'lswt' steps it (keeping the data tag each step came with),
// 'getd' of 'lpos' answers its position.
class CLightSelector : public CEventHandler {
public:
    // Answering returns 1 and names this object in the reply, which lets the gauge's message bind
    // to it. The first request on 'lswt' is a get, so it must be answered without a step, or the
    // position would be off before the first press.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group == makeTag("lswt")) {
            if (id == kMessageSetData) {
                dataTags.push_back(static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)));
                // The position has no upper limit here, so keeping to the frames that exist is
                // left to the gauge.
                ++position;
            }
            message.replyInt(this, 0);
            return 1;
        }
        if (message.group == makeTag("lpos") && id == kMessageGetData) {
            message.replyInt(this, position);
            return 1;
        }
        return 0;
    }
    std::int32_t position = 0;
    std::vector<std::uint32_t> dataTags;
};

class SwitchSetTest : public ::testing::Test {
protected:
    SwitchSetTest() {
        vehicle.below = {&selector, &half1, &half2};
        // The light switch frames have colours 1 to 3 and the rocker frames 10 to 12, so a pixel
        // names both the set and the frame.
        ScopedGaugeArt::writeFramesFrom("lsw", 3, 4, 1);
        ScopedGaugeArt::writeFramesFrom("rkr", 3, 4, 10);
        setClipWindow(0, 0, 39, 39);
    }
    template <class Gauge>
    std::unique_ptr<Gauge> make(const std::string& body) {
        auto gauge = gaugeFromBody<Gauge>(body);
        // The connection must come before the update, since the first requests go out through the
        // vehicle.
        gauge->connect(&vehicle, nullptr);
        gauge->update();
        return gauge;
    }
    std::unique_ptr<CLightSwitchSetGauge> lightSwitch(const std::string& extra = "") {
        return make<CLightSwitchSetGauge>("<size>\n10\n10\n20\n20\n<bmap>\nlsw.pbg\n3\n4\n<sfx_>\nclick.wav\n" + extra);
    }
    // Steps and reports use different groups, so the selector can tell the press message from the
    // light message.
    static std::string switchMessages() {
        return "<mesg>\n<bgno>\n<grou>\n'lswt'\n<endo>\n<lmsg>\n<bgno>\n<grou>\n'lpos'\n<endo>\n";
    }
    // The rocker at (10, 10), 20 x 20: half one the upper half, half two the lower.
    std::unique_ptr<CRockerSwitchGauge> rocker(bool bound = true) {
        // With bound false both messages are left out of the text, so they get no responder and
        // the values stored by the presses alone choose the frame.
        return make<CRockerSwitchGauge>(
            "<size>\n10\n10\n20\n20\n<bmap>\nrkr.pbg\n<sfx1>\nup.wav\n<sfx2>\ndown.wav\n"
            "<one_>\n<bgno>\n<rect>\n0\n0\n19\n9\n<endo>\n<two_>\n<bgno>\n<rect>\n0\n10\n19\n19\n<endo>\n" +
            std::string(bound ? "<msg1>\n<bgno>\n<grou>\n'trmU'\n<endo>\n<msg2>\n<bgno>\n<grou>\n'trmD'\n<endo>\n"
                              : ""));
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    MappedFrame frame{40, 40, 8};
    CGaugeSoundRecorder sounds;
    CLightSelector selector;
    CValueTestSubsystem half1{"trmU"};
    CValueTestSubsystem half2{"trmD"};
    // Declared after the subsystems it points to, so it is destroyed before them.
    CGaugeTestVehicle vehicle;
};

TEST_F(SwitchSetTest, EachPressStepsTheSwitchOnceWithTheIncrementDataTag) {
    auto gauge = lightSwitch(switchMessages());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gauge->mouseDown(15, 15, 1, nullptr), 0) << "never captured";
    // The round brackets matter: they make three copies of the tag, while braces would make a list
    // of two numbers, 3 and the tag.
    EXPECT_EQ(selector.dataTags, (std::vector<std::uint32_t>(3, makeTag("incr"))));
    EXPECT_EQ(gauge->message.addressPart(kAddressDataTag), static_cast<std::int32_t>(makeTag("incr")));
    EXPECT_EQ(sounds.started, (std::vector<std::string>(3, "click.wav")));
    for (int i = 0; i < 5; ++i) gauge->mouseDrag(15, 15, 1);
    gauge->mouseUp(15, 15, 1);
    EXPECT_EQ(selector.position, 3) << "holding adds nothing";
}

TEST_F(SwitchSetTest, ThePictureFollowsTheReportedPositionToTheNearestFrame) {
    auto gauge = lightSwitch(switchMessages());
    const struct {
        std::int32_t position;
        std::uint32_t index;
    } cases[] = {{0, 1}, {2, 3}, {7, 3}, {-1, 1}};
    for (const auto& c : cases) {
        selector.position = c.position;
        gauge->drawNeedles();
        EXPECT_EQ(frame.pixel(14, 15), c.index) << c.position;
    }
    auto unbound = lightSwitch();
    // Position 2 would give colour 3 if the selector were asked, so a gauge that wrongly reached
    // it would not match the colour expected below.
    selector.position = 2;
    unbound->drawNeedles();
    EXPECT_EQ(frame.pixel(14, 15), 1u) << "without a light message, frame 0";
    EXPECT_EQ(unbound->mouseDown(15, 15, 1, nullptr), 0);
    EXPECT_TRUE(selector.dataTags.empty()) << "without a target a press sends nothing";
    EXPECT_TRUE(sounds.started.empty()) << "and clicks nothing";
}

// The aircraft's own switch set: 'incr' steps it through its members (after the last back
// to the first) and 'indx' reports where it stands.
TEST_F(SwitchSetTest, ASwitchSetSubsystemStepsOnEachPressAndThePictureFollowsIt) {
    CSwitchSet set;
    std::string members = "<bgno>\n";
    for (int i = 1; i <= 3; ++i) members += "<smsg>\n<bgno>\n<grou>\n'lmp" + std::to_string(i) + "'\n<endo>\n";
    readPanelObject(set, members + "<endo>\n");
    set.setOwner(&vehicle);
    set.prepareMessages();
    set.connect();
    // The set starts at 0, before its first member. Three presses take it to 1, 2 and 3, and the
    // fourth goes back to 1 and not to 0.
    set.setIndex(0);
    vehicle.below.insert(vehicle.below.begin(), &set);
    // Three members need four frames, because index 0 has a frame too: index 3 is drawn in colour
    // 4.
    ScopedGaugeArt::writeFramesFrom("lsw4", 4, 4, 1);
    // Both messages go to the same group here; the 'indx' data tag makes the second one a question
    // about the position, while each press writes 'incr' into the first.
    auto gauge = make<CLightSwitchSetGauge>(
        "<size>\n10\n10\n20\n20\n<bmap>\nlsw4.pbg\n3\n4\n<mesg>\n<bgno>\n<grou>\n'swst'\n<endo>\n"
        "<lmsg>\n<bgno>\n<grou>\n'swst'\n<dtag>\n'indx'\n<endo>\n");
    for (const std::int32_t position : {1, 2, 3, 1}) {
        gauge->mouseDown(15, 15, 1, nullptr);
        gauge->update();
        gauge->drawNeedles();
        EXPECT_EQ(set.getIndex(), position);
        EXPECT_EQ(frame.pixel(14, 15), static_cast<std::uint32_t>(position + 1)) << position;
    }
    // The set is local to this test while the vehicle belongs to the fixture, so the pointer is
    // taken out before the set is destroyed.
    vehicle.below.erase(vehicle.below.begin());
}

TEST_F(SwitchSetTest, APlayingClickIsNotRestartedButTheStepIsSent) {
    auto gauge = lightSwitch(switchMessages());
    // The recorder is told that this sound is already playing, so a press must add nothing to the
    // started list.
    sounds.playing = "click.wav";
    gauge->mouseDown(15, 15, 1, nullptr);
    EXPECT_EQ(selector.position, 1);
    EXPECT_TRUE(sounds.started.empty());
}

TEST_F(SwitchSetTest, ARockerHalfIsOnWhileHeldAndTheReleaseSendsZeroOnBoth) {
    auto gauge = rocker();
    CEventHandler* target = nullptr;
    // Half two covers rows 10 to 19 of a gauge at row 10, so row 25 on the screen lies in it.
    EXPECT_EQ(gauge->mouseDown(20, 25, 1, &target), 1);
    EXPECT_EQ(target, gauge.get());
    EXPECT_EQ(half2.sent, (std::vector<double>{1.0}));
    EXPECT_TRUE(half1.sent.empty());
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"down.wav"}));
    gauge->drawNeedles();
    // The frame for half two is 2, and the colours start at 10, which gives 12.
    EXPECT_EQ(frame.pixel(11, 11), 12u) << "half two active";
    gauge->mouseUp(20, 25, 1);
    // Half one was not pressed and still gets a 0, because the release writes to both messages.
    EXPECT_EQ(half1.sent, (std::vector<double>{0.0}));
    EXPECT_EQ(half2.sent, (std::vector<double>{1.0, 0.0}));
    gauge->drawNeedles();
    EXPECT_EQ(frame.pixel(11, 11), 11u) << "at rest";
    EXPECT_EQ(gauge->mouseDown(5, 5, 1, nullptr), 0) << "beside both halves";
}

TEST_F(SwitchSetTest, HalfOneWinsAndAnUnboundRockerFollowsThePressAlone) {
    auto gauge = rocker();
    half1.value = 1.0;
    half2.value = 1.0;
    gauge->drawNeedles();
    EXPECT_EQ(frame.pixel(11, 11), 10u);

    auto unbound = rocker(false);
    // Row 15 is in the upper half. With no responder the 1 stays in message1, so frame 0 is drawn
    // in colour 10 until the release stores 0.
    unbound->mouseDown(20, 15, 1, nullptr);
    unbound->drawNeedles();
    EXPECT_EQ(frame.pixel(11, 11), 10u) << "half one, kept locally";
    unbound->mouseUp(20, 15, 1);
    unbound->drawNeedles();
    EXPECT_EQ(frame.pixel(11, 11), 11u);
}

}  // namespace
