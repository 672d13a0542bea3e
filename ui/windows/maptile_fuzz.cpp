// Feeds arbitrary bytes to a raw map tile: the first byte picks the scaled edge, the rest is
// the tile file (its edge the largest square it holds, or a short file) and the start of its
// palette; the tile is loaded and drawn into a small frame, partly off its edges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/framebuffer.h"
#include "support/testing/fuzz_testing.h"
#include "ui/windows/mapfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("maptile_fuzz");
    std::filesystem::create_directory("maps");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 1 << 14) return 0;
    const int scaled = 1 + data[0] % 48;
    const int edge = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(size - 1))) + (data[1] & 1));
    fuzztesting::writeWholeFile("maps/f1.raw", data + 1, size - 1);
    fuzztesting::writeWholeFile("maps/f.act", data + 1, std::min<std::size_t>(size - 1, 768));
    CPackedMapTile tile;
    tile.load("maps\\f1.raw", "maps\\f.act", 0, 0, edge, scaled);
    static std::vector<std::uint32_t> frame(40 * 30);
    mapFrameBuffer(frame.data(), 40, 30, 32, 40 * 4);
    setClipWindow(0, 0, 39, 29);
    tile.draw(-data[0] % 20, 7 - data[size - 1] % 20, 2, 3, 38, 27);
    unmapFrameBuffer();
    return 0;
}
