/*
 * Works out where an aircraft should stand at an airport and moves objects there or to a given
 * position. positionAtAirport picks a runway end, a taxiway start or a fallback runway, and hands
 * the move to teleportObject, which also updates the camera, the view and slew mode. Taxiway
 * starts come from a graph file whose name is built from database text, so the name is checked
 * before it is used. The current object, camera, focus and situation are shared globals that
 * teleportObject reads or changes.
 */
#include "ui/windows/placement.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/airport/taxiway.h"
#include "core/math/angles.h"
#include "core/math/units.h"
#include "core/navdb/fpwaypoint.h"
#include "core/sim/airport.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "support/filelookup.h"
#include "support/translate.h"
#include "ui/toolkit/dialogs.h"
#include "ui/windows/planmanager.h"
#include "ui/windows/quickflight.h"

bool teleportObject(const SPosition& position, bool keepHeightAboveGround, CModelObject* object) {
    if (!object && gCurrentObject && gCurrentObject->isModelObject())
        object = static_cast<CModelObject*>(gCurrentObject);
    // Refusal comes before any side effect: windows stay open, and slew mode and the camera keep
    // their state.
    if (!situation || !situation->isLoaded() || !object) return false;

    closeVehicleWindows();
    // Remembered because slew mode is switched off for the move and put back at the end.
    const bool wasSlewing = situation->isSlewCurrent() != 0;
    situation->setSlewing(false);
    if (object != gCameraObject) {
        gCameraObject = object;
        gFocusObject = object;
    }

    SPosition target;
    copyPosition(target, position);
    if (keepHeightAboveGround) {
        // Whole feet as the terrain and the height were measured before: a vehicle standing
        // on the ground stays on it.
        SPosition present;
        // Must be read before setPosition, which replaces the height this calculation starts from.
        // Example: altitude 2300.7 over ground at 800 gives 1500 above, and over ground at 120 the
        // target becomes 1620. The altitude passed in is ignored in this mode.
        object->getPosition(present);
        const double groundBefore = std::trunc(globeGroundAltitude(present));
        const double above = std::trunc(present.altitude - groundBefore);
        target.altitude = globeGroundAltitude(target) + above;
    }
    object->setPosition(target);
    object->syncAfterMove();
    globeSetViewPosition(target);
    situation->setSlewing(wasSlewing);
    return true;
}

bool teleportToAirport(const CFPAirportWaypoint& airport, CSimulatedObject* vehicle, bool useFirstRunway) {
    if (!vehicle) vehicle = CUIPlanManager::getUserVehicle();
    SPosition place;
    // The computed place is dropped; the result says only whether one was found.
    return positionAtAirport(airport, vehicle, place, useFirstRunway);
}

namespace {

// Holds the airport's database reference for the scope.
struct SLoadedAirport {
    // The destructor gives the reference back on every way out of the scope. Copying is forbidden
    // because two copies would release the same reference twice.
    explicit SLoadedAirport(const char* key) : airport(new CAirport(key, true, nullptr)) {}
    ~SLoadedAirport() { airport->release(); }
    SLoadedAirport(const SLoadedAirport&) = delete;
    SLoadedAirport& operator=(const SLoadedAirport&) = delete;
    CAirport* airport;
};

}  // namespace

bool positionAtAirport(const CFPAirportWaypoint& waypoint, CSimulatedObject* vehicle, SPosition& outPosition,
                       bool useFirstRunway) {
    // Has to stay in scope to the end of the function, since the runway list and the chosen end
    // point into this airport.
    SLoadedAirport loaded(waypoint.databaseKey.text());
    const CRunwayList& runways = loaded.airport->runways;
    if (runways.count() == 0) return false;

    const CRunwayEndData* end = nullptr;
    const StringSB& runwayKey = waypoint.departureRunwayKey;
    const StringSB& endId = waypoint.departureRunwayEnd;
    // The list counts from 1. An empty runway key skips the search altogether, even if an end
    // identifier is set.
    for (std::uint32_t i = 1; i <= runways.count() && !runwayKey.isEmpty(); ++i) {
        const CRunway* runway = runways.at(i);
        if (std::strcmp(runway->runwayKey.text(), runwayKey.text()) != 0) continue;
        // The reciprocal end needs an exact match. An empty or different identifier, such as "2"
        // for "24", selects the base end of the runway.
        const bool reciprocal = !endId.isEmpty() && std::strcmp(runway->recip.id.text(), endId.text()) == 0;
        end = reciprocal ? &runway->recip : &runway->base;
        break;
    }
    if (!end && useFirstRunway) end = &runways.at(1)->base;

    if (end) {
        outPosition = end->lineUpPosition();
    } else if (!findTaxiwayStartPosition(*loaded.airport, outPosition)) {
        const CRunway* last = runways.at(runways.count());
        if (!last) {
            new CAlert(translateText("Cannot position aircraft."), 0, false);
            return false;
        }
        // Recorded in end as well, so the heading step below turns the vehicle along this runway.
        // A taxiway start leaves end null and the heading at 0.
        end = &last->base;
        outPosition = end->lineUpPosition();
    }

    if (vehicle) {
        teleportObject(outPosition, true, vehicle);
        vehicle->setOrientation(SVector(0.0, 0.0, 0.0));
        vehicle->setForwardSpeed(0.0);
        vehicle->setAngularVelocity(SVector(0.0, 0.0, 0.0));
        if (end) {
            // Read back after the reset above, so only the heading changes and the other two
            // angles remain 0. A true heading of 240 degrees becomes about 4.19 radians.
            SVector angles = vehicle->getAngularPosition();
            angles.y = wrapTwoPi(end->trueHeading * UNITS_PI / 180.0);
            vehicle->setOrientation(angles);
        }
    }
    return true;
}

namespace {

// An identifier is database text: one that could name a file outside "data", or no plain
// file name at all, has no taxiway file.
bool isPlainTaxiwayName(const char* id) {
    for (const char* c = id; *c; ++c) {
        // Without the cast, bytes above 0x7F could be negative as plain char and be refused as
        // control characters.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7F || *c == '/' || *c == '\\' || *c == '.') return false;
    }
    return true;
}

// The graph file named after the identifier, when it exists and holds something.
bool taxiwayFileFor(const StringSB& identifier, char (&name)[64]) {
    StringSB id = identifier;
    // Comes before the comparison with the device names, which are in capitals: "con" becomes
    // "CON" and then "CON_".
    id.toUpper();
    if (id.isEmpty() || !isPlainTaxiwayName(id.text())) return false;
    // Names the system keeps for its devices are no file names.
    for (const char* device : {"CON", "COM", "LPT", "PRN"}) {
        if (std::strcmp(id.text(), device) == 0) {
            id.appendChar('_');
            break;
        }
    }
    // snprintf returns the length it needed, so a name that would be cut is refused. With the
    // 4-character ending, 59 characters still fit in the 64 bytes and 60 do not.
    if (std::snprintf(name, sizeof name, "%s.bgr", id.text()) >= static_cast<int>(sizeof name)) return false;
    return getFileSize("data", name) >= 1;
}

}  // namespace

bool findTaxiwayStartPosition(const CAirport& airport, SPosition& outPosition) {
    char name[64];
    if (!taxiwayFileFor(airport.facilityId, name) && !taxiwayFileFor(airport.icaoId, name)) return false;
    CTaxiwayGraph graph;
    graph.load(name);
    const CTaxiwayNode* node = graph.nearestSourceToVector(SVector(0.0, 0.0, 0.0));
    if (!node) return false;
    // Node locations are offsets from the airport's reference point, which is why the search above
    // starts from the zero vector.
    outPosition = addVector(airport.position(), node->location);
    return true;
}
