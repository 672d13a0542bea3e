/*
 * Exercises the terrain globe from the eye's position down to single vertices: which half tiles
 * load, move or go, how neighbouring edges are stitched, how tiles are read from and written to
 * files, and how raster images and the altitude cache yield ground heights. Tests that need files
 * clear the data folder, write their own and only then load. The scenery manager, the terrain
 * world and the assigned subtiles are shared by the whole process, so scoped objects swap them or
 * a test clears them by hand. The sample world test reads built art instead and skips itself when
 * that is absent.
 */
#include "core/terrain/globe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/terrain/demdb.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/halftile.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/subtilestore.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/testing/raster_files.h"
#include "core/terrain/tiling.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "support/filelookup.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_seam.h"

using namespace rastertesting;

namespace {

// A scenery manager of the test's own, put back afterwards.
struct ScopedSceneryManager {
    CSceneryManager manager;
    // Member initialisers run before the constructor body, so this holds the outer manager by the
    // time the body replaces the pointer.
    CSceneryManager* previous = currentSceneryManager;
    ScopedSceneryManager() { currentSceneryManager = &manager; }
    ~ScopedSceneryManager() { currentSceneryManager = previous; }
};

// An eye in the north-east cell of half tile (column, row): the visible square then reaches
// into four half tiles each way.
SPosition halfTileMiddle(int column, int row) {
    // A half tile is 32 cells wide and 16384 cells circle the globe's 1296000 arc seconds. Column
    // 100 covers cells 3200 to 3231, so the eye gets cell coordinate 3231.5, half a cell short of
    // tile 101. The latitude is likewise the mean of the two row lines that bound the cell.
    const double lat = 0.5 * (detailRowLatitude(row * 32 + 31) + detailRowLatitude(row * 32 + 32));
    return makePosition(lat, (column * 32 + 31.5) * 1296000.0 / 16384, 1000.0);
}

// Requests are held within limits: 1000 is raised to 2640, which is half of 5280, and 100 x 5280
// is cut to 316800, which is 60 x 5280.
TEST(Globe, VisibilityDistances) {
    clearDataFolder();
    CGlobe g;
    g.setVisibleRange(1000.0f);
    EXPECT_EQ(g.drawDistance, 2640.0f);
    g.setVisibleRange(100.0f * 5280.0f);
    EXPECT_EQ(g.visibility, 316800.0f);
    EXPECT_GE(g.detailRadius, g.detailRadiusMin);
    EXPECT_LE(g.detailRadius, g.detailRadiusMax);
}

TEST(Globe, FlagsClearOnlyWithEveryBitAndToggleTellsWhetherAllWereClear) {
    clearDataFolder();
    CGlobe g;
    g.clearStateFlags(~0u);
    g.setFlags(1);
    // Only bit 1 of the mask 3 is set, so nothing is cleared and the unchanged flags come back.
    // The toggle below then gives 1 ^ 3 = 2, and clearing 2 succeeds because that whole mask is
    // set.
    EXPECT_EQ(g.clearFlags(3), 1u);
    EXPECT_TRUE(g.testFlags(1));
    EXPECT_FALSE(g.testFlags(3));
    EXPECT_FALSE(g.toggleFlags(3));  // bit 1 was set
    EXPECT_EQ(g.flags(), 2u);
    EXPECT_EQ(g.clearFlags(2), 0u);
}

TEST(Globe, WithRefreshOffNothingLoads) {
    clearDataFolder();
    CGlobe g;
    // Flag 32 lets a change of view refresh the tiles. Without it the records keep column -1, the
    // mark of an empty place.
    g.clearStateFlags(32);
    g.setViewPosition(halfTileMiddle(10, 300));
    for (const SLoadedTileRecord& r : g.current) EXPECT_EQ(r.column, -1);
    EXPECT_EQ(gGroundGridCount > 0, true);
}

TEST(Globe, AnEyeAtTheOriginLoadsSixteenFlatTilesAcrossLongitudeZero) {
    clearDataFolder();
    // Declared before the globe so that it is destroyed after it: the globe's tiles still find
    // this manager while they are torn down.
    ScopedSceneryManager scenery;
    CGlobe g;
    g.setFlags(32);
    g.setViewPosition(makePosition(0, 0, 1000));
    EXPECT_EQ(g.lastLoaded, 16);
    // Columns wrap at 512, so the two west of longitude zero are 510 and 511. Rows do not wrap
    // here: 256 begins at the equator, which puts 254 and 255 south of it.
    const int columns[] = {510, 511, 0, 1};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(g.current[i * 4 + j].column, columns[i]);
            EXPECT_EQ(g.current[i * 4 + j].row, 254 + j);
            CGroundGrid* t = g.child(i, j);
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(t->dimension(), 8);
            EXPECT_EQ(t->child(3, 3)->vertexAltitude(2, 2), 0.0);
        }
    EXPECT_TRUE(g.isLoadedHalfTile(511, 255));
    EXPECT_FALSE(g.isLoadedHalfTile(2, 255));
    EXPECT_EQ(scenery.manager.pendingTiles, 16);
    // Generated tiles hand their folders on (flag 1 of the initial flags).
    EXPECT_EQ(scenery.manager.tileFolderLoads, 16);
}

TEST(Globe, HeightsGivenToASubtileStandOverTheLoadedGrid) {
    clearDataFolder();
    ScopedSceneryManager scenery;
    CGlobe g;
    g.setFlags(32);
    g.setViewPosition(makePosition(0, 0, 1000));
    const SPosition p = makePosition(100, 100, 0);
    ASSERT_TRUE(g.isLoadedHalfTile(halfGlobeTileX(p), halfGlobeTileZ(p)));
    EXPECT_EQ(g.groundAltitudeAt(p), 0.0);
    // Detail cells are split into a tile of 64 x 64 cells and a cell within it. Longitude 100
    // falls in column 1, since 100 / 79.1 is about 1.26, which gives tile column 0 and cell 1.
    const int column = detailTileX(p), row = detailTileZ(p);
    // The heights of the four corners of one undivided cell, hence the size 2 passed below. With
    // all corners equal, any point inside it must read 40.
    const double raised[] = {40, 40, 40, 40};
    CGlobe::assignSubtile(nullptr, raised, 2, column / 64, row / 64, column % 64, row % 64);
    EXPECT_NEAR(g.groundAltitudeAt(p), 40.0, 1e-9);
    EXPECT_NEAR(g.groundAltitudeAt(p, true), 40.0, 1e-9);
    // Assigned heights are kept outside the globe, by a static call, and would outlive it.
    // Clearing them brings the loaded height of 0 back and keeps later tests from seeing 40 here.
    clearAssignedSubtiles();
    EXPECT_EQ(g.groundAltitudeAt(p), 0.0);
}

int areaLoads = 0;
// Records the order: the registry is reset after the area loader heard of the new block.
std::vector<int> registryResets;
class CCountingTerrainWorld : public CTerrainWorld {
public:
    void loadNavigationArea(const SPosition&) override { ++areaLoads; }
    // Stores how many area loads have happened so far. A reset that came before the first load
    // would record 0 instead of 1.
    void resetObjectRegistry() override { registryResets.push_back(areaLoads); }
};

// The 4 x 4 block shifts by one column: the 12 tiles of the three shared columns change place,
// while the 4 that drop out make room for 4 new ones.
TEST(Globe, OneHalfTileEastEvictsFourMovesTwelveLoadsFour) {
    clearDataFolder();
    ScopedSceneryManager scenery;
    areaLoads = 0;
    registryResets.clear();
    CCountingTerrainWorld world;
    // Installed after the world is built and before the globe exists, so the globe goes first,
    // then the old world is put back, and only then does the counting one end.
    const ScopedSeam<CTerrainWorld> seam(setTerrainWorld, &world);
    CGlobe g;
    g.setFlags(32);
    g.setViewPosition(halfTileMiddle(100, 300));
    ASSERT_EQ(g.lastLoaded, 16);
    CGroundGrid* kept = g.child(1, 2);
    g.setViewPosition(halfTileMiddle(101, 300));
    EXPECT_EQ(g.lastEvicted, 4);
    EXPECT_EQ(g.lastMoved, 12);
    EXPECT_EQ(g.lastLoaded, 4);
    // The same pointer one place to the west shows that the tile was moved and not loaded again.
    // Its own record of its place, checked next, has to follow.
    EXPECT_EQ(g.child(0, 2), kept);
    EXPECT_EQ(kept->parentColumn, 0);
    EXPECT_EQ(scenery.manager.tileUnloads, 4);
    g.setViewPosition(halfTileMiddle(100, 300));
    EXPECT_EQ(g.lastEvicted, 4);
    EXPECT_EQ(g.lastLoaded, 4);
    EXPECT_EQ(g.child(1, 2), kept);
    g.setViewPosition(halfTileMiddle(100, 300));  // nothing changes: nothing to tell
    EXPECT_EQ(g.lastLoaded + g.lastMoved + g.lastEvicted, 0);
    // Four view changes, but the last one stayed on the same tiles and told the world nothing.
    EXPECT_EQ(areaLoads, 3);
    // Once per refresh that changed tiles, never for the one that changed nothing.
    EXPECT_EQ(registryResets, (std::vector<int>{1, 2, 3}));
}

TEST(Globe, KeepOffPolesOnlyMovesTowardTheEquator) {
    clearDataFolder();
    CGlobe g;
    // The draw distance decides how far from the limit the eye is held back, so the same latitude
    // may pass or fail depending on it.
    g.drawDistance = 100000.0f;
    SPosition p = makePosition(300000, 0, 0);
    EXPECT_FALSE(g.keepOffPoles(p));
    EXPECT_EQ(p.latitude, 300000);
    // 306500 arc seconds is about 85.1 degrees, too near the pole for this range. The position is
    // changed in place, to band edge 126, and true tells the caller so. The southern case mirrors
    // it with the sign kept.
    p.latitude = 306500;
    EXPECT_TRUE(g.keepOffPoles(p));
    EXPECT_EQ(p.latitude, latitudeBandEdges[126]);
    p.latitude = -306500;
    EXPECT_TRUE(g.keepOffPoles(p));
    EXPECT_EQ(p.latitude, -latitudeBandEdges[126]);
    // Here the range test alone would ask for a correction, but moving from 250000 to the band
    // edge would carry the eye poleward, so it must stay put.
    g.drawDistance = 10000000.0f;  // the limit is in sight from far away
    p.latitude = 250000;
    EXPECT_FALSE(g.keepOffPoles(p));
    EXPECT_EQ(p.latitude, 250000);
}

TEST(Globe, CornersFollowTheBands) {
    const SPosition a = CGlobe::halfGlobeTileCorner(3, 257);
    EXPECT_DOUBLE_EQ(a.latitude, 0.5 * latitudeBandEdges[1]);
    EXPECT_DOUBLE_EQ(a.longitude.value, 3 * 32 * 1296000.0 / 16384);
    const SPosition b = CGlobe::globeTileCorner(1, 127);
    EXPECT_DOUBLE_EQ(b.latitude, -latitudeBandEdges[1]);
    EXPECT_DOUBLE_EQ(CGlobe::detailCorner(0, 8192 + 32).latitude, 0.5 * latitudeBandEdges[1]);
}

// Half tile (column, row) loaded into the globe's place (i, j).
CHalfGlobeTile* placeHalfTile(CGlobe& g, int i, int j, int column, int row, int& kind) {
    // Load reports through kind where the tile came from: 0 for a flat generated one, 2 for one
    // read from files. The place (i, j) is given to both calls and must agree.
    CHalfGlobeTile* t = CHalfGlobeTile::Load(i, j, column, row, kind);
    g.setChild(i, j, t);
    return t;
}

// An edge between two tiles is stored twice. Vertex column 4 of the west tile's grid 7 lies on the
// same ground as vertex column 0 of the east tile's grid 0, and rows pair up the same way to the
// north. The stitch copies from the eastern and northern owner, so the west tile's own values
// there are lost.
TEST(Globe, StitchingTakesTheEasternAndNorthernEdges) {
    clearDataFolder();
    CGlobe g;
    int kind = -1;
    CHalfGlobeTile* west = placeHalfTile(g, 0, 0, 40, 300, kind);
    CHalfGlobeTile* east = placeHalfTile(g, 1, 0, 41, 300, kind);
    CHalfGlobeTile* north = placeHalfTile(g, 0, 1, 40, 301, kind);
    EXPECT_EQ(kind, 0);
    for (int v = 0; v <= 4; ++v) {
        east->child(0, 5)->storeVertexAltitude(0, v, 77.0f);
        north->child(2, 0)->storeVertexAltitude(v, 0, 55.0f);
    }
    g.stitchEdges();
    for (int v = 0; v <= 4; ++v) {
        EXPECT_EQ(west->child(7, 5)->vertexAltitude(4, v), 77.0);
        EXPECT_EQ(west->child(2, 7)->vertexAltitude(v, 4), 55.0);
    }
}

// The frame's stitch runs while the grids change (a pass may move an edge another reads), then
// not until an altitude, a child or a size changes again; each of those is stitched.
TEST(Globe, StitchingFollowsTheGridsChanges) {
    clearDataFolder();
    CGlobe g;
    int kind = -1;
    CHalfGlobeTile* west = placeHalfTile(g, 0, 0, 40, 300, kind);
    CHalfGlobeTile* east = placeHalfTile(g, 1, 0, 41, 300, kind);
    const auto settle = [&g] {
        // Three passes may report work; a fourth fails the test. The assertion returns from this
        // lambda only, which ends an endless loop but lets the test go on.
        int passes = 0;
        while (g.stitchChangedEdges()) ASSERT_LT(++passes, 4) << "the stitch never settles";
    };
    settle();
    EXPECT_FALSE(g.stitchChangedEdges());
    for (int v = 0; v <= 4; ++v) east->child(0, 5)->storeVertexAltitude(0, v, 77.0f);
    settle();
    EXPECT_EQ(west->child(7, 5)->vertexAltitude(4, 2), 77.0) << "an altitude edit";
    // Writes to the copy, not to the eastern source. The edit must still wake the stitch, which
    // then puts 77 back.
    west->child(7, 5)->storeVertexAltitude(4, 2, 12.0f);
    settle();
    EXPECT_EQ(west->child(7, 5)->vertexAltitude(4, 2), 77.0) << "an edit of the stitched edge itself";
    CHalfGlobeTile* other = CHalfGlobeTile::Load(1, 0, 41, 300, kind);
    for (int v = 0; v <= 4; ++v) other->child(0, 5)->storeVertexAltitude(0, v, 33.0f);
    // Lets the edits of the new tile settle while it is not yet in the globe, so that only the
    // change of child can start the stitch afterwards.
    settle();
    g.setChild(1, 0, other);
    // setChild does not free the tile it replaces. It is deleted after the swap, when the globe no
    // longer points to it.
    delete east;
    settle();
    EXPECT_EQ(west->child(7, 5)->vertexAltitude(4, 2), 33.0) << "a tile loaded in its place";
}

// A file set for half tile (40, 300): flat altitudes of 10 ft, no detail children, every
// cell textured "rock.raw".
void writeFileSet(const char* typLine, bool withRef = true) {
    // Clearing first also removes a ".trn" or full texture left by an earlier case, which would
    // otherwise change what is loaded.
    clearDataFolder();
    // The folder carries the globe tile's numbers, half those of the half tile: 40 / 2 = 020 and
    // 300 / 2 = 150.
    const std::string folder = "DATA/d020150/";
    std::vector<std::uint8_t> alt;
    // 32 cells a side need 33 vertices a side. The per-cell files below have 32 x 32 = 1024 lines
    // instead.
    for (int i = 0; i < 33 * 33; ++i) put32(alt, 0x41200000);  // 10.0f
    writeBytes(folder + "g00.alt", alt);
    std::string typ, ref, al2;
    for (int i = 0; i < 1024; ++i) {
        // Only cell 5 gets the caller's line, so one test can ask for a detail child, or for a bad
        // one, in an otherwise plain tile.
        typ += i == 5 ? typLine : "type:0: 0,0\n";
        ref += "0\n";
    }
    writeBytes(folder + "g00.typ", std::vector<std::uint8_t>(typ.begin(), typ.end()));
    writeBytes(folder + "g00.al2", {});
    const std::string tex = "1\nrock.raw\n";
    writeBytes(folder + "g00.tex", std::vector<std::uint8_t>(tex.begin(), tex.end()));
    if (withRef) writeBytes(folder + "g00.ref", std::vector<std::uint8_t>(ref.begin(), ref.end()));
}

TEST(HalfGlobeTile, FileSetLoadsWithItsFullTextureSize) {
    writeFileSet("type:0: 0,0\n");
    struct Case {
        long bytes;
        float size;
        bool listed;
    } cases[] = {{300000, 512.0f, false}, {262144, 512.0f, true}, {65536, 256.0f, true}};
    // 262144 is 512 x 512 and 65536 is 256 x 256, at one byte a pixel. 300000 is neither, so the
    // size stays 512 and the texture gets no index.
    for (const Case& c : cases) {
        writeBytes("DATA/d020150/fulltex1.raw", std::vector<std::uint8_t>(c.bytes, 0));
        int kind = -1;
        std::unique_ptr<CHalfGlobeTile> t(CHalfGlobeTile::Load(0, 0, 40, 300, kind));
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(t->gridTextureSize, c.size) << c.bytes;
        EXPECT_EQ(t->gridTextureIndex >= 0, c.listed) << c.bytes;
        EXPECT_EQ(t->child(7, 7)->vertexAltitude(4, 4), 10.0);
        EXPECT_STREQ(t->child(0, 0)->getTextureName(1, 1, 2), "DATA\\D020150\\rock.raw");
    }
}

TEST(HalfGlobeTile, FileSetFaults) {
    // Turns a fatal error into a FatalError exception, so the test can read its message and go on.
    ScopedFatalCatcher catcher;
    writeFileSet("type:2: 9,0\n");
    int kind = -1;
    try {
        // Load is expected to throw before delete has anything to free; the delete matters only if
        // it returns a tile after all.
        delete CHalfGlobeTile::Load(0, 0, 40, 300, kind);
        ADD_FAILURE() << "loaded";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Requested detail tile is 9x9.  8x8 is max");
    }
    resetGtfoForTests();
    writeFileSet("type:0: 0,0\n", false);
    EXPECT_THROW(delete CHalfGlobeTile::Load(0, 0, 40, 300, kind), FatalError);
    resetGtfoForTests();
    // A ".ref" that ends early names itself.
    writeFileSet("type:0: 0,0\n");
    // One line where 1024 are expected.
    writeBytes("DATA/d020150/g00.ref", {'0', '\n'});
    try {
        delete CHalfGlobeTile::Load(0, 0, 40, 300, kind);
        ADD_FAILURE() << "loaded";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("g00.ref"), std::string::npos) << e.what();
    }
}

TEST(HalfGlobeTile, WrittenTrnFilesReloadEqualWithoutTheTypFile) {
    ScopedFatalCatcher catcher;
    writeFileSet("type:1: 2,0\n");
    {
        // One detail child of 2 x 2 under cell (0, 5): its altitudes come from ".al2".
        std::string al2 = "1 2 3\n4 5 6\n7 8 9\n";
        writeBytes("DATA/d020150/g00.al2", std::vector<std::uint8_t>(al2.begin(), al2.end()));
    }
    CGlobe g;
    g.clearStateFlags(32);
    int kind = -1;
    CHalfGlobeTile* t = CHalfGlobeTile::Load(0, 0, 40, 300, kind);
    ASSERT_EQ(kind, 2);
    // Vertex (1, 2) is inside its grid, so no neighbour shares it, and 1234.5 is exact in a float,
    // so the reloaded value can be compared for equality.
    t->child(3, 4)->storeVertexAltitude(1, 2, 1234.5f);
    // writeTrnFiles saves the globe's own children, so the edited tile has to be in place before
    // the call.
    g.setChild(0, 0, t);
    g.writeTrnFiles();
    // The ".typ" would now stop the load: only ".trn" may be read.
    writeBytes("DATA/d020150/g00.typ", {'t', 'y', 'p', 'e', ':', '2', ':', ' ', '9', ',', '0', '\n'});
    std::unique_ptr<CHalfGlobeTile> back(CHalfGlobeTile::Load(0, 0, 40, 300, kind));
    EXPECT_EQ(kind, 2);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            for (int r = 0; r <= 4; ++r)
                for (int c = 0; c <= 4; ++c)
                    ASSERT_EQ(back->child(i, j)->vertexAltitude(c, r), t->child(i, j)->vertexAltitude(c, r));
    CGroundGrid* detail = back->child(0, 1)->child(0, 1);
    ASSERT_NE(detail, nullptr);
    // The middle of the nine ".al2" numbers, since 2 x 2 cells have 3 x 3 vertices.
    EXPECT_EQ(detail->vertexAltitude(1, 1), 5.0);
    // Compared without regard to case, because the folder's spelling may differ between a tile
    // read from its file set and one read from ".trn".
    EXPECT_STRCASEEQ(back->child(0, 0)->getTextureName(0, 0, 2), "DATA\\d020150\\rock.raw");
}

// A tile file written while the editor is killed, or on a full disk, stays whole: the old
// file or the new.
TEST(HalfGlobeTile, TrnFilesCutShortLeaveTheOldOrTheNewFileWhole) {
    ScopedFatalCatcher catcher;
    writeFileSet("type:0: 0,0\n");
    CGlobe g;
    g.clearStateFlags(32);
    int kind = -1;
    CHalfGlobeTile* t = CHalfGlobeTile::Load(0, 0, 40, 300, kind);
    ASSERT_NE(t, nullptr);
    g.setChild(0, 0, t);
    const char* trn = "DATA/d020150/g00.trn";
    auto readTrn = [&] {
        std::FILE* f = std::fopen(trn, "rb");
        std::string bytes;
        // A file that cannot be opened yields an empty string, which matches neither whole file
        // and so counts as damage.
        for (int c; f && (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
        if (f) std::fclose(f);
        return bytes;
    };
    // Reference contents for the two altitudes the killed writer alternates between. Whatever
    // moment a kill hits, the file must equal one of them.
    std::vector<std::string> wholes;
    for (float altitude : {1234.5f, 77.0f}) {
        t->child(3, 4)->storeVertexAltitude(1, 2, altitude);
        ASSERT_TRUE(g.writeTrnFiles());
        wholes.push_back(readTrn());
    }
    childprocess::expectWholeAfterKills(trn, 30, [&](unsigned i) {
        t->child(3, 4)->storeVertexAltitude(1, 2, i % 2 ? 1234.5f : 77.0f);
        g.writeTrnFiles();
    }, wholes);

    // Read again here because the kills may have left either version in place.
    const std::string old = readTrn();
    // A third altitude, so that a file replaced despite the failure would differ from the old one.
    // Space for half its size makes the write run out partway, and the call must return false.
    t->child(3, 4)->storeVertexAltitude(1, 2, 5.0f);
    EXPECT_EQ(childprocess::runOnAFullDisk(old.size() / 2, [&] { return g.writeTrnFiles() ? 1 : 0; }), 0);
    EXPECT_EQ(readTrn(), old);
}

TEST(GlobeRaster, TextureNameAndWrappedPixels) {
    CGlobeRawImage image;
    image.cellsPerPixel = 1;
    image.originColumn = 16380;
    image.originRow = 8;
    image.window.allocate(1, 40, 40);
    int x, y, lastX = -1;
    // The window starts four columns before the wrap at 16384, so columns 0 and 1 must land on the
    // fifth and sixth pixels, not far to the left.
    for (int c : {16380, 16381, 16382, 16383, 0, 1}) {
        image.pixelOf(c, 9, x, y);
        if (lastX >= 0) {
            EXPECT_EQ(x, lastX + 1);
        }
        lastX = x;
    }
    image.originColumn = 5;
    *image.pixelAddressAt(6, 9) = 12;
    *image.pixelAddressAt(7, 9) = 12;
    *image.pixelAddressAt(6, 8) = 5;
    *image.pixelAddressAt(7, 8) = 12;
    char name[64];
    image.textureName(name, 6, 9);
    // The lone 5, at (6, 8), comes third: the two corners of the cell's own row are named before
    // the two of the row below. cornerTypes packs them in the same order, first type in the top
    // byte.
    EXPECT_STREQ(name, "0C0C050C12");
    EXPECT_EQ(image.cornerTypes(6, 9), 0x0C0C050C);
}

TEST(GlobeRaster, OneSamplePerCellIsNotInterpolated) {
    CGlobeRawImage image;
    image.cellsPerPixel = 1;
    image.originColumn = 64;
    image.originRow = 64;
    image.window.allocate(2, 35, 35);
    int x, y;
    image.pixelOf(70, 71, x, y);
    // Samples are two bytes, low byte first: 0xC3 + 0x01 * 256 = 195 + 256 = 451, and 451 / 0.3048
    // = 1479.66 ft. The neighbour at 71 stays 0, so none of this height bleeds over.
    image.window.pixelAddress(x, y)[0] = 0xC3;  // 451 m
    image.window.pixelAddress(x, y)[1] = 0x01;
    EXPECT_NEAR(image.altitudeAt(70, 71), 1479.66, 0.005);
    EXPECT_EQ(image.altitudeAt(71, 71), 0.0);
}

TEST(AltitudeCache, QuadFilesWinAndHitsDoNotReload) {
    clearDataFolder();
    Node leaf;
    leaf.value = 100;
    for (int& w : leaf.words) w = 100;
    writeBytes("data/000.qtr", quadFile(512, 512, {leaf}, {}));
    // Both kinds of source are present. The 100 m read below can only come from the quad file's
    // leaf.
    writeBytes("data/alt.pck", {1, 2, 3});
    CAltitudeImageCache cache;
    cache.openDatabase();
    ASSERT_NE(dynamic_cast<CPackedDEMDatabase*>(cache.database()), nullptr);
    // Half tile (3, 505) spans columns 96 to 127 and rows 16160 to 16191, so the point asked for
    // lies inside it.
    EXPECT_NEAR(cache.get(3, 505).altitudeAt(100, 16170), 100 / 0.3048, 1e-9);
    EXPECT_EQ(cache.misses(), 1);
    cache.get(3, 505);
    EXPECT_EQ(cache.misses(), 1);
    for (int i = 0; i < 50; ++i) cache.get(100 + i, 10);  // 51 distinct: (3, 505) is the oldest
    cache.get(3, 505);
    // One first miss, 50 for the new tiles and one more for (3, 505), which had been pushed out.
    EXPECT_EQ(cache.misses(), 52);
}

}  // namespace

namespace {

// The sample world the build makes in the program folder (read only).
TEST(SampleWorld, TheBlockAroundXZVAComesFromTheSampleQuad) {
    const std::string folder = ZYL_PROGRAM_DIR;
    if (!std::filesystem::exists(folder + "/data/160.qtr")) GTEST_SKIP() << "no sample world in " << folder;
    // Entered only after the check above, which uses the full path; the data and art are then
    // found by relative names.
    ScopedCurrentFolder here(folder);
    {
        CGlobe g;
        g.setFlags(32);
        g.setViewPosition(makePosition(47 * 3600 + 3 * 60, 8 * 3600 + 9 * 60, 3000));
        EXPECT_TRUE(g.isLoadedHalfTile(371 / 32, 10613 / 32));
        // The whole 5 x 5 patch of vertices must sit at 451 m, so the field is level and not just
        // right at its centre.
        for (int dc = -2; dc <= 2; ++dc)
            for (int dr = -2; dr <= 2; ++dr)
                EXPECT_NEAR(g.detailVertexPosition(371 + dc, 10613 + dr, true).altitude, 1479.66, 0.005);
        // The lake's centre and a river vertex south-east of the field.
        EXPECT_NEAR(g.detailVertexPosition(406, 10638, true).altitude, 430 / 0.3048, 1e-3);
        EXPECT_NEAR(g.detailVertexPosition(376, 10608, true).altitude, 430 / 0.3048, 1e-3);
        EXPECT_GT(g.detailVertexPosition(360, 10620, true).altitude, 430 / 0.3048);
        CTileTypeRawImage types;
        types.loadHalfTileWindow(tileTypeImage, 406 / 32, 10638 / 32);
        EXPECT_EQ(types.cornerTypes(406, 10638), 0x0C0C0C0C);
        // Reuses the same image: loading another window replaces the first, so the lake's types
        // must be checked before this.
        types.loadHalfTileWindow(tileTypeImage, 371 / 32, 10613 / 32);
        EXPECT_EQ(types.cornerTypes(371, 10613), 0x05050505);
        // Each mask lays its type over part of the tile: its runs cover the 16 x 16 pixels.
        for (const CMask& mask : blendMasks) {
            EXPECT_EQ(mask.maskCount, 32);
            const std::vector<std::int32_t>& runs = mask.runs(31, 2);
            std::int32_t covered = 0, copied = 0;
            // Runs alternate, beginning with a covered one: {10, 6} adds 10 to covered and 6 to
            // copied. The bounds below rule out a mask that is nearly empty or nearly full.
            for (std::size_t i = 0; i < runs.size(); ++i) (i % 2 ? copied : covered) += runs[i];
            EXPECT_EQ(covered + copied, 256);
            EXPECT_GT(copied, 16);
            EXPECT_LT(copied, 240);
        }
    }
    // The day ground art of the three tile types the image uses, at the names the tile
    // caches build ("<type><b><3 - a><r>D.RAW") and the 16-pixel atlas, each with its palette.
    for (const int type : {0, 5, 12}) {
        for (const auto& [edge, code] : {std::pair{128, 4}, std::pair{256, 5}})
            for (int b = 0; b < 4; ++b)
                for (int a = 0; a < 4; ++a) {
                    char name[32];
                    // Type 12 with b = 1, a = 0 and code 5 gives "0C135D.RAW".
                    std::snprintf(name, sizeof name, "%.2X%d%d%dD.RAW", type, b, 3 - a, code);
                    SCOPED_TRACE(name);
                    EXPECT_EQ(textureEdgeFromFileSize(getFileSize("system\\globe", name)), edge);
                    // The new ending is as long as the old one, so the name is changed in place. A
                    // palette is 256 colours of 3 bytes, 768 in all.
                    std::strcpy(std::strchr(name, '.'), ".ACT");
                    EXPECT_EQ(getFileSize("system\\globe", name), 768);
                }
        char atlas[32];
        std::snprintf(atlas, sizeof atlas, "%.2XFF1.RAW", type);
        EXPECT_EQ(textureEdgeFromFileSize(getFileSize("system\\globe", atlas)), 64) << atlas;
        // A layer of a blended tile keeps to the first quarter of the palette.
        std::snprintf(atlas, sizeof atlas, "%.2X015D.RAW", type);
        std::FILE* f = openFileInFolder("system\\globe", atlas, "rb");
        ASSERT_NE(f, nullptr) << atlas;
        std::vector<unsigned char> pixels(65536);
        EXPECT_EQ(std::fread(pixels.data(), 1, pixels.size(), f), pixels.size());
        std::fclose(f);
        EXPECT_LT(*std::max_element(pixels.begin(), pixels.end()), 64) << atlas;
        // Rules out a picture of one single value, which would pass the limit above.
        EXPECT_GT(*std::max_element(pixels.begin(), pixels.end()), *std::min_element(pixels.begin(), pixels.end()));
    }
    // Water is blue, the lowland green.
    const auto colour = [](const char* act) {
        std::FILE* f = openFileInFolder("system\\globe", act, "rb");
        unsigned char rgb[3] = {};
        if (f) {
            // Palette entry 32, three bytes each. A missing or short file gives black, and the
            // strict comparisons below then fail.
            std::fseek(f, 32 * 3, SEEK_SET);
            if (std::fread(rgb, 1, 3, f) != 3) rgb[0] = rgb[1] = rgb[2] = 0;
            std::fclose(f);
        }
        return std::vector<int>{rgb[0], rgb[1], rgb[2]};
    };
    const std::vector<int> water = colour("0C005D.ACT"), land = colour("00005D.ACT");
    EXPECT_GT(water[2], water[0]);
    EXPECT_GT(water[2], water[1]);
    EXPECT_GT(land[1], land[0]);
    EXPECT_GT(land[1], land[2]);
    {
        // Runway 24's threshold stands on the plateau; the block and the world image agree.
        CGlobe g;
        g.setFlags(32);
        const SPosition threshold = makePosition(47 * 3600 + 3 * 60 + 16, 8 * 3600 + 9 * 60 + 45, 1479.66);
        g.setViewPosition(threshold);
        EXPECT_NEAR(g.groundAltitudeAt(threshold, true), 1479.66, 0.005);
        const SVector up = g.groundNormalAt(threshold);
        EXPECT_NEAR(up.y, 1.0, 1e-12);
        const SPosition hills[] = {makePosition(47 * 3600 + 10 * 60, 8 * 3600 + 20 * 60, 0),
                                   makePosition(46 * 3600 + 55 * 60 + 7, 8 * 3600 + 1 * 60 + 3, 0)};
        // These heights must be taken before the eye leaves, while the block still covers both
        // hills.
        double inBlock[2];
        for (int i = 0; i < 2; ++i) inBlock[i] = g.groundAltitudeAt(hills[i], true);
        g.setViewPosition(makePosition(0, 0, 1000));
        for (int i = 0; i < 2; ++i) {
            // With true only the loaded block is asked, and -100000 means the point is outside it.
            // Without it the height comes from the world image, which must match what the block
            // gave.
            EXPECT_EQ(g.groundAltitudeAt(hills[i], true), -100000.0);
            EXPECT_GT(inBlock[i], 1000.0);
            EXPECT_NEAR(g.groundAltitudeAt(hills[i]), inBlock[i], 1e-3) << i;
        }
    }
    // Far from the sample the world is flat sea-level land.
    CGlobe g;
    g.setFlags(32);
    g.setViewPosition(makePosition(0, 0, 1000));
    EXPECT_EQ(g.lastLoaded, 16);
    // Vertex (3, 8195) lies three cells east of longitude zero and three north of the equator,
    // inside the block around this eye.
    EXPECT_EQ(g.detailVertexPosition(3, 8195, true).altitude, 0.0);
}

}  // namespace
