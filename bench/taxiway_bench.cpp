// Taxi paths over a 15 x 20 grid of 300 nodes, corner to corner, against the baseline of a
// plain Dijkstra over the same adjacency with a binary heap (std::priority_queue). The graph's
// search rescans its settled records each step, as its users expect of a few hundred nodes;
// "ratio" is its time over the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/airport/taxiway.h"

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

}  // namespace taxiway_bench
