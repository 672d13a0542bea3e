/*
 * Checks both DME indicators against real panel objects: binding, text places, knob frames, labels
 * and help. Gauges are built from panel text, and apart from the binding test they get dmePanel
 * assigned directly, so no connect or fetch is needed. Drawing tests write readings into the
 * panel, map a small frame, set the clip window, call drawNeedles and read the pixels back.
 * Expected columns and rows therefore follow from the glyph sizes of the test fonts. A text found
 * in a row is given as its first column and its number of characters.
 */
#include "cockpit/gauges/dmegauges.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/pixel_fonts.h"
#include "core/radio/dmepanel.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// Factor from nautical miles to the unit of readings.distance, so cases can be written in miles:
// 150 becomes 911400.
constexpr float kNm = 6076.0f;
using Texts = std::vector<std::pair<int, int>>;

// Knob art: frame i a 2 x 2 square of index i + 1.
void writeKnobArt() {
    std::vector<pbmfiles::Rows> frames;
    // Index 0 is left for the background, so a lit pixel tells which frame was drawn: its index
    // less 1.
    for (int i = 0; i < 3; ++i) frames.push_back(pbmfiles::solid(2, 2, i + 1));
    pbmfiles::writePbg("art/dmeknob.pbg", frames);
}

// The area takes x 0 to 9 and y 30 to 39, below the readouts, so a test can tell knob pixels from
// text by the row.
const char* const kKnobArea = "<knob>\n<bgno>\n<rect>\n0\n30\n9\n39\n<bmap>\ndmeknob.pbg\n<endo>\n";

class DMEIndicatorTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the scoped art folder is already in place when
    // the knob art is written.
    DMEIndicatorTest() {
        writeKnobArt();
        panel.setActive(1);
        second.setActive(1);
    }
    // Declared first and so destroyed last, after the fonts and panels that follow it.
    ScopedGaugeArt art;
    ScopedDrawState drawState;
    ScopedPixelFonts fonts;
    CDMEPanel panel;
    CDME2Panel second;
};

}  // namespace

// Both gauges connect under the same name and reach the same CDMEPanel; only the class they cast
// to differs, so the first binds and the second ends with null.
TEST_F(DMEIndicatorTest, BindsToAResponderOfItsOwnPanelClassOnly) {
    COfferingVehicle vehicle;
    vehicle.below.push_back(&panel);
    auto first = gaugeFromBody<CDMEIndicatorGauge>("<conn>\ndmep\n");
    first->connect(&vehicle, nullptr);
    first->fetchValue();
    EXPECT_EQ(first->dmePanel, &panel);

    auto other = gaugeFromBody<CDME2IndicatorGauge>("<conn>\ndmep\n");
    other->connect(&vehicle, nullptr);
    other->fetchValue();
    EXPECT_EQ(other->dmePanel, nullptr) << "a CDMEPanel is not the second indicator's";
}

TEST_F(DMEIndicatorTest, ReadoutsStandAtTheirFieldsWithUnitLabels) {
    const struct {
        // 12.34 gives a text with a decimal point, four characters from column 5. The other two
        // have no point and start 2 further right, at 7.
        float distanceNm;
        int distanceX;  // the text's first column
    } cases[] = {{12.34f, 5}, {150.9f, 7}, {-1.0f, 7}};
    for (const auto& c : cases) {
        auto gauge =
            gaugeFromBody<CDMEIndicatorGauge>("<size>\n5\n3\n60\n40\n<dist>\n5\n2\n<sped>\n5\n12\n<time>\n30\n12\n");
        gauge->dmePanel = &panel;
        // The offset cancels the gauge's x of 5, so screen columns equal field columns, while the
        // y of 3 is added to each row: distance at 3 + 2 = 5, its label 7 lower at 12, speed and
        // time at 3 + 12 = 15 and their labels at 22.
        gauge->setDrawOffset(-5, 0);
        // The negative case is passed on unscaled, as a reading of exactly -1; it still draws
        // three characters.
        panel.readings.distance = c.distanceNm < 0 ? -1.0f : c.distanceNm * kNm;
        panel.readings.groundSpeed = 169.0f;
        panel.readings.timeToStation = 59.0f;
        MappedFrame frame(80, 40, 32);
        setClipWindow(0, 0, 79, 39);
        gauge->drawNeedles();
        // Gauge at (0, 3) on screen; the digit font's widest glyph is 4 wide.
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 5, 80), (Texts{{c.distanceX, c.distanceNm == 12.34f ? 4 : 3}}))
            << c.distanceNm;
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 12, 80), (Texts{{5 + 13, 2}}));      // "NM" at 3W + 1, 7 down
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 15, 80), (Texts{{5, 3}, {30, 2}}));  // "100" and "00"
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 22, 80), (Texts{{5 + 13, 2}, {30 + 9, 3}}));  // KT, MIN
    }
}

TEST_F(DMEIndicatorTest, AnInactivePanelShowsOnlyTheKnobAndTinySwapsTheFonts) {
    auto gauge = gaugeFromBody<CDMEIndicatorGauge>(std::string("<size>\n0\n0\n60\n40\n<dist>\n5\n2\n") + kKnobArea);
    EXPECT_EQ(gauge->digitFont, &fonts.digits);
    EXPECT_EQ(gauge->labelFont, &fonts.tiny);
    gauge->dmePanel = &panel;
    // Undoes the activation from the fixture's constructor, so the readouts are held back although
    // the panel is bound and <dist> is present.
    panel.setActive(0);
    MappedFrame frame(60, 40, 8);
    setClipWindow(0, 0, 59, 39);
    gauge->drawNeedles();
    EXPECT_EQ(frame.pixel(1, 30), 1u) << "the knob in its first frame";
    // The knob begins at row 30, so a lit pixel above it could only be text.
    for (const auto& [px, py] : frame.lit()) EXPECT_GE(py, 30) << "no text at " << px << ", " << py;

    auto tiny = gaugeFromBody<CDMEIndicatorGauge>("<tiny>\n");
    EXPECT_EQ(tiny->digitFont, &fonts.tiny);
    EXPECT_EQ(tiny->labelFont, &fonts.micro);
}

TEST_F(DMEIndicatorTest, TheKnobTurnsTheSelectorAndShowsItsPosition) {
    // Buttons are pressed in order, and after each one the knob's frame and the panel's mode are
    // noted. In the first row, left from NAV2 gives hold (mode 3, frame 1) and left again gives
    // NAV1 (mode 1, frame 0). In the last row button 4 turns nothing, so mode and frame repeat.
    const struct {
        const char* extra;
        std::int32_t from;
        std::vector<int> buttons;
        std::vector<int> frames;
        std::vector<std::int32_t> modes;
    } cases[] = {
        {"<hold>\n", CDMEPanel::kNav2, {1, 1}, {1, 0}, {3, 1}},
        {"<hold>\n", CDMEPanel::kNav1, {2, 2}, {1, 2}, {3, 2}},
        {"", CDMEPanel::kNav1, {2, 1, 4}, {1, 0, 0}, {2, 1, 1}},
    };
    for (const auto& c : cases) {
        CDMEPanel selector;
        // The panel is given <hold> in all cases, so the difference in the third one comes from
        // the gauge alone: without its own <hold>, a right turn goes from NAV1 straight to NAV2.
        readPanelObject(selector, "<bgno>\n<hold>\n<endo>\n");
        selector.setMode(c.from);
        auto gauge = gaugeFromBody<CDMEIndicatorGauge>(std::string("<size>\n0\n0\n60\n40\n") + c.extra + kKnobArea);
        gauge->dmePanel = &selector;
        std::vector<int> frames;
        std::vector<std::int32_t> modes;
        for (int b : c.buttons) {
            // A null target will do, since this gauge never claims the press.
            EXPECT_EQ(gauge->mouseDown(4, 34, b, nullptr), 0);
            frames.push_back(gauge->knob.frame);
            modes.push_back(selector.getMode());
        }
        EXPECT_EQ(frames, c.frames) << c.extra << c.from;
        EXPECT_EQ(modes, c.modes) << c.extra << c.from;
    }
}

TEST_F(DMEIndicatorTest, HelpNamesTheSelectorPosition) {
    HelpLinesOf<CDMEIndicatorGauge> gauge;
    readPanelObject(gauge, "<bgno>\n<help>\nDME\n<endo>\n");
    gauge.showHelp(0, 0);
    // No panel is bound yet, so the second line is empty; the two null lines are recorded as empty
    // strings too.
    EXPECT_EQ(gauge.lines, (std::vector<std::string>{"DME", "", "", ""}));
    gauge.dmePanel = &panel;
    // Mode 5 is none of the selector's positions and must leave the line empty, not keep the text
    // of the case before.
    const std::pair<std::int32_t, const char*> cases[] = {{1, "NAV1"}, {2, "NAV2"}, {3, "NAV Hold"}, {5, ""}};
    for (const auto& [mode, text] : cases) {
        panel.mode = mode;
        gauge.showHelp(0, 0);
        EXPECT_EQ(gauge.lines[1], text) << mode;
    }
}

namespace {

// Three areas side by side on rows 30 to 39, at x 0, 20 and 40. The middle one has no <help>,
// which the help test below relies on.
const char* const kSecondBody =
    "<size>\n0\n0\n60\n40\n<left>\n2\n2\n<rght>\n30\n2\n"
    "<ch__>\n<bgno>\n<rect>\n0\n30\n9\n39\n<bmap>\ndmeknob.pbg\n<help>\nChannel\n<endo>\n"
    "<sel_>\n<bgno>\n<rect>\n20\n30\n29\n39\n<bmap>\ndmeknob.pbg\n<endo>\n"
    "<pwr_>\n<bgno>\n<rect>\n40\n30\n49\n39\n<bmap>\ndmeknob.pbg\n<help>\nPower\n<endo>\n";

}  // namespace

TEST_F(DMEIndicatorTest, TheSecondIndicatorLabelsChannelAndSelection) {
    // The channel label stands at the left readout's column 2, "NM" at 2 + 12 = 14 and the
    // selection label at 30 + 12 = 42. Mode 6 with select 9 is outside both tables, so "NM" alone
    // is left.
    const struct {
        std::int32_t mode, select;
        Texts labels;  // the row of the labels, H = 9 + 1 below the texts
    } cases[] = {
        {1, 1, {{2, 1}, {14, 2}, {42, 2}}},
        {2, 2, {{2, 2}, {14, 2}, {42, 3}}},
        {4, 3, {{2, 2}, {14, 2}, {42, 2}}},
        {6, 9, {{14, 2}}},
    };
    auto gauge = gaugeFromBody<CDME2IndicatorGauge>(kSecondBody);
    gauge->dmePanel = &second;
    second.readings.distance = 150.0f * kNm;
    second.readings.groundSpeed = 169.0f;
    for (const auto& c : cases) {
        second.mode = c.mode;
        second.select = c.select;
        MappedFrame frame(60, 40, 32);
        // The window ends at row 29, which keeps the knobs out of the picture.
        setClipWindow(0, 0, 59, 29);
        gauge->drawNeedles();
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 12, 60), c.labels) << c.mode << " " << c.select;
        // "150" has no decimal point, so it starts at 2 + 2 = 4.
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 2, 60)[0], (std::pair<int, int>{4, 3})) << "150 moved right";
    }
}

TEST_F(DMEIndicatorTest, TheSecondIndicatorsAreasWorkThePanelAndLightWithIt) {
    auto gauge = gaugeFromBody<CDME2IndicatorGauge>(kSecondBody + std::string("<hold>\n"));
    gauge->dmePanel = &second;
    gauge->mouseDown(5, 35, 1, nullptr);
    EXPECT_EQ(second.getMode(), CDME2Panel::kHold1);
    gauge->mouseDown(25, 35, 1, nullptr);
    EXPECT_EQ(second.getSelect(), CDME2Panel::kTime);

    // Returns the frame drawn for the area at x, as pixel index less 1; an area that drew nothing
    // would give -1.
    auto frameShown = [&](int x) {
        MappedFrame frame(60, 40, 8);
        setClipWindow(0, 0, 59, 39);
        gauge->drawNeedles();
        return static_cast<int>(frame.pixel(x, 30)) - 1;
    };
    EXPECT_EQ(frameShown(41), 1);
    gauge->mouseDown(45, 35, 1, nullptr);
    EXPECT_EQ(second.powerOn, 0);
    EXPECT_EQ(frameShown(41), 0);
    // From here the panel is inactive whatever its switch says. The click still sets powerOn back
    // to 1, yet the areas stay in frame 0, because the drawing follows isActive.
    second.setActive(0);
    gauge->mouseDown(45, 35, 1, nullptr);
    EXPECT_EQ(second.powerOn, 1) << "the switch works on an inactive panel";
    EXPECT_EQ(frameShown(1), 0);
}

TEST_F(DMEIndicatorTest, TheSecondIndicatorsHelpIsItsAreasOrItsOwn) {
    HelpLinesOf<CDME2IndicatorGauge> gauge;
    readPanelObject(gauge, "<bgno>\n" + std::string(kSecondBody) + "<help>\nDME\n<endo>\n");
    const std::pair<int, const char*> cases[] = {{5, "Channel"}, {25, "DME"}, {45, "Power"}};
    for (const auto& [px, text] : cases) {
        // Cleared each time, so that lines left from the case before cannot satisfy the check.
        gauge.lines.clear();
        gauge.showHelp(px, 35);
        ASSERT_FALSE(gauge.lines.empty()) << px;
        EXPECT_EQ(gauge.lines[0], text) << px;
    }
}
