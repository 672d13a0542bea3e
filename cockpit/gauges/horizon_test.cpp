/*
 * Checks two panel horizons end to end: a gauge is read from panel text, connected to a test
 * vehicle, given an attitude to fetch, then drawn into a small 8-bit frame. The art's frames are
 * single pixels whose value is the frame number plus one, so one lit pixel tells both which frame
 * was picked and how far it was shifted. The art must be written before the gauge is read, and
 * fetchValue must run before drawNeedles. The second fixture keeps the first one's frame and
 * vehicle but changes who answers the gauge: separate pitch and roll values and an autopilot
 * panel.
 */
#include "cockpit/gauges/horizon.h"

#include <gtest/gtest.h>

#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/attitude_art.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/framestep.h"
#include "core/radio/autopilotpanel.h"
#include "core/systems/attitudeindicator.h"

namespace {

// An attitude indicator whose suction the test sets.
class CSuctionSetAttitude : public CAttitudeIndicator {
public:
    // The comparison is strict: a suction of exactly 2.0 counts as a failed supply, which the flag
    // test relies on.
    bool isSupplyGood() const override { return suction > 2.0f; }
    // Starts as a failed supply. The ball tests leave it so and still expect the indicated bank,
    // so they show that the attitude is read whatever the suction.
    float suction = 0.0f;
};

// A 100-pixel horizon at (10, 10) of a 120-pixel 8-bit frame, its ball set's frames one pixel
// each, placed at (50, 50) of the gauge, with an attitude indicator answering its pitch request.
class HorizonGaugeTest : public ::testing::Test {
protected:
    // The gauge's corner plus the ball's place within it. One constant serves x and y because both
    // pairs of numbers are equal.
    static constexpr int kBallAt = 10 + 50;

    void SetUp() override {
        indicator.setUnitId(makeTag("pich"));
        // The vehicle gets a plain pointer to a member of the fixture; a test changes who answers
        // by editing this list before it connects its gauge.
        vehicle.below.push_back(&indicator);
    }

    // The extra tags land after the ball's name and place and before the end tag, so a test can
    // add limits or a knob without repeating the block.
    void readHorizon(CBitmapGauge& gauge, const std::string& tags, const std::string& ball = "ball.pbg") {
        readPanelObject(gauge, "<bgno>\n<size>\n10\n10\n100\n100\n<foot>\n" + ball + "\n50\n50\n" + tags + "<endo>\n");
        gauge.connect(&vehicle, nullptr);
    }

    // Members are destroyed in reverse order, so the world outlives the frame, the vehicle and the
    // indicator.
    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    MappedFrame frame{120, 120, 8};
    CGaugeTestVehicle vehicle;
    CSuctionSetAttitude indicator;
};

TEST_F(HorizonGaugeTest, TheBankPicksTheBallFrameAndThePitchShiftsItAlongTheBank) {
    struct Case {
        int frames;
        float bank, pitch;
        const char* limits;
        int frame, dx, dy;
    };
    // With 72 frames each covers 5 degrees: -10 wraps to 350, and 350 / 5 is frame 70. In the
    // 30-degree row, 5.5 degrees at 2 pixels each make 11 pixels along the bank: sin 30 x 11 = 5.5
    // and cos 30 x -11 = -9.5, both cut toward zero to 5 and -9.
    const Case cases[] = {
        {72, -10.0f, 0.0f, "", 70, 0, 0},
        {36, 359.7f, 0.0f, "", 35, 0, 0},
        {36, 360.0f, 0.0f, "", 0, 0, 0},
        {72, 30.0f, 5.5f, "<pixd>\n2\n<moff>\n15\n", 6, 5, -9},
        {72, 0.0f, 10.0f, "<pixd>\n2\n<moff>\n15\n", 0, 0, -15},  // -20 held to the largest offset
        {72, 0.0f, -10.0f, "<pixd>\n2\n<moff>\n15\n", 0, 0, 15},
        {72, 30.0f, 10.0f, "", 6, 0, 0},  // without 'pixd' and 'moff' the ball stays put
    };
    for (const Case& c : cases) {
        // The bitmap manager keeps a set by its name: each count has its own.
        const std::string ball = "ball" + std::to_string(c.frames) + ".pbg";
        attitude_art::writeNumberedFrames(ball, c.frames);
        CHorizonGauge gauge;
        readHorizon(gauge, c.limits, ball);
        indicator.setIndication(c.pitch, c.bank);
        gauge.fetchValue();
        // The frame is shared by all the cases, so the pixel of the previous one must go before a
        // single lit pixel can be looked for.
        frame.bytes().assign(frame.bytes().size(), 0);
        gauge.drawNeedles();
        const auto lit = attitude_art::onlyLitPixel(frame);
        // Taking one off undoes the numbering of the art, which keeps frame 0 apart from the
        // cleared background.
        EXPECT_EQ(static_cast<int>(lit.index) - 1, c.frame) << c.bank << ' ' << c.pitch;
        EXPECT_EQ(lit.x - kBallAt, c.dx) << c.bank << ' ' << c.pitch;
        EXPECT_EQ(lit.y - kBallAt, c.dy) << c.bank << ' ' << c.pitch;
    }
}

TEST_F(HorizonGaugeTest, TheBankScaleTurnsWithTheBankAndStaysAtItsPlaceWhateverThePitch) {
    attitude_art::writeNumberedFrames("scale36.pbg", 36);
    CHorizonGauge gauge;
    readPanelObject(gauge,
                    "<bgno>\n<size>\n10\n10\n100\n100\n<irim>\nscale36.pbg\n20\n30\n<pixd>\n2\n<moff>\n15\n<endo>\n");
    gauge.connect(&vehicle, nullptr);
    // A pitch of 10 at 2 pixels a degree would move a ball by the full 15, so a scale that
    // followed the pitch would miss the place expected below.
    indicator.setIndication(10.0f, -10.0f);
    gauge.fetchValue();
    frame.bytes().assign(frame.bytes().size(), 0);
    gauge.drawNeedles();
    const auto lit = attitude_art::onlyLitPixel(frame);
    EXPECT_EQ(static_cast<int>(lit.index) - 1, 35) << "350 degrees of 36 frames";
    EXPECT_EQ(lit.x, 10 + 20);
    EXPECT_EQ(lit.y, 10 + 30);
}

TEST(HorizonBank, WholeDegreesAreTheWrappedBankTruncated) {
    struct Case {
        float bank;
        std::int32_t degrees;
    };
    // The wrap comes before the truncation: -0.5 becomes 359.5 and then 359, where truncating
    // first would give 0. More than one turn is taken off too: 725.9 - 720 = 5.9, hence 5.
    for (const Case& c :
         {Case{-10.0f, 350}, Case{359.7f, 359}, Case{360.0f, 0}, Case{-0.5f, 359}, Case{0.5f, 0}, Case{725.9f, 5}})
        EXPECT_EQ(horizonBankDegrees(c.bank), c.degrees) << c.bank;
}

TEST_F(HorizonGaugeTest, TheAttitudeComesFromTheAnsweringIndicatorAndLevelWithoutOne) {
    attitude_art::writeNumberedFrames("ball.pbg", 36);
    CHorizonGauge gauge;
    readHorizon(gauge, "");
    indicator.setIndication(0.0f, 90.0f);
    gauge.fetchValue();
    EXPECT_EQ(gauge.attitude, &indicator);
    EXPECT_FLOAT_EQ(gauge.getBank(), 90.0f);

    // With nobody left to answer, a newly connected gauge must end with a null source and a level
    // attitude.
    vehicle.below.clear();
    CHorizonGauge alone;
    readHorizon(alone, "");
    alone.fetchValue();
    EXPECT_EQ(alone.attitude, nullptr);
    EXPECT_EQ(alone.getBank(), 0.0f);
    EXPECT_EQ(alone.getPitch(), 0.0f);
}

TEST_F(HorizonGaugeTest, EdgeListsAreKeptOnlyFromAFileOfExactlyOneListPerDegree) {
    attitude_art::writeNumberedFrames("ball.pbg", 36);
    // One list too few, the exact count and one too many: a longer file is refused as a whole, not
    // cut down to its first 360 lists.
    for (int lists : {359, 360, 361}) {
        attitude_art::writeEmptyEdgeLists("ball.aai", lists);
        CHorizonGauge gauge;
        readHorizon(gauge, "");
        EXPECT_EQ(gauge.ball.edgeCount, lists == 360 ? 360 : 0) << lists;
    }
}

TEST_F(HorizonGaugeTest, HoldingTheKnobMovesTheSymbolAQuarterSecondAStepUpToSix) {
    attitude_art::writeNumberedFrames("ball.pbg", 36);
    attitude_art::writeNumberedFrames("knob.pbg", 4);
    const std::int32_t savedStep = frameStep;
    // A second is 0x10000 in these units, so four frames make a quarter second.
    frameStep = 0x1000;  // 1/16 s
    struct Case {
        int buttons;
        int frames;
        int offset;
    };
    // Button 1 raises the offset and button 2 lowers it. Four frames, exactly a quarter second,
    // give no step yet, while eight give one; 48 frames, three seconds, end at the limit of 6 on
    // either side.
    for (const Case& c : {Case{1, 8, 1}, Case{1, 48, 6}, Case{2, 48, -6}, Case{2, 4, 0}}) {
        CHorizonGauge gauge;
        readHorizon(gauge, "<knob>\n<bgno>\n<rect>\n80\n80\n95\n95\n<bmap>\nknob.pbg\n<endo>\n");
        CEventHandler* target = nullptr;
        // The mouse is given in frame coordinates: the gauge's corner at 10 plus 85, which lies
        // inside the knob's square from 80 to 95.
        ASSERT_EQ(gauge.mouseDown(10 + 85, 10 + 85, c.buttons, &target), 1);
        EXPECT_EQ(target, &gauge);
        for (int i = 0; i < c.frames; ++i) gauge.mouseDrag(10 + 85, 10 + 85, c.buttons);
        EXPECT_EQ(gauge.symbolOffset, c.offset) << c.buttons << ' ' << c.frames;
        // The release is sent from a point outside the knob and the gauge.
        gauge.mouseUp(0, 0, c.buttons);
        EXPECT_EQ(gauge.mouseDrag(10 + 85, 10 + 85, c.buttons), 1);
        EXPECT_EQ(gauge.symbolOffset, c.offset) << "released";
    }
    frameStep = savedStep;
}

// The flight-director horizon: attitude by message, bars from the autopilot panel.
class FDHorizonGaugeTest : public HorizonGaugeTest {
protected:
    // The base SetUp is not called, so the suction indicator is neither tagged nor on the vehicle
    // here; a test that wants it must do both itself.
    void SetUp() override {
        panel.setActive(1);
        panel.setFlightDirector(true);
        vehicle.below = {&pitch, &bank, &panel};
        attitude_art::writeNumberedFrames("ball.pbg", 36);
        attitude_art::writeNumberedFrames("bars.pbg", 61);
    }
    // The bars alone: the ball is not named.
    void readBarsOnly(CFDHorizonGauge& gauge) {
        readPanelObject(gauge,
                        "<bgno>\n<size>\n10\n10\n100\n100\n<conn>\nappl\n<bars>\nbars.pbg\n50\n50\n"
                        "<pixd>\n2\n<moff>\n15\n<endo>\n");
        gauge.connect(&vehicle, nullptr);
    }

    attitude_art::CRealAnswer pitch{"pich", 0.0};
    attitude_art::CRealAnswer bank{"roll", 0.0};
    CAutopilotPanel panel;
};

TEST_F(FDHorizonGaugeTest, TheBankCommandPicksOneOfSixtyOneBarFramesAndThePitchCommandLiftsThem) {
    struct Case {
        float bankCommand, pitchCommand;
        int frame, dy;
    };
    // The frame is 30 plus the bank command cut toward zero and held to 30 either way: 10.9 gives
    // 40, and -0.5 gives 30, not 29. The pitch command moves the bars 2 pixels a degree, so 3
    // gives 6 and -20 is held at -15. The sign is opposite to the ball's, where a positive pitch
    // gives a negative offset.
    for (const Case& c :
         {Case{45.0f, 0.0f, 60, 0}, Case{-45.0f, 0.0f, 0, 0}, Case{10.9f, 3.0f, 40, 6}, Case{-0.5f, -20.0f, 30, -15}}) {
        CFDHorizonGauge gauge;
        readBarsOnly(gauge);
        panel.setCommands(c.bankCommand, c.pitchCommand);
        gauge.fetchValue();
        ASSERT_EQ(gauge.flightDirector, &panel);
        frame.bytes().assign(frame.bytes().size(), 0);
        gauge.drawNeedles();
        const auto lit = attitude_art::onlyLitPixel(frame);
        EXPECT_EQ(static_cast<int>(lit.index) - 1, c.frame) << c.bankCommand;
        EXPECT_EQ(lit.y - kBallAt, c.dy) << c.pitchCommand;
    }
}

TEST_F(FDHorizonGaugeTest, NoBarsWithoutAWorkingFlightDirector) {
    struct Case {
        bool active, directorOn;
    };
    // Each case fails one condition and meets the other, so either one alone must be enough to
    // hide the bars.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        panel.setActive(c.active ? 1 : 0);
        panel.setFlightDirector(c.directorOn);
        CFDHorizonGauge gauge;
        readBarsOnly(gauge);
        gauge.fetchValue();
        frame.bytes().assign(frame.bytes().size(), 0);
        gauge.drawNeedles();
        // The gauge names no ball, so bars would be the only thing able to light a pixel.
        EXPECT_TRUE(frame.lit().empty()) << c.active << c.directorOn;
    }
}

TEST_F(FDHorizonGaugeTest, TheBallFollowsTheAnsweredAttitude) {
    CFDHorizonGauge gauge;
    readHorizon(gauge, "<pixd>\n2\n<moff>\n15\n");
    // Pitch and bank come from two separate objects here, where the plain horizon takes them from
    // one indicator.
    bank.answer = -10.0;
    pitch.answer = 5.5;
    gauge.fetchValue();
    gauge.drawNeedles();
    const auto lit = attitude_art::onlyLitPixel(frame);
    EXPECT_EQ(static_cast<int>(lit.index) - 1, 35);  // 350 degrees of 36 frames
    EXPECT_EQ(lit.x - kBallAt, -1);                  // sin(-10) x 2 x 5.5 = -1.9
    EXPECT_EQ(lit.y - kBallAt, -10);                 // cos(-10) x 2 x -5.5 = -10.8
}

TEST_F(FDHorizonGaugeTest, TheFlagShowsUnlessTheAttitudeSourcePassesBothChecks) {
    pbmfiles::writePbm("art/flag.pbm", pbmfiles::solid(1, 1, 200));
    indicator.setUnitId(makeTag("pich"));
    struct Case {
        bool source;
        float suction;
        int active;
        bool flag;
    };
    // The first case meets every condition; each of the others breaks just one: the suction at its
    // limit, the indicator inactive, or no pitch source on the vehicle.
    for (const Case& c : {Case{true, 5.0f, 1, false}, Case{true, 2.0f, 1, true}, Case{true, 5.0f, 0, true},
                          Case{false, 5.0f, 1, true}}) {
        indicator.suction = c.suction;
        indicator.setActive(c.active);
        // The list is rebuilt for each case, so the indicator of an earlier one cannot answer when
        // the source should be absent.
        vehicle.below = {&bank};
        if (c.source) vehicle.below.push_back(&indicator);
        CFDHorizonGauge gauge;
        readPanelObject(gauge, "<bgno>\n<size>\n10\n10\n100\n100\n<flag>\nflag.pbm\n<endo>\n");
        gauge.connect(&vehicle, nullptr);
        gauge.fetchValue();
        frame.bytes().assign(frame.bytes().size(), 0);
        gauge.drawNeedles();
        // The flag is one pixel of value 200 drawn at the gauge's corner, so that pixel alone
        // tells whether it was shown.
        EXPECT_EQ(frame.pixel(10, 10) == 200, c.flag) << c.source << ' ' << c.suction << ' ' << c.active;
    }
}

}  // namespace
