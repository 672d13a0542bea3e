/*
 * Checks the shared glass surface against a clock the tests set and a frame held in memory. The
 * timing tests move elapsedMs and read back the blink phase or fade level; the drawing tests look
 * for lit pixels at positions worked out from the geometry. Blink phase, current colour and
 * inFrame outlive a single test, so fixtures and scope objects put them back. Many expected pixels
 * depend on coordinates being truncated, not rounded, so a change of rounding in the drawing code
 * shows up here.
 */
#include "cockpit/glass/glasssurface.h"

#include <gtest/gtest.h>

#include "cockpit/framework/testing/cockpit_world.h"
#include "core/base/testing/framestep_testing.h"
#include "core/navdb/navaid.h"
#include "core/sim/frameclock.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/surface_font.h"

namespace {

// The phase belongs to the whole program, not to one surface, so it is set to 0 before and after
// each test; otherwise the result would depend on the order of the tests.
class GlassBlinkTest : public ::testing::Test {
protected:
    GlassBlinkTest() { CGlassSurface::setBlinkPhase(0.0f); }
    ~GlassBlinkTest() override { CGlassSurface::setBlinkPhase(0.0f); }
    void tick(int ms) { world.world().elapsedMs += ms; }

    ScopedCockpitWorld world;
    // 6553 / 65536 is 0.09999, so three steps stay below the 0.3 threshold and ten stay below 1.0.
    // A step slightly over 0.1 would move both changes one frame earlier.
    ScopedFrameStep step{6553};  // just under 0.1 s
};

TEST_F(GlassBlinkTest, ThePhaseMovesOncePerClockTickHoweverManyDisplaysUpdate) {
    CGlassSurface pfd, nd, mnd;
    // Nine updates over three frames must add three steps. If each display counted for itself, the
    // first frame alone would reach 0.3.
    for (int frame = 1; frame <= 3; ++frame) {
        tick(100);
        for (CGlassSurface* s : {&pfd, &nd, &mnd}) s->updateTimers();
        EXPECT_NEAR(CGlassSurface::blinkPhase(), 0.1f * frame, 1e-4f) << "frame " << frame;
    }
    pfd.updateTimers();
    EXPECT_NEAR(CGlassSurface::blinkPhase(), 0.3f, 1e-4f) << "an unchanged clock moves nothing";
}

TEST_F(GlassBlinkTest, ThePhaseShowsAboveThreeTenthsAndRestartsAfterOneSecond) {
    CGlassSurface glass;
    // Frame counts are totals, and the loop below carries on from the previous case. After ten
    // frames the phase is 0.9999 and still shown; the eleventh takes it past 1.0 and back to 0.
    const struct {
        int frames;
        float phase;
        bool shown;
    } cases[] = {{3, 0.3f, false}, {4, 0.4f, true}, {10, 1.0f, true}, {11, 0.0f, false}, {12, 0.1f, false}};
    int done = 0;
    for (const auto& c : cases) {
        for (; done < c.frames; ++done) {
            tick(100);
            glass.updateTimers();
        }
        EXPECT_NEAR(CGlassSurface::blinkPhase(), c.phase, 1e-4f) << c.frames << " frames";
        EXPECT_EQ(CGlassSurface::blinkShown(), c.shown) << c.frames << " frames";
    }
}

TEST_F(GlassBlinkTest, DrawingRunsTheTimersOnlyWhileTheSituationIsNotRunning) {
    ScopedDrawState state;
    MappedFrame frame(64, 64, 32);
    CGlassSurface glass;
    // inFrame is a global. The EXPECT checks do not leave the test on failure, so the line that
    // restores it is reached.
    const std::int32_t savedInFrame = inFrame;
    for (const bool paused : {true, false}) {
        CGlassSurface::setBlinkPhase(0.0f);
        inFrame = 1;
        world.world().setPaused(paused);
        // The same surface serves both rounds, so the clock must move in each. A phase of 0 in the
        // second round then comes from the running situation and not from an unchanged clock.
        tick(100);
        glass.draw();
        EXPECT_NEAR(CGlassSurface::blinkPhase(), paused ? 0.1f : 0.0f, 1e-4f) << "paused " << paused;
    }
    inFrame = savedInFrame;
}

TEST(GlassSurface, DrawKeepsTheViewportButCutsItToTheClipWindow) {
    ScopedDrawState state;
    MappedFrame frame(200, 200, 32);
    CGlassSurface glass;
    // Columns 50 to 149 and rows 60 to 139. The window below ends at column 119 and row 199, so
    // only the right edge is cut and the bottom stays at 139.
    glass.surface.setViewport(50, 60, 100, 80, nullptr);
    {
        // The scope ends before the checks: the cut edges are stored in the surface and outlast
        // the window they came from.
        const CClipWindowScope panel(0, 0, 119, 199);
        glass.draw();
    }
    EXPECT_EQ(glass.surface.originX, 50);
    EXPECT_EQ(glass.surface.originY, 60);
    EXPECT_EQ(glass.surface.width, 100);
    EXPECT_EQ(glass.surface.clipRight, 119);
    EXPECT_EQ(glass.surface.clipBottom, 139);
    CDrawSurface::setColor(255, 255, 255);
    // Coordinates are relative to the viewport: row 10 is frame row 70, and columns 0 to 99 are
    // frame columns 50 to 149, of which 120 onwards must stay dark.
    glass.surface.hLine(0, 10, 99);
    EXPECT_NE(frame.pixel(119, 70), 0u);
    EXPECT_EQ(frame.pixel(120, 70), 0u) << "nothing beyond the panel area";
}

TEST(GlassSurface, DimmedColoursScaleByTheBrightnessAndTruncate) {
    ScopedDrawState state;
    MappedFrame frame(8, 8, 32);
    CGlassSurface glass;
    glass.setBrightness(0.5f);
    glass.useDimmedRed();
    // The current colour is shared by all surfaces, so the pixel value is saved before the next
    // call replaces it.
    const std::uint32_t red = CDrawSurface::currentPixel();
    glass.useDimmedGreen();
    const std::uint32_t green = CDrawSurface::currentPixel();
    // 255 x 0.5 is 127.5 and becomes 127. Comparing finished pixel values keeps the test free of
    // the frame's pixel layout.
    CDrawSurface::setColor(127, 0, 0);
    EXPECT_EQ(red, CDrawSurface::currentPixel());
    CDrawSurface::setColor(0, 96, 0);
    EXPECT_EQ(green, CDrawSurface::currentPixel());
}

// Rose of radius 60 around (100, 100) with its labels outside, so the ring's inside holds only
// the ticks.
class CompassRoseTest : public ::testing::Test {
protected:
    // The circle is left out so that pixels at radius 60 are dark unless a test asks for it.
    void draw(float rotation) {
        CDrawSurface::setColor(255, 255, 255);
        glass.drawCompassRose(100, 100, 60, rotation, true, false);
    }
    ScopedDrawState state;
    MappedFrame frame{200, 200, 32};
    CGlassSurface glass;
};

TEST_F(CompassRoseTest, MajorTicksAreATwelfthOfTheRadiusAndMinorTicksHalfThat) {
    // 60 / 12 gives a length of 5, so north runs from row 100 - 59 = 41 to row 100 - 54 = 46.
    draw(0.0f);
    // North points up: the tick runs from radius 59 in to 54.
    for (int y = 41; y <= 46; ++y) EXPECT_NE(frame.pixel(100, y), 0u) << "north tick row " << y;
    EXPECT_EQ(frame.pixel(100, 47), 0u);
    // East (the ninth tick) points right; 1.57 leaves it a hair short of the axis, so its
    // truncated ends fall one column in.
    for (int x = 153; x <= 158; ++x) EXPECT_NE(frame.pixel(x, 100), 0u) << "east tick column " << x;
    EXPECT_EQ(frame.pixel(152, 100), 0u);
    EXPECT_EQ(frame.pixel(159, 100), 0u);
}

TEST_F(CompassRoseTest, AMinorTickTurnedUpRunsHalfAMajorTick) {
    draw(5.0f);  // the first minor tick now points up
    // Half of 5 is 2.5: from radius 59 to 56.5 the rows are 41 to 43.5, and the last truncates to
    // 43.
    for (int y = 41; y <= 43; ++y) EXPECT_NE(frame.pixel(100, y), 0u) << "row " << y;
    EXPECT_EQ(frame.pixel(100, 44), 0u) << "radius 56.5 ends the minor tick";
}

TEST_F(CompassRoseTest, RotationTurnsNorthClockwiseAndTheCircleIsDrawnOnRequest) {
    // At radius 59 a turn of 2 degrees moves the end about 2.1 columns, so it lands in column 102.
    // The opposite turn gives 97.99, which truncates to 97.
    draw(2.0f);
    EXPECT_NE(frame.pixel(102, 41), 0u) << "north's outer end leans right";
    EXPECT_EQ(frame.pixel(100, 41), 0u);
    // The first rose is wiped so that its ticks cannot satisfy the checks on the second.
    frame.bytes().assign(frame.bytes().size(), 0);
    draw(-2.0f);
    EXPECT_NE(frame.pixel(97, 41), 0u) << "and left the other way";
    EXPECT_EQ(frame.pixel(160, 100), 0u) << "no circle unless asked";
    CDrawSurface::setColor(255, 255, 255);
    // No wipe is needed before this one: the ticks stop at radius 59, so only the circle can light
    // column 160.
    glass.drawCompassRose(100, 100, 60, 0.0f, true, true);
    EXPECT_NE(frame.pixel(160, 100), 0u) << "the circle at the radius";
}

// The pixels of a font whose only glyphs are 'E' to 'N', each a solid 3 x 5 block: of the
// rose's labels only "N" and "E" leave ink.
std::string northEastFontPixels() {
    // Each row holds ten glyph cells of three bytes and a separator, 40 bytes in all. One row
    // above, five glyph lines and one row below make seven, matching the 40 and 7 given to
    // ScopedSurfaceFont.
    std::string raw;
    const auto row = [&raw](char top) {
        for (int glyph = 0; glyph < 10; ++glyph) raw += std::string(3, top) + '\xff';
    };
    row('\x02');
    for (int line = 0; line < 5; ++line) row('\x64');
    raw += std::string(40, '\x02');
    return raw;
}

TEST_F(CompassRoseTest, NorthsLabelSitsAboveTheCentreAndEastsToTheRight) {
    ScopedSurfaceFont labels("nefont", northEastFontPixels(), 40, 7, 'E', 'N', 0);
    ASSERT_TRUE(labels.loaded);
    draw(0.0f);
    // The limits start inside out. If no label is drawn, left stays above right and the ASSERT_LE
    // checks below fail instead of averaging meaningless values.
    int aboveLeft = 200, aboveRight = -1, rightTop = 200, rightBottom = -1, elsewhere = 0;
    for (auto [x, y] : frame.lit()) {
        const int dx = x - 100, dy = y - 100;
        if (dx * dx + dy * dy <= 61 * 61) continue;  // the ticks, their ends truncated outward on the left
        if (dy < -60) {
            aboveLeft = std::min(aboveLeft, x), aboveRight = std::max(aboveRight, x);
        } else if (dx > 60) {
            rightTop = std::min(rightTop, y), rightBottom = std::max(rightBottom, y);
        } else {
            ++elsewhere;
        }
    }
    ASSERT_LE(aboveLeft, aboveRight) << "a label above the ring";
    // The label's extent is averaged, so the check is on where its middle falls and not on how
    // wide the glyph is.
    EXPECT_EQ((aboveLeft + aboveRight) / 2, 100);
    ASSERT_LE(rightTop, rightBottom) << "a label right of the ring";
    EXPECT_EQ((rightTop + rightBottom) / 2, 100);
    EXPECT_EQ(elsewhere, 0);
}

// In the diagonal case, width 5 gives an offset of 2 across the line, or 1.41 on each axis. The
// far corners 8.59 and 11.41 truncate to 8 and 11, while -1.41 becomes -1, since truncation goes
// towards zero.
TEST(GlassSurface, ThickLineCornersStandOffTheSegmentByHalfTheWidth) {
    const struct {
        int x1, y1, x2, y2, width;
        std::int32_t corners[8];
    } cases[] = {
        {3, 4, 20, 9, 1, {3, 4, 3, 4, 20, 9, 20, 9}},      // width 1: a quad of no width
        {0, 0, 10, 5, 7, {1, -2, -1, 2, 8, 7, 11, 2}},      // half the width to each side
        {0, 0, 10, 10, 5, {1, -1, -1, 1, 8, 11, 11, 8}},   // diagonal, truncated toward zero
    };
    for (const auto& c : cases) {
        std::int32_t out[8];
        CGlassSurface::makeThickLine(c.x1, c.y1, c.x2, c.y2, c.width, out);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(out[i], c.corners[i]) << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2
                                            << ") width " << c.width << " word " << i;
    }
}

TEST(GlassSurface, GlyphsDrawTheirShapesAroundTheReferencePoint) {
    ScopedDrawState state;
    MappedFrame frame(40, 40, 32);
    CGlassSurface glass;
    CDrawSurface::setColor(255, 255, 255);
    using Draw = void (*)(CGlassSurface&, int, int);
    // Lambdas without captures convert to the plain function pointer, which lets glyphs that take
    // a surface and glyphs that use their own share one table.
    const struct {
        const char* name;
        Draw draw;
        int left, top, right, bottom;  // ink box about the reference point (20, 20)
        bool centreLit, mirrorsLeftRight, mirrorsUpDown;
    } cases[] = {
        {"dot", [](CGlassSurface& g, int x, int y) { CGlassSurface::drawDotGlyph(x, y, g.surface); }, -4, -4, 4, 4,
         true, true, true},
        {"left triangle",
         [](CGlassSurface& g, int x, int y) { CGlassSurface::drawLeftTriangleGlyph(x, y, g.surface); }, -5, -4, 3, 4,
         false, false, true},
        {"left tag", [](CGlassSurface& g, int x, int y) { CGlassSurface::drawLeftTagGlyph(x, y, g.surface); }, -4,
         -4, 3, 4, false, false, true},
        {"trapezoid", [](CGlassSurface& g, int x, int y) { g.drawTrapezoidGlyph(x, y); }, -6, -3, 6, 3, false, true,
         false},
        {"box", [](CGlassSurface& g, int x, int y) { g.drawBoxGlyph(x, y); }, -4, -4, 4, 4, false, true, true},
        {"up triangle", [](CGlassSurface& g, int x, int y) { g.drawUpTriangleGlyph(x, y); }, -5, -4, 5, 4, false,
         true, false},
    };
    for (const auto& c : cases) {
        // Each glyph needs an empty frame, or ink from the one before would widen its box and
        // break the symmetry checks.
        frame.bytes().assign(frame.bytes().size(), 0);
        c.draw(glass, 20, 20);
        // Starting values beyond the possible ink: a glyph that draws nothing keeps them and fails
        // all four box checks.
        int left = 40, top = 40, right = -1, bottom = -1;
        for (auto [x, y] : frame.lit()) {
            left = std::min(left, x - 20), right = std::max(right, x - 20);
            top = std::min(top, y - 20), bottom = std::max(bottom, y - 20);
            if (c.mirrorsLeftRight) {
                // Mirroring about column 20 takes x to 40 - x, so a pixel at 14 needs a partner at
                // 26. Testing each lit pixel covers both halves.
                EXPECT_NE(frame.pixel(40 - x, y), 0u) << c.name << " at " << x << "," << y;
            }
            if (c.mirrorsUpDown) {
                EXPECT_NE(frame.pixel(x, 40 - y), 0u) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(top, c.top) << c.name;
        EXPECT_EQ(right, c.right) << c.name;
        EXPECT_EQ(bottom, c.bottom) << c.name;
        EXPECT_EQ(frame.pixel(20, 20) != 0u, c.centreLit) << c.name;
    }
}

TEST(GlassSurface, ANavaidsHeadingIsItsMagneticVariation) {
    auto* vor = new CNavaid;  // counted: release deletes it
    vor->magneticVariation = -12.5f;
    EXPECT_EQ(glassHeadingOf(*vor), -12.5f);
    vor->release();
}

class ColorFadeTest : public ::testing::Test {
protected:
    // Sets the clock to an absolute time, forwards or backwards, which works because a fade stores
    // only its start and adds nothing up between calls.
    void at(int ms) { world.world().elapsedMs = ms; }
    ScopedCockpitWorld world;
};

TEST_F(ColorFadeTest, FadesInOverTheDurationThenOutAgain) {
    SColorFade fade;
    fade.setColor(200, 100, 51);
    fade.setDuration(2.0f);
    at(5000);
    fade.fadeIn();
    // The fade starts at 5000 ms and lasts 2 s: 6000 is halfway, 7000 is full, and 9000 shows that
    // the level stays at 1.
    const struct {
        int ms;
        float level;
    } in[] = {{5000, 0.0f}, {6000, 0.5f}, {7000, 1.0f}, {9000, 1.0f}};
    for (const auto& c : in) {
        at(c.ms);
        EXPECT_NEAR(fade.level(), c.level, 1e-6f) << "in, at " << c.ms;
    }
    // Back to the halfway point, where 200 x 0.5 is exactly 100 and 51 x 0.5 has a fraction to
    // lose.
    at(6000);
    EXPECT_EQ(fade.red(), 100);
    EXPECT_EQ(fade.blue(), 25) << "25.5 truncates";
    at(10000);
    // The colour was at full level by now, so the fade out begins from 1 at this new start time.
    fade.fadeOut();
    const struct {
        int ms;
        float level;
    } out[] = {{10000, 1.0f}, {11000, 0.5f}, {12000, 0.0f}, {15000, 0.0f}};
    for (const auto& c : out) {
        at(c.ms);
        EXPECT_NEAR(fade.level(), c.level, 1e-6f) << "out, at " << c.ms;
    }
}

TEST_F(ColorFadeTest, ARepeatedFadeKeepsItsStartAndNoDurationGivesNothing) {
    SColorFade fade;
    fade.setColor(255, 255, 255);
    fade.setDuration(2.0f);
    at(1000);
    fade.fadeIn();
    at(2000);
    // Had this call restarted the fade, the level at 2000 ms would be 0 instead of 1000 ms / 2 s =
    // 0.5.
    fade.fadeIn();
    EXPECT_NEAR(fade.level(), 0.5f, 1e-6f) << "the second fade in does not restart";
    // The fade is halfway here, so a level of 0 must come from the missing duration and not from
    // the elapsed time.
    fade.setDuration(0.0f);
    EXPECT_EQ(fade.level(), 0.0f);
    fade.clear();
    EXPECT_EQ(fade.state, -1);
    EXPECT_EQ(fade.red(), 0);
}

}  // namespace
