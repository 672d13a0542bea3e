// The panel's drawing in the frame's 2D pass, its mouse routing and the indications.
#include <algorithm>
#include <cstring>

#include "cockpit/framework/bitmapfile.h"
#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/gauge.h"
#include "core/base/framestep.h"
#include "core/input/mouse.h"
#include "core/models/keystate.h"
#include "core/sim/situation.h"
#include "cockpit/framework/cockpitwindow.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"

namespace {

// Either of the two keys is enough. Without a key state the answer is no, so the pop-out on a
// press in mouseDown() cannot start.
bool cockpitShiftDown() { return keyState && (keyState->isDown(42) || keyState->isDown(54)); }

void showCockpitArrowCursor() {
    if (situation) situation->showArrowCursor();
}

// The four arrows that point at an indicated gauge, read once when first drawn.
struct SCockpitArrows {
    CPackedBitmap upperLeft, lowerLeft, upperRight, lowerRight;
};
const SCockpitArrows& cockpitArrows() {
    // The function-local static is set up on the first call and only read afterwards, so the four
    // files are loaded once. The object is never deleted, which keeps the returned reference valid
    // until the program ends.
    static SCockpitArrows* arrows = [] {
        auto* made = new SCockpitArrows;
        made->upperLeft.loadPBM("arrowul.pbm");
        made->lowerLeft.loadPBM("arrowll.pbm");
        made->upperRight.loadPBM("arrowur.pbm");
        made->lowerRight.loadPBM("arrowlr.pbm");
        return made;
    }();
    return *arrows;
}

void setSurfaceColourWord(std::uint32_t colour) {
    // The word holds one byte per component from bit 16 down, and anything above bit 23 is
    // ignored: 0xFF8000 passes 255, 128, 0.
    CDrawSurface::setColor(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                           static_cast<int>(colour & 0xFF));
}

}  // namespace

// A yes also proves that situation is not null. draw() relies on this when it reads
// situation->captureTarget without a test of its own.
bool CCockpit::pointerShown() {
    return situation && situation->mouseDevice && situation->mouseDevice->hasCursorImage();
}

// ---- drawing -------------------------------------------------------------------------------

void CCockpit::drawGaugeLayers(bool staticPanel) {
    // The static panel goes through all its gauges, the scrolling one only through its draw list.
    // Both lists count from 1.
    CGaugeList& list = staticPanel ? gauges : drawList;
    for (std::uint32_t i = 1; i <= list.count(); ++i) {
        CGauge* gauge = list.at(i);
        // Layer 0 goes down before the panel art, so the art covers it wherever it is drawn on
        // top; layer 1 follows after the art.
        if (gauge->isOnScreen()) gauge->drawLayer(0);
    }
    // Gauges restoring the art under them may have left another brightness on it.
    if (panelBitmap) panelBitmap->setBrightness(appliedBrightness);
    drawPanel();
    if (panelBitmap && (lightFlags & 3u)) panelBitmap->setBrightness(appliedBrightness);
    for (std::uint32_t i = 1; i <= list.count(); ++i) {
        CGauge* gauge = list.at(i);
        // On the scrolling panel a gauge outside the screen is still polled in place of its
        // drawing. The static panel leaves such a gauge alone.
        if (gauge->isOnScreen())
            gauge->drawLayer(1);
        else if (!staticPanel)
            gauge->pollValue(0);
    }
    if (panelBitmap && (lightFlags & 3u)) panelBitmap->setBrightness(appliedBrightness);
}

// hoverTime is in 1/65536 second, like frameStep, so help waits until the pointer has rested on
// one gauge for a full second (0x10000). Losing the cursor image restarts the wait.
void CCockpit::showHoverHelp(int x, int y, bool requireContains) {
    if (!pointerShown()) {
        hoverTime = 0;
        cockpitToolTipShown = 0;
        return;
    }
    if (hoverTime <= 0xFFFF || !hoverGauge) return;
    int px, py;
    toPanel(x, y, px, py);
    // With requireContains the remembered gauge must still be under the pointer. Otherwise it is
    // forgotten here, without waiting for the next mouse move.
    if (requireContains && !hoverGauge->containsPoint(px, py)) {
        hoverGauge = nullptr;
        hoverTime = 0;
        cockpitToolTipShown = 0;
        return;
    }
    // Screen to panel: drawing puts a panel point at x - scrollX, y + scrollY, so the way back
    // adds scrollX and subtracts scrollY.
    hoverGauge->showHelp(x + scrollX, y - scrollY);
    cockpitToolTipShown = 1;
}

// Pass 0 draws nothing and only sets up the view; any other pass draws first and sets up the view
// afterwards. A hidden cockpit does neither.
void CCockpit::draw(int pass) {
    if (!shown) return;
    if (pass) {
        const int w = xSize, h = ySize;
        if (scrolling) {
            // The divider splits the screen. In mode 1 the panel owns the part from the divider
            // down, in the other modes the part from the top to the divider, and the clip keeps
            // the gauges out of the rest.
            if (scrollMode == 1)
                setClipWindow(0, dividerY, w - 1, h - 1);
            else
                setClipWindow(0, 0, w - 1, dividerY);
        }
        drawGaugeLayers(false);
        if (scrolling && pointerShown()) {
            // The handles are centred on the divider, so half of each lies outside the panel's
            // part. The clip must be opened to the full screen before they are drawn.
            setClipWindow(0, 0, w - 1, h - 1);
            dividerLeft->draw(0, dividerY - dividerLeft->height / 2);
            dividerRight->draw(w - dividerRight->width, dividerY - dividerRight->height / 2);
            // mouseDown() asks for the capture in the cockpit's own name for a press on a handle
            // and for a Control drag. The line joins the two handles while that capture lasts.
            if (situation->captureTarget == static_cast<CEventHandler*>(this)) {
                CDrawSurface screen;
                CDrawSurface::setColor(0);
                if (bitsPerPixel != 8) CDrawSurface::setBlack();
                screen.hLine(dividerLeft->width, dividerY, w - dividerRight->width);
            }
        }
        // Indications and the arrow come after both gauge layers so that they lie on top of the
        // gauges they point out.
        drawIndications();
        drawArrow();
        showHoverHelp(situation ? situation->mouseX : 0, situation ? situation->mouseY : 0, false);
    }
    setupView();
}

void CCockpit::drawExtras() {
    if (!shown) return;
    for (std::uint32_t i = 1; i <= secondList.count(); ++i) secondList.at(i)->drawModel();
}

void CCockpit::drawPanelRect(int x, int y, int srcLeft, int srcTop, int srcRight, int srcBottom, float brightness) {
    if (!panelBitmap) return;
    // The brightness stays on the shared panel bitmap after the call. drawGaugeLayers() sets
    // appliedBrightness again before the whole panel is drawn.
    panelBitmap->setBrightness(brightness);
    panelBitmap->drawRegionInclusive(x, y, srcLeft, srcTop, srcRight, srcBottom);
}

void CCockpit::drawPanelRectMasked(int x, int y, int srcX, int srcY, const void* mask, int width, int height,
                                   float brightness) {
    if (!panelBitmap) return;
    panelBitmap->setBrightness(brightness);
    // Width and height come in as counts and are passed on reduced by one: a mask 32 wide passes
    // 31.
    panelBitmap->drawMasked(x, y, srcX, srcY, mask, width - 1, height - 1, 1);
}

int CCockpit::drawPanel() {
    if (!panelBitmap) return 0;
    const int w = xSize, h = ySize;
    int top = scrollY;
    int sourceRow = 0;
    // A negative scrollY means that the panel's first rows lie above the screen. With -100,
    // drawing starts at screen row 0 with source row 100.
    if (scrollY < 0) {
        sourceRow = -scrollY;
        top = 0;
    }
    if (top >= h) return 0;
    // Right and bottom are the last column and row to draw, hence the - 1. With scrollX 100, a 640
    // wide screen and a 1024 wide panel, columns 100 to 739 are drawn.
    const int right = std::min(scrollX + w, panelWidth) - 1;
    // The rows stop at the screen or at the art, whichever ends first. For a screen 480 high and a
    // panel 400 high, scrollY 200 gives rows 0 to 279, and scrollY -100 gives rows 100 to 399.
    const int bottom = std::min(h + sourceRow - top, panelHeight) - 1;
    if (bottom < sourceRow) return 0;
    panelBitmap->drawRegion(0, top, scrollX, sourceRow, right, bottom);
    // top - sourceRow equals scrollY in both cases above, so the edges move with the art even when
    // its upper rows are cut off.
    if (edges && edges->count > 0) drawBitmapEdges(*panelBitmap, *edges, -scrollX, top - sourceRow);
    return 1;
}

// ---- indications ---------------------------------------------------------------------------

void CCockpit::drawArrowAround(int left, int top, int right, int bottom) {
    const SCockpitArrows& arrows = cockpitArrows();
    // The size of the lower left arrow is used to place all four.
    const int w = arrows.lowerLeft.width, h = arrows.lowerLeft.height;
    // The upper left corner is preferred. Without room above, the arrow goes below left; without
    // room on the left, above right; without either, below right. With a 32 by 32 arrow and a
    // gauge at left 20, top 100, 20 - 32 is negative but 100 - 32 is 68, so the upper right arrow
    // is drawn at row 68.
    if (left - w > 0 && top - h > 0)
        arrows.upperLeft.draw(left - w, top - h);
    else if (left - w > 0)
        arrows.lowerLeft.draw(left - w, bottom);
    else if (top - h > 0)
        arrows.upperRight.draw(right, top - h);
    else
        arrows.lowerRight.draw(right, bottom);
}

void CCockpit::drawIndicationArrow(int left, int top, int right, int bottom) {
    drawArrowAround(left, top, right, bottom);
}

void CCockpit::drawIndicationRect(int left, int top, int right, int bottom, std::uint32_t colour) {
    const int w = right - left, h = bottom - top;
    // The surface starts two pixels outside the gauge on each side to make room for the outer
    // outlines. For a left edge at 100 the three outlines begin at screen columns 100, 99 and 98,
    // which gives a thick frame growing outwards.
    CDrawSurface surface(left - 2, top - 2, w + 4, h + 4, nullptr);
    setSurfaceColourWord(colour);
    surface.drawRect(2, 2, w + 2, h + 2);
    surface.drawRect(1, 1, w + 3, h + 3);
    surface.drawRect(0, 0, w + 4, h + 4);
}

void CCockpit::drawIndicationCircle(int left, int top, int right, int bottom, std::uint32_t colour) {
    const int w = right - left, h = bottom - top;
    CDrawSurface surface(left - 2, top - 2, w + 4, h + 4, nullptr);
    setSurfaceColourWord(colour);
    // The radius comes from the width alone, and the height only helps to place the centre. A
    // gauge 100 wide gets radii 50, 51 and 52.
    for (int grow = 0; grow < 3; ++grow) surface.drawCircle((w + 2) / 2, (h + 2) / 2, w / 2 + grow);
}

void CCockpit::drawIndications() {
    // The phase flips each time 0x4000/65536, a quarter of a second, has run out, so a blinking
    // mark is on for about a quarter and off for a quarter. All gauges share this phase and blink
    // together. Call this once per drawn frame, because it also ages the highlights.
    blinkTime -= frameStep;
    if (blinkTime < 0) {
        blinkTime = 0x4000;
        blinkPhase ^= 1;
    }
    const float seconds = static_cast<float>(frameStep) / 65536.0f;
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) {
        CGauge* gauge = gauges.at(i);
        if (!gauge->isHighlighted()) continue;
        // Ageing comes before the blink test, so the time runs on in the dark phase too. It may
        // end the highlight, which is why the state is asked again below.
        gauge->ageHighlight(seconds);
        if (!gauge->isHighlighted()) continue;
        const int style = gauge->getHighlightMode();
        // Bit 0x100 asks for blinking and the low seven bits choose the shape: 0x102 is a blinking
        // rectangle.
        if ((style & 0x100) && !blinkPhase) continue;
        int l, t, r, b;
        gauge->getRect(l, t, r, b);
        l -= scrollX;
        r -= scrollX;
        t += scrollY;
        b += scrollY;
        switch (style & 0x7F) {
            case 1:
                drawIndicationArrow(l, t, r, b);
                break;
            case 2:
                drawIndicationRect(l, t, r, b, gauge->getHighlightColour());
                break;
            case 4:
                drawIndicationCircle(l, t, r, b, gauge->getHighlightColour());
                break;
            default:
                break;
        }
    }
}

void CCockpit::drawArrow() {
    // arrowRect is kept in panel coordinates and converted at each drawing, so the arrow stays
    // with its place while the panel scrolls. The frame in which the time drops below zero clears
    // the flag and draws nothing.
    if (!arrowActive) return;
    arrowTime -= frameStep;
    if (arrowTime < 0) {
        arrowActive = 0;
        return;
    }
    drawArrowAround(arrowRect[0] - scrollX, arrowRect[1] + scrollY, arrowRect[2] - scrollX, arrowRect[3] + scrollY);
}

void CCockpit::centreOnGauge(const char* gaugeId, int highlight) {
    CGauge* gauge = findGauge(gaugeId);
    if (!gauge) return;
    const int w = xSize, h = ySize;
    int l, t, r, b;
    gauge->getRect(l, t, r, b);
    l -= scrollX;
    r -= scrollX;
    t += scrollY;
    b += scrollY;
    const int halfW = (r - l) / 2, halfH = (b - t) / 2;
    // The distance from the screen's centre to the gauge's. With a screen 640 wide and a gauge
    // from -200 to -100, it is 50 - 200 - 320 = -470, which would bring the gauge's centre from
    // -150 to 320. A gauge already in view leaves the speeds as they were.
    if (l < 0) scrollSpeedX = halfW + l - w / 2;
    if (!(l < 0) && r > w) scrollSpeedX = w / 2 + halfW + r - w - 1;
    if (t < 0) scrollSpeedY = h / 2 - t - halfH;
    if (t > h) scrollSpeedY = h + halfH - h / 2 - b - 1;
    update();
    if (highlight) highlightGauge(gauge, 5.0f);
}

// ---- the mouse -----------------------------------------------------------------------------

int CCockpit::mouseDown(int x, int y, int buttons, CEventHandler*& capture) {
    // Cleared before any early return, so a press whose release never arrived cannot leave an old
    // target or a held divider behind.
    pressTarget = nullptr;
    dividerHeld = 0;
    if (!shown) return 0;
    // The order decides who gets the press: a divider handle first, then a Control drag of the
    // panel, and only then a gauge.
    if (scrolling && overDividerHandle(x, y)) {
        capture = this;
        dividerHeld = 1;
        return 1;
    }
    if (isEitherControlDown()) {
        capture = this;
        dragX = x;
        dragY = y;
        dragging = 1;
        return 1;
    }
    int px, py;
    toPanel(x, y, px, py);
    CGauge* gauge = gaugeAt(px, py, true);
    if (!gauge) return 0;
    if (gauge == hoverGauge) {
        hoverTime += frameStep;
        // Shift opens a clone only when the gauge was already the hovered one. The original gauge
        // still receives the press below.
        if (cockpitShiftDown() && gauge->canPopOut() && !noScrollOffset)
            if (CGauge* copy = gauge->clone()) openCockpitWindow(vehicle, copy, panelBitmap, 1);
    } else {
        hoverGauge = gauge;
        // One full second, just past the limit in showHoverHelp(), so the help of a newly pressed
        // gauge need not wait.
        hoverTime = 0x10000;
        cockpitToolTipShown = 0;
    }
    CEventHandler* target = nullptr;
    const int answer = gauge->mouseDown(px, py, buttons, &target);
    // A capture that the caller already holds is kept. Otherwise the handler named by the gauge
    // takes it, or the gauge itself when it names none.
    if (answer == 1 && !capture) capture = target ? target : static_cast<CEventHandler*>(gauge);
    // Whoever delivers the pointer may not honour the capture: the panel keeps it itself.
    if (answer == 1) pressTarget = target ? target : static_cast<CEventHandler*>(gauge);
    return answer;
}

int CCockpit::mouseHeld(int x, int y, int buttons) {
    if (dragging) {
        // The panel follows the pointer: a move from x 300 to 310 gives -10, and from y 200 to 205
        // gives +5. The signs differ because scrollX is subtracted on the screen and scrollY is
        // added. The start point then moves along, so each call carries only the new movement.
        scrollSpeedX = dragX - x;
        scrollSpeedY = y - dragY;
        dragX = x;
        dragY = y;
        return 1;
    }
    // Only a press on a handle moves the divider; one on a gauge or the 3D view leaves it.
    if (scrolling && dividerHeld) {
        // Keeps the divider on the screen when the pointer leaves it. std::clamp needs ySize to be
        // at least 1.
        dividerY = std::clamp(y, 0, ySize - 1);
        return 1;
    }
    if (!shown) return 0;
    int px, py;
    toPanel(x, y, px, py);
    int sx, sy;
    // The handler that took the press keeps getting the pointer, even after it has left the gauge.
    // Without one, the gauge now under the pointer gets it.
    if (pressTarget) {
        toGaugeEntry(px, py, sx, sy);
        return pressTarget->pointerDown(sx, sy, buttons);
    }
    CGauge* gauge = gaugeAt(px, py, false);
    if (!gauge) return 0;
    hoverGauge = gauge;
    hoverTime = 0x10000;
    toGaugeEntry(px, py, sx, sy);
    return gauge->mouseDragEntry(sx, sy, buttons);
}

int CCockpit::mouseMove(int x, int y) {
    if (shown && x <= xSize && y <= ySize) {
        if (scrolling && overDividerHandle(x, y)) {
            showCockpitArrowCursor();
            return 1;
        }
        // The hand shows that a press would now drag the panel, and it takes precedence over the
        // cursors of the gauges.
        if (isEitherControlDown()) {
            if (situation) situation->setCursor(situation->handCursor);
            return 1;
        }
        int px, py;
        toPanel(x, y, px, py);
        CGauge* gauge = gaugeAt(px, py, true);
        if (!gauge) gauge = gaugeAt(px, py, false);
        if (gauge) {
            if (!gauge->setCursor(px, py)) showCockpitArrowCursor();
            if (gauge == hoverGauge) {
                // Time is added only by these calls, one frame step each, so the wait for help
                // depends on moves being reported while the pointer rests.
                hoverTime += frameStep;
            } else {
                hoverGauge = gauge;
                hoverTime = 0;
                cockpitToolTipShown = 0;
            }
            return 1;
        }
    }
    // Reached when the cockpit is hidden, the pointer is out of range or no gauge lies under it.
    // Each of these ends the hover.
    hoverGauge = nullptr;
    hoverTime = 0;
    cockpitToolTipShown = 0;
    if (isOverPanel(x, y)) {
        showCockpitArrowCursor();
        return 1;
    }
    return 0;
}

int CCockpit::mouseUp(int x, int y, int buttons) {
    dividerHeld = 0;
    if (dragging) {
        // The release that ends a drag goes no further, so a gauge under the pointer does not see
        // it.
        dragging = 0;
        return 0;
    }
    int px, py, sx, sy;
    toPanel(x, y, px, py);
    toGaugeEntry(px, py, sx, sy);
    if (CEventHandler* target = pressTarget) {
        // Cleared before the call, so the press is already over for whatever the target does in
        // pointerUp().
        pressTarget = nullptr;
        target->pointerUp(sx, sy, buttons);
        return 0;
    }
    // With no press target, each gauge that contains the point gets the release, not just the
    // first one found.
    for (std::uint32_t i = 1; i <= gauges.count(); ++i) {
        CGauge* gauge = gauges.at(i);
        if (gauge->containsPoint(px, py)) gauge->mouseUpEntry(sx, sy, buttons);
    }
    return 0;
}

// ---- the mini-panel's variant ---------------------------------------------------------------

void CStaticCockpit::draw(int pass) {
    // Pass 0 does nothing at all here, not even the view setup, and the divider, indications and
    // arrow are left out.
    if (!shown || !pass) return;
    drawGaugeLayers(true);
    showHoverHelp(situation ? situation->mouseX : 0, situation ? situation->mouseY : 0, true);
}

void CStaticCockpit::scrollTo(int x, int y) {
    scrollX = x;
    scrollY = y;
    // The gauges must be placed again whenever the scroll changes.
    repositionGauges();
}

int CStaticCockpit::drawPanel() {
    if (!panelBitmap) return 0;
    // The whole bitmap is drawn at its offset, without working out the visible region first.
    panelBitmap->draw(-scrollX, scrollY);
    return 1;
}
