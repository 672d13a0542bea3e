/*
 * Draws a plot in layers: background, grid, traces in list order, then the frame over whatever
 * reaches the edge. A trace keeps its points in data units and maps them to pixels only while
 * drawing, through toScreen, which scales by the trace's own range and flips y because screen rows
 * grow downwards. Colour is surface state, so it is set just before the lines or dots that use it.
 * CGraph holds raw trace pointers and deletes them unless removal hands them back.
 */
#include "ui/toolkit/graph.h"

#include <algorithm>
#include <cmath>

#include "engine/drawsurface.h"

namespace {

// Rounded to the nearest integer and held to the int range, so that far points still map.
int graphRounded(double v) { return static_cast<int>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0))); }

// Through the palette's nearest entry, as every toolkit colour.
void graphUseColour(const SColour& c) { CDrawSurface::setColor(c.index()); }

// Lines at 0, step, 2 step ... up to `length` pixels: `line` gets each rounded position. Steps
// under a pixel give every position once rather than a long loop.
template <class Line>
void graphGridLines(double dataStep, double dataMin, double dataMax, int length, Line line) {
    // Written as negated tests so that a NaN step or limit is refused too. A reversed or empty
    // data range gives no lines.
    if (!(dataStep > 0) || !(dataMin < dataMax)) return;
    // Pixels between lines: a step of 10 in 0 to 95 over 200 pixels gives 21.05, so lines fall at
    // 0, 21, 42 and so on to 189.
    const double step = dataStep / (dataMax - dataMin) * length;
    if (!(step > 0)) return;
    if (step < 1) {
        for (int p = 0; p <= length; ++p) line(p);
        return;
    }
    for (long long i = 0;; ++i) {
        // Multiplied out from i, so rounding errors don't add up. Zero is special because an
        // infinite step times 0 would be NaN and lose the first line.
        const double p = i == 0 ? 0.0 : static_cast<double>(i) * step;
        if (!(p <= length)) break;
        line(graphRounded(p));
    }
}

}  // namespace

// ---- CTrace ----

CTrace::CTrace(int traceId) : id(traceId) {}

bool CTrace::getPoint(SPoint& out, int index) const {
    if (index < 0 || index >= static_cast<int>(points_.size())) return false;
    out = points_[static_cast<std::size_t>(index)];
    return true;
}

// toScreen divides by xRange and yRange, so limits changed without this call keep the old scale. A
// maximum below the minimum gives a negative range, which is accepted and mirrors that axis.
void CTrace::setRange(float xMinimum, float yMinimum, float xMaximum, float yMaximum) {
    xMin = xMinimum;
    yMin = yMinimum;
    xMax = xMaximum;
    yMax = yMaximum;
    xRange = xMax - xMin;
    yRange = yMax - yMin;
}

bool CTrace::hasRange() const { return xRange != 0 && yRange != 0 && std::isfinite(xRange) && std::isfinite(yRange); }

// A point outside the box returns false but still gets its position: with x from -10 to 10 and a
// box from 0 to 200, x = 30 gives 400. The draw methods rely on this.
bool CTrace::toScreen(int left, int top, int right, int bottom, const SPoint& point, int& outX, int& outY) const {
    // An empty range maps nothing: there is no place to put the points.
    if (!hasRange() || std::isnan(point.x) || std::isnan(point.y)) return false;
    const double fx = (static_cast<double>(point.x) - xMin) / xRange;
    const double fy = (static_cast<double>(point.y) - yMin) / yRange;
    outX = graphRounded(left + fx * (static_cast<double>(right) - left));
    outY = graphRounded(top + (1 - fy) * (static_cast<double>(bottom) - top));
    return left <= outX && outX <= right && top <= outY && outY <= bottom;
}

void CPointTrace::draw(const CDrawSurface& surface, int left, int top, int right, int bottom) {
    if (!hasRange()) return;
    graphUseColour(colour);
    SPoint p;
    int sx = 0, sy = 0;
    const int n = pointCount();
    for (int i = 0; i < n; ++i) {
        // Points outside the box still plot; the surface's clip drops what lies off it.
        if (!getPoint(p, i)) continue;
        // The result can't tell a point outside the box from a NaN one, so NaN is tested again
        // below; otherwise the previous point's pixel would be plotted.
        toScreen(left, top, right, bottom, p, sx, sy);
        if (!std::isnan(p.x) && !std::isnan(p.y)) surface.plot(sx, sy);
    }
}

void CLineTrace::draw(const CDrawSurface& surface, int left, int top, int right, int bottom) {
    if (!hasRange()) return;
    graphUseColour(colour);
    SPoint p;
    int fromX = 0, fromY = 0;
    bool have = false;
    const int n = pointCount();
    for (int i = 0; i < n; ++i) {
        // A NaN point is passed over without clearing have, so the line joins its neighbours
        // directly.
        if (!getPoint(p, i) || std::isnan(p.x) || std::isnan(p.y)) continue;
        int toX = 0, toY = 0;
        toScreen(left, top, right, bottom, p, toX, toY);
        if (have) surface.drawLine(fromX, fromY, toX, toY);
        fromX = toX;
        fromY = toY;
        have = true;
    }
}

// ---- CGraph ----

CGraph::CGraph(const char* widgetName) {
    id = makeTag("****");
    applyTheme(widgetName, kCurrentTheme);
}

CGraph::~CGraph() { removeAllTraces(true); }

CTrace* CGraph::addTrace(int traceId, int kind) {
    CTrace* trace = nullptr;
    if (kind == kPointTrace)
        trace = new CPointTrace(traceId);
    else if (kind == kLineTrace)
        trace = new CLineTrace(traceId);
    else
        return nullptr;
    trace->colour = traceColour;
    traces_.push_back(trace);
    return trace;
}

void CGraph::addTraceObject(CTrace* trace) {
    // The duplicate check protects ownership: a pointer listed twice would be deleted twice.
    if (trace && std::find(traces_.begin(), traces_.end(), trace) == traces_.end()) traces_.push_back(trace);
}

CTrace* CGraph::findTrace(int traceId) const {
    for (CTrace* trace : traces_)
        if (trace->id == traceId) return trace;
    return nullptr;
}

void CGraph::removeTrace(CTrace* trace, bool destroy) {
    const auto found = std::find(traces_.begin(), traces_.end(), trace);
    // A trace not in the list is left alone, even with destroy set.
    if (found == traces_.end()) return;
    traces_.erase(found);
    if (destroy) delete trace;
}

void CGraph::removeAllTraces(bool destroy) {
    if (destroy)
        for (CTrace* trace : traces_) delete trace;
    traces_.clear();
}

void CGraph::loadPieces() {
    CComponent::loadPieces();
    artworkColour(*this, "LINE", lineColour);
    artworkColour(*this, "BACK", backgroundColour);
    artworkColour(*this, "TRACE", traceColour);
}

void CGraph::drawGrid() const {
    graphUseColour(lineColour);
    const int w = width, h = height;
    graphGridLines(gridXStep, gridXMin, gridXMax, w, [&](int x) { drawLine(x, 0, x, h); });
    graphGridLines(gridYStep, gridYMin, gridYMax, h, [&](int y) { drawLine(0, y, w, y); });
}

void CGraph::draw() {
    if (themeData) {
        drawBackground(this, 0, 0, 0, 0);
    } else {
        graphUseColour(backgroundColour);
        clear();
    }
    if (gridOn) drawGrid();
    for (CTrace* trace : traces_) trace->draw(*this, 0, 0, width, height);
    if (themeData) {
        drawBorder(this, 0, 0, 0, 0);
    } else {
        setBlack();
        drawFrame();
    }
}
