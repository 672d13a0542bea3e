/*
 * Tests the set's file names, loading, pavement queries and drawing. Files are written into a
 * temporary data folder by writeSetFile and read back by load, which runs the same path as a real
 * set. The drawing test instead fills a grid in memory, calls readFinished itself and counts the
 * lists that reach a fake renderer. Tiles are built with unconverted blocks, so they cannot be
 * drawn until one of those two paths has converted them.
 */
#include "core/airport/taxiwaymodelset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/airport/testing/taxiway_tiles.h"
#include "core/base/stream.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "platform/testing/temp_folder.h"

using namespace taxiwaytesting;

namespace {

// Looking along +z from the eye, a little down.
void viewSetFrom(double ex, double ey, double ez) {
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float pitch = 0.05f;
    const float m[9] = {1, 0, 0, 0, std::cos(pitch), -std::sin(pitch), 0, std::sin(pitch), std::cos(pitch)};
    const float angles[3] = {pitch, 0, 0};
    CMini3D::setViewRotation(m, angles);
    CMini3D::setEyePosition(ex, ey, ez);
    // A translation of zero makes the set's frame the world frame, so the eye's local place is
    // simply (ex, ey, ez).
    CMini3D::translateTo(0, 0, 0);
}

// The caller gets ownership: a tile put in a set's slot is freed by the set, one passed as an
// extra by writeSetFile.
CTaxiwayTile* pavedTile(int x, int z, const std::vector<SPoint>& shape) {
    auto* tile = new CTaxiwayTile;
    tile->cellX = x;
    tile->cellZ = z;
    give(tile->pavementBlock, surfaceBlock({shape}));
    return tile;
}

// A set file written as the set writes itself, with extra tiles after its own.
void writeSetFile(const char* name, CTaxiwayModelSet& set, const std::vector<CTaxiwayTile*>& extra = {}) {
    CPodFileStream out("data", name, "wb", "none", CStream::kBinaryMode);
    ASSERT_TRUE(out.isOpen());
    // writeBody leaves out the enclosing tags, so they are written here, which leaves room for
    // extra tiles that a set could not hold, such as a second one for the same cell.
    out.writeTag("bgno", nullptr);
    set.writeBody(out);
    for (CTaxiwayTile* tile : extra) {
        out.writeTag("tile", nullptr);
        tile->writeTo(out, nullptr, nullptr);
        delete tile;
    }
    out.writeTag("endo", nullptr);
}

int tileCount(const CTaxiwayModelSet& set) {
    int n = 0;
    for (const CTaxiwayTile* t : set.tiles) n += t != nullptr;
    return n;
}

int flagged(const char (&visible)[CTaxiwayModelSet::kMaxTiles]) {
    int n = 0;
    for (char c : visible) n += c != 0;
    return n;
}

class TaxiwayModelSetTest : public ::testing::Test {
protected:
    // folder_ must be declared before here_, which is built from its path. By the time the body
    // runs the current folder has changed, so data is made inside the temporary one.
    TaxiwayModelSetTest() : here_(folder_.path()) { std::filesystem::create_directory("data"); }

    TempFolder folder_;
    ScopedCurrentFolder here_;
};

// A 4 x 4 grid of 500 ft cells from (-1000, -1000), every cell but (3, 3) paved whole, each
// with its markings and an edge light line along its lower side.
void fillGrid(CTaxiwayModelSet& set) {
    set.tilesX = set.tilesZ = 4;
    set.feetPerTile = 500;
    set.lowerLeft = {-1000, 0, -1000};
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z) {
            const double left = -1000 + 500.0 * x, bottom = -1000 + 500.0 * z;
            CTaxiwayTile* tile = pavedTile(x, z, square(left, bottom, 500));
            give(tile->edgeBlock, surfaceBlock({square(left + 10, bottom + 10, 2)}));
            give(tile->centrelineBlock, surfaceBlock({square(left + 250, bottom, 1)}));
            give(tile->lightBlock, SLightBlock().line(true, left, bottom, left + 400, bottom, 200).done());
            // This cell keeps its markings but has no pavement, so one flagged tile is missing
            // from the pavement pass: 15 lists against 16.
            if (x == 3 && z == 3) tile->pavementBlock.release();
            set.tiles[x * 8 + z] = tile;
        }
}

}  // namespace

// The reserved names are compared whole and after upper-casing, so "com" gains an underscore and
// "CONX" does not. Only load cuts, and at the first dot: "a.b.c" is looked up as A.B.C.tms by
// exists and as A.tms by load.
TEST(TaxiwaySetFileName, ReservedNamesGainAnUnderscoreAndLoadCutsAtTheDot) {
    const struct {
        const char* id;
        const char* exists;
        const char* load;
    } cases[] = {
        {"CON", "CON_.tms", "CON_.tms"}, {"com", "COM_.tms", "COM_.tms"},   {"lpt", "LPT_.tms", "LPT_.tms"},
        {"PRN", "PRN_.tms", "PRN_.tms"}, {"ABC.X", "ABC.X.tms", "ABC.tms"}, {"zva", "ZVA.tms", "ZVA.tms"},
        {"CONX", "CONX.tms", "CONX.tms"}, {"a.b.c", "A.B.C.tms", "A.tms"},  {"CON.X", "CON.X.tms", "CON.tms"},
    };
    for (const auto& c : cases) {
        char name[72];
        ASSERT_TRUE(taxiwaySetFileName(c.id, false, name));
        EXPECT_STREQ(name, c.exists) << c.id;
        ASSERT_TRUE(taxiwaySetFileName(c.id, true, name));
        EXPECT_STREQ(name, c.load) << c.id;
    }
    // At most 63 characters of the identifier.
    const std::string longId(80, 'q');
    char name[72];
    ASSERT_TRUE(taxiwaySetFileName(longId.c_str(), false, name));
    EXPECT_EQ(std::string(name), std::string(63, 'Q') + ".tms");
    // Two dots are refused anywhere in the identifier, even in "x..y", which has no separator.
    for (const char* outside : {"../ZVA", "..", "a/b", "a\\b", "C:ZVA", "x..y"}) {
        EXPECT_FALSE(taxiwaySetFileName(outside, false, name)) << outside;
        EXPECT_FALSE(taxiwaySetFileName(outside, true, name)) << outside;
    }
}

TEST_F(TaxiwayModelSetTest, ExistsAndLoadLookForTheirOwnNames) {
    CTaxiwayModelSet source;
    source.tilesX = source.tilesZ = 1;
    source.feetPerTile = 100;
    source.tiles[0] = pavedTile(0, 0, square(0, 0, 100));
    writeSetFile("ABC.tms", source);
    writeSetFile("CON_.tms", source);
    writeSetFile("ZVA.tms", source);
    // Moved to where "../ZVA" would lead, so the refusals below come from the check of the name
    // and not from a missing file.
    std::filesystem::rename("data/ZVA.tms", "ZVA.tms");  // beside the data folder

    CTaxiwayModelSet set;
    // ABC.X.tms does not exist yet, while load cuts the name to ABC.tms and finds its one tile.
    EXPECT_FALSE(set.exists("ABC.X"));
    set.load("ABC.X");
    EXPECT_EQ(set.loaded, 1);
    EXPECT_EQ(tileCount(set), 1);
    writeSetFile("ABC.X.tms", source);
    EXPECT_TRUE(set.exists("ABC.X"));
    EXPECT_TRUE(set.exists("con"));
    set.load("con");
    EXPECT_EQ(tileCount(set), 1);

    EXPECT_TRUE(std::filesystem::exists("ZVA.tms"));
    EXPECT_FALSE(set.exists("../ZVA"));
    // The tile from "con" goes too, because load clears the set before it looks at the name.
    set.load("../ZVA");
    EXPECT_EQ(set.loaded, 1);
    EXPECT_EQ(tileCount(set), 0);

    // No file: loaded, without tiles, so the airport does not try again.
    set.load("NONE");
    EXPECT_EQ(set.loaded, 1);
    EXPECT_EQ(tileCount(set), 0);
    set.clear();
    EXPECT_EQ(set.loaded, 0);
}

TEST_F(TaxiwayModelSetTest, TilesLandAtTheirCellAndAnswerForIt) {
    CTaxiwayModelSet source;
    source.origin = makePosition(47.0 * 3600, 8.0 * 3600, 1480);
    source.tilesX = 12;  // more than the grid holds
    source.tilesZ = 5;
    source.feetPerTile = 500;
    source.lowerLeft = {-1000, 0, -1000};
    source.tiles[0] = pavedTile(0, 0, square(-1000, -1000, 500));
    source.tiles[19] = pavedTile(2, 3, square(0, 500, 500));
    // A later tile for cell (2, 3) paves only its left half; one for cell (9, 0) has no place.
    writeSetFile("GRID.tms", source,
                 {pavedTile(2, 3, {{0, 500}, {0, 1000}, {250, 1000}, {250, 500}}), pavedTile(9, 0, square(0, 0, 10))});

    CTaxiwayModelSet set;
    set.load("GRID");
    EXPECT_EQ(set.tilesX, 8);
    EXPECT_EQ(set.tilesZ, 5);
    EXPECT_FLOAT_EQ(set.feetPerTile, 500.0f);
    EXPECT_NEAR(set.origin.latitude, source.origin.latitude, 1e-6);
    EXPECT_EQ(tileCount(set), 2);
    ASSERT_NE(set.tiles[19], nullptr);
    EXPECT_EQ(set.tiles[19]->cellX, 2);
    // Converted with the set's corner: the cell's lower-left corner takes the first texel.
    EXPECT_NEAR(set.tiles[19]->pavementList.vertices[0].u, 0.001f, 1e-5);
    EXPECT_NEAR(set.tiles[19]->pavementList.vertices[0].v, 0.001f, 1e-5);
    // The third point lies at x = 250 and the cell's left side at -1000 + 2 * 500 = 0. Those 250
    // ft, half the cell, come to two repeats of the texture on top of the 0.001 offset.
    EXPECT_NEAR(set.tiles[19]->pavementList.vertices[2].u, 2.001f, 1e-5);

    // With 500 ft cells from (-1000, -1000), x = 400 is 1400 / 500 = 2.8, column 2, and z = 700 is
    // 3.4, row 3. x = -1600 gives -1.2 and counts as outside, z = 2000 gives row 6 of 5, and
    // (-700, 700) falls in cell (0, 3), which is empty.
    const struct {
        SVector point;
        bool on;
    } cases[] = {
        {{0.5, 0, 500.5}, true},     // just inside cell (2, 3)'s lower-left corner
        {{400, 0, 700}, false},      // the half the later tile left bare
        {{-999, 0, -999}, true},     // cell (0, 0)
        {{-1600, 0, -999}, false},   // left of the grid
        {{-700, 0, 700}, false},     // a cell without a tile
        {{-999, 0, 2000}, false},    // above the grid's rows
    };
    for (const auto& c : cases)
        EXPECT_EQ(set.isOnPavement(c.point), c.on) << c.point.x << " " << c.point.z;

    SVector low, high;
    set.getExtents(low, high);
    EXPECT_EQ(low.x, -1000);
    EXPECT_EQ(low.z, -1000);
    EXPECT_EQ(high.x, 3000);
    EXPECT_EQ(high.z, 1500);
    set.tilesX = 0;  // tiles held, but no grid
    set.getExtents(low, high);
    EXPECT_EQ(low.x, 0);
    EXPECT_EQ(low.z, 0);
    EXPECT_EQ(high.x, 0);
    EXPECT_EQ(high.z, 0);
}

TEST_F(TaxiwayModelSetTest, ADamagedTileOrGridRefusesTheWholeFile) {
    CTaxiwayModelSet source;
    source.tilesX = source.tilesZ = 2;
    source.feetPerTile = 100;
    source.tiles[0] = pavedTile(0, 0, square(0, 0, 100));
    std::vector<std::int32_t> badIndex = surfaceBlock({square(100, 0, 100)});
    // The square has four points, so an index of 40 names none of them.
    badIndex[23] = 40;
    auto* damaged = new CTaxiwayTile;
    damaged->cellX = 1;
    give(damaged->pavementBlock, badIndex);
    // The good tile in cell (0, 0) comes first in the file and must vanish along with the damaged
    // one.
    writeSetFile("BAD.tms", source, {damaged});
    // Here the tile itself is sound; a size of zero alone makes the grid unusable.
    source.feetPerTile = 0;
    writeSetFile("FLAT.tms", source);
    for (const char* id : {"BAD", "FLAT"}) {
        CTaxiwayModelSet set;
        set.load(id);
        EXPECT_EQ(set.loaded, 1) << id;
        EXPECT_EQ(tileCount(set), 0) << id;
        EXPECT_EQ(set.tilesX, 0) << id;
        EXPECT_FALSE(set.isOnPavement({50, 0, 50})) << id;
    }
}

TEST_F(TaxiwayModelSetTest, OnlyTilesInViewAreDrawnAndNothingFromFarOrHigh) {
    ScopedDrawState state;
    FakeRenderer fake;
    rendererEntries.APIDLLpolyList = &FakeRenderer::polyList;
    rendererEntries.APIDLLpolyListD3DL = &FakeRenderer::polyListD3DL;
    rendererEntries.APIDLLsetFog = &FakeRenderer::setFog;
    rendererActive = 1;
    createLightLists();
    // Fog begins far beyond the distances used here, so it does not affect what is drawn.
    CMini3D::fogStart = 1e6f;
    CMini3D::fogEnd = 2e6f;
    CTaxiwayModelSet set;
    fillGrid(set);
    // Stands in for the end of a load: it turns the blocks from fillGrid into lists that can be
    // drawn.
    set.readFinished();

    // Clearing the recorded lists first makes their number the count of tiles drawn by this one
    // pass.
    auto countDrawn = [](void (CTaxiwayModelSet::*pass)(), CTaxiwayModelSet& s) {
        FakeRenderer::lists.clear();
        (s.*pass)();
        return static_cast<int>(FakeRenderer::lists.size());
    };
    // An eye at x = 16000 is past the least cut-off of 15,840 ft, so nothing is flagged. At 1,000
    // ft up the tiles are still flagged and the pavement drawn, as its own height limit is at
    // least 5,000 ft, but markings and lights stop at that exact height.
    const struct {
        double x, y, z;
        int flagged, pavement, edges, centrelines;
        bool lights;
    } cases[] = {
        {0, 10, -1500, 16, 15, 16, 16, true},   // south of the grid, looking across it
        {0, 10, 3000, 0, 0, 0, 0, false},       // north of it, looking away
        {16000, 10, 0, 0, 0, 0, 0, false},      // east beyond the cut-off
        {0, 1000, -5000, 16, 15, 0, 0, false},  // at the viewable height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        viewSetFrom(c.x, c.y, c.z);
        set.updateVisibility();
        EXPECT_EQ(flagged(set.pavementVisible), c.flagged);
        EXPECT_EQ(countDrawn(&CTaxiwayModelSet::drawPavement, set), c.pavement);
        EXPECT_EQ(countDrawn(&CTaxiwayModelSet::drawEdgeMarkings, set), c.edges);
        EXPECT_EQ(countDrawn(&CTaxiwayModelSet::drawCentrelineMarkings, set), c.centrelines);
        set.drawLights();
        EXPECT_EQ(lightLists[kBlueLights]->triangleCount > 0, c.lights);
        if (c.lights) {
            EXPECT_GT(flagged(set.lightsVisible), 0);
        }
        // drawLights returns before its own reset when the eye is too high, so triangles left from
        // one case could be counted in the next.
        taxiwayLightBatch.reset();
    }
    // Pavement opaque, markings blended; neither tests or writes depth, both fogged.
    viewSetFrom(0, 10, -1500);
    set.updateVisibility();
    set.drawPavement();
    EXPECT_EQ(CMini3D::blendingEnabled, 0);
    EXPECT_EQ(CMini3D::fogEnabled, 1);
    EXPECT_EQ(CMini3D::depthFlags, 0);
    EXPECT_EQ(CMini3D::destBlend, 0);
    // Runs right after the pavement pass, which turned blending off, so this shows that the pass
    // sets its own state.
    set.drawCentrelineMarkings();
    EXPECT_EQ(CMini3D::blendingEnabled, 1);
    EXPECT_EQ(CMini3D::fogEnabled, 1);
    EXPECT_EQ(CMini3D::depthFlags, 0);
    freeLightLists();
}
