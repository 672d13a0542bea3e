/*
 * Checks which leaf a point reaches, how many of its records are handed over, and what an index
 * keeps when it is written and read back. The search tests use trees built by hand. The stream
 * tests go through memory or through a database folder inside a temporary current folder, because
 * load looks there for its file.
 */
#include "core/navdb/quadtree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/navdb/centerwriter.h"
#include "core/terrain/complexpolygon.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// The node stays a leaf by default. setLeafRecords leaves it with a shapes set even for an empty
// list, which the shape test below relies on when it adds a polygon.
std::unique_ptr<CQuadTreeIndexNode> quadLeaf(double x0, double y0, double x1, double y1, std::int32_t number,
                                             std::vector<std::int32_t> records) {
    auto n = std::make_unique<CQuadTreeIndexNode>();
    n->region = CFloatRegion(x0, y0, x1, y1);
    n->nodeNumber = number;
    setLeafRecords(*n, records);
    return n;
}

// Root (0,0)-(10,10) with three leaves; the upper-right quarter has no child.
CQuadTreeIndex threeQuarterIndex() {
    CQuadTreeIndex index;
    index.root = std::make_unique<CQuadTreeIndexNode>();
    // A new node starts as a leaf; without this the search would stop at the root.
    index.root->leaf = 0;
    index.root->region = CFloatRegion(0, 0, 10, 10);
    // Each leaf's first record is its number times 10 plus 1, which lets the test work out the
    // expected record from the node.
    index.root->lowerLeft = quadLeaf(0, 0, 5, 5, 1, {11});
    index.root->lowerRight = quadLeaf(5, 0, 10, 5, 2, {21, 22});
    index.root->upperLeft = quadLeaf(0, 5, 5, 10, 4, {41, 42, 43});
    return index;
}

struct SLeafCase {
    double x, y;
    std::int32_t node;  // -7: no leaf, the out values untouched
    std::int32_t count;
};

// The points lie on and just beside x = 5 and y = 5: (5, 5.001) moves to leaf 4, while (5.001,
// 5.001) lands in the quarter without a child.
TEST(QuadTreeIndex, APointGoesToTheQuarterOfItsSideAndTheCentreLinesBelongLowerLeft) {
    const CQuadTreeIndex index = threeQuarterIndex();
    const SLeafCase cases[] = {
        {5, 5, 1, 1},  {5, 2, 1, 1},  {2, 5, 1, 1},  {1, 1, 1, 1},  {5.001, 5, 2, 2},
        {9, 0, 2, 2},  {5, 5.001, 4, 3}, {0, 9, 4, 3}, {6, 6, -7, 0}, {5.001, 5.001, -7, 0},
    };
    for (const SLeafCase& c : cases) {
        // The starting values differ from every expected result, so a count of 0 must have been
        // written and a node of -7 must have been left alone.
        std::int32_t node = -7, count = -1, records[4] = {-9, -9, -9, -9};
        index.findLeaf(c.x, c.y, node, records, count, 4);
        EXPECT_EQ(node, c.node) << c.x << "," << c.y;
        EXPECT_EQ(count, c.count) << c.x << "," << c.y;
        if (c.node != -7) {
            EXPECT_EQ(records[0], c.node * 10 + 1) << c.x << "," << c.y;
        }
        else EXPECT_EQ(records[0], -9);
    }
    // An index without a root ends like a missing quarter: the count is 0 and the node number is
    // untouched.
    CQuadTreeIndex empty;
    std::int32_t node = -7, count = -1, records[1] = {-9};
    empty.findLeaf(1, 1, node, records, count, 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(node, -7);
}

TEST(QuadTreeIndex, ALeafOfMoreRecordsThanAskedFillsTheMaximumAndReportsItsFullCount) {
    std::vector<std::int32_t> sixty;
    for (int r = 1; r <= 60; ++r) sixty.push_back(r);
    CQuadTreeIndex index;
    index.root = quadLeaf(0, 0, 1, 1, 3, sixty);
    // One slot more than the maximum of 50; the last must keep its -1.
    std::vector<std::int32_t> records(51, -1);
    std::int32_t node = 0, count = 0;
    index.findLeaf(0.5, 0.5, node, records.data(), count, 50);
    EXPECT_EQ(count, 60);
    EXPECT_EQ(node, 3);
    EXPECT_EQ(records[0], 1);
    EXPECT_EQ(records[49], 50);
    EXPECT_EQ(records[50], -1);
}

// The order of the members matters: dir exists before current takes its path and is destroyed
// after it.
class QuadTreeFile : public ::testing::Test {
protected:
    QuadTreeFile() { std::filesystem::create_directories(dir / "database"); }
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
};

TEST_F(QuadTreeFile, AnIndexWrittenWithRecordListsLoadsBackLeafForLeaf) {
    ASSERT_TRUE(writeQuadTreeIndex(dir / "database", threeQuarterIndex()));
    CQuadTreeIndex loaded;
    // The writer chooses the file name itself, so this name has to match the one it uses.
    loaded.load("centerdb.qti");
    ASSERT_TRUE(loaded.root);
    EXPECT_EQ(loaded.root->leaf, 0);
    EXPECT_EQ(loaded.root->upperRight, nullptr);
    ASSERT_TRUE(loaded.root->upperLeft);
    EXPECT_EQ(loaded.root->upperLeft->recordList, (std::vector<std::int32_t>{41, 42, 43}));
    EXPECT_EQ(loaded.root->upperLeft->region.x1, 5.0);
    EXPECT_EQ(loaded.root->upperLeft->shapes, nullptr);  // the list form carries no shapes
    std::int32_t node = 0, count = 0, records[2] = {};
    // x = 9 lies right of 5 and y = 1 below it, so this is leaf 2 with records 21 and 22.
    loaded.findLeaf(9, 1, node, records, count, 2);
    EXPECT_EQ(node, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(records[1], 22);
}

// This stream's caller is not "ndex", so the leaf writes its polygons instead of a record list.
TEST_F(QuadTreeFile, AnIndexWrittenForAnotherKindCarriesItsShapes) {
    CQuadTreeIndex index;
    index.root = quadLeaf(0, 0, 4, 4, 9, {});
    SShapeRecord square;
    square.points = rectangleRing(1, 1, 3, 3);
    square.numPoints = 5;
    square.numParts = 1;
    square.parts = {0, 5};
    index.root->shapes->addShapeRecord(square, 7);
    CMemoryStream out(4096, "indx", 1, CStream::kTextMode);
    index.writeTo(out, nullptr, nullptr);
    // Only the bytes written are read back, not the whole 4096 byte buffer.
    CMemoryStream in(out.getData(), out.tell(), "indx", 1, CStream::kTextMode);
    CQuadTreeIndex back;
    back.readFrom(in, 1);
    ASSERT_TRUE(back.root && back.root->shapes);
    ASSERT_EQ(back.root->shapes->polygonCount(), 1);
    EXPECT_EQ(back.root->shapes->polygonAt(0)->recordIndex(), 7);
    int at = -1;
    EXPECT_TRUE(back.root->shapes->findPolygonContaining({2, 0, 2}, at));
    // Inside the leaf's region, which reaches to 4, but outside the square, which ends at 3.
    EXPECT_FALSE(back.root->shapes->findPolygonContaining({3.5, 0, 2}, at));
    EXPECT_EQ(back.root->recordCount, 0);
}

TEST_F(QuadTreeFile, NestingBeyondTheDepthLimitIsSkippedAndWhatFollowsStillReads) {
    std::string text = "<bgno>\n<root>\n";
    // 104 parents and one leaf are nested here, of which 65 nodes, depths 0 to 64, are kept.
    const int levels = CQuadTreeIndexNode::kMaxDepth + 40;
    for (int i = 0; i < levels; ++i) text += "<bgno>\n<prnt>\n<regn>\n0\n0\n2\n2\n<ll__>\n";
    text += "<bgno>\n<leaf>\n<endo>\n";
    for (int i = 0; i < levels; ++i) text += "<endo>\n";
    text += "<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "indx", 1, CStream::kTextMode);
    CQuadTreeIndex index;
    index.readFrom(in, 1);
    int depth = 0;
    for (const CQuadTreeIndexNode* n = index.root.get(); n; n = n->lowerLeft.get()) ++depth;
    EXPECT_EQ(depth, CQuadTreeIndexNode::kMaxDepth + 1);
    // The skip must stop at the matching end tag; otherwise the closing tags of the outer nodes
    // would not use up the text exactly.
    EXPECT_TRUE(in.atEnd());
}

TEST_F(QuadTreeFile, AMissingIndexFileIsFatal) {
    ScopedFatalCatcher fatal;
    CQuadTreeIndex index;
    try {
        index.load("none.qti");
        FAIL() << "no fatal error";
    } catch (const FatalError& e) {
        // Message and line number are the ones load passes to GTFO_AT, so a change there has to be
        // made here too.
        EXPECT_STREQ(e.what(), "Could not load file database\\none.qti");
        EXPECT_EQ(e.line, 592);
    }
}

}  // namespace
