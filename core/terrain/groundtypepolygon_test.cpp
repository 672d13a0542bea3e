/*
 * Checks the shoreline reader, the point and rectangle queries, the tile coastline file and the
 * streaming of areas, mostly with small hand-built shapes whose answers can be worked out on
 * paper. File tests write into the "coast" folder through the helpers of coasttesting and read
 * back through the public methods. Squares are given by centre x, centre z and half width, and
 * makePosition takes the latitude before the longitude.
 */
#include "core/terrain/groundtypepolygon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/testing/streamtext.h"
#include "core/terrain/globe.h"
#include "core/terrain/testing/coast_files.h"
#include "support/testing/fatal_testing.h"

using namespace coasttesting;

namespace {

// The folder is emptied before and after each test, so a file left by one test cannot satisfy or
// spoil the next.
class GroundTypePolygons : public ::testing::Test {
protected:
    void SetUp() override { clearCoastFolder(); }
    void TearDown() override { clearCoastFolder(); }
    static void writeShores(const std::vector<Shore>& shores) {
        rastertesting::writeBytes("coast/shore.b", gshhsFile(shores));
    }
};

// Turns the arc-seconds of the vertices back into degrees, so expectations can be written in the
// units of the shoreline file.
std::vector<double> longitudes(const CComplexPolygon* p) {
    std::vector<double> out;
    for (int i = 0; i < p->vertexCount(); ++i) out.push_back(p->vertexAt(i)->x / 3600.0);
    return out;
}

// Each shore is given as level, Greenwich flag and points. The first moves 359 to -1 but keeps
// 200, which is below 270; the second moves 200 to -160 because its limit is 180; the third has no
// flag and keeps 359.
TEST_F(GroundTypePolygons, OnlyTheFirstShoreMayReachPastTwoHundredSeventyDegrees) {
    writeShores({{1, 1, {{359000000, 1000000}, {10000000, 2000000}, {200000000, 3000000}}},
                 {1, 1, {{200000000, 0}, {100000000, 0}, {359000000, 0}}},
                 {1, 0, {{359000000, 0}, {10000000, 2000000}, {1000000, 0}}}});
    CGroundTypePolygonSet set;
    ASSERT_TRUE(set.readGSHHS("shore.b"));
    ASSERT_EQ(set.polygonCount(), 3);
    const std::vector<std::vector<double>> expected = {{-1.0, 10.0, 200.0}, {-160.0, 100.0, -1.0}, {359.0, 10.0, 1.0}};
    for (int i = 0; i < 3; ++i) {
        const std::vector<double> got = longitudes(set.polygonAt(i));
        ASSERT_EQ(got.size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], expected[i][k], 1e-9) << i << " " << k;
    }
    EXPECT_NEAR(set.polygonAt(0)->vertexAt(2)->z, 3.0 * 3600, 1e-6);
    // The point (10, 2) occurs in the first and the third shore, so merging equal points would
    // give 8.
    EXPECT_EQ(set.vertexCount(), 9);  // equal points stay apart
}

TEST_F(GroundTypePolygons, NestedShoresGiveLandLakeIslandAndPond) {
    // Degrees x 1e6, around (10, 50): land, a lake in it, an island in the lake, a pond on it.
    auto ring = [](double h) {
        const std::int64_t a = static_cast<std::int64_t>((10 - h) * 1e6), b = static_cast<std::int64_t>((10 + h) * 1e6);
        const std::int64_t c = static_cast<std::int64_t>((50 - h) * 1e6), d = static_cast<std::int64_t>((50 + h) * 1e6);
        return std::vector<std::pair<std::int64_t, std::int64_t>>{{a, c}, {b, c}, {b, d}, {a, d}};
    };
    writeShores({{1, 0, ring(4)}, {2, 0, ring(3)}, {3, 0, ring(2)}, {4, 0, ring(1)}});
    CGroundTypePolygonSet set;
    ASSERT_TRUE(set.readGSHHS("shore.b"));
    ASSERT_EQ(set.polygonCount(), 4);
    // The offsets step outward through the rings of half width 1 to 4. At 2.5 the point lies in
    // the rings of 4 and 3, so the lake of level 2 answers; at 4.5 no ring holds it and both
    // queries give -1.
    const struct Case {
        double offset;  // degrees east of the centre
        int type, level;
    } cases[] = {{3.5, 3, 1}, {2.5, 8, 2}, {1.5, 3, 3}, {0.5, 8, 4}, {4.5, -1, -1}};
    for (const Case& c : cases) {
        const SPosition p = makePosition(50 * 3600.0, (10 + c.offset) * 3600.0, 0);
        EXPECT_EQ(set.typeAt(p), c.type) << c.offset;
        EXPECT_EQ(set.levelAt(p), c.level) << c.offset;
    }
}

// The first two squares span x 50 to 150 and 60 to 160. Longitude 105 is in both and takes type 8
// from the earlier one, while 155 is in the second alone.
TEST_F(GroundTypePolygons, OnEqualLevelsTheEarlierPolygonDecides) {
    CGroundTypePolygonSet set;
    addPolygon(set, square(100, 100, 50), 1, 8);
    addPolygon(set, square(110, 100, 50), 1, 3);
    addPolygon(set, square(300, 100, 10), 0, 6);
    const SPosition both = makePosition(100, 105, 0);
    EXPECT_EQ(set.typeAt(both), 8);
    EXPECT_EQ(set.typeAt(makePosition(100, 155, 0)), 3);
    EXPECT_EQ(set.typeAt(makePosition(100, 300, 0)), 6);  // level 0 is a level
}

TEST_F(GroundTypePolygons, ALevelOutsideOneToFourIsFatal) {
    // The values next to the legal range on either side. The bad shore comes second, so the check
    // is shown to apply after a good record too.
    for (int level : {0, 5}) {
        ScopedFatalCatcher fatal;  // may move to a folder of its own: the file is written after
        writeShores({{1, 0, {{0, 0}, {1000000, 0}, {0, 1000000}}}, {level, 0, {{0, 0}, {1, 1}, {2, 0}}}});
        CGroundTypePolygonSet set;
        try {
            set.readGSHHS("shore.b");
            // Reached only if readGSHHS returns, since the catcher turns the fatal call into an
            // exception.
            ADD_FAILURE() << "level " << level << " was read";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), "Illegal coastline level");
        }
    }
}

TEST_F(GroundTypePolygons, ACutPointListIsAnErrorAndACutHeaderTheEnd) {
    std::vector<std::uint8_t> bytes =
        gshhsFile({{1, 0, {{0, 0}, {1000000, 0}, {0, 1000000}}}, {2, 0, {{0, 0}, {1000000, 0}, {0, 1000000}}}});
    // Each shore takes 36 + 3 * 8 = 60 bytes. Dropping 4 cuts the last latitude and dropping 24
    // removes all points behind a whole header, both errors; dropping 60 removes the second shore
    // entirely, so the file ends normally after one polygon.
    const struct Case {
        std::size_t cut;  // bytes dropped from the end
        bool complete;
        int polygons;
    } cases[] = {{0, true, 2}, {4, false, 1}, {24, false, 1}, {60, true, 1}};
    for (const Case& c : cases) {
        rastertesting::writeBytes("coast/shore.b",
                                  std::vector<std::uint8_t>(bytes.begin(), bytes.end() - static_cast<long>(c.cut)));
        CGroundTypePolygonSet set;
        // Standard error is captured for each case, because the message must appear for a cut
        // point list and be absent otherwise.
        testing::internal::CaptureStderr();
        EXPECT_EQ(set.readGSHHS("shore.b"), c.complete) << c.cut;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.complete ? "" : "gshhs:  Error reading file.\n") << c.cut;
        EXPECT_EQ(set.polygonCount(), c.polygons) << c.cut;
    }
    CGroundTypePolygonSet set;
    // The set is filled first so that the empty result shows that the old contents are dropped
    // even when the file is missing.
    addPolygon(set, square(0, 0, 1));
    EXPECT_TRUE(set.readGSHHS("missing.b"));
    EXPECT_EQ(set.polygonCount(), 0);
    EXPECT_EQ(set.vertexCount(), 0);
}

TEST_F(GroundTypePolygons, ARectangleCrossedByAnyOutlineHasNoContainingPolygon) {
    CGroundTypePolygonSet set;
    CGroundTypePolygon* outer = addPolygon(set, square(0, 0, 100), 1);
    const SVector c0(-10, 0, -10), c1(10, 0, 10);
    EXPECT_EQ(set.polygonContainingRect(c0, c1), outer);
    // Both squares contain the rectangle now, and the higher level wins.
    CGroundTypePolygon* inner = addPolygon(set, square(0, 0, 50), 2);
    EXPECT_EQ(set.polygonContainingRect(c0, c1), inner);
    // This square spans x 7 to 23 and the rectangle ends at x 10. It has the lowest level and
    // comes last, yet it must override the container already found.
    addPolygon(set, square(15, 0, 8), 0);  // crosses the rectangle's east edge
    EXPECT_EQ(set.polygonContainingRect(c0, c1), nullptr);
}

// Directory cell = local column + 64 x local row; local column 5 and row 9 tell them apart.
TEST_F(GroundTypePolygons, ACellRecordReadsBackAsLandPolygonsOverWater) {
    const int gc = 3, gr = 150, dc = 64 * gc + 5, dr = 64 * gr + 9;
    const SPosition corner = CGlobe::globeTileCorner(gc, gr);
    const double x = corner.longitude.value + 5 * 79.1, z = corner.latitude + 9 * 60.3;
    auto* written = new CGroundTypePolygonSet;
    // Levels and types differ from the defaults on purpose, so the checks for 0 and 3 below show
    // that the record does not carry them.
    addPolygon(*written, {{x + 1, z + 1}, {x + 70.25, z + 2}, {x + 30, z + 40.5}}, 2, 8);
    addPolygon(*written, {{x + 30, z + 40.5}, {x + 70.25, z + 2}, {x + 75, z + 50}, {x + 40, z + 55}}, 1, 6);
    std::vector<std::uint8_t> record = cellRecord(written, gc, gr);
    ASSERT_FALSE(record.empty());
    // The first two entries, cells 517 and 329, lead to an empty record of zero vertices and zero
    // polygons. Cell 329 is the wanted one with column and row exchanged, so a loader that mixed
    // them up would find no vertices instead of cell 581.
    rastertesting::writeBytes(coastPath(gc, gr), coastTileFile({{5 + 64 * 8, 0}, {9 + 64 * 5, 0}, {5 + 64 * 9, 1}},
                                                               {std::vector<std::uint8_t>{0, 0, 0}, record}));
    CGroundArea area;
    area.polygons = new CGroundTypePolygonSet;
    ASSERT_TRUE(area.loadFromGTP(dc, dr));
    EXPECT_EQ(area.column, dc);
    EXPECT_EQ(area.row, dr);
    EXPECT_EQ(area.defaultType, 8);
    ASSERT_EQ(area.polygons->vertexCount(), written->vertexCount());
    for (int i = 0; i < written->vertexCount(); ++i) {
        // The tolerance allows for offsets being stored as 32-bit floats.
        EXPECT_NEAR(area.polygons->vertexAt(i)->x, written->vertexAt(i)->x, 1e-3);
        EXPECT_NEAR(area.polygons->vertexAt(i)->z, written->vertexAt(i)->z, 1e-3);
    }
    ASSERT_EQ(area.polygons->polygonCount(), 2);
    for (int p = 0; p < 2; ++p) {
        const auto* got = static_cast<const CGroundTypePolygon*>(area.polygons->polygonAt(p));
        const CComplexPolygon* want = written->polygonAt(p);
        EXPECT_EQ(got->level, 0);
        EXPECT_EQ(got->type, 3);
        ASSERT_EQ(got->vertexCount(), want->vertexCount());
        for (int k = 0; k < got->vertexCount(); ++k)
            EXPECT_EQ(area.polygons->vertexIndex(got->vertexAt(k)), written->vertexIndex(want->vertexAt(k)));
    }
    // No area owns this set, so the test deletes it, after the last comparison that needs its
    // vertices.
    delete written;
    // A cell without an entry leaves the area as it was.
    CGroundArea other;
    other.polygons = new CGroundTypePolygonSet;
    // The tile file exists but has no entry for local column 6 and row 9, so loading stops before
    // column, row and default type are set.
    EXPECT_FALSE(other.loadFromGTP(dc + 1, dr));
    EXPECT_EQ(other.column, -1);
    EXPECT_EQ(other.defaultType, 3);
}

TEST_F(GroundTypePolygons, ACellTheRecordCannotHoldIsRefused) {
    // The polygon count is stored in one byte, so 255 is the last count that fits.
    for (const int count : {255, 256}) {
        CGroundArea area;
        area.polygons = new CGroundTypePolygonSet;
        for (int i = 0; i < count; ++i) addPolygon(*area.polygons, square(10.0 * i, 0, 2));
        // Without this the file saved in the round with 255 would still be there in the round with
        // 256 and hide that nothing was written.
        std::remove("big.rec");
        EXPECT_EQ(area.SaveAsGTP(0, 128, "big.rec"), count <= 255) << count;
        EXPECT_EQ(readFile("big.rec").empty(), count > 255) << count;
    }
}

// A record that names a vertex it does not hold, or runs past the file, is rejected.
TEST_F(GroundTypePolygons, ABrokenCoastFileIsRejected) {
    // Builds a cell record with one polygon whose indices the caller chooses, valid or not. Adding
    // i to the float's bits gives each vertex a slightly different x.
    auto record = [](int vertices, std::vector<int> indices) {
        std::vector<std::uint8_t> r;
        rastertesting::put16(r, vertices);
        for (int i = 0; i < vertices; ++i) {
            rastertesting::put32(r, 0x41200000 + i);  // about 10.0f
            rastertesting::put32(r, 0x41200000);
        }
        r.push_back(1);
        rastertesting::put16(r, static_cast<int>(indices.size()));
        for (int i : indices) rastertesting::put16(r, i);
        return r;
    };
    const std::vector<std::uint8_t> good = coastTileFile({{0, 0}}, {record(3, {0, 1, 2})});
    std::vector<std::uint8_t> pastEnd = good;
    // Bytes 0 and 1 are the entry count, 2 and 3 the cell, 4 to 7 the offset. The change makes the
    // offset 127, while the file has 8 bytes of directory and 35 of record.
    pastEnd[4] = 0x7F;  // the record's offset
    // Three vertices allow indices 0 to 2, so 3 and -1 both fail. The cut record loses half of its
    // last index, and the cut directory has 5 bytes where one entry needs 8.
    const struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        bool loaded;
    } cases[] = {{"good", good, true},
                 {"index past the vertices", coastTileFile({{0, 0}}, {record(3, {0, 3, 2})}), false},
                 {"negative index", coastTileFile({{0, 0}}, {record(3, {0, -1, 2})}), false},
                 {"cut record", std::vector<std::uint8_t>(good.begin(), good.end() - 1), false},
                 {"offset past the file", pastEnd, false},
                 {"cut directory", std::vector<std::uint8_t>(good.begin(), good.begin() + 5), false}};
    for (const Case& c : cases) {
        rastertesting::writeBytes(coastPath(0, 128), c.file);
        CGroundArea area;
        area.polygons = new CGroundTypePolygonSet;
        EXPECT_EQ(area.loadFromGTP(0, 128 * 64), c.loaded) << c.what;
        EXPECT_EQ(area.polygons->polygonCount(), c.loaded ? 1 : 0) << c.what;
        // In the index and cut record cases the vertices were already added when the error showed,
        // so a count of 0 proves that the set was cleared.
        EXPECT_EQ(area.polygons->vertexCount(), c.loaded ? 3 : 0) << c.what;
    }
}

TEST_F(GroundTypePolygons, AnAreaStreamsWithAndWithoutPolygons) {
    for (const bool withPolygons : {false, true}) {
        CGroundArea area;
        area.column = 1234;
        area.row = 10600;
        area.defaultType = 8;
        if (withPolygons) {
            area.polygons = new CGroundTypePolygonSet;
            addPolygon(*area.polygons, square(100, 200, 30), 2, 8);
            addPolygon(*area.polygons, square(100, 200, 10), 3, 3);
        }
        const std::string text = writeToText(area, "tile");
        // The tag tells the reader whether a polygon set follows the three numbers.
        EXPECT_NE(text.find(withPolygons ? "typ2" : "typ1"), std::string::npos);
        CGroundArea back;
        readFromText(back, text, "tile");
        EXPECT_EQ(back.column, 1234);
        EXPECT_EQ(back.row, 10600);
        EXPECT_EQ(back.defaultType, 8);
        ASSERT_EQ(back.polygons != nullptr, withPolygons);
        if (!withPolygons) continue;
        ASSERT_EQ(back.polygons->polygonCount(), 2);
        const auto* inner = static_cast<const CGroundTypePolygon*>(back.polygons->polygonAt(1));
        EXPECT_EQ(inner->level, 3);
        EXPECT_EQ(inner->type, 3);
        // Latitude 200 lies in both squares and the inner one has the higher level. Latitude 220
        // is outside the inner square, which ends at 210, but inside the outer one, which ends at
        // 230.
        EXPECT_EQ(back.polygons->typeAt(makePosition(200, 100, 0)), 3);
        EXPECT_EQ(back.polygons->typeAt(makePosition(220, 100, 0)), 8);
        CGroundTypePolygonSet copies;  // copies keep their level and type
        copies.addPolygonsOf(*back.polygons);
        EXPECT_EQ(copies.typeAt(makePosition(200, 100, 0)), 3);
        EXPECT_EQ(copies.levelAt(makePosition(220, 100, 0)), 2);
        // For this caller the area writes no body, so neither of its tags may appear.
        EXPECT_EQ(writeToText(area, "sveh").find("typ"), std::string::npos);
    }
}

TEST_F(GroundTypePolygons, EdgeCrossingsAreSortedAndEndAtOne) {
    CGroundArea area;
    std::vector<float> out;
    // Without a polygon set the path is one undivided stretch, and the closing 1 is the only
    // entry.
    EXPECT_EQ(area.edgeCrossings(makePosition(0, 0, 0), makePosition(0, 100, 0), out), 1);
    EXPECT_EQ(out, std::vector<float>{1.0f});
    area.polygons = new CGroundTypePolygonSet;
    // The farther square is added first, so crossings are found as 0.5 and 0.7 before 0.1 and 0.3
    // and the expected order depends on the sort. Four crossings and the closing 1 make 5.
    addPolygon(*area.polygons, square(60, 0, 10));  // crossed at x 50 and 70
    addPolygon(*area.polygons, square(20, 0, 10));  // at x 10 and 30
    ASSERT_EQ(area.edgeCrossings(makePosition(0, 0, 0), makePosition(0, 100, 0), out), 5);
    const float want[] = {0.1f, 0.3f, 0.5f, 0.7f, 1.0f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[i], want[i], 1e-6) << i;
}

}  // namespace
