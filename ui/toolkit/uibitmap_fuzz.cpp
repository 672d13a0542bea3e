// Feeds arbitrary bytes to the UI bitmap reader, as an open file, as a file in memory and as a
// file on disk (the map images and waypoint icons come from such files, which users swap for
// their own). A read either throws one of the reader's messages and leaves the bitmap empty, or
// gives exactly width x height pixels in the 1-5-5-5 format, every one of which can be read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/testing/fuzz_testing.h"
#include "ui/toolkit/uibitmap.h"

namespace {

void uiBitmapFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

void uiBitmapFuzzVerify(const GUIBitmap& bitmap, bool read) {
    if (!read) {
        uiBitmapFuzzCheck(bitmap.isEmpty() && !bitmap.hasPixels() && bitmap.width == 0 && bitmap.height == 0);
        return;
    }
    uiBitmapFuzzCheck(bitmap.format == kPixelFormat1555);
    uiBitmapFuzzCheck(bitmap.width > 0 && bitmap.height > 0 && bitmap.stride == bitmap.width);
    uiBitmapFuzzCheck(bitmap.hasPixels() && bitmap.ownsPixels && bitmap.rowBytes == 2u * bitmap.width);
    uiBitmapFuzzCheck(bitmap.bounds == (SUIRect{0, 0, bitmap.height, bitmap.width}));
    // Every pixel by its place, as the map plots them: the top bit is never set.
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) uiBitmapFuzzCheck((bitmap.pixelAt(x, y) & 0x8000u) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("uibitmap_fuzz");
    return 0;
}

bool uiBitmapFuzzKnownRefusal(const char* text) {
    for (const char* known : {"The map image file is not of the correct format.", "The map image is not in 24-bit format.",
                              "The map image file is compressed.  Compression is not supported..",
                              "Cannot create a cache for the image."})
        if (std::strcmp(text, known) == 0) return true;
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size) {
        GUIBitmap fromStream;
        std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        bool read = true;
        try {
            fromStream.readImage(stream);
        } catch (const char* text) {
            uiBitmapFuzzCheck(uiBitmapFuzzKnownRefusal(text));
            read = false;
        }
        if (stream) std::fclose(stream);
        uiBitmapFuzzVerify(fromStream, read);
    }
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
