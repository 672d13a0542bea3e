// The terrain surface of cells and grids: altitude, normal, segments; the generic tile list
// and the ground types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "core/math/intersect.h"
#include "core/terrain/globe.h"
#include "core/terrain/halftile.h"
#include "core/terrain/testing/raster_files.h"
#include "core/terrain/tiledata.h"
#include "core/terrain/tiling.h"
#include "engine/mini3d.h"
#include "platform/testing/temp_folder.h"
#include "support/stringsb.h"
#include "support/testing/fatal_testing.h"

namespace {

TEST(CellAltitude, TheDiagonalFollowsTheCheckerboard) {
    const float a0 = 10, a1 = 30, a2 = 70, a3 = 150;
    struct Case {
        double fx, fz;
        int column, row;
        double expected;
    } const cases[] = {
        {0.75, 0.25, 0, 0, a0 + 0.75 * (a1 - a0) + 0.25 * (a2 - a1)},  // even, under the diagonal
        {0.25, 0.75, 2, 4, a0 + 0.75 * (a3 - a0) + 0.25 * (a2 - a3)},  // even, above it
        {0.75, 0.25, 1, 0, a1 + 0.25 * (a0 - a1) + 0.25 * (a3 - a0)},  // odd, on the diagonal
        {0.25, 0.25, 0, 3, a1 + 0.75 * (a0 - a1) + 0.25 * (a3 - a0)},  // odd, south-west half
        {0.75, 0.75, 5, 2, a1 + 0.25 * (a3 - a2) + 0.75 * (a2 - a1)},  // odd, north-east half
        {0.5, 0.5, 0, 0, 0.5 * (a0 + a2)},                             // even centre: on its diagonal
        {0.5, 0.5, 0, 1, 0.5 * (a1 + a3)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(interpolateCellAltitude(c.fx, c.fz, a0, a1, a2, a3, c.column, c.row), c.expected, 1e-9)
            << c.fx << " " << c.fz << " cell " << c.column << "," << c.row;
    // The corners are exact in both parities.
    for (int parity = 0; parity < 2; ++parity) {
        EXPECT_EQ(interpolateCellAltitude(0, 0, a0, a1, a2, a3, parity, 0), a0);
        EXPECT_EQ(interpolateCellAltitude(1, 0, a0, a1, a2, a3, parity, 0), a1);
        EXPECT_EQ(interpolateCellAltitude(1, 1, a0, a1, a2, a3, parity, 0), a2);
        EXPECT_EQ(interpolateCellAltitude(0, 1, a0, a1, a2, a3, parity, 0), a3);
    }
}

TEST(CellAltitude, LongitudeDifferencesWrapAtTheMeridian) {
    const double west = 1295920.9, span = 1296000.0 - west;
    const SPosition sw = makePosition(3600, west, 0), se = makePosition(3600, 0.0, 100);
    const SPosition ne = makePosition(3700, 0.0, 100), nw = makePosition(3700, west, 0);
    const SPosition q = makePosition(3625, wrapLongitudeArcsecPositive(west + 0.75 * span), 0);
    EXPECT_NEAR(cellAltitudeAt(q, sw, se, ne, nw, 0, 0), 75.0, 1e-6);
}

TEST(CellNormal, UpOnFlatGroundAndAgainstTheSlope) {
    const double lat = 3600, lon = 7200;
    const SPosition sw = makePosition(lat, lon, 0), se = makePosition(lat, lon + 100, 0);
    const SPosition ne = makePosition(lat + 100, lon + 100, 0), nw = makePosition(lat + 100, lon, 0);
    for (int parity = 0; parity < 2; ++parity)
        for (const auto& [fx, fz] : {std::pair{0.2, 0.7}, std::pair{0.7, 0.2}}) {
            SVector n;
            cellNormalAt(n, makePosition(lat + 100 * fz, lon + 100 * fx, 0), sw, se, ne, nw, parity, 0);
            EXPECT_NEAR(n.x, 0.0, 1e-12);
            EXPECT_NEAR(n.y, 1.0, 1e-12);
            EXPECT_NEAR(n.z, 0.0, 1e-12);
        }
    // Rising 500 ft to the east: the normal leans west by atan(500 / width).
    const double width = subtractPosition(se, sw).x;
    SPosition seUp = se, neUp = ne;
    seUp.altitude = neUp.altitude = 500;
    for (int parity = 0; parity < 2; ++parity) {
        SVector n;
        cellNormalAt(n, makePosition(lat + 30, lon + 60, 0), sw, seUp, neUp, nw, parity, 0);
        const double len = std::sqrt(width * width + 500.0 * 500.0);
        EXPECT_NEAR(n.x, -500.0 / len, 1e-3);
        EXPECT_NEAR(n.y, width / len, 1e-3);
        EXPECT_NEAR(n.z, 0.0, 1e-3);
    }
}

// A 4 x 4 grid of 100-arc-second tiles on the equator, its vertices at -1,000 ft; raised
// tiles get a flat child at their own altitude.
struct TestGrid {
    CGroundGrid grid;
    static constexpr double kLon = 36000, kSize = 100;
    TestGrid() {
        grid.setDimension(4);
        grid.placeVertices(makePosition(0, kLon, 0), makePosition(4 * kSize, kLon + 4 * kSize, 0));
        for (int r = 0; r <= 4; ++r)
            for (int c = 0; c <= 4; ++c) grid.storeVertexAltitude(c, r, -1000.0f);
        grid.updateAltitudeRange();
    }
    // A high corner far from the test segments keeps them from being clipped at the top.
    void raiseTop() {
        grid.storeVertexAltitude(0, 4, 1000.0f);
        grid.updateAltitudeRange();
    }
    void raise(int c, int r, float altitude) {
        auto* g = new CGroundGrid;
        g->setDimension(1);
        SPosition sw, ne;
        grid.getVertexPosition(c, r, sw);
        grid.getVertexPosition(c + 1, r + 1, ne);
        g->placeVertices(sw, ne);
        for (int v = 0; v < 4; ++v) g->storeVertexAltitude(v & 1, v >> 1, altitude);
        g->updateAltitudeRange();
        grid.setChild(c, r, g);
        grid.updateAltitudeRange();
    }
    static SPosition at(double x, double z, double y) { return makePosition(z * kSize, kLon + x * kSize, y); }
    bool cut(double x0, double z0, double y0, double x1, double z1, double y1, SSegmentHit& hit) const {
        return grid.intersectSegment(at(x0, z0, y0), at(x1, z1, y1), {x0, y0, z0}, {x1, y1, z1}, hit);
    }
};

TEST(GridSegment, EveryTileCrossedIsTestedTheStartOneToo) {
    // From the middle of tile (0, 0) down to that of (3, 0): 300 ft at x 0.5 to 0 ft at 3.5.
    for (int k = 0; k < 4; ++k) {
        TestGrid g;
        g.raiseTop();
        const double x = 0.6 + 0.95 * k;  // where the segment passes the raised tile's altitude
        g.raise(k, 0, static_cast<float>(350 - 100 * x));
        SSegmentHit hit;
        clearSegmentHit(hit);
        ASSERT_TRUE(g.cut(0.5, 0.5, 300, 3.5, 0.5, 0, hit)) << "tile " << k;
        EXPECT_EQ(hit.hasHit, 1);
        EXPECT_NEAR(hit.nearest, (x - 0.5) / 3.0, 1e-6) << "tile " << k;
        EXPECT_NEAR((hit.position.longitude - TestGrid::kLon) / TestGrid::kSize, x, 1e-4);
        EXPECT_NEAR(hit.position.altitude, 350 - 100 * x, 1e-4);
        EXPECT_NEAR(hit.normal.y, 1.0, 1e-12);
    }
}

TEST(GridSegment, AboveTheGridOrBehindANearerHitLeavesTheRecord) {
    TestGrid g;
    g.raise(2, 1, 500);
    SSegmentHit hit;
    clearSegmentHit(hit);
    hit.position = makePosition(1, 2, 3);
    EXPECT_FALSE(g.cut(0.5, 0.5, 600, 3.5, 3.5, 501, hit));  // wholly above the top
    EXPECT_EQ(hit.hasHit, 0);
    EXPECT_EQ(hit.nearest, 1.1);
    EXPECT_TRUE(hit.position.equals(makePosition(1, 2, 3)));
    // It cuts tile (2, 1), but the record holds a nearer hit: nothing recorded, false.
    hit.hasHit = 1;
    hit.nearest = 0.1;
    EXPECT_FALSE(g.cut(0.5, 1.5, 900, 3.5, 1.5, 0, hit));
    EXPECT_EQ(hit.nearest, 0.1);
    EXPECT_TRUE(hit.position.equals(makePosition(1, 2, 3)));
    // Below the tops but meeting no surface: still false, nothing set.
    clearSegmentHit(hit);
    EXPECT_FALSE(g.cut(0.5, 3.5, -100, 3.5, 3.5, -200, hit));
    EXPECT_EQ(hit.hasHit, 0);
}

// Wheel probes (vertical segments) on the grid's edges, on a tile edge and just outside are
// cut to the grid's altitude range, or refused, as any segment is.
TEST(GridClip, VerticalProbesOnAndJustOffTheEdges) {
    TestGrid g;
    g.raiseTop();  // altitudes -1000 to 1000
    struct Case {
        double x, z;
        bool inside;
    };
    const double past = 4.0 + 1e-12;
    const Case cases[] = {{0.0, 0.0, true},     {4.0, 4.0, true},   {2.0, 1.5, true},
                          {past, 2.0, false},   {2.0, past, false}, {-1e-12, 2.0, false},
                          {2.0, -1e-12, false}, {INFINITY, 2.0, false}, {2.0, NAN, false}};
    for (const Case& c : cases) {
        for (const double top : {2000.0, 500.0}) {
            SVector a{c.x, top, c.z}, b{c.x, -2000.0, c.z};
            EXPECT_EQ(g.grid.clipSegmentToGrid(a, b), c.inside) << c.x << " " << c.z;
            if (!c.inside) {
                EXPECT_EQ(a.y, top);
                continue;
            }
            EXPECT_EQ(a.x, c.x);
            EXPECT_EQ(b.x, c.x);
            EXPECT_EQ(a.z, c.z);
            EXPECT_EQ(b.z, c.z);
            EXPECT_EQ(a.y, std::min(top, 1000.0));
            EXPECT_NEAR(b.y, -1000.0, 1e-9);
        }
    }
    SVector above{2.0, 1500.0, 2.0}, higher{2.0, 3000.0, 2.0};
    EXPECT_FALSE(g.grid.clipSegmentToGrid(above, higher)) << "wholly over the grid";
    // A probe on the west edge of a raised tile meets it.
    g.raise(2, 1, 500);
    SSegmentHit hit;
    clearSegmentHit(hit);
    ASSERT_TRUE(g.cut(2.0, 1.5, 600, 2.0, 1.5, 0, hit));
    EXPECT_NEAR(hit.position.altitude, 500.0, 1e-9);
    EXPECT_NEAR(hit.nearest, 100.0 / 600.0, 1e-12);
}

TEST(GridSegment, StopAtFirstEndsTheWalkElseTheNearestStays) {
    // The x walk meets tile (3, 3) before the z walk reaches the nearer tile (1, 1).
    TestGrid g;
    g.raiseTop();
    g.raise(1, 1, 250);
    g.raise(3, 3, 90);
    for (const bool first : {false, true}) {
        SSegmentHit hit;
        clearSegmentHit(hit);
        hit.stopAtFirst = first;
        ASSERT_TRUE(g.cut(0.5, 0.2, 350, 3.5, 3.8, 50, hit));
        const double x = (hit.position.longitude - TestGrid::kLon) / TestGrid::kSize;
        EXPECT_NEAR(x, first ? 3.1 : 1.5, 1e-4) << first;
        EXPECT_NEAR(hit.nearest, first ? 2.6 / 3 : 1.0 / 3, 1e-4) << first;
    }
}

TEST(GridSegment, AlongAGridLineUnderAVertex) {
    TestGrid g;
    g.grid.storeVertexAltitude(2, 2, 100.0f);
    g.grid.updateAltitudeRange();
    SSegmentHit hit;
    clearSegmentHit(hit);
    ASSERT_TRUE(g.cut(0.5, 2.0, 50, 3.5, 2.0, 50, hit));
    EXPECT_NEAR(hit.nearest, 0.5, 1e-4);  // the vertex stands 50 ft above the line
    EXPECT_NEAR(hit.position.altitude, 100.0, 1e-9);
    EXPECT_NEAR((hit.position.longitude - TestGrid::kLon) / TestGrid::kSize, 2.0, 1e-9);
}

TEST(GridCell, TrianglePlanesAreTheUpwardNormalsOfTheirEdges) {
    for (const int column : {0, 1}) {
        SCellRecord cell;
        cell.column = column;
        cell.row = 0;
        cell.southWest = makePosition(170000, 29000, 100);
        cell.southEast = makePosition(170000, 29080, 250);
        cell.northWest = makePosition(170060, 29000, 40);
        cell.northEast = makePosition(170060, 29080, 400);
        CGroundGrid::cellTrianglePlanes(cell);
        const auto expected = [](const SPosition& a, const SPosition& b, const SPosition& c) {
            const SVector e = subtractPosition(b, a), f = subtractPosition(c, a);
            return SVector{e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x}.normalized();
        };
        const bool even = column == 0;
        const SVector first = even ? expected(cell.northWest, cell.northEast, cell.southWest)
                                   : expected(cell.northEast, cell.southEast, cell.northWest);
        const SVector second = even ? expected(cell.southEast, cell.southWest, cell.northEast)
                                    : expected(cell.southWest, cell.northWest, cell.southEast);
        for (const auto& [got, want] : {std::pair{cell.firstNormal, first}, std::pair{cell.secondNormal, second}}) {
            EXPECT_GT(got.y, 0.9);
            EXPECT_NEAR(got.x, want.x, 1e-12);
            EXPECT_NEAR(got.y, want.y, 1e-12);
            EXPECT_NEAR(got.z, want.z, 1e-12);
        }
    }
}

TEST(GridClip, LatLonSegmentsMoveOntoTheEdges) {
    TestGrid g;
    SPosition p = TestGrid::at(-1, 1, 0), q = TestGrid::at(5, 3, 600);
    ASSERT_TRUE(g.grid.clipLatLonSegment(p, q));
    EXPECT_NEAR(p.longitude, TestGrid::kLon, 1e-6);
    EXPECT_NEAR(q.longitude, TestGrid::kLon + 400, 1e-6);
    EXPECT_NEAR(p.latitude, 100 + 200.0 / 6, 1e-6);
    EXPECT_NEAR(q.altitude, 500, 1e-6);
    SPosition a = TestGrid::at(-1, 5, 0), b = TestGrid::at(5, 6, 0);
    EXPECT_FALSE(g.grid.clipLatLonSegment(a, b));
    SPosition centre;
    g.grid.cellCentre(centre, 0, 0);
    EXPECT_DOUBLE_EQ(centre.latitude, 50);
    EXPECT_DOUBLE_EQ(centre.longitude, TestGrid::kLon + 50);
}

// A globe whose block of 16 generated half tiles (flat at 0 ft: no elevation files) lies
// around the eye; detail vertices are raised through every super tile that shares them.
struct FlatBlock {
    // Emptied before the globe opens the world rasters.
    struct NoData {
        NoData() { rastertesting::clearDataFolder(); }
    } noData;
    CGlobe globe;
    static constexpr int kColumn = 8000, kRow = 10000;  // a detail vertex inside the block
    FlatBlock() {
        globe.setFlags(32);
        globe.setViewPosition(corner(kColumn, kRow, 1000));
    }
    static SPosition corner(double column, double row, double altitude) {
        const int r = static_cast<int>(row);
        const double south = detailRowLatitude(r);
        return makePosition(south + (row - r) * (detailRowLatitude(r + 1) - south), column * 1296000.0 / 16384,
                            altitude);
    }
    void raise(int column, int row, float altitude) {
        for (int dc = -1; dc <= 0; ++dc)
            for (int dr = -1; dr <= 0; ++dr) {
                const int cc = column + dc, cr = row + dr;
                const int i = ((cc - globe.originDetailColumn) & 16383) / 32, j = (cr - globe.originDetailRow) / 32;
                if (i >= 4 || j < 0 || j >= 4 || !globe.child(i, j)) continue;
                CGroundGrid* super = globe.child(i, j)->child((cc & 31) / 4, (cr & 31) / 4);
                super->storeVertexAltitude(column - (cc & ~3), row - (cr & ~3), altitude);
            }
        globe.updateAltitudeRangeRecursive();
    }
};

TEST(GlobeGround, AltitudeInTheBlockFollowsTheCellsAndFallsBackOutside) {
    FlatBlock b;
    ASSERT_TRUE(b.globe.isLoadedHalfTile(FlatBlock::kColumn / 32, FlatBlock::kRow / 32));
    // Vertex (c, r) raised to 100 ft is the south-west corner of cell (c, r): 25 ft at
    // (0.75, 0.25) in an even cell, 0 in an odd one (the point lies on its diagonal).
    for (const int dc : {0, 1}) {
        const int c = FlatBlock::kColumn + dc, r = FlatBlock::kRow;
        b.raise(c, r, 100.0f);
        EXPECT_NEAR(b.globe.groundAltitudeAt(FlatBlock::corner(c, r, 0)), 100.0, 1e-9);
        EXPECT_NEAR(b.globe.groundAltitudeAt(FlatBlock::corner(c + 0.75, r + 0.25, 0)), dc == 0 ? 25.0 : 0.0, 1e-6);
        EXPECT_NEAR(b.globe.groundAltitudeAt(FlatBlock::corner(c + 0.75, r + 0.25, 0), true), dc == 0 ? 25.0 : 0.0,
                    1e-6);
        b.raise(c, r, 0.0f);
    }
    const SVector flat = b.globe.groundNormalAt(FlatBlock::corner(FlatBlock::kColumn + 0.3, FlatBlock::kRow + 0.6, 0));
    EXPECT_NEAR(flat.y, 1.0, 1e-12);
    // Far outside the block: the (empty) world image, or -100,000 for loaded data only.
    const SPosition far = makePosition(-30000, 5000, 0);
    EXPECT_EQ(b.globe.groundAltitudeAt(far, true), -100000.0);
    EXPECT_EQ(b.globe.groundAltitudeAt(far), 0.0);
    EXPECT_NEAR(b.globe.groundNormalAt(far).y, 1.0, 1e-12);
}

TEST(GlobeGround, AHalfTileEdgeReadsTheSameFromEitherSide) {
    FlatBlock b;
    const int edge = (FlatBlock::kColumn / 32 + 1) * 32;  // the east edge of the eye's half tile
    b.raise(edge, FlatBlock::kRow + 1, 300.0f);
    b.raise(edge, FlatBlock::kRow + 2, 120.0f);
    b.globe.stitchEdges();
    for (const double f : {0.0, 0.3, 0.5, 1.0, 1.7}) {
        const double row = FlatBlock::kRow + 0.5 + f;
        const double west = b.globe.groundAltitudeAt(FlatBlock::corner(edge - 1e-7, row, 0));
        const double east = b.globe.groundAltitudeAt(FlatBlock::corner(edge + 1e-7, row, 0));
        EXPECT_NEAR(west, east, 1e-3) << f;
    }
    EXPECT_NEAR(b.globe.groundAltitudeAt(FlatBlock::corner(edge, FlatBlock::kRow + 1, 0)), 300.0, 1e-3);
}

TEST(GlobeGround, ProbesAndSightLinesMeetTheLoadedTerrain) {
    FlatBlock b;
    const int c = FlatBlock::kColumn + 2, r = FlatBlock::kRow + 2;
    for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr) b.raise(c + dc, r + dr, 400.0f);
    const SPosition wheel = FlatBlock::corner(c + 0.1, r - 0.2, 0);
    SSegmentHit hit;
    clearSegmentHit(hit);
    SPosition top = wheel, bottom = wheel;
    top.altitude = 405;
    bottom.altitude = 395;
    ASSERT_TRUE(b.globe.intersectSegment(top, bottom, hit));
    EXPECT_NEAR(hit.nearest, 0.5, 1e-6);
    EXPECT_NEAR(hit.position.altitude, 400.0, 1e-6);
    EXPECT_NEAR(hit.normal.y, 1.0, 1e-9);
    // Five miles level at 200 ft from the west into the plateau's side.
    clearSegmentHit(hit);
    const SPosition eye = FlatBlock::corner(c - 5, r, 200);
    ASSERT_TRUE(b.globe.intersectRay(eye, SPolar{26400.0, 0.0, UNITS_PI / 2}, hit));
    EXPECT_GT(hit.position.longitude, FlatBlock::corner(c - 2, r, 0).longitude);
    EXPECT_LT(hit.position.longitude, FlatBlock::corner(c - 1, r, 0).longitude);
    EXPECT_NEAR(hit.position.altitude, 200.0, 1e-3);
    // Above everything loaded: nothing.
    clearSegmentHit(hit);
    EXPECT_FALSE(b.globe.intersectSegment(FlatBlock::corner(c - 5, r, 500), FlatBlock::corner(c + 5, r, 450), hit));
    EXPECT_EQ(hit.hasHit, 0);
}

// A vertical probe is answered by the block's altitude range before its place is looked up:
// one ending exactly on the highest ground, or starting there, still meets it; a hair above
// it, or below all the ground, nothing does.
TEST(GlobeGround, ProbesTouchingTheHighestGroundMeetIt) {
    FlatBlock b;
    const int c = FlatBlock::kColumn + 2, r = FlatBlock::kRow + 2;
    for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr) b.raise(c + dc, r + dr, 400.0f);
    const SPosition wheel = FlatBlock::corner(c + 0.3, r + 0.6, 0);
    struct Case {
        double top, bottom;
        bool meets;
        double nearest;
    } const cases[] = {
        {405.0, 400.0, true, 1.0},        {400.0, 395.0, true, 0.0},  {395.0, 405.0, true, 0.5},
        {405.0, 400.0 + 1e-9, false, 0.0}, {-5.0, -10.0, false, 0.0},
    };
    for (const Case& k : cases) {
        SPosition top = wheel, bottom = wheel;
        top.altitude = k.top;
        bottom.altitude = k.bottom;
        SSegmentHit hit;
        clearSegmentHit(hit);
        EXPECT_EQ(b.globe.intersectSegment(top, bottom, hit), k.meets) << k.top << " to " << k.bottom;
        EXPECT_EQ(hit.hasHit, k.meets ? 1 : 0) << k.top << " to " << k.bottom;
        if (!k.meets) continue;
        EXPECT_NEAR(hit.nearest, k.nearest, 1e-9) << k.top << " to " << k.bottom;
        EXPECT_NEAR(hit.position.altitude, 400.0, 1e-9) << k.top << " to " << k.bottom;
    }
}

// Every field of the record and the answer over vertical probes (on cell corners, edges,
// diagonals and inside) and slanted ones across rough cells: a faster walk must keep these.
TEST(GlobeGround, ProbesKeepTheirExactRecords) {
    FlatBlock b;
    for (int dc = -1; dc <= 5; ++dc)
        for (int dr = -1; dr <= 5; ++dr)
            b.raise(FlatBlock::kColumn + dc, FlatBlock::kRow + dr, static_cast<float>(300 + (dc * 37 + dr * 53) % 90));
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const double fractions[] = {0.0, 0.25, 0.5, 0.75, 0.3, 0.9};
    int hits = 0;
    for (int cell = 0; cell < 16; ++cell)
        for (const double fx : fractions)
            for (const double fz : fractions)
                for (int kind = 0; kind < 3; ++kind) {
                    const double column = FlatBlock::kColumn + cell % 4 + fx, row = FlatBlock::kRow + cell / 4 + fz;
                    SPosition top = FlatBlock::corner(column, row, 0);
                    const double ground = b.globe.groundAltitudeAt(top);
                    SPosition bottom = top;
                    top.altitude = ground + (kind == 2 ? -1 : 5);
                    bottom.altitude = ground - 5;
                    if (kind == 1) bottom = FlatBlock::corner(column + 0.4, row - 0.3, ground - 5);
                    SSegmentHit hit;
                    clearSegmentHit(hit);
                    const bool answer = b.globe.intersectSegment(top, bottom, hit);
                    hits += answer;
                    mix(&answer, sizeof answer);
                    mix(&hit.hasHit, sizeof hit.hasHit);
                    mix(&hit.nearest, sizeof hit.nearest);
                    mix(&hit.normal, sizeof hit.normal);
                    mix(&hit.position.latitude, sizeof hit.position.latitude);
                    mix(&hit.position.longitude.value, sizeof hit.position.longitude.value);
                    mix(&hit.position.altitude, sizeof hit.position.altitude);
                }
    EXPECT_GT(hits, 16 * 36);  // every vertical probe and some slanted ones
    EXPECT_EQ(h, 1354415805353902200ull);
}

// A wheel's probe from 5 ft above the ground to 5 ft below, the whole record kept.
struct SProbeAnswer {
    bool answer;
    SSegmentHit hit;
    bool operator==(const SProbeAnswer& o) const {
        return answer == o.answer && hit.hasHit == o.hit.hasHit &&
               std::memcmp(&hit.nearest, &o.hit.nearest, sizeof hit.nearest) == 0 &&
               std::memcmp(&hit.normal, &o.hit.normal, sizeof hit.normal) == 0 &&
               std::memcmp(&hit.position.latitude, &o.hit.position.latitude, 3 * sizeof(double)) == 0;
    }
};

SProbeAnswer probeAt(const CGlobe& globe, const SPosition& at, double ground) {
    SPosition top = at, bottom = at;
    top.altitude = ground + 5;
    bottom.altitude = ground - 5;
    SProbeAnswer a;
    clearSegmentHit(a.hit);
    a.answer = globe.intersectSegment(top, bottom, a.hit);
    return a;
}

// A probe after one elsewhere in the block answers as a probe after a grid change (which
// walks the grids): in the first probe's tile, on its edges and corners and a few doubles to
// either side of them, and in the tiles around it.
TEST(GlobeGround, AProbeAfterAnotherAnswersAsTheWalk) {
    FlatBlock b;
    for (int dc = -1; dc <= 3; ++dc)
        for (int dr = -1; dr <= 3; ++dr)
            b.raise(FlatBlock::kColumn + dc, FlatBlock::kRow + dr, static_cast<float>(300 + (dc * 37 + dr * 53) % 90));
    const double c = FlatBlock::kColumn + 1, r = FlatBlock::kRow + 1;  // the first probe's tile
    const SPosition first = FlatBlock::corner(c + 0.3, r + 0.6, 0);
    const double firstGround = b.globe.groundAltitudeAt(first);
    const auto stepped = [](double v, int doubles) {
        for (; doubles > 0; --doubles) v = std::nextafter(v, HUGE_VAL);
        for (; doubles < 0; ++doubles) v = std::nextafter(v, -HUGE_VAL);
        return v;
    };
    const double places[] = {-0.5, 0.0, 0.5, 1.0, 1.5};
    bool edgeSeen[4][2] = {};  // west, east, south, north: kept or not a few doubles about it
    for (const double fx : places)
        for (int kx = -2; kx <= 2; ++kx)
            for (const double fz : places)
                for (int kz = -2; kz <= 2; ++kz) {
                    SPosition at = FlatBlock::corner(c + fx, r + fz, 0);
                    at.longitude.value = stepped(at.longitude.value, kx);
                    at.latitude = stepped(at.latitude, kz);
                    const double ground = b.globe.groundAltitudeAt(at);
                    noteGroundGridChange();
                    const SProbeAnswer walked = probeAt(b.globe, at, ground);
                    noteGroundGridChange();
                    probeAt(b.globe, first, firstGround);
                    const bool kept = b.globe.remembersVerticalWalkAt(at);
                    if (fz == 0.5 && (fx == 0.0 || fx == 1.0)) edgeSeen[fx == 0.0 ? 0 : 1][kept] = true;
                    if (fx == 0.5 && (fz == 0.0 || fz == 1.0)) edgeSeen[fz == 0.0 ? 2 : 3][kept] = true;
                    EXPECT_TRUE(probeAt(b.globe, at, ground) == walked) << fx << " " << kx << ", " << fz << " " << kz;
                    // The memory holds the tile's middle, never the tiles around it.
                    const bool middle = fx == 0.5 && fz == 0.5;
                    const bool around = fx < 0.0 || fx > 1.0 || fz < 0.0 || fz > 1.0;
                    EXPECT_TRUE(kept ? !around : !middle) << fx << " " << kx << ", " << fz << " " << kz;
                }
    // Each side's edge lies within the doubles tried.
    for (int side = 0; side < 4; ++side) EXPECT_TRUE(edgeSeen[side][0] && edgeSeen[side][1]) << side;
    // Both triangles of the tile and a probe along the same line again.
    for (const auto& [fx, fz] : {std::pair{0.2, 0.7}, std::pair{0.7, 0.2}, std::pair{0.2, 0.7}}) {
        const SPosition at = FlatBlock::corner(c + fx, r + fz, 0);
        const double ground = b.globe.groundAltitudeAt(at);
        const SProbeAnswer kept = probeAt(b.globe, at, ground);
        noteGroundGridChange();
        EXPECT_TRUE(probeAt(b.globe, at, ground) == kept) << fx << ", " << fz;
    }
}

// Every kind of grid change forgets the probes' memory: a remembered tile may have moved,
// been freed or changed its altitudes.
TEST(GlobeGround, EveryGridChangeForgetsTheProbesMemory) {
    FlatBlock b;
    const int c = FlatBlock::kColumn + 1, r = FlatBlock::kRow + 1;
    const int i = ((c - b.globe.originDetailColumn) & 16383) / 32, j = (r - b.globe.originDetailRow) / 32;
    CGroundGrid* half = b.globe.child(i, j);
    ASSERT_NE(half, nullptr);
    CGroundGrid* super = half->child((c & 31) / 4, (r & 31) / 4);
    ASSERT_NE(super, nullptr);
    const SPosition at = FlatBlock::corner(c + 0.4, r + 0.3, 0);
    SPosition sw, ne;
    super->getVertexPosition(0, 0, sw);
    super->getVertexPosition(4, 4, ne);
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a vertex altitude", [&] { super->storeVertexAltitude(c & 3, r & 3, 50.0f); }},
        {"an altitude range", [&] { super->setAltitudeRange(-10.0f, 10.0f); }},
        {"the range refreshed", [&] { b.globe.updateAltitudeRangeRecursive(); }},
        {"a tile subdivided", [&] { super->subdivideCell(c & 3, r & 3, 2); }},
        {"the vertices placed", [&] { super->placeVertices(sw, ne); }},
        {"a child set", [&] {
             half->setChild((c & 31) / 4, (r & 31) / 4, nullptr);
             half->setChild((c & 31) / 4, (r & 31) / 4, super);
         }},
        {"a grid cleared", [&] { super->clear(); }},
    };
    for (const auto& k : changes) {
        b.globe.updateAltitudeRangeRecursive();  // the probe reaches the tile after the last change
        probeAt(b.globe, at, b.globe.groundAltitudeAt(at));
        ASSERT_TRUE(b.globe.remembersVerticalWalkAt(at)) << k.change;
        k.make();
        EXPECT_FALSE(b.globe.remembersVerticalWalkAt(at)) << k.change;
    }
    // With the tile's grid emptied the probe meets the half tile's own tile below it.
    noteGroundGridChange();
    const SProbeAnswer walked = probeAt(b.globe, at, 0.0);
    EXPECT_TRUE(probeAt(b.globe, at, 0.0) == walked);
}

// The globe refreshes its tiles every frame: setting each place to the tile it holds and
// stitching edges that agree already change nothing, and the probes' memory stays.
TEST(GlobeGround, AFrameThatChangesNoGridKeepsTheProbesMemory) {
    FlatBlock b;
    const int c = FlatBlock::kColumn + 1, r = FlatBlock::kRow + 1;
    const int i = ((c - b.globe.originDetailColumn) & 16383) / 32, j = (r - b.globe.originDetailRow) / 32;
    CGroundGrid* super = b.globe.child(i, j)->child((c & 31) / 4, (r & 31) / 4);
    ASSERT_NE(super, nullptr);
    const SPosition at = FlatBlock::corner(c + 0.4, r + 0.3, 0);
    for (int frame = 0; frame < 4; ++frame) b.globe.refresh();  // the edges settle
    probeAt(b.globe, at, b.globe.groundAltitudeAt(at));
    ASSERT_TRUE(b.globe.remembersVerticalWalkAt(at));
    const float held = static_cast<float>(super->vertexAltitude(c & 3, r & 3));
    super->storeVertexAltitude(c & 3, r & 3, held);
    b.globe.refresh();
    EXPECT_TRUE(b.globe.remembersVerticalWalkAt(at));
    super->storeVertexAltitude(c & 3, r & 3, held + 1.0f);
    EXPECT_FALSE(b.globe.remembersVerticalWalkAt(at));
}

// A change made after a probe is met by the next probe at the same place.
TEST(GlobeGround, AProbeAfterAnEditMeetsTheEditedGround) {
    FlatBlock b;
    const int c = FlatBlock::kColumn + 2, r = FlatBlock::kRow + 2;
    const SPosition at = FlatBlock::corner(c, r, 0);  // a vertex: every tile around it
    for (const float altitude : {0.0f, 120.0f, -40.0f}) {
        b.raise(c, r, altitude);
        const SProbeAnswer a = probeAt(b.globe, at, altitude);
        ASSERT_TRUE(a.answer) << altitude;
        EXPECT_NEAR(a.hit.position.altitude, altitude, 1e-6);
    }
}

TEST(GlobeGround, PickingSearchesAtLeastAHundredFeet) {
    FlatBlock b;
    const int c = FlatBlock::kColumn + 2, r = FlatBlock::kRow + 2;
    for (int dc = -1; dc <= 1; ++dc) b.raise(c + dc, r + 1, 400.0f);  // a slope up to the north
    // Looking north through the middle of a square screen.
    CMini3D::setViewport(0, 0, 99, 99);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {};
    CMini3D::setViewRotation(identity, angles);
    // The ray climbs 1 in 99 (the pixel above the centre); the ground 400 ft over a cell.
    const double rowFeet = subtractPosition(FlatBlock::corner(c, r + 1, 0), FlatBlock::corner(c, r, 0)).z;
    const double closing = 400.0 / rowFeet - 1.0 / 99;
    struct Case {
        double aboveGround;
        float distance;
        bool hit;
    } const cases[] = {{75 * closing, 50, true},
                       {75 * closing, 100, true},
                       {300 * closing, 50, false},
                       {300 * closing, 1000, true}};  // hits 75 and 300 ft ahead
    for (const Case& k : cases) {
        SPosition eye = FlatBlock::corner(c + 0.5, r + 0.1, 0);
        eye.altitude = b.globe.groundAltitudeAt(eye) + k.aboveGround;
        b.globe.eyePosition = eye;
        SPosition picked;
        EXPECT_EQ(b.globe.pickGround(49, 49, k.distance, picked), k.hit) << k.aboveGround << " " << k.distance;
        if (!k.hit) continue;
        EXPECT_GT(picked.latitude, eye.latitude);
        EXPECT_NEAR(picked.altitude, b.globe.groundAltitudeAt(picked), 0.01);
        EXPECT_NEAR(picked.altitude, eye.altitude, 0.05 * greatCircleDistance(eye, picked) + 0.01);
    }
    CMini3D::resetState();
}

TEST(GlobeGround, EditorCellsAndNearMeshesOnlyInTheBlock) {
    FlatBlock b;
    const int c = FlatBlock::kColumn, r = FlatBlock::kRow;
    CSuperTile* super = static_cast<CHalfGlobeTile*>(b.globe.child(((c - b.globe.originDetailColumn) & 16383) / 32,
                                                                   (r - b.globe.originDetailRow) / 32))
                            ->superTile((c & 31) / 4, (r & 31) / 4);
    EXPECT_EQ(b.globe.nearMeshAt(c, r), &super->nearMeshes[4 * (c & 3) + (r & 3)]);
    EXPECT_EQ(b.globe.nearMeshAt(c + 2000, r), nullptr);
    super->setTextureName("rock.raw", c & 3, r & 3, 2);
    StringSB name;
    b.globe.getCellTextureName(c / 64, r / 64, c & 63, r & 63, name);
    EXPECT_STREQ(name.text(), "rock.raw");
    ScopedFatalCatcher catcher;
    try {
        b.globe.getCellTextureName(c / 64 + 30, r / 64, 0, 0, name);
        ADD_FAILURE() << "no fatal report";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Cannot modify terrain that is not loaded!");
    }
}

TEST(WorldTiles, TheSchemeAndAtMostAHundredTiles) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    readWorldTiles();
    EXPECT_EQ(worldTileCount, 0);

    std::string text = "<bgno>\n<schm>\n   v<<1>>.raw\n";
    for (int i = 0; i < 102; ++i)
        text += "<tile>\n<bgno>\n<pixl>\n" + std::to_string(i) + "\n<txti>\n7\n<tilc>\n3\n<endo>\n";
    text += "<endo>\n";
    folder.write("data/GenTiles.txt", text);
    readWorldTiles();
    EXPECT_EQ(worldTileCount, 100);
    EXPECT_EQ(worldTileTable[99].pixelValue, 99);
    EXPECT_EQ(worldTileTable[0].textureIndex, 7);
    EXPECT_STREQ(textureNameScheme, "v<<1>>.raw");
    worldTileCount = 0;
}

}  // namespace
