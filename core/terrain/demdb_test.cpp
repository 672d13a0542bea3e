/*
 * Writes small hand-made quad files into the data folder, reads them back through the elevation
 * database and checks the heights that come out. The first test calls the leaf interpolation
 * directly; the others go through loadRegion, so file reading, tree walking and quad replacement
 * are exercised together. Those tests empty the data folder first, because a file left by another
 * test would be loaded where none is wanted.
 */
#include "core/terrain/demdb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/terrain/testing/raster_files.h"
#include "platform/testing/stream_capture.h"

using namespace rastertesting;

namespace {

std::string quadPath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "data/%03x.qtr", number);
    return name;
}

// A one-leaf quad of constant height.
void writeFlatQuad(int number, int metres) {
    Node leaf;
    leaf.value = metres;
    for (int& w : leaf.words) w = metres;
    writeBytes(quadPath(number), quadFile(512, 512, {leaf}, {}));
}

TEST(QuadTree, SmoothLeafInterpolatesItsQuadrants) {
    SQuadNode n;
    n.flags = 1;
    n.value = 50;
    n.corners[0] = 0, n.corners[1] = 100, n.corners[2] = 0, n.corners[3] = 100;
    // On an 8 x 8 leaf, (4, 0) lies halfway between the corners 0 and 100, (4, 4) is the centre
    // value 50, and (6, 4) is halfway from that centre to the east edge's 100, giving 75.
    EXPECT_EQ(CPackedDEMDatabase::smoothSample(n, 0, 0, 8, 8), 0);
    EXPECT_EQ(CPackedDEMDatabase::smoothSample(n, 4, 0, 8, 8), 50);
    EXPECT_EQ(CPackedDEMDatabase::smoothSample(n, 4, 4, 8, 8), 50);
    EXPECT_EQ(CPackedDEMDatabase::smoothSample(n, 6, 4, 8, 8), 75);
    // A 1 x 1 leaf yields the centre value, not the NW corner, which is still 0 here.
    n.value = -7;
    EXPECT_EQ(CPackedDEMDatabase::smoothSample(n, 0, 0, 1, 1), -7);
}

TEST(QuadTree, InnerNodeWithDeltaRawAndSmoothLeaves) {
    clearDataFolder();
    // Root 4 x 4: NW delta (base 1000, s = 2), NE raw, SW and SE smooth at 7.
    std::vector<std::uint8_t> data;
    put16(data, 1000);
    for (int b : {3, 0, 1, 2}) data.push_back(static_cast<std::uint8_t>(b));
    const int rawAt = static_cast<int>(data.size());
    for (int v : {-1, -2, -3, -4}) put16(data, v);
    Node root{0, 0, {1, 2, 3, 4}};
    Node delta{1 | 4 | (2 << 5), 0, {}, 0};
    Node raw{1 | 2, 0, {}, rawAt};
    Node smooth{1, 7, {7, 7, 7, 7}};
    writeBytes(quadPath(0), quadFile(4, 4, {root, delta, raw, smooth, smooth}, data));
    CPackedDEMDatabase db(4);
    SRawImage image;
    db.loadRegion(0, 0, 3, 3, image);
    ASSERT_EQ(image.width, 4);
    auto at = [&](int x, int y) { return static_cast<std::int16_t>(image.pixelAt(x, y)); };
    // Delta samples are the base plus the byte shifted by s: 1000 + 3 x 4 = 1012 and 1000 + 2 x 4
    // = 1008.
    EXPECT_EQ(at(0, 0), 1012);
    EXPECT_EQ(at(1, 1), 1008);
    EXPECT_EQ(at(2, 0), -1);
    EXPECT_EQ(at(3, 1), -4);
    EXPECT_EQ(at(0, 3), 7);
    EXPECT_EQ(at(3, 3), 7);
}

TEST(QuadTree, WrapsClampsAndLeavesMissingQuadsZero) {
    clearDataFolder();
    writeFlatQuad(31, 5);  // quad column 31, row 0
    CPackedDEMDatabase db(4);
    SRawImage image;
    // Columns run over the seam as 16382, 16383, 0, 1; rows -5 to 3 are cut to 0 to 3, which
    // leaves 4 x 4.
    db.loadRegion(16382, -5, 1, 3, image);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 4);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(image.pixelAt(0, y), 5u);
        EXPECT_EQ(image.pixelAt(1, y), 5u);
        EXPECT_EQ(image.pixelAt(2, y), 0u);  // quad 0 has no file
        EXPECT_EQ(image.pixelAt(3, y), 0u);
    }
}

TEST(QuadTree, TheLeastRecentlyUsedQuadIsReplaced) {
    clearDataFolder();
    for (int q = 0; q < 5; ++q) writeFlatQuad(q, q + 1);
    CPackedDEMDatabase db(4);
    SRawImage image;
    for (int q = 0; q < 4; ++q) db.loadRegion(q * 512, 0, q * 512, 0, image);
    db.loadRegion(0, 0, 0, 0, image);  // quad 0 used again: quad 1 is now the oldest
    db.loadRegion(4 * 512, 0, 4 * 512, 0, image);
    EXPECT_EQ(image.pixelAt(0, 0), 5u);
    EXPECT_EQ(db.quadsLoaded(), 4);
    EXPECT_TRUE(db.isLoaded(0));
    EXPECT_FALSE(db.isLoaded(1));
    EXPECT_TRUE(db.isLoaded(4));
}

TEST(QuadTree, BadTreesAreNotLoaded) {
    clearDataFolder();
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        std::vector<std::uint8_t> data;
    };
    // The 4 x 4 raw leaf needs 32 bytes and has 20; the delta leaf needs a 2-byte base and 16
    // bytes from offset 4, so 22, and has 16.
    const Case cases[] = {
        {"child past the table", {Node{0, 0, {1, 2, 3, 9}}, Node{}, Node{}, Node{}}, {}},
        {"child loops to the root", {Node{0, 0, {0, 1, 1, 1}}, Node{}}, {}},
        {"raw leaf past the block", {Node{3, 0, {}, 0}}, std::vector<std::uint8_t>(20, 1)},
        {"delta leaf past the block", {Node{5, 0, {}, 4}}, std::vector<std::uint8_t>(16, 1)},
    };
    for (const Case& c : cases) {
        writeBytes(quadPath(0), quadFile(4, 4, c.nodes, c.data));
        CPackedDEMDatabase db(4);
        SRawImage image;
        // Must be in place before loadRegion, which prints the message checked below.
        ScopedStreamCapture said(STDOUT_FILENO);
        db.loadRegion(0, 0, 3, 3, image);
        EXPECT_EQ(db.quadsLoaded(), 0) << c.what;
        EXPECT_EQ(image.pixelAt(0, 0), 0u) << c.what;
        EXPECT_NE(said.text().find("Unable to read destination file"), std::string::npos) << c.what;
    }
}

}  // namespace
