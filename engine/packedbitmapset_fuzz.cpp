// Feeds arbitrary bytes to the bitmap set reader as "art\f.pbg": the first byte is the frame
// step, the rest the file. Every frame kept must hold its runs inside its rows and columns.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/packedbitmap.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("packedbitmapset_fuzz");
    std::filesystem::create_directory("art");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::FILE* f = std::fopen("art/f.pbg", "wb");
    if (!f) std::abort();
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    CPackedBitmapSet set;
    set.load("f.pbg", 1, 1 + data[0] % 4);
    for (int i = 0; i < set.count; ++i) {
        const CPackedBitmap& frame = set.frames[i];
        if (frame.isEmpty()) continue;
        if (frame.width > 64 || frame.height > 64) continue;
        for (int y = 0; y < frame.height; ++y)
            for (int x = -1; x <= frame.width; ++x) {
                const int p = frame.getPixel(x, y);
                if ((x < 0 || x == frame.width) && p != -1) std::abort();
            }
    }
    return 0;
}
