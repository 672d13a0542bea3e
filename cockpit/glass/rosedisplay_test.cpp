/*
 * Checks the rose's geometry by drawing single parts into a frame and reading pixels back. The
 * fixture fixes the surface size, centre and radius, so expected positions can be worked out by
 * hand. The tests call drawPointer and drawIndexMarks directly, which skips drawPicture's
 * visibility tests and colours, so each sets a current colour first.
 */
#include "cockpit/glass/rosedisplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "cockpit/glass/testing/rose_world.h"

namespace {

class CRoseUnderTest : public CHawkerCompassRoseDisplay {
public:
    CRoseUnderTest() : CHawkerCompassRoseDisplay(makeTag("hcrd")) {}
};

// A 360-pixel square (bars 5 pixels wide, dots of half-diagonal 10), rose radius 100 around
// (180, 180): the course pointer's bar is 90 long at its ends, its centre section +-45.
class RoseDisplayTest : public RoseDisplayWorld<CRoseUnderTest> {
protected:
    RoseDisplayTest() {
        connect(360, "");
        display.roseRadius = 100.0f;
        display.roseX = display.roseY = 180.0f;
        // The blink phase is static and outlives the display, so it is reset here and in the
        // destructor to keep one test's phase from reaching another.
        CGlassSurface::setBlinkPhase(0.0f);
    }
    ~RoseDisplayTest() override { CGlassSurface::setBlinkPhase(0.0f); }
    // Clears the frame first because the callers loop, and a bar left from the previous case would
    // satisfy or spoil the next one.
    void drawCoursePointer(float deviation) {
        clearFrame();
        display.courseDeviation = deviation;
        CDrawSurface::setColor(0, 255, 0);
        display.drawPointer(0.0f, 0, 1);
    }
};

TEST_F(RoseDisplayTest, TheDeviationBarMovesSixTenthsOfTheRadiusAtFullScaleAndNoFurther) {
    const struct {
        float deviation;
        int offset;  // pixels left of the centre
    } cases[] = {{0.0f, 0}, {0.5f, 30}, {1.0f, 60}, {2.5f, 60}, {-2.5f, -60}};
    for (const auto& c : cases) {
        drawCoursePointer(c.deviation);
        const int x = 180 - c.offset;
        // Rows 150 and 210 are 30 pixels from the centre: within the bar's 45, and clear of the
        // dots, which reach 10. The columns 8 away lie beyond the bar's half width.
        EXPECT_NE(frame.pixel(x, 210), 0u) << c.deviation;
        EXPECT_NE(frame.pixel(x, 150), 0u) << c.deviation;
        EXPECT_EQ(frame.pixel(x + 8, 210), 0u) << c.deviation;
        EXPECT_EQ(frame.pixel(x - 8, 210), 0u) << c.deviation;
    }
}

TEST_F(RoseDisplayTest, AFlaggedBarShowsInYellowOnlyInTheBlinksShownPart) {
    display.pointer2.flagged = 1;
    const std::uint32_t yellow = pixelOf(255, 255, 0);
    const struct {
        float phase;
        bool shown;
    } cases[] = {{0.2f, false}, {0.3f, false}, {0.5f, true}, {0.95f, true}};
    for (const auto& c : cases) {
        CGlassSurface::setBlinkPhase(c.phase);
        drawCoursePointer(0.0f);
        EXPECT_EQ(frame.pixel(180, 210), c.shown ? yellow : 0u) << c.phase;
        // Row 250 is 70 below the centre, on the tail that runs from 45 to 90, which does not
        // blink.
        EXPECT_NE(frame.pixel(180, 250), 0u) << "the pointer's tail stays, phase " << c.phase;
    }
}

TEST_F(RoseDisplayTest, ABearingIsDrawnRelativeToTheMagneticHeading) {
    // The arrow's apex sits at radius 91 on the bearing side; heading and variation turn it.
    const struct {
        double heading, variation;
        float bearingDegrees;
        int apexX, apexY;
    } cases[] = {
        {0.0, 0.0, 0.0f, 180, 89},   // straight up
        {0.0, 0.0, 90.0f, 271, 180},  // right
        {90.0, 0.0, 90.0f, 180, 89},  // flying at it: up
        {100.0, 10.0, 90.0f, 180, 89},
    };
    for (const auto& c : cases) {
        headTo(c.heading);
        vehicle.setMagneticVariation(c.variation);
        clearFrame();
        CDrawSurface::setColor(255, 255, 255);
        // Body style 4 draws no body, so the lit pixels belong to the arrow alone. In the last
        // case 100 - 10 gives magnetic heading 90, equal to the bearing, so the apex is at 180 -
        // 91 = 89.
        display.drawPointer(c.bearingDegrees * 3.1415926535898f / 180.0f, 0, 4);
        EXPECT_TRUE(litNear(c.apexX, c.apexY)) << c.heading << " " << c.bearingDegrees;
        EXPECT_FALSE(litNear(360 - c.apexX, 360 - c.apexY)) << "no head on the far side";
    }
}

TEST_F(RoseDisplayTest, IndexMarksStayFixedOnTheRing) {
    headTo(135.0);
    CDrawSurface::setColor(255, 255, 255);
    display.drawIndexMarks();
    EXPECT_TRUE(litNear(180, 79)) << "the top triangle's apex on radius 101";
    EXPECT_EQ(frame.pixel(180, 85), 0u) << "pointing in, nothing inside the ring";
    // The mark is a tenth of the radius long, so it covers 280 to 290 inclusive and column 291
    // stays dark.
    for (int x = 280; x <= 290; ++x) EXPECT_NE(frame.pixel(x, 180), 0u) << "the right mark, column " << x;
    EXPECT_EQ(frame.pixel(291, 180), 0u);
    EXPECT_TRUE(litNear(75, 180)) << "the left mark";
}

TEST_F(RoseDisplayTest, ACopyKeepsTheRoseAndPointers) {
    // These values differ from the defaults, so a field missing from operator= would show up in
    // the clone.
    display.pointer2.visible = 1;
    display.pointer1.headStyle = 5;
    display.courseDeviation = 0.25f;
    std::unique_ptr<CDependent> cloned(display.clone());
    auto* rose = dynamic_cast<CHawkerCompassRoseDisplay*>(cloned.get());
    ASSERT_NE(rose, nullptr);
    EXPECT_EQ(rose->pointer2.visible, 1);
    EXPECT_EQ(rose->pointer1.headStyle, 5);
    EXPECT_EQ(rose->courseDeviation, 0.25f);
    EXPECT_EQ(rose->roseRadius, 100.0f);
}

}  // namespace
