/*
 * Places and frames the main view window, and charts the frame rate. The main window covers the
 * whole screen or keeps a placement trimmed to it; moving, sizing and zooming set changed, and
 * updateViewport passes the rectangle to the 3D view and can clear that mark. The frame-rate
 * window draws two curves straight from the shared frameRateSamples and raises its scale when the
 * rate outgrows it. writeFrameRateFile puts the same rates into a text file.
 */
#include "ui/windows/mainwindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/framestep.h"
#include "core/sim/modelobject.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "platform/paths.h"
#include "support/tag.h"

namespace {

constexpr int kMainWindowMinimum = 100;
constexpr std::uint32_t kMainWindowTag = makeTag("main");

const CPackedBitmap* mainSizeBoxImage() {
    return floatingWindowImages && !floatingWindowImages->sizeBox.isEmpty() ? &floatingWindowImages->sizeBox
                                                                            : nullptr;
}

}  // namespace

// ---- main window ----

CMainWindow::CMainWindow() : CFloatingWindow(0, 0, xSize, ySize, kMainWindowTag) {
    setName("MainWindow");
    setMinimumSize(kMainWindowMinimum, kMainWindowMinimum);
    maximized = 1;
    resizable = 1;
    // Comes first as the default. The stored placement replaces it just when all four numbers are
    // zero or more, so one negative value is enough to keep the full screen.
    coverScreen();
    if (mainWinXPos >= 0 && mainWinYPos >= 0 && mainWinXSize >= 0 && mainWinYSize >= 0)
        holdInsideScreen(mainWinXPos, mainWinYPos, mainWinXSize, mainWinYSize);
}

// Sets the fields directly rather than through setPosition and setSize, so the full screen is not
// stored as the mainWin placement.
void CMainWindow::coverScreen() {
    // The base holds a window a pixel short of the screen; this one is the screen.
    x = y = 0;
    width = xSize;
    height = ySize;
    updateClip();
}

// Position goes first, as the sizes are cut to what is left beside it. On a screen 800 wide, left
// 750 and width 300 become x 700 and width 100. A negative left is kept, so a window may begin off
// the screen.
void CMainWindow::holdInsideScreen(int left, int top, int windowWidth, int windowHeight) {
    x = std::min(left, xSize - kMainWindowMinimum);
    y = std::min(top, ySize - kMainWindowMinimum);
    // Ends inside: the last column at most xSize - 1, the last row at most ySize - 1.
    width = std::min(windowWidth, xSize - x);
    height = std::min(windowHeight, ySize - y);
    updateClip();
}

void CMainWindow::setPosition(int newX, int newY) {
    CFloatingWindow::setPosition(newX, newY);
    // Stores x and y rather than the arguments, since the base may have settled on other values.
    mainWinXPos = x;
    mainWinYPos = y;
    changed = 1;
}

void CMainWindow::setSize(int newWidth, int newHeight) {
    CFloatingWindow::setSize(newWidth, newHeight);
    mainWinXSize = width;
    mainWinYSize = height;
    changed = 1;
}

void CMainWindow::zoom(int how) {
    if (how != 1) return;
    coverScreen();
    maximized = 1;
    changed = 1;
}

void CMainWindow::screenSizeChanged() {
    if (maximized)
        coverScreen();
    else
        holdInsideScreen(x, y, width, height);
    changed = 1;
}

// Over the inside of the window, or at an edge when it cannot be resized, cursor stays null and
// the situation is not asked for a change.
int CMainWindow::mouseOver(int screenX, int screenY) {
    CMouseCursor* cursor = nullptr;
    switch (hitTest(screenX, screenY)) {
        case kRegionTitle:
            cursor = fingerCursor;
            break;
        case kRegionSizeBox:
            if (resizable) cursor = moveCursor;
            break;
        case kRegionRightEdge:
        case kRegionLeftEdge:
            if (resizable) cursor = sizeHCursor;
            break;
        case kRegionBottomEdge:
            if (resizable) cursor = sizeVCursor;
            break;
        default:
            break;
    }
    if (cursor && situation) situation->setWindowCursor(cursor, this);
    return 0;
}

bool CMainWindow::isPartial() const { return x != 0 || y != 0 || width != xSize || height != ySize; }

void CMainWindow::updateViewport(bool clearChanged) {
    CWorldObject* viewed = situation ? situation->viewObject() : nullptr;
    // With the camera inside a model the viewport is left as it is. The cast relies on the
    // isModelObject test before it.
    const bool inside = viewed && viewed->isModelObject() && static_cast<CModelObject*>(viewed)->isCameraInside();
    if (!inside)
        CMini3D::setViewport(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                             static_cast<float>(y + height));
    if (clearChanged) changed = 0;
}

void CMainWindow::drawFrame() {
    if (!situation || situation->currentMainWindow != static_cast<CMainWindowLink*>(this)) return;
    // Covering the whole screen it has no frame to show: the view keeps its edge pixels.
    if (!isPartial()) return;
    // Follows the early returns, so each saveClip is matched by the restoreClip at the end.
    saveClip();
    const CDrawSurface screen = screenSurface();
    const int left = std::max(x, 0), top = std::max(y, 0);
    // These are the last pixels included: x 10 and width 100 give 109. Hence the 1 added back when
    // the size box is set against this corner.
    const int r = std::min(x + width - 1, xSize - 1), b = std::min(y + height - 1, ySize - 1);
    CDrawSurface::setColor(255);
    screen.drawRect(left, top, r, b);
    CDrawSurface::setColor(0);
    screen.drawRect(left + 1, top + 1, r - 1, b - 1);
    if (const CPackedBitmap* box = mainSizeBoxImage())
        box->drawRegionInclusive(r + 1 - box->width, b + 1 - box->height, 0, 0, box->width - 1, box->height - 1);
    restoreClip();
}

// ---- frame-rate window ----

CFrameRateSamples::CFrameRateSamples(const float* ring) : CLineTrace(static_cast<int>(makeTag("rate"))), ring_(ring) {}

int CFrameRateSamples::pointCount() const { return frameRateSamples.count; }

bool CFrameRateSamples::getPoint(SPoint& out, int index) const {
    if (index < 0 || index >= pointCount()) return false;
    out.x = static_cast<float>(index);
    // Wraps round the end of the ring: with start at the last slot, index 1 reads slot 0.
    out.y = ring_[(frameRateSamples.start + index) % SFrameRateSamples::kSize];
    return true;
}

CFrameRateWindow::CFrameRateWindow() : CZylWindow("framrate.win") {
    graph = dynamic_cast<CGraph*>(findById(makeTag("graf")));
    rateLabel = dynamic_cast<CZylLabel*>(findById(makeTag("rate")));
    if (!graph) return;
    const float* rings[2] = {frameRateSamples.rate, frameRateSamples.smoothed};
    const SColour colours[2] = {{0, 128, 0}, {128, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        samples[i] = new CFrameRateSamples(rings[i]);
        samples[i]->colour = colours[i];
        samples[i]->setRange(0.0f, 0.0f, 100.0f, 30.0f);
        graph->addTraceObject(samples[i]);
    }
    graph->gridXMin = 0.0f;
    graph->gridXMax = 100.0f;
    graph->gridYMin = 0.0f;
    graph->gridYMax = 30.0f;
    graph->gridXStep = 110.0f;
    graph->gridYStep = 10.0f;
    graph->lineColour = SColour{64, 64, 64};
    graph->backgroundColour = SColour{0, 0, 0};
}

void CFrameRateWindow::idle() {
    CZylWindow::idle();
    if (graph) {
        float highest = 0.0f;
        const int count = std::clamp(frameRateSamples.count, 0, SFrameRateSamples::kSize);
        for (int i = 0; i < count; ++i) highest = std::max(highest, frameRateSamples.rate[i]);
        // A highest rate of 37 gives trunc(-3.7) = -3 and a top of 40; exactly 40 gives 50, so the
        // curve keeps room above it.
        if (highest > graph->gridYMax) {
            // The next multiple of ten above the highest rate; the scale never shrinks.
            const float top = 10.0f * (1.0f - std::trunc(-highest / 10.0f));
            graph->gridYMax = top;
            // The traces carry their own range and must follow the graph's, or curves and grid
            // would disagree on the scale.
            for (CFrameRateSamples* trace : samples)
                if (trace) trace->setRange(0.0f, 0.0f, 100.0f, top);
        }
    }
    // A frameStep of 65536 reads as "1.00" and 1024 as "64.00"; the test also keeps zero out of
    // the division.
    if (rateLabel && frameStep > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", 65536.0 / frameStep);
        rateLabel->setText(text);
    }
}

void writeFrameRateFile() {
    // With "wb" the C library on Windows does not add a second CR before each LF. The loop writes
    // the whole array in storage order, without regard to start or count.
    std::FILE* file = platform::openResolved("rate.txt", "wb");
    if (!file) return;
    // Text mode: CR LF line ends, as the file is read on either system.
    for (const float rate : frameRateSamples.rate) std::fprintf(file, "%f\r\n", static_cast<double>(rate));
    std::fclose(file);
}
