/*
 * Draws the altitude display into a 200 x 200 memory frame and checks the texts, colours and
 * shapes found there. fly sets the owner's altitude and climb, draw clears the frame and paints
 * once, and the helpers turn lit pixels into angles and radii about the centre. Texts are read
 * back through the code fonts, which let a test ask what is written and where it starts. The
 * autopilot panel is registered with the vehicle from the start, but the display finds it only
 * after linkPanel.
 */
#include "cockpit/glass/collinsad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/glass/testing/code_fonts.h"
#include "core/base/testing/streamtext.h"
#include "core/radio/autopilotpanel.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

constexpr int kAdSide = 200;  // dial radius 92 about (100, 100)
constexpr double kAdTestPi = 3.14159265358979;

// Goes through the drawing surface, so the tests need no knowledge of the pixel layout. It leaves
// the current colour changed.
std::uint32_t adPixelOf(int r, int g, int b) {
    CDrawSurface::setColor(r, g, b);
    return CDrawSurface::currentPixel();
}

// The screen angle of (x, y) about the dial's centre, degrees counter-clockwise from +x in
// 0..360.
double adAngleAbout(double x, double y) {
    // The y difference is negated because screen y grows downward: (100, 8), straight above the
    // centre, gives 90.
    double a = std::atan2(-(y - 100.0), x - 100.0) * 180.0 / kAdTestPi;
    return a < 0.0 ? a + 360.0 : a;
}

double adRadiusAbout(double x, double y) { return std::hypot(x - 100.0, y - 100.0); }

// The difference of two angles in degrees, folded into -180..180.
double adAngleBetween(double a, double b) { return std::remainder(a - b, 360.0); }

// An altitude display of 200 x 200 pixels at the frame's corner on a vehicle whose altitude
// and climb the test sets; the autopilot panel answers only when a test links it.
class CollinsADTest : public ::testing::Test {
protected:
    CollinsADTest() {
        // This id is the one linkPanel writes into the display's description; the two must match
        // for the link to resolve.
        panel.setUnitId(makeTag("appl"));
        panel.setOwner(&vehicle);
        vehicle.addReceiver(&panel);
        display.setUnitId(makeTag("cadd"));
        display.setOwner(&vehicle);
        display.drawingSurface().setViewport(0, 0, kAdSide, kAdSide, nullptr);
        // The frame member already exists at this point, so these pixel values are taken with it
        // in place.
        cyan = adPixelOf(0, 255, 255);
        green = adPixelOf(0, 192, 0);
        magenta = adPixelOf(255, 0, 255);
        yellow = adPixelOf(255, 255, 0);
        white = adPixelOf(255, 255, 255);
    }
    // The destructor body runs while all members are still alive, so the vehicle lets go of the
    // panel before the panel is destroyed.
    ~CollinsADTest() override { vehicle.removeReceiver(&panel); }

    void linkPanel() {
        readFromText(display, "<bgno>\n<ap__>\n<bgno>\n<grou>\n'appl'\n<endo>\n<endo>\n");
        display.connect();
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(display.autopilotPanel(), &panel);
    }
    void fly(double feet, double feetPerMinute) {
        SPosition at = vehicle.position();
        at.altitude = feet;
        vehicle.setPosition(at);
        // The display multiplies the y velocity by 60, so the climb is divided here to arrive as
        // the number given.
        vehicle.setVelocityWorld(SVector{0.0, feetPerMinute / 60.0, 0.0});
    }
    void draw() {
        // Clearing first means that pixels found afterwards belong to this one draw, which matters
        // in the tests that draw in a loop.
        frame.bytes().assign(frame.bytes().size(), 0);
        display.draw();
    }
    std::vector<ScopedCodeFonts::SText> find(const std::string& text) const {
        return ScopedCodeFonts::find(frame, kAdSide, kAdSide, text);
    }
    // The text at (x, y), empty when none starts there.
    std::string textAt(int x, int y) const {
        for (const auto& t : ScopedCodeFonts::texts(frame, kAdSide, kAdSide))
            if (t.x == x && t.y == y) return t.text;
        return "";
    }

    // Members are destroyed in reverse order, so the display goes before the panel, vehicle,
    // fonts, world and frame declared ahead of it.
    ScopedDrawState state;
    MappedFrame frame{kAdSide, kAdSide, 32};
    ScopedCockpitWorld world;
    ScopedCodeFonts fonts;
    COfferingVehicle vehicle;
    CAutopilotPanel panel;
    CCollinsAD display;
    std::uint32_t cyan = 0, green = 0, magenta = 0, yellow = 0, white = 0;
};

TEST_F(CollinsADTest, TheAltitudeReadsInTwoFontsAndTheHundredsPointerTurnsWithIt) {
    fly(12345.0, 0.0);
    draw();
    EXPECT_EQ(display.dialRadius(), 92.0f);
    // Thousands right-aligned just past the centre in the 10-pixel font, the rest after it in
    // the 7-pixel font, each centred on the middle row by its own height.
    const auto thousands = find("12");
    ASSERT_EQ(thousands.size(), 1u);
    EXPECT_EQ(thousands[0].y, 95);
    // A text of n characters is 2n - 1 pixels wide in these fonts, so "12" ends two pixels after
    // its start, at 99.
    EXPECT_EQ(thousands[0].x + 2, 100 + 1 - 2) << "ends at the centre plus an X less two";
    EXPECT_EQ(thousands[0].pixel, cyan);
    // The rest starts at 100 + 1 + 4 = 105, and its top is 100 - 7 / 2 = 97 in integer division.
    EXPECT_EQ(textAt(105, 97), "345");

    // The dart's tip is the green pixel farthest out: 0.345 of a turn clockwise from the top.
    double tipX = 0, tipY = 0, farthest = 0;
    for (auto [x, y] : frame.lit()) {
        // The scale is green too but stays within radius 56, so the farthest green pixel belongs
        // to the dart.
        if (frame.pixel(x, y) != green || adRadiusAbout(x, y) <= farthest) continue;
        farthest = adRadiusAbout(x, y), tipX = x, tipY = y;
    }
    EXPECT_NEAR(farthest, 92 - 15 + 30, 2.0) << "the dart sits half its size inside the dial";
    // Subtracting from 90 turns a counter-clockwise angle from +x into a clockwise one from the
    // top; 0.345 * 360 = 124.2.
    EXPECT_NEAR(adAngleBetween(90.0 - adAngleAbout(tipX, tipY), 124.2), 0.0, 1.5);
}

TEST_F(CollinsADTest, AnAltitudeNoIntHoldsReadsHeldAtABillionFeetOrZero) {
    // 1e300 is held at 1e9, which makes 1000000 thousands and a rest of 000. NaN reads as 0.
    const struct {
        double feet;
        const char* thousands;
        const char* rest;
    } cases[] = {{1e300, "1000000", "000"}, {-1e300, "-1000000", "000"}, {std::nan(""), "00", "000"}};
    for (const auto& c : cases) {
        fly(c.feet, 0.0);
        draw();
        EXPECT_EQ(find(c.thousands).size(), 1u) << c.feet;
        EXPECT_EQ(textAt(105, 97), c.rest) << c.feet;
    }
}

TEST_F(CollinsADTest, TheDialNumbersItsTenthsClockwiseFromTheTop) {
    draw();
    for (int digit = 0; digit < 10; ++digit) {
        const auto found = find(std::to_string(digit));
        ASSERT_FALSE(found.empty()) << digit;
        bool onTheDial = false;
        for (const auto& t : found) {
            // White separates the dial's numbers from the cyan readouts and the green scale
            // labels, which may hold the same digits.
            if (t.pixel != white) continue;
            // The text's middle at radius 86, a tenth of a turn per digit.
            const double x = t.x, y = t.y + 3;
            onTheDial = onTheDial || (std::fabs(adRadiusAbout(x, y) - 86.0) < 3.0 &&
                                      std::fabs(adAngleBetween(90.0 - adAngleAbout(x, y), digit * 36.0)) < 3.0);
        }
        EXPECT_TRUE(onTheDial) << digit;
    }
}

TEST_F(CollinsADTest, TheBaroSettingIsHeldWithinItsRangeAndShownBottomLeft) {
    const struct {
        float set;
        const char* shown;
    } cases[] = {{35.0f, "32.00"}, {20.0f, "22.00"}, {29.92f, "29.92"}};
    for (const auto& c : cases) {
        display.setBaro(c.set);
        draw();
        // The text's top lies one font height above the bottom edge.
        EXPECT_EQ(textAt(0, kAdSide - 7), c.shown) << c.set;
    }
    display.setBaroUnits(1);
    EXPECT_EQ(display.baroUnits(), 1);
}

TEST_F(CollinsADTest, TheSelectedAltitudeComesRoundedFromTheAutopilotPanelOnly) {
    display.setSelectedAltitude(4000);
    draw();
    EXPECT_EQ(textAt(kAdSide - 5, kAdSide - 7), "000") << "no panel: 000, and the setting went nowhere";
    EXPECT_EQ(display.selectedAltitude(), 0);

    linkPanel();
    // The panel keeps the exact feet while the display rounds what it reads. 900 shows that the
    // format pads to three digits and no further.
    const struct {
        int set, read;
        const char* shown;
    } cases[] = {{12345, 12300, "12300"}, {12350, 12400, "12400"}, {900, 900, "900"}};
    for (const auto& c : cases) {
        display.setSelectedAltitude(c.set);
        EXPECT_EQ(panel.altitudePreselect(), c.set);
        EXPECT_EQ(display.selectedAltitude(), c.read) << c.set;
        draw();
        // Five digits take 9 pixels, so 12300 starts at 191 and ends flush with the right edge.
        const int width = 2 * static_cast<int>(std::string(c.shown).size()) - 1;
        EXPECT_EQ(textAt(kAdSide - width, kAdSide - 7), c.shown) << c.set;
    }
}

TEST_F(CollinsADTest, TheVerticalSpeedTargetReadsInThousandsTopLeft) {
    // The rows without a panel have to come first, since nothing in the loop takes the link away
    // again.
    const struct {
        bool panelLinked;
        double value;  // the panel's target, else the climb
        const char* shown;
        bool yellowText, minus;
    } cases[] = {
        {false, 0.5, "0.0", false, false},       // under 1 ft/min counts as none
        {false, 1800.0, "1.8", false, false},    // no panel: the climb itself
        {false, 120000.0, "99.9", true, false},  // beyond the readout
        {true, -500.0, "0.5", false, true},      // the panel's target
        {true, 1500.0, "1.5", false, false},
    };
    for (const auto& c : cases) {
        if (c.panelLinked && !display.autopilotPanel()) linkPanel();
        if (c.panelLinked) {
            panel.setVerticalSpeedCommand(c.value);
            // A climb of 300 differs from both targets, so a readout taken from the climb would
            // show 0.3 and fail.
            fly(1000.0, 300.0);
        } else {
            fly(1000.0, c.value);
        }
        draw();
        const int width = 2 * static_cast<int>(std::string(c.shown).size()) - 1;
        const auto found = find(c.shown);
        ASSERT_FALSE(found.empty()) << c.value;
        EXPECT_EQ(found[0].x, width) << "drawn at its own width from the left, " << c.value;
        EXPECT_EQ(found[0].y, 0);
        EXPECT_EQ(found[0].pixel, c.yellowText ? yellow : cyan) << c.value;
        // The sign has a fixed place at the corner, apart from the digits; 0 means no character
        // was found there.
        EXPECT_EQ(ScopedCodeFonts::charAt(frame, 0, 0, kAdSide, kAdSide), c.minus ? '-' : 0) << c.value;
    }
    // The panel still holds the command of the last row.
    EXPECT_EQ(display.verticalSpeed(), 1500.0f);
    display.setVerticalSpeed(-800.0f);
    EXPECT_EQ(panel.verticalSpeedCommand(), -800.0);
}

TEST_F(CollinsADTest, TheVerticalSpeedPointerFollowsTheScale) {
    // The pointer's shaft runs from radius 31 to 23; its triangle points outward to 54.
    const struct {
        // The expected angles follow the two-part scale: 1500 is three quarters of the first 90
        // degrees, 180 - 67.5 = 112.5, and 4000 is halfway through the second, 90 - 45 = 45. Both
        // ends meet at 0.
        double feetPerMinute;
        double angle;  // screen angle of the shaft, degrees
    } cases[] = {{0.0, 180.0},   {1500.0, 112.5},  {2000.0, 90.0}, {-2000.0, 270.0},
                 {4000.0, 45.0}, {-4000.0, 315.0}, {6000.0, 0.0},  {-6000.0, 0.0}};
    for (const auto& c : cases) {
        fly(0.0, c.feetPerMinute);
        draw();
        double sx = 0, sy = 0, tipX = 0, tipY = 0, farthest = 0;
        int shaft = 0;
        for (auto [x, y] : frame.lit()) {
            if (frame.pixel(x, y) != magenta) continue;
            const double r = adRadiusAbout(x, y);
            // Coordinates are summed and not angles, because angles either side of 0 and 360 would
            // average to the wrong side. The upper bound of 30 leaves out the triangle, whose base
            // lies at radius 31.
            if (r > 22.0 && r < 30.0) sx += x, sy += y, ++shaft;
            // The target mark (0 ft/min: radius 43 to the left) stays out of the tip search.
            if (std::hypot(x - 57.0, y - 100.0) > 3.0 && r > farthest) farthest = r, tipX = x, tipY = y;
        }
        ASSERT_GT(shaft, 3) << c.feetPerMinute;
        EXPECT_NEAR(adAngleBetween(adAngleAbout(sx / shaft, sy / shaft), c.angle), 0.0, 3.0) << c.feetPerMinute;
        EXPECT_NEAR(farthest, 54.0, 2.0) << c.feetPerMinute;
        EXPECT_NEAR(adAngleBetween(adAngleAbout(tipX, tipY), c.angle), 0.0, 3.0) << "tip outward, " << c.feetPerMinute;
    }
}

TEST_F(CollinsADTest, BeyondSixThousandFeetPerMinuteNoPointerIsDrawn) {
    // 6001 lies just past the limit, which itself still gets a pointer.
    for (const double v : {-7000.0, 6001.0}) {
        fly(0.0, v);
        draw();
        for (auto [x, y] : frame.lit())
            if (frame.pixel(x, y) == magenta) {
                // With no panel the kept target stays 0, so its mark is at radius 31 + 12 = 43 on
                // the left, at x = 57.
                EXPECT_LE(std::hypot(x - 57.0, y - 100.0), 2.0) << "only the target mark, at " << x << "," << y;
            }
    }
}

TEST_F(CollinsADTest, TheOuterScaleShowsOnlyAboveTwelveHundredFeetPerMinute) {
    // The limit itself does not count: 1200 passes through 20 feet per second and comes back
    // exactly, so the row tests the strict comparison.
    const struct {
        double feetPerMinute;
        bool outer;
    } cases[] = {{1200.0, false}, {1201.0, true}, {-1300.0, true}, {-1200.0, false}};
    for (const auto& c : cases) {
        fly(0.0, c.feetPerMinute);
        draw();
        int rightTicks = 0;
        for (auto [x, y] : frame.lit())
            if (frame.pixel(x, y) == green && x > 140 && adRadiusAbout(x, y) < 56.0) ++rightTicks;
        EXPECT_EQ(rightTicks > 0, c.outer) << c.feetPerMinute;
        // The labels at radius 41.5, 45 degrees above and below the right.
        int fours = 0;
        // The dial has a 4 of its own, but in white and much farther out.
        for (const auto& t : find("4"))
            fours += t.pixel == green && std::fabs(adRadiusAbout(t.x, t.y + 3) - 41.5) < 3.0 &&
                     std::fabs(std::fabs(adAngleBetween(adAngleAbout(t.x, t.y + 3), 0.0)) - 45.0) < 4.0;
        EXPECT_EQ(fours, c.outer ? 2 : 0) << c.feetPerMinute;
    }
}

TEST_F(CollinsADTest, TheTargetMarkFollowsThePanelsTarget) {
    linkPanel();
    panel.setVerticalSpeedCommand(2000.0);
    // The mark uses the target kept by updateTimers; without this call it would still stand at 0.
    display.updateTimers();
    fly(0.0, -7000.0);  // no pointer
    draw();
    int marks = 0;
    for (auto [x, y] : frame.lit()) {
        if (frame.pixel(x, y) != magenta) continue;
        ++marks;
        // 2000 ft/min is straight up, so the mark lies at y = 100 - 43 = 57.
        EXPECT_LE(std::hypot(x - 100.0, y - 57.0), 2.0) << "at radius 43 straight up: " << x << "," << y;
    }
    EXPECT_GT(marks, 0);
}

TEST_F(CollinsADTest, AnUnpoweredDisplayDrawsNothingAndColoursFollowTheBrightness) {
    fly(12345.0, 0.0);
    display.setActive(0);
    float step = 0.1f;
    // The display is polled after each setActive, before the draw that is checked.
    display.poll(step);
    draw();
    EXPECT_TRUE(frame.lit().empty());

    display.setActive(1);
    display.poll(step);
    display.setBrightness(0.5f);
    draw();
    const auto found = find("345");
    ASSERT_EQ(found.size(), 1u);
    // Half of 255 is 127.5, which is truncated to 127.
    EXPECT_EQ(found[0].pixel, adPixelOf(0, 127, 127));
}

TEST_F(CollinsADTest, ACloneKeepsTheSettingsAndTheLinks) {
    linkPanel();
    panel.setVerticalSpeedCommand(700.0);
    display.updateTimers();
    display.setBaro(30.12f);
    display.setBaroUnits(1);
    std::unique_ptr<CDependent> copyPart(display.clone());
    auto* copy = dynamic_cast<CCollinsAD*>(copyPart.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->classTag(), makeTag("cadd"));
    EXPECT_EQ(copy->baro(), 30.12f);
    EXPECT_EQ(copy->baroUnits(), 1);
    // The clone needs an owner and a connect of its own; the link description it took over then
    // leads it to the same panel.
    copy->setOwner(&vehicle);
    copy->connect();
    EXPECT_EQ(copy->autopilotPanel(), &panel);
    EXPECT_EQ(copy->verticalSpeed(), 700.0f);
}

}  // namespace
