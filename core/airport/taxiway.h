// The taxiway network of one airport: nodes in feet from a geographic origin joined by
// straight pavement strips. Read from "data\<name>.gph" (text) or ".bgr" (binary); answers the
// nearest source or sink node and taxi paths between two points.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CTaxiwayNode;
class CTaxiwayEdge;

// The lists only refer to their items: the graph owns its nodes and edges.
class CTaxiwayNodeList : public DSTypedList<CTaxiwayNode> {
public:
    CTaxiwayNodeList() : DSTypedList(true) {}
};
class CTaxiwayEdgeList : public DSTypedList<CTaxiwayEdge> {
public:
    CTaxiwayEdgeList() : DSTypedList(true) {}
};
class CTaxiwayNodeIter : public DSTypedIter<CTaxiwayNode> {
    using DSTypedIter::DSTypedIter;
};
class CTaxiwayEdgeIter : public DSTypedIter<CTaxiwayEdge> {
    using DSTypedIter::DSTypedIter;
};

// Planar helpers over x (east) and z (north); y is ignored.
// Where p->q shifted sideways by halfWidth1 meets q->r shifted to the same side by halfWidth2.
SVector offsetCorner(const SVector& p, const SVector& q, const SVector& r, double halfWidth1, double halfWidth2);
// True when the point's foot lies within -0.01..1.01 of a->b; the perpendicular distance.
bool pointToSegmentDistance(const SVector& a, const SVector& b, const SVector& point, double& distance);

class CTaxiwayNode : public CStreamableObject {
public:
    enum Flow { kPlain = 0, kSource = 1, kSink = 2 };

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // Edges from the third on ordered by the turn from the first edge's far end.
    void sortEdgesByAngle();

    SVector location;
    std::int32_t visited = 0;
    std::int32_t state = 0;
    std::int32_t flow = kPlain;
    CTaxiwayEdgeList edges;
};

class CTaxiwayEdge : public CStreamableObject {
public:
    CTaxiwayEdge() = default;
    CTaxiwayEdge(CTaxiwayNode* a, CTaxiwayNode* b) : nodeA(a), nodeB(b) {}

    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    bool distanceToPoint(const SVector& point, double& distance) const;
    CTaxiwayNode* otherEnd(const CTaxiwayNode* node) const { return node == nodeA ? nodeB : nodeA; }

    CTaxiwayNode* nodeA = nullptr;
    CTaxiwayNode* nodeB = nullptr;
    float length = 0.0f;
    float width = 0.0f;
    std::int32_t type = 0;
    std::int32_t visited = 0;
    bool noPolygon = false;
    std::int32_t state = 0;
};

struct STaxiwayWaypoint {
    SVector location;
    CTaxiwayNode* node = nullptr;
    std::int32_t reserved = 0;
};

// The caller owns the points handed over in this list.
using CTaxiwayWaypointList = DSTypedList<STaxiwayWaypoint>;
using CTaxiwayWaypointIter = DSTypedIter<STaxiwayWaypoint>;

class CTaxiwayGraph : public CStreamableObject {
public:
    CTaxiwayGraph() = default;
    CTaxiwayGraph(const CTaxiwayGraph&) = delete;
    CTaxiwayGraph& operator=(const CTaxiwayGraph&) = delete;
    ~CTaxiwayGraph() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // The extension picks the form: ".gph" text, ".bgr" binary, in the folder "data".
    virtual void save(const char* fileName);
    virtual void load(const char* fileName);

    // Reads a graph from a stream already open (as load does after opening the file).
    void loadFrom(CStream& stream);

    CTaxiwayEdge* connect(CTaxiwayNode* a, CTaxiwayNode* b, float width, std::int32_t type);
    CTaxiwayNode* nearestSource(const SPosition& position) const;
    CTaxiwayNode* nearestSink(const SPosition& position) const;
    CTaxiwayNode* nearestSourceToVector(const SVector& vector) const;
    int findTaxiPath(const SPosition& from, const SPosition& to, double heading, CTaxiwayWaypointList& points,
                     float& length);
    int findTaxiPathLocal(const SVector& from, const SVector& to, double heading, CTaxiwayWaypointList& points,
                          float& length);
    // The nodes from end back to start; length is the plain sum of the edges' lengths.
    int shortestPath(CTaxiwayNode* start, CTaxiwayNode* end, CTaxiwayNodeList& path, float& length);
    void clear();

    void finishLoad();
    void checkCorners();

    StringSB name;
    CTaxiwayNodeList nodes;
    CTaxiwayEdgeList edges;
    SPosition origin;

private:
    CTaxiwayNode* nearestWithFlow(const SVector& vector, std::int32_t flow) const;
    CTaxiwayNode* nearestNode(const SVector& vector) const;
    void visitFrom(CTaxiwayNode* first);
};
