// Feeds arbitrary bytes to the magnetic model as DATA\MAGVAR.DAT, then evaluates it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "core/math/position.h"
#include "core/navdb/magvar.h"
#include "platform/testing/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static's initializer runs once per process, so the folder is made for the first input
    // and later inputs overwrite the same file.
    static bool entered =
        (fuzztesting::enterFreshFolder("magvar"), std::filesystem::create_directory("DATA"), true);
    (void)entered;
    std::FILE* f = std::fopen("DATA/MAGVAR.DAT", "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Without this, inputs after the first would be evaluated on the first one's model.
    resetMagneticModelForTests();
    // Arcseconds: the equator, 47 north, just short of the south pole, and the north pole itself.
    for (double lat : {0.0, 47.0 * 3600, -89.9 * 3600, 90.0 * 3600})
        (void)getMagneticVariation(makePosition(lat, 8.0 * 3600, 1000.0));
    return 0;
}
