// The toolkit's component tree: components placed inside containers, the desktop at the
// root. Notices travel from a component up through its containers, each container telling
// its listeners on the way; mouse and key input reach the desktop's children through the
// desktop, which the window-message hook feeds. Colours are RGB, drawn through the nearest
// entry of the current palette.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/object/eventhdl.h"
#include "support/tag.h"

class CComponent;
class CContainer;
class CPackedBitmap;

struct SColour {
    int r = 0, g = 0, b = 0;
    // The palette entry the frame draws this colour with.
    int index() const;
    bool operator==(const SColour&) const = default;
};

// What controls report to their listener.
class CEventNotice {
public:
    virtual ~CEventNotice() = default;
    virtual int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) = 0;
};

inline constexpr std::uint32_t kNoticeSelect = makeTag("slct");
inline constexpr std::uint32_t kNoticeDialogOk = makeTag("dlOK");
inline constexpr std::uint32_t kNoticeDialogCancel = makeTag("dlCn");
inline constexpr std::uint32_t kNoticeDialog = makeTag("dlog");
inline constexpr std::uint32_t kNoticeAction = makeTag("actn");
inline constexpr std::uint32_t kNoticeShow = makeTag("show");
inline constexpr std::uint32_t kNoticeHide = makeTag("hide");

enum EMouseKind { kMouseMove, kMouseEnter, kMouseLeave, kMouseDown, kMouseUp };

// Positions are screen positions (every window and menu lies on the desktop).
struct SMouseNotice {
    EMouseKind kind = kMouseMove;
    int x = 0, y = 0;
    float time = 0;  // seconds
    CComponent* target = nullptr;
};

// Key codes are set-1 scan codes: Escape 1, Enter 28, Space 57, Up 72, Down 80.
struct SKeyNotice {
    bool down = true;
    int key = 0;
    bool handled = false;
    CComponent* target = nullptr;
};

class CComponent : public CEventHandler {
public:
    static constexpr int kMaxExtent = 32767;

    CComponent() = default;
    ~CComponent() override;  // leaves its container

    // Joins the container (the desktop when null) under the id.
    void addTo(CContainer* container, std::uint32_t newId);
    virtual void setParent(CContainer* container);
    CContainer* getParent() const { return parent_; }

    // On a change the component tells its notice chain `show` or `hide`.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    virtual void setPosition(int newX, int newY);
    virtual void setSize(int newWidth, int newHeight);
    virtual void setId(std::uint32_t newId) { id = newId; }
    virtual void setText(const char* newText) { text_ = newText ? newText : ""; }
    virtual const char* getText() const { return text_.c_str(); }

    int absX() const;
    int absY() const;
    bool containsPoint(int screenX, int screenY) const;
    bool isOrContains(const CComponent* other) const;
    // Brings the component to the front of its container's children.
    void bringToFront();

    // Draws in screen positions; the desktop clips each top-level child to its rectangle.
    virtual void draw();
    virtual int mouseNotice(SMouseNotice& notice);
    virtual int keyNotice(SKeyNotice& notice);
    virtual void idle() {}
    // Sends a notice from `source` up the tree: each container on the way tells its listeners.
    // A receiver may delete the sender: nothing touches `this` after passing a notice on.
    virtual void notice(CComponent* source, std::uint32_t event, std::intptr_t data);

    std::uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int layer = 0;             // children of higher layers stay in front
    std::uint32_t anchor = 0;  // the parent-following bits
    SColour background{192, 192, 192};
    bool drawsBackground = true;

protected:
    bool visible_ = true;
    bool enabled_ = true;
    CContainer* parent_ = nullptr;
    std::string text_;
};

class CContainer : public CComponent {
public:
    ~CContainer() override;  // deletes the children still in it

    // Inserts the child at the front of those of its layer.
    void add(CComponent* child);
    void remove(CComponent* child);
    void bringToFront(CComponent* child);
    using CComponent::bringToFront;
    bool hasChild(const CComponent* child) const;
    const std::vector<CComponent*>& children() const { return children_; }
    // The child with the id, searching depth first; null when none has it.
    CComponent* findChild(std::uint32_t childId) const;
    // The deepest visible component under the screen point, front first; null outside.
    CComponent* componentAtPoint(int screenX, int screenY);
    void setChildText(std::uint32_t childId, const char* newText);
    void showChild(std::uint32_t childId, bool show);

    void addNoticeListener(CEventNotice* listener);
    void removeNoticeListener(CEventNotice* listener);

    void draw() override;  // its own face, then the children from back to front
    void idle() override;
    int mouseNotice(SMouseNotice& notice) override;
    void notice(CComponent* source, std::uint32_t event, std::intptr_t data) override;

protected:
    // Tells the listeners; false when one of them deleted this container.
    bool tellListeners(CComponent* source, std::uint32_t event, std::intptr_t data);

    std::vector<CComponent*> children_;  // front first
    std::vector<CEventNotice*> listeners_;
};

// The root of every window; its rectangle is the screen.
class CDesktop : public CContainer {
public:
    CDesktop();
    ~CDesktop() override;

    void setBounds(int left, int top, int right, int bottom) {
        setPosition(left, top);
        setSize(right, bottom);
    }
    // Draws every visible child, clipped to its rectangle and the screen.
    void drawAll();
    // Input from the window's messages. A mouse event goes to every child front first (menus
    // close on presses elsewhere), with the component under the pointer as its target; the
    // pointer crossing onto another component first sends leave and enter. A key goes to the
    // focus. Both answer whether a component used it.
    int mouseEvent(EMouseKind kind, int screenX, int screenY, float time);
    int keyEvent(bool down, int key);
    void setFocus(CComponent* component) { focus_ = component; }
    CComponent* focus() const { return focus_; }
    // Forgets a component that is going away.
    void forget(const CComponent* component);

    // The cursor image by its data path with its hot spot; false (the old image kept) when
    // the file is missing or broken. Drawn over everything at the pointer while the mouse
    // device shows the cursor; an image the device names (in "art") replaces it once it loads.
    bool loadCursor(const char* path, int hotX, int hotY);
    bool cursorLoaded() const { return cursor_ != nullptr; }
    // The mouse device's cursor flag, which the desktop's drawing follows.
    static void setCursorVisible(bool shown);
    static bool cursorShown();

    // The hook's switch: input is ignored while it is off.
    bool hookEnabled = true;
    std::uint8_t mouseFlag = 0;
    int pointerX = 0, pointerY = 0;

private:
    // Takes the image the mouse device last named, trying each name once.
    void followDeviceCursor();

    std::unique_ptr<CPackedBitmap> cursor_;
    std::string deviceCursorName_;
    int cursorHotX_ = 0, cursorHotY_ = 0;
    CComponent* focus_ = nullptr;
    CComponent* hover_ = nullptr;
};

// The desktop of the run; null outside initDesktopInput .. deleteDesktop.
extern CDesktop* desktop;
void deleteDesktop();
// The seconds of the notices' time stamps.
float noticeTime();
// Centres the component in the parent (the screen when null), never above or left of it.
void centerWindow(CContainer* parent, CComponent* component);
