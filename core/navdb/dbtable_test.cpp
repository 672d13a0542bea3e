/*
 * Runs text tables through readNavTable and writeNavTables and checks the outcome by opening the
 * written files with CDatabase, so the reader confirms the writer's layout. The fault tests stop
 * earlier and compare the exact message, since its line number and key names are what the user of
 * a table has to go by. Records must be read and written before a database is opened on them.
 */
#include "core/navdb/dbtable.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/math/position.h"
#include "core/navdb/database.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "support/tag.h"

namespace {

using NavTable = NavDBTest;

TEST_F(NavTable, RunwayThresholdsLieHalfTheLengthEitherSide) {
    std::istringstream in(
        "# comment\nrunway rkey=R1; rapt=XZVA; @lat=47-00-00.0N; @lon=8-00-00.0E; @elv=1480; bthd=90; rlen=6076\n");
    std::map<std::string, std::vector<DBRecord>> records;
    std::string error;
    ASSERT_TRUE(readNavTable(in, records, error)) << error;
    ASSERT_TRUE(writeNavTables(dir / "database", records, 7, error)) << error;
    CDatabase db("runway", 0, makeTag("rnwy"), nullptr, 0);
    EXPECT_EQ(db.time(), 7);
    unsigned char r[271];
    db.rewind();
    db.copyRecord(r, sizeof r);
    // The b end block starts at byte 59 and the r block at 155, with latitude 4 and longitude 12
    // bytes into each: 63 and 71, then 159 and 167.
    const SPosition base = makePosition(recordDouble(r, 63), recordDouble(r, 71), 0);
    const SPosition recip = makePosition(recordDouble(r, 159), recordDouble(r, 167), 0);
    EXPECT_NEAR(greatCircleDistance(base, recip), 6076.0, 0.5);
    // rthd, 24 bytes into the r block, is worked out as 90 + 180; relv, 20 bytes in, repeats the
    // single @elv value.
    EXPECT_NEAR(recordDouble(r, 155 + 24), 270.0, 1e-9);
    EXPECT_EQ(recordInt(r, 155 + 20), 1480);
}

TEST_F(NavTable, FaultsNameTheirLine) {
    struct Case {
        const char* table;
        // The first case has its fault on the second line, which shows that lines are counted from
        // 1. The third gives 14 letters to the ten-byte akey.
        const char* error;
    } cases[] = {{"airport akey=A\nnowhere akey=B\n", "line 2: no database 'nowhere'"},
                 {"airport akey=A; zzzz=1\n", "line 1: no field 'zzzz' in airport"},
                 {"airport akey=ABCDEFGHIJKLMN\n", "line 1: 'ABCDEFGHIJKLMN' is longer than akey"},
                 {"runway rkey=A; rlen=10\n", "line 1: a runway needs @lat and @lon"},
                 {"airport akey\n", "line 1: 'akey' is not tag=value"}};
    for (const Case& c : cases) {
        std::istringstream in(c.table);
        std::map<std::string, std::vector<DBRecord>> records;
        std::string error;
        EXPECT_FALSE(readNavTable(in, records, error)) << c.table;
        EXPECT_EQ(error, c.error);
    }
}

// Reading accepts both keys; the refusal comes from writeNavTables, which has the sorted list to
// compare.
TEST_F(NavTable, AKeyThatBeginsAnotherIsRefused) {
    std::istringstream in("airport akey=XZVA\nairport akey=XZVA2\n");
    std::map<std::string, std::vector<DBRecord>> records;
    std::string error;
    ASSERT_TRUE(readNavTable(in, records, error));
    EXPECT_FALSE(writeNavTables(dir / "database", records, 1, error));
    EXPECT_EQ(error, "airport: key 'XZVA' begins key 'XZVA2'");
}

// The key text of each record a search found, read at the field's offset.
std::vector<std::string> foundTexts(CDatabase& db, const SDBSearchResult& found, int offset, int length) {
    std::vector<std::string> texts;
    std::vector<unsigned char> record(static_cast<std::size_t>(db.recordSize()));
    // A record that cannot be read still adds an empty text, so the list keeps one element for
    // each offset and the comparison fails visibly.
    for (std::int32_t i = 0; i < found.count; ++i) {
        char text[64] = {};
        if (db.getRecord(found.offsetAt(i), record.data(), db.recordSize()))
            recordText(record.data(), offset, length, text);
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(NavTable, CountriesStatesAndWaypointLocationsAreSearchable) {
    std::istringstream in(
        "country ccod=XZ; cnam=ZYLVANIA\ncountry ccod=XQ; cnam=QUELLAND\n"
        "state skey=XZLW; snam=LOWLANDS\nstate skey=XZHL; snam=HIGHLANDS\nstate skey=XQNO; snam=LOWLANDS\n"
        "waypoint wkey=W1; wnam=ABCDEFGHIJKLMNOPQRSTUVWXYZ; wcty=XZ; wsta=LW\n"
        "waypoint wkey=W2; wnam=SECOND; wcty=XZ; wsta=HL\n");
    std::map<std::string, std::vector<DBRecord>> records;
    std::string error;
    ASSERT_TRUE(readNavTable(in, records, error)) << error;
    ASSERT_TRUE(writeNavTables(dir / "database", records, 1, error)) << error;

    CDatabase countries("country", "ctryname", 0, 0, nullptr, 0);
    ASSERT_EQ(countries.recordSize(), SCountryRecordArray::kSize);
    SDBSearchResult found = countries.search("ZYL", 3, 0);
    EXPECT_EQ(foundTexts(countries, found, 0, 3), std::vector<std::string>{"XZ"});

    CDatabase states("state", "statctry", 0, 0, nullptr, 0);
    ASSERT_EQ(states.recordSize(), SStateRecordArray::kSize);
    found = states.search("XZ", 0, 0);  // the whole two-letter key
    // Both entries have the key XZ, so they come out in master key order, XZHL before XZLW.
    EXPECT_EQ(foundTexts(states, found, 11, 60), (std::vector<std::string>{"HIGHLANDS", "LOWLANDS"}));
    states.openIndex("state");
    // The full eleven bytes of skey are needed, since a length of 0 compares the padding too.
    char whole[11] = "XQNO";
    found = states.search(whole, 0, 0);
    EXPECT_EQ(foundTexts(states, found, 11, 60), std::vector<std::string>{"LOWLANDS"});
    states.openIndex("statname");
    found = states.search("LOWLANDS", 8, 0);
    EXPECT_EQ(foundTexts(states, found, 0, 11), (std::vector<std::string>{"XQNO", "XZLW"}));

    CDatabase waypoints("waypoint", "wptstat", 0, 0, nullptr, 0);
    // The index key joins wcty and wsta, so XZLW picks W1 alone, while the country index below
    // finds both waypoints under XZ.
    found = waypoints.search("XZLW", 4, 0);
    ASSERT_EQ(foundTexts(waypoints, found, 4, 10), std::vector<std::string>{"W1"});
    waypoints.openIndex("wptctry");
    EXPECT_EQ(waypoints.search("XZ", 2, 0).count, 2);
    // A name filling its whole field ends where the country begins.
    EXPECT_EQ(foundTexts(waypoints, found, 14, 26), std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
}

}  // namespace
