// The hook subsystem binds the first hook of its type among its vehicle's hooks and answers
// for that hook.
#include <gtest/gtest.h>

#include <string>

#include "core/base/testing/streamtext.h"
#include "core/flight/hooksubsystem.h"
#include "core/math/position.h"
#include "core/sim/hooks.h"
#include "core/sim/simobject.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

namespace {

// Three hooks of two types: the second and third share carg, so the tests can tell the first of a
// type from a later one. hookByIndex counts from 1, which makes tow 1, cargo 2 and spare 3.
const char* const kTwoHooks =
    "<bgno>\n<hoks>\n<bgno>\n"
    "<hook>\n<bgno>\n<name>\ntow\n<type>\ntowb\n<endo>\n"
    "<hook>\n<bgno>\n<name>\ncargo\n<type>\ncarg\n<mLoc>\n0,-2.5,0\n<male>\n<stch>\n0.5\n<brak>\n800\n<endo>\n"
    "<hook>\n<bgno>\n<name>\nspare\n<type>\ncarg\n<endo>\n"
    "<endo>\n<endo>\n";

// The constructor reads the vehicle and the subsystem and joins them, but leaves connect() to the
// tests, so a test can also look at the subsystem while no hook is bound.
struct HookSubsystemTest : ::testing::Test {
    HookSubsystemTest() {
        readFromText(vehicle, kTwoHooks);
        readText(subsystem, "<bgno>\n<unId>\nhkSy\n<htyp>\ncarg\n<hrsp>\n3\n<endo>\n");
        subsystem.setOwner(&vehicle);
    }
    double get(const char* dataTag) {
        // The answer comes back in the message itself, so the same object carries the request out
        // and the value home.
        EventMessage m = addressed("hkSy", dataTag);
        m.setRealValue(0.0);
        EXPECT_EQ(subsystem.receiveMessage(kMessageGetData, m.group, m), 1) << dataTag;
        return m.realValue();
    }
    // A set as a gauge or key sends it; what the subsystem answers.
    double set(const char* dataTag, double value) {
        EventMessage m = addressed("hkSy", dataTag);
        // Whole numbers travel as integers and the rest as reals: 650 goes as an integer, 1.5 as a
        // real. Both paths are covered this way; values must fit 32 bits for the cast.
        if (value == static_cast<std::int32_t>(value))
            m.setIntValue(static_cast<std::int32_t>(value));
        else
            m.setRealValue(value);
        EXPECT_EQ(subsystem.receiveMessage(kMessageSetData, m.group, m), 1) << dataTag;
        // Read after the call, this is the value the subsystem put in place of the one sent; a
        // phys of 7 comes back as 1.
        return m.realValue();
    }
    SVector getVector(const char* dataTag) {
        // Starting from -1 proves that a zero vector was written by the subsystem and not merely
        // left over.
        double parts[3] = {-1.0, -1.0, -1.0};
        EventMessage m = addressed("hkSy", dataTag);
        // The message carries the array's address and the answer is written through it, so the
        // array must have room for three doubles and outlive the call.
        m.setVoidValue(parts);
        EXPECT_EQ(subsystem.receiveMessage(kMessageGetData, m.group, m), 1) << dataTag;
        return SVector(parts[0], parts[1], parts[2]);
    }
    CSimulatedObject vehicle;
    CHookSubsystem subsystem;
};

TEST_F(HookSubsystemTest, BindsTheFirstHookOfItsTypeAndAnswersForIt) {
    // Type and re-arm time are known from the description alone, before connect() looks for a
    // hook.
    EXPECT_EQ(subsystem.hookType(), makeTag("carg"));
    EXPECT_FLOAT_EQ(subsystem.rearmTime(), 3.0f);
    subsystem.connect();
    ASSERT_EQ(subsystem.boundHook(), vehicle.hookHolder()->hookByIndex(2));
    EXPECT_EQ(get("gndr"), 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(get("stch")), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(get("brak")), 800.0f);
    EXPECT_EQ(get("able"), 1.0);
    EXPECT_EQ(getVector("hloc").y, -2.5);
    EXPECT_EQ(getVector("hfor").y, -2.5);
    EXPECT_EQ(get("hook"), 0.0);
    // State 2 is the one in which the hook tag answers 1.
    vehicle.hookHolder()->hookByIndex(2)->setState(2);
    EXPECT_EQ(get("hook"), 1.0);

    // A new type rebinds at once, with no second connect(). The tow hook's description has no male
    // tag, hence the gender of 0 below.
    subsystem.setHookType(makeTag("towb"));
    EXPECT_EQ(subsystem.boundHook(), vehicle.hookHolder()->hookByIndex(1));
    EXPECT_EQ(get("gndr"), 0.0);
}

TEST_F(HookSubsystemTest, AGaugeNamingAMissingTypeOrAMissingPartnerGetsZeroNotTheEnd) {
    subsystem.connect();
    CHook* cargo = subsystem.boundHook();
    EventMessage m = addressed("hkSy", "htyp");
    // A tag travels as a signed integer. The refusal shows in the answer of 0, while the message
    // still counts as handled and the old hook and type stay.
    m.setIntValue(static_cast<std::int32_t>(makeTag("none")));
    EXPECT_EQ(subsystem.receiveMessage(kMessageSetData, m.group, m), 1);
    EXPECT_EQ(m.intValue(), 0);
    EXPECT_EQ(subsystem.boundHook(), cargo);
    EXPECT_EQ(subsystem.hookType(), makeTag("carg"));

    EXPECT_EQ(getVector("Hpos").length(), 0.0) << "no partner";
    CSimulatedObject load;
    readFromText(load, "<bgno>\n<hoks>\n<bgno>\n<hook>\n<bgno>\n<type>\ncarg\n<mLoc>\n0,14,0\n<endo>\n<endo>\n<endo>\n");
    load.setPosition(makePosition(1000.0, 2000.0, 500.0));
    // Pairing one side is enough here, because the partner's position is asked through the cargo
    // hook. The load stands at altitude 500 with its hook 14 ft above its origin, so the third
    // component must be 500 + 14 = 514.
    cargo->setPartner(load.hookHolder()->hookByIndex(1));
    const SPosition partner = load.hookHolder()->hookByIndex(1)->worldPosition();
    const SVector answered = getVector("Hpos");
    EXPECT_DOUBLE_EQ(answered.x, partner.latitude);
    EXPECT_DOUBLE_EQ(answered.z, partner.altitude);
    EXPECT_NEAR(answered.z, 514.0, 1e-9);
    // The load is a local and is destroyed before the fixture's vehicle, so the cargo hook must
    // give up its pointer to the load's hook first.
    cargo->setPartner(nullptr);
}

TEST_F(HookSubsystemTest, DisarmingDropsTheLoadAndTheHookArmsAgainWhenTheRearmTimeHasRunOut) {
    subsystem.connect();
    CHook* cargo = subsystem.boundHook();
    CSimulatedObject load;
    readFromText(load, "<bgno>\n<hoks>\n<bgno>\n<hook>\n<bgno>\n<type>\ncarg\n<endo>\n<endo>\n<endo>\n");
    CHook* loadHook = load.hookHolder()->hookByIndex(1);
    // Both hooks point at each other and the cargo hook carries a force, so the disarming below
    // has a state and a force to clear.
    cargo->setPartner(loadHook);
    loadHook->setPartner(cargo);
    cargo->setState(2);
    cargo->setForce(SVector(0.0, -500.0, 0.0));

    // Replaces the 3 seconds read from the description; the countdown started by the next line
    // takes the new value.
    EXPECT_EQ(set("hrsp", 5.0), 5.0);
    EXPECT_EQ(set("able", 0.0), 0.0);
    EXPECT_NE(cargo->state(), 2) << "the load is dropped";
    EXPECT_EQ(cargo->force().length(), 0.0);
    EXPECT_FLOAT_EQ(subsystem.rearmCountdown(), 5.0f);
    for (int frame = 1; frame <= 20; ++frame) {
        // poll() takes the time by reference, so every frame hands it a fresh variable. Twenty
        // steps of 0.25 make 5 seconds, and as 0.25 is exact in binary the hook arms on frame 20
        // precisely, with a countdown of exactly 0.
        float elapsed = 0.25f;
        subsystem.poll(elapsed);
        EXPECT_EQ(cargo->isArmed(), frame == 20) << "frame " << frame;
    }
    EXPECT_EQ(subsystem.rearmCountdown(), 0.0f);

    cargo->setState(2);
    EXPECT_EQ(set("hook", 1.0), 1.0) << "only 0 lets go";
    EXPECT_EQ(set("hook", 0.0), 0.0);
    EXPECT_EQ(cargo->state(), 1) << "let go, still paired";
    cargo->setFree();
}

TEST_F(HookSubsystemTest, SetsReachTheBoundHook) {
    subsystem.connect();
    const CHook& cargo = *subsystem.boundHook();
    struct Case {
        const char* tag;
        double value;
        double answer;
    };
    // Order matters: phys and gndr come twice, and the checks after the loop see their last
    // values, 0 and 1. Flags answer 0 or 1 whatever nonzero number is sent, while stretch and
    // brake limit come back unchanged.
    for (const Case& c : {Case{"phys", 7.0, 1.0}, Case{"gndr", 0.0, 0.0}, Case{"stch", 1.5, 1.5},
                          Case{"brak", 650.0, 650.0}, Case{"gndr", 2.0, 1.0}, Case{"phys", 0.0, 0.0}})
        EXPECT_EQ(set(c.tag, c.value), c.answer) << c.tag << ' ' << c.value;
    EXPECT_FALSE(cargo.isPhysics());
    EXPECT_FALSE(cargo.isFemale());
    EXPECT_FLOAT_EQ(cargo.stretch(), 1.5f);
    EXPECT_FLOAT_EQ(cargo.breakLimit(), 650.0f);

    // Setting hfor moves the hook's own location, which hloc then reads back.
    double moved[3] = {1.0, -4.0, 2.0};
    EventMessage m = addressed("hkSy", "hfor");
    m.setVoidValue(moved);
    EXPECT_EQ(subsystem.receiveMessage(kMessageSetData, m.group, m), 1);
    EXPECT_EQ(cargo.location().y, -4.0);
    EXPECT_EQ(getVector("hloc").x, 1.0);
}

// connect() is left out on purpose. The helpers still expect each message to be handled, so gauges
// get a plain zero instead of a refusal.
TEST_F(HookSubsystemTest, WithoutABoundHookEveryAnswerIsZero) {
    for (const char* tag : {"hook", "able", "phys", "gndr", "stch", "brak"}) EXPECT_EQ(get(tag), 0.0) << tag;
    for (const char* tag : {"hloc", "hfor", "hpos", "Hpos", "hmom", "herr"})
        EXPECT_EQ(getVector(tag).length(), 0.0) << tag;
}

TEST_F(HookSubsystemTest, AVehicleWithoutAHookOfTheTypeIsFatal) {
    ScopedFatalCatcher fatal;
    try {
        // The direct call takes the path of a type named by the vehicle's files, unlike the
        // message above, which is answered 0. The catcher lets the report arrive as an exception,
        // so FAIL is reached only if the call returns.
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
    // bodyText gives the tags without their enclosing pair, so the pair is put around them before
    // reading.
    readText(back, "<bgno>\n" + text + "<endo>\n");
    EXPECT_EQ(back.hookType(), makeTag("carg"));
    EXPECT_FLOAT_EQ(back.rearmTime(), 3.0f);
    // The caller owns the clone. Its hook pointer is the original's, so both refer to the same
    // hook of the same vehicle, which must outlive their use of it.
    std::unique_ptr<CDependent> copy(subsystem.clone());
    auto* hooks = dynamic_cast<CHookSubsystem*>(copy.get());
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->boundHook(), subsystem.boundHook());
    EXPECT_FLOAT_EQ(hooks->rearmTime(), 3.0f);
}

}  // namespace
