// Feeds arbitrary bytes to the quad-tree elevation reader as "data\000.qtr", then copies the
// whole quad and a window across its corner.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/terrain/demdb.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("demdb_fuzz");
    std::filesystem::create_directory("data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("data/000.qtr", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CPackedDEMDatabase db(1);
    SRawImage image;
    db.loadRegion(0, 0, 511, 511, image);
    if (image.width != 512 || image.height != 512) std::abort();
    db.loadRegion(16380, 508, 3, 515, image);
    if (image.width != 8 || image.height != 8) std::abort();
    return 0;
}
