// Feeds arbitrary bytes to the star catalogue reader as "data\visfk5.txt", then draws the
// stars read under a night sky and points at them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/weather/domesky.h"
#include "core/weather/testing/sky_testing.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "support/testing/fuzz_testing.h"

namespace {
int starsHanded = 0;
void takeStarList(SD3DTLVertex*, int n, const std::uint16_t*, int triangles, int) {
    if (n != 2 * triangles) std::abort();  // four corners and two triangles a star
    starsHanded = n / 4;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("starcatalogue_fuzz");
    std::filesystem::create_directory("data");
    lookLevelAlongZ();
    rendererEntries.APIDLLpolyListD3DTL = takeStarList;
    rendererActive = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    fuzztesting::writeWholeFile("data/visfk5.txt", data, size);
    static fuzztesting::KeptStorage<CDomeSky> storage;
    CDomeSky& sky = storage.make();
    const int fatal = fuzztesting::fatalReports;
    sky.loadStars();
    if (fuzztesting::fatalReports != fatal) std::abort();  // the file is there: nothing is fatal
    const int count = sky.starCount();
    if (count < 0 || count > kMaxStars) std::abort();
    for (int i = 0; i < count; ++i)
        if (std::memchr(sky.star(i).name, 0, 10) == nullptr) std::abort();  // 9 characters at most
    sky.setSun(-0.5, 0.0);
    starsHanded = 0;
    sky.drawStars();
    if (starsHanded > count) std::abort();
    for (int i = 0; i < count; ++i) {
        const SStar& s = sky.star(i);
        if (!s.visible) continue;
        const char* name = sky.pickStar(s.screenX, s.screenY);
        if (!name) std::abort();  // a drawn star answers at its own place
    }
    return 0;
}
