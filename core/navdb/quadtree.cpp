/*
 * Turns a tree of nested rectangles into a tagged stream and back, and finds the leaf for a point.
 * Reading is driven by tags: a child tag makes a node that reads itself, so the recursion follows
 * the nesting in the stream, and writing descends the same way. The search needs no recursion: it
 * walks down from the root, choosing a quarter at each parent.
 */
#include "core/navdb/quadtree.h"

#include <algorithm>
#include <cstring>

#include "core/base/stream.h"
#include "core/terrain/complexpolygon.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/ownedfile.h"

namespace {

// Only the first four characters count; whatever follows them in the tag text is ignored.
bool quadTagIs(const char* tagText, const char* four) { return std::strncmp(tagText, four, 4) == 0; }

}  // namespace

CQuadTreeIndexNode::~CQuadTreeIndexNode() = default;

// Makes a child one level deeper and lets it read itself. The root has depth 0 and the limit is
// 64, so a chain holds at most 65 nodes.
bool CQuadTreeIndexNode::readChild(std::unique_ptr<CQuadTreeIndexNode>& child, CStream& stream) {
    if (depth + 1 > kMaxDepth) {
        // The skipped object must still be consumed, or its inner tags would be taken for tags of
        // this node.
        stream.skipObject();
        child.reset();
        return true;
    }
    child = std::make_unique<CQuadTreeIndexNode>(depth + 1);
    child->readFrom(stream, 1);
    return true;
}

// Each branch must consume exactly what belongs to its tag, since the next tag is read from where
// it stops. Fields whose tags are absent keep their defaults, so a node with neither "leaf" nor
// "prnt" counts as a leaf.
int CQuadTreeIndexNode::handleTag(const char* tagText, CStream& stream) {
    if (quadTagIs(tagText, "regn")) {
        stream.readDouble(region.x0);
        stream.readDouble(region.y0);
        stream.readDouble(region.x1);
        stream.readDouble(region.y1);
    } else if (quadTagIs(tagText, "leaf")) {
        leaf = 1;
    } else if (quadTagIs(tagText, "prnt")) {
        leaf = 0;
    } else if (quadTagIs(tagText, "nodn")) {
        stream.readInt(nodeNumber);
    } else if (quadTagIs(tagText, "rndx")) {
        std::int32_t count = 0;
        stream.readInt(count);
        // Each number takes at least a byte of what is left: a damaged count sizes nothing.
        const std::uint32_t length = stream.getLength(), at = stream.tell();
        // With 10 bytes left a count of 11 becomes 0. The comparison of length and position comes
        // first because the unsigned difference would wrap if the position lay beyond the end.
        if (count < 0 || static_cast<std::uint32_t>(count) > (length > at ? length - at : 0)) count = 0;
        recordList.assign(static_cast<std::size_t>(count), 0);
        for (std::int32_t& r : recordList) stream.readInt(r);
        recordCount = count;
    } else if (quadTagIs(tagText, "shap")) {
        shapes = std::make_unique<CComplexPolygonSet>();
        shapes->readFrom(stream, 1);
    } else if (quadTagIs(tagText, "ll__")) {
        readChild(lowerLeft, stream);
    } else if (quadTagIs(tagText, "lr__")) {
        readChild(lowerRight, stream);
    } else if (quadTagIs(tagText, "ur__")) {
        readChild(upperRight, stream);
    } else if (quadTagIs(tagText, "ul__")) {
        readChild(upperLeft, stream);
    } else {
        return CStreamableObject::handleTag(tagText, stream);
    }
    return kHandled;
}

// A leaf ends at its own data; only a parent goes on to its children.
void CQuadTreeIndexNode::writeBody(CStream& stream) {
    stream.writeTag("regn", "---- region ----");
    stream.writeDouble(region.x0);
    stream.writeDouble(region.y0);
    stream.writeDouble(region.x1);
    stream.writeDouble(region.y1);
    if (leaf) {
        stream.writeTag("leaf", "---- leaf node ----");
        stream.writeTag("nodn", "---- node number ----");
        stream.writeInt(nodeNumber);
        if (shapes) {
            // The stream's caller selects the form. The record list is made from the polygons in
            // shapes, not from recordList, so a leaf needs its shapes to be written with records.
            if (stream.callerIs("ndex")) {
                stream.writeTag("rndx", "---- record index list ----");
                stream.writeInt(shapes->polygonCount());
                for (int i = 0; i < shapes->polygonCount(); ++i) stream.writeInt(shapes->polygonAt(i)->recordIndex());
            } else {
                stream.writeTag("shap", "---- shapes ----");
                shapes->writeTo(stream, nullptr, nullptr);
            }
        }
        return;
    }
    stream.writeTag("prnt", "---- parent node ----");
    const std::pair<const char*, const CQuadTreeIndexNode*> children[] = {
        {"ll__", lowerLeft.get()}, {"lr__", lowerRight.get()}, {"ur__", upperRight.get()}, {"ul__", upperLeft.get()}};
    for (const auto& [tag, child] : children) {
        // A missing quarter leaves no tag and therefore reads back as null.
        if (!child) continue;
        stream.writeTag(tag, "---- child node ----");
        const_cast<CQuadTreeIndexNode*>(child)->writeTo(stream, nullptr, nullptr);
    }
}

CQuadTreeIndex::~CQuadTreeIndex() = default;

int CQuadTreeIndex::handleTag(const char* tagText, CStream& stream) {
    if (!quadTagIs(tagText, "root")) return CStreamableObject::handleTag(tagText, stream);
    root = std::make_unique<CQuadTreeIndexNode>();
    root->readFrom(stream, 1);
    return kHandled;
}

void CQuadTreeIndex::writeBody(CStream& stream) {
    if (!root) return;
    stream.writeTag("root", "---- root node ----");
    root->writeTo(stream, nullptr, nullptr);
}

void CQuadTreeIndex::load(const char* fileName) {
    OwnedFile file(openFileInFolder("database", fileName, "rb"));
    if (!file) {
        GTFO_AT("core\\quadindx", 592, "Could not load file database\\%s", fileName);
        return;
    }
    // Declared after file, so the stream is destroyed before the owner of the handle it uses.
    CFileStream stream(file.get(), "indx", 1, CStream::kBinaryMode);
    readFrom(stream, 1);
}

// Compares the point with the centre of each parent's region and never with its edges, so a point
// outside the root also ends in some quarter.
void CQuadTreeIndex::findLeaf(double x, double y, std::int32_t& nodeNumber, std::int32_t* records,
                              std::int32_t& count, std::int32_t maximum) const {
    const CQuadTreeIndexNode* node = root.get();
    while (node && !node->leaf) {
        const double mx = (node->region.x0 + node->region.x1) / 2;
        const double my = (node->region.y0 + node->region.y1) / 2;
        // In a region from (0,0) to (10,10), the point (5,5) goes lower left and (5.001,5) lower
        // right.
        if (y <= my)
            node = x <= mx ? node->lowerLeft.get() : node->lowerRight.get();
        else
            node = x <= mx ? node->upperLeft.get() : node->upperRight.get();
    }
    if (!node) {
        count = 0;
        return;
    }
    // 60 records and a maximum of 50 copy 50; a negative maximum copies none. The list's size is
    // the last bound.
    const std::int32_t copied = std::clamp(std::min(node->recordCount, maximum), 0,
                                           static_cast<std::int32_t>(node->recordList.size()));
    std::copy_n(node->recordList.begin(), copied, records);
    nodeNumber = node->nodeNumber;
    // This can exceed the number copied, so callers must limit their loops by their own maximum.
    count = node->recordCount;
}
