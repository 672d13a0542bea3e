// The route finder: from a departure to an arrival airport over the airway segments of the
// cells it needs (loaded once per finder), the shortest path within an ellipse around the
// direct line and the flight's limits, returned as a chain route; and the conversion of such
// a route into flight-plan waypoints.
#pragma once
#include <cstdint>

#include "core/navdb/routegraph.h"

class CFlightPlan;

class CFlightRouteList : public DSTypedList<CFlightRoute> {
public:
    CFlightRouteList() : DSTypedList(true) {}
};
class CFlightRouteIter : public DSTypedIter<CFlightRoute> {
public:
    using DSTypedIter::DSTypedIter;
};

struct SRouteSearchOptions {
    float unused = 35000.0f;  // the planner's cruise level; the search does not read it
    float maximumLeg = 100.0f;        // nautical miles
    float lowestAltitude = 0.0f;      // feet
    float highestAltitude = 30000.0f;  // feet
};

class CRouteFinder {
public:
    static constexpr int kAirportRecordSize = 260;

    CRouteFinder();
    CRouteFinder(const CRouteFinder&) = delete;
    CRouteFinder& operator=(const CRouteFinder&) = delete;
    ~CRouteFinder();

    // 1 with the path stored in `route` (an empty route of the caller's); else 0.
    int findRoute(const unsigned char* departureRecord, const unsigned char* arrivalRecord,
                  const SRouteSearchOptions& options, CFlightRoute& route, CRouteProgressView* view);
    int search(CPlanAirport& departureNode, CPlanAirport& arrivalNode, const SRouteSearchOptions& options,
               CFlightRoute& route, CRouteProgressView* view);
    // Joins the airport to the four nearest nodes of the graph.
    void connectAirport(CFlightRoute& graph, const CPlanAirport& airport);
    CFlightRoute* cellGraph(int x, int y) const;

    CFlightRouteList cells;
    CPlanAirport* departure = nullptr;
    CPlanAirport* arrival = nullptr;

private:
    CFlightRoute& cellGraphAt(const SPosition& position);
    // The airport node a search record names, from the 'aprticao' index; null unless exactly one.
    static CPlanAirport* airportFor(CDatabase& airports, const unsigned char* record);
    void deleteAirports();
};

// Appends the route's path to the plan: airports as they are, fixes as the nearest navaid of
// their globe tile within 40 nm, else as themselves, dropping those within 40 nm of the last
// one appended; then the plan reads its records and tells its receivers.
void routeToFlightPlan(const CFlightRoute& route, CFlightPlan& plan);
// 1 when a navaid of the position's globe tile lies within the radius (feet); `record` then
// holds the nearest.
int findNearestNavaid(const SPosition& position, double radiusFeet, unsigned char* record);
