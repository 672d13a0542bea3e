// The situation's two windows of its own: the main window that frames the 3D view, and the
// frame-rate window that plots the frame rates of the last 100 frames.
#pragma once
#include <cstdint>

#include "core/sim/screen/mainwindow.h"
#include "ui/toolkit/floating.h"
#include "ui/toolkit/graph.h"
#include "ui/toolkit/uiobject.h"

class CZylLabel;

// The whole screen unless a rectangle is remembered (mainWinXPos ...): then that one, held
// inside the screen. Moves and resizes are remembered for the next flight.
class CMainWindow : public CFloatingWindow, public CMainWindowLink {
public:
    CMainWindow();

    // The base's, then the rectangle is remembered and the changed flag set.
    void setPosition(int newX, int newY) override;
    void setSize(int newWidth, int newHeight) override;
    // 1 maximises: the whole screen.
    void zoom(int how);
    // Title bar, size box and edges show their cursors; the sizing ones only when resizable.
    int mouseOver(int screenX, int screenY) override;

    CManagedWindow* managedWindow() override { return this; }
    void updateViewport(bool clearChanged) override;
    bool isPartial() const override;
    bool isChanged() const override { return changed != 0; }
    void markChanged() override { changed = 1; }
    void screenSizeChanged() override;
    // White outside, black a pixel inside, the size box at the lower right; nothing while it
    // covers the whole screen.
    void drawFrame() override;

    std::int32_t changed = 0;

private:
    // x at most 100 short of the right side, y of the bottom; the size cut to end inside.
    void holdInsideScreen(int left, int top, int windowWidth, int windowHeight);
    void coverScreen();
};

// The frame rates of one of the frame's two rings as a line: x the position, y the sample.
class CFrameRateSamples : public CLineTrace {
public:
    // `ring` is one of frameRateSamples' two rings; the count and start are the shared ones.
    explicit CFrameRateSamples(const float* ring);
    int pointCount() const override;
    bool getPoint(SPoint& out, int index) const override;

private:
    const float* ring_;
};

// "framrate.win" ('frat'): the graph 'graf' with the instantaneous (green) and smoothed (red)
// rates, its scale raised to the next ten above the highest rate, and the label 'rate'.
class CFrameRateWindow : public CZylWindow {
public:
    CFrameRateWindow();
    // Per frame: the scale, then the rate of the last frame.
    void idle() override;

    CGraph* graph = nullptr;
    CZylLabel* rateLabel = nullptr;
    CFrameRateSamples* samples[2] = {};  // the graph owns them
};

// "rate.txt": the 100 instantaneous rates in storage order, one "%f" line each.
void writeFrameRateFile();
