// Drawing 200 model objects a frame with their projected shadows against the same frame
// without shadows ("ratio" is the frame with shadows over the frame without). The models only
// count their draws, so the figures are the objects' own work: transforms, level of detail,
// the shadow's offsets and normals. Nothing may be allocated per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/math/position.h"
#include "core/math/viewpoint.h"
#include "core/models/modelmanager.h"
#include "core/models/testing/model_testing.h"
#include "core/sim/modelobject.h"
#include "core/sim/modelshadow.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "support/testing/scoped_value.h"

namespace modeldraw_bench {

long long shadowDraws = 0;

class CountingModel : public TestModel {
public:
    void drawShadow(const SVector&, const SVector&) override { ++shadowDraws; }
};

// A model object with one 40-ft box model and a shadow on the ground under it.
class Building : public CModelObject {
public:
    Building(const SPosition& at, double heading) {
        auto* model = new CountingModel;
        model->setSize(SVector(-20, 0, -20), SVector(20, 40, 20));
        dayManager_ = new CKeyframeModelManager;
        dayManager_->insertEntry("box.bin", model, makeTag("comp"), 0);
        gestalt_ |= gestalt::hasModel;
        setModelManager(dayManager_);
        setPosition(at);
        setAngularPosition(SVector(0.0, heading, 0.0));
        shadow_ = new CShadow;
        shadow_->setPosition(at);
    }
};

void BM_ModelObjectsWithShadows(benchmark::State& state) {
    ScopedDrawState drawState;
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::setEyePosition(0, 0, 0);
    CMini3D::translateTo(0, 0, 0);
    const SPosition savedEye = SViewPoint::eye;
    SViewPoint::setEye(makePosition(0.0, 0.0, 50.0));
    const ScopedValue<int> shadows(airShadowFlag, 2);

    std::vector<std::unique_ptr<Building>> buildings;
    for (int i = 0; i < state.range(0); ++i) {
        const SVector offset((i % 20) * 100.0 - 1000.0, 30.0, 200.0 + (i / 20) * 100.0);
        buildings.push_back(std::make_unique<Building>(addVector(makePosition(0.0, 0.0, 0.0), offset), i * 0.1));
    }

    double shadedTime = 0, plainTime = 0;
    shadowDraws = 0;
    const long long allocationsBefore = allocationCount.load();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (auto& building : buildings) {
            building->draw();
            building->shadowPass();
        }
        shadedTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (auto& building : buildings) building->draw();
        benchmark::ClobberMemory();
        plainTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(allocationCount.load() - allocationsBefore) / frames;
    state.counters["shadows_per_frame"] = static_cast<double>(shadowDraws) / frames;
    state.counters["ratio"] = shadedTime / plainTime;
    state.counters["ns_per_object"] = shadedTime * 1e9 / frames / static_cast<double>(state.range(0));

    SViewPoint::setEye(savedEye);
}
BENCHMARK(BM_ModelObjectsWithShadows)->Arg(200)->Apply(fixedIterations);

}  // namespace modeldraw_bench
