/*
 * Searches the airway network for the shortest permitted route between two airports and turns a
 * route into flight plan waypoints. The network is split into cells, loaded when the search first
 * touches them and kept for later searches. Both airports are joined to their cells for the length
 * of one search, which grows a tree from the departure until it reaches the arrival. The route is
 * then read backwards out of that tree.
 */
#include "core/navdb/routefinder.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/navdb/database.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/terrain/tiling.h"
#include "support/tag.h"

namespace {

constexpr double kEllipseFactor = 1.3;
// Stands for no edge found yet; a path must cost less than this to be chosen.
constexpr float kNoCost = 100000000.0f;
constexpr int kAirportConnections = 4;
constexpr std::int32_t kConnectionCeiling = 100000;
constexpr double kNavaidRadiusFeet = 243040.0;  // 40 nm
constexpr int kRedrawEvery = 20;
constexpr int kKeyBuffer = 40;

// Additions since the progress view was last drawn, over all searches.
int progressCounter = 0;

// Gives null for a null node and for a node of another kind, so the result has to be tested before
// use.
CPlanWaypoint* asWaypoint(CLatLonGraphNode* node) { return dynamic_cast<CPlanWaypoint*>(node); }

// The joined airport leaves the cell graph again; a start it became goes with it.
void unjoin(CFlightRoute& graph, const StringSB& key) {
    CLatLonGraphNode* node = graph.findNode(key.text());
    if (!node) return;
    // Cleared before the removal, or the graph would keep a pointer to a node it no longer has.
    if (graph.startNode == node) graph.startNode = nullptr;
    graph.removeNode(node);
}

// The view moves only when the newest node has left it. The cells are drawn before the tree, so
// the tree lies on top.
void redraw(CRouteProgressView& view, const CFlightRouteList& cells, const CFlightRoute& tree,
            const CPlanWaypoint& best) {
    if (!view.isInView(best.position)) view.recentre(best.position);
    view.clear();
    for (std::uint32_t i = 1; i <= cells.count(); ++i) cells.at(i)->drawEdges(view, 4);
    tree.drawEdges(view, 255);
    view.present();
}

}  // namespace

CRouteFinder::CRouteFinder() = default;

CRouteFinder::~CRouteFinder() {
    // The list holds plain pointers and this class owns the graphs, so they are deleted by hand
    // before the list is emptied.
    for (std::uint32_t i = 1; i <= cells.count(); ++i) delete cells.at(i);
    cells.removeAll();
    deleteAirports();
}

// Resetting the pointers makes a second call harmless; findRoute calls this at both ends of its
// work and the destructor calls it again.
void CRouteFinder::deleteAirports() {
    delete departure;
    delete arrival;
    departure = nullptr;
    arrival = nullptr;
}

CFlightRoute* CRouteFinder::cellGraph(int x, int y) const {
    for (std::uint32_t i = 1; i <= cells.count(); ++i) {
        CFlightRoute* cell = cells.at(i);
        if (cell->cellX == x && cell->cellY == y) return cell;
    }
    return nullptr;
}

// Loads a cell at most once, since even one that turns out empty stays in the list. The list
// stores pointers, so a returned reference survives later additions.
CFlightRoute& CRouteFinder::cellGraphAt(const SPosition& position) {
    const int x = atsCellColumn(position), y = atsCellRow(position);
    if (CFlightRoute* cached = cellGraph(x, y)) return *cached;
    auto* cell = new CFlightRoute;
    cells.append(cell);
    cell->loadCell(x, y);
    return *cell;
}

// Looks the airport up again by identifier and builds a node from the matching record, which the
// caller then owns. Gives null unless exactly one record matches.
CPlanAirport* CRouteFinder::airportFor(CDatabase& airports, const unsigned char* record) {
    char icao[8] = {}, faa[8] = {};
    recordText(record, 18, 5, icao);
    recordText(record, 14, 4, faa);
    // "KZ" stands for no ICAO identifier: such airports go by their FAA identifier.
    char key[kKeyBuffer] = {};
    // Copying one character less than the zeroed buffer holds keeps a terminating zero.
    std::strncpy(key, icao[0] && std::strcmp(icao, "KZ") != 0 ? icao : faa, kKeyBuffer - 1);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const SDBSearchResult found = airports.search(key, 0, 0);
    if (found.count != 1) return nullptr;
    unsigned char match[kAirportRecordSize] = {};
    if (!airports.getRecord(found.offsetAt(0), match, kAirportRecordSize)) return nullptr;
    auto* airport = new CPlanAirport;
    airport->position = makePosition(recordDouble(match, 93), recordDouble(match, 101), recordInt(match, 109));
    // The node's key comes from the matched record, not from the identifier searched for; search
    // compares this key with those of the graph nodes.
    char airportKey[16] = {};
    recordText(match, 4, 10, airportKey);
    airport->key = airportKey;
    return airport;
}

// Returns 1 when a route was built. A null record, a database that does not open, an airport not
// found or a failed search all give 0.
int CRouteFinder::findRoute(const unsigned char* departureRecord, const unsigned char* arrivalRecord,
                            const SRouteSearchOptions& options, CFlightRoute& route, CRouteProgressView* view) {
    deleteAirports();
    if (!departureRecord || !arrivalRecord) return 0;
    CDatabase airports("airport", "aprticao", 0, makeTag("aprt"), nullptr, 0);
    int result = 0;
    if (airports.isOpen()) {
        departure = airportFor(airports, departureRecord);
        if (departure) arrival = airportFor(airports, arrivalRecord);
        if (departure && arrival) result = search(*departure, *arrival, options, route, view);
    }
    deleteAirports();
    return result;
}

// Measures the distance to every waypoint of the cell, sorts by it and joins the airport to the
// nearest four, or to fewer if there are fewer. In an empty cell the airport itself is not added
// either, which search has to check for.
void CRouteFinder::connectAirport(CFlightRoute& graph, const CPlanAirport& airport) {
    // Filled before the airport is added, so the airport cannot become its own neighbour.
    CPlanWaypointList nearest;
    for (std::uint32_t i = 1; i <= graph.nodes.count(); ++i) {
        CPlanWaypoint* node = asWaypoint(graph.nodes.at(i));
        if (!node) continue;
        node->distance = graphDistanceNm(node->position, airport.position);
        nearest.append(node);
    }
    CNodeDistanceFilter byDistance;
    nearest.setFilter(&byDistance);
    nearest.sort();
    // The filter is a local object destroyed before the list, so the list must not keep pointing
    // at it.
    nearest.setFilter(nullptr);
    const std::uint32_t joins = nearest.count() < kAirportConnections ? nearest.count() : kAirportConnections;
    for (std::uint32_t i = 1; i <= joins; ++i) {
        CLatLonGraphNode* s = graph.addNodeCopy(&airport);
        CPlanWaypoint* t = nearest.at(i);
        auto* e = dynamic_cast<CPlanEdge*>(graph.connect(s, t, "plne"));
        if (!e) continue;
        // From 0 to 100000 the join stays open to any usual altitude limits in the search options.
        e->minimumAltitude = 0;
        e->maximumAltitude = kConnectionCeiling;
        e->course = 0.0f;
        e->reverseCourse = 0.0f;
        e->length = t->distance;
    }
}

// Works like Dijkstra's algorithm. Each round looks at all edges leaving the open nodes, takes the
// one with the lowest total cost from the departure, and adds the node at its far end to both open
// and tree. As tree nodes are never entered twice, the first arrival at the destination ends the
// search.
int CRouteFinder::search(CPlanAirport& departureNode, CPlanAirport& arrivalNode, const SRouteSearchOptions& options,
                         CFlightRoute& route, CRouteProgressView* view) {
    CFlightRoute open, tree;
    CFlightRoute& gd = cellGraphAt(departureNode.position);
    // An airport already in the cell is used as it stands, and only one joined here is taken out
    // at the end. If both airports share a cell, the arrival is joined second and may link
    // directly to the departure.
    const bool joinedDeparture = gd.findNode(departureNode.key.text()) == nullptr;
    if (joinedDeparture) connectAirport(gd, departureNode);
    CFlightRoute& ga = cellGraphAt(arrivalNode.position);
    const bool joinedArrival = ga.findNode(arrivalNode.key.text()) == nullptr;
    if (joinedArrival) connectAirport(ga, arrivalNode);

    int result = 0;
    CLatLonGraphNode* d = gd.findNode(departureNode.key.text());
    // A cell without airways joins nothing: there is no node to start from.
    if (d) {
        if (CPlanWaypoint* o = asWaypoint(open.addNodeCopy(d))) o->cost = 0.0f;
        if (CPlanWaypoint* t = asWaypoint(tree.addNodeCopy(d))) t->cost = 0.0f;
        const double direct = graphDistanceNm(d->position, arrivalNode.position);
        const double limit = kEllipseFactor * direct;
        for (;;) {
            float best = kNoCost;
            CLatLonGraphNode* bestNode = nullptr;
            CLatLonGraphEdge* bestEdge = nullptr;
            for (std::uint32_t i = 1; i <= open.nodes.count(); ++i) {
                CPlanWaypoint* s = asWaypoint(open.nodes.at(i));
                if (!s || s->closed) continue;
                const double a = graphDistanceNm(s->position, d->position);
                const double b = graphDistanceNm(s->position, arrivalNode.position);
                // Keeps the search inside an ellipse with the airports as its foci: for 200 nm
                // direct, a node may lie on a detour of up to 260 nm. Nodes are only marked here,
                // since removing them would shift the positions this loop counts through.
                if (a + b > limit) {
                    s->closed = 1;
                    continue;
                }
                // Open nodes are copies, so the edges come from the node of the same key in its
                // cell. This is also where new cells get loaded as the search advances.
                CLatLonGraphNode* h = cellGraphAt(s->position).findNode(s->key.text());
                if (!h) {
                    // A fix placed outside its own cell (no waypoint record): nothing to expand.
                    s->closed = 1;
                    continue;
                }
                const std::uint32_t count = h->edges.count();
                std::uint32_t rejected = 0;
                for (std::uint32_t k = 1; k <= count; ++k) {
                    auto* e = dynamic_cast<CPlanEdge*>(h->edges.at(k));
                    CLatLonGraphNode* t = h->otherEnd(e);
                    if (!e || !t || tree.findNode(t->key.text()) ||
                        static_cast<float>(e->minimumAltitude) > options.highestAltitude ||
                        static_cast<float>(e->maximumAltitude) < options.lowestAltitude ||
                        e->length > options.maximumLeg) {
                        ++rejected;
                        continue;
                    }
                    const float w = s->cost + e->length;
                    // A node at cost 50 with a leg of 20 offers 70. On a tie the edge found first
                    // stays.
                    if (w < best) {
                        best = w;
                        bestNode = t;
                        bestEdge = e;
                    }
                }
                // A rejected edge stays rejected, because the options are fixed and the tree only
                // grows, so a node with nothing else left is finished. One without edges closes as
                // well, 0 being equal to 0.
                if (rejected == count) s->closed = 1;
            }
            if (bestNode) {
                if (CPlanWaypoint* n = asWaypoint(open.addNodeCopy(bestNode))) n->cost = best;
                tree.addEdgeCopy(bestEdge);
                // The cost and the other values of the reached node are set by hand once the edge
                // has brought it into the tree.
                if (CPlanWaypoint* reached = asWaypoint(tree.findNode(bestNode->key.text()))) {
                    const auto* from = asWaypoint(bestNode);
                    reached->setClassTag(bestNode->classTag);
                    reached->position = bestNode->position;
                    reached->visited = bestNode->visited;
                    reached->reach = bestNode->reach;
                    if (from) {
                        reached->name = from->name;
                        reached->closed = from->closed;
                        reached->distance = from->distance;
                    }
                    reached->cost = best;
                }
                // Counts only when there is a view, and redraws on every 21st addition.
                if (view && ++progressCounter > kRedrawEvery) {
                    progressCounter = 0;
                    if (const CPlanWaypoint* shown = asWaypoint(bestNode)) redraw(*view, cells, tree, *shown);
                }
            }
            // Runs from the end because each removal moves the later nodes down by one.
            for (std::uint32_t i = open.nodes.count(); i >= 1; --i) {
                CPlanWaypoint* s = asWaypoint(open.nodes.at(i));
                if (!s || !s->closed) continue;
                if (open.startNode == s) open.startNode = nullptr;
                open.removeNode(s);
            }
            // No open node has a usable edge left, so the arrival cannot be reached and the result
            // stays 0.
            if (!bestNode) break;
            if (bestNode->key == arrivalNode.key) {
                // Back from the arrival along each node's first edge, the one it was reached by.
                CLatLonGraphNode* x = tree.findNode(arrivalNode.key.text());
                // The step limit ends the walk even if the edges should lead in a circle.
                for (std::uint32_t steps = 0; x && x->key != d->key && steps < tree.nodes.count(); ++steps) {
                    CLatLonGraphEdge* e = x->edges.at(1);
                    route.addEdgeCopy(e);
                    x = x->otherEnd(e);
                }
                // The edges were added from the arrival backwards, so the path needs to be told
                // that it starts at the departure.
                route.startNode = asWaypoint(route.findNode(d->key.text()));
                result = x && route.buildPath() ? 1 : 0;
                break;
            }
        }
    }
    // The cells outlive this search; an airport left in them would turn up in the next one as part
    // of the network.
    if (joinedDeparture) unjoin(gd, departureNode.key);
    if (joinedArrival) unjoin(ga, arrivalNode.key);
    return result;
}

// Examines only navaids filed under the position's own tile: tiles 12 and 345 give the key
// "012345". Returns 1 and copies the nearest one closer than the radius, or returns 0 and leaves
// record untouched. Distances are in feet.
int findNearestNavaid(const SPosition& position, double radiusFeet, unsigned char* record) {
    char key[kKeyBuffer] = {};
    std::snprintf(key, sizeof key, "%03d%03d", globeTileX(position) % 1000, globeTileZ(position) % 1000);
    CDatabase navaids("navaid", 0, makeTag("navd"), nullptr, 0);
    if (!navaids.isOpen()) return 0;
    const SDBSearchResult found = navaids.search(key, 0, 0);
    SNavaidRecordArray records(navaids, found);
    int answer = 0;
    // Negative means no navaid accepted yet, as a real distance cannot be below 0.
    double best = -1.0;
    for (std::int32_t i = 0; i < records.count(); ++i) {
        const unsigned char* r = records.at(i);
        const SPosition p = makePosition(recordDouble(r, 101), recordDouble(r, 109), 0.0);
        const double c = greatCircleDistance(p, position);
        if (c < radiusFeet) {
            answer = 1;
            if (best < 0 || c < best) {
                best = c;
                std::memcpy(record, r, SNavaidRecordArray::kSize);
            }
        }
    }
    return answer;
}

// Appends to whatever the plan already holds. Airports are always added, fixes only under the
// distance rule below, and nodes with any other tag are passed over.
void routeToFlightPlan(const CFlightRoute& route, CFlightPlan& plan) {
    CFPWaypoint* last = nullptr;
    for (std::uint32_t i = 1; i <= route.pathNodes.count(); ++i) {
        const CPlanWaypoint* node = route.pathNodes.at(i);
        const std::uint32_t tag = makeTag(node->classTag);
        if (tag == makeTag("plar")) {
            auto* airport = new CFPAirportWaypoint;
            airport->databaseKey = node->key;
            airport->position = node->position;
            plan.waypoints.append(airport);
            last = airport;
        } else if (tag == makeTag("plfx")) {
            std::unique_ptr<CFPWaypoint> made;
            unsigned char record[CFPNavaidWaypoint::kRecordSize] = {};
            // A navaid less than 40 nm away takes the place of the fix, with its own key and
            // position.
            if (findNearestNavaid(node->position, kNavaidRadiusFeet, record)) {
                auto navaid = std::make_unique<CFPNavaidWaypoint>();
                std::memcpy(navaid->record, record, sizeof record);
                char navaidKey[16] = {};
                recordText(record, 4, 10, navaidKey);
                navaid->databaseKey = navaidKey;
                navaid->position = makePosition(recordDouble(record, 101), recordDouble(record, 109),
                                                recordInt(record, 117));
                made = std::move(navaid);
            } else {
                auto fix = std::make_unique<CFPWaypointWaypoint>();
                fix->databaseKey = node->key;
                fix->position = node->position;
                made = std::move(fix);
            }
            // Drops a point less than 40 nm from the one added before it. Two neighbouring fixes
            // replaced by the same navaid are 0 apart, so it is listed once; the dropped object is
            // freed by made.
            if (!last || greatCircleDistance(last->position, made->position) >= kNavaidRadiusFeet) {
                // From here the plan holds the waypoint, so made must give it up.
                last = made.release();
                plan.waypoints.append(last);
            }
        }
    }
    plan.refresh();
}
