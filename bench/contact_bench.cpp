// Ground contact of a crowd of resting bodies: 100 bodies of 50 box regions each, four
// contact sub-steps a frame, against a plain loop that only finds the lowest of the same
// corners the same number of times. The "ms_per_frame" counter is the frame's cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/math/affine.h"
#include "core/models/damageregion.h"
#include "core/models/modelmanager.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/simobject.h"

namespace contact_bench {

constexpr int kBodies = 100;
constexpr int kRegions = 50;
constexpr int kSubSteps = 4;

// Boxes side by side along the body, every bottom 1 ft below the origin.
class RowOfBoxes : public CModelManager {
public:
    RowOfBoxes() {
        for (int i = 0; i < kRegions; ++i) {
            auto r = std::make_unique<CDamageRegion>();
            const double z = (i - kRegions / 2) * 1.0;
            r->minimum = SVector(-1.0 - 0.01 * i, -1.0, z);
            r->maximum = SVector(1.0 + 0.01 * i, 0.5, z + 0.9);
            boxes_.push_back(std::move(r));
        }
    }
    bool hasDamageRegions() const override { return true; }
    void fillBoundingSurfaces(CDamageRegionSink& surfaces) override {
        for (const auto& box : boxes_) surfaces.addDamageRegion(*box, placement_);
    }

private:
    std::vector<std::unique_ptr<CDamageRegion>> boxes_;
    SAffineTransform placement_;
};

class RestingBody : public CSimulatedObject {
public:
    explicit RestingBody(CModelManager* model) {
        dayManager_ = model;
        totalMass_ = 100.0;
        totalWeight_ = totalMass_ * kGravity;
        groundHeight_ = 100.0;
        groundType_ = 1;
        groundContact_ = 1;
        subStep_ = 1.0 / 120.0;
        position_.altitude = 101.0;
        cgPosition_.altitude = 101.0;
        createCollisionSurfaces();
    }
    ~RestingBody() override { dayManager_ = nullptr; }
    // The ground's slope in body axes changes with every turn of the body.
    void rock(double angle) { groundNormal_ = SVector(std::sin(angle), std::cos(angle), 0.0); }
    void collectForces() {
        forceTotal_ = SVector(0.0, -totalWeight_, 0.0);
        momentTotal_ = SVector();
        boundingSurfaces_->computeContacts(nullptr);
    }
};

// The least a contact pass does: every corner's height along the normal, and the lowest.
struct PlainCorners {
    std::vector<SVector> points;
    double lowestOnce(const SVector& n) const {
        double lowest = 1e300;
        for (const SVector& p : points) {
            const double h = p.x * n.x + p.y * n.y + p.z * n.z;
            if (h < lowest) lowest = h;
        }
        return lowest;
    }
};

PlainCorners cornersOf(const CBoundingSurfaceManager& m) {
    PlainCorners c;
    for (const auto& region : m.regions())
        for (std::size_t i = 0; i < region->getScrapePointCount(); ++i)
            c.points.push_back(region->getScrapePoint(i)->location);
    return c;
}

double plainFrameNs(const PlainCorners& corners) {
    constexpr int kFrames = 50;
    SVector n(0.0, 1.0, 0.0);
    double sum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f)
        for (int b = 0; b < kBodies * kSubSteps; ++b) {
            benchmark::DoNotOptimize(n);
            sum += corners.lowestOnce(n);
        }
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

// A frame as the simulation runs it: each body takes its sub-steps in turn, so its skin is
// cold at its first sub-step only.
void BM_ComputeContactsFrame(benchmark::State& state) {
    RowOfBoxes model;
    std::vector<std::unique_ptr<RestingBody>> bodies;
    for (int i = 0; i < kBodies; ++i) bodies.push_back(std::make_unique<RestingBody>(&model));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (auto& body : bodies)
            for (int s = 0; s < kSubSteps; ++s) body->collectForces();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = ns / 1e6;
    state.counters["ratio"] = ns / plainFrameNs(cornersOf(*bodies[0]->boundingSurfaces()));
    benchmark::DoNotOptimize(bodies[0]->boundingSurfaces()->getContactState());
}
BENCHMARK(BM_ComputeContactsFrame)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// The worst order: every body's first sub-step, then every body's second ..., so each pass
// finds its skin out of the near caches.
void BM_ComputeContactsInterleaved(benchmark::State& state) {
    RowOfBoxes model;
    std::vector<std::unique_ptr<RestingBody>> bodies;
    for (int i = 0; i < kBodies; ++i) bodies.push_back(std::make_unique<RestingBody>(&model));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (int s = 0; s < kSubSteps; ++s)
            for (auto& body : bodies) body->collectForces();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = ns / 1e6;
    state.counters["ratio"] = ns / plainFrameNs(cornersOf(*bodies[0]->boundingSurfaces()));
}
BENCHMARK(BM_ComputeContactsInterleaved)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// Bodies rocking on their keels: the ground normal differs at every sub-step, so no pass can
// take anything from the one before.
void BM_ComputeContactsRocking(benchmark::State& state) {
    RowOfBoxes model;
    std::vector<std::unique_ptr<RestingBody>> bodies;
    for (int i = 0; i < kBodies; ++i) bodies.push_back(std::make_unique<RestingBody>(&model));
    int tick = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (auto& body : bodies)
            for (int s = 0; s < kSubSteps; ++s) {
                body->rock(0.001 * (++tick % 7 - 3));
                body->collectForces();
            }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = ns / 1e6;
    state.counters["ratio"] = ns / plainFrameNs(cornersOf(*bodies[0]->boundingSurfaces()));
}
BENCHMARK(BM_ComputeContactsRocking)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// The frame's rebuild of every skin from its model before the simulation.
void BM_RefreshSkinsFrame(benchmark::State& state) {
    RowOfBoxes model;
    std::vector<std::unique_ptr<RestingBody>> bodies;
    for (int i = 0; i < kBodies; ++i) bodies.push_back(std::make_unique<RestingBody>(&model));
    for (auto _ : state)
        for (auto& body : bodies) body->refreshCollisionSurfaces();
    state.counters["regions"] = kRegions;
}
BENCHMARK(BM_RefreshSkinsFrame)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

void BM_PlainLowestCornerBaseline(benchmark::State& state) {
    RowOfBoxes model;
    RestingBody body(&model);
    const PlainCorners corners = cornersOf(*body.boundingSurfaces());
    SVector n(0.0, 1.0, 0.0);
    for (auto _ : state)
        for (int b = 0; b < kBodies * kSubSteps; ++b) {
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(corners.lowestOnce(n));
        }
}
BENCHMARK(BM_PlainLowestCornerBaseline)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace contact_bench
