// The sample helicopter's drive train, read from its own files: the turboshaft spins the main
// and tail rotor up to their design speed, and at the hover collective the rotors carry the
// helicopter's full weight while the governor holds the speed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/stream.h"
#include "core/flight/helicopter.h"
#include "core/input/mixer.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/propenv.h"
#include "core/propulsion/rotormanager.h"
#include "core/propulsion/tablejets.h"
#include "core/subsystems/aerocontrol.h"
#include "platform/testing/temp_folder.h"

namespace {

constexpr double kStep = 0.02;
constexpr double kRpmToRadians = 3.14159265358979323846 / 30.0;
// The sample's hover collective on its pad at its gross weight, cyclics centred.
constexpr double kHoverCollective = 0.27;
// The description's maximum mass (its model needs the program's classes, so it is not read here).
constexpr double kGrossWeight = 2500.0;

// The sample helicopter with its rotors, mixers and turboshaft; the mixers'
// controls are the test's own, so the drive train runs without the subsystem network.
class SampleHelicopter : public CHelicopter {
public:
    explicit SampleHelicopter(const TempFolder& folder) {
        for (const char* name : {"zylrotor.mix", "zylwasp.rtr", "zylrotor.ngn"}) {
            std::filesystem::create_directories(folder / "world");
            std::filesystem::copy_file(std::string(ZYL_SOURCE_DATA) + "/world/" + name,
                                       folder / ("world/" + std::string(name)),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        ScopedCurrentFolder here(folder.path());
        read("zylrotor.mix", [this](CStream& s) { loadControlMixers(s); });
        read("zylwasp.rtr", [this](CStream& s) { loadRotor(s); });
        engine = new CJet_A_Engine;
        read("zylrotor.ngn", [this](CStream& s) { engine->readFrom(s, 1); });
        auto* engines = new CEngineManager;
        engines->addEngine(engine);
        engineManager_ = engines;
        engines->setEngineVehicle(&standingStill);
        engine->prepare();
        CController* const byAxis[] = {&latTrim, &lonTrim, &collectiveTrim, &pedalTrim, &lat, &lon, &collective, &pedals};
        for (const auto& mixer : controlMixer_->mixers())
            if (mixer->axis >= 8 && mixer->axis < 16) mixer->controller = byAxis[mixer->axis - 8];
        bindControls();
        rotors_->prepare();
        rotors_->bindControlMixer(controlMixer_);
        subStep_ = kStep;
        pedals.setPosition(0.5);
    }
    // One sub-step of the drive train: controls, mixers, engine, rotors.
    void step() {
        for (CAeroControl* c : {static_cast<CAeroControl*>(&lat), static_cast<CAeroControl*>(&lon),
                                static_cast<CAeroControl*>(&collective), static_cast<CAeroControl*>(&pedals)})
            c->follow(static_cast<float>(kStep));
        controlMixer_->mix();
        engines()->updateEngines(static_cast<float>(kStep));
        forceTotal_ = momentTotal_ = SVector{};
        addRotorForces();
        engines()->postUpdateAll();
    }
    // Runs for the time, or until the condition holds; the time run.
    template <class Until>
    double run(double seconds, Until until) {
        double t = 0.0;
        for (; t < seconds && !until(); t += kStep) step();
        return t;
    }
    CEngineManager* engines() const { return dynamic_cast<CEngineManager*>(engineManager_); }
    double rotorRpm() const { return rotors_->systemSpeed / kRpmToRadians; }
    double designRpm() const { return rotors_->dRPM; }
    double lift() const { return forceTotal_.y; }

    // The engine's view of the vehicle: still air at sea level.
    CEngineVehicle standingStill;
    CJet_A_Engine* engine = nullptr;  // owned by the engine manager
    CLatCyclicControl lat;
    CLonCyclicControl lon;
    CCollectiveControl collective;
    CTailRotorControl pedals;
    CLatCyclicTrimControl latTrim;
    CLonCyclicTrimControl lonTrim;
    CCollectiveTrimControl collectiveTrim;
    CTailRotorTrimControl pedalTrim;

private:
    template <class Reader>
    static void read(const char* name, Reader reader) {
        CPodFileStream file("world", name, "rb", "sveh", CStream::kTextMode);
        ASSERT_TRUE(file.isOpen()) << name;
        reader(file);
    }
};

TEST(SampleHelicopter, TheTurboshaftBringsTheRotorsToTheirDesignSpeedWithinThirtySeconds) {
    TempFolder folder;
    SampleHelicopter heli(folder);
    ASSERT_EQ(heli.getRotors()->getCount(), 2);
    ASSERT_EQ(heli.engines()->totalTorque(), 0.0);
    heli.engine->quickStart();
    heli.engines()->setEngineThrottle(1, 1.0f);
    const double design = heli.designRpm();
    const double t = heli.run(30.0, [&] { return heli.rotorRpm() >= 0.98 * design; });
    EXPECT_LT(t, 30.0) << "rotor at " << heli.rotorRpm() << " rpm of " << design;
    // The governor then holds it without running away.
    heli.run(10.0, [] { return false; });
    EXPECT_NEAR(heli.rotorRpm(), design, 0.02 * design);
}

TEST(SampleHelicopter, AtTheHoverCollectiveTheRotorsCarryTheWeightAtDesignSpeed) {
    TempFolder folder;
    SampleHelicopter heli(folder);
    heli.engine->quickStart();
    heli.engines()->setEngineThrottle(1, 1.0f);
    heli.run(30.0, [] { return false; });
    heli.collective.setPosition(kHoverCollective);
    heli.run(15.0, [] { return false; });
    const double weight = kGrossWeight;
    EXPECT_NEAR(heli.lift(), weight, 0.05 * weight) << "rotor at " << heli.rotorRpm() << " rpm";
    EXPECT_NEAR(heli.rotorRpm(), heli.designRpm(), 0.03 * heli.designRpm());
}

}  // namespace

