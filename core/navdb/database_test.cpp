/*
 * Builds small databases on disk with the writer, opens them through CDatabase and checks what
 * searching, walking, inserting and loading record arrays give back. Files come first and the
 * reader second; one test starts from a template alone and lets CDatabase create the data file.
 * The set operations on search results are checked without files, and the last test reads a
 * database out of a mounted pod. Offsets in the tests rest on a 56-byte header followed by
 * 260-byte airport records.
 */
#include "core/navdb/database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/testing/podset_fixture.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "support/tag.h"

namespace {

constexpr std::uint32_t kAirportId = makeTag("aprt");

// Loads the found records in the order of the result and takes ten bytes at offset 4, the akey
// field, from each. The buffer has an eleventh byte for the terminator, which a key filling its
// field would lack.
std::vector<std::string> keysOf(CDatabase& db, const SDBSearchResult& r) {
    std::vector<std::string> keys;
    SAirportRecordArray records(db, r);
    for (int i = 0; i < records.count(); ++i) {
        char key[11];
        recordText(records.at(i), 4, 10, key);
        keys.push_back(key);
    }
    return keys;
}

using Database = NavDBTest;

// By key the entries sort as ABC, ORA, ORD, ORD1, ORDX, ORE, so the three matches sit together
// between near misses on both sides.
TEST_F(Database, AShortKeyIsAPrefixSearchInIndexOrder) {
    writeDb(airportSchema(),
            {airport("ORDX"), airport("ABC"), airport("ORD"), airport("ORE"), airport("ORA"), airport("ORD1")});
    CDatabase db("airport", 0, kAirportId, nullptr, 0);
    EXPECT_EQ(keysOf(db, db.search("ORD", 3, 0)), (std::vector<std::string>{"ORD", "ORD1", "ORDX"}));
    db.firstMatchOnly = 1;
    EXPECT_EQ(keysOf(db, db.search("ORD", 3, 0)), (std::vector<std::string>{"ORD"}));
}

// By country the eight entries sort as A6 (CAN), A1 to A5 (USA), then A7 and A8 (ZZZ). The run of
// equal keys starts inside the index, so the search must reach its first entry wherever it lands.
// A third argument of 2 cuts the run after A2, while 0 sets no limit.
TEST_F(Database, EqualKeysAllComeOutFromTheFirstAndMaxCountCuts) {
    std::vector<DBRecord> records;
    for (const char* k : {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"})
        records.push_back(airport(k, k[1] <= '5' ? "USA" : k[1] == '6' ? "CAN" : "ZZZ"));
    writeDb(airportSchema(), records);
    CDatabase db("airport", "aprtctry", 0, kAirportId, nullptr, 0);
    EXPECT_EQ(keysOf(db, db.search("USA", 3, 0)), (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5"}));
    EXPECT_EQ(keysOf(db, db.search("USA", 3, 2)), (std::vector<std::string>{"A1", "A2"}));
}

TEST_F(Database, KeysOutsideTheIndexFindNothing) {
    writeDb(airportSchema(), {airport("BBB"), airport("DDD")});
    CDatabase db("airport", 0, kAirportId, nullptr, 0);
    for (const char* key : {"AAA", "CCC", "EEE"}) EXPECT_EQ(db.search(key, 3, 0).count, 0) << key;
    // With a length of 0 the whole ten-byte key is compared, so the arrays must be full width; the
    // initialiser fills the rest with zeros. DDDD differs from DDD in its fourth byte, where the
    // stored key has padding.
    char padded[10] = "DDD";
    EXPECT_EQ(db.search(padded, 0, 0).count, 1) << "a whole-key search compares the padding too";
    char longer[10] = "DDDD";
    EXPECT_EQ(db.search(longer, 0, 0).count, 0);
}

TEST_F(Database, AMissingDatabaseSearchesEmptyWithAZeroTag) {
    CDatabase db("nothing", 0, kAirportId, nullptr, 0);
    const SDBSearchResult r = db.search("A", 1, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(std::memcmp(r.tag, "\0\0\0\0", 4), 0);
}

TEST_F(Database, CreatingWithReadWriteInsertsInKeyOrderAndRefusesDuplicates) {
    ASSERT_TRUE(writeTemplateFile(dir / "database/AIRPORT.DBT", airportSchema()));
    {
        // Just the template exists here, so the record size of 260 has to come from it. The new
        // data file is a bare header until the first insert.
        CDatabase db("airport", 1, kAirportId, "r+b", 0);
        ASSERT_TRUE(db.isOpen());
        EXPECT_EQ(fileSize("database/AIRPORT.DBD"), 56u);
        EXPECT_EQ(db.recordSize(), 260);
        for (const char* k : {"MMM", "CCC", "XXX", "AAA"}) {
            DBRecord r = airport(k);
            EXPECT_EQ(db.insertRecord(r.data(), 260, 0), 1) << k;
        }
    }
    // Read after the first database has closed, so the bytes are complete on disk. The refused
    // duplicate must leave them exactly as they were.
    const std::string before = dir.read("database/AIRPORT.DBD");
    {
        CDatabase db("airport", 0, kAirportId, "r+b", 0);
        DBRecord r = airport("CCC");
        EXPECT_EQ(db.insertRecord(r.data(), 260, 0), 0);
        EXPECT_EQ(db.recordCount(), 4);
    }
    EXPECT_EQ(dir.read("database/AIRPORT.DBD"), before);
    CDatabase db("airport", 0, kAirportId, nullptr, 0);
    std::vector<std::string> keys;
    char rec[260];
    // rewind already stands on the first record, so it is copied before nextRecord moves on;
    // testing nextRecord first would lose AAA.
    db.rewind();
    do {
        db.copyRecord(rec, 260);
        keys.push_back(rec + 4);
    } while (db.nextRecord());
    EXPECT_EQ(keys, (std::vector<std::string>{"AAA", "CCC", "MMM", "XXX"}));
    char key[10] = "MMM";
    EXPECT_EQ(db.findByMasterKey(key, rec, 260), 1);
    EXPECT_STREQ(rec + 4, "MMM");
    // MM begins MMM, yet findByMasterKey compares the whole key, unlike a search with a length.
    char absent[10] = "MM";
    EXPECT_EQ(db.findByMasterKey(absent, rec, 260), 0);
}

TEST_F(Database, AFailedWriteChangesNeitherCountNorBuffer) {
    writeDb(airportSchema(), {airport("BBB")});
    // Mode rb opens the file for reading, which makes the write inside insertRecord fail. AAA
    // would sort before BBB, so a count, buffer or position changed too early would show.
    CDatabase db("airport", 0, kAirportId, "rb", 0);
    ASSERT_TRUE(db.isOpen());
    db.rewind();
    DBRecord r = airport("AAA");
    EXPECT_EQ(db.insertRecord(r.data(), 260, 0), 0);
    EXPECT_EQ(db.recordCount(), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(db.recordBuffer()) + 4, "BBB");
    EXPECT_EQ(db.currentRecord(), 1);
    EXPECT_EQ(db.updateCurrentRecord(r.data(), 260), 0);
}

TEST_F(Database, NextRecordAfterRewindOnOneRecordIsZero) {
    writeDb(airportSchema(), {airport("ONE")});
    CDatabase db("airport", 0, kAirportId, nullptr, 0);
    db.rewind();
    EXPECT_EQ(db.currentRecord(), 1);
    EXPECT_EQ(db.nextRecord(), 0);
}

TEST_F(Database, HeaderCountsAreCheckedAgainstTheFile) {
    writeDb(airportSchema(), {airport("AAA"), airport("BBB")});
    // Claim a thousand records in the data file and a thousand entries in the index.
    for (auto [file, at] : {std::pair{"database/AIRPORT.DBD", 16}, std::pair{"database/AIRPORT.DBI", 16}}) {
        std::string bytes = dir.read(file);
        // Both headers keep the count little-endian at byte 16: E8 03 is 0x3E8, or 1000. The
        // reader is expected to cut it back to the two entries that the file's length holds.
        bytes[static_cast<std::size_t>(at)] = static_cast<char>(0xE8);
        bytes[static_cast<std::size_t>(at) + 1] = 3;
        dir.write(file, bytes);
    }
    CDatabase db("airport", 0, kAirportId, nullptr, 0);
    EXPECT_EQ(db.recordCount(), 2);
    EXPECT_EQ(db.indexEntryCount(), 2);
    EXPECT_EQ(db.listAll().count, 2);
    char rec[260];
    EXPECT_EQ(db.getRecord(56 + 5 * 260, rec, 260), 0);
}

TEST_F(Database, TemplatesAreBoundedAndCut) {
    writeDb(airportSchema(), {airport("AAA")});
    const std::string longDescription(120, 'd');
    // The field bad! would run from 250 to 290 in a 260-byte record, so its length becomes 0, and
    // its 120-letter description is cut to 82. The blank third line still fills a place, which
    // keeps the count at the 3 declared.
    dir.write("database/AIRPORT.DBT", "3\nakey,4,10,C,Key, with a comma\nbad!,250,40,C," + longDescription + "\n\n");
    {
        CDatabase db("airport", 0, kAirportId, nullptr, 0);
        ASSERT_EQ(db.fieldCount(), 3);
        EXPECT_STREQ(db.field(0).description, " with a comma");
        EXPECT_EQ(std::strlen(db.field(1).description), 82u);
        EXPECT_EQ(db.field(1).length, 0) << "a field past the record is dropped";
        EXPECT_EQ(db.field(2).tag[0], 0) << "an empty line counts, zeroed";
    }
    std::string many = "101\n";
    for (int i = 0; i < 101; ++i) many += "akey,4,10,C,Key\n";
    dir.write("database/AIRPORT.DBT", many);
    CDatabase db("airport", 0, kAirportId, nullptr, 0);
    EXPECT_EQ(db.fieldCount(), 0);
}

TEST_F(Database, RecordArraysTakeOnlyTheirRecordSize) {
    writeDb(airportSchema(), {airport("AAA")});
    CDatabase db("airport", 0, kAirportId, nullptr, 0);
    const SDBSearchResult all = db.listAll();
    SNavaidRecordArray navaids(db, all);
    EXPECT_EQ(navaids.count(), 0);
    SAirportRecordArray none(db, SDBSearchResult(db));
    EXPECT_EQ(none.count(), 0);
    SAirportRecordArray airports(db, all);
    EXPECT_EQ(airports.count(), 1);
}

TEST(SearchResult, CombiningFollowsTagsAndElementSizes) {
    SDBSearchResult three(kAirportId);
    for (int o : {56, 316, 576}) three.addOffset(o);
    three.addOffset(316);
    EXPECT_EQ(three.count, 3) << "no element twice";
    const SDBSearchResult never(kAirportId);
    // A result that never took an offset has element size 0, and unite refuses the mismatch; merge
    // keeps the filled side.
    EXPECT_EQ(never.unite(three).count, 0) << "element sizes 0 and 4 differ";
    EXPECT_EQ(three.merge(never).count, 3);
    EXPECT_EQ(three.first(10).count, 3);
    EXPECT_EQ(three.first(2).offsetAt(1), 316);
    SDBSearchResult two(kAirportId);
    two.addOffset(316);
    two.addOffset(999);
    // The two results share 316 alone: united they hold 56, 316, 576 and 999, and subtracting
    // leaves 56 and 576.
    EXPECT_EQ(three.unite(two).count, 4);
    EXPECT_EQ(three.intersect(two).offsetAt(0), 316);
    EXPECT_EQ(three.subtract(two).count, 2);
    SDBSearchResult other(makeTag("navd"));
    other.addOffset(56);
    EXPECT_EQ(three.unite(other).count, 0);
    EXPECT_EQ(three.merge(other).count, 0);
    SDBSearchResult copy(kAirportId);
    copy.assign(three);
    copy.swap(0, 2);
    EXPECT_EQ(copy.offsetAt(0), 576);
    copy.assign(copy);
    EXPECT_EQ(copy.count, 3);
}

class PodDatabase : public PodSetTest {};

TEST_F(PodDatabase, ADatabaseInAPodReadsFromItsMemberBase) {
    TempFolder source;
    std::vector<DBRecord> records = {NavDBTest::airport("ORD"), NavDBTest::airport("ABC")};
    ASSERT_TRUE(writeDatabase(source.path(), airportSchema(), records, 5));
    // The filler ahead of the database means its files do not open the pod, so reads must be taken
    // from the start of the member and not of the pod.
    writePod("nav.pod", {{"filler.txt", std::string(1000, 'x')},
                         {"database\\AIRPORT.DBD", source.read("AIRPORT.DBD")},
                         {"database\\AIRPORT.DBT", source.read("AIRPORT.DBT")},
                         {"database\\AIRPORT.DBI", source.read("AIRPORT.DBI")}});
    char error[256];
    ASSERT_EQ(pods.mount("nav.pod", error), 1) << error;
    installFileLookupOrder();
    for (int flags : {0, 1}) {
        CDatabase db("airport", 0, kAirportId, nullptr, flags);
        EXPECT_EQ(db.recordCount(), 2);
        EXPECT_EQ(keysOf(db, db.search("ORD", 3, 0)), (std::vector<std::string>{"ORD"})) << flags;
    }
}

}  // namespace
