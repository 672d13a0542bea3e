/*
 * Builds a vehicle's parts from four-character tags, and answers its subsystems' questions about
 * the vehicle from those same parts. A vehicle asks the world object for a part, which the switch
 * in the free function makes and returns as a plain CVehiclePart. The link object later asks the
 * vehicle for that part and casts it back to its concrete class, so the class made for a tag and
 * the class cast to must agree. The systems part uses the link too: its prepare offers each
 * subsystem to the vehicle through whichever link is installed at that moment.
 */
#include "app/partmakers.h"

#include <cstring>

#include <memory>

#include "cockpit/framework/cockpitmanager.h"
#include "core/flight/airplane.h"
#include "core/flight/gear.h"
#include "core/flight/slopewind.h"
#include "core/flight/suspension.h"
#include "core/flight/variableload.h"
#include "core/flight/wheel.h"
#include "core/flight/wing.h"
#include "core/sim/flightplanpart.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/rotormanager.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/commradio.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/sim/vehicle.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/airport.h"
#include "core/sim/vehicleparts.h"
#include "core/sim/vehicleworld.h"
#include "core/subsystems/enginegauges.h"
#include "core/subsystems/pneumatic.h"
#include "core/subsystems/vehiclelink.h"
#include "core/systems/fuelsystem.h"
#include "core/systems/fueltanks.h"
#include "core/systems/ports.h"
#include "core/systems/checklist.h"
#include "core/systems/systems.h"
#include "core/vehsfx/vehiclelink.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/pilots/aipilot.h"

namespace {

// The systems container as a part of its vehicle: the vehicle hands it the identifier code
// before it reads, so the container is made again with that code.
class CSystemsPart : public CVehiclePart {
public:
    // Takes ownership of `systems`, which must not be null: the other methods dereference it
    // without a check.
    explicit CSystemsPart(CSystems* systems) : systems_(systems) {}

    void readFrom(CStream& stream, int callHooks) override { systems_->readFrom(stream, callHooks); }
    int writeTo(CStream& stream, const char* begin, const char* end) override {
        return systems_->writeTo(stream, begin, end);
    }
    // The container is replaced only while it holds no subsystems and the code differs; later
    // codes are ignored, and identifier() keeps giving the old one. Replacing destroys the old
    // container, so a pointer taken earlier from systems() or eventHandler() must not be used
    // afterwards.
    void setIdentifier(std::uint32_t code) override {
        if (code == systems_->tag() || !systems_->subsystems().empty()) return;
        systems_ = std::make_unique<CSystems>(code);
        // The new container was made from the code alone, so the vehicle remembered by setVehicle
        // is handed on to it.
        if (vehicle_) systems_->setVehicle(vehicle_);
    }
    std::uint32_t identifier() const override { return systems_->tag(); }
    // The vehicle is kept here as well as in the container, because prepare, runProcedure and a
    // container made again by setIdentifier need it.
    void setVehicle(CVehicle* vehicle) override {
        vehicle_ = vehicle;
        systems_->setVehicle(vehicle);
    }
    CEventHandler* eventHandler() override { return systems_.get(); }
    // The copy owns a cloned container and points to the same vehicle as the source. Its vehicle_
    // is written directly, so this method does not tell the cloned container about the vehicle;
    // setVehicle on the copy does both.
    CVehiclePart* clone() const override {
        auto* copy = new CSystemsPart(systems_->clone());
        copy->vehicle_ = vehicle_;
        return copy;
    }
    // Every subsystem is then offered to the vehicle, which keeps the controls it flies by,
    // and told that its vehicle is ready (the GPS starts its unit then).
    void prepare() override {
        systems_->connectAll();
        // With no vehicle set the offers are skipped, while the connections and the ready notice
        // still take place.
        if (vehicle_)
            for (CSubsystem* subsystem : systems_->subsystems()) vehicleLink().associate(vehicle_, subsystem);
        // Comes last, so that a subsystem acting on the notice finds the connections made and the
        // vehicle already offered its controls.
        systems_->notifyVehicleReady();
    }
    void subStep() override { systems_->subStep(); }
    // The step's length is not used. The pass is forced before the update, so the update works on
    // what the pass left.
    void postStep(double) override {
        systems_->forcePass();
        systems_->update();
    }
    void listFiles(StringList& files) override { systems_->listFiles(files); }
    void readChecklists(CStream& stream) override { systems_->replaceChecklists(stream); }
    // The engine procedures as the container runs them, with their follow-up checks. A quick
    // start wants the engines running at once, which a procedure with its waits skipped cannot
    // give: they are started directly.
    void runProcedure(const char* type) override {
        // All three conditions must hold: without a vehicle, a quick start falls through to the
        // ordinary engineStart below.
        if (std::strcmp(type, "EngineStart") == 0 && QuickStarts && vehicle_) {
            if (CVehiclePart* engines = vehicle_->engineManager()) engines->setEnginesRunning(1);
            vehicle_->setEnginesRunning(1);
            return;
        }
        if (std::strcmp(type, "EngineStart") == 0) return systems_->engineStart();
        if (std::strcmp(type, "EngineStop") == 0) return systems_->engineStop();
        // Types other than the two engine procedures are looked up among the checklists; a
        // container without a checklist manager ignores them.
        if (CCheckSetManager* checklists = systems_->checklists()) checklists->runByType(type);
    }
    void readFailureSets(CStream& stream) override { systems_->replaceFailures(stream); }
    void dropSubsystems() override { systems_->releaseSubsystems(); }
    // Both casts give null for an object of another class, and the radio is registered only when
    // both succeed.
    void addCommRadio(CVehiclePart& radios) override {
        auto* radio = dynamic_cast<CCommRadio*>(systems_->createSubsystem(makeTag("comm"), 1));
        auto* manager = dynamic_cast<CRadioManager*>(&radios);
        if (radio && manager) manager->addRadio(radio);
    }
    void stopSounds() override { systems_->stopSounds(); }
    void resumeSounds() override { systems_->resumeSounds(); }
    // When several subsystems share a class tag the first in the container's order is returned;
    // null means there is none.
    CSubsystem* findSubsystem(std::uint32_t type) const override {
        for (CSubsystem* subsystem : systems_->subsystems())
            if (subsystem->classTag() == type) return subsystem;
        return nullptr;
    }
    // The meter is the subsystem of the type when it is of the meter's class.
    bool hourMeter(std::uint32_t type, double& hours) const override {
        // `hours` is written only when a meter is found, so on false the caller's value stays as
        // it was.
        CHourMeter* meter = hourMeterOf(type);
        if (meter) hours = meter->getHours();
        return meter != nullptr;
    }
    bool setHourMeter(std::uint32_t type, double hours) override {
        CHourMeter* meter = hourMeterOf(type);
        // The meter takes a float, which rounds large values: from 8192 to 16384 hours the steps
        // are 1/1024 hour, about 3.5 seconds.
        if (meter) meter->setHours(static_cast<float>(hours));
        return meter != nullptr;
    }

    CSystems* systems() const { return systems_.get(); }

private:
    // Each tag is tied to one meter class, and a subsystem with the tag but another class gives
    // null. A missing subsystem needs no check of its own, since dynamic_cast of null is null.
    // Types other than these two give null even if such a subsystem exists.
    CHourMeter* hourMeterOf(std::uint32_t type) const {
        CSubsystem* subsystem = findSubsystem(type);
        if (type == makeTag("hobs")) return dynamic_cast<CHobbsMeter*>(subsystem);
        if (type == makeTag("takt")) return dynamic_cast<CTachTimer*>(subsystem);
        return nullptr;
    }

    std::unique_ptr<CSystems> systems_;
    // Not owned, and null until setVehicle or clone fills it in.
    CVehicle* vehicle_ = nullptr;
};

// Every call that matches a tag makes a new part. Tags are compared as whole codes, so case
// matters: 'fSys' is the fuel system, while 'fsys' would fall to the default. The result can be
// null, which the caller has to expect.
CVehiclePart* makePart(std::uint32_t tag, CVehicle& vehicle) {
    switch (tag) {
        case makeTag("engm"):
            return new CEngineManager(&vehicle);
        case makeTag("elec"):
            // The vehicle's type tag is only the starting identifier, which setIdentifier may
            // change before anything is read. The part gets no vehicle pointer here; that comes
            // with setVehicle.
            return new CSystemsPart(new CSystems(vehicle.typeTag()));
        case makeTag("vLdm"):
            return new CVariableLoadManager;
        case makeTag("psys"):
            return new CPortManager;
        case makeTag("fSys"):
            return new CFuelSystem;
        case makeTag("fman"):
            return new CFuelManager;
        case makeTag("ckmg"):
            return new CCockpitManager(&vehicle);
        case makeTag("whem"):
            return new CWheelManager;
        // The braces give `gear` its own scope; without them the later case labels would jump over
        // its initialization, which C++ rejects.
        case makeTag("germ"): {
            auto* gear = new CGearManager;
            gear->setVehicle(&vehicle);
            return gear;
        }
        case makeTag("rdmn"):
            return makeRadioManagerPart(tag, vehicle);
        case makeTag("apAI"):
            return new CAirplaneControl;
        case makeTag("_SWD"):
            return new CSlopeWind;
        case makeTag("pilt"):
            return makeAIPilotPart(tag, vehicle);
        case makeTag("sspm"): {
            auto* struts = new CSuspensionManager;
            struts->setOwner(&vehicle);
            return struts;
        }
        default:
            return makeFlightPlanPart(tag, vehicle);  // 'plan' and 'fplf', else none
    }
}

// Answers for any vehicle from the parts it was given.
class CProgramVehicleLink : public CVehicleLink {
public:
    // Two casts guard the answer, as in most lookups below: null or an object that is no CVehicle
    // fails the first, and a part of another class fails the second. Either way the caller gets
    // null.
    CEngineManagerLink* engineManager(CSimulatedObject* object) override {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        return vehicle ? dynamic_cast<CEngineManager*>(vehicle->engineManager()) : nullptr;
    }
    CPortManagerLink* portManager(CSimulatedObject* object) override {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        return vehicle ? dynamic_cast<CPortManager*>(vehicle->portManager()) : nullptr;
    }
    CFuelModelLink* fuelModel(CSimulatedObject* object) override {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        return vehicle ? dynamic_cast<CFuelManager*>(vehicle->fuelManager()) : nullptr;
    }
    // Separates a vehicle with no network from one with an empty network, since usableFuelGallons
    // gives 0.0 for both.
    bool hasFuelNetwork(CSimulatedObject* object) override { return fuelNetwork(object) != nullptr; }
    double usableFuelGallons(CSimulatedObject* object) override {
        const CFuelSystem* network = fuelNetwork(object);
        return network ? network->getUsableGallons() : 0.0;
    }
    double tapFlowGallons(CSimulatedObject* object) override {
        const CFuelSystem* network = fuelNetwork(object);
        return network ? network->getTapFlowGallons() : 0.0;
    }
    CRotorManagerLink* rotorManager(CSimulatedObject* object) override {
        auto* vehicle = dynamic_cast<CAirVehicle*>(object);
        return vehicle ? vehicle->getRotors() : nullptr;
    }
    // The group number is passed on unchecked; without a fuel manager the answer is null whatever
    // the number.
    CFuelGroupLink* engineFuelGroup(CSimulatedObject* object, std::int32_t number) override {
        CFuelModelLink* model = fuelModel(object);
        return model ? model->fuelGroup(number) : nullptr;
    }
    // Called by CSystemsPart::prepare once per subsystem. Vehicles that are not airplanes ignore
    // the offer.
    void associate(CSimulatedObject* object, CSubsystem* subsystem) override {
        if (auto* airplane = dynamic_cast<CAirplane*>(object)) airplane->associateSubsystem(subsystem);
    }
    // These tags are upper case, unlike those makePart takes: 'ENGM' finds the engine manager here
    // and 'engm' gives null. The pointer loses its type on the way out, so the caller must cast it
    // back to exactly the class it had, not to a base of it.
    void* part(CSimulatedObject* object, std::uint32_t tag) override {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        if (!vehicle) return nullptr;
        if (tag == makeTag("ENGM")) return dynamic_cast<CEngineManager*>(vehicle->engineManager());
        if (tag == makeTag("PORT")) return dynamic_cast<CPortManager*>(vehicle->portManager());
        if (tag == makeTag("LITE")) return vehicle->lightManager();
        return nullptr;
    }
    CGearMover* wheelManager(CSimulatedObject* object) override {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        return vehicle ? dynamic_cast<CWheelManager*>(vehicle->wheelManager()) : nullptr;
    }
    CGearMover* gearManager(CSimulatedObject* object) override {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        return vehicle ? dynamic_cast<CGearManager*>(vehicle->gearManager()) : nullptr;
    }
    // The same CWheelManager that wheelManager returns as a gear mover, seen here through its
    // brake interface.
    CBrakeMover* wheelBrakes(CSimulatedObject* object) override {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        return vehicle ? dynamic_cast<CWheelManager*>(vehicle->wheelManager()) : nullptr;
    }
    CBrakeMover* suspensionBrakes(CSimulatedObject* object) override {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        return vehicle ? dynamic_cast<CSuspensionManager*>(vehicle->suspensionManager()) : nullptr;
    }
    // The gear handle's 'geru' and 'gerd' reach the vehicle's sound set.
    void playSoundEffect(CSimulatedObject* object, std::uint32_t tag) override {
        if (auto* vehicle = dynamic_cast<CVehicle*>(object)) vehicle->playVehicleEffect(tag);
    }
    // The stall subsystems read the airplane's wing sections and drive its stick.
    bool isAirplane(CSimulatedObject* object) override { return dynamic_cast<CAirplane*>(object) != nullptr; }
    const void* wingSection(CSimulatedObject* object, const char* name) override {
        auto* airplane = dynamic_cast<CAirplane*>(object);
        return airplane ? airplane->findWingSection(name) : nullptr;
    }
    // The object is ignored because the section alone holds the figures. A null section, as
    // wingSection gives for anything but an airplane, returns the flow as it was constructed.
    SWingSectionFlow wingSectionFlow(CSimulatedObject*, const void* section) override {
        SWingSectionFlow flow;
        // A static_cast from void checks nothing, so `section` must be null or a pointer obtained
        // from wingSection.
        auto* wing = static_cast<CAeroBase*>(const_cast<void*>(section));
        if (!wing) return flow;
        flow.angleOfAttack = wing->getAngleOfAttack();
        flow.stallAngle = wing->stallAngle();
        flow.liftCoefficient = wing->liftCoefficient();
        flow.maxLiftCoefficient = wing->maxLiftCoefficient();
        return flow;
    }
    // The 0.0 for other objects means that there is no estimate, not a speed to compare with.
    double stallSpeed(CSimulatedObject* object) override {
        auto* airplane = dynamic_cast<CAirplane*>(object);
        return airplane ? airplane->estimatedStallSpeed() : 0.0;
    }
    void setStickShaker(CSimulatedObject* object, std::int32_t on) override {
        if (auto* airplane = dynamic_cast<CAirplane*>(object)) airplane->setStallShaker(on);
    }
    void setStickPusher(CSimulatedObject* object, std::int32_t on) override {
        if (auto* airplane = dynamic_cast<CAirplane*>(object)) airplane->setStickPusher(on);
    }
    // The de-ice switches' view of the airframe: air vehicles by their class.
    bool isAirVehicle(CSimulatedObject* object) override { return dynamic_cast<CAirVehicle*>(object) != nullptr; }
    void setDeiceFlag(CSimulatedObject* object, int on) override {
        if (auto* air = dynamic_cast<CAirVehicle*>(object)) air->setDeiceOn(on);
    }

private:
    // Shared by the three fuel network queries, which only read it; null when the object is no
    // vehicle or its fuel system is of another class.
    static const CFuelSystem* fuelNetwork(CSimulatedObject* object) {
        auto* vehicle = dynamic_cast<CVehicle*>(object);
        return vehicle ? dynamic_cast<const CFuelSystem*>(vehicle->fuelSystem()) : nullptr;
    }
};

// Holds no state: each call names its object, so one link serves all vehicles.
CProgramVehicleLink programLink;
// Vehicles make their parts here and their sound sets through the sets' unit, and log their
// take-offs and landings with the nearest airport's name.
class CProgramVehicleWorld final : public CVehicleWorld {
public:
    // The `::` is needed: the bare name would find this member first and call itself without end.
    CVehiclePart* makePart(std::uint32_t tag, CVehicle& vehicle) override { return ::makePart(tag, vehicle); }
    CVehicleSoundSet* makeSoundSet(CVehicle& vehicle, std::uint32_t code, const char* fileName) override {
        return makeVehicleSoundSet(vehicle, code, fileName);
    }
    bool nearestAirportName(const SPosition& position, StringSB& name) override {
        double distance = 0.0;
        // Without a navigation database the search is skipped and the function returns false,
        // leaving `name` untouched. The distance is filled in for the call and not used.
        CAirport* airport = gDBCache ? gDBCache->findNearestAirport(position, &distance, 0) : nullptr;
        if (!airport) return false;
        // The name is taken before release, since the airport must not be read once its reference
        // is given back.
        name = airport->name;
        airport->release();
        return true;
    }
};

CProgramVehicleWorld programVehicleWorld;

}  // namespace

// Has to run before a vehicle reads its description, or the parts named there are not made by this
// world. Both objects have static storage, so the pointers stay valid while installed.
void installVehicleParts() {
    setVehicleWorld(&programVehicleWorld);
    setVehicleLink(&programLink);
}

// Vehicles that use these parts should be gone first; the pilot part test closes its airplane's
// scope before calling this.
void removeVehicleParts() {
    setVehicleWorld(nullptr);
    setVehicleLink(nullptr);
}
