/*
 * Exercises the propeller through its tag reader, its step and its disc drawing, with a recorder
 * in place of the graphics pipeline. Most force tests take flatPropeller, set blade angle, rpm,
 * density and airspeed, call update and compare the results with hand-worked numbers. The disc
 * tests bind a keyframed manager and a RecordingDraw before prepare, because the disc is set up
 * there, and then run animate ahead of the draw callback, which uses the alpha and apparent turn
 * it left. Settings, draw services and the current folder are shared by the whole process, so
 * tests change them through scoped objects.
 */
#include "core/propulsion/propeller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/models/keyedparts.h"
#include "core/models/modelmanager.h"
#include "core/propulsion/propenv.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/subsystems/aerocontrol.h"
#include "core/systems/ports.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_value.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Answers yes to the keyframed question and otherwise keeps the base manager's behaviour, so the
// part geometry in the disc tests comes from RecordingDraw.
class PropellerKeyframedModels : public CModelManager {
public:
    bool isKeyframed() const override { return true; }
};

// Puts the settings back when the test ends.
class ScopedSettings {
public:
    // P-factor, reaction torque and propeller ice on, the icing messages shown, the rest off.
    void install() {
        // These switches are negative: 0 lets the effect act and 1 leaves it out.
        noPfactor = noPropTorque = ignorePropIce = 0;
        enableIcingMessage = 2;
        ignoreFuelGrade = ignorePropDamage = rotorVisualMethod = 1;
        ignoreEngineDamage = 0;
    }

private:
    // The members take hold of the globals when the object is constructed, so it must exist before
    // install overwrites them.
    ScopedValue<int> pFactor_{noPfactor}, torque_{noPropTorque}, ice_{ignorePropIce}, icing_{enableIcingMessage},
        grades_{ignoreFuelGrade}, damage_{ignorePropDamage}, visual_{rotorVisualMethod}, engine_{ignoreEngineDamage};
};

// The tables are chosen for easy sums: the two lift points lie on the line y = x, drag is 0.1 at
// both ends and the pirt value is 1 at both ends. With a diameter of 6 the radius is 3.
std::unique_ptr<CPropeller> flatPropeller() {
    auto p = std::make_unique<CPropeller>();
    readFromText(*p,
                 "<bgno>\n<blad>\n2\n<diam>\n6\n<cord>\n0.5\n<mnbd>\n15\n<mxbd>\n30\n<facT>\n1\n<facQ>\n1\n"
                 "<lift>\n<bgno>\n<fmt1>\n-2 -2\n2 2\n<endf>\n<endo>\n"
                 "<drag>\n<bgno>\n<fmt1>\n-2 0.1\n2 0.1\n<endf>\n<endo>\n"
                 "<pirt>\n<bgno>\n<fmt1>\n0 1\n1 1\n<endf>\n<endo>\n<endo>\n");
    p->prepare();
    return p;
}

TEST(Propeller, StoppedPropellerSeesAirFromAhead) {
    auto p = flatPropeller();
    p->bladeAngle = 20.0;
    p->rpm = 0.0;
    p->density = 0.002377;
    p->airspeed = SVector{0, 0, 50};
    p->update();
    // With no rotation the 50 ft/s along the shaft is the whole relative wind, so the inflow angle
    // is 90 degrees and 20 - 90 = -70.
    EXPECT_NEAR(p->bladeAngleOfAttack * 180.0 / kPi, -70.0, 1e-9);
    // The ratio divides by a tip speed that is 0 here; the expected answer is 0, not infinity.
    EXPECT_DOUBLE_EQ(p->inflowRatio, 0.0);
}

TEST(Propeller, AxialSpeedNearZeroKeepsItsSign) {
    // Pairs of the airspeed given and the airspeed used. Anything nearer to zero than 0.01 is held
    // at 0.01 with its sign, and 0 itself counts as positive.
    const double cases[][2] = {{0.0, 0.01}, {-0.005, -0.01}, {0.005, 0.01}, {0.5, 0.5}};
    for (const auto& c : cases) {
        auto p = flatPropeller();
        p->rpm = 100.0;
        p->density = 0.002377;
        p->airspeed = SVector{0, 0, c[0]};
        p->update();
        // 100 rpm is 10.47 rad/s, which at a radius of 3 ft makes a tip speed of 31.4 ft/s; 0.01
        // ft/s then gives a ratio of about 0.00032.
        const double expected = c[1] / (100.0 * kPi / 30.0 * 3.0);  // the force record keeps single precision
        EXPECT_NEAR(p->inflowRatio, expected, std::fabs(expected) * 1e-6) << c[0];
    }
}

TEST(Propeller, SimpleModelGivesNothingBelowOneFootPerSecondTip) {
    auto p = flatPropeller();
    p->version = 2;
    p->density = 0.002377;
    p->airspeed = SVector{0, 0, 30};
    p->rpm = 3.0;  // tip 0.94 ft/s
    p->update();
    EXPECT_EQ(p->thrust, 0.0);
    EXPECT_EQ(p->torque, 0.0);
    // The same object is stepped again, which also shows that the zeros of the slow step do not
    // stick.
    p->rpm = 2000.0;
    p->update();
    EXPECT_GT(p->thrust, 0.0);
}

TEST(Propeller, IceDragSteps) {
    CPropeller p;
    p.iceDragFactor = 2.0;
    // With a factor of 2, ice of 0.05 counts in full (0.1), 0.3 and 0.5 sit on the plateau (0.1 x
    // 2) and 1.0 reaches the top of the ramp (1 x 2).
    const double cases[][2] = {{0.0, 0.0}, {0.05, 0.1}, {0.3, 0.2}, {0.5, 0.2}, {1.0, 2.0}};
    for (const auto& c : cases) {
        p.ice = c[0];
        EXPECT_NEAR(p.iceDrag(), c[1], 1e-12) << c[0];
    }
}

TEST(Propeller, IceAccretesAndDeIceShedsTenTimesFaster) {
    ScopedSettings settings;
    settings.install();
    ScopedFlightEvents events;
    CPropeller p;
    p.iceRate = 0.01;
    p.stepTime = 1.0;
    p.icingConditions = 1;
    for (int i = 0; i < 20; ++i) p.stepIce();
    EXPECT_NEAR(p.ice, 0.2, 1e-9);
    EXPECT_EQ(events.texts(), (std::vector<std::string>{"Warning: Propeller ice accumulation 10%"}))
        << "the 20% warning waits while the 10% one is kept";
    // Icing conditions stay on, so this also shows that de-icing wins over accretion: 10 x 0.01 x
    // 1 s takes the ice from 0.2 to 0.1 in one step.
    p.deIceOn = 1;
    p.stepIce();
    EXPECT_NEAR(p.ice, 0.1, 1e-9);
}

TEST(Propeller, FeatheringAndTheBladesReturnAreRateLimited) {
    CPropeller p;
    p.minBlade = 10.0;
    p.maxBlade = 30.0;
    p.bladeAngle = 20.0;
    p.stepTime = 1.0;
    p.feathered = 1;
    p.stepBladeAngle();
    // Feathering moves 10 degrees per second, past maxBlade if need be.
    EXPECT_DOUBLE_EQ(p.bladeAngle, 30.0);
    // Ten more seconds would lead to 130 degrees; the travel ends at 90.
    for (int i = 0; i < 10; ++i) p.stepBladeAngle();
    EXPECT_DOUBLE_EQ(p.bladeAngle, 90.0);
    p.feathered = 0;
    p.stepBladeAngle();
    // The way back is much slower, about 0.1745 degrees for the same second, and governed stays 0
    // until the blade is within its limits.
    EXPECT_NEAR(p.bladeAngle, 90.0 - 0.17453292519943334, 1e-12);
    EXPECT_EQ(p.governed, 0);
    p.bladeControl = 0.5;
    p.setBladeControl(false);  // ignored while returning
    EXPECT_NEAR(p.bladeAngle, 90.0 - 0.17453292519943334, 1e-12);
    // Placed between the limits of 10 and 30 by hand, so that the next step ends the return and
    // hands the blade back to its control.
    p.bladeAngle = 25.0;
    p.stepBladeAngle();
    EXPECT_EQ(p.governed, 1);
    p.setBladeControl(false);
    // Half control between 10 and 30 degrees is 20.
    EXPECT_DOUBLE_EQ(p.bladeAngle, 20.0);
}

TEST(Propeller, SpinFlipsPFactorAndReactionTorque) {
    ScopedSettings settings;
    settings.install();
    SVector tilt[2], reaction[2];
    for (int i = 0; i < 2; ++i) {
        auto p = flatPropeller();
        p->spin = i == 0 ? 1 : -1;
        p->pFactorGain = 0.1;
        p->torqueGain = 1.0;
        p->rpm = 2000.0;
        p->density = 0.002377;
        // The 20 ft/s across the shaft is what gives the P-factor something to act on.
        p->airspeed = SVector{0, 20, 100};
        p->update();
        tilt[i] = p->thrustVector;
        reaction[i] = p->torqueVector;
        // The P-factor turns the thrust vector without changing its length.
        EXPECT_NEAR(p->thrustVector.length(), std::fabs(p->thrust), 1e-6);
    }
    // Without this check two zero tilts would satisfy the mirror comparison below.
    EXPECT_NE(tilt[0].x, 0.0);
    EXPECT_NEAR(tilt[0].x, -tilt[1].x, 1e-9);
    EXPECT_NEAR(reaction[0].z, -reaction[1].z, 1e-9);
    EXPECT_LT(reaction[0].z, 0.0);
}

// The same 0.2 is read as radians under minb, giving 0.2 x 180 / pi = 11.459 degrees, and as
// degrees under mxbd. A clck of 0 leaves spin at 1.
TEST(Propeller, BladeLimitsReadInRadiansOrDegrees) {
    CPropeller p;
    readFromText(p, "<bgno>\n<minb>\n0.2\n<mxbd>\n0.2\n<clck>\n0\n<endo>\n");
    EXPECT_NEAR(p.minBlade, 11.459155902616, 1e-9);
    EXPECT_DOUBLE_EQ(p.maxBlade, 0.2);
    EXPECT_EQ(p.spin, 1);
}

TEST(Propeller, BlurAlphaFadesBetweenHalfAndFullBlurRate) {
    PropellerKeyframedModels models;
    // Pairs of apparent turn and expected alpha against a blur rate of 270. At 200 the alpha is
    // 0.63, 100 lies below half the rate and stays at 1, and 300 lies beyond the rate and gives 0.
    const float cases[][2] = {{200.0f, 1.0f - 200.0f / 270.0f * 0.5f}, {100.0f, 1.0f}, {300.0f, 0.0f}};
    for (const auto& c : cases) {
        auto p = flatPropeller();
        readFromText(*p, "<bgno>\n<prtB>\nblur1\n<prtB>\nblur2\n<prtR>\nblade\n<endo>\n");
        p->bindModelManager(&models);
        // Set by hand because no draw services are bound here, and the blades fade only once a
        // disc can take their place.
        p->discBuilt = 1;
        const float dt = 0.05f;
        // apparent turn = rpm x dt / 60 / (dt x eye rate) x 360
        p->rpm = c[0] * 17.5 / 6.0;
        p->animate(dt);
        EXPECT_NEAR(p->blurParts->getAlpha(), c[1], 1e-4) << c[0];
        // The turn is capped at the blur rate, so the case of 300 is kept as 270.
        EXPECT_FLOAT_EQ(p->apparentTurn, std::fmin(c[0], 270.0f));
    }
}

TEST(Propeller, SweepsEndWhenTheTorqueStaysZeroOrTheStepIsZero) {
    TempFolder folder;
    // The sweeps are written to the current folder, hence the move into a temporary one before
    // prepare.
    ScopedCurrentFolder here(folder.path());
    CPropeller p;  // no tables: the torque is 0 at every trial
    readFromText(p, "<bgno>\n<diam>\n6\n<cord>\n0.4\n<datP>\n100\n0\n20\n0\n15\n<datS>\n100\n0\n10\n5\n2400\n<endo>\n");
    p.prepare();
    EXPECT_FALSE(folder.read("kPitch.out").empty());
    EXPECT_NE(folder.read("kSpeed.out").find("10.000000,"), std::string::npos);
}

TEST(Propeller, SweepSearchFindsTheRpmThatAbsorbsThePower) {
    auto p = flatPropeller();
    p->density = 0.002377;
    p->bladeAngle = 20.0;
    p->airspeed = SVector{0, 0, 100};
    int trials = 0;
    const double found = p->searchRpm(50.0, &trials);
    // Each trial is evaluated in place, so the torque left in the propeller belongs to the rpm
    // returned and can be used to recompute the power.
    EXPECT_NEAR(found * p->torque * 2.0 * kPi / 33000.0, 50.0, 0.001);
    EXPECT_LT(trials, 1000);
}

TEST(Propeller, FileNamesStayInsideTheProgramFolder) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    folder.write("world/good.prp", "<bgno>\n<blad>\n3\n<endo>\n");
    folder.write("secret.prp", "<bgno>\n<blad>\n5\n<endo>\n");
    // A step to the parent folder, an absolute path and a drive letter. None may be opened, so the
    // blade count stays at its default of 2 instead of the 5 in secret.prp.
    for (const char* name : {"..\\secret.prp", "/etc/passwd", "C:\\secret.prp"}) {
        CPropeller p;
        readFromText(p, std::string("<bgno>\n<prpf>\n") + name + "\n<endo>\n");
        EXPECT_EQ(p.blades, 2) << name;
    }
    CPropeller good;
    // The stored name is good.prp, so this lookup must ignore case as well as search the world
    // folder.
    readFromText(good, "<bgno>\n<prpf>\nGOOD.PRP\n<endo>\n");
    EXPECT_EQ(good.blades, 3);
}

TEST(Propeller, CloneIsDeepAndOwnsItsTables) {
    auto p = flatPropeller();
    std::unique_ptr<CPropeller> copy(p->clone());
    // The original goes first: a table shared by both would already be freed when the copy is
    // stepped.
    p.reset();
    copy->prepare();  // a clone's tables are prepared again before use
    copy->rpm = 1500;
    copy->density = 0.002377;
    copy->update();
    EXPECT_GT(copy->torque, 0.0);
}

}  // namespace

namespace {

// Records what the disc asks of the pipeline, the model and the globe. The model has one
// turning blade lying along x (turning about z) and one blur part: a square in the x,y plane.
class RecordingDraw : public CPropDrawServices {
public:
    bool hasPart(const char* part) override { return std::string(part) != "missing"; }
    void keyPart(const char* part, float key) override { keys[part] = key; }
    // The key is a fraction of a turn: at 0 the blade reaches 3 along x, at 0.25 it reaches 3
    // along y, and z stays within 0.1. That thin direction tells the disc which axis the blade
    // turns about.
    bool partBounds(const char* part, float low[3], float high[3]) override {
        const float a = keys[part] * 2.0f * 3.14159265f;
        const float x = 3.0f * std::cos(a), y = 3.0f * std::sin(a);
        low[0] = std::fmin(x, -x), low[1] = std::fmin(y, -y), low[2] = -0.1f;
        high[0] = std::fmax(x, -x), high[1] = std::fmax(y, -y), high[2] = 0.1f;
        return true;
    }
    void partTriangles(const char*, std::vector<SDiscVertex>& out) override {
        const SDiscVertex a{-3, -3, 0, 0, 0}, b{3, -3, 0, 1, 0}, c{3, 3, 0, 1, 1}, d{-3, 3, 0, 0, 1};
        out = {a, b, c, a, c, d};
    }
    void* partTexture(const char*) override { return this; }
    void useTexture(void*) override {}
    void setZBufferMode(int mode) override { zModes.push_back(mode); }
    void setAlpha(float alpha) override { alphas.push_back(alpha); }
    // Blending and matrix pushes are counted up and down, so a balanced drawing ends at 0.
    void enableBlending() override { ++blendings; }
    void disableBlending() override { --blendings; }
    void setDestBlend(int) override {}
    void drawPolygon(const SDiscVertex*, int count) override { polygons.push_back(count); }
    void pushRotation(int axis, float degrees) override {
        rotationAxes.push_back(axis);
        rotations.push_back(degrees);
        ++depth;
    }
    void popMatrix() override { --depth; }
    void addDisplayItem(PropDrawCallback callback, void* data, int value) override {
        displayItems.push_back({callback, data, value});
    }
    void registerModelCallback(PropDrawCallback callback, void* data) override {
        modelCallbacks.push_back({callback, data, 0});
    }

    struct Item {
        PropDrawCallback callback;
        void* data;
        int value;
    };
    std::map<std::string, float> keys;
    std::vector<int> zModes, polygons, rotationAxes;
    std::vector<float> alphas, rotations;
    std::vector<Item> displayItems, modelCallbacks;
    int blendings = 0, depth = 0;
};

class ScopedDraw {
public:
    // Keeps the services bound before, so scopes can nest and unwind in reverse order.
    explicit ScopedDraw(CPropDrawServices* s) : previous_(setPropDrawServices(s)) {}
    ~ScopedDraw() { setPropDrawServices(previous_); }

private:
    CPropDrawServices* previous_;
};

TEST(PropellerDisc, SetsUpFromTheModelAndRegistersItsDrawing) {
    RecordingDraw draw;
    ScopedDraw bound(&draw);
    PropellerKeyframedModels models;
    auto p = flatPropeller();
    readFromText(*p, "<bgno>\n<prtR>\nblade\n<prtB>\ndisc\n<prtB>\nmissing\n<endo>\n");
    p->bindModelManager(&models);
    p->prepare();
    EXPECT_EQ(p->discBuilt, 1);
    ASSERT_EQ(p->discModels.size(), 1u);  // the missing part is left out
    EXPECT_EQ(p->sweepAxisCase, 2);       // the blade sweeps the x,y plane: it turns about z
    EXPECT_EQ(p->discModels[0].facingAxis, 2);
    EXPECT_FLOAT_EQ(p->discModels[0].low.x, -3.0f);
    EXPECT_FLOAT_EQ(p->discModels[0].high.y, 3.0f);
    EXPECT_FLOAT_EQ(p->discModels[0].uMax, 1.0f);
    ASSERT_EQ(draw.modelCallbacks.size(), 1u);
    EXPECT_EQ(draw.modelCallbacks[0].data, p.get());
    // Preparing puts the blur part into hide mode 16.
    EXPECT_EQ(p->blurParts->getHideMode(), 16);
    p->prepare();  // the engine and its model both prepare the propeller
    EXPECT_EQ(draw.modelCallbacks.size(), 1u);
    p->registerDraw();
    ASSERT_EQ(draw.displayItems.size(), 1u);
    EXPECT_EQ(draw.displayItems[0].value, 128);
}

TEST(PropellerDisc, SweepsEachBladeInSegmentsWithTheBlurAlpha) {
    RecordingDraw draw;
    ScopedDraw bound(&draw);
    PropellerKeyframedModels models;
    auto p = flatPropeller();
    readFromText(*p, "<bgno>\n<prtR>\nblade\n<prtB>\ndisc\n<endo>\n");
    p->bindModelManager(&models);
    p->prepare();
    p->rpm = 200.0 * 17.5 / 6.0;  // an apparent turn of 200 per eye frame
    p->animate(0.05f);
    CPropeller::propDrawCallback(p.get());
    // the disc: two triangles at 255 x alpha; the sweep: 72 / 2 + 1 segments per blade
    const float alpha = 1.0f - 200.0f / 270.0f * 0.5f;
    ASSERT_EQ(draw.alphas.size(), 2u);
    EXPECT_NEAR(draw.alphas[0], 255.0f * alpha, 1e-3);
    EXPECT_NEAR(draw.alphas[1], 255.0f * alpha, 1e-3);
    // Two blades of 37 segments make 74 rotations, one blade after the other, so index 37 is the
    // second blade's first and stands half a turn away.
    EXPECT_EQ(draw.rotations.size(), 2u * 37u);
    EXPECT_NEAR(draw.rotations[1] - draw.rotations[0], -200.0f / 72.0f, 1e-4);
    EXPECT_NEAR(draw.rotations[37], 180.0f, 1e-4);
    EXPECT_EQ(draw.rotationAxes[0], 2);
    EXPECT_EQ(draw.depth, 0);
    EXPECT_EQ(draw.blendings, 0);
    EXPECT_EQ(draw.zModes.front(), 0x40);

    // A fresh recorder for the second drawing; its scope lies inside the first one and ends before
    // it.
    RecordingDraw full;
    ScopedDraw rebound(&full);
    p->rpm = 400.0 * 17.5 / 6.0;  // past the blur rate: the disc fades out, the sweep is opaque
    p->animate(0.05f);
    CPropeller::propDrawCallback(p.get());
    // A single alpha is set because the disc, faded to 0, is skipped and only the sweep is drawn.
    ASSERT_EQ(full.alphas.size(), 1u);
    EXPECT_FLOAT_EQ(full.alphas[0], 255.0f);
    EXPECT_EQ(full.polygons.size(), 2u * 37u);
}

TEST(PropellerDisc, NothingWithoutServicesOrBlurParts) {
    PropellerKeyframedModels models;
    auto p = flatPropeller();
    readFromText(*p, "<bgno>\n<prtB>\ndisc\n<endo>\n");
    p->bindModelManager(&models);
    // No services are bound yet, so preparing must leave the disc unbuilt.
    p->prepare();
    EXPECT_EQ(p->discBuilt, 0);
    RecordingDraw draw;
    ScopedDraw bound(&draw);
    auto bare = flatPropeller();
    bare->bindModelManager(&models);
    EXPECT_FALSE(bare->buildDiscModels());
    // A turn large enough to be drawn, so that the empty result comes from the unbuilt disc and
    // not from a standing propeller.
    p->apparentTurn = 100.0f;
    CPropeller::propDrawCallback(p.get());  // not set up: draws nothing
    EXPECT_TRUE(draw.polygons.empty());
}

}  // namespace

namespace {

TEST(Propeller, OwnModelTurnsWithinSixteenBitsKeepingItsSign) {
    CPropeller p;
    readFromText(p, "<bgno>\n<modl>\n<bgno>\n<endo>\n<endo>\n");
    ASSERT_NE(p.ownModelManager, nullptr);
    p.rpm = 1000.0;  // 2 x 1000 / 900: a fraction of 0.2222
    p.stepTime = 0.1;
    p.animate(0.1f);
    // The product is 87381, which the 65536 steps of a turn reduce to 21845, a third of a turn.
    EXPECT_EQ(p.modelAngle, static_cast<int>(2.0 / 9.0 * 0.1 * 3932160.0) % 65536);
    p.spin = -1;
    p.modelAngle = 0;
    p.animate(0.1f);
    // The remainder in C++ takes the sign of the dividend, so backward spin gives -21845.
    EXPECT_EQ(p.modelAngle, -(static_cast<int>(2.0 / 9.0 * 0.1 * 3932160.0) % 65536));
    p.stepTime = 1e30;  // a step from data far beyond the range stays defined
    p.animate(0.1f);
    EXPECT_GT(p.modelAngle, -65536);
    EXPECT_LT(p.modelAngle, 65536);
}

}  // namespace
