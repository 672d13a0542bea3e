/*
 * Checks ellipse limits, polygon edges and repeaters, largely by drawing them on a small map and
 * looking at its pixels. On that map a pixel's x is longitude / 1000 and its y is (324000 -
 * latitude) / 1000, so expected pixels can be worked out by hand from the positions. Cases that
 * need no picture call adjustRect or systemAt directly and compare the result. Where earlier
 * drawing must not carry over, a second world supplies a blank picture.
 */
#include "ui/toolkit/latlonshapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SPosition shpAt(double latitude, double longitude) { return makePosition(latitude, longitude, 0); }

// The world at 1,000 arc-seconds a pixel, its west edge at longitude 0.
struct SShapesWorld {
    // The west and east edges are both 0, so the view spans the full circle: 1296000 arc-seconds
    // over 1296 pixels, and 648000 from north to south over 648.
    SShapesWorld() {
        canvas.resizeImage(1296, 648);
        canvas.setViewBox(shpAt(324000, 0), shpAt(-324000, 0));
    }
    // Counts the pixels that are not 0. The area's right and bottom are left out, so {314, 100,
    // 324, 110}, in the order top, left, bottom, right, covers 10 by 10 = 100 pixels.
    int lit(const SUIRect& area) const {
        int n = 0;
        for (std::int32_t y = area.top; y < area.bottom; ++y)
            for (std::int32_t x = area.left; x < area.right; ++x) n += canvas.pixelAt(x, y) != 0;
        return n;
    }
    CUILatLonCanvas canvas{nullptr};
};

constexpr std::uint16_t kShpWhite = 0x7FFF;

TEST(LatLonShapesTest, AnEllipseIsKeptWithinItsLimitsAroundItsCentre) {
    struct SCase {
        const char* what;
        bool useMinimum, useMaximum;
        std::int32_t minimumSize, maximumSize;
        SUIRect placed, expected;
    };
    // In the odd case the height of 5 grows by (8 - 5) / 2 = 1 on each side and the width of 3 by
    // (8 - 3) / 2 = 2, so both end at 7, one short of the minimum. In the last case the placed
    // size of 4 is below 10, so the maximum does not act although the grown size is 20.
    const SCase cases[] = {
        {"a point grows to the minimum", true, false, 8, 0, {50, 100, 50, 100}, {46, 96, 54, 104}},
        {"only the short side grows", true, false, 8, 0, {50, 100, 52, 120}, {47, 100, 55, 120}},
        {"odd differences truncate", true, false, 8, 0, {50, 100, 55, 103}, {49, 98, 56, 105}},
        {"no limits: as placed", false, false, 8, 4, {50, 100, 50, 120}, {50, 100, 50, 120}},
        {"a large one shrinks to the maximum", false, true, 0, 10, {0, 0, 30, 40}, {10, 15, 20, 25}},
        {"within both: as placed", true, true, 4, 40, {0, 0, 30, 20}, {0, 0, 30, 20}},
        {"the maximum is weighed on the size as placed", true, true, 20, 10, {0, 0, 4, 4}, {-8, -8, 12, 12}},
    };
    for (const SCase& c : cases) {
        CUILatLonEllipse ellipse;
        ellipse.useMinimum = c.useMinimum;
        ellipse.useMaximum = c.useMaximum;
        ellipse.minimumSize = c.minimumSize;
        ellipse.maximumSize = c.maximumSize;
        SUIRect rect = c.placed;
        ellipse.adjustRect(CUISurface{}, rect, SUIRect{});
        EXPECT_EQ(rect, c.expected) << c.what;
    }
}

// A single position gives a rectangle without width or height, which lights nothing. The minimum
// of 8 adds 4 on each side of (648, 324), giving columns 644 to 652 and rows 320 to 328, well
// inside the area counted around the centre.
TEST(LatLonShapesTest, AnEllipseAtAPointIsDrawnAtItsLeastSizeOnTheMap) {
    for (bool useMinimum : {false, true}) {
        SShapesWorld world;
        auto* ellipse = new CUILatLonEllipse(shpAt(0, 648000));
        EXPECT_EQ(ellipse->isPoint, 1);
        EXPECT_EQ(ellipse->useMinimum, false) << "constructed with its limits off";
        EXPECT_EQ(ellipse->minimumSize, 0);
        ellipse->useMinimum = useMinimum;
        ellipse->minimumSize = 8;
        ellipse->fill = kUIColorWhite;
        world.canvas.addObject(ellipse);
        world.canvas.repaint(true);
        EXPECT_EQ(world.canvas.pixelAt(648, 324) == kShpWhite, useMinimum) << "its centre, at (648, 324)";
        EXPECT_EQ(world.lit({310, 634, 338, 662}) > 0, useMinimum);
        EXPECT_EQ(world.lit({0, 0, 648, 640}), 0) << "nothing away from it";
        EXPECT_EQ(world.lit({0, 656, 648, 1296}), 0);
    }
}

TEST(LatLonShapesTest, APolygonsEdgesRunFromEachPositionToTheNextAndCloseTheRing) {
    CUILatLonPolygon polygon;
    EXPECT_EQ(polygon.count(), 0);
    EXPECT_EQ(polygon.systemAt(0, &polygon), nullptr);
    polygon.addPosition(shpAt(10, 1));
    // addEdge stores both of its ends, so after the single position before it the ring holds
    // latitudes 10, 20 and 30.
    polygon.addEdge(shpAt(20, 2), shpAt(30, 3));
    ASSERT_EQ(polygon.count(), 3);
    struct SCase {
        std::int32_t index;
        double fromLatitude, toLatitude;
    };
    const SCase cases[] = {{0, 10, 20}, {1, 20, 30}, {2, 30, 10}};
    for (const SCase& c : cases) {
        // Every call hands back the same refilled object, so an edge has to be read before the
        // next one is asked for.
        const auto* edge = dynamic_cast<const CUILatLon*>(polygon.systemAt(c.index, &polygon));
        ASSERT_EQ(edge, static_cast<const CUILatLon*>(&polygon)) << "its own lat/lon part, refilled";
        EXPECT_EQ(edge->isPoint, 1) << c.index;
        EXPECT_EQ(edge->position1.latitude, c.fromLatitude) << c.index;
        EXPECT_EQ(edge->position2.latitude, c.toLatitude) << c.index;
    }
    EXPECT_EQ(polygon.systemAt(3, &polygon), nullptr);
    EXPECT_EQ(polygon.systemAt(-1, &polygon), nullptr);
    polygon.clear();
    EXPECT_EQ(polygon.count(), 0);
    EXPECT_EQ(polygon.positions.count(), 0u);
}

TEST(LatLonShapesTest, APolygonDrawsItsOutlineAndIsHitInside) {
    // With drawEdges off no outline pixel is lit, yet a point inside still answers 2: the hit test
    // does not depend on the outline being drawn.
    for (bool drawEdges : {true, false}) {
        SShapesWorld world;
        auto* square = new CUILatLonPolygon;
        for (const SPosition& corner :
             {shpAt(100000, 100000), shpAt(100000, 200000), shpAt(0, 200000), shpAt(0, 100000)})
            square->addPosition(corner);
        square->edgeColour = kUIColorWhite;
        square->drawEdges = drawEdges;
        const CUICoordinateSystem* own = square->coordinates;
        world.canvas.addObject(square);
        world.canvas.repaint(true);
        EXPECT_EQ(square->coordinates, own) << "its own system again after drawing";
        // Corners at (100, 224), (200, 224), (200, 324), (100, 324).
        EXPECT_EQ(world.canvas.pixelAt(150, 224) == kShpWhite, drawEdges) << "north edge";
        EXPECT_EQ(world.canvas.pixelAt(200, 270) == kShpWhite, drawEdges) << "east edge";
        EXPECT_EQ(world.canvas.pixelAt(150, 324) == kShpWhite, drawEdges) << "south edge";
        EXPECT_EQ(world.canvas.pixelAt(100, 270) == kShpWhite, drawEdges) << "west edge";
        // The area begins two pixels inside each side, clear of the edge lines themselves.
        EXPECT_EQ(world.lit({226, 102, 322, 198}), 0) << "outline only";
        EXPECT_EQ(square->hitTest(world.canvas, 150, 270), 2);
        EXPECT_EQ(square->hitTest(world.canvas, 250, 270), 0);
        EXPECT_EQ(square->hitTest(world.canvas, 150, 400), 0);
        EXPECT_EQ(square->coordinates, own) << "and after a hit test";
    }
}

TEST(LatLonShapesTest, APolygonEdgeAcrossLongitudeZeroIsProjectedEndToEnd) {
    SShapesWorld world;
    CUILatLonPolygon polygon;
    polygon.addEdge(shpAt(0, 1290000), shpAt(0, 3600));
    const CUICoordinateSystem* edge = polygon.systemAt(0, &polygon);
    ASSERT_NE(edge, nullptr);
    SUIRect rect, extent;
    ASSERT_TRUE(edge->getRect(world.canvas, polygon, rect, extent));
    // 1290000 / 1000 is 1290, and 3600 / 1000 is 3.6, cut to 3. The edge's right end therefore
    // lies to the left of its left end, and users of the rectangle must not take left <= right for
    // granted.
    EXPECT_EQ(rect.left, 1290) << "not unwrapped as a box's corners are";
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(extent, (SUIRect{0, 0, 648, 1296}));
}

// A box at each entry, so that a hit tells which.
GUIBox* shpWhiteBox() {
    auto* box = new GUIBox;
    box->fill = kUIColorWhite;
    return box;
}

TEST(LatLonShapesTest, ARepeaterDrawsItsPrototypeAtEachOfItsOwnEntries) {
    SShapesWorld world;
    CUILatLonRepeater repeater;
    EXPECT_EQ(repeater.getPrototype(), nullptr);
    EXPECT_FALSE(repeater.ownsPrototype);
    EXPECT_EQ(repeater.source, static_cast<CUIMultiCoordinateSystem*>(&repeater));
    repeater.setPrototype(shpWhiteBox(), true);
    const double longitudes[] = {100000, 400000, 800000};
    // Each entry measures 10000 arc-seconds both ways, which makes a box 10 pixels wide on rows
    // 314 to 323.
    for (double longitude : longitudes) repeater.addPair(shpAt(10000, longitude), shpAt(0, longitude + 10000));
    EXPECT_EQ(repeater.count(), 3);
    repeater.draw(world.canvas);
    for (std::int32_t x : {100, 400, 800}) {
        EXPECT_EQ(world.canvas.pixelAt(x + 5, 320), kShpWhite) << x;
        EXPECT_EQ(world.lit({314, x, 324, x + 10}), 100) << x;
    }
    EXPECT_EQ(world.lit({0, 0, 648, 1296}), 300) << "nothing but the three boxes";
    EXPECT_EQ(repeater.getPrototype()->coordinates, nullptr) << "the prototype's own system again";

    // Only the entries from 1 on.
    SShapesWorld again;
    // The range reaches past the last entry, and the part beyond the list draws nothing. Entries 1
    // and 2 remain, 2 * 100 pixels.
    repeater.drawRange(again.canvas, 1, 99);
    EXPECT_EQ(again.lit({0, 0, 648, 1296}), 200);
    EXPECT_EQ(again.canvas.pixelAt(105, 320), 0);
}

TEST(LatLonShapesTest, ARepeaterHitLeavesItsOwnSystemOnTheEntryHit) {
    SShapesWorld world;
    CUILatLonRepeater repeater;
    repeater.setPrototype(shpWhiteBox(), true);
    for (double longitude : {100000.0, 400000.0, 800000.0})
        repeater.addPair(shpAt(10000, longitude), shpAt(0, longitude + 10000));
    EXPECT_EQ(repeater.hitTest(world.canvas, 600, 320), 0);
    EXPECT_EQ(repeater.getPrototype()->coordinates, nullptr) << "a miss leaves the prototype's system as it was";
    struct SCase {
        std::int32_t x, y;
        int answer;
        double longitude;  // of the entry the repeater then holds
    };
    // The hits go to the middle, first and last entry in turn, so the shared system has to be
    // refilled for each. (809, 314) is the last column and the first row of the third box.
    const SCase cases[] = {{405, 320, 2, 400000}, {105, 320, 2, 100000}, {809, 314, 2, 800000}};
    for (const SCase& c : cases) {
        EXPECT_EQ(repeater.hitTest(world.canvas, c.x, c.y), c.answer) << c.x;
        EXPECT_EQ(repeater.getPrototype()->coordinates, static_cast<const CUICoordinateSystem*>(&repeater));
        EXPECT_EQ(repeater.position1.longitude.value, c.longitude) << c.x;
    }
    repeater.visible = false;
    EXPECT_EQ(repeater.hitTest(world.canvas, 405, 320), 0);
}

// Entries are tested from the last down to entry 0. An answer of 1 does not end the search as a
// box's 2 does, so entry 0 is still loaded after entry 1 was hit. The answer stays 1, but the
// repeater's positions then belong to another entry.
TEST(LatLonShapesTest, AfterAWeakHitARepeaterShowsTheLastEntryTested) {
    SShapesWorld world;
    CUILatLonRepeater repeater;
    auto* line = new GUILine;
    repeater.setPrototype(line, true);
    // Three short parallels; only the middle one passes through the point.
    for (double latitude : {100000.0, 50000.0, 0.0})
        repeater.addPair(shpAt(latitude, 100000), shpAt(latitude, 200000));
    // The parallels lie on rows 224, 274 and 324, so the point is on entry 1 alone.
    EXPECT_EQ(repeater.hitTest(world.canvas, 150, 274), 1);
    EXPECT_EQ(line->coordinates, static_cast<const CUICoordinateSystem*>(&repeater));
    EXPECT_EQ(repeater.position1.latitude, 100000.0) << "entry 0, tested last, not the one hit";
}

TEST(LatLonShapesTest, ARepeaterOverTwoHundredAndFiftyEntriesDrawsThemAll) {
    SShapesWorld world;
    CUILatLonRepeater repeater;
    repeater.setPrototype(shpWhiteBox(), true);
    // The boxes are 2 pixels square and start 4 pixels apart, so none overlap and the lit count is
    // exactly 4 per entry. Entry 249 starts at column 100 + 996 = 1096, still on the picture.
    for (int i = 0; i < 250; ++i) repeater.addPair(shpAt(2000, 100000 + 4000.0 * i), shpAt(0, 102000 + 4000.0 * i));
    // With three blocks, drawing has to pass from one block of entries to the next twice.
    EXPECT_EQ(repeater.blockCount(), 3u);
    repeater.draw(world.canvas);
    EXPECT_EQ(world.lit({0, 0, 648, 1296}), 250 * 2 * 2);
    EXPECT_EQ(world.canvas.pixelAt(100 + 4 * 249, 322), kShpWhite) << "the last entry";
    repeater.clear();
    SShapesWorld again;
    repeater.draw(again.canvas);
    EXPECT_EQ(again.lit({0, 0, 648, 1296}), 0);
}

TEST(LatLonShapesTest, AShapeOnAPlainSurfaceIsNeitherDrawnNorHit) {
    CUISurface plain;
    // The positions below run from 0 to 20, the picture's own range, so a shape that took them for
    // pixels would leave marks or be hit.
    plain.allocatePixels(20, 20);
    CUILatLonEllipse ellipse(shpAt(20, 0), shpAt(0, 20));
    ellipse.fill = kUIColorWhite;
    CUILatLonPolygon polygon;
    polygon.addEdge(shpAt(20, 0), shpAt(0, 20));
    polygon.addPosition(shpAt(0, 0));
    polygon.edgeColour = kUIColorWhite;
    CUILatLonRepeater repeater;
    repeater.setPrototype(shpWhiteBox(), true);
    repeater.addPair(shpAt(20, 0), shpAt(0, 20));
    std::vector<CUIGraphicObject*> shapes{&ellipse, &polygon, &repeater};
    for (CUIGraphicObject* shape : shapes) {
        shape->draw(plain);
        EXPECT_EQ(shape->hitTest(plain, 5, 5), 0);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(plain.pixelAt(x, y), 0) << x << "," << y;
}

}  // namespace
