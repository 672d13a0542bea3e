// The ATC frame: the manager's update of 20 tower sites with 10 subscriptions each, one for
// each of 200 airplanes in the situation, against one site with one subscription over the
// same airplanes, the best of 20 runs of 120 frames each in the thread's processor time: the
// time per subscription should stay within 1.5x, and an idle frame (every service waiting)
// allocates nothing. (Rendering a taxi instruction is measured with the phrases.)
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/flight/airplane.h"
#include "core/navdb/comm.h"
#include "core/radio/commradio.h"
#include "core/sim/airport.h"
#include "core/sim/testing/situation_testing.h"
#include "ui/atc/atcmanager.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/testing/goal_testing.h"

namespace atcframe_bench {

constexpr int kAirplanes = 200;
constexpr float kFrame = 1.0f / 60.0f;

double threadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The airplanes of the situation, each with its COM radio, and a manager whose tower sites
// they subscribe to, `perSite` airplanes to a site.
class CATCWorld {
public:
    CATCWorld(int siteCount, int perSite) {
        world_.world().frameSeconds = kFrame;
        for (int i = 0; i < kAirplanes; ++i) {
            auto plane = std::make_unique<CAirplane>();
            plane->setAircraftId(("N" + std::to_string(100 + i) + "Z").c_str());
            radios_.push_back(std::make_unique<CCommRadio>(plane.get(), makeTag("comm")));
            if (situation->airplanes) situation->airplanes->append(plane.get());
            planes_.push_back(std::move(plane));
        }
        for (int s = 0; s < siteCount; ++s) {
            auto* tower = new CComm;
            tower->name = ("XZ" + std::to_string(10 + s)).c_str();
            tower->flags = CComm::kTower;
            towers_.push_back(tower);
            auto site = std::make_unique<CATCSite>();
            site->airportKey = tower->name;
            site->manager = &manager_;
            for (int k = 0; k < perSite; ++k)
                site->subscribe(*radios_[static_cast<std::size_t>(s * perSite + k)], tower, CFreq(118.3));
            manager_.sites.push_back(std::move(site));
        }
        // The services start and settle into waiting.
        for (int i = 0; i < 10; ++i) manager_.update(kFrame);
    }
    ~CATCWorld() {
        manager_.sites.clear();
        for (CComm* tower : towers_) tower->release();
        if (situation->airplanes)
            for (const auto& plane : planes_) situation->airplanes->remove(plane.get());
    }
    CATCWorld(const CATCWorld&) = delete;
    CATCWorld& operator=(const CATCWorld&) = delete;

    void frame() { manager_.update(kFrame); }
    // The best of `rounds` runs of `frames` frames, in nanoseconds a frame.
    double bestFrame(int rounds, int frames) {
        double best = 0.0;
        for (int r = 0; r < rounds; ++r) {
            const double start = threadNanoseconds();
            for (int f = 0; f < frames; ++f) frame();
            const double ns = (threadNanoseconds() - start) / frames;
            if (r == 0 || ns < best) best = ns;
        }
        return best;
    }

private:
    ScopedSituation world_;
    goaltesting::ScopedATCVoices voices_;  // the services choose their voices as they start
    goaltesting::ScopedGoalRegistry goals_;
    goaltesting::ScopedSpectrum spectrum_;
    std::vector<std::unique_ptr<CAirplane>> planes_;
    std::vector<std::unique_ptr<CCommRadio>> radios_;
    std::vector<CComm*> towers_;
    CATCManager manager_;
};

void BM_ATCFrame(benchmark::State& state) {
    double many = 0.0, one = 0.0, allocations = 0.0;
    {
        CATCWorld world(20, 10);
        for (auto _ : state) world.frame();
        const long long before = allocationCount.load();
        for (int f = 0; f < 120; ++f) world.frame();
        allocations = static_cast<double>(allocationCount.load() - before) / 120.0;
        many = world.bestFrame(20, 120);
    }
    {
        CATCWorld world(1, 1);
        one = world.bestFrame(20, 120);
    }
    state.counters["ns_per_subscription_200"] = many / 200.0;
    state.counters["ns_per_subscription_1"] = one;
    state.counters["ratio"] = many / 200.0 / one;
    state.counters["allocations_per_idle_frame"] = allocations;
}
BENCHMARK(BM_ATCFrame)->Apply(fixedIterations)->Unit(benchmark::kMicrosecond);

}  // namespace atcframe_bench
