/*
 * Checks where graphic objects stand, what they draw and which points hit them. Coordinate systems
 * written here hand out fixed rectangles; some shapes record the places they are drawn at, while
 * other tests draw into a small picture and read its pixels back. Rectangles are written top,
 * left, bottom, right, but points and hit tests take x before y. A hit test answers 2 for a hit, 1
 * for a near hit and 0 for a miss.
 */
#include "ui/toolkit/graphicobjects.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/toolkit/uibitmap.h"

namespace {

// A fixed rectangle in a picture that wraps the ways asked, one period being the extent.
class CWrappingPlace : public CUICoordinateSystem {
public:
    CWrappingPlace(const SUIRect& r, const SUIRect& e, bool h, bool v) : rect(r), extent(e), h_(h), v_(v) {}
    bool getRect(const CUISurface&, const CUIGraphicObject&, SUIRect& out, SUIRect& outExtent) const override {
        out = rect;
        outExtent = extent;
        return true;
    }
    bool wrapsHorizontally(const CUISurface&, const CUIGraphicObject&) const override { return h_; }
    bool wrapsVertically(const CUISurface&, const CUIGraphicObject&) const override { return v_; }
    SUIRect rect, extent;

private:
    bool h_, v_;
};

// Keeps one entry for each call of drawShape, so the list shows the number and order of the copies
// as well as their places. Nothing empties it between draws.
class CRecordedShape : public CUIGraphicObject {
public:
    using CUIGraphicObject::CUIGraphicObject;
    void drawShape(CUISurface&, const SUIRect& rect) override { drawn.push_back(rect); }
    std::vector<SUIRect> drawn;
};

TEST(GraphicObjectsTest, AShapeAcrossAWrappingEdgeIsDrawnAgainFromTheOtherSide) {
    const SUIRect world{0, 0, 100, 200};
    struct SCase {
        const char* what;
        SUIRect rect;
        bool h, v;
        std::vector<SUIRect> drawn;
    };
    // The world is 100 high and 200 wide. A shape from x 190 to 210 hangs 10 over the right edge,
    // so its copy runs from 190 - 200 = -10 to 210 - 200 = 10. In the corner the expected order is
    // as placed, moved up by 100, moved left by 200, then both.
    const SCase cases[] = {
        {"inside", {10, 10, 20, 20}, true, true, {{10, 10, 20, 20}}},
        {"across the right edge", {10, 190, 20, 210}, true, false, {{10, 190, 20, 210}, {10, -10, 20, 10}}},
        {"across the left edge", {10, -5, 20, 5}, true, false, {{10, -5, 20, 5}, {10, 195, 20, 205}}},
        {"across the right edge, no wrap", {10, 190, 20, 210}, false, false, {{10, 190, 20, 210}}},
        {"in the bottom-right corner",
         {95, 195, 105, 205},
         true,
         true,
         {{95, 195, 105, 205}, {-5, 195, 5, 205}, {95, -5, 105, 5}, {-5, -5, 5, 5}}},
    };
    CUISurface surface;
    for (const SCase& c : cases) {
        CWrappingPlace place(c.rect, world, c.h, c.v);
        CRecordedShape shape(&place);
        shape.draw(surface);
        EXPECT_EQ(shape.drawn, c.drawn) << c.what;
    }
    CWrappingPlace place({10, 190, 20, 210}, world, true, false);
    CRecordedShape shape(&place);
    EXPECT_EQ(shape.hitTest(surface, 5, 15), 2) << "hit in the copy at the left edge";
    EXPECT_EQ(shape.hitTest(surface, 100, 15), 0);
    // Hidden before its first draw, so an empty list shows that drawShape was not called; x 195
    // would be a hit if the shape were visible.
    shape.visible = false;
    shape.draw(surface);
    EXPECT_TRUE(shape.drawn.empty());
    EXPECT_EQ(shape.hitTest(surface, 195, 15), 0) << "invisible objects are not hit";
    // Made without a coordinate system, so it has no place: draw must still return and no hit may
    // be reported.
    CRecordedShape nowhere;
    nowhere.draw(surface);
    EXPECT_EQ(nowhere.hitTest(surface, 0, 0), 0);
}

TEST(GraphicObjectsTest, ACentredBitmapCoversItsSizeAroundItsPoint) {
    GUIBitmap bitmap;
    ASSERT_TRUE(bitmap.createPixels1555(16, 8, true));
    bitmap.centred = true;
    PUICoordinateSystem at;
    at.rect = {50, 100, 50, 100};
    bitmap.coordinates = &at;
    CUISurface surface;
    SUIRect rect, extent;
    ASSERT_TRUE(bitmap.placedRect(surface, rect, extent));
    // 16 by 8 pixels around x 100, y 50 reach 8 to each side and 4 up and down: 100 - 8 = 92 and
    // 50 - 4 = 46. Column 92 is the first inside.
    EXPECT_EQ(rect, (SUIRect{46, 92, 54, 108}));
    EXPECT_EQ(bitmap.hitTest(surface, 92, 46), 2);
    EXPECT_EQ(bitmap.hitTest(surface, 91, 46), 0);
}

TEST(GraphicObjectsTest, ALineCrossesTheWrapEdgeTheWayItsFlagsAsk) {
    const SUIRect world{0, 0, 100, 200};
    struct SCase {
        const char* what;
        bool right, left, down, up;
        SUIRect placed, adjusted;
    };
    // Left and top are the line's start, right and bottom its end, and the end is what moves by a
    // whole extent: 30 + 200 = 230 to the right, 150 - 200 = -50 to the left, 10 + 100 = 110 down,
    // 80 - 100 = -20 up. The result may run backwards, with right less than left.
    const SCase cases[] = {
        {"right, end left of start", true, false, false, false, {10, 150, 20, 30}, {10, 150, 20, 230}},
        {"right, end already right", true, false, false, false, {10, 30, 20, 150}, {10, 30, 20, 150}},
        {"left, end right of start", false, true, false, false, {10, 30, 20, 150}, {10, 30, 20, -50}},
        {"down, end above start", false, false, true, false, {80, 0, 10, 0}, {80, 0, 110, 0}},
        {"up, end below start", false, false, false, true, {10, 0, 80, 0}, {10, 0, -20, 0}},
    };
    CUISurface surface;
    for (const SCase& c : cases) {
        // Both wraps are off, so the moved end comes from the line's flags and the extent alone.
        CWrappingPlace place(c.placed, world, false, false);
        GUILine line(&place);
        line.crossRight = c.right, line.crossLeft = c.left, line.crossDown = c.down, line.crossUp = c.up;
        SUIRect rect, extent;
        ASSERT_TRUE(line.placedRect(surface, rect, extent));
        EXPECT_EQ(rect, c.adjusted) << c.what;
    }
    // Drawn, the line runs to its end point plus one world and is a near hit.
    CUISurface picture;
    picture.allocatePixels(200, 100);
    // From x 190 to x 5 on row 10, crossing right: the end becomes 205, and the wrapped copy runs
    // from -10 to 5, which shows in columns 0 to 4.
    CWrappingPlace place({10, 190, 10, 5}, world, true, false);
    GUILine line(&place);
    line.crossRight = true;
    line.colour = kUIColorWhite;
    line.draw(picture);
    EXPECT_NE(picture.pixelAt(198, 10), 0) << "clipped to the last column, which as its end is left out";
    EXPECT_NE(picture.pixelAt(0, 10), 0) << "the copy from the left edge";
    EXPECT_NE(picture.pixelAt(4, 10), 0);
    EXPECT_EQ(picture.pixelAt(5, 10), 0) << "the end point is left out";
    EXPECT_EQ(picture.pixelAt(100, 10), 0);
    EXPECT_EQ(line.hitTest(picture, 195, 10), 1);
}

// Edges between consecutive corners of a ring, each a fixed rectangle.
class CRing : public CUIMultiCoordinateSystem {
public:
    explicit CRing(std::vector<SUIPoint> corners) {
        for (std::size_t i = 0; i < corners.size(); ++i) {
            PUICoordinateSystem edge;
            // The remainder joins the last corner to the first, so four corners give four edges.
            // An edge keeps its direction: from (30, 30) to (10, 30) it is stored with left 30 and
            // right 10.
            const SUIPoint a = corners[i], b = corners[(i + 1) % corners.size()];
            edge.rect = {a.y, a.x, b.y, b.x};
            edges_.push_back(edge);
        }
    }
    void clear() override { edges_.clear(); }
    std::int32_t count() const override { return static_cast<std::int32_t>(edges_.size()); }
    const CUICoordinateSystem* systemAt(std::int32_t i, const CUIGraphicObject*) override {
        return i >= 0 && i < count() ? &edges_[i] : nullptr;
    }

private:
    std::vector<PUICoordinateSystem> edges_;
};

TEST(GraphicObjectsTest, APolygonIsHitInsideByTheEvenOddRuleAndDrawsItsEdges) {
    CRing square({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    GUIPolygon polygon(&square);
    polygon.edgeColour = kUIColorWhite;
    CUISurface picture;
    picture.allocatePixels(40, 40);
    struct SCase {
        SUIPoint point;
        int answer;
    };
    // The last three points lie at the height of a horizontal edge, where counting crossings is
    // delicate: a point on the edge is a hit, but (5, 10), level with the top edge and left of it,
    // is a miss.
    const SCase cases[] = {{{20, 20}, 2}, {{5, 20}, 0}, {{35, 20}, 0}, {{20, 35}, 0},
                           {{20, 10}, 2}, {{5, 10}, 0}, {{20, 30}, 2}};
    for (const SCase& c : cases) EXPECT_EQ(polygon.hitTest(picture, c.point), c.answer) << c.point.x << "," << c.point.y;
    // Slanted edges cross at the point's height.
    CRing triangle({{0, 0}, {20, 20}, {0, 40}});
    GUIPolygon arrow(&triangle);
    // At y 15 the slanted edge from (0, 0) to (20, 20) is at x 15 and the closing edge at x 0, so
    // 5 lies between them and 25 beyond both.
    EXPECT_EQ(arrow.hitTest(picture, 5, 15), 2);
    EXPECT_EQ(arrow.hitTest(picture, 25, 15), 0);
    EXPECT_EQ(polygon.coordinates, nullptr) << "put back after the test";

    polygon.draw(picture);
    EXPECT_NE(picture.pixelAt(20, 10), 0);
    EXPECT_NE(picture.pixelAt(30, 20), 0);
    EXPECT_EQ(picture.pixelAt(20, 20), 0) << "edges only";
    EXPECT_EQ(polygon.coordinates, nullptr);
}

// Places numbered 0.., one system each.
class CPlaces : public CUIMultiCoordinateSystem {
public:
    explicit CPlaces(const std::vector<SUIRect>& rects) {
        for (const SUIRect& r : rects) {
            systems.emplace_back();
            systems.back().rect = r;
        }
    }
    void clear() override { systems.clear(); }
    std::int32_t count() const override { return static_cast<std::int32_t>(systems.size()); }
    const CUICoordinateSystem* systemAt(std::int32_t i, const CUIGraphicObject*) override {
        ++asked;
        return i >= 0 && i < count() ? &systems[i] : nullptr;
    }
    std::vector<PUICoordinateSystem> systems;
    int asked = 0;
};

// Answers by the place it stands at: 1 in the middle place, 2 at x 200.
class CPlacedAnswer : public CUIGraphicObject {
public:
    // Ignores the point, so the answer depends on nothing but the place the repeater has put the
    // prototype at.
    int hitTestShape(const CUISurface&, const SUIRect& rect, const SUIPoint&) override {
        return rect.left == 100 ? 1 : rect.left == 200 ? 2 : 0;
    }
    void drawShape(CUISurface&, const SUIRect& rect) override { drawn.push_back(rect.left); }
    std::vector<int> drawn;
};

TEST(GraphicObjectsTest, ARepeaterDrawsAndTestsItsPrototypeAtEveryPlace) {
    CUISurface surface;
    auto* prototype = new CPlacedAnswer;
    CPlaces three({{0, 0, 1000, 1000}, {0, 100, 1000, 1000}, {0, 50, 1000, 1000}});
    GUIRepeater repeater(&three, prototype, true);
    repeater.draw(surface);
    EXPECT_EQ(prototype->drawn, (std::vector<int>{0, 100, 50}));
    EXPECT_EQ(prototype->coordinates, nullptr) << "put back after drawing";
    prototype->drawn.clear();
    repeater.drawRange(surface, 1, 99);
    EXPECT_EQ(prototype->drawn, (std::vector<int>{100, 50})) << "the last place lowered to the source's";

    // The places at x 0, 100 and 50 answer 0, 1 and 0, so the near hit must outlast the misses
    // around it. Unlike drawing, a hit test leaves the prototype at the place that answered.
    EXPECT_EQ(repeater.hitTest(surface, 500, 500), 1);
    EXPECT_EQ(prototype->coordinates, &three.systems[1]) << "left at the near place";

    CPlaces withHit({{0, 0, 1000, 1000}, {0, 100, 1000, 1000}, {0, 200, 1000, 1000}});
    repeater.setSource(&withHit);
    EXPECT_EQ(repeater.hitTest(surface, 500, 500), 2);
    // One request is enough only if the search begins at the last place, the one drawn on top.
    // Starting from the first would ask for three.
    EXPECT_EQ(withHit.asked, 1) << "a hit at the last place stops the search";
    EXPECT_EQ(prototype->coordinates, &withHit.systems[2]);
    repeater.visible = false;
    EXPECT_EQ(repeater.hitTest(surface, 500, 500), 0);
}

TEST(GraphicObjectsTest, BoxesAndEllipsesFillAndFrameAsTheirFlagsSay) {
    PUICoordinateSystem at;
    at.rect = {10, 10, 30, 30};
    struct SCase {
        const char* what;
        bool ellipse, frame, fill;
        std::uint16_t centre, edge;
    };
    const std::uint16_t red = 0x7C00, blue = 0x001F;
    // At (20, 10) a filled box shows its fill, because the fill takes in the top row, but an
    // ellipse filled without a frame leaves its topmost point empty.
    const SCase cases[] = {
        {"box filled", false, false, true, blue, blue},
        {"box framed only", false, true, false, 0, red},
        {"box both", false, true, true, blue, red},
        {"ellipse framed only", true, true, false, 0, red},
        {"ellipse filled", true, false, true, blue, 0},
    };
    for (const SCase& c : cases) {
        CUISurface picture;
        picture.allocatePixels(40, 40);
        GUIBox box(&at, kUIColorRed, kUIColorBlue, c.frame, c.fill);
        GUIEllipse ellipse(&at, kUIColorRed, kUIColorBlue, c.frame, c.fill);
        // The cast gives both arms of the conditional one type, so the reference binds to the
        // shape itself.
        CUIGraphicObject& shape = c.ellipse ? static_cast<CUIGraphicObject&>(ellipse) : box;
        shape.draw(picture);
        EXPECT_EQ(picture.pixelAt(20, 20), c.centre) << c.what;
        // The box's frame runs along its top edge; the circle's top point is (20, 10).
        EXPECT_EQ(picture.pixelAt(20, 10), c.edge) << c.what;
    }
}

TEST(GraphicObjectsTest, ASetDrawsItsMembersInOrderAndOnlyWhileVisible) {
    CUISurface picture;
    picture.allocatePixels(10, 10);
    PUICoordinateSystem all;
    all.rect = {0, 0, 10, 10};
    GUISet layer(true);
    layer.addObject(new GUIBox(&all, kUIColorRed, kUIColorRed, false, true));
    layer.addObject(new GUIBox(&all, kUIColorGreen, kUIColorGreen, false, true));
    layer.draw(picture);
    EXPECT_EQ(picture.pixelAt(5, 5), 0x03E0) << "the later member on top";
    EXPECT_EQ(layer.hitTest(picture, 5, 5), 2);
    layer.visible = false;
    EXPECT_EQ(layer.hitTest(picture, 5, 5), 0);
    // Wipes the green left by the first draw; otherwise the last check could not tell whether the
    // hidden set had drawn.
    picture.fillRect({0, 0, 10, 10}, kUIColorBlack, true);
    layer.draw(picture);
    EXPECT_EQ(picture.pixelAt(5, 5), 0);
}

}  // namespace
