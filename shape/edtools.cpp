/*
 * Keeps the editors' stack of modal windows, the drawing helpers beneath them and the mouse
 * capture their controls share. Opening a window saves the screen rows, clip and viewport in a
 * stack entry and sets the clip to the window's inside; closing copies the rows back, then frees
 * them and restores the rest. A dialog loops over its input and runPass, which draws window,
 * contents and pointer as one presented frame. Lines and fills write straight into rowTable, cut
 * to the 3D viewport, so code that draws a window's frame sets the viewport first and puts it
 * back.
 */
#include "shape/edtools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "engine/bitfont.h"
#include "engine/draw2d.h"
#include "engine/drawsurface.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "core/models/keystate.h"
#include "engine/renderer.h"
#include "engine/vertex.h"
#include "platform/window.h"
#include "support/gtfo.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

// Indexed by the EEdColor roles, so the order has to follow that enum. The words are 0xAARRGGBB.
std::uint32_t edColors[kEdColorCount] = {
    0xFF000000u,  // window background
    0xFFC0C0C0u,  // outline
    0xFFC0C0C0u,  // bottom and right edge
    0xFF000000u,  // title bar
    0xFFFFFF00u,  // title text
    0xFFFFFFFFu,  // message text
    0xFFFFFFFFu,  // warning text
    0xFFFFFFFFu,  // error text
    0xFFFFFFFFu,  // status text
    0xFFC0C0C0u,  // button face
    0xFFFFFFFFu,  // bevel light
    0xFF808080u,  // bevel dark
    0xFF000000u,  // button text
    0xFFC0C0C0u,  // scroll outline
    0xFF000000u,  // scroll track
    0xFF000000u,  // scroll arrow
    0xFFFFFFFFu,  // input text
    0xFF000080u,  // input selection
    0xFFFFFFFFu,  // input caret
    0xFFFFFFFFu,  // file-name text
    0xFF00FF00u,  // file-name confirmed
    0xFFFFFFFFu,  // pick entry
    0xFF808080u,  // pick entry greyed
    0xFF008000u,  // pick selection
    0xFF00FF00u,  // pick selection chosen
    0xFFC0C0C0u,  // pick column lines
    0xFFFFFFFFu,  // progress texts
    0xFFFFFFFFu,  // progress bar frame
    0xFFFFFFFFu,  // progress bar top and left
    0xFF000000u,  // progress bar background
    0xFFFFFFFFu,  // axis labels
};

namespace {

CEditorTools theEdTools;

// Entries 0 to openCount - 1 are open and the last of them is on top. A popped entry is cleared
// when it is next opened.
SEdWindow windows[kEdMaxWindows];
int openCount = 0;
// The control that holds the mouse, or null. It is not owned.
CEdControl* capturedControl = nullptr;

// At exit the windows still open give back their saved screens.
struct SEdWindowCleanup {
    ~SEdWindowCleanup() {
        for (SEdWindow& w : windows) {
            // Memory only; nothing is copied to the screen. Popped entries hold null, which free
            // accepts.
            std::free(w.savedScreen);
            w.savedScreen = nullptr;
        }
        openCount = 0;
    }
} edWindowCleanup;

// The unlocked row table while the renderer's surface is locked.
std::uint8_t* unlockedRows[kMaxRows];

int frameRowBytes() { return xSize * bitsPerPixel / 8; }

// Converts through the draw surface, and so also changes the surface's current colour.
std::uint32_t pixelOf(std::uint32_t argb) {
    CDrawSurface::setColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                           static_cast<int>(argb & 0xFF));
    return CDrawSurface::currentPixel();
}

// The rectangle the 2D aids may touch: the 3D viewport within the screen.
void drawLimits(int& l, int& t, int& r, int& b) {
    float vl = 0, vt = 0, vr = 0, vb = 0;
    CMini3D::getViewport(&vl, &vt, &vr, &vb);
    l = std::max(0, static_cast<int>(vl));
    t = std::max(0, static_cast<int>(vt));
    // The viewport's right and bottom lie one past the last pixel, while the limits given back are
    // inclusive.
    r = std::min(xSize - 1, static_cast<int>(vr) - 1);
    b = std::min(std::min(ySize, kMaxRows) - 1, static_cast<int>(vb) - 1);
    // An empty viewport gives the whole screen instead of an empty rectangle.
    if (vr <= vl || vb <= vt) {
        l = 0, t = 0, r = xSize - 1, b = std::min(ySize, kMaxRows) - 1;
    }
}

// Fills x1..x2 inclusive without any clipping: the caller keeps y inside the row table and the run
// inside the screen. A null row is skipped, and a depth other than 8, 16 or 32 bits draws nothing.
void putRun(int y, int x1, int x2, std::uint32_t pixel) {
    std::uint8_t* row = rowTable[y];
    if (!row) return;
    switch (bitsPerPixel) {
        case 8:
            std::memset(row + x1, static_cast<int>(pixel & 0xFF), static_cast<std::size_t>(x2 - x1 + 1));
            break;
        case 16: {
            const auto p = static_cast<std::uint16_t>(pixel);
            for (int x = x1; x <= x2; ++x) std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 2, &p, 2);
            break;
        }
        case 32:
            for (int x = x1; x <= x2; ++x) std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &pixel, 4);
            break;
        default:
            break;
    }
}

// The clip window, its projection words and size, and the 3D viewport, as one value.
struct SClipState {
    int l, t, r, b, w, h;
    std::int32_t proj[4];
    float view[4];
};

SClipState currentClip() {
    SClipState s{clipLeft, clipTop, clipRight, clipBottom, clipWidth, clipHeight,
                 {projScaleX, projScaleY, projCenterX, projCenterY}, {}};
    CMini3D::getViewport(&s.view[0], &s.view[1], &s.view[2], &s.view[3]);
    return s;
}

void putClip(const SClipState& s) {
    // Comes first, so that the clip and projection words written next stand whatever the call does
    // to them.
    CMini3D::setViewport(s.view[0], s.view[1], s.view[2], s.view[3]);
    clipLeft = s.l, clipTop = s.t, clipRight = s.r, clipBottom = s.b;
    clipWidth = s.w, clipHeight = s.h;
    projScaleX = s.proj[0], projScaleY = s.proj[1], projCenterX = s.proj[2], projCenterY = s.proj[3];
}

CBitFont& font() { return *gEdFont; }

}  // namespace

CEditorTools* gEdTools = &theEdTools;

// A control destroyed while it holds the mouse lets go here, so no pointer to it stays behind.
CEdControl::~CEdControl() { CEditorTools::releaseCapture(this); }

// ---- drawing helpers ----

void edFillRect(int x1, int y1, int x2, int y2, std::uint32_t argb) {
    int l, t, r, b;
    drawLimits(l, t, r, b);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Both corners are inclusive and, after the swaps, in order. A rectangle wholly outside the
    // limits turns inside out here and is dropped by the next test.
    x1 = std::max(x1, l), x2 = std::min(x2, r), y1 = std::max(y1, t), y2 = std::min(y2, b);
    if (x1 > x2 || y1 > y2) return;
    const std::uint32_t pixel = pixelOf(argb);
    for (int y = y1; y <= y2; ++y) putRun(y, x1, x2, pixel);
}

void edHLine(int x1, int y, int x2, std::uint32_t argb) { edFillRect(x1, y, x2, y, argb); }
void edVLine(int x, int y1, int y2, std::uint32_t argb) { edFillRect(x, y1, x, y2, argb); }

void edRect(int x1, int y1, int x2, int y2, std::uint32_t argb) {
    edHLine(x1, y1, x2, argb);
    edHLine(x1, y2, x2, argb);
    edVLine(x1, y1, y2, argb);
    edVLine(x2, y1, y2, argb);
}

void edText(int x, int y, const char* text, std::uint32_t argb) {
    if (!gEdFont || !text) return;
    // In 8-bit depth the text is drawn with a palette index. In other depths -2 is passed and the
    // colour comes from setTrueColor, which therefore has to run just before drawText.
    int colour = -2;
    if (bitsPerPixel == 8)
        colour = static_cast<int>(pixelOf(argb) & 0xFF);
    else
        CBitFont::setTrueColor(argb);
    gEdFont->drawText(text, x, y, colour, -1);
}

void edTextCentered(int left, int right, int y, const char* text, std::uint32_t argb) {
    if (!gEdFont || !text) return;
    edText((left + right - gEdFont->textWidth(text)) / 2, y, text, argb);
}

void formatEdText(char (&out)[kEdTextSize], const char* format, va_list args) {
    // A null format leaves this empty text.
    out[0] = 0;
    if (!format) return;
    // vsnprintf cuts at the buffer's end and always ends the text.
    std::vsnprintf(out, sizeof out, format, args);
}

// ---- metrics, input, capture ----

void CEditorTools::refreshMetrics() {
    if (!gEdFont) {
        GTFO("gEdFont must be set by the application.");
        return;
    }
    // The callers run this before they measure, so a font changed between calls is picked up.
    charWidth_ = gEdFont->widestGlyph;
    lineHeight_ = gEdFont->charHeight('j');
}

bool CEditorTools::wasPressed(int code) { return keyState->takeDown(code) != 0; }

bool CEditorTools::isEditKeyPressed(int code) {
    // Both keys are asked before the result is formed. Joined directly with ||, the pad key would
    // not be asked whenever the grey one had answered.
    const bool grey = wasPressed(256 + code);
    const bool pad = wasPressed(code);
    // The pad's key counts only with Num Lock off; with it on the key types a digit.
    return grey || (pad && !platform::numLockOn());
}

// Does not wait: 0 means that no key was there. Only the low byte of a key is kept.
int CEditorTools::getTypedKey() { return isKeyWaiting() ? (waitKey() & 0xFF) : 0; }

int CEditorTools::getTypedKeyUpper() {
    const int key = getTypedKey();
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

bool CEditorTools::appQuitting() { return quitRequested != 0; }

CEdControl* CEditorTools::capture() { return capturedControl; }
void CEditorTools::setCapture(CEdControl* control) { capturedControl = control; }
// Does nothing when another control holds the mouse, so a control may call it without asking
// first.
void CEditorTools::releaseCapture(const CEdControl* control) {
    if (capturedControl == control) capturedControl = nullptr;
}

// ---- window stack ----

int CEditorTools::windowCount() const { return openCount; }

// Points into the fixed array, so it is good until that window is popped and its entry used again.
SEdWindow* CEditorTools::topWindow() { return openCount > 0 ? &windows[openCount - 1] : nullptr; }

// The rectangle passed in is the inside. Margins of 1/128 of the screen's width and 1/96 of its
// height go around it, 5 pixels each on 640 x 480, and a title adds its own height.
void CEditorTools::openWindow(int left, int top, int right, int bottom, const char* title, int flags) {
    refreshMetrics();
    if (openCount >= kEdMaxWindows) {
        GTFO("Can't open another window!");
        return;
    }
    SEdWindow& w = windows[openCount++];
    w = SEdWindow{};
    const int W = xSize, H = ySize;
    const int hm = W / 128, vm = H / 96;
    left = std::max(0, left - hm);
    right = std::min(W, right + hm);
    top -= vm;
    bottom += vm;
    int th = 0;
    if (title && *title) {
        // Static, which keeps 4,000 bytes off the stack; the contents matter only within this
        // call.
        static char lines[20][200];
        const int count = font().wrapText(title, &lines[0][0], 20, 200, right - 2 * hm - left);
        std::size_t used = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t length = std::strlen(lines[i]);
            // The counts hold back one byte for the ending zero, so a long title is cut at the
            // buffer's end.
            const std::size_t room = sizeof w.title - 1 - used;
            if (i > 0) {
                if (room == 0) break;
                w.title[used++] = '\n';
            }
            const std::size_t take = std::min(length, sizeof w.title - 1 - used);
            std::memcpy(w.title + used, lines[i], take);
            used += take;
        }
        w.title[used] = 0;
        if (count > 0) {
            const int first = font().textHeight(w.title), second = font().textHeight("j");
            th = std::max(first, second) + lineHeight_;
            if (first > second) th += font().lineSpacing;
            // Half goes above and half below, while the clip set at the end starts th lower. With
            // th 30 the window grows 15 each way, and the inside keeps its height and moves down
            // 15.
            top -= th / 2;
            bottom += th / 2;
        }
    }
    top = std::max(0, top);
    bottom = std::min(H, bottom);
    if (!(flags & kEdNoSavedScreen)) {
        // The count is already raised, so 1 means the first window. Only that one fetches the
        // renderer's picture; a window above it saves rows that already show the windows below.
        if (openCount == 1) saveRendererFrame();
        const int rows = std::min(H, kMaxRows);
        if (rows > 0 && rowTable[0]) {
            const auto rowBytes = static_cast<std::size_t>(frameRowBytes());
            // If the allocation fails the window still opens, and paintWindowBackground then finds
            // nothing to put back.
            w.savedScreen = static_cast<std::uint8_t*>(std::malloc(rowBytes * static_cast<std::size_t>(rows)));
            if (w.savedScreen) {
                for (int y = 0; y < rows; ++y)
                    if (rowTable[y]) std::memcpy(w.savedScreen + rowBytes * y, rowTable[y], rowBytes);
                w.savedColumn = 0, w.savedFirstRow = 0, w.savedWidth = W, w.savedHeight = rows;
            }
        }
    }
    // Taken before the viewport and clip change below; popWindow puts these values back.
    const SClipState saved = currentClip();
    w.savedClipLeft = saved.l, w.savedClipTop = saved.t, w.savedClipRight = saved.r, w.savedClipBottom = saved.b;
    w.savedClipWidth = saved.w, w.savedClipHeight = saved.h;
    std::copy(saved.proj, saved.proj + 4, w.savedProjection);
    std::copy(saved.view, saved.view + 4, w.savedViewport);
    // The flags passed in are not kept; openPercentageWindow stores its own here afterwards.
    w.flags = 0;
    w.left = left, w.top = top, w.right = right, w.bottom = bottom;
    CMini3D::setViewport(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                         static_cast<float>(bottom));
    setClipWindow(left + hm, top + vm + th, right - hm - 1, bottom - vm - 1);
}

void CEditorTools::paintWindowBackground() {
    SEdWindow* w = topWindow();
    if (!w) {
        GTFO("paintWindowBackground called but no window was opened!");
        return;
    }
    // Normal for a window opened with kEdNoSavedScreen, so it is no error.
    if (!w->savedScreen) return;
    const auto rowBytes = static_cast<std::size_t>(w->savedWidth * bitsPerPixel / 8);
    const auto offset = static_cast<std::size_t>(w->savedColumn * bitsPerPixel / 8);
    for (int i = 0; i < w->savedHeight; ++i) {
        const int y = w->savedFirstRow + i;
        if (y < 0 || y >= kMaxRows || !rowTable[y]) continue;
        std::memcpy(rowTable[y] + offset, w->savedScreen + rowBytes * i, rowBytes);
    }
}

void CEditorTools::paintWindow() {
    SEdWindow* w = topWindow();
    if (!w) {
        GTFO("CEditorTools::paintWindow() called but no window was opened!");
        return;
    }
    refreshMetrics();
    // Puts back the screen from before the window, which wipes the last pass, pointer included,
    // before the window is drawn again.
    paintWindowBackground();
    const SClipState saved = currentClip();
    // Fills and lines are cut to the viewport, so it is set to the whole window while the frame is
    // drawn; putClip undoes it.
    CMini3D::setViewport(static_cast<float>(w->left), static_cast<float>(w->top), static_cast<float>(w->right + 1),
                         static_cast<float>(w->bottom + 1));
    const int l = w->left, t = w->top, r = w->right, b = w->bottom;
    edRect(l, t, r - 1, b - 1, edColors[kEdWindowOutline]);
    edFillRect(l + 1, t + 1, r - 2, b - 2, edColors[kEdWindowBackground]);
    edHLine(l, b - 1, r - 1, edColors[kEdWindowEdge]);
    edVLine(r - 1, t, b - 1, edColors[kEdWindowEdge]);
    if (w->title[0]) {
        // Since openWindow the clip starts below the title, so it is raised for the title's text.
        // putClip sets it back.
        clipTop = t;
        const int hm = xSize / 128, g = font().lineHeight - 1;
        const int th = std::max(font().textHeight(w->title), font().textHeight("j"));
        const int y = lineHeight_ / 2 + t - 1;
        // At least five quarters of g; a taller title gets its height and a quarter of g. With g
        // 16 a title of 17 gives 20, and one of 32 gives 36.
        const int height = th > 5 * g / 4 ? th + g / 4 : 5 * g / 4;
        edFillRect(l + hm, y, r - hm - 1, y + height - 1, edColors[kEdTitleBar]);
        edText((l + r - font().textWidth(w->title)) / 2, t + lineHeight_ / 2, w->title, edColors[kEdTitleText]);
        edHLine(l + hm, t + th + g, r - hm - 1, edColors[kEdWindowOutline]);
        // The second line makes a two-colour groove; in one colour it would only thicken the
        // first.
        if (edColors[kEdWindowEdge] != edColors[kEdWindowOutline])
            edHLine(l + hm, t + th + g - 1, r - hm - 1, edColors[kEdWindowEdge]);
    }
    putClip(saved);
    rendererSetDirtyRect(l, t, r, b);
}

void CEditorTools::paintWindowSeparator(int rows) {
    SEdWindow* w = topWindow();
    if (!w) {
        GTFO("CEditorTools::paintWindow() called but no window was opened!");
        return;
    }
    refreshMetrics();
    const int W = xSize, H = ySize;
    const int y = w->bottom - rows * (font().tallestGlyph + H / 80) - (H / 96) * (rows + 1);
    const SClipState saved = currentClip();
    CMini3D::setViewport(static_cast<float>(w->left), static_cast<float>(w->top), static_cast<float>(w->right + 1),
                         static_cast<float>(w->bottom + 1));
    edHLine(w->left + W / 128, y, w->right - W / 128 - 1, edColors[kEdWindowOutline]);
    if (edColors[kEdWindowEdge] != edColors[kEdWindowOutline])
        edHLine(w->left + W / 128, y - 1, w->right - W / 128 - 1, edColors[kEdWindowEdge]);
    putClip(saved);
}

// Restores the clip, projection and viewport but not the picture. The saved rows are freed here,
// so they have to be painted back before this call.
void CEditorTools::popWindow() {
    if (openCount <= 0) {
        GTFO("CEditorTools::popWindow() called but no window was opened!");
        return;
    }
    SEdWindow& w = windows[--openCount];
    std::free(w.savedScreen);
    w.savedScreen = nullptr;
    SClipState s{w.savedClipLeft, w.savedClipTop, w.savedClipRight, w.savedClipBottom, w.savedClipWidth,
                 w.savedClipHeight, {}, {}};
    std::copy(w.savedProjection, w.savedProjection + 4, s.proj);
    std::copy(w.savedViewport, w.savedViewport + 4, s.view);
    putClip(s);
}

void CEditorTools::closeWindow() {
    // The order matters: the rows are put back first, then copied to the renderer's surface, and
    // only then is their saved copy freed.
    paintWindowBackground();
    restoreRendererFrame();
    popWindow();
}

namespace {
// Copies between the program's own rows and the renderer's locked surface: toLocked false
// takes the picture from the surface. The picture is read, so the frame itself is locked.
void copyRendererFrame(bool toLocked) {
    if (!rendererActive || !rowTable[0]) return;
    const int rows = std::min(ySize, kMaxRows);
    // Kept from before the lock, which can point rowTable at the surface. A row that is the same
    // in both tables is skipped below, as there is nothing to copy.
    std::copy(rowTable, rowTable + rows, unlockedRows);
    // Zero means no lock was obtained, so there is nothing to copy or unlock.
    if (lockScreenFrameForCapture() == 0) return;
    const auto rowBytes = static_cast<std::size_t>(frameRowBytes());
    for (int y = 0; y < rows; ++y) {
        if (!rowTable[y] || !unlockedRows[y] || rowTable[y] == unlockedRows[y]) continue;
        if (toLocked)
            std::memcpy(rowTable[y], unlockedRows[y], rowBytes);
        else
            std::memcpy(unlockedRows[y], rowTable[y], rowBytes);
    }
    unlockScreenFrame(1);
    CMini3D::unlockFrame();
}
}  // namespace

void CEditorTools::saveRendererFrame() { copyRendererFrame(false); }
void CEditorTools::restoreRendererFrame() { copyRendererFrame(true); }

// ---- pointer and drawing aids ----

std::uint32_t CEditorTools::getBlinkColor() {
    static constexpr std::uint32_t kBlink[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFF00FF00u, 0xFFFF00FFu};
    // Bits 16 and 17 of the clock choose the colour, so it changes every 65,536 ticks, about 18
    // times a second.
    return kBlink[(readTicks() >> 16) & 3];
}

// Draws the pointer, a cross of 9 pixels each way at the mouse. The viewport is opened to the full
// screen first, so the cross is not cut off at the window's edge, and is put back afterwards with
// the clipping.
void CEditorTools::setMousePointerType() {
    float view[4];
    CMini3D::getViewport(&view[0], &view[1], &view[2], &view[3]);
    const int clipping = CMini3D::isClippingEnabled();
    CMini3D::setViewport(0, 0, static_cast<float>(xSize), static_cast<float>(ySize));
    CMini3D::disableClipping();
    const std::uint32_t colour = getBlinkColor();
    edHLine(mouseX - 4, mouseY, mouseX + 4, colour);
    edVLine(mouseX, mouseY - 4, mouseY + 4, colour);
    if (clipping) CMini3D::enableClipping();
    CMini3D::setViewport(view[0], view[1], view[2], view[3]);
}

void CEditorTools::drawDottedRect(int l, int t, int r, int b, int d) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // Keeps the modulus below from being zero.
    if (d < 1) d = 1;
    // The colour is whatever the draw surface was last set to, so the caller has to set it first.
    const std::uint32_t pixel = CDrawSurface::currentPixel();
    // Runs on around the corners, so the pattern does not restart on each side. Of every 2 * d
    // pixels d are drawn; with d 1 that is every second one, beginning with the second.
    int counter = 1;
    auto dot = [&](int x, int y) {
        // The count comes first in the test, so pixels outside the clip are still counted and the
        // visible dots keep their places.
        if (counter++ % (2 * d) < d && x >= clipLeft && x <= clipRight && y >= clipTop && y <= clipBottom &&
            y >= 0 && y < kMaxRows)
            putRun(y, x, x, pixel);
    };
    // Each side leaves out its last pixel, which the next side begins with, so no corner counts
    // twice.
    for (int x = l; x < r; ++x) dot(x, t);
    for (int y = t; y < b; ++y) dot(r, y);
    for (int x = r; x > l; --x) dot(x, b);
    for (int y = b; y > t; --y) dot(l, y);
}

// ---- the modal pass ----

void presentOverFrame(const std::function<void()>& draw) {
    drawOverFrame([&] {
        draw();
        // Inside the callback and after draw, so text the fonts still hold gets into this frame
        // before it is presented.
        flushAllFonts();
    });
    rendererSetDirtyRect(0, 0, xSize - 1, ySize - 1);
    CMini3D::presentFrame();
}

// The pointer is drawn last and so lies over the contents. With separatorRows 0 there is no
// separator, and contents may be an empty function.
void CEditorTools::runPass(int separatorRows, const std::function<void()>& contents) {
    presentOverFrame([&] {
        paintWindow();
        if (separatorRows > 0) paintWindowSeparator(separatorRows);
        CMini3D::setAlpha(1.0f);
        if (contents) contents();
        setMousePointerType();
    });
}

// Closes the window as closeWindow does, and also drops waiting keys and the capture, so that
// neither carries over into what runs next.
void CEditorTools::endDialog(int savedMask) {
    flushKeyboard();
    paintWindowBackground();
    restoreRendererFrame();
    popWindow();
    keyScanMask = savedMask;
    if (capturedControl) capturedControl = nullptr;
}

// ---- message boxes ----

void CEditorTools::showMessageBox(const char* title, const char* text, std::uint32_t colour) {
    refreshMetrics();
    if (!title) title = "";
    if (!text) text = "";
    const int W = xSize, H = ySize;
    const int mh = font().tallestGlyph, sw = font().charWidth(' ');
    // The OK button gets the width that "Cancel" needs.
    const int bw = font().textWidth("Cancel") + W / 40;
    // The height of one button row with its gaps, the same sum paintWindowSeparator uses; changed
    // in one place only, the line would no longer sit above the button.
    const int ba = mh + H / 80 + 2 * (H / 96);
    int width = std::max({font().textWidth(title), font().textWidth(text), bw}) + 4 * charWidth_;
    width = std::max(width, font().textWidth(title) + 2 * sw);
    const int height = font().textHeight(text) + 2 * lineHeight_ + ba;
    const int left = (W - width) / 2, top = (H - height) / 2;
    openWindow(left, top, W - left, H - top, title, 0);
    // openWindow has just set the clip to the window's inside, and the button and text are laid
    // out within it.
    const int cl = clipLeft, ct = clipTop, cr = clipRight, cb = clipBottom;
    CEdButton ok;
    ok.setText("OK");
    ok.left = (cl + cr - bw) / 2 + 1;
    ok.right = ok.left + bw;
    ok.top = cb - H / 80 - mh + 1;
    ok.bottom = cb + 1;
    const int savedMask = keyScanMask;
    // A key typed before the box appeared must not dismiss it.
    flushKeyboard();
    // Any key closes the box. It is only looked at here and is thrown away by endDialog.
    while (!isKeyWaiting()) {
        // Asked before drawing, so a click or a quit ends the box without another pass.
        if (ok.update() || appQuitting()) break;
        runPass(1, [&] {
            edText((cl + cr - font().textWidth(text)) / 2, (ct + cb - font().textHeight(text) - ba) / 2, text, colour);
            ok.draw(true);
        });
    }
    endDialog(savedMask);
}

namespace {
// The caller starts and ends args; this only reads them. The text is cut to kEdTextSize.
void showBox(const char* title, EEdColor role, const char* format, va_list args) {
    char text[kEdTextSize];
    formatEdText(text, format, args);
    gEdTools->showMessageBox(title, text, edColors[role]);
}
}  // namespace

// Returns only once the box has been dismissed, as do the warning and error forms.
void CEditorTools::showMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    showBox("Message", kEdMessageText, format, args);
    va_end(args);
}

void CEditorTools::showWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    showBox("Warning", kEdWarningText, format, args);
    va_end(args);
}

void CEditorTools::showError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    showBox("Error", kEdErrorText, format, args);
    va_end(args);
}

// ---- push button ----

CEdButton::~CEdButton() = default;

// A null value gives an empty label and a long one is cut to the buffer.
void CEdButton::setText(const char* value) {
    std::snprintf(text, sizeof text, "%s", value ? value : "");
}

// Returns true once per click, when a press begun on the button is released on it. While the
// button holds the mouse, pressed follows the pointer: sliding off lifts it, sliding back pushes
// it in, and a release outside cancels the click.
bool CEdButton::update() {
    // A disabled button counts the pointer as outside, so it can neither be pressed nor complete a
    // press already begun.
    const bool inside = !disabled && left <= mouseX && mouseX < right && top <= mouseY && mouseY < bottom;
    const bool down = (mouseButtons & 1) != 0;
    if (CEditorTools::capture() == this) {
        pressed = inside ? 1 : 0;
        if (!down) {
            CEditorTools::releaseCapture(this);
            if (pressed) {
                pressed = 0;
                return true;
            }
        }
        return false;
    }
    // While another control holds the mouse, dragging over this button does not press it.
    if (!CEditorTools::capture() && down && inside) {
        pressed = 1;
        CEditorTools::setCapture(this);
    }
    return false;
}

void CEdButton::draw(bool focused) {
    gEdTools->refreshMetrics();
    CBitFont& f = font();
    const std::uint32_t light = pressed ? edColors[kEdBevelDark] : edColors[kEdBevelLight];
    const std::uint32_t dark = pressed ? edColors[kEdBevelLight] : edColors[kEdBevelDark];
    edHLine(left, top, right - 1, light);
    edVLine(left, top, bottom - 1, light);
    edHLine(left, bottom - 1, right - 1, dark);
    edVLine(right - 1, top, bottom - 1, dark);
    edFillRect(left + 1, top + 1, right - 2, bottom - 2, edColors[kEdButtonFace]);
    // pressed is 0 or 1, so it also moves the label one pixel right and down while the button is
    // held.
    const int tx = pressed + (left + right - f.textWidth(text)) / 2;
    const int ty = pressed + (top + bottom - f.textHeight(text) - f.charTop('A')) / 2;
    edText(tx, ty, text, edColors[kEdButtonText]);
    if (focused) {
        // Called only to set the surface's current colour, which drawDottedRect reads; the
        // returned pixel is not needed.
        pixelOf(edColors[kEdButtonText]);
        gEdTools->drawDottedRect(left + 3, top + 3, right - 5, bottom - 4, 1);
    }
    if (hotKey) {
        const int upper = hotKey >= 'a' && hotKey <= 'z' ? hotKey - 'a' + 'A' : hotKey;
        char upperText[sizeof text];
        // Only the case changes, so a place found in the copy is the same place in text. The first
        // match is underlined: hot key 'n' in "Cancel" marks the third letter.
        for (std::size_t i = 0; i < sizeof text; ++i) {
            const char c = text[i];
            upperText[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        const char* at = std::strchr(upperText, upper);
        if (at && upper) {
            int x = tx;
            if (at != upperText) {
                char before[sizeof text];
                std::snprintf(before, sizeof before, "%.*s", static_cast<int>(at - upperText), text);
                // Past the letters before the match and the spacing that follows them; a match on
                // the first letter stays at tx.
                x = tx + f.charSpacing + f.textWidth(before);
            }
            const int y = ty + f.charHeight('A') + 1;
            edHLine(x, y, x + f.charWidth(upper) - 1, edColors[kEdButtonText]);
        }
    }
}

// ---- 3-D aids ----

namespace {
SLitVertex litVertex(float x, float y, float z) {
    SLitVertex v{};
    v.x = x, v.y = y, v.z = z;
    // The colour current at this moment is stored, so drawColor has to be set before the box is
    // drawn.
    v.diffuse = drawColor;
    v.u = 0.5f, v.v = 0.5f;
    return v;
}
}  // namespace

void CEditorTools::drawBox(const float a[3], const float b[3]) {
    CMini3D::useTextureIndex(0);
    SLitVertex corners[8];
    // The bits of i choose between a and b: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
    // thus b's x, a's y and b's z.
    for (int i = 0; i < 8; ++i)
        corners[i] = litVertex((i & 1) ? b[0] : a[0], (i & 2) ? b[1] : a[1], (i & 4) ? b[2] : a[2]);
    // Two triangles for each of the six faces, in terms of the corner numbers above: the first six
    // entries use corners 0, 2, 4 and 6, the face at a's x. Swapping a and b along one axis
    // reverses the winding.
    static const std::uint16_t kFaces[36] = {0, 4, 2, 4, 6, 2, 1, 3, 5, 3, 7, 5, 0, 1, 4, 1, 5, 4,
                                             2, 6, 3, 6, 7, 3, 0, 2, 1, 2, 3, 1, 4, 5, 6, 5, 7, 6};
    CMini3D::drawPolyListD3DL(corners, 8, kFaces, 12);
}
