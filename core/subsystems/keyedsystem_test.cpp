/*
 * Runs both timing subsystems from tag text: each object is read, prepared and then polled with
 * fixed steps, with messages and state changes in between. Keyed runs are recorded as lists of
 * fractions and states, so a whole cycle can be compared at once. The time delay sits behind a
 * master switch whose state acts as its input.
 */
#include "core/subsystems/keyedsystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/keyedparts.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// The fractions of successive polls of dt, and the state after each.
struct SKeyedRun {
    std::vector<float> fractions;
    std::vector<std::int32_t> states;
};

// Entry i of both lists is what poll i left behind. poll takes the elapsed time by reference, so
// each call gets a fresh copy of dt.
SKeyedRun runKeyed(CKeyedSystem& system, int polls, float dt) {
    SKeyedRun run;
    for (int i = 0; i < polls; ++i) {
        float step = dt;
        system.poll(step);
        run.fractions.push_back(system.fraction());
        run.states.push_back(system.getState());
    }
    return run;
}

// The closing endo tag is added here, so a body holds only the tags under test.
std::unique_ptr<CKeyedSystem> keyedSystem(const std::string& body) {
    auto system = std::make_unique<CKeyedSystem>();
    readText(*system, body + "<endo>\n");
    system->prepareMessages();
    return system;
}

TEST(KeyedSystem, EachCycleShapeRunsItsPassesAndThenSwitchesOff) {
    struct Case {
        const char* type;
        std::vector<float> fractions;
    };
    // With a period of 2 s, each poll of 0.5 s moves the fraction by 0.25. An end value appears
    // twice because a pass finishes only when a poll runs past its end: for CYCLE_010 the fourth
    // poll reaches 1, the fifth turns round there, and the tenth switches off at 0.
    const Case cases[] = {
        {"CYCLE_01", {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {"CYCLE_10", {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}},
        {"CYCLE_010", {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f}},
        {"CYCLE_101", {0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        auto system = keyedSystem(std::string("<cycP>\n2\n<cyty>\n") + c.type + "\n");
        const int polls = static_cast<int>(c.fractions.size());
        const SKeyedRun run = runKeyed(*system, polls, 0.5f);
        EXPECT_EQ(run.fractions, c.fractions) << c.type;
        for (int i = 0; i + 1 < polls; ++i) EXPECT_EQ(run.states[static_cast<std::size_t>(i)], 1) << c.type << i;
        EXPECT_EQ(run.states.back(), 0) << c.type;
        // It rests there: switched off, the reset takes it back to the type's start.
        runKeyed(*system, 1, 0.5f);
        EXPECT_FLOAT_EQ(system->fraction(), c.fractions.back()) << c.type;
        // The character after CYCLE_ is the first digit, and 0 means a start going up. CYCLE_010
        // ends going down, so forward being 1 here shows the restart, while the fraction keeps its
        // last value.
        EXPECT_EQ(system->isForward(), c.type[6] == '0' ? 1 : 0) << c.type;
    }
}

TEST(KeyedSystem, WithToggleADoorThatOpenedClosesOnTheNextRun) {
    // No type is given, so the run starts from the default CYCLE_01: three polls give 0.5, 1 and
    // 1, and the third switches off and swaps the type.
    auto system = keyedSystem("<cycP>\n1\n<tggl>\n1\n");
    runKeyed(*system, 3, 0.5f);
    EXPECT_EQ(system->getState(), 0);
    EXPECT_EQ(system->cycleType(), CKeyedSystem::kCycle10);
    runKeyed(*system, 1, 0.5f);  // off: back to the new type's start
    system->setState(1);
    const SKeyedRun run = runKeyed(*system, 3, 0.5f);
    EXPECT_EQ(run.fractions, (std::vector<float>{0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(system->cycleType(), CKeyedSystem::kCycle01);
}

TEST(KeyedSystem, RepeatingCyclesWrapOrBounce) {
    struct Case {
        const char* type;
        float time;
        float expectedTime;
        std::int32_t expectedForward;
    };
    // Each case overshoots its end by 0.1 s. In the first, 1.9 + 0.2 = 2.1 wraps to 0.1; in the
    // second the same 2.1 comes back to 1.9; in the third 0.1 - 0.2 = -0.1 comes back to 0.1.
    const Case cases[] = {
        {"CYCLE_01", 1.9f, 0.1f, 1},   // up past the end: wrapped
        {"CYCLE_010", 1.9f, 1.9f, 0},  // bounced back down
        {"CYCLE_101", 0.1f, 0.1f, 1},  // down past 0: bounced back up
    };
    for (const Case& c : cases) {
        auto system = keyedSystem(std::string("<cycP>\n2\n<rept>\n<cyty>\n") + c.type + "\n");
        sendReal(*system, kMessageSetData, "keyd", "cycT", c.time);
        runKeyed(*system, 1, 0.2f);
        EXPECT_NEAR(system->cycleTime(), c.expectedTime, 1e-5f) << c.type;
        EXPECT_EQ(system->isForward(), c.expectedForward) << c.type;
        EXPECT_EQ(system->getState(), 1) << c.type;
    }
}

TEST(KeyedSystem, TheFractionReachesThePartsOnlyWhenItChangesEvenWhileDisabled) {
    auto system = keyedSystem("<part>\ndoor, Never, 1\n<nabl>\n0\n<cycP>\n2\n");
    ASSERT_NE(system->parts(), nullptr);
    CKeyedPart* door = system->parts()->getPart(1);
    ASSERT_NE(door, nullptr);
    runKeyed(*system, 1, 0.5f);
    EXPECT_FLOAT_EQ(door->key, 0.0f);
    sendReal(*system, kMessageSetData, "keyd", "pctf", 0.4);
    runKeyed(*system, 1, 0.5f);  // disabled: the cycle rests, the fraction is sent
    EXPECT_FLOAT_EQ(door->key, 0.4f);
    EXPECT_FLOAT_EQ(system->cycleTime(), 0.0f);
    // Changing the key from outside makes a second send visible, as it would overwrite the 0.9.
    door->key = 0.9f;
    runKeyed(*system, 1, 0.5f);  // unchanged: not sent again
    EXPECT_FLOAT_EQ(door->key, 0.9f);
}

TEST(KeyedSystem, MessagesSetTheCycleAndRestartIt) {
    auto system = keyedSystem("<cycP>\n2\n<cyty>\nCYCLE_10\n");
    using Case = SRealMessageCase;
    // The cases run in order on one system, so the last get reads the 0 left by the set before it.
    // An answer need not echo the value sent: 5 for nabl comes back as 1.
    const Case cases[] = {
        {kMessageSetData, "nabl", 5.0, 1.0}, {kMessageSetData, "rset", 0.0, 1.0},
        {kMessageSetData, "rept", 1.0, 1.0}, {kMessageGetData, "cycP", 0.0, 2.0},
        {kMessageSetData, "cycT", 0.5, 0.5}, {kMessageGetData, "cyty", 0.0, 1.0},
        {kMessageSetData, "vsbl", 0.0, 0.0}, {kMessageGetData, "vsbl", 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sendReal(*system, c.id, "keyd", c.dataTag, c.value), c.answer, 1e-6) << c.dataTag;
    // 1 restarts without touching the flag: CYCLE_10 starts at the period going down.
    sendReal(*system, kMessageSetData, "keyd", "rset", 1.0);
    EXPECT_FLOAT_EQ(system->cycleTime(), 2.0f);
    EXPECT_EQ(system->isForward(), 0);
    EventMessage parts = addressed("keyd", "part");
    EXPECT_EQ(system->receiveMessage(kMessageGetData, parts.group, parts), 1);
    EXPECT_EQ(parts.responder, static_cast<CEventHandler*>(system.get()));
}

TEST(KeyedSystem, OnlyTheFourNamesAreCycleTypes) {
    auto system = keyedSystem("<cyty>\nCYCLE_101\n");
    EXPECT_EQ(system->cycleType(), CKeyedSystem::kCycle101);
    // Wrong case, a missing digit and an extra digit: the whole name must match.
    for (const char* word : {"cycle_01", "CYCLE_1", "CYCLE_0101"}) {
        CKeyedSystem other;
        EXPECT_FATAL(readText(other, std::string("<cyty>\n") + word + "\n<endo>\n"), "Invalid Cycle Type");
    }
}

TEST(KeyedSystem, ACopyOwnsItsPartsAndRunsFromTheSourcesPlace) {
    auto source = keyedSystem("<part>\nwipr, Never, 1\n<cycP>\n3\n<rept>\n<tggl>\n1\n");
    sendReal(*source, kMessageSetData, "keyd", "cycT", 1.5);
    std::unique_ptr<CKeyedSystem> copy(source->clone());
    // The source is destroyed before the checks, so a parts pointer shared with it would dangle
    // here.
    source.reset();
    ASSERT_NE(copy->parts(), nullptr);
    ASSERT_EQ(copy->parts()->getCount(), 1u);
    EXPECT_STREQ(copy->parts()->getPart(1)->name.text(), "wipr");
    EXPECT_FLOAT_EQ(copy->period(), 3.0f);
    EXPECT_FLOAT_EQ(copy->cycleTime(), 1.5f);
    // The copy sends to its own parts, having sent nothing yet.
    sendReal(*copy, kMessageSetData, "keyd", "nabl", 0.0);
    // The copy was disabled first because an enabled poll would work out the fraction from the
    // time and replace the value set here.
    sendReal(*copy, kMessageSetData, "keyd", "pctf", 0.0);
    runKeyed(*copy, 1, 0.1f);
    EXPECT_FLOAT_EQ(copy->parts()->getPart(1)->key, 0.0f);
    sendReal(*copy, kMessageSetData, "keyd", "pctf", 0.5);
    runKeyed(*copy, 1, 0.1f);
    EXPECT_FLOAT_EQ(copy->parts()->getPart(1)->key, 0.5f);
}

// ---- time delay ----

class TimeDelayTest : public ::testing::Test {
protected:
    // The link is made by hand in both directions: master is an input of the delay, and the delay
    // a dependent of master.
    TimeDelayTest() {
        readText(master, "<unId>\nmstr\n<hwId>\nSWITCH\n<endo>\n");
        readText(delay, "<st8t>\n0\n<dlay>\n2\n<goOn>\n<goOf>\n<swch>\nmstr\n<endo>\n");
        master.prepareMessages();
        delay.prepareMessages();
        delay.addIndependent(&master);
        master.addDependent(&delay);
    }
    // The time until the delay's state becomes `state`, in steps of 0.25 s, and one step more
    // with the inputs unchanged; -1 when not in 10 s.
    float timeUntil(std::int32_t state) {
        for (int i = 1; i <= 40; ++i) {
            float step = 0.25f;
            delay.poll(step);
            if (delay.getState() != state) continue;
            delay.poll(step);
            return 0.25f * static_cast<float>(i);
        }
        return -1.0f;
    }
    CDependent master;
    CTimeDelay delay;
};

TEST_F(TimeDelayTest, SwitchesOnAndOffJustOverTheDelayAfterItsInputs) {
    master.setState(1);
    // 2.25 s is the ninth poll: eight polls make exactly 2 s, and the delay has to be exceeded.
    EXPECT_FLOAT_EQ(timeUntil(1), 2.25f);
    EXPECT_EQ(delay.onDelay(), CTimeDelay::kDone);
    master.setState(0);
    EXPECT_FLOAT_EQ(timeUntil(0), 2.25f);
    // Inputs back on while the off-delay times leave it on and start the off-delay afresh.
    master.setState(1);
    EXPECT_FLOAT_EQ(timeUntil(1), 2.25f);
    master.setState(0);
    // Four polls use up 1 s of the 2 s off-delay. The later check still expects the full 2.25 s,
    // so that second is not credited.
    for (int i = 0; i < 4; ++i) {
        float step = 0.25f;
        delay.poll(step);
    }
    master.setState(1);
    float step = 0.25f;
    delay.poll(step);
    EXPECT_EQ(delay.offDelay(), CTimeDelay::kArmed);
    master.setState(0);
    EXPECT_FLOAT_EQ(timeUntil(0), 2.25f);
}

TEST_F(TimeDelayTest, WithoutTheirFlagsItNeverSwitchesItself) {
    CTimeDelay plain;
    readText(plain, "<st8t>\n0\n<dlay>\n1\n<endo>\n");
    plain.prepareMessages();
    // Ten polls make 5 s, five times the delay, yet with neither flag read the state stays 0.
    for (int i = 0; i < 10; ++i) {
        float step = 0.5f;
        plain.poll(step);
    }
    EXPECT_EQ(plain.getState(), 0);
    EXPECT_EQ(plain.getHardware(), hardware::UNKNOWN);
    using Case = SRealMessageCase;
    // A non-zero goOn, here 3, is stored as 1, which is kArmed.
    for (const Case& c : {Case{kMessageSetData, "goOn", 3.0, 1.0}, Case{kMessageSetData, "goOf", 0.0, 0.0},
                          Case{kMessageSetData, "dlay", 4.5, 4.5}, Case{kMessageGetData, "goOn", 0.0, 1.0}})
        EXPECT_NEAR(sendReal(plain, c.id, "tdla", c.dataTag, c.value), c.answer, 1e-6) << c.dataTag;
    const std::unique_ptr<CTimeDelay> copy(plain.clone());
    EXPECT_FLOAT_EQ(copy->delay(), 4.5f);
    EXPECT_EQ(copy->onDelay(), CTimeDelay::kArmed);
}

}  // namespace
