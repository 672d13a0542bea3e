#include "engine/drawsurface.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/bitfont.h"
#include "engine/packedbitmap.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/surface_font.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "engine/engineworld.h"
#include "support/testing/scoped_seam.h"

namespace {

using LitSet = std::set<std::pair<int, int>>;

LitSet litSetOf(const MappedFrame& frame) {
    const auto lit = frame.lit();
    return LitSet(lit.begin(), lit.end());
}

// The lit pixels' bounding box: left, top, right, bottom; all -1 when nothing is lit.
struct InkBox {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const InkBox&) const = default;
};
InkBox inkBoxOf(const MappedFrame& frame) {
    InkBox box;
    bool any = false;
    for (auto [x, y] : frame.lit()) {
        if (!any) box = {x, y, x, y};
        any = true;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
    return box;
}
std::ostream& operator<<(std::ostream& out, const InkBox& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// A palette whose entry i is (i, i, i) except those given, so indices read back plainly.
void paletteOfGreys() {
    for (int i = 0; i < 256; ++i)
        vgaPalette[3 * i] = vgaPalette[3 * i + 1] = vgaPalette[3 * i + 2] = static_cast<std::uint8_t>(i);
    setColorTable16();
}

// Bytes that differ from point to point, so a stray or a missing write shows.
void fillWithPattern(MappedFrame& frame) {
    for (std::size_t i = 0; i < frame.bytes().size(); ++i) frame.bytes()[i] = static_cast<std::uint8_t>(0x35 + 7 * i);
}

TEST(DrawSurface, TheWholeScreenSurfaceStopsOneShortOfTheScreen) {
    ScopedDrawState state;
    MappedFrame frame(640, 480, 8);
    const CDrawSurface screen;
    EXPECT_EQ(screen.width, 639);
    EXPECT_EQ(screen.height, 479);
    EXPECT_EQ(screen.originX, 0);
    EXPECT_EQ(screen.originY, 0);
    EXPECT_EQ(screen.clipRight, 638);
    EXPECT_EQ(screen.clipBottom, 478);
    CDrawSurface::setColor(7);
    screen.clear();
    EXPECT_EQ(frame.pixel(638, 478), 7u);
    EXPECT_EQ(frame.pixel(639, 0), 0u) << "the screen's last column is never written";
    EXPECT_EQ(frame.pixel(0, 479), 0u) << "nor its last row";
}

TEST(DrawSurface, AChildIsPlacedInItsParentAndClippedByItAndTheScreen) {
    ScopedDrawState state;
    MappedFrame frame(320, 200, 8);
    struct Case {
        const char* what;
        int px, py, pw, ph;  // parent on the screen
        int x, y, w, h;      // child in the parent
        int originX, originY, left, top, right, bottom;
    };
    const Case cases[] = {
        {"inside", 100, 50, 80, 60, 10, 10, 20, 15, 110, 60, 110, 60, 129, 74},
        {"past the parent's far edges", 100, 50, 80, 60, 70, 50, 40, 40, 170, 100, 170, 100, 179, 109},
        {"before the parent's near edges", 100, 50, 80, 60, -5, -8, 20, 20, 95, 42, 100, 50, 114, 61},
        {"past the screen", 300, 190, 80, 60, 10, 5, 30, 30, 310, 195, 310, 195, 319, 199},
        {"before the screen", -40, -30, 80, 60, 0, 0, 50, 50, -40, -30, 0, 0, 9, 19},
    };
    for (const Case& c : cases) {
        const CDrawSurface parent(c.px, c.py, c.pw, c.ph, nullptr);
        const CDrawSurface child(c.x, c.y, c.w, c.h, &parent);
        EXPECT_EQ(child.width, c.w) << c.what;
        EXPECT_EQ(child.height, c.h) << c.what;
        EXPECT_EQ(child.originX, c.originX) << c.what;
        EXPECT_EQ(child.originY, c.originY) << c.what;
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        CDrawSurface::setColor(9);
        child.fillRect(-1000, -1000, 1000, 1000);
        EXPECT_EQ(inkBoxOf(frame), (InkBox{c.left, c.top, c.right, c.bottom})) << c.what;
    }
}

TEST(DrawSurface, NegativeColoursDarkenWhatFillsCoverAtSixteenAndThirtyTwoBitsOnly) {
    struct Case {
        int bits, index;
        std::uint32_t before, after;
    };
    const Case cases[] = {
        {32, -1, 0x00FF8040, 0x007F4020},
        {32, -2, 0x00FF8040, 0x003F2010},
        {16, -1, 0xFFFF, 0x7BEF},  // 31,63,31 -> 15,31,15
        {16, -2, 0xF7DE, 0x39E7},  // 30,62,30 -> 7,15,7
        {8, -1, 0x66, 0x66},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(16, 6, c.bits);
        paletteOfGreys();
        const CDrawSurface surface(0, 0, 16, 6, nullptr);
        if (c.bits == 32) {
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 16; ++x) std::memcpy(frame.bytes().data() + 4 * (y * 16 + x), &c.before, 4);
        } else if (c.bits == 16) {
            const auto v = static_cast<std::uint16_t>(c.before);
            for (int i = 0; i < 16 * 6; ++i) std::memcpy(frame.bytes().data() + 2 * i, &v, 2);
        } else {
            std::fill(frame.bytes().begin(), frame.bytes().end(), static_cast<std::uint8_t>(c.before));
        }
        CDrawSurface::setColor(c.index);
        EXPECT_TRUE(CDrawSurface::shading());
        // Odd start and odd length: the lone pixels before and after the pairs at 16 bits.
        surface.fillRect(3, 1, 12, 3);
        surface.plot(0, 5);
        surface.vLine(15, 4, 5);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool covered =
                    (x >= 3 && x <= 12 && y >= 1 && y <= 3) || (x == 0 && y == 5) || (x == 15 && y >= 4);
                EXPECT_EQ(frame.pixel(x, y), covered ? c.after : c.before)
                    << c.bits << " bits, colour " << c.index << " at " << x << "," << y;
            }
        }
        CDrawSurface::setColor(1);
        EXPECT_FALSE(CDrawSurface::shading()) << "a colour ends the darkening";
    }
}

TEST(DrawSurface, ColoursTakeTheFramesPixelForm) {
    struct Case {
        int bits;
        std::uint32_t white, red;
    };
    const Case cases[] = {{32, 0xFFFFFF, 0xFF0000}, {16, 0xFFFF, 0xF800}};
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(4, 4, c.bits);
        CDrawSurface::setWhite();
        EXPECT_EQ(CDrawSurface::currentPixel(), c.white);
        CDrawSurface::setColor(255, 0, 0);
        EXPECT_EQ(CDrawSurface::currentPixel(), c.red);
        CDrawSurface::setBlack();
        EXPECT_EQ(CDrawSurface::currentPixel(), 0u);
    }
    ScopedDrawState state;
    MappedFrame frame(4, 4, 8);
    std::uint8_t savedMap[32768];
    std::memcpy(savedMap, quickMap, sizeof savedMap);
    quickMap[(200 / 8) * 1024 + (100 / 8) * 32 + 50 / 8] = 77;
    CDrawSurface::setColor(200, 100, 50);
    EXPECT_EQ(CDrawSurface::currentPixel(), 77u) << "8 bits through the quick map";
    EXPECT_EQ(CDrawSurface::colorIndex(), 77);
    std::memcpy(quickMap, savedMap, sizeof savedMap);
}

TEST(DrawSurface, AnUnknownDepthIsFatal) {
    struct Case {
        const char* message;
        void (*draw)(const CDrawSurface&);
    };
    const Case cases[] = {
        {"Invalid bitsPerPixel in CDrawSurface::setColor",
         [](const CDrawSurface&) { CDrawSurface::setColor(1, 2, 3); }},
        {"Invalid bitsPerPixel in CDrawSurface::setColor", [](const CDrawSurface&) { CDrawSurface::setColor(-1); }},
        {"Invalid bitsPerPixel!", [](const CDrawSurface& s) { s.fillRect(0, 0, 1, 1); }},
        {"Invalid bitsPerPixel!", [](const CDrawSurface& s) { s.plot(1, 1); }},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(4, 4, 8);
        const CDrawSurface surface(0, 0, 4, 4, nullptr);
        CDrawSurface::setColor(3);
        ScopedFatalCatcher fatal;
        bitsPerPixel = 24;
        try {
            c.draw(surface);
            ADD_FAILURE() << "no fatal report: " << c.message;
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        bitsPerPixel = 8;
    }
}

TEST(DrawSurface, LinesAreClippedAndWalkedToTheirExactEnds) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        LitSet expected;
    };
    const Case cases[] = {
        {"x-major",
         0,
         0,
         10,
         9,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 8}, {10, 9}}},
        {"the same line drawn backwards",
         10,
         9,
         0,
         0,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 8}, {10, 9}}},
        {"y-major leaning left", 3, 0, 1, 4, {{3, 0}, {3, 1}, {2, 2}, {2, 3}, {1, 4}}},
        {"one point", 4, 4, 4, 4, {{4, 4}}},
        // Moved onto the left edge at (0, 7), then onto the bottom edge at (2, 11), truncating.
        {"clipped at two edges", -5, 0, 5, 15, {{0, 7}, {0, 8}, {1, 9}, {1, 10}, {2, 11}}},
        {"wholly beside the surface", -5, 0, -1, 9, {}},
        {"across a corner outside", -3, 2, 2, -3, {}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(24, 24, 8);
        const CDrawSurface surface(5, 5, 12, 12, nullptr);
        CDrawSurface::setColor(1);
        surface.drawLine(c.x1, c.y1, c.x2, c.y2);
        LitSet expected;
        for (auto [x, y] : c.expected) expected.insert({x + 5, y + 5});
        EXPECT_EQ(litSetOf(frame), expected) << c.what;
    }
}

TEST(DrawSurface, OutlinesRunsAndCircles) {
    struct Case {
        const char* what;
        void (*draw)(const CDrawSurface&);
        LitSet expected;
    };
    const Case cases[] = {
        {"rectangle",
         [](const CDrawSurface& s) { s.drawRect(1, 1, 3, 2); },
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        {"frame",
         [](const CDrawSurface& s) { s.drawFrame(); },
         {{0, 0},
          {1, 0},
          {2, 0},
          {3, 0},
          {4, 0},
          {5, 0},
          {0, 1},
          {5, 1},
          {0, 2},
          {5, 2},
          {0, 3},
          {5, 3},
          {0, 4},
          {1, 4},
          {2, 4},
          {3, 4},
          {4, 4},
          {5, 4}}},
        {"reversed runs draw nothing",
         [](const CDrawSurface& s) {
             s.hLine(3, 1, 2);
             s.vLine(1, 3, 2);
             s.fillRect(2, 2, 1, 3);
         },
         {}},
        {"circle of radius 2",
         [](const CDrawSurface& s) { s.drawCircle(3, 2, 2); },
         {{3, 0}, {3, 4}, {1, 2}, {5, 2}, {2, 0}, {4, 0}, {2, 4}, {4, 4}, {1, 1}, {5, 1}, {1, 3}, {5, 3}}},
        {"circle of radius 0", [](const CDrawSurface& s) { s.drawCircle(3, 2, 0); }, {}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(6, 5, 8);
        const CDrawSurface surface(0, 0, 6, 5, nullptr);
        CDrawSurface::setColor(1);
        c.draw(surface);
        EXPECT_EQ(litSetOf(frame), c.expected) << c.what;
    }
}

TEST(DrawSurface, PointsACircleMeetsTwiceAreDarkenedTwice) {
    ScopedDrawState state;
    MappedFrame frame(5, 5, 32);
    const CDrawSurface surface(0, 0, 5, 5, nullptr);
    const std::uint32_t grey = 0x00808080;
    for (int i = 0; i < 25; ++i) std::memcpy(frame.bytes().data() + 4 * i, &grey, 4);
    CDrawSurface::setColor(-1);
    surface.drawCircle(2, 2, 1);
    EXPECT_EQ(frame.pixel(3, 2), 0x00080808u) << "each point of a circle of radius 1 is met four times";
    EXPECT_EQ(frame.pixel(2, 2), grey);
    CDrawSurface::setColor(-1);
    surface.drawRect(0, 0, 4, 4);
    EXPECT_EQ(frame.pixel(0, 0), 0x00202020u) << "the outline's corners belong to two sides";
    EXPECT_EQ(frame.pixel(2, 0), 0x00404040u);
}

TEST(DrawSurface, BitmapsAreClippedToTheSurface) {
    ScopedDrawState state;
    MappedFrame frame(16, 16, 8);
    setClipWindow(-1, -1, 16, 16);
    std::vector<std::uint8_t> pixels(4 * 4, 5);
    CPackedBitmap bitmap;
    bitmap.load(pixels.data(), 4, 4, -1, 0);
    const CDrawSurface surface(4, 4, 6, 6, nullptr);
    surface.drawBitmap(4, -2, &bitmap);
    surface.drawBitmap(0, 0, nullptr);
    EXPECT_EQ(inkBoxOf(frame), (InkBox{8, 4, 9, 5}));
}

TEST(DrawSurface, FillsWriteTheCurrentPixelOverTheirRectangleAtEveryDepth) {
    struct Depth {
        int bits;
        std::uint32_t pixel;
    };
    struct Area {
        const char* what;
        int surfaceX, surfaceY, surfaceWidth, surfaceHeight;  // on the 23 x 9 screen
        int x1, y1, x2, y2;                                   // the fill, local
        InkBox expected;
    };
    const Depth depths[] = {{8, 9}, {16, 0xCB26}, {32, 0x00C86432}};
    const Area areas[] = {
        // Odd start and odd width, past the surface's right edge (screen column 21).
        {"part of the rows", 2, 1, 20, 7, 1, 1, 25, 4, {3, 2, 21, 5}},
        {"whole rows", 0, 0, 23, 9, -5, 2, 40, 5, {0, 2, 22, 5}},
        {"one row", 0, 0, 23, 9, 0, 7, 22, 7, {0, 7, 22, 7}},
    };
    for (const Depth& d : depths)
        for (const Area& a : areas)
            for (int pad : {0, 3}) {  // 3 bytes between rows: no row starts where the last ended
                ScopedDrawState state;
                MappedFrame frame(23, 9, d.bits, pad);
                std::fill(frame.bytes().begin(), frame.bytes().end(), 0x11);
                const std::uint32_t before = frame.pixel(0, 0);
                if (d.bits == 8)
                    CDrawSurface::setColor(9);
                else
                    CDrawSurface::setColor(200, 100, 50);
                const CDrawSurface surface(a.surfaceX, a.surfaceY, a.surfaceWidth, a.surfaceHeight, nullptr);
                surface.fillRect(a.x1, a.y1, a.x2, a.y2);
                const InkBox& e = a.expected;
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 23; ++x) {
                        const bool inside = x >= e.left && x <= e.right && y >= e.top && y <= e.bottom;
                        ASSERT_EQ(frame.pixel(x, y), inside ? d.pixel : before)
                            << a.what << ", " << d.bits << " bits, rows padded by " << pad << ", at " << x << "," << y;
                    }
            }
}

// Runs leave the frame exactly as the same runs filled one by one in their colours, whatever
// the depth, the clip and the rows' alignment, and a darkening colour current plays no part.
TEST(DrawSurface, RunsFillAsEachWouldAloneInItsOwnColour) {
    struct Run {
        int y, x1, x2, index;
    };
    const Run runs[] = {
        {1, 1, 25, 200},   // past the surface's right edge
        {0, -5, 2, 90},    // past its left edge
        {-1, 0, 9, 90},    // above it
        {2, 6, 6, 17},     // one pixel
        {3, 9, 4, 17},     // reversed: nothing
        {9, 3, 17, 250},   // past its bottom
        {3, 0, 18, 120},   // one long run
        {3, 4, 7, 5},      // over part of it
    };
    for (int bits : {8, 16, 32})
        for (int pad : {0, 3}) {
            auto drawn = [&](bool together) {
                ScopedDrawState state;
                MappedFrame frame(23, 11, bits, pad);
                paletteOfGreys();
                fillWithPattern(frame);
                const CDrawSurface parent(1, 1, 21, 9, nullptr);
                const CDrawSurface surface(2, 1, 30, 30, &parent);
                std::vector<SSurfaceRun> list;
                for (const Run& r : runs) {
                    CDrawSurface::setColor(r.index);
                    if (!together) surface.fillRect(r.x1, r.y, r.x2, r.y);
                    list.push_back({r.y, r.x1, r.x2, CDrawSurface::currentPixel()});
                }
                if (together) {
                    CDrawSurface::setColor(-2);
                    surface.fillRuns(static_cast<int>(list.size()), list.data());
                }
                return std::vector<std::uint8_t>(frame.bytes().begin(), frame.bytes().end());
            };
            EXPECT_EQ(drawn(true), drawn(false)) << bits << " bits, rows padded by " << pad;
        }
}

// A mask plots what plotting each of its set points would, clipped and shaded alike, also
// spread out by a step and read with a wider row stride, and held as bits a row.
TEST(DrawSurface, AMaskPlotsWhatEachOfItsPointsWould) {
    const int width = 9, height = 6, stride = 11;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(stride) * height);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = (i * 7 + i / 5) % 3 == 0 ? 255 : (i % 4 == 1 ? 1 : 0);
    // A clear row, and a row clear but for its last point, as glyphs have them.
    std::fill_n(mask.begin() + 2 * stride, width, 0);
    std::fill_n(mask.begin() + 4 * stride, width - 1, 0);
    for (int bits : {8, 16, 32})
        for (int colour : {77, -2})
            for (int step : {1, 2})
                for (auto [px, py] : {std::pair{-3, -2}, std::pair{4, 1}, std::pair{12, 5}}) {
                    const int x = px, y = py;
                    auto drawn = [&](bool together) {
                        ScopedDrawState state;
                        MappedFrame frame(23, 13, bits, 3);
                        paletteOfGreys();
                        fillWithPattern(frame);
                        const CDrawSurface parent(1, 1, 19, 10, nullptr);
                        const CDrawSurface surface(2, 1, 30, 30, &parent);
                        CDrawSurface::setColor(colour);
                        if (together && step == 1 && width <= 32) {
                            // As bits a row, the other form of the same mask.
                            std::vector<std::uint32_t> rows(height, 0);
                            for (int r = 0; r < height; ++r)
                                for (int c = 0; c < width; ++c)
                                    if (mask[static_cast<std::size_t>(r * stride + c)]) rows[r] |= 1u << c;
                            surface.plotRowBits(x, y, height, rows.data());
                            const std::vector<std::uint8_t> bits(frame.bytes().begin(), frame.bytes().end());
                            fillWithPattern(frame);
                            surface.plotMask(x, y, width, height, mask.data(), stride, step);
                            EXPECT_EQ(bits, std::vector<std::uint8_t>(frame.bytes().begin(), frame.bytes().end()))
                                << "bits a row, " << bits.size();
                        } else if (together) {
                            surface.plotMask(x, y, width, height, mask.data(), stride, step);
                        } else {
                            for (int r = 0; r < height; ++r)
                                for (int c = 0; c < width; ++c)
                                    if (mask[static_cast<std::size_t>(r * stride + c)])
                                        surface.plot(x + c * step, y + r * step);
                        }
                        return std::vector<std::uint8_t>(frame.bytes().begin(), frame.bytes().end());
                    };
                    EXPECT_EQ(drawn(true), drawn(false))
                        << bits << " bits, colour " << colour << ", step " << step << " at " << x << "," << y;
                }
}

// Rows of all 32 bits plot what their points would, wherever the clip cuts them: through the
// first and the last bit, and wholly off either side or above and below.
TEST(DrawSurface, FullRowsOfBitsPlotWhatEachOfTheirPointsWould) {
    const std::uint32_t rows[] = {0xFFFFFFFFu, 0x80000001u, 0u, 0x7FFFFFFEu, 0xA5A5A5A5u};
    const int rowCount = static_cast<int>(std::size(rows));
    for (int bits : {8, 32})
        for (int colour : {77, -2})
            // The clip's columns are 4 to 60 from the surface's origin at column 4: from -31 only
            // the last bit shows, from 26 all but the last.
            for (const std::pair<int, int>& at : {std::pair{-20, 1}, std::pair{-31, 2}, std::pair{-32, 2}, std::pair{5, -3},
                                                  std::pair{18, 6}, std::pair{26, 4}, std::pair{40, 1}, std::pair{57, 1},
                                                  std::pair{3, 11}, std::pair{-2, -9}}) {
                const int x = at.first, y = at.second;
                auto drawn = [&](bool together) {
                    ScopedDrawState state;
                    MappedFrame frame(80, 16, bits, 3);
                    paletteOfGreys();
                    fillWithPattern(frame);
                    const CDrawSurface parent(1, 1, 60, 12, nullptr);
                    const CDrawSurface surface(3, 2, 70, 30, &parent);
                    CDrawSurface::setColor(colour);
                    if (together) {
                        surface.plotRowBits(x, y, rowCount, rows);
                    } else {
                        for (int r = 0; r < rowCount; ++r)
                            for (int c = 0; c < 32; ++c)
                                if (rows[r] >> c & 1u) surface.plot(x + c, y + r);
                    }
                    return std::vector<std::uint8_t>(frame.bytes().begin(), frame.bytes().end());
                };
                EXPECT_EQ(drawn(true), drawn(false)) << bits << " bits, colour " << colour << " at " << x << "," << y;
            }
}

// Closed outlines: the last point joins the first.
TEST(DrawSurface, PolylinesCloseTheirOutline) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> points;
        LitSet expected;
    };
    const Case cases[] = {
        {"triangle",
         {0, 0, 4, 0, 0, 4},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}, {0, 3}, {0, 2}, {0, 1}}},
        {"one point", {3, 2}, {{3, 2}}},
        {"two points: one segment", {1, 1, 4, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"clipped", {-3, 2, 9, 2, 9, 3}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(6, 6, 8);
        const CDrawSurface surface(0, 0, 6, 6, nullptr);
        CDrawSurface::setColor(1);
        surface.drawPolyline(static_cast<int>(c.points.size() / 2), c.points.data());
        EXPECT_EQ(litSetOf(frame), c.expected) << c.what;
    }
    ScopedDrawState state;
    MappedFrame frame(6, 6, 8);
    const CDrawSurface surface(0, 0, 6, 6, nullptr);
    const std::int32_t point[] = {1, 1};
    CDrawSurface::setColor(1);
    surface.drawPolyline(0, point);
    surface.drawPolyline(-1, point);
    EXPECT_EQ(litSetOf(frame), LitSet{}) << "no points";
}

TEST(DrawSurface, PolygonsFillEachEdgesRowsFromItsTopToTheRowAboveItsBottom) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> points;
        LitSet expected;
    };
    LitSet triangle;  // right angle at the top left: row r spans 0 .. 6 - r, rows 0 to 5
    for (int r = 0; r <= 5; ++r)
        for (int x = 0; x <= 6 - r; ++x) triangle.insert({x + 1, r + 1});
    LitSet square;
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 5; ++x) square.insert({x + 1, y + 1});
    LitSet notched;  // spans 0..2 and 4..6 on rows 0 to 2, then 0..6 on rows 3 and 4
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 6; ++x)
            if (x != 3 || y >= 3) notched.insert({x + 1, y + 1});
    const Case cases[] = {
        {"square: its bottom row is left out", {1, 1, 5, 1, 5, 4, 1, 4}, square},
        {"triangle", {0, 0, 6, 0, 0, 6}, triangle},
        {"notched", {0, 0, 2, 0, 2, 3, 4, 3, 4, 0, 6, 0, 6, 5, 0, 5}, notched},
        {"two points", {0, 0, 6, 6}, {}},
        {"flat", {0, 2, 3, 2, 6, 2}, {}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(10, 10, 8);
        const CDrawSurface surface(1, 1, 8, 8, nullptr);
        CDrawSurface::setColor(1);
        surface.fillPoly(static_cast<int>(c.points.size() / 2), c.points.data());
        EXPECT_EQ(litSetOf(frame), c.expected) << c.what;
    }
}

// What `draw` lights on a 50 x 50 frame through a surface over all of it, kept to the clip
// (10, 10)-(29, 29); and what it lights through a surface of the same origin clipped there.
template <class Draw>
std::pair<LitSet, LitSet> croppedAndClipped(Draw draw) {
    ScopedDrawState state;
    MappedFrame frame(50, 50, 8);
    CDrawSurface::setColor(1);
    draw(CDrawSurface(0, 0, 50, 50, nullptr));
    LitSet cropped;
    for (auto [x, y] : frame.lit())
        if (x >= 10 && x <= 29 && y >= 10 && y <= 29) cropped.insert({x, y});
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    const CDrawSurface window(10, 10, 20, 20, nullptr);
    draw(CDrawSurface(-10, -10, 50, 50, &window));
    return {cropped, litSetOf(frame)};
}

// The same polygon through a smaller clip fills exactly the pixels of the whole drawing that
// lie inside the clip.
TEST(DrawSurface, AClippedPolygonFillsWhatTheWholeOneFillsInsideTheClip) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> points;
        bool nothingInside;
    };
    const Case cases[] = {
        {"across every edge", {-6, 14, 20, -5, 45, 30, 12, 44}, false},
        {"a star", {20, 2, 25, 34, 4, 14, 36, 14, 15, 34}, false},
        {"resting on the clip's top row", {10, 0, 30, 0, 20, 10}, true},
        {"hanging from the clip's bottom row", {20, 29, 30, 38, 10, 38}, false},
        {"far off the screen", {-2000000000, -2000000000, 2000000000, 20, -2000000000, 2000000000}, false},
    };
    for (const Case& c : cases) {
        const auto [cropped, clipped] = croppedAndClipped([&](const CDrawSurface& surface) {
            surface.fillPoly(static_cast<int>(c.points.size() / 2), c.points.data());
        });
        EXPECT_EQ(cropped.empty(), c.nothingInside) << c.what;
        EXPECT_EQ(clipped, cropped) << c.what;
    }
}

// A shape's runs, made once and written with fillRuns, write what fillPoly then drawPolyline
// write in those two pixels, wherever the surface holds the points.
TEST(DrawSurface, AShapesRunsWriteWhatItsFillAndOutlineWrite) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> points;
    };
    const Case cases[] = {
        {"a chevron with a doubled point", {10, 0, 1, 2, 1, 5, 10, 0, 19, 5, 19, 2, 10, 0}},
        {"a star", {10, 1, 14, 17, 2, 7, 18, 7, 6, 17}},
        {"steep and shallow edges either way", {0, 0, 17, 3, 15, 16, 11, 2, 3, 15}},
        {"notched, with level edges", {0, 0, 2, 0, 2, 3, 4, 3, 4, 0, 6, 0, 6, 5, 0, 5}},
        {"two points", {1, 1, 12, 6}},
        {"one point", {4, 4}},
    };
    for (const Case& c : cases)
        for (int bits : {8, 16, 32}) {
            const int count = static_cast<int>(c.points.size() / 2);
            auto drawn = [&](bool asRuns) {
                ScopedDrawState state;
                MappedFrame frame(40, 30, bits, 2);
                paletteOfGreys();
                const CDrawSurface surface(12, 6, 26, 22, nullptr);
                CDrawSurface::setColor(90);
                const std::uint32_t fill = CDrawSurface::currentPixel();
                if (!asRuns) surface.fillPoly(count, c.points.data());
                CDrawSurface::setColor(200);
                const std::uint32_t outline = CDrawSurface::currentPixel();
                if (!asRuns) surface.drawPolyline(count, c.points.data());
                if (asRuns) {
                    EXPECT_TRUE(surface.holds(count, c.points.data())) << c.what;
                    std::vector<SSurfaceRun> runs;
                    CDrawSurface::polygonRuns(count, c.points.data(), fill, runs);
                    CDrawSurface::polylineRuns(count, c.points.data(), outline, runs);
                    surface.fillRuns(static_cast<int>(runs.size()), runs.data());
                }
                return std::vector<std::uint8_t>(frame.bytes().begin(), frame.bytes().end());
            };
            const auto expected = drawn(false);
            EXPECT_NE(expected, std::vector<std::uint8_t>(expected.size(), 0)) << c.what;
            EXPECT_EQ(drawn(true), expected) << c.what << " at " << bits << " bits";
        }
}

// A surface holds the points inside its clip and the frame, edges included.
TEST(DrawSurface, ASurfaceHoldsThePointsItMayWrite) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> points;
        bool held;
    };
    const Case cases[] = {
        {"inside", {0, 0, 5, 3}, true},
        {"on the clip's far corner", {7, 4}, true},
        {"one past the parent's clip", {8, 2}, false},
        {"above", {3, -1}, false},
        {"left of the clip", {-1, 5}, false},
        {"no points", {}, true},
    };
    ScopedDrawState state;
    MappedFrame frame(20, 10, 8);
    const CDrawSurface parent(0, 0, 11, 9, nullptr);
    const CDrawSurface surface(3, 4, 12, 8, &parent);  // clipped to columns 3-10, rows 4-8
    for (const Case& c : cases)
        EXPECT_EQ(surface.holds(static_cast<int>(c.points.size() / 2), c.points.data()), c.held) << c.what;
    const CDrawSurface leftOfFrame(-3, 0, 12, 8, nullptr);
    const std::int32_t frameEdge[] = {3, 0}, pastFrameEdge[] = {2, 0};
    EXPECT_TRUE(leftOfFrame.holds(1, frameEdge));
    EXPECT_FALSE(leftOfFrame.holds(1, pastFrameEdge));
}

namespace polyedges {

// A saw of n edges between rows low and high (n even): (i, low) and (i, high) by turns.
std::vector<std::int32_t> saw(int n, int low, int high) {
    std::vector<std::int32_t> points;
    for (int i = 0; i < n; ++i) {
        points.push_back(i);
        points.push_back(i % 2 ? high : low);
    }
    return points;
}

TEST(DrawSurfacePolygonEdges, AFortyFirstEdgeAcrossTheClipRowsIsFatal) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> points;
        bool fatal;
    };
    auto withHorizontals = [](std::vector<std::int32_t> points) {
        std::vector<std::int32_t> doubled;
        for (std::size_t i = 0; i < points.size(); i += 2)
            for (int copy = 0; copy < 2; ++copy) {
                doubled.push_back(2 * points[i] + copy);
                doubled.push_back(points[i + 1]);
            }
        return doubled;
    };
    auto plusPoint = [](std::vector<std::int32_t> points, int x, int y) {
        points.push_back(x);
        points.push_back(y);
        return points;
    };
    // Surface rows 0..19 (screen 10..29).
    const Case cases[] = {
        {"40 edges", saw(40, 2, 12), false},
        {"41 edges", plusPoint(saw(40, 2, 12), 40, 7), true},
        {"40 edges and 40 horizontal ones", withHorizontals(saw(40, 2, 12)), false},
        {"41 edges between horizontal ones", withHorizontals(plusPoint(saw(40, 2, 12), 40, 7)), true},
        {"44 edges above the clip rows", saw(44, -30, -1), false},
        {"44 edges below them", saw(44, 20, 40), false},
        {"44 edges ending on the first row, which they leave out", saw(44, -30, 0), false},
        {"44 edges reaching into the first row", saw(44, -30, 1), true},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(60, 40, 8);
        const CDrawSurface surface(0, 10, 60, 20, nullptr);
        CDrawSurface::setColor(1);
        ScopedFatalCatcher fatal;
        try {
            surface.fillPoly(static_cast<int>(c.points.size() / 2), c.points.data());
            EXPECT_FALSE(c.fatal) << c.what << ": no fatal report";
        } catch (const FatalError& e) {
            EXPECT_TRUE(c.fatal) << c.what << ": " << e.what();
            EXPECT_STREQ(e.what(), "CDrawSurface::fillPoly - too many edges!") << c.what;
        }
    }
}

}  // namespace polyedges

namespace dashes {

// The frame number and step surfaces read while it lives, and the dash settings put back.
// Each new frame has a number never used before in this program.
class DashClock {
public:
    DashClock() { engineFrame = {number, 0}; }
    ~DashClock() {
        engineFrame = saved_;
        CDrawSurface::setDashLength(1);
        CDrawSurface::setDashPeriod(0.1f);
    }
    DashClock(const DashClock&) = delete;
    DashClock& operator=(const DashClock&) = delete;

    // A new frame after `step` 1/65,536 s.
    static void nextFrame(std::int32_t step) {
        engineFrame = {++number, step};
    }
    // Starts the pattern over: one frame long enough to carry it past two dashes, drawn.
    static void restart() {
        nextFrame(1000 * 65536);
        const CDrawSurface nowhere(0, 0, 0, 0, nullptr);
        nowhere.drawDashedRect(0, 0, 1, 1);
        nextFrame(0);
    }

private:
    static inline std::int32_t number = 1000;
    SEngineFrame saved_ = engineFrame;
};

// Rectangle (0, 0)-(4, 3) walked clockwise from its top-left corner: top row, right column,
// bottom row leftwards, left column upwards; each corner once.
const std::pair<int, int> kWalk[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2},
                                     {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}};

// The walk's points whose place k (from `shift` on) falls in a dash of `length`.
LitSet dashedWalk(int length, int shift) {
    LitSet lit;
    for (int k = 0; k < 14; ++k)
        if ((k + shift) % (2 * length) < length) lit.insert({kWalk[k].first + 2, kWalk[k].second + 1});
    return lit;
}

TEST(DrawSurfaceDashes, DashesAndGapsOfTheLengthRunClockwise) {
    struct Case {
        int length;  // as set
        int x1, y1, x2, y2;
        LitSet expected;
    };
    const Case cases[] = {
        {1, 0, 0, 4, 3, dashedWalk(1, 0)},
        {0, 0, 0, 4, 3, dashedWalk(1, 0)},  // held at 1
        {-3, 0, 0, 4, 3, dashedWalk(1, 0)},
        {2, 0, 0, 4, 3, dashedWalk(2, 0)},
        {3, 4, 3, 0, 0, dashedWalk(3, 0)},  // corners given the other way round
        {1, 2, 2, 2, 2, {}},                // a point has no outline
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(10, 8, 8);
        DashClock clock;
        DashClock::restart();
        CDrawSurface::setDashLength(c.length);
        const CDrawSurface surface(2, 1, 7, 6, nullptr);
        CDrawSurface::setColor(1);
        surface.drawDashedRect(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(litSetOf(frame), c.expected) << "length " << c.length;
    }
}

TEST(DrawSurfaceDashes, ThePatternMovesOnAPixelAboutEveryTenthOfASecond) {
    ScopedDrawState state;
    MappedFrame frame(10, 8, 8);
    DashClock clock;
    DashClock::restart();
    const CDrawSurface surface(2, 1, 7, 6, nullptr);
    CDrawSurface::setColor(1);
    // Frames of 1/60 s: 0.1 s is passed in the seventh, when the pattern moves on 1.17 pixels.
    for (int frameNumber = 1; frameNumber <= 8; ++frameNumber) {
        DashClock::nextFrame(65536 / 60);
        for (int again = 0; again < 2; ++again) {  // a second outline in the same frame adds no time
            std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
            surface.drawDashedRect(0, 0, 4, 3);
            EXPECT_EQ(litSetOf(frame), dashedWalk(1, frameNumber < 7 ? 0 : 1)) << "frame " << frameNumber;
        }
    }
    // A longer period waits longer: 0.3 s is passed in the nineteenth frame.
    DashClock::restart();
    CDrawSurface::setDashPeriod(0.3f);
    CDrawSurface::setDashPeriod(0.0f);  // refused: the period divides the time
    for (int frameNumber = 1; frameNumber <= 19; ++frameNumber) {
        DashClock::nextFrame(65536 / 60);
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        surface.drawDashedRect(0, 0, 4, 3);
        EXPECT_EQ(litSetOf(frame), dashedWalk(1, frameNumber < 19 ? 0 : 1)) << "frame " << frameNumber;
    }
}

// Only the points inside the clip are written, with the pattern of the whole outline.
TEST(DrawSurfaceDashes, AClippedOutlineKeepsThePatternOfTheWholeOne) {
    struct Case {
        const char* what;
        int length, x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"across every edge", 1, -3, -2, 33, 27},
        {"across two edges, length 3", 3, 14, 12, 40, 45},
        {"inside", 2, 12, 13, 21, 22},
    };
    for (const Case& c : cases) {
        DashClock clock;
        DashClock::restart();
        CDrawSurface::setDashLength(c.length);
        // Both drawn in the same frame: the same pattern.
        const auto [cropped, clipped] = croppedAndClipped(
            [&](const CDrawSurface& surface) { surface.drawDashedRect(c.x1, c.y1, c.x2, c.y2); });
        EXPECT_FALSE(cropped.empty()) << c.what;
        EXPECT_EQ(clipped, cropped) << c.what;
    }
    // Two thousand million points along the top: the ones on the screen are even, from an
    // even start; the bottom row, walked back from an even end after 2,000,000,003 points,
    // takes the odd ones.
    ScopedDrawState state;
    MappedFrame frame(8, 8, 8);
    DashClock clock;
    DashClock::restart();
    CDrawSurface::setColor(1);
    const CDrawSurface surface(0, 0, 8, 8, nullptr);
    surface.drawDashedRect(-1000000000, 2, 1000000000, 5);
    LitSet expected;
    for (int x = 0; x < 8; ++x) expected.insert({x, x % 2 ? 5 : 2});
    EXPECT_EQ(litSetOf(frame), expected);
}

TEST(DrawSurfaceDashes, TheDashedFrameOutlinesTheSurface) {
    ScopedDrawState state;
    MappedFrame frame(10, 8, 8);
    DashClock clock;
    DashClock::restart();
    CDrawSurface::setColor(1);
    const CDrawSurface surface(2, 1, 5, 4, nullptr);
    surface.drawDashedFrame();
    EXPECT_EQ(litSetOf(frame), dashedWalk(1, 0));
}

}  // namespace dashes

namespace smoothlines {

struct SmoothLineCall {
    int x0, y0, x1, y1, colour;
    int left, top, right, bottom;  // the clip window during the call
    bool operator==(const SmoothLineCall&) const = default;
};
std::vector<SmoothLineCall> smoothLineCalls;

TEST(DrawSurface, SmoothLinesGoToTheCockpitsRoutineInScreenPixelsInsideTheSurfacesClip) {
    ScopedDrawState state;
    MappedFrame frame(80, 60, 8);
    setClipWindow(0, 0, 79, 59);
    const CDrawSurface parent(10, 5, 50, 40, nullptr);
    const CDrawSurface surface(20, 30, 100, 100, &parent);  // origin (30, 35), clip (30, 35)-(59, 44)
    CDrawSurface::setColor(17);
    surface.drawLineSmooth(1, 2, 3, 4);  // nothing to draw with before start-up installs it
    EXPECT_TRUE(frame.lit().empty());

    struct SmoothLines : CEngineWorld {
        void drawSmoothLine(int x0, int y0, int x1, int y1, int colour) override {
            smoothLineCalls.push_back({x0, y0, x1, y1, colour, ::clipLeft, ::clipTop, ::clipRight, ::clipBottom});
        }
    } lines;
    smoothLineCalls.clear();
    {
        const ScopedSeam<CEngineWorld> seam(setEngineWorld, &lines);
        surface.drawLineSmooth(1, 2, -40, 90);
    }
    const std::vector<SmoothLineCall> expected{{31, 37, -10, 125, 17, 30, 35, 59, 44}};
    EXPECT_EQ(smoothLineCalls, expected);
    EXPECT_EQ(::clipLeft, 0) << "the clip window is put back";
    EXPECT_EQ(::clipBottom, 59);
}

}  // namespace smoothlines

// Text in the small font: the glyph H is 6 wide with ink in its first and last columns and
// in rows 2 to 8 of its 11; its width with spacing is 7.
TEST(DrawSurface, TextTypesPlaceTheSmallFont) {
    struct Case {
        int type;
        InkBox ink;
    };
    // Surface origin (20, 10); x1 = 50, x2 = 90, y1 = 20, y2 = 40 (screen 70, 110, 30, 50).
    const Case cases[] = {
        {0, {70, 32, 75, 38}},
        {1, {65, 32, 70, 38}},
        {2, {67, 32, 72, 38}},
        {3, {70, 27, 75, 33}},
        {4, {67, 27, 72, 33}},
        {5, {87, 32, 92, 38}},
        {6, {70, 37, 75, 43}},
        {7, {87, 37, 92, 43}},
        {8, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(160, 80, 8);
        setClipWindow(0, 0, 159, 79);
        setTextColor(248);
        CDrawSurface::setFont(nullptr);
        const CDrawSurface surface(20, 10, 120, 60, nullptr);
        CDrawSurface::setColor(9);
        surface.drawTextAligned("H", 50, 90, 20, 40, c.type);
        EXPECT_EQ(inkBoxOf(frame), c.ink) << "type " << c.type;
        if (c.type == 0) {
            EXPECT_EQ(frame.pixel(70, 32), 9u) << "in the current colour index";
        }
        EXPECT_EQ(getTextColor(), 248) << "the text colour is put back";
        EXPECT_EQ(::clipRight, 159) << "the clip window is put back";
    }
}

// A template can give a control any size: the text's middle of a box reaching the far end of
// the int range lies far below the frame, and nothing shows.
TEST(DrawSurface, TextInABoxAsTallAsTheIntRangeDrawsNothing) {
    const int huge = std::numeric_limits<int>::max() - 20;
    for (int type = 0; type <= 7; ++type) {
        ScopedDrawState state;
        MappedFrame frame(160, 80, 8);
        setClipWindow(0, 0, 159, 79);
        CDrawSurface::setFont(nullptr);
        const CDrawSurface surface(20, 10, 120, 60, nullptr);
        CDrawSurface::setColor(9);
        surface.drawTextAligned("H", 50, huge, huge, huge, type);
        EXPECT_EQ(inkBoxOf(frame), InkBox{}) << "type " << type;
    }
}

TEST(DrawSurface, TextShorthandsAndFormatsUseTheirTypes) {
    struct Case {
        const char* what;
        void (*draw)(const CDrawSurface&);
        InkBox ink;
    };
    // Surface origin (10, 10), 40 x 30; "H" drawn at local (20, 10) = screen (30, 20).
    const Case cases[] = {
        {"drawText", [](const CDrawSurface& s) { s.drawText(20, 10, "H"); }, {30, 22, 35, 28}},
        {"drawTextLeft", [](const CDrawSurface& s) { s.drawTextLeft("H", 20, 10); }, {30, 22, 35, 28}},
        {"drawTextRight", [](const CDrawSurface& s) { s.drawTextRight(20, 10, "H"); }, {25, 22, 30, 28}},
        {"drawTextCentered", [](const CDrawSurface& s) { s.drawTextCentered(20, 10, "H"); }, {27, 22, 32, 28}},
        {"drawTextLeftMiddle", [](const CDrawSurface& s) { s.drawTextLeftMiddle(20, 10, "H"); }, {30, 17, 35, 23}},
        {"drawTextCenteredXY", [](const CDrawSurface& s) { s.drawTextCenteredXY(20, 10, "H"); }, {27, 17, 32, 23}},
        // Centred over x 0..39 and y 0..29: (10 + 49 - 7 + 2) / 2 = 27; (10 + 29 + 10 - 10) / 2 = 19.
        {"drawTextInBox", [](const CDrawSurface& s) { s.drawTextInBox("H"); }, {27, 21, 32, 27}},
        {"drawTextF", [](const CDrawSurface& s) { s.drawTextF(20, 10, "%c", 'H'); }, {30, 22, 35, 28}},
        {"drawTextRightF", [](const CDrawSurface& s) { s.drawTextRightF(20, 10, "%s", "H"); }, {25, 22, 30, 28}},
        {"drawTextCenteredXYF",
         [](const CDrawSurface& s) { s.drawTextCenteredXYF(20, 10, "%c", 'H'); },
         {27, 17, 32, 23}},
        {"a glyph across the surface's edge", [](const CDrawSurface& s) { s.drawText(36, 10, "H"); }, {}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(80, 60, 8);
        CDrawSurface::setFont(nullptr);
        const CDrawSurface surface(10, 10, 40, 30, nullptr);
        CDrawSurface::setColor(4);
        c.draw(surface);
        EXPECT_EQ(inkBoxOf(frame), c.ink) << c.what;
    }
}

TEST(DrawSurface, TextMeasuresWithoutAFont) {
    CDrawSurface::setFont(nullptr);
    EXPECT_EQ(CDrawSurface::textWidth("HH"), 13) << "two glyphs of 6 with one column between";
    EXPECT_EQ(CDrawSurface::fontHeight(), 11);
}

namespace surfacefont {

// A bitmap font of two solid glyphs, 'A' 3 x 5 and 'B' 2 x 3, in its own folder: "AB" is 6
// wide (one column between), its lines 5 high. Its ink is palette entry 100 and its shadow
// offsets 1, 1, neither of which text drawn by a surface may show. While it lives it is the
// surfaces' font; the font and the raw text pixel are put back afterwards.
std::string blockFontPixels() {
    const char* rows[] = {
        "MMM.MM..", "###.##..", "###.##..", "###.##..", "###.....", "###.....", "MMMMMMMM",
    };
    std::string raw;
    for (const char* row : rows)
        for (const char* c = row; *c; ++c) raw += static_cast<char>(*c == 'M' ? 2 : *c == '#' ? 100 : 255);
    return raw;
}

class BlockFont : public ScopedSurfaceFont {
public:
    BlockFont() : ScopedSurfaceFont("blocks", blockFontPixels(), 8, 7, 65, 66, 1) {}
};

// The frame is mapped first: a font loads its colours for the frame's depth.
TEST(DrawSurfaceBitmapFont, TextTypesPlaceItByItsWidthAndLineHeight) {
    struct Case {
        int type;
        InkBox ink;
    };
    // Surface origin (20, 10); x1 = 50, x2 = 90, y1 = 20, y2 = 40 (screen 70, 110, 30, 50).
    const Case cases[] = {
        {0, {70, 30, 75, 34}},
        {1, {65, 30, 70, 34}},  // ends on x1
        {2, {67, 30, 72, 34}},
        {3, {70, 28, 75, 32}},  // half a line up
        {4, {67, 28, 72, 32}},
        {5, {87, 30, 92, 34}},
        {6, {70, 38, 75, 42}},  // lines 30 to 50, text 38 to 42
        {7, {87, 38, 92, 42}},
        {8, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(160, 80, 8);
        BlockFont blocks;
        ASSERT_TRUE(blocks.loaded);
        setClipWindow(0, 0, 159, 79);
        const CDrawSurface surface(20, 10, 120, 60, nullptr);
        CDrawSurface::setColor(9);
        surface.drawTextAligned("AB", 50, 90, 20, 40, c.type);
        EXPECT_EQ(inkBoxOf(frame), c.ink) << "type " << c.type;
        EXPECT_EQ(::clipRight, 159) << "the clip window is put back";
    }
}

TEST(DrawSurfaceBitmapFont, TheBoxAndTheSurfacesEdgeHoldForItsText) {
    struct Case {
        const char* what;
        void (*draw)(const CDrawSurface&);
        InkBox ink;
    };
    // Surface origin (10, 10), 40 x 30, clipped at column 49.
    const Case cases[] = {
        // Centred over x 0..39 and y 0..29: (10 + 49 - 6 + 1) / 2 = 27; (10 + 29 + 10 - 5 + 1) / 2 = 22.
        {"drawTextInBox", [](const CDrawSurface& s) { s.drawTextInBox("AB"); }, {27, 22, 32, 26}},
        {"drawTextLeftMiddle", [](const CDrawSurface& s) { s.drawTextLeftMiddle(20, 10, "AB"); }, {30, 18, 35, 22}},
        {"drawTextRightF", [](const CDrawSurface& s) { s.drawTextRightF(20, 10, "%c%c", 'A', 'B'); }, {25, 20, 30, 24}},
        // A at columns 46..48 fits; B at 50..51 lies past the edge and is left out whole.
        {"across the right edge", [](const CDrawSurface& s) { s.drawText(36, 10, "AB"); }, {46, 20, 48, 24}},
        {"across the top edge", [](const CDrawSurface& s) { s.drawText(5, -1, "AB"); }, {}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(80, 60, 8);
        BlockFont blocks;
        ASSERT_TRUE(blocks.loaded);
        const CDrawSurface surface(10, 10, 40, 30, nullptr);
        CDrawSurface::setColor(4);
        c.draw(surface);
        EXPECT_EQ(inkBoxOf(frame), c.ink) << c.what;
    }
}

TEST(DrawSurfaceBitmapFont, ItsTextTakesTheCurrentPixelAtEveryDepthAndLeavesTheRawTextPixel) {
    struct Case {
        int bits;
        void (*colour)();
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {8, [] { CDrawSurface::setColor(9); }, 9},
        {16, [] { CDrawSurface::setColor(200, 100, 50); }, 0xCB26},  // 25, 25, 6 in 5, 6, 5 bits
        {32, [] { CDrawSurface::setColor(200, 100, 50); }, 0x00C86432},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(24, 12, c.bits);
        BlockFont blocks;
        ASSERT_TRUE(blocks.loaded);
        setFontTextPixel(0x5A5A);
        c.colour();
        // Every byte 0x11 beforehand: a pixel written in any colour, 0 among them, shows.
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0x11);
        const std::uint32_t before = frame.pixel(0, 0);
        const CDrawSurface surface(2, 3, 20, 8, nullptr);
        surface.drawText(1, 1, "AB");
        // A's 15 pixels and B's 6, all in the current colour: neither the glyphs' own colour
        // nor a shadow.
        std::map<std::uint32_t, int> inks;
        InkBox box{99, 99, -1, -1};
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 24; ++x)
                if (const std::uint32_t p = frame.pixel(x, y); p != before) {
                    ++inks[p];
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                           std::max(box.bottom, y)};
                }
        EXPECT_EQ(inks, (std::map<std::uint32_t, int>{{c.pixel, 21}})) << c.bits << " bits";
        EXPECT_EQ(box, (InkBox{3, 4, 8, 8})) << c.bits << " bits";
        EXPECT_EQ(fontRawTextPixel(), 0x5A5Au) << c.bits << " bits: the raw text pixel is put back";
    }
}

TEST(DrawSurfaceBitmapFont, TextMeasuresWithTheFont) {
    ScopedDrawState state;
    MappedFrame frame(8, 8, 8);
    BlockFont blocks;
    ASSERT_TRUE(blocks.loaded);
    const struct {
        const char* text;
        int width;
    } cases[] = {{"AB", 6}, {"A B", 10}, {"B\nAB", 6}, {"BB\nB", 5}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(CDrawSurface::textWidth(c.text), c.width) << c.text;
    EXPECT_EQ(CDrawSurface::fontHeight(), 5) << "the tallest glyph";
}

}  // namespace surfacefont

}  // namespace
