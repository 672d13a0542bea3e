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

// The first n bytes of one random sequence, made as far as a benchmark has asked.
const std::vector<unsigned char>& data(std::size_t n) {
    static std::vector<unsigned char> bytes;
    if (bytes.size() < n) {
        bytes.resize(n);
        platform::seedRandom(1);
        for (unsigned char& c : bytes) c = static_cast<unsigned char>(platform::nextRandom() >> 3);
    }
    return bytes;
}

std::uint32_t zlibCrc(const unsigned char* b, std::size_t n) {
    // zlib takes at most 4 GB a call, far more than this buffer
    return static_cast<std::uint32_t>(crc32(0L, b, static_cast<uInt>(n)));
}

// The argument is the buffer's size; the smallest comes first, for the smoke run.
void BM_ZlibCrc32(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const unsigned char* b = data(n).data();
    for (auto _ : state) benchmark::DoNotOptimize(zlibCrc(b, n));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_ZlibCrc32)->Arg(1 << 20)->Arg(kBytes)->Unit(benchmark::kMillisecond);

// Each iteration runs zlib and then ours over the same bytes; only ours counts as the
// iteration's time.
void BM_UpdateCRC(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto n = static_cast<std::size_t>(state.range(0));
    const unsigned char* b = data(n).data();
    double ours = 0;
    double zlib = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(zlibCrc(b, n));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(updateCRC(kCrcStart, b, n));
        auto t2 = Clock::now();
        zlib += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        ours += mine;
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
    state.counters["ratio"] = ours > 0 ? zlib / ours : 0;
}
BENCHMARK(BM_UpdateCRC)->Arg(1 << 20)->Arg(kBytes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace crc_bench
