// Vehicle lights per frame: 10 and 100 running and strobe lights stepped by their manager, each
// asking its part of a model that draws it at once, through the 3D pipeline into a renderer
// that only counts its lists. The cost per light must stay flat: "ratio" is the time per light
// at 100 over that at 10 (at most 1.2); "allocations" counts what the frames allocated (0) and
// "lists_per_light" what reached the renderer (1). Beside it a plain loop over 100 points is the
// baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <new>

#include "bench/alloc_counter.h"
#include "bench/counting_view.h"
#include "bench/fixed_iterations.h"
#include "core/base/framestep.h"
#include "core/models/modelmanager.h"
#include "core/sim/vehiclelights.h"
#include "engine/pipeline_seams.h"
#include "engine/mini3d.h"

namespace vehiclelights_bench {

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

constexpr int kMostLights = 100;

// The lights' texture is bound through a cache that loads nothing, whatever cache an earlier
// benchmark left made: the frame's cost is the lights', not a texture file's.
void* bindMarker(STextureRef& ref, int) { return &ref; }
void noUpdate(STextureRef&, const void*, int, int, const void*) {}
void noUpdateBGRA(STextureRef&, const void*, int, int) {}
bool notLoaded(STextureRef&) { return false; }
const STextureCache kNoTextures{bindMarker, noUpdate, noUpdateBGRA, notLoaded};

// A model whose one part every light sits on; it draws what was queued when asked.
class OnePartModel : public CArticModelManager {
public:
    int visitPart(const char*, void (*callback)(void*), void* object) override {
        if (queued_ == kMostLights) return 0;
        calls_[queued_++] = {callback, object};
        return 1;
    }
    void drawPart() {
        for (int i = 0; i < queued_; ++i) calls_[i].callback(calls_[i].object);
        queued_ = 0;
    }

private:
    struct SCall {
        void (*callback)(void*);
        void* object;
    };
    SCall calls_[kMostLights] = {};
    int queued_ = 0;
};

class Lights {
public:
    explicit Lights(int count) {
        setTextureCache(&kNoTextures);
        CMini3D::setEyePosition(0, 0, 0);
        CMini3D::translateTo(0, 0, 0);
        for (int i = 0; i < count; ++i) {
            // Strobes every other light, held in a lit tenth so every light draws each frame.
            CRunningLight* light = i % 2 ? new (std::nothrow) CStrobeLight : new (std::nothrow) CRunningLight;
            light->partName = "Wing";
            light->location = SVector{(i % 10) * 3.0 - 15.0, (i / 10) * 2.0 - 10.0, 250.0};
            setLightTextureName(light->texture1, "navred.raw");
            char id[5] = {'L', static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 'X', 0};
            manager_.addLight(id, light);
        }
        manager_.setModelManager(&model_);
        manager_.switchAll(1);
        frameStep = 0;
    }
    ~Lights() {
        frameStep = 65536 / 60;
        setTextureCache(nullptr);
    }
    void frame() {
        manager_.update(0.0f);
        model_.drawPart();
    }

private:
    CCountingNorthView view_;
    OnePartModel model_;
    CVehicleLightManager manager_;
};

// The two sets of lights take turns frame by frame, so that whatever else the machine runs falls
// on both alike; the library's time is the 10 lights' frame.
void BM_VehicleLightsFrame(benchmark::State& state) {
    double small = 0, large = 0;
    long long allocations = 0;
    CCountingNorthView::listsDrawn() = 0;
    auto few = std::make_unique<Lights>(10);
    auto many = std::make_unique<Lights>(kMostLights);
    auto timedFrame = [&allocations](Lights& lights) {
        const long long before = allocationCount.load();
        const auto start = Clock::now();
        lights.frame();
        const double ns = nsSince(start);
        allocations += allocationCount.load() - before;
        return ns;
    };
    for (auto _ : state) {
        small += timedFrame(*few);
        state.PauseTiming();
        large += timedFrame(*many);
        state.ResumeTiming();
    }
    // The later one first: each puts back what was there when it came.
    many.reset();
    few.reset();
    const double n = static_cast<double>(state.iterations());
    state.counters["ns_per_light_10"] = small / n / 10.0;
    state.counters["ns_per_light_100"] = large / n / 100.0;
    state.counters["ratio"] = (large / 100.0) / (small / 10.0);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["lists_per_light"] = static_cast<double>(CCountingNorthView::listsDrawn()) / (n * 110.0);
}
BENCHMARK(BM_VehicleLightsFrame)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// The baseline: projecting 100 points by hand.
void BM_VehicleLightsBaselineLoop(benchmark::State& state) {
    float points[kMostLights][3];
    for (int i = 0; i < kMostLights; ++i) {
        points[i][0] = static_cast<float>(i % 10);
        points[i][1] = static_cast<float>(i / 10);
        points[i][2] = 250.0f;
    }
    for (auto _ : state) {
        float sum = 0;
        for (const auto& p : points) sum += p[0] / p[2] + p[1] / p[2];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_VehicleLightsBaselineLoop)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace vehiclelights_bench
