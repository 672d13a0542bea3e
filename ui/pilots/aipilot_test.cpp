#include "ui/pilots/aipilot.h"

#include <gtest/gtest.h>

#include "ui/pilots/testing/pilot_testing.h"

namespace {

using pilottesting::PilotWorld;

TEST(AIPilotFixture, APilotOnTheRouteHoldsBothSitesAndComOne) {
    pilottesting::ScopedPilotRegistry registry;
    PilotWorld world;
    auto pilot = world.routedPilot();
    ASSERT_NE(pilot->flightInfo, nullptr);
    EXPECT_EQ(pilot->flightInfo->comRadio, world.com1.get());
    EXPECT_EQ(pilot->flightInfo->departureSite, world.departureSite);
    EXPECT_EQ(pilot->flightInfo->destinationSite, world.destinationSite);
    EXPECT_EQ(pilot->phase, CAIPilot::kPhaseStart);
}

}  // namespace
