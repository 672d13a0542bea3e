// Reading METAR collection files into the weather: a file of 5,000 reports against one of 500
// over the same 2,000 stations, each read into a fresh weather. The ratio of their times
// stays near ten when nothing a report does grows with the reports read; the file lookups
// of one read are counted, so that no file is opened for each report.
//
// A file of 10,000 reports read into a fresh weather reports "reports_per_second" (the goal:
// at least 37,590, ten times what a public METAR parser publishes) and "ratio": the time of
// the read over that of the baseline, reading and decoding the same reports without placing
// them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/weather/metar.h"
#include "core/weather/testing/station_files.h"
#include "core/weather/weatherfiles.h"
#include "core/weather/weather.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/charstream.h"
#include "support/filelookup.h"
#include "support/testing/file_info_hooks.h"

namespace metarfile_bench {

constexpr int kStations = 2000;

std::string stationId(int i) {
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id = "Q";
    id += letters[i / (26 * 26) % 26];
    id += letters[i / 26 % 26];
    id += letters[i % 26];
    return id;
}

// A program folder with the stations, spread over the inhabited latitudes, and the two files.
struct Files {
    TempFolder folder;
    Files() {
        platform::seedRandom(53);
        std::vector<stationtesting::SStation> stations;
        for (int i = 0; i < kStations; ++i)
            stations.push_back({stationId(i), (platform::nextRandom() / 32767.0 - 0.5) * 2 * 60 * 3600,
                                platform::nextRandom() / 32767.0 * 1295999, platform::nextRandom() % 3000 * 1.0});
        stationtesting::writeStationFiles(folder.path(), stations);
        for (const int reports : {500, 5000, 10000}) {
            std::ofstream out(folder / ("metar/r" + std::to_string(reports) + ".txt"), std::ios::binary);
            for (int i = 0; i < reports; ++i) {
                if (i % 250 == 0) out << "2002/12/15 " << 10 + i / 1000 << ":" << 10 + i % 1000 / 25 << "\r\n";
                const int station = static_cast<int>((i * 7919L) % kStations);
                out << stationId(station) << " 151853Z " << 200 + i % 90 << (5 + i % 20)
                    << "KT 10SM FEW050 SCT" << 100 + i % 50 << " " << i % 30 << "/0" << i % 9 << "\r\n"
                    << "     A30" << 10 + i % 20 << " RMK AO2\r\n";
            }
        }
    }
};

Files& files() {
    static Files f;
    return f;
}

int fileLookups = 0;
int countingLookup(SFileInfo& info) {
    ++fileLookups;
    return diskFileInfoHook(info);
}

// The best of `rounds` reads of the file, each into a fresh weather; the lookups of one read.
double readSeconds(const char* name, int rounds, int& lookups) {
    double best = 0;
    for (int r = 0; r < rounds; ++r) {
        CWeather fresh;
        fileLookups = 0;
        const auto start = std::chrono::steady_clock::now();
        fresh.readMetarFile(name);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lookups = fileLookups;
        if (r == 0 || s < best) best = s;
    }
    return best;
}

void BM_ReadMetarFile(benchmark::State& state) {
    ScopedCurrentFolder here(files().folder.path());
    ScopedFileInfoHook hook(&countingLookup);
    const int reports = static_cast<int>(state.range(0));
    const std::string name = "metar\\r" + std::to_string(reports) + ".txt";
    for (auto _ : state) {
        state.PauseTiming();
        {
            CWeather fresh;
            state.ResumeTiming();
            fresh.readMetarFile(name.c_str());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    int small = 0, large = 0;
    const double few = readSeconds("metar\\r500.txt", 3, small);
    const double many = readSeconds("metar\\r5000.txt", 3, large);
    state.counters["ratio"] = many / few;
    state.counters["lookups_500"] = small;
    state.counters["lookups_5000"] = large;
    state.SetLabel("5,000 reports / 500 over 2,000 stations");
}
BENCHMARK(BM_ReadMetarFile)->Arg(5000)->Apply(fixedIterations)->Unit(benchmark::kMillisecond);

// The baseline: the file's reports read and decoded, placed nowhere.
int decodeOnly(const char* name) {
    CInStreamFile file;
    if (!file.open("", name, 0)) return 0;
    CMetarReportReader reader(file);
    int decoded = 0;
    while (reader.next()) {
        SDecodedMetar record;
        decoded += decodeMetar(reader.text(), record) == 0;
    }
    return decoded;
}

void BM_ReadMetarFileOf10000Reports(benchmark::State& state) {
    ScopedCurrentFolder here(files().folder.path());
    const char* name = "metar\\r10000.txt";
    using Clock = std::chrono::steady_clock;
    double reading = 0, decoding = 0;
    int decoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto start = Clock::now();
            decoded = decodeOnly(name);
            decoding += std::chrono::duration<double>(Clock::now() - start).count();
            CWeather fresh;
            state.ResumeTiming();
            start = Clock::now();
            if (!fresh.readMetarFile(name)) state.SkipWithError("the file was not read");
            reading += std::chrono::duration<double>(Clock::now() - start).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    if (decoded != 10000) state.SkipWithError("a report did not decode");
    state.counters["reports_per_second"] = reading > 0 ? 10000.0 * static_cast<double>(state.iterations()) / reading : 0;
    state.counters["ratio"] = decoding > 0 ? reading / decoding : 0;
}
BENCHMARK(BM_ReadMetarFileOf10000Reports)->Apply(fixedIterations)->Unit(benchmark::kMillisecond);

}  // namespace metarfile_bench
