#include "core/subsystems/indicators.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

TEST(EngineMonitorDisplay, LightsFollowTheWatchesAndPagesTheirTags) {
    CEngineMonitor monitor;
    monitor.alarm[9] = 1;
    const struct {
        int k;
        std::int32_t green, red;
    } lights[] = {{1, 1, 0}, {4, 1, 0}, {5, 0, 0}, {10, 0, 1}, {0, 0, 0}, {11, 0, 0}};
    for (const auto& l : lights) {
        EXPECT_EQ(monitor.firstLight(l.k), l.green) << l.k;
        EXPECT_EQ(monitor.secondLight(l.k), l.red) << l.k;
    }
    monitor.selectGauge(makeTag("gOT_"), 1);
    EXPECT_EQ(monitor.page, 4);
    monitor.selectGauge(makeTag("mOT_"), 1);
    EXPECT_EQ(monitor.page, 4) << "not a page tag";
    StringSB value("x"), label("y");
    monitor.getField(2, 2, value, label);
    EXPECT_STREQ(value.text(), "");
    EXPECT_STREQ(label.text(), "");
}

TEST(DigitalClockOAT, TemperatureInCelsiusForUnitEightElseFahrenheit) {
    CDigitalClockOATSystem clock;
    clock.outsideAirF = 31.1f;
    EXPECT_NEAR(clock.temperature(8), -0.5f, 1e-5f);
    EXPECT_EQ(clock.temperature(7), 31.1f);
    EXPECT_EQ(clock.temperature(0), 31.1f);
}

namespace {

// A contactor watching three switches of the same vehicle: closer, opener and reset.
class ContactorTest : public ::testing::Test {
protected:
    ContactorTest() {
        for (CDependent* watched : {&closerNode, &openerNode, &resetNode}) {
            watched->setOwner(&vehicle);
            watched->setState(0);
            watched->prepareMessages();
            vehicle.addReceiver(watched);
        }
    }
    ~ContactorTest() override {
        for (CDependent* watched : {&closerNode, &openerNode, &resetNode}) vehicle.removeReceiver(watched);
    }
    static std::string watch(const char* tag, const char* id) {
        return std::string("<") + tag + ">\n<bgno>\n<grou>\n'" + id + "'\n<endo>\n";
    }
    void bind(const std::string& own) {
        contactor.setOwner(&vehicle);
        readText(contactor, watch("clos", "clsr") + watch("open", "opnr") + watch("rset", "rstr") + own + "<endo>\n");
        contactor.prepareMessages();
        contactor.connect();
    }
    void poll(float step = 0.5f) { contactor.poll(step); }

    CTestVehicle vehicle;
    CDependent closerNode{makeTag("clsr")};
    CDependent openerNode{makeTag("opnr")};
    CDependent resetNode{makeTag("rstr")};
    CContactor contactor;
};

TEST_F(ContactorTest, ReactsToEdgesOfItsWatchedValuesAndToLevelsWhileReset) {
    bind("");
    const struct {
        int closer, opener, reset;
        int state;
    } steps[] = {
        {0, 0, 0, 0}, {1, 0, 0, 1},
        {1, 1, 0, 0},
        {1, 1, 0, 0},  // a steady closer does not close again
        {1, 1, 1, 1},  // reset re-applies both: the closer comes later and wins
        {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 0},
        {1, 1, 0, 1},  // a new closer edge beside a steady opener closes
    };
    int step = 0;
    for (const auto& s : steps) {
        closerNode.setState(s.closer);
        openerNode.setState(s.opener);
        resetNode.setState(s.reset);
        poll();
        EXPECT_EQ(contactor.getState(), s.state) << "step " << step;
        ++step;
    }
}

TEST_F(ContactorTest, ClosesAfterItsDelay) {
    bind("<dlyC>\n2\n");
    closerNode.setState(1);
    std::string states;
    for (int i = 0; i < 6; ++i) {
        poll(0.5f);
        states += contactor.getState() ? '1' : '0';
    }
    EXPECT_EQ(states, "000011") << "closed at the poll after the 2 s ran out";
}

TEST_F(ContactorTest, ASetStartsTheSwitchingAndTheSameStateIsIgnored) {
    bind("<dlyO>\n1\n");
    contactor.setState(1);
    EXPECT_EQ(contactor.getState(), 0) << "the state changes only in the poll";
    poll();
    EXPECT_EQ(contactor.getState(), 1);
    contactor.setState(0);
    poll();
    poll();
    EXPECT_EQ(contactor.getState(), 1) << "opening takes its second";
    poll();
    EXPECT_EQ(contactor.getState(), 0);
    contactor.setState(0);
    EXPECT_EQ(contactor.pendingAction, CContactor::kNone);
}

TEST_F(ContactorTest, AWatchWithoutDataAsksForTheActivity) {
    bind("");
    ASSERT_NE(contactor.closer, nullptr);
    EXPECT_EQ(contactor.closer->addressPart(kAddressDataTag), static_cast<std::int32_t>(makeTag("actv")));
    EXPECT_EQ(contactor.closer->responder, static_cast<CEventHandler*>(&closerNode));
}

}  // namespace
