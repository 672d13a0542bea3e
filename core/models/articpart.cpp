/*
 * Holds one part of a model as a mesh and reads, edits, hit-tests, draws and saves it. Polygons
 * refer to vertices by index. Two kinds of data derive from the positions: the plane in each
 * polygon, set by computePlanes, and the fixed-point vertex normals that ComputeIntensities sums
 * from those planes, so after an edit they are refreshed in that order. Meshes come from a tagged
 * stream, from addTriangle or from the designer's buffers, and leave as text, as binary records or
 * through those buffers. The editor functions project the part into the shared vertexList3D, then
 * draw or pick from it.
 */
#include "core/models/articpart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/math/intersect.h"
#include "core/models/model.h"
#include "core/models/modeltools.h"
#include "engine/fixmatrix.h"
#include "engine/layer3d.h"
#include "engine/mini3d.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// 180 / pi in single precision, as the angle between two polygons is measured.
constexpr double kPartDegrees = 57.29577791868205;

// One list for the whole program, built at the first call. addTriangle looks names up by their
// position in it, so the order of the addImportTexture calls decides which texture an index means.
std::vector<std::string>& importTextures() {
    static std::vector<std::string> names;
    return names;
}

// At most size - 1 characters, always terminated.
void copyName(char* out, std::size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

// The line is read into a growing string first and then cut to the buffer, so a long line in a
// stream cannot run past a fixed-size name.
void readName(CStream& stream, char* out, std::size_t size) {
    StringSB text;
    stream.readString(text);
    copyName(out, size, text.text());
}

void readCountedList(CStream& stream, int& count) {
    std::int32_t n = 0;
    stream.readInt(n);
    // The lists hold 16 entries: a longer one cannot be kept.
    if (n < 0 || n > CPartPolygon::kMaxVertices) {
        // A refused count becomes 0, so the loops in the callers that follow it fill no entries.
        GTFO("Polygon vertex count %d is out of range", static_cast<int>(n));
        n = 0;
    }
    count = n;
}

float partDot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The bytes are taken by shifting, so the file is little-endian on any host: 256 is written as 0,
// 1, 0, 0. The value goes through unsigned first, which makes the shifts well defined for negative
// numbers.
void putLE(std::FILE* file, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                    static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

std::int32_t roundWord(double value) {
    // The test is negated so that NaN, which fails every comparison, also ends as 0 along with
    // values too large for 32 bits. Halves round away from zero: 1.5 gives 2 and -1.5 gives -2.
    if (!(std::fabs(value) < 2147483647.0)) return 0;
    return static_cast<std::int32_t>(std::lround(value));
}

}  // namespace

// Numbering starts again at 0 after this, so texture indices handed to addTriangle must belong to
// the names added since the last clear.
void clearImportTextures() { importTextures().clear(); }
// A null name is stored as an empty one and still takes a place, so the indices of the names after
// it do not shift.
void addImportTexture(const char* name) { importTextures().emplace_back(name ? name : ""); }
int importTextureCount() { return static_cast<int>(importTextures().size()); }

// writeBinaryForm takes defaultFacet from here, so the facet types in a file depend on this global
// as well as on the polygons.
SPartSelection partSelection;
float lastScale = 1.0f;

// ---- vertices and polygons ----

int CPartVertex::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("vert")) {
        stream.readFloat(x);
        stream.readFloat(y);
        stream.readFloat(z);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

// The three numbers follow the tag in the order x, y, z, which handleTag relies on when it reads
// them back.
void CPartVertex::writeBody(CStream& stream) {
    stream.writeTag("vert", "---- vertex ----");
    stream.writeFloat(x);
    stream.writeFloat(y);
    stream.writeFloat(z);
}

void CPartPolygon::setTexture(const char* name) { copyName(texture, sizeof texture, name); }
void CPartPolygon::setOriginalTexture(const char* name) { copyName(originalTexture, sizeof originalTexture, name); }

// The first matching rule wins: the default facet flag, then texture, then shading. A textured
// opaque polygon with shading 2 gives 41 with zBuffer set and -1 without it. Without the default
// flag, transparent matters only for textured polygons. Combinations that have no facet type give
// -1.
int CPartPolygon::facetType(int defaultFacet) const {
    if (useDefaultFacet) return transparent ? 65 : defaultFacet;
    if (textured) {
        if (transparent) return 65;
        if (shading == 2) return zBuffer ? 41 : -1;
        if (shading == 1) return zBuffer ? 24 : 14;
        return -1;
    }
    if (shading == 2) return zBuffer ? 27 : 6;
    if (shading == 1) return zBuffer ? 25 : 5;
    return -1;
}

int CPartPolygon::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("text"):
            readName(stream, texture, sizeof texture);
            return kHandled;
        case makeTag("orig"):
            readName(stream, originalTexture, sizeof originalTexture);
            return kHandled;
        // The number has to be consumed to keep the stream in step, but it is not kept:
        // vertexCount comes with the vref and texc lists, which each carry their own count.
        case makeTag("vcnt"): {
            std::int32_t ignored = 0;
            stream.readInt(ignored);
            return kHandled;
        }
        case makeTag("fnrm"):
            for (float& n : normal) stream.readFloat(n);
            return kHandled;
        case makeTag("dval"):
            stream.readFloat(distance);
            return kHandled;
        case makeTag("shad"):
            stream.readInt(shading);
            return kHandled;
        case makeTag("type"):
            stream.readInt(facet);
            return kHandled;
        case makeTag("dflt"):
            stream.readInt(useDefaultFacet);
            return kHandled;
        // Both this list and texc set vertexCount, so the one read last decides it. writeBody puts
        // the same count in front of both.
        case makeTag("vref"):
            readCountedList(stream, vertexCount);
            for (int i = 0; i < vertexCount; ++i) stream.readInt(refs[i]);
            return kHandled;
        case makeTag("texc"):
            readCountedList(stream, vertexCount);
            for (int i = 0; i < vertexCount; ++i) {
                stream.readFloat(u[i]);
                stream.readFloat(v[i]);
            }
            return kHandled;
        // This tag and zbuf carry no data; their presence is the value. writeBody leaves them out
        // when the flag is 0, so a polygon without them keeps the flag it was constructed with.
        case makeTag("tran"):
            transparent = 1;
            return kHandled;
        case makeTag("zbuf"):
            zBuffer = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CPartPolygon::writeBody(CStream& stream) {
    // Empty names are skipped together with their tag, and a reader that meets no tag leaves the
    // field untouched.
    if (texture[0]) {
        stream.writeTag("text", "---- texture ----");
        stream.writeLine(texture);
    }
    if (originalTexture[0]) {
        stream.writeTag("orig", "---- original texture ----");
        stream.writeLine(originalTexture);
    }
    stream.writeTag("vcnt", "---- vertex count ----");
    stream.writeInt(vertexCount);
    stream.writeTag("fnrm", "---- float normal ----");
    for (float n : normal) stream.writeFloat(n);
    stream.writeTag("dval", "---- float d value ----");
    stream.writeFloat(distance);
    stream.writeTag("shad", "---- shading ----");
    stream.writeInt(shading);
    stream.writeTag("type", "---- MRGL facet type ----");
    stream.writeInt(facet);
    stream.writeTag("dflt", "---- use default facet ----");
    stream.writeInt(useDefaultFacet);
    stream.writeTag("vref", "---- vertex ref list ----");
    stream.writeInt(vertexCount);
    for (int i = 0; i < vertexCount; ++i) stream.writeInt(refs[i]);
    if (transparent) stream.writeTag("tran", nullptr);
    if (zBuffer) stream.writeTag("zbuf", nullptr);
    stream.writeTag("texc", "---- texture coord list ----");
    stream.writeInt(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        stream.writeFloat(u[i]);
        stream.writeFloat(v[i]);
    }
}

// ---- textures ----

void CPartTexture::setName(const char* text) {
    // At most 14 characters are kept, and the size is then looked up under the shortened name, the
    // same one writeBody opens later.
    copyName(name, 15, text);
    rawSize = getFileSize("art", name);
}

int CPartTexture::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("txnm"):
            readName(stream, name, sizeof name);
            return kHandled;
        case makeTag("rwsz"):
            stream.readInt(rawSize);
            return kHandled;
        // The block has no length of its own, so rwsz must have been read before it: rawSize says
        // how many bytes to take.
        case makeTag("rawb"): {
            // The raw block holds 65,536 bytes: a larger size cannot be read into it.
            if (rawSize < 0 || rawSize > kMaxRaw) {
                GTFO("Texture raw size %d is out of range", static_cast<int>(rawSize));
                return kHandled;
            }
            std::uint32_t count = static_cast<std::uint32_t>(rawSize);
            stream.readBytes(raw.get(), count);
            return kHandled;
        }
        case makeTag("palb"): {
            std::uint32_t count = sizeof palette;
            stream.readBytes(palette, count);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The pixels and the palette are fetched from the art folder by name at the time of writing; the
// raw and palette members that handleTag fills are not consulted.
void CPartTexture::writeBody(CStream& stream) {
    stream.writeTag("txnm", "---- texture name ----");
    stream.writeLine(name);
    // The clamped size only limits how much is read. The number of bytes fread really delivers
    // replaces it, so the size written always matches the block that follows, and a file that
    // cannot be opened gives size 0 and an empty block.
    std::int32_t size = std::clamp<std::int32_t>(rawSize, 0, kMaxRaw);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (std::FILE* file = openPodFileStream("art", name, "rb")) {
        size = static_cast<std::int32_t>(std::fread(bytes.data(), 1, bytes.size(), file));
        closePodFileStream(file);
    } else {
        size = 0;
    }
    stream.writeTag("rwsz", "---- raw size ----");
    stream.writeInt(size);
    stream.writeTag("rawb", "---- raw data ----");
    stream.writeBytes(bytes.data(), static_cast<std::uint32_t>(size));
    // The buffer starts as zeros and is written whole, so a missing or short palette file still
    // yields a block of 768 bytes.
    std::uint8_t act[768] = {};
    std::string actName(name);
    // Only the part after the last dot is replaced: rock.raw looks for rock.act, and a name
    // without a dot simply gets the ending appended.
    const std::size_t dot = actName.rfind('.');
    actName = (dot == std::string::npos ? actName : actName.substr(0, dot)) + ".act";
    if (std::FILE* file = openPodFileStream("art", actName.c_str(), "rb")) {
        (void)std::fread(act, 1, sizeof act, file);
        closePodFileStream(file);
    }
    stream.writeTag("palb", "---- palette data ----");
    stream.writeBytes(act, sizeof act);
}

// ---- the part ----

CArticPart::CArticPart() = default;

// Whole at the first vertex or polygon, so that nothing reallocates after; a part that stays
// empty (a pivot's, a stream's that brings none) costs nothing.
void CArticPart::ensureArrays() {
    // Each array is tested on its own, so calling this again leaves existing contents alone.
    if (!vertices_) vertices_.reset(new CPartVertex[kMaxVertices]);
    if (!polygons_) polygons_.reset(new CPartPolygon[kMaxPolygons]);
}

CArticPart::~CArticPart() = default;

void CArticPart::setName(const char* text) { copyName(name_, sizeof name_, text); }

// The vert and poly blocks are appended through addVertex and addPolygon, so the counts must be 0
// first for a read to replace the mesh. The arrays stay allocated and are filled again from the
// start.
void CArticPart::readStarting() {
    vertexCount_ = 0;
    faceCount_ = 0;
}

// This has to wait until all vertices and polygons are in, because a plane needs the positions and
// the vertex normals need the planes of all the polygons around a vertex.
void CArticPart::readFinished() {
    computePlanes();
    ComputeIntensities();
}

int CArticPart::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            readName(stream, name_, sizeof name_);
            return kHandled;
        // The block is read into a temporary and handed to addVertex, so the limit on vertices
        // holds for streams too.
        case makeTag("vert"): {
            CPartVertex read;
            read.readFrom(stream, 1);
            addVertex(read.x, read.y, read.z);
            return kHandled;
        }
        case makeTag("poly"): {
            CPartPolygon read;
            read.readFrom(stream, 1);
            addPolygon(read);
            return kHandled;
        }
        // The stored totals are read past and dropped; the real counts grow by one with each vert
        // or poly block accepted.
        case makeTag("vrtc"):
        case makeTag("facc"): {
            std::int32_t ignored = 0;
            stream.readInt(ignored);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CArticPart::writeBody(CStream& stream) {
    stream.writeTag("name", "---- model name ----");
    stream.writeLine(name_);
    stream.writeTag("vrtc", "---- vertex count ----");
    stream.writeInt(vertexCount_);
    stream.writeTag("facc", "---- face count ----");
    stream.writeInt(faceCount_);
    for (int i = 0; i < vertexCount_; ++i) {
        stream.writeTag("vert", "---- vertex ----");
        vertices_[i].writeTo(stream, nullptr, nullptr);
    }
    for (int i = 0; i < faceCount_; ++i) {
        stream.writeTag("poly", "---- polygon ----");
        polygons_[i].writeTo(stream, nullptr, nullptr);
    }
}

// When the part is full the vertex is dropped and vertexCount_ stays as it was. The arrays are
// created by the first vertex that is accepted.
void CArticPart::addVertex(float x, float y, float z) {
    if (vertexCount_ >= kMaxVertices) {
        GTFO("Too many vertices");
        return;
    }
    ensureArrays();
    vertices_[vertexCount_++] = CPartVertex(x, y, z);
}

// A full part hands back its last polygon, so the reference refers to a real slot even then. The
// reference names a place in the array, not a polygon: after sortByTexture or deletePolygon
// another polygon may sit there.
CPartPolygon& CArticPart::addPolygon(const CPartPolygon& polygon) {
    ensureArrays();
    if (faceCount_ >= kMaxPolygons) {
        GTFO("Too many polygons");
        return polygons_[kMaxPolygons - 1];
    }
    polygons_[faceCount_] = polygon;
    return polygons_[faceCount_++];
}

void CArticPart::addTriangle(int texture, int a, float ua, float va, int b, float ub, float vb, int c, float uc,
                             float vc) {
    if (faceCount_ + 1 >= kMaxPolygons) {
        GTFO("Too many vertices");
        return;
    }
    ensureArrays();
    CPartPolygon& p = polygons_[faceCount_++];
    // The slot may still hold a polygon from before the counts were reset, so it is cleared before
    // the three corners are filled in. Normal and distance are not computed here; computePlanes
    // has to run once the mesh is complete.
    p = CPartPolygon();
    const auto& names = importTextures();
    // An index outside the import list leaves the polygon with the texture name it was constructed
    // with.
    if (texture >= 0 && texture < static_cast<int>(names.size())) p.setTexture(names[texture].c_str());
    p.vertexCount = 3;
    const int r[3] = {a, b, c};
    const float us[3] = {ua, ub, uc}, vs[3] = {va, vb, vc};
    for (int i = 0; i < 3; ++i) {
        p.refs[i] = r[i];
        p.u[i] = us[i];
        p.v[i] = vs[i];
    }
}

// Takes the plane from the first three corners, so further corners are assumed to lie in it. The
// corners (0,0,2), (1,0,2), (1,1,2) give the edges (1,0,0) and (0,1,0), the normal (0,0,1) and the
// distance 2. Reversing the corner order flips both signs. Polygons with too few corners or with
// indices out of range among the first three keep the plane they had.
void CArticPart::computePlanes() {
    for (int i = 0; i < faceCount_; ++i) {
        CPartPolygon& p = polygons_[i];
        if (p.vertexCount < 3) continue;
        bool inRange = true;
        for (int k = 0; k < 3; ++k) inRange &= p.refs[k] >= 0 && p.refs[k] < vertexCount_;
        if (!inRange) continue;
        const CPartVertex &p0 = vertices_[p.refs[0]], &p1 = vertices_[p.refs[1]], &p2 = vertices_[p.refs[2]];
        const float e1[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const float e2[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
        float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        float length = std::sqrt(partDot(n, n));
        // Corners on one line give a zero cross product. Dividing by 1 then leaves a zero normal
        // where dividing by 0 would give NaN.
        if (length == 0.0f) length = 1.0f;
        for (int k = 0; k < 3; ++k) p.normal[k] = n[k] / length;
        const float at[3] = {p0.x, p0.y, p0.z};
        p.distance = partDot(p.normal, at);
    }
}

// Builds one smooth normal per vertex in units of 1/65536 by adding the normals of the polygons
// that use it and scaling the sum to length 1. Normals (1,0,0) and (0,1,0) at one vertex add up to
// (65536, 65536, 0) and end as (46341, 46341, 0). The list is indexed by vertex, so it must be
// rebuilt whenever vertices are added, removed or renumbered.
void CArticPart::ComputeIntensities() {
    normals_.reset();
    // The three spare entries keep the list from being empty for a part without vertices, and the
    // trailing parentheses set all sums to zero. The nothrow form returns null when memory runs
    // out, which is what the test below depends on.
    auto* sums = new (std::nothrow) std::int32_t[static_cast<std::size_t>(vertexCount_) * 3 + 3]();
    if (!sums) {
        GTFO("No intensity list memory");
        return;
    }
    // From here normals_ owns the list, and sums is only a shorter way to reach it.
    normals_.reset(sums);
    std::vector<int> users(static_cast<std::size_t>(vertexCount_), 0);
    for (int i = 0; i < faceCount_; ++i) {
        const CPartPolygon& p = polygons_[i];
        for (int k = 0; k < p.vertexCount; ++k) {
            const int r = p.refs[k];
            // The index is checked before use because both lists below are written through it.
            if (r < 0 || r >= vertexCount_) {
                StringSB message(
                    translateText("ComputeIntensities: part (<<1>>), face <<2>> refers to vertex <<3>> is out of range "
                                  "of <<4>>"));
                message.fillText(name_).fillInt(i).fillInt(r).fillInt(vertexCount_);
                GTFO("%s", message.text());
                return;
            }
            for (int c = 0; c < 3; ++c)
                sums[r * 3 + c] = roundWord(static_cast<double>(sums[r * 3 + c]) + p.normal[c] * 65536.0);
            ++users[static_cast<std::size_t>(r)];
        }
    }
    for (int vi = 0; vi < vertexCount_; ++vi) {
        // A vertex without polygons keeps its zero normal.
        if (users[static_cast<std::size_t>(vi)] == 0) continue;
        float n[3];
        for (int c = 0; c < 3; ++c) n[c] = static_cast<float>(sums[vi * 3 + c] / 65536.0);
        const float length = std::sqrt(partDot(n, n));
        for (int c = 0; c < 3; ++c) {
            // Normals that face each other nearly cancel out. Below a length of 0.001 the
            // direction would be mostly rounding noise, so such a vertex gets a zero normal.
            const float unit = length >= 0.001f ? n[c] / length : 0.0f;
            sums[vi * 3 + c] = roundWord(unit * 65536.0);
        }
    }
}

void CArticPart::getBounds(SVector& minimum, SVector& maximum) const {
    // The search starts from an inverted box, so coordinates are expected to lie within a million
    // either way. For a part without vertices the inverted box itself is returned, with the
    // minimum above the maximum.
    minimum = SVector(1000000.0, 1000000.0, 1000000.0);
    maximum = SVector(-1000000.0, -1000000.0, -1000000.0);
    for (int i = 0; i < vertexCount_; ++i) {
        const CPartVertex& p = vertices_[i];
        minimum.x = std::min<double>(minimum.x, p.x);
        minimum.y = std::min<double>(minimum.y, p.y);
        minimum.z = std::min<double>(minimum.z, p.z);
        maximum.x = std::max<double>(maximum.x, p.x);
        maximum.y = std::max<double>(maximum.y, p.y);
        maximum.z = std::max<double>(maximum.z, p.z);
    }
}

void CArticPart::centre() {
    SVector low, high;
    getBounds(low, high);
    // This is the middle of the bounding box, not the average of the vertices: an x range of 0 to
    // 10 becomes -5 to 5 however the vertices are spread. An empty part gives a middle of 0 and
    // has nothing to move.
    const SVector mid = (low + high) * 0.5;
    for (int i = 0; i < vertexCount_; ++i) {
        vertices_[i].x = static_cast<float>(vertices_[i].x - mid.x);
        vertices_[i].y = static_cast<float>(vertices_[i].y - mid.y);
        vertices_[i].z = static_cast<float>(vertices_[i].z - mid.z);
    }
}

void CArticPart::scale(double factor) {
    for (int i = 0; i < vertexCount_; ++i) {
        vertices_[i].x = static_cast<float>(vertices_[i].x * factor);
        vertices_[i].y = static_cast<float>(vertices_[i].y * factor);
        vertices_[i].z = static_cast<float>(vertices_[i].z * factor);
    }
}

// This changes positions only, as centre and scale do. Planes and vertex normals still describe
// the old positions until computePlanes and then ComputeIntensities are called.
void CArticPart::transformVertices(const SAffineTransform& t) {
    for (int i = 0; i < vertexCount_; ++i) {
        CPartVertex& p = vertices_[i];
        const SVector moved = t.transformPoint(SVector(p.x, p.y, p.z));
        p.x = static_cast<float>(moved.x);
        p.y = static_cast<float>(moved.y);
        p.z = static_cast<float>(moved.z);
    }
}

// Brings polygons with the same texture together, with empty names first, and keeps their earlier
// order inside each group. Polygon indices obtained before the sort no longer point to the same
// polygons.
void CArticPart::sortByTexture() {
    std::stable_sort(polygons_.get(), polygons_.get() + faceCount_, [](const CPartPolygon& a, const CPartPolygon& b) {
        return std::strcmp(a.texture, b.texture) < 0;
    });
}

void CArticPart::collectTextureNames(StringList& list) const {
    for (int i = 0; i < faceCount_; ++i) {
        const StringSB name(polygons_[i].texture);
        // A result of 0 is taken as not found, so a name shared by many polygons is added at its
        // first polygon and skipped afterwards.
        if (list.findText(name) == 0) list.append(new StringSB(name));
    }
}

// ---- mesh edits ----

float CArticPart::polygonAngle(int a, int b) const {
    // Rounding can push the product of two unit normals slightly past 1, and acos would then
    // return NaN, so the value is clamped first. Equal normals give 0 degrees and opposite ones
    // 180.
    const float dot = std::clamp(partDot(polygons_[a].normal, polygons_[b].normal), -1.0f, 1.0f);
    return static_cast<float>(std::acos(dot) * kPartDegrees);
}

// Appends a duplicate at the end and returns its index. When there is no room it returns the index
// it was given, which splitCreases uses to recognise the failure.
int CArticPart::copyVertex(int index) {
    if (vertexCount_ >= kMaxWorkVertices) {
        GTFO("Too many tmp vertices");
        return index;
    }
    vertices_[vertexCount_] = vertices_[index];
    return vertexCount_++;
}

// Only the index changes; the corner keeps its place in the polygon and its texture coordinates.
void CArticPart::redirect(int polygon, int from, int to) {
    CPartPolygon& p = polygons_[polygon];
    for (int k = 0; k < p.vertexCount; ++k)
        if (p.refs[k] == from) p.refs[k] = to;
}

namespace {
// Gives the polygon indices in ascending order. The break lists a polygon once even if several of
// its corners use the vertex. The result is a copy, so it does not follow later changes to the
// mesh.
std::vector<int> polygonsUsing(const CArticPart& part, int vertex) {
    std::vector<int> found;
    for (int i = 0; i < part.faceCount(); ++i) {
        const CPartPolygon& p = part.polygon(i);
        for (int k = 0; k < p.vertexCount; ++k)
            if (p.refs[k] == vertex) {
                found.push_back(i);
                break;
            }
    }
    return found;
}
}  // namespace

// Gives polygons that meet at more than the given angle separate vertices, so that
// ComputeIntensities no longer blends their normals. Two polygons at 90 degrees with a limit of 45
// end with the second one using a copy of the shared vertex. Copies are appended after the initial
// count and are not visited themselves.
void CArticPart::splitCreases(float angle) {
    const int initial = vertexCount_;
    for (int vi = 0; vi < initial; ++vi) {
        const std::vector<int> users = polygonsUsing(*this, vi);
        // Each user is compared with those after it until one is split off, and then the next user
        // takes its turn. With users A, B and C, a split of B from A leads on to comparing B with
        // C.
        for (std::size_t i = 1; i < users.size(); ++i) {
            for (std::size_t j = i; j < users.size(); ++j) {
                const int later = users[j];
                // draw takes the shared vertex normals only for shading 2, so a polygon with
                // shading 1 has nothing to gain from its own vertex.
                if (polygons_[later].shading == 1) continue;
                if (polygonAngle(users[i - 1], later) <= angle) continue;
                const int copy = copyVertex(vi);
                // An unchanged index means the vertex list is full. The splits made so far already
                // have fresh planes and normals, since both are recomputed after each one.
                if (copy == vi) return;
                redirect(later, vi, copy);
                computePlanes();
                ComputeIntensities();
                break;
            }
        }
    }
    computePlanes();
    ComputeIntensities();
}

// Handles sharp edges without touching the geometry: both polygons of a pair that exceeds the
// angle are switched to shading 1. The pairs are walked as in splitCreases, but no vertex is
// copied.
void CArticPart::flattenCreases(float angle) {
    for (int vi = 0; vi < vertexCount_; ++vi) {
        const std::vector<int> users = polygonsUsing(*this, vi);
        for (std::size_t j = 1; j < users.size(); ++j)
            for (std::size_t k = j; k < users.size(); ++k) {
                if (polygonAngle(users[j - 1], users[k]) <= angle) continue;
                for (int which : {users[j - 1], users[k]}) {
                    polygons_[which].shading = 1;
                    // facetType looks at shading only when this flag is 0, so without this the
                    // change would not reach the written facet type.
                    polygons_[which].useDefaultFacet = 0;
                }
                break;
            }
    }
}

float CArticPart::edgeAngle(int a, int apex, int b) const {
    // Measures the angle between the two edges that leave the apex, in degrees. Neighbours at
    // (-1,0,0) and (1,0,0) around the origin give 180, a straight line; a square corner gives 90.
    const CPartVertex &pa = vertices_[a], &pp = vertices_[apex], &pb = vertices_[b];
    float toB[3] = {pb.x - pp.x, pb.y - pp.y, pb.z - pp.z};
    float toA[3] = {pa.x - pp.x, pa.y - pp.y, pa.z - pp.z};
    for (float* d : {toA, toB}) {
        const float length = std::sqrt(partDot(d, d));
        // If a neighbour coincides with the apex its direction stays zero, the dot product is 0
        // and the result is 90 degrees, so such a corner does not count as straight.
        if (length > 0.0f)
            for (int c = 0; c < 3; ++c) d[c] /= length;
    }
    const float dot = std::clamp(partDot(toA, toB), -1.0f, 1.0f);
    return static_cast<float>(std::acos(dot) * kPartDegrees);
}

// Joins b to a across one common edge, drops corners that became straight, stores the outline in a
// and removes b. Whenever a condition fails, both polygons stay as they were. The planes of the
// two are not compared here, so choosing polygons that lie in one plane is up to the caller.
void CArticPart::mergePolygons(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= faceCount_ || b >= faceCount_) return;
    const CPartPolygon pa = polygons_[a], pb = polygons_[b];
    auto inB = [&pb](int r) {
        for (int k = 0; k < pb.vertexCount; ++k)
            if (pb.refs[k] == r) return true;
        return false;
    };
    int shared = 0;
    for (int k = 0; k < pa.vertexCount; ++k) shared += inB(pa.refs[k]) ? 1 : 0;
    if (shared > 2) {
        GTFO("ERROR: Polygons share more than 2 vertices!");
        return;
    }
    // One common corner or none is no error; the polygons simply share no edge.
    if (shared != 2) return;
    const int na = pa.vertexCount, nb = pb.vertexCount;
    int edge = -1;  // the shared edge runs from a's vertex edge to the next one
    for (int k = 0; k < na && edge < 0; ++k)
        if (inB(pa.refs[k]) && inB(pa.refs[(k + 1) % na])) edge = k;
    if (edge < 0) return;
    struct SCorner {
        int ref;
        float u, v;
    };
    // The outline starts just after the shared edge, goes once round a, and then takes the corners
    // of b that a lacks. For a = 0,1,2 and b = 0,2,3 the edge runs from 2 to 0, which gives 0,1,2
    // and then 3. This relies on both polygons being wound the same way.
    std::vector<SCorner> outline;
    for (int step = 1; step <= na; ++step) {
        const int k = (edge + step) % na;
        outline.push_back({pa.refs[k], pa.u[k], pa.v[k]});
    }
    int start = 0;
    for (int k = 0; k < nb; ++k)
        if (pb.refs[k] == pa.refs[edge]) start = k;
    for (int step = 1; step < nb; ++step) {
        const int k = (start + step) % nb;
        bool inA = false;
        for (int m = 0; m < na; ++m) inA |= pa.refs[m] == pb.refs[k];
        if (!inA) outline.push_back({pb.refs[k], pb.u[k], pb.v[k]});
    }
    auto straight = [&](const std::vector<SCorner>& ring, std::size_t i) {
        const std::size_t n = ring.size();
        // More than 170 degrees counts as straight. A corner that nearly lies on the line between
        // its neighbours adds nothing to the outline.
        return edgeAngle(ring[(i + n - 1) % n].ref, ring[i].ref, ring[(i + 1) % n].ref) > 170.0f;
    };
    std::vector<SCorner> kept;
    int dropped = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        if (straight(outline, i))
            ++dropped;
        else
            kept.push_back(outline[i]);
    }
    if (dropped >= 4) {
        GTFO("ERROR: More than 3 vertices to delete!");
        return;
    }
    if (!kept.empty() && straight(kept, 0)) std::rotate(kept.begin(), kept.begin() + 1, kept.end());
    const int n = static_cast<int>(kept.size());
    if (n < 3 || n > 4) return;
    // Two triangles are joined only when the result is a triangle again. A result with four
    // corners is accepted only if one of the two had more than three.
    if (na == 3 && nb == 3 && n != 3) return;
    CPartPolygon& target = polygons_[a];
    target.vertexCount = n;
    for (int k = 0; k < n; ++k) {
        target.refs[k] = kept[static_cast<std::size_t>(k)].ref;
        target.u[k] = kept[static_cast<std::size_t>(k)].u;
        target.v[k] = kept[static_cast<std::size_t>(k)].v;
    }
    // Closing the gap lowers every later index by one. If b came before a, the merged polygon now
    // sits at a - 1.
    for (int i = b; i + 1 < faceCount_; ++i) polygons_[i] = polygons_[i + 1];
    --faceCount_;
    computePlanes();
}

// Leaves the first corner that uses the vertex alone and gives every other one its own copy. With
// 10 vertices and three uses of vertex 4, the corners end up with 4, 10 and 11.
void CArticPart::unshareVertex(int index) {
    if (index < 0 || index >= vertexCount_) return;
    bool firstUse = true;
    for (int i = 0; i < faceCount_; ++i) {
        CPartPolygon& p = polygons_[i];
        for (int k = 0; k < p.vertexCount; ++k) {
            if (p.refs[k] != index) continue;
            if (firstUse) {
                firstUse = false;
                continue;
            }
            p.refs[k] = copyVertex(index);
        }
    }
}

// Moves the later polygons down in order, so their indices drop by one. Vertices that no polygon
// uses any more remain until removeUnusedVertices is called.
void CArticPart::deletePolygon(int index) {
    if (index < 0 || index >= faceCount_) return;
    for (int i = index; i + 1 < faceCount_; ++i) polygons_[i] = polygons_[i + 1];
    --faceCount_;
}

void CArticPart::removeUnusedVertices() {
    for (int i = 0; i < vertexCount_; ++i) vertices_[i].used = 0;
    for (int i = 0; i < faceCount_; ++i)
        for (int k = 0; k < polygons_[i].vertexCount; ++k) {
            const int r = polygons_[i].refs[k];
            if (r >= 0 && r < vertexCount_) vertices_[r].used = 1;
        }
    // Going from the end means a removal shifts only vertices that have already been examined, so
    // none is skipped.
    for (int vi = vertexCount_ - 1; vi >= 0; --vi) {
        if (vertices_[vi].used) continue;
        for (int i = vi; i + 1 < vertexCount_; ++i) vertices_[i] = vertices_[i + 1];
        --vertexCount_;
        // Corners pointing above the gap move down with their vertices: after vertex 3 is removed,
        // a reference to 5 becomes 4. None can point to 3 itself, as it was marked unused.
        for (int i = 0; i < faceCount_; ++i)
            for (int k = 0; k < polygons_[i].vertexCount; ++k)
                if (polygons_[i].refs[k] > vi) --polygons_[i].refs[k];
    }
    // The normals are indexed by vertex and must be rebuilt after the renumbering. The planes
    // still hold because no position changed.
    ComputeIntensities();
}

// ---- hits and drawing ----

bool CArticPart::segmentHitNearest(const SVector& start, const SVector& end, SModelHit& hit) const {
    // The hit record is both input and output. It may already hold a hit from another part, and it
    // is replaced only by a nearer one, so the result says whether this part improved on it.
    bool any = false;
    for (int i = 0; i < faceCount_; ++i) {
        const CPartPolygon& p = polygons_[i];
        if (p.vertexCount < 3) continue;
        bool inRange = true;
        for (int k = 0; k < p.vertexCount; ++k) inRange &= p.refs[k] >= 0 && p.refs[k] < vertexCount_;
        if (!inRange) continue;
        const SVector normal(p.normal[0], p.normal[1], p.normal[2]);
        const CPartVertex& v0 = vertices_[p.refs[0]];
        double t = 0.0;
        SVector at;
        if (!intersectSegmentPlane(start, end, SVector(v0.x, v0.y, v0.z), normal, t, at)) continue;
        // This cheap test comes before the inside test. An equal distance does not replace the hit
        // already found.
        if (hit.hit && !(t < hit.best)) continue;
        // Dropping the largest normal component leaves the plane seen flattest.
        int drop = 2;
        if (std::fabs(normal.x) >= std::fabs(normal.y) && std::fabs(normal.x) >= std::fabs(normal.z))
            drop = 0;
        else if (std::fabs(normal.y) >= std::fabs(normal.z))
            drop = 1;
        // Dropping x keeps y and z, dropping y keeps x and z, and dropping z keeps x and y. The
        // point and the corners must go through the same choice to stay comparable.
        auto flat = [drop](double x, double y, double z, double& s, double& r) {
            s = drop == 0 ? y : x;
            r = drop == 2 ? y : z;
        };
        double ps, pr;
        flat(at.x, at.y, at.z, ps, pr);
        bool inside = false;
        // The polygon is tested as a fan of triangles around its first corner, the same division
        // draw uses, which suits convex outlines.
        for (int k = 2; k < p.vertexCount && !inside; ++k) {
            const CPartVertex &a = v0, &b = vertices_[p.refs[k - 1]], &c = vertices_[p.refs[k]];
            double as, ar, bs, br, cs, cr;
            flat(a.x, a.y, a.z, as, ar);
            flat(b.x, b.y, b.z, bs, br);
            flat(c.x, c.y, c.z, cs, cr);
            const double e1s = bs - as, e1r = br - ar, e2s = cs - as, e2r = cr - ar;
            const double det = e1s * e2r - e2s * e1r;
            // A triangle without area in the flattened view cannot contain the point, and dividing
            // by its determinant would fail.
            if (det == 0.0) continue;
            // These are the weights of the second and third corner. For a triangle (0,0), (4,0),
            // (0,4) and the point (1,1) the determinant is 16 and both weights are 0.25, so the
            // point is inside. Points on an edge count as inside too.
            const double l1 = ((ps - as) * e2r - e2s * (pr - ar)) / det;
            const double l2 = (e1s * (pr - ar) - (ps - as) * e1r) / det;
            inside = l1 >= 0.0 && l1 <= 1.0 && l2 >= 0.0 && l2 <= 1.0 && l1 + l2 <= 1.0;
        }
        if (!inside) continue;
        if (hit.hit && !(t < hit.best)) continue;
        hit.hit = 1;
        hit.best = t;
        hit.point = at;
        hit.normal = normal;
        any = true;
        // With this flag the first polygon hit ends the search, even if a later one would be
        // nearer.
        if (hit.stopAtFirst) return true;
    }
    return any;
}

void CArticPart::draw() {
    SVertex corners[CPartPolygon::kMaxVertices];
    // A polygon of n corners splits into n - 2 triangles, so the limit of 16 corners needs room
    // for 42 indices.
    std::uint16_t fan[(CPartPolygon::kMaxVertices - 2) * 3];
    const std::int32_t* n = normals_.get();
    for (int i = 0; i < faceCount_; ++i) {
        CPartPolygon& p = polygons_[i];
        if (p.vertexCount < 3) continue;
        bool inRange = true;
        for (int k = 0; k < p.vertexCount; ++k) inRange &= p.refs[k] >= 0 && p.refs[k] < vertexCount_;
        if (!inRange) continue;
        for (int k = 0; k < p.vertexCount; ++k) {
            const CPartVertex& v = vertices_[p.refs[k]];
            SVertex& c = corners[k];
            c.x = v.x;
            c.y = v.y;
            c.z = v.z;
            // Shading 2 uses the blended normal of each vertex, scaled back from 1/65536 units.
            // Other polygons, or a part without a normal list, give all corners the polygon's own
            // normal and so look flat.
            if (n && p.shading == 2) {
                c.nx = static_cast<float>(n[p.refs[k] * 3] / 65536.0);
                c.ny = static_cast<float>(n[p.refs[k] * 3 + 1] / 65536.0);
                c.nz = static_cast<float>(n[p.refs[k] * 3 + 2] / 65536.0);
            } else {
                c.nx = p.normal[0];
                c.ny = p.normal[1];
                c.nz = p.normal[2];
            }
            c.u = p.u[k];
            c.v = p.v[k];
        }
        // A polygon with four corners gives the triangles 0,1,2 and 0,2,3. The indices count
        // within corners, not within the part's vertices.
        for (int k = 2; k < p.vertexCount; ++k) {
            fan[(k - 2) * 3] = 0;
            fan[(k - 2) * 3 + 1] = static_cast<std::uint16_t>(k - 1);
            fan[(k - 2) * 3 + 2] = static_cast<std::uint16_t>(k);
        }
        STextureRef texture;
        // Polygons without a texture take the same drawing path with a plain named texture in its
        // place.
        copyName(texture.name, sizeof texture.name, p.textured && p.texture[0] ? p.texture : "white.raw");
        CMini3D::useTexture(texture, 0);
        CMini3D::drawPolyList(corners, p.vertexCount, fan, p.vertexCount - 2);
    }
}

// ---- the designer's buffers ----

void CArticPart::exportToDesigner(int partNumber, bool reset, const SAffineTransform* transform) const {
    IModelTools& tools = modelTools();
    if (reset) tools.emptyDesignerModel();
    // Read after the optional emptying, so that without a reset this part is appended behind what
    // is there. With 100 vertices present, a corner that refers to vertex 3 is stored as 103.
    const int base = tools.designerVertexCount();
    for (int i = 0; i < vertexCount_; ++i) {
        SVector at(vertices_[i].x, vertices_[i].y, vertices_[i].z);
        if (transform) at = transform->transformPoint(at);
        const float position[3] = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
        float normal[3] = {0.0f, 0.0f, 0.0f};
        // Without a list of vertex normals, zero vectors are passed.
        if (normals_)
            for (int c = 0; c < 3; ++c) normal[c] = static_cast<float>(normals_[i * 3 + c] / 65536.0);
        tools.setDesignerVertex(base + i, position, normal);
    }
    tools.setDesignerVertexCount(base + vertexCount_);
    for (int i = 0; i < faceCount_; ++i) {
        const CPartPolygon& p = polygons_[i];
        SDesignerPolygonView view;
        view.kind = p.textured ? 2 : 0;
        view.texture = p.texture;
        view.part = partNumber;
        for (int k = 0; k < p.vertexCount; ++k) {
            view.corners.push_back(base + p.refs[k]);
            // The designer keeps texture coordinates as whole numbers of 1/256. A u of 0.5 becomes
            // 128 and returns unchanged, while 0.3 becomes 77 and returns as about 0.3008.
            view.u.push_back(static_cast<int>(std::lround(p.u[k] * 256.0f)));
            view.v.push_back(static_cast<int>(std::lround(p.v[k] * 256.0f)));
        }
        tools.addDesignerPolygon(view);
    }
    std::string bare(name_);
    // The name is cut at the first dot, so wheel.old.part becomes wheel.
    const std::size_t dot = bare.find('.');
    if (dot != std::string::npos) bare.resize(dot);
    tools.setDesignerPartName(partNumber, bare.c_str());
}

// Replaces the whole mesh with what the buffers hold. The buffered vertex normals are not taken
// over; planes and normals are computed afresh at the end.
void CArticPart::importDesignerModel() {
    IModelTools& tools = modelTools();
    vertexCount_ = faceCount_ = 0;
    const int vertices = tools.designerVertexCount();
    for (int i = 0; i < vertices; ++i) {
        float position[3], normal[3];
        if (!tools.designerVertex(i, position, normal)) break;
        addVertex(position[0], position[1], position[2]);
    }
    const int polygons = tools.designerPolygonCount();
    for (int i = 0; i < polygons; ++i) {
        SDesignerPolygonView view;
        if (!tools.designerPolygon(i, view)) break;
        CPartPolygon p;
        // Corners beyond the polygon limit are left out. The size checks below allow for views
        // that carry fewer texture coordinates than corners.
        p.vertexCount = std::min<int>(static_cast<int>(view.corners.size()), CPartPolygon::kMaxVertices);
        p.setTexture(view.texture.c_str());
        p.setOriginalTexture(view.texture.c_str());
        for (int k = 0; k < p.vertexCount; ++k) {
            p.refs[k] = view.corners[static_cast<std::size_t>(k)];
            if (static_cast<std::size_t>(k) < view.u.size()) p.u[k] = view.u[static_cast<std::size_t>(k)] / 256.0f;
            if (static_cast<std::size_t>(k) < view.v.size()) p.v[k] = view.v[static_cast<std::size_t>(k)] / 256.0f;
        }
        addPolygon(p);
    }
    computePlanes();
    ComputeIntensities();
}

void CArticPart::importDesignerPart(const SAffineTransform& transform, int partNumber) {
    IModelTools& tools = modelTools();
    vertexCount_ = faceCount_ = 0;
    // Maps each buffer vertex to its index in this part, with -1 for not yet added. A vertex is
    // added when the first matching polygon needs it, so those of other parts stay out. If the
    // polygons use buffer vertices 7, 9 and 7 again, they become 0, 1 and 0.
    std::vector<int> remap(static_cast<std::size_t>(std::max(tools.designerVertexCount(), 0)), -1);
    const int polygons = tools.designerPolygonCount();
    for (int i = 0; i < polygons; ++i) {
        SDesignerPolygonView view;
        if (!tools.designerPolygon(i, view) || view.part != partNumber) continue;
        if (faceCount_ >= kMaxImport) {
            StringSB message(translateText("<<1>> faces exceeds limit of <<2>>"));
            message.fillInt(faceCount_ + 1).fillInt(kMaxImport);
            GTFO("%s", message.text());
            return;
        }
        CPartPolygon p;
        p.vertexCount = std::min<int>(static_cast<int>(view.corners.size()), CPartPolygon::kMaxVertices);
        for (int k = 0; k < p.vertexCount; ++k) {
            const int corner = view.corners[static_cast<std::size_t>(k)];
            if (corner < 0 || static_cast<std::size_t>(corner) >= remap.size()) continue;
            int& to = remap[static_cast<std::size_t>(corner)];
            if (to < 0) {
                if (vertexCount_ >= kMaxImport) {
                    StringSB message(translateText("<<1>> vertices exceeds limit of <<2>>"));
                    message.fillInt(vertexCount_ + 1).fillInt(kMaxImport);
                    GTFO("%s", message.text());
                    return;
                }
                float position[3] = {}, normal[3] = {};
                tools.designerVertex(corner, position, normal);
                const SVector at = transform.transformPoint(SVector(position[0], position[1], position[2]));
                // The new index is the count before the call, since addVertex raises it.
                to = vertexCount_;
                addVertex(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z));
            }
            p.refs[k] = to;
            if (static_cast<std::size_t>(k) < view.u.size()) p.u[k] = view.u[static_cast<std::size_t>(k)] / 256.0f;
            if (static_cast<std::size_t>(k) < view.v.size()) p.v[k] = view.v[static_cast<std::size_t>(k)] / 256.0f;
        }
        p.setTexture(view.texture.c_str());
        p.setOriginalTexture(view.texture.c_str());
        // Transparency is decided by the texture name alone: it must begin with X in either case,
        // as in xglass.raw.
        p.transparent = view.texture[0] == 'X' || view.texture[0] == 'x' ? 1 : 0;
        p.shading = 2;
        addPolygon(p);
    }
    computePlanes();
    ComputeIntensities();
}

// ---- files ----

void CArticPart::save(const char* fileName) {
    // The last extension chooses the form, regardless of case: .mdl only fills the designer's
    // buffers, .bin writes binary records and anything else is saved as a tagged text stream.
    const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    if (!dot) {
        GTFO("Filename needs extension");
        return;
    }
    if (strcasecmp(dot, ".mdl") == 0) {
        exportToDesigner(0, true);
        return;
    }
    if (strcasecmp(dot, ".bin") == 0) {
        writeBinary(fileName, 0);
        return;
    }
    std::string disk;
    diskPathForWriting("models", fileName, disk);  // makes the folder
    CReplacingFileStream stream("models", fileName, "w", "part", 0, CStream::kTextMode);
    if (!stream.isOpen()) {
        StringSB message(translateText("Could not save file .\\models\\<<1>>"));
        message.fillText(fileName);
        GTFO("%s", message.text());
        return;
    }
    writeTo(stream, nullptr, nullptr);
    // The commit follows only after the whole part has been written; the early return above leaves
    // without one.
    stream.commit();
}

// vertexBase is added to every vertex index in the file, so a part can refer to a vertex range
// that starts later than 0.
int CArticPart::writeBinary(const char* fileName, std::int32_t vertexBase) {
    return writeBinaryForm(fileName, vertexBase, false);
}

// The ending is always replaced, so hull.mdl is written to hull.bin. This form leaves out the
// vertex normals and gives all polygons one facet type.
int CArticPart::writeBinaryFlat(const char* fileName) {
    std::string name(fileName ? fileName : "");
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    name += ".bin";
    return writeBinaryForm(name.c_str(), 0, true);
}

// Writes a header, the vertices, the vertex normals unless flat, then the polygons and a closing
// 0. All numbers go through putLE as 32-bit words; texture names are the only other data. Returns
// 1 on success and 0 if the file cannot be opened or closed.
int CArticPart::writeBinaryForm(const char* fileName, std::int32_t vertexBase, bool flat) {
    std::FILE* file = openFileInFolder("models", fileName, "wb");
    if (!file) return 0;
    // Sorting lets each texture name be written once ahead of its group. It also reorders the part
    // in memory, so polygon indices held elsewhere change their meaning after a save.
    sortByTexture();
    if (!flat && !normals_) ComputeIntensities();
    putLE(file, 20);
    putLE(file, 65536);
    putLE(file, 2);
    putLE(file, vertexBase);
    putLE(file, vertexCount_);
    for (int i = 0; i < vertexCount_; ++i) {
        // Positions are stored in units of 1/256, so 1.5 becomes 384.
        putLE(file, roundWord(vertices_[i].x * 256.0));
        putLE(file, roundWord(vertices_[i].y * 256.0));
        putLE(file, roundWord(vertices_[i].z * 256.0));
    }
    if (!flat) {
        putLE(file, 3);
        putLE(file, vertexBase);
        putLE(file, vertexCount_);
        // If no normals could be built, zeros take their place so that the block keeps the length
        // announced above.
        for (int i = 0; i < vertexCount_ * 3; ++i) putLE(file, normals_ ? normals_[i] : 0);
    }
    // Starting from an empty name means untextured polygons, which sort to the front, get no
    // texture record.
    const char* previous = "";
    for (int i = 0; i < faceCount_; ++i) {
        const CPartPolygon& p = polygons_[i];
        if (std::strcmp(p.texture, previous) != 0) {
            putLE(file, 13);
            putLE(file, 0);
            char name[16] = {};
            // One byte fewer than the zeroed buffer is copied, so the name in the file is always
            // terminated.
            std::memcpy(name, p.texture, sizeof name - 1);
            std::fwrite(name, 1, sizeof name, file);
            previous = p.texture;
        }
        putLE(file, flat ? 62 : p.facetType(partSelection.defaultFacet));
        putLE(file, p.vertexCount);
        for (float n : p.normal) putLE(file, roundWord(n * 65535.0));
        // The scale is the product of the other two, 65535 for normals and 256 for positions,
        // which keeps the plane equation valid in whole numbers. A normal (0,0,1) at height 2
        // gives 65535 and 33553920, and a vertex on it has z = 512, with 512 * 65535 = 33553920.
        putLE(file, roundWord(p.distance * 16776960.0));
        for (int k = 0; k < p.vertexCount; ++k) {
            putLE(file, vertexBase + p.refs[k]);
            // In the flat form every corner gets the same coordinates, so the polygon's own u and
            // v play no part.
            putLE(file, flat ? 8388608 : roundWord(p.u[k] * 65536.0));
            putLE(file, flat ? 8388608 : roundWord(p.v[k] * 65536.0));
        }
    }
    putLE(file, 0);
    // Buffered data may reach the disk only at this point, so the result of closing decides what
    // is returned.
    const bool ok = std::fclose(file) == 0;
    return ok ? 1 : 0;
}

// ---- the editors' views ----

std::int32_t normalDisplayLength = 0x10000;

namespace {
// Vertex-list entries past any part's vertices, for the ends of normals.
constexpr int kNormalEnd = kVertexListSize - 10;
constexpr int kNormalBase = kVertexListSize - 9;

// Multiplies the step between two points by the position of a third, measured from the eye at the
// origin. A step from z = 10 to z = 9 gives -10, and a negative result means moving toward the
// eye. Doubles keep the products from overflowing.
double viewDot(const SPolygonVertex& a, const SPolygonVertex& from, const SPolygonVertex& to) {
    return (static_cast<double>(to.x) - from.x) * a.x + (static_cast<double>(to.y) - from.y) * a.y +
           (static_cast<double>(to.z) - from.z) * a.z;
}

// Whether a direction (feet, in the model frame) at a point points back toward the eye: its
// end is taken through the layer too, so the view's handedness does not matter.
bool pointsAtEye(const double at[3], const double direction[3]) {
    const double end[3] = {at[0] + direction[0], at[1] + direction[1], at[2] + direction[2]};
    // Both projected ends stay in the two reserved entries after the return, and drawNormals draws
    // its line from them.
    transformVertexDouble(kNormalBase, at);
    transformVertexDouble(kNormalEnd, end);
    const SPolygonVertex& from = vertexList3D[kNormalBase];
    return viewDot(from, from, vertexList3D[kNormalEnd]) < 0.0;
}

// A negative value in rest[1] is taken as a vertex with no place on the screen; callers check this
// before they use the screen position.
bool vertexProjects(const SPolygonVertex& v) { return v.rest[1] >= 0; }
// Screen positions are held in 1/65536 of a pixel, so 6553600 means 100.
double partScreenX(const SPolygonVertex& v) { return v.rest[1] / 65536.0; }
double partScreenY(const SPolygonVertex& v) { return v.rest[2] / 65536.0; }

// Must pass before the corners are used as indices, both into the part's vertices and into
// vertexList3D.
bool refsInRange(const CPartPolygon& p, int vertexCount) {
    if (p.vertexCount < 3) return false;
    for (int k = 0; k < p.vertexCount; ++k)
        if (p.refs[k] < 0 || p.refs[k] >= vertexCount) return false;
    return true;
}

// Even-odd crossings of a ray from the point toward +x.
bool coversPoint(const CPartPolygon& p, double x, double y) {
    bool inside = false;
    // j trails one corner behind k and starts at the last one, so the closing edge is tested as
    // well.
    for (int k = 0, j = p.vertexCount - 1; k < p.vertexCount; j = k++) {
        const SPolygonVertex &a = vertexList3D[p.refs[k]], &b = vertexList3D[p.refs[j]];
        const double ay = partScreenY(a), by = partScreenY(b);
        // An edge counts only if its ends lie on different sides of y, which also rules out a zero
        // divisor for level edges. Using the same strict comparison at both ends counts a corner
        // exactly at y once and not twice.
        if ((ay > y) != (by > y) && x < (partScreenX(b) - partScreenX(a)) * (y - ay) / (by - ay) + partScreenX(a))
            inside = !inside;
    }
    return inside;
}
}  // namespace

bool CArticPart::projectVertices() const {
    // The part fills the entries from 0 up, so with this limit the two entries for the ends of
    // normals stay free. The list is shared, so the results hold only until something else is
    // projected into it.
    if (vertexCount_ > kNormalEnd) return false;
    for (int i = 0; i < vertexCount_; ++i) {
        const double at[3] = {vertices_[i].x, vertices_[i].y, vertices_[i].z};
        transformVertexDouble(i, at);
    }
    return true;
}

// Any point of the plane would do; the first corner is used. The caller must have checked the
// indices, and the two reserved entries are overwritten.
bool CArticPart::facesEye(const CPartPolygon& p) const {
    const CPartVertex& v = vertices_[p.refs[0]];
    const double at[3] = {v.x, v.y, v.z};
    const double normal[3] = {p.normal[0], p.normal[1], p.normal[2]};
    return pointsAtEye(at, normal);
}

void CArticPart::drawNormals() {
    if (!projectVertices()) return;
    // The length is in 1/65536 units, so the initial value draws normals one unit long.
    const double length = normalDisplayLength / 65536.0;
    for (int i = 0; i < faceCount_; ++i) {
        const CPartPolygon& p = polygons_[i];
        if (!refsInRange(p, vertexCount_) || !facesEye(p)) continue;
        if (p.shading == 2 && normals_) {
            setDrawColor(-250);
            refreshDrawColor();
            for (int k = 0; k < p.vertexCount; ++k) {
                const int r = p.refs[k];
                const double at[3] = {vertices_[r].x, vertices_[r].y, vertices_[r].z};
                const double along[3] = {normals_[r * 3] / 65536.0 * length, normals_[r * 3 + 1] / 65536.0 * length,
                                         normals_[r * 3 + 2] / 65536.0 * length};
                // The polygon faces the eye, but a blended normal at one of its corners can still
                // point away, so each is tested on its own. The test also projects both ends of
                // the line.
                if (pointsAtEye(at, along)) draw3dLine(vertexList3D[kNormalBase], vertexList3D[kNormalEnd]);
            }
        } else {
            // Without smooth shading one line is drawn from the average of the corners along the
            // polygon's normal.
            double middle[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < p.vertexCount; ++k) {
                middle[0] += vertices_[p.refs[k]].x / p.vertexCount;
                middle[1] += vertices_[p.refs[k]].y / p.vertexCount;
                middle[2] += vertices_[p.refs[k]].z / p.vertexCount;
            }
            const double along[3] = {p.normal[0] * length, p.normal[1] * length, p.normal[2] * length};
            const double end[3] = {middle[0] + along[0], middle[1] + along[1], middle[2] + along[2]};
            transformVertexDouble(kNormalBase, middle);
            transformVertexDouble(kNormalEnd, end);
            setDrawColor(-249);
            refreshDrawColor();
            draw3dLine(vertexList3D[kNormalBase], vertexList3D[kNormalEnd]);
        }
    }
}

int CArticPart::pickVertex(float x, float y) {
    if (!projectVertices()) return -1;
    // A vertex counts when a polygon facing the eye uses it.
    std::vector<char> facing(static_cast<std::size_t>(vertexCount_), 0);
    for (int i = 0; i < faceCount_; ++i) {
        const CPartPolygon& p = polygons_[i];
        if (!refsInRange(p, vertexCount_) || !facesEye(p)) continue;
        for (int k = 0; k < p.vertexCount; ++k) facing[static_cast<std::size_t>(p.refs[k])] = 1;
    }
    // The nearest vertex is returned however far from the point it is, so a caller that wants a
    // pick radius must measure it itself. The result is -1 when no vertex qualifies, and on equal
    // distances the first one found stays.
    int best = -1;
    double nearest = 1000000.0;
    for (int i = 0; i < faceCount_; ++i) {
        const CPartPolygon& p = polygons_[i];
        if (!refsInRange(p, vertexCount_)) continue;
        for (int k = 0; k < p.vertexCount; ++k) {
            const int r = p.refs[k];
            const SPolygonVertex& v = vertexList3D[r];
            if (!facing[static_cast<std::size_t>(r)] || !vertexProjects(v)) continue;
            const double d = std::hypot(partScreenX(v) - x, partScreenY(v) - y);
            if (d < nearest) {
                nearest = d;
                best = r;
            }
        }
    }
    return best;
}

int CArticPart::pickPolygon(float x, float y, std::int32_t& depth) {
    // depth is input and output: only polygons nearer than its value are accepted, and it is
    // lowered to the one found. Carried from part to part, it finds the nearest polygon of all of
    // them, provided the caller starts it high enough.
    if (!projectVertices()) return -1;
    int best = -1;
    for (int i = 0; i < faceCount_; ++i) {
        const CPartPolygon& p = polygons_[i];
        if (!refsInRange(p, vertexCount_)) continue;
        bool all = true;
        std::int32_t nearest = INT32_MAX;
        for (int k = 0; k < p.vertexCount; ++k) {
            const SPolygonVertex& v = vertexList3D[p.refs[k]];
            all &= vertexProjects(v);
            nearest = std::min(nearest, v.z);  // view depth: the nearer, the smaller
        }
        // The order matters: coversPoint relies on every corner having a screen position. A
        // polygon is ranked by its nearest corner, not by its depth under the point. The facing
        // test comes last because it projects two more points.
        if (!all || nearest >= depth || !coversPoint(p, x, y) || !facesEye(p)) continue;
        depth = nearest;
        best = i;
    }
    return best;
}

namespace {
// The part into the emptied buffers, the designer's work, and the buffers back; without a
// designer that took the part there is nothing to take back and the part stays.
template <class Work>
void throughDesigner(CArticPart& part, Work work) {
    IModelTools& tools = modelTools();
    // The buffers are emptied first, so whatever the designer held before is lost.
    part.exportToDesigner(0, true);
    // Differing counts show that the buffers did not take the part.
    if (tools.designerVertexCount() != part.vertexCount() || tools.designerPolygonCount() != part.faceCount()) return;
    work(tools);
    // The mesh is rebuilt from the buffers, so vertex and polygon indices from before may no
    // longer fit. Fields the polygon view does not carry, such as shading and zBuffer, return to
    // their initial values, and texture coordinates are rounded to 1/256.
    part.importDesignerModel();
}
}  // namespace

// Even though it only saves, the part is replaced afterwards by what the buffers hold, just as
// after the editing calls below.
void CArticPart::saveThroughDesigner(const char* fileName) {
    throughDesigner(*this, [fileName](IModelTools& tools) { tools.saveDesignerModel(fileName); });
}

// Welding can lower the number of vertices; the import takes the new count from the buffers, so
// callers must ask for it again.
void CArticPart::weldThroughDesigner(double tolerance, double second) {
    throughDesigner(*this, [=](IModelTools& tools) { tools.weldDesignerVertices(tolerance, second); });
}

// Faces can be joined here, so faceCount and any stored polygon index must be fetched again
// afterwards.
void CArticPart::mergeCoplanarThroughDesigner(double angle) {
    throughDesigner(*this, [angle](IModelTools& tools) { tools.mergeDesignerPolygons(angle); });
}
