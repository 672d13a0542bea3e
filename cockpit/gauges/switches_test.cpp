/*
 * Drives the four switch gauges through panel text, clicks, releases and draws, and checks the
 * values they send, the positions they take, the sounds they start and the pixels they leave. The
 * fixture writes the bitmap set to disk, then each of its tests reads a description into a gauge.
 * Tests that need a subsystem connect the gauge to a vehicle, whose test subsystem records what it
 * is sent and supplies the value the gauge follows. Drawing is part of the control path and not
 * just an observation, since a draw can poll the subsystem and move the switch. The last test
 * stands apart from the fixture and checks the class records alone.
 */
#include "cockpit/gauges/switches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/input/cursor.h"
#include "core/input/mouse.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "support/testing/fatal_testing.h"

namespace {

// Frames k of 4 x 4 pixels of palette index k + 1.
void writeSwitchFrames(const char* name, int count) {
    std::vector<pbmfiles::Rows> frames;
    // Starting at palette index 1 leaves 0 free to mean that nothing was drawn: frame 0 shows as
    // 1, frame 3 as 4.
    for (int k = 0; k < count; ++k) frames.push_back(pbmfiles::solid(4, 4, k + 1));
    pbmfiles::writePbg(std::string("art/") + name, frames);
}

// A gauge at (10, 10) of 4 x 4 pixels (halves: rows 10..12 upper, 13..14 lower).
std::string switchText(const std::string& body) {
    // The body lands between the bitmap name and the closing tag, so it must consist of whole
    // lines, each with its own newline.
    return "<bgno>\n<size>\n10\n10\n4\n4\n<bmap>\nswitch.pbg\n" + body + "<endo>\n";
}

// One row on either side of row 12, the middle at 10 + 4 / 2, which itself still counts as upper.
constexpr int kUpperY = 11, kLowerY = 13;

// Member order matters here: the vehicle keeps the subsystem's address in `below`, and as the
// later member it is destroyed first. Tests that need other subsystems replace the list with their
// own.
class SwitchTest : public ::testing::Test {
protected:
    SwitchTest() {
        // The file must exist before a gauge reads its description. Four frames make 3 the highest
        // index that draws.
        writeSwitchFrames("switch.pbg", 4);
        vehicle.below.push_back(&subsystem);
    }
    // The palette index drawn at the gauge's place, 0 for nothing.
    template <class Gauge>
    int drawnFrame(Gauge& gauge) {
        // A new frame for each call keeps an earlier draw from being read back. The call has side
        // effects on the gauge: drawNeedles may ask the subsystem, change the position and start a
        // sound, so the number and order of calls matter in the tests.
        MappedFrame frame(32, 32, 8);
        setClipWindow(0, 0, 31, 31);
        gauge.drawNeedles();
        return static_cast<int>(frame.pixel(11, 11));
    }
    template <class Gauge>
    void connectAndRead(Gauge& gauge, const std::string& body) {
        // The message has to be read before connect can find its responder, and update then takes
        // the subsystem's value, so the gauge starts at the subsystem's position without a draw.
        readPanelObject(gauge, switchText(body));
        gauge.connect(&vehicle, nullptr);
        gauge.update();
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    CGaugeSoundRecorder sounds;
    CValueTestSubsystem subsystem{"mstr"};
    CGaugeTestVehicle vehicle;
};

}  // namespace

// ---- the simple switch ----

TEST_F(SwitchTest, ADefaultSwitchSendsOneFromItsUpperHalfAndZeroFromItsLower) {
    CSimpleSwitchGauge gauge;
    connectAndRead(gauge, "<conn>\nmstr\n");
    EXPECT_EQ(drawnFrame(gauge), 1);

    CEventHandler* target = nullptr;
    // A switch without a spring needs no release, so it returns 0 and leaves the target alone.
    EXPECT_EQ(gauge.mouseDown(11, kUpperY, 1, &target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(subsystem.sent, std::vector<double>{1});
    EXPECT_EQ(drawnFrame(gauge), 2);

    gauge.mouseDown(11, kUpperY, 1, &target);  // already at the last position
    EXPECT_EQ(subsystem.sent, std::vector<double>{1});

    gauge.mouseDown(11, kLowerY, 1, &target);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1, 0}));
    EXPECT_EQ(drawnFrame(gauge), 1);
}

// Without a subsystem the switch moves itself. Three states, starting in the middle.
TEST_F(SwitchTest, TheHalfDividesAsIntegersAndTheOrderChoosesTheDirection) {
    // The sound belongs to the half clicked and not to the direction moved: with order 0 the upper
    // half steps from 1 down to 0 and still plays up.wav. At an end the click neither moves nor
    // sounds.
    const struct {
        const char* body;
        int x, y, position;
        const char* sound;
    } cases[] = {
        {"", 11, 12, 2, "up.wav"},  // row 12 is the middle: still the upper half
        {"", 11, 13, 0, "down.wav"},
        {"<ordr>\n0\n", 11, 12, 0, "up.wav"},
        {"<ordr>\n0\n", 11, 13, 2, "down.wav"},
        {"<orie>\n2\n", 12, 14, 2, "up.wav"},  // column 12 is the middle: still the left half
        {"<orie>\n2\n", 13, 10, 0, "down.wav"},
        {"<orie>\n3\n", 13, 14, 2, "up.wav"},  // neither orientation: all upper half
        {"<indx>\n2\n", 11, 11, 2, nullptr},   // at the last position already
        {"<indx>\n0\n", 11, 14, 0, nullptr},
    };
    for (const auto& c : cases) {
        CSimpleSwitchGauge gauge;
        // The case's body comes after the common tags, so its own <indx> replaces the starting
        // position 1.
        readPanelObject(gauge, switchText(std::string("<stat>\n3\n10\n20\n30\n<indx>\n1\n<sfxu>\nup.wav\n<sfxd>\ndown.wav\n") + c.body));
        gauge.connect(&vehicle, nullptr);
        sounds.started.clear();
        gauge.mouseDown(c.x, c.y, 1, nullptr);
        EXPECT_EQ(gauge.position, c.position) << c.body << c.x << "," << c.y;
        EXPECT_EQ(sounds.started, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{}) << c.body;
    }
}

// Only the sound is held back; the switch still moves to position 1.
TEST_F(SwitchTest, ASoundAlreadyPlayingIsNotStartedAgain) {
    CSimpleSwitchGauge gauge;
    readPanelObject(gauge, switchText("<sfxu>\nclick.wav\n"));
    gauge.connect(&vehicle, nullptr);
    sounds.playing = "click.wav";
    gauge.mouseDown(11, kUpperY, 1, nullptr);
    EXPECT_EQ(gauge.position, 1);
    EXPECT_TRUE(sounds.started.empty());
}

TEST_F(SwitchTest, AValueItSentItselfSkipsTheNextDrawsPoll) {
    CSimpleSwitchGauge gauge;
    connectAndRead(gauge, "<conn>\nmstr\n");
    gauge.mouseDown(11, kUpperY, 1, nullptr);
    subsystem.value = 0;  // the subsystem moves back before the frame is drawn
    // Counted after the click, so that only questions from the two draws are measured. The first
    // draw shows position 1 without asking; it also ends the exemption, so the second asks once,
    // gets 0 and shows frame 0.
    const int asked = subsystem.asked;
    EXPECT_EQ(drawnFrame(gauge), 2);
    EXPECT_EQ(subsystem.asked, asked);
    EXPECT_EQ(drawnFrame(gauge), 1);
    EXPECT_EQ(subsystem.asked, asked + 1);
}

// The resting value is that of the state next to the sprung end: from the last of three states, 2,
// back to 1, and from the first, 0, also to 1. With both flags set, the end reached by the click
// decides.
TEST_F(SwitchTest, SpringLoadedSwitchesSendTheirRestingValueOnRelease) {
    const struct {
        const char* flags;
        int start, clickY, sentOnClick, sentOnRelease;
    } cases[] = {
        {"<mmnt>\n", 1, kUpperY, 2, 1},
        {"<mntO>\n", 1, kLowerY, 0, 1},
        {"<mmnt>\n<mntO>\n", 1, kLowerY, 0, 1},
    };
    for (const auto& c : cases) {
        CValueTestSubsystem three("mstr", c.start);
        vehicle.below = {&three};
        CSimpleSwitchGauge gauge;
        connectAndRead(gauge, std::string("<conn>\nmstr\n<stat>\n3\n0\n1\n2\n") + c.flags);
        ASSERT_EQ(gauge.position, c.start);
        CEventHandler* target = nullptr;
        // A spring-loaded switch returns 1 and names itself as the target, because it has to
        // receive the release.
        EXPECT_EQ(gauge.mouseDown(11, c.clickY, 1, &target), 1) << c.flags;
        EXPECT_EQ(target, &gauge);
        EXPECT_EQ(gauge.mouseUp(11, c.clickY, 1), 0);
        EXPECT_EQ(three.sent, (std::vector<double>{double(c.sentOnClick), double(c.sentOnRelease)})) << c.flags;
    }
}

TEST_F(SwitchTest, WithoutASubsystemASpringLoadedSwitchComesBackItself) {
    CSimpleSwitchGauge gauge;
    readPanelObject(gauge, switchText("<stat>\n3\n0\n1\n2\n<indx>\n1\n<mmnt>\n"));
    gauge.mouseDown(11, kUpperY, 1, nullptr);
    EXPECT_EQ(gauge.position, 2);
    gauge.mouseUp(11, kUpperY, 1);
    EXPECT_EQ(gauge.position, 1);
}

// No draw or update runs between the clicks, so the second can send 2 only if the first has
// already moved the position to 1.
TEST_F(SwitchTest, TwoClicksInOneFrameStepTwice) {
    CSimpleSwitchGauge gauge;
    connectAndRead(gauge, "<conn>\nmstr\n<stat>\n3\n0\n1\n2\n");
    gauge.mouseDown(11, kUpperY, 1, nullptr);
    gauge.mouseDown(11, kUpperY, 1, nullptr);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1, 2}));
    EXPECT_EQ(gauge.position, 2);
}

// Sound and position are decided separately. Going from 1 to 5 is a rise and on to -5 a fall, yet
// neither equals a state, so position 1 and its frame stay. The list holds exactly two sounds, so
// taking the first value, 1, starts none.
TEST_F(SwitchTest, AValueOfNoStateKeepsThePositionButStillSoundsItsDirection) {
    CSimpleSwitchGauge gauge;
    subsystem.value = 1;
    connectAndRead(gauge, "<conn>\nmstr\n<stat>\n3\n0\n1\n2\n<sfxu>\nup.wav\n<sfxd>\ndown.wav\n");
    ASSERT_EQ(gauge.position, 1);
    subsystem.value = 5;
    EXPECT_EQ(drawnFrame(gauge), 2);
    subsystem.value = -5;
    EXPECT_EQ(drawnFrame(gauge), 2);
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"up.wav", "down.wav"}));
}

// Surplus entries must still be consumed, or the next tag would be looked for among them. Of 12
// values the first 8 are kept, and <indx> after the 9 texts is still read as 3.
TEST_F(SwitchTest, CountsAboveTheLimitAreCutAndTheRestOfTheDescriptionStillReads) {
    CSimpleSwitchGauge gauge;
    readPanelObject(gauge, switchText("<stat>\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n"
                                      "<sstr>\n9\na\nb\nc\nd\ne\nf\ng\nh\ni\n<indx>\n3\n"));
    EXPECT_EQ(gauge.stateCount, 8);
    EXPECT_EQ(gauge.stateValues[7], 7);
    EXPECT_STREQ(gauge.stateTexts[7].text(), "h");
    EXPECT_EQ(gauge.position, 3);

    CTurnSwitchGauge turn;
    std::string values;
    // Entry i holds 2 * i, so the last one kept, number 31, must be 62.
    for (int i = 0; i < 40; ++i) values += std::to_string(i * 2) + "\n";
    readPanelObject(turn, switchText("<stat>\n40\n" + values + "<sfxr>\nright.wav\n"));
    EXPECT_EQ(turn.stateCount, 32);
    EXPECT_EQ(turn.stateValues[31], 62);
    EXPECT_STREQ(turn.rightSound.text(), "right.wav");
}

TEST_F(SwitchTest, ArrayAndCountTagsAreObsoleteInSimpleSwitchesOnly) {
    for (const std::string tag : {"arry", "nums"}) {
        CSimpleSwitchGauge simple;
        EXPECT_FATAL(readPanelObject(simple, switchText("<" + tag + ">\n2\n")),
                     "CSimpleSwitchGauge: the panel tag <" + tag + "> is obsolete");
        CSimpleFloatSwitchGauge floating;
        EXPECT_FATAL(readPanelObject(floating, switchText("<" + tag + ">\n2\n")),
                     "CSimpleFloatSwitchGauge: the panel tag <" + tag + "> is obsolete");
    }
    CDualSwitchGauge dual;
    readPanelObject(dual, switchText("<nums>\n4\n"));
    EXPECT_EQ(dual.positionCount, 4);
}

// A starting position that the frames do not hold draws nothing, as long as no value of a
// state moves the switch elsewhere.
TEST_F(SwitchTest, AStartingPositionOutOfRangeDrawsNothing) {
    // The position is kept as read, not clamped: with four frames, index 4 is already one past the
    // end. No subsystem is connected, so a poll cannot replace it.
    const struct {
        int index, drawn;
    } cases[] = {{1, 2}, {3, 4}, {4, 0}, {9, 0}, {-1, 0}};
    for (const auto& c : cases) {
        CSimpleSwitchGauge gauge;
        readPanelObject(gauge, switchText("<stat>\n4\n10\n20\n30\n40\n<indx>\n" + std::to_string(c.index) + "\n"));
        EXPECT_EQ(drawnFrame(gauge), c.drawn) << c.index;
        EXPECT_EQ(gauge.position, c.index);
        // These two calls have no expected result; they check that help and a click cope with such
        // a position, including 9 and -1, which lie outside the eight-entry state arrays.
        gauge.showHelp(0, 0);
        gauge.mouseDown(11, kUpperY, 1, nullptr);
    }
}

TEST_F(SwitchTest, EachHalfShowsItsOwnCursor) {
    std::filesystem::create_directories("data");
    // Each stream is a temporary, closed at the end of its statement, so the files are complete
    // before a gauge reads them.
    std::ofstream("data/swup.csr") << "<bgno>\n<hots>\n1\n1\n<endo>\n";
    std::ofstream("data/swdown.csr") << "<bgno>\n<hots>\n2\n2\n<endo>\n";
    const struct {
        const char* body;
        int x, y;
        bool down;
    } cases[] = {
        {"", 11, 12, false},           {"", 11, 13, true},
        {"<orie>\n2\n", 13, 10, true}, {"<orie>\n3\n", 13, 10, true},  // every orientation but 1 is left and right
        {"<orie>\n3\n", 12, 14, false},
    };
    for (const auto& c : cases) {
        CSimpleSwitchGauge gauge;
        readPanelObject(gauge, switchText(std::string("<csru>\nswup.csr\n<csrd>\nswdown.csr\n") + c.body));
        ASSERT_NE(gauge.upCursor, nullptr);
        ASSERT_NE(gauge.downCursor, nullptr);
        EXPECT_EQ(gauge.setCursor(c.x, c.y), 1);
        EXPECT_EQ(CMouseInputDevice::currentCursor, c.down ? gauge.downCursor : gauge.upCursor) << c.body << c.x;
    }
    // With no cursor named there is nothing to show, and 0 reports that.
    CSimpleSwitchGauge bare;
    readPanelObject(bare, switchText(""));
    EXPECT_EQ(bare.setCursor(11, 11), 0);
}

// ---- the float switch ----

TEST_F(SwitchTest, AFloatSwitchComparesItsStatesExactly) {
    // 0.5 has an exact binary form, so the float state widened to double equals the subsystem's
    // value. 0.5000001 equals no state and keeps whatever position is shown, 1 the first time and
    // 0 the last; the nearest state is not chosen.
    CSimpleFloatSwitchGauge gauge;
    connectAndRead(gauge, "<conn>\nmstr\n<stat>\n2\n0.0\n0.5\n");
    gauge.mouseDown(11, kUpperY, 1, nullptr);
    EXPECT_EQ(subsystem.sent, std::vector<double>{0.5});
    EXPECT_EQ(drawnFrame(gauge), 2);

    subsystem.value = 0.5000001;
    EXPECT_EQ(drawnFrame(gauge), 2);
    subsystem.value = 0.0;
    EXPECT_EQ(drawnFrame(gauge), 1);
    subsystem.value = 0.5000001;
    gauge.fetchValue();
    EXPECT_EQ(gauge.position, 0);
}

// Unlike the integer switch, an unconnected float switch does not move itself. The sprung one
// climbs 0.25, 0.75 in two clicks and returns to 0.25, the state before the last; it claims the
// mouse from the first click on, before reaching its last state.
TEST_F(SwitchTest, AFloatSwitchActsOnlyWhenConnectedAndSpringsOnlyFromItsLast) {
    CSimpleFloatSwitchGauge loose;
    readPanelObject(loose, switchText("<mntO>\n<indx>\n1\n"));  // neither is a float switch's tag
    EXPECT_EQ(loose.position, 0);
    EXPECT_EQ(loose.mouseDown(11, kUpperY, 1, nullptr), 0);
    EXPECT_EQ(loose.position, 0);

    CSimpleFloatSwitchGauge spring;
    connectAndRead(spring, "<conn>\nmstr\n<stat>\n3\n0\n0.25\n0.75\n<mmnt>\n");
    CEventHandler* target = nullptr;
    EXPECT_EQ(spring.mouseDown(11, kUpperY, 1, &target), 1);
    EXPECT_EQ(target, &spring);
    spring.mouseDown(11, kUpperY, 1, &target);
    spring.mouseUp(11, kUpperY, 1);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{0.25, 0.75, 0.25}));
}

// ---- the turn switch ----

TEST_F(SwitchTest, ATurnSwitchStepsWithTheButtonsAndResendsAtItsLimits) {
    // The subsystem's value is none of 5, 6, 7, so the switch begins at position 0. A click at a
    // limit sends the end value again, hence the leading 5 and the second 7, while button value 4
    // sends nothing.
    CTurnSwitchGauge gauge;
    connectAndRead(gauge, "<conn>\nmstr\n<stat>\n3\n5\n6\n7\n");
    EXPECT_EQ(gauge.mouseDown(11, 11, 1, nullptr), 0);  // left at position 0
    EXPECT_EQ(gauge.mouseDown(11, 11, 2, nullptr), 0);
    EXPECT_EQ(gauge.mouseDown(11, 11, 2, nullptr), 0);
    EXPECT_EQ(gauge.mouseDown(11, 11, 2, nullptr), 0);  // right at the last
    EXPECT_EQ(gauge.mouseDown(11, 11, 4, nullptr), 0);  // neither button
    EXPECT_EQ(subsystem.sent, (std::vector<double>{5, 6, 7, 7}));
    EXPECT_EQ(gauge.mouseDrag(11, 11, 1), 0);  // a drag repeats the click
    EXPECT_EQ(subsystem.sent.back(), 6);
}

// Here a value of no state, 9, leaves both position and sound alone, where the simple switch would
// still sound the direction.
TEST_F(SwitchTest, ATurnSwitchFollowsItsSubsystemWithTheSoundOfTheTurn) {
    CTurnSwitchGauge gauge;
    connectAndRead(gauge, "<conn>\nmstr\n<stat>\n3\n5\n6\n7\n<sfxl>\nleft.wav\n<sfxr>\nright.wav\n");
    subsystem.value = 7;
    EXPECT_EQ(drawnFrame(gauge), 3);
    subsystem.value = 6;
    EXPECT_EQ(drawnFrame(gauge), 2);
    subsystem.value = 9;
    EXPECT_EQ(drawnFrame(gauge), 2);
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"right.wav", "left.wav"}));
}

// ---- the dual switch ----

namespace {

// The first block fills the message for position 0, the second the one for the last position, each
// addressed to its own subsystem.
const char* const kDualMessages =
    "<usrl>\n<bgno>\n<grou>\nlndA\n<endo>\n<usrd>\n<bgno>\n<grou>\nlndB\n<endo>\n";

}  // namespace

// Without <dflt> the start is 0, or 1, the middle of three positions, when spring-loaded. A
// default given before <mmnt> is kept.
TEST_F(SwitchTest, ADualSwitchStartsAtItsDefault) {
    const struct {
        const char* body;
        int position;
    } cases[] = {{"", 0}, {"<mmnt>\n", 1}, {"<dflt>\n2\n<mmnt>\n", 2}, {"<dflt>\n2\n", 2}};
    for (const auto& c : cases) {
        CDualSwitchGauge gauge;
        readPanelObject(gauge, switchText(c.body));
        EXPECT_EQ(gauge.position, c.position) << c.body;
    }
}

// A click goes straight to the end of its half and turns the other end off only if it is on.
// Dragging and releasing skip that check: the drag sends B another 1, and the release sends 0 to
// both, though A was off already.
TEST_F(SwitchTest, ADualSwitchTurnsOneEndOnAtATime) {
    CValueTestSubsystem a("lndA"), b("lndB");
    vehicle.below = {&a, &b};
    CDualSwitchGauge gauge;
    connectAndRead(gauge, std::string(kDualMessages) + "<mmnt>\n<sfxu>\nonA.wav\n<sfxd>\nonB.wav\n");
    ASSERT_EQ(gauge.position, 1);

    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, kLowerY, 1, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(gauge.position, 2);
    EXPECT_TRUE(a.sent.empty());  // already off
    EXPECT_EQ(b.sent, std::vector<double>{1});
    EXPECT_EQ(gauge.mouseDragEntry(11, kLowerY, 1), 1);
    EXPECT_EQ(b.sent, (std::vector<double>{1, 1}));

    gauge.mouseUp(11, kLowerY, 1);
    EXPECT_EQ(gauge.position, 1);
    EXPECT_EQ(a.sent, std::vector<double>{0});
    EXPECT_EQ(b.sent, (std::vector<double>{1, 1, 0}));

    gauge.mouseDown(11, kUpperY, 1, nullptr);
    EXPECT_EQ(gauge.position, 0);
    EXPECT_EQ(a.sent, (std::vector<double>{0, 1}));
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"onB.wav", "onA.wav"}));

    // The subsystems never move the switch; a value turning on sounds its end.
    sounds.started.clear();
    // Update first brings the gauge level with the subsystems, so that what follows counts as a
    // change. Both falling to 0 is silent, then B rising to 1 sounds once. The frame is still that
    // of position 0, although A is now off.
    gauge.update();
    a.value = 0;
    b.value = 0;
    gauge.pollValue(0);
    b.value = 1;
    EXPECT_EQ(drawnFrame(gauge), 1);
    EXPECT_EQ(sounds.started, std::vector<std::string>{"onB.wav"});
}

// ---- records ----

TEST(SwitchRecords, EachSwitchNamesItsClassAndTagOnTheGauge) {
    CSimpleSwitchGauge simple;
    CSimpleFloatSwitchGauge floating;
    CTurnSwitchGauge turn;
    CDualSwitchGauge dual;
    const struct {
        CGauge* gauge;
        const char* name;
        const char* tag;
    } cases[] = {{&simple, "CSimpleSwitchGauge", "swit"},
                 {&floating, "CSimpleFloatSwitchGauge", "fswi"},
                 {&turn, "CTurnSwitchGauge", "tswi"},
                 {&dual, "CDualSwitchGauge", "dswi"}};
    for (const auto& c : cases) {
        StringSB name;
        c.gauge->className(name);
        EXPECT_STREQ(name.text(), c.name);
        // Four characters of the tag and the terminator that the string comparison needs.
        char tag[5];
        c.gauge->classSignature(tag);
        EXPECT_STREQ(tag, c.tag);
        EXPECT_EQ(c.gauge->classInfo()->parent, &CGauge::classRecord);
        // The creator hands over a new object, owned here so that it is deleted after the cast has
        // shown it to be a gauge.
        std::unique_ptr<CStreamableObject> made(c.gauge->classInfo()->creator());
        EXPECT_NE(dynamic_cast<CGauge*>(made.get()), nullptr);
    }
}
