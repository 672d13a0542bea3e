// Rain per frame: the drops moved with the wind and drawn through the 3D pipeline into a
// renderer that only counts its lists, with 70 and with 700 drops. The cost must grow no
// faster than the drops: "ratio" is the time of a frame at 700 over that at 70 (at most 12),
// "allocations" what the frames after the first allocated (0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/alloc_counter.h"
#include "bench/counting_view.h"
#include "bench/fixed_iterations.h"
#include "core/base/framestep.h"
#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/precipitation.h"
#include "platform/random.h"

namespace precipitation_bench {

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

void BM_RainFrame(benchmark::State& state) {
    CCountingNorthView view;
    const SPosition savedEye = SViewPoint::eye;
    SViewPoint::setEye(makePosition(47.0 * 3600, 8.0 * 3600, 3000.0));
    platform::seedRandom(9);
    auto few = std::make_unique<SRainEffect>(), many = std::make_unique<SRainEffect>();
    few->setDropCount(70);
    many->setDropCount(700);
    const SVector wind(12.0, 0.0, -5.0);
    SCloudFrame cloudFrame;  // the frame step's time, at rest over ground at 0 ft
    cloudFrame.seconds = static_cast<float>(frameStep) / 65536.0f;
    const auto frame = [&wind, &cloudFrame](SRainEffect& rain) {
        rain.update(wind, cloudFrame);
        rain.draw();
    };
    frame(*few);  // the first frame builds the index list
    frame(*many);
    double small = 0, large = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = allocationCount.load();
        auto start = Clock::now();
        frame(*few);
        small += nsSince(start);
        start = Clock::now();
        frame(*many);
        large += nsSince(start);
        allocations += allocationCount.load() - before;
    }
    SViewPoint::setEye(savedEye);
    const double n = static_cast<double>(state.iterations());
    state.counters["ns_per_frame_70"] = small / n;
    state.counters["ns_per_frame_700"] = large / n;
    state.counters["ratio"] = large / small;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_RainFrame)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace precipitation_bench
