// A floating window showing a small cockpit panel over the simulation: the vehicle's mini
// panel (a whole panel file), or one gauge of the main panel that a Shift-click popped out,
// over the piece of panel art under it. The window is built from "minipanel.win" and holds a
// static cockpit that draws and takes the mouse in the window's client coordinates.
#pragma once

#include "cockpit/framework/cockpit.h"
#include "ui/toolkit/uiobject.h"

class CGauge;
class CPackedBitmap;
class CVehicle;
struct SMouseNotice;

class CCockpitWindow : public CZylWindow {
public:
    static constexpr const char* kTemplate = "minipanel.win";
    static constexpr const char* kDefaultPanel = "minipanl.pnl";

    // The vehicle's mini panel ("minipanl.pnl" from "data" when it names none); empty, with a
    // 0 by 0 client area, when the file does not open.
    explicit CCockpitWindow(CVehicle* vehicle);
    // One gauge, which the window's cockpit takes over, over the panel art at the gauge's
    // rectangle (none: the gauge's size). Its place is kept per gauge id; without a kept one
    // the window opens where the gauge stands on the screen.
    CCockpitWindow(CVehicle* vehicle, CGauge* gauge, const CPackedBitmap* panelBitmap);
    ~CCockpitWindow() override;
    CCockpitWindow(const CCockpitWindow&) = delete;
    CCockpitWindow& operator=(const CCockpitWindow&) = delete;

    // The cockpit follows the window.
    void setPosition(int newX, int newY) override;
    // The window, then the panel under the daylight.
    void draw() override;
    // Presses and moves in the client area reach the cockpit in client coordinates first.
    void mouseNotice(SMouseNotice& notice) override;

    // The screen position of the client area's corner.
    int clientScreenX() const { return x + clientArea.x; }
    int clientScreenY() const { return y + clientArea.y; }

    CVehicle* vehicle = nullptr;
    CStaticCockpit cockpit;
    double brightness = 1.0;  // the daylight level last applied

private:
    void fitClient(int clientWidth, int clientHeight);
    void followWindow();
};

// What Shift and a press on the hover gauge do: a new window for the gauge's copy, which it
// takes.
void openCockpitWindow(CVehicle* vehicle, CGauge* copy, CPackedBitmap* panelArt, int flag);
