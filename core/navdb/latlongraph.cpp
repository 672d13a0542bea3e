/*
 * Keeps a graph of geographic points joined by edges, read from and written to tagged streams,
 * imported from shapefiles or copied from another graph. Nodes are held in key order so that
 * lookups can use binary search, and the creating methods go through those lookups to reuse a node
 * whose key is present. The graph owns its nodes and edges, while each node also lists the edges
 * that touch it, so linking and removal must keep both sides in step. After a load, a walk from
 * the first node marks what is connected to it.
 */
#include "core/navdb/latlongraph.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/terrain/shapefile.h"
#include "platform/paths.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

constexpr std::uint32_t kGraphListStep = 1000;
constexpr double kFeetPerNm = 6076.0;

CLatLonGraphNode* asNode(void* item) { return static_cast<CLatLonGraphNode*>(item); }

// The extension of a file name: the text from its first '.'.
const char* extensionOf(const char* name) {
    // A null name or one without a dot gives an empty string, which lets callers test the first
    // character without a null check.
    const char* dot = name ? std::strchr(name, '.') : nullptr;
    return dot ? dot : "";
}

void copyTag(char (&out)[5], const char* tag) {
    // Clearing all five bytes first guarantees a terminator after a four-character tag and zero
    // padding after a shorter one. A null tag leaves the result empty.
    std::memset(out, 0, sizeof out);
    if (tag) std::strncpy(out, tag, 4);
}

}  // namespace

int compareGraphKeys(const char* a, const char* b) {
    // A null key counts as an empty one, and the result is reduced to -1, 0 or 1.
    const int c = std::strcmp(a ? a : "", b ? b : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

float graphDistanceNm(const SPosition& a, const SPosition& b) {
    return static_cast<float>(greatCircleDistance(a, b) / kFeetPerNm);
}

// Sorting must use the same order as the binary search in findNodeIndex, so both go through
// compareGraphKeys.
int CLatLonGraphNodeFilter::compare(void* a, void* b) { return compareGraphKeys(asNode(a)->key.text(), asNode(b)->key.text()); }

CLatLonGraphNodeFilter& latLonGraphNodeFilter() {
    static CLatLonGraphNodeFilter shared;
    return shared;
}

// ---- node ----

CLatLonGraphNode::CLatLonGraphNode() = default;

int CLatLonGraphNode::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("llps")) {
        stream.readVectorFlag(position);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CLatLonGraphNode::writeBody(CStream& stream) {
    stream.writeTag("llps", "---- position ----");
    // The reserved field is zeroed in a copy, so saving does not alter the node.
    SPosition written = position;
    written.reserved = 0;
    stream.writeVectorFlag(written);
}

CLatLonGraphNode* CLatLonGraphNode::createBlank() const {
    auto* node = new (std::nothrow) CLatLonGraphNode;
    if (!node) GTFO_AT("core\\llgraph", 0, "No memory to clone node");
    return node;
}

CLatLonGraphNode* CLatLonGraphNode::clone() const {
    auto* node = new (std::nothrow) CLatLonGraphNode;
    if (!node) {
        GTFO_AT("core\\llgraph", 0, "No memory to clone node");
        return nullptr;
    }
    node->copyNodeFields(*this);
    return node;
}

// The edge list is left out on purpose of ownership: a copied node starts without links, and the
// graph that receives it builds its own.
void CLatLonGraphNode::copyNodeFields(const CLatLonGraphNode& other) {
    key = other.key;
    std::memcpy(classTag, other.classTag, sizeof classTag);
    position = other.position;
    visited = other.visited;
    reach = other.reach;
}

CLatLonGraphEdge* CLatLonGraphNode::detachEdgeTo(CLatLonGraphNode* other) {
    // List positions start at 1. The edge matches in either direction and leaves this node's list
    // only; the other end, the graph's list and the deletion remain the caller's task.
    for (std::uint32_t i = 1; i <= edges.count(); ++i) {
        CLatLonGraphEdge* e = edges.at(i);
        if ((e->nodeA == this && e->nodeB == other) || (e->nodeA == other && e->nodeB == this))
            return edges.removeAt(i);
    }
    return nullptr;
}

CLatLonGraphNode* CLatLonGraphNode::otherEnd(const CLatLonGraphEdge* edge) const {
    if (!edge) return nullptr;
    if (edge->nodeA == this) return edge->nodeB;
    if (edge->nodeB == this) return edge->nodeA;
    return nullptr;
}

void CLatLonGraphNode::setClassTag(const char* tag) { copyTag(classTag, tag); }
void CLatLonGraphNode::setClassTag(std::uint32_t code) { tagToString(code, classTag); }

// ---- edge ----

CLatLonGraphEdge::CLatLonGraphEdge() = default;

void CLatLonGraphEdge::readFinished() {
    // The length is derived from the positions, which needs both ends. An edge read without them,
    // as when a stream entry is skipped, is left as it is.
    if (nodeA && nodeB) length = graphDistanceNm(nodeA->position, nodeB->position);
}

CLatLonGraphEdge* CLatLonGraphEdge::clone() const {
    auto* edge = new (std::nothrow) CLatLonGraphEdge;
    if (!edge) {
        GTFO_AT("core\\llgraph", 0, "No memory to clone edge");
        return nullptr;
    }
    edge->copyEdgeFields(*this);
    return edge;
}

void CLatLonGraphEdge::copyEdgeFields(const CLatLonGraphEdge& other) {
    // These pointers still name nodes of the source's graph. addEdgeCopy replaces them through
    // linkEdge before the copy is used.
    nodeA = other.nodeA;
    nodeB = other.nodeB;
    std::memcpy(classTag, other.classTag, sizeof classTag);
    length = other.length;
    visited = other.visited;
    reach = other.reach;
}

void CLatLonGraphEdge::setClassTag(std::uint32_t code) { tagToString(code, classTag); }

// ---- graph ----

CLatLonGraph::CLatLonGraph() : nodes(kGraphListStep, true), edges(kGraphListStep, true) {
    nodes.array()->setGrowStep(kGraphListStep);
    edges.array()->setGrowStep(kGraphListStep);
    nodes.setFilter(&latLonGraphNodeFilter());
}

CLatLonGraph::~CLatLonGraph() { clear(); }

void CLatLonGraph::clear() {
    // The objects are deleted while the lists still hold their addresses; emptying the lists
    // afterwards leaves a graph that can be filled again.
    for (std::uint32_t i = 1; i <= edges.count(); ++i) delete edges.at(i);
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) delete nodes.at(i);
    edges.removeAll();
    nodes.removeAll();
}

void CLatLonGraph::readFinished() { nodes.setFilter(&latLonGraphNodeFilter()); }

// An edge finds its ends by key, so the nodes must come earlier in the stream. They are appended
// in stream order and the lookup is a binary search, so they must either arrive sorted by key or
// be followed by the sort tag before the first edge.
int CLatLonGraph::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("node"): {
            const std::uint32_t code = stream.readCode();
            CStreamableObject* made = gZylInstance ? gZylInstance->create(category::lnod, code) : nullptr;
            auto* node = dynamic_cast<CLatLonGraphNode*>(made);
            if (!node) {
                // A class nobody makes: its object is read past and dropped.
                delete made;
                // Reading into a scratch node moves the stream past the object's data, so the next
                // tag is read from the right place.
                CLatLonGraphNode scratch;
                scratch.readFrom(stream, 1);
                return kHandled;
            }
            node->setClassTag(code);
            node->readFrom(stream, 1);
            nodes.append(node);
            return kHandled;
        }
        case makeTag("edge"): {
            const std::uint32_t code = stream.readCode();
            StringSB keyA, keyB;
            stream.readString(keyA);
            stream.readString(keyB);
            char tag[5];
            tagToString(code, tag);
            // If the two nodes are already joined, this returns the existing edge, and the data
            // that follows is read into it instead of creating a second one.
            CLatLonGraphEdge* edge = connectByKeys(keyA.text(), keyB.text(), tag);
            if (!edge) {
                // Ends that are missing or one node: the edge's object is read past.
                CLatLonGraphEdge scratch;
                scratch.readFrom(stream, 0);
                return kHandled;
            }
            edge->setClassTag(code);
            edge->readFrom(stream, 1);
            return kHandled;
        }
        case makeTag("sort"):
            nodes.sort();
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CLatLonGraph::writeBody(CStream& stream) {
    // Nodes go out before edges because an edge is stored by the keys of its two ends, which
    // handleTag looks up on reading.
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) {
        CLatLonGraphNode* n = nodes.at(i);
        stream.writeTag("node", "");
        stream.writeCode(n->classTag);
        n->writeTo(stream, nullptr, nullptr);
    }
    for (std::uint32_t i = 1; i <= edges.count(); ++i) {
        CLatLonGraphEdge* e = edges.at(i);
        stream.writeTag("edge", "");
        stream.writeCode(e->classTag);
        stream.writeString(e->nodeA->key);
        stream.writeString(e->nodeB->key);
        e->writeTo(stream, nullptr, nullptr);
    }
}

// The stream mode a file name's extension asks for: -1 after a fatal report.
int CLatLonGraph::streamModeFor(const char* name, const char* text, const char* binary) {
    // The whole text from the first dot must match, so a name such as "a.b.llg" yields ".b.llg"
    // and is refused.
    const char* extension = extensionOf(name);
    if (!*extension) {
        GTFO_AT("core\\llgraph", 0, "file name needs extension");
        return -1;
    }
    if (std::strcmp(extension, text) == 0) return CStream::kTextMode;
    if (std::strcmp(extension, binary) == 0) return CStream::kBinaryMode;
    GTFO_AT("core\\llgraph", 0, "unrecognized extension");
    return -1;
}

void CLatLonGraph::save(const char* name) {
    const int mode = streamModeFor(name, ".att", ".atb");
    if (mode < 0) return;
    CFileStream stream("data", name, mode == CStream::kTextMode ? "wt" : "wb", "grph", 1, mode);
    if (!stream.isOpen()) {
        StringSB message("Could not save file .\\data\\<<1>>");
        message.fillText(name);
        GTFO_AT("core\\llgraph", 0, "%s", message.text());
        return;
    }
    writeTo(stream, nullptr, nullptr);
    stream.close();
}

void CLatLonGraph::load(const char* name) {
    const int mode = streamModeFor(name, ".llg", ".blg");
    if (mode < 0) return;
    // The name is checked before this point, so a bad extension leaves the current graph intact. A
    // file that cannot be opened leaves it empty.
    clear();
    CFileStream stream("data", name, mode == CStream::kTextMode ? "rt" : "rb", "grph", 1, mode);
    if (!stream.isOpen()) {
        StringSB message("Could not open file .\\data\\<<1>>");
        message.fillText(name);
        GTFO_AT("core\\llgraph", 0, "%s", message.text());
    } else {
        readFrom(stream, 1);
        stream.close();
    }
    finishLoad();
}

void CLatLonGraph::importShapefile(const char* path) {
    std::FILE* file = platform::openResolved(path, "rb");
    if (!file) {
        StringSB message("Can't open file <<1>>");
        message.fillText(path);
        GTFO_AT("core\\llgraph", 0, "%s", message.text());
        return;
    }
    SShapeHeader header;
    if (readShapeHeader(header, file)) {
        // Shapefile lengths count 16-bit words, hence the doubling, done in 64 bits so that it
        // cannot overflow. The stated file length includes the header, which has already been
        // read.
        std::int64_t remaining = 2 * static_cast<std::int64_t>(header.fileLength) - shapeHeaderSize();
        SShapeRecord record;
        while (remaining > 0) {
            SShapeRecordHeader recordHeader;
            if (!readRecordHeader(recordHeader, file)) break;
            const std::int64_t content = 2 * static_cast<std::int64_t>(recordHeader.contentLength);
            // A record too short for its own shape type ends the file.
            if (content < 4) break;
            const std::int32_t type = readInt32(file);
            if (type == kShapePolyLine) {
                if (!readPolygonContent(record, file, content - 4)) break;
                addPolyline(record);
                remaining -= kShapeRecordHeaderSize + polygonContentSize(record) + 4;
            } else {
                // Other shapes are skipped. With 100 bytes of content, four went to the type, so
                // 96 are passed over, and the count drops by 100 plus the record header.
                if (std::fseek(file, static_cast<long>(content - 4), SEEK_CUR) != 0) break;
                remaining -= content + kShapeRecordHeaderSize;
            }
        }
    }
    std::fclose(file);
}

void CLatLonGraph::addPolyline(const SShapeRecord& record) {
    // Points are keyed by their place, so a point shared by two lines is one node; the
    // segments are plain edges.
    auto place = [](const SShapePoint& point, CLatLonGraphNode& node) {
        // Shapefile points hold longitude in x and latitude in y, in degrees; the factor turns
        // them into arcseconds, so latitude 47.5 becomes 171000.
        node.position = makePosition(point.y * 3600.0, wrapLongitudeArcsecPositive(point.x * 3600.0), 0.0);
        char key[64];
        // Two decimals of an arcsecond, about one foot of latitude, decide whether points are the
        // same. Points that print alike share one node, which keeps the position of the first.
        std::snprintf(key, sizeof key, "%.2f,%.2f", node.position.latitude, node.position.longitude.value);
        node.key = key;
    };
    for (std::size_t i = 1; i < record.points.size(); ++i) {
        CLatLonGraphNode previous, current;
        place(record.points[i - 1], previous);
        place(record.points[i], current);
        CLatLonGraphNode* a = addNodeCopy(&previous);
        CLatLonGraphNode* b = addNodeCopy(&current);
        // A repeated point gives the same node twice and would make an edge from a node to itself,
        // which the walk in visitFrom reports as an error.
        if (!a || !b || a == b) continue;
        auto* edge = new (std::nothrow) CLatLonGraphEdge;
        if (!edge) {
            GTFO_AT("core\\llgraph", 0, "No memory for new edge");
            return;
        }
        linkEdge(edge, a, b);
        edge->length = graphDistanceNm(a->position, b->position);
    }
}

CLatLonGraph* CLatLonGraph::assign(const CLatLonGraph& other) {
    // Without this test, clear would destroy the source before it is copied.
    if (&other == this) return this;
    clear();
    // Copies are appended in the source's order, so a sorted source gives a sorted graph. The
    // nodes must be in place before the edges, whose ends are then found by key.
    for (std::uint32_t i = 1; i <= other.nodes.count(); ++i)
        if (CLatLonGraphNode* copy = other.nodes.at(i)->clone()) nodes.append(copy);
    for (std::uint32_t i = 1; i <= other.edges.count(); ++i) addEdgeCopy(other.edges.at(i));
    return this;
}

// Takes ownership of the node. The search gives a position counted from 0, or -1 for a place
// before the first node, while the list counts from 1. With keys a, c, e and a new d the index is
// 1, so d goes after position 2; a key below a goes after position 0, at the front.
void CLatLonGraph::insertNode(CLatLonGraphNode* node) {
    std::int32_t index = 0;
    findNodeIndex(node->key.text(), index);
    if (nodes.count() == 0)
        nodes.append(node);
    else
        nodes.insertAfter(static_cast<std::uint32_t>(index + 1), node);
}

CLatLonGraphNode* CLatLonGraph::addNodeCopy(const CLatLonGraphNode* node) {
    if (!node) return nullptr;
    std::int32_t index = 0;
    // An existing node wins: its position and class stay, and those of the given node are ignored.
    if (CLatLonGraphNode* found = findNodeIndex(node->key.text(), index)) return found;
    CLatLonGraphNode* copy = node->clone();
    if (!copy) return nullptr;
    insertNode(copy);
    return copy;
}

CLatLonGraphNode* CLatLonGraph::addNodeByKey(const char* key, const char* classTag) {
    std::int32_t index = 0;
    if (CLatLonGraphNode* found = findNodeIndex(key, index)) return found;
    CStreamableObject* made = gZylInstance ? gZylInstance->create(category::lnod, makeTag(classTag)) : nullptr;
    auto* node = dynamic_cast<CLatLonGraphNode*>(made);
    if (!node) {
        // The registry may return an object of another class, which the cast rejects. It is still
        // owned here and must be deleted.
        delete made;
        GTFO_AT("core\\llgraph", 0, "No memory to create node");
        return nullptr;
    }
    // The key must be set before insertion, because insertNode uses it to find the place.
    node->key = key ? key : "";
    insertNode(node);
    return node;
}

CLatLonGraphNode* CLatLonGraph::findNodeIndex(const char* key, std::int32_t& index) const {
    std::uint32_t lo = 0, hi = nodes.count();
    while (lo < hi) {
        // Rounding up keeps mid at 1 or more, a valid position, and makes the range shrink even
        // when lo is set to mid. With two candidates left, rounding down could repeat the same
        // step for ever.
        const std::uint32_t mid = (lo + hi + 1) / 2;
        const int c = compareGraphKeys(nodes.at(mid)->key.text(), key);
        if (c == 0) {
            index = static_cast<std::int32_t>(mid) - 1;
            return nodes.at(mid);
        }
        if (c > 0)
            hi = mid - 1;
        else
            lo = mid;
    }
    // On a miss, lo is the last position whose key is smaller, or 0 if there is none. The index is
    // therefore the node to insert after, or -1.
    index = static_cast<std::int32_t>(lo) - 1;
    return nullptr;
}

CLatLonGraphNode* CLatLonGraph::findNode(const char* key) const {
    std::int32_t index = 0;
    return findNodeIndex(key, index);
}

CLatLonGraphEdge* CLatLonGraph::createEdge(const char* classTag) {
    CStreamableObject* made = gZylInstance ? gZylInstance->create(category::ledg, makeTag(classTag)) : nullptr;
    auto* edge = dynamic_cast<CLatLonGraphEdge*>(made);
    if (!edge) {
        delete made;
        GTFO_AT("core\\llgraph", 0, "No memory for new edge");
        return nullptr;
    }
    return edge;
}

// An edge sits in three lists, the graph's and those of both ends. Whoever deletes one must take
// it out of all three, as removeNode does.
void CLatLonGraph::linkEdge(CLatLonGraphEdge* edge, CLatLonGraphNode* a, CLatLonGraphNode* b) {
    edges.append(edge);
    edge->nodeA = a;
    edge->nodeB = b;
    a->edges.append(edge);
    b->edges.append(edge);
}

CLatLonGraphEdge* CLatLonGraph::edgeBetween(const CLatLonGraphNode* a, const CLatLonGraphNode* b) {
    for (std::uint32_t i = 1; i <= a->edges.count(); ++i) {
        CLatLonGraphEdge* e = a->edges.at(i);
        if (a->otherEnd(e) == b) return e;
    }
    return nullptr;
}

CLatLonGraphEdge* CLatLonGraph::connect(const CLatLonGraphNode* nodeA, const CLatLonGraphNode* nodeB,
                                        const char* classTag) {
    // Missing ends are added as copies, so the given nodes may belong to another graph. No search
    // is made for an existing edge, and a second call with the same ends adds a parallel one.
    CLatLonGraphNode* a = addNodeCopy(nodeA);
    CLatLonGraphNode* b = addNodeCopy(nodeB);
    if (!a || !b || a == b) return nullptr;
    CLatLonGraphEdge* edge = createEdge(classTag);
    if (!edge) return nullptr;
    linkEdge(edge, a, b);
    edge->length = graphDistanceNm(a->position, b->position);
    return edge;
}

CLatLonGraphEdge* CLatLonGraph::addEdgeCopy(const CLatLonGraphEdge* edge) {
    if (!edge) return nullptr;
    CLatLonGraphNode* a = addNodeCopy(edge->nodeA);
    CLatLonGraphNode* b = addNodeCopy(edge->nodeB);
    if (!a || !b || a == b) return nullptr;
    // Parallel edges of a source collapse here into the first one copied, whichever direction they
    // run.
    if (CLatLonGraphEdge* existing = edgeBetween(a, b)) return existing;
    CLatLonGraphEdge* copy = edge->clone();
    if (!copy) return nullptr;
    linkEdge(copy, a, b);
    return copy;
}

CLatLonGraphEdge* CLatLonGraph::connectByKeys(const char* keyA, const char* keyB, const char* classTag) {
    // The ends are looked up and not created, so an unknown key gives null. The length is not set
    // here; after a load, finishLoad computes it for the whole graph.
    CLatLonGraphNode* a = findNode(keyA);
    CLatLonGraphNode* b = findNode(keyB);
    if (!a || !b || a == b) return nullptr;
    if (CLatLonGraphEdge* existing = edgeBetween(a, b)) return existing;
    CLatLonGraphEdge* edge = createEdge(classTag);
    if (!edge) return nullptr;
    linkEdge(edge, a, b);
    return edge;
}

void CLatLonGraph::clearNodeMarks() {
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) nodes.at(i)->visited = 0;
}

void CLatLonGraph::clearEdgeMarks() {
    for (std::uint32_t i = 1; i <= edges.count(); ++i) edges.at(i)->visited = 0;
}

void CLatLonGraph::finishLoad() {
    // Marks left from earlier would stop the walk at once, so both kinds are cleared first.
    clearNodeMarks();
    clearEdgeMarks();
    if (nodes.count() > 0) visitFrom(nodes.at(1), nullptr);
    for (std::uint32_t i = 1; i <= edges.count(); ++i) {
        CLatLonGraphEdge* e = edges.at(i);
        // A reach of 2 means connected to the first node, 1 means not. With edges A-B and C-D and
        // A first, A, B and their edge get 2, and C, D and theirs get 1.
        e->reach = e->visited ? 2 : 1;
        e->length = e->nodeA->position.equals(e->nodeB->position)
                        ? 0.0f
                        : graphDistanceNm(e->nodeA->position, e->nodeB->position);
    }
    for (std::uint32_t i = 1; i <= nodes.count(); ++i) {
        CLatLonGraphNode* n = nodes.at(i);
        n->reach = n->visited ? 2 : 1;
    }
}

void CLatLonGraph::visitFrom(CLatLonGraphNode* node, CLatLonGraphEdge* via) {
    if (!node) return;
    // The edge is marked even if its node was visited before, so an edge that closes a loop counts
    // as reached.
    if (via) via->visited = 1;
    if (node->visited) return;
    // One frame per node on the current path: its next edge position and its edge count
    // when it was reached. A long chain needs no deeper call stack.
    struct Frame {
        CLatLonGraphNode* node;
        std::uint32_t next;
        std::uint32_t count;
    };
    std::vector<Frame> stack;
    node->visited = 1;
    stack.push_back({node, 1, node->edges.count()});
    while (!stack.empty()) {
        // The frame is fetched anew on each turn because push_back may move the vector's contents.
        // Nothing below may use this reference after the push.
        Frame& top = stack.back();
        if (top.next > top.count) {
            stack.pop_back();
            continue;
        }
        CLatLonGraphNode* here = top.node;
        CLatLonGraphEdge* e = here->edges.at(top.next++);
        if (!e || e->visited) continue;
        CLatLonGraphNode* other = nullptr;
        if (e->nodeA == here && e->nodeB != here)
            other = e->nodeB;
        else if (e->nodeB == here && e->nodeA != here)
            other = e->nodeA;
        // The node's list holds an edge that does not lead from it to a different node. It is
        // reported and skipped, and the walk goes on with the next one.
        if (!other) {
            GTFO_AT("core\\llgraph", 0, "bad adjacency list");
            continue;
        }
        // Marking comes before the test of the far node. In a triangle the third edge leads to a
        // visited node, yet it must be marked to get the right reach.
        e->visited = 1;
        if (other->visited) continue;
        other->visited = 1;
        stack.push_back({other, 1, other->edges.count()});
    }
}

void CLatLonGraph::removeNode(CLatLonGraphNode* node) {
    if (!node) return;
    // A position of 0 means the node is not in this graph, and nothing is touched. The position
    // stays valid until the end because the loop removes edges only.
    const std::uint32_t at = nodes.findIndex(node);
    if (!at) return;
    while (node->edges.count() > 0) {
        CLatLonGraphEdge* e = node->edges.at(1);
        CLatLonGraphNode* a = e->nodeA;
        CLatLonGraphNode* b = e->nodeB;
        CLatLonGraphEdge* s = b->detachEdgeTo(a);
        // Parallel edges are taken off one pair at a time. linkEdge appends to both ends in the
        // same order, so the first match on each side should be the same edge.
        while (s) {
            CLatLonGraphEdge* t = a->detachEdgeTo(b);
            if (t != s) {
                GTFO_AT("core\\llgraph", 0, "Graph seriously messed up");
                // Should the program go on, a's list keeps the other edge and loses this one.
                if (t) a->edges.append(t);
                a->edges.remove(s);
            }
            edges.remove(s);
            delete s;
            s = b->detachEdgeTo(a);
        }
        // An edge whose far end does not list it: it still leaves this node.
        if (node->edges.count() > 0 && node->edges.at(1) == e) {
            node->edges.removeAt(1);
            (a == node ? b : a)->edges.remove(e);
            edges.remove(e);
            delete e;
        }
    }
    nodes.removeAt(at);
    delete node;
}
