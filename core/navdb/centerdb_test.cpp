/*
 * Checks the centre lookup end to end against small files made on the spot. A test describes
 * boundaries and the record list of each of 16 leaves, writes both into a temporary folder that is
 * the current one, then asks a database for positions. Because the files must exist before a
 * lookup loads a leaf, the tests write first and look up afterwards. The tests at the end go
 * through the shared database of findAirTrafficCenter, which has to be put away between tests.
 */
#include "core/navdb/centerdb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "core/navdb/centerwriter.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// A 4 x 4 grid of leaves over the world (node numbers 0 to 15, row by row from the south
// west), each listing the records given for it.
CQuadTreeIndex centreGridIndex(const std::vector<std::vector<std::int32_t>>& leafRecords) {
    // The tree has three levels: the root over the world, four quarters, and four leaves in each
    // quarter. Root and quarters carry leaf = 0, and only the lowest level holds records.
    CQuadTreeIndex index;
    index.root = std::make_unique<CQuadTreeIndexNode>();
    index.root->leaf = 0;
    index.root->region = CFloatRegion(-180, -90, 180, 90);
    auto quarter = [&](double x0, double y0, double x1, double y1) {
        auto n = std::make_unique<CQuadTreeIndexNode>();
        n->leaf = 0;
        n->region = CFloatRegion(x0, y0, x1, y1);
        return n;
    };
    // Column 2, row 2 gives number 10 and the region 0 to 90 E, 0 to 45 N.
    auto leafAt = [&](int column, int row) {
        auto n = std::make_unique<CQuadTreeIndexNode>();
        const int number = row * 4 + column;
        n->region = CFloatRegion(-180 + 90 * column, -90 + 45 * row, -90 + 90 * column, -45 + 45 * row);
        n->nodeNumber = number;
        // A list shorter than 16 is allowed: the leaves past its end become leaves without
        // records.
        setLeafRecords(*n, number < static_cast<int>(leafRecords.size()) ? leafRecords[number]
                                                                            : std::vector<std::int32_t>{});
        return n;
    };
    CQuadTreeIndexNode& r = *index.root;
    r.lowerLeft = quarter(-180, -90, 0, 0);
    r.lowerRight = quarter(0, -90, 180, 0);
    r.upperRight = quarter(0, 0, 180, 90);
    r.upperLeft = quarter(-180, 0, 0, 90);
    // Each quarter is paired with the column and row of its south-west leaf, from which the other
    // three are one step east, north or both.
    const std::pair<CQuadTreeIndexNode*, std::pair<int, int>> corners[] = {
        {r.lowerLeft.get(), {0, 0}}, {r.lowerRight.get(), {2, 0}}, {r.upperRight.get(), {2, 2}},
        {r.upperLeft.get(), {0, 2}}};
    // The upper right quarter starts at {2, 2}, so it gets leaves 10 and 11 below and 14 and 15
    // above.
    for (const auto& [q, at] : corners) {
        q->lowerLeft = leafAt(at.first, at.second);
        q->lowerRight = leafAt(at.first + 1, at.second);
        q->upperRight = leafAt(at.first + 1, at.second + 1);
        q->upperLeft = leafAt(at.first, at.second + 1);
    }
    return index;
}

// The middle of leaf n of the grid: longitude, latitude.
std::pair<double, double> centreLeafMiddle(int n) { return {-135 + 90 * (n % 4), -67.5 + 45 * (n / 4)}; }

SCenterBoundary centreBox(const std::string& name, double mhz, double west, double south, double east, double north) {
    return {name, mhz, {rectangleRing(west, south, east, north)}};
}

// The base class of the tests: a folder of its own with a "database" subfolder, made current for
// as long as the test object lives.
class CenterFiles : public ::testing::Test {
protected:
    CenterFiles() { std::filesystem::create_directories(dir / "database"); }
    // A failing ASSERT leaves this helper but not the calling test, which runs on, already marked
    // as failed.
    void write(const std::vector<SCenterBoundary>& centres, const CQuadTreeIndex& index) {
        ASSERT_TRUE(writeCenterBoundaries(db(), centres));
        ASSERT_TRUE(writeQuadTreeIndex(db(), index));
    }
    std::string db() const { return dir / "database"; }
    void removeCentreFiles() {
        for (const char* f : {"centerdb.shp", "centerdb.shx", "centerdb.dbf", "centerdb.qti"})
            std::filesystem::remove(dir / (std::string("database/") + f));
    }

    // The order of these two matters: current is built from dir, and members are destroyed in
    // reverse, so dir still exists when current goes.
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
};

// Leaf 10 (0..90 E, 0..45 N) lists both centres, leaf 11 (90..180 E) record 2 alone.
std::vector<SCenterBoundary> twoCentres() {
    // The boxes share the edge at 15 E between 40 and 45 N, and BRAVO reaches past 90 E into the
    // next leaf, so both border cases can be tested.
    return {centreBox("ALPHA CENTER", 120.5, 5, 40, 15, 45), centreBox("BRAVO CENTER", 125.75, 15, 30, 100, 45)};
}

// Longitude comes first here, while find takes latitude first; the loop swaps them.
struct SFindCase {
    double lon, lat;
    bool found;
    double mhz;         // expected after the call; -1: unchanged
    const char* name;   // expected after the call
};

TEST_F(CenterFiles, APositionGetsTheFirstCentreHoldingItOrNoneAsItsLeafDecides) {
    std::vector<std::vector<std::int32_t>> leaves(16);
    leaves[10] = {1, 2};
    leaves[11] = {2};
    write(twoCentres(), centreGridIndex(leaves));
    // The leaf follows from the position: 95 E, 35 N is column 275 / 90 = 3 and row 125 / 45 = 2,
    // so leaf 11. At 20 W, 40 N it is column 1, row 2: leaf 9, which lists nothing.
    const SFindCase cases[] = {
        {10, 42, true, 120.5, "ALPHA CENTER"},
        {50, 35, true, 125.75, "BRAVO CENTER"},
        {95, 35, true, 125.75, "BRAVO CENTER"},  // leaf 11 reads record 2 alone
        {15, 42, true, 125.75, "BRAVO CENTER"},   // on the shared edge: the centre to the east
        {60, 10, false, 0.0, ""},                 // open ocean: records in the leaf, none holds it
        {-20, 40, false, -1, "UNTOUCHED"},        // a leaf without records
    };
    CCenterDatabase db;
    for (const SFindCase& c : cases) {
        // Both outputs start with values no centre has, so that outputs left alone can be told
        // from outputs set to 0 MHz and an empty name.
        CFreq frequency(999.0);
        char name[32] = "UNTOUCHED";
        EXPECT_EQ(db.find(c.lat, c.lon, frequency, name), c.found) << c.lon << "," << c.lat;
        EXPECT_EQ(frequency, CFreq(c.mhz < 0 ? 999.0 : c.mhz)) << c.lon << "," << c.lat;
        EXPECT_STREQ(name, c.name) << c.lon << "," << c.lat;
    }
}

TEST_F(CenterFiles, TwoLookupsInOneLeafReadTheFilesOnce) {
    std::vector<std::vector<std::int32_t>> leaves(16);
    leaves[10] = {1, 2};
    write(twoCentres(), centreGridIndex(leaves));
    CCenterDatabase db;
    CFreq frequency;
    char name[32];
    ASSERT_TRUE(db.find(42, 10, frequency, name));
    removeCentreFiles();  // the second lookup must not need them
    ASSERT_TRUE(db.find(35, 50, frequency, name));
    EXPECT_STREQ(name, "BRAVO CENTER");
    // The two lookups count one miss and two hits, so the counters do not add up to the number of
    // find calls.
    EXPECT_EQ(db.cache.misses, 1);
    EXPECT_EQ(db.cache.hits, 2);
}

TEST_F(CenterFiles, TheNinthLeafTakesTheEntryUsedLongestAgo) {
    // One centre over the whole world, listed by every leaf.
    std::vector<std::vector<std::int32_t>> leaves(16, {1});
    write({centreBox("WORLD CENTER", 130.0, -179, -89, 179, 89)}, centreGridIndex(leaves));
    CCenterDatabase db;
    CFreq frequency;
    char name[32];
    auto lookIn = [&](int leaf) {
        // The middle comes as longitude, latitude and is handed on the other way round.
        const auto [lon, lat] = centreLeafMiddle(leaf);
        return db.find(lat, lon, frequency, name);
    };
    // Leaves 0 to 7 fill the eight entries. The second look at 0 makes it the latest used, so leaf
    // 8 has to push out 1 and not 0: ten lookups, nine misses.
    for (int leaf : {0, 1, 2, 3, 4, 5, 6, 7, 0, 8}) ASSERT_TRUE(lookIn(leaf)) << leaf;
    EXPECT_EQ(db.cache.misses, 9);
    std::vector<std::int32_t> cached;
    for (int i = 0; i < db.cache.entryCount; ++i) cached.push_back(db.cache.entries[i]->nodeNumber);
    // Sorted because the test is about which leaves are held, not about their order in the cache.
    std::sort(cached.begin(), cached.end());
    EXPECT_EQ(cached, (std::vector<std::int32_t>{0, 2, 3, 4, 5, 6, 7, 8}));
    // Leaf 0 is still held and adds no miss; leaf 1 was pushed out and has to be read again, which
    // makes ten.
    ASSERT_TRUE(lookIn(0));
    EXPECT_EQ(db.cache.misses, 9);
    ASSERT_TRUE(lookIn(1));
    EXPECT_EQ(db.cache.misses, 10);
}

TEST_F(CenterFiles, ALeafListingMoreThanFiftyCentresReadsTheFirstFifty) {
    std::vector<SCenterBoundary> centres;
    std::vector<std::int32_t> all;
    for (int i = 1; i <= 60; ++i) {
        // Centre i covers i to i + 0.5 E at 10 to 11 N. All 60 lie inside leaf 10, and the gaps
        // between them keep a point from matching a neighbour.
        centres.push_back(centreBox("C" + std::to_string(i), 118.0 + i * 0.025, i, 10, i + 0.5, 11));
        all.push_back(i);
    }
    std::vector<std::vector<std::int32_t>> leaves(16);
    leaves[10] = all;
    write(centres, centreGridIndex(leaves));
    CCenterDatabase db;
    CFreq frequency;
    char name[32];
    // Longitude 50.25 lies in the last centre read, 51.25 in the first one past the limit. The
    // second call also clears the name, since its leaf does have records.
    EXPECT_TRUE(db.find(10.5, 50.25, frequency, name));
    EXPECT_STREQ(name, "C50");
    EXPECT_FALSE(db.find(10.5, 51.25, frequency, name));
    EXPECT_STREQ(name, "");
}

TEST_F(CenterFiles, ACentreOfTwoRingsKeepsTheNamesOfTheCentresAfterIt) {
    // Record 1 has two rings and record 2 one. Were each ring counted as a centre, the point at
    // 3.5 E would read slot 1 and get the mainland's name.
    SCenterBoundary islands{"ISLAND CENTER", 121.0, {rectangleRing(1, 1, 2, 2), rectangleRing(3, 1, 4, 2)}};
    std::vector<std::vector<std::int32_t>> leaves(16);
    leaves[10] = {1, 2};
    write({islands, centreBox("MAINLAND CENTER", 122.0, 5, 1, 8, 2)}, centreGridIndex(leaves));
    CCenterDatabase db;
    CFreq frequency;
    char name[32];
    const std::pair<double, const char*> cases[] = {{1.5, "ISLAND CENTER"}, {3.5, "ISLAND CENTER"},
                                                    {6.0, "MAINLAND CENTER"}};
    for (const auto& [lon, expected] : cases) {
        EXPECT_TRUE(db.find(1.5, lon, frequency, name)) << lon;
        EXPECT_STREQ(name, expected) << lon;
    }
}

TEST_F(CenterFiles, MissingCentreFilesGiveNoCentreReportedOnce) {
    for (const char* missing : {"centerdb.qti", "centerdb.dbf", "centerdb.shp"}) {
        std::vector<std::vector<std::int32_t>> leaves(16);
        leaves[10] = {1, 2};
        // All files are written anew in each pass, so exactly one is missing at a time.
        write(twoCentres(), centreGridIndex(leaves));
        std::filesystem::remove(dir / (std::string("database/") + missing));
        // Capturing starts before the database is made and ends after it is gone, so a report from
        // any point of its life is counted.
        testing::internal::CaptureStderr();
        {
            CCenterDatabase db;
            CFreq frequency(999.0);
            char name[32] = "UNTOUCHED";
            EXPECT_FALSE(db.find(42, 10, frequency, name)) << missing;
            EXPECT_FALSE(db.find(35, 50, frequency, name)) << missing;
            EXPECT_EQ(frequency, CFreq(999.0)) << missing;
            EXPECT_STREQ(name, "UNTOUCHED") << missing;
        }
        const std::string report = testing::internal::GetCapturedStderr();
        const std::string line = std::string("database\\") + missing + " is missing";
        EXPECT_NE(report.find(line), std::string::npos) << report;
        // The first and the last occurrence being the same place means the line was printed once,
        // although find ran twice.
        EXPECT_EQ(report.find(line), report.rfind(line)) << report;
    }
}

TEST_F(CenterFiles, DamagedCentreFilesAreFatal) {
    struct SDamage {
        const char* file;
        long at;             // byte to change, or the length to cut the file to (with cut)
        bool cut;
        const char* message;
    };
    // The first record's shape type sits at byte 108 of the main file; the table's first
    // record at 161.
    const SDamage cases[] = {
        {"centerdb.shp", 108, false, "Polygon data expected in shapefile"},
        {"centerdb.dbf", 200, true, "Error reading 80 bytes from center.dbf at offset 161"},
        {"centerdb.dbf", 9, true, "Failed to read bytes in header from centerdb.dbf"},
    };
    for (const SDamage& c : cases) {
        std::vector<std::vector<std::int32_t>> leaves(16);
        leaves[10] = {1, 2};
        write(twoCentres(), centreGridIndex(leaves));
        const std::string path = dir / (std::string("database/") + c.file);
        if (c.cut) {
            std::filesystem::resize_file(path, c.at);
        } else {
            // Opening for both reading and writing keeps the existing bytes; opening for writing
            // alone would empty the file.
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(c.at);
            f.put(3);
        }
        ScopedFatalCatcher fatal;
        // Made outside the try block, so the damage has to show in find and not in the
        // constructor.
        CCenterDatabase db;
        CFreq frequency;
        char name[32];
        try {
            db.find(42, 10, frequency, name);
            ADD_FAILURE() << c.message << ": no fatal error";
        } catch (const FatalError& e) {
            // The whole text is compared, so a message reworded in the reader has to be changed
            // here too.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Puts the shared database away before the test, so that the first call reads this test's folder,
// and after it, so that the next test does not find these centres still loaded.
class CenterService : public CenterFiles {
protected:
    CenterService() { destroyCenterDatabase(); }
    ~CenterService() override { destroyCenterDatabase(); }
};

TEST_F(CenterService, ALongitudeEastOfTheDateLineIsLookedUpWest) {
    std::vector<std::vector<std::int32_t>> leaves(16);
    leaves[8] = {1};  // -180..-90 E, 0..45 N
    write({centreBox("DATELINE CENTER", 126.2, -166, 10, -165, 11)}, centreGridIndex(leaves));
    // 700,000 arc-seconds east is -596,000: -165.56 degrees.
    const struct {
        // A full turn is 1,296,000 arc-seconds. The last case, 707,200, becomes -588,800 or
        // -163.56 degrees: still leaf 8, but east of the box.
        double longitude;
        bool found;
    } cases[] = {{700000, true}, {-596000, true}, {700000 + 2 * 3600, false}};
    for (const auto& c : cases) {
        CFreq frequency;
        char name[32] = "";
        EXPECT_EQ(findAirTrafficCenter(makePosition(10.5 * 3600, c.longitude, 0), frequency, name), c.found)
            << c.longitude;
        EXPECT_STREQ(name, c.found ? "DATELINE CENTER" : "") << c.longitude;
    }
}

TEST_F(CenterService, TheSampleDatabaseHasZylvaneCenterOverZylvaneValley) {
    // Replaces the temporary folder for this test. It has to come before the first lookup, which
    // is when the shared database is made.
    ScopedCurrentFolder here{ZYL_PROGRAM_DIR};
    CFreq frequency;
    char name[32] = "";
    // 47.05 N, 8.15 E in arc-seconds.
    const SPosition xzva = makePosition(47 * 3600 + 180, 8 * 3600 + 540, 1480);
    ASSERT_TRUE(findAirTrafficCenter(xzva, frequency, name));
    EXPECT_STREQ(name, "ZYLVANE CENTER");
    EXPECT_EQ(frequency, CFreq(132.35));
    EXPECT_FALSE(findAirTrafficCenter(makePosition(-33 * 3600, 151 * 3600, 0), frequency, name));
}

}  // namespace
