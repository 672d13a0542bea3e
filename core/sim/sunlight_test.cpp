/*
 * Checks sunLightColours against worked values, inside the bands and at the -6 and -3 degree
 * edges, then sweeps through twilight in fine steps to find jumps.
 */
#include "core/sim/sunlight.h"

#include <gtest/gtest.h>

namespace {

TEST(SunLight, ColoursByElevation) {
    struct Case {
        float e;
        SSunLightColours c;
    } const cases[] = {
        {10.0f, {1.0f, 215.0f / 255.0f, 0.0f, 254.6f / 255.0f, 252.45f / 255.0f}},
        {16.5f, {1.0f, 235.0f / 255.0f, 127.5f / 255.0f, 254.8f / 255.0f, 253.725f / 255.0f}},  // f 0.5
        {-1.5f, {1.0f, 235.0f / 255.0f, 127.5f / 255.0f, 254.8f / 255.0f, 253.725f / 255.0f}},
        {30.0f, {}},
        {-90.0f, {}},
        {-40.0f, {215.0f / 255.0f, 215.0f / 255.0f, 1.0f, 1.0f, 1.0f}},
        {-6.0f, {215.0f / 255.0f, 215.0f / 255.0f, 1.0f, 1.0f, 1.0f}},
        {-4.5f, {235.0f / 255.0f, 235.0f / 255.0f, 1.0f, 1.0f, 1.0f}},  // halfway out of the night
        {-3.0f, {}},
    };
    // An empty colour in a row means white, all ones. The elevation is printed with a failure to
    // tell which row it was.
    for (const Case& c : cases) {
        const SSunLightColours got = sunLightColours(c.e);
        EXPECT_NEAR(got.r1, c.c.r1, 1e-6) << c.e;
        EXPECT_NEAR(got.g1, c.c.g1, 1e-6) << c.e;
        EXPECT_NEAR(got.b1, c.c.b1, 1e-6) << c.e;
        EXPECT_NEAR(got.g2, c.c.g2, 1e-6) << c.e;
        EXPECT_NEAR(got.b2, c.c.b2, 1e-6) << c.e;
    }
}

TEST(SunLight, NoStepThroughTwilight) {
    float previous = sunLightColours(-7.0f).g1;
    for (float e = -7.0f; e <= 1.0f; e += 0.01f) {
        const float g1 = sunLightColours(e).g1;
        // A step of 0.01 degrees moves f by 0.01 / 3, so g1 by about 0.0033 * 40 / 255 = 0.0005,
        // under the limit.
        EXPECT_NEAR(g1, previous, 0.002f) << e;
        previous = g1;
    }
}

}  // namespace
