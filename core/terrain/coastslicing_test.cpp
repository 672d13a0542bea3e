// The coastline jobs over a globe tile holding one square island of our own.
#include "core/terrain/coastslicing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/groundtypepolygon.h"
#include "core/terrain/imagedb.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/testing/coast_files.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_seam.h"

using namespace coasttesting;

namespace {

// The tile's cells begin at detail column 64 * 40 = 2560 and row 64 * 200 = 12800.
constexpr int kTileX = 40, kTileZ = 200;
// Detail cells along each axis of the globe: 256 tiles of 64 cells.
constexpr int kGlobeCells = 16384;

// Positions are in cells from the tile's south-west corner. Fractions place a point inside a cell,
// and values below 0 or above 64 lie outside the tile.
std::pair<std::int64_t, std::int64_t> microDegrees(double localColumn, double localRow) {
    return tilePoint(kTileX, kTileZ, localColumn, localRow);
}

// A level-1 square from local corner `from` to `to` (in cells, both axes).
Shore islandShore(double from, double to, int level = 1) {
    // The corners run counter-clockwise from the south-west one, and the first is not repeated at
    // the end.
    return {level, 0, {microDegrees(from, from), microDegrees(to, from), microDegrees(to, to), microDegrees(from, to)}};
}

// Writes the extract as "coast/040_200.b". The slicer is given tile numbers, not a file name, so
// the extract has to carry the name derived from the tile.
void writeShoreline(const std::vector<Shore>& shores) {
    char name[32];
    std::snprintf(name, sizeof name, "coast/%03d_%03d.b", kTileX, kTileZ);
    rastertesting::writeBytes(name, gshhsFile(shores));
}

std::string summaryPath() {
    char name[32];
    std::snprintf(name, sizeof name, "coast/h%03d%03d.gtp", kTileX, kTileZ);
    return name;
}

// Titles and messages pile up, so a test can check that each came exactly once. The progress
// numbers keep the latest call alone.
struct SScreenLog {
    std::vector<std::string> titles;
    std::int64_t lastDone = 0, lastTotal = 0;
    int closes = 0;
    std::vector<std::string> messages;
};
// The nested CScreens has no access to the fixture object, so its overrides reach the log through
// this pointer. It is null outside SetUp and TearDown, and a window call there would dereference
// null.
SScreenLog* screenLog = nullptr;

class CoastJobs : public ::testing::Test {
protected:
    // Clearing before as well as after keeps files of an interrupted earlier run out of the
    // results.
    void SetUp() override {
        clearCoastFolder();
        rastertesting::clearDataFolder();
        screenLog = &log;
    }
    void TearDown() override {
        screenLog = nullptr;
        clearCoastFolder();
        rastertesting::clearDataFolder();
    }

    // The content tools' windows, recorded.
    class CScreens : public CTerrainWorld {
    public:
        void openPercentageWindow(const char* title) override { screenLog->titles.emplace_back(title); }
        void updatePercentageWindow(std::int64_t done, std::int64_t total) override {
            screenLog->lastDone = done;
            screenLog->lastTotal = total;
        }
        void closeWindow() override { ++screenLog->closes; }
        void showMessage(const char* text) override { screenLog->messages.emplace_back(text); }
    };

    SScreenLog log;
    CScreens screens;
    // Declared after `screens`, so it is destroyed first and the seam ends while the object it
    // points to still exists.
    const ScopedSeam<CTerrainWorld> seam{setTerrainWorld, &screens};
};

// Corners at half cells keep the shore away from cell borders, so which cells it crosses is
// unambiguous. The crossed cells form the rim of a 21 x 21 block: 441 - 19 * 19 = 80.
TEST_F(CoastJobs, AnIslandGivesLandWaterAndCoastlineCellsListedInTheTileFile) {
    writeShoreline({islandShore(20.5, 40.5)});
    sliceCoastlines(kTileX, kTileZ, kTileX, kTileZ);

    const std::vector<std::uint8_t> summary = readFile(summaryPath());
    ASSERT_EQ(summary.size(), 4096u);
    std::FILE* tile = std::fopen(coastPath(kTileX, kTileZ).c_str(), "rb");
    ASSERT_NE(tile, nullptr);
    std::vector<SCoastDirectoryEntry> directory;
    const long size = static_cast<long>(std::filesystem::file_size(coastPath(kTileX, kTileZ)));
    EXPECT_TRUE(readCoastDirectory(tile, 0, size, directory));
    std::fclose(tile);

    // The shore runs through cells 20 and 40 of each axis: 4 x 20 cells.
    ASSERT_EQ(directory.size(), 80u);
    std::vector<bool> listed(4096, false);
    for (std::size_t k = 0; k < directory.size(); ++k) {
        if (k > 0) {
            // The strict comparison also rules out a cell listed twice.
            EXPECT_LT(directory[k - 1].cell, directory[k].cell) << "row-major order";
        }
        // The directory numbers cells by row (64 * row + column), while the summary is indexed by
        // column (64 * column + row). Directory cell 1305 is column 25, row 20, and so summary
        // byte 1620.
        const int lc = directory[k].cell % 64, lr = directory[k].cell / 64;
        listed[static_cast<std::size_t>(lc * 64 + lr)] = true;
    }
    for (int lc = 0; lc < 64; ++lc) {
        for (int lr = 0; lr < 64; ++lr) {
            // The rim is tested as two columns and two rows, each limited to the island's span.
            // Without the limits, column 20 would count as coastline over the whole height of the
            // tile.
            const bool edge = (lc == 20 || lc == 40) && lr >= 20 && lr <= 40;
            const bool edgeRow = (lr == 20 || lr == 40) && lc >= 20 && lc <= 40;
            const bool inside = lc > 20 && lc < 40 && lr > 20 && lr < 40;
            const int expected = edge || edgeRow ? 3 : inside ? 1 : 2;
            const std::size_t at = static_cast<std::size_t>(lc * 64 + lr);
            ASSERT_EQ(summary[at], expected) << "cell " << lc << "," << lr;
            EXPECT_EQ(listed[at], expected == 3) << "cell " << lc << "," << lr;
        }
    }
    // Temporary names have 12 characters: "v", seven hex digits and ".gtp". The summary and the
    // shoreline extract start differently and pass.
    for (const auto& entry : std::filesystem::directory_iterator("coast")) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.size() == 12 && name[0] == 'v') << "cell file left: " << name;
    }
    EXPECT_EQ(log.titles, std::vector<std::string>{"Processing GlobeTile 40,200..."});
    // The total counts the cells of one tile, 64 * 64.
    EXPECT_EQ(log.lastTotal, 4096);
    EXPECT_EQ(log.closes, 1);
}

// The temporary file of a cell of the test tile as the slicer names it, "v%07X.gtp".
std::string cellFilePath(int localColumn, int localRow) {
    // The global row fills the low 14 bits and the global column the 14 above, together the seven
    // hex digits. Cell (3, 1) has row 12801 (3201 hex) and column 2563 (A03 hex), which gives
    // "v280F201.gtp".
    char name[32];
    std::snprintf(name, sizeof name, "coast/v%07X.gtp",
                  static_cast<unsigned>((64 * kTileZ + localRow) | (64 * kTileX + localColumn) << 14));
    return name;
}

std::string upperCased(std::string path) {
    // Starts behind the six characters of "coast/", so the folder keeps its spelling and only the
    // file name changes.
    for (std::size_t i = 6; i < path.size(); ++i) path[i] = static_cast<char>(std::toupper(path[i]));
    return path;
}

// The files are created out of order and with mixed spellings, so neither creation order nor an
// exact name match would give the expected tile file.
TEST_F(CoastJobs, GatheringTakesTheTilesCellFilesInRowOrderWhateverTheirLetterCase) {
    std::filesystem::create_directories("coast");
    rastertesting::writeBytes(cellFilePath(3, 1), {'a', 'b', 'c'});
    rastertesting::writeBytes(upperCased(cellFilePath(0, 2)), {'d', 'e'});
    // The slicer's own spelling wins over another one of the same cell, which stays.
    rastertesting::writeBytes(upperCased(cellFilePath(5, 0)), {'x'});
    rastertesting::writeBytes(cellFilePath(5, 0), {'f'});
    rastertesting::writeBytes(cellFilePath(7, 7), {});        // empty: no record, still removed
    std::filesystem::create_directories(cellFilePath(9, 9));  // not a file: left alone
    char otherTile[32];
    // First cell of the tile to the east. It has the same row bits as row 0 of the test tile and
    // differs in the column bits alone, so gathering must check both.
    std::snprintf(otherTile, sizeof otherTile, "coast/v%07X.gtp",
                  static_cast<unsigned>((64 * kTileZ) | (64 * (kTileX + 1)) << 14));
    rastertesting::writeBytes(otherTile, {'o'});

    // Counts records, not files removed: (5, 0), (3, 1) and (0, 2). The empty file of (7, 7) is
    // deleted without adding to the count.
    EXPECT_EQ(gatherCoastCellFiles(kTileX, kTileZ), 3);
    const std::vector<std::uint8_t> tile = readFile(coastPath(kTileX, kTileZ));
    // Ascending cell numbers: 5 in row 0, 64 + 3 in row 1, 128 in row 2.
    const std::vector<std::uint8_t> expected =
        coastTileFile({{5, 0}, {64 + 3, 1}, {128, 2}}, {{'f'}, {'a', 'b', 'c'}, {'d', 'e'}});
    EXPECT_EQ(tile, expected);
    for (const std::string& gone :
         {cellFilePath(3, 1), upperCased(cellFilePath(0, 2)), cellFilePath(5, 0), cellFilePath(7, 7)})
        EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
    // The upper-case file of (5, 0) must outlive the other spelling, so this test needs a file
    // system that tells letter case apart.
    for (const std::string& kept : {upperCased(cellFilePath(5, 0)), cellFilePath(9, 9), std::string(otherTile)})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
}

TEST_F(CoastJobs, TilesAllWaterOrAllLandGetNoFiles) {
    struct SCase {
        const char* what;
        std::vector<Shore> shores;
    };
    // The square from -0.5 to 64.5 has its shore half a cell outside the tile on every side, so no
    // cell within is crossed and all of them are land.
    const std::vector<SCase> cases = {
        {"no shoreline extract", {}},
        {"a four-vertex land polygon over the whole tile", {islandShore(-0.5, 64.5)}},
    };
    for (const SCase& c : cases) {
        // Each case starts from an empty folder; otherwise the extract or output of one case could
        // decide the next.
        clearCoastFolder();
        if (!c.shores.empty()) writeShoreline(c.shores);
        sliceCoastlines(kTileX, kTileZ, kTileX, kTileZ);
        EXPECT_FALSE(std::filesystem::exists(summaryPath())) << c.what;
        EXPECT_FALSE(std::filesystem::exists(coastPath(kTileX, kTileZ))) << c.what;
    }
}

TEST_F(CoastJobs, AnOutputFileThatCannotBeCreatedStopsTheProgramWithItsName) {
    // Each output is blocked in turn, since the summary and the tile coastline file are opened
    // separately and each failure must name its own file.
    for (const std::string& blocked : {summaryPath(), coastPath(kTileX, kTileZ)}) {
        ScopedFatalCatcher catcher;  // a folder of its own
        writeShoreline({islandShore(20.5, 40.5)});
        std::filesystem::create_directories(blocked);  // a folder where the file should go
        std::string message;
        try {
            sliceCoastlines(kTileX, kTileZ, kTileX, kTileZ);
        } catch (const FatalError& e) {
            // Stays empty when nothing is thrown, so the comparison below also fails if the job
            // carries on.
            message = e.what();
        }
        // The message uses a backslash path, so the "coast/" prefix is cut off and the rest
        // compared, as in "coast\h040200.gtp".
        EXPECT_EQ(message, "Can't open file coast\\" + blocked.substr(6));
    }
}

// Pixel of detail cell (column, row) in a tile-type image file of 16,384 x 16,384.
std::streamoff pixelOffset(int column, int row) {
    // Image lines run from north to south: row 16383 is the first line of the file and row 0 the
    // last, with one byte per pixel.
    return static_cast<std::streamoff>(kGlobeCells - 1 - row) * kGlobeCells + column;
}

TEST_F(CoastJobs, TheTileTypeImageFollowsTheShoreAndCountsItsChanges) {
    writeShoreline({islandShore(20.25, 40.25)});
    std::filesystem::create_directories("data");
    { std::ofstream("data/tileType.img", std::ios::binary); }
    // Growing the empty file makes a full-size image of zero bytes without writing 256 MB. Only
    // the pixels around the tile need painting.
    std::filesystem::resize_file("data/tileType.img", static_cast<std::uintmax_t>(kGlobeCells) * kGlobeCells);
    const int c0 = 64 * kTileX, r0 = 64 * kTileZ;
    {
        std::fstream image("data/tileType.img", std::ios::in | std::ios::out | std::ios::binary);
        // One cell more than the tile on each side, so the neighbours of its border cells are
        // water rather than the zeros of the unpainted image.
        for (int r = r0 - 1; r <= r0 + 64; ++r) {
            for (int c = c0 - 1; c <= c0 + 64; ++c) {
                const bool island = c >= c0 + 20 && c < c0 + 40 && r >= r0 + 20 && r < r0 + 40;
                image.seekp(pixelOffset(c, r));
                image.put(static_cast<char>(island ? 14 : 12));
            }
        }
        image.seekp(pixelOffset(c0 + 30, r0 + 30));
        image.put(12);  // water on the island
        image.seekp(pixelOffset(c0 + 31, r0 + 30));
        image.put(15);  // its east neighbour differs from the other seven
        image.seekp(pixelOffset(c0 + 5, r0 + 5));
        image.put(14);  // land in the sea
    }
    updateTileTypesFromCoastlines(kTileX, kTileZ, kTileX, kTileZ);

    std::ifstream image("data/tileType.img", std::ios::binary);
    auto pixel = [&](int c, int r) {
        image.seekg(pixelOffset(c, r));
        return image.get();
    };
    // Seven of the eight neighbours are 14 and the eastern one is 15, so the most frequent value
    // wins.
    EXPECT_EQ(pixel(c0 + 30, r0 + 30), 14);
    EXPECT_EQ(pixel(c0 + 5, r0 + 5), 12);
    // A land cell whose pixel is not water is left as it is, even where its neighbours have
    // another type. It therefore adds nothing to the count of 2 below.
    EXPECT_EQ(pixel(c0 + 31, r0 + 30), 15);
    EXPECT_EQ(pixel(c0 + 20, r0 + 20), 14);
    EXPECT_EQ(pixel(c0 + 45, r0 + 45), 12);
    EXPECT_EQ(log.messages, std::vector<std::string>{"2 changes were made to the tile type database."});
    EXPECT_EQ(log.titles, std::vector<std::string>{"Processing GlobeTile 40,200..."});
    EXPECT_EQ(log.lastDone, 4096);
}

// A tile-type window of globe tile (0, 0) filled with `fill`.
struct SWindowFixture {
    CRawImageFile none;
    CGlobeRawImage window;
    explicit SWindowFixture(std::uint8_t fill) {
        window.loadGlobeTileWindow(none, 0, 0);
        // The range is deliberately generous: positions outside the window give a null address and
        // are skipped.
        for (int c = -1; c <= 65; ++c)
            for (int r = -1; r <= 65; ++r)
                if (std::uint8_t* p = window.pixelAddressAt(c, r)) *p = fill;
    }
    // The position must lie inside the window, as the address is used unchecked.
    void set(int c, int r, std::uint8_t value) { *window.pixelAddressAt(c, r) = value; }
};

TEST(RepairTileTypePixel, FollowsTheCellsInfoAndTheNeighboursAlongEightDirections) {
    struct SCase {
        const char* what;
        int info;
        std::uint8_t fill;
        std::vector<std::tuple<int, int, std::uint8_t>> pixels;  // (column, row, value), the cell is 30,30
        bool changed;
        int expected;
    };
    // In the edge case, the walks east and west pass over 12s and end on the 7s at columns 64 and
    // 0, while north ends on 3. The remaining 12s do not count, so 7 wins by two to one. In the
    // last case the walk east stops at 20 in column 33 and never reaches the 7s behind it.
    const std::vector<SCase> cases = {
        {"water cell on land", 2, 5, {{30, 30, 5}}, true, 12},
        {"water cell already water", 2, 12, {}, false, 12},
        {"unknown cell", 0, 12, {{31, 30, 14}}, false, 12},
        {"land cell not water is kept", 1, 12, {{30, 30, 5}, {31, 30, 14}}, false, 5},
        // Values up to 12 do not stop a direction: the window's edge is sampled last.
        {"edges decide without a value above 12", 1, 12, {{64, 30, 7}, {0, 30, 7}, {30, 64, 3}}, true, 7},
        {"nothing but water and zero around", 3, 12, {{64, 30, 0}}, false, 12},
        {"the most frequent, not the first",
         3,
         12,
         {{31, 30, 15}, {29, 30, 14}, {30, 31, 14}, {30, 29, 14}, {31, 31, 15}},
         true,
         14},
        {"the first on ties", 1, 12, {{31, 30, 15}, {29, 30, 14}}, true, 15},
        {"a value above 12 hides what lies beyond", 1, 12, {{33, 30, 20}, {34, 30, 7}, {64, 30, 7}}, true, 20},
    };
    for (const SCase& c : cases) {
        SWindowFixture fixture(c.fill);
        // The cell starts as water whatever the fill. The case's own pixels come afterwards, so an
        // entry for (30, 30) replaces this value.
        fixture.set(30, 30, 12);
        for (const auto& [column, row, value] : c.pixels) fixture.set(column, row, value);
        EXPECT_EQ(repairTileTypePixel(c.info, 30, 30, fixture.window), c.changed) << c.what;
        EXPECT_EQ(fixture.window.valueAt(30, 30), static_cast<std::uint32_t>(c.expected)) << c.what;
    }
}

}  // namespace
