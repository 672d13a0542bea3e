/*
 * Checks aero elements and their managers by feeding them small tagged texts and comparing the
 * results with values worked out by hand. A linear airfoil makes lift equal to the angle in
 * radians, so an expected number can be read straight from the inputs. Element tests mostly follow
 * one path: read and prepare a manager, bind the mixer if movable surfaces matter, set the angle
 * of attack, compute coefficients, then look at the increments and sums. Manager tests run the
 * longer step from velocity through airflow and coefficients to forces. The sample wing fixture
 * does the same with a real description file copied into the working directory.
 */
#include "core/flight/wing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/flight/aeromanager.h"
#include "core/object/alerthook.h"
#include "support/testing/fatal_testing.h"
#include "core/object/testing/object_world.h"

namespace {

// Radians per degree; the elements work in radians while the test cases are written in degrees.
constexpr double kWingDeg = 3.1415926535898 / 180.0;

// The sample's mixer channels, each with a raw value (degrees) and a normalised one.
class FakeMixer : public CControlMixerLink {
public:
    // The normalised values start at 0.5, which is the neutral trim position: a trim surface there
    // adds no tilt.
    FakeMixer() {
        for (const char* n : {"Elevator", "ElevatorTrim", "LeftAileron", "RightAileron", "Rudder", "Flaps"})
            names.push_back(n);
        raw.assign(names.size(), 0.0f);
        normal.assign(names.size(), 0.5f);
    }
    // Indices count from 1 and -1 means unknown, as the link interface demands, so both readers
    // subtract 1 before indexing the vectors.
    int findChannel(const char* name) const override {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i + 1);
        return -1;
    }
    float rawValue(int c) const override { return raw[static_cast<std::size_t>(c - 1)]; }
    float value(int c) const override { return normal[static_cast<std::size_t>(c - 1)]; }
    // The name must be one of those listed in the constructor, because the index found is used
    // without a check.
    void set(const char* name, float rawValue, float normalValue) {
        const auto i = static_cast<std::size_t>(findChannel(name) - 1);
        raw[i] = rawValue;
        normal[i] = normalValue;
    }
    std::vector<std::string> names;
    std::vector<float> raw, normal;
};

// Lift and moment equal to the angle, drag a tenth of it.
const char* kLinearFoil =
    "<foil>\n<bgno>\n<name>\nlinear\n<lift>\n<bgno>\n<cof1>\n1\n<endo>\n<drag>\n<bgno>\n<cof1>\n0.1\n<endo>\n"
    "<mome>\n<bgno>\n<cof1>\n1\n<endo>\n<samx>\n0.3\n<samn>\n-0.3\n<endo>\n";

// The body is placed after airfoil, area and span, so a test adds only the tags it is about. With
// area 10, a force in the tests is q · 10 times the coefficient.
std::string sectionEntry(const std::string& name, const std::string& body) {
    return "<wing>\nwing " + name + "\n<bgno>\n<foil>\nlinear\n<area>\n10\n<span>\n5\n" + body + "<endo>\n";
}

// The airfoil precedes the sections that refer to it by name. No mixer is bound here, so tests of
// movable surfaces must bind one themselves before a deflection can count.
std::unique_ptr<CWingSectionManager> managerFrom(const std::string& body) {
    auto m = std::make_unique<CWingSectionManager>();
    readFromText(*m, "<bgno>\n" + std::string(kLinearFoil) + body + "<endo>\n");
    m->prepare();
    return m;
}

SVector airflowAt(double alpha, double speed) { return {0.0, -std::sin(alpha) * speed, std::cos(alpha) * speed}; }

// The linear airfoil makes the folding visible: 100° comes back as 180 - 100 = 80° of lift, and
// -100° as -80°. The moment has the same size with the opposite sign.
TEST(AeroElement, AnglesFoldBeyondNinetyDegreesAndTheMomentIsNegated) {
    auto m = managerFrom(sectionEntry("S", ""));
    CAeroBase* e = m->item(1);
    struct Case {
        double angle, lift, moment;
    } cases[] = {{100, 80, -80}, {-100, -80, 80}, {30, 30, -30}};
    for (const Case& c : cases) {
        EXPECT_NEAR(e->liftCoefficientAt(static_cast<float>(c.angle * kWingDeg)), c.lift * kWingDeg, 1e-5) << c.angle;
        EXPECT_NEAR(e->momentCoefficientAt(static_cast<float>(c.angle * kWingDeg)), c.moment * kWingDeg, 1e-5)
            << c.angle;
    }
}

// The angle moves from 0.10 to 0.12, a change of 0.02; times the lead 0.2 and the step 0.05 this
// adds 0.0002, so 0.1202 is expected.
TEST(AeroElement, TheAngleOfAttackLeadsByItsRate) {
    auto m = managerFrom(sectionEntry("S", "<aoad>\n0.2\n"));
    CAeroBase* e = m->item(1);
    e->angleOfAttack = 0.10f;
    e->localAirflow = airflowAt(0.12, 100.0);
    e->updateAngleOfAttack(0.05f);
    EXPECT_NEAR(e->angleOfAttack, 0.12 + 0.02 * 0.2 * 0.05, 1e-6);
    // Without clearing the lead, the fall from 0.1202 to zero would itself leave a term in the
    // angle. The speed of 0.5 lies below the default minimum airspeed of 1.689, where every force
    // must be exactly zero.
    e->aoaLead = 0.0f;
    e->localAirflow = SVector(0.0, 0.0, 0.5);
    e->updateAngleOfAttack(0.05f);
    e->computeCoefficients(100.0f, 0.0f, 0.5f);
    e->computeForces(0.002377f);
    EXPECT_EQ(e->angleOfAttack, 0.0f);
    EXPECT_EQ(e->getForce().length(), 0.0);
}

// At half the effect height and half the stall angle of 0.3 the factor is 1.125. At the effect
// height itself it is back to 1, meaning no change.
TEST(AeroElement, GroundEffectGrowsWithDepthAndAngle) {
    auto m = managerFrom(sectionEntry("S", "<gAGL>\n30\n<geff>\n1\n"));
    CAeroBase* e = m->item(1);
    e->angleOfAttack = 0.15f;  // half the stall angle
    EXPECT_FLOAT_EQ(e->groundEffectFactor(15.0f), 1.125f);
    EXPECT_FLOAT_EQ(e->groundEffectFactor(30.0f), 1.0f);
}

// The name is resolved while reading, before any prepare call, and the message must carry the
// missing name so that a bad data file can be traced.
TEST(AeroElement, AnUnknownAirfoilIsFatalAtLoad) {
    ScopedFatalCatcher fatal;
    CWingSectionManager m;
    try {
        readFromText(
            m, "<bgno>\n" + std::string(kLinearFoil) + "<wing>\nwing S\n<bgno>\n<foil>\nmissing\n<endo>\n<endo>\n");
        FAIL() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
    }
}

// With a source of 0.2 the flap gives 2 · 0.2 = 0.4 of lift and 0.5 · 0.2 = 0.1 of moment. Its
// drag of -0.2 is dropped. At 0.5, beyond the stall limit of 0.3, the lift increment vanishes but
// the moment increment stays.
TEST(AeroCenter, FlapIncrementsFollowTheirSourceInsideTheStallWindow) {
    CAeroCenterManager m;
    readFromText(m, "<bgno>\n" + std::string(kLinearFoil) +
                        "<wing>\n<bgno>\n<foil>\nlinear\n<area>\n10\n<span>\n5\n<ctrl>\nFLAP\n<flpL>\n<bgno>\n<cof1>\n"
                        "2\n<endo>\n<flpD>\n<bgno>\n<cof1>\n-1\n<endo>\n<flpM>\n<bgno>\n<cof1>\n0.5\n<endo>\n<endo>\n"
                        "<endo>\n");
    m.prepare();
    // The element reads the deflection through a pointer, so this variable has to be alive
    // whenever coefficients are computed.
    double flap = 0.2;
    m.setFlapSource(&flap);
    auto* c = static_cast<CAeroCenter*>(m.item(1));
    c->angleOfAttack = 0.1f;
    c->computeCoefficients(100.0f, 0.0f, 100.0f);
    EXPECT_NEAR(c->liftCoefficient(), 0.1 + 0.4, 1e-6);
    EXPECT_NEAR(c->dragCoefficient(), 0.01, 1e-6) << "a negative drag increment adds nothing";
    EXPECT_NEAR(c->momentCoefficient(), -0.1 + 0.1, 1e-6);
    c->angleOfAttack = 0.5f;  // stalled
    c->computeCoefficients(100.0f, 0.0f, 100.0f);
    EXPECT_NEAR(c->liftCoefficient(), 0.5, 1e-6);
    EXPECT_NEAR(c->momentCoefficient(), -0.5 + 0.1, 1e-6);
}

class WingSectionTest : public ::testing::Test {
protected:
    FakeMixer mixer;
};

TEST_F(WingSectionTest, AFlapDeflectsByItsChannelInDegreesAndReversesInReversedFlow) {
    auto m =
        managerFrom(sectionEntry("S", "<flap>\n<bgno>\n<chan>\nFlaps\n<lift>\n<bgno>\n<cof1>\n1\n<endo>\n<endo>\n"));
    m->bindControlMixer(&mixer);
    // The normalised 0.66 is there to be ignored: deflection comes from the raw 20 degrees, 0.349
    // radians.
    mixer.set("Flaps", 20.0f, 0.66f);
    CWingSection* s = m->section(1);
    s->angleOfAttack = 0.0f;
    s->computeCoefficients(100.0f, 0.0f, 100.0f);
    EXPECT_NEAR(s->flap->deltaLift, 0.349, 5e-4);
    // Beyond 90° the air meets the section from behind, so the same flap setting must give the
    // opposite increment.
    s->angleOfAttack = static_cast<float>(100 * kWingDeg);
    s->computeCoefficients(100.0f, 0.0f, 100.0f);
    EXPECT_NEAR(s->flap->deltaLift, -0.349, 5e-4);
    EXPECT_EQ(s->flap->reverseOnce, 0) << "the reading consumed the flag";
}

// The tilt is (2 · position - 1) times the 2° range: 0.75 gives 1°, 0.5 gives 0° and 0 gives -2°.
// With the base angle at zero, the linear lift coefficient is the tilt itself.
TEST_F(WingSectionTest, TrimTiltsTheSectionByItsPosition) {
    auto m = managerFrom(sectionEntry("S", "<trim>\n<bgno>\n<chan>\nElevatorTrim\n<dPch>\n2\n<endo>\n"));
    m->bindControlMixer(&mixer);
    CWingSection* s = m->section(1);
    for (auto [position, tilt] : {std::pair{0.75f, 1.0}, {0.5f, 0.0}, {0.0f, -2.0}}) {
        mixer.set("ElevatorTrim", 0.0f, position);
        s->angleOfAttack = 0.0f;
        s->computeCoefficients(100.0f, 0.0f, 100.0f);
        EXPECT_NEAR(s->liftCoefficient(), tilt * kWingDeg, 1e-6) << position;
    }
}

// The unbound pass comes first, while the stored increments are still zero. Once bound and
// stalled, the 10° flap loses its lift increment yet keeps its moment, and the spoiler's negative
// drag is ignored, leaving the airfoil's own 0.5 · 0.1 = 0.05.
TEST_F(WingSectionTest, StalledSpoilerAndUnboundSurfacesAddOnlyWhatTheyMay) {
    auto m = managerFrom(sectionEntry(
        "S",
        "<flap>\n<bgno>\n<chan>\nFlaps\n<lift>\n<bgno>\n<cof1>\n1\n<endo>\n<mome>\n<bgno>\n<cof1>\n1\n<endo>\n<endo>\n"
        "<splr>\n<bgno>\n<chan>\nRudder\n<drag>\n<bgno>\n<cof1>\n-1\n<endo>\n<endo>\n"));
    CWingSection* s = m->section(1);
    s->angleOfAttack = 0.1f;
    s->computeCoefficients(100.0f, 0.0f, 100.0f);
    EXPECT_NEAR(s->liftCoefficient(), 0.1, 1e-6) << "an unbound surface adds its stored zero increments";
    m->bindControlMixer(&mixer);
    mixer.set("Flaps", 10.0f, 0.3f);
    mixer.set("Rudder", 10.0f, 0.3f);
    s->angleOfAttack = 0.5f;  // above the stall angle
    s->computeCoefficients(100.0f, 0.0f, 100.0f);
    EXPECT_NEAR(s->liftCoefficient(), 0.5, 1e-6);
    EXPECT_NEAR(s->momentCoefficient(), -0.5 + 10 * kWingDeg, 1e-6);
    EXPECT_NEAR(s->dragCoefficient(), 0.05, 1e-6);
}

TEST_F(WingSectionTest, ASecondFlapReplacesTheFirst) {
    auto m = managerFrom(
        sectionEntry("S", "<flap>\n<bgno>\n<chan>\nFlaps\n<endo>\n<flap>\n<bgno>\n<chan>\nRudder\n<endo>\n"));
    EXPECT_STREQ(m->section(1)->flap->channelName.text(), "Rudder");
}

// Reading the unknown channel name succeeds; the failure belongs to binding, when the name is
// looked up in a mixer.
TEST_F(WingSectionTest, AnUnknownChannelIsFatal) {
    ScopedFatalCatcher fatal;
    auto m = managerFrom(sectionEntry("S", "<flap>\n<bgno>\n<chan>\nCanard\n<endo>\n"));
    EXPECT_THROW(m->bindControlMixer(&mixer), FatalError);
}

// The manager's factor uses 0 for no effect, where an element's uses 1. Half the height at 5°
// gives 0.0625, and a negative vehicle angle gives nothing at all.
TEST(AeroManager, GroundEffectOfTheManagerFollowsTheVehicleAngle) {
    CWingSectionManager m;
    m.groundEffectHeight = 20.0f;
    m.groundEffectGain = 0.5f;
    m.vehicleAngleOfAttack = static_cast<float>(5 * kWingDeg);
    EXPECT_NEAR(m.groundEffectFactor(10.0f), 0.0625, 1e-6);
    m.vehicleAngleOfAttack = static_cast<float>(-2 * kWingDeg);
    EXPECT_EQ(m.groundEffectFactor(10.0f), 0.0f);
}

// The manager has no sections, so the whole force is parasite drag: 0.5 · 0.002 · 50000 = 50,
// times the area 4, is 200 against the direction of flight.
TEST(AeroManager, ParasiteDragActsAlongTheAirflow) {
    CWingSectionManager m;
    m.parasiteDragArea = 4.0f;
    m.density = 0.002f;
    m.velocity = SVector(0.0, 0.0, std::sqrt(50000.0));  // q = 50
    m.updateAirflow(0.02f);
    const SVector f = m.totalForce();
    EXPECT_NEAR(f.z, -200.0, 1e-3);
    EXPECT_NEAR(f.y, 0.0, 1e-9);
}

// Records the equivalent airspeed it is given.
class EasProbe : public CWingSection {
public:
    // The base step is not called, so the probe needs no airfoil or other setup.
    void computeCoefficients(float, float, float eas) override { seen = eas; }
    float seen = 0.0f;
};

// Half the density 0.002377 scales the speed by the square root of 0.5, so 100 becomes 70.71; at
// the full density the two speeds agree.
TEST(AeroManager, EquivalentAirspeedUsesTheLastStepsDensity) {
    CWingSectionManager m;
    auto* probe = new EasProbe;
    m.addSection(probe);
    m.velocity = SVector(0.0, 0.0, 100.0);
    m.setDensity(0.0011885f);
    m.computeCoefficients();
    EXPECT_NEAR(probe->seen, 70.71, 0.01);
    m.setDensity(0.002377f);
    m.computeCoefficients();
    EXPECT_NEAR(probe->seen, 100.0, 0.01);
}

// The alert hook is a plain function with no context of its own, so it collects into this shared
// list; a test using it must clear the list first.
std::vector<std::string> alerts;
void recordAlert(const char* text) { alerts.push_back(text); }

TEST(AeroManager, SavedStateMatchesSectionsByNameAndGoesOnPastAMissingOne) {
    auto m = managerFrom(sectionEntry("A", "") + sectionEntry("B", ""));
    alerts.clear();
    AlertFunction previous = useAlertFunction(recordAlert);
    readFromText(
        *m,
        "<bgno>\n<wing>\nwing Gone\n<bgno>\n<dmge>\n<bgno>\n<endo>\n<endo>\n<wing>\nwing B\n<bgno>\n<kTrb>\n3\n"
        "<endo>\n<endo>\n",
        "levl");
    // The former hook goes back before the assertions, because a failing ASSERT leaves the test at
    // once.
    useAlertFunction(previous);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Unable to match wing section\nSave Game Invalid");
    EXPECT_EQ(m->item(2)->turbulenceGain, 3.0f);
    const std::string saved = writeToText(*m, "hist", 0);
    EXPECT_NE(saved.find("<wing>\nwing A\n<bgno>\n<dmge>\n"), std::string::npos) << saved;
}

// Each side gives q = 10 times area 10 times lift 0.1, so the total lift is 20. In the body frame
// drag contributes a little too, making y about 20.1. Equal sections at x = -5 and x = 5 cancel in
// roll.
TEST(AeroManager, TheStepTurnsAirflowIntoLiftAboutTheCentreOfGravity) {
    auto m = managerFrom(sectionEntry("Left", "<bPos>\n-5,0,1\n") + sectionEntry("Right", "<bPos>\n5,0,1\n"));
    // The copy is taken after prepare and is not prepared again, so it must carry over all that
    // the step needs.
    std::unique_ptr<CAeroBaseManager> copy(m->clone());
    for (CAeroBaseManager* manager : {static_cast<CAeroBaseManager*>(m.get()), copy.get()}) {
        manager->placeElements(SVector(0.0, 0.0, -1.0));
        manager->setAirflowBlocked(0);
        manager->velocity = airflowAt(0.1, 100.0);
        manager->updateAirflow(0.02f);
        manager->setHeightAboveGround(1000.0f);
        manager->computeCoefficients();
        manager->setDensity(0.002f);
        manager->computeForces();
        const SVector f = manager->totalForce();
        const double q = 0.5 * 0.002 * 100.0 * 100.0;
        EXPECT_NEAR(manager->totalLift(), 2 * q * 10 * 0.1, 1e-3);
        // lift 0.1 and drag 0.01 turned by the angle
        EXPECT_NEAR(f.y, 2 * q * 10 * (0.1 * std::cos(0.1) + 0.01 * std::sin(0.1)), 1e-3);
        EXPECT_NEAR(manager->totalMoment().z, 0.0, 1e-6) << "the two sides balance in roll";
    }
}

// The sample wing, read as the vehicle reads its `_WNG` file.
class SampleWing : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is read relative to the working directory, so it is copied there first.
        // Overwriting makes repeated runs use the current source data.
        std::filesystem::create_directories("world");
        std::filesystem::copy_file(std::string(ZYL_SOURCE_DATA) + "/world/zylhawk.wng", "world/zylhawk.wng",
                                   std::filesystem::copy_options::overwrite_existing);
        CPodFileStream file("world", "zylhawk.wng", "rb", "sveh", CStream::kTextMode);
        // A fatal failure in SetUp keeps the test body from running on an empty manager.
        ASSERT_TRUE(file.isOpen());
        manager.readFrom(file, 1);
        manager.prepare();
        manager.bindControlMixer(&mixer);
    }
    // Solves pounds = maxLiftFactor · V² for V. The factor is asked for on every call, so a
    // changed flap channel shows up in the next result.
    double stallKnots(double pounds) { return std::sqrt(pounds / manager.maxLiftFactor()) * 0.5920663; }
    FakeMixer mixer;
    CWingSectionManager manager;
};

TEST_F(SampleWing, HasItsSectionsAndStallsWhereTheClassSays) {
    ASSERT_EQ(manager.count(), 6);
    double area = 0.0;
    // Sections at z = -1 or further aft are left out, so the 174 is the area of the forward
    // sections alone.
    for (int i = 1; i <= manager.count(); ++i)
        if (manager.item(i)->bodyPosition.z > -1.0) area += manager.item(i)->area;
    EXPECT_NEAR(area, 174.0, 1e-9);
    EXPECT_EQ(manager.item(6)->orientation, CAeroBase::kVertical);
    EXPECT_NEAR(stallKnots(2300.0), 48.0, 3.0);
    // Full flaps must lower the stalling speed from about 48 to about 40, which means the maximum
    // lift grows by roughly (48 / 40)² = 1.44.
    mixer.set("Flaps", 30.0f, 1.0f);
    EXPECT_NEAR(stallKnots(2300.0), 40.0, 1.5);
}

}  // namespace

namespace {

// Following the reference each time would never end, and reading the file twice would double its
// contents; one section and one airfoil show that neither happened.
TEST(AeroManager, ADescriptionFileNamingItselfIsReadOnce) {
    std::filesystem::create_directories("world");
    {
        // The inner block closes the stream, so the text is on disk before the manager opens the
        // file.
        std::ofstream self("world/self.wng", std::ios::binary);
        self << "<bgno>\n<file>\nself.wng\n" << kLinearFoil << sectionEntry("S", "") << "<endo>\n";
    }
    CWingSectionManager m;
    readFromText(m, "<bgno>\n<file>\nself.wng\n<endo>\n");
    EXPECT_EQ(m.count(), 1);
    EXPECT_EQ(m.airfoils.size(), 1u);
}

}  // namespace
