/*
 * Drives the canvas as a program would: make a buffer, set the port, redraw, then scroll, click or
 * change the display, and compare bounds, view, bars and screen pixels. A shape that counts its
 * draws tells a scroll that redraws from one that just moves the view. The frame made at the start
 * of a test sets the depth the canvas makes its buffer for, so it must exist before the buffer
 * does.
 */
#include "ui/toolkit/imagecanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/graphicobjects.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/testing/template_text.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// Counts its draws; fills the whole picture with one colour.
class CCountedFill : public CUIGraphicObject {
public:
    // Points at its own member, so the object must stay where it was made; a copy would still use
    // the original's place.
    CCountedFill() { coordinates = &place; }
    void drawShape(CUISurface& surface, const SUIRect& rect) override {
        ++draws;
        surface.fillRect(rect, colour, true);
    }
    PUICoordinateSystem place;
    SUIColor colour = kUIColorWhite;
    int draws = 0;
};

// A parent that keeps the 'canv' notices it hears.
class CCanvasParent : public CContainer {
public:
    int notice(CComponent* component, std::uint32_t event, std::intptr_t data) override {
        if (event == kNoticeCanvas) heard.push_back(static_cast<std::uint32_t>(data));
        return CContainer::notice(component, event, data);
    }
    std::vector<std::uint32_t> heard;
};

TEST(ImageCanvasTest, ABufferOfTheVisibleSizeMovesAndRedrawsOnEveryScroll) {
    ScopedDrawState state;
    MappedFrame frame(64, 48, 32);
    CUIImageCanvas canvas(nullptr);
    canvas.setSize(50, 40);
    auto* fill = new CCountedFill;
    canvas.addObject(fill);
    // Buffer and view are both 50 by 40, so the view has no room to move inside the buffer and
    // even a step of one pixel moves bounds and redraws.
    canvas.createViewBuffer();
    canvas.setPortRect({0, 0, 160, 200});  // four times larger each way
    fill->place.rect = canvas.portRect;
    ASSERT_EQ(canvas.pixelFormat, kPixelFormatARGB);
    EXPECT_TRUE(canvas.needsRedraw);
    canvas.redrawBuffer(true);
    EXPECT_FALSE(canvas.needsRedraw);
    struct SStep {
        SUIPoint to;
        SUIRect bounds;
    };
    // The request for 500, 500 stops where the buffer meets the port's end: left 200 - 50 = 150,
    // top 160 - 40 = 120.
    const SStep steps[] = {{{60, 30}, {30, 60, 70, 110}}, {{61, 30}, {30, 61, 70, 111}}, {{500, 500}, {120, 150, 160, 200}}};
    int draws = fill->draws;
    for (const SStep& s : steps) {
        canvas.scrollTo(s.to.x, s.to.y, true);
        EXPECT_EQ(canvas.bounds, s.bounds) << s.to.x;
        EXPECT_EQ(fill->draws, ++draws) << "redrawn at " << s.to.x;
        EXPECT_FALSE(canvas.needsRedraw);
        SUIPoint origin;
        canvas.viewOrigin(origin);
        EXPECT_EQ(origin, (SUIPoint{s.bounds.left, s.bounds.top})) << "past the end: the last place";
    }
}

TEST(ImageCanvasTest, ScrollsInsideALargerBufferOnlyMoveTheView) {
    ScopedDrawState state;
    MappedFrame frame(64, 48, 16);
    CUIImageCanvas canvas(nullptr);
    canvas.setSize(50, 40);
    auto* fill = new CCountedFill;
    canvas.addObject(fill);
    // The buffer is 100 wide and 80 high, leaving the view 50 columns and 40 rows to move. The
    // scroll to 50, 40 uses exactly that room; 51 is the first place that moves the buffer.
    canvas.createBuffer({0, 0, 80, 100});
    ASSERT_EQ(canvas.pixelFormat, kPixelFormat1555);
    canvas.setPortRect({0, 0, 400, 500});
    canvas.redrawBuffer(canvas.needsRedraw);
    const int draws = fill->draws;
    canvas.scrollTo(30, 25, true);
    canvas.scrollTo(50, 40, true);
    EXPECT_EQ(fill->draws, draws) << "not redrawn";
    EXPECT_EQ(canvas.view, (SUIRect{40, 50, 80, 100}));
    EXPECT_EQ(canvas.bounds, (SUIRect{0, 0, 80, 100}));
    canvas.scrollTo(51, 40, true);
    EXPECT_EQ(canvas.bounds, (SUIRect{20, 26, 100, 126})) << "centred on the view";
    EXPECT_EQ(fill->draws, draws + 1);
}

TEST(ImageCanvasTest, ScrollBarsShareTheCornerAndTheirBandSendsNoNotice) {
    ScopedDrawState state;
    MappedFrame frame(320, 240, 32);
    ScopedDesktop desk(320, 240);
    CCanvasParent parent;
    parent.addTo(nullptr, makeTag("wind"));
    parent.setBounds(0, 0, 300, 200);
    CUIImageCanvas canvas(&parent);
    canvas.setBounds(10, 20, 210, 170);  // 200 x 150 at (10, 20)
    canvas.showVerticalScrollBar(true);
    canvas.showHorizontalScrollBar(true);
    ASSERT_NE(canvas.verticalBar, nullptr);
    ASSERT_NE(canvas.horizontalBar, nullptr);
    EXPECT_EQ(canvas.verticalBar->height, 150 - 14);
    EXPECT_EQ(canvas.horizontalBar->width, 200 - 14);
    EXPECT_EQ(canvas.verticalBar->x, 200 - 14);
    EXPECT_EQ(canvas.horizontalBar->y, 150 - 14);
    EXPECT_EQ(canvas.visibleWidth(), 186);

    auto click = [&](int localX, int localY, std::uint32_t event, int clicks) {
        SMouseNotice mouse;
        // Mouse places are given in the parent's coordinates, so the canvas's own corner at 10, 20
        // is added.
        mouse.set(&canvas, event, 0, kButtonLeft, 10 + localX, 20 + localY, clicks);
        if (event == kMouseMove) mouse.buttons = 0;
        canvas.mouseNotice(mouse);
    };
    // The picture ends at column 186 and row 136: x 190 falls on the vertical bar and y 140 on the
    // horizontal one.
    click(190, 50, kMouseClick, 1);
    click(50, 140, kMouseClick, 1);
    EXPECT_TRUE(parent.heard.empty()) << "clicks in the bars' band";
    click(185, 50, kMouseClick, 1);
    click(20, 30, kMouseClick, 2);
    click(21, 31, kMouseMove, 0);
    EXPECT_EQ(parent.heard, (std::vector<std::uint32_t>{kCanvasClick, kCanvasDoubleClick, kCanvasMove}));
    EXPECT_EQ(canvas.lastMouse, (SUIPoint{21, 31}));

    canvas.showHorizontalScrollBar(false);
    EXPECT_EQ(canvas.verticalBar->height, 150) << "the other bar takes its full length again";
    canvas.showVerticalScrollBar(false);
    EXPECT_EQ(canvas.verticalBar, nullptr);
}

TEST(ImageCanvasTest, TheScrollBarsFollowAndDriveTheScroll) {
    ScopedDrawState state;
    MappedFrame frame(320, 240, 32);
    CUIImageCanvas canvas(nullptr);
    canvas.setSize(100, 80);
    canvas.showVerticalScrollBar(true);
    canvas.createBuffer({0, 0, 160, 200});
    canvas.setPortRect({0, 0, 400, 300});
    CScrollBar* bar = canvas.verticalBar;
    EXPECT_EQ(bar->maximum, 400 - 80);
    // The buffer, 160 high, stops at 400 - 160 = 240, and the view moves down its remaining 160 -
    // 80 = 80 rows, so the origin is 320 and agrees with the bar.
    canvas.scrollTo(0, 1000, false);
    EXPECT_EQ(bar->value, 320) << "the requested place, limited by the bar";
    SUIPoint origin;
    canvas.viewOrigin(origin);
    EXPECT_EQ(origin.y, 320);
    // The bar's notice reaches eventNotice, which scrolls to the new value; the origin moves
    // though the test calls no scroll itself.
    bar->setValue(100);  // as the user drags it
    canvas.viewOrigin(origin);
    EXPECT_EQ(origin.y, 100);
}

TEST(ImageCanvasTest, TheViewIsCopiedToItsPlaceOnTheScreenAtBothDepths) {
    for (int bits : {32, 16}) {
        ScopedDrawState state;
        auto frame = std::make_unique<MappedFrame>(64, 48, bits);
        ScopedDesktop desk(64, 48);
        CUIImageCanvas canvas(nullptr);
        canvas.setBounds(4, -5, 24, 15);  // its top 5 rows above the screen
        canvas.createViewBuffer();
        // Picture row r, column c holds red r, green c.
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 20; ++c)
                canvas.setPixel({c, r}, {0, static_cast<std::uint16_t>(r << 11), static_cast<std::uint16_t>(c << 11), 0});
        canvas.redraw();
        const SChannelLayout& layout = bits == 32 ? displayChannels32 : displayChannels16;
        // Undoes the display's shift and loss and keeps the top five bits, so one expected value
        // serves both depths: row 5 reads back as 40.
        auto screenRed = [&](int x, int y) { return ((frame->pixel(x, y) >> layout.redShift) << layout.redLoss) & 0xF8; };
        auto screenGreen = [&](int x, int y) {
            return ((frame->pixel(x, y) >> layout.greenShift) << layout.greenLoss) & 0xF8;
        };
        EXPECT_EQ(screenRed(4, 0), 5 << 3) << bits << ": picture row 5 on screen row 0";
        EXPECT_EQ(screenRed(4, 9), 14 << 3) << bits;
        EXPECT_EQ(screenGreen(4 + 7, 3), 7 << 3) << bits;
        EXPECT_EQ(frame->pixel(3, 3), 0u) << bits << ": nothing left of the control";
        EXPECT_EQ(frame->pixel(4, 15), 0u) << bits << ": nor below it";
    }
}

TEST(ImageCanvasTest, AChangeOfDepthMakesTheBufferAgainAtTheNewOne) {
    ScopedDrawState state;
    auto frame = std::make_unique<MappedFrame>(64, 48, 32);
    ScopedDesktop desk(64, 48);
    CUIImageCanvas canvas(nullptr);
    canvas.setBounds(0, 0, 20, 10);
    auto* fill = new CCountedFill;
    fill->colour = kUIColorGreen;
    fill->place.rect = {0, 0, 10, 20};
    canvas.addObject(fill);
    canvas.createViewBuffer();
    canvas.redrawBuffer(true);
    ASSERT_EQ(canvas.pixelFormat, kPixelFormatARGB);
    // The old frame must go before the new one is made; assigning straight over it would destroy
    // the old one after the new one had been set up.
    frame.reset();
    frame = std::make_unique<MappedFrame>(64, 48, 16);
    EXPECT_NO_THROW(canvas.redraw());
    EXPECT_EQ(canvas.pixelFormat, kPixelFormat1555);
    EXPECT_EQ(canvas.bufferWidth(), 20);
    EXPECT_EQ(frame->pixel(5, 5), (0xF8u >> displayChannels16.greenLoss) << displayChannels16.greenShift)
        << "drawn again and shown, five bits widened to eight";

    // A refusal from the graphics (a buffer locked while drawing) skips that frame only.
    CUISurface::GetPixels held(&canvas, kPixelFormat1555);
    frame.reset();
    frame = std::make_unique<MappedFrame>(64, 48, 32);
    EXPECT_NO_THROW(canvas.redraw());
    EXPECT_EQ(frame->pixel(5, 5), 0u);
}

TEST(ImageCanvasTest, ATemplateWritesBackItsScrollBarsInOrder) {
    ScopedDrawState state;
    MappedFrame frame(320, 240, 32);
    CUIImageCanvas canvas(nullptr);
    readInto(canvas, "<bgno>\n<size>\n100\n80\n<vscr>\n1\n<hscr>\n0\n<endo>\n");
    EXPECT_NE(canvas.verticalBar, nullptr);
    EXPECT_EQ(canvas.horizontalBar, nullptr);
    const std::string text = writtenText(canvas);
    EXPECT_EQ(linesAfterTag(text, "vscr", 3), (std::vector<std::string>{"1", "<hscr>", "0"}));
    // The bars are written as flags and not as child objects; reading the flags makes new bars.
    EXPECT_EQ(text.find("<scrl"), std::string::npos);
    EXPECT_EQ(canvas.typeTag(), makeTag("canv"));
    EXPECT_NE(findUIObjectClass(makeTag("canv")), nullptr);
}

}  // namespace
