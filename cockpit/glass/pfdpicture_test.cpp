#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cockpit/glass/collinspfd.h"
#include "cockpit/glass/testing/pfd_testing.h"
#include "engine/testing/draw_state.h"

namespace {

// Digit d of the test's digit font lights only its row d + 2, all eight columns: a lit row
// tells which digit was drawn where.
std::string rowPerDigitFont() {
    std::string raw(80 * 14, '\0');
    for (int d = 0; d < 10; ++d)
        for (int x = 0; x < 8; ++x) raw[static_cast<std::size_t>(d + 2) * 80 + d * 8 + x] = '\xff';
    return raw;
}

void writeDigitFont(const std::string& bytes) {
    std::filesystem::create_directories("art");
    std::ofstream("art/pfdfont.raw", std::ios::binary) << bytes;
}

std::uint32_t pfdPixelOf(int r, int g, int b) {
    CDrawSurface::setColor(r, g, b);
    return CDrawSurface::currentPixel();
}

// A display on a vehicle, drawn whole into a memory frame.
class PfdPictureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.loaded); }
    void drawAt(int size) {
        frame.bytes().assign(frame.bytes().size(), 0);
        pfd.surface.setViewport(0, 0, size, size, nullptr);
        pfd.draw();
    }
    void drawTwiceAt(int size) {
        drawAt(size);  // the tape's width comes from the frame before
        drawAt(size);
    }
    // Rows of column x between top and bottom holding the colour.
    std::set<int> rowsOf(std::uint32_t colour, int x, int top, int bottom) const {
        std::set<int> rows;
        for (int y = top; y <= bottom; ++y)
            if (frame.pixel(x, y) == colour) rows.insert(y);
        return rows;
    }

    ScopedDrawState state;
    MappedFrame frame{320, 320, 32};
    ScopedInklessFont font;  // also makes a fresh folder current
    CPfdTestVehicle vehicle;
    CProbedPFD pfd;
    bool ready = [this] {
        pfd.setOwner(&vehicle);
        pfd.setActive(1);  // powered: a poll keeps it on
        pfd.useFont(&font.font);
        return true;
    }();
};

TEST_F(PfdPictureTest, TheSphereRadiusLeavesThreeLinesOfTheSmallFont) {
    drawAt(200);
    EXPECT_EQ(pfd.sphereRadius(), 89.0f);
    drawAt(197);
    EXPECT_EQ(pfd.sphereRadius(), 88.0f);
}

TEST_F(PfdPictureTest, SkyOverGroundTurnsWithBankAndInversion) {
    const struct {
        const char* what;
        double pitch, bank;
        float brightness;
        bool groundAbove;
    } cases[] = {
        {"level", 0.0, 0.0, 1.0f, false},
        {"level, half bright", 0.0, 0.0, 0.5f, false},
        {"over the top, nose 170 deg up", -170.0, 0.0, 1.0f, true},
        {"over the top, nose 170 deg down", 170.0, 0.0, 1.0f, true},
        {"bank 180", 0.0, 180.0, 1.0f, true},
        {"bank 180, inverted by pitch", 180.0, 180.0, 1.0f, true},
    };
    for (const auto& c : cases) {
        vehicle.setAttitude(c.pitch, c.bank);
        pfd.setBrightness(c.brightness);
        drawTwiceAt(240);
        const float b = c.brightness;
        const std::uint32_t sky = pfdPixelOf(static_cast<int>(31 * b), static_cast<int>(116 * b),
                                             static_cast<int>(193 * b));
        const std::uint32_t ground = pfdPixelOf(static_cast<int>(158 * b), static_cast<int>(102 * b),
                                                static_cast<int>(84 * b));
        const int cx = pfd.sphereCentreX();
        const int cy = pfd.sphereCentreY();
        const int off = static_cast<int>(pfd.sphereRadius() * 0.8f);
        // Left of the ladder, well above and below the centre.
        EXPECT_EQ(frame.pixel(cx - off + 6, cy - off / 2), c.groundAbove ? ground : sky) << c.what;
        EXPECT_EQ(frame.pixel(cx - off + 6, cy + off / 2), c.groundAbove ? sky : ground) << c.what;
    }
}

TEST_F(PfdPictureTest, TheHorizonTiltsWithTheBank) {
    vehicle.setAttitude(0.0, 20.0);
    drawTwiceAt(240);
    const std::uint32_t sky = pfdPixelOf(31, 116, 193);
    const std::uint32_t ground = pfdPixelOf(158, 102, 84);
    const int cx = pfd.sphereCentreX();
    const int cy = pfd.sphereCentreY();
    // The horizon runs through the centre at 20 degrees: 70 px out it lies 25.5 px lower on
    // the right and higher on the left.
    EXPECT_EQ(frame.pixel(cx + 70, cy + 5), sky);
    EXPECT_EQ(frame.pixel(cx + 70, cy + 35), ground);
    EXPECT_EQ(frame.pixel(cx - 70, cy - 35), sky);
    EXPECT_EQ(frame.pixel(cx - 70, cy - 15), ground);
}

TEST_F(PfdPictureTest, TheAirspeedWindowShowsTensAndARollingUnitsDrum) {
    writeDigitFont(rowPerDigitFont());
    pfd.activate();
    vehicle.setIndicatedKnots(125.6);
    drawTwiceAt(200);
    ASSERT_GE(pfd.tapeWidth(), 34) << "the window fits the tape";
    const std::uint32_t green = pfdPixelOf(0, 192, 0);
    const int tapeHeight = 200 - 30;
    const int d = tapeHeight / 2;
    const int f = 20 + d - 11;  // window top, in frame rows
    const int t = 20 + d - 22;  // drum top
    EXPECT_EQ(rowsOf(green, 4, f + 1, f + 19), (std::set<int>{f + 3 + 1 + 2})) << "hundreds: 1";
    EXPECT_EQ(rowsOf(green, 12, f + 1, f + 19), (std::set<int>{f + 3 + 2 + 2})) << "tens: 2";
    // Drum: 5 sits 0.6 of a glyph (8 rows) below its whole-speed place t + 15; 6 a glyph above
    // it, 7 above that; 4 and 3 fall below the drum. Rows t and t + 42 are the outline.
    const int five = t + 15 + 8;
    EXPECT_EQ(rowsOf(green, 20, t - 2, t + 50),
              (std::set<int>{t, five - 28 + 9, five - 14 + 8, five + 7, t + 42}));
}

TEST_F(PfdPictureTest, AtAKnotAndAQuarterTheDrumShowsNothingBelowZero) {
    writeDigitFont(rowPerDigitFont());
    pfd.activate();
    vehicle.setIndicatedKnots(1.25);
    drawTwiceAt(200);
    const std::uint32_t green = pfdPixelOf(0, 192, 0);
    const int d = (200 - 30) / 2;
    const int f = 20 + d - 11;
    const int t = 20 + d - 22;
    EXPECT_TRUE(rowsOf(green, 12, f + 1, f + 19).empty()) << "no tens digit";
    const int one = t + 15 + 3;  // 1 beside the notch, a quarter glyph down
    // 3 two glyphs up is all but clipped: its lit row (top + 5) lies above the drum.
    EXPECT_EQ(rowsOf(green, 20, t - 2, t + 50), (std::set<int>{t, one - 14 + 4, one + 3, one + 14 + 2, t + 42}));
}

TEST_F(PfdPictureTest, TheLocalizerPointerHidesAtFullScaleOnlyWhenTheScaleIsWhole) {
    const std::uint32_t green = pfdPixelOf(0, 192, 0);
    const struct {
        int size;
        float deviation;
        bool drawn;
        int offset;
    } cases[] = {
        {197, 1.0f, false, -44},  // R 88: 2d = 44
        {197, -1.0f, false, 44},
        {200, 1.0f, true, -44},  // R 89: 2d = 44.5
        {200, -1.0f, true, 44},
        {200, 0.5f, true, -22},
    };
    for (const auto& c : cases) {
        pfd.showLocalizer(c.deviation, 1);
        drawTwiceAt(c.size);
        const int x = pfd.sphereCentreX() + c.offset;
        const int y = c.size - 10;
        int greenNear = 0;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -6; dx <= 6; ++dx) greenNear += frame.pixel(x + dx, y + dy) == green;
        EXPECT_EQ(greenNear > 0, c.drawn) << "size " << c.size << " deviation " << c.deviation;
        if (c.drawn) {
            EXPECT_EQ(frame.pixel(x - 1, y), green) << "the box glyph's left bar";
        }
    }
}

TEST_F(PfdPictureTest, TheDigitFontIsReadRowByRowAcrossTheTenDigits) {
    const struct {
        const char* what;
        std::string bytes;
        bool solid;
    } cases[] = {
        {"whole", rowPerDigitFont(), false},
        {"one byte short", rowPerDigitFont().substr(0, 80 * 14 - 1), true},
        {"missing", "", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all("art/pfdfont.raw");
        if (!c.bytes.empty()) writeDigitFont(c.bytes);
        CCollinsPFD fresh;
        fresh.activate();
        for (int digit = 0; digit < 10; ++digit) {
            const std::uint8_t* pixels = fresh.digitPixels(digit);
            ASSERT_NE(pixels, nullptr);
            int lit = 0, litOnItsRow = 0;
            for (int i = 0; i < CCollinsPFD::kDigitWidth * CCollinsPFD::kDigitHeight; ++i) {
                lit += pixels[i] == 255;
                litOnItsRow += pixels[i] == 255 && i / CCollinsPFD::kDigitWidth == digit + 2;
            }
            if (c.solid) {
                EXPECT_EQ(lit, 8 * 14) << c.what << " digit " << digit;
            } else {
                EXPECT_EQ(lit, 8) << c.what << " digit " << digit;
                EXPECT_EQ(litOnItsRow, 8) << c.what << " digit " << digit;
            }
        }
    }
}

TEST_F(PfdPictureTest, AnOffDisplayDrawsNothing) {
    pfd.setActive(0);
    float step = 0.1f;
    pfd.poll(step);
    drawAt(200);
    EXPECT_TRUE(frame.lit().empty());
}

TEST_F(PfdPictureTest, TheSpeedTargetBugIsYellowOnlyWhileItsValueIsBeingEdited) {
    vehicle.setIndicatedKnots(120.0);
    const std::uint32_t yellow = pfdPixelOf(255, 255, 0);
    const std::uint32_t blue = pfdPixelOf(31, 116, 193);
    const struct {
        const char* what;
        std::function<void()> act;
        std::uint32_t colour;
    } steps[] = {
        {"just set", [&] { pfd.setSpeedTarget(120.0f); }, yellow},
        {"ten seconds on", [&] { float s = 10.0f; pfd.poll(s); }, blue},
        {"a V-speed being edited", [&] { pfd.selectNextVSpeed(); }, blue},
        {"hidden", [&] { pfd.setSpeedTargetShown(0); }, 0u},
    };
    for (const auto& step : steps) {
        step.act();
        drawTwiceAt(200);
        // The target equals the airspeed: the bug's tip sits at the tape's middle row.
        const int tip = 20 + (200 - 30) / 2;
        EXPECT_EQ(frame.pixel(pfd.tapeWidth() + 1, tip), step.colour) << step.what;
    }
}

}  // namespace

// What a display keeps between frames (the sphere's rows, the shapes' runs) follows its size,
// place and brightness: drawn after another size elsewhere at another brightness, it draws what
// a fresh display draws.
TEST_F(PfdPictureTest, AfterAChangeOfSizePlaceAndBrightnessTheDisplayDrawsAsAFreshOne) {
    vehicle.setAttitude(-3.0, 12.0);
    vehicle.setIndicatedKnots(131.0);
    const auto picture = [&](CProbedPFD& display, int x, int y, int size, float brightness) {
        display.setBrightness(brightness);
        for (int pass = 0; pass < 2; ++pass) {  // the tape's width comes from the frame before
            frame.bytes().assign(frame.bytes().size(), 0);
            display.surface.setViewport(x, y, size, size, nullptr);
            display.draw();
        }
        return std::vector<std::uint8_t>(frame.bytes().begin(), frame.bytes().end());
    };
    picture(pfd, 0, 0, 300, 1.0f);
    const auto redrawn = picture(pfd, 30, 50, 230, 0.6f);
    CProbedPFD fresh;
    fresh.setOwner(&vehicle);
    fresh.setActive(1);
    fresh.useFont(&font.font);
    EXPECT_EQ(redrawn, picture(fresh, 30, 50, 230, 0.6f));
}
