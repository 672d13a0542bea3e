/*
 * Checks the lag filters and rate limiters against hand-worked steps. The state passed by pointer
 * is written back by a call, so it is set again before the next case.
 */
#include "core/math/filters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Filters, LagFilters) {
    float f = 0.0f;
    // Rate times dt is 2 here, yet the result is the target, not an overshoot to 20.
    EXPECT_EQ(lagFilter(10.0f, 10.0f, &f, 0.2f), 10.0f);
    f = 0.0f;
    EXPECT_FLOAT_EQ(lagFilter(10.0f, 1.0f, &f, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(f, 1.0f);
    f = 3.0f;
    EXPECT_EQ(lagFilter(10.0f, 0.0f, &f, 0.1f), 10.0f);
    double d = 0.0;
    EXPECT_DOUBLE_EQ(lagFilterDouble(10.0, 1.0, &d, 0.1), 1.0);
    double a = 350.0;
    EXPECT_DOUBLE_EQ(lagFilterAngle(10.0, 1.0, &a, 0.5), 0.0);  // through north
    a = 350.0;
    // The target 370 comes back wrapped as 10, because rate times dt is 2.5 and the filter lands
    // on the target.
    EXPECT_DOUBLE_EQ(lagFilterAngle(370.0, 5.0, &a, 0.5), 10.0);
}

TEST(Filters, RateLimiters) {
    float f = 0.0f;
    EXPECT_FLOAT_EQ(rateLimit(10.0f, 2.0f, &f, 0.1f), 0.2f);
    f = 0.0f;
    EXPECT_FLOAT_EQ(rateLimit(10.0f, 0.05f, &f, 0.1f), 0.01f);  // the step is dt * dt here
    f = 0.0f;
    EXPECT_FLOAT_EQ(rateLimitPlain(10.0f, 0.05f, &f, 0.1f), 0.005f);
    f = 0.0f;
    EXPECT_FLOAT_EQ(rateLimitPlain(-10.0f, 2.0f, &f, 0.1f), -0.2f);
    f = 9.9f;
    EXPECT_EQ(rateLimitPlain(10.0f, 2.0f, &f, 0.1f), 10.0f);  // closer than a step: snaps
    f = 5.0f;
    EXPECT_EQ(rateLimit(10.0f, 0.0f, &f, 0.1f), 10.0f);
    double d = 0.0;
    EXPECT_DOUBLE_EQ(rateLimitDouble(10.0, 0.05, &d, 0.1), 0.1 * 0.1);
    d = 0.0;
    EXPECT_DOUBLE_EQ(rateLimitPlainDouble(10.0, 0.05, &d, 0.1), 0.05 * 0.1);
    EXPECT_DOUBLE_EQ(d, 0.005);
}

}  // namespace
