/*
 * Checks the fire panel with fake fire systems that record what they are told. The fixture writes
 * a distinct picture set for each area, so one drawn pixel names both the area and its frame. Each
 * test sets up the vehicle's systems, then reads a panel and binds it through read, and compares
 * drawn frames, recorded discharges, bell states or help lines. Changing the offered systems later
 * has no effect on a panel until fetchValue runs again.
 */
#include "cockpit/gauges/firepanels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/gauges/testing/control_fixture.h"
#include "cockpit/gauges/testing/fire_systems.h"
#include "cockpit/gauges/testing/gauge_testing.h"

namespace {

// The panel at (0, 0), 64 x 40. Area n of the table lies at columns 8 n to 8 n + 5, rows 10
// to 19, with a set of 4 frames of 6 x 10 whose frame k reads back as 10 n + k + 1; the bells
// overlap when asked.
class DuvudoFirePanelTest : public ControlGaugeTest {
protected:
    DuvudoFirePanelTest() : ControlGaugeTest("none", "0\n0\n64\n40\n") {
        vehicle.below = {&fire1, &fire2};
        for (int n = 0; n < CDuvudoFirePanel::kAreaCount; ++n) {
            std::vector<pbmfiles::Rows> frames;
            // The value 10 n + k + 1 is never 0, so a pixel of 0 means that nothing was drawn.
            // Area 4 with frame 1, for example, reads back as 42.
            for (int k = 0; k < 4; ++k) frames.push_back(pbmfiles::solid(6, 10, 10 * n + k + 1));
            pbmfiles::writePbg("art/area" + std::to_string(n) + ".pbg", frames);
        }
    }
    void read(CDuvudoFirePanel& gauge, bool overlappingBells = false) {
        static const char* const tags[] = {"ext1", "ext2", "bel1", "bel2", "ef1_", "ef2_", "ann1", "ann2"};
        std::string body = "<help>\nFire panel\n<fir1>\n<bgno>\n<grou>\n'fs_1'\n<endo>\n<fir2>\n<bgno>\n<grou>\n'fs_2'\n<endo>\n";
        for (int n = 0; n < CDuvudoFirePanel::kAreaCount; ++n) {
            // Overlapping moves the second bell from column 24 to 16, exactly onto the first,
            // whose left edge is 8 * 2.
            const int left = overlappingBells && n == 3 ? 16 : 8 * n;
            // The help text of each area is its own tag, which lets the help test see which area
            // answered.
            body += "<" + std::string(tags[n]) + ">\n<bgno>\n<rect>\n" + std::to_string(left) + "\n10\n" +
                    std::to_string(left + 5) + "\n19\n<bmap>\narea" + std::to_string(n) + ".pbg\n<help>\n" + tags[n] +
                    "\n<endo>\n";
        }
        connectAndRead(gauge, body);
        gauge.fetchValue();
    }
    // The palette index at the middle of area n.
    int shown(CDuvudoFirePanel& gauge, int n) { return drawnFrame(gauge, 8 * n + 2, 14); }
    static int frameOf(int n, int k) { return 10 * n + k + 1; }

    CFakeFireSystem fire1{"fs_1"}, fire2{"fs_2"};
};

}  // namespace

TEST_F(DuvudoFirePanelTest, TheExtinguisherSwitchDischargesByTheHalfPressedAndSpringsBack) {
    const struct {
        int area;
        int y;
        int frame;
        std::int32_t engine;
    } cases[] = {
        {CDuvudoFirePanel::kExt2, 11, CDuvudoFirePanel::kSwitchUp, 1},
        {CDuvudoFirePanel::kExt2, 18, CDuvudoFirePanel::kSwitchDown, 2},
        {CDuvudoFirePanel::kExt1, 12, CDuvudoFirePanel::kSwitchUp, 1},
        {CDuvudoFirePanel::kExt1, 19, CDuvudoFirePanel::kSwitchDown, 2},
    };
    for (const auto& c : cases) {
        // The fakes outlive the panel of each case, so earlier discharges must be emptied first.
        fire1.discharges.clear();
        fire2.discharges.clear();
        CDuvudoFirePanel gauge;
        read(gauge);
        EXPECT_EQ(shown(gauge, c.area), frameOf(c.area, 1)) << "centred at first";
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge.mouseDown(8 * c.area + 2, c.y, 1, &target), 1);
        EXPECT_EQ(target, &gauge);
        EXPECT_EQ(shown(gauge, c.area), frameOf(c.area, c.frame));
        CFakeFireSystem& used = c.area == CDuvudoFirePanel::kExt1 ? fire1 : fire2;
        const CFakeFireSystem& other = c.area == CDuvudoFirePanel::kExt1 ? fire2 : fire1;
        EXPECT_EQ(used.discharges, (std::vector<std::int32_t>{c.engine}));
        EXPECT_TRUE(other.discharges.empty());
        // Released at (0, 0), outside every area, to show that the switch centres wherever the
        // button is let go.
        EXPECT_EQ(gauge.mouseUp(0, 0, 1), 0);
        EXPECT_EQ(shown(gauge, c.area), frameOf(c.area, 1));
    }
}

TEST_F(DuvudoFirePanelTest, ASwitchWithoutItsFireSystemStillMovesAndCaptures) {
    vehicle.below = {&fire1};
    CDuvudoFirePanel gauge;
    read(gauge);
    EXPECT_EQ(gauge.fireSystem2, nullptr);
    // A null target must be accepted too: the press still returns 1, though there is nowhere to
    // store the gauge.
    EXPECT_EQ(gauge.mouseDown(8 * CDuvudoFirePanel::kExt2 + 2, 11, 1, nullptr), 1);
    EXPECT_EQ(shown(gauge, CDuvudoFirePanel::kExt2), frameOf(CDuvudoFirePanel::kExt2, 2));
    EXPECT_TRUE(fire1.discharges.empty());
}

TEST_F(DuvudoFirePanelTest, TheFireLightsComeFromTheFirstSystemAndEachAnnunciatorFromItsOwn) {
    vehicle.below = {&fire1};
    fire1.fires[1] = true;  // engine 2 burns
    fire1.state = 1;
    CDuvudoFirePanel gauge;
    read(gauge);
    // Engine 1 is not burning and shows frame 1, whereas burning engine 2 shows frame 0.
    EXPECT_EQ(shown(gauge, CDuvudoFirePanel::kFire1), frameOf(CDuvudoFirePanel::kFire1, 1));
    EXPECT_EQ(shown(gauge, CDuvudoFirePanel::kFire2), frameOf(CDuvudoFirePanel::kFire2, 0));
    EXPECT_EQ(shown(gauge, CDuvudoFirePanel::kAnn1), frameOf(CDuvudoFirePanel::kAnn1, 1));
    EXPECT_EQ(shown(gauge, CDuvudoFirePanel::kAnn2), 0) << "no second system";
    vehicle.below = {&fire1, &fire2};
    fire2.state = 9;  // past the set: its last frame
    // The second system joined after the first binding, so the panel must ask again before it can
    // draw that annunciator.
    gauge.fetchValue();
    // State 9 is limited to the last of the 4 frames, number 3.
    EXPECT_EQ(shown(gauge, CDuvudoFirePanel::kAnn2), frameOf(CDuvudoFirePanel::kAnn2, 3));
    // With no system at all, the lights and the first annunciator must leave the background
    // untouched.
    vehicle.below = {};
    CDuvudoFirePanel alone;
    read(alone);
    for (int n : {CDuvudoFirePanel::kFire1, CDuvudoFirePanel::kFire2, CDuvudoFirePanel::kAnn1})
        EXPECT_EQ(shown(alone, n), 0) << n;
}

TEST_F(DuvudoFirePanelTest, TheBellButtonsSilenceTheirSystemsAndOverlappingOnesBoth) {
    const struct {
        bool overlapping;
        int x;
        bool silenced1, silenced2;
    } cases[] = {{false, 8 * 2 + 2, true, false}, {false, 8 * 3 + 2, false, true}, {true, 18, true, true}};
    for (const auto& c : cases) {
        // Quiet starts at 0 and the bell at 1, the opposite of the silenced state, so a system
        // that was not touched can be told from one that was.
        fire1.quiet = fire2.quiet = 0;
        fire1.bell = fire2.bell = 1;
        CDuvudoFirePanel gauge;
        read(gauge, c.overlapping);
        EXPECT_EQ(gauge.mouseDown(c.x, 14, 1, nullptr), 0) << "not captured";
        EXPECT_EQ(fire1.quiet, c.silenced1 ? 1 : 0);
        EXPECT_EQ(fire1.bell, c.silenced1 ? 0 : 1);
        EXPECT_EQ(fire2.quiet, c.silenced2 ? 1 : 0);
        EXPECT_EQ(fire2.bell, c.silenced2 ? 0 : 1);
    }
}

TEST_F(DuvudoFirePanelTest, HelpNamesTheAreaUnderThePointerButNotTheAnnunciators) {
    HelpLinesOf<CDuvudoFirePanel> gauge;
    read(gauge);
    gauge.showHelp(8 * CDuvudoFirePanel::kBell2 + 2, 14);
    // The panel's own help comes first and the area's second, so index 1 names the area found.
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"Fire panel", "bel2", "", ""}));
    gauge.showHelp(8 * CDuvudoFirePanel::kFire1 + 2, 14);
    EXPECT_EQ(gauge.lines[1], "ef1_");
    // Emptied so that a line left from the fire light cannot be taken for this answer.
    gauge.lines.clear();
    gauge.showHelp(8 * CDuvudoFirePanel::kAnn1 + 2, 14);
    // Either no help or the general help will do, as long as the annunciator's own text is not the
    // second line.
    EXPECT_TRUE(gauge.lines.empty() || gauge.lines[1] != "ann1");
}
