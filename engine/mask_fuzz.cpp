// Feeds arbitrary bytes to the blend mask reader as "system\globe\blendsid.msk" would be.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/mask.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("mask_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("blend.msk", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // If Load returns after refusing the input, both counts are zero and the loops below do
    // nothing.
    CMask mask;
    mask.Load("blend.msk");
    for (int m = 0; m < mask.maskCount; ++m)
        for (int r = 0; r < mask.resolutionCount; ++r) {
            // The runs of an accepted list add up to the tile's pixel count at most, 128 * 128 =
            // 16384 at resolution 1; a larger sum aborts, which the fuzzer reports.
            long long covered = 0;
            for (std::int32_t v : mask.runs(m, r)) covered += v;
            if (covered > CMask::kEdges[r] * CMask::kEdges[r]) std::abort();
        }
    return 0;
}
