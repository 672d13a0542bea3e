/*
 * Checks the display caches against real database and cache files in a scratch folder. A typical
 * test writes a database, opens a cache on it, runs idle steps until the cache lets go of its
 * database, and then compares records, counters or the bytes on disk. Reopening the same file
 * afterwards shows whether the cache is reused or built again. Other tests convert single database
 * records to file images and back without a cache. Several expectations rest on the import rate of
 * 25 records a step and the page of 256 records, so changing those constants means working out the
 * numbers again.
 */
#include "core/navdb/displaycache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/navdb/database.h"
#include "core/navdb/testing/navdb_fixture.h"

namespace {

constexpr const char* kAirportFile = "system\\airports.dat";

// Starts at the highest byte and shifts down to the lowest. The cast to unsigned char keeps a byte
// such as 0xD2 from being sign-extended into the upper bits. The string must hold at least four
// bytes from the offset on.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Zero padding makes text order equal to numeric order, so record index i has key i in a database
// sorted by key. Index 270 gives "A00270", which fits the 10-byte key field with its zero.
std::string airportKey(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "A%05d", i);
    return key;
}

// Makes the scratch folder public because the spoil functions of the rebuild test are plain
// lambdas that reach it through a reference to the fixture.
class DisplayCacheTest : public NavDBTest {
public:
    using NavDBTest::dir;

    // The cache file goes into this folder, so it has to exist before a cache is opened.
    DisplayCacheTest() { std::filesystem::create_directories(dir / "system"); }

    // Airports A00000.. in key order, each at latitude i and longitude -i arc-seconds.
    void writeAirports(int count, std::int32_t time, double latitudeBase = 0) {
        std::vector<DBRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back(airport(airportKey(i), "", latitudeBase + i, -static_cast<double>(i)));
        writeDb(airportSchema(), records, time);
    }

    // Idle steps until the import has finished; false when it never does.
    static bool runImport(SDisplayCache& cache) {
        // The cache sets database to null when its import is done, which ends the loop. A cache
        // that was valid on opening has no database and takes no step at all. The bound turns an
        // import that never ends into a failed test instead of a hang.
        for (int i = 0; i < 100000 && cache.database; ++i) cache.idleStep();
        return cache.database == nullptr;
    }

    // Reads the finished file, not the ".tmp" file a build is written to.
    std::string cacheBytes() const { return dir.read("system/airports.dat"); }
};

TEST_F(DisplayCacheTest, ABuiltCacheIsCompleteInDatabaseOrderAndServesTheNextRunAlone) {
    writeAirports(600, 1234);
    {
        SDisplayCache cache(EDisplayCacheKind::kAirport);
        cache.open("airport", kAirportFile);
        ASSERT_EQ(cache.opened, 1);
        ASSERT_NE(cache.database, nullptr);
        cache.idleStep();
        EXPECT_EQ(cache.count(), 25u) << "25 records an idle step";
        ASSERT_TRUE(runImport(cache));
        EXPECT_EQ(cache.count(), 600u);
    }
    // The inner scope has closed the cache by now, so what is read here is the file as the next
    // run would find it.
    const std::string bytes = cacheBytes();
    ASSERT_EQ(bytes.size(), 28u + 600u * 56u);
    // The header's first three words are the completion mark, the record count and the database's
    // time of last change.
    EXPECT_EQ(le32(bytes, 0), 1u);
    EXPECT_EQ(le32(bytes, 4), 600u);
    EXPECT_EQ(le32(bytes, 8), 1234u);
    EXPECT_FALSE(std::filesystem::exists(dir / "system/airports.dat.tmp"));

    // The same time with other records: a second run must not look at them.
    writeAirports(10, 1234, 5000);
    SDisplayCache cache(EDisplayCacheKind::kAirport);
    cache.open("airport", kAirportFile);
    // Only 10 airports based at latitude 5000 are in the database now, so the 600 records checked
    // below can come from nowhere but the cache file.
    EXPECT_EQ(cache.database, nullptr) << "a valid cache closes its database at once";
    ASSERT_EQ(cache.count(), 600u);
    DisplayAirportData record;
    for (std::uint32_t i = 0; i < 600; ++i) {
        cache.getRecord(i, record);
        ASSERT_EQ(record.key, airportKey(static_cast<int>(i))) << i;
        ASSERT_EQ(record.position.latitude, static_cast<double>(i)) << i;
        // Longitudes are kept in the range from 0 up to a full circle of 1296000 arc-seconds: -1
        // becomes 1295999, while 0 stays 0.
        ASSERT_EQ(record.position.longitude.value, i == 0 ? 0.0 : 1296000.0 - i) << i;
    }
}

// Each case starts from a complete cache of 30 airports at time 1000, spoils the file or the
// database, and expects the next open to start a full import.
TEST_F(DisplayCacheTest, AStaleOrUnfinishedCacheIsBuiltAgain) {
    struct Case {
        const char* what;
        void (*spoil)(DisplayCacheTest&);
    };
    const Case cases[] = {
        {"the database changed", [](DisplayCacheTest& t) { t.writeAirports(40, 2000); }},
        {"the build was interrupted",
         [](DisplayCacheTest& t) {
             // Without the finished file the cache has to build. One step takes 25 of the 30
             // records, and then the destructor closes the cache in mid-import, which must leave
             // neither a finished file nor the ".tmp" file.
             std::filesystem::remove(t.dir / "system/airports.dat");
             SDisplayCache cache(EDisplayCacheKind::kAirport);
             cache.open("airport", kAirportFile);
             cache.idleStep();
         }},
        {"an unfinished file has the name",
         [](DisplayCacheTest& t) {
             std::string bytes = t.cacheBytes();
             // The completion mark is 1 in little-endian order, so clearing its first byte makes
             // the whole word 0 while count and time still match.
             bytes[0] = 0;
             t.dir.write("system/airports.dat", bytes);
         }},
        {"the header is cut", [](DisplayCacheTest& t) { t.dir.write("system/airports.dat", std::string(20, '\1')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a cache of 40 records at time 2000. Writing the database
        // at time 1000 makes that one stale, so the import below restores the common starting
        // point.
        writeAirports(30, 1000);
        {
            SDisplayCache cache(EDisplayCacheKind::kAirport);
            cache.open("airport", kAirportFile);
            ASSERT_TRUE(runImport(cache));
        }
        c.spoil(*this);
        EXPECT_FALSE(std::filesystem::exists(dir / "system/airports.dat.tmp"));
        SDisplayCache cache(EDisplayCacheKind::kAirport);
        cache.open("airport", kAirportFile);
        EXPECT_NE(cache.database, nullptr) << "rebuilds";
        ASSERT_TRUE(runImport(cache));
        // The expected values come from the database as it is now: 40 records at time 2000 after
        // the first case, 30 at time 1000 after the others.
        CDatabase db("airport", 0, 0, nullptr, 0);
        const std::string bytes = cacheBytes();
        EXPECT_EQ(le32(bytes, 0), 1u);
        EXPECT_EQ(le32(bytes, 4), static_cast<std::uint32_t>(db.recordCount()));
        EXPECT_EQ(le32(bytes, 8), static_cast<std::uint32_t>(db.time()));
        EXPECT_EQ(cache.count(), static_cast<std::uint32_t>(db.recordCount()));
    }
}

TEST_F(DisplayCacheTest, AirportFieldsAndKeysFromTheDatabaseRecord) {
    struct Case {
        std::string key;
        std::int32_t useClass;
        unsigned char icon, iconFlag;
        const char* shownKey;
        int iconCategory, shownIconFlag, useFlag;
    };
    // The rows show that classes 3, 4 and 5 set the use flag while 0, 2 and 6 do not, that the
    // icon byte is signed (0xFD reads as -3), that an icon flag of 9 is reduced to 1, and that a
    // 10-character key loses its last character to leave the zero.
    const Case cases[] = {
        {"KSEA", 4, 7, 0, "KSEA", 7, 0, 1},
        {"KBFI", 6, 0xFD, 9, "KBFI", -3, 1, 0},
        {"K3", 3, 0, 1, "K3", 0, 1, 1},
        {"K5", 5, 0, 0, "K5", 0, 0, 1},
        {"K2", 2, 0, 0, "K2", 0, 0, 0},
        {"ABCDEFGHI", 0, 0, 0, "ABCDEFGHI", 0, 0, 0},
        {"ABCDEFGHIJ", 0, 0, 0, "ABCDEFGHI", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        DBRecord r = airport(c.key, "", 3600.5, -7200.25);
        setRecordInt(airportSchema(), r, "aown", c.useClass);
        setRecordInt(airportSchema(), r, "aelv", 433);
        // These two values are set as raw bytes of the 260-byte record, so the offsets must agree
        // with the ones build() reads.
        r[251] = c.icon;
        r[258] = c.iconFlag;
        DisplayAirportData d;
        d.build(r.data());
        EXPECT_STREQ(d.key, c.shownKey);
        EXPECT_EQ(d.iconCategory, c.iconCategory);
        EXPECT_EQ(d.iconFlag, c.shownIconFlag);
        EXPECT_EQ(d.useClassFlag, c.useFlag);
        EXPECT_EQ(d.position.latitude, 3600.5);
        // The western longitude wraps: -7200.25 becomes 1288799.75.
        EXPECT_EQ(d.position.longitude.value, 1296000.0 - 7200.25);
        EXPECT_EQ(d.position.altitude, 433.0);

        // Passing the record through its file image must lose nothing, including the sign of the
        // icon category.
        unsigned char image[56];
        d.write(image);
        DisplayAirportData back;
        back.read(image);
        EXPECT_STREQ(back.key, c.shownKey);
        EXPECT_EQ(back.iconCategory, c.iconCategory);
        EXPECT_EQ(back.useClassFlag, c.useFlag);
        EXPECT_EQ(back.position.longitude.value, d.position.longitude.value);
    }
}

TEST_F(DisplayCacheTest, NavaidAndWaypointRecordsHaveTheirFileLayout) {
    const SDBSchema& ns = navaidSchema();
    DBRecord nav = newRecord(ns);
    setRecordText(ns, nav, "nkey", "SEAVORTACX");  // fills the field: no zero after it
    setRecordText(ns, nav, "naid", "SEA");
    setRecordInt(ns, nav, "ntyp", 0x12345678);
    setRecordDouble(ns, nav, "nlat", 100.0);
    setRecordDouble(ns, nav, "nlon", 200.0);
    setRecordInt(ns, nav, "nelv", -50);
    DisplayNavaidData n;
    n.build(nav.data());
    EXPECT_STREQ(n.key, "SEAVORTACX") << "a 10-character key fits the 12-byte field whole";
    unsigned char image[56];
    // The filler shows up any byte that write() leaves untouched; the unused bytes checked below
    // would read 0xAA instead of 0.
    std::memset(image, 0xAA, sizeof image);
    n.write(image);
    EXPECT_EQ(std::memcmp(image + 40, "SEAVORTACX\0\0", 12), 0);
    // The type bits lie at offset 52 with the low byte first, so 0x12345678 is stored as 78 56 34
    // 12.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image + 52), 4), "\x78\x56\x34\x12");
    // The integer elevation -50 is stored as a double at offset 24, after latitude and longitude.
    double altitude = 0;
    std::memcpy(&altitude, image + 24, 8);
    EXPECT_EQ(altitude, -50.0);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34, 35, 36, 37, 38, 39}) EXPECT_EQ(image[i], 0) << i;

    const SDBSchema& ws = waypointSchema();
    DBRecord wp = newRecord(ws);
    setRecordText(ws, wp, "wkey", "ALPHABRAVO");
    setRecordText(ws, wp, "wnam", "ALPHA");
    // A value above 0x7F shows that the flag byte is carried over whole, to offset 50 of the
    // image.
    wp[46] = 0x81;
    setRecordInt(ws, wp, "wtyp", 0x0102);
    setRecordDouble(ws, wp, "wlat", -10.0);
    // Thirty arc-seconds more than a full circle must come out as 30.
    setRecordDouble(ws, wp, "wlon", 1296000.0 + 30.0);
    DisplayWaypointData w;
    w.build(wp.data());
    EXPECT_STREQ(w.key, "ALPHABRAV") << "cut to leave the field its zero";
    EXPECT_EQ(w.position.longitude.value, 30.0);
    w.write(image);
    EXPECT_EQ(std::memcmp(image + 40, "ALPHABRAV\0", 10), 0);
    EXPECT_EQ(image[50], 0x81);
    // The length is given because the expected bytes contain zeros, at which a plain literal would
    // end.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image + 52), 4), std::string("\x02\x01\0\0", 4));

    // A file record whose key has no zero is cut when read.
    std::memset(image + 40, 'Z', 12);
    // Twelve letters fill bytes 40 to 51, the navaid's whole key field. Reading keeps 11 of them
    // and puts the zero in the last place.
    DisplayNavaidData fromFile;
    fromFile.read(image);
    EXPECT_STREQ(fromFile.key, "ZZZZZZZZZZZ");
}

TEST_F(DisplayCacheTest, EveryKindBuildsThroughItsCache) {
    const SDBSchema& ns = navaidSchema();
    const SDBSchema& ws = waypointSchema();
    std::vector<DBRecord> navaids, waypoints;
    for (int i = 0; i < 60; ++i) {
        DBRecord n = newRecord(ns);
        setRecordText(ns, n, "nkey", "N" + airportKey(i));
        setRecordInt(ns, n, "ntyp", i);
        navaids.push_back(n);
        DBRecord w = newRecord(ws);
        setRecordText(ws, w, "wkey", "W" + airportKey(i));
        setRecordInt(ws, w, "wtyp", 100 + i);
        waypoints.push_back(w);
    }
    writeDb(ns, navaids);
    writeDb(ws, waypoints);
    // The second pass uses empty names and so anonymous files; the import and the reads must work
    // the same without a named file.
    for (const char* file : {"system\\navaids.dat", ""}) {
        SCOPED_TRACE(file);
        SDisplayCache navaidCache(EDisplayCacheKind::kNavaid), waypointCache(EDisplayCacheKind::kWaypoint);
        navaidCache.open("navaid", file);
        waypointCache.open("waypoint", *file ? "system\\waypoints.dat" : "");
        ASSERT_TRUE(runImport(navaidCache));
        ASSERT_TRUE(runImport(waypointCache));
        ASSERT_EQ(navaidCache.count(), 60u);
        ASSERT_EQ(waypointCache.count(), 60u);
        DisplayNavaidData n;
        DisplayWaypointData w;
        // Imported 25 at a time, these indexes come from the first, second and third step: 0 to
        // 24, 25 to 49 and 50 to 59.
        for (std::uint32_t i : {0u, 37u, 59u}) {
            navaidCache.getRecord(i, n);
            waypointCache.getRecord(i, w);
            EXPECT_EQ(n.key, "N" + airportKey(static_cast<int>(i)));
            EXPECT_EQ(n.typeBits, i);
            EXPECT_EQ(w.key, "W" + airportKey(static_cast<int>(i)));
            EXPECT_EQ(w.typeBits, 100 + i);
        }
    }
    // The anonymous pass has not touched the files on disk, so these still hold the counts written
    // by the first pass.
    EXPECT_EQ(le32(dir.read("system/navaids.dat"), 4), 60u);
    EXPECT_EQ(le32(dir.read("system/waypoints.dat"), 4), 60u);
}

TEST_F(DisplayCacheTest, TheBuildWritesWholePagesAndShowsTheRecordsStillInMemory) {
    writeAirports(300, 1000);
    SDisplayCache cache(EDisplayCacheKind::kAirport);
    cache.open("airport", kAirportFile);
    for (int i = 0; i < 11; ++i) cache.idleStep();  // 275 records
    // recordCount covers the records already written, while count() adds those waiting in the
    // page: 256 written and 19 waiting make 275.
    EXPECT_EQ(cache.recordCount, 256u) << "one full page written";
    // The size on disk can lag behind until the C library's buffer is flushed. One page makes 28 +
    // 256 * 56 = 14364 bytes.
    std::fflush(cache.file);
    EXPECT_EQ(std::filesystem::file_size(dir / "system/airports.dat.tmp"), 28u + 256u * 56u);
    EXPECT_FALSE(std::filesystem::exists(dir / "system/airports.dat"));
    EXPECT_EQ(cache.count(), 275u);
    DisplayAirportData record;
    cache.getRecord(270, record);
    EXPECT_EQ(record.key, airportKey(270)) << "from the page not yet written";
    // Record 3 is no longer in memory, so the page has to be reused for reading. The 19 waiting
    // records must reach the file before that or they would be lost.
    cache.getRecord(3, record);
    EXPECT_EQ(record.key, airportKey(3));
    EXPECT_EQ(cache.recordCount, 275u) << "paging writes the waiting records first";
    cache.getRecord(274, record);
    EXPECT_EQ(record.key, airportKey(274));
    // The import goes on after the reads in between; 25 records remain, and none may be skipped or
    // written twice.
    ASSERT_TRUE(runImport(cache));
    EXPECT_EQ(cache.count(), 300u);
    cache.getRecord(299, record);
    EXPECT_EQ(record.key, airportKey(299));
}

TEST_F(DisplayCacheTest, ReadingTheFirstRecordPagesInTheWholeFileAndLaterReadsUseIt) {
    writeAirports(5000, 1000);
    {
        SDisplayCache cache(EDisplayCacheKind::kAirport);
        cache.open("airport", kAirportFile);
        ASSERT_TRUE(runImport(cache));
    }
    SDisplayCache cache(EDisplayCacheKind::kAirport);
    cache.open("airport", kAirportFile);
    DisplayAirportData record;
    cache.getRecord(0, record);
    EXPECT_EQ(cache.pageStart, 0u);
    EXPECT_EQ(cache.pageCount, 5000u);
    EXPECT_EQ(cache.pageCapacity, 5000u);
    EXPECT_EQ(cache.fileReads(), 1u);
    for (std::uint32_t i : {4999u, 1u, 2500u, 0u}) {
        // All four lie inside the loaded range, so each is found at its index less pageStart with
        // no file access.
        cache.getRecord(i, record);
        EXPECT_EQ(record.key, airportKey(static_cast<int>(i)));
    }
    EXPECT_EQ(cache.fileReads(), 1u) << "held records are found by their index";
    EXPECT_EQ(cache.age, 6u) << "every read makes the page one step younger";
    // The age stands at 6, and ten more reads would take it to 16; it stops at the limit of 10.
    for (int i = 0; i < 10; ++i) cache.getRecord(7, record);
    EXPECT_EQ(cache.age, SDisplayCache::kMaxAge);

    // Index 5000 is one past the end. The record still holds airport 7 from the loop above, so
    // this also proves that its old contents are cleared.
    cache.getRecord(5000, record);
    EXPECT_STREQ(record.key, "");
    EXPECT_EQ(record.position.latitude, 0.0);

    // Unused, the page goes after its age in idle steps.
    const std::uint32_t age = cache.age;
    // With an age of 10 this makes nine steps and the page is still held; the tenth step below
    // frees it.
    for (std::uint32_t i = 1; i < age; ++i) cache.idleStep();
    EXPECT_NE(cache.page, nullptr);
    cache.idleStep();
    EXPECT_EQ(cache.page, nullptr);
    EXPECT_EQ(cache.pageCapacity, 0u);
    // With the page gone the read loads again, this time records 4000 to 4999.
    cache.getRecord(4000, record);
    EXPECT_EQ(record.key, airportKey(4000));
    EXPECT_EQ(cache.pageCount, 1000u) << "from the record asked to the end";
}

TEST_F(DisplayCacheTest, AHeaderCountBeyondTheFileIsCutToTheRecordsItHolds) {
    writeAirports(3, 1000);
    {
        SDisplayCache cache(EDisplayCacheKind::kAirport);
        cache.open("airport", kAirportFile);
        ASSERT_TRUE(runImport(cache));
    }
    std::string bytes = cacheBytes();
    bytes.append(30, '\0');  // part of a record more
    // The count becomes 0x7F7F7F7F, but the 198 bytes after the header hold three records of 56
    // bytes and a remainder of 30. The completion mark and the time are unchanged, so the cache is
    // kept and not rebuilt.
    for (int i = 4; i < 8; ++i) bytes[i] = static_cast<char>(0x7F);
    dir.write("system/airports.dat", bytes);
    SDisplayCache cache(EDisplayCacheKind::kAirport);
    cache.open("airport", kAirportFile);
    EXPECT_EQ(cache.database, nullptr);
    EXPECT_EQ(cache.count(), 3u);
    DisplayAirportData record;
    cache.getRecord(0, record);
    // Sizing the page by the header's count instead would ask for over two thousand million
    // records.
    EXPECT_EQ(cache.pageCapacity, 3u) << "the page is sized by what the file holds";
    EXPECT_EQ(cache.pageCount, 3u);
    cache.getRecord(2, record);
    EXPECT_EQ(record.key, airportKey(2));
}

TEST_F(DisplayCacheTest, MissingDatabaseOrAnUnsafeFileName) {
    SDisplayCache cache(EDisplayCacheKind::kAirport);
    cache.open("airport", kAirportFile);
    EXPECT_EQ(cache.opened, 0) << "no database: tried again on the next pass";
    // A step on a cache that failed to open must do no harm, since the same object is opened again
    // below.
    cache.idleStep();

    writeAirports(5, 1000);
    // A name that leads out of the working folder gets no file, yet the cache counts as opened and
    // its import still runs to the end.
    cache.open("airport", "..\\outside.dat");
    EXPECT_EQ(cache.opened, 1);
    EXPECT_EQ(cache.file, nullptr);
    ASSERT_TRUE(runImport(cache));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "outside.dat"));
}

}  // namespace
