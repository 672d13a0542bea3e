// Costs of the settings files against the plain file operations they are built on: reading
// and writing every key of zyl.ini, the render settings, and the key file. Each benchmark
// that has a baseline reports "ratio": its time per run over the baseline's, both measured
// in this process a moment apart.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/input/keys.h"
#include "app/settings.h"
#include "bench/file_baselines.h"
#include "bench/seconds_per_call.h"
#include "engine/inifile.h"
#include "platform/testing/temp_folder.h"

namespace settings_bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One program folder for the whole run, with a full zyl.ini as the program writes it.
struct SettingsFolder {
    SettingsFolder() {
        fs::create_directories(folder.path() + "/system");
        fs::current_path(folder.path());
        saveGlobalSettings();
        std::ifstream in("system/zyl.ini", std::ios::binary);
        zyl.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The same keys with every value changed, so that a save must rewrite each line.
        std::size_t from = 0;
        for (std::size_t at; (at = zyl.find('=', from)) != std::string::npos; from = zyl.find('\n', at) + 1) {
            changed.append(zyl, from, at + 1 - from);
            changed += "12345\r\n";
        }
        changed.append(zyl, from, std::string::npos);
    }
    TempFolder folder;
    std::string zyl;      // as saved from the built-in values
    std::string changed;  // every value different
};

SettingsFolder& folder() {
    static SettingsFolder f;
    return f;
}

std::size_t plainRead(const char* name) {
    char buffer[16384];
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    std::size_t total = 0;
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) total += static_cast<std::size_t>(n);
    close(fd);
    return total;
}

// Runs the benchmark loop timing only `work`, then reports the ratio to the baseline.
void runAgainst(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& work,
                const std::function<void()>& baseline, int baselineCalls) {
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto start = Clock::now();
        work();
        spent += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double base = secondsPerCall(baseline, baselineCalls);
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / base;
    state.counters["baseline_us"] = base * 1e6;
}

void nothing() {}

void BM_PlainReadOfZylIni(benchmark::State& state) {
    putFile("system/zyl.ini", folder().zyl);
    for (auto _ : state) benchmark::DoNotOptimize(plainRead("system/zyl.ini"));
}
BENCHMARK(BM_PlainReadOfZylIni);

void BM_DurableReplaceOfZylIni(benchmark::State& state) {
    for (auto _ : state) durableReplace("system/zyl.ini", folder().zyl);
}
BENCHMARK(BM_DurableReplaceOfZylIni)->Unit(benchmark::kMicrosecond);

// Every key read into its global; ratio against one plain read of the file.
void BM_LoadGlobalSettings(benchmark::State& state) {
    putFile("system/zyl.ini", folder().zyl);
    runAgainst(
        state, nothing, loadGlobalSettings, [] { benchmark::DoNotOptimize(plainRead("system/zyl.ini")); }, 200);
}
BENCHMARK(BM_LoadGlobalSettings)->Unit(benchmark::kMicrosecond);

// Nothing changed since the last save: nothing needs writing. Ratio against a plain read.
void BM_SaveGlobalSettingsUnchanged(benchmark::State& state) {
    putFile("system/zyl.ini", folder().zyl);
    loadGlobalSettings();
    runAgainst(
        state, nothing, saveGlobalSettings, [] { benchmark::DoNotOptimize(plainRead("system/zyl.ini")); }, 200);
}
BENCHMARK(BM_SaveGlobalSettingsUnchanged)->Unit(benchmark::kMicrosecond);

// Every written key differs from the file. Ratio against one durable replacement of the file.
void BM_SaveGlobalSettingsAllChanged(benchmark::State& state) {
    putFile("system/zyl.ini", folder().zyl);
    loadGlobalSettings();
    runAgainst(
        state, [] { putFile("system/zyl.ini", folder().changed); }, saveGlobalSettings,
        [] { durableReplace("system/zyl.ini", folder().zyl); }, 20);
    putFile("system/zyl.ini", folder().zyl);
}
BENCHMARK(BM_SaveGlobalSettingsAllChanged)->Unit(benchmark::kMicrosecond);

// The render settings at start-up: 18 keys read and written back unchanged.
void BM_LoadRenderSettings(benchmark::State& state) {
    loadRenderSettings();
    runAgainst(
        state, nothing, loadRenderSettings, [] { benchmark::DoNotOptimize(plainRead("system/render.ini")); }, 200);
}
BENCHMARK(BM_LoadRenderSettings)->Unit(benchmark::kMicrosecond);

// One changed value of a settings file of the engine. Ratio against a durable replacement.
void BM_IniFileChangedValue(benchmark::State& state) {
    putFile("system/skies.ini", folder().zyl);
    CIniFile ini(".\\system\\skies.ini", "Graphics");
    int value = 0;
    runAgainst(
        state, nothing, [&] { ini.setInt("gamePIXX", ++value); },
        [] { durableReplace("system/skies.ini", folder().zyl); }, 20);
}
BENCHMARK(BM_IniFileChangedValue)->Unit(benchmark::kMicrosecond);

// The key file written at shut-down. Ratio against a durable replacement of the same bytes.
void BM_SaveKeyFile(benchmark::State& state) {
    CZylKeyManager manager;
    manager.buildDefaultSets();
    manager.save("system\\default.key");
    std::ifstream in("system/default.key", std::ios::binary);
    const std::string keys((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    runAgainst(
        state, nothing, [&] { manager.save(nullptr); }, [&] { durableReplace("system/default.key", keys); }, 20);
    state.counters["bytes"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_SaveKeyFile)->Unit(benchmark::kMicrosecond);

}  // namespace settings_bench
