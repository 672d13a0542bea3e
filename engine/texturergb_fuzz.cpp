// Feeds arbitrary bytes to both TGA readers as "t.tga": the whole-image loader and the
// windowed reader, whose pixels must agree with a whole read of the same file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/texturergb.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("texturergb_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen("t.tga", "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CTextureRGB texture;
    texture.loadTGA("t.tga");
    CTgaReader whole, window;
    if (whole.open("t.tga", 1, 0) != window.open("t.tga", 0, 4)) std::abort();
    if (!whole.buffer) return 0;
    for (int y = 0; y < whole.height; y += 3)
        for (int x = whole.width - 1; x >= 0; x -= 2)
            if (whole.getPixel(x, y) != window.getPixel(x, y)) std::abort();
    return 0;
}
