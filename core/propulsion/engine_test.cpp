/*
 * Exercises engines from outside: a test builds a CEngine or CPlaneEngine, usually feeds it a
 * short text description, sets a few members and compares what the engine then reports. Text goes
 * in through readFromText and comes back through writeToText, where "levl" and "hist" select the
 * saved state and the history instead of the description. Surroundings come from a fake vehicle
 * and a hand-set fuel tap. Tests that depend on process-wide state, such as the fuel switches, the
 * random seed or the current folder, set it themselves first.
 */
#include "core/propulsion/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/base/testing/streamtext.h"
#include "core/math/simutil.h"
#include "core/models/modelmanager.h"
#include "core/propulsion/pistonengine.h"
#include "core/propulsion/propeller.h"
#include "core/propulsion/testing/fakevehicle.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/testing/effect_list.h"
#include "core/weather/contrail.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_value.h"

namespace {

// Fuel source whose answers a test sets directly. It starts with fuel present and grade 0, and
// drawn adds up flow times dt, so a flow of 2.0 for 0.5 s adds 1.0.
class Tap : public CEngineFuelTap {
public:
    bool hasFuel() const override { return fuel; }
    std::int32_t fuelGrade() const override { return grade; }
    void setFuelFlow(double flow, double dt) override { drawn += flow * dt; }
    bool fuel = true;
    std::int32_t grade = 0;
    double drawn = 0.0;
};

TEST(Engine, ANewEngineStartsOffWithItsDefaults) {
    CEngine e("engX");
    EXPECT_EQ(e.getStatus(), CEngine::OFF);
    EXPECT_STREQ(e.printStateLine(), "OFF");
    EXPECT_EQ(e.getThrottle(), 0.0f);
    EXPECT_EQ(e.controlMode, 1);
    EXPECT_EQ(e.critical, 1);
    EXPECT_EQ(e.extinguisherArmed, 1);
    EXPECT_EQ(e.betaActive, 1);
    EXPECT_FLOAT_EQ(e.getContrailTemperature(), -40.0f);
    EXPECT_FLOAT_EQ(CPlaneEngine().pxl, 10.0f);
}

TEST(Engine, ThrottleRunningFractionsAndRpmFactors) {
    CEngine e("engX");
    e.setThrottle(1.7f);
    EXPECT_EQ(e.getThrottle(), 1.0f);
    e.setThrottle(-0.2f);
    EXPECT_EQ(e.getThrottle(), 0.0f);
    e.idleRpm = 600;
    e.maxRpm = 2700;
    // Half way between idle and maximum is 600 + 0.5 * (2700 - 600) = 1650. A fraction of zero
    // gives OFF, yet the speed goes to idle and not to 0.
    EXPECT_EQ(e.setRunningAt(0.5f), CEngine::RUNNING);
    EXPECT_FLOAT_EQ(e.getRpm(), 1650.0f);
    EXPECT_EQ(e.setRunningAt(0.0f), CEngine::OFF);
    EXPECT_FLOAT_EQ(e.getRpm(), 600.0f);
    // The factor is 1 at idle and 2 at maximum speed, and it stays at 1 when the engine turns
    // slower than idle.
    EXPECT_DOUBLE_EQ(e.getRpmFactor(), 1.0);
    e.rpm = 2700;
    EXPECT_DOUBLE_EQ(e.getRpmFactor(), 2.0);
    e.rpm = 300;
    EXPECT_DOUBLE_EQ(e.getRpmFactor(), 1.0);
    float f = 0.0f;
    EXPECT_TRUE(e.getRpmFraction(f));
    // The fraction is measured against idle speed and is not clamped: (300 - 600) / 600 = -0.5. An
    // idle speed of 0 leaves nothing to divide by, so the call then returns false.
    EXPECT_FLOAT_EQ(f, -0.5f);
    e.idleRpm = 0;
    EXPECT_FALSE(e.getRpmFraction(f));
}

TEST(Engine, GovernorModeWordsAreExact) {
    // The lower-case word leaves the mode at 0, so the match is case-sensitive.
    const std::pair<const char*, int> cases[] = {{"FUELFLOW", 1}, {"fuelflow", 0}, {"EPR", 7}, {"N1", 2}};
    for (const auto& [word, mode] : cases) {
        CEngine e("engX");
        readFromText(e, std::string("<bgno>\n<gvMd>\n") + word + "\n<endo>\n");
        EXPECT_EQ(e.getGovernorMode(), mode) << word;
    }
}

TEST(Engine, StoppedEngineDragsBackward) {
    FakeEngineVehicle v;
    v.velocity = SVector{0, 0, 100};
    CEngine e("engX");
    e.setVehicle(&v);
    e.outDrag = 2.0f;
    e.bodyPosition = SVector{3, 0, 0};
    SVector f, m;
    EXPECT_TRUE(e.getEngineOutDrag(f, m));
    // 0.5 * 0.002377 * 100 * 100 * outDrag 2.0 = 23.77, directed against forward z.
    EXPECT_NEAR(f.z, -23.77, 1e-9);
    EXPECT_NEAR(m.y, 3 * 23.77, 1e-9);  // r x F with r to the right and F rearward
    e.status = CEngine::RUNNING;
    EXPECT_FALSE(e.getEngineOutDrag(f, m));
}

TEST(Engine, FuelGradesDecideWhetherTheTapFeedsTheEngine) {
    // Both switches are pinned to 0 so that the grade comparison takes place whatever value they
    // held before.
    const ScopedValue<int> grades(ignoreFuelGrade, 0), damage(ignoreEngineDamage, 0);
    CEngine e("engX");
    Tap tap;
    tap.grade = parseFuelGrade("JET_A");
    e.attachFuelTap(&tap);
    EXPECT_TRUE(e.hasFuel());  // no fuel data: any grade
    readFromText(e, "<bgno>\n<fuel>\n<bgno>\n<data>\n<bgno>\n<grad>\nAVGAS_100LL\n<endo>\n<endo>\n<endo>\n");
    EXPECT_FALSE(e.hasFuel());
    tap.grade = parseFuelGrade("AVGAS_100LL");
    EXPECT_TRUE(e.hasFuel());
    tap.fuel = false;
    EXPECT_FALSE(e.hasFuel());
    // assumeFuel is used up by one query: the next call says yes although the tap is empty, and
    // the call after that says no again.
    e.assumeFuel = 1;
    EXPECT_TRUE(e.hasFuel());
    EXPECT_FALSE(e.hasFuel());
}

TEST(Engine, SavedStateWritesN1AndReadsGovernorsIntoTheDescribedOnes) {
    CEngine e("engX");
    readFromText(e,
                 "<bgno>\n<gvMd>\nN1\n<n1Gv>\n<bgno>\n<gain>\n3\n1\n<mxff>\n900\n950\n"
                 "<tblT>\n<bgno>\n<fmt1>\n0 10\n1 90\n<endf>\n<endo>\n<endo>\n<endo>\n");
    e.rpm = 1234.5f;
    e.throttle = 0.75f;
    e.status = CEngine::RUNNING;
    e.governor(CEngine::N1)->flow = 321.0;
    const std::string saved = writeToText(e, "levl");
    EXPECT_NE(saved.find("\t<gvMd> -- Govenor Mode --\n\tN1\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<n1Gv> -- N1 Fuelflow Govenor Entry --"), std::string::npos);
    EXPECT_EQ(saved.find("<sttr>"), std::string::npos);

    // The address is kept to show that reading a saved state refills the described governor and
    // does not put a new one in its place.
    CFuelGovernor* described = e.governor(CEngine::N1);
    // Speed and flow are cleared so that the values checked below must come from the saved text.
    e.rpm = 0.0f;
    e.governor(CEngine::N1)->flow = 0.0;
    readFromText(e, saved, "levl");
    EXPECT_FLOAT_EQ(e.rpm, 1234.5f);
    EXPECT_FLOAT_EQ(e.throttle, 0.75f);
    EXPECT_EQ(e.status, CEngine::RUNNING);
    ASSERT_EQ(e.governor(CEngine::N1), described);
    EXPECT_DOUBLE_EQ(described->flow, 321.0);
    EXPECT_DOUBLE_EQ(described->proportionalGain, 3.0);  // the description's gains and limits stay
    EXPECT_DOUBLE_EQ(described->maxFlow, 900.0);
    EXPECT_NE(described->throttleTable, nullptr);
}

TEST(Engine, IgnitersAndFlagsWithTheirBits) {
    CEngine e("engX");
    e.setIgniter(2, 1);
    EXPECT_EQ(e.igniters, 2);
    EXPECT_EQ(e.getIgniter(2), 1);
    EXPECT_EQ(e.getIgniter(1), 0);
    // The stored value is 2, and 2 & 3 is not zero, yet asking for 3 gives 0: a partial match of
    // the bits does not count.
    EXPECT_EQ(e.getIgniter(3), 0);
    readFromText(e, "<bgno>\n<igni>\n<fire>\n<ignr>\n3\n<purp>\nPOWER\n<cmod>\nexternal\n<endo>\n");
    EXPECT_EQ(e.ignitionOn, 1);
    EXPECT_EQ(e.fireEnabled, 1);
    EXPECT_EQ(e.igniters, 3);
    EXPECT_EQ(e.purpose, CEngine::POWER);
    EXPECT_EQ(e.controlMode, 1);
}

TEST(Engine, DescriptionFileNamesStayInsideTheProgramFolder) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    folder.write("world/inside.ngn", "<bgno>\n<irpm>\n650\n<endo>\n");
    // This file lies one level above the world folder. If the "..\" name below were followed, idle
    // speed would become 999 instead of staying 0.
    folder.write("outside.ngn", "<bgno>\n<irpm>\n999\n<endo>\n");
    folder.write("world/self.ngn", "<bgno>\n<ngnf>\nself.ngn\n<mrpm>\n2500\n<endo>\n");
    CEngine e("engX");
    readFromText(e, "<bgno>\n<ngnf>\n..\\outside.ngn\n<file>\n/tmp/outside.ngn\n<endo>\n");
    EXPECT_FLOAT_EQ(e.idleRpm, 0.0f);
    // The upper-case name must still find inside.ngn, which supplies the idle speed; self.ngn
    // supplies the maximum.
    readFromText(e, "<bgno>\n<ngnf>\nINSIDE.ngn\n<ngnf>\nself.ngn\n<endo>\n");
    EXPECT_FLOAT_EQ(e.idleRpm, 650.0f);
    EXPECT_FLOAT_EQ(e.maxRpm, 2500.0f);  // a file naming itself is read a bounded number of times
}

TEST(Engine, CloneCopiesOwnedPartsDeeply) {
    CPlaneEngine e;
    readFromText(e,
                 "<bgno>\n<ffGv>\n<bgno>\n<gain>\n2\n0\n<endo>\n<prop>\n<bgno>\n<blad>\n3\n<endo>\n"
                 "<hpaf>\n<bgno>\n<fmt1>\n0 0\n1 100\n<endf>\n<endo>\n<endo>\n");
    std::unique_ptr<CEngine> copy(e.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->governor(CEngine::FUELFLOW), e.governor(CEngine::FUELFLOW));
    EXPECT_DOUBLE_EQ(copy->governor(CEngine::FUELFLOW)->proportionalGain, 2.0);
    ASSERT_NE(copy->getPropeller(), nullptr);
    EXPECT_EQ(copy->getPropeller()->blades, 3);
    // The cast succeeds only if clone() kept the concrete type, so the copy was not cut down to a
    // plain CEngine.
    auto* piston = dynamic_cast<CPlaneEngine*>(copy.get());
    ASSERT_NE(piston, nullptr);
    EXPECT_NE(piston->bhpAirflowTable, e.bhpAirflowTable);
}

}  // namespace

namespace {

class KeyframedModels : public CModelManager {
public:
    bool isKeyframed() const override { return true; }
};

// Wear is raised from none to complete and the failure rate is counted over 4000 checks. The
// standard error is about 0.003 for the fresh engine and 0.008 for the worn one, so both
// tolerances lie more than four errors wide; the fixed seed makes the run repeatable.
TEST(Engine, RandomIgnitionFailureGrowsWithWear) {
    ScopedFlightEvents events;
    platform::seedRandom(12345);
    double failures[2] = {0, 0};
    const int checks = 4000;
    for (int worn = 0; worn < 2; ++worn) {
        CEngine e("engX");
        // A timer of 0 left out of a period of 100 is full wear, while an engine without a damage
        // record has none.
        readFromText(e, worn ? "<bgno>\n<dmge>\n<bgno>\n<perd>\n100\n<timr>\n0\n<endo>\n<endo>\n" : "<bgno>\n<endo>\n");
        e.setTimeStep(301.0f);  // one check per call
        for (int i = 0; i < checks; ++i) {
            // A failure switches the ignition off, so it must be switched on again before the next
            // check.
            e.ignitionOn = 1;
            e.checkRandomIgnitionFailure();
            if (!e.ignitionOn) ++failures[worn];
        }
    }
    EXPECT_NEAR(failures[0] / checks, 0.5 / 11.0, 0.015);
    EXPECT_NEAR(failures[1] / checks, 0.5, 0.04);
    ASSERT_FALSE(events.kept().empty());
    EXPECT_STREQ(events.kept()[0]->text.text(), "Random Ignition Failure");
    EXPECT_EQ(events.kept()[0]->flags, 2);
    EXPECT_EQ(events.kept()[0]->countdown, 5 << 16);  // shown for 5 s
}

TEST(Engine, HistoryWritesTheEngineAndARatedPropellersWear) {
    CEngine e("engX");
    readFromText(e,
                 "<bgno>\n<dmge>\n<bgno>\n<perd>\n2000\n<timr>\n1500\n<endo>\n"
                 "<prop>\n<bgno>\n<dmge>\n<bgno>\n<perd>\n1000\n<endo>\n<endo>\n<endo>\n");
    const std::string history = writeToText(e, "hist");
    EXPECT_NE(history.find("<dmge> -- Engine Damage --"), std::string::npos) << history;
    EXPECT_NE(history.find("<prop> -- Propeller Entry --"), std::string::npos);
    EXPECT_NE(history.find("<dmge> -- Prop Damage --"), std::string::npos);
    EXPECT_EQ(history.find("drpm"), std::string::npos);
    // Damage is the used share of the period: 1 - 1500 / 2000 = 0.25.
    EXPECT_NEAR(e.getDamage(), 0.25, 1e-6);
    e.repairDamage();
    EXPECT_DOUBLE_EQ(e.getDamage(), 0.0);
    // In "sveh" mode the engine writes an empty object, although it still has a wear record and a
    // propeller.
    EXPECT_EQ(writeToText(e, "sveh"),
              "<bgno> ========== BEGIN OBJECT ==========\n<endo> ========== END OBJECT ==========\n");
}

TEST(Engine, GovernorEngagedAndRangeReachTheModesGovernor) {
    CEngine e("engX");
    // Engaging and range act on the governor of the current mode, so the text has to choose
    // FUELFLOW and also create that governor.
    readFromText(e, "<bgno>\n<gvMd>\nFUELFLOW\n<ffGv>\n<bgno>\n<endo>\n<endo>\n");
    e.setGovernorEngaged(1);
    EXPECT_EQ(e.governor(CEngine::FUELFLOW)->reserve, 1);
    e.setGovernorRange(1);
    EXPECT_STREQ(e.governor(CEngine::FUELFLOW)->idleSchedule, "_HI_");
    e.setGovernorRange(0);
    EXPECT_STREQ(e.governor(CEngine::FUELFLOW)->idleSchedule, "_LO_");
}

TEST(Engine, RunningInColdAirLeavesAContrail) {
    KeyframedModels models;
    FakeEngineVehicle v;
    v.modelManager = &models;
    // At this height the air is colder than the default contrail temperature of -40; at height 0,
    // used further down, it is warmer.
    v.air.setAltitude(40000.0);
    CEngine e("engX");
    readFromText(e, "<bgno>\n<conE>\n1\n<endo>\n");
    e.setVehicle(&v);
    e.prepare();
    ASSERT_NE(e.getContrail(), nullptr);
    e.setTimeStep(0.1f);
    e.postUpdate();
    EXPECT_EQ(e.getContrail()->liveSegments(), 0);  // not running
    e.status = CEngine::RUNNING;
    e.postUpdate();
    e.postUpdate();
    ASSERT_EQ(e.getContrail()->liveSegments(), 2);
    // A segment ages by 1.5 in each 0.1 s step. The newest has been through one step and the one
    // behind it through two, hence 3.0.
    EXPECT_FLOAT_EQ(e.getContrail()->newest()->age, 1.5f) << "laid down, then aged by the step";
    EXPECT_FLOAT_EQ(e.getContrail()->newest()->next->age, 3.0f);
    v.air.setAltitude(0.0);
    e.postUpdate();
    EXPECT_EQ(e.getContrail()->liveSegments(), 2);  // too warm
    EXPECT_FLOAT_EQ(e.getContrail()->newest()->age, 3.0f) << "still aging";

    // The draw hook lists the trail on the display list at its newest segment.
    CRecordingEffectList list;
    e.registerDraw(list);
    ASSERT_EQ(list.objects.size(), 1u);
    EXPECT_EQ(list.objects[0].value, 128);

    // A copied engine's trail is its own: the original's dying leaves it whole.
    CEngine copy("engX");
    copy.copyFrom(e);
    ASSERT_NE(copy.getContrail(), nullptr);
    ASSERT_NE(copy.getContrail(), e.getContrail());
    e.getContrail()->clear();
    EXPECT_EQ(copy.getContrail()->liveSegments(), 2);
    const CContrail::SSegment* head = copy.getContrail()->newest();
    // The copied links must point into the copy's own segment array. Links taken over unchanged
    // would still lead into the original's.
    EXPECT_GE(head, copy.getContrail()->segmentAt(0));
    EXPECT_LE(head->next, copy.getContrail()->segmentAt(CContrail::kSegments - 1));
}

TEST(Engine, AStoppedUnfeatheredPropellerWindmills) {
    FakeEngineVehicle v;
    v.velocity = SVector{0, 0, 100};
    CEngine e("engX");
    readFromText(e, "<bgno>\n<unfD>\n0.1\n<prop>\n<bgno>\n<diam>\n6\n<endo>\n<endo>\n");
    e.setVehicle(&v);
    e.prepare();
    SVector f, m;
    ASSERT_TRUE(e.getWindmillDrag(f, m));
    // Drag is 0.5 * density * speed squared * unfD * 2 * pi * radius, with half the diameter of 6
    // as radius: about -22.4. Feathering the propeller ends it.
    const double expected = -0.5 * 0.002377 * 10000.0 * 0.1 * 2.0 * 3.14159265358979 * 3.0;
    EXPECT_NEAR(f.z, expected, std::fabs(expected) * 1e-6);  // the drag area is single precision
    e.setFeather(1);
    EXPECT_FALSE(e.getWindmillDrag(f, m));
}

}  // namespace
