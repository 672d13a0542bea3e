/*
 * Tests the ground grid and its texture lists through their public calls. Small grids are built in
 * memory, written to a memory stream in text or binary form, read back and compared tile by tile,
 * children included. Other cases resize a grid, place its vertices, refresh its altitude range and
 * load name files from a scratch data folder. Grid lifetimes are followed through the global grid
 * count, and texture building through a replaced builder function; both are process-wide, so a
 * test compares against a starting count or puts the default back.
 */
#include "core/terrain/groundgrid.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/stream.h"
#include "core/terrain/testing/raster_files.h"
#include "support/testing/fatal_testing.h"

namespace {

// Copies by length, not up to a terminator, so zero bytes in the binary form survive.
std::string written(CMemoryStream& s) { return std::string(s.getData(), s.tell()); }

// A 2 x 2 grid with altitudes, day textures and a child under tile (1, 0).
CGroundGrid* sampleGrid() {
    // The caller owns the returned grid; the child goes with its parent, so deleting the child
    // separately would free it twice.
    auto* g = new CGroundGrid;
    g->setDimension(2);
    // Each vertex gets its own value, for example 202 at (2, 2), so swapped rows and columns show
    // up as a mismatch.
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 2; ++c) g->storeVertexAltitude(c, r, 100.0f * r + c);
    g->setTextureName("grass", 0, 0, 2);
    g->setTextureName("rock", 1, 0, 2);
    // Matches "grass" ignoring case, so tiles (0, 0) and (0, 1) share index 0 and the list holds
    // two names.
    g->setTextureName("GRASS", 0, 1, 2);
    g->nightTextureList.addName("lights");
    g->gridTextureIndex = 0;
    g->gridTextureSize = 256.0f;
    auto* child = new CGroundGrid;
    child->setDimension(1);
    child->tileType = 1;
    // Far above the parent's highest altitude of 202, so a range that reaches 9999 must have come
    // from the child.
    child->storeVertexAltitude(1, 1, 9999.0f);
    child->parentGrid = g;
    g->setChild(1, 0, child);
    return g;
}

// Recurses through the children. The sizes are asserted first because the tile and vertex
// accessors check no bounds; a failed assertion leaves only the current level of the recursion.
void expectSame(CGroundGrid& a, CGroundGrid& b) {
    ASSERT_EQ(a.dimension(), b.dimension());
    for (int r = 0; r <= a.dimension(); ++r)
        for (int c = 0; c <= a.dimension(); ++c) EXPECT_EQ(a.vertexAltitude(c, r), b.vertexAltitude(c, r));
    ASSERT_EQ(a.textureList.count(), b.textureList.count());
    for (int i = 0; i < a.textureList.count(); ++i) EXPECT_STREQ(a.textureList.getName(i), b.textureList.getName(i));
    EXPECT_EQ(a.nightTextureList.count(), b.nightTextureList.count());
    for (int r = 0; r < a.dimension(); ++r)
        for (int c = 0; c < a.dimension(); ++c) {
            EXPECT_EQ(a.getTextureIndex(c, r, 2), b.getTextureIndex(c, r, 2));
            ASSERT_EQ(a.child(c, r) == nullptr, b.child(c, r) == nullptr);
            if (a.child(c, r)) {
                // The parent pointer must lead to the newly read grid, not to the one that was
                // written.
                EXPECT_EQ(b.child(c, r)->parentGrid, &b);
                expectSame(*a.child(c, r), *b.child(c, r));
            }
        }
    EXPECT_EQ(a.gridTextureIndex, b.gridTextureIndex);
    EXPECT_EQ(a.gridTextureSize, b.gridTextureSize);
}

TEST(GroundGrid, ReadsBackAsWrittenInBothModes) {
    for (int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
        std::unique_ptr<CGroundGrid> g(sampleGrid());
        CMemoryStream out(1 << 16, "none", 1, mode);
        g->writeTo(out, nullptr, nullptr);
        std::string bytes = written(out);
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, mode);
        CGroundGrid back;
        in.readTag(back);
        back.readFrom(in, 1);
        EXPECT_FALSE(back.readFailed());
        expectSame(*g, back);
        EXPECT_EQ(back.child(1, 0)->tileType, 1);
    }
}

TEST(GroundGrid, TextFormKeepsColumnMajorReferencesAndRowMajorAltitudes) {
    CGroundGrid g;
    g.setDimension(2);
    g.setTextureName("a", 0, 0, 2);
    g.setTextureName("b", 0, 1, 2);  // column 0, row 1: second in column order
    g.storeVertexAltitude(1, 0, 7.0f);
    CMemoryStream out(1 << 16, "none", 1, CStream::kTextMode);
    g.writeTo(out, nullptr, nullptr);
    const std::string text = written(out);
    const std::size_t tref = text.find("<tref>");
    ASSERT_NE(tref, std::string::npos);
    const std::string refs = text.substr(tref, text.find("<elev>") - tref);
    // In column order the references run 0, 1, -1, -1. In row order they would run 0, -1, 1, -1,
    // and the first "1" found would be the digit inside "-1", failing the second comparison.
    EXPECT_LT(refs.find("0"), refs.find("1"));
    EXPECT_LT(refs.find("1"), refs.find("-1"));
    const std::string elev = text.substr(text.find("<elev>"));
    EXPECT_NE(elev.find("7"), std::string::npos);
    EXPECT_EQ(text.find("<grtr>"), std::string::npos);
}

TEST(GroundGrid, AChildLandsByItsOwnIndicesAndABadOneFailsTheRead) {
    std::unique_ptr<CGroundGrid> g(sampleGrid());
    CMemoryStream out(1 << 16, "none", 1, CStream::kTextMode);
    g->writeTo(out, nullptr, nullptr);
    std::string text = written(out);
    {
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
        CGroundGrid back;
        in.readTag(back);
        back.readFrom(in, 1);
        EXPECT_EQ(back.child(0, 0), nullptr);
        ASSERT_NE(back.child(1, 0), nullptr);
    }
    // The child names tile (5, 0) of a 2 x 2 grid.
    const std::size_t at = text.find("<prta>", text.find("<hdtl>"));
    // The 6 steps over the tag itself. One digit replaces another, so the text keeps its length.
    const std::size_t value = text.find('1', at + 6);
    text[value] = '5';
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    CGroundGrid back;
    in.readTag(back);
    back.readFrom(in, 1);
    EXPECT_TRUE(back.readFailed());
    EXPECT_EQ(back.child(1, 0), nullptr);
}

TEST(GroundGrid, ADimensionTooBigForTheStreamIsRefused) {
    // A size of 4000 needs 4001 x 4001 vertices, over 16 million, while the text holds a single
    // altitude.
    std::string text = "<bgno>\n<dimn>\n4000\n<elev>\n1\n<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    CGroundGrid back;
    in.readTag(back);
    back.readFrom(in, 1);
    EXPECT_TRUE(back.readFailed());
    EXPECT_EQ(back.dimension(), 0);
}

TEST(GroundGrid, SetDimensionKeepsOrDiscards) {
    const int before = gGroundGridCount;
    {
        std::unique_ptr<CGroundGrid> g(sampleGrid());
        EXPECT_EQ(gGroundGridCount, before + 2);
        // Setting the size the grid already has keeps its contents; a different size frees the
        // child and empties names, altitudes and references.
        g->setDimension(2);
        EXPECT_NE(g->child(1, 0), nullptr);
        EXPECT_EQ(g->vertexAltitude(2, 2), 202.0);
        g->setDimension(3);
        EXPECT_EQ(gGroundGridCount, before + 1);
        EXPECT_EQ(g->textureList.count(), 0);
        EXPECT_EQ(g->vertexAltitude(2, 2), 0.0);
        EXPECT_EQ(g->getTextureIndex(0, 0, 2), -1);
    }
    EXPECT_EQ(gGroundGridCount, before);
}

TEST(GroundGrid, PlacesVerticesAcrossTheMeridian) {
    CGroundGrid g;
    g.setDimension(4);
    g.setCorners(makePosition(0, 1295000, 0), makePosition(400, 1000, 0));
    SPosition p;
    // Eastwards from 1295000 to 1000 is 2000 units across the wrap at 1296000, so four tiles are
    // 500 each. Starting one step west lets the first column use the same check.
    double last = 1295000 - 500;
    for (int c = 0; c <= 4; ++c) {
        g.getVertexPosition(c, 2, p);
        EXPECT_NEAR(wrapLongitude(p.longitude.value - last), 500.0, 1e-6);
        last = p.longitude.value;
    }
    g.getVertexPosition(4, 4, p);
    EXPECT_EQ(p.longitude.value, 1000.0);
    EXPECT_EQ(p.latitude, 400.0);
}

TEST(GroundGrid, AltitudeRangeTakesTheChildren) {
    std::unique_ptr<CGroundGrid> g(sampleGrid());
    // Storing a vertex altitude refreshes no range, so it has to be recomputed before it is
    // queried.
    g->updateAltitudeRangeRecursive();
    float lo, hi;
    g->getAltitudeRange(lo, hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 9999.0f);
}

TEST(GridTextureList, NullNamesAndCaseInsensitiveLookup) {
    CGridTextureList list;
    EXPECT_EQ(list.addName("null"), -1);
    EXPECT_EQ(list.addName(""), -1);
    EXPECT_EQ(list.addName(nullptr), -1);
    // Only the lower-case spelling means no texture; this one is an ordinary name and takes the
    // first index.
    EXPECT_EQ(list.addName("NULL"), 0);
    EXPECT_STREQ(list.getName(-1), "");
    CGroundGrid g;
    g.setDimension(1);
    EXPECT_EQ(g.setTextureName("Grass", 0, 0, 2), 0);
    EXPECT_EQ(g.setTextureName("GRASS", 0, 0, 2), 0);
    EXPECT_EQ(g.textureList.count(), 1);
    EXPECT_EQ(g.setTextureName("null", 0, 0, 1), -1);
    EXPECT_EQ(g.getTextureIndex(0, 0, 1), -1);
}

TEST(GridTextureList, NameFileKeepsWaterNamesUnprefixed) {
    rastertesting::clearDataFolder();
    const std::string text = "3\nwtsea\nhills.raw\nwtlake\n";
    rastertesting::writeBytes("data/names.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
    CGridTextureList list;
    // The folder is joined to the name as it stands, so it must end with its own separator.
    list.loadNameFile("data\\names.txt", "DATA\\D001002\\");
    ASSERT_EQ(list.count(), 3);
    EXPECT_STREQ(list.getName(0), "wtsea");
    EXPECT_STREQ(list.getName(1), "DATA\\D001002\\hills.raw");
    EXPECT_STREQ(list.getName(2), "wtlake");
}

TEST(GridTextureList, ACountPastTheFileReadsTheNamesThatAreThere) {
    rastertesting::clearDataFolder();
    const std::string text = "2000000000\nsand.raw\nrock.raw\n";
    rastertesting::writeBytes("data/names.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
    CGridTextureList list;
    list.loadNameFile("data\\names.txt", "");
    ASSERT_EQ(list.count(), 2);
    EXPECT_STREQ(list.getName(1), "rock.raw");
    // Storage has to follow the names actually read, not the two billion announced.
    EXPECT_LT(list.capacity(), 100);
}

TEST(GridTextureList, AMissingNameFileIsFatal) {
    EXPECT_FATAL(CGridTextureList().loadNameFile("data\\none.txt", ""),
                 "textureNameFile path not found data\\none.txt");
}

// The builder is a plain function pointer and can carry no state, so the count lives outside it.
int built = 0;
bool countBuild(const STileTextureRequest& request, STextureRef&) {
    ++built;
    EXPECT_EQ(request.rowDigit, 1);
    EXPECT_EQ(request.columnDigit, 2);
    return true;
}

TEST(GroundGrid, PreparesGroundTypeTexturesThroughTheBuilder) {
    built = 0;
    setTileTextureBuilder(&countBuild);
    CGroundGrid g;
    g.setDimension(1);
    // The 9th and 10th characters, "1" and "2", are the digits the builder expects.
    g.setTextureName("0C0C050C12", 0, 0, 2);
    g.setTileTypeCode(0, 0, 0x0C0C050C);
    EXPECT_FALSE(g.prepareTileTexture(0, 0, 64, 1));  // no lit type: no night texture
    EXPECT_TRUE(g.prepareTileTexture(0, 0, 64, 2));
    EXPECT_EQ(built, 1);
    EXPECT_STREQ(g.getTextureName(0, 0, 2), "0C0C050C12");
    // Puts type 61 in the lowest byte, which makes the tile lit, so the night request now
    // succeeds.
    g.setTileTypeCode(0, 0, 0x0C0C0C00 | 61);
    EXPECT_TRUE(g.prepareTileTexture(0, 0, 64, 1));
    // Null brings the default builder back, so later tests don't call the counting one.
    setTileTextureBuilder(nullptr);
    EXPECT_EQ(textureSizeCode(64), 3);
    EXPECT_EQ(textureSizeCode(512), -1);
}

}  // namespace
