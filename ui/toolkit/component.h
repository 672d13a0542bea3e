// The toolkit's component tree: components placed relative to their parent container, the
// desktop at the root. A component is its own drawing surface (recomputed from its position,
// its size and its parent's surface), carries its theme artwork and a list of attachments
// that see its hooked operations before and after it. Changes travel upward as event notices
// (each container tells its listeners on the way); mouse and key notices travel down the
// whole tree from the desktop, which the window-message hook feeds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/drawsurface.h"
#include "platform/messages.h"
#include "support/dslist.h"
#include "support/safeptr.h"
#include "support/tag.h"
#include "ui/toolkit/artwork.h"
#include "ui/toolkit/attachment.h"
#include "ui/toolkit/cursorrecord.h"
#include "ui/toolkit/notices.h"

class CBitFont;
class CComponent;
class CContainer;
class CDesktop;
class CWinderList;

// An RGB colour, drawn through the nearest entry of the current palette.
struct SColour {
    int r = 0, g = 0, b = 0;
    int index() const;
    bool operator==(const SColour&) const = default;
};

// '****': the theme of the component's current widget, 'defa' without one.
inline constexpr std::uint32_t kCurrentTheme = makeTag("****");

// Anchor bits: how a component follows a resize of its parent.
enum : std::uint32_t {
    kAnchorLeft = 0x01,
    kAnchorRight = 0x02,
    kAnchorCentreX = 0x04,
    kAnchorTop = 0x10,
    kAnchorBottom = 0x20,
    kAnchorCentreY = 0x40,
};

class CComponentList : public DSTypedList<CComponent> {
public:
    CComponentList() : DSTypedList(true) {}
};

class CComponentIter : public DSTypedIter<CComponent> {
public:
    using DSTypedIter::DSTypedIter;
};

class CComponent : public SafePtrBase, public CArtwork, public CDrawSurface {
public:
    // Positions and sizes stay within the 16-bit range of the window's mouse messages, so any
    // template's numbers add up without overflow.
    static constexpr int kMaxExtent = 32767;
    static constexpr std::size_t kNameSize = 32;

    // Layer 1 for ordinary components, 4 for menus; unattached, covering the screen.
    explicit CComponent(int componentLayer = 1);
    ~CComponent() override;

    // Joins the container (the desktop when null) under the id.
    virtual void addTo(CContainer* container, std::uint32_t newId);
    virtual bool isOrContains(const CComponent* component) const;
    // Local coordinates.
    virtual bool containsPoint(int localX, int localY) const;
    virtual bool takeFocus(CComponent* component);
    virtual bool takeFocusById(std::uint32_t focusId);
    virtual void focusGained();
    virtual int focusLost();
    // Points in this component's own coordinates.
    virtual CComponent* childAtPoint(int px, int py);
    virtual CComponent* componentAtPoint(int px, int py);
    virtual void setBounds(int left, int top, int right, int bottom);
    virtual void setPosition(int newX, int newY);
    virtual void setSizeFromArtwork(const char* sizeName);
    // -1 keeps that value.
    virtual void setSize(int newWidth, int newHeight);
    virtual void setName(const char* text);
    virtual void setId(std::uint32_t newId);
    virtual void setToolTip(const char* text);
    using CArtwork::drawBackground;
    virtual void drawBackground();
    virtual void drawForeground();
    // The artwork, background then border, into the component's own surface.
    virtual void draw();
    virtual void drawNested();
    virtual void redraw();
    virtual void redrawNested();
    virtual void commandNotice(SCommandNotice& command);
    virtual void mouseNotice(SMouseNotice& mouse);
    virtual void keyNotice(SKeyNotice& key);
    virtual void dispatchMouse(SMouseNotice& mouse);
    virtual void dispatchMouseMotion(SMouseNotice& mouse);
    virtual void dispatchCommand(SCommandNotice& command);
    virtual void dispatchKey(SKeyNotice& key);
    virtual void setParent(CContainer* container);
    virtual bool hasDescendant(const CComponent* component) const;
    virtual void removeChild(CComponent* child);
    virtual void removeChildAt(int index);
    virtual void removeAllChildren();
    virtual int childCount() const;
    virtual CComponent* childAt(int index) const;
    // The upward channel: `component` is the one that changed. A receiver may delete the
    // sender: nothing touches the sender after passing a notice on. 0 without a parent.
    virtual int notice(CComponent* component, std::uint32_t event, std::intptr_t data);
    virtual CComponent* findById(std::uint32_t findId);
    // Cut to the buffer; the base writes an empty text and answers null.
    virtual const char* getText(char* buffer, std::size_t size) const;
    virtual void setText(const char* text);
    virtual int getValue() const;
    virtual void setValue(int value);
    virtual void addAttachment(CAttachment* attachment);
    virtual void removeAttachment(CAttachment* attachment);
    virtual void removeAllAttachments();
    virtual int attachmentCount() const;
    virtual CAttachment* attachmentAt(int index) const;
    virtual void setAnchors(std::uint32_t bits);
    virtual std::uint32_t getAnchors() const;
    virtual void setFont(CBitFont* textFont);
    virtual CBitFont* getFont() const;
    virtual void parentResized(int oldWidth, int oldHeight, int newWidth, int newHeight);
    virtual void idle();
    virtual void setLayer(int newLayer);
    virtual void updateCursor();
    virtual void updateClip();
    virtual void drawChildren();
    virtual void drawChildrenNested();

    // Binds the theme's widget unless it is bound already, then tells 'widg'.
    void applyTheme(const char* widgetName, std::uint32_t themeId) override;

    // 'enbl' or '!enb' on every call.
    void setEnabled(bool flag);
    // 'show' or 'hide' on a change.
    void setVisible(bool flag);
    void getSize(int& outWidth, int& outHeight) const;
    bool isEnabled() const { return enabled != 0; }
    bool isVisible() const { return visible != 0; }
    CContainer* getParent() const { return parent; }
    const char* getName() const { return name; }
    // The screen position of the component's surface.
    int absX() const { return originX; }
    int absY() const { return originY; }
    // The name of the first theme size that fits the current size; null when none does.
    const char* sizeNameForCurrentSize() const;

    // The hooked forms of the operations attachments see around the component's own.
    void idleHooked();
    void focusGainedHooked();
    void focusLostHooked();

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t enabled = 1;
    std::int32_t visible = 1;
    std::int32_t focused = 0;
    std::uint32_t anchors = kAnchorLeft | kAnchorTop;
    CContainer* parent = nullptr;  // not owned
    std::int32_t layer = 1;
    char name[kNameSize] = "Component";
    std::uint32_t id = 0;
    CBitFont* font = nullptr;
    std::uint8_t layoutChildren = 0;
    CAttachmentList* attachments = nullptr;  // made on the first addAttachment

protected:
    // A drawing pass: the component's own step between the attachments' hooks.
    struct SDrawPass {
        bool (CAttachment::*before)(CComponent*);
        void (CComponent::*own)();
        void (CAttachment::*after)(CComponent*);
    };
    void drawPass(bool (CAttachment::*before)(CComponent*), void (CComponent::*own)(),
                  void (CAttachment::*after)(CComponent*));
    // Background, the middle pass, foreground, the children's pass.
    void drawPasses(const SDrawPass& middle, const SDrawPass& children);
    // Runs `own` between the attachments' before and after hooks (see the hook protocol in
    // component.cpp). `own` runs only while the component is visible when `onlyVisible`.
    template <class Before, class Own, class After>
    void runHooked(Before before, Own own, After after, bool onlyVisible);
};

// While one lives, a component's deletion is noticed: `alive` clears. Guards nest (last made,
// first gone) and cost no allocation.
class CComponentGuard {
public:
    explicit CComponentGuard(const CComponent* watched);
    ~CComponentGuard();
    CComponentGuard(const CComponentGuard&) = delete;
    CComponentGuard& operator=(const CComponentGuard&) = delete;

    const CComponent* component;
    bool alive = true;
    CComponentGuard* outer;
};

// The 2D layer's clip window held to a surface's clip rectangle while this lives, for drawing
// done straight into the frame; put back after. `empty` when the surface shows nothing.
class CClipToSurface {
public:
    explicit CClipToSurface(const CDrawSurface& surface);
    ~CClipToSurface();
    CClipToSurface(const CClipToSurface&) = delete;
    CClipToSurface& operator=(const CClipToSurface&) = delete;

    bool empty;

private:
    int left_, top_, right_, bottom_;
};

class CContainer : public virtual CComponent {
public:
    CContainer();
    // Deletes the children still in it, the last first.
    ~CContainer() override;

    // Inserts the child before the first child of a lower or equal layer: in front of the
    // others of its layer.
    virtual void addChild(CComponent* child);
    virtual void setMinimumSize(int minimumWidth, int minimumHeight);
    virtual void setMaximumSize(int maximumWidth, int maximumHeight);
    virtual void setMaximumToScreen();
    virtual void setDefaultMinimumSize();
    virtual void setConfined(bool flag);
    virtual void enableChild(std::uint32_t childId, bool flag);
    // Every visible component under the point, deepest first; containers too when the flag is set.
    virtual void componentsAtPoint(int px, int py, std::vector<CComponent*>& out, bool includeContainers);
    virtual void endRadioGroup();
    virtual void setRadioGroup(void* group);
    virtual void* getRadioGroup() const;
    // False when it was registered already.
    virtual bool addEventNotice(CEventNotice* listener);
    virtual void removeEventNotice(CEventNotice* listener);
    virtual bool hasEventNotice(CEventNotice* listener) const;
    virtual void handleNotice(CComponent* component, std::uint32_t event, std::intptr_t data);
    virtual const char* getChildText(std::uint32_t childId, char* buffer, std::size_t size);
    virtual void setChildText(std::uint32_t childId, const char* text);
    virtual int getChildValue(std::uint32_t childId);
    virtual void setChildValue(std::uint32_t childId, int value);
    virtual void idleChildren();
    virtual CComponent* focusedChild() const;
    virtual void changeThemeTree(std::uint32_t themeId, bool recurse);

    bool isOrContains(const CComponent* component) const override;
    bool takeFocus(CComponent* component) override;
    bool takeFocusById(std::uint32_t focusId) override;
    CComponent* childAtPoint(int px, int py) override;
    CComponent* componentAtPoint(int px, int py) override;
    void setBounds(int left, int top, int right, int bottom) override;
    // Held inside the screen when confined; sends no 'move'.
    void setPosition(int newX, int newY) override;
    // Held to the minimum and maximum; sends no 'size'.
    void setSize(int newWidth, int newHeight) override;
    void commandNotice(SCommandNotice& command) override {}
    void mouseNotice(SMouseNotice& mouse) override {}
    void keyNotice(SKeyNotice& key) override {}
    void dispatchMouse(SMouseNotice& mouse) override;
    void dispatchMouseMotion(SMouseNotice& mouse) override;
    void dispatchCommand(SCommandNotice& command) override;
    void dispatchKey(SKeyNotice& key) override;
    bool hasDescendant(const CComponent* component) const override;
    void removeChild(CComponent* child) override;
    void removeChildAt(int index) override;
    void removeAllChildren() override;
    int childCount() const override;
    CComponent* childAt(int index) const override;
    int notice(CComponent* component, std::uint32_t event, std::intptr_t data) override;
    CComponent* findById(std::uint32_t findId) override;
    void idle() override;
    void updateClip() override;
    void drawChildren() override;
    void drawChildrenNested() override;
    void changeTheme(std::uint32_t themeId) override;

    // removeChild, then addChild: in front of the others of its layer.
    void bringToFront(CComponent* child);
    void showChild(std::uint32_t childId, bool flag);
    void setChildrenVisible(bool flag);
    void setViewportTree(int left, int top, int viewWidth, int viewHeight, const CDrawSurface* parentSurface);
    // Walks by a 1-based position the caller keeps.
    CComponent* firstChild(int& position) const;
    CComponent* lastChild(int& position) const;
    CComponent* previousChild(int& position) const;
    // The children front first, as they are now.
    std::vector<CComponent*> children() const;
    bool hasChild(const CComponent* child) const { return childList.findIndex(const_cast<CComponent*>(child)) != 0; }

    std::int32_t minWidth = 0;
    std::int32_t minHeight = 0;
    std::int32_t defaultMinimum = 1;
    std::int32_t maxWidth = 1600;
    std::int32_t maxHeight = 1200;
    std::int32_t maxIsScreen = 0;
    std::int32_t confined = 0;
    CEventNoticeList* eventNotices = nullptr;  // made on the first addEventNotice
    CComponentList childList;                  // index 1 is the front
    void* radioGroup = nullptr;

protected:
    // The children follow a change of the size.
    void relayout(int oldWidth, int oldHeight);
    // The notice in this container's coordinates to every child, then its own hooked notice.
    void dispatchMouseThrough(SMouseNotice& mouse, void (CComponent::*childDispatch)(SMouseNotice&));
    // Back to front, over the whole screen.
    void redrawChildren(void (CComponent::*childRedraw)());
    // Held inside the screen when confined.
    void confine();
};

// The root of the tree: covers the screen, holds every window and menu, and turns the window's
// input messages into notices.
class CDesktop : public CContainer {
public:
    CDesktop();
    ~CDesktop() override;

    // Offers the keyboard focus to the front window other than the one closing.
    virtual void activateNextWindow(CComponent* closing);

    void draw() override;
    // drawAll: the tree, the tool tips, then the cursor.
    void redraw() override;
    void drawAll() { redraw(); }
    void commandNotice(SCommandNotice& command) override {}
    void mouseNotice(SMouseNotice& mouse) override {}
    void keyNotice(SKeyNotice& key) override {}
    // A press brings the window it lies in to the front first.
    void dispatchMouse(SMouseNotice& mouse) override;
    int notice(CComponent* component, std::uint32_t event, std::intptr_t data) override;
    void updateCursor() override;

    // The mouse device's flag (it shows and hides the cursor), which the drawing follows.
    static void setCursorVisible(bool flag);
    static bool cursorVisible();
    // At start-up: the message hook, the selection cursor, the screen's size.
    void installInput();
    // A press's focus: the component's first attachment may refuse it.
    void focusOnClick(CComponent* component, bool give);

    SCursorSpec cursor;
    // Every window, listed by the window itself (see winder.h).
    CWinderList* windowList = nullptr;
    std::int32_t inputActive = 1;  // the hook acts only while set
    std::uint8_t mouseFlag = 0;
    // The pointer as the last message left it, on the screen.
    int pointerX = 0, pointerY = 0;

private:
    // Takes the image the mouse device last named, trying each name once.
    void followDeviceCursor();
    std::string deviceCursorName_;
};

// ---- the input layer's state ----
// The component with the keyboard focus (key notices are addressed to it).
extern SafePtr<CComponent> keyboardFocus;
// The component under the pointer at the last move.
extern SafePtr<CComponent> hoverComponent;
// The component each button went down on, until it goes up.
extern SafePtr<CComponent> leftButtonTarget, middleButtonTarget, rightButtonTarget;
extern std::int32_t lastClickTime;
extern SafePtr<CComponent> lastClickComponent;
extern std::int32_t clickCount;
// Whether the hook builds key notices and mouse notices.
extern std::uint8_t keyboardToUi, mouseToUi;
// The component whose hooks are running, and whether they go on.
extern CComponent* hookComponent;
extern bool hookContinue;
// Non-zero while a drawing pass runs (then no component follows its parent's size).
extern int redrawDepth, nestedRedrawDepth;

// The desktop of the run; null outside initDesktopInput .. deleteDesktop.
extern CDesktop* desktop;
void deleteDesktop();
// The window-message hook that feeds the desktop; it always lets the message go on to the
// window procedure (0).
int desktopMessageHook(platform::WindowHandle window, std::uint32_t message, platform::WParam first,
                       platform::LParam second);
// The seconds of the notices' time stamps: the clock's ticks / 18 / 65536.
float noticeTime();
// Centres the component in the parent (the screen when null), never above or left of it.
void centerWindow(CContainer* parent, CComponent* component);
