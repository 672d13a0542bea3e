/*
 * Draws framed windows and popup menus and tells the window manager which part of a window a
 * screen point falls in. hitTest and draw take their measures from the same shared images, so a
 * change to the frame's layout has to be made in both. Keys reach a window only while setActive
 * has its control manager attached; a press then runs through floatingKeyBinding and keyCommand to
 * the installed callback. A popup menu records a choice in selection, by mouse release or by its
 * accept key, and hands it to the target later, when it is deactivated or destroyed.
 */
#include "ui/toolkit/floating.h"

#include <algorithm>
#include <cstring>

#include "core/input/controls.h"
#include "core/input/cursor.h"
#include "core/input/keys.h"
#include "core/input/mouse.h"
#include "core/sim/situation.h"
#include "engine/framebuffer.h"
#include "support/tag.h"
#include "wincore/syscursor.h"

namespace {

void noFloatingKeyCallback(std::uint32_t, std::uint32_t, CControlEvent*) {}
// Never null, so keyCommand can call it without a test.
FloatingKeyCallback floatingKeyCallback = &noFloatingKeyCallback;

// A window's bindings go before the simulator's key commands while it is active.
constexpr std::int32_t kFloatingKeyPriority = 2;

// The downcast holds because setUp makes the window itself the target of its key manager.
CFloatingWindow* floatingTargetOf(CEventHandler* target) { return static_cast<CFloatingWindow*>(target); }

int floatingKeyBinding(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (controlEventManager) floatingTargetOf(target)->keyCommand(controlEventManager->currentEvent());
    return 1;
}

// Without a situation the clock stands at 0.
std::int32_t floatingWindowClock() { return situation ? situation->clockMs() : 0; }

// Null stands for both images not loaded and an empty image. Callers then count the title as 0
// pixels high and draw nothing for it.
const CPackedBitmap* titleBarImage() {
    return floatingWindowImages && !floatingWindowImages->titleBar.isEmpty() ? &floatingWindowImages->titleBar
                                                                             : nullptr;
}

const CPackedBitmap* sizeBoxImage() {
    return floatingWindowImages && !floatingWindowImages->sizeBox.isEmpty() ? &floatingWindowImages->sizeBox
                                                                            : nullptr;
}

// Frame 0 is the released box and frame 1 the pressed one. A set with fewer frames gives null for
// the pressed state, and the box is then not drawn while it is held.
const CPackedBitmap* closeBoxFrame(int frame) {
    if (!floatingWindowImages || floatingWindowImages->closeBox.count <= frame) return nullptr;
    const CPackedBitmap& image = floatingWindowImages->closeBox.frames[frame];
    return image.isEmpty() ? nullptr : &image;
}

// The region's last column and row are included, hence the size less 1.
void drawWholeImage(const CPackedBitmap& image, int left, int top) {
    image.drawRegionInclusive(left, top, 0, 0, image.width - 1, image.height - 1);
}

}  // namespace

void setFloatingKeyCallback(FloatingKeyCallback callback) {
    floatingKeyCallback = callback ? callback : &noFloatingKeyCallback;
}

// ---- floating window ----

CFloatingWindow::CFloatingWindow(std::uint32_t windowTag) : tag(windowTag) {
    x = y = 0;
    width = height = 0;
    setUp();
}

CFloatingWindow::CFloatingWindow(int left, int top, int windowWidth, int windowHeight, std::uint32_t windowTag)
    : tag(windowTag) {
    x = left;
    y = top;
    // Both edges belong to the window, so the widest one that fits is a pixel less than the
    // screen: at xSize 640 a width of 639 from x = 0 ends in column 639.
    width = std::min(windowWidth, xSize - 1);
    height = std::min(windowHeight, ySize - 1);
    setUp();
    updateClip();
}

// Shared by both constructors. The key manager is made here but not attached, so a new window
// receives no keys until setActive(true).
void CFloatingWindow::setUp() {
    setName("FloatingWindow");
    keys = new CControlManager(kFloatingKeyPriority);
    keys->setTarget(this);
    active = 0;
    resizable = movable = 1;
    frameFlags = kFrameTitleBar | kFrameCloseBox | kFrameSizeBox | kFrameEdges;
    setDefaultMinimumSize();
    setMaximumToScreen();
    moveCursor = cursorManager->findCursor("mpmove.csr");
    sizeHCursor = cursorManager->findCursor("mpsizeh.csr");
    sizeVCursor = cursorManager->findCursor("mpsizev.csr");
    sizeHVCursor = cursorManager->findCursor("mpsizehv.csr");
    fingerCursor = cursorManager->findCursor("mpfinger.csr");
}

CFloatingWindow::~CFloatingWindow() {
    // Detached before it is deleted, so that the active key managers do not keep a pointer to it.
    keys->setActive(nullptr);
    delete keys;
    keys = nullptr;
}

// The order of the tests decides where areas overlap: the close box wins over the title, and the
// size box over the edges. The right and bottom edges count as inside, so a window at x = 10 with
// width 100 is hit from 10 to 110.
int CFloatingWindow::hitTest(int screenX, int screenY) {
    if (screenX < x || screenX > right() || screenY < y || screenY > bottom()) return kRegionOutside;
    const CPackedBitmap* title = titleBarImage();
    if (screenY < y + (title ? title->height : 0)) {
        if (frameFlags & kFrameCloseBox) {
            const CPackedBitmap* box = closeBoxFrame(0);
            const int boxWidth = box ? box->width : 0, boxHeight = box ? box->height : 0;
            // The same place where draw puts the box: 4 pixels in from the right edge and 2 down
            // from the top.
            if (screenX >= right() - boxWidth - 4 && screenX <= right() - 4 && screenY >= y + 2 &&
                screenY <= y + 2 + boxHeight)
                return kRegionCloseBox;
        }
        // A movable window can be gripped here even when its title bar is not drawn. If neither
        // holds, the band is treated like the rest of the window.
        if (movable || (frameFlags & kFrameTitleBar)) return kRegionTitle;
    }
    if (!resizable) return kRegionClient;
    const CPackedBitmap* size = sizeBoxImage();
    const int sizeWidth = size ? size->width : 0, sizeHeight = size ? size->height : 0;
    if (screenX >= right() - sizeWidth && screenY >= bottom() - sizeHeight) return kRegionSizeBox;
    // The grips are 8 pixels deep. With x = 10 and right() = 110 the left one takes columns 10 to
    // 17 and the right one 103 to 110. There is no top grip, because the title occupies that side.
    if (screenX < x + 8) return kRegionLeftEdge;
    if (screenX > right() - 8) return kRegionRightEdge;
    if (screenY > bottom() - 8) return kRegionBottomEdge;
    return kRegionClient;
}

// Presses are paired by region and time. The second press on the same region within the system's
// double-click time goes to regionDoubleClicked and is answered with 0 and no capture, so it does
// not also start a move or resize. With a limit of 500 ms, presses on the title at 1000 and 1200
// make a pair; at 1000 and 1600 the second becomes the first of a new one.
int CFloatingWindow::mouseDown(int screenX, int screenY, int, CEventHandler*& capture) {
    const int region = hitTest(screenX, screenY);
    frameFlags &= static_cast<std::uint8_t>(~kFrameClosePressed);
    if (region == kRegionCloseBox) frameFlags |= kFrameClosePressed;
    if (region != kRegionClient) capture = this;
    if (region == kRegionOutside) return 0;
    const std::int32_t now = floatingWindowClock();
    if (region != lastPressRegion) {
        lastPressRegion = region;
        lastPressTime = now;
        return region;
    }
    // Taken in 64 bits, so that the difference of two 32-bit times cannot overflow. A negative
    // difference means the clock went back, and does not count as a double press.
    const std::int64_t since = static_cast<std::int64_t>(now) - lastPressTime;
    if (since >= 0 && since <= static_cast<std::int64_t>(doubleClickTime())) {
        // The remembered press is cleared before the handler is called, and no member is used
        // after it.
        lastPressTime = 0;
        lastPressRegion = 0;
        regionDoubleClicked(region, screenX, screenY);
        capture = nullptr;
        return 0;
    }
    lastPressTime = now;
    return region;
}

// The box springs back when the pointer is dragged off it and goes down again on return; draw
// reads the flag to choose the frame.
int CFloatingWindow::mouseDrag(int screenX, int screenY) {
    if (hitTest(screenX, screenY) == kRegionCloseBox)
        frameFlags |= kFrameClosePressed;
    else
        frameFlags &= static_cast<std::uint8_t>(~kFrameClosePressed);
    return 1;
}

// An inactive window leaves the cursor alone. Over the client area, or where the grip under the
// pointer is switched off, no cursor is set either.
int CFloatingWindow::mouseOver(int screenX, int screenY) {
    if (!active) return 0;
    CMouseCursor* cursor = nullptr;
    switch (hitTest(screenX, screenY)) {
        case kRegionTitle:
            cursor = moveCursor;
            break;
        case kRegionCloseBox:
            if (!(frameFlags & kFrameCloseBox)) return 0;
            if (situation) situation->showArrowCursor();
            return 1;
        case kRegionSizeBox:
            if (resizable && (frameFlags & kFrameSizeBox)) cursor = sizeHVCursor;
            break;
        case kRegionRightEdge:
        case kRegionLeftEdge:
            if (resizable) cursor = sizeHCursor;
            break;
        case kRegionBottomEdge:
            if (resizable) cursor = sizeVCursor;
            break;
        default:
            break;
    }
    if (cursor && situation) situation->setWindowCursor(cursor, this);
    return 0;
}

// Only reports the region of the release; closing the window is left to the caller.
int CFloatingWindow::mouseUp(int screenX, int screenY) {
    frameFlags &= static_cast<std::uint8_t>(~kFrameClosePressed);
    return hitTest(screenX, screenY);
}

void CFloatingWindow::setActive(bool on) {
    active = on ? 1 : 0;
    keys->setActive(on ? keys : nullptr);
}

CDrawSurface CFloatingWindow::screenSurface() { return CDrawSurface(0, 0, xSize, ySize, nullptr); }

// The whole-screen clip is needed because the frame is drawn on the right and bottom edges
// themselves. An inactive window shows only its edge lines, with a line across the top in place of
// the title bar; the inner rectangle still starts below the title's height, so it does not shift
// when the window is activated.
void CFloatingWindow::draw() {
    saveClip();
    const CDrawSurface screen = screenSurface();
    const int left = x, top = y, r = right(), b = bottom();
    const CPackedBitmap* title = titleBarImage();
    const int titleHeight = (frameFlags & kFrameTitleBar) && title ? title->height : 0;
    if (active) {
        if ((frameFlags & kFrameTitleBar) && title) {
            // Copies overlap by a pixel; the last is cut at the right edge.
            const int step = std::max(title->width - 1, 1);
            // The step is at least 1, so an image one pixel wide cannot stall the loop. With a
            // 32-pixel image, left = 0 and r = 99, copies start at 0, 31, 62 and 93, and the last
            // one draws only its columns 0 to 6.
            for (int at = left; at <= r; at += step)
                title->drawRegionInclusive(at, top, 0, 0, std::min(title->width - 1, r - at), title->height - 1);
        }
        if (frameFlags & kFrameCloseBox) {
            if (const CPackedBitmap* box = closeBoxFrame((frameFlags & kFrameClosePressed) ? 1 : 0))
                drawWholeImage(*box, r - box->width - 4, top + 2);
        }
        if (frameFlags & kFrameEdges) {
            CDrawSurface::setColor(0);
            screen.hLine(left, b, r);
            screen.vLine(r, top, b);
            CDrawSurface::setColor(255);
            screen.drawRect(left + 1, top + 1 + titleHeight, r - 1, b - 1);
        }
        if (resizable && (frameFlags & kFrameSizeBox)) {
            if (const CPackedBitmap* size = sizeBoxImage()) drawWholeImage(*size, r - size->width, b - size->height);
        }
    } else if (frameFlags & kFrameEdges) {
        CDrawSurface::setColor(0);
        screen.hLine(left, b, r);
        screen.vLine(r, top, b);
        screen.hLine(left, top, r);
        screen.drawRect(left + 1, top + 1 + titleHeight, r - 1, b - 1);
    }
    restoreClip();
}

// Size is settled before position, because the position depends on it. The upper limits are
// applied last, so the maximum and the screen win over the minimum size.
void CFloatingWindow::fitToScreen() {
    // The limits are read again from the current screen size, so they follow a change of
    // resolution.
    if (maxIsScreen) {
        maxWidth = xSize;
        maxHeight = ySize;
    }
    const int minimumWidth = defaultMinimum ? 10 : minWidth, minimumHeight = defaultMinimum ? 10 : minHeight;
    width = std::min({std::max(width, minimumWidth), maxWidth, xSize - 1});
    height = std::min({std::max(height, minimumHeight), maxHeight, ySize - 1});
    x = std::max(x, 0);
    y = std::max(y, 0);
    // With xSize 640, a window 200 wide at x = 500 would end at 700; it moves to 439 and ends in
    // column 639.
    if (x + width >= xSize) x = std::max(xSize - 1 - width, 0);
    if (y + height >= ySize) y = std::max(ySize - 1 - height, 0);
    updateClip();
}

void CFloatingWindow::getRect(int& outX, int& outY, int& outWidth, int& outHeight) const {
    outX = x;
    outY = y;
    outWidth = width;
    outHeight = height;
}

// A detached manager needs nothing here: its changed bindings count from the next activation. An
// attached one would otherwise keep its old place in the key order.
void CFloatingWindow::refreshKeys() {
    if (!keys->attached()) return;
    keys->setActive(nullptr);
    keys->setActive(keys);
}

void CFloatingWindow::bindKey(std::uint32_t key, std::intptr_t argument) {
    keys->bindSdkKey(key, floatingKeyBinding, argument);
    refreshKeys();
}

void CFloatingWindow::unbindKey(std::uint32_t key) {
    keys->unbind(key);
    refreshKeys();
}

// A derived window can override this to take its keys itself. An event without a key carries no
// tag to look the owner up by, and is dropped.
void CFloatingWindow::keyCommand(CControlEvent* binding) {
    if (!binding || !binding->key) return;
    floatingKeyCallback(binding->key->idValue(), binding->code, binding);
}

void CFloatingWindow::fillWindow(int red, int green, int blue) {
    saveClip();
    CDrawSurface::setColor(red, green, blue);
    screenSurface().fillRect(x, y, right(), bottom());
    restoreClip();
}

void CFloatingWindow::clearWindow() { fillWindow(0, 0, 0); }

// There is one slot, so these pairs do not nest: a second saveClip ends the first scope, and the
// next restoreClip leaves nothing saved. Code between the two must not call fillWindow or draw on
// the same window.
void CFloatingWindow::saveClip() {
    // The old scope ends first, so that the new one saves the clip that was in force outside it.
    savedClip_.reset();
    savedClip_.emplace(0, 0, xSize - 1, ySize - 1);
    updateClip();
}

// Destroying the scope puts the clip back; with nothing saved this does nothing.
void CFloatingWindow::restoreClip() { savedClip_.reset(); }

// ---- popup menu ----

namespace {

// Each menu command first lets go of its key, so a held key does not repeat the command.
template <void (CPopupMenu::*Command)(), std::uint32_t Id>
int popupMenuCommand(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    auto* menu = static_cast<CPopupMenu*>(floatingTargetOf(target));
    menu->keys->releaseKey(Id);
    (menu->*Command)();
    // The menu is not used after its command, since the owner that the command calls is free to
    // delete it.
    return 1;
}

bool isMenuSeparator(const SMenuItem* item) { return item && std::strcmp(item->text.text(), "-") == 0; }

// Empty when the row has no command or there is no key manager; the row then shows its text alone.
StringSB keyNameOfCommand(std::uint32_t command) {
    return command && keyManager ? keyManager->keyNameOf(command) : StringSB();
}

}  // namespace

CPopupMenu::CPopupMenu(CFloatingWindow* menuTarget, std::uint32_t id, const char* menuTitle)
    : CFloatingWindow(makeTag("menu")), target(menuTarget), menuId(id), title(menuTitle ? menuTitle : "") {
    setName("PopupMenu");
    keys->bind(makeTag("mnuu"), popupMenuCommand<&CPopupMenu::moveUp, makeTag("mnuu")>);
    keys->bind(makeTag("mnud"), popupMenuCommand<&CPopupMenu::moveDown, makeTag("mnud")>);
    keys->bind(makeTag("mnul"), popupMenuCommand<&CPopupMenu::moveLeft, makeTag("mnul")>);
    keys->bind(makeTag("mnur"), popupMenuCommand<&CPopupMenu::moveRight, makeTag("mnur")>);
    keys->bind(makeTag("mnua"), popupMenuCommand<&CPopupMenu::accept, makeTag("mnua")>);
    keys->bind(makeTag("mnux"), popupMenuCommand<&CPopupMenu::exit, makeTag("mnux")>);
    // With the menu neither movable nor resizable and its frame flags cleared, the inherited
    // hitTest answers the client region for every point inside.
    resizable = 0;
    movable = 0;
    autoPlacement = 0;
    frameFlags &= static_cast<std::uint8_t>(~(kFrameTitleBar | kFrameCloseBox | kFrameSizeBox | kFrameEdges));
}

// The choice is delivered while the items still exist, so the target can read the chosen one
// through itemAt in menuSelected. The items are then removed from the end until removeAt gives
// null.
CPopupMenu::~CPopupMenu() {
    if (deliverOnClose && selection >= 0) deliverTo(selection);
    while (SMenuItem* item = items.removeAt(items.count())) delete item;
}

// The target may be gone by the time the menu closes; the choice is then dropped.
void CPopupMenu::deliverTo(int index) {
    if (CFloatingWindow* receiver = target.get()) receiver->menuSelected(this, index);
}

// Depends on the font set at the time, so callers select the menu's font first.
int CPopupMenu::rowHeight() const { return CDrawSurface::fontHeight() + 4; }

void CPopupMenu::addItem(const char* text, std::uint32_t command, std::uint32_t flags, std::intptr_t value) {
    auto* item = new SMenuItem;
    item->text = text ? text : "";
    item->command = command;
    item->flags = flags;
    item->value = value;
    items.append(item);
    // Set before measuring, because textWidth and rowHeight use the current font.
    CDrawSurface::setFont(font);
    int widest = 0;
    // All rows are measured again on each call, so earlier rows also take up key names changed
    // since they were added. A text 60 wide with a key name 30 wide gives 60 + 30 + 10 = 100 and a
    // menu 150 wide; three rows at a line height of 12 give 3 × 16 + 8 = 56 high.
    for (std::uint32_t i = 1; i <= items.count(); ++i) {
        const SMenuItem* row = items.at(i);
        int rowWidth = CDrawSurface::textWidth(row->text.text());
        const StringSB keyName = keyNameOfCommand(row->command);
        if (!keyName.isEmpty()) rowWidth += CDrawSurface::textWidth(keyName.text()) + 10;
        widest = std::max(widest, rowWidth);
    }
    width = widest + 50;
    height = static_cast<int>(items.count()) * rowHeight() + 8;
    updateClip();
}

// Menu indexes count from 0 and the list from 1, hence the added 1.
SMenuItem* CPopupMenu::itemAt(int index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= items.count()) return nullptr;
    return items.at(static_cast<std::uint32_t>(index) + 1);
}

void CPopupMenu::moveUp() {
    highlighted = std::max(highlighted - 1, 0);
    if (isMenuSeparator(itemAt(highlighted))) highlighted = highlighted == 0 ? 1 : highlighted - 1;
}

// From no highlight (-1) the first step lands on row 0. In an empty menu last is -1, so the
// highlight stays at -1.
void CPopupMenu::moveDown() {
    const int last = static_cast<int>(items.count()) - 1;
    highlighted = std::min(highlighted + 1, last);
    if (isMenuSeparator(itemAt(highlighted))) highlighted = std::min(highlighted + 1, last);
}

void CPopupMenu::moveLeft() {
    if (owner) owner->previousMenu(this);
}

void CPopupMenu::moveRight() {
    if (owner) owner->nextMenu(this);
}

// Only records the choice and tells the owner; the target hears of it when the menu is deactivated
// or destroyed. With nothing highlighted the menus are closed without a choice.
void CPopupMenu::accept() {
    if (highlighted < 0) {
        if (owner) owner->closeMenus();
        return;
    }
    selection = highlighted;
    if (owner) owner->menuChosen(this, selection);
}

void CPopupMenu::exit() {
    // Cleared before the owner closes the menus, because a selection left here would be delivered
    // as they close.
    selection = -1;
    if (owner) owner->closeMenus();
}

// An earlier choice is dropped so that the release decides. The capture brings that release here
// even when the pointer has left the menu.
int CPopupMenu::mouseDown(int, int, int, CEventHandler*& capture) {
    selection = -1;
    capture = this;
    return 1;
}

int CPopupMenu::rowAt(int screenX, int screenY) const {
    if (screenX < x || screenX > right()) return -1;
    const int rows = rowHeight();
    for (std::uint32_t i = 1; i <= items.count(); ++i) {
        const SMenuItem* item = items.at(i);
        const int top = y + 4 + static_cast<int>(i - 1) * rows;
        // Both bounds are included, so neighbouring rows share a line. With y = 100 and rows of
        // 16, row 0 covers 104 to 120 and row 1 covers 120 to 136; a point at 120 goes to row 0,
        // or to row 1 when row 0 is disabled.
        if (screenY < top || screenY > top + rows) continue;
        // A separator or a disabled row is never chosen.
        if ((item->flags & kMenuItemDisabled) || isMenuSeparator(item)) continue;
        return static_cast<int>(i) - 1;
    }
    return -1;
}

int CPopupMenu::mouseUp(int screenX, int screenY) {
    // rowAt works from the height of the current font, so the menu's font has to be set before it.
    CDrawSurface::setFont(font);
    if (selection < 0) selection = rowAt(screenX, screenY);
    // The answer decides how the window manager ends the menu. A release off the rows leaves
    // selection at -1, and the menu ends without delivering anything.
    return deliverOnClose ? kRegionCloseBox : kMenuReleaseRemoves;
}

void CPopupMenu::setActive(bool on) {
    // Read before the base class clears it. Only the change from active to inactive closes the
    // menu, so a nested setActive(false) during the closing returns at once.
    const bool wasActive = active != 0;
    CFloatingWindow::setActive(on);
    if (on || !wasActive || !situation) return;
    // The function must return right after this call, because the object no longer exists. In the
    // other case the menu survives its removal, so its selection can still be read and delivered.
    if (deliverOnClose) {
        // Deletes the menu, whose destructor delivers the choice.
        situation->closeFloatingWindow(this, false);
        return;
    }
    situation->removeFloatingWindow(this, false);
    if (selection >= 0) deliverTo(selection);
}

void CPopupMenu::draw() {
    saveClip();
    CDrawSurface::setFont(font);
    const CDrawSurface screen = screenSurface();
    const int left = x, top = y, r = right(), b = bottom();
    CDrawSurface::setColor(0, 0, 0);
    // The black rectangle lies one pixel right and down, and the grey one covers all but its last
    // column and row, which remain as a shadow.
    screen.fillRect(left + 1, top + 1, r + 1, b + 1);
    CDrawSurface::setColor(192, 192, 192);
    screen.fillRect(left, top, r, b);
    CDrawSurface::setColor(255, 255, 255);
    screen.hLine(left, top, r);
    screen.vLine(left, top, b);
    CDrawSurface::setColor(128, 128, 128);
    screen.hLine(left, b, r);
    screen.vLine(r, top, b);

    std::int32_t pointerX = 0, pointerY = 0;
    if (currentMouseDevice) {
        currentMouseDevice->getPosition(pointerX, pointerY);
        const int under = rowAt(pointerX, pointerY);
        // While the pointer is over an enabled row it overrides the highlight set by the keys, at
        // each draw. Anywhere else the keys' choice stands.
        if (under >= 0) highlighted = under;
    }
    const int rows = rowHeight();
    for (std::uint32_t i = 1; i <= items.count(); ++i) {
        const SMenuItem* item = items.at(i);
        const int index = static_cast<int>(i) - 1;
        const int rowTop = top + 4 + index * rows;
        if (isMenuSeparator(item)) {
            // A dark line with a white one just below it makes the separator look engraved.
            const int middle = rowTop + rows / 2;
            CDrawSurface::setColor(96, 96, 96);
            screen.hLine(left + 4, middle, r - 4);
            CDrawSurface::setColor(255, 255, 255);
            screen.hLine(left + 4, middle + 1, r - 4);
            continue;
        }
        const bool disabled = (item->flags & kMenuItemDisabled) != 0;
        if (index == highlighted) {
            // Blue in true colour; the pixel value 128 at the palette depths.
            if (bitsPerPixel == 32)
                CDrawSurface::setColor(0, 0, 128);
            else
                CDrawSurface::setColor(128);
            screen.fillRect(left + 3, rowTop, r - 3, rowTop + rows - 1);
            if (disabled)
                CDrawSurface::setColor(128, 128, 128);
            else
                CDrawSurface::setColor(255, 255, 255);
        } else if (disabled) {
            CDrawSurface::setColor(128, 128, 128);
        } else {
            CDrawSurface::setColor(0, 0, 0);
        }
        // The text starts 20 pixels in, which leaves room for the tick drawn between 9 and 15.
        screen.drawText(left + 20, rowTop + 3, item->text.text());
        const StringSB keyName = keyNameOfCommand(item->command);
        if (!keyName.isEmpty()) screen.drawTextRight(r - 10, rowTop + 3, keyName.text());
        if (item->flags & kMenuItemTicked) {
            screen.drawLine(left + 9, rowTop + 6, left + 11, rowTop + 9);
            screen.drawLine(left + 11, rowTop + 9, left + 15, rowTop + 3);
        }
    }
    restoreClip();
}
