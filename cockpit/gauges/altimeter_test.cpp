#include "cockpit/gauges/altimeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/flight_values.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/base/framestep.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "ui/toolkit/uifonts.h"

namespace altimeter_tests {

// An altimeter on the panel at (10, 20), 40 x 30, showing 'alt_' and turning 'baro'.
const char* const kAltimeterBody =
    "<size>\n10\n20\n40\n30\n<conn>\nalt_\n"
    "<ndl1>\n<bgno>\n<conn>\nNONE\n<endo>\n"
    "<kmsg>\n<bgno>\n<grou>\nbaro\n<endo>\n"
    "<knob>\n<bgno>\n<rect>\n30\n20\n39\n29\n<endo>\n"
    "<koll>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n";

template <typename Gauge>
std::unique_ptr<Gauge> readAltimeter(const std::string& extra = "") {
    auto gauge = std::make_unique<Gauge>();
    readPanelObject(*gauge, std::string("<bgno>\n") + kAltimeterBody + extra + "<endo>\n");
    return gauge;
}

class AltimeterTest : public ::testing::Test {
protected:
    AltimeterTest() { vehicle.below = {&altitude, &setting}; }
    ~AltimeterTest() override { frameStep = savedStep_; }
    template <typename Gauge>
    std::unique_ptr<Gauge> connected(const std::string& extra = "") {
        auto gauge = readAltimeter<Gauge>(extra);
        gauge->connect(&vehicle, nullptr);
        return gauge;
    }
    ScopedCockpitWorld world_;
    std::int32_t savedStep_ = frameStep;
    CGaugeTestVehicle vehicle;
    CFlightValueSource altitude{"alt_", 0.0};
    CFlightValueSource setting{"baro", 29.92};
};

TEST_F(AltimeterTest, EachNeedleTakesItsShareOfTheAltitude) {
    const struct {
        double feet, hundreds, thousands, tenThousands;
    } cases[] = {
        {1500.0, 500.0, 1500.0, 0.15},  {12950.0, 950.0, 2950.0, 1.295},
        {999.5, 999.5, 999.5, 0.09995}, {-1500.0, -500.0, -1500.0, -0.15},  // the whole thousands go toward zero
        {0.0, 0.0, 0.0, 0.0},
    };
    const auto gauge = connected<CAltimeterGauge>();
    for (const auto& c : cases) {
        altitude.values[0] = c.feet;
        gauge->updateNeedles();
        EXPECT_DOUBLE_EQ(gauge->hundreds.value, c.hundreds) << c.feet;
        EXPECT_DOUBLE_EQ(gauge->thousands.value, c.thousands) << c.feet;
        EXPECT_DOUBLE_EQ(gauge->tenThousands.value, c.tenThousands) << c.feet;
        EXPECT_DOUBLE_EQ(gauge->getValue(), c.feet);
    }
}

// The drum dial's needle turns once a thousand feet; the three-pointer dial works in single
// precision, the drum dial does not.
TEST_F(AltimeterTest, TheDrumDialsNeedleShowsTheHundredsInDoublePrecision) {
    const auto drums = connected<CRollingAltimeterGauge>();
    const auto pointers = connected<CAltimeterGauge>();
    altitude.values[0] = 12345.678;
    drums->updateNeedles();
    pointers->updateNeedles();
    EXPECT_NEAR(drums->hundreds.value, 345.678, 1e-9);
    EXPECT_DOUBLE_EQ(drums->getValue(), 12345.678);
    EXPECT_EQ(pointers->getValue(), static_cast<double>(12345.678f));
}

TEST(AltimeterDrums, EachDrumStandsAtItsDigitCell) {
    const struct {
        double feet;
        double cells[5];
    } cases[] = {
        {12950.0, {1.0, 2.5, 9.5, 9.5, 9.5}},
        {19999.0, {1.99, 9.99, 9.99, 9.99, 9.99}},
        {9950.0, {0.5, 9.5, 9.5, 9.5, 9.5}},  // thousands at 9 and hundreds at 9: both roll
        {8950.0, {0.0, 8.5, 9.5, 9.5, 9.5}},  // only the thousands roll
        {9850.0, {0.0, 9.0, 8.5, 8.5, 8.5}},  // hundreds at 8: nothing rolls but the hundreds
        {9000.0, {0.0, 9.0, 0.0, 0.0, 0.0}},
        {950.25, {0.0, 0.5, 9.5, 9.5, 9.5}},    // the feet below the hundred count whole
        {-12950.0, {1.0, 2.5, 9.5, 9.5, 9.5}},  // the drums show |altitude|
        {150000.0, {9.99, 9.99, 9.99, 9.99, 9.99}},
    };
    for (const auto& c : cases) {
        double cells[CRollingAltimeterGauge::kDrumCount];
        CRollingAltimeterGauge::drumOffsets(c.feet, 1.0, cells);
        for (int i = 0; i < CRollingAltimeterGauge::kDrumCount; ++i)
            EXPECT_NEAR(cells[i], c.cells[i], 1e-9) << c.feet << " drum " << i;
    }
}

// Strips of eleven 4-row cells, cell k of index base + k; every window shows three rows from
// its offset, two columns wide.
TEST_F(AltimeterTest, EachWindowShowsItsStripFromItsOffset) {
    const auto strip = [](int base) {
        pbmfiles::Rows rows;
        for (int cell = 0; cell <= 10; ++cell)
            for (int row = 0; row < 4; ++row) rows.push_back({base + cell, base + cell});
        return rows;
    };
    pbmfiles::writePbm("art/tdig.pbm", strip(1));
    pbmfiles::writePbm("art/ndig.pbm", strip(20));
    pbmfiles::writePbm("art/zdig.pbm", strip(40));
    const auto gauge = connected<CRollingAltimeterGauge>(
        "<tdig>\ntdig.pbm\n<ndig>\nndig.pbm\n<zdig>\nzdig.pbm\n<digx>\n2\n6\n10\n14\n18\n<digy>\n3\n<dsiz>\n1\n4\n");
    gauge->setDrawOffset(5, -2);
    altitude.values[0] = 12950.0;

    ScopedDrawState state;
    MappedFrame frame(64, 48, 8);
    setClipWindow(-1, -1, 64, 48);
    gauge->drawNeedles();
    // Windows start at cells 1, 2.5, 9.5, 9.5, 9.5: pixel rows 4, 10, 38, 38, 38.
    const std::vector<std::vector<std::uint32_t>> expected = {
        {2, 2, 2}, {22, 22, 23}, {29, 29, 30}, {49, 49, 50}, {49, 49, 50}};
    const int left = 10 + 5, top = 3 + 20 - 2 + 1;
    const int drumX[] = {2, 6, 10, 14, 18};
    for (int i = 0; i < 5; ++i) {
        for (int column = 0; column < 2; ++column) {
            std::vector<std::uint32_t> shown;
            for (int row = top - 1; row <= top + 3; ++row) shown.push_back(frame.pixel(left + drumX[i] + column, row));
            std::vector<std::uint32_t> window = expected[i];
            window.insert(window.begin(), 0);
            window.push_back(0);
            EXPECT_EQ(shown, window) << "drum " << i << " column " << column;
        }
    }
}

// The knob steps the setting by 0.01 once its held time passes 1/16 s, starting again from 0;
// the time held is kept from one press to the next.
TEST_F(AltimeterTest, TheKnobStepsOnceItsHeldTimePassesASixteenthOfASecond) {
    const struct {
        std::int32_t step;
        const char* steps;  // per press: '.' nothing, '-' one step down
    } cases[] = {
        {2184, ".-.-.-.-"},  // about 1/30 s a frame: every second call
        {2048, "..-..-.."},  // exactly 1/16 s after two calls is not past it
        {4097, "--------"},
        {1000, "....-....-"},
    };
    for (bool drums : {false, true}) {
        for (const auto& c : cases) {
            std::unique_ptr<CGauge> gauge;
            if (drums)
                gauge = connected<CRollingAltimeterGauge>();
            else
                gauge = connected<CAltimeterGauge>();
            setting.values[0] = 29.92;
            setting.sets.clear();
            gauge->fetchValue();  // the setting's subsystem answers
            frameStep = c.step;
            std::string seen;
            double last = 29.92;
            for (std::size_t press = 0; press < std::string(c.steps).size(); ++press) {
                CEventHandler* target = nullptr;
                EXPECT_EQ(gauge->mouseDown(10 + 35, 20 + 25, 1, &target), 1);
                EXPECT_EQ(target, gauge.get());
                seen += setting.values[0] < last - 0.005 ? '-' : '.';
                last = setting.values[0];
                gauge->mouseUp(10 + 35, 20 + 25, 1);
            }
            EXPECT_EQ(seen, c.steps) << c.step << (drums ? " drums" : " pointers");
        }
    }
}

TEST_F(AltimeterTest, TheRightButtonTurnsUpAndNothingTurnsBeforeTheSettingAnswersOrOffTheKnob) {
    const auto gauge = connected<CAltimeterGauge>();
    frameStep = 4097;
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(10 + 35, 20 + 25, 2, &target), 1);
    EXPECT_TRUE(setting.sets.empty());  // no responder yet

    gauge->fetchValue();
    EXPECT_EQ(gauge->mouseDown(10 + 5, 20 + 5, 2, &target), 0);  // the window, not the knob
    EXPECT_TRUE(setting.sets.empty());
    EXPECT_EQ(gauge->mouseDown(10 + 35, 20 + 25, 2, &target), 1);
    ASSERT_EQ(setting.sets.size(), 1u);
    EXPECT_DOUBLE_EQ(setting.sets[0], 29.93);
}

TEST_F(AltimeterTest, TheNeedlesAndAreasFollowTheGauge) {
    const auto gauge = connected<CAltimeterGauge>();
    for (const CNeedleGauge* needle : {&gauge->hundreds, &gauge->thousands, &gauge->tenThousands}) {
        EXPECT_EQ(needle->parent, gauge.get());
        EXPECT_EQ(needle->x, 10);
        EXPECT_EQ(needle->width, 40);
    }
    gauge->setPosition(110, 220);
    gauge->setDrawOffset(-3, 4);
    for (const CNeedleGauge* needle : {&gauge->hundreds, &gauge->thousands, &gauge->tenThousands}) {
        EXPECT_EQ(needle->x, 110);
        EXPECT_EQ(needle->y, 220);
        EXPECT_EQ(needle->drawOffsetX, -3);
    }
    EXPECT_TRUE(gauge->knob.contains(110 + 30, 220 + 20));
    EXPECT_FALSE(gauge->knob.contains(10 + 30, 20 + 20));
    EXPECT_TRUE(gauge->window.contains(110, 220));

    const std::unique_ptr<CGauge> copy(gauge->clone());
    auto& altimeter = dynamic_cast<CAltimeterGauge&>(*copy);
    EXPECT_EQ(altimeter.hundreds.parent, copy.get());
    EXPECT_EQ(altimeter.settingMessage.receiver, static_cast<CEventHandler*>(copy.get()));
    EXPECT_TRUE(altimeter.knob.contains(110 + 30, 220 + 20));
}

// A font whose digits and point are 3 pixels wide and whose lines are 5 high, without pictures.
class AltimeterBoxTest : public AltimeterTest {
protected:
    AltimeterBoxTest() : savedFont_(uiFontSmal) {
        for (const char* c = "0123456789."; *c; ++c) font_.glyphWidths[static_cast<unsigned char>(*c)] = 3;
        font_.lineHeight = 5;
        uiFontSmal = &font_;
    }
    ~AltimeterBoxTest() override { uiFontSmal = savedFont_; }
    // The rows and columns holding index 255.
    static std::vector<int> boxOf(const MappedFrame& frame, int width, int height) {
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (frame.pixel(x, y) == 255) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return {left, top, right, bottom};
    }
    CBitFont* savedFont_;
    CBitFont font_;
};

TEST_F(AltimeterBoxTest, TheSettingBoxStandsBesideTheDialInsideTheClipWindow) {
    const int w = font_.textWidth("29.92");
    const struct {
        bool drums;
        const char* extra;
        int y;
        std::vector<int> box;  // filled and framed in 255 (the drum dial frames in 0)
    } cases[] = {
        // Both 'kpxy' 0: at the right edge, centred: 35 - (5 - 1) / 2 = 33.
        {false, "", 20, {49, 32, 50 + w, 38}},
        {false, "<kpxy>\n4\n6\n", 20, {13, 23, 14 + w, 29}},
        // Past the bottom: moved up until the bottom meets it (the frame below is cut).
        {false, "", 66, {49, 74, 50 + w, 79}},
        {true, "", 20, {50, 32, 54 + w, 39}},  // (30 + 40) / 2 - 7 / 2
        {true, "", 66, {50, 72, 54 + w, 79}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CGauge> gauge;
        if (c.drums)
            gauge = connected<CRollingAltimeterGauge>(c.extra);
        else
            gauge = connected<CAltimeterGauge>(c.extra);
        gauge->fetchValue();  // the setting reads 29.92
        gauge->setPosition(10, c.y);
        ScopedDrawState state;
        MappedFrame frame(120, 80, 8);
        setClipWindow(0, 0, 119, 79);
        if (c.drums)
            dynamic_cast<CRollingAltimeterGauge&>(*gauge).drawKollsmanBox();
        else
            dynamic_cast<CAltimeterGauge&>(*gauge).drawKollsmanBox();
        EXPECT_EQ(boxOf(frame, 120, 80), c.box) << c.extra << " y " << c.y << (c.drums ? " drums" : "");
    }
}

// The help box's line: the altitude in the user's unit, and the setting box over the window.
class AltimeterHelpProbe : public CHelpLinesProbe<CAltimeterGauge> {
public:
    void drawKollsmanBox() override { lines.push_back("box"); }
};

TEST_F(AltimeterTest, HelpShowsTheAltitudeOrTheKnobsTextAndTheSetting) {
    auto gauge = std::make_unique<AltimeterHelpProbe>();
    readPanelObject(*gauge, std::string("<bgno>\n") + kAltimeterBody +
                                "<help>\nAltimeter\n<knob>\n<bgno>\n<help>\nKollsman\n<endo>\n<endo>\n");
    gauge->connect(&vehicle, nullptr);
    altitude.values[0] = 4500.7;
    gauge->updateNeedles();
    gauge->showHelp(10 + 20, 20 + 20);
    gauge->showHelp(10 + 5, 20 + 5);    // over the window
    gauge->showHelp(10 + 35, 20 + 25);  // over the knob
    EXPECT_EQ(gauge->lines,
              (std::vector<std::string>{"Altimeter|4500 ft msl", "box", "Altimeter|4500 ft msl", "Kollsman|", "box"}));
}

}  // namespace altimeter_tests
