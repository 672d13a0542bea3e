// The shape designer's heavy steps against a plain sort of the same count, measured in one run:
// the facet/part editor's frame over 30,000 small triangles (transform, depth sort, draw; flat,
// and smooth through the depth buffer) against std::sort of 30,000 floats ("ratio" at or below
// 8), and the vertex reducer over 30,000 vertices against one sort of them by x ("ratio" at or
// below 20). Each side is timed in the thread's processor time, step and sort taking turns, and
// the best of each counts: the machine's other work then weighs on neither.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/thread_time.h"
#include "engine/framebuffer.h"
#include "engine/testing/layer3d_state.h"
#include "shape/designer.h"
#include "shape/designerreduce.h"
#include "shape/faceteditor.h"

namespace designer_bench {

constexpr int kCount = 30000;

// The best of `rounds` of the step and of the sort of `values`, taking turns, in nanoseconds.
// `prepare` readies each round's step and is not timed.
struct SBest {
    double step = 1e30;
    double sort = 1e30;
};
template <class Prepare, class Step>
SBest bestOfTurns(int rounds, const std::vector<float>& values, Prepare prepare, Step step) {
    SBest best;
    for (int r = 0; r < rounds; ++r) {
        prepare();
        double start = threadNanoseconds();
        step();
        best.step = std::min(best.step, threadNanoseconds() - start);
        start = threadNanoseconds();
        std::vector<float> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
        best.sort = std::min(best.sort, threadNanoseconds() - start);
    }
    return best;
}

// The step's time, the sort's and their ratio; the model is emptied for what runs next.
void report(benchmark::State& state, const char* name, double step, double sort) {
    clearDesignerModel();
    state.counters[name] = step;
    state.counters["ns_sort"] = sort;
    state.counters["ratio"] = sort > 0 ? step / sort : 0;
}

// A wavy sheet of width x height vertices in front of the eye, two triangles a cell; with two
// copies, each triangle takes its corners from one copy (the reducer merges the copies).
void fillSheet(int width, int height, int copies) {
    clearDesignerModel();
    for (int c = 0; c < copies; ++c)
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const float x = (static_cast<float>(i) / static_cast<float>(width - 1) - 0.5f) * 40;
                const float y = (static_cast<float>(j) / static_cast<float>(height - 1) - 0.5f) * 30;
                designerModel.vertices[designerModel.vertexCount++] = {x, y, 30 + 5 * std::sin(x * 0.3f), 0, 0};
            }
    for (int j = 0; j + 1 < height; ++j)
        for (int i = 0; i + 1 < width; ++i) {
            const int base = ((i + j) % copies) * width * height, a = base + j * width + i;
            const int cells[2][3] = {{a, a + width, a + width + 1}, {a, a + width + 1, a + 1}};
            for (const auto& corners : cells) {
                DesignerPolygon& p = designerModel.polygons[designerModel.polygonCount++];
                p = DesignerPolygon{};
                p.vertexCount = 3;
                std::copy(corners, corners + 3, p.vertexIndex);
                p.colour = 1 + designerModel.polygonCount % 15;
                computePolygonPlane(p);
            }
        }
}

// Argument 1 draws the frame smooth-shaded through the depth buffer.
void BM_FacetEditorFrameOf30000TrianglesOverSort(benchmark::State& state) {
    ScopedLayerFrame frame(8, 640, 480);
    std::mt19937 random(7);
    fillSheet(151, 101, 1);  // 30,000 triangles
    std::vector<float> values(kCount);
    for (float& v : values) v = std::uniform_real_distribution<float>(0, 1)(random);
    SFacetView view;
    if (state.range(0)) {
        computeVertexNormals();
        designerModel.gouraud = 1;
        view.depthBuffer = 1;
    }
    // A fixed iteration count (the smoke run, a count of instructions) takes fewer rounds: the
    // figures of such a run mean nothing.
    const int rounds = fixedIterationCount() ? 3 : 5;
    SBest best;
    for (auto _ : state) {
        best = bestOfTurns(rounds, values, [] {}, [&view] {
            if (view.depthBuffer) clearDepthRows();
            drawDesignerModel(view);
        });
        state.SetIterationTime(best.step * 1e-9);
    }
    report(state, "ns_frame", best.step, best.sort);
}
BENCHMARK(BM_FacetEditorFrameOf30000TrianglesOverSort)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1);

void BM_VertexReducerOf30000VerticesOverSort(benchmark::State& state) {
    std::vector<float> xs(kCount);
    auto sheet = [&xs] {
        fillSheet(150, 100, 2);  // 30,000 vertices
        for (int i = 0; i < kCount; ++i) xs[static_cast<std::size_t>(i)] = designerModel.vertices[i].x;
    };
    // A fixed iteration count takes one round: each round reduces a new sheet.
    const int rounds = fixedIterationCount() ? 1 : 3;
    SBest best;
    for (auto _ : state) {
        best = bestOfTurns(rounds, xs, sheet, [] { reduceVertices(0.1f, -1, -1); });
        state.SetIterationTime(best.step * 1e-9);
    }
    report(state, "ns_reduce", best.step, best.sort);
}
BENCHMARK(BM_VertexReducerOf30000VerticesOverSort)->UseManualTime()->Iterations(1);

}  // namespace designer_bench
