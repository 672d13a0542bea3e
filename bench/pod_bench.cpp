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

// member reading
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "core/filelookup.h"
#include "core/podset.h"
#include "core/stream.h"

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

// ---- reading pod members ----
// Members of 4 KB, 64 KB and 1 MB read whole through CPodFileStream and CInStreamFile, each
// with a "ratio" counter: the time to open, read() and close the same bytes stored as a file
// of their own, divided by the time of the member read.
namespace {

constexpr int kMembersPerSize = 4;
constexpr std::int32_t kMemberSizes[] = {4 << 10, 64 << 10, 1 << 20};

std::string sizedMemberName(std::int32_t size, int i) {
    return "m" + std::to_string(size) + "_" + std::to_string(i) + ".bin";
}

struct MemberArchive {
    MemberArchive() {
        ScopedCurrentFolder current(folder.path());
        PodContent content;
        platform::seedRandom(11);
        for (std::int32_t size : kMemberSizes)
            for (int i = 0; i < kMembersPerSize; ++i) {
                std::string bytes(static_cast<std::size_t>(size), 0);
                for (char& c : bytes) c = static_cast<char>(platform::nextRandom());
                content.members.push_back({"members\\" + sizedMemberName(size, i), bytes, 0});
                writeBytes(folder / sizedMemberName(size, i), Bytes(bytes.begin(), bytes.end()));
            }
        writeBytes(folder / "members.pod", buildPod2(content));
        char error[256];
        if (!pods.mount("members.pod", error)) std::fprintf(stderr, "mount failed: %s\n", error);
    }
    TempFolder folder;
    CZylPod pods;
};

MemberArchive& memberArchive() {
    static MemberArchive archive;
    return archive;
}

// The median time of one run of `work`, over runs filling about a quarter of a second.
template <class Work>
double medianSeconds(Work&& work) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> runs;
    const auto until = Clock::now() + std::chrono::milliseconds(250);
    do {
        const auto start = Clock::now();
        work();
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    } while (Clock::now() < until || runs.size() < 5);
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

// The baseline: open, read() and close each file of the same bytes in turn.
double readFilesSeconds(std::int32_t size, std::vector<char>& buffer) {
    const MemberArchive& archive = memberArchive();
    std::vector<std::string> paths;
    for (int i = 0; i < kMembersPerSize; ++i) paths.push_back(archive.folder / sizedMemberName(size, i));
    int next = 0;
    return medianSeconds([&] {
        const int fd = ::open(paths[static_cast<std::size_t>(next++ % kMembersPerSize)].c_str(), O_RDONLY);
        std::int64_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, buffer.data() + done, static_cast<std::size_t>(size - done));
            if (n <= 0) break;
            done += n;
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    });
}

// Runs `readMember` (name, buffer) over the members of the benchmark's size with the pod
// mounted and the lookup hooks in place; reports bytes and the ratio to the baseline.
template <class Read>
void readMembers(benchmark::State& state, Read&& readMember) {
    MemberArchive& archive = memberArchive();
    const auto size = static_cast<std::int32_t>(state.range(0));
    std::vector<char> buffer(static_cast<std::size_t>(size));
    const double baseline = readFilesSeconds(size, buffer);
    ScopedCurrentFolder current(archive.folder.path());
    CZylPod* saved = podSet;
    podSet = &archive.pods;
    addGetFileInfoHook(podFileInfoHook);
    addGetFileInfoHook(diskFileInfoHook);
    std::vector<std::string> names;
    for (int i = 0; i < kMembersPerSize; ++i) names.push_back(sizedMemberName(size, i));
    int next = 0;
    for (auto _ : state) {
        if (readMember(names[static_cast<std::size_t>(next++ % kMembersPerSize)].c_str(), buffer) != size) {
            state.SkipWithError("the member did not read whole");
            break;
        }
    }
    removeGetFileInfoHook(diskFileInfoHook);
    removeGetFileInfoHook(podFileInfoHook);
    podSet = saved;
    closeCachedFileHandles();
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["ratio"] =
        benchmark::Counter(baseline * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadFileOfMemberSize(benchmark::State& state) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    std::vector<char> buffer(static_cast<std::size_t>(size));
    const MemberArchive& archive = memberArchive();
    const std::string path = archive.folder / sizedMemberName(size, 0);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadFileOfMemberSize)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

void BM_ReadMemberThroughPodFileStream(benchmark::State& state) {
    readMembers(state, [](const char* name, std::vector<char>& buffer) -> std::int64_t {
        CPodFileStream stream("members", name, "rb", nullptr, CStream::kBinaryMode);
        std::uint32_t count = static_cast<std::uint32_t>(buffer.size());
        if (!stream.readBytes(buffer.data(), count)) return -1;
        return count;
    });
}
BENCHMARK(BM_ReadMemberThroughPodFileStream)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

void BM_ReadMemberThroughInStreamFile(benchmark::State& state) {
    readMembers(state, [](const char* name, std::vector<char>& buffer) -> std::int64_t {
        CInStreamFile in;
        if (!in.open("members", name, 1)) return -1;
        return in.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    });
}
BENCHMARK(BM_ReadMemberThroughInStreamFile)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

}  // namespace
