/*
 * Shows a scrollable picture through a buffer that may hold just part of it. Two rectangles carry
 * the state: bounds is the part of the content the buffer holds, and view is the part of the
 * buffer on show. scrollTo moves the view inside the buffer where it can; otherwise it moves
 * bounds and sets needsRedraw, and redrawBuffer then has the objects draw again. draw copies the
 * view into the frame and redraws the objects only after a change of depth, so code that makes a
 * buffer must also call redrawBuffer. The scroll bars both follow and cause scrolls, and inScroll
 * keeps the two from calling each other in a circle.
 */
#include "ui/toolkit/imagecanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "engine/framebuffer.h"
#include "ui/toolkit/scrollbars.h"

namespace {

bool canvasFormatFits(std::uint32_t format) {
    return (bitsPerPixel == 32 && format == kPixelFormatARGB) || (bitsPerPixel == 16 && format == kPixelFormat1555);
}

}  // namespace

CUIImageCanvas::CUIImageCanvas(CContainer* parent) : CZylStreamContainer(static_cast<CComponent&>(*this), this) {
    setOwnsMembers(true);
    addTo(parent, makeTag("?can"));
    centerWindow(parent, this);
    // Centring a canvas larger than its parent gives a negative place, which would put its
    // top-left corner out of reach: -20, 30 becomes 0, 30.
    if (x < 0 || y < 0) setPosition(std::max(x, 0), std::max(y, 0));
    // Its scroll bars are heard whichever way it was made.
    addEventNotice(this);
}

// Delegating finishes the whole set-up before the template is read, and if reading throws, the
// destructor still runs. Virtual calls made from here reach this class's overrides, not those of a
// class derived from it.
CUIImageCanvas::CUIImageCanvas(CStream& stream, CContainer* parent) : CUIImageCanvas(parent) { readFrom(stream, 1); }

CUIImageCanvas::~CUIImageCanvas() {
    removeEventNotice(this);
    removeAllObjects(ownsMembers());
}

int CUIImageCanvas::handleTag(const char* tagText, CStream& stream) {
    std::int32_t value = 0;
    switch (makeTag(tagText)) {
        case makeTag("hscr"):
            stream.readInt(value);
            showHorizontalScrollBar(value != 0);
            return kHandled;
        case makeTag("vscr"):
            stream.readInt(value);
            showVerticalScrollBar(value != 0);
            return kHandled;
        default:
            return CZylUIObject::handleTag(tagText, stream);
    }
}

void CUIImageCanvas::writeBody(CStream& stream) {
    CZylUIObject::writeBody(stream);
    stream.writeTag("vscr", nullptr);
    stream.writeInt(verticalBar ? 1 : 0);
    stream.writeTag("hscr", nullptr);
    stream.writeInt(horizontalBar ? 1 : 0);
}

std::int32_t CUIImageCanvas::visibleWidth() const { return width - (verticalBar ? verticalBar->width : 0); }

std::int32_t CUIImageCanvas::visibleHeight() const { return height - (horizontalBar ? horizontalBar->height : 0); }

// Adjusts the bars' ranges but makes no new buffer; createViewBuffer is the call that fits the
// buffer and the view to a new size.
void CUIImageCanvas::setSize(int newWidth, int newHeight) {
    CContainer::setSize(newWidth, newHeight);
    if (redrawDepth == 0) updateScrollRanges();
}

void CUIImageCanvas::setPortRect(const SUIRect& rect) {
    portRect = rect;
    updateScrollRanges();
}

int CUIImageCanvas::eventNotice(CComponent* component, std::uint32_t event, std::intptr_t) {
    if (event != kNoticeValue) return 1;
    // Each bar drives one axis, and the other is passed its present origin so that it stays put.
    // Bar values are fractional and are cut towards zero: 37.9 scrolls to 37.
    if (verticalBar && component == verticalBar)
        scrollTo(bounds.left + view.left, static_cast<std::int32_t>(std::trunc(verticalBar->value)), true);
    else if (horizontalBar && component == horizontalBar)
        scrollTo(static_cast<std::int32_t>(std::trunc(horizontalBar->value)), bounds.top + view.top, true);
    return 1;
}

void CUIImageCanvas::createBuffer(const SUIRect& rect) {
    updateView();
    destroyPixels();
    allocateBuffer(rect);
}

// Takes the full control size, bars included, so with a bar on show the buffer is a little larger
// than the view.
void CUIImageCanvas::createViewBuffer() { createBuffer({0, 0, height, width}); }

int CUIImageCanvas::bufferBits() const { return bitsPerPixel; }

void CUIImageCanvas::allocateBuffer(const SUIRect& rect) {
    const std::int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    const int bits = bufferBits();
    if (bits == 32)
        createPixelsARGB(w, h, true);
    else if (bits == 16)
        createPixels1555(w, h, true);
    needsRedraw = true;
    // Taken from the size the buffer really has, not from the request, so that bounds and pixels
    // agree.
    bounds = {rect.top, rect.left, rect.top + bufferHeight(), rect.left + bufferWidth()};
    updateView();
    const bool wasInScroll = inScroll;
    // Setting the ranges calls valueChanged on the bars, and a scroll started by that would run on
    // a half-made state. The old flag is put back, not cleared, because a scroll may already be
    // running.
    inScroll = true;
    updateScrollRanges();
    inScroll = wasInScroll;
    // Puts the view at content 0, 0, moving bounds there if need be. A caller that wants another
    // place must scroll again afterwards, as draw does.
    scrollTo(0, 0, false);
}

void CUIImageCanvas::redrawBuffer(bool redraw) {
    // A skipped redraw leaves needsRedraw set, so the work is still owed and a later call can do
    // it.
    if (!redraw || !pixels) return;
    drawOwnObjects();
    needsRedraw = false;
}

void CUIImageCanvas::scrollLimits(SUIRect& out) const {
    out = {portRect.top, portRect.left, portRect.bottom - view.height(), portRect.right - view.width()};
}

void CUIImageCanvas::viewOrigin(SUIPoint& out) const { out = {bounds.left + view.left, bounds.top + view.top}; }

void CUIImageCanvas::setBarValue(CScrollBar* bar, std::int32_t value) {
    if (!bar) return;
    const float v = std::min(std::max(static_cast<float>(value), bar->minimum), bar->maximum);
    if (v == bar->value) return;
    bar->value = v;
    bar->valueChanged();
}

void CUIImageCanvas::scrollTo(std::int32_t px, std::int32_t py, bool redraw) {
    // Moving the bars below sends notices that come back here through eventNotice; without this
    // test they would start a second scroll inside the first.
    if (inScroll) return;
    inScroll = true;
    const std::int32_t bw = bufferWidth(), bh = bufferHeight(), vw = view.width(), vh = view.height();
    std::int64_t dx = std::int64_t{px} - bounds.left, dy = std::int64_t{py} - bounds.top;
    // The furthest the view can move inside the buffer: a buffer 100 wide and a view 50 wide give
    // 50. It is negative when the view is larger than the buffer or the port.
    const std::int64_t maxX = std::int64_t{std::min(bw, portRect.width())} - vw;
    const std::int64_t maxY = std::int64_t{std::min(bh, portRect.height())} - vh;
    if (dx < 0 || dx > maxX || dy < 0 || dy > maxY) {
        // Centres the buffer on the wanted view, leaving room to scroll both ways. With a buffer
        // 100 wide, a view 50 wide and px 51, the left edge becomes 51 + 25 - 50 = 26. It is then
        // held inside the port, with the top and left tests last so that they win when the buffer
        // is larger than the port.
        std::int64_t nx = std::int64_t{px} + vw / 2 - bw / 2, ny = std::int64_t{py} + vh / 2 - bh / 2;
        if (ny + bh > portRect.bottom) ny = std::int64_t{portRect.bottom} - bh;
        if (ny < portRect.top) ny = portRect.top;
        if (nx + bw > portRect.right) nx = std::int64_t{portRect.right} - bw;
        if (nx < portRect.left) nx = portRect.left;
        if (nx != bounds.left || ny != bounds.top) {
            bounds = {static_cast<std::int32_t>(ny), static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny + bh),
                      static_cast<std::int32_t>(nx + bw)};
            dx = std::int64_t{px} - bounds.left;
            dy = std::int64_t{py} - bounds.top;
            needsRedraw = true;
        }
    }
    // A request past the port's end is still too far after the buffer has moved. With a port 200
    // wide and buffer and view 50 wide, px 500 puts the buffer at 150 and leaves dx at 350, which
    // is cut to 0. The outer max also turns a negative limit into 0.
    dx = std::max<std::int64_t>(std::min(dx, maxX), 0);
    dy = std::max<std::int64_t>(std::min(dy, maxY), 0);
    view = {static_cast<std::int32_t>(dy), static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy + vh),
            static_cast<std::int32_t>(dx + vw)};
    // The bars get the requested place and hold it to their own ranges. Since inScroll is still
    // set, their notices change nothing.
    setBarValue(verticalBar, py);
    setBarValue(horizontalBar, px);
    if (redraw) redrawBuffer(needsRedraw);
    inScroll = false;
}

void CUIImageCanvas::updateScrollRanges() {
    if (CScrollBar* bar = verticalBar) {
        const std::int32_t shown = visibleHeight();
        // The last origin that still fills the view: a port 400 high with 80 shown gives 320. A
        // port that fits whole gives 0, so the bar cannot move.
        const float maximum = static_cast<float>(std::max(portRect.height() - shown, 0));
        bar->minimum = 0;
        bar->maximum = maximum;
        bar->value = std::min(static_cast<float>(bounds.top), maximum);
        bar->valueChanged();
        bar->pageStep = static_cast<float>(shown / 16);
        bar->step = 4;
    }
    if (CScrollBar* bar = horizontalBar) {
        const std::int32_t shown = visibleWidth();
        const float maximum = static_cast<float>(std::max(portRect.width() - shown, 0));
        bar->minimum = 0;
        bar->maximum = maximum;
        bar->value = std::min(static_cast<float>(bounds.left), maximum);
        bar->valueChanged();
        bar->pageStep = static_cast<float>(shown / 16);
        bar->step = 4;
    }
}

// The two bars share the bottom-right corner, so showing one shortens the other: in a control of
// 200 by 150, the vertical bar is 136 high and the horizontal one 186 wide. Hiding one gives the
// other its full length back. Asking for the present state does nothing.
void CUIImageCanvas::showVerticalScrollBar(bool on) {
    if (on && !verticalBar) {
        auto* bar = new CScrollBar("Scrollbar");
        bar->setName("Scrollbar");
        bar->setPosition(width - kScrollBarThickness, 0);
        bar->setAnchors(kAnchorRight | kAnchorTop | kAnchorBottom);
        if (horizontalBar) {
            horizontalBar->setSize(width - kScrollBarThickness, horizontalBar->height);
            bar->setSize(kScrollBarThickness, height - horizontalBar->height);
        } else {
            bar->setSize(kScrollBarThickness, height);
        }
        // Stored before updateScrollRanges, which skips a bar whose pointer is still null.
        verticalBar = bar;
        addChild(bar);
        updateScrollRanges();
    } else if (!on && verticalBar) {
        delete verticalBar;
        verticalBar = nullptr;
        if (horizontalBar) horizontalBar->setSize(width, horizontalBar->height);
    }
}

void CUIImageCanvas::showHorizontalScrollBar(bool on) {
    if (on && !horizontalBar) {
        auto* bar = new CScrollBar("Scrollbar");
        bar->setName("Scrollbar");
        bar->setPosition(0, height - kScrollBarThickness);
        bar->setAnchors(kAnchorLeft | kAnchorRight | kAnchorBottom);
        if (verticalBar) {
            verticalBar->setSize(verticalBar->width, height - kScrollBarThickness);
            bar->setSize(width - verticalBar->width, kScrollBarThickness);
        } else {
            bar->setSize(width, kScrollBarThickness);
        }
        horizontalBar = bar;
        addChild(bar);
        updateScrollRanges();
    } else if (!on && horizontalBar) {
        delete horizontalBar;
        horizontalBar = nullptr;
        if (verticalBar) verticalBar->setSize(verticalBar->width, height);
    }
}

void CUIImageCanvas::updateView() {
    view = {bounds.top, bounds.left, bounds.top + visibleHeight(), bounds.left + visibleWidth()};
}

void CUIImageCanvas::mouseNotice(SMouseNotice& mouse) {
    CContainer::mouseNotice(mouse);
    if (!mouse.isFor(this)) return;
    const std::int32_t px = mouse.x - x, py = mouse.y - y;
    if (verticalBar && px > width - verticalBar->width) return;
    if (horizontalBar && py > height - horizontalBar->height) return;
    // Set before the notice goes out, so a listener can read the place. It is in buffer pixels;
    // add the top-left of bounds for content coordinates.
    lastMouse = {view.left + px, view.top + py};
    if (mouse.isClick())
        notice(this, kNoticeCanvas, kCanvasClick);
    else if (mouse.isDoubleClick())
        notice(this, kNoticeCanvas, kCanvasDoubleClick);
    else if (mouse.isMove())
        notice(this, kNoticeCanvas, kCanvasMove);
}

void CUIImageCanvas::draw() {
    CClipToSurface clip(*this);
    if (clip.empty) return;
    // A picture the graphics refuse to give is skipped for this frame, never taken further.
    try {
        CArtwork::drawBackground(this, 0, 0, 0, 0);
        if (!pixels) return;
        if (!canvasFormatFits(pixelFormat) && (bitsPerPixel == 16 || bitsPerPixel == 32)) {
            // The display changed depth: the buffer is made again at the new one, in its place.
            SUIPoint origin;
            viewOrigin(origin);
            // Origin and bounds are copied first because allocateBuffer overwrites bounds and
            // scrolls to 0, 0.
            const SUIRect place = bounds;
            destroyPixels();
            allocateBuffer(place);
            scrollTo(origin.x, origin.y, false);
            redrawBuffer(true);
            if (!pixels) return;
        }
        copyViewToFrame();
    } catch (const char*) {
    }
}

// Rows and columns count from the control's corner: row k is read from buffer row view.top + k and
// written to screen row sy + k. The ends are cut to the buffer, the clip window and the frame, the
// starts to the frame and the clip window. With sy at -5 the first row is 5, landing on screen row
// 0.
void CUIImageCanvas::copyViewToFrame() {
    const std::int32_t sx = absX(), sy = absY();
    std::int64_t w = visibleWidth(), h = visibleHeight();
    h = std::min<std::int64_t>(h, std::int64_t{bufferHeight()} - view.top);
    w = std::min<std::int64_t>(w, std::int64_t{bufferWidth()} - view.left);
    // The clip window holds its right and bottom edges; the frame ends at its size.
    h = std::min<std::int64_t>(h, std::int64_t{std::min(::clipBottom, std::min(ySize, kMaxRows) - 1)} - sy + 1);
    w = std::min<std::int64_t>(w, std::int64_t{std::min(::clipRight, xSize - 1)} - sx + 1);
    const std::int64_t firstRow = std::max<std::int64_t>({0, -std::int64_t{sy}, std::int64_t{::clipTop} - sy});
    const std::int64_t firstColumn = std::max<std::int64_t>({0, -std::int64_t{sx}, std::int64_t{::clipLeft} - sx});
    if (firstRow >= h || firstColumn >= w || view.top < 0 || view.left < 0) return;
    if (bitsPerPixel == 32) {
        GetPixels access(this, kPixelFormatARGB);
        const auto* src = static_cast<const std::uint8_t*>(access.pixels());
        for (std::int64_t k = firstRow; k < h; ++k) {
            std::uint8_t* out = rowTable[sy + k];
            if (!out) continue;
            std::memcpy(out + (sx + firstColumn) * 4,
                        src + static_cast<std::size_t>(view.top + k) * rowBytes + static_cast<std::size_t>(view.left + firstColumn) * 4,
                        static_cast<std::size_t>(w - firstColumn) * 4);
        }
    } else if (bitsPerPixel == 16) {
        GetPixels access(this, kPixelFormat1555);
        const auto* src = static_cast<const std::uint8_t*>(access.pixels());
        const SChannelLayout& c = displayChannels16;
        for (std::int64_t k = firstRow; k < h; ++k) {
            auto* out = reinterpret_cast<std::uint16_t*>(rowTable[sy + k]);
            if (!out) continue;
            const auto* in = reinterpret_cast<const std::uint16_t*>(src + static_cast<std::size_t>(view.top + k) * rowBytes);
            for (std::int64_t col = firstColumn; col < w; ++col) {
                const std::uint32_t v = in[view.left + col];
                // Lifts each five-bit channel to the top of a byte, so 0x7C00 gives red 0xF8. The
                // display's layout then drops the bits it has no room for and shifts the rest into
                // place; a loss of 3 turns 0xF8 into 0x1F.
                const std::uint32_t b = (v << 3) & 0xF8u, g = (v >> 2) & 0xF8u, r = (v >> 7) & 0xF8u;
                out[sx + col] = static_cast<std::uint16_t>(((r >> c.redLoss) << c.redShift) | ((g >> c.greenLoss) << c.greenShift) |
                                                           ((b >> c.blueLoss) << c.blueShift));
            }
        }
    }
}
