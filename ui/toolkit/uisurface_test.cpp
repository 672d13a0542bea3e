/*
 * Exercises the pixel surface and the object set through their public calls, checking results in
 * the raw buffer, through the colour readers or as thrown messages. Many drawing cases paint white
 * on a buffer that starts black and compare the set of changed points with an expected set, so a
 * stray pixel fails as surely as a lacking one. The copy cases use a source whose pixel values
 * encode their own position, which shows where a copied pixel came from. The last case fills a set
 * with stub shapes that give fixed answers, to pin the order of the hit search.
 */
#include "ui/toolkit/uisurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/graphicobjects.h"

namespace {

// Only a thrown const char* is caught, the form in which the surface reports misuse. An exception
// of another type passes through to the test framework and fails the test.
std::string thrownText(const std::function<void()>& action) {
    try {
        action();
    } catch (const char* text) {
        return text;
    }
    return "";
}

// The points a drawing changed on a cleared surface, as (x, y) in drawing coordinates.
std::set<std::pair<int, int>> inkedPoints(const CUISurface& s) {
    // The walk covers bounds, so a buffer placed at (100, 50) yields points from (100, 50) on. A
    // pixel of 0 counts as untouched, so the surface must start cleared and the ink must not pack
    // to 0, as opaque black does.
    std::set<std::pair<int, int>> out;
    for (int y = s.bounds.top; y < s.bounds.bottom; ++y)
        for (int x = s.bounds.left; x < s.bounds.right; ++x)
            if (s.pixelAt(x, y) != 0) out.insert({x, y});
    return out;
}

TEST(UISurfaceTest, StandardColoursAndScaledColoursTruncate) {
    // The three factors prove truncation: 65535 times 0.75, 0.5 and 0.25 is 49151.25, 32767.5 and
    // 16383.75, giving 0xBFFF, 0x7FFF and 0x3FFF. Rounding to nearest would turn the last two into
    // 0x8000 and 0x4000.
    EXPECT_EQ(scaledColor(kUIColorWhite, 0.75f), kUIColorLightGrey);
    EXPECT_EQ(scaledColor(kUIColorWhite, 0.5f), kUIColorGrey);
    EXPECT_EQ(scaledColor(kUIColorWhite, 0.25f), kUIColorDarkGrey);
    EXPECT_EQ(scaledColor(kUIColorRed, 0.75f), kUIColorLightRed);
    EXPECT_EQ(scaledColor(kUIColorBlue, 0.5f), kUIColorDarkBlue);
    EXPECT_EQ(kUIColorLightGrey.red, 0xBFFF);
    EXPECT_EQ(kUIColorClear.alpha, 0xFFFF);
}

TEST(UISurfaceTest, BlendingLaysTheNewColourOverTheOldByItsTransparency) {
    const SUIColor halfBlack{0x8000, 0, 0, 0};
    const SUIColor mixed = uiBlendColors(halfBlack, kUIColorWhite);
    EXPECT_NEAR(mixed.red, 0x7FFF, 2);
    EXPECT_NEAR(mixed.green, 0x7FFF, 2);
    EXPECT_NEAR(mixed.blue, 0x7FFF, 2);
    // The result's transparency is about half that of the colour laid on, although the pixel
    // beneath is opaque.
    EXPECT_NEAR(mixed.alpha, 0x4000, 2);
    const SUIColor someColour{0x1234, 0x4000, 0x8000, 0xC000};
    EXPECT_EQ(uiBlendColors(someColour, kUIColorClear), someColour) << "over a fully transparent pixel";
    EXPECT_EQ(uiBlendColors(kUIColorClear, someColour), someColour) << "a fully transparent colour";

    // Through a pixel of each format: the read-back colour is the blend, at the format's precision.
    CUISurface argb, packed;
    ASSERT_TRUE(argb.createPixelsARGB(2, 2, true));
    ASSERT_TRUE(packed.createPixels1555(2, 2, true));
    for (CUISurface* s : {&argb, &packed}) {
        s->setPixel({1, 1}, kUIColorWhite);
        s->blendPixel({1, 1}, halfBlack);
        const SUIColor back = s->colorAt({1, 1});
        // The tolerance is one step of a five-bit channel: 0x10000 / 32 = 0x800.
        EXPECT_NEAR(back.red, 0x7FFF, 0x800);
        EXPECT_EQ(back.alpha & 0x8000, 0) << "a quarter transparent stays below the 1555 bit";
    }
    // Index 3 is pixel (1, 1) of a buffer two pixels wide: 1 * 2 + 1. ARGB keeps the high byte of
    // each channel, so 0x7FFF is stored as 0x7F; 1555 keeps the top five bits, and 0x7FFF >> 11 is
    // 15.
    EXPECT_EQ(static_cast<std::uint32_t*>(argb.pixels)[3], 0x3F7F7F7Fu);
    EXPECT_EQ(static_cast<std::uint16_t*>(packed.pixels)[3], (15 << 10) | (15 << 5) | 15);
}

TEST(UISurfaceTest, PixelFormatsPackAndReadBackAsTheirTags) {
    CUISurface s;
    ASSERT_TRUE(s.createPixelsARGB(3, 2, true));
    EXPECT_EQ(s.pixelFormat, kPixelFormatARGB);
    EXPECT_EQ(s.rowBytes, 12u);
    // The rectangle's order is top, left, bottom, right, so 3 wide by 2 high reads {0, 0, 2, 3}.
    EXPECT_EQ(s.bounds, (SUIRect{0, 0, 2, 3}));
    EXPECT_EQ(s.portRect, s.bounds);
    EXPECT_EQ(s.colorAt({2, 1}), kUIColorBlack) << "cleared to opaque black";
    s.setPixel({2, 1}, {0x8000, 0xFF00, 0x1200, 0x3400});
    // Index 5 is row 1 of three pixels plus column 2. The transparency goes in the top byte.
    EXPECT_EQ(static_cast<std::uint32_t*>(s.pixels)[5], 0x80FF1234u);
    EXPECT_EQ(s.colorAt({2, 1}), (SUIColor{0x8000, 0xFF00, 0x1200, 0x3400}));
    // Five bits widen by a plain shift: 31 << 11 is 0xF800, so full white does not read back as
    // 0xFFFF. The single transparency bit reads back as 0x8000.
    EXPECT_EQ(uiColorOf1555(0xFFFF), (SUIColor{0x8000, 0xF800, 0xF800, 0xF800}));
    EXPECT_EQ(uiPixel1555({0x8000, 0xFFFF, 0, 0x0800}), 0x8000 | 0x7C00 | 1);
}

TEST(UISurfaceTest, ALockedSurfaceRefusesNewOrFreedPixelsAndKeepsItsBuffer) {
    CUISurface s;
    ASSERT_TRUE(s.createPixels1555(4, 4, true));
    void* before = s.pixels;
    {
        // The lock lasts until access is destroyed at the end of this block, so the refusals below
        // have to be checked inside it.
        CUISurface::GetPixels access(&s, kPixelFormat1555);
        EXPECT_EQ(access.pixels(), before);
        EXPECT_EQ(thrownText([&] { s.createPixelsARGB(2, 2, true); }), "CUISurface::SetPixels - Surface is locked!");
        EXPECT_EQ(thrownText([&] { s.setPixels1555(nullptr, 1, 1, 2, false); }), "CUISurface::SetPixels - Surface is locked!");
        EXPECT_EQ(thrownText([&] { s.destroyPixels(); }), "CUISurface::DestroyPixels - surface is locked");
        EXPECT_EQ(s.pixels, before);
        EXPECT_EQ(s.pixelFormat, kPixelFormat1555);
    }
    EXPECT_EQ(s.lockCount, 0) << "the lock ends with the access";
    // The constructor throws here, so no destructor runs to release a lock; the count must
    // therefore be 0 when the exception leaves, which is checked below.
    EXPECT_EQ(thrownText([&] { CUISurface::GetPixels wrong(&s, kPixelFormatARGB); }), "CUISurface::GetPixels - Invalid Type");
    EXPECT_EQ(thrownText([] { CUISurface::GetPixels none(nullptr, kPixelFormat1555); }), "Surface is NULL");
    EXPECT_EQ(s.lockCount, 0);
    EXPECT_FALSE(s.createPixels1555(-1, 5, true)) << "an impossible buffer";
    EXPECT_EQ(s.pixels, before) << "a failed allocation leaves the surface as it was";
    // Without pixels every drawing does nothing.
    s.destroyPixels();
    // These calls must return quietly rather than throw or touch the null buffer.
    s.fillRect({0, 0, 4, 4}, kUIColorWhite, true);
    s.drawLine({0, 0}, {3, 3}, kUIColorWhite, true, 1);
    s.fillOval({0, 0, 4, 4}, kUIColorWhite, false);
    EXPECT_FALSE(s.hasPixels());
}

// One line to draw on a cleared 10 by 10 surface, with the exact points it must change; what names
// the case in a failure message.
struct SLineCase {
    const char* what;
    SUIPoint from, to;
    std::int16_t width;
    std::set<std::pair<int, int>> points;
};

TEST(UISurfaceTest, LinesAreClippedToTheBoundsAndLeaveOutTheirEndPoint) {
    std::set<std::pair<int, int>> row5;
    // Clipped to the buffer, the line ends at column 9, and that cut end is left out like an
    // ordinary end point, so the row stops at 8.
    for (int x = 0; x <= 8; ++x) row5.insert({x, 5});
    const SLineCase cases[] = {
        {"clipped at both ends", {-10, 5}, {20, 5}, 1, row5},
        {"wholly left", {-20, 1}, {-5, 8}, 1, {}},
        {"a single point", {2, 2}, {2, 2}, 1, {}},
        {"vertical, end left out", {3, 1}, {3, 4}, 1, {{3, 1}, {3, 2}, {3, 3}}},
        {"width 2 along x adds the pixel below", {1, 1}, {3, 1}, 2, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"width 3 plots two a step", {1, 4}, {3, 4}, 3, {{1, 3}, {1, 4}, {2, 3}, {2, 4}}},
        {"width 4 plots four a step", {1, 4}, {2, 4}, 4, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}},
        {"width 0 plots none", {1, 4}, {5, 4}, 0, {}},
    };
    for (const SLineCase& c : cases) {
        // A new surface for each case keeps the ink of one line out of the next comparison.
        CUISurface s;
        s.allocatePixels(10, 10);
        s.drawLine(c.from, c.to, kUIColorWhite, true, c.width);
        EXPECT_EQ(inkedPoints(s), c.points) << c.what;
    }
}

TEST(UISurfaceTest, PixelsOutsideTheClipOrTheBufferAreNeverWritten) {
    CUISurface s;
    s.allocatePixels(10, 10, 100, 50);  // drawing point (100, 50) is buffer pixel (0, 0)
    s.setClipRect({52, 102, 54, 104});  // drawing coordinates, both edges included
    // The rectangle is far larger than the buffer, so only the clip limits the result: three rows
    // by three columns.
    s.fillRect({0, 0, 1000, 1000}, kUIColorWhite, true);
    std::set<std::pair<int, int>> expected;
    for (int y = 52; y <= 54; ++y)
        for (int x = 102; x <= 104; ++x) expected.insert({x, y});
    EXPECT_EQ(inkedPoints(s), expected);
    // pointOutside tests the clip in buffer coordinates.
    EXPECT_TRUE(s.pointOutside({103, 53})) << "the same clip, read in buffer coordinates, misses it";
    // Point (103, 53) is buffer pixel (3, 3), which this clip holds; (105, 53) is pixel (5, 3),
    // one past its right edge.
    s.setClipRect({2, 2, 4, 4});
    EXPECT_FALSE(s.pointOutside({103, 53}));
    EXPECT_TRUE(s.pointOutside({105, 53}));
    // An empty clip means no clipping, which leaves just the buffer: x from 100 to 109 and y from
    // 50 to 59.
    s.setClipRect({});
    EXPECT_TRUE(s.pointOutside({99, 55}));
    EXPECT_TRUE(s.pointOutside({110, 55}));
    EXPECT_FALSE(s.pointOutside({109, 59}));
}

TEST(UISurfaceTest, AnOvalIsACircleOfTheWidthCentredInItsRectangle) {
    CUISurface s;
    s.allocatePixels(40, 40);
    s.frameOval({10, 5, 20, 25}, kUIColorWhite, true);  // 20 x 10: radius 10 about (15, 15)
    const auto points = inkedPoints(s);
    EXPECT_TRUE(points.count({15, 5})) << "top of the circle, 10 above the centre";
    EXPECT_TRUE(points.count({25, 15})) << "right";
    EXPECT_TRUE(points.count({15, 25})) << "bottom, beyond the rectangle";
    EXPECT_TRUE(points.count({5, 15}));
    for (const auto& [x, y] : points) {
        // The squared distance from the centre must lie between 9 * 9 and 10 * 10, which allows an
        // outline about one pixel thick and nothing inside it.
        const int d2 = (x - 15) * (x - 15) + (y - 15) * (y - 15);
        EXPECT_GE(d2, 81) << x << "," << y;
        EXPECT_LE(d2, 100) << x << "," << y;
    }
}

TEST(UISurfaceTest, AFilledOvalKeepsToTheBufferItsOriginAndItsClip) {
    // The three rectangles are in drawing coordinates. An empty clip leaves the oval limited by
    // the buffer alone, and copy selects which way of writing pixels is tried.
    struct SCase {
        const char* what;
        SUIRect bounds, clip, oval;
        bool copy;
    };
    const SCase cases[] = {
        {"direct, origin away from zero", {100, 200, 140, 240}, {}, {110, 210, 130, 230}, false},
        {"through pixels", {100, 200, 140, 240}, {}, {110, 210, 130, 230}, true},
        {"direct, clipped", {100, 200, 140, 240}, {10, 10, 120, 215}, {110, 210, 130, 230}, false},
        {"through pixels, clipped", {100, 200, 140, 240}, {10, 10, 120, 215}, {110, 210, 130, 230}, true},
        {"direct, taller than wide", {0, 0, 40, 40}, {}, {0, 15, 40, 25}, false},
        {"direct, half off the buffer", {0, 0, 40, 40}, {}, {-10, -10, 10, 10}, false},
    };
    for (const SCase& c : cases) {
        CUISurface direct;
        direct.allocatePixels(c.bounds.width(), c.bounds.height(), c.bounds.left, c.bounds.top);
        direct.setClipRect(c.clip);
        direct.fillOval(c.oval, kUIColorWhite, c.copy);
        // The fill must leave no lock behind whichever way it wrote, or the surface would refuse
        // new pixels later.
        EXPECT_EQ(direct.lockCount, 0) << c.what;
        // Every pixel within the circle's rows and columns, inside the buffer and clip, and no other.
        const int r = c.oval.width() / 2, cx = c.oval.left + r;
        std::set<std::pair<int, int>> expected;
        // Here i is the row's distance from the middle, starting at minus half the height.
        for (int y = c.oval.top, i = -(c.oval.height() / 2); y < c.oval.bottom; ++y, ++i) {
            // In the case taller than wide the radius is 5 while i runs from -20 to 19, so rows
            // more than 5 away from the middle have no pixels, and the root below would get a
            // negative number.
            if (r * r - i * i < 0) continue;
            const int j = static_cast<int>(std::sqrt(double(r * r - i * i)));
            // The right end is exclusive: with radius 10 and i = 6, j is 8 and the row covers 16
            // pixels, from cx - 8 to cx + 7. Where i equals the radius, j is 0 and the row is
            // empty.
            for (int x = cx - j; x < cx + j; ++x) {
                if (!c.bounds.contains(x, y)) continue;
                if (!c.clip.isEmpty() && !c.clip.holds(x, y)) continue;
                expected.insert({x, y});
            }
        }
        EXPECT_FALSE(expected.empty()) << c.what;
        EXPECT_EQ(inkedPoints(direct), expected) << c.what;
    }
}

// A picture whose pixel (x, y) holds x + 100 y in 1555 terms.
void numberedPicture(CUISurface& s, int w, int h) {
    // A fatal assertion returns only from this helper, not from the test that called it.
    ASSERT_TRUE(s.createPixels1555(w, h, true));
    // Indexing by y * w + x relies on rows without padding. The largest picture used, 100 by 100,
    // reaches 9999, which stays below the transparency bit.
    auto* p = static_cast<std::uint16_t*>(s.pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = static_cast<std::uint16_t>(x + 100 * y);
}

TEST(UISurfaceTest, CopyBitsScalesByNearestPixelOrCopiesRowsUnchanged) {
    CUISurface source;
    numberedPicture(source, 100, 100);
    CUISurface half;
    half.allocatePixels(50, 50);
    // At half size each target pixel takes the source pixel at twice its coordinates: (3, 7) reads
    // (6, 14), which holds 1406.
    source.copyBits(half, {0, 0, 50, 50});
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 50; x += 3) ASSERT_EQ(half.pixelAt(x, y), (2 * x) + 100 * (2 * y)) << x << "," << y;

    CUISurface same;
    same.allocatePixels(100, 100, 10, 20);
    // Top 20 and left 10 are the target's own origin and the size equals the source's, so the
    // whole buffer must match byte for byte.
    source.copyBits(same, {20, 10, 120, 110});
    EXPECT_EQ(std::memcmp(same.pixels, source.pixels, 100 * 100 * 2), 0);

    // Partly off the destination: the cut moves the source start.
    CUISurface offset;
    offset.allocatePixels(30, 30);
    // Top is -5 and left is -7, so seven columns and five rows are cut away: target (0, 0) reads
    // source (7, 5), which holds 507.
    source.copyBits(offset, {-5, -7, 95, 93});
    EXPECT_EQ(offset.pixelAt(0, 0), 7 + 100 * 5);
    EXPECT_EQ(offset.pixelAt(29, 29), 36 + 100 * 34);
}

TEST(UISurfaceTest, CopyBitsWithATransparentColourGoesOneToOneAndSkipsIt) {
    CUISurface source;
    numberedPicture(source, 4, 4);
    source.setUseTransparentColor(true);
    source.setTransparentColor(uiColorOf1555(101));  // pixel (1, 1)
    CUISurface target;
    target.allocatePixels(16, 16);
    // White shows which target pixels the copy left alone; the black of a new buffer would look
    // the same as source pixel 0.
    target.fillRect({0, 0, 16, 16}, kUIColorWhite, true);
    source.copyBits(target, {0, 0, 16, 16});  // four times larger, still one to one
    EXPECT_EQ(target.pixelAt(0, 0), 0);
    EXPECT_EQ(target.pixelAt(1, 1), 0x7FFF) << "the transparent pixel is skipped";
    EXPECT_EQ(target.pixelAt(3, 3), 303);
    EXPECT_EQ(target.pixelAt(4, 0), 0x7FFF) << "nothing beyond the source's size";
    // 1555 into ARGB converts one to one; ARGB into 1555 is refused.
    CUISurface plain;
    numberedPicture(plain, 2, 2);
    // Each five-bit value widens by eight: 31, 1 and 2 become 0xF8, 0x08 and 0x10, and the
    // transparency bit becomes 0x80.
    static_cast<std::uint16_t*>(plain.pixels)[1] = 0x8000 | (31 << 10) | (1 << 5) | 2;
    CUISurface wide;
    ASSERT_TRUE(wide.createPixelsARGB(8, 8, true));
    plain.copyBits(wide, {0, 0, 8, 8});
    EXPECT_EQ(static_cast<std::uint32_t*>(wide.pixels)[1], 0x80F80810u);
    EXPECT_EQ(static_cast<std::uint32_t*>(wide.pixels)[2], 0u) << "one to one";
    EXPECT_EQ(thrownText([&] { wide.copyBits(plain, {0, 0, 2, 2}); }), "CUISurface::GetPixels - Invalid Type");
}

// A shape at a fixed rectangle answering a fixed hit.
class CFixedAnswer : public CUIGraphicObject {
public:
    // The coordinate system is a member, so the pointer set here stays good for as long as the
    // shape exists.
    CFixedAnswer(int answer, const SUIRect& r) : answer_(answer) {
        place.rect = r;
        coordinates = &place;
    }
    // The point is ignored, so a miss has to come from the rectangle being tested before this is
    // called.
    int hitTestShape(const CUISurface&, const SUIRect&, const SUIPoint&) override { return answer_; }
    PUICoordinateSystem place;

private:
    int answer_;
};

TEST(UISurfaceTest, FindObjectAtPrefersAHitToANearOneAndTheTopMostNearOne) {
    CUISurface s;
    auto* near1 = new CFixedAnswer(1, {0, 0, 10, 10});
    auto* hit = new CFixedAnswer(2, {0, 0, 10, 10});
    auto* near2 = new CFixedAnswer(1, {0, 0, 10, 10});
    auto* elsewhere = new CFixedAnswer(2, {20, 20, 30, 30});
    // The set owns its shapes and deletes those left in it when it goes out of scope.
    CUIGOSet set(true);
    set.addObject(near1);
    set.addObject(hit);
    set.addObject(near2);
    set.addObject(elsewhere);
    EXPECT_EQ(set.objectAt(1), near1);
    EXPECT_EQ(set.objectAt(5), nullptr);
    CUIGraphicObject* found = nullptr;
    // The search passes elsewhere, whose rectangle is not at the point, keeps near2's 1 as a
    // candidate, then ends at hit's 2.
    EXPECT_EQ(set.findObjectAt(s, {5, 5}, found), 2);
    EXPECT_EQ(found, hit);
    // This also deletes the shape, so hit must not be used from here on.
    set.removeObject(hit, true);
    EXPECT_EQ(set.findObjectAt(s, {5, 5}, found), 1);
    EXPECT_EQ(found, near2) << "the one added last";
    // Reset to null so that a write on a miss would show.
    found = nullptr;
    EXPECT_EQ(set.findObjectAt(s, {15, 15}, found), 0);
    EXPECT_EQ(found, nullptr) << "untouched on a miss";
    EXPECT_EQ(set.hitTest(s, {10, 10}), 1) << "edges included";
    EXPECT_EQ(set.objectCount(), 3);
}

}  // namespace
