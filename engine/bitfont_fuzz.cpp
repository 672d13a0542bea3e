// Feeds arbitrary bytes to the bitmap font reader as "art\f.fnt" with the bitmap "art\f.raw"
// and its palette "art\f.act": the first byte chooses the depth, the clipping and where the
// text goes, the second the description's length; the description follows, then the
// bitmap's length (two bytes, low first) and the bitmap; the rest is the palette. The font
// then draws texts into a small frame and measures and breaks them: no pixel outside the
// clip window may change.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/testing/fuzz_testing.h"

namespace {

constexpr int kFrameWidth = 40, kFrameHeight = 24;
constexpr int kClipLeft = 3, kClipTop = 2, kClipRight = 36, kClipBottom = 20;

void writeArtFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("bitfont_fuzz");
    std::filesystem::create_directory("art");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int control = data[0];
    std::size_t at = 2;
    const std::size_t fntBytes = data[1] < size - at ? data[1] : size - at;
    writeArtFile("art/f.fnt", data + at, fntBytes);
    at += fntBytes;
    std::size_t rawBytes = 0;
    if (size - at >= 2) {
        rawBytes = data[at] | (data[at + 1] << 8);
        at += 2;
        if (rawBytes > size - at) rawBytes = size - at;
    }
    writeArtFile("art/f.raw", data + at, rawBytes);
    at += rawBytes;
    writeArtFile("art/f.act", data + at, size - at);

    static fuzztesting::KeptStorage<CBitFont> storage;
    CBitFont& font = storage.make();
    font.loadFont("f.fnt");
    font.partialClipping = control & 4;
    {
        const int bits = (control & 3) == 0 ? 8 : (control & 3) == 1 ? 16 : 32;
        MappedFrame frame(kFrameWidth, kFrameHeight, bits);
        setClipWindow(kClipLeft, kClipTop, kClipRight, kClipBottom);
        font.remapPalette();
        setFontTextPixel(0xFFFFFFFFu);
        CBitFont::setTrueColor(0x808080u);
        const int x = (control >> 3 & 7) * 4 - 6, y = (control >> 6) * 6 - 4;
        font.drawText("Az!0~\r\n\x21\x80\xff", x, y, -1, 7);
        font.drawTextRight(kClipRight, y + 9, -2, -1, "9 ~");
        font.drawTextCenteredInClip(y + 14, -3, 0, "\x30\x31\n\x7f");
        for (int py = 0; py < kFrameHeight; ++py)
            for (int px = 0; px < kFrameWidth; ++px)
                if ((px < kClipLeft || px > kClipRight || py < kClipTop || py > kClipBottom) && frame.pixel(px, py))
                    std::abort();
    }
    char lines[4][12];
    font.wrapText("Az 09 ~!\n0 0 0 0 0 0", &lines[0][0], 4, 12, 20);
    font.textHeight("a\nb");
    storage.clear();
    if (fontCount != 0) std::abort();
    return 0;
}
