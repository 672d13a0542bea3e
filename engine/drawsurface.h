// A rectangular window onto the frame buffer: its local origin on the screen, its size and
// the screen rectangle it may touch. Every operation takes local coordinates, adds the
// origin, clips to the surface's rectangle and writes straight into the frame's rows. The
// colour, shading and font are one state shared by every surface (one frame, one thread).
#pragma once
#include <cstdint>
#include <vector>

class CBitFont;
class CPackedBitmap;

// Smoothed lines go through the engine world (`CEngineWorld::drawSmoothLine`); the dashed
// outline moves on with the frame the situation hands down (`engineFrame`).

// A run x1..x2 of local row y in a pixel of the frame's form, as currentPixel() gives it
// after a colour is set.
struct SSurfaceRun {
    std::int32_t y, x1, x2;
    std::uint32_t pixel;
};

class CDrawSurface {
public:
    // The screen from its top-left corner, one less than the screen in each direction.
    CDrawSurface();
    CDrawSurface(int x, int y, int width, int height, const CDrawSurface* parent);
    virtual ~CDrawSurface() = default;

    // Places the surface at (x, y) inside the parent (on the screen without one), clipped to
    // the parent's clip and to the screen. Width and height are kept as given.
    void setViewport(int x, int y, int width, int height, const CDrawSurface* parent);

    // ---- the shared colour and font ----
    // Ends shading. 8 bpp through the quick map; another depth than 8, 16, 32 is fatal.
    static void setColor(int red, int green, int blue);
    // A palette index; a negative −n darkens what later fills and plots cover by n steps.
    static void setColor(int index);
    static void setBlack();
    static void setWhite();
    // Null selects the 2D layer's built-in small font.
    static void setFont(CBitFont* font);
    // The dashed outline's dashes and gaps (at least 1 pixel) and the time after which its
    // pattern moves on.
    static void setDashLength(int pixels);
    static void setDashPeriod(float seconds);
    static CBitFont* font();
    static std::uint8_t colorIndex();
    static std::uint32_t currentPixel();
    static bool shading();

    // ---- drawing (local, rectangles include both corners) ----
    void plot(int x, int y) const;
    // Plots, for every non-zero byte of a width × height mask (rows `stride` bytes apart), the
    // point x + column × step, y + row × step: what plotting each of them would draw, with
    // the clip and the ink worked out once.
    void plotMask(int x, int y, int width, int height, const std::uint8_t* mask, int stride, int step = 1) const;
    // The same for a mask of up to 32 points a row held as bits: bit c of rows[r] set plots the
    // point x + c, y + r. Only the points set cost anything.
    void plotRowBits(int x, int y, int rowCount, const std::uint32_t* rows) const;
    void drawLine(int x1, int y1, int x2, int y2) const;
    // The same line anti-aliased by the cockpit's line routine, in the current colour index.
    void drawLineSmooth(int x1, int y1, int x2, int y2) const;
    void hLine(int x1, int y, int x2) const;
    void vLine(int x, int y1, int y2) const;
    void drawRect(int x1, int y1, int x2, int y2) const;
    void drawFrame() const;
    void fillRect(int x1, int y1, int x2, int y2) const;
    // Each run clipped and written in its own pixel, whatever the current colour or shading:
    // for pictures whose rows change colour many times.
    void fillRuns(int count, const SSurfaceRun* runs) const;
    void clear() const;
    void drawCircle(int cx, int cy, int radius) const;
    // points holds count (x, y) pairs. The closed outline: the last point to the first, then
    // each point to the next.
    void drawPolyline(int count, const std::int32_t* points) const;
    // Filled; each edge covers its rows from its top to the row above its bottom. More than 40
    // edges crossing the surface's rows is fatal.
    void fillPoly(int count, const std::int32_t* points) const;
    // Whether every point lies inside the rectangle the surface may write.
    bool holds(int count, const std::int32_t* points) const;
    // The runs fillPoly and drawPolyline write for the points, unclipped, in local rows and
    // the given pixel, appended to out: a shape that stays between frames is made once and
    // written with fillRuns, the same pixels while the surface holds its points.
    static void polygonRuns(int count, const std::int32_t* points, std::uint32_t pixel, std::vector<SSurfaceRun>& out);
    static void polylineRuns(int count, const std::int32_t* points, std::uint32_t pixel, std::vector<SSurfaceRun>& out);
    // An outline of dashes that creep round it clockwise as frames pass.
    void drawDashedRect(int x1, int y1, int x2, int y2) const;
    void drawDashedFrame() const;
    void drawBitmap(int x, int y, const CPackedBitmap* bitmap) const;

    // ---- text in the current colour and font ----
    // Types: 0 left at x1, 1 right-aligned at x1, 2 centred on x1, 3 left and 4 centred on
    // x1 with y1 the middle, 5 centred between x1 and x2, 6 left and 7 centred between x1
    // and x2, vertically centred between y1 and y2. Other types draw nothing.
    void drawTextAligned(const char* text, int x1, int x2, int y1, int y2, int type) const;
    void drawText(int x, int y, const char* text) const;
    void drawTextLeft(const char* text, int x, int y) const;
    void drawTextRight(int x, int y, const char* text) const;
    void drawTextCentered(int x, int y, const char* text) const;
    void drawTextLeftMiddle(int x, int y, const char* text) const;
    void drawTextCenteredXY(int x, int y, const char* text) const;
    void drawTextInBox(const char* text) const;
    void drawTextF(int x, int y, const char* format, ...) const __attribute__((format(printf, 4, 5)));
    void drawTextRightF(int x, int y, const char* format, ...) const __attribute__((format(printf, 4, 5)));
    void drawTextCenteredXYF(int x, int y, const char* format, ...) const __attribute__((format(printf, 4, 5)));
    // Without a font: the small font's width less one, and a line height of 11.
    static int textWidth(const char* text);
    static int fontHeight();

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t clipLeft = 0;
    std::int32_t clipTop = 0;
    std::int32_t clipRight = -1;
    std::int32_t clipBottom = -1;
};

// The midpoint circle of a radius walked from its top to its diagonal: step(x, y) at each
// step, the circle's points being (±x, ±y) and (±y, ±x) round its centre (the eight of
// circlePointsOfStep); a step returning false ends the walk.
template <class Step>
void walkSurfaceCircle(int radius, Step step) {
    std::int64_t x = 0, y = radius, d = 1 - static_cast<std::int64_t>(radius);
    for (;;) {
        if (!step(x, y) || x >= y) return;
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

// put(px, py) for the eight points of a circle's step round the centre (cx, cy).
template <class Number, class Put>
void circlePointsOfStep(Number cx, Number cy, Number x, Number y, Put put) {
    put(cx + x, cy + y);
    put(cx - x, cy + y);
    put(cx + x, cy - y);
    put(cx - x, cy - y);
    put(cx + y, cy + x);
    put(cx - y, cy + x);
    put(cx + y, cy - x);
    put(cx - y, cy - x);
}

// Part of the older surface interface that some callers use: setColor by palette index.
inline void setDrawColorIndex(int index) { CDrawSurface::setColor(index); }
// And the text font of the surface text calls by that interface's name.
inline void setDrawFont(CBitFont* font) { CDrawSurface::setFont(font); }

// Sets the 2D layer's clip window for the life of the object and puts the previous window
// (and the projection made from it) back afterwards.
class CClipWindowScope {
public:
    CClipWindowScope(int left, int top, int right, int bottom);
    ~CClipWindowScope();
    CClipWindowScope(const CClipWindowScope&) = delete;
    CClipWindowScope& operator=(const CClipWindowScope&) = delete;

private:
    std::int32_t saved_[6];
    std::int32_t projection_[4];
};
