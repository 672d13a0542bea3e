/*
 * Runs the database against image and coast files that the tests write themselves, with the
 * fixture emptying both folders before and after each test. Cells with coastlines get a small land
 * square, cells without read the image, and points are picked so that each source would give a
 * different answer. The eviction tests fill a cache, use its first item again and then ask for one
 * more, reading the public counters and slots to see what went. Two tests at the end use the
 * program's global database and destroy it only if there was none before.
 */
#include "core/terrain/groundtype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/halftile.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/testing/coast_files.h"
#include "core/terrain/tiling.h"
#include "support/testing/scoped_seam.h"

using namespace coasttesting;

namespace {

// The whole-world image as a sparse file: 16,384 rows from the north, one byte a cell.
void writeTileTypeImage(const std::map<std::pair<int, int>, std::uint8_t>& cells) {
    std::filesystem::create_directories("data");
    { std::ofstream create("data/tileType.img", std::ios::binary | std::ios::trunc); }
    // Growing the file fills it with zeros, so cells not listed read pixel 0, which is dirt.
    std::filesystem::resize_file("data/tileType.img", 16384ull * 16384ull);
    std::fstream f("data/tileType.img", std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [cell, value] : cells) {
        const auto [column, row] = cell;
        // Rows count from the south but the file starts in the north: row 16383 is at offset 0 and
        // row 0 at 16383 * 16384.
        f.seekp(static_cast<std::streamoff>(16383 - row) * 16384 + column);
        f.put(static_cast<char>(value));
    }
}

// A coastline tile whose every listed cell holds a land square near its south-west corner
// (the rest of the cell, its centre included, is water).
void writeCoastTile(int gc, int gr, const std::vector<int>& cells) {
    std::vector<std::pair<int, int>> entries;
    std::vector<std::vector<std::uint8_t>> records;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int cell = cells[i];
        // A cell number is column + 64 * row within the tile, so 2119 = 7 + 64 * 33 is column 7,
        // row 33.
        const SPosition sw = CGlobe::detailCorner(64 * gc + cell % 64, 64 * gr + cell / 64);
        CGroundTypePolygonSet set;
        // The square reaches 10 to each side of its centre, so it covers 10..30 in longitude and
        // 0..20 in latitude from the cell's corner.
        addPolygon(set, square(sw.longitude.value + 20, sw.latitude + 10, 10));
        entries.push_back({cell, static_cast<int>(i)});
        records.push_back(cellRecord(&set, gc, gr));
    }
    rastertesting::writeBytes(coastPath(gc, gr), coastTileFile(entries, records));
}

// Gives the centre of the land square that writeCoastTile puts into a cell.
SPosition landOf(int detailColumn, int detailRow) {
    const SPosition sw = CGlobe::detailCorner(detailColumn, detailRow);
    return makePosition(sw.latitude + 10, sw.longitude.value + 20, 0);
}

class GroundTypeDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        rastertesting::clearDataFolder();
        clearCoastFolder();
    }
    void TearDown() override {
        rastertesting::clearDataFolder();
        clearCoastFolder();
    }
};

TEST(TileTypes, PixelsMapToGroundTypes) {
    // Pairs of pixel and ground type. The last six pixels have no case of their own and fall to
    // dirt.
    const std::pair<int, int> cases[] = {{1, 0},  {3, 0},  {6, 0}, {2, 10}, {4, 6},  {5, 2},  {8, 2},   {9, 2},
                                         {7, 11}, {12, 8}, {0, 3}, {10, 3}, {11, 3}, {13, 3}, {200, 3}, {255, 3}};
    for (const auto& [pixel, type] : cases)
        EXPECT_EQ(tileTypeToGroundType(static_cast<std::uint8_t>(pixel)), type) << pixel;
}

TEST_F(GroundTypeDatabase, CellsWithoutCoastlinesReadTheTileTypeImage) {
    const int dc = 64 * 20 + 7, dr = 64 * 160 + 33;
    // Three neighbouring cells with different pixels, so swapping column and row or turning the
    // rows over would give a wrong type.
    writeTileTypeImage({{{dc, dr}, 12}, {{dc + 1, dr}, 5}, {{dc, dr + 1}, 4}});
    CGroundTypeDatabase db;
    EXPECT_EQ(db.groundTypeAt(cellCentre(dc, dr)), 8);
    EXPECT_EQ(db.groundTypeAt(cellCentre(dc + 1, dr)), 2);
    EXPECT_EQ(db.groundTypeAt(cellCentre(dc, dr + 1)), 6);
    EXPECT_EQ(db.groundTypeAt(cellCentre(dc - 1, dr)), 3);  // pixel 0
    rastertesting::clearDataFolder();
    // A new database is needed, because the first one still holds the tile's window in its cache.
    CGroundTypeDatabase without;
    EXPECT_EQ(without.groundTypeAt(cellCentre(dc, dr)), 3);
}

TEST_F(GroundTypeDatabase, CoastlineCellsAnswerFromTheirPolygonsThenTheAirportsFirst) {
    const int gc = 20, gr = 160, dc = 64 * gc + 7, dr = 64 * gr + 33;
    // The image says water for both cells, so a land answer in the first can only come from its
    // polygons.
    writeTileTypeImage({{{dc, dr}, 12}, {{dc + 1, dr}, 12}});
    writeCoastTile(gc, gr, {7 + 64 * 33});
    CGroundTypeDatabase db;
    EXPECT_EQ(db.groundTypeAt(landOf(dc, dr)), 3);
    EXPECT_EQ(db.groundTypeAt(cellCentre(dc, dr)), 8);  // outside the polygons: water
    EXPECT_EQ(db.groundTypeAt(landOf(dc + 1, dr)), 8);  // not a coastline cell: the image
    // An airport whose runway crosses the cell: concrete then asphalt along it.
    class CRunwayWorld : public CTerrainWorld {
    public:
        explicit CRunwayWorld(const SPosition& runway) : runwayPoint(runway) {}
        bool airportGroundType(const SPosition& p, std::int32_t& type) override {
            // Only points within 1 arcsecond of the runway's latitude belong to it; elsewhere the
            // airport has no answer and the other sources decide.
            if (std::fabs(p.latitude - runwayPoint.latitude) > 1) return false;
            type = p.longitude.value < runwayPoint.longitude.value + 0.5 ? 0 : 1;
            return true;
        }
        SPosition runwayPoint;
    };
    const SPosition runwayPoint = landOf(dc, dr);
    CRunwayWorld world(runwayPoint);
    const ScopedSeam<CTerrainWorld> seam(setTerrainWorld, &world);
    EXPECT_EQ(db.groundTypeAt(runwayPoint), 0);
    // One arcsecond east is past the 0.5 where the runway changes from concrete to asphalt.
    EXPECT_EQ(db.groundTypeAt(makePosition(runwayPoint.latitude, runwayPoint.longitude.value + 1, 0)), 1);
    EXPECT_EQ(db.groundTypeAt(cellCentre(dc, dr)), 8);  // the airports have nothing there
}

TEST_F(GroundTypeDatabase, TheHundredthCoastlineCellEvictsTheLeastRecentlyUsed) {
    const int gc = 20, gr = 160;
    std::vector<int> cells;
    for (int i = 0; i < 100; ++i) cells.push_back(i);  // local columns 0..63, then row 1
    writeCoastTile(gc, gr, cells);
    auto at = [&](int cell) { return landOf(64 * gc + cell % 64, 64 * gr + cell / 64); };
    CGroundTypeDatabase db;
    // Each cell is new, so each query is a miss and cell i ends up in slot i with stamp i + 1.
    for (int i = 0; i < 99; ++i) ASSERT_EQ(db.groundTypeAt(at(i)), 3) << i;
    EXPECT_EQ(db.missCount, 99);
    EXPECT_EQ(db.areasInUse, 99);
    EXPECT_EQ(db.groundTypeAt(at(0)), 3);  // cell 1 is now the oldest
    EXPECT_EQ(db.hitCount, 1);
    // Cell 0 now has stamp 100, so cell 1 with stamp 2 is the oldest and gives up slot 1.
    EXPECT_EQ(db.groundTypeAt(at(99)), 3);
    EXPECT_EQ(db.missCount, 100);
    EXPECT_EQ(db.areasInUse, 99);
    EXPECT_EQ(db.areas[99].column, -1);  // the last slot is never used
    // Cell 99 is column 99 % 64 = 35 and row 99 / 64 = 1 of the tile.
    EXPECT_EQ(db.areas[1].column, 64 * gc + 35);
    EXPECT_EQ(db.areas[1].row, 64 * gr + 1);
    // Still a hit, which shows that the second use saved cell 0 from eviction.
    db.groundTypeAt(at(0));
    EXPECT_EQ(db.hitCount, 2);
    db.groundTypeAt(at(1));
    EXPECT_EQ(db.missCount, 101);
}

TEST_F(GroundTypeDatabase, TheTenthGlobeTileEvictsTheLeastRecentlyUsedWindow) {
    std::map<std::pair<int, int>, std::uint8_t> pixels;
    // Ten globe tiles side by side, columns 30 to 39, each with one water cell. No coast files are
    // written, so the image answers for all of them.
    for (int t = 0; t < 10; ++t) pixels[{64 * (30 + t) + 10, 64 * 150 + 10}] = 12;
    writeTileTypeImage(pixels);
    auto at = [](int t) { return cellCentre(64 * (30 + t) + 10, 64 * 150 + 10); };
    CGroundTypeDatabase db;
    for (int t = 0; t < 9; ++t) ASSERT_EQ(db.groundTypeAt(at(t)), 8) << t;
    EXPECT_EQ(db.windowsInUse, 9);
    db.groundTypeAt(at(0));  // tile 1 is now the oldest
    EXPECT_EQ(db.groundTypeAt(at(9)), 8);
    EXPECT_EQ(db.windowsInUse, 9);
    // Tile 9 of the test is globe column 30 + 9 = 39, and it took the slot of tile 1.
    EXPECT_EQ(db.windows[1].column, 39);
    EXPECT_EQ(db.windows[9].column, -1);
    const int misses = db.missCount;
    db.groundTypeAt(at(0));
    EXPECT_EQ(db.missCount, misses);
    db.groundTypeAt(at(1));
    EXPECT_EQ(db.missCount, misses + 1);
}

TEST_F(GroundTypeDatabase, TheSixteenthGlobeTileReplacesTheLeastRecentlyUsedMap) {
    CHighDetailGlobeTileCache cache;
    writeCoastTile(40, 150, {3 + 64 * 2});
    // Fifteen tiles fill the cache with stamps 1 to 15. Only the first has a coast file, so the
    // others hold an entry without a map.
    for (int t = 0; t < 15; ++t) cache.detailInfo(40 + t, 150, 0, 0);
    ASSERT_EQ(cache.entriesInUse(), 15);
    EXPECT_EQ(cache.entry(0).column, 40);
    EXPECT_NE(cache.entry(0).map, nullptr);
    EXPECT_EQ(cache.entry(1).map, nullptr);
    EXPECT_EQ(cache.detailInfo(40, 150, 64 * 40 + 3, 64 * 150 + 2), 3);
    // The same numbers with column and row exchanged; a map filled the wrong way round would
    // answer 3 here.
    EXPECT_EQ(cache.detailInfo(40, 150, 64 * 40 + 2, 64 * 150 + 3), 0);
    cache.detailInfo(45, 150, 0, 0);  // found again: one place toward the front
    EXPECT_EQ(cache.entry(4).column, 45);
    EXPECT_EQ(cache.entry(5).column, 44);
    // Tile 40 was looked up again twice and tile 45 once, so tile 41 with stamp 2 is the oldest.
    cache.detailInfo(70, 150, 0, 0);  // tile 41 is the oldest
    EXPECT_EQ(cache.entriesInUse(), 15);
    bool has41 = false, has70 = false;
    // The search goes over all entries because a hit moves them, so a tile's place says nothing
    // about its age.
    for (int i = 0; i < 15; ++i) {
        has41 = has41 || cache.entry(i).column == 41;
        has70 = has70 || cache.entry(i).column == 70;
    }
    EXPECT_FALSE(has41);
    EXPECT_TRUE(has70);
}

TEST_F(GroundTypeDatabase, TheStampRestartsPastOneHundredMillion) {
    CGroundTypeDatabase db;
    const SPosition p = cellCentre(64 * 20, 64 * 160);
    // The first query brings the stamp exactly to the limit, which is still allowed; only the
    // second goes past it and restarts at 1.
    db.stamp = CGroundTypeDatabase::kStampLimit - 1;
    db.hitCount = 5;
    db.missCount = 5;
    db.groundTypeAt(p);
    EXPECT_EQ(db.stamp, CGroundTypeDatabase::kStampLimit);
    EXPECT_EQ(db.missCount, 6);
    db.groundTypeAt(p);
    EXPECT_EQ(db.stamp, 1);
    // The counters are zeroed before the hit is counted, so the second query leaves 1 and not 6.
    EXPECT_EQ(db.hitCount, 1);
    EXPECT_EQ(db.missCount, 0);
}

TEST_F(GroundTypeDatabase, AreaForCellIsCellLocalWithLatitudesStretched) {
    const int gc = 20, gr = 200, dc = 64 * gc + 7, dr = 64 * gr + 33;
    writeCoastTile(gc, gr, {7 + 64 * 33});
    CGroundTypeDatabase db;
    // The neighbouring cell is not in the coast file, so its detail info is 0 and there is no area
    // to copy.
    EXPECT_EQ(db.areaForCell(dc + 1, dr), nullptr);
    CGroundArea* area = db.areaForCell(dc, dr);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->column, dc);
    EXPECT_EQ(area->row, dr);
    EXPECT_EQ(area->defaultType, 8);
    // The copy keeps its initial stamp although the cached area was stamped during the call.
    EXPECT_EQ(area->stamp, 0);
    ASSERT_NE(area->polygons, nullptr);
    ASSERT_EQ(area->polygons->polygonCount(), 1);
    const double latitude = CGlobe::detailCorner(dc, dr).latitude;
    const double stretch = 1.0 / std::cos(latitude / 3600.0 * M_PI / 180.0);
    // Makes sure the tile lies far enough from the equator; with a factor near 1 a missing stretch
    // would pass unseen.
    ASSERT_GT(stretch, 1.5);
    const CComplexPolygon* p = area->polygons->polygonAt(0);
    ASSERT_EQ(p->vertexCount(), 4);
    // Corner offsets before stretching: longitude 20 - 10 and 20 + 10, latitude 10 - 10 and 10 +
    // 10. Only the latitudes are multiplied by the factor below.
    const double want[4][2] = {{10, 0}, {30, 0}, {30, 20}, {10, 20}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(p->vertexAt(k)->x, want[k][0], 1e-3) << k;
        EXPECT_NEAR(p->vertexAt(k)->z, want[k][1] * stretch, 1e-3) << k;
    }
    delete area;
    // The cached cell keeps its world coordinates.
    EXPECT_EQ(db.groundTypeAt(landOf(dc, dr)), 3);
}

// Half tile (40, 300) lies in globe tile (20, 150); its cell (7, 5) is a coastline cell.
TEST_F(GroundTypeDatabase, AGeneratedTileTakesTheAreasOfItsCoastlineCells) {
    writeCoastTile(20, 150, {7 + 64 * 5});
    // Init replaces the global database, so whether one existed is noted first and decides at the
    // end if it is destroyed.
    const bool existed = groundTypeDatabaseExists();
    ASSERT_TRUE(groundTypeDatabaseInit());
    int kind = -1;
    std::unique_ptr<CHalfGlobeTile> tile(CHalfGlobeTile::Load(0, 0, 40, 300, kind));
    ASSERT_NE(tile, nullptr);
    CGroundGrid* super = tile->child(1, 1);  // cells 4..7 east, 4..7 north
    ASSERT_NE(super, nullptr);
    // Cell (7, 5) less the child's first cell (4, 4) is tile (3, 1).
    const CGroundArea* area = super->groundArea(3, 1);
    ASSERT_NE(area, nullptr);
    // Globe tile (20, 150) starts at detail column 64 * 20 = 1280 and row 64 * 150 = 9600.
    EXPECT_EQ(area->column, 1280 + 7);
    EXPECT_EQ(area->row, 9600 + 5);
    ASSERT_NE(area->polygons, nullptr);
    EXPECT_EQ(area->polygons->polygonCount(), 1);
    EXPECT_EQ(super->tileTextureKind(3, 1), 2);
    EXPECT_EQ(super->groundArea(2, 1), nullptr);
    EXPECT_EQ(super->groundArea(3, 0), nullptr);
    tile.reset();
    if (!existed) groundTypeDatabaseDestroy();
}

TEST_F(GroundTypeDatabase, TheProgramsDatabaseAnswersWhileItExists) {
    const bool existed = groundTypeDatabaseExists();
    groundTypeDatabaseDestroy();
    EXPECT_EQ(groundTypeAt(SPosition()), -1);
    ASSERT_TRUE(groundTypeDatabaseInit());
    // No image or coast file exists here, so the cell reads pixel 0 and the answer is dirt.
    EXPECT_EQ(groundTypeAt(cellCentre(100, 9000)), 3);
    if (!existed) groundTypeDatabaseDestroy();
}

}  // namespace
