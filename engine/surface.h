// An 8-bit pixel block of one or more equal layers with a current layer, the off-screen
// picture of the glass displays and the GPS pages. A plain record: its fields are read
// directly by the code that draws into it.
#pragma once
#include <cstdint>

class CSurface {
public:
    void clear();
    void create(int w, int h, int ignored, int layers);
    void setIndex(const float* index);
    void fill(int value);
    int freePixels();

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;
    std::int32_t halfWidth = 0;
    std::int32_t halfHeight = 0;
    float index = 0.0f;
    std::int32_t layerCount = 0;
    std::int32_t ownsMemory = 0;
    std::uint8_t* buffer = nullptr;
    std::uint8_t* layer = nullptr;
};
