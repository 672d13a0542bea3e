/*
 * Turns shoreline data into land and water polygons and answers which of them holds a position or
 * a rectangle. Two readers fill a CGroundTypePolygonSet: readGSHHS takes whole shorelines in
 * big-endian numbers, and loadFromGTP takes one detail cell in little-endian numbers, found
 * through readCoastDirectory. Both add vertices to the set and let polygons refer to them, so a
 * polygon and its vertices must belong to the same set. SaveAsGTP writes the cell record that
 * loadFromGTP reads, so the two layouts must change together. Level and type travel through the
 * tag stream but not through the cell record.
 */
#include "core/terrain/groundtypepolygon.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/terrain/globe.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

bool readBigEndian32(std::FILE* file, std::int32_t& out) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, file) != 4) return false;
    // The bytes are widened to unsigned before the shift, because a first byte of 0x80 or more
    // would overflow a signed int. Negative coordinates come out of the final cast.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
                                    static_cast<std::uint32_t>(b[2]) << 8 | b[3]);
    return true;
}

bool readLittle16(std::FILE* file, std::int16_t& out) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, file) != 2) return false;
    // The cast makes 0xFFFF into -1, so a count or index with its top bit set reaches the callers
    // as a negative number, which they reject.
    out = static_cast<std::int16_t>(b[0] | b[1] << 8);
    return true;
}

bool readLittle32(std::FILE* file, std::int32_t& out) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, file) != 4) return false;
    out = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

bool readLittleFloat(std::FILE* file, float& out) {
    std::int32_t bits = 0;
    if (!readLittle32(file, bits)) return false;
    // Copying the bits keeps the float exactly as stored; converting the integer would change its
    // value. On failure out is left as it was.
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

// Keeps just the low 16 bits of v. SaveAsGTP checks its counts against 32767 first, so nothing is
// cut there.
void putLittle16(std::vector<unsigned char>& out, int v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void putLittleFloat(std::vector<unsigned char>& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((bits >> (8 * i)) & 0xFF));
}

// Queries work in the plane of the polygons: longitude becomes x, latitude becomes z, and y is
// fixed at 0 like that of the vertices the readers add.
SVector pointOf(const SPosition& p) { return SVector(p.longitude.value, 0.0, p.latitude); }

// Longitude limits in millionths of a degree, 270 and 180 degrees. In a shoreline flagged as
// crossing Greenwich, a longitude above the limit is moved 360 degrees west.
constexpr std::int32_t kGreenwichFirstLimit = 270000000;
constexpr std::int32_t kGreenwichLaterLimit = 180000000;

}  // namespace

// ---- polygon ----

CGroundTypePolygon::~CGroundTypePolygon() = default;

int CGroundTypePolygon::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("levl"):
            stream.readInt(level);
            return kHandled;
        case makeTag("type"):
            stream.readInt(type);
            return kHandled;
        default:
            return CComplexPolygon::handleTag(tagText, stream);
    }
}

void CGroundTypePolygon::writeBody(CStream& stream) {
    CComplexPolygon::writeBody(stream);
    // For these two callers the base body is still written but level and type are left out, so a
    // polygon read back from such a stream keeps the values it had before reading.
    if (stream.callerIs("levl") || stream.callerIs("sveh")) return;
    stream.writeTag("levl", "---- polygon level ----");
    stream.writeInt(level);
    stream.writeTag("type", "---- polygon type ----");
    stream.writeInt(type);
}

CComplexPolygon* CGroundTypePolygon::clone() const {
    // The copy gets the same owner as the original but is not appended to it here; the caller has
    // to place or delete it.
    auto* copy = new (std::nothrow) CGroundTypePolygon(owner_);
    if (!copy) {
        GTFO("No memory to clone ground type polygon");
        return nullptr;
    }
    copy->assign(*this);
    return copy;
}

// Debug aids; nothing draws coastline outlines yet.
void CGroundTypePolygon::drawOutline() {}
void CGroundTypePolygon::drawOutlineSoftware() {}

void CGroundTypePolygon::assign(const CGroundTypePolygon& other) {
    // Copying a polygon onto itself stops here, before copyFrom would have the same object as
    // source and target.
    if (&other == this) return;
    copyFrom(other);
    level = other.level;
    type = other.type;
}

// ---- set ----

CGroundTypePolygonSet::~CGroundTypePolygonSet() = default;

CComplexPolygon* CGroundTypePolygonSet::NewPolygon(CComplexPolygonSet* owner) {
    auto* p = new (std::nothrow) CGroundTypePolygon(owner);
    if (!p) GTFO("No memory CGroundTypePolygonSet::NewPolygon");
    return p;
}

CComplexPolygon* CGroundTypePolygonSet::NewPolygon(CComplexPolygonSet* owner, const CComplexPolygon* templatePolygon) {
    // Takes the record index, level and type of the template but none of its vertices. A template
    // of another polygon class gives the record index alone, and level 0 and type 3 remain.
    auto* p = static_cast<CGroundTypePolygon*>(NewPolygon(owner));
    if (!p || !templatePolygon) return p;
    p->setRecordIndex(templatePolygon->recordIndex());
    if (const auto* t = dynamic_cast<const CGroundTypePolygon*>(templatePolygon)) {
        p->level = t->level;
        p->type = t->type;
    }
    return p;
}

CComplexPolygonSet* CGroundTypePolygonSet::NewPolygonSet() {
    auto* s = new (std::nothrow) CGroundTypePolygonSet;
    if (!s) GTFO("No memory CGroundTypePolygonSet::NewPolygonSet");
    return s;
}

// Nested shorelines have rising levels, so the highest level holding the point is the innermost
// shore. With land at level 1 and a lake in it at level 2, a point in the lake is held by both and
// the lake is returned.
const CGroundTypePolygon* CGroundTypePolygonSet::highestAt(const SPosition& position) const {
    const SVector p = pointOf(position);
    const CGroundTypePolygon* best = nullptr;
    // Starting at -1 lets a polygon of level 0 win, while one with a negative level is never
    // chosen.
    std::int32_t bestLevel = -1;
    for (int i = 0; i < polygonCount(); ++i) {
        // The cast is unchecked, so the set may hold nothing but CGroundTypePolygon objects. The
        // NewPolygon overrides create just those.
        const auto* g = static_cast<const CGroundTypePolygon*>(polygonAt(i));
        // The strict comparison keeps the earlier polygon on equal levels, and testing the level
        // first spares the containment test for polygons that could not win.
        if (g->level > bestLevel && g->containsPoint(p)) {
            bestLevel = g->level;
            best = g;
        }
    }
    return best;
}

std::int32_t CGroundTypePolygonSet::typeAt(const SPosition& position) const {
    const CGroundTypePolygon* p = highestAt(position);
    return p ? p->type : -1;
}

std::int32_t CGroundTypePolygonSet::levelAt(const SPosition& position) const {
    const CGroundTypePolygon* p = highestAt(position);
    return p ? p->level : -1;
}

CComplexPolygon* CGroundTypePolygonSet::polygonContainingRect(const SVector& corner0, const SVector& corner1) {
    CComplexPolygon* best = nullptr;
    std::int32_t bestLevel = -1;
    for (int i = 0; i < polygonCount(); ++i) {
        auto* g = static_cast<CGroundTypePolygon*>(polygonAt(i));
        // One crossed outline means that the rectangle has more than one ground type, so the
        // answer is null even if a containing polygon was already found. The loop therefore has to
        // visit the whole set before it can return best.
        if (g->rectCrossesOutline(corner0, corner1)) return nullptr;
        if (g->level > bestLevel && g->containsRect(corner0, corner1)) {
            bestLevel = g->level;
            best = g;
        }
    }
    return best;
}

CComplexPolygon* CGroundTypePolygonSet::pickPolygon(int screenX, int screenY) {
    // The terrain under the screen point, searched to twenty feet (in nautical miles).
    SPosition ground;
    if (!globe || !globe->pickGround(screenX, screenY, static_cast<float>(20.0 / 6076.0), ground)) return nullptr;
    const SVector point = pointOf(ground);
    CComplexPolygon* best = nullptr;
    // Size decides here, not level as in highestAt. Only a polygon with an area below this
    // starting value can be picked, and the earlier one stays on equal areas.
    double smallest = 100000000.0;
    for (int i = 0; i < polygonCount(); ++i) {
        CComplexPolygon* polygon = polygonAt(i);
        if (!polygon->containsPoint(point)) continue;
        const double a = polygon->area();
        if (a < smallest) {
            smallest = a;
            best = polygon;
        }
    }
    return best;
}

SComplexVertex* CGroundTypePolygonSet::pickVertex(int screenX, int screenY) {
    return CComplexPolygonSet::pickVertex(screenX, screenY);
}

void CGroundTypePolygonSet::drawOutlines() {
    for (int i = 0; i < polygonCount(); ++i) static_cast<CGroundTypePolygon*>(polygonAt(i))->drawOutline();
}

// Reads records of a 36-byte header followed by n points of two 32-bit numbers, until no full
// header is left. The old contents are dropped before the file is opened, so a missing file leaves
// an empty set and still returns true.
bool CGroundTypePolygonSet::readGSHHS(const char* name) {
    clear();
    std::FILE* file = openPodFileStream("coast", name, "rb");
    if (!file) return true;
    std::int32_t limit = kGreenwichFirstLimit;
    bool complete = true;
    for (;;) {
        unsigned char header[36];
        if (std::fread(header, 1, sizeof header, file) != sizeof header) break;  // the normal end
        auto field = [&](int i) {
            const unsigned char* b = header + 4 * i;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) << 24 |
                                             static_cast<std::uint32_t>(b[1]) << 16 |
                                             static_cast<std::uint32_t>(b[2]) << 8 | b[3]);
        };
        // Header fields are numbered in 4-byte steps: field(1) is the point count at byte 4 and
        // field(2) the level at byte 8. A count of zero or less adds a polygon without vertices.
        const std::int32_t n = field(1);
        const std::int32_t level = field(2);
        // Either byte being nonzero sets the flag, so the byte order of this 16-bit field does not
        // matter.
        const bool greenwich = (header[32] | header[33]) != 0;
        if (level < 1 || level > 4) {
            // The file is closed before GTFO because that call need not return; under the tests'
            // fatal catcher it throws.
            closePodFileStream(file);
            GTFO("Illegal coastline level");
            return false;
        }
        auto* polygon = static_cast<CGroundTypePolygon*>(NewPolygon(this));
        if (!polygon) {
            closePodFileStream(file);
            GTFO("No memory for new coastline polygon");
            return false;
        }
        polygon->level = level;
        // Odd levels are land (3) and even levels water (8): land, lake, island in the lake, pond
        // on the island.
        polygon->type = level == 1 || level == 3 ? 3 : 8;
        for (std::int32_t i = 0; i < n && complete; ++i) {
            std::int32_t x = 0, y = 0;
            if (!readBigEndian32(file, x) || !readBigEndian32(file, y)) {
                // A cut point list is an error of this file, not the end of the program.
                std::fputs("gshhs:  Error reading file.\n", stderr);
                complete = false;
                break;
            }
            double longitude = x * 1e-6;
            // With the first limit, 359000000 becomes -1 degree and 200000000 stays at 200. With
            // the later limit, 200000000 becomes -160.
            if (greenwich && x > limit) longitude -= 360.0;
            // Millionths of a degree become arc-seconds: 1000000 is 1 degree, stored as 3600.
            SComplexVertex* v = addVertex(SVector(longitude * 3600.0, 0.0, y * 1e-6 * 3600.0), true);
            polygon->appendVertex(v);
        }
        if (!complete) {
            // The unfinished polygon was never appended, so it has to be deleted here. Polygons
            // completed earlier stay in the set.
            delete polygon;
            break;
        }
        // Its vertices are already this set's: stored as it is, a copy would add them again.
        appendPolygon(polygon);
        // Lowered after the first stored polygon whether or not that one had the Greenwich flag,
        // so the wide limit serves the first record alone.
        limit = kGreenwichLaterLimit;
    }
    closePodFileStream(file);
    return complete;
}

// ---- the tile coastline file ----

void coastFileName(int globeColumn, int globeRow, char (&out)[16]) {
    // The masks keep both numbers within 0 to 255, so the name is 11 characters and fits the
    // buffer with its terminator. Column 3 and row 150 give "v003150.gtp".
    std::snprintf(out, sizeof out, "v%03d%03d.gtp", globeColumn & 255, globeRow & 255);
}

bool readCoastDirectory(std::FILE* file, long base, long size, std::vector<SCoastDirectoryEntry>& out) {
    out.clear();
    std::int16_t count = 0;
    if (std::fseek(file, base, SEEK_SET) != 0 || !readLittle16(file, count) || count < 0) return false;
    // The directory is a 2-byte count and 6 bytes per entry, so three entries end at byte 20. Cell
    // records lie behind it, which is why a smaller offset is refused below.
    const long records = 2 + 6L * count;
    if (records > size) return false;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SCoastDirectoryEntry e{};
        // Fields are read one at a time because the struct may be padded to more than the 6 bytes
        // stored in the file.
        if (!readLittle16(file, e.cell) || !readLittle32(file, e.offset) || e.cell < 0 || e.cell >= 4096 ||
            e.offset < records || e.offset >= size) {
            out.clear();
            return false;
        }
        out.push_back(e);
    }
    return true;
}

// ---- area ----

CGroundArea::~CGroundArea() { delete polygons; }

int CGroundArea::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("typ1"):
            stream.readInt(column);
            stream.readInt(row);
            stream.readInt(defaultType);
            return kHandled;
        case makeTag("typ2"): {
            stream.readInt(column);
            stream.readInt(row);
            stream.readInt(defaultType);
            auto* set = new (std::nothrow) CGroundTypePolygonSet;
            if (!set) {
                GTFO("No memory for new ground type polygon set");
                return kHandled;
            }
            // The new set is read in full before the old one is deleted and replaced. Its data
            // follows the three numbers directly, in the order writeBody writes them.
            set->readFrom(stream, 1);
            delete polygons;
            polygons = set;
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CGroundArea::writeBody(CStream& stream) {
    if (stream.callerIs("levl") || stream.callerIs("sveh")) return;
    stream.writeTag(polygons ? "typ2" : "typ1", polygons ? "-has polys" : "-no polys");
    stream.writeInt(column);
    stream.writeInt(row);
    stream.writeInt(defaultType);
    if (polygons) polygons->writeTo(stream, nullptr, nullptr);
}

bool CGroundArea::loadFromGTP(int detailColumn, int detailRow) {
    if (!polygons) return false;
    // A globe tile is 64 by 64 detail cells. Detail column 197 and row 9609 lie in tile (3, 150)
    // at local column 5 and row 9, so the wanted cell is 5 + 64 * 9 = 581.
    const int gc = detailColumn / 64, gr = detailRow / 64;
    const SPosition corner = CGlobe::globeTileCorner(gc, gr);
    const int wanted = detailColumn % 64 + 64 * (detailRow % 64);
    char name[16];
    coastFileName(gc, gr, name);
    const std::int32_t size = getFileSize("coast", name);
    std::FILE* file = size > 0 ? openPodFileStream("coast", name, "rb") : nullptr;
    if (!file) return false;
    // Directory offsets count from the position at which the stream was opened, which need not be
    // 0, so each seek adds base.
    const long base = std::ftell(file);
    std::vector<SCoastDirectoryEntry> directory;
    const SCoastDirectoryEntry* entry = nullptr;
    if (readCoastDirectory(file, base, size, directory))
        for (const SCoastDirectoryEntry& e : directory)
            if (e.cell == static_cast<std::int16_t>(wanted)) {
                entry = &e;
                break;
            }
    if (!entry) {
        closePodFileStream(file);
        return false;
    }
    // Set only once the entry is found, so a missing file or cell leaves the area alone. A broken
    // record found later empties the polygons but keeps these new values.
    column = detailColumn;
    row = detailRow;
    defaultType = 8;
    bool ok = std::fseek(file, base + entry->offset, SEEK_SET) == 0;
    std::int16_t vertices = 0;
    // The vertex block and the polygon count byte must fit before any vertex is added: 3 vertices
    // need 2 + 24 + 1 = 27 bytes from the offset.
    ok = ok && readLittle16(file, vertices) && vertices >= 0 &&
         entry->offset + 2 + 8L * vertices + 1 <= static_cast<long>(size);
    for (int i = 0; ok && i < vertices; ++i) {
        float dx = 0, dz = 0;
        ok = readLittleFloat(file, dx) && readLittleFloat(file, dz);
        // Vertex i of the record must become vertex i of the set, since the polygons below name
        // vertices by number. That is why the set has to be empty at the start and equal points
        // must not be merged.
        if (ok) polygons->addVertex(SVector(corner.longitude.value + dx, 0.0, corner.latitude + dz), true);
    }
    unsigned char count = 0;
    ok = ok && std::fread(&count, 1, 1, file) == 1;
    for (int p = 0; ok && p < count; ++p) {
        std::int16_t n = 0;
        ok = readLittle16(file, n) && n >= 0;
        // The record stores neither level nor type, so each polygon keeps level 0 and type 3, land
        // over the default water.
        CComplexPolygon* polygon = ok ? polygons->NewPolygon(polygons) : nullptr;
        for (int k = 0; ok && k < n; ++k) {
            std::int16_t index = 0;
            // An index outside the cell's vertices rejects the cell.
            ok = readLittle16(file, index) && index >= 0 && index < vertices;
            if (ok) polygon->appendVertex(polygons->vertexAt(index));
        }
        if (ok) {
            polygons->appendPolygon(polygon);
        } else {
            delete polygon;
        }
    }
    closePodFileStream(file);
    // Vertices and polygons added before the error are dropped, so a caller never sees half a
    // cell.
    if (!ok) polygons->clear();
    return ok;
}

// Builds the record in memory and opens the file last, so a refused cell creates no file. The
// result is a bare cell record without the directory that loadFromGTP looks for; that has to be
// put in front of it.
bool CGroundArea::SaveAsGTP(int globeColumn, int globeRow, const char* path) {
    const int vertices = polygons ? polygons->vertexCount() : 0;
    const int count = polygons ? polygons->polygonCount() : 0;
    // The record counts vertices in 16 bits and polygons in one byte: a bigger cell would be
    // stored cut, so it is refused.
    if (vertices > 32767 || count > 255) return false;
    for (int p = 0; p < count; ++p)
        if (polygons->polygonAt(p)->vertexCount() > 32767) return false;
    const SPosition corner = CGlobe::globeTileCorner(globeColumn, globeRow);
    std::vector<unsigned char> bytes;
    bytes.reserve(3 + 8 * static_cast<std::size_t>(vertices));
    putLittle16(bytes, vertices);
    for (int i = 0; i < vertices; ++i) {
        const SComplexVertex* v = polygons->vertexAt(i);
        // Offsets from the tile corner keep the precision a float would lose: near 648000
        // arc-seconds a float moves in steps of 1/16, near 5000 in steps below 0.0005.
        putLittleFloat(bytes, static_cast<float>(v->x - corner.longitude.value));
        putLittleFloat(bytes, static_cast<float>(v->z - corner.latitude));
    }
    bytes.push_back(static_cast<unsigned char>(count));
    for (int p = 0; p < count; ++p) {
        const CComplexPolygon* polygon = polygons->polygonAt(p);
        putLittle16(bytes, polygon->vertexCount());
        for (int k = 0; k < polygon->vertexCount(); ++k)
            putLittle16(bytes, polygons->vertexIndex(polygon->vertexAt(k)));
    }
    std::FILE* file = openFileInFolder("", path, "wb");
    if (!file) {
        GTFO("CGroundArea::SaveAsGTP - could not open file for writing.");
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed after a failed write too. Its
    // result counts because buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

void CGroundArea::drawOutlines() {
    if (!polygons) return;
    polygons->drawOutlines();
}

int CGroundArea::edgeCrossings(const SPosition& from, const SPosition& to, std::vector<float>& out) const {
    out.clear();
    if (polygons) {
        const SVector a = pointOf(from), b = pointOf(to);
        for (int p = 0; p < polygons->polygonCount(); ++p) {
            const CComplexPolygon* polygon = polygons->polygonAt(p);
            const int n = polygon->vertexCount();
            for (int k = 0; k < n; ++k) {
                const SVector& c = *polygon->vertexAt(k);
                // The modulo joins the last vertex to the first and so closes the outline. A
                // polygon without vertices never gets here, so n is not zero.
                const SVector& d = *polygon->vertexAt((k + 1) % n);
                double t = -1.0;
                SVector point;
                if (intersectSegments(a, b, c, d, t, point)) out.push_back(static_cast<float>(t));
            }
        }
        std::sort(out.begin(), out.end());
    }
    // Added with or without polygons, so out is never empty and its last entry marks the end of
    // the path. Equal crossings are not merged.
    out.push_back(1.0f);
    return static_cast<int>(out.size());
}
