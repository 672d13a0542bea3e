// Test support for the fuel network: the node classes registered for the while, an engine
// manager that records the taps it is handed, a small network description and a rig that
// reads, prepares and steps a network on a test vehicle.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/fuelnetwork.h"
#include "core/systems/fuelsystem.h"

// While alive, the running registry knows the node classes of family `fSub`; a test may put
// its own class in place of one.
class ScopedFuelRegistry {
public:
    explicit ScopedFuelRegistry(std::initializer_list<STestClass> replacements = {}) : previous_(gZylInstance) {
        for (const STestClass& c : replacements) registry_.registerClass(category::fSub, makeTag(c.tag), c.creator);
        registry_.registerClass(category::fSub, makeTag("fSub"), &newObject<CFuelSubsys>);
        registry_.registerClass(category::fSub, makeTag("fCel"), &newObject<CFuelCell>);
        registry_.registerClass(category::fSub, makeTag("fTap"), &newObject<CFuelTap>);
        registry_.registerClass(category::fSub, makeTag("fPmp"), &newObject<CFuelPumper>);
        registry_.registerClass(category::fSub, makeTag("fHtr"), &newObject<CFuelHeater>);
        gZylInstance = &registry_;
    }
    ~ScopedFuelRegistry() { gZylInstance = previous_; }
    ScopedFuelRegistry(const ScopedFuelRegistry&) = delete;
    ScopedFuelRegistry& operator=(const ScopedFuelRegistry&) = delete;

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

// Engines that keep the taps handed to them, by engine number.
class CTapRecordingEngines : public CTestEngineManager {
public:
    CTapRecordingEngines() : CTestEngineManager(2) {}
    void attachEngineFuelTap(std::int32_t n, CEngineFuelTap* tap) override { taps.emplace_back(n, tap); }
    std::vector<std::pair<std::int32_t, CEngineFuelTap*>> taps;
};

// Two 20-gallon cells (1 gallon unusable each) feed a 20 psi pump; engine 1 draws at the tap.
inline const std::string kFuelNetworkFixture =
    "<bgno>\n"
    "<grad>\nAVGAS_100LL\n"
    "<fsub>\nfCel celL\n<bgno>\n<name>\nLeft\n<bPos>\n-6.0,2.6,-0.2\n<fcap>\n20\n<fqty>\n20\n<nUse>\n1\n<endo>\n"
    "<fsub>\nfCel celR\n<bgno>\n<name>\nRight\n<bPos>\n6.0,2.6,-0.2\n<fcap>\n20\n<fqty>\n20\n<nUse>\n1\n<endo>\n"
    "<fsub>\nfPmp pump\n<bgno>\n<pipe>\ncelL\n<pipe>\ncelR\n<setP>\n20\n<nabl>\n<endo>\n"
    "<fsub>\nfTap tap1\n<bgno>\n<pipe>\npump\n<eNum>\n1\n<endo>\n"
    "<endo>\n";

// One `fsub` entry of a description.
inline std::string fuelEntry(const char* classTag, const char* unitId, const std::string& body) {
    return std::string("<fsub>\n") + classTag + " " + unitId + "\n<bgno>\n" + body + "<endo>\n";
}

// A network on a test vehicle: read as a vehicle description, then prepared.
class FuelRig {
public:
    FuelRig() {
        link.engines = &engines;
        system.setOwner(&vehicle);
        vehicle.addReceiver(&system);
    }
    ~FuelRig() { vehicle.removeReceiver(&system); }
    FuelRig(const FuelRig&) = delete;
    FuelRig& operator=(const FuelRig&) = delete;

    void load(const std::string& description) {
        readText(system, description, "sveh");
        system.prepare();
    }
    void loadEntries(const std::string& entries) { load("<bgno>\n" + entries + "<endo>\n"); }
    template <class T = CFuelSubsys>
    T* node(const char* unitId) const {
        for (int i = 1; i <= system.getSubsystemCount(); ++i)
            if (system.getSubsystem(i)->unitId() == makeTag(unitId)) return dynamic_cast<T*>(system.getSubsystem(i));
        return nullptr;
    }
    // A message through the network, as a gauge sends it.
    EventMessage ask(std::uint32_t id, const char* unitId, const char* dataTag, double value = 0.0) {
        EventMessage m = addressed(unitId, dataTag);
        if (id == kMessageSetData) m.setRealValue(value);
        m.result = system.receiveMessage(id, m.group, m);
        return m;
    }

    ScopedTestVehicleLink link;
    CTapRecordingEngines engines;
    CTestVehicle vehicle;
    CFuelSystem system;
};
