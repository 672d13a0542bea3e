/*
 * Reads a BSP model from a tagged stream, checks it, and draws its polygons back to front. The
 * model's tags fill two flat tables and a tree of nodes, and each node's own tags fill its plane,
 * children and polygon stream. Once the tags end, readFinished drops whatever the tables do not
 * back and measures the box, so the later walks over the records can trust their sizes and vertex
 * indices. Drawing transforms the whole vertex table first, then orders the nodes by the eye's
 * side of each plane and draws their streams in that order.
 */
#include "core/models/bspmodel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "engine/fixmatrix.h"
#include "engine/layer3d.h"
#include "engine/mrgl.h"
#include "engine/polyclip.h"
#include "engine/polyscan.h"
#include "engine/vertexlight.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// The texture record is the one kind without corners: 24 bytes, with its name in the last 16, from
// byte 8 on.
constexpr std::int32_t kTextureRecord = 13;
constexpr std::int64_t kTextureRecordBytes = 24;
constexpr std::int64_t kPolygonHeadBytes = 24;
constexpr int kTextureNameByte = 8;
constexpr int kTextureNameBytes = 16;
// Two digits, a colon, eight hex digits and two spaces make 13 characters, so one level of the
// dump is 13 columns wide.
constexpr int kDumpColumn = 13;  // "%02d:%08x  "

// The record kinds a node may hold besides the texture record. readPolygons refuses any other
// before asking mrglRecordSize for its length.
bool isBspPolygonRecord(std::int32_t op) {
    switch (op) {
        case 14:
        case 17:
        case 24:
        case 30:
        case 34:
        case 41:
        case 51:
        case 52:
        case 56:
        case 62:
            return true;
        default:
            return false;
    }
}

// Words read as bytes into place, taken as the file's little-endian order.
void bspWordsFromFile(std::vector<std::int32_t>& words) {
    // Building each word from its bytes gives the same value on a host of either byte order. For
    // example, the bytes 01 02 00 00 become 0x0201.
    for (std::int32_t& w : words) {
        unsigned char b[4];
        std::memcpy(b, &w, 4);
        w = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                      static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    }
}

std::int64_t bspBytesLeft(CStream& stream) {
    const std::uint32_t length = stream.getLength(), at = stream.tell();
    // The subtraction is unsigned, so a position past the end must give 0 here instead of wrapping
    // round to a huge count.
    return at < length ? static_cast<std::int64_t>(length - at) : 0;
}

// Visits every record of a checked stream up to its end word.
template <class Visit>
void forEachBspRecord(const std::vector<std::int32_t>& stream, Visit visit) {
    // Neither the step nor the record is checked against the vector's end. The stream must have
    // passed validateMRGL first, as checkTables sees to.
    for (std::size_t at = 0; at < stream.size() && stream[at] != 0;) {
        const std::int32_t* record = stream.data() + at;
        visit(record);
        at += static_cast<std::size_t>(mrglRecordSize(record) / 4);
    }
}

// Every polygon corner names a vertex of the table.
bool referencesInTable(const std::vector<std::int32_t>& stream, std::int32_t count) {
    bool inside = true;
    forEachBspRecord(stream, [&](const std::int32_t* r) {
        if (r[0] == kTextureRecord) return;
        for (std::int32_t i = 0; i < r[1]; ++i) {
            // Corners start after the six head words and take three words each, the vertex index
            // first: corner 2 has its index in word 12.
            const std::int32_t index = r[6 + 3 * i];
            if (index < 0 || index >= count) inside = false;
        }
    });
    return inside;
}

template <class Visit>
void forEachBspNode(CBSPNode* node, Visit visit) {
    // Visits a node before its children. The depth of the recursion is held down by the limit in
    // readChild.
    if (!node) return;
    visit(*node);
    forEachBspNode(node->front, visit);
    forEachBspNode(node->back, visit);
}

void dumpBspNode(std::FILE* file, const CBSPNode* node, int depth) {
    std::fprintf(file, "%02d:%08x  ", depth,
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(node) & 0xFFFFFFFFu));
    if (node->front)
        dumpBspNode(file, node->front, depth + 1);
    else
        std::fputs("\n", file);
    if (!node->back) return;
    // The front child continues the parent's line, so a back child is padded to the same column:
    // under the root both start at column 13. The front chain has already ended its line by then.
    for (int i = 0; i < kDumpColumn * (depth + 1); ++i) std::fputc(' ', file);
    dumpBspNode(file, node->back, depth + 1);
}

// Gathers the nodes back to front as seen from the eye. With the eye in front of the root's plane,
// the whole back subtree comes first, then the root, then the front subtree. Only the far side
// recurses. A node without polygons is left out, but its children are still walked.
void appendDrawOrder(const CBSPNode* node, float ex, float ey, float ez, std::vector<const CBSPNode*>& out) {
    // The far side of each plane first; the near side continues the walk.
    while (node) {
        const bool inFront = node->inFront(ex, ey, ez);
        appendDrawOrder(inFront ? node->back : node->front, ex, ey, ez, out);
        if (node->hasPolygons()) out.push_back(node);
        node = inFront ? node->front : node->back;
    }
}

}  // namespace

// ---- nodes ----

CBSPNode::~CBSPNode() {
    // Each node owns its two children, so deleting the root frees the whole tree.
    delete front;
    delete back;
}

int CBSPNode::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("abcd"):
            stream.readFloat(a);
            stream.readFloat(b);
            stream.readFloat(c);
            stream.readFloat(d);
            return kHandled;
        case makeTag("frnt"):
            readChild(front, stream);
            return kHandled;
        case makeTag("back"):
            readChild(back, stream);
            return kHandled;
        case makeTag("mrgl"):
            readPolygons(stream);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CBSPNode::readChild(CBSPNode*& child, CStream& stream) {
    // The root has depth 0, so the deepest node accepted has depth 1023. A deeper one is skipped
    // as a whole object, which leaves the stream at the parent's next tag.
    if (depth_ + 1 >= kMaxDepth) {
        GTFO("BSP tree deeper than %d levels", kMaxDepth);
        stream.skipObject();
        return;
    }
    // A repeated tag replaces the earlier child instead of leaking it. The new child is linked
    // before it is read, so the parent already owns it if reading stops early.
    delete child;
    child = new CBSPNode(depth_ + 1);
    child->readFrom(stream, 1);
}

// The stream does not say its length: the records are measured first, seeking over their
// bodies, then read whole with the end word.
void CBSPNode::readPolygons(CStream& stream) {
    polygons.clear();
    const std::uint32_t start = stream.tell();
    std::int64_t total = 0;
    for (;;) {
        // Even the end word needs four bytes. This check also ends the loop on a stream that never
        // holds a zero word.
        if (bspBytesLeft(stream) < 4) {
            GTFO("MRGL stream without its end");
            return;
        }
        std::int32_t head[kPolygonHeadBytes / 4] = {};
        stream.readInt(head[0]);
        if (head[0] == 0) break;
        std::int64_t size = 0, body = 0;  // the record's bytes, and those still to pass
        if (head[0] == kTextureRecord) {
            size = kTextureRecordBytes;
            body = size - 4;
        } else if (isBspPolygonRecord(head[0]) && bspBytesLeft(stream) >= kPolygonHeadBytes - 4) {
            for (int i = 1; i < kPolygonHeadBytes / 4; ++i) stream.readInt(head[i]);
            size = mrglRecordSize(head);
            body = size - kPolygonHeadBytes;
            // A size smaller than the head already read would turn into a huge forward seek once
            // cast to unsigned.
            if (body < 0) {
                GTFO("Polygon expected in MRGL stream");
                return;
            }
        } else {
            GTFO("%s", isBspPolygonRecord(head[0]) ? "MRGL stream without its end" : "Polygon expected in MRGL stream");
            return;
        }
        if (bspBytesLeft(stream) < body) {
            GTFO("MRGL stream without its end");
            return;
        }
        stream.seek(stream.tell() + static_cast<std::uint32_t>(body));
        total += size;
    }
    stream.seek(start);
    // One word more than the records take, for the end word. A lone texture record gives a total
    // of 24, so 7 words and a read of 28 bytes.
    polygons.resize(static_cast<std::size_t>(total / 4 + 1));
    std::uint32_t bytes = static_cast<std::uint32_t>(total + 4);
    stream.readBytes(polygons.data(), bytes);
    bspWordsFromFile(polygons);
}

CBSPNode* CBSPNode::copy() const {
    // The copy keeps its depth, so the depth limit still holds for any child read into it later.
    auto* made = new CBSPNode(depth_);
    made->a = a;
    made->b = b;
    made->c = c;
    made->d = d;
    made->polygons = polygons;
    if (front) made->front = front->copy();
    if (back) made->back = back->copy();
    return made;
}

// ---- the model ----

CBSPModel::~CBSPModel() { delete root_; }

int CBSPModel::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("vbin"):
            readTable(stream, vertices_);
            return kHandled;
        case makeTag("ibin"):
            readTable(stream, normals_);
            return kHandled;
        case makeTag("root"):
            // A second root tag replaces the first tree.
            delete root_;
            root_ = new CBSPNode;
            root_->readFrom(stream, 1);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

bool CBSPModel::readTable(CStream& stream, std::vector<std::int32_t>& table) {
    table.clear();
    std::int32_t length = 0;
    stream.readInt(length);
    if (length < 0 || length > bspBytesLeft(stream)) {
        GTFO("BSP table of %d bytes past the end of the file", length);
        // The length cannot be trusted to find the next tag, so the rest of the file is given up.
        // With no bytes left, the loop in read ends too.
        stream.seekEnd();
        return false;
    }
    const std::int32_t count = length / 12;
    // transformVertices writes one entry of vertexList3D per vertex, so the count is limited
    // before the table is accepted. The refused bytes are passed over so that the next tag can
    // still be read.
    if (count > kVertexListSize) {
        GTFO("BSP model with more than %d vertices", kVertexListSize);
        stream.seek(stream.tell() + static_cast<std::uint32_t>(length));
        return false;
    }
    table.resize(static_cast<std::size_t>(count) * 3);
    std::uint32_t bytes = static_cast<std::uint32_t>(count) * 12;
    if (bytes) stream.readBytes(table.data(), bytes);
    bspWordsFromFile(table);
    // The bytes past the last whole triple belong to no vertex.
    stream.seek(stream.tell() + static_cast<std::uint32_t>(length - count * 12));
    return true;
}

void CBSPModel::readFinished() {
    read_ = true;
    checkTables();
    computeBounds();
}

void CBSPModel::checkTables() {
    const std::int32_t count = vertexCount();
    // lightVertex is given a normal for every vertex index, so a short table would be read past
    // its end. An empty one means unlit, and a longer one does no harm.
    if (!normals_.empty() && normals_.size() < vertices_.size()) {
        GTFO("BSP normal table shorter than its vertex table");
        normals_.clear();
    }
    forEachBspNode(root_, [&](CBSPNode& node) {
        if (!node.hasPolygons()) return;
        // This check must come before referencesInTable, which steps through the stream by the
        // record sizes found in it. A refused node loses its polygons but keeps its plane and
        // children, so the rest of the tree still draws.
        if (!validateMRGL(node.polygons.data(), node.streamBytes())) {
            GTFO("%s", mrglRefusalText);
            node.polygons.clear();
        } else if (!referencesInTable(node.polygons, count)) {
            GTFO("BSP polygon names a vertex past the %d of its table", count);
            node.polygons.clear();
        }
    });
}

void CBSPModel::load(const char* fileName) {
    CPodFileStream stream("models", fileName, "rb", "none", CStream::kBinaryMode);
    if (!stream.isOpen()) {
        StringSB message(translateText("Could not open file .\\models\\<<1>>"));
        message.fillText(fileName);
        GTFO("%s", message.text());
        return;
    }
    read(stream);
}

// Tags may come in any order, since the tables and the tree are checked against each other only
// after the last one.
void CBSPModel::read(CStream& stream) {
    // The tags stand alone in the file: its end closes them as an end tag would.
    while (bspBytesLeft(stream) > 0 && stream.readTag(*this) != kEndOfObject) {
    }
    readFinished();
}

void CBSPModel::computeBounds() {
    // A model not yet read keeps its box as it is. One read without vertices gets a zero box and
    // radius.
    if (!read_) return;
    boxMinimum_ = boxMaximum_ = SVector();
    boxRadius_ = 0.0f;
    if (vertices_.empty()) return;
    std::int32_t low[3], high[3];
    for (int k = 0; k < 3; ++k) low[k] = high[k] = vertices_[k];
    for (std::size_t i = 0; i < vertices_.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], vertices_[i + k]);
            high[k] = std::max(high[k], vertices_[i + k]);
        }
    // Table units are 1/256 ft: a coordinate of 512 becomes 2.0.
    boxMinimum_ = SVector(low[0] / 256.0, low[1] / 256.0, low[2] / 256.0);
    boxMaximum_ = SVector(high[0] / 256.0, high[1] / 256.0, high[2] / 256.0);
    // As every model: the largest extent of the box.
    double dx, dy, dz;
    getSize(dx, dy, dz);
    boxRadius_ = static_cast<float>(std::max({dx, dy, dz}));
}

void CBSPModel::getBoundingBox(SVector& minimum, SVector& maximum) const {
    minimum = boxMinimum_;
    maximum = boxMaximum_;
}

void CBSPModel::getSize(double& dx, double& dy, double& dz) const {
    dx = boxMaximum_.x - boxMinimum_.x;
    dy = boxMaximum_.y - boxMinimum_.y;
    dz = boxMaximum_.z - boxMinimum_.z;
}

void CBSPModel::transformVertices() {
    const std::int32_t count = vertexCount();
    bool outside = false;
    for (std::int32_t i = 0; i < count; ++i) {
        transformVertex(i, &vertices_[static_cast<std::size_t>(i) * 3]);
        SPolygonVertex& v = vertexList3D[i];
        v.rest[kPolyD] = fogLevel;
        // One vertex with a negative kPolySx is enough to turn clipping on for the whole model.
        // The flag is also written when none has it, so an earlier model's value does not carry
        // over.
        if (v.rest[kPolySx] < 0) outside = true;
        if (normals_.empty()) continue;
        // The coloured faces read green and blue light too: the same white light.
        const std::int32_t light = lightVertex(i, &normals_[static_cast<std::size_t>(i) * 3]);
        v.rest[kPolyB] = light;
        v.rest[kPolyC] = light;
    }
    needsClipping = outside ? 1 : 0;
}

void CBSPModel::drawOrder(float ex, float ey, float ez, std::vector<const CBSPNode*>& out) const {
    out.clear();
    appendDrawOrder(root_, ex, ey, ez, out);
}

void CBSPModel::draw() {
    // The streams name vertices by index, so the whole table must be transformed before any of
    // them draws.
    transformVertices();
    // The node planes are compared in feet, so the eye's fixed-point offset is divided by 256
    // first.
    drawOrder(static_cast<float>(eyeOffset[0]) / 256.0f, static_cast<float>(eyeOffset[1]) / 256.0f,
              static_cast<float>(eyeOffset[2]) / 256.0f, order_);
    for (const CBSPNode* node : order_) drawMRGL(const_cast<std::int32_t*>(node->polygons.data()));
}

void CBSPModel::drawShadow(const SVector&, const SVector&) {}

void CBSPModel::copyFrom(const CBSPModel& other) {
    // Copying a model onto itself would delete the tree before it could be copied.
    if (&other == this) return;
    vertices_ = other.vertices_;
    // Missing normals become zero triples, one per vertex. clone clears them again.
    normals_ = other.normals_.empty() ? std::vector<std::int32_t>(other.vertices_.size(), 0) : other.normals_;
    delete root_;
    root_ = other.root_ ? other.root_->copy() : nullptr;
    setReferenceCount(1);
}

CModel* CBSPModel::clone() {
    auto* copy = new CBSPModel;
    copy->copyFrom(*this);
    // A table of zero normals would light every vertex alike: none lights as the original.
    if (normals_.empty()) copy->normals_.clear();
    // copyFrom leaves read_ alone, and computeBounds returns at once without it, so the flag must
    // be set first.
    copy->read_ = read_;
    copy->computeBounds();
    copy->assign(*this);
    return copy;
}

void CBSPModel::collectTextureNames(StringList& list) {
    forEachBspNode(root_, [&](CBSPNode& node) {
        forEachBspRecord(node.polygons, [&](const std::int32_t* r) {
            if (r[0] != kTextureRecord) return;
            // The extra zero byte ends a name that fills all 16 bytes of its field.
            char name[kTextureNameBytes + 1] = {};
            std::memcpy(name, reinterpret_cast<const char*>(r) + kTextureNameByte, kTextureNameBytes);
            findArtFile(name, list);
        });
    });
}

void CBSPModel::collectFileNames(StringList& list) {
    findModelFile(name(), list);
    collectTextureNames(list);
}

void CBSPModel::dumpTree() {
    std::FILE* file = std::fopen("debug.txt", "w");
    if (!file) {
        GTFO("Could not open debug.txt");
        return;
    }
    if (root_) dumpBspNode(file, root_, 0);
    std::fclose(file);
}
