/*
 * Finds the air traffic control centre whose area holds a position, and gives its name and
 * frequency. The position is turned from arc seconds into degrees, the index yields the leaf
 * around it with the record numbers of candidate areas, and a polygon test picks one. A leaf's
 * areas are read from the .shx, .shp and .dbf files when the cache lacks them. One shared database
 * object is made at the first query and destroyed at exit; a missing file turns its lookups off.
 */
#include "core/navdb/centerdb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/terrain/shapefile.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

// The line is a number given by hand, so edits to this file don't change what a message reports.
#define CENTER_GTFO(line, ...) GTFO_AT("core\\centerdb", line, __VA_ARGS__)

namespace {

// A leaf yields at most as many records as a set has slots.
constexpr int kCenterLeafMaximum = kCenterSetSize;

struct SPodFileCloser {
    void operator()(std::FILE* f) const {
        if (f) closePodFileStream(f);
    }
};
using PodFile = std::unique_ptr<std::FILE, SPodFileCloser>;

// Offsets come from file data, so negative ones are refused, as are those too big for a 32-bit
// long.
bool seekCentreFile(std::FILE* file, std::int64_t offset) {
    return offset >= 0 && offset <= 0x7fffffff && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

std::int32_t centreBigEndian32(const std::uint8_t* b) {
    // Each byte is widened to unsigned first, so a top byte of 128 or more isn't shifted into a
    // sign bit. Bytes 0, 0, 0, 50 give 50.
    return static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                     (std::uint32_t{b[2]} << 8) | b[3]);
}

bool readCentreLittle16(std::FILE* file, std::uint16_t& value) {
    std::uint8_t b[2];
    if (std::fread(b, 1, 2, file) != 2) return false;
    value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
}

// The name field, bytes 10 to 41, cut to 20 characters; the blanks that pad it go.
void centreName(const std::vector<char>& row, char* out) {
    int n = 0;
    for (std::size_t i = 10; i < row.size() && i < 42 && n < kCenterNameLength && row[i]; ++i) out[n++] = row[i];
    while (n > 0 && out[n - 1] == ' ') --n;
    // Blanks are trimmed after the cut, so a name cut just behind a space loses it too. The
    // closing zero means out needs kCenterNameLength + 1 characters.
    out[n] = 0;
}

// The frequency in MHz, written as text from byte 72 to the record's end.
double centreMHz(const std::vector<char>& row) {
    if (row.size() <= 72) return 0.0;
    // The copy supplies the closing zero strtod needs, which the record itself need not have. Text
    // that isn't a number gives 0.
    const std::string text(row.begin() + 72, row.end());
    return std::strtod(text.c_str(), nullptr);
}

std::unique_ptr<CCenterDatabase> gCenterDatabase;
bool gCenterExitRegistered = false;

}  // namespace

void CCenterPolygonSet::copyCentres(const CCenterPolygonSet& other) {
    assign(other);
    slotCount = other.slotCount;
    for (int i = 0; i < kCenterSetSize; ++i) {
        frequencies[i] = other.frequencies[i];
        std::memcpy(names[i], other.names[i], sizeof names[i]);
        records[i] = other.records[i];
    }
}

int CCenterPolygonSet::slotOf(const CComplexPolygon& polygon) const {
    // A polygon's place in the set is not its slot; the record number links the two. If a record
    // was loaded twice, its first slot is found.
    for (int i = 0; i < slotCount; ++i)
        if (records[i] == polygon.recordIndex()) return i;
    return -1;
}

CCenterDatabase::CCenterDatabase() {
    loading = 1;
    if (fileExists("database", "centerdb.qti"))
        index.load("centerdb.qti");
    else
        reportMissing("centerdb.qti");
    recordLength = headerLength = 0;
    loading = 0;
}

void CCenterDatabase::reportMissing(const char* name) {
    if (!missing) std::fprintf(stderr, "ATC centres: database\\%s is missing; no centre is found\n", name);
    // Stays set for the object's life, so the message is printed once and later queries return at
    // once.
    missing = true;
}

bool CCenterDatabase::find(double latitude, double longitude, CFreq& frequency, char* name) {
    if (missing) return false;
    std::int32_t records[kCenterLeafMaximum];
    std::int32_t nodeNumber = -1, count = 0;
    index.findLeaf(longitude, latitude, nodeNumber, records, count, kCenterLeafMaximum);
    // Up to here, and when loading fails below, frequency and name are left as the caller passed
    // them.
    if (count <= 0) return false;
    CCenterPolygonSet* entry = cache.lookup(nodeNumber);
    if (!entry) {
        ++cache.misses;
        CCenterPolygonSet loaded;
        // Loading goes into a local set, so a failure part way neither displaces a cached leaf nor
        // leaves a partial one; the next query tries again.
        if (!loadPolygons(loaded, records, std::min(count, kCenterLeafMaximum))) return false;
        CCenterPolygonSet* slot = cache.entryToFill();
        slot->copyCentres(loaded);
        slot->nodeNumber = nodeNumber;
        slot->stamp = cache.useCounter;
        entry = cache.lookup(nodeNumber);
    }
    int polygon = -1;
    // Longitude is x and latitude z, the same order as in the findLeaf call.
    const SVector point(longitude, 0.0, latitude);
    const int slot = entry->findPolygonContaining(point, polygon) ? entry->slotOf(*entry->polygonAt(polygon)) : -1;
    if (slot < 0) {
        frequency.setMHz(0.0);
        name[0] = 0;
        return false;
    }
    frequency = entry->frequencies[slot];
    std::strcpy(name, entry->names[slot]);
    return true;
}

bool CCenterDatabase::loadPolygons(CCenterPolygonSet& set, const std::int32_t* recordNumbers, std::int32_t count) {
    if (missing) return false;
    PodFile shx(openPodFileStream("database", "centerdb.shx", "rb"));
    if (!shx) {
        reportMissing("centerdb.shx");
        return false;
    }
    PodFile shp(openPodFileStream("database", "centerdb.shp", "rb"));
    if (!shp) {
        reportMissing("centerdb.shp");
        return false;
    }
    PodFile dbf(openPodFileStream("database", "centerdb.dbf", "rb"));
    if (!dbf) {
        reportMissing("centerdb.dbf");
        return false;
    }
    // Offsets count from where each stream stands on opening, not from byte 0, so data that begins
    // further into a file is still found.
    const std::int64_t shxBase = std::ftell(shx.get()), shpBase = std::ftell(shp.get()),
                       dbfBase = std::ftell(dbf.get());
    // A zero headerLength means the header is unread, which is why failures put it back to zero.
    // The two lengths lie side by side at bytes 8 and 10, so the second needs no seek.
    if (headerLength == 0) {
        if (!seekCentreFile(dbf.get(), dbfBase + 8) || !readCentreLittle16(dbf.get(), headerLength)) {
            CENTER_GTFO(190, "Failed to read bytes in header from centerdb.dbf");
            headerLength = 0;
            return false;
        }
        if (!readCentreLittle16(dbf.get(), recordLength)) {
            CENTER_GTFO(195, "Failed to read bytes in header from centerdb.dbf");
            headerLength = 0;
            return false;
        }
    }
    std::vector<char> row(recordLength);
    SShapeRecord shape;
    for (std::int32_t k = 0; k < count && set.slotCount < kCenterSetSize; ++k) {
        const std::int32_t r = recordNumbers[k];
        if (r < 1) continue;  // record numbers count from 1: this one names no record
        std::uint8_t entry[8];
        // The index has a 100-byte header and 8 bytes per record, so record 3 is at 116. Its
        // offsets count 16-bit words: 50 means byte 100 of the .shp.
        if (!seekCentreFile(shx.get(), shxBase + 100 + (std::int64_t{r} - 1) * 8) || !readWhole(entry, 1, 8, shx.get()))
            return false;
        const std::int64_t offset = centreBigEndian32(entry), words = centreBigEndian32(entry + 4);
        SShapeRecordHeader header;
        if (!seekCentreFile(shp.get(), shpBase + offset * 2) || !readRecordHeader(header, shp.get())) return false;
        if (readInt32(shp.get()) != kShapePolygon) {
            shx.reset();
            shp.reset();
            dbf.reset();
            CENTER_GTFO(229, "Polygon data expected in shapefile");
            return false;
        }
        // The polygon must fit in the record its index entry gives.
        const std::int64_t available = std::min(words, std::int64_t{header.contentLength}) * 2 - 4;
        // Lengths are in 16-bit words, and the shape type already read takes 4 bytes: 64 words
        // leave 128 - 4 = 124.
        if (!readPolygonContent(shape, shp.get(), std::max<std::int64_t>(available, 0)))
            return false;
        // Worked out in 64 bits, since a large record number times the record length can exceed
        // 32. With a header of 161 and records of 90 bytes, record 3 starts at 341.
        const std::int64_t at = std::int64_t{headerLength} + std::int64_t{recordLength} * (r - 1);
        if (!seekCentreFile(dbf.get(), dbfBase + at) || std::fread(row.data(), 1, row.size(), dbf.get()) != row.size()) {
            CENTER_GTFO(243, "Error reading %d bytes from center.dbf at offset %d", static_cast<int>(recordLength),
                        static_cast<int>(at));
            return false;
        }
        set.addShapeRecord(shape, r);
        // A slot is taken only after all reads for the record succeeded, so skipped records leave
        // no gap.
        const int slot = set.slotCount++;
        set.records[slot] = r;
        centreName(row, set.names[slot]);
        set.frequencies[slot].setMHz(centreMHz(row));
    }
    return true;
}

void destroyCenterDatabase() { gCenterDatabase.reset(); }

bool findAirTrafficCenter(const SPosition& position, CFreq& frequency, char* name) {
    if (!gCenterDatabase) {
        gCenterDatabase = std::make_unique<CCenterDatabase>();
        // Registered once, even if the database is destroyed and a later query makes a new one.
        if (!gCenterExitRegistered) std::atexit(destroyCenterDatabase);
        gCenterExitRegistered = true;
    }
    const double latitude = position.latitude / 3600.0;
    // Wrapped while still in arc seconds, then divided: -432000 becomes -120 degrees.
    const double longitude = wrapLongitude(position.longitude.value) / 3600.0;
    return gCenterDatabase->find(latitude, longitude, frequency, name);
}
