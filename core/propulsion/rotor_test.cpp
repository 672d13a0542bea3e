/*
 * Checks the rotor's force model, description reading, controls, animation and blur disc against
 * values worked out by hand. Most cases read a short description from text, prepare the rotor,
 * write its speed straight into irps and call computeForces or animate, so no vehicle or engine
 * takes part. The rotor terms hang on process-wide switches, so a case that depends on them holds
 * a ScopedRotorSettings from its first line and changes a switch only after that. The disc cases
 * also load a model into a manager, bind the rotor to it before a second prepare and catch the
 * draw calls in a recording object.
 */
#include "core/propulsion/rotor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/input/mixer.h"
#include "core/math/simutil.h"
#include "core/math/xform.h"
#include "core/models/keyedparts.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/propulsion/propdraw.h"
#include "core/propulsion/propenv.h"
#include "core/propulsion/rotormanager.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/systems/ports.h"
#include "core/terrain/groundtype.h"
#include "core/terrain/terrainworld.h"
#include "core/weather/washeffect.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_seam.h"
#include "support/testing/scoped_value.h"

namespace {

// Every switch of the rotor terms, owned by the test and put back when it ends.
class ScopedRotorSettings {
public:
    // The savers below are members, so they have taken the present values before this body
    // overwrites them. A value written ahead of the object's construction would be lost here,
    // which is why a test sets its own switches afterwards.
    ScopedRotorSettings() {
        // Non-zero leaves a term out: reaction torque, side force, translational lift and roll and
        // density effects are gone until a test writes 0.
        noTorque = noSideForce = noTranslationalLift = noTranslationalRoll = noDensity = 1;
        // Zero keeps gyro, settling and ground effect in play. The last two still show nothing
        // unless the description gives them numbers with <setl> or <geft>.
        noGyro = noSettling = noGroundEffect = damperAdjust = hoverAdjust = 0;
        ignoreIcing = ignoreDamage = 1;
        icingMessage = 2;
    }
    // A second object made by copying would put the switches back at its own end, in the middle of
    // a test that still relies on them.
    ScopedRotorSettings(const ScopedRotorSettings&) = delete;
    ScopedRotorSettings& operator=(const ScopedRotorSettings&) = delete;

private:
    ScopedValue<int> torque_{noRotorTorque}, sideForce_{noRotorSideForce}, lift_{noRotorTranslationalLift},
        roll_{noRotorTranslationalRoll}, density_{noRotorDensityEffects}, gyro_{noRotorGyroEffects},
        settling_{noRotorSettlingEffect}, groundEffect_{noRotorGroundEffect}, damper_{rotorDamperAdjust},
        hover_{rotorHoverAdjust}, icing_{ignoreRotorIcing}, icingMessage_{enableIcingMessage},
        damage_{ignoreRotorDamage};

public:
    // The switches as the test sets them.
    int &noTorque = noRotorTorque, &noSideForce = noRotorSideForce, &noTranslationalLift = noRotorTranslationalLift,
        &noTranslationalRoll = noRotorTranslationalRoll, &noDensity = noRotorDensityEffects,
        &noGyro = noRotorGyroEffects, &noSettling = noRotorSettlingEffect, &noGroundEffect = noRotorGroundEffect,
        &damperAdjust = rotorDamperAdjust, &hoverAdjust = rotorHoverAdjust, &ignoreIcing = ignoreRotorIcing,
        &icingMessage = enableIcingMessage, &ignoreDamage = ignoreRotorDamage;
};

// Each row is an angle of attack in radians and a coefficient. Lift runs from -5 at -1 to 5 at 1,
// a slope of 5 a radian, so 5 degrees (0.0873) gives 0.436; drag is 0.02 at both ends.
const char* const kFlatTables =
    "<lift>\n<bgno>\n<fmt1>\n-1 -5\n1 5\n<endf>\n<endo>\n"
    "<drag>\n<bgno>\n<fmt1>\n-1 0.02\n1 0.02\n<endf>\n<endo>\n";

// A rotor with CL = 5 alpha and CD = 0.02, hub at the reference point, shaft along body y.
std::unique_ptr<CRotor> flatBladeRotor(const std::string& extra = "") {
    // The extra text follows the basic tags, so a single-valued tag repeated in it, such as <diam>
    // or <mxbp>, replaces the value given here. Without it both pitch limits are 5 degrees, which
    // fixes the blades at 5 whatever the collective does.
    auto rotor = std::make_unique<CRotor>();
    readFromText(*rotor, std::string("<bgno>\n<bAng>\n-90,0,0\n<blad>\n2\n<diam>\n20\n<cord>\n1\n<inrt>\n100\n"
                                     "<facT>\n1\n<facQ>\n1\n<mnbp>\n5\n<mxbp>\n5\n") +
                             kFlatTables + extra + "<endo>\n");
    rotor->prepare();
    // Density is an input of the step and no manager feeds it here. The expected values use the
    // same constant.
    rotor->density = static_cast<float>(kRotorSeaLevelDensity);
    return rotor;
}

// Keeps each piece of text as one entry and drops bare line breaks, so a test can count the
// entries and pick one by its index.
class RotorDebugPanel : public CDebugTextTarget {
public:
    void appendText(const char* text) override {
        if (std::string(text) != "\n") lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

// Reads a whole file from the current folder. One that cannot be opened gives an empty string, so
// the caller's counts fail instead of the helper.
std::string rotorFileText(const char* name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The angles of -90,0,0 turn the shaft to body up. Blade area is blades times radius times chord:
// 2 x 10 x 1 = 20 square feet.
TEST(Rotor, ShaftPointsUpFromTheDescriptionsAngles) {
    ScopedRotorSettings settings;
    auto rotor = flatBladeRotor();
    EXPECT_NEAR(rotor->shaftAxis.y, 1.0, 1e-9);
    EXPECT_NEAR(rotor->bladeArea, 2 * 10 * 1, 1e-6);
}

// The tip speed stands for the whole blade. With q = 0.5 x 0.002377 x 300 x 300 = 106.97, thrust
// is 106.97 x 20 x 0.436, about 933, and torque is 106.97 x 20 x 0.02 over the 10 ft radius, about
// 428.
TEST(Rotor, HoveringThrustIsDynamicPressureTimesAreaTimesLift) {
    ScopedRotorSettings settings;
    auto rotor = flatBladeRotor();
    rotor->irps = 30.0f;  // tip speed 300 ft/s
    rotor->computeForces();
    const double q = 0.5 * kRotorSeaLevelDensity * 300.0 * 300.0;
    const double alpha = 5.0 * std::numbers::pi / 180.0;
    EXPECT_NEAR(rotor->bladeAoa, alpha, 1e-6);
    EXPECT_NEAR(rotor->thrust, q * 20.0 * 5.0 * alpha, 1e-2);
    EXPECT_NEAR(rotor->torque, q * 20.0 * 0.02 * 10.0, 1e-2);
    EXPECT_NEAR(rotor->force.y, rotor->thrust, 1e-3);
    // No reaction torque by default.
    EXPECT_NEAR(rotor->moment.length(), 0.0, 1e-9);
}

TEST(Rotor, ClimbingAlongTheShaftLowersTheAngleOfAttack) {
    ScopedRotorSettings settings;
    auto rotor = flatBladeRotor();
    rotor->irps = 30.0f;
    rotor->setMotion({0, 10, 0}, {0, 10, 0}, {});
    rotor->computeForces();
    EXPECT_NEAR(rotor->bladeAoa, 5.0 * std::numbers::pi / 180.0 - std::atan(10.0 / 300.0), 1e-6);
}

// The brake is fully on in both halves. At rest the torque is the friction table's first entry
// alone, 7, where a brake still pulling would make it 57. Turning, it is 428 of drag plus 9 plus
// 50.
TEST(Rotor, StoppedRotorHasNoAeroThrustNorBrakeButKeepsFriction) {
    ScopedRotorSettings settings;
    auto rotor = flatBladeRotor("<mech>\n<bgno>\n<fmt1>\n0 7\n100 9\n<endf>\n<endo>\n<qbrk>\n50\n<%brk>\n1\n");
    rotor->irps = 0.0f;
    rotor->computeForces();
    EXPECT_EQ(rotor->thrust, 0.0f);
    EXPECT_FLOAT_EQ(rotor->torque, 7.0f);
    rotor->irps = 30.0f;
    rotor->computeForces();
    // Friction held at its last entry, brake at full application.
    EXPECT_NEAR(rotor->torque, 0.5 * kRotorSeaLevelDensity * 90000.0 * 20.0 * 0.02 * 10.0 + 9.0 + 50.0, 1e-2);
}

// The share equals the ice up to 0.1, stays at 0.1 at 0.3 and 0.5, and is whole at 1. With idcf at
// 0.2, ice of 0.05 adds 0.01, ice of 0.3 adds 0.02 and full ice 0.2. A bare rotor will do, as
// these two fields are all the case sets.
TEST(Rotor, IceAddsItsShareOfTheDragIncrement) {
    struct Case {
        float ice;
        double share;
    };
    for (const Case c : {Case{0.05f, 0.05}, Case{0.3f, 0.1}, Case{0.5f, 0.1}, Case{1.0f, 1.0}}) {
        CRotor rotor;
        rotor.idcf = 0.2f;
        rotor.ice = c.ice;
        EXPECT_NEAR(rotor.iceDragIncrement(), c.share * 0.2, 1e-6) << c.ice;
    }
}

// The two numbers of <geft> are the gain at the ground and the height where it ends, so the gain
// is 0.2 x (1 - height / 20). At -40 that line would give 0.6, but the gain is held at twice its
// ground value, 0.4.
TEST(Rotor, GroundEffectFadesWithHeightAndDoublesBelowTheGround) {
    ScopedRotorSettings settings;
    struct Case {
        float height;
        double gain;
    };
    for (const Case c : {Case{0.0f, 0.2}, Case{10.0f, 0.1}, Case{20.0f, 0.0}, Case{-40.0f, 0.4}}) {
        auto rotor = flatBladeRotor("<geft>\n0.2\n20\n");
        rotor->irps = 30.0f;
        rotor->heightAboveGround = c.height;
        rotor->computeForces();
        // The gain goes into the force while the thrust field keeps the blades' own value, so the
        // ratio of the two shows the gain directly.
        EXPECT_NEAR(rotor->force.y, rotor->thrust * (1.0 + c.gain), 1e-2) << c.height;
    }
}

// The two numbers of <setl> are the largest share of thrust lost and the width of the band round
// the induced velocity. The first computeForces is needed before the climb rate can be set,
// because the induced velocity comes from the thrust it leaves behind.
TEST(Rotor, SettlingPeaksAtTheInducedVelocityAndVanishesWithoutThrust) {
    ScopedRotorSettings settings;
    auto rotor = flatBladeRotor("<setl>\n0.3\n10\n");
    rotor->irps = 30.0f;
    // The downward motion is given in world axes alone. The body velocity stays zero, so the angle
    // of attack and the thrust are the same in both passes and the drop in force is the settling
    // loss.
    rotor->setMotion({0, -1, 0}, {}, {});
    rotor->computeForces();
    const float thrust = rotor->thrust;
    rotor->climbRate = static_cast<float>(-rotor->getInducedVelocity());
    rotor->computeForces();
    EXPECT_NEAR(rotor->force.y, thrust * (1.0 - 0.3), 1e-2);
    // The loss is a share of the thrust and has to go with it. A result that was not a number
    // would fail this comparison too.
    rotor->thrust = 0.0f;
    EXPECT_NEAR(rotor->settlingForce().length(), 0.0, 1e-12);
}

// Each description gets everything right up to one check and fails that one, which pins the order:
// inertia, gear, diameter, chord, blade count, tables, settling band. The first case also has no
// blades, yet inertia is what gets reported. The gear needs no tag to pass, since it starts at 1.
TEST(Rotor, PreparationRefusesBadDescriptionsInOrder) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::string tables = kFlatTables;
    const std::vector<Case> cases = {
        {"<blad>\n0\n", "Rotor: Invalid Rotor Inertia"},
        {"<inrt>\n1\n<gear>\n0\n", "Rotor: Invalid Rotor Gear Ratio"},
        {"<inrt>\n1\n", "Rotor: Invalid Rotor Diameter"},
        {"<inrt>\n1\n<diam>\n2\n", "Rotor: Invalid Rotor Chord"},
        {"<inrt>\n1\n<diam>\n2\n<cord>\n1\n<blad>\n0\n", "Rotor: Invalid Rotor Blade Count"},
        {"<inrt>\n1\n<diam>\n2\n<cord>\n1\n", "Rotor: Missing Lift Table"},
        {"<inrt>\n1\n<diam>\n2\n<cord>\n1\n<vrsn>\n2\n", "Rotor: Missing Thrust Table"},
        {"<inrt>\n1\n<diam>\n2\n<cord>\n1\n<setl>\n0.5\n0\n", "Rotor: Invalid Settling Band"},
    };
    for (const Case& c : cases) {
        // Turns a fatal report into a FatalError that the loop can catch, so it has to exist
        // before prepare is called.
        ScopedFatalCatcher fatal;
        CRotor rotor;
        // The expected message decides whether the lift and drag tables are added. A case about a
        // missing table must go without them, and the others would otherwise stop at the tables
        // instead of the check they aim at.
        const bool withTables = std::string(c.message).find("Table") == std::string::npos;
        readFromText(rotor, std::string("<bgno>\n") + c.text + (withTables ? tables : "") + "<endo>\n");
        try {
            rotor.prepare();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Rotor, BrakeIsClampedAndRepeatedTagsReplaceWhatTheyHeld) {
    CRotor rotor;
    readFromText(rotor,
                 "<bgno>\n<%brk>\n1.5\n<coll>\n<bgno>\n<chan>\nFirst\n<endo>\n"
                 "<coll>\n<bgno>\n<chan>\nSecond\n<endo>\n<mech>\n<bgno>\n<fmt1>\n0 1\n<endf>\n<endo>\n"
                 "<mech>\n<bgno>\n<fmt1>\n0 2\n<endf>\n<endo>\n<endo>\n");
    EXPECT_EQ(rotor.brake, 1.0f);
    ASSERT_NE(rotor.coll, nullptr);
    EXPECT_STREQ(rotor.coll->chan.text(), "Second");
    ASSERT_EQ(rotor.mech->entryCount(), 1u);
    // Table entries count from 1.
    EXPECT_EQ(rotor.mech->entry(1)->y, 2.0);
    readFromText(rotor, "<bgno>\n<%brk>\n-0.2\n<endo>\n");
    EXPECT_EQ(rotor.brake, 0.0f);
}

// Cyclic channels run from 0 to 1 with the stick centred at 0.5, so the signed deflection is s = 2
// x value - 1. Collective runs from the lowest to the highest pitch and its trim adds up to 2
// degrees: 5 + 5 + 2 = 12.
TEST(Rotor, ControlsSteerShaftAndCollectiveThroughTheMixer) {
    ScopedRotorSettings settings;
    CControlMixerManager mixer;
    readFromText(mixer, "<bgno>\n<chnl>\nLat\n<chnl>\nLon\n<chnl>\nColl\n<chnl>\nTrim\n<endo>\n");
    auto rotor = flatBladeRotor(
        "<cycr>\n10\n<trmp>\n2\n<mxbp>\n15\n<aroQ>\n1,2,0\n<cntr>\n0.1\n"
        "<latC>\n<bgno>\n<chan>\nLat\n<endo>\n<lonC>\n<bgno>\n<chan>\nLon\n<endo>\n"
        "<coll>\n<bgno>\n<chan>\nColl\n<endo>\n<colt>\n<bgno>\n<chan>\nTrim\n<endo>\n");
    // The manager serves to hand the mixer to the rotor's controls. It owns the rotors on its
    // list, so the list is emptied before either goes out of scope; otherwise the rotor would be
    // deleted twice.
    CRotorManager manager;
    manager.addRotor(rotor.get());
    manager.bindControlMixer(&mixer);
    manager.rotors.clear();  // the test keeps the rotor
    // findChannel counts from 1 while the list counts from 0, hence the minus one.
    auto channel = [&](const char* name) { return mixer.channels()[mixer.findChannel(name) - 1].get(); };
    channel("Lat")->normal = 1.0f;   // s = 1: lat 10 degrees
    channel("Lon")->normal = 0.25f;  // s = -0.5: lon -5 degrees
    channel("Coll")->normal = 0.5f;
    channel("Trim")->normal = 2.0f;  // clamped to 1
    EXPECT_NEAR(rotor->getLatCyclicAngle(), 10.0, 1e-6);
    EXPECT_NEAR(rotor->getLonCyclicAngle(), -5.0, 1e-6);
    EXPECT_NEAR(rotor->getCollectivePitch(), 5.0 + 0.5 * 10.0 + 2.0, 1e-6);
    EXPECT_FALSE(rotor->isCyclicCentred());
    rotor->updateShaftAxis();
    // The longitudinal angle makes the first term and the lateral one the second: a = 0.087 and b
    // = -0.174. <aroQ> scales them axis by axis, giving 0.087 and -0.347 for the moment axis.
    const double a = -std::sin(-5.0 * std::numbers::pi / 180.0), b = -std::sin(10.0 * std::numbers::pi / 180.0);
    EXPECT_NEAR(rotor->cyclicMomentAxis.x, 1.0 * a, 1e-9);
    EXPECT_NEAR(rotor->cyclicMomentAxis.y, 2.0 * b, 1e-9);
    // The tilt takes (b, a): local x gets the lateral term. Local x is body x; local y is body -z.
    const SVector tilt = SVector{b, a, 1.0}.normalized();
    EXPECT_NEAR(rotor->shaftAxis.x, tilt.x, 1e-9);
    EXPECT_NEAR(std::fabs(rotor->shaftAxis.z), std::fabs(tilt.y), 1e-9);
    // A value of 0.52 is s = 0.04, so the stick counts as centred within a small band and not just
    // at exactly 0.5.
    channel("Lat")->normal = 0.52f;
    channel("Lon")->normal = 0.5f;
    EXPECT_TRUE(rotor->isCyclicCentred());
}

// With no pedal control the input is 0, which selects the low end of the thrust range, -100. Half
// speed gives -50, and 5 ft/s along the shaft times the damping of 2 takes off 10 more, so thrust
// is -60. The settings leave the side force out, yet the moment of 60 on the 20 ft arm, 1200,
// stays.
TEST(Rotor, AntiTorqueRotorFollowsSpeedAndPedalWithNoLoadAndNoSideForce) {
    ScopedRotorSettings settings;
    auto rotor = flatBladeRotor("<conQ>\n<mnTh>\n-100\n<mxTh>\n300\n<dmpT>\n2\n<bPos>\n0,0,-20\n");
    // 30 rad/s is 286.5 rpm, so this design speed makes 15 rad/s exactly half.
    rotor->designRpm = static_cast<float>(30.0 * 60.0 / (2.0 * std::numbers::pi));  // 100 %
    rotor->irps = 15.0f;                                                            // 50 %
    rotor->setMotion({}, {0, 5, 0}, {});
    rotor->computeForces();
    EXPECT_NEAR(rotor->thrust, 50.0 * -100.0 * 0.01 - 5.0 * 2.0, 1e-3);
    EXPECT_EQ(rotor->torque, 0.0f);
    EXPECT_EQ(rotor->force.length(), 0.0);
    EXPECT_NEAR(rotor->moment.length(), 20.0 * std::fabs(rotor->thrust), 1e-3);
}

// The body is turned against the rotor: a spin of 1 gives about -428 about body y, -1 gives the
// opposite and 0 nothing. The hub sits at the reference point, so thrust has no arm and adds
// nothing to the moment.
TEST(Rotor, ReactionTorqueFollowsSpinWhenSwitchedOn) {
    ScopedRotorSettings settings;
    settings.noTorque = 0;
    for (int spin : {1, -1, 0}) {
        auto rotor = flatBladeRotor("<spin>\n" + std::to_string(spin) + "\n");
        rotor->irps = 30.0f;
        rotor->computeForces();
        EXPECT_NEAR(rotor->moment.y, -spin * rotor->torque, 1e-3) << spin;
    }
}

// Ice grows by iceR times the time step, 0.01 a call. The message comes once as the ice passes 10
// percent; lastIcePercent remembers that step, so the calls up to 16 percent stay quiet.
TEST(Rotor, IceAnnouncesEachTenPercentOnce) {
    ScopedRotorSettings settings;
    settings.ignoreIcing = 0;
    ScopedFlightEvents events;
    CRotor rotor;
    rotor.icingConditions = 1;
    rotor.iceR = 0.01f;
    rotor.timeStep = 1.0f;
    rotor.ice = 0.08f;
    for (int i = 0; i < 8; ++i) rotor.updateIce();  // 0.08 .. 0.16
    ASSERT_EQ(events.count("iceP"), 1);
    EXPECT_EQ(events.texts().front(), "Warning: Rotor ice accumulation 10%");
    EXPECT_EQ(rotor.lastIcePercent, 10);
}

// The first write happens before irps is set and shows that a stopped rotor leaves the tag out
// even of a "levl" stream. The later writes differ in the stream type alone: "sveh" leaves the
// rate out though it is not zero.
TEST(Rotor, StateWritesFollowTheStreamType) {
    CRotor rotor;
    EXPECT_EQ(writeToText(rotor, "levl").find("irps"), std::string::npos);
    rotor.irps = 30.0f;
    const std::string levl = writeToText(rotor, "levl");
    EXPECT_NE(levl.find("<irps> -- Rotation Rate (rps) --"), std::string::npos) << levl;
    EXPECT_EQ(writeToText(rotor, "sveh").find("irps"), std::string::npos);
    EXPECT_NE(writeToText(rotor, "hist").find("-- Rotor Damage --"), std::string::npos);
}

TEST(Rotor, CopyKeepsTablesAndControlsOfItsOwn) {
    ScopedRotorSettings settings;
    auto rotor = flatBladeRotor("<coll>\n<bgno>\n<chan>\nColl\n<endo>\n");
    std::unique_ptr<CRotor> copy(rotor->clone());
    ASSERT_NE(copy->lift, nullptr);
    EXPECT_NE(copy->lift, rotor->lift);
    EXPECT_NE(copy->coll, rotor->coll);
    // The original goes before the copy is used, so a table shared between them would be read
    // after it was freed.
    rotor.reset();
    copy->prepare();  // a cloned table is prepared again
    copy->irps = 30.0f;
    copy->computeForces();  // reads only its own tables
    EXPECT_GT(copy->thrust, 0.0f);
}

// The limit applies to the printed figure: the method is const and bladeAoa keeps its 3 radians.
// The rotor is neither prepared nor bound to a model, so the panel must work on a bare one.
TEST(Rotor, DebugLinesLimitTheAngleOfAttack) {
    CRotor rotor;
    rotor.bladeAoa = 3.0f;  // about 172 degrees
    RotorDebugPanel panel;
    rotor.printDebugInfo(panel);
    ASSERT_EQ(panel.lines.size(), 11u);
    EXPECT_EQ(panel.lines[0], "Rotor");
    EXPECT_EQ(panel.lines[4], "AOA: 90.0");
}

// One row a whole degree, starting at the lowest pitch: 0, 1 and 2 for a range up to 2.5, with no
// row for the 2.5 itself. The rotor's index becomes part of the file name.
TEST(Rotor, PitchSweepWritesWholeDegreesOfTheRange) {
    ScopedRotorSettings settings;
    ScopedFatalCatcher folder;
    auto rotor = flatBladeRotor("<mnbp>\n0\n<mxbp>\n2.5\n");
    rotor->dumpPitchSweep(3);
    const std::string text = rotorFileText("Rotor3.out");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_NE(text.find("\n2.000000,"), std::string::npos) << text;
    // A range past float precision still ends, at the file's bound.
    rotor->mnbp = 0.0f;
    // From 16777216 on, adding 1 to a float no longer changes it, so a sweep stepping in float
    // could not reach 1e9. The limit of 2000 rows ends it.
    rotor->mxbp = 1e9f;
    rotor->dumpPitchSweep(4);
    const std::string wide = rotorFileText("Rotor4.out");
    EXPECT_EQ(std::count(wide.begin(), wide.end(), '\n'), 2000);
}

// Both names lead to the same existing file. The first climbs out of the folder and back in and is
// refused, so the inertia left at 0 means refusal and not a missing file. The plain name is looked
// up in the world folder and read.
TEST(Rotor, IncludedFilesAreReadOnlyFromInsideTheProgramFolder) {
    ScopedFatalCatcher folder;
    std::filesystem::create_directories("world");
    std::ofstream("world/blades.rtr") << "<bgno>\n<inrt>\n5\n<endo>\n";
    CRotor outside;
    readFromText(outside, "<bgno>\n<file>\n..\\world\\blades.rtr\n<endo>\n");
    EXPECT_EQ(outside.inrt, 0.0f);
    CRotor inside;
    readFromText(inside, "<bgno>\n<file>\nblades.rtr\n<endo>\n");
    EXPECT_EQ(inside.inrt, 5.0f);
    StringList files;
    inside.addDependentFiles(files);
    ASSERT_EQ(files.count(), 1u);
}

// The head turns its parts slowly while the blades turn slowly, faster once they blur, and at
// the true blade position with the visual method 0; the azimuth wraps into a turn either way.
TEST(Rotor, TheHeadTurnsItsPartsAndTheAzimuthWrapsIntoOneTurn) {
    ScopedRotorSettings settings;
    const ScopedValue<int> visualMethod(rotorVisualMethod);
    const int visualMethodAsSet = rotorVisualMethod;
    // The azimuth is the true blade position; irot is what the head part shows. While the blades
    // are distinct the head turns at the first rate of blrR, 0.5 turns a second or 0.05 in this
    // frame, and once blurred at the second, 0.1. Backwards spin wraps: 0 - 0.25 becomes 0.75.
    struct SHeadCase {
        int spin;
        double rpm;
        bool trueTurn;
        double azimuth, irot, apparentStep;
    };
    // 0.1 s a frame: 150 rpm turns a quarter (150 degrees an eye sample, under the blur of 270),
    // 2250 rpm three and three quarter turns (held at the blur).
    const SHeadCase cases[] = {
        {1, 150.0, false, 0.25, 0.05, 150.0},
        {-1, 150.0, false, 0.75, 0.95, 150.0},
        {1, 2250.0, false, 0.75, 0.1, 270.0},
        {1, 150.0, true, 0.25, 0.25, 150.0},
    };
    for (const SHeadCase& c : cases) {
        rotorVisualMethod = c.trueTurn ? 0 : visualMethodAsSet;
        auto rotor = flatBladeRotor("<spin>\n" + std::to_string(c.spin) + "\n<prtR>\nhub\n");
        rotor->irps = static_cast<float>(c.rpm * 2.0 * std::numbers::pi / 60.0);
        rotor->animate(0.1f);
        EXPECT_NEAR(rotor->azimuth, c.azimuth, 1e-5) << c.spin << " " << c.rpm;
        EXPECT_NEAR(rotor->irot, c.irot, 1e-5) << c.spin << " " << c.rpm;
        EXPECT_NEAR(rotor->prtR->keyValue(), c.irot, 1e-5) << c.spin << " " << c.rpm;
        EXPECT_NEAR(rotor->apparentStep, c.apparentStep, 1e-3) << c.spin << " " << c.rpm;
    }
    // The last case leaves method 0 behind, which the rest must not inherit.
    rotorVisualMethod = visualMethodAsSet;

    auto stopped = flatBladeRotor("<prtR>\nhub\n");
    stopped->animate(0.0f);
    EXPECT_EQ(stopped->apparentStep, 0.0f) << "a frame of no time";
    EXPECT_EQ(stopped->dmge.enabled, 0) << "rotor damage is ignored by default";
    // animate carries the switch over to the damage data, so the change shows after the next frame
    // and not at once.
    settings.ignoreDamage = 0;
    stopped->animate(0.1f);
    EXPECT_EQ(stopped->dmge.enabled, 1);
}

// A blurred rotor larger than 15 ft reports spray under its hub every frame: three quarters of
// its diameter wide, showing up to 75 ft above the water.
TEST(Rotor, ABlurredRotorReportsItsWashUnderTheHub) {
    ScopedRotorSettings settings;
    // Water under every hub: the terrain's airport ground, asked first, says so.
    class CWater : public CTerrainWorld {
    public:
        bool airportGroundType(const SPosition&, std::int32_t& type) override {
            type = 8;
            return true;
        }
    } water;
    // Declared after the water, so the pointer is put back before the object behind it is gone.
    // The ground type database and its saver follow the same order.
    const ScopedSeam<CTerrainWorld> world(setTerrainWorld, &water);
    CGroundTypeDatabase groundTypes;
    const ScopedValue<CGroundTypeDatabase*> installed(groundTypeDatabase, &groundTypes);
    struct SWashCase {
        double rpm;
        const char* diameter;
        bool spot;
    };
    // 0.1 s a frame: 150 rpm stays under the blur, 2250 rpm is held at it.
    const SWashCase cases[] = {
        {2250.0, "20", true}, {150.0, "20", false}, {2250.0, "15", false}, {2250.0, "15.1", true}};
    // The size limit is strict: 15 ft gives no wash and 15.1 does. Speed alone is not enough
    // either, nor is size without the blur.
    for (const SWashCase& c : cases) {
        auto rotor = flatBladeRotor(std::string("<diam>\n") + c.diameter + "\n");
        rotor->vehiclePosition = makePosition(1000.0, 2000.0, 30.0);
        rotor->vehicleOrientation = SVector(0.1, 0.2, 0.3);
        rotor->irps = static_cast<float>(c.rpm * 2.0 * std::numbers::pi / 60.0);
        rotor->animate(0.1f);
        // Two frames must leave two spots, which shows that a report is made every frame and not
        // just when the blur begins.
        rotor->animate(0.1f);
        EXPECT_EQ(gWashEffectManager.activeCount, c.spot ? 2 : 0) << c.rpm << " " << c.diameter;
        if (c.spot && gWashEffectManager.spots) {
            const SWashEffect& spot = *gWashEffectManager.spots->first();
            EXPECT_TRUE(spot.position.equals(rotor->vehiclePosition));
            EXPECT_EQ(spot.orientation.z, 0.3);
            EXPECT_FLOAT_EQ(spot.size, rotor->diam * 0.75f);
            EXPECT_EQ(spot.reach, 75.0f);
        }
        // The wash manager is shared by the whole process, so spots left here would be counted in
        // the next case.
        gWashEffectManager.clear();
    }
}

// Each blade's pitch part follows the collective and the cyclic at its place round the disc,
// each flap part the cyclic's flapping from the lowest flap; the levers follow their controls.
// An anti-torque rotor in the simplified model keys its blades with the pedal alone.
TEST(Rotor, BladePartsFollowCollectiveAndCyclicRoundTheDisc) {
    ScopedRotorSettings settings;
    CControlMixerManager mixer;
    readFromText(mixer, "<bgno>\n<chnl>\nLat\n<chnl>\nColl\n<endo>\n");
    // Collective pitch spans 0 to 12 degrees with 4 of cyclic, flapping -2 to 6 with 3 of cyclic.
    // A repeated <prtB> or <prtC> adds a part for the next blade and does not replace the one
    // before.
    auto describe = [](const std::string& extra) {
        return flatBladeRotor(
            "<mnbp>\n0\n<mxbp>\n12\n<cycp>\n4\n<cycr>\n3\n<mnbr>\n-2\n<mxbr>\n6\n"
            "<prtB>\nblade1\n<prtB>\nblade2\n<prtC>\nflap1\n<prtC>\nflap2\n"
            "<latC>\n<bgno>\n<chan>\nLat\n<endo>\n"
            "<coll>\n<bgno>\n<chan>\nColl\n<part>\nlever\n<endo>\n" +
            extra);
    };
    auto channel = [&](const char* name) { return mixer.channels()[mixer.findChannel(name) - 1].get(); };
    channel("Lat")->normal = 1.0f;   // s = 1
    channel("Coll")->normal = 0.5f;  // 6 degrees
    // A key is the place within the widened range: blade 1 at 10 degrees gives (10 + 4) / 20 = 0.7
    // and blade 2 at 2 degrees gives (2 + 4) / 20 = 0.3. <revB> swaps the two, and <conQ> drops
    // the cyclic, so both blades get the same key.
    struct SBladeCase {
        const char* extra;
        double blade1, blade2;
    };
    // Range 12 + 2 x 4 from -4: blade 1 at 0 degrees has 6 + 4, blade 2 at 180 degrees 6 - 4.
    const SBladeCase cases[] = {
        {"", 0.7, 0.3},
        {"<revB>\n", 0.3, 0.7},
        {"<conQ>\n", 0.5, 0.5},
    };
    for (const SBladeCase& c : cases) {
        auto rotor = describe(c.extra);
        CRotorManager manager;
        manager.addRotor(rotor.get());
        manager.bindControlMixer(&mixer);
        manager.rotors.clear();  // the test keeps the rotor
        rotor->animate(0.1f);
        EXPECT_NEAR(rotor->prtB->getPart(1)->key, c.blade1, 1e-5) << c.extra;
        EXPECT_NEAR(rotor->prtB->getPart(2)->key, c.blade2, 1e-5) << c.extra;
        EXPECT_EQ(rotor->prtB->getPart(1)->visibility, 1.0f) << "no blur disc: the blades stay solid";
        // Flap range 8 + 2 x 3 from -2: blade 1 flaps up 3, blade 2 down 3, below the lowest.
        EXPECT_NEAR(rotor->prtC->getPart(1)->key, 5.0 / 14.0, 1e-5);
        // Blade 2 would come to (-3 + 2) / 14, below zero, and its key is held at 0.
        EXPECT_EQ(rotor->prtC->getPart(2)->key, 0.0f);
        EXPECT_NEAR(rotor->coll->parts->keyValue(), 0.5, 1e-6);
    }
}

// The sample helicopter's model with its main rotor: a head turning two blade parts.
class ZylrotorDisc : public ::testing::Test {
protected:
    // Copies the sample model into a models folder inside the temporary folder, which is already
    // the current one because its member is set up first. The copy has to be written before load,
    // which is given the bare file name.
    ZylrotorDisc() : current_(folder_.path()) {
        std::ifstream in(ZYL_SOURCE_DIR "/data/models/zylrotor.acm", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        folder_.write("models/zylrotor.acm", text.str());
        model_ = new CKeyframeModel;
        model_->load("zylrotor.acm");
        manager_.insertEntry("zylrotor.acm", model_, makeTag("comp"), 0);
    }

    // flatBladeRotor has already prepared the rotor without a model. It is bound and prepared
    // again here, since the disc cannot be built without a model manager. The 33 ft diameter gives
    // the 16.5 ft radius the disc cases expect, and blades named in the extra text are added to
    // these two.
    std::unique_ptr<CRotor> mainRotor(const std::string& extra = "") {
        auto rotor =
            flatBladeRotor("<diam>\n33\n<prtR>\nMainRotorHead\n<prtB>\nMainBlade1\n<prtB>\nMainBlade2\n" + extra);
        rotor->bindModel(&manager_);
        rotor->prepare();
        return rotor;
    }
    // The rotor turning at rpm through one frame.
    static void turn(CRotor& rotor, double rpm, float frameTime) {
        rotor.irps = static_cast<float>(rpm * 2.0 * std::numbers::pi / 60.0);
        rotor.animate(frameTime);
    }

    ScopedRotorSettings settings_;
    // Members end in reverse order: the manager first, then the current folder is left, then the
    // temporary folder goes. Rotors are locals of the test body and end before all of these, so
    // they can still take their draw callback off the manager's model.
    TempFolder folder_;
    ScopedCurrentFolder current_;
    CKeyframeModelManager manager_;
    CKeyframeModel* model_ = nullptr;  // the manager's
};

// The sweep that finds the disc's centre turns the real head part, so the build has to set that
// part's key back. The edge points lie in the blade part's own axes, where x is the span: 0.5 ft
// at the hub end and 16.5 at the tip.
TEST_F(ZylrotorDisc, TheDiscBuildsFromEachBladeInTheSweptPlane) {
    auto rotor = mainRotor();
    ASSERT_EQ(rotor->discBuilt, 1);
    EXPECT_EQ(rotor->boundsDone, 1);
    ASSERT_EQ(rotor->bladeModelCount, 2);
    EXPECT_EQ(rotor->discIndices.size(), 2u * 36u) << "72 / 2 quads a blade model";
    EXPECT_TRUE(rotor->discAxis == 1 || rotor->discAxis == 4) << "the disc is normal to body y: " << rotor->discAxis;
    EXPECT_NEAR(rotor->discCentre.x, 0.0, 0.05);
    EXPECT_NEAR(rotor->discCentre.z, 0.0, 0.05);
    EXPECT_NEAR(rotor->discCentre.y, 6.5, 0.5);
    for (int m = 0; m < 2; ++m) {
        // In the blade's own axes along its span: the hub end inside, the tip outside.
        EXPECT_EQ(rotor->innerEdges[m].axis, 0);
        EXPECT_NEAR(std::fabs(rotor->innerEdges[m].position.x), 0.5, 1e-4) << m;
        EXPECT_NEAR(std::fabs(rotor->outerEdges[m].position.x), 16.5, 1e-4) << m;
        EXPECT_LE(std::fabs(rotor->innerEdges[m].position.z), 0.42 / 3.0 + 1e-4) << "within the middle third";
        EXPECT_EQ(rotor->innerEdges[m].alpha, 1.0f);
        EXPECT_EQ(rotor->outerEdges[m].alpha, 0.09f) << "one segment fades the whole blade, not below 0.09";
    }
    float visibility = 0.0f, key = 0.0f;
    manager_.getPartState("MainRotorHead", visibility, key, makeTag("comp"));
    EXPECT_EQ(key, rotor->prtR->keyValue()) << "the head is keyed back after the sweep";

    // Each of these lacks something the disc needs: a blade part, a part the model knows, or a
    // model. The answer is false and no fatal report.
    auto bare = flatBladeRotor("<prtR>\nMainRotorHead\n");
    bare->bindModel(&manager_);
    EXPECT_FALSE(bare->buildBlurDisc()) << "no blades";
    auto unknown = flatBladeRotor("<prtB>\nNoSuchBlade\n");
    unknown->bindModel(&manager_);
    EXPECT_FALSE(unknown->buildBlurDisc());
    auto unbound = flatBladeRotor("<prtB>\nMainBlade1\n");
    EXPECT_FALSE(unbound->buildBlurDisc()) << "no model manager";
}

// With the disc the blades fade as they blur and vanish once blurred; the head turns at the
// first blur rate, then the second.
TEST_F(ZylrotorDisc, BladesFadeIntoTheDiscAsTheyBlur) {
    // 150 rpm is 900 degrees a second, or 150 for each of the 6 eye samples. The fade is 1 - 150 /
    // 270 x 0.5 = 0.72. That line would still leave the blades half visible at 270, but at full
    // blur they drop to 0 and the band takes over.
    struct SFadeCase {
        double rpm;
        double apparentStep, fade, headTurn;
    };
    // 0.05 s a frame, 6 eye samples a second: 300 rpm is 300 degrees a sample, held at 270.
    const SFadeCase cases[] = {
        {0.0, 0.0, 1.0, 0.0},
        {150.0, 150.0, 1.0 - 150.0 / 270.0 * 0.5, 0.025},
        {300.0, 270.0, 0.0, 0.05},
    };
    for (const SFadeCase& c : cases) {
        auto rotor = mainRotor();
        const float azimuth = rotor->azimuth, head = rotor->irot;
        turn(*rotor, c.rpm, 0.05f);
        EXPECT_NEAR(rotor->apparentStep, c.apparentStep, 1e-3) << c.rpm;
        EXPECT_NEAR(rotor->prtB->getPart(1)->visibility, c.fade, 1e-5) << c.rpm;
        EXPECT_NEAR(rotor->irot - head, c.headTurn, 1e-6) << c.rpm;
        if (c.rpm == 0.0) {
            EXPECT_EQ(rotor->azimuth, azimuth);
        }
        // Hide mode 16: the model shows the solid blade only while wholly visible.
        float visibility = -1.0f, key = 0.0f;
        // At a fade of 0.72 the model leaves the blade out altogether; the draw callback then
        // draws it translucent.
        manager_.getPartState("MainBlade1", visibility, key, makeTag("comp"));
        EXPECT_EQ(visibility, c.fade >= 1.0 ? 1.0f : 0.0f) << c.rpm;
    }
}

// The pipeline as the disc draws through it.
class RecordingDisc : public CPropDrawServices {
public:
    void setZBufferMode(int mode) override { zMode = mode; }
    void setAlpha(float a) override { alphaNow = a; }
    void enableBlending() override { blending = true; }
    void disableBlending() override { blending = false; }
    void setDestBlend(int mode) override { destBlend = mode; }
    void popMatrix() override { --depth; }
    bool isDrawnVehicleModel(const CModelManager*) override { return drawn; }
    EDiscModelView modelView(const CModelManager*, SXform&) override { return view; }
    void pushTransform(const SXform&) override { ++depth, ++pushes; }
    // Getters return what was last set, so drawing code that saves a value and puts it back works
    // as it would on a real pipeline, and a test can compare the state before and after.
    float alpha() override { return alphaNow; }
    int zBufferMode() override { return zMode; }
    float ambientLevel() override { return ambient; }
    void useModelTexture(const CSimpleModel&) override {}
    void drawModel(CSimpleModel&, const SXform&) override { modelAlphas.push_back(alphaNow); }
    // The pipeline state is checked at the moment of the draw, since it is put back afterwards.
    // Indices count from the first corner of their own batch, so each must lie below count. The
    // corners are copied because the caller may reuse its buffer.
    void drawLitIndexedList(const SDiscLitVertex* corners, int count, const std::uint16_t* indices,
                            int triangles) override {
        EXPECT_TRUE(blending);
        EXPECT_EQ(zMode, 0x40);
        EXPECT_EQ(destBlend, 0);
        batches.push_back(count);
        for (int i = 0; i < triangles * 3; ++i) EXPECT_LT(indices[i], count);
        lit.insert(lit.end(), corners, corners + count);
    }

    bool drawn = true;
    EDiscModelView view = EDiscModelView::kOwnTransform;
    float ambient = 1.0f;
    float alphaNow = 255.0f;
    // The blend mode starts at -1, so drawing without setting it fails the check for 0. A depth of
    // 0 at the end means that pushes and pops match.
    int zMode = 0, destBlend = -1, depth = 0, pushes = 0;
    bool blending = false;
    std::vector<int> batches;
    std::vector<SDiscLitVertex> lit;
    std::vector<float> modelAlphas;
};

// The band of each blade: quads in the disc's plane from the hub end to the tip, 135 degrees
// of sweep centred on the blade at full blur, alpha falling to the tip, grey of the ambient
// level doubled below half.
TEST_F(ZylrotorDisc, TheBlurredBandSweepsEachBladeInTheDiscPlane) {
    RecordingDisc recording;
    const ScopedSeam<CPropDrawServices> services(setPropDrawServices, &recording);
    // Below half the ambient level is doubled: 0.4 gives 0.8 x 255 = 204. From half up it is used
    // as it is: 0.6 x 255 = 153. So the darker scene draws the brighter band.
    struct SBandCase {
        float ambient;
        std::uint32_t grey;
    };
    for (const SBandCase& c : {SBandCase{0.4f, 204u}, SBandCase{0.6f, 153u}}) {
        recording.ambient = c.ambient;
        recording.lit.clear();
        auto rotor = mainRotor();
        turn(*rotor, 300.0, 0.05f);
        CRotor::drawCallback(rotor.get());
        // Two blade models of 36 quads with 4 corners each, 288 in all.
        ASSERT_EQ(recording.lit.size(), 2u * 36u * 4u);
        for (const SDiscLitVertex& v : recording.lit) {
            EXPECT_EQ(v.colour & 0xFFFFFFu, c.grey << 16 | c.grey << 8 | c.grey);
            EXPECT_NEAR(v.y, 6.5, 0.5) << "in the plane the blades sweep";
            const double r = std::hypot(v.x, v.z);
            EXPECT_TRUE(std::fabs(r - 0.5) < 0.05 || std::fabs(r - 16.5) < 0.05) << r;
            // The top byte is alpha. At the tip 255 x 0.09 = 22.95 is cut to 22, not rounded.
            EXPECT_EQ(v.colour >> 24, r < 1.0 ? 255u : static_cast<std::uint32_t>(255.0f * 0.09f));
        }
        // The first blade's band: its outer corners turn 36 x 3.75 degrees about the blade.
        const SDiscLitVertex& first = recording.lit[1];
        // Corners 1 and 2 of a quad are the outer ones, so corner 1 of the first quad and corner 2
        // of the last, number 142, are the two ends of the band. Both lie 16.5 ft out, so their
        // dot product over that length squared is the cosine of the sweep.
        const SDiscLitVertex& last = recording.lit[35 * 4 + 2];
        const double span = std::acos((first.x * last.x + first.z * last.z) / (16.5 * 16.5)) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(span, 135.0, 0.5);
    }
    // The recorder still holds the batches of the cases above.
    recording.batches.clear();
    auto slow = mainRotor();
    turn(*slow, 10.0, 0.05f);  // 10 degrees an eye sample: no band
    slow->drawBlurDisc();
    EXPECT_TRUE(recording.batches.empty());
}

// Batches stay within 1000 corners: each blade model's band goes whole into one.
TEST_F(ZylrotorDisc, BandsGoOutInBatchesOfAtMostAThousandCorners) {
    // Three bands of 288 corners make 864. A fourth would reach 1152, so it starts a batch of its
    // own instead of being split.
    RecordingDisc recording;
    const ScopedSeam<CPropDrawServices> services(setPropDrawServices, &recording);
    // One blade: 72 quads, 288 corners a blade model; four listed blade models.
    auto rotor = mainRotor("<blad>\n1\n<prtB>\nMainBlade1\n<prtB>\nMainBlade2\n");
    ASSERT_EQ(rotor->bladeModelCount, 4);
    turn(*rotor, 300.0, 0.05f);
    rotor->drawBlurDisc();
    EXPECT_EQ(recording.batches, (std::vector<int>{864, 288}));
}

// The callback draws only the vehicle being drawn, in its own transform or through the view's;
// the solid blades are drawn translucent while they fade, the pipeline's alpha kept.
TEST_F(ZylrotorDisc, TheCallbackDrawsTheFadingBladesAndTheBandAsTheModelIsDrawn) {
    RecordingDisc recording;
    const ScopedSeam<CPropDrawServices> services(setPropDrawServices, &recording);
    // pushes counts the transforms set by the callback, models the solid blades it draws itself,
    // and band tells whether any quads went out.
    struct SCallbackCase {
        bool drawn;
        EDiscModelView view;
        double rpm;
        int pushes;
        std::size_t models;
        bool band;
    };
    const SCallbackCase cases[] = {
        {false, EDiscModelView::kOwnTransform, 300.0, 0, 0, false}, {true, EDiscModelView::kHidden, 300.0, 0, 0, false},
        {true, EDiscModelView::kOwnTransform, 300.0, 0, 0, true},  // blurred: no solid blades
        {true, EDiscModelView::kOwnTransform, 150.0, 0, 2, true},  // fading
        {true, EDiscModelView::kOwnTransform, 0.0, 0, 0, false},   // solid: the model shows them
        {true, EDiscModelView::kViewTransform, 0.0, 1, 2, false},  // drawn by the disc itself
        {true, EDiscModelView::kViewTransform, 300.0, 1, 0, true},
    };
    for (const SCallbackCase& c : cases) {
        // Assigning a fresh recorder keeps the object's address, so the installed pointer stays
        // valid.
        recording = RecordingDisc();
        recording.drawn = c.drawn;
        recording.view = c.view;
        // Both values differ from the recorder's defaults, so the checks at the end can tell a
        // restored state from one that was reset.
        recording.alphaNow = 200.0f;
        recording.zMode = 0xC0;
        auto rotor = mainRotor();
        turn(*rotor, c.rpm, 0.05f);
        // The model draws its callbacks even with its exterior left out.
        model_->suppressExterior(1);
        // Drawing goes through the model, not straight to drawCallback, so the rotor's
        // registration with the model is covered as well.
        model_->draw();
        EXPECT_EQ(recording.pushes, c.pushes) << c.rpm;
        EXPECT_EQ(recording.depth, 0) << "balanced";
        EXPECT_EQ(recording.modelAlphas.size(), c.models) << c.rpm;
        // At 150 rpm the blades are drawn at 255 x 0.72, about 184; at rest, drawn through the
        // view's transform, at the full 255.
        for (float a : recording.modelAlphas) EXPECT_NEAR(a, 255.0f * rotor->prtB->getPart(1)->visibility, 1e-3);
        EXPECT_EQ(recording.alphaNow, 200.0f) << "the previous alpha comes back";
        EXPECT_EQ(recording.zMode, 0xC0) << "and the depth mode";
        EXPECT_EQ(!recording.lit.empty(), c.band) << c.rpm;
    }
    // Gone rotors leave the model's callbacks.
    recording = RecordingDisc();
    { auto rotor = mainRotor(); }
    // The rotor above is destroyed as soon as it is made. A callback left on the model would now
    // be called with a deleted rotor.
    model_->suppressExterior(1);
    model_->draw();
    EXPECT_TRUE(recording.lit.empty() && recording.modelAlphas.empty());
}

}  // namespace
