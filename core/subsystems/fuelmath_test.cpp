/*
 * Checks the fuel computer against a network and a vehicle whose figures the tests choose. Most
 * tests connect first and then change the gallons, the flow or the motion, which shows that
 * results are worked out at the time of the call. Messages go through send(), which reads the
 * answer back from the same message object.
 */
#include "core/subsystems/fuelmath.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A vehicle link whose vehicles carry a fuel network of the gallons and flow the test sets.
class CFuelNetworkLink : public ScopedTestVehicleLink {
public:
    // The three overrides ignore which vehicle is asked about, so the fixture need not register
    // its own.
    bool hasFuelNetwork(CSimulatedObject*) override { return network; }
    double usableFuelGallons(CSimulatedObject*) override { return gallons; }
    double tapFlowGallons(CSimulatedObject*) override { return flow; }
    bool network = true;
    // At the default 6 pounds per gallon this is 1800 pounds, the figure the tests below start
    // from.
    double gallons = 300.0;
    double flow = 0.01;
};

// A vehicle moving over the ground in a wind.
class CMovingVehicle : public CTestVehicle {
public:
    // Writes the inherited fields directly, so the speed is exact and needs no simulation step.
    void move(const SVector& velocity, const SVector& wind) {
        velocityWorld_ = velocity;
        windTerm_ = wind;
    }
};

// The link is declared first, so it is there before the computer and is destroyed after it.
class FuelMathTest : public ::testing::Test {
protected:
    FuelMathTest() { computer.setOwner(&vehicle); }
    // Sends one value under a data tag and returns what the message holds afterwards. A return of
    // 1 is expected even for unknown tags, because the computer answers those too.
    double send(std::uint32_t id, const char* tag, double value) {
        EventMessage m = addressed("fMat", tag);
        m.setRealValue(value);
        EXPECT_EQ(computer.receiveMessage(id, m.group, m), 1) << tag;
        return m.realValue();
    }
    CFuelNetworkLink link;
    CMovingVehicle vehicle;
    CFuelMath computer;
};

TEST_F(FuelMathTest, PoundsFlowAndEnduranceComeFromTheNetwork) {
    computer.connect();
    EXPECT_FLOAT_EQ(computer.fuelRemaining(), 1800.0f);
    EXPECT_FLOAT_EQ(computer.fuelFlow(), 0.06f);
    EXPECT_NEAR(computer.endurance(), 30000.0f, 0.5f);
    EXPECT_FLOAT_EQ(computer.getInitialFuel(), 1800.0f);  // taken when connecting
    // Ten gallons less is 60 pounds used, measured against the 1800 taken at connect().
    link.gallons = 290.0;
    EXPECT_FLOAT_EQ(computer.fuelUsed(), 60.0f);
    EXPECT_DOUBLE_EQ(send(kMessageGetData, "frem", 0.0), 1740.0);
}

TEST_F(FuelMathTest, TheRouteFiguresUseTheSpeedOverTheGroundWithoutTheWind) {
    computer.connect();
    vehicle.move(SVector(300.0, 50.0, 400.0), SVector(0.0, 0.0, 100.0));  // 300 ft/s horizontally, wind out
    readText(computer, "<dist>\n60000\n<rsrv>\n100\n<endo>\n");
    // 300 on both horizontal axes gives 300 times the square root of 2, about 424.3 ft/s; the 50
    // of vertical speed must not show up.
    EXPECT_FLOAT_EQ(computer.horizontalSpeed(), 300.0f * 1.4142135f);
    const float speed = computer.horizontalSpeed();
    EXPECT_FLOAT_EQ(computer.timeEnRoute(), 60000.0f / speed);
    EXPECT_FLOAT_EQ(computer.fuelToDestination(), 0.06f * 60000.0f / speed);
    // About 141.4 seconds at 0.06 pounds a second burn some 8.5 pounds; with the reserve of 100
    // also taken off, about 1691.5 remain.
    EXPECT_FLOAT_EQ(computer.fuelAtDestination(), 1800.0f - 0.06f * 60000.0f / speed - 100.0f);
    EXPECT_FLOAT_EQ(computer.economy(), speed / 0.06f);
}

TEST_F(FuelMathTest, WithoutFlowOrSpeedTheQuotientsAreZero) {
    link.flow = 0.0;
    computer.connect();
    readText(computer, "<dist>\n1000\n<endo>\n");
    // With speed but no flow, the division by flow is the one being tested. The second move takes
    // the speed away for the time en route.
    vehicle.move(SVector(100.0, 0.0, 0.0), SVector());
    EXPECT_FLOAT_EQ(computer.endurance(), 0.0f);
    EXPECT_FLOAT_EQ(computer.economy(), 0.0f);
    EXPECT_FLOAT_EQ(computer.fuelToDestination(), 0.0f);
    vehicle.move(SVector(), SVector());
    EXPECT_FLOAT_EQ(computer.timeEnRoute(), 0.0f);
}

TEST_F(FuelMathTest, SetsKeepTheirRangesAndAnyOtherTagSetsTheDistance) {
    computer.connect();
    using Case = SRealMessageCase;
    // The cases build on each other, so their order matters. The -5 for "ifob" gives 1800 only
    // while the conversion is still 6; after the change to 6.7 it would give 2010. The later gets
    // read what earlier sets have stored.
    const Case cases[] = {
        {kMessageSetData, "ifob", -5.0, 1800.0}, {kMessageSetData, "ifob", 500.0, 500.0},
        {kMessageSetData, "rsrv", -3.0, 0.0},    {kMessageSetData, "rsrv", 45.0, 45.0},
        {kMessageSetData, "conv", 6.7, 6.7},     {kMessageGetData, "conv", 0.0, 6.7},
        {kMessageSetData, "zzzz", 1234.0, 1234.0}, {kMessageGetData, "dist", 0.0, 1234.0},
        {kMessageSetData, "dist", -1.0, 0.0},    {kMessageGetData, "st8t", 0.0, 0.0},
        {kMessageGetData, "rsrv", 0.0, 45.0},    {kMessageGetData, "ifob", 0.0, 500.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(send(c.id, c.dataTag, c.value), c.answer, 1e-4) << c.dataTag << " " << c.value;
    // send() returns a real number and cannot tell the kind of reply, so the integer answer to an
    // unknown tag is checked on a message of its own.
    EventMessage state = addressed("fMat", "st8t");
    state.dataType = msgtype::intType;
    computer.receiveMessage(kMessageGetData, state.group, state);
    EXPECT_EQ(state.dataType, msgtype::intType);
    EXPECT_EQ(state.intValue(), 0);  // not the state, which is 1
}

TEST_F(FuelMathTest, WithoutAFuelNetworkItCannotConnect) {
    // Must be switched off before connect(), which asks for the network once and remembers the
    // answer.
    link.network = false;
    EXPECT_FATAL(computer.connect(), "FuelMath: No Fuel System");
}

TEST_F(FuelMathTest, TheSituationKeepsTheSetFiguresAndTheDescriptionTakesNoNegatives) {
    // A negative initial fuel in the text becomes 0, unlike one given to setInitialFuel(), which
    // would take the fuel on board.
    readText(computer, "<dist>\n-5\n<ifob>\n-2\n<rsrv>\n-1\n<endo>\n");
    EXPECT_FLOAT_EQ(computer.getDistance(), 0.0f);
    EXPECT_FLOAT_EQ(computer.getInitialFuel(), 0.0f);
    EXPECT_FLOAT_EQ(computer.getReserve(), 0.0f);
    const std::string unset = bodyText(computer, "levl");
    for (const char* tag : {"<dist>", "<ifob>", "<rsrv>", "<conv>"})
        EXPECT_EQ(unset.find(tag), std::string::npos) << tag;  // nothing set, nothing kept
    // All four values differ from their defaults, so each of them has to appear in the saved text.
    readText(computer, "<dist>\n5000\n<ifob>\n900\n<rsrv>\n80\n<conv>\n6.5\n<endo>\n");
    const std::string saved = bodyText(computer, "levl");
    for (const char* comment : {"-- Desired Fuel Reserve (lb) --", "-- Initial Fuel Onboard (lb) --",
                                "-- Distance to Destination (ft) --", "-- Fuel Conversion (Pounds Per Gallon) --"})
        EXPECT_NE(saved.find(comment), std::string::npos) << comment;
    // The same object leaves its figures out when the text is written for another caller.
    EXPECT_EQ(bodyText(computer, "sveh").find("dist"), std::string::npos);
    CFuelMath back;
    readText(back, saved + "<endo>\n", "levl");
    EXPECT_FLOAT_EQ(back.getDistance(), 5000.0f);
    EXPECT_FLOAT_EQ(back.getReserve(), 80.0f);
    EXPECT_FLOAT_EQ(back.getConversion(), 6.5f);
    // The copy is made without connecting either object, so this checks that the stored amounts
    // travel without a fuel network.
    const std::unique_ptr<CFuelMath> copy(computer.clone());
    EXPECT_FLOAT_EQ(copy->getInitialFuel(), 900.0f);
    EXPECT_FLOAT_EQ(copy->getConversion(), 6.5f);
}

}  // namespace
