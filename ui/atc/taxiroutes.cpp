// Taxi routes over the site's taxiway graph, as segments a follower (or the arrows on the
// pavement) can use.
#include <cmath>

#include "core/airport/runway.h"
#include "core/navdb/segment.h"
#include "core/sim/airport.h"
#include "core/sim/vehicle.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"

namespace {

constexpr double kTaxiRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kHoldShortFeet = 250.0;

// Nodes are stored as offsets from the graph's origin, so the position is turned into such an
// offset before distances are compared. On a tie the earlier node stays, and an empty graph gives
// null.
CTaxiwayNode* taxiNodeNearest(const CTaxiwayGraph& graph, const SPosition& position) {
    const SVector at = subtractPosition(position, graph.origin);
    CTaxiwayNode* best = nullptr;
    double bestDistance = 0.0;
    for (std::uint32_t i = 1; i <= graph.nodes.count(); ++i) {
        CTaxiwayNode* node = graph.nodes.at(i);
        const double d = (node->location - at).length();
        if (!best || d < bestDistance) best = node, bestDistance = d;
    }
    return best;
}

SPosition taxiNodePosition(const CTaxiwayGraph& graph, const CTaxiwayNode& node) {
    return addVector(graph.origin, node.location);
}

}  // namespace

// Segments are appended to taxiPath without clearing it first, so the caller decides what it
// starts with. When the search finds nothing, its 0 is passed on and taxiPath gains no segment.
int CATCSite::buildTaxiRoute(const SPosition& from, const SPosition& to, double heading, CSegmentManager& taxiPath,
                             float& length) {
    // The list owns the waypoints the search hands over and deletes them when it goes.
    CTaxiwayWaypointList points;
    const int found = taxiGraph.findTaxiPath(from, to, heading, points, length);
    if (!found) return found;
    SPosition previous{};
    for (std::uint32_t i = 1; i <= points.count(); ++i) {
        const SPosition here = addVector(taxiGraph.origin, points.at(i)->location);
        // A segment needs two waypoints, so the first one only becomes the start of the next: five
        // waypoints give four segments.
        if (i > 1) taxiPath.appendCopy(CSegment(previous, here));
        previous = here;
    }
    return found;
}

int CATCSite::routeToActiveEnd(const SPosition& from, double heading, CSegmentManager& taxiPath, float& length) {
    if (!activeEnd) return 0;
    return buildTaxiRoute(from, activeEnd->pos, heading, taxiPath, length);
}

// The route ends at the node nearest to toward, not at toward itself. nodePosition is written only
// when a route is found, so a caller's value survives a failure.
int CATCSite::routeToNode(const SPosition& from, const SPosition& toward, double heading, CSegmentManager& taxiPath,
                          SPosition& nodePosition) {
    const CTaxiwayNode* node = taxiNodeNearest(taxiGraph, toward);
    if (!node) return 0;
    const SPosition target = taxiNodePosition(taxiGraph, *node);
    float length = 0.0f;
    const int found = buildTaxiRoute(from, target, heading, taxiPath, length);
    if (found) nodePosition = target;
    return found;
}

// Falls back in steps: the airport's position without an active runway or end, then the taxiway
// node nearest the threshold, then a computed point beside the runway, and the bare threshold if
// the runway has no horizontal direction.
SPosition CATCSite::holdShortPoint() const {
    if (!activeRunway || !activeEnd) return airport ? airport->position() : SPosition{};
    const SPosition& threshold = activeEnd->pos;
    if (const CTaxiwayNode* node = taxiNodeNearest(taxiGraph, threshold)) return taxiNodePosition(taxiGraph, *node);
    const double east = activeRunway->alongVector.x, north = activeRunway->alongVector.z;
    const double horizontal = std::sqrt(east * east + north * north);
    if (horizontal <= 0.0) return threshold;
    const double scale = kHoldShortFeet / horizontal;
    // Swapping the components and negating one turns the runway direction a quarter turn to the
    // left. For a vector 4000 ft due east the scale is 250 / 4000 = 0.0625, so the point lies 250
    // ft north of the threshold.
    return addVector(threshold, SVector(-north * scale, 0.0, east * scale));
}

bool CATCSubscription::routeToRunway() {
    // Clearing comes before the checks so that a failed call leaves an empty path and not the
    // previous route.
    taxiPath->clear();
    if (!site || !subscriber) return false;
    float length = 0.0f;
    return site->routeToActiveEnd(subscriber->position(), subscriber->trueHeading() * kTaxiRadiansPerDegree,
                                  *taxiPath, length) != 0;
}

bool CATCSubscription::routeToNearestNode(SPosition& out) {
    taxiPath->clear();
    if (!site || !subscriber) return false;
    const SPosition& at = subscriber->position();
    // The subscriber's position serves as both the start and the place to search around, so the
    // route leads to the node closest to the airplane.
    return site->routeToNode(at, at, subscriber->trueHeading() * kTaxiRadiansPerDegree, *taxiPath, out) != 0;
}
