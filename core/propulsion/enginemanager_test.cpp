#include "core/propulsion/enginemanager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/testing/streamtext.h"
#include "core/input/axisaccess.h"
#include "core/object/alerthook.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/propulsion/testing/turbinefixtures.h"
#include "core/propulsion/turbofan.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "core/object/testing/object_world.h"

namespace {

// An engine model without a model step, so the manager is seen alone.
class TestModel : public CEngine {
public:
    TestModel() : CEngine("engP") {}
    // copyFrom is the base class's and knows nothing of steps, so a copy starts again at 0. The
    // copy test relies on this to tell whose model was stepped.
    CEngine* clone() const override {
        auto* copy = new TestModel;
        copy->copyFrom(*this);
        return copy;
    }
    void updateModel() override { ++steps; }
    int steps = 0;
};

// A lever as the engine controls move it.
class FakeLever : public CEngineControlLink {
public:
    // The kind is fixed at construction, because the manager picks levers by what controlKind
    // reports.
    explicit FakeLever(Kind kind) : kind_(kind) {}
    Kind controlKind() const override { return kind_; }
    void increment() override { ++increments; }
    // Counts down on the same field as increment, so increments holds the net movement and not the
    // number of key steps.
    void decrement() override { --increments; }
    void setValue(float v) override {
        value = v;
        ++sets;
    }
    // Only answers whether the reverser would move; no state changes, so a test can ask repeatedly
    // with the same result.
    bool toggleReversers() override { return !refuse; }
    // Starts outside the throttle's travel, so a lever that was not set can be told from one set
    // to 0.
    float value = -1.0f;
    // Counts writes, which shows that a lever was left alone even where the value alone would not.
    int sets = 0;
    int increments = 0;
    bool refuse = false;

private:
    Kind kind_;
};

class TestManager : public CEngineManager {
public:
    // Replaces the input record with the array below. With noRecord set it returns null, the case
    // in which there is no axis record at all.
    const float* axisValues() const override { return noRecord ? nullptr : axes; }
    float axes[18];
    bool noRecord = false;
    TestManager() {
        // With every axis absent at the start, a test takes part only with the axes it assigns,
        // and the array holds no unset values.
        for (float& a : axes) a = kAxisAbsent;
    }
};

// Puts a private class registry in place of the global one for the lifetime of the object, so
// class tags in description text resolve to TestModel.
class ScopedEngineRegistry {
public:
    ScopedEngineRegistry() : previous_(gZylInstance) {
        // Registered before the registry is published in the next line, so whoever reads
        // gZylInstance finds engP already known.
        registry_.registerClass(category::engn, makeTag("engP"), &newObject<TestModel>);
        gZylInstance = &registry_;
    }
    // The destructor body runs before registry_ is destroyed, so the global pointer has left this
    // registry by the time its storage goes.
    ~ScopedEngineRegistry() { gZylInstance = previous_; }

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

// The alert hook takes a plain function, which cannot capture a test's locals, so the texts gather
// here. They outlive a test; clear the list before recording.
std::vector<std::string> alerts;
void recordAlert(const char* text) { alerts.push_back(text); }

// The order of the members matters: registry is built before manager and destroyed after it, and
// levers likewise outlives the manager whose engines hold pointers into it.
class EngineManagerTest : public ::testing::Test {
protected:
    // Engines at the given x, each with a throttle lever.
    void makeEngines(std::initializer_list<double> xs) {
        // Positions decide which side an engine counts as, with negative x on the left. Give them
        // in ascending order, so that levers[i] belongs to the i-th engine from the left.
        for (double x : xs) {
            auto* e = new TestModel;
            e->setBodyPosition(SVector(x, 0.0, 0.0));
            manager.addEngine(e);
            levers.emplace_back(CEngineControlLink::kThrottle);
        }
        // Attaches by equal index from 0, which presumes that levers and engines were filled
        // together. Call makeEngines once per test: a second call would attach the earlier levers
        // again.
        for (std::size_t i = 0; i < levers.size(); ++i) manager.engines[i]->attachControl(&levers[i]);
        // Comes last, once every engine has its position and its lever.
        manager.prepare();
    }
    std::vector<float> values() const {
        std::vector<float> out;
        for (const FakeLever& l : levers) out.push_back(l.value);
        return out;
    }

    ScopedEngineRegistry registry;
    std::vector<FakeLever> levers;  // reserved below so attached pointers stay put
    TestManager manager;
    // Runs before the test body and so before any lever exists. The room for eight sets the limit:
    // a ninth lever would move the vector and break the pointers already attached.
    void SetUp() override { levers.reserve(8); }
};

// The line after the engn tag holds the class tag and then a name. Without a name the engine gets
// its number in eight digits, so the second becomes 00000002, and the comma in "Far, Right" is
// dropped. Numbers run from 1, so 0 and 4 return null for three engines.
TEST_F(EngineManagerTest, ADescriptionMakesNumberedEnginesByClassTag) {
    readFromText(
        manager,
        "<bgno>\n<engn>\nengP Left\n<bgno>\n<endo>\n<engn>\nengP\n<bgno>\n<endo>\n<engn>\nengP Far, Right\n<bgno>\n"
        "<endo>\n<endo>\n");
    manager.prepare();
    ASSERT_EQ(manager.getEngineCount(), 3);
    EXPECT_STREQ(manager.getEngine(1)->name.text(), "Left");
    EXPECT_STREQ(manager.getEngine(2)->name.text(), "00000002");
    EXPECT_STREQ(manager.getEngine(3)->name.text(), "Far Right");
    EXPECT_EQ(manager.getEngine(3)->number, 3);
    EXPECT_EQ(manager.getEngine(0), nullptr);
    EXPECT_EQ(manager.getEngine(4), nullptr);
}

TEST_F(EngineManagerTest, AnUnknownClassOrAnEmptyEntryIsFatal) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {{"engX One", "Engine is not registered"}, {"", "Invalid format"}};
    for (const Case& c : cases) {
        // Turns a fatal report into a FatalError exception, so the test can go on to compare the
        // message. It is created afresh for each case.
        ScopedFatalCatcher fatal;
        TestManager m;
        try {
            readFromText(m, std::string("<bgno>\n<engn>\n") + c.line + "\n<bgno>\n<endo>\n<endo>\n");
            // Reached only when the read returns normally, which means that the bad line was
            // accepted.
            ADD_FAILURE() << c.line;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Saved state is matched to existing engines by name. The restored manager therefore reads the
// description first, which makes A and B, and then the levl text, which finds no engine called
// Missing.
TEST_F(EngineManagerTest, SavedStateWritesEveryEngineAndSkipsAnUnmatchedOne) {
    readFromText(manager, "<bgno>\n<engn>\nengP A\n<bgno>\n<endo>\n<engn>\nengP B\n<bgno>\n<endo>\n<endo>\n");
    manager.prepare();
    manager.getEngine(2)->setStatus(CEngine::RUNNING);
    const std::string saved = writeToText(manager, "levl", 0);
    EXPECT_NE(saved.find("<engn>\nengP A\n"), std::string::npos) << saved;

    // The list is shared by the whole program, so it has to be emptied before the count of one
    // alert below means anything.
    alerts.clear();
    AlertFunction previous = useAlertFunction(recordAlert);
    TestManager restored;
    readFromText(restored, "<bgno>\n<engn>\nengP A\n<bgno>\n<endo>\n<engn>\nengP B\n<bgno>\n<endo>\n<endo>\n");
    // The unmatched entry carries a body of its own. If that were not skipped as a whole, its tags
    // would be taken for the manager's and the entry for B would be lost.
    readFromText(restored,
                 "<bgno>\n<engn>\nengP Missing\n<bgno>\n<thro>\n1\n<endo>\n<engn>\nengP B\n<bgno>\n<stat>\n2\n"
                 "<endo>\n<endo>\n",
                 "levl");
    // Done before the assertions, because a failing ASSERT returns at once and would leave the
    // recorder installed for later tests.
    useAlertFunction(previous);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Unable to match engines\nSave Game Invalid");
    EXPECT_EQ(restored.getEngineCount(), 2);
    EXPECT_EQ(restored.getEngine(2)->getStatus(), CEngine::RUNNING) << "the entry after the unmatched one is read";
}

// With two axes present, the lower index drives the left side and the higher one the right: both
// engines at negative x get 0.25 and both at positive x get 0.75.
TEST_F(EngineManagerTest, TwoThrottleAxesSplitFourEnginesLeftAndRight) {
    makeEngines({-20.0, -10.0, 10.0, 20.0});
    manager.axes[6] = 0.25f;
    manager.axes[7] = 0.75f;
    manager.updateControls();
    EXPECT_EQ(values(), (std::vector<float>{0.25f, 0.25f, 0.75f, 0.75f}));
}

TEST_F(EngineManagerTest, EachEngineOfATwinFollowsItsOwnAxis) {
    makeEngines({-5.0, 5.0});
    // Axis 6 stays absent here. The pair in use is whichever axes are present, in index order, so
    // 7 serves the left engine and 9 the right.
    manager.axes[7] = 0.1f;
    manager.axes[9] = 0.9f;
    manager.updateControls();
    EXPECT_EQ(values(), (std::vector<float>{0.1f, 0.9f}));
}

TEST_F(EngineManagerTest, TheCentreEngineOfATriFollowsTheMeanOfBothSides) {
    makeEngines({-10.0, 0.0, 10.0});
    manager.axes[6] = 0.2f;
    manager.axes[7] = 0.6f;
    manager.updateControls();
    EXPECT_FLOAT_EQ(levers[0].value, 0.2f);
    // The engine at x = 0 is on neither side and gets (0.2 + 0.6) / 2 = 0.4. The comparison allows
    // for float rounding in that mean.
    EXPECT_FLOAT_EQ(levers[1].value, 0.4f);
    EXPECT_FLOAT_EQ(levers[2].value, 0.6f);
}

TEST_F(EngineManagerTest, OneAxisDrivesEveryInternalEngineAndOnlyExactlyTenThousandIsAbsent) {
    makeEngines({-5.0, 5.0});
    // The engines vector counts from 0, unlike getEngine, which counts from 1; this is the
    // right-hand engine.
    manager.engines[1]->controlMode = 2;
    // Exactly 10000 marks an absent axis, so no lever is set. The 9999.9 used next is an ordinary
    // value and reaches the lever without being clamped.
    manager.axes[6] = 10000.0f;
    manager.updateControls();
    EXPECT_EQ(levers[0].sets, 0);
    manager.axes[6] = 9999.9f;
    manager.updateControls();
    EXPECT_EQ(levers[0].value, 9999.9f);
    EXPECT_EQ(levers[1].sets, 0) << "an engine not in INTERNAL mode keeps its lever";
    // A null record must leave the levers as they are: the 0.5 below is not read, and the lever
    // still holds 9999.9.
    manager.noRecord = true;
    manager.axes[6] = 0.5f;
    manager.updateControls();
    EXPECT_EQ(levers[0].value, 9999.9f);
}

TEST_F(EngineManagerTest, HeldThrottleKeyStepsAboutEightTimesASecond) {
    makeEngines({0.0});
    const std::int32_t saved = frameStep;
    // The frame step counts 65536 to the second, so 65536 / 60 = 1092 stands for one frame at 60
    // frames a second. A lever step on every eighth frame then makes 60 / 8 = 7.5 steps a second.
    frameStep = 65536 / 60;
    std::vector<int> stepsAt;
    for (int call = 1; call <= 32; ++call) {
        const int before = levers[0].increments;
        manager.throttleUp();
        manager.postStep(0.0);  // the end of the frame moves the repeat's clock on
        // Notes the number of the call that moved the lever, so the test checks the spacing of the
        // steps and not just their total.
        if (levers[0].increments != before) stepsAt.push_back(call);
    }
    // frameStep is global; left changed, it would alter the timing of later tests.
    frameStep = saved;
    EXPECT_EQ(stepsAt, (std::vector<int>{8, 16, 24, 32}));
}

// The keyboard repeats a held key 25 times a second whatever the frame rate: two seconds of
// PgUp step the throttle about 14 times at 15, 30 and 60 frames a second alike, where a frame
// step counted per repeat stepped it 25, 12 and 6 times.
TEST_F(EngineManagerTest, AHeldThrottleKeyStepsAsOftenAtEveryFrameRate) {
    makeEngines({0.0});
    const std::int32_t saved = frameStep;
    for (const int rate : {15, 30, 60}) {
        frameStep = 65536 / rate;
        // The lever keeps its count from the rates already tried, so each rate is judged by the
        // difference.
        const int before = levers[0].increments;
        int presses = 0;
        for (int frame = 0; frame < 2 * rate; ++frame) {
            // Spreads 25 key repeats a second over the frames by comparing in whole numbers. At 15
            // frames a second the first frame gets two, as 0 and 15 are below 25 but 30 is not; at
            // 60 some frames get none. Two seconds make 50 presses at every rate.
            for (; presses * rate < (frame + 1) * 25; ++presses) manager.throttleUp();
            manager.postStep(0.0);
        }
        const int steps = levers[0].increments - before;
        // The bounds of 13 and 16 in two seconds mean 6.5 to 8 steps a second, which leaves room
        // for the rounding of the repeat to whole frames.
        EXPECT_GE(steps, 13) << rate << " frames a second";
        EXPECT_LE(steps, 16) << rate << " frames a second";
    }
    frameStep = saved;
}

// Each call moves the focus on by one engine, and a further call after the last returns to all of
// them, which is stored as a null focusedEngine. The three expected texts also show that
// throttleFull posts none.
TEST_F(EngineManagerTest, SelectionWalksTheEnginesAndReturnsToAll) {
    makeEngines({-5.0, 5.0});
    ScopedFlightEvents events;
    manager.selectNextEngine();
    manager.selectNextEngine();
    manager.throttleFull();  // only the selected engine's lever
    manager.selectNextEngine();
    EXPECT_EQ(events.texts(), (std::vector<std::string>{"Engine 1", "Engine 2", "All Engines"}));
    EXPECT_EQ(manager.focusedEngine, nullptr);
}

TEST_F(EngineManagerTest, ReversersStopAtTheFirstRefusal) {
    makeEngines({-5.0, 0.0, 5.0});
    std::vector<FakeLever> reversers(3, FakeLever(CEngineControlLink::kThrustReverse));
    int asked = 0;
    // The count sits behind a pointer because the vector is filled from copies; each copy then
    // adds to the same total in the test.
    struct Counting : FakeLever {
        int* asked;
        Counting(int* a) : FakeLever(kThrustReverse), asked(a) {}
        bool toggleReversers() override {
            ++*asked;
            return !refuse;
        }
    };
    std::vector<Counting> counting{Counting(&asked), Counting(&asked), Counting(&asked)};
    // The middle engine refuses, so the first and second are asked and the third is not: asked
    // ends at 2, and one message is posted for the whole attempt.
    counting[1].refuse = true;
    for (int i = 0; i < 3; ++i)
        manager.engines[static_cast<std::size_t>(i)]->attachControl(&counting[static_cast<std::size_t>(i)]);
    ScopedFlightEvents events;
    manager.toggleThrustReversers();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(events.texts(), (std::vector<std::string>{"Must be on the ground to deploy Thrust Reversers"}));
}

TEST_F(EngineManagerTest, ACopyHasItsOwnEnginesAndTheSameFocus) {
    makeEngines({-5.0, 5.0});
    manager.selectNextEngine();
    // clone hands back a new object as a plain part pointer; the unique_ptr owns it, and the cast
    // below only borrows it.
    std::unique_ptr<CVehiclePart> copy(manager.clone());
    auto* m = dynamic_cast<CEngineManager*>(copy.get());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->getEngineCount(), 2);
    EXPECT_NE(m->getEngine(1), manager.getEngine(1));
    // The focus has to be carried over as the copy's own engine 1. A plain copy of the pointer
    // would leave the copy steering an engine of the original.
    EXPECT_EQ(m->focusedEngine, m->getEngine(1));
    // Steps the copy alone. Its engine counts 1 while the original's stays at 0, so no engine is
    // shared between the two.
    m->updateEngines(0.02f);
    EXPECT_EQ(static_cast<TestModel*>(m->getEngine(2))->steps, 1);
    EXPECT_EQ(static_cast<TestModel*>(manager.getEngine(2))->steps, 0);
}

TEST_F(EngineManagerTest, TheSubsystemsReachTheRealEngineThroughItsLink) {
    makeEngines({0.0});
    // Goes through the link interfaces on purpose: what is set through them must show in the
    // fields of the CEngine behind, including the double throttle stored as a float.
    CEngineManagerLink& link = manager;
    CEngineLink* engine = link.getEngine(1);
    engine->setStarter(1);
    engine->setIgnition(1, 2);
    engine->setThrottle(0.5);
    engine->setEngineState(CEngineLink::kRunning);
    EXPECT_EQ(manager.getEngine(1)->getStarter(), 1);
    EXPECT_EQ(manager.getEngine(1)->igniters, 2);
    EXPECT_FLOAT_EQ(manager.getEngine(1)->throttle, 0.5f);
    EXPECT_TRUE(link.allEnginesRunning());
    manager.getEngine(1)->rpm = 2300.0f;
    EXPECT_DOUBLE_EQ(link.engineRpm(1), 2300.0);
}

// The first number after _set is the count. It says 12, but ten engines are kept, so the last
// slot, index 9, holds engine 10. The axis is written to a description and left out of saved
// state, and an unknown type name gives -1.
TEST(EngineControlSetTest, ReadsAxisTypeAndAtMostTenEnginesAndWritesOnlyDescriptions) {
    CEngineControlSet set;
    readFromText(
        set,
        "<bgno>\n<axis>\nThrottle2Axis\n<type>\nRIGHT\n<_set>\n12\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n<endo>\n");
    EXPECT_EQ(set.axis, 7);
    EXPECT_EQ(set.type, CEngineControlSet::RIGHT);
    EXPECT_EQ(set.engineCount, 10);
    EXPECT_EQ(set.engineNumbers[9], 10);
    EXPECT_NE(writeToText(set, "sveh", 0).find("<type>\nRIGHT\n"), std::string::npos);
    EXPECT_EQ(writeToText(set, "levl").find("<axis>"), std::string::npos);
    EXPECT_EQ(CEngineControlSet::typeFromName("SIDE"), -1);
}

}  // namespace

namespace {

TEST_F(EngineManagerTest, ControlSetAndDescriptionFilesStayInTheProgramFolderAndNeverReadThemselves) {
    std::filesystem::create_directories("world");
    {
        // The inner scope closes both files, which flushes them to disk before the manager opens
        // them.
        std::ofstream sets("world/sets.ecs", std::ios::binary);
        // The file names itself in its csfn entry. One control set in the result shows that it was
        // read once and did not follow its own name.
        sets << "<bgno>\n<csfn>\nsets.ecs\n<cSet>\n<bgno>\n<axis>\nThrottle1Axis\n<_set>\n1\n1\n<endo>\n<endo>\n";
        std::ofstream self("world/self.eng", std::ios::binary);
        self << "<bgno>\n<file>\nself.eng\n<engn>\nengP Only\n<bgno>\n<endo>\n<endo>\n";
    }
    // self.eng also lists itself, and the second name leads out of the folder. Neither adds an
    // engine, so the count is 1.
    readFromText(manager, "<bgno>\n<file>\nself.eng\n<file>\n..\\outside.eng\n<csfn>\nsets.ecs\n<endo>\n");
    EXPECT_EQ(manager.getEngineCount(), 1);
    // Control sets are counted after an explicit rebuild; the one found uses Throttle1Axis, which
    // is index 6.
    manager.rebuildControlSets();
    ASSERT_EQ(manager.controlSets.size(), 1u);
    EXPECT_EQ(manager.controlSets[0]->axis, 6);
}

}  // namespace

namespace {

// The engine manager as the program's part maker makes it.
CVehiclePart* makeEngineManager(std::uint32_t tag, CVehicle& vehicle) {
    // Answers for the engine manager's tag alone and returns null for any other, so the vehicle
    // gets no other part from here.
    return tag == makeTag("engm") ? new CEngineManager(&vehicle) : nullptr;
}

// An engine file without an engine leaves the vehicle without an engine manager, so it
// reports no engine running and every engine state as off.
TEST_F(EngineManagerTest, AVehicleKeepsItsEngineManagerOnlyWithAnEngine) {
    std::filesystem::create_directories("world");
    // The temporary stream is destroyed at the end of the statement, so the file is complete when
    // the vehicle loads it.
    std::ofstream("world/none.eng", std::ios::binary) << "<bgno>\n<endo>\n";
    std::ofstream("world/one.eng", std::ios::binary) << "<bgno>\n<engn>\nengP Only\n<bgno>\n<endo>\n<endo>\n";
    ScopedVehiclePartMaker maker(&makeEngineManager);

    CVehicle engineless;
    // Loading reports 1 even though no engine manager is kept. The result therefore says nothing
    // about engines; ask engineManager() for that.
    EXPECT_EQ(engineless.loadPartFile(2, "none.eng"), 1);
    EXPECT_EQ(engineless.engineManager(), nullptr);
    EXPECT_EQ(engineless.allEnginesRunning(), 0);
    for (int n : {0, 1, 3}) EXPECT_EQ(engineless.engineState(n), 1) << n;

    CVehicle single;
    EXPECT_EQ(single.loadPartFile(2, "one.eng"), 1);
    ASSERT_NE(single.engineManager(), nullptr);
    EXPECT_EQ(single.engineManager()->engineCount(), 1);
}

}  // namespace

namespace {

// A part that reports a fixed ground state, standing in for the wheels or the struts.
class GroundStatePart : public CVehiclePart {
public:
    // Plays both wheels and struts, since the vehicle asks either one through groundState alone.
    explicit GroundStatePart(int state) : state_(state) {}
    int groundState() const override { return state_; }

private:
    int state_;
};

class FixedContactSkin : public CBoundingSurfaceManager {
public:
    explicit FixedContactSkin(int state) : state_(state) {}
    int getContactState() const override { return state_; }

private:
    int state_;
};

// A vehicle whose wheels, struts and contact skin a test chooses (-1: none); it owns them.
class ContactVehicle : public CVehicle {
public:
    // A state of 0 still creates the part. "Wheels that touch nothing" and "no wheels" are thus
    // different cases, and only -1 gives the latter.
    ContactVehicle(int wheels, int struts, int skin) {
        if (wheels >= 0) wheelManager_ = new GroundStatePart(wheels);
        if (struts >= 0) suspensionManager_ = new GroundStatePart(struts);
        if (skin >= 0) boundingSurfaces_ = new FixedContactSkin(skin);
    }
    void setAltitude(double feet) { position_.altitude = feet; }
};

// The first part that exists gives the answer, even if the answer is 0: in the last case the
// wheels say 0 and the skin's 4 is not used. The engine's view of the vehicle and the vehicle's
// own must agree.
TEST(EngineVehicle, EnginesReadTheContactOfWheelsElseStrutsElseTheSkin) {
    const struct {
        int wheels, struts, skin, expected;
    } cases[] = {
        {1, 2, 4, 1},     // the wheels answer first
        {-1, 3, 4, 3},    // then the struts
        {-1, -1, 4, 4},   // then the contact skin, which alone reports 4
        {-1, -1, -1, 0},  // nothing to touch with: airborne
        {0, -1, 4, 0},
    };
    for (const auto& c : cases) {
        ContactVehicle vehicle(c.wheels, c.struts, c.skin);
        CEngineManager manager(&vehicle);
        ASSERT_NE(manager.engineVehicle, nullptr);
        EXPECT_EQ(manager.engineVehicle->getGroundContact(), c.expected)
            << c.wheels << " " << c.struts << " " << c.skin;
        EXPECT_EQ(vehicle.groundContactState(), c.expected);
    }
}

TEST(EngineVehicle, HeightAboveGroundIsTheAltitudeOverTheTerrain) {
    ContactVehicle vehicle(-1, -1, -1);
    vehicle.setAltitude(250.0);
    CEngineManager manager(&vehicle);
    EXPECT_DOUBLE_EQ(manager.engineVehicle->getHeightAboveGround(), 250.0);  // no terrain: ground at 0
}

// The whole path: a running turbofan on a vehicle whose skin reports a crash contact.
TEST(EngineVehicle, ACrashContactOfTheVehicleFlamesOutItsTurbofan) {
    // State 2 is the counter-check: it is a contact too, but the ignition must survive it. Only 4
    // may put the engine out.
    for (int skin : {2, 4}) {
        ContactVehicle vehicle(-1, -1, skin);
        CEngineManager manager(&vehicle);
        auto* fan = new CTurbofanEngine;
        readFromText(*fan, turbineFixture("turbofan.ngn"));
        manager.addEngine(fan);
        manager.setVehicle(&vehicle);
        manager.prepare();
        fan->setIdle(1.0);
        fan->quickStart();
        // Confirms that the engine is lit before the step, so that a 0 afterwards can only come
        // from that step.
        ASSERT_EQ(fan->ignitionOn, 1);
        stepEngine(*fan, 0.02);
        EXPECT_EQ(fan->ignitionOn, skin == 4 ? 0 : 1) << skin;
    }
}

}  // namespace
