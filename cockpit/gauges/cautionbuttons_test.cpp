/*
 * Drives the caution button, the fire button and the lit gear knob with fake subsystems placed
 * below a test vehicle, and checks the frames drawn, values sent and sounds started. A test
 * connects a new gauge, reads a tag body into it and calls fetchValue, so that the gauge finds the
 * subsystem that answers. In the caution and gear art, frame n is painted in colour index n + 1,
 * so 0 means nothing was drawn. Emptying the vehicle's list before the read covers a gauge with no
 * subsystem.
 */
#include "cockpit/gauges/cautionbuttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "cockpit/gauges/testing/fire_systems.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/subsystems/gearcontrol.h"

namespace {

// Buttons at (10, 10) of 4 x 4 pixels; the light answers 'lite', the switch 'mcws'.
class CautionButtonTest : public ControlGaugeTest {
protected:
    CautionButtonTest() : ControlGaugeTest("mcws", "10\n10\n4\n4\n") {
        vehicle.below.push_back(&light);
        ScopedGaugeArt::writeNeedleFrames("caution", 3, 4);
    }
    // Leaving out a message's tags is how a test gets a button with no light or no switch to talk
    // to.
    static std::string withMessages(bool light, bool sw) {
        std::string body = "<bmap>\ncaution.pbg\n<sfx_>\nclick.wav\n";
        if (light) body += "<lmsg>\n<bgno>\n<grou>\n'lite'\n<endo>\n";
        if (sw) body += "<swch>\n<bgno>\n<grou>\n'mcws'\n<endo>\n";
        return body;
    }
    CValueTestSubsystem light{"lite"};
};

}  // namespace

TEST_F(CautionButtonTest, TheLightValueChoosesTheFrameAndLightsItAtTheGaugesLevel) {
    const struct {
        double value;
        int frame;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 0}};
    // With three frames, 7 is past the last and -1 before the first, so they show frames 2 and 0.
    for (const auto& c : cases) {
        light.value = c.value;
        CMasterCautionButton gauge;
        connectAndRead(gauge, withMessages(true, true));
        gauge.fetchValue();
        gauge.setBrightness(0.5f);
        // The two levels must differ, or the brightness check below would pass whichever one the
        // gauge used.
        ASSERT_NE(gauge.getPanelBrightness(), 0.5f);
        EXPECT_EQ(drawnFrame(gauge), c.frame + 1) << c.value;
        EXPECT_FLOAT_EQ(gauge.buttonSet.brightness, c.value != 0 ? 0.5f : gauge.getPanelBrightness()) << c.value;
    }
}

TEST_F(CautionButtonTest, WithoutALightTargetTheUnlitFrameShows) {
    // This value would show frame 2 if the button had a message to ask for it.
    light.value = 2;
    CMasterCautionButton gauge;
    connectAndRead(gauge, withMessages(false, true));
    gauge.fetchValue();
    EXPECT_EQ(drawnFrame(gauge), 1);
}

TEST_F(CautionButtonTest, APressSetsTheSwitchAndTheReleaseClearsIt) {
    CMasterCautionButton gauge;
    connectAndRead(gauge, withMessages(true, true));
    gauge.fetchValue();
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 2, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(gauge.mouseUp(11, 11, 2), 0);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1, 0}));
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"click.wav"}));
    // Marks the click as still playing, so the second press must leave the list of started sounds
    // at one.
    sounds.playing = "click.wav";
    gauge.mouseDown(11, 11, 1, &target);
    EXPECT_EQ(sounds.started.size(), 1u) << "a playing click is not started again";
}

TEST_F(CautionButtonTest, WithoutASwitchTargetAPressIsCapturedAndSendsNothing) {
    CMasterCautionButton gauge;
    connectAndRead(gauge, withMessages(true, false));
    gauge.fetchValue();
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, &target), 1);
    gauge.mouseUp(11, 11, 1);
    EXPECT_TRUE(subsystem.sent.empty());
    EXPECT_TRUE(sounds.started.empty());
}

// ---- KA fire extinguisher ----

namespace {

// The button at (10, 10); FIRE lit at (11, 11), OK at (21, 11), D at (31, 11).
class FireButtonTest : public ControlGaugeTest {
protected:
    FireButtonTest() : ControlGaugeTest("none", "10\n10\n30\n4\n") {
        vehicle.below.push_back(&fire);
        // The sets hold a dark and a lit frame, with the lit ones in index 11, 21 and 31, so lit()
        // can tell them from a dark or absent light.
        ScopedGaugeArt::writeFramesFrom("kfire", 2, 4, 10);
        ScopedGaugeArt::writeFramesFrom("kok", 2, 4, 20);
        ScopedGaugeArt::writeFramesFrom("kd", 2, 4, 30);
    }
    void read(CKAFireExtinguishButton& gauge) {
        // The x offsets 0, 10 and 20 from the gauge's corner at 10 put the lights at 10, 20 and
        // 30; lit() reads one pixel further in.
        connectAndRead(gauge,
                       "<mesg>\n<bgno>\n<grou>\n'fir1'\n<user>\nENGINE,2\n<endo>\n<fire>\nkfire.pbg\n0\n0\n<ok__>\nkok.pbg\n10\n0\n"
                       "<d___>\nkd.pbg\n20\n0\n<sfx_>\nbottle.wav\n");
        gauge.fetchValue();
    }
    // FIRE, OK and D: lit (true) or dark.
    std::vector<bool> lit(CKAFireExtinguishButton& gauge) {
        return {drawnFrame(gauge, 11, 11) == 11, drawnFrame(gauge, 21, 11) == 21, drawnFrame(gauge, 31, 11) == 31};
    }
    CFakeFireSystem fire{"fir1"};
};

}  // namespace

TEST_F(FireButtonTest, TheLightsFollowTheFireSystemsState) {
    const struct {
        std::int32_t state;
        bool ownFire;
        std::int32_t bottle2;
        std::vector<bool> lights;  // FIRE, OK, D
    } cases[] = {
        {1, false, 1, {true, false, false}}, {2, false, 1, {false, true, false}}, {3, false, 0, {false, true, true}},
        {5, true, 1, {false, true, true}},   {0, true, 1, {true, false, false}},  {0, false, 0, {false, false, true}},
        {0, false, 1, {false, false, false}},
    };
    // State 5 comes with a fire and a full bottle, which in state 0 would light FIRE alone. It
    // must show OK and D, because those two facts count only in state 0.
    for (const auto& c : cases) {
        fire.state = c.state;
        fire.fires[0] = c.ownFire;
        fire.bottles[1] = c.bottle2;  // the gauge's message names engine 2
        CKAFireExtinguishButton gauge;
        read(gauge);
        ASSERT_EQ(gauge.fireSystem, &fire);
        EXPECT_EQ(lit(gauge), c.lights) << c.state << " " << c.ownFire << " " << c.bottle2;
    }
}

TEST_F(FireButtonTest, APressDischargesIntoTheMessagesEngineWithoutCapturing) {
    CKAFireExtinguishButton gauge;
    read(gauge);
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, &target), 0);
    // The 2 comes from ENGINE,2 in the gauge's message, the same engine whose bottle drives the D
    // light.
    EXPECT_EQ(fire.discharges, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"bottle.wav"}));
}

TEST_F(FireButtonTest, WithoutAFireSystemItDrawsNothingAndIgnoresPresses) {
    // Cleared before read(), so no responder is found. State 1, set below, would otherwise light
    // FIRE.
    vehicle.below.clear();
    CKAFireExtinguishButton gauge;
    read(gauge);
    fire.state = 1;
    EXPECT_EQ(lit(gauge), (std::vector<bool>{false, false, false}));
    gauge.mouseDown(11, 11, 1, nullptr);
    EXPECT_TRUE(fire.discharges.empty());
    EXPECT_TRUE(sounds.started.empty());
}

// ---- lit gear knob ----

namespace {

class CFakeGearControl : public CGearControl {
public:
    // Answers a data request for 'gear' with the handle's value and returns 0 for anything else.
    // The reply names this object, which the gauge then casts to CGearControl.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != makeTag("gear")) return 0;
        message.replyDouble(this, handleValue);
        return 1;
    }
    bool isGearMoving() const override { return moving; }
    double handleValue = 0.0;
    bool moving = false;
};

class GearKnobTest : public ControlGaugeTest {
protected:
    GearKnobTest() : ControlGaugeTest("none", "10\n10\n4\n4\n") {
        vehicle.below.push_back(&gear);
        ScopedGaugeArt::writeNeedleFrames("gearknob", 4, 4);
    }
    CFakeGearControl gear;
};

}  // namespace

TEST_F(GearKnobTest, TheKnobLightsTwoFramesFurtherWhileTheGearTravels) {
    const struct {
        const char* table;
        double value;
        bool moving;
        int frame;
    } cases[] = {
        {"<valu>\n2\n0\n1\n0.0\nUp\n2\n3\n1.0\nDown\n", 0.0, false, 0},
        {"<valu>\n2\n0\n1\n0.0\nUp\n2\n3\n1.0\nDown\n", 1.0, false, 1},
        {"<valu>\n2\n0\n1\n0.0\nUp\n2\n3\n1.0\nDown\n", 0.0, true, 2},
        {"<valu>\n2\n0\n1\n0.0\nUp\n2\n3\n1.0\nDown\n", 1.0, true, 3},
        {"<valu>\n2\n0\n1\n0.0\nUp\n2\n3\n1.0\nDown\n", 0.5, true, 3},  // in no entry: 2, then clamped
        {"", 1.0, false, 3},
        {"", 1.0, true, 3},
        {"", 0.0, true, 2},
    };
    // With a table, the frame is the index of the entry whose value matches: 1.0 is the second
    // entry, so frame 1 at rest and 3 in motion. Without one, 1.0 is already the last of four
    // frames, so motion can't take it further.
    for (const auto& c : cases) {
        gear.handleValue = c.value;
        gear.moving = c.moving;
        CLitLandingGearKnobGauge gauge;
        connectAndRead(gauge, std::string("<conn>\ngear\n<bmap>\ngearknob.pbg\n") + c.table);
        gauge.fetchValue();
        ASSERT_EQ(gauge.gearControl, &gear);
        EXPECT_EQ(drawnLayer(gauge, gauge.layer), c.frame + 1) << c.table << c.value << c.moving;
        EXPECT_EQ(drawnLayer(gauge, gauge.layer + 1), 0) << "only its own layer";
    }
}

TEST_F(GearKnobTest, WithoutAGearControlThePlainKnobShows) {
    vehicle.below.clear();
    CLitLandingGearKnobGauge gauge;
    connectAndRead(gauge, "<conn>\ngear\n<bmap>\ngearknob.pbg\n");
    gauge.fetchValue();
    EXPECT_EQ(gauge.gearControl, nullptr);
    // Index 1 is frame 0: with nothing answering, the knob stays at its first frame and the shift
    // for travel is left out.
    EXPECT_EQ(drawnLayer(gauge, gauge.layer), 1);
}
