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
