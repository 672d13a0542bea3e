/*
 * Shows progress windows and a one-shot status box on the editors' window stack, and formats the
 * sizes and times in them. A progress window is opened once; each later update works out the
 * fraction, returns early when there is nothing new to show, and otherwise repaints the whole
 * window as one presented frame. The start time, last percentage and last draw time live in the
 * stack's top entry, so an update applies to whichever window is on top. A progress window stays
 * on the stack when its opener returns, while the status box is popped within the same call.
 */
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "shape/edtools.h"
#include "support/gtfo.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"

namespace {
// Four seconds of the clock: an unchanged percentage is drawn again no sooner.
constexpr std::uint32_t kProgressRedrawTicks = 4718592;
}  // namespace

// Bytes are cut to whole numbers and larger units keep one decimal: 1023.9 gives "1023b" and 1536
// gives "1.5KB". Anything below 1, negatives included, gives a plain "0".
void formatEdSize(double value, char* out, int size) {
    if (!out || size <= 0) return;
    if (value < 1)
        std::snprintf(out, static_cast<std::size_t>(size), "0");
    else if (value < 1024)
        std::snprintf(out, static_cast<std::size_t>(size), "%db", static_cast<int>(value));
    else if (value < 1048576)
        std::snprintf(out, static_cast<std::size_t>(size), "%.1lfKB", value / 1024);
    else if (value < 1073741824.0)
        std::snprintf(out, static_cast<std::size_t>(size), "%.1lfMB", value / 1048576);
    else
        std::snprintf(out, static_cast<std::size_t>(size), "%.1lfGB", value / 1073741824.0);
}

namespace {
// Also clamps the caller's done in place, and the formatters below rely on that. A total of zero
// or less returns 0 before the division and leaves done as it was.
float progressFraction(double& done, double total) {
    if (total <= 0) return 0;
    done = std::clamp(done, 0.0, total);
    return static_cast<float>(done / total);
}
}  // namespace

// Rounds to the nearest whole: 1 of 3 gives 33 and 2 of 3 gives 67.
int progressPercentage(double done, double total) {
    return static_cast<int>(progressFraction(done, total) * 100 + 0.5f);
}

void formatProgressAmounts(double done, double total, double seconds, char* out, int size) {
    if (!out || size <= 0) return;
    // Called only for its clamp on done, so that the amount shown does not pass a positive total.
    progressFraction(done, total);
    char a[32], b[32], r[32];
    formatEdSize(done, a, sizeof a);
    formatEdSize(total, b, sizeof b);
    // The rate is the average since the start, left out during the first second: 2048 bytes in 4
    // seconds shows "512b/s".
    if (seconds > 1) {
        formatEdSize(done / seconds, r, sizeof r);
        std::snprintf(out, static_cast<std::size_t>(size), "%s of %s, %s/s", a, b, r);
    } else {
        std::snprintf(out, static_cast<std::size_t>(size), "%s of %s", a, b);
    }
}

void formatProgressTimes(double done, double total, double seconds, char* out, int size) {
    if (!out || size <= 0) return;
    // Emptied first, so that each early return leaves an empty text, which updatePercentageWindow
    // takes as nothing to draw.
    out[0] = 0;
    // A rounded percentage of 1 or more also means that done is above zero, which the division
    // below needs.
    if (progressPercentage(done, total) < 1 || seconds <= 5) return;
    progressFraction(done, total);
    // Assumes the average speed so far goes on: 25 of 100 after 30 seconds leaves 75 * 30 / 25 =
    // 90, shown as 1:30.
    const int remaining = static_cast<int>((total - done) * seconds / done + 0.5);
    if (remaining < 1) return;
    const int elapsed = static_cast<int>(seconds + 0.5);
    std::snprintf(out, static_cast<std::size_t>(size), "%d:%02d elapsed, estimated %d:%02d remaining", elapsed / 60,
                  elapsed % 60, remaining / 60, remaining % 60);
}

void CEditorTools::openPercentageWindow(const char* title, int flags) {
    refreshMetrics();
    const int W = xSize, H = ySize;
    int width = W / 2;
    if (title && *title) width = std::max(W / 2, gEdFont->textWidth(title) + 2 * gEdFont->charWidth(' '));
    const int lh = lineHeight();
    // The line count has to agree with the rows updatePercentageWindow uses: percentage, gap, two
    // for the bar, gap, amounts when asked for, times.
    int height = (flags & kEdProgressAmounts) ? lh * 7 : lh * 6;
    if (flags & kEdProgressTextLine) height += lh;
    const int left = (W - width) / 2, top = (H - height) / 2;
    openWindow(left, top, W - left, H - top, title, 0);
    SEdWindow* w = topWindow();
    // openWindow clears the entry and zeroes its flags, so these fields can only be set after it.
    w->flags = flags;
    w->progressStart = readTicks();
    // No percentage equals -1, so the first update is drawn at once.
    w->lastPercentage = -1;
    updatePercentageWindow(0, 1, nullptr);
}

void CEditorTools::updatePercentageWindow(double done, double total, const char* text) {
    SEdWindow* w = topWindow();
    if (!w) {
        GTFO("CEditorTools::updatePercentageWindow - no window open!");
        return;
    }
    const float f = progressFraction(done, total);
    const int p = static_cast<int>(f * 100 + 0.5f);
    const std::uint32_t now = readTicks();
    // The unsigned difference stays right when the tick count wraps. The timed redraw keeps the
    // elapsed and remaining times moving while the percentage stands still.
    if (p == w->lastPercentage && now - w->lastDraw < kProgressRedrawTicks) return;
    refreshMetrics();
    const int lh = lineHeight();
    const int flags = w->flags;
    presentOverFrame([&] {
        paintWindow();
        CMini3D::setAlpha(1.0f);
        const int cl = clipLeft, ct = clipTop, cr = clipRight, cb = clipBottom;
        char line[kEdTextSize];
        std::snprintf(line, sizeof line, "%d%% complete", p);
        edTextCentered(cl, cr, ct, line, edColors[kEdProgressText]);
        int y0 = ct + 2 * lh;
        if (flags & kEdProgressTextLine) {
            if (text) edTextCentered(cl, cr, ct + lh, text, edColors[kEdProgressText]);
            // Done even without a text, so the bar keeps its place from one update to the next.
            y0 += lh;
        }
        edRect(cl, y0, cr, y0 + 2 * lh, edColors[kEdProgressFrame]);
        edFillRect(cl + 1, y0 + 1, cr - 1, y0 + 2 * lh - 1, edColors[kEdProgressBackground]);
        edHLine(cl, y0, cr - 1, edColors[kEdProgressTopLeft]);
        edVLine(cl, y0, y0 + 2 * lh - 1, edColors[kEdProgressTopLeft]);
        const int L = cl + 1, R = cr - 1;
        // With L 101, R 300 and f 0.5 this is 201. At f 0 it equals L and no bar is drawn; at f 1
        // it is R + 1, and the fill cuts it to R - 1.
        const int e = static_cast<int>(L + (R - L + 1) * f + 0.5f);
        if (e > L) {
            // The bar turns from red to blue: c is 0 at 0%, 127 at 50% and 255 at 100%.
            const int c = static_cast<int>(p * 0.01 * 255);
            const std::uint32_t colour = 0xFF000000u | (static_cast<std::uint32_t>(255 - c) << 16) |
                                         static_cast<std::uint32_t>(c);
            edFillRect(L, y0 + 1, std::min(e, R - 1), y0 + 2 * lh - 1, colour);
        }
        const double t = static_cast<double>(now - w->progressStart) / kTicksPerSecond;
        if (flags & kEdProgressAmounts) {
            formatProgressAmounts(done, total, t, line, sizeof line);
            edTextCentered(cl, cr, cb - 2 * lh, line, edColors[kEdProgressText]);
        }
        formatProgressTimes(done, total, t, line, sizeof line);
        if (line[0]) {
            CMini3D::setAlpha(1.0f);
            edTextCentered(cl, cr, cb - lh, line, edColors[kEdProgressText]);
        }
    });
    w->lastPercentage = p;
    w->lastDraw = now;
}

void CEditorTools::showStatus(const char* format, ...) {
    char text[kEdTextSize];
    va_list args;
    va_start(args, format);
    formatEdText(text, format, args);
    va_end(args);
    refreshMetrics();
    CBitFont& f = *gEdFont;
    const int W = xSize, H = ySize;
    int width = std::max(f.textWidth("Status"), f.textWidth(text)) + 4 * charWidth();
    width = std::max(width, f.textWidth("Status") + 2 * f.charWidth(' '));
    const int height = f.textHeight(text) + 2 * lineHeight();
    const int left = (W - width) / 2, top = (H - height) / 2;
    openWindow(left, top, W - left, H - top, "Status", 0);
    // A quitting program skips the picture but still pops the window below, which keeps the stack
    // balanced.
    if (!appQuitting()) {
        presentOverFrame([&] {
            paintWindow();
            CMini3D::setAlpha(1.0f);
            edText((clipLeft + clipRight - f.textWidth(text)) / 2, (clipTop + clipBottom - f.textHeight(text)) / 2,
                   text, edColors[kEdStatusText]);
        });
    }
    // Has to come before popWindow, which frees the saved picture copied here.
    paintWindowBackground();
    restoreRendererFrame();
    popWindow();
}
