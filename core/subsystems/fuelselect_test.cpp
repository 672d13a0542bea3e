/*
 * Tests the crossfeed selector, the fuel computer and the imbalance watch against a fuel model
 * whose fields are set directly. A subsystem is bound to the rig with its settings as tagged text;
 * then the model or the vehicle is changed, and the replies, announcers and figures are compared
 * with values worked out by hand. The round trips read the written text into a second object and
 * check that it holds the same settings.
 */
#include "core/subsystems/fuelselect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/fuel_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"

namespace {

class FuelSelectTest : public ::testing::Test, public CFuelRig {
protected:
    FuelSelectTest() : CFuelRig(2) {}
    // Sends one get or set and returns the message, which by then holds the reply. The value is
    // dropped for a get, and answered receives the handler's return value when it is given.
    static EventMessage request(CSubsystem& s, std::uint32_t id, const char* unitId, const char* dataTag, double value,
                                int* answered = nullptr) {
        EventMessage m = addressed(unitId, dataTag);
        if (id == kMessageSetData)
            m.setRealValue(value);
        else
            m.setRealValue(0.0);
        const int taken = s.receiveMessage(id, m.group, m);
        if (answered) *answered = taken;
        return m;
    }
};

// Closed: both valves shut; open: both open.
const char* const kTwoPositions =
    "<posn>\n<bgno>\n<_id_>\nCLSD\n<st8t>\n1\n"
    "<sact>\n<bgno>\n<uNum>\n1\n<st8t>\n0\n<endo>\n<sact>\n<bgno>\n<uNum>\n2\n<st8t>\n0\n<endo>\n<endo>\n"
    "<posn>\n<bgno>\n<_id_>\nOPEN\n<st8t>\n2\n"
    "<sact>\n<bgno>\n<uNum>\n1\n<st8t>\n1\n<endo>\n<sact>\n<bgno>\n<uNum>\n2\n<st8t>\n1\n<endo>\n<endo>\n";

// Messages carry a position tag as a signed integer, hence the cast before it is compared with
// intValue.
std::int32_t tagValue(const char* text) { return static_cast<std::int32_t>(makeTag(text)); }

TEST_F(FuelSelectTest, SelectingAPositionOpensItsValvesAndIsReadBack) {
    CCrossfeedControl selector;
    bind(selector, kTwoPositions);
    ASSERT_EQ(selector.selections().size(), 2u);
    // Both valves start at 0, so the selector reads as CLSD before anything was selected.
    EXPECT_EQ(request(selector, kMessageGetData, "xfed", "posn", 0).intValue(), tagValue("CLSD"));

    EventMessage set = addressed("xfed", "posn");
    // Filled in by hand because request sends a real value, while the selector takes the tag from
    // intValue.
    set.setIntValue(tagValue("OPEN"));
    ASSERT_EQ(selector.receiveMessage(kMessageSetData, set.group, set), 1);
    EXPECT_EQ(set.intValue(), tagValue("OPEN"));
    EXPECT_EQ(model.groups[0].crossfeed, 1);
    EXPECT_EQ(model.groups[1].crossfeed, 1);
    EXPECT_EQ(selector.announcer().getValue(), 2);

    set.setIntValue(tagValue("NONE"));  // no such position: nothing changes
    selector.receiveMessage(kMessageSetData, set.group, set);
    EXPECT_EQ(set.intValue(), tagValue("OPEN"));

    model.groups[1].crossfeed = 0;  // moved elsewhere: no position matches
    EXPECT_EQ(request(selector, kMessageGetData, "xfed", "posn", 0).intValue(), 0);
}

TEST_F(FuelSelectTest, APositionWithoutActionsAlwaysMatches) {
    CCrossfeedControl selector;
    // ANY_ comes before OPEN in the list. With both valves at 1 the two match, and the first one
    // must be reported.
    bind(selector, std::string("<posn>\n<bgno>\n<_id_>\nANY_\n<endo>\n") + kTwoPositions);
    model.groups[0].crossfeed = 1;
    model.groups[1].crossfeed = 1;
    EXPECT_EQ(selector.getActivePosition(), makeTag("ANY_"));
}

TEST_F(FuelSelectTest, SeveralPositionsAndActionsReadBackFromWhatIsWritten) {
    CCrossfeedControl selector;
    bind(selector, kTwoPositions);
    const std::string text = bodyText(selector);
    CCrossfeedControl again;
    // The body text lacks the tag that closes the object, so it is added before reading.
    readText(again, text + "<endo>\n");
    ASSERT_EQ(again.selections().size(), 2u) << text;
    ASSERT_EQ(again.selections()[1]->actions().size(), 2u) << text;
    EXPECT_EQ(again.selections()[1]->tag(), makeTag("OPEN"));
    EXPECT_EQ(again.selections()[1]->getStatus(), 2);
    // The last action of the last position shows that repeated blocks are appended and do not
    // replace one another.
    EXPECT_EQ(again.selections()[1]->actions()[1]->unitNumber, 2);
    EXPECT_EQ(again.selections()[1]->actions()[1]->switchState, 1);
    std::unique_ptr<CCrossfeedControl> copy(selector.clone());
    ASSERT_EQ(copy->selections().size(), 2u);
    // The clone needs selections of its own, as both objects delete theirs when the test ends.
    EXPECT_NE(copy->selections()[0], selector.selections()[0]);
}

TEST_F(FuelSelectTest, FuelComputerFigures) {
    CFuelManagement computer;
    model.total = 600.0;
    // The total is set before binding, because connect takes the initial fuel from it.
    bind(computer, "");
    EXPECT_EQ(computer.getInitialFuel(), 600.0);
    model.groups[0].flow = 0.05;
    model.total = 550.0;
    EXPECT_EQ(computer.getFuelUsed(), 50.0);
    model.total = 600.0;
    computer.setDistance(600000.0);
    computer.setReserve(100.0);

    // At rest the figures that need a speed are 0.
    EXPECT_EQ(computer.getTimeToDestination(), 0.0);
    EXPECT_EQ(computer.getFuelToDestination(), 0.0);
    EXPECT_EQ(computer.getFuelEconomy(), 0.0);

    // The root of 120 squared plus 160 squared is 200; the -30 must not count.
    vehicle.setVelocityWorld(SVector(120.0, -30.0, 160.0));  // 200 ft/s across the ground
    // By hand: 600 / 0.05 = 12000 s, 600000 / 200 = 3000 s, 0.05 * 3000 = 150 lb, 600 - 150 - 100
    // = 350 lb and 200 / 0.05 = 4000 ft per pound.
    const struct {
        const char* tag;
        double expected;
    } cases[] = {{"time", 12000.0}, {"ETE_", 3000.0}, {"_to_", 150.0},    {"_at_", 350.0}, {"econ", 4000.0},
                 {"frem", 600.0},   {"flow", 0.05},   {"dist", 600000.0}, {"rsrv", 100.0}, {"zzzz", 0.0}};
    // Replies pass through a float, so the tolerance is one millionth of the figure. For zzzz it
    // is 0, and the answer must be exactly 0.
    for (const auto& c : cases)
        EXPECT_NEAR(request(computer, kMessageGetData, "fmnt", c.tag, 0).realValue(), c.expected, c.expected * 1e-6)
            << c.tag;

    // A set with an unknown tag goes to the distance.
    EXPECT_EQ(request(computer, kMessageSetData, "fmnt", "zzzz", 1234.0).realValue(), 1234.0);
    EXPECT_EQ(computer.getDistance(), 1234.0);
    request(computer, kMessageSetData, "fmnt", "rsrv", -5.0);
    EXPECT_EQ(computer.getReserve(), 0.0);
}

TEST_F(FuelSelectTest, FuelComputerKeepsItsFiguresInTheSituation) {
    CFuelManagement computer;
    bind(computer, "");
    computer.setReserve(45.0);
    computer.setDistance(1000.0);
    const std::string text = bodyText(computer, "levl");
    EXPECT_NE(text.find("<rsrv> -- Desired Fuel Reserve (lb) --"), std::string::npos) << text;
    EXPECT_NE(text.find("<dist> -- Distance to Destination (ft) --"), std::string::npos) << text;
    // The initial fuel is 0 here, and a figure of 0 is not written.
    EXPECT_EQ(text.find("ifob"), std::string::npos) << text;
    CFuelManagement again;
    readText(again, text + "<endo>\n", "levl");
    EXPECT_EQ(again.getReserve(), 45.0);
    EXPECT_EQ(again.getDistance(), 1000.0);
}

TEST_F(FuelSelectTest, ImbalanceIsCheckedEverySixtyNineSeconds) {
    CFuelImbalance watch;
    bind(watch, "<mass>\n10.0\n");
    // Negative on purpose: its size, 12, exceeds the limit of 10.
    model.moments = SVector(-12.0, 0.0, 0.0);
    float dt = 0.5f;
    watch.poll(dt);
    EXPECT_EQ(model.massQueries, 1);
    // 0 - 0.5 + 69 = 68.5.
    EXPECT_EQ(watch.timer(), 68.5f);
    EXPECT_EQ(watch.announcer().getValue(), 1);
    model.moments = SVector(3.0, 0.0, 0.0);
    dt = 68.0f;
    // Leaves 0.5 s on the timer, so the model is not asked and the announcer keeps 1 although the
    // moment has dropped to 3.
    watch.poll(dt);
    EXPECT_EQ(model.massQueries, 1);
    EXPECT_EQ(watch.announcer().getValue(), 1);
    dt = 0.5f;  // 68.5 s after the first check
    // The timer is now exactly 0, which is not yet due; the next 0.01 s takes it below.
    watch.poll(dt);
    EXPECT_EQ(model.massQueries, 1);
    dt = 0.01f;
    watch.poll(dt);
    EXPECT_EQ(model.massQueries, 2);
    EXPECT_EQ(watch.announcer().getValue(), 0);
    EXPECT_NE(bodyText(watch).find("<mass> -- Max Mass Moment (slug-ft.sq) --"), std::string::npos);
}

}  // namespace
