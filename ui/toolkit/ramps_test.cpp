#include "ui/toolkit/ramps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LengthRamp, TheEstimatedLengthBetweenNearAndFar) {
    struct Case {
        float x, y, near, far, expected;
    } const cases[] = {
        {3, 4, 0, 10, 0.5125f},    // the estimate of 5 is 5.125
        {3, 4, 6, 10, 0.0f},       // nearer than near
        {30, 40, 0, 10, 1.0f},     // beyond far
        {3, 4, 5.125f, 5.125f, 0.0f},  // near equal to far: 0 up to far
        {30, 40, 20, 20, 1.0f},    // and 1 beyond
        {0, 0, 1e-6f, 10, 0.0f},    // no length at all
    };
    for (const Case& c : cases)
        EXPECT_NEAR(lengthRamp(c.x, c.y, c.near, c.far), c.expected, 1e-6f) << c.x << "," << c.y;
    // Within 6 % of the root over a range of magnitudes.
    for (float v = 0.01f; v < 1e7f; v *= 3.7f) EXPECT_NEAR(fastSquareRoot(v) / std::sqrt(v), 1.0f, 0.065f) << v;
}

}  // namespace
