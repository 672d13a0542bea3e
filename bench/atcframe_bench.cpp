// The ATC frame: the manager's update of 20 tower sites with 10 subscriptions each, one for
// each of 200 airplanes in the situation, against one site with one subscription over the
// same airplanes, the best of 20 runs of 120 frames each in the thread's processor time: the
// time per subscription should stay within 1.5x, and an idle frame (every service waiting)
// allocates nothing. And a taxi instruction said by a subscription (the controller's opening
// with call sign and site, then "taxi to runway" with the active end, into the message and
// its text) against copying the text it made: the ratio is reported.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/airport/runway.h"
#include "core/atc/testing/phrase_files.h"
#include "core/flight/airplane.h"
#include "core/navdb/comm.h"
#include "core/radio/commradio.h"
#include "core/sim/airport.h"
#include "core/sim/testing/situation_testing.h"
#include "support/stringsb.h"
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

// A controller's voice and a pilot's with the words of a taxi instruction.
void writeTaxiPhrases() {
    phrasetesting::writeDataFile("atcgram.txt",
                                 "970 $acid \",\" $site $service\r\n"
                                 "2520 (5014, even) $runway\r\neof\r\n");
    std::vector<phrasetesting::SFragment> words = phrasetesting::spokenWords();
    words.push_back({5014, 2, "taxi to runway", "taxi to runway", "taxi.wav"});
    words.push_back({1760, 3, "tower", "tower", "tower.wav"});
    words.push_back({300, 2, "victor", "victor", "victor.wav"});
    phrasetesting::writeDataFile("c1.txt", phrasetesting::fragmentFileText(words));
    phrasetesting::writeDataFile("p1.txt", phrasetesting::fragmentFileText(words));
    phrasetesting::writeDataFile("speakers.txt",
                                 phrasetesting::speakerFileText({{"atc", "c1.txt"}, {"pilot", "p1.txt"}}));
}

void BM_SayTaxiToRunway(benchmark::State& state) {
    phrasetesting::ScopedDataFolder folder;
    phrasetesting::ScopedPhraseGlobals globals;
    writeTaxiPhrases();
    CZylPhrases phrases;
    phrases.loadSpeakers("speakers.txt", 1);
    CZylPhrases* const previous = phraseDictionary;
    phraseDictionary = &phrases;
    {
        CAirplane plane;
        plane.setAircraftId("N12Z");
        auto* tower = new CComm;
        tower->name = "XZVA";
        tower->flags = CComm::kTower;
        CATCSite site;
        site.airport = new CAirport;
        site.airport->facilityId = "ZVA";
        CRunwayEndData end;
        end.id = "24";
        site.activeEnd = &end;
        CATCSubscription subscription;
        subscription.subscriber = &plane;
        subscription.site = &site;
        subscription.commRecord = tower;
        subscription.atcSpeakerNumber = 0;
        const auto say = [&] {
            subscription.useAbbreviatedCallsign = 0;
            subscription.beginControllerMessageHere();
            subscription.sayTaxiToRunway();
        };
        for (auto _ : state) {
            say();
            benchmark::DoNotOptimize(subscription.messageUnderConstruction.text.text());
        }
        double render = 0.0;
        for (int r = 0; r < 20; ++r) {
            const double start = threadNanoseconds();
            for (int i = 0; i < 200; ++i) say();
            const double ns = (threadNanoseconds() - start) / 200.0;
            if (r == 0 || ns < render) render = ns;
        }
        // Copying the text it made into a string that already has room.
        const std::string made = subscription.messageUnderConstruction.text.text();
        std::string copied(made.size(), ' ');
        double copy = 0.0;
        for (int r = 0; r < 20; ++r) {
            const double start = threadNanoseconds();
            for (int i = 0; i < 200; ++i) {
                copied.assign(made);
                benchmark::DoNotOptimize(copied.data());
            }
            const double ns = (threadNanoseconds() - start) / 200.0;
            if (r == 0 || ns < copy) copy = ns;
        }
        state.counters["ns_say"] = render;
        state.counters["ns_copy"] = copy;
        state.counters["ratio"] = render / copy;
        state.SetLabel(made);
        subscription.subscriber = nullptr;
        subscription.site = nullptr;
        site.activeEnd = nullptr;
    }
    phraseDictionary = previous;
}
BENCHMARK(BM_SayTaxiToRunway)->Apply(fixedIterations);

}  // namespace atcframe_bench
