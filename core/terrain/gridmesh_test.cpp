// Levels of detail of a ground grid and the triangle lists it builds, stitched to finer
// neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/groundgrid.h"
#include "core/terrain/halftile.h"
#include "core/terrain/testing/raster_files.h"

namespace {

// A super tile of 4 x 4 cells of 100 arc-seconds, with 8 x 8 children in the middle cell (1, 1)
// and its four neighbours.
struct CellBlock {
    CSuperTile super;
    CellBlock() {
        super.setDimension(4);
        // Column and row of the centre, then of its east, west, north and south cells, the same
        // order levels() takes.
        for (const auto& [c, r] : {std::pair{1, 1}, {2, 1}, {0, 1}, {1, 2}, {1, 0}}) {
            auto* g = new CGroundGrid;
            g->setDimension(8);
            g->parentGrid = &super;
            super.setChild(c, r, g);
        }
        // The centre cell spans latitudes 100 to 200 and longitudes 7300 to 7400, so each of its 8
        // x 8 tiles is 12.5 arc-seconds a side.
        super.setCorners(makePosition(0, 7200, 0), makePosition(400, 7600, 0));
        centre().setTextureCoordinates(0, 1, 1, 0);
    }
    CGroundGrid& centre() { return *super.child(1, 1); }
    // Sets the neighbours only; each test gives the centre's level itself, to buildTriangles or
    // through setLevelOfDetail.
    void levels(int east, int west, int north, int south) {
        super.child(2, 1)->setLevelOfDetail(east);
        super.child(0, 1)->setLevelOfDetail(west);
        super.child(1, 2)->setLevelOfDetail(north);
        super.child(1, 0)->setLevelOfDetail(south);
    }
};

std::vector<int> triangle(const STriangleList& list, int t) {
    return {list.indices[3 * t], list.indices[3 * t + 1], list.indices[3 * t + 2]};
}

// Twice the signed area in the east-north plane: negative for clockwise seen from above.
double winding(const STriangleList& list, int t) {
    // Longitude serves as x and latitude as y: (0, 0), (0, 1), (1, 1) gives 0 * 1 - 1 * 1 = -1,
    // clockwise. Working from the places keeps the check independent of the vertex offsets.
    const SListPlace& a = list.places[list.indices[3 * t]];
    const SListPlace& b = list.places[list.indices[3 * t + 1]];
    const SListPlace& c = list.places[list.indices[3 * t + 2]];
    return (b.longitude - a.longitude) * (c.latitude - a.latitude) -
           (c.longitude - a.longitude) * (b.latitude - a.latitude);
}

TEST(GridLevels, FullLevelIsTheCheckerboardOfAllVertices) {
    CellBlock b;
    b.levels(8, 8, 0, 0);
    b.centre().setLevelOfDetail(8);
    b.centre().prepareTriangles(1, 1);
    const STriangleList& list = b.centre().triangles;
    ASSERT_EQ(list.vertexCount, 81);
    ASSERT_EQ(list.triangleCount, 128);
    // In a grid of 8 the identifier 9 * row + column equals the list index.
    for (int i = 0; i < 81; ++i) EXPECT_EQ(list.tags[i], i);
    EXPECT_EQ(triangle(list, 0), (std::vector<int>{0, 9, 10}));  // tile (0, 0): south-west to north-east
    EXPECT_EQ(triangle(list, 1), (std::vector<int>{0, 10, 1}));
    EXPECT_EQ(triangle(list, 2), (std::vector<int>{1, 10, 2}));  // tile (1, 0): the other diagonal
    EXPECT_EQ(triangle(list, 3), (std::vector<int>{10, 11, 2}));
    for (int t = 0; t < 128; ++t) EXPECT_LT(winding(list, t), 0.0) << t;
}

TEST(GridLevels, CoarseLevelsStitchToFinerNeighbours) {
    struct Case {
        // Level 2 starts from 9 vertices and 8 triangles, level 4 from 25 and 32. A level-8 edge
        // adds 6 and 6 to level 2 (15, 14) but 4 and 4 to level 4 (29, 36); a level-4 edge adds 2
        // and 2 to level 2 (11, 10).
        int level, east, west, north, south;
        int vertices, triangles;
    } const cases[] = {
        {2, 8, 2, 2, 2, 15, 14},   {2, 4, 2, 1, 2, 11, 10}, {2, 8, 8, 8, 8, 33, 32}, {4, 8, 8, 8, 8, 41, 48},
        {4, 2, 2, 2, 2, 25, 32},   {4, 8, 4, 4, 4, 29, 36}, {2, 0, 0, 0, 0, 9, 8},   {1, 8, 8, 8, 8, 4, 0},
        {16, 8, 8, 8, 8, 81, 128},  // finer than the grid: drawn whole (it looped for ever)
    };
    for (const Case& c : cases) {
        CellBlock b;
        b.levels(c.east, c.west, c.north, c.south);
        STriangleList list;
        b.centre().buildTriangles(1, 1, c.level, list);
        SCOPED_TRACE(testing::Message() << "level " << c.level << " east " << c.east);
        ASSERT_EQ(list.vertexCount, c.vertices);
        ASSERT_EQ(list.triangleCount, c.triangles);
        std::set<int> used;
        for (int t = 0; t < list.triangleCount; ++t) {
            EXPECT_LT(winding(list, t), 0.0) << t;
            for (int v : triangle(list, t)) used.insert(v);
        }
        if (c.triangles) {
            EXPECT_EQ(static_cast<int>(used.size()), c.vertices);  // no vertex left out
        }
    }
}

TEST(GridLevels, StitchVerticesAreTheNeighboursOwnOnTheSharedEdge) {
    CellBlock b;
    b.levels(8, 2, 2, 2);
    CGroundGrid& east = *b.super.child(2, 1);
    STriangleList list;
    b.centre().buildTriangles(1, 1, 2, list);
    ASSERT_EQ(list.vertexCount, 15);
    // The order in which the stitch adds them, north to south, after the grid's own nine vertices.
    // Divided by 9 they give the row: 71 / 9 = 7.
    const int ids[6] = {71, 62, 53, 35, 26, 17};
    for (int k = 0; k < 6; ++k) {
        const int i = 9 + k;
        EXPECT_EQ(list.tags[i], ids[k]);
        SPosition p;
        // The neighbour's column 0 is the shared edge. The stitch copies its positions instead of
        // computing them, so exact equality can be asked for.
        east.getVertexPosition(0, ids[k] / 9, p);
        EXPECT_EQ(list.places[i].latitude, p.latitude);
        EXPECT_EQ(list.places[i].longitude, p.longitude.value);
        // Its texture place lies on this grid's east edge, in step with its height.
        EXPECT_NEAR(list.vertices[i].u, 1.0f, 1e-6);
        EXPECT_NEAR(list.vertices[i].v, (ids[k] / 9) / 8.0f, 1e-6);
    }
}

TEST(GridLevels, DistanceChoosesTheLevelAndAChangeEmptiesTheTriangles) {
    rastertesting::clearDataFolder();
    CGlobe g;
    CGlobe* previous = globe;
    // chooseLevelOfDetail reads this global, so a local globe stands in until the end of the test.
    // Only EXPECT checks come between, and as they do not leave the function, the line that puts
    // the old one back is reached.
    globe = &g;
    CellBlock b;
    CGroundGrid& grid = b.centre();
    SPosition a, z;
    grid.getVertexPosition(0, 0, a);
    grid.getVertexPosition(0, 7, z);
    // The point chooseLevelOfDetail measures from: with n_ 8 its second vertex is index 63 = 7 * 9
    // + 0, column 0 of row 7. The eye is then placed the given feet to the north of it.
    const SPosition reference = makePosition(0.5 * (a.latitude + z.latitude), a.longitude.value, 0);
    struct Case {
        double feet;
        int level;
    } const cases[] = {{1000, 8}, {60000, 4}, {90000, 2}, {50000, 8}, {110000, 1}};
    for (const Case& c : cases) {
        // Filled first, so that a change of level has something to empty; the flag covers a level
        // that builds no triangles.
        grid.prepareTriangles(1, 1);
        const bool filled = grid.triangles.triangleCount > 0;
        g.eyePosition = addVector(reference, SVector{0.0, 0.0, c.feet});
        const int before = grid.levelOfDetail();
        EXPECT_EQ(grid.chooseLevelOfDetail(), before != c.level) << c.feet;
        EXPECT_EQ(grid.levelOfDetail(), c.level) << c.feet;
        if (before != c.level && filled) {
            EXPECT_EQ(grid.triangles.triangleCount, 0);
        }
    }
    // Level 1 keeps its four corners and builds again on every call.
    grid.prepareTriangles(1, 1);
    grid.prepareTriangles(1, 1);
    EXPECT_EQ(grid.triangles.vertexCount, 4);
    EXPECT_EQ(grid.triangles.triangleCount, 0);
    globe = previous;
}

// Every byte the builds leave in the list, over all levels and mixes of neighbour levels, one
// list reused throughout (slots keep what earlier builds left): a rework of the builders must
// keep these sums.
TEST(GridLevels, BuildsKeepTheirExactContents) {
    CellBlock b;
    const int cells[5][2] = {{1, 1}, {2, 1}, {0, 1}, {1, 2}, {1, 0}};
    for (int k = 0; k < 5; ++k) {
        CGroundGrid& g = *b.super.child(cells[k][0], cells[k][1]);
        for (int r = 0; r <= 8; ++r)
            for (int c = 0; c <= 8; ++c)
                g.storeVertexAltitude(c, r, static_cast<float>(100 * k + 7 * r + 3 * c + (r * c) % 5));
        g.setTextureCoordinates(0.1f * k, 1.0f - 0.05f * k, 0.9f + 0.02f * k, 0.03f * k);
        g.computeVertexOffsets(makePosition(150, 7350, 20 * k));
    }
    // Hashes the used part of each array as raw bytes, so one changed bit, another order or
    // another struct layout gives a different sum. Slots past the counts stay out.
    const auto hashBuild = [](std::uint64_t h, const STriangleList& list) {
        const auto mix = [&h](const void* data, std::size_t bytes) {
            const auto* p = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
        };
        mix(&list.vertexCount, sizeof list.vertexCount);
        mix(&list.triangleCount, sizeof list.triangleCount);
        mix(list.vertices.data(), sizeof(SLitVertex) * list.vertexCount);
        mix(list.places.data(), sizeof(SListPlace) * list.vertexCount);
        mix(list.tags.data(), sizeof(std::int32_t) * list.vertexCount);
        mix(list.indices.data(), sizeof(std::uint16_t) * 3 * list.triangleCount);
        return h;
    };
    const int levels[5] = {0, 1, 2, 4, 8};
    struct Case {
        int level;
        std::uint64_t sum;
    } const cases[] = {{8, 18150068571838280509ull},
                       {4, 342389043423035961ull},
                       {2, 13584302494874424472ull},
                       {1, 15651739537340637424ull}};
    STriangleList shared;
    // Chained through all the levels, while h starts afresh for each, so the order of the cases
    // counts.
    std::uint64_t prepared = 14695981039346656037ull;
    for (const Case& c : cases) {
        std::uint64_t h = 14695981039346656037ull;
        for (int m = 0; m < 625; ++m) {
            // The digits of m in base 5 choose the levels: m = 7 gives levels[2] = 2 to the east,
            // levels[1] = 1 to the west and levels[0] = 0 to the north and south.
            b.levels(levels[m % 5], levels[m / 5 % 5], levels[m / 25 % 5], levels[m / 125]);
            b.centre().buildTriangles(1, 1, c.level, shared);
            h = hashBuild(h, shared);
            b.centre().setLevelOfDetail(c.level);
            // prepareTriangles returns early on a filled list, so the list is emptied before each
            // build, even when the level stays the same.
            b.centre().invalidateTriangles();
            b.centre().prepareTriangles(1, 1);
            prepared = hashBuild(prepared, b.centre().triangles);
        }
        EXPECT_EQ(h, c.sum) << "level " << c.level;
    }
    EXPECT_EQ(prepared, 14644671347045210589ull);
}

// A grid sloping from 100 ft in the west to 900 ft in the east, its offsets from 500 ft,
// cut at layers.
TEST(GridLayer, TheLayerKeepsTheTerrainOnTheEyesSide) {
    CellBlock b;
    CGroundGrid& grid = b.centre();
    for (int r = 0; r <= 8; ++r)
        for (int c = 0; c <= 8; ++c) grid.storeVertexAltitude(c, r, static_cast<float>(100 + 100 * c));
    // clipToLayer compares the layer with this range, so it must follow the stored altitudes, here
    // 100 to 900.
    grid.updateAltitudeRange();
    grid.computeVertexOffsets(makePosition(150, 7350, 500));
    struct Case {
        bool on;
        double layer, eye;
        // A layer at 950 is over the highest ground and one at 50 under the lowest; 900 equals the
        // highest and is still clipped. In the third case the eye is at the layer itself and
        // counts as under it.
        int kept;  // 1 under the layer, -1 over it, 0 the whole list, 2 nothing
    } const cases[] = {
        {false, 450, 300, 0}, {true, 450, 300, 1}, {true, 450, 450, 1},   {true, 450, 5000, -1},
        {true, 950, 5000, 2}, {true, 50, 5000, 0}, {true, 900, 5000, -1},
    };
    for (const Case& c : cases) {
        STriangleList list;
        grid.buildTriangles(1, 1, 8, list);
        grid.clipToLayer(list, c.on, c.layer, c.eye);
        SCOPED_TRACE(testing::Message() << c.on << " layer " << c.layer << " eye " << c.eye);
        if (c.kept == 0) {
            EXPECT_EQ(list.triangleCount, 128);
            EXPECT_EQ(list.hasClipPlane, 0);
            continue;
        }
        if (c.kept == 2) {
            EXPECT_EQ(list.vertexCount, 0);
            EXPECT_EQ(list.triangleCount, 0);
            continue;
        }
        EXPECT_GT(list.triangleCount, 0);
        // The layer in the vertices' own heights: 450 becomes -50. The tolerance below allows for
        // float rounding where triangles are cut.
        const float plane = static_cast<float>(c.layer - 500);
        for (int i = 0; i < list.vertexCount; ++i)
            if (c.kept > 0) {
                EXPECT_LE(list.vertices[i].y, plane + 1e-3f) << i;
            } else {
                EXPECT_GE(list.vertices[i].y, plane - 1e-3f) << i;
            }
    }
}

TEST(GridNeighbours, FoundThroughTheCommonAncestor) {
    CGroundGrid root;
    root.setDimension(2);
    // Indexed by the super tile's column and row, then the cell's. Over the whole root a cell
    // stands at column 4 * sc + c and row 4 * sr + r, in a field of 8 x 8.
    CGroundGrid* cells[2][2][4][4] = {};
    for (int sr = 0; sr < 2; ++sr)
        for (int sc = 0; sc < 2; ++sc) {
            auto* s = new CGroundGrid;
            s->setDimension(4);
            s->parentGrid = &root;
            root.setChild(sc, sr, s);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    auto* g = new CGroundGrid;
                    g->setDimension(1);
                    g->parentGrid = s;
                    s->setChild(c, r, g);
                    cells[sc][sr][c][r] = g;
                }
        }
    // Column 3 + 1 = 4 carries over into the next super tile as its column 0.
    EXPECT_EQ(cells[0][0][3][1]->getNeighbourGrid(1, 0), cells[1][0][0][1]);
    EXPECT_EQ(cells[0][0][2][3]->getNeighbourGrid(0, 1), cells[0][1][2][0]);
    EXPECT_EQ(cells[1][1][0][0]->getNeighbourGrid(-1, -1), cells[0][0][3][3]);
    EXPECT_EQ(cells[1][1][1][1]->getNeighbourGrid(1, 1), cells[1][1][2][2]);
    EXPECT_EQ(cells[0][0][0][2]->getNeighbourGrid(-1, 0), nullptr);  // off the root
    EXPECT_EQ(cells[1][0][3][0]->getNeighbourGrid(1, 0), nullptr);
}

}  // namespace
