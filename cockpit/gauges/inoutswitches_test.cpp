/*
 * Checks the two switches against a test subsystem, from the text of their descriptions to the
 * frame drawn, the values sent and the sounds started. The drawn frame is counted from 1, so frame
 * index 0 is reported as 1, and 0 means that nothing was drawn.
 */
#include "cockpit/gauges/inoutswitches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "support/tag.h"

namespace {

// Switches at (10, 10) of 4 x 4 pixels.
class InOutTest : public ControlGaugeTest {
protected:
    // Writes one art file for each frame count, inout2 to inout4, so a test picks its set by name.
    InOutTest() : ControlGaugeTest("carb", "10\n10\n4\n4\n") {
        for (int count : {2, 3, 4}) ScopedGaugeArt::writeNeedleFrames("inout" + std::to_string(count), count, 4);
    }
};

}  // namespace

TEST_F(InOutTest, AQuotedValueIsReadAsATag) {
    CSimpleInOutStateSwitch gauge;
    connectAndRead(gauge, "<conn>\ncarb\n<sbmp>\ninout2.pbg\n<onv_>\n'ON  '\n<ofvl>\n-7\n");
    EXPECT_EQ(gauge.inValue, static_cast<std::int32_t>(makeTag("ON  ")));
    EXPECT_EQ(gauge.outValue, -7);
    // The last case answers 1, the default for in. It must draw out here, since the description
    // replaced that value with a tag.
    const struct {
        double answer;
        int drawn;
    } cases[] = {{static_cast<double>(makeTag("ON  ")), 2}, {static_cast<double>(makeTag("OFF ")), 1}, {1, 1}};
    for (const auto& c : cases) {
        subsystem.value = c.answer;
        EXPECT_EQ(drawnFrame(gauge), c.drawn) << c.answer;
    }
}

TEST_F(InOutTest, ValueLinesOfEveryShapeAreRead) {
    const struct {
        const char* line;
        std::int32_t value;
    } cases[] = {
        {"'ON", static_cast<std::int32_t>(makeTag("ON  "))},
        {"'", static_cast<std::int32_t>(makeTag("    "))},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"12abc", 12},
        {"", 0},
    };
    // A new gauge for each line keeps a value from an earlier case from hiding a failed read.
    for (const auto& c : cases) {
        CSimpleInOutStateSwitch gauge;
        readPanelObject(gauge, describe(std::string("<inv_>\n") + c.line + "\n"));
        EXPECT_EQ(gauge.inValue, c.value) << c.line;
    }
}

// A real answer counts by its whole part.
TEST_F(InOutTest, ARealAnswerIsComparedByItsWholePart) {
    CSimpleInOutStateSwitch gauge;
    connectAndRead(gauge, "<conn>\ncarb\n<sbmp>\ninout2.pbg\n");
    const struct {
        double answer;
        int drawn;
    } cases[] = {{1.0, 2}, {1.7, 2}, {0.9, 1}, {-0.5, 1}, {2.0, 1}};
    // The fraction is dropped toward zero: 1.7 counts as 1 and is in, while 0.9 and -0.5 count as
    // 0 and are out.
    for (const auto& c : cases) {
        subsystem.value = c.answer;
        EXPECT_EQ(drawnFrame(gauge), c.drawn) << c.answer;
    }
}

TEST_F(InOutTest, AMomentarySwitchIsInOnlyWhileHeldAndThenShowsWhatTheSubsystemSays) {
    CSimpleInOutStateSwitch gauge;
    connectAndRead(gauge,
                   "<conn>\ncarb\n<sbmp>\ninout2.pbg\n<mmnt>\n<inv_>\n5\n<out_>\n3\n<infx>\nin.wav\n<oufx>\nout.wav\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(gauge.state, 1);
    EXPECT_EQ(gauge.mouseDrag(11, 11, 1), 1);
    EXPECT_EQ(gauge.mouseUp(11, 11, 1), 0);
    // The press sends 5 and the release 3. The two sounds below also show that reading back after
    // the release starts no third one.
    EXPECT_EQ(subsystem.sent, (std::vector<double>{5, 3}));
    EXPECT_EQ(gauge.state, 0);
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"in.wav", "out.wav"}));

    // Latched, the release only reads the subsystem back.
    subsystem.sent.clear();
    gauge.mouseDown(11, 11, 1, &target);
    subsystem.value = 5;
    // Clearing the flag between press and release makes the same gauge latched, so mouseUp skips
    // its toggle and finds the 5 set above, which means in.
    gauge.switchFlags = 0;
    gauge.mouseUp(11, 11, 1);
    EXPECT_EQ(gauge.state, 1);
    EXPECT_EQ(drawnFrame(gauge), 2);
}

TEST_F(InOutTest, ATransitionSoundStillPlayingIsNotStartedAgain) {
    CSimpleInOutStateSwitch gauge;
    connectAndRead(gauge, "<conn>\ncarb\n<sbmp>\ninout2.pbg\n<onsf>\nin.wav\n<ofsf>\nout.wav\n");
    // The first press asks for in.wav, which is already playing, so nothing starts. The second
    // goes out and starts out.wav. Once playing is cleared, the answer of 1 polled by the draw
    // starts in.wav.
    sounds.playing = "in.wav";
    gauge.mouseDown(11, 11, 1, nullptr);
    gauge.mouseDown(11, 11, 1, nullptr);
    sounds.playing.clear();
    subsystem.value = 1;
    drawnFrame(gauge);
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"out.wav", "in.wav"}));
}

TEST_F(InOutTest, ASwitchNobodyAnswersStillTogglesAndIgnoresReleases) {
    CSimpleInOutStateSwitch gauge;
    connectAndRead(gauge, "<conn>\nnone\n<sbmp>\ninout2.pbg\n<mmnt>\n<infx>\nin.wav\n");
    // The switch is momentary, yet with no responder the release returns before it can toggle, so
    // the state stays in and only one sound is started.
    gauge.mouseDown(11, 11, 1, nullptr);
    EXPECT_EQ(gauge.mouseUp(11, 11, 1), 0);
    EXPECT_EQ(drawnFrame(gauge), 2);
    EXPECT_EQ(sounds.started, std::vector<std::string>{"in.wav"});
}

TEST_F(InOutTest, TheHelpNamesTheStateShown) {
    HelpLinesOf<CSimpleInOutStateSwitch> gauge;
    // There is no connection line, so nothing overrides the state: it comes from 'stat' here and
    // from the direct assignments below.
    connectAndRead(gauge, "<help>\nCarb heat\n<onht>\nHot\n<ofht>\nCold\n<stat>\n1\n");
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"Carb heat", "Hot", "", ""}));
    gauge.state = 0;
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines[1], "Cold");
    gauge.state = 3;
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines[1], "");
    EXPECT_EQ(drawnFrame(gauge), 0);  // no frame for a state outside out and in
}

TEST_F(InOutTest, AMessageWithoutAConnectionGivesTheConnection) {
    CSimpleInOutStateSwitch gauge;
    readPanelObject(gauge, describe("<mesg>\n<bgno>\n<grou>\ncarb\n<endo>\n"));
    EXPECT_STREQ(gauge.connection, "carb");
}

// ---- the lit switch ----

TEST_F(InOutTest, TheLampShowsOnlyWhereTheSetHasLitFrames) {
    CValueTestSubsystem power("pwr_");
    vehicle.below.push_back(&power);
    const struct {
        int frames;
        std::int32_t state;
        int lamp;
        int drawn;
    } cases[] = {
        {4, 0, 0, 1}, {4, 0, 1, 2}, {4, 1, 0, 3}, {4, 1, 1, 4}, {3, 0, 0, 1}, {3, 0, 1, 1},
        {3, 1, 0, 2}, {3, 1, 1, 3}, {2, 0, 1, 1}, {2, 1, 1, 2}, {2, 1, 0, 2},
    };
    for (const auto& c : cases) {
        // Both values are set before the gauge is connected, because the lit switch takes its
        // state when it fetches and does not poll while drawing.
        subsystem.value = c.state;
        power.value = c.lamp;
        CLitInOutStateSwitch gauge;
        connectAndRead(gauge, "<conn>\ncarb\n<sbmp>\ninout" + std::to_string(c.frames) +
                                  ".pbg\n<powr>\n<bgno>\n<grou>\npwr_\n<endo>\n");
        EXPECT_EQ(drawnFrame(gauge), c.drawn) << c.frames << " " << c.state << " " << c.lamp;
    }
}

TEST_F(InOutTest, ALitSwitchWithoutAPowerMessageIsDark) {
    subsystem.value = 1;
    CLitInOutStateSwitch gauge;
    connectAndRead(gauge, "<conn>\ncarb\n<sbmp>\ninout4.pbg\n");
    // Four frames with the switch in and the lamp dark give index 2, reported as 3.
    EXPECT_EQ(drawnFrame(gauge), 3);
    // The subsystem still says 1, but drawing does not ask it, so the 5 stays and matches no
    // frame.
    gauge.state = 5;
    EXPECT_EQ(drawnFrame(gauge), 0);
}
