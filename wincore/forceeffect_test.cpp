/*
 * Checks force effects against two sets of fakes, one at the level of the device effect and one at
 * the level of the host's haptic effect, each writing what reaches it into a log that the test
 * compares. Setters change an effect's record and mark it dirty; apply or applyNextEffect then
 * sends the marked members, and the log shows what arrived. Effects enter a global list as they
 * are built and leave it as they die, and the force-feedback device is global too. The tests
 * therefore keep their effects local, and the one that sets a device sets it back to null.
 */
#include "wincore/forceeffect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A device effect that records what it is asked and answers as told.
struct SEffectLog {
    std::vector<std::string> calls;
    // Shallow copies: axes, direction, envelope and typeSpecific still point at storage outside
    // the record. Plain members such as duration keep the value they were sent with, while what
    // the pointers reach may have changed since.
    std::vector<SDIEffect> records;
    std::vector<std::uint32_t> flags;
};

// attachEffect takes ownership, so the object must come from new. It refers to the log rather than
// copying it, which is why the tests declare the log before the effect: locals die in reverse
// order, and the log has to go last.
class CFakeEffectObject : public CDIEffectObject {
public:
    CFakeEffectObject(SEffectLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    // Returned by each call. Set to false it plays a device that refuses; the call is logged all
    // the same.
    bool answer = true;
    bool setParameters(const SDIEffect& parameters, std::uint32_t flags) override {
        log_.calls.push_back("set " + name_);
        log_.records.push_back(parameters);
        log_.flags.push_back(flags);
        return answer;
    }
    bool start(std::uint32_t iterations, std::uint32_t flags) override {
        log_.calls.push_back("start " + name_ + " " + std::to_string(iterations) + " " + std::to_string(flags));
        return answer;
    }
    bool stop() override {
        log_.calls.push_back("stop " + name_);
        return answer;
    }

private:
    SEffectLog& log_;
    std::string name_;
};

// The returned pointer is borrowed for tests that change the answer; the effect owns the object.
CFakeEffectObject* attach(CDIForceEffect& effect, SEffectLog& log, const char* name) {
    auto* object = new CFakeEffectObject(log, name);
    effect.attachEffect(object);
    return object;
}

// The list follows construction, so a, b, d is the order expected although the changes are made d,
// b, a. The unmarked c must not appear, and the fourth and fifth frames find nothing to send.
TEST(ForceEffects, DirtyEffectsApplyOneAFrameInListOrder) {
    SEffectLog log;
    CDIForceEffect a(0, 0), b(1, 0), c(0, 3), d(1, 7);
    for (auto [effect, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}, {&d, "d"}}) attach(*effect, log, name);
    EXPECT_TRUE(d.setGain(1.0f));
    EXPECT_TRUE(b.setGain(1.0f));
    EXPECT_TRUE(a.setGain(1.0f));
    for (int frame = 0; frame < 5; ++frame) applyNextEffect();
    const std::vector<std::string> order = {"set a", "set b", "set d"};
    EXPECT_EQ(log.calls, order);
    EXPECT_FALSE(a.dirty || b.dirty || d.dirty);
    // The iterator goes round: a change to an earlier effect is found on a later frame.
    log.calls.clear();
    // The effect sent last was d, at the end of the list, so reaching a means going round to the
    // beginning. The second call passes over the unchanged b to c.
    EXPECT_TRUE(a.setDuration(5));
    EXPECT_TRUE(c.setDuration(5));
    applyNextEffect();
    applyNextEffect();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"set a", "set c"}));
}

// The cases share one effect and run in table order, so the "no envelope" case has an envelope to
// remove because the case before set one. Levels are given as fractions and stored in
// ten-thousandths, rounded: 0.5 becomes 5000, and a gain of 0.33335 becomes 3334.
TEST(ForceEffects, SettersScaleByTenThousandAndMarkTheirMembers) {
    SEffectLog log;
    CDIForceEffect effect(1, 0);
    attach(effect, log, "e");
    struct Case {
        const char* name;
        std::function<bool()> set;
        // The exact bits expected in changed: 0x150 is type-specific 0x100, direction 0x40 and
        // axes 0x10; 0x110 is type-specific with axes.
        std::uint32_t flags;
        std::function<bool(const CDIForceEffect&)> check;
    };
    const Case cases[] = {
        {"magnitude", [&] { return effect.setMagnitude(0.5f); }, 0x100,
         [](const CDIForceEffect& e) { return e.constantForce.magnitude == 5000; }},
        {"direction", [&] { return effect.setDirection(-1); }, 0x150,
         [](const CDIForceEffect& e) {
             // Axis 1 is named by the offset 4, and flags 0x12 is kDieffCartesian (0x10) with
             // kDieffObjectOffsets (0x2). Size 4 is the constant force's single 32-bit number.
             return e.direction == -1 && e.parameters.axisCount == 1 && *e.parameters.axes == 4 &&
                    e.parameters.flags == 0x12 && e.parameters.typeSpecificSize == 4;
         }},
        {"duration", [&] { return effect.setDuration(250000); }, 0x1,
         [](const CDIForceEffect& e) { return e.parameters.duration == 250000; }},
        {"envelope", [&] { return effect.setEnvelope(0.25f, 1000, 0.125f, 2000.6f); }, 0x80,
         [](const CDIForceEffect& e) {
             // Size 20 is the envelope's five 32-bit members. The attack time is an integer and
             // passes unchanged, while the fade time comes as a float and is rounded, 2000.6 to
             // 2001.
             return e.parameters.envelope == &e.envelope && e.envelope.size == 20 && e.envelope.attackLevel == 2500 &&
                    e.envelope.attackTime == 1000 && e.envelope.fadeLevel == 1250 && e.envelope.fadeTime == 2001;
         }},
        {"no envelope", [&] { return effect.clearEnvelope(); }, 0x80,
         [](const CDIForceEffect& e) { return e.parameters.envelope == nullptr; }},
        {"gain", [&] { return effect.setGain(0.33335f); }, 0x4,
         [](const CDIForceEffect& e) { return e.parameters.gain == 3334; }},
        {"sample period", [&] { return effect.setSamplePeriod(7); }, 0x2,
         [](const CDIForceEffect& e) { return e.parameters.samplePeriod == 7; }},
        {"ramp", [&] { return effect.setRamp(-3, 9); }, 0x110,
         [](const CDIForceEffect& e) {
             return e.ramp.start == -3 && e.ramp.end == 9 && e.parameters.typeSpecificSize == 8;
         }},
        {"periodic", [&] { return effect.setPeriodic(-0.5f, 10, 9000, 50000); }, 0x110,
         [](const CDIForceEffect& e) {
             // The magnitude member is unsigned, so a negative level is held as its 32-bit pattern
             // and has to be cast back before it compares equal to -5000.
             return static_cast<std::int32_t>(e.periodic.magnitude) == -5000 && e.periodic.offset == 10 &&
                    e.periodic.phase == 9000 && e.periodic.period == 50000 && e.parameters.typeSpecificSize == 16;
         }},
        {"condition", [&] { return effect.setCondition(0.1f, 0.2f, -0.3f, 0.05f); }, 0x110,
         [](const CDIForceEffect& e) {
             // 48 bytes are two conditions of six 32-bit members. Both get the same values, and
             // the saturations, which setCondition does not take, stand at the full 10000.
             bool ok = e.parameters.typeSpecificSize == 48;
             for (const SDICondition& c : e.conditions)
                 ok = ok && c.offset == 1000 && c.positiveCoefficient == 2000 && c.negativeCoefficient == -3000 &&
                      c.positiveSaturation == 10000 && c.negativeSaturation == 10000 && c.deadBand == 500;
             return ok;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bits gather in changed until an apply, so without this reset a case would also see those
        // of the cases before it.
        effect.changed = 0;
        effect.dirty = 0;
        EXPECT_TRUE(c.set());
        EXPECT_EQ(effect.changed, c.flags);
        EXPECT_EQ(effect.dirty, 1);
        EXPECT_TRUE(c.check(effect));
    }
}

TEST(ForceEffects, ApplySendsTheChangesAndClearsTheRecordToItsTypesBlock) {
    struct Case {
        std::int32_t type;
        std::uint32_t size;
    };
    // Types 2 and 3 share the 16-byte periodic block. Type 5 has no block, which must leave the
    // size 0 and the pointer null.
    for (const Case& c : {Case{0, 4}, Case{1, 8}, Case{2, 16}, Case{3, 16}, Case{7, 48}, Case{5, 0}}) {
        SCOPED_TRACE(c.type);
        SEffectLog log;
        CDIForceEffect effect(0, c.type);
        CFakeEffectObject* object = attach(effect, log, "e");
        object->answer = false;  // a failed send drops the changes all the same
        effect.setDuration(10);
        effect.setGain(0.5f);
        effect.apply();
        ASSERT_EQ(log.records.size(), 1u);
        // Duration 0x1 and gain 0x4 travel together in one call.
        EXPECT_EQ(log.flags[0], 0x5u);
        // The logged copy holds 10 while the effect's own record is back at 0 below, so the send
        // comes before the clearing.
        EXPECT_EQ(log.records[0].duration, 10u);
        EXPECT_EQ(effect.changed, 0u);
        EXPECT_EQ(effect.dirty, 0);
        EXPECT_EQ(effect.parameters.size, 56u);
        EXPECT_EQ(effect.parameters.duration, 0u);
        EXPECT_EQ(effect.parameters.gain, 0u);
        EXPECT_EQ(effect.parameters.typeSpecificSize, c.size);
        EXPECT_EQ(effect.parameters.typeSpecific != nullptr, c.size != 0);
    }
}

// A refused setter must leave no trace: dirty stays 0, so applyNextEffect has nothing to pick up,
// and the stored magnitude keeps its value.
TEST(ForceEffects, WithoutADeviceEffectEverythingAnswersFalse) {
    CDIForceEffect effect(0, 0);
    EXPECT_FALSE(effect.setMagnitude(0.5f));
    EXPECT_FALSE(effect.setDirection(1));
    EXPECT_FALSE(effect.setDuration(1));
    EXPECT_FALSE(effect.setEnvelope(1, 1, 1, 1));
    EXPECT_FALSE(effect.clearEnvelope());
    EXPECT_FALSE(effect.setGain(1));
    EXPECT_FALSE(effect.setSamplePeriod(1));
    EXPECT_FALSE(effect.setRamp(1, 1));
    EXPECT_FALSE(effect.setPeriodic(1, 1, 1, 1));
    EXPECT_FALSE(effect.setCondition(1, 1, 1, 1));
    EXPECT_FALSE(effect.start());
    EXPECT_EQ(effect.dirty, 0);
    EXPECT_EQ(effect.constantForce.magnitude, 0);
    EXPECT_TRUE(effect.stop());  // not started
    // Set by hand, since start fails without a device effect. Now stop has something to stop but
    // nothing to send it to, so it answers false and leaves the flag.
    effect.started = 1;
    EXPECT_FALSE(effect.stop());
    EXPECT_EQ(effect.started, 1);
    // The base effect is inert.
    CForceEffect base(0, 0);
    EXPECT_FALSE(base.start());
    EXPECT_FALSE(base.setMagnitude(1));
}

TEST(ForceEffects, StartStopPauseAndResume) {
    SEffectLog log;
    CDIForceEffect effect(0, 0);
    CFakeEffectObject* object = attach(effect, log, "e");
    EXPECT_TRUE(effect.start());
    EXPECT_TRUE(effect.start());  // already started: nothing sent
    EXPECT_EQ(log.calls, std::vector<std::string>{"start e 1 0"});
    EXPECT_TRUE(effect.pause());
    EXPECT_EQ(effect.started, 0);
    EXPECT_TRUE(effect.pause());  // paused already: nothing changes
    // The two calls are the start and the stop that the first pause sent; the second pause added
    // none.
    EXPECT_EQ(log.calls.size(), 2u);
    EXPECT_FALSE(effect.resume());
    EXPECT_EQ(effect.started, 1);
    EXPECT_EQ(effect.paused, 0);
    object->answer = false;
    EXPECT_FALSE(effect.stop());
    // A refused stop must keep the effect counted as started, so that a later stop is sent again
    // instead of being taken as done.
    EXPECT_EQ(effect.started, 1);
    EXPECT_FALSE(effect.pause());  // the stop failed: not paused
}

TEST(ForceEffects, TheListGoesWithTheLastEffectAndComesBackWithTheNext) {
    // Holds only while no other effect is alive in the process, so an effect with static lifetime
    // linked into this program would break the test.
    EXPECT_EQ(forceEffectList, nullptr);
    {
        // On the heap so that it can die before second. What remains must then be second itself,
        // which shows that removal goes by the effect and not by its position at the end.
        auto first = std::make_unique<CDIForceEffect>(0, 0);
        CDIForceEffect second(1, 2);
        ASSERT_NE(forceEffectList, nullptr);
        EXPECT_EQ(forceEffectList->effects.size(), 2u);
        first.reset();
        EXPECT_EQ(forceEffectList->effects, std::vector<CForceEffect*>{&second});
    }
    EXPECT_EQ(forceEffectList, nullptr);
    EXPECT_EQ(forceEffectIter, nullptr);
    applyNextEffect();  // nothing to do
    // Joining the list is the base class's work, so a plain CForceEffect brings back both the list
    // and the iterator.
    CForceEffect again(0, 0);
    ASSERT_NE(forceEffectList, nullptr);
    EXPECT_NE(forceEffectIter, nullptr);
}

// A joystick with or without force feedback whose haptic effects record their uploads.
struct SHapticLog {
    std::vector<platform::HapticEffectData> created, updates;
    int runs = 0, stops = 0, destroyed = 0;
};
// run and stop raise their counter before comparing it with 0, so both answer true. The
// destructor's count lets a test see when an effect lets go of its haptic effect.
class CFakeHaptic : public platform::HapticEffect {
public:
    explicit CFakeHaptic(SHapticLog& log) : log_(log) {}
    ~CFakeHaptic() override { ++log_.destroyed; }
    bool update(const platform::HapticEffectData& data) override {
        log_.updates.push_back(data);
        return true;
    }
    bool run(std::uint32_t) override { return ++log_.runs > 0; }
    bool stop() override { return ++log_.stops > 0; }

private:
    SHapticLog& log_;
};
class CFakeJoystick : public platform::JoystickDevice {
public:
    CFakeJoystick(SHapticLog& log, bool forceFeedback) : log_(log), forceFeedback_(forceFeedback) {}
    bool capabilities(platform::JoystickCaps& out) override {
        out.forceFeedback = forceFeedback_;
        return true;
    }
    bool productName(char*, int) override { return false; }
    std::vector<platform::JoystickObject> objects() override { return {}; }
    bool objectName(int, char*, int) override { return false; }
    bool axisRange(int, std::int32_t&, std::int32_t&) override { return false; }
    bool acquire() override { return true; }
    void unacquire() override {}
    bool poll(platform::JoystickState&) override { return false; }
    // The caller receives a raw pointer made with new and has to delete it; the destroyed counter
    // shows whether it did.
    platform::HapticEffect* createHapticEffect(const platform::HapticEffectData& data) override {
        if (!forceFeedback_) return nullptr;
        log_.created.push_back(data);
        return new CFakeHaptic(log_);
    }

private:
    SHapticLog& log_;
    bool forceFeedback_;
};

TEST(ForceEffects, HapticEffectsAreAttachedOnlyOnAForceFeedbackDevice) {
    SHapticLog log;
    CDIForceEffect constant(1, 0), sine(0, 3), spring(1, 7);
    CFakeJoystick plain(log, false);
    EXPECT_FALSE(attachHapticEffects(plain));
    EXPECT_FALSE(constant.setMagnitude(0.5f));

    CFakeJoystick wheel(log, true);
    EXPECT_TRUE(attachHapticEffects(wheel));
    // One haptic effect is made for each effect in list order, so the indexes 0, 1 and 2 stand for
    // constant, sine and spring.
    ASSERT_EQ(log.created.size(), 3u);
    EXPECT_EQ(log.created[0].kind, platform::HapticKind::constant);
    EXPECT_EQ(log.created[0].axis, 1);
    EXPECT_EQ(log.created[1].kind, platform::HapticKind::sine);
    EXPECT_EQ(log.created[2].kind, platform::HapticKind::spring);
    EXPECT_FALSE(attachHapticEffects(wheel));  // every effect has its own already

    EXPECT_TRUE(constant.setMagnitude(0.5f));
    EXPECT_TRUE(constant.setDirection(-1));
    EXPECT_TRUE(constant.start());
    EXPECT_EQ(log.runs, 1);
    constant.apply();
    // The magnitude and the direction were set separately but reach the haptic effect in one
    // update.
    ASSERT_EQ(log.updates.size(), 1u);
    // 0.5 is 5000 in the record, and 32767 * 5000 / 10000 = 16383.5 loses its fraction.
    EXPECT_EQ(log.updates[0].level, 16383);
    EXPECT_EQ(log.updates[0].direction, -1);
    EXPECT_TRUE(spring.setCondition(0, 1.0f, 0.5f, 0.1f));
    spring.apply();
    ASSERT_EQ(log.updates.size(), 2u);
    // The positive coefficient becomes the right side and the negative one the left. Saturation
    // and dead band are scaled to 65535 instead of 32767: 0.1 gives 6553.5, cut to 6553.
    EXPECT_EQ(log.updates[1].rightCoeff, 32767);
    EXPECT_EQ(log.updates[1].leftCoeff, 16383);
    EXPECT_EQ(log.updates[1].rightSat, 65535);
    EXPECT_EQ(log.updates[1].deadband, 6553);
    sine.releaseEffect();
    EXPECT_EQ(log.destroyed, 1);
}

TEST(ForceEffects, TheForceFeedbackJoystickPlaysEffectsMadeBeforeAndAfterIt) {
    SHapticLog log;
    CFakeJoystick wheel(log, true);
    CDIForceEffect before(0, 0);
    setForceFeedbackDevice(&wheel);
    // The effect that was already in the list is attached by setting the device; the next one
    // attaches as it is constructed.
    EXPECT_EQ(log.created.size(), 1u);
    {
        CDIForceEffect after(1, 3);
        ASSERT_EQ(log.created.size(), 2u);
        EXPECT_EQ(log.created[1].kind, platform::HapticKind::sine);
        EXPECT_TRUE(after.setPeriodic(0.5f, 0, 0, 1000));
    }
    EXPECT_EQ(log.destroyed, 1);  // the effect took its haptic effect with it
    // Also restores the global device for the tests that follow: wheel dies with this test, and an
    // effect made later would otherwise attach to a dead joystick.
    setForceFeedbackDevice(nullptr);
    EXPECT_EQ(log.destroyed, 2);
    EXPECT_FALSE(before.setMagnitude(1.0f));
    EXPECT_EQ(forceFeedbackDevice(), nullptr);
}

}  // namespace
