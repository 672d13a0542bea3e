/*
 * Keeps square grids of terrain tiles that nest: a tile may hold a child grid covering the same
 * ground in finer steps. Setting the dimension allocates the per-tile and per-vertex arrays, and
 * positions, texture coordinates, altitude ranges and marks are then worked out for a grid and
 * passed down to its children. Tiles refer to textures by index into a day list and a night list
 * of names, and preparing a tile turns its index into a size-specific name that is bound or built.
 * Grids and lists are stored as tagged streams, where the dimension has to come before the data
 * that fills the arrays.
 */
#include "core/terrain/groundgrid.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/terrain/globetiles.h"
#include "engine/mini3d.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "support/translate.h"

// Number of live grids, children included: the constructor adds one and the destructor takes one
// away.
int gGroundGridCount = 0;
std::uint64_t gGroundGridChanges = 1;

namespace {

// While this is null, prepareTileTexture falls back to buildBlendedTileTexture.
TileTextureBuilder tileTextureBuilder = nullptr;

// A name longer than the record allows is cut to fit, and the result is terminated either way.
void copyName(STextureRef& entry, const char* name) {
    const std::size_t n = strnlen(name, sizeof entry.name - 1);
    std::memcpy(entry.name, name, n);
    entry.name[n] = 0;
}

// With no callback set in the cache, an entry counts as not resident, so callers take their load
// or build path.
bool isResident(STextureRef& entry) {
    const STextureCache& cache = textureCache();
    return cache.isTextureRefLoaded && cache.isTextureRefLoaded(entry);
}

}  // namespace

void setTileTextureBuilder(TileTextureBuilder builder) { tileTextureBuilder = builder; }

// The code becomes part of generated texture names, so one tile prepared at two sizes gets two
// names: 16 gives 1, 64 gives 3, 256 gives 5. A size not listed gives -1.
int textureSizeCode(int size) {
    switch (size) {
        case 16:
            return 1;
        case 32:
            return 2;
        case 64:
            return 3;
        case 128:
            return 4;
        case 256:
            return 5;
        default:
            return -1;
    }
}

// The type code packs four types, one per byte, and a single lit one is enough. For 0x00003D00 the
// second pass (shift 8) extracts 0x3D, which is 61 and in the table, so the result is true.
bool hasNightLights(std::uint32_t typeCode) {
    static const int lit[] = {61, 101, 113, 118, 126, 149, 166, 167, 168, 170, 171, 177};
    for (int shift = 0; shift < 32; shift += 8) {
        const int t = static_cast<int>((typeCode >> shift) & 0xFF);
        for (int l : lit)
            if (t == l) return true;
    }
    return false;
}

// ---- texture list ----

void CGridTextureList::clear() {
    entries_.clear();
    count_ = 0;
}

// Sets the number of slots outright rather than a minimum: a smaller n drops the names past it,
// and count_ follows so that it stays within the slots.
void CGridTextureList::reserve(int n) {
    if (n < 0) n = 0;
    entries_.resize(n);
    if (count_ > n) count_ = n;
}

// Returns the new index, or -1 for a null, empty or "null" name. Duplicates are not looked for
// here; setTextureName calls find first.
int CGridTextureList::addName(const char* name) {
    if (!name || !*name || std::strcmp(name, "null") == 0) return -1;
    if (count_ >= capacity()) reserve(capacity() + kGrowthStep);
    // Resets the whole record, so that nothing but the new name is set in it.
    entries_[count_] = STextureRef{};
    copyName(entries_[count_], name);
    return count_++;
}

const char* CGridTextureList::getName(int index) const {
    if (index < 0 || index >= count_) return "";
    return entries_[index].name;
}

// Case is ignored, so names that differ only in case share one entry, and the first match wins.
int CGridTextureList::find(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < count_; ++i)
        if (strcasecmp(entries_[i].name, name) == 0) return i;
    return -1;
}

// A name without a dot that is not resident is refused here; prepareTileTexture hands such names
// to the builder instead.
bool CGridTextureList::useTexture(int index) {
    if (index < 0 || index >= count_) return false;
    STextureRef& e = entries_[index];
    if (isResident(e) || std::strchr(e.name, '.')) {
        CMini3D::useTexture(e, 0);
        return true;
    }
    return false;
}

// Replaces the list with the names in a text file: a count, then one word per name. If the file
// cannot be opened, the existing list stays as it was.
void CGridTextureList::loadNameFile(const char* path, const char* folder) {
    std::FILE* f = openPodFileStream("", path, "r");
    if (!f) {
        StringSB message(translateText("textureNameFile path not found <<1>>"));
        message.fillText(path);
        GTFO("%s", message.text());
        return;
    }
    int count = 0;
    if (std::fscanf(f, "%d\n", &count) != 1 || count < 0) count = 0;
    // A count the file cannot hold (a name takes at least two bytes) is cut to what it can.
    long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    const long left = std::ftell(f) - here;
    std::fseek(f, here, SEEK_SET);
    // With 10 bytes left, at most 6 names are accepted, which bounds the allocation below however
    // large the stated count is.
    if (count > left / 2 + 1) count = static_cast<int>(left / 2 + 1);
    entries_.assign(count + 2, STextureRef{});
    count_ = 0;
    char word[128];
    for (int i = 0; i < count; ++i) {
        // A file that ends early leaves count_ at the number of names actually read. The width 127
        // leaves room for the terminator in word.
        if (std::fscanf(f, "%127s\n", word) != 1) break;
        char joined[256];
        if (std::strncmp(word, "wt", 2) == 0)
            std::snprintf(joined, sizeof joined, "%s", word);
        else
            std::snprintf(joined, sizeof joined, "%s%s", folder ? folder : "", word);
        // Names starting with "wt" arrive here without the folder; the others have it put in
        // front.
        copyName(entries_[count_++], joined);
    }
    closePodFileStream(f);
}

int CGridTextureList::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("txtl")) return CStreamableObject::handleTag(tagText, stream);
    std::int32_t count = 0;
    stream.readInt(count);
    // Each name takes at least a line end: a count past the stream's length is cut.
    const std::int64_t room = static_cast<std::int64_t>(stream.getLength()) - stream.tell();
    if (count < 0) count = 0;
    if (count > room) count = static_cast<std::int32_t>(room > 0 ? room : 0);
    entries_.assign(count + 2, STextureRef{});
    // The count is set before the names are read, and a line that cannot be read becomes an empty
    // name. Later names therefore keep their positions, which the tile indexes depend on.
    count_ = count;
    char line[128];
    for (int i = 0; i < count; ++i) {
        if (!stream.nextLine(line, sizeof line - 1)) line[0] = 0;
        line[sizeof line - 1] = 0;
        StringSB text(line);
        StringSB word = text.nextToken();
        copyName(entries_[i], word.text());
    }
    return kHandled;
}

// Order and layout must match handleTag: the count, then one name per line.
void CGridTextureList::writeBody(CStream& stream) {
    stream.writeTag("txtl", "-- texture list ");
    stream.writeInt(count_);
    for (int i = 0; i < count_; ++i) stream.writeLine(entries_[i].name);
}

// ---- ground grid ----

CGroundGrid::CGroundGrid() {
    textureList.reserve(0);
    nightTextureList.reserve(0);
    ++gGroundGridCount;
}

CGroundGrid::~CGroundGrid() {
    clear();
    --gGroundGridCount;
}

// An index or origin of -1 means none, and the altitude limits go back to their widest.
// parentColumn, parentRow and tileType are not touched, so they survive a change of dimension,
// while parentGrid does not.
void CGroundGrid::resetFields() {
    tileOriginColumn = tileOriginRow = -1;
    parentGrid = nullptr;
    minAltitudeRelative = -100000.0f;
    maxAltitudeRelative = 100000.0f;
    setAltitudeRange(-100000.0f, 100000.0f);
    markedRegion = CTileRegion();
    marked = false;
    gridTextureIndex = nightGridTextureIndex = -1;
    gridTextureSize = nightGridTextureSize = -1.0f;
    n_ = n1_ = tiles_ = 0;
    vertices_ = 0;
    levelOfDetail_ = 0;
}

// The grid owns its child grids and ground areas. Deleting a child runs its destructor, which
// clears in turn, so the whole subtree goes and pointers into it become invalid.
void CGroundGrid::clear() {
    noteGroundGridChange();
    for (CGroundGrid* c : childGrids_) delete c;
    for (CGroundArea* a : groundAreas_) delete a;
    childGrids_.clear();
    groundAreas_.clear();
    renderVertices_.clear();
    vertexPositions_.clear();
    tileTextureVariant_.clear();
    tileHighlight_.clear();
    tileFlags_.clear();
    vertexFlags_.clear();
    tileTextureKind_.clear();
    tileExtra_.clear();
    tileTypeCodes_.clear();
    dayTextureIndex_.clear();
    nightTextureIndex_.clear();
    textureList.clear();
    nightTextureList.clear();
    triangles.release();
    resetFields();
}

// Asking for the current dimension changes nothing, but any other value discards all contents,
// children included, before allocating anew. For n = 4 there are 16 tiles, 25 vertices and 32
// triangles, since neighbouring tiles share their edge vertices.
void CGroundGrid::setDimension(int n) {
    if (n == n_) return;
    clear();
    if (n < 0) n = 0;
    n_ = n;
    n1_ = n + 1;
    tiles_ = n * n;
    vertices_ = static_cast<std::uint32_t>(n1_) * n1_;
    levelOfDetail_ = n;
    renderVertices_.assign(vertices_, SLitVertex{});
    vertexPositions_.assign(vertices_, SPosition{});
    childGrids_.assign(tiles_, nullptr);
    groundAreas_.assign(tiles_, nullptr);
    tileTextureVariant_.assign(tiles_, 0);
    tileHighlight_.assign(tiles_, 0);
    tileFlags_.assign(tiles_, 0);
    vertexFlags_.assign(vertices_, 0);
    tileTextureKind_.assign(tiles_, 0);
    tileExtra_.assign(tiles_, 0);
    tileTypeCodes_.assign(tiles_, 0);
    // Index 0 is a valid list entry, so tiles without a texture start at -1.
    dayTextureIndex_.assign(tiles_, -1);
    nightTextureIndex_.assign(tiles_, -1);
    triangles.init(static_cast<int>(vertices_), 2 * tiles_);
}

void CGroundGrid::setTileOrigin(int column, int row) {
    tileOriginColumn = column;
    tileOriginRow = row;
}

// The grid that was in the place is not deleted, so a caller that is replacing one has to free it,
// as handleTag does. parentGrid is left for the caller to set as well.
void CGroundGrid::setChild(int c, int r, CGroundGrid* grid) {
    // The globe sets its places again every frame, most to the grids they hold.
    CGroundGrid*& held = childGrids_[tileIndex(c, r)];
    if (held != grid) noteGroundGridChange();
    held = grid;
    if (grid) {
        grid->parentColumn = c;
        grid->parentRow = r;
    }
}

// Spreads the vertices evenly from a, at column 0 and row 0, to b at the opposite corner.
// Altitudes are left alone.
void CGroundGrid::placeVertices(const SPosition& a, const SPosition& b) {
    if (n_ <= 0) return;
    noteGroundGridChange();
    const double dLat = (b.latitude - a.latitude) / n_;
    // The difference is wrapped before it is divided, so that a grid lying across the longitude
    // seam is stepped over its own span and not the long way round.
    const double dLon = wrapLongitude(b.longitude.value - a.longitude.value) / n_;
    double lat = a.latitude;
    for (int r = 0; r <= n_; ++r, lat += dLat) {
        double lon = a.longitude.value;
        for (int c = 0; c <= n_; ++c) {
            SPosition& v = vertexPositions_[vertexIndex(c, r)];
            v.latitude = lat;
            v.longitude = lon;
            lon = wrapLongitudeArcsecPositive(lon + dLon);
        }
    }
    // The last column and row take b's exact values in place of the accumulated sums. Otherwise
    // rounding could leave them slightly off the edge given by the caller.
    for (int r = 0; r <= n_; ++r) vertexPositions_[vertexIndex(n_, r)].longitude = b.longitude.value;
    for (int c = 0; c <= n_; ++c) vertexPositions_[vertexIndex(c, n_)].latitude = b.latitude;
}

// Each child receives two opposite corner vertices of its tile and repeats the work, so its edges
// line up with the parent's at every depth.
void CGroundGrid::setCorners(const SPosition& a, const SPosition& b) {
    placeVertices(a, b);
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c)
            if (CGroundGrid* g = child(c, r))
                g->setCorners(vertexPositions_[vertexIndex(c, r)], vertexPositions_[vertexIndex(c + 1, r + 1)]);
}

void CGroundGrid::setTextureCoordinates(float uWest, float vNorth, float uEast, float vSouth) {
    if (n_ <= 0) return;
    const float du = (uEast - uWest) / n_;
    const float dv = (vSouth - vNorth) / n_;
    // Row 0 is the south edge, so v starts at vSouth and moves towards vNorth. With vNorth 0,
    // vSouth 1 and n_ 4, dv is 0.25 and rows 0 to 4 get 1, 0.75, 0.5, 0.25 and 0.
    float v = vSouth;
    for (int r = 0; r <= n_; ++r, v -= dv) {
        float u = uWest;
        for (int c = 0; c <= n_; ++c, u += du) {
            SLitVertex& rv = renderVertices_[vertexIndex(c, r)];
            rv.u = u;
            rv.v = v;
        }
    }
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c)
            if (CGroundGrid* g = child(c, r)) {
                // Rows grow northwards, so the tile's north-west corner is at r + 1 and its
                // south-east corner at c + 1 on row r.
                const SLitVertex& nw = renderVertices_[vertexIndex(c, r + 1)];
                const SLitVertex& se = renderVertices_[vertexIndex(c + 1, r)];
                g->setTextureCoordinates(nw.u, nw.v, se.u, se.v);
            }
}

void CGroundGrid::getAltitudeRange(float& outMin, float& outMax) const {
    outMin = minAltitude_;
    outMax = maxAltitude_;
}

void CGroundGrid::updateAltitudeRange() {
    if (n_ <= 0) return;
    // The relative limits are measured from the first vertex. Altitudes of 100, 150 and 80 give a
    // range of 80 to 150 and relative limits of -20 and 50.
    const float base = static_cast<float>(vertexPositions_[0].altitude);
    float lo = 100000.0f, hi = -100000.0f;
    for (const SPosition& p : vertexPositions_) {
        const float a = static_cast<float>(p.altitude);
        if (a > hi) hi = a, maxAltitudeRelative = a - base;
        if (a < lo) lo = a, minAltitudeRelative = a - base;
    }
    // Only the stored range of each child is read, so children must be up to date first. One still
    // at its reset range would widen this grid to the full limits.
    for (CGroundGrid* g : childGrids_) {
        if (!g) continue;
        if (g->maxAltitude_ > hi) hi = g->maxAltitude_, maxAltitudeRelative = g->maxAltitude_ - base;
        if (g->minAltitude_ < lo) lo = g->minAltitude_, minAltitudeRelative = g->minAltitude_ - base;
    }
    setAltitudeRange(lo, hi);
}

// Works from the deepest grids upwards, because updateAltitudeRange relies on the children's
// finished ranges.
void CGroundGrid::updateAltitudeRangeRecursive() {
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c)
            if (CGroundGrid* g = child(c, r)) g->updateAltitudeRangeRecursive();
    updateAltitudeRange();
}

// Per-tile and per-vertex flags are zeroed while the marked region is set to the whole grid, and
// the same is done in every descendant.
void CGroundGrid::markAll() {
    std::fill(tileFlags_.begin(), tileFlags_.end(), 0);
    std::fill(vertexFlags_.begin(), vertexFlags_.end(), 0);
    markedRegion = CTileRegion();
    markedRegion.set(0, 0, n_, n_);
    marked = true;
    for (CGroundGrid* g : childGrids_)
        if (g) g->markAll();
}

// ---- texture references ----

int CGroundGrid::setTextureName(const char* name, int column, int row, int kind) {
    // Kind 2 selects the day list and any other value the night list, here and in the accessors
    // below.
    CGridTextureList& list = kind == 2 ? textureList : nightTextureList;
    int index = list.find(name);
    // A refused name leaves index at -1, which is then stored and takes the texture off the tile.
    if (index < 0) index = list.addName(name);
    setTextureIndex(index, column, row, kind);
    return index;
}

const char* CGroundGrid::getTextureName(int column, int row, int kind) const {
    return getListName(getTextureIndex(column, row, kind), kind);
}

// An index of -1 gives an empty string, so a tile without a texture needs no check by the caller.
const char* CGroundGrid::getListName(int index, int kind) const {
    return (kind == 2 ? textureList : nightTextureList).getName(index);
}

// Indexes are kept as signed 16-bit values, so a list index must not exceed 32767. Column and row
// must lie inside the grid.
void CGroundGrid::setTextureIndex(int index, int column, int row, int kind) {
    (kind == 2 ? dayTextureIndex_ : nightTextureIndex_)[tileIndex(column, row)] = static_cast<std::int16_t>(index);
}

int CGroundGrid::getTextureIndex(int column, int row, int kind) const {
    return (kind == 2 ? dayTextureIndex_ : nightTextureIndex_)[tileIndex(column, row)];
}

// Lends the tile's list entry a generated name for the requested size, binds or builds the texture
// under it, then restores the stored name. A false result means the tile has no usable texture for
// this kind, for instance at night when none of its types is lit.
bool CGroundGrid::prepareTileTexture(int column, int row, int textureSize, int kind) {
    const char letter = kind == 2 ? 'D' : 'N';
    const int code = textureSizeCode(textureSize);
    // The day index is read whatever the kind: tiles with a type code derive their night texture
    // from the day entry too. Only tiles with type code 0 use the night list.
    const int i = getTextureIndex(column, row, 2);
    CGroundArea* area = groundArea(column, row);
    const std::uint32_t t = tileTypeCode(column, row);
    char base[64];
    char generated[64];
    if (t != 0) {
        if (kind != 2 && !hasNightLights(t)) return false;
        if (i < 0 || i >= textureList.count()) return false;
        std::snprintf(base, sizeof base, "%s", textureList.getName(i));
        // Separators keep the cells of neighbouring origins apart (12 then 3 is not 1 then 23).
        // a name too long for the record is cut, as the record's size allows
        const int written =
            area ? std::snprintf(generated, sizeof generated, "v_%x_%x_%d%c", column + tileOriginColumn,
                                 row + tileOriginRow, code, letter)
                 : std::snprintf(generated, sizeof generated, "%s%d%c", base, code, letter);
        if (written < 0) generated[0] = 0;
    } else {
        if (kind != 2) {
            const int n = getTextureIndex(column, row, kind);
            if (n < 0) return false;
            nightTextureList.useTexture(n);
            return n < nightTextureList.count();
        }
        if (i < 0 || i >= textureList.count()) return false;
        std::snprintf(base, sizeof base, "%s", textureList.getName(i));
        const char* dot = std::strchr(base, '.');
        const int keep = dot ? static_cast<int>(dot - base) : static_cast<int>(std::strlen(base));
        // The size code goes in before the extension, which is replaced: "grass.pcx" at size 64
        // becomes "grass3.RAW".
        std::snprintf(generated, sizeof generated, "%.*s%d.RAW", keep, base, code);
    }
    STextureRef& entry = textureList.entry(i);
    copyName(entry, generated);
    // A dot marks a file name that can be loaded directly; a name without one has to be built
    // unless it is already resident.
    if (isResident(entry) || std::strchr(generated, '.')) {
        CMini3D::useTexture(entry, 0);
    } else {
        // Reads the ninth and tenth characters of the base name as digits, with 0 where the name
        // is too short: "abcdefgh12" gives 1 and 2, "abcd" gives 0 and 0.
        auto digit = [&base](int at) { return static_cast<int>(std::strlen(base)) > at ? base[at] - '0' : 0; };
        const STileTextureRequest request{
            t, digit(8), digit(9), area, textureSize, kind, tileTextureVariant(column, row)};
        (tileTextureBuilder ? tileTextureBuilder : buildBlendedTileTexture)(request, entry);
    }
    // Without this, find and getName would see the generated name, and the next call would extend
    // it again, turning "tile3D" into "tile3D3D".
    copyName(entry, base);
    return true;
}

// ---- stream form ----

void CGroundGrid::writeBody(CStream& stream) {
    // The dimension goes first because reading it clears the grid and sizes the arrays that the
    // later tags fill.
    stream.writeTag("dimn", "-- dimension in tiles");
    stream.writeInt(n_);
    stream.writeTag("type", "-- tiles in this grid are this type ");
    stream.writeInt(tileType);
    stream.writeTag("prta", "-- indeces in parent grid ");
    stream.writeInt(parentColumn);
    stream.writeInt(parentRow);
    if (gridTextureIndex >= 0) {
        stream.writeTag("grtr", "-- texture for entire grid reference");
        stream.writeInt(gridTextureIndex);
        stream.writeTag("grts", "-- grid texture size");
        stream.writeFloat(gridTextureSize);
    }
    if (nightGridTextureIndex >= 0) {
        stream.writeTag("nrtr", "-- night texture for entire grid (reference)");
        stream.writeInt(nightGridTextureIndex);
        stream.writeTag("nrts", "-- night grid texture size");
        stream.writeFloat(nightGridTextureSize);
    }
    if (textureList.count() > 0) {
        stream.writeTag("txtl", "-- texture list");
        textureList.writeTo(stream, nullptr, nullptr);
        stream.writeTag("tref", "-- texture grid references");
        // References run column by column, unlike the row-by-row loops elsewhere; the "tref" case
        // in handleTag uses the same order.
        for (int c = 0; c < n_; ++c)
            for (int r = 0; r < n_; ++r) stream.writeInt(dayTextureIndex_[tileIndex(c, r)]);
    }
    if (nightTextureList.count() > 0) {
        stream.writeTag("ntxt", "-- night texture list");
        nightTextureList.writeTo(stream, nullptr, nullptr);
    }
    stream.writeTag("elev", "-- alt (MSL) for each vertex");
    // Only altitudes are stored. Latitudes and longitudes have to be set again after reading,
    // through setCorners.
    for (const SPosition& p : vertexPositions_) stream.writeFloat(static_cast<float>(p.altitude));
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c)
            if (CGroundGrid* g = child(c, r)) {
                stream.writeTag("hdtl", "-- high detail grid");
                g->writeTo(stream, nullptr, nullptr);
            }
}

int CGroundGrid::handleTag(const char* tagText, CStream& stream) {
    std::int32_t v = 0;
    switch (makeTag(tagText)) {
        case makeTag("dimn"): {
            stream.readInt(v);
            // Every vertex needs at least one byte of the stream: a larger grid is refused.
            const std::int64_t room = static_cast<std::int64_t>(stream.getLength()) - stream.tell();
            if (v < 0 || v > 4096 || static_cast<std::int64_t>(v + 1) * (v + 1) > room + 1) {
                // Failure is reported through readFailed_ while the tag still counts as handled,
                // so the flag is what tells a parent to reject this grid.
                readFailed_ = true;
                return kHandled;
            }
            setDimension(v);
            return kHandled;
        }
        case makeTag("elev"):
            noteGroundGridChange();
            // The number of values comes from the array and not from the stream, so "dimn" must
            // already have been read.
            for (SPosition& p : vertexPositions_) {
                float a = 0.0f;
                stream.readFloat(a);
                p.altitude = a;
            }
            return kHandled;
        case makeTag("grtr"):
            stream.readInt(v);
            gridTextureIndex = static_cast<std::int16_t>(v);
            return kHandled;
        case makeTag("nrtr"):
            stream.readInt(v);
            nightGridTextureIndex = static_cast<std::int16_t>(v);
            return kHandled;
        case makeTag("grts"):
            stream.readFloat(gridTextureSize);
            return kHandled;
        case makeTag("nrts"):
            stream.readFloat(nightGridTextureSize);
            return kHandled;
        case makeTag("hdtl"): {
            CGroundGrid* g = new CGroundGrid;
            // The child reads its own tags, including deeper "hdtl" grids, so the nesting is
            // rebuilt by recursion. Its "prta" tag supplies the column and row used below.
            g->readFrom(stream, 1);
            // A child must name a tile of this grid; one that does not fails the read.
            if (g->readFailed_ || g->parentColumn < 0 || g->parentColumn >= n_ || g->parentRow < 0 ||
                g->parentRow >= n_) {
                readFailed_ = true;
                delete g;
                return kHandled;
            }
            g->parentGrid = this;
            // If two children name the same tile, the later one replaces the earlier, which is
            // freed here because setChild does not do it.
            delete child(g->parentColumn, g->parentRow);
            setChild(g->parentColumn, g->parentRow, g);
            return kHandled;
        }
        case makeTag("prta"):
            stream.readInt(parentColumn);
            stream.readInt(parentRow);
            return kHandled;
        case makeTag("type"):
            stream.readInt(tileType);
            return kHandled;
        case makeTag("tref"):
            for (int c = 0; c < n_; ++c)
                for (int r = 0; r < n_; ++r) {
                    stream.readInt(v);
                    dayTextureIndex_[tileIndex(c, r)] = static_cast<std::int16_t>(v);
                }
            return kHandled;
        case makeTag("txtl"):
            textureList.readFrom(stream, 1);
            return kHandled;
        case makeTag("ntxt"):
            nightTextureList.readFrom(stream, 1);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}
