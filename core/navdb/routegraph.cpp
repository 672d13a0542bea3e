/*
 * Holds airway networks and flight routes as graphs of waypoints and edges, and reads, copies and
 * checks them. Airway segments are first sorted into one database file per cell; loading a cell
 * turns its segments into edges, then looks up the fixes' positions and only then computes
 * lengths. A route read from a stream goes another way: its start key is kept aside until the
 * nodes exist, and buildPath then walks the graph and accepts it only as a simple chain. The path
 * lists merely refer to nodes and edges of the graph, so they are emptied before the graph's
 * contents go.
 */
#include "core/navdb/routegraph.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/navdb/database.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// Arc seconds, that is 22.5 degrees: 16 columns around the globe and 8 rows from pole to pole. The
// files written by splitAtsRoutes depend on it, so a change means splitting them again.
constexpr int kCellSize = 81000;
constexpr int kKeyBufferSize = 40;

// Copies the first record the index finds for the key; false leaves `out` as it was.
bool firstRecordByIndex(const char* database, const char* indexName, std::uint32_t identifier, const char* key,
                        unsigned char* out, int length) {
    CDatabase db(database, indexName, 0, identifier, nullptr, 0);
    if (!db.isOpen()) return false;
    char buffer[kKeyBufferSize] = {};
    std::strncpy(buffer, key, kKeyBufferSize - 1);
    const SDBSearchResult found = db.search(buffer, 0, 0);
    if (found.count < 1) return false;
    unsigned char record[512] = {};
    // The record goes through a local buffer so that a failed read cannot leave `out` half filled.
    // A length above 512 is refused rather than cut.
    if (length > static_cast<int>(sizeof record) || !db.getRecord(found.offsetAt(0), record, length)) return false;
    std::memcpy(out, record, static_cast<std::size_t>(length));
    return true;
}

void setNameFrom(StringSB& name, const unsigned char* record, int offset, int length) {
    char text[64] = {};
    // At most 63 characters are taken, which leaves room for the terminator in `text`.
    recordText(record, offset, length < 63 ? length : 63, text);
    name = text;
}

float reverseOf(float course) {
    // A course of 270 gives 450 and then 90. fmod keeps the sign of its argument, so -200 gives
    // -20, which the next line turns into 340.
    float r = std::fmod(course + 180.0f, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r;
}

// A fix key of an ATS record, cut to its field.
void fixKey(const unsigned char* record, int offset, char (&out)[atsrecord::kFixKeyLength + 1]) {
    recordText(record, offset, atsrecord::kFixKeyLength, out);
}

}  // namespace

// ---- waypoints ----

CPlanWaypoint::CPlanWaypoint() { setClassTag("plwy"); }

// Each class takes the tags it knows and hands the rest to its base, so a derived waypoint reads
// the common fields without listing them.
int CPlanWaypoint::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("dbky"):
            stream.readString(key);
            return kHandled;
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        default:
            return CLatLonGraphNode::handleTag(tagText, stream);
    }
}

void CPlanWaypoint::writeBody(CStream& stream) {
    CLatLonGraphNode::writeBody(stream);
    // An empty name is left out altogether, while the key is written in any case, since nodes are
    // found again by it.
    if (!name.isEmpty()) {
        stream.writeTag("name", "---- waypoint name ----");
        stream.writeString(name);
    }
    stream.writeTag("dbky", "-- database key --");
    stream.writeString(key);
}

// The search's working values travel with the copy, so a clone of a closed node is closed too. The
// clone methods below share this; a field added to the waypoint has to be added here.
void CPlanWaypoint::copyWaypointFields(const CPlanWaypoint& other) {
    copyNodeFields(other);
    name = other.name;
    cost = other.cost;
    closed = other.closed;
    distance = other.distance;
}

CLatLonGraphNode* CPlanWaypoint::clone() const {
    auto* copy = new (std::nothrow) CPlanWaypoint;
    // Memory failure is logged and reported as null instead of thrown, so whoever clones a node
    // has to check the result.
    if (!copy) {
        GTFO_AT("core\\plan", 0, "No memory to clone node");
        return nullptr;
    }
    copy->copyWaypointFields(*this);
    return copy;
}

CPlanAirport::CPlanAirport() { setClassTag("plar"); }

int CPlanAirport::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("rnky")) {
        stream.readString(runwayKey);
        return kHandled;
    }
    return CPlanWaypoint::handleTag(tagText, stream);
}

void CPlanAirport::writeBody(CStream& stream) {
    CPlanWaypoint::writeBody(stream);
    if (!runwayKey.isEmpty()) {
        stream.writeTag("rnky", "---- runway key ----");
        stream.writeString(runwayKey);
    }
}

CLatLonGraphNode* CPlanAirport::clone() const {
    auto* copy = new (std::nothrow) CPlanAirport;
    if (!copy) {
        GTFO_AT("core\\plan", 0, "No memory to clone node");
        return nullptr;
    }
    copy->copyWaypointFields(*this);
    // copyWaypointFields knows nothing of runways, so the key is copied here and the runway's
    // record is read anew from the database.
    if (!runwayKey.isEmpty()) {
        copy->runwayKey = runwayKey;
        copy->resolveRunway();
    }
    return copy;
}

void CPlanAirport::resolve() {
    resolveAirport();
    resolveRunway();
}

void CPlanAirport::resolveAirport() {
    unsigned char record[kAirportRecordSize] = {};
    // An airport that is not found keeps the position and name it already had, for instance those
    // read from a stream.
    if (!firstRecordByIndex("airport", "airport", makeTag("aprt"), key.text(), record, kAirportRecordSize)) return;
    std::memcpy(airportRecord, record, sizeof airportRecord);
    // Latitude, longitude and elevation lie side by side in the record: two doubles of 8 bytes at
    // 93 and 101, then the integer at 109.
    position = makePosition(recordDouble(record, 93), recordDouble(record, 101), recordInt(record, 109));
    setNameFrom(name, record, 23, 40);
}

void CPlanAirport::resolveRunway() {
    if (runwayKey.isEmpty()) return;
    // Our runway index is keyed by airport: a runway's own key is its master key.
    CDatabase db("runway", 0, makeTag("rnwy"), nullptr, 0);
    char buffer[kKeyBufferSize] = {};
    std::strncpy(buffer, runwayKey.text(), kKeyBufferSize - 1);
    unsigned char record[kRunwayRecordSize] = {};
    if (db.isOpen() && db.findByMasterKey(buffer, record, kRunwayRecordSize))
        std::memcpy(runwayRecord, record, sizeof runwayRecord);
}

CPlanFix::CPlanFix() { setClassTag("plfx"); }

CLatLonGraphNode* CPlanFix::clone() const {
    auto* copy = new (std::nothrow) CPlanFix;
    if (!copy) {
        GTFO_AT("core\\plan", 0, "No memory to clone node");
        return nullptr;
    }
    copy->copyWaypointFields(*this);
    return copy;
}

void CPlanFix::resolve() { resolveFix(); }

void CPlanFix::resolveFix() {
    unsigned char record[kWaypointRecordSize] = {};
    if (!firstRecordByIndex("waypoint", "waykey", makeTag("wypt"), key.text(), record, kWaypointRecordSize)) return;
    std::memcpy(waypointRecord, record, sizeof waypointRecord);
    // A fix gets altitude 0, as only its latitude and longitude are read from the record.
    position = makePosition(recordDouble(record, 55), recordDouble(record, 63), 0.0);
    setNameFrom(name, record, 14, 26);
}

// ---- edges ----

CPlanEdge::CPlanEdge() { setClassTag(makeTag("plne")); }

int CPlanEdge::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("altd")) {
        stream.readInt(altitude);
        return kHandled;
    }
    return CLatLonGraphEdge::handleTag(tagText, stream);
}

void CPlanEdge::writeBody(CStream& stream) {
    stream.writeTag("altd", "---- altitude ----");
    stream.writeInt(altitude);
}

CLatLonGraphEdge* CPlanEdge::clone() const {
    auto* copy = new (std::nothrow) CPlanEdge;
    if (!copy) {
        GTFO_AT("core\\plan", 0, "No memory to clone edge");
        return nullptr;
    }
    // The fields are copied one by one, so a field added to the edge has to be added here as well,
    // or copies lose it.
    copy->copyEdgeFields(*this);
    copy->altitude = altitude;
    copy->minimumAltitude = minimumAltitude;
    copy->maximumAltitude = maximumAltitude;
    copy->course = course;
    copy->reverseCourse = reverseCourse;
    return copy;
}

// Orders nodes by ascending distance. The pointers arrive untyped, so a list sorted with this
// filter must hold CPlanWaypoint pointers and nothing else.
int CNodeDistanceFilter::compare(void* a, void* b) {
    const float da = static_cast<CPlanWaypoint*>(a)->distance;
    const float db = static_cast<CPlanWaypoint*>(b)->distance;
    return da < db ? -1 : da > db ? 1 : 0;
}

// ---- the route ----

StringSB& flightRouteStartKey() {
    // The start tag can be read before the nodes exist, so the key waits here until readFinished
    // looks it up. All routes share this one string, which means that they have to be read one
    // after another.
    static StringSB shared;
    return shared;
}

CFlightRoute::CFlightRoute() = default;

CFlightRoute::~CFlightRoute() {
    forgetPath();
    clear();
    resetPath();
}

void CFlightRoute::readFinished() {
    CLatLonGraph::readFinished();
    // A key that names no node, or a node that is not a waypoint, leaves the start null, and
    // buildPath then finds no chain.
    startNode = dynamic_cast<CPlanWaypoint*>(findNode(flightRouteStartKey().text()));
    buildPath();
}

int CFlightRoute::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("strt")) {
        stream.readString(flightRouteStartKey());
        return kHandled;
    }
    return CLatLonGraph::handleTag(tagText, stream);
}

void CFlightRoute::writeBody(CStream& stream) {
    // A route without a start has none to name.
    if (startNode) {
        stream.writeTag("strt", "--- starting node ---");
        stream.writeString(startNode->key);
    }
    CLatLonGraph::writeBody(stream);
}

// Only the references are dropped; the nodes and edges stay in the graph, as buildPath relies on
// when it empties the same lists before walking them.
void CFlightRoute::forgetPath() {
    pathNodes.removeAll();
    pathEdges.removeAll();
    startNode = nullptr;
    endNode = nullptr;
}

void CFlightRoute::load(const char* name) {
    forgetPath();
    CLatLonGraph::load(name);
}

CLatLonGraph* CFlightRoute::assign(const CLatLonGraph& other) {
    // Without this test, assigning a route to itself would throw away its own path before copying.
    if (&other == this) return this;
    forgetPath();
    resetPath();
    CLatLonGraph::assign(other);
    startNode = dynamic_cast<CPlanWaypoint*>(findNode(flightRouteStartKey().text()));
    buildPath();
    return this;
}

CLatLonGraphNode* CFlightRoute::addNodeCopy(const CLatLonGraphNode* node) {
    CLatLonGraphNode* added = CLatLonGraph::addNodeCopy(node);
    // The first waypoint added becomes the start. A failed addition, or a node of another class,
    // leaves the start open for the next one.
    if (!startNode) startNode = dynamic_cast<CPlanWaypoint*>(added);
    return added;
}

void CFlightRoute::clearRoute() {
    forgetPath();
    clear();
    resetPath();
}

void CFlightRoute::resetPath() {
    startNode = nullptr;
    endNode = nullptr;
    // No position has a negative cell number, so -1 marks a graph that stands for no cell.
    cellX = -1;
    cellY = -1;
}

void CFlightRoute::loadAtsRoutes(const char* fileName) {
    CDatabase routes(CDatabase::FromTemplate{}, fileName, "atsroute.dbt", 0, makeTag("atsr"), nullptr);
    // A file that did not open, or whose records have another size, counts as empty, so the graph
    // gains no segments from it and the offsets below are never applied to a foreign layout.
    const std::int32_t count = routes.isOpen() && routes.recordSize() == atsrecord::kSize ? routes.recordCount() : 0;
    routes.rewind();
    unsigned char record[atsrecord::kSize];
    for (std::int32_t i = 0; i < count; ++i) {
        if (!routes.getRecord(CDatabase::kDataHeaderSize + i * atsrecord::kSize, record, atsrecord::kSize)) break;
        char first[atsrecord::kFixKeyLength + 1], second[atsrecord::kFixKeyLength + 1];
        fixKey(record, atsrecord::kFirstFix, first);
        fixKey(record, atsrecord::kSecondFix, second);
        CLatLonGraphNode* a = addNodeByKey(first, "plfx");
        CLatLonGraphNode* b = addNodeByKey(second, "plfx");
        if (!a || !b) continue;
        auto* e = dynamic_cast<CPlanEdge*>(connect(a, b, "plne"));
        if (!e) continue;
        e->minimumAltitude = recordInt(record, atsrecord::kLowestAltitude);
        e->maximumAltitude = recordInt(record, atsrecord::kHighestAltitude);
        e->course = static_cast<float>(recordDouble(record, atsrecord::kCourse));
        // The record holds the course in one direction only; the opposite one is derived from it.
        e->reverseCourse = reverseOf(e->course);
    }
    CDatabase waypoints("waypoint.dbd", "waykey.dbi", 0, makeTag("wypt"), nullptr, 0);
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) {
        CLatLonGraphNode* n = nodes.at(i);
        SPosition place;
        // A fix missing from the waypoint database keeps the position it had.
        if (waypoints.isOpen() && findWaypointPosition(waypoints, n->key.text(), place)) n->position = place;
    }
    // Lengths depend on both ends, so they wait until the loop above has placed the nodes. Both
    // loops cover the whole graph, including whatever was in it before this file.
    for (std::uint32_t i = 1; i <= edges.count(); ++i) {
        CLatLonGraphEdge* e = edges.at(i);
        e->length = graphDistanceNm(e->nodeA->position, e->nodeB->position);
    }
}

void CFlightRoute::loadCell(int x, int y) {
    loadAtsRoutes(atsCellFileName(x, y).text());
    cellX = x;
    cellY = y;
}

// Walks from the start and succeeds only if the graph is one unbranched line through all its
// nodes. For A-B-C the edge counts must be 1, 2, 1. A ring fails at its first node, which has 2
// edges, and so does a start in the middle. With a separate pair C-D beside A-B, the walk fails at
// B, which has 1 edge where 2 are needed.
bool CFlightRoute::buildPath() {
    pathNodes.removeAll();
    pathEdges.removeAll();
    endNode = nullptr;
    clearNodeMarks();
    const std::uint32_t n = nodes.count();
    CPlanWaypoint* q = startNode;
    bool chain = q != nullptr && n > 0;
    for (std::uint32_t i = 0; chain && i < n; ++i) {
        if (!q || q->visited) {
            chain = false;  // off the graph, or back on a node already walked: no chain
            break;
        }
        // Marks count from 1, because 0 means not yet visited.
        q->visited = static_cast<std::int32_t>(i + 1);
        // A simple chain: one edge at either end, two at every inner node.
        const std::uint32_t degree = n == 1 ? 0 : (i == 0 || i == n - 1) ? 1 : 2;
        if (q->edges.count() != degree) {
            chain = false;
            break;
        }
        if (i == n - 1) {
            pathNodes.append(q);
            endNode = q;
            break;
        }
        CLatLonGraphEdge* p = nullptr;
        if (i == 0) {
            p = q->edges.at(1);
        } else {
            CLatLonGraphEdge* e1 = q->edges.at(1);
            CLatLonGraphEdge* e2 = q->edges.at(2);
            CLatLonGraphNode* ahead = q->otherEnd(e1);
            // Of an inner node's two edges, the one leading to an unmarked node goes onward.
            // Afterwards edge 1 is the way back and edge 2 the way ahead: if the first edge leads
            // on, the two change places; otherwise they already stand in that order.
            if (ahead && ahead->visited == 0) {
                q->edges.setAt(1, e2);
                q->edges.setAt(2, e1);
                p = e1;
            } else {
                p = e2;
            }
        }
        auto* edge = dynamic_cast<CPlanEdge*>(p);
        if (!edge) {
            chain = false;
            break;
        }
        pathNodes.append(q);
        pathEdges.append(edge);
        q = dynamic_cast<CPlanWaypoint*>(q->otherEnd(p));
    }
    // The path is complete or empty, never a partial one; the marks and any exchanged edges remain
    // as the walk left them.
    if (!chain) {
        pathNodes.removeAll();
        pathEdges.removeAll();
        endNode = nullptr;
    }
    // Runs whether or not a chain was found, so the waypoints of a branching graph get their
    // database records too. Resolving can also replace the positions read from a stream.
    for (std::uint32_t i = 1; i <= nodes.count(); ++i)
        if (auto* w = dynamic_cast<CPlanWaypoint*>(nodes.at(i))) w->resolve();
    return chain;
}

void CFlightRoute::drawEdges(CRouteProgressView& view, int colour) const {
    for (std::uint32_t i = 1; i <= edges.count(); ++i) {
        const CLatLonGraphEdge* e = edges.at(i);
        SPosition from, to;
        // The clipped ends are used only when clip reports that part of the edge is visible.
        if (view.clip(e->nodeA->position, e->nodeB->position, from, to)) view.drawSegment(from, to, colour);
    }
}

// ---- cells ----

int atsCellColumn(const SPosition& position) { return static_cast<int>(position.longitude.value / kCellSize); }

// Adding 324000, which is 90 degrees, makes the row count from the south pole: 60 south gives
// 108000 / 81000 = 1.33, row 1. The sum is not negative, so the cast rounds down.
int atsCellRow(const SPosition& position) { return static_cast<int>((position.latitude + 324000.0) / kCellSize); }

StringSB atsCellFileName(int x, int y) {
    char name[32];
    // Column and row take two digits each, so column 0, row 6 becomes ats0006.dbd. Splitting and
    // loading both get their names here and therefore agree.
    std::snprintf(name, sizeof name, "ats%02d%02d.dbd", x, y);
    return StringSB(name);
}

// Takes a database that is already open, so a loop over many fixes does not open it for each. A
// null key is searched as an empty one, and on failure `position` keeps its value.
int findWaypointPosition(CDatabase& waypoints, const char* key, SPosition& position) {
    char buffer[kKeyBufferSize] = {};
    std::strncpy(buffer, key ? key : "", kKeyBufferSize - 1);
    const SDBSearchResult found = waypoints.search(buffer, 0, 0);
    if (found.count < 1) return 0;
    unsigned char record[CPlanFix::kWaypointRecordSize] = {};
    if (!waypoints.getRecord(found.offsetAt(0), record, CPlanFix::kWaypointRecordSize)) return 0;
    position = makePosition(recordDouble(record, 55), recordDouble(record, 63), 0.0);
    return 1;
}

void splitAtsRoutes(const char* databaseName) {
    CDatabase routes(databaseName, 0, makeTag("atsr"), nullptr, 0);
    CDatabase waypoints("waypoint.dbd", "waykey.dbi", 0, makeTag("wypt"), nullptr, 0);
    if (!routes.isOpen() || routes.recordSize() != atsrecord::kSize) return;
    routes.rewind();
    const std::int32_t count = routes.recordCount();
    unsigned char record[atsrecord::kSize];
    // The lambda refers to `record` itself, so it stores the segment read last. The cell's
    // database is opened for one insertion and goes out of scope after it.
    auto insertInto = [&](int x, int y) {
        CDatabase cell(CDatabase::FromTemplate{}, atsCellFileName(x, y).text(), databaseName, 1, makeTag("atsr"),
                       "r+b");
        if (cell.isOpen()) cell.insertRecord(record, atsrecord::kSize, 0);
    };
    for (std::int32_t i = 0; i < count; ++i) {
        if (!routes.getRecord(CDatabase::kDataHeaderSize + i * atsrecord::kSize, record, atsrecord::kSize)) break;
        char first[atsrecord::kFixKeyLength + 1], second[atsrecord::kFixKeyLength + 1];
        fixKey(record, atsrecord::kFirstFix, first);
        fixKey(record, atsrecord::kSecondFix, second);
        SPosition a, b;
        // A segment can be filed only by the positions of its fixes, so one with an unknown fix is
        // passed over and the loop goes on.
        if (!waypoints.isOpen() || !findWaypointPosition(waypoints, first, a) ||
            !findWaypointPosition(waypoints, second, b))
            continue;
        const int ax = atsCellColumn(a), ay = atsCellRow(a);
        const int bx = atsCellColumn(b), by = atsCellRow(b);
        insertInto(ax, ay);
        // A segment that crosses a border is stored in both cells, so either graph contains it:
        // with ends at 22.4 and 22.6 degrees east, 80640 and 81360 give columns 0 and 1. The test
        // keeps a segment inside one cell from being stored twice.
        if (ax != bx || ay != by) insertInto(bx, by);
    }
}
