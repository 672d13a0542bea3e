/*
 * Lays out, draws and runs the editors' scroll bar, which is horizontal or vertical by its shape.
 * The edges and the track are set once, and the thumb is derived again from range, page and
 * position whenever drawing or input needs it. Input is polled: a press takes the mouse capture
 * shared by the controls, and while it lasts each poll drags the thumb or counts down to the next
 * step. The details of the press sit in one record for all bars, so they mean something only to
 * the bar that holds the capture.
 */
#include <algorithm>

#include "engine/framebuffer.h"
#include "shape/edtools.h"
#include "support/gtfo.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

namespace {
// Holding an arrow or the track repeats after a quarter second, then about 30 times a second.
constexpr int kFirstRepeatTicks = 294912;
constexpr int kNextRepeatTicks = 39321;

// Back is towards position 0, so up or left; forward is down or right.
enum EBarPart { kBarNone, kBarArrowBack, kBarArrowForward, kBarPageBack, kBarThumb, kBarPageForward };

// The captured bar's press: only one control holds the mouse at a time.
struct SBarPress {
    int x = 0, y = 0;
    // The position at the press, given back unchanged when a drag returns to where it began.
    int position = 0;
    int thumbStart = 0;
    EBarPart part = kBarNone;
    std::uint32_t clock = 0;
    // Ticks left until the next repeat.
    int countdown = 0;
};
SBarPress barPress;

// A bevelled face; the edges change places while it is held.
void bevelFace(int l, int t, int r, int b, bool held) {
    const std::uint32_t light = held ? edColors[kEdBevelDark] : edColors[kEdBevelLight];
    const std::uint32_t dark = held ? edColors[kEdBevelLight] : edColors[kEdBevelDark];
    edFillRect(l, t, r, b, edColors[kEdButtonFace]);
    edHLine(l, t, r, light);
    edVLine(l, t, b, light);
    edHLine(l, b, r, dark);
    edVLine(r, t, b, dark);
}

// A solid triangle centred in the square l..r, t..b pointing outward: dir 0 left, 1 right,
// 2 up, 3 down.
void arrowTriangle(int l, int t, int r, int b, int dir, int shift) {
    const int size = std::max(1, (r - l + 1) / 3);
    const int cx = (l + r) / 2 + shift, cy = (t + b) / 2 + shift;
    for (int i = 0; i < size; ++i) {
        const int half = i;
        // Runs from the tip at i = 0 to the base: for size 5 from -2 to 2 when pointing left or
        // up, and from 2 to -2 otherwise.
        const int at = dir == 0 || dir == 2 ? -size / 2 + i : size / 2 - i;
        if (dir < 2)
            edVLine(cx + at, cy - half, cy + half, edColors[kEdScrollArrow]);
        else
            edHLine(cx - half, cy + at, cx + half, edColors[kEdScrollArrow]);
    }
}
}  // namespace

CEdScrollBar::~CEdScrollBar() = default;

void CEdScrollBar::setPosition(int l, int t, int r, int b) {
    // The arguments are inclusive, but right and bottom are kept one past the end, so sizes are
    // plain differences and hit tests use "less than".
    left = l, top = t, right = r + 1, bottom = b + 1;
    const int w = right - left, h = bottom - top;
    horizontal = w > h ? 1 : 0;
    if (horizontal) {
        // Each arrow is as long as the bar is thick, less one pixel. The upright bar 600..615 by
        // 100..300 gets its track from 115 up to, but without, 286.
        trackStart = l + (b - t);
        trackEnd = r - (b - t) + 1;
    } else {
        trackStart = t + (r - l);
        trackEnd = b - (r - l) + 1;
    }
    // The track needs its own test: an 11 x 23 bar passes on both sides, yet its arrows leave a
    // track of only 3.
    if (w <= 3 || h <= 3 || trackEnd - trackStart <= 3) GTFO("CEdScrollBar::setPosition - invalid dimensions.");
}

void CEdScrollBar::computeThumb() {
    // With everything in view the thumb fills the track. Past this test range - page is above
    // zero, so the division below holds.
    if (page >= range || range <= 0) {
        thumbStart = trackStart;
        thumbEnd = trackEnd;
        return;
    }
    const int length = trackEnd - trackStart;
    if (length <= 0) {
        GTFO("CEdScrollBar::computeThumb - invalid dimensions");
        return;
    }
    const int thickness = horizontal ? bottom - top : right - left;
    // The thumb's share of the track is the page's share of the range, but no less than the bar's
    // thickness. The product is taken in 64 bits, as a long range could overflow an int.
    const int size = std::min(length, std::max(thickness, static_cast<int>(static_cast<long long>(page) * length / range)));
    // Only a copy is clamped; position itself stays as the owner set it.
    const int clamped = std::clamp(position, 0, range - page);
    // For position 50 of 90 and 154 free pixels the offset is 85, so a track from 115 puts the
    // thumb at 200.
    thumbStart = std::max(trackStart,
                          static_cast<int>(static_cast<long long>(length - size) * clamped / (range - page)) + trackStart);
    thumbEnd = thumbStart + size;
    if (thumbEnd > trackEnd) {
        thumbEnd = trackEnd;
        thumbStart = trackEnd - size;
    }
}

void CEdScrollBar::draw() {
    // Worked out afresh, so a change to range, page or position shows without a separate call.
    computeThumb();
    // The press record may belong to another bar, so it counts only while this one holds the
    // capture.
    const bool held = CEditorTools::capture() == this;
    edRect(left, top, right - 1, bottom - 1, edColors[kEdScrollOutline]);
    edFillRect(left + 1, top + 1, right - 2, bottom - 2, edColors[kEdScrollTrack]);
    const bool dragging = held && barPress.part == kBarThumb;
    const bool backHeld = held && barPress.part == kBarArrowBack;
    const bool forwardHeld = held && barPress.part == kBarArrowForward;
    if (horizontal) {
        bevelFace(thumbStart, top + 1, thumbEnd - 1, bottom - 2, dragging);
        bevelFace(left, top, trackStart - 1, bottom - 1, backHeld);
        bevelFace(trackEnd, top, right - 1, bottom - 1, forwardHeld);
        arrowTriangle(left, top, trackStart - 1, bottom - 1, 0, backHeld ? 1 : 0);
        arrowTriangle(trackEnd, top, right - 1, bottom - 1, 1, forwardHeld ? 1 : 0);
    } else {
        bevelFace(left + 1, thumbStart, right - 2, thumbEnd - 1, dragging);
        bevelFace(left, top, right - 1, trackStart - 1, backHeld);
        bevelFace(left, trackEnd, right - 1, bottom - 1, forwardHeld);
        arrowTriangle(left, top, right - 1, trackStart - 1, 2, backHeld ? 1 : 0);
        arrowTriangle(left, trackEnd, right - 1, bottom - 1, 3, forwardHeld ? 1 : 0);
    }
}

void CEdScrollBar::update() {
    const bool down = (mouseButtons & 1) != 0;
    const int most = std::max(0, range - page);
    auto applyStep = [&] {
        switch (barPress.part) {
            case kBarArrowBack: position -= step; break;
            case kBarArrowForward: position += step; break;
            case kBarPageBack: position -= page; break;
            case kBarPageForward: position += page; break;
            default: break;
        }
        position = std::clamp(position, 0, most);
    };
    if (CEditorTools::capture() != this) {
        const bool inside = left <= mouseX && mouseX < right && top <= mouseY && mouseY < bottom;
        if (CEditorTools::capture() || !down || !inside) return;
        // The hit test below compares with the thumb's edges, which may be out of date if the
        // owner moved position.
        computeThumb();
        CEditorTools::setCapture(this);
        barPress = SBarPress{};
        barPress.x = mouseX, barPress.y = mouseY;
        barPress.position = position;
        barPress.thumbStart = thumbStart;
        const int a = horizontal ? mouseX : mouseY;
        barPress.part = a < trackStart   ? kBarArrowBack
                        : a >= trackEnd  ? kBarArrowForward
                        : a < thumbStart ? kBarPageBack
                        : a < thumbEnd   ? kBarThumb
                                         : kBarPageForward;
        barPress.clock = readTicks();
        barPress.countdown = kFirstRepeatTicks;
        // The first step comes with the press itself; the longer first countdown then delays the
        // second.
        applyStep();
        computeThumb();
        return;
    }
    if (!down) {
        CEditorTools::releaseCapture(this);
        return;
    }
    if (barPress.part == kBarThumb) {
        computeThumb();
        const int size = thumbEnd - thumbStart;
        const int travel = trackEnd - trackStart - size;
        const int pressA = horizontal ? barPress.x : barPress.y;
        int a = horizontal ? mouseX : mouseY;
        // Keeps the thumb within the track: with the thumb at 200, its travel 115..269 and a press
        // at 208, the pointer may run from 123 to 277.
        a = std::clamp(a, pressA - (barPress.thumbStart - trackStart), pressA + (trackStart + travel - barPress.thumbStart));
        // The pointer stays on the press line and within the thumb's travel.
        if (horizontal)
            setMousePosition(a, barPress.y);
        else
            setMousePosition(barPress.x, a);
        const int start = barPress.thumbStart + (a - pressA);
        // Pixels are coarser than positions. Working back from a thumb at 200 gives 85 * 90 / 154
        // = 49, though the press began at 50.
        if (a == pressA)
            position = barPress.position;
        else if (start <= trackStart || travel <= 0)
            position = 0;
        else if (start >= trackStart + travel)
            position = most;
        else
            position = static_cast<int>(static_cast<long long>(start - trackStart) * most / travel);
        return;
    }
    const std::uint32_t now = readTicks();
    barPress.countdown -= static_cast<int>(now - barPress.clock);
    barPress.clock = now;
    if (barPress.countdown <= 0) {
        // Set afresh instead of added to, so a late poll makes one step and does not catch up on
        // missed ones.
        barPress.countdown = kNextRepeatTicks;
        applyStep();
    }
    computeThumb();
    if (barPress.part == kBarPageBack || barPress.part == kBarPageForward) {
        const int a = horizontal ? barPress.x : barPress.y;
        const bool reached = barPress.part == kBarPageBack ? thumbStart <= a : thumbEnd > a;
        if (reached) {
            CEditorTools::releaseCapture(this);
            // The button is still down and the capture free, so without this the next poll would
            // start a new press, now on the thumb.
            mouseButtons &= ~1;
        }
    }
    setMousePosition(barPress.x, barPress.y);
}
