// An 8-bit image: its bytes and row pitch. The radio transmission code draws into these,
// and the packed bitmaps read them as masks.
#pragma once
#include <cstdint>

struct SByteImage {
    std::uint8_t* bytes = nullptr;
    std::int32_t pitch = 0;  // bytes a row
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The address of byte (x, y) of an SByteImage; null outside it or without an image.
const std::uint8_t* byteImageAddress(const void* image, int x, int y);
