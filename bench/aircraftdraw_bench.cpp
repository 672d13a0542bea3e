// Drawing the sample airplane's model once a frame: one draw per visible part, nothing
// allocated, the surfaces keyed each frame. The parts count their draws; the same number of
// virtual calls in a plain loop is the baseline ("ratio" is the model's time over it).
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

namespace {

long long draws = 0;

class CountingMesh : public CSimpleModelPart {
public:
    void render(float) override { ++draws; }
};

CPartMesh* makeCountingMesh() { return new CountingMesh; }

void BM_AircraftModelDraw(benchmark::State& state) {
    std::ifstream in(ZYL_SOURCE_DATA "/models/zylhawk.acm", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const PartMeshMaker previous = setPartMeshMaker(&makeCountingMesh);
    CAircraftModel model;
    {
        CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
        model.read(stream);
    }
    setPartMeshMaker(previous);
    const int surfaces[] = {model.findPart("AileronLeft"), model.findPart("AileronRight"), model.findPart("Elevator"),
                            model.findPart("Rudder")};
    std::vector<CPartMesh*> parts;
    for (int i = 0; i < model.partCount(); ++i) parts.push_back(model.part(i));

    double modelTime = 0, loopTime = 0;
    float key = 0.0f;
    draws = 0;
    const long long allocationsBefore = allocationCount.load();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        key = key > 1.0f ? 0.0f : key + 0.01f;
        for (int part : surfaces) model.setPartKeyByIndex(part, 1.0f, key);
        model.draw();
        modelTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (CPartMesh* part : parts) part->render(0.0f);
        benchmark::ClobberMemory();
        loopTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["draws_per_frame"] = static_cast<double>(draws) / frames / 2.0;  // the loop draws as many
    state.counters["allocations_per_frame"] = static_cast<double>(allocationCount.load() - allocationsBefore) / frames;
    state.counters["ratio"] = modelTime / loopTime;
    state.counters["ns_per_frame"] = modelTime * 1e9 / frames;
}
BENCHMARK(BM_AircraftModelDraw)->Apply(fixedIterations);

}  // namespace
