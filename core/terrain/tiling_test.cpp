/*
 * Checks the tiling functions and the tile and float regions against hand-worked values. The
 * tiling tests share the module's band table and band cache, so some of them order their lookups
 * to show that the cache does not alter results. The region tests cover wrapping, exclusive upper
 * bounds, intersections and quarters.
 */
#include "core/terrain/tiling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/terrain/region.h"

namespace {

SPosition at(double lat, double lon) { return makePosition(lat, lon, 0.0); }

TEST(Tiling, BandTableEdges) {
    buildLatitudeBands();
    EXPECT_DOUBLE_EQ(latitudeBandEdges[0], 0.0);
    // The first band is as tall as a globe tile is wide at the equator: 1296000 / 256 = 5062.5
    // arc-seconds.
    EXPECT_NEAR(latitudeBandEdges[1], 5062.5, 1e-3);
    EXPECT_NEAR(latitudeBandEdges[128], 306718.7, 0.5);
    // The circumference of 131241600 feet over 256 tiles.
    EXPECT_DOUBLE_EQ(bandTileHeights[0], 512662.5);
}

TEST(Tiling, EquatorAndFirstBandEdge) {
    EXPECT_EQ(globeTileZ(at(0.0, 0.0)), 128);
    EXPECT_EQ(detailTileZ(at(0.0, 0.0)), 8192);
    EXPECT_EQ(globeTileZ(at(-0.001, 0.0)), 127);
    EXPECT_EQ(detailTileZ(at(-0.001, 0.0)), 8191);
    // An edge belongs to the band that starts there, so edge 1 is already row 129.
    EXPECT_EQ(globeTileZ(at(latitudeBandEdges[1], 0.0)), 129);
    EXPECT_EQ(detailTileZ(at(latitudeBandEdges[1], 0.0)), 129 * 64);
    EXPECT_EQ(halfGlobeTileZ(at(latitudeBandEdges[1], 0.0)), 129 * 2);
}

TEST(Tiling, LongitudeColumns) {
    struct Case {
        double lon;
        // 5062.5 is exactly one globe tile, which is 2 half tiles or 64 detail cells; 1295999.99
        // stays just short of the wrap to column 0.
        int globe, half, detail;
    } cases[] = {{0.0, 0, 0, 0}, {1295999.99, 255, 511, 16383}, {5062.5, 1, 2, 64}, {648000.0, 128, 256, 8192}};
    for (const Case& c : cases) {
        EXPECT_EQ(globeTileX(at(0, c.lon)), c.globe) << c.lon;
        EXPECT_EQ(halfGlobeTileX(at(0, c.lon)), c.half) << c.lon;
        EXPECT_EQ(detailTileX(at(0, c.lon)), c.detail) << c.lon;
    }
}

TEST(Tiling, PastTheLastEdgeIsBand127AndKeepsTheCache) {
    // Leaves the cache on an ordinary band, so the last lookup shows that those past the edge did
    // no harm to it.
    const int near = globeTileZ(at(100000.0, 0));
    EXPECT_EQ(globeTileZ(at(320000.0, 0)), 255);
    EXPECT_EQ(globeTileZ(at(-320000.0, 0)), 0);
    // The band fraction exceeds 1 here and the detail row is not clamped, unlike the globe row.
    EXPECT_GT(detailTileZ(at(320000.0, 0)), 16383);
    EXPECT_EQ(globeTileZ(at(100000.0, 0)), near);
}

TEST(Tiling, GlobeAndDetailRowTogetherMatchEachAlone) {
    buildLatitudeBands();
    // Band edges in both hemispheres (a southern edge is where the fraction reaches 1), the
    // equator both ways, and past the last edge.
    const double e1 = latitudeBandEdges[1], e126 = latitudeBandEdges[126];
    // The nextafter values are the closest doubles on the equator side of an edge, where a wrong
    // comparison would pick the neighbouring band.
    const double cases[] = {0.0,  -0.0, -0.001, e1,    -e1,      std::nextafter(e1, 0.0), -std::nextafter(e1, 0.0),
                            e126, -e126, 123456.7, -123456.7, 320000.0, -320000.0};
    for (double lat : cases) {
        int detailRow = -1;
        EXPECT_EQ(globeTileZ(at(lat, 0), detailRow), globeTileZ(at(lat, 0))) << lat;
        EXPECT_EQ(detailRow, detailTileZ(at(lat, 0))) << lat;
    }
}

TEST(Tiling, EveryDetailRowMiddleRoundTrips) {
    // Alternates hemispheres so the band cache is exercised both ways.
    for (int row = 0; row < 16384; ++row) {
        const int r = (row & 1) ? row : 16383 - row;
        // The middle of a row keeps the check half a row away from both edges, where rounding
        // could tip the result into a neighbour.
        const double mid = 0.5 * (detailRowLatitude(r) + detailRowLatitude(r + 1));
        ASSERT_EQ(detailTileZ(at(mid, 0)), r);
        ASSERT_EQ(halfGlobeTileZ(at(mid, 0)), r / 32);
    }
    EXPECT_DOUBLE_EQ(detailRowLatitude(16384), latitudeBandEdges[128]);
}

TEST(Tiling, LongitudesNoIntHoldsSaturate) {
    // Positions read from files may hold anything: a longitude past any int's range counts
    // as the largest or smallest int, NaN as 0.
    const struct {
        double longitude;
        int halfX, detailX;
    } cases[] = {{std::nan(""), 0, 0}, {1e300, 511, 16383}, {-1e300, 0, 0}};
    for (const auto& c : cases) {
        SPosition p = at(0.0, 0.0);
        p.longitude.value = c.longitude;
        EXPECT_EQ(halfGlobeTileX(p), c.halfX) << c.longitude;
        EXPECT_EQ(detailTileX(p), c.detailX) << c.longitude;
        p.latitude = c.longitude;
        // No value is expected; the call only has to finish for NaN and huge latitudes.
        halfGlobeTileZ(p);  // defined for any latitude
    }
}

TEST(Tiling, ATileOriginLiesInItsOwnTileAndTakesTheLowEightBits) {
    const struct {
        int column, row, expectColumn, expectRow;
    } cases[] = {{0, 128, 0, 128}, {44, 200, 44, 200}, {300, 100, 44, 100}, {255, 1, 255, 1}, {7, 384, 7, 128}};
    for (const auto& c : cases) {
        SPosition p = globeTileOrigin(c.column, c.row);
        EXPECT_EQ(p.altitude, 0.0);
        EXPECT_DOUBLE_EQ(p.longitude.value, c.expectColumn * 1296000.0 / 256);
        EXPECT_DOUBLE_EQ(p.latitude, globeRowSouthLatitude(c.expectRow));
        // Needed for southern rows, whose south edge itself counts to the row below: row 100
        // starts at minus edge 28, which looks up as row 99.
        p.latitude += 1.0;  // off the edge, into the tile
        p.longitude = p.longitude.value + 1.0;
        EXPECT_EQ(globeTileX(p), c.expectColumn);
        EXPECT_EQ(globeTileZ(p), c.expectRow);
    }
    EXPECT_LT(globeTileOrigin(0, 0).latitude, -85.0 * 3600) << "row 0 starts at the southern limit";
}

TEST(Tiling, FolderAndBaseNames) {
    char folder[32];
    globeTileFolder(123, 45, folder);
    EXPECT_STREQ(folder, "DATA\\d123045");
    char base[8];
    halfTileBaseName(7, 4, base);
    EXPECT_STREQ(base, "g10");
}

TEST(TileRegion, SetOrdersAndWraps) {
    CTileRegion r;
    r.wrap = 16384;
    // With a wrap set, west may exceed east: the region runs over the seam, and its corners must
    // not be swapped as those of the plain region below are.
    r.set(16380, 0, 4, 8);
    EXPECT_EQ(r.west, 16380);
    EXPECT_EQ(r.east, 4);
    EXPECT_FALSE(r.isEmpty());

    CTileRegion plain;
    plain.set(10, 8, 3, 2);
    EXPECT_EQ(plain.west, 3);
    EXPECT_EQ(plain.east, 10);
    EXPECT_EQ(plain.south, 2);
    EXPECT_EQ(plain.north, 8);
    // The inclusive form stores one more than the given east and north, since the stored upper
    // bounds are exclusive.
    plain.setInclusive(3, 2, 10, 8);
    EXPECT_EQ(plain.east, 11);
    EXPECT_EQ(plain.north, 9);
}

TEST(TileRegion, IntersectWithEmptyIsAllZero) {
    CTileRegion a(0, 0, 8, 8);
    a.wrap = 512;
    CTileRegion empty;
    const CTileRegion r = CTileRegion::intersect(a, empty);
    // Even the wrap of the non-empty operand is dropped.
    EXPECT_EQ(r.wrap, 0);
    EXPECT_TRUE(r.equals(CTileRegion()));
}

TEST(TileRegion, IntersectAcrossTheWrap) {
    CTileRegion a, b;
    a.wrap = b.wrap = 512;
    a.set(500, 0, 10, 4);
    b.set(505, 2, 20, 9);
    const CTileRegion r = CTileRegion::intersect(a, b);
    // Both regions cross column 511, so the result starts at the later west, 505, and ends at the
    // earlier east, 10.
    EXPECT_EQ(r.west, 505);
    EXPECT_EQ(r.east, 10);
    EXPECT_EQ(r.south, 2);
    EXPECT_EQ(r.north, 4);
}

TEST(TileRegion, Quarters) {
    const CTileRegion r(0, 0, 8, 8);
    // The western and southern quarters end at 5, one past the middle, while the others start at
    // 4, so neighbouring quarters share column or row 4.
    auto check = [](const CTileRegion& q, int w, int e, int s, int n) {
        EXPECT_EQ(q.west, w);
        EXPECT_EQ(q.east, e);
        EXPECT_EQ(q.south, s);
        EXPECT_EQ(q.north, n);
    };
    check(r.northWestQuarter(), 0, 5, 4, 8);
    check(r.northEastQuarter(), 4, 8, 4, 8);
    check(r.southWestQuarter(), 0, 5, 0, 5);
    check(r.southEastQuarter(), 4, 8, 0, 5);
}

TEST(FloatRegion, UpperBoundsAreExclusive) {
    const CFloatRegion b(0, 0, 10, 10);
    EXPECT_TRUE(CFloatRegion::isInside(CFloatRegion(1, 1, 9, 9), b));
    // An upper bound equal to that of the outer region already counts as outside.
    EXPECT_FALSE(CFloatRegion::isInside(CFloatRegion(1, 1, 10, 10), b));
    EXPECT_FALSE(CFloatRegion::overlaps(CFloatRegion(10, 0, 20, 10), b));
    EXPECT_TRUE(CFloatRegion::overlaps(CFloatRegion(9, 9, 20, 20), b));
    EXPECT_TRUE(CFloatRegion::intersect(CFloatRegion(), b).equals(CFloatRegion()));
}

}  // namespace
