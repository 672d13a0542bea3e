// Floating windows: rectangles on the screen with a title bar, close box, size box and edge
// lines drawn from the shared chrome images, mouse regions for moving and resizing that the
// situation's window manager drives in screen coordinates, and key bindings of their own,
// active exactly while the window is. A popup menu is a floating window that lists text
// items and reports the chosen one to a target window.
#pragma once
#include <cstdint>
#include <optional>

#include "core/sim/screen/floatingwindows.h"
#include "engine/drawsurface.h"
#include "support/dslist.h"
#include "support/safeptr.h"
#include "support/stringsb.h"
#include "ui/toolkit/component.h"

struct CControlEvent;
class CControlManager;
class CMouseCursor;
class CPopupMenu;

// The regions of hitTest are the window manager's (core/sim/screen/floatingwindows.h).
// What a popup menu's release answers without deliverOnClose: the window manager only
// removes the menu.
inline constexpr int kMenuReleaseRemoves = 8;

// frameFlags bits.
enum : std::uint8_t {
    kFrameClosePressed = 0x01,
    kFrameTitleBar = 0x02,
    kFrameCloseBox = 0x04,
    kFrameSizeBox = 0x08,
    kFrameEdges = 0x10,
};

// The plug-in that owns a window's key binding takes the key; none until the plug-in host
// installs itself (null puts the silent default back).
using FloatingKeyCallback = void (*)(std::uint32_t keyTag, std::uint32_t keyCode, CControlEvent* binding);
void setFloatingKeyCallback(FloatingKeyCallback callback);

class CFloatingWindow : public CManagedWindow, public CContainer {
public:
    // At (0, 0) with no size.
    explicit CFloatingWindow(std::uint32_t windowTag);
    // The size held below the screen's.
    CFloatingWindow(int left, int top, int windowWidth, int windowHeight, std::uint32_t windowTag);
    ~CFloatingWindow() override;
    CFloatingWindow(const CFloatingWindow&) = delete;
    CFloatingWindow& operator=(const CFloatingWindow&) = delete;

    // ---- the window manager's side (screen coordinates) ----
    int mouseDown(int screenX, int screenY, int unused, CEventHandler*& capture) override;
    // Follows whether the pointer is still on the close box; 1.
    int mouseDrag(int screenX, int screenY) override;
    // Shows the cursor of the region; 1 over the close box, else 0.
    int mouseOver(int screenX, int screenY) override;
    // Clears the close box's press; the region under the point.
    int mouseUp(int screenX, int screenY) override;
    int hitTest(int screenX, int screenY) override;
    bool isActive() const override { return active != 0; }
    // Also attaches or detaches the key bindings.
    void setActive(bool on) override;
    bool deleteOnClose() override { return true; }
    std::uint32_t windowTag() const override { return tag; }
    bool wantsAutoPlacement() const override { return autoPlacement != 0; }
    void moveWindowTo(int screenX, int screenY) override { setPosition(screenX, screenY); }
    void getBounds(int& left, int& top, int& w, int& h) const override { getRect(left, top, w, h); }
    void resizeTo(int w, int h) override { setSize(w, h); }
    bool isMovable() const override { return movable != 0; }
    bool isResizable() const override { return resizable != 0; }

    // The chrome; the component's redraw draws the children after it.
    void draw() override;
    // The situation's window pass: the window as its own draw makes it.
    void drawWindow() override { draw(); }
    // Derived windows give these their meaning: a double press on a region, and a popup
    // menu's choice when this window is its target.
    virtual void regionDoubleClicked(int region, int screenX, int screenY) {}
    virtual void menuSelected(CPopupMenu* menu, int index) {}

    bool getMaximized() const { return maximized != 0; }
    // Held to the minimum and maximum and to the screen, ending at least a pixel inside it.
    void fitToScreen();
    // Position, size, active and resizable of the other window.
    int getX() const { return x; }
    int getY() const { return y; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    void getRect(int& outX, int& outY, int& outWidth, int& outHeight) const;

    // Key bindings: a key code (with modifiers × 65536, 20 bits) whose press goes to
    // keyCommand; `argument` rides with the binding.
    void bindKey(std::uint32_t key, std::intptr_t argument);
    void unbindKey(std::uint32_t key);
    // Hands the key to the plug-in that owns the binding.
    virtual void keyCommand(CControlEvent* binding);

    // The window's rectangle in a colour; black.
    void fillWindow(int red, int green, int blue);
    void clearWindow();
    // The clip set to the whole screen until restoreClip puts the saved one back.
    void saveClip();
    void restoreClip();

    CMouseCursor* moveCursor = nullptr;
    CMouseCursor* sizeHCursor = nullptr;
    CMouseCursor* sizeVCursor = nullptr;
    CMouseCursor* sizeHVCursor = nullptr;
    CMouseCursor* fingerCursor = nullptr;
    std::int32_t active = 0;
    std::int32_t resizable = 1;
    std::int32_t maximized = 0;
    std::int32_t movable = 1;
    // A cascading add places the window; popup menus open where they are put.
    std::int32_t autoPlacement = 1;
    std::uint8_t frameFlags = kFrameTitleBar | kFrameCloseBox | kFrameSizeBox | kFrameEdges;
    std::uint32_t tag = 0;
    std::int32_t lastPressTime = 0;
    std::int32_t lastPressRegion = 0;
    CControlManager* keys = nullptr;  // owned; its target is the window

protected:
    // Detached and attached again, so a changed binding is seen in the key order.
    void refreshKeys();
    // The window's right and bottom edges: both edges of the rectangle count.
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    // A whole-screen surface: the chrome reaches the right and bottom edge columns.
    static CDrawSurface screenSurface();

private:
    void setUp();
    std::optional<CClipWindowScope> savedClip_;
};

// One row of a popup menu. "-" makes a separator line.
struct SMenuItem {
    StringSB text;
    std::uint32_t command = 0;  // key command whose key name is shown at the right; 0 none
    std::uint32_t flags = 0;
    std::intptr_t value = 0;
};

enum : std::uint32_t {
    kMenuItemDisabled = 0x02,
    kMenuItemTicked = 0x04,
};

class MenuItemList : public DSTypedList<SMenuItem> {
public:
    MenuItemList() : DSTypedList(true) {}
};

// Set by whoever opens a menu: moves to the neighbouring menus, takes the choice and closes
// the menus.
class CMenuOwner {
public:
    virtual ~CMenuOwner() = default;
    virtual void previousMenu(CPopupMenu* menu) = 0;
    virtual void nextMenu(CPopupMenu* menu) = 0;
    virtual void menuChosen(CPopupMenu* menu, int index) = 0;
    virtual void closeMenus() = 0;
};

class CPopupMenu : public CFloatingWindow {
public:
    // The menu's own keys: Up, Down, Left, Right, Accept and Abort.
    CPopupMenu(CFloatingWindow* menuTarget, std::uint32_t id, const char* menuTitle);
    // Hands the choice to the target when it is delivered on close; deletes the items.
    ~CPopupMenu() override;

    // The size follows: the widest row (text, plus the key name and a gap of 10 when the
    // command has a key) + 50 wide, a row of the line height + 4 per item and 8 more high.
    void addItem(const char* text, std::uint32_t command, std::uint32_t flags, std::intptr_t value);
    // 0-based; null beyond the list.
    SMenuItem* itemAt(int index) const;
    int getSelection() const { return selection; }
    void setSelection(int index) { selection = index; }
    void setDeliverOnClose(bool flag) { deliverOnClose = flag ? 1 : 0; }
    void setOwner(CMenuOwner* menuOwner) { owner = menuOwner; }
    int getHighlighted() const { return highlighted; }

    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    void accept();
    void exit();

    int mouseDown(int screenX, int screenY, int unused, CEventHandler*& capture) override;
    int mouseDrag(int screenX, int screenY) override { return 1; }
    int mouseUp(int screenX, int screenY) override;
    // Going inactive closes the menu through the window manager: deleted when the choice is
    // delivered on close, else removed with the choice delivered at once.
    void setActive(bool on) override;
    void draw() override;

    MenuItemList items;
    std::int32_t highlighted = -1;
    std::int32_t selection = -1;
    SafePtr<CFloatingWindow> target;
    std::uint32_t menuId = 0;
    StringSB title;
    std::int32_t deliverOnClose = 1;
    CMenuOwner* owner = nullptr;

private:
    int rowHeight() const;
    // The first enabled row under the point; -1 for none.
    int rowAt(int screenX, int screenY) const;
    void deliverTo(int index);
};
