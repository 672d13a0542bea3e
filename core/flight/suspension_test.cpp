/*
 * Checks struts and their manager against numbers worked out by hand, from a single spring up to
 * the written description. Rig supplies a vehicle with a settable height and velocity over level
 * ground, and Face gives a strut one contact point. The fixture's strut() joins the two and
 * prepares the strut; a test then moves the rig, runs a force step and reads the strut's public
 * fields. Load, contact and settling tests go through the manager, which needs its owner and its
 * struts before prepareLoads. The last tests ask the vehicle about its brakes and read
 * descriptions from text and from disk.
 */
#include "core/flight/suspension.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/table.h"
#include "core/base/testing/streamtext.h"
#include "core/sim/vehicle.h"
#include "support/testing/fatal_testing.h"

namespace {

// A vehicle whose motion state the tests set; no situation and no globe, so the ground is
// level at 0 ft under it.
class Rig : public CVehicle {
public:
    // Mass and maximum mass are equal, so the weight that caps the spring force is also the one
    // the springs are sized for. One sub-step of 1/60 s makes a brake update advance by a sixtieth
    // of its rate per second.
    Rig() {
        totalMass_ = 70.0;
        totalWeight_ = totalMass_ * kGravity;
        maxMass_ = 70.0;
        subStep_ = 1.0 / 60.0;
        subStepCount_ = 1;
        groundType_ = 0;
        setHeight(0.0);
    }
    void setHeight(double altitude) {
        SPosition p;
        p.altitude = altitude;
        setPosition(p);
    }
    void setBodyVelocity(const SVector& v) { velocityBody_ = v; }
    void setCgDesign(const SVector& cg) { cgDesign_ = cg; }
    void setGround(int type) { groundType_ = type; }
};

// A strut's surface: one point at its attachment, in its own region-less face.
struct Face {
    // The same point serves as all three vertices, so the face has just one place that can touch
    // the ground. The surface keeps the point's address, so a Face must not be moved; the tests
    // hold it by unique_ptr.
    explicit Face(const SVector& at) {
        point.location = at;
        surface.addVertex(&point);
        surface.addVertex(&point);
        surface.addVertex(&point);
    }
    // Declared before the surface so that it is destroyed after it.
    CScrapePoint point;
    CBoundingSurface surface;
};

class StrutTest : public ::testing::Test {
protected:
    // The manager owns the new strut and the fixture owns its face, so the returned reference
    // lasts for the whole test. prepare() comes last, once owner and surface are in place. With
    // 1000 per foot and no damping, the force is simply 1000 times the compression.
    CSuspension& strut(const SVector& at, double maxC = 1.0) {
        faces.push_back(std::make_unique<Face>(at));
        auto* s = new CSuspension;
        s->maxCompression = maxC;
        s->springConstant = 1000.0;
        s->damperConstant = 0.0;
        s->setOwner(&rig, &manager);
        manager.addSuspension(s);
        s->surface = &faces.back()->surface;
        s->prepare();
        return *s;
    }
    void SetUp() override { manager.setOwner(&rig); }
    // Members are destroyed in reverse order, so the rig outlives the manager and the struts that
    // point to it.
    Rig rig;
    CSuspensionManager manager;
    std::vector<std::unique_ptr<Face>> faces;
};

TEST_F(StrutTest, AStrutWhoseExtendedWheelIsExactlyAtGroundLevelIsAirborne) {
    CSuspension& s = strut(SVector(0.0, -2.0, 0.0), 1.0);
    rig.setHeight(3.0);  // the extended wheel at 3 - 2 - 1 = 0 ft
    EXPECT_EQ(s.computeForces(), 0);
    EXPECT_EQ(s.compression, 0.0);
    EXPECT_EQ(s.contactCount, 0);
    EXPECT_EQ(s.force.length(), 0.0);
    // The extended wheel is now at 2.9 - 2 - 1 = -0.1 ft, which the strut takes up as 0.1 ft of
    // compression.
    rig.setHeight(2.9);
    EXPECT_EQ(s.computeForces(), 1);
    EXPECT_NEAR(s.compression, 0.1, 1e-9);
    EXPECT_EQ(s.contactCount, 1);
    EXPECT_EQ(s.justTouchedDown(), 1);
}

// In the first row the wheel is 0.5 ft down, and 1000 * 0.5 gives 500. The third row compresses
// from 0 to 0.5 ft in 1/60 s, 30 ft/s, and the last extends from 0.9 to 0.5 ft, 24 ft/s; against a
// damper of -1e6 these overshoot both limits. The second row shows that a strut with a
// maxCompression of 1 ft counts 2 ft of travel before the rest becomes penetration.
TEST_F(StrutTest, TheSpringForceStaysBetweenZeroAndTheWeightAndDeepSinkingIsPenetration) {
    struct Case {
        double height;           // of the vehicle; the extended wheel is 3 ft below it
        double lastCompression;  // the previous step's
        double springK, damperK;
        double wantForce;  // -1: the weight
        double wantPenetration;
    };
    const double W = 70.0 * CSimulatedObject::kGravity;
    const Case cases[] = {
        {2.5, 0.5, 1000.0, 0.0, 500.0, 0.0},
        {-10.0, 0.0, 1e6, 0.0, -1.0, 10.0 + 3.0 - 2.0},  // 13 ft down, 2 ft of travel: 11 ft left
        {2.5, 0.0, 1000.0, -1e6, -1.0, 0.0},             // fast compression against the damper: capped at the weight
        {2.5, 0.9, 1000.0, -1e6, 0.0, 0.0},              // fast extension: never below 0
    };
    for (const Case& c : cases) {
        // Each row adds one more strut to the manager, but only this one is stepped, so the
        // earlier ones add nothing to the result.
        CSuspension& s = strut(SVector(0.0, -2.0, 0.0), 1.0);
        s.springConstant = c.springK;
        s.damperConstant = c.damperK;
        // Stands in for the previous step and has to be written before computeForces replaces it.
        s.compression = c.lastCompression;
        rig.setHeight(c.height);
        ASSERT_EQ(s.computeForces(), 1);
        SCOPED_TRACE(c.height);
        // A negative number can mark "the weight" because the spring force itself is never below
        // 0.
        const double want = c.wantForce < 0.0 ? W : c.wantForce;
        EXPECT_NEAR(s.springForce.y, want, 1e-6);
        EXPECT_LE(s.springForce.y, W);
        EXPECT_NEAR(s.penetration, c.wantPenetration, 1e-9) << s.penetration;
    }
}

TEST_F(StrutTest, TheBrakeIsOnePercentAtRestAndFullFrom099FeetPerSecond) {
    struct Case {
        double forward, scale;
    };
    // Nearly at rest (at rest exactly the force has no direction) the brake is 1 % of itself.
    const Case cases[] = {{1e-6, 0.010001}, {0.5, 0.51}, {0.99, 1.0}, {5.0, 1.0}};
    for (const Case& c : cases) {
        CSuspension& s = strut(SVector(0.0, -2.0, 0.0), 1.0);
        // Must be set before setBrake: with the default of 0 the strut has no brake and even group
        // 0 would not reach it.
        s.brakeGroup = 1;
        s.setBrake(1.0, 0);
        rig.setHeight(2.5);
        rig.setBodyVelocity(SVector(0.0, -0.5, c.forward));  // v.y += 0.5 leaves it level
        s.computeForces();
        const double Fn = s.springForce.y;
        // Rolling resistance is a force of its own, so the brake adds only the difference between
        // sliding and rolling friction.
        const double full = (s.slidingCoefficient(0) - s.rollingCoefficient(0)) * Fn;
        SCOPED_TRACE(c.forward);
        // The brake acts against forward motion, along negative z, hence the sign; the tolerance
        // grows with the force.
        EXPECT_NEAR(-s.brakeForce.z, full * c.scale, 1e-9 * full);
    }
}

// The tables hold 14 ground types. -1 reads as type 0 and 200 as type 13. Condition 5 lowers the
// sliding value of type 0 to 0.05, and ignoreSlickness brings back 0.5 while the condition stays
// set.
TEST_F(StrutTest, FrictionTablesClampTheGroundTypeAndFollowTheSurfaceCondition) {
    CSuspension& s = strut(SVector(0.0, -2.0, 0.0));
    EXPECT_DOUBLE_EQ(s.rollingCoefficient(8), 1.0);
    EXPECT_DOUBLE_EQ(s.rollingCoefficient(-1), 0.03);
    EXPECT_DOUBLE_EQ(s.slidingCoefficient(13), 0.4);
    EXPECT_DOUBLE_EQ(s.slidingCoefficient(200), 0.4) << "types past the table read its last entry";
    manager.setSurfaceCondition(5);
    EXPECT_DOUBLE_EQ(s.slidingCoefficient(0), 0.05);
    // A global that other tests in the process share, so it is put back. The check in between is
    // an EXPECT, which does not leave the test before the restore.
    const int saved = ignoreSlickness;
    ignoreSlickness = 1;
    EXPECT_DOUBLE_EQ(s.slidingCoefficient(0), 0.5);
    ignoreSlickness = saved;
}

TEST_F(StrutTest, TheContactCounterWrapsTo2AfterItPasses32768) {
    CSuspension& s = strut(SVector(0.0, -2.0, 0.0));
    rig.setHeight(2.5);
    // Starts one step short of the limit to avoid 32767 contact steps: the next step gives 32768
    // and the one after gives 2.
    s.contactCount = 32767;
    s.computeForces();
    EXPECT_EQ(s.contactCount, 32768);
    s.computeForces();
    EXPECT_EQ(s.contactCount, 2);
    EXPECT_EQ(s.justTouchedDown(), 0);
}

TEST_F(StrutTest, BrakesHoldAtASetValueAndReleaseOneFrameAfterTheLastApplication) {
    CSuspension& s = strut(SVector(0.0, -2.0, 0.0));
    s.brakeGroup = -1;
    s.setBrake(0.5, 1);
    EXPECT_EQ(s.brake, 0.0) << "group 1 does not reach a group -1 brake";
    s.setBrake(0.5, 0);
    // With no applyBrake in between, a value from setBrake is not treated as a released pedal and
    // stays at 0.5.
    for (int i = 0; i < 100; ++i) s.updateBrake();
    EXPECT_DOUBLE_EQ(s.brake, 0.5);
    s.setBrake(0.0, 0);
    for (int frame = 0; frame < 30; ++frame) {  // one sub-step per frame
        // Applying comes before updating in each frame, so the update sees the brake in use and
        // does not release it. It grows by 0.3333 per second: 30 frames of 1/60 s give 0.16665.
        s.applyBrake(0);
        s.updateBrake();
    }
    const double held = s.brake;
    EXPECT_NEAR(held, 30 * 0.3333 / 60.0, 1e-9);
    // The first update without an application. Release runs at 1 per second, three times the rate
    // of application, so one sub-step takes off 1/60.
    s.updateBrake();
    EXPECT_NEAR(s.brake, held - 1.0 / 60.0, 1e-9) << "released the frame after the last application";
    // The parking brake takes the value to 1, and an application on top of it leaves it there.
    s.setParkingBrake(1, 0);
    s.updateBrake();
    s.applyBrake(0);
    EXPECT_DOUBLE_EQ(s.brake, 1.0);
}

// ---- the preparation ----

TEST_F(StrutTest, ThreeStrutsOfAnyOtherTypeAreATricycleAndFiveAreRefused) {
    readFromText(manager, "<bgno>\n<type>\nSKIDS\n<endo>\n");
    EXPECT_EQ(manager.type, 4);
    // The centre of gravity is 1 ft ahead of the mains and the nose 5 ft ahead, so the nose
    // carries 1/5 = 0.2 and the mains share the remaining 0.8.
    rig.setCgDesign(SVector(0.0, 0.0, 1.0));
    CSuspension& nose = strut(SVector(0.0, -2.0, 5.0));
    CSuspension& left = strut(SVector(-4.0, -2.0, 0.0));
    CSuspension& right = strut(SVector(4.0, -2.0, 0.0));
    manager.prepareLoads();
    EXPECT_EQ(manager.isPrepared(), 1);
    EXPECT_DOUBLE_EQ(nose.loadFraction, 0.2);
    EXPECT_DOUBLE_EQ(left.loadFraction, 0.4);
    EXPECT_DOUBLE_EQ(right.loadFraction, 0.4);
    EXPECT_DOUBLE_EQ(manager.cgArm, 1.0);
    // The spring carries its share of the maximum weight at full compression.
    EXPECT_NEAR(nose.springConstant * nose.maxCompression, 70.0 * 0.2 * 32.174, 1e-6);
    EXPECT_LT(nose.damperConstant, 0.0);

    // A strut without travel gets no spring rather than an infinite one.
    nose.maxCompression = 0.0;
    nose.computeSpringConstants();
    EXPECT_EQ(nose.springConstant, 0.0);
    EXPECT_EQ(nose.damperConstant, 0.0);

    CSuspensionManager five;
    std::vector<std::unique_ptr<Face>> more;
    for (int i = 0; i < 5; ++i) {
        // The struts differ in z, so the refusal comes from their number and not from a missing
        // wheelbase.
        more.push_back(std::make_unique<Face>(SVector(i, -2.0, i)));
        auto* s = new CSuspension;
        s->setOwner(&rig, &five);
        s->surface = &more.back()->surface;
        five.addSuspension(s);
    }
    five.setOwner(&rig);
    EXPECT_FATAL(five.prepareLoads(), "I'm not prepared for this suspension");
}

// With the three struts at z = 0 the distance that divides the load is 0, so no split exists and
// the preparation stops with a report.
TEST_F(StrutTest, ANoseStrutLevelWithTheMainsIsRefused) {
    strut(SVector(0.0, -2.0, 0.0));
    strut(SVector(-4.0, -2.0, 0.0));
    strut(SVector(4.0, -2.0, 0.0));
    EXPECT_FATAL(manager.prepareLoads(), "Suspension struts share one z: no load split");
}

TEST_F(StrutTest, TheManagerHoldsAStoppedVehicleAndCountsContacts) {
    rig.setCgDesign(SVector(0.0, 0.0, 1.0));
    strut(SVector(0.0, -2.0, 5.0));
    strut(SVector(-4.0, -2.0, 0.0));
    strut(SVector(4.0, -2.0, 0.0));
    manager.setOwner(&rig);
    manager.prepareLoads();
    rig.setHeight(2.9);
    // An empty surface manager is enough, since strut() has already given the struts their faces.
    CBoundingSurfaceManager surfaces;
    EXPECT_EQ(manager.computeForces(surfaces), 1);
    EXPECT_EQ(manager.contactState(), 2);
    // After the first contact step the three struts each have a contactCount of 1 and count as
    // just touched down.
    EXPECT_EQ(manager.touchdownCount(), 3);
    EXPECT_GT(rig.forceTotal().y, 0.0);
    rig.setHeight(10.0);
    EXPECT_EQ(manager.computeForces(surfaces), 0);
    EXPECT_EQ(manager.contactState(), 0);
}

TEST_F(StrutTest, AGroundHoldKeepsAnAirborneVehicleInContactUntilReleased) {
    rig.setCgDesign(SVector(0.0, 0.0, 1.0));
    strut(SVector(0.0, -2.0, 5.0));
    strut(SVector(-4.0, -2.0, 0.0));
    strut(SVector(4.0, -2.0, 0.0));
    manager.setOwner(&rig);
    manager.prepareLoads();
    rig.setHeight(10.0);
    CBoundingSurfaceManager surfaces;
    manager.computeForces(surfaces);
    EXPECT_EQ(manager.contactState(), 0);
    // Set through the base class, as a caller that knows only a vehicle part would do. The state
    // changes at once, without another force step.
    CVehiclePart& part = manager;
    part.setGroundHold(1);
    EXPECT_EQ(manager.contactState(), 2);
    part.setGroundHold(0);
    EXPECT_EQ(manager.contactState(), 0);
    // A hold needs at least one strut to count as contact.
    CSuspensionManager empty;
    empty.setGroundHold(1);
    EXPECT_EQ(empty.contactState(), 0);
}

// At 2.5 ft the struts are 0.5 ft under the ground and the vehicle rises to 3. At 3.04 and 10 ft
// they are clear and nothing moves unless forced. The settled height is 3 and not 4, so the 1 ft
// of default travel below the attachment is not counted.
TEST_F(StrutTest, SettlingPutsTheStrutsOnTheGroundWhenNearOrForced) {
    struct Case {
        double altitude;
        int force;
        double settled;
    };
    // The struts hang 3 ft below the body; the ground is at 0 ft. Only a strut below the ground
    // (or a forced settle) moves the vehicle.
    const Case cases[] = {{2.5, 0, 3.0}, {3.04, 0, 3.04}, {10.0, 0, 10.0}, {10.0, 1, 3.0}};
    for (const Case& c : cases) {
        CSuspensionManager settle;
        std::vector<std::unique_ptr<Face>> own;
        for (const SVector& at : {SVector(0.0, -3.0, 5.0), SVector(-4.0, -3.0, 0.0), SVector(4.0, -3.0, 0.0)}) {
            own.push_back(std::make_unique<Face>(at));
            auto* s = new CSuspension;
            s->surface = &own.back()->surface;
            settle.addSuspension(s);
        }
        settle.setOwner(&rig);
        // Prepared by hand, since these struts do not come from strut(); their surface and the
        // manager's owner are set by now.
        for (CSuspension* s : settle.struts()) s->prepare();
        rig.setHeight(c.altitude);
        settle.setForceSettle(c.force);
        settle.settleOnGround();
        SCOPED_TRACE(c.altitude);
        EXPECT_NEAR(rig.position().altitude, c.settled, 1e-9);
        EXPECT_NEAR(rig.getAngularPosition().x, 0.0, 1e-12) << "level struts keep the attitude level";
    }
}

// ---- the file ----

const char* kDescription =
    "<bgno>\n<type>\nTAIL_DRAGGER\n<cgFx>\n2.5\n"
    "<stbl>\n<bgno>\n<fmt1>\n0 1\n30 0.2\n<endf>\n<endo>\n"
    "<btbl>\n<bgno>\n<fmt1>\n0 1\n60 0.5\n<endf>\n<endo>\n"
    "<susp>\n1\n<bgno>\n<name>\ntail wheel\n<damn>\nTAIL\n<ster>\n-3\n<brak>\n0\n<mStr>\n30\n<rrFr>\n1.5\n<endo>\n"
    "<susp>\n1\n<bgno>\n<name>\nleft\n<damn>\nLEFT\n<brak>\n-7\n<brkF>\n0.8\n<drag>\n0.3\n<fxht>\n0.25\n<endo>\n"
    "<endo>\n";

// Without a wheel manager the vehicle's brake queries are its struts' answers.
TEST(VehicleBrakes, TheVehicleAsksItsStrutsForBrakesParkingBrakeAndChange) {
    // Derives from Rig to reach the vehicle's protected manager pointer.
    struct BrakeRig : Rig {
        CSuspensionManager* adoptStruts() {
            auto* struts = new CSuspensionManager;  // the vehicle deletes it
            struts->setOwner(this);
            suspensionManager_ = struts;
            return struts;
        }
    };
    BrakeRig rig;
    // A vehicle without struts has to answer no to all three queries rather than follow an empty
    // pointer.
    EXPECT_FALSE(rig.areBrakesOn());
    EXPECT_FALSE(rig.isParkingBrakeSet());
    EXPECT_FALSE(rig.takeBrakeChanged());
    CSuspensionManager* struts = rig.adoptStruts();
    // One strut with a brake and one without: a single braking strut is enough for the vehicle to
    // report its brakes on.
    for (int group : {1, 0}) {
        auto* s = new CSuspension;
        s->brakeGroup = group;
        s->setOwner(&rig, struts);
        struts->addSuspension(s);
    }
    EXPECT_FALSE(rig.areBrakesOn());
    struts->setBrakes(0.5, 0);
    EXPECT_TRUE(rig.areBrakesOn());
    EXPECT_TRUE(rig.takeBrakeChanged());
    EXPECT_FALSE(rig.takeBrakeChanged()) << "cleared when read";
    EXPECT_FALSE(rig.isParkingBrakeSet());
    struts->setParkingBrakes(1, 0);
    EXPECT_TRUE(rig.isParkingBrakeSet());
}

TEST(SuspensionFile, AWrittenDescriptionKeepsTheRollingFactorAndBothTables) {
    CSuspensionManager manager;
    readFromText(manager, kDescription);
    ASSERT_EQ(manager.getCount(), 2);
    EXPECT_EQ(manager.type, 1);
    // The text gives -3 here and -7 for the other strut's brake; both are stored as -1, so the
    // sign survives and the size does not.
    EXPECT_EQ(manager.strut(1)->steerable, -1) << "clamped";
    EXPECT_EQ(manager.strut(2)->brakeGroup, -1) << "its sign";
    EXPECT_NEAR(manager.strut(1)->maxSteeringAngle, 30.0 * 3.1415926535898 / 180.0, 1e-12);
    const std::string written = writeToText(manager);
    CSuspensionManager again;
    readFromText(again, written);
    ASSERT_EQ(again.getCount(), 2);
    EXPECT_FLOAT_EQ(again.strut(1)->rollingFactor, 1.5f);
    ASSERT_NE(again.steeringTable, nullptr);
    ASSERT_NE(again.brakeTable, nullptr);
    // The table is prepared before the lookup. It runs from 1 at 0 to 0.2 at 30, so 15 lies
    // halfway at 0.6.
    again.steeringTable->prepare();
    EXPECT_NEAR(again.steeringTable->lookup(15.0), 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(again.strut(2)->heightAdjustment, 0.25);
    // Writing again must give the same text. A field that is never written would pass this check,
    // which is why single values are compared above.
    EXPECT_EQ(writeToText(again), written);
}

TEST(SuspensionFile, AFileNamingItselfStopsAtTheDepthLimit) {
    std::filesystem::create_directories("world");
    {
        // The inner block closes the stream, so the file is complete on disk before the manager
        // reads it.
        std::ofstream out("world/loop.sus", std::ios::binary);
        out << "<bgno>\n<file>\nloop.sus\n<susp>\n0\n<bgno>\n<name>\nx\n<endo>\n<endo>\n";
    }
    CSuspensionManager manager;
    readFromText(manager, "<bgno>\n<file>\nloop.sus\n<endo>\n");
    // Each level opened reads the file's one strut as well as its reference to itself, so the
    // number of struts equals the number of levels read.
    EXPECT_EQ(manager.getCount(), CSuspensionManager::kMaxFileDepth);
}

}  // namespace
