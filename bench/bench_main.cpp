// The benchmark program's main: the benchmarks run in a fresh folder of their own (also
// $TMPDIR), removed afterwards, so the files they write never land where it was started.
// With default arguments every benchmark runs, one after another, in this one process: each
// puts back the global state it changes (scripts/bench_smoke.sh runs them so).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/testing/temp_folder.h"

namespace {

std::string folder;

// Registered before any benchmark runs, so it runs after the destructors of what they made.
void removeFolder() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    testfolders::removeTree(folder);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    folder = testfolders::makeUniqueFolder("zyl_bench.");
    if (folder.empty() || chdir(folder.c_str()) != 0) {
        std::perror("cannot make the benchmark folder");
        return 1;
    }
    setenv("TMPDIR", folder.c_str(), 1);
    std::atexit(removeFolder);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
