// Route graphs over the airway network: fixes, airports and airway segments as a lat/lon
// graph, the 22.5-degree airway cells with their files "ats%02d%02d.dbd", the building of one
// cell's graph and the walk that orders a chain-shaped route from its start.
#pragma once
#include <cstdint>

#include "core/navdb/latlongraph.h"

class CDatabase;
class CPlanWaypoint;
class CPlanEdge;

// What the route finder's progress display draws on.
class CRouteProgressView {
public:
    virtual ~CRouteProgressView() = default;
    virtual bool isInView(const SPosition& position) = 0;
    virtual void recentre(const SPosition& position) = 0;
    virtual void clear() = 0;
    // Cuts the segment to the view; false when nothing of it is visible.
    virtual bool clip(const SPosition& from, const SPosition& to, SPosition& clippedFrom, SPosition& clippedTo) = 0;
    virtual void drawSegment(const SPosition& from, const SPosition& to, int colour) = 0;
    virtual void present() = 0;
};

class CPlanWaypointList : public DSTypedList<CPlanWaypoint> {
public:
    CPlanWaypointList() : DSTypedList(true) {}
};
class CPlanEdgeList : public DSTypedList<CPlanEdge> {
public:
    CPlanEdgeList() : DSTypedList(true) {}
};
class CPlanWaypointIter : public DSTypedIter<CPlanWaypoint> {
public:
    using DSTypedIter::DSTypedIter;
};
class CPlanEdgeIter : public DSTypedIter<CPlanEdge> {
public:
    using DSTypedIter::DSTypedIter;
};

class CPlanWaypoint : public CLatLonGraphNode {
public:
    CPlanWaypoint();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CLatLonGraphNode* clone() const override;
    // Reads the node's database record; a plain waypoint has none.
    virtual void resolve() {}

    StringSB name;
    float cost = 0.0f;
    std::int32_t closed = 0;
    float distance = 0.0f;

protected:
    void copyWaypointFields(const CPlanWaypoint& other);
};

class CPlanAirport : public CPlanWaypoint {
public:
    static constexpr int kAirportRecordSize = 260;
    static constexpr int kRunwayRecordSize = 271;

    CPlanAirport();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CLatLonGraphNode* clone() const override;
    void resolve() override;
    void resolveAirport();
    void resolveRunway();

    StringSB runwayKey;
    unsigned char airportRecord[kAirportRecordSize] = {};
    unsigned char runwayRecord[kRunwayRecordSize] = {};
};

class CPlanFix : public CPlanWaypoint {
public:
    static constexpr int kWaypointRecordSize = 105;

    CPlanFix();

    CLatLonGraphNode* clone() const override;
    void resolve() override;
    void resolveFix();

    unsigned char waypointRecord[kWaypointRecordSize] = {};
};

class CPlanEdge : public CLatLonGraphEdge {
public:
    CPlanEdge();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CLatLonGraphEdge* clone() const override;

    std::int32_t altitude = 0;
    std::int32_t minimumAltitude = 0;
    std::int32_t maximumAltitude = 0;
    float course = -1.0f;
    float reverseCourse = -1.0f;
};

// Orders two plan waypoints by their `distance`.
class CNodeDistanceFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};

// The text of the last 'strt' tag any route read: one for the whole run.
StringSB& flightRouteStartKey();

class CFlightRoute : public CLatLonGraph {
public:
    CFlightRoute();
    ~CFlightRoute() override;

    // Finds the start node by the shared start key and builds the path.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // The graph's load; the path, which refers to the nodes it replaces, is forgotten first.
    void load(const char* name) override;
    CLatLonGraph* assign(const CLatLonGraph& other) override;
    // The first node added becomes the start node.
    CLatLonGraphNode* addNodeCopy(const CLatLonGraphNode* node) override;
    virtual void clearRoute();
    virtual void resetPath();

    // The graph of one airway database file.
    void loadAtsRoutes(const char* fileName);
    void loadCell(int x, int y);
    // Orders a simple chain from the start node into the path lists and resolves every node.
    // False, with an empty path, when the route is not such a chain.
    bool buildPath();
    void drawEdges(CRouteProgressView& view, int colour) const;

    CPlanWaypoint* startNode = nullptr;
    CPlanWaypoint* endNode = nullptr;
    CPlanWaypointList pathNodes;
    CPlanEdgeList pathEdges;
    std::int32_t cellX = -1;
    std::int32_t cellY = -1;

private:
    void forgetPath();
};

// The airway cell of a position: 81,000 arc-seconds square, rows from the south pole.
int atsCellColumn(const SPosition& position);
int atsCellRow(const SPosition& position);
// "ats%02d%02d.dbd"
StringSB atsCellFileName(int x, int y);
// Through the open 'waykey' index of the waypoint database: 1 with the first record's place.
int findWaypointPosition(CDatabase& waypoints, const char* key, SPosition& position);
// Distributes an ATS route database into the cell files of its segments' fixes.
void splitAtsRoutes(const char* databaseName);

// The ATS route record.
namespace atsrecord {
constexpr int kSize = 111;
constexpr int kFirstFix = 31;
constexpr int kSecondFix = 55;
constexpr int kFixKeyLength = 24;
constexpr int kCourse = 95;
constexpr int kLowestAltitude = 103;
constexpr int kHighestAltitude = 107;
}  // namespace atsrecord
