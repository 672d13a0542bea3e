/*
 * Runs the older engine levers and tachometer against a test vehicle link with two engines and one
 * fuel group. The fixture's bind() takes a unit through owner, description, prepareMessages() and
 * connect(); tests then send messages or poll in fixed steps and mostly check the test engine's
 * fields, which covers the path from description or message to engine. Global settings that a test
 * changes are put back afterwards, because the other tests share them.
 */
#include "core/subsystems/enginecontrolv1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/subsystems/versionone.h"

namespace {

// Sets the global autoMixture for one scope. Restoring in the destructor also covers a test that
// an ASSERT ends early, and undoes the normalised value that prepareMessages() may have written
// over the setting.
class ScopedAutoMixture {
public:
    // The old value is saved in the initialiser list, before the body overwrites it.
    explicit ScopedAutoMixture(int value) : saved_(autoMixture) { autoMixture = value; }
    ~ScopedAutoMixture() { autoMixture = saved_; }
    // A copy would restore the setting a second time, possibly in the middle of another scope, so
    // copying is ruled out.
    ScopedAutoMixture(const ScopedAutoMixture&) = delete;
    ScopedAutoMixture& operator=(const ScopedAutoMixture&) = delete;

private:
    int saved_;
};

class EngineControlV1Test : public ::testing::Test {
protected:
    EngineControlV1Test() {
        // `link` is declared before the engines and the group, so its pointers are filled in here,
        // once all members exist.
        link.engines = &engines;
        // One group only: engine 1 has fuel to prime from and engine 2 has none.
        link.fuelGroups = {&group};
    }
    // The order matters: connect() needs the owner, and the engine number must have been read
    // before the fuel group is looked up. A description without eNum leaves the unit on engine 1.
    void bind(CEngineSubsystem& subsystem, const std::string& text = "<endo>\n") {
        subsystem.setOwner(&vehicle);
        readText(subsystem, text);
        subsystem.prepareMessages();
        subsystem.connect();
    }
    // A message in the older addressing: the GROUP word names the value.
    static EventMessage older(const char* group, std::int32_t engine = 0) {
        EventMessage m;
        m.group = makeTag(group);
        m.setAddressPart(kAddressEngine, engine);
        return m;
    }
    // Passes the message's own group word as the separate argument, since some units look at the
    // argument and others at the message.
    static int send(CSubsystem& to, std::uint32_t id, EventMessage& m) { return to.receiveMessage(id, m.group, m); }
    static void run(CSubsystem& s, float seconds, float dt) {
        // Rounded, not truncated, so that a quotient slightly below a whole number does not lose a
        // step.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) {
            // poll() takes a non-const reference, so each step gets a fresh copy and a change made
            // by the unit cannot carry over.
            float step = dt;
            s.poll(step);
        }
    }
    // Engine numbers start at 1, the vector at 0.
    CTestEngine& engine(int n = 1) { return engines.engines[static_cast<std::size_t>(n - 1)]; }

    ScopedTestVehicleLink link;
    CTestEngineManager engines{2};
    CTestFuelGroup group;
    CTestVehicle vehicle;
};

TEST(EngineControlV1Classes, EachIsItsOwnUnitOnItsKindsBase) {
    // One row per class, with the maker behind a function so that the loop can build each type
    // alike.
    struct Case {
        std::function<CSubsystem*()> make;
        const char* tag;
        const char* parent;
        std::int32_t hardware;
    };
    const Case cases[] = {
        {[] { return new CTachometerV1; }, "tach", "CTachometerBase", hardware::GAUGE},
        {[] { return new CThrottleControlV1; }, "thro", "CThrottleControlBase", hardware::OTHER},
        {[] { return new CMixtureControlV1; }, "mixt", "CMixtureControlBase", hardware::OTHER},
        {[] { return new CPropellerControlV1; }, "blad", "CPropellerControlBase", hardware::OTHER},
        {[] { return new CPrimeControlV1; }, "prim", "CPrimeControlBase", hardware::OTHER},
        {[] { return new CEngineAntiIceV1; }, "carb", "CEngineAntiIceBase", hardware::OTHER},
        {[] { return new CIdleControlV1; }, "idle", "CIdleControlBase", hardware::OTHER},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSubsystem> s(c.make());
        std::unique_ptr<CSubsystem> copy(s->clone());
        // Comparing the record pointers catches a clone() that returns the base type.
        EXPECT_EQ(copy->classInfo(), s->classInfo()) << c.tag;
        EXPECT_EQ(s->classInfo()->tag, makeTag(c.tag));
        EXPECT_EQ(s->unitId(), makeTag(c.tag));
        EXPECT_EQ(s->getHardware(), c.hardware) << c.tag;
        EXPECT_EQ(s->classInfo()->parent->name, StringSB(c.parent)) << c.tag;
        // No creator means the base cannot be made by itself from its record.
        EXPECT_EQ(s->classInfo()->parent->creator, nullptr) << c.tag;
    }
}

// Each asks to be replaced when the setting says so.
TEST(EngineControlV1Classes, ReadingADescriptionEndsWithTheReplacementNoticeOnly) {
    // Static so that the lambda can reach it without a capture; it outlives the test, hence the
    // clear() before use.
    static std::string shown;
    shown.clear();
    const ReplaceSubsystemNotice previous = setReplaceSubsystemNotice([](const char* text) { shown = text; });
    const int setting = logEventMessageErrors;
    // The notice appears at 4 and, as the second half shows, stays away at 3.
    logEventMessageErrors = 4;
    CThrottleControlV1 throttle;
    // The expected text holds THR2, so the notice must come after the unit id has been read.
    readText(throttle, "<unId>\nTHR2\n<endo>\n");
    EXPECT_EQ(shown, "CThrottleControlV1: Replace this Subsystem (Id:THR2)");
    shown.clear();
    logEventMessageErrors = 3;
    CTachometerV1 tach;
    readText(tach, "<endo>\n");
    EXPECT_EQ(shown, "");
    logEventMessageErrors = setting;
    setReplaceSubsystemNotice(previous);
}

TEST_F(EngineControlV1Test, ALockedThrottleIgnoresKeysButFollowsItsMessage) {
    CThrottleControlV1 throttle;
    bind(throttle, "<lock>\n<endo>\n");
    // Both user paths are tried, the single step and the jump to full; the lock has to stop each.
    throttle.increment();
    throttle.setFull();
    EXPECT_EQ(engine().throttle, 0.0);
    ScopedAutoMixture manual(0);
    CMixtureControlV1 mixture;
    bind(mixture, "<lock>\n<endo>\n");
    // Enough steps to run past full, so the result shows the stop and not just the last increment.
    for (int i = 0; i < 30; ++i) mixture.increment();
    EXPECT_EQ(engine().mixture, 1.0);  // only the throttle is locked; the mixture stops at full
    // The set leaves the engine word at 0 and the get below names engine 1; the lever must accept
    // both.
    EventMessage set = older("thro");
    set.setRealValue(0.6);
    EXPECT_EQ(send(throttle, kMessageSetData, set), 1);
    EXPECT_DOUBLE_EQ(engine().throttle, 0.6);
    EventMessage get = older("thro", 1);
    EXPECT_EQ(send(throttle, kMessageGetData, get), 1);
    EXPECT_EQ(get.responder, &throttle);
    EXPECT_DOUBLE_EQ(get.realValue(), 0.6);
}

// Each lever's own value by GROUP word; an ENGINE word naming another engine is refused.
TEST_F(EngineControlV1Test, TheGroupWordNamesTheLeversValue) {
    CMixtureControlV1 mixture;
    CPropellerControlV1 prop;
    CPrimeControlV1 primer;
    CEngineAntiIceV1 heat;
    // `stored` reads the place where a set lands, which differs by lever: a field of the engine,
    // the propeller lever's own position, or the primer's waiting strokes.
    struct Case {
        CEngineControl* lever;
        const char* group;
        double value;
        std::function<double()> stored;
        double storedAfter;
        double answer;  // getd after the setd
    };
    // The primer row has three different figures: 3.7 is cut to 3 whole strokes, and the get
    // answers the indication, which is 1.0.
    const Case cases[] = {
        {&mixture, "mixt", 0.6, [&] { return engine().mixture; }, 0.6, 0.6},
        {&prop, "blad", 0.3, [&] { return static_cast<double>(prop.lever()); }, 0.3, 0.3},
        {&primer, "prim", 3.7, [&] { return static_cast<double>(primer.strokesPending()); }, 3.0, 1.0},
        {&heat, "carb", 0.5, [&] { return engine().antiIce; }, 0.5, 0.5},
    };
    ScopedAutoMixture manual(0);
    for (const Case& c : cases) {
        bind(*c.lever);
        const double before = c.stored();
        // First a set for engine 2, which a lever on engine 1 must refuse without changing
        // anything.
        EventMessage other = older(c.group, 2);
        other.setRealValue(c.value);
        EXPECT_EQ(send(*c.lever, kMessageSetData, other), 0) << c.group;
        EXPECT_EQ(c.stored(), before) << c.group;

        EventMessage set = older(c.group, 1);
        set.setRealValue(c.value);
        EXPECT_EQ(send(*c.lever, kMessageSetData, set), 1) << c.group;
        EXPECT_NEAR(c.stored(), c.storedAfter, 1e-6) << c.group;
        EventMessage get = older(c.group);
        // Gives the message an integer type first, so the check for a real type below proves that
        // the answer set it.
        get.setIntValue(0);
        EXPECT_EQ(send(*c.lever, kMessageGetData, get), 1) << c.group;
        EXPECT_EQ(get.dataType, msgtype::real) << c.group;
        EXPECT_NEAR(get.realValue(), c.answer, 1e-6) << c.group;
    }
}

TEST_F(EngineControlV1Test, AutoMixtureSettingIsNormalisedAtPrepare) {
    struct Case {
        int setting;
        int stored;
    };
    // In these rows 1 becomes 15, 25 and 5 are pulled to 19 and 11, 18 is kept, and values of 0 or
    // below stay as they are with the mode off.
    for (const Case& c : {Case{1, 15}, Case{25, 19}, Case{5, 11}, Case{18, 18}, Case{0, 0}, Case{-4, -4}}) {
        ScopedAutoMixture setting(c.setting);
        CMixtureControlV1 mixture;
        bind(mixture, "<auto>\n<endo>\n");  // the setting decides, not the description
        EXPECT_EQ(autoMixture, c.stored) << c.setting;
        EXPECT_EQ(mixture.autoMode(), c.setting > 0 ? 1 : 0) << c.setting;
    }
}

TEST_F(EngineControlV1Test, AutoMixtureHoldsTheAirFuelRatio) {
    struct Case {
        double rpm;
        std::int32_t starter;
        double fuelFlow;
        double mixture;
        double expected;
    };
    // The new mixture is the old one times (air / fuel) / 15. Air 1.5 over fuel 0.125 is 12, and
    // 12 / 15 gives 0.8; fuel 0.075 gives 20 / 15, which is held at 1.0.
    const Case cases[] = {
        {2400.0, 0, 0.1, 1.0, 1.0},    // 1.5 / 0.1 / 15
        {2400.0, 0, 0.125, 1.0, 0.8},  // leaned to 15:1
        {400.0, 0, 0.125, 0.3, 1.0},   // too slow: full rich for the start
        {400.0, 1, 0.125, 1.0, 0.8},   // the starter turns it
        {2400.0, 0, 0.1, 0.0, 1.0},    // cut off: full
        {2400.0, 0, 0.0, 0.4, 0.4},    // no fuel flowing: left alone
        {2400.0, 0, 0.075, 1.0, 1.0},  // lean at full rich: held at the stop, not 1.33
    };
    ScopedAutoMixture bestPower(15);
    for (const Case& c : cases) {
        CMixtureControlV1 mixture;
        bind(mixture);
        // The engine is shared between rows, so each row sets every field the hold depends on.
        engine().rpm = c.rpm;
        engine().starter = c.starter;
        engine().airFlow = 1.5;
        engine().fuelFlow = c.fuelFlow;
        engine().mixture = c.mixture;
        float step = 0.1f;
        // A single poll is enough: the hold goes straight to the target and does not creep towards
        // it.
        mixture.poll(step);
        EXPECT_NEAR(engine().mixture, c.expected, 1e-6) << c.rpm << " " << c.fuelFlow;
    }
}

TEST_F(EngineControlV1Test, AFuelInjectedEnginePrimesFromItsGroupWhileAPumpGivesPressure) {
    ScopedAutoMixture manual(0);
    CMixtureControlV1 mixture;
    // The flow is given per hour and the priming rate per second, which is why only the flow is
    // divided by 3600 below.
    bind(mixture, "<injd>\n<prmr>\n2\n<prff>\n30\n<endo>\n");
    ASSERT_EQ(mixture.fuelGroup(), &group);
    engine().mixture = 0.5;
    run(mixture, 1.0f, 0.1f);
    ASSERT_FALSE(group.asked.empty());
    EXPECT_NEAR(group.asked.back(), 0.5 * 30.0 / 3600.0, 1e-9);
    EXPECT_NEAR(engine().primer, 0.5 * 2.0, 1e-5);  // m x prmr per second

    // The engine-driven pump running, or no pump giving pressure: nothing taken, no priming.
    struct Pumps {
        bool pressure;
        bool enginePump;
    };
    for (const Pumps& p : {Pumps{true, true}, Pumps{false, false}}) {
        group.pressure = p.pressure;
        group.enginePump = p.enginePump;
        // The primer adds up over time, so the check is for no change from here, not for zero.
        const double primer = engine().primer;
        run(mixture, 1.0f, 0.1f);
        EXPECT_EQ(engine().primer, primer) << p.pressure << p.enginePump;
    }

    // A running engine clears the group's priming flow.
    group.pressure = true;
    // Pressure without the engine-driven pump makes the group take a priming flow again, so that
    // the running engine has something to clear.
    group.enginePump = false;
    run(mixture, 0.1f, 0.1f);
    EXPECT_TRUE(group.override);
    engine().state = CEngineLink::kRunning;
    run(mixture, 0.1f, 0.1f);
    EXPECT_EQ(group.asked.back(), -1.0);
    EXPECT_FALSE(group.override);
}

TEST_F(EngineControlV1Test, WithoutAFuelGroupTheMixtureNeverPrimes) {
    ScopedAutoMixture manual(0);
    CMixtureControlV1 mixture;
    bind(mixture, "<eNum>\n2\n<injd>\n<prmr>\n2\n<prff>\n30\n<endo>\n");  // the vehicle has group 1 only
    EXPECT_EQ(mixture.fuelGroup(), nullptr);
    // Full mixture, injection and both rates are present; the missing group alone must prevent
    // priming.
    engine(2).mixture = 1.0;
    run(mixture, 1.0f, 0.1f);
    EXPECT_EQ(engine(2).primer, 0.0);
}

TEST_F(EngineControlV1Test, TheMixtureDescriptionReadsBackAsWritten) {
    CMixtureControlV1 mixture;
    readText(mixture, "<injd>\n<prmr>\n0.25\n<prff>\n30\n<endo>\n");
    const std::string text = bodyText(mixture);
    // The flow is kept per second as a float; without the rounding on writing, this line could
    // read 30.0000019.
    EXPECT_NE(text.find("<prff> -- Priming Fuelflow (pph) --\n30.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<injd> -- Fuel Injected --"), std::string::npos) << text;
    EXPECT_NE(text.find("<prmr> -- Priming Rate --\n0.25\n"), std::string::npos) << text;
    CMixtureControlV1 again;
    // bodyText() gives no end tag, so one is added before the text is read again.
    readText(again, text + "<endo>\n");
    EXPECT_EQ(again.primeFlow(), mixture.primeFlow());
    EXPECT_EQ(again.primeRate(), 0.25f);
    EXPECT_EQ(again.injected(), 1);
    CMixtureControlV1 plain;
    EXPECT_EQ(bodyText(plain).find("prff"), std::string::npos);
}

TEST_F(EngineControlV1Test, FivePrimerStrokesOfASecondEachAddHalfAShot) {
    CPrimeControlV1 primer;
    bind(primer);
    // Seven strokes are asked for in two messages, and the count must stop at 5.
    for (double strokes : {3.0, 4.0}) {
        EventMessage set = older("prim");
        set.setRealValue(strokes);
        send(primer, kMessageSetData, set);
    }
    EXPECT_EQ(primer.strokesPending(), 5);
    const float dt = 0.005f;
    std::vector<double> doneAt;
    double primed = 0.0;
    // The limit of 2000 steps, 10 s, ends the loop even if the strokes never finish.
    for (int i = 1; i <= 2000 && doneAt.size() < 5; ++i) {
        float step = dt;
        primer.poll(step);
        // The engine's primer moves only when a stroke is completed, so each change marks the end
        // of one.
        if (engine().primer != primed) {
            EXPECT_NEAR(engine().primer - primed, 0.5, 1e-12);
            primed = engine().primer;
            doneAt.push_back(i * dt);
        }
    }
    ASSERT_EQ(doneAt.size(), 5u);
    // 1/1.5 s in, 1/3 s out, and a step to take and one to finish each stroke.
    for (std::size_t k = 0; k < doneAt.size(); ++k)
        EXPECT_NEAR(doneAt[k] - (k ? doneAt[k - 1] : 0.0), 1.0, 3.5 * dt) << k;
    // Five strokes of 0.5 each.
    EXPECT_EQ(engine().primer, 2.5);
    EXPECT_EQ(primer.getIndication(), 1.0f);
}

TEST_F(EngineControlV1Test, TheGovernorFeathersAndHoldsTheLeversRpm) {
    CPropellerControlV1 prop;
    bind(prop, "<minr>\n1800\n<maxr>\n2700\n<endo>\n");
    prop.setLever(0.02);
    run(prop, 0.1f, 0.1f);
    EXPECT_EQ(engine().feather, 1);

    prop.setLever(0.5);
    // Halfway between the limits: 1800 + 0.5 * (2700 - 1800) = 2250.
    EXPECT_EQ(prop.governedRpm(), 2250.0);
    engine().state = CEngineLink::kRunning;
    engine().rpm = 1950.0;  // 300 below: the error is held to 100
    engine().blade = 0.5;
    run(prop, 1.0f, 0.1f);
    EXPECT_EQ(engine().feather, 0);
    // The test never changes the rpm, so the error stays at its limit of 100 for the whole second:
    // 100 * 0.001 takes 0.1 off the blade.
    EXPECT_NEAR(engine().blade, 0.5 - 100.0 * 0.001, 1e-6);

    engine().throttleMode = 1;  // beta range: the governor lets go
    run(prop, 1.0f, 0.1f);
    // Still 0.4 after another second, although the rpm error has not changed.
    EXPECT_NEAR(engine().blade, 0.4, 1e-6);
}

TEST_F(EngineControlV1Test, TheAutomaticIgniterLightsAboveItsRpmAndGoesOutWithTheControl) {
    CIdleControlV1 idle;
    bind(idle, "<Aign>\n<Arpm>\n20\n<endo>\n");
    ASSERT_EQ(idle.isActive(), 1);
    // N2 is already above the 20 set in the description, so only the idle lever can be holding the
    // igniter off.
    engine().n2 = 25.0;
    run(idle, 0.1f, 0.1f);
    EXPECT_EQ(engine().getIgnition(1), 0);  // idle lever still at cut-off
    EventMessage set = addressed("idle", "anyt", hardware::OTHER);
    set.setRealValue(0.5);
    EXPECT_EQ(send(idle, kMessageSetData, set), 1);
    EXPECT_EQ(engine().idle, 0.5);
    // The lever is now open but N2 is below 20: each condition is shown to be needed alone.
    engine().n2 = 15.0;
    run(idle, 0.1f, 0.1f);
    EXPECT_EQ(engine().getIgnition(1), 0);
    engine().n2 = 21.0;
    run(idle, 0.1f, 0.1f);
    EXPECT_EQ(engine().getIgnition(1), 1);
    // Lever and N2 still allow ignition, so it must be the switched-off control that puts it out.
    idle.setState(0);
    run(idle, 0.1f, 0.1f);
    EXPECT_EQ(engine().getIgnition(1), 0);
}

TEST_F(EngineControlV1Test, TheTachometerLagsAndAnswersOnlyItsOwnEngine) {
    CTachometerV1 tach;
    bind(tach, "<timK>\n2\n<endo>\n");
    engine(1).rpm = 2000.0;
    engine(2).rpm = 1500.0;
    run(tach, 0.1f, 0.1f);
    // From 0 towards 2000 with a rate of 2 over 0.1 s: 2000 * 0.2 = 400.
    EXPECT_NEAR(tach.getIndication(), 400.0f, 1e-3f);  // 0.2 of the way

    struct Case {
        const char* group;
        std::int32_t engineWord;
        int answered;
        double value;
    };
    // The answers are 2000, not the needle's 400: a message gets the engine's rpm. An rpmn request
    // needs the engine word to be exactly 1.
    const Case cases[] = {
        {"rpm1", 0, 1, 2000.0}, {"rpm2", 0, 0, 0.0}, {"rpmn", 1, 1, 2000.0}, {"rpmn", 0, 0, 0.0}, {"rpmn", 2, 0, 0.0},
    };
    for (const Case& c : cases) {
        EventMessage get = older(c.group, c.engineWord);
        // Rows that go unanswered must still hold this 0.0 afterwards.
        get.setRealValue(0.0);
        EXPECT_EQ(send(tach, kMessageGetData, get), c.answered) << c.group << " " << c.engineWord;
        EXPECT_EQ(get.realValue(), c.value) << c.group;
    }
    CTachometerV1 second;
    bind(second, "<eNum>\n2\n<endo>\n");
    EventMessage get = older("rpm2");
    EXPECT_EQ(send(second, kMessageGetData, get), 1);
    EXPECT_EQ(get.realValue(), 1500.0);
}

}  // namespace
