/*
 * Keeps one malloc'd block of 8-bit pixels, cut into equal layers that lie end to end. create()
 * sizes the block and selects layer 0, setIndex() moves the current layer pointer, and fill()
 * writes through that pointer.
 */
#include "engine/surface.h"

#include <cstdlib>
#include <cstring>

#include "support/gtfo.h"

void CSurface::clear() {
    width = height = pitch = halfWidth = halfHeight = 0;
    index = 0.0f;
    layerCount = 0;
    buffer = layer = nullptr;
}

void CSurface::create(int w, int h, int, int layers) {
    clear();
    ownsMemory = 0;
    const std::size_t bytes = static_cast<std::size_t>(w > 0 ? w : 0) * static_cast<std::size_t>(h > 0 ? h : 0) *
                              static_cast<std::size_t>(layers > 0 ? layers : 0);
    // A surface with a zero or negative size still asks for one byte: malloc(0) may return null,
    // which would be taken for a failed allocation.
    buffer = static_cast<std::uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (!buffer) GTFO("ERROR: Unable to allocate surface memory");
    width = w;
    height = h;
    pitch = w;
    halfWidth = w / 2;
    halfHeight = h / 2;
    layerCount = layers;
    layer = buffer;
    ownsMemory = 1;
}

void CSurface::setIndex(const float* value) {
    const float i = *value;
    // The range test is negated so that NaN, for which both comparisons are false, is refused too.
    if (!(i >= 0.0f && i < static_cast<float>(layerCount))) GTFO("ERROR: Trying to set invalid index on CSurface.");
    index = i;
    layer = buffer + static_cast<std::size_t>(static_cast<int>(i)) * static_cast<std::size_t>(height) *
                         static_cast<std::size_t>(width);
}

void CSurface::fill(int value) {
    if (!layer) return;
    for (int y = 0; y < height; ++y) std::memset(layer + static_cast<std::size_t>(y) * pitch, value & 0xFF, width);
}

int CSurface::freePixels() {
    if (ownsMemory && buffer) {
        std::free(buffer);
        buffer = layer = nullptr;
        ownsMemory = 0;
    }
    return 0;
}
