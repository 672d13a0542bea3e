// Feeds arbitrary bytes to the image reader as "art\f.tga" and reads every pixel back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/terrain/imagefile.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("imagefile_fuzz");
    std::filesystem::create_directory("art");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("art/f.tga", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    SImageFile image;
    initImageRecordNamed(image, "art", "f.tga");
    char error[256];
    if (openImageFile(image, error)) {
        std::uint32_t sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) sum += imagePixel(image, x, y);
        if (image.width <= 0 || sum == 1234567u) std::fprintf(stderr, "%u", sum);
    }
    clearImageRecord(image);
    return 0;
}
