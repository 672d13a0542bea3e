/*
 * Finds the closest palette entry by a linear scan, and repeats that scan over a coarse colour
 * grid to fill a look-up map.
 */
#include "engine/palettesearch.h"

#include <cmath>
#include <cstdlib>

#include "engine/framebuffer.h"

int nearestPaletteIndex(int r, int g, int b, int first, int last) {
    // The factor is 1/sqrt(3), so a grey keeps its own level: 255, 255, 255 gives about 255.
    const float brightness = std::sqrt(static_cast<float>(r * r + g * g + b * b)) * 0.57735027f;
    float best = 1e30f;
    int bestIndex = 0;
    for (int i = first; i <= last; ++i) {
        const int dR = std::abs(r - vgaPalette[i * 3]);
        const int dG = std::abs(g - vgaPalette[i * 3 + 1]);
        const int dB = std::abs(b - vgaPalette[i * 3 + 2]);
        const double dL = std::fabs(brightness - paletteBrightness[i]);
        const auto distance = static_cast<float>(0.11 * dB * dB + 0.59 * dG * dG + 0.15 * dL * dL + 0.30 * dR * dR);
        if (distance < best) {  // ties keep the lower index
            best = distance;
            bestIndex = i;
        }
    }
    return bestIndex;
}

void searchQuickMap(std::uint8_t* map) {
    std::uint8_t* out = map;
    // Steps of 8 put a colour at (r/8)*1024 + (g/8)*32 + b/8, so 8, 16, 24 lands at 1091.
    for (int r = 0; r < 256; r += 8)
        for (int g = 0; g < 256; g += 8)
            for (int b = 0; b < 256; b += 8) *out++ = static_cast<std::uint8_t>(nearestPaletteIndex(r, g, b, 10, 229));
    map[0] = 0;
}
