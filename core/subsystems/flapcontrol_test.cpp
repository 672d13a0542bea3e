/*
 * Drives the three subsystems through description text, lever calls and polls with chosen time
 * steps, then checks indexes, angles, load and warnings. The fixture's bind() follows the order
 * the code needs: read the text, connect, then update the activity so that selections reach the
 * flaps.
 */
#include "core/subsystems/flapcontrol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

// Four detents, with the count before the values. The dump index 3 puts the 30 degree detent
// behind the gate, leaving indexes 0 to 2 selectable.
const char* const kDetents = "<flpP>\n4\n0\n10\n20\n30\n<dump>\n3\n<endo>\n";

// Members are built in the order declared, so the link and the event list exist before the flaps
// and outlive them.
class FlapTest : public ::testing::Test {
protected:
    FlapTest() { flaps.setOwner(&vehicle); }
    void bind(const std::string& text) {
        readText(flaps, text);
        flaps.connect();
        flaps.updateActivity();  // no wires: active
    }
    ScopedTestVehicleLink link;
    ScopedFlightEvents events;
    CTestVehicle vehicle;
    CFlapControl flaps;
};

TEST_F(FlapTest, TheDumpGateHoldsTheLastDetent) {
    bind(kDetents);
    // Asks for index 3 and gets 2. That is also the detent from which the gate can be opened.
    flaps.fullFlaps();
    EXPECT_EQ(flaps.selectedDetent(), 2);
    flaps.openDumpGate();
    EXPECT_EQ(flaps.selectedDetent(), 3);
    EXPECT_EQ(flaps.isDumpGateOpen(), 1);
    flaps.closeDumpGate();
    EXPECT_EQ(flaps.selectedDetent(), 2);
    EXPECT_EQ(link.associated.size(), 1u);
}

TEST_F(FlapTest, DetentsAreClampedToTheSelectableRange) {
    bind(kDetents);
    struct Case {
        std::int32_t asked;
        std::int32_t selected;
    };
    // The current detent matches the selected one in each case only because the control is active.
    for (const Case& c : {Case{-3, 0}, Case{99, 2}, Case{1, 1}}) {
        flaps.setDetent(c.asked);
        EXPECT_EQ(flaps.selectedDetent(), c.selected) << c.asked;
        EXPECT_EQ(flaps.getCurrentDetent(), c.selected);
    }
}

TEST_F(FlapTest, TheFlapsTravelAtARateAndDrawLoadWhileMoving) {
    bind("<flpP>\n3\n0\n10\n20\n<flod>\n5\n<timK>\n4\n<endo>\n");
    flaps.setDetent(1);
    float step = 1.0f;
    flaps.poll(step);
    EXPECT_FLOAT_EQ(static_cast<float>(flaps.getAngle()), 4.0f);  // 4 degrees a second
    EXPECT_EQ(flaps.load(), 5.0f);
    // Two seconds at 4 degrees a second would cover 8 degrees, but only 6 remain. The flaps stop
    // at 10, and the load is gone in the same poll.
    step = 2.0f;
    flaps.poll(step);
    EXPECT_FLOAT_EQ(static_cast<float>(flaps.getAngle()), 10.0f);
    EXPECT_EQ(flaps.load(), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(flaps.getFlapFraction()), 0.5f);
}

TEST_F(FlapTest, SpeedLimitsWarnAboveThemAndAreWritten) {
    bind("<flpP>\n3\n0\n10\n20\n<flpS>\n3\n0\n100\n90\n<endo>\n");
    struct Case {
        std::int32_t detent;
        double knots;
        int warnings;
    };
    // The limit of 0 at detent 0 gives no warning even at 300 kt. At detent 1, 100 kt is not above
    // the limit, while 101.5 kt counts as 101 and is.
    const Case cases[] = {{0, 300.0, 0}, {1, 100.0, 0}, {1, 101.5, 1}};
    for (const Case& c : cases) {
        // Clears the warnings of the previous case, so each count stands alone.
        events.expireAll();
        flaps.setDetent(c.detent);
        vehicle.setAirVelocityBody(SVector(0.0, 0.0, c.knots * 1.689));
        float step = 0.1f;
        flaps.poll(step);
        EXPECT_EQ(events.count("fSpd"), c.warnings) << c.detent << " " << c.knots;
    }
    const std::string text = bodyText(flaps);
    EXPECT_NE(text.find("<flpP>"), std::string::npos);
    CFlapControl back;
    readText(back, text + "<endo>\n");
    EXPECT_EQ(back.speedLimits(), flaps.speedLimits());
    EXPECT_EQ(back.detents(), flaps.detents());
}

TEST_F(FlapTest, WithoutDetentsOrControlEverythingReadsZero) {
    bind("<endo>\n");
    // Asks for index -1 and the next call for 1; both end at 0 because there are no detents.
    flaps.fullFlaps();
    flaps.extendFlaps();
    float step = 0.1f;
    flaps.poll(step);
    EXPECT_EQ(flaps.getAngle(), 0.0);
    EXPECT_EQ(flaps.getFlapFraction(), 0.0);
    EXPECT_EQ(flaps.getScale(), 0.0);

    CFlapGage gauge;
    gauge.setOwner(&vehicle);
    // The flaps were not added to the vehicle as a receiver, so no flap control is found and the
    // gauge has to show 0.
    gauge.connect();
    gauge.updateActivity();
    gauge.poll(step);
    EXPECT_EQ(gauge.getIndication(), 0.0f);
}

TEST_F(FlapTest, TheGaugeShowsWholeDegreesOfTheFlapControl) {
    bind("<flpP>\n2\n0\n15\n<timK>\n2.5\n<endo>\n");
    vehicle.addReceiver(&flaps);
    CFlapGage gauge;
    gauge.setOwner(&vehicle);
    gauge.connect();
    gauge.updateActivity();
    ASSERT_EQ(gauge.flapControl(), &flaps);
    flaps.setDetent(1);
    float step = 1.0f;
    // The flaps must be polled before the gauge: they reach 2.5 degrees, which the gauge cuts to
    // 2. In the other order the gauge would still read 0.
    flaps.poll(step);
    gauge.poll(step);
    EXPECT_EQ(gauge.getIndication(), 2.0f);
}

TEST_F(FlapTest, HighLiftCyclesUpAndDown) {
    CHighLiftControl slats;
    readText(slats, "<hldP>\n3\n0\n5\n10\n<endo>\n");
    slats.updateActivity();
    std::string visited;
    for (int i = 0; i < 5; ++i) {
        slats.cycleHighLift();
        visited += std::to_string(slats.selectedPosition());
    }
    // Up to index 2, back down to 0 and up again, with no end position repeated.
    EXPECT_EQ(visited, "12101");
}

TEST_F(FlapTest, AnArrayCountBeyondTheFileIsCut) {
    ScopedFatalCatcher fatal;
    // The values run into the end of the object, which makes the stream corrupt; nothing
    // near the count is kept on the way.
    EXPECT_THROW(readText(flaps, "<flpP>\n2000000000\n0\n10\n<endo>\n"), FatalError);
    // The bound is loose on purpose: it only has to show that the list stayed near the size of the
    // text, not of the count.
    EXPECT_LE(flaps.detents().size(), 16u);
}

}  // namespace
