#include <gtest/gtest.h>

#include "app/partmakers.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "ui/pilots/aipilot.h"

namespace {

// A description's `pilt` becomes the vehicle's AI pilot through the program's part maker: the
// pilot is attached to the vehicle before it reads its body.
TEST(ProgramPilotPart, AVehicleDescriptionsPiltBecomesItsAIPilot) {
    installVehicleParts();
    {
        CAirplane plane;
        readFromText(plane, "<bgno>\n<pilt>\n<bgno>\n<strt>\nXZVA\n<end_>\nXZKR\n<dlyT>\n5.0\n<endo>\n<endo>\n");
        auto* part = dynamic_cast<CAIPilotPart*>(plane.aiPilotPart());
        ASSERT_NE(part, nullptr);
        CAIPilot& pilot = part->pilot();
        EXPECT_STREQ(pilot.originKey.text(), "XZVA");
        EXPECT_STREQ(pilot.destinationKey.text(), "XZKR");
        EXPECT_EQ(pilot.delayTimer, 5.0f);
        ASSERT_NE(pilot.flightInfo, nullptr);
        EXPECT_EQ(pilot.flightInfo->vehicle, &plane);
        EXPECT_EQ(pilot.phase, CAIPilot::kPhaseStart);
    }
    removeVehicleParts();
}

}  // namespace

#include "app/trafficseams.h"
#include "core/sim/airport.h"
#include "core/terrain/sceneryfile.h"

namespace {

// Traffic placed between two airports gets a pilot flying between them; placed without both
// (a spawn whose airports are not loaded) it gets none, and any pilot it had goes.
TEST(ProgramPilotPart, TrafficBetweenTwoAirportsGetsAPilotForThatRoute) {
    auto* from = new CAirport;
    from->key = "XZVA";
    auto* to = new CAirport;
    to->key = "XZKR";
    {
        CAirplane plane;
        testing::internal::CaptureStderr();  // no COM 1: the pilot says it gives up
        programTrafficWorld().startAIPilot(plane, from, to);
        testing::internal::GetCapturedStderr();
        auto* part = dynamic_cast<CAIPilotPart*>(plane.aiPilotPart());
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->pilot().flightInfo->vehicle, &plane);
        EXPECT_EQ(part->pilot().flightInfo->departureAirport, from);
        EXPECT_STREQ(part->pilot().destinationKey.text(), "XZKR");
        EXPECT_EQ(from->refCount, 2) << "the flight holds the airport";
        programTrafficWorld().startAIPilot(plane, from, nullptr);
        EXPECT_EQ(plane.aiPilotPart(), nullptr);
        EXPECT_EQ(from->refCount, 1);
    }
    from->release();
    to->release();
}

}  // namespace
