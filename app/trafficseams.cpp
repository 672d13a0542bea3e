/*
 * Carries out traffic requests made through CStreamableObject by casting each object back to its
 * concrete type and passing the work to the situation, the navigation cache or the object itself.
 * The adapter declares no fields: it reads the globals situation and gDBCache afresh at each call
 * and tests them for null before use. Vehicles are cloned from the situation's descriptions,
 * readied, placed, given a pilot and parked through separate calls, whose order the caller
 * decides.
 */
#include "app/trafficseams.h"

#include <cstring>

#include "core/flight/airplane.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/sim/trafficpopulation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "core/terrain/sceneryfile.h"
#include "ui/pilots/aipilot.h"

namespace {

// Cruise speed is divided by this to give knots: 185.66 ft/s comes out as 110 knots.
constexpr double kFeetPerSecondPerKnot = 1.68781;
constexpr std::uint32_t kTrafficGestalt = 512;
constexpr std::uint32_t kIntegratedGestalt = 128;

// Unchecked cast: the caller must pass a real CWorldObject. The two casts below give null for the
// wrong type instead.
CWorldObject& worldOf(CStreamableObject& object) { return static_cast<CWorldObject&>(object); }
CVehicle* vehicleOf(CStreamableObject& object) { return dynamic_cast<CVehicle*>(&object); }
CAirplane* airplaneOf(CStreamableObject& object) { return dynamic_cast<CAirplane*>(&object); }

// Callers count from 0, the list from 1: with three descriptions, index 2 reads entry 3 and index
// 3 gives null. Negative indices are turned away before the unsigned conversion, which would make
// them huge.
CVehicleInfo* infoAt(int index) {
    if (!situation || !situation->vehicleInfos || index < 0) return nullptr;
    const auto i = static_cast<std::uint32_t>(index) + 1;
    return i <= situation->vehicleInfos->count() ? situation->vehicleInfos->at(i) : nullptr;
}

class CProgramTrafficWorld : public CTrafficWorld {
public:
    void cellAirports(int halfX, int halfZ, std::vector<SPopulationAirport>& out) override {
        situationTrafficWorld().cellAirports(halfX, halfZ, out);
    }
    void addBirdFlock(const SPosition& at) override { situationTrafficWorld().addBirdFlock(at); }

    // Being an airplane is not enough: one on which findRadioByKind finds no radio for (1, 1) does
    // not count as traffic.
    bool isTrafficAirplane(CStreamableObject& v) override {
        CAirplane* airplane = airplaneOf(v);
        return airplane && findRadioByKind(airplane, 1, 1) != nullptr;
    }
    void vehicleWords(CStreamableObject& v, std::uint32_t& classification, std::uint32_t& usage) override {
        // Cleared first, so an object that is no vehicle, or a vehicle without a description,
        // reports 0 for both words.
        classification = usage = 0;
        CVehicle* vehicle = vehicleOf(v);
        if (vehicle && vehicle->vehicleInfo()) {
            classification = vehicle->vehicleInfo()->classification();
            usage = vehicle->vehicleInfo()->usage();
        }
    }
    void vehicleName(CStreamableObject& v, StringSB& out) override {
        CVehicle* vehicle = vehicleOf(v);
        out = vehicle ? vehicle->getName() : StringSB("");
    }
    // The bound for the zero-based indices infoAt accepts; 0 while no situation is loaded.
    int vehicleInfoCount() override {
        return situation && situation->vehicleInfos ? static_cast<int>(situation->vehicleInfos->count()) : 0;
    }
    void vehicleInfoWords(int index, std::uint32_t& classification, std::uint32_t& usage) override {
        CVehicleInfo* info = infoAt(index);
        classification = info ? info->classification() : 0;
        usage = info ? info->usage() : 0;
    }
    CStreamableObject* vehicleFromInfo(int index) override {
        CVehicleInfo* info = infoAt(index);
        if (!info) return nullptr;
        CVehicle* vehicle = info->cloneVehicle(false);
        // A failed clone may only mean that the description has no vehicle to copy yet, so one is
        // created and the clone tried once more. The result is still null if either step fails.
        if (!vehicle && info->createVehicle(false)) vehicle = info->cloneVehicle(false);
        return vehicle;
    }
    void readyTrafficVehicle(CStreamableObject& v) override {
        CWorldObject& object = worldOf(v);
        object.setGestalt(kTrafficGestalt);
        if (situation) situation->assignObjectId(&object);
        // Prepare comes last, when the gestalt and the object id are already set. Without a
        // situation the id is skipped but the object is still prepared.
        object.Prepare();
    }
    void addToSituation(CStreamableObject& v) override {
        if (situation) situation->addObject(&worldOf(v));
    }
    void parkVehicle(CStreamableObject& v) override {
        if (situation) situation->removeObject(&worldOf(v), 0);
        // The pilot is let go even when there is no situation to remove the vehicle from.
        if (CVehicle* vehicle = vehicleOf(v)) vehicle->releaseAIPilot();
    }
    void objectPosition(CStreamableObject& object, SPosition& out) override {
        // Airports are tested for first because the other branch relies on the unchecked cast.
        if (auto* airport = dynamic_cast<CAirport*>(&object))
            out = airport->position();
        else
            worldOf(object).getPosition(out);
    }
    void enterTrafficMode(CStreamableObject& v) override {
        if (auto* simulated = dynamic_cast<CSimulatedObject*>(&v)) simulated->setAnimatedMode();
        worldOf(v).clearGestalt(kIntegratedGestalt);
    }
    void parkAt(CStreamableObject& v, const SPosition& p) override {
        CWorldObject& object = worldOf(v);
        object.setPosition(p);
        if (auto* simulated = dynamic_cast<CSimulatedObject*>(&v)) simulated->resetMotion();
        // Follows the ground from the new position, so it must stay after setPosition.
        object.followGround();
    }
    bool airplanePerformance(CStreamableObject& v, double& ceiling, double& cruiseKnots) override {
        CAirplane* airplane = airplaneOf(v);
        // Both results are set before the type test, so a caller that ignores the false return
        // reads zeros.
        ceiling = cruiseKnots = 0.0;
        if (!airplane) return false;
        ceiling = airplane->serviceCeiling();
        cruiseKnots = airplane->getCruiseSpeed() / kFeetPerSecondPerKnot;
        return true;
    }
    // An airplane placed between two airports flies between them; without both it gets none.
    void startAIPilot(CStreamableObject& v, CStreamableObject* from, CStreamableObject* to) override {
        CAirplane* airplane = airplaneOf(v);
        auto* departure = dynamic_cast<CAirport*>(from);
        auto* destination = dynamic_cast<CAirport*>(to);
        if (!airplane) return;
        // Released before the airports are checked, so an airplane without a full route also loses
        // its old pilot. Null from or to is allowed: the casts above turn it into a null airport.
        airplane->releaseAIPilot();
        if (!departure || !destination) return;
        auto* part = new CAIPilotPart;
        part->pilot().setRoute(airplane, departure, destination);
        // The route is already set when the airplane receives the part; this method keeps no
        // pointer to it.
        airplane->setAIPilotPart(part);
    }
    // Unlike parkAt and finishSpawn this does not follow the ground, so the altitude in p stands.
    // Heading is the second angle; the other two are zero, so the vehicle starts level.
    void startInAir(CStreamableObject& v, const SPosition& p, double heading) override {
        worldOf(v).setPosition(p);
        if (auto* simulated = dynamic_cast<CSimulatedObject*>(&v)) {
            simulated->resetMotion();
            simulated->setOrientation(SVector(0.0, heading, 0.0));
        }
    }
    CStreamableObject* chooseDestination(Destination choice, CStreamableObject* from) override {
        if (!gDBCache) return nullptr;
        auto* origin = dynamic_cast<CAirport*>(from);
        CAirport* picked = nullptr;
        // The choices differ only in the last three arguments: the large ones set the first of
        // these, kLargeMajor also the last, kSmallDestination the middle one, and
        // kMediumDestination none. A value not listed picks nothing and returns null.
        switch (choice) {
            case kLargeJet:
                picked = gDBCache->pickRandomAirport(origin, 0, 1, 0, 0);
                break;
            case kLargeMajor:
                picked = gDBCache->pickRandomAirport(origin, 0, 1, 0, 1);
                break;
            case kMediumDestination:
                picked = gDBCache->pickRandomAirport(origin, 0, 0, 0, 0);
                break;
            case kSmallDestination:
                picked = gDBCache->pickRandomAirport(origin, 0, 0, 1, 0);
                break;
        }
        // The loaded list holds the airport while its cell stays; the pick's own reference goes.
        if (picked) picked->release();
        return picked;
    }
    bool currentObjectPosition(SPosition& out) override {
        CWorldObject* current = situation ? situation->getUserVehicle() : nullptr;
        // On false, out is left as the caller had it.
        if (!current) return false;
        current->getPosition(out);
        return true;
    }
    CStreamableObject* lastAirportWithId(const char* id) override {
        if (!gDBCache || !id) return nullptr;
        CAirport* found = nullptr;
        // The list counts from 1 and the scan does not stop at a match, so the last one wins: with
        // matches at 2 and 5, entry 5 is returned.
        for (std::uint32_t i = 1; i <= gDBCache->airports.count(); ++i)
            if (gDBCache->airports.at(i)->facilityId == id) found = gDBCache->airports.at(i);
        return found;
    }
    void finishSpawn(CStreamableObject& v, const SPosition& p) override {
        worldOf(v).setPosition(p);
        if (auto* simulated = dynamic_cast<CSimulatedObject*>(&v)) simulated->resetMotion();
        worldOf(v).followGround();
    }
};

}  // namespace

CTrafficWorld& programTrafficWorld() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program exits.
    static CProgramTrafficWorld instance;
    return instance;
}
