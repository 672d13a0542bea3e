// The hook subsystem binds the first hook of its type among its vehicle's hooks and answers
// for that hook.
#include <gtest/gtest.h>

#include <string>

#include "core/base/testing/streamtext.h"
#include "core/flight/hooksubsystem.h"
#include "core/sim/hooks.h"
#include "core/sim/simobject.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

const char* const kTwoHooks =
    "<bgno>\n<hoks>\n<bgno>\n"
    "<hook>\n<bgno>\n<name>\ntow\n<type>\ntowb\n<endo>\n"
    "<hook>\n<bgno>\n<name>\ncargo\n<type>\ncarg\n<male>\n<stch>\n0.5\n<brak>\n800\n<endo>\n"
    "<hook>\n<bgno>\n<name>\nspare\n<type>\ncarg\n<endo>\n"
    "<endo>\n<endo>\n";

struct HookSubsystemTest : ::testing::Test {
    HookSubsystemTest() {
        readFromText(vehicle, kTwoHooks);
        readText(subsystem, "<bgno>\n<unId>\nhkSy\n<htyp>\ncarg\n<hrsp>\n3\n<endo>\n");
        subsystem.setOwner(&vehicle);
    }
    double get(const char* dataTag) {
        EventMessage m = addressed("hkSy", dataTag);
        m.setRealValue(0.0);
        EXPECT_EQ(subsystem.receiveMessage(kMessageGetData, m.group, m), 1) << dataTag;
        return m.realValue();
    }
    CSimulatedObject vehicle;
    CHookSubsystem subsystem;
};

TEST_F(HookSubsystemTest, BindsTheFirstHookOfItsTypeAndAnswersForIt) {
    EXPECT_EQ(subsystem.hookType(), makeTag("carg"));
    EXPECT_FLOAT_EQ(subsystem.rearmTime(), 3.0f);
    subsystem.connect();
    ASSERT_EQ(subsystem.boundHook(), vehicle.hookHolder()->hookByIndex(2));
    EXPECT_EQ(get("gndr"), 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(get("stch")), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(get("brak")), 800.0f);
    EXPECT_EQ(get("able"), 1.0);
    EXPECT_EQ(get("hook"), 0.0);
    vehicle.hookHolder()->hookByIndex(2)->setState(2);
    EXPECT_EQ(get("hook"), 1.0);

    subsystem.setHookType(makeTag("towb"));
    EXPECT_EQ(subsystem.boundHook(), vehicle.hookHolder()->hookByIndex(1));
    EXPECT_EQ(get("gndr"), 0.0);
}

TEST_F(HookSubsystemTest, WithoutABoundHookEveryAnswerIsZero) {
    for (const char* tag : {"hook", "able", "phys", "gndr", "stch", "brak"}) EXPECT_EQ(get(tag), 0.0) << tag;
}

TEST_F(HookSubsystemTest, AVehicleWithoutAHookOfTheTypeIsFatal) {
    ScopedFatalCatcher fatal;
    try {
        subsystem.setHookType(makeTag("none"));
        FAIL() << "no fatal report";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("HookSubsystem: No Hook of type (none)"), std::string::npos) << e.what();
    }
}

TEST_F(HookSubsystemTest, TypeAndRearmTimeTravelWithTheDescriptionAndCopies) {
    subsystem.connect();
    const std::string text = bodyText(subsystem);
    CHookSubsystem back;
    readText(back, "<bgno>\n" + text + "<endo>\n");
    EXPECT_EQ(back.hookType(), makeTag("carg"));
    EXPECT_FLOAT_EQ(back.rearmTime(), 3.0f);
    std::unique_ptr<CDependent> copy(subsystem.clone());
    auto* hooks = dynamic_cast<CHookSubsystem*>(copy.get());
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->boundHook(), subsystem.boundHook());
    EXPECT_FLOAT_EQ(hooks->rearmTime(), 3.0f);
}

}  // namespace
