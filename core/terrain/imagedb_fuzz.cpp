// Feeds arbitrary bytes to the block-packed image reader as "data\alt.pck" would be, then
// reads windows from it: across the east edge, past the rows, and one block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/terrain/imagedb.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("imagedb_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("alt.pck", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CPackedImageDatabase db(2);
    if (!db.open("alt.pck")) return 0;
    SRawImage image;
    const int w = db.width(), h = db.height();
    db.loadRegion(w - 3, -2, 2, 5, image);
    const int x0 = ((w - 3) % w + w) % w, x1 = 2 % w;
    const int columns = x1 >= x0 ? x1 - x0 + 1 : w - x0 + x1 + 1;
    if (image.width != columns || image.bytesPerPixel != db.bytesPerPixel()) std::abort();
    db.loadRegion(0, h - 4, w > 64 ? 63 : w - 1, h + 3, image);
    db.loadRegion(w / 2, h / 2, w / 2, h / 2, image);
    return 0;
}
