// The shape designer's heavy steps against a plain sort of the same count, measured in one run:
// the facet/part editor's frame over 30,000 small triangles (transform, depth sort, draw; flat,
// and smooth through the depth buffer) against std::sort of 30,000 floats ("ratio" at or below
// 8), and the vertex reducer over 30,000 vertices against one sort of them by x ("ratio" at or
// below 20).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/testing/layer3d_state.h"
#include "shape/designer.h"
#include "shape/designerreduce.h"
#include "shape/faceteditor.h"

namespace designer_bench {

constexpr int kCount = 30000;

template <class F>
double bestTime(int rounds, F step) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        step();
        best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

double sortFloats(const std::vector<float>& values) {
    return bestTime(5, [&values] {
        std::vector<float> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    });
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
    double draw = 0, sort = 0;
    for (auto _ : state) {
        draw = bestTime(3, [&view] {
            if (view.depthBuffer) clearDepthRows();
            drawDesignerModel(view);
        });
        sort = sortFloats(values);
        state.SetIterationTime(draw * 1e-9);
    }
    report(state, "ns_frame", draw, sort);
}
BENCHMARK(BM_FacetEditorFrameOf30000TrianglesOverSort)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1);

void BM_VertexReducerOf30000VerticesOverSort(benchmark::State& state) {
    double reduce = 0, sort = 0;
    for (auto _ : state) {
        fillSheet(150, 100, 2);  // 30,000 vertices
        std::vector<float> xs(kCount);
        for (int i = 0; i < kCount; ++i) xs[static_cast<std::size_t>(i)] = designerModel.vertices[i].x;
        sort = sortFloats(xs);
        const auto start = std::chrono::steady_clock::now();
        reduceVertices(0.1f, -1, -1);
        reduce = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(reduce * 1e-9);
    }
    report(state, "ns_reduce", reduce, sort);
}
BENCHMARK(BM_VertexReducerOf30000VerticesOverSort)->UseManualTime()->Iterations(1);

}  // namespace designer_bench
