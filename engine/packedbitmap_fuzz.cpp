// Feeds arbitrary bytes to the PBM reader. An accepted image must keep every run inside its
// rows and columns: each pixel read back is in a run or transparent, and drawing it into a
// frame of its size touches only that frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CPackedBitmap bitmap;
    if (!bitmap.readPBM(data, size)) {
        if (!bitmap.isEmpty()) std::abort();
        return 0;
    }
    if (bitmap.width < 1 || bitmap.height < 1) std::abort();
    if (bitmap.width > 256 || bitmap.height > 256) return 0;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = -1; x <= bitmap.width; ++x) {
            const int pixel = bitmap.getPixel(x, y);
            if ((x < 0 || x == bitmap.width) && pixel != -1) std::abort();
            if (pixel < -1 || pixel > 255) std::abort();
        }
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    mapFrameBuffer(frame.data(), bitmap.width, bitmap.height, 8, bitmap.width);
    bitmap.draw(0, 0);
    unmapFrameBuffer();
    return 0;
}
