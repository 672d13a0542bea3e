// The ATIS broadcast: one composition of a full broadcast (wind with gusts, rain, two cloud
// layers, temperature, dew point, altimeter and the clearance frequency, about a dozen
// phrases with the shipped ATIS voice) against one rendered controller message (the opening
// with call sign and site and one phrase) on the same subscription: the ratio is reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/fixed_iterations.h"
#include "core/airport/runway.h"
#include "core/atc/zylphrases.h"
#include "core/navdb/comm.h"
#include "core/sim/airport.h"
#include "core/sim/vehicle.h"
#include "core/weather/weatherstatus.h"
#include "platform/testing/temp_folder.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/atc/flightservice.h"

namespace atis_bench {

// Times composing an ATIS broadcast against a short controller message, both built in the message
// under construction of one subscription. The fixture fills a temporary folder with the voice and
// grammar files, makes it current, and ties site, airplane and subscription together before the
// goal is reset onto them. The global dictionary and user speaker are replaced meanwhile and put
// back at the end.
class BenchSite : public CATCSite {
public:
    // The list holds the address of a fixture member, so it is emptied before the base destructor
    // runs.
    ~BenchSite() override { subscriptions.clear(); }
};

struct Broadcasting {
    TempFolder folder;
    // Must follow folder: its initializer needs the path, and reverse destruction ends it before
    // the folder goes.
    ScopedCurrentFolder here{folder.path()};
    CZylPhrases phrases;
    // The member initializers save both globals before the constructor body installs its own
    // dictionary and loads the speakers.
    CZylPhrases* previous = phraseDictionary;
    int previousUser = userSpeaker;
    BenchSite site;
    CVehicle plane;
    CATCSubscription subscription;
    CGoalATIS atis;
    CWeatherStatus weather;

    Broadcasting() {
        namespace fs = std::filesystem;
        // Relative paths land in the temporary folder because it is already current.
        fs::create_directories("data");
        for (const char* name : {"speakers.txt", "atcgram.txt", "atisgram.txt", "atcvoice1.txt", "atcvoice2.txt",
                                 "pilotvoice1.txt", "atisvoice1.txt", "uservoice.txt"})
            fs::copy_file(fs::path(ZYL_SOURCE_DATA) / "data" / name, fs::path("data") / name,
                          fs::copy_options::overwrite_existing);
        phraseDictionary = &phrases;
        phrases.loadSpeakers("speakers.txt", 1);
        site.airport = new CAirport;
        site.airport->facilityId = "XZVA";
        auto* clearance = new CComm;
        clearance->flags = CComm::kClearance;
        clearance->frequencies[0].setMHz(121.65);
        site.airport->comms.append(clearance);
        auto* record = new CComm;
        record->flags = CComm::kATIS;
        subscription.commRecord = record;
        subscription.tunedFrequency.setMHz(127.35);
        subscription.site = &site;
        subscription.subscriber = &plane;
        plane.setAircraftId("N123AB");
        site.subscriptions.push_back(&subscription);
        atis.reset(&subscription);
        weather.clearCloudLayers();
        weather.windSpeed = 12;
        weather.windGust = 20;
        weather.windHeading = 243;
        weather.addCloudLayer(2, 2500.0f, 0.0f);
        weather.addCloudLayer(4, 6000.0f, 0.0f);
        weather.phenomena = 0x2000 | 4;
    }
    ~Broadcasting() {
        // Links are cut while goal, subscription, plane and site all still exist; the members are
        // destroyed only after this body.
        atis.reset(nullptr);
        subscription.subscriber = nullptr;
        subscription.site = nullptr;
        // phrases is about to be destroyed, so the global must stop pointing at it.
        phraseDictionary = previous;
        userSpeaker = previousUser;
    }
};

void BM_ATISBroadcast(benchmark::State& state) {
    Broadcasting b;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        b.atis.composeBroadcast(b.weather, 14, 45);
        benchmark::DoNotOptimize(b.subscription.messageUnderConstruction.text.text());
    }
    const double broadcast = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                             static_cast<double>(state.iterations());
    // Read before the next loop, which begins new messages in the same object.
    const int phrases = b.subscription.messageUnderConstruction.phraseCount;
    const auto oneStart = std::chrono::steady_clock::now();
    // Runs after the state loop, so the library's own timing leaves it out; the equal iteration
    // count makes both means comparable.
    for (std::int64_t r = 0; r < state.iterations(); ++r) {
        b.subscription.beginControllerMessageHere();
        b.subscription.sayRoger();
        benchmark::DoNotOptimize(b.subscription.messageUnderConstruction.text.text());
    }
    const double one = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - oneStart).count() /
                       static_cast<double>(state.iterations());
    state.counters["phrases"] = phrases;
    state.counters["ns_broadcast"] = broadcast;
    state.counters["ns_message"] = one;
    // For example, 6000 ns against 1500 ns gives 4.
    state.counters["ratio"] = broadcast / one;
}
BENCHMARK(BM_ATISBroadcast)->Apply(fixedIterations);

}  // namespace atis_bench
