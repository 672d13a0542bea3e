// Test support for the aircraft windows: the user vehicle of a running situation given the
// tanks, stations, centre of gravity, damage and control options a test sets.
#pragma once

#include <string>

#include "core/flight/variableload.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/fueltanks.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/windows/testing/plan_window.h"

// Gallons of 6 pounds in the description.
inline std::string tankText(const char* name, int capacityGallons, int gallons) {
    return "<cell>\n<bgno>\n<name>\n" + std::string(name) + "\n<fcap>\n" + std::to_string(capacityGallons) +
           "\n<fqty>\n" + std::to_string(gallons) + "\n<endo>\n";
}

// One station: its limits (an upper 0 is none) and load in pounds.
inline std::string stationText(const char* name, int low, int high, int load) {
    return "<unit>\n<bgno>\n<name>\n" + std::string(name) + "\n<loLm>\n" + std::to_string(low) + "\n<hiLm>\n" +
           std::to_string(high) + "\n<load>\n" + std::to_string(load) + "\n<endo>\n";
}

class CLoadedVehicle : public CVehicle {
public:
    CLoadedVehicle() : CVehicle("ldtv") {}

    // One engine group holding the tanks.
    CFuelManager* giveTanks(const std::string& tanks) {
        auto* manager = new CFuelManager;
        readText(*manager, "<bgno>\n<engn>\n<bgno>\n" + tanks + "<endo>\n<endo>\n", "sveh");
        fuelManager_ = manager;
        return manager;
    }
    CVariableLoadManager* giveStations(const std::string& stations) {
        auto* manager = new CVariableLoadManager;
        readText(*manager, "<bgno>\n" + stations + "<endo>\n", "sveh");
        variableLoadManager_ = manager;
        return manager;
    }
    void setMaximumMass(double slugs) { maxMass_ = slugs; }
    void setFrozenForTest(bool flag) { frozen_ = flag ? 1 : 0; }

    SVector cgFraction() override { return cg; }
    bool isDamaged() const override { return damaged; }
    double overallDamage() const override { return overall; }
    bool engineDamage(double& out) const override { return report(engine, out); }
    bool wingDamage(double& out) const override { return report(wing, out); }
    bool propellerDamage(double& out) const override { return report(-1.0, out); }
    bool wheelDamage(double& out) const override { return report(-1.0, out); }
    void repair() override {
        ++repairs;
        damaged = false;
        overall = engine = 0.0;
    }
    float getElevatorTrimStep() const override { return elevatorTrimStep; }
    void setElevatorTrimStep(float v) override { elevatorTrimStep = std::min(v, 0.25f); }
    float getAileronBend() const override { return aileronBend; }
    void setAileronBend(float v) override { aileronBend = v; }

    SVector cg;
    bool damaged = false;
    double overall = 0.0, engine = 0.0, wing = -1.0;  // a negative part is one the vehicle lacks
    int repairs = 0;
    float elevatorTrimStep = 0.0f, aileronBend = 0.0f;

private:
    static bool report(double part, double& out) {
        out = part < 0.0 ? 0.0 : part;
        return part >= 0.0;
    }
};

// The situation's user vehicle is a CLoadedVehicle; `replaceVehicle` puts a new one in its place.
class LoadedVehicleTest : public ::testing::Test {
protected:
    LoadedVehicleTest() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
    }
    void SetUp() override {
        // A minute in: a timer that last fired at 0 is due.
        clock_.advance(60.0);
        startSituation();
        vehicle = addVehicle();
    }
    void TearDown() override {
        gCurrentObject = nullptr;
        stopSituation();
    }
    CLoadedVehicle* addVehicle() {
        auto* made = new CLoadedVehicle;
        situation->addObject(made);
        gCurrentObject = made;
        return made;
    }
    // The old vehicle is deleted, as a change of aircraft does.
    CLoadedVehicle* replaceVehicle() {
        CLoadedVehicle* old = vehicle;
        vehicle = addVehicle();
        situation->removeObject(old, 0);
        delete old;
        return vehicle;
    }
    static std::string textOf(CContainer& window, const char* id) {
        char buffer[256] = {};
        const char* t = window.getChildText(makeTag(id), buffer, sizeof buffer);
        return t ? t : "";
    }

    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    ScopedDesktop screen_{800, 600};
    uitesting::ScopedTestClock clock_;
    CLoadedVehicle* vehicle = nullptr;
};
