/*
 * Turns airport, navaid and waypoint database records into fixed-size display records and serves
 * them by index from a file, through one page held in memory. Opening either accepts a finished
 * cache file whose time matches the database or starts a build, which repeated idle steps then
 * carry out in batches. A held database pointer means that import is still pending; once it is
 * gone, idle steps age the page until it is released. Import and lookup share the page, its start
 * and count, the dirty flag and the record count, so a changed page has to be written back before
 * another takes its place.
 */
#include "core/navdb/displaycache.h"

#include <cstring>
#include <new>

#include "core/navdb/database.h"
#include "platform/paths.h"

namespace {

// Works byte by byte, so the file layout does not depend on the host's byte order: 258 (0x102) is
// stored as 02 01 00 00.
void putLE32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void putLEDouble(unsigned char* p, double v) {
    std::uint64_t bits = 0;
    // Copying the bits through memcpy avoids reading a double through an integer pointer, which
    // the language does not allow.
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::uint32_t takeLE32(const unsigned char* p) {
    // Each byte is widened to unsigned before shifting; a plain int would overflow its sign bit
    // for a top byte of 128 or more.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A key that fills its 10-byte database field has no zero there: it is cut so that the
// display field keeps one.
void copyDatabaseKey(const unsigned char* record, char* key, std::size_t keySize) {
    // Clearing the whole key first matters because the import reuses one object for many records:
    // a short key would otherwise keep the tail of a longer one before it.
    std::memset(key, 0, keySize);
    // The key starts at offset 4 of the database record. With a keySize of 10 the loop stops after
    // nine characters, and the tenth byte stays zero.
    for (std::size_t i = 0; i < 10 && i + 1 < keySize && record[4 + i] != 0; ++i)
        key[i] = static_cast<char>(record[4 + i]);
}

void readFileKey(const unsigned char* in, char* key, std::size_t keySize) {
    std::memcpy(key, in + 40, keySize);
    // The terminator is forced because the bytes come from disk, and a damaged file could hold a
    // key without one.
    key[keySize - 1] = 0;
}

// latitude and longitude are byte offsets into the record, while altitude is the value itself;
// waypoints pass 0.0 for it.
SPosition displayPositionFrom(const unsigned char* record, int latitude, int longitude, double altitude) {
    return makePosition(recordDouble(record, latitude), recordDouble(record, longitude), altitude);
}

}  // namespace

void DisplayData::write(unsigned char* out) const {
    // Clears the full record, so a derived write must call this first and store its own fields
    // afterwards. Bytes that no field covers reach the file as zeros.
    std::memset(out, 0, kFileSize);
    putLEDouble(out + 8, position.latitude);
    putLEDouble(out + 16, position.longitude.value);
    putLEDouble(out + 24, position.altitude);
}

void DisplayData::read(const unsigned char* in) {
    position = makePosition(recordDouble(in, 8), recordDouble(in, 16), recordDouble(in, 24));
}

void DisplayAirportData::assign(const DisplayData& other) {
    // A source of the same kind is copied whole; any other kind goes through assignPosition
    // instead, since its remaining fields have no counterpart here.
    if (const auto* o = dynamic_cast<const DisplayAirportData*>(&other))
        *this = *o;
    else
        assignPosition(other);
}

void DisplayAirportData::write(unsigned char* out) const {
    DisplayData::write(out);
    std::memcpy(out + 40, key, sizeof key);
    out[50] = static_cast<unsigned char>(iconCategory);
    out[51] = iconFlag;
    out[52] = useClassFlag;
}

void DisplayAirportData::read(const unsigned char* in) {
    DisplayData::read(in);
    readFileKey(in, key, sizeof key);
    iconCategory = static_cast<std::int8_t>(in[50]);
    iconFlag = in[51];
    useClassFlag = in[52];
}

// Reads as far as byte 258, so the record must hold the full 260 bytes that databaseRecordSize
// gives for airports.
void DisplayAirportData::build(const unsigned char* record) {
    position = displayPositionFrom(record, 93, 101, recordInt(record, 109));
    copyDatabaseKey(record, key, sizeof key);
    iconCategory = static_cast<std::int8_t>(record[251]);
    iconFlag = record[258] != 0 ? 1 : 0;
    const std::int32_t useClass = recordInt(record, 113);
    // The flag is set for the values 3 to 5, both ends included: 4 gives 1, while 2 and 6 give 0.
    useClassFlag = useClass >= 3 && useClass <= 5 ? 1 : 0;
}

void DisplayNavaidData::assign(const DisplayData& other) {
    if (const auto* o = dynamic_cast<const DisplayNavaidData*>(&other))
        *this = *o;
    else
        assignPosition(other);
}

void DisplayNavaidData::write(unsigned char* out) const {
    DisplayData::write(out);
    std::memcpy(out + 40, key, sizeof key);
    putLE32(out + 52, typeBits);
}

void DisplayNavaidData::read(const unsigned char* in) {
    DisplayData::read(in);
    readFileKey(in, key, sizeof key);
    typeBits = takeLE32(in + 52);
}

void DisplayNavaidData::build(const unsigned char* record) {
    position = displayPositionFrom(record, 101, 109, recordInt(record, 117));
    copyDatabaseKey(record, key, sizeof key);
    // The cast keeps the bit pattern, so a field whose top bit is set arrives as a large unsigned
    // value rather than a negative one.
    typeBits = static_cast<std::uint32_t>(recordInt(record, 89));
}

void DisplayWaypointData::assign(const DisplayData& other) {
    if (const auto* o = dynamic_cast<const DisplayWaypointData*>(&other))
        *this = *o;
    else
        assignPosition(other);
}

void DisplayWaypointData::write(unsigned char* out) const {
    DisplayData::write(out);
    std::memcpy(out + 40, key, sizeof key);
    out[50] = flag;
    putLE32(out + 52, typeBits);
}

void DisplayWaypointData::read(const unsigned char* in) {
    DisplayData::read(in);
    readFileKey(in, key, sizeof key);
    flag = in[50];
    typeBits = takeLE32(in + 52);
}

void DisplayWaypointData::build(const unsigned char* record) {
    position = displayPositionFrom(record, 55, 63, 0.0);
    copyDatabaseKey(record, key, sizeof key);
    flag = record[46];
    typeBits = static_cast<std::uint32_t>(recordInt(record, 47));
}

// Gives the number of bytes importNext copies per record. The largest size here equals its
// 260-byte buffer, so a longer record also needs a larger buffer there.
int SDisplayCache::databaseRecordSize() const {
    switch (kind_) {
        case EDisplayCacheKind::kAirport:
            return 260;
        case EDisplayCacheKind::kNavaid:
            return 129;
        case EDisplayCacheKind::kWaypoint:
            return 105;
    }
    return 0;
}

// If the database does not open, the cache is left exactly as it was. If a cache file is already
// held, just the database is swapped: name is ignored, and the header check and count reset are
// skipped.
void SDisplayCache::open(const char* databaseName, const char* name) {
    auto* db = new CDatabase(databaseName ? databaseName : "", 0, 0, nullptr, 0);
    if (!db->isOpen()) {
        delete db;
        return;
    }
    closeDatabase();
    database = db;
    database->rewind();
    if (!file) {
        recordCount = 0;
        if (name && *name) {
            fileName = name;
            diskPath_.clear();
            // A name that would leave the working folder gets no file at all.
            if (platform::resolvePath(name, diskPath_) && platform::replacesInsideFolder(diskPath_)) {
                file = platform::openDataFile(diskPath_, "r+b");
            } else {
                diskPath_.clear();
            }
            if (file) {
                unsigned char header[kHeaderSize];
                const bool whole =
                    std::fseek(file, 0, SEEK_SET) == 0 && std::fread(header, 1, sizeof header, file) == sizeof header;
                // A file is accepted when its first word marks a finished build and its stored
                // time equals the database's. A file made at time 1000 is thus dropped and rebuilt
                // once the database says 2000.
                if (whole && takeLE32(header) != 0 &&
                    static_cast<std::int32_t>(takeLE32(header + 8)) == database->time()) {
                    // The header's count is trusted only as far as the file holds records.
                    std::uint64_t room = 0;
                    if (std::fseek(file, 0, SEEK_END) == 0) {
                        const long size = std::ftell(file);
                        if (size > kHeaderSize)
                            room = static_cast<std::uint64_t>(size - kHeaderSize) / DisplayData::kFileSize;
                    }
                    const std::uint32_t stated = takeLE32(header + 4);
                    // The division that gives room drops a partly written last record. If the
                    // header states 500 records but the file has room for 420, the count becomes
                    // 420.
                    recordCount = stated < room ? stated : static_cast<std::uint32_t>(room);
                    // Dropping the database is what skips the import: idleStep finds none and goes
                    // straight to ageing the page.
                    closeDatabase();
                } else {
                    // diskPath_ survives this branch, and together with the null file it sends
                    // control into the build below.
                    std::fclose(file);
                    file = nullptr;
                    std::remove(diskPath_.c_str());
                }
            }
            // A build goes to a file of its own and takes the cache's name once complete, so an
            // interrupted run never leaves a cache file that looks finished.
            if (!file && !diskPath_.empty()) {
                buildPath_ = diskPath_ + ".tmp";
                if (platform::replacesInsideFolder(buildPath_)) file = platform::openDataFile(buildPath_, "w+b");
                if (!file) buildPath_.clear();
            }
            // Writes the header as unfinished, so a build that stops halfway fails the check
            // above. An accepted cache has no database by now and keeps its header.
            if (file && database) writeHeader(false);
        } else {
            fileName.clear();
            diskPath_.clear();
            buildPath_.clear();
            // Without a name the records live in a temporary file that the C library removes on
            // closing. buildPath_ stays empty, so finishImport renames nothing.
            file = std::tmpfile();
            if (file && database) writeHeader(false);
        }
    }
    opened = 1;
}

void SDisplayCache::idleStep() {
    if (!opened) return;
    if (database) {
        importNext();
        return;
    }
    // An age of zero means no countdown is running, and the page stays. Otherwise each idle step
    // takes one off, and the step that reaches zero releases the page.
    if (page && age != 0 && --age == 0) release();
}

void SDisplayCache::importNext() {
    if (!database || !opened) return;
    if (database->recordCount() <= 0) {
        finishImport();
        return;
    }
    const int size = databaseRecordSize();
    unsigned char record[260] = {};
    DisplayAirportData airport;
    DisplayNavaidData navaid;
    DisplayWaypointData waypoint;
    // Limits the work of one idle step; the database keeps its place between calls, so the next
    // step goes on from there.
    for (int i = 0; i < kRecordsPerStep; ++i) {
        // A record that cannot be copied is imported as zeros.
        if (database->copyRecord(record, size) <= 0) std::memset(record, 0, sizeof record);
        switch (kind_) {
            case EDisplayCacheKind::kAirport:
                airport.build(record);
                append(airport);
                break;
            case EDisplayCacheKind::kNavaid:
                navaid.build(record);
                append(navaid);
                break;
            case EDisplayCacheKind::kWaypoint:
                waypoint.build(record);
                append(waypoint);
                break;
        }
        if (!database->nextRecord()) {
            finishImport();
            return;
        }
    }
}

// The order matters: writing back settles recordCount, which the header stores, and the header
// also needs the database's time, so the database is closed after it.
void SDisplayCache::finishImport() {
    if (dirty) writeBack();
    writeHeader(true);
    // A page still dirty means a short write, and a failed flush means data did not reach the
    // file; either one keeps the build from taking the cache's name. buildPath_ then stays set,
    // and close removes the file.
    const bool built = file && !dirty && !buildPath_.empty() && std::fflush(file) == 0;
    closeDatabase();
    if (built && std::rename(buildPath_.c_str(), diskPath_.c_str()) == 0) buildPath_.clear();
}

// A page starting at or past recordCount has not been written yet, so its records are added. With
// 100 in the file and 20 in a page starting at 100 the result is 120, and it stays 120 once they
// are written.
std::uint32_t SDisplayCache::count() const { return recordCount + (pageStart >= recordCount ? pageCount : 0); }

void SDisplayCache::append(const DisplayData& record) {
    bumpAge();
    // A page read from the file takes new records only right after the file's last one.
    const bool atEnd = pageStart >= recordCount || pageStart + pageCount == recordCount;
    if (pageCount >= pageCapacity || !atEnd) {
        if (dirty) writeBack();
        pageStart = recordCount;
        pageCount = 0;
        if (!page) allocPage(kPageRecords);
    }
    // Capacity is tested again because allocPage may have failed and left it at zero.
    if (pageCount < pageCapacity) {
        record.write(page.get() + static_cast<std::size_t>(pageCount) * DisplayData::kFileSize);
        ++pageCount;
        dirty = 1;
    }
}

void SDisplayCache::writeBack() {
    if (!file || pageCount == 0) return;
    std::size_t written = 0;
    if (std::fseek(file, kHeaderSize + static_cast<long>(pageStart) * DisplayData::kFileSize, SEEK_SET) == 0)
        written = std::fwrite(page.get(), DisplayData::kFileSize, pageCount, file);
    // After a short write the page stays dirty and recordCount covers just what was written: 15 of
    // 20 records from 100 on give 115.
    dirty = written < pageCount ? 1 : 0;
    const std::uint32_t end = pageStart + static_cast<std::uint32_t>(written);
    if (end != recordCount) recordCount = end;
}

void SDisplayCache::writeHeader(bool complete) {
    // The time comes from the database, so the header cannot be written once the database is
    // closed.
    if (!file || !database) return;
    unsigned char header[kHeaderSize] = {};
    putLE32(header, complete ? 1 : 0);
    putLE32(header + 4, recordCount);
    putLE32(header + 8, static_cast<std::uint32_t>(database->time()));
    if (std::fseek(file, 0, SEEK_SET) == 0) std::fwrite(header, 1, sizeof header, file);
}

void SDisplayCache::loadPage(std::uint32_t first, std::uint32_t last) {
    if (!file) return;
    // Appended records may exist in the page alone; they must reach the file before the page is
    // overwritten, and before the total is taken.
    if (dirty && pageCount != 0) writeBack();
    const std::uint32_t total = count();
    if (first > total) return;
    if (last > total) last = total;
    const std::uint32_t n = last > first ? last - first : 0;
    if (n > pageCapacity) allocPage(n);
    // If allocPage failed, the capacity is zero, so nothing is read and the page ends up empty.
    const std::uint32_t want = n < pageCapacity ? n : pageCapacity;
    std::size_t got = 0;
    if (want != 0 && std::fseek(file, kHeaderSize + static_cast<long>(first) * DisplayData::kFileSize, SEEK_SET) == 0) {
        got = std::fread(page.get(), DisplayData::kFileSize, want, file);
        ++fileReads_;
    }
    pageCount = static_cast<std::uint32_t>(got);
    dirty = 0;
    // Set after allocPage, which resets the page start to zero.
    pageStart = first;
    bumpAge();
}

void SDisplayCache::allocPage(std::uint32_t capacity) {
    if (dirty) writeBack();
    freePage();
    page.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(capacity) * DisplayData::kFileSize]());
    if (page) {
        pageCapacity = capacity;
        age = 1;
    }
}

void SDisplayCache::getRecord(std::uint32_t index, DisplayData& out) {
    bumpAge();
    // A miss loads from the index to the end of the cache. With 500 records, asking for 300 loads
    // 300 to 499, so walking upwards needs no further read, while asking for 299 loads again.
    if (index < pageStart || index - pageStart >= pageCount) loadPage(index, UINT32_MAX);
    static const unsigned char kZero[DisplayData::kFileSize] = {};
    // Still outside after loading means past the end or a failed read; out is then filled from a
    // zero record rather than keeping its earlier values.
    if (index < pageStart || index - pageStart >= pageCount)
        out.read(kZero);
    else
        out.read(page.get() + static_cast<std::size_t>(index - pageStart) * DisplayData::kFileSize);
}

// The next getRecord finds an empty page and loads it from the file again.
void SDisplayCache::release() {
    if (dirty) writeBack();
    freePage();
}

void SDisplayCache::freePage() {
    page.reset();
    pageStart = pageCount = pageCapacity = age = 0;
}

void SDisplayCache::closeDatabase() {
    // The cache owns the database object. Clearing the pointer afterwards also ends the import,
    // since idleStep and importNext test it.
    delete database;
    database = nullptr;
}

void SDisplayCache::close() {
    closeDatabase();
    // Has to come before the file is closed, and before freePage drops the records.
    if (dirty) writeBack();
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    // A build that never became the cache file is of no use to the next run.
    if (!buildPath_.empty()) std::remove(buildPath_.c_str());
    recordCount = 0;
    freePage();
    dirty = 0;
    fileName.clear();
    diskPath_.clear();
    buildPath_.clear();
    opened = 0;
}
