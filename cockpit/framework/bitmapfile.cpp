#include "cockpit/framework/bitmapfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/framebuffer.h"
#include "support/filelookup.h"
#include "support/gtfo.h"

std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size) {
    // A buffer made here is freed when a fatal report returns or unwinds.
    std::unique_ptr<std::uint8_t[]> owned(buffer ? nullptr : new (std::nothrow) std::uint8_t[size ? size : 1]());
    std::uint8_t* out = buffer ? buffer : owned.get();
    if (!out) {
        GTFO("Unable to allocate %u bytes for bitmap file (%s).", size, name);
        return nullptr;
    }
    std::FILE* file = openPodFileStream("art", name, "rb");
    if (!file) {
        GTFO("Unable to open bitmap file (%s).", name);
        return nullptr;
    }
    const std::size_t got = std::fread(out, 1, size, file);
    closePodFileStream(file);
    if (got != size) {
        GTFO("Unable to read bitmap file (%s).", name);
        return nullptr;
    }
    owned.release();
    return out;
}

namespace {

std::uint32_t channel(int a, int b, float share) { return static_cast<std::uint32_t>(a + (b - a) * share + 0.5f); }

void blendPixel(int x, int y, int colour0, int colour1, float share) {
    std::uint8_t* row = rowTable[y];
    const std::uint8_t* a = vgaPalette + 3 * colour0;
    const std::uint8_t* b = vgaPalette + 3 * colour1;
    const std::uint32_t r = channel(a[0], b[0], share), g = channel(a[1], b[1], share), bl = channel(a[2], b[2], share);
    if (bitsPerPixel == 8) {
        row[x] = static_cast<std::uint8_t>(share < 0.5f ? colour0 : colour1);
    } else {
        const SChannelLayout& c = bitsPerPixel == 16 ? displayChannels16 : displayChannels32;
        const std::uint32_t value = ((r >> c.redLoss) << c.redShift) | ((g >> c.greenLoss) << c.greenShift) |
                                    ((bl >> c.blueLoss) << c.blueShift);
        if (bitsPerPixel == 16)
            reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(value);
        else if (bitsPerPixel == 32)
            reinterpret_cast<std::uint32_t*>(row)[x] = value;
    }
}

}  // namespace

void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int colour0, int colour1, int flag) {
    if (colour0 < 0) colour0 = colour1;
    if (colour1 < 0) colour1 = colour0;
    if (colour0 < 0 || colour0 > 255 || colour1 > 255) return;
    if (flag) std::swap(colour0, colour1);
    // Inside the clip window's edges and the frame.
    const int left = std::max(clipLeft + 1, 0), right = std::min(clipRight - 1, xSize - 1);
    const int top = std::max(clipTop + 1, 0), bottom = std::min({clipBottom - 1, ySize - 1, kMaxRows - 1});
    const int dx = x1 - x0, dy = y1 - y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const bool steep = std::abs(dy) > std::abs(dx);
    for (int i = 0; i <= steps; ++i) {
        const float t = steps ? static_cast<float>(i) / steps : 0.0f;
        const float minor = steep ? x0 + dx * t : y0 + dy * t;
        const int major = steep ? y0 + (dy < 0 ? -i : i) : x0 + (dx < 0 ? -i : i);
        const int base = static_cast<int>(std::floor(minor));
        const float share = minor - static_cast<float>(base);
        const int x = steep ? base : major, y = steep ? major : base;
        if (x < left || x > right || y < top || y > bottom || !rowTable[y]) continue;
        blendPixel(x, y, colour0, colour1, share);
    }
}
