#include "core/terrain/polygonset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/terrain/shapefile.h"

namespace {

SShapeRecord shapeOfRings(const std::vector<std::vector<SShapePoint>>& rings) {
    SShapeRecord r;
    for (const auto& ring : rings) {
        r.parts.push_back(static_cast<std::int32_t>(r.points.size()));
        r.points.insert(r.points.end(), ring.begin(), ring.end());
    }
    r.numParts = static_cast<std::int32_t>(rings.size());
    r.numPoints = static_cast<std::int32_t>(r.points.size());
    r.parts.push_back(r.numPoints);
    return r;
}

TEST(ComplexPolygonSet, EveryRingOfAShapeRecordBecomesACounterClockwisePolygonOfTheRecord) {
    CComplexPolygonSet set;
    // Counter-clockwise, clockwise, and a bow tie that crosses itself; all closed.
    set.addShapeRecord(shapeOfRings({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
                                     {{10, 0}, {10, 4}, {14, 4}, {14, 0}, {10, 0}},
                                     {{20, 0}, {24, 4}, {24, 0}, {20, 4}, {20, 0}}}),
                       7);
    // A neighbour sharing the first square's east edge, one point off by less than the tolerance.
    set.addShapeRecord(shapeOfRings({{{8, 0}, {8, 4}, {4.1, 4}, {4, 0}, {8, 0}}}), 8);
    ASSERT_EQ(set.polygonCount(), 3);
    const std::int32_t records[] = {7, 7, 8};
    for (int i = 0; i < 3; ++i) {
        const CComplexPolygon& p = *set.polygonAt(i);
        EXPECT_EQ(p.recordIndex, records[i]) << i;
        EXPECT_EQ(p.vertices.size(), 4u) << i;  // the closing point is no vertex
        EXPECT_GT(p.signedArea(), 0) << i;
    }
    // The shared edge's ends are the same vertices in both records.
    const auto& first = set.polygonAt(0)->vertices;
    const auto& neighbour = set.polygonAt(2)->vertices;
    for (int corner : {1, 2}) {
        EXPECT_NE(std::find(neighbour.begin(), neighbour.end(), first[corner]), neighbour.end()) << corner;
        EXPECT_EQ(first[corner]->x, 4.0) << corner;
    }
}

TEST(ComplexPolygonSet, APointOnTheSouthOrWestEdgeIsInsideAndOnTheNorthOrEastEdgeOutside) {
    CComplexPolygonSet set;
    set.addShapeRecord(shapeOfRings({{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}), 1);
    set.addShapeRecord(shapeOfRings({{{20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}}}), 2);
    const struct {
        double x, z;
        int polygon;  // -1: none
    } cases[] = {{5, 5, 0},  {0, 5, 0},   {5, 0, 0},   {10, 5, -1}, {5, 10, -1}, {0, 0, 0},
                 {15, 5, -1}, {25, 5, 1}, {20, 5, 1}, {-1, 5, -1}, {5, 10.5, -1}};
    for (const auto& c : cases) {
        int index = -1;
        const bool found = set.findPolygonContaining({c.x, 0, c.z}, index);
        EXPECT_EQ(found ? index : -1, c.polygon) << c.x << "," << c.z;
    }
    CComplexPolygon two(&set);
    two.appendVertex(set.vertexAt(0));
    two.appendVertex(set.vertexAt(1));
    EXPECT_FALSE(two.containsPoint({5, 0, 0.0}));
    EXPECT_EQ(two.signedArea(), 0.0);
}

TEST(ComplexPolygonSet, TheStreamFormKeepsPoolPolygonsAndRecordsAndDropsReferencesOutsideThePool) {
    CComplexPolygonSet set;
    set.addShapeRecord(shapeOfRings({{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}}), 3);
    CMemoryStream out(4096, "none", 1, CStream::kTextMode);
    set.writeTo(out, nullptr, nullptr);
    std::string text(out.getData(), out.tell());
    // A fifth reference, past the pool's end.
    const std::size_t list = text.find("<pvrt>");
    ASSERT_NE(list, std::string::npos);
    const std::size_t countAt = text.find('\n', list) + 1;
    text.replace(countAt, 1, "5");
    text.insert(text.find("<endo>", countAt), "99\n");
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 1, CStream::kTextMode);
    CComplexPolygonSet back;
    back.readFrom(in, 1);
    ASSERT_EQ(back.polygonCount(), 1);
    EXPECT_EQ(back.vertexCount(), 4);
    EXPECT_EQ(back.polygonAt(0)->recordIndex, 3);
    EXPECT_EQ(back.polygonAt(0)->vertices.size(), 4u);
    int index = -1;
    EXPECT_TRUE(back.findPolygonContaining({2, 0, 2}, index));
}

}  // namespace
