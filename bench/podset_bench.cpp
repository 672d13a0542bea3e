// The pod set: mounting fifty pods of 400 members and looking names up through the file
// lookup's hooks (pods first, then the disk), as the program does for every data file.
// Each look-up benchmark reports "ratio": its time per look-up over a baseline measured in
// the same run (copying the name into the record for the pod look-ups, one stat() of a
// missing path for the names that fall to the disk).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/filelookup.h"
#include "core/base/podset.h"
#include "engine/testing/podbuilder.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"

namespace podset_bench {

using namespace podtesting;

constexpr int kPods = 50;
constexpr int kMembersPerPod = 400;
constexpr int kNames = 4096;  // a power of two

std::string memberName(int pod, int member) {
    char name[64];
    std::snprintf(name, sizeof name, "World\\Pod%02d\\Obj%04d.xml", pod, member);
    return name;
}

std::string podPath(int pod) {
    char path[32];
    std::snprintf(path, sizeof path, "pods\\p%02d.pod", pod);
    return path;
}

// A program folder of its own holding the fifty pods, current while the benchmarks run.
class PodFolder {
public:
    PodFolder() {
        for (int p = 0; p < kPods; ++p) {
            PodContent c;
            for (int m = 0; m < kMembersPerPod; ++m) c.members.push_back({memberName(p, m), "data", m});
            char relative[32];
            std::snprintf(relative, sizeof relative, "pods/p%02d.pod", p);
            folder_.write(relative, "");
            writeBytes(folder_ / relative, buildPod2(c));
            // loose files on disk beside the pods, in folders of their own
            for (int f = 0; f < 20; ++f) {
                char loose[48];
                std::snprintf(loose, sizeof loose, "Loose/Pod%02d/File%04d.xml", p, f);
                folder_.write(loose, "loose");
            }
        }
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
};

PodFolder& podFolder() {
    static PodFolder folder;
    return folder;
}

void mountAll(CZylPod& pods, benchmark::State& state) {
    char error[256];
    for (int p = 0; p < kPods; ++p)
        if (!pods.mount(podPath(p).c_str(), error)) state.SkipWithError(error);
}

// Names in other letter cases, so a look-up cannot lean on an exact spelling.
std::string mixedCase(std::string name) {
    for (char& c : name)
        if (platform::nextRandom() & 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The pods mounted and both hooks installed, pods first, for the life of the object.
class MountedPodSet {
public:
    explicit MountedPodSet(benchmark::State& state) {
        podFolder();
        mountAll(pods_, state);
        podSet = &pods_;
        addGetFileInfoHook(podFileInfoHook);
        addGetFileInfoHook(diskFileInfoHook);
    }
    ~MountedPodSet() {
        removeGetFileInfoHook(diskFileInfoHook);
        removeGetFileInfoHook(podFileInfoHook);
        podSet = saved_;
    }

private:
    CZylPod* saved_ = podSet;
    CZylPod pods_;
};

// Nanoseconds per call of `body` over `calls` calls.
template <class Body>
double nanosecondsPerCall(int calls, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) body(i);
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / calls;
}

// The work every caller does anyway: the name copied into the record.
double copyBaseline(const std::vector<std::string>& names) {
    SFileInfo info{};
    return nanosecondsPerCall(200000, [&](int i) {
        std::snprintf(info.name, sizeof info.name, "%s", names[static_cast<std::size_t>(i) & (kNames - 1)].c_str());
        benchmark::DoNotOptimize(info.name);
        benchmark::ClobberMemory();
    });
}

// The least the disk can answer: one stat() of a path that is not there.
double statBaseline() {
    struct stat st {};
    return nanosecondsPerCall(200000, [&](int) { benchmark::DoNotOptimize(stat("World/Pod07/Gone.xml", &st)); });
}

void BM_MountFiftyPods(benchmark::State& state) {
    podFolder();
    for (auto _ : state) {
        CZylPod pods;
        mountAll(pods, state);
        benchmark::DoNotOptimize(pods.podCount());
    }
}
BENCHMARK(BM_MountFiftyPods)->Unit(benchmark::kMillisecond);

// Mounting fifty pods with a look-up after each mount, as the start-up does (each pod is
// found through the lookup before it is mounted).
void BM_MountFiftyPodsLookingUpBetween(benchmark::State& state) {
    podFolder();
    CZylPod* saved = podSet;
    addGetFileInfoHook(podFileInfoHook);
    addGetFileInfoHook(diskFileInfoHook);
    char error[256];
    for (auto _ : state) {
        CZylPod pods;
        podSet = &pods;
        int found = 0;
        for (int p = 0; p < kPods; ++p) {
            found += fileExists("", podPath(p).c_str());
            if (!pods.mount(podPath(p).c_str(), error)) state.SkipWithError(error);
        }
        if (found != kPods) state.SkipWithError("a pod was not found");
        podSet = saved;
    }
    removeGetFileInfoHook(diskFileInfoHook);
    removeGetFileInfoHook(podFileInfoHook);
}
BENCHMARK(BM_MountFiftyPodsLookingUpBetween)->Unit(benchmark::kMillisecond);

// One look-up per iteration of a name held by the pod given by the argument (-1: a random
// pod for each name).
void BM_LookupInPod(benchmark::State& state) {
    MountedPodSet mounted(state);
    platform::seedRandom(7);
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        const int pod = state.range(0) < 0 ? platform::nextRandom() % kPods : static_cast<int>(state.range(0));
        names.push_back(mixedCase(memberName(pod, platform::nextRandom() % kMembersPerPod)));
    }
    const double baseline = copyBaseline(names);
    SFileInfo info{};
    std::int64_t found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::snprintf(info.name, sizeof info.name, "%s", names[found & (kNames - 1)].c_str());
        found += getFileInfo(info);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    if (found != state.iterations()) state.SkipWithError("a member was not found");
    state.counters["ratio"] = took.count() / static_cast<double>(state.iterations()) / baseline;
}
BENCHMARK(BM_LookupInPod)->Arg(-1)->Arg(0)->Arg(kPods - 1)->ArgName("pod");

// Names that no pod holds fall to the disk search: with the argument 0 their folders are
// not on disk either, with 1 they are (and hold other files). Halfway through the run a file
// is added to the program folder, and it must be found at once.
void BM_LookupInNoPod(benchmark::State& state) {
    MountedPodSet mounted(state);
    platform::seedRandom(11);
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s\\Pod%02d\\Gone%04d.xml", state.range(0) ? "Loose" : "World",
                      platform::nextRandom() % kPods, platform::nextRandom() % kMembersPerPod);
        names.push_back(mixedCase(name));
    }
    const double baseline = statBaseline();
    static int run = 0;
    char added[32];
    std::snprintf(added, sizeof added, "added%d.txt", run++);
    const std::int64_t addAt = state.max_iterations / 2;
    SFileInfo info{};
    std::int64_t i = 0, found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (i == addAt) {
            if (std::FILE* f = std::fopen(added, "wb")) std::fclose(f);
            std::snprintf(info.name, sizeof info.name, "%s", added);
            if (!getFileInfo(info)) state.SkipWithError("a file added on disk was not found");
        }
        std::snprintf(info.name, sizeof info.name, "%s", names[i++ & (kNames - 1)].c_str());
        found += getFileInfo(info);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    std::remove(added);
    if (found != 0) state.SkipWithError("a name in no pod was found");
    state.counters["ratio"] = took.count() / static_cast<double>(state.iterations()) / baseline;
}
BENCHMARK(BM_LookupInNoPod)->Arg(0)->Arg(1)->ArgName("folders_on_disk");

}  // namespace podset_bench
