// Feeds arbitrary bytes to the METAR collection file reader as a file of reports over a small
// station database; the weather is made once and put back after each input. Afterwards the
// tree must hold exactly its observations, each reported station at most once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "core/weather/testing/station_files.h"
#include "core/weather/weather.h"
#include "support/testing/fuzz_testing.h"

namespace {

struct SKeptReportWeather {
    struct SOriginal {
        CWeatherObservation* observation;
        CWeatherStatus status;
    };
    CWeather weather;
    std::vector<SOriginal> originals;

    SKeptReportWeather() {
        for (CWeatherObservation* o : weather.observationTree.allObservations) originals.push_back({o, o->status});
    }
    // Reports add the observations of their stations, after the others (none of the grid has
    // a station's ID), and give weather to those around them.
    void restore() {
        CWOMasterTree& tree = weather.observationTree;
        if (tree.allObservations.size() < originals.size()) std::abort();  // a report took one away
        const CWeatherObservationList added(tree.allObservations.begin() + static_cast<std::ptrdiff_t>(originals.size()),
                                            tree.allObservations.end());
        for (CWeatherObservation* o : added) {
            tree.remove(o);
            delete o;
        }
        for (SOriginal& k : originals)
            if (k.observation->statusKnown) {
                k.observation->status = k.status;
                k.observation->statusKnown = false;
            }
        if (tree.allObservations.size() != originals.size()) std::abort();
        for (std::size_t i = 0; i < originals.size(); ++i)
            if (tree.allObservations[i] != originals[i].observation) std::abort();
    }
};

std::unique_ptr<SKeptReportWeather> kept;
const char* const kFuzzStations[] = {"XZVA", "XZKR", "KJFK", "EGLL"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("weatherfiles_fuzz");
    if (!stationtesting::writeStationFiles(".", {{"XZVA", 169380.0, 29340.0, 1480.0},
                                                 {"XZKR", 167580.0, 26820.0, 2130.0},
                                                 {"KJFK", 146340.0, 1030320.0, 13.0},
                                                 {"EGLL", 185040.0, 1295640.0, 83.0}}))
        std::abort();
    kept = std::make_unique<SKeptReportWeather>();
    std::atexit([] { kept.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 18) return 0;
    fuzztesting::writeWholeFile("metar/reports.txt", data, size);
    kept->weather.readMetarFile("metar\\reports.txt");
    const CWOMasterTree& tree = kept->weather.observationTree;
    if (tree.count() != static_cast<int>(tree.allObservations.size())) std::abort();
    if (tree.allObservations.size() > kept->originals.size() + std::size(kFuzzStations)) std::abort();
    for (const char* id : kFuzzStations) {
        int n = 0;
        for (const CWeatherObservation* o : tree.allObservations) n += std::strcmp(o->status.stationId, id) == 0;
        if (n > 1) std::abort();
    }
    kept->restore();
    return 0;
}
