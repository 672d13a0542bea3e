// An undirected graph of named points on the earth, the base of the flight planner's route
// graphs. Nodes are kept in ascending key order (byte-wise) and found by binary search; nodes
// and edges of derived classes are made through the class registry from their class tags
// (families `lnod` and `ledg`). The graph streams itself as one tagged object and marks which
// nodes and edges are connected to its first node.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CLatLonGraphNode;
class CLatLonGraphEdge;
struct SShapeRecord;

class CLatLonGraphNodeList : public DSTypedList<CLatLonGraphNode> {
public:
    CLatLonGraphNodeList() : DSTypedList(true) {}
    CLatLonGraphNodeList(std::uint32_t capacity, bool referencesOnly) : DSTypedList(capacity, referencesOnly) {}
};
class CLatLonGraphEdgeList : public DSTypedList<CLatLonGraphEdge> {
public:
    CLatLonGraphEdgeList() : DSTypedList(true) {}
    CLatLonGraphEdgeList(std::uint32_t capacity, bool referencesOnly) : DSTypedList(capacity, referencesOnly) {}
};
class CLatLonGraphNodeIter : public DSTypedIter<CLatLonGraphNode> {
public:
    using DSTypedIter::DSTypedIter;
};
class CLatLonGraphEdgeIter : public DSTypedIter<CLatLonGraphEdge> {
public:
    using DSTypedIter::DSTypedIter;
};

// Orders two nodes by their keys, byte by byte; a key that begins another sorts first.
class CLatLonGraphNodeFilter : public DSFilter {
public:
    int compare(void* a, void* b) override;
};
CLatLonGraphNodeFilter& latLonGraphNodeFilter();

// Byte-wise comparison of two keys: -1, 0 or 1.
int compareGraphKeys(const char* a, const char* b);
// Great-circle distance in nautical miles (feet / 6076).
float graphDistanceNm(const SPosition& a, const SPosition& b);

class CLatLonGraphNode : public CStreamableObject {
public:
    CLatLonGraphNode();
    CLatLonGraphNode(const CLatLonGraphNode&) = delete;
    CLatLonGraphNode& operator=(const CLatLonGraphNode&) = delete;
    ~CLatLonGraphNode() override = default;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CLatLonGraphNode* createBlank() const;
    // Every field but the edge list: the copy starts with no edges.
    virtual CLatLonGraphNode* clone() const;

    // Takes the first edge joining this node and other out of this node's list (only).
    CLatLonGraphEdge* detachEdgeTo(CLatLonGraphNode* other);
    CLatLonGraphNode* otherEnd(const CLatLonGraphEdge* edge) const;
    void setClassTag(const char* tag);
    void setClassTag(std::uint32_t code);

    CLatLonGraphEdgeList edges;
    StringSB key;
    char classTag[5] = {'l', 'n', 'o', 'd', 0};
    SPosition position;
    std::int32_t visited = 0;
    std::int32_t reach = 0;

protected:
    void copyNodeFields(const CLatLonGraphNode& other);
};

class CLatLonGraphEdge : public CStreamableObject {
public:
    CLatLonGraphEdge();
    CLatLonGraphEdge(const CLatLonGraphEdge&) = delete;
    CLatLonGraphEdge& operator=(const CLatLonGraphEdge&) = delete;
    ~CLatLonGraphEdge() override = default;

    // The length from the two ends' positions.
    void readFinished() override;
    virtual CLatLonGraphEdge* clone() const;

    void setClassTag(std::uint32_t code);

    CLatLonGraphNode* nodeA = nullptr;
    CLatLonGraphNode* nodeB = nullptr;
    char classTag[5] = {'l', 'e', 'd', 'g', 0};
    float length = 0.0f;
    std::int32_t visited = 0;
    std::int32_t reach = 0;

protected:
    void copyEdgeFields(const CLatLonGraphEdge& other);
};

class CLatLonGraph : public CStreamableObject {
public:
    CLatLonGraph();
    CLatLonGraph(const CLatLonGraph&) = delete;
    CLatLonGraph& operator=(const CLatLonGraph&) = delete;
    ~CLatLonGraph() override;

    // Puts the shared by-key filter back as the node list's ordering.
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Under "data": ".att" text, ".atb" binary; the extension runs from the first '.'.
    virtual void save(const char* name);
    // Under "data": ".llg" text, ".blg" binary; then finishLoad.
    virtual void load(const char* name);
    // An ESRI shapefile of polylines, by path (not under "data").
    virtual void importShapefile(const char* path);
    virtual void addPolyline(const SShapeRecord& record);
    virtual CLatLonGraph* assign(const CLatLonGraph& other);
    virtual CLatLonGraphNode* addNodeCopy(const CLatLonGraphNode* node);
    virtual CLatLonGraphNode* addNodeByKey(const char* key, const char* classTag);
    // Binary search over the 1-based positions: `index` is one less than the position after
    // which a missing key belongs (found: one less than the node's position).
    virtual CLatLonGraphNode* findNodeIndex(const char* key, std::int32_t& index) const;
    virtual CLatLonGraphNode* findNode(const char* key) const;
    // A new edge every call (parallel edges are allowed); null when both ends are one node.
    virtual CLatLonGraphEdge* connect(const CLatLonGraphNode* nodeA, const CLatLonGraphNode* nodeB,
                                      const char* classTag);
    virtual CLatLonGraphEdge* addEdgeCopy(const CLatLonGraphEdge* edge);
    // Only between nodes already there; an existing edge between them is returned.
    virtual CLatLonGraphEdge* connectByKeys(const char* keyA, const char* keyB, const char* classTag);

    void clear();
    void finishLoad();
    // Marks every node and edge reached from the node (depth first, without recursion).
    void visitFrom(CLatLonGraphNode* node, CLatLonGraphEdge* via);
    void removeNode(CLatLonGraphNode* node);
    void clearNodeMarks();
    void clearEdgeMarks();

    CLatLonGraphNodeList nodes;
    CLatLonGraphEdgeList edges;

protected:
    // Inserts a node the graph now owns where its key belongs.
    void insertNode(CLatLonGraphNode* node);
    // Appends the edge and links it to both ends.
    void linkEdge(CLatLonGraphEdge* edge, CLatLonGraphNode* a, CLatLonGraphNode* b);
    static CLatLonGraphEdge* edgeBetween(const CLatLonGraphNode* a, const CLatLonGraphNode* b);
    static CLatLonGraphEdge* createEdge(const char* classTag);
    // The stream mode of the name's extension (text or binary), or -1 after the fatal report.
    static int streamModeFor(const char* name, const char* text, const char* binary);
};
