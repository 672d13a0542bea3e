// The super tiles' far and near meshes, their stitching, ageing and vertex preparation.
#include "core/terrain/terrainmesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/terrain/globe.h"
#include "core/terrain/halftile.h"
#include "core/terrain/terrainworld.h"
#include "core/terrain/testing/raster_files.h"
#include "support/testing/scoped_seam.h"

namespace {

// A super tile of 4 x 4 cells of 100 arc-seconds in a half tile of its own; children of
// 8 x 8 where a test puts them.
struct SuperBlock {
    CHalfGlobeTile half;
    CSuperTile* super = new CSuperTile;
    SuperBlock() {
        half.setDimension(8);
        super->setDimension(4);
        super->parentGrid = &half;
        half.setChild(2, 2, super);
    }
    CGroundGrid* addChild(int c, int r, int level) {
        auto* g = new CGroundGrid;
        g->setDimension(8);
        g->parentGrid = super;
        g->setLevelOfDetail(level);
        super->setChild(c, r, g);
        return g;
    }
    void place() { super->setCorners(makePosition(36000, 7200, 0), makePosition(36400, 7600, 0)); }
};

std::vector<int> meshTriangle(const STriangleList& list, int t) {
    return {list.indices[3 * t], list.indices[3 * t + 1], list.indices[3 * t + 2]};
}

double meshWinding(const STriangleList& list, int t) {
    const SListPlace& a = list.places[list.indices[3 * t]];
    const SListPlace& b = list.places[list.indices[3 * t + 1]];
    const SListPlace& c = list.places[list.indices[3 * t + 2]];
    return (b.longitude - a.longitude) * (c.latitude - a.latitude) -
           (c.longitude - a.longitude) * (b.latitude - a.latitude);
}

TEST(TerrainMesh, WithoutChildrenTwoTrianglesACellOnAlternatingDiagonals) {
    SuperBlock b;
    b.place();
    b.super->buildFarMesh();
    const STriangleList& far = b.super->farMesh;
    ASSERT_EQ(far.vertexCount, 25);
    ASSERT_EQ(far.triangleCount, 32);
    EXPECT_EQ(meshTriangle(far, 0), (std::vector<int>{0, 5, 6}));  // cell (0, 0)
    EXPECT_EQ(meshTriangle(far, 1), (std::vector<int>{0, 6, 1}));
    EXPECT_EQ(meshTriangle(far, 2), (std::vector<int>{1, 6, 2}));  // cell (1, 0)
    EXPECT_EQ(meshTriangle(far, 3), (std::vector<int>{6, 7, 2}));
    for (int t = 0; t < 32; ++t) EXPECT_LT(meshWinding(far, t), 0.0) << t;
    STriangleList* near = b.super->cellMesh(1, 2, 0.0f);
    ASSERT_EQ(near->vertexCount, 4);
    EXPECT_EQ(near->triangleCount, 2);
    EXPECT_EQ(near->tags[2], 80);
}

TEST(TerrainMesh, CellsStitchToTheLevelTheirNeighboursAreDrawnAt) {
    struct Case {
        int level;  // of the east neighbour's child
        int vertices, triangles;
    } const cases[] = {{8, 12, 11}, {4, 8, 7}, {2, 6, 5}, {1, 5, 4}};
    for (const Case& c : cases) {
        SuperBlock b;
        CGroundGrid* east = b.addChild(2, 1, c.level);
        b.place();
        STriangleList* mesh = b.super->cellMesh(1, 1, 0.0f);
        SCOPED_TRACE(c.level);
        ASSERT_EQ(mesh->vertexCount, c.vertices);
        ASSERT_EQ(mesh->triangleCount, c.triangles);
        for (int t = 0; t < mesh->triangleCount; ++t) EXPECT_LT(meshWinding(*mesh, t), 0.0) << t;
        // The east side's vertices are the neighbour's west column, tagged on this cell's lattice.
        for (int i = 5; i < mesh->vertexCount; ++i) {
            const int tag = mesh->tags[i];
            EXPECT_EQ(tag % 9, 8);
            SPosition p;
            east->getVertexPosition(0, tag / 9, p);
            EXPECT_EQ(mesh->places[i].latitude, p.latitude);
            EXPECT_EQ(mesh->places[i].longitude, p.longitude.value);
        }
    }
}

TEST(TerrainMesh, ACellWithADetailedChildDrawsItsChildsTriangles) {
    SuperBlock b;
    CGroundGrid* own = b.addChild(1, 1, 4);
    b.place();
    EXPECT_EQ(b.super->cellMesh(1, 1, 0.0f), &own->triangles);
    EXPECT_EQ(own->triangles.vertexCount, 25);
    // The far mesh takes the child's triangles at its level after the tile's own vertices.
    b.super->buildFarMesh();
    // Its four neighbours fan a side to its quarter points (a centre and three vertices, seven
    // triangles each); the eleven other cells keep two triangles.
    EXPECT_EQ(b.super->farMesh.vertexCount, 25 + 25 + 4 * 4);
    EXPECT_EQ(b.super->farMesh.triangleCount, 32 + 4 * 7 + 11 * 2);
}

TEST(TerrainMesh, MeshesAgeOutAfterFiveSeconds) {
    SuperBlock b;
    b.place();
    STriangleList& far = b.super->updateFarMesh(0.0f);
    far.tags[0] = 1234;  // a mark a rebuild overwrites
    STriangleList* near = b.super->cellMesh(0, 0, 0.0f);
    near->tags[0] = 1234;
    for (int frame = 0; frame < 299; ++frame) {
        b.super->updateFarMesh(1.0f / 60);
        b.super->cellMesh(0, 0, 1.0f / 60);
    }
    EXPECT_EQ(far.tags[0], 1234);
    EXPECT_EQ(near->tags[0], 1234);
    for (int frame = 0; frame < 2; ++frame) {
        b.super->updateFarMesh(1.0f / 60);
        b.super->cellMesh(0, 0, 1.0f / 60);
    }
    EXPECT_EQ(far.tags[0], -1);
    EXPECT_EQ(near->tags[0], 0);
    EXPECT_EQ(far.triangleCount, 32);
    // The rebuild starts the age anywhere in the first second; the last frame may come after it.
    EXPECT_GE(b.super->farMeshAge, 0.0f);
    EXPECT_LE(b.super->farMeshAge, 1.0f + 1.0f / 60);
}

TEST(TerrainMesh, ALevelChangeEmptiesTheTileAndItsNeighbours) {
    rastertesting::clearDataFolder();
    CGlobe g;
    CGlobe* previous = globe;
    globe = &g;
    {
        SuperBlock b;
        auto* west = new CSuperTile;
        west->setDimension(4);
        west->parentGrid = &b.half;
        b.half.setChild(1, 2, west);
        CGroundGrid* child = b.addChild(1, 1, 8);
        b.place();
        g.eyePosition = makePosition(36150, 7350, 0);
        EXPECT_FALSE(b.super->rebuildIfChanged());
        b.super->buildFarMesh();
        west->farMesh.addTriangle(0, 0, 0);
        g.eyePosition = makePosition(36150 + 1000, 7350, 0);  // about 100,000 ft north
        EXPECT_TRUE(b.super->rebuildIfChanged());
        EXPECT_EQ(child->levelOfDetail(), 2);
        EXPECT_TRUE(b.super->farMesh.isEmpty());
        EXPECT_TRUE(west->farMesh.isEmpty());
    }
    globe = previous;
}

TEST(TerrainMesh, LayersTakeTheirTextureAndFadeFromTheLattice) {
    rastertesting::clearDataFolder();
    CGlobe g;
    CGlobe* previous = globe;
    globe = &g;
    SuperBlock b;
    b.place();
    STriangleList& mesh = *b.super->cellMesh(0, 0, 0.0f);
    const int density = waterTilingDensity;
    waterTilingDensity = 8;
    prepareWaterVertices(mesh);
    EXPECT_FLOAT_EQ(mesh.vertices[1].u - mesh.vertices[0].u, 64.0f);  // 64 repeats across the cell
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 1.0f - 8.0f / 128);
    waterTilingDensity = density;
    prepareHighDetailVertices(mesh);
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, 0.03125f + 0.1171875f * 8);
    // Between the medium fade start and its end less 2 miles, near and far are both partly seen.
    g.mediumDetailFadeStart = 52800;
    g.mediumDetailFadeEnd = 79200;
    SPosition corner;
    b.super->getVertexPosition(0, 0, corner);
    g.eyePosition = addVector(corner, SVector{0.0, 0.0, -60000.0});
    prepareNearVertices(mesh);
    for (int i = 0; i < mesh.vertexCount; ++i) {  // each vertex where the eye sees it
        const SPosition p = makePosition(mesh.places[i].latitude, mesh.places[i].longitude, mesh.places[i].altitude);
        const SVector d = subtractPosition(p, g.eyePosition);
        EXPECT_EQ(mesh.vertices[i].x, static_cast<float>(d.x));
        EXPECT_EQ(mesh.vertices[i].y, static_cast<float>(d.y));
        EXPECT_EQ(mesh.vertices[i].z, static_cast<float>(d.z));
    }
    const std::uint32_t nearAlpha = mesh.vertices[0].diffuse >> 24;
    prepareFarVertices(mesh);
    const std::uint32_t farAlpha = mesh.vertices[0].diffuse >> 24;
    EXPECT_GT(nearAlpha, 0u);
    EXPECT_LT(nearAlpha, 255u);
    EXPECT_GT(farAlpha, 0u);
    EXPECT_LT(farAlpha, 255u);
    EXPECT_NEAR(nearAlpha, 255 * (1 - (60000 - 52800) / 26400.0), 1.5);
    EXPECT_NEAR(farAlpha, 255 * ((60000 - 42240) / 26400.0), 1.5);
    prepareNightVertices(mesh);
    EXPECT_EQ(mesh.vertices[0].diffuse & 0xFFFFFFu, 0xFFFFFFu);
    globe = previous;
}

TEST(TerrainMesh, TheLengthRampComesFromAbove) {
    EXPECT_NEAR(terrainLengthRamp(3, 4, 0, 10), 0.5f, 1e-6f);  // exact until set
    class CSumRamp : public CTerrainWorld {
    public:
        float lengthRamp(float x, float y, float, float) override { return x + y; }
    } world;
    const ScopedSeam<CTerrainWorld> seam(setTerrainWorld, &world);
    EXPECT_EQ(terrainLengthRamp(3, 4, 0, 10), 7.0f);
}

}  // namespace
