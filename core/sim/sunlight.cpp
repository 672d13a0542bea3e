/*
 * Finds the band an elevation lies in and turns the place within it into a strength f, from 0
 * (white) to 1 (full tint).
 */
#include "core/sim/sunlight.h"

#include <cmath>

namespace {

SSunLightColours dayColours(float f) {
    SSunLightColours c;
    c.g1 = (255.0f - 40.0f * f) / 255.0f;
    c.b1 = (255.0f - 255.0f * f) / 255.0f;
    c.g2 = (255.0f - 0.4f * f) / 255.0f;
    c.b2 = (255.0f - 2.55f * f) / 255.0f;
    return c;
}

SSunLightColours nightColours(float f) {
    SSunLightColours c;
    c.r1 = c.g1 = (255.0f - 40.0f * f) / 255.0f;
    return c;
}

}  // namespace

SSunLightColours sunLightColours(float e) {
    if (e > 18.0f || e < -87.0f) return {};
    if (e >= 15.0f) return dayColours((18.0f - e) / 3.0f);
    if (e > 0.0f) return dayColours(1.0f);
    // At 0 degrees f is 1, as in the row above; at -3 it is 0, where the night row also starts.
    if (e >= -3.0f) return dayColours(1.0f - std::fabs(e) / 3.0f);
    if (e >= -6.0f) return nightColours((-3.0f - e) / 3.0f);
    return nightColours(1.0f);
}
