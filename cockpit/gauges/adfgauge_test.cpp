/*
 * Checks the ADF gauge from panel text to needle value, card heading, help lines and saved text.
 * The fixture supplies a vehicle offering a powered receiver, and each test reads a gauge from
 * text, connects it and fetches the receiver before acting on it. Knob tests control time through
 * the global frameStep and the gauge's hold counter, so no real waiting is involved. Screen points
 * are absolute: the gauge stands at (10, 20), which makes (55, 65) a point on the knob and (15,
 * 25) one beside it.
 */
#include "cockpit/gauges/adfgauge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/heldknob.h"
#include "cockpit/gauges/testing/attitude_art.h"
#include "cockpit/gauges/testing/course_testing.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/navdb/navaid.h"
#include "core/radio/adf.h"

namespace {

// mouseDrag looks at bit 2 alone, so 2 turns the card up and 1 turns it down.
constexpr int kAdfRight = 2, kAdfLeft = 1;
constexpr double kAdfDegree = 3.14159265358979 / 180.0;

// A powered ADF receiver tuned to a beacon the test places; the receiver releases it.
class CTunedAdf : public CPoweredRadio<CAutoDirectionFinder> {
public:
    void tuneTo(const SPosition& at) {
        auto* beacon = new CNavaid;
        beacon->position = at;
        // Sets the station directly, so no frequency or navigation data is needed.
        tunedStation_ = beacon;
    }
};

// What the gauge writes of its own for a stream of that purpose.
std::string adfBodyText(CBasicADFGauge& gauge, const char* purpose) {
    CMemoryStream out(1u << 12, purpose, 1, CStream::kTextMode);
    gauge.writeBody(out);
    // The length comes from the stream position, so an untouched stream gives an empty string.
    return std::string(out.getData(), out.tell());
}

TEST(AdfRelativeBearing, IsTheCourseLessTheHeadingWrappedBeforeTheConversion) {
    struct Case {
        double course, heading, bearing;
    };
    // The last case goes negative: 0 - 90 is -90, which wraps to 270.
    for (const Case& c : {Case{30, 30, 0}, Case{50, 30, 20}, Case{10, 350, 20}, Case{350, 10, 340}, Case{0, 90, 270}})
        EXPECT_NEAR(adfRelativeBearing(c.course * kAdfDegree, c.heading * kAdfDegree), c.bearing, 1e-6)
            << c.course << " " << c.heading;
}

// An ADF gauge at (10, 20), 60 pixels, following the receiver "adf1", its knob on (40, 40)-(49, 49)
// of it with four frames, its needle range a whole turn.
class AdfGaugeTest : public ::testing::Test {
protected:
    // The knob's picture must exist before readAdf reads a panel text naming it, and the receiver
    // must be on offer before fetchValue looks for it.
    void SetUp() override {
        attitude_art::writeNumberedFrames("adfknob.pbg", 4);
        savedStep_ = frameStep;
        frameStep = 0x2000;  // 1/8 s: the first drag after a press acts
        vehicle.setPosition(courseOrigin());
        vehicle.offer("adf1", &adf);
    }
    // frameStep is global, so a value left behind would change the timing of later tests.
    void TearDown() override { frameStep = savedStep_; }

    // `extra` goes in front of the closing tag, so a test can add or override tags of the gauge
    // itself. Connecting precedes fetchValue because the receiver is found through the vehicle.
    void readAdf(CBasicADFGauge& gauge, const std::string& extra = "") {
        readPanelObject(gauge,
                        "<bgno>\n<size>\n10\n20\n60\n60\n<conn>\nadf1\n<gmin>\n0\n<gmax>\n360\n<help>\nADF\n"
                        "<knob>\n<bgno>\n<rect>\n40\n40\n49\n49\n<bmap>\nadfknob.pbg\n<help>\nCard\n<endo>\n" +
                            extra + "<endo>\n");
        gauge.connect(&vehicle, nullptr);
        gauge.fetchValue();
    }
    // One press and one drag of the knob held long enough for steps of `step`.
    void turnKnob(CBasicADFGauge& gauge, int buttons, int step) {
        CEventHandler* target = nullptr;
        // (55, 65) less the gauge's place is (45, 45), inside the knob's 40 to 49.
        ASSERT_EQ(gauge.mouseDown(55, 65, buttons, &target), 1);
        EXPECT_EQ(target, &gauge);
        // Set between press and drag because mouseDown hands knobHold to pressHeldKnob. The drag
        // then sees a hold worth `step` degrees.
        gauge.knobHold = step * kHeldKnobStepTime;
        gauge.mouseDrag(55, 65, buttons);
    }

    ScopedCockpitWorld world;
    CRadioTestVehicle vehicle;
    CTunedAdf adf;
    std::int32_t savedStep_ = 0;
};

TEST_F(AdfGaugeTest, TheKnobTurnsTheCardAcrossNorthKeepingTheRest) {
    struct Case {
        float from;
        int buttons, step;
        float to;
    };
    // Covers both directions across north, landing exactly on 0, a large step, and a fractional
    // heading whose half degree must survive: 100.5 - 5 is 95.5.
    for (const Case& c : {Case{358, kAdfRight, 3, 1}, Case{1, kAdfLeft, 3, 358}, Case{359, kAdfRight, 1, 0},
                          Case{0, kAdfLeft, 1, 359}, Case{100, kAdfRight, 12, 112}, Case{100.5f, kAdfLeft, 5, 95.5f}}) {
        CBasicADFGauge gauge;
        readAdf(gauge, "<hdng>\n" + std::to_string(c.from) + "\n");
        turnKnob(gauge, c.buttons, c.step);
        EXPECT_FLOAT_EQ(gauge.cardHeading, c.to) << c.from << " by " << c.step;
        // Starting at frame 0 of four, a right turn shows frame 1 and a left turn wraps to frame
        // 3, even when the card moved several degrees.
        EXPECT_EQ(gauge.knob.frame, c.buttons == kAdfRight ? 1 : 3);
    }
}

TEST_F(AdfGaugeTest, APressReleasedBeforeAnEighthOfASecondLeavesTheCard) {
    CBasicADFGauge gauge;
    readAdf(gauge, "<hdng>\n10\n");
    // 0x1000 is 1/16 s, half of what a first step needs. The drag before the release therefore
    // leaves 10, and the one after it completes the eighth and gives 11.
    frameStep = 0x1000;
    CEventHandler* target = nullptr;
    ASSERT_EQ(gauge.mouseDown(55, 65, kAdfRight, &target), 1);
    gauge.mouseDrag(55, 65, kAdfRight);
    gauge.mouseUp(55, 65, kAdfRight);
    EXPECT_FLOAT_EQ(gauge.cardHeading, 10.0f);
    gauge.mouseDrag(55, 65, kAdfRight);
    EXPECT_FLOAT_EQ(gauge.cardHeading, 11.0f);
    // (15, 25) is (5, 5) on the gauge, off the knob, so the press is refused.
    EXPECT_EQ(gauge.mouseDown(15, 25, kAdfRight, &target), 0);
}

TEST_F(AdfGaugeTest, TheNeedleShowsTheBeaconRelativeToTheNoseOnlyWhileReceiving) {
    adf.tuneTo(courseOffset(60760, 0));  // ten miles east
    // The beacon lies on course 90 and the nose points to 30, so the needle should read 60.
    vehicle.setOrientation(SVector{0.0, 30.0 * kAdfDegree, 0.0});
    CBasicADFGauge gauge;
    readAdf(gauge);
    ASSERT_EQ(gauge.radio, &adf);
    gauge.fetchNeedleValue();
    EXPECT_NEAR(gauge.value, 60.0, 0.1);

    adf.adfButton();  // antenna mode: no bearing
    // The station is still tuned here, so the 0 comes from the receiver's light alone.
    gauge.fetchNeedleValue();
    EXPECT_EQ(gauge.value, 0.0);
}

TEST_F(AdfGaugeTest, OnlyAnAdfReceiverIsFollowed) {
    CPoweredNavRadio nav;
    // Offers a navigation radio under the name the gauge is connected to, so only the check of the
    // radio's type can turn it down.
    vehicle.offer("adf1", &nav);
    CBasicADFGauge gauge;
    readAdf(gauge);
    EXPECT_EQ(gauge.radio, nullptr);
    gauge.fetchNeedleValue();
    EXPECT_EQ(gauge.value, 0.0);
}

TEST_F(AdfGaugeTest, TheHelpShowsTheTruncatedCardUnderTheKnobsOrTheGaugesText) {
    // This helper keeps the lines passed to drawHelpBox, which lets the test compare text instead
    // of pixels.
    HelpLinesOf<CBasicADFGauge> gauge;
    readAdf(gauge, "<hdng>\n359.9\n");
    gauge.showHelp(55, 65);
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"Card", "359 (Heading)", "", ""}));
    gauge.showHelp(15, 25);
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"ADF", "359 (Heading)", "", ""}));
}

TEST_F(AdfGaugeTest, OnlyASavedSituationKeepsTheCardHeading) {
    CBasicADFGauge gauge;
    // Two whole turns come off while reading: 725.5 - 720 is 5.5.
    readAdf(gauge, "<hdng>\n725.5\n");
    EXPECT_FLOAT_EQ(gauge.cardHeading, 5.5f);
    EXPECT_EQ(adfBodyText(gauge, "sveh"), "");
    const std::string saved = adfBodyText(gauge, "levl");
    EXPECT_NE(saved.find("<hdng>"), std::string::npos);
    EXPECT_NE(saved.find("---- compass plate heading ----"), std::string::npos);
    CBasicADFGauge back;
    // The saved text goes back in as ordinary panel text, which shows that the written tag, its
    // remark and the number can be read again.
    readAdf(back, saved);
    EXPECT_FLOAT_EQ(back.cardHeading, 5.5f);
}

TEST_F(AdfGaugeTest, ACopyKeepsTheCardAndTheKnobOnItsPlace) {
    CBasicADFGauge gauge;
    readAdf(gauge, "<hdng>\n42\n");
    // clone returns a new gauge that the caller owns, hence the unique_ptr.
    const std::unique_ptr<CGauge> copy(gauge.clone());
    auto* adfCopy = dynamic_cast<CBasicADFGauge*>(copy.get());
    ASSERT_NE(adfCopy, nullptr);
    EXPECT_FLOAT_EQ(adfCopy->cardHeading, 42.0f);
    // Shows that the copied knob was placed again from the gauge's position. (45, 55) is (35, 35)
    // on the gauge, just outside the rectangle.
    EXPECT_TRUE(adfCopy->knob.contains(55, 65));
    EXPECT_FALSE(adfCopy->knob.contains(45, 55));
}

}  // namespace
