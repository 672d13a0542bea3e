#include "cockpit/gauges/hobbsmeter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "engine/bitmapmanager.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"

namespace {

// Digit n is a 3 x 2 picture of palette index n + 1; the strip is 2 x 110 pixels, its eleven
// cells of 10 rows each of index 20 + cell.
void writeHobbsArt() {
    std::vector<pbmfiles::Rows> digits;
    for (int n = 0; n < 10; ++n) digits.push_back(pbmfiles::solid(3, 2, n + 1));
    pbmfiles::writePbg("art/hobbdigits.pbg", digits);
    pbmfiles::Rows strip;
    for (int row = 0; row < 110; ++row) strip.push_back(std::vector<int>(2, 20 + row / 10));
    pbmfiles::writePbm("art/hobbstrip.pbm", strip);
}

const char* const kHobbsText =
    "<bgno>\n<size>\n4\n6\n20\n12\n<conn>\nhobb\n<blak>\nhobbdigits.pbg\n<whit>\nhobbstrip.pbm\n<endo>\n";

class HobbsMeterTest : public ::testing::Test {
protected:
    HobbsMeterTest() {
        writeHobbsArt();
        vehicle.below.push_back(&hours);
    }
    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    CValueTestSubsystem hours{"hobb"};
    CGaugeTestVehicle vehicle;
};

}  // namespace

// Digits at x = 4, 7, 10, 13 and the wheel at x = 16, from y = 6; the wheel's first row shows
// its cell at the fraction of the way from the top cell to the bottom one.
TEST_F(HobbsMeterTest, FourWholeHourDigitsAndARollingTenthsWheel) {
    const struct {
        double value;
        const char* digits;
        int firstRow;  // the strip row drawn at the top of the wheel
    } cases[] = {
        {123.45, "0123", 45}, {0.0, "0000", 0},     {9.99, "0009", 99},
        {12345.6, "1234", 60}, {-5.5, "0000", 0}, {-0.25, "0000", 0},
    };
    for (const auto& c : cases) {
        CHobbsMeterGauge gauge;
        readPanelObject(gauge, kHobbsText);
        gauge.connect(&vehicle, nullptr);
        gauge.update();
        hours.value = c.value;
        MappedFrame frame(40, 40, 8);
        setClipWindow(0, 0, 39, 39);
        gauge.drawNeedles();
        std::string shown;
        for (int i = 0; i < 4; ++i) shown += static_cast<char>('0' + frame.pixel(4 + 3 * i, 6) - 1);
        EXPECT_EQ(shown, c.digits) << c.value;
        EXPECT_EQ(frame.pixel(16, 6), 20u + c.firstRow / 10) << c.value;
        EXPECT_EQ(frame.pixel(16, 6 + 9 - c.firstRow % 10), 20u + c.firstRow / 10) << c.value;
        EXPECT_EQ(frame.pixel(16, 6 + 10 - c.firstRow % 10), 21u + c.firstRow / 10) << c.value;
    }
}

TEST_F(HobbsMeterTest, MetersShareTheirArtAndDrawNothingWithoutItOrAnAnswer) {
    CHobbsMeterGauge first, second, bare, unanswered;
    readPanelObject(first, kHobbsText);
    readPanelObject(second, kHobbsText);
    readPanelObject(bare, "<bgno>\n<size>\n4\n6\n20\n12\n<conn>\nhobb\n<blak>\nhobbdigits.pbg\n<endo>\n");
    readPanelObject(unanswered, "<bgno>\n<size>\n4\n6\n20\n12\n<conn>\nnone\n<blak>\nhobbdigits.pbg\n"
                                "<whit>\nhobbstrip.pbm\n<endo>\n");
    EXPECT_EQ(first.digitFrames, second.digitFrames);
    EXPECT_EQ(first.tenthsStrip, second.tenthsStrip);
    first.setBrightness(0.5f);
    EXPECT_EQ(second.digitFrames->brightness, 0.5f);

    hours.value = 42;
    for (CHobbsMeterGauge* gauge : {&bare, &unanswered}) {
        gauge->connect(&vehicle, nullptr);
        gauge->update();
        MappedFrame frame(40, 40, 8);
        setClipWindow(0, 0, 39, 39);
        gauge->drawNeedles();
        EXPECT_TRUE(frame.lit().empty());
    }
}
