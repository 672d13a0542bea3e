/*
 * Checks the readout gauges by drawing them into a small 8-bit frame and reading back single
 * pixels, or by recording the values a gauge sends. The test pictures give each frame its own
 * palette index, so one pixel tells which set and which frame was drawn, and 0 means nothing was.
 * Gauges are built from panel text, as a cockpit would read them. One fixture binds the digit
 * readout to its source by hand; the other connects gauges through a vehicle, so message binding
 * is tested as well.
 */
#include "cockpit/gauges/readouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/subsystems/dependent.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// A subsystem answering 'getd' with its value, switched on or off by hand.
class CReadoutSource : public CDependent {
public:
    std::int32_t isActive() const override { return on ? 1 : 0; }
    // Any other message is reported as not handled, so the gauge gets a value only by asking for
    // data.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData) return 0;
        message.replyDouble(this, value);
        return 1;
    }
    bool on = true;
    double value = 0.0;
};

TEST(DigitalReadoutText, IsBoundedCutAndPadded) {
    // The cases cover rounding (7.26 to "7.3"), truncation (42.9 to "42"), padding held to nine
    // digits when twelve are asked for, and the cut: 1e12 prints as "1000000000000.0" and keeps
    // its first eleven characters.
    const struct {
        double value;
        bool whole, pad;
        std::int32_t digits;
        const char* text;
    } cases[] = {
        {7.26, false, false, 9, "7.3"},         {42.0, true, true, 4, "0042"},        {42.9, true, false, 4, "42"},
        {12345.0, true, true, 4, "12345"},      {3.0, true, true, 12, "000000003"},   {-5.0, true, false, 9, "-5"},
        {1e12, false, false, 9, "10000000000"}, {1e12, true, false, 9, "2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(digitalReadoutText(c.value, c.whole, c.pad, c.digits).text()), c.text) << c.value;
}

class ReadoutTest : public ::testing::Test {
protected:
    ReadoutTest() {
        // Digit d has palette index 1 + d in the whole set and 20 + d in the decimal set, so the
        // two can't be confused. The files must exist before make() runs, since the gauge loads
        // them when its reading ends.
        ScopedGaugeArt::writeFramesFrom("dwhl", 10, 4, 1);
        ScopedGaugeArt::writeFramesFrom("ddec", 10, 4, 20);
        setClipWindow(0, 0, 79, 19);
    }
    std::unique_ptr<CDigitalReadoutGauge> make(const std::string& extra) {
        auto gauge = gaugeFromBody<CDigitalReadoutGauge>(
            "<size>\n0\n0\n80\n20\n<wdig>\ndwhl.pbg\n<fdig>\nddec.pbg\n"
            "<digX>\n4\n45\n35\n25\n15\n<digY>\n2\n" +
            extra);
        // Bound directly, with no vehicle. The source is a fixture member and so outlives each
        // gauge a test makes.
        gauge->message.responder = &source;
        return gauge;
    }
    // The palette index at each digit place, x[0] first.
    std::vector<std::uint32_t> places() const {
        std::vector<std::uint32_t> out;
        // Each sample lies one pixel inside a digit picture: the places start at x 45, 35, 25 and
        // 15, and y is 2.
        for (int px : {46, 36, 26, 16}) out.push_back(frame.pixel(px, 3));
        return out;
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    MappedFrame frame{80, 20, 8};
    CReadoutSource source;
};

TEST_F(ReadoutTest, TheFirstDecimalComesFromItsOwnSetAndThePointTakesNoPlace) {
    auto readout = make("");
    source.value = 7.26;
    readout->drawNeedles();
    // "7.3" puts the 3 at the rightmost place from the decimal set and the 7 right beside it, with
    // no gap for the point.
    EXPECT_EQ(places(), (std::vector<std::uint32_t>{20 + 3, 1 + 7, 0, 0}));
}

TEST_F(ReadoutTest, WholeNumbersWithLeadingZerosFillTheDigitCount) {
    auto readout = make("<whol>\n<padz>\n<maxd>\n4\n");
    source.value = 42.0;
    readout->drawNeedles();
    // The text is "0042": 2 and 4 from the right, then two zeros, which are drawn as frame 0 with
    // index 1 and not left blank.
    EXPECT_EQ(places(), (std::vector<std::uint32_t>{1 + 2, 1 + 4, 1, 1}));
}

TEST_F(ReadoutTest, AMinusSignKeepsItsPlaceBlank) {
    auto readout = make("<whol>\n");
    source.value = -5.0;
    readout->drawNeedles();
    EXPECT_EQ(places(), (std::vector<std::uint32_t>{1 + 5, 0, 0, 0}));
}

// Both gauges draw to the same frame, so a digit from either would show: 8.0 would leave 20 at the
// first place and 9 at the second.
TEST_F(ReadoutTest, AnInactiveOrForeignSubsystemLeavesTheReadoutBlank) {
    auto readout = make("");
    source.value = 8.0;
    source.on = false;
    readout->drawNeedles();
    CValueTestSubsystem foreign("rdout", 8.0);
    auto other = make("");
    other->message.responder = &foreign;
    other->drawNeedles();
    EXPECT_EQ(places(), (std::vector<std::uint32_t>{0, 0, 0, 0}));
}

class ValueGaugeTest : public ::testing::Test {
protected:
    ValueGaugeTest() { vehicle.below = {&values}; }
    template <class Gauge>
    std::unique_ptr<Gauge> make(const std::string& body, bool bound = true) {
        // With bound false the message is left out of the panel text, which gives a gauge without
        // a responder.
        auto gauge = gaugeFromBody<Gauge>(body + (bound ? "<mesg>\n<bgno>\n<grou>\n'vals'\n<endo>\n" : ""));
        gauge->connect(&vehicle, nullptr);
        gauge->update();
        return gauge;
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    CValueTestSubsystem values{"vals"};
    CGaugeTestVehicle vehicle;
};

TEST_F(ValueGaugeTest, AHotSpotSetsItsPressValueWhilePressedAndItsReleaseValueAfter) {
    const struct {
        std::string values;
        std::vector<double> sent;
    } cases[] = {{"", {1.0, 0.0}}, {"<on__>\n5\n<off_>\n2\n", {5.0, 2.0}}};
    for (const auto& c : cases) {
        // The subsystem is shared by both cases, so the values sent in the first must be cleared.
        values.sent.clear();
        auto spot = make<CMomentaryHotSpotGauge>("<size>\n0\n0\n10\n10\n" + c.values);
        CEventHandler* target = nullptr;
        EXPECT_EQ(spot->mouseDown(5, 5, 1, &target), 1);
        EXPECT_EQ(target, spot.get());
        // Checked before the release, to show that the press alone sends exactly one value.
        ASSERT_EQ(values.sent.size(), 1u);
        spot->mouseUp(5, 5, 1);
        EXPECT_EQ(values.sent, c.sent);
    }
}

TEST_F(ValueGaugeTest, AHotSpotWithoutATargetIgnoresThePress) {
    auto spot = make<CMomentaryHotSpotGauge>("<size>\n0\n0\n10\n10\n", false);
    CEventHandler* target = nullptr;
    EXPECT_EQ(spot->mouseDown(5, 5, 1, &target), 0);
    EXPECT_EQ(target, nullptr);
    // The release must stay silent too, as it checks for the responder separately.
    spot->mouseUp(5, 5, 1);
    EXPECT_TRUE(values.sent.empty());
}

TEST_F(ValueGaugeTest, TheFanShowsTheNearestFrameOfItsValue) {
    ScopedGaugeArt::writeFramesFrom("fans", 4, 4, 1);
    MappedFrame frame(40, 40, 8);
    setClipWindow(0, 0, 39, 39);
    const struct {
        double value;
        bool bound;
        std::uint32_t index;
    } cases[] = {{2.7, true, 3}, {9.0, true, 4}, {-3.0, true, 1}, {3.0, false, 1}};
    // The fans have four frames with indexes 1 to 4. 2.7 is cut to frame 2 and shows index 3, 9 is
    // held to the last frame and -3 to the first; the unbound fan shows the first frame although
    // the value is 3.
    for (const auto& c : cases) {
        values.value = c.value;
        auto fan = make<CPropSyncFanGauge>("<size>\n10\n10\n20\n20\n<bmap>\nfans.pbg\n5\n6\n", c.bound);
        fan->drawNeedles();
        EXPECT_EQ(frame.pixel(16, 17), c.index) << c.value;
    }
}

TEST_F(ValueGaugeTest, TheBrakeSupplyFrameFollowsItsClampedValue) {
    ScopedGaugeArt::writeFramesFrom("supf", 5, 4, 1);
    // A second subsystem, so the supply reading can only arrive through 'smsg' and not through the
    // gauge's main message.
    CValueTestSubsystem supply("genI");
    vehicle.below.push_back(&supply);
    auto brakes = make<HelpLinesOf<CBrakePressureGauge>>(
        "<size>\n10\n10\n40\n40\n<mnmx>\n0\n4000\n<smsg>\n<bgno>\n<grou>\n'genI'\n<endo>\n"
        "<left>\n<bgno>\n<rect>\n0\n0\n9\n9\n<help>\nLeft brake\n<endo>\n"
        "<supp>\n<bgno>\n<rect>\n20\n20\n29\n29\n<bmap>\nsupf.pbg\n<endo>\n");
    MappedFrame frame(60, 60, 8);
    setClipWindow(0, 0, 59, 59);
    const struct {
        double psi;
        std::uint32_t index;
    } cases[] = {{5000.0, 5}, {4000.0, 5}, {2000.0, 3}, {1999.0, 2}, {-10.0, 1}};
    for (const auto& c : cases) {
        supply.value = c.psi;
        brakes->update();
        brakes->drawNeedles();
        // The pixel is the gauge's 10 plus the area's 20, and one more to be inside the picture.
        EXPECT_EQ(frame.pixel(31, 31), c.index) << c.psi;
    }
    EXPECT_EQ(brakes->supplyValue, 0.0) << "the clamped value is kept";
    // The left area runs from 0 to 9 within a gauge at 10, so this point hits it only if
    // readFinished has moved the area.
    brakes->showHelp(12, 12);
    ASSERT_FALSE(brakes->lines.empty());
    EXPECT_EQ(brakes->lines[0], "Left brake");
    EXPECT_EQ(brakes->lines[1], "");
}

}  // namespace
