// The super tiles' meshes: a far mesh of the whole tile and a near mesh per cell, each cell
// stitched to its neighbours' finer children; aged and rebuilt; and their vertices prepared
// for each drawing layer.
#include "core/terrain/terrainmesh.h"

#include <cmath>

#include "core/math/units.h"
#include "core/math/units_distance.h"
#include "core/terrain/globe.h"
#include "core/terrain/halftile.h"
#include "core/terrain/terrainworld.h"
#include "engine/mini3d.h"
#include "platform/random.h"

int waterTilingDensity = 8;
int waterTransparency = 64;

namespace {

// In seconds, against ages summed from frame times; the tests use >, so a mesh of exactly this age
// is still kept.
constexpr float kMeshLifetime = 5.0f;


SListPlace meshPlaceOf(const SPosition& p) { return {p.latitude, p.longitude.value, p.altitude}; }

// One side of a cell, walked from corner a to corner b (so the triangles from the centre wind
// clockwise): its edge vertices k = 1..7 in that order, their lattice tags and where they sit
// on the neighbour's grid.
enum Side { kSouth, kNorth, kEast, kWest };

// A tag is 9 * row + column on the cell's lattice, which prepareLayer splits again with % 9 and /
// 9: east with k = 3 gives 35, so column 8, row 3.
int sideTag(Side side, int k) {
    switch (side) {
        case kSouth:
            return k;
        case kNorth:
            return 72 + k;
        case kEast:
            return 9 * k + 8;
        default:
            return 9 * k;
    }
}

SListPlace sideVertex(Side side, const CGroundGrid& neighbour, int k) {
    const int n = neighbour.dimension();
    // k counts eighths of the side and is scaled to the neighbour's own grid: k = 6 is vertex 6 of
    // 8, or vertex 3 when n is 4.
    const int along = k * n / 8;
    SPosition p;
    // The shared side is the opposite one on the neighbour, so a southern neighbour gives its top
    // row n and a northern one its row 0. Using its own vertices keeps the two surfaces joined
    // without cracks.
    switch (side) {
        case kSouth:
            neighbour.getVertexPosition(along, n, p);
            break;
        case kNorth:
            neighbour.getVertexPosition(along, 0, p);
            break;
        case kEast:
            neighbour.getVertexPosition(0, along, p);
            break;
        default:
            neighbour.getVertexPosition(n, along, p);
            break;
    }
    return meshPlaceOf(p);
}

// The finest stitch a level allows: 8, 4, 2, or 1 for a single triangle.
int stitchLevel(const CGroundGrid* neighbour) {
    if (!neighbour) return 1;
    const int d = neighbour->levelOfDetail();
    // Rounding down to a power of two lets 8 / d divide evenly in stitchCell; level 6 stitches as
    // 4.
    return d >= 8 ? 8 : d >= 4 ? 4 : d >= 2 ? 2 : 1;
}

}  // namespace

float terrainLengthRamp(float x, float y, float near, float far) {
    return installedTerrainWorld ? installedTerrainWorld->lengthRamp(x, y, near, far)
                                 : exactLengthRamp(x, y, near, far);
}

// The corners are indices of vertices already in the mesh. A neighbour that is present at level 1
// still takes the path through the centre, with one triangle a side: 5 vertices and 4 triangles
// instead of 4 and 2.
void CSuperTile::stitchCell(int column, int row, const CGroundGrid* north, const CGroundGrid* south,
                            const CGroundGrid* east, const CGroundGrid* west, int sw, int se, int nw, int ne,
                            STriangleList& mesh) {
    if (!north && !south && !east && !west) {
        // Cells that share a side differ in parity and so take opposite diagonals: (0, 0) is cut
        // from sw to ne, (1, 0) from nw to se.
        if (((column ^ row) & 1) == 0) {
            mesh.addTriangle(sw, nw, ne);
            mesh.addTriangle(sw, ne, se);
        } else {
            mesh.addTriangle(sw, nw, se);
            mesh.addTriangle(nw, ne, se);
        }
        return;
    }
    // With a centre vertex each side can be divided on its own. A side split in d adds d triangles
    // and d - 1 vertices, so one neighbour at level 8 makes 12 vertices and 11 triangles.
    const int centre = mesh.addCentreVertex(sw, ne);
    struct SideWalk {
        Side side;
        const CGroundGrid* neighbour;
        int from, to;
        bool descending;  // k runs 7..1 from `from` to `to`
    } const sides[4] = {{kSouth, south, se, sw, true},
                        {kNorth, north, nw, ne, false},
                        {kEast, east, ne, se, true},
                        {kWest, west, sw, nw, false}};
    for (const SideWalk& s : sides) {
        const int d = stitchLevel(s.neighbour);
        if (d == 1) {
            mesh.addTriangle(centre, s.from, s.to);
            continue;
        }
        const int step = 8 / d;
        int at[9];
        at[0] = s.from;
        at[d] = s.to;
        for (int i = 1; i < d; ++i) {
            // For d = 4 the step is 2, and k runs 6, 4, 2 on the south and east sides but 2, 4, 6
            // on the others, which keeps the winding clockwise all round.
            const int k = s.descending ? 8 - i * step : i * step;
            at[i] = mesh.addVertexWithId(sideVertex(s.side, *s.neighbour, k), sideTag(s.side, k));
        }
        if (d == 2)
            mesh.addSplitPair(centre, at[0], at[1], at[2]);
        else if (d == 4)
            mesh.addFan(centre, at[0], at[1], at[2], at[3], at[4]);
        else
            mesh.addFanOf8(centre, at);
    }
}

void CSuperTile::buildCellMesh(int column, int row, const SPosition& southWest, const SPosition& southEast,
                               const SPosition& northEast, const SPosition& northWest, STriangleList& mesh) {
    const int sw = mesh.addVertexWithId(meshPlaceOf(southWest), 0);
    const int se = mesh.addVertexWithId(meshPlaceOf(southEast), 8);
    const int ne = mesh.addVertexWithId(meshPlaceOf(northEast), 80);
    const int nw = mesh.addVertexWithId(meshPlaceOf(northWest), 72);
    stitchCell(column, row, neighbourCell(column, row + 1), neighbourCell(column, row - 1),
               neighbourCell(column + 1, row), neighbourCell(column - 1, row), sw, se, nw, ne, mesh);
}

// The corner indices hold only in a mesh that begins with the tile's own 5 x 5 vertices, row by
// row: cell (1, 2) has sw 11, se 12, nw 16 and ne 17.
void CSuperTile::addCellTriangles(int column, int row, STriangleList& mesh) {
    const int sw = column + 5 * row;
    stitchCell(column, row, neighbourCell(column, row + 1), neighbourCell(column, row - 1),
               neighbourCell(column + 1, row), neighbourCell(column - 1, row), sw, sw + 1, sw + 5, sw + 6, mesh);
}

// A child drawn finer than level 1 supplies its own triangles; otherwise the cell's cached mesh is
// aged and, if empty, rebuilt. The result points into the tile or the child, so it must not be
// freed or outlive them.
STriangleList* CSuperTile::cellMesh(int column, int row, float frameSeconds) {
    if (CGroundGrid* detail = child(column, row); detail && detail->levelOfDetail() > 1) {
        detail->prepareTriangles(column, row);
        return &detail->triangles;
    }
    const int k = 4 * column + row;
    STriangleList& mesh = nearMeshes[k];
    // The age grows with each call, so a cell asked for twice in a frame would age twice as fast.
    nearMeshAges[k] += frameSeconds;
    // Clearing is what triggers the rebuild below, which a mesh emptied by a level change goes
    // through as well.
    if (nearMeshAges[k] > kMeshLifetime) mesh.clear();
    if (mesh.isEmpty()) {
        if (mesh.vertices.empty() && mesh.vertexRoom == 0) mesh.init(5, 2);
        mesh.reset();
        nearMeshAges[k] = 0.0f;
        buildCellMesh(
            column, row, vertexPositions_[vertexIndex(column, row)], vertexPositions_[vertexIndex(column + 1, row)],
            vertexPositions_[vertexIndex(column + 1, row + 1)], vertexPositions_[vertexIndex(column, row + 1)], mesh);
    }
    return &mesh;
}

void CSuperTile::buildFarMesh() {
    // One scratch list serves all tiles and holds a single child's triangles at a time, so two far
    // meshes must not be built at once.
    static STriangleList scratch;
    if (scratch.vertexRoom == 0) scratch.init(100, 100);
    farMesh.reset();
    // The tile's own vertices go in first, because addCellTriangles computes its indices from that
    // order. Their places are stored since prepareLayer derives positions from them; the tag -1
    // stands for no lattice place.
    for (std::uint32_t i = 0; i < vertices_; ++i) {
        const int at = farMesh.addVertex(renderVertices_[i]);
        farMesh.places[at] = meshPlaceOf(vertexPositions_[i]);
        farMesh.tags[at] = -1;
    }
    for (int r = 0; r < n_; ++r)
        for (int c = 0; c < n_; ++c) {
            const CGroundGrid* detail = child(c, r);
            // The same test as in cellMesh, so both meshes agree on which cells their children
            // draw.
            if (detail && detail->levelOfDetail() > 1) {
                detail->buildTriangles(c, r, detail->levelOfDetail(), scratch);
                farMesh.append(scratch);
            } else {
                addCellTriangles(c, r, farMesh);
            }
        }
}

STriangleList& CSuperTile::updateFarMesh(float frameSeconds) {
    farMeshAge += frameSeconds;
    if (farMeshAge > kMeshLifetime) {
        // A random restart, so the tiles do not all rebuild in the same frame.
        farMeshAge = static_cast<float>(platform::nextRandom()) / platform::randMax;
        // This empties the mesh, so it has to come before the isEmpty test. With the age restarted
        // between 0 and 1, the next rebuild by age follows after 4 to 5 seconds.
        invalidateTrianglesRecursive();
    }
    if (farMesh.isEmpty()) buildFarMesh();
    return farMesh;
}

bool CSuperTile::rebuildIfChanged() {
    bool changed = false;
    // The loop does not stop at the first change, because chooseLevelOfDetail also sets the
    // child's level and each child needs its turn.
    for (CGroundGrid* g : childGrids_)
        if (g && g->chooseLevelOfDetail()) changed = true;
    if (!changed) return false;
    invalidateTriangles();
    static const int directions[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    // Neighbouring tiles stitch their border cells to this tile's children, so their meshes are
    // stale too. Diagonal tiles share no side and are left alone. The rebuilding itself waits
    // until the meshes are next asked for.
    for (const auto& d : directions)
        if (CGroundGrid* g = getNeighbourGrid(d[0], d[1])) g->invalidateTriangles();
    return true;
}

// ---- vertex preparation ----

namespace {

// kNear and kNight have the same fade and texture coordinates and differ only in their grey level.
enum Layer { kWater, kFar, kNear, kHighDetail, kNight };

// Rewrites every vertex from its stored place on each call, so one mesh can serve several layers
// in turn, but it must be drawn before it is prepared for the next.
bool prepareLayer(STriangleList& mesh, Layer layer) {
    SPosition eye;
    float fogStart = 0, fogEnd = 0, mediumStart = 0, mediumEnd = 0, highStart = 0, highEnd = 0;
    SVector eyeVector;
    if (globe) {
        copyPosition(eye, globe->eyePosition);
        fogStart = globe->fogStart;
        fogEnd = globe->fogEnd;
        mediumStart = globe->mediumDetailFadeStart;
        mediumEnd = globe->mediumDetailFadeEnd;
        highStart = globe->highDetailFadeStart;
        highEnd = globe->highDetailFadeEnd;
        eyeVector = globe->eyeVector;
    }
    // Night textures keep full brightness whatever the ambient light; for the rest, ambient light
    // 0.5 gives 127 in all three colour bytes.
    const std::uint32_t grey =
        layer == kNight ? 255u : static_cast<std::uint32_t>(static_cast<int>(255.0f * CMini3D::ambientLight)) & 0xFFu;
    const std::uint32_t colour = grey | grey << 8 | grey << 16;
    const float density = static_cast<float>(waterTilingDensity);
    // Starts with all bits set and is ANDed with each vertex's clip codes; a bit that survives
    // means the whole mesh lies outside the same clip plane.
    int shared = ~0;
    bool anyAlpha = false;
    // subtractPosition from the eye, its cosine taken once for the mesh (the same operations in
    // the same order, so the same values).
    const double eyeCos = std::cos(std::fabs(eye.latitude) * RADIANS_PER_ARCSEC);
    const CMini3D::SClipView view = CMini3D::clipView();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const SListPlace& place = mesh.places[i];
        SVector d;
        // Arc-seconds become feet, and the difference is taken before narrowing to float, so
        // vertices near the eye keep their precision.
        d.z = (place.latitude - eye.latitude) * FEET_PER_LATITUDE_DEGREE / 3600.0;
        d.x = wrapLongitude(place.longitude - eye.longitude.value) * FEET_PER_LONGITUDE_DEGREE / 3600.0 * eyeCos;
        d.y = place.altitude - eye.altitude;
        SLitVertex& v = mesh.vertices[i];
        v.x = static_cast<float>(d.x);
        v.y = static_cast<float>(d.y);
        v.z = static_cast<float>(d.z);
        shared &= view.codes(&v.x);
        // Fades go by horizontal distance alone; height does not count.
        const float dx = static_cast<float>(eyeVector.x) - v.x, dz = static_cast<float>(eyeVector.z) - v.z;
        float alpha;
        switch (layer) {
            case kWater:
                alpha =
                    terrainLengthRamp(dx, dz, fogStart, fogEnd) < 1.0f ? static_cast<float>(waterTransparency) : 255.0f;
                break;
            case kFar:
                // The far mesh fades in 10560 feet before the near one fades out, so they overlap.
                // With a fade from 52800 to 79200 and a distance of 60000, far alpha is 171 and
                // near alpha 185.
                alpha = 255.0f * terrainLengthRamp(dx, dz, mediumStart - 10560.0f, mediumEnd - 10560.0f);
                break;
            case kHighDetail:
                alpha = 255.0f * (1.0f - terrainLengthRamp(dx, dz, highStart, highEnd));
                break;
            default:
                alpha = 255.0f * (1.0f - terrainLengthRamp(dx, dz, mediumStart, mediumEnd));
                break;
        }
        const std::uint32_t a = static_cast<std::uint32_t>(static_cast<int>(alpha)) & 0xFFu;
        // Tested after truncation, so a mesh whose alphas all stay below 1 counts as invisible.
        anyAlpha = anyAlpha || a > 0;
        v.diffuse = a << 24 | colour;
        // The far mesh must skip this: its own vertices carry tag -1, which is no lattice
        // position.
        if (layer != kFar) {
            const int tag = mesh.tags[i];
            const float x = static_cast<float>(tag % 9), y = static_cast<float>(tag / 9);
            if (layer == kWater) {
                // x runs from 0 to 8, so density 8 repeats the texture 64 times across the cell.
                v.u = x * density + density / 128.0f;
                v.v = 1.0f - (y * density + density / 128.0f);
            } else if (layer == kHighDetail) {
                // Lattice 0 to 8 maps to 0.03125 to 0.96875, inset from the texture's border; the
                // near and night layers below use 0.0625 to 0.9375.
                v.u = 0.03125f + 0.1171875f * x;
                v.v = 1.0f - (0.03125f + 0.1171875f * y);
            } else {
                v.u = 0.0625f + 0.109375f * x;
                v.v = 1.0f - (0.0625f + 0.109375f * y);
            }
        }
    }
    if (mesh.vertexCount == 0 || shared != 0) return false;
    // Water is drawn whatever its alpha, even with a transparency setting of 0.
    return layer == kWater || anyAlpha;
}

}  // namespace

bool prepareWaterVertices(STriangleList& mesh) { return prepareLayer(mesh, kWater); }
bool prepareFarVertices(STriangleList& mesh) { return prepareLayer(mesh, kFar); }
bool prepareNearVertices(STriangleList& mesh) { return prepareLayer(mesh, kNear); }
bool prepareHighDetailVertices(STriangleList& mesh) { return prepareLayer(mesh, kHighDetail); }
bool prepareNightVertices(STriangleList& mesh) { return prepareLayer(mesh, kNight); }
