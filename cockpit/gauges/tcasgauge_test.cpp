/*
 * Draws the traffic display into a 64 x 64 pixel array and checks single pixels by colour. The
 * fixture gives the gauge its panel directly, so its draws need no messages; the last test goes
 * through fetchValue to check the binding itself. Intruders are added by hand as offsets from our
 * own aircraft, and draw clears the pixels first, so what is checked comes from the latest call
 * alone.
 */
#include "cockpit/gauges/tcasgauge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/pixel_fonts.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/tcas.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

constexpr int kSize = 64;
constexpr double kMile = CTCASPanel::kFeetPerNauticalMile;
enum : std::uint8_t { kBlack = 0, kWhite = 1, kCyan = 2, kAmber = 3, kRed = 4 };

// A 64 x 64 display at the corner of an 8-bit frame whose palette holds the display's colours,
// bound to an active panel with a 10 nm range.
class TCASGaugeTest : public ::testing::Test {
protected:
    TCASGaugeTest() {
        // Saved before the loop below overwrites the whole table; the destructor puts it back for
        // the tests that follow.
        std::memcpy(savedBrightness, paletteBrightness, sizeof savedBrightness);
        std::memset(vgaPalette, 0, sizeof vgaPalette);
        const int colours[][3] = {{0, 0, 0}, {255, 255, 255}, {0, 255, 255}, {255, 176, 0}, {255, 0, 0}};
        for (int i = 0; i < 256; ++i) {
            // Entries from 5 on repeat black, so each of the four visible colours has exactly one
            // index.
            const int* c = colours[i < 5 ? i : 0];
            for (int k = 0; k < 3; ++k) vgaPalette[i * 3 + k] = static_cast<std::uint8_t>(c[k]);
            // The factor scales the length of the colour vector so that white comes to 255: the
            // square root of 3 * 255 * 255 is about 441.7, and 0.577 of that is 255.
            paletteBrightness[i] = std::sqrt(static_cast<float>(c[0] * c[0] + c[1] * c[1] + c[2] * c[2])) * 0.57735027f;
        }
        // The frame points into the vector's own memory, so pixels must not be resized; draw only
        // refills it in place.
        mapFrameBuffer(pixels.data(), kSize, kSize, 8, kSize);
        setClipWindow(0, 0, kSize - 1, kSize - 1);
        gauge.width = gauge.height = kSize;
        gauge.panel = &panel;
        panel.viewRange = 10;
        panel.setActive(1);
    }
    ~TCASGaugeTest() override { std::memcpy(paletteBrightness, savedBrightness, sizeof savedBrightness); }

    // Offsets are in feet, and the gauge gets them back by multiplying range and direction. An
    // offset of zero length would divide by zero, so at least one value must differ from 0.
    void addIntruder(double east, double up, double north, std::int32_t alertClass) {
        auto* info = new CIntruderInfo;
        const SVector r{east, up, north};
        info->range = static_cast<float>(r.length());
        info->direction = r * (1.0 / r.length());
        info->alertClass = alertClass;
        panel.intruders->append(info);
    }
    // Rows follow each other without padding, since the frame was mapped with a row length equal
    // to its width.
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kSize + x)]; }
    void draw() {
        std::fill(pixels.begin(), pixels.end(), kBlack);
        gauge.drawNeedles();
    }

    ScopedDrawState state;
    float savedBrightness[256];
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kSize * kSize, kBlack);
    CTCASPanel panel;
    CTCASGauge gauge;
};

TEST_F(TCASGaugeTest, DrawsEachIntruderWithinRangeByBearingAndClass) {
    // The radius here is 28 pixels for 10 nm, so each intruder at 5 nm stands 14 pixels from the
    // centre at 32.
    addIntruder(0, 500, 5 * kMile, 3);     // north: (32, 18)
    addIntruder(5 * kMile, -800, 0, 2);    // east: (46, 32)
    addIntruder(0, 0, -5 * kMile, 1);      // south: (32, 46)
    addIntruder(-5 * kMile, 300, 0, 0);    // west: (18, 32)
    addIntruder(7.8 * kMile, 0, 7.8 * kMile, 3);  // 11 nm: would be at (53, 11)
    // The points are chosen to tell the shapes apart: 3 pixels out on both axes is lit for the
    // square but black for the disc and the diamond. Between the two modes only the outline of the
    // class 0 traffic changes.
    const struct {
        const char* what;
        int x, y;
        std::uint8_t all, alerts;  // in display mode 0 and 1
    } points[] = {
        {"own", 32, 32, kWhite, kWhite},        {"own's cross", 35, 32, kWhite, kWhite},
        {"resolution", 32, 18, kRed, kRed},     {"square corner", 35, 15, kRed, kRed},
        {"advisory", 46, 32, kAmber, kAmber},   {"circle, not square", 49, 35, kBlack, kBlack},
        {"proximate", 32, 46, kCyan, kCyan},    {"diamond tip", 32, 49, kCyan, kCyan},
        {"diamond corner", 35, 49, kBlack, kBlack}, {"other traffic's hollow", 18, 32, kBlack, kBlack},
        {"its outline", 15, 32, kCyan, kBlack}, {"beyond the range", 53, 11, kBlack, kBlack},
    };
    draw();
    for (const auto& p : points) EXPECT_EQ(at(p.x, p.y), p.all) << p.what;
    // Mode 1 leaves out class 0 alone; class 1 is still drawn, although it shares its colour.
    panel.displayMode = 1;
    draw();
    for (const auto& p : points) EXPECT_EQ(at(p.x, p.y), p.alerts) << p.what << " in mode 1";
}

TEST_F(TCASGaugeTest, BlankWhenSwitchedToBlankOrInactiveOrRangeless) {
    addIntruder(0, 0, 5 * kMile, 3);
    // True only if every pixel is black, so even the own symbol must be missing in the first two
    // cases.
    const auto blank = [&] {
        for (const std::uint8_t p : pixels)
            if (p != kBlack) return false;
        return true;
    };
    panel.displayMode = 2;
    draw();
    EXPECT_TRUE(blank()) << "mode 2";
    panel.displayMode = 0;
    panel.setActive(0);
    draw();
    EXPECT_TRUE(blank()) << "inactive";
    panel.setActive(1);
    // A range of 0 is not the same as blank: the own symbol is drawn first, and the loop then
    // stops before it divides by the range.
    panel.viewRange = 0;
    draw();
    EXPECT_EQ(at(32, 32), kWhite);
    EXPECT_EQ(at(32, 18), kBlack) << "no range, no traffic";
}

TEST_F(TCASGaugeTest, LabelsTrafficWithItsHeightAboveOrBelowIt) {
    const ScopedPixelFonts fonts;  // one pixel a character, the small font 6 high
    addIntruder(0, 500, 5 * kMile, 3);   // (32, 18), 5 above: over it
    addIntruder(5 * kMile, -800, 0, 2);  // (46, 32), 8 below: under it
    draw();
    const auto litIn = [&](int row, int from, int to) {
        std::vector<int> xs;
        for (int x = from; x <= to; ++x)
            if (at(x, row) != kBlack) xs.push_back(x);
        return xs;
    };
    // The top row of the label: the centre at 18, less 3 for the symbol, 2 for the gap and 6 for
    // the font, is row 7. The text is +05, one lit pixel for each character.
    const std::vector<int> above = litIn(18 - 3 - 2 - 6, 20, 44);
    EXPECT_EQ(above.size(), 3u) << "three characters";
    if (!above.empty()) {
        EXPECT_LE(above.front(), 32);
        EXPECT_GE(above.back(), 32) << "centred on the symbol";
    }
    // Lower traffic has its label under the symbol, so its first row is 32 + 3 + 2 = 37, searched
    // 10 columns to each side of x 46.
    EXPECT_EQ(litIn(32 + 3 + 2, 36, 56).size(), 3u);
    // Row 23 is where the label would start if higher traffic were labelled like lower traffic.
    EXPECT_TRUE(litIn(18 + 3 + 2, 20, 44).empty()) << "nothing under traffic above";
}

TEST(TCASGauge, ReadsItsSettingsAndBindsThePanelThatAnswers) {
    // The text gives two tags of the high group, 40 and then 3, and two of the low group, 1 and
    // then 10, to show that the order of reading decides.
    const auto gauge = gaugeFromBody<CTCASGauge>("<hiVR>\n40\n<hiCZ>\n3\n<loCZ>\n1\n<lo_T>\n10\n<incT>\n5\n");
    EXPECT_EQ(gauge->highSetting, 3) << "the last of a group wins";
    EXPECT_EQ(gauge->lowSetting, 10);
    EXPECT_EQ(gauge->incrementSetting, 5);

    CTCASPanel panel;
    panel.setUnitId(makeTag("tcas"));
    // The panel text above describes no message, so it is filled in by hand, and it has to be
    // marked as specified and given a receiver before fetchValue is called.
    gauge->message.specified = 1;
    CEventHandler vehicle;  // what the gauge asks: its vehicle, which passes it to its systems
    vehicle.addReceiver(&panel);
    gauge->message.receiver = &vehicle;
    gauge->message.group = makeTag("tcas");
    gauge->message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("iCnt")));
    gauge->fetchValue();
    EXPECT_EQ(gauge->panel, &panel);
    // Both objects are local, so the panel is taken off the vehicle's list while both still exist.
    vehicle.removeReceiver(&panel);
}

}  // namespace
