// Feeds arbitrary bytes to the model file reader as "models\f.bin": an accepted file's
// extents are computed and its records walked by the byte-order check.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/modelfile.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("modelfile_fuzz");
    std::filesystem::create_directory("models");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("models/f.bin", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::int32_t* block = loadModelFile("f.bin");
    if (!block) return 0;
    if (modelBlockLength(block) != static_cast<std::int32_t>(size)) std::abort();
    std::int32_t extents[kExtentsCount];
    getModelExtents(extents, block);
    swapModelBytes(block, modelBlockLength(block));
    freeModelStruct(block);
    return 0;
}
