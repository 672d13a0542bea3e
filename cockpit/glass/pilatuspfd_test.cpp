#include "cockpit/glass/pilatuspfd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cockpit/glass/testing/pfd_testing.h"
#include "engine/testing/draw_state.h"
#include "support/stringsb.h"

namespace {

class CProbedPilatusPFD : public CPilatusPFD {
public:
    void useFont(CBitFont* font) {
        for (int i = 0; i < 3; ++i) fonts_[i] = font;
    }
    void setDecisionHeightAlert(int on) { decisionHeightAlert_ = on; }
};

std::uint32_t pilatusPixelOf(int r, int g, int b) {
    CDrawSurface::setColor(r, g, b);
    return CDrawSurface::currentPixel();
}

// A display on a vehicle, drawn whole into a memory frame of 240 x 200.
class PilatusPFDTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.loaded); }
    void draw() {
        frame.bytes().assign(frame.bytes().size(), 0);
        pfd.surface.setViewport(0, 0, 240, 200, nullptr);
        pfd.draw();
    }
    // The rows of column x from top to bottom holding the colour.
    std::vector<int> rowsOf(std::uint32_t colour, int x, int top, int bottom) const {
        std::vector<int> rows;
        for (int y = top; y <= bottom; ++y)
            if (frame.pixel(x, y) == colour) rows.push_back(y);
        return rows;
    }

    ScopedDrawState state;
    MappedFrame frame{260, 220, 32};
    ScopedInklessFont font;  // also makes a fresh folder current
    CPfdTestVehicle vehicle;
    CProbedPilatusPFD pfd;
    bool ready = [this] {
        pfd.setOwner(&vehicle);
        pfd.setActive(1);
        pfd.useFont(&font.font);
        return true;
    }();
    const std::uint32_t sky = pilatusPixelOf(21, 89, 201);
    const std::uint32_t ground = pilatusPixelOf(173, 146, 72);
    const std::uint32_t white = pilatusPixelOf(255, 255, 255);
    const std::uint32_t black = pilatusPixelOf(0, 0, 0);
};

TEST_F(PilatusPFDTest, TheAttitudeFillsASquareAroundTheDisplaysCentre) {
    draw();
    EXPECT_EQ(pfd.sphereRadius(), 98.0f);
    EXPECT_EQ(pfd.sphereCentreX(), 120);
    EXPECT_EQ(pfd.sphereCentreY(), 100);
    const struct {
        int x, y;
        bool sky, ground;
    } cases[] = {
        {20, 60, true, false}, {220, 60, true, false}, {20, 140, false, true}, {220, 140, false, true},
        {19, 60, false, false}, {221, 140, false, false},
        // The corners are filled: no circle, no rim.
        {24, 4, true, false}, {216, 196, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame.pixel(c.x, c.y) == sky, c.sky) << c.x << "," << c.y;
        EXPECT_EQ(frame.pixel(c.x, c.y) == ground, c.ground) << c.x << "," << c.y;
    }
}

TEST_F(PilatusPFDTest, TenDegreesMoveTheHorizonLessThanTheLadderRungsStandFromIt) {
    vehicle.setAttitude(-10.0, 0.0);  // nose up
    draw();
    EXPECT_NEAR(pfd.pitchOffset(), -21.8f, 0.05f);
    EXPECT_NEAR(pfd.ladderUnit() * 2.0f, 39.2f, 0.01f);
    // Right of the aircraft symbol and inside the long rungs: the horizon's white run 21.8 px
    // under the centre, the 10 and 20 degree rungs above it and the 10 degree rung under it.
    const std::vector<int> whiteRows = rowsOf(white, 140, 30, 190);
    EXPECT_EQ(whiteRows, (std::vector<int>{43, 82, 120, 121, 122, 160}));
    EXPECT_EQ(frame.pixel(140, 118), sky);
    EXPECT_EQ(frame.pixel(140, 124), ground);
}

TEST_F(PilatusPFDTest, TheDecisionHeightAlertBlinksHalfASecondOnAndOff) {
    pfd.setDecisionHeightAlert(1);
    // The alert's black box right of the centre, over the sky.
    const struct {
        float step;
        bool shown;
    } steps[] = {{0.3f, false}, {0.3f, true}, {0.3f, true}, {0.3f, false}, {0.1f, false}, {0.25f, true}};
    for (const auto& s : steps) {
        float elapsed = s.step;
        pfd.poll(elapsed);
        draw();
        EXPECT_EQ(frame.pixel(137, 92) == black, s.shown) << pfd.halfSecondToggle();
    }
    pfd.setDecisionHeightAlert(0);
    draw();
    EXPECT_EQ(frame.pixel(137, 92), sky);
}

TEST_F(PilatusPFDTest, TheFastSlowIndicatorIsDrawnWhateverItsShownFlag) {
    // The flag starts at 0; the indicator's box stands at the attitude's left edge, its dots
    // 0.2R above and below the centre.
    draw();
    const int x0 = pfd.sphereCentreX() - 98, cy = pfd.sphereCentreY();
    EXPECT_EQ(frame.pixel(x0 + 5, cy + 1), white);
    EXPECT_EQ(frame.pixel(x0 + 2, cy + 19), white);
    EXPECT_EQ(frame.pixel(x0 + 2, cy - 19), white);
}

TEST_F(PilatusPFDTest, ItNamesItselfAndClonesAsThePilatusDisplay) {
    StringSB name;
    pfd.className(name);
    EXPECT_STREQ(name.text(), "CPilatusPFD");
    pfd.parentName(name);
    EXPECT_STREQ(name.text(), "CCollinsPFD");
    char tag[5];
    pfd.classSignature(tag);
    EXPECT_STREQ(tag, "ppfd");
    std::unique_ptr<CDependent> copy(pfd.clone());
    EXPECT_NE(dynamic_cast<CPilatusPFD*>(copy.get()), nullptr);
}

TEST_F(PilatusPFDTest, TheEfisPanelsInterfaceStepsTheDecisionHeightAndTheCollinsDisplayHasNone) {
    IPilatusPFD& panel = pfd;
    const std::int32_t start = pfd.decisionHeight();
    panel.decisionHeightUp();
    EXPECT_GT(pfd.decisionHeight(), start);
    panel.decisionHeightDown();
    EXPECT_EQ(pfd.decisionHeight(), start);
    CCollinsPFD collins;
    EXPECT_EQ(dynamic_cast<IPilatusPFD*>(static_cast<IGlassDisplay*>(&collins)), nullptr);
    EXPECT_NE(dynamic_cast<IPilatusPFD*>(static_cast<IGlassDisplay*>(&pfd)), nullptr);
}

}  // namespace
