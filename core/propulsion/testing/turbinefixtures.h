// Test support for the turbine engines: the fixture descriptions beside this file, a fuel
// tap that records what it is given, and an engine stepped at 50 Hz.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/propulsion/engine.h"
#include "core/propulsion/testing/fakevehicle.h"

// The text of testing/turbines/<name>.
inline std::string turbineFixture(const char* name) {
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/core/propulsion/testing/turbines/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the fixture into the engine, gives it the vehicle and prepares it.
template <class E>
void loadTurbine(E& engine, const char* fixture, FakeEngineVehicle* vehicle) {
    readFromText(engine, turbineFixture(fixture));
    engine.setVehicle(vehicle);
    engine.prepare();
}

inline void stepEngine(CEngine& e, double seconds, float dt = 0.02f) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
        e.setTimeStep(dt);
        e.updateModel();
        e.updateDamage();
        e.postUpdate();
    }
}

class RecordingFuelTap : public CEngineFuelTap {
public:
    bool hasFuel() const override { return fuel; }
    std::int32_t fuelGrade() const override { return grade; }
    void setFuelFlow(double poundsPerSecond, double dt) override {
        lastFlow = poundsPerSecond;
        burned += poundsPerSecond * dt;
        ++calls;
    }
    bool fuel = true;
    std::int32_t grade = 0;
    double lastFlow = -1.0;
    double burned = 0.0;
    int calls = 0;
};
