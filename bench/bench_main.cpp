// The benchmark program's main: the benchmarks run in a fresh folder of their own (also
// $TMPDIR), removed afterwards, so the files they write never land where it was started.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/testing/temp_folder.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const std::string folder = testfolders::makeUniqueFolder("zyl_bench.");
    if (folder.empty() || chdir(folder.c_str()) != 0) {
        std::perror("cannot make the benchmark folder");
        return 1;
    }
    setenv("TMPDIR", folder.c_str(), 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    testfolders::removeTree(folder);
    return 0;
}
