// The traffic of the loaded cells: a pool of idle vehicles the manager owns, the active ones
// flying or parked in the situation, and the bird flocks near the airports.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/math/units.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/tiling.h"
#include "platform/random.h"

// Wanted per populated cell. Fewer are placed when airports run out, since each takes at most one,
// and zero or less places none.
int numBirdFlocksPerQuadTile = 2;
// Budget of active vehicles: it gates the starting of traffic, is divided among pending cells and
// is tested again after each start.
int numDynamicScenery = 10;

namespace {

// Flocks settle up to two nautical miles from their airport.
constexpr double kFlockRange = 12152.0;
constexpr double kMileFeet = 5280.0;
constexpr double kNauticalMileFeet = 6076.0;
// Parking places closer than this (arc-seconds, both ways) are taken.
constexpr double kParkingTaken = 5.0;
// A vehicle this close to the current object is in its way.
constexpr double kInTheWay = 100.0;
// Two class bits, 8 and 16; a vehicle with either one is not started part of the way along a
// route.
constexpr std::uint32_t kNoFlightBetweenAirports = 0x18;

bool randomBit() { return platform::nextRandom() % 2 == 1; }

// A need is met by one shared bit, not by all of them, and a need of 0 asks for nothing. A single
// forbidden bit refuses: with needClass 15 and notClass 16, class 1 passes but class 17 does not.
bool wordsMatch(std::uint32_t classification, std::uint32_t usage, std::uint32_t needClass, std::uint32_t needUsage,
                std::uint32_t notClass, std::uint32_t notUsage) {
    if ((notClass & classification) || (notUsage & usage)) return false;
    return (needClass == 0 || (needClass & classification)) && (needUsage == 0 || (needUsage & usage));
}

// These lists count from 1. The first match is removed and the loop left at once, because a
// removal shifts the later indexes.
template <typename List>
bool removeFrom(List& list, CStreamableObject* object) {
    for (std::uint32_t i = 1; i <= list.count(); ++i)
        if (list.at(i) == object) {
            list.removeAt(i);
            return true;
        }
    return false;
}

// Takes airports of the group at random, one flock each, while flocks are due.
void placeFlocks(CTrafficWorld& world, std::vector<SPopulationAirport>& group, int& due) {
    // The test for an empty group also keeps the modulo below from dividing by zero. What is left
    // in due passes to the caller, so a second group can take up the flocks the first had no
    // airports for.
    while (due > 0 && !group.empty()) {
        const auto pick = static_cast<std::size_t>(platform::nextRandom()) % group.size();
        const double distance = platform::nextRandomUnit() * kFlockRange;
        const double bearing = platform::nextRandomUnit() * TWO_PI;
        SPosition at;
        at.setFromCourseDistance(group[pick].position, distance, bearing);
        world.addBirdFlock(at);
        group.erase(group.begin() + static_cast<std::ptrdiff_t>(pick));
        --due;
    }
}

}  // namespace

void CTrafficWorld::vehicleName(CStreamableObject&, StringSB& out) { out = ""; }

bool CSceneryManager::vehicleMatches(CStreamableObject* vehicle, std::uint32_t needClass, std::uint32_t needUsage,
                                     std::uint32_t notClass, std::uint32_t notUsage) {
    CTrafficWorld* world = trafficWorld();
    if (!vehicle || !world || !world->isTrafficAirplane(*vehicle)) return false;
    std::uint32_t classification = 0, usage = 0;
    world->vehicleWords(*vehicle, classification, usage);
    return wordsMatch(classification, usage, needClass, needUsage, notClass, notUsage);
}

// Looks for an idle match first and builds a new vehicle if there is none. An idle vehicle stays
// in the idle list, and a new one is in neither list, until activateVehicle is called; a caller
// that skips this could be handed the same idle vehicle again. Null means that no description
// fits.
CStreamableObject* CSceneryManager::takeTrafficVehicle(std::uint32_t needClass, std::uint32_t needUsage,
                                                       std::uint32_t notClass, std::uint32_t notUsage) {
    CTrafficWorld* world = trafficWorld();
    if (!world) return nullptr;
    for (std::uint32_t i = 1; i <= idle.count(); ++i)
        if (vehicleMatches(idle.at(i), needClass, needUsage, notClass, notUsage)) return idle.at(i);
    // Every description once, in random order.
    std::vector<int> order(static_cast<std::size_t>(std::max(0, world->vehicleInfoCount())));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Shuffles from the end: each slot swaps with a random one at or before it, so every
    // description is still tried at most once.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(platform::nextRandom()) % i]);
    for (const int info : order) {
        std::uint32_t classification = 0, usage = 0;
        world->vehicleInfoWords(info, classification, usage);
        if (!wordsMatch(classification, usage, needClass, needUsage, notClass, notUsage)) continue;
        CStreamableObject* vehicle = world->vehicleFromInfo(info);
        if (!vehicle) continue;
        if (world->isTrafficAirplane(*vehicle)) {
            world->readyTrafficVehicle(*vehicle);
            return vehicle;
        }
        // Not a traffic airplane, and in no list yet, so it is deleted here before the next
        // description is tried.
        world->deleteVehicle(*vehicle);
    }
    return nullptr;
}

// Gives the first idle match without taking it out of the list. Active vehicles are not searched,
// so a name in use by one of them alone yields null.
CStreamableObject* CSceneryManager::findIdleVehicle(const char* name) {
    CTrafficWorld* world = trafficWorld();
    if (!world || !name) return nullptr;
    StringSB own;
    for (std::uint32_t i = 1; i <= idle.count(); ++i) {
        world->vehicleName(*idle.at(i), own);
        if (own.compare(StringSB(name), true) == 0) return idle.at(i);
    }
    return nullptr;
}

bool CSceneryManager::isActiveTraffic(const CStreamableObject* object) const {
    for (std::uint32_t i = 1; i <= active.count(); ++i)
        if (active.at(i) == object) return true;
    return false;
}

void CSceneryManager::activateVehicle(CStreamableObject* vehicle) {
    if (!vehicle) return;
    // Finds nothing for a newly built vehicle, which is fine. For an idle one it keeps the vehicle
    // from standing in both lists.
    removeFrom(idle, vehicle);
    active.append(vehicle);
    if (CTrafficWorld* world = trafficWorld()) world->addToSituation(*vehicle);
}

void CSceneryManager::returnVehicle(CStreamableObject* vehicle) {
    // A vehicle that is not active is left alone, so a second return cannot put it into the idle
    // list twice.
    if (!vehicle || !removeFrom(active, vehicle)) return;
    if (CTrafficWorld* world = trafficWorld()) world->parkVehicle(*vehicle);
    idle.append(vehicle);
}

void CSceneryManager::returnAllTraffic() {
    CTrafficWorld* world = trafficWorld();
    for (std::uint32_t i = 1; i <= active.count(); ++i) {
        if (world) world->parkVehicle(*active.at(i));
        idle.append(active.at(i));
    }
    // Emptied after the loop, since removing entries on the way would shift the indexes still to
    // be visited.
    active.removeAll();
}

void CSceneryManager::releaseTrafficInArea(int halfX, int halfZ) {
    CTrafficWorld* world = trafficWorld();
    if (!world) return;
    // Collected first, because returnVehicle shortens the active list and would make an index loop
    // skip entries.
    std::vector<CStreamableObject*> inArea;
    for (std::uint32_t i = 1; i <= active.count(); ++i) {
        SPosition p;
        world->objectPosition(*active.at(i), p);
        if (halfGlobeTileX(p) == halfX && halfGlobeTileZ(p) == halfZ) inArea.push_back(active.at(i));
    }
    for (CStreamableObject* vehicle : inArea) returnVehicle(vehicle);
}

// Places the vehicle in one of three ways: parked at the origin airport, in the air between the
// two airports, or in the air near the origin. The pilot is started last in each case, once the
// place is set. The caller activates the vehicle afterwards.
void CSceneryManager::startTrafficFlight(CStreamableObject* vehicle, CStreamableObject* from, CStreamableObject* to,
                                         int park) {
    CTrafficWorld* world = trafficWorld();
    if (!vehicle || !world) return;
    world->enterTrafficMode(*vehicle);
    SPosition parking;
    const bool parkingKnown = world->parkingPosition(from, parking);
    // The park request skips the coin toss but not the other conditions: with no known parking
    // place, or a taken one, the vehicle starts in the air after all.
    if ((park || randomBit()) && parkingKnown) {
        bool taken = false;
        for (std::uint32_t i = 1; i <= active.count() && !taken; ++i) {
            if (active.at(i) == vehicle) continue;
            SPosition p;
            world->objectPosition(*active.at(i), p);
            taken = p.isNear(parking, kParkingTaken);
        }
        if (!taken) {
            world->parkAt(*vehicle, parking);
            world->startAIPilot(*vehicle, from, to);
            return;
        }
    }
    SPosition origin;
    // Without an origin airport the vehicle's own position serves as the origin.
    world->objectPosition(from ? *from : *vehicle, origin);
    std::uint32_t classification = 0, usage = 0;
    world->vehicleWords(*vehicle, classification, usage);
    SPosition at;
    double heading = 0.0, range = 0.0;
    if (from && to && from != to && !(classification & kNoFlightBetweenAirports) && randomBit()) {
        // Somewhere along the way, a third to two thirds of it flown.
        SPosition destination;
        world->objectPosition(*to, destination);
        const double f = 0.333 + 0.3333 * platform::nextRandomUnit();
        const double length = greatCircleDistance(origin, destination);
        heading = origin.courseTo(destination);
        at.setFromCourseDistance(origin, f * length, heading);
        // The distance still to fly: with 900000 feet in all and f at 0.5, 450000 remain. The
        // altitude below depends on it.
        range = (1.0 - f) * length;
    } else {
        // This gives 79200 to 132000 feet, under the 151900 of the nearness test below, so these
        // starts get the lower altitude whenever the cruise value is positive.
        range = (15.0 + 10.0 * platform::nextRandomUnit()) * kMileFeet;
        heading = platform::nextRandomUnit() * TWO_PI;
        at.setFromCourseDistance(origin, range, heading);
    }
    const double ground = groundAltitudeAt(at);
    at.altitude = ground;
    double ceiling = 0.0, cruise = 0.0;
    if (world->airplanePerformance(*vehicle, ceiling, cruise)) {
        // Far starts cruise; near ones are on their way down to the destination.
        double altitude = 0.6 * ceiling;
        // With range 100000 and cruise 250 this is 3948 feet above the ground. The test for a
        // positive cruise also guards the division.
        if (range < 25.0 * kNauticalMileFeet && cruise > 0.0) altitude = ground + range * 9.87 / cruise;
        altitude = std::min(altitude, 0.8 * ceiling);
        // The floor comes after the cap and wins over it: above high ground the start may exceed
        // 0.8 of the ceiling rather than come within 1000 feet of the terrain.
        at.altitude = std::max(altitude, ground + 1000.0);
    }
    world->startInAir(*vehicle, at, heading);
    world->startAIPilot(*vehicle, from, to);
}

void CSceneryManager::spawnTrafficAt(const SPosition& position, const char* name, const char* fromId,
                                     const char* toId) {
    CTrafficWorld* world = trafficWorld();
    // Only idle vehicles are used; with no match by name nothing is spawned and none is built.
    CStreamableObject* vehicle = findIdleVehicle(name);
    if (!world || !vehicle) return;
    CStreamableObject* from = fromId ? world->lastAirportWithId(fromId) : nullptr;
    CStreamableObject* to = toId ? world->lastAirportWithId(toId) : nullptr;
    startTrafficFlight(vehicle, from, to, 0);
    // Comes after the flight start, which picks a place of its own without knowing the requested
    // position.
    world->finishSpawn(*vehicle, position);
    activateVehicle(vehicle);
}

// Makes up to count attempts, each using up the front airport, so the group must be sorted with
// the preferred ones first. An airport with no fitting vehicle still costs an attempt. False means
// that the budget is reached and later groups should not start.
bool CSceneryManager::startGroupTraffic(std::vector<SPopulationAirport>& group, int count, int kind, int& starts) {
    CTrafficWorld& world = *trafficWorld();
    for (int n = 0; n < count && !group.empty(); ++n) {
        const SPopulationAirport airport = group.front();
        group.erase(group.begin());
        CStreamableObject* vehicle = nullptr;
        const std::uint32_t needClass = airport.unlitSoftRunway ? 3 : 15;
        int park = 0;
        CTrafficWorld::Destination choice = CTrafficWorld::kMediumDestination;
        if (kind == SPopulationAirport::kLarge) {
            if (airport.preferredRunway) vehicle = takeTrafficVehicle(16, 3, 0, 0);
            if (vehicle) park = randomBit() ? 1 : 0;
            choice = park ? CTrafficWorld::kLargeMajor : CTrafficWorld::kLargeJet;
        } else if (kind == SPopulationAirport::kMedium) {
            vehicle = takeTrafficVehicle(needClass, 3, 16, 0);
        } else {
            vehicle = takeTrafficVehicle(needClass, 4, 0, 0);
            choice = CTrafficWorld::kSmallDestination;
        }
        if (!vehicle) continue;
        CStreamableObject* destination = world.chooseDestination(choice, airport.airport);
        startTrafficFlight(vehicle, airport.airport, destination, park);
        // Must precede the budget test, which reads the active count. With a budget of 10 and no
        // traffic before, the sixth start compares 10 with 5 + 6 + 1 and stops.
        activateVehicle(vehicle);
        // The starts made here count on top of the active list, which already holds them.
        if (numDynamicScenery < starts + activeVehicleCount() + 1) return false;
        ++starts;
    }
    return true;
}

void CSceneryManager::populateTraffic(int halfX, int halfZ) {
    CTrafficWorld* world = trafficWorld();
    if (!world) return;
    std::vector<SPopulationAirport> airports;
    world->cellAirports(halfX, halfZ, airports);
    std::vector<SPopulationAirport> groups[3];
    // The group number indexes the array directly, so it must be 0, 1 or 2.
    for (const SPopulationAirport& airport : airports) groups[airport.group].push_back(airport);
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(), [](const SPopulationAirport& a, const SPopulationAirport& b) {
            // Longest runway first, as the starts take airports from the front; ties keep the
            // order the world gave.
            return a.longestRunway > b.longestRunway;
        });
    if (activeVehicleCount() < numDynamicScenery) {
        // A cell loaded with others shares the budget; none pending counts as this one.
        const int share = numDynamicScenery / std::max(1, pendingTiles);
        // With a budget of 10 and one cell this is 7 large and 3 medium attempts; with four cells
        // the share is 2 and both are 1. The minimum of 1 holds even when the share is 0.
        const int large = std::max(1, static_cast<int>(std::lround(0.66 * share)));
        const int medium = std::max(1, static_cast<int>(std::lround(0.33 * share)));
        // The starts take airports off copies: the flocks still see every airport of a group.
        std::vector<SPopulationAirport> starting[3] = {groups[0], groups[1], groups[2]};
        int starts = 0;
        // The order sets the priority: a group that reaches the budget ends the chain, and the
        // small airports come last with one attempt.
        if (startGroupTraffic(starting[SPopulationAirport::kLarge], large, SPopulationAirport::kLarge, starts) &&
            startGroupTraffic(starting[SPopulationAirport::kMedium], medium, SPopulationAirport::kMedium, starts))
            startGroupTraffic(starting[SPopulationAirport::kSmall], 1, SPopulationAirport::kSmall, starts);
    }
    SPosition current;
    if (world->currentObjectPosition(current)) {
        // Runs after the starts, so it clears away new vehicles as well as older ones; they go
        // back to the idle list.
        std::vector<CStreamableObject*> inTheWay;
        for (std::uint32_t i = 1; i <= active.count(); ++i) {
            SPosition p;
            world->objectPosition(*active.at(i), p);
            if (subtractPosition(p, current).length() < kInTheWay) inTheWay.push_back(active.at(i));
        }
        for (CStreamableObject* vehicle : inTheWay) returnVehicle(vehicle);
    }
    // Shared by both calls: large airports are served first and medium ones get the rest. Flocks
    // do not depend on the vehicle budget.
    int due = numBirdFlocksPerQuadTile;
    placeFlocks(*world, groups[SPopulationAirport::kLarge], due);
    placeFlocks(*world, groups[SPopulationAirport::kMedium], due);
}
