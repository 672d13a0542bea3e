// Feeds arbitrary bytes to the scenery area reader as a ".SCF" file of the folder "SCENERY",
// read the way start-up reads it: the pod set lists the folder and hands each area to the
// scenery manager. The area is then asked about points and mounts and dismounts its pods;
// one of the pods it may name exists beside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/base/podset.h"
#include "core/terrain/sceneryfile.h"
#include "engine/testing/podbuilder.h"
#include "support/charstream.h"
#include "support/testing/fuzz_testing.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

SPosition at(double latitudeSeconds, double longitudeSeconds) {
    SPosition p;
    p.latitude = latitudeSeconds;
    p.longitude = longitudeSeconds;
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("sceneryfile_fuzz");
    // as start-up installs it
    static struct Areas : CPodWorld {
        void readSceneryArea(CZylPod& pods, const char* path, CStream& stream) override {
            ::readSceneryArea(pods, path, stream);
        }
    } areas;
    setPodWorld(&areas);
    std::filesystem::create_directories("SCENERY/Alps");
    podtesting::PodContent content;
    content.members = {{"alps.txt", "a"}};
    if (!podtesting::writeBytes("SCENERY/Alps/alps1.pod", podtesting::buildPod2(content))) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::FILE* f = std::fopen("SCENERY/Alps/alps.scf", "wb");
    if (!f) std::abort();
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) std::abort();

    CZylPod pods;
    CSceneryManager manager;
    currentSceneryManager = &manager;
    pods.loadSceneryFiles();
    currentSceneryManager = nullptr;
    check(manager.sceneryAreas().count() == 1);

    CSceneryFile& area = *manager.sceneryAreas().at(1);
    for (const SPosition& p :
         {at(0, 0), at(46 * 3600.0, 8 * 3600.0), at(-90 * 3600.0, 180 * 3600.0), at(90 * 3600.0, -180 * 3600.0)}) {
        area.containsLoadPoint(p);
        area.containsAreaPoint(p);
    }
    area.mount();
    check(area.isMounted() && pods.podCount() <= static_cast<int>(area.podFiles.count()));
    area.dismount();
    check(!area.isMounted() && pods.podCount() == 0);
    closeCachedFileHandles();
    return 0;
}
