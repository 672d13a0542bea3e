/*
 * Checks the grid at the equator, the ends of the longitude range and the band edges, then two
 * nearby places that share a tile, and last that lookups jumping between distant bands stay
 * consistent.
 */
#include "core/terrain/globetile.h"

#include <gtest/gtest.h>

#include "core/math/position.h"

namespace {

SPosition at(double latitude, double longitude) { return makePosition(latitude, longitude, 0.0); }

TEST(GlobeTile, ColumnsAndRowsAtTheirEdges) {
    EXPECT_EQ(globeTileX(at(0, 0)), 0);
    EXPECT_EQ(globeTileX(at(0, 1295999.9)), 255);
    EXPECT_EQ(detailTileX(at(0, 1295999.9)), 16383);
    EXPECT_EQ(globeTileZ(at(0, 0)), 128);
    EXPECT_EQ(detailTileZ(at(0, 0)), 8192);
    EXPECT_EQ(globeTileZ(at(-0.001, 0)), 127);
    EXPECT_EQ(detailTileZ(at(-0.001, 0)), 8191);
    EXPECT_NEAR(latitudeBandEdges()[1], 5062.5, 1e-3);
    // The computed edge falls a hair below 5062.5, as the radian factor is rounded down, and a
    // band includes its lower edge, so this is already band 1.
    EXPECT_EQ(globeTileZ(at(5062.5, 0)), 129);
    EXPECT_NEAR(latitudeBandEdges()[128], 306718.7, 0.1);
}

TEST(GlobeTile, TheSampleRegionsTileAndHalfTiles) {
    const SPosition valley = at(47.05 * 3600, 8.15 * 3600);
    const SPosition ridge = at(46.55 * 3600, 7.45 * 3600);
    for (const SPosition& p : {valley, ridge}) {
        EXPECT_EQ(globeTileX(p), 5);
        EXPECT_EQ(globeTileZ(p), 165);
        EXPECT_GE(halfGlobeTileX(p), 10);
        EXPECT_LE(halfGlobeTileX(p), 11);
        EXPECT_GE(halfGlobeTileZ(p), 330);
        EXPECT_LE(halfGlobeTileZ(p), 331);
    }
    // Alternating lookups give the answers of single ones: the band cache changes nothing.
    for (int i = 0; i < 4; ++i) {
        // Band b is row 128 + b in the north and 127 - b in the south.
        EXPECT_EQ(globeTileZ(at(-80.0 * 3600, 0)), 127 - (globeTileZ(at(80.0 * 3600, 0)) - 128));
        EXPECT_EQ(globeTileZ(valley), 165);
    }
}

}  // namespace
