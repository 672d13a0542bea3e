/*
 * Drives the wheel manager and its wheels over a flat test ground, and over a deck in a simulated
 * world, and checks forces, wear, sounds, effects, model keys, saved text and crashes. A test
 * builds a description as text, has it read and prepared, sets the sub-step inputs by hand, runs
 * computeForces or one check of a single wheel, and reads the public fields. Contact comes from
 * computeForces and what is seen from animate, so tests of visible results run them in that order.
 * The recorders for sounds and effects put themselves in place of program-wide hooks and give the
 * previous ones back when they are destroyed.
 */
#include "core/flight/wheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/flight/testing/flat_ground.h"
#include "core/flight/wheeleffects.h"
#include "core/math/intersect.h"
#include "core/math/position.h"
#include "core/math/simutil.h"
#include "core/math/units_distance.h"
#include "core/models/modelmanager.h"
#include "core/object/eventmsg.h"
#include "core/object/testing/alert_log.h"
#include "core/sim/modelobject.h"
#include "core/sim/particles.h"
#include "core/sim/situation.h"
#include "core/sim/testing/contact_testing.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundhandles.h"
#include "core/weather/effectspawn.h"
#include "core/weather/impactpuffs.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// The wheel's own <bgno> and <endo> enclose the body, so entries can be put one after another
// inside the manager's block. The signature word picks the dynamic: "whel", "flot" and "bmpr" are
// used below.
std::string wheelEntry(const char* signature, const char* name, const std::string& body) {
    return std::string("<susp>\n") + signature + " " + name + "\n<bgno>\n" + body + "<endo>\n";
}

// A tricycle of 2,300 lb with its CG between the nose (z 5) and the mains (z -1).
std::string tricycle(const std::string& mainExtra = "") {
    // 71.49 slugs times 32.174 ft/s² is the 2,300 lb that the tests pass as weight. With mounts at
    // y -4 and 0.5 ft of strut, the contact points lie 4.5 ft below the CG; many altitudes below
    // are chosen from that. mainExtra goes into both mains and not into the nose, hence the counts
    // in twos further on.
    return "<bgno>\n<rMas>\n71.49\n" +
           wheelEntry("whel", "Nose", "<mPos>\n0,-4,5\n<maxC>\n0.5\n<ster>\n1\n<mStr>\n30\n") +
           wheelEntry("whel", "Left", "<mPos>\n-4,-4,-1\n<maxC>\n0.5\n<brak>\n1\n" + mainExtra) +
           wheelEntry("whel", "Right", "<mPos>\n4,-4,-1\n<maxC>\n0.5\n<brak>\n1\n" + mainExtra) + "<endo>\n";
}

// Base of the tests that need no simulated world: one manager standing on a FlatGround whose
// altitude field is the height of the CG above ground at 0 ft.
class WheelTest : public ::testing::Test {
protected:
    // Replaces any manager from an earlier case, so wear, timers and brakes start afresh. The
    // ground object is kept, altitude included, so a loop must set the altitude again for each
    // case.
    void load(const std::string& text) {
        manager = std::make_unique<CWheelManager>(&ground);
        readFromText(*manager, text);
        manager->cg = SVector(0.0, 0.0, 0.0);
        // Reading does not check the wheel layout; prepare does, and it works out load shares and
        // springs as well. The CG is therefore set before it.
        manager->prepare();
    }
    // Sets the inputs of one sub-step and clears the totals, to which computeForces adds. An
    // outside force has to be assigned after this call, or it is wiped.
    void setStep(double weight) {
        manager->step = 1.0 / 240.0;
        manager->weight = weight;
        manager->inertia = SVector(1500.0, 2500.0, 1200.0);
        manager->totalForce = manager->totalMoment = SVector();
    }
    // Declared before the manager and so destroyed after it: the manager holds a plain pointer to
    // this ground.
    FlatGround ground;
    std::unique_ptr<CWheelManager> manager;
};

// Records the sounds the wheels start and stop; a looping sample plays until it is released,
// any other has ended by the time anyone asks. As in the engine, a sample loops by its own
// loop file, here by its name.
class RecordingSounds : public CSoundHandleEngine {
public:
    // Takes the place of the program's sound engine for its lifetime; the destructor puts the
    // former one back.
    RecordingSounds() : previous_(soundHandleEngine()) { setSoundHandleEngine(this); }
    ~RecordingSounds() override { setSoundHandleEngine(previous_); }
    // The parallel vectors grow together and the handle is the new size, so handle 1 means index
    // 0. Handles start at 1 because a CWheelSound with no voice holds 0.
    std::int32_t playSound(const char* name, CWorldObject* object, int category, int positional) override {
        started.push_back(name);
        playing.push_back(true);
        loops.push_back(std::find(loopFiles.begin(), loopFiles.end(), name) != loopFiles.end());
        objects.push_back(object);
        categories.push_back(category);
        positionals.push_back(positional);
        voiceFlags.push_back(0);
        return static_cast<std::int32_t>(playing.size());
    }
    void addSoundFlags(std::int32_t handle, std::int32_t flags) override {
        voiceFlags[static_cast<std::size_t>(handle - 1)] = flags;
    }
    // Answers as an engine would once some time has passed: a one-shot counts as ended at once, so
    // playing it again starts it again, while a loop goes on until stopSound.
    int isSoundPlaying(std::int32_t handle) override {
        const std::size_t i = static_cast<std::size_t>(handle - 1);
        return playing[i] && loops[i] ? 1 : 0;
    }
    void stopSound(std::int32_t handle) override { playing[static_cast<std::size_t>(handle - 1)] = false; }
    int countOf(const std::string& name) const {
        return static_cast<int>(std::count(started.begin(), started.end(), name));
    }
    // Reads the raw flag, unlike isSoundPlaying: a one-shot stays true here until stopSound is
    // called for its handle. A test can thus tell whether a sound was actually let go.
    bool isPlaying(const std::string& name) const {
        for (std::size_t i = 0; i < started.size(); ++i)
            if (started[i] == name && playing[i]) return true;
        return false;
    }

    // Names that behave as loops. Other names used in the tests, such as chirp.wav or pop.wav, are
    // one-shots.
    std::vector<std::string> loopFiles{"grass.wav", "squeal.wav", "scrape.wav"};
    std::vector<std::string> started;
    std::vector<bool> playing;
    std::vector<bool> loops;
    std::vector<CWorldObject*> objects;
    std::vector<int> categories, positionals, voiceFlags;

private:
    CSoundHandleEngine* previous_;
};

// Records the effects the wheels trigger.
class RecordingEffects {
public:
    // The hook is a plain function pointer without an object, which is why the recorded effects
    // live in a static list.
    RecordingEffects() { previous_ = setVisualEffectHook(&record); }
    ~RecordingEffects() {
        setVisualEffectHook(previous_);
        // The static list outlives this object; uncleared, it would carry effects into the next
        // test's counts.
        seen().clear();
    }
    static std::vector<SVisualEffect>& seen() {
        static std::vector<SVisualEffect> effects;
        return effects;
    }
    // Smoke and dust share kind 1, so touchdown smoke and roll dust add up in countOf(1). Kind 2
    // is sparks.
    int countOf(int kind) const {
        return static_cast<int>(
            std::count_if(seen().begin(), seen().end(), [kind](const SVisualEffect& e) { return e.kind == kind; }));
    }

private:
    // Calls with 0, which stop an effect, are left out: the list holds starts alone.
    static void record(const SVisualEffect& effect, int on) {
        if (on) seen().push_back(effect);
    }
    VisualEffectHook previous_ = nullptr;
};

// Gathers debug text into whole lines. Text may arrive in pieces; what follows the last line break
// waits in `open` and is not counted in `lines`.
class Lines : public CDebugTextTarget {
public:
    void appendText(const char* text) override {
        for (const char* p = text; *p; ++p) {
            if (*p == '\n') {
                lines.push_back(open);
                open.clear();
            } else {
                open += *p;
            }
        }
    }
    std::vector<std::string> lines;
    std::string open;
};

// The three floats are refused although three is a valid number: it is wheels of the wheel dynamic
// that must number three, four or five.
TEST_F(WheelTest, OnlyThreeFourOrFiveWheelsAreSupported) {
    struct Case {
        int wheels;
        const char* signature;
        bool fatal;
    };
    const Case cases[] = {{2, "whel", true},  {6, "whel", true},  {3, "flot", true},
                          {3, "whel", false}, {4, "whel", false}, {5, "whel", false}};
    for (const Case& c : cases) {
        std::string text = "<bgno>\n<rMas>\n70\n";
        for (int i = 0; i < c.wheels; ++i) {
            // The first wheel stands ahead on the centreline. The others alternate sides, left at
            // z -1 and right at z -3, each further out: wheel 1 at x -5, wheel 2 at x 6, wheel 3
            // at x -7.
            const double z = i == 0 ? 5.0 : (i % 2 ? -1.0 : -3.0);
            const double x = i == 0 ? 0.0 : (i % 2 ? -4.0 - i : 4.0 + i);
            text += wheelEntry(c.signature, ("W" + std::to_string(i)).c_str(),
                               "<mPos>\n" + std::to_string(x) + ",-4," + std::to_string(z) + "\n");
        }
        text += "<endo>\n";
        // While this object lives a fatal report arrives as a FatalError exception. Reading stands
        // outside the try block, since the refusal is expected from prepare.
        ScopedFatalCatcher fatal;
        manager = std::make_unique<CWheelManager>(&ground);
        readFromText(*manager, text);
        if (c.fatal) {
            try {
                manager->prepare();
                ADD_FAILURE() << c.wheels << " " << c.signature << " loaded";
            } catch (const FatalError& e) {
                EXPECT_STREQ(e.what(), "This wheel count is not supported");
            }
        } else {
            EXPECT_NO_THROW(manager->prepare()) << c.wheels;
        }
    }
}

TEST_F(WheelTest, ANoseWheelBehindTheMainsIsRefused) {
    ScopedFatalCatcher fatal;
    manager = std::make_unique<CWheelManager>(&ground);
    // All three mounts share z -2, so the centreline wheel is not ahead of the pair and no
    // tricycle can be laid out.
    readFromText(*manager, "<bgno>\n<rMas>\n70\n" + wheelEntry("whel", "A", "<mPos>\n0,-4,-2\n") +
                               wheelEntry("whel", "B", "<mPos>\n-4,-4,-2\n") +
                               wheelEntry("whel", "C", "<mPos>\n4,-4,-2\n") + "<endo>\n");
    EXPECT_THROW(manager->prepare(), FatalError);
}

TEST_F(WheelTest, LoadSharesAndAutomaticSprings) {
    load(tricycle());
    // getWheel counts from 1 in the order of the description: nose, left, right.
    const CWheel* nose = manager->getWheel(1);
    const CWheel* left = manager->getWheel(2);
    // The shares balance about the CG at z 0. The nose is 5 ft ahead and the mains 1 ft behind, 6
    // ft apart, so the nose carries 1/6 and the mains the other 5/6, or 5/12 each.
    EXPECT_NEAR(nose->loadShare, 1.0 / 6.0, 1e-6);
    EXPECT_NEAR(left->loadShare, 5.0 / 12.0, 1e-6);
    EXPECT_GT(left->springK, 0.0f);
    EXPECT_LT(left->dampingK, 0.0f);  // damping opposes compression through the rate's sign
    EXPECT_STREQ(manager->getWheel(3)->name.text(), "Right");
}

TEST_F(WheelTest, PenetrationZeroGivesNoForceAndTheStrutStaysWithinTheWeight) {
    load(tricycle());
    struct Case {
        double cgAltitude;  // mounts at -4, strut 0.5: contact at altitude - 4.5
        double sinkRate;    // ft/s downwards, through the previous compression
        bool touching;
    };
    // At 4.5 the contact point is exactly at ground height, which is not yet contact. The sinking
    // and rising cases feed the damper from both sides, since that is where the strut force could
    // leave the range from 0 to the weight.
    const Case cases[] = {{4.5, 0.0, false}, {4.4, 0.0, true},  {4.0, 0.0, true},
                          {3.0, 0.0, true},  {4.4, 30.0, true}, {4.2, -30.0, true}};
    for (const Case& c : cases) {
        setStep(2300.0);
        ground.altitude = c.cgAltitude;
        CWheel* left = manager->getWheel(2);
        // The wheel takes its rate from the change in compression, so the earlier value is worked
        // back from the wanted rate. At 4.4 ft sinking 30 ft/s it is 0.1 - 30/240 = -0.025, and
        // the step to 0.1 then gives 30 ft/s.
        left->previousCompression = static_cast<float>(std::max(0.0, 4.5 - c.cgAltitude) - c.sinkRate * manager->step);
        const bool touching = left->contactWheel();
        EXPECT_EQ(touching, c.touching) << c.cgAltitude;
        if (!c.touching) {
            EXPECT_EQ(left->force.length(), 0.0);
            EXPECT_EQ(left->contactCount, 0);
        }
        EXPECT_GE(left->strutForce, 0.0f) << c.cgAltitude << " " << c.sinkRate;
        EXPECT_LE(left->strutForce, 2300.0f) << c.cgAltitude << " " << c.sinkRate;
    }
    // Beyond twice the strut travel the rest is left to raise the vehicle.
    setStep(2300.0);
    // The contact points are 4.5 - 3.0 = 1.5 ft deep. Twice the 0.5 ft strut takes 1.0 ft of it
    // and leaves 0.5 ft, which shows as a higher ground.altitude after the sub-step.
    ground.altitude = 3.0;
    manager->computeForces();
    EXPECT_GT(ground.altitude, 3.0);
}

TEST_F(WheelTest, ABlownTyreNeitherSteersNorBrakes) {
    load(tricycle());
    setStep(2300.0);
    ground.altitude = 4.2;
    manager->bodyVelocity = SVector(0.0, 0.0, 40.0);
    CWheel* left = manager->getWheel(2);
    // The plain tricycle gives its tyres no life, and damageLevel is 0 for a record without one. A
    // rated life is needed before a wear fraction can make the tyre blown.
    left->damage[CWheel::kTyre].ratedLife.setHours(100.0);
    left->damage[CWheel::kTyre].setWearFraction(0.0f);
    ASSERT_FALSE(left->isBlown());
    manager->setBrakes(1.0, 0);
    left->contactWheel();
    const double braking = left->brakeForce.length();
    EXPECT_GT(braking, 0.0);
    left->damage[CWheel::kTyre].setWearFraction(1.0f);
    ASSERT_TRUE(left->isBlown());
    // The main is made steerable and turned fully, so steering that still acted on the blown tyre
    // would show up as a lateral force while the vehicle rolls straight ahead.
    left->steerMode = 1;
    left->maxSteer = 0.5f;
    left->steering = 1.0f;
    left->contactWheel();
    EXPECT_EQ(left->brakeForce.length(), 0.0);
    EXPECT_NEAR(left->lateralForce.length(), 0.0, 1e-9);  // no slip, no steering
}

// Integrates the vehicle's motion for five seconds under a constant push with the parking brake
// set. The push must neither move it noticeably, nor may the friction throw it back against the
// push.
TEST_F(WheelTest, AParkedVehicleNeitherCreepsNorReverses) {
    struct Case {
        const char* surface;
        double pushLb;  // along the runway: the engine, or the weight on a slope
        bool holds = true;  // false: more than the locked tyres' grip on that surface
    };
    const Case cases[] = {{"Concrete", 0.0},   {"Concrete", 20.0},  {"Concrete", -20.0}, {"Asphalt", 10.0},
                          {"Turf", 15.0},      {"Ice", 2.0},        {"Grooved", -5.0},   {"Snow", 0.0},
                          {"Concrete", 400.0}, {"Asphalt", -400.0}, {"Turf", 250.0},     {"Concrete", 900.0, false},
                          {"Ice", 650.0, false}};
    for (const Case& c : cases) {
        load(tricycle());
        manager->setSurface(surfaceIndex(c.surface));
        manager->setParkingBrake(1, 0);
        const double mass = 2300.0 / 32.174;
        double speed = 0.0;
        double travelled = 0.0;
        // The altitude is set for each case because the ground object survives load. It leaves the
        // struts 0.25 ft in, half their travel.
        ground.altitude = 4.5 - 0.25;
        for (int i = 0; i < 240 * 5; ++i) {
            setStep(2300.0);
            manager->bodyVelocity = SVector(0.0, 0.0, speed);
            manager->worldVelocity = manager->bodyVelocity;
            // The push goes in after setStep has cleared the totals and before computeForces,
            // which sees it as the force to hold against and adds the wheels' own forces to it.
            manager->totalForce = SVector(0.0, 0.0, c.pushLb);
            manager->computeForces();
            const double before = speed;
            // Speed is advanced first and the distance uses the new speed. Held by nothing, 20 lb
            // on 71.49 slugs would give 0.28 ft/s² and about 3.5 ft in five seconds, far over the
            // 0.05 ft allowed.
            speed += manager->totalForce.z / mass * manager->step;
            travelled += speed * manager->step;
            // Friction stops the vehicle; it never pushes it the other way.
            if (c.pushLb == 0.0) {
                EXPECT_LE(std::fabs(speed), std::fabs(before) + 1e-9) << c.surface;
            }
            // Speed times the sign of the push may not fall below zero. Friction larger than
            // needed to stop the vehicle within one sub-step would turn it round and show here.
            EXPECT_GE(speed * (c.pushLb >= 0.0 ? 1.0 : -1.0), -1e-9) << c.surface << " " << c.pushLb;
        }
        if (c.holds)
            EXPECT_LT(std::fabs(travelled), 0.05) << c.surface << " " << c.pushLb;
        else
            EXPECT_GT(std::fabs(travelled), 1.0) << c.surface << " " << c.pushLb;
    }
}

TEST_F(WheelTest, BrakesRateAndFall) {
    load(tricycle());
    setStep(2300.0);
    // Channel 0 reaches the mains although their <brak> gives them channel 1.
    manager->rateBrakes(0);
    EXPECT_GT(manager->getWheel(2)->brake, 0.0f);
    EXPECT_EQ(manager->getWheel(1)->brake, 0.0f);  // the nose has no brake
    // takeBrakeActive hands over the flag and clears it, so the second call in a row gives 0.
    EXPECT_EQ(manager->takeBrakeActive(), 1);
    EXPECT_EQ(manager->takeBrakeActive(), 0);
    manager->setBrakes(0.7, 1);
    EXPECT_FLOAT_EQ(manager->getWheel(3)->brake, 0.7f);
    manager->setParkingBrake(1, 0);
    EXPECT_TRUE(manager->isParkingBrakeSet());
    manager->toggleParkingBrake();
    EXPECT_FALSE(manager->isParkingBrakeSet());
    // Letting the parking brake off also drops the 0.7 that setBrakes had put on channel 1.
    EXPECT_FALSE(manager->isAnyBrakeApplied());
}

TEST_F(WheelTest, GearCommandsAndTheWheelSubsystem) {
    // A <time> makes a wheel retractable: the gear takes 4 s to travel. The tricycle text has
    // none, hence the separate description.
    load("<bgno>\n<rMas>\n70\n" + wheelEntry("whel", "N", "<mPos>\n0,-4,5\n<time>\n4\n") +
         wheelEntry("whel", "L", "<mPos>\n-4,-4,-1\n<time>\n4\n") +
         wheelEntry("whel", "R", "<mPos>\n4,-4,-1\n<time>\n4\n") + "<endo>\n");
    EXPECT_TRUE(manager->isGearExtended());
    EXPECT_TRUE(manager->isAnyRetractable());
    manager->retractGear();
    EXPECT_TRUE(manager->isGearInTransit());
    CWheelSubsystem none;
    EventMessage get = EventMessage();
    get.group = makeTag("whls");
    get.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("_is_")));
    // Starts at 5 so that the 0 read afterwards must have been written by the subsystem and is not
    // merely the value sent in.
    get.setIntValue(5);
    none.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.intValue(), 0);  // no manager

    CWheelSubsystem sub;
    sub.setManager(manager.get());
    // Wheel numbers count from 1 as in getWheel, so this one reports on the left main.
    readFromText(sub, "<bgno>\n<wNum>\n2\n<endo>\n");
    for (const char* tag : {"_is_", "xsit"}) {
        EventMessage m;
        m.group = makeTag("whls");
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        // The reverse of the check above: the value starts at 0, so the 1 has to come from the
        // subsystem. Both tags answer 1 while the gear is under way.
        m.setIntValue(0);
        sub.receiveMessage(kMessageGetData, m.group, m);
        EXPECT_EQ(m.intValue(), 1) << tag;
    }
}

TEST_F(WheelTest, AnUnmatchedSavedWheelIsPassedOverWhole) {
    load(tricycle());
    // The unknown wheel "Tail" has a nested block with its own <endo>. Skipping must keep count of
    // the nesting; stopping at the inner <endo> would take the rest for the manager's own tags and
    // lose "Left", which does match.
    const std::string saved =
        "<bgno>\n<susp>\nwhel Tail\n<bgno>\n<oy_T>\n<bgno>\n<endo>\n<endo>\n<susp>\nwhel "
        "Left\n<bgno>\n<endo>\n<endo>\n";
    const ScopedAlertLog log;
    EXPECT_NO_THROW(readFromText(*manager, saved, "hist"));
    EXPECT_EQ(manager->wheelCount(), 3);
    // Exactly one alert: the wheel "Left" after the skipped one is found without complaint.
    EXPECT_EQ(log.alerts(), std::vector<std::string>{"Unable to match wheels\nSave Game Invalid"});
}

TEST_F(WheelTest, FrictionLinesAndSurfaceNames) {
    EXPECT_EQ(surfaceIndex("grooved"), 12);
    EXPECT_EQ(surfaceIndex("All"), -1);
    // surfaceIndex gives 0, the index of Concrete, for an unknown name. A friction line with such
    // a name is nevertheless refused below, so its reader cannot rely on the index alone.
    EXPECT_EQ(surfaceIndex("Lava"), 0);
    CWheel wheel;
    wheel.applyFrictionLine("Dynamic All 0.7", true);
    for (const SFriction& f : wheel.dynamicFriction) EXPECT_FLOAT_EQ(f.value, 0.7f);
    CWheelManager m;
    // Three refusals by the manager's reader: "All", which a wheel accepts when allowAll is true;
    // a line without its value; and a surface that does not exist.
    for (const char* line : {"Static All 0.2", "Static Ice", "Static Lava 0.2"}) {
        ScopedFatalCatcher fatal;
        EXPECT_THROW(m.readFrictionLine(line), FatalError) << line;
    }
}

// The wheel's damage, sound, effect and model-part lines under a main wheel of the tricycle.
std::string mainWithLife(const std::string& extra = "") {
    // Gives each of the four damage records a rated life of 100 hours, 360,000 s in the wear
    // checks. Without it damageLevel stays 0 whatever the test does. Further tags follow in the
    // same wheel body.
    std::string text;
    for (const char* tag : {"oy_T", "oy_L", "oy_R", "oy_N"})
        text += std::string("<") + tag + ">\n<bgno>\n<perd>\n100\n<endo>\n";
    return text + extra;
}

// Adds recorded sounds and effects and a fixed random seed to the base test, for checks of wear,
// collapse, scraping and the visual update.
class WheelDamageTest : public WheelTest {
protected:
    // The blowout is drawn by chance; a fixed seed makes the draws the same on each run.
    void SetUp() override { platform::seedRandom(12345); }
    void TearDown() override {
        // The setting is program-wide, so it is put back here even when a test ends early on a
        // failed assertion.
        ignoreWheelDamage = 0;
        platform::seedRandom(1);
    }
    CWheel* left() { return manager->getWheel(2); }
    // Runs out the settle time in the air.
    void settle() {
        // 600 sub-steps of 1/240 s are 2.5 s, past the 2 s settle time during which no damage is
        // checked. At 50 ft no wheel touches, so nothing wears meanwhile. Afterwards the CG is put
        // at 4.2 ft, which leaves 0.3 ft of compression.
        ground.altitude = 50.0;
        for (int i = 0; i < 600; ++i) {
            setStep(2300.0);
            manager->computeForces();
        }
        ground.altitude = 4.2;
    }
    RecordingSounds sounds;
    RecordingEffects effects;
};

TEST_F(WheelDamageTest, SavedSituationsKeepTheFourRecordsInOrder) {
    load(tricycle(mainWithLife()));
    // A different wear for each record, 0.1 to 0.4, so that two records swapped on reading would
    // be noticed.
    for (int i = 0; i < CWheel::kDamageCount; ++i) left()->damage[i].setWearFraction(0.1f * (i + 1));
    const std::string saved = writeToText(*manager, "hist");
    std::size_t at = 0;
    for (const char* text : {"<oy_T> -- Tire Damage --", "<oy_L> -- Left Lateral Damage --",
                             "<oy_R> -- Right Lateral Damage --", "<oy_N> -- Longitudinal Damage --"}) {
        // The search goes on from the last match, so a record written out of order is not found.
        const std::size_t next = saved.find(text, at);
        ASSERT_NE(next, std::string::npos) << text;
        at = next;
    }
    // Wear belongs to the saved situation; the vehicle description is written without it.
    EXPECT_EQ(writeToText(*manager, "sveh").find("oy_T"), std::string::npos);
    // A fresh manager starts with unworn records, so the levels checked next can come from the
    // saved text alone.
    load(tricycle(mainWithLife()));
    readFromText(*manager, saved, "hist");
    for (int i = 0; i < CWheel::kDamageCount; ++i)
        EXPECT_NEAR(left()->damageLevel(static_cast<CWheel::Damage>(i)), 0.1 * (i + 1), 1e-5) << i;
}

TEST_F(WheelDamageTest, KeyedPartTagsFillTheirOwnManagers) {
    struct Case {
        const char* tag;
        const char* inverted;
        // A pointer to the member lets one loop body check seven different slots of CWheel.
        std::unique_ptr<CKeyedPartManager> CWheel::*slot;
    };
    const Case cases[] = {{"gear", "-gea", &CWheel::gearKeys}, {"shck", nullptr, &CWheel::strutKeys},
                          {"tire", "-tir", &CWheel::tyreKeys}, {"turn", "-trn", &CWheel::turnKeys},
                          {"left", "-lef", &CWheel::leftKeys}, {"righ", "-rig", &CWheel::rightKeys},
                          {"long", "-lon", &CWheel::longKeys}};
    for (const Case& c : cases) {
        load(tricycle(std::string("<") + c.tag + ">\nPartA\n<" + c.tag + ">\nPartB\n"));
        const auto& parts = left()->*c.slot;
        ASSERT_TRUE(parts) << c.tag;
        EXPECT_EQ(parts->getCount(), 2u) << c.tag;
        EXPECT_FALSE(parts->isInverted()) << c.tag;
        int others = 0;
        // Counts the filled slots over the whole table: one means the tag created its own manager
        // and no other.
        for (const Case& o : cases) others += (left()->*o.slot) != nullptr;
        EXPECT_EQ(others, 1) << c.tag;
        std::unique_ptr<CWheel> copy(left()->clone());
        ASSERT_TRUE(copy.get()->*c.slot) << c.tag;
        EXPECT_EQ((copy.get()->*c.slot)->getCount(), 2u) << c.tag;
        // "shck" has no inverting tag in the table, so the second half is passed over for it.
        if (!c.inverted) continue;
        // The inverting tag without any part still creates the manager, inverted and empty, so it
        // does not depend on a part tag before it.
        load(tricycle(std::string("<") + c.inverted + ">\n"));
        ASSERT_TRUE(left()->*c.slot) << c.inverted;
        EXPECT_TRUE((left()->*c.slot)->isInverted()) << c.inverted;
        EXPECT_TRUE((left()->*c.slot)->isEmpty()) << c.inverted;
    }
}

TEST_F(WheelDamageTest, GearPartsFollowTheRetractionAndAFailedGearFreezes) {
    load(tricycle("<time>\n2\n<gear>\nLeg\n"));
    CWheel* w = left();
    manager->retractGear();
    // After 0.5 s of a 2 s travel gearPosition is 1.5 and the ratio 0.75; the key is what is
    // missing from 1, 0.25. The 2 s update that follows overshoots and must stop at 0, where the
    // key is 1.
    manager->animate(0.5);
    EXPECT_EQ(w->gearState, CWheel::kRetracting);
    EXPECT_FLOAT_EQ(w->gearKeys->getPart(1)->key, 0.25f);  // a quarter of the way up
    manager->animate(2.0);
    EXPECT_EQ(w->gearState, CWheel::kRetracted);
    EXPECT_FLOAT_EQ(w->gearKeys->getPart(1)->key, 1.0f);
    // The nose has no gear parts: it never leaves its transit.
    EXPECT_EQ(manager->getWheel(1)->gearState, CWheel::kRetracting);
    manager->extendGear();
    // The gear fails after the command, so the state is already kExtending while the position no
    // longer moves.
    w->failed = 1;
    manager->animate(1.0);
    EXPECT_EQ(w->gearState, CWheel::kExtending);
    EXPECT_EQ(w->gearPosition, 0.0f);
}

TEST_F(WheelDamageTest, StrutAndSteeringKeys) {
    load("<bgno>\n<rMas>\n71.49\n" +
         wheelEntry("whel", "Nose", "<mPos>\n0,-4,5\n<maxC>\n0.5\n<ster>\n1\n<mStr>\n30\n<turn>\nFork\n") +
         wheelEntry("whel", "Left", "<mPos>\n-4,-4,-1\n<maxC>\n0.5\n<dvvd>\n0.5\n<shck>\nStrut\n") +
         wheelEntry("whel", "Right", "<mPos>\n4,-4,-1\n<maxC>\n0.5\n") + "<endo>\n");
    setStep(2300.0);
    ground.altitude = 4.2;  // 0.3 ft into the strut
    manager->setSteering(0.6);
    // Contact is worked out before the visual update, which reads the compression and whether the
    // wheel touches.
    manager->computeForces();
    manager->animate(1.0 / 60.0);
    // Visual travel 0.5 over a doubled strut of 1 ft: the strut shows half of its 0.3 ft.
    EXPECT_NEAR(left()->visualCompression, 0.15, 1e-6);
    // The key follows the strut still extended, 1 - 0.15 = 0.85, scaled by one thirtieth to about
    // 0.0283.
    EXPECT_NEAR(left()->strutKeys->getPart(1)->key, 0.85 * 0.033333335, 1e-7);
    // Steering from -1 to 1 is spread over keys 0 to 1 with the middle at 0.5: 0.6 gives (0.6 + 1)
    // / 2 = 0.8.
    EXPECT_FLOAT_EQ(manager->getWheel(1)->turnKeys->getPart(1)->key, 0.8f);
    ground.altitude = 20.0;
    manager->computeForces();
    manager->animate(1.0 / 60.0);
    EXPECT_FLOAT_EQ(manager->getWheel(1)->turnKeys->getPart(1)->key, 0.5f);  // centred in the air
}

TEST_F(WheelDamageTest, TyreSpinsUpRollingAndRunsDownInTheAir) {
    load(tricycle("<tirR>\n1\n<spnr>\n2\n0.1\n0.4\n0.8\n<tire>\nTyre\n"));
    struct Case {
        bool touching;
        float brake;
        float start;
        float expected;
    };
    // With 0.1 s steps the rates from <spnr> give: free rolling 0.2 + 2 · 0.1 = 0.4, free in the
    // air 0.5 - 0.1 · 0.1 = 0.49, braked in the air 0.5 - 0.8 · 0.1 = 0.42. The last two cases
    // would pass 1 and 0 and are held there.
    const Case cases[] = {{true, 0.0f, 0.2f, 0.4f},   {true, 0.5f, 0.2f, 0.22f}, {false, 0.0f, 0.5f, 0.49f},
                          {false, 1.0f, 0.5f, 0.42f}, {true, 0.0f, 0.95f, 1.0f}, {false, 1.0f, 0.05f, 0.0f}};
    for (const Case& c : cases) {
        CWheel* w = left();
        w->contactCount = c.touching ? 5 : 0;
        w->brake = c.brake;
        w->spinFraction = c.start;
        // Starting near the end of the turn makes the faster cases wrap. At full spin 0.95 + 0.1
        // passes 1 and comes out at 0.05; at a fraction of 0.4 it is 0.99.
        w->tyreKeys->getPart(1)->key = 0.95f;
        manager->worldVelocity = SVector(0.0, 0.0, 2.0 * 3.14159265358979);  // one turn a second
        w->animateWheel(0.1);
        EXPECT_NEAR(w->spinFraction, c.expected, 1e-6) << c.touching << " " << c.brake;
        const double key = std::fmod(0.95 + 0.1 * c.expected, 1.0);
        EXPECT_NEAR(w->tyreKeys->getPart(1)->key, key, 1e-5) << c.touching << " " << c.brake;
    }
}

TEST_F(WheelDamageTest, CollapseBreaksTheStrutOnTheSideOfTheMotion) {
    struct Case {
        SVector velocity;
        bool leftRated;
        int broken;  // -1: none
    };
    // Sinking at 10 ft/s under 2,300 lb is 23,000 ft·lb/s against a limit of 1,000. The larger of
    // forward and sideways speed chooses the record, and x the side. A side without a rated life
    // passes the break on to the longitudinal record.
    const Case cases[] = {{SVector(0.0, -10.0, 30.0), true, CWheel::kLongitudinal},
                          {SVector(5.0, -10.0, 2.0), true, CWheel::kRight},
                          {SVector(-5.0, -10.0, 2.0), true, CWheel::kLeft},
                          {SVector(-5.0, -10.0, 2.0), false, CWheel::kLongitudinal},
                          {SVector(0.0, -0.1, 30.0), true, -1},  // 230 ft·lb/s is below the limit
                          {SVector(0.0, 5.0, 30.0), true, -1}};  // rising: nothing
    for (const Case& c : cases) {
        load(tricycle(mainWithLife("<powL>\n1000\n<sfx_>\nBlowout All pop.wav\n<endf>\n")));
        if (!c.leftRated) left()->damage[CWheel::kLeft].ratedLife = SHourMeter{};
        manager->bodyVelocity = c.velocity;
        manager->totalForce = SVector(0.0, 2300.0, 0.0);
        // The sound recorder lives through all the cases, so each one counts from what has already
        // been played.
        const int played = sounds.countOf("pop.wav");
        left()->checkCollapse();
        // Starts at kLeft: the tyre's record is not among the three strut records a collapse can
        // break.
        for (int i = CWheel::kLeft; i <= CWheel::kLongitudinal; ++i)
            EXPECT_EQ(left()->damageLevel(static_cast<CWheel::Damage>(i)), i == c.broken ? 1.0 : 0.0)
                << c.velocity.x << " " << c.velocity.y << " record " << i;
        EXPECT_EQ(sounds.countOf("pop.wav") - played, c.broken >= 0 ? 1 : 0);
    }
}

TEST_F(WheelDamageTest, ACollapsedStrutFailsAtTheNextVisualUpdateAndFreezesTheGear) {
    load(tricycle(mainWithLife("<time>\n2\n<gear>\nLeg\n<long>\nBent\n<powL>\n1000\n")));
    settle();
    setStep(2300.0);
    manager->bodyVelocity = SVector(0.0, -12.0, 60.0);
    manager->totalForce = SVector(0.0, 2300.0, 0.0);
    manager->computeForces();
    // The record is broken within the sub-step, but `failed` is raised by animate. In between, the
    // gear still counts as working.
    EXPECT_EQ(left()->damageLevel(CWheel::kLongitudinal), 1.0);
    EXPECT_EQ(left()->failed, 0);
    manager->animate(0.1);
    EXPECT_EQ(left()->failed, 1);
    EXPECT_FLOAT_EQ(left()->longKeys->getPart(1)->key, 1.0f);
    manager->retractGear();
    manager->animate(1.0);
    // 2.0 is the whole transit time, gear fully down. The state takes the retract command, yet the
    // position stays.
    EXPECT_EQ(left()->gearPosition, 2.0f);
    EXPECT_EQ(left()->gearState, CWheel::kRetracting);
    // Repair mends every record and the fail flag, and puts the settle time back.
    manager->repairAll();
    EXPECT_EQ(left()->damageLevel(CWheel::kLongitudinal), 0.0);
    EXPECT_EQ(left()->failed, 0);
    EXPECT_EQ(manager->settleTimer(), 2.0f);
}

TEST_F(WheelDamageTest, NoDamageCheckRunsWhileTheManagerSettles) {
    load(tricycle(mainWithLife("<powL>\n1000\n")));
    // The same hard landing as in the test before, but without settle(): one sub-step leaves the 2
    // s settle time almost untouched, and the strut is spared.
    ground.altitude = 4.2;
    setStep(2300.0);
    manager->bodyVelocity = SVector(0.0, -12.0, 60.0);
    manager->totalForce = SVector(0.0, 2300.0, 0.0);
    manager->computeForces();
    EXPECT_EQ(left()->damageLevel(CWheel::kLongitudinal), 0.0);
}

TEST_F(WheelDamageTest, WearTablesWearTheTyreAndASkidSoundsOnTheSurface) {
    load(
        tricycle(mainWithLife("<ntwt>\n<bgno>\n<fmt1>\n0 0\n100 10\n<endf>\n<endo>\n"
                              "<ltwt>\n<bgno>\n<fmt1>\n0 0\n100 100\n<endf>\n<endo>\n"
                              "<sfx_>\nSkid Turf grass.wav\nSkid Concrete squeal.wav\n<endf>\n"
                              "<vfx_>\nSkid Turf Dust 2.5 1 2 3 4\n<endf>\n")));
    manager->setSurface(surfaceIndex("Turf"));
    CWheel* w = left();
    w->contactCount = 3;
    // The effect is placed at the wheel's arm from the CG: 4.2 - 4.3 puts it 0.1 ft below ground
    // height, as checked further down.
    w->arm = SVector(-4.0, -4.3, -1.0);
    ground.altitude = 4.2;
    // 50 kt ahead and 10 kt sideways for 2 s: 5 + 10 s of use a second.
    manager->bodyVelocity = SVector(10.0 / 0.5920663, 0.0, 50.0 / 0.5920663);
    w->checkTyreWear(2.0);
    EXPECT_NEAR(100.0 * 3600.0 - w->damage[CWheel::kTyre].lifeLeft.seconds(), 30.0, 1e-2);
    EXPECT_TRUE(sounds.isPlaying("grass.wav"));
    EXPECT_EQ(sounds.countOf("squeal.wav"), 0);
    ASSERT_EQ(effects.countOf(1), 1);
    const SVisualEffect& e = RecordingEffects::seen().back();
    EXPECT_FLOAT_EQ(e.parameter, 2.5f);
    EXPECT_EQ(e.values[3], 4);
    EXPECT_EQ(e.surface, surfaceIndex("Turf"));
    EXPECT_NEAR(e.position.altitude, 4.2 - 4.3, 1e-9);
    w->checkTyreWear(0.1);  // still skidding: the loop goes on, not again
    EXPECT_EQ(sounds.countOf("grass.wav"), 1);
    // Without sideways speed the skid ends, and the loop has to be stopped by the same check that
    // started it.
    manager->bodyVelocity = SVector(0.0, 0.0, 50.0);
    w->checkTyreWear(0.1);
    EXPECT_FALSE(sounds.isPlaying("grass.wav"));
}

TEST_F(WheelDamageTest, AWornTyreBlowsOutByChanceAndATyreWithoutLifeNever) {
    for (const bool rated : {true, false}) {
        // A wheel has one blowout sound and one blowout effect instead of one per surface, so the
        // surface word matters to neither: "x" does as well as "All".
        load(tricycle(
            (rated ? mainWithLife() : std::string()) +
            "<tirR>\n1\n<rimR>\n0.4\n<sfx_>\nBlowout x pop.wav\n<endf>\n<vfx_>\nBlowout All Sparks\n<endf>\n"));
        CWheel* w = left();
        w->damage[CWheel::kTyre].setWearFraction(0.985f);  // worn: about one chance in seven a draw
        w->contactCount = 3;
        manager->bodyVelocity = SVector(0.0, 0.0, 50.0);
        const int pops = sounds.countOf("pop.wav");
        const int sparks = effects.countOf(2);
        int draws = 0;
        // The limit ends the loop for the tyre without life, which cannot blow. For the worn one
        // 400 draws at one in seven are ample; missing them all has a chance of about 1 in 10^26.
        while (!w->isBlown() && draws < 400) {
            // A step longer than the 300 s timer makes each call run it out and draw once. The
            // timer must then have been set again, or later calls would draw without waiting.
            w->checkTyreWear(301.0);
            ++draws;
            EXPECT_GT(w->blowoutTimer, 0.0f);
        }
        EXPECT_EQ(w->isBlown(), rated);
        EXPECT_EQ(sounds.countOf("pop.wav") - pops, rated ? 1 : 0);
        EXPECT_EQ(effects.countOf(2) - sparks, rated ? 1 : 0);
        if (!rated) continue;
        // The blown tyre drops the wheel 0.6 ft to its rim.
        ground.altitude = 3.8;
        setStep(2300.0);
        w->contactWheel();
        // At 3.8 ft a whole tyre would be 0.7 ft into the ground. The tyre radius of 1 less the
        // rim radius of 0.4 takes off 0.6 and leaves 0.1.
        EXPECT_NEAR(w->compression, 0.1, 1e-6);
        w->repair();
        EXPECT_FALSE(w->isBlown());
        EXPECT_EQ(w->blowoutTimer, 300.0f);
        // The recorder clears this flag in stopSound alone, so repair must have let the blowout
        // sound go.
        EXPECT_FALSE(sounds.isPlaying("pop.wav"));
    }
}

TEST_F(WheelDamageTest, SideLoadAboveTheLimitBendsTheStrutItPushesToward) {
    struct Case {
        double lateral;
        int worn;  // -1: none
    };
    // A force towards +x wears the left record and one towards -x the right. 80 lb stays below the
    // limit of 100 and wears neither.
    const Case cases[] = {{150.0, CWheel::kLeft}, {-150.0, CWheel::kRight}, {80.0, -1}, {0.0, -1}};
    for (const Case& c : cases) {
        load(tricycle(mainWithLife("<bend>\n100\n<bndR>\n360\n")));
        CWheel* w = left();
        w->contactCount = 3;
        w->lateralForce = SVector(c.lateral, 0.0, 0.0);
        // The <bndR> of 360 is seconds of life lost per second above the limit: 10 s take 3,600 s,
        // one of the 100 hours.
        w->checkSideLoad(10.0);  // 3,600 s of a 100 h life: 1 %
        for (int i : {CWheel::kLeft, CWheel::kRight})
            EXPECT_NEAR(w->damageLevel(static_cast<CWheel::Damage>(i)), i == c.worn ? 0.01 : 0.0, 1e-6)
                << c.lateral << " record " << i;
    }
}

TEST_F(WheelDamageTest, AGearUpLandingScrapesWithSoundAndSparksAboveTwoKnots) {
    struct Case {
        double knots;
        int sparks;
    };
    for (const Case& c : {Case{1.0, 0}, Case{5.0, 1}}) {
        load(
            tricycle(mainWithLife("<sfx_>\nRetracted All scrape.wav\n<endf>\n<vfx_>\nRetracted All Sparks\n<endf>\n")));
        CWheel* w = left();
        w->gearState = CWheel::kRetracted;
        w->contactCount = 1;
        manager->bodyVelocity = SVector(0.0, 0.0, c.knots / 0.5920663);
        effects.seen().clear();
        w->checkScrape(0.01);
        // The sound needs contact with the gear up and is already there at 1 kt; the sparks wait
        // for more speed.
        EXPECT_TRUE(sounds.isPlaying("scrape.wav")) << c.knots;
        EXPECT_EQ(effects.countOf(2), c.sparks) << c.knots;
        // Scraping costs an hour of life for each knot and second: 5 kt for 0.01 s is 0.05 h, or
        // 180 s.
        EXPECT_NEAR(100.0 * 3600.0 - w->damage[CWheel::kTyre].lifeLeft.seconds(), 0.01 * c.knots * 3600.0, 1e-2);
    }
}

TEST_F(WheelDamageTest, AGearUpLandingCrashesOnceItSlowsAfterTenContactSteps) {
    struct Case {
        double knots;
        int steps;
        int crashed;
    };
    // Both conditions are needed: slow but only 9 steps in contact does not crash, nor do 12 steps
    // at 30 kt.
    const Case cases[] = {{5.0, 12, 1}, {5.0, 9, 0}, {30.0, 12, 0}};
    for (const Case& c : cases) {
        load(tricycle());
        settle();
        manager->setAllRetracted();
        for (int i = 0; i < c.steps; ++i) {
            setStep(2300.0);
            manager->bodyVelocity = SVector(0.0, 0.0, c.knots / 0.5920663);
            // Cleared before each sub-step, so the final check shows what the last one decided,
            // not an earlier one.
            manager->crashFlag = 0;
            manager->computeForces();
            manager->animate(manager->step);
        }
        EXPECT_EQ(manager->crashFlag, c.crashed) << c.knots << " kt, " << c.steps << " steps";
    }
}

TEST_F(WheelDamageTest, AScrapePointStrikingTheGroundHardCrashesAndAGentleScrapeDoesNot) {
    struct Case {
        double sinkFps;   // into the ground at the moment of contact
        double weightOn;  // of the weight the air does not carry (lb)
        bool crashes;
    };
    // The power is sink rate times the weight not carried: 78 · 2,300 = 179,400 and 12 · 2,300 =
    // 27,600 exceed the bumper's 20,000 ft·lb/s, while 3 · 2,300 = 6,900 and 30 · 100 = 3,000 do
    // not.
    const Case cases[] = {{78.0, 2300.0, true},  // a wing falling onto the runway
                          {12.0, 2300.0, true},  // still beyond the 20,000 ft·lb/s it takes
                          {3.0, 2300.0, false},
                          {30.0, 100.0, false},  // the wing still flies: the tip only touches
                          {0.0, 2300.0, false}};
    const std::string tip = "<susp>\nbmpr WingTip\n<bgno>\n<mPos>\n18,-6,0\n<maxC>\n0.05\n<bmpF>\n2300\n2300\n" +
                            mainWithLife("<powL>\n20000\n") + "<endo>\n";
    for (const Case& c : cases) {
        std::string text = tricycle();
        // The last <endo> closes the manager's block. The bumper goes in just before it, after the
        // wheels, which keep their numbers 1 to 3.
        text.insert(text.rfind("<endo>"), tip);
        load(text);
        settle();
        ground.altitude = 6.0;  // the CG: the wheels clear of the ground, the tip 0.05 ft into it
        setStep(2300.0);
        manager->bodyVelocity = manager->worldVelocity = SVector(0.0, -c.sinkFps, 150.0);
        // The net downward force before contact stands for the part of the weight that lift does
        // not carry.
        manager->totalForce = SVector(0.0, -c.weightOn, 0.0);
        manager->crashFlag = 0;
        manager->computeForces();
        EXPECT_EQ(manager->contactState(), 1) << c.sinkFps;  // the tip alone
        EXPECT_EQ(manager->crashFlag, c.crashes ? 1 : 0) << c.sinkFps << " " << c.weightOn;
    }
}

TEST_F(WheelDamageTest, IgnoringDamageStopsWearButKeepsTheLevelReached) {
    load(tricycle(mainWithLife("<bend>\n100\n<bndR>\n360\n")));
    CWheel* w = left();
    w->damage[CWheel::kLeft].setWearFraction(0.3f);
    ignoreWheelDamage = 1;
    // The setting reaches the damage records through the visual update, which switches their
    // `enabled` flag. It is switched back the same way below.
    manager->animate(0.1);
    for (const CDamageData& d : w->damage) EXPECT_EQ(d.enabled, 0);
    w->contactCount = 3;
    w->lateralForce = SVector(150.0, 0.0, 0.0);
    // Without the setting this load would take one per cent from the left record, and the scrape
    // below would wear the tyre.
    w->checkSideLoad(10.0);
    w->gearState = CWheel::kRetracted;
    manager->bodyVelocity = SVector(0.0, 0.0, 50.0);
    w->checkScrape(1.0);
    EXPECT_NEAR(w->damageLevel(CWheel::kLeft), 0.3, 1e-6);
    EXPECT_EQ(w->damageLevel(CWheel::kTyre), 0.0);
    ignoreWheelDamage = 0;
    manager->animate(0.1);
    EXPECT_EQ(w->damage[CWheel::kLeft].enabled, 1);
}

TEST_F(WheelDamageTest, TouchdownPlaysOncePerTouchdownAndRollDustFollowsTheWheel) {
    load(
        tricycle("<sfx_>\nTouchdown All chirp.wav\nRoll All rumble.wav\n<endf>\n"
                 "<vfx_>\nTouchdown Concrete Smoke\nRoll All Dust\n<endf>\n"));
    manager->bodyVelocity = manager->worldVelocity = SVector(0.0, 0.0, 80.0);
    // Three updates on the ground, one in the air, one on the ground again. A single update
    // without contact is enough to make the next one a new touchdown.
    const double altitudes[] = {4.2, 4.2, 4.2, 20.0, 4.3};
    const int chirps[] = {2, 2, 2, 2, 4};  // both mains, once each touchdown
    // The first update gives two smokes and two dusts, then two dusts each while rolling: 4, 6, 8.
    // The air adds none, and the second touchdown adds four.
    const int puffs[] = {4, 6, 8, 8, 12};  // touchdown smoke, then roll dust every update
    for (int i = 0; i < 5; ++i) {
        ground.altitude = altitudes[i];
        setStep(2300.0);
        manager->bodyVelocity = SVector(0.0, 0.0, 80.0);
        manager->computeForces();
        manager->animate(1.0 / 60.0);
        EXPECT_EQ(sounds.countOf("chirp.wav"), chirps[i]) << i;
        EXPECT_EQ(effects.countOf(1), puffs[i]) << i;
    }
    EXPECT_EQ(sounds.countOf("rumble.wav"), 0);  // roll sounds are listed, not played
}

// A touchdown throws up the impact puff of the surface under the wheel (concrete: the first
// explosion pool), sized by the effect line; rolling on raises none.
TEST_F(WheelDamageTest, ATouchdownSpawnsTheImpactPuffOfItsSurface) {
    load(tricycle("<vfx_>\nTouchdown Concrete Smoke 4\nRoll All Dust\n<endf>\n"));
    CImpactPuffs puffs;
    CImpactPuffs* const savedPuffs = gImpactPuffs;
    // The pool is a local object behind a global pointer, so the pointer has to be put back before
    // the test returns.
    gImpactPuffs = &puffs;
    const int savedSwitch = disableVisualFx;
    auto update = [&](double groundAltitude) {
        ground.altitude = groundAltitude;
        setStep(2300.0);
        manager->bodyVelocity = manager->worldVelocity = SVector(0.0, 0.0, 80.0);
        manager->computeForces();
        manager->animate(1.0 / 60.0);
    };
    disableVisualFx = 0;
    const double altitudes[] = {4.2, 4.2, 4.2, 20.0, 4.3};
    const int spawned[] = {2, 2, 2, 2, 4};  // both mains, once each touchdown
    for (int i = 0; i < 5; ++i) {
        update(altitudes[i]);
        // The recording hook is still in place while the puffs appear, so they reach their pool by
        // a way of their own and not through the hook.
        EXPECT_EQ(puffs.activeCounts[1], spawned[i]) << i;
    }
    EXPECT_EQ(puffs.liveCount(), 4);
    // The 4 of the effect line is the puff's size and also the height in feet at which it is
    // placed above the ground position, as the next check shows.
    EXPECT_EQ(puffs.pools[1][3].size, 4.0f);
    EXPECT_DOUBLE_EQ(puffs.pools[1][3].position.altitude, puffs.lastPosition.altitude + 4.0);
    disableVisualFx = 1;
    // The wheels are lifted first so that the following update is a real touchdown, one that would
    // spawn two puffs with effects switched on.
    update(20.0);
    update(4.2);
    EXPECT_EQ(puffs.liveCount(), 4) << "visual effects switched off";
    disableVisualFx = savedSwitch;
    gImpactPuffs = savedPuffs;
}

// Every wheel sound starts for its vehicle, placed: a loop among the engine sounds, a one-shot
// among the aircraft's (in no category it would never sound); then it is made non-positional as
// every sound-handle record is. A pause and resume restarts the skid loop that was playing, not
// the touchdown that has played.
TEST_F(WheelDamageTest, WheelSoundsStartLikeEverySoundHandleAndOnlyLoopsResume) {
    load(tricycle("<sfx_>\nTouchdown All chirp.wav\nSkid All grass.wav\n<endf>\n"));
    CWheel* w = left();
    // Played on the Concrete record directly, without contact, to see only how a sound starts and
    // resumes.
    w->sounds[CWheel::kTouchdown][0]->play(1);
    w->sounds[CWheel::kSkid][0]->play(1);
    ASSERT_EQ(sounds.started, (std::vector<std::string>{"chirp.wav", "grass.wav"}));
    EXPECT_EQ(sounds.categories, (std::vector<int>{2, 1})) << "the touchdown plays once, the skid loops";
    EXPECT_EQ(sounds.positionals, (std::vector<int>{1, 1}));
    EXPECT_EQ(sounds.objects[0], sounds.objects[1]) << "both for their vehicle";
    EXPECT_EQ(sounds.voiceFlags, (std::vector<int>{31, 31}));
    manager->stopSounds();
    manager->resumeSounds();
    EXPECT_EQ(sounds.countOf("chirp.wav"), 1);
    EXPECT_EQ(sounds.countOf("grass.wav"), 2);
    EXPECT_TRUE(sounds.isPlaying("grass.wav"));
}

TEST_F(WheelDamageTest, EffectsShowAsOneGeneratorPerRecordAtItsWheel) {
    load(tricycle("<vfx_>\nTouchdown Concrete Smoke\nRoll All Dust\n<endf>\n"));
    // Static because the callback is a lambda without captures, passed as a plain function
    // pointer; it can reach nothing local.
    static std::vector<CWorldObject*> made;
    made.clear();
    const ParticleEffectOwner previousOwner = setParticleEffectOwner([](CWorldObject* g) {
        made.push_back(g);
        // Returning true tells the particle code that the generator has been taken, so deleting
        // the four is left to this test.
        return true;
    });
    // Puts the program's own display in place of the fixture's recorder. It must be undone before
    // the fixture goes, since the recorder's destructor then restores the hook that came before
    // itself.
    const VisualEffectHook previousHook = setVisualEffectHook(&showWheelEffect);
    const int savedSwitch = disableVisualFx;
    disableVisualFx = 0;
    ground.altitude = 4.2;
    for (int i = 0; i < 3; ++i) {
        setStep(2300.0);
        manager->bodyVelocity = manager->worldVelocity = SVector(0.0, 0.0, 80.0);
        manager->computeForces();
        manager->animate(1.0 / 60.0);
    }
    // Both mains touched down and roll on: a smoke and a dust generator each, kept going.
    ASSERT_EQ(made.size(), 4u);
    // Touchdown smoke at the contact points, roll dust half a foot lower.
    std::vector<double> altitudes;
    // Sorted from low to high, the first two are the dust generators and the last two the smoke,
    // whatever order they were made in.
    for (CWorldObject* g : made) altitudes.push_back(g->position().altitude);
    std::sort(altitudes.begin(), altitudes.end());
    EXPECT_NEAR(altitudes[1] - altitudes[0], 0.0, 1e-9);
    EXPECT_NEAR(altitudes[3] - altitudes[2], 0.0, 1e-9);
    EXPECT_NEAR(altitudes[2] - altitudes[0], 0.5, 1e-9);
    for (CWorldObject* g : made) delete g;
    setVisualEffectHook(previousHook);
    setParticleEffectOwner(previousOwner);
    disableVisualFx = savedSwitch;
    resetParticleEffects();
}

TEST_F(WheelDamageTest, SoundAndEffectLines) {
    // "Bleep" is no known sound type and "Glitter" no known effect; both are passed over without a
    // fatal report. "Retracted" fills the scrape record of its surface.
    load(
        tricycle("<sfx_>\nSkid All s.wav\nRetracted Water r.wav\nBleep All b.wav\nRoll Ice ..\\out.wav\n<endf>\n"
                 "<vfx_>\nRoll Snow Splash\nSkid All Glitter\n<endf>\n"));
    CWheel* w = left();
    for (int i = 0; i < kSurfaceCount; ++i) {
        ASSERT_TRUE(w->sounds[CWheel::kSkid][i]) << i;
        EXPECT_EQ(w->sounds[CWheel::kScrape][i] != nullptr, i == surfaceIndex("Water")) << i;
        EXPECT_FALSE(w->sounds[CWheel::kRoll][i]) << i;  // outside the program folder
        EXPECT_EQ(w->effects[CWheel::kRoll][i].kind, i == surfaceIndex("Snow") ? 3 : 0) << i;
        EXPECT_EQ(w->effects[CWheel::kSkid][i].kind, 0) << i;
        // The surface is kept in each record even where no effect is set, since triggering an
        // effect needs it.
        EXPECT_EQ(w->effects[CWheel::kSkid][i].surface, i);
    }
    StringList files;
    w->listFiles(files);
    bool found = false;
    for (std::uint32_t i = 1; i <= files.count(); ++i) found |= std::string(files.at(i)->text()) == "sound\\r.wav";
    EXPECT_TRUE(found);
    struct Case {
        const char* tag;
        const char* line;
        const char* message;
    };
    // A full effect line has eight words: type, surface, effect, the parameter and four values.
    // The last case has nine and is refused like the one that is too short.
    const Case cases[] = {
        {"sfx_", "Skid All", "Wheel Sound Fx Expects: Sound Type, Surface Type, WAV Filename"},
        {"vfx_", "Skid All", "Wheel Visual Fx Expects: Visual Type, Surface Type, Visual Effect"},
        {"vfx_", "Skid All Dust 1 2 3 4 5 6", "Wheel Visual Fx Expects: Visual Type, Surface Type, Visual Effect"}};
    for (const Case& c : cases) {
        ScopedFatalCatcher fatal;
        try {
            load(tricycle(std::string("<") + c.tag + ">\n" + c.line + "\n<endf>\n"));
            ADD_FAILURE() << c.line;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(WheelDamageTest, DebugLinesAndTheDebugFile) {
    load(tricycle(mainWithLife()));
    ground.altitude = 4.2;
    setStep(2300.0);
    manager->setBrakes(0.7, 0);
    manager->computeForces();
    Lines wheel;
    manager->debugPrint(wheel, 2);
    ASSERT_GE(wheel.lines.size(), 8u);
    const std::vector<std::string> head = {
        "Left", "Wheel", "Extended", "Enabled", "Brake( 1) 0.70", "Steer( 0) 0.00", "Compression 0.30 0.50 30%"};
    EXPECT_EQ(std::vector<std::string>(wheel.lines.begin(), wheel.lines.begin() + 7), head);
    EXPECT_EQ(std::count(wheel.lines.begin(), wheel.lines.end(), "TireWear 0.000000"), 1);
    EXPECT_EQ(wheel.lines.back().rfind("strut ", 0), 0u);
    Lines own;
    manager->debugPrint(own, 0);
    ASSERT_EQ(own.lines.size(), 5u);
    EXPECT_EQ(own.lines[0].rfind("F ", 0), 0u);
    EXPECT_EQ(own.lines[4].rfind("bGS ", 0), 0u);

    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    // The debug clock is one count for the whole program; it is set to 0 for the expected times
    // and put back afterwards.
    const double before = wheelDebugTime;
    wheelDebugTime = 0.0;
    load(tricycle() + "");
    // A second reading into the loaded manager switches the debug files on. They are written to
    // the current folder, hence the temporary one.
    readFromText(*manager, "<bgno>\n<outp>\n<endo>\n");
    manager->animate(0.5);
    manager->animate(0.25);
    // Destroying the manager closes the files, so their text is complete when it is read below.
    manager.reset();
    wheelDebugTime = before;
    // Each update writes the time before it adds its own step: 0.00, then 0.50. The 0.25 s of the
    // second update is not seen in the file.
    EXPECT_EQ(folder.read("Wheel2.out"), "0.00,0\r\n0.50,0\r\n");
}

TEST_F(WheelDamageTest, SkidPartsFollowTheSkidValueOnlyOnSkids) {
    for (const char* layout : {"SKIDS", "TRICYCLE"}) {
        // substr(7) cuts the tricycle's own "<bgno>" and line break, so that the layout and skid
        // tags come first inside one single block.
        load("<bgno>\n<type>\n" + std::string(layout) + "\n<pSkd>\nSkidL\n<pSkd>\nSkidR\n<rSkd>\n" + tricycle().substr(7));
        ASSERT_TRUE(manager->skidParts());
        EXPECT_TRUE(manager->skidParts()->isInverted());
        manager->animate(0.1);
        // A skid value of 0 centres the parts; inverted, the part holds 1 - key.
        EXPECT_FLOAT_EQ(manager->skidParts()->getPart(2)->key, layout[0] == 'S' ? 0.5f : 0.0f) << layout;
        std::unique_ptr<CWheelManager> copy(manager->clone());
        EXPECT_EQ(copy->skidParts()->getCount(), 2u);
    }
}

// A flat object whose top is `top` ft high: every segment that crosses that height meets it.
class Deck : public CModelObject {
public:
    // The default radius of 1,000 ft keeps the deck in reach of any vehicle placed near it; the
    // edge test gives a smaller one. `bits` adds gestalt flags that mark it as an interior or as a
    // kind to be left out.
    explicit Deck(double top, std::uint32_t bits = 0, double radius = 1000.0) : top_(top), radius_(radius) {
        setGestalt(gestalt::modelObject | bits);
    }
    double getRadius() override { return radius_; }
    int intersectSegment(const SPosition& from, const SPosition& to, SSegmentHit& hit) override {
        const double span = from.altitude - to.altitude;
        // A level segment has no span to divide by. It counts as met halfway whatever its height,
        // which serves the obstacle tests: there the path lies at 9.2 ft and the deck's top at 5.
        if (span == 0.0) {
            // A level segment: the deck stands in its way.
            hit.nearest = 0.5;
            hit.hasHit = 1;
            return 1;
        }
        // The fraction of the way from start to end at which the top is crossed: from 15 ft down
        // to 0 with the top at 5 it is 10/15. A hit counts only within the segment and nearer than
        // the one already found.
        const double t = (from.altitude - top_) / span;
        if (t < 0.0 || t > 1.0 || !(t < hit.nearest)) return 0;
        hit.nearest = t;
        hit.hasHit = 1;
        // Latitude and longitude are those of the start, which is exact for the vertical probes of
        // the wheels.
        copyPosition(hit.position, from);
        hit.position.altitude = top_;
        hit.normal = SVector(0.0, 1.0, 0.0);
        return 1;
    }

private:
    double top_;
    double radius_;
};

// A vehicle of the simulation over ground at 0 ft with a deck on it, in a world of its own.
class WheelWorldTest : public ::testing::Test {
protected:
    // The outer situation and detection mode are remembered before the body installs this test's
    // own world.
    WheelWorldTest() : previous_(situation), mode_(wheelDetectionMode), vehicle_("plan") { situation = &world_; }
    ~WheelWorldTest() override {
        // The body of the destructor runs before the members go, so the global no longer points to
        // world_ when that is destroyed.
        situation = previous_;
        wheelDetectionMode = mode_;
    }
    void place(Deck* deck) { world_.allObjects->append(deck); }  // the world deletes its objects
    // Unlike load, this goes through setVehicle and so through the manager's real adapter: ground,
    // altitude and objects come from the simulation. Each call makes new wheels without contact
    // history.
    CWheel* loadOver(double cgAltitude) {
        SPosition p;
        p.altitude = cgAltitude;
        vehicle_.setPosition(p);
        manager_ = std::make_unique<CWheelManager>();
        manager_->setVehicle(&vehicle_);
        readFromText(*manager_, tricycle());
        manager_->cg = SVector();
        manager_->prepare();
        manager_->step = 1.0 / 240.0;
        manager_->weight = 2300.0;
        return manager_->getWheel(2);
    }

    CSituation* previous_;
    int mode_;
    CSituation world_;
    CVehicle vehicle_;
    std::unique_ptr<CWheelManager> manager_;
};

TEST_F(WheelWorldTest, AWheelStandsOnAnObjectOnlyWhenItsDynamicLooksForObjects) {
    struct Case {
        int detection, collisions;
        std::uint32_t deckBits;
        double ground;  // the height the left main finds under it
    };
    // The probe needs the wheel's own bit, 1, in the detection mask and one of the bits 2 and 4 in
    // the collision setting: 7 & 6 and 4 & 6 are not zero, 1 & 6 is.
    const Case cases[] = {
        {1, 7, 0, 5.0},                  // wheels look for objects: it rests on the deck
        {1 | 8, 4, 0, 5.0},              // object collisions by the bit 4 alone
        {0, 7, 0, 0.0},                  // no dynamic looks: the vehicle's ground
        {2, 7, 0, 0.0},                  // only bumpers look
        {1, 1, 0, 0.0},                  // object collisions off: the vehicle's ground
        {1, 7, gestalt::interior, 0.0},  // an interior is not stood on
    };
    for (const Case& c : cases) {
        Deck* deck = new Deck(5.0, c.deckBits);
        place(deck);
        wheelDetectionMode = c.detection;
        ScopedContactSettings settings(c.collisions, 0);
        // Mounts at -4 with 0.5 of strut: the contact point is 4.7 ft high, 0.3 into the deck.
        CWheel* left = loadOver(9.2);
        const bool touching = left->contactWheel();
        EXPECT_NEAR(left->groundHeight, c.ground, 1e-6) << c.detection << " " << c.collisions;
        EXPECT_EQ(touching, c.ground > 0.0) << c.detection << " " << c.collisions;
        if (touching) {
            EXPECT_NEAR(left->compression, 0.3, 1e-4);
            EXPECT_GT(left->strutVector.y, 0.0);
        }
        // Taken out of the world before it is deleted, because the world deletes the objects it
        // still holds.
        world_.allObjects->remove(deck);
        delete deck;
    }
}

// The sub-step's contacts leave out the probes that can meet nothing: an object just within a
// wheel's reach, or a wheel exactly at the ground, gives what the full probe gives. The
// vehicle stands on the prime meridian, so the left main lies across the longitude seam from
// the CG, and a deck west or east of it across the seam too.
TEST_F(WheelWorldTest, TheSubStepsContactsAnswerAsTheFullProbesAtTheEdges) {
    constexpr double kRadius = 50.0;
    struct Case {
        double cgAltitude;
        double deckGap;  // the deck's centre from the left main's probe start, less its reach; none below -1e9
        double ground;   // the left main's ground
        bool touching;
        char side = 'n';  // the deck north, west or east of the probe's start
    };
    const Case cases[] = {
        {9.2, -0.05, 5.0, true},     // the deck's sphere just holds the probe's start
        {9.2, 0.05, 0.0, false},     // just out of reach
        {9.2, -20.0, 5.0, true},     // well within
        {9.2, 300.0, 0.0, false},    // far: the probe is left out
        {9.2, -1e10, 0.0, false},    // no object: high above the ground
        {4.5, -1e10, 0.0, false},    // exactly at the ground
        {4.5 - 1e-9, -1e10, 0.0, true},  // a hair into it
        {9.2, -0.05, 5.0, true, 'w'},    // west of the seam, just within
        {9.2, 0.05, 0.0, false, 'w'},    // and just out of reach
        {9.2, -0.05, 5.0, true, 'e'},    // east, the seam between the deck and the wheel
        {9.2, 0.05, 0.0, false, 'e'},
    };
    ScopedContactSettings settings(7, 0);
    for (const Case& c : cases) {
        // Where the left main's probe starts and how long it is.
        CWheel* left = loadOver(c.cgAltitude);
        // A first contact without any deck places contactPosition, from which the probe is worked
        // out.
        left->contactWheel();
        SPosition start;
        copyPosition(start, left->contactPosition);
        // The probe runs from 5 ft above the vehicle's upper bound and is as long as the bounds
        // are high plus 10 ft. The deck's distance depends on both, so they must match the way the
        // adapter probes.
        start.altitude += vehicle_.totalBoundsMax().y + 5.0;
        const double length = vehicle_.totalBoundsMax().y - vehicle_.totalBoundsMin().y + 10.0;
        Deck* deck = nullptr;
        if (c.deckGap > -1e9) {
            deck = new Deck(5.0, 0, kRadius);
            SPosition at;
            copyPosition(at, start);
            // A deck of 50 ft radius can be met when its centre is nearer than radius plus probe
            // length. The gap shifts it by 0.05 ft to either side of that limit.
            const double away = kRadius + length + c.deckGap;
            if (c.side == 'n')
                at.latitude += away * 3600.0 / FEET_PER_LATITUDE_DEGREE;
            else
                at.longitude = at.longitude.value + (c.side == 'e' ? away : -away) * 3600.0 /
                                                        (FEET_PER_LONGITUDE_DEGREE * latitudeCosine(start.latitude));
            deck->setPosition(at);
            place(deck);
        }
        struct Answer {
            float ground, compression, remaining;
            bool touching;
        };
        // Every wheel's full probe, as it stands.
        std::vector<Answer> full;
        // New wheels again, so that neither pass starts with the compression or contact count of
        // the one before.
        loadOver(c.cgAltitude);
        for (int i = 1; i <= 3; ++i) {
            CWheel* w = manager_->getWheel(i);
            const bool touching = w->contactWheel();
            full.push_back({w->groundHeight, w->compression, w->remaining, touching});
        }
        // The same through the sub-step's entry.
        loadOver(c.cgAltitude);
        SVector totals, moments, velocity;
        {
            ScopedFlightEvents events;
            // The shorter way: groundContact may answer for a wheel from its altitude alone, or
            // leave the objects out when they are beyond reach.
            manager_->groundContact(1.0 / 240.0, totals, moments, velocity);
        }
        for (int i = 1; i <= 3; ++i) {
            const CWheel* w = manager_->getWheel(i);
            const Answer& a = full[static_cast<std::size_t>(i - 1)];
            // Compared exactly and not within a tolerance: leaving a probe out may not change even
            // the last bit of the result.
            EXPECT_EQ(w->groundHeight, a.ground) << c.cgAltitude << " " << c.deckGap << c.side << " wheel " << i;
            EXPECT_EQ(w->compression, a.compression) << c.cgAltitude << " " << c.deckGap << c.side << " wheel " << i;
            EXPECT_EQ(w->remaining, a.remaining) << c.cgAltitude << " " << c.deckGap << c.side << " wheel " << i;
            EXPECT_EQ(w->contactCount > 0, a.touching) << c.cgAltitude << " " << c.deckGap << c.side << " wheel " << i;
        }
        const CWheel* main = manager_->getWheel(2);
        EXPECT_NEAR(main->groundHeight, c.ground, 1e-6) << c.cgAltitude << " " << c.deckGap << c.side;
        EXPECT_EQ(main->contactCount > 0, c.touching) << c.cgAltitude << " " << c.deckGap << c.side;
        if (deck) {
            world_.allObjects->remove(deck);
            delete deck;
        }
    }
}

TEST_F(WheelWorldTest, AnObjectAlongTheFramesPathCrashesTheVehicle) {
    CWheel* left = loadOver(9.2);
    ASSERT_TRUE(left);
    SPosition at;
    at.altitude = 9.2;
    // At 120 ft/s a frame of 1/60 s covers 2 ft, the length of path that is tested.
    EXPECT_FALSE(manager_->checkObstacle(1.0 / 60.0, at, SVector(0.0, 0.0, 120.0)));  // an empty world
    Deck* wall = new Deck(5.0);
    place(wall);
    EXPECT_TRUE(manager_->checkObstacle(1.0 / 60.0, at, SVector(0.0, 0.0, 120.0)));
    // A crawl is still tested over a whole foot; standing still there is no path.
    EXPECT_TRUE(manager_->checkObstacle(1.0 / 60.0, at, SVector(0.0, 0.0, 0.5)));
    EXPECT_FALSE(manager_->checkObstacle(1.0 / 60.0, at, SVector()));
    // The vehicle's frame runs the test with its own position and motion.
    {
        ScopedFlightEvents events;
        // postStep receives only the time, so position and velocity must come from the vehicle
        // itself. The crash shows as one "fatl" event.
        vehicle_.setVelocityWorld(SVector(0.0, 0.0, 120.0));
        manager_->postStep(1.0 / 60.0);
        EXPECT_EQ(events.count("fatl"), 1);
    }
    world_.allObjects->remove(wall);
    delete wall;
    // Objects of the second kind are not obstacles.
    Deck* marked = new Deck(5.0, gestalt::hitKind4);
    place(marked);
    EXPECT_FALSE(manager_->checkObstacle(1.0 / 60.0, at, SVector(0.0, 0.0, 120.0)));
}

TEST_F(WheelTest, OnlyAKeyframeModelIsKeptAndTheCopyKeepsIt) {
    load(tricycle());
    CKeyframeModelManager keyframes;
    CArticModelManager artic;
    // A model manager of the other kind is not kept, and the pointer stays null instead of holding
    // something the keyed parts cannot use.
    manager->bindModel(&artic);
    EXPECT_EQ(manager->keyframeModel(), nullptr);
    manager->bindModel(&keyframes);
    EXPECT_EQ(manager->keyframeModel(), &keyframes);
    std::unique_ptr<CWheelManager> copy(manager->clone());
    // The copy points to the same model manager; the model is shared, not cloned along with the
    // wheels.
    EXPECT_EQ(copy->keyframeModel(), &keyframes);
}

}  // namespace
