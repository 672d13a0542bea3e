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

// for the member reads at the end
#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#include "support/filelookup.h"
#include "core/base/podset.h"
#include "core/base/stream.h"

namespace pod_bench {

using namespace podtesting;

// 7919 shares no factor with 10000, so the product in memberName takes each number from 0 to 9999
// once and no two members have the same name.
constexpr int kMembers = 10000;

// Folder, number and suffix all follow from i: 0 gives SCENERY\shared\Obj00000_base.xml and 1
// gives World\Obj07919_Lod.xml. The order is scattered, so the pod's directory is not written
// sorted.
std::string memberName(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s\\Obj%05d_%s.xml", (i % 3) ? "World" : "SCENERY\\shared", (i * 7919) % kMembers,
                  (i % 2) ? "Lod" : "base");
    return name;
}

// Built on the first call and kept until the program ends, so the reference stays valid. Callers
// take it before their loops, which keeps the building out of the measured time.
const Bytes& largePod() {
    static const Bytes bytes = [] {
        PodContent c;
        // Sixteen bytes a member keep the contents small beside the directory, which is what
        // mounting has to work through.
        for (int i = 0; i < kMembers; ++i) c.members.push_back({memberName(i), std::string(16, char('a' + i % 26)), i});
        return buildPod2(c);
    }();
    return bytes;
}

void BM_MountPodOf10000Members(benchmark::State& state) {
    const Bytes& bytes = largePod();
    for (auto _ : state) {
        // Stream and pod are made anew in each iteration, so their construction and destruction
        // count as part of the mount.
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
    // Declared after the folder so that it is destroyed first. The plain name large.pod below
    // depends on this being the current folder.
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
    // Fills 20,000 names, present ones at even places and absent ones at odd, so hits and misses
    // weigh equally in the average.
    for (int i = 0; i < kMembers; ++i) {
        std::string name = memberName(i);
        for (char& c : name) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        asked.push_back(name);
        // Every member name ends in .xml, so a trailing tilde can match none of them, yet the name
        // differs from a real one only at its last character.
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
    // A fixed seed gives the same bytes in each run.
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
    // 8 MB in blocks of 64 KB comes to exactly 128 writes, with no partial block at the end.
    for (long done = 0; done < size; done += static_cast<long>(block.size()))
        std::fwrite(block.data(), 1, block.size(), file);
    // The C library requires a flush or a reposition between writing a stream and reading it.
    std::fflush(file);
    for (auto _ : state) benchmark::DoNotOptimize(calculateCRC(file, 0, static_cast<std::int32_t>(size), kCrcStart));
    state.SetBytesProcessed(state.iterations() * size);
    // Closing also removes the file, since tmpfile made it.
    std::fclose(file);
}
BENCHMARK(BM_CalculateCrcOfFile)->Unit(benchmark::kMillisecond);

}  // namespace pod_bench

// ---- reading pod members ----
// Members of 4 KB, 64 KB and 1 MB read whole through CPodFileStream and CInStreamFile, each
// with a "ratio" counter: the time to open, read() and close the same bytes stored as a file
// of their own (run beside each member read, so both meet the same load on the machine),
// over the time of the member read; "best_ratio" the same for the fastest run of each.
namespace pod_bench {

constexpr int kMembersPerSize = 4;
// The sizes given to the member benchmarks must come from this list: names are derived from the
// size, so another size would ask for a member that was never made.
constexpr std::int32_t kMemberSizes[] = {4 << 10, 64 << 10, 1 << 20};

std::string sizedMemberName(std::int32_t size, int i) {
    return "m" + std::to_string(size) + "_" + std::to_string(i) + ".bin";
}

// Written out now rather than by the system while a benchmark runs.
void flushToDisk(const std::string& path) {
    // Read-only access is enough, as fsync acts on the file and not just on what this descriptor
    // wrote. A file that cannot be opened is passed over.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

struct MemberArchive {
    MemberArchive() {
        // In force only during construction, where the pod is mounted by its plain name;
        // readMembers enters the folder again for its reads.
        ScopedCurrentFolder current(folder.path());
        PodContent content;
        platform::seedRandom(11);
        for (std::int32_t size : kMemberSizes)
            for (int i = 0; i < kMembersPerSize; ++i) {
                std::string bytes(static_cast<std::size_t>(size), 0);
                for (char& c : bytes) c = static_cast<char>(platform::nextRandom());
                content.members.push_back({"members\\" + sizedMemberName(size, i), bytes, 0});
                writeBytes(folder / sizedMemberName(size, i), Bytes(bytes.begin(), bytes.end()));
                flushToDisk(folder / sizedMemberName(size, i));
            }
        writeBytes(folder / "members.pod", buildPod2(content));
        flushToDisk(folder / "members.pod");
        char error[256];
        if (!pods.mount("members.pod", error)) std::fprintf(stderr, "mount failed: %s\n", error);
    }
    // Declared before the pods so that it outlives them: members are destroyed in reverse order.
    TempFolder folder;
    CZylPod pods;
};

MemberArchive& memberArchive() {
    static MemberArchive archive;
    return archive;
}

// Adds up run times and keeps the shortest. The huge starting value of best gives way to the first
// run, and a total of zero means that nothing was timed.
struct Times {
    double total = 0;
    double best = 1e30;
    template <class Run>
    void time(Run&& run) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        run();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        total += seconds;
        if (seconds < best) best = seconds;
    }
};

// The baseline: open, read() and close a file of the same bytes.
std::int64_t readFile(const std::string& path, std::vector<char>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::int64_t done = 0;
    while (done < static_cast<std::int64_t>(buffer.size())) {
        // read() may deliver less than asked, so the loop goes on from the bytes already in the
        // buffer; end of file or an error ends it and the short count is returned.
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - static_cast<std::size_t>(done));
        if (n <= 0) break;
        done += n;
    }
    ::close(fd);
    return done;
}

// Runs `readMember` (name, buffer) over the members of the benchmark's size with the pod
// mounted and the lookup hooks in place, each after the baseline read of the same bytes.
template <class Read>
void readMembers(benchmark::State& state, Read&& readMember) {
    MemberArchive& archive = memberArchive();
    const auto size = static_cast<std::int32_t>(state.range(0));
    std::vector<char> buffer(static_cast<std::size_t>(size));
    std::vector<std::string> names, paths;
    for (int i = 0; i < kMembersPerSize; ++i) {
        names.push_back(sizedMemberName(size, i));
        paths.push_back(archive.folder / names.back());
    }
    ScopedCurrentFolder current(archive.folder.path());
    // The pod set and the hooks are global state, put back in reverse order after the loop.
    // Nothing between may return early, which is why a short read breaks out instead.
    CZylPod* saved = podSet;
    podSet = &archive.pods;
    addGetFileInfoHook(podFileInfoHook);
    addGetFileInfoHook(diskFileInfoHook);
    Times baseline, work;
    std::size_t next = 0;
    for (auto _ : state) {
        // Takes the members in turn, 0, 1, 2, 3, 0, so successive iterations read different ones.
        const std::size_t which = next++ % kMembersPerSize;
        // Keeps the baseline out of the benchmark's own time; Times reads the clock itself and is
        // not affected by the pause.
        state.PauseTiming();
        baseline.time([&] { benchmark::DoNotOptimize(readFile(paths[which], buffer)); });
        state.ResumeTiming();
        std::int64_t got = 0;
        work.time([&] { got = readMember(names[which].c_str(), buffer); });
        if (got != size) {
            state.SkipWithError("the member did not read whole");
            break;
        }
    }
    removeGetFileInfoHook(diskFileInfoHook);
    removeGetFileInfoHook(podFileInfoHook);
    podSet = saved;
    closeCachedFileHandles();
    state.SetBytesProcessed(state.iterations() * size);
    // Guards the divisions when no read was timed. Above 1 the member read is the faster: 20 us
    // for the baseline against 25 us for the member gives 0.8.
    if (work.total > 0) {
        state.counters["ratio"] = baseline.total / work.total;
        state.counters["best_ratio"] = baseline.best / work.best;
    }
}

// The plain file read on its own, as an absolute figure to set beside the member reads; it needs
// neither the pod nor the hooks.
void BM_ReadFileOfMemberSize(benchmark::State& state) {
    const auto size = static_cast<std::int32_t>(state.range(0));
    std::vector<char> buffer(static_cast<std::size_t>(size));
    const MemberArchive& archive = memberArchive();
    const std::string path = archive.folder / sizedMemberName(size, 0);
    for (auto _ : state) benchmark::DoNotOptimize(readFile(path, buffer));
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadFileOfMemberSize)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

void BM_ReadMemberThroughPodFileStream(benchmark::State& state) {
    // The return type is spelled out because -1 and the unsigned count would otherwise deduce
    // different types. A -1 never equals the size, so readMembers reports it as an error.
    readMembers(state, [](const char* name, std::vector<char>& buffer) -> std::int64_t {
        // Destroyed when the lambda returns, still inside the timed call, so closing is counted as
        // it is in the baseline.
        CPodFileStream stream("members", name, "rb", nullptr, CStream::kBinaryMode);
        auto count = static_cast<std::uint32_t>(buffer.size());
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
// Real time sets the rate, so time spent waiting for the system counts and not just processor
// time.
BENCHMARK(BM_ReadMemberThroughInStreamFile)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

}  // namespace pod_bench
