// One aerodynamic step of the sample wing in the order the airplane runs it (place, airflow,
// height, coefficients, density, forces, totals), and the same with twenty sections. The
// baseline is a plain loop doing each section's arc tangent, sine and cosine and a rotation;
// the step counts its allocationCount with a counting operator new (none are allowed).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/flight/aeromanager.h"

namespace wing_bench {

using Clock = std::chrono::steady_clock;

// The flight issue's mixer channels, elevator and ailerons a little off centre.
class BenchMixer : public CControlMixerLink {
public:
    int findChannel(const char* name) const override {
        static const char* const names[] = {"Elevator",     "ElevatorTrim", "LeftAileron",
                                            "RightAileron", "Rudder",       "Flaps"};
        for (int i = 0; i < 6; ++i)
            if (std::string(names[i]) == name) return i + 1;
        return -1;
    }
    float rawValue(int c) const override { return c == 6 ? 10.0f : 2.0f; }
    float value(int) const override { return 0.55f; }
};

const BenchMixer mixer;

std::unique_ptr<CWingSectionManager> sampleWing(int sections) {
    auto manager = std::make_unique<CWingSectionManager>();
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(ZYL_SOURCE_DATA);
    CPodFileStream file("world", "zylhawk.wng", "rb", "sveh", CStream::kTextMode);
    manager->readFrom(file, 1);
    std::filesystem::current_path(here);
    for (int i = manager->count(); i < sections; ++i)
        manager->addSection(static_cast<CWingSection*>(manager->item(1 + i % 4)->clone()));
    manager->prepare();
    manager->bindControlMixer(&mixer);
    return manager;
}

void step(CAeroBaseManager& m) {
    m.placeElements(SVector(0.0, 0.0, -0.3));
    m.setAirflowBlocked(0);
    m.velocity = SVector(0.5, -6.0, 150.0);
    m.angularRate = SVector(0.02, 0.01, -0.03);
    m.mach = 0.14f;
    m.updateAirflow(0.02f);
    m.setHeightAboveGround(500.0f);
    m.computeCoefficients();
    m.setDensity(0.0022f);
    m.computeForces();
    SVector f = m.totalForce();
    SVector t = m.totalMoment();
    benchmark::DoNotOptimize(f);
    benchmark::DoNotOptimize(t);
}

// Per section: the arc tangent of the airflow, the sine and cosine of the angle and one rotation.
double baselineNanoseconds(std::int64_t passes, int sections) {
    volatile double y = -6.0, z = 150.0;
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < passes; ++i) {
        for (int s = 0; s < sections; ++s) {
            const double a = std::atan2(-y, z + s);
            double f = std::sin(a) * 1.2 + std::cos(a) * 0.03;
            benchmark::DoNotOptimize(f);
        }
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
}

void BM_WingStep(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    auto manager = sampleWing(sections);
    for (int i = 0; i < 10; ++i) step(*manager);
    const long long before = allocationCount.load();
    const auto begin = Clock::now();
    for (auto _ : state) step(*manager);
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
    state.counters["allocationCount"] = static_cast<double>(allocationCount.load() - before);
    const double baseline = baselineNanoseconds(state.iterations(), manager->count());
    if (baseline > 0) state.counters["ratio"] = ns / baseline;
    state.counters["sections"] = manager->count();
}
BENCHMARK(BM_WingStep)->Arg(6)->Arg(20)->Apply(fixedIterations);

}  // namespace wing_bench

namespace wing_bench {

// The baseline loop alone: its instructions are part of BM_WingStep's count at a fixed
// iteration count, so the wing step's own count is the difference.
void BM_WingBaseline(benchmark::State& state) {
    const int sections = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(baselineNanoseconds(1, sections));
}
BENCHMARK(BM_WingBaseline)->Arg(6)->Arg(20)->Apply(fixedIterations);

}  // namespace wing_bench
