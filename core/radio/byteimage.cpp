#include "core/radio/byteimage.h"

#include <cstddef>

const std::uint8_t* byteImageAddress(const void* image, int x, int y) {
    const auto* i = static_cast<const SByteImage*>(image);
    if (!i || !i->bytes || x < 0 || y < 0 || x >= i->width || y >= i->height) return nullptr;
    return i->bytes + static_cast<std::ptrdiff_t>(y) * i->pitch + x;
}
