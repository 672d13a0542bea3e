#include "ui/toolkit/component.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/stream.h"
#include "core/input/mouse.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/renderer.h"
#include "platform/messages.h"
#include "ui/toolkit/uifonts.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

CDesktop* desktop = nullptr;

int SColour::index() const { return nearestPaletteIndex(r, g, b, 0, 255); }

float noticeTime() { return static_cast<float>(readTicks()) / static_cast<float>(kTicksPerSecond); }

void centerWindow(CContainer* parent, CComponent* component) {
    if (!component) return;
    const int pw = parent ? parent->width : xSize, ph = parent ? parent->height : ySize;
    const int w = component->width, h = component->height;
    const int x = std::max(0, pw / 2 - w / 2);
    const int y = ph / 2 < h / 2 ? 0 : ph / 2 - h / 2;
    component->setPosition(x, y);
}

// ---- component ----

CComponent::~CComponent() {
    if (parent_) parent_->remove(this);
    if (desktop) desktop->forget(this);
}

void CComponent::addTo(CContainer* container, std::uint32_t newId) {
    setId(newId);
    if (!container) container = desktop;
    if (container) container->add(this);
}

void CComponent::setParent(CContainer* container) { parent_ = container; }

void CComponent::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    notice(this, visible ? kNoticeShow : kNoticeHide, 0);
}

// Positions and sizes stay within the 16-bit range of the window's mouse messages, so any
// template's numbers add up without overflow.
void CComponent::setPosition(int newX, int newY) {
    x = std::clamp(newX, -kMaxExtent, kMaxExtent);
    y = std::clamp(newY, -kMaxExtent, kMaxExtent);
}

void CComponent::setSize(int newWidth, int newHeight) {
    width = std::clamp(newWidth, 0, kMaxExtent);
    height = std::clamp(newHeight, 0, kMaxExtent);
}

int CComponent::absX() const {
    const int base = parent_ ? parent_->absX() : 0;
    return std::clamp(base + x, -8 * kMaxExtent, 8 * kMaxExtent);
}
int CComponent::absY() const {
    const int base = parent_ ? parent_->absY() : 0;
    return std::clamp(base + y, -8 * kMaxExtent, 8 * kMaxExtent);
}

bool CComponent::containsPoint(int screenX, int screenY) const {
    const int left = absX(), top = absY();
    return screenX >= left && screenX < left + width && screenY >= top && screenY < top + height;
}

bool CComponent::isOrContains(const CComponent* other) const {
    for (const CComponent* c = other; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

void CComponent::bringToFront() {
    if (parent_) parent_->bringToFront(this);
}

void CComponent::draw() {
    if (drawsBackground) fillRect(absX(), absY(), absX() + width - 1, absY() + height - 1, background.index());
}

int CComponent::mouseNotice(SMouseNotice&) { return 0; }
int CComponent::keyNotice(SKeyNotice&) { return 0; }

void CComponent::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    if (parent_) parent_->notice(source, event, data);
}

// ---- container ----

CContainer::~CContainer() {
    while (!children_.empty()) delete children_.front();  // each takes itself out
}

void CContainer::add(CComponent* child) {
    if (!child || hasChild(child)) return;
    if (CContainer* old = child->getParent()) old->remove(child);
    auto at = std::find_if(children_.begin(), children_.end(), [&](CComponent* c) { return c->layer <= child->layer; });
    children_.insert(at, child);
    child->setParent(this);
}

void CContainer::remove(CComponent* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->setParent(nullptr);
}

void CContainer::bringToFront(CComponent* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    auto at = std::find_if(children_.begin(), children_.end(), [&](CComponent* c) { return c->layer <= child->layer; });
    children_.insert(at, child);
}

bool CContainer::hasChild(const CComponent* child) const {
    return std::find(children_.begin(), children_.end(), child) != children_.end();
}

CComponent* CContainer::findChild(std::uint32_t childId) const {
    for (CComponent* child : children_) {
        if (child->id == childId) return child;
        if (auto* inner = dynamic_cast<CContainer*>(child))
            if (CComponent* found = inner->findChild(childId)) return found;
    }
    return nullptr;
}

CComponent* CContainer::componentAtPoint(int screenX, int screenY) {
    if (!isVisible() || !containsPoint(screenX, screenY)) return nullptr;
    for (CComponent* child : children_) {
        if (!child->isVisible()) continue;
        if (auto* inner = dynamic_cast<CContainer*>(child)) {
            if (CComponent* found = inner->componentAtPoint(screenX, screenY)) return found;
        } else if (child->containsPoint(screenX, screenY)) {
            return child;
        }
    }
    return this;
}

void CContainer::setChildText(std::uint32_t childId, const char* newText) {
    if (CComponent* child = findChild(childId)) child->setText(newText);
}

void CContainer::showChild(std::uint32_t childId, bool show) {
    if (CComponent* child = findChild(childId)) child->setVisible(show);
}

void CContainer::addNoticeListener(CEventNotice* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CContainer::removeNoticeListener(CEventNotice* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void CContainer::draw() {
    CComponent::draw();
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->isVisible()) (*it)->draw();
}

void CContainer::idle() {
    const std::vector<CComponent*> now = children_;
    for (CComponent* child : now)
        if (hasChild(child)) child->idle();
}

int CContainer::mouseNotice(SMouseNotice& notice) {
    // The target and the components it lies in see the notice.
    const std::vector<CComponent*> now = children_;
    for (CComponent* child : now)
        if (hasChild(child) && child->isOrContains(notice.target)) return child->mouseNotice(notice);
    return 0;
}

bool CContainer::tellListeners(CComponent* source, std::uint32_t event, std::intptr_t data) {
    const std::vector<CEventNotice*> now = listeners_;
    for (CEventNotice* listener : now) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
        listener->eventNotice(source, event, data);
    }
    return true;
}

void CContainer::notice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    CContainer* up = parent_;
    tellListeners(source, event, data);
    if (up) up->notice(source, event, data);
}

// ---- desktop ----

CDesktop::CDesktop() { drawsBackground = false; }

CDesktop::~CDesktop() {
    while (!children_.empty()) delete children_.front();
    if (desktop == this) desktop = nullptr;
}

void deleteDesktop() { delete desktop; }

void CDesktop::forget(const CComponent* component) {
    if (focus_ == component) focus_ = nullptr;
    if (hover_ == component) hover_ = nullptr;
}

void CDesktop::drawAll() {
    if (!rowTable[0] || xSize <= 0) return;
    const int left = clipLeft, top = clipTop, right = clipRight, bottom = clipBottom;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        CComponent* child = *it;
        if (!child->isVisible() || child->width <= 0 || child->height <= 0) continue;
        const int x1 = std::max(0, child->absX()), y1 = std::max(0, child->absY());
        const int x2 = std::min(xSize - 1, child->absX() + child->width - 1);
        const int y2 = std::min(ySize - 1, child->absY() + child->height - 1);
        if (x1 > x2 || y1 > y2) continue;
        setClipWindow(x1, y1, x2, y2);
        child->draw();
    }
    setClipWindow(0, 0, xSize - 1, ySize - 1);
    followDeviceCursor();
    if (cursorShown() && cursor_) {
        const int left = pointerX - cursorHotX_, top = pointerY - cursorHotY_;
        cursor_->draw(left, top);
        rendererSetDirtyRect(left, top, left + cursor_->width, top + cursor_->height);
    }
    setClipWindow(left, top, right, bottom);
}

void CDesktop::setCursorVisible(bool shown) { desktopCursor.shown = shown; }
bool CDesktop::cursorShown() { return desktopCursor.shown; }

void CDesktop::followDeviceCursor() {
    const char* name = desktopCursor.imageName.text();
    if (!name || !*name || deviceCursorName_ == name) return;
    deviceCursorName_ = name;
    // A cursor whose image does not load leaves the one shown now.
    const std::string path = std::string("art\\") + name;
    loadCursor(path.c_str(), desktopCursor.hotX, desktopCursor.hotY);
}

bool CDesktop::loadCursor(const char* path, int hotX, int hotY) {
    if (!path) return false;
    const char* slash = std::strrchr(path, '\\');
    const std::string folder = slash ? std::string(path, static_cast<std::size_t>(slash - path)) : std::string();
    CPodFileStream stream(folder.c_str(), slash ? slash + 1 : path, "rb", nullptr, CStream::kBinaryMode);
    if (!stream.isOpen()) return false;
    const std::uint32_t length = stream.getLength();
    if (length == 0 || length > (1u << 24)) return false;
    std::vector<std::uint8_t> bytes(length);
    std::uint32_t count = length;
    stream.readBytes(bytes.data(), count);
    auto image = std::make_unique<CPackedBitmap>();
    if (!image->readPBM(bytes.data(), count)) return false;
    cursor_ = std::move(image);
    cursorHotX_ = hotX;
    cursorHotY_ = hotY;
    return true;
}

int CDesktop::mouseEvent(EMouseKind kind, int screenX, int screenY, float time) {
    if (!hookEnabled) return 0;
    pointerX = screenX;
    pointerY = screenY;
    CComponent* target = componentAtPoint(screenX, screenY);
    if (target == this) target = nullptr;
    int used = 0;
    auto deliver = [&](EMouseKind what, CComponent* to) {
        const std::vector<CComponent*> now = children_;
        for (CComponent* child : now) {
            if (!hasChild(child)) continue;  // gone while an earlier child handled the notice
            SMouseNotice notice{what, screenX, screenY, time, to};
            used |= child->mouseNotice(notice);
        }
    };
    if (target != hover_ && (kind == kMouseMove || kind == kMouseDown || kind == kMouseUp)) {
        CComponent* left = hover_;
        hover_ = target;
        if (left) deliver(kMouseLeave, left);
        if (target) deliver(kMouseEnter, target);
    }
    deliver(kind, target);
    return used;
}

int CDesktop::keyEvent(bool down, int key) {
    if (!hookEnabled || !focus_ || !focus_->isVisible()) return 0;
    SKeyNotice notice{down, key, false, focus_};
    return focus_->keyNotice(notice);
}

// ---- the desktop's input ----

namespace {

int desktopMessageHook(platform::WindowHandle, std::uint32_t message, platform::WParam, platform::LParam second) {
    if (!desktop) return 0;
    const auto bits = static_cast<std::uint32_t>(second);
    const int mx = static_cast<std::int16_t>(bits & 0xFFFF), my = static_cast<std::int16_t>(bits >> 16);
    switch (message) {
        case platform::msg::mouseMove:
            desktop->mouseEvent(kMouseMove, mx, my, noticeTime());
            return 0;
        case platform::msg::leftButtonDown:
            desktop->mouseEvent(kMouseDown, mx, my, noticeTime());
            return 0;
        case platform::msg::leftButtonUp:
            desktop->mouseEvent(kMouseUp, mx, my, noticeTime());
            return 0;
        case platform::msg::keyDown:
            // A key an open menu used is not a command as well.
            return desktop->keyEvent(true, static_cast<int>((bits >> 16) & 0xFF));
        default:
            return 0;
    }
}

}  // namespace

void initDesktopInput() {
    if (!desktop) {
        desktop = new CDesktop;
        desktop->setBounds(0, 0, xSize, ySize);
    }
    if (!isWindowsMessageHookInstalled(desktopMessageHook)) addWindowsMessageHook(desktopMessageHook);
    desktop->loadCursor("UI\\Cursors\\cursor_select.PBM", 4, 4);
    desktopCursor.imageLoaded = desktop->cursorLoaded();
    CDesktop::setCursorVisible(true);
}
