// What the weather reaches above it, as the program fills it: the navigation database's
// airports, the situation's date and the places a saved situation keeps its weather around,
// the plug-ins' METAR filter and the sky tweak window.
#pragma once
#include <vector>

class CWeatherWorld;
struct SPosition;

// The weather's airport table: the place and elevation of every record of the navigation
// database's "airport" table (none while it is missing).
void listAirportPositions(std::vector<SPosition>& out);

// The program's world, for tests that fly with it.
CWeatherWorld& programWeatherWorld();
void installWeatherSeams();
void removeWeatherSeams();
