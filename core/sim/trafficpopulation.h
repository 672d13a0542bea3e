// What the scenery manager's population of a half tile reads of the navigation data and hands
// to the situation: the half tile's airports sorted into groups, and new bird flocks.
#pragma once

#include "core/terrain/sceneryfile.h"

class CAirport;
class CNavDataManager;

// The group an airport with runways falls in: large when its longest runway has a hard
// surface, is at least 8,000 by 150 ft and lit, and the airport has an approach frequency and
// a taxiway graph; small for the airport kinds 3 to 5; medium otherwise.
SPopulationAirport::Group airportGroupOf(const CAirport& airport, CNavDataManager& navigation);

// The one instance: the airports of the global navigation data, flocks into the running
// situation (none without a situation).
CTrafficWorld& situationTrafficWorld();
