// The base of every electronic cockpit display: a drawing surface the showing gauge places
// over its own rectangle each frame, with a brightness, a blink phase shared by all displays,
// four fonts and the few drawing operations the displays share (compass rose, thick lines,
// symbol glyphs). Nothing is composed off screen: each element is written over the gauge's
// own picture.
#pragma once

#include <cstdint>

#include "engine/drawsurface.h"

class CBasicNavaid;
class CBitFont;

class CGlassSurface {
public:
    CGlassSurface();
    virtual ~CGlassSurface() = default;

    virtual void activate() { ready_ = 1; }
    // The per-frame entry. Runs the timers itself while the situation is not running (nobody
    // polls then), and clips the viewport to the 2D layer's current clip window.
    virtual void draw();
    // Once per new value of the situation's millisecond clock.
    virtual void updateTimers();

    void setBrightness(float value) { brightness_ = value; }
    float brightness() const { return brightness_; }
    std::int32_t ready() const { return ready_; }

    void useDimmedRed() const;
    void useDimmedGreen() const;

    // Angles counter-clockwise from +x; rotation in degrees turns the rose's north.
    void drawCompassRose(int cx, int cy, int radius, float rotation, bool labelsOutside, bool drawCircle) const;
    // The four corners (x, y pairs) of a line `width` pixels thick, in outline order.
    static void makeThickLine(int x1, int y1, int x2, int y2, int width, std::int32_t (&out)[8]);

    static void drawLeftTriangleGlyph(int x, int y, const CDrawSurface& surface);
    static void drawDotGlyph(int x, int y, const CDrawSurface& surface);
    static void drawLeftTagGlyph(int x, int y, const CDrawSurface& surface);
    void drawTrapezoidGlyph(int x, int y) const;
    void drawBoxGlyph(int x, int y) const;
    void drawUpTriangleGlyph(int x, int y) const;

    // The shared blink: shown while the phase is above the on time.
    static bool blinkShown();
    static float blinkPhase();
    static void setBlinkPhase(float seconds);

    CDrawSurface surface;

protected:
    float brightness_ = 1.0f;
    float brightnessStep_ = 0.05f;
    float lastUpdate_ = 0.0f;  // the millisecond clock at the last timer update
    std::int32_t ready_ = 0;
    CBitFont* fonts_[4] = {};  // 5-, 7-, 10- and 24-pixel
    std::int32_t ownFont_ = 0;
};

// The magnetic variation a navaid's record holds, in degrees: a VOR's rose is turned by it.
float glassHeadingOf(const CBasicNavaid& navaid);

// A colour that fades in or out over a duration, by the situation's millisecond clock.
struct SColorFade {
    void clear();
    void setColor(int r, int g, int b);
    void setDuration(float seconds) { duration = seconds; }
    void fadeIn();
    void fadeOut();
    float level() const;
    int red() const;
    int green() const;
    int blue() const;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float duration = 0.0f;
    float start = 0.0f;
    std::int32_t state = -1;  // -1 not started, 0 fading in, 1 fading out
};
