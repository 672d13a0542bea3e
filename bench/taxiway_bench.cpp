// Taxi paths over a 15 x 20 grid of 300 nodes, corner to corner, against the baseline of a
// plain Dijkstra over the same adjacency with a binary heap (std::priority_queue). The graph's
// search rescans its settled records each step, as its users expect of a few hundred nodes;
// "ratio" is its time over the baseline's.
//
// BM_TaxiwaySetFrame64 draws a frame of taxiway models (visibility, pavement, both markings,
// lights) of a 64-tile set into a renderer that only counts triangles, against the same frame
// of an 8-tile set of the same tiles in the same process: "ratio" is the first over the
// second, so eight times the tiles should cost about eight times as much.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/airport/lightbatch.h"
#include "core/airport/taxiway.h"
#include "core/airport/taxiwaymodelset.h"
#include "core/airport/testing/taxiway_tiles.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"

namespace taxiway_bench {

constexpr int kColumns = 15, kRows = 20;

void buildGrid(CTaxiwayGraph& graph) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* node = new CTaxiwayNode;
            node->location = {c * 300.0 + (r % 3) * 7.0, 0.0, r * 250.0 + (c % 4) * 5.0};
            graph.nodes.append(node);
        }
    auto at = [&](int r, int c) { return graph.nodes.at(static_cast<std::uint32_t>(r * kColumns + c + 1)); };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (c + 1 < kColumns) graph.connect(at(r, c), at(r, c + 1), 60.0f, (r % 4 == 0) ? 1 : 2);
            if (r + 1 < kRows) graph.connect(at(r, c), at(r + 1, c), 60.0f, (c % 5 == 0) ? 1 : 2);
        }
    graph.finishLoad();
}

double timePaths(CTaxiwayGraph& graph, int count) {
    const SVector from = graph.nodes.first()->location, to = graph.nodes.last()->location;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        CTaxiwayWaypointList points;
        float length = 0.0f;
        benchmark::DoNotOptimize(graph.findTaxiPathLocal(from, to, 0.0, points, length));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double timeBaseline(CTaxiwayGraph& graph, int count) {
    const std::uint32_t n = graph.nodes.count();
    std::vector<std::vector<std::pair<std::uint32_t, float>>> adjacency(n + 1);
    for (std::uint32_t i = 1; i <= graph.edges.count(); ++i) {
        const CTaxiwayEdge* e = graph.edges.at(i);
        const std::uint32_t a = graph.nodes.findIndex(e->nodeA), b = graph.nodes.findIndex(e->nodeB);
        const float w = e->length * (e->type == 1 ? 1.0f : 2.0f);
        adjacency[a].push_back({b, w});
        adjacency[b].push_back({a, w});
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        std::vector<float> best(n + 1, 1e30f);
        std::vector<std::uint32_t> parent(n + 1, 0);
        using Item = std::pair<float, std::uint32_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        best[1] = 0.0f;
        open.push({0.0f, 1});
        while (!open.empty()) {
            const auto [cost, node] = open.top();
            open.pop();
            if (node == n) break;
            if (cost > best[node]) continue;
            for (const auto& [far, w] : adjacency[node])
                if (cost + w < best[far]) {
                    best[far] = cost + w;
                    parent[far] = node;
                    open.push({best[far], far});
                }
        }
        benchmark::DoNotOptimize(parent.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FindTaxiPath300(benchmark::State& state) {
    CTaxiwayGraph graph;
    buildGrid(graph);
    for (auto _ : state) {
        CTaxiwayWaypointList points;
        float length = 0.0f;
        benchmark::DoNotOptimize(
            graph.findTaxiPathLocal(graph.nodes.first()->location, graph.nodes.last()->location, 0.0, points, length));
    }
    const double path = timePaths(graph, 20), baseline = timeBaseline(graph, 20);
    state.counters["ratio"] = baseline > 0 ? path / baseline : 0;
}
BENCHMARK(BM_FindTaxiPath300)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// ---- taxiway models ----

long long trianglesCounted = 0;

int countList(const SVertex*, int, const std::uint16_t*, int triangles, int) {
    trianglesCounted += triangles;
    return 0;
}
int countLitList(const SLitVertex*, int, const std::uint16_t*, int triangles, int) {
    trianglesCounted += triangles;
    return 0;
}

// The pipeline bound to the counting renderer for one benchmark, then put back.
class ScopedCountingPipeline {
public:
    ScopedCountingPipeline() {
        CMini3D::resetState();
        createLightLists();
        rendererEntries = {};
        rendererEntries.APIDLLpolyList = &countList;
        rendererEntries.APIDLLpolyListD3DL = &countLitList;
        rendererActive = 1;
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        CMini3D::fogStart = 1e6f;
        CMini3D::fogEnd = 2e6f;
        // 300 ft up, 1,000 ft short of the grid, looking down across it.
        const float pitch = 0.2f;
        const float m[9] = {1, 0, 0, 0, std::cos(pitch), -std::sin(pitch), 0, std::sin(pitch), std::cos(pitch)};
        const float angles[3] = {pitch, 0, 0};
        CMini3D::setViewRotation(m, angles);
        CMini3D::setEyePosition(0, 300, -1800);
        CMini3D::translateTo(0, 0, 0);
    }
    ~ScopedCountingPipeline() {
        rendererActive = 0;
        rendererEntries = {};
        freeLightLists();
        CMini3D::resetState();
    }
    ScopedCountingPipeline(const ScopedCountingPipeline&) = delete;
    ScopedCountingPipeline& operator=(const ScopedCountingPipeline&) = delete;
};

// An 8 x 8 grid of 200 ft cells centred on the origin; each tile paved in 16 squares, with two
// marking strips of each kind, two edge light lines and two single lights.
void fillTaxiwaySet(CTaxiwayModelSet& set, bool everyCell) {
    using namespace taxiwaytesting;
    set.tilesX = set.tilesZ = 8;
    set.feetPerTile = 200;
    set.lowerLeft = {-800, 0, -800};
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z) {
            if (!everyCell && x != z) continue;  // the diagonal: near and far cells alike
            const double left = -800 + 200.0 * x, bottom = -800 + 200.0 * z;
            std::vector<std::vector<SPoint>> pave, edges, centre;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) pave.push_back(square(left + 50 * i, bottom + 50 * j, 50));
            for (int i = 0; i < 2; ++i) {
                edges.push_back({{left + 20 + 160 * i, bottom}, {left + 20 + 160 * i, bottom + 200},
                                 {left + 21 + 160 * i, bottom + 200}, {left + 21 + 160 * i, bottom}});
                centre.push_back({{left + 99, bottom + 100 * i}, {left + 99, bottom + 100 * i + 90},
                                  {left + 100, bottom + 100 * i + 90}, {left + 100, bottom + 100 * i}});
            }
            auto* tile = new CTaxiwayTile;
            tile->cellX = x;
            tile->cellZ = z;
            give(tile->pavementBlock, surfaceBlock(pave));
            give(tile->edgeBlock, surfaceBlock(edges));
            give(tile->centrelineBlock, surfaceBlock(centre));
            give(tile->lightBlock, SLightBlock()
                                       .line(true, left + 18, bottom, left + 18, bottom + 200, 50)
                                       .line(true, left + 182, bottom, left + 182, bottom + 200, 50)
                                       .single(false, left + 100, bottom + 50)
                                       .single(false, left + 100, bottom + 150)
                                       .done());
            set.tiles[x * 8 + z] = tile;
        }
    set.readFinished();
}

void drawTaxiwayFrame(CTaxiwayModelSet& set) {
    set.updateVisibility();
    set.drawPavement();
    set.drawEdgeMarkings();
    set.drawCentrelineMarkings();
    set.drawLights();
}

double timeTaxiwayFrames(CTaxiwayModelSet& set, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) drawTaxiwayFrame(set);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_TaxiwaySetFrame64(benchmark::State& state) {
    ScopedCountingPipeline pipeline;
    CTaxiwayModelSet full, diagonal;
    fillTaxiwaySet(full, true);
    fillTaxiwaySet(diagonal, false);
    drawTaxiwayFrame(full);  // the shared lists reach their size
    long long triangles = 0;
    for (auto _ : state) {
        trianglesCounted = 0;
        drawTaxiwayFrame(full);
        triangles = trianglesCounted;
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["lights"] = lightLists[kBlueLights]->triangleCount / 2 + lightLists[kGreenLights]->triangleCount / 2;
    const double many = timeTaxiwayFrames(full, 200), few = timeTaxiwayFrames(diagonal, 200);
    state.counters["ratio"] = few > 0 ? many / few : 0;
}
BENCHMARK(BM_TaxiwaySetFrame64)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace taxiway_bench
