// The weather station database: keys read whole and searched by halving, entries read at a
// key's offset from the data file that stays open, and the writer the generator uses.
#include "core/weather/stationdb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// Binary tagged-stream items: a tag line, a text, a 4-byte integer, a position.
struct SStationBytes {
    // The file image so far. Its size is also the offset of whatever is appended next, which is
    // how the tests get their key offsets.
    std::string bytes;
    SStationBytes& tag(const char* t) {
        // Exactly 4 characters are taken, so a tag name must have at least that many. With its
        // brackets and the closing zero a tag fills 7 bytes.
        bytes += "<" + std::string(t, 4) + ">";
        bytes += '\0';
        return *this;
    }
    SStationBytes& text(const std::string& t) {
        bytes += t;
        bytes += '\0';
        return *this;
    }
    SStationBytes& int32(std::int32_t v) {
        // Lowest byte first, shifted as unsigned so that negative values work too: 660 is 0x294
        // and gives 94 02 00 00.
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    SStationBytes& real(double v) {
        unsigned char raw[8];
        std::memcpy(raw, &v, 8);  // the test machine is little-endian, as the files are
        bytes.append(reinterpret_cast<const char*>(raw), 8);
        return *this;
    }
    // Three 8-byte reals and a 4-byte integer, 28 bytes in the order the entry's lpos tag is read.
    SStationBytes& position(double latitude, double longitude, double altitude) {
        return real(latitude).real(longitude).real(altitude).int32(0);
    }
};

// The tests write latitude, longitude and elevation unconverted and expect the same numbers back
// from the entry.
struct SStation {
    const char* id;
    double latitude, longitude, elevation;
};

// A key file and a data file of the stations, in the order given, each entry carrying every tag.
void writeStationFiles(const TempFolder& folder, const std::vector<SStation>& stations) {
    SStationBytes keys, data;
    for (const SStation& s : stations) {
        // Noted before the entry's first tag goes in, so the key points at its bgno.
        const auto offset = static_cast<std::int32_t>(data.bytes.size());
        data.tag("bgno").tag("icao").text(s.id).tag("plac").text(std::string("Place of ") + s.id);
        data.tag("stat").text("ST").tag("coun").text("ZYLVANIA").tag("bnum").int32(6).tag("snum").int32(660);
        data.tag("wmor").int32(2).tag("whte").tag("lpos").position(s.latitude, s.longitude, s.elevation).tag("endo");
        // The first tag is handled by the database, which makes a key; the tags up to endo belong
        // to that key.
        keys.tag("whtk").tag("bgno").tag("wthk").text(s.id).tag("fptr").int32(offset).tag("endo");
    }
    // Closes the database object itself. With no stations this tag is the whole key file and the
    // data file is empty.
    keys.tag("endo");
    folder.write("metar/wthrkey.bin", keys.bytes);
    folder.write("metar/wthrdb.bin", data.bytes);
}

class StationDatabaseTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Declared after the folder because it uses the folder's path; members are built in this order
    // and destroyed in reverse.
    ScopedCurrentFolder here{folder.path()};
};

TEST_F(StationDatabaseTest, FindsEveryStationOfItsKeysAndNoOther) {
    // Listed in byte order of the IDs, since writeStationFiles does not sort and the search by
    // halving relies on the order.
    const std::vector<SStation> all = {{"KBOS", 152400, -255600, 20}, {"KJFK", 146340, -265680, 13},
                                       {"KLAX", 121680, -427440, 125}};
    // None, one, two and three keys: each finds its own stations by halving.
    for (std::size_t n = 0; n <= all.size(); ++n) {
        const std::vector<SStation> stations(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        writeStationFiles(folder, stations);
        CWeatherStationDatabase database;
        ASSERT_EQ(database.keys.count(), n);
        for (const SStation& s : stations) {
            CWeatherStationEntry entry;
            ASSERT_TRUE(database.lookup(s.id, entry)) << s.id << " of " << n;
            EXPECT_STREQ(entry.icaoId.text(), s.id);
            EXPECT_EQ(entry.position.latitude, s.latitude);
            EXPECT_EQ(entry.position.longitude.value, s.longitude);
            EXPECT_EQ(entry.position.altitude, s.elevation);
            EXPECT_STREQ(entry.placeName.text(), (std::string("Place of ") + s.id).c_str());
            EXPECT_STREQ(entry.state.text(), "ST");
            EXPECT_STREQ(entry.country.text(), "ZYLVANIA");
            EXPECT_EQ(entry.blockNumber, 6);
            EXPECT_EQ(entry.stationNumber, 660);
            EXPECT_EQ(entry.wmoRegion, 2);
        }
        // Wrong case, too short, too long, empty, before the first key, after the last, between
        // two keys, and the ID a new key starts with.
        for (const char* absent : {"kjfk", "KJF", "KJFKX", "", "AAAA", "ZZZZ", "KDEN", "none"}) {
            CWeatherStationEntry entry;
            // A mark that shows whether a failed lookup wrote to the entry.
            entry.icaoId = "untouched";
            EXPECT_FALSE(database.lookup(absent, entry)) << absent << " of " << n;
            EXPECT_STREQ(entry.icaoId.text(), "untouched");
        }
    }
}

TEST_F(StationDatabaseTest, ReadsEntryTagsInAnyOrderAndPassesOverOthers) {
    SStationBytes keys, data;
    // No bgno in front, the position before the ID, and an unknown tag without a value between
    // them.
    data.tag("lpos").position(1, 2, 3).tag("zzzz").tag("icao").text("XZVA").tag("endo");
    // The first entry takes 61 bytes: 35 for the position with its tag, 7 for zzzz, 12 for the ID
    // with its tag and 7 for endo.
    const auto second = static_cast<std::int32_t>(data.bytes.size());
    data.tag("bgno").tag("icao").text("XZKR").tag("lpos").position(1, 2, 3).tag("endo");
    // The key's ID counts for its first 4 characters; a tag a key does not know is passed over.
    keys.tag("whtk").tag("wthk").text("XZKRLONG").tag("qqqq").tag("fptr").int32(second).tag("endo");
    // Here the offset comes before the ID. The keys are in order, XZKR before XZVA, though their
    // entries lie the other way round in the data file.
    keys.tag("whtk").tag("bgno").tag("fptr").int32(0).tag("wthk").text("XZVA").tag("endo").tag("endo");
    folder.write("metar/wthrkey.bin", keys.bytes);
    folder.write("metar/wthrdb.bin", data.bytes);
    CWeatherStationDatabase database;
    ASSERT_EQ(database.keys.count(), 2u);
    EXPECT_STREQ(database.keys.at(1)->id, "XZKR");
    for (const char* id : {"XZVA", "XZKR"}) {
        CWeatherStationEntry entry;
        ASSERT_TRUE(database.lookup(id, entry)) << id;
        EXPECT_STREQ(entry.icaoId.text(), id);
        EXPECT_EQ(entry.position.latitude, 1.0);
        EXPECT_EQ(entry.position.longitude.value, 2.0);
        EXPECT_EQ(entry.position.altitude, 3.0);
    }
}

// A key that points outside the data file names nothing: the lookup fails, the entry stays.
TEST_F(StationDatabaseTest, AKeyOffsetOutsideTheDataFileFindsNothing) {
    SStationBytes data;
    data.tag("icao").text("XZVA").tag("endo");
    const auto size = static_cast<std::int32_t>(data.bytes.size());
    // The data is 19 bytes long, so offset 19 is the first one outside it. The last value is the
    // smallest 32-bit integer, written as a difference because its positive half does not fit an
    // int.
    for (const std::int32_t offset : {size, size + 1000, -1, -2147483647 - 1}) {
        SStationBytes keys;
        keys.tag("whtk").tag("wthk").text("XZVA").tag("fptr").int32(offset).tag("endo").tag("endo");
        folder.write("metar/wthrkey.bin", keys.bytes);
        folder.write("metar/wthrdb.bin", data.bytes);
        CWeatherStationDatabase database;
        CWeatherStationEntry entry;
        entry.icaoId = "untouched";
        EXPECT_FALSE(database.lookup("XZVA", entry)) << offset;
        EXPECT_STREQ(entry.icaoId.text(), "untouched");
    }
}

TEST_F(StationDatabaseTest, AMissingFileIsFatalButModeOneOpensNone) {
    {
        // Lookup must cope with both an empty key list and a null data file.
        CWeatherStationDatabase empty(1);  // no files here: nothing is opened
        CWeatherStationEntry entry;
        EXPECT_FALSE(empty.lookup("XZVA", entry));
        EXPECT_EQ(empty.databaseFile, nullptr);
    }
    // Neither file exists yet; the key file is opened first, so the message names that one.
    EXPECT_FATAL(CWeatherStationDatabase database, "Could not open file wthrkey.bin");
    writeStationFiles(folder, {{"XZVA", 1, 2, 3}});
    // With the key file in place and only the data file gone, loading gets past the keys and fails
    // at the second open.
    std::remove((folder / "metar/wthrdb.bin").c_str());
    EXPECT_FATAL(CWeatherStationDatabase database, "Could not open file wthrdb.bin");
    // load takes the names it is given.
    writeStationFiles(folder, {{"XZVA", 1, 2, 3}});
    std::rename((folder / "metar/wthrdb.bin").c_str(), (folder / "metar/other.bin").c_str());
    // Mode 1 keeps the constructor from asking for wthrdb.bin, which has just been renamed.
    CWeatherStationDatabase database(1);
    database.load("wthrkey.bin", "other.bin");
    EXPECT_STREQ(database.databaseFileName.text(), "other.bin");
    CWeatherStationEntry entry;
    EXPECT_TRUE(database.lookup("XZVA", entry));
}

// The tools' writer: the entries in the data file, their keys sorted by ID; an entry written
// carries its ID and position only, and nothing under another caller tag.
TEST_F(StationDatabaseTest, WrittenFilesAreSortedAndReadBack) {
    std::vector<CWeatherStationEntry> entries(3);
    // Out of order on purpose: sorted, they are KJFK, XZKR, XZVA, so both the keys and their
    // offsets must follow the entries.
    const char* ids[] = {"XZVA", "KJFK", "XZKR"};
    for (int i = 0; i < 3; ++i) {
        entries[i].icaoId = ids[i];
        entries[i].placeName = "not written";
        // Each entry gets a position of its own, so a key paired with the wrong offset would show
        // up below.
        entries[i].position = makePosition(100.0 * i, 200.0 * i, 10.0 * i);
    }
    {
        // Writing an empty file first makes the metar folder, which fopen would not create.
        folder.write("metar/wthrkey.bin", "");
        std::FILE* keyFile = std::fopen((folder / "metar/wthrkey.bin").c_str(), "wb");
        std::FILE* dataFile = std::fopen((folder / "metar/wthrdb.bin").c_str(), "wb");
        ASSERT_NE(keyFile, nullptr);
        ASSERT_NE(dataFile, nullptr);
        {
            // The inner block ends both streams before the files under them are closed.
            CFileStream keys(keyFile, "wthr", 0, CStream::kBinaryMode);
            CFileStream data(dataFile, "wthr", 0, CStream::kBinaryMode);
            writeWeatherStationFiles(keys, data, entries);
        }
        // Closing flushes what is still buffered; the database opens the same files by name right
        // after.
        std::fclose(keyFile);
        std::fclose(dataFile);
    }
    CWeatherStationDatabase database;
    ASSERT_EQ(database.keys.count(), 3u);
    EXPECT_STREQ(database.keys.at(1)->id, "KJFK");
    EXPECT_STREQ(database.keys.at(2)->id, "XZKR");
    EXPECT_STREQ(database.keys.at(3)->id, "XZVA");
    for (int i = 0; i < 3; ++i) {
        CWeatherStationEntry entry;
        ASSERT_TRUE(database.lookup(ids[i], entry)) << ids[i];
        EXPECT_STREQ(entry.icaoId.text(), ids[i]);
        EXPECT_EQ(entry.position.latitude, 100.0 * i);
        EXPECT_EQ(entry.position.longitude.value, 200.0 * i);
        EXPECT_EQ(entry.position.altitude, 10.0 * i);
        // The writer leaves out the plac tag, so a fresh entry keeps its empty place name.
        EXPECT_STREQ(entry.placeName.text(), "");
    }
    char buffer[256] = {};
    // A caller tag other than wthr: neither the entry nor the key may write, so the position must
    // still be 0 at the end.
    CMemoryStream other(buffer, sizeof buffer, "levl", 0, CStream::kBinaryMode);
    entries[0].writeBody(other);
    CWeatherStationKey key;
    key.writeBody(other);
    EXPECT_EQ(other.tell(), 0u);
}

}  // namespace
