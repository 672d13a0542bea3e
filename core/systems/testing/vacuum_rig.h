// A vehicle with a systems container for the vacuum classes: both generations of pumps,
// gauges, de-ice switches and gyros registered, two test engines, and a vehicle link that
// takes the vehicle for an airplane and keeps the de-ice flag it is given.
#pragma once

#include <string>

#include "core/object/eventmsg.h"
#include "core/subsystems/pneumatic.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/attitudeindicator.h"
#include "core/systems/directionalgyro.h"
#include "core/systems/systems.h"

// The airframe the de-ice switches see: an aircraft unless a test says not, with its flag.
struct STestAirframe {
    bool aircraft = true;
    int flag = -1;  // never set
};

// The test vehicle link answering for that airframe.
class CVacuumLink : public ScopedTestVehicleLink {
public:
    explicit CVacuumLink(STestAirframe& airframe) : airframe_(airframe) {}
    bool isAirVehicle(CSimulatedObject*) override { return airframe_.aircraft; }
    bool isAirplane(CSimulatedObject*) override { return airframe_.aircraft; }
    void setDeiceFlag(CSimulatedObject*, int on) override { airframe_.flag = on; }

private:
    STestAirframe& airframe_;
};

class CVacuumRig {
public:
    CVacuumRig() : systems(makeTag("elec")) {
        link.engines = &engines;
        link.step = 0.05;
        systems.setVehicle(&vehicle);
        vehicle.addReceiver(&systems);
    }
    ~CVacuumRig() { vehicle.removeReceiver(&systems); }
    CVacuumRig(const CVacuumRig&) = delete;
    CVacuumRig& operator=(const CVacuumRig&) = delete;

    // One subsystem entry of a vehicle description.
    static std::string entry(const char* classTag, const char* unitId, const std::string& body = "") {
        return std::string("<subs>\n") + classTag + " " + unitId + "\n<bgno>\n<unId>\n" + unitId + "\n" + body +
               "<endo>\n";
    }
    // A pump message naming the pump's unit id.
    static std::string pumpMessage(const char* unitId) {
        return std::string("<mPmp>\n<bgno>\n<grou>\n'") + unitId + "'\n<endo>\n";
    }

    void load(const std::string& entries) {
        readText(systems, "<bgno>\n" + entries + "<endo>\n", "sveh");
        systems.connectAll();
    }
    template <class T>
    T* find(const char* unitId) {
        for (CSubsystem* s : systems.subsystems())
            if (s->unitId() == makeTag(unitId)) return dynamic_cast<T*>(s);
        return nullptr;
    }
    // Runs the container for the given seconds at the link's step.
    void run(double seconds) {
        const int steps = static_cast<int>(seconds / link.step + 0.5);
        for (int i = 0; i < steps; ++i) systems.update();
    }
    // Pitch, heading and bank in degrees; the vehicle moves at 100 ft/s unless told.
    void attitude(double pitch, double heading, double bank, double speed = 100.0) {
        constexpr double kRadians = 3.14159265358979323846 / 180.0;
        vehicle.setOrientation(SVector(pitch * kRadians, heading * kRadians, bank * kRadians));
        vehicle.setVelocityWorld(SVector(0.0, 0.0, speed));
    }
    void rpm(int engine, double value) { engines.engines[static_cast<std::size_t>(engine - 1)].rpm = value; }

    // A get or set through the container, as a gauge sends it.
    EventMessage ask(std::uint32_t id, const char* unitId, const char* dataTag, double value = 0.0, bool real = true) {
        EventMessage m = addressed(unitId, dataTag);
        if (real)
            m.setRealValue(value);
        else
            m.setIntValue(static_cast<std::int32_t>(value));
        systems.receiveMessage(id, m.group, m);
        return m;
    }

    ScopedSubsystemRegistry registry{{"dpnd", &newObjectAs<CSubsystem, CDependent>},
                                     {"suct", &newObjectAs<CSubsystem, CSuctionGage>},
                                     {"sdic", &newObjectAs<CSubsystem, CSurfaceDeice>},
                                     {"atti", &newObjectAs<CSubsystem, CAttitudeIndicatorV1>},
                                     {"gyro", &newObjectAs<CSubsystem, CDirectionalGyroV1>},
                                     {"pnup", &newObjectAs<CSubsystem, CPneuPump>},
                                     {"vaci", &newObjectAs<CSubsystem, CVacuumIndicator>},
                                     {"wdic", &newObjectAs<CSubsystem, CWingDeice>},
                                     {"ATTI", &newObjectAs<CSubsystem, CAttitudeIndicator>},
                                     {"GYRO", &newObjectAs<CSubsystem, CDirectionalGyro>}};
    STestAirframe airframe;
    CVacuumLink link{airframe};
    CTestEngineManager engines{2};
    CTestVehicle vehicle;
    CSystems systems;
};
