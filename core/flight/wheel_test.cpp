#include "core/flight/wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/object/eventmsg.h"
#include "support/testing/fatal_testing.h"

namespace {

// A level vehicle over flat ground at 0 ft: body and world axes agree and the CG sits at
// `altitude`.
class FlatGround : public CWheelVehicle {
public:
    SPosition pointPosition(const SVector& arm) override {
        SPosition p;
        p.altitude = altitude + arm.y;
        return p;
    }
    SVector toWorld(const SVector& body) override { return body; }
    SVector toBody(const SVector& world) override { return world; }
    void groundAt(const SPosition&, double& height, SVector& normal) override {
        height = 0.0;
        normal = SVector(0.0, 1.0, 0.0);
    }
    bool isAnimated() override { return false; }
    double heightAboveGround() override { return altitude; }
    int subStepCount() override { return 4; }
    SVector inertialBodyVelocity() override { return velocity; }
    double airDensity() override { return 0.002377; }
    void raise(double feet) override { altitude += feet; }

    double altitude = 0.0;
    SVector velocity;
};

std::string wheelEntry(const char* signature, const char* name, const std::string& body) {
    return std::string("<susp>\n") + signature + " " + name + "\n<bgno>\n" + body + "<endo>\n";
}

// A tricycle of 2,300 lb with its CG between the nose (z 5) and the mains (z -1).
std::string tricycle(const std::string& mainExtra = "") {
    return "<bgno>\n<rMas>\n71.49\n" +
           wheelEntry("whel", "Nose", "<mPos>\n0,-4,5\n<maxC>\n0.5\n<ster>\n1\n<mStr>\n30\n") +
           wheelEntry("whel", "Left", "<mPos>\n-4,-4,-1\n<maxC>\n0.5\n<brak>\n1\n" + mainExtra) +
           wheelEntry("whel", "Right", "<mPos>\n4,-4,-1\n<maxC>\n0.5\n<brak>\n1\n" + mainExtra) + "<endo>\n";
}

class WheelTest : public ::testing::Test {
protected:
    void load(const std::string& text) {
        manager = std::make_unique<CWheelManager>(&ground);
        readFromText(*manager, text);
        manager->cg = SVector(0.0, 0.0, 0.0);
        manager->prepare();
    }
    void setStep(double weight) {
        manager->step = 1.0 / 240.0;
        manager->weight = weight;
        manager->inertia = SVector(1500.0, 2500.0, 1200.0);
        manager->totalForce = manager->totalMoment = SVector();
    }
    FlatGround ground;
    std::unique_ptr<CWheelManager> manager;
};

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
            const double z = i == 0 ? 5.0 : (i % 2 ? -1.0 : -3.0);
            const double x = i == 0 ? 0.0 : (i % 2 ? -4.0 - i : 4.0 + i);
            text += wheelEntry(c.signature, ("W" + std::to_string(i)).c_str(),
                               "<mPos>\n" + std::to_string(x) + ",-4," + std::to_string(z) + "\n");
        }
        text += "<endo>\n";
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
    readFromText(*manager, "<bgno>\n<rMas>\n70\n" + wheelEntry("whel", "A", "<mPos>\n0,-4,-2\n") +
                               wheelEntry("whel", "B", "<mPos>\n-4,-4,-2\n") +
                               wheelEntry("whel", "C", "<mPos>\n4,-4,-2\n") + "<endo>\n");
    EXPECT_THROW(manager->prepare(), FatalError);
}

TEST_F(WheelTest, LoadSharesAndAutomaticSprings) {
    load(tricycle());
    const CWheel* nose = manager->getWheel(1);
    const CWheel* left = manager->getWheel(2);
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
    const Case cases[] = {{4.5, 0.0, false}, {4.4, 0.0, true},  {4.0, 0.0, true},
                          {3.0, 0.0, true},  {4.4, 30.0, true}, {4.2, -30.0, true}};
    for (const Case& c : cases) {
        setStep(2300.0);
        ground.altitude = c.cgAltitude;
        CWheel* left = manager->getWheel(2);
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
    left->damage[CWheel::kTyre].ratedLife.setHours(100.0);
    left->damage[CWheel::kTyre].setWearFraction(0.0f);
    ASSERT_FALSE(left->isBlown());
    manager->setBrakes(1.0, 0);
    left->contactWheel();
    const double braking = left->brakeForce.length();
    EXPECT_GT(braking, 0.0);
    left->damage[CWheel::kTyre].setWearFraction(1.0f);
    ASSERT_TRUE(left->isBlown());
    left->steerMode = 1;
    left->maxSteer = 0.5f;
    left->steering = 1.0f;
    left->contactWheel();
    EXPECT_EQ(left->brakeForce.length(), 0.0);
    EXPECT_NEAR(left->lateralForce.length(), 0.0, 1e-9);  // no slip, no steering
}

TEST_F(WheelTest, AParkedVehicleNeitherCreepsNorReverses) {
    struct Case {
        const char* surface;
        double pushLb;  // along the runway: an idling engine, or the weight on a slope
    };
    const Case cases[] = {{"Concrete", 0.0}, {"Concrete", 20.0}, {"Concrete", -20.0}, {"Asphalt", 10.0},
                          {"Turf", 15.0},    {"Ice", 2.0},       {"Grooved", -5.0},   {"Snow", 0.0}};
    for (const Case& c : cases) {
        load(tricycle());
        manager->setSurface(surfaceIndex(c.surface));
        manager->setParkingBrake(1, 0);
        const double mass = 2300.0 / 32.174;
        double speed = 0.0;
        double travelled = 0.0;
        ground.altitude = 4.5 - 0.25;
        for (int i = 0; i < 240 * 5; ++i) {
            setStep(2300.0);
            manager->bodyVelocity = SVector(0.0, 0.0, speed);
            manager->worldVelocity = manager->bodyVelocity;
            manager->totalForce = SVector(0.0, 0.0, c.pushLb);
            manager->computeForces();
            const double before = speed;
            speed += manager->totalForce.z / mass * manager->step;
            travelled += speed * manager->step;
            // Friction stops the vehicle; it never pushes it the other way.
            if (c.pushLb == 0.0) {
                EXPECT_LE(std::fabs(speed), std::fabs(before) + 1e-9) << c.surface;
            }
            EXPECT_GE(speed * (c.pushLb >= 0.0 ? 1.0 : -1.0), -1e-9) << c.surface << " " << c.pushLb;
        }
        EXPECT_LT(std::fabs(travelled), 0.05) << c.surface << " " << c.pushLb;
    }
}

TEST_F(WheelTest, BrakesRateAndFall) {
    load(tricycle());
    setStep(2300.0);
    manager->rateBrakes(0);
    EXPECT_GT(manager->getWheel(2)->brake, 0.0f);
    EXPECT_EQ(manager->getWheel(1)->brake, 0.0f);  // the nose has no brake
    EXPECT_EQ(manager->takeBrakeActive(), 1);
    EXPECT_EQ(manager->takeBrakeActive(), 0);
    manager->setBrakes(0.7, 1);
    EXPECT_FLOAT_EQ(manager->getWheel(3)->brake, 0.7f);
    manager->setParkingBrake(1, 0);
    EXPECT_TRUE(manager->isParkingBrakeSet());
    manager->toggleParkingBrake();
    EXPECT_FALSE(manager->isParkingBrakeSet());
    EXPECT_FALSE(manager->isAnyBrakeApplied());
}

TEST_F(WheelTest, GearCommandsAndTheWheelSubsystem) {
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
    get.setIntValue(5);
    none.receiveMessage(kMessageGetData, get.group, get);
    EXPECT_EQ(get.intValue(), 0);  // no manager

    CWheelSubsystem sub;
    sub.setManager(manager.get());
    readFromText(sub, "<bgno>\n<wNum>\n2\n<endo>\n");
    for (const char* tag : {"_is_", "xsit"}) {
        EventMessage m;
        m.group = makeTag("whls");
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        m.setIntValue(0);
        sub.receiveMessage(kMessageGetData, m.group, m);
        EXPECT_EQ(m.intValue(), 1) << tag;
    }
}

TEST_F(WheelTest, AnUnmatchedSavedWheelIsPassedOverWhole) {
    load(tricycle());
    const std::string saved =
        "<bgno>\n<susp>\nwhel Tail\n<bgno>\n<oy_T>\n<bgno>\n<endo>\n<endo>\n<susp>\nwhel "
        "Left\n<bgno>\n<endo>\n<endo>\n";
    EXPECT_NO_THROW(readFromText(*manager, saved, "hist"));
    EXPECT_EQ(manager->wheelCount(), 3);
}

TEST_F(WheelTest, FrictionLinesAndSurfaceNames) {
    EXPECT_EQ(surfaceIndex("grooved"), 12);
    EXPECT_EQ(surfaceIndex("All"), -1);
    EXPECT_EQ(surfaceIndex("Lava"), 0);
    CWheel wheel;
    wheel.applyFrictionLine("Dynamic All 0.7", true);
    for (const SFriction& f : wheel.dynamicFriction) EXPECT_FLOAT_EQ(f.value, 0.7f);
    CWheelManager m;
    for (const char* line : {"Static All 0.2", "Static Ice", "Static Lava 0.2"}) {
        ScopedFatalCatcher fatal;
        EXPECT_THROW(m.readFrictionLine(line), FatalError) << line;
    }
}

}  // namespace
