/*
 * Checks both locator switches against a small subsystem that answers for position and light and
 * keeps each value sent to it. The fixture hangs that subsystem below a test vehicle; a gauge is
 * read from panel text, connected to the vehicle and then fetched. Results are seen in three ways:
 * the positions sent, the sounds started and one pixel of the drawn frame, whose index tells the
 * art set and the frame.
 */
#include "cockpit/gauges/eltswitches.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

// The locator as the switches see it: its position under '_sw_', its light under '_lt_';
// every 'setd' kept with the data tag it was sent under.
class CEltTestSubsystem : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // The group is the tag from the gauge's conn line, so a gauge with another connection gets
        // no answer.
        if (message.group != makeTag("elts")) return 0;
        const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (id == kMessageGetData) {
            // Any data tag but the light's is answered with the position, including a request that
            // sets no data tag.
            message.replyInt(this, dataTag == makeTag("_lt_") ? light : position);
            return 1;
        }
        if (id == kMessageSetData) {
            // Kept before the tag is looked at, so a value sent under a wrong tag shows up in
            // positionsSent, which expects the switch's tag on each entry.
            sent.emplace_back(dataTag, message.intValue());
            if (dataTag == makeTag("_sw_")) position = message.intValue();
            message.setResponder(this);
            return 1;
        }
        return 0;
    }
    std::vector<std::int32_t> positionsSent() const {
        std::vector<std::int32_t> out;
        for (const auto& [tag, v] : sent) {
            EXPECT_EQ(tag, makeTag("_sw_"));
            out.push_back(v);
        }
        return out;
    }
    std::int32_t position = 1;
    std::int32_t light = 0;
    std::vector<std::pair<std::uint32_t, std::int32_t>> sent;
};

// A gauge at (10, 10) of 4 x 4 pixels: rows 10..12 the upper half, 13..14 the lower.
std::string eltText(const std::string& body) {
    return "<bgno>\n<size>\n10\n10\n4\n4\n<conn>\nelts\n" + body + "<endo>\n";
}

// The halves divide at 10 + 4 / 2 = 12, and a press must lie below that row to count as lower: 11
// is upper, 13 lower.
constexpr int kEltUpperY = 11, kEltLowerY = 13;

class EltSwitchTest : public ::testing::Test {
protected:
    EltSwitchTest() {
        // The last number is the index of frame 0, so 1 to 3 are unlit, 11 to 13 lit, and 21 and
        // 22 the two-state art.
        ScopedGaugeArt::writeFramesFrom("eltoff", 3, 4, 1);
        ScopedGaugeArt::writeFramesFrom("elton", 3, 4, 11);
        ScopedGaugeArt::writeFramesFrom("elt2", 2, 4, 21);
        vehicle.below.push_back(&locator);
    }
    template <class Gauge>
    void connectAndRead(Gauge& gauge, const std::string& body) {
        // The connection name must be read before connect, and connect must come before
        // fetchValue, which needs the locator to answer.
        readPanelObject(gauge, eltText(body));
        gauge.connect(&vehicle, nullptr);
        gauge.fetchValue();
    }
    int drawnFrame(CGauge& gauge) {
        // A new frame for each draw keeps an earlier picture from being read by mistake; (11, 11)
        // lies inside the gauge.
        MappedFrame frame(32, 32, 8);
        setClipWindow(0, 0, 31, 31);
        gauge.drawNeedles();
        return static_cast<int>(frame.pixel(11, 11));
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    CGaugeSoundRecorder sounds;
    CEltTestSubsystem locator;
    CGaugeTestVehicle vehicle;
};

const char* const kZylhawkElt = "<ulit>\neltoff.pbg\n<lit >\nelton.pbg\n<sfxu>\nup.wav\n<sfxd>\ndown.wav\n";

}  // namespace

TEST_F(EltSwitchTest, TheTrainerSwitchSpringsFromResetToAutoAndStopsAtOn) {
    CZylhawkELTSwitch gauge;
    connectAndRead(gauge, kZylhawkElt);
    // Index 2 is frame 1 of the unlit set. The draw also leaves position 1 in the message, and the
    // press below steps from there.
    EXPECT_EQ(drawnFrame(gauge), 2);  // auto, unlit

    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, kEltLowerY, 1, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(locator.positionsSent(), std::vector<std::int32_t>{0});
    EXPECT_EQ(gauge.mouseUp(11, kEltLowerY, 1), 0);
    EXPECT_EQ(locator.positionsSent(), (std::vector<std::int32_t>{0, 1}));

    // The first upper press goes from 1 to 2, and its release sends nothing because 2 doesn't
    // spring back. The second is already at the end and sends 2 again, hence the repeated 2.
    gauge.mouseDown(11, kEltUpperY, 1, &target);
    gauge.mouseUp(11, kEltUpperY, 1);
    gauge.mouseDown(11, kEltUpperY, 1, &target);
    gauge.mouseUp(11, kEltUpperY, 1);
    EXPECT_EQ(locator.positionsSent(), (std::vector<std::int32_t>{0, 1, 2, 2}));
    // Position 2 with the light on takes frame 2 of the lit set, 11 + 2 = 13.
    locator.light = 1;
    EXPECT_EQ(drawnFrame(gauge), 13);  // on, lit
}

TEST_F(EltSwitchTest, TheTrainerSwitchSoundsEachMoveOnce) {
    CZylhawkELTSwitch gauge;
    connectAndRead(gauge, kZylhawkElt);
    // The first row is silent because connectAndRead already remembered position 1. The repeated 2
    // is silent too, and both steps down play the down sound.
    const struct {
        std::int32_t position;
        std::vector<std::string> started;
    } steps[] = {
        {1, {}}, {2, {"up.wav"}}, {2, {}}, {1, {"down.wav"}}, {0, {"down.wav"}},
    };
    for (const auto& s : steps) {
        locator.position = s.position;
        sounds.started.clear();
        gauge.pollValue(0);
        EXPECT_EQ(sounds.started, s.started) << s.position;
    }
}

TEST_F(EltSwitchTest, APositionOutsideTheArtShowsTheUnlitResetFrame) {
    CZylhawkELTSwitch gauge;
    connectAndRead(gauge, kZylhawkElt);
    for (std::int32_t bad : {3, -1, 1000}) {
        locator.position = bad;
        // The light is on, so an index of 1 proves that both the frame and the set fall back.
        locator.light = 1;
        EXPECT_EQ(drawnFrame(gauge), 1) << bad;
    }
    CZylhawkELTSwitch alone;
    readPanelObject(alone, eltText(kZylhawkElt));
    // The locator's 2 would show as 3 if this gauge could reach it. Without a responder it draws
    // unlit frame 0, and the press sends nothing.
    locator.position = 2;
    EXPECT_EQ(drawnFrame(alone), 1);  // not connected
    alone.mouseDown(11, kEltUpperY, 1, nullptr);
    EXPECT_TRUE(locator.sent.empty());
}

TEST_F(EltSwitchTest, TheTrainerSwitchNamesItsPositionInTheHelp) {
    HelpLinesOf<CZylhawkELTSwitch> gauge;
    connectAndRead(gauge, std::string(kZylhawkElt) + "<help>\nELT\n");
    // Position 5 has no name, so its line is empty. The last two lines expected below are the null
    // texts given to the help box.
    const std::pair<std::int32_t, const char*> cases[] = {{0, "Reset"}, {1, "Auto"}, {2, "On"}, {5, ""}};
    for (const auto& [position, text] : cases) {
        locator.position = position;
        // showHelp reads the remembered position, so a poll has to bring it up to date first.
        gauge.pollValue(0);
        gauge.showHelp(11, 11);
        EXPECT_EQ(gauge.lines, (std::vector<std::string>{"ELT", text, "", ""}));
    }
}

TEST_F(EltSwitchTest, TheTwoStateSwitchShowsTheLightAndSetsTheSwitchByHalves) {
    const struct {
        std::int32_t position;
        int y;
        std::vector<std::int32_t> sent;
    } cases[] = {
        {2, kEltLowerY, {0, 1}}, {0, kEltLowerY, {0, 1}}, {1, kEltLowerY, {}},
        {1, kEltUpperY, {2}},    {0, kEltUpperY, {2}},    {2, kEltUpperY, {}},
    };
    for (const auto& c : cases) {
        locator.position = c.position;
        // Cleared for each case, so the list holds just what this one press sends.
        locator.sent.clear();
        CTwoStateELTSwitch gauge;
        connectAndRead(gauge, "<bmap>\nelt2.pbg\n");
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge.mouseDown(11, c.y, 1, &target), 1);
        EXPECT_EQ(target, &gauge);
        EXPECT_EQ(locator.positionsSent(), c.sent) << c.position << "," << c.y;
    }
    CTwoStateELTSwitch gauge;
    connectAndRead(gauge, "<bmap>\nelt2.pbg\n");
    // Position 2 with a dark light shows frame 0, index 21: the picture follows the light. Turning
    // the light on changes it to 22 without a new fetchValue.
    locator.position = 2;
    EXPECT_EQ(drawnFrame(gauge), 21);
    locator.light = 1;
    EXPECT_EQ(drawnFrame(gauge), 22);
    gauge.fetchValue();
    EXPECT_EQ(gauge.position, 1);
    // After a click the picture asks for the light again, not for the switch's position.
    locator.position = 1;
    locator.light = 0;
    // The press sends 2 while the light stays dark. A message left on the switch's tag would bring
    // back 2 instead of the light's 0.
    gauge.mouseDown(11, kEltUpperY, 1, nullptr);
    EXPECT_EQ(drawnFrame(gauge), 21);
}
