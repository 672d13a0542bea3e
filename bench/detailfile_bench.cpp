// Reading the sample trainer's detail file (data/world/zylhawk.lod) into its keyframe model
// manager, as written (one entry) and with its model entry repeated 1,000 times: entries
// naming one file share its model, so the long file costs little more than the short one. The
// one-entry read is the baseline; "time_ratio" and "memory_ratio" (bytes held by the manager
// afterwards) compare the long read with it, target at most 1.5. "allocation_ratio" compares
// the allocations made.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

namespace detailfile_bench {

std::string trainerFile(const char* path) {
    std::ifstream in(std::string(ZYL_SOURCE_DATA "/") + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The trainer's detail file with its one model entry (the "<modl>" line and its code and file
// lines) written `entries` times.
std::string repeatedDetailFile(int entries) {
    const std::string text = trainerFile("world/zylhawk.lod");
    const std::size_t begin = text.rfind('\n', text.find("<modl>")) + 1;
    std::size_t end = begin;
    for (int line = 0; line < 3; ++line) end = text.find('\n', end) + 1;
    std::string repeated = text.substr(0, begin);
    for (int i = 0; i < entries; ++i) repeated += text.substr(begin, end - begin);
    return repeated + text.substr(end);
}

// The trainer's model in a folder of its own, made by the program's keyframe class.
class TrainerFolder {
public:
    TrainerFolder() : here_(folder_.path()), previous_(gZylInstance) {
        folder_.write("models/zylhawk.acm", trainerFile("models/zylhawk.acm"));
        registry_.registerClass(category::modl, makeTag("keyf"), &newObject<CKeyframeModel>);
        gZylInstance = &registry_;
    }
    ~TrainerFolder() { gZylInstance = previous_; }

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
    CZylInstance registry_;
    CZylInstance* previous_;
};

long long heldBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

struct SDetailRead {
    double seconds = 0;
    long long bytes = 0;
    long long allocations = 0;
};

// Reads the day models as the vehicle does; the time, the bytes the manager holds and the
// allocations it made are added to `total`.
void readDetailFile(std::string& text, SDetailRead& total) {
    const long long bytesBefore = heldBytes();
    const long long allocationsBefore = allocationCount.load();
    const auto start = std::chrono::steady_clock::now();
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    CKeyframeModelManager manager;
    if (in.seekTag("dlod")) manager.readFrom(in, 1);
    total.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    total.bytes += heldBytes() - bytesBefore;
    total.allocations += allocationCount.load() - allocationsBefore;
    benchmark::DoNotOptimize(manager.getCurrentModel());
}

void BM_TrainerDetailFileRepeated(benchmark::State& state) {
    TrainerFolder folder;
    std::string once = repeatedDetailFile(1);
    std::string repeated = repeatedDetailFile(1000);
    SDetailRead small, large;
    for (auto _ : state) {
        readDetailFile(once, small);
        readDetailFile(repeated, large);
    }
    state.counters["time_ratio"] = large.seconds / small.seconds;
    // A sanitizer's allocator keeps malloc's own figures at zero: no memory figures then.
    if (small.bytes > 0)
        state.counters["memory_ratio"] = static_cast<double>(large.bytes) / static_cast<double>(small.bytes);
    state.counters["allocation_ratio"] =
        static_cast<double>(large.allocations) / static_cast<double>(small.allocations);
    const double reads = static_cast<double>(state.iterations());
    state.counters["us_one_entry"] = small.seconds * 1e6 / reads;
    state.counters["us_1000_entries"] = large.seconds * 1e6 / reads;
    state.counters["kb_one_entry"] = static_cast<double>(small.bytes) / 1024.0 / reads;
    state.counters["kb_1000_entries"] = static_cast<double>(large.bytes) / 1024.0 / reads;
}
BENCHMARK(BM_TrainerDetailFileRepeated)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace detailfile_bench
