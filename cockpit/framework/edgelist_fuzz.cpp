// Feeds arbitrary bytes to the edge-list reader as an ".AAI" file of the art folder, asking for
// as many lists as the file says when that is few. A list read must lie inside the file; its
// edges then go through the anti-aliased edge and line routines over a small frame, which
// must touch nothing outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "cockpit/framework/bitmapfile.h"
#include "engine/blit.h"
#include "engine/framebuffer.h"
#include "support/testing/fuzz_testing.h"

namespace {

constexpr std::int32_t kMostLists = 512;
constexpr int kFrameSide = 24;
constexpr int kEdgesDrawn = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("edgelist_fuzz");
    std::filesystem::create_directory("art");
    std::vector<std::uint8_t> palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i * 7);
    setBitmapPalette(palette.data());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzztesting::writeWholeFile("art/edges.aai", data, size);
    std::int32_t said = 1;
    if (size >= 4) said = static_cast<std::int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) | (data[3] << 24));
    const std::int32_t count = said >= 0 && said <= kMostLists ? said : 1;
    std::vector<SEdgeList> lists(static_cast<std::size_t>(count));
    readEdgeLists("edges.aai", lists.data(), count);

    std::uint64_t edgeBytes = 0;
    for (const SEdgeList& list : lists) {
        if (list.count < 0 || (list.count == 0) != (list.edges == nullptr)) std::abort();
        edgeBytes += static_cast<std::uint64_t>(list.count) * 8;
    }
    if (edgeBytes > size) std::abort();

    for (int bits : {8, 16, 32}) {
        // A row of slack on either side: a write past the frame lands there and is caught.
        const int stride = kFrameSide * bits / 8;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride) * (kFrameSide + 2), 0);
        mapFrameBuffer(bytes.data() + stride, kFrameSide, kFrameSide, bits, stride);
        setClipWindow(0, 0, kFrameSide - 1, kFrameSide - 1);
        int drawn = 0;
        for (const SEdgeList& list : lists)
            for (std::int32_t i = 0; i < list.count && drawn < kEdgesDrawn; ++i, ++drawn) {
                const std::int16_t* e = list.edges + 4 * i;
                const auto last = static_cast<std::uint16_t>(e[3]);
                const int y1 = ((last & 0x7FFF) ^ 0x4000) - 0x4000;
                // Keep the walks short: coordinates folded near the frame.
                const int x0 = e[0] % 64 - 20, y0 = e[1] % 64 - 20, x1 = e[2] % 64 - 20, y1n = y1 % 64 - 20;
                drawAntialiasedEdge(x0, y0, x1, y1n, e[0] & 0xFF, e[2] & 0xFF, last >> 15);
                drawLineAA(x0, y0, x1, y1n, e[1] & 0xFF);
            }
        unmapFrameBuffer();
        for (int i = 0; i < stride; ++i)
            if (bytes[static_cast<std::size_t>(i)] || bytes[bytes.size() - 1 - static_cast<std::size_t>(i)])
                std::abort();
    }
    return 0;
}
