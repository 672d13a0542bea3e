// The script host's idle callback: 20 scripts with period 0 whose Main does nothing, against
// the same 20 calls of Main made straight with PyObject_CallObject on one argument tuple.
// The difference is the walk, the period test and the timing around each call; the ratio is
// per script, and the frame allocates nothing of the plug-in's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "plugins/pyhost/scripthost.h"
#include "plugins/pyhost/zylsdkmodule.h"
#include "sdk/include/zylsdk_entries.h"
#include "wincore/clock.h"

extern "C" {
void DLLInitPrivate(ZylHostEntry* hostApi, void* library);
void DLLInit(SDLLCallbacks* callbacks, SDLLInfo* info, SDLLRegistration** registrations);
void DLLKill();
}

namespace pyhost_bench {

constexpr int kScripts = 20;

// The plug-in started in a folder of its own with 20 idle scripts running.
struct IdleScripts {
    IdleScripts() {
        char pattern[] = "pyhostbench.XXXXXX";
        if (!::mkdtemp(pattern)) return;
        started = std::filesystem::current_path();
        folder = std::filesystem::absolute(pattern);
        std::filesystem::current_path(folder);
        std::filesystem::create_directories("modules/scripts/global");
        for (int i = 0; i < kScripts; ++i)
            std::ofstream("modules/scripts/global/idle" + std::to_string(i) + ".py") << "def Main(dt):\n    pass\n";
        table[kHostGetSystemTimer] = reinterpret_cast<ZylHostEntry>(&readTicks);
        DLLInitPrivate(table, &library);
        DLLInit(&callbacks, &info, &registrations);
        for (int i = 0; i < kScripts; ++i)
            callbacks.DLLRunScript(("idle" + std::to_string(i) + ".py").c_str(), nullptr, 0);
    }
    ~IdleScripts() {
        if (folder.empty()) return;
        DLLKill();
        clearHostApi();
        std::filesystem::current_path(started);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    bool ready() const {
        if (scriptList().count() != kScripts) return false;
        for (std::size_t i = 0; i < scriptList().count(); ++i)
            if (!scriptList().at(i)->mainFunction) return false;
        return true;
    }

    ZylHostEntry table[ZYL_HOST_API_ENTRIES] = {};
    int library = 0;
    SDLLCallbacks callbacks{};
    SDLLInfo info{};
    SDLLRegistration* registrations = nullptr;
    std::filesystem::path started;
    std::filesystem::path folder;
};

constexpr int kFramesPerRound = 200;

// Nanoseconds per script of a round of frames through the idle callback.
double idlePerScript(IdleScripts& scripts) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFramesPerRound; ++frame) scripts.callbacks.DLLIdle(0.02f);
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / (static_cast<double>(kFramesPerRound) * kScripts);
}

// Nanoseconds of one bare call of a script's Main, on a tuple built once per frame.
double bareCallPerScript() {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFramesPerRound; ++frame) {
        PyObject* arguments = Py_BuildValue("(f)", 0.02);
        for (std::size_t i = 0; i < scriptList().count(); ++i) {
            PyObject* result = PyObject_CallObject(scriptList().at(i)->mainFunction, arguments);
            Py_XDECREF(result);
        }
        Py_XDECREF(arguments);
    }
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / (static_cast<double>(kFramesPerRound) * kScripts);
}

void BM_ScriptIdlePerScript(benchmark::State& state) {
    IdleScripts scripts;
    if (!scripts.ready()) {
        state.SkipWithError("the idle scripts did not start");
        return;
    }
    scripts.callbacks.DLLIdle(0.02f);  // the walk's bookkeeping grows once
    const long long allocationsBefore = allocationCount.load();
    for (auto _ : state) scripts.callbacks.DLLIdle(0.02f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - allocationsBefore) / static_cast<double>(state.iterations());
    // the machine is shared: rounds of each alternate and the quickest of each counts
    double idle = 1e30;
    double bare = 1e30;
    for (int round = 0; round < 100; ++round) {
        idle = std::min(idle, idlePerScript(scripts));
        bare = std::min(bare, bareCallPerScript());
    }
    state.counters["ns_per_script"] = idle;
    state.counters["ns_bare_call"] = bare;
    state.counters["ratio"] = idle / bare;
}
BENCHMARK(BM_ScriptIdlePerScript)->Apply(fixedIterations);

}  // namespace pyhost_bench
