#include "ui/toolkit/attachmentkinds.h"

#include <algorithm>
#include <vector>

#include "core/base/deferred.h"
#include "engine/drawsurface.h"
#include "ui/toolkit/component.h"

namespace {

// Deletes a dropped component at the next frame: deleting it inside the mouse dispatch that
// dropped it would pull it out from under the containers still walking their children.
class CDroppedComponentDisposal : public CDeferredTask {
public:
    explicit CDroppedComponentDisposal(CComponent* component)
        : CDeferredTask(component, 0, kNextPass), doomed_(component) {}
    bool run() override {
        CComponent* const component = doomed_;  // null when something else deleted it first
        doomed_ = nullptr;
        delete component;
        return false;
    }

private:
    SafePtr<CComponent> doomed_;
};

// The screen origin of the coordinate system the component's position is given in.
void parentOriginOf(const CComponent* component, int& originX, int& originY) {
    const CContainer* up = component ? component->parent : nullptr;
    if (!up || static_cast<const CComponent*>(up) == component) {
        originX = originY = 0;
        return;
    }
    originX = up->absX();
    originY = up->absY();
}

}  // namespace

// ---- border ----

void CBorderAttachment::afterDraw(CComponent* component) {
    if (!enabled || !component) return;
    CDrawSurface::setColor(red, green, blue);
    component->drawFrame();
}

// ---- darkening ----

void CDarkenAttachment::afterDraw(CComponent* component) {
    // A shift of nothing is no darkening (as a colour index it would paint palette entry 0).
    if (!component || shift <= 0) return;
    setDrawColorIndex(-shift);
    component->clear();
}

// ---- dragging ----

bool CDragAttachment::canStartDrag(CComponent*, SMouseNotice&) { return true; }

CComponent* CDragAttachment::dragObject(CComponent* component) { return component; }

CContainer* CDragAttachment::containerBelowDragged(int screenX, int screenY) const {
    const CComponent* moving = dragged;
    if (!desktop || !moving) return nullptr;
    std::vector<CComponent*> under;
    desktop->componentsAtPoint(screenX - desktop->absX(), screenY - desktop->absY(), under, true);
    for (CComponent* c : under) {
        // A container inside the dragged one moves with it: it can never take it in.
        if (moving->isOrContains(c)) continue;
        if (auto* container = dynamic_cast<CContainer*>(c)) return container;
    }
    return nullptr;
}

bool CDragAttachment::dragMoved(SMouseNotice&) {
    CComponent* const moving = dragged;
    if (!moving || moving == desktop) return true;
    const int screenX = moving->absX(), screenY = moving->absY();
    CContainer* const into = containerBelowDragged(screenX, screenY);
    if (!into || into == moving->parent) return true;
    if (CContainer* const old = moving->parent; old && static_cast<CComponent*>(old) != moving)
        old->removeChild(moving);
    into->addChild(moving);
    moving->setPosition(screenX - into->absX(), screenY - into->absY());
    return true;
}

void CDragAttachment::drop(CComponent*) {
    CComponent* const moving = dragged;
    if (!moving || !desktop || moving == desktop) return;
    const int screenX = moving->absX(), screenY = moving->absY();
    CComponent* const hit = desktop->componentAtPoint(screenX - desktop->absX(), screenY - desktop->absY());
    // Up from there to the first container that is neither the dragged one nor inside it.
    CContainer* into = nullptr;
    for (CComponent* c = hit; c && !into;) {
        if (!moving->isOrContains(c)) into = dynamic_cast<CContainer*>(c);
        CComponent* const up = c->parent;
        if (!up || up == c) break;
        c = up;
    }
    if (!into) return;
    if (into == desktop) {
        // Dropped on the bare desktop: gone, once the dispatch that carries this release is over.
        deleteComponentAtNextPass(moving);
        return;
    }
    const int localX = screenX - into->absX(), localY = screenY - into->absY();
    if (moving->parent != into) {
        if (CContainer* const old = moving->parent; old && static_cast<CComponent*>(old) != moving)
            old->removeChild(moving);
        into->addChild(moving);
    }
    moving->setPosition(localX, localY);
    // Taken out and put back in front while its container walks its children with this very
    // notice, the front child would be handed the release a second time: one already in front
    // stays where it is.
    if (CContainer* const holder = moving->parent;
        holder && static_cast<CComponent*>(holder) != moving && holder->childAt(0) != moving)
        holder->bringToFront(moving);
}

void CDragAttachment::afterDraw(CComponent* component) {
    if (enabled && darkenDragged && dragging() && component == dragged.get()) CDarkenAttachment::afterDraw(component);
}

bool CDragAttachment::beforeMouse(CComponent* component, SMouseNotice& mouse) {
    if (!enabled || !component) return true;
    // The notice's point lies in the coordinates of the parent it came through, which a live
    // move into another container changes: the move is reckoned on the screen.
    int originX = 0, originY = 0;
    parentOriginOf(component, originX, originY);
    const auto follow = [&] {
        CComponent* const moving = dragged;
        if (!moving) return;
        int toX = 0, toY = 0;
        parentOriginOf(moving, toX, toY);
        moving->setPosition(mouse.x - grabX + originX - toX, mouse.y - grabY + originY - toY);
    };
    const auto finish = [&] {
        drop(mouse.target);
        dragged = nullptr;
        source = nullptr;
    };
    if (mouse.isLeftDown() && !dragging() && mouse.isFor(component)) {
        if (!canStartDrag(component, mouse)) return true;
        grabX = mouse.x - component->x;
        grabY = mouse.y - component->y;
        CComponent* const object = dragObject(component);
        if (!object) return true;
        dragged = object;
        source = component;
        follow();
        return false;
    }
    if (mouse.isLeftDrag() && mouse.isFor(component) && component == source.get()) {
        if (dragMoved(mouse)) {
            follow();
            return false;
        }
        finish();
        return true;
    }
    if (mouse.isButtonUp() && dragging()) finish();
    return true;
}

// ---- resizing ----

void CResizeAttachment::setGripSize(int size) { gripSize = size; }
int CResizeAttachment::getGripSize() const { return gripSize; }
bool CResizeAttachment::accepts(CComponent* component, SMouseNotice& mouse) { return mouse.isFor(component); }
bool CResizeAttachment::canStartResize(CComponent*, SMouseNotice&) { return true; }
CComponent* CResizeAttachment::resizeTarget(CComponent* component) { return component; }
bool CResizeAttachment::resizeMoved(SMouseNotice&) { return true; }
void CResizeAttachment::endResize() {}

void CResizeAttachment::gripBandsAt(const CComponent* component, int localX, int localY, bool& inRight,
                                    bool& inBottom) const {
    const int size = getGripSize();
    const int bandX = size == -1 ? std::clamp(component->width / 10, 2, 16) : size;
    const int bandY = size == -1 ? std::clamp(component->height / 10, 2, 16) : size;
    inRight = localX >= component->width - bandX;
    inBottom = localY >= component->height - bandY;
}

void CResizeAttachment::stopResizing() {
    endResize();
    target = nullptr;
    source = nullptr;
}

bool CResizeAttachment::beforeCursor(CComponent* component) {
    if (!desktop || !component) return true;
    bool inRight = false, inBottom = false;
    gripBandsAt(component, desktop->pointerX - component->absX(), desktop->pointerY - component->absY(), inRight,
                inBottom);
    const char* const file = inRight && inBottom ? kResizeCursorFile
                             : inRight           ? kResizeXCursorFile
                             : inBottom          ? kResizeYCursorFile
                                                 : nullptr;
    if (!file) return true;
    desktop->cursor.set(file, 9, 9);
    return false;
}

bool CResizeAttachment::beforeMouse(CComponent* component, SMouseNotice& mouse) {
    if (!enabled || !component) return true;
    if (mouse.isLeftDown() && accepts(component, mouse)) {
        grabX = mouse.x - component->x;
        grabY = mouse.y - component->y;
        bool inRight = false, inBottom = false;
        gripBandsAt(component, grabX, grabY, inRight, inBottom);
        resizeWidth = inRight ? 1 : 0;
        resizeHeight = inBottom ? 1 : 0;
        if (!inRight && !inBottom) return true;
        source = component;
        target = resizeTarget(component);
        return false;
    }
    if (mouse.isLeftDrag() && accepts(component, mouse) && component == source.get() && target) {
        if (!resizeMoved(mouse)) {
            stopResizing();
            return false;
        }
        // The far edge goes where the pointer is: the grab offset is not taken off.
        const int newWidth = resizeWidth ? mouse.x - component->x : component->width;
        const int newHeight = resizeHeight ? mouse.y - component->y : component->height;
        if (CComponent* const resized = target) resized->setSize(std::max(newWidth, 4), std::max(newHeight, 4));
        return false;
    }
    if (mouse.isButtonUp() && target) {
        stopResizing();
        return true;
    }
    return true;
}

void CResizeAttachment::afterDraw(CComponent* component) {
    if (!enabled || !drawGrip || !component) return;
    CBorderAttachment::afterDraw(component);
    if (!component->focused) return;
    // From here on the frame is black; the marks below still take the colour just drawn with.
    red = green = blue = 0;
    const int w = component->width, h = component->height;
    component->drawLine(w / 2 - 1, h - 2, w / 2 + 2, h - 2);
    component->drawLine(w / 2 - 1, h - 3, w / 2 + 2, h - 3);
    component->drawLine(w - 2, h / 2 - 1, w - 2, h / 2 + 2);
    component->drawLine(w - 3, h / 2 - 1, w - 3, h / 2 + 2);
    component->drawLine(w - 4, h - 3, w, h - 3);
    component->drawLine(w - 4, h - 4, w, h - 4);
}

// ---- CWindowResizeAttachment ----

CComponent* CWindowResizeAttachment::resizeTarget(CComponent*) { return window.get(); }

bool deleteComponentAtNextPass(CComponent* component) {
    if (!component || !deferredTaskManager) return false;
    if (!deferredTaskManager->hasOwnerTask(component))
        deferredTaskManager->addTask(new CDroppedComponentDisposal(component));
    return true;
}
