/*
 * Checks the lat/lon canvas by projecting known arc-second positions and by drawing shapes into
 * its buffer and reading single pixels back. Many cases use a picture of 1296 by 648 pixels over
 * the whole world, so a pixel is 1,000 arc-seconds and expected values can be worked out by hand.
 * Shapes are either measured with placedRect, which needs no drawing, or added with addObject and
 * drawn by repaint before pixelAt can see them. Other tests go through a template, a screen frame
 * or a parent container to cover creation, display and mouse notices.
 */
#include "ui/toolkit/latloncanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/base/stream.h"
#include "engine/drawsurface.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/template_text.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

SPosition llAt(double latitude, double longitude) {
    SPosition p;
    p.latitude = latitude;
    p.longitude = longitude;
    return p;
}

// One view box and picture size, one position, and the pixel that position should land on, given
// as the exact product.
struct SProjectionCase {
    const char* what;
    double north, west, south, east;
    int width, height;
    double latitude, longitude;
    double expectedX, expectedY;  // before truncation
};

TEST(LatLonCanvasTest, ProjectsLinearlyFromTheNorthWestCornerAcrossLongitudeZero) {
    const double wrapSx = 120.0 / 12000.0;
    const SProjectionCase cases[] = {
        {"whole world", 180000, 0, -180000, 1296000 - 1, 1296, 360, 0, 648000, 648, 180},
        {"east of zero on a map across it", 10000, 1290000, -10000, 6000, 120, 20, 0, 100, 6100 * wrapSx, 10},
        {"west of zero on a map across it", 10000, 1290000, -10000, 6000, 120, 20, 5000, 1295000,
         (1295000 + 6000) * wrapSx, 5},
    };
    // Across zero the offset is 6000: longitude 100 lands at 6100 * 0.01 = 61, while 1295000 lands
    // at 13010, one world (12960 pixels) right of column 50. The projection is expected to leave
    // it there.
    for (const SProjectionCase& c : cases) {
        CUILatLonCanvas canvas(nullptr);
        canvas.resizeImage(c.width, c.height);
        canvas.setViewBox(llAt(c.north, c.west), llAt(c.south, c.east));
        std::int32_t x = 0, y = 0;
        canvas.positionToPixel(llAt(c.latitude, c.longitude), x, y);
        EXPECT_EQ(x, static_cast<std::int32_t>(c.expectedX)) << c.what;
        EXPECT_EQ(y, static_cast<std::int32_t>(c.expectedY)) << c.what;
        // Back within one pixel's worth of arc-seconds, longitude brought into 0 .. 360 degrees.
        const SPosition back = canvas.pixelToPosition(x, y);
        const double lonPerPixel = canvas.longitudeSpan() / c.width;
        const double latPerPixel = (c.north - c.south) / c.height;
        EXPECT_NEAR(back.latitude, c.latitude, latPerPixel) << c.what;
        // The signed difference the short way round: adding a world and a half keeps fmod's input
        // positive, and taking half a world off centres the result on 0. A difference of 1295900
        // comes out as -100.
        const double d = std::fmod(back.longitude - c.longitude + 1296000.0 * 1.5, 1296000.0) - 648000.0;
        EXPECT_LE(std::fabs(d), lonPerPixel) << c.what;
        EXPECT_GE(back.longitude.value, 0.0) << c.what;
        EXPECT_LT(back.longitude.value, 1296000.0) << c.what;
    }
}

TEST(LatLonCanvasTest, ABoxAcrossLongitudeZeroIsDrawnInOnePieceAndAgainAtTheEastEdge) {
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(1296, 648);  // 1,000 arc-seconds a pixel, west edge at longitude 0
    // Equal west and east longitudes mean the whole world, not an empty view.
    canvas.setViewBox(llAt(324000, 0), llAt(-324000, 0));
    auto* box = new CUILatLonBox(llAt(10000, 1290000), llAt(0, 3600));
    // Colours list transparency first, then red, green and blue; a transparency of 0 is opaque.
    box->fill = {0, 0xFFFF, 0, 0};
    box->outline = box->fill;
    canvas.addObject(box);
    SUIRect rect, extent;
    ASSERT_TRUE(box->placedRect(canvas, rect, extent));
    // Rectangles list top, left, bottom, right: (324000 - 10000) / 1000 = 314, then -6000 / 1000 =
    // -6, then 324, and 3.6 cut to 3.
    EXPECT_EQ(rect, (SUIRect{314, -6, 324, 3}));
    EXPECT_EQ(extent, (SUIRect{0, 0, 648, 1296}));
    canvas.repaint(true);
    const std::uint16_t red = 0x7C00;
    EXPECT_EQ(canvas.pixelAt(0, 318), red);
    EXPECT_EQ(canvas.pixelAt(2, 318), red);
    // -6 + 1296 = 1290 is where the copy begins, so column 1289 below must stay dark.
    EXPECT_EQ(canvas.pixelAt(1290, 318), red) << "repeated one world to the right";
    EXPECT_EQ(canvas.pixelAt(1295, 318), red);
    EXPECT_EQ(canvas.pixelAt(648, 318), 0) << "not a box round the whole world";
    EXPECT_EQ(canvas.pixelAt(3, 318), red) << "the frame holds the right edge";
    EXPECT_EQ(canvas.pixelAt(4, 318), 0);
    EXPECT_EQ(canvas.pixelAt(1289, 318), 0);
    // Column 1293 is -3 in the first copy, so hit testing has to follow the repeats too.
    EXPECT_EQ(canvas.objects().hitTestMembers(canvas, 1293, 320), box);
    EXPECT_EQ(canvas.objects().hitTestMembers(canvas, 600, 320), nullptr);
}

TEST(LatLonCanvasTest, MeridiansRunStraightDownAndParallelsStraightAcross) {
    // 1,000 arc-seconds a pixel on a world-wide picture, its west edge at 0 or at 180 degrees.
    struct SLineCase {
        const char* what;
        double viewWest;
        double latitude1, longitude1, latitude2, longitude2;
        bool meridian;
        std::int32_t at;  // its column, or its row
    };
    // With the west edge at 180 degrees the offset is 648000. Longitude 72000 gives column 720;
    // 1224000 gives 1872, and its copy one world left, at 576, is the one in view. Rows count down
    // from latitude 324000, so 36000 is row 288 and -72000 is row 396.
    const SLineCase cases[] = {
        {"meridian, west edge at 0", 0, 324000, 72000, -324000, 72000, true, 72},
        {"prime meridian, west edge at 0", 0, 324000, 0, -324000, 0, true, 0},
        {"meridian, west edge at 180", 648000, 324000, 72000, -324000, 72000, true, 720},
        {"meridian east of the middle, west edge at 180", 648000, 324000, 1224000, -324000, 1224000, true, 576},
        {"parallel, west edge at 0", 0, 36000, 0, 36000, 1296000, false, 288},
        {"parallel, west edge at 180", 648000, -72000, 0, -72000, 1296000, false, 396},
    };
    for (const SLineCase& c : cases) {
        CUILatLonCanvas canvas(nullptr);
        canvas.resizeImage(1296, 648);
        canvas.setViewBox(llAt(324000, c.viewWest), llAt(-324000, c.viewWest));
        // A parallel's ends, 0 and 1296000, must stay different longitudes here: with equal values
        // CUILatLonLine::getRect would give a single column, as it does for a meridian.
        auto* line = new CUILatLonLine(llAt(c.latitude1, c.longitude1), llAt(c.latitude2, c.longitude2));
        line->colour = {0, 0xFFFF, 0xFFFF, 0xFFFF};
        canvas.addObject(line);
        canvas.repaint(true);
        int lit = 0;
        for (std::int32_t i = 0; i < (c.meridian ? 648 : 1296); ++i) {
            const std::uint16_t p = c.meridian ? canvas.pixelAt(c.at, i) : canvas.pixelAt(i, c.at);
            lit += p == 0x7FFF;
        }
        // The far end, clipped onto the picture's last row or column, is left out as every
        // line's end point is.
        EXPECT_EQ(lit, c.meridian ? 647 : 1295) << c.what << ": the whole line lies on its column or row";
        int elsewhere = 0;
        for (std::int32_t y = 0; y < 648; ++y)
            for (std::int32_t x = 0; x < 1296; ++x)
                elsewhere += (c.meridian ? x != c.at : y != c.at) && canvas.pixelAt(x, y) != 0;
        EXPECT_EQ(elsewhere, 0) << c.what << ": nothing drawn off it";
    }
}

TEST(LatLonCanvasTest, ASegmentGivenWestEndFirstAcrossLongitudeZeroStaysInOnePiece) {
    struct SCase {
        const char* what;
        std::uint8_t isPoint;
        double west, east;
        std::int32_t left, right;
    };
    const SCase cases[] = {
        {"across longitude 0", 0, 1290000, 3600, -6, 3},
        {"a meridian is not a segment round the world", 0, 72000, 72000, 72, 72},
        {"ends taken as they are", 1, 1290000, 3600, 1290, 3},
        {"east of the west end", 0, 3600, 72000, 3, 72},
    };
    // A two-ended line whose west is the greater is shifted: 1290000 becomes -6000, column -6.
    // Marked as a point, the same ends stay at columns 1290 and 3.
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(1296, 648);
    canvas.setViewBox(llAt(324000, 0), llAt(-324000, 0));
    for (const SCase& c : cases) {
        CUILatLonLine line(llAt(0, c.west), llAt(-10000, c.east));
        // The two-position constructor has set isPoint to 0, so the case's own value goes in
        // afterwards.
        line.isPoint = c.isPoint;
        SUIRect rect, extent;
        ASSERT_TRUE(line.placedRect(canvas, rect, extent)) << c.what;
        EXPECT_EQ(rect, (SUIRect{324, c.left, 334, c.right})) << c.what;
    }
}

TEST(LatLonCanvasTest, ABitmapAtAPointTakesItsOwnSizeAndABoxBitmapSpansItsBox) {
    struct SCase {
        const char* what;
        bool box;
        bool centred;
        SUIRect rect;
    };
    // 16 x 8 pixels at (648, 324), or over the box from (648, 314) to (678, 324).
    const SCase cases[] = {
        {"at a point", false, false, {324, 648, 332, 664}},
        {"centred on a point", false, true, {320, 640, 328, 656}},
        {"over its box", true, false, {314, 648, 324, 678}},
    };
    // Centring moves the 16 by 8 rectangle back by half its size, from (648, 324) to (640, 320). A
    // box ignores the bitmap's size and stretches it to 30 by 10.
    for (const SCase& c : cases) {
        CUILatLonCanvas canvas(nullptr);
        canvas.resizeImage(1296, 648);
        canvas.setViewBox(llAt(324000, 0), llAt(-324000, 0));
        // The default constructor leaves a point, whose empty rectangle getRect replaces with the
        // bitmap's own size.
        auto* bitmap = c.box ? new CUILatLonBitmap(llAt(10000, 648000), llAt(0, 678000)) : new CUILatLonBitmap;
        if (!c.box) bitmap->position1 = bitmap->position2 = llAt(0, 648000);
        // In the canvas's own format, so the copy may scale.
        if (canvas.pixelFormat == kPixelFormatARGB)
            ASSERT_TRUE(bitmap->createPixelsARGB(16, 8, true));
        else
            ASSERT_TRUE(bitmap->createPixels1555(16, 8, true));
        // Bottom 8 and right 16 take in the whole bitmap, so each pixel it covers should turn
        // white.
        bitmap->fillRect({0, 0, 8, 16}, kUIColorWhite);
        bitmap->centred = c.centred;
        canvas.addObject(bitmap);
        SUIRect rect, extent;
        ASSERT_TRUE(bitmap->placedRect(canvas, rect, extent)) << c.what;
        EXPECT_EQ(rect, c.rect) << c.what;
        canvas.repaint(true);
        int lit = 0, outside = 0;
        // This window holds all three expected rectangles with a margin, so spill on any side is
        // counted.
        for (std::int32_t y = 300; y < 340; ++y)
            for (std::int32_t x = 620; x < 700; ++x) {
                const bool on = canvas.pixelAt(x, y) == 0x7FFF;
                (rect.contains(x, y) ? lit : outside) += on;
            }
        EXPECT_EQ(lit, rect.width() * rect.height()) << c.what << ": the whole rectangle";
        EXPECT_EQ(outside, 0) << c.what;
    }
}

TEST(LatLonCanvasTest, LatLonEntriesAreMadeFromNothingOnePositionTwoOrFourAngles) {
    struct SCase {
        const char* what;
        SUILatLon entry;
        std::uint8_t isPoint;
        double latitude1, longitude1, latitude2, longitude2;
    };
    // A single position fills both corners, so a point can be read from either. The longitude of
    // 1296040 has to come back as 40.
    const SCase cases[] = {
        {"empty", SUILatLon(), 1, 0, 0, 0, 0},
        {"a point", SUILatLon(llAt(10, 20)), 1, 10, 20, 10, 20},
        {"two positions", SUILatLon(llAt(10, 20), llAt(-30, 40)), 0, 10, 20, -30, 40},
        {"four angles", SUILatLon(10, 20, -30, 1296000 + 40), 0, 10, 20, -30, 40},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.entry.isPoint, c.isPoint) << c.what;
        EXPECT_EQ(c.entry.position1.latitude, c.latitude1) << c.what;
        EXPECT_EQ(c.entry.position1.longitude.value, c.longitude1) << c.what;
        EXPECT_EQ(c.entry.position2.latitude, c.latitude2) << c.what;
        EXPECT_EQ(c.entry.position2.longitude.value, c.longitude2) << c.what;
        EXPECT_EQ(c.entry.position2.altitude, 0.0) << c.what;
    }
    SUILatLon point(llAt(1, 2));
    point.set(llAt(3, 4), llAt(5, 6));
    EXPECT_EQ(point.isPoint, 0);
    EXPECT_EQ(point.position2.longitude.value, 6.0);
}

TEST(LatLonCanvasTest, AShapeOnAnotherSurfaceIsNeitherDrawnNorHit) {
    // CUILatLon::getRect fails on a surface that isn't a CUILatLonCanvas, so there is no rectangle
    // to draw or hit.
    CUIGOSurface plain;
    plain.allocatePixels(10, 10);
    CUILatLonBox box(llAt(10, 0), llAt(0, 10));
    box.fill = {0, 0xFFFF, 0xFFFF, 0xFFFF};
    box.draw(plain);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(plain.pixelAt(x, y), 0);
    EXPECT_EQ(box.hitTest(plain, 5, 5), 0);
}

TEST(LatLonCanvasTest, MembersDrawInOrderBlendByTransparencyAndGoWithAnOwningSet) {
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(100, 100);
    // 100 arc-seconds over 100 pixels: longitude is the column and 100 minus latitude the row.
    canvas.setViewBox(llAt(100, 0), llAt(0, 100));
    auto* under = new CUILatLonBox(llAt(100, 0), llAt(0, 100));
    under->outline = under->fill = {0, 0, 0xFFFF, 0};
    auto* over = new CUILatLonBox(llAt(60, 40), llAt(40, 60));
    over->outline = {0, 0x7FFF, 0x7FFF, 0x7FFF};
    over->fill = {0xBFFF, 0, 0, 0xFFFF};  // three quarters transparent blue
    canvas.addObject(under);
    canvas.addObject(over);
    canvas.repaint(true);
    EXPECT_EQ(canvas.pixelAt(10, 10), 0x03E0);
    // Of full intensity 31, three quarters is about 23 green and one quarter about 8 blue; the
    // tolerance of 1 leaves room for rounding.
    const std::uint16_t mixed = canvas.pixelAt(50, 50);
    EXPECT_EQ((mixed >> 10) & 31, 0);
    EXPECT_NEAR((mixed >> 5) & 31, 23, 1) << "three quarters of the green below";
    EXPECT_NEAR(mixed & 31, 8, 1) << "a quarter of the blue";
    EXPECT_EQ(canvas.pixelAt(40, 45), (15 << 10) | (15 << 5) | 15) << "the outline is opaque";
    EXPECT_EQ(canvas.objects().hitTestMembers(canvas, 50, 50), over) << "the last drawn is on top";

    CUIGOSet borrowed(false);
    CUILatLonBox kept(llAt(1, 0), llAt(0, 1));
    // kept is destroyed before borrowed, being declared after it, so the set is emptied while its
    // member still exists.
    borrowed.add(&kept);
    borrowed.removeAll();  // must not delete what it does not own
    EXPECT_EQ(borrowed.memberCount(), 0u);
}

TEST(LatLonCanvasTest, ScrollsInsideItsBufferAndMovesTheBufferOnlyWhenTheViewLeavesIt) {
    CUILatLonCanvas canvas(nullptr);
    canvas.setSize(50, 40);
    canvas.resizeImage(100, 80);
    // The picture is now 500 by 400 while the buffer stays 100 by 80, so the buffer covers just a
    // part of it.
    canvas.setWorldRect({0, 0, 400, 500});
    // resizeImage and setWorldRect both set the flag; it is cleared so that a later true can only
    // come from scrollTo.
    canvas.needsRedraw = false;
    std::int32_t x = 0, y = 0;
    // The 50 by 40 view at (30, 20) ends at (80, 60), within the buffer.
    canvas.scrollTo(30, 20, false);
    canvas.scrollPosition(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
    EXPECT_FALSE(canvas.needsRedraw) << "still inside the buffer";
    canvas.scrollTo(300, 200, false);
    canvas.scrollPosition(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    EXPECT_TRUE(canvas.needsRedraw);
    // The view's centre is (325, 220); half the buffer off each way gives left 275 and top 180.
    EXPECT_EQ(canvas.bounds, (SUIRect{180, 275, 260, 375})) << "centred on the view";
    canvas.scrollTo(10000, -50, false);
    canvas.scrollPosition(x, y);
    // 500 - 50 = 450 is the last origin at which the picture still fills the view.
    EXPECT_EQ(x, 450) << "limited to the picture";
    EXPECT_EQ(y, 0);
}

TEST(LatLonCanvasTest, ShowsTheVisiblePartOfItsBufferAtItsPlaceOnTheScreen) {
    ScopedUiFrame frame(64, 48);
    frame.clear();
    CUILatLonCanvas canvas(nullptr);
    canvas.setBounds(10, 8, 30, 18);
    canvas.resizeImage(40, 20);
    // The component shows 20 by 10 pixels of a 40 by 20 picture, so this is the furthest scroll
    // position and shows the lower right quarter.
    canvas.scrollTo(20, 10, false);
    canvas.setViewBox(llAt(20, 0), llAt(0, 40));  // an arc-second a pixel
    // In the picture the box runs from column 25 to 30 and from row 12 to 15.
    auto* box = new CUILatLonBox(llAt(8, 25), llAt(5, 30));
    box->outline = box->fill = {0, 0xFFFF, 0xFFFF, 0xFFFF};
    canvas.addObject(box);
    canvas.repaint(true);
    // The inks the frame's colour map gives white and black.
    CDrawSurface::setColor(255, 255, 255);
    // colorIndex reports the colour set last, so it is read right after each setColor.
    const std::uint32_t white = CDrawSurface::colorIndex();
    CDrawSurface::setColor(0, 0, 0);
    const std::uint32_t black = CDrawSurface::colorIndex();
    // Were both inks the same, the checks below would prove nothing.
    ASSERT_NE(white, black);
    EXPECT_EQ(frame.pixel(10 + 5, 8 + 2), white) << "picture (25, 12) under view (20, 10)";
    EXPECT_EQ(frame.pixel(10 + 9, 8 + 4), white);
    EXPECT_EQ(frame.pixel(10 + 4, 8 + 2), black);
    EXPECT_EQ(frame.pixel(10 + 10, 8 + 5), black);
    EXPECT_EQ(frame.pixel(9, 8), kInkOther) << "nothing outside the component";
    EXPECT_EQ(frame.pixel(30, 8), kInkOther);
}

TEST(LatLonCanvasTest, AWindowTemplateMakesItByItsTagAndWritesItBackUnderIt) {
    ScopedDesktop screen(640, 480);
    writeTemplateFile("map.win",
                      "<bgno>\n<ID  >\nplan\n<wsiz>\n300\n200\n<llcv>\n<bgno>\n<ID  >\nmapc\n<size>\n120\n80\n"
                      "<endo>\n<endo>\n");
    CZylWindow window("map.win");
    // The cast fails unless the template's tag made this very class, which findById alone wouldn't
    // show.
    auto* canvas = dynamic_cast<CUILatLonCanvas*>(window.findById(makeTag("mapc")));
    ASSERT_NE(canvas, nullptr);
    std::int32_t w = 0, h = 0;
    canvas->visibleSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
    EXPECT_NE(writtenText(window).find("<llcv>"), std::string::npos);
}

// Records the rectangle of each draw instead of painting, so placements can be counted and
// compared.
class CLatLonRecorded : public CUIGraphicObject {
public:
    void drawShape(CUISurface&, const SUIRect& rect) override { drawn.push_back(rect); }
    std::vector<SUIRect> drawn;
};

TEST(LatLonCanvasTest, AMultiLatLonKeepsItsEntriesInBlocksOfAHundredAndSharesOneSystem) {
    CUIMultiLatLon list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.systemAt(0, nullptr), nullptr);
    // With the pair added below, 250 entries fill blocks of 100, 100 and 50.
    for (int i = 0; i < 249; ++i) list.addPoint(llAt(1000.0 * i, 2000.0 * i));
    list.addPair(llAt(10, 20), llAt(30, 40));
    EXPECT_EQ(list.count(), 250);
    EXPECT_EQ(list.blockCount(), 3u);
    const auto* last = dynamic_cast<const CUILatLon*>(list.systemAt(249, nullptr));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->isPoint, 0);
    EXPECT_EQ(last->position2.longitude.value, 40.0);
    // This call refills the object that last points to, so from here last describes entry 120, a
    // point at latitude 1000 * 120.
    const auto* earlier = dynamic_cast<const CUILatLon*>(list.systemAt(120, nullptr));
    EXPECT_EQ(earlier, last) << "one system object for every entry";
    EXPECT_EQ(last->isPoint, 1);
    EXPECT_EQ(last->position1.latitude, 120000.0) << "showing the latest call";
    // Entry 250 is slot 50 of the third block, allocated but not filled; 300 would need a fourth
    // block.
    const auto* empty = dynamic_cast<const CUILatLon*>(list.systemAt(250, nullptr));
    ASSERT_NE(empty, nullptr) << "inside the last block, past its count";
    EXPECT_EQ(empty->isPoint, 1);
    EXPECT_EQ(empty->position1.longitude.value, 0.0);
    EXPECT_EQ(list.systemAt(300, nullptr), nullptr);
    EXPECT_EQ(list.systemAt(-1, nullptr), nullptr);

    // A repeater over the list draws its prototype at each of the 250 places.
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(1296, 648);
    canvas.setViewBox(llAt(324000, 0), llAt(-324000, 0));
    CUIMultiLatLon places;
    for (int i = 0; i < 250; ++i) places.addPoint(llAt(0, 100000 + 1000.0 * i));
    auto* prototype = new CLatLonRecorded;
    GUIRepeater repeater(&places, prototype, true);
    repeater.draw(canvas);
    // Exactly 250 draws also means no place is drawn a second time for its copy a world away.
    ASSERT_EQ(prototype->drawn.size(), 250u);
    EXPECT_EQ(prototype->drawn[0].left, 100);
    EXPECT_EQ(prototype->drawn[249].left, 349);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.blockCount(), 0u);
}

TEST(LatLonCanvasTest, AVectorLineRunsItsLengthAtItsAngleFromItsPosition) {
    CUILatLonCanvas canvas(nullptr);
    canvas.resizeImage(1296, 648);
    canvas.setViewBox(llAt(324000, 0), llAt(-324000, 0));
    struct SCase {
        float angle;
        SUIRect rect;
    };
    const float quarter = 1.5707963f;  // its sine just under 1: 20 pixels truncate to 19
    const SCase cases[] = {{0.0f, {324, 648, 324, 668}}, {quarter, {324, 648, 343, 648}}, {2 * quarter, {324, 648, 324, 628}}};
    // Half a turn gives a cosine of almost -1, so the end lands just above 648 - 20 = 628 and
    // truncates to it.
    for (const SCase& c : cases) {
        CUILatLonLine line;
        EXPECT_EQ(line.isPoint, 1);
        // Both ends start at (648, 324); adjustRect then moves the far end by length and angle.
        line.position1 = line.position2 = llAt(0, 648000);
        line.vector = true;
        line.vectorLength = 20;
        line.vectorAngle = c.angle;
        SUIRect rect, extent;
        ASSERT_TRUE(line.placedRect(canvas, rect, extent));
        EXPECT_EQ(rect, c.rect) << c.angle;
    }
}

TEST(LatLonCanvasTest, ATemplatesCanvasOfTheWorldShowsABoxAcrossTheDateLineAtBothEdges) {
    ScopedDrawState state;
    MappedFrame frame(400, 200, 32);
    ScopedDesktop screen(400, 200);
    CContainer window;
    window.addTo(nullptr, makeTag("wind"));
    window.setBounds(0, 0, 400, 200);
    CZylStreamContainer reader(window, &window);
    const std::string text = "<bgno>\n<llcv>\n<bgno>\n<ID  >\nmap \n<loc >\n20\n10\n<size>\n360\n180\n<endo>\n<endo>\n";
    // The stream is given a pointer into bytes, so the vector has to outlive it.
    std::vector<char> bytes(text.begin(), text.end());
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr, 0, CStream::kTextMode);
    reader.readFrom(stream, 1);
    auto* canvas = dynamic_cast<CUILatLonCanvas*>(window.findById(makeTag("map ")));
    ASSERT_NE(canvas, nullptr);
    // The world from 180 degrees west: a degree a pixel, longitude 180 at the left edge.
    canvas->sizeImageToComponent();
    // Equal edges at 648000 make a whole world that begins at 180 degrees, with an offset of
    // 648000 and 3600 arc-seconds a pixel.
    canvas->setViewBox(llAt(324000, 648000), llAt(-324000, 648000));
    // (630000 + 648000) / 3600 = 355 and (666000 + 648000) / 3600 = 365, five past the right edge;
    // the copy one world left covers -5 to 5. Rows run from 80 to 90.
    auto* box = new CUILatLonBox(llAt(36000, 630000), llAt(0, 666000));  // 175 E to 175 W
    box->outline = box->fill = kUIColorRed;
    canvas->addObject(box);
    canvas->repaint(true);
    window.redraw();
    const auto red = [&](int x, int y) { return frame.pixel(x, y) == 0xFF0000u; };
    // 20 and 10 are the component's place in the window; columns 2 and 357 lie well inside the two
    // copies, 9 and 180 outside both.
    EXPECT_TRUE(red(20 + 2, 10 + 85)) << "east of the date line, at the left edge";
    EXPECT_TRUE(red(20 + 357, 10 + 85)) << "west of it, at the right edge";
    EXPECT_FALSE(red(20 + 180, 10 + 85)) << "not a box round the world";
    EXPECT_FALSE(red(20 + 9, 10 + 85));
}

}  // namespace

namespace {

// Hears the notices that pass through the canvas's parent.
struct SCanvasListener : CEventNotice {
    int eventNotice(CComponent* component, std::uint32_t event, std::intptr_t data) override {
        // Other events pass unrecorded; for 'canv' the data carries the tag that says what
        // happened.
        if (event == makeTag("canv")) heard.emplace_back(component, static_cast<std::uint32_t>(data));
        return 1;
    }
    std::vector<std::pair<CComponent*, std::uint32_t>> heard;
};

TEST(LatLonCanvasTest, ClicksDoubleClicksAndMovesTellTheParentWithThePointInTheControl) {
    struct SCase {
        std::uint32_t event;
        int clicks;
        std::uint32_t buttons;
        const char* sent;  // none: nothing is sent
    } cases[] = {
        {kMouseClick, 1, kButtonLeft, "CVcl"},  {kMouseClick, 1, kButtonRight, "CVcl"},
        {kMouseClick, 2, kButtonLeft, "CVdb"},  {kMouseMove, 0, 0, "CVmv"},
        {kMouseButtonDown, 0, kButtonLeft, nullptr},
    };
    // Either button clicks alike, two clicks become a double click, and a press by itself sends
    // nothing.
    for (const SCase& c : cases) {
        CContainer parent;
        SCanvasListener listener;
        parent.addEventNotice(&listener);
        auto* canvas = new CUILatLonCanvas(&parent);
        canvas->setBounds(20, 30, 120, 90);
        SMouseNotice mouse;
        mouse.set(canvas, c.event, 0.0f, c.buttons, 50, 70, c.clicks);
        canvas->mouseNotice(mouse);
        if (!c.sent) {
            EXPECT_TRUE(listener.heard.empty());
        } else {
            ASSERT_EQ(listener.heard.size(), 1u) << c.sent;
            EXPECT_EQ(listener.heard[0].first, canvas);
            EXPECT_EQ(listener.heard[0].second, makeTag(c.sent));
        }
        std::int32_t sx = 0, sy = 0;
        canvas->scrollPosition(sx, sy);
        // Checked for the press as well, so the point is kept even when no notice goes out. At a
        // scroll of 0 it is (30, 40).
        EXPECT_EQ(canvas->lastMouse.x, 50 - canvas->x + sx) << "in the picture";
        EXPECT_EQ(canvas->lastMouse.y, 70 - canvas->y + sy);
        SMouseNotice other;
        other.set(&parent, c.event, 0.0f, c.buttons, 50, 70, c.clicks);
        canvas->mouseNotice(other);
        EXPECT_EQ(listener.heard.size(), c.sent ? 1u : 0u) << "a notice for another component is not the canvas's";
        // listener is declared after parent and so destroyed first; it is taken off while both
        // exist.
        parent.removeEventNotice(&listener);
    }
}

}  // namespace
