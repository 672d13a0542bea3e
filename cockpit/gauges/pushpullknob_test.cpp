/*
 * Builds gauges from tag text, connects them to subsystems that record what they are sent, and
 * checks the values sent, the frame drawn or the help lines. The fixture's subsystem holds the
 * value the two share: a test sets it for the gauge to show, and a click or held button changes it
 * for the next step or poll. Mouse positions are panel coordinates, so a gauge whose top is at 10
 * sees a click at height 35 as 25 pixels down. Art has to be written before the description that
 * names it is read.
 */
#include "cockpit/gauges/pushpullknob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/base/framestep.h"
#include "core/flight/airplane.h"
#include "core/subsystems/enginecontrol.h"
#include "core/subsystems/flapcontrol.h"
#include "engine/testing/pbm_files.h"

namespace {

// The frame step and the automatic mixture are the program's; a test puts them back.
class ScopedKnobGlobals {
public:
    // Saves both globals when the fixture is built. GoogleTest builds a new fixture for each test,
    // so a change of the frame step or mixture cannot reach the next one, even when an ASSERT
    // leaves the test early.
    ScopedKnobGlobals() : step_(frameStep), mixture_(autoMixture) {}
    ~ScopedKnobGlobals() {
        frameStep = step_;
        autoMixture = mixture_;
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    ScopedKnobGlobals(const ScopedKnobGlobals&) = delete;
    ScopedKnobGlobals& operator=(const ScopedKnobGlobals&) = delete;

private:
    std::int32_t step_;
    int mixture_;
};

// Knobs at (10, 10) of 4 x 100 pixels.
class KnobTest : public ControlGaugeTest {
protected:
    // The rectangle covers panel heights 10 to 110, so x = 11 in the mouse calls lies inside it.
    KnobTest() : ControlGaugeTest("thro", "10\n10\n4\n100\n") {}

    ScopedKnobGlobals globals;
};

}  // namespace

// ---- the turn knob ----

TEST_F(KnobTest, ATurnKnobOfTenFramesShowsTheFrameOfItsValue) {
    ScopedGaugeArt::writeNeedleFrames("turn", 10, 4);
    CTurnKnobGauge gauge;
    connectAndRead(gauge, "<conn>\nthro\n<bmap>\nturn.pbg\n");
    // The value is scaled by the frame count and truncated: 0.11 times 10 is 1.1, frame 1, where
    // scaling by 9 would give 0.99 and frame 0. A value of 1.0 comes to 10 and is held to the last
    // frame, 9. NAN needs a case of its own, since converting it to an integer is undefined in
    // C++.
    const struct {
        double value;
        int frame;
    } cases[] = {{0.0, 0}, {0.05, 0}, {0.11, 1}, {1.0, 9}, {-3.0, 0}, {7.0, 9}, {NAN, 0}};
    for (const auto& c : cases) {
        subsystem.value = c.value;
        // Frame n is expected as n + 1, which leaves 0 to mean that nothing was drawn.
        EXPECT_EQ(drawnFrame(gauge), c.frame + 1) << c.value;
    }
}

TEST_F(KnobTest, AHeldTurnKnobStepsEveryEighthOfASecondWithinItsLimits) {
    CTurnKnobGauge gauge;
    subsystem.value = 0.95;
    connectAndRead(gauge, "<conn>\nthro\n<decr>\n-0.25\n");
    // 65,536 / 60 is 1,092 units a frame. The held time passes the interval of 8,192 at the eighth
    // drag (8,736) and again at the sixteenth, so 18 drags give two steps; a third would need more
    // than 24,576 units and only 19,656 go by.
    frameStep = 0x10000 / 60;
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge.mouseDown(11, 11, 2, &target), 1);
    EXPECT_EQ(target, &gauge);
    for (int frame = 0; frame < 18; ++frame) EXPECT_EQ(gauge.mouseDrag(11, 11, 2), 1);  // 0.3 s
    // 0.95 plus the default increment of 0.1 is held to 1.0. The second step is sent too, although
    // it no longer changes the value.
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(gauge.mouseUp(11, 11, 2), 0);

    subsystem.sent.clear();
    // The left button adds the decrement, which is negative in the file: from the 1.0 reached
    // above to 0.75, then 0.5.
    for (int frame = 0; frame < 18; ++frame) gauge.mouseDrag(11, 11, 1);
    ASSERT_EQ(subsystem.sent.size(), 2u);
    EXPECT_NEAR(subsystem.sent[0], 0.75, 1e-6);
    EXPECT_NEAR(subsystem.sent[1], 0.5, 1e-6);
}

TEST_F(KnobTest, ATurnKnobNobodyAnswersDrawsNothingAndSendsNothing) {
    ScopedGaugeArt::writeNeedleFrames("turn", 10, 4);
    CTurnKnobGauge gauge;
    connectAndRead(gauge, "<conn>\nnone\n<bmap>\nturn.pbg\n");
    // Twice the step interval, so a single drag is long enough for a step, and the missing
    // responder is what keeps it from being sent.
    frameStep = 0x4000;
    gauge.mouseDown(11, 11, 2, nullptr);
    gauge.mouseDrag(11, 11, 2);
    EXPECT_EQ(drawnFrame(gauge), 0);
    EXPECT_TRUE(subsystem.sent.empty());
}

TEST_F(KnobTest, TheTurnKnobsAndSlidersHelpShowTheirPercentage) {
    // 0.379 tells the two roundings apart: the turn knob truncates to 37%, the slider rounds to
    // 38%.
    subsystem.value = 0.379;
    HelpLinesOf<CTurnKnobGauge> turn;
    connectAndRead(turn, "<conn>\nthro\n<help>\nPanel light\n");
    turn.showHelp(11, 11);
    EXPECT_EQ(turn.lines, (std::vector<std::string>{"Panel light", "37%", "", ""}));

    HelpLinesOf<CVerticalSliderGauge> slider;
    // Reversed limits still show the value itself, 38% and not 62%. With limits other than 0 and 1
    // in either order, as in the next slider, the percentage line stays empty.
    connectAndRead(slider, "<conn>\nthro\n<help>\nTrim\n<lowv>\n1\n<high>\n0\n");
    slider.showHelp(11, 11);
    EXPECT_EQ(slider.lines, (std::vector<std::string>{"Trim", "38%", "", ""}));
    HelpLinesOf<CVerticalSliderGauge> scaled;
    connectAndRead(scaled, "<conn>\nthro\n<help>\nTrim\n<high>\n5\n");
    scaled.showHelp(11, 11);
    EXPECT_EQ(scaled.lines[1], "");

    HelpLinesOf<CTurnKnobGauge> loose;
    connectAndRead(loose, "<conn>\nnone\n<help>\nPanel light\n");
    loose.showHelp(11, 11);
    EXPECT_EQ(loose.lines[1], "");
}

// ---- the push-pull knob ----

TEST_F(KnobTest, APushPullKnobTakesItsValueFromTheClickBetweenItsLines) {
    CPushPullKnobGauge gauge;
    // The lines are read relative to the gauge's top and kept as panel heights: 0 and 100 become
    // 10 and 110.
    connectAndRead(gauge, "<conn>\nthro\n<ytop>\n0\n<ybtm>\n100\n");
    ASSERT_EQ(gauge.topLine, 10);
    ASSERT_EQ(gauge.bottomLine, 110);
    // The top line gives the high value: a click at 35 gives (110 - 35) / 100 = 0.75. Clicks at 5
    // and 200 lie outside the lines and are held to the nearer end.
    for (int py : {60, 5, 200, 10, 110, 35}) {
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge.mouseDown(11, py, 1, &target), 1);
        EXPECT_EQ(target, &gauge);
    }
    EXPECT_EQ(subsystem.sent, (std::vector<double>{0.5, 1.0, 0.0, 1.0, 0.0, 0.75}));
}

TEST_F(KnobTest, UnsetLinesBecomeTheTopAndTheFrameOrGaugeHeight) {
    ScopedGaugeArt::writeNeedleFrames("knob", 3, 30);
    // A negative line counts as unset, like the default of -1. An unset bottom is measured from
    // the gauge's top and not from the top line: in the last case it is 10 + 30 = 40, not 15 + 30.
    const struct {
        const char* body;
        int top, bottom;
    } cases[] = {
        {"", 10, 110},
        {"<bmap>\nknob.pbg\n", 10, 40},
        {"<bmap>\nknob.pbg\n<ytop>\n5\n<ybtm>\n-4\n", 15, 40},
    };
    for (const auto& c : cases) {
        CPushPullKnobGauge gauge;
        readPanelObject(gauge, describe(c.body));
        EXPECT_EQ(gauge.topLine, c.top) << c.body;
        EXPECT_EQ(gauge.bottomLine, c.bottom) << c.body;
    }
}

// Two lines on one height leave no travel: a click on them gives the high value, not a
// division by nothing.
TEST_F(KnobTest, LinesOnOneHeightGiveTheHighValueAtThem) {
    CPushPullKnobGauge gauge;
    connectAndRead(gauge, "<conn>\nthro\n<ytop>\n40\n<ybtm>\n40\n<lowv>\n0.2\n<high>\n0.8\n");
    // Both lines lie at panel height 50, so only the click at 51 is below them and gives the low
    // value.
    for (int py : {50, 49, 51}) gauge.mouseDown(11, py, 1, nullptr);
    ASSERT_EQ(subsystem.sent.size(), 3u);
    EXPECT_NEAR(subsystem.sent[0], 0.8, 1e-6);
    EXPECT_NEAR(subsystem.sent[1], 0.8, 1e-6);
    EXPECT_NEAR(subsystem.sent[2], 0.2, 1e-6);
}

namespace {

// The band count comes first, then low, high, value and label for each band. Pixels 0 to 49 give
// 0.0 and 50 to 99 give 1.0, so here the value grows downward, unlike a knob without a table.
const char* const kTwoBands = "<valu>\n2\n0\n49\n0.0\nLean\n50\n99\n1.0\nRich %.0f%%\n";

}  // namespace

TEST_F(KnobTest, ABandTableGivesTheValueOfTheBandClicked) {
    CPushPullKnobGauge gauge;
    connectAndRead(gauge, std::string("<conn>\nthro\n<ytop>\n0\n<ybtm>\n100\n") + kTwoBands);
    // Offsets from the top line are 99, 150, 20 and -10. A click beyond either line still takes
    // the value of the band at that end.
    for (int py : {10 + 99, 10 + 150, 10 + 20, 0}) gauge.mouseDown(11, py, 1, nullptr);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1.0, 1.0, 0.0, 0.0}));

    CPushPullKnobGauge gapped;
    // Offset 50 is between the default lines, 10 and 110, but past the only band, which ends at 9.
    connectAndRead(gapped, "<conn>\nthro\n<valu>\n1\n0\n9\n0.5\nLow\n");
    subsystem.sent.clear();
    CEventHandler* target = nullptr;
    EXPECT_EQ(gapped.mouseDown(11, 10 + 50, 1, &target), 1);  // in no band: nothing sent, still captured
    EXPECT_EQ(target, &gapped);
    EXPECT_TRUE(subsystem.sent.empty());
}

TEST_F(KnobTest, ASecondTableReplacesTheFirstAndACountTheFileCannotHoldIsRefused) {
    CPushPullKnobGauge gauge;
    readPanelObject(gauge, describe(std::string(kTwoBands) + "<valu>\n1\n0\n9\n0.5\nLow\n"));
    ASSERT_EQ(gauge.bands.size(), 1u);
    EXPECT_EQ(gauge.bands[0].value, 0.5f);

    CPushPullKnobGauge huge;
    // The description ends long before 1,000 bands. The earlier table has to survive the refusal,
    // and reading has to go on at the next tag, which the high value shows.
    readPanelObject(huge, describe(std::string(kTwoBands) + "<valu>\n1000\n0\n9\n0.5\nLow\n<high>\n0.5\n"));
    EXPECT_EQ(huge.bands.size(), 2u);
    EXPECT_EQ(huge.highValue, 0.5f);

    CPushPullKnobGauge negative;
    // A negative count gives no bands and must not stop the tags after it from being read.
    readPanelObject(negative, describe("<valu>\n-3\n<lowv>\n0.25\n"));
    EXPECT_TRUE(negative.bands.empty());
    EXPECT_EQ(negative.lowValue, 0.25f);
}

TEST_F(KnobTest, ALeftDragMovesTheLinkedKnobsTooARightOneOnlyThisKnob) {
    CValueTestSubsystem left("thrL"), right("thrR");
    // The linked subsystems are in place before the gauge connects, so that its links can find
    // their responders.
    vehicle.below = {&subsystem, &left, &right};
    CPushPullKnobGauge gauge;
    connectAndRead(gauge,
                   "<conn>\nthro\n<ytop>\n0\n<ybtm>\n100\n"
                   "<lnk1>\n<bgno>\n<grou>\nthrL\n<endo>\n<lnk3>\n<bgno>\n<grou>\nthrR\n<endo>\n");
    // Links 1 and 3 are read and 2 is left out: the count is of tags read, not the highest link
    // number, and a gap does not stop link 3 from being sent to.
    EXPECT_EQ(gauge.links.count, 2);
    EXPECT_EQ(gauge.mouseDrag(11, 60, 1), 1);
    gauge.mouseDrag(11, 35, 2);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{0.5, 0.75}));
    EXPECT_EQ(left.sent, std::vector<double>{0.5});
    EXPECT_EQ(right.sent, std::vector<double>{0.5});
}

TEST_F(KnobTest, APushPullKnobShowsTheFrameOfItsValueOrOfItsBand) {
    ScopedGaugeArt::writeNeedleFrames("knob", 5, 4);
    // Without a table the share is taken of the last frame's index: 0.999 times 4 is 3.996, frame
    // 3, and only 1.0 reaches frame 4. With a table the frame is the index of the band whose value
    // equals the knob's; 0.5 matches neither band and gives 2.
    const struct {
        const char* table;
        double value;
        int frame;
    } cases[] = {
        {"", 0.999, 3}, {"", 1.0, 4},        {"", 0.0, 0},        {"", -2.0, 0},
        {"", 40.0, 4},  {kTwoBands, 1.0, 1}, {kTwoBands, 0.0, 0}, {kTwoBands, 0.5, 2},  // no band: the entry count
    };
    for (const auto& c : cases) {
        subsystem.value = c.value;
        CPushPullKnobGauge gauge;
        connectAndRead(gauge, std::string("<conn>\nthro\n<bmap>\nknob.pbg\n") + c.table);
        EXPECT_EQ(drawnFrame(gauge), c.frame + 1) << c.table << c.value;
    }
}

// A band's label is a format for the percentage only when it takes that one double.
TEST_F(KnobTest, TheHelpShowsThePercentageOrTheBandsLabel) {
    // Reversed limits again show the value itself, 25%. The last three labels ask for arguments
    // that one double does not supply, so they are shown as plain text, with even the doubled
    // percent sign kept.
    const struct {
        const char* body;
        double value;
        const char* line;
    } cases[] = {
        {"", 0.25, "25%"},
        {"<lowv>\n1\n<high>\n0\n", 0.25, "25%"},
        {"<high>\n2\n", 0.25, ""},  // other limits: the gauge's own help
        {kTwoBands, 1.0, "Rich 100%"},
        {kTwoBands, 0.0, "Lean"},
        {kTwoBands, 0.5, ""},
        {"<valu>\n1\n0\n9\n1.0\n%s%n\n", 1.0, "%s%n"},
        {"<valu>\n1\n0\n9\n1.0\n%f %f\n", 1.0, "%f %f"},
        {"<valu>\n1\n0\n9\n1.0\n%d%%\n", 1.0, "%d%%"},
    };
    for (const auto& c : cases) {
        subsystem.value = c.value;
        HelpLinesOf<CPushPullKnobGauge> gauge;
        connectAndRead(gauge, std::string("<conn>\nthro\n<help>\nThrottle\n") + c.body);
        // Brings the subsystem's value into the knob before the help is built from it.
        gauge.pollValue(0);
        gauge.showHelp(11, 11);
        EXPECT_EQ(gauge.lines, (std::vector<std::string>{"Throttle", c.line, "", ""})) << c.body;
    }
}

// ---- the mixture, primer and flap knobs ----

TEST_F(KnobTest, AMixtureKnobIsLockedWhileTheMixtureIsAutomatic) {
    HelpLinesOf<CMixtureKnobGauge> gauge;
    subsystem.value = 0.5;
    connectAndRead(gauge, "<conn>\nthro\n<help>\nMixture\n<ytop>\n0\n<ybtm>\n100\n");
    autoMixture = 15;
    CEventHandler* target = nullptr;
    // A locked knob returns 0 and leaves the target null, so it does not capture the mouse either.
    EXPECT_EQ(gauge.mouseDown(11, 60, 1, &target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_TRUE(subsystem.sent.empty());
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines[1], "50% (Auto-Mixture)");

    autoMixture = 0;
    EXPECT_EQ(gauge.mouseDown(11, 35, 1, &target), 1);
    EXPECT_EQ(subsystem.sent, std::vector<double>{0.75});
    gauge.pollValue(0);
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines[1], "75%");

    HelpLinesOf<CMixtureKnobGauge> reversed;  // only (0, 1) shows the percentage
    // The plain push-pull knob shows a percentage for these reversed limits; the mixture knob does
    // not.
    connectAndRead(reversed, "<conn>\nthro\n<help>\nMixture\n<lowv>\n1\n<high>\n0\n");
    reversed.showHelp(11, 11);
    EXPECT_EQ(reversed.lines[1], "");
}

namespace {

// Records the requests of the primer: the value, the data tag and the message id.
class CPrimerTestSubsystem : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != makeTag("prmr")) return 0;
        // Other requests are answered but not recorded, so the list holds only what the clicks
        // set.
        if (id == kMessageSetData)
            primes.push_back({message.intValue(), static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))});
        message.setResponder(this);
        return 1;
    }
    struct Prime {
        std::int32_t value;
        std::uint32_t dataTag;
        // Comparing the vectors of requests with EXPECT_EQ needs this operator.
        bool operator==(const Prime&) const = default;
    };
    std::vector<Prime> primes;
};

}  // namespace

TEST_F(KnobTest, EachLeftClickOnThePrimerPrimesOnce) {
    CPrimerTestSubsystem primer;
    vehicle.below = {&primer};
    CPrimerKnobGauge gauge;
    connectAndRead(gauge, "<conn>\nprmr\n");
    CEventHandler* target = nullptr;
    // The click primes but returns 0 and sets no target, so the mouse is not captured. The drag
    // and the right click add nothing, which leaves two requests for the two left clicks.
    EXPECT_EQ(gauge.mouseDown(11, 50, 1, &target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(gauge.mouseDrag(11, 50, 1), 0);
    EXPECT_EQ(gauge.mouseDown(11, 50, 2, &target), 0);
    gauge.mouseDown(11, 50, 1, &target);
    const CPrimerTestSubsystem::Prime once{1, makeTag("prim")};
    EXPECT_EQ(primer.primes, (std::vector<CPrimerTestSubsystem::Prime>{once, once}));
}

namespace {

// The airplane's flap lever is the one subsystem given.
class CFlapOnlyAccess : public CAeroControlAccess {
public:
    explicit CFlapOnlyAccess(CSubsystem* flap) : flap_(flap) {}
    int role(CSubsystem* s) override { return s == flap_ ? kFlap : kNone; }

private:
    CSubsystem* flap_;
};

}  // namespace

TEST_F(KnobTest, TheFlapLeversHelpShowsTheAirplanesFlapAngle) {
    CFlapControl flaps;
    *flaps.indicationPointer() = 25.7f;
    CFlapOnlyAccess access(&flaps);
    // The access is needed only while the airplane sorts the subsystem into its role. It is a
    // local object, so the previous one is put back before this one goes out of scope.
    CAeroControlAccess* const previous = setAeroControlAccess(&access);
    CAirplane airplane;
    airplane.associateSubsystem(&flaps);
    setAeroControlAccess(previous);
    ASSERT_EQ(airplane.control(CAeroControlAccess::kFlap), &flaps);

    HelpLinesOf<CFlapsSwitchGauge> gauge;
    // No connection tag is given: the angle comes from the airplane the gauge is connected to.
    // 25.7 is truncated to 25.
    readPanelObject(gauge, describe("<help>\nFlaps\n"));
    gauge.connect(&airplane, nullptr);
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines[1], "25\xAF");
    // This vehicle is not an airplane, so the angle line must become empty and not keep the 25.
    gauge.connect(&vehicle, nullptr);
    gauge.showHelp(11, 11);
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"Flaps", "", "", ""}));
}

// ---- the slider ----

TEST_F(KnobTest, ASliderSetsItsValueFromTheClickAndMovesItsKnobImage) {
    pbmfiles::writePbm("art/slider.pbm", pbmfiles::solid(4, 4, 9));
    CVerticalSliderGauge gauge;
    connectAndRead(gauge,
                   "<conn>\nthro\n<bmap>\nslider.pbm\n<rang>\n80\n<xoff>\n2\n<yoff>\n3\n"
                   "<lnk2>\n<bgno>\n<grou>\nthrL\n<endo>\n");
    CValueTestSubsystem linked("thrL");
    vehicle.below.push_back(&linked);
    // The linked subsystem joined only after the gauge was connected. The update comes after that,
    // so that link 2 can find its responder; a link without one is passed over when values are
    // sent.
    gauge.update();
    // The value is measured over the gauge's height of 100, not the travel of 80: a click at 60 is
    // 50 pixels down and gives 0.5. The travel only scales where the image is drawn.
    for (int py : {5, 200, 60, 35}) {
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge.mouseDown(11, py, 1, &target), 1);
        EXPECT_EQ(target, &gauge);
    }
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1.0, 0.0, 0.5, 0.75}));
    EXPECT_EQ(linked.sent, subsystem.sent);

    // 0.75 of 80 pixels: the image at (10 + 2, 10 + 3 + 60).
    EXPECT_EQ(drawnFrame(gauge, 12, 73), 9);
    // The pixel just above is empty, so 73 is the image's top row and not one further down.
    EXPECT_EQ(drawnFrame(gauge, 12, 72), 0);
    EXPECT_EQ(gauge.knobPosition, 60);
}

TEST_F(KnobTest, ASliderWithoutItsImageTakesNoClicks) {
    CVerticalSliderGauge gauge;
    connectAndRead(gauge, "<conn>\nthro\n");
    // The subsystem does answer here, so it is the missing image alone that makes the slider
    // refuse the click.
    EXPECT_EQ(gauge.mouseDown(11, 50, 1, nullptr), 0);
    EXPECT_TRUE(subsystem.sent.empty());
}

TEST_F(KnobTest, ASlidersKnobStaysNearThePanelWhateverItsTravel) {
    pbmfiles::writePbm("art/slider.pbm", pbmfiles::solid(4, 4, 9));
    CVerticalSliderGauge gauge;
    // 1e30 times this travel is about 2e39, beyond even the range of a float, and converting such
    // a number to a 32-bit integer is undefined. The position has to be limited before it is
    // converted and before the offset is added.
    subsystem.value = 1e30;
    connectAndRead(gauge,
                   "<conn>\nthro\n<bmap>\nslider.pbm\n<rang>\n2147483647\n<drct>\n-2147483647\n"
                   "<yoff>\n2147483647\n");
    // Drawing is called for its effect on the knob's position; what it returns does not matter
    // here.
    drawnFrame(gauge);
    EXPECT_GE(gauge.knobPosition, -(1 << 22));
}
