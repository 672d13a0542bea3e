// The cost of a plug-in's stream reads: ReadInt through host API entry 37 against
// CStream::readInt on the same text stream, read side by side in one run. "ratio" is the
// entry's time per value over the direct read's; the entry adds one call and a null test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/base/stream.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"

namespace hostapi_streams_bench {

constexpr int kValues = 4096;

std::string valueText() {
    std::string text;
    for (int i = 0; i < kValues; ++i) text += std::to_string(i * 37 - 5000) + "\n";
    return text;
}

template <class Read>
double secondsPerValue(CMemoryStream& stream, Read read) {
    using Clock = std::chrono::steady_clock;
    stream.rewind();
    const auto start = Clock::now();
    for (int i = 0; i < kValues; ++i) read();
    return std::chrono::duration<double>(Clock::now() - start).count() / kValues;
}

void BM_ReadIntThroughEntryOverDirect(benchmark::State& state) {
    ZylHostEntry table[ZYL_HOST_API_ENTRIES];
    fillHostApi(table);
    const auto readInt = reinterpret_cast<ZylReadIntFn>(table[kHostReadInt]);
    std::string text = valueText();
    CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "none", 1, CStream::kTextMode);
    SStream record;
    std::memset(&record, 0, sizeof record);
    record.stream = &stream;
    // The direct reads go through the base class, as every caller of a plug-in's stream does.
    CStream* direct = &stream;
    benchmark::DoNotOptimize(direct);
    std::int32_t value = 0;
    double directTotal = 0;
    double entry = 0;
    for (auto _ : state) {
        directTotal += secondsPerValue(stream, [&] { benchmark::DoNotOptimize(direct->readInt(value)); });
        const double per = secondsPerValue(stream, [&] { benchmark::DoNotOptimize(readInt(&value, &record)); });
        entry += per;
        state.SetIterationTime(per * kValues);
    }
    state.counters["ratio"] = directTotal > 0 ? entry / directTotal : 0;
}
BENCHMARK(BM_ReadIntThroughEntryOverDirect)->UseManualTime();

}  // namespace hostapi_streams_bench
