// Opening a data file through the resolver: the path matched without regard to case, the
// open kept inside the program folder and the file checked to be a regular one; a folder
// filled with new files and emptied through it. Each reports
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

// A folder filled with 2,000 new files through the resolver and emptied again, as a tool
// writes its temporary files, against fopen and remove on the disk paths. Each file changes
// the folder the resolver keeps a listing of: "ratio" stays flat only when the change is
// applied to the listing instead of reading the whole folder again.
void BM_FillAFolderThroughTheResolver(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    folder.write("Cells/keep.txt", "k");
    constexpr int kFiles = 2000;
    const auto fill = [](bool resolved) {
        const auto named = [resolved](int i, char (&name)[32]) {
            std::snprintf(name, sizeof name, resolved ? "CELLS\\F%04d.DAT" : "Cells/F%04d.DAT", i);
        };
        char name[32];
        for (int i = 0; i < kFiles; ++i) {
            named(i, name);
            std::FILE* file = resolved ? platform::openResolved(name, "wb") : std::fopen(name, "wb");
            if (file) std::fclose(file);
        }
        for (int i = 0; i < kFiles; ++i) {
            named(i, name);
            std::string disk = name;
            if (resolved) platform::resolvePath(name, disk);
            std::remove(disk.c_str());
        }
    };
    const auto start = Clock::now();
    for (auto _ : state) fill(true);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    const double base = secondsPerCall([&] { fill(false); }, 1);
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / base;
}
BENCHMARK(BM_FillAFolderThroughTheResolver)->Unit(benchmark::kMillisecond);

}  // namespace dataopen_bench
