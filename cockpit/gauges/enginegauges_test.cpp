#include "cockpit/gauges/enginegauges.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/testing/framestep_testing.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

namespace {

// The value line of a gauge's help box.
template <class Gauge>
std::string engineHelpValueLine(double value, double reference) {
    // HelpLinesOf keeps the lines of the help box for reading: lines[0] is the title from helpText
    // and lines[1] the value line.
    HelpLinesOf<Gauge> gauge;
    gauge.helpText = "Help";
    gauge.value = value;
    // Has to be if constexpr, as the other gauges have no referenceValue and a plain if would not
    // compile for them. For those the reference argument is ignored.
    if constexpr (std::is_same_v<Gauge, CExhaustGasTempGauge>) gauge.referenceValue = reference;
    gauge.showHelp(-1, -1);
    EXPECT_EQ(gauge.lines[0], "Help");
    return gauge.lines[1];
}

// The bits mouseDown tests for: 1 lowers the reference, 2 raises it.
constexpr int kKnobDownButton = 1, kKnobUpButton = 2;

// A subsystem with a value of its own for the requests naming one DATATAG word.
class CDataTagSubsystem : public CValueTestSubsystem {
public:
    // start is the answer to ordinary requests, tagged the answer to requests that carry dataTag.
    // Giving the two different values shows which kind of request a gauge sent.
    CDataTagSubsystem(const char* groupTag, double start, std::int32_t dataTag, double tagged)
        : CValueTestSubsystem(groupTag, start), dataTag(dataTag), tagged(tagged) {}
    int receiveMessage(std::uint32_t id, std::uint32_t system, EventMessage& message) override {
        // Both the group and the data tag must match; anything else falls through to the plain
        // subsystem and gets its ordinary value.
        if (id == kMessageGetData && message.group == group && message.addressPart(kAddressDataTag) == dataTag) {
            message.replyDouble(this, tagged);
            return 1;
        }
        return CValueTestSubsystem::receiveMessage(id, system, message);
    }
    std::int32_t dataTag;
    double tagged;
};

}  // namespace

// ---- help lines ----

TEST(EngineGaugeHelp, EachDialShowsItsValueInTheUsersUnit) {
    // Each row names an instance of the helper above, so one loop can drive different gauge
    // classes. Values such as 45.9 and 2399.9 are picked to tell cutting off from rounding.
    // smallLength comes last with a default of 3, so only the centimetre row has to give it.
    const struct {
        std::string (*line)(double, double);
        double value, reference;
        int temperature, volume;
        const char* expected;
        int smallLength = 3;
    } cases[] = {
        {&engineHelpValueLine<COilTemperatureGauge>, 180.0, 0.0, 8, 5, "82\xAF C"},
        {&engineHelpValueLine<COilTemperatureGauge>, 180.0, 0.0, 7, 5, "180\xAF F"},
        {&engineHelpValueLine<COilPressureGauge>, 45.9, 0.0, 8, 6, "45 psi"},
        {&engineHelpValueLine<CTachometerGauge>, 2399.9, 0.0, 8, 6, "2399 rpm"},
        {&engineHelpValueLine<CAmmeterGauge>, -12.34, 0.0, 8, 6, "-12.3 amp"},
        {&engineHelpValueLine<CVacuumGauge>, 5.0, 0.0, 7, 5, "5.0 in Hg"},
        {&engineHelpValueLine<CVacuumGauge>, 5.0, 0.0, 7, 5, "12.7 cm Hg", 4},
        {&engineHelpValueLine<CFuelFlowGauge>, 10.0, 0.0, 7, 6, "37.9 l/hr"},
        {&engineHelpValueLine<CFuelFlowGauge>, 10.0, 0.0, 7, 5, "10.0 gal/hr"},
        {&engineHelpValueLine<CFuelGauge>, 21.5, 0.0, 7, 5, "21.5 gal"},
        {&engineHelpValueLine<CExhaustGasTempGauge>, 1450.7, 1400.0, 8, 5, "788\xAF C (760\xAF C)"},
        {&engineHelpValueLine<CExhaustGasTempGauge>, 1450.7, 1400.0, 7, 5, "1450\xAF F (1400\xAF F)"},
    };
    for (const auto& c : cases) {
        SUnitPreferences preferences;
        preferences.temperature = c.temperature;
        preferences.volume = c.volume;
        preferences.smallLength = c.smallLength;
        // Lasts for one pass of the loop, so no row sees the preferences of the row before it.
        ScopedUnitPreferences units(preferences);
        EXPECT_EQ(c.line(c.value, c.reference), c.expected);
    }
}

// The fuel gauge's needle may show anything; its help asks the tanks for gallons.
TEST(EngineGaugeHelp, TheFuelGaugeAsksItsSubsystemForGallons) {
    CGaugeTestVehicle vehicle;
    // The needle's request gets 0.75 and a request for 'gals' gets 21.5, so the two cannot be
    // confused.
    CDataTagSubsystem tanks("FUEL", 0.75, static_cast<std::int32_t>(makeTag("gals")), 21.5);
    vehicle.below = {&tanks};
    auto gauge = gaugeFromBody<HelpLinesOf<CFuelGauge>>("<conn>\nFUEL\n<help>\nFuel\n");
    gauge->connect(&vehicle, nullptr);
    // Must come before showHelp: this request makes the gauge remember its subsystem. Without a
    // responder the help line would fall back to the needle's value, and 0.75 gallons would read
    // 2.8 l instead of 81.4 l.
    gauge->fetchNeedleValue();
    EXPECT_EQ(gauge->value, 0.75);

    SUnitPreferences litres;
    litres.volume = 6;
    ScopedUnitPreferences units(litres);
    gauge->showHelp(-1, -1);
    EXPECT_EQ(gauge->lines[1], "81.4 l");
    EXPECT_EQ(gauge->message.addressPart(kAddressDataTag), 0);  // the gauge's own request is unchanged
    // Asks once more after the help line, to show that the needle still gets 0.75 and not the
    // gallons.
    gauge->fetchNeedleValue();
    EXPECT_EQ(gauge->value, 0.75);
}

// ---- the tachometer's hour meter ----

// A 20 x 20 tachometer at (0, 0) whose needle is a 5 x 5 square of colour 2 round its centre
// (10, 10); its hour meter's digits are 3 x 2 pictures of colour digit + 1 from (8, 10) on.
class TachometerTest : public ::testing::Test {
protected:
    // Digit n is drawn in colour n + 1 because 0 is the colour of an empty frame, and the digit 0
    // would otherwise not be seen.
    TachometerTest() {
        std::vector<pbmfiles::Rows> digits;
        for (int n = 0; n < 10; ++n) digits.push_back(pbmfiles::solid(3, 2, n + 1));
        pbmfiles::writePbg("art/tachdigits.pbg", digits);
        pbmfiles::writePbm("art/tachwheel.pbm", pbmfiles::solid(2, 22, 30));
        pbmfiles::writePbg("art/tachneedle.pbg", {pbmfiles::solid(5, 5, 2)});
        setClipWindow(0, 0, kSize - 1, kSize - 1);
        // The dial and its meter connect to different groups, so the test can tell whose subsystem
        // answered whom.
        vehicle_.below = {&engine_, &hours_};
    }
    static std::string tachText(bool withMeter) {
        // The <size> inside the block is the meter's own: x 8, y 10, 15 wide and 2 high. Four
        // digits of 3 pixels start at 8, 11, 14 and 17, and the tenths wheel follows at 20.
        const std::string meter =
            "<hobb>\n<bgno>\n<size>\n8\n10\n15\n2\n<conn>\nHOBB\n<blak>\ntachdigits.pbg\n<whit>\ntachwheel.pbm\n"
            "<endo>\n";
        return "<size>\n0\n0\n20\n20\n<conn>\nENGN\n<nedl>\nTACH\n<bgno>\n<base>\ntachneedle\n<endo>\n" +
               (withMeter ? meter : "");
    }
    static constexpr int kSize = 40;
    // As members these are built before the constructor's body runs, so the art location is ready
    // when the pictures are written. They are undone in reverse order after each test.
    ScopedGaugeArt art_;
    ScopedDrawState state_;
    MappedFrame frame_{kSize, kSize, 8};
    CValueTestSubsystem engine_{"ENGN", 0.0};
    CValueTestSubsystem hours_{"HOBB", 12.0};
    CGaugeTestVehicle vehicle_;
};

TEST_F(TachometerTest, TheHourMeterIsReadConnectedAndDrawnUnderTheNeedle) {
    auto tach = gaugeFromBody<CTachometerGauge>(tachText(true));
    EXPECT_EQ(tach->hourMeter.parent, tach.get());
    EXPECT_EQ(tach->hourMeter.x, 8);
    tach->connect(&vehicle_, nullptr);
    EXPECT_EQ(tach->hourMeter.vehicle, &vehicle_);
    // The update is what finds the subsystems, so both responders are checked after it and before
    // anything is drawn.
    tach->update();
    EXPECT_EQ(tach->hourMeter.message.responder, &hours_);
    EXPECT_EQ(tach->message.responder, &engine_);
    tach->drawNeedles();
    // The needle covers 8 to 12 both ways. The digit 0 beneath it has colour 1, so a 2 here means
    // the needle was drawn later. At x 14 the needle has ended, and the same colour 2 comes from
    // the digit 1.
    EXPECT_EQ(frame_.pixel(9, 10), 2u);   // the needle over the first digit
    EXPECT_EQ(frame_.pixel(14, 10), 2u);  // the third digit: 1 of "0012"
    EXPECT_EQ(frame_.pixel(14, 11), 2u);
    EXPECT_EQ(frame_.pixel(17, 10), 3u);   // the fourth: 2
    EXPECT_EQ(frame_.pixel(20, 10), 30u);  // the tenths wheel

    // Without a meter block the meter draws nothing and the needle still shows.
    std::fill(frame_.bytes().begin(), frame_.bytes().end(), 0);
    auto bare = gaugeFromBody<CTachometerGauge>(tachText(false));
    bare->connect(&vehicle_, nullptr);
    bare->update();
    bare->drawNeedles();
    EXPECT_EQ(frame_.lit().size(), 25u);
}

TEST_F(TachometerTest, TheHourMeterMovesLightsAndCopiesWithTheDial) {
    auto tach = gaugeFromBody<CTachometerGauge>(tachText(true));
    // The dial starts at (0, 0) with the meter at (8, 10), so the meter should end at (108, 60),
    // the same distance from the dial's corner.
    tach->setPosition(100, 50);
    EXPECT_EQ(tach->hourMeter.x, 108);
    EXPECT_EQ(tach->hourMeter.y, 60);
    tach->setDrawOffset(-3, 4);
    EXPECT_EQ(tach->hourMeter.drawOffsetX, -3);
    EXPECT_EQ(tach->hourMeter.drawOffsetY, 4);
    tach->setBrightness(0.25f);
    EXPECT_EQ(tach->hourMeter.brightness, 0.25f);

    // clone returns a plain pointer that the caller must delete, so it is wrapped at once.
    const std::unique_ptr<CGauge> made(tach->clone());
    auto* copy = dynamic_cast<CTachometerGauge*>(made.get());
    ASSERT_NE(copy, nullptr);
    // The copied meter must point at the copy; a pointer left on the original would pass the other
    // checks here unnoticed.
    EXPECT_EQ(copy->hourMeter.parent, copy);
    EXPECT_EQ(copy->hourMeter.x, 108);
    EXPECT_EQ(copy->hourMeter.width, 15);
    EXPECT_STREQ(copy->hourMeter.connection, "HOBB");
    EXPECT_EQ(copy->hourMeter.digitFrames, tach->hourMeter.digitFrames);

    StringList files(false);
    tach->findArtFiles(files);
    std::string all;
    // StringList counts from 1, so the loop runs up to and including count.
    for (std::uint32_t i = 1; i <= files.count(); ++i) all += std::string(files.at(i)->text()) + ";";
    // Names are compared in capitals, so the test does not depend on the case in which they are
    // listed.
    for (char& c : all) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(all.find("TACHNEEDLE"), std::string::npos) << all;
    EXPECT_NE(all.find("TACHDIGITS"), std::string::npos) << all;
    EXPECT_LT(all.find("TACHNEEDLE"), all.find("TACHDIGITS")) << all;
}

// ---- the exhaust gas gauge's reference ----

class ExhaustReferenceTest : public ::testing::Test {
protected:
    // The colour gives the frame: knob frame i has colour 10 + i and reference frame i has colour
    // 20 + i.
    ExhaustReferenceTest() {
        std::vector<pbmfiles::Rows> knob;
        for (int i = 0; i < 8; ++i) knob.push_back(pbmfiles::solid(2, 2, 10 + i));
        pbmfiles::writePbg("art/egtknob.pbg", knob);
        pbmfiles::writePbg("art/egtref.pbg",
                           {pbmfiles::solid(3, 3, 20), pbmfiles::solid(3, 3, 21), pbmfiles::solid(3, 3, 22)});
        setClipWindow(0, 0, kSize - 1, kSize - 1);
    }
    // Presses with a step each that passes 1/8 s.
    static void press(CExhaustGasTempGauge& gauge, int buttons, int times = 1) {
        // One unit over the 0x2000 limit, so every call makes a step and the counter is back at 0
        // for the next.
        ScopedFrameStep step(0x2001);
        for (int i = 0; i < times; ++i) gauge.mouseDown(0, 0, buttons, nullptr);
    }
    static constexpr int kSize = 64;
    ScopedGaugeArt art_;
    ScopedDrawState state_;
    MappedFrame frame_{kSize, kSize, 8};
};

TEST_F(ExhaustReferenceTest, TheKnobStepsTheReferenceWithinTheRangeEveryEighthOfASecond) {
    auto gauge = gaugeFromBody<CExhaustGasTempGauge>("<gmin>\n1200\n<gmax>\n1700\n<egtr>\n1685\n");
    CEventHandler* target = nullptr;
    {
        // Each call adds 1/16 s. Two calls reach 0x2000 exactly, which is not enough because the
        // limit must be passed; the third makes the step and clears the counter.
        ScopedFrameStep step(0x1000);
        EXPECT_EQ(gauge->mouseDown(0, 0, kKnobUpButton, &target), 1);
        EXPECT_EQ(target, gauge.get());
        gauge->mouseDown(0, 0, kKnobUpButton, nullptr);
        EXPECT_EQ(gauge->referenceValue, 1685.0);  // 1/8 s held is not yet a step
        gauge->mouseDown(0, 0, kKnobUpButton, nullptr);
        EXPECT_EQ(gauge->referenceValue, 1695.0);
        EXPECT_EQ(gauge->knobRepeat, 0);
    }
    press(*gauge, kKnobUpButton);
    EXPECT_EQ(gauge->referenceValue, 1700.0);  // held at 'gmax'
    // From 1700 down to 1200 takes 50 steps; the ten extra presses push against the lower limit.
    press(*gauge, kKnobDownButton, 60);
    EXPECT_EQ(gauge->referenceValue, 1200.0);  // held at 'gmin'
    press(*gauge, 4);
    EXPECT_EQ(gauge->referenceValue, 1200.0);  // the middle button does nothing

    // With no 'gmin' or 'gmax' the upper limit is 0, so a press up leaves the reference at 0.
    auto unranged = gaugeFromBody<CExhaustGasTempGauge>("");
    press(*unranged, kKnobUpButton);
    EXPECT_EQ(unranged->referenceValue, 0.0);
}

TEST_F(ExhaustReferenceTest, TheKnobTurnsRoundItsFrames) {
    auto gauge = gaugeFromBody<CExhaustGasTempGauge>("<egtk>\negtknob.pbg\n30\n40\n");
    ASSERT_EQ(gauge->knobFrames.count, 8);
    // Eight presses go once round the eight frames and back to 0, and one press down then wraps to
    // 7. The gauge has no range, so this also shows that the knob turns while the reference stands
    // still.
    press(*gauge, kKnobUpButton, 8);
    EXPECT_EQ(gauge->knobFrame, 0);
    press(*gauge, kKnobDownButton);
    EXPECT_EQ(gauge->knobFrame, 7);
    gauge->setPosition(5, 6);
    gauge->drawOverlay();
    EXPECT_EQ(frame_.pixel(35, 46), 17u);  // frame 7 at the position plus the knob's offset
    EXPECT_EQ(frame_.pixel(34, 45), 0u);
}

TEST_F(ExhaustReferenceTest, ThePointerFrameComesFromTheTableAndOutOfRangeDrawsNone) {
    // The table rises by 1 for every 100 degrees from -5, so 650 gives 1.5 and frame 1, and 750
    // gives 2.5 and frame 2. The two ends give -5 and 5, on either side of the three frames.
    const std::string body =
        "<size>\n10\n10\n20\n20\n<egtn>\negtref.pbg\n<egxy>\n4\n-6\n"
        "<gtbl>\n<bgno>\n<fmt1>\n0 -5\n1000 5\n<endf>\n<endo>\n";
    const struct {
        double reference;
        int frame;
    } cases[] = {{650.0, 1}, {750.0, 2}, {0.0, -1}, {1000.0, -1}};
    for (const auto& c : cases) {
        auto gauge = gaugeFromBody<CExhaustGasTempGauge>(body + "<egtr>\n" + std::to_string(c.reference) + "\n");
        EXPECT_EQ(gauge->referenceFrame(), c.frame) << c.reference;
        std::fill(frame_.bytes().begin(), frame_.bytes().end(), 0);
        gauge->drawNeedles();
        // Centred at the gauge centre (20, 20) plus (4, -6).
        EXPECT_EQ(frame_.pixel(24, 14), c.frame < 0 ? 0u : 20u + c.frame) << c.reference;
        // The top-left pixel of the 3 x 3 pointer. With the count of 9 below, it pins down both
        // place and size; the text has no needle that could add pixels.
        EXPECT_EQ(frame_.pixel(23, 13), c.frame < 0 ? 0u : 20u + c.frame) << c.reference;
        EXPECT_EQ(frame_.lit().size(), c.frame < 0 ? 0u : 9u);
    }
    // Without a table there is no way from a temperature to a frame, so no pointer is drawn even
    // though the art is there.
    auto untabled = gaugeFromBody<CExhaustGasTempGauge>("<egtn>\negtref.pbg\n<egtr>\n600\n");
    EXPECT_EQ(untabled->referenceFrame(), -1);
}

TEST_F(ExhaustReferenceTest, ACopyHasItsOwnKnobAndStartsItsRepeatAfresh) {
    auto gauge = gaugeFromBody<CExhaustGasTempGauge>(
        "<gmax>\n1700\n<egtn>\negtref.pbg\n<egtk>\negtknob.pbg\n1\n2\n<egxy>\n3\n4\n<egtr>\n1500\n");
    {
        // Half the time needed for a step, so the original holds a part-filled counter while its
        // reference is still 1500. The copy's counter must be 0 all the same.
        ScopedFrameStep step(0x1000);
        gauge->mouseDown(0, 0, kKnobUpButton, nullptr);
    }
    const std::unique_ptr<CGauge> made(gauge->clone());
    auto* copy = dynamic_cast<CExhaustGasTempGauge*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->referenceValue, 1500.0);
    EXPECT_EQ(copy->referenceY, 4);
    EXPECT_EQ(copy->knobY, 2);
    EXPECT_EQ(copy->knobRepeat, 0);
    EXPECT_EQ(copy->referenceFrames, gauge->referenceFrames);  // shared
    EXPECT_EQ(copy->knobFrames.count, 8);
    EXPECT_NE(copy->knobFrames.frames, gauge->knobFrames.frames);  // its own
}

// ---- the unregistered dials ----

TEST(BasicAmpGauge, TheNeedleTurnsFromMinusSixtyToSixty) {
    // Pairs of amps and expected degrees. The first two lie outside the scale and stop at its
    // ends, 60 and 300; 0 amps comes to 360 before wrapping and must read 0.
    const double cases[][2] = {{75.0, 60.0}, {-75.0, 300.0}, {0.0, 0.0}, {30.0, 30.0}, {-30.0, 330.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CBasicAmpGauge::angleForAmps(c[0]), c[1]) << c[0];
}

class BasicDialDrawTest : public ::testing::Test {
protected:
    BasicDialDrawTest() {
        pbmfiles::writePbg("art/bar.pbg", {pbmfiles::solid(5, 5, 2)});
        pbmfiles::writePbm("art/plate.pbm", pbmfiles::solid(3, 3, 4));
        setClipWindow(0, 0, kSize - 1, kSize - 1);
    }
    static constexpr int kSize = 32;
    ScopedGaugeArt art_;
    ScopedDrawState state_;
    MappedFrame frame_{kSize, kSize, 8};
};

TEST_F(BasicDialDrawTest, TheFacePlateCoversTheNeedlesHub) {
    // The gauge's corner is (10, 10) and its centre (13, 13). The plate covers 10 to 12 and the
    // needle 11 to 15, so (11, 11) lies under both and shows which was drawn last.
    auto gauge = gaugeFromBody<CBasicExhaustTempGauge>(
        "<size>\n10\n10\n6\n6\n<nedl>\nBAR1\n<bgno>\n<base>\nbar\n<endo>\n<plat>\nplate.pbm\n");
    gauge->drawNeedles();
    EXPECT_EQ(frame_.pixel(11, 11), 4u);  // the plate at the gauge's corner
    EXPECT_EQ(frame_.pixel(14, 14), 2u);  // the needle round the centre (13, 13)
    const std::unique_ptr<CGauge> made(gauge->clone());
    auto* copy = dynamic_cast<CBasicExhaustTempGauge*>(made.get());
    ASSERT_NE(copy, nullptr);
    // The copy loads its plate from the copied name, so a plate that is not empty shows the
    // constructor did so.
    EXPECT_FALSE(copy->plate.isEmpty());
}

TEST_F(BasicDialDrawTest, TheAmmeterAsksForItsDataTagAndDrawsAtTheCentre) {
    CGaugeTestVehicle vehicle;
    // Plain requests would get 0 and only data tag 7 gets 20, so reading 20 below shows that the
    // <usr2> number went out with the request.
    CDataTagSubsystem bus("ELEC", 0.0, 7, 20.0);
    vehicle.below = {&bus};
    auto gauge = gaugeFromBody<CBasicAmpGauge>(
        "<size>\n10\n10\n6\n6\n<conn>\nELEC\n<usr2>\n7\n<nedl>\nBAR2\n<bgno>\n<base>\nbar\n<endo>\n");
    gauge->connect(&vehicle, nullptr);
    ASSERT_NE(gauge->needle, nullptr);
    // There is no update first: this dial asks for its value while drawing. The answer also leaves
    // the responder set, so a second draw would ask it directly.
    gauge->drawNeedles();
    EXPECT_EQ(gauge->message.realValue(), 20.0);
    EXPECT_EQ(gauge->message.responder, &bus);
    EXPECT_EQ(frame_.pixel(13, 13), 2u);
}
