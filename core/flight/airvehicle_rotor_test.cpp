// The air vehicle's rotor system: read from its part file, stepped in the force step with the
// engines' torque, and its speed handed back to the engines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/stream.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airvehicle.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/rotor.h"
#include "core/propulsion/rotormanager.h"
#include "support/testing/fatal_testing.h"

namespace {

// Needed because the engine reports revolutions per minute while the shaft speed is held in
// radians per second.
constexpr double kRotorFlightPi = 3.14159265358979323846;

// A turboshaft stand-in: a power engine that gives a fixed shaft torque.
class RotorShaftEngine : public CEngine {
public:
    RotorShaftEngine() : CEngine("engP") { purpose = POWER; }
    CEngine* clone() const override {
        auto* copy = new RotorShaftEngine;
        copy->copyFrom(*this);
        return copy;
    }
    // Left empty so that the torque a test writes into the engine stays constant through the step.
    void updateModel() override {}
};

class RotorCraft : public CAirVehicle {
public:
    // Fixes the step length that the expected shaft speed is worked out from; these tests call the
    // force step directly.
    RotorCraft() { subStep_ = 0.01; }
    // The engine manager the vehicle owns, with one shaft engine.
    RotorShaftEngine* addEngine(double torque) {
        // The vehicle keeps the manager and the manager holds the engine, so the returned pointer
        // is for reading and must not be deleted by the test.
        auto* engines = new CEngineManager;
        auto* engine = new RotorShaftEngine;
        engine->torque = static_cast<float>(torque);
        engines->addEngine(engine);
        engineManager_ = engines;
        return engine;
    }
    void climbAt(double fps) { airVelocityWorld_ = SVector(0.0, fps, 0.0); }
    const SVector& forces() const { return forceTotal_; }
    // The rotor step adds to the running totals, so they are zeroed before a step whose
    // contribution is to be measured alone.
    void clearTotals() {
        forceTotal_ = SVector{};
        momentTotal_ = SVector{};
    }
};

// The gear of 15 and the inertia of 100 enter the expected shaft speed below. The lift table is a
// straight line through zero: an input of 0.1 gives 0.5.
const char* const kOneRotor =
    "<bgno>\n<dRPM>\n400\n<gear>\n15\n<rotr>\nrotr Main\n<bgno>\n<bAng>\n-90,0,0\n<diam>\n20\n<cord>\n1\n"
    "<inrt>\n100\n<mnbp>\n6\n<mxbp>\n6\n<facT>\n1\n<facQ>\n1\n"
    "<lift>\n<bgno>\n<fmt1>\n-1 -5\n1 5\n<endf>\n<endo>\n<drag>\n<bgno>\n<fmt1>\n-1 0.02\n1 0.02\n<endf>\n<endo>\n"
    "<endo>\n<endo>\n";

void loadRotorText(CAirVehicle& vehicle, const char* text) {
    // The stream is given a writable buffer, so the constant text is copied first, and the copy
    // outlives the stream.
    std::string copy = text;
    CMemoryStream stream(copy.data(), static_cast<std::uint32_t>(copy.size()), "sveh", 1, CStream::kTextMode);
    vehicle.loadRotor(stream);
}

TEST(AirVehicleRotors, ForceStepTurnsTheShaftWithTheEngineAndAddsTheLift) {
    ScopedFatalCatcher folder;
    RotorCraft craft;
    loadRotorText(craft, kOneRotor);
    ASSERT_NE(craft.getRotors(), nullptr);
    craft.getRotors()->prepare();
    RotorShaftEngine* engine = craft.addEngine(100.0);

    // The shaft starts at rest, so one step gives 100 x 15 / 100 x 0.01 = 0.15 rad/s.
    craft.addRotorForces();
    // 100 ft lbf through a 15:1 gear on 100 slug ft2 for 0.01 s.
    EXPECT_NEAR(craft.getRotors()->systemSpeed, 100.0 * 15.0 / 100.0 * 0.01, 1e-5);
    // 0.15 rad/s is about 1.43 rpm at the rotor, and the gear makes it about 21.5 rpm at the
    // engine.
    const double rpm = craft.getRotors()->systemSpeed * 60.0 / (2.0 * kRotorFlightPi) * 15.0;
    EXPECT_NEAR(engine->getRpm(), rpm, 1e-3);

    craft.getRotors()->systemSpeed = 30.0f;
    // The rotor keeps a speed of its own beside the shaft's, so both are set alike. Rotors are
    // numbered from 1.
    craft.getRotors()->getRotor(1)->irps = 30.0f;
    craft.clearTotals();
    craft.addRotorForces();
    const double lift = craft.getRotors()->sumForces().y;
    EXPECT_GT(lift, 100.0);
    EXPECT_NEAR(craft.forces().y, lift, 1e-6);
}

TEST(AirVehicleRotors, RotorStateTravelsWithSavedSituationsAndCopies) {
    ScopedFatalCatcher folder;
    RotorCraft craft;
    loadRotorText(craft, kOneRotor);
    craft.getRotors()->prepare();
    craft.getRotors()->systemSpeed = 20.0f;
    const std::string saved = writeToText(craft, "hist");
    EXPECT_NE(saved.find("<rtrs> -- Rotor Manager Entry --"), std::string::npos);
    // The running state belongs to the "hist" form only; the "sveh" form must stay free of it.
    EXPECT_EQ(writeToText(craft, "sveh").find("rtrs"), std::string::npos);

    std::unique_ptr<CWorldObject> copy(craft.clone());
    auto* copied = dynamic_cast<CAirVehicle*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->getRotors(), nullptr);
    // The copy needs its own manager, or stepping one craft would turn the other's rotors.
    EXPECT_NE(copied->getRotors(), craft.getRotors());
    EXPECT_EQ(copied->getRotors()->systemSpeed, 20.0f);
    double fraction = 0.0;
    EXPECT_TRUE(craft.rotorDamage(fraction));
    // An undamaged rotor system reports 1, and the starting 0 shows that the call wrote it.
    EXPECT_EQ(fraction, 1.0);
}

TEST(AirVehicleRotors, FreezingStopsTheRotors) {
    ScopedFatalCatcher folder;
    RotorCraft craft;
    loadRotorText(craft, kOneRotor);
    craft.getRotors()->prepare();
    // A nonzero speed first, so the zero afterwards can only come from freezing.
    craft.getRotors()->getRotor(1)->irps = 30.0f;
    craft.freeze();
    EXPECT_EQ(craft.getRotors()->getRotor(1)->irps, 0.0f);
}

TEST(AirVehicleRotors, WithoutRotorsTheForceStepAddsNothing) {
    RotorCraft craft;
    craft.addRotorForces();
    EXPECT_EQ(craft.forces().length(), 0.0);
    double fraction = 5.0;
    EXPECT_FALSE(craft.rotorDamage(fraction));
}

}  // namespace
