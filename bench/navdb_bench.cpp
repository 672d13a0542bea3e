// The navigation database: opening an airport database of 30,000 records against one of 300
// (disk and pod), a globe-cell search that loads about 500 records against one read() of the
// same bytes, and the magnetic model at a fixed and a moving position against a plain loop of
// the same number of sines and cosines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/mounted_pod.h"
#include "core/base/podset.h"
#include "core/math/position.h"
#include "core/navdb/database.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/magvar.h"
#include "engine/testing/podbuilder.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/filelookup.h"
#include "support/tag.h"

namespace navdb_bench {

constexpr std::uint32_t kAirport = makeTag("aprt");

// Airports in one band of latitude over 60 globe columns: about 500 to a cell at 30,000.
std::vector<DBRecord> airports(int count) {
    platform::seedRandom(12345);
    const SDBSchema& s = airportSchema();
    std::vector<DBRecord> out;
    for (int i = 0; i < count; ++i) {
        DBRecord r = newRecord(s);
        char key[16];
        std::snprintf(key, sizeof key, "K%07d", (i * 7919) % 9999991);
        setRecordText(s, r, "akey", key);
        setRecordText(s, r, "anam", std::string("AIRPORT ") + key);
        setRecordDouble(s, r, "alat", (46.4 + 0.7 * platform::nextRandom() / 32768.0) * 3600.0);
        setRecordDouble(s, r, "alon", (i % 60) * 5062.5 + 5062.5 * platform::nextRandom() / 32768.0);
        out.push_back(std::move(r));
    }
    return out;
}

// Two program folders, one of 300 airports and one of 30,000, each also packed into a pod.
struct Folders {
    TempFolder root;
    Folders() {
        for (int count : {300, 30000}) {
            const std::string dir = root / std::to_string(count);
            std::filesystem::create_directories(dir + "/database");
            std::vector<DBRecord> records = airports(count);
            writeDatabase(dir + "/database", airportSchema(), records, 1);
            podtesting::PodContent pod;
            for (const char* name : {"AIRPORT.DBD", "AIRPORT.DBT", "AIRPORT.DBI", "APRTGLOB.DBI"}) {
                pod.members.push_back({std::string("database\\") + name, fileBytes(dir + "/database/" + name), 0});
            }
            std::filesystem::create_directories(dir + "/pod");
            podtesting::writeBytes(dir + "/pod/nav.pod", podtesting::buildPod2(pod));
        }
    }
};

Folders& folders() {
    static Folders f;
    return f;
}

double openSeconds(int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        CDatabase db("airport", 0, kAirport, nullptr, 0);
        benchmark::DoNotOptimize(db.recordCount());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Opens the large database each iteration; "ratio" is its time over the small one's,
// measured alternately in the same run.
void BM_OpenAirportDatabase(benchmark::State& state) {
    const bool inPod = state.range(0) != 0;
    Folders& f = folders();
    const std::string sub = inPod ? "/pod" : "/database/..";
    double small = 0, large = 0;
    for (auto _ : state) {
        {
            ScopedCurrentFolder here(f.root / ("300" + sub));
            std::unique_ptr<MountedPod> pod(inPod ? new MountedPod : nullptr);
            small += openSeconds(20);
        }
        ScopedCurrentFolder here(f.root / ("30000" + sub));
        std::unique_ptr<MountedPod> pod(inPod ? new MountedPod : nullptr);
        large += openSeconds(20);
    }
    state.counters["ratio"] = small > 0 ? large / small : 0;
    state.SetLabel(inPod ? "pod" : "disk");
}
BENCHMARK(BM_OpenAirportDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// A cell search and the records it finds copied out.
void BM_CellSearchLoadsRecords(benchmark::State& state) {
    ScopedCurrentFolder here(folders().root / "30000");
    std::int64_t records = 0;
    for (auto _ : state) {
        CDatabase db("airport", "aprtglob", 0, kAirport, nullptr, 0);
        SAirportRecordArray found(db, db.search("012165", 6, 0));
        records += found.count();
        benchmark::DoNotOptimize(found.at(0));
    }
    state.SetItemsProcessed(records);
    state.counters["records"] = static_cast<double>(records) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CellSearchLoadsRecords)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// Baseline: one read() of as many records' bytes from the data file.
void BM_CellSearchBaselineRead(benchmark::State& state) {
    ScopedCurrentFolder here(folders().root / "30000");
    std::vector<char> buffer(500 * 260);
    std::int64_t records = 0;
    for (auto _ : state) {
        const int fd = ::open("database/AIRPORT.DBD", O_RDONLY);
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), 56);
        ::close(fd);
        records += n / 260;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(BM_CellSearchBaselineRead)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// A degree-12 model of fixed-seed coefficients in a folder of its own.
struct MagneticFolder {
    TempFolder dir;
    MagneticFolder() {
        platform::seedRandom(7);
        std::string text = "    2025.0  BENCH  01/01/2025\n";
        for (int n = 1; n <= 12; ++n)
            for (int m = 0; m <= n; ++m) {
                char line[96];
                std::snprintf(line, sizeof line, "%3d%3d%10.1f%10.1f%8.1f%8.1f\n", n, m,
                              (platform::nextRandom() - 16384) * 2.0 / n, (platform::nextRandom() - 16384) * 2.0 / n,
                              (platform::nextRandom() - 16384) / 1000.0, (platform::nextRandom() - 16384) / 1000.0);
                text += line;
            }
        dir.write("DATA/MAGVAR.DAT", text + "9999\n");
    }
};

void runMagnetic(benchmark::State& state, bool moving) {
    static MagneticFolder folder;
    ScopedCurrentFolder here(folder.dir.path());
    resetMagneticModelForTests();
    SPosition p = makePosition(47.0 * 3600, 8.0 * 3600, 3000);
    double sum = 0;
    for (auto _ : state) {
        if (moving) {
            p.latitude += 0.5;
            p.longitude = p.longitude.value + 0.5;
        }
        sum += getMagneticVariation(p);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    resetMagneticModelForTests();
}

void BM_MagneticVariationFixed(benchmark::State& state) { runMagnetic(state, false); }
BENCHMARK(BM_MagneticVariationFixed)->Apply(fixedIterations);
void BM_MagneticVariationMoving(benchmark::State& state) { runMagnetic(state, true); }
BENCHMARK(BM_MagneticVariationMoving)->Apply(fixedIterations);

// Baseline: a plain loop of the synthesis's 91 multiply-adds and 14 sines and cosines.
void BM_MagneticBaselineLoop(benchmark::State& state) {
    float x = 0.1f, sum = 0;
    for (auto _ : state) {
        x += 1e-4f;
        for (int i = 0; i < 7; ++i) sum += std::sin(x + static_cast<float>(i)) * std::cos(x - static_cast<float>(i));
        for (int i = 0; i < 91; ++i) sum = sum * 0.999f + x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MagneticBaselineLoop)->Apply(fixedIterations);

}  // namespace navdb_bench
