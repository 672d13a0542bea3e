// Opening a data file through the resolver: the path matched without regard to case, the
// open kept inside the program folder and the file checked to be a regular one. Each reports
// "ratio": its time per open and close over that of fopen on the disk path, measured in this
// process a moment apart.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/seconds_per_call.h"
#include "platform/paths.h"
#include "platform/testing/temp_folder.h"

namespace dataopen_bench {

using Clock = std::chrono::steady_clock;

// Argument 0: the name as it stands on disk; 1: in other letter case.
void BM_OpenDataFileThroughTheResolver(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    folder.write("Art/Sub/vga.act", std::string(768, 'p'));
    const char* name = state.range(0) ? "ART\\SUB\\VGA.ACT" : "Art\\Sub\\vga.act";
    std::int64_t opened = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        std::FILE* file = platform::openResolved(name, "rb");
        opened += file != nullptr;
        if (file) std::fclose(file);
    }
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (opened != state.iterations()) state.SkipWithError("the file was not opened");
    const double base = secondsPerCall(
        [] {
            std::FILE* file = std::fopen("Art/Sub/vga.act", "rb");
            benchmark::DoNotOptimize(file);
            if (file) std::fclose(file);
        },
        2000);
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / base;
}
BENCHMARK(BM_OpenDataFileThroughTheResolver)->Arg(0)->Arg(1)->ArgName("other_case");

}  // namespace dataopen_bench
