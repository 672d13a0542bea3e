// The toolkit's own attachments: a frame around a component, a darkening overlay, dragging a
// component with the mouse (from one container into another), and resizing by the bottom and
// right edges with resize cursors and grip marks. Each derives virtually from CAttachment, so
// a class combining several of them has one enabled flag and one reference count. One object
// may be attached to many components: the drag or resize in progress is the attachment's.
#pragma once
#include <cstdint>

#include "support/safeptr.h"
#include "ui/toolkit/attachment.h"

class CComponent;
class CContainer;

// Deletes the component at the next pass of the deferred tasks, once however often asked
// (what a dropped component and a window closed from its own handlers need); false, with
// nothing done, without a task manager.
bool deleteComponentAtNextPass(CComponent* component);

inline constexpr const char* kResizeCursorFile = "UI\\Cursors\\cursor_resize.PBM";
inline constexpr const char* kResizeXCursorFile = "UI\\Cursors\\cursor_resizeX.PBM";
inline constexpr const char* kResizeYCursorFile = "UI\\Cursors\\cursor_resizeY.PBM";

// Outlines the component's whole surface in its colour after the component has drawn.
class CBorderAttachment : public virtual CAttachment {
public:
    CBorderAttachment() = default;
    CBorderAttachment(int frameRed, int frameGreen, int frameBlue)
        : red(frameRed), green(frameGreen), blue(frameBlue) {}

    void afterDraw(CComponent* component) override;

    std::int32_t red = 0, green = 0, blue = 0;
};

// Darkens everything the component drew by `shift` steps (nothing at 8 bits per pixel, where
// the surface cannot darken). Works whether enabled or not.
class CDarkenAttachment : public virtual CAttachment {
public:
    void afterDraw(CComponent* component) override;

    std::int32_t shift = 2;
};

// A left press on the component starts moving `dragObject` with the pointer: every drag moves
// it, live into whatever container lies under its top-left corner; the release drops it there
// (onto the bare desktop: the component is deleted at the next frame). The press and the drags
// never reach the component; the release does. There is no threshold: the first drag moves.
class CDragAttachment : public CDarkenAttachment {
public:
    virtual bool canStartDrag(CComponent* component, SMouseNotice& mouse);
    // False ends the drag with a drop.
    virtual bool dragMoved(SMouseNotice& mouse);
    virtual CComponent* dragObject(CComponent* component);
    virtual void drop(CComponent* target);

    void afterDraw(CComponent* component) override;
    bool beforeMouse(CComponent* component, SMouseNotice& mouse) override;

    bool dragging() const { return dragged.get() != nullptr; }

    std::int32_t darkenDragged = 1;
    std::int32_t grabX = 0, grabY = 0;  // where the press lay inside the component
    SafePtr<CComponent> source;         // the component the drag started on
    SafePtr<CComponent> dragged;        // the component being moved

protected:
    // The container the dragged component should lie in when its top-left corner is at the
    // screen point: never the dragged component itself nor one inside it.
    CContainer* containerBelowDragged(int screenX, int screenY) const;
};

// A left press inside the bottom or right grip band resizes `resizeTarget` with the pointer:
// the far edge follows the pointer exactly, and neither side goes below 4 pixels. Over the
// bands the desktop shows the resize cursors, even while disabled. Draws a frame and, while
// the component has the focus, grip marks.
class CResizeAttachment : public CBorderAttachment {
public:
    CResizeAttachment() : CBorderAttachment(128, 128, 128) {}

    virtual void setGripSize(int size);
    virtual int getGripSize() const;
    virtual bool accepts(CComponent* component, SMouseNotice& mouse);
    virtual bool canStartResize(CComponent* component, SMouseNotice& mouse);
    virtual CComponent* resizeTarget(CComponent* component);
    // False ends the resize.
    virtual bool resizeMoved(SMouseNotice& mouse);
    virtual void endResize();

    void afterDraw(CComponent* component) override;
    bool beforeMouse(CComponent* component, SMouseNotice& mouse) override;
    bool beforeCursor(CComponent* component) override;

    // Which bands a point in the component's own coordinates lies in.
    void gripBandsAt(const CComponent* component, int localX, int localY, bool& inRight, bool& inBottom) const;
    bool resizing() const { return target.get() != nullptr; }

    std::int32_t drawGrip = 1;
    std::int32_t gripSize = -1;  // -1: a tenth of the size, held to 2..16
    std::int32_t grabX = 0, grabY = 0;
    std::int32_t resizeWidth = 0, resizeHeight = 0;  // the edges being dragged
    SafePtr<CComponent> source;                      // the component the resize started on
    SafePtr<CComponent> target;                      // the component being resized

private:
    void stopResizing();
};

// A window's own resizer: whatever part of the window the press lands on, the whole window
// follows. The window makes it without grip marks and keeps it enabled while resizable.
class CWindowResizeAttachment : public CResizeAttachment {
public:
    explicit CWindowResizeAttachment(CComponent* resized = nullptr) : window(resized) {}

    // The window; null once the window is gone.
    CComponent* resizeTarget(CComponent* component) override;

    SafePtr<CComponent> window;
};
