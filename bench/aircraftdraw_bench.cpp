// Drawing the sample airplane's model once a frame through the renderer binding, with a
// renderer and a texture cache that only count: one draw per visible part, one texture bind
// per draw, nothing allocated, the surfaces keyed each frame. The baseline is the same number
// of draws of the parts' meshes straight to the counting renderer ("ratio" is the model's
// time over it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/models/aircraftmodel.h"
#include "core/models/simplepart.h"
#include "engine/mini3d.h"
#include "engine/pipeline_seams.h"
#include "engine/renderer.h"

namespace aircraftdraw_bench {

long long draws = 0;
long long binds = 0;

int countDraw(const SVertex*, int, const std::uint16_t*, int, int) {
    ++draws;
    return 0;
}
void* countBind(STextureRef&, int) {
    ++binds;
    return nullptr;
}
void noUpdate(STextureRef&, const void*, int, int, const void*) {}
void noUpdateBGRA(STextureRef&, const void*, int, int) {}
bool loaded(STextureRef&) { return true; }
const STextureCache kCountingCache{countBind, noUpdate, noUpdateBGRA, loaded};

void BM_AircraftModelDraw(benchmark::State& state) {
    std::ifstream in(ZYL_SOURCE_DATA "/models/zylhawk.acm", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CAircraftModel model;
    {
        CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
        model.read(stream);
    }
    const int surfaces[] = {model.findPart("AileronLeft"), model.findPart("AileronRight"), model.findPart("Elevator"),
                            model.findPart("Rudder")};
    std::vector<CSimpleModel*> meshes;
    for (int i = 0; i < model.partCount(); ++i) meshes.push_back(&static_cast<CSimpleModelPart*>(model.part(i))->model);

    const SRendererEntries saved = rendererEntries;
    const int wasActive = rendererActive;
    rendererEntries.APIDLLpolyList = countDraw;
    rendererActive = 1;
    setTextureCache(&kCountingCache);

    double modelTime = 0, loopTime = 0;
    float key = 0.0f;
    long long modelDraws = 0;
    draws = binds = 0;
    const long long allocationsBefore = allocationCount.load();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        key = key > 1.0f ? 0.0f : key + 0.01f;
        for (int part : surfaces) model.setPartKeyByIndex(part, 1.0f, key);
        const long long before = draws;
        model.draw();
        modelDraws += draws - before;
        modelTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (CSimpleModel* mesh : meshes) countDraw(mesh->vertices, mesh->vertexCount, mesh->faces, mesh->faceCount, 0);
        benchmark::ClobberMemory();
        loopTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Read before the counters below are stored: their entries are allocations of their own.
    const long long allocations = allocationCount.load() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["draws_per_frame"] = static_cast<double>(modelDraws) / frames;
    state.counters["binds_per_frame"] = static_cast<double>(binds) / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["ratio"] = modelTime / loopTime;
    state.counters["ns_per_frame"] = modelTime * 1e9 / frames;

    setTextureCache(nullptr);
    rendererEntries = saved;
    rendererActive = wasActive;
}
BENCHMARK(BM_AircraftModelDraw)->Apply(fixedIterations);

}  // namespace aircraftdraw_bench
