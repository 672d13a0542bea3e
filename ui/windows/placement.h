// Moving objects of the running situation to another place on the earth: any object to a
// position, and a vehicle onto an airport's departure runway, taxiway start or last runway.
// Every move of the user's vehicle goes through here, so the windows, the view and the
// terrain follow it the same way.
#pragma once

#include "core/math/position.h"

class CAirport;
class CFPAirportWaypoint;
class CModelObject;
class CSimulatedObject;

// Moves the object (none: the current object) to the position; with keepHeightAboveGround
// it stays as high above the terrain as it was. False without a loaded situation or object.
bool teleportObject(const SPosition& position, bool keepHeightAboveGround, CModelObject* object = nullptr);

// positionAtAirport for the vehicle (none: the user vehicle).
bool teleportToAirport(const CFPAirportWaypoint& airport, CSimulatedObject* vehicle = nullptr,
                       bool useFirstRunway = false);

// The takeoff position of the waypoint's departure runway end (with useFirstRunway, of the first
// runway's base end when none matches), else the taxiway start, else the last runway's base
// end, into outPosition. With a vehicle it goes there, stopped, pointing along the runway end
// (heading 0 at a taxiway start). False when the airport has no runway.
bool positionAtAirport(const CFPAirportWaypoint& airport, CSimulatedObject* vehicle, SPosition& outPosition,
                       bool useFirstRunway = false);

// The source node of the airport's taxiway graph ("data\<id>.bgr", by FAA then ICAO
// identifier) nearest to its reference point. False without a graph file or such a node.
bool findTaxiwayStartPosition(const CAirport& airport, SPosition& outPosition);
