// The plug-in manager's frame calls: begin-frame and idle to 20 libraries that do nothing in
// either, against the same 40 calls made straight through the slots, each between two clock
// readings with the seconds added up as the manager does. The difference is the fault guard
// and the walk; the ratio shows it, and no call allocates.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "sdk/dllmanager.h"
#include "wincore/clock.h"

namespace pluginframe_bench {

constexpr int kLibraries = 20;

struct QuietPlugins {
    QuietPlugins() {
        std::filesystem::create_directories("modules/pc");
        for (int i = 0; i < kLibraries; ++i) {
            const std::string name = "modules/pc/q" + std::to_string(100 + i) + ".so";
            std::filesystem::copy_file(std::string(ZYL_SDK_FIXTURE_DIR) + "/quiet.so", name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        manager = std::make_unique<CDLLManager>();
        manager->scanPlugins(true);
    }
    ~QuietPlugins() {
        manager.reset();
        std::filesystem::remove_all("modules");
    }
    std::unique_ptr<CDLLManager> manager;
};

// Nanoseconds of one frame's 40 calls straight through the slots, timed as the manager times.
double baselinePerFrame(CDLLManager& manager) {
    constexpr int kFrames = 20000;
    double seconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        for (std::uint32_t i = 1; i <= manager.files.count(); ++i) {
            const SDLLCallbacks& slots = manager.files.at(i)->callbacks;
            std::uint32_t before = readTicks();
            slots.DLLBeginFrame();
            seconds += elapsedDLLSeconds(before, readTicks());
            before = readTicks();
            slots.DLLIdle(0.02f);
            seconds += elapsedDLLSeconds(before, readTicks());
        }
        benchmark::DoNotOptimize(seconds);
    }
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / kFrames;
}

void BM_PluginFrameCalls(benchmark::State& state) {
    // The fixture is built with the benchmarks; a build without it says so rather than abort.
    if (!std::filesystem::exists(std::string(ZYL_SDK_FIXTURE_DIR) + "/quiet.so"))
        return state.SkipWithError("no quiet.so in " ZYL_SDK_FIXTURE_DIR ": build the target zyl_sdk_fixture_quiet");
    QuietPlugins plugins;
    if (plugins.manager->files.count() != kLibraries) {
        state.SkipWithError("the quiet plug-ins did not load");
        return;
    }
    const long long allocationsBefore = allocationCount.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        plugins.manager->beginFrame();
        plugins.manager->idle(0.02f);
    }
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["ratio"] = ns / static_cast<double>(state.iterations()) / baselinePerFrame(*plugins.manager);
}
BENCHMARK(BM_PluginFrameCalls);

}  // namespace pluginframe_bench
