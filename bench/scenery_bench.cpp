// The scenery manager's half-tile loads as the globe asks for them while flying.
// - A half tile without scenery files (the sample world has none) against the baseline of
//   one status query of a missing file: the path that finds nothing stays a few lookups.
//   The same with a pod of 5,000 members mounted, which the member search walks.
// - A half tile's file of 100 objects loaded into the world against read() of its bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/base/podset.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/terrain/testing/scenery_world.h"
#include "engine/testing/podbuilder.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/testing/temp_folder.h"
#include "support/filelookup.h"
#include "support/tag.h"

namespace scenery_bench {

using scenerytesting::TestWorld;

// A fresh program folder with the globe tile folder (3, 4), a registry making the test
// objects and the test world installed; optionally a pod of `members` other files mounted.
class Folder {
public:
    explicit Folder(int members = 0) : current_(folder_.path()), savedPods_(podSet), savedRegistry_(gZylInstance) {
        std::filesystem::create_directories("DATA/D003004");
        registry_.registerClass(category::wobj, makeTag("tobj"), &newObject<scenerytesting::TestObject>);
        gZylInstance = &registry_;
        setSceneryWorld(&world);
        if (members > 0) {
            podtesting::PodContent content;
            for (int i = 0; i < members; ++i)
                content.members.push_back({"DATA\\D" + std::to_string(100000 + i) + "\\G00.TRN", "x"});
            podtesting::writeBytes("many.pod", podtesting::buildPod3(content));
            char error[256];
            pods_.mount("many.pod", error);
            podSet = &pods_;
            installFileLookupOrder();
        }
    }
    ~Folder() {
        for (GetFileInfoHook hook : {podFileInfoHook, diskFileInfoHook}) removeGetFileInfoHook(hook);
        pods_.dismountAll();
        podSet = savedPods_;
        setSceneryWorld(nullptr);
        gZylInstance = savedRegistry_;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The half tile (6, 9)'s file with n scenery objects.
    void writeObjects(int n) {
        const SPosition a = CGlobe::halfGlobeTileCorner(6, 9);
        const SPosition b = CGlobe::halfGlobeTileCorner(7, 10);
        for (int i = 0; i < n; ++i)
            world.place(makePosition((a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2, i), 0x100,
                        "object");
        manager.saveAll();
        world.purgeRemovedObjects();
        for (auto* o : world.all) delete o;
        world.all.clear();
    }

    TempFolder folder_;
    ScopedCurrentFolder current_;
    CZylPod pods_;
    CZylPod* savedPods_;
    CZylInstance registry_;
    CZylInstance* savedRegistry_;
    TestWorld world;
    CSceneryManager manager;
};

void BM_EmptyHalfTileLoad(benchmark::State& state) {
    Folder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) folder.manager.loadTileFolder("DATA\\d003004", 6, 9);
    benchmark::DoNotOptimize(folder.manager.defaultModelPlacements);
}
BENCHMARK(BM_EmptyHalfTileLoad)->Arg(0)->Arg(5000)->Apply(fixedIterations);

// Baseline: the status of one missing file through the path resolver.
void BM_MissingFileStatus(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) {
        std::string disk;
        platform::FileStatus status;
        benchmark::DoNotOptimize(platform::resolvePath("DATA\\d003004\\SCENERYA.S01", disk) &&
                                 platform::fileStatus(disk, status));
    }
}
BENCHMARK(BM_MissingFileStatus)->Apply(fixedIterations);

void BM_HalfTileFileLoad(benchmark::State& state) {
    Folder folder;
    folder.writeObjects(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        folder.manager.loadTileFolder("DATA\\d003004", 6, 9);
        for (auto* o : folder.world.all) delete o;
        folder.world.all.clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HalfTileFileLoad)->Arg(100)->Apply(fixedIterations);

// Baseline: read() of the same file's bytes.
void BM_HalfTileFileRead(benchmark::State& state) {
    Folder folder;
    folder.writeObjects(static_cast<int>(state.range(0)));
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        const int fd = ::open("DATA/D003004/SCENERYA.S01", O_RDONLY);
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HalfTileFileRead)->Arg(100)->Apply(fixedIterations);

}  // namespace scenery_bench
