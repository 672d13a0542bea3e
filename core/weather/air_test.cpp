#include "core/weather/air.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AirData, StandardDayLeavesDensityCorrectionAlone) {
    EXPECT_NEAR(pressureAltitudeInHg(0.0, 29.92), 0.0, 20.0);
    EXPECT_NEAR(pressureAltitudeInHg(100.0, 29.92), pressureAltitudeInHg(0.0, 29.92) + 100.0, 1e-9);
    EXPECT_NEAR(densityAltitudeF(59.0, 0.0), 0.0, 50.0);
    EXPECT_GT(densityAltitudeF(100.0, 0.0), 2000.0);
    EXPECT_EQ(densityCorrected(123.0, 520.0, 5000.0, 0.0), 123.0);
}

}  // namespace
