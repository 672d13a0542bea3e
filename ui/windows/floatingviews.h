// The floating views of a flight built straight on the floating window: a second 3D view seen
// through cameras of its own ('cvwn'), and a moving map drawn by the map viewer ('mvwn'). Each
// class remembers one placement for the whole run, and the camera view its last camera.
#pragma once
#include <cstdint>

#include "engine/packedbitmap.h"
#include "support/tag.h"
#include "ui/toolkit/floating.h"

class CCameraManager;
class CMapViewer;
class CMouseCursor;
class CWorldObject;

inline constexpr std::uint32_t kCameraViewWindowId = makeTag("cvwn");
inline constexpr std::uint32_t kMapViewWindowId = makeTag("mvwn");

// Where the windows of one class open; kept until the program ends, in no file.
struct SViewPlacement {
    int x = 16, y = 16, width = 200, height = 150;
};

class CCameraViewWindow : public CFloatingWindow {
public:
    // The spot, fly-by and tower cameras, the remembered one current.
    explicit CCameraViewWindow(CWorldObject* shown);
    // Keeps the placement and the current camera for the next window.
    ~CCameraViewWindow() override;

    virtual void setTarget(CWorldObject* shown) { target = shown; }
    virtual void nextCamera();
    virtual void previousCamera();
    virtual void updateCamera();
    bool has3DView() const override { return true; }
    // The world through the window's camera inside its rectangle; nothing without a target.
    // The main view's camera, view and eye are as before afterwards.
    void draw3DView() override;
    // The remembered placement, kept on the screen.
    void placeWindow();

    // The window's cameras take over from the target's own while it has the focus.
    void setActive(bool on) override;
    void setPosition(int newX, int newY) override;
    void setSize(int newWidth, int newHeight) override;
    bool isVehicleWindow() const override { return true; }

    static SViewPlacement placement;
    // The camera current when the last camera view closed.
    static std::uint32_t rememberedCamera;

    CWorldObject* target = nullptr;
    CCameraManager* cameras = nullptr;  // owned
};

class CMapViewWindow : public CFloatingWindow {
public:
    // The situation's viewer when it has one (shared), else a viewer of its own.
    CMapViewWindow();
    ~CMapViewWindow() override;

    void placeWindow();
    // The viewer around the user vehicle, or "NO", "MAP", "AVAILABLE" on black; then the chrome
    // and the menu's button.
    void draw() override;
    void setActive(bool on) override;
    // Ctrl re-centres on the aircraft; otherwise the nearest airport or navaid opens.
    void regionDoubleClicked(int region, int screenX, int screenY) override;
    // Shift pans; no modifier measures.
    int mouseDown(int screenX, int screenY, int unused, CEventHandler*& capture) override;
    int mouseDrag(int screenX, int screenY) override;
    int mouseUp(int screenX, int screenY) override;
    // The hand while Shift is held over a shown map.
    int mouseOver(int screenX, int screenY) override;
    void setPosition(int newX, int newY) override;
    void setSize(int newWidth, int newHeight) override;

    static SViewPlacement placement;

    CMapViewer* viewer = nullptr;
    bool ownsViewer = false;
    CPopupMenu* menu = nullptr;  // owned
    CPackedBitmap menuButton;
    CMouseCursor* handCursor = nullptr;
    int pressX = 0, pressY = 0, pressScrollX = 0, pressScrollY = 0;
};
