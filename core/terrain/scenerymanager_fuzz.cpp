// Feeds arbitrary bytes to the scenery manager as a half tile's scenery file, read the way
// the globe has it read: the tile folder listed, each file loaded and its objects kept or
// deleted by half tile. A file that breaks off is refused whole; a file of scenery objects
// is saved, read back and must give as many objects as were kept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/terrain/sceneryfile.h"
#include "core/terrain/scenerymanager.h"
#include "core/terrain/testing/scenery_world.h"
#include "support/charstream.h"
#include "support/testing/fuzz_testing.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

CZylInstance* registry = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("scenerymanager_fuzz");
    registry = new CZylInstance;
    registry->registerClass(category::wobj, makeTag("tobj"), &newObject<scenerytesting::TestObject>);
    gZylInstance = registry;
    std::filesystem::create_directories("DATA/D003004");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::filesystem::remove_all("DATA/D003004");
    std::filesystem::create_directories("DATA/D003004");
    std::FILE* f = std::fopen("DATA/D003004/SCENERYA.S01", "wb");
    if (!f) std::abort();
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) std::abort();

    scenerytesting::TestWorld world;
    setSceneryWorld(&world);
    CSceneryManager manager;
    const int fatalBefore = fuzztesting::fatalReports;
    manager.loadTileFolder("DATA\\d003004", 6, 9);
    check(manager.loadedCount() == 0 && manager.currentFileName().length() == 0);
    // A refused file adds nothing.
    if (fuzztesting::fatalReports != fatalBefore) check(world.all.empty());
    for (const scenerytesting::TestObject* object : world.all)
        check(object->sceneryFile == "DATA\\D003004\\SCENERYA.S01");

    // A file that any scenery object kept names is written again with every object kept (all
    // of them belong to it) and reads back as many.
    bool scenery = false;
    for (const scenerytesting::TestObject* object : world.all) scenery = scenery || (object->gestalt & 0x4100) != 0;
    manager.saveAll();
    check(manager.saving == 0);
    if (scenery) {
        const int fatalAgain = fuzztesting::fatalReports;
        manager.loadFile("DATA\\D003004\\SCENERYA.S01");
        check(fuzztesting::fatalReports == fatalAgain);
        check(static_cast<std::size_t>(manager.loadedCount()) == world.all.size());
        manager.clearLoaded();
    }
    setSceneryWorld(nullptr);
    closeCachedFileHandles();
    return 0;
}
