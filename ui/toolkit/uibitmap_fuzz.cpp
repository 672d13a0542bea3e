// Feeds arbitrary bytes to the UI bitmap reader, as a file in memory and as a file on disk (the
// map's waypoint icons come from such files, which users swap for their own). A read either
// fails empty or gives exactly width x height pixels in the 1-5-5-5 format, every one of which
// can be read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/testing/fuzz_testing.h"
#include "ui/toolkit/uibitmap.h"

namespace {

void uiBitmapFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

void uiBitmapFuzzVerify(const GUIBitmap& bitmap, bool read) {
    if (!read) {
        uiBitmapFuzzCheck(bitmap.isEmpty() && bitmap.pixels.empty() && bitmap.width == 0 && bitmap.height == 0);
        return;
    }
    uiBitmapFuzzCheck(bitmap.format == kPixelFormat1555);
    uiBitmapFuzzCheck(bitmap.width > 0 && bitmap.height > 0 && bitmap.stride == bitmap.width);
    uiBitmapFuzzCheck(bitmap.pixels.size() == static_cast<std::size_t>(bitmap.width) * bitmap.height);
    // Every pixel by its place, as the map plots them: the top bit is never set.
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) uiBitmapFuzzCheck((bitmap.pixelAt(x, y) & 0x8000u) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("uibitmap_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GUIBitmap fromMemory;
    uiBitmapFuzzVerify(fromMemory, fromMemory.decode(data, size));
    if (std::FILE* out = std::fopen("icon.bmp", "wb")) {
        if (size) std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    GUIBitmap fromFile;
    const bool read = fromFile.load("icon.bmp");
    uiBitmapFuzzVerify(fromFile, read);
    uiBitmapFuzzCheck(read == !fromMemory.isEmpty());
    return 0;
}
