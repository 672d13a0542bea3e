/*
 * Clicks and draws both kinds of push button and checks the values their subsystem receives, the
 * frame drawn and the sounds started. A test writes the gauge as tag text, connects it to a fake
 * subsystem and then works it through mouse calls or a changed subsystem value. Frames are
 * numbered from one in drawnFrame, and 0 means that nothing was drawn. Drawing also polls, so a
 * call to drawnFrame brings the gauge up to date and can start a sound.
 */
#include "cockpit/gauges/pushbuttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/subsystems/dependent.h"

namespace {

// A button's subsystem as a dependent node: it answers its group with its value and takes
// values set; wired to a bus whose activity powers it.
class CButtonTestDependent : public CDependent {
public:
    // The wire matters: a dependent without wires counts as powered, and the bus could then not
    // switch the lamp off.
    CButtonTestDependent() {
        addWire(new CWireInfo(makeTag("bus1"), 1));
        addIndependent(&bus);
    }
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // Other groups are turned down with 0, so that two subsystems can stand side by side on
        // one vehicle.
        if (message.group != makeTag("lndl")) return 0;
        if (id == kMessageSetData) value = message.intValue();
        // Sets are answered like gets, with the value now held.
        message.replyInt(this, value);
        return 1;
    }
    CDependent bus;
    std::int32_t value = 0;
};

// Buttons at (10, 10) of 4 x 4 pixels.
class PushButtonTest : public ControlGaugeTest {
protected:
    // Two sets serve most tests: "button" with two frames and "lamp3" with three, one of them for
    // the unlit state.
    PushButtonTest() : ControlGaugeTest("ptt_", "10\n10\n4\n4\n") {
        ScopedGaugeArt::writeNeedleFrames("button", 2, 4);
        ScopedGaugeArt::writeNeedleFrames("lamp3", 3, 4);
    }
};

}  // namespace

// ---- 'push' ----

TEST_F(PushButtonTest, ALatchedButtonSendsOneThenZero) {
    CPushButtonGauge gauge;
    connectAndRead(gauge, "<conn>\nptt_\n<bmap>\nbutton.pbg\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, &target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(drawnFrame(gauge), 2);
    gauge.mouseDown(11, 11, 1, &target);
    gauge.mouseUp(11, 11, 1);  // a latched button ignores releases
    // Three mouse calls but two values: the release added none.
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1, 0}));
    EXPECT_EQ(drawnFrame(gauge), 1);
}

TEST_F(PushButtonTest, ASpringLoadedButtonSendsItsReleasedValueOnReleaseOnlyWhenPressed) {
    CPushButtonGauge gauge;
    connectAndRead(gauge, "<conn>\nptt_\n<bmap>\nbutton.pbg\n<mmnt>\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(gauge.mouseUp(11, 11, 1), 0);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1, 0}));
    // The subsystem already holds the released value, so the list of sent values does not grow.
    gauge.mouseUp(11, 11, 1);  // already at 0
    EXPECT_EQ(subsystem.sent.size(), 2u);
}

// The frame is the state value at the index of the subsystem's value; values other than 0 and
// 1 show the released frame.
TEST_F(PushButtonTest, TheFrameIsTheStateValueAtTheIndexOfTheSubsystemsValue) {
    // With states {1, 0} the value 0 gives frame 1, drawn as number 2. The value 7 lies outside
    // the two states and gives frame 0, number 1.
    const struct {
        const char* states;
        double value;
        int drawn;
    } cases[] = {
        {"", 0, 1}, {"", 1, 2},  {"<stat>\n1\n0\n", 0, 2}, {"<stat>\n1\n0\n", 1, 1},
        {"", 2, 1}, {"", -1, 1}, {"<stat>\n1\n0\n", 7, 1},
    };
    for (const auto& c : cases) {
        subsystem.value = c.value;
        CPushButtonGauge gauge;
        connectAndRead(gauge, std::string("<conn>\nptt_\n<bmap>\nbutton.pbg\n") + c.states);
        EXPECT_EQ(drawnFrame(gauge), c.drawn) << c.states << c.value;
    }
}

// Four drawings start three sounds: the first starts the released sound, the second finds it still
// playing, the third starts it again after its end, and the fourth follows the value to the
// pressed sound.
TEST_F(PushButtonTest, TheSoundOfTheStateHeldStartsAgainWhenItEnds) {
    CPushButtonGauge gauge;
    connectAndRead(gauge, "<conn>\nptt_\n<bmap>\nbutton.pbg\n<sfxi>\nin.wav\n<sfxo>\nout.wav\n");
    drawnFrame(gauge);
    sounds.playing = "out.wav";
    drawnFrame(gauge);
    sounds.playing.clear();
    drawnFrame(gauge);
    subsystem.value = 1;
    drawnFrame(gauge);
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"out.wav", "out.wav", "in.wav"}));
}

TEST_F(PushButtonTest, AButtonNobodyAnswersIgnoresClicksAndShowsItsReleasedFrame) {
    CPushButtonGauge gauge;
    // The button is spring-loaded, yet without a responder the press is not held either: it
    // answers 0 and leaves the target null.
    connectAndRead(gauge, "<conn>\nnone\n<bmap>\nbutton.pbg\n<mmnt>\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, &target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(gauge.position, 0);
    EXPECT_EQ(drawnFrame(gauge), 1);
}

TEST_F(PushButtonTest, OnlyThePressedFrameOfALitButtonTakesTheGaugesLight) {
    CPushButtonGauge gauge;
    connectAndRead(gauge, "<conn>\nptt_\n<bmap>\nbutton.pbg\n<lite>\npanl\n");
    gauge.setBrightness(0.25f);
    // Were the two levels equal, the checks below would pass whichever one the drawing used.
    ASSERT_NE(gauge.getBrightness(), gauge.getPanelBrightness());
    drawnFrame(gauge);
    EXPECT_EQ(gauge.frames.brightness, gauge.getPanelBrightness());
    subsystem.value = 1;
    drawnFrame(gauge);
    EXPECT_EQ(gauge.frames.brightness, gauge.getBrightness());
}

TEST_F(PushButtonTest, TheHelpShowsTheTextOfTheFrameShown) {
    HelpLinesOf<CPushButtonGauge> gauge;
    connectAndRead(gauge, "<conn>\nptt_\n<help>\nStarter\n<sstr>\nReleased\nPressed\n");
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"Starter", "Released", "", ""}));
    subsystem.value = 1;
    // showHelp reads the position without polling, so the new value has to be fetched first.
    gauge.pollValue(0);
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines[1], "Pressed");
}

// ---- 'lbut' ----

TEST_F(PushButtonTest, ALightButtonIsLitOnlyWhileItsSubsystemIsPowered) {
    CButtonTestDependent lamp;
    vehicle.below = {&lamp};
    CLightButtonGauge gauge;
    connectAndRead(gauge, "<conn>\nlndl\n<bmap>\nlamp3.pbg\n");
    ASSERT_EQ(gauge.buttonSubsystem, &lamp);
    // With the bus off, both values draw the unlit frame, number 1. With it on, the value 0 draws
    // number 2 and the value 1 number 3.
    const struct { int busActive, value, drawn; } cases[] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}};
    for (const auto& c : cases) {
        lamp.bus.setActive(c.busActive);
        lamp.value = c.value;
        EXPECT_EQ(drawnFrame(gauge), c.drawn) << c.busActive << c.value;
    }
}

TEST_F(PushButtonTest, ALightButtonFlipsBetweenItsValuesAndFollowsTheAnswer) {
    CButtonTestDependent lamp;
    lamp.bus.setActive(1);
    vehicle.below = {&lamp};
    CLightButtonGauge gauge;
    connectAndRead(gauge, "<conn>\nlndl\n<bmap>\nlamp3.pbg\n<sfx_>\nclick.wav\n<mmnt>\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(lamp.value, 1);
    EXPECT_EQ(gauge.position, 1);
    gauge.mouseUp(11, 11, 1);
    EXPECT_EQ(lamp.value, 0);
    EXPECT_EQ(gauge.position, 0);
    // Moved elsewhere, the button sounds as it follows.
    lamp.value = 1;
    EXPECT_EQ(drawnFrame(gauge), 3);
    EXPECT_EQ(sounds.started, std::vector<std::string>{"click.wav"});
}

TEST_F(PushButtonTest, ALampMessageChoosesTheFrameRatherThanTheButton) {
    CButtonTestDependent button;
    button.bus.setActive(1);
    CValueTestSubsystem lampValue("lamp", 1);
    vehicle.below = {&button, &lampValue};
    CLightButtonGauge gauge;
    connectAndRead(gauge, "<conn>\nlndl\n<bmap>\nlamp3.pbg\n<lmsg>\n<bgno>\n<grou>\nlamp\n<endo>\n");
    // Lamp and button hold opposite values in both checks. Lamp 1 with button 0 draws number 3,
    // and lamp 0 with button 1 draws number 2, so the frame can only come from the lamp.
    EXPECT_EQ(drawnFrame(gauge), 3);
    lampValue.value = 0;
    button.value = 1;
    EXPECT_EQ(drawnFrame(gauge), 2);
}

TEST_F(PushButtonTest, ALightButtonOfOneOrTwoFramesOrWithoutPowerShowsWhatItHolds) {
    ScopedGaugeArt::writeNeedleFrames("lamp1", 1, 4);
    CButtonTestDependent lamp;
    vehicle.below = {&lamp};
    const struct {
        const char* art;
        int busActive, value, drawn;
    } cases[] = {
        {"lamp1.pbg", 1, 0, 0},  {"lamp1.pbg", 1, 1, 1},  {"lamp1.pbg", 0, 1, 0},
        {"button.pbg", 1, 0, 1}, {"button.pbg", 1, 1, 2}, {"button.pbg", 0, 1, 1},
    };
    for (const auto& c : cases) {
        lamp.bus.setActive(c.busActive);
        lamp.value = c.value;
        CLightButtonGauge gauge;
        connectAndRead(gauge, std::string("<conn>\nlndl\n<bmap>\n") + c.art + "\n");
        EXPECT_EQ(drawnFrame(gauge), c.drawn) << c.art << c.busActive << c.value;
    }
    // Without a subsystem at all: the unlit frame of a set of two.
    CLightButtonGauge loose;
    connectAndRead(loose, "<conn>\nnone\n<bmap>\nbutton.pbg\n");
    EXPECT_EQ(drawnFrame(loose), 1);
}
