/*
 * Builds a graph of nodes and straight strips from tagged streams, marks its connected part and
 * finds routes over it. The handleTag methods build the lists; loadFrom then flattens heights and
 * calls finishLoad, which refreshes lengths, state and the order of edges around each node. A
 * route query picks a start and an end node, runs shortestPath and turns its nodes into waypoints.
 * The load walk and shortestPath share the visited marks as scratch, so lasting results go in
 * state and two searches on one graph must not overlap. Lists count from 1 in memory, edge indices
 * from 0 in the stream.
 */
#include "core/airport/taxiway.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/math/polar.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

constexpr const char* kSourceFile = "core\\taxiway";
constexpr double kFarAway = 10000000.0;
constexpr float kNoCost = 1000000.0f;  // a weighted cost at or above this is never taken
constexpr double kPi = 3.14159265358979323846;

// Positive when b lies clockwise of a seen from above: north (0, 1) and east (1, 0) give 1 * 1 - 0
// * 0 = 1. turnAngle gets its sign from this order of terms.
double planarCross(double ax, double az, double bx, double bz) { return az * bx - ax * bz; }

double distance(const SVector& a, const SVector& b) { return (a - b).length(); }

bool sameNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    // The loop stops at the end of the shorter string, so they match only if both ended there:
    // ".gph" against ".gphx" fails here.
    return *a == *b;
}

bool samePlace(const SVector& a, const SVector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// ".gph" text, ".bgr" binary; anything else stops the program as the loaders require.
int modeForName(const char* fileName) {
    // The first dot starts the extension, so "a.b.gph" yields ".b.gph" and matches neither form.
    const char* dot = std::strchr(fileName, '.');
    if (!dot) {
        GTFO_AT(kSourceFile, 0, "file name needs extension");
        return -1;
    }
    if (sameNoCase(dot, ".gph")) return CStream::kTextMode;
    if (sameNoCase(dot, ".bgr")) return CStream::kBinaryMode;
    GTFO_AT(kSourceFile, 0, "unrecognized extension");
    return -1;
}

// Signed turn in radians (-pi..pi) from a->b to b->c, right turns positive; pi when a == b, 0 when
// b == c. Local to this file: the terrain's turnAngle of the same form counts left turns positive.
double turnAngle(const SVector& a, const SVector& b, const SVector& c) {
    const double ux = b.x - a.x, uz = b.z - a.z;
    const double vx = c.x - b.x, vz = c.z - b.z;
    if (ux == 0.0 && uz == 0.0) return kPi;
    if (vx == 0.0 && vz == 0.0) return 0.0;
    return std::atan2(planarCross(ux, uz, vx, vz), ux * vx + uz * vz);
}

}  // namespace

// Example: p (0, 0), q (0, 100), r (100, 100) in x and z with both half widths 10 turns right at
// q. The shifted lines are x = 10 and z = 90, and the result is (10, 90).
SVector offsetCorner(const SVector& p, const SVector& q, const SVector& r, double halfWidth1, double halfWidth2) {
    double ux = q.x - p.x, uz = q.z - p.z;
    double vx = r.x - q.x, vz = r.z - q.z;
    const double ul = std::sqrt(ux * ux + uz * uz), vl = std::sqrt(vx * vx + vz * vz);
    // A zero-length direction stays zero, which makes the cross product 0 and leads to the
    // parallel case below.
    if (ul > 0.0) ux /= ul, uz /= ul;
    if (vl > 0.0) vx /= vl, vz /= vl;
    // The right-hand side of each direction (x east, z north).
    const SVector n1{uz, 0.0, -ux}, n2{vz, 0.0, -vx};
    const double cross = planarCross(ux, uz, vx, vz);
    // Parallel lines have no single crossing, and s would divide by nearly zero, so the corner is
    // q moved sideways by the first half width. A path doubling back on itself lands here too.
    if (std::fabs(cross) < 0.001) return {q.x + n1.x * halfWidth1, q.y, q.z + n1.z * halfWidth1};
    // p1 + s*u == p2 + t*v, p1 and p2 the shifted lines' points beside q.
    const double p1x = q.x + n1.x * halfWidth1, p1z = q.z + n1.z * halfWidth1;
    const double p2x = q.x + n2.x * halfWidth2, p2z = q.z + n2.z * halfWidth2;
    const double dx = p2x - p1x, dz = p2z - p1z;
    // Eliminating t leaves this quotient; its divisor equals cross, so the test above keeps it
    // away from zero. In the example dx = dz = -10 and s = -10, ten back from (10, 100).
    const double s = (dz * vx - dx * vz) / (uz * vx - ux * vz);
    return {p1x + ux * s, q.y, p1z + uz * s};
}

bool pointToSegmentDistance(const SVector& a, const SVector& b, const SVector& point, double& out) {
    const double ux = b.x - a.x, uz = b.z - a.z;
    const double lengthSquared = ux * ux + uz * uz;
    // Without a direction there is no perpendicular, and out is left untouched.
    if (lengthSquared == 0.0) return false;
    const double px = point.x - a.x, pz = point.z - a.z;
    const double along = (px * ux + pz * uz) / lengthSquared;
    // out is also written when the foot falls outside the segment, so callers must check the
    // result before using it. The 0.01 margin is a share of the length: 10 feet on a strip of
    // 1000.
    out = std::fabs(planarCross(ux, uz, px, pz)) / std::sqrt(lengthSquared);
    return along >= -0.01 && along <= 1.01;
}

// ---- node ----

int CTaxiwayNode::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("vloc"):
            stream.readVector(location);
            return kHandled;
        case makeTag("flow"):
            stream.readInt(flow);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CTaxiwayNode::writeBody(CStream& stream) {
    stream.writeTag("vloc", "---- location ----");
    stream.writeVector(location);
    // A plain node needs no tag, because a new node already starts with flow 0.
    if (flow != 0) {
        stream.writeTag("flow", "---- source/sink ----");
        stream.writeInt(flow);
    }
}

// The first edge stays put as the reference. With its far end to the south, edges to the east,
// north and west turn by pi/2, 0 and -pi/2, giving south, west, north, east: clockwise from above.
// checkCorners relies on this to pair neighbours.
void CTaxiwayNode::sortEdgesByAngle() {
    const std::uint32_t n = edges.count();
    // One or two edges have just one cyclic order; this also keeps at(1) from being used on an
    // empty list.
    if (n < 3) return;
    DSArray* array = edges.array();
    void** items = array->items();
    const SVector p = edges.at(1)->otherEnd(this)->location;
    auto angleOf = [&](std::uint32_t k) {
        return turnAngle(p, location, static_cast<CTaxiwayEdge*>(items[k])->otherEnd(this)->location);
    };
    // Slot 1 is skipped since p comes from it. Angles are worked out again by slot on each
    // comparison, so they stay right after a swap.
    for (std::uint32_t k = 2; k < n; ++k)
        for (std::uint32_t m = k + 1; m <= n; ++m)
            if (angleOf(m) < angleOf(k)) std::swap(items[k], items[m]);
}

// ---- edge ----

void CTaxiwayEdge::readFinished() {
    // An edge lacking an end, like the scratch one used to skip a body, has no distance to
    // measure.
    length = nodeA && nodeB ? static_cast<float>(distance(nodeA->location, nodeB->location)) : 0.0f;
}

int CTaxiwayEdge::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        // The tag carries no value: its presence alone sets the flag, so writeBody emits it only
        // when the flag is true.
        case makeTag("nply"):
            noPolygon = true;
            return kHandled;
        case makeTag("thck"):
            stream.readFloat(width);
            return kHandled;
        case makeTag("type"):
            stream.readInt(type);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CTaxiwayEdge::writeBody(CStream& stream) {
    stream.writeTag("thck", "---- thickness ----");
    stream.writeFloat(width);
    stream.writeTag("type", "---- type ----");
    stream.writeInt(type);
    if (noPolygon) stream.writeTag("nply", "---- no polygon ----");
}

// Both ends must be set. A strip whose ends differ only in height gives false.
bool CTaxiwayEdge::distanceToPoint(const SVector& point, double& out) const {
    return pointToSegmentDistance(nodeA->location, nodeB->location, point, out);
}

// ---- graph ----

CTaxiwayGraph::~CTaxiwayGraph() { clear(); }

void CTaxiwayGraph::clear() {
    // The lists do not own their items, so these must be deleted before removeAll drops the last
    // pointers to them.
    for (std::uint32_t i = 1; i <= edges.count(); ++i) delete edges.at(i);
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) delete nodes.at(i);
    edges.removeAll();
    nodes.removeAll();
}

int CTaxiwayGraph::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("node"): {
            auto* node = new CTaxiwayNode;
            node->readFrom(stream, 1);
            nodes.append(node);
            return kHandled;
        }
        case makeTag("edge"): {
            // Edge indices refer to nodes already read, so both nodes must come earlier in the
            // stream. The pair 0 1 joins nodes.at(1) and nodes.at(2).
            std::int32_t i = -1, j = -1;
            stream.readInt(i);
            stream.readInt(j);
            // Indices count from 0; a bad pair or two nodes at one place make no edge, and
            // its body is read into a scratch edge so the stream stays in step.
            CTaxiwayNode* a = i >= 0 && i < INT32_MAX ? nodes.at(static_cast<std::uint32_t>(i) + 1) : nullptr;
            CTaxiwayNode* b = j >= 0 && j < INT32_MAX ? nodes.at(static_cast<std::uint32_t>(j) + 1) : nullptr;
            // Width and type are placeholders until the body is read into the edge. A node paired
            // with itself is refused as well, since both places are equal.
            CTaxiwayEdge* edge = a && b ? connect(a, b, 0.0f, 0) : nullptr;
            if (edge) {
                edge->readFrom(stream, 1);
            } else {
                CTaxiwayEdge scratch;
                scratch.readFrom(stream, 0);
            }
            return kHandled;
        }
        case makeTag("orgn"):
            stream.readVectorFlag(origin);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CTaxiwayGraph::writeBody(CStream& stream) {
    stream.writeTag("orgn", "---- lat/lon origin ----");
    stream.writeVectorFlag(origin);
    // Nodes go out first and in list order, so the positions written for edges match the list
    // rebuilt on reading.
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) {
        stream.writeTag("node", "---- node ----");
        nodes.at(i)->writeTo(stream, nullptr, nullptr);
    }
    for (std::uint32_t i = 1; i <= edges.count(); ++i) {
        CTaxiwayEdge* edge = edges.at(i);
        stream.writeTag("edge", "---- edge ----");
        stream.writeInt(static_cast<std::int32_t>(nodes.findIndex(edge->nodeA)) - 1);
        stream.writeInt(static_cast<std::int32_t>(nodes.findIndex(edge->nodeB)) - 1);
        edge->writeTo(stream, nullptr, nullptr);
    }
}

void CTaxiwayGraph::save(const char* fileName) {
    // The name is judged before the file is opened, so an unknown extension does not create or
    // truncate anything.
    const int mode = modeForName(fileName);
    if (mode < 0) return;
    CPodFileStream stream("data", fileName, mode == CStream::kTextMode ? "wt" : "wb", "grph", mode);
    if (!stream.isOpen()) {
        GTFO_AT(kSourceFile, 0, "Could not save file .\\data\\%s", fileName);
        return;
    }
    writeTo(stream, nullptr, nullptr);
}

void CTaxiwayGraph::load(const char* fileName) {
    // Clearing comes first, so a load that fails on its name or file leaves no nodes or edges
    // behind.
    clear();
    const int mode = modeForName(fileName);
    if (mode < 0) return;
    CPodFileStream stream("data", fileName, "rb", "grph", mode);
    if (!stream.isOpen()) {
        GTFO_AT(kSourceFile, 0, "Could not open file .\\data\\%s", fileName);
        return;
    }
    loadFrom(stream);
}

void CTaxiwayGraph::loadFrom(CStream& stream) {
    clear();
    readFrom(stream, 1);
    // Must follow reading and precede finishLoad: edge lengths were measured with heights and are
    // measured again there.
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) nodes.at(i)->location.y = 0.0;
    finishLoad();
}

// Enters the edge in three lists: the graph's, which owns it, and that of each end, which the
// searches walk. Both nodes must be in this graph's list, or writeBody finds no index for them.
// Returns null when the places are exactly equal; a second edge between the same pair is accepted.
CTaxiwayEdge* CTaxiwayGraph::connect(CTaxiwayNode* a, CTaxiwayNode* b, float width, std::int32_t type) {
    if (samePlace(a->location, b->location)) return nullptr;
    auto* edge = new CTaxiwayEdge(a, b);
    edge->length = static_cast<float>(distance(a->location, b->location));
    edge->width = width;
    edge->type = type;
    edges.append(edge);
    a->edges.append(edge);
    b->edges.append(edge);
    return edge;
}

void CTaxiwayGraph::visitFrom(CTaxiwayNode* first) {
    // Depth first with a stack of its own: a long chain of nodes cannot exhaust the call stack.
    std::vector<CTaxiwayNode*> stack{first};
    first->visited = 1;
    while (!stack.empty()) {
        CTaxiwayNode* node = stack.back();
        stack.pop_back();
        for (std::uint32_t k = 1; k <= node->edges.count(); ++k) {
            CTaxiwayEdge* edge = node->edges.at(k);
            // otherEnd returns nodeA for a node that is neither end, so a foreign edge would send
            // the walk astray. Stopping leaves the remaining nodes unmarked.
            if (edge->nodeA != node && edge->nodeB != node) {
                GTFO_AT(kSourceFile, 0, "bad adjacency list");
                return;
            }
            // Marked before the far node is tested, so edges that close a loop or run parallel to
            // another count as reached too.
            edge->visited = 1;
            CTaxiwayNode* far = edge->otherEnd(node);
            if (!far->visited) {
                // Marking on push rather than on pop keeps a node from entering the stack twice.
                far->visited = 1;
                stack.push_back(far);
            }
        }
    }
}

// Only what connects to the first node gets state 2; separate pieces get 1. The order matters:
// checkCorners needs fresh lengths and may lower an edge's state from 2 to 1, which the loop here
// would overwrite if it ran later.
void CTaxiwayGraph::finishLoad() {
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) nodes.at(i)->visited = 0;
    for (std::uint32_t i = 1; i <= edges.count(); ++i) edges.at(i)->visited = 0;
    if (nodes.count()) visitFrom(nodes.at(1));
    for (std::uint32_t i = 1; i <= edges.count(); ++i) {
        CTaxiwayEdge* edge = edges.at(i);
        edge->state = edge->visited ? 2 : 1;
        edge->length = static_cast<float>(distance(edge->nodeA->location, edge->nodeB->location));
    }
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) nodes.at(i)->state = nodes.at(i)->visited ? 2 : 1;
    checkCorners();
}

// Looks for edges too short for the corners their widths make. Two strips 20 wide at a right angle
// meet 14.14 from the node, so if either is 28.28 long or less, both get state 1.
void CTaxiwayGraph::checkCorners() {
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) {
        CTaxiwayNode* node = nodes.at(i);
        node->sortEdgesByAngle();
        const std::uint32_t n = node->edges.count();
        if (n < 2) continue;
        for (std::uint32_t k = 1; k <= n; ++k) {
            CTaxiwayEdge* b = node->edges.at(k);
            // Wraps from the last edge to the first: with n = 4, k = 4 gives 4 % 4 + 1 = 1.
            CTaxiwayEdge* c = node->edges.at(k % n + 1);
            // Shifting to the left instead would mirror the corner through the node, so the reach
            // holds for either side of the pair.
            const SVector corner = offsetCorner(b->otherEnd(node)->location, node->location,
                                                c->otherEnd(node)->location, b->width / 2.0, c->width / 2.0);
            const double reach = distance(corner, node->location);
            if (reach >= b->length / 2.0 || reach >= c->length / 2.0) b->state = c->state = 1;
        }
    }
}

// Returns null if no node has this flow or none is nearer than kFarAway. On a tie the earlier node
// in the list wins.
CTaxiwayNode* CTaxiwayGraph::nearestWithFlow(const SVector& vector, std::int32_t flow) const {
    CTaxiwayNode* best = nullptr;
    double bestDistance = kFarAway;
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) {
        CTaxiwayNode* node = nodes.at(i);
        if (node->flow != flow) continue;
        const double d = distance(node->location, vector);
        if (d < bestDistance) bestDistance = d, best = node;
    }
    return best;
}

CTaxiwayNode* CTaxiwayGraph::nearestNode(const SVector& vector) const {
    CTaxiwayNode* best = nullptr;
    double bestDistance = kFarAway;
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) {
        const double d = distance(nodes.at(i)->location, vector);
        if (d < bestDistance) bestDistance = d, best = nodes.at(i);
    }
    return best;
}

CTaxiwayNode* CTaxiwayGraph::nearestSource(const SPosition& position) const {
    return nearestWithFlow(subtractPosition(position, origin), CTaxiwayNode::kSource);
}

CTaxiwayNode* CTaxiwayGraph::nearestSink(const SPosition& position) const {
    return nearestWithFlow(subtractPosition(position, origin), CTaxiwayNode::kSink);
}

CTaxiwayNode* CTaxiwayGraph::nearestSourceToVector(const SVector& vector) const {
    return nearestWithFlow(vector, CTaxiwayNode::kSource);
}

int CTaxiwayGraph::findTaxiPath(const SPosition& from, const SPosition& to, double heading,
                                CTaxiwayWaypointList& points, float& length) {
    return findTaxiPathLocal(subtractPosition(from, origin), subtractPosition(to, origin), heading, points, length);
}

namespace {

// One node fixed by the search. length is the plain distance from the start along the parents, and
// parent also gives the incoming direction for judging the next turn.
struct SSettled {
    CTaxiwayNode* node;
    CTaxiwayNode* parent;
    float length;
    float cost;
    bool done;
    // The record's best open edge, kept until its far node is settled: the other edges' costs
    // never change, so the step's choice is the same as scanning every edge again.
    CTaxiwayNode* bestFar = nullptr;
    float bestLength = 0.0f;
    float bestCost = 0.0f;
};

// The new point passes to the caller through the list. node stays null for places that are not
// graph nodes.
void addPoint(CTaxiwayWaypointList& points, const SVector& location, CTaxiwayNode* node) {
    auto* point = new STaxiwayWaypoint;
    point->location = location;
    point->node = node;
    points.append(point);
}

}  // namespace

// Grows a settled set from start, each round adding the open node with the lowest weighted cost. A
// settled node is not revisited, so the route is the first to settle end, not necessarily the one
// of least plain length. Returns 0 if end is not reached; length may then hold the distance of the
// last node settled.
int CTaxiwayGraph::shortestPath(CTaxiwayNode* start, CTaxiwayNode* end, CTaxiwayNodeList& path, float& length) {
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) nodes.at(i)->visited = 0;
    std::vector<SSettled> settled;
    settled.reserve(nodes.count() + 1);
    settled.push_back({start, nullptr, 0.0f, 0.0f, false});
    start->visited = 1;
    bool reached = start == end;
    if (reached) length = 0.0f;
    const double sharpTurn = 100.0 * kPi / 180.0;
    while (!reached) {
        float bestCost = kNoCost;
        float bestLength = 0.0f;
        int bestRecord = -1;
        CTaxiwayNode* bestNode = nullptr;
        for (std::size_t r = 0; r < settled.size(); ++r) {
            SSettled& record = settled[r];
            if (record.done) continue;
            if (!record.bestFar || record.bestFar->visited) {
                record.bestFar = nullptr;
                std::uint32_t closed = 0;
                float recordBest = kNoCost;
                const std::uint32_t n = record.node->edges.count();
                for (std::uint32_t k = 1; k <= n; ++k) {
                    CTaxiwayEdge* edge = record.node->edges.at(k);
                    CTaxiwayNode* far = edge->otherEnd(record.node);
                    if (far->visited) {
                        ++closed;
                        continue;
                    }
                    // The factor applies to the whole distance so far, not just this edge, and is
                    // not carried on. With 300 behind and an edge of 100, type 1 straight ahead
                    // costs 400, while another type after a sharp turn costs 400 * 2 * 1.3 = 1040;
                    // both continue from 400.
                    double factor = edge->type == 1 ? 1.0 : 2.0;
                    // The start has no parent, hence no incoming direction and no turn penalty. A
                    // turn of 90 degrees is free, one of 120 is not.
                    if (record.parent &&
                        std::fabs(turnAngle(record.parent->location, record.node->location, far->location)) > sharpTurn)
                        factor *= 1.3;
                    const float candidate = record.length + edge->length;
                    const float cost = static_cast<float>(candidate * factor);
                    if (cost < recordBest) {
                        recordBest = cost;
                        record.bestFar = far;
                        record.bestLength = candidate;
                        record.bestCost = cost;
                    }
                }
                // Settled neighbours never reopen, so this record can be skipped from now on. A
                // node without edges ends here at once.
                if (closed == n) record.done = true;
            }
            if (record.bestFar && record.bestCost < bestCost) {
                bestCost = record.bestCost;
                bestLength = record.bestLength;
                bestRecord = static_cast<int>(r);
                bestNode = record.bestFar;
            }
        }
        // No open node is left within kNoCost. On edges of a type other than 1 that limit falls at
        // a plain distance of 500000.
        if (!bestNode) break;
        settled.push_back({bestNode, settled[bestRecord].node, bestLength, bestCost, false});
        bestNode->visited = 1;
        length = bestLength;
        if (bestNode == end) reached = true;
    }
    if (!reached) return 0;
    // From the newest record back through the parents.
    CTaxiwayNode* want = end;
    // A parent is always settled before its child, so one backward pass meets the whole chain. It
    // ends at the start, whose parent is null; when start equals end the path is that one node.
    for (std::size_t r = settled.size(); r-- > 0 && want;) {
        if (settled[r].node != want) continue;
        path.append(want);
        want = settled[r].parent;
    }
    return 1;
}

// On success appends from, the nodes of the route and perhaps to; on failure returns 0 with points
// and length untouched. heading is in radians, in the convention of SPolar.
int CTaxiwayGraph::findTaxiPathLocal(const SVector& from, const SVector& to, double heading,
                                     CTaxiwayWaypointList& points, float& length) {
    if (!nodes.count()) return 0;
    CTaxiwayNode* endNode = nearestNode(to);
    CTaxiwayNode* startNode = nearestNode(from);
    if (!endNode || !startNode) return 0;
    bool onEdge = false;
    for (std::uint32_t i = 1; i <= edges.count(); ++i) {
        CTaxiwayEdge* edge = edges.at(i);
        double d = 0.0;
        // The first strip in list order that holds the point wins, even if a later one is closer.
        // Its end then replaces the nearest node, which could lie behind or on another strip.
        if (edge->distanceToPoint(from, d) && d < edge->width / 2.0) {
            // The end ahead: the edge's own direction within 90 degrees of the heading.
            const SPolar along(edge->nodeB->location - edge->nodeA->location);
            // Folds the gap into 0..pi so headings either side of zero compare well: 6.2 against
            // 0.1 differs by 6.1, which becomes about 0.18, and nodeB is ahead.
            double difference = std::fmod(std::fabs(along.heading - heading), 2.0 * kPi);
            if (difference > kPi) difference = 2.0 * kPi - difference;
            startNode = difference <= kPi / 2.0 ? edge->nodeB : edge->nodeA;
            onEdge = true;
            break;
        }
    }
    // Off the pavement with one node nearest to both points, a detour through it is pointless, so
    // the route is a straight line. On a strip the node ahead is kept even if it is also the end.
    if (!onEdge && startNode == endNode) {
        length = static_cast<float>(distance(from, to));
        addPoint(points, from, nullptr);
        addPoint(points, to, nullptr);
        return 1;
    }
    CTaxiwayNodeList path;
    float pathLength = 0.0f;
    if (!shortestPath(startNode, endNode, path, pathLength)) return 0;
    addPoint(points, from, nullptr);
    // shortestPath lists nodes from the end backwards, so this walks the list in reverse to give
    // travel order.
    for (std::uint32_t i = path.count(); i >= 1; --i) addPoint(points, path.at(i)->location, path.at(i));
    double total = distance(from, startNode->location) + pathLength;
    const double tail = distance(endNode->location, to);
    // A destination within 10 feet of the last node counts as reached there: with a tail of 8 the
    // route stops at the node and the 8 is not added to length.
    if (tail > 10.0) {
        addPoint(points, to, nullptr);
        total += tail;
    }
    length = static_cast<float>(total);
    return 1;
}
