// Particles per frame: 50 generators holding 1 and 10 particles each (50 and 500 live), every
// generator's `simulate` and `drawDetail` once a frame, drawn through the 3D pipeline into a
// renderer that only counts its lists. The cost per particle must stay flat: "ratio" is the
// time per particle at 500 over that at 50 (at most 1.2), "allocations" counts what the frames
// allocated (0) and "lists_per_particle" what reached the renderer (1). Beside it a plain loop
// moving 500 points is the baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/counting_view.h"
#include "bench/fixed_iterations.h"
#include "core/base/framestep.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/airportdraw.h"
#include "core/sim/particles.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"

namespace particles_bench {

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

constexpr int kGenerators = 50;

// The counting view with the runway art's origin 2,000 ft south of the target, put back when
// it goes.
class CountingView {
public:
    explicit CountingView(const SPosition& target) : origin_(runwayViewOrigin) {
        runwayViewOrigin = addVector(target, SVector{0, 0, -2000});
    }
    ~CountingView() { runwayViewOrigin = origin_; }
    CountingView(const CountingView&) = delete;
    CountingView& operator=(const CountingView&) = delete;

private:
    CCountingNorthView view_;
    SPosition origin_;
};

class Field {
public:
    explicit Field(int perGenerator) : view_(where()) {
        registry_.registerClass(category::ptcl, makeTag("ptcl"), &newObject<CParticle>);
        gZylInstance = &registry_;
        SParticleDescriptor d;
        d.positionMethod = 2;
        d.sphereRadius = 10.0;
        d.speed = 0.0;  // still: every particle stays in view for the whole run
        d.lifespan = 1e6;
        SParticleEmitterSetup setup;
        setup.position = where();
        setup.lifespan = 1e6;
        setup.rate = 1000.0;
        setup.maximumParticles = perGenerator;
        frameStep = 0x4000;
        for (int i = 0; i < kGenerators; ++i) {
            generators_[i] = new (std::nothrow) CParticleGenerator;
            generators_[i]->start(setup, d);
            generators_[i]->simulate();
        }
        frameStep = 65536 / 60;
    }
    ~Field() {
        for (auto* g : generators_) delete g;
        gZylInstance = nullptr;
    }
    void frame() {
        for (auto* g : generators_) g->simulate();
        for (auto* g : generators_) g->drawDetail();
    }
    int live() const { return particlesInUse(); }

private:
    static SPosition where() { return makePosition(47.0 * 3600, 8.0 * 3600, 1000.0); }
    CountingView view_;
    CZylInstance registry_;
    CParticleGenerator* generators_[kGenerators] = {};
};

void BM_ParticlesFrame(benchmark::State& state) {
    double small = 0, large = 0;
    long long allocations = 0;
    CCountingNorthView::listsDrawn() = 0;
    auto few = std::make_unique<Field>(1);
    if (few->live() != kGenerators) state.SkipWithError("the small field is not full");
    for (auto _ : state) {
        const long long before = allocationCount.load();
        auto start = Clock::now();
        few->frame();
        small += nsSince(start);
        allocations += allocationCount.load() - before;
    }
    few.reset();
    auto many = std::make_unique<Field>(10);
    if (many->live() != kParticlePoolSize) state.SkipWithError("the large field is not full");
    for (int i = 0; i < state.iterations(); ++i) {
        const long long before = allocationCount.load();
        auto start = Clock::now();
        many->frame();
        large += nsSince(start);
        allocations += allocationCount.load() - before;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ns_per_particle_50"] = small / n / 50.0;
    state.counters["ns_per_particle_500"] = large / n / 500.0;
    state.counters["ratio"] = (large / 500.0) / (small / 50.0);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["lists_per_particle"] = static_cast<double>(CCountingNorthView::listsDrawn()) / (n * 550.0);
}
BENCHMARK(BM_ParticlesFrame)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// The baseline: a plain loop moving 500 points by their velocities.
void BM_ParticlesBaselineLoop(benchmark::State& state) {
    std::vector<SVector> at(500), velocity(500, SVector{1.0, 2.0, 3.0});
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) at[i] = at[i] + velocity[i] * (1.0 / 60.0);
        benchmark::DoNotOptimize(at.data());
    }
}
BENCHMARK(BM_ParticlesBaselineLoop)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace particles_bench
