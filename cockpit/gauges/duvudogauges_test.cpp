/*
 * Drives both Duvudo gauges with mouse presses and draws, and checks the results in a recording
 * responder and in the pixels of a small frame. Each gauge is built from panel text, gets its
 * responder set by hand and then runs fetchValue. For the autopilot panel the tests compare pixel
 * indices: each art set starts at its own number, so one pixel tells both the set and the frame.
 * For the temperature and airspeed gauge they read the digits back as text through the test font.
 */
#include "cockpit/gauges/duvudogauges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/radio/autopilotmaster.h"
#include "core/subsystems/indicators.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// A master panel that keeps the states the head sets and the requests it makes.
class CRecordingMaster : public CAutopilotMasterPanel {
public:
    std::int32_t isActive() const override { return on ? 1 : 0; }
    void transfer() override {
        requests.push_back("xfer");
        // Sides are 1 and 2, so 3 - side swaps them. secondPanelSelected reports 1 for side 2,
        // which the expected frame of the transfer lamp rests on.
        side = 3 - side;
    }
    std::int32_t secondPanelSelected() const override { return side == 2 ? 1 : 0; }
    void setRockerUp(std::int32_t v) override { up = v; }
    void setRockerDown(std::int32_t v) override { down = v; }
    void setRollLeft(std::int32_t v) override { left = v; }
    void setRollRight(std::int32_t v) override { right = v; }
    void setAutopilotEngaged(std::int32_t v) override { engaged = v; }
    void setYawDamper(std::int32_t v) override { yaw = v; }
    void setTurbulenceMode(std::int32_t v) override { turbulence = v; }
    std::int32_t rockerUp() const override { return up; }
    std::int32_t rockerDown() const override { return down; }
    std::int32_t rollLeft() const override { return left; }
    std::int32_t rollRight() const override { return right; }
    std::int32_t autopilotEngaged() const override { return engaged; }
    std::int32_t yawDamper() const override { return yaw; }
    std::int32_t turbulenceMode() const override { return turbulence; }

    bool on = true;
    int side = 1;
    std::int32_t up = 0, down = 0, left = 0, right = 0, engaged = 0, yaw = 0, turbulence = 0;
    std::vector<std::string> requests;
};

// The panel at (0, 0): its ten areas in a row, area k on (k * 10, 0)-(k * 10 + 9, 9); the four
// sets and the xfer and turb areas' sets 3 frames each, told apart by their first index.
const char* const kDuvudoAreas[] = {"left", "rght", "up__", "down", "xfer", "turb", "ydon", "ydof", "apon", "apof"};
// The middle column of area k: area 4 spans 40 to 49 and is pressed at 45.
int duvudoAreaX(int k) { return k * 10 + 5; }
// These index kDuvudoAreas and also give each area's place in the row, so their order must stay
// that of the names.
constexpr int kDuvLeft = 0, kDuvRight = 1, kDuvUp = 2, kDuvDown = 3, kDuvXfer = 4, kDuvTurb = 5, kDuvYawOn = 6,
              kDuvYawOff = 7, kDuvApOn = 8, kDuvApOff = 9;

class DuvudoPanelTest : public ::testing::Test {
protected:
    DuvudoPanelTest() {
        // The last number is the index of frame 0 and later frames count up from it, so a pixel of
        // 42 is frame 2 of the pitch set.
        ScopedGaugeArt::writeFramesFrom("hyaw", 3, 4, 10);
        ScopedGaugeArt::writeFramesFrom("heng", 3, 4, 20);
        ScopedGaugeArt::writeFramesFrom("hrol", 3, 4, 30);
        ScopedGaugeArt::writeFramesFrom("hpit", 3, 4, 40);
        ScopedGaugeArt::writeFramesFrom("hxfr", 3, 4, 50);
        ScopedGaugeArt::writeFramesFrom("htrb", 3, 4, 60);
        // The enga tag names the yaw damper's set, then the autopilot's; the knob tag names roll,
        // then pitch. Swapping two names would swap their indices in what drawn() returns.
        std::string body = "<size>\n0\n0\n100\n10\n<enga>\nhyaw.pbg\nheng.pbg\n<knob>\nhrol.pbg\nhpit.pbg\n";
        for (int k = 0; k < 10; ++k) {
            const std::string art = k == kDuvXfer ? "<bmap>\nhxfr.pbg\n" : k == kDuvTurb ? "<bmap>\nhtrb.pbg\n" : "";
            body += "<" + std::string(kDuvudoAreas[k]) + ">\n<bgno>\n<rect>\n" + std::to_string(k * 10) + "\n0\n" +
                    std::to_string(k * 10 + 9) + "\n9\n" + art + "<help>\n" + kDuvudoAreas[k] + " help\n<endo>\n";
        }
        panel = gaugeFromBody<HelpLinesOf<CDuvudoAPPanel>>(body);
        // fetchValue comes after the responder is set, so that the panel picks up the master. The
        // test without a master keeps the same order: it clears the responder, then fetches again.
        panel->message.responder = &master;
        panel->fetchValue();
        setClipWindow(0, 0, 119, 19);
    }
    // The index drawn at each area's corner.
    std::vector<std::uint32_t> drawn() {
        // Cleared first, so an index left by an earlier draw can't pass for a fresh one. The sets
        // start at 10, so a 0 means nothing was drawn there.
        frame.bytes().assign(frame.bytes().size(), 0);
        panel->drawNeedles();
        std::vector<std::uint32_t> out;
        // This order fixes the positions the tests use: 0 yaw, 1 autopilot, 2 roll, 3 pitch, 4
        // transfer, 5 turbulence. The first four sets are sampled at the first area of their pair.
        for (int k : {kDuvYawOn, kDuvApOn, kDuvLeft, kDuvUp, kDuvXfer, kDuvTurb})
            out.push_back(frame.pixel(k * 10 + 1, 1));
        return out;
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    MappedFrame frame{120, 20, 8};
    CRecordingMaster master;
    // Declared last, so it is destroyed first, while the master its message points to still
    // exists.
    std::unique_ptr<HelpLinesOf<CDuvudoAPPanel>> panel;
};

TEST_F(DuvudoPanelTest, TheRollKnobActsUntilTheReleaseAndCapturesThePress) {
    CEventHandler* target = nullptr;
    EXPECT_EQ(panel->mouseDown(duvudoAreaX(kDuvLeft), 5, 1, &target), 1);
    EXPECT_EQ(target, panel.get());
    EXPECT_EQ(master.left, 1);
    EXPECT_EQ(drawn()[2], 30u) << "the knob turned left";
    panel->mouseDrag(duvudoAreaX(kDuvApOn), 5, 1);
    EXPECT_EQ(master.left, 1) << "held while the pointer moves away";
    // The release falls on the autopilot button, yet it must end the roll request and leave the
    // autopilot alone: the area pressed counts, not the one under the pointer.
    panel->mouseUp(duvudoAreaX(kDuvApOn), 5, 1);
    EXPECT_EQ(master.left, 0);
    EXPECT_EQ(master.engaged, 0);
    // Each row gives the area, the master's state it raises, the place in drawn() and the index
    // expected there. Frame 1 is the centre; right and up are frame 2, giving 30 + 2 and 40 + 2,
    // and down is frame 0, giving 40.
    const struct {
        int area;
        std::int32_t CRecordingMaster::*state;
        int drawnAt;
        std::uint32_t frameWhileHeld;
    } held[] = {{kDuvRight, &CRecordingMaster::right, 2, 32},
                {kDuvUp, &CRecordingMaster::up, 3, 42},
                {kDuvDown, &CRecordingMaster::down, 3, 40}};
    for (const auto& h : held) {
        panel->mouseDown(duvudoAreaX(h.area), 5, 2, nullptr);
        EXPECT_EQ(master.*h.state, 1) << kDuvudoAreas[h.area];
        EXPECT_EQ(drawn()[h.drawnAt], h.frameWhileHeld) << kDuvudoAreas[h.area];
        panel->mouseUp(duvudoAreaX(h.area), 5, 2);
        EXPECT_EQ(master.*h.state, 0) << kDuvudoAreas[h.area];
        EXPECT_EQ(drawn()[h.drawnAt], h.drawnAt == 2 ? 31u : 41u) << "centred again";
    }
}

TEST_F(DuvudoPanelTest, TheButtonsEngageDisengageAndTransferWithoutCapture) {
    // The on buttons come before the off buttons, so yaw and engaged are 1 when the off presses
    // arrive and the expected 0 is a real change. Turbulence stays at 1 for the lamp check below.
    const struct {
        int area;
        std::int32_t CRecordingMaster::*state;
        std::int32_t value;
    } buttons[] = {{kDuvYawOn, &CRecordingMaster::yaw, 1},
                   {kDuvApOn, &CRecordingMaster::engaged, 1},
                   {kDuvTurb, &CRecordingMaster::turbulence, 1},
                   {kDuvYawOff, &CRecordingMaster::yaw, 0},
                   {kDuvApOff, &CRecordingMaster::engaged, 0}};
    for (const auto& b : buttons) {
        EXPECT_EQ(panel->mouseDown(duvudoAreaX(b.area), 5, 1, nullptr), 0) << kDuvudoAreas[b.area];
        EXPECT_EQ(master.*b.state, b.value) << kDuvudoAreas[b.area];
    }
    panel->mouseDown(duvudoAreaX(kDuvXfer), 5, 1, nullptr);
    EXPECT_EQ(master.requests, (std::vector<std::string>{"xfer"}));
    // An engaged value of 2 picks frame 2, hence 22. The transfer lamp shows 51 because the press
    // above moved the master to side 2.
    master.yaw = 1;
    master.engaged = 2;
    EXPECT_EQ(drawn(), (std::vector<std::uint32_t>{11, 22, 31, 41, 51, 61}));
    // Yaw, transfer and turbulence fall to frame 0, while the autopilot set keeps 22 and the knob
    // and wheel stay centred.
    master.on = false;
    EXPECT_EQ(drawn(), (std::vector<std::uint32_t>{10, 22, 31, 41, 50, 60})) << "lamps dark while off";
    panel->showHelp(duvudoAreaX(kDuvApOff), 5);
    ASSERT_FALSE(panel->lines.empty());
    EXPECT_EQ(panel->lines[0], "apof help");
}

TEST_F(DuvudoPanelTest, WithoutAMasterPanelEverySetShowsFrameZeroAndPressesAreIgnored) {
    panel->message.responder = nullptr;
    panel->fetchValue();
    // If the panel still read this master, roll would show 32 and yaw 11 instead of 30 and 10.
    master.right = 1;
    master.yaw = 1;
    EXPECT_EQ(drawn(), (std::vector<std::uint32_t>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(panel->mouseDown(duvudoAreaX(kDuvLeft), 5, 1, nullptr), 0);
    panel->mouseDown(duvudoAreaX(kDuvApOn), 5, 1, nullptr);
    EXPECT_EQ(master.left, 0);
    EXPECT_EQ(master.engaged, 0);
}

// A display of fixed readings; its mode is the real one.
class CFixedAirDisplay : public CTemperatureAirSpeedDisplay {
public:
    std::int32_t isActive() const override { return on ? 1 : 0; }
    // The fractions tell cutting from rounding: -12.7 is shown as -12 and 8.9 as 8, where rounding
    // would give -13 and 9.
    float outsideAirTemperature() const override { return -12.7f; }
    float totalAirTemperature() const override { return 8.9f; }
    float trueAirspeed() const override { return knots; }
    bool on = true;
    float knots = 95.4f;
};

TEST(DuvudoTemperatureAirSpeed, TheFieldsShowTemperatureAndAirspeedRightAlignedAndTatWhileHeld) {
    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    ScopedHeightDigitFont font;
    CFixedAirDisplay display;
    auto gauge = gaugeFromBody<CDuvudoTemperatureAirSpeedGauge>(
        "<size>\n10\n10\n80\n30\n<tat_>\n<bgno>\n<rect>\n0\n20\n9\n29\n<endo>\n"
        "<sat_>\n<bgno>\n<rect>\n0\n0\n29\n14\n<endo>\n<tas_>\n<bgno>\n<rect>\n40\n0\n69\n14\n<endo>\n");
    gauge->message.responder = &display;
    gauge->fetchValue();
    MappedFrame frame(100, 50, 32);
    setClipWindow(0, 0, 99, 49);
    // The field's right edge counts from the gauge's left side at column 10, and the + 1 puts the
    // last text column on that edge: a text 18 wide with right edge 29 starts at 22 and ends at
    // 39.
    const auto startOf = [&](const char* text, int right) { return 10 + right - font.font.textWidth(text) + 1; };
    const auto read = [&](const char* text, int right) {
        return ScopedHeightDigitFont::textAt(frame, startOf(text, right), 10, 3);
    };
    gauge->drawNeedles();
    EXPECT_EQ(read("-12", 29), "-12");
    // Airspeed is padded to three digits, so 95.4 reads 095; the temperature is not padded.
    EXPECT_EQ(read("095", 69), "095");

    CEventHandler* target = nullptr;
    // The button's rectangle is relative to the gauge at (10, 10), so it covers columns 10 to 19
    // and rows 30 to 39 of the frame.
    EXPECT_EQ(gauge->mouseDown(15, 35, 1, &target), 1);
    EXPECT_EQ(target, gauge.get());
    EXPECT_EQ(display.getMode(), 1);
    frame.bytes().assign(frame.bytes().size(), 0);
    gauge->drawNeedles();
    EXPECT_EQ(read("8", 29), "8");
    gauge->mouseUp(15, 35, 1);
    EXPECT_EQ(display.getMode(), 0);
    // This point is (20, 5) within the gauge, inside the temperature field.
    EXPECT_EQ(gauge->mouseDown(30, 15, 1, nullptr), 0) << "only the TAT button takes presses";

    display.on = false;
    frame.bytes().assign(frame.bytes().size(), 0);
    gauge->drawNeedles();
    EXPECT_TRUE(frame.lit().empty()) << "a display switched off shows nothing";
}

}  // namespace
