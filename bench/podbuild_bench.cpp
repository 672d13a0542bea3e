// The pod builder: the checksum it computes over every member byte, table-driven against the
// bit-by-bit form over the same 64 MB ("ratio" is how many times faster the table is), and a
// whole build of 10,000 members against one of 1,000 (duplicate check, sorted directory,
// copies; "ratio" is the time of the large build over the small one, 10 when it scales
// linearly).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/podset.h"
#include "engine/crc.h"
#include "engine/podfile.h"
#include "engine/testing/podbuilder.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "shape/filemanager.h"

namespace podbuild_bench {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kCrcBytes = 64u << 20;

// The first n bytes of one random sequence, made as far as a benchmark has asked.
const std::vector<unsigned char>& crcData(std::size_t n) {
    static std::vector<unsigned char> bytes;
    if (bytes.size() < n) {
        bytes.resize(n);
        platform::seedRandom(7);
        for (unsigned char& c : bytes) c = static_cast<unsigned char>(platform::nextRandom() >> 3);
    }
    return bytes;
}

// The argument is the buffer's size; the smallest comes first, for the smoke run.
void BM_PodCrcTableAgainstBitwise(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const unsigned char* b = crcData(size).data();
    double table = 0;
    double bitwise = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::uint32_t slow = podtesting::referenceCrc(b, size);
        const auto t1 = Clock::now();
        const std::uint32_t fast = updateCRC(kCrcStart, b, size);
        const auto t2 = Clock::now();
        if (slow != fast) state.SkipWithError("the two forms disagree");
        bitwise += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        table += mine;
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    state.counters["ratio"] = table > 0 ? bitwise / table : 0;
}
BENCHMARK(BM_PodCrcTableAgainstBitwise)->Arg(1 << 20)->Arg(kCrcBytes)->UseManualTime()->Unit(benchmark::kMillisecond);

// A folder of `members` small files and their "level.lst", written in shuffled order so the
// build sorts them.
class CBuildFolder {
public:
    explicit CBuildFolder(int members) {
        ScopedCurrentFolder here(folder_.path());
        std::filesystem::create_directory("world");
        std::string list;
        for (int i = 0; i < members; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "world\\obj%05d.xml", (i * 7919) % members);
            std::string disk = name;
            disk[5] = '/';
            if (std::FILE* f = std::fopen(disk.c_str(), "wb")) {
                std::fprintf(f, "member %d", i);
                std::fclose(f);
            }
            list += name;
            list += "\n";
        }
        if (std::FILE* f = std::fopen("level.lst", "wb")) {
            std::fwrite(list.data(), 1, list.size(), f);
            std::fclose(f);
        }
    }
    // Seconds for one unattended POD3 build; false in `ok` when no pod came of it.
    double build(bool& ok) const {
        ScopedCurrentFolder here(folder_.path());
        const auto t0 = Clock::now();
        {
            fileManager fm;
            podBuildSettings.podVersion = kPodVersion3;
            podBuildSettings.auditTrailMode = auditDiscardAll;
            fm.buildPod("bench.pod", "Bench", 0, 1);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        ok = std::filesystem::exists("bench.pod");
        std::filesystem::remove("bench.pod");
        return seconds;
    }

private:
    TempFolder folder_;
};

// Each iteration builds the small pod and then the large one; only the large build counts
// as the iteration's time.
void BM_BuildPod10000Against1000Members(benchmark::State& state) {
    CFileManagerScreens silent;
    CFileManagerScreens* previousScreens = setFileManagerScreens(&silent);
    CZylPod* previousPods = podSet;
    podSet = nullptr;  // no remounting of the program's pods
    {
        const CBuildFolder smallFolder(1000);
        const CBuildFolder largeFolder(10000);
        double small = 0;
        double large = 0;
        for (auto _ : state) {
            bool smallOk = false, largeOk = false;
            small += smallFolder.build(smallOk);
            const double seconds = largeFolder.build(largeOk);
            large += seconds;
            state.SetIterationTime(seconds);
            if (!smallOk || !largeOk) state.SkipWithError("a build failed");
        }
        state.counters["ratio"] = small > 0 ? large / small : 0;
    }
    podSet = previousPods;
    setFileManagerScreens(previousScreens);
    resetBuildSettings();
}
BENCHMARK(BM_BuildPod10000Against1000Members)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace podbuild_bench
