// The sample trainer's performance figures, which the AI pilots fly by.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/math/units.h"

TEST(SampleTrainer, TheDescriptionGivesTheFiguresTheAIPilotsFlyBy) {
    std::ifstream file(std::string(ZYL_SOURCE_DATA) + "/world/zylhawk.svh", std::ios::binary);
    ASSERT_TRUE(file.is_open());
    std::stringstream whole;
    whole << file.rdbuf();
    // The airplane's own figures come before its first part.
    std::string head = whole.str();
    const std::size_t parts = head.find("<sfxd>");
    ASSERT_NE(parts, std::string::npos);
    head = head.substr(0, parts) + "<endo>\n";

    CAirplane plane;
    readFromText(plane, head);
    EXPECT_FLOAT_EQ(plane.serviceCeiling(), 14000.0f);
    EXPECT_DOUBLE_EQ(plane.getApproachSpeed(), 65.0 * 1.689);
    EXPECT_DOUBLE_EQ(plane.getCruiseSpeed(), 122.0 * 1.689);
    EXPECT_DOUBLE_EQ(plane.getBestClimbRate(), 12.0);
    EXPECT_NEAR(plane.getLandingAoa(), 8.0 * RADIANS_PER_DEGREE, 1e-9);
    EXPECT_DOUBLE_EQ(plane.stallSpeed(), 48.0 * 1.689);
    // The AI's speeds keep their order: stall below approach below cruise.
    EXPECT_LT(plane.stallSpeed(), plane.getApproachSpeed());
    EXPECT_LT(plane.getApproachSpeed(), plane.getCruiseSpeed());
}
