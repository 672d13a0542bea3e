// Feeds arbitrary bytes to the image readers and reads every pixel back. The first byte picks
// the file: 0 "art\f.tga", 1 "art\f.tif", 2 "art\f.raw" with a 768-byte "f.act", 3 "f.raw"
// alone; bit 2 adds an "f.opa" as long as the file; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/terrain/imagefile.h"
#include "support/testing/fuzz_testing.h"

namespace {

void writeFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("imagefile_fuzz");
    std::filesystem::create_directory("art");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int kind = data[0] & 3;
    static const char* const kNames[] = {"f.tga", "f.tif", "f.raw", "f.raw"};
    std::remove("art/f.act");
    std::remove("art/f.opa");
    if (kind == 2) {
        std::string palette(768, '\x40');
        writeFile("art/f.act", reinterpret_cast<const std::uint8_t*>(palette.data()), palette.size());
    }
    writeFile((std::string("art/") + kNames[kind]).c_str(), data + 1, size - 1);
    if (data[0] & 4) writeFile("art/f.opa", data + 1, size - 1);
    SImageFile image;
    initImageRecordNamed(image, "art", kNames[kind]);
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
