// Reading a 1024 x 1024 32-bit TGA file into an image record, against a memcpy of the
// file's bytes: rows must be read whole, not a byte at a time. The "ratio" counter is the
// read's time over the copy's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/terrain/imagefile.h"
#include "fixed_iterations.h"
#include "side_by_side.h"

namespace imageread_bench {

struct TgaFile {
    std::vector<char> bytes;
    std::string folder;
    TgaFile() {
        folder = (std::filesystem::temp_directory_path() / "zyl_imageread_bench").string();
        std::filesystem::create_directories(folder + "/art");
        std::filesystem::current_path(folder);
        bytes.assign(18 + 1024 * 1024 * 4, '\0');
        bytes[2] = 2;
        bytes[13] = 4;  // width 1024
        bytes[15] = 4;  // height 1024
        bytes[16] = 32;
        bytes[17] = 0x20;
        for (std::size_t i = 18; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
        if (std::FILE* f = std::fopen("art/big.tga", "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / "zyl_imageread_bench", ignored);
        });
    }
};

TgaFile& tgaFile() {
    static TgaFile t;
    return t;
}

void BM_ReadTga1024(benchmark::State& state) {
    const std::vector<char>& bytes = tgaFile().bytes;
    std::vector<char> copy(bytes.size());
    SImageFile image;
    initImageRecordNamed(image, "art", "big.tga");
    char error[256];
    sideBySide(
        state, [&] {
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
        },
        [&] {
            // The buffers stay: each read fills the same record again, as a reload does.
            if (!openImageFile(image, error)) state.SkipWithError(error);
            benchmark::DoNotOptimize(image.pixels);
        });
    clearImageRecord(image);
}
BENCHMARK(BM_ReadTga1024)->UseManualTime()->Apply(fixedIterations);

}  // namespace imageread_bench
