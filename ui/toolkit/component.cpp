#include "ui/toolkit/component.h"

#include <algorithm>
#include <cstring>

#include "core/input/mouse.h"
#include "engine/framebuffer.h"
#include "engine/renderer.h"
#include "platform/window.h"
#include "ui/toolkit/pbgbuttons.h"
#include "ui/toolkit/tooltips.h"
#include "ui/toolkit/uifonts.h"
#include "ui/toolkit/uiobject.h"
#include "ui/toolkit/winder.h"
#include "wincore/clock.h"
#include "wincore/winmain.h"

CDesktop* desktop = nullptr;

SafePtr<CComponent> keyboardFocus;
SafePtr<CComponent> hoverComponent;
SafePtr<CComponent> leftButtonTarget, middleButtonTarget, rightButtonTarget;
std::int32_t lastClickTime = 0;
SafePtr<CComponent> lastClickComponent;
std::int32_t clickCount = 0;
std::uint8_t keyboardToUi = 1, mouseToUi = 1;
CComponent* hookComponent = nullptr;
bool hookContinue = true;
int redrawDepth = 0, nestedRedrawDepth = 0;

namespace {

CComponentGuard* componentGuards = nullptr;  // innermost first
bool sendingWidgetNotice = false;

int clampExtent(int value) { return std::clamp(value, -CComponent::kMaxExtent, CComponent::kMaxExtent); }
int clampSize(int value) { return std::clamp(value, 0, CComponent::kMaxExtent); }

// The streamed windows are built on the window chrome too.
bool isDesktopWindow(const CComponent* component) { return dynamic_cast<const CWinder*>(component) != nullptr; }

// The 2D layer's clip window, put back when this goes.
class CSavedClip {
public:
    CSavedClip() : left_(::clipLeft), top_(::clipTop), right_(::clipRight), bottom_(::clipBottom) {}
    ~CSavedClip() { setClipWindow(left_, top_, right_, bottom_); }
    CSavedClip(const CSavedClip&) = delete;
    CSavedClip& operator=(const CSavedClip&) = delete;

private:
    int left_, top_, right_, bottom_;
};

}  // namespace

int SColour::index() const { return nearestPaletteIndex(r, g, b, 0, 255); }

float noticeTime() { return static_cast<float>(readTicks()) / static_cast<float>(kTicksPerSecond); }

void centerWindow(CContainer* parent, CComponent* component) {
    if (!component) return;
    const int pw = parent ? parent->width : xSize, ph = parent ? parent->height : ySize;
    const int w = component->width, h = component->height;
    const int cx = std::max(0, pw / 2 - w / 2);
    const int cy = ph / 2 < h / 2 ? 0 : ph / 2 - h / 2;
    component->setPosition(cx, cy);
}

CClipToSurface::CClipToSurface(const CDrawSurface& surface)
    : empty(surface.clipLeft > surface.clipRight || surface.clipTop > surface.clipBottom),
      left_(::clipLeft),
      top_(::clipTop),
      right_(::clipRight),
      bottom_(::clipBottom) {
    if (!empty) setClipWindow(surface.clipLeft, surface.clipTop, surface.clipRight, surface.clipBottom);
}

CClipToSurface::~CClipToSurface() { setClipWindow(left_, top_, right_, bottom_); }

CComponentGuard::CComponentGuard(const CComponent* watched) : component(watched), outer(componentGuards) {
    componentGuards = this;
}

CComponentGuard::~CComponentGuard() { componentGuards = outer; }

// ---- component ----

CComponent::CComponent(int componentLayer) : layer(componentLayer) { notice(this, kNoticeName, 0); }

CComponent::~CComponent() {
    CContainer* const up = parent;
    if (up && static_cast<CComponent*>(up) != this) {
        up->notice(this, kNoticeDead, 0);
        up->removeChild(this);
    }
    toolTips.remove(this);
    CComponent::removeAllAttachments();
    if (hookComponent == this) hookContinue = false;
    for (CComponentGuard* guard = componentGuards; guard; guard = guard->outer)
        if (guard->component == this) guard->alive = false;
}

// The hook protocol. The hook component becomes this one and the continue flag is set. Each
// attachment's before hook runs in list order while all so far agreed; then, when all agreed,
// the component's own operation and every after hook, all while the flag stays set. The
// component's deletion (in any of them) clears the flag for it and ends the run at once.
template <class Before, class Own, class After>
void CComponent::runHooked(Before before, Own own, After after, bool onlyVisible) {
    CComponent* const saved = hookComponent;
    hookComponent = this;
    hookContinue = true;
    if (!attachments || attachments->count() == 0) {
        if (!onlyVisible || visible) own();
        hookComponent = saved;
        return;
    }
    CComponentGuard guard(this);
    // One walker for both rounds: it follows removals from the list and outlives the list.
    CAttachmentIter walker(attachments);
    bool agreed = true;
    while (hookContinue && guard.alive) {
        CAttachment* attachment = walker.getItem(true);
        if (!attachment) break;
        if (!before(attachment)) {
            agreed = false;
            break;
        }
    }
    if (agreed && hookContinue && guard.alive) {
        if (!onlyVisible || visible) own();
        if (guard.alive && walker.list() == attachments) {
            walker.toStart();
            while (hookContinue && guard.alive) {
                CAttachment* attachment = walker.getItem(true);
                if (!attachment) break;
                after(attachment);
            }
        }
    }
    hookComponent = saved;
}

void CComponent::addTo(CContainer* container, std::uint32_t newId) {
    setId(newId);
    if (!container) container = desktop;
    if (container) container->addChild(this);
}

bool CComponent::isOrContains(const CComponent* component) const { return component == this; }

bool CComponent::containsPoint(int localX, int localY) const {
    return localX >= 0 && localX < width && localY >= 0 && localY < height;
}

bool CComponent::takeFocus(CComponent* component) {
    if (component != this) return false;
    CComponentGuard guard(this);
    if (CComponent* old = keyboardFocus) old->focusLostHooked();
    if (!guard.alive) return false;
    focusGainedHooked();
    if (!guard.alive) return false;
    keyboardFocus = this;
    return true;
}

bool CComponent::takeFocusById(std::uint32_t focusId) { return focusId == id && takeFocus(this); }

void CComponent::focusGained() {
    focused = 1;
    notice(this, kNoticeFocus, 0);
}

int CComponent::focusLost() {
    focused = 0;
    notice(this, kNoticeFocusLost, 0);
    return 1;
}

CComponent* CComponent::childAtPoint(int, int) { return nullptr; }
CComponent* CComponent::componentAtPoint(int, int) { return this; }

void CComponent::setBounds(int left, int top, int right, int bottom) {
    x = clampExtent(left);
    y = clampExtent(top);
    width = clampSize(right - left);
    height = clampSize(bottom - top);
    // The surface first: a listener may delete the component.
    updateClip();
    CComponentGuard guard(this);
    notice(this, kNoticeSize, 0);
    if (guard.alive) notice(this, kNoticeMove, 0);
}

void CComponent::setPosition(int newX, int newY) {
    x = clampExtent(newX);
    y = clampExtent(newY);
    updateClip();
    notice(this, kNoticeMove, 0);
}

void CComponent::setSizeFromArtwork(const char* sizeName) {
    if (const CWidgetData::SSizeEntry* entry = size(sizeName)) setSize(entry->width, entry->height);
}

void CComponent::setSize(int newWidth, int newHeight) {
    const int w = newWidth == -1 ? width : clampSize(newWidth);
    const int h = newHeight == -1 ? height : clampSize(newHeight);
    if (w == width && h == height) return;
    width = w;
    height = h;
    updateClip();
    notice(this, kNoticeSize, 0);
}

void CComponent::setName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text) std::strncpy(name, text, sizeof name);
    name[sizeof name - 1] = 0;
    notice(this, kNoticeName, 0);
}

void CComponent::setId(std::uint32_t newId) {
    const std::uint32_t previous = id;
    id = newId;
    notice(this, kNoticeId, static_cast<std::intptr_t>(previous));
}

void CComponent::setToolTip(const char* text) { toolTips.add(this, text); }

void CComponent::drawBackground() {}
void CComponent::drawForeground() {}
void CComponent::draw() { drawArtwork(this); }
void CComponent::drawNested() {}

void CComponent::drawPass(bool (CAttachment::*before)(CComponent*), void (CComponent::*own)(),
                          void (CAttachment::*after)(CComponent*)) {
    runHooked([&](CAttachment* a) { return (a->*before)(this); }, [&] { (this->*own)(); },
              [&](CAttachment* a) { (a->*after)(this); }, true);
}

void CComponent::drawPasses(const SDrawPass& middle, const SDrawPass& children) {
    CComponentGuard guard(this);
    drawPass(&CAttachment::beforeBackground, &CComponent::drawBackground, &CAttachment::afterBackground);
    if (guard.alive) drawPass(middle.before, middle.own, middle.after);
    if (guard.alive) drawPass(&CAttachment::beforeForeground, &CComponent::drawForeground, &CAttachment::afterForeground);
    if (guard.alive) drawPass(children.before, children.own, children.after);
}

void CComponent::redraw() {
    ++redrawDepth;
    CDrawSurface::setFont(font);
    drawPasses({&CAttachment::beforeDraw, &CComponent::draw, &CAttachment::afterDraw},
               {&CAttachment::beforeDrawChildren, &CComponent::drawChildren, &CAttachment::afterDrawChildren});
    --redrawDepth;
}

void CComponent::redrawNested() {
    ++redrawDepth;
    ++nestedRedrawDepth;
    drawPasses({&CAttachment::beforeDrawNested, &CComponent::drawNested, &CAttachment::afterDrawNested},
               {&CAttachment::beforeDrawChildrenNested, &CComponent::drawChildrenNested,
                &CAttachment::afterDrawChildrenNested});
    --nestedRedrawDepth;
    --redrawDepth;
}

void CComponent::commandNotice(SCommandNotice&) {}
void CComponent::mouseNotice(SMouseNotice&) {}
void CComponent::keyNotice(SKeyNotice&) {}

void CComponent::dispatchMouse(SMouseNotice& mouse) {
    if (!enabled || !visible) return;
    runHooked([&](CAttachment* a) { return a->beforeMouse(this, mouse); }, [&] { mouseNotice(mouse); },
              [&](CAttachment* a) { a->afterMouse(this, mouse); }, false);
}

void CComponent::dispatchMouseMotion(SMouseNotice& mouse) { CComponent::dispatchMouse(mouse); }

void CComponent::dispatchCommand(SCommandNotice& command) {
    if (!enabled || !visible) return;
    runHooked([&](CAttachment* a) { return a->beforeCommand(this, command); }, [&] { commandNotice(command); },
              [&](CAttachment* a) { a->afterCommand(this, command); }, false);
}

void CComponent::dispatchKey(SKeyNotice& key) {
    if (!enabled || !visible) return;
    runHooked([&](CAttachment* a) { return a->beforeKey(this, key); }, [&] { keyNotice(key); },
              [&](CAttachment* a) { a->afterKey(this, key); }, false);
}

void CComponent::setParent(CContainer* container) {
    parent = container;
    updateClip();
}

bool CComponent::hasDescendant(const CComponent*) const { return false; }
void CComponent::removeChild(CComponent*) {}
void CComponent::removeChildAt(int) {}
void CComponent::removeAllChildren() {}
int CComponent::childCount() const { return 0; }
CComponent* CComponent::childAt(int) const { return nullptr; }

int CComponent::notice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    if (!parent || static_cast<CComponent*>(parent) == this) return 0;
    return parent->notice(component, event, data);
}

CComponent* CComponent::findById(std::uint32_t findId) { return findId == id ? this : nullptr; }

const char* CComponent::getText(char* buffer, std::size_t size) const {
    if (buffer && size > 0) buffer[0] = 0;
    return nullptr;
}

void CComponent::setText(const char*) {}
int CComponent::getValue() const { return 0; }
void CComponent::setValue(int) {}

void CComponent::addAttachment(CAttachment* attachment) {
    if (!attachment) return;
    if (!attachments) attachments = new CAttachmentList;
    attachments->append(attachment);
    attachment->addReference();
}

void CComponent::removeAttachment(CAttachment* attachment) {
    if (!attachments || !attachment || !attachments->findIndex(attachment)) return;
    attachments->remove(attachment);
    attachment->release();
}

void CComponent::removeAllAttachments() {
    if (!attachments) return;
    CAttachmentList* const list = attachments;
    attachments = nullptr;
    while (CAttachment* attachment = list->first()) {
        list->remove(attachment);
        attachment->release();
    }
    delete list;
}

int CComponent::attachmentCount() const { return attachments ? static_cast<int>(attachments->count()) : 0; }

CAttachment* CComponent::attachmentAt(int index) const {
    if (!attachments || index < 0) return nullptr;
    return attachments->at(static_cast<std::uint32_t>(index) + 1);
}

void CComponent::setAnchors(std::uint32_t bits) { anchors = bits; }
std::uint32_t CComponent::getAnchors() const { return anchors; }
void CComponent::setFont(CBitFont* textFont) { font = textFont; }
CBitFont* CComponent::getFont() const { return font; }

void CComponent::parentResized(int oldWidth, int oldHeight, int newWidth, int newHeight) {
    if (redrawDepth != 0) return;
    const int dW = newWidth - oldWidth, dH = newHeight - oldHeight;
    int nx = x, ny = y, nw = width, nh = height;
    // A proportional place in a parent that had no size has nothing to keep: it stays.
    if (anchors & kAnchorCentreX) {
        if (oldWidth != 0) nx = x + static_cast<int>(static_cast<double>(x + width / 2) * dW / oldWidth);
    } else if ((anchors & (kAnchorLeft | kAnchorRight)) == (kAnchorLeft | kAnchorRight)) {
        nw = width + dW;
    } else if (anchors & kAnchorRight) {
        nx = x + dW;
    }
    if (anchors & kAnchorCentreY) {
        if (oldHeight != 0) ny = y + static_cast<int>(static_cast<double>(y + height / 2) * dH / oldHeight);
    } else if ((anchors & (kAnchorTop | kAnchorBottom)) == (kAnchorTop | kAnchorBottom)) {
        nh = height + dH;
    } else if (anchors & kAnchorBottom) {
        ny = y + dH;
    }
    CComponentGuard guard(this);
    if (nx != x || ny != y) setPosition(nx, ny);
    if (guard.alive && (nw != width || nh != height)) setSize(nw, nh);
}

void CComponent::idle() {}

void CComponent::setLayer(int newLayer) {
    if (newLayer == layer) return;
    layer = newLayer;
    if (CContainer* const up = parent; up && static_cast<CComponent*>(up) != this) {
        up->removeChild(this);
        up->addChild(this);
    }
}

void CComponent::updateCursor() {
    if (parent && static_cast<CComponent*>(parent) != this)
        parent->updateCursor();
    else if (desktop)
        desktop->cursor.setDefault();
    runHooked([this](CAttachment* a) { return a->beforeCursor(this); }, [] {},
              [this](CAttachment* a) { a->afterCursor(this); }, false);
}

void CComponent::updateClip() {
    const bool rooted = parent && static_cast<CComponent*>(parent) != this;
    setViewport(x, y, width, height, rooted ? static_cast<const CComponent*>(parent) : nullptr);
}

void CComponent::drawChildren() {}
void CComponent::drawChildrenNested() {}

void CComponent::applyTheme(const char* widgetName, std::uint32_t themeId) {
    std::uint32_t currentId = 0;
    const char* current = getTheme(&currentId);
    if (current && currentId == themeId && (!widgetName || std::strcmp(widgetName, current) == 0)) return;
    if (widgetName) {
        clearPieces();
        CArtwork::applyTheme(widgetName, themeId);
    }
    if (sendingWidgetNotice) return;
    sendingWidgetNotice = true;
    notice(this, kNoticeWidget, 0);  // may delete the component
    sendingWidgetNotice = false;
}

void CComponent::setEnabled(bool flag) {
    enabled = flag ? 1 : 0;
    notice(this, flag ? kNoticeEnable : kNoticeDisable, 0);
}

void CComponent::setVisible(bool flag) {
    if ((visible != 0) == flag) return;
    visible = flag ? 1 : 0;
    notice(this, flag ? kNoticeShow : kNoticeHide, 0);
}

void CComponent::getSize(int& outWidth, int& outHeight) const {
    outWidth = width;
    outHeight = height;
}

const char* CComponent::sizeNameForCurrentSize() const {
    std::vector<const CWidgetData::SSizeEntry*> sizes;
    listSizes(sizes);
    for (const CWidgetData::SSizeEntry* entry : sizes)
        if ((entry->width == width || entry->width == -1) && (entry->height == height || entry->height == -1))
            return entry->name.c_str();
    return nullptr;
}

void CComponent::idleHooked() {
    runHooked([this](CAttachment* a) { return a->beforeIdle(this); }, [this] { idle(); },
              [this](CAttachment* a) { a->afterIdle(this); }, false);
}

void CComponent::focusGainedHooked() {
    runHooked([this](CAttachment* a) { return a->beforeFocusGained(this); }, [this] { focusGained(); },
              [this](CAttachment* a) { a->afterFocusGained(this); }, false);
}

void CComponent::focusLostHooked() {
    runHooked([this](CAttachment* a) { return a->beforeFocusLost(this); }, [this] { focusLost(); },
              [this](CAttachment* a) { a->afterFocusLost(this); }, false);
}

// ---- container ----

CContainer::CContainer() {
    layoutChildren = 1;
    setName("Container");
    // A new container drops the keyboard focus (no hooks, no notices).
    keyboardFocus = nullptr;
}

CContainer::~CContainer() {
    // Listeners of a container going away hear nothing more of it: the children's 'dead'
    // notices still reach the containers above.
    delete eventNotices;
    eventNotices = nullptr;
    while (CComponent* child = childList.last()) {
        // A child takes itself out; one that lost track of its parent is taken out here.
        if (static_cast<CComponent*>(child->parent) != static_cast<CComponent*>(this)) childList.remove(child);
        delete child;
    }
}

void CContainer::addChild(CComponent* child) {
    if (!child || child == this || hasChild(child)) return;
    // Never a child of its own descendant.
    if (child->isOrContains(this)) return;
    // One parent at a time: the old one would still list (and delete) it.
    if (CContainer* const old = child->parent; old && static_cast<CComponent*>(old) != child) old->removeChild(child);
    std::uint32_t at = 0;
    for (std::uint32_t i = 1; i <= childList.count(); ++i)
        if (childList.at(i)->layer <= child->layer) {
            at = i;
            break;
        }
    if (at)
        childList.insertAt(at, child);
    else
        childList.append(child);
    child->setParent(this);
    // Radio buttons added one after another share a group; any other child ends it.
    if (auto* radio = dynamic_cast<CPBGRadioButton*>(child))
        radio->setGroup(containerRadioGroup(this));
    else
        radioGroup = nullptr;
    updateClip();
}

void CContainer::setMinimumSize(int minimumWidth, int minimumHeight) {
    defaultMinimum = 0;
    minWidth = minimumWidth <= 0 ? 1 : minimumWidth;
    minHeight = minimumHeight <= 0 ? 1 : minimumHeight;
}

void CContainer::setMaximumSize(int maximumWidth, int maximumHeight) {
    maxIsScreen = 0;
    maxWidth = maximumWidth;
    maxHeight = maximumHeight;
}

void CContainer::setMaximumToScreen() {
    maxIsScreen = 1;
    maxWidth = xSize;
    maxHeight = ySize;
}

void CContainer::setDefaultMinimumSize() {
    defaultMinimum = 1;
    minWidth = minHeight = 10;
}

void CContainer::setConfined(bool flag) { confined = flag ? 1 : 0; }

void CContainer::enableChild(std::uint32_t childId, bool flag) {
    if (CComponent* child = findById(childId)) child->setEnabled(flag);
}

void CContainer::componentsAtPoint(int px, int py, std::vector<CComponent*>& out, bool includeContainers) {
    CComponentIter walker(&childList);
    while (CComponent* child = walker.getItem(true)) {
        if (!child->visible || !child->containsPoint(px - child->x, py - child->y)) continue;
        auto* inner = dynamic_cast<CContainer*>(child);
        if (inner) inner->componentsAtPoint(px - child->x, py - child->y, out, includeContainers);
        if (includeContainers || !inner) out.push_back(child);
    }
}

void CContainer::endRadioGroup() { radioGroup = nullptr; }
void CContainer::setRadioGroup(void* group) { radioGroup = group; }
void* CContainer::getRadioGroup() const { return radioGroup; }

bool CContainer::addEventNotice(CEventNotice* listener) {
    if (!listener || hasEventNotice(listener)) return false;
    if (!eventNotices) eventNotices = new CEventNoticeList;
    eventNotices->append(listener);
    return true;
}

void CContainer::removeEventNotice(CEventNotice* listener) {
    if (eventNotices) eventNotices->remove(listener);
}

bool CContainer::hasEventNotice(CEventNotice* listener) const {
    return eventNotices && eventNotices->findIndex(listener) != 0;
}

void CContainer::handleNotice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    if (!eventNotices) return;
    // A listener may leave the list, or delete the container (the list goes with it).
    CEventNoticeIter walker(eventNotices);
    while (CEventNotice* listener = walker.getItem(true)) listener->eventNotice(component, event, data);
}

const char* CContainer::getChildText(std::uint32_t childId, char* buffer, std::size_t size) {
    if (CComponent* child = findById(childId)) return child->getText(buffer, size);
    if (buffer && size > 0) buffer[0] = 0;
    return nullptr;
}

void CContainer::setChildText(std::uint32_t childId, const char* text) {
    if (CComponent* child = findById(childId)) child->setText(text);
}

int CContainer::getChildValue(std::uint32_t childId) {
    CComponent* child = findById(childId);
    return child ? child->getValue() : 0;
}

void CContainer::setChildValue(std::uint32_t childId, int value) {
    if (CComponent* child = findById(childId)) child->setValue(value);
}

void CContainer::idleChildren() {
    CComponentIter walker(&childList);
    while (CComponent* child = walker.getItem(true)) child->idleHooked();
}

CComponent* CContainer::focusedChild() const {
    for (std::uint32_t i = 1; i <= childList.count(); ++i)
        if (childList.at(i)->focused) return childList.at(i);
    return nullptr;
}

void CContainer::changeThemeTree(std::uint32_t themeId, bool recurse) {
    CArtwork::changeTheme(themeId);
    if (!recurse) return;
    CComponentIter walker(&childList);
    while (CComponent* child = walker.getItem(true)) child->changeTheme(themeId);
}

void CContainer::changeTheme(std::uint32_t themeId) { changeThemeTree(themeId, true); }

bool CContainer::isOrContains(const CComponent* component) const {
    if (component == this) return true;
    for (std::uint32_t i = 1; i <= childList.count(); ++i)
        if (childList.at(i)->isOrContains(component)) return true;
    return false;
}

bool CContainer::takeFocus(CComponent* component) {
    if (!component) return false;
    if (CComponent::takeFocus(component)) return true;
    bool taken = false;
    CComponentIter walker(&childList);
    while (CComponent* child = walker.getItem(true)) {
        if (child == component) {
            child->takeFocus(component);  // the search goes on: the answer is a deeper one's
            continue;
        }
        if (child->takeFocus(component)) {
            taken = true;
            break;
        }
    }
    return taken;
}

bool CContainer::takeFocusById(std::uint32_t focusId) { return takeFocus(findById(focusId)); }

CComponent* CContainer::childAtPoint(int px, int py) {
    for (std::uint32_t i = 1; i <= childList.count(); ++i) {
        CComponent* child = childList.at(i);
        if (child->visible && child->containsPoint(px - child->x, py - child->y)) return child;
    }
    return nullptr;
}

CComponent* CContainer::componentAtPoint(int px, int py) {
    if (CComponent* child = childAtPoint(px, py)) return child->componentAtPoint(px - child->x, py - child->y);
    return this;
}

void CContainer::setBounds(int left, int top, int right, int bottom) {
    const int oldWidth = width, oldHeight = height;
    CComponentGuard guard(this);
    CComponent::setBounds(left, top, right, bottom);  // without the limits
    if (guard.alive) relayout(oldWidth, oldHeight);
}

void CContainer::confine() {
    if (!confined) return;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x + width >= xSize) x = xSize - width - 1;
    if (y + height >= ySize) y = ySize - height - 1;
}

void CContainer::setPosition(int newX, int newY) {
    x = clampExtent(newX);
    y = clampExtent(newY);
    confine();
    updateClip();
}

void CContainer::setSize(int newWidth, int newHeight) {
    const int oldWidth = width, oldHeight = height;
    int w = newWidth == -1 ? width : clampSize(newWidth);
    int h = newHeight == -1 ? height : clampSize(newHeight);
    if (defaultMinimum) {
        w = std::max(w, 10);
        h = std::max(h, 10);
    } else {
        w = std::max(w, minWidth);
        h = std::max(h, minHeight);
    }
    if (maxIsScreen) {
        w = std::min(w, xSize - 1);
        h = std::min(h, ySize - 1);
    } else {
        w = std::min(w, maxWidth - 1);
        h = std::min(h, maxHeight - 1);
    }
    width = std::max(w, 0);
    height = std::max(h, 0);
    confine();
    updateClip();
    relayout(oldWidth, oldHeight);
}

void CContainer::relayout(int oldWidth, int oldHeight) {
    if ((oldWidth == width && oldHeight == height) || !layoutChildren || redrawDepth != 0) return;
    const int newWidth = width, newHeight = height;
    CComponentIter walker(&childList);
    while (CComponent* child = walker.getItem(true)) child->parentResized(oldWidth, oldHeight, newWidth, newHeight);
}

void CContainer::dispatchMouse(SMouseNotice& mouse) { dispatchMouseThrough(mouse, &CComponent::dispatchMouse); }

void CContainer::dispatchMouseMotion(SMouseNotice& mouse) {
    dispatchMouseThrough(mouse, &CComponent::dispatchMouseMotion);
}

void CContainer::dispatchMouseThrough(SMouseNotice& mouse, void (CComponent::*childDispatch)(SMouseNotice&)) {
    if (!enabled || !visible) return;
    SMouseNotice inner = mouse;
    inner.x -= x;
    inner.y -= y;
    hookContinue = true;
    CComponentGuard guard(this);
    {
        CComponentIter walker(&childList);
        while (CComponent* child = walker.getItem(true)) {
            SMouseNotice copy = inner;
            (child->*childDispatch)(copy);
        }
    }
    if (!guard.alive || !hookContinue) return;
    runHooked([&](CAttachment* a) { return a->beforeMouse(this, mouse); }, [&] { mouseNotice(mouse); },
              [&](CAttachment* a) { a->afterMouse(this, mouse); }, false);
}

void CContainer::dispatchCommand(SCommandNotice& command) {
    if (enabled && visible) commandNotice(command);
}

void CContainer::dispatchKey(SKeyNotice& key) {
    if (!enabled || !visible) return;
    hookContinue = true;
    CComponentGuard guard(this);
    {
        CComponentIter walker(&childList);
        while (CComponent* child = walker.getItem(true)) child->dispatchKey(key);
    }
    if (!guard.alive || !hookContinue) return;
    runHooked([&](CAttachment* a) { return a->beforeKey(this, key); }, [&] { keyNotice(key); },
              [&](CAttachment* a) { a->afterKey(this, key); }, false);
}

bool CContainer::hasDescendant(const CComponent* component) const {
    if (component == this) return true;
    for (std::uint32_t i = 1; i <= childList.count(); ++i)
        if (childList.at(i)->hasDescendant(component)) return true;
    return false;
}

void CContainer::removeChild(CComponent* child) {
    if (!child || !childList.findIndex(child)) return;
    childList.remove(child);
    toolTips.remove(child);
    child->setParent(nullptr);
}

void CContainer::removeChildAt(int index) { removeChild(childAt(index)); }

void CContainer::removeAllChildren() {
    while (CComponent* child = childList.first()) {
        child->removeAllChildren();
        removeChild(child);
    }
    keyboardFocus = nullptr;
}

int CContainer::childCount() const { return static_cast<int>(childList.count()); }

CComponent* CContainer::childAt(int index) const {
    if (index < 0) return nullptr;
    return childList.at(static_cast<std::uint32_t>(index) + 1);
}

int CContainer::notice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    // Either may go while the listeners hear it.
    SafePtr<CContainer> up(parent && static_cast<CComponent*>(parent) != this ? parent : nullptr);
    handleNotice(component, event, data);
    if (CContainer* const next = up) next->notice(component, event, data);
    return 1;
}

CComponent* CContainer::findById(std::uint32_t findId) {
    if (findId == id) return this;
    for (std::uint32_t i = 1; i <= childList.count(); ++i)
        if (CComponent* found = childList.at(i)->findById(findId)) return found;
    return nullptr;
}

void CContainer::idle() { idleChildren(); }

void CContainer::updateClip() {
    if (maxIsScreen) {
        maxWidth = xSize;
        maxHeight = ySize;
    }
    CComponent::updateClip();
    for (std::uint32_t i = 1; i <= childList.count(); ++i) childList.at(i)->updateClip();
}

void CContainer::drawChildren() { redrawChildren(&CComponent::redraw); }

void CContainer::drawChildrenNested() { redrawChildren(&CComponent::redrawNested); }

void CContainer::redrawChildren(void (CComponent::*childRedraw)()) {
    CSavedClip saved;
    setClipWindow(0, 0, xSize - 1, ySize - 1);
    CComponentGuard guard(this);
    CComponentIter walker(&childList);
    walker.toEnd();
    for (CComponent* child = walker.previous(true); child && guard.alive; child = walker.previous(true))
        (child->*childRedraw)();
}

void CContainer::bringToFront(CComponent* child) {
    if (!child) return;
    removeChild(child);
    addChild(child);
}

void CContainer::showChild(std::uint32_t childId, bool flag) {
    if (CComponent* child = findById(childId)) child->setVisible(flag);
}

void CContainer::setChildrenVisible(bool flag) {
    CComponentIter walker(&childList);
    while (CComponent* child = walker.getItem(true)) child->setVisible(flag);
}

void CContainer::setViewportTree(int left, int top, int viewWidth, int viewHeight, const CDrawSurface* parentSurface) {
    setViewport(left, top, viewWidth, viewHeight, parentSurface);
    for (std::uint32_t i = 1; i <= childList.count(); ++i) childList.at(i)->updateClip();
}

CComponent* CContainer::firstChild(int& position) const {
    position = 1;
    return childList.at(1);
}

CComponent* CContainer::lastChild(int& position) const {
    position = childCount();
    return childList.last();
}

CComponent* CContainer::previousChild(int& position) const {
    if (position < 2 || position > childCount()) return nullptr;
    return childList.at(static_cast<std::uint32_t>(--position));
}

std::vector<CComponent*> CContainer::children() const {
    std::vector<CComponent*> out;
    for (std::uint32_t i = 1; i <= childList.count(); ++i) out.push_back(childList.at(i));
    return out;
}

// ---- desktop ----

CDesktop::CDesktop() {
    parent = this;  // the notice chain ends here
    x = y = 0;
    setName("Desktop");
    updateClip();
    keyboardFocus = nullptr;
    hoverComponent = nullptr;
    leftButtonTarget = nullptr;
    middleButtonTarget = nullptr;
    rightButtonTarget = nullptr;
    windowList = new CWinderList;
}

CDesktop::~CDesktop() {
    if (desktop == this) desktop = nullptr;
    delete windowList;
    windowList = nullptr;
}

void deleteDesktop() { delete desktop; }

void CDesktop::activateNextWindow(CComponent* closing) {
    CComponentIter walker(&childList);
    while (CComponent* child = walker.getItem(true)) {
        if (!isDesktopWindow(child) || child == closing) continue;
        child->takeFocus(child);
        return;
    }
}

void CDesktop::draw() { CDrawSurface::setWhite(); }

void CDesktop::setCursorVisible(bool flag) { desktopCursor.shown = flag; }
bool CDesktop::cursorVisible() { return desktopCursor.shown; }

void CDesktop::redraw() {
    // Nothing to draw into before the video layer has set a mode.
    if (!rowTable[0] || xSize <= 0) return;
    CComponent::redraw();
    toolTips.draw();
    followDeviceCursor();
    if (!cursorVisible() || !cursor.hasImage()) return;
    CSavedClip saved;
    setClipWindow(0, 0, xSize - 1, ySize - 1);
    const int left = pointerX - cursor.hotX, top = pointerY - cursor.hotY;
    cursor.image.draw(left, top);
    rendererSetDirtyRect(left, top, left + cursor.image.width, top + cursor.image.height);
}

void CDesktop::followDeviceCursor() {
    const char* deviceName = desktopCursor.imageName.text();
    if (!deviceName || !*deviceName || deviceCursorName_ == deviceName) return;
    deviceCursorName_ = deviceName;
    const std::string path = std::string("art\\") + deviceName;
    cursor.set(path.c_str(), desktopCursor.hotX, desktopCursor.hotY);
}

void CDesktop::dispatchMouse(SMouseNotice& mouse) {
    if (mouse.isButtonDown()) {
        // The window the press lies in comes to the front (windows are the desktop's children).
        for (CComponent* c = mouse.target; c && c != this; c = c->parent) {
            if (isDesktopWindow(c)) {
                CContainer* const holder = c->parent;
                if (holder && holder->childAt(0) != c) holder->bringToFront(c);
                break;
            }
        }
    }
    CContainer::dispatchMouse(mouse);
}

int CDesktop::notice(CComponent* component, std::uint32_t event, std::intptr_t data) {
    handleNotice(component, event, data);
    return 1;
}

void CDesktop::updateCursor() { cursor.setDefault(); }

void CDesktop::installInput() {
    if (!isWindowsMessageHookInstalled(desktopMessageHook)) addWindowsMessageHook(desktopMessageHook);
    cursor.hotX = cursor.hotY = 4;
    cursor.setDefault();
    setCursorVisible(true);
    setBounds(0, 0, xSize, ySize);
}

void CDesktop::focusOnClick(CComponent* component, bool give) {
    SafePtr<CComponent> taking(component);
    if (component && component->attachmentCount() > 0) {
        const int answer = component->attachmentAt(0)->acceptsFocus(component);
        if (answer == 0 && !(hookContinue && component->enabled)) return;
    }
    if (CComponent* old = keyboardFocus) old->focusLostHooked();
    if (give && taking) taking->focusGainedHooked();
    keyboardFocus = taking.get();
}

// ---- the desktop's input ----

namespace {

SafePtr<CComponent>* buttonTarget(std::uint32_t button) {
    switch (button) {
        case kButtonLeft:
            return &leftButtonTarget;
        case kButtonMiddle:
            return &middleButtonTarget;
        default:
            return &rightButtonTarget;
    }
}

void moveStep(CDesktop& root, int px, int py) {
    if (!mouseToUi) return;
    const float now = noticeTime();
    SafePtr<CComponent> under(root.componentAtPoint(px, py));
    SMouseNotice mouse;
    if (under.get() != hoverComponent.get()) {
        if (CComponent* left = hoverComponent) {
            mouse.set(left, kMouseLeave, now, 0, px, py, 0);
            root.dispatchMouseMotion(mouse);
        }
        mouse.set(under, kMouseEnter, now, 0, px, py, 0);
        root.dispatchMouseMotion(mouse);
        hoverComponent = under.get();
    }
    mouse.set(under, kMouseMove, now, 0, px, py, 0);
    root.dispatchMouseMotion(mouse);
    toolTips.track(mouse);
    // No threshold: every move with a button held drags.
    for (std::uint32_t button : {kButtonLeft, kButtonMiddle, kButtonRight}) {
        CComponent* target = *buttonTarget(button);
        if (!target || !target->enabled) continue;
        mouse.set(target, kMouseDrag, now, button, px, py, 0);
        root.dispatchMouse(mouse);
    }
}

void pressStep(CDesktop& root, std::uint32_t button, int px, int py) {
    if (!mouseToUi) return;
    SafePtr<CComponent> target(root.componentAtPoint(px, py));
    root.focusOnClick(target, true);
    *buttonTarget(button) = target.get();
    SMouseNotice mouse;
    mouse.set(target, kMouseButtonDown, noticeTime(), button, px, py, 0);
    root.dispatchMouse(mouse);
}

void releaseStep(CDesktop& root, std::uint32_t button, int px, int py) {
    SafePtr<CComponent>& pressed = *buttonTarget(button);
    if (!mouseToUi || !pressed) return;
    SafePtr<CComponent> under(root.componentAtPoint(px, py));
    if (under && !under->enabled) {
        // The button is up all the same: its drags end here.
        pressed = nullptr;
        return;
    }
    SMouseNotice mouse;
    mouse.set(under, kMouseButtonUp, noticeTime(), button, px, py, 0);
    root.dispatchMouse(mouse);
    if (under && under.get() == pressed.get()) {
        const auto now = static_cast<std::int32_t>(readTicks());
        const std::int64_t gap = static_cast<std::int64_t>(now) - lastClickTime;
        std::int64_t d = now > lastClickTime ? gap / 18 : (gap + 0x7FFFFFFF) / 18;
        if (d <= 0) d = 0x10000;
        lastClickTime = now;
        if (under.get() == lastClickComponent.get() && d < 0x8000) {
            ++clickCount;
        } else {
            lastClickComponent = under.get();
            clickCount = 1;
        }
        SafePtr<CComponent> at(root.componentAtPoint(px, py));
        if (at && at->enabled) {
            mouse.set(at, kMouseClick, noticeTime(), button, px, py, clickCount);
            root.dispatchMouse(mouse);
        }
    }
    pressed = nullptr;
}

// Keypad digits by virtual key.
constexpr platform::WParam kNumpad0 = 0x60, kNumpad9 = 0x69;

struct SButtonMessage {
    std::uint32_t message;
    std::uint32_t button;
    bool down;
};
constexpr SButtonMessage kButtonMessages[] = {
    {platform::msg::leftButtonDown, kButtonLeft, true},     {platform::msg::leftButtonUp, kButtonLeft, false},
    {platform::msg::middleButtonDown, kButtonMiddle, true}, {platform::msg::middleButtonUp, kButtonMiddle, false},
    {platform::msg::rightButtonDown, kButtonRight, true},   {platform::msg::rightButtonUp, kButtonRight, false},
};

void keyStep(CDesktop& root, std::uint32_t message, platform::WParam first, std::uint32_t bits, SKeyNotice& key) {
    namespace msg = platform::msg;
    key.target = keyboardFocus;
    key.numLock = platform::numLockOn() ? 1 : 0;
    if (message == msg::character) {
        key.kind = kKeyCharacter;
        key.character = static_cast<std::int32_t>(first & 0xFF);
    } else {
        key.kind = (message == msg::keyDown || message == msg::sysKeyDown) ? kKeyDown : kKeyUp;
        key.keyCode = static_cast<std::int32_t>((bits >> 16) & static_cast<std::uint32_t>(keyCodeMask));
        key.keypad = first >= kNumpad0 && first <= kNumpad9 ? 1 : 0;
    }
    root.dispatchKey(key);
}

}  // namespace

int desktopMessageHook(platform::WindowHandle, std::uint32_t message, platform::WParam first, platform::LParam second) {
    namespace msg = platform::msg;
    if (!desktop || !desktop->inputActive) return 0;
    CDesktop& root = *desktop;
    const auto bits = static_cast<std::uint32_t>(second);
    if (message == msg::keyDown || message == msg::sysKeyDown || message == msg::keyUp || message == msg::sysKeyUp ||
        message == msg::character) {
        if (!keyboardToUi) return 0;
        SKeyNotice key;
        keyStep(root, message, first, bits, key);
        return 0;
    }
    const SButtonMessage* button = nullptr;
    for (const SButtonMessage& b : kButtonMessages)
        if (b.message == message) button = &b;
    if (message != msg::mouseMove && !button) return 0;
    root.pointerX = static_cast<std::int16_t>(bits & 0xFFFF);
    root.pointerY = static_cast<std::int16_t>(bits >> 16);
    const int px = root.pointerX - root.x, py = root.pointerY - root.y;
    if (!button)
        moveStep(root, px, py);
    else if (button->down)
        pressStep(root, button->button, px, py);
    else
        releaseStep(root, button->button, px, py);
    return 0;
}

void initDesktopInput() {
    if (!desktop) desktop = new CDesktop;
    desktop->installInput();
    desktopCursor.imageLoaded = desktop->cursor.hasImage();
}
