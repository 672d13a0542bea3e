/*
 * Checks the readout at three depths: the format functions alone, the text made from a message
 * value, and the pixels a draw leaves. The fixture writes digit art in which each frame has a
 * palette index of its own, so one row of pixels tells which character stands where. Drawing tests
 * set the subsystem value or day phase, build a gauge from tag text through readout(), and examine
 * the columns that row() returns.
 */
#include "cockpit/gauges/digitsreadout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "core/subsystems/dependent.h"

TEST(ReadoutFormat, AFormatIsTakenOnlyWithOneConversionOfTheValuesKind) {
    using K = EReadoutValue;
    // The refused rows cover a conversion of another kind, %n, a length modifier, '*', no
    // conversion, two conversions and a four-digit width or precision.
    const struct {
        const char* format;
        K kind;
        bool taken;
    } cases[] = {
        {"%d", K::kInteger, true},      {"%05i ft", K::kInteger, true}, {"%d%%", K::kInteger, true},
        {"%.2f", K::kReal, true},       {"%+8.3e", K::kReal, true},     {"%g kt", K::kReal, true},
        {"%-10s", K::kText, true},      {"%s", K::kReal, false},        {"%d", K::kReal, false},
        {"%f", K::kInteger, false},     {"%n", K::kInteger, false},     {"%d%d", K::kInteger, false},
        {"%ld", K::kInteger, false},    {"%*d", K::kInteger, false},    {"no value", K::kInteger, false},
        {"%%", K::kText, false},        {"%", K::kReal, false},         {"%1000d", K::kInteger, false},
        {"%.1000f", K::kReal, false},   {"%s%s", K::kText, false},      {"%x", K::kInteger, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isReadoutFormatFor(c.format, c.kind), c.taken) << c.format;
}

// Every row passes the same three values, -17, 2.5 and "FMS", and the kind alone decides which one
// appears. A refused format must give the same text as an empty one.
TEST(ReadoutFormat, ARefusedFormatFallsBackToTheDefaultAndLongTextIsCut) {
    using K = EReadoutValue;
    const struct {
        const char* format;
        K kind;
        const char* text;
    } cases[] = {
        {"", K::kInteger, "-17"},     {"%n", K::kInteger, "-17"},  {"%04d", K::kInteger, "-017"},
        {"", K::kReal, "2.5"},        {"%s", K::kReal, "2.5"},     {"%.3f kt", K::kReal, "2.500 kt"},
        {"%d%d", K::kReal, "2.5"},    {"", K::kText, "FMS"},       {"[%s]", K::kText, "[FMS]"},
    };
    for (const auto& c : cases) {
        char out[CDigitsReadoutGauge::kTextSize];
        formatReadout(out, sizeof out, c.format, c.kind, -17, 2.5, "FMS");
        EXPECT_STREQ(out, c.text) << c.format;
    }
    char out[CDigitsReadoutGauge::kTextSize];
    // %999d is accepted and pads the 5 with 998 spaces in front, so the 64-byte buffer keeps 63
    // spaces and the terminator. Had the format been refused, the text would be "5".
    formatReadout(out, sizeof out, "%999d", K::kInteger, 5, 0.0, nullptr);
    EXPECT_EQ(std::string(out), std::string(63, ' ')) << "63 characters and the end";
}

namespace {

// The readout at (10, 10), 40 x 4; digits 4 pixels wide (index k + 1 for frame k) by day,
// 6 pixels wide (index 50 + k) by night; 1 pixel between digits.
class DigitsReadoutTest : public ControlGaugeTest {
protected:
    DigitsReadoutTest() : ControlGaugeTest("valu", "10\n10\n40\n4\n") {
        ScopedGaugeArt::writeFramesFrom("digits", 11, 4, 1);
        std::vector<pbmfiles::Rows> night;
        // A night digit k thus reads as 50 + k and the point as 60, well apart from the day
        // indices 1 to 11.
        for (int i = 0; i < 11; ++i) night.push_back(pbmfiles::solid(6, 4, 50 + i));
        pbmfiles::writePbg("art/ndigits.pbg", night);
        // The power subsystem goes in last, which is what lets a test remove it again with
        // pop_back.
        vehicle.below.push_back(&power);
    }
    std::unique_ptr<CDigitsReadoutGauge> readout(const std::string& body) {
        auto gauge = std::make_unique<CDigitsReadoutGauge>();
        connectAndRead(*gauge, "<conn>\nvalu\n<spac>\n1\n" + body);
        // Drawing depends on this call, since it sends the messages that find the responders.
        gauge->fetchValue();
        return gauge;
    }
    // The palette indices the drawing leaves along row 11, from column 0.
    std::vector<int> row(CDigitsReadoutGauge& gauge) {
        // Row 11 lies inside the gauge, whose four rows start at 10, and the 64 columns leave room
        // on both sides of its 10 to 49.
        MappedFrame frame(64, 20, 8);
        setClipWindow(0, 0, 63, 19);
        gauge.drawNeedles();
        std::vector<int> out;
        for (int x = 0; x < 64; ++x) out.push_back(static_cast<int>(frame.pixel(x, 11)));
        return out;
    }
    // Digit frame k (day) starting at column x.
    static void expectDigitAt(const std::vector<int>& drawn, int x, int index, int w = 4) {
        // All the columns of the frame are compared, so a digit that is shifted or cut off fails
        // as well as a wrong one.
        for (int i = 0; i < w; ++i) EXPECT_EQ(drawn[x + i], index) << "column " << x + i;
    }
    CValueTestSubsystem power{"powr", 1.0};
};

}  // namespace

// 1234 * 0.1 is cut to 123 as an integer, while 5 * 2 stays a real and gets one decimal by
// default. The %n and %s rows show an unfit format giving way to the default.
TEST_F(DigitsReadoutTest, IntegersAndRealsAreScaledByTheMultiplier) {
    const struct {
        bool integer;
        double value;
        const char* body;
        const char* text;
    } cases[] = {
        {true, 1234, "<mult>\n0.1\n", "123"},
        {false, 5, "<mult>\n2\n", "10.0"},
        {false, 5, "<mult>\n2\n<dfmt>\n%05.2f\n", "10.00"},
        {true, 42, "<dfmt>\n%04d\n", "0042"},
        {true, 42, "<dfmt>\n%n\n", "42"},
        {false, 2.5, "<dfmt>\n%s\n", "2.5"},
    };
    for (const auto& c : cases) {
        auto gauge = readout(c.body);
        // The setter fixes the data type of the message, and readoutText chooses its branch by
        // that type.
        if (c.integer)
            gauge->message.setIntValue(static_cast<std::int32_t>(c.value));
        else
            gauge->message.setRealValue(c.value);
        char text[CDigitsReadoutGauge::kTextSize];
        // Called directly, because a draw would first replace the value just set with the
        // subsystem's answer.
        gauge->readoutText(text);
        EXPECT_STREQ(text, c.text) << c.body;
    }
}

TEST_F(DigitsReadoutTest, DigitsRunFromTheLeftOrEndAtTheRightEdge) {
    // The default format makes this "12.5", four characters including the point.
    subsystem.value = 12.5;
    // Left: '1' at 10, '2' at 15, '.' at 20, '5' at 25.
    const std::vector<int> left = row(*readout("<bmap>\ndigits.pbg\n"));
    expectDigitAt(left, 10, 2);
    expectDigitAt(left, 15, 3);
    expectDigitAt(left, 20, 11);
    expectDigitAt(left, 25, 6);
    // Columns 9 and 29 are the ones just before the first digit and just after the last, which
    // covers 25 to 28.
    EXPECT_EQ(left[9], 0);
    EXPECT_EQ(left[29], 0);
    // Right: '5' ends at the gauge's right edge (10 + 40), then '.', '2', '1' to its left.
    const std::vector<int> right = row(*readout("<bmap>\ndigits.pbg\n<just>\nRIGHT\n"));
    expectDigitAt(right, 46, 6);
    expectDigitAt(right, 41, 11);
    expectDigitAt(right, 36, 3);
    expectDigitAt(right, 31, 2);
    EXPECT_EQ(right[30], 0);
    // Centred: the four digits (19 pixels) start at 10 + (40 - 19) / 2.
    const std::vector<int> centre = row(*readout("<bmap>\ndigits.pbg\n<just>\nCENTER\n"));
    // The start is 10 + 10 = 20, and the fourth character stands three steps of 5 further on, at
    // 35.
    expectDigitAt(centre, 20, 2);
    expectDigitAt(centre, 35, 6);
    // Anything but the exact words is left.
    EXPECT_EQ(row(*readout("<bmap>\ndigits.pbg\n<just>\nright\n")), left);
}

TEST_F(DigitsReadoutTest, ACharacterWithoutAFrameKeepsItsPlaceBlank) {
    // The text is "-3.0": the minus sign takes columns 10 to 14, and '3', '.' and '0' follow with
    // indices 4, 11 and 1.
    subsystem.value = -3;
    const std::vector<int> drawn = row(*readout("<bmap>\ndigits.pbg\n"));
    for (int x = 10; x < 15; ++x) EXPECT_EQ(drawn[x], 0) << "'-' at 10";
    expectDigitAt(drawn, 15, 4);
    expectDigitAt(drawn, 20, 11);
    expectDigitAt(drawn, 25, 1);
}

TEST_F(DigitsReadoutTest, AtNightTheNightSetStepsByItsWidthFromTheDaySetsStart) {
    subsystem.value = 12.5;
    world.world().dayPhase = 2;
    const std::vector<int> drawn = row(*readout("<bmap>\ndigits.pbg\n<nbmp>\nndigits.pbg\n<just>\nRIGHT\n"));
    // Step 6 + 1 from 46, the start the day set's width gives.
    expectDigitAt(drawn, 46, 55, 6);
    expectDigitAt(drawn, 39, 60, 6);
    expectDigitAt(drawn, 32, 52, 6);
    expectDigitAt(drawn, 25, 51, 6);
    world.world().dayPhase = 1;
    EXPECT_EQ(row(*readout("<bmap>\ndigits.pbg\n<nbmp>\nndigits.pbg\n<just>\nRIGHT\n"))[46], 6) << "the day set by day";
    // Phase 3 is night as well, but with no 'nbmp' the day digits are drawn.
    world.world().dayPhase = 3;
    EXPECT_EQ(row(*readout("<bmap>\ndigits.pbg\n<just>\nRIGHT\n"))[46], 6) << "without a night set, the day set";
}

namespace {

// A subsystem node that answers its group with a value, active or not.
class CReadoutDependent : public CDependent {
public:
    // Returning 0 leaves the message to others, so the power request is not answered here.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != makeTag("valu")) return 0;
        message.replyDouble(this, 7.0);
        return 1;
    }
    std::int32_t isActive() const override { return active; }
    std::int32_t active = 1;
};

}  // namespace

TEST_F(DigitsReadoutTest, APowerMessageAnsweringZeroOrAnInactiveSubsystemBlanksTheReadout) {
    CReadoutDependent node;
    // Placed in front so that this node answers 'valu' before the other subsystems can.
    vehicle.below.insert(vehicle.below.begin(), &node);
    const std::string art = "<bmap>\ndigits.pbg\n";
    const std::string powered = art + "<powr>\n<bgno>\n<grou>\n'powr'\n<endo>\n";
    // The third row has power and an inactive node and is still shown, since an answered power
    // message overrides the node's state. In the last two rows no power message is given, so the
    // power value of 0 has no effect.
    const struct {
        const std::string* body;
        double power;
        std::int32_t active;
        bool shown;
    } cases[] = {
        {&powered, 0.0, 1, false}, {&powered, 1.0, 1, true}, {&powered, 1.0, 0, true},
        {&art, 0.0, 0, false},     {&art, 0.0, 1, true},
    };
    for (const auto& c : cases) {
        power.value = c.power;
        node.active = c.active;
        // The node's 7.0 starts with '7', frame 7 and index 8, at column 10; 0 there means nothing
        // was drawn.
        EXPECT_EQ(row(*readout(*c.body))[10], c.shown ? 8 : 0) << *c.body << c.power << c.active;
    }
}

// The integer 0 that the message holds from the start must not be mistaken for an answer of no
// power.
TEST_F(DigitsReadoutTest, APowerMessageNobodyAnswersDoesNotBlank) {
    vehicle.below.pop_back();  // the power subsystem
    subsystem.value = 7;
    EXPECT_EQ(row(*readout("<bmap>\ndigits.pbg\n<powr>\n<bgno>\n<grou>\n'powr'\n<endo>\n"))[10], 8);
}
