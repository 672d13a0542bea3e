#include "cockpit/gauges/bell407indicators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// A subsystem whose indication the unit reads, answering 'getd' to its unit id.
class CIndicationNode : public CDependent {
public:
    // The tag becomes the unit id, which is the group the unit's source messages are sent to.
    explicit CIndicationNode(const char* tag) : CDependent(makeTag(tag)) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != unitId() || id != kMessageGetData) return 0;
        message.replyFloat(this, indication_);
        return 1;
    }
    // Needs no message: the unit reads the indication from its responder at the next poll.
    void show(float v) { indication_ = v; }
};

// Answers like a subsystem but is no dependent node.
class CPlainAnswer : public CEventHandler {
public:
    // Replies 55 to show that an answer alone is not enough: the unit wants an indication from a
    // CDependent.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != makeTag("fps_") || id != kMessageGetData) return 0;
        message.replyFloat(this, 55.0f);
        return 1;
    }
};

constexpr float kStep = 0.1f;

// Gives sources to five of the sixteen. The others, among them all the 'd' readouts, stay without
// one and read 0.
const char* const kUnitText =
    "<sMGT>\n<bgno>\n<grou>\n'mgt_'\n<endo>\n<sTRQ>\n<bgno>\n<grou>\n'trq_'\n<endo>\n"
    "<sNG_>\n<bgno>\n<grou>\n'ng__'\n<endo>\n<sFPS>\n<bgno>\n<grou>\n'fps_'\n<endo>\n"
    "<sNR_>\n<bgno>\n<grou>\n'nr__'\n<endo>\n<endo>\n";

class Bell407Test : public ::testing::Test {
protected:
    Bell407Test() {
        link.engines = &engines;
        renew();
    }
    // A unit read, prepared and connected as a vehicle's systems make it.
    void renew() {
        // The order matters: connect stops without an owner, and its single ask finds only nodes
        // that are already linked and sources that are already read.
        unit = std::make_unique<C407DigitalIndicators>();
        unit->setOwner(&vehicle);
        for (CEventHandler* node : std::vector<CEventHandler*>{&mgt, &torque, &gasProducer, &plain, &rotor})
            unit->addReceiver(node);
        readText(*unit, kUnitText);
        unit->prepareMessages();
        unit->connect();
    }
    // One quiet frame with the engine in that state, so the next frames run with its limits.
    void startWith(std::int32_t engineState) {
        engines.engines[0].state = engineState;
        // Poll picks the limits after updating the indicators, so one frame must pass before the
        // new ones are used.
        runFor(kStep);
    }
    void runFor(float seconds) {
        // Rounded, because a quotient such as 5.8 / 0.1 can come out just under 58 in floating
        // point and would lose a frame if cut.
        const long steps = std::lround(seconds / kStep);
        for (long i = 0; i < steps; ++i) {
            // Poll takes its time by reference, so each frame gets a fresh variable.
            float step = kStep;
            unit->poll(step);
        }
    }
    EventMessage ask(const char* dataTag, std::uint32_t id = kMessageGetData, std::int32_t set = 0) {
        EventMessage message = addressed("x407", dataTag);
        if (id == kMessageGetData)
            message.setRealValue(0.0);
        else
            message.setIntValue(set);
        // Handed straight to the unit, not sent through links, so each tag asked for must be one
        // it answers itself.
        EXPECT_EQ(unit->receiveMessage(id, message.group, message), 1) << dataTag;
        return message;
    }
    float shown(const char* dataTag) { return static_cast<float>(ask(dataTag).realValue()); }
    int flag(const char* dataTag) {
        EventMessage message = addressed("x407", dataTag);
        // Starts from 0, so a flag reads as off unless the reply sets it.
        message.setIntValue(0);
        unit->receiveMessage(kMessageGetData, message.group, message);
        return message.intValue();
    }
    // 0 normal, 1 caution, 2 warning, as the lights read them.
    int lightState(const char* warningTag) { return flag(warningTag) ? 2 : flag("CHKI"); }

    ScopedTestVehicleLink link;
    CTestEngineManager engines{1};
    CTestVehicle vehicle;
    CIndicationNode mgt{"mgt_"}, torque{"trq_"}, gasProducer{"ng__"}, rotor{"nr__"};
    CPlainAnswer plain;
    // Declared last and so destroyed first, while the nodes, vehicle and engines it points to
    // still exist.
    std::unique_ptr<C407DigitalIndicators> unit;
};

}  // namespace

TEST_F(Bell407Test, EachLimitRunsItsWholeDelay) {
    struct Check {
        float at;  // seconds since the value was reached
        int state;
    };
    // The times stay clear of each limit, such as 5.8 and 6.2 s around 6 s, because summed float
    // steps do not meet it exactly. Values equal to a limit, such as 905 or 106.1, show that
    // reaching it is enough, and 727.0 lies just under the level of 727.1.
    const struct {
        int node;  // 0 gas temperature, 1 gas producer, 2 torque
        const char* warningTag;
        std::int32_t engine;
        float value;
        std::vector<Check> checks;
    } cases[] = {
        {0, "MGTE", CEngineLink::kStarting, 830.0f, {{5.8f, 0}, {6.2f, 1}, {9.8f, 1}, {10.2f, 2}}},
        {0, "MGTE", CEngineLink::kStarting, 928.0f, {{0.1f, 2}}},
        {0, "MGTE", CEngineLink::kRunning, 830.0f, {{0.1f, 1}, {299.0f, 1}, {301.0f, 2}}},
        {0, "MGTE", CEngineLink::kRunning, 905.0f, {{0.1f, 2}}},
        {0, "MGTE", CEngineLink::kRunning, 727.0f, {{400.0f, 0}}},
        {1, "NG_E", CEngineLink::kRunning, 105.1f, {{0.1f, 1}, {9.8f, 1}, {10.2f, 2}}},
        {1, "NG_E", CEngineLink::kRunning, 106.1f, {{0.1f, 2}}},
        {2, "TRQE", CEngineLink::kRunning, 93.6f, {{269.0f, 0}, {271.0f, 1}, {280.5f, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.warningTag) + " " + std::to_string(c.value));
        // Zeroed before the new unit is made, so that no value left from the case before starts a
        // timer in the first frame.
        for (CIndicationNode* node : {&mgt, &torque, &gasProducer}) node->show(0.0f);
        renew();
        startWith(c.engine);
        CIndicationNode* const nodes[] = {&mgt, &gasProducer, &torque};
        nodes[c.node]->show(c.value);
        float elapsed = 0.0f;
        for (const Check& check : c.checks) {
            // Check times count from the moment the value was set, so only the difference to the
            // previous check is run.
            runFor(check.at - elapsed);
            elapsed = check.at;
            EXPECT_EQ(lightState(c.warningTag), check.state) << "at " << check.at << " s";
        }
    }
}

TEST_F(Bell407Test, ATorqueJustBelowItsLevelStartsTheDelayAgain) {
    startWith(CEngineLink::kRunning);
    torque.show(93.6f);
    runFor(200.0f);
    // One frame at 93.59 clears the 200 s collected so far. Without that, the next 100 s would
    // pass the 270 s delay and show a caution.
    torque.show(93.59f);
    runFor(kStep);
    torque.show(93.6f);
    runFor(100.0f);
    EXPECT_EQ(lightState("TRQE"), 0);
    // 100 + 172 s is just past the delay, and still short of the 10 s more that a warning needs.
    runFor(172.0f);
    EXPECT_EQ(lightState("TRQE"), 1);
    EXPECT_EQ(shown("sTRQ"), 93.6f);  // a digital readout in caution does not blink
}

TEST_F(Bell407Test, TheDisplayTestShowsTheTestValuesForEightSecondsAndCannotBeStopped) {
    startWith(CEngineLink::kRunning);
    mgt.show(700.0f);
    torque.show(50.0f);
    rotor.show(100.0f);
    EXPECT_EQ(ask("TEST", kMessageSetData, 1).intValue(), 1);
    runFor(4.0f);
    // The reply says 0 because the mode was changed, but the next frame finds the timer between 0
    // and 8 and puts the test back.
    EXPECT_EQ(ask("TEST", kMessageSetData, 0).intValue(), 0);
    runFor(kStep);
    EXPECT_EQ(flag("TEST"), 1);
    // Readouts without a source, such as dMGT and sAMP, show their test values too.
    const std::vector<std::pair<const char*, float>> during = {
        {"sMGT", 81888.0f}, {"dMGT", 81888.0f}, {"sTRQ", 8188.8f}, {"sNG_", 8188.8f},
        {"sFQT", 81888.0f}, {"sFPS", 30.0f},    {"sAMP", 420.0f},  {"sNR_", 107.5f},
    };
    for (const auto& [tag, value] : during) EXPECT_EQ(shown(tag), value) << tag;
    ask("ICHK", kMessageSetData, 1);  // nor replaced by a check
    runFor(kStep);
    EXPECT_EQ(shown("sMGT"), 81888.0f);
    // Brings the total to 8.2 s, past the end of the test. The check asked for in between is
    // dropped: the unit returns to normal mode.
    runFor(4.0f);
    EXPECT_EQ(flag("TEST"), 0);
    EXPECT_EQ(shown("sMGT"), 700.0f);
    EXPECT_EQ(shown("sNR_"), 100.0f);
}

TEST_F(Bell407Test, TheInstrumentCheckShowsThePeakOfAWarning) {
    startWith(CEngineLink::kRunning);
    mgt.show(930.0f);
    runFor(kStep);
    // 880 is still a warning, because the timer is held, but it must not lower the peak of 930.
    mgt.show(880.0f);
    runFor(kStep);
    mgt.show(650.0f);
    EXPECT_EQ(ask("ICHK", kMessageSetData, 1).intValue(), 1);
    runFor(kStep);
    EXPECT_EQ(shown("sMGT"), 930.0f);
    EXPECT_EQ(shown("dMGT"), 0.0f);  // no source, no peak
    ask("ICHK", kMessageSetData, 0);
    runFor(kStep);
    EXPECT_EQ(shown("sMGT"), 650.0f);
}

TEST_F(Bell407Test, AScaleIndicatorNeverBlinksWithTheTablesLimits) {
    startWith(CEngineLink::kRunning);
    // Above 107.5 with both delays 0, the indicator goes straight to warning, and only a caution
    // blinks. Forty frames are 4 s, or eight blink periods, so a blink would be seen.
    rotor.show(110.0f);
    for (int frame = 0; frame < 40; ++frame) {
        runFor(kStep);
        ASSERT_EQ(shown("sNR_"), 110.0f) << frame;
    }
}

TEST_F(Bell407Test, ASourceAnsweredByNoDependentShowsZero) {
    startWith(CEngineLink::kRunning);
    // Two ways to 0: sFPS is answered by the plain handler, sEOT has no source at all.
    EXPECT_EQ(shown("sFPS"), 0.0f);
    EXPECT_EQ(shown("sEOT"), 0.0f);
}

TEST_F(Bell407Test, ACopyKeepsTheFiguresAndAsksItsOwnSources) {
    startWith(CEngineLink::kRunning);
    mgt.show(930.0f);
    runFor(kStep);
    std::unique_ptr<C407DigitalIndicators> copy(unit->clone());
    EXPECT_EQ(copy->indicators[0].peakValue, 930.0f);
    EXPECT_EQ(copy->indicators[0].state, S407Indicator::kWarning);
    ASSERT_NE(copy->indicators[0].source, nullptr);
    // Each unit deletes its sources, so the copy must hold a message of its own, addressed to the
    // same group.
    EXPECT_NE(copy->indicators[0].source, unit->indicators[0].source);
    EXPECT_EQ(copy->indicators[0].source->group, makeTag("mgt_"));
    EXPECT_EQ(copy->indicators[1].source, nullptr);
}

TEST_F(Bell407Test, AUnitWithoutVehicleEngineManagerOrFirstEngineStopsWithItsText) {
    // A manager is present but has no engine 1, which gets connect as far as its last check.
    CTestEngineManager none(0);
    const struct {
        bool owned;
        CEngineManagerLink* manager;
        const char* text;
    } cases[] = {
        {false, &engines, "C407DigitalIndicators: Invalid Vehicle"},
        {true, nullptr, "C407DigitalIndicators: No Engine"},
        {true, &none, "C407DigitalIndicators: Must Define Engine 1"},
    };
    for (const auto& c : cases) {
        // Turns the fatal stop into an exception, so that its text can be compared and the loop
        // can go on.
        ScopedFatalCatcher fatal;
        link.engines = c.manager;
        C407DigitalIndicators lost;
        if (c.owned) lost.setOwner(&vehicle);
        try {
            lost.connect();
            ADD_FAILURE() << "no fatal stop: " << c.text;
        } catch (const FatalError& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
}
