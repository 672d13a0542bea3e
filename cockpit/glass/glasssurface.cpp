/*
 * Keeps the blink timing, clipping, dimmed colours and shared symbols of the glass displays, and
 * the colour fade. Timing rests on the situation's millisecond clock: updateTimers() moves one
 * file-wide blink phase, and SColorFade works out its level from the clock whenever it is asked.
 * Drawing writes straight to the surface in the current colour, so a caller picks the colour
 * before it calls a shape. draw() must come before a display's own drawing in a frame, as it sets
 * the clip edges.
 */
#include "cockpit/glass/glasssurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/framestep.h"
#include "core/navdb/navaid.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "ui/toolkit/uifonts.h"

namespace {

constexpr double kGlassPi = 3.1415926535898;
// Seconds. The phase runs from 0 to about 1.0; blinkShown() is false up to 0.3 and true for the
// 0.7 that follow.
constexpr float kGlassBlinkOnTime = 0.3f;
constexpr float kGlassBlinkOffTime = 0.7f;

// One phase for every display. It moves on once per clock value, whichever display sees
// that value first, so the period does not shorten with the number of displays.
float glassBlinkPhase = 0.0f;
float glassBlinkClock = -1.0f;

// Without a situation the clock reads 0, which equals a new surface's lastUpdate_, so its timers
// stand still.
float glassClockMs() { return situation ? static_cast<float>(situation->clockMs()) : 0.0f; }

}  // namespace

CGlassSurface::CGlassSurface() : fonts_{uiFontMicr, uiFontTiny, uiFontSmal, uiFontTall} {}

void CGlassSurface::draw() {
    if (!situation || !situation->isRunning()) updateTimers();
    // The same size and place, cut to the panel area being drawn now.
    const int left = surface.originX;
    const int top = surface.originY;
    // The max and min below can only narrow the clip, so the viewport is set anew first; otherwise
    // the cuts of earlier frames would add up. A surface 100 wide at x 50 ends at column 149, and
    // a window ending at 119 leaves it 119.
    surface.setViewport(left, top, surface.width, surface.height, nullptr);
    surface.clipLeft = std::max(surface.clipLeft, clipLeft);
    surface.clipTop = std::max(surface.clipTop, clipTop);
    surface.clipRight = std::min(surface.clipRight, clipRight);
    surface.clipBottom = std::min(surface.clipBottom, clipBottom);
}

// Two checks guard the phase: lastUpdate_ stops a second call on the same surface, glassBlinkClock
// stops other surfaces at the same clock value. With three displays in one frame, the first adds
// the step and the other two return at the second check.
void CGlassSurface::updateTimers() {
    const float now = glassClockMs();
    if (now == lastUpdate_) return;
    lastUpdate_ = now;
    if (now == glassBlinkClock) return;
    glassBlinkClock = now;
    // frameStep is in 65536ths of a second: 6553 adds just under 0.1.
    glassBlinkPhase += static_cast<float>(frameStep) / 65536.0f;
    // The overshoot is dropped, not carried over. With steps just under 0.1 the tenth leaves the
    // phase just below 1.0, and the eleventh sets it to 0.
    if (glassBlinkPhase > kGlassBlinkOnTime + kGlassBlinkOffTime) glassBlinkPhase = 0.0f;
}

bool CGlassSurface::blinkShown() { return glassBlinkPhase > kGlassBlinkOnTime; }
float CGlassSurface::blinkPhase() { return glassBlinkPhase; }
void CGlassSurface::setBlinkPhase(float seconds) {
    glassBlinkPhase = seconds;
    // Forgets the shared clock value, so the next surface whose own lastUpdate_ is out of date
    // moves the phase even if that value was already counted.
    glassBlinkClock = -1.0f;
}

// Channels are truncated: brightness 0.5 gives red 127 (from 127.5) and green 96. They stay within
// 0 to 255 only while the brightness is between 0 and 1.
void CGlassSurface::useDimmedRed() const { CDrawSurface::setColor(static_cast<int>(255.0f * brightness_), 0, 0); }
void CGlassSurface::useDimmedGreen() const { CDrawSurface::setColor(0, static_cast<int>(192.0f * brightness_), 0); }

void CGlassSurface::drawCompassRose(int cx, int cy, int radius, float rotation, bool labelsOutside,
                                    bool drawCircle) const {
    if (drawCircle) surface.drawCircle(cx, cy, radius);
    // Integer division comes first: radius 60 and radius 65 both give ticks 5 long, and a radius
    // below 12 gives ticks of no length.
    const float f = static_cast<float>(radius / 12);
    const float g = static_cast<float>(radius - 1);
    // North starts at about a quarter turn, straight up. Rotation is subtracted, so a positive one
    // turns the rose clockwise.
    const double o = 1.57 - rotation * kGlassPi / 180.0;
    const auto point = [&](double angle, double r, int& x, int& y) {
        x = static_cast<int>(cx + r * std::cos(angle));
        // Screen rows grow downwards, hence the minus.
        y = static_cast<int>(cy - r * std::sin(angle));
    };
    for (int h = 0; h < 36; ++h) {
        const double a = o - 2.0 * kGlassPi / 36.0 * h;
        int x1, y1, x2, y2;
        point(a, g, x1, y1);
        point(a, g - f, x2, y2);
        surface.drawLine(x1, y1, x2, y2);
        // Ticks stand 10 degrees apart and each third one has a label, so h is the heading in tens
        // of degrees: h = 3 prints "3" for 30.
        if (h % 3 != 0) continue;
        // The font must be chosen before its height is read, since the label's distance depends on
        // it. For radius 60 and height 8, labels sit at 66 outside or 47 inside.
        if (ownFont_) CDrawSurface::setFont(fonts_[0]);
        const int fontHeight = CDrawSurface::fontHeight();
        const int m = labelsOutside ? radius + static_cast<int>(0.75 * fontHeight)
                                    : radius - static_cast<int>(fontHeight + f);
        char label[8];
        switch (h) {
            case 0: std::snprintf(label, sizeof label, "N"); break;
            case 9: std::snprintf(label, sizeof label, "E"); break;
            case 18: std::snprintf(label, sizeof label, "S"); break;
            case 27: std::snprintf(label, sizeof label, "W"); break;
            default: std::snprintf(label, sizeof label, "%d", h);
        }
        int lx, ly;
        point(a, m, lx, ly);
        surface.drawTextCenteredXY(lx, ly, label);
    }
    for (int j = 0; j < 36; ++j) {
        // Half a step anticlockwise of the major ticks: j = 0 falls at 355 degrees, j = 1 at 345.
        const double b = o + 2.0 * kGlassPi / 72.0 - 2.0 * kGlassPi / 36.0 * j;
        int x1, y1, x2, y2;
        point(b, g, x1, y1);
        point(b, g - f / 2.0f, x2, y2);
        surface.drawLine(x1, y1, x2, y2);
    }
}

void CGlassSurface::makeThickLine(int x1, int y1, int x2, int y2, int width, std::int32_t (&out)[8]) {
    // The direction across the line, a quarter turn from its own. For (0,0)-(10,5) and width 7 the
    // offset is 3 pixels along it, about (1.34, -2.68), and the first corner truncates to (1, -2).
    // Width 1 gives no offset, so the corners fall together in pairs.
    const double a = std::atan2(static_cast<double>(y1 - y2), static_cast<double>(x1 - x2)) + kGlassPi / 2.0;
    const double h = (width - 1) / 2.0;
    const double dx = h * std::cos(a);
    const double dy = h * std::sin(a);
    out[0] = static_cast<std::int32_t>(x1 + dx);
    out[1] = static_cast<std::int32_t>(y1 + dy);
    out[2] = static_cast<std::int32_t>(x1 - dx);
    out[3] = static_cast<std::int32_t>(y1 - dy);
    // The second end starts on the minus side, where the first end stopped; swapping these pairs
    // would make the outline cross itself.
    out[4] = static_cast<std::int32_t>(x2 - dx);
    out[5] = static_cast<std::int32_t>(y2 - dy);
    out[6] = static_cast<std::int32_t>(x2 + dx);
    out[7] = static_cast<std::int32_t>(y2 + dy);
}

// ---- glyphs: mirrored pairs of points above and below (or left and right of) the centre ----

void CGlassSurface::drawLeftTriangleGlyph(int x, int y, const CDrawSurface& s) {
    s.vLine(x + 3, y - 4, y + 4);
    // Each pair is a column and a half height, drawn above and below: {-3, 1} lights rows y - 1
    // and y + 1 in column x - 3.
    const int rim[][2] = {{2, 4}, {1, 3}, {0, 3}, {-1, 2}, {-2, 2}, {-3, 1}, {-4, 1}};
    for (const auto& p : rim) {
        s.plot(x + p[0], y - p[1]);
        s.plot(x + p[0], y + p[1]);
    }
    s.plot(x - 5, y);
}

void CGlassSurface::drawDotGlyph(int x, int y, const CDrawSurface& s) {
    s.vLine(x + 3, y - 1, y + 1);
    s.vLine(x + 2, y - 1, y + 1);
    for (int dx = -1; dx <= 1; ++dx) s.vLine(x + dx, y - 3, y + 3);
    s.vLine(x - 2, y - 1, y + 1);
    s.vLine(x - 3, y - 1, y + 1);
    s.plot(x - 4, y);
    s.plot(x + 4, y);
    s.plot(x, y - 4);
    s.plot(x, y + 4);
}

void CGlassSurface::drawLeftTagGlyph(int x, int y, const CDrawSurface& s) {
    s.vLine(x + 3, y - 4, y + 4);
    s.hLine(x - 2, y - 4, x + 3);
    s.hLine(x - 2, y + 4, x + 3);
    const int rim[][2] = {{-2, 3}, {-2, 2}, {-3, 1}};
    for (const auto& p : rim) {
        s.plot(x + p[0], y - p[1]);
        s.plot(x + p[0], y + p[1]);
    }
    s.plot(x - 4, y);
}

void CGlassSurface::drawTrapezoidGlyph(int x, int y) const {
    surface.vLine(x - 1, y - 2, y + 3);
    surface.vLine(x + 1, y - 2, y + 3);
    surface.hLine(x - 4, y - 3, x + 4);
    surface.hLine(x - 6, y + 3, x + 6);
    // Here the pairs are a half width and a row, mirrored left and right: {5, 0} lights x - 5 and
    // x + 5 in row y.
    const int rim[][2] = {{6, 2}, {6, 1}, {5, 0}, {4, -1}};
    for (const auto& p : rim) {
        surface.plot(x - p[0], y + p[1]);
        surface.plot(x + p[0], y + p[1]);
    }
}

void CGlassSurface::drawBoxGlyph(int x, int y) const {
    surface.vLine(x - 1, y - 4, y + 4);
    surface.vLine(x + 1, y - 4, y + 4);
    surface.vLine(x - 4, y - 2, y + 2);
    surface.vLine(x + 4, y - 2, y + 2);
    surface.hLine(x - 3, y - 4, x + 3);
    surface.hLine(x - 3, y + 4, x + 3);
    // Single pixels join the shortened sides, which cuts the corners of the box.
    for (int sx : {-3, 3})
        for (int sy : {-3, 3}) surface.plot(x + sx, y + sy);
}

void CGlassSurface::drawUpTriangleGlyph(int x, int y) const {
    surface.vLine(x - 1, y - 3, y + 4);
    surface.vLine(x + 1, y - 3, y + 4);
    surface.hLine(x - 5, y + 4, x + 5);
    const int rim[][2] = {{5, 3}, {4, 2}, {4, 1}, {3, 0}, {3, -1}, {2, -2}};
    for (const auto& p : rim) {
        surface.plot(x - p[0], y + p[1]);
        surface.plot(x + p[0], y + p[1]);
    }
    surface.plot(x, y - 4);
}

float glassHeadingOf(const CBasicNavaid& navaid) { return navaid.magneticVariation; }

// ---- fading colour ----

void SColorFade::clear() { *this = SColorFade{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1}; }

void SColorFade::setColor(int red, int green, int blue) {
    r = static_cast<float>(red);
    g = static_cast<float>(green);
    b = static_cast<float>(blue);
}

// Calling this each frame is harmless: only a change of state takes a new start time, so a running
// fade keeps its progress.
void SColorFade::fadeIn() {
    if (state == 0) return;
    state = 0;
    start = glassClockMs();
}

void SColorFade::fadeOut() {
    if (state == 1) return;
    state = 1;
    start = glassClockMs();
}

float SColorFade::level() const {
    // Returns before the division below; a cleared fade has no duration and so gives black.
    if (duration == 0.0f) return 0.0f;
    // Milliseconds to seconds, then a share of the duration: 1000 ms into a 2 s fade is 0.5. The
    // cap holds the end level for as long as the state lasts.
    float f = (glassClockMs() - start) * 0.001f / duration;
    if (f > 1.0f) f = 1.0f;
    return state == 1 ? 1.0f - f : f;
}

int SColorFade::red() const { return static_cast<int>(r * level()); }
int SColorFade::green() const { return static_cast<int>(g * level()); }
int SColorFade::blue() const { return static_cast<int>(b * level()); }
