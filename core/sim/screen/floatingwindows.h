// The floating windows of a flight as the situation manages them: the shared chrome images
// every such window draws with, and the part of a window the situation's window manager
// reaches. The windows themselves are the toolkit's (ui/toolkit/floating.h), above this
// layer: they fill the interface below.
#pragma once
#include <cstdint>

#include "core/object/eventhdl.h"
#include "engine/packedbitmap.h"

class StringList;

// The regions a window's hit test answers; a release answers the close or minimise box.
enum : int {
    kRegionOutside = 0,
    kRegionClient = 1,
    kRegionTitle = 2,
    kRegionCloseBox = 3,
    kRegionSizeBox = 4,
    kRegionRightEdge = 5,
    kRegionLeftEdge = 6,
    kRegionBottomEdge = 7,
    kRegionMinimiseBox = 8,
};

// What the window manager asks of a floating window or popup menu. A window leaves the
// situation's list when it is destroyed, so the list never holds a dangling window.
class CManagedWindow : public CEventHandler {
public:
    CManagedWindow() = default;
    ~CManagedWindow() override;

    virtual bool isActive() const = 0;
    // A popup menu that goes inactive may close itself through the situation, which deletes
    // it: the caller touches the window no more after setActive(false).
    virtual void setActive(bool on) = 0;
    // True when closing the window through the window manager also deletes it.
    virtual bool deleteOnClose() = 0;
    // Region of a screen point: 0 outside, 1 client, 2 title bar, 3 close box, 4 size box,
    // 5 right edge, 6 left edge, 7 bottom edge.
    virtual int hitTest(int screenX, int screenY) = 0;
    // The pointer in screen coordinates. mouseDown sets `capture` to the handler that takes
    // the pointer until the release (null for none); mouseUp answers the region released on.
    virtual int mouseDown(int screenX, int screenY, int unused, CEventHandler*& capture) = 0;
    virtual int mouseDrag(int screenX, int screenY) = 0;
    virtual int mouseOver(int screenX, int screenY) = 0;
    virtual int mouseUp(int screenX, int screenY) = 0;

    // The four-character identifier the window is found and closed by; 0 for none.
    virtual std::uint32_t windowTag() const { return 0; }
    // Whether a cascading add places the window, and the move that places it.
    virtual bool wantsAutoPlacement() const { return false; }
    virtual void moveWindowTo(int screenX, int screenY) {
        (void)screenX;
        (void)screenY;
    }
    // A radio text window is numbered among the radio windows of the stack, bottom to top.
    virtual bool isRadioWindow() const { return false; }
    virtual void setRadioIndex(int index) { (void)index; }
    // The vehicle's own windows (cockpit, checklist, camera view, GPS) close before the user
    // vehicle changes, each told first.
    virtual bool isVehicleWindow() const { return false; }
    virtual void aboutToClose() {}
    // The video mode or colour depth changed.
    virtual void displayChanged() {}
    // The situation's 2D pass draws each window over the frame, bottom to top; a window with a
    // view of the world draws it first, between the renderer's begin and end of scene.
    virtual void drawWindow() {}
    virtual bool has3DView() const { return false; }
    virtual void draw3DView() {}
    // The rectangle in screen pixels, and whether the pointer may move or resize it; a window
    // that snaps keeps its corner on a 4-pixel grid while dragged.
    virtual void getBounds(int& left, int& top, int& width, int& height) const {
        left = top = width = height = 0;
    }
    virtual void resizeTo(int, int) {}
    virtual bool isMovable() const { return false; }
    virtual bool isResizable() const { return false; }
    virtual bool snapsToGrid() const { return false; }
};

// Where a cascading add puts a window when n windows are open on a screen of that size:
// (16, 16) for the first, 16 further down and right for each next, wrapping inside the screen.
struct SWindowPlace {
    int x, y;
};
SWindowPlace cascadePlace(int openWindows, int screenWidth, int screenHeight);

// The title bar, the size box and the close box (frame 0 normal, 1 pressed). An image whose
// file is missing stays empty and draws nothing.
struct SFloatingWindowImages {
    CPackedBitmap titleBar;
    CPackedBitmap sizeBox;
    CPackedBitmapSet closeBox;
};

inline constexpr const char* kTitleBarImage = "titlebar.pbm";
inline constexpr const char* kSizeBoxImage = "sizebox.pbm";
inline constexpr const char* kCloseBoxImage = "closebox.pbg";

// Made by loadFloatingWindowImages (the situation does so when it is built), freed by
// freeFloatingWindowImages; null outside that time.
extern SFloatingWindowImages* floatingWindowImages;
void loadFloatingWindowImages();
void freeFloatingWindowImages();
// Whether the art file opens: missing chrome and bar art draw nothing for their part, so a
// missing file is no error.
bool artFileFound(const char* name);
// The three images among the art files, for the caller's list.
void listFloatingWindowImages(StringList& list);
