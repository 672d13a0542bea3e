// The global weather and the object records.
//
// The weather made as a world reset makes it, against making its observations alone; many
// observations filed at one point against as many spread out;
// `getStatusAt` over the 5-degree grid and 5,000 airports against a linear scan of every
// observation for the same nearest ten (the baseline, same process); the per-frame `update`
// over 1,000 subscribers against 100, per subscriber; `getWindVector` and `refreshAir` with
// nothing due against a plain three-component blend (instructions per call through
// scripts/callgrind.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/base/framestep.h"
#include "core/weather/objweather.h"
#include "core/weather/observation.h"
#include "core/weather/weather.h"
#include "core/weather/weatherworld.h"
#include "platform/random.h"

namespace weather_bench {

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

void fiveThousandAirports(std::vector<SPosition>& out) {
    platform::seedRandom(26);
    for (int i = 0; i < 5000; ++i) {
        const double latitude = (platform::nextRandom() / 32767.0 - 0.5) * 2 * 60 * 3600;
        const double longitude = platform::nextRandom() / 32767.0 * 1295999;
        out.push_back(makePosition(latitude, longitude, platform::nextRandom() % 5000));
    }
}

class CFiveThousandAirports : public CWeatherWorld {
public:
    void listAirportPositions(std::vector<SPosition>& out) override { fiveThousandAirports(out); }
};

// The global weather of the test with the airports, put back afterwards.
struct BenchWeather {
    CWeather* previous = weather;
    std::unique_ptr<CWeather> own;
    BenchWeather() {
        CFiveThousandAirports airports;
        CWeatherWorld* const previousWorld = setWeatherWorld(&airports);
        own = std::make_unique<CWeather>();
        setWeatherWorld(previousWorld);
        weather = own.get();
    }
    ~BenchWeather() { weather = previous; }
};

std::vector<SPosition> places(int n) {
    std::vector<SPosition> out;
    for (int i = 0; i < n; ++i)
        out.push_back(makePosition((platform::nextRandom() / 32767.0 - 0.5) * 2 * 50 * 3600,
                                   platform::nextRandom() / 32767.0 * 1295999, 3000));
    return out;
}

void BM_StatusAt(benchmark::State& state) {
    BenchWeather w;
    const std::vector<SPosition> at = places(256);
    CWeatherStatus out;
    std::size_t i = 0;
    for (auto _ : state) {
        w.own->getStatusAt(out, at[i]);
        i = (i + 1) & 255;
    }
    const auto start = Clock::now();
    for (const SPosition& p : at) w.own->getStatusAt(out, p);
    const double tree = nsSince(start) / at.size();
    // The baseline: every observation measured, the nearest ten selected.
    CWeatherObservationList all;
    const auto scanStart = Clock::now();
    for (const SPosition& p : at) {
        all.clear();
        for (CWeatherObservation* o : w.own->observationTree.allObservations) {
            const float d = static_cast<float>(greatCircleDistance(p, o->position));
            if (d <= weatherSearchRadius) {
                o->distance = d;
                all.push_back(o);
            }
        }
        CWeather::selectNearest(p, all);
    }
    const double scan = nsSince(scanStart) / at.size();
    state.counters["observations"] = w.own->observationTree.count();
    state.counters["ratio"] = tree / scan;
    state.SetLabel("tree query and blends / linear scan");
}
BENCHMARK(BM_StatusAt)->Apply(fixedIterations)->Unit(benchmark::kMicrosecond);

void BM_UpdateSubscribers(benchmark::State& state) {
    BenchWeather w;
    const std::int32_t step = frameStep;
    frameStep = 65536 / 60;
    const auto run = [&](int n, int frames) {
        std::vector<std::unique_ptr<CObjectWeatherData>> records;
        for (const SPosition& p : places(n)) records.push_back(std::make_unique<CObjectWeatherData>(p));
        // The best of five runs, so a busy machine's stalls do not land on one side only.
        double best = 0;
        for (int k = 0; k < 5; ++k) {
            const auto start = Clock::now();
            for (int f = 0; f < frames; ++f) w.own->update();
            const double ns = nsSince(start) / frames / n;
            if (k == 0 || ns < best) best = ns;
        }
        return best;
    };
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CObjectWeatherData>> records;
    for (const SPosition& p : places(n)) records.push_back(std::make_unique<CObjectWeatherData>(p));
    for (auto _ : state) w.own->update();
    records.clear();
    const double own = run(n, 2000);
    state.counters["ns_per_subscriber"] = own;
    state.counters["ratio"] = own / run(100, 2000);
    state.SetLabel("per subscriber / at 100 subscribers");
    frameStep = step;
}
BENCHMARK(BM_UpdateSubscribers)->Arg(100)->Arg(1000)->Apply(fixedIterations);

// A world reset's weather: the grid and 5,000 airports filed in the observation tree,
// against making the same observations and listing them in a vector (the baseline, same
// process). Filing each one is a step down the tree, flat in the size of the leaves.
void BM_WeatherGrid(benchmark::State& state) {
    CFiveThousandAirports airports;
    CWeatherWorld* const previousWorld = setWeatherWorld(&airports);
    std::size_t count = 0;
    for (auto _ : state) {
        CWeather built;
        count = built.observationTree.allObservations.size();
    }
    const auto start = Clock::now();
    for (int i = 0; i < 5; ++i) CWeather built;
    const double own = nsSince(start) / 5;
    std::vector<SPosition> at;
    for (float latitude = 306000.0f; latitude >= -306000.0f; latitude -= static_cast<float>(weatherGridStep))
        for (float longitude = 0.0f; longitude < 1296000.0f; longitude += static_cast<float>(weatherGridStep))
            at.push_back(makePosition(latitude, longitude, 0.0));
    fiveThousandAirports(at);
    setWeatherWorld(previousWorld);
    const auto listStart = Clock::now();
    for (int i = 0; i < 5; ++i) {
        std::vector<std::unique_ptr<CWeatherObservation>> listed;
        listed.reserve(at.size());
        for (const SPosition& p : at) {
            listed.push_back(std::make_unique<CWeatherObservation>());
            listed.back()->position = p;
        }
        benchmark::DoNotOptimize(listed.data());
    }
    const double list = nsSince(listStart) / 5;
    state.counters["observations"] = static_cast<double>(count);
    state.counters["ratio"] = own / list;
    state.SetLabel("weather made / observations made into a vector");
}
BENCHMARK(BM_WeatherGrid)->Apply(fixedIterations)->Unit(benchmark::kMillisecond);

// 4,000 observations at one point, where the leaf stops splitting at the depth limit, filed
// into a master tree against as many spread over the earth (the baseline, same process):
// a leaf that grows without end must not be scanned for each one it takes.
void BM_ObservationsAtOnePoint(benchmark::State& state) {
    constexpr int kCount = 4000;
    std::vector<std::unique_ptr<CWeatherObservation>> owned;
    for (int i = 0; i < kCount; ++i) owned.push_back(std::make_unique<CWeatherObservation>());
    const auto file = [&](bool onePoint) {
        for (int i = 0; i < kCount; ++i)
            owned[i]->position = onePoint ? makePosition(170000, 29000, 0)
                                          : makePosition((i % 70) * 9000.0 - 310000.0, (i / 70) * 20000.0, 0);
        CWOMasterTree tree;
        for (const auto& o : owned) tree.insert(o.get());
        benchmark::DoNotOptimize(tree.count());
    };  // the tree goes without deleting them
    for (auto _ : state) file(true);
    const auto start = Clock::now();
    for (int i = 0; i < 5; ++i) file(true);
    const double own = nsSince(start);
    const auto spreadStart = Clock::now();
    for (int i = 0; i < 5; ++i) file(false);
    state.counters["ratio"] = own / nsSince(spreadStart);
    state.SetLabel("at one point / spread");
}
BENCHMARK(BM_ObservationsAtOnePoint)->Apply(fixedIterations)->Unit(benchmark::kMillisecond);

// The record's per-step calls when nothing is due.
void BM_RecordStep(benchmark::State& state) {
    BenchWeather w;
    const SPosition at = makePosition(169380, 29340, 3000);
    CObjectWeatherData record(at);
    record.updateAir(0);
    SVector wind;
    record.getWindVector(wind, at);
    record.refreshAir(at);
    const bool windCall = state.range(0) == 0;
    for (auto _ : state) {
        if (windCall)
            benchmark::DoNotOptimize(record.getWindVector(wind, at));
        else
            record.refreshAir(at);
    }
    const int rounds = 1000000;
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (windCall)
            benchmark::DoNotOptimize(record.getWindVector(wind, at));
        else
            record.refreshAir(at);
    }
    const double own = nsSince(start) / rounds;
    SVector a{1, 2, 3}, b{4, 5, 6}, out;
    float blend = 0.25f;
    start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        benchmark::DoNotOptimize(blend);
        out = a * (1.0 - blend) + b * blend;
        benchmark::DoNotOptimize(out);
    }
    const double plain = nsSince(start) / rounds;
    state.counters["ratio"] = own / plain;
    state.SetLabel(windCall ? "getWindVector / plain blend" : "refreshAir / plain blend");
}
BENCHMARK(BM_RecordStep)->Arg(0)->Arg(1)->Apply(fixedIterations);

}  // namespace weather_bench
