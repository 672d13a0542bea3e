#include "cockpit/gauges/coveredswitches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// A gauge at (10, 10) of 4 x 4 pixels: rows 10..12 the upper half, 13..14 the lower.
std::string coverText(const std::string& body) {
    return "<bgno>\n<size>\n10\n10\n4\n4\n<conn>\nguar\n<bmap>\ncover.pbg\n" + body + "<endo>\n";
}

constexpr int kCoverUpperY = 11, kCoverLowerY = 13;

class CoveredSwitchTest : public ::testing::Test {
protected:
    CoveredSwitchTest() {
        ScopedGaugeArt::writeFramesFrom("cover", 4, 4, 1);
        ScopedGaugeArt::writeFramesFrom("coverlit", 4, 4, 11);
        vehicle.below.push_back(&subsystem);
        vehicle.below.push_back(&light);
    }
    template <class Gauge>
    void connectAndRead(Gauge& gauge, const std::string& body) {
        readPanelObject(gauge, coverText(body));
        gauge.connect(&vehicle, nullptr);
        gauge.fetchValue();
    }
    // The palette index drawn at the gauge's place, 0 for nothing.
    int drawnFrame(CGauge& gauge) {
        MappedFrame frame(32, 32, 8);
        setClipWindow(0, 0, 31, 31);
        gauge.drawNeedles();
        return static_cast<int>(frame.pixel(11, 11));
    }
    // A click as the panel makes it: the press, then the next frame's value.
    int click(CGauge& gauge, int y, CEventHandler** target = nullptr) {
        const int answer = gauge.mouseDown(11, y, 1, target);
        gauge.fetchValue();
        return answer;
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    CValueTestSubsystem subsystem{"guar"};
    CValueTestSubsystem light{"lite"};
    CGaugeTestVehicle vehicle;
};

}  // namespace

TEST_F(CoveredSwitchTest, TheGuardOpensThenTheSwitchMovesAndClosesOnlyAtItsPosition) {
    CCoveredSwitchGauge gauge;
    connectAndRead(gauge, "");
    EXPECT_EQ(drawnFrame(gauge), 1);  // closed

    const struct {
        int y;
        double sent;
        int closed, frame;
    } steps[] = {
        {kCoverUpperY, 0, 0, 2},  // opens: the state is sent as it stands
        {kCoverUpperY, 1, 0, 3},
        {kCoverUpperY, 1, 0, 3},  // the end stop is not the cover position: stays open
        {kCoverLowerY, 0, 0, 2},  // from 1 down: moves, the guard stays open
        {kCoverLowerY, 0, 1, 1},  // at the cover position's end stop: closes
    };
    for (const auto& s : steps) {
        CEventHandler* target = nullptr;
        EXPECT_EQ(click(gauge, s.y, &target), 0);
        EXPECT_EQ(target, nullptr);
        ASSERT_FALSE(subsystem.sent.empty());
        EXPECT_EQ(subsystem.sent.back(), s.sent) << s.y;
        EXPECT_EQ(gauge.coverClosed, s.closed);
        EXPECT_EQ(drawnFrame(gauge), s.frame);
    }
    EXPECT_EQ(subsystem.sent.size(), 5u);
}

TEST_F(CoveredSwitchTest, AReportedStateOtherThanTheCoverPositionOpensTheGuard) {
    const struct {
        const char* body;
        double reported;
        int closed;
    } cases[] = {
        {"", 1, 0},
        {"", 0, 1},
        {"", 7, 1},  // matches no state: state 0, the cover position
        {"<cndx>\n1\n", 1, 1},
        {"<stat>\n3\n5\n6\n7\n<cndx>\n2\n", 5, 0},
    };
    for (const auto& c : cases) {
        subsystem.value = c.reported;
        CCoveredSwitchGauge gauge;
        connectAndRead(gauge, c.body);
        EXPECT_EQ(gauge.coverClosed, c.closed) << c.body << c.reported;
    }
}

TEST_F(CoveredSwitchTest, TheOrderReversesTheHalvesAndTheStateCountIsCutAtEight) {
    CCoveredSwitchGauge gauge;
    connectAndRead(gauge, "<ordr>\n0\n<stat>\n10\n0\n1\n2\n3\n4\n5\n6\n7\n<sstr>\n1\nOff\n<help>\nGuard\n");
    EXPECT_EQ(gauge.stateCount, 8);
    click(gauge, kCoverUpperY);  // opens
    click(gauge, kCoverLowerY);  // reversed: the lower half moves up
    EXPECT_EQ(subsystem.sent.back(), 1);
    click(gauge, kCoverUpperY);
    click(gauge, kCoverUpperY);  // at state 0, the cover position: closes
    EXPECT_EQ(gauge.coverClosed, 1);
    HelpLinesOf<CCoveredSwitchGauge> help;
    connectAndRead(help, "<sstr>\n2\nOff\nOn\n<help>\nGuard\n");
    help.showHelp(11, 11);
    EXPECT_EQ(help.lines, (std::vector<std::string>{"Guard", "Off", "", ""}));
}

TEST_F(CoveredSwitchTest, WithoutASubsystemTheSwitchSendsNothingAndShowsItsGuard) {
    CCoveredSwitchGauge gauge;
    readPanelObject(gauge, coverText(""));
    click(gauge, kCoverUpperY);
    EXPECT_EQ(gauge.coverClosed, 1);
    EXPECT_EQ(drawnFrame(gauge), 1);
}

TEST_F(CoveredSwitchTest, AMomentaryLightButtonPressesOneAndReleasesToZero) {
    CCoveredLightButtonGauge gauge;
    connectAndRead(gauge, "<mmnt>\n<lbmp>\ncoverlit.pbg\n<lmsg>\n<bgno>\n<grou>\nlite\n<endo>\n");
    click(gauge, kCoverUpperY);  // opens
    EXPECT_TRUE(subsystem.sent.empty());
    EXPECT_EQ(drawnFrame(gauge), 2);

    CEventHandler* target = nullptr;
    EXPECT_EQ(click(gauge, kCoverUpperY, &target), 1);
    EXPECT_EQ(target, &gauge);
    EXPECT_EQ(subsystem.sent, std::vector<double>{1});
    light.value = 1;
    gauge.fetchValue();
    EXPECT_EQ(drawnFrame(gauge), 13);  // lit, state 1
    EXPECT_EQ(gauge.mouseUp(11, kCoverUpperY, 1), 0);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1, 0}));

    click(gauge, kCoverLowerY);  // the lower half closes the guard at any state
    EXPECT_EQ(gauge.coverClosed, 1);
    EXPECT_EQ(drawnFrame(gauge), 11);
    EXPECT_EQ(subsystem.sent.size(), 2u);
}

TEST_F(CoveredSwitchTest, ALatchingLightButtonTogglesAndTakesNoRelease) {
    CCoveredLightButtonGauge gauge;
    connectAndRead(gauge, "");
    click(gauge, kCoverUpperY);
    CEventHandler* target = nullptr;
    EXPECT_EQ(click(gauge, kCoverUpperY, &target), 0);
    EXPECT_EQ(target, nullptr);
    click(gauge, kCoverUpperY);
    gauge.mouseUp(11, kCoverUpperY, 1);
    EXPECT_EQ(subsystem.sent, (std::vector<double>{1, 0}));
    EXPECT_EQ(drawnFrame(gauge), 2);  // unlit without a light message
}
