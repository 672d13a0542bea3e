/*
 * Tests the window arithmetic first by itself, then through a whole gauge: panel text is read, a
 * test subsystem supplies the heading, and the pixels drawn show which ribbon columns were chosen.
 */
#include "cockpit/gauges/compass.h"

#include <gtest/gtest.h>

#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

TEST(CompassRibbon, TheWindowFollowsTheHeadingLeftwardsAndWrapsToTheFirstNorth) {
    // Headings 0 and 0.5 lie on either side of the jump: 0.5 gives 779 and stays, while 0 gives
    // 780, whose middle is the second north, and moves back to 60.
    const struct {
        double heading;
        int left;
    } cases[] = {
        {0.0, 60},   {90.0, 600}, {359.5, 61},  // truncated from 61.0
        {180.0, 420}, {350.0, 80}, {10.0, 760}, {0.5, 779},
    };
    for (const auto& c : cases) EXPECT_EQ(compassRibbonLeft(c.heading, 100, 720, 80), c.left) << c.heading;
}

// A ribbon of 112 columns, column c of palette index c + 1; north at 20 and 92, a window of 16.
TEST(CompassRibbon, TheSubsystemsHeadingChoosesTheColumnsDrawn) {
    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    pbmfiles::Rows ribbon(3, std::vector<int>(112));
    for (auto& row : ribbon)
        for (int c = 0; c < 112; ++c) row[c] = c + 1;
    pbmfiles::writePbm("art/ribbon.pbm", ribbon);
    CValueTestSubsystem magnetic("magc");
    CGaugeTestVehicle vehicle;
    vehicle.below.push_back(&magnetic);

    const struct {
        const char* conn;
        double heading;
        // One degree is 0.2 columns here, so 90 gives 92 - 18 - 8 = 66. The heading -90 counts as
        // 270, and 720 as 0. The last case finds no subsystem and falls back to heading 0.
        int left;
    } cases[] = {{"magc", 90.0, 66}, {"magc", -90.0, 30}, {"magc", 720.0, 12}, {"NONE", 90.0, 12}};
    for (const auto& c : cases) {
        CBasicCompassGauge compass;
        readPanelObject(compass, std::string("<bgno>\n<size>\n4\n4\n16\n3\n<conn>\n") + c.conn +
                                     "\n<comp>\nribbon.pbm\n<wind>\n16\n<orgx>\n20\n<nton>\n72\n<endo>\n");
        compass.connect(&vehicle, nullptr);
        magnetic.value = c.heading;
        compass.update();
        MappedFrame frame(32, 32, 8);
        setClipWindow(0, 0, 31, 31);
        compass.drawNeedles();
        // The gauge starts at column 4 and is 16 wide, so columns 4 and 19 are the window's two
        // ends.
        EXPECT_EQ(frame.pixel(4, 5), static_cast<std::uint32_t>(c.left + 1)) << c.conn << " " << c.heading;
        EXPECT_EQ(frame.pixel(19, 5), static_cast<std::uint32_t>(c.left + 16)) << c.conn << " " << c.heading;
    }
}
