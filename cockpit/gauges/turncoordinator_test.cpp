/*
 * Checks the frame arithmetic of the turn coordinator and the slip indicator through real drawing.
 * Each picture frame is a single numbered pixel, so one pixel read at a gauge's offset tells which
 * frame was drawn. The frame buffer and the answering subsystem belong to the fixture and are
 * shared by the cases of a test, so each loop clears the buffer before drawing.
 */
#include "cockpit/gauges/turncoordinator.h"

#include <gtest/gtest.h>

#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/attitude_art.h"
#include "cockpit/gauges/testing/gauge_values.h"

namespace {

// A turn coordinator of 21 airplane frames and 9 ball frames, one pixel each, at (10, 10) of
// an 8-bit frame: the airplane at offset (5, 0), the ball at (0, 5); one subsystem answers the
// turn rate on 'tr__' and the ball on 'bl__'.
class TurnCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        attitude_art::writeNumberedFrames("plane.pbg", 21);
        attitude_art::writeNumberedFrames("ball.pbg", 9);
        vehicle.below = {&turnSystem};
    }
    // Reads the tags as a panel object at (10, 10), 20 by 20, and connects the gauge to the
    // vehicle, whose subsystems must be in place by then.
    void readTurn(CBitmapGauge& gauge, const std::string& tags) {
        readPanelObject(gauge, "<bgno>\n<size>\n10\n10\n20\n20\n" + tags + "<endo>\n");
        gauge.connect(&vehicle, nullptr);
    }
    // The frame drawn at the offset, -1 when none is.
    int frameAt(int dx, int dy) const { return static_cast<int>(frame.pixel(10 + dx, 10 + dy)) - 1; }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    MappedFrame frame{40, 40, 8};
    CGaugeTestVehicle vehicle;
    class CTurnAnswers : public CEventHandler {
    public:
        // Without a described message the gauge sends its tag as the group, so the group alone
        // tells which of the two values is wanted.
        int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
            if (id != kMessageGetData) return 0;
            if (message.group == makeTag("tr__"))
                message.replyDouble(this, rate);
            else if (message.group == makeTag("bl__"))
                message.replyDouble(this, ball);
            else
                return 0;
            return 1;
        }
        double rate = 0.0, ball = 0.0;
    } turnSystem;
};

constexpr const char* kTurnCoordinatorTags =
    "<plan>\nplane.pbg\n<poff>\n5\n0\n<ball>\nball.pbg\n<boff>\n0\n5\n<pcon>\ntr__\n<bcon>\nbl__\n";

// With frames 3 and 17 given, the rate is scaled from the middle frame 10, and 0.5 lands on 13.5,
// cut to 13. A rate of -9 is first held to -2, giving -4 and then frame 0. Without those tags, -2
// to 2 covers frames 0 to 20 evenly.
TEST_F(TurnCoordinatorTest, TheAirplaneFrameFollowsTheTurnRate) {
    struct Case {
        const char* standardRates;
        double rate;
        int frame;
    };
    const Case cases[] = {
        {"<Ltrn>\n3\n<Rtrn>\n17\n", 0.0, 10},
        {"<Ltrn>\n3\n<Rtrn>\n17\n", 1.0, 17},
        {"<Ltrn>\n3\n<Rtrn>\n17\n", -1.0, 3},
        {"<Ltrn>\n3\n<Rtrn>\n17\n", 2.0, 20},
        {"<Ltrn>\n3\n<Rtrn>\n17\n", 0.5, 13},
        {"<Ltrn>\n3\n<Rtrn>\n17\n", -9.0, 0},
        {"", -2.0, 0},
        {"", 0.0, 10},
        {"", 2.0, 20},
        {"", 5.0, 20},
    };
    for (const Case& c : cases) {
        CTurnCoordinatorGauge gauge;
        readTurn(gauge, std::string(kTurnCoordinatorTags) + c.standardRates);
        turnSystem.rate = c.rate;
        // A pixel left from the case before would otherwise pass for a fresh drawing.
        frame.bytes().assign(frame.bytes().size(), 0);
        gauge.drawNeedles();
        EXPECT_EQ(frameAt(5, 0), c.frame) << c.standardRates << ' ' << c.rate;
    }
}

// Both gauges must agree for each position. At 0.3 the sum is 0.35 * 8 = 2.8, cut to 2, and -3 is
// held to -1 and so shows frame 8.
TEST_F(TurnCoordinatorTest, TheBallShowsItsLastFrameFullyLeftAndFrameZeroFullyRight) {
    struct Case {
        double position;
        int frame;
    };
    for (const Case& c : {Case{0.0, 4}, Case{0.3, 2}, Case{-1.0, 8}, Case{1.0, 0}, Case{-3.0, 8}}) {
        CTurnCoordinatorGauge turn;
        readTurn(turn, kTurnCoordinatorTags);
        CSlipIndicatorGauge slip;
        readTurn(slip, "<ball>\nball.pbg\n<boff>\n0\n5\n<conn>\nbl__\n");
        turnSystem.ball = c.position;
        frame.bytes().assign(frame.bytes().size(), 0);
        turn.drawNeedles();
        EXPECT_EQ(frameAt(0, 5), c.frame) << "turn " << c.position;
        frame.bytes().assign(frame.bytes().size(), 0);
        // The slip indicator draws from the responder that this call finds.
        slip.fetchValue();
        slip.drawNeedles();
        EXPECT_EQ(frameAt(0, 5), c.frame) << "slip " << c.position;
    }
}

// The left frame is held to 21, the count, and not to 20. The right one becomes 0, which
// airplaneFrame() reads as not given.
TEST_F(TurnCoordinatorTest, StandardRateFramesPastTheSetAreCutToItsFrameCount) {
    CTurnCoordinatorGauge gauge;
    readTurn(gauge, std::string(kTurnCoordinatorTags) + "<Ltrn>\n40\n<Rtrn>\n-2\n");
    EXPECT_EQ(gauge.leftFrame, 21);
    EXPECT_EQ(gauge.rightFrame, 0);
}

// The fixture's subsystem would answer 1.0 to the plain tags, but the described group "none" is
// not one of its own, so both values fall back to 0 and give the middle frames, 10 and 4.
TEST_F(TurnCoordinatorTest, ADescribedMessageNobodyAnswersShowsLevelFlightAndACentredBall) {
    CTurnCoordinatorGauge gauge;
    readTurn(gauge, std::string(kTurnCoordinatorTags) + "<mesg>\n<bgno>\n<grou>\nnone\n<endo>\n");
    turnSystem.rate = 1.0;
    turnSystem.ball = 1.0;
    gauge.fetchValue();
    EXPECT_EQ(gauge.turnRate(), 0.0);
    EXPECT_EQ(gauge.ballPosition(), 0.0);
    gauge.drawNeedles();
    EXPECT_EQ(frameAt(5, 0), 10);
    EXPECT_EQ(frameAt(0, 5), 4);
}

// Here the group stays "TURN" for both questions and the data tag tells them apart. Any other data
// tag gets 0, so frames 3 and 8, the ones for -1, prove that each tag was sent.
TEST_F(TurnCoordinatorTest, ADescribedMessageAsksItsResponderWithEachDataTag) {
    // Both values come from one subsystem by DATATAG.
    class CTurnSubsystem : public CEventHandler {
    public:
        int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
            if (id != kMessageGetData || message.group != makeTag("TURN")) return 0;
            const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
            message.replyDouble(this, dataTag == makeTag("tr__") ? -1.0 : dataTag == makeTag("bl__") ? -1.0 : 0.0);
            return 1;
        }
    } turnSystem;
    // Replaces the fixture's subsystem, leaving the local one of the same name as the sole one to
    // ask.
    vehicle.below = {&turnSystem};
    CTurnCoordinatorGauge gauge;
    readTurn(gauge,
             std::string(kTurnCoordinatorTags) + "<Ltrn>\n3\n<Rtrn>\n17\n<mesg>\n<bgno>\n<grou>\nTURN\n<endo>\n");
    gauge.fetchValue();
    gauge.drawNeedles();
    EXPECT_EQ(frameAt(5, 0), 3);
    EXPECT_EQ(frameAt(0, 5), 8);
}

}  // namespace
