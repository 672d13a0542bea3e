// The cost of a profile session's changes in a large settings file, against writing the same
// bytes plainly: a save must cost about one replacement of the file whatever its size, not
// grow with the size times the changes. Each benchmark reports "ratio": its time per run
// over the baseline's, both measured in this process a moment apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/settings.h"
#include "bench/file_baselines.h"
#include "bench/seconds_per_call.h"
#include "platform/profile.h"
#include "platform/testing/temp_folder.h"

namespace profile_bench {

using Clock = std::chrono::steady_clock;

struct BenchFolder {
    BenchFolder() {
        std::filesystem::create_directories(folder.path() + "/system");
        std::filesystem::current_path(folder.path());
    }
    TempFolder folder;
};

void enterFolder() { static BenchFolder f; }

// About `megabytes` of settings of other programs' kind: sections of twenty keys each.
std::string largeFile(std::int64_t megabytes) {
    std::string text;
    const std::size_t size = static_cast<std::size_t>(megabytes) << 20;
    text.reserve(size + 4096);
    char line[96];
    for (int section = 0; text.size() < size; ++section) {
        std::snprintf(line, sizeof line, "[Extra%d]\r\n", section);
        text += line;
        for (int key = 0; key < 20; ++key) {
            std::snprintf(line, sizeof line, "someRatherLongKeyName%d=%d,%d,%d\r\n", key, section, key, section * key);
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

std::string contentsOf(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Times `work` on a fresh copy of the file each run; the ratio is to one durable
// replacement of the bytes the work leaves.
void runAgainstReplace(benchmark::State& state, const std::string& before, void (*work)()) {
    enterFolder();
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        putFile("system/zyl.ini", before);
        state.ResumeTiming();
        const auto start = Clock::now();
        work();
        spent += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const std::string after = contentsOf("system/zyl.ini");
    const double base = secondsPerCall([&] { durableReplace("system/zyl.ini", after); }, 2);
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / base;
    state.counters["MB"] = static_cast<double>(after.size()) / (1 << 20);
}

// New keys spread over the file's sections, changed values and removed keys, in one session.
void changeManyKeys() {
    platform::ProfileSession session(".\\system\\zyl.ini");
    char section[32], key[32];
    for (int i = 0; i < 600; ++i) {
        std::snprintf(section, sizeof section, "Extra%d", i * 7);
        std::snprintf(key, sizeof key, "added%d", i);
        platform::writePrivateProfileString(section, key, "1", ".\\system\\zyl.ini");
        std::snprintf(key, sizeof key, "someRatherLongKeyName%d", i % 20);
        platform::writePrivateProfileString(section, key, "changed", ".\\system\\zyl.ini");
        if (i % 3 == 0) {
            std::snprintf(key, sizeof key, "someRatherLongKeyName%d", (i + 1) % 20);
            platform::writePrivateProfileString(section, key, nullptr, ".\\system\\zyl.ini");
        }
        std::snprintf(section, sizeof section, "New%d", i % 50);
        platform::writePrivateProfileString(section, key, "new", ".\\system\\zyl.ini");
    }
}

void BM_ProfileChangesInALargeFile(benchmark::State& state) {
    runAgainstReplace(state, largeFile(state.range(0)), changeManyKeys);
}
BENCHMARK(BM_ProfileChangesInALargeFile)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// The program's shut-down save into a large zyl.ini that holds none of its keys yet: every
// key is new.
void BM_SaveGlobalSettingsIntoALargeFile(benchmark::State& state) {
    runAgainstReplace(state, largeFile(state.range(0)), saveGlobalSettings);
}
BENCHMARK(BM_SaveGlobalSettingsIntoALargeFile)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace profile_bench
