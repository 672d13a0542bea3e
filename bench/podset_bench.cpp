// The pod set: mounting fifty pods and a million look-ups through the file lookup's hooks.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "support/filelookup.h"
#include "core/base/podset.h"
#include "engine/testing/podbuilder.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"

namespace {

using namespace podtesting;

constexpr int kPods = 50;
constexpr int kMembersPerPod = 400;
constexpr int kLookups = 1000000;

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

void BM_MountFiftyPods(benchmark::State& state) {
    podFolder();
    for (auto _ : state) {
        CZylPod pods;
        mountAll(pods, state);
        benchmark::DoNotOptimize(pods.podCount());
    }
}
BENCHMARK(BM_MountFiftyPods)->Unit(benchmark::kMillisecond);

// Names held by pods all along the mount order, in other letter cases, so a look-up costs
// one binary search per pod up to the one that holds it.
void BM_MillionLookupsOverFiftyPods(benchmark::State& state) {
    podFolder();
    CZylPod pods;
    mountAll(pods, state);
    CZylPod* saved = podSet;
    podSet = &pods;
    addGetFileInfoHook(podFileInfoHook);
    addGetFileInfoHook(diskFileInfoHook);

    platform::seedRandom(7);
    std::vector<std::string> names;
    for (int i = 0; i < 4096; ++i) {
        std::string name = memberName(platform::nextRandom() % kPods, platform::nextRandom() % kMembersPerPod);
        for (char& c : name)
            if (platform::nextRandom() & 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    SFileInfo info{};
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < kLookups; ++i) {
            std::snprintf(info.name, sizeof info.name, "%s", names[static_cast<std::size_t>(i) & 4095].c_str());
            found += getFileInfo(info);
        }
        if (found != kLookups) state.SkipWithError("a member was not found");
    }
    state.SetItemsProcessed(state.iterations() * kLookups);

    removeGetFileInfoHook(diskFileInfoHook);
    removeGetFileInfoHook(podFileInfoHook);
    podSet = saved;
}
BENCHMARK(BM_MillionLookupsOverFiftyPods)->Unit(benchmark::kMillisecond);

}  // namespace
