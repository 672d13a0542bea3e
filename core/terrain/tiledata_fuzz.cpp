// Feeds arbitrary bytes to the world tile reader as "data\gentiles.txt" would be.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/terrain/tiledata.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("tiledata_fuzz");
    // The input is written to this folder, and fopen creates no folders, so it must exist before
    // the first run.
    std::filesystem::create_directory("data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("data/gentiles.txt", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    // Closed before the read, so that buffered bytes have reached the file.
    std::fclose(f);
    readWorldTiles();
    // A count equal to the table size is a full table, hence allowed.
    if (worldTileCount < 0 || worldTileCount > kWorldTileTableSize) std::abort();
    if (std::strlen(textureNameScheme) >= sizeof textureNameScheme) std::abort();
    return 0;
}
