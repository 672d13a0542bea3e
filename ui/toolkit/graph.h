// A plot: a background, an optional grid of lines at fixed data steps, and traces of (x, y)
// points, each in its own data range, drawn as dots or as a connected line. Larger y is
// higher on the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/toolkit/component.h"

class CTrace {
public:
    struct SPoint {
        float x = 0, y = 0;
    };

    explicit CTrace(int traceId);
    CTrace(const CTrace&) = delete;
    CTrace& operator=(const CTrace&) = delete;
    virtual ~CTrace() = default;

    // Into the box left..right x top..bottom of the surface.
    virtual void draw(const CDrawSurface& surface, int left, int top, int right, int bottom) = 0;
    virtual int pointCount() const { return static_cast<int>(points_.size()); }
    // False (out untouched) past the end.
    virtual bool getPoint(SPoint& out, int index) const;
    // The point's pixel, rounded; true when it lies inside the box. False, without a
    // position, when the trace's range is empty or the point is not a number.
    virtual bool toScreen(int left, int top, int right, int bottom, const SPoint& point, int& outX, int& outY) const;

    void addPoint(float x, float y) { points_.push_back(SPoint{x, y}); }
    void clearPoints() { points_.clear(); }
    void setRange(float xMinimum, float yMinimum, float xMaximum, float yMaximum);
    // Both ranges hold something to map across.
    bool hasRange() const;

    int id = 0;
    float xMin = 0, xMax = 100, yMin = 0, yMax = 100;
    float xRange = 100, yRange = 100;
    SColour colour{0, 0, 255};

private:
    std::vector<SPoint> points_;
};

// One pixel a point.
class CPointTrace : public CTrace {
public:
    using CTrace::CTrace;
    void draw(const CDrawSurface& surface, int left, int top, int right, int bottom) override;
};

// A line from each point to the next.
class CLineTrace : public CTrace {
public:
    using CTrace::CTrace;
    void draw(const CDrawSurface& surface, int left, int top, int right, int bottom) override;
};

class CGraph : public CComponent {
public:
    enum ETraceKind { kPointTrace = 0, kLineTrace = 1 };

    // With the theme's widget: "LINE" colours the grid, "BACK" the plot without bitmaps,
    // "TRACE" the traces added afterwards.
    explicit CGraph(const char* widgetName = "Graph");
    ~CGraph() override;
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;

    // Null for a kind other than points or line. The graph owns it.
    CTrace* addTrace(int traceId, int kind);
    // The graph owns it from now on.
    void addTraceObject(CTrace* trace);
    // The first of that id; null when none.
    CTrace* findTrace(int traceId) const;
    // Out of the list; deleted when `destroy`, else the caller's again.
    void removeTrace(CTrace* trace, bool destroy);
    void removeAllTraces(bool destroy);
    int traceCount() const { return static_cast<int>(traces_.size()); }

    void draw() override;
    void mouseNotice(SMouseNotice&) override {}
    void keyNotice(SKeyNotice&) override {}
    void commandNotice(SCommandNotice&) override {}
    void setText(const char*) override {}
    void setValue(int) override {}
    int getValue() const override { return 0; }
    void idle() override {}
    void loadPieces() override;

    float gridXMin = 0, gridXMax = 100;
    float gridYMin = 0, gridYMax = 100;
    float gridXStep = 10, gridYStep = 10;  // 0 or less: no lines that way
    bool gridOn = true;
    SColour lineColour{0, 255, 255};
    SColour backgroundColour{255, 255, 255};
    SColour traceColour{0, 0, 0};

private:
    void drawGrid() const;

    // Owned, unless given back by removeTrace. Drawn in this order.
    std::vector<CTrace*> traces_;
};
