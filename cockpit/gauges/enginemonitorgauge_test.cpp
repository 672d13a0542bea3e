/*
 * Checks the engine monitor gauge through a panel body, a fake vehicle and drawn frames. The
 * fixture binds one gauge to a text monitor and a clock, presses buttons by number, and reads the
 * text back as pairs of start column and length. Those lengths reveal which source filled a field,
 * and light colours are read as palette indices from 8-bit frames. A second gauge covers a
 * connection to the wrong kind of system.
 */
#include "cockpit/gauges/enginemonitorgauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/pixel_fonts.h"
#include "core/subsystems/indicators.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

using Texts = std::vector<std::pair<int, int>>;

// Field (row, column) shows a value of row + 2 characters and a label of column characters.
class CTextMonitor : public CEngineMonitor {
public:
    // The lengths tell the fields apart: field (2, 2) gives a value of 4 characters and a label of
    // 2, whereas "0 C" and "OAT" have 3 each.
    void getField(int row, int column, StringSB& value, StringSB& label) const override {
        value = std::string(static_cast<std::size_t>(row + 2), '8').c_str();
        label = std::string(static_cast<std::size_t>(column), 'L').c_str();
    }
};

// Every button a 10-pixel square in a row at y = 400, from x = 0; the gauge at (0, 0).
std::string monitorBody() {
    // The order must match the gauge's areas, since press takes an index into this list.
    static const char* const kTags[] = {"fuel", "inst", "blk_", "fill", "pwr_", "set_", "MAP_", "RPM_",
                                        "TIT_", "FF__", "OT__", "OP__", "CHT_", "VAC_", "LQTY", "RQTY"};
    std::string body =
        "<size>\n0\n0\n200\n420\n<conn>\neMnr\n<glit>\ngreen.pbm\n<rlit>\nred.pbm\n"
        "<oatM>\n<bgno>\n<grou>\ndoat\n<endo>\n";
    // Button n covers columns 10 n to 10 n + 9, so button 10 lies at 100 to 109 and no two
    // overlap.
    for (int n = 0; n < 16; ++n)
        body += std::string("<") + kTags[n] + ">\n<bgno>\n<rect>\n" + std::to_string(10 * n) + "\n400\n" +
                std::to_string(10 * n + 9) + "\n409\n<endo>\n";
    return body;
}

class MonitorGaugeTest : public ::testing::Test {
protected:
    MonitorGaugeTest() {
        // Solid squares with different indices, 5 for green and 6 for red, let a single pixel tell
        // which light was drawn.
        pbmfiles::writePbm("art/green.pbm", pbmfiles::solid(3, 3, 5));
        pbmfiles::writePbm("art/red.pbm", pbmfiles::solid(3, 3, 6));
        monitor.setActive(1);
        clock.outsideAirF = 31.1f;  // -0.5 C
        // The vehicle must offer both systems before connect and fetchValue run, or the gauge
        // would have nothing to bind.
        vehicle.below = {&monitor, &clock};
        gauge = gaugeFromBody<CRoverazEngineMonitorGauge>(monitorBody());
        gauge->connect(&vehicle, nullptr);
        gauge->fetchValue();
    }
    // Aims at the middle of the button, and also checks that no press, whichever button it hits,
    // asks for a drag.
    void press(int button) { EXPECT_EQ(gauge->mouseDown(10 * button + 5, 405, 1, nullptr), 0); }
    // The texts of the fourth field's value row and label row (the field at (84, 43)).
    std::pair<Texts, Texts> fourthField() {
        MappedFrame frame(200, 420, 32);
        setClipWindow(0, 0, 199, 399);
        gauge->drawNeedles();
        auto inField = [&](int row) {
            Texts texts;
            // The second field shares its rows with the fourth, so texts left of column 84 are
            // dropped.
            for (const auto& t : ScopedPixelFonts::textsInRow(frame, row, 200))
                if (t.first >= 84) texts.push_back(t);
            return texts;
        };
        // The label row is the value row plus the 9-pixel glyph height plus 1.
        return {inField(43), inField(43 + 10)};
    }

    ScopedGaugeArt art;
    ScopedDrawState drawState;
    ScopedPixelFonts fonts;
    CTextMonitor monitor;
    CDigitalClockOATSystem clock;
    COfferingVehicle vehicle;
    std::unique_ptr<CRoverazEngineMonitorGauge> gauge;
};

}  // namespace

TEST_F(MonitorGaugeTest, BindsTheMonitorAndTheClock) {
    EXPECT_EQ(gauge->monitor, &monitor);
    EXPECT_EQ(gauge->oatSystem, &clock);
    // This gauge connects to the clock and has no <oatM>: the clock answers, but the cast to a
    // monitor fails, and no temperature message is sent.
    auto plain = gaugeFromBody<CRoverazEngineMonitorGauge>("<conn>\ndoat\n");
    plain->connect(&vehicle, nullptr);
    plain->fetchValue();
    EXPECT_EQ(plain->monitor, nullptr) << "the clock is no monitor";
    EXPECT_EQ(plain->oatSystem, nullptr);
}

TEST_F(MonitorGaugeTest, FourFieldsShowValuesWithLabelsBelow) {
    MappedFrame frame(200, 420, 32);
    setClipWindow(0, 0, 199, 399);
    gauge->drawNeedles();
    // Fields (1,1) (2,1) (1,2) (2,2) at (30,15) (30,43) (84,15) (84,43); labels 9 + 1 lower.
    EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 15, 200), (Texts{{30, 3}, {84, 3}}));
    EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 25, 200), (Texts{{30, 1}, {84, 2}}));
    EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 43, 200), (Texts{{30, 4}, {84, 4}}));
    EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 53, 200), (Texts{{30, 1}, {84, 2}}));
}

TEST_F(MonitorGaugeTest, BlankTwiceRestoresTheTextAndTheLightsStayThroughout) {
    monitor.alarm[0] = 1;  // B_1 red; A_1 .. A_4 green (the watches enabled by default)
    auto lights = [&] {
        MappedFrame frame(200, 420, 8);
        setClipWindow(0, 0, 199, 399);
        gauge->drawNeedles();
        // Each sample lies one pixel inside its light: A_1, B_1, A_2, B_2 and A_5. With the alarm
        // on the first pair that gives 5, 6, 5, and 0 for the two dark ones.
        return std::vector<unsigned>{frame.pixel(16, 87), frame.pixel(15, 127), frame.pixel(119, 87),
                                     frame.pixel(119, 127), frame.pixel(16, 203)};
    };
    const std::vector<unsigned> expected{5, 6, 5, 0, 0};
    const Texts shown{{84, 4}};
    EXPECT_EQ(fourthField().first, shown);
    press(2);
    EXPECT_TRUE(fourthField().first.empty());
    EXPECT_EQ(lights(), expected);
    press(2);
    EXPECT_EQ(fourthField().first, shown);
    EXPECT_EQ(lights(), expected);
}

TEST_F(MonitorGaugeTest, PowerShowsTheOutsideAirAndAPageButtonTakesItBack) {
    press(4);
    EXPECT_EQ(fourthField(), (std::pair<Texts, Texts>{{{84, 3}}, {{84, 3}}})) << "\"0 C\" over \"OAT\"";
    // The first press replaces the temperature with blanking and the second ends blanking, so the
    // monitor's 4-character value returns, not the 3-character "0 C".
    press(2);  // blanking clears the temperature
    press(2);
    EXPECT_EQ(fourthField().first, (Texts{{84, 4}}));
    press(4);
    press(10);  // 'OT  '
    EXPECT_EQ(monitor.page, 4);
    EXPECT_EQ(fourthField().first, (Texts{{84, 4}}));
    press(4);
    press(5);  // 'set ' clears both flags
    EXPECT_EQ(fourthField().first, (Texts{{84, 4}}));
}

TEST_F(MonitorGaugeTest, WithoutAMonitorNothingWorksAndAnInactiveOneOnlyListens) {
    monitor.setActive(0);
    // The press is accepted because the gauge is still bound, even though the inactive monitor
    // draws nothing.
    press(2);
    EXPECT_EQ(gauge->displayFlags, CRoverazEngineMonitorGauge::kBlanked);
    MappedFrame frame(200, 420, 8);
    setClipWindow(0, 0, 199, 419);
    gauge->drawNeedles();
    EXPECT_TRUE(frame.lit().empty());

    // With no monitor, mouseDown returns before touching the flags, so kBlanked stays from the
    // earlier press and page keeps -1.
    gauge->monitor = nullptr;
    press(2);
    press(6);
    EXPECT_EQ(gauge->displayFlags, CRoverazEngineMonitorGauge::kBlanked);
    EXPECT_EQ(monitor.page, -1);
}
