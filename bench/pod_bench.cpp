// Mounting a large pod, looking names up in it, and checksum throughput.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/crc.h"
#include "engine/podfile.h"
#include "engine/testing/podbuilder.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/charstream.h"

namespace {

using namespace podtesting;

constexpr int kMembers = 10000;

std::string memberName(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s\\Obj%05d_%s.xml", (i % 3) ? "World" : "SCENERY\\shared", (i * 7919) % kMembers,
                  (i % 2) ? "Lod" : "base");
    return name;
}

const Bytes& largePod() {
    static const Bytes bytes = [] {
        PodContent c;
        for (int i = 0; i < kMembers; ++i) c.members.push_back({memberName(i), std::string(16, char('a' + i % 26)), i});
        return buildPod2(c);
    }();
    return bytes;
}

void BM_MountPodOf10000Members(benchmark::State& state) {
    const Bytes& bytes = largePod();
    for (auto _ : state) {
        CInStreamMemory in;
        in.attach(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        CPodFile pod;
        if (!pod.openPodStream(in, "bench.pod", 0, false, nullptr, 0)) state.SkipWithError("mount failed");
        benchmark::DoNotOptimize(pod.entries.data());
    }
}
BENCHMARK(BM_MountPodOf10000Members)->Unit(benchmark::kMillisecond);

void BM_MountPodOf10000MembersFromDisk(benchmark::State& state) {
    std::string probe;
    if (!platform::resolvePath("probe", probe)) {
        state.SkipWithError("the path resolver is not available");
        return;
    }
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    writeBytes("large.pod", largePod());
    for (auto _ : state) {
        CPodFile pod;
        if (!pod.openPodFile("large.pod")) state.SkipWithError("mount failed");
        benchmark::DoNotOptimize(pod.entries.data());
    }
}
BENCHMARK(BM_MountPodOf10000MembersFromDisk)->Unit(benchmark::kMillisecond);

void BM_FindEntryIn10000Members(benchmark::State& state) {
    const Bytes& bytes = largePod();
    CInStreamMemory in;
    in.attach(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    CPodFile pod;
    pod.openPodStream(in, "bench.pod", 0, false, nullptr, 0);
    // every member asked for in another letter case, and as many names that are absent
    std::vector<std::string> asked;
    for (int i = 0; i < kMembers; ++i) {
        std::string name = memberName(i);
        for (char& c : name) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        asked.push_back(name);
        asked.push_back(name + "~");
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pod.findEntry(asked[next].c_str()));
        if (++next == asked.size()) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindEntryIn10000Members);

void BM_CrcOfMemory(benchmark::State& state) {
    std::vector<unsigned char> data(static_cast<std::size_t>(state.range(0)));
    platform::seedRandom(1);
    for (unsigned char& b : data) b = static_cast<unsigned char>(platform::nextRandom());
    for (auto _ : state) benchmark::DoNotOptimize(updateCRC(kCrcStart, data.data(), data.size()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrcOfMemory)->Arg(4096)->Arg(1 << 20);

void BM_CalculateCrcOfFile(benchmark::State& state) {
    const long size = 8 << 20;
    std::FILE* file = std::tmpfile();
    if (!file) {
        state.SkipWithError("no temporary file");
        return;
    }
    std::vector<unsigned char> block(1 << 16, 0x5A);
    for (long done = 0; done < size; done += static_cast<long>(block.size()))
        std::fwrite(block.data(), 1, block.size(), file);
    std::fflush(file);
    for (auto _ : state) benchmark::DoNotOptimize(calculateCRC(file, 0, static_cast<std::int32_t>(size), kCrcStart));
    state.SetBytesProcessed(state.iterations() * size);
    std::fclose(file);
}
BENCHMARK(BM_CalculateCrcOfFile)->Unit(benchmark::kMillisecond);

}  // namespace
