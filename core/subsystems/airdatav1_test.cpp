/*
 * Puts an instrument on a vehicle with fake pressure ports, sets pressures or motion directly, and
 * compares what the instrument answers with values worked out by hand. Values that lag or are
 * integrated need a poll before they are asked for; airspeeds and the indicated altitude are
 * worked out on request. Most questions go through the same message path a gauge uses, so the
 * value names are checked along with the numbers. A few cases replace global settings and must put
 * them back, since later cases share them.
 */
#include "core/subsystems/airdatav1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/object/eventmsg.h"
#include "core/sim/situation.h"
#include "core/subsystems/testing/ports_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/subsystems/versionone.h"
#include "core/weather/air.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A vehicle whose motion the test sets directly.
class AirDataVehicle : public CTestVehicle {
public:
    double heightAboveGround() override { return height; }
    // The speed is passed separately and is not derived from the velocity, so the caller has to
    // keep the two consistent. The z axis points forward and y is the yaw axis.
    void setBodyMotion(const SVector& velocity, const SVector& rates, double speed) {
        velocityBody_ = velocity;
        angularVelocity_ = rates;
        airspeed_ = speed;
    }
    // Sets just the sideways components, which are what the ball responds to. The weight is a
    // force, so the instrument has to divide it by the mass.
    void setLateral(double acceleration, double weight, double mass) {
        accelerationBody_.x = acceleration;
        gravityForce_.x = weight;
        totalMass_ = mass;
    }
    void setWind(const SVector& body) { windBody_ = body; }

    double height = 0.0;
};

// Counts the change notices a subsystem publishes to it.
class ChangeCounter : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage&) override {
        if (id == makeTag("chan")) ++changes;
        return 0;
    }
    int changes = 0;
};

// An instrument on a vehicle with the fake ports, connected.
struct Mounted {
    // The ports must be linked before connect(), which ends in a fatal error on a vehicle without
    // ports. The instrument is held by reference, so it has to be declared before this object and
    // outlive it.
    explicit Mounted(CSubsystem& s) : subsystem(s) {
        link.ports = &ports;
        subsystem.setOwner(&vehicle);
        subsystem.prepareMessages();
        subsystem.connect();
    }
    CSubsystem& subsystem;
    ScopedTestVehicleLink link;
    CTestPorts ports;
    AirDataVehicle vehicle;
};

// The older addressing: the GROUP word names the value.
EventMessage valueRequest(const char* value, std::int32_t unit = 0) {
    // Unit 0 matches an instrument whose description gives no unit number; one that has a number
    // must be asked with that number.
    EventMessage m;
    m.group = makeTag(value);
    m.setAddressPart(kAddressUnit, unit);
    m.setRealValue(0.0);
    return m;
}

// The answer comes back in the request itself. The checks on the return value and the responder
// make sure the instrument took the message, since an unanswered request would still hold the 0
// put in beforehand.
double askOlder(CSubsystem& s, const char* value, std::int32_t unit = 0) {
    EventMessage m = valueRequest(value, unit);
    EXPECT_EQ(s.receiveMessage(kMessageGetData, m.group, m), 1) << value;
    EXPECT_EQ(m.responder, static_cast<CEventHandler*>(&s)) << value;
    EXPECT_EQ(m.dataType, msgtype::real) << value;
    return m.realValue();
}

void sendOlder(CSubsystem& s, const char* value, double v) {
    EventMessage m = valueRequest(value);
    m.setRealValue(v);
    EXPECT_EQ(s.receiveMessage(kMessageSetData, m.group, m), 1) << value;
}

void pollFor(CSubsystem& s, float seconds) {
    // poll() takes its time by non-const reference, so it needs a variable of its own to bind to.
    float step = seconds;
    s.poll(step);
}

TEST(AltimeterV1, SettingsInEitherUnitAreClampedToTheLimitsAndAnsweredInTheDisplayUnit) {
    const struct {
        bool millibar;
        // In the display unit; 0 means that nothing is sent. 1050 mbar is stored as 1050 / 33.88 =
        // 30.9917 inHg, while 800 mbar is raised to the 25.01 limit and so answered as 847.3.
        double sent;
        float storedInHg;
        double answered;
    } cases[] = {
        {true, 0.0, 29.92f, 1013.6896},                                          // the default, asked only
        {true, 1050.0, 30.9917f, 1050.0}, {true, 800.0, 25.01f, 25.01 * 33.88},  // 23.61 inHg is below the limit
        {false, 40.0, 34.99f, 34.99},     {false, 20.0, 25.01f, 25.01},         {false, 30.5, 30.5f, 30.5},
    };
    for (const auto& c : cases) {
        CAltimeterV1 altimeter;
        if (c.millibar) readText(altimeter, "<mbar>\n<endo>\n");
        if (c.sent != 0.0) sendOlder(altimeter, "baro", c.sent);
        EXPECT_NEAR(altimeter.kollsmanInHg(), c.storedInHg, 1e-4) << c.sent;
        EXPECT_NEAR(askOlder(altimeter, "baro"), c.answered, 2e-3) << c.sent;
    }
}

TEST(AltimeterV1, TheCorrectionComesFromStandardPressureSoTheDefaultSetAgainIsNotZero) {
    CAltimeterV1 altimeter;
    altimeter.prepareMessages();
    ChangeCounter counter;
    altimeter.addReceiver(&counter);
    EXPECT_EQ(altimeter.altitudeCorrection(), 0.0f);
    altimeter.setKollsman(29.92f);  // unchanged: nothing published or recomputed
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(altimeter.altitudeCorrection(), 0.0f);

    altimeter.setKollsman(30.42f);
    // Repeating the same setting must stay silent, which is why two calls give one notice.
    altimeter.setKollsman(30.42f);
    EXPECT_EQ(counter.changes, 1);
    // Half an inch above standard at about 930 ft per inch. The sign is negative because the
    // correction is subtracted, so a higher setting raises the indicated altitude.
    EXPECT_NEAR(altimeter.altitudeCorrection(), -465.0f, 10.0f);  // about 930 ft per inch

    altimeter.setKollsman(29.92f);
    EXPECT_EQ(counter.changes, 2);
    // 29.92 inHg is 2115.98 psf, a little below the 2116.2 the pressure altitude counts from.
    EXPECT_GT(altimeter.altitudeCorrection(), 2.7f);
    // The missing 0.22 psf, divided by sea-level air weighing about 0.0765 lb per cubic foot, is
    // about 2.9 ft. Turning the setting away and back therefore does not restore the initial
    // correction of exactly 0.
    EXPECT_LT(altimeter.altitudeCorrection(), 2.95f);
}

TEST(AltimeterV1, ReadsTheStaticPortsAndKeepsTheLastAltitudeWithoutThem) {
    CAltimeterV1 altimeter;
    // A port group is needed here, because group 0 reads no ports.
    readText(altimeter, "<gNum>\n1\n<endo>\n");
    Mounted m(altimeter);
    m.ports.staticP = 1760.0f;
    const double expected = pressureAltitude(1760.0f);
    EXPECT_NEAR(askOlder(altimeter, "alti"), expected, 0.01);
    m.ports.staticWorks = false;
    // The pressure changes together with the failure, so an instrument that still read the ports
    // would show roughly 9,200 ft instead of the 5,000 ft or so it had before.
    m.ports.staticP = 1500.0f;
    EXPECT_NEAR(altimeter.indicatedAltitude(), expected, 0.01);

    altimeter.setKollsman(30.92f);
    EXPECT_NEAR(altimeter.indicatedAltitude(), expected - altimeter.altitudeCorrection(), 0.01);
    // One inch more on the setting adds about 930 ft to the kept altitude, which shows that the
    // correction is applied on request and is not frozen with the reading.
    EXPECT_GT(altimeter.indicatedAltitude(), expected + 900.0);

    CAltimeterV1 ungrouped;  // group 0 reads no ports at all
    Mounted u(ungrouped);
    ungrouped.setKollsman(30.92f);
    EXPECT_FLOAT_EQ(ungrouped.indicatedAltitude(), -ungrouped.altitudeCorrection());
}

// A situation whose slew object is the current object.
class SlewingSituation : public CSituation {
public:
    int isSlewCurrent() const override { return 1; }
};

TEST(AltimeterV1, WhileSlewingItShowsTheOwnersAltitudeWhateverThePortsRead) {
    CAltimeterV1 altimeter;
    readText(altimeter, "<gNum>\n1\n<endo>\n");
    Mounted m(altimeter);
    // A setting away from standard makes the correction large enough to show that it is still
    // subtracted while slewing.
    altimeter.setKollsman(30.42f);
    SPosition p = m.vehicle.position();
    p.altitude = 4321.0;
    m.vehicle.setPosition(p);
    SlewingSituation slewing;
    // The global is swapped for a single call and put back before anything is checked. It must not
    // keep pointing at the local object, which is gone when the test ends.
    CSituation* previous = std::exchange(situation, &slewing);
    const float shown = altimeter.indicatedAltitude();
    situation = previous;
    EXPECT_FLOAT_EQ(shown, 4321.0f - altimeter.altitudeCorrection());
    // Back from slewing the ports count again.
    EXPECT_NEAR(altimeter.indicatedAltitude(), -altimeter.altitudeCorrection(), 0.01);  // 2116.2 psf: 0 ft
}

TEST(AltimeterV1, TheDecisionHeightAnnouncerFollowsTheLaggedRadarAltitude) {
    CAltimeterV1 altimeter;
    Mounted m(altimeter);
    ASSERT_EQ(altimeter.decisionHeightAnnouncer().tag(), makeTag("dh__"));
    const struct {
        double height;
        // The rows run in order on one altimeter, so state carries over. The announcement is
        // strictly below the height: 199.9 sets it and 200.0 does not. In the last row the vehicle
        // is still at 500 ft, but switching off drops the radar altitude to 0, which counts as
        // below.
        int state;
        int announced;
    } steps[] = {{199.9, 1, 1}, {200.0, 1, 0}, {500.0, 1, 0}, {500.0, 0, 1}};
    for (const auto& s : steps) {
        m.vehicle.height = s.height;
        if (s.state != altimeter.getState()) altimeter.setState(s.state);
        pollFor(altimeter, 0.1f);
        EXPECT_EQ(altimeter.decisionHeightAnnouncer().getValue(), s.announced) << s.height << ' ' << s.state;
    }
    EXPECT_EQ(askOlder(altimeter, "rAlt"), 0.0);  // switched off, the radar altitude jumps to 0

    altimeter.setDecisionHeight(250.0f);
    // The altimeter itself answers for the height, under the same word that tags its announcer.
    EXPECT_EQ(askOlder(altimeter, "dh__"), 250.0);
}

TEST(AltimeterV1, AnotherUnitIsRefusedAndOtherGroupsGoToTheDependentBase) {
    CAltimeterV1 altimeter;
    readText(altimeter, "<uNum>\n2\n<unId>\nALT1\n<endo>\n");
    EventMessage wrongUnit = valueRequest("alti", 3);
    EXPECT_EQ(altimeter.receiveMessage(kMessageGetData, wrongUnit.group, wrongUnit), 0);
    // A refused request must stay unclaimed, without a responder.
    EXPECT_EQ(wrongUnit.responder, nullptr);
    // The setting is a float, so 29.92 comes back as a double that agrees just to about 1e-6.
    EXPECT_NEAR(askOlder(altimeter, "baro", 2), 29.92, 1e-5);

    // Addressed the newer way, to the unit id: the dependent answers with the state.
    EventMessage state = addressed("ALT1", "st8t", 0, 0);
    EXPECT_EQ(altimeter.receiveMessage(kMessageGetData, state.group, state), 1);
    EXPECT_EQ(state.intValue(), 1);
}

TEST(AltimeterV1, DescriptionAndSavedSituationWriteWhatReadsBack) {
    CAltimeterV1 altimeter;
    readText(altimeter,
             "<gNum>\n2\n<aray>\n2\n3\n5\n<mbar>\n<hiKn>\n31.5\n<loKn>\n28.5\n<Koll>\n30.1\n<altK>\n-165\n"
             "<dh__>\n180\n<endo>\n");
    const std::string description = bodyText(altimeter, "sveh");
    for (const char* line : {"<gNum>", "<aray>", "<mbar>", "<hiKn>", "<loKn>"})
        EXPECT_NE(description.find(line), std::string::npos) << line;
    // The two outputs divide the data: the description holds how the instrument is built, and the
    // saved situation holds what changes in use. Writing a value to the wrong one would break
    // either half of the round trip.
    EXPECT_EQ(description.find("<Koll>"), std::string::npos);
    const std::string saved = bodyText(altimeter, "levl");
    for (const char* line : {"<Koll>", "<altK>", "<dh__>"}) EXPECT_NE(saved.find(line), std::string::npos) << line;
    EXPECT_EQ(saved.find("<hiKn>"), std::string::npos);

    CAltimeterV1 copy;
    // The body text comes without the closing tag, so it is added for the reader to stop at.
    readText(copy, description + "<endo>\n");
    readText(copy, saved + "<endo>\n", "levl");
    EXPECT_EQ(copy.groupNumber(), 2);
    ASSERT_NE(copy.portNumbers(), nullptr);
    EXPECT_EQ(*copy.portNumbers(), (std::vector<std::int32_t>{3, 5}));
    EXPECT_EQ(copy.getKollsmanUnit(), 1);
    EXPECT_FLOAT_EQ(copy.maxKollsman(), 31.5f);
    // The number in the text is in inHg even though the display unit is millibars; converting it
    // on reading would give a setting below the limit.
    EXPECT_FLOAT_EQ(copy.kollsmanInHg(), 30.1f);
    EXPECT_FLOAT_EQ(copy.altitudeCorrection(), -165.0f);  // restored, not recomputed
    EXPECT_FLOAT_EQ(copy.getDecisionHeight(), 180.0f);

    CAltimeterV1 fresh;  // the default setting is not written
    // Leaving it out loses nothing, since a new altimeter already starts at 29.92.
    EXPECT_EQ(bodyText(fresh, "levl").find("<Koll>"), std::string::npos);
}

TEST(PitotStaticSubsystem, APortCountTheFileCannotHoldIsCut) {
    CAltimeterV1 altimeter;
    {
        // Reading on past the numbers there are runs into the end of the object: a corrupt file.
        ScopedFatalCatcher catcher;
        // The count is taken from the text and cannot be trusted: two billion 32-bit numbers would
        // need 8 GB. It has to be cut to what the remaining text could hold before space is
        // reserved.
        EXPECT_THROW(readText(altimeter, "<aray>\n2000000000\n4\n<endo>\n"), FatalError);
    }
    ASSERT_NE(altimeter.portNumbers(), nullptr);
    EXPECT_LE(altimeter.portNumbers()->size(), 4u);
    // The number that was really there is kept although the reading ended in an error.
    EXPECT_EQ(altimeter.portNumbers()->front(), 4);
}

TEST(PitotStaticSubsystem, AVehicleWithoutPortsCannotCarryTheInstrument) {
    ScopedTestVehicleLink link;
    AirDataVehicle vehicle;
    CVerticalSpeedIndicatorV1 vsi;
    vsi.setOwner(&vehicle);
    EXPECT_FATAL(vsi.connect(), "PitotStaticSubsystem: No Ports");
}

TEST(VerticalSpeedIndicatorV1, LagsTowardTheClimbRateAndSettlesAtZeroWithoutAStaticPort) {
    CVerticalSpeedIndicatorV1 vsi;
    readText(vsi, "<gNum>\n1\n<timK>\n0.5\n<endo>\n");
    Mounted m(vsi);
    // The y axis is up, so 10 ft/s x 60 is a climb of 600 ft/min; the forward 150 ft/s must not
    // count.
    m.vehicle.setVelocityWorld(SVector(0.0, 10.0, 150.0));
    pollFor(vsi, 1.0f);
    EXPECT_FLOAT_EQ(vsi.verticalSpeed(), 300.0f);  // half of 600 ft/min in one second
    EXPECT_FLOAT_EQ(vsi.getIndication(), 300.0f);
    EXPECT_DOUBLE_EQ(askOlder(vsi, "vsi_"), 300.0);
    vsi.setState(0);  // power does not matter
    pollFor(vsi, 1.0f);
    // Half of the remaining gap: 300 + 0.5 x (600 - 300).
    EXPECT_FLOAT_EQ(vsi.verticalSpeed(), 450.0f);
    m.ports.staticWorks = false;
    pollFor(vsi, 1.0f);
    // Without a static port the target is 0 rather than the last climb rate, so the same lag
    // halves 450.
    EXPECT_FLOAT_EQ(vsi.verticalSpeed(), 225.0f);
}

TEST(AirspeedIndicatorV1, IndicatedAirspeedComesFromTheDynamicPressure) {
    CAirspeedIndicatorV1 asi;
    readText(asi, "<gNum>\n1\n<endo>\n");
    Mounted m(asi);
    // The first row is 0.5 x 0.002377 x 200 x 200 = 47.54 psf, and 200 ft/s x 0.592 is 118.4
    // knots. A negative difference must be caught before the square root.
    const struct {
        float pitot;
        float staticP;
        double knots;
    } cases[] = {
        {2116.2f + 47.54f, 2116.2f, 118.4},  // 200 ft/s at sea-level density
        {2116.2f, 2116.2f, 0.0},
        {2100.0f, 2116.2f, 0.0},  // pitot below static: 0, not a fault
    };
    for (const auto& c : cases) {
        m.ports.pitot = c.pitot;
        m.ports.staticP = c.staticP;
        EXPECT_NEAR(askOlder(asi, "kias"), c.knots, 0.1) << c.pitot;
        EXPECT_NEAR(asi.lastIndicatedAirspeed(), c.knots, 0.1);
    }
    m.ports.pitot = 2116.2f + 47.54f;
    EXPECT_NEAR(askOlder(asi, "sped"), 118.4, 0.1);
    m.ports.staticWorks = false;  // a blocked static group reads the whole pitot pressure
    // With static pressure counted as 0, the whole 2163.74 psf acts as dynamic pressure, about 799
    // knots by the same sum.
    EXPECT_GT(asi.getIndicatedAirspeed(), 700.0f);
}

TEST(AirspeedIndicatorV1, TrueAndGroundSpeedDifferOnlyWhenTheSumIsNegative) {
    CAirspeedIndicatorV1 asi;
    Mounted m(asi);
    m.vehicle.setBodyMotion(SVector(0.0, 0.0, 100.0), SVector(), 100.0);
    // The wind is added to the velocity, so a headwind is negative: 100 - 20 leaves 80 ft/s for
    // both speeds.
    m.vehicle.setWind(SVector(0.0, 0.0, -20.0));
    EXPECT_NEAR(askOlder(asi, "ktgs"), 80.0 * 0.5920663, 1e-4);
    EXPECT_NEAR(askOlder(asi, "ktas"), 80.0 * 0.5920663, 1e-4);
    m.vehicle.setBodyMotion(SVector(0.0, 0.0, -10.0), SVector(), 10.0);
    // The sum is now -10 - 20 = -30 ft/s. Ground speed keeps the sign, while true airspeed stops
    // at 0.
    EXPECT_NEAR(asi.getGroundSpeed(), -30.0 * 0.5920663, 1e-4);
    EXPECT_EQ(asi.getTrueAirspeed(), 0.0f);
    EXPECT_EQ(asi.getDensityAirspeed(), 0.0f);  // no air around the vehicle
}

TEST(AirspeedIndicatorV1, MaximumOperatingSpeedIsTheLowerOfTheTwoLimits) {
    // About 528.8 knots. That is above the 250 knot limit and below the 600 knot one, so the last
    // two rows each pick a different limit. With either limit missing the answer is 0, not the
    // other limit.
    const double machLimit = 0.8 * 1116.39 * 0.5920663;  // no air: a x sqrt(sigma) = 1116.39
    const struct {
        const char* description;
        double expected;
    } cases[] = {
        {"<endo>\n", 0.0},
        {"<rVmo>\n250\n<endo>\n", 0.0},
        {"<rMmo>\n0.8\n<endo>\n", 0.0},
        {"<rVmo>\n250\n<rMmo>\n0.8\n<endo>\n", 250.0},
        {"<rVmo>\n600\n<rMmo>\n0.8\n<endo>\n", machLimit},
    };
    for (const auto& c : cases) {
        CAirspeedIndicatorV1 asi;
        readText(asi, c.description);
        EXPECT_NEAR(askOlder(asi, "dvmo"), c.expected, 1e-3) << c.description;
    }
    CAirspeedIndicatorV1 asi;
    readText(asi, "<rVmo>\n250\n<rMmo>\n0.8\n<endo>\n");
    const std::string description = bodyText(asi, "sveh");
    EXPECT_NE(description.find("<rMmo>"), std::string::npos);
    EXPECT_NE(description.find("<rVmo>"), std::string::npos);
    EXPECT_EQ(bodyText(asi, "levl").find("<rVmo>"), std::string::npos);
}

TEST(TurnCoordinaterV1, TheNeedleReadsStandardRateUnitsAndSaturatesAtFive) {
    const double degree = 3.14159265358979 / 180.0;
    const struct {
        // Three degrees per second make one unit, so 30 would be 10 units but is held at 5. At 1
        // ft/s the vehicle counts as standing and the needle stays at 0.
        double yawRate;  // degrees per second
        double speed;    // ft/s
        double needle;
    } cases[] = {
        {3.0, 200.0, 1.0}, {-6.0, 200.0, -2.0}, {15.0, 200.0, 5.0}, {30.0, 200.0, 5.0}, {3.0, 1.0, 0.0},
    };
    for (const auto& c : cases) {
        // A new instrument for each row keeps the needle of the row before out of the result.
        CTurnCoordinaterV1 turn;
        Mounted m(turn);
        m.vehicle.setBodyMotion(SVector(0.0, 0.0, c.speed), SVector(0.0, c.yawRate * degree, 0.0), c.speed);
        pollFor(turn, 0.1f);
        EXPECT_NEAR(askOlder(turn, "turn"), c.needle, 1e-5) << c.yawRate << ' ' << c.speed;
    }
}

TEST(TurnCoordinaterV1, TheNeedleFollowsTheHeadingRateInABankAndLagsByTheTiltRate) {
    CTurnCoordinaterV1 turn;
    readText(turn, "<tilt>\n2\n<endo>\n");
    Mounted m(turn);
    const double bank = 0.5;
    const double heading = 3.0 * 3.14159265358979 / 180.0;  // rad/s about the vertical
    m.vehicle.setAngularPosition(SVector(0.0, 0.0, bank));
    // A turn about the vertical is split over the banked body axes. Reading the yaw axis alone
    // would give cos(0.5) = 0.88 of the rate, and the first poll would then show 0.44 instead of
    // 0.5.
    m.vehicle.setBodyMotion(SVector(0.0, 0.0, 200.0), SVector(heading * std::sin(bank), heading * std::cos(bank), 0.0),
                            200.0);
    pollFor(turn, 0.25f);
    EXPECT_NEAR(turn.turnNeedle(), 0.5, 1e-5);
    pollFor(turn, 0.25f);
    // The second poll closes half of what is left: 0.5 + 0.5 x (1 - 0.5).
    EXPECT_NEAR(turn.turnNeedle(), 0.75, 1e-5);
    EXPECT_NE(bodyText(turn, "sveh").find("<tilt>"), std::string::npos);
}

TEST(TurnCoordinaterV1, TheBallTakesTheLateralAccelerationWholeAndTheWeightInG) {
    const struct {
        double yawRate;
        double acceleration;
        double weightPerMass;
        // The acceleration counts in full, but weight per mass is multiplied by 0.031080997, which
        // is 1 / 32.174: 16.087 gives -0.5. Yaw rate times speed is added with a positive sign, so
        // 0.05 x 200 = 10 is held at 1.5, and an acceleration of 3 at -1.5.
        double ball;
    } cases[] = {
        {0.0, 0.5, 0.0, -0.5},
        {0.0, 0.0, 16.087, -16.087 * 0.031080997},
        {0.0, 0.25, -0.25, -0.25 + 0.25 * 0.031080997},
        {0.004, 0.0, 0.0, 0.8},  // 0.004 rad/s x 200 ft/s
        {0.05, 0.0, 0.0, 1.5},
        {0.0, 3.0, 0.0, -1.5},
    };
    for (const auto& c : cases) {
        CTurnCoordinaterV1 turn;
        Mounted m(turn);
        m.vehicle.setBodyMotion(SVector(0.0, 0.0, 200.0), SVector(0.0, c.yawRate, 0.0), 200.0);
        // Multiplying by the same 80 that is passed as the mass lets it cancel, so the row's
        // figure is what the ball sees.
        m.vehicle.setLateral(c.acceleration, c.weightPerMass * 80.0, 80.0);
        pollFor(turn, 0.1f);
        EXPECT_NEAR(askOlder(turn, "ball"), c.ball, 1e-5) << c.acceleration << ' ' << c.weightPerMass;
    }
}

TEST(TurnCoordinaterV1, AnAircraftStandingStillShowsACentredBallAndNeedle) {
    CTurnCoordinaterV1 turn;
    Mounted m(turn);
    m.vehicle.setBodyMotion(SVector(0.0, 0.0, 0.5), SVector(0.0, 0.2, 0.0), 0.5);
    // When moving, this acceleration would push the ball to its stop. With zero mass a division
    // could give NaN, which compares unequal to everything and would fail the exact checks below.
    m.vehicle.setLateral(2.0, 0.0, 0.0);  // no mass either: still a number
    pollFor(turn, 0.1f);
    EXPECT_EQ(turn.getIndication(), 0.0f);
    EXPECT_EQ(turn.turnNeedle(), 0.0f);
}

TEST(VersionOne, AReadDescriptionAsksForReplacementOnlyWhenTheSettingSaysSo) {
    // Static so that the lambda can use it without a capture, which it needs to convert to a plain
    // function pointer. It outlives the test, hence the clear.
    static std::string shown;
    shown.clear();
    const ReplaceSubsystemNotice previous = setReplaceSubsystemNotice([](const char* text) { shown = text; });
    const int setting = logEventMessageErrors;
    // 3 has the lower two bits but not bit 4, so no notice is due. It has to run first, because
    // the text stored by the run with 4 is not cleared in between.
    for (int bits : {3, 4}) {
        logEventMessageErrors = bits;
        CTurnCoordinaterV1 turn;
        readText(turn, "<unId>\nTRN1\n<endo>\n");
        EXPECT_EQ(shown, bits & 4 ? "CTurnCoordinaterV1: Replace this Subsystem (Id:TRN1)" : "") << bits;
    }
    // Both the setting and the notice function are global and would affect later tests.
    logEventMessageErrors = setting;
    setReplaceSubsystemNotice(previous);
}

TEST(VersionOne, ACloneKeepsTheDescriptionAndTheRunningValues) {
    CAltimeterV1 altimeter;
    readText(altimeter, "<gNum>\n3\n<mbar>\n<dh__>\n150\n<endo>\n");
    // Taken as millibars because of the description: 1020 / 33.88 is about 30.11 inHg, so the
    // setting and the correction both differ from the defaults and a value missed in copying would
    // show.
    altimeter.setKollsman(1020.0f);
    // clone() hands over a new object that the caller has to delete.
    std::unique_ptr<CAltimeterV1> copy(altimeter.clone());
    EXPECT_EQ(copy->groupNumber(), 3);
    EXPECT_EQ(copy->getKollsmanUnit(), 1);
    EXPECT_FLOAT_EQ(copy->getDecisionHeight(), 150.0f);
    EXPECT_FLOAT_EQ(copy->getKollsman(), altimeter.getKollsman());
    EXPECT_FLOAT_EQ(copy->altitudeCorrection(), altimeter.altitudeCorrection());
    EXPECT_STREQ(copy->classInfo()->name.text(), "CAltimeterV1");
    // The class record names CPitotStaticSubsystem as parent, although in C++ the class derives
    // from CAltimeterBase; the record skips that step.
    EXPECT_EQ(copy->classInfo()->parent, &CPitotStaticSubsystem::classRecord);
}

}  // namespace
