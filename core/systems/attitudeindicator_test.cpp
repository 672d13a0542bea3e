// The vacuum gyros of both generations in a vehicle's systems container.
#include "core/systems/attitudeindicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/object/eventmsg.h"
#include "core/systems/directionalgyro.h"
#include "core/systems/testing/vacuum_rig.h"

namespace {

// A pump on engine 1 and a gyro drawing from it.
std::string pumpAnd(const char* classTag, const char* unitId, const std::string& body = "") {
    // The gyro's own body comes first and the pump message last. The message names the same unit
    // id as the pump entry, so the two "pmp1" texts must change together or the gyro would point
    // at a pump that is not in the container.
    return CVacuumRig::entry("pnup", "pmp1") +
           CVacuumRig::entry(classTag, unitId, body + CVacuumRig::pumpMessage("pmp1"));
}

// GoogleTest builds a new fixture for each test, so engine speed, attitude and gyro state do not
// carry over from one test to the next.
class AttitudeIndicatorTest : public ::testing::Test {
protected:
    // With an empty body the instrument keeps its class defaults for `timK` and `prat`. The engine
    // is not started here, so a test that wants suction has to call rpm itself.
    CAttitudeIndicator* load(const std::string& body = "") {
        rig.load(pumpAnd("ATTI", "ATTI", body));
        return rig.find<CAttitudeIndicator>("ATTI");
    }
    CVacuumRig rig;
};

TEST_F(AttitudeIndicatorTest, ANewInstrumentTumblesUntilItSpinsUpThenShowsTheAttitude) {
    CAttitudeIndicator* atti = load("<timK>\n1\n");
    // The arguments are pitch, heading and bank in degrees. The heading of 90 plays no part in
    // what this instrument shows.
    rig.attitude(4.0, 90.0, -12.0);
    EXPECT_FLOAT_EQ(atti->indicatedPitch(), 45.0f);
    EXPECT_FLOAT_EQ(atti->indicatedBank(), 45.0f);
    EXPECT_FALSE(atti->isSupplyGood()) << "the engine stands";
    rig.rpm(1, 2000);
    rig.run(60.0);
    EXPECT_TRUE(atti->isSupplyGood());
    // The comparison is exact because a rundown of 0 is the state "running and erect", not just a
    // small number; a gyro still erecting would hold a negative value.
    EXPECT_EQ(atti->gyro().rundown, 0.0f);
    EXPECT_NEAR(atti->indicatedPitch(), 4.0f, 1e-4f);
    EXPECT_NEAR(atti->indicatedBank(), -12.0f, 1e-4f);
    // Asking by message must give the same bank as the accessor, which checks the route through
    // the container and the unit id.
    EXPECT_NEAR(rig.ask(kMessageGetData, "ATTI", "roll").realValue(), -12.0, 1e-4);
}

TEST_F(AttitudeIndicatorTest, ErectingShowsAGrowingShareOfTheAttitude) {
    CAttitudeIndicator* atti = load();
    rig.rpm(1, 2000);
    rig.attitude(10.0, 0.0, 20.0);
    // The sign chooses the phase: 0 would already mean erect, and a positive value would mean run
    // down. A tiny negative value therefore starts erection at practically no share shown.
    atti->gyro().rundown = -0.0001f;  // erection has just begun
    // The share grows by about a tenth per second, so 9.5 s give 0.95: 0.95 * 10 = 9.5 degrees of
    // pitch and 0.95 * 20 = 19 degrees of bank.
    rig.run(9.5);
    EXPECT_NEAR(atti->indicatedPitch(), 9.5f, 0.01f) << "95 % at 9.5 s";
    EXPECT_NEAR(atti->indicatedBank(), 19.0f, 0.02f);
    // This brings the total to 10.05 s, just past the 10 s a full erection takes, so the state has
    // changed to running. One more step is then run before the full attitude is expected.
    rig.run(0.55);
    EXPECT_EQ(atti->gyro().rundown, 0.0f) << "erect: running";
    rig.run(0.05);
    EXPECT_NEAR(atti->indicatedPitch(), 10.0f, 1e-4f);
}

TEST_F(AttitudeIndicatorTest, StandingStillItShowsLevelAndOutOfRangeItLagsTheAttitude) {
    CAttitudeIndicator* atti = load();
    rig.rpm(1, 2000);
    // Setting the state directly skips the spin-up, so the first step already takes the running
    // branch.
    atti->gyro().rundown = 0.0f;
    rig.attitude(10.0, 0.0, 30.0, 1.0);  // below 1 knot
    rig.run(0.05);
    EXPECT_EQ(atti->indicatedPitch(), 0.0f);
    EXPECT_EQ(atti->indicatedBank(), 0.0f);

    rig.rpm(1, 600);  // 2.3 inHg: driven, but low
    // Without the fourth argument the vehicle is no longer at a standstill. The display starts
    // from the level 0 of the step before, so one step of 0.05 s at a lag of 1 per second closes 5
    // % of the gap: 0.05 * 10 = 0.5 and 0.05 * 30 = 1.5.
    rig.attitude(10.0, 0.0, 30.0);
    rig.run(0.05);
    EXPECT_NEAR(atti->indicatedPitch(), 0.5f, 1e-5f) << "a lag of 1 per second";
    EXPECT_NEAR(atti->indicatedBank(), 1.5f, 1e-5f);
}

// Follows one loss of suction through its phases: ten seconds of winding down in which the
// attitude is still followed, then a positive rundown that grows toward 1 while the offset turns.
TEST_F(AttitudeIndicatorTest, LosingSuctionWindsDownThenTheOffsetTurnsAtThePrecessionRate) {
    CAttitudeIndicator* atti = load("<timK>\n0.5\n<prat>\n10\n");
    atti->gyro().rundown = 0.0f;
    rig.attitude(5.0, 0.0, 10.0);
    rig.rpm(1, 0);
    rig.run(10.0);
    EXPECT_NEAR(atti->indicatedPitch(), 5.0f, 0.5f) << "still follows while winding down";
    rig.run(0.5);
    // A fatal assertion, because the formulas in the loop below hold only once rundown is
    // positive.
    ASSERT_GT(atti->gyro().rundown, 0.0f) << "running down";
    float angle = atti->gyro().precessionAngle;
    for (int i = 0; i < 100; ++i) {
        rig.run(0.05);
        const SAttitudeGyro& g = atti->gyro();
        const double radians = g.precessionAngle * 3.14159265358979323846 / 180.0;
        EXPECT_NEAR(atti->indicatedBank(), std::sin(radians) * 45.0 * g.rundown, 1e-4);
        EXPECT_NEAR(atti->indicatedPitch(), std::cos(radians) * 45.0 * g.rundown, 1e-4);
        // The angle can wrap at a full turn, so the shorter way round is measured. Going from
        // 359.8 to 0.2 gives a difference of 359.6, and 360 - 359.6 = 0.4 degrees really turned.
        // The limit per step is 10 * 0.05 = 0.5 degrees.
        const float turned = std::fabs(g.precessionAngle - angle);
        EXPECT_LE(std::fmin(turned, 360.0f - turned), 10.0f * 0.05f + 1e-5f);
        angle = g.precessionAngle;
    }
    rig.run(60.0);
    EXPECT_NEAR(atti->gyro().rundown, 1.0f, 1e-3f);
    // Sine and cosine of the same angle cancel out in the hypotenuse, leaving 45 * rundown
    // wherever the offset points. With rundown within 0.001 of 1 the error is at most 0.045,
    // inside the tolerance.
    EXPECT_NEAR(std::hypot(atti->indicatedPitch(), atti->indicatedBank()), 45.0f, 0.05f) << "tumbled";
}

TEST_F(AttitudeIndicatorTest, CagingLevelsTheDisplayAndErectsAtOnce) {
    CAttitudeIndicator* atti = load();
    rig.rpm(1, 2000);
    rig.attitude(3.0, 0.0, 7.0);
    EXPECT_EQ(rig.ask(kMessageSetData, "ATTI", "cage", 0, false).intValue(), 0);
    EXPECT_FLOAT_EQ(atti->indicatedPitch(), 45.0f) << "clearing the flag changes nothing else";
    // No step runs between this message and the two checks below, so the handler itself must level
    // the display.
    EXPECT_EQ(rig.ask(kMessageSetData, "ATTI", "cage", 1, false).intValue(), 1);
    EXPECT_EQ(atti->indicatedPitch(), 0.0f);
    EXPECT_EQ(atti->indicatedBank(), 0.0f);
    // Without caging, a new instrument would need seconds to erect. A single step showing the full
    // 3 degrees proves that caging also put the gyro into its running state.
    rig.run(0.05);
    EXPECT_NEAR(atti->indicatedPitch(), 3.0f, 1e-5f) << "running at once";
}

TEST(AttitudeIndicatorV1, ReadsTheSuctionGaugeAndAnswersPitchAndRoll) {
    CVacuumRig rig;
    rig.load(CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<endo>\n") +
             CVacuumRig::entry("atti", "atti", "<timK>\n1\n"));
    auto* atti = rig.find<CAttitudeIndicatorV1>("atti");
    ASSERT_TRUE(atti);
    // Nothing in the instrument's description names the gauge; it has to find the gauge in the
    // same container.
    EXPECT_EQ(atti->suctionGauge(), rig.find<CSuctionGage>("suct"));
    rig.rpm(1, 2000);
    rig.attitude(-2.0, 0.0, 15.0);
    rig.run(60.0);
    EXPECT_TRUE(atti->isSupplyGood());
    EXPECT_NEAR(rig.ask(kMessageGetData, "atti", "pich").realValue(), -2.0, 1e-4);
    EXPECT_NEAR(rig.ask(kMessageGetData, "atti", "roll").realValue(), 15.0, 1e-4);
}

// Driven and in range are separate answers: a gauge reading too high or too low still drives the
// gyro, but outside its range. `regd` lets a high reading count as in range.
TEST(AttitudeIndicatorV1, TheGaugeOrTheWiringSaysWhetherTheGyroIsDrivenAndInRange) {
    struct Case {
        const char* gauge;  // the gauge's pump target, or none
        const char* instrument;
        int driven, inRange;
    };
    const Case cases[] = {
        {"5", "", 1, 1},
        {"7", "", 1, 0},                    // high
        {"7", "<regd>\n", 1, 1},            // high, but regulated
        {"3", "", 1, 0},                    // low
        {nullptr, "", 0, 0},                // no gauge answers
        {nullptr, "<swch>\nmstr\n", 1, 1},  // wired: its activity
    };
    for (const Case& c : cases) {
        CVacuumRig rig;
        // The master switch is present in every row, but only the row with `swch` wires the
        // instrument to it. The other rows show that its mere presence changes nothing.
        std::string entries = CVacuumRig::entry("dpnd", "mstr", "<hwId>\nSWITCH\n");
        if (c.gauge)
            entries +=
                CVacuumRig::entry("suct", "suct", std::string("<pump>\n<bgno>\n<suct>\n") + c.gauge + "\n<endo>\n");
        rig.load(entries + CVacuumRig::entry("atti", "atti", c.instrument));
        // Passing through 0 first makes the final 1 a real change whatever state the switch
        // started in. It ends switched on.
        for (int master : {0, 1}) rig.ask(kMessageSetData, "mstr", "st8t", master, false);
        rig.rpm(1, 2000);
        rig.run(0.05);
        auto* atti = rig.find<CAttitudeIndicatorV1>("atti");
        // The row's gauge and instrument text are added to the message, since a failure inside the
        // loop would not otherwise tell which row it came from.
        EXPECT_EQ(atti->suctionAvailable(), c.driven) << (c.gauge ? c.gauge : "-") << ' ' << c.instrument;
        EXPECT_EQ(atti->suctionInRange(), c.inRange) << (c.gauge ? c.gauge : "-") << ' ' << c.instrument;
    }
}

TEST(AttitudeIndicatorV1, AClonedInstrumentShowsWhatTheOriginalShows) {
    CAttitudeIndicatorV1 original;
    // There is no rig and so no poll, which means the values set here stay put until the copy is
    // compared.
    original.setIndication(-4.0f, 33.0f);
    readText(original, "<bgno>\n<prat>\n7.5\n<regd>\n<endo>\n");
    // clone returns a new object that the caller owns.
    std::unique_ptr<CAttitudeIndicatorV1> copy(original.clone());
    EXPECT_FLOAT_EQ(copy->indicatedPitch(), -4.0f);
    EXPECT_FLOAT_EQ(copy->indicatedBank(), 33.0f);
    EXPECT_EQ(bodyText(*copy), bodyText(original));
    EXPECT_NE(bodyText(original).find("<prat> -- precession rate --"), std::string::npos);
    EXPECT_STREQ(copy->classInfo()->parent->name.text(), "CAttitudeIndicatorBase");
}

// ---- the direction gyros ----

class DirectionalGyroTest : public ::testing::Test {
protected:
    // Unlike the attitude fixture, this one starts the engine while loading, so the gyro is driven
    // from the first step.
    CDirectionalGyro* load(const std::string& body = "") {
        rig.load(pumpAnd("GYRO", "GYRO", body));
        rig.rpm(1, 2000);
        return rig.find<CDirectionalGyro>("GYRO");
    }
    CVacuumRig rig;
};

TEST_F(DirectionalGyroTest, TimKIsTheDriftInDegreesPerSecondUnlessDriftIsOff) {
    struct Case {
        const char* timK;
        int noDrift;
        float shown;
    };
    // Over 60 s a drift of 0.1 degrees per second adds 6 to the heading of 100, and -0.1 takes 6
    // away. With drift switched off the heading stays at 100.
    for (const Case& c : {Case{"0.1", 0, 106.0f}, Case{"-0.1", 0, 94.0f}, Case{"0.1", 1, 100.0f}}) {
        CVacuumRig fresh;
        fresh.load(pumpAnd("GYRO", "GYRO", std::string("<timK>\n") + c.timK + "\n"));
        fresh.rpm(1, 2000);
        fresh.attitude(0.0, 100.0, 0.0);
        // The drift switch is global, so its value is kept and put back right after the run;
        // otherwise later tests would inherit this row's setting.
        const int setting = noGyroDrift;
        noGyroDrift = c.noDrift;
        fresh.run(60.0);
        noGyroDrift = setting;
        EXPECT_NEAR(fresh.find<CDirectionalGyro>("GYRO")->getIndication(), c.shown, 0.01f)
            << c.timK << ' ' << c.noDrift;
    }
}

TEST_F(DirectionalGyroTest, SlavingClosesAtMostTheAlignmentRatePerStep) {
    CDirectionalGyro* gyro = load("<nErr>\n<aRat>\n20\n");
    rig.attitude(0.0, 50.0, 0.0);
    rig.run(0.05);
    // The card goes from 50 to 40. The next step still compares the 50 shown before with the
    // heading, finds no error and leaves 40. After that each step closes 20 * 0.05 = 1 degree.
    gyro->turnCard(-10.0f);
    rig.run(0.05);
    EXPECT_NEAR(gyro->getIndication(), 40.0f, 1e-4f) << "slaving works from what was shown before";
    for (float shown : {41.0f, 42.0f, 43.0f}) {
        rig.run(0.05);
        EXPECT_NEAR(gyro->getIndication(), shown, 1e-4f);
    }
}

TEST_F(DirectionalGyroTest, TheCardStandsWithoutSuctionAndCatchesUpWhenItReturns) {
    CDirectionalGyro* gyro = load();
    rig.attitude(0.0, 10.0, 0.0);
    rig.run(0.05);
    EXPECT_NEAR(gyro->getIndication(), 10.0f, 1e-4f);
    rig.rpm(1, 0);
    // The suction gets a second to die away while the heading is still 10, so no remaining drive
    // can move the card when the heading changes to 40.
    rig.run(1.0);
    rig.attitude(0.0, 40.0, 0.0);
    rig.run(1.0);
    EXPECT_NEAR(gyro->getIndication(), 10.0f, 1e-4f);
    rig.rpm(1, 2000);
    rig.run(0.05);
    EXPECT_NEAR(gyro->getIndication(), 40.0f, 1e-4f);
    EXPECT_NEAR(rig.ask(kMessageGetData, "GYRO", "yaw_").realValue(), 40.0, 1e-4);
}

TEST_F(DirectionalGyroTest, TheKnobTurnsTheCardAndShowsItAtOnce) {
    CDirectionalGyro* gyro = load("<step>\n2\n");
    rig.attitude(0.0, 359.0, 0.0);
    rig.run(0.05);
    // The answer to the set message already carries the new heading, before any step has run: 359
    // + 2 = 361, shown as 1.
    EXPECT_NEAR(rig.ask(kMessageSetData, "GYRO", "incr").realValue(), 1.0, 1e-4) << "359 + 2 shows 1";
    EXPECT_NEAR(gyro->getIndication(), 1.0f, 1e-4f);
    rig.run(0.05);
    EXPECT_NEAR(gyro->getIndication(), 1.0f, 1e-4f) << "the next poll agrees";
    rig.rpm(1, 0);
    rig.run(0.05);
    EXPECT_NEAR(rig.ask(kMessageSetData, "GYRO", "decr").realValue(), 359.0, 1e-4) << "undriven too";
}

TEST_F(DirectionalGyroTest, TheAutopilotBugIsKeptWithin0To359) {
    // Both ways in are wrapped: the description's -10 becomes 350, and the message's 725 loses two
    // full turns and becomes 5.
    load("<apbg>\n-10\n");
    EXPECT_EQ(rig.ask(kMessageGetData, "GYRO", "apbg").intValue(), 350);
    EXPECT_EQ(rig.ask(kMessageSetData, "GYRO", "apbg", 725, false).intValue(), 5);
}

TEST(DirectionalGyroDescription, TheAlignmentRateIsWrittenAndReadBack) {
    CDirectionalGyro gyro;
    readText(gyro, "<bgno>\n<aRat>\n15\n<nErr>\n<endo>\n");
    const std::string text = bodyText(gyro);
    EXPECT_NE(text.find("<aRat> -- Alignment Rate (dps) --\n15"), std::string::npos) << text;
    CDirectionalGyro back;
    // The body is written without its enclosing block, so the markers are put back around it
    // before it is read again.
    readText(back, "<bgno>\n" + text + "<endo>\n");
    EXPECT_EQ(back.gyro().alignmentRate, 15.0f);
    EXPECT_EQ(back.getAutoAlign(), 1);
}

TEST(DirectionalGyroV1, AnswersTheOlderWayAndTurnsItsKnob) {
    CVacuumRig rig;
    rig.load(CVacuumRig::entry("suct", "suct", "<pump>\n<bgno>\n<endo>\n") + CVacuumRig::entry("gyro", "gyro"));
    rig.rpm(1, 2000);
    rig.attitude(0.0, 200.0, 0.0);
    rig.run(0.1);
    auto* gyro = rig.find<CDirectionalGyroV1>("gyro");
    // The older addressing: the GROUP word names the value.
    auto older = [](const char* group, std::int32_t unit = 0) {
        EventMessage m;
        m.group = makeTag(group);
        m.setAddressPart(kAddressUnit, unit);
        return m;
    };
    EventMessage heading = older("yaw_");
    EXPECT_EQ(gyro->receiveMessage(kMessageGetData, heading.group, heading), 1);
    EXPECT_NEAR(heading.realValue(), 200.0, 1e-4);
    EventMessage knob = older("dgyr");
    // The knob's direction travels as a tag in the integer value, not in the address. One press
    // adds the default step of 1 degree to the heading of 200.
    knob.setIntValue(static_cast<std::int32_t>(makeTag("incr")));
    EXPECT_EQ(gyro->receiveMessage(kMessageSetData, knob.group, knob), 1);
    EXPECT_NEAR(gyro->getIndication(), 201.0f, 1e-4f);
    // Unit 0 was answered above. Unit 2 must be left alone with a return of 0.
    EventMessage otherUnit = older("yaw_", 2);
    EXPECT_EQ(gyro->receiveMessage(kMessageGetData, otherUnit.group, otherUnit), 0);
}

}  // namespace
