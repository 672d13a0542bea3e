/*
 * Builds rotor managers from short text descriptions, prepares and steps them, and checks speeds,
 * loads, names, saved state, cloning and control binding against figures worked out by hand. The
 * fixture's readTwo() reads two rotors and then prepares them; that order matters, since
 * preparation works out its figures from the rotors already read. Torque is added before update(),
 * which turns it into shaft speed, passes that speed to the rotors through their gears and clears
 * the sum. A separate case loads a helicopter's rotor file and checks that its lift is near the
 * expected figure.
 */
#include "core/propulsion/rotormanager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/input/mixer.h"
#include "core/math/simutil.h"
#include "core/object/alerthook.h"
#include "core/propulsion/rotor.h"
#include "support/testing/fatal_testing.h"
#include "core/object/testing/object_world.h"

namespace {


// Rows are pairs of x and y: lift goes from -5 at -1 to 5 at 1, and drag is 0.02 at both ends.
const char* const kManagerTables =
    "<lift>\n<bgno>\n<fmt1>\n-1 -5\n1 5\n<endf>\n<endo>\n"
    "<drag>\n<bgno>\n<fmt1>\n-1 0.02\n1 0.02\n<endf>\n<endo>\n";

// The line argument is what follows the entry's tag: "rotr Main" names the rotor, a bare "rotr"
// leaves it nameless. One entry is returned, so the caller adds the tags that open and close the
// manager's own body.
std::string rotorEntry(const char* line, float inertia, float gear) {
    return std::string("<rotr>\n") + line + "\n<bgno>\n<inrt>\n" + std::to_string(inertia) + "\n<gear>\n" +
           std::to_string(gear) + "\n<diam>\n10\n<cord>\n1\n<mnbp>\n5\n<mxbp>\n5\n<facT>\n1\n<facQ>\n1\n" +
           kManagerTables + "<endo>\n";
}

// Held at namespace scope because the alert hook is a plain function that receives only the text
// and cannot carry a list of its own.
std::vector<std::string> managerAlerts;
void recordManagerAlert(const char* text) { managerAlerts.emplace_back(text); }

// Puts the recorder in for one scope and restores the former hook at the end. Copying is disabled
// because a second destructor would restore the hook again at the wrong moment.
class ScopedRotorAlerts {
public:
    ScopedRotorAlerts() : previous_(useAlertFunction(recordManagerAlert)) { managerAlerts.clear(); }
    ~ScopedRotorAlerts() { useAlertFunction(previous_); }
    ScopedRotorAlerts(const ScopedRotorAlerts&) = delete;
    ScopedRotorAlerts& operator=(const ScopedRotorAlerts&) = delete;

private:
    AlertFunction previous_;
};

class RotorManagerTest : public ::testing::Test {
protected:
    // Two rotors of inertias 100 and 4 at gears 1 and 5, the second without a name.
    void readTwo() {
        readFromText(manager, "<bgno>\n<dRPM>\n400\n" + rotorEntry("rotr Main", 100, 1) + rotorEntry("rotr", 4, 5) +
                                  "<endo>\n");
        manager.prepare();
    }
    // Declared before the manager, so it is set up first and torn down last.
    ScopedFatalCatcher folder;  // the pitch sweep files land in a folder of the test's own
    CRotorManager manager;
};

TEST_F(RotorManagerTest, PreparationNamesSharesInertiaAndDesignSpeed) {
    readTwo();
    ASSERT_EQ(manager.getCount(), 2);
    EXPECT_STREQ(manager.getRotor(1)->name.text(), "Main");
    // A rotor read without a name gets its one-based number, padded to eight digits.
    EXPECT_STREQ(manager.getRotor(2)->name.text(), "00000002");
    // Inertia seen by the shaft is divided by the square of the gear: 100/1 + 4/25 = 100.16. The
    // inverse is kept.
    EXPECT_FLOAT_EQ(manager.inverseInertia, static_cast<float>(1.0 / 100.16));
    // Design speed is divided by the gear once: 400/5 = 80 rpm.
    EXPECT_FLOAT_EQ(manager.getRotor(2)->designRpm, 80.0f);
    EXPECT_TRUE(std::filesystem::exists("Rotor1.out"));
    EXPECT_TRUE(std::filesystem::exists("Rotor2.out"));
    // Rotor numbers start at 1, so both 0 and 3 lie outside a list of two and give null.
    EXPECT_EQ(manager.getRotor(0), nullptr);
    EXPECT_EQ(manager.getRotor(3), nullptr);
}

TEST_F(RotorManagerTest, EmptyManagerIsRefusedAtPreparation) {
    try {
        manager.prepare();
        // Reached only if prepare() returns; the fatal report is expected to arrive as an
        // exception instead.
        ADD_FAILURE() << "prepared without rotors";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "RotorManager: Calculated invalid system inertia");
    }
}

TEST_F(RotorManagerTest, EngineTorqueGoesThroughTheGearZeroBeingDirect) {
    struct Case {
        float gear;
        float added;
    };
    // With 500 going in, gear 0.1 adds 50 and gear 2 adds 1000, while gear 0 counts as no gear and
    // passes the 500 on unchanged.
    for (const Case c : {Case{0.1f, 50.0f}, Case{0.0f, 500.0f}, Case{2.0f, 1000.0f}}) {
        // A new manager for each case, because addTorque() accumulates and the previous case's
        // torque would still be in the sum.
        CRotorManager m;
        m.gear = c.gear;
        m.addTorque(500.0f);
        EXPECT_FLOAT_EQ(m.torqueSum, c.added) << c.gear;
    }
}

TEST_F(RotorManagerTest, UpdateIntegratesTheShaftAndDividesItThroughEachGear) {
    readTwo();
    manager.setAirDensity(0.001f);  // ignored while density effects are off
    EXPECT_FLOAT_EQ(manager.getRotor(1)->density, static_cast<float>(kRotorSeaLevelDensity));
    manager.setTimeStep(0.5f);
    // Chosen for round figures: 1001.6/100.16 gives an acceleration of 10, so half a second brings
    // the shaft to 5 rad/s and the second rotor, at gear 5, to 1.
    manager.addTorque(1001.6f);
    manager.update();  // the rotors stand still: no load
    EXPECT_NEAR(manager.systemSpeed, 1001.6 / 100.16 * 0.5, 1e-4);
    EXPECT_NEAR(manager.getRotor(2)->irps, manager.systemSpeed / 5.0f, 1e-6);
    // The sum must be empty after each step, or the same engine torque would be applied again in
    // the next one.
    EXPECT_EQ(manager.torqueSum, 0.0f);

    // Turning, each rotor loads the shaft with its torque over its gear.
    manager.update();
    const float load = manager.getRotor(1)->torque + manager.getRotor(2)->torque / 5.0f;
    EXPECT_GT(load, 0.0f);
    EXPECT_NEAR(manager.getLoadTorque(), load, 1e-4);

    // With nothing driving it the drag takes the shaft below zero: no limit.
    for (int i = 0; i < 200000 && manager.systemSpeed > 0.0f; ++i) manager.update();
    // A torque of 1000 on an inertia of 100.16 for half a second changes the speed by about 5, far
    // more than the 0.01 set below, so a single update has to cross zero.
    manager.getRotor(1)->qbrk = 1000.0f;
    manager.getRotor(1)->brake = 1.0f;
    manager.systemSpeed = 0.01f;
    manager.getRotor(1)->irps = 0.01f;
    manager.update();
    EXPECT_LT(manager.systemSpeed, 0.0f);
}

TEST_F(RotorManagerTest, DisabledManagerNeitherTurnsNorPushes) {
    readTwo();
    // Without this flag the torque below would give the shaft a speed of about 0.1 after one step.
    manager.disabled = 1;
    manager.setTimeStep(0.1f);
    manager.addTorque(100.0f);
    manager.update();
    EXPECT_EQ(manager.systemSpeed, 0.0f);
    EXPECT_EQ(manager.sumForces().length(), 0.0);
}

TEST_F(RotorManagerTest, SavedStateRoundTripsAndAnUnmatchedRotorIsSkipped) {
    readTwo();
    // 300 rpm as rad/s, about 31.4. The shaft speed is held in rad/s and compared in rpm further
    // down.
    manager.systemSpeed = static_cast<float>(300.0 * 2.0 * std::numbers::pi / 60.0);
    manager.getRotor(2)->irps = 6.0f;
    const std::string saved = writeToText(manager, "levl");
    EXPECT_NE(saved.find("-- Initial Rotor RPM --"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<nabl>"), std::string::npos);
    EXPECT_NE(saved.find("rotr 00000002"), std::string::npos);

    CRotorManager restored;
    // The description is read first, because a saved state only fills in rotors that are already
    // there. This manager is not prepared, yet the entry saved as 00000002 must still find the
    // nameless second rotor.
    readFromText(restored, "<bgno>\n" + rotorEntry("rotr Main", 100, 1) + rotorEntry("rotr", 4, 5) + "<endo>\n");
    readFromText(restored, saved, "levl");
    EXPECT_NEAR(restored.systemSpeed * 60.0 / (2.0 * std::numbers::pi), 300.0, 1e-3);
    EXPECT_FLOAT_EQ(restored.getRotor(2)->irps, 6.0f);

    ScopedRotorAlerts alerts;
    readFromText(restored,
                 "<bgno>\n<rotr>\nrotr Missing\n<bgno>\n<irps>\n9\n<endo>\n<rotr>\nrotr Main\n<bgno>\n<irps>\n7\n"
                 "<endo>\n<endo>\n",
                 "levl");
    // Exactly one alert: the entry for Missing raises it, the one for Main does not.
    ASSERT_EQ(managerAlerts.size(), 1u);
    EXPECT_EQ(managerAlerts[0], "Unable to match rotor\nSave Game Invalid");
    // The entries after the unmatched one are still read.
    EXPECT_FLOAT_EQ(restored.getRotor(1)->irps, 7.0f);
}

TEST_F(RotorManagerTest, CopyClonesRotorsAndTable) {
    // Two tables are given under the same tag; the later one replaces the earlier, so the y value
    // expected in the copy is 2.
    readFromText(manager, "<bgno>\n<maxQ>\n<bgno>\n<fmt1>\n0 1\n<endf>\n<endo>\n<maxQ>\n<bgno>\n<fmt1>\n0 2\n<endf>\n"
                          "<endo>\n" +
                              rotorEntry("rotr Main", 100, 1) + "<endo>\n");
    std::unique_ptr<CRotorManager> copy(manager.clone());
    ASSERT_EQ(copy->getCount(), 1);
    // The copy needs rotors and a table of its own, as a change to a shared one would show in both
    // managers.
    EXPECT_NE(copy->getRotor(1), manager.getRotor(1));
    ASSERT_NE(copy->maxQ, nullptr);
    EXPECT_NE(copy->maxQ, manager.maxQ);
    EXPECT_EQ(copy->maxQ->entry(1)->y, 2.0);
}

TEST_F(RotorManagerTest, ControlBindingRefusesAMissingMixerOrChannel) {
    readFromText(manager, "<bgno>\n<rotr>\nrotr A\n<bgno>\n<coll>\n<bgno>\n<chan>\nColl\n<endo>\n<endo>\n<endo>\n");
    CControlMixerManager mixer;
    readFromText(mixer, "<bgno>\n<chnl>\nOther\n<chnl>\nColl\n<endo>\n");
    manager.bindControlMixer(&mixer);
    // Channels are numbered from 1 in the order read: Other is 1, Coll is 2.
    EXPECT_EQ(manager.getRotor(1)->coll->channel, 2);
    struct Case {
        CControlMixerManager* mixer;
        const char* message;
    };
    CControlMixerManager empty;
    // The control was bound successfully above, but binding looks its channel up afresh, so a
    // missing or empty mixer is still refused.
    for (const Case c : {Case{nullptr, "RotorControl: No Control Mixer defined"},
                         Case{&empty, "RotorControl: Unknown channel name"}}) {
        ScopedFatalCatcher fatal;
        try {
            manager.bindControlMixer(c.mixer);
            ADD_FAILURE() << c.message;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(RotorManagerTest, DebugSumsAreWrittenForAnyIndexAndWearIsCounted) {
    readTwo();
    struct Panel : CDebugTextTarget {
        void appendText(const char* text) override {
            // Bare line breaks are dropped, which leaves one entry for each line of real text.
            if (std::string(text) != "\n") lines.emplace_back(text);
        }
        std::vector<std::string> lines;
    } panel;
    // Index 0 matches no rotor, yet the two lines with the sums are still written.
    manager.printDebugInfo(panel, 0);
    ASSERT_EQ(panel.lines.size(), 2u);
    EXPECT_EQ(panel.lines[0].rfind("Force : ", 0), 0u);
    // Each unworn rotor counts as 1, so two give 2.
    EXPECT_NEAR(manager.totalRemainingFraction(), 2.0, 1e-6);
    EXPECT_FALSE(manager.anyRotorWorn());
}

TEST(RotorFixture, LightHelicopterRotorsHoverNearTheirWeight) {
    ScopedFatalCatcher folder;
    std::filesystem::create_directories("world");
    // The rotor file is copied into the working folder because the stream below opens it by a
    // relative path.
    std::filesystem::copy_file(std::string(ZYL_SOURCE_DATA) + "/world/zylwasp.rtr", "world/zylwasp.rtr");
    CPodFileStream file("world", "zylwasp.rtr", "rb", "sveh", CStream::kTextMode);
    ASSERT_TRUE(file.isOpen());
    CRotorManager manager;
    manager.readFrom(file, 1);
    ASSERT_EQ(manager.getCount(), 2);
    manager.prepare();

    CControlMixerManager mixer;
    readFromText(mixer, "<bgno>\n<chnl>\nLatCyclic\n<chnl>\nLonCyclic\n<chnl>\nCollective\n<chnl>\nTailRotor\n"
                        "<chnl>\nLatCyclicTrim\n<chnl>\nLonCyclicTrim\n<chnl>\nCollectiveTrim\n<chnl>\nTailRotorTrim\n<endo>\n");
    manager.bindControlMixer(&mixer);
    for (const char* centred :
         {"LatCyclic", "LonCyclic", "TailRotor", "LatCyclicTrim", "LonCyclicTrim", "CollectiveTrim", "TailRotorTrim"})
        mixer.channels()[mixer.findChannel(centred) - 1]->normal = 0.5f;
    // findChannel() gives a number from 1 while channels() is indexed from 0, hence the
    // subtraction.
    mixer.channels()[mixer.findChannel("Collective") - 1]->normal = 0.3f;

    // At design speed, out of ground effect, a third of the collective holds about 2,500 lb.
    manager.systemSpeed = static_cast<float>(400.0 * 2.0 * std::numbers::pi / 60.0);
    manager.setTimeStep(0.01f);
    manager.setHeightAboveGround(500.0f);
    manager.setAirDensity(0.002f);
    manager.update();
    // No engine torque is added, so a load would slow the shaft; the speed is set again to let the
    // second update, whose results are checked, start from 400 rpm.
    manager.systemSpeed = static_cast<float>(400.0 * 2.0 * std::numbers::pi / 60.0);
    manager.update();
    EXPECT_NEAR(manager.getRotor(1)->getPercentRpm(), 100.0, 0.1);
    // Centred cyclics leave the main shaft up; the tail rotor pushes sideways.
    EXPECT_NEAR(manager.getRotor(1)->shaftAxis.y, 1.0, 1e-9);
    // Only the size is compared, so the tail rotor's axis may point to either side.
    EXPECT_NEAR(std::fabs(manager.getRotor(2)->shaftAxis.x), 1.0, 1e-9);
    EXPECT_NEAR(manager.sumForces().y, 2500.0, 125.0);
    // The tail rotor takes no power from the shaft in its simple form.
    EXPECT_EQ(manager.getRotor(2)->torque, 0.0f);
    EXPECT_GT(manager.getLoadTorque(), 0.0f);
}

// The rotor subsystem's view: the values of rotor n, zeros and no writes for a missing one.
TEST_F(RotorManagerTest, TheRotorsAreReadAndMovedByNumberForTheRotorSubsystem) {
    readTwo();
    CRotor* main = manager.getRotor(1);
    main->irps = 40.0f;
    main->designRpm = 400.0f;
    main->shaftAxis = SVector(0.0, 1.0, 0.0);
    // With the shaft axis along y, the normal force is the y part with its sign turned, -(-2) = 2,
    // and the tangential force is the length of the rest, the root of 9 + 16 = 5.
    main->force = SVector(3.0, -2.0, 4.0);
    main->bladeAoa = 0.2f;
    const CRotorManagerLink& link = manager;
    EXPECT_EQ(link.rotorCount(), 2);
    EXPECT_DOUBLE_EQ(link.rotorValue(1, CRotorManagerLink::kSpeed), 40.0);
    EXPECT_DOUBLE_EQ(link.rotorValue(1, CRotorManagerLink::kRatedRpm), 400.0);
    EXPECT_FLOAT_EQ(static_cast<float>(link.rotorValue(1, CRotorManagerLink::kBladeAngleOfAttack)), 0.2f);
    EXPECT_DOUBLE_EQ(link.rotorValue(1, CRotorManagerLink::kNormalForce), 2.0);
    EXPECT_DOUBLE_EQ(link.rotorValue(1, CRotorManagerLink::kTangentialForce), 5.0);
    EXPECT_DOUBLE_EQ(link.rotorValue(1, CRotorManagerLink::kBladePitch), 0.0);  // no collective
    EXPECT_DOUBLE_EQ(link.rotorValue(3, CRotorManagerLink::kSpeed), 0.0);
    manager.setRotorValue(1, CRotorManagerLink::kBrake, 0.5);
    manager.setRotorValue(1, CRotorManagerLink::kThrust, 900.0);
    manager.setRotorValue(1, CRotorManagerLink::kRatedRpm, 1.0);  // read only
    // There is no rotor 3, so this write must be dropped without touching the other two.
    manager.setRotorValue(3, CRotorManagerLink::kThrust, 1.0);
    EXPECT_FLOAT_EQ(main->brake, 0.5f);
    EXPECT_FLOAT_EQ(main->thrust, 900.0f);
    EXPECT_FLOAT_EQ(main->designRpm, 400.0f);
    manager.setRotorAxis(2, SVector(1.0, 0.0, 0.0));
    EXPECT_DOUBLE_EQ(manager.rotorAxis(2).x, 1.0);
    // A missing rotor reads as a zero axis, so callers cannot count on getting a unit vector.
    EXPECT_DOUBLE_EQ(manager.rotorAxis(9).x, 0.0);
    manager.setTimeStep(0.1f);
    manager.update();
    EXPECT_DOUBLE_EQ(link.summedTorque(), manager.getLoadTorque());
}

}  // namespace
