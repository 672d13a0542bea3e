/*
 * Checks three cockpit switch gauges by reading each from a short panel text, clicking or polling
 * it, and comparing the values sent, the sounds started and the frame drawn. The fixture supplies
 * the subsystem "ignS"; the two-part switches get two more subsystems, placed in vehicle.below
 * before the gauge connects. A click or key sends a value to a subsystem, and the next poll or
 * draw reads it back into the position, so most tests set a subsystem value, act, then draw. The
 * gauges stand at (10, 10), so a point inside an area is its relative point plus 10.
 */
#include "cockpit/gauges/magnetoswitches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "cockpit/gauges/testing/control_fixture.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/input/mouse.h"
#include "engine/testing/pbm_files.h"

namespace {

// Switches at (10, 10) of 6 x 6 pixels: rows 10..13 the upper half, columns 10..12 the left
// third.
class MagnetoTest : public ControlGaugeTest {
protected:
    // The frame counts set the bounds tested below: five magneto frames allow positions 0 to 4,
    // four master frames allow 0 to 3.
    MagnetoTest() : ControlGaugeTest("ignS", "10\n10\n6\n6\n") {
        ScopedGaugeArt::writeNeedleFrames("magneto", 5, 6);
        ScopedGaugeArt::writeNeedleFrames("master", 4, 6);
    }
    // The result is one more than the frame's index, and 0 means nothing was drawn: position 3
    // gives 4, position 0 gives 1.
    int drawnFrame(CGauge& gauge, int drawnLayer = 1) { return this->drawnLayer(gauge, drawnLayer); }
};

// The group "ignS" is the name the fixture's subsystem answers to, so values sent by the gauge
// arrive in subsystem.sent.
const char* const kMagneto = "<conn>\nignS\n<bmap>\nmagneto.pbg\n<sfxr>\nright.wav\n<sfxl>\nleft.wav\n";

}  // namespace

// ---- the magneto switch ----

TEST_F(MagnetoTest, StartIsHeldOnlyWhileTheButtonIsDown) {
    CBasicMagnetoSwitch gauge;
    subsystem.value = 3;
    connectAndRead(gauge, kMagneto);
    ASSERT_EQ(gauge.position, 3);
    CEventHandler* target = nullptr;
    // The result 1, with the gauge stored as target, marks a press that is held; the release must
    // then come back to this gauge to send the 3.
    EXPECT_EQ(gauge.mouseDown(11, 11, 2, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(gauge.position, 4);
    EXPECT_EQ(gauge.mouseDrag(11, 11, 2), 1);  // holding never repeats the turn
    EXPECT_EQ(gauge.mouseUp(11, 11, 2), 0);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{4, 3}));
    // The fall from 4 back to 3 adds no left sound; only the turn by hand is heard.
    EXPECT_EQ(sounds.started, std::vector<std::string>{"right.wav"});
    EXPECT_EQ(drawnFrame(gauge), 4);
}

// A press always sends the clamped position, even when it equals the old one: from 4 to the right
// sends 4, from 0 to the left sends 0. The result is 1 just when the position reached is the
// start, 4. The two extreme values check that stepping by one does not overflow before the clamp:
// the largest integer gives 4, the smallest gives 0.
TEST_F(MagnetoTest, TheButtonsTurnOnePositionWithinTheFrames) {
    const struct {
        double start;
        int buttons;
        std::vector<double> sent;
        int result;
    } cases[] = {
        {4, 2, {4}, 1},  // the last of five frames: 4 again, still held
        {1, 2, {2}, 0},
        {1, 1, {0}, 0},
        {0, 1, {0}, 0},
        {2, 4, {}, 0},  // neither button
        {std::numeric_limits<std::int32_t>::max(), 2, {4}, 1},
        {std::numeric_limits<std::int32_t>::min(), 1, {0}, 0},
    };
    for (const auto& c : cases) {
        subsystem.value = c.start;
        subsystem.sent.clear();
        CBasicMagnetoSwitch gauge;
        connectAndRead(gauge, kMagneto);
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge.mouseDown(11, 11, c.buttons, &target), c.result) << c.start << " " << c.buttons;
        EXPECT_EQ(subsystem.sent, c.sent) << c.start << " " << c.buttons;
    }
}

// With no subsystem in the group "none" there is nothing to read a new position back from, so
// neither the mouse nor a key may change the position or start a sound.
TEST_F(MagnetoTest, AMagnetoNobodyAnswersDoesNotMove) {
    CBasicMagnetoSwitch gauge;
    connectAndRead(gauge, "<conn>\nnone\n<bmap>\nmagneto.pbg\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 2, &target), 0);
    EXPECT_EQ(gauge.position, 0);
    gauge.turnRightKey();
    EXPECT_EQ(gauge.position, 0);
    EXPECT_TRUE(sounds.started.empty());
}

// Unlike a mouse press, a key only sends. The position keeps its old value until pollValue reads
// the new one back: from 3 to the right, 4 is sent while the position stays 3, then the poll makes
// it 4.
TEST_F(MagnetoTest, TheKeysStopAtStartAndAtOffAndTheSwitchFollowsOnTheNextPoll) {
    const struct {
        double start;
        bool right;
        double sent;
    } cases[] = {{4, true, 4}, {3, true, 4}, {0, false, 0}, {2, false, 1}};
    for (const auto& c : cases) {
        subsystem.value = c.start;
        subsystem.sent.clear();
        CBasicMagnetoSwitch gauge;
        connectAndRead(gauge, "<conn>\nignS\n<bmap>\nmagneto.pbg\n");
        if (c.right)
            gauge.turnRightKey();
        else
            gauge.turnLeftKey();
        EXPECT_EQ(subsystem.sent, std::vector<double>{c.sent}) << c.start << c.right;
        EXPECT_EQ(gauge.position, c.start);
        gauge.pollValue(0);
        EXPECT_EQ(gauge.position, c.sent);
    }
}

TEST_F(MagnetoTest, TheFocusKeyHandsTheMagnetoThePanelsKeys) {
    for (const char* name : {"divileft.pbm", "divirght.pbm"})
        pbmfiles::writePbm(std::string("art/") + name, pbmfiles::solid(8, 10, 3));
    CCockpit panel;
    CBasicMagnetoSwitch gauge;
    readPanelObject(gauge, describe(kMagneto));
    gauge.connect(&vehicle, &panel);
    ASSERT_FALSE(gauge.isHolding());
    gauge.focusKey();
    EXPECT_TRUE(gauge.isHolding());
    // Ends the hold while panel and gauge both still exist.
    gauge.stopHold();
}

// Sounds come from the change found when polling, not only from clicks: 2 to 3 plays the right
// sound, 3 to 1 the left one, once although it spans two positions. Drawing layer 0 neither polls
// nor sounds, so the change to 3 is noticed only when layer 1 is drawn.
TEST_F(MagnetoTest, TheMagnetoSoundsTheWayItTurnsAndDrawsOnlyOnItsLayer) {
    CBasicMagnetoSwitch gauge;
    subsystem.value = 2;
    connectAndRead(gauge, kMagneto);
    EXPECT_EQ(drawnFrame(gauge, 0), 0);
    subsystem.value = 3;
    EXPECT_EQ(drawnFrame(gauge, 0), 0);
    EXPECT_EQ(gauge.position, 2);  // another layer does not even poll
    EXPECT_EQ(drawnFrame(gauge), 4);
    subsystem.value = 1;
    EXPECT_EQ(drawnFrame(gauge), 2);
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"right.wav", "left.wav"}));
}

// Five is the first position past the last frame, 4. Larger and negative values must not index the
// frame set either.
TEST_F(MagnetoTest, APositionTheFramesDoNotHoldDrawsNothing) {
    CBasicMagnetoSwitch gauge;
    connectAndRead(gauge, kMagneto);
    for (double v : {5.0, 9.0, -1.0, 2147483647.0}) {
        subsystem.value = v;
        EXPECT_EQ(drawnFrame(gauge), 0) << v;
    }
}

// ---- the battery switch ----

namespace {

// There is no common group here: each half has its own, given by the tags altt and batt.
const char* const kMaster = "<bmap>\nmaster.pbg\n<altt>\nALTR\n<batt>\nBATT\n<sfxu>\nup.wav\n<sfxd>\ndown.wav\n";

}  // namespace

// The drawn result is 1 + alternator + 2 x battery: both on gives 4, the battery alone 3, both off
// 1. A click sends only to the halves that change, and one that turns both on still plays a single
// sound.
TEST_F(MagnetoTest, TheMasterSwitchTurnsItsHalvesAsTheClickSays) {
    CValueTestSubsystem alternator("ALTR"), battery("BATT");
    vehicle.below = {&alternator, &battery};
    CBasicBatterySwitch gauge;
    connectAndRead(gauge, kMaster);
    EXPECT_EQ(drawnFrame(gauge), 1);
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 13, 1, &target), 0);  // upper left: both on
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(alternator.sent, std::vector<double>{1});
    EXPECT_EQ(battery.sent, std::vector<double>{1});
    EXPECT_EQ(drawnFrame(gauge), 4);
    // The target may be null, since this switch never takes hold of the mouse.
    gauge.mouseDown(12, 14, 1, nullptr);  // lower left: the alternator off
    EXPECT_EQ(alternator.sent, (std::vector<double>{1, 0}));
    EXPECT_EQ(battery.sent, std::vector<double>{1});
    EXPECT_EQ(drawnFrame(gauge), 3);
    gauge.mouseDown(13, 14, 2, nullptr);  // lower right: the battery off
    gauge.mouseDown(13, 14, 2, nullptr);  // already off: nothing
    EXPECT_EQ(battery.sent, (std::vector<double>{1, 0}));
    EXPECT_EQ(drawnFrame(gauge), 1);
    gauge.mouseDown(15, 10, 1, nullptr);  // upper right: the battery alone on
    EXPECT_EQ(battery.sent, (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(alternator.sent.size(), 2u);
    EXPECT_EQ(drawnFrame(gauge), 3);
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"up.wav", "down.wav", "down.wav", "up.wav"}));
}

TEST_F(MagnetoTest, EveryLayerOfTheMasterSwitchPollsButOnlyItsOwnDraws) {
    CValueTestSubsystem alternator("ALTR"), battery("BATT");
    vehicle.below = {&alternator, &battery};
    CBasicBatterySwitch gauge;
    connectAndRead(gauge, kMaster);
    // Counted after reading, because connecting may already have asked; the draw must then add
    // exactly one question.
    const int asked = battery.asked;
    battery.value = 1;
    EXPECT_EQ(drawnFrame(gauge, 0), 0);
    EXPECT_EQ(battery.asked, asked + 1);
    EXPECT_EQ(gauge.position, 2);
    EXPECT_EQ(drawnFrame(gauge, 1), 3);
}

// Both tags keep their default NONE, so clicking and drawing leave the fixture's subsystem
// unasked, and both states stay 0, which is frame 0.
TEST_F(MagnetoTest, AMasterSwitchOfNothingAsksNothingAndShowsItsFirstFrame) {
    CBasicBatterySwitch gauge;
    connectAndRead(gauge, "<bmap>\nmaster.pbg\n");
    gauge.mouseDown(11, 11, 1, nullptr);
    EXPECT_EQ(subsystem.asked, 0);
    EXPECT_EQ(drawnFrame(gauge), 1);
}

// States 2 and 1 add up to 2 + 2 x 1 = 4, one past the last frame and the last of the four state
// strings. With both at the largest integer the sum no longer fits 32 bits, and must still not
// select a frame.
TEST_F(MagnetoTest, StatesOtherThanOnAndOffDrawNothing) {
    CValueTestSubsystem alternator("ALTR", 2), battery("BATT", 1);
    vehicle.below = {&alternator, &battery};
    CBasicBatterySwitch gauge;
    connectAndRead(gauge, kMaster + std::string("<sstr>\n4\na\nb\nc\nd\n"));
    EXPECT_EQ(drawnFrame(gauge), 0);
    alternator.value = 2147483647.0;
    battery.value = 2147483647.0;
    EXPECT_EQ(drawnFrame(gauge), 0);
    HelpLinesOf<CBasicBatterySwitch> help;
    connectAndRead(help, kMaster + std::string("<help>\nMaster\n<sstr>\n4\na\nb\nc\nd\n"));
    help.showHelp(11, 11);
    EXPECT_EQ(help.lines[0], "Master");
}

// ---- the switch pair ----

namespace {

// Areas relative to the gauge: the first switch on the left column, the second on the right.
const char* const kPair =
    "<bmap>\nmaster.pbg\n<help>\nLights\n<sstr>\n4\nboth off\nfirst on\nsecond on\nboth on\n"
    "<s1ms>\n<bgno>\n<grou>\nNAVL\n<endo>\n<s2ms>\n<bgno>\n<grou>\nSTRB\n<endo>\n"
    "<s1on>\n<bgno>\n<rect>\n0\n0\n2\n2\n<help>\nNav on\n<endo>\n"
    "<s1of>\n<bgno>\n<rect>\n0\n3\n2\n5\n<help>\nNav off\n<endo>\n"
    "<s2on>\n<bgno>\n<rect>\n3\n0\n5\n2\n<help>\nStrobe on\n<endo>\n"
    "<s2of>\n<bgno>\n<rect>\n3\n3\n5\n5\n<endo>\n";

}  // namespace

// The start is 1 + 2 x 0 = position 1. The first click asks for the state already there and sends
// nothing; the next two turn the second switch on and the first off, giving position 0 + 2 x 1 =
// 2, drawn as 3.
TEST_F(MagnetoTest, EachSwitchOfAPairTurnsOnlyWhenItIsNotThereAlready) {
    CValueTestSubsystem nav("NAVL", 1), strobe("STRB");
    vehicle.below = {&nav, &strobe};
    CSwitchPairGauge gauge;
    connectAndRead(gauge, kPair);
    EXPECT_EQ(gauge.position, 1);
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, &target), 0);  // s1on with the first already on
    EXPECT_TRUE(nav.sent.empty());
    gauge.mouseDown(14, 11, 1, &target);  // s2on
    gauge.mouseDown(11, 14, 1, &target);  // s1of
    gauge.mouseDown(9, 9, 1, &target);    // outside every area
    EXPECT_EQ(strobe.sent, std::vector<double>{1});
    EXPECT_EQ(nav.sent, std::vector<double>{0});
    EXPECT_EQ(drawnFrame(gauge), 3);
}

// The second help line belongs to the area under the pointer and is empty both outside the areas
// and over the one without a help text. The third is the state string at the position, here 1 + 2
// x 1 = 3, "both on".
TEST_F(MagnetoTest, APairsHelpNamesTheAreaAndTheStateShown) {
    CValueTestSubsystem nav("NAVL", 1), strobe("STRB", 1);
    vehicle.below = {&nav, &strobe};
    HelpLinesOf<CSwitchPairGauge> gauge;
    connectAndRead(gauge, kPair);
    const struct {
        int x, y;
        const char* area;
    } cases[] = {{11, 11, "Nav on"}, {11, 14, "Nav off"}, {14, 11, "Strobe on"}, {14, 14, ""}, {30, 30, ""}};
    for (const auto& c : cases) {
        gauge.showHelp(c.x, c.y);
        EXPECT_EQ(gauge.lines, (std::vector<std::string>{"Lights", c.area, "both on", ""})) << c.x << "," << c.y;
    }
}

TEST_F(MagnetoTest, APairShowsTheCursorOfTheAreaUnderThePointer) {
    std::filesystem::create_directories("data");
    std::ofstream("data/paircur.csr") << "<bgno>\n<hots>\n1\n1\n<endo>\n";
    std::ofstream("data/halfup.csr") << "<bgno>\n<hots>\n2\n2\n<endo>\n";
    // The tag s2of appears twice in this text; the later block repeats the rectangle and adds the
    // cursor.
    CSwitchPairGauge gauge;
    connectAndRead(gauge, std::string(kPair) + "<csru>\nhalfup.csr\n" +
                              "<s2of>\n<bgno>\n<rect>\n3\n3\n5\n5\n<curs>\npaircur.csr\n<endo>\n");
    ASSERT_NE(gauge.areas[CSwitchPairGauge::kSecondOff].cursor, nullptr);
    EXPECT_EQ(gauge.setCursor(14, 14), 1);
    EXPECT_EQ(CMouseInputDevice::currentCursor, gauge.areas[CSwitchPairGauge::kSecondOff].cursor);
    EXPECT_EQ(gauge.setCursor(11, 11), 0);  // an area without a cursor answers for itself
    // The column lies outside the gauge, yet row 10 still counts as the upper half, so the up
    // cursor is chosen.
    EXPECT_EQ(gauge.setCursor(30, 10), 1);  // outside every area: the halves
    EXPECT_EQ(CMouseInputDevice::currentCursor, gauge.upCursor);
}
