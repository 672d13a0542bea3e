// The pod checksum against zlib's crc32 over the same 64 MB: both walk every byte once, so
// zlib's speed is the bar. "ratio" is our speed as a fraction of zlib's, timed side by side.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/crc.h"
#include "platform/random.h"

namespace crc_bench {

constexpr std::size_t kBytes = 64u << 20;

const std::vector<unsigned char>& data() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(kBytes);
        platform::seedRandom(1);
        for (unsigned char& c : b) c = static_cast<unsigned char>(platform::nextRandom() >> 3);
        return b;
    }();
    return bytes;
}

std::uint32_t zlibCrc(const std::vector<unsigned char>& b) {
    // zlib takes at most 4 GB a call, far more than this buffer
    return static_cast<std::uint32_t>(crc32(0L, b.data(), static_cast<uInt>(b.size())));
}

void BM_ZlibCrc32(benchmark::State& state) {
    const auto& b = data();
    for (auto _ : state) benchmark::DoNotOptimize(zlibCrc(b));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);

// Each iteration runs zlib and then ours over the same bytes; only ours counts as the
// iteration's time.
void BM_UpdateCRC(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto& b = data();
    double ours = 0;
    double zlib = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(zlibCrc(b));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(updateCRC(kCrcStart, b.data(), b.size()));
        auto t2 = Clock::now();
        zlib += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        ours += mine;
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
    state.counters["ratio"] = ours > 0 ? zlib / ours : 0;
}
BENCHMARK(BM_UpdateCRC)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace crc_bench
