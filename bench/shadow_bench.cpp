// The trainer's planar shadow against drawing the trainer itself, both through a renderer and
// a texture cache that only count: the shadow projects every triangle of the model onto the
// ground in the shared list and draws it in one list. "ratio" is the shadow's time over the
// model's draw, target at most 1.5; "allocations_per_frame" should be 0 once the list has
// grown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/models/model.h"
#include "core/sim/modelshadow.h"
#include "engine/mini3d.h"
#include "engine/pipeline_seams.h"
#include "engine/renderer.h"
#include "platform/testing/temp_folder.h"

namespace shadow_bench {

long long modelDraws = 0;
long long shadowTriangles = 0;

int countDraw(const SVertex*, int, const std::uint16_t*, int, int) {
    ++modelDraws;
    return 0;
}
int countShadow(const SLitVertex*, int, const std::uint16_t*, int triangles, int) {
    shadowTriangles += triangles;
    return 0;
}
void* bindNothing(STextureRef&, int) { return nullptr; }
void noUpdate(STextureRef&, const void*, int, int, const void*) {}
void noUpdateBGRA(STextureRef&, const void*, int, int) {}
bool loaded(STextureRef&) { return true; }
const STextureCache kCountingCache{bindNothing, noUpdate, noUpdateBGRA, loaded};

void BM_TrainerPlanarShadow(benchmark::State& state) {
    TempFolder folder;
    {
        std::ifstream in(ZYL_SOURCE_DATA "/models/zylhawk.acm", std::ios::binary);
        folder.write("models/zylhawk.acm",
                     std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    ScopedCurrentFolder here(folder.path());
    auto* model = new CKeyframeModel;
    model->load("zylhawk.acm");

    const SRendererEntries saved = rendererEntries;
    const int wasActive = rendererActive;
    rendererEntries.APIDLLpolyList = countDraw;
    rendererEntries.APIDLLpolyListD3DL = countShadow;
    rendererActive = 1;
    setTextureCache(&kCountingCache);
    CMini3D::resetState();
    // The sun high in the south-west, in the model's frame.
    CMini3D::currentMatrix->light[0] = 0.3f;
    CMini3D::currentMatrix->light[1] = -0.9f;
    CMini3D::currentMatrix->light[2] = 0.3f;
    const SVector normal(0.0, 1.0, 0.0), point(0.0, -6.0, 0.0);
    drawPlanarShadow(model, normal, point);  // the list grows once

    double drawTime = 0, shadowTime = 0;
    modelDraws = shadowTriangles = 0;
    const long long allocationsBefore = allocationCount.load();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        model->draw();
        benchmark::ClobberMemory();
        drawTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        drawPlanarShadow(model, normal, point);
        benchmark::ClobberMemory();
        shadowTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Read before the counters below are stored: their entries are allocations of their own.
    const long long allocations = allocationCount.load() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = shadowTime / drawTime;
    state.counters["shadow_triangles"] = static_cast<double>(shadowTriangles) / frames;
    state.counters["model_draws"] = static_cast<double>(modelDraws) / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["us_shadow"] = shadowTime * 1e6 / frames;
    state.counters["us_model"] = drawTime * 1e6 / frames;

    model->release();
    setTextureCache(nullptr);
    rendererEntries = saved;
    rendererActive = wasActive;
    CMini3D::resetState();
}
BENCHMARK(BM_TrainerPlanarShadow)->Apply(fixedIterations);

}  // namespace shadow_bench
