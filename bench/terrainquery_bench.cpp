// Ground queries and terrain meshes.
//
// Height queries: `groundAltitudeAt` in the loaded block, each against a plain loop that
// interpolates four values of an array (the baseline, same process); the fallback to the world
// image, the normal, a 10-ft wheel probe and a 5-mile sight line each against the in-block
// query. Every one counts its allocations per query (0 wanted).
//
// Meshes: `buildTriangles` at levels 8, 4 and 2 with stitched neighbours, time per triangle
// against level 8's; a steady frame over 1,024 far meshes (each aged out every 5 s at 60 Hz)
// against the same frame's vertex preparation alone; one prepared vertex against one
// `subtractPosition`.
#include "bench/alloc_counter.h"
// (the counter above defines the program's operator new; it comes first)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/math/intersect.h"
#include "core/terrain/globe.h"
#include "core/terrain/globeraster.h"
#include "core/terrain/halftile.h"
#include "core/terrain/terrainmesh.h"
#include "core/terrain/testing/raster_files.h"
#include "core/terrain/tiling.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"

namespace terrainquery_bench {

using namespace rastertesting;

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Quad 0 of rough terrain, made current, and a globe whose block surrounds half tile
// (3, 500).
class TerrainWorld {
public:
    static constexpr int kHalfColumn = 3, kHalfRow = 500;

    TerrainWorld() : here_(folder_.path()) {
        platform::seedRandom(25);
        std::vector<std::uint8_t> data;
        for (int i = 0; i < 512 * 512; ++i) put16(data, 200 + platform::nextRandom() % 1000);
        Node root{0, 0, {1, 2, 3, 4}};
        std::vector<Node> nodes{root};
        for (int k = 0; k < 4; ++k) nodes.push_back(Node{1 | 2, 0, {}, k * 256 * 256 * 2});
        writeBytes("data/000.qtr", quadFile(512, 512, nodes, data));
        globe_ = new CGlobe;
        globe_->setFlags(32);
        globe_->setViewPosition(pointIn(kHalfColumn, kHalfRow, 0.97, 0.97, 3000));
        previous_ = globe;
        globe = globe_;
    }
    ~TerrainWorld() {
        globe = previous_;
        delete globe_;
    }
    CGlobe& g() { return *globe_; }

    // A point at fractions (fx, fz) of a half tile.
    static SPosition pointIn(int halfColumn, int halfRow, double fx, double fz, double altitude) {
        const double row = halfRow * 32 + 32 * fz;
        const int r = static_cast<int>(row);
        const double lat = detailRowLatitude(r) + (row - r) * (detailRowLatitude(r + 1) - detailRowLatitude(r));
        return makePosition(lat, (halfColumn * 32 + 32 * fx) * 1296000.0 / 16384, altitude);
    }
    static std::vector<SPosition> points(int halfColumn, int halfRow, double altitude) {
        std::vector<SPosition> out;
        for (int i = 0; i < 1024; ++i)
            out.push_back(pointIn(halfColumn, halfRow, (platform::nextRandom() % 10000) / 10000.0,
                                  (platform::nextRandom() % 10000) / 10000.0, altitude));
        return out;
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
    CGlobe* globe_ = nullptr;
    CGlobe* previous_ = nullptr;
};

// The baseline: four values of a 33 x 33 array interpolated at the same fractions.
double plainInterpolationNs(const std::vector<SPosition>& points) {
    std::vector<float> grid(33 * 33);
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<float>(i % 97);
    const int rounds = 200;
    double sum = 0;
    const auto start = Clock::now();
    for (int k = 0; k < rounds; ++k)
        for (const SPosition& p : points) {
            const double x = p.longitude.value / 1296000.0 * 16384.0, z = p.latitude / 100.0;
            const int c = static_cast<int>(x) & 31, r = static_cast<int>(z) & 31;
            const double fx = x - static_cast<int>(x), fz = z - static_cast<int>(z);
            const float* a = &grid[r * 33 + c];
            sum += a[0] + (a[1] - a[0]) * fx + (a[33] - a[0]) * fz + (a[34] - a[33] - a[1] + a[0]) * fx * fz;
        }
    benchmark::DoNotOptimize(sum);
    return nsSince(start) / (rounds * points.size());
}

template <class Query>
double timePerQuery(const std::vector<SPosition>& points, Query&& query) {
    const int rounds = 50;
    const auto start = Clock::now();
    for (int k = 0; k < rounds; ++k)
        for (const SPosition& p : points) query(p);
    return nsSince(start) / (rounds * points.size());
}

double inBlockNs(CGlobe& g, const std::vector<SPosition>& points) {
    return timePerQuery(points, [&](const SPosition& p) { benchmark::DoNotOptimize(g.groundAltitudeAt(p)); });
}

// Kinds: 0 in the block, 1 the world image outside it, 2 the normal, 3 a wheel probe, 4 a
// 5-mile sight line.
void BM_HeightQuery(benchmark::State& state) {
    TerrainWorld world;
    CGlobe& g = world.g();
    const int kind = static_cast<int>(state.range(0));
    const std::vector<SPosition> inside = TerrainWorld::points(TerrainWorld::kHalfColumn, TerrainWorld::kHalfRow, 0);
    const std::vector<SPosition> outside = TerrainWorld::points(12, TerrainWorld::kHalfRow, 0);
    const std::vector<SPosition>& points = kind == 1 ? outside : inside;
    std::vector<SPosition> tops(points), bottoms(points), ends(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double ground = g.groundAltitudeAt(points[i]);
        tops[i].altitude = ground + 5;
        bottoms[i].altitude = ground - 5;
        ends[i] = addVector(tops[i], SVector{26400.0 * 0.6, -4000.0, 26400.0 * 0.8});
        tops[i].altitude += 3000;
    }
    auto query = [&](std::size_t i) {
        switch (kind) {
            case 0:
            case 1:
                benchmark::DoNotOptimize(g.groundAltitudeAt(points[i]));
                break;
            case 2:
                benchmark::DoNotOptimize(g.groundNormalAt(points[i]));
                break;
            case 3: {
                SSegmentHit hit;
                SPosition top = bottoms[i];
                top.altitude += 10;
                benchmark::DoNotOptimize(g.intersectSegment(top, bottoms[i], hit));
                break;
            }
            default: {
                SSegmentHit hit;
                benchmark::DoNotOptimize(g.intersectSegment(tops[i], ends[i], hit));
                break;
            }
        }
    };
    std::size_t i = 0;
    const long long allocations = allocationCount.load();
    for (auto _ : state) {
        query(i);
        i = (i + 1) & 1023;
    }
    state.counters["allocs_per_query"] =
        static_cast<double>(allocationCount.load() - allocations) / static_cast<double>(state.iterations());
    double own = 0;
    {
        const auto start = Clock::now();
        const int rounds = kind == 4 ? 2 : 50;
        for (int k = 0; k < rounds; ++k)
            for (std::size_t j = 0; j < 1024; ++j) query(j);
        own = nsSince(start) / (rounds * 1024.0);
    }
    state.counters["queries_per_s"] = 1e9 / own;
    const double reference = kind == 0 ? plainInterpolationNs(inside) : inBlockNs(g, inside);
    state.counters["ratio"] = own / reference;
    static const char* const labels[] = {"in block / plain loop", "world image / in block", "normal / in block",
                                         "10-ft probe / in block", "5-mile sight line / in block"};
    state.SetLabel(labels[kind]);
}
BENCHMARK(BM_HeightQuery)->DenseRange(0, 4)->Apply(fixedIterations);

// An 8 x 8 grid in the middle of a super tile, its four neighbours drawn at level 8.
struct MeshBlock {
    CSuperTile super;
    MeshBlock() {
        super.setDimension(4);
        for (const int* p : {kCells[0], kCells[1], kCells[2], kCells[3], kCells[4]}) {
            auto* g = new CGroundGrid;
            g->setDimension(8);
            g->parentGrid = &super;
            super.setChild(p[0], p[1], g);
        }
        super.setCorners(makePosition(36000, 7200, 0), makePosition(36400, 7600, 0));
    }
    static constexpr int kCells[5][2] = {{1, 1}, {2, 1}, {0, 1}, {1, 2}, {1, 0}};
};

void BM_LevelMesh(benchmark::State& state) {
    MeshBlock b;
    const int level = static_cast<int>(state.range(0));
    CGroundGrid& grid = *b.super.child(1, 1);
    STriangleList list;
    grid.buildTriangles(1, 1, level, list);
    const long long allocations = allocationCount.load();
    for (auto _ : state) grid.buildTriangles(1, 1, level, list);
    state.counters["allocs_per_build"] =
        static_cast<double>(allocationCount.load() - allocations) / static_cast<double>(state.iterations());
    const auto perTriangle = [&](int l) {
        STriangleList scratch;
        grid.buildTriangles(1, 1, l, scratch);
        // The best of five runs, so a busy machine's stalls do not land on one level only.
        const int rounds = 20000;
        double best = 0;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            for (int k = 0; k < rounds; ++k) grid.buildTriangles(1, 1, l, scratch);
            const double ns = nsSince(start) / rounds / scratch.triangleCount;
            if (run == 0 || ns < best) best = ns;
        }
        return best;
    };
    const double own = perTriangle(level);
    state.counters["ns_per_triangle"] = own;
    state.counters["triangles"] = list.triangleCount;
    state.counters["ratio"] = own / perTriangle(8);
    state.SetLabel("per triangle / level 8's");
}
BENCHMARK(BM_LevelMesh)->Arg(8)->Arg(4)->Arg(2)->Apply(fixedIterations);

// 1,024 super tiles with plain cells: a frame ages every far mesh and prepares its vertices.
void BM_SteadyFrame(benchmark::State& state) {
    TerrainWorld world;
    std::vector<CSuperTile*> tiles;
    for (int k = 0; k < 16; ++k) {
        auto* half = static_cast<CHalfGlobeTile*>(world.g().child(k / 4, k % 4));
        if (!half) continue;
        for (int s = 0; s < 64; ++s) tiles.push_back(half->superTile(s / 8, s % 8));
    }
    platform::seedRandom(7);
    for (CSuperTile* t : tiles) {
        t->updateFarMesh(0.0f);
        t->farMeshAge = static_cast<float>(platform::nextRandom()) / platform::randMax * 5.0f;
    }
    const float frame = 1.0f / 60;
    const auto runFrame = [&](bool age) {
        for (CSuperTile* t : tiles) prepareFarVertices(age ? t->updateFarMesh(frame) : t->farMesh);
    };
    const long long allocations = allocationCount.load();
    for (auto _ : state) runFrame(true);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - allocations) / static_cast<double>(state.iterations());
    const int frames = 300;  // 5 s: every mesh rebuilt about once
    auto start = Clock::now();
    for (int f = 0; f < frames; ++f) runFrame(true);
    const double withAgeing = nsSince(start) / frames;
    start = Clock::now();
    for (int f = 0; f < frames; ++f) runFrame(false);
    const double prepareOnly = nsSince(start) / frames;
    state.counters["tiles"] = static_cast<double>(tiles.size());
    state.counters["ratio"] = (withAgeing - prepareOnly) / prepareOnly;
    state.SetLabel("rebuild share of vertex preparation");
}
BENCHMARK(BM_SteadyFrame)->Apply(fixedIterations)->Unit(benchmark::kMillisecond);

// One prepared vertex against one subtractPosition of the same place.
void BM_PreparedVertex(benchmark::State& state) {
    TerrainWorld world;
    CSuperTile* tile = static_cast<CHalfGlobeTile*>(world.g().child(1, 1))->superTile(3, 3);
    STriangleList& mesh = tile->updateFarMesh(0.0f);
    for (auto _ : state) benchmark::DoNotOptimize(prepareFarVertices(mesh));
    const int rounds = 20000;
    auto start = Clock::now();
    for (int k = 0; k < rounds; ++k) prepareFarVertices(mesh);
    const double prepared = nsSince(start) / rounds / mesh.vertexCount;
    std::vector<SPosition> places;
    for (int i = 0; i < mesh.vertexCount; ++i)
        places.push_back(makePosition(mesh.places[i].latitude, mesh.places[i].longitude, mesh.places[i].altitude));
    double sum = 0;
    start = Clock::now();
    for (int k = 0; k < rounds; ++k)
        for (const SPosition& p : places) sum += subtractPosition(p, world.g().eyePosition).x;
    benchmark::DoNotOptimize(sum);
    const double subtract = nsSince(start) / rounds / mesh.vertexCount;
    state.counters["ratio"] = prepared / subtract;
    state.SetLabel("prepared vertex / subtractPosition");
}
BENCHMARK(BM_PreparedVertex)->Apply(fixedIterations);

}  // namespace terrainquery_bench
